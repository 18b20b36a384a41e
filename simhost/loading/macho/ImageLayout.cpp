/*
 * Places a Mach-O file's mapped segments in one contiguous mapping and checks places against it.
 * LayOut spans from the lowest mapped segment start to the highest mapped end, rounded up to this
 * system's pages. CheckInsideSegment bounds a place given as segment and offset, and PointerSlots
 * counts the 8-byte slots of the mapped segments. OffsetOf combines a layout with
 * CheckInsideSegment to turn a segment offset into an offset within the mapping.
 */
#include "loading/macho/ImageLayout.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "loading/macho/MachOError.h"

namespace simhost::macho {

std::uint64_t SystemPageSize() { return static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)); }

std::uint64_t PageRounded(std::uint64_t size) {
    const std::uint64_t page = SystemPageSize();
    // Rounds up to a whole number of pages: with 4096-byte pages, 5000 becomes 8192 and 4096 stays
    // 4096.
    return (size + page - 1) / page * page;
}

ImageLayout LayOut(const MachOFile& file) {
    std::uint64_t lowest = UINT64_MAX;
    std::uint64_t highest = 0;
    for (const Segment& segment : file.segments) {
        if (!Mapped(segment)) continue;
        // A mapped segment must start on a page of both the file's architecture and this system.
        if (segment.vm_address % file.architecture->page_size != 0) {
            throw MachOError("segment " + segment.name + " does not start on a page");
        }
        if (segment.vm_address % SystemPageSize() != 0) {
            throw MachOError("segment " + segment.name + " does not start on one of this system's pages of " +
                             std::to_string(SystemPageSize()) + " bytes");
        }
        // The file reader refused a segment ending past 2^64.
        lowest = std::min(lowest, segment.vm_address);
        highest = std::max(highest, segment.vm_address + segment.vm_size);
    }
    // lowest is still UINT64_MAX only when no segment was mapped.
    if (lowest == UINT64_MAX) throw MachOError("no segment to map");
    if (highest - lowest > kLargestImage) {
        throw MachOError("its segments span " + std::to_string(highest - lowest) + " bytes, more than the " +
                         std::to_string(kLargestImage) + " this loader maps");
    }
    ImageLayout layout;
    layout.lowest_address = lowest;
    layout.size = PageRounded(highest - lowest);
    return layout;
}

void CheckInsideSegment(const MachOFile& file, std::size_t segment, std::uint64_t offset, std::uint64_t length,
                        const char* what) {
    if (segment >= file.segments.size()) {
        throw MachOError(std::string(what) + " names segment " + std::to_string(segment) + " of " +
                         std::to_string(file.segments.size()));
    }
    const Segment& named = file.segments[segment];
    if (!Mapped(named)) {
        throw MachOError(std::string(what) + " at offset " + std::to_string(offset) + " lies in segment " +
                         named.name + ", which is not mapped");
    }
    // Compared by subtraction so that offset plus length cannot overflow: offset 0x1000 with
    // length 8 in a 0x1000-byte segment fails, since 0 is less than 8.
    if (offset > named.vm_size || named.vm_size - offset < length) {
        throw MachOError(std::string(what) + " at offset " + std::to_string(offset) + " lies outside segment " +
                         named.name);
    }
}

std::uint64_t PointerSlots(const MachOFile& file) {
    std::uint64_t slots = 0;
    for (const Segment& segment : file.segments) {
        // Each addition is clamped, so the total stops at UINT64_MAX instead of wrapping.
        if (Mapped(segment)) slots += std::min(segment.vm_size / 8, UINT64_MAX - slots);
    }
    return slots;
}

std::uint64_t ImageLayout::OffsetOf(const MachOFile& file, std::size_t segment, std::uint64_t offset,
                                    std::uint64_t length, const char* what) const {
    CheckInsideSegment(file, segment, offset, length, what);
    const Segment& named = file.segments[segment];
    // Counted from the lowest mapped address: a segment at 0x4000, with lowest_address 0x0 and
    // offset 0x10, gives 0x4010; a segment below lowest_address would wrap here, which the next
    // check refuses.
    const std::uint64_t in_image = named.vm_address - lowest_address + offset;
    // Holds for every mapped segment of the file laid out; checked again
    // because a write outside the mapping is the one fault never allowed.
    if (named.vm_address < lowest_address || in_image > size || size - in_image < length) {
        throw MachOError(std::string(what) + " at offset " + std::to_string(offset) + " of segment " +
                         named.name + " lies outside the image");
    }
    return in_image;
}

}  // namespace simhost::macho
