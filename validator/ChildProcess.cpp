/*
 * Starts a program as a child process, polls it until it ends, and names how it ended, with a
 * Windows and a POSIX version of each function. The constructor starts the child in a process
 * group of its own. Wait polls every kPoll until the child ends, the time runs out or stop is set,
 * and in the last two cases calls Kill, which ends the child and waits for it to go. running_
 * records whether a child is left to end, so neither Wait nor the destructor ends it twice.
 * CrashName puts the code from a Crashed end into words, and OwnProgramPath locates this
 * executable so it can be started again.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif
// environ is passed to posix_spawn so that the child gets this process's environment.
extern char** environ;
#endif

namespace validator {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Short enough that a check that ends is seen at once, long enough that
// watching costs nothing.
constexpr std::chrono::milliseconds kPoll{2};

}  // namespace

#ifdef _WIN32

namespace {

// The system's text ends in a line break and usually a period, and both are trimmed so the reason
// fits inside a sentence; when there is no text, the error number is used instead.
std::string SystemReason(DWORD error) {
    char text[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                   sizeof(text), nullptr);
    std::string reason = text;
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) reason.pop_back();
    return reason.empty() ? "error " + std::to_string(error) : reason;
}

// One argument as the C runtime's parser reads it back: quoted, with the
// backslashes before a quote doubled.
std::string Quoted(const std::string& argument) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

}  // namespace

std::string CrashName(unsigned long code) {
    const struct {
        unsigned long code;
        const char* name;
    } kKnown[] = {
        {0xC0000005ul, "access violation"},
        {0xC00000FDul, "stack overflow"},
        {0xC0000094ul, "integer division by zero"},
        {0xC0000095ul, "integer overflow"},
        {0xC000001Dul, "illegal instruction"},
        {0xC0000096ul, "privileged instruction"},
        {0xC000008Eul, "floating-point division by zero"},
        {0xC0000090ul, "floating-point invalid operation"},
        {0xC0000409ul, "stack buffer overrun"},
        {0xC0000374ul, "heap corruption"},
        {0xC0000006ul, "in-page error"},
        {0x80000003ul, "breakpoint"},
        {0xE06D7363ul, "C++ exception"},
    };
    // unsigned long is 32 bits on Windows, so "0x" plus 8 digits and a NUL always fits in 16
    // bytes. Codes not in the table get the generic "(exception)".
    char hex[16];
    std::snprintf(hex, sizeof(hex), "0x%08lX", code);
    for (const auto& known : kKnown) {
        if (known.code == code) return std::string(hex) + " (" + known.name + ")";
    }
    return std::string(hex) + " (exception)";
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
    // Windows passes a single command line, so the program is quoted as the first argument, and
    // that is what the child sees as argv[0].
    std::string command = Quoted(program);
    for (const std::string& argument : arguments) command += " " + Quoted(argument);
    STARTUPINFOA startup;
    std::memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info;
    std::memset(&info, 0, sizeof(info));
    // Started suspended, so that it runs nothing outside the job.
    if (!CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_PROCESS_GROUP | CREATE_SUSPENDED, nullptr, nullptr, &startup, &info)) {
        throw std::runtime_error(program + " could not be started: " + SystemReason(GetLastError()));
    }
    process_ = info.hProcess;
    running_ = true;
    // KILL_ON_JOB_CLOSE ends the child when the last handle to the job closes, and that includes
    // this process ending. If the job cannot be made or assigned, the child runs without one and
    // job_ stays null.
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    if (job != nullptr) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits;
        std::memset(&limits, 0, sizeof(limits));
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits)) &&
            AssignProcessToJobObject(job, info.hProcess)) {
            job_ = job;
        } else {
            CloseHandle(job);
        }
    }
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
}

// Kill runs first because it waits on process_, which is closed after it.
ChildProcess::~ChildProcess() {
    Kill();
    if (job_ != nullptr) CloseHandle(static_cast<HANDLE>(job_));
    if (process_ != nullptr) CloseHandle(static_cast<HANDLE>(process_));
}

long ChildProcess::Id() const { return static_cast<long>(GetProcessId(static_cast<HANDLE>(process_))); }

// TerminateProcess does not wait, so the wait that follows makes sure the child is gone when Kill
// returns.
void ChildProcess::Kill() {
    if (!running_) return;
    TerminateProcess(static_cast<HANDLE>(process_), 1);
    WaitForSingleObject(static_cast<HANDLE>(process_), INFINITE);
    running_ = false;
}

ChildEnd ChildProcess::Wait(double seconds, const volatile std::sig_atomic_t& stop) {
    const Clock::time_point start = Clock::now();
    ChildEnd end;
    while (true) {
        // The wait with a kPoll timeout is also the loop's sleep, and the exit code is read only
        // once the handle is signalled.
        if (WaitForSingleObject(static_cast<HANDLE>(process_), static_cast<DWORD>(kPoll.count())) == WAIT_OBJECT_0) {
            running_ = false;
            DWORD code = 0;
            GetExitCodeProcess(static_cast<HANDLE>(process_), &code);
            end.code = code;
            // An unhandled exception ends a process with its code, whose
            // top bits mark an error or a warning.
            end.how = (code & 0xC0000000ul) == 0xC0000000ul || code == 0x80000003ul ? ChildEnd::How::Crashed
                                                                                     : ChildEnd::How::Exited;
            break;
        }
        // On a timeout or a stop, the child is killed and code stays 0.
        if (stop != 0 || SecondsSince(start) >= seconds) {
            Kill();
            end.how = stop != 0 ? ChildEnd::How::Interrupted : ChildEnd::How::TimedOut;
            break;
        }
    }
    end.seconds = SecondsSince(start);
    return end;
}

// GetModuleFileNameA truncates a path that does not fit and returns the buffer's size, so the
// buffer is doubled from MAX_PATH until the returned length is smaller than it.
std::string OwnProgramPath() {
    std::string path(MAX_PATH, '\0');
    while (true) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) throw std::runtime_error("this program's own file is unknown: " + SystemReason(GetLastError()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

#else

// A signal not in the table is named by its number, plus strsignal's description when there is
// one.
std::string CrashName(unsigned long code) {
    const struct {
        int signal;
        const char* name;
    } kKnown[] = {
        {SIGSEGV, "SIGSEGV (segmentation fault)"},
        {SIGBUS, "SIGBUS (bus error)"},
        {SIGABRT, "SIGABRT (abort)"},
        {SIGFPE, "SIGFPE (arithmetic error)"},
        {SIGILL, "SIGILL (illegal instruction)"},
        {SIGTRAP, "SIGTRAP (trap)"},
        {SIGKILL, "SIGKILL (killed)"},
        {SIGTERM, "SIGTERM (terminated)"},
        {SIGINT, "SIGINT (interrupted)"},
        {SIGPIPE, "SIGPIPE (broken pipe)"},
        {SIGSYS, "SIGSYS (bad system call)"},
    };
    for (const auto& known : kKnown) {
        if (static_cast<unsigned long>(known.signal) == code) return known.name;
    }
    const char* description = strsignal(static_cast<int>(code));
    return "signal " + std::to_string(code) + (description != nullptr ? std::string(" (") + description + ")" : "");
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
    // posix_spawn needs mutable char* arguments ending in a null pointer; owned keeps the strings
    // alive, and argv[0] is the program itself.
    std::vector<std::string> owned;
    owned.push_back(program);
    owned.insert(owned.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : owned) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    int error = posix_spawnattr_init(&attributes);
    if (error != 0) throw std::system_error(error, std::generic_category(), program + " could not be started");
    // A process group of 0 makes the child the leader of a new group whose id is its pid. The
    // attributes are destroyed before the error check, so they are released on both paths.
    error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    if (error == 0) error = posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    if (error == 0) error = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) throw std::system_error(error, std::generic_category(), program + " could not be started");
    pid_ = pid;
    running_ = true;
}

ChildProcess::~ChildProcess() { Kill(); }

long ChildProcess::Id() const { return pid_; }

void ChildProcess::Kill() {
    if (!running_) return;
    // SIGKILL cannot be caught or ignored; waitpid then reaps the child and is retried whenever a
    // signal interrupts it.
    kill(static_cast<pid_t>(pid_), SIGKILL);
    int status = 0;
    while (waitpid(static_cast<pid_t>(pid_), &status, 0) < 0 && errno == EINTR) {
    }
    running_ = false;
}

ChildEnd ChildProcess::Wait(double seconds, const volatile std::sig_atomic_t& stop) {
    const Clock::time_point start = Clock::now();
    ChildEnd end;
    while (true) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child runs. Any error other than EINTR throws,
        // and running_ is cleared first so that the destructor does not signal that pid again.
        const pid_t ended = waitpid(static_cast<pid_t>(pid_), &status, WNOHANG);
        if (ended == static_cast<pid_t>(pid_)) {
            running_ = false;
            // A child ended by any signal, SIGTERM and SIGKILL included, counts as Crashed, with
            // the signal's number as its code.
            if (WIFSIGNALED(status)) {
                end.how = ChildEnd::How::Crashed;
                end.code = static_cast<unsigned long>(WTERMSIG(status));
            } else {
                end.how = ChildEnd::How::Exited;
                end.code = static_cast<unsigned long>(WEXITSTATUS(status));
            }
            break;
        }
        if (ended < 0 && errno != EINTR) {
            running_ = false;
            throw std::system_error(errno, std::generic_category(), "the check's process was lost");
        }
        if (stop != 0 || SecondsSince(start) >= seconds) {
            Kill();
            end.how = stop != 0 ? ChildEnd::How::Interrupted : ChildEnd::How::TimedOut;
            break;
        }
        std::this_thread::sleep_for(kPoll);
    }
    end.seconds = SecondsSince(start);
    return end;
}

std::string OwnProgramPath() {
#ifdef __APPLE__
    // The first call, given too small a buffer, fails and sets size to the length needed, NUL
    // included; resizing to strlen afterwards drops the NUL.
    std::uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::string path(size, '\0');
    if (_NSGetExecutablePath(path.data(), &size) != 0) throw std::runtime_error("this program's own file is unknown");
    path.resize(std::strlen(path.c_str()));
    return path;
#else
    // readlink neither adds a NUL nor reports truncation, so a length that fills the whole buffer
    // is treated as a failure.
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        throw std::system_error(errno, std::generic_category(), "this program's own file is unknown");
    }
    path.resize(static_cast<std::size_t>(length));
    return path;
#endif
}

#endif

}  // namespace validator
