/*
 * Finds the compact unwind entry covering an address by walking the first-level index of
 * __unwind_info to the page whose range holds it, then that page's entries for the last one
 * starting at or before it. For a DWARF-mode entry, it reads the FDE at an __eh_frame offset and
 * follows its CIE pointer to learn how the FDE writes its code address. The two lookups share no
 * state and read only through Bytes. Bounded reads throw on short data, while ReadFrameDescription
 * reports the faults it checks as a problem string.
 */
#include "UnwindEntries.h"

#include <stdexcept>

namespace unwind_check {

namespace {

// Second-level page kinds, found in a page's first word: regular pages hold 8-byte offset and
// encoding pairs, compressed pages hold packed 4-byte words.
constexpr std::uint32_t kRegularPage = 2;
constexpr std::uint32_t kCompressedPage = 3;

// DW_EH_PE_* pointer encodings: the format in the low bits, pc-relative or
// absolute in the high ones. Only those a Mach-O linker writes are read.
bool ReadPointer(const Bytes& bytes, std::size_t& at, std::uint8_t encoding, std::uint64_t field_address,
                 bool apply, std::uint64_t& value) {
    // The low nibble picks the width. `at` moves past the value only for a format read here, and
    // false leaves it unmoved.
    switch (encoding & 0x0f) {
    case 0x00:  // absptr
    case 0x04:  // udata8
    case 0x0c:  // sdata8
        value = bytes.U64(at);
        at += 8;
        break;
    case 0x03:  // udata4
        value = bytes.U32(at);
        at += 4;
        break;
    case 0x0b:  // sdata4
        // Sign-extends, so 0xfffffff0 becomes 0xfffffffffffffff0, which is -16 once added to an
        // address.
        value = static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(bytes.U32(at))));
        at += 4;
        break;
    default:
        return false;
    }
    // Lengths and skipped personality pointers need only their size, so the application bits are
    // not applied to them.
    if (!apply) return true;
    switch (encoding & 0x70) {
    case 0x00: return true;
    // Pc-relative values count from the field's own address, which the caller passes.
    case 0x10: value += field_address; return true;
    default: return false;
    }
}

}  // namespace

std::optional<UnwindEntry> FindUnwindEntry(const MachOImage& image, std::uint64_t address) {
    if (!image.unwind_info || address < image.base) return std::nullopt;
    const Bytes& info = image.unwind_info->bytes;
    // Only version 1 is read, and any other version throws rather than giving a guessed answer.
    if (info.U32(0) != 1) throw std::runtime_error("__unwind_info: version " + std::to_string(info.U32(0)));
    const std::uint32_t common_offset = info.U32(4);
    const std::uint32_t common_count = info.U32(8);
    const std::uint32_t index_offset = info.U32(20);
    const std::uint32_t index_count = info.U32(24);
    // Index and page offsets count from __TEXT, so the address is turned into the same offset.
    const std::uint64_t target = address - image.base;

    // The last index entry only marks where the covered code ends.
    for (std::uint32_t i = 0; i + 1 < index_count; ++i) {
        // Index entries are 12 bytes: the first word is the offset of the first function covered,
        // the second is the page's offset.
        const std::size_t entry = index_offset + std::size_t{i} * 12;
        const std::uint32_t first = info.U32(entry);
        const std::uint32_t next = info.U32(entry + 12);
        // Each entry covers [first, next): with first 0x1000 and next 0x3000, a target of 0x2000
        // matches and 0x3000 goes to the next entry.
        if (target < first || target >= next) continue;
        const std::uint32_t page = info.U32(entry + 4);
        // A page offset of 0 means the range has no page, so there is no entry.
        if (page == 0) return std::nullopt;
        const std::uint32_t kind = info.U32(page);
        const std::uint16_t entries_offset = info.U16(page + 4);
        const std::uint16_t entry_count = info.U16(page + 6);
        std::optional<UnwindEntry> found;
        // The loop stops at the first entry starting past the address, so `found` is the last
        // entry at or before it, and none when the first is already past.
        for (std::uint16_t e = 0; e < entry_count; ++e) {
            UnwindEntry candidate;
            if (kind == kRegularPage) {
                const std::size_t at = page + entries_offset + std::size_t{e} * 8;
                candidate.start = image.base + info.U32(at);
                candidate.encoding = info.U32(at + 4);
            } else if (kind == kCompressedPage) {
                const std::uint32_t packed = info.U32(page + entries_offset + std::size_t{e} * 4);
                const std::uint32_t encoding_index = packed >> 24;
                // The low 24 bits count from the index entry's first function, and the high 8 bits
                // index the encodings: first the section's common table, then the page's own.
                candidate.start = image.base + first + (packed & 0x00ffffff);
                if (encoding_index < common_count) {
                    candidate.encoding = info.U32(common_offset + encoding_index * 4);
                } else {
                    const std::uint16_t local_offset = info.U16(page + 8);
                    const std::uint16_t local_count = info.U16(page + 10);
                    // With 3 common encodings, index 5 is local encoding 2; the subtraction cannot
                    // wrap because the index is at least the common count here.
                    if (encoding_index - common_count >= local_count) {
                        throw std::runtime_error("__unwind_info: encoding index " + std::to_string(encoding_index) +
                                                 " beyond the page's encodings");
                    }
                    candidate.encoding = info.U32(page + local_offset + (encoding_index - common_count) * 4);
                }
            } else {
                throw std::runtime_error("__unwind_info: a second-level page of kind " + std::to_string(kind));
            }
            if (candidate.start > address) break;
            found = candidate;
        }
        return found;
    }
    return std::nullopt;
}

FrameDescription ReadFrameDescription(const MachOImage& image, std::uint32_t offset) {
    if (!image.eh_frame) return {std::nullopt, "there is no __eh_frame"};
    const Bytes& frames = image.eh_frame->bytes;
    const std::uint64_t section = image.eh_frame->address;
    // The 8 bytes hold the length and CIE pointer; 64-bit sums keep offset + 8 from wrapping.
    if (offset + std::uint64_t{8} > frames.Size()) {
        return {std::nullopt, "offset " + std::to_string(offset) + " lies beyond __eh_frame"};
    }
    const std::uint32_t length = frames.U32(offset);
    if (length == 0) return {std::nullopt, "offset " + std::to_string(offset) + " holds the terminator"};
    if (length == 0xffffffff) return {std::nullopt, "a 64-bit FDE, which no Mach-O linker writes"};
    // The length counts the bytes after the length field itself.
    if (offset + std::uint64_t{4} + length > frames.Size()) return {std::nullopt, "its FDE runs past __eh_frame"};
    const std::uint32_t cie_pointer = frames.U32(offset + 4);
    if (cie_pointer == 0) return {std::nullopt, "offset " + std::to_string(offset) + " holds a CIE, not an FDE"};
    // The CIE pointer counts back from its own field at offset + 4: offset 0x40 with pointer 0x44
    // gives a CIE at 0.
    if (cie_pointer > offset + 4) return {std::nullopt, "its CIE pointer leads before __eh_frame"};
    const std::size_t cie = offset + 4 - cie_pointer;
    // A CIE marks itself with 0 where an FDE has its pointer.
    if (frames.U32(cie + 4) != 0) return {std::nullopt, "its CIE pointer leads to another FDE"};

    // The CIE says how the FDE's code addresses are written.
    std::size_t at = cie + 8;
    const std::uint8_t version = frames.U8(at++);
    std::string augmentation;
    for (char c; (c = static_cast<char>(frames.U8(at++))) != '\0';) augmentation += c;
    frames.Uleb(at);  // code alignment
    frames.Uleb(at);  // data alignment (signed, skipped alike)
    // The return-address register is one byte in version 1 and a ULEB128 otherwise.
    if (version == 1) {
        ++at;
    } else {
        frames.Uleb(at);
    }
    std::uint8_t address_encoding = 0;
    // With 'z', each following letter's data is parsed in order, so an unknown letter stops the
    // read, since its data's size is unknown.
    if (!augmentation.empty() && augmentation[0] == 'z') {
        frames.Uleb(at);
        for (std::size_t i = 1; i < augmentation.size(); ++i) {
            const char letter = augmentation[i];
            if (letter == 'R') {
                address_encoding = frames.U8(at++);
            } else if (letter == 'L') {
                ++at;
            } else if (letter == 'P') {
                const std::uint8_t personality_encoding = frames.U8(at++);
                std::uint64_t ignored = 0;
                if (!ReadPointer(frames, at, personality_encoding, 0, false, ignored)) {
                    return {std::nullopt, "its CIE's personality has an unknown encoding"};
                }
            } else {
                return {std::nullopt, std::string("its CIE's augmentation '") + augmentation + "' is unknown"};
            }
        }
    }

    // The FDE's code address follows its length and CIE pointer. Section 0x10000, offset 0x40,
    // sdata4 -0x8000 gives 0x10048 - 0x8000 = 0x8048.
    at = offset + 8;
    CodeRange range;
    std::uint64_t size = 0;
    if (!ReadPointer(frames, at, address_encoding, section + at, true, range.begin) ||
        !ReadPointer(frames, at, address_encoding & 0x0f, 0, false, size)) {
        return {std::nullopt, "its code address has an unknown encoding"};
    }
    range.end = range.begin + size;
    return {range, ""};
}

}  // namespace unwind_check
