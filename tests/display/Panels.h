#pragma once

// Panels with a system tray, started and stopped by the tray tests themselves: trayer, which
// puts an arriving item first, and tint2 set to append, each light or dark.

#include <QProcess>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QTemporaryFile>
#include <QTextStream>

#include <memory>

namespace nookly::test {

class Panel {
  public:
    enum class Kind { trayer, tint2 };

    // `colour` is the panel's background, "#rrggbb"; `height` its height in pixels.
    Panel(Kind kind, const QString &colour, int height = 32) : kind_(kind), color_(colour), height_(height) {}
    ~Panel() { stop(); }

    // Starts the panel; answers whether it came up (the caller waits for the tray selection).
    bool start()
    {
        if (kind_ == Kind::trayer) {
            QString tint = color_;
            tint.replace(QLatin1Char('#'), QStringLiteral("0x"));
            process_.start(QStringLiteral("trayer"),
                           {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                            QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                            QStringLiteral("--height"), QString::number(height_),
                            QStringLiteral("--transparent"), QStringLiteral("true"),
                            QStringLiteral("--alpha"), QStringLiteral("0"), QStringLiteral("--tint"), tint,
                            QStringLiteral("--SetDockType"), QStringLiteral("true"),
                            QStringLiteral("--expand"), QStringLiteral("true")});
        } else {
            config_ = std::make_unique<QTemporaryFile>();
            if (!config_->open())
                return false;
            QTextStream(config_.get()) << "rounded = 0\nborder_width = 0\nbackground_color = " << color_
                                       << " 100\nborder_color = #000000 0\n\n"
                                          "panel_items = S\npanel_size = 100% "
                                       << height_
                                       << "\n"
                                          "panel_position = top center horizontal\npanel_margin = 0 0\n"
                                          "panel_padding = 0 0 0\npanel_background_id = 1\n"
                                          "wm_menu = 0\npanel_dock = 0\nstrut_policy = none\n\n"
                                          "systray_padding = 0 0 2\nsystray_background_id = 0\n"
                                          "systray_sort = left2right\nsystray_icon_size = 0\n";
            config_->flush();
            // tint2 waits for a window manager to publish the desktops; there is none here.
            for (const char *property : {"_NET_NUMBER_OF_DESKTOPS", "_NET_CURRENT_DESKTOP"}) {
                const QString name = QLatin1String(property);
                const QString value = name.endsWith(QLatin1String("CURRENT_DESKTOP")) ? QStringLiteral("0")
                                                                                      : QStringLiteral("1");
                if (QProcess::execute(QStringLiteral("xprop"),
                                      {QStringLiteral("-root"), QStringLiteral("-f"), name,
                                       QStringLiteral("32c"), QStringLiteral("-set"), name, value}) != 0)
                    return false;
            }
            process_.start(QStringLiteral("tint2"), {QStringLiteral("-c"), config_->fileName()});
        }
        return process_.waitForStarted(5000);
    }

    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished(5000);
    }

  private:
    Kind kind_;
    QString color_;
    int height_;
    QProcess process_;
    std::unique_ptr<QTemporaryFile> config_;
};

} // namespace nookly::test
