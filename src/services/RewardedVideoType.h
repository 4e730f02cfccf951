#pragma once

// What a rewarded video was asked for. The reward event carries no type: every screen that
// offers videos keeps one of these and grants by it.
enum class RewardedVideoType { MoreCoins = 0, TryFreeTruck = 1, DoubleReward = 2 };
