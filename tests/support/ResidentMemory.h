#pragma once

// How much memory the test process holds, for the wide bounds of the tests that once flooded it.

#include <QFile>
#include <QList>

#include <sys/resource.h>
#include <unistd.h>

namespace nookly::test {

// Resident now, in kilobytes (/proc/self/statm); what freed memory has given back is not counted.
inline long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// The most ever resident, in kilobytes.
inline long maxResidentKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace nookly::test
