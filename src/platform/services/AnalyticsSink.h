#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Takes analytics event names, one at a time. The game sends through Current(); the app
// installs a file sink in the data directory and tests install a recorder.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;

    // Checks the name and hands it on. Empty names and names with control characters are
    // refused with a warning: one event is one line of the log.
    void LogEvent(std::string_view eventName);
    static bool IsValidEventName(std::string_view eventName);

    // The installed sink, or one that only writes debug lines when none is installed.
    static AnalyticsSink& Current();
    // Replaces the current sink (nullptr: back to the default); returns the old one.
    static std::unique_ptr<AnalyticsSink> Install(std::unique_ptr<AnalyticsSink> sink);

    // Installs a sink for the life of a scope, then puts the previous one back.
    class Scope {
    public:
        explicit Scope(std::unique_ptr<AnalyticsSink> sink) : previous_(Install(std::move(sink))) {}
        ~Scope() { Install(std::move(previous_)); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::unique_ptr<AnalyticsSink> previous_;
    };

protected:
    virtual void Record(const std::string& eventName) = 0;
};

}  // namespace engine
