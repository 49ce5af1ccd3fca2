/*
 * Checks how display names become file names. Cleaning keeps Unicode letters, marks, numbers,
 * hyphen and underscore, and falls back to Icon when nothing is left. Names in a batch are made
 * unique by adding -N counters to the cleaned base. The counters stay fast for thousands of
 * duplicates. Vector-format raw values round-trip exactly.
 */
#include "export/BatchNaming.h"
#include "export/ExportOptions.h"
#include "export/IconExporter.h"

#include <QElapsedTimer>
#include <QSet>
#include <gtest/gtest.h>

namespace nookly {
namespace {

TEST(SanitizedName, KeepsLettersMarksNumbersHyphenAndUnderscore)
{
    // Dots, spaces, brackets, symbols and emoji are dropped. Superscripts, Roman numerals and
    // fractions are numbers, so they stay.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("my icon (2)"), QStringLiteral("myicon2")},
        {QStringLiteral("a_b-c"), QStringLiteral("a_b-c")},
        {QStringLiteral("图标 1"), QStringLiteral("图标1")},
        {QStringLiteral("v1.2.svg"), QStringLiteral("v12svg")},
        {QStringLiteral("★ ☆ !! 😀"), QStringLiteral("Icon")},
        {QString(), QStringLiteral("Icon")},
        {QStringLiteral("x² Ⅻ ½"), QStringLiteral("x²Ⅻ½")},
        // A mark stays when the character it sits on is dropped.
        {QStringLiteral("caf\u00e9 e\u0301 *\u0301"), QStringLiteral("caf\u00e9e\u0301\u0301")},
        // Letters outside the Basic Multilingual Plane are whole code points, emoji are not letters.
        {QStringLiteral("\U0001D49Cb\U0001F600\U00020000"), QStringLiteral("\U0001D49Cb\U00020000")},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(IconExporter::sanitizedName(text), expected) << text.toStdString();
}

TEST(BatchNames, AddTheCounterToTheCleanedBase)
{
    const QString nfc = QStringLiteral("\u00e9");
    const QString nfd = QStringLiteral("e\u0301");
    // The long case traces as follows. Star stays and Star-2 stays. The next Star gets Star-1. The
    // one after skips the taken 2 and gets Star-3. Star-1 is now taken, so it becomes Star-1-1.
    // The last Star continues counting at 4.
    const std::pair<QStringList, QStringList> cases[] = {
        {{"Star", "Star", "Star-1"}, {"Star", "Star-1", "Star-1-1"}},
        {{"Star", "Star", "Star"}, {"Star", "Star-1", "Star-2"}},
        {{"Star-1", "Star", "Star"}, {"Star-1", "Star", "Star-2"}},
        // A counter skips the names taken since it last counted.
        {{"Star", "Star-2", "Star", "Star", "Star-1", "Star"},
         {"Star", "Star-2", "Star-1", "Star-3", "Star-1-1", "Star-4"}},
        {{"★", "!!", "???"}, {"Icon", "Icon-1", "Icon-2"}},
        {{"a b", "ab", "a.b"}, {"ab", "ab-1", "ab-2"}},
        {{"Star", "star"}, {"Star", "star"}},
        {{nfc, nfd, nfc}, {nfc, nfd + "-1", nfc + "-2"}},
        {{}, {}},
    };
    for (const auto &[displayNames, expected] : cases)
        EXPECT_EQ(batchNames(displayNames), expected) << displayNames.join(u',').toStdString();
}

TEST(BatchNames, ManyIconsOfOneNameAreNamedInLinearTime)
{
    // Naming by trying every counter from 1 took 10.9 s for 10,000 and 29 s for 20,000 such
    // icons; counting on per name takes milliseconds (bench/export_naming).
    for (const int count : {10000, 20000}) {
        SCOPED_TRACE(count);
        // All of these clean to starcopy. The first keeps it bare, so the rest run from starcopy-1
        // to starcopy-(count−1).
        const QStringList displayNames(count, QStringLiteral("star (copy)"));
        QElapsedTimer timer;
        timer.start();
        const QStringList names = batchNames(displayNames);
        // The two-second bound allows for a slow machine while still failing a search that
        // restarts from 1 for each name.
        EXPECT_LT(timer.elapsed(), 2000);
        ASSERT_EQ(names.size(), count);
        EXPECT_EQ(names.first(), QStringLiteral("starcopy"));
        EXPECT_EQ(names.at(1), QStringLiteral("starcopy-1"));
        EXPECT_EQ(names.last(), QStringLiteral("starcopy-%1").arg(count - 1));
        // No two of the names are equal.
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), count);
    }
}

// The listed formats are pdf then svg, and each raw value parses back to its format. Parsing is
// exact: a different case, an empty string, another format or a leading space yields no value.
TEST(ExportOptions, VectorFormatRawValuesRoundTrip)
{
    EXPECT_EQ(ExportOptions::allVectorFormats(),
              (QList<ExportOptions::VectorFormat>{ExportOptions::VectorFormat::pdf,
                                                  ExportOptions::VectorFormat::svg}));
    for (const ExportOptions::VectorFormat format : ExportOptions::allVectorFormats())
        EXPECT_EQ(ExportOptions::vectorFormatFromRawValue(ExportOptions::rawValue(format)), format);
    for (const char *other : {"PDF", "", "png", " svg"})
        EXPECT_FALSE(ExportOptions::vectorFormatFromRawValue(QString::fromUtf8(other))) << other;
}

} // namespace
} // namespace nookly
