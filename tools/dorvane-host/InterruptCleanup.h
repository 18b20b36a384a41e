// Files that must not outlive a run stopped from outside: Ctrl-C, SIGTERM
// or SIGHUP (on Windows, the console's Ctrl-C, Ctrl-Break and close
// events). The stop removes every file named here and then ends the program
// as the signal would have.
#pragma once

#include <string>

namespace dorvane_host {

// Names `path` for removal if the run is stopped; returns its slot for
// Forget, or -1 when no slot is free or the name is too long to keep (the
// file is then removed only by a run that ends by itself). The first call
// installs the handlers; a signal the program was started ignoring stays
// ignored.
int RemoveIfStopped(const std::string& path);
// Takes a name back, once the file is renamed or removed.
void Forget(int slot);

}  // namespace dorvane_host
