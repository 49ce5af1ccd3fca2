// Timing a folder of icons added to the library, as a folder drop or the "choose folder" panel
// adds it.
#pragma once

#include "library/NooklyModel.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace nookly::bench {

// Runs the event loop until the model's loads are done (they run on worker threads).
inline void waitForLoading(NooklyModel &model)
{
    QEventLoop loop;
    QObject::connect(&model, &NooklyModel::loadingChanged, &loop, [&] {
        if (!model.isLoading())
            loop.quit();
    });
    if (model.isLoading())
        loop.exec();
}

// Milliseconds per icon for adding `folder` to `model`; a folder that does not add exactly
// `expected` candidates ends the benchmark.
inline double millisecondsPerIcon(NooklyModel &model, const QString &folder, int expected)
{
    const qsizetype before = model.candidates().size();
    QElapsedTimer timer;
    timer.start();
    model.add({QUrl::fromLocalFile(folder)});
    waitForLoading(model);
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    if (model.candidates().size() - before != expected) {
        std::fprintf(stderr, "loaded %lld of %d icons from %s\n", qint64(model.candidates().size() - before),
                     expected, qPrintable(folder));
        std::exit(1);
    }
    return elapsed / expected;
}

} // namespace nookly::bench
