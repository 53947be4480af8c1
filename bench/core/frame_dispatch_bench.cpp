// Cost of the frame dispatch: N active components with a trivial per-frame step, one frame
// per iteration (no physics step in most frames, as at 60 frames per second).
#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"

namespace {

struct Tick : engine::Component {
    int n = 0;
    void onFrame() override { ++n; }
};

void BM_FrameDispatch(benchmark::State& state) {
    engine::Runtime rt("/tmp/shapes-bench");
    auto& scene = rt.newScene();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) scene.createObject("o" + std::to_string(i)).add<Tick>();
    rt.time().setPhysicsStep(1000.0f);  // measure dispatch alone
    rt.frame(1.0f / 60.0f);
    for (auto _ : state) rt.frame(1.0f / 60.0f);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(1000)->Arg(10000);

// Components that override nothing cost nothing per frame.
void BM_FrameWithInertComponents(benchmark::State& state) {
    struct Inert : engine::Component {};
    engine::Runtime rt("/tmp/shapes-bench");
    auto& scene = rt.newScene();
    for (int i = 0; i < 1000; ++i) scene.createObject("o").add<Inert>();
    rt.time().setPhysicsStep(1000.0f);
    for (auto _ : state) rt.frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithInertComponents);

}  // namespace
