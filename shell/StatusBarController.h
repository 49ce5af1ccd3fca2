#pragma once

#include "library/IconCandidate.h"
#include "platform/OncePerTurn.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QMenu;

namespace nookly {

class NooklyModel;
class TrayHost;

// Keeps the status item in step with the library: while icons are checked it shows them side
// by side at the chosen point height on the tray, with a tooltip naming each, a left click
// that shows the main window and a right-click menu of the preview settings; with nothing
// checked it shows nothing. The only owner of the tray items, which it reaches through `host`;
// the model and the host must outlive the controller, which takes its items away when it goes.
class StatusBarController : public QObject {
    Q_OBJECT

  public:
    // The point heights offered by the item's menu.
    static constexpr std::array<double, 6> pointSizeChoices{16, 18, 20, 22, 24, 28};

    StatusBarController(NooklyModel &model, TrayHost &host, std::function<void()> onShowControlWindow,
                        std::function<void()> onShowAbout, QObject *parent = nullptr);
    ~StatusBarController() override;

    // Follows every change announcement of the model from the next pass of the event loop,
    // when the change is complete, and refreshes once now.
    void startObserving();
    // Brings the tray items in line with the model; the image is drawn again only when the
    // shown icons or the drawing settings changed since it was last drawn.
    void refresh();
    // Takes the items off the tray, so that the next icons shown get a freshly drawn image.
    void removeStatusItem();

  private:
    QString makeTooltip(const QList<IconCandidate> &shown) const;
    QString tooltipLine(qsizetype position, const IconCandidate &candidate) const;
    std::unique_ptr<QMenu> makeStatusMenu();

    void toggleTemplate();
    void toggleBracket();
    void setPointSize(double pointSize);
    void clearSelection();

    NooklyModel &model_;
    TrayHost &host_;
    std::function<void()> onShowControlWindow_;
    std::function<void()> onShowAbout_;
    bool itemShown_ = false;
    bool observing_ = false;
    QString lastSignature_;
    QString lastToolTip_;
    OncePerTurn refreshSoon_{this, [this] { refresh(); }};
};

} // namespace nookly
