// Whole files read and written over POSIX descriptors: one read, one write, and the safe
// replacement of a file.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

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

// Every file the program reads is opened here: only a plain file, and without blocking, so that
// a FIFO or a device can neither hang nor flood the program. Throws InOutError (2 when it does
// not exist, 3 for a name in no folder), NotAFileError (code 5) for a folder or anything else
// that is no plain file.
UniqueFd openForReading(const std::string& path);

// The whole plain file, read at once. Throws as openForReading, FileTooLargeError for a file of
// more than `maxBytes` (also one that grows past it while it is read), InOutError when reading
// fails. Every kind of file has its cap, named beside its reader.
std::string readWholeFile(const std::string& path, std::size_t maxBytes);

// A plain file's bytes in pieces as a ByteSource wants them: a file of up to `largestPiece`
// bytes comes in one piece, from one read; a larger one in pieces of that size, so that a huge
// file costs no more memory than that. Throws as readWholeFile: on opening, and when a piece
// cannot be read or the file grows past `maxBytes`.
class FilePieces {
public:
    FilePieces(const std::string& path, std::size_t maxBytes,
               std::size_t largestPiece = std::size_t{64} << 20);
    // The next piece, valid until the next call; empty at the end.
    std::string_view next();

private:
    UniqueFd fd_;
    std::unique_ptr<char[]> buf_;
    std::size_t size_ = 0;
    std::size_t maxBytes_;
    std::size_t read_ = 0;
    bool atEnd_ = false;
};

// Puts `bytes` into the file `path` (through a symbolic link, to the file it leads to).
// Normally as a new file beside it, synced and renamed over `path`, so that a failure at any
// point leaves the old file as it was and the temporary file is removed; the replacement keeps
// the old file's mode, and its owner and group where the system lets us (else at least the
// group). The old file is rewritten in place instead, the bytes written over it and the rest cut
// off, when no file can be made beside it (a folder we may not write), when it has more than
// one link, or when not even its group could be kept; then only a failing write costs the old
// content. A file that nobody may write is refused with code 5 even to root, as a file marked
// read-only; otherwise writing is allowed as the system allows it to the effective ids.
// Throws InOutError.
void replaceFile(const std::string& path, std::string_view bytes);
// The same, with the bytes given piece by piece as they are made: write(sink) passes each piece
// to sink in order, and is called once, after the file it goes into is open. What it throws
// ends the replacement as a failing write would: the temporary file is removed; in place, the
// old content stays as far as nothing was written yet.
using FileWriter = std::function<void(const std::function<void(std::string_view)>& sink)>;
void replaceFile(const std::string& path, const FileWriter& write);

// Makes the folders that lead to the file `path` where they are missing, each readable by its
// owner alone (0700). Throws InOutError.
void makeFoldersFor(const std::string& path);

// A write past the file-size limit must fail with EFBIG (disk full, 101) instead of killing the
// process with SIGXFSZ; called once at start-up.
void ignoreFileSizeSignal();

}  // namespace vekkura
