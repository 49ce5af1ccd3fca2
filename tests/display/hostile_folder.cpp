// The built application loading a folder of hostile files on a real X display: twelve 43-byte
// GIFs declaring a 5000 × 5000 screen, twenty PDFs whose page tree loops and five good icons,
// chosen through "添加文件夹…" as a user would. While it loads, the window keeps answering
// requests on its instance socket; the session it records holds the files that loaded; the
// process stays small.

#include "Driving.h"

#include "tests/library/HostileFiles.h"
#include "tests/library/IconFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

namespace {

using namespace nookly::test;
using namespace nookly::test::model;
using namespace nookly::test::hostile;

// The time from sending a request on the instance socket to the application closing the
// connection, which it does on its GUI thread once it has read the request; -1 when it did not
// within 10 s.
qint64 requestMilliseconds(const QString &socketPath)
{
    QLocalSocket socket;
    QElapsedTimer clock;
    clock.start();
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(10000))
        return -1;
    socket.write("reopen\n");
    socket.flush();
    if (socket.state() != QLocalSocket::UnconnectedState && !socket.waitForDisconnected(10000))
        return -1;
    return clock.elapsed();
}

// A line of /proc/<pid>/status in kilobytes ("VmHWM", "VmRSS"); -1 when it cannot be read.
long statusKilobytes(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field) + ':'))
            return line.mid(qsizetype(qstrlen(field)) + 1).trimmed().split(' ').first().toLong();
    }
    return -1;
}

QStringList recordedSession(const QString &home)
{
    QFile file(home + QStringLiteral("/.local/share/Nookly/sessions.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonArray sessions = QJsonDocument::fromJson(file.readAll()).array();
    if (sessions.isEmpty())
        return {};
    QStringList files;
    for (const QJsonValue &path : sessions.first().toObject().value(QStringLiteral("files")).toArray())
        files.append(path.toString());
    return files;
}

TEST(HostileFolderTest, TheWindowAnswersWhileAHostileFolderLoadsAndOnlyWhatLoadedIsRecorded)
{
    QTemporaryDir home;
    QTemporaryDir icons;
    ASSERT_TRUE(home.isValid() && icons.isValid());
    const QString folder = icons.path() + QStringLiteral("/hostile");
    QStringList expected;
    for (int i = 0; i < 12; ++i)
        expected.append(writeFile(folder + QStringLiteral("/bomb%1.gif").arg(i, 2, 10, QLatin1Char('0')),
                                  gifScreenBomb()));
    for (int i = 0; i < 20; ++i)
        writeFile(folder + QStringLiteral("/loop%1.pdf").arg(i, 2, 10, QLatin1Char('0')), loopingPdf());
    expected.append(writePng(folder + QStringLiteral("/good1.png"), QSize(22, 22)));
    expected.append(writeFile(folder + QStringLiteral("/good2.svg"), svgBytes()));
    expected.append(writeFile(folder + QStringLiteral("/good3.pdf"), pdfBytes()));
    expected.append(writeFile(folder + QStringLiteral("/good4.jpg"), bitmapBytes("jpg", QSize(32, 32))));
    expected.append(writeFile(folder + QStringLiteral("/sub/good5.png"), bitmapBytes("png", QSize(16, 16))));
    std::sort(expected.begin(), expected.end());

    const QProcessEnvironment environment = isolatedEnvironment(home.path());
    const QString socketPath =
        environment.value(QStringLiteral("XDG_RUNTIME_DIR")) + QStringLiteral("/nookly-%1").arg(::getuid());
    QProcess app;
    launchApp(app, environment);
    ASSERT_TRUE(waitFor([] { return visibleWindowsTitled(QStringLiteral("Nookly")).size() == 1; }))
        << "no main window appeared";
    const QString window = visibleWindowsTitled(QStringLiteral("Nookly")).first();
    ASSERT_GE(requestMilliseconds(socketPath), 0) << "the instance socket does not answer";

    ASSERT_NO_FATAL_FAILURE(chooseFolder(window, folder));

    // Asked again and again while the folder loads, until its session is recorded.
    QList<qint64> answers;
    QElapsedTimer clock;
    clock.start();
    while (recordedSession(home.path()).isEmpty() && clock.elapsed() < 120000) {
        const qint64 answer = requestMilliseconds(socketPath);
        ASSERT_GE(answer, 0) << "the instance socket stopped answering";
        answers.append(answer);
        QThread::msleep(50);
    }
    const qint64 loading = clock.elapsed();
    EXPECT_EQ(recordedSession(home.path()), expected);
    ASSERT_FALSE(answers.isEmpty());
    std::sort(answers.begin(), answers.end());
    const qint64 worst = answers.last();
    std::printf("loaded in %lld ms; %lld requests, median answer %lld ms, worst %lld ms\n", loading,
                qint64(answers.size()), answers.at(answers.size() / 2), worst);
    // The looping files hold their decoders for seconds: the load is long enough to ask often.
    EXPECT_GT(answers.size(), 10);
    EXPECT_LT(worst, 100);

    const long peak = statusKilobytes(app.processId(), "VmHWM");
    std::printf("peak resident memory %ld MB\n", peak / 1024);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 500 * 1024);

    app.terminate();
    EXPECT_TRUE(app.waitForFinished(10000));
    killIfRunning(app);
}

// SVGs each embedding a PNG of 5600 × 5600 (all zero, a 125 MB picture in 130 KB), half through
// An SVG of `count` small rectangles: it passes vetting, and each drawing of it takes a tenth
// of a second and more.
QByteArray manyRectanglesSvg(int count)
{
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"22\" height=\"22\" "
                     "viewBox=\"0 0 1000 1000\">\n";
    for (int i = 0; i < count; ++i) {
        svg += "<rect x=\"" + QByteArray::number(i * 7 % 1000) + "\" y=\"" +
               QByteArray::number(i * 13 % 1000) + "\" width=\"" + QByteArray::number(1 + i % 9) +
               "\" height=\"" + QByteArray::number(1 + i % 7) + "\"/>\n";
    }
    return svg + "</svg>";
}

// SVG 2's href, half through xlink:href, and an SVG of many shapes: they load, and drawing them at
// every size the window shows never holds the window.
TEST(HostileFolderTest, TheWindowAnswersWhileCostlySvgsLoadAndShow)
{
    QTemporaryDir home;
    QTemporaryDir icons;
    ASSERT_TRUE(home.isValid() && icons.isValid());
    const QString folder = icons.path() + QStringLiteral("/embedded");
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected.append(writeFile(folder + QStringLiteral("/embedded%1.svg").arg(i, 2, 10, QLatin1Char('0')),
                                  embeddedPngSvg(i % 2 ? "href" : "xlink:href")));
    expected.append(writeFile(folder + QStringLiteral("/shapes.svg"), manyRectanglesSvg(50000)));
    std::sort(expected.begin(), expected.end());

    const QProcessEnvironment environment = isolatedEnvironment(home.path());
    const QString socketPath =
        environment.value(QStringLiteral("XDG_RUNTIME_DIR")) + QStringLiteral("/nookly-%1").arg(::getuid());
    QProcess app;
    launchApp(app, environment);
    ASSERT_TRUE(waitFor([] { return visibleWindowsTitled(QStringLiteral("Nookly")).size() == 1; }))
        << "no main window appeared";
    const QString window = visibleWindowsTitled(QStringLiteral("Nookly")).first();
    ASSERT_GE(requestMilliseconds(socketPath), 0) << "the instance socket does not answer";
    ASSERT_NO_FATAL_FAILURE(chooseFolder(window, folder));

    // Asked every 5 ms while the folder loads and for two seconds after, while the window draws
    // the library rows, the bars and the pixel view of what loaded.
    QList<qint64> answers;
    QElapsedTimer clock;
    clock.start();
    qint64 recordedAt = -1;
    while (clock.elapsed() < 60000 && (recordedAt < 0 || clock.elapsed() < recordedAt + 2000)) {
        const qint64 answer = requestMilliseconds(socketPath);
        ASSERT_GE(answer, 0) << "the instance socket stopped answering";
        answers.append(answer);
        if (recordedAt < 0 && !recordedSession(home.path()).isEmpty())
            recordedAt = clock.elapsed();
        QThread::msleep(5);
    }
    ASSERT_GE(recordedAt, 0) << "the folder never finished loading";
    EXPECT_EQ(recordedSession(home.path()), expected);
    std::sort(answers.begin(), answers.end());
    const qint64 worst = answers.last();
    std::printf("loaded in %lld ms; %lld requests, median answer %lld ms, worst %lld ms\n", recordedAt,
                qint64(answers.size()), answers.at(answers.size() / 2), worst);
    EXPECT_LT(worst, 100);
    const long peak = statusKilobytes(app.processId(), "VmHWM");
    std::printf("peak resident memory %ld MB\n", peak / 1024);

    app.terminate();
    EXPECT_TRUE(app.waitForFinished(10000));
    killIfRunning(app);
}

} // namespace
