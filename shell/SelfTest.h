#pragma once

#include "vectorize/TraceBridge.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

namespace nookly {

class Image;
class NooklyModel;

// The self-test ("TESSELKO_SMOKE"): drives the main roads of the application on its live
// library without a user (loading the demo icons, exporting image sets as PNG, PDF and SVG,
// tracing a bitmap, batch export) and prints one "SMOKE" line per step. Synchronous, on the
// main thread; it never quits the application itself.
namespace selfTest {

// A trace of an image with the default tracing parameters, or a thrown std::exception
// (VectorizerError from the trace bridge) whose kind and text are reported.
using TraceWithDefaults = std::function<TraceResult(const Image &)>;

struct Environment {
    // Everything the self-test writes lies in this folder, which it empties first.
    QString workingFolder = QStringLiteral("/tmp/tq_smoke");
    QList<QUrl> demos;
    TraceWithDefaults trace;
    // Writes one result line; the line feed and the flush are the printer's.
    std::function<void(const QString &line)> print;
};

// The environment of a real run: the demo icons beside the application, the trace bridge with
// the default parameters, lines to standard output, each flushed at once.
Environment standardEnvironment();

void run(NooklyModel &model, const Environment &environment);

// Removes whatever stands at `path` and makes it an empty folder, ignoring failures. A symbolic
// link there is removed as a link: nothing outside the folder is ever deleted.
void prepareWorkingFolder(const QString &path);

// The names of the URLs' last path components, quoted, in brackets: ["a.png", "Contents.json"].
QString fileList(const QList<QUrl> &urls);

} // namespace selfTest
} // namespace nookly
