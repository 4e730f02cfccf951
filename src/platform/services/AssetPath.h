#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Where the game's data files (trucks, levels, texts) are read from, in this order:
//   $KT_DATA_DIR, when set;
//   <program folder>/../share/<folder>/data, where `cmake --install` puts them;
//   the source tree's data/ folder, for a program run from its build folder.
// <folder> is the AppIdentity folder name.
class AssetPath {
public:
    static std::filesystem::path Root();
    // A file under the data folder (`relative` such as "levels/derby/1.json").
    static std::filesystem::path Of(const std::string& relative) { return Root() / relative; }
    // The lookup itself, for a given program folder; tests pass theirs.
    static std::filesystem::path RootFor(const std::filesystem::path& programFolder);
    // The folder of the running program (from /proc/self/exe); empty when unknown.
    static std::filesystem::path ProgramFolder();
};

}  // namespace engine
