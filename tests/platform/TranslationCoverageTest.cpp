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

#include <algorithm>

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

// The arguments of the call whose "(" stands at `open`, split at the commas outside nested
// brackets, braces and literals.
QStringList callArguments(const QString &code, qsizetype open)
{
    QStringList arguments{QString()};
    int depth = 0;
    for (qsizetype i = open + 1; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype start = i;
            for (++i; i < code.size() && code[i] != c; ++i)
                if (code[i] == u'\\')
                    ++i;
            arguments.last() += code.mid(start, i - start + 1);
            continue;
        }
        if (c == u'(' || c == u'{' || c == u'[')
            ++depth;
        if (c == u')' || c == u'}' || c == u']') {
            if (depth == 0)
                break;
            --depth;
        }
        if (c == u',' && depth == 0)
            arguments.append(QString());
        else
            arguments.last() += c;
    }
    return arguments;
}

// Every lookup in the application's sources of a text that may be worded for a count: the key,
// whether the count was passed with it, and where.
struct Lookup {
    QString key;
    bool counted;
    QString where;
};

QList<Lookup> lookupsInSources()
{
    // text("key"[, n]), formatKey("key", "default"[, n], {…}), catalogText("key", "chinese"[, n]).
    static const QRegularExpression call(
        QStringLiteral(R"re(\b(text|formatKey|catalogText)\(\s*"((?:[^"\\\n]|\\.)*)")re"));
    static const QStringList skipped = {QStringLiteral("tests"), QStringLiteral("bench")};
    QList<Lookup> lookups;
    QDirIterator files(kSourceDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = QDir(kSourceDir).relativeFilePath(path);
        const QString folder = relative.section(u'/', 0, 0);
        if (skipped.contains(folder) || folder.startsWith(u'.') || folder.startsWith(QLatin1String("build")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString code = withoutComments(QString::fromUtf8(file.readAll()));
        for (const QRegularExpressionMatch &match : call.globalMatch(code)) {
            const QString function = match.captured(1);
            const qsizetype open = code.indexOf(u'(', match.capturedStart(1));
            const qsizetype arguments = callArguments(code, open).size();
            const qsizetype withCount = function == u"text" ? 2 : function == u"formatKey" ? 4 : 3;
            const qsizetype line = code.left(match.capturedStart()).count(u'\n') + 1;
            lookups.append({unescaped(match.captured(2)), arguments == withCount,
                            relative + u':' + QString::number(line)});
        }
    }
    return lookups;
}

// The sources of the catalogue's messages with plural forms, and the English texts of the others.
void readCatalogue(const QString &path, QSet<QString> &numerus, QStringList &singleTexts)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    bool plural = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("message")) {
            plural = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (xml.isStartElement() && xml.name() == QLatin1String("source")) {
            const QString source = xml.readElementText();
            if (plural)
                numerus.insert(source);
        } else if (xml.isStartElement() && xml.name() == QLatin1String("translation") && !plural) {
            singleTexts.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        }
    }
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

TEST(TranslationCoverage, TextsWordedForACountAreLookedUpWithTheirCount)
{
    QSet<QString> numerus;
    QStringList singleTexts;
    readCatalogue(kSourceDir + QStringLiteral("/resources/translations/nookly_en.ts"), numerus, singleTexts);
    ASSERT_TRUE(numerus.contains(QStringLiteral("preview.iconCount.format")));

    const QList<Lookup> lookups = lookupsInSources();
    // The scan tells the two kinds of call apart.
    const auto found = [&](const char *key, bool counted) {
        return std::any_of(lookups.cbegin(), lookups.cend(), [&](const Lookup &l) {
            return l.key == QString::fromUtf8(key) && l.counted == counted;
        });
    };
    ASSERT_TRUE(found("导出所选 %lld 个图标…", true));
    ASSERT_TRUE(found("preview.iconCount.format", true));
    ASSERT_TRUE(found("模板图标", false));

    // A text with plural forms looked up without its count shows the plural for one ("1 icons"),
    // and a count passed for a text without them is a plural form the catalogue forgot.
    QStringList wrong;
    for (const Lookup &lookup : lookups)
        if (lookup.counted != numerus.contains(lookup.key))
            wrong.append(lookup.where +
                         (lookup.counted
                              ? QStringLiteral(": counted, no plural forms: \"")
                              : QStringLiteral(": plural forms, looked up without the count: \"")) +
                         lookup.key + u'"');
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();

    // No English text leaves its count's wording to the reader.
    for (const QString &english : singleTexts)
        EXPECT_FALSE(english.contains(QStringLiteral("(s)"))) << english.toStdString();
}

} // namespace
} // namespace nookly
