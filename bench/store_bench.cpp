// Saving the whole document of 1, 20 and 50 MB. Each iteration measures, on
// the same bytes and disk:
//   write  the bytes to a temporary file, synced, renamed, directory synced
//   save   the store's save: JSON check, the same write with .bak, daily copy
//   api    the whole /api/save request over loopback to the real executable
// and reports save/write and api/write.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_util.h"
#include "bench/doc_gen.h"
#include "store/atomic_file.h"
#include "store/store.h"

namespace orbela::bench {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_SaveWholeDocument(benchmark::State& state) {
  const std::string doc =
      generateDocument(static_cast<size_t>(state.range(0)) * 1000 * 1000).json;
  TempDir dir("save");
  store::Store store = store::Store::newStore(dir.path());
  (void)store.save(doc);  // the day's first write also writes the daily copy
  ServerProcess server;
  auto client = server.client();
  (void)client->Post("/api/save", doc, "application/json");

  double writeSeconds = 0, saveSeconds = 0, apiSeconds = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    if (!store::atomicWrite(dir.path() / "baseline.json", doc)) state.SkipWithError("write failed");
    writeSeconds += secondsSince(start);

    start = Clock::now();
    if (!store.save(doc)) state.SkipWithError("save failed");
    const double saveTime = secondsSince(start);
    saveSeconds += saveTime;
    state.SetIterationTime(saveTime);

    start = Clock::now();
    auto reply = client->Post("/api/save", doc, "application/json");
    if (!reply || reply->status != 200) state.SkipWithError("request failed");
    apiSeconds += secondsSince(start);
  }
  state.counters["MB"] = static_cast<double>(doc.size()) / 1e6;
  state.counters["save/write"] = saveSeconds / writeSeconds;
  state.counters["api/write"] = apiSeconds / writeSeconds;
}

BENCHMARK(BM_SaveWholeDocument)->Arg(1)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWholeDocument)->Arg(20)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWholeDocument)->Arg(50)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbela::bench
