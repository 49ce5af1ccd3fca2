/*
 * Builds the labels and option controls shared by the export sheets, each returned without a
 * parent so the caller's layout takes ownership. Row labels get one fixed width so the controls in
 * stacked rows start at the same x position, and the picker and menu carry object names for
 * lookup.
 */
#include "export/ui/ExportControls.h"

#include "export/ExportPlan.h"
#include "platform/Palette.h"
#include "platform/Text.h"
#include "widgets/SegmentedPicker.h"
#include "widgets/TextStyle.h"

#include <QComboBox>
#include <QLabel>

namespace nookly {

namespace {

// Shared by every row label, so the controls after them line up across rows.
constexpr int labelWidth = 96;
constexpr int formatPickerWidth = 160;
constexpr int sizeMenuWidth = 96;

} // namespace

QColor secondaryColor(const QWidget *sheet)
{
    return Palette::of(sheet->palette()).secondary;
}

QLabel *captionLabel(const QString &title, const QWidget *sheet)
{
    auto *label = new QLabel(title);
    applyTextStyle(label, TextStyle::caption, secondaryColor(sheet));
    return label;
}

QLabel *rowLabel(const char *title, const QWidget *sheet)
{
    auto *label = new QLabel(text(title));
    label->setFixedWidth(labelWidth);
    applyTextStyle(label, TextStyle::body, secondaryColor(sheet));
    return label;
}

SegmentedPicker *vectorFormatPicker(ExportOptions::VectorFormat current, bool offersSvg)
{
    auto *picker = new SegmentedPicker;
    picker->setObjectName(QStringLiteral("vectorFormat"));
    picker->setFixedWidth(formatPickerWidth);
    picker->addSegment(QStringLiteral("PDF"), int(ExportOptions::VectorFormat::pdf));
    if (offersSvg)
        picker->addSegment(QStringLiteral("SVG"), int(ExportOptions::VectorFormat::svg));
    picker->setCurrentValue(int(current));
    return picker;
}

QComboBox *baseSizeMenu(double current)
{
    auto *menu = new QComboBox;
    menu->setObjectName(QStringLiteral("baseSize"));
    menu->setFixedWidth(sizeMenuWidth);
    for (double size : baseSizeChoices)
        menu->addItem(baseSizeTitle(size), size);
    // findData gives -1 when current is not an exact match among baseSizeChoices, and index -1
    // leaves the menu with no item shown.
    menu->setCurrentIndex(menu->findData(current));
    return menu;
}

} // namespace nookly
