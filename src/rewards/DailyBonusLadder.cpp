#include "rewards/DailyBonusLadder.h"

#include "rewards/DataFileReader.h"

namespace Kestrel {

std::string WithAmount(std::string text, int amount) {
    const std::string token = "{amount}", value = std::to_string(amount);
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
    return text;
}

std::optional<DailyBonusLadder> DailyBonusLadder::Load(const std::filesystem::path& file,
                                                       const std::string& shownName, int truckCount) {
    DataFileReader in(file, shownName);
    DailyBonusLadder out;
    if (in.ok()) {
        const auto& root = in.root();
        out.title = in.String(root, "title", "");
        out.coinsReward = in.String(root, "coinsReward", "");
        out.truckReward = in.String(root, "truckReward", "");
        out.ownedTruckReward = in.String(root, "ownedTruckReward", "");
        if (const auto* entries = in.Array(root, "entries", "", 1)) {
            for (std::size_t i = 0; i < entries->size(); ++i) {
                const auto& e = (*entries)[i];
                const std::string path = "entries[" + std::to_string(i) + "]";
                Entry entry;
                const std::string type = in.String(e, "type", path);
                if (type == "coins") {
                    entry.type = BonusType::Coins;
                    entry.integer = in.Int(e, "coins", path, 1, 1'000'000);
                } else if (type == "truck") {
                    entry.type = BonusType::Truck;
                    entry.integer = in.Int(e, "truck", path, 1, truckCount > 0 ? truckCount - 1 : 1'000);
                    entry.coinValue = in.Int(e, "coins", path, 1, 1'000'000);
                } else if (!type.empty()) {
                    in.Fail(path + ".type", "expected \"coins\" or \"truck\"");
                }
                entry.color = in.Color(e, "color", path);
                out.entries.push_back(entry);
            }
        }
    }
    if (!in.Report()) return std::nullopt;
    return out;
}

std::optional<DailyBonusLadder> DailyBonusLadder::LoadShipped(int truckCount) {
    return Load(DataFileReader::Shipped(kFileName), std::string("data/") + kFileName, truckCount);
}

}  // namespace Kestrel
