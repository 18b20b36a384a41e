// A bundle's code as the loader reads it before any of it runs: the file,
// where its segments go, its fixups and its exports. Beyond refusing
// cleanly, every byte the loader would write (each mapped segment's copy
// from the file, each pointer a rebase or a bind sets) must lie inside its
// one mapping; the place is worked out here from the segments themselves,
// apart from the loader's own check, and a place outside aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "loading/macho/DyldInfo.h"
#include "loading/macho/ImageLayout.h"
#include "loading/macho/MachOError.h"
#include "loading/macho/MachOFile.h"

namespace {

using simhost::macho::ImageLayout;
using simhost::macho::MachOFile;
using simhost::macho::Place;
using simhost::macho::Segment;

void RequireInside(const ImageLayout& layout, const Segment& segment, std::uint64_t offset, std::uint64_t length,
                   const char* what) {
    // Computed apart from the loader: the segment's address and size as
    // the file gives them, nothing of the loader's checks.
    const bool inside = segment.initial_protection != 0 && segment.vm_address >= layout.lowest_address &&
                        offset <= segment.vm_size && length <= segment.vm_size - offset &&
                        segment.vm_address - layout.lowest_address <= layout.size &&
                        offset + length <= layout.size - (segment.vm_address - layout.lowest_address);
    if (!inside) {
        std::fprintf(stderr, "%s of %llu bytes at offset %llu of segment %s lies outside the mapping\n", what,
                     static_cast<unsigned long long>(length), static_cast<unsigned long long>(offset),
                     segment.name.c_str());
        std::abort();
    }
}

// Each place of a run, one by one.
void RequireInside(const MachOFile& file, const ImageLayout& layout, const Place& first, std::uint64_t count,
                   std::uint64_t stride, const char* what) {
    if (first.segment >= file.segments.size()) {
        std::fprintf(stderr, "%s names segment %zu of %zu\n", what, first.segment, file.segments.size());
        std::abort();
    }
    for (std::uint64_t offset = first.offset; count > 0; --count, offset += stride) {
        RequireInside(layout, file.segments[first.segment], offset, sizeof(std::uint64_t), what);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The code for either processor, as the loader built for each reads it.
    for (const simhost::macho::Architecture* architecture : {&simhost::macho::X86_64(), &simhost::macho::Arm64()}) {
        try {
            const MachOFile file =
                simhost::macho::ParseBundle(std::vector<std::uint8_t>(data, data + size), *architecture);
            const ImageLayout layout = simhost::macho::LayOut(file);
            for (const Segment& segment : file.segments) {
                if (simhost::macho::Mapped(segment)) RequireInside(layout, segment, 0, segment.file_size, "a copy");
            }
            simhost::macho::ForEachRebase(file, [&](const Place& first, std::uint64_t count, std::uint64_t stride) {
                RequireInside(file, layout, first, count, stride, "a rebase");
            });
            for (const simhost::macho::ByteRange* binds : {&file.binds, &file.lazy_binds}) {
                simhost::macho::ForEachBind(
                    file, *binds, [&](const simhost::macho::Bind& first, std::uint64_t count, std::uint64_t stride) {
                        RequireInside(file, layout, first.place, count, stride, "a bind");
                    });
            }
            simhost::macho::FindExport(file, "_EntryPointFunc");
            simhost::macho::FindExport(file, "_PluginDataEntryFunction2");
        } catch (const simhost::macho::MachOError&) {
        }
    }
    return 0;
}
