#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace nookly {

// The user's preferences: QSettings in INI format under organisation and application "Nookly"
// (~/.config/Nookly/Nookly.conf). Keys are the application's own, unchanged; each key is
// declared once below with its type. A value stored with another type reads as missing.
namespace prefs {

inline constexpr const char *previewSettings = "tq.previewSettings";           // data: JSON bytes
inline constexpr const char *lastExportDir = "tq.lastExportDir";               // text: absolute path
inline constexpr const char *languagePreference = "nookly.languagePreference"; // "system", "zh-Hans", "en"
inline constexpr const char *appleLanguages = "AppleLanguages";                // list of texts, one element
inline constexpr const char *pixelInspectionZoom = "pixelInspection.zoom";     // floating point, default 8

std::optional<QByteArray> data(const char *key);
void setData(const char *key, const QByteArray &value);

std::optional<QString> string(const char *key);
void setString(const char *key, const QString &value);

// The INI file writes a one-element list exactly as a text, so a text reads as a one-element list.
std::optional<QStringList> stringList(const char *key);
void setStringList(const char *key, const QStringList &value);

// The INI file keeps numbers as text; a text that is a number in the C locale reads as one.
std::optional<double> number(const char *key);
void setNumber(const char *key, double value);

void remove(const char *key);

} // namespace prefs
} // namespace nookly
