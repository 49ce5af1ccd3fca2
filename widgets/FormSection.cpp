/*
 * Builds a form section from three stacked widgets: a header label, a Card that paints a rounded
 * translucent panel behind the rows_ layout, and a footer label that starts hidden but keeps its
 * space. Callers add rows through rows() and fill the footer through setFooter or footer().
 */
#include "widgets/FormSection.h"

#include "platform/Palette.h"
#include "widgets/TextStyle.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace nookly {

namespace {

constexpr double cornerRadius = 8;

// The rounded card behind a section's rows, a shade apart from the window in either scheme.
class Card : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = schemeOf(palette()) == ColorScheme::dark;
        QPainterPath card;
        // The half-pixel inset puts the one-pixel outline on pixel centres, so it is sharp and not
        // clipped at the widget's edge.
        card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
        // Translucent white: 18 of 255 lightens a dark window slightly, 170 makes a light one
        // nearly white.
        painter.fillPath(card, dark ? QColor(255, 255, 255, 18) : QColor(255, 255, 255, 170));
        painter.setPen(dark ? QColor(255, 255, 255, 28) : QColor(0, 0, 0, 22));
        painter.drawPath(card);
    }
};

} // namespace

FormSection::FormSection(const QString &header, QWidget *parent)
    : QWidget(parent), rows_(new QVBoxLayout), footer_(new QLabel)
{
    // Colours are read once here; the header and footer keep them if the palette changes later.
    const Palette colours = Palette::of(palette());
    auto *title = new QLabel(header);
    applyTextStyle(title, TextStyle::caption, colours.secondary, Face::semibold);
    title->setContentsMargins(4, 0, 0, 0);

    auto *card = new Card;
    // The card takes ownership of rows_, and the card in turn belongs to this section's layout.
    card->setLayout(rows_);
    rows_->setContentsMargins(10, 8, 10, 8);
    rows_->setSpacing(4);

    applyTextStyle(footer_, TextStyle::caption, colours.secondary);
    footer_->setContentsMargins(4, 0, 0, 0);
    QSizePolicy keepPlace = footer_->sizePolicy();
    // Retaining the size while hidden reserves the footer's height from the start.
    keepPlace.setRetainSizeWhenHidden(true);
    footer_->setSizePolicy(keepPlace);
    footer_->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(title);
    layout->addWidget(card);
    layout->addWidget(footer_);
}

void FormSection::setFooter(const QString &text)
{
    // Only the text changes; the footer stays hidden until the caller shows it through footer().
    footer_->setText(text);
}

} // namespace nookly
