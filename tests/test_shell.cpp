// Start-up, the main window and the screen controller, on the headless system.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "words/kinds.h"
#include "words/pointers.h"
#include "words/screens.h"
#include "words/sounds.h"
#include "words/states.h"

namespace {

using ShellTest = GameTest;

// The table is in creation order: entry i is compared with ObjectAt(i), so a button in the right
// place but made in another order still fails.
TEST_F(ShellTest, StartsOnTheTitleScreenWithFourButtonsAtTheirPlaces) {
  EXPECT_EQ(current_level, 0);
  ASSERT_EQ(canvas().ObjectCount(), 4);
  const struct {
    int kind, top;
  } expected[] = {{KIND_BUTTON_GRASS, 80}, {KIND_BUTTON_DESERT, 150}, {KIND_BUTTON_SNOW, 220}, {KIND_BUTTON_LAVA, 290}};
  for (int i = 0; i < 4; ++i) {
    const ObjectId button = canvas().ObjectAt(i);
    EXPECT_EQ(canvas().GetKind(button), expected[i].kind) << "button " << i;
    EXPECT_EQ(canvas().GetLeft(button), 560);
    EXPECT_EQ(canvas().GetTop(button), expected[i].top);
    EXPECT_EQ(canvas().GetWidth(button), 40);
  }
  EXPECT_EQ(ReadProperty(PROP_POINTER), PTR_DEFAULT);
  EXPECT_EQ(ReadProperty(PROP_TAG), "");
}

TEST_F(ShellTest, EveryTemplateGivesItsKindFromTheFirstObject) {
  const struct {
    TemplateId tmpl;
    int kind;
  } cases[] = {{动画物体_公老鼠, KIND_MALE},          {动画物体_母老鼠, KIND_FEMALE},
               {动画物体_小老鼠, KIND_YOUNG},         {动画物体_炸弹, KIND_BOMB},
               {动画物体_死亡标, KIND_DEATH_MARK},    {动画物体_火花, KIND_SPARK},
               {动画物体_环境图, KIND_TERRAIN},       {动画物体_草地模式, KIND_BUTTON_GRASS},
               {动画物体_沙漠模式, KIND_BUTTON_DESERT}, {动画物体_雪原模式, KIND_BUTTON_SNOW},
               {动画物体_熔岩模式, KIND_BUTTON_LAVA}};
  // The kind is read twice, from the template itself and from an object just created from it. The
  // returned id is asked directly, so the title buttons and the objects of earlier rounds do not
  // disturb the check.
  for (const auto& c : cases) {
    EXPECT_EQ(ReadProperty(c.tmpl, PROP_KIND), c.kind) << canvas().Template(c.tmpl)->name;
    EXPECT_EQ(canvas().GetKind(canvas().CreateObject(c.tmpl, 0, 0, true)), c.kind)
        << canvas().Template(c.tmpl)->name;
  }
}

TEST_F(ShellTest, TemplatesKeepTheirPlacesAndSizes) {
  const struct {
    TemplateId tmpl;
    int left, top, size;
  } cases[] = {{动画物体_公老鼠, 16, 16, 20},  {动画物体_母老鼠, 40, 16, 20},   {动画物体_小老鼠, 64, 16, 20},
               {动画物体_炸弹, 88, 16, 20},    {动画物体_死亡标, 112, 16, 20},  {动画物体_火花, 136, 16, 64},
               {动画物体_环境图, 0, 0, 640},   {动画物体_草地模式, 560, 80, 40}, {动画物体_沙漠模式, 560, 150, 40},
               {动画物体_雪原模式, 560, 220, 40}, {动画物体_熔岩模式, 560, 290, 40}};
  // One size stands for both width and height, so a template that is no longer square fails here.
  for (const auto& c : cases) {
    SCOPED_TRACE(canvas().Template(c.tmpl)->name);
    EXPECT_EQ(ReadProperty(c.tmpl, PROP_LEFT), c.left);
    EXPECT_EQ(ReadProperty(c.tmpl, PROP_TOP), c.top);
    EXPECT_EQ(ReadProperty(c.tmpl, PROP_WIDTH), c.size);
    EXPECT_EQ(ReadProperty(c.tmpl, PROP_HEIGHT), c.size);
  }
}

TEST_F(ShellTest, TheClientAreaComesOutAt640WhateverTheBorders) {
  const struct {
    int border_w, border_h;
  } borders[] = {{0, 0}, {10, 31}, {2, 22}, {16, 48}, {40, 90}};
  for (const auto& b : borders) {
    HeadlessHost host;
    // The borders must be set before OpenMainWindow, which has to allow for them when it sizes the
    // window: with borders of 10 by 31 the outer width comes to 650 and the client width stays
    // 640.
    host.system().SetBorders(b.border_w, b.border_h);
    host.Install();
    OpenMainWindow();
    EXPECT_EQ(host.system().ClientWidth(), 640) << b.border_w << "x" << b.border_h;
    EXPECT_EQ(host.system().ClientHeight(), 640) << b.border_w << "x" << b.border_h;
    EXPECT_EQ(host.system().OuterWidth(), 640 + b.border_w);
  }
  // Each host of the loop is destroyed at the end of its round, so the fixture's own host is
  // installed again before anything else uses the system.
  host_.Install();
}

TEST_F(ShellTest, EscapeLeavesALevelAndDoesNothingElsewhere) {
  // Drops what start-up recorded, so the sound check below sees only what the key press causes.
  sys().ClearRecords();
  canvas().KeyDown(27, false);  // on the title screen
  EXPECT_EQ(current_level, 0);
  EXPECT_EQ(canvas().ObjectCount(), 4);
  EXPECT_TRUE(sys().Sounds().empty()) << "Escape on the title screen must not even stop the sound";

  EnterScreen(1);
  ASSERT_EQ(current_level, 1);
  const int objects = canvas().ObjectCount();
  OnWatchedKey(13, 0);  // any other key code does nothing
  // Here 27 is the second argument and the key code is 500, so a handler that looked at the wrong
  // argument would leave the level.
  OnWatchedKey(500, 27);
  EXPECT_EQ(current_level, 1);
  EXPECT_EQ(canvas().ObjectCount(), objects);

  canvas().KeyDown(27, false);
  EXPECT_EQ(current_level, 0);
  EXPECT_EQ(canvas().ObjectCount(), 4);
  EXPECT_EQ(ReadProperty(PROP_POINTER), PTR_DEFAULT);
}

TEST_F(ShellTest, EnterScreenResetsTheStateOnEveryCall) {
  // The order covers the title screen onto itself, title to level, level to level (1, 40, 11) and
  // level back to title.
  for (const int level : {0, 0, 1, 40, 11, 0, 21}) {
    // The count and the tag are spoilt before each call; otherwise values left clean by the
    // previous round would hide a missing reset.
    kill_count = 7;
    WriteProperty(PROP_TAG, TAG_CLOSED);
    EnterScreen(level);
    SCOPED_TRACE(level);
    EXPECT_EQ(current_level, level);
    EXPECT_EQ(kill_count, 0);
    EXPECT_EQ(ReadProperty(PROP_TAG), "");
    if (level == 0) {
      EXPECT_EQ(canvas().ObjectCount(), 4) << "the title screen is rebuilt, not doubled";
      EXPECT_TRUE(current_map.Empty());
    } else {
      EXPECT_EQ(CountKind(KIND_TERRAIN), 3);
      EXPECT_EQ(CountKind(KIND_BUTTON_GRASS), 0);
      EXPECT_EQ(current_map.Columns(), 32);
    }
  }
}

TEST_F(ShellTest, AScreenChangeStopsTheSoundAtOnce) {
  EnterScreen(1);
  PlaySound(SND_MATING);
  // Removes the record of the mating sound, so the first entry afterwards comes from EnterScreen.
  // Only that first entry is checked; sounds after the stop are allowed.
  sys().ClearRecords();
  EnterScreen(0);
  ASSERT_FALSE(sys().Sounds().empty());
  EXPECT_EQ(sys().Sounds().front().kind, RecordedSound::Kind::STOP);
}

TEST_F(ShellTest, LeavingALevelWithBombsAndSparksBurningDeclaresNoVictory) {
  EnterScreen(1);
  // The cell follows from (20 + 10) / 20 + 1 = 2 in whole numbers, for column and row alike.
  canvas().PressLeft(20, 20);  // cell (2, 2), floor on level 1
  ASSERT_EQ(CountKind(KIND_BOMB), 1);
  Run(4000);
  // The spark is made by hand, so one is present when Escape is pressed without waiting for a
  // blast.
  canvas().CreateObject(动画物体_火花, 100, 100, true);
  canvas().KeyDown(27, false);
  // Ten more seconds give anything left over from the level time to act; a late end of a bomb or
  // spark must neither announce a victory nor change the title screen.
  Run(10000);
  EXPECT_TRUE(sys().Messages().empty());
  EXPECT_EQ(current_level, 0);
  EXPECT_EQ(canvas().ObjectCount(), 4);
}

TEST_F(ShellTest, AnUnloadableLevelLeavesTheCanvasEmptyUnderTheBombPointer) {
  // The levels run from 1 to 40, so 41 has no map to load. The number is kept all the same, and
  // because it is not 0 Escape still leads back to the title screen.
  EnterScreen(41);
  EXPECT_EQ(current_level, 41);
  EXPECT_EQ(canvas().ObjectCount(), 0);
  EXPECT_TRUE(current_map.Empty());
  EXPECT_EQ(ReadProperty(PROP_POINTER), CUR_BOMB);
  EXPECT_EQ(sys().BusyCalls(), 0);
  canvas().KeyDown(27, false);
  EXPECT_EQ(current_level, 0);
}

}  // namespace
