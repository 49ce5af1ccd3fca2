#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

#include <initializer_list>

namespace nookly {

// User-visible texts. The Chinese literals are their own lookup keys; the English
// translations live in resources/translations/nookly_en.ts (one context, "Nookly"), compiled
// at build and installed at launch by installTranslator().
//
//   text("添加文件…")                         a literal looked up in the current language
//   format(text("移除所选 %lld 项"), {n})      a literal with placeholders, filled
//   format(text("导出所选 %lld 个图标…", n), {n})  the same, worded for the count n
//   formatKey("export.batch.done.format", "✓ 已导出 %lld 个 imageset 到 %@", n, {n, path})
//                                             a dotted key worded for the count n: its
//                                             translation, or the Chinese default
QString text(const char *key);

// The same for a literal whose wording depends on a count: the translation's plural form for
// `count` (English has one form for 1 and one for every other number). The count itself is
// filled in with format().
QString text(const char *key, qint64 count);

// Fills printf-style placeholders: "%lld" (64-bit integer), "%@" (text) and their positional
// forms "%1$lld", "%2$@"; "%%" is a percent sign. Integers are written without grouping.
// A placeholder without an argument is left as it stands.
QString format(const QString &pattern, std::initializer_list<QVariant> args);

// Looks up a dotted format key; when it has no translation, `defaultFormat` is used.
QString formatKey(const char *key, const char *defaultFormat, std::initializer_list<QVariant> args);
// The same, worded for `count` as text(key, count) words a literal ("1 icon", "2 icons").
QString formatKey(const char *key, const char *defaultFormat, qint64 count,
                  std::initializer_list<QVariant> args);

// Looks up a catalog key ("appName", "restore"): its translation, or its Chinese text when the
// interface has none (the Chinese interface installs no catalogue).
QString catalogText(const char *key, const char *chineseText);
// The same, worded for `count`.
QString catalogText(const char *key, const char *chineseText, qint64 count);

// The interface language stored in the preferences: "system", "zh-Hans" or "en". An unknown
// stored choice reads as "en"; without a choice the first stored preferred language decides.
QString languagePreference();

// Stores the user's choice ("system", "zh-Hans" or "en") for the next launch: the choice itself,
// and the one-element preferred-language list for a language ("system" removes that list).
void setLanguagePreference(const QString &value);

// Whether the interface shows English for the stored `language` ("system", "zh-Hans" or
// "en") on a system whose locale is `system`: for "system", unless the system speaks Chinese.
bool showsEnglish(const QString &language, const QLocale &system);

// Chooses and installs the translator for the language stored in the preferences (read once
// at launch): English for "en", none for "zh-Hans", and for "system" none when the system
// language is Chinese and English otherwise. Installing again replaces the translator.
void installTranslator();

} // namespace nookly

// Marks a literal for the translation file without translating it where it stands.
#define NOOKLY_TEXT_NOOP(key) key
