/*
 * Explains in words why the effect would refuse a press or what an error it ended with means.
 * SpanRefusal runs the same SampleWalk the effect uses over the layer's span. When Start reports
 * an error, it writes either the frame count against kMostFrames or, for any other error, the
 * first and last key times against the reach of 32-bit ticks in the finest scale. PressErrorText
 * turns the PF_Err a press returned into a sentence.
 */
#include "PressLimits.h"

#include <algorithm>
#include <cstdint>

#include "Wording.h"
#include "project/Camera.h"

namespace dorvane_host {

std::optional<std::string> SpanRefusal(const simhost::Scene& scene) {
    SampleWalk walk;
    const A_Err err = walk.Start(scene.in_point, scene.duration, scene.frame_duration);
    if (err == A_Err_NONE) return std::nullopt;
    // The count is needed by both messages: the too-many case quotes it, and the other case uses
    // it to place the last key.
    const std::uint64_t frames = SpanFrameCount(scene.duration, scene.frame_duration);
    if (err == kTooManySamplesErr) {
        return "it spans " + std::to_string(frames) + " frames of " + TimeText(scene.frame_duration) +
               ", more than the " + std::to_string(kMostFrames) + " the effect keys in one press";
    }
    // The walk writes every key time in the finest of the three scales; in
    // a coarser one the span would fit.
    const A_u_long scale = std::max({scene.in_point.scale, scene.duration.scale, scene.frame_duration.scale});
    // On a tie the in-point is named first, then the duration, so two equal scales name the
    // earlier field.
    const char* finest = scale == scene.in_point.scale   ? "the in-point's"
                         : scale == scene.duration.scale ? "the duration's"
                                                         : "the frame's";
    // A negative duration runs back from the in-point, so the first key is earlier: an in-point of
    // 2 s and a duration of -1 s give a first key at 1 s.
    const double first = simhost::Seconds(scene.in_point) + std::min(simhost::Seconds(scene.duration), 0.0);
    // With zero frames the factor is clamped to 0, so the last key time equals the first.
    const double last = first + std::max(static_cast<double>(frames) - 1.0, 0.0) * simhost::Seconds(scene.frame_duration);
    // The farthest time a signed 32-bit tick count can hold in this scale: a scale of 1000 reaches
    // about 2147483.647 s.
    const double reach = static_cast<double>(INT32_MAX) / static_cast<double>(scale);
    return "its keys would run from " + SecondsText(first, 10) + " to " + SecondsText(last, 10) + ", and the effect writes them in 1/" +
           std::to_string(scale) + " s (" + finest + " scale, the finest of the in-point " + TimeText(scene.in_point) +
           ", the duration " + TimeText(scene.duration) + " and the frame " + TimeText(scene.frame_duration) +
           "), whose 32-bit ticks reach only " + SecondsText(reach, 10) + " either side of 0";
}

std::string PressErrorText(PF_Err err) {
    std::string meaning;
    switch (err) {
        case PF_Err_OUT_OF_MEMORY:
            // A span of more frames than a press keys is refused before
            // pressing (SpanRefusal).
            meaning = "out of memory: the host could not hold the keys";
            break;
        case PF_Err_INTERNAL_STRUCT_DAMAGED:
            meaning = "the effect found the layer's times or the host's answers senseless (a time beyond 32-bit ticks, "
                      "a frame of no length) and recorded nothing";
            break;
        default:
            meaning = "the effect stopped on an error the host reported to it; --trace shows the call that failed";
            break;
    }
    // Every code, including ones not listed above, is quoted by number before its meaning.
    return "host error " + std::to_string(err) + ", " + meaning;
}

}  // namespace dorvane_host
