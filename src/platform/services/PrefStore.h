#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace engine {

struct PrefStoreOptions {
    // Never write the file: changes stay in memory and the first refused write is logged.
    bool readOnly = false;
    // How long a write waits while another process is writing the same store.
    int busyTimeoutMs = 2000;
};

// The persistent key-value store: 32-bit int, float and string values under case-sensitive
// keys. Reads come from memory. Every change is committed to the file before the call
// returns, so a crash or kill right after it loses nothing; Save() also makes it safe from
// power loss. When the file cannot be written the game runs on with the values in memory and
// keeps retrying; a file that is not a readable store is moved aside and a fresh one started,
// with every entry that could still be read (each carries a checksum) copied into it. A file
// that can be read but not written (read-only folder or mount, a full disk) is loaded as it is
// and changes are kept in memory.
class PrefStore {
public:
    static constexpr std::string_view kFileName = "prefs.db";

    // Never fails: when the file cannot be used the store lives in memory only (logged).
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file, PrefStoreOptions options = {});
    static std::unique_ptr<PrefStore> OpenInMemory();
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // A read returns the default when the key is absent or holds another kind; it never
    // creates the key.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

    // A write replaces the key whatever kind it held.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void Save();

    // Writes that belong together land in the file together, or not at all:
    //
    //     store.Transaction([&] {
    //         store.SetInt("Coins", coins - price);
    //         store.SetInt("CarLock" + std::to_string(index), 1);
    //     });
    //
    // Every Set/Delete in the body is visible to reads at once and is committed in one step
    // when the body returns; a kill before that leaves none of them in the file. When the body
    // throws, its writes are undone in memory too, nothing reaches the file, and the exception
    // goes on to the caller. A Transaction inside another joins it: its writes commit with the
    // outermost one, and one that throws (and is caught inside the outer body) undoes only its
    // own writes. Save() inside a body waits for the outermost one to end. If the commit cannot
    // reach the file the writes stay in memory and are retried together with later writes,
    // like a single failed write.
    void Transaction(const std::function<void()>& body);
    bool inTransaction() const { return !undo_.empty(); }

    // The file behind the store; empty for an in-memory one.
    const std::filesystem::path& path() const { return path_; }
    // True when changes are reaching the file (false in memory, or while writes fail).
    bool persistent() const;
    std::size_t size() const { return values_.size(); }

    // The store the game uses: the installed one, or an in-memory one when none is.
    static PrefStore& Instance();
    // Replaces the current store (nullptr: a fresh in-memory one next time); returns the old one.
    static std::unique_ptr<PrefStore> Install(std::unique_ptr<PrefStore> store);

    // Installs a store for the life of a scope, then puts the previous one back.
    class Scope {
    public:
        explicit Scope(std::unique_ptr<PrefStore> store) : previous_(Install(std::move(store))) {}
        ~Scope() { Install(std::move(previous_)); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::unique_ptr<PrefStore> previous_;
    };

    // The file side (PrefStoreConnection.h); nothing callers can use.
    struct Connection;

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    PrefStore();
    void Put(std::string_view key, Value value);
    void Erase(std::string_view key);
    // Remembers the key's state before its first change inside the innermost transaction.
    void RememberForUndo(std::string_view key);
    void UndoLevel();
    void EndLevel();
    // Writes the key's current state (its value, or its absence) to the file.
    void Persist(std::string_view key);
    bool WriteUnsaved();
    // Begins, writes every unsaved key and commits; rolls back on failure.
    int WriteUnsavedOnce();
    void WriteFailed(std::string_view what);
    void WriteSucceeded();

    std::filesystem::path path_;
    std::unique_ptr<Connection> connection_;
    ValueMap values_;
    // Keys whose last change has not reached the file yet.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> unsaved_;
    bool failing_ = false;

    // One list per open transaction level: what each key held before that level changed it.
    struct Undo {
        std::string key;
        std::optional<Value> previous;
    };
    std::vector<std::vector<Undo>> undo_;
    // Keys changed by the open transaction, written when the outermost level ends.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> touched_;
    bool saveRequested_ = false;
};

}  // namespace engine
