#include "app/NaturalOrder.h"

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
        if (digitsA && digitsB)
            order = compareNumbers(ra, rb);
        else if (digitsA != digitsB)
            order = digitsA ? -1 : 1; // digits come before letters, as in a file viewer
        else
            order = collator.compare(ra, rb);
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
