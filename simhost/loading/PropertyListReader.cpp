/*
 * Fetches a plug-in's stored property list bytes for this build's platform. On Windows they are a
 * resource of the plug-in's library; elsewhere they are a resource inside a separate file whose
 * path PropertyFilePath derives. Any failure is rethrown as PropertyListError naming where it was
 * looked for.
 */
#include "loading/PropertyListReader.h"

#include "loading/FileBytes.h"
#include "loading/PluginLibrary.h"
#include "loading/PropertyListResourceFile.h"

namespace simhost {

PropertyListLayout PlatformLayout() {
#ifdef _WIN32
    return PropertyListLayout::Windows;
#else
    return PropertyListLayout::Mac;
#endif
}

StoredPropertyList ReadStoredPropertyList(const std::string& plugin_path) {
#ifdef _WIN32
    try {
        return {plugin_path, PluginLibrary::ReadResource(plugin_path, kPropertyResourceType,
                                                         kPropertyResourceId, kPropertyResourceLanguage)};
    } catch (const std::runtime_error& e) {
        throw PropertyListError(std::string("no property list: ") + e.what());
    }
#else
    const std::string path = PropertyFilePath(plugin_path);
    const std::optional<std::vector<std::uint8_t>> file = ReadFileBytes(path);
    if (!file) throw PropertyListError("no property list: cannot open " + path);
    try {
        // The returned path is the property file's, not the plug-in's, so later messages point at
        // the file actually read.
        return {path, FindFileResource(*file, kPropertyFileResourceType).data};
    } catch (const PropertyListError& e) {
        throw PropertyListError(path + ": " + e.what());
    }
#endif
}

}  // namespace simhost
