#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

namespace nookly {

class NooklyModel;

// The "恢复最近会话" submenu: rebuilt from the session history every time it is about to show,
// so it follows deletions made elsewhere. Holds the model weakly.
class RecentSessionsMenu : public QObject {
    Q_OBJECT

  public:
    explicit RecentSessionsMenu(NooklyModel *model, QObject *parent = nullptr);
    ~RecentSessionsMenu() override;

    QMenu *submenu() const { return submenu_; }

    void rebuild();
    // Restores the session whose id the item carries, as the history holds it now.
    void restoreSession(const QAction *item);

  private:
    QPointer<NooklyModel> model_;
    QMenu *submenu_;
};

} // namespace nookly
