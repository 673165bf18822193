// Completion as the window tells it: once, when every number has its character and every run is
// a word; the time it took; and the frames round runs that spell no word.
#include <gtest/gtest.h>

#include "app/comfort/completion_watch.h"
#include "tests/solver/solver_fixture.h"

namespace vekkura {
namespace {

using solver::testing::Square;

// サ カ ナ / ク ■ ミ / ラ ク ダ, 1 サ given.
void fillSquare(Square& s, const char* seven) {
    const char* kana[] = {"", "サ", "カ", "ナ", "ク", "ミ", "ラ", seven};
    for (int n = 2; n <= 7; ++n)
        if (*kana[n]) s.give(n, kana[n]);
}

TEST(CompletionWatchTest, SaysSoOncePerLoad) {
    const solver::Dictionary words = solver::testing::squareWords();
    CompletionWatch watch([&] { return &words; });
    Square s;
    fillSquare(s, "");
    EXPECT_FALSE(watch.justFinished(s.board));  // 7 left
    s.give(7, "ゴ");
    EXPECT_FALSE(watch.justFinished(s.board));  // every number, but two runs are no words
    s.give(7, "ダ");
    EXPECT_TRUE(watch.justFinished(s.board));
    EXPECT_FALSE(watch.justFinished(s.board));  // said once
    watch.restart();
    EXPECT_TRUE(watch.justFinished(s.board));
}

TEST(CompletionWatchTest, WithoutAWordListEveryNumberWithItsCharacterIsEnough) {
    CompletionWatch watch({});
    Square s;
    fillSquare(s, "ゴ");
    EXPECT_TRUE(watch.justFinished(s.board));
    EXPECT_TRUE(watch.offWordFrames(s.board).empty());

    // Pencil letters are no characters yet.
    CompletionWatch other([] { return nullptr; });
    Square t;
    fillSquare(t, "");
    t.state.Pencil.set(7, cp932::lit("ダ"));
    EXPECT_FALSE(other.justFinished(t.board));
}

TEST(CompletionWatchTest, FramesFollowWhatTheDisplayShows) {
    const solver::Dictionary words = solver::testing::squareWords();
    CompletionWatch watch([&] { return &words; });
    Square s;
    fillSquare(s, "");
    EXPECT_TRUE(watch.offWordFrames(s.board).empty());
    s.state.Pencil.set(7, cp932::lit("ゴ"));  // pencilled wrong: both its runs framed
    const solver::RunFrames f = watch.offWordFrames(s.board);
    EXPECT_NE(f.sides(0, 2), 0);
    EXPECT_NE(f.sides(2, 0), 0);
    EXPECT_EQ(f.sides(0, 0), 0);
}

TEST(CompletionText, NamesTheTimeSinceTheLoadAndInAll) {
    const struct {
        std::int64_t seconds;
        const char* text;
    } durations[] = {{0, "0 秒"},
                     {45, "45 秒"},
                     {754, "12 分 34 秒"},
                     {3723, "1 時間 2 分 3 秒"},
                     {36000, "10 時間 0 分 0 秒"}};
    for (const auto& d : durations) EXPECT_EQ(durationText(d.seconds), QString::fromUtf8(d.text));

    const SolvingTime::Clock::time_point t0{std::chrono::hours(100)};
    SolvingTime fresh;
    fresh.start(0, false, t0);
    EXPECT_EQ(completionText(fresh, t0 + std::chrono::seconds(754)),
              QStringLiteral("完成しました。\n読み込んでから 12 分 34 秒"));
    SolvingTime carried;
    carried.start(3000, true, t0);
    EXPECT_EQ(completionText(carried, t0 + std::chrono::seconds(723)),
              QStringLiteral("完成しました。\n読み込んでから 12 分 3 秒（通算 1 時間 2 分 3 秒）"));
}

}  // namespace
}  // namespace vekkura
