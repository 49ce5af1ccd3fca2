/*
 * Draws an indeterminate spinner. A timer ticking every 80 ms moves the darkest spoke on by one
 * while the widget is shown, and each paint draws all twelve spokes, fading each by how far it
 * trails that spoke.
 */
#include "widgets/Spinner.h"

#include <QPainter>
#include <QTimer>

namespace nookly {

Spinner::Spinner(int side, QWidget *parent) : QWidget(parent), side_(side), timer_(new QTimer(this))
{
    setFixedSize(side, side);
    timer_->setInterval(80);
    connect(timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % spokes;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const double radius = std::min(width(), height()) / 2.0;
    QColor colour = palette().color(QPalette::WindowText);
    // Pen width scales with the size but is never below 1.5: side 16 gives radius 8 and width 1.6.
    QPen pen(colour, std::max(1.5, radius / 5), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < spokes; ++i) {
        // The spoke at the current step is darkest; the ones behind it fade out.
        const int age = (step_ - i + spokes) % spokes;
        colour.setAlphaF(static_cast<float>(1.0 - 0.75 * age / spokes));
        pen.setColor(colour);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * i / spokes);
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        painter.restore();
    }
}

void Spinner::showEvent(QShowEvent *event)
{
    // Starting on show and stopping on hide keeps a hidden spinner from ticking.
    timer_->start();
    QWidget::showEvent(event);
}

void Spinner::hideEvent(QHideEvent *event)
{
    timer_->stop();
    QWidget::hideEvent(event);
}

} // namespace nookly
