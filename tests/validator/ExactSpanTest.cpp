// The exact reference walked in turn, by additions alone, gives every
// sample Ticks() gives by division: on drawn spans of every kind (negative,
// beyond 32 bits, huge scales), and along the whole three-hour span the
// validator walks with it.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "DrawnSpan.h"
#include "ExactSpan.h"

namespace {

using validator::ExactSpan;

TEST(ExactSpanInTurn, AgreesWithEachSampleWorkedOutAlone) {
    constexpr std::uint64_t kFirstSeed = 20261213;
    for (int i = 0; i < 3000; ++i) {
        std::mt19937_64 random(kFirstSeed + static_cast<std::uint64_t>(i));
        const validator::DrawnSpan span = validator::DrawSpan(random);
        const ExactSpan exact(span.in_point, span.duration, span.frame_duration);
        ExactSpan::InTurn in_turn(exact);
        for (std::uint64_t k = 0; k < 64; ++k) {
            ASSERT_EQ(in_turn.Next(), exact.Ticks(k)) << "seed " << kFirstSeed + i << ", sample " << k;
        }
    }
}

TEST(ExactSpanInTurn, AgreesAlongThreeHoursAt999Fps) {
    // 1/999 s in ticks of 1/999 s is 1: a fraction that never wraps would
    // hide a carry lost, so a scale the frame does not divide is walked too.
    const struct {
        A_Time in_point, duration, frame_duration;
    } spans[] = {{{0, 999}, {10789200, 999}, {1, 999}}, {{-7, 3}, {10800, 1}, {1001, 30000}}};
    for (const auto& span : spans) {
        const ExactSpan exact(span.in_point, span.duration, span.frame_duration);
        const std::uint64_t count = exact.CountUpTo(1u << 24);
        ExactSpan::InTurn in_turn(exact);
        for (std::uint64_t k = 0; k < count; ++k) {
            const std::optional<std::int64_t> ticks = in_turn.Next();
            if (k % 9973 == 0 || k + 1 == count) {
                ASSERT_EQ(ticks, exact.Ticks(k)) << "sample " << k;
            }
        }
    }
}

}  // namespace
