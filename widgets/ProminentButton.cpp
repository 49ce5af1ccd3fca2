/*
 * Gives a push button a flat accent fill with white text. It marks the button with a dynamic
 * property and installs a ProminentPainter filter that takes over paint events while the mark is
 * set and the button is enabled. setProminent computes the fill with prominentFill, which scales
 * the accent's linear sRGB channels down to a target luminance, and writes it into the button's
 * palette. The filter is installed on the first call and stays; switching back only restores the
 * parent's palette.
 */
#include "widgets/ProminentButton.h"

#include "platform/Palette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cmath>

namespace nookly {

namespace {

constexpr char property[] = "prominent";
constexpr double cornerRadius = 4;
// White reads at 4.5:1 on a luminance of 0.1833; a little below, so rounding to whole bytes
// never takes the fill over.
constexpr double fillLuminance = 0.175;

double linear(double channel)
{
    // Converts a 0 to 1 sRGB channel to linear light; encoded below is its inverse.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double encoded(double channel)
{
    return channel <= 0.0031308 ? channel * 12.92 : 1.055 * std::pow(channel, 1 / 2.4) - 0.055;
}

std::array<double, 3> linearRgb(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return {linear(rgb.redF()), linear(rgb.greenF()), linear(rgb.blueF())};
}

double luminance(const std::array<double, 3> &rgb)
{
    // Relative luminance, weighting each linear primary.
    return 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
}

// Paints a prominent button in place of the style: Fusion draws the button colour as a
// lightened gradient, on which white text falls to about 2:1.
class ProminentPainter : public QObject {
  public:
    explicit ProminentPainter(QAbstractButton *button) : QObject(button), button_(button) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Any other event, and any button that is not prominent or is disabled, falls through to
        // the style's own painting.
        if (watched != button_ || event->type() != QEvent::Paint || !isProminent(button_) ||
            !button_->isEnabled())
            return false;
        paint();
        // Returning true stops the button's own paintEvent, so the style never draws over the
        // fill.
        return true;
    }

  private:
    void paint()
    {
        QPainter painter(button_);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = button_->palette().color(QPalette::Button);
        // A pressed or checked button darkens the fill, dividing its value by 1.2.
        if (button_->isDown() || button_->isChecked())
            fill = fill.darker(120);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(button_->rect()).adjusted(1, 1, -1, -1), cornerRadius, cornerRadius);
        painter.fillPath(shape, fill);
        if (button_->hasFocus()) {
            // The keyboard focus as a ring inside the fill, white at half strength.
            QColor ring = Qt::white;
            ring.setAlphaF(0.55F);
            painter.setPen(QPen(ring, 1));
            painter.drawRoundedRect(QRectF(button_->rect()).adjusted(2.5, 2.5, -2.5, -2.5),
                                    cornerRadius - 1.5, cornerRadius - 1.5);
        }

        QStyleOptionButton label;
        // initFrom takes state, palette and rect from the button, so the label uses the white
        // ButtonText set in the palette.
        label.initFrom(button_);
        label.text = button_->text();
        label.icon = button_->icon();
        label.iconSize = button_->iconSize();
        label.state |= button_->isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        if (const auto *push = qobject_cast<const QPushButton *>(button_); push && push->isDefault())
            label.features |= QStyleOptionButton::DefaultButton;
        // The style draws only the label here, not a bevel.
        button_->style()->drawControl(QStyle::CE_PushButtonLabel, &label, &painter, button_);
    }

    QAbstractButton *button_;
};

} // namespace

QColor prominentFill(const QColor &accent)
{
    const std::array<double, 3> rgb = linearRgb(accent);
    const double current = luminance(rgb);
    if (current <= fillLuminance)
        return accent.toRgb();
    // Scaling the linear channels keeps the hue and scales the luminance by the same factor.
    const double scale = fillLuminance / current;
    return QColor::fromRgbF(float(encoded(rgb[0] * scale)), float(encoded(rgb[1] * scale)),
                            float(encoded(rgb[2] * scale)));
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(linearRgb(a));
    const double lb = luminance(linearRgb(b));
    // White against black gives 1.05 / 0.05 = 21; two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void setProminent(QAbstractButton *button, bool prominent)
{
    // The parent's palette is the base, so a fill written to the button earlier never becomes the
    // base for the next call.
    QPalette palette = button->parentWidget() ? button->parentWidget()->palette() : QApplication::palette();
    const QColor fill = prominentFill(Palette::of(palette).accent);
    // Unchanged, unless the accent moved with a new colour scheme.
    if (isProminent(button) == prominent && button->property(property).isValid() &&
        (!prominent || button->palette().color(QPalette::Active, QPalette::Button) == fill))
        return;
    // The property is invalid only before the first call, so each button gets exactly one filter.
    if (!button->property(property).isValid())
        button->installEventFilter(new ProminentPainter(button));
    button->setProperty(property, prominent);
    if (prominent) {
        // The Disabled group keeps the parent's colours, which matches the filter leaving disabled
        // buttons to the style.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Button, fill);
            palette.setColor(group, QPalette::ButtonText, Qt::white);
        }
    }
    button->setPalette(palette);
    button->update();
}

bool isProminent(const QAbstractButton *button)
{
    return button->property(property).toBool();
}

} // namespace nookly
