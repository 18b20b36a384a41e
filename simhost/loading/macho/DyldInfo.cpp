#include "loading/macho/DyldInfo.h"

#include "loading/macho/ByteCursor.h"
#include "loading/macho/ImageLayout.h"
#include "loading/macho/MachOError.h"

namespace simhost::macho {

namespace {

constexpr std::uint8_t kOpcodeMask = 0xf0;
constexpr std::uint8_t kImmediateMask = 0x0f;
constexpr std::uint64_t kPointerSize = 8;

// Both streams write only pointer-sized places.
constexpr std::uint8_t kPointerType = 1;

ByteCursor Stream(const MachOFile& file, const ByteRange& range, const char* what) {
    return ByteCursor(file.bytes.data() + range.offset, range.size, what);
}

void CheckType(std::uint8_t type, const char* what) {
    if (type != kPointerType) {
        throw MachOError(std::string(what) + " of type " + std::to_string(type) +
                         ", where this loader knows pointers (1) only");
    }
}

// Checks a run of `count` pointers from `first`, `stride` bytes apart, as a
// whole before any is written: its last pointer inside the first one's
// segment (so a count is bounded by the segment's size), the pointers
// apart, and the stream's places so far no more than the image's pointers
// (`left` of them not yet named), however often the stream goes back.
void CheckRun(const MachOFile& file, const Place& first, std::uint64_t count, std::uint64_t stride,
              std::uint64_t& left, const char* what) {
    if (count == 0) return;
    CheckInsideSegment(file, first.segment, first.offset, kPointerSize, what);
    const Segment& segment = file.segments[first.segment];
    const std::uint64_t room = segment.vm_size - first.offset - kPointerSize;
    if (count > 1 && (stride < kPointerSize || stride > room || count - 1 > room / stride)) {
        throw MachOError(std::string(what) + " repeated " + std::to_string(count) + " times every " +
                         std::to_string(stride) + " bytes from offset " + std::to_string(first.offset) +
                         " does not fit in segment " + segment.name);
    }
    if (count > left) {
        throw MachOError(std::string(what) + " at offset " + std::to_string(first.offset) + " of segment " +
                         segment.name + " names more places than the image's " +
                         std::to_string(PointerSlots(file)) + " pointers");
    }
    left -= count;
}

// The rebase stream as runs of places: `run(first, count, stride)`.
template <typename Run>
void RebaseRuns(const MachOFile& file, Run&& run) {
    enum : std::uint8_t {
        kDone = 0x00,
        kSetType = 0x10,
        kSetSegmentAndOffset = 0x20,
        kAddAddress = 0x30,
        kAddAddressScaled = 0x40,
        kRebaseTimes = 0x50,
        kRebaseUlebTimes = 0x60,
        kRebaseAddAddress = 0x70,
        kRebaseTimesSkipping = 0x80,
    };
    ByteCursor in = Stream(file, file.rebases, "the rebase information");
    Place place{0, 0};
    std::uint8_t type = kPointerType;
    // Offsets wrap as dyld's own arithmetic does; each run is checked.
    const auto times = [&](std::uint64_t count, std::uint64_t stride) {
        if (count == 0) return;
        CheckType(type, "a rebase");
        run(place, count, stride);
        place.offset += count * stride;
    };
    while (!in.AtEnd()) {
        const std::uint8_t byte = in.Byte();
        const std::uint8_t immediate = byte & kImmediateMask;
        switch (byte & kOpcodeMask) {
            case kDone: return;
            case kSetType: type = immediate; break;
            case kSetSegmentAndOffset: place = Place{immediate, in.Uleb()}; break;
            case kAddAddress: place.offset += in.Uleb(); break;
            case kAddAddressScaled: place.offset += immediate * kPointerSize; break;
            case kRebaseTimes: times(immediate, kPointerSize); break;
            case kRebaseUlebTimes: times(in.Uleb(), kPointerSize); break;
            case kRebaseAddAddress: times(1, in.Uleb() + kPointerSize); break;
            case kRebaseTimesSkipping: {
                const std::uint64_t count = in.Uleb();
                times(count, in.Uleb() + kPointerSize);
                break;
            }
            default:
                throw MachOError("unknown rebase opcode " + std::to_string(byte) + " at byte " +
                                 std::to_string(in.Offset() - 1));
        }
    }
}

// A bind stream as runs of places bound alike: `run(bind, count, stride)`.
template <typename Run>
void BindRuns(const MachOFile& file, const ByteRange& range, Run&& run) {
    enum : std::uint8_t {
        kDone = 0x00,
        kSetOrdinal = 0x10,
        kSetOrdinalUleb = 0x20,
        kSetOrdinalSpecial = 0x30,
        kSetSymbol = 0x40,
        kSetType = 0x50,
        kSetAddend = 0x60,
        kSetSegmentAndOffset = 0x70,
        kAddAddress = 0x80,
        kBind = 0x90,
        kBindAddAddress = 0xa0,
        kBindAddAddressScaled = 0xb0,
        kBindTimesSkipping = 0xc0,
    };
    ByteCursor in = Stream(file, range, "the bind information");
    Bind current{Place{0, 0}, std::string(), 0};
    std::uint8_t type = kPointerType;
    const auto times = [&](std::uint64_t count, std::uint64_t stride) {
        if (count == 0) return;
        CheckType(type, "a bind");
        if (current.symbol.empty()) throw MachOError("a bind without a symbol");
        run(static_cast<const Bind&>(current), count, stride);
        current.place.offset += count * stride;
    };
    // Every import is looked up by name alone, so the library ordinals and
    // the symbol flags are read past; an import Linux lacks is refused
    // whether or not it is weak. The lazy binds are a sequence of entries each ended by
    // kDone, so kDone does not end the stream.
    while (!in.AtEnd()) {
        const std::uint8_t byte = in.Byte();
        const std::uint8_t immediate = byte & kImmediateMask;
        switch (byte & kOpcodeMask) {
            case kDone: break;
            case kSetOrdinal: break;
            case kSetOrdinalUleb: in.Uleb(); break;
            case kSetOrdinalSpecial: break;
            case kSetSymbol:
                current.symbol = in.CString();
                break;
            case kSetType: type = immediate; break;
            case kSetAddend: current.addend = in.Sleb(); break;
            case kSetSegmentAndOffset: current.place = Place{immediate, in.Uleb()}; break;
            case kAddAddress: current.place.offset += in.Uleb(); break;
            case kBind: times(1, kPointerSize); break;
            case kBindAddAddress: times(1, in.Uleb() + kPointerSize); break;
            case kBindAddAddressScaled: times(1, immediate * kPointerSize + kPointerSize); break;
            case kBindTimesSkipping: {
                const std::uint64_t count = in.Uleb();
                times(count, in.Uleb() + kPointerSize);
                break;
            }
            default:
                throw MachOError("unknown bind opcode " + std::to_string(byte) + " at byte " +
                                 std::to_string(in.Offset() - 1));
        }
    }
}

}  // namespace

void ForEachRebase(const MachOFile& file,
                   const std::function<void(const Place& first, std::uint64_t count, std::uint64_t stride)>& rebase) {
    std::uint64_t left = PointerSlots(file);
    RebaseRuns(file, [&](const Place& first, std::uint64_t count, std::uint64_t stride) {
        CheckRun(file, first, count, stride, left, "a rebase");
        rebase(first, count, stride);
    });
}

void ForEachBind(const MachOFile& file, const ByteRange& range,
                 const std::function<void(const Bind& first, std::uint64_t count, std::uint64_t stride)>& bind) {
    std::uint64_t left = PointerSlots(file);
    BindRuns(file, range, [&](const Bind& first, std::uint64_t count, std::uint64_t stride) {
        CheckRun(file, first.place, count, stride, left, "a bind");
        bind(first, count, stride);
    });
}

std::optional<std::uint64_t> FindExport(const MachOFile& file, const std::string& symbol) {
    constexpr std::uint64_t kKindMask = 0x03;
    constexpr std::uint64_t kRegularKind = 0x00;
    constexpr std::uint64_t kReexportFlag = 0x08;
    constexpr std::uint64_t kStubAndResolverFlag = 0x10;
    ByteCursor trie = Stream(file, file.exports, "the export trie");
    if (trie.AtEnd()) return std::nullopt;
    std::size_t matched = 0;
    // Each step matches one character of the symbol at least (an empty
    // edge is refused), so a walk ends within as many steps as the symbol
    // has characters, however the trie's children point back, and reads a
    // node's children at most once a step.
    for (;;) {
        const std::uint64_t terminal_size = trie.Uleb();
        if (terminal_size > file.exports.size) throw MachOError("the export trie has a node past its end");
        const std::size_t children_at = trie.Offset() + static_cast<std::size_t>(terminal_size);
        if (matched == symbol.size()) {
            if (terminal_size == 0) return std::nullopt;
            const std::uint64_t flags = trie.Uleb();
            if ((flags & (kReexportFlag | kStubAndResolverFlag)) != 0 || (flags & kKindMask) != kRegularKind) {
                throw MachOError("export " + symbol + " is not a plain address (flags " + std::to_string(flags) + ")");
            }
            return trie.Uleb();
        }
        trie.Seek(children_at);
        const std::uint8_t child_count = trie.Byte();
        bool followed = false;
        for (std::uint8_t i = 0; i < child_count && !followed; ++i) {
            const std::string edge = trie.CString();
            const std::uint64_t child = trie.Uleb();
            if (edge.empty()) throw MachOError("the export trie has an edge without characters");
            if (symbol.compare(matched, edge.size(), edge) == 0) {
                matched += edge.size();
                trie.Seek(child);
                followed = true;
            }
        }
        if (!followed) return std::nullopt;
    }
}

}  // namespace simhost::macho
