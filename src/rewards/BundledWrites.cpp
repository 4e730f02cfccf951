/*
 * Queues store writes in call order and lands them in one PrefStore transaction. The setters
 * append to writes_ and return the bundle so calls chain; Commit passes the list to Apply and then
 * empties it, so a bundle can be filled again. Nothing reaches the store before Commit, and a
 * bundle dropped without it writes nothing.
 */
#include "rewards/BundledWrites.h"

#include <algorithm>
#include <climits>

#include "platform/services/PrefStore.h"
#include "progress/Constant.h"
#include "progress/MomentStore.h"

namespace Kestrel {

using engine::PrefStore;

BundledWrites& BundledWrites::SetInt(std::string key, int value) {
    writes_.push_back({Write::Kind::Int, std::move(key), value});
    return *this;
}

BundledWrites& BundledWrites::SetString(std::string key, std::string value) {
    writes_.push_back({Write::Kind::String, std::move(key), std::move(value)});
    return *this;
}

BundledWrites& BundledWrites::SetMoment(std::string key, engine::DateTime utc) {
    writes_.push_back({Write::Kind::Moment, std::move(key), utc});
    return *this;
}

BundledWrites& BundledWrites::DeleteKey(std::string key) {
    // The 0 only fills the variant; Apply does not read the value of a Delete.
    writes_.push_back({Write::Kind::Delete, std::move(key), 0});
    return *this;
}

void BundledWrites::Apply(const std::vector<Write>& writes) {
    PrefStore& store = PrefStore::Instance();
    int index = 0;
    for (const Write& w : writes) {
        switch (w.kind) {
            case Write::Kind::Int: store.SetInt(w.key, std::get<int>(w.value)); break;
            case Write::Kind::String: store.SetString(w.key, std::get<std::string>(w.value)); break;
            case Write::Kind::Moment: MomentStore::WriteUtc(w.key, std::get<engine::DateTime>(w.value)); break;
            case Write::Kind::Delete: store.DeleteKey(w.key); break;
        }
        if (afterWrite) afterWrite(index);
        ++index;
    }
}

void BundledWrites::Commit() {
    if (writes_.empty()) return;
    // One store transaction: a stop anywhere inside lands none of the writes.
    PrefStore::Instance().Transaction([&] { Apply(writes_); });
    writes_.clear();
    if (afterWrite) afterWrite(-1);
}

int BundledWrites::CoinsPlus(long long delta) {
    // The sum is made in long long and clamped before the cast: 2,147,483,600 coins plus 100 gives
    // 2,147,483,647 instead of overflowing an int.
    return static_cast<int>(std::clamp<long long>(Constant::GetCoins() + delta, INT_MIN, INT_MAX));
}

}  // namespace Kestrel
