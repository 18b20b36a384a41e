#include "loading/macho/BundleFrameDescriptions.h"

#include <cstring>
#include <string>
#include <utility>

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
// lie inside `entry` (the cursor's bytes): before the sum, which a size
// near 2^64 would wrap back into the section.
std::size_t AugmentationEnd(const ByteCursor& in, std::uint64_t size, const char* entry) {
    if (size > in.Size() - in.Offset()) {
        throw MachOError(std::string("the augmentation data of ") + entry + " of __eh_frame runs past its length");
    }
    return in.Offset() + static_cast<std::size_t>(size);
}

// The entry at `at`, as a cursor over the bytes its length word gives
// (which follow it), or nothing for an entry this does not read: the
// section's terminator, a 64-bit length, one past the section's end.
std::optional<ByteCursor> FrameEntry(MappedSection eh_frame, std::size_t at, const char* what) {
    ByteCursor length_word(eh_frame.begin, eh_frame.size, "__eh_frame");
    length_word.Seek(at);
    const std::uint32_t length = length_word.U32();
    if (length == 0 || length == 0xffffffff || length > eh_frame.size - length_word.Offset()) return std::nullopt;
    return ByteCursor(eh_frame.begin + length_word.Offset(), length,
                      std::string(what) + " of __eh_frame at byte " + std::to_string(at));
}

std::optional<BundleCommonEntry> ReadCommonEntry(const std::uint8_t* image, std::size_t image_size,
                                                 MappedSection eh_frame, std::size_t at) {
    std::optional<ByteCursor> entry = FrameEntry(eh_frame, at, "a common entry");
    if (!entry) return std::nullopt;
    ByteCursor& in = *entry;
    const std::uint8_t* const bytes = eh_frame.begin + at + 4;
    if (in.U32() != 0) return std::nullopt;  // not a common entry
    BundleCommonEntry common;
    common.address_encoding = kAbsolute;
    common.lsda_encoding = kOmit;
    const std::uint8_t version = in.Byte();
    const std::string augmentation = in.CString();
    common.rules.code_alignment = in.Uleb();
    common.rules.data_alignment = in.Sleb();
    common.rules.return_address_column = version == 1 ? in.Byte() : in.Uleb();
    if (!augmentation.empty()) {
        if (augmentation[0] != 'z') return std::nullopt;
        common.augmented = true;
        const std::size_t data_end = AugmentationEnd(in, in.Uleb(), "a common entry");
        for (std::size_t i = 1; i < augmentation.size(); ++i) {
            switch (augmentation[i]) {
                case 'R': common.address_encoding = in.Byte(); break;
                case 'L': common.lsda_encoding = in.Byte(); break;
                case 'P': {
                    const std::uint8_t encoding = in.Byte();
                    const std::optional<std::uint64_t> pointer = Pointer(in, encoding & 0x7f, bytes);
                    if (!pointer) return std::nullopt;
                    common.personality = *pointer;
                    if ((encoding & kIndirect) != 0 && *pointer != 0) {
                        const auto base = reinterpret_cast<std::uintptr_t>(image);
                        if (*pointer < base || *pointer - base > image_size - 8) {
                            throw MachOError("a personality pointer of __eh_frame lies outside the image");
                        }
                        std::memcpy(&common.personality, image + (*pointer - base), sizeof(common.personality));
                    }
                    break;
                }
                default: return std::nullopt;
            }
        }
        in.Seek(data_end);
    }
    common.rules.instructions.assign(bytes + in.Offset(), bytes + in.Size());
    return common;
}

}  // namespace

BundleFrameReader::BundleFrameReader(const std::uint8_t* image, std::size_t image_size, MappedSection eh_frame)
    : image_(image), image_size_(image_size), eh_frame_(eh_frame), copy_left_(eh_frame.size) {}

void BundleFrameReader::Charge(std::size_t bytes) {
    if (bytes > copy_left_) {
        throw MachOError("__eh_frame's entries overlap: their instructions come to more than its " +
                         std::to_string(eh_frame_.size) + " bytes");
    }
    copy_left_ -= bytes;
}

const BundleCommonEntry* BundleFrameReader::Common(std::size_t at) {
    auto found = common_.find(at);
    if (found == common_.end()) {
        std::optional<BundleCommonEntry> common = ReadCommonEntry(image_, image_size_, eh_frame_, at);
        if (common) Charge(common->rules.instructions.size());
        found = common_.emplace(at, std::move(common)).first;
    }
    return found->second ? &*found->second : nullptr;
}

std::optional<BundleDescription> BundleFrameReader::Read(std::uint32_t offset, std::uintptr_t function) {
    std::optional<ByteCursor> entry = FrameEntry(eh_frame_, offset, "a description");
    if (!entry) return std::nullopt;
    ByteCursor& in = *entry;
    const std::uint8_t* const bytes = eh_frame_.begin + offset + 4;
    const std::size_t pointer_at = std::size_t{offset} + 4;
    const std::uint32_t back_to_common = in.U32();
    // 0 marks a common entry; a description's own points back to one.
    if (back_to_common == 0 || back_to_common > pointer_at) return std::nullopt;
    const BundleCommonEntry* common = Common(pointer_at - back_to_common);
    if (common == nullptr) return std::nullopt;
    const std::optional<std::uint64_t> begins = Pointer(in, common->address_encoding, bytes);
    if (!begins || *begins != function) return std::nullopt;
    // The size is a value, not an address: read without its application.
    const std::optional<std::uint64_t> size = Pointer(in, common->address_encoding & kFormatMask, bytes);
    if (!size) return std::nullopt;

    BundleDescription description;
    description.common_at = pointer_at - back_to_common;
    description.common = common;
    description.function_size = *size;
    if (common->augmented) {
        const std::size_t data_end = AugmentationEnd(in, in.Uleb(), "a description");
        if (common->lsda_encoding != kOmit) {
            const std::optional<std::uint64_t> lsda = Pointer(in, common->lsda_encoding, bytes);
            if (!lsda) return std::nullopt;
            description.lsda = *lsda;
        }
        in.Seek(data_end);
    }
    Charge(in.Size() - in.Offset());
    description.instructions.assign(bytes + in.Offset(), bytes + in.Size());
    return description;
}

}  // namespace simhost::macho
