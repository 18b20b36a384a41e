// The exports: every key of the six controls, read back from JSON and CSV
// equal to the project to the last bit.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "Exports.h"
#include "FrameTable.h"
#include "PressedScene.h"
#include "TimingOverrides.h"
#include "scenes/DemoScene.h"
#include "project/LayerTime.h"

namespace {

using dorvane_host::ControlIndex;
using dorvane_host::kControls;

// Parses the whole text as a double with std::from_chars. The text counts only when there is no
// error and every character was used, so "1.5x" fails the end-pointer check. On failure the
// problem is recorded and whatever value from_chars left is returned, starting from 0.0.
double Parsed(const std::string& text) {
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc()) << text;
    EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
    return value;
}

// Same double, signed zeros told apart.
void ExpectSame(double read, double expected, const std::string& where) {
    // The signbit check tells -0.0 from 0.0, which == alone counts as equal. A NaN on either side
    // never passes, because NaN == NaN is false.
    EXPECT_TRUE(read == expected && std::signbit(read) == std::signbit(expected))
        << where << ": read " << read << ", the project holds " << expected;
}

// three_d picks three components compared against x, y and z, or a single one against one_d. The
// ASSERTs return only from this helper, so the caller goes on to its next key.
void ExpectSameValue(const std::vector<double>& read, const AEGP_StreamVal2& expected, bool three_d,
                     const std::string& where) {
    if (three_d) {
        ASSERT_EQ(read.size(), 3u) << where;
        ExpectSame(read[0], expected.three_d.x, where + " x");
        ExpectSame(read[1], expected.three_d.y, where + " y");
        ExpectSame(read[2], expected.three_d.z, where + " z");
    } else {
        ASSERT_EQ(read.size(), 1u) << where;
        ExpectSame(read[0], expected.one_d, where);
    }
}

// A key as read from an export: composition time and value.
struct ReadKey {
    // value and scale are the exact rational time in ticks, as written. seconds is the decimal the
    // export writes beside them, checked separately to be value / scale.
    long long value;
    unsigned long long scale;
    double seconds;
    std::vector<double> components;
};

// The keys read back must be the project's keys, at the times the host
// keeps them (layer seconds: the composition time carried onto the layer's
// clock).
void ExpectProjectKeys(PressedScene& pressed, ControlIndex index, const std::vector<ReadKey>& keys) {
    const simhost::Stream& stream = pressed.ControlStream(index);
    // Every index from kRow1 onward is treated as three-dimensional, so this relies on kControls
    // keeping the 3D rows after the 1D controls.
    const bool three_d = index >= dorvane_host::kRow1;
    // Counts must match exactly: a missing or extra key in the export fails here before any
    // per-key comparison.
    ASSERT_EQ(keys.size(), stream.keyframes.size()) << kControls[index].name;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::string where = std::string(kControls[index].name) + " key " + std::to_string(k);
        // The written seconds must be bit-identical to value / scale computed in double. For
        // example, 1001/30000 gives 0.0333666…, and a shorter rounded decimal would fail.
        const double seconds = static_cast<double>(keys[k].value) / static_cast<double>(keys[k].scale);
        ExpectSame(keys[k].seconds, seconds, where + " seconds");
        const A_Time comp_time{static_cast<A_long>(keys[k].value), static_cast<A_u_long>(keys[k].scale)};
        // The composition time is carried onto the layer's clock and compared with the time the
        // host stored for the keyframe. On a layer whose own time is shifted, these differ from
        // the composition seconds.
        const std::optional<double> layer_seconds =
            simhost::LayerSeconds(pressed.TheLayer(), comp_time, AEGP_LTimeMode_CompTime);
        ASSERT_TRUE(layer_seconds.has_value()) << where;
        ExpectSame(*layer_seconds, stream.keyframes[k].layer_seconds, where + " time");
        ExpectSameValue(keys[k].components, stream.keyframes[k].value, three_d, where);
    }
}

// A JSON number is a 1D value. Anything else must be an object with x, y and z, and at() throws on
// a missing one, which fails the test.
std::vector<double> JsonComponents(const nlohmann::json& value) {
    if (value.is_number()) return {value.get<double>()};
    return {value.at("x").get<double>(), value.at("y").get<double>(), value.at("z").get<double>()};
}

// Writes the JSON export into memory, parses it back, checks the header fields against the
// project's composition, then compares each control's keys with the streams the host holds.
void ExpectJsonEqualsProject(PressedScene& pressed) {
    std::ostringstream text;
    dorvane_host::WriteJson(pressed.recording, text);
    const nlohmann::json doc = nlohmann::json::parse(text.str());
    EXPECT_EQ(doc.at("format"), "dorvane-camera");
    EXPECT_EQ(doc.at("version"), 1);
    EXPECT_EQ(doc.at("scene"), pressed.scene.name);
    const simhost::Composition& comp = pressed.host.state().project().comp;
    EXPECT_EQ(doc.at("composition").at("width"), comp.width);
    EXPECT_EQ(doc.at("composition").at("height"), comp.height);
    EXPECT_EQ(doc.at("composition").at("frame_duration").at("value"), comp.frame_duration.value);
    EXPECT_EQ(doc.at("composition").at("frame_duration").at("scale"), comp.frame_duration.scale);
    // The frame rate is scale / value of the frame duration, so 1001/30000 s frames give
    // 30000/1001 ≈ 29.97.
    ExpectSame(doc.at("composition").at("frame_rate").get<double>(),
               static_cast<double>(comp.frame_duration.scale) / comp.frame_duration.value, "frame rate");
    // The top-level aspect must equal the static value of the Camera_Aspect stream.
    ExpectSame(doc.at("aspect").get<double>(), pressed.ControlStream(dorvane_host::kAspect).value.one_d, "aspect");

    const nlohmann::json& controls = doc.at("controls");
    // There are exactly six controls, in kControls order, so position i in the document and in
    // kControls name the same control.
    ASSERT_EQ(controls.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const ControlIndex index = static_cast<ControlIndex>(i);
        EXPECT_EQ(controls[i].at("name"), kControls[i].name);
        EXPECT_EQ(controls[i].at("kind"), kControls[i].kind);
        // Every exported control is expected to carry enabled set to false.
        EXPECT_EQ(controls[i].at("enabled"), false);
        std::vector<ReadKey> keys;
        for (const nlohmann::json& key : controls[i].at("keys")) {
            const nlohmann::json& time = key.at("time");
            keys.push_back({time.at("value").get<long long>(), time.at("scale").get<unsigned long long>(),
                            time.at("seconds").get<double>(), JsonComponents(key.at("value"))});
        }
        ExpectProjectKeys(pressed, index, keys);
    }
    // Camera_Aspect carries a single value besides its keys, which is compared as a 1D value.
    const std::vector<double> aspect = JsonComponents(controls[dorvane_host::kAspect].at("value"));
    ExpectSameValue(aspect, pressed.ControlStream(dorvane_host::kAspect).value, false, "Camera_Aspect");
}

// Splits on every comma, with no quoting. It starts with one empty field, so "a,,b" gives three
// fields, "a," gives two and an empty line gives one.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Reads the CSV back. Lines starting "# " are notes of the form "key: value". The first other line
// must be the header, and each later line is either a key row or the aspect's untimed row.
void ExpectCsvEqualsProject(PressedScene& pressed) {
    std::ostringstream text;
    dorvane_host::WriteCsv(pressed.recording, text);
    std::istringstream lines(text.str());
    std::string line;
    std::map<std::string, std::vector<ReadKey>> keys;
    std::map<std::string, std::string> notes;
    bool header_seen = false;
    int lines_without_a_time = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("# ", 0) == 0) {
            const std::size_t colon = line.find(": ");
            // The note's key is the text between "# " and the first ": ", and its value is
            // everything after that.
            notes[line.substr(2, colon - 2)] = line.substr(colon + 2);
            continue;
        }
        if (!header_seen) {
            EXPECT_EQ(line, "control,kind,time_value,time_scale,seconds,value,x,y,z");
            header_seen = true;
            continue;
        }
        const std::vector<std::string> f = Fields(line);
        // Every row has all nine columns. An empty value column marks a 3D row whose components
        // sit in x, y and z.
        ASSERT_EQ(f.size(), 9u) << line;
        const bool three_d = f[5].empty();
        std::vector<double> components =
            three_d ? std::vector<double>{Parsed(f[6]), Parsed(f[7]), Parsed(f[8])} : std::vector<double>{Parsed(f[5])};
        // A row with no time_value is Camera_Aspect's static value, not a key. Only one such row
        // is allowed, counted below.
        if (f[2].empty()) {
            EXPECT_EQ(f[0], "Camera_Aspect");
            ++lines_without_a_time;
            ExpectSameValue(components, pressed.ControlStream(dorvane_host::kAspect).value, false, "Camera_Aspect");
            continue;
        }
        // Rows are grouped by control name in file order. That order must match the stream's
        // keyframe order for ExpectProjectKeys to pass.
        keys[f[0]].push_back({std::stoll(f[2]), std::stoull(f[3]), Parsed(f[4]), components});
    }
    // Exactly one untimed row: none would leave the aspect's value unchecked, and two would be a
    // duplicate.
    EXPECT_EQ(lines_without_a_time, 1) << "Camera_Aspect's one value, without a time";
    const simhost::Composition& comp = pressed.host.state().project().comp;
    // Notes are written as "WIDTHxHEIGHT" and "value/scale", for example "1920x1080" and
    // "1001/30000".
    EXPECT_EQ(notes["composition"], std::to_string(comp.width) + "x" + std::to_string(comp.height));
    EXPECT_EQ(notes["frame_duration"],
              std::to_string(comp.frame_duration.value) + "/" + std::to_string(comp.frame_duration.scale));
    ExpectSame(Parsed(notes["aspect"]), pressed.ControlStream(dorvane_host::kAspect).value.one_d, "aspect");
    // operator[] creates an empty list for a control with no rows. That is how a control with no
    // keys compares equal to a stream with no keyframes.
    for (std::size_t i = 0; i < 6; ++i) ExpectProjectKeys(pressed, static_cast<ControlIndex>(i), keys[kControls[i].name]);
}

// The built-in scene keys 300 frames of 1001/30000 s. Key k sits at k·1001 ticks, so key 299 is at
// 299299/30000 ≈ 9.977 s.
TEST(Exports, OfTheDefaultSceneHold300KeysAtWholeNtscFrames) {
    PressedScene pressed(simhost::DemoScene());
    const dorvane_host::Recording& recording = pressed.recording;
    EXPECT_EQ(recording.Frames(), 300u);
    for (ControlIndex index : {dorvane_host::kFov, dorvane_host::kRow1, dorvane_host::kRow2, dorvane_host::kRow3,
                               dorvane_host::kRow4}) {
        const std::vector<dorvane_host::RecordedKey>& keys = recording.Control(index).keys;
        ASSERT_EQ(keys.size(), 300u) << kControls[index].name;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            EXPECT_EQ(keys[k].time.value, static_cast<A_long>(k * 1001)) << kControls[index].name << " key " << k;
            EXPECT_EQ(keys[k].time.scale, 30000u);
        }
    }
    // Camera_Aspect is never keyed. Its value, 1920/1080, must match that double division exactly.
    EXPECT_TRUE(recording.Control(dorvane_host::kAspect).keys.empty());
    EXPECT_EQ(recording.Aspect(), 1920.0 / 1080.0);
}

class ExportsOfEveryScene : public testing::TestWithParam<const char*> {};

// Both exports of the same press are checked, so a mismatch between them shows as a failure in
// one.
TEST_P(ExportsOfEveryScene, ReadBackEqualToTheProject) {
    PressedScene pressed(TestScene(GetParam()));
    ExpectJsonEqualsProject(pressed);
    ExpectCsvEqualsProject(pressed);
}

// The frame table has a header, then one line per frame: frame number, seconds and "value/scale".
// Numbering starts at the in point's frame number, not at zero.
TEST_P(ExportsOfEveryScene, TableHasALinePerFrameNumberedInCompositionFrames) {
    PressedScene pressed(TestScene(GetParam()));
    std::ostringstream text;
    dorvane_host::WriteFrameTable(pressed.recording, text);
    std::istringstream lines(text.str());
    std::string line;
    // The header is skipped without being checked.
    std::getline(lines, line);  // the header
    std::size_t count = 0;
    const A_Time& frame = pressed.scene.frame_duration;
    // The first line's number is the in point counted in frames of the composition's frame
    // duration. Each later line adds one.
    const long long first = dorvane_host::FrameNumber(pressed.scene.in_point, frame);
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        long long number = 0;
        double seconds = 0.0;
        std::string time;
        fields >> number >> seconds >> time;
        EXPECT_EQ(number, first + static_cast<long long>(count)) << line;
        // The time column is compared against the Fov keys, which hold one key per frame. count
        // therefore also indexes the frame's key.
        const dorvane_host::RecordedKey& key = pressed.recording.Control(dorvane_host::kFov).keys[count];
        EXPECT_EQ(time, std::to_string(key.time.value) + "/" + std::to_string(key.time.scale));
        ++count;
    }
    // A table shorter or longer than the recording fails here, even when every line read matched.
    EXPECT_EQ(count, pressed.recording.Frames());
}

// Each parameterised test runs once per scene in EveryTestScene.
INSTANTIATE_TEST_SUITE_P(DemoAndExamples, ExportsOfEveryScene, EveryTestScene());

}  // namespace
