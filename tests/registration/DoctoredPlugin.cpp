/*
 * Builds a throwaway copy of the plug-in under test whose property list a test can replace or
 * drop. The constructor makes a unique temporary folder, copies the built library into it and then
 * calls WriteList. On Windows the list goes into the copy's own resources. Elsewhere it goes into
 * a separate property file beside the copy, at the path simhost::PropertyFilePath gives.
 * EffectTable, PlatformList and OtherPlatformList supply the table and its encodings for this
 * platform and the other one. The destructor deletes the whole folder, so Path() is usable only
 * while the object lives.
 */
#include "DoctoredPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "ResourceFile.h"
#include "resources/PropertyListEncoding.h"
#include "support/PluginUnderTest.h"
#ifdef _WIN32
#include <windows.h>
#else
#include "loading/PropertyListReader.h"
#include "loading/PropertyListResourceFile.h"
#endif

namespace registration {

namespace fs = std::filesystem;

namespace {

fs::path BuiltPlugin() {
    std::string path = PluginUnderTest();
#ifdef _WIN32
    // A leading slash gets a drive prefix on Windows, so "/tmp/x.aex" becomes "Z:/tmp/x.aex".
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
#endif
    return fs::path(path);
}

std::string FreshFolder() {
    // The clock stamp is joined with a process-wide counter, so two copies made in the same tick
    // still get different folders.
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path folder = fs::temp_directory_path() /
                            ("dorvane-registration-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    // create_directories throws on failure, which fails the test before any copy is attempted.
    fs::create_directories(folder);
    return folder.string();
}

}  // namespace

// Returns the table by value, so a test can overwrite entries without touching the shared
// constant.
PropertyTable EffectTable() { return dorvane::kRegistrationProperties; }

std::vector<std::uint8_t> PlatformList(const PropertyTable& table) {
#ifdef _WIN32
    return dorvane::EncodePropertyListBytes(table, dorvane::PropertyListTarget::WindowsX64);
#else
    return dorvane::EncodePropertyListBytes(table, dorvane::PropertyListTarget::MacX86_64);
#endif
}

std::vector<std::uint8_t> OtherPlatformList(const PropertyTable& table) {
#ifdef _WIN32
    return dorvane::EncodePropertyListBytes(table, dorvane::PropertyListTarget::MacX86_64);
#else
    return dorvane::EncodePropertyListBytes(table, dorvane::PropertyListTarget::WindowsX64);
#endif
}

DoctoredPlugin::DoctoredPlugin(const std::optional<std::vector<std::uint8_t>>& list)
    : folder_(FreshFolder()) {
    const fs::path built = BuiltPlugin();
    // The copy keeps the built file's name, and refusal messages are expected to contain this
    // path.
    path_ = (fs::path(folder_) / built.filename()).string();
    // copy_file throws if the target exists, which the fresh folder rules out.
    fs::copy_file(built, path_);
    WriteList(list);
}

void DoctoredPlugin::WriteList(const std::optional<std::vector<std::uint8_t>>& list) const {
#ifdef _WIN32
    // Every resource of the copy goes; the chosen list, if any, replaces them.
    HANDLE update = BeginUpdateResourceA(path_.c_str(), TRUE);
    ASSERT_NE(update, nullptr) << "cannot open " << path_ << " for resource updates";
    if (list) {
        EXPECT_TRUE(UpdateResourceA(update, "PIPL", MAKEINTRESOURCEA(16000),
                                    MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                    const_cast<std::uint8_t*>(list->data()),
                                    static_cast<DWORD>(list->size())));
    }
    ASSERT_TRUE(EndUpdateResourceA(update, FALSE)) << "cannot rewrite the resources of " << path_;
#else
    // A missing list here just means no property file is written, while the library copy stays
    // untouched.
    if (list) {
        const std::vector<std::uint8_t> file =
            pipl::ResourceFileBytes(simhost::kPropertyFileResourceType, 16000, *list);
        std::ofstream out(simhost::PropertyFilePath(path_), std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
#endif
}

DoctoredPlugin::~DoctoredPlugin() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

void DoctoredPlugin::ReplaceCodeWithJunk() const {
    // Truncating the library leaves only text, so loading the code must fail. Off Windows the list
    // lives in its own file and survives this.
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << "not a library";
}

}  // namespace registration
