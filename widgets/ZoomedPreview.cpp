#include "widgets/ZoomedPreview.h"

#include "platform/Palette.h"
#include "platform/ScreenDrawings.h"
#include "platform/TemplateTint.h"
#include "widgets/CheckerboardBackground.h"
#include "widgets/MenuBarStrip.h"
#include "widgets/PixelInspection.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace nookly {

namespace {
constexpr double kCheckerSquare = 12;
} // namespace

ZoomedPreview::ZoomedPreview(const IconCandidate &candidate, const PreviewSettings &settings, double zoom,
                             QWidget *parent)
    : QWidget(parent), candidate_(candidate), settings_(settings), zoom_(zoom)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ZoomedPreview::setCandidate(const IconCandidate &candidate)
{
    candidate_ = candidate;
    update();
}

void ZoomedPreview::setSettings(const PreviewSettings &settings)
{
    settings_ = settings;
    update();
}

void ZoomedPreview::setZoom(double zoom)
{
    zoom_ = zoom;
    update();
}

void ZoomedPreview::setCornerRadius(double radius)
{
    cornerRadius_ = radius;
    update();
}

QRectF ZoomedPreview::pictureRect() const
{
    // The picture's own size, which the blocks' whole device pixels may make a fraction of a
    // block larger or smaller than the icon times the zoom; its corner on a device pixel, so no
    // block is split between two.
    const double ratio = devicePixelRatioF();
    const QSizeF icon = mockIconSize(candidate_, settings_);
    const PixelInspectionSizes sizes = pixelInspectionSizes(icon, zoom_, ratio);
    const int block = inspectionBlockSide(sizes, ratio);
    const double scale = ratio > 0 ? ratio : 1.0;
    const QSizeF frame(sizes.display.width() * block / scale, sizes.display.height() * block / scale);
    const auto snapped = [scale](double points) { return std::round(points * scale) / scale; };
    return QRectF(QPointF(snapped((width() - frame.width()) / 2), snapped((height() - frame.height()) / 2)),
                  frame);
}

QImage ZoomedPreview::picture() const
{
    return tintedPicture(devicePixelRatioF(), Palette::of(palette()).primary);
}

const QImage &ZoomedPreview::tintedPicture(double ratio, const QColor &tint) const
{
    const bool isTemplate = settings_.isTemplate;
    const bool same = cached_.id == candidate_.id && cached_.pointSize == settings_.pointSize &&
                      cached_.zoom == zoom_ && cached_.isTemplate == isTemplate && cached_.ratio == ratio &&
                      (!isTemplate || cached_.tint == tint.rgba());
    if (same && cached_.complete && !cached_.image.isNull())
        return cached_.image;
    // An icon whose drawing is made off the window's thread is blank until it arrives; the
    // windows then paint again, and this is made anew.
    const ScreenDrawings::Scope drawing;
    QImage image = pixelInspectionBlocks(candidate_, settings_.pointSize, zoom_, isTemplate, ratio);
    if (isTemplate && !image.isNull())
        image = templateTinted(image, tint);
    cached_ = {candidate_.id,    settings_.pointSize, zoom_, isTemplate, ratio, tint.rgba(),
               std::move(image), drawing.complete()};
    return cached_.image;
}

void ZoomedPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (cornerRadius_ > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
        painter.setClipPath(rounded);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    paintCheckerboard(painter, rect(), kCheckerSquare, schemeOf(palette()));
    const QImage &image = tintedPicture(devicePixelRatioF(), Palette::of(palette()).primary);
    if (image.isNull())
        return;
    // One image pixel to one device pixel: the blocks stay whole and sharp-edged at any ratio.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The corner on a whole device pixel of the screen too, where the view itself may stand
    // between two.
    const QTransform toDevice = painter.deviceTransform();
    const QPointF corner = toDevice.map(pictureRect().topLeft());
    painter.drawImage(toDevice.inverted().map(QPointF(std::round(corner.x()), std::round(corner.y()))),
                      image);
}

} // namespace nookly
