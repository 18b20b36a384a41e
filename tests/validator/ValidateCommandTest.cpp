// `dorvane-host --validate` and `--list` as a user runs them: the lines,
// the levels, the seed, the report and the exit codes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

namespace {

struct ValidatorRun {
    int exit_code;
    std::string output;  // standard output and error together
};

// A file of this test's own, apart from those of tests running beside it.
std::string Scratch(const std::string& name) {
    return testing::TempDir() + "dorvane-validate-" + std::to_string(getpid()) + "-" +
           testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

ValidatorRun Validator(const std::string& arguments) {
    const std::string output = Scratch("output.txt");
    const std::string command =
        std::string("\"") + DORVANE_HOST_TOOL + "\" " + arguments + " >\"" + output + "\" 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    const std::string text = ReadFile(output);
    std::remove(output.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// How the validator names the planted crash: under the sanitizers, their
// report ends in an abort.
#ifdef DORVANE_CRASHES_ABORT
#define DORVANE_CRASH_NAME "SIGABRT (abort)"
#else
#define DORVANE_CRASH_NAME "SIGSEGV (segmentation fault)"
#endif

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The names in a folder: what a run left behind.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// A folder of the test's own, made empty, for the report and for the
// validator's scratch files (TMPDIR), to see that nothing is left there.
std::string EmptyFolder(const std::string& name) {
    const std::string folder = Scratch(name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(ValidateCommand, ListNamesEveryCheckWithWhatItProves) {
    const ValidatorRun run = Validator("--list");
    EXPECT_EQ(run.exit_code, 0);
    for (const char* name : {"registration.property-list", "commands.render-32bpc", "press.earlier-controls",
                             "faults.every-suite", "spans.three-hours-at-999fps"}) {
        EXPECT_TRUE(Has(run.output, name)) << name;
    }
    EXPECT_TRUE(Has(run.output, "byte for byte"));
}

TEST(ValidateCommand, StopsAtTheLevelPrintsTheSeedAndWritesTheReport) {
    const std::string report = Scratch("report.json");
    const ValidatorRun run = Validator("--validate --level 2 --seed 42 --json \"" + report + "\"");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(Has(run.output, ", levels 1 to 2, seed 42\n")) << run.output;
    EXPECT_TRUE(Has(run.output, "\ncommands.render-16bpc  passed  ")) << run.output;
    EXPECT_FALSE(Has(run.output, "press.")) << run.output;
    EXPECT_TRUE(Has(run.output, "\n9 passed, 0 failed\n")) << run.output;

    std::ifstream file(report);
    const nlohmann::json json = nlohmann::json::parse(file);
    std::remove(report.c_str());
    EXPECT_EQ(json.at("format"), "dorvane-validation");
    EXPECT_EQ(json.at("seed"), 42);
    EXPECT_EQ(json.at("level"), 2);
    EXPECT_EQ(json.at("passed"), 9);
    EXPECT_EQ(json.at("failed"), 0);
    ASSERT_EQ(json.at("checks").size(), 9u);
    EXPECT_EQ(json.at("checks")[0].at("name"), "registration.property-list");
    EXPECT_EQ(json.at("checks")[0].at("passed"), true);
}

TEST(ValidateCommand, AFailedCheckSaysWhatItExpectedAndFoundAndFailsTheRun) {
    const ValidatorRun run = Validator("--validate --level 3 --seed 1 --plugin \"" DORVANE_SHORT_KEYS_PLUGIN_PATH "\"");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(Has(run.output, "\npress.fresh-layer  FAILED  ")) << run.output;
    EXPECT_TRUE(Has(run.output, "  expected Camera_Fov with keys: 300, found 299\n")) << run.output;
    EXPECT_TRUE(Has(run.output, "\n9 passed, 3 failed\n")) << run.output;
}

// Each check runs in a process of its own: a plug-in that takes the
// process down fails the check it was in, with how it ended and its last
// host call, and the run goes on to a whole summary and report.
TEST(ValidateCommand, APluginThatEndsItsProcessFailsThatCheckAndTheRunGoesOn) {
    const struct {
        const char* fault;
        const char* plugin;
        const char* options;
        const char* failed;  // the first check failed, and why, to the end of its line
        const char* reason;
        const char* summary;
    } cases[] = {
        {"a crash at the press", DORVANE_CRASHING_PLUGIN_PATH, "--level 3", "press.fresh-layer",
         "crashed: " DORVANE_CRASH_NAME "; last host call: AEGP_AddKeyframes in PF_Cmd_USER_CHANGED_PARAM",
         "9 passed, 3 failed"},
        {"a hang in smart pre-render", DORVANE_HANGING_PLUGIN_PATH, "--level 2 --timeout 1", "commands.render-8bpc",
         "did not finish within 1 s; last host call: no host call yet in PF_Cmd_SMART_PRE_RENDER",
         "6 passed, 3 failed"},
        {"an exception out of the entry point", DORVANE_THROWING_PLUGIN_PATH, "--level 3", "press.fresh-layer",
         "an exception escaped the entry point during PF_Cmd_USER_CHANGED_PARAM: planted: thrown at the press; "
         "last host call: no host call yet in PF_Cmd_USER_CHANGED_PARAM",
         "9 passed, 3 failed"},
        {"exit called at the press", DORVANE_EXITING_PLUGIN_PATH, "--level 3", "press.fresh-layer",
         "exited with code 3 in the middle of the check: exit(3) was called; last host call: no host call yet "
         "in PF_Cmd_USER_CHANGED_PARAM",
         "9 passed, 3 failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string folder = EmptyFolder("folder");
        const std::string report = folder + "/report.json";
        const ValidatorRun run = Validator(std::string("--validate --seed 1 ") + c.options + " --plugin \"" +
                                           c.plugin + "\" --json \"" + report + "\"");
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_TRUE(Has(run.output, "\nregistration.property-list  passed  ")) << run.output;
        EXPECT_TRUE(Has(run.output, "\ncommands.params-setup  passed  ")) << run.output;
        const std::size_t line = run.output.find(std::string("\n") + c.failed + "  FAILED  ");
        ASSERT_NE(line, std::string::npos) << run.output;
        EXPECT_EQ(run.output.substr(run.output.find(" s  ", line) + 4, std::strlen(c.reason) + 1),
                  std::string(c.reason) + "\n");
        EXPECT_TRUE(Has(run.output, std::string("\n") + c.summary + "\n")) << run.output;
        const nlohmann::json json = nlohmann::json::parse(ReadFile(report));
        EXPECT_EQ(json.at("interrupted"), false);
        EXPECT_EQ(json.at("failed"), 3);
        EXPECT_FALSE(json.at("checks").back().at("last_host_call").get<std::string>().empty());
        EXPECT_EQ(Listing(folder), std::vector<std::string>{"report.json"});
        std::filesystem::remove_all(folder);
    }
}

// Ctrl-C in the middle of a check that hangs: the check is ended, the rest
// are not started, and the summary, the exit code and the report say so.
// Nothing is left behind, neither beside the report nor among the
// validator's own scratch files.
TEST(ValidateCommand, AnInterruptedRunStillEndsWithItsSummaryAndReport) {
    const std::string folder = EmptyFolder("folder");
    const std::string scratch = EmptyFolder("tmp");
    const std::string report = folder + "/report.json";
    const std::string output = Scratch("output.txt");
    const pid_t validator = fork();
    ASSERT_NE(validator, -1);
    if (validator == 0) {
        setenv("TMPDIR", scratch.c_str(), 1);
        if (freopen(output.c_str(), "w", stdout) == nullptr || dup2(fileno(stdout), 2) < 0) _exit(126);
        execl(DORVANE_HOST_TOOL, DORVANE_HOST_TOOL, "--validate", "--level", "2", "--seed", "1", "--plugin",
              DORVANE_HANGING_PLUGIN_PATH, "--json", report.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Once the checks before the render have passed, the render is hanging.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Has(ReadFile(output), "commands.params-setup  passed") && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(validator, SIGINT);
    int status = 0;
    waitpid(validator, &status, 0);
    const std::string text = ReadFile(output);
    std::remove(output.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT) << text;
    EXPECT_TRUE(Has(text, "\n6 passed, 0 failed; interrupted, 3 not run\n")) << text;
    const nlohmann::json json = nlohmann::json::parse(ReadFile(report));
    EXPECT_EQ(json.at("interrupted"), true);
    EXPECT_EQ(json.at("passed"), 6);
    EXPECT_EQ(json.at("not_run"),
              (std::vector<std::string>{"commands.render-8bpc", "commands.render-16bpc", "commands.render-32bpc"}));
    EXPECT_EQ(Listing(folder), std::vector<std::string>{"report.json"});
    EXPECT_TRUE(Listing(scratch).empty());
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(scratch);
}

TEST(ValidateCommand, BadArgumentsAreRefusedInOneLine) {
    const struct {
        const char* arguments;
        const char* error;
    } cases[] = {
        {"--validate --level 6", "--level 6: expected a level from 1 to 5\n"},
        {"--level 2", "--level 2: is read only with --validate\n"},
        {"--validate --seed many", "--seed many: expected a whole number from 0 to 18446744073709551615\n"},
        {"--validate --scene examples/orbit-24fps.json", "--scene: not read by --validate; give one or the other\n"},
        {"--validate --list", "--list: names the checks without running them; give it without --validate\n"},
        {"--validate --timeout 0", "--timeout 0: expected a number of seconds above 0 and up to 86400\n"},
        {"--validate --timeout soon", "--timeout soon: expected a number of seconds above 0 and up to 86400\n"},
        {"--in-process", "--in-process: is read only with --validate\n"},
        {"--validate --json /nonexistent-folder/report.json",
         "--json /nonexistent-folder/report.json: cannot be written: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ValidatorRun run = Validator(c.arguments);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.output, c.error);
    }
}

}  // namespace
