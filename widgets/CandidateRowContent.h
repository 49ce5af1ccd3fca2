#pragma once

#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace nookly {

struct IconCandidate;

// What a row of candidates shows of its candidate (the library and the batch export list),
// apart from how it is drawn, and the layout both rows share, in points.

namespace candidateRow {
inline constexpr int horizontalInset = 8; // from the row's edges to the check box and the last control
inline constexpr int verticalPadding = 3;
inline constexpr int spacing = 8;     // between check box, thumbnail frame and texts
inline constexpr int lineSpacing = 4; // between the name line and the tag line
inline constexpr int tagSpacing = 4;
inline constexpr double thumbnailFrame = 18;
} // namespace candidateRow

// The thumbnail's size in points: the picture fitted to a 16-point square, small pictures
// enlarged as well as large ones reduced. A side that is not positive counts as 1 × 1.
QSizeF thumbnailSize(const IconCandidate &candidate);

// The upper-cased extension of the candidate's file ("x.Png" gives "PNG").
QString extensionTag(const IconCandidate &candidate);

// The pixel size as "W×H", whole numbers truncated toward zero; none without a pixel size.
std::optional<QString> pixelSizeText(const IconCandidate &candidate);

// How many of the tags, in order, fit whole on a tag line `width` wide, with `trailing` (the
// width of the pixel size text, 0 without one) still whole after them. The pixel size gives
// way to nothing: a narrow column leaves out the last tags, never cuts a tag or a number.
int tagsShown(const std::vector<double> &tagWidths, double trailing, double width);

} // namespace nookly
