#include "widgets/SegmentedPicker.h"

#include "platform/Palette.h"
#include "widgets/ColorContrast.h"
#include "widgets/ProminentButton.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace nookly {

namespace {

constexpr double cornerRadius = 4;

// One segment, painted by the kit rather than the style: Fusion tells a checked tool button by a
// shade of the button colour, about 1.1:1 against its neighbours in a dark scheme, so the chosen
// value could not be seen. The chosen segment is the accent, moved until it stands 3:1 apart from
// the others in either scheme, with white or black text, whichever reads better.
class Segment : public QToolButton {
  public:
    using QToolButton::QToolButton;

  protected:
    void paintEvent(QPaintEvent *) override
    {
        const auto *row = parentWidget();
        const int index = row ? row->layout()->indexOf(this) : 0;
        const int last = row ? row->layout()->count() - 1 : 0;
        const SegmentColors colours = segmentColors(palette(), isEnabled());

        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The row's rounded outline, of which this segment shows its own part: the outline is
        // drawn on a rectangle that reaches past each side joined to a neighbour.
        QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (index > 0)
            shape.setLeft(shape.left() - 2 * cornerRadius);
        if (index < last)
            shape.setRight(shape.right() + 2 * cornerRadius);
        QPainterPath outline;
        outline.addRoundedRect(shape, cornerRadius, cornerRadius);
        QColor fill = isChecked() ? colours.chosen : colours.face;
        if (isDown() && !isChecked())
            fill = mixedColor(colours.face, colours.text, 0.12);
        else if (underMouse() && isEnabled() && !isChecked())
            fill = mixedColor(colours.face, colours.text, 0.06);
        painter.fillPath(outline, fill);
        painter.setPen(QPen(colours.border, 1));
        painter.drawPath(outline);
        if (index > 0) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.drawLine(QPointF(0, 0), QPointF(0, height() - 1));
            painter.setRenderHint(QPainter::Antialiasing);
        }
        if (hasFocus()) {
            // The keyboard focus as a ring inside the segment, in the text colour it sits under.
            QColor ring = isChecked() ? colours.chosenText : colours.chosen;
            painter.setPen(QPen(ring, 1.5));
            painter.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), cornerRadius - 1.5,
                                    cornerRadius - 1.5);
        }
        painter.setPen(isChecked() ? colours.chosenText : colours.text);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};

} // namespace

SegmentColors segmentColors(const QPalette &palette, bool enabled)
{
    const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
    SegmentColors colours;
    colours.face = palette.color(QPalette::Active, QPalette::Button).toRgb();
    colours.text = palette.color(group, QPalette::ButtonText).toRgb();
    colours.border = mixedColor(colours.face, palette.color(QPalette::Active, QPalette::ButtonText), 0.3);
    // The accent as a prominent button shows it, white on it, where that stands apart from the
    // face (light schemes); else the accent itself, lightened as far as needed (dark schemes).
    const QColor accent = Palette::of(palette).accent;
    const QColor prominent = prominentFill(accent);
    if (contrastRatio(prominent, colours.face) >= kStateContrast) {
        colours.chosen = prominent;
        colours.chosenText = Qt::white;
    } else {
        colours.chosen = contrastingColor(accent, colours.face, kStateContrast);
        colours.chosenText = textColorOn(colours.chosen);
    }
    if (!enabled) {
        // A chosen value that cannot be changed still shows, faded towards the face.
        colours.chosen = mixedColor(colours.chosen, colours.face, 0.4);
        colours.chosenText = mixedColor(colours.chosenText, colours.chosen, 0.4);
    }
    return colours;
}

SegmentedPicker::SegmentedPicker(QWidget *parent)
    : QWidget(parent), group_(new QButtonGroup(this)), layout_(new QHBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // Exclusivity is kept by hand: an exclusive group cannot show no segment checked.
    group_->setExclusive(false);
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        setCurrentIndex(id);
        Q_EMIT activated(id);
    });
}

int SegmentedPicker::addSegment(const QString &title, const QVariant &value)
{
    auto *button = new Segment(this);
    button->setText(title);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFocusPolicy(Qt::TabFocus);
    button->setAttribute(Qt::WA_Hover);
    const int index = static_cast<int>(values_.size());
    button->setObjectName(QStringLiteral("segment%1").arg(index));
    values_.append(value);
    group_->addButton(button, index);
    layout_->addWidget(button);
    return index;
}

int SegmentedPicker::count() const
{
    return static_cast<int>(values_.size());
}

void SegmentedPicker::setSegmentEnabled(int index, bool enabled)
{
    if (QAbstractButton *button = group_->button(index))
        button->setEnabled(enabled);
}

void SegmentedPicker::setSegmentToolTip(int index, const QString &toolTip)
{
    if (QAbstractButton *button = group_->button(index))
        button->setToolTip(toolTip);
}

int SegmentedPicker::currentIndex() const
{
    for (int i = 0; i < count(); ++i) {
        if (group_->button(i)->isChecked())
            return i;
    }
    return -1;
}

void SegmentedPicker::setCurrentIndex(int index)
{
    for (int i = 0; i < count(); ++i)
        group_->button(i)->setChecked(i == index);
}

QVariant SegmentedPicker::currentValue() const
{
    return value(currentIndex());
}

void SegmentedPicker::setCurrentValue(const QVariant &value)
{
    setCurrentIndex(static_cast<int>(values_.indexOf(value)));
}

QVariant SegmentedPicker::value(int index) const
{
    return index >= 0 && index < count() ? values_.at(index) : QVariant();
}

} // namespace nookly
