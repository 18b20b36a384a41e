/*
 * Reads a bundle's file into a MachOFile for one architecture: the whole file is read, its slice
 * for that architecture kept, the 64-bit header checked for magic, processor and bundle type, and
 * then every load command walked. Segment commands add their segment and sections; dyld-info
 * commands record where the rebase, bind, lazy-bind and export streams lie. Every offset and size
 * taken from the file is checked against the slice, with comparisons written as subtractions so a
 * huge value cannot wrap past the check. Files using chained fixups, and sections holding
 * thread-local variables, initialisers or terminators, are refused, as this loader does not handle
 * them.
 */
#include "loading/macho/MachOFile.h"

#include <optional>
#include <utility>

#include "loading/FileBytes.h"
#include "loading/macho/ByteCursor.h"
#include "loading/macho/MachOError.h"

namespace simhost::macho {

namespace {

// Universal headers are read big-endian, the thin Mach-O inside little-endian.
constexpr std::uint32_t kUniversalMagic = 0xcafebabe;    // read big-endian
constexpr std::uint32_t kUniversal64Magic = 0xcafebabf;  // read big-endian
constexpr std::uint32_t kThin64Magic = 0xfeedfacf;       // read little-endian
constexpr std::uint32_t kBundleFileType = 8;

constexpr std::uint32_t kSegment64Command = 0x19;
constexpr std::uint32_t kDyldInfoCommand = 0x22;
constexpr std::uint32_t kDyldInfoOnlyCommand = 0x80000022;
constexpr std::uint32_t kDyldExportsTrieCommand = 0x80000033;
constexpr std::uint32_t kDyldChainedFixupsCommand = 0x80000034;

// The fixed parts of the 64-bit header and of a segment command; section entries follow a segment
// command's fixed part.
constexpr std::size_t kMachHeader64Size = 32;
constexpr std::size_t kSegmentCommand64Size = 72;

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    std::optional<std::vector<std::uint8_t>> file = ReadFileBytes(path);
    if (!file) throw MachOError("cannot open " + path);
    return std::move(*file);
}

// The slice for `architecture` of a universal file, or the file itself
// when thin.
std::vector<std::uint8_t> Slice(std::vector<std::uint8_t> file, const Architecture& architecture) {
    ByteCursor header(file.data(), file.size(), "the file header");
    // A file shorter than 4 bytes counts as thin here, and ParseBundle then rejects it as too
    // short.
    const std::uint32_t big_magic = file.size() >= 4 ? header.BigU32() : 0;
    if (big_magic != kUniversalMagic && big_magic != kUniversal64Magic) return file;

    // A wide entry holds 64-bit offset and size plus a reserved word: 32 bytes instead of 20.
    const bool wide = big_magic == kUniversal64Magic;
    const std::uint32_t count = header.BigU32();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t cpu = header.BigU32();
        header.BigU32();  // subtype
        const std::uint64_t offset = wide ? header.BigU64() : header.BigU32();
        const std::uint64_t size = wide ? header.BigU64() : header.BigU32();
        header.BigU32();            // alignment
        if (wide) header.BigU32();  // reserved
        // The first entry for the processor is the one used; others are only skipped.
        if (cpu != architecture.cpu_type) continue;
        // Checks the offset first so that file.size() - offset cannot wrap.
        if (offset > file.size() || size > file.size() - offset) {
            throw MachOError(std::string("the ") + architecture.name + " slice runs past the end of the file");
        }
        const auto first = file.begin() + static_cast<std::ptrdiff_t>(offset);
        // From here on every offset is counted from the slice's start, not the file's.
        return std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(size));
    }
    throw MachOError(std::string("a universal file without an ") + architecture.name + " slice");
}

// Each range is a 32-bit offset then a 32-bit size, in the order the command holds them, so the
// caller must read them in that order.
ByteRange ReadRange(ByteCursor& command, std::size_t slice_size, const char* what) {
    ByteRange range;
    range.offset = command.U32();
    range.size = command.U32();
    if (range.offset > slice_size || range.size > slice_size - range.offset) {
        throw MachOError(std::string("the ") + what + " information runs past the end of the file");
    }
    return range;
}

void ReadSegment(ByteCursor& command, MachOFile& file) {
    Segment segment;
    segment.name = command.FixedString(16);
    segment.vm_address = command.U64();
    segment.vm_size = command.U64();
    segment.file_offset = command.U64();
    segment.file_size = command.U64();
    command.U32();  // maximum protection
    segment.initial_protection = command.U32();
    const std::uint32_t section_count = command.U32();
    command.U32();  // flags
    // Requiring file_size at most vm_size keeps the later copy of the file bytes inside the
    // segment's memory.
    if (segment.file_offset > file.bytes.size() || segment.file_size > file.bytes.size() - segment.file_offset ||
        segment.file_size > segment.vm_size) {
        throw MachOError("segment " + segment.name + " claims more bytes than the file holds");
    }
    // vm_address + vm_size must not wrap past the top of the 64-bit space.
    if (segment.vm_size > UINT64_MAX - segment.vm_address) {
        throw MachOError("segment " + segment.name + " ends past the top of the address space");
    }
    for (std::uint32_t i = 0; i < section_count; ++i) {
        Section section;
        section.name = command.FixedString(16);
        section.segment = command.FixedString(16);
        section.vm_address = command.U64();
        section.size = command.U64();
        // Each section entry is 80 bytes: two names of 16, address and size of 8 each, these four
        // skipped words, the flags word and three reserved words.
        command.Seek(command.Offset() + 4 * 4);  // file offset, alignment, relocations
        // The section type is the low byte of the flags word.
        section.type = command.U32() & 0xff;
        command.Seek(command.Offset() + 3 * 4);  // reserved words
        if (section.type >= kFirstThreadLocalType && section.type <= kLastThreadLocalType) {
            throw MachOError("section " + section.segment + "," + section.name +
                             " holds thread-local variables, which this loader does not set up");
        }
        if (section.type == kInitialiserPointers || section.type == kTerminatorPointers) {
            throw MachOError("section " + section.segment + "," + section.name +
                             " lists static initialisers or terminators, which this loader does not run");
        }
        // Sections of every segment go into one list, in file order.
        file.sections.push_back(section);
    }
    file.segments.push_back(segment);
}

}  // namespace

// The first section whose segment and section names both match is returned.
const Section* MachOFile::FindSection(const std::string& segment, const std::string& name) const {
    for (const Section& section : sections) {
        if (section.segment == segment && section.name == name) return &section;
    }
    return nullptr;
}

MachOFile ReadBundle(const std::string& path, const Architecture& architecture) {
    return ParseBundle(ReadWholeFile(path), architecture);
}

MachOFile ParseBundle(std::vector<std::uint8_t> file_bytes, const Architecture& architecture) {
    MachOFile file;
    file.architecture = &architecture;
    file.bytes = Slice(std::move(file_bytes), architecture);
    ByteCursor header(file.bytes.data(), file.bytes.size(), "the Mach-O header");
    // The size is checked before any header word is trusted.
    if (file.bytes.size() < kMachHeader64Size || header.U32() != kThin64Magic) {
        throw MachOError("not a Mach-O file");
    }
    if (header.U32() != architecture.cpu_type) {
        throw MachOError(std::string("a Mach-O file without ") + architecture.name + " code");
    }
    header.U32();  // subtype
    const std::uint32_t file_type = header.U32();
    if (file_type != kBundleFileType) {
        throw MachOError("a Mach-O file of type " + std::to_string(file_type) + ", not a bundle (8)");
    }
    const std::uint32_t command_count = header.U32();
    const std::uint32_t commands_size = header.U32();
    // kMachHeader64Size is at most the slice size here, so the subtraction cannot wrap.
    if (commands_size > file.bytes.size() - kMachHeader64Size) {
        throw MachOError("the load commands run past the end of the file");
    }

    bool has_dyld_info = false;
    std::size_t next = kMachHeader64Size;
    for (std::uint32_t i = 0; i < command_count; ++i) {
        // Each command is read inside what remains of the commands area after the header.
        ByteCursor head(file.bytes.data() + next, kMachHeader64Size + commands_size - next, "load command");
        const std::uint32_t kind = head.U32();
        const std::uint32_t size = head.U32();
        // A size below 8 could not hold the kind and size words and would let next stand still;
        // one past the commands area would run into other data.
        if (size < 8 || size > kMachHeader64Size + commands_size - next) {
            throw MachOError("load command " + std::to_string(i) + " has a size of " + std::to_string(size));
        }
        ByteCursor command(file.bytes.data() + next, size, "load command " + std::to_string(i));
        // Skips the kind and size words already read.
        command.Seek(8);
        switch (kind) {
            case kSegment64Command:
                if (size < kSegmentCommand64Size) throw MachOError("a segment command too short");
                ReadSegment(command, file);
                break;
            case kDyldInfoCommand:
            case kDyldInfoOnlyCommand:
                // The command's ranges come as rebase, bind, weak bind, lazy bind, export.
                file.rebases = ReadRange(command, file.bytes.size(), "rebase");
                file.binds = ReadRange(command, file.bytes.size(), "bind");
                // Weak binds only let a definition give way to another
                // image's; the bundle is the only image here.
                ReadRange(command, file.bytes.size(), "weak bind");
                file.lazy_binds = ReadRange(command, file.bytes.size(), "lazy bind");
                file.exports = ReadRange(command, file.bytes.size(), "export");
                // A later exports-trie command replaces the export range taken here, and the
                // reverse also holds; whichever comes last wins.
                has_dyld_info = true;
                break;
            case kDyldExportsTrieCommand:
                file.exports = ReadRange(command, file.bytes.size(), "export");
                break;
            case kDyldChainedFixupsCommand:
                throw MachOError("it uses chained fixups (macOS 12 and later), which this loader does not read");
            default:
                break;
        }
        // The size check above keeps next inside the commands area.
        next += size;
    }
    if (!has_dyld_info) throw MachOError("no dyld information (rebases, binds, exports)");
    if (file.segments.empty()) throw MachOError("no segments");
    return file;
}

}  // namespace simhost::macho
