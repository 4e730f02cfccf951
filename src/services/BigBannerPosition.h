#pragma once

// Which side of the screen the large banner sits on.
enum class BigBannerPosition { Left = 0, Right = 1 };
