#include "export/BatchNaming.h"

#include "export/IconExporter.h"

#include <QSet>

namespace nookly {

QStringList batchNames(const QStringList &displayNames)
{
    // Compared in NFC, so a precomposed "é" and "e" + combining acute are the same name.
    QSet<QString> used;
    QStringList names;
    names.reserve(displayNames.size());
    for (const QString &displayName : displayNames) {
        const QString base = IconExporter::sanitizedName(displayName);
        QString name = base;
        for (qint64 counter = 1; used.contains(name.normalized(QString::NormalizationForm_C)); ++counter)
            name = base + QLatin1Char('-') + QString::number(counter);
        used.insert(name.normalized(QString::NormalizationForm_C));
        names.append(name);
    }
    return names;
}

} // namespace nookly
