// What loading a macOS bundle's code differs in between the processors it
// has code for: which slice is taken, the page its segments start on, and
// what its compact unwind encodings mean as DWARF call-frame rules. The
// file's reading, its fixups and its unwind tables are alike for both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "loading/macho/DwarfFrameRules.h"

namespace simhost::macho {

struct Architecture {
    const char* name;  // as Apple's tools name it
    std::uint32_t cpu_type;  // in the Mach-O and universal headers
    std::uint64_t page_size;  // the page segments start on
    // What every frame described from a compact encoding shares: 8-byte
    // factored offsets, the DWARF column of the return address, and the
    // rules it starts from (before its own); and the encoding mode that
    // defers to __eh_frame.
    dwarf::CommonRules compact_rules;
    std::uint32_t dwarf_mode;
    // The DWARF instructions that give a function's frame, after
    // `compact_rules`, from its compact `encoding`. `function` is the
    // function's mapped code, `function_size` bytes, for encodings that
    // read it. Never asked for `dwarf_mode`, whose description is read
    // from __eh_frame instead. Throws MachOError for an encoding that
    // cannot be translated.
    std::vector<std::uint8_t> (*frame_instructions)(std::uint32_t encoding, const std::uint8_t* function,
                                                    std::size_t function_size);
};

// The mask that selects an encoding's mode, the same on both processors.
constexpr std::uint32_t kCompactModeMask = 0x0f000000;

const Architecture& X86_64();
const Architecture& Arm64();
// The processor this process runs on: the slice it runs.
const Architecture& NativeArchitecture();

}  // namespace simhost::macho
