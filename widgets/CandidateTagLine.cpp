/*
 * Draws a candidate's tag line: the extension tag and the kind label, as many as tagsShown allows,
 * then the pixel-size text after them. The caller's paintTag draws each tag from the rectangle and
 * text it is given, and this function draws the pixel text itself with the given font and colour.
 */
#include "widgets/CandidateTagLine.h"

#include "library/IconCandidate.h"
#include "widgets/CandidateRowContent.h"
#include "widgets/MetadataTag.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace nookly {

void paintTagLine(QPainter &painter, const QRectF &line, const IconCandidate &candidate,
                  const QFont &pixelFont, const QColor &pixelColor,
                  const std::function<void(const QRectF &, const QString &)> &paintTag)
{
    // tagsShown drops tags from the end, so the kind label goes before the extension tag.
    const QStringList tags{extensionTag(candidate), kindLabel(candidate.derivation)};
    std::vector<QSizeF> tagSizes;
    std::vector<double> tagWidths;
    for (const QString &tag : tags) {
        tagSizes.push_back(metadataTagSize(tag));
        tagWidths.push_back(tagSizes.back().width());
    }
    const std::optional<QString> pixels = pixelSizeText(candidate);
    const QFontMetricsF pixelMetrics(pixelFont);
    // The same metrics both measure and elide the text, so the fit test and the drawing agree.
    const double pixelWidth = pixels ? pixelMetrics.horizontalAdvance(*pixels) : 0;
    const int shown = tagsShown(tagWidths, pixelWidth, line.width());

    double x = line.left();
    for (int i = 0; i < shown; ++i) {
        const QSizeF size = tagSizes[size_t(i)];
        paintTag(QRectF(QPointF(x, line.top() + (line.height() - size.height()) / 2), size), tags[i]);
        x += size.width() + candidateRow::tagSpacing;
    }
    if (pixels) {
        // Shortened only when the line cannot hold the number even alone.
        const QRectF rect(x, line.top(), std::max(0.0, line.right() - x), line.height());
        painter.setFont(pixelFont);
        painter.setPen(pixelColor);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                         pixelWidth <= rect.width() + 0.5
                             ? *pixels
                             : pixelMetrics.elidedText(*pixels, Qt::ElideRight, rect.width()));
    }
}

} // namespace nookly
