#pragma once

#include <QProxyStyle>

namespace nookly {

// The style of every window: the platform's own (Fusion on a bare X server), with push buttons
// given room around their titles and the standard icons our windows show drawn from the kit's
// glyphs, and check boxes whose border shows in any colour scheme.
//
// Fusion adds about three pixels between a button's title and its border, so a title that sets
// the button's width ("Load Samples") touches its frame. And Fusion makes its icons from PNG
// files, which Qt reads only after asking every image-format plug-in whether it reads the
// format: the first menu bar alone opened all ten plug-ins (and the libraries behind them) at
// start-up, for an extension arrow shown only when the window is too narrow for its menus.
// Icons the windows never show at start (the file dialog's, the alerts') stay Fusion's, loaded
// when one is first asked for.
class KitStyle : public QProxyStyle {
    Q_OBJECT

  public:
    // Takes `base`, the style the application chose (the platform's, or the one the user asked
    // for with -style or QT_STYLE_OVERRIDE).
    explicit KitStyle(QStyle *base);

    // The border of a check box drawn over `background` with `text` the scheme's text colour.
    static QColor checkBoxBorder(const QColor &background, const QColor &text);

    // The least room between a push button's title (or glyph) and each side of its frame.
    static constexpr int pushButtonPadding = 10;

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget = nullptr) const override;
    // Check boxes keep Fusion's look with a border that stands 3:1 apart from what is behind
    // them: Fusion draws it a shade off the window colour, invisible in a dark scheme.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace nookly
