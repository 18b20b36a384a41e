// A check run in a process of its own, so that a plug-in that crashes or
// hangs takes down only that process: the validator starts its own program
// again for the one check, with the plug-in loaded afresh, and learns the
// result from two files the child writes. One holds the host's last call
// and the check's stage, mapped into memory and so written as the check
// goes (CheckProgress.h); the other its result, written once it is known.
#pragma once

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "Check.h"
#include "RunChecks.h"

namespace validator {

struct ChildRun {
    std::string program;                // the validator's own program
    std::vector<std::string> arguments; // what makes it run the one check, with `files` below
    std::string files;                  // where the two files go: FilesOf(files)
    double timeout_seconds = 0.0;
    // Told the child's id once it runs, and 0 once it is gone: for a stop
    // that must end it along with the validator.
    void (*watch)(long child) = nullptr;
};

// The names of the check's two files: its progress record and its result.
std::vector<std::string> FilesOf(const std::string& files);

// Runs the check in a child as `run` says, ending it past its time or once
// `stop` is set; nothing when `stop` ended it. A child that ends without a
// result makes a failed one naming how it ended (a signal, an exception
// code, exit, the time limit) and the last host call the plug-in made; a
// child that cannot be started or watched (its files cannot be made, the
// system refuses a process) a failed one giving the reason. The two files
// are removed.
std::optional<CheckResult> RunInChildProcess(const Check& check, const ChildRun& run,
                                             const volatile std::sig_atomic_t& stop);

// The child's side: runs `check` noting the host's calls in `files`'s
// progress record and writes its result beside it; returns the exit code,
// 0 once the result is written.
int RunAsChild(const Check& check, const CheckContext& context, const std::string& files);

}  // namespace validator
