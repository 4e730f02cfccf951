#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "rewards/BundledWrites.h"

namespace killed_mid_write {

inline int killAt = 0;

inline void DieHere(int index) {
    if (index == killAt) raise(SIGKILL);
}

// Runs `work` in a child process that dies by SIGKILL, with nothing flushed or unwound,
// right after bundled write `at` of what follows its call to `arm` (-2: before it, -1: once
// it has committed). Succeeds when the child died that way.
inline ::testing::AssertionResult Run(int at, const std::function<void(const std::function<void()>& arm)>& work) {
    const pid_t child = fork();
    if (child < 0) return ::testing::AssertionFailure() << "fork failed";
    if (child == 0) {
        work([at] {
            killAt = at;
            Kestrel::BundledWrites::afterWrite = &DieHere;
            if (at == -2) raise(SIGKILL);
        });
        _exit(3);  // the kill did not come
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "waitpid failed";
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        return ::testing::AssertionFailure() << "the child was not killed: status " << status;
    return ::testing::AssertionSuccess();
}

}  // namespace killed_mid_write
