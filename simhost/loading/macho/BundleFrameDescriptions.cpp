#include "loading/macho/BundleFrameDescriptions.h"

#include <cstring>
#include <string>

#include "loading/macho/ByteCursor.h"
#include "loading/macho/MachOError.h"

namespace simhost::macho {

namespace {

// DWARF's pointer encodings: a format in the low four bits, how the value
// applies in the next three, and whether it is the address of the pointer.
constexpr std::uint8_t kOmit = 0xff;
constexpr std::uint8_t kFormatMask = 0x0f;
constexpr std::uint8_t kApplicationMask = 0x70;
constexpr std::uint8_t kAbsolute = 0x00;
constexpr std::uint8_t kPcRelative = 0x10;
constexpr std::uint8_t kIndirect = 0x80;

// A pointer of `encoding` at the cursor, whose bytes are mapped at
// `section`; nothing for a format or application this does not read, or
// for the address of a pointer (whose caller must read it). A relative
// value of 0 stays 0 (no pointer), as unwinders read it.
std::optional<std::uint64_t> Pointer(ByteCursor& in, std::uint8_t encoding, const std::uint8_t* section) {
    if ((encoding & kIndirect) != 0) return std::nullopt;
    const std::uint64_t address = reinterpret_cast<std::uintptr_t>(section) + in.Offset();
    std::uint64_t value = 0;
    switch (encoding & kFormatMask) {
        case 0x00: value = in.U64(); break;  // absolute pointer
        case 0x01: value = in.Uleb(); break;
        case 0x02: value = in.U16(); break;
        case 0x03: value = in.U32(); break;
        case 0x04: value = in.U64(); break;
        case 0x09: value = static_cast<std::uint64_t>(in.Sleb()); break;
        case 0x0a: value = static_cast<std::uint64_t>(static_cast<std::int16_t>(in.U16())); break;
        case 0x0b: value = static_cast<std::uint64_t>(static_cast<std::int32_t>(in.U32())); break;
        case 0x0c: value = in.U64(); break;
        default: return std::nullopt;
    }
    if (value == 0) return value;
    switch (encoding & kApplicationMask) {
        case kAbsolute: return value;
        case kPcRelative: return value + address;
        default: return std::nullopt;
    }
}

// Where `size` bytes of augmentation data at the cursor end, checked to
// lie inside `entry`, which ends at `end`: before the sum, which a size
// near 2^64 would wrap back into the section.
std::size_t AugmentationEnd(const ByteCursor& in, std::uint64_t size, std::size_t end, const char* entry) {
    if (in.Offset() > end || size > end - in.Offset()) {
        throw MachOError(std::string("the augmentation data of ") + entry + " of __eh_frame runs past its length");
    }
    return in.Offset() + static_cast<std::size_t>(size);
}

struct CommonEntry {
    dwarf::CommonRules rules;
    std::uint8_t address_encoding = kAbsolute;
    std::uint8_t lsda_encoding = kOmit;
    bool augmented = false;  // its descriptions carry augmentation data
    std::uint64_t personality = 0;
};

std::optional<CommonEntry> ReadCommonEntry(const std::uint8_t* image, std::size_t image_size,
                                           MappedSection eh_frame, std::size_t at) {
    ByteCursor in(eh_frame.begin, eh_frame.size, "__eh_frame");
    in.Seek(at);
    const std::uint32_t length = in.U32();
    if (length == 0 || length == 0xffffffff || length > eh_frame.size - in.Offset()) return std::nullopt;
    const std::size_t end = in.Offset() + length;
    if (in.U32() != 0) return std::nullopt;  // not a common entry
    CommonEntry entry;
    const std::uint8_t version = in.Byte();
    const std::string augmentation = in.CString();
    entry.rules.code_alignment = in.Uleb();
    entry.rules.data_alignment = in.Sleb();
    entry.rules.return_address_column = version == 1 ? in.Byte() : in.Uleb();
    if (!augmentation.empty()) {
        if (augmentation[0] != 'z') return std::nullopt;
        entry.augmented = true;
        const std::size_t data_end = AugmentationEnd(in, in.Uleb(), end, "a common entry");
        for (std::size_t i = 1; i < augmentation.size(); ++i) {
            switch (augmentation[i]) {
                case 'R': entry.address_encoding = in.Byte(); break;
                case 'L': entry.lsda_encoding = in.Byte(); break;
                case 'P': {
                    const std::uint8_t encoding = in.Byte();
                    const std::optional<std::uint64_t> pointer = Pointer(in, encoding & 0x7f, eh_frame.begin);
                    if (!pointer) return std::nullopt;
                    entry.personality = *pointer;
                    if ((encoding & kIndirect) != 0 && *pointer != 0) {
                        const auto base = reinterpret_cast<std::uintptr_t>(image);
                        if (*pointer < base || *pointer - base > image_size - 8) {
                            throw MachOError("a personality pointer of __eh_frame lies outside the image");
                        }
                        std::memcpy(&entry.personality, image + (*pointer - base), sizeof(entry.personality));
                    }
                    break;
                }
                default: return std::nullopt;
            }
        }
        in.Seek(data_end);
    }
    if (end < in.Offset()) throw MachOError("a common entry of __eh_frame runs past its length");
    entry.rules.instructions.assign(eh_frame.begin + in.Offset(), eh_frame.begin + end);
    return entry;
}

}  // namespace

std::optional<BundleDescription> ReadBundleDescription(const std::uint8_t* image, std::size_t image_size,
                                                       MappedSection eh_frame, std::uint32_t offset,
                                                       std::uintptr_t function) {
    ByteCursor in(eh_frame.begin, eh_frame.size, "__eh_frame");
    in.Seek(offset);
    const std::uint32_t length = in.U32();
    if (length == 0 || length == 0xffffffff || length > eh_frame.size - in.Offset()) return std::nullopt;
    const std::size_t end = in.Offset() + length;
    const std::size_t pointer_at = in.Offset();
    const std::uint32_t back_to_common = in.U32();
    // 0 marks a common entry; a description's own points back to one.
    if (back_to_common == 0 || back_to_common > pointer_at) return std::nullopt;
    const std::optional<CommonEntry> common = ReadCommonEntry(image, image_size, eh_frame, pointer_at - back_to_common);
    if (!common) return std::nullopt;
    const std::optional<std::uint64_t> begins = Pointer(in, common->address_encoding, eh_frame.begin);
    if (!begins || *begins != function) return std::nullopt;
    // The size is a value, not an address: read without its application.
    const std::optional<std::uint64_t> size = Pointer(in, common->address_encoding & kFormatMask, eh_frame.begin);
    if (!size) return std::nullopt;

    BundleDescription description;
    description.common = common->rules;
    description.personality = common->personality;
    description.function_size = *size;
    if (common->augmented) {
        const std::size_t data_end = AugmentationEnd(in, in.Uleb(), end, "a description");
        if (common->lsda_encoding != kOmit) {
            const std::optional<std::uint64_t> lsda = Pointer(in, common->lsda_encoding, eh_frame.begin);
            if (!lsda) return std::nullopt;
            description.lsda = *lsda;
        }
        in.Seek(data_end);
    }
    if (end < in.Offset()) throw MachOError("a description of __eh_frame runs past its length");
    description.instructions.assign(eh_frame.begin + in.Offset(), eh_frame.begin + end);
    return description;
}

}  // namespace simhost::macho
