/*
 * A mock menu-bar strip showing several candidates in a centred row. iconRects lays the row out
 * again from mockIconSize on each call, and both paintEvent and sizeHint use the same sizes and
 * iconSpacing, so the hint is the row's exact width. Each setter stores its value and repaints;
 * setCandidates also calls updateGeometry. Icons are drawn as pixmaps at the screen's device
 * ratio, and optional labels name the scheme and the count.
 */
#include "widgets/MenuBarCompareMock.h"

#include "platform/Text.h"
#include "widgets/MenuBarStrip.h"

#include <QPainter>

#include <cmath>

namespace nookly {

MenuBarCompareMock::MenuBarCompareMock(const QList<IconCandidate> &candidates,
                                       const PreviewSettings &settings, ColorScheme scheme, bool showsLabels,
                                       QWidget *parent)
    : QWidget(parent), candidates_(candidates), settings_(settings), scheme_(scheme),
      showsLabels_(showsLabels)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kMockBarHeight);
    // paintEvent fills the whole rectangle first, so Qt need not clear behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MenuBarCompareMock::setCandidates(const QList<IconCandidate> &candidates)
{
    candidates_ = candidates;
    updateGeometry();
    update();
}

void MenuBarCompareMock::setSettings(const PreviewSettings &settings)
{
    settings_ = settings;
    update();
}

void MenuBarCompareMock::setScheme(ColorScheme scheme)
{
    scheme_ = scheme;
    update();
}

void MenuBarCompareMock::setShowsLabels(bool shows)
{
    showsLabels_ = shows;
    update();
}

QList<QRectF> MenuBarCompareMock::iconRects() const
{
    QList<QSizeF> sizes;
    sizes.reserve(candidates_.size());
    double rowWidth = 0;
    for (const IconCandidate &candidate : candidates_) {
        sizes.append(mockIconSize(candidate, settings_));
        rowWidth += sizes.back().width();
    }
    if (!sizes.isEmpty())
        rowWidth += iconSpacing * static_cast<double>(sizes.size() - 1);
    // The row is centred; a row wider than the strip overflows both ends equally.
    double x = (width() - rowWidth) / 2;
    QList<QRectF> rects;
    rects.reserve(sizes.size());
    for (const QSizeF &size : sizes) {
        // Each icon is centred vertically on its own height, so icons of different heights share a
        // centre line.
        rects.append(QRectF(QPointF(x, (height() - size.height()) / 2), size));
        x += size.width() + iconSpacing;
    }
    return rects;
}

QSize MenuBarCompareMock::sizeHint() const
{
    double width = 0;
    for (const IconCandidate &candidate : candidates_)
        width += mockIconSize(candidate, settings_).width() + iconSpacing;
    // The loop adds a gap after every icon, so one is taken back; with no candidates 0 − 12 is
    // held at 0, and the width is rounded up so the last icon is never cut.
    return {static_cast<int>(std::ceil(std::max(0.0, width - iconSpacing))), kMockBarHeight};
}

void MenuBarCompareMock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), menuBarStripColor(scheme_));
    const double ratio = devicePixelRatioF();
    const QList<QRectF> rects = iconRects();
    for (qsizetype i = 0; i < candidates_.size(); ++i) {
        // Icons wholly beyond the strip cost nothing.
        if (rects[i].right() < 0 || rects[i].left() > width())
            continue;
        // Pixmaps are made at the device ratio so they stay sharp on high-density screens; a null
        // one leaves that place empty.
        const QPixmap icon = mockIconPixmap(candidates_[i], settings_, scheme_, ratio);
        if (!icon.isNull())
            painter.drawPixmap(rects[i].topLeft(), icon);
    }
    if (showsLabels_) {
        // The scheme's name goes at the left end and the number of icons at the right.
        paintStripLabel(painter, rect(), scheme_ == ColorScheme::dark ? text("深色背景") : text("浅色背景"),
                        Qt::AlignLeft, scheme_);
        paintStripLabel(painter, rect(),
                        format(text("%lld 项", candidates_.size()), {qint64(candidates_.size())}),
                        Qt::AlignRight, scheme_);
    }
}

} // namespace nookly
