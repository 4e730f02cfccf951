#pragma once

#include <string>

// One line on how the run stands: its outcome and where every truck is. The recorder and
// the replay both log it, so two runs can be compared by eye or by a test.
class RunSummary {
public:
    static std::string Line();
    static std::string OutcomeName();
};
