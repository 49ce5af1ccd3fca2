/*
 * Formats a session's timestamp and counts for the lists that show them. Both date functions
 * convert to local time and use the application's default locale, and both share a helper that
 * strips seconds from the locale's short time format. The compact form picks its format by
 * comparing the session's local day with the local day of `now`.
 */
#include "widgets/SessionTexts.h"

#include "platform/Text.h"

#include <QLocale>
#include <QRegularExpression>

namespace nookly {

namespace {

QString timeWithoutSeconds(const QLocale &locale)
{
    QString time = locale.timeFormat(QLocale::ShortFormat);
    // Removes a colon or dot and one or two s letters, so "HH:mm:ss" becomes "HH:mm" and "h:mm:ss
    // AP" becomes "h:mm AP"; a format without seconds is left unchanged.
    time.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    return time;
}

// The locale's short date with the year and the separator beside it taken out: "M/d/yy" gives
// "M/d", "yyyy/M/d" gives "M/d", "dd.MM.yy" gives "dd.MM".
QString dayAndMonth(const QLocale &locale)
{
    QString date = locale.dateFormat(QLocale::ShortFormat);
    // The separator runs exclude letters and the quote, so a removal stops at the next field or at
    // quoted literal text.
    date.remove(QRegularExpression(QStringLiteral("^y+[^A-Za-z']*|[^A-Za-z']*y+")));
    return date;
}

} // namespace

QString sessionDateText(const QDateTime &updatedAt)
{
    const QLocale locale;
    const QDateTime local = updatedAt.toLocalTime();
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(local.time(), timeWithoutSeconds(locale));
}

QString compactSessionDateText(const QDateTime &updatedAt, const QDateTime &now)
{
    const QLocale locale;
    // Both days are taken in local time, so a session from late last evening counts as yesterday
    // even when UTC still calls it today.
    const QDate day = updatedAt.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (day == today)
        return locale.toString(updatedAt.toLocalTime().time(), timeWithoutSeconds(locale));
    if (day.year() == today.year())
        return locale.toString(day, dayAndMonth(locale));
    return locale.toString(day, QLocale::ShortFormat);
}

QString iconCountText(qint64 count)
{
    return formatKey("preview.iconCount.format", "%lld 图", count, {count});
}

} // namespace nookly
