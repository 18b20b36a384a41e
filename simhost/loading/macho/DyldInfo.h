// dyld's classic fixup and export encodings (LC_DYLD_INFO): the opcode
// streams that say which pointers to slide and which to bind to an
// imported symbol, and the trie of exported names.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "loading/macho/MachOFile.h"

namespace simhost::macho {

// A pointer-sized place in the image: a segment and an offset within it.
struct Place {
    std::size_t segment;
    std::uint64_t offset;
};

struct Bind {
    Place place;
    std::string symbol;  // as the file spells it, with the leading underscore
    std::int64_t addend;
};

// The pointers that hold an address within the image, to be slid by
// where the image was mapped: as runs of `count` (at least 1) places from
// `first`, `stride` bytes apart. Each run is checked before it is given:
// its places lie inside the first one's mapped segment, and the stream so
// far names no more places than the image holds pointers (a repeat count
// is bounded by that, not by what a loop could run through); a stream that
// breaks either is refused with a MachOError naming the place, after the
// runs before it were given. A refused bundle is unmapped whole, so what
// they set is never seen.
void ForEachRebase(const MachOFile& file,
                   const std::function<void(const Place& first, std::uint64_t count, std::uint64_t stride)>& rebase);

// The pointers of `range` (the binds or the lazy binds) to be set to an
// imported symbol's address, as runs bound alike (the run's first place in
// `first`); checked as the rebases are.
void ForEachBind(const MachOFile& file, const ByteRange& range,
                 const std::function<void(const Bind& first, std::uint64_t count, std::uint64_t stride)>& bind);

// The offset from the image's start of an exported symbol (spelled as the
// file spells it), or nothing when the bundle does not export it.
std::optional<std::uint64_t> FindExport(const MachOFile& file, const std::string& symbol);

}  // namespace simhost::macho
