// check_unwind_tables CODE: fails unless every function in each slice of a
// macOS code file has a description an unwinder can use.
// check_unwind_tables --list CODE: each function as this check reads it, a
// line each: architecture, start (from __TEXT) and its entry's encoding
// ("none" without one), in hexadecimal, for a comparison with another reader. An exception thrown
// in the plug-in unwinds to EntryPointFunc's handler through these
// descriptions; a function without one ends the host process.
//
// The plug-in's own code passes with a compact unwind entry whose encoding
// its prologue bears out. The compiler falls back to DWARF (a DWARF-mode
// entry pointing to an FDE in __eh_frame) only for code it cannot describe
// compactly, which code with frame records never is; so for the plug-in's
// code a DWARF-mode entry is a failure. The static C++ runtime linked into a
// cross-built bundle (libc++, libc++abi, compiler-rt) was compiled by the
// toolchain's builder without frame records: a DWARF-mode entry is allowed
// there, each named in the output, as long as its FDE exists and begins at
// the function, so that an unwinder can step through it.
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CompactEncodings.h"
#include "MachOImage.h"
#include "UnwindEntries.h"

namespace {

using namespace unwind_check;

bool FromArchive(const std::string& object) { return object.find(".a(") != std::string::npos; }

// Where the debug map says a runtime function came from, for the output.
std::string Origin(const std::string& object) {
    if (object.empty()) return "code the debug map does not trace (no debug information)";
    const std::string archive = object.substr(0, object.find(".a(") + 2);
    const std::size_t slash = archive.rfind('/');
    return slash == std::string::npos ? archive : archive.substr(slash + 1);
}

// Whether the debug map traces any function to an object that is no
// archive's member, which tells the plug-in's own code from the runtime.
// Without one nothing tells them apart, and every function counts as own.
bool DebugMapTellsOwnCode(const MachOImage& image) {
    for (const Function& function : image.functions) {
        if (!function.object.empty() && !FromArchive(function.object)) return true;
    }
    return false;
}

bool OwnCode(const Function& function, bool map_tells) {
    return !map_tells || (!function.object.empty() && !FromArchive(function.object));
}

std::string Readable(const std::string& symbol) {
    // Mach-O symbols carry a leading underscore before the C or C++ name.
    const std::string name = !symbol.empty() && symbol[0] == '_' ? symbol.substr(1) : symbol;
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : name;
}

// Why `function` has no usable description; empty when it has one.
std::string Problem(const MachOImage& image, const Function& function, bool own, bool& in_dwarf) {
    const std::optional<UnwindEntry> entry = FindUnwindEntry(image, function.start);
    if (!entry) return "no unwind entry";
    switch (ModeOf(image.architecture, entry->encoding)) {
    case EncodingMode::kNone: return "its unwind entry says it has no unwind information";
    case EncodingMode::kUnknown: {
        char encoding[16];
        std::snprintf(encoding, sizeof encoding, "0x%08x", static_cast<unsigned>(entry->encoding));
        return std::string("its unwind entry has an unknown encoding ") + encoding;
    }
    case EncodingMode::kCompact: return CompactEncodingMismatch(image, function, entry->encoding);
    case EncodingMode::kDwarf: break;
    }
    in_dwarf = true;
    const FrameDescription description = ReadFrameDescription(image, DwarfOffset(entry->encoding));
    if (!description.range) return "its DWARF-mode entry points to no FDE: " + description.problem;
    if (description.range->begin != function.start || description.range->end <= function.start ||
        description.range->end > function.end) {
        return "its DWARF-mode entry points to an FDE for other code";
    }
    if (own) return "described only in DWARF: the function keeps no frame record a compact entry could describe";
    return "";
}

void List(const std::vector<MachOImage>& images) {
    for (const MachOImage& image : images) {
        for (const Function& function : image.functions) {
            const std::optional<UnwindEntry> entry = FindUnwindEntry(image, function.start);
            char encoding[16] = "none";
            if (entry) std::snprintf(encoding, sizeof encoding, "0x%08x", static_cast<unsigned>(entry->encoding));
            std::printf("%s 0x%llx %s\n", image.architecture.c_str(),
                        static_cast<unsigned long long>(function.start - image.base), encoding);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool listing = argc == 3 && std::string(argv[1]) == "--list";
    if (argc != 2 && !listing) {
        std::fprintf(stderr, "usage: check_unwind_tables [--list] CODE\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "check_unwind_tables: cannot read %s\n", path);
        return 2;
    }
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (listing) {
        try {
            List(ReadImages(file));
            return 0;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "check_unwind_tables: %s: %s\n", path, error.what());
            return 1;
        }
    }
    int failures = 0;
    try {
        for (const MachOImage& image : ReadImages(file)) {
            if (!image.unwind_info) {
                std::printf("FAIL: %s: no __unwind_info\n", image.architecture.c_str());
                ++failures;
                continue;
            }
            const int failures_before = failures;
            const bool map_tells = DebugMapTellsOwnCode(image);
            std::map<std::string, std::vector<std::string>> allowed;  // by origin
            for (const Function& function : image.functions) {
                const std::string name = Readable(function.name);
                const bool own = OwnCode(function, map_tells);
                bool in_dwarf = false;
                std::string problem;
                try {
                    problem = Problem(image, function, own, in_dwarf);
                } catch (const std::exception& error) {
                    problem = error.what();
                }
                if (!problem.empty()) {
                    std::printf("FAIL: %s: %s: %s\n", image.architecture.c_str(), name.c_str(), problem.c_str());
                    ++failures;
                } else if (in_dwarf) {
                    allowed[Origin(function.object)].push_back(name);
                }
            }
            std::printf("%s: %zu functions, %d without a usable description\n", image.architecture.c_str(),
                        image.functions.size(), failures - failures_before);
            for (const auto& [origin, names] : allowed) {
                std::string list;
                for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
                std::printf("%s: allowed in DWARF, the static runtime's, from %s: %zu: %s\n",
                            image.architecture.c_str(), origin.c_str(), names.size(), list.c_str());
            }
        }
    } catch (const std::exception& error) {
        std::printf("FAIL: %s: %s\n", path, error.what());
        return 1;
    }
    if (failures != 0) {
        std::printf("%d function(s) of %s without a usable unwind description\n", failures, path);
        return 1;
    }
    return 0;
}
