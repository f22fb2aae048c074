/*
 * Loads a whole file into memory under a size cap, and replaces a file by way of a temporary one.
 * The two public functions share no state; both report failure by returning false with a message
 * that starts with the path. Writing follows a fixed order: fill the temporary file, set its mode,
 * flush it, close it, rename it, then flush the directory.
 */
#include "app/save/SaveFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gravemire_save {

namespace {
// Reads errno, so it has to run before any call that may change it: the failure paths build the
// message first, then close or unlink.
std::string Errno(const std::string& path, const char* doing) {
    return path + ": " + doing + ": " + std::strerror(errno);
}
} // namespace

bool ReadFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
              std::string& error) {
    // Non-blocking open: a FIFO would otherwise wait here for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = Errno(path, "cannot open");
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Room for one byte over the limit tells a file at the cap from one above it: with maxBytes
    // 10, a total of 10 passes and 11 fails.
    out.assign(maxBytes + 1, 0);
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = Errno(path, "cannot read");
            ::close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        error = path + ": larger than " + std::to_string(maxBytes) + " bytes, not a save file";
        return false;
    }
    out.resize(got);
    return true;
}

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string& error) {
    std::string tmp = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = Errno(path, "cannot create a temporary file beside it");
        return false;
    }
    auto fail = [&](const char* doing) {
        error = Errno(path, doing);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    std::size_t done = 0;
    // write may take only part of the data, so each round goes on from `done`.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return fail("cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    // mkstemp makes the file 0600: keep the mode of the file replaced, else the usual one.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) {
        return fail("cannot set permissions");
    }
    // The data has to reach the disk before the rename, or a crash could leave `path` naming
    // incomplete content.
    if (::fsync(fd) != 0) {
        return fail("cannot flush to disk");
    }
    if (::close(fd) != 0) {
        error = Errno(path, "cannot close");
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = Errno(path, "cannot replace");
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here leaves a complete file, so it is not fatal.
    const std::size_t slash = path.rfind('/');
    // Keeping the slash makes "/a.dat" give "/" rather than an empty name.
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace gravemire_save
