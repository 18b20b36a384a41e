// Files that must not outlive a run stopped from outside: Ctrl-C, SIGTERM
// or SIGHUP (on Windows, the console's Ctrl-C, Ctrl-Break and close
// events). The stop removes every file and folder named here, ends the
// child process named here, and then ends the program as the signal would
// have.
//
// A run that owes a whole report even when stopped (the validator's) defers
// the first stop: the signal is only noted, for the run to poll, and the
// run ends by EndAsStopped once its report is written. A second signal ends
// the program at once, as above.
#pragma once

#include <csignal>
#include <string>

namespace dorvane_host {

// Names `path`, a file or an empty folder, for removal if the run is
// stopped; returns its slot for Forget, or -1 when no slot is free or the
// name is too long to keep (it is then removed only by a run that ends by
// itself). Files are removed before folders. The first call installs the
// handlers; a signal the program was started ignoring stays ignored.
int RemoveIfStopped(const std::string& path);
// Takes a name back, once the file is renamed or removed.
void Forget(int slot);

// The child process a stop ends along with the program (POSIX; on Windows
// the child is tied to this process by the system): its id, or 0 for none.
void EndIfStopped(long child);

// While this lives, the first stop is deferred (see above).
class DeferredStop {
public:
    DeferredStop();
    ~DeferredStop();
    DeferredStop(const DeferredStop&) = delete;
    DeferredStop& operator=(const DeferredStop&) = delete;

    // The signal that asked the run to stop, or 0.
    static const volatile std::sig_atomic_t& Requested();
};

// Ends the program as the deferred stop would have: by the signal itself,
// so that a shell or a parent sees the run as interrupted (on Windows,
// with the console's Ctrl-C exit code).
[[noreturn]] void EndAsStopped();

}  // namespace dorvane_host
