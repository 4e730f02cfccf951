#pragma once

#include <utility>

// Writes that belong together (an opening's two keys, a grant's count) go through here, so
// they become one store transaction in a single place once the store has transactions.
class MenuStoreWrites {
public:
    template <class Writes>
    static void Together(Writes&& writes) {
        std::forward<Writes>(writes)();
    }
};
