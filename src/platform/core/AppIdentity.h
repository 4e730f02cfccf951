#pragma once

#include <string>
#include <utility>

namespace engine {

// Who the program is, as the game tells the platform before anything runs: the window's
// title, the program's name in messages, and the folder its data and cache go in.
struct AppIdentity {
    std::string title = "Untitled";
    std::string programName = "game";
    std::string folderName = "game";

    static const AppIdentity& Current() { return Slot(); }
    static void Set(AppIdentity identity) { Slot() = std::move(identity); }

private:
    static AppIdentity& Slot() {
        static AppIdentity identity;
        return identity;
    }
};

}  // namespace engine
