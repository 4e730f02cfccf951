#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/PrefStore.h"

namespace {

// A store file in a fresh folder under /tmp, removed afterwards.
class TempStore {
public:
    // Without a folder the store stays in memory (the committed-write figures then skip),
    // rather than leaving a file in the working directory.
    TempStore() {
        std::string pattern = "/tmp/kt-store-bench-XXXXXX";
        if (mkdtemp(pattern.data())) dir_ = pattern;
        store = dir_.empty() ? engine::PrefStore::OpenInMemory()
                             : engine::PrefStore::Open(dir_ / engine::PrefStore::kFileName);
    }
    ~TempStore() {
        store.reset();
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

    // Closes the store and opens its file again, as a launch does.
    void Reopen() {
        store.reset();
        store = engine::PrefStore::Open(dir_ / engine::PrefStore::kFileName);
    }
    bool onFile() const { return !dir_.empty(); }

    std::unique_ptr<engine::PrefStore> store;

private:
    std::filesystem::path dir_;
};

// A store about the size the game keeps: counters, stars for every level, trucks, moments.
void Fill(engine::PrefStore& store) {
    store.SetInt("Coins", 4500);
    for (int mode = 1; mode <= 6; ++mode)
        for (int level = 1; level <= 20; ++level)
            store.SetInt("STARS_" + std::to_string(mode) + "_" + std::to_string(level), level % 4);
    for (int car = 0; car < 20; ++car) store.SetInt("CarLock" + std::to_string(car), car % 2);
    store.SetFloat("TotalAirTime", 3.5f);
    store.SetString("MUD_UNLOCK_TIME_", "-8584975396854775808");
}

void BM_GetInt(benchmark::State& state) {
    TempStore file;
    Fill(*file.store);
    const engine::PrefStore& store = *file.store;
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("Coins", 4500));
}
BENCHMARK(BM_GetInt);

void BM_GetIntAbsentKey(benchmark::State& state) {
    TempStore file;
    Fill(*file.store);
    const engine::PrefStore& store = *file.store;
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("deadlyUnlockedLevels", 1));
}
BENCHMARK(BM_GetIntAbsentKey);

void BM_GetIntThroughInstance(benchmark::State& state) {
    engine::PrefStore::Scope scope(engine::PrefStore::OpenInMemory());
    Fill(engine::PrefStore::Instance());
    for (auto _ : state) benchmark::DoNotOptimize(engine::PrefStore::Instance().GetInt("STARS_4_7", 0));
}
BENCHMARK(BM_GetIntThroughInstance);

void BM_SetIntCommitted(benchmark::State& state) {
    TempStore file;
    Fill(*file.store);
    int coins = 4500;
    for (auto _ : state) file.store->SetInt("Coins", ++coins);
    if (!file.store->persistent()) state.SkipWithError("the store did not reach its file");
}
BENCHMARK(BM_SetIntCommitted);

void BM_SetStringCommitted(benchmark::State& state) {
    TempStore file;
    Fill(*file.store);
    for (auto _ : state) file.store->SetString("HOURLY_BONUS_LAST_TIME_", "-8584975396854775808");
}
BENCHMARK(BM_SetStringCommitted);

void BM_SetIntThenSave(benchmark::State& state) {
    TempStore file;
    Fill(*file.store);
    int coins = 4500;
    for (auto _ : state) {
        file.store->SetInt("Sound", ++coins & 1);
        file.store->Save();
    }
}
BENCHMARK(BM_SetIntThenSave)->Unit(benchmark::kMicrosecond);

// A garage purchase: the balance and the unlock in one commit.
void BM_TransactionOfTwoWrites(benchmark::State& state) {
    TempStore file;
    Fill(*file.store);
    int coins = 4500;
    for (auto _ : state) {
        file.store->Transaction([&] {
            file.store->SetInt("Coins", ++coins);
            file.store->SetInt("CarLock3", coins & 1);
        });
    }
    if (!file.store->persistent()) state.SkipWithError("the store did not reach its file");
}
BENCHMARK(BM_TransactionOfTwoWrites);

// Opening at launch: the full check of the file and loading every entry.
void BM_OpenAGameSizedStore(benchmark::State& state) {
    TempStore file;
    if (!file.onFile()) {
        state.SkipWithError("no folder for the store");
        return;
    }
    Fill(*file.store);
    for (auto _ : state) file.Reopen();
    if (file.store->size() != 143) state.SkipWithError("the store did not load whole");
}
BENCHMARK(BM_OpenAGameSizedStore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
