#include "platform/DecoderProcess.h"
#include "platform/SvgSanitizer.h"
#include "platform/VectorExamination.h"
#include "support/ResidentMemory.h"
#include "tests/library/HostileFiles.h"
#include "tests/platform/FakeDecoder.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace nookly {
namespace {

using test::FakeDecoder;
using vectorExamination::Examination;
using vectorExamination::Verdict;

const QByteArray kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\"/>";

TEST(DecoderLimitsTest, AnAnswerWithASizeThatIsNoNumberOrAHugeBlockGivesNothingAndAllocatesNothing)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const auto answer = [](Verdict verdict, double width, double height) {
        return vectorExamination::encodeAnswer(
            Examination{verdict, QSizeF(width, height), verdict == Verdict::svg ? kSvg : QByteArray(),
                        verdict == Verdict::svg ? std::optional<QByteArray>("%PDF-1.4") : std::nullopt});
    };
    // The same answer announcing a first block of 2^40 bytes, none of which follow.
    QByteArray hugeBlock = answer(Verdict::svg, 20, 10).left(4 + 8 + 8);
    const quint64 huge = quint64(1) << 40;
    hugeBlock.append(reinterpret_cast<const char *>(&huge), sizeof huge);

    struct Row {
        const char *label;
        QByteArray answer;
        bool trusted;
    };
    const Row rows[] = {
        {"a good answer", answer(Verdict::svg, 20, 10), true}, // the fake decoder itself works
        {"NaN height, SVG", answer(Verdict::svg, 20, nan), false},
        {"infinite height, PDF", answer(Verdict::pdf, 20, infinity), false},
        {"negative infinite width, SVG", answer(Verdict::svg, -infinity, 10), false},
        {"a block of 2^40 bytes", hugeBlock, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        const FakeDecoder fake(row.answer);
        DecoderProcess::Limits limits;
        limits.answerTimeoutMs = 1000;
        DecoderProcess decoder(fake.program(), limits);
        const long residentBefore = test::maxResidentKilobytes();
        std::optional<Examination> examination;
        EXPECT_NO_THROW(examination = decoder.examine(kSvg, QStringLiteral("svg")));
        EXPECT_LT(test::maxResidentKilobytes() - residentBefore, 64 * 1024);
        // An answer the application cannot trust reads as a refused file.
        const bool trusted = examination && examination->verdict != Verdict::rejected;
        EXPECT_EQ(trusted, row.trusted);
        if (trusted && row.trusted) {
            EXPECT_EQ(examination->size, QSizeF(20, 10));
        }
    }
}

TEST(DecoderLimitsTest, ACompressedSvgUnpacksTo16MegabytesAndNotOneByteMore)
{
    // Almost all of it one comment, which is dropped from the copy that is drawn: only the
    // limit on unpacking can refuse it. Counting what it unpacks to says the same, unkept.
    const QByteArray within = test::hostile::gzipBombSvg(15);
    EXPECT_TRUE(svgSanitizer::sanitized(within));
    EXPECT_GT(svgSanitizer::unpackedSize(within).value_or(0), qint64(15) << 20);
    const QByteArray justPast = test::hostile::gzipBombSvg(16); // 16 MB of comment and the tags
    EXPECT_FALSE(svgSanitizer::sanitized(justPast));
    EXPECT_FALSE(svgSanitizer::unpackedSize(justPast));
    EXPECT_EQ(vectorExamination::examine(justPast, QStringLiteral("svg")).verdict, Verdict::rejected);
}

TEST(DecoderLimitsTest, AFileTakesNoMoreOfTheDecodersMemoryThanItIsGiven)
{
    DecoderProcess decoder(DecoderProcess::defaultProgram(), DecoderProcess::Limits());
    const quint64 room = quint64(48) << 20;
    DecoderProcess::Failure failure = DecoderProcess::Failure::none;
    const std::optional<Examination> icon = decoder.examine(kSvg, QStringLiteral("svg"), &failure, room);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->verdict, Verdict::svg);
    // A page tree that fans out without end grows until it has no more room: refused by its
    // memory at once, not by its time.
    QElapsedTimer clock;
    clock.start();
    const std::optional<Examination> fanOut =
        decoder.examine(test::hostile::fanOutPdf(), QStringLiteral("pdf"), &failure, room);
    ASSERT_TRUE(fanOut);
    EXPECT_EQ(fanOut->verdict, Verdict::rejected);
    EXPECT_EQ(failure, DecoderProcess::Failure::crashed);
    EXPECT_LT(clock.elapsed(), DecoderProcess::Limits().cpuTimeoutMs);
}

} // namespace
} // namespace nookly
