#pragma once

namespace engine {

// The mixer's groups: every source plays through one, and each group has its own level, so
// a player can turn the effects down without touching the music.
enum class AudioBus { Effects, Music };

inline constexpr int kAudioBusCount = 2;

}  // namespace engine
