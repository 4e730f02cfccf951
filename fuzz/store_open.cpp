// prefs.db as any bytes at all: opening never crashes, and a write made afterwards is never lost.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/services/PrefStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    fuzz::Quiet();
    const auto file = fuzz::FreshFolder() / PrefStore::kFileName;
    fuzz::WriteFile(file, fuzz::Text(data, size));
    auto store = PrefStore::Open(file);
    if (!store->persistent()) fuzz::Fail("a damaged file stopped the store saving");
    // Counted before the writes, as the yardstick for the last check.
    const std::size_t loaded = store->size();
    store->Transaction([&] {
        store->SetInt("Coins", 5500);
        store->SetString("MUD_UNLOCK_TIME_", "-8584975396854775808");
    });
    // The first store is closed before the file is opened again, so the values below come from the
    // file and not from its memory.
    store.reset();
    store = PrefStore::Open(file);
    if (store->GetInt("Coins") != 5500 || store->GetString("MUD_UNLOCK_TIME_") != "-8584975396854775808")
        fuzz::Fail("a committed write was lost on reopening");
    // The two writes may add keys or replace them, so the size can grow but must not shrink.
    if (store->size() < loaded) fuzz::Fail("entries that loaded were lost on reopening");
    return 0;
}
