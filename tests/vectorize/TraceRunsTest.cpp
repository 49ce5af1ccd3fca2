/*
 * Tests TraceRuns, which runs a trace function on the global thread pool after a wait and applies
 * the result back on the event loop. The trace function is HeldTrace's, so each test decides when
 * each call returns and with what answer. Through generation, isComputing, result and errorText
 * the tests check several behaviours: starts within the wait merge into one trace, stale results
 * are dropped, results and errors replace each other, and a deleted owner stops its waiting run.
 * spinUntil pumps events so that posted results take effect.
 */
#include "vectorize/TraceRuns.h"

#include "tests/vectorize/HeldTrace.h"

#include <QThreadPool>
#include <gtest/gtest.h>

namespace nookly {
namespace {

using test::HeldTrace;
using test::spinUntil;

class TraceRunsTest : public ::testing::Test {
  protected:
    // Releases every held call up to 100 and waits for the pool. This way no worker is left
    // blocked on HeldTrace's condition variable, and the next test starts with an idle pool.
    void TearDown() override
    {
        held.release(100);
        QThreadPool::globalInstance()->waitForDone();
    }

    void start() { runs->startTrace(Image(), VectorizerParams()); }
    QString resultPdf() const { return runs->result() ? QString::fromUtf8(runs->result()->pdf) : QString(); }

    HeldTrace held;
    // Declared after `held`, so held.function() exists when this is built. The unique_ptr lets a
    // test delete the owner mid-trace.
    std::unique_ptr<TraceRuns> runs = std::make_unique<TraceRuns>(held.function());
};

// isComputing is set at start, while the call count is still 0 because tracing begins only after
// the wait. The generation is 1 once the call begins.
TEST_F(TraceRunsTest, OneRunTracesAfterItsWaitAndAppliesItsResult)
{
    start();
    EXPECT_TRUE(runs->isComputing()); // at once, before the wait
    EXPECT_EQ(held.calls(), 0);
    ASSERT_TRUE(spinUntil([&] { return held.calls() == 1; }));
    EXPECT_EQ(runs->generation(), 1);
    EXPECT_TRUE(runs->isComputing());
    held.release(0);
    ASSERT_TRUE(spinUntil([&] { return !runs->isComputing(); }));
    EXPECT_EQ(resultPdf(), QStringLiteral("pdf 0"));
    EXPECT_EQ(runs->errorText(), std::nullopt);
}

// Three starts inside one wait give one call and generation 1. The 150 ms sleep then gives a late
// extra call time to appear.
TEST_F(TraceRunsTest, TriggersWithinTheWaitTraceOnce)
{
    start();
    start();
    start();
    EXPECT_TRUE(runs->isComputing());
    ASSERT_TRUE(spinUntil([&] { return held.calls() == 1; }));
    held.release(0);
    ASSERT_TRUE(spinUntil([&] { return !runs->isComputing(); }));
    QThread::msleep(150);
    QCoreApplication::processEvents();
    EXPECT_EQ(held.calls(), 1);
    EXPECT_EQ(runs->generation(), 1);
}

// A start while the first run is tracing makes generation 2. The first run's result is discarded
// (result stays empty), but its end still clears isComputing; only the second run's answer is
// applied.
TEST_F(TraceRunsTest, AStaleTraceIsDroppedButClearsTheFlagEarly)
{
    start();
    ASSERT_TRUE(spinUntil([&] { return held.calls() == 1; }));
    start(); // the first is tracing: it is not cancelled
    ASSERT_TRUE(spinUntil([&] { return held.calls() == 2; }));
    EXPECT_EQ(runs->generation(), 2);

    held.release(0);
    ASSERT_TRUE(spinUntil([&] { return !runs->isComputing(); })); // cleared while the second traces
    EXPECT_EQ(runs->result(), std::nullopt);

    held.release(1);
    ASSERT_TRUE(spinUntil([&] { return runs->result().has_value(); }));
    EXPECT_EQ(resultPdf(), QStringLiteral("pdf 1"));
    EXPECT_FALSE(runs->isComputing());
}

// The first run finishes while the second is still in its wait, so its result is kept and
// isComputing reads false until the second call begins.
TEST_F(TraceRunsTest, ATraceEndingBeforeTheNextRunsWaitIsApplied)
{
    start();
    ASSERT_TRUE(spinUntil([&] { return held.calls() == 1; }));
    start();
    held.release(0);
    ASSERT_TRUE(spinUntil([&] { return runs->result().has_value(); }));
    EXPECT_EQ(resultPdf(), QStringLiteral("pdf 0"));
    EXPECT_FALSE(runs->isComputing()); // the second run is still waiting
    ASSERT_TRUE(spinUntil([&] { return held.calls() == 2; }));
    held.release(1);
    ASSERT_TRUE(spinUntil([&] { return resultPdf() == QStringLiteral("pdf 1"); }));
}

// Answers are consumed in call order, and release(3) is done up front so no call blocks. runOnce
// waits for both the new call and idleness. Error text is the error's localized description.
TEST_F(TraceRunsTest, SuccessAndFailureReplaceEachOther)
{
    using Answer = HeldTrace::Answer;
    held.answer({Answer::success, Answer::vectorizerError, Answer::otherException, Answer::success});
    held.release(3);
    const auto runOnce = [&](int calls) {
        start();
        ASSERT_TRUE(spinUntil([&] { return held.calls() == calls && !runs->isComputing(); }));
    };
    runOnce(1);
    EXPECT_TRUE(runs->result());
    runOnce(2);
    EXPECT_EQ(runs->result(), std::nullopt);
    EXPECT_EQ(runs->errorText(), QStringLiteral("矢量化失败：call 1"));
    runOnce(3); // any exception ends as a failure on the main thread, never leaving the worker
    EXPECT_EQ(runs->errorText(), QStringLiteral("矢量化失败：boom"));
    runOnce(4);
    EXPECT_EQ(resultPdf(), QStringLiteral("pdf 3"));
    EXPECT_EQ(runs->errorText(), std::nullopt);
}

// With one run tracing and one waiting, the owner is deleted. The waiting run must never call the
// trace function, and the tracing run's end must not touch the deleted owner.
TEST_F(TraceRunsTest, AnOwnerDeletedMidTraceIsNeverReached)
{
    start();
    ASSERT_TRUE(spinUntil([&] { return held.calls() == 1; }));
    start(); // one tracing, one waiting
    runs.reset();
    held.release(0);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QThread::msleep(150);
    QCoreApplication::processEvents();
    EXPECT_EQ(held.calls(), 1); // the waiting run went with its owner
}

} // namespace
} // namespace nookly
