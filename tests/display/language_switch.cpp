// The interface language as a user changes it: the built application starts in English, the
// settings window's picker chooses Chinese, and the next start speaks Chinese. Driven from
// outside with xdotool; the window titles tell the language.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

bool waitFor(const std::function<bool()> &done, int milliseconds = 15000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(50);
    }
    return true;
}

QString xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The first mapped window whose title is exactly `title`, or empty.
QString windowTitled(const QString &title)
{
    const QString out = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')});
    return out.section(QLatin1Char('\n'), 0, 0);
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
        environment.insert(QStringLiteral("HOME"), root);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/.cache"));
        const QString runtime = root + QStringLiteral("/run");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.remove(QStringLiteral("TESSELKO_SMOKE"));
        QDir().mkpath(root + QStringLiteral("/.config/Nookly"));
        preferences.setFileName(root + QStringLiteral("/.config/Nookly/Nookly.conf"));
    }

    void TearDown() override
    {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(5000);
        }
    }

    void start()
    {
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(QStringLiteral(NOOKLY_APP_PATH), {});
        ASSERT_TRUE(app.waitForStarted(10000));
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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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
