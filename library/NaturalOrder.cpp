#include "library/NaturalOrder.h"

#include <QCollator>
#include <QStringView>

namespace nookly {

namespace {

// The run starting at `from` in which every character is a digit, or none is.
QStringView runAt(const QString &text, qsizetype from)
{
    const bool digits = text.at(from).isDigit();
    qsizetype end = from;
    while (end < text.size() && text.at(end).isDigit() == digits)
        ++end;
    return QStringView(text).mid(from, end - from);
}

int compareNumbers(QStringView a, QStringView b)
{
    const auto significant = [](QStringView digits) {
        qsizetype first = 0;
        while (first < digits.size() - 1 && digits.at(first).digitValue() == 0)
            ++first;
        return digits.mid(first);
    };
    a = significant(a);
    b = significant(b);
    // Any length of digits: a longer significant run is the larger number.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const int da = a.at(i).digitValue();
        const int db = b.at(i).digitValue();
        if (da != db)
            return da < db ? -1 : 1;
    }
    return 0;
}

} // namespace

int naturalCompare(const QString &a, const QString &b, const QCollator &collator)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const QStringView ra = runAt(a, i);
        const QStringView rb = runAt(b, j);
        const bool digitsA = ra.front().isDigit();
        const bool digitsB = rb.front().isDigit();
        int order = 0;
        if (digitsA && digitsB) {
            order = compareNumbers(ra, rb);
        } else if (digitsA != digitsB) {
            // The collator weighs the digit against the other name's character: in most
            // locales punctuation comes first, then digits, then letters.
            order = collator.compare(ra.left(1), rb.left(1));
            if (order == 0)
                order = digitsA ? -1 : 1;
        } else {
            order = collator.compare(ra, rb);
            // When one text run is the start of the other and its name goes on with digits, the
            // digit meets the other run's next character: "demo-star" comes before "demo1".
            const auto digitAfterPrefix = [&](QStringView shorter, QStringView longer, const QString &name,
                                              qsizetype end) {
                if (shorter.size() >= longer.size() || end >= name.size() ||
                    collator.compare(shorter, longer.left(shorter.size())) != 0)
                    return 0;
                return collator.compare(QStringView(name).mid(end, 1), longer.mid(shorter.size(), 1));
            };
            if (const int digitFirst = digitAfterPrefix(ra, rb, a, i + ra.size()); digitFirst != 0)
                order = digitFirst;
            else if (const int digitSecond = digitAfterPrefix(rb, ra, b, j + rb.size()); digitSecond != 0)
                order = -digitSecond;
        }
        if (order != 0)
            return order < 0 ? -1 : 1;
        i += ra.size();
        j += rb.size();
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

} // namespace nookly
