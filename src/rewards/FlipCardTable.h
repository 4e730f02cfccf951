#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"

// The hourly bonus's cards as the designers wrote them in data/flip_cards.json: the faces a
// card can turn up (one per reward level, with its coins) and each card's idle-shake delay.
struct FlipCardTable {
    struct Face {
        std::string name;
        int coins = 0;
        engine::Vector4 color{1.f};
    };
    std::vector<Face> faces;
    std::vector<float> delays;
    std::string title, hint;
    engine::Vector4 backColor{1.f};

    static constexpr const char* kFileName = "flip_cards.json";
    // Three reward levels at most (LessMoney, Money, MoreMoney).
    static constexpr int kMaxFaces = 3;
    static std::optional<FlipCardTable> Load(const std::filesystem::path& file, const std::string& shownName);
    static std::optional<FlipCardTable> LoadShipped();
};
