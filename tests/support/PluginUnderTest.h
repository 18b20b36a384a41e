#pragma once

// The plug-in the host-driven tests load: the one this build made, or, in a
// build that runs a macOS bundle's code, the bundle its environment names
// (DORVANE_TESTED_BUNDLE, which the build that made the bundle sets for
// every test it runs), so that one such build serves every bundle built
// from the same sources.

#include <string>

#ifndef DORVANE_PLUGIN_PATH
#include <cstdlib>
#include <stdexcept>
#endif

inline std::string PluginUnderTest() {
#ifdef DORVANE_PLUGIN_PATH
    return DORVANE_PLUGIN_PATH;
#else
    // Only the Linux builds that run a bundle's code compile this line;
    // Visual Studio, whose headers deprecate getenv, never does.
    const char* bundle = std::getenv("DORVANE_TESTED_BUNDLE");
    if (bundle == nullptr || *bundle == '\0') {
        throw std::runtime_error(
            "DORVANE_TESTED_BUNDLE names no bundle: these tests run through the ctest of the macOS build that made it");
    }
    return bundle;
#endif
}
