#pragma once
// What the mapping benchmarks share: a bare parse of the reply text as the baseline, and the
// mapping timed against it, reported as "x_parse" (time per reply divided by the parse's).
#include "platform/foundation/Json.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace mappingbench {

// Seconds per parse of the text, measured once in this run.
inline double parseSeconds(const std::string& text)
{
    using clock = std::chrono::steady_clock;
    int rounds = 0;
    auto start = clock::now();
    double elapsed = 0;
    do {
        benchmark::DoNotOptimize(Json::parse(text));
        ++rounds;
        elapsed = std::chrono::duration<double>(clock::now() - start).count();
    } while (elapsed < 0.5 || rounds < 5);
    return elapsed / rounds;
}

// The parse alone.
inline void benchParse(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(text));
    state.counters["bytes"] = double(text.size());
}

// Maps the text onto R from the parsed value, or from the text when `includeParse`; `mapped`,
// when given, checks each record outside the timed part.
template <class R>
void benchMap(benchmark::State& state, const std::string& text, bool includeParse,
              const std::function<bool(const std::shared_ptr<R>&)>& mapped = nullptr)
{
    static const double parseTime = parseSeconds(text); // once per record type: one text each
    Json value = Json::parse(text);
    using clock = std::chrono::steady_clock;
    double total = 0;
    for (auto _ : state) {
        auto start = clock::now();
        auto record = includeParse ? R::map(Json::parse(text)) : R::map(value);
        benchmark::DoNotOptimize(record);
        total += std::chrono::duration<double>(clock::now() - start).count();
        if (mapped && !mapped(record))
            state.SkipWithError("the reply did not map");
    }
    state.counters["x_parse"] = (total / double(state.iterations())) / parseTime;
}

} // namespace mappingbench
