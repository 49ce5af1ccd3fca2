/*
 * Tests how the desktop's colour preference, its panel colour and its tray host are read. When no
 * settings portal answers, DesktopColorScheme goes by a GTK settings.ini. fromPortal decodes the
 * portal's numeric codes. desktopPanel reads panel colours from stylesheets, LXQt themes,
 * kdeglobals and GNOME Shell. StatusNotifierHost tells hosts apart by their executable and works
 * out icon sizes. The tests write files under the folders named by XDG_CONFIG_HOME and
 * XDG_DATA_HOME and remove them afterwards, so each check sees only what it wrote.
 */
#include "platform/ui/DesktopColorScheme.h"
#include "platform/ui/DesktopPanelColor.h"
#include "platform/ui/StatusNotifierHost.h"

#include "support/TestEnvironment.h"

#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace nookly {
namespace {

// Without a settings portal (none runs under the tests), the GTK settings file decides.
class DesktopColorSchemeTest : public ::testing::Test {
  protected:
    // Removing the file keeps a later test from inheriting this test's GTK preference.
    void TearDown() override { QFile::remove(path); }

    // Writes a fresh [Settings] group holding the given lines, making the gtk-3.0 folder first.
    // Truncate makes each case replace the last one instead of adding to it.
    void write(const QByteArray &settings)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Settings]\n" + settings);
    }

    // Built when the fixture is made, from XDG_CONFIG_HOME as it is set at that moment.
    const QString path =
        QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/gtk-3.0/settings.ini");
};

TEST_F(DesktopColorSchemeTest, ReadsTheGtkPreferenceWhenNoPortalAnswers)
{
    using Scheme = DesktopColorScheme::Scheme;
    struct Case {
        QByteArray settings;
        Scheme expected;
    };
    // prefer-dark-theme counts as dark with 1 or true, even next to a light theme name. A theme
    // name ending in -dark alone also gives dark. A file with neither key gives noPreference.
    const Case cases[] = {
        {"gtk-application-prefer-dark-theme=1\n", Scheme::dark},
        {"gtk-application-prefer-dark-theme=true\ngtk-theme-name=Adwaita\n", Scheme::dark},
        {"gtk-theme-name=Adwaita-dark\n", Scheme::dark},
        {"gtk-theme-name=Adwaita\n", Scheme::light},
        {"gtk-application-prefer-dark-theme=0\n", Scheme::light},
        {"gtk-font-name=Sans 10\n", Scheme::noPreference},
    };
    for (const Case &c : cases) {
        write(c.settings);
        // A new DesktopColorScheme for each case, so it reads the file as just written. The
        // settings text is printed when a case fails.
        EXPECT_EQ(DesktopColorScheme().scheme(), c.expected) << c.settings.constData();
    }
    // With no settings file at all, there is nothing to go by and the answer is noPreference.
    QFile::remove(path);
    EXPECT_EQ(DesktopColorScheme().scheme(), Scheme::noPreference);
}

TEST(DesktopPanelColor, ReadsThePanelColorOfAStylesheet)
{
    struct Case {
        const char *value;
        std::optional<QColor> expected;
    };
    // Translucent colours are laid over black. For white at alpha 128, each channel becomes 255 ×
    // 128/255 = 128, and black at 50% stays black. The gradient's stops #f0f0f0 (240) and #c0c0c0
    // (192) average to 216. A url() holds no colour, so there is no answer.
    const Case cases[] = {
        {"#2b2b2b", QColor(43, 43, 43)},
        {"rgb(10, 20, 30)", QColor(10, 20, 30)},
        // Translucent over black, as a panel without a compositor shows it.
        {"rgba(0, 0, 0, 50%)", QColor(0, 0, 0)},
        {"rgba(255, 255, 255, 128)", QColor(128, 128, 128)},
        {"qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f0f0f0, stop:1 #c0c0c0)", QColor(216, 216, 216)},
        {"url(background.svg)", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(desktopPanel::stylesheetColor(QString::fromLatin1(c.value)), c.expected) << c.value;
}

TEST(DesktopPanelColor, ReadsLxqtsThemeForItsPanelAndKdesColors)
{
    const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    const QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    // Writes the whole file (no [Settings] header here), creating its folder first.
    const auto write = [](const QString &path, const QByteArray &text) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    // The sheet's first rule is a tooltip's white background. Only the LXQtPanel #BackgroundWidget
    // rule should give the panel colour, #202830.
    write(
        data + QStringLiteral("/lxqt/themes/nookly-test/lxqt-panel.qss"),
        "QToolTip { background: #ffffff; }\nLXQtPanel #BackgroundWidget {\n    background-color: #202830;\n}\n");
    // lxqt.conf names the theme whose folder under XDG_DATA_HOME/lxqt/themes holds the sheet
    // above.
    write(config + QStringLiteral("/lxqt/lxqt.conf"), "[General]\ntheme=nookly-test\n");
    const std::optional<desktopPanel::Answer> lxqt =
        desktopPanel::fromLxqtTheme(QStringLiteral("/usr/bin/lxqt-panel"));
    ASSERT_TRUE(lxqt);
    EXPECT_TRUE(lxqt->dark);
    EXPECT_EQ(lxqt->colour, QColor(0x20, 0x28, 0x30));
    // The same theme, asked for a panel executable that is not lxqt-panel, yields no answer.
    EXPECT_FALSE(desktopPanel::fromLxqtTheme(QStringLiteral("/usr/bin/other-panel"))) << "not LXQt's panel";
    // A theme without a sheet: its name is the last guess.
    write(config + QStringLiteral("/lxqt/lxqt.conf"), "[General]\ntheme=Night-Dark\n");
    // A bare executable name matches too. This theme has no sheet, so dark comes from its name
    // alone.
    EXPECT_TRUE(desktopPanel::fromLxqtTheme(QStringLiteral("lxqt-panel"))->dark);
    QFile::remove(config + QStringLiteral("/lxqt/lxqt.conf"));

    // kdeglobals gives the window background as comma-separated red, green and blue.
    write(config + QStringLiteral("/kdeglobals"), "[Colors:Window]\nBackgroundNormal=49,54,59\n");
    EXPECT_EQ(desktopPanel::fromKdeGlobals()->colour, QColor(49, 54, 59));
    // Without a colour entry, a ColorScheme named BreezeDark still answers dark.
    write(config + QStringLiteral("/kdeglobals"), "[General]\nColorScheme=BreezeDark\n");
    EXPECT_TRUE(desktopPanel::fromKdeGlobals()->dark);
    QFile::remove(config + QStringLiteral("/kdeglobals"));
    // With kdeglobals gone there is no KDE answer.
    EXPECT_FALSE(desktopPanel::fromKdeGlobals());
}

// Code 1 is dark and 2 is light. Code 0, unknown codes such as 7, and non-numeric values all give
// noPreference, whether wrapped twice, once or not at all.
TEST(DesktopColorScheme, ReadsThePortalsColorSchemeCodes)
{
    using Scheme = DesktopColorScheme::Scheme;
    // The portal answers a variant in a variant (or one variant, by version).
    const auto twice = [](uint code) {
        return QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(code))));
    };
    EXPECT_EQ(DesktopColorScheme::fromPortal(twice(1)), Scheme::dark);
    EXPECT_EQ(DesktopColorScheme::fromPortal(twice(2)), Scheme::light);
    EXPECT_EQ(DesktopColorScheme::fromPortal(twice(0)), Scheme::noPreference);
    EXPECT_EQ(DesktopColorScheme::fromPortal(QVariant::fromValue(QDBusVariant(1u))), Scheme::dark);
    EXPECT_EQ(DesktopColorScheme::fromPortal(QVariant(2u)), Scheme::light);
    EXPECT_EQ(DesktopColorScheme::fromPortal(QVariant(7u)), Scheme::noPreference);
    EXPECT_EQ(DesktopColorScheme::fromPortal(QVariant(QStringLiteral("dark"))), Scheme::noPreference);
}

// GNOME Shell's answer is dark with a colour whose lightness is below 60 (of 255), without any
// settings file written.
TEST(DesktopPanelColor, GnomeShellsTopBarIsDarkWhateverTheScheme)
{
    const std::optional<desktopPanel::Answer> gnome =
        desktopPanel::fromGnomeShell(QStringLiteral("/usr/bin/gnome-shell"));
    ASSERT_TRUE(gnome);
    EXPECT_TRUE(gnome->dark);
    ASSERT_TRUE(gnome->colour);
    EXPECT_LT(gnome->colour->lightness(), 60);
    // With XDG_CURRENT_DESKTOP unset, only the executable path is left to rule GNOME Shell out for
    // another panel.
    if (!qEnvironmentVariableIsSet("XDG_CURRENT_DESKTOP")) {
        EXPECT_FALSE(desktopPanel::fromGnomeShell(QStringLiteral("/usr/bin/lxqt-panel")));
    }
}

TEST(StatusNotifierHost, KnowsHowEachHostOrdersAndSizesItsItems)
{
    using Kind = StatusNotifierHost::Kind;
    // xfce's tray runs inside the panel's plugin wrapper, so that path means xfce. A bare
    // lxqt-panel name still means LXQt, and any other host is other.
    EXPECT_EQ(StatusNotifierHost::kindOf(QStringLiteral("/usr/lib/x86_64-linux-gnu/xfce4/panel/wrapper-2.0")),
              Kind::xfce);
    EXPECT_EQ(StatusNotifierHost::kindOf(QStringLiteral("/usr/bin/gnome-shell")), Kind::gnome);
    EXPECT_EQ(StatusNotifierHost::kindOf(QStringLiteral("lxqt-panel")), Kind::lxqt);
    EXPECT_EQ(StatusNotifierHost::kindOf(QStringLiteral("/usr/bin/waybar")), Kind::other);
    // GNOME's size falls back on 16 when none is known or it is 0; a positive size is taken as it
    // is.
    EXPECT_EQ(StatusNotifierHost::gnomeIconSize(std::nullopt), 16);
    EXPECT_EQ(StatusNotifierHost::gnomeIconSize(0), 16);
    EXPECT_EQ(StatusNotifierHost::gnomeIconSize(24), 24);

    // A folder of this test's own, so no real LXQt configuration is read or overwritten.
    const QString conf =
        QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/lxqt-test/panel.conf");
    const auto write = [&](const QByteArray &text) {
        QDir().mkpath(QFileInfo(conf).path());
        QFile file(conf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    // The panel that holds the tray decides, not the first one.
    write("[General]\n__userfile__=true\n\n[panel1]\niconSize=40\nplugins=clock\n\n"
          "[panel2]\niconSize=32\nsize=40\nplugins=spacer, tray\n\n[clock]\ntype=worldclock\n\n"
          "[spacer]\ntype=spacer\n\n[tray]\ntype=statusnotifier\n");
    // panel1 lists only a clock; panel2 lists the plugin whose type is statusnotifier. So panel2's
    // iconSize 32 is the answer, not panel1's 40.
    EXPECT_EQ(StatusNotifierHost::lxqtIconSize(conf), 32);
    write("[panel1]\nplugins=statusnotifier\n\n[statusnotifier]\ntype=statusnotifier\n");
    // No iconSize in the tray's panel gives 22.
    EXPECT_EQ(StatusNotifierHost::lxqtIconSize(conf), 22) << "LXQt's default";
    write(
        "[panel1]\niconSize=32\nsize=32\nplugins=statusnotifier\n\n[statusnotifier]\ntype=statusnotifier\n");
    // iconSize 32 in a panel of size 32 answers 28, smaller than asked, so the icon fits within
    // the panel's button frame.
    EXPECT_EQ(StatusNotifierHost::lxqtIconSize(conf), 28) << "inside the frame of the panel's buttons";
    write("[panel1]\nplugins=clock\n");
    // No panel holds a statusnotifier plugin, so there is no size.
    EXPECT_FALSE(StatusNotifierHost::lxqtIconSize(conf));
    QFile::remove(conf);
}

} // namespace
} // namespace nookly
