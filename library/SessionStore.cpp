#include "library/SessionStore.h"

#include "platform/FileLock.h"
#include "platform/JsonText.h"
#include "platform/KeptGenerations.h"
#include "platform/RegularFile.h"
#include "platform/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStandardPaths>
#include <QTimeZone>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>

#include <sys/stat.h>

namespace nookly {

namespace {

// Dates are stored as seconds since 2001-01-01 00:00:00 UTC.
constexpr qint64 referenceDateMSecs = 978307200000;
// About ±300,000 years: well inside what QDateTime holds, far beyond any real record. A
// date beyond it is a number all the same, so it is read as this bound rather than making the
// whole history unreadable (and lost at the next write).
constexpr double maxAbsSeconds = 1.0e13;
// Eight records of a few hundred paths each are far below this; a larger file is no history.
constexpr qint64 maxFileBytes = qint64(64) << 20;

bool isCanonicalUuidText(const QString &text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

std::optional<SessionRecord> decodeRecord(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue files = object.value(QLatin1String("files"));
    const QJsonValue updatedAt = object.value(QLatin1String("updatedAt"));
    if (!id.isString() || !isCanonicalUuidText(id.toString()) || !files.isArray() || !updatedAt.isDouble())
        return std::nullopt;
    const double number = updatedAt.toDouble();
    if (std::isnan(number))
        return std::nullopt;
    const double seconds = std::clamp(number, -maxAbsSeconds, maxAbsSeconds);

    SessionRecord record;
    record.id = QUuid::fromString(id.toString());
    const QJsonArray paths = files.toArray();
    for (const QJsonValue &path : paths) {
        if (!path.isString())
            return std::nullopt;
        record.files.append(path.toString());
    }
    record.updatedAt = QDateTime::fromMSecsSinceEpoch(
        referenceDateMSecs + qint64(std::llround(seconds * 1000.0)), QTimeZone::utc());
    return record;
}

void appendNumber(QByteArray &out, double value)
{
    // Shortest text that reads back as the same double, whatever the locale.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr - buffer);
}

// The keys are written in the record's field order, which QJsonObject would sort away.
// None when a record has no valid date.
std::optional<QByteArray> encode(const QList<SessionRecord> &records)
{
    QByteArray out("[");
    for (qsizetype i = 0; i < records.size(); ++i) {
        const SessionRecord &record = records.at(i);
        if (!record.updatedAt.isValid())
            return std::nullopt;
        if (i > 0)
            out.append(',');
        out.append("{\"id\":");
        out.append(jsonText::quoted(record.id.toString(QUuid::WithoutBraces).toUpper()).toUtf8());
        out.append(",\"files\":[");
        for (qsizetype f = 0; f < record.files.size(); ++f) {
            if (f > 0)
                out.append(',');
            out.append(jsonText::quoted(record.files.at(f)).toUtf8());
        }
        out.append("],\"updatedAt\":");
        appendNumber(out, double(record.updatedAt.toMSecsSinceEpoch() - referenceDateMSecs) / 1000.0);
        out.append('}');
    }
    out.append(']');
    return out;
}

enum class FileState { missing, readable, unreadable };

struct History {
    FileState file = FileState::missing;
    QList<SessionRecord> records; // in file order
};

// The records in file order. A file that is there but cannot be read (not a regular file,
// too large, not JSON, or one bad record) reads as no records, and says so: it is kept aside
// before anything replaces it.
History readHistory(const QString &path)
{
    if (path.isEmpty())
        return {FileState::unreadable, {}};
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT) {
        // A dangling symbolic link is no history either, but there is nothing to keep.
        return {FileState::missing, {}};
    }
    // Opened only when a regular file: a FIFO in its place would block the launch for ever.
    const std::optional<QByteArray> bytes = readRegularFile(path, maxFileBytes);
    if (!bytes)
        return {FileState::unreadable, {}};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {FileState::unreadable, {}};

    History history{FileState::readable, {}};
    const QJsonArray array = document.array();
    for (const QJsonValue &value : array) {
        auto record = decodeRecord(value);
        if (!record)
            return {FileState::unreadable, {}}; // one bad record makes the whole history unreadable
        history.records.append(std::move(*record));
    }
    return history;
}

// Names under which unreadable generations of the history are kept, the first one as the file
// has always been kept. A few: a generation goes only when all its records are in the new file.
QStringList keptNames(const QString &path)
{
    const QString first = path + QStringLiteral(".bak");
    return {first, first + QStringLiteral(".2"), first + QStringLiteral(".3"), first + QStringLiteral(".4")};
}

// Whether the history file at `kept` reads whole and each of its records is in `records`, so
// nothing of it is lost when it goes.
bool heldIn(const QString &kept, const QList<SessionRecord> &records)
{
    const History history = readHistory(kept);
    return history.file == FileState::readable &&
           std::all_of(history.records.cbegin(), history.records.cend(),
                       [&](const SessionRecord &record) { return records.contains(record); });
}

// Instances sharing the data folder wait for each other this long at most. A holder keeps the
// lock for one read and one synced write of a small file.
constexpr std::chrono::seconds kLockPatience{5};

// The read-modify-write of every writer. It runs under the data folder's lock, so instances
// sharing the folder take turns and none writes over a record another has just added. A file
// that cannot be read is kept under a name of its own before it is replaced; when it cannot
// be kept, nothing is written and recording waits until the file reads again. A symbolic link
// to a readable history is written through (the history lives where the user put it); one to
// anything else is kept as the link and replaced, never written through.
void update(const std::function<QList<SessionRecord>(QList<SessionRecord>)> &change)
{
    const QString path = sessionsFileURL().toLocalFile();
    if (path.isEmpty())
        return;
    const FileLock lock(path + QStringLiteral(".lock"), kLockPatience);
    if (lock.state() == FileLock::State::busy)
        return; // as a failed write: another instance holds the history far longer than it should
    History history = readHistory(path);
    const QList<SessionRecord> records = change(std::move(history.records));
    const std::optional<QByteArray> bytes = encode(records);
    if (!bytes)
        return;
    if (history.file != FileState::unreadable) {
        replaceFileContents(path, *bytes); // a failure leaves the old history in place; nobody is told
        return;
    }
    if (!keepGeneration(path, keptNames(path), [&](const QString &kept) { return heldIn(kept, records); }))
        return; // better no new history than one that destroys the old
    replaceEntryContents(path, *bytes);
}

} // namespace

QUrl sessionsFileURL()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    const QString folder = base + QStringLiteral("/Nookly");
    QDir().mkpath(folder); // a failure shows later as an unreadable or unwritable file
    return QUrl::fromLocalFile(folder + QStringLiteral("/sessions.json"));
}

QList<SessionRecord> loadSessions()
{
    QList<SessionRecord> records = readHistory(sessionsFileURL().toLocalFile()).records;
    sortSessionsNewestFirst(records);
    return records;
}

void sortSessionsNewestFirst(QList<SessionRecord> &records)
{
    std::stable_sort(records.begin(), records.end(), [](const SessionRecord &a, const SessionRecord &b) {
        return a.updatedAt > b.updatedAt;
    });
}

void addSessionRecord(const SessionRecord &record)
{
    update([&](QList<SessionRecord> records) {
        constexpr qsizetype maxRecords = 8;
        sortSessionsNewestFirst(records);
        records.prepend(record);
        if (records.size() > maxRecords)
            records.resize(maxRecords);
        return records;
    });
}

void saveSessions(const QList<SessionRecord> &records)
{
    update([&](const QList<SessionRecord> &) { return records; });
}

void deleteSession(const QUuid &id)
{
    update([&](QList<SessionRecord> records) {
        sortSessionsNewestFirst(records);
        records.removeIf([&](const SessionRecord &record) { return record.id == id; });
        return records;
    });
}

} // namespace nookly
