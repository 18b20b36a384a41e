// A scene file's text read against a freshly started host's project.
#include <cstddef>
#include <cstdint>
#include <string>

#include "SceneFile.h"
#include "project/DefaultProject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const simhost::Project project = simhost::DefaultProject();
    try {
        dorvane_host::ParseScene(std::string(data, data + size), "fuzzed", project);
    } catch (const dorvane_host::SceneError&) {
    }
    return 0;
}
