// One architecture's image in a macOS code file, read for the unwind check:
// its sections, where each function starts and ends, and the functions'
// names. Read here rather than through the simulated host's loader, since the
// check judges code that loader runs, and a shared reader would share its
// faults. Every read is bounded; a file too short or malformed for a field is
// a std::runtime_error naming the field.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace unwind_check {

// Bytes with bounded little-endian reads; `what` names them in errors.
class Bytes {
public:
    Bytes(const std::vector<std::uint8_t>& data, std::size_t offset, std::size_t size, std::string what);

    std::size_t Size() const { return size_; }
    std::uint8_t U8(std::size_t at) const;
    std::uint16_t U16(std::size_t at) const;
    std::uint32_t U32(std::size_t at) const;
    std::uint64_t U64(std::size_t at) const;
    std::uint32_t BigU32(std::size_t at) const;
    // An unsigned LEB128 number at `at`, which it moves past the number.
    std::uint64_t Uleb(std::size_t& at) const;
    // A part of these bytes; it must lie within them.
    Bytes Part(std::size_t at, std::size_t size, std::string what) const;

private:
    void Require(std::size_t at, std::size_t count) const;

    const std::vector<std::uint8_t>* data_;
    std::size_t offset_;
    std::size_t size_;
    std::string what_;
};

struct Section {
    std::uint64_t address = 0;
    Bytes bytes;
};

struct Function {
    std::uint64_t start = 0;
    std::uint64_t end = 0;  // the next function's start, or the end of __text
    std::string name;       // the symbol at its start, as the file spells it
    // The object file the linker's debug map says it came from ("lib.a(member.o)"
    // for an archive's member); empty when the map does not name it.
    std::string object;
};

struct MachOImage {
    std::string architecture;  // "x86_64" or "arm64"
    std::uint64_t base = 0;    // __TEXT's address, which unwind offsets count from
    std::optional<Section> text;
    std::optional<Section> unwind_info;
    std::optional<Section> eh_frame;
    std::vector<Function> functions;  // in address order, from LC_FUNCTION_STARTS
    bool has_debug_map = false;
};

// Every image of a thin or universal file.
std::vector<MachOImage> ReadImages(const std::vector<std::uint8_t>& file);

}  // namespace unwind_check
