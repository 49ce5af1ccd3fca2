/*
 * Keeps the whole text apart from what QLabel shows: setFullText stores it and sets the tooltip,
 * and elide() rebuilds the shown text from it after each set and each resize. Both copy paths read
 * fullText_, never QLabel's text.
 */
#include "widgets/ElidedLabel.h"

#include "platform/Text.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace nookly {

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    // Ignored width lets layouts shrink the label below its text; elide() then fits the text to
    // whatever width it gets.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Click focus lets Ctrl+C reach keyPressEvent once the label has been clicked.
    setFocusPolicy(Qt::ClickFocus);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString &text)
{
    fullText_ = text;
    setToolTip(text);
    elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Never narrower than one ellipsis.
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    menu.addAction(nookly::text("拷贝"), this, [this] { copyFullText(); });
    menu.exec(event->globalPos());
}

void ElidedLabel::keyPressEvent(QKeyEvent *event)
{
    // Copy is consumed here; every other key goes on to QLabel.
    if (event->matches(QKeySequence::Copy)) {
        copyFullText();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ElidedLabel::elide()
{
    const int available = contentsRect().width();
    // With no width yet the whole text is set, and the next resize elides it.
    QLabel::setText(available > 0 ? fontMetrics().elidedText(fullText_, Qt::ElideMiddle, available)
                                  : fullText_);
}

void ElidedLabel::copyFullText() const
{
    QGuiApplication::clipboard()->setText(fullText_);
}

} // namespace nookly
