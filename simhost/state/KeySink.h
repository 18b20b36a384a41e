// Keys checked as the effect hands them over instead of kept: for presses
// whose keys would not fit in memory (hours at a high frame rate). A
// keyframe batch started while a sink is set keeps only which of its keys
// were given a value (a bit each), and ending it adds nothing to the
// stream; the sink hears of every key as it is added and of every batch as
// it ends.
#pragma once

#include <cstdint>

#include "AE_GeneralPlug.h"
#include "state/References.h"

namespace simhost {

class KeySink {
public:
    virtual ~KeySink() = default;
    // Key `index` of a batch on `stream`, at `time` in `mode`, exactly as
    // the effect passed them.
    virtual void KeyAdded(const StreamTarget& stream, std::uint64_t index, const A_Time& time,
                          AEGP_LTimeMode mode) = 0;
    // A batch on `stream` ended after `keys` keys, `valued` of them given a
    // value (each counted once, however often it was set);
    // `committed` when the effect asked for its keys to be added.
    virtual void BatchEnded(const StreamTarget& stream, std::uint64_t keys, std::uint64_t valued, bool committed) = 0;
};

}  // namespace simhost
