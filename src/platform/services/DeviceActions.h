#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the game asks of the device besides drawing: a short vibration, opening an address
// outside the game, and quitting. Tests replace the vibrator and the launcher.
class DeviceActions {
public:
    // Starts a program from an argument vector (argv[0] is the program); true when started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    using Vibrator = std::function<void(int milliseconds)>;

    static constexpr int kVibrationMilliseconds = 400;

    // Rumbles every open game controller; without one it does nothing (and says so at debug level).
    static void Vibrate();
    // Vibrations asked for since start-up (or the last ResetCounters).
    static int vibrationCount();

    // Only http, https and market addresses are opened, through the desktop opener as a single
    // argument; anything else is refused with a log line. True when the opener started.
    static bool OpenURL(std::string_view address);
    static bool IsOpenableAddress(std::string_view address);

    // Asks the app's main loop to end after the current frame.
    static void Quit();
    static bool quitRequested();

    // Replace the defaults (SDL rumble, xdg-open); an empty function puts the default back.
    // Each returns the previous replacement.
    static Vibrator SetVibrator(Vibrator vibrator);
    static Launcher SetLauncher(Launcher launcher);
    static void ResetCounters();  // vibration count and the quit flag

    // The default launcher: posix_spawnp without a shell, the child reaped in the background.
    static bool SpawnDetached(const std::vector<std::string>& argv);
};

}  // namespace engine
