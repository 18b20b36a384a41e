/*
 * Turns a macOS bundle into code this process can call. The constructor reads and lays out the
 * file, maps one anonymous read-write block of the layout's size, and copies each mapped segment's
 * file bytes into it. It then runs Fix, Protect, FlushInstructionCache and RegisterFrames in that
 * order: pointers must be written while every page is still writable, the instruction cache is
 * flushed only after the last write, and frames are registered last. Find and Describes both count
 * offsets from header_, the mapped Mach-O header.
 */
#include "loading/macho/MachOBundle.h"

#include <dlfcn.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>

#include "loading/macho/CompactUnwind.h"
#include "loading/macho/DyldInfo.h"
#include "loading/macho/ImageLayout.h"
#include "loading/macho/MachOError.h"

namespace simhost::macho {

namespace {

// Looks the routine up in the process's global scope, so the libgcc already linked into the
// process is the one used.
template <typename Function>
Function LibgccRoutine(const char* name) {
    void* address = dlsym(RTLD_DEFAULT, name);
    if (address == nullptr) throw MachOError(std::string("this process has no ") + name + " to describe frames to");
    return reinterpret_cast<Function>(address);
}

}  // namespace

// Anonymous pages start zero-filled, so the part of a segment beyond its file bytes (vm_size past
// file_size) reads as zero without being cleared.
MachOBundle::Mapping::Mapping(std::size_t size) : base_(nullptr), size_(size) {
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw MachOError("cannot map " + std::to_string(size) + " bytes");
    base_ = static_cast<std::uint8_t*>(memory);
}

MachOBundle::Mapping::~Mapping() { munmap(base_, size_); }

// The members are built in their declaration order, which this list relies on: the layout needs
// the parsed file, and the mapping needs the layout's size. A MachOError from any of them or from
// the body reaches the handler below after the members already built have been destroyed, so a
// half-made mapping is unmapped.
MachOBundle::MachOBundle(const std::string& code_path) try
    : file_(ReadBundle(code_path, NativeArchitecture())),
      layout_(LayOut(file_)),
      mapping_(static_cast<std::size_t>(layout_.size)),
      header_(nullptr) {
    for (std::size_t i = 0; i < file_.segments.size(); ++i) {
        const Segment& segment = file_.segments[i];
        if (!Mapped(segment)) continue;
        // At checks that file_size bytes fit both the segment and the mapping before anything is
        // copied.
        std::memcpy(At(i, 0, segment.file_size, "the segment's copy"), file_.bytes.data() + segment.file_offset,
                    segment.file_size);
        // The header is the start of whichever segment maps file offset 0 with some bytes; a
        // length of 0 only checks the place, and a later such segment replaces an earlier one.
        if (segment.file_offset == 0 && segment.file_size != 0) header_ = At(i, 0, 0, "the Mach-O header");
    }
    if (header_ == nullptr) throw MachOError("no segment maps the Mach-O header");
    Fix();
    Protect();
    FlushInstructionCache();
    // Last, as nothing after it may fail: the destructor, which takes the
    // frames back, runs only for a bundle fully made.
    RegisterFrames();
} catch (const MachOError& e) {
    // Prefixes the path, e.g. "x.bundle: no segments".
    throw MachOError(code_path + ": " + e.what());
}

MachOBundle::~MachOBundle() {
    // Null unless RegisterFrames looked both routines up; the same eh_frame buffer that was
    // registered is the one handed back.
    if (deregister_frames_ != nullptr) deregister_frames_(frames_.eh_frame.data());
}

std::uint8_t* MachOBundle::At(std::size_t segment, std::uint64_t offset, std::uint64_t length,
                               const char* what) const {
    return mapping_.Base() + layout_.OffsetOf(file_, segment, offset, length, what);
}

void MachOBundle::Fix() {
    // Unsigned arithmetic wraps, so adding the slide moves a pointer down as well as up. For
    // example, with lowest_address 0x1000 and the mapping at 0x7f0000000000, a stored 0x1010
    // becomes 0x7f0000000010.
    const std::uint64_t slide = reinterpret_cast<std::uintptr_t>(mapping_.Base()) - layout_.lowest_address;
    // Each run's span found once; the stream's reader checked it fits
    // its segment, so (count - 1) * stride does not wrap.
    const auto span = [&](const Place& first, std::uint64_t count, std::uint64_t stride, const char* what) {
        // Covers the whole run up to the last pointer's end: 3 pointers 16 bytes apart need 2 * 16
        // + 8 = 40 bytes.
        return At(first.segment, first.offset, (count - 1) * stride + sizeof(std::uint64_t), what);
    };
    ForEachRebase(file_, [&](const Place& first, std::uint64_t count, std::uint64_t stride) {
        std::uint8_t* at = span(first, count, stride, "a rebase");
        for (; count > 0; --count, at += stride) {
            std::uint64_t pointer = 0;
            // memcpy allows pointers at any alignment the stream names.
            std::memcpy(&pointer, at, sizeof(pointer));
            pointer += slide;
            std::memcpy(at, &pointer, sizeof(pointer));
        }
    });
    // The lazy binds too, so that no call ever goes through dyld's binder.
    for (const ByteRange* binds : {&file_.binds, &file_.lazy_binds}) {
        ForEachBind(file_, *binds, [&](const Bind& first, std::uint64_t count, std::uint64_t stride) {
            // One address serves every pointer in the run; a negative addend, cast to unsigned,
            // wraps and so subtracts. An import with no Linux equivalent throws here and fails the
            // whole load.
            const std::uint64_t pointer =
                reinterpret_cast<std::uintptr_t>(LinuxAddressOf(first.symbol, system_data_)) +
                static_cast<std::uint64_t>(first.addend);
            std::uint8_t* at = span(first.place, count, stride, "a bind");
            for (; count > 0; --count, at += stride) std::memcpy(at, &pointer, sizeof(pointer));
        });
    }
}

std::size_t MachOBundle::MappedFromHeader() const {
    // Segments below the header are not counted, so this is the room after the header.
    return mapping_.Size() - static_cast<std::size_t>(header_ - mapping_.Base());
}

MappedSection MachOBundle::SectionMapping(const char* name) const {
    const Section* section = file_.FindSection("__TEXT", name);
    if (section == nullptr) return MappedSection{};
    // The header's address as the file numbers addresses, so section addresses can be compared
    // with it.
    const std::uint64_t header_address =
        layout_.lowest_address + static_cast<std::uint64_t>(header_ - mapping_.Base());
    const std::size_t mapped = MappedFromHeader();
    // Written as subtractions so no sum can wrap: with 0x4000 bytes mapped, a section 0x3000 past
    // the header with size 0x2000 fails, since 0x2000 exceeds the 0x1000 left.
    if (section->vm_address < header_address || section->vm_address - header_address > mapped ||
        section->size > mapped - (section->vm_address - header_address)) {
        throw MachOError(std::string(name) + " lies outside the image");
    }
    return MappedSection{header_ + (section->vm_address - header_address), static_cast<std::size_t>(section->size)};
}

void MachOBundle::RegisterFrames() {
    const MappedSection unwind_info = SectionMapping("__unwind_info");
    // Without __unwind_info nothing is registered, deregister_frames_ stays null and Describes
    // finds nothing.
    if (unwind_info.begin == nullptr) return;
    frames_ = TranslateUnwindInfo(*file_.architecture, header_, MappedFromHeader(), unwind_info,
                                  SectionMapping("__eh_frame"));
    // Both routines are found before anything is registered, so a failed lookup never leaves
    // frames registered with no way to take them back.
    const auto register_frames = LibgccRoutine<void (*)(void*)>("__register_frame");
    deregister_frames_ = LibgccRoutine<void (*)(void*)>("__deregister_frame");
    register_frames(frames_.eh_frame.data());
}

// The code was written through the data cache; a processor whose
// instruction cache does not follow it (arm64's) would run stale bytes.
void MachOBundle::FlushInstructionCache() const {
    constexpr std::uint32_t kExecute = 4;
    for (std::size_t i = 0; i < file_.segments.size(); ++i) {
        const Segment& segment = file_.segments[i];
        if (!Mapped(segment) || (segment.initial_protection & kExecute) == 0) continue;
        // Flushes the segment's whole vm_size, which At has checked lies inside the mapping.
        char* const first = reinterpret_cast<char*>(At(i, 0, segment.vm_size, "the code's flush"));
        __builtin___clear_cache(first, first + segment.vm_size);
    }
}

bool MachOBundle::Describes(const void* function) const {
    const auto address = reinterpret_cast<std::uintptr_t>(function);
    const auto header = reinterpret_cast<std::uintptr_t>(header_);
    // The described table holds 32-bit offsets from the header, so anything before the header or
    // further than that cannot be in it; binary_search needs the table in ascending order.
    if (address < header || address - header > UINT32_MAX) return false;
    return std::binary_search(frames_.described.begin(), frames_.described.end(),
                              static_cast<std::uint32_t>(address - header));
}

void MachOBundle::Protect() const {
    constexpr std::uint32_t kRead = 1, kWrite = 2, kExecute = 4;
    for (std::size_t i = 0; i < file_.segments.size(); ++i) {
        const Segment& segment = file_.segments[i];
        if (!Mapped(segment)) continue;
        // Maps the segment's initial protection bits, one by one, to the matching mmap flags; a
        // segment with none of them becomes PROT_NONE.
        int protection = PROT_NONE;
        if ((segment.initial_protection & kRead) != 0) protection |= PROT_READ;
        if ((segment.initial_protection & kWrite) != 0) protection |= PROT_WRITE;
        if ((segment.initial_protection & kExecute) != 0) protection |= PROT_EXEC;
        // Segments start on a page of this system, and the mapping is
        // whole pages: the page-rounded size stays inside it.
        if (mprotect(At(i, 0, segment.vm_size, "the segment's protection"),
                     static_cast<std::size_t>(PageRounded(segment.vm_size)), protection) != 0) {
            // Raised when the kernel refuses the change.
            throw MachOError("cannot protect segment " + segment.name);
        }
    }
}

void* MachOBundle::Find(const std::string& symbol) const {
    // The file spells exported C names with a leading underscore; the offset it gives counts from
    // the header.
    const std::optional<std::uint64_t> offset = FindExport(file_, "_" + symbol);
    if (!offset) return nullptr;
    // An offset at or past the mapped bytes after the header would point outside the mapping.
    if (*offset >= MappedFromHeader()) {
        throw MachOError(symbol + " is exported at an address outside the image");
    }
    return header_ + *offset;
}

}  // namespace simhost::macho
