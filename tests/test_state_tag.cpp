// The state text a mouse carries on its canvas object: "正常:15230", "怀孕:3" and so on.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "game_fixture.h"
#include "mice/state_tag.h"
#include "words/kinds.h"
#include "words/states.h"

namespace {

using StateTagTest = GameTest;

// Writes and reads the text in which a mouse keeps its state and one signed number, joined by a
// colon. Writing replaces the object's text; reading splits it again and reports through its
// result whether it had that shape. A failed read treats its two outputs differently: the state is
// emptied, the value keeps what the caller had. Both calls return false for an object that does
// not exist and change nothing on the canvas.
TEST_F(StateTagTest, APregnantMinusOneRoundTrips) {
  const ObjectId mouse = canvas().CreateObject(动画物体_母老鼠, 40, 40, true);
  EXPECT_TRUE(WriteStateTag(mouse, STATE_PREGNANT, -1));
  EXPECT_EQ(canvas().GetObjectText(mouse), "怀孕:-1");

  std::string state = "junk";
  std::int32_t value = 99;
  EXPECT_TRUE(ReadStateTag(mouse, state, value));
  EXPECT_EQ(state, STATE_PREGNANT);
  EXPECT_EQ(value, -1);
}

// A text must split into exactly two parts at the colon, so none and two colons both fail. A
// fraction is cut toward zero, not rounded down: -3.5 gives -3 and -0.9 gives 0.
TEST_F(StateTagTest, TextsOfEveryShapeRead) {
  const struct {
    const char* text;
    bool ok;
    const char* state;
    std::int32_t value;  ///< what the caller's value holds afterwards; it starts at 0
  } cases[] = {
      {"正常:15230", true, "正常", 15230},
      {"死亡:0", true, "死亡", 0},
      {"受孕:-42", true, "受孕", -42},
      {"a:b:c", false, "", 0},
      {"正常:1:2", false, "", 0},
      {"怀孕", false, "", 0},  // no colon
      {"", false, "", 0},      // a new object's text
      {"正常:12.7", true, "正常", 12},
      {"正常:-3.5", true, "正常", -3},
      {"正常:-0.9", true, "正常", 0},
  };
  const ObjectId mouse = canvas().CreateObject(动画物体_小老鼠, 40, 40, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    canvas().SetObjectText(mouse, c.text);
    // A non-empty start shows that a failed read really empties the state.
    std::string state = "left over";
    std::int32_t value = 0;
    EXPECT_EQ(ReadStateTag(mouse, state, value), c.ok);
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(value, c.value);
  }
}

TEST_F(StateTagTest, AFailedReadLeavesTheCallersValueAlone) {
  const ObjectId mouse = canvas().CreateObject(动画物体_小老鼠, 40, 40, true);
  for (const char* text : {"a:b:c", "no colon", ""}) {
    canvas().SetObjectText(mouse, text);
    std::string state;
    // The table above starts its value at 0 and cannot tell untouched from zeroed; 777 can.
    std::int32_t value = 777;
    EXPECT_FALSE(ReadStateTag(mouse, state, value)) << text;
    EXPECT_EQ(value, 777) << text;
  }
}

TEST_F(StateTagTest, ARemovedObjectIsNeitherReadNorWritten) {
  const ObjectId other = canvas().CreateObject(动画物体_公老鼠, 0, 0, true);
  canvas().SetObjectText(other, "正常:5");
  const ObjectId gone = canvas().CreateObject(动画物体_母老鼠, 40, 40, true);
  canvas().SetObjectText(gone, "正常:6");
  canvas().DestroyObject(gone);
  // Created at the same place right after the removal, so a stale id that reached the newcomer
  // would show in its text.
  const ObjectId newer = canvas().CreateObject(动画物体_小老鼠, 40, 40, true);
  const int count = canvas().ObjectCount();

  // One id that was valid once, the zero id and one that was never handed out must all behave
  // alike.
  for (const ObjectId stale : {gone, ObjectId{0}, ObjectId{987654321}}) {
    SCOPED_TRACE(stale);
    EXPECT_FALSE(WriteStateTag(stale, STATE_DEAD, 0));
    std::string state = "junk";
    std::int32_t value = 31;
    EXPECT_FALSE(ReadStateTag(stale, state, value));
    EXPECT_EQ(state, "");
    EXPECT_EQ(value, 31);
  }
  // The failed writes neither created an object nor touched the text of the two that remain.
  EXPECT_EQ(canvas().ObjectCount(), count);
  EXPECT_EQ(canvas().GetObjectText(other), "正常:5");
  EXPECT_EQ(canvas().GetObjectText(newer), "");
}

TEST_F(StateTagTest, TheWholeSigned32BitRangeIsWrittenExactly) {
  constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
  // The minimum is the hard one to read: its digits, 2147483648, are one more than a positive
  // 32-bit value can hold, so the sign has to count before the number is narrowed.
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {{0, "正常:0"},
               {1, "正常:1"},
               {-1, "正常:-1"},
               {16777217, "正常:16777217"},  // past the integers a float holds exactly
               {2000000001, "正常:2000000001"},
               {MAX, "正常:2147483647"},
               {MAX - 1, "正常:2147483646"},
               {MIN, "正常:-2147483648"},
               {MIN + 1, "正常:-2147483647"}};
  const ObjectId mouse = canvas().CreateObject(动画物体_小老鼠, 40, 40, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Stops at a failed write, as the read after it would only see the text of the case before.
    ASSERT_TRUE(WriteStateTag(mouse, STATE_NORMAL, c.value));
    EXPECT_EQ(canvas().GetObjectText(mouse), c.text);
    std::string state;
    std::int32_t value = 0;
    ASSERT_TRUE(ReadStateTag(mouse, state, value));
    EXPECT_EQ(state, STATE_NORMAL);
    EXPECT_EQ(value, c.value);
  }
}

}  // namespace
