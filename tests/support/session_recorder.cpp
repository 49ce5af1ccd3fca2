// Records sessions into the history of the user folders it inherits (XDG_DATA_HOME), as one
// more instance of the application would, for tests of instances sharing one history.
//
//   nookly-session-recorder <records> <start>
//
// Waits until <start> (milliseconds since the epoch), so that several recorders begin at the
// same moment, then records <records> sessions one after the other and prints the id of each,
// one per line.

#include "library/SessionStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QUuid>

#include <chrono>
#include <cstdio>
#include <thread>

#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool countOk = false;
    bool startOk = false;
    const int count = args.value(1).toInt(&countOk);
    const qint64 start = args.value(2).toLongLong(&startOk);
    if (!countOk || !startOk)
        return 2;
    while (QDateTime::currentMSecsSinceEpoch() < start)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    for (int i = 0; i < count; ++i) {
        const nookly::SessionRecord record{QUuid::createUuid(),
                                           {QStringLiteral("/icons/%1-%2.png").arg(::getpid()).arg(i)},
                                           QDateTime::currentDateTimeUtc()};
        nookly::addSessionRecord(record);
        std::printf("%s\n", record.id.toString(QUuid::WithoutBraces).toUtf8().constData());
    }
    return 0;
}
