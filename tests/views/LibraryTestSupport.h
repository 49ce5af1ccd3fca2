#pragma once

// A library of small icon files written by the test itself, loaded into a model the way the
// application loads them.

#include "library/NooklyModel.h"
#include "tests/library/IconFiles.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace nookly::test {

inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Writes `name` (with its extension) into `dir`: a PNG of `size` pixels, or an SVG.
inline QUrl iconFile(const QTemporaryDir &dir, const QString &name, QSize size = QSize(16, 16))
{
    const QString path = dir.filePath(name);
    if (name.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        model::writeFile(path, model::svgBytes());
    else
        model::writePng(path, size);
    return QUrl::fromLocalFile(path);
}

} // namespace nookly::test
