#include "files/io/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "files/io/io_error.h"
#include "files/io/paths.h"

namespace vekkura {

namespace {

[[noreturn]] void throwErrno(int err) { throw InOutError(ioCodeFromErrno(err)); }

// The folder a path lies in; "." for a bare name.
std::string folderOf(const std::string& path) {
    const std::string folder = folderPart(path);
    return folder.empty() ? "." : folder;
}

// A name in a folder that does not exist is an invalid name (3), not a missing file (2): the
// system tells the two apart, errno does not.
[[noreturn]] void throwPathErrno(int err, const std::string& path) {
    struct stat folder;
    if (err == ENOENT && (::stat(folderOf(path).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)))
        throw InOutError(kInvalidNameCode);
    throwErrno(err);
}

// A name of our own in `folder` that did not exist, opened for writing.
UniqueFd createTemporary(const std::string& folder, std::string& name) {
    static unsigned counter = 0;
    const auto pid = static_cast<unsigned long>(::getpid());
    for (int attempt = 0;; ++attempt) {
        const auto tick = static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count());
        name = folder + "/.vekkura-" + std::to_string(pid) + "-" + std::to_string(++counter) + "-" +
               std::to_string(tick % 1000000007ULL) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return UniqueFd(fd);
        if (errno != EEXIST || attempt == 100) throwPathErrno(errno, name);
    }
}

// The file a symbolic link leads to, so that the link stays a link.
std::string resolveLink(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;  // a dangling link is replaced like a missing file
    std::string out(real);
    std::free(real);
    return out;
}

void syncFolder(const std::string& folder) {
    // Makes the rename itself durable; a folder that cannot be opened so is no error.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void makeFoldersFor(const std::string& path) {
    const std::string folder = folderPart(path);
    if (folder.empty() || folder == "/") return;
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) return;
    makeFoldersFor(folder);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw InOutError(ioCodeFromErrno(errno));
}

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
}

void UniqueFd::close() {
    const int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) throwErrno(errno);
}

UniqueFd openForReading(const std::string& path) {
    // Non-blocking, so that a FIFO cannot hang the open; only plain files are read, since a
    // device such as /dev/zero would never end a line.
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) throwPathErrno(errno, path);
    UniqueFd owned(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0) throwErrno(errno);
    if (!S_ISREG(st.st_mode)) throw NotAFileError(S_ISDIR(st.st_mode));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return owned;
}

namespace {

std::size_t sizeOf(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) throwErrno(errno);
    return static_cast<std::size_t>(st.st_size);
}

// Reads into [buf, buf + room) until it is full or the file ends; the bytes read.
std::size_t readSome(int fd, char* buf, std::size_t room, bool& atEnd) {
    std::size_t used = 0;
    while (!atEnd && used < room) {
        const ssize_t n = ::read(fd, buf + used, room - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            throwErrno(errno);
        }
        if (n == 0) atEnd = true;
        used += static_cast<std::size_t>(n);
    }
    return used;
}

}  // namespace

std::string readWholeFile(const std::string& path, std::size_t maxBytes) {
    UniqueFd fd = openForReading(path);
    const std::size_t size = sizeOf(fd.get());
    if (size > maxBytes) throw FileTooLargeError(maxBytes);
    // One byte more than the size, so that the first read normally sees the end as well; a file
    // that grows meanwhile is read on, up to its cap.
    std::string all(size + 1, '\0');
    std::size_t used = 0;
    bool atEnd = false;
    for (;;) {
        used += readSome(fd.get(), all.data() + used, all.size() - used, atEnd);
        if (used > maxBytes) throw FileTooLargeError(maxBytes);
        if (atEnd) break;
        all.resize(std::min(all.size() * 2, maxBytes + 1));
    }
    fd.close();
    all.resize(used);
    return all;
}

FilePieces::FilePieces(const std::string& path, std::size_t maxBytes, std::size_t largestPiece)
    : fd_(openForReading(path)), maxBytes_(maxBytes) {
    const std::size_t size = sizeOf(fd_.get());
    if (size > maxBytes) throw FileTooLargeError(maxBytes);
    // One byte more than the size, so that the one read normally sees the end as well.
    size_ = std::min(size + 1, largestPiece);
    buf_ = std::make_unique_for_overwrite<char[]>(size_);
}

std::string_view FilePieces::next() {
    const std::size_t used = readSome(fd_.get(), buf_.get(), size_, atEnd_);
    read_ += used;
    if (read_ > maxBytes_) throw FileTooLargeError(maxBytes_);
    return std::string_view(buf_.get(), used);
}

namespace {

void writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            throwErrno(errno);
        }
        if (w == 0) throwErrno(ENOSPC);
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

// Every piece that `write` gives, into fd; the count of bytes written. The disk is set to work
// on each piece at once, while the next is made, so that the sync after the last waits less; a
// system that cannot is no error (the sync still reports every failure).
std::size_t writePieces(int fd, const FileWriter& write) {
    std::size_t total = 0;
    write([&](std::string_view piece) {
        writeAll(fd, piece);
#ifdef __linux__
        ::sync_file_range(fd, static_cast<off_t>(total), static_cast<off_t>(piece.size()),
                          SYNC_FILE_RANGE_WRITE);
#endif
        total += piece.size();
    });
    return total;
}

void syncFile(int fd) {
    if (::fsync(fd) != 0 && errno != EINVAL) throwErrno(errno);
}

// Over the old bytes first and cut after: the blocks the file already has need no new space,
// so only the part that grows can run out of it.
void rewriteInPlace(const std::string& target, const FileWriter& write) {
    int fd;
    do fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) throwPathErrno(errno, target);
    UniqueFd owned(fd);
    const std::size_t size = writePieces(fd, write);
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) throwErrno(errno);
    syncFile(fd);
    owned.close();
}

// Root saving another user's file leaves it theirs; anyone else keeps at least its group, so that
// the others of a shared file's group can still write it. False when not even the group can be
// kept.
bool keepOwnership(int fd, const struct stat& old) {
    if (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) return true;
    if (::fchown(fd, old.st_uid, old.st_gid) == 0) return true;
    return ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

}  // namespace

void replaceFile(const std::string& path, std::string_view bytes) {
    replaceFile(path, [bytes](const std::function<void(std::string_view)>& sink) { sink(bytes); });
}

void replaceFile(const std::string& path, const FileWriter& write) {
    const std::string target = resolveLink(path);
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) throwErrno(errno);
    if (exists) {
        if (S_ISDIR(old.st_mode)) throwErrno(EISDIR);
        // A file without any write bit is marked read-only: refused even to root, whom the
        // mode does not stop.
        if ((old.st_mode & 0222) == 0) throwErrno(EACCES);
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) throwErrno(errno);
        // A rename would part the other names from the new content.
        if (old.st_nlink > 1) return rewriteInPlace(target, write);
    }

    const std::string folder = folderOf(target);
    std::string tmpName;
    UniqueFd fd;
    try {
        fd = createTemporary(folder, tmpName);
    } catch (const InOutError&) {
        if (!exists) throw;
        return rewriteInPlace(target, write);
    }
    try {
        if (exists) {
            if (!keepOwnership(fd.get(), old)) {
                fd.close();
                ::unlink(tmpName.c_str());
                return rewriteInPlace(target, write);
            }
            // After the owner, since a change of owner clears the set-id bits.
            if (::fchmod(fd.get(), old.st_mode & 07777) != 0) throwErrno(errno);
        }
        writePieces(fd.get(), write);
        syncFile(fd.get());
        fd.close();
        if (::rename(tmpName.c_str(), target.c_str()) != 0) throwErrno(errno);
    } catch (...) {
        ::unlink(tmpName.c_str());
        throw;
    }
    syncFolder(folder);
}

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace vekkura
