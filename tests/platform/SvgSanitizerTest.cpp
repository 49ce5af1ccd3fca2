#include "platform/SvgSanitizer.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <gtest/gtest.h>

using namespace nookly;

namespace {

QByteArray svg(const QByteArray &body, const QByteArray &prolog = {})
{
    return prolog +
           "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"10\" height=\"10\">" +
           body + "</svg>";
}

QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(SvgSanitizerTest, KeepsOnlyReferencesInsideTheDocument)
{
    const QByteArray png = pngBytes().toBase64();
    struct Row {
        const char *what;
        QByteArray input;
        QList<QByteArray> kept;
        QList<QByteArray> gone;
    };
    const Row rows[] = {
        {"image of a file",
         svg("<image xlink:href=\"/etc/passwd\" width=\"5\" height=\"5\"/>"),
         {},
         {"passwd", "<image"}},
        {"image of the network", svg("<image href=\"https://example.org/a.png\"/>"), {}, {"example.org"}},
        {"embedded image",
         svg("<image href=\"data:image/png;base64," + png + "\"/>"),
         {"data:image/png;base64," + png},
         {}},
        {"use of a fragment", svg("<rect id=\"r\"/><use xlink:href=\"#r\"/>"), {"xlink:href=\"#r\""}, {}},
        {"use of another file", svg("<use xlink:href=\"other.svg#r\"/>"), {"<use"}, {"other.svg"}},
        {"fill from another file",
         svg("<rect fill=\"url(other.svg#g)\"/>"),
         {"fill=\"none\""},
         {"other.svg"}},
        {"fill from a fragment", svg("<rect fill=\"url(#g)\"/>"), {"url(#g)"}, {}},
        {"style sheet",
         svg("<style>@import url(a.css); rect { fill: url('b.svg#x') }</style>"),
         {"rect"},
         {"a.css", "b.svg"}},
        {"style attribute", svg("<rect style=\"fill:url(c.svg#x)\"/>"), {"fill:none"}, {"c.svg"}},
        {"style sheet instruction",
         svg("<rect/>", "<?xml-stylesheet href=\"d.css\"?>"),
         {"<rect"},
         {"d.css"}},
        {"external entity",
         svg("<text>&e;</text>", "<!DOCTYPE svg [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"),
         {"<text"},
         {"passwd", "ENTITY"}},
        {"internal entity",
         svg("<text>&e;</text>", "<!DOCTYPE svg [<!ENTITY e \"hello\">]>"),
         {"hello"},
         {"ENTITY"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const std::optional<QByteArray> out = svgSanitizer::sanitized(row.input);
        ASSERT_TRUE(out);
        for (const QByteArray &kept : row.kept)
            EXPECT_TRUE(out->contains(kept)) << out->constData();
        for (const QByteArray &gone : row.gone)
            EXPECT_FALSE(out->contains(gone)) << out->constData();
    }
}

TEST(SvgSanitizerTest, RefusesMalformedXml)
{
    EXPECT_FALSE(svgSanitizer::sanitized("<svg><rect></svg>"));
    EXPECT_FALSE(svgSanitizer::sanitized("\x1F\x8B not gzip"));
}

TEST(SvgSanitizerTest, EmbeddedPicturesAreKeptOnlyAsBitmapsTheirOwnBytesProve)
{
    const QByteArray png = pngBytes();
    // An SVG that would read a local file, hidden inside the outer one.
    const QByteArray inner =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "width=\"10\" height=\"10\"><image xlink:href=\"/etc/passwd\"/></svg>";
    const QByteArray innerBase64 = inner.toBase64();
    const QByteArray canonical = "data:image/png;base64," + png.toBase64();
    struct Row {
        const char *what;
        QByteArray href;
        bool kept; // as `canonical`
    };
    const Row rows[] = {
        {"nested SVG", "data:image/svg+xml;base64," + innerBase64, false},
        {"nested SVG after a space", " data:image/svg+xml;base64," + innerBase64, false},
        {"nested SVG after a line break and a tab", "\n\tdata:image/svg+xml;base64," + innerBase64, false},
        {"nested SVG as text", "data:image/svg+xml," + inner.toPercentEncoding(), false},
        {"nested SVG named a PNG", "data:image/png;base64," + innerBase64, false},
        {"XML", "data:text/xml;base64," + QByteArray("<?xml version=\"1.0\"?><a/>").toBase64(), false},
        {"GIF signature before markup", "data:image/gif;base64," + QByteArray("GIF89a<svg/>").toBase64(),
         false},
        {"compressed", "data:image/png;base64," + QByteArray("\x1F\x8B\x08\x00").toBase64(), false},
        {"not base64", "data:image/png;base64,%%%", false},
        {"PNG", canonical, true},
        {"PNG named an SVG", "data:image/svg+xml;base64," + png.toBase64(), true},
        {"PNG in capitals and broken lines", "DATA:IMAGE/PNG;BASE64," + png.toBase64().insert(8, "\n  "),
         true},
        {"PNG percent-encoded", "data:image/png," + png.toPercentEncoding(), true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // An image deep inside, a use and a fill naming the same target.
        const QByteArray input = svg("<g><defs><g><image width=\"5\" height=\"5\" xlink:href=\"" + row.href +
                                     "\"/></g></defs></g><use href=\"" + row.href +
                                     "\"/><rect style=\"fill:url(" + row.href.trimmed() + ")\"/>");
        const std::optional<QByteArray> out = svgSanitizer::sanitized(input);
        ASSERT_TRUE(out);
        EXPECT_FALSE(out->contains(innerBase64)) << out->constData();
        EXPECT_FALSE(out->contains("svg+xml")) << out->constData();
        EXPECT_EQ(out->contains("<image"), row.kept) << out->constData();
        EXPECT_EQ(out->count(canonical), row.kept ? 3 : 0) << out->constData();
        EXPECT_TRUE(out->contains("<use")) << out->constData();
    }
}
