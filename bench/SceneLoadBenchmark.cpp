// How the cost of reading a scene file grows with its camera: one key a
// frame at 60 fps, as a camera tracker writes it, from 10,000 keys to an
// hour (216,000). Time per key stays flat when reading is linear.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "SceneFile.h"
#include "project/DefaultProject.h"

namespace {

std::string TrackedCameraScene(long long keys) {
    std::string text =
        R"({"name": "tracked", "composition": {"width": 1920, "height": 1080, "frame_duration": {"value": 1, "scale": 60}},)"
        R"( "layer": {"duration": {"value": 1, "scale": 60}}, "camera": {"keys": [)";
    for (long long i = 0; i < keys; ++i) {
        const double turn = static_cast<double>(i) / 100.0;
        text += (i == 0 ? "" : ", ") + std::string(R"({"time": {"value": )") + std::to_string(i) +
                R"(, "scale": 60}, "position": [)" + std::to_string(960.0 + 500.0 * std::cos(turn)) + ", 540, " +
                std::to_string(-2000.0 + 500.0 * std::sin(turn)) +
                R"(], "point_of_interest": [960, 540, 0], "zoom": 2666.7})";
    }
    return text + "]}}";
}

void ReadTrackedCamera(benchmark::State& state) {
    const simhost::Project project = simhost::DefaultProject();
    const std::string text = TrackedCameraScene(state.range(0));
    for (auto _ : state) {
        const simhost::Scene scene = dorvane_host::ParseScene(text, "tracked", project);
        benchmark::DoNotOptimize(scene.camera.keys.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["per_key"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(ReadTrackedCamera)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(216000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
