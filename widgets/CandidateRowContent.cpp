/*
 * Derives what a candidate row shows: the thumbnail's size fitted into a 16-point square, the
 * extension tag taken from the URL's path, the pixel-size text, and how many tags fit ahead of
 * that text.
 */
#include "widgets/CandidateRowContent.h"

#include "library/IconCandidate.h"
#include "platform/AspectFit.h"
#include "platform/Saturating.h"

#include <QFileInfo>

#include <cmath>

namespace nookly {

namespace {
constexpr double thumbnailSide = 16;
} // namespace

QSizeF thumbnailSize(const IconCandidate &candidate)
{
    // The natural pixel size is preferred, and the image's size is used only when there is none.
    QSizeF size = candidate.naturalPixelSize.value_or(candidate.image.size());
    // NaN fails both comparisons and so counts as not positive too.
    if (!(size.width() > 0) || !(size.height() > 0) || !std::isfinite(size.width()) ||
        !std::isfinite(size.height()))
        size = QSizeF(1, 1);
    return aspectFit(size, QRectF(0, 0, thumbnailSide, thumbnailSide)).size();
}

QString extensionTag(const IconCandidate &candidate)
{
    // Only the URL's path is used, so a query never reaches the suffix, and a file without a
    // suffix gives an empty tag.
    return QFileInfo(candidate.url.path()).suffix().toUpper();
}

std::optional<QString> pixelSizeText(const IconCandidate &candidate)
{
    if (!candidate.naturalPixelSize)
        return std::nullopt;
    return QStringLiteral("%1×%2")
        .arg(saturatingTruncate(candidate.naturalPixelSize->width()))
        .arg(saturatingTruncate(candidate.naturalPixelSize->height()));
}

int tagsShown(const std::vector<double> &tagWidths, double trailing, double width)
{
    double used = 0;
    int shown = 0;
    for (const double tag : tagWidths) {
        // With a width of 100, tags of 30, 30 and 30 and a trailing width of 20: 54 fits, then 88
        // fits, then 122 does not, so 2 are shown. A trailing width of 0 reserves no spacing.
        const double needed = used + tag + (trailing > 0 ? candidateRow::tagSpacing + trailing : 0);
        // Stops at the first misfit rather than skipping it, so the tags shown are always a
        // leading run.
        if (needed > width)
            break;
        used += tag + candidateRow::tagSpacing;
        ++shown;
    }
    return shown;
}

} // namespace nookly
