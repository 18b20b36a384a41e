// What a check's process shares with the validator that started it, in a
// small file both map into memory: the host's record of the last call the
// plug-in made, and how far the check got. Written as the check goes, it
// is there to read however the process ends.
#pragma once

#include <cstdint>
#include <string>

#include "bookkeeping/LastCallRecord.h"

namespace validator {

struct CheckProgress {
    enum Stage : std::int32_t {
        kNotStarted = 0,  // the process died before it began the check
        kRunning = 1,
        kFinished = 2,    // its result is written
        kTerminated = 3,  // an exception nothing caught ended it; `detail` says which
        kAborted = 4,     // abort() was called, where the system does not say so itself (Windows)
    };
    simhost::LastCallRecord calls;
    std::int32_t stage;
    char detail[200];  // ending in a NUL
};

// The validator's side: a fresh record in a new file at `path`; throws
// std::runtime_error when the file cannot be made.
void CreateProgressFile(const std::string& path);
// The record as the check's process left it; a record of stage
// kNotStarted when the file is gone or short.
CheckProgress ReadProgressFile(const std::string& path);

// The check's side: the record of `path`, mapped for as long as this
// lives, its writes seen by the validator even after a crash.
class SharedProgress {
public:
    // Throws std::runtime_error when the file cannot be mapped.
    explicit SharedProgress(const std::string& path);
    ~SharedProgress();
    SharedProgress(const SharedProgress&) = delete;
    SharedProgress& operator=(const SharedProgress&) = delete;

    CheckProgress& Get() { return *record_; }

private:
    CheckProgress* record_ = nullptr;
#ifdef _WIN32
    void* file_ = nullptr;
    void* mapping_ = nullptr;
#endif
};

}  // namespace validator
