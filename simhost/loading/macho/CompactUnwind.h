// macOS unwinds a bundle's frames from its __unwind_info section, whose
// entries are compact encodings; libgcc's unwinder reads DWARF call-frame
// information only. This turns each compact entry into a DWARF frame
// description, in an .eh_frame layout ready for __register_frame, so that
// a C++ exception thrown in the bundle's code finds its handler. An entry
// that defers to the bundle's own __eh_frame gets that description,
// rewritten with the addresses of this mapping.
//
// The rules describe each function after its prologue, which is where
// every call site lies, and call sites are the only places an exception
// unwinds from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "loading/macho/Architecture.h"
#include "loading/macho/BundleFrameDescriptions.h"

namespace simhost::macho {

struct FrameDescriptions {
    std::vector<std::uint8_t> eh_frame;
    // The functions given a description (offsets from the image's start),
    // in address order.
    std::vector<std::uint32_t> described;
};

// The .eh_frame bytes (zero-terminated) for every function `unwind_info`
// describes: by its compact encoding, or by the bundle's own description
// in `eh_frame` where the entry defers to it. `image` is the mapped Mach-O
// header, which the section's offsets count from, and `image_size` bytes
// are mapped from it, both sections among them; the personality pointers
// are already bound. Addresses in the result are absolute, so the bytes
// stand only for this mapping.
FrameDescriptions TranslateUnwindInfo(const Architecture& architecture, const std::uint8_t* image,
                                      std::size_t image_size, MappedSection unwind_info, MappedSection eh_frame);

}  // namespace simhost::macho
