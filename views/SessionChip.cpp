#include "views/SessionChip.h"

#include "platform/Palette.h"
#include "platform/Text.h"
#include "widgets/SessionTexts.h"
#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace nookly {

namespace {

constexpr int kHorizontalPadding = 10;
constexpr int kVerticalPadding = 5;
constexpr int kSpacing = 5;
constexpr double kGlyphSide = 10;

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

// The three texts after the glyph, with their fonts.
struct Piece {
    QString text;
    QFont font;
};

} // namespace

SessionChip::SessionChip(const SessionRecord &session, QWidget *parent)
    : QAbstractButton(parent), session_(session)
{
    setObjectName(QStringLiteral("sessionChip"));
    setCursor(Qt::PointingHandCursor);
    // Chips share a narrow column: they may shrink below their natural width, eliding the date.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(
        format(nookly::text("恢复会话 %lld 个文件", session.files.size()), {qint64(session.files.size())}));
    // The whole date; the chip shows a shorter one.
    setToolTip(sessionDateText(session.updatedAt) + QLatin1Char('\n') + accessibleName());
}

QString SessionChip::dateText() const
{
    return compactSessionDateText(session_.updatedAt, QDateTime::currentDateTime());
}

QString SessionChip::countText() const
{
    return iconCountText(session_.files.size());
}

QColor SessionChip::fill() const
{
    const Palette colours = Palette::of(palette());
    return hovering_ ? withAlpha(colours.accent, 0.12) : withAlpha(colours.primary, 0.05);
}

QSize SessionChip::minimumSizeHint() const
{
    // The glyph, the dot and the count; the date may shrink to nothing.
    const QFontMetricsF caption2(nookly::font(TextStyle::caption2));
    const double width = kGlyphSide + 2 * kSpacing + caption2.horizontalAdvance(QStringLiteral("·")) +
                         kSpacing + caption2.horizontalAdvance(countText());
    return {static_cast<int>(std::ceil(width)) + 2 * kHorizontalPadding, sizeHint().height()};
}

QSize SessionChip::sizeHint() const
{
    // Measured as the painting measures (fractional advances, rounded up once), so a chip given
    // its natural width never elides its date.
    const QFontMetricsF caption(nookly::font(TextStyle::caption));
    const QFontMetricsF caption2(nookly::font(TextStyle::caption2));
    const double width = kGlyphSide + kSpacing + caption.horizontalAdvance(dateText()) + kSpacing +
                         caption2.horizontalAdvance(QStringLiteral("·")) + kSpacing +
                         caption2.horizontalAdvance(countText());
    const int height = std::max(QFontMetrics(nookly::font(TextStyle::caption)).height(),
                                static_cast<int>(std::ceil(kGlyphSide)));
    return {static_cast<int>(std::ceil(width)) + 2 * kHorizontalPadding, height + 2 * kVerticalPadding};
}

void SessionChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(capsule, fill());

    const Palette colours = Palette::of(palette());
    QRectF content =
        bounds.adjusted(kHorizontalPadding, kVerticalPadding, -kHorizontalPadding, -kVerticalPadding);
    paintSymbol(painter, Symbol::clockArrowCirclepath,
                QRectF(content.left(), content.center().y() - kGlyphSide / 2, kGlyphSide, kGlyphSide),
                colours.primary);
    const Piece pieces[] = {{dateText(), nookly::font(TextStyle::caption)},
                            {QStringLiteral("·"), nookly::font(TextStyle::caption2)},
                            {countText(), nookly::font(TextStyle::caption2)}};
    double widths[3];
    for (int i = 0; i < 3; ++i)
        widths[i] = QFontMetricsF(pieces[i].font).horizontalAdvance(pieces[i].text);
    // The count and its dot always show; the date gives up what does not fit.
    double x = content.left() + kGlyphSide + kSpacing;
    const double natural = widths[0];
    widths[0] =
        std::max(0.0, std::min(widths[0], content.right() - x - widths[1] - widths[2] - 2 * kSpacing));
    // Elided only when really short of room: elision measures the text its own way and would
    // otherwise cut a date that fits.
    const bool shortOfRoom = widths[0] < natural - 0.5;
    for (int i = 0; i < 3; ++i) {
        painter.setFont(pieces[i].font);
        painter.setPen(i == 0 ? colours.primary : colours.secondary);
        const QString shown =
            i == 0 && shortOfRoom
                ? QFontMetricsF(pieces[i].font).elidedText(pieces[i].text, Qt::ElideRight, widths[i] + 0.5)
                : pieces[i].text;
        painter.drawText(QRectF(x, content.top(), widths[i] + 1, content.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, shown);
        x += widths[i] + kSpacing;
    }
}

void SessionChip::enterEvent(QEnterEvent *event)
{
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SessionChip::leaveEvent(QEvent *event)
{
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace nookly
