#include "widgets/SessionTexts.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace nookly {
namespace {

// Sets the interface locale for one test and puts the previous one back.
class LocaleScope {
  public:
    explicit LocaleScope(const QLocale &locale) : previous_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous_); }

  private:
    QLocale previous_;
};

TEST(SessionTextsTest, ListsDateSessionsInTheShortFormWithoutSeconds)
{
    const QDateTime when(QDate(2026, 12, 14), QTime(20, 58, 4));
    struct Case {
        QLocale locale;
        const char *expected;
    };
    const Case cases[] = {
        {QLocale::c(), "14 Dec 2026 20:58"}, // the C locale's short time carries seconds
        {QLocale(QLocale::English, QLocale::UnitedStates), "12/14/26 8:58\u202fPM"},
        {QLocale(QLocale::Chinese, QLocale::China), "2026/12/14 20:58"},
    };
    for (const Case &c : cases) {
        const LocaleScope scope(c.locale);
        const QString shown = sessionDateText(when);
        // Qt's CLDR data differ in the space before AM/PM between versions.
        EXPECT_EQ(QString(shown).replace(QChar(0x202f), u' '),
                  QString::fromUtf8(c.expected).replace(QChar(0x202f), u' '))
            << c.locale.name().toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral(":04")));
    }
}

TEST(SessionTextsTest, ChipsShowTheTimeForTodayAndTheDayOtherwise)
{
    const LocaleScope scope(QLocale(QLocale::Chinese, QLocale::China));
    const QDateTime now(QDate(2026, 12, 14), QTime(21, 30));
    struct Case {
        QDateTime when;
        const char *expected;
    };
    const Case cases[] = {
        {QDateTime(QDate(2026, 12, 14), QTime(20, 58, 4)), "20:58"}, // today: the time alone
        {QDateTime(QDate(2026, 12, 14), QTime(0, 0)), "00:00"},
        {QDateTime(QDate(2026, 12, 13), QTime(23, 59)), "12/13"}, // this year: day and month
        {QDateTime(QDate(2026, 1, 2), QTime(9, 0)), "1/2"},
        {QDateTime(QDate(2025, 12, 14), QTime(20, 58)), "2025/12/14"}, // before: the short date
    };
    for (const Case &c : cases)
        EXPECT_EQ(compactSessionDateText(c.when, now), QString::fromUtf8(c.expected))
            << c.when.toString(Qt::ISODate).toStdString();

    const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(compactSessionDateText(QDateTime(QDate(2026, 3, 5), QTime(9, 0)), now),
              QStringLiteral("05/03"));
}

} // namespace
} // namespace nookly
