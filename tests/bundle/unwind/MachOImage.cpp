/*
 * Reads Mach-O code files into the images the unwind checks work on. ReadImages reads each slice
 * of a universal file, or a lone image. ReadImage walks the load commands, keeping the __TEXT
 * base, the __text, __unwind_info and __eh_frame sections, the function starts and the symbol
 * table, and then cuts __text into functions that each end at the next start. Every read goes
 * through Bytes, a bounds-checked view into the caller's vector that throws runtime_error naming
 * the part read. Reads are little-endian, except BigU32 for the universal header.
 */
#include "MachOImage.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace unwind_check {

namespace {

constexpr std::uint32_t kMagic64 = 0xfeedfacf;
constexpr std::uint32_t kFatMagic = 0xcafebabe;
constexpr std::uint32_t kFatMagic64 = 0xcafebabf;
constexpr std::uint32_t kCpuX86_64 = 0x01000007;
constexpr std::uint32_t kCpuArm64 = 0x0100000c;
constexpr std::uint32_t kSegment64 = 0x19;
constexpr std::uint32_t kSymbolTable = 0x2;
constexpr std::uint32_t kFunctionStarts = 0x26;
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kSegmentSize = 72;
constexpr std::size_t kSectionSize = 80;
constexpr std::size_t kSymbolSize = 16;
constexpr std::uint8_t kStabMask = 0xe0;
constexpr std::uint8_t kTypeMask = 0x0e;
constexpr std::uint8_t kDefinedInSection = 0x0e;
// Debug-map entries (stabs): an object file, then the functions from it.
constexpr std::uint8_t kStabObject = 0x66;
constexpr std::uint8_t kStabFunction = 0x24;
constexpr std::uint8_t kStabSource = 0x64;

// Reads at most 16 bytes and stops at the first NUL, so a name that fills all 16 bytes is read
// whole without a terminator.
std::string FixedName(const Bytes& bytes, std::size_t at) {
    std::string name;
    for (std::size_t i = 0; i < 16; ++i) {
        const char c = static_cast<char>(bytes.U8(at + i));
        if (c == '\0') break;
        name += c;
    }
    return name;
}

// The do-while makes zero print as 0x0; digits are prepended, so 255 gives 0xff.
std::string Hex(std::uint64_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[value % 16]);
        value /= 16;
    } while (value != 0);
    return "0x" + text;
}

struct LinkEdit {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// Each ULEB delta is added to the address before it, starting from the __TEXT base, and a zero
// delta ends the list: base 0x1000 with deltas 0x400 and 0x20 gives 0x1400 and 0x1420.
std::vector<std::uint64_t> FunctionStarts(const Bytes& image, LinkEdit starts, std::uint64_t base) {
    const Bytes data = image.Part(starts.offset, starts.size, "LC_FUNCTION_STARTS data");
    std::vector<std::uint64_t> result;
    std::uint64_t address = base;
    std::size_t at = 0;
    while (at < data.Size()) {
        const std::uint64_t delta = data.Uleb(at);
        if (delta == 0) break;
        address += delta;
        result.push_back(address);
    }
    return result;
}

struct Symbols {
    std::map<std::uint64_t, std::string> names;
    std::map<std::uint64_t, std::string> objects;  // from the debug map
    bool has_debug_map = false;
};

// Each 16-byte entry holds its string index at 0, its type at 4 and its value at 8; a name runs up
// to its NUL in the string table.
Symbols ReadSymbols(const Bytes& image, std::uint32_t symbols_offset, std::uint32_t count,
                    std::uint32_t strings_offset, std::uint32_t strings_size) {
    const Bytes table = image.Part(symbols_offset, std::size_t{count} * kSymbolSize, "the symbol table");
    const Bytes strings = image.Part(strings_offset, strings_size, "the string table");
    Symbols symbols;
    std::string object;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = i * kSymbolSize;
        const std::uint8_t type = table.U8(at + 4);
        const std::uint64_t value = table.U64(at + 8);
        std::string name;
        for (std::size_t c = table.U32(at); strings.U8(c) != 0; ++c) name += static_cast<char>(strings.U8(c));
        if (type == kStabObject) {
            object = std::move(name);
            symbols.has_debug_map = true;
        } else if (type == kStabSource) {
            // A later function stab maps to an object only while one is current.
            if (name.empty()) object.clear();  // the end of one object's entries
        } else if (type == kStabFunction) {
            // A function's entries come in pairs: its start, then its size
            // with no name; only the start names an object.
            if (!name.empty() && !object.empty()) symbols.objects.emplace(value, object);
        } else if ((type & kStabMask) == 0 && (type & kTypeMask) == kDefinedInSection) {
            // emplace keeps the first name for an address and ignores later ones.
            symbols.names.emplace(value, std::move(name));
        }
    }
    return symbols;
}

MachOImage ReadImage(const Bytes& image) {
    // The CPU type is at 4, the command count at 16 and the commands' total size at 20.
    if (image.U32(0) != kMagic64) throw std::runtime_error("not a 64-bit Mach-O image");
    MachOImage result;
    const std::uint32_t cpu = image.U32(4);
    if (cpu == kCpuX86_64) {
        result.architecture = "x86_64";
    } else if (cpu == kCpuArm64) {
        result.architecture = "arm64";
    } else {
        throw std::runtime_error("a Mach-O image for CPU type " + Hex(cpu));
    }
    const std::uint32_t commands = image.U32(16);
    const Bytes load_commands = image.Part(kHeaderSize, image.U32(20), "the load commands");
    bool have_text_segment = false;
    std::optional<LinkEdit> starts;
    Symbols symbols;
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < commands; ++i) {
        const std::uint32_t command = load_commands.U32(at);
        const std::uint32_t size = load_commands.U32(at + 4);
        // A size under 8 would leave the command's own header outside it, and a size of 0 would
        // never move at forward.
        if (size < 8) throw std::runtime_error("a load command of " + std::to_string(size) + " bytes");
        const Bytes body = load_commands.Part(at, size, "load command " + std::to_string(i));
        if (command == kSegment64) {
            // Segment name at 8, vmaddr at 24 and section count at 64; section entries of 80 bytes
            // follow the 72-byte command, with the name at 0, address at 32, size at 40 and file
            // offset at 48.
            const std::string segment = FixedName(body, 8);
            if (segment == "__TEXT") {
                result.base = body.U64(24);
                have_text_segment = true;
            }
            const std::uint32_t sections = body.U32(64);
            for (std::uint32_t s = 0; s < sections; ++s) {
                const std::size_t entry = kSegmentSize + s * kSectionSize;
                const std::string name = FixedName(body, entry);
                const std::uint64_t address = body.U64(entry + 32);
                const std::uint64_t length = body.U64(entry + 40);
                const std::uint32_t offset = body.U32(entry + 48);
                auto read = [&](std::optional<Section>& into) {
                    // Section file offsets count from the slice start, so the read uses image and
                    // not the command body; a repeated section replaces the earlier one.
                    into.emplace(Section{address, image.Part(offset, length, segment + "," + name)});
                };
                if (segment == "__TEXT" && name == "__text") read(result.text);
                if (segment == "__TEXT" && name == "__unwind_info") read(result.unwind_info);
                // Unlike the other two, __eh_frame is taken from any segment.
                if (name == "__eh_frame") read(result.eh_frame);
            }
        } else if (command == kFunctionStarts) {
            // The data's file offset is at 8 and its size at 12.
            starts = LinkEdit{body.U32(8), body.U32(12)};
        } else if (command == kSymbolTable) {
            // Symbol offset, count, string offset and string size sit at 8, 12, 16 and 20; a
            // second symbol table replaces the first.
            symbols = ReadSymbols(image, body.U32(8), body.U32(12), body.U32(16), body.U32(20));
        }
        at += size;
    }
    if (!have_text_segment) throw std::runtime_error(result.architecture + ": no __TEXT segment");
    if (!result.text) throw std::runtime_error(result.architecture + ": no __TEXT,__text section");
    if (!starts) throw std::runtime_error(result.architecture + ": no LC_FUNCTION_STARTS");

    const std::uint64_t text_end = result.text->address + result.text->bytes.Size();
    std::vector<std::uint64_t> addresses = FunctionStarts(image, *starts, result.base);
    // Starts outside __text, such as those in other sections, are dropped, so each function lies
    // within the bytes the checks read.
    addresses.erase(std::remove_if(addresses.begin(), addresses.end(),
                                   [&](std::uint64_t a) { return a < result.text->address || a >= text_end; }),
                    addresses.end());
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        Function function;
        function.start = addresses[i];
        // Nonzero deltas make the starts strictly increasing, so the next start bounds each
        // function and the last one runs to the end of __text.
        function.end = i + 1 < addresses.size() ? addresses[i + 1] : text_end;
        const auto name = symbols.names.find(function.start);
        function.name = name != symbols.names.end() ? name->second : "function at " + Hex(function.start);
        const auto object = symbols.objects.find(function.start);
        if (object != symbols.objects.end()) function.object = object->second;
        result.functions.push_back(std::move(function));
    }
    result.has_debug_map = symbols.has_debug_map;
    return result;
}

}  // namespace

Bytes::Bytes(const std::vector<std::uint8_t>& data, std::size_t offset, std::size_t size, std::string what)
    : data_(&data), offset_(offset), size_(size), what_(std::move(what)) {
    // Written as a subtraction so that offset plus size cannot overflow.
    if (offset > data.size() || size > data.size() - offset) {
        throw std::runtime_error(what_ + " lies outside the file");
    }
}

void Bytes::Require(std::size_t at, std::size_t count) const {
    // The same check relative to this view: a read of 4 at 6 in 8 bytes throws.
    if (at > size_ || count > size_ - at) {
        throw std::runtime_error(what_ + ": a read at " + std::to_string(at) + " past its " +
                                 std::to_string(size_) + " bytes");
    }
}

std::uint8_t Bytes::U8(std::size_t at) const {
    Require(at, 1);
    return (*data_)[offset_ + at];
}

std::uint16_t Bytes::U16(std::size_t at) const {
    // Little-endian: the lower address holds the low byte, and the wider reads build on this.
    return static_cast<std::uint16_t>(U8(at) | U8(at + 1) << 8);
}

std::uint32_t Bytes::U32(std::size_t at) const {
    return static_cast<std::uint32_t>(U16(at)) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
}

std::uint64_t Bytes::U64(std::size_t at) const {
    return static_cast<std::uint64_t>(U32(at)) | static_cast<std::uint64_t>(U32(at + 4)) << 32;
}

std::uint32_t Bytes::BigU32(std::size_t at) const {
    return static_cast<std::uint32_t>(U8(at)) << 24 | static_cast<std::uint32_t>(U8(at + 1)) << 16 |
           static_cast<std::uint32_t>(U8(at + 2)) << 8 | U8(at + 3);
}

// Seven bits per byte, lowest first, while the high bit is set: 0xe5 0x8e 0x26 gives 0x65 + (0x0e
// << 7) + (0x26 << 14) = 624485. The 11th byte, at a shift of 70, throws.
std::uint64_t Bytes::Uleb(std::size_t& at) const {
    std::uint64_t value = 0;
    unsigned shift = 0;
    std::uint8_t byte = 0;
    do {
        if (shift > 63) throw std::runtime_error(what_ + ": a number longer than 64 bits");
        byte = U8(at++);
        value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        shift += 7;
    } while ((byte & 0x80) != 0);
    return value;
}

// Offsets are relative to this view, so nested parts add up, and the result still points into the
// same vector, which must outlive it.
Bytes Bytes::Part(std::size_t at, std::size_t size, std::string what) const {
    Require(at, size);
    return Bytes(*data_, offset_ + at, size, std::move(what));
}

std::vector<MachOImage> ReadImages(const std::vector<std::uint8_t>& file) {
    const Bytes whole(file, 0, file.size(), "the code file");
    // Universal headers are big-endian, with the slice count at 4 and 20-byte entries from 8, each
    // holding the slice's file offset at +8 and size at +12.
    const std::uint32_t magic = whole.BigU32(0);
    if (magic == kFatMagic64) throw std::runtime_error("a universal file with 64-bit offsets");
    // Anything other than a universal file is read as a single image.
    if (magic != kFatMagic) return {ReadImage(whole)};
    std::vector<MachOImage> images;
    const std::uint32_t count = whole.BigU32(4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = 8 + std::size_t{i} * 20;
        images.push_back(ReadImage(whole.Part(whole.BigU32(entry + 8), whole.BigU32(entry + 12),
                                              "slice " + std::to_string(i))));
    }
    return images;
}

}  // namespace unwind_check
