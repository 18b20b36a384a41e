#include "InterruptCleanup.h"

#include <csignal>
#include <cstring>

#ifdef _WIN32
#include <cstdio>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace dorvane_host {

namespace {

// A handler may only read what was whole before it ran: a slot's name is
// written first, then the slot is marked in use; a slot is marked free
// before its name may change. A run holds one hidden file per output, four
// at most.
constexpr int kSlots = 8;
constexpr std::size_t kLongestName = 4096;
char g_names[kSlots][kLongestName];
volatile std::sig_atomic_t g_in_use[kSlots];
bool g_installed = false;

void RemoveAll() {
    for (int i = 0; i < kSlots; ++i) {
        if (g_in_use[i] == 0) continue;
#ifdef _WIN32
        DeleteFileA(g_names[i]);
#else
        ::unlink(g_names[i]);  // async-signal-safe, where std::remove is not said to be
#endif
    }
}

#ifdef _WIN32
// Runs on a thread of its own while the program goes on; returning FALSE
// lets the next handler, the system's, end the process. Windows deletes no
// file that is open, and the streams are the C library's files: they are
// closed first, as the process is ending anyway.
BOOL WINAPI OnConsoleStop(DWORD /*event*/) {
    _fcloseall();
    RemoveAll();
    return FALSE;
}

void Install() { SetConsoleCtrlHandler(OnConsoleStop, TRUE); }
#else
extern "C" void OnStopSignal(int signal) {
    RemoveAll();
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

}  // namespace

int RemoveIfStopped(const std::string& path) {
    if (!g_installed) {
        Install();
        g_installed = true;
    }
    if (path.size() >= kLongestName) return -1;
    for (int i = 0; i < kSlots; ++i) {
        if (g_in_use[i] != 0) continue;
        std::memcpy(g_names[i], path.c_str(), path.size() + 1);
        g_in_use[i] = 1;
        return i;
    }
    return -1;
}

void Forget(int slot) {
    if (slot >= 0 && slot < kSlots) g_in_use[slot] = 0;
}

}  // namespace dorvane_host
