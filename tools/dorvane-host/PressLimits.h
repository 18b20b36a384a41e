// What the effect takes in one press, checked before pressing with the
// effect's own arithmetic (its walk over the span's frames), so that a
// scene or a command line it would refuse is refused here, in words.
#pragma once

#include <optional>
#include <string>

#include "AE_EffectTypes.h"
#include "SampleTimes.h"
#include "scenes/Scene.h"

namespace dorvane_host {

// The most frames one press keys: the effect's own limit, stated here for
// every message of this program.
constexpr long long kMostFrames = kMaxSampleCount;

// Why the effect would refuse to key the layer's span, as the end of a
// sentence about the layer ("it spans ..."), or nothing when it keys it.
std::optional<std::string> SpanRefusal(const simhost::Scene& scene);

// A host error a press ended with, in words: what the effect meant by it.
std::string PressErrorText(PF_Err err);

}  // namespace dorvane_host
