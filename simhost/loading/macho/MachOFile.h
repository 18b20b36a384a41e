// A macOS bundle's code for one processor as its file lays it out: the
// segments to map, the sections the loader acts on, and where dyld's fixup
// and export information lies. Read from a thin file or from that
// processor's slice of a universal one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "loading/macho/Architecture.h"

namespace simhost::macho {

struct Segment {
    std::string name;
    std::uint64_t vm_address;
    std::uint64_t vm_size;
    std::uint64_t file_offset;  // within the slice
    std::uint64_t file_size;
    std::uint32_t initial_protection;  // VM_PROT_READ 1, WRITE 2, EXECUTE 4
};

// Whether the segment takes memory in the image: one of protection 0 (a
// zero page, none in a bundle) is left unmapped, and nothing is written
// into it.
inline bool Mapped(const Segment& segment) { return segment.vm_size != 0 && segment.initial_protection != 0; }

struct Section {
    std::string segment;
    std::string name;
    std::uint64_t vm_address;
    std::uint64_t size;
    std::uint32_t type;  // the low byte of the section's flags
};

// Where one kind of dyld information lies within the slice.
struct ByteRange {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

struct MachOFile {
    const Architecture* architecture = nullptr;  // the processor the code is for
    std::vector<std::uint8_t> bytes;  // that processor's slice alone
    std::vector<Segment> segments;
    std::vector<Section> sections;
    ByteRange rebases;
    ByteRange binds;
    ByteRange lazy_binds;
    ByteRange exports;

    // Null when the file has no such section.
    const Section* FindSection(const std::string& segment, const std::string& name) const;
};

// Section types the loader refuses: what dyld would run or set up besides
// mapping and binding.
constexpr std::uint32_t kInitialiserPointers = 0x09;
constexpr std::uint32_t kTerminatorPointers = 0x0a;
constexpr std::uint32_t kFirstThreadLocalType = 0x11;
constexpr std::uint32_t kLastThreadLocalType = 0x15;

// Reads the bundle's code for `architecture` at `path`. Throws MachOError
// for a file that is not Mach-O, has no code for that processor, is not a
// bundle, has a segment ending past 2^64, or needs what this loader does
// not do (chained fixups, static initialisers, thread-local variables).
MachOFile ReadBundle(const std::string& path, const Architecture& architecture);
// The same, from the file's bytes.
MachOFile ParseBundle(std::vector<std::uint8_t> file_bytes, const Architecture& architecture);

}  // namespace simhost::macho
