// Session dates are stored in UTC and shown in the user's zone. The tests run in UTC, where
// the two agree, so these cases move to a zone eight hours ahead and pick moments on either
// side of its midnight: a date shown in UTC is then a day off.
#include "library/SessionStore.h"
#include "views/SessionChip.h"
#include "views/SessionRow.h"
#include "widgets/SessionTexts.h"

#include <QByteArray>
#include <QLabel>
#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <ctime>
#include <optional>

namespace nookly {
namespace {

// Sets the process's zone and the interface locale for one test and puts both back.
class ZoneScope {
  public:
    ZoneScope(const char *zone, const QLocale &locale) : locale_(QLocale())
    {
        if (qEnvironmentVariableIsSet("TZ"))
            zone_ = qgetenv("TZ");
        qputenv("TZ", zone);
        ::tzset();
        QLocale::setDefault(locale);
    }
    ~ZoneScope()
    {
        if (zone_)
            qputenv("TZ", *zone_);
        else
            qunsetenv("TZ");
        ::tzset();
        QLocale::setDefault(locale_);
    }

  private:
    std::optional<QByteArray> zone_;
    QLocale locale_;
};

QDateTime utc(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), QTimeZone::utc());
}

TEST(SessionDatesTest, RowsChipsAndTextsShowTheLocalDayAndTime)
{
    const ZoneScope zone("Asia/Shanghai", QLocale(QLocale::Chinese, QLocale::China));
    // 16:30 UTC on the 14th is half past midnight of the 15th in Shanghai.
    const SessionRecord late{QUuid::createUuid(), {QStringLiteral("/icons/a.png")}, utc(14, 16, 30)};

    // Through the history file, as the history sheet and the start-up sheet list it.
    saveSessions({late});
    const QList<SessionRecord> stored = loadSessions();
    ASSERT_EQ(stored.size(), 1);
    const SessionRow row(
        stored.first(), [] {}, [] {});
    EXPECT_EQ(row.findChild<QLabel *>(QStringLiteral("sessionDate"))->text().toStdString(),
              "2026/12/15 00:30");
    saveSessions({});

    const SessionChip chip(late);
    EXPECT_TRUE(chip.toolTip().startsWith(u"2026/12/15 00:30\n")) << chip.toolTip().toStdString();

    struct Case {
        QDateTime when, now;
        const char *expected;
    };
    const Case cases[] = {
        {utc(14, 16, 30), utc(14, 17, 0), "00:30"}, // the same local day, though not in UTC
        {utc(14, 15, 59), utc(14, 16, 1), "12/14"}, // 23:59 before a local midnight just past
        {utc(31, 16, 5), utc(31, 20, 0), "00:05"},  // the first minutes of a new year
        {utc(31, 15, 5), utc(31, 20, 0), "2026/12/31"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(compactSessionDateText(c.when, c.now).toStdString(), c.expected)
            << c.when.toString(Qt::ISODate).toStdString();
}

} // namespace
} // namespace nookly
