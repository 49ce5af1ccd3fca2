#include "platform/Resampling.h"

#include <stb_image_resize.h>

#include <algorithm>

namespace nookly {

QImage resampledCubic(const QImage &bitmap, const QSize &size)
{
    if (bitmap.isNull() || size.isEmpty())
        return {};
    const QImage source = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return {};
    // ARGB32 is one 32-bit word per pixel, so on every byte order the alpha is one of the four
    // bytes; the filter only needs to know which.
    const int alphaChannel = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 3 : 0;
    const int ok = stbir_resize_uint8_generic(source.constBits(), source.width(), source.height(),
                                              int(source.bytesPerLine()), result.bits(), result.width(),
                                              result.height(), int(result.bytesPerLine()), 4, alphaChannel,
                                              STBIR_FLAG_ALPHA_PREMULTIPLIED, STBIR_EDGE_CLAMP,
                                              STBIR_FILTER_CUBICBSPLINE, STBIR_COLORSPACE_LINEAR, nullptr);
    if (!ok)
        return {};
    // Rounding each channel on its own can leave a colour a unit above its alpha, which a
    // premultiplied picture cannot hold.
    for (int y = 0; y < result.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const int a = qAlpha(row[x]);
            row[x] =
                qRgba(std::min(qRed(row[x]), a), std::min(qGreen(row[x]), a), std::min(qBlue(row[x]), a), a);
        }
    }
    return result;
}

} // namespace nookly
