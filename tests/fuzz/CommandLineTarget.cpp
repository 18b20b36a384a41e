// The demo's command line, its arguments the input's NUL-separated parts.
// Only names in an empty folder of its own: an argument naming another
// folder (a slash) is left out, so that nothing outside is read.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

// Runs in a folder of its own, empty but for what a run may have made.
void MoveToScratchFolder() {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "dorvane-command-line-fuzz";
    fs::create_directories(folder);
    fs::current_path(folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool moved = (MoveToScratchFolder(), true);
    (void)moved;
    std::vector<std::string> arguments{"dorvane-host"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '/' || data[i] == '\\') return 0;
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (size > 0) arguments.push_back(current);
    // --help prints to standard output, over and over: left out as well.
    for (const std::string& argument : arguments) {
        if (argument.rfind("-h", 0) == 0 || argument.rfind("--h", 0) == 0) return 0;
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    try {
        dorvane_host::ReadCommandLine(static_cast<int>(arguments.size()), argv.data(), "Dorvane.plugin");
    } catch (const dorvane_host::CommandLineError&) {
    }
    return 0;
}
