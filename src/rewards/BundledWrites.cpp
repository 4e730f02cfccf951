#include "rewards/BundledWrites.h"

#include <nlohmann/json.hpp>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>

#include "menu/MomentStore.h"
#include "platform/core/Log.h"
#include "platform/services/PrefStore.h"
#include "progress/Constant.h"

namespace Kestrel {

using engine::Log;
using engine::PrefStore;
using nlohmann::json;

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
    json journal = json::array();
    for (const Write& w : writes_) {
        switch (w.kind) {
            case Write::Kind::Int: journal.push_back({{"int", w.key}, {"value", std::get<int>(w.value)}}); break;
            case Write::Kind::String:
                journal.push_back({{"string", w.key}, {"value", std::get<std::string>(w.value)}});
                break;
            case Write::Kind::Moment:
                journal.push_back({{"moment", w.key}, {"ticks", std::get<engine::DateTime>(w.value).ticks()}});
                break;
            case Write::Kind::Delete: journal.push_back({{"delete", w.key}}); break;
        }
    }
    PrefStore& store = PrefStore::Instance();
    store.SetString(kJournalKey, journal.dump());
    if (afterWrite) afterWrite(-1);
    Apply(writes_);
    store.DeleteKey(kJournalKey);
    writes_.clear();
}

int BundledWrites::CoinsPlus(long long delta) {
    return static_cast<int>(std::clamp<long long>(Constant::GetCoins() + delta, INT_MIN, INT_MAX));
}

void BundledWrites::Recover() {
    PrefStore& store = PrefStore::Instance();
    if (!store.HasKey(kJournalKey)) return;
    std::vector<Write> writes;
    try {
        const json journal = json::parse(store.GetString(kJournalKey));
        if (!journal.is_array()) throw std::runtime_error("not a list of writes");
        for (const json& w : journal) {
            if (w.contains("int"))
                writes.push_back({Write::Kind::Int, w.at("int").get<std::string>(), w.at("value").get<int>()});
            else if (w.contains("string"))
                writes.push_back(
                    {Write::Kind::String, w.at("string").get<std::string>(), w.at("value").get<std::string>()});
            else if (w.contains("moment")) {
                const auto utc = engine::DateTime::FromTicks(w.at("ticks").get<std::int64_t>());
                if (!utc) throw std::runtime_error("a moment out of range");
                writes.push_back({Write::Kind::Moment, w.at("moment").get<std::string>(), *utc});
            } else
                writes.push_back({Write::Kind::Delete, w.at("delete").get<std::string>(), 0});
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("BundledWrites: dropping an unreadable pending bundle (") + e.what() + ")");
        store.DeleteKey(kJournalKey);
        return;
    }
    Log::Info("BundledWrites: finishing " + std::to_string(writes.size()) + " writes a stop interrupted");
    Apply(writes);
    store.DeleteKey(kJournalKey);
}

}  // namespace Kestrel
