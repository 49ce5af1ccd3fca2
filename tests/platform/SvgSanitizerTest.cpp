#include "platform/SvgSanitizer.h"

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

} // namespace

TEST(SvgSanitizerTest, KeepsOnlyReferencesInsideTheDocument)
{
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
         svg("<image href=\"data:image/png;base64,AAAA\"/>"),
         {"data:image/png;base64,AAAA"},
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
        const std::optional<QByteArray> out = svgsanitizer::sanitized(row.input);
        ASSERT_TRUE(out);
        for (const QByteArray &kept : row.kept)
            EXPECT_TRUE(out->contains(kept)) << out->constData();
        for (const QByteArray &gone : row.gone)
            EXPECT_FALSE(out->contains(gone)) << out->constData();
    }
}

TEST(SvgSanitizerTest, RefusesMalformedXml)
{
    EXPECT_FALSE(svgsanitizer::sanitized("<svg><rect></svg>"));
    EXPECT_FALSE(svgsanitizer::sanitized("\x1F\x8B not gzip"));
}
