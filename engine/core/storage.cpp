/*
 * Reads whole files under a size cap and replaces files so that a reader finds either the old
 * content or the new. Reads all go through readWholeFile, which returns a reason as text; its
 * callers turn that into an empty result, and Storage::read also logs it. Writes go to a fresh
 * temporary file that is flushed and then renamed over the target. claimFolder should run before
 * the first write, because the lock it fails to get is what turns writeAtomic off.
 */
#include "engine/core/storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLockName = "storage.lock";
// Shared by the naming of temporaries, the search for stale ones and reservedName, so the three
// must agree on it.
constexpr std::string_view kTempMark = ".tmp";

/// "<target>.tmp.<pid>.<16 hex digits>": the writer's own name, so writers never meet.
std::string temporaryName(const std::string& target) {
    // One generator per thread, so concurrent writers need no lock to draw a name.
    static thread_local std::mt19937_64 rng{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    char suffix[17];
    std::uint64_t r = rng();
    // Each digit takes four bits, filled from the right: a value of 0x2f ends in "2f" after
    // thirteen or more leading zeros, always sixteen digits in all.
    for (int i = 15; i >= 0; --i, r >>= 4) suffix[i] = "0123456789abcdef"[r & 15];
    suffix[16] = 0;
    return target + std::string(kTempMark) + "." + std::to_string(::getpid()) + "." + suffix;
}

/// Removes what writers of `target` left behind: temporaries whose process is gone, and the
/// one fixed temporary name of older versions (a link planted there is only unlinked).
void removeStaleTemporaries(const fs::path& target) {
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    const std::string prefix = target.filename().string() + std::string(kTempMark);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const pid_t self = ::getpid();
    while (dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        if (name.substr(0, prefix.size()) != prefix) continue;
        std::string_view rest = name.substr(prefix.size());
        // Nothing after the mark means the fixed name without a process id, which is removed
        // without any check.
        bool stale = rest.empty();
        if (!stale && rest[0] == '.') {
            long pid = 0;
            auto [end, ec] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), pid);
            // For ".1234.ab12" the parse stops at the second dot with pid 1234. Signal 0 sends
            // nothing and only tests for the process; ESRCH means it is gone, while a process that
            // exists but may not be signalled gives another error and keeps its file. The pid must
            // be positive because kill treats zero and negative values as groups. Our own pid is
            // left out, as another thread may be writing.
            stale = ec == std::errc() && end < rest.data() + rest.size() && *end == '.' && pid > 0 && pid != self &&
                    ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        }
        // Works relative to the open directory and removes the name itself, not what a link points
        // to. A failure is ignored.
        if (stale) ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

Storage::AfterWrite afterWrite = nullptr;

}  // namespace

void Storage::setAfterWrite(AfterWrite hook) { afterWrite = hook; }

// Trailing slashes are dropped so that joined paths get a single one, but a lone "/" is kept.
Storage::Storage(std::string dataDir) : dataDir_(std::move(dataDir)) {
    while (dataDir_.size() > 1 && dataDir_.back() == '/') dataDir_.pop_back();
}

// Closing the descriptor releases the lock; the lock file itself stays in the folder.
Storage::~Storage() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::string Storage::defaultDataDir() {
    if (const char* d = std::getenv("SHAPES_DATA_DIR"); d && *d) return d;
    // A relative XDG_DATA_HOME is invalid and is ignored, as the XDG rules say: it would put
    // the save wherever the game happens to be started.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') return std::string(x) + "/shape-carrier";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/shape-carrier";
    // Last resort when none of the variables is usable: a folder relative to the working
    // directory.
    return "./data";
}

// The mark counts anywhere in the name, so "notes.tmpl" is reserved too.
bool Storage::reservedName(std::string_view fileName) {
    return fileName == kLockName || fileName.find(kTempMark) != std::string_view::npos;
}

// Follows links, and is false for directories and other special files.
bool Storage::exists(const std::string& path) const {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string readWholeFile(const std::string& path, std::size_t maxBytes, std::string& out) {
    out.clear();
    // Non-blocking: opening a FIFO with no writer would otherwise wait for ever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // "missing" is a fixed word that Storage::read compares against to stay silent about absent
    // files.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? "missing" : std::strerror(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "not a regular file";
    }
    // The message says "or more" because, when the cap is hit while reading, the count covers only
    // what was read so far.
    auto tooBig = [&](std::size_t n) {
        return std::to_string(n) + " bytes or more, above the " + std::to_string(maxBytes) + " such a file may hold";
    };
    // A file of exactly maxBytes is accepted.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return tooBig(static_cast<std::size_t>(st.st_size));
    }
    // The size fstat gave is only a hint: the file may grow while it is read.
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The text is taken before close, which may change errno.
            std::string why = std::strerror(errno);
            ::close(fd);
            out.clear();
            return why;
        }
        if (n == 0) break;
        // Checked before appending, so out never exceeds the cap. With a cap of 100000, a file
        // that grew while being read may give 65536 and then 40000 bytes: 105536 is over, and the
        // read is refused.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            std::size_t seen = out.size() + static_cast<std::size_t>(n);
            out.clear();
            return tooBig(seen);
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return "";
}

std::optional<Bytes> Storage::read(const std::string& path, std::size_t maxBytes) const {
    std::string text;
    std::string why = readWholeFile(path, maxBytes, text);
    if (why.empty()) return Bytes(text.begin(), text.end());
    if (why != "missing" && log_) log_->error("Cannot use " + path + ": " + why + "; reading it as no file");
    return std::nullopt;
}

// The reason is dropped here. An empty file still gives an empty value, not nullopt.
std::optional<Bytes> readBinaryFile(const std::string& path, std::size_t maxBytes) {
    std::string text;
    if (!readWholeFile(path, maxBytes, text).empty()) return std::nullopt;
    return Bytes(text.begin(), text.end());
}

std::optional<std::string> readTextFile(const std::string& path, std::size_t maxBytes) {
    std::string text;
    if (!readWholeFile(path, maxBytes, text).empty()) return std::nullopt;
    return text;
}

bool Storage::claimFolder() {
    if (lockFd_ >= 0) return true;
    if (!writable_) return false;  // already found taken, and said so
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    const std::string lock = dataDir_ + "/" + kLockName;
    // The file only carries the lock and its content is not used. O_NOFOLLOW makes the open fail
    // if the name is a link.
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) return false;  // writes will fail on their own and say why
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        if (errno != EWOULDBLOCK) return false;
        // From here on writeAtomic refuses, and later claims return false without trying or
        // logging again.
        writable_ = false;
        if (log_)
            log_->warning("Another copy of the game is using the data folder " + dataDir_ +
                          ": this copy plays on, but saves nothing");
        return false;
    }
    lockFd_ = fd;
    return true;
}

bool Storage::writeAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) const {
    // Reads errno when called, so the failure paths below save it across close and unlink and put
    // it back first.
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + " " + path + ": " + std::strerror(errno);
        return false;
    };
    if (!writable_) {
        if (error) *error = "another copy of the game holds the data folder " + dataDir_ + "; not writing " + path;
        return false;
    }
    std::error_code ec;
    fs::path target(path);
    // The error code is not looked at: if the folder could not be made, creating the temporary
    // file fails and reports it.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    removeStaleTemporaries(target);

    std::string tmp;
    int fd = -1;
    // Only a name already taken is worth another try, up to eight in all; other errors end the
    // loop at once.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        tmp = temporaryName(path);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail("cannot create a temporary file for");
    std::size_t done = 0;
    // write may take only part: if 60000 of 100000 bytes go through, the next round offers the
    // remaining 40000. Empty input skips the loop and leaves an empty file.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = saved;
            return fail("cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    // Must come before the rename, or a power cut could leave the new name pointing at data that
    // never reached the device.
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("cannot flush");
    }
    ::close(fd);
    // The temporary name is the target path plus a suffix, so both lie in the same directory, as
    // an atomic rename needs.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("cannot replace");
    }
    // Make the rename itself durable.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    // Done as far as possible: the new file is already in place, so a failure here does not change
    // the result.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // Runs on the writing thread before the call returns, and not after a failed write.
    if (afterWrite) afterWrite(path);
    return true;
}

}  // namespace engine
