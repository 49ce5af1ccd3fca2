// The history is never overwritten unread: every unreadable generation is kept under a name of
// its own, a link to a file of the user's is never written through, and instances sharing one
// history lose no record.

#include "library/SessionStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimeZone>
#include <QUuid>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <thread>

using namespace nookly;

namespace {

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Nookly";
}

QString filePath()
{
    return folder() + "/sessions.json";
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

SessionRecord record(const QString &file = QStringLiteral("/icons/a.png"))
{
    return SessionRecord{QUuid::createUuid(), {file}, QDateTime::currentDateTimeUtc()};
}

QByteArray recordJson(const SessionRecord &r)
{
    return "[{\"id\":\"" + r.id.toString(QUuid::WithoutBraces).toUpper().toUtf8() + "\",\"files\":[\"" +
           r.files.first().toUtf8() + "\"],\"updatedAt\":1}]";
}

class SessionHistoryKeepingTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
    }
};

} // namespace

TEST_F(SessionHistoryKeepingTest, EachUnreadableGenerationIsKeptUnderANameOfItsOwn)
{
    // An older generation kept before, and the file now unreadable once more.
    put(filePath() + ".bak", "older {");
    put(filePath(), "newer {");
    const SessionRecord first = record();
    addSessionRecord(first);
    EXPECT_EQ(bytesOf(filePath() + ".bak"), "older {");
    EXPECT_EQ(bytesOf(filePath() + ".bak.2"), "newer {");
    EXPECT_EQ(loadSessions(), QList<SessionRecord>{first});

    // Each writer keeps what it finds; the same generation is never kept twice.
    put(filePath(), "third {");
    deleteSession(first.id);
    EXPECT_EQ(bytesOf(filePath() + ".bak.3"), "third {");
    put(filePath(), "fourth {");
    saveSessions({});
    EXPECT_EQ(bytesOf(filePath() + ".bak.4"), "fourth {");
    EXPECT_EQ(bytesOf(filePath()), "[]");

    // With every name taken by unreadable content, recording waits: the file stays as it is.
    put(filePath(), "fifth {");
    addSessionRecord(record());
    deleteSession(QUuid::createUuid());
    saveSessions({});
    EXPECT_EQ(bytesOf(filePath()), "fifth {");
    EXPECT_TRUE(loadSessions().isEmpty());
    for (const char *name : {".bak", ".bak.2", ".bak.3", ".bak.4"})
        EXPECT_NE(bytesOf(filePath() + name), "fifth {") << name;

    // A kept generation that reads whole and whose records the new file holds may go, the one
    // kept longest first; one whose records would be lost stays.
    const SessionRecord kept = record(QStringLiteral("/icons/kept.png"));
    put(filePath() + ".bak.2", recordJson(kept)); // its record is not in the new file
    put(filePath() + ".bak.3", "[]");
    put(filePath() + ".bak.4", "[]");
    const SessionRecord sixth = record();
    addSessionRecord(sixth);
    EXPECT_EQ(bytesOf(filePath() + ".bak"), "older {");
    EXPECT_EQ(bytesOf(filePath() + ".bak.2"), recordJson(kept));
    EXPECT_EQ(bytesOf(filePath() + ".bak.3"), "fifth {");
    EXPECT_EQ(bytesOf(filePath() + ".bak.4"), "[]");
    EXPECT_EQ(loadSessions(), QList<SessionRecord>{sixth});
    EXPECT_FALSE(QFileInfo::exists(filePath() + ".bak.5"));
}

TEST_F(SessionHistoryKeepingTest, ALinkToAFileOfTheUsersIsNeverWrittenThrough)
{
    const QString notes = QFileInfo(folder()).path() + "/notes.txt";
    put(notes, "my notes, not a history\n");
    put(filePath() + ".bak", "older {");
    ASSERT_EQ(::symlink(QFile::encodeName(notes).constData(), QFile::encodeName(filePath()).constData()), 0);

    const SessionRecord first = record();
    addSessionRecord(first);
    EXPECT_EQ(bytesOf(notes), "my notes, not a history\n");
    EXPECT_EQ(bytesOf(filePath() + ".bak"), "older {");
    // The link is kept as the link, still naming the user's file.
    EXPECT_EQ(QFileInfo(filePath() + ".bak.2").symLinkTarget(), notes);
    EXPECT_FALSE(QFileInfo(filePath()).isSymLink());
    EXPECT_EQ(loadSessions(), QList<SessionRecord>{first});

    // A link to a readable history is the user's chosen place for it: written through.
    const QString elsewhere = QFileInfo(folder()).path() + "/history-elsewhere.json";
    const SessionRecord old = record(QStringLiteral("/icons/old.png"));
    put(elsewhere, recordJson(old));
    ASSERT_TRUE(QFile::remove(filePath()));
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(filePath()).constData()),
              0);
    const SessionRecord second = record();
    addSessionRecord(second);
    EXPECT_TRUE(QFileInfo(filePath()).isSymLink());
    EXPECT_EQ(QFileInfo(filePath()).symLinkTarget(), elsewhere);
    const QList<SessionRecord> records = loadSessions();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.first(), second);
    EXPECT_EQ(records.last().id, old.id);
}

TEST_F(SessionHistoryKeepingTest, InstancesRecordingAtOnceLoseNoRecord)
{
    // Two more instances on this history, each recording four sessions from the same moment on:
    // all eight are in the file after every round.
    const QString recorder = QCoreApplication::applicationDirPath() + "/nookly-session-recorder";
    ASSERT_TRUE(QFileInfo(recorder).isExecutable()) << recorder.toStdString();
    constexpr int kRounds = 30;
    constexpr int kEach = 4;
    int lost = 0;
    for (int round = 0; round < kRounds; ++round) {
        QFile::remove(filePath());
        const QString start = QString::number(QDateTime::currentMSecsSinceEpoch() + 150);
        QProcess a, b;
        a.start(recorder, {QString::number(kEach), start});
        b.start(recorder, {QString::number(kEach), start});
        ASSERT_TRUE(a.waitForFinished(30000) && b.waitForFinished(30000));
        ASSERT_EQ(a.exitCode(), 0);
        ASSERT_EQ(b.exitCode(), 0);
        const QStringList ids = QString::fromUtf8(a.readAllStandardOutput() + b.readAllStandardOutput())
                                    .split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(ids.size(), 2 * kEach);
        const QList<SessionRecord> records = loadSessions();
        for (const QString &id : ids) {
            const bool found = std::any_of(records.cbegin(), records.cend(), [&](const SessionRecord &r) {
                return r.id == QUuid::fromString(id);
            });
            lost += found ? 0 : 1;
        }
    }
    EXPECT_EQ(lost, 0) << "records lost in " << kRounds << " rounds";
}
