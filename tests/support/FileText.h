#pragma once

// A file the test wrote or reads, whole, as bytes: empty if it is missing,
// which the test's own expectation then shows.

#include <fstream>
#include <sstream>
#include <string>

inline std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
