// Small pieces of the program's English.
#pragma once

#include <cstdio>
#include <string>

#include "AE_EffectTypes.h"

namespace dorvane_host {

// "1 frame", "2 frames", "0 frames".
inline std::string Count(long long count, const std::string& singular, const std::string& plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}
inline std::string Count(long long count, const std::string& singular) { return Count(count, singular, singular + "s"); }

// A text of several lines on one, for a message line or a CSV comment: each
// line break becomes `joint`; breaks at the end are dropped.
inline std::string OneLine(const std::string& text, const std::string& joint = " ") {
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        line += c == '\n' ? joint : std::string(1, c);
    }
    while (line.size() >= joint.size() && !joint.empty() && line.compare(line.size() - joint.size(), joint.size(), joint) == 0) {
        line.erase(line.size() - joint.size());
    }
    return line;
}

// A host time as it is, exact: "1001/30000 s".
inline std::string TimeText(const A_Time& time) {
    return std::to_string(time.value) + "/" + std::to_string(time.scale) + " s";
}

// Seconds for reading, to `digits` significant digits: "0.0333667 s".
inline std::string SecondsText(double seconds, int digits = 6) {
    char text[48];
    std::snprintf(text, sizeof(text), "%.*g s", digits, seconds);
    return text;
}

}  // namespace dorvane_host
