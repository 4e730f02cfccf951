#include "data/GameData.h"

#include "platform/services/AssetPath.h"

namespace {

std::string& OverriddenRoot() {
    static std::string root;
    return root;
}

}  // namespace

std::string GameData::Root() {
    if (!OverriddenRoot().empty()) return OverriddenRoot();
    // $KT_DATA_DIR, the installed data beside the program, else the source tree's.
    return engine::AssetPath::Root().lexically_normal().string();
}

void GameData::OverrideRoot(const std::string& root) { OverriddenRoot() = root; }
