#pragma once

// A candidate of one colour, built in memory, for the preview views' drawing checks.

#include "library/IconCandidate.h"
#include "platform/Image.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QUuid>

namespace nookly::test {

// A bitmap source candidate of `pixels`, filled with `colour`.
inline IconCandidate bitmapCandidate(QSize pixels, QColor colour = Qt::black)
{
    QImage bitmap(pixels, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(colour);
    IconCandidate candidate;
    candidate.id = QUuid::createUuid();
    candidate.sourceID = candidate.id;
    candidate.image = Image::fromBitmap(bitmap);
    candidate.naturalPixelSize = QSizeF(pixels);
    return candidate;
}

} // namespace nookly::test
