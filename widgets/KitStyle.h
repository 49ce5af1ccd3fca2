#pragma once

#include <QProxyStyle>

namespace nookly {

// The style of every window: the platform's own (Fusion on a bare X server), with push buttons
// given room around their titles. Fusion adds about three pixels between a button's title and
// its border, so a title that sets the button's width ("Load Samples") touches its frame.
class KitStyle : public QProxyStyle {
    Q_OBJECT

  public:
    // Takes `base`, the style the application chose (the platform's, or the one the user asked
    // for with -style or QT_STYLE_OVERRIDE).
    explicit KitStyle(QStyle *base);

    // The least room between a push button's title (or glyph) and each side of its frame.
    static constexpr int pushButtonPadding = 10;

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget = nullptr) const override;
};

} // namespace nookly
