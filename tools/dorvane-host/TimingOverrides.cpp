/*
 * Turns a frame rate given as text into one frame's duration in the host's time, and applies rate,
 * length and in-point overrides to a scene. FrameDurationOf sorts the text into a named NTSC rate,
 * a fraction or a decimal. DecimalRate rewrites a decimal as an exact whole fraction, and both
 * paths end in FrameOfRate, which checks the range, reduces to lowest terms and fits the result
 * into 32 bits. OverrideTiming then turns frame counts into ticks with Frames, and every refusal
 * is thrown as std::invalid_argument.
 */
#include "TimingOverrides.h"

#include <cctype>
#include <algorithm>
#include <cstdint>
#include <numeric>

#include "Wording.h"

namespace dorvane_host {

namespace {

const char* const kAccepted = "rates above 0 and up to 1000 frames per second are accepted";

[[noreturn]] void Refuse(const std::string& reason) { throw std::invalid_argument(reason); }

bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// A whole number of at most 18 digits (leading zeros aside), so that
// products of two stay inside 64 bits once one of them is at most 1000.
long long WholeFromDigits(const std::string& digits, const std::string& what) {
    // Leading zeros are skipped before counting, so "000024" counts as 2 digits; for an all-zero
    // string find_first_not_of gives npos, clamped to the size, and the result is 0 without
    // calling stoll.
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    if (digits.size() - first > 18) Refuse(what + " has more digits than a frame duration of the host can hold");
    return first == digits.size() ? 0 : std::stoll(digits.substr(first));
}

// The rate frames/seconds as one frame's duration, in lowest terms, or why
// the host's time (32-bit ticks over a 32-bit scale) cannot hold it.
A_Time FrameOfRate(long long frames, long long seconds, const std::string& rate) {
    if (seconds == 0) Refuse("a fraction with 0 below the line is no rate");
    if (frames == 0) Refuse("0 frames per second is no rate; " + std::string(kAccepted));
    // The test for frames/seconds above 1000 uses division, not multiplication: 1001/1 has
    // quotient 1 equal to seconds with remainder 1 and is refused, while 1000/1 passes.
    if (frames / 1000 > seconds || (frames / 1000 == seconds && frames % 1000 != 0)) Refuse(rate + " is above 1000; " + kAccepted);
    const long long common = std::gcd(frames, seconds);
    frames /= common;
    seconds /= common;
    if (frames > UINT32_MAX || seconds > INT32_MAX) {
        Refuse("a frame of " + std::to_string(seconds) + "/" + std::to_string(frames) +
               " s is finer than the host's time holds (at most 2^31 ticks over a scale below 2^32)");
    }
    // The duration is seconds/frames, so the value holds the seconds and the scale the frames:
    // 30000/1001 becomes a value of 1001 over a scale of 30000.
    return {static_cast<A_long>(seconds), static_cast<A_u_long>(frames)};
}

// "12.5", "0.0001", "2.5e1", "1e-2": digits, an optional point and digits,
// an optional exponent; the exact value as frames/seconds.
A_Time DecimalRate(const std::string& rate) {
    const std::size_t e = rate.find_first_of("eE");
    const std::string mantissa = rate.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        std::string power = rate.substr(e + 1);
        const bool negative = !power.empty() && power[0] == '-';
        if (!power.empty() && (power[0] == '-' || power[0] == '+')) power.erase(0, 1);
        if (!AllDigits(power) || power.size() > 4) Refuse("the exponent is not a whole number of up to 4 digits");
        exponent = negative ? -std::stoll(power) : std::stoll(power);
    }
    const std::size_t point = mantissa.find('.');
    std::string digits = mantissa.substr(0, point);
    if (point != std::string::npos) {
        const std::string fraction = mantissa.substr(point + 1);
        digits += fraction;
        // Worked: "12.5" gives digits "125" and exponent -1, then frames 125 over seconds 10,
        // which FrameOfRate reduces to a value of 2 over a scale of 25.
        exponent -= static_cast<long long>(fraction.size());
    }
    // Trailing zeros go into the exponent, and a value beyond the range is
    // refused before its powers of ten are formed.
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    const std::size_t significant = digits.size() - std::min(digits.find_first_not_of('0'), digits.size());
    // An all-zero mantissa goes on as 0 frames, so the zero-rate message is the one given.
    if (significant == 0) return FrameOfRate(0, 1, rate);
    // With s significant digits and exponent x the value is at least 10^(s+x-1), so s+x of 5 or
    // more means at least 10000. This also limits the multiplying loop below to at most 3 steps.
    // Values from 1000 to 9999 pass here and are refused in FrameOfRate.
    if (static_cast<long long>(significant) + exponent > 4) Refuse(rate + " is above 1000; " + std::string(kAccepted));
    long long frames = WholeFromDigits(digits, rate);
    long long seconds = 1;
    for (; exponent > 0; --exponent) frames *= 10;
    for (; exponent < 0; ++exponent) {
        // Each step adds one decimal place below the point; stopping at this bound keeps seconds *
        // 10 inside 64 bits.
        if (seconds > INT64_MAX / 10 / 1000) Refuse(rate + " has more digits than a frame duration of the host can hold");
        seconds *= 10;
    }
    return FrameOfRate(frames, seconds, rate);
}

A_Time Frames(long long count, const A_Time& frame_duration, const char* what) {
    // A count outside 32 bits is refused before multiplying, so the product of two 32-bit values
    // stays inside 64 bits.
    const bool fits = count >= INT32_MIN && count <= INT32_MAX;
    const long long ticks = fits ? count * frame_duration.value : 0;
    if (!fits || ticks < INT32_MIN || ticks > INT32_MAX) {
        throw std::invalid_argument(std::string(what) + " of " + std::to_string(count) + " frames of " + TimeText(frame_duration) + " is beyond the host's 32-bit time (at most " +
                                    std::to_string(INT32_MAX / frame_duration.value) + " frames at this rate)");
    }
    return {static_cast<A_long>(ticks), frame_duration.scale};
}

}  // namespace

A_Time FrameDurationOf(const std::string& rate) {
    // Named NTSC rates stand for (n+1)*1000/1001 frames per second, n being the whole part:
    // "29.97" gives 30000/1001 and "23.976" gives 24000/1001, not the decimal read exactly.
    for (const char* ntsc : {"23.976", "29.97", "47.952", "59.94", "119.88"}) {
        if (rate == ntsc) return FrameOfRate((std::stoll(rate) + 1) * 1000, 1001, rate);
    }
    if (!rate.empty() && rate[0] == '-') Refuse("a rate below 0 is no rate; " + std::string(kAccepted));
    const std::size_t slash = rate.find('/');
    if (slash != std::string::npos) {
        const std::string frames = rate.substr(0, slash), seconds = rate.substr(slash + 1);
        // A slash with anything but digits on either side, such as "1/2/3" or "/5", falls through
        // to the final refusal.
        if (AllDigits(frames) && AllDigits(seconds)) {
            return FrameOfRate(WholeFromDigits(frames, rate), WholeFromDigits(seconds, rate), rate);
        }
    } else {
        const std::size_t e = rate.find_first_of("eE");
        std::string mantissa = rate.substr(0, e);
        const std::size_t point = mantissa.find('.');
        // Only the first point is removed, so a second point fails AllDigits; the exponent is not
        // checked here but in DecimalRate.
        if (point != std::string::npos) mantissa.erase(point, 1);
        if (AllDigits(mantissa) && mantissa.find('.') == std::string::npos) return DecimalRate(rate);
    }
    Refuse("expected frames per second as a number (24, 12.5, 2.5e1) or a fraction (30000/1001)");
}

void OverrideTiming(simhost::Scene& scene, const TimingOverrides& overrides) {
    // The rate is applied first, so the frame count and in-point below are counted at the
    // overriding rate.
    if (overrides.frame_duration) scene.frame_duration = *overrides.frame_duration;
    if (overrides.frames) {
        if (*overrides.frames < 0) throw std::invalid_argument("a layer cannot last a negative number of frames");
        scene.duration = Frames(*overrides.frames, scene.frame_duration, "a layer");
    }
    // An in-point may be negative; only its 32-bit range is checked.
    if (overrides.in_point) scene.in_point = Frames(*overrides.in_point, scene.frame_duration, "an in-point");
}

}  // namespace dorvane_host
