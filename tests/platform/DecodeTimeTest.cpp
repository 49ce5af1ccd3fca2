/*
 * Checks that costly input is bounded in time. JPEGs whose progressive scans would take long to
 * decode are refused by counting their scan blocks first. Vector files are examined in a separate
 * decoder process whose limit counts processor time. FakeDecoder supplies shell programs that
 * work, sleep, spin or crash before printing a prepared answer, driven through DecoderProcess
 * directly or through a DecoderPool that retries a time-out once. RefusedFiles must vet a file
 * once when several threads ask together, and a closed pool must end its decoders and answer
 * nothing.
 */
#include "platform/BitmapHeaders.h"
#include "platform/DecoderPool.h"
#include "platform/DecoderProcess.h"
#include "platform/ImageDecoding.h"
#include "platform/RefusedFiles.h"
#include "platform/VectorExamination.h"
#include "tests/library/HostileFiles.h"
#include "tests/platform/FakeDecoder.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace nookly {
namespace {

using test::FakeDecoder;
using vectorExamination::Verdict;

// A real progressive, optimised JPEG of a gradient crossed with an XOR pattern, giving the encoder
// varied content to spread over its scans.
QByteArray progressiveJpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), (x ^ y) & 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.setOptimizedWrite(true);
    writer.write(image);
    return bytes;
}

TEST(DecodeTimeTest, AJpegIsRefusedFromItsScansBeforeItIsDecodedAndOnlyThen)
{
    struct Row {
        const char *label;
        QByteArray bytes;
        QSize natural; // invalid: refused
    };
    const Row rows[] = {
        // 30,000 scans of 490,000 blocks: a minute of one core for a reader that trusts it.
        {"30,000 scans of 5600 x 5600", test::hostile::progressiveScanBomb(30000), QSize()},
        {"2,000 scans of 5600 x 5600", test::hostile::progressiveScanBomb(2000), QSize()},
        // As many scans over a small picture are little work; a few over a large one too.
        {"30,000 scans of 64 x 64", test::hostile::progressiveScanBomb(30000, 64), QSize(64, 64)},
        {"20 scans of 5600 x 5600", test::hostile::progressiveScanBomb(20), QSize(5600, 5600)},
        {"a progressive photo", progressiveJpeg(QSize(1200, 900)), QSize(1200, 900)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        QElapsedTimer clock;
        clock.start();
        // The extension hint is jpg; the returned picture is null when the file is refused.
        const imageDecoding::Decoded decoded = imageDecoding::decodeBitmap(row.bytes, QStringLiteral("jpg"));
        const qint64 elapsed = clock.elapsed();
        // Prints each row's outcome and time so that runs can be compared; only the assertions
        // below decide the test.
        std::printf("%s: %s in %lld ms\n", row.label, decoded.picture.isNull() ? "refused" : "shown",
                    elapsed);
        // A row with an invalid natural size must come back with no picture, and every other row
        // must decode.
        EXPECT_EQ(decoded.picture.isNull(), !row.natural.isValid());
        if (row.natural.isValid()) {
            EXPECT_EQ(decoded.natural, row.natural);
        }
        // A guard against the minute, not a speed target.
        EXPECT_LT(elapsed, 20000);
    }
}

TEST(DecodeTimeTest, TheScanWorkOfAJpegIsBoundedFromAboveWhateverStandsInIt)
{
    // The default bomb is 5600 square, which is 700 × 700 blocks of 8 pixels for each of its 300
    // scans.
    const QByteArray bomb = test::hostile::progressiveScanBomb(300);
    EXPECT_EQ(bitmapHeaders::jpegScanBlocks(bomb), qint64(300) * 700 * 700);
    // Input that is not a JPEG gives no count at all, rather than zero.
    EXPECT_EQ(bitmapHeaders::jpegScanBlocks(QByteArray("GIF89a")), std::nullopt);
    // A frame of 4:2:0 colour: four luma blocks and two chroma blocks per 16 × 16 MCU.
    QImage colour(33, 17, QImage::Format_RGB32);
    colour.fill(Qt::red);
    QByteArray baseline;
    QBuffer buffer(&baseline);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(colour.save(&buffer, "jpeg"));
    // 33 × 17 needs 3 × 2 MCUs of 16 pixels, each with six blocks: 36 blocks for its single scan.
    EXPECT_EQ(bitmapHeaders::jpegScanBlocks(baseline), qint64(3 * 2) * 6);
    // A start-of-scan hidden in a comment after the frame still counts; before the frame, the
    // reader has no frame yet, and the file no work.
    const qsizetype frame = bomb.indexOf("\xFF\xC2");
    QByteArray hidden = bomb;
    hidden.insert(frame + 13, QByteArray("\xFF\xFE\x00\x04\xFF\xDA", 6));
    // The hidden marker adds one more scan over the same 700 × 700 blocks.
    EXPECT_EQ(bitmapHeaders::jpegScanBlocks(hidden), qint64(301) * 700 * 700);
    QByteArray early = bomb;
    early.insert(2, QByteArray("\xFF\xDA", 2));
    // A scan marker seen before any frame counts no work, giving 0 rather than nullopt.
    EXPECT_EQ(bitmapHeaders::jpegScanBlocks(early), 0);
}

// A minimal 20 × 10 SVG passed to every examination.
const QByteArray kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\"/>";

QByteArray goodAnswer()
{
    // The answer each FakeDecoder prints once its script ends: an svg verdict for a 20 × 10
    // picture.
    return vectorExamination::encodeAnswer({Verdict::svg, QSizeF(20, 10), kSvg, QByteArray("%PDF-1.4")});
}

// Keeps every core busy while it lives.
class BusyMachine {
  public:
    BusyMachine()
    {
        // One spinning thread per hardware thread, and at least one when hardware_concurrency
        // reports 0 for an unknown count.
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
            threads_.emplace_back([this] {
                // The volatile sink keeps the busy loop from being optimised away.
                volatile quint64 sink = 0;
                while (!stop_)
                    sink = sink + 1;
            });
    }
    ~BusyMachine()
    {
        stop_ = true;
        for (std::thread &thread : threads_)
            thread.join();
    }

  private:
    // Read by each spinning thread, and set by the destructor before it joins them.
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

TEST(DecoderVerdictTest, TheLimitCountsTheDecodersProcessorTimeSoLoadChangesNoVerdict)
{
    DecoderProcess::Limits limits;
    // A limit of 1.5 s of the decoder's processor time.
    limits.cpuTimeoutMs = 1500;
    // About a quarter of a second of one core's work in the shell, then a good answer.
    const FakeDecoder working(goodAnswer(), "i=0; while [ $i -lt 60000 ]; do i=$((i+1)); done");
    // Two seconds asleep: the wall's time, not the processor's.
    const FakeDecoder sleeping(goodAnswer(), "sleep 2");
    // For ever at work.
    const FakeDecoder endless(goodAnswer(), "while :; do :; done");
    struct Row {
        const char *label;
        const FakeDecoder &decoder;
        Verdict verdict;
    };
    const Row rows[] = {
        {"working", working, Verdict::svg},
        {"sleeping", sleeping, Verdict::svg},
        {"endless", endless, Verdict::rejected},
    };
    // Each row runs once on an idle machine and once with every core busy, so a verdict that
    // depended on wall time rather than processor time would differ between the two passes.
    for (const bool busy : {false, true}) {
        std::optional<BusyMachine> load;
        // BusyMachine lives until the end of this pass, so the load covers all three rows.
        if (busy)
            load.emplace();
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.label) + (busy ? ", machine busy" : ", machine idle"));
            DecoderProcess decoder(row.decoder.program(), limits);
            // Stays none unless examine reports a failure; only the endless row must report
            // timedOut.
            DecoderProcess::Failure failure = DecoderProcess::Failure::none;
            QElapsedTimer clock;
            clock.start();
            const std::optional<vectorExamination::Examination> answer =
                decoder.examine(kSvg, QStringLiteral("svg"), &failure);
            std::printf("%s%s: %lld ms\n", row.label, busy ? " (busy)" : "", clock.elapsed());
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->verdict, row.verdict);
            EXPECT_EQ(failure, row.verdict == Verdict::rejected ? DecoderProcess::Failure::timedOut
                                                                : DecoderProcess::Failure::none);
        }
    }
}

TEST(DecoderVerdictTest, ATimeOutIsTriedOnceMoreAndACrashIsRefusedAtOnce)
{
    DecoderProcess::Limits limits;
    // 300 ms of processor time, so the endless decoder is cut off quickly.
    limits.cpuTimeoutMs = 300;
    const FakeDecoder endless(goodAnswer(), "while :; do :; done");
    const FakeDecoder crashing(goodAnswer(), "kill -SEGV $$");
    struct Row {
        const char *label;
        const FakeDecoder &decoder;
        int starts;
    };
    const Row rows[] = {
        {"a time-out, tried twice", endless, 2},
        {"a crash, tried once", crashing, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        // A pool of two decoder processes; starts() counts how many were launched.
        DecoderPool pool(2, row.decoder.program(), limits);
        for (int again = 0; again < 3; ++again) {
            const std::optional<vectorExamination::Examination> answer =
                pool.examine(kSvg, QStringLiteral("svg"));
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->verdict, Verdict::rejected); // every time
        }
        // Three examinations, each launching 2 processes for a time-out and 1 for a crash.
        EXPECT_EQ(pool.starts(), 3 * row.starts);
    }

    // A load cancelled by then gets no second try: its answer is thrown away.
    DecoderPool pool(2, endless.program(), limits);
    // Already set before the call, so after the first time-out the pool does not retry.
    const std::atomic<bool> cancelled{true};
    const std::optional<vectorExamination::Examination> answer =
        pool.examine(kSvg, QStringLiteral("svg"), &cancelled);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->verdict, Verdict::rejected);
    EXPECT_EQ(pool.starts(), 1);
}

TEST(DecoderVerdictTest, AFileGivenTwiceAtOnceIsVettedOnceAndGetsOneVerdict)
{
    // Arbitrary identity fields; every thread vets this same file.
    const FileIdentity file{1, 2, 3, 4, 5};
    constexpr int copies = 4;
    for (const Verdict verdict : {Verdict::rejected, Verdict::svg}) {
        SCOPED_TRACE(int(verdict));
        RefusedFiles load;
        std::atomic<int> asked{0};
        std::atomic<int> examinations{0};
        const auto examine = [&]() -> std::optional<vectorExamination::Examination> {
            // Counts the calls; only one may happen, however many threads vet the file.
            ++examinations;
            // Every copy asks while this one is vetted.
            while (asked < copies)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            vectorExamination::Examination answer;
            answer.verdict = verdict;
            return answer;
        };
        // Preset to bitmap, a verdict examine never gives, so a slot that a thread failed to fill
        // would fail the comparison.
        std::vector<Verdict> verdicts(copies, Verdict::bitmap);
        std::vector<std::thread> threads;
        for (int i = 0; i < copies; ++i)
            threads.emplace_back([&, i] {
                ++asked;
                verdicts[i] = load.vet(file, examine)->verdict;
            });
        for (std::thread &thread : threads)
            thread.join();
        EXPECT_EQ(examinations, 1);
        EXPECT_EQ(verdicts, std::vector<Verdict>(copies, verdict));
        // Only a rejected file is remembered in RefusedFiles.
        EXPECT_EQ(load.contains(file), verdict == Verdict::rejected);
    }
}

TEST(DecoderVerdictTest, AClosedPoolEndsItsDecodersAtOnceAndAnswersNothing)
{
    DecoderProcess::Limits limits;
    // Both limits are set to a minute, so within the test only close can end the endless decoder.
    limits.cpuTimeoutMs = 60000;
    limits.answerTimeoutMs = 60000;
    const FakeDecoder endless(goodAnswer(), "while :; do :; done");
    DecoderPool pool(2, endless.program(), limits);
    // Starts non-empty, so the check below shows that examine really returned nothing.
    std::optional<vectorExamination::Examination> answer = vectorExamination::Examination{};
    std::thread examining([&] { answer = pool.examine(kSvg, QStringLiteral("svg")); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // at work on the file by now
    QElapsedTimer clock;
    clock.start();
    pool.close();
    examining.join();
    // close must end the running decoder well within a second.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(answer); // nothing is known about the file
    // A closed pool refuses later work too.
    EXPECT_FALSE(pool.examine(kSvg, QStringLiteral("svg")));
}

} // namespace
} // namespace nookly
