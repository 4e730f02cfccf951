#pragma once

#include <memory>
#include <utility>

namespace engine {

// The one installed implementation of a service (the save store, the wall clock, the
// analytics sink, the notification scheduler). Tests and the app install theirs; Install
// hands back the one it replaces.
template <class T>
class ServiceLocator {
public:
    static T* installed() { return Slot().get(); }
    static std::unique_ptr<T> Install(std::unique_ptr<T> service) { return std::exchange(Slot(), std::move(service)); }
    // The installed one, else what `makeDefault` returns, installed from then on.
    template <class MakeDefault>
    static T& Get(MakeDefault&& makeDefault) {
        auto& slot = Slot();
        if (!slot) slot = makeDefault();
        return *slot;
    }

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> service;
        return service;
    }
};

}  // namespace engine
