// Runs a check and times it: a check that throws anything at all has
// failed, and the run goes on with the next.
#pragma once

#include <string>

#include "Check.h"

namespace validator {

struct CheckResult {
    std::string name;
    int level = 0;
    bool passed = false;
    double seconds = 0.0;
    std::string expected;  // on failure
    std::string found;
    // For a check that ended without a verdict of its own (an exception
    // from the plug-in, a crash, a hang): the last host call the plug-in
    // made, as the host noted it (LastCallRecord).
    std::string last_host_call;
};

// Runs one check.
CheckResult RunCheck(const Check& check, const CheckContext& context);

}  // namespace validator
