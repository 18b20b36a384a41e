// Scene files: the shipped examples read as intended, and every kind of
// mistake is named by its JSON path before anything is pressed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "Exports.h"
#include "PressedScene.h"
#include "SceneFile.h"
#include "TimingOverrides.h"
#include "scenes/DemoScene.h"
#include "support/PluginUnderTest.h"

namespace {

using dorvane_host::SceneError;

// Each parse gets a fresh host whose project supplies the installed effects that effect kinds are
// checked against. "fallback" is the name given to a scene that has none.
simhost::Scene Parse(const std::string& text) {
    simhost::Host host(PluginUnderTest());
    return dorvane_host::ParseScene(text, "fallback", host.state().project());
}

// A valid scene with one part replaced, so that each broken case shows
// only its own mistake.
std::string SceneWith(const std::string& composition, const std::string& layer, const std::string& camera,
                      const std::string& effects = "[]") {
    // Builds a top-level object from the four parts, with an empty effects list by default. Each
    // broken case replaces just one part with its own mistake.
    return "{\"composition\": " + composition + ", \"layer\": " + layer + ", \"camera\": " + camera +
           ", \"effects\": " + effects + "}";
}

// A 1920×1080 composition with 1/30 s frames, and a layer 30 ticks long at scale 30, which is one
// second.
const char* const kComposition = R"({"width": 1920, "height": 1080, "frame_duration": {"value": 1, "scale": 30}})";
const char* const kLayer = R"({"duration": {"value": 30, "scale": 30}})";

// Reads the shipped example files and checks the values that each one is meant to show.
TEST(ExampleScenes, ReadAsWritten) {
    const simhost::Scene orbit = ExampleScene("orbit-24fps.json");
    EXPECT_EQ(orbit.width, 2048);
    EXPECT_EQ(orbit.height, 858);
    EXPECT_EQ(orbit.frame_duration.value, 1);
    EXPECT_EQ(orbit.frame_duration.scale, 24u);
    EXPECT_EQ(orbit.in_point.value, 24);
    EXPECT_EQ(orbit.duration.value, 96);
    EXPECT_EQ(orbit.camera.kind, simhost::SceneCamera::Kind::Preset);
    EXPECT_EQ(orbit.camera.preset, simhost::CameraPreset::Orbit);

    const simhost::Scene earlier = ExampleScene("earlier-controls.json");
    EXPECT_EQ(earlier.camera.kind, simhost::SceneCamera::Kind::Keyed);
    EXPECT_FALSE(earlier.camera.aims_at_point_of_interest);
    ASSERT_EQ(earlier.camera.keys.size(), 2u);
    // The second camera key of the earlier-controls example turns 25 about y.
    EXPECT_EQ(earlier.camera.keys[1].pose.orientation.y, 25.0);
    ASSERT_EQ(earlier.effects.size(), 5u);
    EXPECT_EQ(earlier.effects[0].keys.size(), 2u);
    EXPECT_EQ(earlier.effects[2].kind, "ADBE Point Control");
    // The fifth effect of that example is disabled in the file.
    EXPECT_FALSE(earlier.effects[4].enabled);

    const simhost::Scene hour = ExampleScene("hour-60fps-no-camera.json");
    EXPECT_EQ(hour.camera.kind, simhost::SceneCamera::Kind::None);
    // 216000 ticks with in_point at scale 60: at 60 ticks a second that is 3600 seconds.
    EXPECT_EQ(hour.duration.value, 216000);
    EXPECT_EQ(hour.in_point.value, 0);
    EXPECT_EQ(hour.in_point.scale, 60u);
}

// A time pasted from an export, which writes seconds beside the exact
// time, reads as that time.
TEST(SceneFile, ReadsATimeAsAnExportWritesIt) {
    // The built-in scene's frame lasts 1001/30000 s, whose seconds no
    // short decimal holds.
    const PressedScene pressed(simhost::DemoScene());
    // The test relies on the demo's 1001-tick frame, whose seconds need a long decimal.
    ASSERT_EQ(pressed.recording.frame_duration.value, 1001);
    std::ostringstream exported;
    dorvane_host::WriteJson(pressed.recording, exported);
    // The composition's frame_duration, as the export writes it: an object
    // of numbers, closed by the first brace.
    const std::string text = exported.str();
    // Takes the object after "frame_duration": up to its first closing brace. This works because
    // the exported time holds only numbers, with no nested object.
    const std::size_t start = text.find('{', text.find("\"frame_duration\":"));
    const std::string time = text.substr(start, text.find('}', start) - start + 1);
    // Without a seconds field, the parse would not exercise the check of seconds against value /
    // scale.
    ASSERT_NE(time.find("\"seconds\""), std::string::npos) << time;
    const simhost::Scene scene =
        Parse(SceneWith(R"({"width": 8, "height": 8, "frame_duration": )" + time + "}", kLayer, "\"none\""));
    EXPECT_EQ(scene.frame_duration.value, 1001);
    EXPECT_EQ(scene.frame_duration.scale, 30000u);
}

TEST(SceneFile, FillsDefaultsForWhatItLeavesOut) {
    const simhost::Scene scene = Parse(SceneWith(
        kComposition, kLayer, R"({"keys": [{"time": {"value": 0, "scale": 1}, "position": [1, 2, 3]}]})"));
    EXPECT_EQ(scene.name, "fallback");
    EXPECT_EQ(scene.in_point.value, 0);
    EXPECT_EQ(scene.start.value, 0);
    ASSERT_EQ(scene.camera.keys.size(), 1u);
    // A keyed camera without a point of interest and without a zoom: the
    // host's 50 mm zoom, looking along its orientation.
    EXPECT_FALSE(scene.camera.aims_at_point_of_interest);
    // The default zoom is 50 mm on a 36 mm frame scaled to the composition width: 1920·50/36 ≈
    // 2666.67 pixels.
    EXPECT_DOUBLE_EQ(scene.camera.keys[0].pose.zoom, 1920 * 50.0 / 36.0);
}

// what names the case in the test name. message is the full expected text, compared with equality.
struct BrokenCase {
    const char* what;
    std::string text;
    std::string message;  // the whole message, less the file's name
};

// By its name: GoogleTest would otherwise show the case as its bytes, its
// strings' addresses among them, in every test's name and failure.
void PrintTo(const BrokenCase& broken, std::ostream* out) { *out << broken.what; }

class BrokenScene : public testing::TestWithParam<BrokenCase> {};

// The parse must throw SceneError with exactly the expected message. An exception of any other
// type escapes and fails the test. FAIL ends the test if the text is accepted.
TEST_P(BrokenScene, IsNamedByItsPathAndWhatWasExpected) {
    try {
        Parse(GetParam().text);
        FAIL() << "accepted";
    } catch (const SceneError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// A valid camera key at time 0, looking from z −100 to the origin. Cases append a faulty second
// key after it, so the path points at index 1 or later.
const std::string kKey = R"({"time": {"value": 0, "scale": 1}, "position": [0, 0, -100], "point_of_interest": [0, 0, 0]})";

// Each message starts with the JSON path of the offending value, then what was expected and what
// was found. The lambda names each instance after its what field. The cases cover parse errors,
// missing and unknown fields, ranges of ticks and pixels, the order of key times, duplicated
// fields and effect kinds outside the installed list. The order check compares times across
// scales, so 0/1 and 0/30 count as one time.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfMistake, BrokenScene,
    testing::Values(
        BrokenCase{"not_json", "{\"composition\": ",
                   "not JSON: parse error at line 1, column 17: syntax error while parsing value - unexpected "
                   "end of input; expected '[', '{', or a literal"},
        BrokenCase{"not_an_object", "[1]", "the top level: expected an object with the fields name, composition, "
                                           "layer, camera, effects, found [1]"},
        BrokenCase{"missing_composition", R"({"layer": {}, "camera": "none"})",
                   "/composition: expected the composition's width, height and frame_duration, found nothing"},
        BrokenCase{"misspelt_field", SceneWith(kComposition, R"({"in_piont": {"value": 0, "scale": 30}})", "\"none\""),
                   "/layer/in_piont: expected one of the fields in_point, duration, start, found an unknown field"},
        BrokenCase{"zero_width",
                   SceneWith(R"({"width": 0, "height": 1080, "frame_duration": {"value": 1, "scale": 30}})", kLayer,
                             "\"none\""),
                   "/composition/width: expected a whole number of pixels from 1 to 30000, found 0"},
        BrokenCase{"fractional_ticks",
                   SceneWith(R"({"width": 10, "height": 10, "frame_duration": {"value": 1001.5, "scale": 30000}})",
                             kLayer, "\"none\""),
                   "/composition/frame_duration/value: expected a positive whole number of ticks below 2^31, found "
                   "1001.5"},
        BrokenCase{"negative_scale",
                   SceneWith(kComposition, R"({"duration": {"value": 30, "scale": -3}})", "\"none\""),
                   "/layer/duration/scale: expected a positive whole number of ticks per second below 2^32, found -3"},
        BrokenCase{"ticks_beyond_32_bits",
                   SceneWith(kComposition, R"({"duration": {"value": 2147483648, "scale": 30}})", "\"none\""),
                   "/layer/duration/value: expected a whole number of ticks from -2^31 to 2^31-1, found 2147483648"},
        BrokenCase{"unknown_preset", SceneWith(kComposition, kLayer, "\"spin\""),
                   "/camera: expected \"none\", a preset (static, dolly, orbit, zoom) or {\"keys\": [...]}, found "
                   "\"spin\""},
        BrokenCase{"no_camera_keys", SceneWith(kComposition, kLayer, R"({"keys": []})"),
                   "/camera/keys: expected a list of one or more camera keys, found []"},
        BrokenCase{"two_numbers_for_a_position",
                   SceneWith(kComposition, kLayer,
                             "{\"keys\": [" + kKey +
                                 R"(, {"time": {"value": 1, "scale": 1}, "position": [1, 2], "point_of_interest": [0, 0, 0]}]})"),
                   "/camera/keys/1/position: expected [x, y, z], three numbers, found [1,2]"},
        BrokenCase{"point_of_interest_on_some_keys_only",
                   SceneWith(kComposition, kLayer,
                             "{\"keys\": [" + kKey + R"(, {"time": {"value": 1, "scale": 1}, "position": [1, 2, 3]}]})"),
                   "/camera/keys/1/point_of_interest: expected a point of interest, as the first key has one, found "
                   "nothing"},
        BrokenCase{"negative_zoom",
                   SceneWith(kComposition, kLayer,
                             R"({"keys": [{"time": {"value": 0, "scale": 1}, "position": [0, 0, 0], "zoom": -5}]})"),
                   "/camera/keys/0/zoom: expected a number of pixels from 1 to 1e9, found -5"},
        // Numbers a double holds, but from which the camera's arithmetic
        // makes nonsense: a direction of length 0, infinities, a view of 180
        // degrees.
        BrokenCase{"position_at_the_end_of_the_doubles",
                   SceneWith(kComposition, kLayer,
                             R"({"keys": [{"time": {"value": 0, "scale": 1}, "position": [0, 1e308, 0]}]})"),
                   "/camera/keys/0/position/1: expected a number of pixels from -1e9 to 1e9, found 1e+308"},
        BrokenCase{"point_of_interest_far_away",
                   SceneWith(kComposition, kLayer,
                             R"({"keys": [{"time": {"value": 0, "scale": 1}, "position": [0, 0, 0], "point_of_interest": [-2e9, 0, 0]}]})"),
                   "/camera/keys/0/point_of_interest/0: expected a number of pixels from -1e9 to 1e9, found -2000000000.0"},
        BrokenCase{"zoom_below_a_pixel",
                   SceneWith(kComposition, kLayer,
                             R"({"keys": [{"time": {"value": 0, "scale": 1}, "position": [0, 0, 0], "zoom": 1e-300}]})"),
                   "/camera/keys/0/zoom: expected a number of pixels from 1 to 1e9, found 1e-300"},
        BrokenCase{"value_beside_keys",
                   SceneWith(kComposition, kLayer, "\"none\"",
                             R"([{"kind": "ADBE Slider Control", "name": "Camera_Fov", "value": 4, "keys": [{"time": {"value": 0, "scale": 30}, "value": 1}]}])"),
                   "/effects/0/value: expected no value beside \"keys\" (a keyed control's value comes from its keys), "
                   "found 4"},
        BrokenCase{"name_of_two_lines", R"({"name": "one\ntwo", "camera": "none"})",
                   "/name: expected a text of one line, without control characters, found \"one\\ntwo\""},
        BrokenCase{"seconds_that_disagree",
                   SceneWith(R"({"width": 10, "height": 10, "frame_duration": {"value": 1, "scale": 30, "seconds": 0.5}})",
                             kLayer, "\"none\""),
                   "/composition/frame_duration/seconds: expected value / scale as a number, 0.03333333333333333 (or no "
                   "\"seconds\": value and scale are the time), found 0.5"},
        BrokenCase{"kind_not_installed",
                   SceneWith(kComposition, kLayer, "\"none\"", R"([{"kind": "ADBE Foo", "name": "Camera_Fov"}])"),
                   "/effects/0/kind: expected the match name of an installed effect with a value (ADBE Gaussian "
                   "Blur 2, ADBE Slider Control, ADBE Point Control, ADBE Point3D Control, ADBE Color Control, ADBE "
                   "Checkbox Control, ADBE Angle Control), found \"ADBE Foo\""},
        BrokenCase{"effect_under_test_as_a_control",
                   SceneWith(kComposition, kLayer, "\"none\"", R"([{"kind": "Dorvane", "name": "Dorvane 2"}])"),
                   "/effects/0/kind: expected the match name of an installed effect with a value (ADBE Gaussian "
                   "Blur 2, ADBE Slider Control, ADBE Point Control, ADBE Point3D Control, ADBE Color Control, ADBE "
                   "Checkbox Control, ADBE Angle Control), found \"Dorvane\""},
        BrokenCase{"empty_name",
                   SceneWith(kComposition, kLayer, "\"none\"", R"([{"kind": "ADBE Slider Control", "name": ""}])"),
                   "/effects/0/name: expected a name of 1 to 255 printable ASCII characters, found \"\""},
        BrokenCase{"number_for_a_3d_point",
                   SceneWith(kComposition, kLayer, "\"none\"",
                             R"([{"kind": "ADBE Point3D Control", "name": "Camera_Row1", "value": 3}])"),
                   "/effects/0/value: expected [x, y, z], three numbers, found 3"},
        BrokenCase{"point_for_a_slider_key",
                   SceneWith(kComposition, kLayer, "\"none\"",
                             R"([{"kind": "ADBE Slider Control", "name": "Camera_Fov", "keys": [{"time": {"value": 0, "scale": 30}, "value": [1, 2]}]}])"),
                   "/effects/0/keys/0/value: expected a number, found [1,2]"},
        BrokenCase{"camera_keys_out_of_order",
                   SceneWith(kComposition, kLayer,
                             "{\"keys\": [" + kKey +
                                 R"(, {"time": {"value": 2, "scale": 2}, "position": [0, 0, 0], "point_of_interest": [0, 0, 1]},
                                    {"time": {"value": 1, "scale": 2}, "position": [0, 0, 0], "point_of_interest": [0, 0, 1]}]})"),
                   "/camera/keys/2/time: expected a time after the previous key's, {\"value\": 2, \"scale\": 2}, "
                   "found {\"value\": 1, \"scale\": 2}"},
        // The same time in another scale is the same time.
        BrokenCase{"camera_keys_at_one_time",
                   SceneWith(kComposition, kLayer,
                             "{\"keys\": [" + kKey +
                                 R"(, {"time": {"value": 0, "scale": 30}, "position": [0, 0, 0], "point_of_interest": [0, 0, 1]}]})"),
                   "/camera/keys/1/time: expected a time after the previous key's, {\"value\": 0, \"scale\": 1}, "
                   "found {\"value\": 0, \"scale\": 30}"},
        BrokenCase{"control_keys_at_one_time",
                   SceneWith(kComposition, kLayer, "\"none\"",
                             R"([{"kind": "ADBE Slider Control", "name": "Camera_Fov", "keys": [{"time": {"value": 1, "scale": 30}, "value": 1}, {"time": {"value": 1, "scale": 30}, "value": 2}]}])"),
                   "/effects/0/keys/1/time: expected a time after the previous key's, {\"value\": 1, \"scale\": 30}, "
                   "found {\"value\": 1, \"scale\": 30}"},
        BrokenCase{"field_twice_at_the_top", R"({"camera": "none", "camera": "static"})",
                   "/camera: expected each field once in its object, found \"camera\" a second time"},
        BrokenCase{"field_twice_deep_in_a_list",
                   SceneWith(kComposition, kLayer,
                             "{\"keys\": [" + kKey +
                                 R"(, {"time": {"value": 1, "scale": 1}, "position": [0, 0, 0], "point_of_interest": [0, 0, 1], "zoom": 5, "zoom": 6}]})"),
                   "/camera/keys/1/zoom: expected each field once in its object, found \"zoom\" a second time"},
        BrokenCase{"field_twice_in_a_time",
                   SceneWith(R"({"width": 10, "height": 10, "frame_duration": {"value": 1, "scale": 30, "scale": 24}})",
                             kLayer, "\"none\""),
                   "/composition/frame_duration/scale: expected each field once in its object, found \"scale\" a "
                   "second time"}),
    [](const testing::TestParamInfo<BrokenCase>& param_info) { return param_info.param.what; });

// Read from a file, the message is prefixed with the file's path and ": ". rfind(…, 0) == 0 checks
// that it starts with that prefix.
TEST(SceneFile, MessagesStartWithTheFile) {
    const std::string path = testing::TempDir() + "broken-scene.json";
    std::ofstream(path) << SceneWith(kComposition, kLayer, "\"spin\"");
    simhost::Host host(PluginUnderTest());
    try {
        dorvane_host::ReadSceneFile(path, host.state().project());
        FAIL() << "accepted";
    } catch (const SceneError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(path + ": /camera: expected ", 0), 0u) << e.what();
    }
    std::remove(path.c_str());
    // Once the file is removed, reading it still throws SceneError rather than another exception
    // type.
    EXPECT_THROW(dorvane_host::ReadSceneFile(path, host.state().project()), SceneError);
}

// What a reader must not walk whole: a refused value nested or long beyond
// reason is quoted cut short, nesting past a stated depth is refused where
// it goes too deep, and a number beyond a double is named by its field.
TEST(SceneFile, RefusesOutsizedValuesInOneLine) {
    // nested(3) gives "[[[]]]": depth openings, then as many closings.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const std::string position = R"({"keys": [{"time": {"value": 0, "scale": 1}, "position": [0, 0, )";
    // "/composition" plus 99 "/0" indices is 100 levels of nesting. The 50000-deep case is refused
    // at this path, where the limit of 100 is passed.
    const std::string path_100_deep = "/composition" + [] {
        std::string indices;
        for (int i = 0; i < 99; ++i) indices += "/0";
        return indices;
    }();
    // Quoted values are cut short and end in "...". The 99-deep list shows 37 '[' and the megabyte
    // text shows its quote plus 36 x's. With 35 x's and two-byte é characters, the é that would
    // not fit is dropped whole rather than split.
    const struct {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"nested 99 deep", SceneWith(nested(99), kLayer, "\"none\""),
         "/composition: expected an object with the fields width, height, frame_duration, found " +
             std::string(37, '[') + "..."},
        {"nested 50000 deep", SceneWith(nested(50000), kLayer, "\"none\""),
         path_100_deep + ": expected objects and lists nested at most 100 deep, found deeper nesting"},
        {"a megabyte of text", SceneWith(kComposition, kLayer, "\"" + std::string(1 << 20, 'x') + "\""),
         "/camera: expected \"none\", a preset (static, dolly, orbit, zoom) or {\"keys\": [...]}, found \"" +
             std::string(36, 'x') + "..."},
        // U+00E9 (two bytes) where the quoted text is cut.
        {"a character cut in two", SceneWith(kComposition, kLayer, "\"" + std::string(35, 'x') + "\xc3\xa9\xc3\xa9\""),
         "/camera: expected \"none\", a preset (static, dolly, orbit, zoom) or {\"keys\": [...]}, found \"" +
             std::string(35, 'x') + "..."},
        {"7e444", SceneWith(kComposition, kLayer, position + "7e444]}]}"),
         "/camera/keys/0/position/2: expected a number within a double's range, found 7e444"},
        {"-1e309", SceneWith(kComposition, kLayer, position + "-1e309]}]}"),
         "/camera/keys/0/position/2: expected a number within a double's range, found -1e309"},
    };
    // ADD_FAILURE, unlike FAIL, lets the loop go on to the remaining cases after an accepted one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Rates are read as text and turned into a frame duration. "29.97", "23.976" and "59.94" become
// the 1001-tick rates, while "29.970" gives 100/2997, not 1001/30000. "1/3" is one frame every
// three seconds.
TEST(TimingOverrides, ReadFrameRatesAsPeopleWriteThem) {
    struct Rate {
        const char* text;
        A_long value;
        A_u_long scale;
    };
    for (const Rate& rate : {Rate{"24", 1, 24}, Rate{"29.97", 1001, 30000}, Rate{"30000/1001", 1001, 30000},
                             Rate{"23.976", 1001, 24000}, Rate{"59.94", 1001, 60000}, Rate{"12.5", 2, 25},
                             Rate{"60/2", 1, 30}, Rate{"2.5e1", 1, 25}, Rate{"2997e-2", 100, 2997},
                             Rate{"1E3", 1, 1000}, Rate{"0.0001", 10000, 1}, Rate{"29.970", 100, 2997},
                             Rate{"1/3", 3, 1}}) {
        // FrameDurationOf returns the length of one frame, the reciprocal of the rate, so "24"
        // gives 1/24 and "12.5" gives 2/25.
        const A_Time frame = dorvane_host::FrameDurationOf(rate.text);
        EXPECT_EQ(frame.value, rate.value) << rate.text;
        EXPECT_EQ(frame.scale, rate.scale) << rate.text;
    }
    // Empty, zero, negative, malformed, trailing-unit and out-of-range rates all throw
    // invalid_argument. That includes "1000.001", "1e-20" and the 23-digit number.
    for (const char* bad : {"", "0", "-24", "abc", "1/0", "24fps", "1e4", "0.0", "1.2.3", "e5", "1e", "1000.001",
                            "29.9700000001", "1e-20", "99999999999999999999999"}) {
        EXPECT_THROW(dorvane_host::FrameDurationOf(bad), std::invalid_argument) << bad;
    }
}

TEST(TimingOverrides, CountFramesInTheNewRate) {
    simhost::Scene scene = simhost::DemoScene();
    // The override holds a frame duration, a length in frames and an in point in frames. 48 frames
    // at 1/24 become 48 ticks at scale 24, and the in point 12 is likewise counted in the new 1/24
    // s frames.
    dorvane_host::OverrideTiming(scene, {dorvane_host::FrameDurationOf("24"), 48, 12});
    EXPECT_EQ(scene.frame_duration.value, 1);
    EXPECT_EQ(scene.frame_duration.scale, 24u);
    EXPECT_EQ(scene.duration.value, 48);
    EXPECT_EQ(scene.duration.scale, 24u);
    EXPECT_EQ(scene.in_point.value, 12);

    // Only what is given changes.
    simhost::Scene longer = simhost::DemoScene();
    // Only the length is given, so it is counted in the demo's 1001-tick frames: 600 frames give
    // 600600 ticks.
    dorvane_host::OverrideTiming(longer, {std::nullopt, 600, std::nullopt});
    EXPECT_EQ(longer.duration.value, 600 * 1001);
    EXPECT_EQ(longer.frame_duration.value, 1001);
    EXPECT_EQ(longer.in_point.value, 0);

    // Beyond 32-bit ticks at 1001 ticks a frame, and a negative length.
    simhost::Scene scene_too_long = simhost::DemoScene();
    // 3000000 frames × 1001 ticks is 3003000000, above 2^31−1 = 2147483647.
    EXPECT_THROW(dorvane_host::OverrideTiming(scene_too_long, {std::nullopt, 3000000, std::nullopt}),
                 std::invalid_argument);
    // A length of −1 frames throws invalid_argument.
    EXPECT_THROW(dorvane_host::OverrideTiming(scene_too_long, {std::nullopt, -1, std::nullopt}), std::invalid_argument);
}

}  // namespace
