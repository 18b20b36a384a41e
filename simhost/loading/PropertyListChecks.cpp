/*
 * Checks a parsed property list against what the host needs and what the plug-in reported.
 * EffectEntryName requires the effect kind and returns the entry point's name under this build's
 * platform key, throwing PropertyListError otherwise. GlobalSetupMismatches compares three numbers
 * reported by global set-up with their listed properties and returns warnings rather than
 * throwing.
 */
#include "loading/PropertyListChecks.h"

namespace simhost {

namespace {

constexpr std::uint32_t kEffectKind = FourCC("eFKT");

// A missing `key` and a differing value get differently worded warnings; an equal value adds
// nothing. A record shorter than four bytes throws PropertyListError from Long.
void Compare(const PropertyList& list, const char* key, const char* field, std::uint32_t reported,
             std::vector<std::string>& warnings) {
    const std::optional<std::uint32_t> listed = list.Long(FourCC(key));
    if (!listed) {
        warnings.push_back(std::string("the property list has no ") + key + "; global set-up reported " +
                           field + " " + Hex(reported));
    } else if (*listed != reported) {
        warnings.push_back(std::string("the property list's ") + key + " is " + Hex(*listed) +
                           " but global set-up reported " + field + " " + Hex(reported));
    }
}

}  // namespace

// The key is chosen at compile time, so the entry point is looked up for the platform and
// processor this host was built for.
std::uint32_t EntryPointKey() {
#if defined(_WIN32)
    return FourCC("8664");
#elif defined(__APPLE__) && defined(__aarch64__)
    return FourCC("ma64");
#else
    // The x86-64 key of the platform that keeps its list beside the code.
    return FourCC("mi64");
#endif
}

std::string EffectEntryName(const PropertyList& list) {
    const std::optional<std::uint32_t> kind = list.Code(FourCC("kind"));
    if (!kind) throw PropertyListError("the property list has no kind");
    if (*kind != kEffectKind) {
        throw PropertyListError("the plug-in is of kind '" + FourCCText(*kind) + "', not an effect ('eFKT')");
    }
    const std::uint32_t key = EntryPointKey();
    // Windows names it as a C string, macOS as a Pascal string.
    const std::optional<std::string> name =
        list.Layout() == PropertyListLayout::Windows ? list.CString(key) : list.PascalString(key);
    // An empty name is refused just as a missing record is.
    if (!name || name->empty()) {
        throw PropertyListError("the property list names no entry point under '" + FourCCText(key) + "'");
    }
    return *name;
}

std::vector<std::string> GlobalSetupMismatches(const PropertyList& list, const PF_OutData& out) {
    std::vector<std::string> warnings;
    Compare(list, "eVER", "my_version", out.my_version, warnings);
    Compare(list, "eGLO", "out_flags", static_cast<std::uint32_t>(out.out_flags), warnings);
    Compare(list, "eGL2", "out_flags2", static_cast<std::uint32_t>(out.out_flags2), warnings);
    return warnings;
}

}  // namespace simhost
