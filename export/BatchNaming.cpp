#include "export/BatchNaming.h"

#include "export/IconExporter.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace nookly {

QStringList batchNames(const QStringList &displayNames)
{
    // Compared in NFC, so a precomposed "é" and "e" + combining acute are the same name. "-" and
    // the digits never compose with what precedes them, so the NFC of base + "-n" is the NFC of
    // the base + "-n".
    QSet<QString> used;
    // Per cleaned base, the counter to try next. Every counter below it gave a name that is
    // taken, and taken names stay taken, so starting there finds the same first free name as
    // starting at 1, while a batch of n equal names costs O(n) instead of O(n²).
    QHash<QString, qint64> nextCounter;
    QStringList names;
    names.reserve(displayNames.size());
    used.reserve(displayNames.size());
    for (const QString &displayName : displayNames) {
        const QString base = IconExporter::sanitizedName(displayName);
        const QString key = base.normalized(QString::NormalizationForm_C);
        if (!used.contains(key)) {
            used.insert(key);
            names.append(base);
            continue;
        }
        qint64 &counter = nextCounter[key];
        counter = std::max<qint64>(counter, 1);
        const QString stem = key + QLatin1Char('-');
        while (used.contains(stem + QString::number(counter)))
            ++counter;
        used.insert(stem + QString::number(counter));
        names.append(base + QLatin1Char('-') + QString::number(counter));
        ++counter;
    }
    return names;
}

} // namespace nookly
