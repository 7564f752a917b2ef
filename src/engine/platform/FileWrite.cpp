#include "engine/platform/FileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {

bool WriteAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    // In the same folder, so that the rename never crosses file systems.
    const std::string temp = path + ".tmp";
    const auto fail = [&](int why) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(why);
        return false;
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errno);
    // A full disk may show only at the flush, or (network file systems) only at the close.
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int why = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        why = errno;
    }
    if (written && std::rename(temp.c_str(), path.c_str()) != 0) {
        written = false;
        why = errno;
    }
    if (!written) {
        ::unlink(temp.c_str());
        return fail(why);
    }
    return true;
}

}  // namespace eng
