/*
 * Checks xsettingsString against an XSETTINGS buffer written out by hand in both byte orders: the
 * helper writes the header and an integer, a colour and a text setting, and the test looks up the
 * text past the other two, a name that is absent, and many truncations.
 */
#include "platform/XSettings.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace nookly {
namespace {

// The XSETTINGS wire format, written out: an integer, a colour and a text setting.
QByteArray settings(bool bigEndian)
{
    QByteArray data;
    const auto card32 = [&](quint32 v) {
        char bytes[4];
        bigEndian ? qToBigEndian(v, bytes) : qToLittleEndian(v, bytes);
        data.append(bytes, 4);
    };
    const auto card16 = [&](quint16 v) {
        char bytes[2];
        bigEndian ? qToBigEndian(v, bytes) : qToLittleEndian(v, bytes);
        data.append(bytes, 2);
    };
    const auto padded = [&](const QByteArray &text) {
        data.append(text);
        // Pads to a multiple of 4: a 19-byte name gets one zero byte, a 12-byte value none.
        data.append(QByteArray((4 - text.size() % 4) % 4, '\0'));
    };
    // Each setting opens with its type, an unused byte, the name's length as 16 bits, the padded
    // name and a 32-bit serial, here 7.
    const auto header = [&](char type, const QByteArray &name) {
        data.append(type);
        data.append('\0');
        card16(static_cast<quint16>(name.size()));
        padded(name);
        card32(7);
    };
    // The first byte names the byte order, 1 for most significant first; three unused bytes, a
    // serial of 1 and a count of 3 settings follow.
    data.append(bigEndian ? '\1' : '\0');
    data.append(QByteArray(3, '\0'));
    card32(1);
    card32(3);
    header(0, "Net/DoubleClickTime");
    card32(400);
    header(2, "Gtk/Colour");
    // A colour value is four 16-bit channels.
    for (int i = 0; i < 4; ++i)
        card16(0xffff);
    header(1, "Net/ThemeName");
    card32(12);
    padded("Adwaita-dark");
    return data;
}

TEST(XSettings, FindsATextSettingPastOthersInEitherByteOrder)
{
    for (const bool bigEndian : {false, true}) {
        const QByteArray data = settings(bigEndian);
        EXPECT_EQ(xsettingsString(data, "Net/ThemeName"), QStringLiteral("Adwaita-dark")) << bigEndian;
        EXPECT_FALSE(xsettingsString(data, "Net/IconThemeName"));
        // Cut short anywhere: no answer, no read past the end.
        for (qsizetype size = 0; size < data.size() - 4; size += 3)
            EXPECT_FALSE(xsettingsString(data.left(size), "Net/ThemeName")) << size;
    }
}

} // namespace
} // namespace nookly
