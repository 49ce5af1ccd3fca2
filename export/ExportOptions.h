#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace nookly {

// The settings of one image-set export. Every export starts from the defaults below.
struct ExportOptions {
    // Raw values are "pdf" and "svg"; the cases are listed in this order.
    enum class VectorFormat { pdf, svg };

    double baseSize = 16; // the @1x side in points; unused for vector candidates
    bool templateIntent = true;
    // `svg` takes effect only for a candidate that has SVG bytes.
    VectorFormat vectorFormat = VectorFormat::pdf;

    friend bool operator==(const ExportOptions &, const ExportOptions &) = default;

    static QList<VectorFormat> allVectorFormats();
    static QString rawValue(VectorFormat format);
    // Any text other than the two raw values gives no format.
    static std::optional<VectorFormat> vectorFormatFromRawValue(const QString &raw);
};

inline size_t qHash(ExportOptions::VectorFormat format, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(format), seed);
}

// The base sizes (points) offered by both export sheets: 26 and 40 are left out on purpose.
inline constexpr std::array<double, 10> baseSizeChoices{12, 14, 16, 18, 20, 22, 24, 28, 32, 48};

} // namespace nookly
