// A macOS bundle's code for this process's processor (x86_64 or arm64)
// made runnable in a Linux process, as dyld would make it on a Mac: the segments mapped, pointers slid to where
// they landed, every import bound at once (the lazy ones too), and the
// frames described to libgcc's unwinder so exceptions cross them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "loading/macho/CompactUnwind.h"
#include "loading/macho/ImageLayout.h"
#include "loading/macho/LinuxImports.h"
#include "loading/macho/MachOFile.h"

namespace simhost::macho {

class MachOBundle {
public:
    // Throws MachOError naming the file and why it cannot run.
    explicit MachOBundle(const std::string& code_path);
    ~MachOBundle();
    MachOBundle(const MachOBundle&) = delete;
    MachOBundle& operator=(const MachOBundle&) = delete;

    // The address of an exported C function named `symbol`, or null.
    // Throws MachOError when the export lies outside the image.
    void* Find(const std::string& symbol) const;

    // Whether the function at `function` (as Find gives it) has a frame
    // description registered, which an exception needs to cross it: false
    // for one without an unwind entry, with an empty encoding, or whose
    // entry defers to a description __eh_frame does not hold.
    bool Describes(const void* function) const;

private:
    // The image's memory, unmapped when the bundle goes.
    class Mapping {
    public:
        explicit Mapping(std::size_t size);
        ~Mapping();
        Mapping(const Mapping&) = delete;
        Mapping& operator=(const Mapping&) = delete;
        std::uint8_t* Base() const { return base_; }
        std::size_t Size() const { return size_; }

    private:
        std::uint8_t* base_;
        std::size_t size_;
    };

    void Fix();
    void Protect() const;
    void RegisterFrames();
    void FlushInstructionCache() const;
    // Where `length` bytes at `offset` into segment `segment` are mapped;
    // throws MachOError naming `what` for bytes outside that segment or
    // the mapping.
    std::uint8_t* At(std::size_t segment, std::uint64_t offset, std::uint64_t length, const char* what) const;
    // How many bytes are mapped from the Mach-O header on.
    std::size_t MappedFromHeader() const;
    // Where the __TEXT section `name` is mapped, empty when the bundle has
    // none; throws MachOError for one that lies outside the mapping.
    MappedSection SectionMapping(const char* name) const;

    MachOFile file_;
    ImageLayout layout_;
    Mapping mapping_;
    std::uint8_t* header_;  // the mapped Mach-O header, which offsets count from
    MacSystemData system_data_;
    FrameDescriptions frames_;
    void (*deregister_frames_)(void*) = nullptr;
};

}  // namespace simhost::macho
