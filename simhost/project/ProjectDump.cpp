/*
 * Writes a project as text, one line per composition, layer, effect, parameter and keyframe, with
 * deeper items indented further. Names, values and key times are written as hex of their bytes in
 * memory, so two dumps are equal only when those bytes are.
 */
#include "project/ProjectDump.h"

#include <cstdio>
#include <sstream>

namespace simhost {

namespace {

// Writes two lowercase digits per byte, in memory order: bytes 0x0a, 0xff give "0aff", and a size
// of zero gives "". The buffer holds two digits and snprintf's terminator.
std::string HexDigits(const void* data, size_t size) {
    std::string out;
    const auto* bytes = static_cast<const unsigned char*>(data);
    char buffer[4];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(buffer, sizeof(buffer), "%02x", bytes[i]);
        out += buffer;
    }
    return out;
}

// Writes the UTF-16 code units' bytes in the machine's order, so on a little-endian machine "A"
// gives "4100".
std::string Text(const std::u16string& text) { return HexDigits(text.data(), text.size() * sizeof(char16_t)); }

// Covers every byte of the record, whichever member is in use.
std::string Value(const AEGP_StreamVal2& value) { return HexDigits(&value, sizeof(value)); }

}  // namespace

std::string DumpProject(const Project& project) {
    std::ostringstream out;
    const Composition& comp = project.comp;
    // A composition without a camera reports 0 keys.
    out << "comp " << comp.width << "x" << comp.height << " frame " << comp.frame_duration.value << "/"
        << comp.frame_duration.scale << " camera keys " << (comp.camera ? comp.camera->KeyCount() : 0) << "\n";
    for (const Layer& layer : comp.layers) {
        out << "layer " << layer.id << " " << Text(layer.name) << " in " << layer.in_point.value << "/"
            << layer.in_point.scale << " dur " << layer.duration.value << "/" << layer.duration.scale << "\n";
        for (const EffectInstance& effect : layer.effects) {
            out << " effect " << effect.uid << " key " << effect.key << " name " << Text(effect.name) << " flags "
                << effect.flags << "\n";
            for (size_t i = 0; i < effect.params.size(); ++i) {
                const Stream& stream = effect.params[i];
                out << "  param " << i << " type " << stream.type << " name " << Text(stream.name) << " value "
                    << Value(stream.value) << (stream.expression ? " expr " + stream.expression->text : "")
                    << "\n";
                for (const Keyframe& key : stream.keyframes) {
                    // The time is written as raw bytes rather than as a decimal number, so no
                    // rounding can make two different times look the same.
                    out << "   key " << HexDigits(&key.layer_seconds, sizeof(key.layer_seconds)) << " "
                        << Value(key.value) << "\n";
                }
            }
        }
    }
    return out.str();
}

}  // namespace simhost
