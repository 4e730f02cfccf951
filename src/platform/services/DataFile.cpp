/*
 * Changes files so that a failure part-way leaves either the old content or the new. Replace
 * writes a temporary file beside the target and renames it over, AppendLine cuts a partly written
 * line off again, and MoveAside renames a file to a free numbered name. Failures come back as a
 * return value with the text or errno in an out parameter.
 */
#include "platform/services/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/services/QuotedPath.h"

namespace engine {

namespace {

// The message for errno as it is now: callers take it before anything else can change it.
std::string Reason(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Loops because write may take only part of the bytes or be interrupted by a signal; on false,
// errno holds the cause.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the caller's message.
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool IsLink(const std::filesystem::path& file) {
    struct stat info {};
    return lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

// The file is made in the target's own folder because rename cannot cross filesystems. The caller
// must close the descriptor and rename or unlink the file.
int DataFile::CreateTemporary(const std::filesystem::path& beside, std::filesystem::path* temp) {
    std::string pattern = beside.string() + ".tmp-XXXXXX";
    // mkostemp makes a new name exclusively (never through a link planted there), owner-only.
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    // mkostemp has replaced the X characters in pattern with the name it chose.
    if (fd >= 0) *temp = pattern;
    return fd;
}

bool DataFile::MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to, int* error) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
        *error = errno;
        return false;
    }
    // Filesystems without no-replace renames: a hard link fails on an existing name too.
    if (link(from.c_str(), to.c_str()) != 0) {
        *error = errno;
        return false;
    }
    // Until this unlink both names lead to the same file, so a kill in between loses no data.
    unlink(from.c_str());
    return true;
}

// With suffix ".old", "a.db" becomes "a.db.old-1", or "a.db.old-2" when the first name is taken.
std::optional<std::filesystem::path> DataFile::MoveAside(const std::filesystem::path& file, std::string_view suffix,
                                                         std::string* reason) {
    int error = 0;
    for (int n = 1; n <= 10000; ++n) {
        std::filesystem::path aside = file;
        aside += std::string(suffix) + "-" + std::to_string(n);
        if (MoveWithoutReplacing(file, aside, &error)) return aside;
        // Only a taken name is worth another number; other errors would just repeat.
        if (error != EEXIST) break;
    }
    *reason = std::strerror(error);
    return std::nullopt;
}

bool DataFile::Replace(const std::filesystem::path& file, std::string_view content, std::string* reason) {
    // rename would replace the link itself, not the file it points to.
    if (IsLink(file)) {
        *reason = QuotedPath(file) + " is a symbolic link, left alone";
        return false;
    }
    std::filesystem::path temp;
    const int fd = CreateTemporary(file, &temp);
    if (fd < 0) {
        *reason = Reason("cannot create a temporary file beside " + QuotedPath(file), errno);
        return false;
    }
    // Content is flushed before the rename, or a power cut could leave the real name on a file
    // whose data never reached the disk.
    const bool written = WriteAll(fd, content) && fdatasync(fd) == 0;
    // Saved at once, since close may change errno.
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
    const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *reason = errno == ELOOP ? QuotedPath(file) + " is a symbolic link, left alone"
                                 : Reason("cannot append to " + QuotedPath(file), errno);
        return false;
    }
    std::string text;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        *reason = Reason("cannot append to " + QuotedPath(file), errno);
        ::close(fd);
        return false;
    }
    // Starting from a newline means an empty file or a failed read adds nothing. If the file ends
    // in "ab", appending "cd" writes "\ncd\n", so the torn line stays separate.
    char last = '\n';
    if (info.st_size > 0 && pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n') text = "\n";
    text.append(line);
    text += '\n';
    const bool written = WriteAll(fd, text);
    const int writeError = errno;
    // A full disk can take part of the line: it is cut off again, so an event is there whole or
    // not at all.
    if (!written) {
        // The size was taken before the write, so the cut also removes a newline added to end a
        // torn line.
        const int cut = ftruncate(fd, info.st_size);
        static_cast<void>(cut);
    }
    ::close(fd);
    if (!written) *reason = Reason("cannot append to " + QuotedPath(file), writeError);
    return written;
}

}  // namespace engine
