/*
 * Gathers the figures shown beside the canvas afresh on each call, from the game's globals, counts
 * of canvas objects and template frame counts.
 */
#include "shell/game_view.h"

#include "bombs/bomb_placement.h"
#include "level/game_state.h"
#include "mice/spawning.h"
#include "platform/system/platform.h"
#include "words/kinds.h"

namespace {

/// Frames of a template's animation; 0 for an unknown template.
int FramesOf(TemplateId tmpl) {
  const TemplateDesc* desc = Canvas().Template(tmpl);
  return desc != nullptr ? desc->frame_count : 0;
}

}  // namespace

GameFigures ReadGameView() {
  GameFigures view;
  view.level = current_level;
  // Levels 1 to 10 give 0 and level 11 gives 1; the title screen reports 0.
  view.theme = current_level > 0 ? (current_level - 1) / 10 : 0;
  view.alive = CountLiveMice();
  view.alive_limit = POPULATION_LIMIT;
  view.bombs_burning = CountObjectsOfKind(KIND_BOMB);
  view.bomb_limit = BOMB_LIMIT;
  view.kills = kill_count;
  view.countdown_ms = FramesOf(动画物体_炸弹) * BOMB_FRAME_MS;
  view.fireball_ms = FramesOf(动画物体_火花) * Canvas().PlayOnceFrameMs();
  return view;
}
