/*
 * Talks to the X server over Qt's own xcb connection to find the tray host, where it docked one of
 * our windows, and the top-level window under a point. It also filters Qt's native events to
 * follow the tray and XSETTINGS selections. Each free function starts with connection(), which is
 * empty off X11, so every query then falls back to 0 or nullopt. X11TrayEvents interns its atoms
 * once when it is built. From then on it keeps host_ and settingsOwner_ current from MANAGER
 * client messages and destroy notifications, and selects structure events on each new owner so
 * that its destruction is reported.
 */
#include "platform/ui/X11Tray.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace nookly {

namespace {

// xcb replies are allocated with malloc and must be released with free; this deleter lets
// unique_ptr do that on every return path.
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// A Connection with a null connection stands for not running on X11.
struct Connection {
    xcb_connection_t *connection = nullptr;
    int screen = 0;
};

Connection connection()
{
    // qGuiApp is null before a QGuiApplication exists, and the X11 native interface is null on
    // other platforms; both give an empty Connection.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return {};
    // Qt opens the display named by DISPLAY; its screen part, if any, is the default screen.
    int screen = 0;
    const QByteArray display = qgetenv("DISPLAY");
    // With DISPLAY ":0.1" the last '.' comes after the last ':', so screen becomes 1; with ":0",
    // or "a.b:0" where the dot lies before the colon, screen stays 0.
    if (const qsizetype dot = display.lastIndexOf('.'); dot > display.lastIndexOf(':'))
        screen = display.mid(dot + 1).toInt();
    return {x11->connection(), screen};
}

xcb_window_t rootWindow(const Connection &c)
{
    // Steps through the setup's screen list to entry c.screen; with fewer screens rem reaches 0
    // and XCB_WINDOW_NONE is returned.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c.connection));
    for (int i = 0; i < c.screen && it.rem; ++i)
        xcb_screen_next(&it);
    return it.rem ? it.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

xcb_atom_t internAtom(const Connection &c, const std::string &name)
{
    // Blocks for the server's reply; only_if_exists is 0, so the atom is created if absent, and a
    // failed request yields a null reply and XCB_ATOM_NONE.
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        c.connection, xcb_intern_atom(c.connection, 0, static_cast<uint16_t>(name.size()), name.c_str()),
        nullptr));
    return atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The tray selection's atom, asked of the server once per process.
xcb_atom_t trayAtom(const Connection &c)
{
    // The static is initialised on the first call only, so the screen number of that first call
    // fixes the atom for the whole process.
    static const xcb_atom_t atom = internAtom(c, "_NET_SYSTEM_TRAY_S" + std::to_string(c.screen));
    return atom;
}

xcb_window_t selectionOwner(const Connection &c, xcb_atom_t selection)
{
    if (selection == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        c.connection, xcb_get_selection_owner(c.connection, selection), nullptr));
    return owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
}

// Selecting events on a window of another client never fails loudly: a window that is gone
// by then simply sends nothing.
void selectEvents(const Connection &c, xcb_window_t window, uint32_t mask)
{
    if (window == XCB_WINDOW_NONE)
        return;
    // Sets this client's event mask on that window to `mask`; the flush sends the request at once
    // because no reply is awaited that would flush it.
    xcb_change_window_attributes(c.connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c.connection);
}

} // namespace

namespace x11Tray {

std::uint32_t hostWindow()
{
    const Connection c = connection();
    if (!c.connection)
        return 0;
    return selectionOwner(c, trayAtom(c));
}

std::optional<Docked> docked(const QWidget &window)
{
    const Connection c = connection();
    // A widget without a native window has no X id to ask about.
    if (!c.connection || !window.testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    const xcb_window_t root = rootWindow(c);
    // Asked together: one wait for the server instead of four.
    const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(c.connection, id);
    const xcb_get_window_attributes_cookie_t attributesCookie = xcb_get_window_attributes(c.connection, id);
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(c.connection, id);
    const xcb_translate_coordinates_cookie_t originCookie =
        xcb_translate_coordinates(c.connection, id, root, 0, 0);
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c.connection, treeCookie, nullptr));
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c.connection, attributesCookie, nullptr));
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c.connection, geometryCookie, nullptr));
    Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c.connection, originCookie, nullptr));
    // A parent equal to the root means the host has not reparented the window yet, so it is not
    // docked.
    if (!tree || tree->parent == root || tree->parent == XCB_WINDOW_NONE)
        return std::nullopt;
    // An unmapped or unviewable window has no place on screen to grab.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    if (!geometry || !origin)
        return std::nullopt;
    // This request comes after the others because the parent's id is only known from the tree
    // reply; if it fails, the slot is taken to be the window itself.
    Reply<xcb_get_geometry_reply_t> slot(
        xcb_get_geometry_reply(c.connection, xcb_get_geometry(c.connection, tree->parent), nullptr));
    // origin gives the window's top-left corner in root coordinates, and geometry gives its size.
    const QRect own(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    // The window's own position within its slot tells where the slot lies.
    const QRect parent =
        slot ? QRect(own.topLeft() - QPoint(geometry->x, geometry->y), QSize(slot->width, slot->height))
             : own;
    // For example, a 22x22 window whose root origin is (100,5) and which sits at (3,1) within a
    // 28x24 slot gives window (100,5,22,22) and slot (97,4,28,24).
    return Docked{own, parent};
}

std::optional<QRect> topLevelAt(QPoint point)
{
    const Connection c = connection();
    if (!c.connection)
        return std::nullopt;
    const xcb_window_t root = rootWindow(c);
    // Translating a point from the root to the root returns, in child, the top-level window that
    // contains it, or none where only the root is.
    Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
        c.connection,
        xcb_translate_coordinates(c.connection, root, root, static_cast<int16_t>(point.x()),
                                  static_cast<int16_t>(point.y())),
        nullptr));
    if (!at || at->child == XCB_WINDOW_NONE)
        return std::nullopt;
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c.connection, xcb_get_geometry(c.connection, at->child), nullptr));
    // A window destroyed between the two requests leaves no geometry. Otherwise the extent counts
    // the border on both sides, so 800x30 with border 1 becomes 802x32.
    if (!geometry)
        return std::nullopt;
    // A top-level window's position is given in its parent's, the root window's, coordinates.
    return QRect(geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
                 geometry->height + 2 * geometry->border_width);
}

} // namespace x11Tray

X11TrayEvents::X11TrayEvents(QObject *parent) : QObject(parent)
{
    const Connection c = connection();
    // Off X11 the atoms stay 0 and no filter is installed, so no signal is ever emitted.
    if (!c.connection)
        return;
    // MANAGER messages name their selection by atom, so these atoms are kept to tell the tray from
    // the settings.
    trayAtom_ = trayAtom(c);
    managerAtom_ = internAtom(c, "MANAGER");
    settingsAtom_ = internAtom(c, "_XSETTINGS_S" + std::to_string(c.screen));
    settingsPropertyAtom_ = internAtom(c, "_XSETTINGS_SETTINGS");
    // Qt's own connection already listens to the root window's structure events, where the
    // MANAGER messages arrive.
    QCoreApplication::instance()->installNativeEventFilter(this);
    // The current XSETTINGS owner is followed from the start; the tray host is followed only once
    // followHost is called.
    followSettings(selectionOwner(c, settingsAtom_));
}

X11TrayEvents::~X11TrayEvents()
{
    // The application object may already be gone during shutdown.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

std::uint32_t X11TrayEvents::followHost()
{
    const Connection c = connection();
    if (!c.connection)
        return 0;
    // Each call reads the owner again and overwrites host_, which later MANAGER and destroy events
    // are compared with.
    host_ = selectionOwner(c, trayAtom_);
    // Structure events on the host's window bring its DestroyNotify, which is how the host's
    // departure is seen.
    selectEvents(c, host_, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    return host_;
}

void X11TrayEvents::followSettings(std::uint32_t owner)
{
    // An owner of 0 is stored as none, and selectEvents then does nothing.
    settingsOwner_ = owner;
    // Property changes on the owner's window bring the updates of the settings property.
    selectEvents(connection(), owner, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
}

bool X11TrayEvents::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Qt's xcb platform passes its events under this type name; anything else is left alone.
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit of response_type marks an event sent by another client; masking it lets such
    // events match too.
    switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        const auto *client = reinterpret_cast<const xcb_client_message_event_t *>(event);
        // A MANAGER message carries the selection atom in data32[1] and the new owner's window in
        // data32[2], in 32-bit format.
        if (client->type != managerAtom_ || managerAtom_ == XCB_ATOM_NONE || client->format != 32)
            break;
        const xcb_atom_t selection = client->data.data32[1];
        const xcb_window_t owner = client->data.data32[2];
        // A repeated message for the owner already followed is ignored, so hostChanged fires once
        // for each handover.
        if (selection == trayAtom_ && owner != host_) {
            host_ = owner;
            selectEvents(connection(), owner, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
            Q_EMIT hostChanged(owner);
        } else if (selection == settingsAtom_ && owner != settingsOwner_) {
            followSettings(owner);
            Q_EMIT settingsChanged();
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto *destroyed = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
        if (destroyed->window == XCB_WINDOW_NONE)
            break;
        // Clearing the stored window to 0 keeps later events for the same id from matching it
        // again.
        if (destroyed->window == host_) {
            host_ = 0;
            Q_EMIT hostChanged(0);
        } else if (destroyed->window == settingsOwner_) {
            settingsOwner_ = 0;
            Q_EMIT settingsChanged();
        }
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        // Only a change of the settings property on the current owner counts.
        if (property->window == settingsOwner_ && property->atom == settingsPropertyAtom_ &&
            settingsOwner_ != XCB_WINDOW_NONE)
            Q_EMIT settingsChanged();
        break;
    }
    // The window id is passed on for every such event, including those from the host window whose
    // structure events were selected; the receiver decides which windows matter.
    case XCB_CONFIGURE_NOTIFY:
        Q_EMIT windowChanged(reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window);
        break;
    case XCB_REPARENT_NOTIFY:
        Q_EMIT windowChanged(reinterpret_cast<const xcb_reparent_notify_event_t *>(event)->window);
        break;
    case XCB_MAP_NOTIFY:
        Q_EMIT windowChanged(reinterpret_cast<const xcb_map_notify_event_t *>(event)->window);
        break;
    case XCB_UNMAP_NOTIFY:
        Q_EMIT windowChanged(reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->window);
        break;
    case XCB_EXPOSE:
        Q_EMIT windowChanged(reinterpret_cast<const xcb_expose_event_t *>(event)->window);
        break;
    default:
        break;
    }
    // Every path returns false, so Qt handles each event as well.
    return false;
}

} // namespace nookly
