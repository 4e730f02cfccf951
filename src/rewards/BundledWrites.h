#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/services/DateTime.h"

namespace Kestrel {

// Store writes that belong together (a purchase's unlock and balance, a claim's bookkeeping
// and payout). Commit lands all of them in one store transaction, or, after a kill part-way,
// none of them.
class BundledWrites {
public:
    BundledWrites& SetInt(std::string key, int value);
    BundledWrites& SetString(std::string key, std::string value);
    // A stored moment, in its usual text form.
    BundledWrites& SetMoment(std::string key, engine::DateTime utc);
    BundledWrites& DeleteKey(std::string key);
    void Commit();

    // The balance after a credit (or, negative, a charge), kept within the stored range.
    static int CoinsPlus(long long delta);

    // Tests only: called after each applied write with its position, and with -1 once the
    // bundle has committed, to kill the process there.
    static inline void (*afterWrite)(int index) = nullptr;

private:
    struct Write {
        enum class Kind { Int, String, Moment, Delete } kind;
        std::string key;
        std::variant<int, std::string, engine::DateTime> value;
    };
    static void Apply(const std::vector<Write>& writes);
    std::vector<Write> writes_;
};

}  // namespace Kestrel
