// When the solver's work must end: a wall-clock time and a stop request, checked by every phase,
// and the room its word lists may take.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stop_token>

namespace vekkura::solver {

using Clock = std::chrono::steady_clock;

class Deadline {
public:
    // Never passes (but a stop request still ends the work).
    Deadline() = default;
    explicit Deadline(Clock::time_point at, std::stop_token stop = {})
        : at_(at), stop_(std::move(stop)) {}
    static Deadline after(double seconds, std::stop_token stop = {}) {
        return Deadline(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(seconds)),
                        std::move(stop));
    }

    bool passed() const { return stop_.stop_requested() || Clock::now() >= at_; }
    // The same stop request, by `t` at the latest.
    Deadline by(Clock::time_point t) const { return Deadline(t < at_ ? t : at_, stop_); }
    Clock::time_point at() const { return at_; }
    const std::stop_token& stopToken() const { return stop_; }

private:
    Clock::time_point at_ = Clock::time_point::max();
    std::stop_token stop_;
};

// Checks a deadline every `every` calls only: the clock is cheap, but not free in an inner loop.
class DeadlineCheck {
public:
    explicit DeadlineCheck(const Deadline& d, unsigned every = 64)
        : d_(d), every_(every ? every : 1) {}
    bool passed() {
        if (passed_) return true;
        if (count_++ % every_ == 0) passed_ = d_.passed();  // the first call looks
        return passed_;
    }
    bool passedNow() { return passed_ = passed_ || d_.passed(); }

private:
    const Deadline& d_;
    unsigned every_;
    unsigned count_ = 0;
    bool passed_ = false;
};

// Room for word lists, in list entries (4 bytes each): the fitting lists worked out for a puzzle,
// the live words of the propagation and the words the beliefs weigh each stay below their share,
// whatever the size of the grid. Puzzles of magazine size use a small part of it; a huge grid
// lists its tightest runs and leaves the rest out.
inline constexpr std::size_t kMaxListedWords = std::size_t(1) << 24;  // 64 MB
inline constexpr std::size_t kMaxLiveWords = std::size_t(1) << 24;    // 64 MB
inline constexpr std::size_t kMaxBeliefBytes = std::size_t(1) << 26;  // 64 MB

}  // namespace vekkura::solver
