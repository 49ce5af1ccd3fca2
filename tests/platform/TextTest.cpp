#include "platform/Text.h"
#include "platform/Preferences.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace nookly {
namespace {

TEST(TextFormatTest, FillsPlaceholders)
{
    struct Case {
        const char *pattern;
        std::initializer_list<QVariant> args;
        const char *expected;
    };
    const QVariant path = QStringLiteral("/tmp/x");
    const Case cases[] = {
        {"移除所选 %lld 项", {qlonglong(3)}, "移除所选 3 项"},
        {"✓ 已导出 %lld 个 imageset 到 %@", {12345678, path}, "✓ 已导出 12345678 个 imageset 到 /tmp/x"},
        {"%2$@ holds %1$lld", {7, path}, "/tmp/x holds 7"},
        {"%1$lld and again %1$lld", {-5}, "-5 and again -5"},
        {"100%% of %lld", {4}, "100% of 4"},
        {"%lld of %lld", {1}, "1 of %lld"},        // a missing argument leaves its placeholder
        {"%3$@ missing", {path}, "%3$@ missing"},  // so does a missing position
        {"%lld", {QStringLiteral("abc")}, "%lld"}, // not a number
        {"%d %s 50% %", {1}, "%d %s 50% %"},       // unknown conversions are kept as written
        {"%@", {qlonglong(9007199254740993)}, "9007199254740993"},
        {"%lld", {std::numeric_limits<qlonglong>::min()}, "-9223372036854775808"},
        {"no placeholder", {1}, "no placeholder"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(format(QString::fromUtf8(c.pattern), c.args), QString::fromUtf8(c.expected)) << c.pattern;
}

// Stands for a catalogue that translates exactly one key.
class OneKeyTranslator : public QTranslator {
  public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "Nookly") == 0 && qstrcmp(sourceText, "export.batch.done.format") == 0)
            return QStringLiteral("✓ Exported %lld image sets to %@");
        return {};
    }
    bool isEmpty() const override { return false; }
};

TEST(TextFormatTest, FormatKeyUsesTheTranslationOrFallsBackToTheDefault)
{
    const QVariant path = QStringLiteral("/o");
    EXPECT_EQ(formatKey("export.batch.done.format", "✓ 已导出 %lld 个 imageset 到 %@", {2, path}),
              QStringLiteral("✓ 已导出 2 个 imageset 到 /o"));

    OneKeyTranslator translator;
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(formatKey("export.batch.done.format", "✓ 已导出 %lld 个 imageset 到 %@", {2, path}),
              QStringLiteral("✓ Exported 2 image sets to /o"));
    EXPECT_EQ(formatKey("export.other.format", "共 %lld 项", {2}), QStringLiteral("共 2 项"));
    QCoreApplication::removeTranslator(&translator);
}

class LanguageTest : public ::testing::Test {
  protected:
    void SetUp() override { test::clearPreferences(); }
    void TearDown() override
    {
        // Leaves the process with the untranslated texts the other tests expect.
        prefs::setString(prefs::languagePreference, QStringLiteral("zh-Hans"));
        installTranslator();
        test::clearPreferences();
    }
};

TEST_F(LanguageTest, PreferenceComesFromTheChoiceThenThePreferredLanguages)
{
    struct Case {
        std::optional<QString> choice;
        std::optional<QStringList> preferred;
        const char *expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "system"},
        {std::nullopt, QStringList{QStringLiteral("en-GB"), QStringLiteral("zh-Hans")}, "en"},
        {std::nullopt, QStringList{QStringLiteral("zh-Hans-CN")}, "zh-Hans"},
        {std::nullopt, QStringList{QStringLiteral("zh-Hant")}, "system"},
        {std::nullopt, QStringList{}, "system"},
        {QStringLiteral("fr"), std::nullopt, "en"},
        {QStringLiteral("system"), QStringList{QStringLiteral("en")}, "system"},
        {QStringLiteral("zh-Hans"), std::nullopt, "zh-Hans"},
    };
    for (const Case &c : cases) {
        test::clearPreferences();
        if (c.choice)
            prefs::setString(prefs::languagePreference, *c.choice);
        if (c.preferred)
            prefs::setStringList(prefs::appleLanguages, *c.preferred);
        EXPECT_EQ(languagePreference(), QString::fromLatin1(c.expected))
            << c.choice.value_or(QStringLiteral("-")).toStdString() << " "
            << c.preferred.value_or(QStringList()).join(u',').toStdString();
    }
}

TEST_F(LanguageTest, ANewUserFollowsTheSystemLanguage)
{
    // Nothing stored: the choice is "system", and the system's language decides.
    EXPECT_EQ(languagePreference(), QStringLiteral("system"));
    const struct {
        const char *language;
        const char *system;
        bool english;
    } cases[] = {
        {"system", "zh_CN", false},  {"system", "zh_TW", false}, {"system", "en_US", true},
        {"system", "de_DE", true},   {"system", "C", true},      {"en", "zh_CN", true},
        {"zh-Hans", "en_US", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(showsEnglish(QString::fromLatin1(c.language), QLocale(QString::fromLatin1(c.system))),
                  c.english)
            << c.language << " on " << c.system;

    installTranslator();
    const bool english = showsEnglish(QStringLiteral("system"), QLocale::system());
    EXPECT_EQ(text("选择图标文件"),
              english ? QStringLiteral("Choose Icon Files") : QStringLiteral("选择图标文件"))
        << QLocale::system().name().toStdString();
}

TEST_F(LanguageTest, EnglishTranslatorIsInstalledOnlyWhenEnglishIsChosen)
{
    prefs::setString(prefs::languagePreference, QStringLiteral("en"));
    installTranslator();
    EXPECT_EQ(text("选择图标文件"), QStringLiteral("Choose Icon Files"));
    EXPECT_EQ(text("源·矢量SVG"), QStringLiteral("Source · Vector SVG"));
    EXPECT_EQ(text("没有译文的文字"), QStringLiteral("没有译文的文字"));
    EXPECT_EQ(catalogText("restore", "恢复"), QStringLiteral("Restore"));
    // A counted text takes the English singular for one.
    for (const qint64 n : {0, 1, 3}) {
        const QString expected = n == 1 ? QStringLiteral("Export 1 Selected Icon…")
                                        : QStringLiteral("Export %1 Selected Icons…").arg(n);
        EXPECT_EQ(format(text("导出所选 %lld 个图标…", n), {n}), expected);
    }

    // So do the counted dotted keys, catalog keys and literals.
    struct Counted {
        qint64 n;
        QString shown;
        const char *expected;
    };
    const QVariant folder = QStringLiteral("out");
    const Counted counted[] = {
        {1, formatKey("preview.iconCount.format", "%lld 图", 1, {1}), "1 icon"},
        {2, formatKey("preview.iconCount.format", "%lld 图", 2, {2}), "2 icons"},
        {1, formatKey("export.batch.done.format", "✓ 已导出 %lld 个 imageset 到 %@", 1, {1, folder}),
         "✓ Exported 1 imageset to out"},
        {3, formatKey("export.batch.done.format", "✓ 已导出 %lld 个 imageset 到 %@", 3, {3, folder}),
         "✓ Exported 3 imagesets to out"},
        {1, format(catalogText("sessionRestoredSummary", "已恢复 %lld 个文件，%lld 个文件缺失", 1), {1, 2}),
         "Restored 1 file, 2 missing"},
        {1, format(text("目标目录已有 %lld 个同名 imageset", 1), {1}),
         "The folder already has 1 imageset of the same name"},
        {6, format(text("目标目录已有 %lld 个同名 imageset", 6), {6}),
         "The folder already has 6 imagesets of the same names"},
    };
    for (const Counted &c : counted)
        EXPECT_EQ(c.shown, QString::fromUtf8(c.expected)) << c.n;

    prefs::setString(prefs::languagePreference, QStringLiteral("zh-Hans"));
    installTranslator(); // replaces the English one
    EXPECT_EQ(formatKey("preview.iconCount.format", "%lld 图", 1, {1}), QStringLiteral("1 图"));
    EXPECT_EQ(text("选择图标文件"), QStringLiteral("选择图标文件"));
    EXPECT_EQ(catalogText("restore", "恢复"), QStringLiteral("恢复")); // the key is never shown
    // Qt's own buttons and dialogs speak Chinese with it.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    EXPECT_EQ(format(text("导出所选 %lld 个图标…", 1), {1}), QStringLiteral("导出所选 1 个图标…"));
}

} // namespace
} // namespace nookly
