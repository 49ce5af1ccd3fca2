#include "views/SessionChip.h"

#include "platform/Palette.h"
#include "platform/Text.h"
#include "views/Symbols.h"
#include "views/TextStyle.h"

#include <QLocale>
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
struct Part {
    QString text;
    QFont font;
};

} // namespace

SessionChip::SessionChip(const SessionRecord &session, QWidget *parent) : QAbstractButton(parent), session_(session)
{
    setObjectName(QStringLiteral("sessionChip"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(format(nookly::text("恢复会话 %lld 个文件"), {qint64(session.files.size())}));
    setToolTip(accessibleName());
}

QString SessionChip::dateText() const
{
    return QLocale().toString(session_.updatedAt.toLocalTime(), QLocale::ShortFormat);
}

QString SessionChip::countText() const
{
    return formatKey("preview.iconCount.format", "%lld 图", {qint64(session_.files.size())});
}

QColor SessionChip::fill() const
{
    const Palette colours = Palette::of(palette());
    return hovering_ ? withAlpha(colours.accent, 0.12) : withAlpha(colours.primary, 0.05);
}

QSize SessionChip::sizeHint() const
{
    const QFont caption = nookly::font(TextStyle::caption);
    const QFont caption2 = nookly::font(TextStyle::caption2);
    const int width = static_cast<int>(std::ceil(kGlyphSide)) + kSpacing +
                      QFontMetrics(caption).horizontalAdvance(dateText()) + kSpacing +
                      QFontMetrics(caption2).horizontalAdvance(QStringLiteral("·")) + kSpacing +
                      QFontMetrics(caption2).horizontalAdvance(countText());
    const int height = std::max(QFontMetrics(caption).height(), static_cast<int>(std::ceil(kGlyphSide)));
    return {width + 2 * kHorizontalPadding, height + 2 * kVerticalPadding};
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
    QRectF content = bounds.adjusted(kHorizontalPadding, kVerticalPadding, -kHorizontalPadding, -kVerticalPadding);
    paintSymbol(painter, Symbol::clockArrowCirclepath,
                QRectF(content.left(), content.center().y() - kGlyphSide / 2, kGlyphSide, kGlyphSide),
                colours.primary);
    double x = content.left() + kGlyphSide + kSpacing;
    const Part parts[] = {{dateText(), nookly::font(TextStyle::caption)},
                          {QStringLiteral("·"), nookly::font(TextStyle::caption2)},
                          {countText(), nookly::font(TextStyle::caption2)}};
    for (int i = 0; i < 3; ++i) {
        painter.setFont(parts[i].font);
        painter.setPen(i == 0 ? colours.primary : colours.secondary);
        const double width = QFontMetricsF(parts[i].font).horizontalAdvance(parts[i].text);
        painter.drawText(QRectF(x, content.top(), width + 1, content.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         parts[i].text);
        x += width + kSpacing;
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
