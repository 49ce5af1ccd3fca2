/*
 * Exposes a QMenu built by a factory as a com.canonical.dbusmenu tree. build() asks the factory
 * for a fresh menu, numbers its actions depth first into actions_ with 0 as the root, and moves
 * revision_ on. The read slots (GetLayout, GetGroupProperties, GetProperty) call ensureBuilt()
 * first, so a host's first query builds the menu. childrenOf() and propertiesOf() read the tree
 * and each entry's properties from the live QActions on every call. Clicks go through trigger(),
 * which defers the action to the event loop; AboutToShow on the root rebuilds, and invalidate()
 * drops the menu until it is next asked for.
 */
#include "platform/ui/DBusMenuExporter.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>

namespace nookly {

namespace {

// A QAction's mnemonic marker "&" is dbusmenu's "_"; a literal "_" is written twice.
QString dbusMenuLabel(const QString &text)
{
    // Worked example: "Save &As_x" becomes "Save _As__x", and "&&" becomes a single "&"; a lone
    // "&" at the very end falls through to the last branch and is kept as it is.
    QString label;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('_')) {
            label += QStringLiteral("__");
        } else if (c == QLatin1Char('&') && i + 1 < text.size()) {
            // Steps past the marked character so it is not read a second time as an ordinary one.
            ++i;
            label += text[i] == QLatin1Char('&') ? QStringLiteral("&") : QStringLiteral("_") + text[i];
        } else {
            label += c;
        }
    }
    return label;
}

// Each chord as its modifiers' names followed by the key, as [["Control", "q"]].
QVariant dbusMenuShortcut(const QKeySequence &sequence)
{
    // One inner list per chord of the sequence, so a two-chord shortcut such as Ctrl+K, Ctrl+C
    // gives [["Control","k"],["Control","c"]].
    QList<QStringList> chords;
    for (int i = 0; i < sequence.count(); ++i) {
        const QKeyCombination combination = sequence[i];
        QStringList chord;
        const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        if (modifiers & Qt::ControlModifier)
            chord << QStringLiteral("Control");
        if (modifiers & Qt::AltModifier)
            chord << QStringLiteral("Alt");
        if (modifiers & Qt::ShiftModifier)
            chord << QStringLiteral("Shift");
        if (modifiers & Qt::MetaModifier)
            chord << QStringLiteral("Super");
        // The key is rendered alone, without its modifiers, as PortableText so its name does not
        // follow the user's locale.
        QString key = QKeySequence(combination.key()).toString(QKeySequence::PortableText);
        // Single letters are lowered ("Q" to "q"), while named keys such as "F5" or "Delete" keep
        // their case.
        if (key.size() == 1)
            key = key.toLower();
        chord << key;
        chords << chord;
    }
    return QVariant::fromValue(chords);
}

} // namespace

DBusMenuExporter::DBusMenuExporter(MenuFactory factory, QObject *parent)
    : QObject(parent), factory_(std::move(factory))
{
    registerStatusNotifierTypes();
}

DBusMenuExporter::~DBusMenuExporter() = default;

void DBusMenuExporter::invalidate()
{
    // Nothing was built, so hosts hold no layout and there is no revision to announce.
    if (!menu_)
        return;
    menu_.reset();
    actions_.clear();
    // The bumped revision tells hosts their copy is stale; their next GetLayout builds anew
    // through ensureBuilt().
    Q_EMIT LayoutUpdated(++revision_, 0);
}

void DBusMenuExporter::build()
{
    menu_.reset();
    actions_.clear();
    if (factory_)
        menu_ = factory_();
    // Root entry 0 is present after every build; with no factory or a null menu it holds a null
    // pointer, which childrenOf() and propertiesOf() treat as an empty entry.
    actions_[0] = menu_ ? menu_->menuAction() : nullptr;
    if (menu_)
        number(menu_.get());
    // Every build gets a new revision, even when the rebuilt menu has the same shape.
    ++revision_;
}

void DBusMenuExporter::ensureBuilt()
{
    if (!menu_)
        build();
}

void DBusMenuExporter::number(QMenu *menu)
{
    for (QAction *action : menu->actions()) {
        // Ids are handed out as actions_ grows, the root being 0, so numbering is depth first:
        // File (Open, Quit) then Help gives File 1, Open 2, Quit 3, Help 4, the same on every
        // rebuild of the same shape.
        const int id = static_cast<int>(actions_.size());
        actions_[id] = action;
        if (QMenu *sub = action->menu())
            number(sub);
    }
}

QList<int> DBusMenuExporter::childrenOf(int id) const
{
    const auto it = actions_.find(id);
    if (it == actions_.end() || !it->second)
        return {};
    // The root's children are read from menu_ itself; any other entry has children only when its
    // action carries a submenu.
    const QMenu *menu = id == 0 ? menu_.get() : it->second->menu();
    QList<int> children;
    if (!menu)
        return children;
    // Each child action is mapped back to its id by a scan over actions_, keeping the submenu's
    // order; root 0 is skipped.
    for (QAction *child : menu->actions())
        for (const auto &[childId, action] : actions_)
            if (childId != 0 && action == child)
                children << childId;
    return children;
}

QVariantMap DBusMenuExporter::propertiesOf(int id, const QStringList &names) const
{
    QVariantMap properties;
    const auto it = actions_.find(id);
    if (it == actions_.end() || !it->second)
        return properties;
    const QAction *action = it->second;
    // The root only states that it has a submenu, and a separator only its type.
    if (id == 0) {
        properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    } else if (action->isSeparator()) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
    } else {
        properties.insert(QStringLiteral("label"), dbusMenuLabel(action->text()));
        // Enabled and visible are only written when false, leaving the true case to the host's
        // default.
        if (!action->isEnabled())
            properties.insert(QStringLiteral("enabled"), false);
        if (!action->isVisible())
            properties.insert(QStringLiteral("visible"), false);
        if (action->isCheckable()) {
            // Checkable actions in an exclusive QActionGroup show as radio items, all other
            // checkable actions as checkmarks.
            const bool radio = action->actionGroup() && action->actionGroup()->isExclusive();
            properties.insert(QStringLiteral("toggle-type"),
                              radio ? QStringLiteral("radio") : QStringLiteral("checkmark"));
            properties.insert(QStringLiteral("toggle-state"), action->isChecked() ? 1 : 0);
        }
        if (!action->shortcut().isEmpty())
            properties.insert(QStringLiteral("shortcut"), dbusMenuShortcut(action->shortcut()));
        if (action->menu())
            properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    }
    // An empty name list means every property; otherwise only the asked names this entry has are
    // returned, and unknown names are dropped.
    if (names.isEmpty())
        return properties;
    QVariantMap asked;
    for (const QString &name : names)
        if (properties.contains(name))
            asked.insert(name, properties.value(name));
    return asked;
}

DBusMenuLayoutItem DBusMenuExporter::layoutOf(int id, int depth, const QStringList &names) const
{
    DBusMenuLayoutItem item{id, propertiesOf(id, names), {}};
    // Depth 0 gives the item alone, a negative depth means no limit (passed down as -1), and depth
    // 1 from the root gives the root and its top-level entries without their submenus' entries.
    if (depth == 0)
        return item;
    for (const int child : childrenOf(id))
        item.children << layoutOf(child, depth < 0 ? -1 : depth - 1, names);
    return item;
}

uint DBusMenuExporter::GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames,
                                 DBusMenuLayoutItem &layout)
{
    ensureBuilt();
    layout = layoutOf(parentId, recursionDepth, propertyNames);
    // The returned revision is that of the menu the layout was just read from.
    return revision_;
}

QList<DBusMenuItemProperties> DBusMenuExporter::GetGroupProperties(const QList<int> &ids,
                                                                   const QStringList &propertyNames)
{
    ensureBuilt();
    QList<DBusMenuItemProperties> result;
    // No ids asks for every entry, root 0 included; ids not in actions_ are skipped without error.
    if (ids.isEmpty()) {
        for (const auto &entry : actions_)
            result << DBusMenuItemProperties{entry.first, propertiesOf(entry.first, propertyNames)};
        return result;
    }
    for (const int id : ids)
        if (actions_.count(id))
            result << DBusMenuItemProperties{id, propertiesOf(id, propertyNames)};
    return result;
}

QDBusVariant DBusMenuExporter::GetProperty(int id, const QString &name)
{
    ensureBuilt();
    // An unknown id or property name yields an empty variant.
    return QDBusVariant(propertiesOf(id, {}).value(name));
}

bool DBusMenuExporter::trigger(int id, const QString &eventId)
{
    const auto it = actions_.find(id);
    if (it == actions_.end())
        return false;
    // Only unknown ids count as failures; events other than "clicked", and clicks on the root, are
    // accepted and ignored.
    if (eventId != QLatin1String("clicked") || id == 0)
        return true;
    // The QPointer turns null if the action is deleted before the timer fires, for example when
    // AboutToShow rebuilds and the old menu is destroyed.
    QPointer<QAction> action = it->second;
    // After the reply: the action may quit the application or replace this very menu.
    QTimer::singleShot(0, this, [action] {
        // The action's state is checked again when the timer fires, since it may have been
        // disabled or given a submenu in between.
        if (action && action->isEnabled() && !action->menu() && !action->isSeparator())
            action->trigger();
    });
    return true;
}

void DBusMenuExporter::Event(int id, const QString &eventId, const QDBusVariant &data, uint timestamp)
{
    Q_UNUSED(data);
    Q_UNUSED(timestamp);
    trigger(id, eventId);
}

QList<int> DBusMenuExporter::EventGroup(const QList<DBusMenuEvent> &events)
{
    // Ids of events naming unknown entries, returned so the host learns which were not found.
    QList<int> notFound;
    for (const DBusMenuEvent &event : events)
        if (!trigger(event.id, event.eventId))
            notFound << event.id;
    return notFound;
}

bool DBusMenuExporter::AboutToShow(int id)
{
    // The whole menu is built afresh as it opens, so every state is that of this moment.
    if (id != 0)
        return false;
    // Only the root gets here; any other id has already returned false, so no update is announced
    // for it.
    build();
    // build() has already moved revision_ on, so the announced revision is the new menu's.
    Q_EMIT LayoutUpdated(revision_, 0);
    return true;
}

QList<int> DBusMenuExporter::AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors)
{
    QList<int> updates;
    // idErrors is returned empty; ids other than the root are neither updated nor reported as
    // errors.
    idErrors.clear();
    for (const int id : ids)
        if (AboutToShow(id))
            updates << id;
    return updates;
}

} // namespace nookly
