// A patch that changes one invoice in generated documents of 1, 20 and 50 MB.
// Each iteration measures, on the same bytes and disk:
//   patch        Store::patch: merge into the kept document, write with .bak
//   merge        that merge alone, in memory
//   cold         what a patch adds when the data file was changed by someone
//                else: read it, check it whole, index it, merge
//   write        writing the merged bytes with sync and rename (baseline)
//   naive        nlohmann: parse the whole document, merge, dump, same write
// and reports patch/write, merge/write, cold/write and naive/patch.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <unordered_map>

#include "bench/doc_gen.h"
#include "store/atomic_file.h"
#include "store/json_check.h"
#include "store/raw_json.h"
#include "store/patch.h"
#include "store/store.h"

namespace orbela::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string naiveMerge(const std::string& stored, const std::string& body, const std::string& stamp) {
  nlohmann::json doc = nlohmann::json::parse(stored);
  const nlohmann::json patch = nlohmann::json::parse(body);
  const nlohmann::json sets = patch.value("set", nlohmann::json::object());
  const nlohmann::json objs = patch.value("obj", nlohmann::json::object());
  for (const auto& [name, records] : sets.items()) {
    nlohmann::json& list = doc[name];
    std::unordered_map<std::string, size_t> index;
    for (size_t i = 0; i < list.size(); ++i) index[list[i].value("id", "")] = i;
    for (const nlohmann::json& record : records) {
      const std::string id = record.at("id");
      if (auto found = index.find(id); found != index.end()) {
        list[found->second] = record;
      } else {
        index[id] = list.size();
        list.push_back(record);
      }
    }
  }
  for (const auto& [key, value] : objs.items()) doc[key] = value;
  doc["meta"]["updatedAt"] = stamp;
  return doc.dump();
}

// A scratch data directory holding a generated document of `megabytes`.
struct Setup {
  fs::path dir;
  store::Store store;
  std::string patchBody;

  explicit Setup(size_t megabytes)
      : dir(fs::temp_directory_path() / ("orbela-bench-" + std::to_string(megabytes))),
        store(store::Store::newStore(dir)) {
    fs::remove_all(dir);
    GeneratedDoc doc = generateDocument(megabytes * 1000 * 1000);
    std::string invoice = doc.middleInvoice;
    invoice.replace(invoice.find(R"("status":"sent")"), 15, R"("status":"paid")");
    patchBody = R"({"set":{"invoices":[)" + invoice +
                R"(]},"obj":{"meta":{"updatedAt":"2024-06-01T00:00:00.000Z","lastBackup":"","lang":"ja"}}})";
    (void)store.save(doc.json);
  }
  ~Setup() { fs::remove_all(dir); }
};

void BM_PatchOneInvoice(benchmark::State& state) {
  Setup setup(static_cast<size_t>(state.range(0)));
  const fs::path baselineFile = setup.dir / "baseline.json";
  store::Store::PatchResult result;
  std::shared_ptr<const std::string>& merged = result.merged;
  {  // the first write of the day also writes the daily copy; keep it out of the figures
    std::string body = setup.patchBody;
    store::Patch patch;
    (void)store::parsePatch(body, &patch);
    (void)setup.store.patch(patch, &result);
  }
  store::IndexedDoc kept;
  {
    auto text = std::make_shared<std::string>(setup.store.read());
    store::padForParsing(*text);
    (void)store::indexDocument(text, &kept);
  }
  double patchSeconds = 0, mergeSeconds = 0, coldSeconds = 0, writeSeconds = 0, naiveSeconds = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    std::string body = setup.patchBody;
    store::Patch patch;
    Status status = store::parsePatch(body, &patch);
    if (status) status = setup.store.patch(patch, &result);
    const double patchTime = secondsSince(start);
    if (!status) state.SkipWithError(status.message().c_str());
    state.SetIterationTime(patchTime);
    patchSeconds += patchTime;

    store::IndexedDoc inMemory;
    start = Clock::now();
    status = store::mergeIndexed(kept, patch, "2025-01-01T00:00:00.000Z", &inMemory);
    mergeSeconds += secondsSince(start);

    start = Clock::now();
    std::string stored = setup.store.read();
    std::string fromCold;
    if (store::isOneJsonValue(stored)) {
      status = store::mergePatch(stored, patch, "2025-01-01T00:00:00.000Z", &fromCold);
    }
    coldSeconds += secondsSince(start);

    start = Clock::now();
    if (Status written = store::atomicWrite(baselineFile, *merged); !written) {
      state.SkipWithError(written.message().c_str());
    }
    writeSeconds += secondsSince(start);

    start = Clock::now();
    const std::string naive = naiveMerge(setup.store.read(), setup.patchBody, "2025-01-01T00:00:00.000Z");
    (void)store::atomicWrite(baselineFile, naive);
    naiveSeconds += secondsSince(start);
  }
  state.counters["MB"] = static_cast<double>(merged->size()) / 1e6;
  state.counters["patch/write"] = patchSeconds / writeSeconds;
  state.counters["merge/write"] = mergeSeconds / writeSeconds;
  state.counters["cold/write"] = coldSeconds / writeSeconds;
  state.counters["naive/patch"] = naiveSeconds / patchSeconds;
}

BENCHMARK(BM_PatchOneInvoice)->Arg(1)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatchOneInvoice)->Arg(20)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatchOneInvoice)->Arg(50)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbela::bench
