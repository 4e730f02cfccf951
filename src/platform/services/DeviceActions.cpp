/*
 * Carries out requests that reach outside the game: rumble, opening an address, quitting. Vibrate
 * and OpenURL copy their replaceable hook under a mutex and call the copy after unlocking, falling
 * back to SDL or a spawned xdg-open when the hook is empty. An address has to pass
 * IsOpenableAddress before it reaches a launcher. The vibration count and the quit flag are
 * atomics and need no lock; Quit only raises the flag, which takes effect when a caller polls
 * quitRequested.
 */
#include "platform/services/DeviceActions.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/Log.h"

extern char** environ;

namespace engine {

namespace {

std::mutex hooksMutex;
DeviceActions::Vibrator vibrator;
DeviceActions::Launcher launcher;
std::atomic<int> vibrations{0};
std::atomic<bool> quitFlag{false};

void RumbleControllers(int milliseconds) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        Log::Debug("Device: no game controller support running; vibration skipped");
        return;
    }
    int rumbled = 0;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // This looks up a controller that is already open and opens nothing itself, so there is no
        // handle to close here.
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (!controller) continue;  // attached but not opened by the app
        if (SDL_GameControllerRumble(controller, 0xFFFF, 0xFFFF, static_cast<Uint32>(milliseconds)) == 0) ++rumbled;
    }
    if (rumbled == 0) Log::Debug("Device: no open game controller can rumble; vibration skipped");
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

void DeviceActions::Vibrate() {
    ++vibrations;
    Vibrator custom;
    {
        // Held only for the copy: a hook that called SetVibrator while running would otherwise
        // deadlock on this non-recursive mutex.
        std::lock_guard lock(hooksMutex);
        custom = vibrator;
    }
    if (custom) {
        custom(kVibrationMilliseconds);
    } else {
        RumbleControllers(kVibrationMilliseconds);
    }
}

int DeviceActions::vibrationCount() { return vibrations.load(); }

bool DeviceActions::IsOpenableAddress(std::string_view address) {
    std::size_t schemeLength = 0;
    for (std::string_view scheme : {"http://", "https://", "market://"})
        if (StartsWithNoCase(address, scheme)) schemeLength = scheme.size();
    // Something must follow the scheme, and for web addresses it must be a host.
    if (schemeLength == 0 || address.size() == schemeLength) return false;
    if (address[schemeLength] == '/') return false;
    // The opener gets the address as one argument, but an address with spaces or control
    // characters is malformed anyway, and a newline could forge lines in logs.
    for (char c : address) {
        // Where char is signed, UTF-8 bytes above 0x7F would be negative and fail the <= 0x20
        // test; the cast lets them through.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool DeviceActions::OpenURL(std::string_view address) {
    if (!IsOpenableAddress(address)) {
        // A refused address may be long or hold line breaks, so the log shows at most 200 bytes
        // with control characters masked.
        std::string shown(address.substr(0, 200));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
        Log::Warning("Device: refused to open the address \"" + shown +
                     "\" (only http, https and market addresses are opened)");
        return false;
    }
    Launcher custom;
    {
        std::lock_guard lock(hooksMutex);
        custom = launcher;
    }
    const std::vector<std::string> argv = {"xdg-open", std::string(address)};
    const bool started = custom ? custom(argv) : SpawnDetached(argv);
    if (started) {
        Log::Info("Device: opening " + std::string(address));
    } else {
        Log::Error("Device: could not start the desktop opener for " + std::string(address));
    }
    return started;
}

bool DeviceActions::SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow from argv, which outlives the spawn call; the null added after them ends
    // the list for posix_spawnp.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // The error comes back as the return value, not in errno, hence strerror(rc) below.
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        Log::Error("Device: could not start " + argv[0] + ": " + std::strerror(rc));
        return false;
    }
    // Reap the opener when it exits so no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void DeviceActions::Quit() {
    // exchange returns the old value, so repeated requests log once.
    if (!quitFlag.exchange(true)) Log::Info("Device: quit requested");
}

bool DeviceActions::quitRequested() { return quitFlag.load(); }

DeviceActions::Vibrator DeviceActions::SetVibrator(Vibrator replacement) {
    std::lock_guard lock(hooksMutex);
    return std::exchange(vibrator, std::move(replacement));
}

DeviceActions::Launcher DeviceActions::SetLauncher(Launcher replacement) {
    std::lock_guard lock(hooksMutex);
    return std::exchange(launcher, std::move(replacement));
}

void DeviceActions::ResetCounters() {
    vibrations = 0;
    quitFlag = false;
}

}  // namespace engine
