// A bundle's own DWARF frame descriptions (__eh_frame), which a compact
// unwind entry in DWARF mode points into. Read where the linker wrote them
// so that they can be (ld64.lld from version 16), each checked to describe
// the function its entry is for, since an older linker points every such
// entry at the section's start; their addresses are resolved, so that they
// can be written again anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "loading/macho/DwarfFrameRules.h"

namespace simhost::macho {

// Where a section is mapped; empty when the bundle has none.
struct MappedSection {
    const std::uint8_t* begin = nullptr;
    std::size_t size = 0;
};

struct BundleDescription {
    dwarf::CommonRules common;
    std::uint64_t personality = 0;  // the routine's address; 0: none
    std::uint64_t lsda = 0;         // the exception table's address; 0: none
    std::uint64_t function_size = 0;
    std::vector<std::uint8_t> instructions;  // after the common ones
};

// The description at `offset` into the mapped __eh_frame, or nothing when
// there is none there that begins at `function`: a common entry instead, a
// description of another function, or one whose pointers it cannot read.
// `image`, `image_size` bytes, is the mapping an indirect personality
// pointer must lie in. Throws MachOError for entries that run past the
// section or point outside the image.
std::optional<BundleDescription> ReadBundleDescription(const std::uint8_t* image, std::size_t image_size,
                                                       MappedSection eh_frame, std::uint32_t offset,
                                                       std::uintptr_t function);

}  // namespace simhost::macho
