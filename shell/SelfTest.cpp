/*
 * Runs a scripted check of loading, exporting and tracing through the real model, printing SMOKE
 * lines as it goes. run clears the working folder, then adds the demo icons and waits. It exports
 * the first icon, saves it as a square PNG, then loads and exports that PNG. The PNG is traced
 * into a vector candidate, which is exported as PDF and as SVG, and finally every vector candidate
 * is batch-exported. A missing input ends the run with a line saying so, while an export or trace
 * failure prints a FAIL line and the run goes on where it can.
 */
#include "shell/SelfTest.h"

#include "export/ExportOptions.h"
#include "export/IconExporter.h"
#include "export/ModelExport.h"
#include "library/CandidateLoading.h"
#include "library/NooklyModel.h"
#include "platform/Error.h"
#include "platform/Image.h"
#include "platform/SquareCanvas.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cstdio>
#include <exception>

namespace nookly::selfTest {

namespace {

// Side length, in pixels, of the square PNG made from the first demo icon.
constexpr int sourceSide = 256;

ExportOptions selfTestOptions()
{
    ExportOptions options;
    // Shared by every export here; only the SVG export in traceAndExport changes the vector
    // format.
    options.baseSize = 16;
    options.templateIntent = true;
    options.vectorFormat = ExportOptions::VectorFormat::pdf;
    return options;
}

// The self-test goes step by step: each add is waited for, the window answering meanwhile.
void addAndWait(NooklyModel &model, const QList<QUrl> &urls)
{
    QEventLoop loop;
    bool done = false;
    model.add(urls, [&] {
        done = true;
        loop.quit();
    });
    // The callback may run before add returns; the flag keeps the loop from being started in that
    // case, when nothing would ever quit it.
    if (!done)
        loop.exec();
}

// One line that says what kind of failure it was and what it said.
QString errorText(const std::exception &error)
{
    QString kind = QStringLiteral("std::exception");
    // VectorizerError is tested first, so it is named by its kind rather than as a plain Error.
    if (const auto *vectorizer = dynamic_cast<const VectorizerError *>(&error))
        kind = vectorizer->kind() == VectorizerError::Kind::ffiFailed
                   ? QStringLiteral("VectorizerError.ffiFailed")
                   : QStringLiteral("VectorizerError.svgToPDFFailed");
    else if (dynamic_cast<const Error *>(&error))
        kind = QStringLiteral("Error");
    const auto *ours = dynamic_cast<const Error *>(&error);
    QString description = ours ? ours->localizedDescription() : QString::fromUtf8(error.what());
    // Newlines become spaces, so the message stays on one output line, as in "Error:
    // <description>".
    description.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return kind + QStringLiteral(": ") + description;
}

QString imagesetPath(const QString &folder, const QString &name)
{
    // For example, a folder and "SmokeFirst" give "<folder>/SmokeFirst.imageset".
    return QDir(folder).filePath(name + QStringLiteral(".imageset"));
}

// Exports with the self-test's options into "<name>.imageset" and prints the result line.
void selfTestExport(const IconCandidate &candidate, const QString &name, const QString &folder,
                    const ExportOptions &options, const Environment &environment)
{
    try {
        const QList<QUrl> files = IconExporter::exportImageset(
            candidate, QUrl::fromLocalFile(imagesetPath(folder, name)), name, options);
        // Success prints the names of the files written, as in "SMOKE SmokePng OK: [...]"; any
        // std::exception becomes a FAIL line instead of ending the run.
        environment.print(QStringLiteral("SMOKE ") + name + QStringLiteral(" OK: ") + fileList(files));
    } catch (const std::exception &error) {
        environment.print(QStringLiteral("SMOKE ") + name + QStringLiteral(" FAIL: ") + errorText(error));
    }
}

void traceAndExport(NooklyModel &model, const IconCandidate &png, const Environment &environment)
{
    // Trace the PNG and add the result beside it.
    try {
        const TraceResult traced = environment.trace(png.image);
        const Image image = Image::fromData(traced.pdf, QStringLiteral("pdf"));
        // A PDF that does not load as an image adds nothing, and the search below may then find no
        // vectorized candidate.
        if (!image.isNull())
            model.addDerived(png.sourceID, Derivation::vectorized, image, traced.pdf, traced.svg);
    } catch (const std::exception &error) {
        environment.print(QStringLiteral("SMOKE VECTORIZE FAIL: ") + errorText(error));
        return;
    }

    // Export the traced candidate as PDF ...
    const QList<IconCandidate> &candidates = model.candidates();
    // The search runs from the back, so the most recently added vectorized candidate is the one
    // exported.
    const auto vec = std::find_if(candidates.rbegin(), candidates.rend(), [](const IconCandidate &c) {
        return c.derivation == Derivation::vectorized;
    });
    if (vec == candidates.rend()) {
        environment.print(QStringLiteral("SMOKE VECTORIZE FAIL: derived candidate not found"));
        return;
    }
    // Copied out of the model's list, so it is independent of anything the later calls do to that
    // list.
    const IconCandidate vectorized = *vec;
    selfTestExport(vectorized, QStringLiteral("SmokeVec"), environment.workingFolder, selfTestOptions(),
                   environment);

    // ... and as SVG.
    ExportOptions svg = selfTestOptions();
    svg.vectorFormat = ExportOptions::VectorFormat::svg;
    selfTestExport(vectorized, QStringLiteral("SmokeVecSVG"), environment.workingFolder, svg, environment);
}

void batch(NooklyModel &model, const Environment &environment)
{
    QSet<QUuid> ids;
    // Every vector candidate, whether a demo or a traced one, goes into the single batch.
    for (const IconCandidate &candidate : model.vectorCandidates())
        ids.insert(candidate.id);
    try {
        const QList<QUrl> folders = exportImagesets(
            model, ids, selfTestOptions(),
            QUrl::fromLocalFile(QDir(environment.workingFolder).filePath(QStringLiteral("batch"))));
        // The number of folders written comes before the list, as in "SMOKE BATCH(3) OK: [...]".
        environment.print(QStringLiteral("SMOKE BATCH(%1) OK: ").arg(folders.size()) + fileList(folders));
    } catch (const std::exception &error) {
        environment.print(QStringLiteral("SMOKE BATCH FAIL: ") + errorText(error));
    }
}

} // namespace

Environment standardEnvironment()
{
    Environment environment;
    environment.demos = demoURLs();
    environment.trace = [](const Image &image) { return trace(image, VectorizerParams()); };
    environment.print = [](const QString &line) {
        const QByteArray bytes = line.toUtf8() + '\n';
        // Written as UTF-8 with its own newline and flushed each time, so each line appears at
        // once even when stdout is a pipe.
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    };
    return environment;
}

void prepareWorkingFolder(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        QFile::remove(path); // a link goes as a link; its target is never entered
    else if (info.isDir())
        QDir(path).removeRecursively(); // links inside are removed, not followed
    // Creates any missing parent folders as well.
    QDir().mkpath(path);
}

QString fileList(const QList<QUrl> &urls)
{
    QStringList names;
    for (const QUrl &url : urls)
        names.append(QLatin1Char('"') + url.fileName() + QLatin1Char('"'));
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

void run(NooklyModel &model, const Environment &environment)
{
    const QString &folder = environment.workingFolder;
    // A fresh working folder.
    prepareWorkingFolder(folder);

    // The demo icons.
    if (environment.demos.isEmpty()) {
        // Without demos none of the later steps can run, so the test stops with this one line.
        environment.print(QStringLiteral("SMOKE: no demo candidates in bundle"));
        return;
    }
    addAndWait(model, environment.demos);
    if (model.candidates().isEmpty()) {
        environment.print(QStringLiteral("SMOKE: no candidates loaded after add"));
        return;
    }

    // The first of them exported.
    const IconCandidate first = model.candidates().first();
    selfTestExport(first, QStringLiteral("SmokeFirst"), folder, selfTestOptions(), environment);

    // A PNG made from it, on a square canvas. A failed write is found by the next step.
    const QString source = QDir(folder).filePath(QStringLiteral("src.png"));
    squareCanvas(first.image, sourceSide, Qt::transparent).save(source, "PNG");

    // That PNG loaded ...
    const QUrl sourceURL = QUrl::fromLocalFile(source);
    addAndWait(model, {sourceURL});
    const QList<IconCandidate> &candidates = model.candidates();
    // Found by its URL, because the demo candidates are already in the list.
    const auto png = std::find_if(candidates.begin(), candidates.end(),
                                  [&](const IconCandidate &c) { return c.url == sourceURL; });
    if (png == candidates.end()) {
        environment.print(QStringLiteral("SMOKE: png candidate not added"));
        return;
    }
    // Copied, because the trace step adds to the model and an iterator into its list may not
    // survive that.
    const IconCandidate pngCandidate = *png;

    // ... and exported.
    selfTestExport(pngCandidate, QStringLiteral("SmokePng"), folder, selfTestOptions(), environment);

    // Trace, add and export the vector result.
    traceAndExport(model, pngCandidate, environment);

    // Every vector candidate in one batch.
    batch(model, environment);
}

} // namespace nookly::selfTest
