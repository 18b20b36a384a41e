// A property list read in each layout, and every typed read the host makes
// of one it accepts.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "loading/PropertyList.h"
#include "loading/PropertyListChecks.h"

// Parses the same bytes once in each layout. A list that parses gets every typed read of each of
// its records.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    for (simhost::PropertyListLayout layout : {simhost::PropertyListLayout::Windows, simhost::PropertyListLayout::Mac}) {
        try {
            const simhost::PropertyList list = simhost::PropertyList::Parse(bytes, layout);
            for (const simhost::PropertyRecord& record : list.Records()) {
                // Errors are caught per record, so a key whose value does not fit one read still
                // lets the other records and the later checks run.
                try {
                    // Only keys that IsPascalStringKey accepts are read as Pascal strings; every
                    // key gets the other three reads.
                    if (simhost::IsPascalStringKey(record.key)) list.PascalString(record.key);
                    list.CString(record.key);
                    list.Short(record.key);
                    list.Long(record.key);
                } catch (const simhost::PropertyListError&) {
                }
            }
            // Reached only for a list that parsed in this layout.
            simhost::EffectEntryName(list);
            simhost::GlobalSetupMismatches(list, PF_OutData{});
        } catch (const simhost::PropertyListError&) {
        }
    }
    return 0;
}
