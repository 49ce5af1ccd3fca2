/*
 * Exercises DecodeAllowance, which meters the bytes reserved by concurrent decodes. Each Grant
 * holds its reservation for its lifetime. A large request waits until the reserved total leaves
 * room, one of smallBytes never waits, and one above the whole allowance still runs, alone.
 */
#include "platform/DecodeAllowance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace nookly {
namespace {

constexpr qint64 megabytes = qint64(1) << 20;

// Starts a decode of `bytes` on a thread of its own; `started` is set once it holds its grant.
std::thread decodeOn(DecodeAllowance &allowance, qint64 bytes, std::atomic<bool> &started,
                     std::atomic<bool> &finish)
{
    // The lambda holds allowance, started and finish by reference, so the caller must keep them
    // alive until it joins the thread.
    return std::thread([&allowance, bytes, &started, &finish] {
        const DecodeAllowance::Grant grant(allowance, bytes);
        started = true;
        // The grant stays reserved until finish is set, and is released when the lambda returns.
        while (!finish)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

bool becomes(const std::atomic<bool> &flag)
{
    // Polls for up to about five seconds and returns early once the flag is set.
    for (int i = 0; i < 5000 && !flag; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag;
}

} // namespace

TEST(DecodeAllowanceTest, ALargeDecodeWaitsForRoomWhileSmallOnesNeverWait)
{
    DecodeAllowance allowance(64 * megabytes);
    auto first = std::make_unique<DecodeAllowance::Grant>(allowance, 40 * megabytes);

    std::atomic<bool> secondStarted{false}, secondFinish{false};
    std::thread second = decodeOn(allowance, 40 * megabytes, secondStarted, secondFinish);
    // finish starts true, so the small decode releases its grant as soon as it holds it.
    std::atomic<bool> smallStarted{false}, smallFinish{true};
    std::thread small = decodeOn(allowance, DecodeAllowance::smallBytes, smallStarted, smallFinish);
    EXPECT_TRUE(becomes(smallStarted)) << "an icon waited behind a large file";
    small.join();
    // Gives the second large decode 50 ms in which it would have started had it not been made to
    // wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(secondStarted) << "two large decodes beyond the allowance ran at once";

    first.reset();
    EXPECT_TRUE(becomes(secondStarted));
    // Only the second grant remains reserved: 40 MB.
    EXPECT_EQ(allowance.reserved(), 40 * megabytes);
    secondFinish = true;
    second.join();

    // One larger than the whole allowance runs, alone.
    {
        const DecodeAllowance::Grant huge(allowance, 100 * megabytes);
        EXPECT_EQ(allowance.reserved(), 100 * megabytes);
    }
    EXPECT_EQ(allowance.reserved(), 0);
}

} // namespace nookly
