/*
 * Tests the prefs getters and setters against the native-format QSettings file for the Nookly
 * organisation and application. The test environment places that file under an isolated home.
 * Values are written through prefs or by hand as INI text, then read back. Each typed getter
 * returns nullopt when a value is missing or of another type. A preferences file that is not a
 * regular file, or that is oversized, is neither read nor replaced.
 */
#include "platform/Preferences.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace nookly {
namespace {

// Clearing in both SetUp and TearDown keeps a failed test's leftovers away from the next test,
// whatever order gtest runs them in.
class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override { test::clearPreferences(); }
    void TearDown() override { test::clearPreferences(); }

    // Replaces the preferences file as a user or an older version would have left it.
    static void writeFileByHand(const QByteArray &ini)
    {
        // Cleared first, so the hand-written bytes are the whole file and nothing stored earlier
        // remains beside them.
        test::clearPreferences();
        // A QSettings built only to learn the native file path for Nookly; these tests rely on
        // prefs using that same file, which the first test checks.
        const QString path = QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Nookly"), QStringLiteral("Nookly"))
                                 .fileName();
        // Creates the config folder when nothing has been saved yet, since QFile does not create
        // parent folders.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ini);
    }
};

TEST_F(PreferencesTest, ValuesRoundTripInTheIsolatedConfigFolder)
{
    const QByteArray json = R"({"pointSize":22,"isTemplate":true})";
    prefs::setData(prefs::previewSettings, json);
    // The comma matters: unquoted commas separate list items in this file (see "en, fr" below), so
    // this text must come back whole.
    prefs::setString(prefs::lastExportDir, QStringLiteral("/tmp/out, with comma"));
    prefs::setStringList(prefs::appleLanguages, {QStringLiteral("en")});
    prefs::setNumber(prefs::pixelInspectionZoom, 16);

    EXPECT_EQ(prefs::data(prefs::previewSettings), json);
    EXPECT_EQ(prefs::string(prefs::lastExportDir), QStringLiteral("/tmp/out, with comma"));
    EXPECT_EQ(prefs::stringList(prefs::appleLanguages), QStringList{QStringLiteral("en")});
    EXPECT_EQ(prefs::number(prefs::pixelInspectionZoom), 16.0);

    const QString file = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Nookly"),
                                   QStringLiteral("Nookly"))
                             .fileName();
    // Shows that the file lives under the test's isolated home, so a run never touches the real
    // preferences.
    EXPECT_TRUE(file.startsWith(test::isolatedHome() + QStringLiteral("/.config/Nookly/")))
        << file.toStdString();

    prefs::remove(prefs::appleLanguages);
    // A removed key reads as missing, not as an empty list.
    EXPECT_EQ(prefs::stringList(prefs::appleLanguages), std::nullopt);
}

TEST_F(PreferencesTest, ValuesReadBackFromTheFileWithTheirTypes)
{
    // The INI file keeps no type for texts, numbers and one-element lists; these are what a
    // fresh start reads.
    writeFileByHand("[General]\n"
                    "tq.previewSettings=@ByteArray({\\\"pointSize\\\":18})\n"
                    "tq.lastExportDir=/home/me/out\n"
                    "AppleLanguages=en-GB\n"
                    "pixelInspection.zoom=4.5\n");
    // The @ByteArray(...) marker is what makes this data; without it, the same bytes read as
    // missing in the next test.
    EXPECT_EQ(prefs::data(prefs::previewSettings), QByteArray(R"({"pointSize":18})"));
    EXPECT_EQ(prefs::string(prefs::lastExportDir), QStringLiteral("/home/me/out"));
    // A single word with no list marker still comes back as a one-element list.
    EXPECT_EQ(prefs::stringList(prefs::appleLanguages), QStringList{QStringLiteral("en-GB")});
    EXPECT_EQ(prefs::number(prefs::pixelInspectionZoom), 4.5);

    // Unquoted text with a comma reads as two elements, with the space after the comma dropped.
    writeFileByHand("[General]\nAppleLanguages=en, fr\n");
    EXPECT_EQ(prefs::stringList(prefs::appleLanguages),
              (QStringList{QStringLiteral("en"), QStringLiteral("fr")}));
}

TEST_F(PreferencesTest, ValueOfAnotherTypeReadsAsMissing)
{
    // Each value has the marker or form of another type than its getter expects.
    writeFileByHand("[General]\n"
                    "tq.previewSettings={\"pointSize\":18}\n"
                    "tq.lastExportDir=@ByteArray(/home/me/out)\n"
                    "AppleLanguages=@ByteArray(en)\n"
                    "pixelInspection.zoom=eight\n");
    // Every value reads as missing rather than being converted.
    EXPECT_EQ(prefs::data(prefs::previewSettings), std::nullopt);
    EXPECT_EQ(prefs::string(prefs::lastExportDir), std::nullopt);
    EXPECT_EQ(prefs::stringList(prefs::appleLanguages), std::nullopt);
    EXPECT_EQ(prefs::number(prefs::pixelInspectionZoom), std::nullopt);

    // Values written through prefs with a mismatched type also read as missing. A string is not
    // data, and the data "8" is not a number even though it would parse as one.
    prefs::setString(prefs::previewSettings, QStringLiteral("text, not data"));
    EXPECT_EQ(prefs::data(prefs::previewSettings), std::nullopt);
    prefs::setData(prefs::pixelInspectionZoom, "8");
    EXPECT_EQ(prefs::number(prefs::pixelInspectionZoom), std::nullopt);
    // A key that was never written reads as missing.
    EXPECT_EQ(prefs::string(prefs::languagePreference), std::nullopt); // never stored
}

TEST_F(PreferencesTest, APreferencesFileThatIsNoRegularFileIsNeverOpened)
{
    prefs::setString(prefs::lastExportDir, QStringLiteral("/kept"));
    const QString path = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Nookly"),
                                   QStringLiteral("Nookly"))
                             .fileName();
    QFile::remove(path);
    // A FIFO takes the name of the preferences file, which held a value saved just before.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Each of these would block for ever on the FIFO.
    EXPECT_FALSE(prefs::string(prefs::lastExportDir));
    prefs::setString(prefs::lastExportDir, QStringLiteral("/new"));
    // The write must leave the FIFO in place, not replace it with a regular file.
    EXPECT_TRUE(QFileInfo(path).exists() && !QFileInfo(path).isFile());
    QFile::remove(path);
}

TEST_F(PreferencesTest, AnOversizedPreferencesFileReadsAsMissingAndIsKept)
{
    // Real values at the start of a file padded to 100 MB: parsing it took seconds and hundreds
    // of megabytes at every read.
    writeFileByHand("[General]\ntq.lastExportDir=/kept\npixelInspection.zoom=4\n");
    const QString path = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Nookly"),
                                   QStringLiteral("Nookly"))
                             .fileName();
    // 100 << 20 bytes is 100 MiB; resize pads the file after the three real lines.
    const qint64 size = qint64(100) << 20;
    ASSERT_TRUE(QFile::resize(path, size));

    QElapsedTimer timer;
    timer.start();
    // The values at the start would parse, yet they read as missing: the file's size alone
    // decides.
    EXPECT_EQ(prefs::string(prefs::lastExportDir), std::nullopt);
    EXPECT_EQ(prefs::number(prefs::pixelInspectionZoom), std::nullopt);
    // Writing and removing must not rewrite or truncate the oversized file either, as the size and
    // head checks below confirm.
    prefs::setString(prefs::lastExportDir, QStringLiteral("/new"));
    prefs::remove(prefs::pixelInspectionZoom);
    EXPECT_LT(timer.elapsed(), 1000); // the file is not read: milliseconds, not seconds

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), size);
    // The head still holds the original section and first value, so nothing rewrote the start.
    EXPECT_TRUE(file.read(64).startsWith("[General]\ntq.lastExportDir=/kept\n"));
    file.close();
    // Removed so the 100 MiB file does not stay behind for later tests.
    QFile::remove(path);
}

} // namespace
} // namespace nookly
