#include "platform/Text.h"

#include "platform/Preferences.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

namespace nookly {

namespace {

const char *const context = "Nookly";

// Where qt_add_translations embeds the compiled English catalogue.
const char *const englishCatalogue = ":/i18n/nookly_en.qm";

QString placeholderText(qsizetype position, const QString &conversion)
{
    return QLatin1Char('%') + (position > 0 ? QString::number(position) + QLatin1Char('$') : QString()) +
           conversion;
}

std::optional<QString> converted(const QVariant &arg, const QString &conversion)
{
    if (conversion == u"@")
        return arg.toString();
    bool ok = false;
    const qlonglong value = arg.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return QString::number(value); // plain digits: no grouping, no locale digits
}

} // namespace

QString text(const char *key)
{
    return QCoreApplication::translate(context, key);
}

namespace {

// Qt picks plural forms by an int; counts beyond it are plural in every language we ship.
int pluralCount(qint64 count)
{
    return static_cast<int>(std::clamp<qint64>(count, INT_MIN, INT_MAX));
}

// The key's translation, or nothing when the catalogue has none (Qt then returns the key).
std::optional<QString> translation(const char *key, int count)
{
    QString translated = QCoreApplication::translate(context, key, nullptr, count);
    if (translated == QString::fromUtf8(key))
        return std::nullopt;
    return translated;
}

} // namespace

QString text(const char *key, qint64 count)
{
    return QCoreApplication::translate(context, key, nullptr, pluralCount(count));
}

QString format(const QString &pattern, std::initializer_list<QVariant> args)
{
    const std::vector<QVariant> values(args);
    QString out;
    out.reserve(pattern.size());
    qsizetype next = 0; // the argument of the next placeholder without a position
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        if (pattern.mid(i + 1, 1) == u"%") {
            out += u'%';
            i += 2;
            continue;
        }
        qsizetype j = i + 1;
        qsizetype position = 0;
        while (j < pattern.size() && pattern.at(j).isDigit() && pattern.at(j).unicode() < 128)
            ++j;
        if (j > i + 1 && j < pattern.size() && pattern.at(j) == u'$') {
            position = pattern.mid(i + 1, j - i - 1).toLongLong();
            ++j;
        } else {
            j = i + 1;
        }
        QString conversion;
        if (pattern.mid(j, 3) == u"lld")
            conversion = QStringLiteral("lld");
        else if (pattern.mid(j, 1) == u"@")
            conversion = QStringLiteral("@");
        if (conversion.isEmpty() || (j > i + 1 && position == 0)) {
            // Not a placeholder this helper knows: kept as written.
            out += c;
            ++i;
            continue;
        }
        const qsizetype index = position > 0 ? position - 1 : next++;
        std::optional<QString> value;
        if (index < qsizetype(values.size()))
            value = converted(values[size_t(index)], conversion);
        out += value ? *value : placeholderText(position, conversion);
        i = j + conversion.size();
    }
    return out;
}

QString formatKey(const char *key, const char *defaultFormat, std::initializer_list<QVariant> args)
{
    return format(translation(key, -1).value_or(QString::fromUtf8(defaultFormat)), args);
}

QString formatKey(const char *key, const char *defaultFormat, qint64 count,
                  std::initializer_list<QVariant> args)
{
    return format(translation(key, pluralCount(count)).value_or(QString::fromUtf8(defaultFormat)), args);
}

QString catalogText(const char *key, const char *chineseText)
{
    return translation(key, -1).value_or(QString::fromUtf8(chineseText));
}

QString catalogText(const char *key, const char *chineseText, qint64 count)
{
    return translation(key, pluralCount(count)).value_or(QString::fromUtf8(chineseText));
}

QString languagePreference()
{
    if (const std::optional<QString> stored = prefs::string(prefs::languagePreference)) {
        if (*stored == u"system" || *stored == u"zh-Hans" || *stored == u"en")
            return *stored;
        return QStringLiteral("en");
    }
    const std::optional<QStringList> preferred = prefs::stringList(prefs::appleLanguages);
    if (!preferred || preferred->isEmpty())
        return QStringLiteral("system");
    const QString &first = preferred->first();
    if (first.startsWith(u"zh-Hans"))
        return QStringLiteral("zh-Hans");
    if (first.startsWith(u"en"))
        return QStringLiteral("en");
    return QStringLiteral("system");
}

void setLanguagePreference(const QString &value)
{
    prefs::setString(prefs::languagePreference, value);
    if (value == u"system")
        prefs::remove(prefs::appleLanguages);
    else
        prefs::setStringList(prefs::appleLanguages, {value});
}

bool showsEnglish(const QString &language, const QLocale &system)
{
    return language == u"en" || (language == u"system" && system.language() != QLocale::Chinese);
}

void installTranslator()
{
    // Main thread only, like the translators of the application object it changes. Ours is the
    // English catalogue; Qt's own (standard buttons, file dialogs) speaks Chinese in the Chinese
    // interface, from the system's Qt translations when they are installed.
    static QTranslator *ours = nullptr;
    static QTranslator *qts = nullptr;
    for (QTranslator **slot : {&ours, &qts}) {
        if (*slot) {
            QCoreApplication::removeTranslator(*slot);
            delete *slot;
            *slot = nullptr;
        }
    }
    const QString language = languagePreference();
    const bool english = showsEnglish(language, QLocale::system());
    auto install = [](QTranslator *&slot, const QString &file, const QString &folder) {
        auto *translator = new QTranslator;
        if (translator->load(file, folder) && QCoreApplication::installTranslator(translator))
            slot = translator;
        else
            delete translator;
    };
    if (english)
        install(ours, QString::fromLatin1(englishCatalogue), QString());
    else
        install(qts, QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));

    // A chosen language is the formatting language too (dates, as the session list shows
    // them), keeping the system's region; following the system keeps the system's locale.
    const QLocale system = QLocale::system();
    if (language == u"en")
        QLocale::setDefault(QLocale(QLocale::English, system.language() == QLocale::English
                                                          ? system.territory()
                                                          : QLocale::UnitedStates));
    else if (language == u"zh-Hans")
        QLocale::setDefault(
            QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript,
                    system.language() == QLocale::Chinese ? system.territory() : QLocale::China));
    else
        QLocale::setDefault(system);
}

} // namespace nookly
