#include "platform/Preferences.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>

namespace nookly::prefs {

namespace {

// On Linux the native format is an INI file, ~/.config/Nookly/Nookly.conf (XDG_CONFIG_HOME is
// honoured). The names are given here rather than taken from the application object so that
// every reader and writer agrees even before the application names are set.
class Store : public QSettings {
  public:
    Store()
        : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Nookly"),
                    QStringLiteral("Nookly"))
    {
    }
};

// The preferences are a handful of short values, a few hundred bytes; a file far beyond that
// is none of ours. QSettings reads its file whole at every use and takes about 3 bytes of
// memory and 70 ms per megabyte of it.
constexpr qint64 maxFileBytes = qint64(256) << 10;

// QSettings reads its file as soon as it is used; a FIFO in its place would block the launch
// for ever, a folder or device would be read as nothing and replaced, and a file of hundreds
// of megabytes would stall every read. Such a file is left alone: every value reads as missing
// and writes are dropped, so it is never overwritten.
bool fileIsUsable()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Nookly/Nookly.conf");
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT; // made on the first write
    const std::optional<FileIdentity> file = regularFileIdentity(path);
    return file && file->size <= maxFileBytes;
}

QString keyName(const char *key)
{
    return QString::fromUtf8(key);
}

QVariant stored(const char *key)
{
    if (!fileIsUsable())
        return {};
    return Store().value(keyName(key));
}

void store(const char *key, const QVariant &value)
{
    if (fileIsUsable())
        Store().setValue(keyName(key), value);
}

} // namespace

std::optional<QByteArray> data(const char *key)
{
    const QVariant value = stored(key);
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

void setData(const char *key, const QByteArray &value)
{
    store(key, value);
}

std::optional<QString> string(const char *key)
{
    const QVariant value = stored(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

void setString(const char *key, const QString &value)
{
    store(key, value);
}

std::optional<QStringList> stringList(const char *key)
{
    const QVariant value = stored(key);
    switch (value.typeId()) {
    case QMetaType::QStringList:
        return value.toStringList();
    case QMetaType::QString:
        // The INI file writes a one-element list exactly as a text, so a text reads back as one.
        return QStringList{value.toString()};
    default:
        return std::nullopt;
    }
}

void setStringList(const char *key, const QStringList &value)
{
    store(key, value);
}

std::optional<double> number(const char *key)
{
    const QVariant value = stored(key);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toDouble();
    case QMetaType::QString: {
        // Numbers come back from the file as text, written in the C locale.
        bool ok = false;
        const double parsed = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        if (ok)
            return parsed;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

void setNumber(const char *key, double value)
{
    store(key, value);
}

void remove(const char *key)
{
    if (fileIsUsable())
        Store().remove(keyName(key));
}

} // namespace nookly::prefs
