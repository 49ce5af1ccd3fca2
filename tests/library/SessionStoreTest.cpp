/*
 * Checks the session history kept in sessions.json in the Nookly data folder. loadSessions reads
 * it, while saveSessions, addSessionRecord and deleteSession rewrite it. SetUp removes the folder,
 * so every test starts with no history, no kept copies and no lock file. The tests fix the exact
 * bytes written, show that one bad record makes the whole file read as empty, and show that an
 * unreadable file is kept as .bak, then .bak.2, before a new file replaces it. They also cover
 * newest-first ordering, the cap of eight records, and that a write cut short leaves the old file
 * in place.
 */
#include "library/SessionStore.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimeZone>
#include <QUuid>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

using namespace nookly;

namespace {

QString folder()
{
    // This has to match the store's own folder, which is checked through sessionsFileURL.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Nookly";
}

QString filePath()
{
    return folder() + "/sessions.json";
}

QByteArray fileBytes()
{
    QFile file(filePath());
    // A missing file reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray keptBytes()
{
    QFile file(filePath() + ".bak");
    // "(none)" tells a missing kept copy apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

void writeBytes(const QByteArray &bytes)
{
    QDir().mkpath(folder());
    QFile file(filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Seconds after 2001-01-01 00:00:00 UTC.
QDateTime at(double seconds)
{
    // Seconds become whole milliseconds, so 787654321.125 round-trips exactly.
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).addMSecs(qint64(seconds * 1000));
}

SessionRecord record(double seconds, QStringList files = {"/icons/a.png"})
{
    return SessionRecord{QUuid::createUuid(), std::move(files), at(seconds)};
}

class SessionStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { QDir(folder()).removeRecursively(); }
};

} // namespace

TEST_F(SessionStoreTest, MissingFileReadsEmptyAndCreatesTheFolder)
{
    EXPECT_TRUE(loadSessions().isEmpty());
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    EXPECT_EQ(sessionsFileURL(), QUrl::fromLocalFile(filePath()));

    const SessionRecord first = record(1);
    addSessionRecord(first);
    EXPECT_EQ(loadSessions(), QList<SessionRecord>{first});
}

TEST_F(SessionStoreTest, WritesCompactArrayInFieldOrder)
{
    // The id is written in upper case without braces, quotes inside paths are escaped, and
    // non-ASCII is written as raw UTF-8. updatedAt is stored as seconds from the test's epoch,
    // fraction included.
    const SessionRecord r{QUuid::fromString(QStringLiteral("0f0e0d0c-0b0a-4908-8706-050403020100")),
                          {"/a \"quoted\"/b.png", QStringLiteral("/\u00e9/c.svg")},
                          at(787654321.125)};
    saveSessions({r});
    EXPECT_EQ(fileBytes(), QStringLiteral("[{\"id\":\"0F0E0D0C-0B0A-4908-8706-050403020100\",\"files\":"
                                          "[\"/a \\\"quoted\\\"/b.png\",\"/\u00e9/c.svg\"],"
                                          "\"updatedAt\":787654321.125}]")
                               .toUtf8());
    EXPECT_EQ(loadSessions(), QList<SessionRecord>{r});

    saveSessions({});
    EXPECT_EQ(fileBytes(), "[]");
}

TEST_F(SessionStoreTest, ReadsLowerCaseIdsAndIgnoresFurtherKeys)
{
    writeBytes(
        R"([{"files":["/x.png"],"extra":1,"updatedAt":10,"id":"0f0e0d0c-0b0a-4908-8706-050403020100"}])");
    const QList<SessionRecord> records = loadSessions();
    ASSERT_EQ(records.size(), 1);
    // A lower-case id in the file is accepted, and key order does not matter.
    EXPECT_EQ(records.first().id,
              QUuid::fromString(QStringLiteral("{0f0e0d0c-0b0a-4908-8706-050403020100}")));
    EXPECT_EQ(records.first().files, QStringList{"/x.png"});
    EXPECT_EQ(records.first().updatedAt, at(10));
}

TEST_F(SessionStoreTest, FarDatesAreReadAsTheFarthestDateKept)
{
    writeBytes(R"([{"id":"0F0E0D0C-0B0A-4908-8706-050403020100","files":["/a.png"],"updatedAt":1},)"
               R"({"id":"1F0E0D0C-0B0A-4908-8706-050403020100","files":["/b.png"],"updatedAt":1e300},)"
               R"({"id":"2F0E0D0C-0B0A-4908-8706-050403020100","files":["/c.png"],"updatedAt":-1e300}])");
    const QList<SessionRecord> records = loadSessions();
    ASSERT_EQ(records.size(), 3);
    // 1e300 and -1e300 are clamped to the farthest dates kept, not rejected, and then sorted
    // newest first: b, a, c.
    EXPECT_EQ(records.at(0).files, QStringList{"/b.png"});
    EXPECT_EQ(records.at(1).files, QStringList{"/a.png"});
    EXPECT_EQ(records.at(2).files, QStringList{"/c.png"});
    EXPECT_GT(records.at(0).updatedAt, at(1e12));
    EXPECT_LT(records.at(2).updatedAt, at(-1e12));
}

TEST_F(SessionStoreTest, OneBadRecordMakesTheWholeFileUnreadable)
{
    const char *good = R"({"id":"0F0E0D0C-0B0A-4908-8706-050403020100","files":[],"updatedAt":1})";
    // In order: missing date, a non-string file, files not given as an array, a date as text, a
    // braced id, an invalid id, and a non-object entry.
    const QByteArray bad[] = {
        R"({"id":"0F0E0D0C-0B0A-4908-8706-050403020100","files":[]})",
        R"({"id":"0F0E0D0C-0B0A-4908-8706-050403020100","files":[1],"updatedAt":1})",
        R"({"id":"0F0E0D0C-0B0A-4908-8706-050403020100","files":"/a.png","updatedAt":1})",
        R"({"id":"0F0E0D0C-0B0A-4908-8706-050403020100","files":[],"updatedAt":"1"})",
        R"({"id":"{0F0E0D0C-0B0A-4908-8706-050403020100}","files":[],"updatedAt":1})",
        R"({"id":"not-a-uuid","files":[],"updatedAt":1})",
        R"(17)",
    };
    for (const QByteArray &record : bad) {
        SCOPED_TRACE(record.constData());
        writeBytes('[' + QByteArray(good) + ',' + record + ']');
        EXPECT_TRUE(loadSessions().isEmpty());
    }
    // A top-level object, a truncated array, and bytes that are not valid UTF-8.
    for (const QByteArray &file : {QByteArray("{}"), QByteArray("[{"), QByteArray("\xff\xfe")}) {
        writeBytes(file);
        EXPECT_TRUE(loadSessions().isEmpty());
    }

    // The next record replaces the unreadable file.
    const SessionRecord fresh = record(5);
    addSessionRecord(fresh);
    EXPECT_EQ(loadSessions(), QList<SessionRecord>{fresh});
}

TEST_F(SessionStoreTest, AnUnreadableHistoryIsKeptBesideItBeforeANewFileReplacesIt)
{
    const QByteArray good =
        R"({"id":"0F0E0D0C-0B0A-4908-8706-050403020100","files":["/a.png"],"updatedAt":1})";
    // The array is 5000 levels deep, and the row expects it to read as unreadable.
    const QByteArray nested = QByteArray(5000, '[') + QByteArray(5000, ']');
    struct Row {
        const char *label;
        QByteArray bytes;    // the file, or its start when padded
        qint64 paddedTo = 0; // a sparse file of this size
    };
    const Row rows[] = {
        {"a bad id", '[' + good + R"(,{"id":"7","files":[],"updatedAt":2}])"},
        {"a date as text", '[' + good +
                               R"(,{"id":"1F0E0D0C-0B0A-4908-8706-050403020100","files":[],)"
                               R"("updatedAt":"2024-05-01T10:00:00Z"}])"},
        {"deep nesting", '[' + good + R"(,{"id":"1F0E0D0C-0B0A-4908-8706-050403020100","files":)" + nested +
                             R"(,"updatedAt":2}])"},
        {"over the size limit", '[' + good + ']', (qint64(64) << 20) + 1},
    };
    // Each of the three writers replaces the file; none may lose the unreadable one.
    const std::function<void()> writers[] = {
        [] { addSessionRecord(record(5)); },
        [] { deleteSession(QUuid::createUuid()); },
        [] { saveSessions({}); },
    };
    int index = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        QDir(folder()).removeRecursively();
        writeBytes(row.bytes);
        if (row.paddedTo > 0) {
            // resize extends the file sparsely to 64 MiB plus one byte, just over the size limit.
            ASSERT_TRUE(QFile::resize(filePath(), row.paddedTo));
        }
        const QByteArray original = fileBytes();
        EXPECT_TRUE(loadSessions().isEmpty());

        // index cycles through the three writers, so the four rows use add, delete, save, add.
        writers[index++ % 3]();
        EXPECT_EQ(keptBytes(), original);
        EXPECT_TRUE(QJsonDocument::fromJson(fileBytes()).isArray()) << "a new history replaced it";

        // A later unreadable file is kept too, under a name of its own.
        writeBytes("[17]");
        // The first kept copy stays in .bak, and the second unreadable file gets .bak.2.
        addSessionRecord(record(6));
        EXPECT_EQ(keptBytes(), original);
        QFile second(filePath() + ".bak.2");
        EXPECT_TRUE(second.open(QIODevice::ReadOnly));
        EXPECT_EQ(second.readAll(), "[17]");
        EXPECT_EQ(loadSessions().size(), 1);
    }

    // A readable history is replaced without keeping anything.
    QDir(folder()).removeRecursively();
    addSessionRecord(record(1));
    addSessionRecord(record(2));
    // Replacing a readable history leaves only the file and its lock, with no copy or temporary
    // file.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"sessions.json", "sessions.json.lock"}));
}

TEST_F(SessionStoreTest, ReadingSortsNewestFirstKeepingTiesInFileOrder)
{
    const SessionRecord old = record(100), tieA = record(200, {"/a.png"}), tieB = record(200, {"/b.png"}),
                        newest = record(300);
    // tieA and tieB share 200 seconds and must keep their file order.
    saveSessions({old, tieA, newest, tieB});
    EXPECT_EQ(loadSessions(), (QList<SessionRecord>{newest, tieA, tieB, old}));

    // Deleting an unknown id rewrites the same records, now sorted.
    deleteSession(QUuid::createUuid());
    // Offset 8 is just past [{"id":", so newest is the first record in the rewritten file.
    EXPECT_EQ(fileBytes().indexOf(newest.id.toString(QUuid::WithoutBraces).toUpper().toUtf8()), 8);
    EXPECT_EQ(loadSessions(), (QList<SessionRecord>{newest, tieA, tieB, old}));
}

TEST_F(SessionStoreTest, KeepsTheNewRecordAndTheSevenNewestOld)
{
    QList<SessionRecord> stored;
    for (int i = 8; i >= 1; --i)
        stored.append(record(i * 10));
    // Dates run 80 down to 10, newest first.
    saveSessions(stored);

    // The new record goes first in the file even when its date is older.
    const SessionRecord ninth = record(1);
    // ninth is written first although it is the oldest. Eight are kept, so the record at 10 is
    // dropped.
    addSessionRecord(ninth);
    const QByteArray bytes = fileBytes();
    EXPECT_EQ(bytes.indexOf(ninth.id.toString(QUuid::WithoutBraces).toUpper().toUtf8()), 8);

    const QList<SessionRecord> loaded = loadSessions();
    ASSERT_EQ(loaded.size(), 8);
    EXPECT_EQ(loaded.mid(0, 7), stored.mid(0, 7));
    EXPECT_EQ(loaded.last(), ninth);
    EXPECT_FALSE(loaded.contains(stored.last()));
}

TEST_F(SessionStoreTest, DeleteRemovesEveryRecordWithTheId)
{
    SessionRecord a = record(10), b = record(20), twin = record(30);
    // Two records share one id, and deleting that id must remove both.
    twin.id = a.id;
    saveSessions({a, b, twin});
    deleteSession(a.id);
    EXPECT_EQ(loadSessions(), QList<SessionRecord>{b});

    // With no readable file an empty array is written.
    writeBytes("garbage");
    // The unreadable file counts as no records, so an empty array is written.
    deleteSession(b.id);
    EXPECT_EQ(fileBytes(), "[]");
}

TEST_F(SessionStoreTest, AWriteThatFailsKeepsTheOldHistory)
{
    addSessionRecord(record(10));
    const QByteArray old = fileBytes();
    ASSERT_FALSE(old.isEmpty());
    {
        // Room for part of the new file only: the write is cut short, as on a full disk.
        const test::FullDisk full(rlim_t(old.size()));
        addSessionRecord(record(20, {QString(500, u'x')}));
    }
    EXPECT_EQ(fileBytes(), old);
    // No partial or temporary file may be left beside the history.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"sessions.json", "sessions.json.lock"}));
}

TEST_F(SessionStoreTest, AHistoryThatIsNoRegularFileIsNeverOpened)
{
    QDir().mkpath(folder());
    QFile::remove(filePath());
    // A FIFO at the history path. Opening it for reading would wait for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(filePath()).constData(), 0600), 0);
    EXPECT_EQ(loadSessions(), QList<SessionRecord>()); // would block for ever on the FIFO
    QFile::remove(filePath());
}
