#include "platform/ui/X11Tray.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace nookly::x11Tray {

namespace {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

struct Connection {
    xcb_connection_t *connection = nullptr;
    int screen = 0;
};

Connection connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return {};
    // Qt opens the display named by DISPLAY; its screen part, if any, is the default screen.
    int screen = 0;
    const QByteArray display = qgetenv("DISPLAY");
    if (const qsizetype dot = display.lastIndexOf('.'); dot > display.lastIndexOf(':'))
        screen = display.mid(dot + 1).toInt();
    return {x11->connection(), screen};
}

xcb_window_t rootWindow(const Connection &c)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c.connection));
    for (int i = 0; i < c.screen && it.rem; ++i)
        xcb_screen_next(&it);
    return it.rem ? it.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

} // namespace

std::uint32_t hostWindow()
{
    const Connection c = connection();
    if (!c.connection)
        return 0;
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(c.screen);
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        c.connection, xcb_intern_atom(c.connection, 0, static_cast<uint16_t>(name.size()), name.c_str()),
        nullptr));
    if (!atom)
        return 0;
    Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        c.connection, xcb_get_selection_owner(c.connection, atom->atom), nullptr));
    return owner ? owner->owner : 0;
}

std::optional<QRect> dockedGeometry(const QWidget &window)
{
    const Connection c = connection();
    if (!c.connection || !window.testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = rootWindow(c);
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c.connection, xcb_query_tree(c.connection, id), nullptr));
    if (!tree || tree->parent == root || tree->parent == XCB_WINDOW_NONE)
        return std::nullopt;
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c.connection, xcb_get_window_attributes(c.connection, id), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c.connection, xcb_get_geometry(c.connection, id), nullptr));
    Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        c.connection, xcb_translate_coordinates(c.connection, id, root, 0, 0), nullptr));
    if (!geometry || !origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

} // namespace nookly::x11Tray
