/*
 * Checks jsonText::quoted against exact expected outputs, then parses each result back with Qt's
 * JSON reader. This shows that the escaping is both minimal and readable as JSON.
 */
#include "platform/JsonText.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace nookly {
namespace {

TEST(JsonText, QuotesAndEscapesWhatJsonRequiresOnly)
{
    struct Case {
        QString value;
        QString quoted;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("\"\"")},
        {QStringLiteral("a\"b\\c"), QStringLiteral("\"a\\\"b\\\\c\"")},
        {QStringLiteral("\n\r\t"), QStringLiteral("\"\\n\\r\\t\"")},
        {QString(QChar(0x01)) + QChar(0x1F) + QChar(0x20) + QChar(0x7F),
         QStringLiteral("\"\\u0001\\u001f \x7F\"")},
        {QStringLiteral("/é/图.svg"), QStringLiteral("\"/é/图.svg\"")},
    };
    for (const Case &c : cases) {
        const QString quoted = jsonText::quoted(c.value);
        EXPECT_EQ(quoted, c.quoted) << quoted.toStdString();
        // Reads back as the same text.
        QJsonParseError error;
        // Wrapped in brackets because QJsonDocument parses only an array or object at top level,
        // not a bare string.
        const QJsonDocument document = QJsonDocument::fromJson(('[' + quoted + ']').toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << quoted.toStdString();
        EXPECT_EQ(document[0].toString(), c.value);
    }
}

} // namespace
} // namespace nookly
