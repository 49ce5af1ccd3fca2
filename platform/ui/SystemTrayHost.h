#pragma once

#include "platform/ui/TrayHost.h"

#include <QList>
#include <QObject>

#include <memory>
#include <vector>

class QSystemTrayIcon;

namespace nookly {

// The tray items as real QSystemTrayIcons. Template rows are tinted with the palette's
// window-text colour, and tinted again when the palette changes.
class SystemTrayHost : public QObject, public TrayHost {
    Q_OBJECT

  public:
    // Where the tray host puts an item that arrives: trayer puts it first, before the others,
    // so a row is shown from its last item to its first.
    enum class Placement { newestFirst, newestLast };

    explicit SystemTrayHost(Placement placement = Placement::newestFirst, QObject *parent = nullptr);
    ~SystemTrayHost() override;

    void showRow(const TrayRow &row, const QString &toolTip, MenuFactory makeMenu,
                 std::function<void()> activated) override;
    void setToolTip(const QString &toolTip) override;
    void hideAll() override;

    // The items shown, in the row's order.
    QList<QSystemTrayIcon *> items() const;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void paintItems();
    void popUpMenu();
    void showItem(qsizetype index);

    Placement placement_;
    std::vector<std::unique_ptr<QSystemTrayIcon>> items_;
    TrayRow row_;
    MenuFactory makeMenu_;
    std::function<void()> activated_;
};

} // namespace nookly
