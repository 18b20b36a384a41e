// A macOS resource file searched for the property list, and the list found
// read in the macOS layout.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "loading/PropertyList.h"
#include "loading/PropertyListReader.h"
#include "loading/PropertyListResourceFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    try {
        const simhost::FileResource found = simhost::FindFileResource(bytes, simhost::kPropertyFileResourceType);
        simhost::PropertyList::Parse(found.data, simhost::PropertyListLayout::Mac);
    } catch (const simhost::PropertyListError&) {
    }
    return 0;
}
