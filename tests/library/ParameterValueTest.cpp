/*
 * Tests the effect library's parameter value routines against the simulated host's project. A
 * typed test runs the setter and getter of each value kind (OneD, TwoD, color, mask id) through
 * the same sequence and compares the values byte for byte. The OneD fixture then checks the
 * getter's pre-expression flag, keyframed reads and failures, and the setter's error and disposal
 * rules. The last fixture checks that DeleteAllKeyframes removes keys from last to first and
 * disposes its stream on every path. Each call runs inside WithEffect, which makes and disposes
 * the effect reference around it.
 */
#include <cstring>
#include <string>
#include <type_traits>

#include "EffectLibrary.h"
#include "LibraryFixture.h"
#include "MureloParameter.h"

namespace library_test {
namespace {

using Ops = std::vector<std::string>;

// Fifteen thirtieths of a second, read as value over scale: 0.5 s.
constexpr A_Time kHalfSecond{15, 30};

// One value kind: its accessors, the effect kind that has such a
// parameter, and a value outside every usual range, which must pass as is.
struct OneDKind {
    using Value = A_FpLong;
    static constexpr const char* kKind = kSlider;
    // Far outside a slider's range, so a setter that clamped would change it.
    static Value Sample() { return -12345.678e100; }
    static Value Member(const AEGP_StreamVal2& v) { return v.one_d; }
    // Set and Get are the library functions themselves, so the typed test reaches them through
    // Kind.
    static constexpr auto Set = SetOneD;
    static constexpr auto Get = GetOneD;
};
struct TwoDKind {
    using Value = AEGP_TwoDVal;
    static constexpr const char* kKind = kTwoD;
    static Value Sample() { return {-1.0e6, 3.25}; }
    static Value Member(const AEGP_StreamVal2& v) { return v.two_d; }
    static constexpr auto Set = SetTwoD;
    static constexpr auto Get = GetTwoD;
};
struct ColorKind {
    using Value = AEGP_ColorVal;
    static constexpr const char* kKind = kColor;
    static Value Sample() { return {2.0, -1.0, 0.5, 7.0}; }
    static Value Member(const AEGP_StreamVal2& v) { return v.color; }
    static constexpr auto Set = SetColor;
    static constexpr auto Get = GetColor;
};
struct MaskKind {
    using Value = A_long;
    static constexpr const char* kKind = kMask;
    // The most negative 32-bit value, written as a subtraction because 2147483648 on its own does
    // not fit in an int.
    static Value Sample() { return -2147483647 - 1; }
    static Value Member(const AEGP_StreamVal2& v) { return v.mask_id; }
    static constexpr auto Set = SetMaskID;
    static constexpr auto Get = GetMaskID;
};

template <class Value>
bool SameBytes(const Value& a, const Value& b) {
    // Compares representations instead of using ==. The sample must come back bit for bit, and the
    // structure kinds need no equality operator.
    return std::memcmp(&a, &b, sizeof(Value)) == 0;
}

template <class Kind>
class ValueAccessTest : public LibraryTest {};

using Kinds = ::testing::Types<OneDKind, TwoDKind, ColorKind, MaskKind>;
struct KindName {
    template <class Kind>
    static std::string GetName(int) {
        // The names shown in test output for each kind. Any type not listed falls through to
        // MaskID.
        if constexpr (std::is_same<Kind, OneDKind>::value) return "OneD";
        if constexpr (std::is_same<Kind, TwoDKind>::value) return "TwoD";
        if constexpr (std::is_same<Kind, ColorKind>::value) return "Color";
        return "MaskID";
    }
};
TYPED_TEST_SUITE(ValueAccessTest, Kinds, KindName);

TYPED_TEST(ValueAccessTest, SetterWritesTheValueUnchangedAndGetterReadsItBack) {
    using Kind = TypeParam;
    const int uid = this->Apply(Kind::kKind);
    const typename Kind::Value sample = Kind::Sample();
    EXPECT_EQ(this->WithEffect(uid,
                               [&](PF_InData* in_data, AEGP_EffectRefH effect) {
                                   // Writes at kHalfSecond to index 1, which for the test-only
                                   // kinds is the stream right after the input layer.
                                   return Kind::Set(in_data, this->plugin_id, effect, kHalfSecond, 1,
                                                    sample);
                               }),
              A_Err_NONE);
    // Param reads the project's stream directly, not through the plugin, so this checks what the
    // host actually stored.
    EXPECT_TRUE(SameBytes(Kind::Member(this->Param(uid, 1).value), sample));
    EXPECT_TRUE(this->Param(uid, 1).keyframes.empty());  // a setter adds no keyframe
    // The setter first reads the current value record and writes into it, then disposes the record
    // and the stream.
    const Ops written = {"AEGP_GetNewEffectStreamByIndex", "AEGP_GetNewStreamValue",
                         "AEGP_SetStreamValue", "AEGP_DisposeStreamValue", "AEGP_DisposeStream"};
    EXPECT_EQ(this->HostOps(), written) << this->host.state().trace().Describe();
    // Layer time, at the time given, after expressions.
    const std::vector<simhost::TraceArg> asked = this->ArgsOf("AEGP_GetNewStreamValue").front();
    // The read is traced with five arguments, and only the last three are checked.
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[2], simhost::TraceArg::Integer(AEGP_LTimeMode_LayerTime));
    EXPECT_EQ(asked[3], simhost::TraceArg::Time(kHalfSecond));
    EXPECT_EQ(asked[4], simhost::TraceArg::Integer(0));
    EXPECT_TRUE(NothingHeld(this->host));

    // Value-initialized before the read; only the byte comparison shows whether the getter filled
    // it.
    typename Kind::Value read{};
    EXPECT_EQ(this->WithEffect(uid,
                               [&](PF_InData* in_data, AEGP_EffectRefH effect) {
                                   return Kind::Get(in_data, this->plugin_id, effect, kHalfSecond, 1,
                                                    &read, false);
                               }),
              A_Err_NONE);
    EXPECT_TRUE(SameBytes(read, sample));
    // Reading disposes the record and the stream, but makes no SetStreamValue call.
    const Ops read_ops = {"AEGP_GetNewEffectStreamByIndex", "AEGP_GetNewStreamValue",
                          "AEGP_DisposeStreamValue", "AEGP_DisposeStream"};
    EXPECT_EQ(this->HostOps(), read_ops) << this->host.state().trace().Describe();
    EXPECT_TRUE(NothingHeld(this->host));
}

class OneDAccessTest : public LibraryTest {
protected:
    // Each test applies its own slider to the fixture's layer.
    OneDAccessTest() : slider(Apply(kSlider)) {}
    // The index defaults to 1, so the case table can also try an index the effect lacks.
    A_Err Set(A_FpLong value, PF_ParamIndex index = 1) {
        return WithEffect(slider, [&](PF_InData* in_data, AEGP_EffectRefH effect) {
            return SetOneD(in_data, plugin_id, effect, kHalfSecond, index, value);
        });
    }
    A_Err Get(A_FpLong* value, bool pre_expression, A_Time time = kHalfSecond) {
        return WithEffect(slider, [&](PF_InData* in_data, AEGP_EffectRefH effect) {
            return GetOneD(in_data, plugin_id, effect, time, 1, value, pre_expression);
        });
    }
    int slider;
};

TEST_F(OneDAccessTest, GetterHandsItsPreExpressionFlagToTheHost) {
    // The stream state is set directly on the project before the read, so nothing is traced for
    // it.
    Param(slider, 1).value.one_d = 3.0;
    Param(slider, 1).expression = simhost::Expression{"value * 2 + 1", 2.0, 1.0};
    A_FpLong before = 0.0;
    A_FpLong after = 0.0;
    EXPECT_EQ(Get(&before, true), A_Err_NONE);
    EXPECT_EQ(Get(&after, false), A_Err_NONE);
    EXPECT_EQ(before, 3.0);
    // With the expression applied, 3.0 through value * 2 + 1 gives 7.0; with pre_expression true,
    // the raw 3.0 comes back.
    EXPECT_EQ(after, 7.0);
    EXPECT_TRUE(NothingHeld(host));
}

TEST_F(OneDAccessTest, GetterReadsKeyframedValuesAtTheGivenLayerTime) {
    Stream& stream = Param(slider, 1);
    AEGP_StreamVal2 zero{};
    AEGP_StreamVal2 ten{};
    ten.one_d = 10.0;
    // Keys at 1 s (value 10) and at 0 s (value 0), added out of time order.
    stream.SetKeyframe(1.0, ten);
    stream.SetKeyframe(0.0, zero);
    A_FpLong value = 0.0;
    // 0.5 s lies halfway between the keys, so linear interpolation gives 5.0. At 3 s, past the
    // last key, the value holds at 10.0.
    EXPECT_EQ(Get(&value, false, A_Time{15, 30}), A_Err_NONE);
    EXPECT_DOUBLE_EQ(value, 5.0);
    EXPECT_EQ(Get(&value, false, A_Time{3, 1}), A_Err_NONE);
    EXPECT_DOUBLE_EQ(value, 10.0);
}

TEST_F(OneDAccessTest, GetterLeavesItsOutputAloneWhenTheReadFails) {
    // Fails the first value read with code 9, which the getter returns unchanged.
    host.state().faults().FailOperation("AEGP_GetNewStreamValue", 1, 9);
    A_FpLong value = -1.0;
    EXPECT_EQ(Get(&value, true), 9);
    EXPECT_EQ(value, -1.0);
    // There is no DisposeStreamValue because no value record was obtained, but the stream is still
    // disposed.
    EXPECT_EQ(HostOps(), (Ops{"AEGP_GetNewEffectStreamByIndex", "AEGP_GetNewStreamValue",
                              "AEGP_DisposeStream"}));
    EXPECT_TRUE(NothingHeld(host));
}

TEST_F(OneDAccessTest, GetterWithoutAnOutputIsRefusedBeforeAnyHostCall) {
    EXPECT_EQ(Get(nullptr, false), A_Err_PARAMETER);
    // Uses Calls() rather than HostOps(): not even a suite is acquired before the null check.
    EXPECT_TRUE(host.state().trace().Calls().empty());
    EXPECT_TRUE(NothingHeld(host));
}

TEST_F(OneDAccessTest, SetterKeepsTheFirstErrorAndStillDisposesWhatItTook) {
    struct Failure {
        const char* op;
        A_Err code;
    };
    struct Case {
        const char* what;
        PF_ParamIndex index;
        std::vector<Failure> failures;
        A_Err result;
        bool written;
        Ops ops;
    };
    const Ops all = {"AEGP_GetNewEffectStreamByIndex", "AEGP_GetNewStreamValue",
                     "AEGP_SetStreamValue", "AEGP_DisposeStreamValue", "AEGP_DisposeStream"};
    // The first error wins. In the write case, the write's 7 is returned over the later disposal
    // failures 8 and 9. After a good write, a disposal failure's code is returned even though the
    // value was stored.
    const Case cases[] = {
        {"index the effect lacks", 5, {}, A_Err_PARAMETER, false, {"AEGP_GetNewEffectStreamByIndex"}},
        {"stream lookup", 1, {{"AEGP_GetNewEffectStreamByIndex", 5}}, 5, false,
         {"AEGP_GetNewEffectStreamByIndex"}},
        {"value read", 1, {{"AEGP_GetNewStreamValue", 6}}, 6, false,
         {"AEGP_GetNewEffectStreamByIndex", "AEGP_GetNewStreamValue", "AEGP_DisposeStream"}},
        {"write, then both disposals", 1,
         {{"AEGP_SetStreamValue", 7}, {"AEGP_DisposeStreamValue", 8}, {"AEGP_DisposeStream", 9}},
         7, false, all},
        {"record disposal after a good write", 1, {{"AEGP_DisposeStreamValue", 8}}, 8, true, all},
        {"stream disposal after a good write", 1, {{"AEGP_DisposeStream", 9}}, 9, true, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset each time, so the written check tells whether this case's write landed.
        Param(slider, 1).value.one_d = 0.0;
        // Each failure hits the first call of its operation. Clear at the end of the loop keeps
        // one case's faults out of the next.
        for (const Failure& f : c.failures) host.state().faults().FailOperation(f.op, 1, f.code);
        // With index 5, which the slider lacks, only the stream lookup is made and A_Err_PARAMETER
        // comes back.
        EXPECT_EQ(Set(42.5, c.index), c.result);
        EXPECT_EQ(Param(slider, 1).value.one_d, c.written ? 42.5 : 0.0);
        EXPECT_EQ(HostOps(), c.ops) << host.state().trace().Describe();
        EXPECT_TRUE(NothingHeld(host));
        host.state().faults().Clear();
    }
}

class DeleteAllKeyframesTest : public LibraryTest {
protected:
    DeleteAllKeyframesTest() : slider(Apply(kSlider)) {}
    void AddKeys(int count) {
        // Key i sits at time i with value i, so the keyframe indexes run from 0 to count-1 in time
        // order.
        for (int i = 0; i < count; ++i) {
            AEGP_StreamVal2 value{};
            value.one_d = i;
            Param(slider, 1).SetKeyframe(i, value);
        }
    }
    A_Err Delete() {
        return WithEffect(slider, [&](PF_InData* in_data, AEGP_EffectRefH effect) {
            return DeleteAllKeyframes(in_data, plugin_id, effect, 1);
        });
    }
    std::vector<long long> DeletedIndexes() const {
        std::vector<long long> indexes;
        // Argument 1 of each traced deletion is the index of the keyframe removed.
        for (const auto& args : ArgsOf("AEGP_DeleteKeyframe")) indexes.push_back(args.at(1).AsInteger());
        return indexes;
    }
    int slider;
};

TEST_F(DeleteAllKeyframesTest, DeletesFromTheLastKeyframeToTheFirst) {
    AddKeys(3);
    EXPECT_EQ(Delete(), A_Err_NONE);
    EXPECT_TRUE(Param(slider, 1).keyframes.empty());
    // Deleting from the end keeps the remaining indexes valid; with three keys that is 2, then 1,
    // then 0.
    EXPECT_EQ(DeletedIndexes(), (std::vector<long long>{2, 1, 0}));
    EXPECT_EQ(HostOps().back(), "AEGP_DisposeStream");
    EXPECT_TRUE(NothingHeld(host));
}

TEST_F(DeleteAllKeyframesTest, StreamWithoutKeyframesGetsNoDeletion) {
    EXPECT_EQ(Delete(), A_Err_NONE);
    // The count query finds no keys, so no deletion call is made.
    EXPECT_EQ(HostOps(), (Ops{"AEGP_GetNewEffectStreamByIndex", "AEGP_GetStreamNumKFs",
                              "AEGP_DisposeStream"}));
    EXPECT_TRUE(NothingHeld(host));
}

TEST_F(DeleteAllKeyframesTest, AFailureStopsTheDeletionsAndTheStreamIsStillDisposed) {
    struct Case {
        const char* what;
        const char* op;
        int nth;
        std::vector<long long> deleted;
        size_t keys_left;
    };
    // Failing the second deletion with 11: index 2 is removed, the call for index 1 is traced but
    // fails, and index 0 is never tried, leaving 2 keys. Failing the count query deletes nothing
    // and leaves all 3.
    const Case cases[] = {
        {"count query", "AEGP_GetStreamNumKFs", 1, {}, 3},
        {"deletion at index 1 of 3", "AEGP_DeleteKeyframe", 2, {2, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The keys are cleared and re-added, so each case starts with exactly three.
        Param(slider, 1).keyframes.clear();
        AddKeys(3);
        host.state().faults().FailOperation(c.op, c.nth, 11);
        EXPECT_EQ(Delete(), 11);
        EXPECT_EQ(DeletedIndexes(), c.deleted);
        EXPECT_EQ(Param(slider, 1).keyframes.size(), c.keys_left);
        EXPECT_EQ(HostOps().back(), "AEGP_DisposeStream");
        EXPECT_TRUE(NothingHeld(host));
        host.state().faults().Clear();
    }
}

TEST_F(DeleteAllKeyframesTest, RefusedKeyframeSuiteStillDisposesTheStream) {
    AddKeys(2);
    host.state().faults().RefuseSuite("AEGP Keyframe Suite", 4);
    // The refused suite's PF_Err_BAD_CALLBACK_PARAM is returned, no key is deleted, and the stream
    // already taken is still disposed.
    EXPECT_EQ(Delete(), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(Param(slider, 1).keyframes.size(), 2u);
    EXPECT_EQ(HostOps().back(), "AEGP_DisposeStream");
    EXPECT_TRUE(NothingHeld(host));
}

}  // namespace
}  // namespace library_test
