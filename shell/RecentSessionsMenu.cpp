#include "shell/RecentSessionsMenu.h"

#include "library/NooklyModel.h"
#include "library/SessionStore.h"
#include "platform/Text.h"
#include "widgets/SessionTexts.h"

#include <QAction>
#include <QMenu>

namespace nookly {

RecentSessionsMenu::RecentSessionsMenu(NooklyModel *model, QObject *parent)
    : QObject(parent), model_(model), submenu_(new QMenu(text("恢复最近会话")))
{
    submenu_->setObjectName(QStringLiteral("recentSessionsMenu"));
    connect(submenu_, &QMenu::aboutToShow, this, &RecentSessionsMenu::rebuild);
    rebuild();
}

RecentSessionsMenu::~RecentSessionsMenu()
{
    // The submenu has no widget parent (it hangs from a menu item), so it is ours to delete.
    delete submenu_;
}

void RecentSessionsMenu::rebuild()
{
    submenu_->clear();
    const QList<SessionRecord> records = loadSessions();
    if (records.isEmpty()) {
        submenu_->addAction(text("（暂无）"))->setEnabled(false);
        return;
    }
    for (const SessionRecord &record : records) {
        // Named as the history sheet names it.
        const QString title =
            sessionDateText(record.updatedAt) + QStringLiteral(" · ") + iconCountText(record.files.size());
        QAction *item = submenu_->addAction(title);
        item->setData(record.id.toString(QUuid::WithoutBraces));
        connect(item, &QAction::triggered, this, [this, item] { restoreSession(item); });
    }
}

void RecentSessionsMenu::restoreSession(const QAction *item)
{
    if (!model_ || !item)
        return;
    const QUuid id = QUuid::fromString(item->data().toString());
    if (id.isNull())
        return;
    // The history may have changed since the menu was built.
    const QList<SessionRecord> records = loadSessions();
    for (const SessionRecord &record : records) {
        if (record.id == id) {
            model_->restore(record);
            return;
        }
    }
}

} // namespace nookly
