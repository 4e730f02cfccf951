/*
 * Lets a caller fill a temporary file through a stream and puts it in place only once the stream
 * has flushed without error.
 */
#include "platform/core/AtomicFile.h"

#include <unistd.h>

#include <fstream>
#include <string>
#include <system_error>

namespace engine {

bool AtomicFile::Write(const std::filesystem::path& file, const std::function<void(std::ostream&)>& write) {
    std::error_code ec;
    // A failure here is not tested, as it shows when the temporary cannot be opened.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The process id keeps two programs writing the same file out of each other's temporary.
    const std::filesystem::path temp = file.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        write(out);
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

}  // namespace engine
