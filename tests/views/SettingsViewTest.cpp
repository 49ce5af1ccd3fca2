/*
 * Checks the settings window against the stored preferences: each test starts and ends with
 * cleared preferences, builds a SettingsView over a shared NooklyModel, and reads its widgets by
 * object name. The language picker is checked for where it starts, given a stored choice and a
 * preferred-languages list. It is also checked for writing both preferences only when a language
 * is chosen, and for the restart note it shows afterwards. Other tests check the version line, the
 * export folder and the live icon count, and that a deeply nested export folder is shortened in
 * the middle while every visible label still draws whole in both interfaces.
 */
#include "views/SettingsView.h"

#include "export/ModelExport.h"
#include "library/NooklyModel.h"
#include "platform/Preferences.h"
#include "platform/Text.h"
#include "shell/ShellFakes.h"
#include "support/TestEnvironment.h"
#include "tests/widgets/WholeLines.h"
#include "widgets/ElidedLabel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include <optional>

namespace nookly {
namespace {

// Reads the raw bytes of the native user-scope settings file for the names given here, so a test
// can compare the file before and after opening the view; a file that cannot be opened reads as
// "(none)", so two absent files still compare equal.
QByteArray preferencesFile()
{
    QFile file(QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Nookly"),
                         QStringLiteral("Nookly"))
                   .fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

class SettingsViewTest : public ::testing::Test {
  protected:
    // Clearing before and after each test keeps a language stored by one test from changing where
    // the picker starts in the next.
    void SetUp() override { test::clearPreferences(); }
    void TearDown() override { test::clearPreferences(); }

    // Both helpers find widgets by object name; footerShown dereferences its lookup unchecked, so
    // the restart note must exist even when it is expected hidden.
    QComboBox *picker(SettingsView &view) const
    {
        return view.findChild<QComboBox *>(QStringLiteral("languagePicker"));
    }
    bool footerShown(SettingsView &view) const
    {
        return !view.findChild<QLabel *>(QStringLiteral("restartNote"))->isHidden();
    }

    // The model outlives every view built in a test, since each SettingsView is constructed from
    // it.
    NooklyModel model;
};

TEST_F(SettingsViewTest, ThePickerStartsAtTheStoredChoiceAndOpeningWritesNothing)
{
    // Each case is one stored state: an optional explicit choice, an optional preferred-languages
    // list, and the value the picker should show. For example, no choice with en-GB preferred
    // shows "en", zh-Hant alone shows "system", and a stored "fr" shows "en".
    struct Case {
        std::optional<QString> choice;
        std::optional<QStringList> preferred;
        const char *shown; // the picker's value
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "system"},
        {std::nullopt, QStringList{QStringLiteral("en-GB")}, "en"},
        {std::nullopt, QStringList{QStringLiteral("zh-Hant")}, "system"},
        {std::nullopt, QStringList{QStringLiteral("zh-Hans")}, "zh-Hans"},
        {QStringLiteral("fr"), std::nullopt, "en"},
        {QStringLiteral("zh-Hans"), QStringList{QStringLiteral("en")}, "zh-Hans"},
    };
    for (const Case &c : cases) {
        // Cleared per case because the fixture clears only around the whole test, and one case's
        // writes would otherwise carry into the next.
        test::clearPreferences();
        if (c.choice)
            prefs::setString(prefs::languagePreference, *c.choice);
        if (c.preferred)
            prefs::setStringList(prefs::appleLanguages, *c.preferred);
        // The snapshot is taken before the view is built, so a write during construction, showing
        // or the processed events shows up as a changed file.
        const QByteArray before = preferencesFile();
        SettingsView view(model);
        view.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(view.language(), QString::fromLatin1(c.shown))
            << c.choice.value_or(QStringLiteral("-")).toStdString();
        EXPECT_FALSE(view.needsRestart());
        EXPECT_FALSE(footerShown(view));
        // Comparing file bytes rather than preference values catches even a rewrite of an
        // unchanged value.
        EXPECT_EQ(preferencesFile(), before);
    }
}

TEST_F(SettingsViewTest, ChoosingALanguageStoresItForTheNextLaunchAndSaysSo)
{
    SettingsView view(model);
    view.show();
    // Setting the index in code is enough to store the choice; both the explicit preference and
    // the preferred-languages list are expected to follow at once.
    picker(view)->setCurrentIndex(1); // 简体中文
    EXPECT_EQ(prefs::string(prefs::languagePreference), QStringLiteral("zh-Hans"));
    EXPECT_EQ(prefs::stringList(prefs::appleLanguages), QStringList{QStringLiteral("zh-Hans")});
    EXPECT_TRUE(view.needsRestart());
    EXPECT_TRUE(footerShown(view));

    picker(view)->setCurrentIndex(2);
    EXPECT_EQ(prefs::string(prefs::languagePreference), QStringLiteral("en"));
    EXPECT_EQ(prefs::stringList(prefs::appleLanguages), QStringList{QStringLiteral("en")});

    // Index 0 is the system entry: it stores "system" and removes the preferred-languages list
    // entirely rather than writing an empty one.
    picker(view)->setCurrentIndex(0);
    EXPECT_EQ(prefs::string(prefs::languagePreference), QStringLiteral("system"));
    EXPECT_EQ(prefs::stringList(prefs::appleLanguages), std::nullopt);
    EXPECT_TRUE(footerShown(view)); // stays for the life of the window
    // The window keeps its fixed size after the restart note has appeared.
    EXPECT_EQ(view.size(), QSize(420, 320));
}

TEST_F(SettingsViewTest, ShowsTheVersionTheExportFolderAndTheLibrarysCount)
{
    // The application version is global state, so the built value is saved here and restored after
    // the loop for the checks below and later tests.
    const QString built = QCoreApplication::applicationVersion();
    // An empty version is expected to show as "v1.0", and any other as the version prefixed with
    // "v", e.g. "2.3.4" becomes "v2.3.4".
    for (const auto &[version, line] : {std::pair{QString(), QStringLiteral("v1.0")},
                                        std::pair{QStringLiteral("2.3.4"), QStringLiteral("v2.3.4")}}) {
        QCoreApplication::setApplicationVersion(version);
        SettingsView view(model);
        EXPECT_EQ(view.findChild<QLabel *>(QStringLiteral("settingsVersion"))->text(), line);
    }
    QCoreApplication::setApplicationVersion(built);

    SettingsView view(model);
    view.show();
    // fullText gives the unshortened path, so the comparison does not depend on the label's width;
    // the folder is also expected to exist once the view is shown.
    const QString folder = view.findChild<ElidedLabel *>(QStringLiteral("exportFolder"))->fullText();
    EXPECT_EQ(folder, defaultExportDirectory().toLocalFile());
    EXPECT_TRUE(QDir(folder).exists());

    auto *count = view.findChild<QLabel *>(QStringLiteral("iconCount"));
    EXPECT_EQ(count->text(), QStringLiteral("0 图"));
    // The candidates are set after the view exists, so the count label must follow model changes
    // once events are processed, going from 0 to 12.
    QList<IconCandidate> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(test::bitmapCandidate(QString::number(i)));
    model.setCandidates(twelve);
    QCoreApplication::processEvents();
    EXPECT_EQ(count->text(), QStringLiteral("12 图"));
}

// A Documents folder deep enough that its path never fits: it is shortened in the middle, keeps
// its ending, and every line of the window is drawn whole, also in the Chinese interface, whose
// fallback fonts set taller lines.
TEST_F(SettingsViewTest, ALongFolderPathIsShortenedInTheMiddleAndDrawnWholeInEitherLanguage)
{
    QTemporaryDir root;
    const QString documents =
        root.path() + QStringLiteral("/my_icons_typography_jumpy_deeply_nested_folder_of_every_project");
    ASSERT_TRUE(QDir().mkpath(documents));
    // Writing XDG_DOCUMENTS_DIR into user-dirs.dirs under the XDG config directory points the
    // Documents location at the long folder, and the export folder is then expected to be that
    // folder plus "/nookly". The file is removed at the end so later tests see the default
    // location.
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs");
    QFile file(dirs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
    file.close();
    for (const char *language : {"en", "zh-Hans"}) {
        // Only one guard is engaged per pass, and both are declared inside the loop, so each is
        // undone at the end of its pass before the other language is set up.
        std::optional<test::EnglishInterface> english;
        std::optional<test::ChineseDesktopFont> chinese;
        if (language == std::string_view("en")) {
            ASSERT_TRUE(english.emplace().installed());
        } else {
            chinese.emplace();
        }
        SettingsView view(model);
        view.show();
        QCoreApplication::processEvents();
        const auto *folder = view.findChild<ElidedLabel *>(QStringLiteral("exportFolder"));
        EXPECT_EQ(folder->fullText(), documents + QStringLiteral("/nookly"));
        // U+2026 is the ellipsis, so its presence shows the text was shortened; the kept ending
        // and the first five characters of the root path show that the cut falls in the middle.
        EXPECT_TRUE(folder->text().contains(QChar(0x2026))) << folder->text().toStdString();
        EXPECT_TRUE(folder->text().endsWith(QStringLiteral("project/nookly")))
            << folder->text().toStdString();
        EXPECT_TRUE(folder->text().startsWith(root.path().left(5))) << folder->text().toStdString();
        // Only visible labels with text are checked, since an empty or hidden label draws no line
        // to measure.
        for (const QLabel *label : view.findChildren<QLabel *>()) {
            if (!label->text().isEmpty() && label->isVisible()) {
                EXPECT_TRUE(test::drawsWholeLine(label)) << language;
            }
        }
    }
    QFile::remove(dirs);
}

} // namespace
} // namespace nookly
