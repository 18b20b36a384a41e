// The host services the library relies on, called the way an effect calls
// them, where the simulated host's own behaviour is the point.
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "LibraryFixture.h"
#include "state/KeySink.h"

namespace library_test {
namespace {

// A time of 0 on a timescale of 30; the stream-value tests sample the parameter at the layer's
// start.
constexpr A_Time kStart{0, 30};

// Adds helpers to acquire and release host suites. Every Acquire must be paired with a Release of
// the same name and version, or NothingHeld fails at the end of the test.
class SimulatedProjectTest : public LibraryTest {
protected:
    template <class Suite>
    const Suite* Acquire(PF_InData* in_data, const char* name, int version) {
        const void* suite = nullptr;
        EXPECT_EQ(in_data->pica_basicP->AcquireSuite(name, version, &suite), kSPNoError);
        return static_cast<const Suite*>(suite);
    }
    void Release(PF_InData* in_data, const char* name, int version) {
        in_data->pica_basicP->ReleaseSuite(name, version);
    }
};

// The layer already holds the plug-in's own effect, named "Dorvane". Applying the slider twice
// therefore gives three effects. The second slider is named with " 2" so that names stay unique on
// the layer.
TEST_F(SimulatedProjectTest, AppliedEffectsGoLastAndAreNumberedPerLayer) {
    A_Err err = InCommand([&](PF_InData* in_data) {
        auto* effects = Acquire<AEGP_EffectSuite3>(in_data, kAEGPEffectSuite, 3);
        const AEGP_LayerH layer = host.state().LayerHandle(layer_id);
        AEGP_EffectRefH first = nullptr;
        AEGP_EffectRefH second = nullptr;
        const AEGP_InstalledEffectKey slider = KeyOf(kSlider);
        A_Err e = effects->AEGP_ApplyEffect(plugin_id, layer, slider, &first);
        if (e == A_Err_NONE) e = effects->AEGP_ApplyEffect(plugin_id, layer, slider, &second);
        A_long count = 0;
        if (e == A_Err_NONE) e = effects->AEGP_GetLayerNumEffects(layer, &count);
        EXPECT_EQ(count, 3);
        AEGP_InstalledEffectKey key = 0;
        if (e == A_Err_NONE) e = effects->AEGP_GetInstalledKeyFromLayerEffect(second, &key);
        EXPECT_EQ(key, slider);
        // The mask is ACTIVE and the value is 0, so only the active flag is cleared, and only on
        // the second slider. The first keeps ACTIVE, which is what effects[1] and effects[2] show
        // below.
        if (e == A_Err_NONE) e = effects->AEGP_SetEffectFlags(second, AEGP_EffectFlags_ACTIVE, 0);
        // Disposing the references only gives the handles back. The effects stay on the layer, as
        // the size check of 3 below shows.
        if (first != nullptr) effects->AEGP_DisposeEffect(first);
        if (second != nullptr) effects->AEGP_DisposeEffect(second);
        Release(in_data, kAEGPEffectSuite, 3);
        return e;
    });
    EXPECT_EQ(err, A_Err_NONE);
    // Reads the simulated project directly rather than through the suites, so the checks do not
    // depend on the code under test.
    const auto& effects = host.state().project().FindLayer(layer_id)->effects;
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[0].name, u"Dorvane");
    EXPECT_EQ(effects[1].name, u"Slider Control");
    EXPECT_EQ(effects[2].name, u"Slider Control 2");
    EXPECT_EQ(effects[1].flags, AEGP_EffectFlags_ACTIVE);
    EXPECT_EQ(effects[2].flags, AEGP_EffectFlags_NONE);
    EXPECT_TRUE(NothingHeld(host));
}

// A parameter stream's parent is the effect's group stream. Its name is the effect instance's
// name, returned as a NUL-terminated UTF-16 memory handle that the caller frees.
TEST_F(SimulatedProjectTest, GroupStreamNameIsTheInstanceNameInUtf16) {
    const int slider = Apply(kSlider);
    Effect(slider).name = u"Camera_Row1";
    std::u16string name;
    AEGP_MemSize size = 0;
    const A_Err err = WithEffect(slider, [&](PF_InData* in_data, AEGP_EffectRefH effect) {
        auto* streams = Acquire<AEGP_StreamSuite4>(in_data, kAEGPStreamSuite, 9);
        auto* dynamic = Acquire<AEGP_DynamicStreamSuite4>(in_data, kAEGPDynamicStreamSuite, 5);
        auto* memory = Acquire<AEGP_MemorySuite1>(in_data, kAEGPMemorySuite, 1);
        AEGP_StreamRefH param = nullptr;
        AEGP_StreamRefH group = nullptr;
        AEGP_MemHandle text = nullptr;
        // Index 1 is the first parameter after the effect's input layer, which sits at index 0.
        A_Err e = streams->AEGP_GetNewEffectStreamByIndex(plugin_id, effect, 1, &param);
        if (e == A_Err_NONE) e = dynamic->AEGP_GetNewParentStreamRef(plugin_id, param, &group);
        if (e == A_Err_NONE) e = streams->AEGP_GetStreamName(plugin_id, group, 0, &text);
        if (e == A_Err_NONE) e = memory->AEGP_GetMemHandleSize(text, &size);
        void* bytes = nullptr;
        if (e == A_Err_NONE) e = memory->AEGP_LockMemHandle(text, &bytes);
        if (e == A_Err_NONE) {
            // Copies up to the first NUL, so the terminator is not part of the string.
            name = static_cast<const char16_t*>(bytes);
            memory->AEGP_UnlockMemHandle(text);
        }
        // Frees and disposes in reverse order of creation, then releases the suites in reverse
        // order of acquisition. NothingHeld checks that all of them came back.
        if (text != nullptr) memory->AEGP_FreeMemHandle(text);
        if (group != nullptr) streams->AEGP_DisposeStream(group);
        if (param != nullptr) streams->AEGP_DisposeStream(param);
        Release(in_data, kAEGPMemorySuite, 1);
        Release(in_data, kAEGPDynamicStreamSuite, 5);
        Release(in_data, kAEGPStreamSuite, 9);
        return e;
    });
    EXPECT_EQ(err, A_Err_NONE);
    EXPECT_EQ(name, u"Camera_Row1");
    // For example, "Camera_Row1" has 11 characters, so the handle holds 12 UTF-16 units, which is
    // 24 bytes.
    EXPECT_EQ(size, (name.size() + 1) * sizeof(A_UTF16Char));  // the terminator counts
    EXPECT_TRUE(NothingHeld(host));
}

// Disposing a stream value twice, and a stream twice, is run on purpose. Each second disposal is
// recorded by the host's ledger as a violation.
TEST_F(SimulatedProjectTest, SecondDisposalIsAViolationAndAnError) {
    const int slider = Apply(kSlider);
    A_Err second = A_Err_NONE;
    WithEffect(slider, [&](PF_InData* in_data, AEGP_EffectRefH effect) {
        auto* streams = Acquire<AEGP_StreamSuite4>(in_data, kAEGPStreamSuite, 9);
        AEGP_StreamRefH param = nullptr;
        A_Err e = streams->AEGP_GetNewEffectStreamByIndex(plugin_id, effect, 1, &param);
        AEGP_StreamValue2 record{};
        if (e == A_Err_NONE) {
            e = streams->AEGP_GetNewStreamValue(plugin_id, param, AEGP_LTimeMode_LayerTime,
                                                &kStart, 0, &record);
        }
        streams->AEGP_DisposeStreamValue(&record);
        // The first disposal emptied the record, so this one is refused with A_Err_PARAMETER.
        second = streams->AEGP_DisposeStreamValue(&record);
        streams->AEGP_DisposeStream(param);
        streams->AEGP_DisposeStream(param);
        Release(in_data, kAEGPStreamSuite, 9);
        return e;
    });
    EXPECT_EQ(second, A_Err_PARAMETER);
    // The ledger holds nothing still owed, yet it counts two violations: one for the record and
    // one for the stream.
    EXPECT_TRUE(host.state().ledger().Empty()) << host.state().ledger().Report();
    EXPECT_EQ(host.state().ledger().Violations().size(), 2u) << host.state().ledger().Report();
}

TEST_F(SimulatedProjectTest, StaticValueOfAKeyframedStreamIsRefused) {
    const int slider = Apply(kSlider);
    AEGP_StreamVal2 key{};
    // A single key at 0 seconds makes the stream keyframed. After that, a static value can no
    // longer be set.
    Param(slider, 1).SetKeyframe(0.0, key);
    const A_Err err = WithEffect(slider, [&](PF_InData* in_data, AEGP_EffectRefH effect) {
        auto* streams = Acquire<AEGP_StreamSuite4>(in_data, kAEGPStreamSuite, 9);
        AEGP_StreamRefH param = nullptr;
        A_Err e = streams->AEGP_GetNewEffectStreamByIndex(plugin_id, effect, 1, &param);
        AEGP_StreamValue2 record{};
        if (e == A_Err_NONE) {
            e = streams->AEGP_GetNewStreamValue(plugin_id, param, AEGP_LTimeMode_LayerTime,
                                                &kStart, 0, &record);
        }
        if (e == A_Err_NONE) {
            record.val.one_d = 4.0;
            e = streams->AEGP_SetStreamValue(plugin_id, param, &record);
        }
        // The record is disposed only if the host filled it. If the read failed, streamH is still
        // null.
        if (record.streamH != nullptr) streams->AEGP_DisposeStreamValue(&record);
        if (param != nullptr) streams->AEGP_DisposeStream(param);
        Release(in_data, kAEGPStreamSuite, 9);
        return e;
    });
    EXPECT_EQ(err, A_Err_PARAMETER);
    // The refused set leaves the stored static value at its initial 0.0.
    EXPECT_EQ(Param(slider, 1).value.one_d, 0.0);
    EXPECT_TRUE(NothingHeld(host));
}

// One keyframe batch on the slider's value: keys at the given layer frames
// (30 fps), each given a value unless it is NaN, ended with or without
// adding them.
struct BatchKey {
    // A layer frame at 30 fps. Record turns it into an A_Time of {frame, 30}.
    A_long frame;
    // NaN (kNoValue) means the key is added but never given a value.
    double value;
    A_long valued_index = -1;  // the key given `value`, when not the one just added
};

// Each test starts with one slider applied, and works on that slider's parameter 1.
class KeyframeBatchTest : public SimulatedProjectTest {
protected:
    KeyframeBatchTest() : slider(Apply(kSlider)) {}

    // Opens a keyframe batch on the slider's parameter 1 and adds the keys in the given order. It
    // values each key that is not NaN, then ends the batch, committing it only when add is true.
    // Once a call fails, later keys are neither added nor valued.
    A_Err Record(const std::vector<BatchKey>& keys, bool add) {
        return WithEffect(slider, [&](PF_InData* in_data, AEGP_EffectRefH effect) {
            auto* streams = Acquire<AEGP_StreamSuite4>(in_data, kAEGPStreamSuite, 9);
            auto* keyframes = Acquire<AEGP_KeyframeSuite4>(in_data, kAEGPKeyframeSuite, 4);
            AEGP_StreamRefH param = nullptr;
            AEGP_AddKeyframesInfoH batch = nullptr;
            A_Err e = streams->AEGP_GetNewEffectStreamByIndex(plugin_id, effect, 1, &param);
            if (e == A_Err_NONE) e = keyframes->AEGP_StartAddKeyframes(param, &batch);
            for (const BatchKey& key : keys) {
                const A_Time time{key.frame, 30};
                A_long index = -1;
                if (e == A_Err_NONE) e = keyframes->AEGP_AddKeyframes(batch, AEGP_LTimeMode_LayerTime, &time, &index);
                if (e != A_Err_NONE || std::isnan(key.value)) continue;
                AEGP_StreamValue2 value{};
                value.streamH = param;
                value.val.one_d = key.value;
                // The index returned by AddKeyframes is the key's place within the batch.
                // valued_index can point the value at an earlier key instead.
                e = keyframes->AEGP_SetAddKeyframe(batch, key.valued_index >= 0 ? key.valued_index : index, &value);
            }
            // The batch is ended even after an error, so the host releases it. The end's own error
            // is reported only when nothing failed before it.
            if (batch != nullptr) {
                const A_Err ended = keyframes->AEGP_EndAddKeyframes(add, batch);
                if (e == A_Err_NONE) e = ended;
            }
            if (param != nullptr) streams->AEGP_DisposeStream(param);
            Release(in_data, kAEGPKeyframeSuite, 4);
            Release(in_data, kAEGPStreamSuite, 9);
            return e;
        });
    }

    // The stream's keys as (frame, value) pairs, rounded clear of the
    // last bits of interpolation.
    std::vector<std::pair<double, double>> KeysHeld() {
        std::vector<std::pair<double, double>> keys;
        for (const simhost::Keyframe& key : Param(slider, 1).keyframes) {
            // For example, a key at 1/30 s gives 0.0333… × 30, which rounds to frame 1. Values are
            // rounded to nine decimal places, so interpolation noise compares equal.
            keys.push_back({std::round(key.layer_seconds * 30.0), std::round(key.value.one_d * 1e9) / 1e9});
        }
        return keys;
    }

    int slider;
};

using Keys = std::vector<std::pair<double, double>>;
// NaN marks a missing value; Record tests it with std::isnan.
const double kNoValue = std::nan("");

struct BatchCase {
    const char* what;
    std::vector<BatchKey> keys;
    Keys expected;
};

// The first batch is ended without adding, so the stream keeps no keys. The identical batch ended
// with add stores both keys. The static value 4.0 is unused here because every key has a value.
TEST_F(KeyframeBatchTest, KeysReachTheStreamOnlyWhenTheBatchEndsWithAdd) {
    Param(slider, 1).value.one_d = 4.0;
    EXPECT_EQ(Record({{0, 1.0}, {1, 2.0}}, false), A_Err_NONE);
    EXPECT_TRUE(KeysHeld().empty());
    EXPECT_EQ(Record({{0, 1.0}, {1, 2.0}}, true), A_Err_NONE);
    EXPECT_EQ(KeysHeld(), (Keys{{0, 1.0}, {1, 2.0}}));
    EXPECT_TRUE(NothingHeld(host));
}

// The stream starts with keys at frame 0 (value 0) and at 0.1 s, which is frame 3 (value 3). For
// the key without a value at frame 2, the batch's key at frame 1 with value 30 already counts.
// Interpolating halfway from 30 to 3 gives 30 + (3 − 30) / 2 = 16.5.
TEST_F(KeyframeBatchTest, KeysMergeIntoWhatTheStreamHolds) {
    const BatchCase cases[] = {
        {"between and onto the keys there", {{1, 10.0}, {2, 20.0}}, {{0, 0.0}, {1, 10.0}, {2, 20.0}, {3, 3.0}}},
        {"out of order", {{2, 20.0}, {1, 10.0}}, {{0, 0.0}, {1, 10.0}, {2, 20.0}, {3, 3.0}}},
        // A key without a value takes the stream's value at its time, keys
        // of the batch added before it included.
        {"without a value", {{1, 30.0}, {2, kNoValue}}, {{0, 0.0}, {1, 30.0}, {2, 16.5}, {3, 3.0}}},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        Param(slider, 1).keyframes.clear();
        AEGP_StreamVal2 value{};
        Param(slider, 1).SetKeyframe(0.0, value);
        value.one_d = 3.0;
        Param(slider, 1).SetKeyframe(0.1, value);
        EXPECT_EQ(Record(c.keys, true), A_Err_NONE);
        EXPECT_EQ(KeysHeld(), c.expected);
        EXPECT_TRUE(NothingHeld(host));
    }
}

// On an empty stream, the batch is taken as written. A key at a repeated time replaces the earlier
// one. A first key without a value takes the static value, 4.0.
TEST_F(KeyframeBatchTest, AnEmptyStreamTakesTheRecordingAsItCame) {
    const BatchCase cases[] = {
        {"in order", {{0, 1.0}, {1, 2.0}, {2, 3.0}}, {{0, 1.0}, {1, 2.0}, {2, 3.0}}},
        {"twice at one time: the later wins", {{0, 1.0}, {1, 2.0}, {1, 5.0}}, {{0, 1.0}, {1, 5.0}}},
        {"a first key without a value", {{0, kNoValue}, {1, 2.0}}, {{0, 4.0}, {1, 2.0}}},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        Param(slider, 1).keyframes.clear();
        Param(slider, 1).value.one_d = 4.0;
        EXPECT_EQ(Record(c.keys, true), A_Err_NONE);
        EXPECT_EQ(KeysHeld(), c.expected);
        // Recorded again over itself, once cleared, it reads the same.
        Param(slider, 1).keyframes.clear();
        EXPECT_EQ(Record(c.keys, true), A_Err_NONE);
        EXPECT_EQ(KeysHeld(), c.expected);
        EXPECT_TRUE(NothingHeld(host));
    }
}

// With a key sink, the host keeps no key: the sink hears each as it is
// added, with its index and time as the effect passed them, and each batch
// as it ends, with how many keys were added and valued.
TEST_F(KeyframeBatchTest, ASinkHearsEveryKeyAndTheStreamKeepsNone) {
    // Records every call the host makes to the sink, in order, for comparison below.
    struct Heard : simhost::KeySink {
        std::vector<std::pair<std::uint64_t, A_long>> keys;
        std::vector<std::vector<std::uint64_t>> batches;  // keys, valued, committed
        void KeyAdded(const simhost::StreamTarget&, std::uint64_t index, const A_Time& time,
                      AEGP_LTimeMode) override {
            // The timescale is 30, so time.value is the frame number the key was added at.
            keys.push_back({index, time.value});
        }
        void BatchEnded(const simhost::StreamTarget&, std::uint64_t added, std::uint64_t valued,
                        bool committed) override {
            // Stores the committed flag as 1 or 0 so that each batch fits in one vector of
            // numbers.
            batches.push_back({added, valued, committed ? 1u : 0u});
        }
    } heard;
    // While a sink is set, the host passes keys to it instead of storing them. Setting null
    // restores storage in the stream.
    host.state().SendKeysTo(&heard);
    EXPECT_EQ(Record({{0, 1.0}, {1, kNoValue}, {2, 3.0}}, true), A_Err_NONE);
    EXPECT_EQ(Record({{5, 1.0}}, false), A_Err_NONE);
    host.state().SendKeysTo(nullptr);
    EXPECT_TRUE(KeysHeld().empty());
    // Indices restart at 0 in each batch, so the second batch's only key is index 0 at frame 5.
    EXPECT_EQ(heard.keys, (std::vector<std::pair<std::uint64_t, A_long>>{{0, 0}, {1, 1}, {2, 2}, {0, 5}}));
    // The first batch added 3 keys and valued 2 (the NaN key was skipped) and was committed. The
    // second batch added 1, valued 1, and was not committed.
    EXPECT_EQ(heard.batches, (std::vector<std::vector<std::uint64_t>>{{3, 2, 1}, {1, 1, 0}}));
    EXPECT_TRUE(NothingHeld(host));

    // Key 0 valued twice and key 1 never: one of two keys valued, not two.
    heard.batches.clear();
    host.state().SendKeysTo(&heard);
    // The second key's value goes to index 0. Key 0 is valued twice and key 1 not at all, so the
    // count of valued keys is 1.
    EXPECT_EQ(Record({{0, 1.0}, {1, 2.0, 0}}, true), A_Err_NONE);
    host.state().SendKeysTo(nullptr);
    EXPECT_EQ(heard.batches, (std::vector<std::vector<std::uint64_t>>{{2, 1, 1}}));
}

}  // namespace
}  // namespace library_test
