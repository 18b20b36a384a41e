// The sample times of a span worked out the plain way, as a reference for
// the effect's walk: every time is put over the one denominator
// in_scale * duration_scale * frame_scale and computed from k in 128-bit
// integers, which the effect may not use.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "AE_GeneralPlug.h"
#include "Int128.h"

namespace validator {

class ExactSpan {
public:
    // Scales must not be 0 and the frame duration must be above 0.
    ExactSpan(const A_Time& in_point, const A_Time& duration, const A_Time& frame_duration)
        : scale_(std::max({in_point.scale, duration.scale, frame_duration.scale})),
          denominator_(Int128(in_point.scale) * duration.scale * frame_duration.scale),
          // in + min(duration, 0) and in + max(duration, 0), over the denominator.
          lo_(Int128(in_point.value) * duration.scale * frame_duration.scale +
              Int128(std::min<A_long>(duration.value, 0)) * in_point.scale * frame_duration.scale),
          hi_(Int128(in_point.value) * duration.scale * frame_duration.scale +
              Int128(std::max<A_long>(duration.value, 0)) * in_point.scale * frame_duration.scale),
          step_(Int128(frame_duration.value) * in_point.scale * duration.scale) {}

    A_u_long Scale() const { return scale_; }

    // The number of samples (every k with lo + k frames < hi), or limit + 1
    // when there are more than `limit`; found by bisection.
    std::uint64_t CountUpTo(std::uint64_t limit) const {
        std::uint64_t below = 0;       // lo + below frames might still be < hi
        std::uint64_t at = limit + 1;  // the answer is at most this
        while (below < at) {
            const std::uint64_t middle = below + (at - below) / 2;
            if (Numerator(middle) < hi_) {
                below = middle + 1;
            } else {
                at = middle;
            }
        }
        return at;
    }

    // Sample k in ticks of the common scale, truncated toward zero; nothing
    // when it lies beyond 2^40 ticks, far outside 32 bits.
    std::optional<std::int64_t> Ticks(std::uint64_t k) const {
        const Int128 numerator = Numerator(k);
        // Division truncates, so quotient and remainder share a sign and
        // scale * numerator / denominator truncates to the sum of the
        // quotient's ticks and the remainder's truncated ticks.
        const Int128 quotient = numerator / denominator_;
        const Int128 remainder = numerator % denominator_;
        const Int128 limit = Int128(std::int64_t{1} << 40);
        if (quotient > limit || quotient < -limit) return std::nullopt;
        const Int128 magnitude = remainder.Negative() ? -remainder : remainder;
        // Below 2^128 but perhaps not 2^127: divided as unsigned.
        const Int128 fraction_ticks = Int128::UnsignedQuotient(magnitude * scale_, denominator_);
        const Int128 ticks = quotient * scale_ + (remainder.Negative() ? -fraction_ticks : fraction_ticks);
        if (ticks > limit || ticks < -limit) return std::nullopt;
        return ticks.ToInt64();
    }

    // Ticks(0), Ticks(1), ... in turn, each found from the one before by
    // additions alone, without Ticks()'s divisions: for walks of millions of
    // frames. With N = numerator and D = denominator it keeps N = q D + r
    // (0 <= r < D) and r scale = F D + G (0 <= G < D), so that
    // scale N / D = q scale + F + G / D.
    class InTurn {
    public:
        explicit InTurn(const ExactSpan& span)
            : scale_(static_cast<std::int64_t>(span.scale_)), denominator_(span.denominator_) {
            FloorDivide(span.lo_, q_, r_);
            SplitScaled(r_, f_, g_);
            FloorDivide(span.step_, step_q_, step_r_);
            SplitScaled(step_r_, step_f_, step_g_);
        }

        // The ticks of the next sample, as Ticks(k) gives them.
        std::optional<std::int64_t> Next() {
            // Truncated toward zero: the floor, plus one for a negative value
            // with a fraction.
            Int128 ticks = q_ * scale_ + f_;
            if (ticks.Negative() && g_ != Int128(0)) ticks = ticks + Int128(1);
            Advance();
            const Int128 limit = Int128(std::int64_t{1} << 40);
            if (ticks > limit || ticks < -limit) return std::nullopt;
            return ticks.ToInt64();
        }

    private:
        void Advance() {
            q_ = q_ + step_q_;
            r_ = r_ + step_r_;
            f_ = f_ + step_f_;
            g_ = g_ + step_g_;
            if (g_ >= denominator_) {
                g_ = g_ - denominator_;
                f_ = f_ + Int128(1);
            }
            if (r_ >= denominator_) {
                r_ = r_ - denominator_;
                q_ = q_ + Int128(1);
                f_ = f_ - scale_;
            }
        }
        void FloorDivide(const Int128& n, Int128& q, Int128& r) const {
            q = n / denominator_;
            r = n % denominator_;
            if (r.Negative()) {
                r = r + denominator_;
                q = q - Int128(1);
            }
        }
        // 0 <= r < D: r scale < 2^128, divided as unsigned.
        void SplitScaled(const Int128& r, Int128& f, Int128& g) const {
            const Int128 scaled = r * scale_;
            f = Int128::UnsignedQuotient(scaled, denominator_);
            g = scaled - f * denominator_;
        }

        Int128 scale_, denominator_;
        Int128 q_, r_, f_, g_;
        Int128 step_q_, step_r_, step_f_, step_g_;
    };

private:
    Int128 Numerator(std::uint64_t k) const { return lo_ + Int128(static_cast<std::int64_t>(k)) * step_; }

    A_u_long scale_;
    Int128 denominator_;
    Int128 lo_;
    Int128 hi_;
    Int128 step_;
};

}  // namespace validator
