// `dorvane-host --validate` and `--list` as a user runs them: the lines,
// the levels, the seed, the report and the exit codes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/FileText.h"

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

ValidatorRun Validator(const std::string& arguments) {
    const std::string output = Scratch("output.txt");
    const std::string command =
        std::string("\"") + DORVANE_HOST_TOOL + "\" " + arguments + " >\"" + output + "\" 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    const std::string text = FileText(output);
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

// A skipped check is not run but is shown as skipped, in the summary and
// the report alike; a name that is no check's is refused, not ignored.
TEST(ValidateCommand, SkippedChecksAreShownAsSkippedAndUnknownOnesRefused) {
    const std::string report = Scratch("report.json");
    const ValidatorRun run = Validator("--validate --level 2 --seed 1 --skip commands.about --skip commands.render-16bpc "
                                       "--json \"" + report + "\"");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(Has(run.output, "\ncommands.about  skipped\n")) << run.output;
    EXPECT_TRUE(Has(run.output, "\ncommands.render-16bpc  skipped\n")) << run.output;
    EXPECT_FALSE(Has(run.output, "commands.about  passed")) << run.output;
    EXPECT_TRUE(Has(run.output, "\n7 passed, 0 failed, 2 skipped\n")) << run.output;
    const nlohmann::json json = nlohmann::json::parse(FileText(report));
    std::remove(report.c_str());
    EXPECT_EQ(json.at("skipped"), (std::vector<std::string>{"commands.about", "commands.render-16bpc"}));
    EXPECT_EQ(json.at("passed"), 7);
    EXPECT_EQ(json.at("checks").size(), 7u);

    const ValidatorRun unknown = Validator("--validate --skip spans.three-hours");
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_EQ(unknown.output.rfind("--skip spans.three-hours: no such check; the checks are "
                                   "registration.property-list, registration.version-and-flags, ", 0), 0u)
        << unknown.output;
    EXPECT_TRUE(Has(unknown.output, ", spans.three-hours-at-999fps\n")) << unknown.output;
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
        const nlohmann::json json = nlohmann::json::parse(FileText(report));
        EXPECT_EQ(json.at("interrupted"), false);
        EXPECT_EQ(json.at("failed"), 3);
        EXPECT_FALSE(json.at("checks").back().at("last_host_call").get<std::string>().empty());
        EXPECT_EQ(Listing(folder), std::vector<std::string>{"report.json"});
        std::filesystem::remove_all(folder);
    }
}

// The validator started as a shell starts a job, in a process group of its
// own, with TMPDIR for its scratch files; its output goes to `output`.
pid_t StartJob(const std::vector<std::string>& arguments, const std::string& scratch, const std::string& output,
               const std::string& pid_file) {
    const pid_t validator = fork();
    if (validator != 0) return validator;
    setpgid(0, 0);
    setenv("TMPDIR", scratch.c_str(), 1);
    setenv("DORVANE_HANGING_PID_FILE", pid_file.c_str(), 1);
    if (freopen(output.c_str(), "w", stdout) == nullptr || dup2(fileno(stdout), 2) < 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(DORVANE_HOST_TOOL)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(DORVANE_HOST_TOOL, argv.data());
    _exit(127);
}

// Ctrl-C at the terminal, which signals the whole job, in the middle of a
// check that hangs: the check's process is ended, the rest are not
// started, the summary and the report say so, and the validator ends by
// the signal. Nothing is left behind, neither beside the report nor among
// the validator's own scratch files, nor the hung process.
TEST(ValidateCommand, AnInterruptedRunStillEndsWithItsSummaryAndReport) {
    const std::string folder = EmptyFolder("folder");
    const std::string scratch = EmptyFolder("tmp");
    const std::string report = folder + "/report.json";
    const std::string output = Scratch("output.txt"), pid_file = Scratch("hung.pid");
    std::remove(pid_file.c_str());
    const pid_t validator = StartJob({"--validate", "--level", "2", "--seed", "1", "--plugin",
                                      DORVANE_HANGING_PLUGIN_PATH, "--json", report},
                                     scratch, output, pid_file);
    ASSERT_NE(validator, -1);
    // Once the checks before the render have passed, the render is hanging.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (FileText(pid_file).empty() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const pid_t hung = static_cast<pid_t>(std::atol(FileText(pid_file).c_str()));
    ASSERT_GT(hung, 0) << FileText(output);
    kill(-validator, SIGINT);
    int status = 0;
    waitpid(validator, &status, 0);
    const std::string text = FileText(output);
    std::remove(output.c_str());
    std::remove(pid_file.c_str());
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status << "\n" << text;
    EXPECT_TRUE(kill(hung, 0) == -1 && errno == ESRCH) << "the hung check's process " << hung << " is still there";
    EXPECT_TRUE(Has(text, "\n6 passed, 0 failed; interrupted, 3 not run\n")) << text;
    const nlohmann::json json = nlohmann::json::parse(FileText(report));
    EXPECT_EQ(json.at("interrupted"), true);
    EXPECT_EQ(json.at("passed"), 6);
    EXPECT_EQ(json.at("not_run"),
              (std::vector<std::string>{"commands.render-8bpc", "commands.render-16bpc", "commands.render-32bpc"}));
    EXPECT_EQ(Listing(folder), std::vector<std::string>{"report.json"});
    EXPECT_TRUE(Listing(scratch).empty());
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(scratch);
}

// A second Ctrl-C does not wait for the check under way: in one process,
// where the first lets the hung check go on, it ends the run at once, by
// the signal, leaving no report and no hidden file.
TEST(ValidateCommand, ASecondInterruptEndsTheRunAtOnceLeavingNothing) {
    const std::string folder = EmptyFolder("folder");
    const std::string scratch = EmptyFolder("tmp");
    const std::string output = Scratch("output.txt"), pid_file = Scratch("hung.pid");
    std::remove(pid_file.c_str());
    const pid_t validator = StartJob({"--validate", "--in-process", "--level", "2", "--seed", "1", "--plugin",
                                      DORVANE_HANGING_PLUGIN_PATH, "--json", folder + "/report.json"},
                                     scratch, output, pid_file);
    ASSERT_NE(validator, -1);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (FileText(pid_file).empty() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(-validator, SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    EXPECT_EQ(waitpid(validator, &status, WNOHANG), 0) << "the first Ctrl-C did not let the check go on";
    kill(-validator, SIGINT);
    ASSERT_EQ(waitpid(validator, &status, 0), validator);
    const std::string text = FileText(output);
    std::remove(output.c_str());
    std::remove(pid_file.c_str());
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status << "\n" << text;
    EXPECT_TRUE(Listing(folder).empty());
    EXPECT_TRUE(Listing(scratch).empty());
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(scratch);
}

// A check whose process cannot even be set up (here its record file cannot
// be written: the file size limit is 0) fails with the reason, and the run
// goes on to a whole summary and report.
TEST(ValidateCommand, ACheckThatCannotBeStartedFailsWithTheReasonAndTheRunGoesOn) {
    const std::string scratch = EmptyFolder("tmp");
    const std::string report = Scratch("report.json"), summary = Scratch("summary.txt");
    // The limit holds only for the validator: the report and the summary
    // go through pipes, which it does not limit, to files written by cat.
    const std::string command = "{ TMPDIR='" + scratch + "' sh -c \"trap '' XFSZ; ulimit -f 0; exec '" +
                                DORVANE_HOST_TOOL + "' --validate --level 1 --seed 1 --json -\" 2>&1 1>&3 | cat >'" +
                                summary + "'; } 3>&1 | cat >'" + report + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = FileText(summary);
    EXPECT_TRUE(Has(text, "\nregistration.property-list  FAILED  ")) << text;
    EXPECT_TRUE(Has(text, "expected the check to run in a process of its own, found the check's record ")) << text;
    EXPECT_TRUE(Has(text, "could not be made: File too large\n")) << text;
    EXPECT_TRUE(Has(text, "\n0 passed, 3 failed\n")) << text;
    const nlohmann::json json = nlohmann::json::parse(FileText(report));
    EXPECT_EQ(json.at("failed"), 3);
    EXPECT_EQ(json.at("checks").size(), 3u);
    EXPECT_TRUE(Listing(scratch).empty());
    std::remove(report.c_str());
    std::remove(summary.c_str());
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
        {"--skip spans.limit", "--skip spans.limit: is read only with --validate\n"},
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
