/*
 * Runs one check in a child copy of the validator and turns the way that child ended into a
 * CheckResult. The parent side (RunInChildProcess, RunAndWatch) creates the progress file, starts
 * the child and waits for it. It then reads the progress record's stage before the result file, so
 * a timeout, uncaught exception, abort, crash or early exit each becomes a failed result naming
 * the last host call. The child side (RunAsChild) points the handlers at the mapped record, runs
 * the check, writes the result file, and only then marks the stage finished.
 */
#include "IsolatedCheck.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "CheckProgress.h"
#include "ChildProcess.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace validator {

namespace {

// The result file: a first line naming the format, then one field a line,
// its text with backslashes and line ends escaped.
const char* const kResultFormat = "dorvane-check-result 1";

// Keeps each field on one line, which ReadResult's getline needs: the text a, line end, b,
// backslash is written as a\nb\\.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Nothing when the text is not one Escaped() writes.
bool Unescape(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A lone trailing backslash, or one followed by anything but a backslash, n or r, fails
        // the whole read.
        if (++i == text.size()) return false;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return false;
        }
    }
    return true;
}

void WriteResult(const std::string& path, const CheckResult& result) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << kResultFormat << "\n"
         << "passed " << (result.passed ? 1 : 0) << "\n";
    char seconds[40];
    // Nine significant digits, so a time such as 0.123456789 s comes back whole through strtod in
    // ReadResult.
    std::snprintf(seconds, sizeof(seconds), "%.9g", result.seconds);
    file << "seconds " << seconds << "\n"
         << "expected " << Escaped(result.expected) << "\n"
         << "found " << Escaped(result.found) << "\n"
         << "last-host-call " << Escaped(result.last_host_call) << "\n";
    file.close();
    // Checked after close, so a failed flush is caught too; the throw comes before RunAsChild
    // marks the stage finished.
    if (!file) throw std::runtime_error("the check's result could not be written to " + path);
}

// The result as the child wrote it; false for a file missing, short or
// not in the format.
bool ReadResult(const std::string& path, CheckResult& result) {
    std::ifstream file(path, std::ios::binary);
    std::string line;
    // An empty file, or one whose first line differs from the format line, is rejected before any
    // field is read.
    if (!std::getline(file, line) || line != kResultFormat) return false;
    const char* const fields[] = {"passed ", "seconds ", "expected ", "found ", "last-host-call "};
    std::string values[5];
    for (int i = 0; i < 5; ++i) {
        const std::string field = fields[i];
        // Fields must come in exactly this order, each line starting with its name and a space;
        // the value is the rest of that line.
        if (!std::getline(file, line) || line.compare(0, field.size(), field) != 0) return false;
        values[i] = line.substr(field.size());
    }
    if (values[0] != "0" && values[0] != "1") return false;
    result.passed = values[0] == "1";
    char* end = nullptr;
    result.seconds = std::strtod(values[1].c_str(), &end);
    // Rejects an empty value and trailing text, such as "1.5s".
    if (end == values[1].c_str() || *end != '\0') return false;
    return Unescape(values[2], result.expected) && Unescape(values[3], result.found) &&
           Unescape(values[4], result.last_host_call);
}

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", seconds);
    return text;
}

// The progress record of the running check, for the handlers below, which
// the system calls without a context.
CheckProgress*& Progress() {
    // Set by RunAsChild to the mapped record and cleared once the result is written; it stays null
    // in the parent, so the handlers do nothing there.
    static CheckProgress* progress = nullptr;
    return progress;
}

void CopyDetail(const std::string& text) {
    CheckProgress* progress = Progress();
    if (progress == nullptr) return;
    // At most the buffer's size less one byte is copied, so the terminator always fits.
    const std::size_t length = std::min(text.size(), sizeof(progress->detail) - 1);
    std::memcpy(progress->detail, text.data(), length);
    progress->detail[length] = '\0';
}

// An exception nothing caught (one thrown where none may unwind, say):
// noted with its text before the process ends as it would have.
[[noreturn]] void NoteTermination() {
    std::string what = "of unknown type";
    // current_exception is non-null only when terminate was reached by a throw; rethrowing it lets
    // the catch blocks recover the what() text.
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
    } else {
        what = "none: std::terminate was called";
    }
    if (Progress() != nullptr) {
        CopyDetail(what);
        Progress()->stage = CheckProgress::kTerminated;
    }
    // Aborts only after the stage is noted, so the parent reads kTerminated rather than just a
    // crash.
    std::abort();
}

#ifdef _WIN32
// Windows ends an aborted process with exit code 3, as exit(3) would.
void NoteAbort(int) {
    // Only a running check is marked, so an abort raised by NoteTermination keeps the more
    // specific kTerminated stage.
    if (Progress() != nullptr && Progress()->stage == CheckProgress::kRunning) Progress()->stage = CheckProgress::kAborted;
}

// No error dialog and no debugger: the process ends with the exception's
// code, which the validator reads as its exit code.
LONG WINAPI EndWithTheExceptionCode(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }
#endif

CheckResult Died(const Check& check, const std::string& how, const CheckProgress& progress, double seconds) {
    CheckResult result;
    result.name = check.name;
    result.level = check.level;
    result.seconds = seconds;
    result.expected = "the check's process to end with a result";
    result.found = how;
    // Taken from the shared progress record, which the child fills as it goes, so it survives a
    // child that died.
    result.last_host_call = simhost::DescribeLastCall(progress.calls);
    return result;
}

}  // namespace

// For files "out/c7", index 0 is "out/c7.progress" and index 1 is "out/c7.result"; both sides rely
// on this order.
std::vector<std::string> FilesOf(const std::string& files) { return {files + ".progress", files + ".result"}; }

namespace {

std::optional<CheckResult> RunAndWatch(const Check& check, const ChildRun& run,
                                       const volatile std::sig_atomic_t& stop) {
    const std::vector<std::string> files = FilesOf(run.files);
    const std::string& progress_path = files[0];
    const std::string& result_path = files[1];
    // The destructor removes both files on every return and on any exception, including the
    // interrupted case.
    struct Remove {
        const std::vector<std::string>& files;
        ~Remove() {
            for (const std::string& file : files) std::remove(file.c_str());
        }
    } remove{files};
    // Created before the child starts, so the child maps an existing file.
    CreateProgressFile(progress_path);
    ChildEnd end;
    {
        // Declared before the child and so destroyed after it: watch(0) follows the ChildProcess's
        // destruction, even when Wait throws.
        struct Unwatched {
            const ChildRun& run;
            ~Unwatched() {
                if (run.watch != nullptr) run.watch(0);
            }
        };
        // Told of the child's end once it is reaped.
        const Unwatched unwatched{run};
        ChildProcess child(run.program, run.arguments);
        if (run.watch != nullptr) run.watch(child.Id());
        end = child.Wait(run.timeout_seconds, stop);
    }
    // Ended by the interruption, not by a fault of its own.
    if (end.how == ChildEnd::How::Interrupted) return std::nullopt;
    // Read only after the child has ended, so the stage is its last one.
    const CheckProgress progress = ReadProgressFile(progress_path);
    if (end.how == ChildEnd::How::TimedOut) {
        return Died(check, "did not finish within " + SecondsText(run.timeout_seconds) + " s", progress, end.seconds);
    }
    // Tested before Crashed: an abort also ends the process as a crash, or on Windows as exit code
    // 3, and the stage names the cause more precisely.
    if (progress.stage == CheckProgress::kTerminated) {
        return Died(check, std::string("an uncaught exception: ") + progress.detail, progress, end.seconds);
    }
    if (progress.stage == CheckProgress::kAborted) return Died(check, "crashed: abort", progress, end.seconds);
    if (end.how == ChildEnd::How::Crashed) return Died(check, "crashed: " + CrashName(end.code), progress, end.seconds);
    CheckResult result;
    result.name = check.name;
    result.level = check.level;
    // Only a finished child is expected to have a result file; ReadResult fills everything but the
    // name and level set above.
    if (progress.stage == CheckProgress::kFinished && !ReadResult(result_path, result)) {
        return Died(check, "finished the check, but its result could not be read from " + result_path, progress,
                    end.seconds);
    }
    if (progress.stage != CheckProgress::kFinished) {
        // A child that calls exit(2) during the check is reported as "exited with code 2 in the
        // middle of the check: exit(2) was called".
        const std::string code = std::to_string(end.code);
        return Died(check,
                    progress.stage == CheckProgress::kRunning
                        ? "exited with code " + code + " in the middle of the check: exit(" + code + ") was called"
                        : "exited with code " + code + " before the check began",
                    progress, end.seconds);
    }
    // A process that passed and then ended badly (a leak found at its exit
    // by a sanitizer, say) has not passed.
    if (end.code != 0 && result.passed) {
        // Only a passing result is overturned; a failed one with a nonzero code is returned as the
        // child's own verdict.
        return Died(check, "exited with code " + std::to_string(end.code) + " after the check passed", progress,
                    end.seconds);
    }
    return result;
}

}  // namespace

std::optional<CheckResult> RunInChildProcess(const Check& check, const ChildRun& run,
                                             const volatile std::sig_atomic_t& stop) {
    // Setup errors, such as an uncreatable progress file or a refused process, become a failed
    // result without a last host call instead of escaping.
    try {
        return RunAndWatch(check, run, stop);
    } catch (const std::exception& error) {
        CheckResult result;
        result.name = check.name;
        result.level = check.level;
        result.expected = "the check to run in a process of its own";
        result.found = error.what();
        return result;
    }
}

int RunAsChild(const Check& check, const CheckContext& context, const std::string& files) {
    const std::vector<std::string> names = FilesOf(files);
    SharedProgress shared(names[0]);
    CheckProgress& progress = shared.Get();
    // Set before any handler is installed, so whichever of them fires finds the record.
    Progress() = &progress;
    std::set_terminate(NoteTermination);
#ifdef _WIN32
    // Suppresses the system's error dialogs, which would otherwise keep a faulting child alive
    // until the timeout.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(EndWithTheExceptionCode);
    std::signal(SIGABRT, NoteAbort);
#endif
    // Calls go into the shared record, so the parent can describe the last one after a crash;
    // RunCheck then finds a record already in place.
    simhost::NoteCallsInto(&progress.calls);
    progress.stage = CheckProgress::kRunning;
    // RunCheck catches the check's own exceptions, so only a crash, exit, abort or terminate leads
    // to the parent's other cases.
    const CheckResult result = RunCheck(check, context);
    simhost::NoteCallsInto(nullptr);
    WriteResult(names[1], result);
    // Set only after WriteResult returns, so a parent that sees finished can expect a complete
    // result file.
    progress.stage = CheckProgress::kFinished;
    Progress() = nullptr;
    return 0;
}

}  // namespace validator
