// A program started as a child process and watched: how long it may run,
// how it ended, and in words a plug-in developer knows (a signal's name,
// a Windows exception's code and name). POSIX or Windows underneath.
#pragma once

#include <csignal>
#include <string>
#include <vector>

namespace validator {

// How a child ended.
struct ChildEnd {
    enum class How {
        Exited,       // it returned from main or called exit: `code` is its exit code
        Crashed,      // a signal (POSIX) or an unhandled exception (Windows): `code` is its number
        TimedOut,     // it ran past its time and was ended
        Interrupted,  // the watcher was asked to stop and ended it
    };
    How how = How::Exited;
    unsigned long code = 0;
    double seconds = 0.0;  // from its start to its end
};

// "SIGSEGV (segmentation fault)", "0xC0000005 (access violation)": how a
// child that crashed with this number died, on this system.
std::string CrashName(unsigned long code);

class ChildProcess {
public:
    // Starts `program` with `arguments` (the program's name not among them),
    // in a process group of its own, so that a terminal's Ctrl-C reaches
    // only this process, which decides what becomes of the child (on
    // Windows the child ignores Ctrl-C, and ends when this process does);
    // throws std::runtime_error with the system's reason when it cannot. On
    // POSIX it shares this process's standard streams; on Windows it
    // inherits no handle, so what it prints reaches a console if there is
    // one and is lost where this process's streams are redirected.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    // A child still running is ended.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits for the child to end; ends it once `seconds` have passed or as
    // soon as `stop` is set (by a signal handler, say).
    ChildEnd Wait(double seconds, const volatile std::sig_atomic_t& stop);
    // The system's id of the child.
    long Id() const;

private:
    void Kill();

#ifdef _WIN32
    void* process_ = nullptr;
    void* job_ = nullptr;  // ends the child with this process, however that ends
#else
    long pid_ = -1;
#endif
    bool running_ = false;
};

// This program's own file, to start it again: what the system says the
// running program is, not argv[0], which may be a bare name or relative.
std::string OwnProgramPath();

}  // namespace validator
