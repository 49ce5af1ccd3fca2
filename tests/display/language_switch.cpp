// The interface language as a user changes it: the built application starts in English, the
// settings window's picker chooses Chinese, and the next start speaks Chinese. Driven from
// outside with xdotool; the window titles tell the language.

#include "Driving.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace nookly::test;

// The first mapped window whose title is exactly `title`, or empty.
QString windowTitled(const QString &title)
{
    return visibleWindowsTitled(title).value(0);
}

void type(const QString &window, const QString &keys)
{
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

class LanguageSwitchTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        const QString root = home.path();
        environment = isolatedEnvironment(root);
        QDir().mkpath(root + QStringLiteral("/.config/Nookly"));
        preferences.setFileName(root + QStringLiteral("/.config/Nookly/Nookly.conf"));
    }

    void TearDown() override { killIfRunning(app); }

    void start()
    {
        launchApp(app, environment);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(waitFor([] { return !windowTitled(QStringLiteral("Nookly")).isEmpty(); }))
            << "no main window appeared";
    }

    // Opens the settings window from the main window's shortcut; answers its id.
    QString openSettings(const QString &title)
    {
        type(windowTitled(QStringLiteral("Nookly")), QStringLiteral("ctrl+comma"));
        waitFor([&] { return !windowTitled(title).isEmpty(); });
        return windowTitled(title);
    }

    void quit()
    {
        type(windowTitled(QStringLiteral("Nookly")), QStringLiteral("ctrl+q"));
        ASSERT_TRUE(app.waitForFinished(10000)) << "the application did not quit";
        EXPECT_EQ(app.exitCode(), 0);
    }

    QByteArray stored()
    {
        preferences.open(QIODevice::ReadOnly);
        const QByteArray bytes = preferences.readAll();
        preferences.close();
        return bytes;
    }

    QTemporaryDir home;
    QProcessEnvironment environment;
    QFile preferences;
    QProcess app;
};

TEST_F(LanguageSwitchTest, AChoiceInTheSettingsWindowTakesEffectAtTheNextStart)
{
    ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
    preferences.write("[General]\nnookly.languagePreference=en\n");
    preferences.close();

    start();
    const QString english = openSettings(QStringLiteral("Settings"));
    ASSERT_FALSE(english.isEmpty()) << "no English settings window";
    // The picker has the keyboard; one step up from English is Simplified Chinese.
    type(english, QStringLiteral("Up"));
    // The two keys are written one after the other.
    ASSERT_TRUE(waitFor([&] {
        const QByteArray now = stored();
        return now.contains("nookly.languagePreference=zh-Hans") && now.contains("AppleLanguages=zh-Hans");
    })) << stored().toStdString();
    // Nothing changes before the next start.
    EXPECT_FALSE(windowTitled(QStringLiteral("Settings")).isEmpty());
    quit();

    start();
    EXPECT_FALSE(openSettings(QStringLiteral("设置")).isEmpty()) << "the second start is not in Chinese";
    quit();
}

} // namespace
