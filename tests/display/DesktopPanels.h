/*
 * Each DesktopPanel writes its panel's configuration into the tests' configuration folders, starts
 * the panel as a child process, and stops it when destroyed. start chooses the configuration by
 * Kind, filling in the colour from colour() and the tray size from iconSize(). For GNOME it first
 * starts a private D-Bus system bus and applies settings with gsettings, then launches the shell
 * with that bus in its environment. stop terminates the panel, kills it if it lingers, and then
 * kills the bus. named maps a lower-case name to a Kind.
 */
#pragma once

// The panels that Debian's desktops ship, started by the tests under with-session.sh, each
// light or dark, with its tray on a 32-pixel panel at the top of the screen: xfce4-panel and
// lxqt-panel host StatusNotifier items, lxpanel and polybar XEmbed ones. GNOME Shell (in its X11
// mode, replacing the window manager) hosts StatusNotifier items through Debian's AppIndicator
// extension in its top bar, which is dark in either theme; the login manager it expects is
// missing here, so a private system bus stands in for the machine's.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace nookly::test {

class DesktopPanel {
  public:
    enum class Kind { xfce, lxqt, lxpanel, polybar, gnome };

    DesktopPanel(Kind kind, bool dark) : kind_(kind), dark_(dark) {}
    ~DesktopPanel() { stop(); }

    static std::optional<Kind> named(const QString &name)
    {
        // Matching is exact and case-sensitive; any other name gives nullopt.
        if (name == QLatin1String("xfce"))
            return Kind::xfce;
        if (name == QLatin1String("lxqt"))
            return Kind::lxqt;
        if (name == QLatin1String("lxpanel"))
            return Kind::lxpanel;
        if (name == QLatin1String("polybar"))
            return Kind::polybar;
        if (name == QLatin1String("gnome"))
            return Kind::gnome;
        return std::nullopt;
    }

    bool speaksStatusNotifier() const
    {
        // The other kinds, lxpanel and polybar, are the XEmbed trays.
        return kind_ == Kind::xfce || kind_ == Kind::lxqt || kind_ == Kind::gnome;
    }
    Kind kind() const { return kind_; }
    // The tray's icon size (polybar: its tray-maxsize): NOOKLY_TRAY_ICON_SIZE, 22 by default.
    static int iconSize()
    {
        // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, and
        // zero or a negative value falls back to 22; NOOKLY_TRAY_ICON_SIZE=24 gives 24.
        const int size = qEnvironmentVariableIntValue("NOOKLY_TRAY_ICON_SIZE");
        return size > 0 ? size : 22;
    }
    // The panel's own colour as configured (the LXQt themes' colours as they show on Xvfb).
    QColor colour() const
    {
        // LXQt is black when dark, and GNOME is black in both themes. Every other dark panel is
        // 40, 44, 52, and every light panel is grey 216.
        switch (kind_) {
        case Kind::lxqt:
            return dark_ ? QColor(0, 0, 0) : QColor(216, 216, 216);
        case Kind::gnome:
            return QColor(0, 0, 0);
        default:
            return dark_ ? QColor(40, 44, 52) : QColor(216, 216, 216);
        }
    }

    bool start()
    {
        // Base folder for the lxqt, lxpanel and polybar files; xfce and gnome use
        // NOOKLY_SESSION_CONFIG_HOME instead.
        const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
        // name() gives #rrggbb, for example #282c34 for the dark 40, 44, 52.
        const QString hex = colour().name();
        switch (kind_) {
        case Kind::xfce: {
            // Read by xfconfd, which the bus starts in the session's environment.
            const QString folder = QString::fromLocal8Bit(qgetenv("NOOKLY_SESSION_CONFIG_HOME")) +
                                   QStringLiteral("/xfce4/xfconf/xfce-perchannel-xml");
            // Substituted in the order grey, green, blue, these become the red, green and blue
            // fractions. Dark gives 40/255 ≈ 0.157, 44/255 ≈ 0.173 and 52/255 ≈ 0.204, the same
            // colour as colour(); light gives 216/255 ≈ 0.847 for all three.
            const QString grey = QString::number(dark_ ? 40 / 255.0 : 216 / 255.0);
            const QString blue = QString::number(dark_ ? 52 / 255.0 : 216 / 255.0);
            const QString green = QString::number(dark_ ? 44 / 255.0 : 216 / 255.0);
            // Describes one locked, full-length, 32-pixel panel with a solid background in that
            // colour, holding an expanding separator and then the systray plugin with square icons
            // at iconSize().
            write(
                folder + QStringLiteral("/xfce4-panel.xml"),
                QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<channel name=\"xfce4-panel\" version=\"1.0\">\n"
                    "<property name=\"configver\" type=\"int\" value=\"2\"/>\n"
                    "<property name=\"panels\" type=\"array\"><value type=\"int\" value=\"1\"/>\n"
                    "<property name=\"dark-mode\" type=\"bool\" value=\"%1\"/>\n"
                    "<property name=\"panel-1\" type=\"empty\">\n"
                    "<property name=\"position\" type=\"string\" value=\"p=6;x=0;y=0\"/>\n"
                    "<property name=\"length\" type=\"uint\" value=\"100\"/>\n"
                    "<property name=\"position-locked\" type=\"bool\" value=\"true\"/>\n"
                    "<property name=\"size\" type=\"uint\" value=\"32\"/>\n"
                    "<property name=\"background-style\" type=\"uint\" value=\"1\"/>\n"
                    "<property name=\"background-rgba\" type=\"array\"><value type=\"double\" value=\"%2\"/>"
                    "<value type=\"double\" value=\"%3\"/><value type=\"double\" value=\"%4\"/>"
                    "<value type=\"double\" value=\"1\"/></property>\n"
                    "<property name=\"plugin-ids\" type=\"array\"><value type=\"int\" value=\"1\"/>"
                    "<value type=\"int\" value=\"2\"/></property>\n</property>\n</property>\n"
                    "<property name=\"plugins\" type=\"empty\">\n"
                    "<property name=\"plugin-1\" type=\"string\" value=\"separator\">"
                    "<property name=\"expand\" type=\"bool\" value=\"true\"/></property>\n"
                    "<property name=\"plugin-2\" type=\"string\" value=\"systray\">"
                    "<property name=\"square-icons\" type=\"bool\" value=\"true\"/>"
                    "<property name=\"icon-size\" type=\"int\" value=\"%5\"/></property>\n"
                    "</property>\n</channel>\n")
                    .arg(dark_ ? QStringLiteral("true") : QStringLiteral("false"), grey, green, blue,
                         QString::number(iconSize())));
            process_.start(QStringLiteral("xfce4-panel"), {});
            break;
        }
        case Kind::lxqt:
            // lxqt.conf selects the light or dark theme. panel.conf places one 32-pixel top panel
            // with a spacer and a right-aligned StatusNotifier plugin at iconSize().
            write(config + QStringLiteral("/lxqt/lxqt.conf"),
                  QStringLiteral("[General]\ntheme=%1\nicon_theme=hicolor\n").arg(dark_ ? "dark" : "light"));
            write(config + QStringLiteral("/lxqt/panel.conf"),
                  QStringLiteral(
                      "[General]\n__userfile__=true\n\n[panel1]\nposition=Top\nsize=32\nlineCount=1\n"
                      "iconSize=%1\nplugins=spacer, statusnotifier\ndesktop=0\n\n[spacer]\ntype=spacer\n"
                      "expandable=true\n\n[statusnotifier]\ntype=statusnotifier\nalignment=Right\n")
                      .arg(iconSize()));
            process_.start(QStringLiteral("lxqt-panel"), {});
            break;
        case Kind::lxpanel:
            // The profile folder is named default to match the --profile argument given to lxpanel
            // below.
            write(config + QStringLiteral("/lxpanel/default/config"), QStringLiteral("[Command]\n"));
            // The tint colour is the panel colour in hex, while this panel's iconsize stays fixed
            // at 32 rather than following iconSize().
            write(
                config + QStringLiteral("/lxpanel/default/panels/panel"),
                QStringLiteral(
                    "Global {\n  edge=top\n  align=left\n  margin=0\n  widthtype=percent\n"
                    "  width=100\n  height=32\n  transparent=1\n  tintcolor=%1\n  alpha=255\n  background=0\n"
                    "  setdocktype=1\n  setpartialstrut=1\n  usefontcolor=0\n  iconsize=32\n"
                    "  usefontsize=0\n}\nPlugin {\n  type=space\n  expand=1\n  Config {\n"
                    "    Size=2\n  }\n}\nPlugin {\n  type=tray\n  Config {\n  }\n}\n")
                    .arg(hex));
            process_.start(QStringLiteral("lxpanel"),
                           {QStringLiteral("--profile"), QStringLiteral("default")});
            break;
        case Kind::polybar:
            // Both the bar and its tray take the panel colour as background, and tray-maxsize
            // takes iconSize(); the same file path is passed to polybar with -c.
            write(config + QStringLiteral("/polybar/config.ini"),
                  QStringLiteral(
                      "[bar/main]\nwidth = 100%\nheight = 32\nbottom = false\nbackground = %1\n"
                      "foreground = #888888\nfont-0 = fixed:pixelsize=10\nmodules-left = title\n"
                      "tray-position = right\ntray-maxsize = %2\ntray-padding = 2\n"
                      "tray-background = %1\n\n[module/title]\ntype = custom/text\ncontent = \" \"\n")
                      .arg(hex, QString::number(iconSize())));
            process_.start(QStringLiteral("polybar"),
                           {QStringLiteral("-c"), config + QStringLiteral("/polybar/config.ini"),
                            QStringLiteral("main")});
            break;
        case Kind::gnome: {
            // The shell needs the private system bus first; its address goes into the shell's
            // environment below.
            if (!startSystemBus())
                return false;
            const QString theme = dark_ ? QStringLiteral("prefer-dark") : QStringLiteral("default");
            // Each setting is applied with its own gsettings set call, and the first call that
            // returns non-zero ends start before the shell is launched.
            for (const QStringList &setting :
                 {QStringList{QStringLiteral("org.gnome.shell"), QStringLiteral("enabled-extensions"),
                              QStringLiteral("['ubuntu-appindicators@ubuntu.com']")},
                  QStringList{QStringLiteral("org.gnome.shell"), QStringLiteral("disable-user-extensions"),
                              QStringLiteral("false")},
                  QStringList{QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"),
                              theme},
                  // Items drawn at the tray icon size the tests choose (22 unless told); the
                  // extension's default is the shell's 16.
                  QStringList{QStringLiteral("org.gnome.shell.extensions.appindicator"),
                              QStringLiteral("icon-size"), QString::number(iconSize())}})
                if (QProcess::execute(QStringLiteral("gsettings"),
                                      QStringList{QStringLiteral("set")} + setting) != 0)
                    return false;
            // Starts from this process's environment and overrides only the bus address, the
            // session type and the configuration folder.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), systemBusAddress_);
            environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
            // The settings gsettings wrote (through the bus's dconf service) are where the
            // session keeps them, not in the tests' own configuration folder.
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                               QString::fromLocal8Bit(qgetenv("NOOKLY_SESSION_CONFIG_HOME")));
            process_.setProcessEnvironment(environment);
            // The shell's output and error streams are discarded.
            process_.setStandardOutputFile(QProcess::nullDevice());
            process_.setStandardErrorFile(QProcess::nullDevice());
            process_.start(QStringLiteral("gnome-shell"),
                           {QStringLiteral("--x11"), QStringLiteral("--replace")});
            break;
        }
        }
        // Waits up to five seconds for the process to start; this does not show whether the panel
        // has put up its tray yet.
        return process_.waitForStarted(5000);
    }

    void stop()
    {
        // Nothing happens if the panel never started or has already exited.
        if (process_.state() == QProcess::NotRunning)
            return;
        // The panel gets a polite terminate and three seconds to exit, then a kill and another
        // wait of up to three seconds.
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
        if (systemBus_.state() != QProcess::NotRunning) {
            // The bus is killed outright, after the shell that used it.
            systemBus_.kill();
            systemBus_.waitForFinished(3000);
        }
    }

  private:
    // A system bus of the session's own, open to anyone on it, in place of the machine's.
    bool startSystemBus()
    {
        // The bus configuration file is written into XDG_RUNTIME_DIR, and the bus listens on a
        // socket it creates there (unix:dir).
        const QString folder = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
        const QString config = folder + QStringLiteral("/system-bus.conf");
        write(config,
              QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                             "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>system</type><listen>unix:dir=%1</listen>"
                             "<auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                             "<allow own=\"*\"/><allow user=\"*\"/></policy></busconfig>\n")
                  .arg(folder));
        // --print-address=1 writes the address to standard output, where it is read as the first
        // line; --nofork keeps the daemon as this child, so systemBus_ can stop it.
        systemBus_.start(QStringLiteral("dbus-daemon"),
                         {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                          QStringLiteral("--print-address=1")});
        // Fails if the daemon does not start, or prints nothing, within five seconds for each
        // step.
        if (!systemBus_.waitForStarted(5000) || !systemBus_.waitForReadyRead(5000))
            return false;
        systemBusAddress_ = QString::fromUtf8(systemBus_.readLine()).trimmed();
        // An empty address line counts as failure.
        return !systemBusAddress_.isEmpty();
    }

    static void write(const QString &path, const QString &text)
    {
        // Creates the parent folders and truncates any earlier file. If the file cannot be opened,
        // nothing is written; the temporary stream flushes the text at the end of its statement.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            QTextStream(&file) << text;
    }

    // kind_ and dark_ are fixed at construction. process_ runs the panel, and systemBus_ runs the
    // private bus, which only the GNOME kind uses.
    Kind kind_;
    bool dark_;
    QProcess process_;
    QProcess systemBus_;
    QString systemBusAddress_;
};

} // namespace nookly::test
