// A bundle's own DWARF frame descriptions (__eh_frame), which a compact
// unwind entry in DWARF mode points into. Read where the linker wrote them
// so that they can be (ld64.lld from version 15), each checked to describe
// the function its entry is for, since an older linker points every such
// entry at the section's start; their addresses are resolved, so that they
// can be written again anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "loading/macho/DwarfFrameRules.h"

namespace simhost::macho {

// Where a section is mapped; empty when the bundle has none.
struct MappedSection {
    const std::uint8_t* begin = nullptr;
    std::size_t size = 0;
};

// A common entry of __eh_frame as read once, for every description that
// points back to it.
struct BundleCommonEntry {
    dwarf::CommonRules rules;
    std::uint64_t personality = 0;  // the routine's address; 0: none
    std::uint8_t address_encoding = 0;
    std::uint8_t lsda_encoding = 0;
    bool augmented = false;  // its descriptions carry augmentation data
};

struct BundleDescription {
    std::size_t common_at = 0;  // the common entry's offset into __eh_frame
    const BundleCommonEntry* common = nullptr;  // held by the reader
    std::uint64_t lsda = 0;         // the exception table's address; 0: none
    std::uint64_t function_size = 0;
    std::vector<std::uint8_t> instructions;  // after the common ones
};

// Reads the descriptions that compact unwind entries point at. Each entry
// is read within its own length; a common entry is read once however many
// descriptions point back to it; and the instructions copied out of the
// section, for all descriptions together, come to no more than its size,
// as they would if no two entries overlapped.
class BundleFrameReader {
public:
    // `image`, `image_size` bytes, is the mapping an indirect personality
    // pointer must lie in.
    BundleFrameReader(const std::uint8_t* image, std::size_t image_size, MappedSection eh_frame);

    // The description at `offset` into __eh_frame, or nothing when there
    // is none there that begins at `function`: a common entry instead, a
    // description of another function, or one whose pointers it cannot
    // read. Throws MachOError for entries that run past their length or
    // the section, point outside the image, or would copy more than the
    // section holds. The result's common entry lives as long as the reader.
    std::optional<BundleDescription> Read(std::uint32_t offset, std::uintptr_t function);

private:
    const BundleCommonEntry* Common(std::size_t at);
    void Charge(std::size_t bytes);

    const std::uint8_t* image_;
    std::size_t image_size_;
    MappedSection eh_frame_;
    std::size_t copy_left_;
    std::map<std::size_t, std::optional<BundleCommonEntry>> common_;
};

}  // namespace simhost::macho
