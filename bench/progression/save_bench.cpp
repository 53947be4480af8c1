// Cost of the level select's per-frame save: unchanged (the common case: one existence
// check and a comparison) and changed (a real atomic write of 395 bytes).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/runtime.h"
#include "progression/savesystem.h"

namespace {

std::string benchDir() {
    auto d = std::filesystem::temp_directory_path() / ("shapes-bench-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d.string();
}

void BM_SaveUnchanged(benchmark::State& state) {
    engine::Runtime rt(benchDir());
    game::saveunlock r;
    r.levvel2 = 1;
    game::savesystem::save(rt, r);
    long before = game::savesystem::writes();
    for (auto _ : state) game::savesystem::save(rt, r);
    state.counters["writes"] = static_cast<double>(game::savesystem::writes() - before);
}
BENCHMARK(BM_SaveUnchanged);

void BM_SaveChanged(benchmark::State& state) {
    engine::Runtime rt(benchDir());
    game::saveunlock r;
    int i = 0;
    for (auto _ : state) {
        r.levvel20 = ++i;
        game::savesystem::save(rt, r);
    }
}
BENCHMARK(BM_SaveChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
