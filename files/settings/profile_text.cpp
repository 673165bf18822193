#include "files/settings/profile_text.h"

#include <optional>
#include <vector>

#include "core/text_to_int.h"

namespace vekkura {

namespace {

// A byte-order mark before the first line is no part of it, and stays where it is.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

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
    std::string_view body;
    std::string_view ending;
};

std::vector<Line> splitLines(std::string_view all) {
    std::vector<Line> lines;
    if (all.substr(0, kBom.size()) == kBom) all.remove_prefix(kBom.size());
    std::size_t start = 0;
    while (start < all.size()) {
        const std::size_t end = all.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back({all.substr(start), {}});
            break;
        }
        const std::size_t len =
            all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n' ? 2 : 1;
        lines.push_back({all.substr(start, end - start), all.substr(end, len)});
        start = end + len;
    }
    return lines;
}

// The name of a section line, or nullopt for any other line.
std::optional<std::string_view> sectionName(std::string_view body) {
    const std::string_view t = trim(body);
    if (t.empty() || t.front() != '[') return std::nullopt;
    const std::size_t close = t.rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    return t.substr(1, close - 1);
}

// The key of a key line: the text before the first '=', or the whole line when it has none.
std::string_view keyName(std::string_view body) { return trim(body.substr(0, body.find('='))); }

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
        for (; i < lines.size() && !sectionName(lines[i].body); ++i) {
            const std::string_view t = trim(lines[i].body);
            if (!f.key && !t.empty() && sameName(keyName(t), key)) f.key = i;
        }
        f.sectionEnd = i;
        return f;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Text> profileString(std::string_view text, std::string_view section,
                                  std::string_view key) {
    const std::vector<Line> lines = splitLines(text);
    const auto f = find(lines, section, key);
    if (!f || !f->key) return std::nullopt;
    const std::string_view body = lines[*f->key].body;
    const std::size_t eq = body.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view value = trim(body.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return cutBytes(value, kCellBytes);
}

std::optional<std::int32_t> profileInteger(std::string_view text, std::string_view section,
                                           std::string_view key) {
    Text value = profileString(text, section, key).value_or(Text());
    if (value.size() >= 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X'))
        value.replace(0, 2, "$");
    const auto v = tryTextToInt(value);
    // Only what a window coordinate can hold; anything else is as good as no value.
    if (!v || *v < -32768 || *v > 32767) return std::nullopt;
    return v;
}

void setProfileString(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view valueText, const ByteSink& sink) {
    const std::vector<Line> lines = splitLines(text);
    std::string_view eol = "\r\n";
    for (const Line& l : lines) {
        if (!l.ending.empty()) {
            eol = l.ending;
            break;
        }
    }
    const std::string newKey = std::string(key) + "=" + std::string(valueText);

    // The old lines, one of them changed or one added.
    const auto put = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            sink(lines[i].body);
            sink(lines[i].ending);
        }
    };
    if (text.substr(0, kBom.size()) == kBom) sink(kBom);
    const auto f = find(lines, section, key);
    if (f && f->key) {
        const std::size_t k = *f->key;
        put(0, k);
        const std::string_view body = lines[k].body;
        std::size_t eq = body.find('=');
        if (eq == std::string_view::npos) {
            sink(trim(body));
            sink("=");
        } else {
            ++eq;
            while (eq < body.size() && isBlank(body[eq])) ++eq;
            sink(body.substr(0, eq));
        }
        sink(valueText);
        sink(lines[k].ending);
        put(k + 1, lines.size());
    } else if (f) {
        // After the section's last line that is not blank, so a blank separator stays.
        std::size_t last = f->section;
        for (std::size_t i = f->section + 1; i < f->sectionEnd; ++i)
            if (!trim(lines[i].body).empty()) last = i;
        put(0, last + 1);
        if (lines[last].ending.empty()) sink(eol);
        sink(newKey);
        sink(eol);
        put(last + 1, lines.size());
    } else {
        put(0, lines.size());
        if (!lines.empty()) {
            if (lines.back().ending.empty()) sink(eol);
            if (!trim(lines.back().body).empty()) sink(eol);
        }
        sink("[");
        sink(section);
        sink("]");
        sink(eol);
        sink(newKey);
        sink(eol);
    }
}

}  // namespace vekkura
