#include "InterruptCleanup.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace dorvane_host {

namespace {

// A handler may only read what was whole before it ran: a slot's name is
// written first, then the slot is marked in use (a release, which the
// handler's acquire pairs with, so the name is seen whole even by the
// thread Windows runs its handler on); a slot is marked free before its
// name may change. Lock-free atomics are safe in a signal handler. A run holds one hidden file per output, four
// at most; the validator its report's, its scratch folder and a check's
// two files.
constexpr int kSlots = 8;
constexpr std::size_t kLongestPath = 4096;
char g_names[kSlots][kLongestPath];
std::atomic<int> g_in_use[kSlots];
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the slots");
volatile std::sig_atomic_t g_child = 0;      // a process id fits: pid_t is an int
volatile std::sig_atomic_t g_deferring = 0;
volatile std::sig_atomic_t g_requested = 0;  // the deferred stop's signal
bool g_installed = false;

// Files first, then the folders they were in.
void RemoveAll() {
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kSlots; ++i) {
            if (g_in_use[i].load(std::memory_order_acquire) == 0) continue;
#ifdef _WIN32
            if (pass == 0) DeleteFileA(g_names[i]);
            else RemoveDirectoryA(g_names[i]);
#else
            // async-signal-safe, where std::remove is not said to be
            if (pass == 0) ::unlink(g_names[i]);
            else ::rmdir(g_names[i]);
#endif
        }
    }
}

#ifdef _WIN32
// Runs on a thread of its own while the program goes on; returning FALSE
// lets the next handler, the system's, end the process. Windows deletes no
// file that is open, and the streams are the C library's files: they are
// closed first, as the process is ending anyway. Closing the console is
// never deferred: the system ends the process once the handler returns.
BOOL WINAPI OnConsoleStop(DWORD event) {
    const bool keyboard = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    if (keyboard && g_deferring != 0 && g_requested == 0) {
        g_requested = SIGINT;
        return TRUE;
    }
    _fcloseall();
    RemoveAll();
    return FALSE;
}

void Install() { SetConsoleCtrlHandler(OnConsoleStop, TRUE); }
#else
extern "C" void OnStopSignal(int signal) {
    if (g_deferring != 0 && g_requested == 0) {
        g_requested = signal;
        return;
    }
    RemoveAll();
    if (g_child > 0) ::kill(static_cast<pid_t>(g_child), SIGKILL);
    // Ended by the signal itself, so that a shell or a parent sees the
    // run as interrupted, not as finished.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void Install() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        if (std::signal(signal, OnStopSignal) == SIG_IGN) std::signal(signal, SIG_IGN);
    }
}
#endif

void EnsureInstalled() {
    if (g_installed) return;
    Install();
    g_installed = true;
}

}  // namespace

int RemoveIfStopped(const std::string& path) {
    EnsureInstalled();
    if (path.size() >= kLongestPath) return -1;
    for (int i = 0; i < kSlots; ++i) {
        if (g_in_use[i].load(std::memory_order_relaxed) != 0) continue;
        std::memcpy(g_names[i], path.c_str(), path.size() + 1);
        g_in_use[i].store(1, std::memory_order_release);
        return i;
    }
    return -1;
}

void Forget(int slot) {
    if (slot >= 0 && slot < kSlots) g_in_use[slot].store(0, std::memory_order_release);
}

void EndIfStopped(long child) { g_child = static_cast<std::sig_atomic_t>(child); }

DeferredStop::DeferredStop() {
    EnsureInstalled();
    g_requested = 0;
    g_deferring = 1;
}

DeferredStop::~DeferredStop() { g_deferring = 0; }

const volatile std::sig_atomic_t& DeferredStop::Requested() { return g_requested; }

void EndAsStopped() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
#ifdef _WIN32
    ExitProcess(STATUS_CONTROL_C_EXIT);
#else
    const int signal = g_requested != 0 ? static_cast<int>(g_requested) : SIGINT;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);  // not reached: the signal's default ends the program
#endif
}

}  // namespace dorvane_host
