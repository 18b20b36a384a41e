// What an image's unwind tables say of a function: the compact unwind entry
// that covers its start in __unwind_info, and for an entry in DWARF mode the
// code range of the frame description (FDE) it points to in __eh_frame.
// Read as Apple's unwinder reads them; bounded like MachOImage.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "MachOImage.h"

namespace unwind_check {

struct UnwindEntry {
    std::uint64_t start = 0;  // the address the entry begins at, at or before the function
    std::uint32_t encoding = 0;
};

// The entry covering `address`, or none when no entry begins at or before it.
std::optional<UnwindEntry> FindUnwindEntry(const MachOImage& image, std::uint64_t address);

struct CodeRange {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

// The code an FDE at `offset` in __eh_frame describes; an explanation when
// there is no FDE there (no __eh_frame, a CIE or a terminator, a CIE
// pointer that leads nowhere, an unknown pointer encoding).
struct FrameDescription {
    std::optional<CodeRange> range;
    std::string problem;
};
FrameDescription ReadFrameDescription(const MachOImage& image, std::uint32_t offset);

}  // namespace unwind_check
