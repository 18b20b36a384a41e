// The demo program as a user runs it: its exit codes, what it says, and a
// trace that two runs of one scene write byte for byte alike.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PressWarnings.h"
#include "PressedScene.h"
#include "scenes/DemoScene.h"
#include "support/FileText.h"
#include "support/PluginUnderTest.h"

namespace {

// Files of this test, apart from those of tests running beside it.
std::string Scratch(const std::string& name) {
    // Must run inside a test, since the name comes from the running test's info; the process id
    // keeps apart processes running this suite at once, and the test name keeps apart the tests of
    // one process.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string test_name = test->name();  // "Case/param" for a parameterised test
    // A parameterised name such as "SayWhatTheyMean/one_frame" becomes
    // "SayWhatTheyMean-one_frame", so the result stays one file name in the temporary folder
    // rather than a path into a folder that does not exist.
    for (char& c : test_name) c = c == '/' ? '-' : c;
    // For process 4242 in WritesTheFilesAskedFor, Scratch("out.json") gives TempDir() followed by
    // "dorvane-4242-WritesTheFilesAskedFor-out.json".
    return testing::TempDir() + "dorvane-" + std::to_string(getpid()) + "-" + test_name + "-" + name;
}

// What one run of the program left behind: exit_code is -1 when it did not exit normally (for
// instance, a signal ended it); out and err hold the whole of standard output and standard error.
struct ToolRun {
    int exit_code;
    std::string out;
    std::string err;
};

// Runs the program, in `folder` when one is given.
ToolRun RunTool(const std::string& arguments, const std::string& folder = "") {
    // One pair of capture files per test: calls to RunTool within a test reuse them, so those
    // calls must run one after another.
    const std::string out = Scratch("stdout"), err = Scratch("stderr");
    // The arguments go into the shell line unquoted, so each case does its own quoting: "--plugin
    // ''" passes an empty argument. Standard input comes from /dev/null, so a run that reads it
    // gets end of file at once instead of waiting.
    const std::string command = (folder.empty() ? "" : "cd '" + folder + "' && ") + "\"" + DORVANE_HOST_TOOL +
                                "\" " + arguments + " >\"" + out + "\" 2>\"" + err + "\" </dev/null";
    // std::system runs the line through the shell and returns a wait status, which the next line
    // decodes.
    const int status = std::system(command.c_str());
    // WIFEXITED is false when the run was ended by a signal; the -1 then stands apart from any
    // real exit code, which lies from 0 to 255.
    ToolRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileText(out), FileText(err)};
    // The capture files are read into the result before they are removed.
    std::remove(out.c_str());
    std::remove(err.c_str());
    return run;
}

// True when `part` occurs anywhere in `text`; every output check here matches a part, so the
// layout around it may change.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A successful run writes its whole summary to standard output and nothing to standard error, so
// each expected phrase is looked for in out alone.
TEST(Tool, WithNoArgumentPressesTheBuiltInSceneAndSaysWhatHappened) {
    // An empty argument string runs the program with no options at all.
    const ToolRun run = RunTool("");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "Version:        1.0.0")) << run.out;
    EXPECT_TRUE(Has(run.out, "PF_OutFlag_DEEP_COLOR_AWARE")) << run.out;
    EXPECT_TRUE(Has(run.out, "not an error")) << run.out;
    EXPECT_FALSE(Has(run.out, "\r")) << "the About text's carriage return reaches the terminal";
    EXPECT_TRUE(Has(run.out, "created all six controls")) << run.out;
    EXPECT_TRUE(Has(run.out, "keyed 300 frames")) << run.out;
    EXPECT_TRUE(Has(run.out, "as one undo step, \"Teskaline: Create Expression Controls\"")) << run.out;
    EXPECT_TRUE(Has(run.out, "Host ledger:    nothing held")) << run.out;
    EXPECT_EQ(run.err, "");
}

// The scene's layer duration has a negative scale, -30. The program must fail with exit code 2 and
// one line naming the file and the JSON pointer of the bad value, and it must create no export.
TEST(Tool, RefusesABrokenSceneWithOneLineAndPressesNothing) {
    const std::string scene = Scratch("scene.json");
    // The temporary ofstream is flushed and closed at the end of the statement, so the scene is
    // complete on disk before the program reads it.
    std::ofstream(scene) << R"({"composition": {"width": 1920, "height": 1080, "frame_duration": {"value": 1, "scale": 30}},
                              "layer": {"duration": {"value": 30, "scale": -30}}, "camera": "none"})";
    // never.json is named only so that a run that wrote its export despite the refusal would show.
    const ToolRun run = RunTool("--scene \"" + scene + "\" --json \"" + Scratch("never.json") + "\"");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, scene + ": /layer/duration/scale: expected a positive whole number of ticks per second below "
                               "2^32, found -30\n");
    EXPECT_EQ(run.out, "");
    // An ifstream that fails to open means the file was never created.
    EXPECT_FALSE(std::ifstream(Scratch("never.json")).good());
    std::remove(scene.c_str());

}

// One command line that the program must refuse, or (exit code 0) run:
// `{dir}` in the arguments and the message stands for a scratch folder
// holding a copy of the plug-in, in which the program runs.
struct CommandLineCase {
    // The case's name in gtest's output, given by the name generator below and by PrintTo; gtest
    // needs each name to be unique and made only of letters, digits and underscores.
    const char* what;
    // Pasted into the shell line as it stands, after every `{dir}` is replaced by the scratch
    // folder.
    std::string arguments;
    // Compared exactly, with a newline appended; ignored when exit_code is 0, since an accepted
    // run must leave standard error empty.
    std::string message;  // the whole of standard error
    int exit_code;
    // The superuser ignores write permissions, so the locked folder cannot refuse it and such a
    // case is skipped for that user.
    bool needs_permissions = false;  // checks that the superuser passes
};

// Without this overload gtest prints a parameter as its raw bytes; this prints the case's name
// instead.
void PrintTo(const CommandLineCase& line, std::ostream* out) { *out << line.what; }

// Replaces every "{dir}" (5 characters) by `folder`, searching from the start each time: "--plugin
// {dir}/sub" with folder "/tmp/f" gives "--plugin /tmp/f/sub".
std::string WithFolder(std::string text, const std::string& folder) {
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, folder);
    return text;
}

// The fixture that makes CommandLineCase the parameter of each TEST_P below.
class CommandLines : public testing::TestWithParam<CommandLineCase> {};

// Each case starts from a fresh scratch folder holding a copy of the plug-in, its resource file
// and a fixed set of files in sub, so that each expected error names a known file.
TEST_P(CommandLines, SayWhatIsWrongInOneLineBeforeAnythingIsPressedOrWritten) {
    // GTEST_SKIP ends the test here, before any folder is made.
    if (GetParam().needs_permissions && geteuid() == 0) GTEST_SKIP() << "the superuser may write anywhere";
    const std::string folder = Scratch("folder");
    // The resource file sits beside the plug-in with the extension swapped: ".../Dorvane.so" gives
    // ".../Dorvane.rsrc".
    const std::string plugin = PluginUnderTest();
    const std::string resources = plugin.substr(0, plugin.rfind('.')) + ".rsrc";
    // Any earlier folder is removed first; the ASSERT stops the test, rather than running a case
    // in a half-built folder.
    ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "/sub' && cp '" + plugin + "' '" +
                           resources + "' '" + folder + "'")
                              .c_str()),
              0);
    // A folder nobody may write in, and scene files the cases name.
    ASSERT_EQ(std::system(("mkdir '" + folder + "/sub/locked' && chmod a-w '" + folder + "/sub/locked'").c_str()), 0);
    // A one-second-frame layer of 2147483647 frames, far more than one press keys; cases use it
    // both as a scene too long to press and as a file that an output must not replace.
    std::ofstream(folder + "/sub/long.json")
        << R"({"composition": {"width": 8, "height": 8, "frame_duration": {"value": 1, "scale": 1}},
              "layer": {"duration": {"value": 2147483647, "scale": 1}}, "camera": "none"})";
    // link.json is a symbolic link to long.json, for the case that reaches the scene through
    // another name. Dorvane.aex is an empty file with the Windows plug-in extension. Other.plugin
    // holds code named Dorvane rather than Other, so it is a bundle whose folder was renamed;
    // Fake.plugin holds code matching its name.
    ASSERT_EQ(std::system(("cd '" + folder + "/sub' && ln -s long.json link.json && touch Dorvane.aex && mkdir -p "
                           "Other.plugin/Contents/MacOS Fake.plugin/Contents/MacOS && touch Other.plugin/Contents/MacOS/Dorvane "
                           "Fake.plugin/Contents/MacOS/Fake")
                              .c_str()),
              0);
    // The program runs inside the folder, so bare names such as "Dorvane.so", "x" and
    // "sub/long.json" resolve there.
    const ToolRun run = RunTool(WithFolder(GetParam().arguments, folder), folder);
    EXPECT_EQ(run.exit_code, GetParam().exit_code) << run.err;
    // A refused run must have said everything in its one line of standard error and printed
    // nothing else.
    if (GetParam().exit_code != 0) {
        EXPECT_EQ(run.err, WithFolder(GetParam().message, folder) + "\n");
        EXPECT_EQ(run.out, "") << "printed before refusing";
        // Only what the test put there: no output file, whole or partial.
        EXPECT_EQ(std::system(("test \"$(ls -A '" + folder + "' | tr '\\n' ' ')\" = 'Dorvane.rsrc Dorvane.so sub '")
                                  .c_str()),
                  0)
            << "the refused run left a file in " << folder;
    } else {
        // For an accepted case only the empty standard error is checked, not what the summary
        // says.
        EXPECT_EQ(run.err, "");
    }
    // Write permission comes back throughout, undoing the chmod a-w, before the folder is removed;
    // this cleanup is not checked.
    std::system(("chmod -R u+w '" + folder + "' && rm -rf '" + folder + "'").c_str());
}

// Worked numbers: 29.9700000001 fps is 299700000001/10000000000, whose frame's scale,
// 299700000001, is above 2^32. At the default 1001/30000 s frame, 2145338 frames take 2147483338
// ticks and one more frame passes 2^31-1. At 0.5 fps the long scene's 2147483647 s spans
// 1073741824 two-second frames, more than 16777216, which is 2^24. At 10 fps, 800000 frames key up
// to 79999.9 s, beyond (2^31-1)/30000 = 71582.78823 s.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfMistake, CommandLines,
    testing::Values(
        CommandLineCase{"unknown_option", "--no-such-option", "--no-such-option: not an option of this program (--help lists them)", 2},
        CommandLineCase{"value_without_option", "stray", "stray: a value without an option before it", 2},
        CommandLineCase{"option_without_value", "--json", "--json: expected a value after it, found none", 2},
        CommandLineCase{"option_twice", "--fps 24 --fps 25", "--fps: given more than once; give it once", 2},
        CommandLineCase{"flag_twice", "--validate --validate", "--validate: given more than once; give it once", 2},
        CommandLineCase{"flag_of_the_validator_twice", "--validate --in-process --in-process",
                        "--in-process: given more than once; give it once", 2},
        CommandLineCase{"bare_plugin_name_is_in_the_current_folder", "--plugin Dorvane.so --frames 1", "", 0},
        CommandLineCase{"missing_plugin", "--plugin {dir}/missing/Dorvane.so",
                        "--plugin {dir}/missing/Dorvane.so: cannot be read: No such file or directory", 2},
        CommandLineCase{"missing_bare_plugin", "--plugin Other.so",
                        "--plugin Other.so: cannot be read: No such file or directory", 2},
        CommandLineCase{"plugin_a_directory", "--plugin {dir}/sub", "--plugin {dir}/sub: is a directory, not a plug-in", 2},
        CommandLineCase{"plugin_not_a_library", "--plugin {dir}/Dorvane.rsrc",
                        "--plugin {dir}/Dorvane.rsrc: cannot be loaded: cannot load {dir}/Dorvane.rsrc: "
                        "{dir}/Dorvane.rsrc: invalid ELF header", 2},
        CommandLineCase{"empty_plugin", "--plugin ''", "--plugin '': expected a file name, found none", 2},
        CommandLineCase{"missing_scene", "--scene nowhere.json",
                        "--scene nowhere.json: cannot be read: No such file or directory", 2},
        CommandLineCase{"scene_a_directory", "--scene {dir}/sub", "--scene {dir}/sub: is a directory, not a scene file", 2},
        CommandLineCase{"empty_scene", "--scene ''", "--scene '': expected a file name, found none", 2},
        CommandLineCase{"json_in_a_missing_folder", "--json {dir}/missing/x.json",
                        "--json {dir}/missing/x.json: cannot be written: No such file or directory", 2},
        CommandLineCase{"csv_a_directory", "--json {dir}/x.json --csv {dir}/sub",
                        "--csv {dir}/sub: cannot be written: Is a directory", 2},
        CommandLineCase{"plot_under_a_file", "--plot {dir}/Dorvane.so/x.svg",
                        "--plot {dir}/Dorvane.so/x.svg: cannot be written: Not a directory", 2},
        CommandLineCase{"trace_in_a_missing_folder", "--json x.json --trace {dir}/missing/t",
                        "--trace {dir}/missing/t: cannot be written: No such file or directory", 2},
        CommandLineCase{"json_in_a_folder_without_permission", "--json {dir}/sub/locked/x.json",
                        "--json {dir}/sub/locked/x.json: cannot be written: Permission denied", 2, true},
        CommandLineCase{"empty_json", "--json ''", "--json '': expected a file name, found none", 2},
        CommandLineCase{"empty_trace", "--trace ''", "--trace '': expected a file name, found none", 2},
        CommandLineCase{"two_outputs_one_file", "--json x --csv x", "--csv x: is already the file of --json", 2},
        // Files are compared as what they are on disk, not by their names.
        CommandLineCase{"two_names_of_one_output", "--json x --plot ./x", "--plot ./x: is already the file of --json", 2},
        CommandLineCase{"one_output_through_its_folder", "--csv sub/../x --trace x",
                        "--trace x: is already the file of --csv", 2},
        CommandLineCase{"export_onto_the_scene", "--scene sub/long.json --json {dir}/sub/long.json",
                        "--json {dir}/sub/long.json: is the scene file given to --scene; an output never replaces a "
                        "file the run reads: name another file", 2},
        CommandLineCase{"export_onto_the_scene_through_a_link", "--scene sub/long.json --csv sub/link.json",
                        "--csv sub/link.json: is the scene file given to --scene; an output never replaces a file the "
                        "run reads: name another file", 2},
        CommandLineCase{"trace_onto_the_scene", "--scene sub/long.json --trace sub/long.json",
                        "--trace sub/long.json: is the scene file given to --scene; an output never replaces a file "
                        "the run reads: name another file", 2},
        CommandLineCase{"export_onto_the_plugin", "--plugin Dorvane.so --csv ./Dorvane.so",
                        "--csv ./Dorvane.so: is the plug-in given to --plugin; an output never replaces a file the run "
                        "reads: name another file", 2},
        CommandLineCase{"export_onto_the_plugins_resources", "--plugin Dorvane.so --plot Dorvane.rsrc",
                        "--plot Dorvane.rsrc: is the plug-in's resource file; an output never replaces a file the run "
                        "reads: name another file", 2},
        CommandLineCase{"validator_report_onto_the_plugin", "--validate --plugin Dorvane.so --json Dorvane.so",
                        "--json Dorvane.so: is the plug-in given to --plugin; an output never replaces a file the run "
                        "reads: name another file", 2},
        CommandLineCase{"export_into_the_plugins_bundle",
                        "--plugin sub/Fake.plugin --json sub/Fake.plugin/Contents/Info.plist",
                        "--json sub/Fake.plugin/Contents/Info.plist: is inside the plug-in's bundle given to --plugin; "
                        "an output never goes into a plug-in: name another file", 2},
        CommandLineCase{"export_into_the_bundle_of_the_plugins_code",
                        "--plugin sub/Fake.plugin/Contents/MacOS/Fake --json sub/Fake.plugin/Contents/Info.plist",
                        "--json sub/Fake.plugin/Contents/Info.plist: is inside the plug-in's bundle given to --plugin; "
                        "an output never goes into a plug-in: name another file", 2},
        CommandLineCase{"standard_output_twice", "--json - --csv -", "--csv -: is already the file of --json", 2},
        CommandLineCase{"plugin_of_windows", "--plugin {dir}/sub/Dorvane.aex",
                        "--plugin {dir}/sub/Dorvane.aex: a Windows plug-in: use the Windows build of dorvane-host", 2},
        CommandLineCase{"renamed_bundle", "--plugin {dir}/sub/Other.plugin",
                        "--plugin {dir}/sub/Other.plugin: a bundle without its code {dir}/sub/Other.plugin/Contents/"
                        "MacOS/Other (a bundle keeps the name it was built with: rename the folder back)", 2},
        CommandLineCase{"fps_not_a_rate", "--fps fast",
                        "--fps fast: expected frames per second as a number (24, 12.5, 2.5e1) or a fraction "
                        "(30000/1001)", 2},
        CommandLineCase{"fps_zero", "--fps 0.0",
                        "--fps 0.0: 0 frames per second is no rate; rates above 0 and up to 1000 frames per second "
                        "are accepted", 2},
        CommandLineCase{"fps_negative", "--fps -24",
                        "--fps -24: a rate below 0 is no rate; rates above 0 and up to 1000 frames per second are "
                        "accepted", 2},
        CommandLineCase{"fps_too_fast", "--fps 1e9",
                        "--fps 1e9: 1e9 is above 1000; rates above 0 and up to 1000 frames per second are accepted", 2},
        CommandLineCase{"fps_divided_by_zero", "--fps 24/0", "--fps 24/0: a fraction with 0 below the line is no rate", 2},
        CommandLineCase{"fps_finer_than_ticks", "--fps 29.9700000001",
                        "--fps 29.9700000001: a frame of 10000000000/299700000001 s is finer than the host's time "
                        "holds (at most 2^31 ticks over a scale below 2^32)", 2},
        CommandLineCase{"fps_with_an_exponent", "--fps 2.5e1 --frames 1", "", 0},
        CommandLineCase{"frames_negative", "--frames -1", "--frames -1: expected a whole number of frames, 0 or more", 2},
        CommandLineCase{"frames_beyond_the_host", "--frames 3000000",
                        "--frames 3000000: a layer of 3000000 frames of 1001/30000 s is beyond the host's 32-bit time "
                        "(at most 2145338 frames at this rate)", 2},
        CommandLineCase{"frames_more_than_a_press_keys", "--fps 1000 --frames 16777217",
                        "--frames 16777217: the layer cannot be pressed: it spans 16777217 frames of 1/1000 s, more "
                        "than the 16777216 the effect keys in one press", 2},
        CommandLineCase{"fps_making_more_frames_than_a_press_keys", "--scene {dir}/sub/long.json --fps 0.5",
                        "--fps 0.5: the layer cannot be pressed: it spans 1073741824 frames of 2/1 s, more than the "
                        "16777216 the effect keys in one press", 2},
        CommandLineCase{"scene_of_more_frames_than_a_press_keys", "--scene {dir}/sub/long.json",
                        "{dir}/sub/long.json: /layer: the layer cannot be pressed: it spans 2147483647 frames of 1/1 s, "
                        "more than the 16777216 the effect keys in one press", 2},
        // The built-in in-point is 0/30000 s: the effect writes the keys in
        // 1/30000 s, whatever the frame's own scale.
        CommandLineCase{"frames_beyond_the_in_points_scale", "--fps 10 --frames 800000",
                        "--frames 800000: the layer cannot be pressed: its keys would run from 0 s to 79999.9 s, and "
                        "the effect writes them in 1/30000 s (the in-point's scale, the finest of the in-point 0/30000 "
                        "s, the duration 800000/10 s and the frame 1/10 s), whose 32-bit ticks reach only 71582.78823 s "
                        "either side of 0", 2},
        CommandLineCase{"slow_rate_beyond_the_in_points_scale", "--fps 1e-9 --frames 2",
                        "--frames 2: the layer cannot be pressed: its keys would run from 0 s to 1000000000 s, and the "
                        "effect writes them in 1/30000 s (the in-point's scale, the finest of the in-point 0/30000 s, "
                        "the duration 2000000000/1 s and the frame 1000000000/1 s), whose 32-bit ticks reach only "
                        "71582.78823 s either side of 0", 2},
        CommandLineCase{"frames_of_twenty_digits", "--frames 99999999999999999999",
                        "--frames 99999999999999999999: is far beyond what the host's 32-bit time holds", 2},
        CommandLineCase{"in_point_not_a_number", "--in-point 1.5", "--in-point 1.5: expected a whole number of frames", 2},
        CommandLineCase{"presses_out_of_range", "--press 0", "--press 0: expected a number of presses from 1 to 1000", 2}),
    [](const testing::TestParamInfo<CommandLineCase>& param_info) { return param_info.param.what; });

// What the summary must say for a command line, in this order; `{dir}` is a
// scratch folder for files, holding the scene `behind.json`, with a
// look-alike below the control it imitates.
struct SummaryCase {
    // The case's name, used as for CommandLineCase.
    const char* what;
    std::string arguments;
    // Each part is searched for after the end of the previous part found, so their order is
    // checked as well as their presence.
    std::vector<std::string> says;
    // Text that must appear nowhere in the summary: a NaN printed with a sign, a plural after 1, a
    // zero rate, and a negative zero left by rounding. A case that gives no list of its own gets
    // this one.
    std::vector<std::string> never = {"-nan", "1 frames", "1 keys", " 0 fps", "-0.0000"};
};

// Prints the case's name in failure messages, as for CommandLineCase.
void PrintTo(const SummaryCase& summary, std::ostream* out) { *out << summary.what; }

class Summaries : public testing::TestWithParam<SummaryCase> {};

// Each case runs the program once with its arguments and checks the summary, then any plot the
// arguments asked for.
TEST_P(Summaries, SayWhatTheyMean) {
    const std::string folder = Scratch("files");
    // The folder is made before any case needs behind.json or writes a file into it.
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    // A look-alike below the control it imitates.
    std::ofstream(folder + "/behind.json")
        << R"({"composition": {"width": 64, "height": 64, "frame_duration": {"value": 1, "scale": 30}},
        "layer": {"duration": {"value": 3, "scale": 30}}, "camera": "static",
        "effects": [{"kind": "ADBE Point3D Control", "name": "Camera_Row3", "value": [0, 0, 1]},
                    {"kind": "ADBE Slider Control", "name": "Camera_Row3", "value": 2}]})";
    // After this, `{dir}` has been replaced by the folder in every argument.
    const std::string arguments = WithFolder(GetParam().arguments, folder);
    // No folder is given, so the run uses the test's working directory; the files the cases name
    // are under `{dir}` or come from ExamplePath.
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // The position in the output after the last part found.
    std::size_t from = 0;
    for (const std::string& part : GetParam().says) {
        const std::size_t at = run.out.find(part, from);
        EXPECT_NE(at, std::string::npos) << "missing, or out of order: " << part << "\n" << run.out;
        // A missing part leaves `from` where it was, so the parts after it are still checked, from
        // the same place.
        if (at != std::string::npos) from = at + part.size();
    }
    // These checks run after all the `says` parts.
    for (const std::string& part : GetParam().never) EXPECT_FALSE(Has(run.out, part)) << part << "\n" << run.out;
    // Of these cases, only layer_spanning_no_frame names {dir}/plot.svg; for the others the checks
    // below run on no plot at all.
    std::string svg = FileText(folder + "/plot.svg");
    // The plot must exist and hold something when any --plot was among the arguments.
    if (Has(arguments, "--plot")) {
        EXPECT_FALSE(svg.empty()) << "no plot was written";
    }
    // Twenty zeros in a row would mean a number written out at length; nan and inf are not numbers
    // an SVG can draw.
    for (const char* overlong : {"00000000000000000000", "nan", "inf"}) {
        EXPECT_FALSE(Has(svg, overlong)) << "the plot holds " << overlong;
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}

// Worked numbers: one frame of 1001/30000 s lasts 0.0333667 s; "29.970" is taken exactly as
// 2997/100 rather than as the NTSC 30000/1001; 0.0001 fps makes a frame of 10000 s; and
// 0.399591629 rad is 22.895 degrees.
INSTANTIATE_TEST_SUITE_P(
    Cases, Summaries,
    testing::Values(
        SummaryCase{"one_frame", "--frames 1",
                    {"(0.0333667 s, 1 frame)", "keyed 1 frame into each", "(5 keys, at 0/30000 s)",
                     "Camera_Fov     ADBE Slider Control    off       1  0.399591629 rad (22.895 deg)"}},
        SummaryCase{"ntsc_rate", "--fps 30000/1001 --frames 2", {"at 29.97 fps (a frame lasts 1001/30000 s)"}},
        SummaryCase{"decimal_rate_that_looks_like_ntsc", "--fps 29.970 --frames 2",
                    {"at 2997/100 fps (a frame lasts 100/2997 s)"}},
        SummaryCase{"slow_rate", "--fps 0.0001 --frames 1", {"at 0.0001 fps (a frame lasts 10000/1 s)"}},
        SummaryCase{"rate_of_a_thousand", "--fps 1000 --frames 1", {"at 1000 fps (a frame lasts 1/1000 s)"}},
        SummaryCase{"rate_without_a_decimal", "--fps 1/3 --frames 1", {"at 1/3 fps (a frame lasts 3/1 s)"}},
        SummaryCase{"look_alike_control", "--scene " + ExamplePath("earlier-controls.json") + " --frames 2",
                    {"Warning:        the 4th effect on the layer (ADBE Point Control) is also named \"Camera_Row1\", "
                     "beside the recorded control (ADBE Point3D Control, the 7th): it comes first, so an "
                     "expression's effect(\"Camera_Row1\") finds it, not the recorded control: rename or remove it"}},
        SummaryCase{"look_alike_behind_the_control", "--scene {dir}/behind.json",
                    {"reused, as already on the layer: Camera_Row3",
                     "Warning:        the 3rd effect on the layer (ADBE Slider Control) is also named \"Camera_Row3\", "
                     "beside the recorded control (ADBE Point3D Control, the 2nd): the recorded control comes first, "
                     "so an expression's effect(\"Camera_Row3\") finds the recording; moving either would change that"}},
        SummaryCase{"layer_spanning_no_frame", "--frames 0 --plot {dir}/plot.svg",
                    {"(0 s, 0 frames)", "keyed nothing: the layer spans no frame",
                     "every key Camera_Fov and Camera_Row1 to Camera_Row4 held was deleted, so each holds one value, unkeyed",
                     "Warning:        the layer spans no frame (it lasts 0/30000 s): the controls hold no camera, and "
                     "expressions reading them get one value at every time",
                     "Camera_Fov     ADBE Slider Control    off       0", "(not recorded: no frame)",
                     "Camera_Aspect  ADBE Slider Control    off       0  1.777777778                          "
                     "(one value, not keyed)"}},
        SummaryCase{"undo_after_the_tables_and_exports", "--frames 2 --press 2 --undo --table --json {dir}/x.json",
                    {"Press 2:", "Controls after press 2, as the exports hold them (the undo comes after):",
                     "Camera_Row4 (x y z)",
                     "JSON:           every key of press 2, as recorded before the undo, written to ",
                     "Undo:           undid \"Teskaline: Create Expression Controls\"; the project equals its state "
                     "before press 2"}}),
    [](const testing::TestParamInfo<SummaryCase>& param_info) { return param_info.param.what; });

// The scene already holds three of the six controls, so press 1 creates three and reuses three,
// and press 2 finds all six. The undo takes back press 2 only.
TEST(Tool, SecondPressReusesTheControlsAndUndoRestoresTheProject) {
    // Unlike the summary cases, this run needs no scratch folder: it writes no file.
    const ToolRun run = RunTool("--scene \"" + ExamplePath("earlier-controls.json") + "\" --press 2 --undo");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // Both lines of press 1's report are matched together, line break and indent included, so a
    // change in their layout fails the test.
    EXPECT_TRUE(Has(run.out, "Press 1:        created Camera_Row1, Camera_Row2 and Camera_Row4\n"
                             "                reused, as already on the layer: Camera_Fov, Camera_Aspect and "
                             "Camera_Row3\n"))
        << run.out;
    EXPECT_TRUE(Has(run.out, "Press 2:        reused all six controls already on the layer")) << run.out;
    EXPECT_TRUE(Has(run.out, "Undo:           undid \"Teskaline: Create Expression Controls\"; the project equals "
                             "its state before press 2"))
        << run.out;
}

// The scene is pressed at an override of 30 fps from in-point 5, so the 40 keyed frames are frames
// 5 to 44. The table's first row is frame 5 at 5/30 = 0.166667 s, and the CSV holds Camera_Row4 at
// time value 44 over scale 30.
TEST(Tool, WritesTheFilesAskedFor) {
    // The three exports go to files of this test alone and are removed at its end.
    const std::string json = Scratch("out.json"), csv = Scratch("out.csv"), svg = Scratch("out.svg");
    const ToolRun run = RunTool("--scene \"" + ExamplePath("orbit-24fps.json") + "\" --fps 30 --frames 40 --in-point 5 "
                            "--table --json \"" + json + "\" --csv \"" + csv + "\" --plot \"" + svg + "\"");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "keyed 40 frames")) << run.out;
    EXPECT_TRUE(Has(run.out, "\n      5    0.166667 5/30 ")) << run.out;  // the table's first frame
    // The JSON export records the frame as 1/30, the rate given by --fps, as its frame duration.
    EXPECT_TRUE(Has(FileText(json), "\"frame_duration\": {\"value\": 1, \"scale\": 30,"));
    EXPECT_TRUE(Has(FileText(csv), "Camera_Row4,ADBE Point3D Control,44,30,"));
    // The plot's path holds one point for each of the 40 keys.
    EXPECT_TRUE(Has(FileText(svg), "<polyline id=\"path\" data-keys=\"40\""));
    for (const std::string& file : {json, csv, svg}) std::remove(file.c_str());
}

// --trace with no name after it is the last option here, and writes the trace to standard error;
// an empty name, '' , is refused instead.
TEST(Tool, WritesTheTraceToStandardErrorWithoutAFile) {
    const ToolRun run = RunTool("--frames 2 --trace");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(Has(run.err, "AEGP_GetEffectCameraMatrix")) << run.err;
}

// Two runs of one scene, both with a trace file, must write those files line for line alike, so a
// trace can be compared across runs.
TEST(Tool, TwoRunsOfOneSceneTraceAlike) {
    const std::string first = Scratch("first.trace"), second = Scratch("second.trace");
    const std::string scene = "--scene \"" + ExamplePath("earlier-controls.json") + "\" --frames 5 --press 2 --trace ";
    // The ASSERTs stop the test when either run fails, instead of comparing a trace that was never
    // written.
    ASSERT_EQ(RunTool(scene + "\"" + first + "\"").exit_code, 0);
    ASSERT_EQ(RunTool(scene + "\"" + second + "\"").exit_code, 0);
    // Both traces are read into memory and their files removed before the ASSERTs below, which
    // return early on a mismatch and would otherwise leave the files behind.
    std::istringstream first_lines(FileText(first)), second_lines(FileText(second));
    std::remove(first.c_str());
    std::remove(second.c_str());
    std::string line, other;
    // `number` counts the lines of the first trace, for the failure messages.
    int number = 0, camera_queries = 0;
    std::vector<std::string> commands;
    while (std::getline(first_lines, line)) {
        ++number;
        camera_queries += Has(line, "AEGP_GetEffectCameraMatrix") ? 1 : 0;
        // rfind from position 0 tests whether the line starts with "== ". Such a line that holds
        // no " returned " marks a command being sent, and substr(3) keeps its name.
        if (line.rfind("== ", 0) == 0 && !Has(line, " returned ")) commands.push_back(line.substr(3));
        // The second trace must have a line for each line of the first.
        ASSERT_TRUE(std::getline(second_lines, other)) << "the second trace ends before line " << number;
        ASSERT_EQ(line, other) << "the traces part at line " << number;
        // References go by stable names, never by address.
        ASSERT_FALSE(Has(line, "0x")) << "line " << number << " names an address: " << line;
    }
    // Once the first trace is used up, the second must be too.
    EXPECT_FALSE(std::getline(second_lines, other)) << "the second trace goes on after line " << number;
    // Two presses, each with one query for the aspect and one for each of the 5 frames: 2 × (1 +
    // 5) = 12.
    EXPECT_EQ(camera_queries, 2 * (1 + 5));  // per press, the aspect's query and one a frame
    // Every command the program sends, from the first to the last.
    EXPECT_EQ(commands, (std::vector<std::string>{"PF_Cmd_ABOUT", "PF_Cmd_GLOBAL_SETUP", "PF_Cmd_PARAMS_SETUP",
                                                  "PF_Cmd_USER_CHANGED_PARAM", "PF_Cmd_USER_CHANGED_PARAM",
                                                  "PF_Cmd_GLOBAL_SETDOWN"}));
}

// "-" is standard output, so that an export can be piped: the summary then
// goes to standard error. So is a name of the file standard output goes to
// (here a regular file), which replacing would lose the rest of. A special
// file is written to, never replaced.
TEST(Tool, WritesToStandardOutputAndToSpecialFilesInPlace) {
    // The summary moves to standard error in both loops, since the JSON takes standard output.
    for (const std::string name : {"-", "/dev/stdout"}) {
        // RunTool sends standard output to a scratch file, so "/dev/stdout" here names that
        // regular file.
        const ToolRun piped = RunTool("--frames 2 --json " + name);
        EXPECT_EQ(piped.exit_code, 0) << piped.err;
        // Standard output is the export whole, and nothing else.
        nlohmann::json exported;
        // Standard output is parsed as one JSON document, so any summary line mixed into it would
        // make the parse throw.
        ASSERT_NO_THROW(exported = nlohmann::json::parse(piped.out)) << name << ": " << piped.out;
        EXPECT_TRUE(exported.contains("composition")) << piped.out;
        // The summary names the output just as it was given on the command line.
        EXPECT_TRUE(Has(piped.err, "JSON:           every key of press 1 written to " + name)) << piped.err;
    }
    // Standard error's file, likewise written as it is, beside the trace.
    const ToolRun beside_messages = RunTool("--frames 2 --trace --csv /dev/stderr");
    // The trace and the CSV both go to standard error's file, in the order written.
    EXPECT_EQ(beside_messages.exit_code, 0) << beside_messages.err;
    // The trace's first command, still present, shows that the CSV was written after it without
    // cutting off what came before.
    EXPECT_TRUE(Has(beside_messages.err, "PF_Cmd_ABOUT")) << beside_messages.err;
    EXPECT_TRUE(Has(beside_messages.err, "control,kind,time_value")) << beside_messages.err;
    // With the CSV on standard error, the summary stays on standard output.
    EXPECT_TRUE(Has(beside_messages.out, "CSV:            every key of press 1 written to /dev/stderr")) << beside_messages.out;

    // A named pipe is a special file: the run must write into it, not replace it with a regular
    // file.
    const std::string fifo = Scratch("fifo"), received = Scratch("received");
    // The reader runs in a background subshell, so std::system returns at once while cat waits on
    // the pipe and copies what arrives into `received`.
    ASSERT_EQ(std::system(("mkfifo '" + fifo + "' && (cat '" + fifo + "' > '" + received + "' &)").c_str()), 0);
    // Both the JSON and the plot go to /dev/null, and the CSV goes to the pipe.
    const ToolRun special = RunTool("--frames 2 --json /dev/null --plot /dev/null --csv '" + fifo + "'");
    EXPECT_EQ(special.exit_code, 0) << special.err;
    // /dev/null is still a character device and the fifo still a pipe: neither was replaced.
    EXPECT_EQ(std::system(("test -c /dev/null && test -p '" + fifo + "'").c_str()), 0) << "a special file was replaced";
    // cat copies after the run ends, so the test waits for it: up to 50 tries 0.1 s apart, 5 s in
    // all.
    for (int wait = 0; wait < 50 && !Has(FileText(received), "Camera_Row4"); ++wait) usleep(100000);
    EXPECT_TRUE(Has(FileText(received), "control,kind,time_value")) << "the pipe's reader got no CSV";
    // A reader still waiting (the run never opened the pipe) is given its
    // end of file; with none, the open fails at once.
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    // Opening the pipe without blocking succeeds only while a reader waits; closing at once gives
    // that reader its end of file.
    if (writer != -1) close(writer);
    // The scratch files are removed at the end of the test.
    std::remove(fifo.c_str());
    std::remove(received.c_str());
}

// A run stopped from outside leaves none of its hidden files, and ends as
// the signal ends a program.
TEST(Tool, StoppedRunLeavesNoHiddenFile) {
    // Each signal gets its own folder, its own run and its own checks.
    for (const int signal : {SIGINT, SIGTERM}) {
        // The signal's number keeps the two folders apart.
        const std::string folder = Scratch("stopped-" + std::to_string(signal));
        ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()), 0);
        // The scene's hour-long press runs long enough for the signal to arrive mid-run.
        const std::string scene = ExamplePath("hour-60fps-no-camera.json");
        // fork and exec rather than std::system, so that the test holds the program's own process
        // id to signal.
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        // In the child: both streams are silenced, so the test's output stays clean, and the
        // process becomes the program itself.
        if (child == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            const std::string json = folder + "/x.json", trace = folder + "/x.trace";
            execl(DORVANE_HOST_TOOL, DORVANE_HOST_TOOL, "--scene", scene.c_str(), "--json", json.c_str(), "--trace",
                  trace.c_str(), static_cast<char*>(nullptr));
            // Reached only if execl fails; _exit leaves at once, without the exit handlers and
            // buffers inherited from the test process, and 127 is the shell's code for a command
            // that cannot run.
            _exit(127);
        }
        // Stopped once its hidden files are made, well before the hour's
        // press ends.
        bool made = false;
        // Up to 500 checks 20 ms apart, 10 s in all, for at least two entries in the folder: the
        // hidden files for the JSON and the trace.
        for (int wait = 0; wait < 500 && !made; ++wait) {
            made = std::system(("test \"$(ls -A '" + folder + "' | wc -l)\" -ge 2").c_str()) == 0;
            if (!made) usleep(20000);
        }
        // When the files never appear, the child is killed and reaped before the ASSERT below ends
        // the test, so it does not run on unseen.
        if (!made) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        // Otherwise the signal could come before the handler that removes
        // them is in place, and the test would show nothing.
        ASSERT_TRUE(made) << "the run made no hidden files in 10 s";
        // The signal arrives while the press is still running.
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The program must end by the signal itself, as an unhandled signal ends it, and not by
        // exiting with a code.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal << ", status " << status;
        // The folder must be empty: no hidden file and no finished x.json or x.trace.
        EXPECT_EQ(std::system(("test -z \"$(ls -A '" + folder + "')\"").c_str()), 0)
            << "signal " << signal << " left a file in " << folder;
        // This removal runs for both signals; its result is not checked.
        std::system(("rm -rf '" + folder + "'").c_str());
    }
}

// A recording holding a value that is not a finite number is warned of, by
// control and first time.
TEST(Warnings, NameAValueThatIsNotAFiniteNumber) {
    // Presses the demo scene in process, with no program run, so the recording can be altered
    // directly.
    PressedScene pressed(simhost::DemoScene());
    // A copy, so the pressed scene's own recording stays as it was.
    dorvane_host::Recording recording = pressed.recording;
    // Key 3 of Camera_Row2 gets a NaN and key 5 an infinity: two bad keys in one control.
    recording.controls[dorvane_host::kRow2].keys[3].value.y = std::nan("");
    recording.controls[dorvane_host::kRow2].keys[5].value.z = HUGE_VAL;
    // The warnings are worked out from the project, the layer of the effect's instance, and the
    // altered recording.
    const std::vector<std::string> warnings =
        dorvane_host::PressWarnings(pressed.host.state().project(), pressed.host.state().Instance().layer_id, recording);
    // One warning for the control, not one for each key. Its first bad key is key 3, at 3 ×
    // 1001/30000 = 3003/30000 s.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Camera_Row2 holds 2 of 300 keys that are not finite numbers (nan or inf), the first at "
                           "3003/30000 s: the camera there is beyond what the host can compute with, and expressions "
                           "reading it get no usable value");
}

}  // namespace
