// Buffered reading and writing over POSIX descriptors, and the atomic replacement of a file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vekkura {

// Owns a descriptor; closes it (ignoring the result) unless release() or close() came first.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    UniqueFd& operator=(UniqueFd&& o) noexcept {
        std::swap(fd_, o.fd_);
        return *this;
    }
    ~UniqueFd();
    int get() const { return fd_; }
    // Closes now; throws InOutError when the close reports an error.
    void close();

private:
    int fd_;
};

// Opens the plain file `path` for reading; throws InOutError (2 when it does not exist, 21 for a
// folder, 5 for anything else that is no plain file).
UniqueFd openForReading(const std::string& path);

// Reads through a buffer; get()/peek() give a byte 0..255 or -1 at the end. Throws InOutError.
class FdReader {
public:
    explicit FdReader(int fd, std::size_t bufferSize = 1 << 16);
    int get() {
        if (pos_ == end_ && !fill()) return -1;
        return static_cast<unsigned char>(buf_[pos_++]);
    }
    int peek() {
        if (pos_ == end_ && !fill()) return -1;
        return static_cast<unsigned char>(buf_[pos_]);
    }
    // The bytes buffered and not yet taken; empty only at the end. Use with skip().
    std::string_view window() {
        if (pos_ == end_) fill();
        return std::string_view(buf_.data() + pos_, end_ - pos_);
    }
    void skip(std::size_t n) { pos_ += n; }

private:
    bool fill();

    int fd_;
    std::vector<char> buf_;
    std::size_t pos_ = 0, end_ = 0;
    bool atEnd_ = false;
};

// Writes through a buffer; a short or failed write throws InOutError (101 when the disk is full).
class FdWriter {
public:
    explicit FdWriter(int fd, std::size_t bufferSize = 1 << 16);
    void put(std::string_view bytes);
    void flush();

private:
    void writeAll(const char* p, std::size_t n);

    int fd_;
    std::vector<char> buf_;
    std::size_t used_ = 0;
};

// Writes a new file beside `path` through `fill`, syncs it to disk and renames it over `path`,
// so a failure at any point leaves the old file as it was. An existing target that its owner may
// not write is refused with code 5 (mode bits are checked, as root ignores them); the replacement
// keeps the old file's mode. The temporary file is removed on failure. Throws InOutError, or what
// `fill` throws.
void replaceFile(const std::string& path, const std::function<void(FdWriter&)>& fill);

}  // namespace vekkura
