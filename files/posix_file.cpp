#include "files/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "files/io_error.h"
#include "files/paths.h"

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
        name = folder + "/.vekkura-" + std::to_string(pid) + "-" + std::to_string(++counter) +
               "-" + std::to_string(tick % 1000000007ULL) + ".tmp";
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
    do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) throwPathErrno(errno, path);
    UniqueFd owned(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0) throwErrno(errno);
    if (S_ISDIR(st.st_mode)) throwErrno(EISDIR);
    if (!S_ISREG(st.st_mode)) throwErrno(EACCES);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return owned;
}

FdReader::FdReader(int fd, std::size_t bufferSize) : fd_(fd), buf_(bufferSize) {}

bool FdReader::fill() {
    if (atEnd_) return false;
    for (;;) {
        const ssize_t n = ::read(fd_, buf_.data(), buf_.size());
        if (n > 0) {
            pos_ = 0;
            end_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) {
            atEnd_ = true;
            pos_ = end_ = 0;
            return false;
        }
        if (errno != EINTR) throwErrno(errno);
    }
}

FdWriter::FdWriter(int fd, std::size_t bufferSize) : fd_(fd), buf_(bufferSize) {}

void FdWriter::put(std::string_view bytes) {
    if (bytes.size() > buf_.size() - used_) {
        flush();
        if (bytes.size() >= buf_.size()) {
            writeAll(bytes.data(), bytes.size());
            return;
        }
    }
    std::memcpy(buf_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

void FdWriter::flush() {
    const std::size_t n = used_;
    used_ = 0;
    writeAll(buf_.data(), n);
}

void FdWriter::writeAll(const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd_, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            throwErrno(errno);
        }
        if (w == 0) throwErrno(ENOSPC);
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

void replaceFile(const std::string& path, const std::function<void(FdWriter&)>& fill) {
    const std::string target = resolveLink(path);
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) throwErrno(errno);
    if (exists) {
        if (S_ISDIR(old.st_mode)) throwErrno(EISDIR);
        if ((old.st_mode & S_IWUSR) == 0) throwErrno(EACCES);
        if (::access(target.c_str(), W_OK) != 0) throwErrno(errno);
    }

    const std::string folder = folderOf(target);
    std::string tmpName;
    UniqueFd fd = createTemporary(folder, tmpName);
    try {
        if (exists) {
            if (::fchmod(fd.get(), old.st_mode & 07777) != 0) throwErrno(errno);
            // Root saving another user's file leaves it theirs; anyone else cannot, and then
            // the new file is simply ours, as any file we create.
            if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
                if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
                }
            }
        }
        FdWriter out(fd.get());
        fill(out);
        out.flush();
        if (::fsync(fd.get()) != 0 && errno != EINVAL) throwErrno(errno);
        fd.close();
        if (::rename(tmpName.c_str(), target.c_str()) != 0) throwErrno(errno);
    } catch (...) {
        ::unlink(tmpName.c_str());
        throw;
    }
    syncFolder(folder);
}

}  // namespace vekkura
