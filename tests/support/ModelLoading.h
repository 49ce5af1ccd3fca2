#pragma once

// The model loads on worker threads and applies the results on the event loop: tests that read
// the library after an add or a restore run the loop until it is done.

#include "library/NooklyModel.h"

#include <QEventLoop>
#include <QTimer>

#include <utility>

namespace nookly::test {

// Runs the event loop until no load runs or waits; false when that took over `timeoutMs`.
inline bool waitForLoading(NooklyModel &model, int timeoutMs = 120000)
{
    if (!model.isLoading())
        return true;
    QEventLoop loop;
    const QMetaObject::Connection connection =
        QObject::connect(&model, &NooklyModel::loadingChanged, &loop, [&] {
            if (!model.isLoading())
                loop.quit();
        });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return !model.isLoading();
}

inline void addAndWait(NooklyModel &model, const QList<QUrl> &urls)
{
    model.add(urls);
    waitForLoading(model);
}

inline std::pair<qint64, qint64> restoreAndWait(NooklyModel &model, const SessionRecord &session)
{
    std::pair<qint64, qint64> counts{-1, -1};
    model.restore(session, [&counts](std::pair<qint64, qint64> result) { counts = result; });
    waitForLoading(model);
    return counts;
}

} // namespace nookly::test
