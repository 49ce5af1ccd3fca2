#include "library/NooklyModel.h"
#include "platform/DecoderPool.h"
#include "platform/ImageDecoding.h"
#include "support/ModelLoading.h"
#include "support/ResidentMemory.h"
#include "support/TestEnvironment.h"
#include "tests/library/HostileFiles.h"
#include "tests/library/IconFiles.h"
#include "tests/library/LibraryFolderTest.h"
#include "tests/library/ModelRecorder.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace nookly;
using namespace nookly::test;
using namespace nookly::test::model;
using namespace nookly::test::hostile;
using Field = NooklyModel::Field;

namespace {

// The longest the event loop went without running a 10 ms timer while `wait` ran it: how long
// the window would not have answered.
qint64 longestStall(const std::function<void()> &wait)
{
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
    ticker.start();
    wait();
    return std::max(longest, sinceTick.elapsed());
}

class BackgroundLoadingTest : public LibraryFolderTest {};

} // namespace

TEST_F(BackgroundLoadingTest, ScreenBombsLoadAtTheirBoundedSizeWithoutFreezingOrFlooding)
{
    // Twelve 43-byte GIFs declaring a 5000 × 5000 screen: 516 bytes that once took 1.3 GB and
    // froze the window for 19 seconds.
    for (int i = 0; i < 12; ++i)
        writeFile(path(QStringLiteral("bombs/b%1.gif").arg(i, 2, 10, QLatin1Char('0'))), gifScreenBomb());
    NooklyModel model;
    const long before = residentKilobytes();
    model.add({fileUrl(path("bombs"))});
    const qint64 stall = longestStall([&] { ASSERT_TRUE(waitForLoading(model)); });

    ASSERT_EQ(model.candidates().size(), 12);
    for (const IconCandidate &candidate : model.candidates()) {
        EXPECT_EQ(candidate.naturalPixelSize, QSizeF(5000, 5000));
        EXPECT_EQ(candidate.image.bitmap().size(),
                  QSize(imageDecoding::maxDecodedSide, imageDecoding::maxDecodedSide));
    }
    // Wide bounds: the window answers within 100 ms, a picture takes 1 MB.
    EXPECT_LT(stall, 1000);
    EXPECT_LT(residentKilobytes() - before, 150 * 1024);
}

TEST_F(BackgroundLoadingTest, LoopingPdfsAreVettedSideBySideWhileTheWindowAnswersAndRefusedEveryTime)
{
    // Four PDFs whose page tree loops each hold a decoder to its processor time, twice.
    QList<QUrl> urls;
    for (int i = 0; i < 4; ++i)
        urls.append(fileUrl(writeFile(path(QStringLiteral("loop%1.pdf").arg(i)), loopingPdf())));
    urls.append(fileUrl(writeFile(path("good.svg"), svgBytes())));
    NooklyModel model;
    model.add(urls);
    const qint64 stall = longestStall([&] { ASSERT_TRUE(waitForLoading(model)); });
    EXPECT_EQ(names(model), QStringList{"good.svg"});
    EXPECT_LT(stall, 1000);

    // Added again, one is vetted again (a refusal is not remembered past its load), and
    // refused again.
    const int starts = DecoderPool::shared().starts();
    addAndWait(model, urls.mid(0, 1));
    EXPECT_GT(DecoderPool::shared().starts(), starts);
    EXPECT_EQ(names(model), QStringList{"good.svg"});
}

TEST_F(BackgroundLoadingTest, AFileGivenWithABigFolderWaitsForEveryIconOfTheFolder)
{
    // The lone file is done long before the folder is listed: the load ends only once every
    // URL given has been expanded and every file found loaded.
    const QString lone = writePng(path("lone.png"));
    for (int folder = 0; folder < 40; ++folder)
        for (int icon = 0; icon < 40; ++icon)
            writePng(path(QStringLiteral("big/f%1/i%2.png").arg(folder, 2, 10, QLatin1Char('0')).arg(icon)),
                     QSize(4, 4));
    NooklyModel model;
    addAndWait(model, {fileUrl(lone), fileUrl(path("big"))});
    EXPECT_EQ(model.candidates().size(), 1 + 40 * 40);
    EXPECT_EQ(model.selectedIDs().size(), 1 + 40 * 40);
    ASSERT_FALSE(model.candidates().isEmpty());
    EXPECT_EQ(model.focusedID(), model.candidates().first().id);
}

TEST_F(BackgroundLoadingTest, CandidatesArriveInFileOrderAndTheLoadEndsAsASynchronousOneWould)
{
    // A slow file first: the fast ones after it wait for it, so the order is the files'.
    QList<QUrl> urls{fileUrl(writeFile(path("a-loop.pdf"), loopingPdf()))};
    for (const char *name : {"b.png", "c.svg", "d.png", "e.pdf"})
        urls.append(fileUrl(writeFile(path(name), QByteArray(name).endsWith("svg")   ? svgBytes()
                                                  : QByteArray(name).endsWith("pdf") ? pdfBytes()
                                                                                     : bitmapBytes("png"))));
    NooklyModel model;
    addAndWait(model, {fileUrl(writePng(path("earlier.png")))});
    model.setChecked(false, model.candidates().first().id);
    ModelRecorder recorder(model);
    int done = 0;
    model.add(urls, [&] {
        ++done;
        EXPECT_TRUE(model.selectedIDs().contains(model.candidates().last().id)); // checked before
    });
    EXPECT_TRUE(model.isLoading());
    EXPECT_TRUE(recorder.fields.isEmpty()); // nothing happens before the event loop runs
    ASSERT_TRUE(waitForLoading(model));

    EXPECT_EQ(done, 1);
    EXPECT_EQ(names(model), (QStringList{"earlier.png", "b.png", "c.svg", "d.png", "e.pdf"}));
    EXPECT_EQ(recorder.fields, (QList<Field>{Field::candidates, Field::candidates, Field::candidates,
                                             Field::candidates, Field::selectedIDs, Field::focusedID}));
    EXPECT_EQ(recorder.sizesAtAnnouncement, (QList<qsizetype>{1, 2, 3, 4, 5, 5}));
    EXPECT_EQ(model.focusedID(), model.candidates().at(1).id);
    EXPECT_EQ(model.selectedIDs().size(), 4); // the earlier one stays unchecked
}

TEST_F(BackgroundLoadingTest, CancellingKeepsWhatHasLoadedAndDropsTheLoadsWaiting)
{
    QList<QUrl> urls;
    for (int i = 0; i < 3; ++i)
        urls.append(fileUrl(writePng(path(QStringLiteral("first%1.png").arg(i)))));
    for (int i = 0; i < 12; ++i)
        urls.append(fileUrl(
            writeFile(path(QStringLiteral("loop%1.pdf").arg(i, 2, 10, QLatin1Char('0'))), loopingPdf())));
    urls.append(fileUrl(writePng(path("last.png"))));
    NooklyModel model;
    bool done = false;
    bool waitingDone = false;
    model.add(urls, [&] { done = true; });
    model.add({fileUrl(writePng(path("waiting.png")))}, [&] { waitingDone = true; });

    QEventLoop loop;
    QObject::connect(&model, &NooklyModel::objectWillChange, &loop, [&] {
        QTimer::singleShot(0, &loop, [&] {
            if (model.candidates().size() == 3)
                loop.quit();
        });
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(model.candidates().size(), 3);
    EXPECT_GT(model.loadingTotal(), 3);
    EXPECT_LT(model.loadingDone(), model.loadingTotal());

    model.cancelLoading();
    EXPECT_FALSE(model.isLoading());
    EXPECT_TRUE(done);
    EXPECT_FALSE(waitingDone);
    EXPECT_EQ(names(model), (QStringList{"first0.png", "first1.png", "first2.png"}));
    EXPECT_EQ(model.selectedIDs().size(), 3);
    EXPECT_EQ(model.focusedID(), model.candidates().first().id);
    // Files still being vetted when the load was cancelled never arrive.
    QEventLoop settle;
    QTimer::singleShot(2500, &settle, &QEventLoop::quit);
    settle.exec();
    EXPECT_EQ(model.candidates().size(), 3);
}

TEST_F(BackgroundLoadingTest, LoadsAskedForDuringALoadRunAfterItAsTheyWouldAlone)
{
    const QString kept = writePng(path("session/kept.png"));
    const SessionRecord session{
        QUuid::createUuid(), {kept, path("session/gone.png")}, QDateTime::currentDateTimeUtc()};
    NooklyModel model;
    QStringList order;
    std::pair<qint64, qint64> counts;
    model.add({fileUrl(writeFile(path("slow.pdf"), loopingPdf())), fileUrl(writePng(path("a.png")))},
              [&] { order.append(QStringLiteral("add ") + names(model).join(u',')); });
    model.restore(session, [&](std::pair<qint64, qint64> result) {
        counts = result;
        order.append(QStringLiteral("restore ") + names(model).join(u','));
    });
    ASSERT_TRUE(waitForLoading(model));
    EXPECT_EQ(order, (QStringList{"add a.png", "restore session/kept.png"}));
    EXPECT_EQ(counts, (std::pair<qint64, qint64>{1, 1}));

    // A candidate removed while its load runs is not checked again at the end.
    model.add({fileUrl(path("a.png")), fileUrl(writeFile(path("slow2.pdf"), loopingPdf()))});
    QEventLoop loop;
    QObject::connect(&model, &NooklyModel::objectWillChange, &loop, [&] {
        QTimer::singleShot(0, &loop, [&] {
            if (model.candidates().size() == 2)
                loop.quit();
        });
    });
    loop.exec();
    const QUuid removed = model.candidates().last().id;
    model.remove(removed);
    ASSERT_TRUE(waitForLoading(model));
    EXPECT_EQ(model.candidates().size(), 1);
    EXPECT_FALSE(model.selectedIDs().contains(removed));
    EXPECT_EQ(model.selectedIDs().size(), 1);
}
