// An __unwind_info section translated to frame descriptions, by each
// processor's rules. The section lies at the start of an image of a real
// bundle's size, zeros after it, so that the functions its entries name
// lie inside the image as a bundle's would (a frameless function's size is
// read from its code); the same bytes stand for the __eh_frame that its
// DWARF-mode entries point into.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "loading/macho/Architecture.h"
#include "loading/macho/CompactUnwind.h"
#include "loading/macho/MachOError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kImageSize = 512 * 1024;
    std::vector<std::uint8_t> image(size > kImageSize ? size : kImageSize, 0);
    if (size > 0) std::memcpy(image.data(), data, size);
    for (const simhost::macho::Architecture* architecture : {&simhost::macho::X86_64(), &simhost::macho::Arm64()}) {
        try {
            const simhost::macho::MappedSection section{image.data(), size};
            simhost::macho::TranslateUnwindInfo(*architecture, image.data(), image.size(), section, section);
        } catch (const simhost::macho::MachOError&) {
        }
    }
    return 0;
}
