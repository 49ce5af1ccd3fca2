#include "widgets/ParamInfo.h"

#include "platform/Palette.h"
#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace nookly {

namespace {

constexpr int kGlyphSide = 11;
constexpr int kPadding = 12;
constexpr int kLineSpacing = 6;

// Tells its owner when it goes, however it was closed.
class InfoPopup : public QFrame {
  public:
    InfoPopup(QWidget *parent, std::function<void()> onHide)
        : QFrame(parent, Qt::Popup), onHide_(std::move(onHide))
    {
    }

  protected:
    void hideEvent(QHideEvent *event) override
    {
        QFrame::hideEvent(event);
        if (onHide_)
            std::exchange(onHide_, nullptr)();
    }

  private:
    std::function<void()> onHide_;
};

// Qt breaks a line after any dash, which can part a range such as "0–1" over two lines; word
// joiners around the dash between two digits keep the range on one line.
QString rangesKeptTogether(QString text)
{
    static const QRegularExpression range(QStringLiteral("(\\d)([\u2013-])(?=\\d)"));
    const QString joiner(QChar(0x2060));
    return text.replace(range, QStringLiteral("\\1") + joiner + QStringLiteral("\\2") + joiner);
}

} // namespace

ParamInfo::ParamInfo(const QString &title, const QString &detail, QWidget *parent)
    : QToolButton(parent), title_(title), detail_(detail)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
    setIconSize(QSize(kGlyphSide, kGlyphSide));
    setToolTip(title);
    setAccessibleName(title);
    applyIcon();
    connect(this, &QToolButton::clicked, this, &ParamInfo::openPopup);
}

void ParamInfo::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        applyIcon();
    QToolButton::changeEvent(event);
}

void ParamInfo::applyIcon()
{
    setIcon(symbolIcon(Symbol::infoCircle, Palette::of(palette()).secondary));
}

void ParamInfo::openPopup()
{
    if (popup_)
        return;
    auto *popup = new InfoPopup(this, [this] { popupClosed(); });
    popup->setAttribute(Qt::WA_DeleteOnClose);
    // The click that closes the popup over this button must not open it again at once.
    popup->setAttribute(Qt::WA_NoMouseReplay);
    popup->setObjectName(QStringLiteral("paramInfoPopup"));
    popup->setFrameShape(QFrame::StyledPanel);
    popup->setFixedWidth(popupWidth);

    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(kLineSpacing);
    auto *title = new QLabel(title_);
    applyTextStyle(title, TextStyle::headline);
    auto *detail = new QLabel(rangesKeptTogether(detail_));
    applyTextStyle(detail, TextStyle::callout, Palette::of(palette()).primary);
    detail->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(detail);
    popup->setFixedHeight(popup->heightForWidth(popupWidth) > 0 ? popup->heightForWidth(popupWidth)
                                                                : popup->sizeHint().height());

    // Under the button, centred on it, kept on the button's screen.
    const QPoint below = mapToGlobal(QPoint(width() / 2, height()));
    QPoint topLeft(below.x() - popupWidth / 2, below.y() + 2);
    if (const QScreen *screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        topLeft.setX(std::clamp(topLeft.x(), available.left(),
                                std::max(available.left(), available.right() - popupWidth)));
    }
    popup->move(topLeft);
    popup_ = popup;
    shown_ = true;
    popup->show();
}

void ParamInfo::popupClosed()
{
    shown_ = false;
    popup_ = nullptr;
}

} // namespace nookly
