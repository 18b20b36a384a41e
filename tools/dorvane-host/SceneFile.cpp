#include "SceneFile.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>
#include <utility>
#include <vector>

#include "ShortestNumber.h"
#include "scenes/CameraPresets.h"

namespace dorvane_host {

namespace {

using nlohmann::json;

constexpr long long kLargestSize = 30000;  // the host's largest composition side
constexpr std::size_t kLongestSceneName = 255;

const char* const kExpectedTime = "a time {\"value\": ticks, \"scale\": ticks per second}";
const char* const kExpectedPoint = "[x, y, z], three numbers";
constexpr double kFarthest = 1e9;  // pixels from the origin, along any axis
const char* const kExpectedCoordinate = "a number of pixels from -1e9 to 1e9";
// The zoom, the distance from the camera to its image plane: below a pixel
// the angle of view is 180 degrees to the precision of a double.
constexpr double kLeastZoom = 1.0;
const char* const kExpectedZoom = "a number of pixels from 1 to 1e9";

std::string CameraChoices() {
    return "\"none\", a preset (" + simhost::CameraPresetNames() + ") or {\"keys\": [...]}";
}

constexpr std::size_t kLongestShown = 40;
// Far deeper than any scene's own nesting (five levels), and shallow
// enough that nothing reading a value recurses far.
constexpr int kDeepestNesting = 100;

// Appends `value` as JSON to `text`, stopping once `text` is longer than
// `limit`: a value quoted in a message is cut without walking all of it,
// and each level it goes down adds a character, so it goes no deeper than
// `limit` levels.
void Preview(const json& value, std::string& text, std::size_t limit) {
    if (text.size() > limit) return;
    if (value.is_array() || value.is_object()) {
        text += value.is_array() ? '[' : '{';
        bool first = true;
        for (auto item = value.begin(); item != value.end() && text.size() <= limit; ++item, first = false) {
            if (!first) text += ',';
            if (value.is_object()) text += json(item.key()).dump() + ':';
            Preview(*item, text, limit);
        }
        text += value.is_array() ? ']' : '}';
    } else if (value.is_string()) {
        // Bytes that are not UTF-8, or a character cut in two, shown as U+FFFD.
        text += json(value.get_ref<const std::string&>().substr(0, limit + 1))
                    .dump(-1, ' ', false, json::error_handler_t::replace);
    } else {
        text += value.dump();
    }
}

std::string Shown(const json& value) {
    std::string text;
    Preview(value, text, kLongestShown);
    if (text.size() <= kLongestShown) return text;
    // Cut before a character, not inside one (UTF-8's continuation bytes
    // are 10xxxxxx).
    std::size_t cut = kLongestShown - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

[[noreturn]] void Fail(const std::string& path, const std::string& expected, const std::string& found) {
    throw SceneError((path.empty() ? std::string("the top level") : path) + ": expected " + expected + ", found " +
                     found);
}

[[noreturn]] void Reject(const std::string& path, const std::string& expected, const json& found) {
    Fail(path, expected, Shown(found));
}

// A JSON pointer one step further down.
std::string Child(const std::string& path, const std::string& key) {
    std::string escaped;
    escaped.reserve(path.size() + key.size() + 1);
    escaped += path;
    escaped += '/';
    for (char c : key) {
        if (c == '~' || c == '/') {
            escaped += '~';
            escaped += c == '~' ? '0' : '1';
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string Child(const std::string& path, std::size_t index) { return path + "/" + std::to_string(index); }

// An object whose fields are known: an unknown one is a mistake (a typo
// would otherwise be a silent default).
class Object {
public:
    // The fields are checked here, once: an object is made for every key
    // of a camera, and keeps nothing it does not need after.
    Object(const json& value, std::string path, std::initializer_list<const char*> fields)
        : value_(value), path_(std::move(path)) {
        if (!value_.is_object()) Reject(path_, "an object with the fields " + FieldList(fields), value_);
        for (const auto& item : value_.items()) {
            bool known = false;
            for (const char* field : fields) known = known || item.key() == field;
            if (!known) Fail(Child(path_, item.key()), "one of the fields " + FieldList(fields), "an unknown field");
        }
    }

    const json* Optional(const char* field) const {
        auto found = value_.find(field);
        return found == value_.end() ? nullptr : &*found;
    }
    const json& Required(const char* field, const std::string& expected) const {
        const json* found = Optional(field);
        if (found == nullptr) Fail(Path(field), expected, "nothing");
        return *found;
    }
    std::string Path(const char* field) const { return Child(path_, field); }

private:
    static std::string FieldList(std::initializer_list<const char*> fields) {
        std::string list;
        for (const char* field : fields) list += (list.empty() ? "" : ", ") + std::string(field);
        return list;
    }

    const json& value_;
    std::string path_;
};

long long Whole(const json& value, const std::string& path, long long lowest, long long highest,
                const std::string& expected) {
    if (!value.is_number_integer()) Reject(path, expected, value);
    const long long number =
        value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(INT64_MAX)
            ? INT64_MAX
            : value.get<long long>();
    if (number < lowest || number > highest) Reject(path, expected, value);
    return number;
}

double Number(const json& value, const std::string& path, const std::string& expected = "a number") {
    if (!value.is_number() || !std::isfinite(value.get<double>())) Reject(path, expected, value);
    return value.get<double>();
}

A_Time Time(const json& value, const std::string& path, long long lowest_value = INT32_MIN) {
    const char* const expected_value = lowest_value > 0 ? "a positive whole number of ticks below 2^31"
                                                        : "a whole number of ticks from -2^31 to 2^31-1";
    // "seconds" as the exports write it beside the exact time, so that a
    // time can be pasted from an export; it must say the same time.
    const Object time(value, path, {"value", "scale", "seconds"});
    const long long ticks = Whole(time.Required("value", expected_value), time.Path("value"), lowest_value,
                                  INT32_MAX, expected_value);
    const char* const expected_scale = "a positive whole number of ticks per second below 2^32";
    const long long scale =
        Whole(time.Required("scale", expected_scale), time.Path("scale"), 1, UINT32_MAX, expected_scale);
    const A_Time read{static_cast<A_long>(ticks), static_cast<A_u_long>(scale)};
    if (const json* seconds = time.Optional("seconds")) {
        if (!seconds->is_number() || seconds->get<double>() != simhost::Seconds(read)) {
            Reject(time.Path("seconds"),
                   "value / scale as a number, " + Shortest(simhost::Seconds(read)) +
                       " (or no \"seconds\": value and scale are the time)",
                   *seconds);
        }
    }
    return read;
}

std::vector<double> Numbers(const json& value, const std::string& path, std::size_t count,
                            const std::string& expected) {
    if (count == 1) return {Number(value, path, expected)};
    if (!value.is_array() || value.size() != count) Reject(path, expected, value);
    std::vector<double> numbers;
    numbers.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The element's path is made only to name a mistake: a camera of
        // an hour has over a million numbers.
        const json& element = value[i];
        if (!element.is_number() || !std::isfinite(element.get<double>())) Reject(Child(path, i), "a number", element);
        numbers.push_back(element.get<double>());
    }
    return numbers;
}

// A place in the composition's space, in pixels. Beyond a billion pixels
// the camera's arithmetic loses the difference between two places (a
// direction of length 0, or overflow to infinity) and records nonsense.
simhost::Vec3 Point(const json& value, const std::string& path) {
    const std::vector<double> xyz = Numbers(value, path, 3, kExpectedPoint);
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::fabs(xyz[i]) > kFarthest) Reject(Child(path, i), kExpectedCoordinate, value[i]);
    }
    return {xyz[0], xyz[1], xyz[2]};
}

const json& Array(const json& value, const std::string& path, const std::string& expected) {
    if (!value.is_array()) Reject(path, expected, value);
    return value;
}

std::string Text(const json& value, const std::string& path, const std::string& expected) {
    if (!value.is_string()) Reject(path, expected, value);
    return value.get<std::string>();
}

void ReadComposition(const json& value, const std::string& path, simhost::Scene& scene) {
    const Object comp(value, path, {"width", "height", "frame_duration"});
    const std::string side = "a whole number of pixels from 1 to " + std::to_string(kLargestSize);
    scene.width = static_cast<A_long>(Whole(comp.Required("width", side), comp.Path("width"), 1, kLargestSize, side));
    scene.height =
        static_cast<A_long>(Whole(comp.Required("height", side), comp.Path("height"), 1, kLargestSize, side));
    scene.frame_duration = Time(comp.Required("frame_duration", kExpectedTime), comp.Path("frame_duration"), 1);
}

void ReadLayer(const json& value, const std::string& path, simhost::Scene& scene) {
    const Object layer(value, path, {"in_point", "duration", "start"});
    const A_Time zero{0, scene.frame_duration.scale};
    const json* in_point = layer.Optional("in_point");
    scene.in_point = in_point == nullptr ? zero : Time(*in_point, layer.Path("in_point"));
    scene.duration = Time(layer.Required("duration", kExpectedTime), layer.Path("duration"));
    const json* start = layer.Optional("start");
    scene.start = start == nullptr ? zero : Time(*start, layer.Path("start"));
}

// A time as a scene file writes it, so that a message quotes what to fix.
std::string SceneTimeText(const A_Time& time) {
    return "{\"value\": " + std::to_string(time.value) + ", \"scale\": " + std::to_string(time.scale) + "}";
}

// Keys in the order of their times, one key a time: a key out of order or at
// the time of another would be dropped or reordered by the host unseen.
void RequireLater(const A_Time& earlier, const A_Time& later, const std::string& path) {
    // A 32-bit value times a 32-bit scale: below 2^63, exact in 64 bits on
    // every platform (a long double is a plain double on some).
    const std::int64_t before = std::int64_t{earlier.value} * std::int64_t{later.scale};
    const std::int64_t after = std::int64_t{later.value} * std::int64_t{earlier.scale};
    if (after <= before) {
        Fail(path, "a time after the previous key's, " + SceneTimeText(earlier), SceneTimeText(later));
    }
}

simhost::SceneCameraKey ReadCameraKey(const json& value, const std::string& path, double default_zoom, bool aims) {
    const Object key(value, path, {"time", "position", "point_of_interest", "orientation", "zoom"});
    simhost::SceneCameraKey read{};
    read.time = Time(key.Required("time", kExpectedTime), key.Path("time"));
    read.pose.position = Point(key.Required("position", kExpectedPoint), key.Path("position"));
    const json* poi = key.Optional("point_of_interest");
    if (poi != nullptr) read.pose.point_of_interest = Point(*poi, key.Path("point_of_interest"));
    if ((poi != nullptr) != aims) {
        Fail(key.Path("point_of_interest"),
             aims ? "a point of interest, as the first key has one" : "none, as the first key has no point of interest",
             poi == nullptr ? std::string("nothing") : Shown(*poi));
    }
    if (const json* orientation = key.Optional("orientation")) {
        read.pose.orientation = Point(*orientation, key.Path("orientation"));
    }
    const json* zoom = key.Optional("zoom");
    read.pose.zoom = default_zoom;
    if (zoom != nullptr) {
        read.pose.zoom = Number(*zoom, key.Path("zoom"), kExpectedZoom);
        if (read.pose.zoom < kLeastZoom || read.pose.zoom > kFarthest) Reject(key.Path("zoom"), kExpectedZoom, *zoom);
    }
    return read;
}

void ReadCamera(const json& value, const std::string& path, simhost::Scene& scene) {
    const std::string choices = CameraChoices();
    simhost::SceneCamera& camera = scene.camera;
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        if (name == "none") {
            camera.kind = simhost::SceneCamera::Kind::None;
            return;
        }
        const std::optional<simhost::CameraPreset> preset = simhost::CameraPresetNamed(name);
        if (!preset) Reject(path, choices, value);
        camera.kind = simhost::SceneCamera::Kind::Preset;
        camera.preset = *preset;
        return;
    }
    if (!value.is_object()) Reject(path, choices, value);
    const Object keyed(value, path, {"keys"});
    const std::string expected_keys = "a list of one or more camera keys";
    const json& keys = Array(keyed.Required("keys", expected_keys), keyed.Path("keys"), expected_keys);
    if (keys.empty()) Reject(keyed.Path("keys"), expected_keys, keys);
    camera.kind = simhost::SceneCamera::Kind::Keyed;
    camera.aims_at_point_of_interest = keys[0].is_object() && keys[0].contains("point_of_interest");
    const double default_zoom = simhost::Camera::Default(scene.width, scene.height).PoseAt(0.0).zoom;
    const std::string keys_path = keyed.Path("keys");
    camera.keys.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string key_path = Child(keys_path, i);
        camera.keys.push_back(ReadCameraKey(keys[i], key_path, default_zoom, camera.aims_at_point_of_interest));
        if (i > 0) RequireLater(camera.keys[i - 1].time, camera.keys[i].time, Child(key_path, "time"));
    }
}

// The installed kinds a scene may put on the layer: those with a value
// (which leaves out the effect under test, whose parameter is a button).
std::vector<const simhost::InstalledEffect*> ControlKinds(const simhost::Project& host_project) {
    std::vector<const simhost::InstalledEffect*> kinds;
    for (const simhost::InstalledEffect& effect : host_project.installed) {
        if (effect.params.size() >= 2 && effect.params[1].HasValue()) kinds.push_back(&effect);
    }
    return kinds;
}

std::string ValueShape(int components) {
    if (components == 1) return "a number";
    if (components == 3) return kExpectedPoint;
    return "a list of " + std::to_string(components) + " numbers";
}

simhost::SceneEffect ReadEffect(const json& value, const std::string& path, const simhost::Project& host_project) {
    const Object effect(value, path, {"kind", "name", "enabled", "value", "keys"});
    simhost::SceneEffect read;
    const std::vector<const simhost::InstalledEffect*> kinds = ControlKinds(host_project);
    std::string kind_names;
    for (const simhost::InstalledEffect* kind : kinds) kind_names += (kind_names.empty() ? "" : ", ") + kind->match_name;
    const std::string expected_kind = "the match name of an installed effect with a value (" + kind_names + ")";
    const json& kind_value = effect.Required("kind", expected_kind);
    read.kind = Text(kind_value, effect.Path("kind"), expected_kind);
    const simhost::InstalledEffect* kind = nullptr;
    for (const simhost::InstalledEffect* candidate : kinds) {
        if (candidate->match_name == read.kind) kind = candidate;
    }
    if (kind == nullptr) Reject(effect.Path("kind"), expected_kind, kind_value);

    const std::string expected_name = "a name of 1 to 255 printable ASCII characters";
    const json& name_value = effect.Required("name", expected_name);
    read.name = Text(name_value, effect.Path("name"), expected_name);
    bool printable = !read.name.empty() && read.name.size() <= kLongestSceneName;
    for (char c : read.name) printable = printable && c >= ' ' && c <= '~';
    if (!printable) Reject(effect.Path("name"), expected_name, name_value);

    if (const json* enabled = effect.Optional("enabled")) {
        if (!enabled->is_boolean()) Reject(effect.Path("enabled"), "true or false", *enabled);
        read.enabled = enabled->get<bool>();
    }
    const int components = simhost::NumericComponents(kind->params[1].type);
    const std::string shape = ValueShape(components);
    if (const json* static_value = effect.Optional("value")) {
        read.value = Numbers(*static_value, effect.Path("value"), static_cast<std::size_t>(components), shape);
    }
    if (const json* keys = effect.Optional("keys")) {
        // A keyed control takes its value from its keys: a value beside
        // them would be ignored unseen.
        if (effect.Optional("value") != nullptr) {
            Fail(effect.Path("value"), "no value beside \"keys\" (a keyed control's value comes from its keys)",
                 Shown(*effect.Optional("value")));
        }
        Array(*keys, effect.Path("keys"), "a list of keys {\"time\": ..., \"value\": ...}");
        for (std::size_t i = 0; i < keys->size(); ++i) {
            const Object key((*keys)[i], Child(effect.Path("keys"), i), {"time", "value"});
            read.keys.push_back(
                {Time(key.Required("time", kExpectedTime), key.Path("time")),
                 Numbers(key.Required("value", shape), key.Path("value"), static_cast<std::size_t>(components),
                         shape)});
            if (i > 0) RequireLater(read.keys[i - 1].time, read.keys[i].time, key.Path("time"));
        }
    }
    return read;
}

// Builds the document from the parse's events, through the JSON library's
// public SAX interface, with two checks on the way: an object naming a field
// twice, which the library would otherwise read as its last value, unseen,
// and a number beyond a double. It follows the parse to say where: the open
// objects and lists, and the field being read. (The library's parse with a
// callback would find a repeated field too, but it looks through the whole
// list around every object it closes, which makes a camera of n keys cost
// n^2.)
class ReadRefusingRepeatedFields {
public:
    explicit ReadRefusingRepeatedFields(json& root) : root_(root) {}

    bool null() { return Read(nullptr); }
    bool boolean(bool value) { return Read(value); }
    bool number_integer(json::number_integer_t value) { return Read(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Read(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return Read(value); }
    bool string(json::string_t& value) { return Read(std::move(value)); }
    bool binary(json::binary_t& value) { return Read(json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& field) {
        // The field's place is made now, and its value put there when read.
        const auto [place, made] = open_.back()->get_ref<json::object_t&>().emplace(field, nullptr);
        pending_key_ = std::move(field);
        if (!made) Fail(Path(), "each field once in its object", "\"" + pending_key_ + "\" a second time");
        pending_value_ = &place->second;
        return true;
    }
    // The library gives a number too large for a double as its text; any
    // other error is the library's own, thrown as it is.
    template <typename Exception>
    bool parse_error(std::size_t, const std::string& token, const Exception& error) {
        if constexpr (std::is_same_v<Exception, json::out_of_range>) {
            const std::string number =
                token.size() > kLongestShown ? token.substr(0, kLongestShown - 3) + "..." : token;
            Fail(Path(), "a number within a double's range", number);
        }
        throw error;
    }

    // Where the parse is: the field or element being read. Made only to
    // name a mistake, so an open object's field is found by looking.
    std::string Path() const {
        std::string path;
        for (std::size_t i = 0; i < open_.size(); ++i) {
            const json& open = *open_[i];
            const bool innermost = i + 1 == open_.size();
            if (open.is_array()) {
                // The element being read: after the last, or the last, still open.
                path = Child(path, innermost ? open.size() : open.size() - 1);
            } else if (innermost) {
                path = Child(path, pending_key_);
            } else {
                for (auto item = open.begin(); item != open.end(); ++item) {
                    if (&*item == open_[i + 1]) path = Child(path, item.key());
                }
            }
        }
        return path;
    }

private:
    bool Read(json value) {
        Put(std::move(value));
        return true;
    }
    // Places a value where the parse is, and gives it back.
    json& Put(json value) {
        if (open_.empty()) return root_ = std::move(value);
        json& open = *open_.back();
        if (open.is_array()) return open.emplace_back(std::move(value));
        return *pending_value_ = std::move(value);
    }
    bool Open(json empty) {
        if (open_.size() >= static_cast<std::size_t>(kDeepestNesting)) {
            Fail(Path(), "objects and lists nested at most " + std::to_string(kDeepestNesting) + " deep",
                 "deeper nesting");
        }
        // An open list or object is the last of its parent's, and only its
        // own insides change until it closes: the pointer stays good.
        open_.push_back(&Put(std::move(empty)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    json& root_;
    std::vector<json*> open_;
    std::string pending_key_;
    json* pending_value_ = nullptr;  // the place made for the pending key's value
};

std::string FileStem(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

simhost::Scene ParseScene(const std::string& text, const std::string& fallback_name,
                          const simhost::Project& host_project) {
    json root;
    ReadRefusingRepeatedFields reader(root);
    try {
        json::sax_parse(text, &reader);
    } catch (const json::parse_error& e) {
        // The library's own words, less its exception tag.
        std::string what = e.what();
        const std::size_t tag_end = what.find("] ");
        if (tag_end != std::string::npos) what = what.substr(tag_end + 2);
        throw SceneError("not JSON: " + what);
    }
    const Object top(root, "", {"name", "composition", "layer", "camera", "effects"});
    simhost::Scene scene;
    scene.name = fallback_name;
    if (const json* name = top.Optional("name")) {
        // One line: it heads the summary, the exports and the plot.
        const std::string expected_name = "a text of one line, without control characters";
        scene.name = Text(*name, top.Path("name"), expected_name);
        for (char c : scene.name) {
            if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') Reject(top.Path("name"), expected_name, *name);
        }
    }
    ReadComposition(top.Required("composition", "the composition's width, height and frame_duration"),
                    top.Path("composition"), scene);
    ReadLayer(top.Required("layer", "the layer's duration (and optionally in_point and start)"), top.Path("layer"),
              scene);
    ReadCamera(top.Required("camera", CameraChoices()), top.Path("camera"), scene);
    if (const json* effects = top.Optional("effects")) {
        Array(*effects, top.Path("effects"), "a list of effects");
        for (std::size_t i = 0; i < effects->size(); ++i) {
            scene.effects.push_back(ReadEffect((*effects)[i], Child(top.Path("effects"), i), host_project));
        }
    }
    return scene;
}

simhost::Scene ReadSceneFile(const std::string& path, const simhost::Project& host_project) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw SceneError(path + ": cannot be read");
    std::ostringstream text;
    text << file.rdbuf();
    try {
        return ParseScene(text.str(), FileStem(path), host_project);
    } catch (const SceneError& e) {
        throw SceneError(path + ": " + e.what());
    }
}

}  // namespace dorvane_host
