/*
 * Reads and changes single values of an INI file without building a model of it: the bytes are
 * loaded whole, cut into lines that are views into them, and searched for the section and key. A
 * read copies the value out; a write builds a new string from the old lines, one of them changed
 * or a few added, and hands it to replaceFile. ProfileFile keeps only the path, so each call loads
 * the file anew. Reading turns its errors into an empty text or the default, whereas writing
 * throws.
 */
#include "files/profile_file.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/cp932.h"
#include "core/errors.h"
#include "files/io_error.h"
#include "files/paths.h"
#include "files/posix_file.h"
#include "core/text_to_int.h"

namespace vekkura {

namespace {

constexpr std::string_view kFileName = "Vekkura.INI";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Folds only A to Z, whatever the locale; all other bytes must be equal.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// One line of the file with the ending it had ("\r\n", "\n", "\r", or none at the very end).
struct Line {
    // Both are views into the loaded bytes, which must outlive the Line.
    std::string_view body;
    std::string_view ending;
};

// Bodies and endings put together give back the exact bytes, which writeInteger relies on to keep
// untouched lines as they were. "a\r\n\nb" gives "a" with "\r\n", an empty body with "\n", and "b"
// with no ending.
std::vector<Line> splitLines(std::string_view all) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < all.size()) {
        const std::size_t end = all.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back({all.substr(start), {}});
            break;
        }
        const std::size_t len = all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n' ? 2 : 1;
        lines.push_back({all.substr(start, end - start), all.substr(end, len)});
        start = end + len;
    }
    return lines;
}

// The name of a section line, or nullopt for any other line.
std::optional<std::string_view> sectionName(std::string_view body) {
    const std::string_view t = trim(body);
    if (t.empty() || t.front() != '[') return std::nullopt;
    // The last ']' closes the name, so "[a]b] x" names "a]b" and what follows is ignored. As the
    // first byte is '[', close is at least 1 here and the length cannot wrap.
    const std::size_t close = t.rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    return t.substr(1, close - 1);
}

// The key of a key line: the text before the first '=', or the whole line when it has none.
std::string_view keyName(std::string_view body) {
    return trim(body.substr(0, body.find('=')));
}

struct Found {
    std::size_t section = 0, sectionEnd = 0;  // section line, and the first line after it
    std::optional<std::size_t> key;
};

// The first section of that name and the first key of that name within it.
std::optional<Found> find(const std::vector<Line>& lines, std::string_view section,
                          std::string_view key) {
    std::size_t i = 0;
    while (i < lines.size()) {
        const auto name = sectionName(lines[i].body);
        ++i;
        if (!name || !sameName(*name, section)) continue;
        Found f;
        f.section = i - 1;
        // Runs on after the key is found, since sectionEnd is needed too. A later section of the
        // same name is never searched, even when this one lacks the key.
        for (; i < lines.size() && !sectionName(lines[i].body); ++i) {
            const std::string_view t = trim(lines[i].body);
            if (!f.key && !t.empty() && sameName(keyName(t), key)) f.key = i;
        }
        f.sectionEnd = i;
        return f;
    }
    return std::nullopt;
}

// The whole file; nullopt when it does not exist, also for want of its folder. Throws
// InOutError for other failures.
std::optional<std::string> loadFile(const std::string& path) {
    UniqueFd fd;
    try {
        fd = openForReading(path);
    } catch (const InOutError& e) {
        // Only these two codes mean there is no file yet; a folder or a file without read
        // permission must stay an error, or writeInteger would take it for empty.
        if (e.code() == ioCodeFromErrno(ENOENT) || e.code() == kInvalidNameCode) return std::nullopt;
        throw;
    }
    FdReader in(fd.get(), 1 << 14);
    std::string all;
    // Skipping the whole window makes the next window() refill the buffer, so an empty one means
    // the end.
    for (std::string_view w = in.window(); !w.empty(); w = in.window()) {
        all.append(w);
        in.skip(w.size());
    }
    return all;
}

// Makes the parents first; the recursion ends at a folder that exists, at the root or at a bare
// name.
void makeFolders(const std::string& path) {
    const std::string folder = folderPart(path);
    if (folder.empty() || folder == "/") return;
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) return;
    makeFolders(folder);
    // EEXIST is accepted, since another process may have made the folder after the stat.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw InOutError(ioCodeFromErrno(errno));
}

}  // namespace

std::string settingsFilePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative value is passed over, as it would depend on the current folder.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + std::string(kFileName);
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    // With no home known, the bare name puts the file in the current folder.
    if (!home || !*home) return std::string(kFileName);
    return std::string(home) + "/.config/" + std::string(kFileName);
}

Text ProfileFile::readString(std::string_view section, std::string_view key) const {
    std::optional<std::string> all;
    try {
        all = loadFile(path_);
    } catch (const AppError&) {
        return Text();
    }
    if (!all) return Text();
    const std::vector<Line> lines = splitLines(*all);
    const auto f = find(lines, section, key);
    if (!f || !f->key) return Text();
    const std::string_view body = lines[*f->key].body;
    const std::size_t eq = body.find('=');
    // find() also matches a line without '=', which has a key but no value.
    if (eq == std::string_view::npos) return Text();
    std::string_view value = trim(body.substr(eq + 1));
    // Blanks inside the quotes survive, because trimming came first. The length check keeps a lone
    // quote from counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return cutBytes(value, kCellBytes);
}

std::int32_t ProfileFile::readInteger(std::string_view section, std::string_view key,
                                      std::int32_t def) const {
    Text text = readString(section, key);
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.replace(0, 2, "$");
    const auto v = tryTextToInt(text);
    // Only what a window coordinate can hold; anything else is as good as no value.
    if (!v || *v < -32768 || *v > 32767) return def;
    return *v;
}

void ProfileFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value) {
    try {
        // A read error other than a missing file leaves here, before anything is written. The
        // lines point into this string, so it must live until the output is built.
        const std::optional<std::string> old = loadFile(path_);
        const std::vector<Line> lines = splitLines(old ? *old : std::string_view());
        std::string_view eol = "\r\n";
        // Added lines take the first ending found in the file; a new file gets "\r\n".
        for (const Line& l : lines) {
            if (!l.ending.empty()) {
                eol = l.ending;
                break;
            }
        }
        const std::string valueText = std::to_string(value);
        const std::string newKey = std::string(key) + "=" + valueText;

        // The file as a list of pieces: the old lines, one of them changed or one added.
        std::string out;
        out.reserve((old ? old->size() : 0) + newKey.size() + section.size() + 16);
        const auto put = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) {
                out.append(lines[i].body);
                out.append(lines[i].ending);
            }
        };
        const auto f = find(lines, section, key);
        if (f && f->key) {
            const std::size_t k = *f->key;
            put(0, k);
            const std::string_view body = lines[k].body;
            std::size_t eq = body.find('=');
            if (eq == std::string_view::npos) {
                out.append(trim(body));
                out.append("=");
            } else {
                // Keeps the spacing after '=' and replaces the rest of the line: writing 25 over
                // "a = 10 " gives "a = 25".
                ++eq;
                while (eq < body.size() && isBlank(body[eq])) ++eq;
                out.append(body.substr(0, eq));
            }
            out.append(valueText);
            out.append(lines[k].ending);
            put(k + 1, lines.size());
        } else if (f) {
            // After the section's last line that is not blank, so a blank separator stays.
            std::size_t last = f->section;
            // With no such line in the section, the key goes right below the section line.
            for (std::size_t i = f->section + 1; i < f->sectionEnd; ++i)
                if (!trim(lines[i].body).empty()) last = i;
            put(0, last + 1);
            // Only the file's last line can lack an ending; without one added, the key would run
            // on from it.
            if (lines[last].ending.empty()) out.append(eol);
            out.append(newKey);
            out.append(eol);
            put(last + 1, lines.size());
        } else {
            put(0, lines.size());
            if (!lines.empty()) {
                // The first ending closes an open last line, the second leaves a blank line before
                // the new section. A last line that is already blank serves as the separator.
                if (lines.back().ending.empty()) out.append(eol);
                if (!trim(lines.back().body).empty()) out.append(eol);
            }
            out.append("[");
            out.append(section);
            out.append("]");
            out.append(eol);
            out.append(newKey);
            out.append(eol);
        }

        // The folder must exist first, as replaceFile creates its temporary file there.
        makeFolders(path_);
        replaceFile(path_, [&out](FdWriter& w) { w.put(out); });
    } catch (const AppError&) {
        // The message names the file without its folder, wherever it lies.
        throw AppError(std::string(kFileName) + cp932::lit(" に書き込めません"));
    }
}

}  // namespace vekkura
