#include "Validate.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <system_error>

#include "Check.h"
#include "Checks.h"
#include "ChildProcess.h"
#include "InterruptCleanup.h"
#include "IsolatedCheck.h"
#include "PendingFile.h"
#include "RunChecks.h"
#include "Wording.h"

namespace dorvane_host {

namespace {

namespace fs = std::filesystem;

void PrintList(const std::vector<validator::Check>& checks) {
    for (const validator::Check& check : checks) {
        std::cout << check.level << "  " << check.name << "\n   " << check.description << "\n";
    }
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f s", seconds);
    return text;
}

void PrintResult(std::ostream& out, const validator::CheckResult& result) {
    out << result.name << "  " << (result.passed ? "passed" : "FAILED") << "  " << Seconds(result.seconds);
    if (!result.passed && !result.last_host_call.empty()) {
        // A check that ended without a verdict: how, and where the plug-in was.
        out << "  " << OneLine(result.found, "; ") << "; last host call: " << result.last_host_call;
    } else if (!result.passed) {
        out << "  expected " << OneLine(result.expected, "; ") << ", found " << OneLine(result.found, "; ");
    }
    out << std::endl;
}

struct Run {
    std::string plugin;
    int level = 0;
    std::uint64_t seed = 0;
    bool in_process = false;
    double timeout_seconds = 0;
    std::vector<validator::CheckResult> results;
    std::size_t failed = 0;
    std::vector<std::string> skipped;  // left out by --skip
    std::vector<std::string> not_run;  // when interrupted: the checks that did not run, or not to their end
    int interrupted_by = 0;            // the signal that interrupted the run, or 0
};

void WriteReport(std::ostream& file, const Run& run) {
    nlohmann::ordered_json checks = nlohmann::ordered_json::array();
    for (const validator::CheckResult& result : run.results) {
        nlohmann::ordered_json check = {{"name", result.name},
                                        {"level", result.level},
                                        {"passed", result.passed},
                                        {"seconds", result.seconds}};
        if (!result.passed) {
            check["expected"] = result.expected;
            check["found"] = result.found;
            if (!result.last_host_call.empty()) check["last_host_call"] = result.last_host_call;
        }
        checks.push_back(std::move(check));
    }
    nlohmann::ordered_json report = {{"format", "dorvane-validation"},
                                     {"version", 1},
                                     {"plugin", run.plugin},
                                     {"level", run.level},
                                     {"seed", run.seed},
                                     {"isolation", run.in_process ? "in-process" : "process per check"},
                                     {"checks", checks},
                                     {"skipped", run.skipped},
                                     {"passed", run.results.size() - run.failed},
                                     {"failed", run.failed},
                                     {"interrupted", run.interrupted_by != 0}};
    if (!run.in_process) report["timeout_seconds"] = run.timeout_seconds;
    if (run.interrupted_by != 0) report["not_run"] = run.not_run;
    file << report.dump(2) << "\n";
}

// A folder of this run's own for its checks' files, gone when the run is.
class ScratchFolder {
public:
    ScratchFolder() {
        const std::string base = fs::temp_directory_path().string();
        try {
            path_ = FreshName(base, "dorvane-validate-", [](const std::string& candidate) {
                std::error_code error;
                if (fs::create_directory(candidate, error)) return true;
                if (error) throw FileError(error.message());
                return false;
            });
        } catch (const FileError& error) {
            throw std::runtime_error("no folder for the checks' files in " + base + ": " + error.what());
        }
        stop_slot_ = RemoveIfStopped(path_.string());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
        Forget(stop_slot_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
    int stop_slot_ = -1;
};

// A check's files, named for removal by a stop while the check runs.
class RemovedIfStopped {
public:
    explicit RemovedIfStopped(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) slots_.push_back(RemoveIfStopped(path));
    }
    ~RemovedIfStopped() {
        for (const int slot : slots_) Forget(slot);
    }
    RemovedIfStopped(const RemovedIfStopped&) = delete;
    RemovedIfStopped& operator=(const RemovedIfStopped&) = delete;

private:
    std::vector<int> slots_;
};

// The child's side of a check run apart: the check named on its command
// line, run here, its result written where it was told.
int RunOneCheckAsChild(const Options& options, const std::vector<validator::Check>& checks) {
    const ValidateOptions& validation = options.validation;
    for (const validator::Check& check : checks) {
        if (check.name != validation.child_check) continue;
        return validator::RunAsChild(check, {options.plugin, validation.seed.value_or(0)}, validation.child_files);
    }
    throw CommandLineError("--run-check " + validation.child_check + ": no such check (--list names them)");
}

// Every name --skip gives is a check's: a misspelt one would otherwise run
// the check it meant to leave out.
void RequireChecksNamed(const std::vector<std::string>& names, const std::vector<validator::Check>& checks) {
    for (const std::string& name : names) {
        const bool known = std::any_of(checks.begin(), checks.end(),
                                       [&](const validator::Check& check) { return check.name == name; });
        if (known) continue;
        std::string all;
        for (const validator::Check& check : checks) all += (all.empty() ? "" : ", ") + check.name;
        throw OptionError("--skip", name, "no such check; the checks are " + all);
    }
}

std::vector<std::string> ChildArguments(const Run& run, const validator::Check& check, const std::string& files) {
    return {"--validate", "--plugin", run.plugin, "--seed", std::to_string(run.seed),
            "--run-check", check.name, "--check-files", files};
}

}  // namespace

int RunValidation(const Options& options, std::ostream& out) {
    const ValidateOptions& validation = options.validation;
    const std::vector<validator::Check> checks = validator::AllChecks();
    if (validation.list) {
        PrintList(checks);
        return 0;
    }
    if (!validation.child_check.empty()) return RunOneCheckAsChild(options, checks);
    RequireChecksNamed(validation.skipped, checks);
    // The report's file is made before the first check, so a folder that
    // cannot take it is found at once.
    std::unique_ptr<PendingFile> report = OpenOutput("--json", options.json_file);
    Run run;
    run.plugin = options.plugin;
    run.level = validation.level == 0 ? validator::kLevels : validation.level;
    run.seed = validation.seed ? *validation.seed : std::random_device{}();
    run.in_process = validation.in_process;
    run.timeout_seconds = validation.timeout_seconds;
    out << "Validating " << options.plugin << ", levels 1 to " << run.level << ", seed " << run.seed
              << (run.in_process ? ", every check in this process" : "") << std::endl;
    std::unique_ptr<ScratchFolder> scratch;
    validator::ChildRun child;
    if (!run.in_process) {
        scratch = std::make_unique<ScratchFolder>();
        child.program = validator::OwnProgramPath();
        child.timeout_seconds = run.timeout_seconds;
        child.watch = EndIfStopped;
    }
    const validator::CheckContext context{options.plugin, run.seed};
    {
        // Ctrl-C, SIGTERM or SIGHUP while the checks run: the check under
        // way is ended (in its own process) or let finish (in this one),
        // the rest are not started, and the report is written whole, saying
        // so. A second signal ends the program at once, its files removed
        // and the check's process ended.
        const DeferredStop deferred;
        const volatile std::sig_atomic_t& stop = DeferredStop::Requested();
        for (const validator::Check& check : checks) {
            if (check.level > run.level) continue;
            if (std::count(validation.skipped.begin(), validation.skipped.end(), check.name) != 0) {
                out << check.name << "  skipped" << std::endl;
                run.skipped.push_back(check.name);
                continue;
            }
            if (stop != 0) {
                run.not_run.push_back(check.name);
                continue;
            }
            std::optional<validator::CheckResult> result;
            if (run.in_process) {
                result = validator::RunCheck(check, context);
            } else {
                child.files = scratch->File(std::to_string(run.results.size()));
                child.arguments = ChildArguments(run, check, child.files);
                const RemovedIfStopped files(validator::FilesOf(child.files));
                result = validator::RunInChildProcess(check, child, stop);
            }
            if (!result) {
                run.not_run.push_back(check.name);
                continue;
            }
            PrintResult(out, *result);
            run.failed += result->passed ? 0 : 1;
            run.results.push_back(std::move(*result));
        }
        run.interrupted_by = stop;
    }
    if (report) {
        WriteReport(report->Stream(), run);
        CommitOutput("--json", report.get());
    }
    out << run.results.size() - run.failed << " passed, " << run.failed << " failed";
    if (!run.skipped.empty()) out << ", " << run.skipped.size() << " skipped";
    if (run.interrupted_by != 0) {
        out << "; interrupted, " << run.not_run.size() << " not run";
    }
    out << std::endl;
    if (run.interrupted_by != 0) {
        // Ended by the signal, as the rest of the program ends when
        // stopped, once nothing of the run is left.
        report.reset();
        scratch.reset();
        EndAsStopped();
    }
    return run.failed == 0 ? 0 : 1;
}

}  // namespace dorvane_host
