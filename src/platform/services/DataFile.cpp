/*
 * Moves, replaces and appends files through POSIX calls. Replace fills a temporary file beside the
 * target and renames it, AppendLine adds to the file in place, and MoveAside tries numbered names
 * through MoveWithoutReplacing. Since cleanup calls may change errno, it is copied before them.
 */
#include "platform/services/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/services/QuotedPath.h"

namespace engine {

namespace {

// The message for errno as it is now: callers take it before anything else can change it.
std::string Reason(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// One write may take fewer bytes than asked, so the rest is sent again: 4 of 10 written leaves 6.
// On false, errno holds the cause; empty input succeeds without a write.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// open() with O_CREAT applies the umask, which can only take bits away from 0600; a file that
// already existed keeps its mode, so it is set again.
int OpenOwnerOnly(const std::filesystem::path& file, int flags) {
    const int fd = ::open(file.c_str(), flags | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) fchmod(fd, 0600);
    return fd;
}

}  // namespace

bool DataFile::MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to, int* error) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Other errors, such as EEXIST for a taken name, are final answers and must not reach the
    // fallback.
    if (errno != EINVAL && errno != ENOSYS) {
        *error = errno;
        return false;
    }
    // Filesystems without no-replace renames: a hard link fails on an existing name too.
    if (link(from.c_str(), to.c_str()) != 0) {
        *error = errno;
        return false;
    }
    // Until this unlink the file has both names, so a crash in between leaves a second name, not a
    // loss.
    unlink(from.c_str());
    return true;
}

std::optional<std::filesystem::path> DataFile::MoveAside(const std::filesystem::path& file, std::string_view suffix,
                                                         std::string* reason) {
    int error = 0;
    for (int n = 1; n <= 10000; ++n) {
        std::filesystem::path aside = file;
        // The += adds no separator: save.json with suffix .bad becomes save.json.bad-1.
        aside += std::string(suffix) + "-" + std::to_string(n);
        if (MoveWithoutReplacing(file, aside, &error)) return aside;
        // Only a taken name is worth trying the next number for.
        if (error != EEXIST) break;
    }
    *reason = std::strerror(error);
    return std::nullopt;
}

bool DataFile::Replace(const std::filesystem::path& file, std::string_view content, std::string* reason) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    // O_TRUNC drops what an interrupted earlier run may have left in the temporary file.
    const int fd = OpenOwnerOnly(temp, O_WRONLY | O_TRUNC);
    if (fd < 0) {
        *reason = Reason("cannot create " + QuotedPath(temp), errno);
        return false;
    }
    // Synced before the rename, so the real name is not given to content still waiting to reach
    // the disk.
    const bool written = WriteAll(fd, content) && fdatasync(fd) == 0;
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        *reason = Reason("cannot write " + QuotedPath(temp), writeError);
        unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        *reason = Reason("cannot replace " + QuotedPath(file), errno);
        unlink(temp.c_str());
        return false;
    }
    return true;
}

bool DataFile::AppendLine(const std::filesystem::path& file, std::string_view line, std::string* reason) {
    // Opened for reading too, because pread below looks at the last byte.
    const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        *reason = Reason("cannot append to " + QuotedPath(file), errno);
        return false;
    }
    std::string text;
    struct stat info {};
    // Starts as a newline so that an empty file, or one whose end cannot be read, gets no extra
    // line break.
    char last = '\n';
    if (fstat(fd, &info) == 0 && info.st_size > 0 && pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
        text = "\n";
    text.append(line);
    text += '\n';
    const bool written = WriteAll(fd, text);
    const int writeError = errno;
    ::close(fd);
    if (!written) *reason = Reason("cannot append to " + QuotedPath(file), writeError);
    return written;
}

}  // namespace engine
