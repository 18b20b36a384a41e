/*
 * Keeps the keyframe batches the effect has open, each keyed by the token it was handed. Start
 * names and issues a token, stores a new batch under it and records the hand-out in the ledger;
 * Find looks a batch up by that token, and End removes it, records its return and passes the batch
 * to the caller. A batch keeps a per-key valued flag whether or not it has a sink, but keeps keys
 * only without one.
 */
#include "state/KeyframeBatches.h"

#include <algorithm>

namespace simhost {

A_long KeyframeBatches::Batch::Add(double layer_seconds, const A_Time& time, AEGP_LTimeMode mode) {
    // The index comes from valued, not keys, because keys stays empty when a sink is set; valued
    // grows in both cases, so indices run 0, 1, 2 either way.
    const std::uint64_t index = valued.size();
    if (sink != nullptr) {
        sink->KeyAdded(stream, index, time, mode);
    } else {
        // Strictly later: keys at 1.0 and then 1.0 leave ascending false.
        ascending = ascending && (keys.empty() || keys.back().layer_seconds < layer_seconds);
        keys.push_back({layer_seconds, AEGP_StreamVal2{}});
    }
    valued.push_back(false);
    return static_cast<A_long>(index);
}

bool KeyframeBatches::Batch::Value(A_long index, const AEGP_StreamVal2& value) {
    // Setting a key twice only sets its flag again, so ValuedCount still counts it once.
    if (index < 0 || static_cast<std::uint64_t>(index) >= valued.size()) return false;
    valued[static_cast<std::size_t>(index)] = true;
    if (sink == nullptr) keys[static_cast<std::size_t>(index)].value = value;
    return true;
}

// True for a batch with no keys.
bool KeyframeBatches::Batch::AllValued() const { return std::find(valued.begin(), valued.end(), false) == valued.end(); }

std::uint64_t KeyframeBatches::Batch::ValuedCount() const {
    return static_cast<std::uint64_t>(std::count(valued.begin(), valued.end(), true));
}

AEGP_AddKeyframesInfoH KeyframeBatches::Start(const StreamTarget& stream, RefId stream_id,
                                              std::vector<Keyframe> storage, KeySink* sink) {
    const RefId id = tokens_.Name(RefKind::Batch);
    void** token = tokens_.Issue(id);
    auto batch = std::make_unique<Batch>();
    batch->stream = stream;
    batch->sink = sink;
    batch->keys = std::move(storage);
    // Only the old keys are dropped; the vector's allocated memory stays for the new ones.
    batch->keys.clear();
    open_[token] = std::move(batch);
    ledger_.Hand(Resource::KeyframeBatch, token, id, "on " + ToString(stream_id));
    // The handle is the token itself, the same pointer that keys open_, so Find and End look it up
    // directly.
    return reinterpret_cast<AEGP_AddKeyframesInfoH>(token);
}

KeyframeBatches::Batch* KeyframeBatches::Find(AEGP_AddKeyframesInfoH batch) {
    auto found = open_.find(batch);
    return found == open_.end() ? nullptr : found->second.get();
}

std::unique_ptr<KeyframeBatches::Batch> KeyframeBatches::End(AEGP_AddKeyframesInfoH batch) {
    auto found = open_.find(batch);
    if (found == open_.end()) {
        ledger_.Violation("ended a keyframe batch that was not open");
        return nullptr;
    }
    std::unique_ptr<Batch> ended = std::move(found->second);
    // A second End on the same handle finds nothing and records a violation.
    open_.erase(found);
    ledger_.Take(Resource::KeyframeBatch, batch);
    return ended;
}

}  // namespace simhost
