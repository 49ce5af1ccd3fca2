#include "widgets/RenderedIcon.h"

#include "library/IconCandidate.h"
#include "platform/Palette.h"
#include "platform/ScreenDrawings.h"
#include "platform/TemplateTint.h"

#include <QEvent>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>

namespace nookly {

namespace {

// Far beyond any icon on screen; a stored size gone wild stops here instead of allocating.
constexpr double kLargestSide = 4096;

double drawableRatio(double devicePixelRatio)
{
    return std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? std::min(devicePixelRatio, 8.0) : 1.0;
}

// Whole device pixels for a side in points, or 0 when there is nothing to draw.
int devicePixels(double points, double ratio)
{
    if (!std::isfinite(points) || points <= 0)
        return 0;
    return static_cast<int>(std::clamp(std::ceil(points * ratio - 1e-6), 1.0, kLargestSide));
}

} // namespace

QPixmap renderedIconPixmap(const Image &image, QSizeF size, bool isTemplate, const QColor &tint,
                           double devicePixelRatio, bool *complete)
{
    // For the screen: a vector icon is drawn off the window's thread, and blank until then.
    const ScreenDrawings::Scope drawing;
    const auto finish = [&](QPixmap pixmap) {
        if (complete)
            *complete = drawing.complete();
        return pixmap;
    };
    const double ratio = drawableRatio(devicePixelRatio);
    const int width = devicePixels(size.width(), ratio);
    const int height = devicePixels(size.height(), ratio);
    if (image.isNull() || width == 0 || height == 0)
        return {};
    // The drawing's own size in points follows the clamped pixels, so it never exceeds them.
    const QSizeF points(width / ratio, height / ratio);
    QImage picture;
    if (isTemplate) {
        picture = templateTinted(image, points, ratio, tint);
    } else {
        picture = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            return {};
        picture.fill(Qt::transparent);
        picture.setDevicePixelRatio(ratio);
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        image.draw(painter, QRectF(QPointF(0, 0), points));
    }
    return finish(QPixmap::fromImage(std::move(picture)));
}

QPixmap candidateIconPixmap(const IconCandidate &candidate, QSizeF size, bool isTemplate, const QColor &tint,
                            double devicePixelRatio)
{
    const QString key = QStringLiteral("nookly.icon:%1:%2x%3@%4:%5:%6")
                            .arg(candidate.id.toString(QUuid::WithoutBraces))
                            .arg(size.width(), 0, 'g', 17)
                            .arg(size.height(), 0, 'g', 17)
                            .arg(devicePixelRatio, 0, 'g', 17)
                            .arg(isTemplate ? QStringLiteral("t") : QStringLiteral("c"))
                            .arg(isTemplate ? tint.name(QColor::HexArgb) : QString());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    bool complete = true;
    pixmap = renderedIconPixmap(candidate.image, size, isTemplate, tint, devicePixelRatio, &complete);
    if (!pixmap.isNull() && complete)
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

RenderedIcon::RenderedIcon(const Image &image, QSizeF size, bool isTemplate, QWidget *parent)
    : QWidget(parent), image_(image), size_(size), isTemplate_(isTemplate)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize RenderedIcon::sizeHint() const
{
    const auto side = [](double points) {
        return std::isfinite(points) && points > 0
                   ? static_cast<int>(std::ceil(std::min(points, kLargestSide)))
                   : 0;
    };
    return {side(size_.width()), side(size_.height())};
}

void RenderedIcon::changeEvent(QEvent *event)
{
    // The tint follows the palette; a new palette asks for a new drawing.
    if (event->type() == QEvent::PaletteChange)
        cached_ = QPixmap();
    QWidget::changeEvent(event);
}

void RenderedIcon::paintEvent(QPaintEvent *)
{
    const double ratio = devicePixelRatioF();
    QPixmap drawn = cached_;
    if (drawn.isNull() || drawn.devicePixelRatio() != ratio) {
        bool complete = true;
        drawn =
            renderedIconPixmap(image_, size_, isTemplate_, Palette::of(palette()).primary, ratio, &complete);
        cached_ = complete ? drawn : QPixmap();
    }
    if (drawn.isNull())
        return;
    // At its own size: one pixmap pixel on one device pixel.
    QPainter painter(this);
    painter.drawPixmap(QPointF(0, 0), drawn);
}

} // namespace nookly
