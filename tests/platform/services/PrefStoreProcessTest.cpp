/*
 * Checks with real processes that a store keeps committed writes when its writer is killed or when
 * two writers run at once. Spawn forks a child that writes and reports over a Pipe, while the
 * parent reads the reports, kills or releases the child, reaps it, and then opens the same file
 * itself. A report is sent only after its write has been committed, so whatever the parent has
 * read must be in the file. Each side closes the pipe ends it does not use, because a read sees
 * end of file only once all copies of the write end are closed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "RawDatabase.h"
#include "platform/core/LogCapture.h"
#include "platform/services/PrefStore.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using test::RawDatabase;
using test::TempDir;

// A one-way pipe; each end closes with the object.
class Pipe {
public:
    Pipe() {
        // A failed pipe leaves both ends at -1, which the tests check through read() and Close
        // skips.
        if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    int read() const { return fds_[0]; }
    int write() const { return fds_[1]; }
    void CloseRead() { Close(fds_[0]); }
    void CloseWrite() { Close(fds_[1]); }

private:
    // Takes the descriptor by reference and resets it, so an early CloseRead or CloseWrite
    // followed by the destructor closes each end once.
    static void Close(int& fd) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    int fds_[2];
};

// Reads exactly size bytes, going on after short reads and interrupted calls. It returns false on
// an error or at end of file, which is how the parent learns that a killed child has no more
// reports.
bool ReadAll(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Round 3, write 17 gives "r3_17". The test with two writers passes the writer's number as the
// round, which keeps their keys apart.
std::string Key(int round, int i) { return "r" + std::to_string(round) + "_" + std::to_string(i); }

// Makes sure a child does not outlive a failed check.
struct KillOnExit {
    pid_t pid = -1;
    ~KillOnExit() {
        // The test on pid matters: kill with -1 would signal every process this one is allowed to
        // signal. Setting pid to -1 is also how a test disarms the guard once it has reaped the
        // child.
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// The child side: runs the body and leaves without unwinding into the test runner.
template <typename Body>
pid_t Spawn(Body body) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Stays 1 unless the body returns a code of its own. The inner block destroys the log
        // capture, and the body's own objects are gone by then too, before _exit skips all
        // remaining cleanup.
        int code = 1;
        {
            LogCapture quiet;  // the parent reports; the child stays silent
            code = body();
        }
        _exit(code);
    }
    return pid;
}

TEST(PrefStoreProcesses, AKillRightAfterACommittedWriteLosesNothing) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    constexpr int kRounds = 30;
    constexpr int kMaxWrites = 1'000'000;
    // Index of the last write reported in each round; -1 makes the final check loop empty for a
    // round without reports.
    std::vector<int> lastReported(kRounds, -1);

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Pipe reports;
        ASSERT_GE(reports.read(), 0);
        const pid_t child = Spawn([&] {
            reports.CloseRead();
            auto store = PrefStore::Open(file);
            for (int i = 0; i < kMaxWrites; ++i) {
                store->SetInt(Key(round, i), i);
                if (!store->persistent()) return 2;
                // Only now is the write committed, so only now is it reported.
                if (!WriteAll(reports.write(), &i, sizeof i)) return 3;
            }
            return 0;
        });
        ASSERT_GT(child, 0);
        // Armed as soon as the child exists, since any ASSERT below may return early.
        KillOnExit guard{child};
        // Must follow the fork, which hands the child its own copy. If the parent kept this end
        // open, the draining loop below would wait forever.
        reports.CloseWrite();

        // Vary how far each child gets before the kill, so kills land at many points.
        const int killAfter = 1 + (round * 37) % 150;
        int index = -1;
        for (int seen = 0; seen < killAfter; ++seen) {
            ASSERT_TRUE(ReadAll(reports.read(), &index, sizeof index)) << "child stopped early";
            ASSERT_EQ(index, seen);
        }
        ASSERT_EQ(kill(child, SIGKILL), 0);
        // Whatever else it reported before dying counts too.
        while (ReadAll(reports.read(), &index, sizeof index)) {
        }
        lastReported[round] = index;
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child is reaped and its pid may be reused, so the guard must no longer signal it.
        guard.pid = -1;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        LogCapture log;
        auto store = PrefStore::Open(file);
        ASSERT_TRUE(store->persistent());
        ASSERT_TRUE(log.lines().empty()) << log.Dump();
        // Goes through all rounds so far, since a later kill must not harm older writes. The total
        // is not checked: a child can die between a commit and its report, leaving one write more
        // than was reported.
        for (int r = 0; r <= round; ++r)
            for (int i = 0; i <= lastReported[r]; ++i) ASSERT_EQ(store->GetInt(Key(r, i), -1), i) << Key(r, i);
    }
    EXPECT_EQ(RawDatabase(file).Query("PRAGMA integrity_check"), "ok");
}

TEST(PrefStoreProcesses, AKillDuringTransactionsLeavesEachWholeOrNotAtAll) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    constexpr int kRounds = 20;
    constexpr int kMaxClaims = 1'000'000;
    int lastReported = -1;
    int lastCount = -1;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Pipe reports;
        ASSERT_GE(reports.read(), 0);
        const pid_t child = Spawn([&] {
            reports.CloseRead();
            auto store = PrefStore::Open(file);
            // Carries on from the count the previous round left in the file, starting at 1 in an
            // empty store.
            for (int i = store->GetInt("Claims", 0) + 1; i < kMaxClaims; ++i) {
                // A claim: the payout, the bookkeeping and a record of it, all or none.
                store->Transaction([&] {
                    store->SetInt("Coins", 4500 + 50 * i);
                    store->SetInt("Claims", i);
                    store->SetString("Claim" + std::to_string(i), std::string(200 + i % 300, 'c'));
                    // Each claim removes the record of the one before, so a whole transaction
                    // always leaves four keys: Coins, Claims, Check and one record.
                    store->DeleteKey("Claim" + std::to_string(i - 1));
                    store->SetInt("Check", -i);
                });
                if (!store->persistent()) return 2;
                if (!WriteAll(reports.write(), &i, sizeof i)) return 3;
            }
            return 0;
        });
        ASSERT_GT(child, 0);
        KillOnExit guard{child};
        reports.CloseWrite();

        // Between 1 and 120 reports, so at least one new claim is committed in each round.
        const int killAfter = 1 + (round * 41) % 120;
        int index = -1;
        for (int seen = 0; seen < killAfter; ++seen) ASSERT_TRUE(ReadAll(reports.read(), &index, sizeof index));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        while (ReadAll(reports.read(), &index, sizeof index)) {
        }
        lastReported = index;
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        guard.pid = -1;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        LogCapture log;
        auto store = PrefStore::Open(file);
        ASSERT_TRUE(log.lines().empty()) << log.Dump();
        const int claims = store->GetInt("Claims", -1);
        // The count may be higher than the last report if the kill fell between commit and report,
        // but never lower.
        ASSERT_GE(claims, lastReported) << "a reported claim was lost";
        ASSERT_GT(claims, lastCount);
        lastCount = claims;
        // All of these derive from the one count, so a half-applied claim breaks at least one. For
        // 310 claims, Coins is 20000 and the record is 210 characters long.
        EXPECT_EQ(store->GetInt("Coins"), 4500 + 50 * claims);
        EXPECT_EQ(store->GetInt("Check"), -claims);
        EXPECT_EQ(store->GetString("Claim" + std::to_string(claims)), std::string(200 + claims % 300, 'c'));
        EXPECT_FALSE(store->HasKey("Claim" + std::to_string(claims - 1)));
        EXPECT_FALSE(store->HasKey("Claim" + std::to_string(claims + 1)));
        EXPECT_EQ(store->size(), 4u);
    }
    EXPECT_EQ(RawDatabase(file).Query("PRAGMA integrity_check"), "ok");
}

TEST(PrefStoreProcesses, TwoProcessesWritingAtOnceKeepEveryWrite) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    constexpr int kWrites = 300;
    // The children announce an open store on ready and then block on go, so neither starts writing
    // before both have opened.
    Pipe ready;
    Pipe go;
    ASSERT_GE(ready.read(), 0);
    ASSERT_GE(go.read(), 0);

    std::vector<pid_t> children;
    for (int who = 0; who < 2; ++who) {
        children.push_back(Spawn([&, who] {
            ready.CloseRead();
            // A child that kept its copy of this end would hold its own wait open, and end of file
            // would never come.
            go.CloseWrite();
            // Both open a store that does not exist yet, then write side by side. Waits for the
            // other writer are as long as a loaded machine may need: this is about losing
            // nothing, not about how fast the lock comes back.
            PrefStoreOptions patient;
            patient.busyTimeoutMs = 60000;
            auto store = PrefStore::Open(file, patient);
            const char opened = store->persistent() ? 'y' : 'n';
            if (!WriteAll(ready.write(), &opened, 1)) return 3;
            char unused;
            if (::read(go.read(), &unused, 1) < 0) return 4;  // end of file: the parent lets go
            for (int i = 0; i < kWrites; ++i) {
                store->SetInt(Key(who, i), i);
                store->SetInt("Shared", who * kWrites + i);
                if (i % 50 == 0) store->Save();
            }
            return store->persistent() ? 0 : 2;
        }));
        ASSERT_GT(children.back(), 0);
    }
    ready.CloseWrite();
    go.CloseRead();
    // One byte comes from each child, in either order.
    for (int who = 0; who < 2; ++who) {
        char opened = 0;
        ASSERT_TRUE(ReadAll(ready.read(), &opened, 1));
        EXPECT_EQ(opened, 'y');
    }
    // Nothing is ever written to go; closing the last write end releases both children at the same
    // moment.
    go.CloseWrite();
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    EXPECT_EQ(RawDatabase(file).Query("PRAGMA integrity_check"), "ok");
    LogCapture log;
    auto store = PrefStore::Open(file);
    EXPECT_TRUE(log.lines().empty()) << log.Dump();
    // 300 separate keys per writer plus Shared, 601 in all.
    EXPECT_EQ(store->size(), 2u * kWrites + 1);
    for (int who = 0; who < 2; ++who)
        for (int i = 0; i < kWrites; ++i) ASSERT_EQ(store->GetInt(Key(who, i), -1), i) << Key(who, i);
    // Each child writes Shared in rising order, ending at 299 or 599, so the final value must be
    // one of these, depending on which child wrote last.
    const int shared = store->GetInt("Shared", -1);
    EXPECT_TRUE(shared == kWrites - 1 || shared == 2 * kWrites - 1) << shared;
}

}  // namespace
}  // namespace engine
