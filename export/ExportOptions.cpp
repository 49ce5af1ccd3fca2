/*
 * Maps each vector format to its raw text, and finds the reverse by searching the listed formats.
 */
#include "export/ExportOptions.h"

namespace nookly {

QList<ExportOptions::VectorFormat> ExportOptions::allVectorFormats()
{
    return {VectorFormat::pdf, VectorFormat::svg};
}

QString ExportOptions::rawValue(VectorFormat format)
{
    switch (format) {
    case VectorFormat::pdf:
        return QStringLiteral("pdf");
    case VectorFormat::svg:
        return QStringLiteral("svg");
    }
    // Reached only for a value outside the enum's cases, which gives an empty string.
    return {};
}

std::optional<ExportOptions::VectorFormat> ExportOptions::vectorFormatFromRawValue(const QString &raw)
{
    for (const VectorFormat format : allVectorFormats()) {
        if (rawValue(format) == raw)
            return format;
    }
    return std::nullopt;
}

} // namespace nookly
