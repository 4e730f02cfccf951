#pragma once

#include <string>

#include "platform/services/DateTime.h"
#include <variant>
#include <vector>

namespace Kestrel {

// Store writes that belong together (a purchase's unlock and balance, a claim's bookkeeping
// and payout). Commit lands all of them or, after a kill part-way, none until the next start
// finishes them: the whole bundle is written first as one value, then applied, then cleared,
// and Recover() replays a bundle that is still there. Values are absolute, so a replay of
// writes that had already landed changes nothing.
class BundledWrites {
public:
    static constexpr const char* kJournalKey = "PENDING_WRITES_";

    BundledWrites& SetInt(std::string key, int value);
    BundledWrites& SetString(std::string key, std::string value);
    // A stored moment, in its usual text form.
    BundledWrites& SetMoment(std::string key, engine::DateTime utc);
    BundledWrites& DeleteKey(std::string key);
    void Commit();

    // Finishes a bundle a kill interrupted; a journal that does not parse is dropped with an
    // error line (it was never applied: the journal is written before any of its writes).
    static void Recover();
    // The balance after a credit (or, negative, a charge), kept within the stored range.
    static int CoinsPlus(long long delta);

    // Tests only: called after each applied write with its position, to kill the process there.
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
