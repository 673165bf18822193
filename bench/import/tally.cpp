/*
 * Scores readings against what the pictures show. check compares one reading with its sample and
 * adds to a Tally, which printRow turns into percentages. The flag blackOnly is shared by all
 * scoring through cellRight and must be set before the first check when the readings come from
 * cutOnly, since those carry no digits.
 */
#include "bench/import/tally.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <opencv2/imgcodecs.hpp>

#include "import/picture_cut.h"

namespace vekkura::bench {

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// With nothing to count the result is 100, so a goal over no cells counts as met.
double pct(double a, double b) { return b > 0 ? 100.0 * a / b : 100.0; }

// Sorts its own copy; an even count gives the upper middle value, so 1, 2, 3, 4 gives 3.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool blackOnly = false;

bool cellRight(int n, const import::ImportedCell& cell) {
    if (blackOnly) return cell.black == (n == 0);
    return n == 0 ? cell.black : (!cell.black && cell.text == std::to_string(n));
}

void check(const Sample& s, const import::ImportResult& r, Tally& t) {
    const PrintedGrid& g = s.grid;
    ++t.pictures;
    // Totals grow before the reading is judged, so a failed picture still weighs on the
    // percentages.
    t.cells += g.rows * g.cols;
    t.givens += static_cast<int>(s.givens.size());
    // A given is read right when the import gives its number the printed kana.
    for (const Given& given : s.givens)
        t.givensRight += std::any_of(r.givens.begin(), r.givens.end(), [&](const auto& read) {
            return read.number == given.number && read.kana == given.kana;
        });
    if (r.status != import::ImportResult::Status::Ok || r.rows != g.rows || r.cols != g.cols) {
        t.wrong += g.rows * g.cols;  // every cell of a wrong grid counts as wrong and unflagged
        return;
    }
    ++t.sizeRight;
    for (int row = 0; row < g.rows; ++row)
        for (int col = 0; col < g.cols; ++col) {
            const auto& cell = r.cell(col, row);
            // Counts right cells too, unlike wrongFlagged: of 100 cells with 3 wrong, flagging 2
            // of those and 4 right ones makes flagged 6 and wrongFlagged 2.
            t.flagged += cell.lowConfidence;
            if (cellRight(g.at(col, row), cell)) {
                ++t.right;
            } else {
                ++t.wrong;
                t.wrongFlagged += cell.lowConfidence;
            }
        }
}

double helperMemoryMb(const std::vector<std::uint8_t>& file, const std::string& ext) {
    char path[] = "/tmp/vekkura_import_bench_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 0;
    const std::string picture = std::string(path) + ext;
    close(fd);
    std::rename(path, picture.c_str());
    {
        // The inner block closes the stream, so the whole picture is on disk before the child
        // opens it.
        std::ofstream out(picture, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
    }
    double mb = 0;
    std::fflush(stdout);  // else the child's copy of the buffer is printed twice
    const pid_t child = fork();
    if (child == 0) {
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
        execl(VEKKURA_IMPORT_HELPER, VEKKURA_IMPORT_HELPER, "--cells", picture.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and stdio flushing
        // inherited from the parent, and 127 tells the parent that nothing ran.
        _exit(127);
    }
    if (child > 0) {
        int status = 0;
        rusage use{};
        // A child killed by a signal leaves the figure at 0, while exit codes other than 127 still
        // count. Linux gives ru_maxrss in kilobytes, so 307200 becomes 300.
        if (wait4(child, &status, 0, &use) == child && WIFEXITED(status) &&
            WEXITSTATUS(status) != 127)
            mb = use.ru_maxrss / 1024.0;
    }
    std::remove(picture.c_str());
    return mb;
}

import::ImportResult cutOnly(const std::vector<std::uint8_t>& file){import::ImportResult r;
cv::setNumThreads(1);  // as the import reads
const cv::Mat gray = cv::imdecode(file, cv::IMREAD_GRAYSCALE);
const import::GridCut cut = import::cutGrid(gray);
r.status = cut.status;
r.message = cut.message;
// Rows and columns stay unset here, and check counts the whole grid as wrong.
if (cut.status != import::ImportResult::Status::Ok) return r;
r.rows = cut.rows;
r.cols = cut.cols;
for (const import::CellCut& c : cut.cells) {
    import::ImportedCell cell;
    cell.black = c.black;
    cell.lowConfidence = c.confidence < import::kLowConfidence;
    r.cells.push_back(cell);
}
return r;
}  // namespace vekkura::bench

// Leaves the line open so that printKind can add the goals or a line break. The widths match the
// heading printed by figures.
void printRow(const char* label, const Tally& t, bool memory) {
    char givens[16] = "-";
    if (t.givens) std::snprintf(givens, sizeof givens, "%.1f", pct(t.givensRight, t.givens));
    std::printf("%-22s %5d %7.1f %9.2f %9.1f %8.2f %8s %8.2f %8.2f", label, t.pictures,
                pct(t.sizeRight, t.pictures), pct(t.right, t.cells), pct(t.wrongFlagged, t.wrong),
                pct(t.flagged, t.cells), givens, median(t.seconds),
                t.seconds.empty() ? 0.0 : *std::max_element(t.seconds.begin(), t.seconds.end()));
    if (memory && t.memoryMb > 0) std::printf(" %7.0f", t.memoryMb);
    else std::printf(" %7s", "-");
}

}  // namespace vekkura::bench
