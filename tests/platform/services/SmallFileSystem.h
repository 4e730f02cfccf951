#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace engine::test {

// A memory file system of a fixed size, mounted where a test asks, for the full-disk and
// read-only cases that a plain folder cannot show (root ignores folder permissions). The mount
// lives in a mount namespace of the test process alone, so nothing leaks when a test dies.
class SmallFileSystem {
public:
    // Null, with the reason in `whyNot`, when this process may not mount.
    static std::unique_ptr<SmallFileSystem> Mount(const std::filesystem::path& at, std::size_t bytes,
                                                  std::string* whyNot) {
        if (!PrivateMounts(whyNot)) return nullptr;
        std::filesystem::create_directories(at);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            *whyNot = std::string("cannot mount a small file system: ") + std::strerror(errno);
            return nullptr;
        }
        return std::unique_ptr<SmallFileSystem>(new SmallFileSystem(at));
    }

    ~SmallFileSystem() { umount2(at_.c_str(), MNT_DETACH); }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    const std::filesystem::path& path() const { return at_; }

    bool SetReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return mount("tmpfs", at_.c_str(), "tmpfs", flags, nullptr) == 0;
    }

    std::uintmax_t FreeBytes() const {
        struct statvfs info {};
        if (statvfs(at_.c_str(), &info) != 0) return 0;
        return static_cast<std::uintmax_t>(info.f_bavail) * info.f_frsize;
    }

    // Takes all free space but `leave` bytes; with 0, writes until the file system refuses.
    void Fill(std::uintmax_t leave) {
        const int fd = ::open((at_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return;
        const char block[4096] = {};
        while (FreeBytes() > leave)
            if (::write(fd, block, sizeof block) <= 0) break;
        if (leave == 0)
            while (::write(fd, block, 1) > 0) {
            }
        ::close(fd);
    }
    void Unfill() { std::filesystem::remove(at_ / "filler"); }

private:
    explicit SmallFileSystem(std::filesystem::path at) : at_(std::move(at)) {}

    static bool PrivateMounts(std::string* whyNot) {
        static int done = -1;
        static std::string reason;
        if (done < 0) {
            done = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
            if (!done) reason = std::string("no private mounts for this test (needs root): ") + std::strerror(errno);
        }
        if (!done) *whyNot = reason;
        return done;
    }

    std::filesystem::path at_;
};

}  // namespace engine::test
