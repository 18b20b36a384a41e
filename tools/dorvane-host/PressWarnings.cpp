/*
 * Collects the warnings a press ends with. LookAlikes finds other effects on the layer that share
 * a recorded control's name but are of another kind, and says which of the two an expression's
 * effect("name") lookup reaches first. NonFinite reports controls holding nan or inf.
 * PressWarnings joins these and adds a note when the layer spans no frame. It returns nothing when
 * the layer id is not found.
 */
#include "PressWarnings.h"

#include <cmath>
#include <utility>

#include "Wording.h"

namespace dorvane_host {

namespace {

// "the 3rd effect" and the like: where on the layer's list an effect sits.
std::string Place(std::size_t index) {
    // Teens take "th": 11, 12 and 13 give "11th", "12th" and "13th", while 21, 22 and 103 give
    // "21st", "22nd" and "103rd".
    const std::size_t number = index + 1;
    const std::size_t last = number % 10;
    const char* suffix = number % 100 / 10 == 1 ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    return std::to_string(number) + suffix;
}

std::vector<std::string> LookAlikes(const simhost::Project& project, const simhost::Layer& layer,
                                    const Recording& recording) {
    std::vector<std::string> warnings;
    for (const RecordedControl& control : recording.controls) {
        if (!control.found) continue;
        const std::u16string name = simhost::Utf16FromAscii(control.name.name);
        const int claimed = ClaimedControl(project, layer.id, control.name);
        // The last effect with the claimed uid sets the index; if no effect carries that uid, the
        // index stays 0.
        std::size_t claimed_index = 0;
        for (std::size_t i = 0; i < layer.effects.size(); ++i) {
            if (layer.effects[i].uid == claimed) claimed_index = i;
        }
        for (std::size_t i = 0; i < layer.effects.size(); ++i) {
            const simhost::EffectInstance& effect = layer.effects[i];
            const simhost::InstalledEffect* kind = project.FindInstalled(effect.key);
            // Effects of the control's own kind are passed over, so the claimed control itself is
            // never reported. Effects whose kind is not installed are passed over too.
            if (effect.name != name || kind == nullptr || kind->match_name == control.name.kind) continue;
            // Both places count from the front of the layer's list, which is the order the lookup
            // in the warning's own words searches.
            const std::string which =
                i < claimed_index
                    ? "it comes first, so an expression's effect(\"" + std::string(control.name.name) +
                          "\") finds it, not the recorded control: rename or remove it"
                    : "the recorded control comes first, so an expression's effect(\"" +
                          std::string(control.name.name) + "\") finds the recording; moving either would change that";
            warnings.push_back("the " + Place(i) + " effect on the layer (" + kind->match_name + ") is also named \"" +
                               control.name.name + "\", beside the recorded control (" + control.name.kind +
                               ", the " + Place(claimed_index) + "): " + which);
        }
    }
    return warnings;
}

// A point is finite only if all three of its coordinates are.
bool Finite(const simhost::Vec3& value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

// Values that are not numbers or are infinite: what the host reported for
// a camera far beyond sense, which expressions would carry on unseen.
std::vector<std::string> NonFinite(const Recording& recording) {
    std::vector<std::string> warnings;
    for (const RecordedControl& control : recording.controls) {
        if (!control.found) continue;
        // Only the first bad key's time is kept, plus a count of all bad keys, so each control
        // gives at most one warning.
        std::size_t count = 0;
        const RecordedKey* first = nullptr;
        for (const RecordedKey& key : control.keys) {
            if (Finite(key.value)) continue;
            if (first == nullptr) first = &key;
            ++count;
        }
        if (first != nullptr) {
            warnings.push_back(std::string(control.name.name) + " holds " + std::to_string(count) + " of " +
                               std::to_string(control.keys.size()) + " keys that are not finite numbers (nan or inf), "
                               "the first at " + TimeText(first->time) + ": the camera there is beyond what the host can "
                               "compute with, and expressions reading it get no usable value");
        } else if (control.keys.empty() && !Finite(control.static_value)) {
            warnings.push_back(std::string(control.name.name) + " holds a value that is not a finite number (nan or inf)");
        }
    }
    return warnings;
}

}  // namespace

std::vector<std::string> PressWarnings(const simhost::Project& project, int layer_id, const Recording& recording) {
    const simhost::Layer* layer = project.FindLayer(layer_id);
    if (layer == nullptr) return {};
    std::vector<std::string> warnings = LookAlikes(project, *layer, recording);
    // Look-alike warnings come first, then non-finite values, then the no-frame note.
    for (std::string& warning : NonFinite(recording)) warnings.push_back(std::move(warning));
    if (recording.Frames() == 0) {
        // What the press deleted and what each control holds is said by
        // the press's own lines; here, what that means for expressions.
        warnings.push_back("the layer spans no frame (it lasts " + TimeText(recording.duration) +
                           "): the controls hold no camera, and expressions reading them get one value at every time");
    }
    return warnings;
}

}  // namespace dorvane_host
