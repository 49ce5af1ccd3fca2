#pragma once

// The controls both export sheets build alike: their labels, the vector-format picker and the
// base-size menu.

#include "export/ExportOptions.h"

#include <QString>

class QColor;
class QComboBox;
class QLabel;
class QWidget;

namespace nookly {

class SegmentedPicker;

// The sheet's secondary text colour.
QColor secondaryColor(const QWidget *sheet);
// A caption in the secondary colour.
QLabel *captionLabel(const QString &title, const QWidget *sheet);
// The label in front of an option row, at the width that lines up the rows' controls.
QLabel *rowLabel(const char *title, const QWidget *sheet);
// "PDF" and, when `offersSvg`, "SVG", showing `current`; its values are VectorFormat as int.
SegmentedPicker *vectorFormatPicker(ExportOptions::VectorFormat current, bool offersSvg = true);
// The offered base sizes, showing `current`; each item's data is its size.
QComboBox *baseSizeMenu(double current);

} // namespace nookly
