#include "garage/GarageData.h"

#include "rewards/DataFileReader.h"

using Kestrel::DataFileReader;

std::optional<GarageData> GarageData::Load(const std::filesystem::path& file, const std::string& shownName,
                                           int truckCount) {
    DataFileReader in(file, shownName);
    GarageData out;
    if (in.ok()) {
        const auto& root = in.root();
        if (const auto* t = in.Field(root, "texts", "")) {
            Texts& x = out.texts;
            const std::pair<const char*, std::string*> fields[] = {
                {"title", &x.title},          {"go", &x.go},
                {"buy", &x.buy},              {"try", &x.tryTruck},
                {"earnCoins", &x.earnCoins},  {"paint", &x.paint},
                {"done", &x.done},            {"back", &x.back},
                {"home", &x.home},            {"locked", &x.locked},
                {"notEnoughCoins", &x.notEnoughCoins}, {"acceleration", &x.acceleration},
                {"health", &x.health},        {"topSpeed", &x.topSpeed}};
            for (const auto& [name, target] : fields) *target = in.String(*t, name, "texts");
        }
        if (const auto* trucks = in.Array(root, "trucks", "", 1)) {
            if (truckCount > 0 && static_cast<int>(trucks->size()) != truckCount)
                in.Fail("trucks", "lists " + std::to_string(trucks->size()) + " trucks but the catalogue has " +
                                      std::to_string(truckCount));
            for (std::size_t i = 0; i < trucks->size(); ++i) {
                const auto& e = (*trucks)[i];
                const std::string path = "trucks[" + std::to_string(i) + "]";
                Truck truck;
                truck.price = in.Int(e, "price", path, 0, 10'000'000);
                truck.acceleration = in.Float(e, "acceleration", path, 0.f, 1.f);
                truck.health = in.Float(e, "health", path, 0.f, 1.f);
                truck.topSpeed = in.Float(e, "topSpeed", path, 0.f, 1.f);
                out.trucks.push_back(truck);
            }
        }
    }
    if (!in.Report()) return std::nullopt;
    return out;
}

std::optional<GarageData> GarageData::LoadShipped(int truckCount) {
    return Load(DataFileReader::Shipped(kFileName), std::string("data/") + kFileName, truckCount);
}
