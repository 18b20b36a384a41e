// Where a bundle's segments lie in the loader's one mapping, and the
// checks that keep every byte the loader writes inside it: a segment's
// copy from the file and each pointer a fixup sets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "loading/macho/MachOFile.h"

namespace simhost::macho {

// The most a bundle's mapped segments may span, lowest to highest
// address: far more than any plug-in's code and data, and small enough
// that a crafted segment size cannot make the loader map or walk more.
constexpr std::uint64_t kLargestImage = std::uint64_t{1} << 30;

// The page Linux protects memory by: 4 KiB on x86_64, 4, 16 or 64 KiB on
// arm64. Segments start on their architecture's page (4 KiB x86_64, 16 KiB
// arm64), and must start on one of this system's too.
std::uint64_t SystemPageSize();

// `size` rounded up to whole pages of this system; sizes here are at most
// kLargestImage.
std::uint64_t PageRounded(std::uint64_t size);

struct ImageLayout {
    std::uint64_t lowest_address = 0;  // the mapping's start, as the file numbers addresses
    std::uint64_t size = 0;            // whole pages

    // The offset within the mapping of `offset` bytes into segment
    // `segment`, after checking that `length` bytes from there lie inside
    // that mapped segment and inside the mapping. Throws MachOError naming
    // `what` and the place otherwise.
    std::uint64_t OffsetOf(const MachOFile& file, std::size_t segment, std::uint64_t offset, std::uint64_t length,
                           const char* what) const;
};

// Checks that `length` bytes from `offset` into segment `segment` lie
// inside that segment, and that the segment is mapped; throws MachOError
// naming `what` and the place otherwise.
void CheckInsideSegment(const MachOFile& file, std::size_t segment, std::uint64_t offset, std::uint64_t length,
                        const char* what);

// How many pointers the mapped segments hold: more fixups than this in
// one stream must set some pointer twice.
std::uint64_t PointerSlots(const MachOFile& file);

// Throws MachOError for mapped segments that do not start on a page (the
// architecture's and this system's), span
// more than kLargestImage, or are missing.
ImageLayout LayOut(const MachOFile& file);

}  // namespace simhost::macho
