// A Windows library's resources searched for the property list, and the
// list found read in the Windows layout.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "WindowsResourceReader.h"
#include "loading/PropertyList.h"
#include "loading/PropertyListReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    // Inputs that fail the image check are skipped before any resource search.
    if (!pipl::LooksLikeWindowsImage(bytes)) return 0;
    try {
        // The search is keyed by the property list's type, id and language, with id and language
        // narrowed to 16 bits. An empty result means no such resource, and nothing is parsed.
        const std::optional<std::vector<std::uint8_t>> found =
            pipl::FindWindowsResource(bytes, simhost::kPropertyResourceType,
                                      static_cast<std::uint16_t>(simhost::kPropertyResourceId),
                                      static_cast<std::uint16_t>(simhost::kPropertyResourceLanguage));
        if (found) simhost::PropertyList::Parse(*found, simhost::PropertyListLayout::Windows);
    } catch (const pipl::WindowsImageError&) {
    } catch (const simhost::PropertyListError&) {
    }
    return 0;
}
