#include "rewards/FlipCardTable.h"

#include "rewards/DataFileReader.h"

using Kestrel::DataFileReader;

std::optional<FlipCardTable> FlipCardTable::Load(const std::filesystem::path& file, const std::string& shownName) {
    DataFileReader in(file, shownName);
    FlipCardTable out;
    if (in.ok()) {
        const auto& root = in.root();
        out.title = in.String(root, "title", "");
        out.hint = in.String(root, "hint", "");
        out.backColor = in.Color(root, "backColor", "");
        if (const auto* faces = in.Array(root, "faces", "", 1)) {
            if (faces->size() > kMaxFaces)
                in.Fail("faces", "expected at most " + std::to_string(kMaxFaces) + " faces, one per reward level");
            for (std::size_t i = 0; i < faces->size(); ++i) {
                const std::string path = "faces[" + std::to_string(i) + "]";
                Face face;
                face.name = in.String((*faces)[i], "name", path);
                face.coins = in.Int((*faces)[i], "coins", path, 1, 1'000'000);
                face.color = in.Color((*faces)[i], "color", path);
                out.faces.push_back(face);
            }
        }
        if (const auto* cards = in.Array(root, "cards", "", 1))
            for (std::size_t i = 0; i < cards->size(); ++i)
                out.delays.push_back(in.Float((*cards)[i], "delay", "cards[" + std::to_string(i) + "]", 0.f, 60.f));
    }
    if (!in.Report()) return std::nullopt;
    return out;
}

std::optional<FlipCardTable> FlipCardTable::LoadShipped() {
    return Load(DataFileReader::Shipped(kFileName), std::string("data/") + kFileName);
}
