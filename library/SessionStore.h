#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

namespace nookly {

// One remembered file set.
struct SessionRecord {
    QUuid id;
    QStringList files; // absolute paths, sorted, without duplicates
    QDateTime updatedAt;

    friend bool operator==(const SessionRecord &, const SessionRecord &) = default;
};

// The session history: "sessions.json" in the user's data folder "Nookly". There is no
// in-memory copy; every operation reads or writes the file and none reports an error.
QUrl sessionsFileURL(); // creates the folder when missing
QList<SessionRecord> loadSessions();
void sortSessionsNewestFirst(QList<SessionRecord> &records);
void addSessionRecord(const SessionRecord &record);
void saveSessions(const QList<SessionRecord> &records);
void deleteSession(const QUuid &id);

} // namespace nookly
