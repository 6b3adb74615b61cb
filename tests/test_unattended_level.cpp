// Level 1 left alone: started from the grass button and never bombed, the mice breed until a
// birth finds fifty alive, the level is lost and the title screen comes back. One run per seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "mice/spawning.h"
#include "words/kinds.h"
#include "words/sounds.h"

namespace {

/// A run that has not ended by then has gone wrong: the population should fill up in minutes.
constexpr std::int64_t RUN_CAP_MS = 20 * 60 * 1000;
constexpr std::uint32_t SEED_COUNT = 20;

class UnattendedLevelTest : public GameTest, public testing::WithParamInterface<std::uint32_t> {
 protected:
  UnattendedLevelTest() : GameTest(GetParam()) {}

  static void TearDownTestSuite() {
    if (loss_times_.size() != SEED_COUNT) return;
    std::vector<std::int64_t> sorted = loss_times_;
    std::sort(sorted.begin(), sorted.end());
    const std::int64_t median = (sorted[SEED_COUNT / 2 - 1] + sorted[SEED_COUNT / 2]) / 2;
    std::cout << "Unattended level 1, " << SEED_COUNT << " seeds: loss after min " << sorted.front()
              << " ms, median " << median << " ms, max " << sorted.back() << " ms\n";
  }

  static std::vector<std::int64_t> loss_times_;
};

std::vector<std::int64_t> UnattendedLevelTest::loss_times_;

TEST_P(UnattendedLevelTest, EndsInTheLossAndTheTitleScreen) {
  canvas().PressLeft(580, 100);  // the centre of the grass button
  ASSERT_EQ(current_level, 1);
  const std::int64_t start = canvas().NowMs();

  int mice_at_message = -1;
  int level_at_message = -1;
  sys().SetMessageHook([&](const RecordedMessage&) {
    mice_at_message = MiceAlive();
    level_at_message = current_level;
  });
  while (sys().Messages().empty() && canvas().NowMs() - start < RUN_CAP_MS) Run(1000);
  sys().SetMessageHook(nullptr);

  ASSERT_EQ(sys().Messages().size(), 1u) << "no end within " << RUN_CAP_MS << " ms";
  const RecordedMessage& message = sys().Messages().front();
  EXPECT_EQ(message.text, "老鼠成灾了！");
  EXPECT_EQ(message.icon, 48);
  EXPECT_EQ(message.title, "Quobble");
  EXPECT_EQ(PlayedCount(SND_PLAGUE), 1);
  EXPECT_EQ(PlayedCount(SND_VICTORY), 0);
  EXPECT_EQ(mice_at_message, POPULATION_LIMIT) << "the loss comes with exactly fifty alive";
  EXPECT_EQ(level_at_message, 1);

  EXPECT_EQ(current_level, 0);
  EXPECT_EQ(canvas().ObjectCount(), 4);
  for (int kind = KIND_BUTTON_GRASS; kind <= KIND_BUTTON_LAVA; ++kind) EXPECT_EQ(CountKind(kind), 1);
  EXPECT_EQ(ReadProperty(PROP_TAG), "");

  const std::int64_t loss_ms = message.at_ms - start;
  loss_times_.push_back(loss_ms);
  RecordProperty("loss_ms", std::to_string(loss_ms));
  std::cout << "seed " << GetParam() << ": lost after " << loss_ms << " ms of play\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, UnattendedLevelTest, testing::Range<std::uint32_t>(1, SEED_COUNT + 1));

}  // namespace
