// Every text the code looks up has an English entry in the hand-kept catalogue. The sources are
// read as they stand when the test runs, so texts added anywhere are checked without a list.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace nookly {
namespace {

const QString kSourceDir = QStringLiteral(NOOKLY_SOURCE_DIR);

// The text with its comments blanked out (line breaks kept, so line numbers stay), string and
// character literals left alone: a "//" inside a literal is no comment.
QString withoutComments(const QString &source)
{
    QString result = source;
    enum class State { code, string, character, lineComment, blockComment } state = State::code;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result[i];
        const QChar next = i + 1 < result.size() ? result[i + 1] : QChar();
        switch (state) {
        case State::code:
            if (c == u'"')
                state = State::string;
            else if (c == u'\'')
                state = State::character;
            else if (c == u'/' && next == u'/')
                state = State::lineComment;
            else if (c == u'/' && next == u'*')
                state = State::blockComment;
            break;
        case State::string:
        case State::character:
            if (c == u'\\')
                ++i;
            else if (c == (state == State::string ? u'"' : u'\''))
                state = State::code;
            break;
        case State::lineComment:
            if (c == u'\n')
                state = State::code;
            else
                result[i] = u' ';
            break;
        case State::blockComment:
            if (c == u'*' && next == u'/') {
                result[i] = u' ';
                result[i + 1] = u' ';
                ++i;
                state = State::code;
            } else if (c != u'\n') {
                result[i] = u' ';
            }
            break;
        }
    }
    return result;
}

QString unescaped(const QString &literal)
{
    QString result;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        if (literal[i] != u'\\' || i + 1 == literal.size()) {
            result.append(literal[i]);
            continue;
        }
        const QChar escaped = literal[++i];
        result.append(escaped == u'n' ? QChar(u'\n') : escaped == u't' ? QChar(u'\t') : escaped);
    }
    return result;
}

// Each key looked up in the application's sources, with where it is looked up first.
QMap<QString, QString> keysInSources()
{
    // text("…"), text("…", n), tr("…"), NOOKLY_TEXT_NOOP("…") and the key of formatKey("key", "default", …).
    static const QRegularExpression lookup(
        QStringLiteral(R"re(\b(?:text|tr|NOOKLY_TEXT_NOOP|formatKey)\(\s*"((?:[^"\\\n]|\\.)*)")re"));
    static const QStringList skipped = {QStringLiteral("tests"), QStringLiteral("bench")};
    QMap<QString, QString> keys;
    const QStringList folders = QDir(kSourceDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &folder : folders) {
        if (skipped.contains(folder) || folder.startsWith(u'.') || folder.startsWith(QLatin1String("build")))
            continue;
        QDirIterator files(kSourceDir + u'/' + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString code = withoutComments(QString::fromUtf8(file.readAll()));
            for (const QRegularExpressionMatch &match : lookup.globalMatch(code)) {
                const QString key = unescaped(match.captured(1));
                const qsizetype line = code.left(match.capturedStart()).count(u'\n') + 1;
                if (!keys.contains(key))
                    keys.insert(key, QDir(kSourceDir).relativeFilePath(path) + u':' + QString::number(line));
            }
        }
    }
    return keys;
}

// The sources of the catalogue's messages that carry an English text. A message with more
// than one source (what a line-wise merge of two branches' entries can leave) is a fault: only
// one of its texts would be translated.
QSet<QString> translatedSources(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> sources;
    QXmlStreamReader xml(&file);
    QString source;
    bool translated = false;
    int sourcesInMessage = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("message")) {
            source.clear();
            translated = false;
            sourcesInMessage = 0;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
            EXPECT_EQ(++sourcesInMessage, 1) << "a message holds a second source, \"" << source.toStdString()
                                             << "\", at line " << xml.lineNumber();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString english = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            translated = type.isEmpty() && !english.isEmpty();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message") && translated) {
            sources.insert(source);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return sources;
}

TEST(TranslationCoverage, EveryTextTheCodeLooksUpHasAnEnglishEntry)
{
    const QMap<QString, QString> keys = keysInSources();
    // The scan works: texts known to be looked up are found.
    ASSERT_TRUE(keys.contains(QStringLiteral("添加文件…")));
    ASSERT_TRUE(keys.contains(QStringLiteral("导出所选 %lld 个图标…")));

    const QSet<QString> english =
        translatedSources(kSourceDir + QStringLiteral("/resources/translations/nookly_en.ts"));
    ASSERT_FALSE(english.isEmpty());
    QStringList missing;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        if (!english.contains(it.key()))
            missing.append(it.value() + QStringLiteral(": \"") + it.key() + u'"');
    EXPECT_TRUE(missing.isEmpty()) << "no English entry for:\n" << missing.join(u'\n').toStdString();
}

} // namespace
} // namespace nookly
