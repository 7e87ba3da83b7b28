// What switching a subtree off and on costs: a panel of 20 objects (a root, four rows of three
// items and three labels, as a pop-up's or a recycled toy's objects are), one component on
// each that counts its enable and disable steps. The "allocs" counter is the point: a show or
// hide must not allocate.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alloc_counter.h"
#include "platform/engine.h"

namespace squish::bench {
namespace {

class Counted : public Component {
public:
    void OnEnable() override { ++changes; }
    void OnDisable() override { ++changes; }
    int changes = 0;
};

void BM_ActivationSubtree(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    GameObject& root = engine.CreateObject("panel");
    std::vector<Counted*> counted{&root.AddComponent<Counted>()};
    int objects = 1;
    for (int r = 0; r < 4; ++r) {
        GameObject& row = engine.CreateObject("row", &root.transform());
        counted.push_back(&row.AddComponent<Counted>());
        ++objects;
        for (int i = 0; i < 3 && objects < 20; ++i, ++objects)
            counted.push_back(&engine.CreateObject("item", &row.transform()).AddComponent<Counted>());
    }
    while (objects < 20) {
        counted.push_back(&engine.CreateObject("label", &root.transform()).AddComponent<Counted>());
        ++objects;
    }
    engine.RunFrame(1.0f / 60.0f);
    root.SetActive(false);  // the first change grows the engine's visiting stack
    root.SetActive(true);
    auto changes = [&] {
        long long n = 0;
        for (const Counted* c : counted) n += c->changes;
        return n;
    };
    const long long before = changes();
    AllocationWatch watch;
    for (auto _ : state) {
        root.SetActive(false);
        root.SetActive(true);
    }
    watch.Report(state);
    state.counters["objects"] = objects;
    if (changes() - before != 2LL * objects * static_cast<long long>(state.iterations()))
        state.SkipWithError("not every object of the panel saw each hide and show");
}
// One iteration is a hide and a show of the 20 objects.
BENCHMARK(BM_ActivationSubtree);

}  // namespace
}  // namespace squish::bench
