/*
 * Reads, writes and renames whole files through POSIX calls and chooses and checks the data
 * folder. The read and write functions report a failed system call by their return value plus a
 * text passed to SetError, which accepts a null target. WriteAtomic and EnsureWritableDir end
 * their temporary file names with the process id, and RemoveStaleTemporaries parses that id back
 * out to tell leftovers from files a running process may still use. Those three functions have to
 * agree on the name formats.
 */
#include "engine/Files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::Files {

namespace fs = std::filesystem;

namespace {
void SetError(std::string* error, const std::string& what) {
    if (error)
        *error = what;
}
} // namespace

bool WriteAtomic(const fs::path& path, std::string_view bytes, std::string* error) {
    fs::path tmp = path;
    // The temporary stays in the target's folder because rename cannot cross file systems. The
    // process id keeps two processes writing the same path apart: process 4211 writes
    // "prefs.tmp-4211" for "prefs".
    tmp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot create " + tmp.string() + ": " + std::strerror(errno));
        return false;
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    // One write may take fewer bytes than offered: if 4096 of 10000 go out, the next round offers
    // the remaining 5904. Empty input skips the loop and produces an empty file.
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            // The message is built before close and unlink, since either may overwrite errno.
            SetError(error, "cannot write " + tmp.string() + ": " + std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    // The flush has to come before the rename. Otherwise a power loss could leave the final name
    // pointing at data that never reached the disk.
    if (::fsync(fd) != 0) {
        SetError(error, "cannot flush " + tmp.string() + ": " + std::strerror(errno));
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot replace " + path.string() + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the new content is already in place under its final name, so a folder that
    // cannot be opened or synced does not turn the result into a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

namespace {
// Sorts the errno of a failed open. The Io group describes the caller's rights or the system's
// state, such as too many open descriptors (EMFILE); codes not listed fall to NotAFile.
ReadFailure FailureOf(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return ReadFailure::Missing;
    case EACCES:
    case EPERM:
    case EIO:
    case EMFILE:
    case ENFILE:
    case ENOMEM:
    case EINTR:
    case EAGAIN:
        return ReadFailure::Io;
    default:
        return ReadFailure::NotAFile;
    }
}
} // namespace

bool ReadAll(const fs::path& path, std::string& out, std::string* error, std::size_t maxBytes,
             ReadFailure* why) {
    ReadFailure ignored;
    ReadFailure& failure = why ? *why : ignored;
    failure = ReadFailure::None;
    // Non-blocking open: opening a FIFO for reading would otherwise wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure = FailureOf(errno);
        SetError(error, "cannot open " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        failure = ReadFailure::NotAFile;
        SetError(error, "cannot read " + path.string() + ": not a regular file");
        ::close(fd);
        return false;
    }
    // Refuses by reported size before any buffer is allocated.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        failure = ReadFailure::NotAFile;
        SetError(error, "cannot read " + path.string() + ": " + std::to_string(st.st_size) +
                            " bytes, more than the " + std::to_string(maxBytes) +
                            " such a file may have");
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string text;
    // The extra byte leaves room to see the end of file without growing the buffer: for 100 bytes
    // the first read can return 100, and the second asks for 1 and gets 0.
    text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            // The file grew while read: read on up to the cap.
            if (text.size() > maxBytes)
                break;
            // Growth stops at maxBytes + 1. That one byte past the cap is what lets the check
            // after the loop tell a file of exactly maxBytes from a larger one.
            text.resize(std::min(text.size() * 2 + 4096, maxBytes + 1));
        }
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failure = errno == EISDIR ? ReadFailure::NotAFile : ReadFailure::Io;
            SetError(error, "cannot read " + path.string() + ": " + std::strerror(errno));
            ::close(fd);
            return false;
        }
        // Only a read of 0 means the end; a short read just continues the loop.
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        failure = ReadFailure::NotAFile;
        SetError(error, "cannot read " + path.string() + ": more than the " +
                            std::to_string(maxBytes) + " bytes such a file may have");
        return false;
    }
    text.resize(got);
    // out is assigned only here, so a failed read leaves the caller's string as it was.
    out = std::move(text);
    return true;
}

// Fixed-width fields, largest unit first, make the names sort by time. The resolution is one
// second, so MoveAside has to cope with equal stamps.
std::string TimestampForFileName() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

fs::path MoveAside(const fs::path& path, std::string_view label) {
    const std::string base =
        path.string() + "." + std::string(label) + "-" + TimestampForFileName();
    // A hard link fails on an existing name where a rename would replace it; the link is then
    // the kept copy and the old name goes.
    for (int i = 0; i < 100000; ++i) {
        const fs::path target = i == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(i));
        if (::link(path.c_str(), target.c_str()) == 0) {
            // If the old name cannot be removed, the new link is taken back, so the failure does
            // not leave the file under two names.
            if (::unlink(path.c_str()) != 0) {
                ::unlink(target.c_str());
                return {};
            }
            return target;
        }
        if (errno == EEXIST)
            continue;
        // A folder, or a file system without hard links: rename, but only onto a free name.
        if (errno == EPERM || errno == EXDEV || errno == EMLINK || errno == ENOTSUP) {
            struct stat st {};
            // lstat does not follow links, so even a dangling symbolic link counts as a taken
            // name.
            if (::lstat(target.c_str(), &st) == 0)
                continue;
            std::error_code ec;
            fs::rename(path, target, ec);
            return ec ? fs::path() : target;
        }
        return {};
    }
    return {};
}

int RemoveStaleTemporaries(const fs::path& dir) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    // A folder that is missing or cannot be opened counts as having nothing to remove.
    if (ec)
        return 0;
    int removed = 0;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        std::size_t at = name.rfind(".tmp-");
        // ".tmp-" is 5 characters and ".write-test-" is 12, so digits points just past the marker.
        // The last ".tmp-" counts: "a.tmp-x.tmp-77" gives "77". A name that starts with ".tmp-"
        // and has no later one is skipped, as no file name precedes the marker.
        std::size_t digits = at == std::string::npos ? at : at + 5;
        if (name.starts_with(".write-test-"))
            digits = 12;
        else if (at == std::string::npos || at == 0)
            continue;
        const std::string pidText = name.substr(digits);
        // At most nine digits keeps the value at or below 999999999, which fits a 32-bit process
        // id without overflow.
        if (pidText.empty() || pidText.size() > 9 ||
            pidText.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long pid = std::strtol(pidText.c_str(), nullptr, 10);
        // Signal 0 sends nothing and only tests whether the process exists. EPERM means it exists
        // under another user, so only ESRCH permits removal. The pid <= 0 test comes first because
        // kill gives such values a group meaning.
        if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 ||
            errno != ESRCH)
            continue;
        // symlink_status looks at the entry itself, so a symbolic link with a matching name is
        // left alone.
        if (fs::is_regular_file(fs::symlink_status(entry.path(), ec)) &&
            fs::remove(entry.path(), ec))
            ++removed;
    }
    return removed;
}

// The first non-empty source wins; a variable set to an empty string counts as unset. Without any
// of them the folder is relative to the current directory.
fs::path ResolveDataDir(std::string_view cliValue) {
    if (!cliValue.empty())
        return fs::path(cliValue);
    if (const char* e = std::getenv("GRAVEMIRE_DATA_DIR"); e && *e)
        return fs::path(e);
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return fs::path(x) / "gravemire";
    if (const char* h = std::getenv("HOME"); h && *h)
        return fs::path(h) / ".local" / "share" / "gravemire";
    return fs::path(".gravemire");
}

bool EnsureWritableDir(const fs::path& dir, std::string* error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        SetError(error, "cannot create data folder " + dir.string() + ": " + ec.message());
        return false;
    }
    // Creating a real file also catches cases that permission bits do not show, such as a
    // read-only file system.
    fs::path probe = dir / (".write-test-" + std::to_string(::getpid()));
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error,
                 "data folder " + dir.string() + " is not writable: " + std::strerror(errno));
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

} // namespace engine::Files
