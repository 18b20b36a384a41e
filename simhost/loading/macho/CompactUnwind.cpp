#include "loading/macho/CompactUnwind.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "loading/macho/BundleFrameDescriptions.h"
#include "loading/macho/ByteCursor.h"
#include "loading/macho/DwarfFrameRules.h"
#include "loading/macho/MachOError.h"

namespace simhost::macho {

namespace {

// The fields every compact encoding shares, whatever its processor.
constexpr std::uint32_t kNoModeGiven = 0x00000000;
constexpr std::uint32_t kHasLsda = 0x40000000;
constexpr std::uint32_t kPersonalityMask = 0x30000000;
constexpr std::uint32_t kPersonalityShift = 28;
// In DWARF mode, where in __eh_frame the function's description lies.
constexpr std::uint32_t kDwarfOffsetMask = 0x00ffffff;

// The pointer encoding used throughout: an absolute 8-byte address.
constexpr std::uint8_t kAbsolutePointer = 0x00;

void U32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void U64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Pads an entry begun at `start` to a whole number of 8-byte words with
// DW_CFA_nop and writes its length, which leaves out the length word.
void CloseEntry(std::vector<std::uint8_t>& out, std::size_t start) {
    while ((out.size() - start) % 8 != 0) out.push_back(0);
    const std::uint32_t length = static_cast<std::uint32_t>(out.size() - start - 4);
    for (int i = 0; i < 4; ++i) out[start + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
}

// A common information entry: the rules every frame that uses it starts
// from, and the personality routine of its functions (0: none).
std::size_t WriteCie(std::vector<std::uint8_t>& out, const dwarf::CommonRules& rules, std::uint64_t personality) {
    const std::size_t start = out.size();
    U32(out, 0);  // length, set when closed
    U32(out, 0);  // marks a common entry
    out.push_back(3);  // the version whose return address column is a LEB128
    const char* augmentation = personality != 0 ? "zPLR" : "zR";
    out.insert(out.end(), augmentation, augmentation + std::strlen(augmentation) + 1);
    dwarf::Uleb(out, rules.code_alignment);
    dwarf::Sleb(out, rules.data_alignment);
    dwarf::Uleb(out, rules.return_address_column);
    if (personality != 0) {
        dwarf::Uleb(out, 1 + 8 + 1 + 1);
        out.push_back(kAbsolutePointer);
        U64(out, personality);
        out.push_back(kAbsolutePointer);  // the LSDA's
    } else {
        dwarf::Uleb(out, 1);
    }
    out.push_back(kAbsolutePointer);  // the functions'
    out.insert(out.end(), rules.instructions.begin(), rules.instructions.end());
    CloseEntry(out, start);
    return start;
}

// A frame description entry of the common entry at `cie`, which has a
// personality routine when `with_lsda` (`lsda` 0: no exception table).
void WriteFde(std::vector<std::uint8_t>& out, std::size_t cie, std::uint64_t function, std::uint64_t size,
              bool with_lsda, std::uint64_t lsda, const std::vector<std::uint8_t>& instructions) {
    const std::size_t start = out.size();
    U32(out, 0);
    U32(out, static_cast<std::uint32_t>(out.size() - cie));
    U64(out, function);
    U64(out, size);
    if (with_lsda) {
        dwarf::Uleb(out, 8);
        U64(out, lsda);
    } else {
        dwarf::Uleb(out, 0);
    }
    out.insert(out.end(), instructions.begin(), instructions.end());
    CloseEntry(out, start);
}

struct Entry {
    std::uint32_t function;  // offset from the image's start
    std::uint32_t encoding;
};

struct UnwindTables {
    std::vector<Entry> entries;  // in address order
    std::uint32_t end = 0;       // where the last function ends
    std::vector<std::uint32_t> personalities;
    std::vector<Entry> lsdas;  // function offset, LSDA offset
};

// Each entry takes 4 bytes of the section at least (a compressed page's),
// so a section lists no more than a quarter of its size in entries; index
// entries naming one page over and over would otherwise collect (and
// sort) its entries as often, at the square of the section's size.
void Reserve(std::uint16_t count, std::size_t& left, std::uint32_t page) {
    if (count > left) {
        throw MachOError("__unwind_info page " + std::to_string(page) +
                         " lists more entries than the section's size leaves room for");
    }
    left -= count;
}

void ReadRegularPage(ByteCursor& page, std::size_t& left, std::uint32_t page_number, std::vector<Entry>& entries) {
    const std::size_t entries_at = page.U16();
    const std::uint16_t count = page.U16();
    Reserve(count, left, page_number);
    page.Seek(entries_at);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint32_t function = page.U32();
        entries.push_back(Entry{function, page.U32()});
    }
}

void ReadCompressedPage(ByteCursor& page, std::size_t& left, std::uint32_t page_number, std::uint32_t first_function,
                        const std::vector<std::uint32_t>& common, std::vector<Entry>& entries) {
    const std::size_t entries_at = page.U16();
    const std::uint16_t count = page.U16();
    const std::size_t encodings_at = page.U16();
    const std::uint16_t encoding_count = page.U16();
    Reserve(count, left, page_number);
    for (std::uint16_t i = 0; i < count; ++i) {
        page.Seek(entries_at + 4 * std::size_t{i});
        const std::uint32_t packed = page.U32();
        const std::uint32_t index = packed >> 24;
        std::uint32_t encoding = 0;
        if (index < common.size()) {
            encoding = common[index];
        } else if (index - common.size() < encoding_count) {
            page.Seek(encodings_at + 4 * (index - common.size()));
            encoding = page.U32();
        } else {
            throw MachOError("a compact unwind page names encoding " + std::to_string(index));
        }
        entries.push_back(Entry{first_function + (packed & 0x00ffffff), encoding});
    }
}

UnwindTables ReadTables(const std::uint8_t* section, std::uint64_t size) {
    constexpr std::uint32_t kRegularPage = 2;
    constexpr std::uint32_t kCompressedPage = 3;
    ByteCursor in(section, size, "__unwind_info");
    if (in.U32() != 1) throw MachOError("__unwind_info is not of version 1");
    const std::uint32_t common_at = in.U32();
    const std::uint32_t common_count = in.U32();
    const std::uint32_t personalities_at = in.U32();
    const std::uint32_t personality_count = in.U32();
    const std::uint32_t index_at = in.U32();
    const std::uint32_t index_count = in.U32();
    if (index_count == 0) throw MachOError("__unwind_info has no index");

    UnwindTables tables;
    std::vector<std::uint32_t> common;
    in.Seek(common_at);
    for (std::uint32_t i = 0; i < common_count; ++i) common.push_back(in.U32());
    in.Seek(personalities_at);
    for (std::uint32_t i = 0; i < personality_count; ++i) tables.personalities.push_back(in.U32());

    std::uint32_t lsdas_begin = 0;
    std::uint32_t lsdas_end = 0;
    std::size_t entries_left = static_cast<std::size_t>(size / 4);
    for (std::uint32_t i = 0; i < index_count; ++i) {
        in.Seek(index_at + 12 * std::size_t{i});
        const std::uint32_t first_function = in.U32();
        const std::uint32_t page_at = in.U32();
        const std::uint32_t lsdas_at = in.U32();
        if (i == 0) lsdas_begin = lsdas_at;
        if (i + 1 == index_count) {  // the last entry only marks the end
            tables.end = first_function;
            lsdas_end = lsdas_at;
            break;
        }
        // A page's own offsets count from its start.
        if (page_at >= size) throw MachOError("__unwind_info page " + std::to_string(i) + " lies past its end");
        ByteCursor page(section + page_at, size - page_at, "__unwind_info page " + std::to_string(i));
        const std::uint32_t kind = page.U32();
        if (kind == kRegularPage) {
            ReadRegularPage(page, entries_left, i, tables.entries);
        } else if (kind == kCompressedPage) {
            ReadCompressedPage(page, entries_left, i, first_function, common, tables.entries);
        } else {
            throw MachOError("__unwind_info page " + std::to_string(i) + " is of kind " + std::to_string(kind));
        }
    }
    in.Seek(lsdas_begin);
    while (in.Offset() + 8 <= lsdas_end) {
        const std::uint32_t function = in.U32();
        tables.lsdas.push_back(Entry{function, in.U32()});
    }
    std::sort(tables.entries.begin(), tables.entries.end(),
              [](const Entry& a, const Entry& b) { return a.function < b.function; });
    return tables;
}

}  // namespace

FrameDescriptions TranslateUnwindInfo(const Architecture& architecture, const std::uint8_t* image,
                                      std::size_t image_size, MappedSection unwind_info, MappedSection eh_frame) {
    const UnwindTables tables = ReadTables(unwind_info.begin, unwind_info.size);
    const auto base = reinterpret_cast<std::uintptr_t>(image);

    FrameDescriptions descriptions;
    std::vector<std::uint8_t>& out = descriptions.eh_frame;
    std::vector<std::size_t> cies{WriteCie(out, architecture.compact_rules, 0)};
    for (const std::uint32_t slot : tables.personalities) {
        // Each names a pointer that holds the routine's address.
        if (slot > image_size || image_size - slot < 8) {
            throw MachOError("a personality of __unwind_info lies outside the image");
        }
        std::uint64_t routine = 0;
        std::memcpy(&routine, image + slot, sizeof(routine));
        cies.push_back(WriteCie(out, architecture.compact_rules, routine));
    }

    std::optional<BundleFrameReader> bundle_frames;
    if (eh_frame.begin != nullptr) bundle_frames.emplace(image, image_size, eh_frame);
    // Where each of the bundle's common entries used is written, by its
    // offset into __eh_frame: once, however many descriptions share it.
    std::map<std::size_t, std::size_t> bundle_cies;
    for (std::size_t i = 0; i < tables.entries.size(); ++i) {
        const Entry& entry = tables.entries[i];
        const std::uint32_t end = i + 1 < tables.entries.size() ? tables.entries[i + 1].function : tables.end;
        // No encoding: a function the unwinder never has to pass through.
        if ((entry.encoding & kCompactModeMask) == kNoModeGiven && (entry.encoding & kHasLsda) == 0) continue;
        if (end <= entry.function) continue;  // an entry repeated at one address
        try {
            // The description is in __eh_frame, at the offset the encoding
            // gives. Where the linker left none there (an older ld64.lld
            // gives every such entry offset 0), the function goes
            // undescribed, and an exception that would cross it ends the
            // process, as on a Mac.
            if ((entry.encoding & kCompactModeMask) == architecture.dwarf_mode) {
                const std::optional<BundleDescription> description =
                    bundle_frames ? bundle_frames->Read(entry.encoding & kDwarfOffsetMask, base + entry.function)
                                  : std::nullopt;
                if (!description) continue;
                if (entry.function > image_size || description->function_size > image_size - entry.function) {
                    throw MachOError("the function runs past the image");
                }
                auto cie = bundle_cies.find(description->common_at);
                if (cie == bundle_cies.end()) {
                    cie = bundle_cies
                              .emplace(description->common_at,
                                       WriteCie(out, description->common->rules, description->common->personality))
                              .first;
                }
                WriteFde(out, cie->second, base + entry.function, description->function_size,
                         description->common->personality != 0, description->lsda, description->instructions);
                descriptions.described.push_back(entry.function);
                continue;
            }
            if (end > image_size) throw MachOError("the function runs past the image");
            const std::vector<std::uint8_t> instructions =
                architecture.frame_instructions(entry.encoding, image + entry.function, end - entry.function);
            const std::uint32_t personality = (entry.encoding & kPersonalityMask) >> kPersonalityShift;
            if (personality > tables.personalities.size()) {
                throw MachOError("personality " + std::to_string(personality) + " of " +
                                 std::to_string(tables.personalities.size()));
            }
            std::uint64_t lsda = 0;
            if ((entry.encoding & kHasLsda) != 0) {
                const auto found = std::lower_bound(tables.lsdas.begin(), tables.lsdas.end(), entry.function,
                                                    [](const Entry& e, std::uint32_t f) { return e.function < f; });
                if (found == tables.lsdas.end() || found->function != entry.function || personality == 0) {
                    throw MachOError("its exception table is missing");
                }
                lsda = base + found->encoding;
            }

            WriteFde(out, cies[personality], base + entry.function, end - entry.function, personality != 0, lsda,
                     instructions);
            descriptions.described.push_back(entry.function);
        } catch (const MachOError& e) {
            throw MachOError("the unwind entry of the function at " + HexWord(entry.function) + ": " + e.what());
        }
    }
    U32(out, 0);
    return descriptions;
}

}  // namespace simhost::macho
