/*
 * Turns what the canvas shows into the next press by trying the cells around each mouse. Choose
 * first clears burnt-out bombs from its OwnBombs memory, then collects the mice and scores nearby
 * floor cells by how many mice a blast there would cover. The winning cell goes into that memory
 * before it is returned, so later calls keep away from it; a caller should therefore make the
 * press it is given.
 */
#include "tools/replay/aimed_player.h"

#include <algorithm>
#include <cstdlib>

#include "level/game_state.h"
#include "platform/canvas/sprite_canvas.h"
#include "words/kinds.h"

void OwnBombs::Tidy(std::int64_t now_ms) {
  std::erase_if(drops_, [&](const Dropped& d) { return now_ms - d.at >= AIM_FUSE_MS || now_ms < d.at; });
}

bool OwnBombs::Near(int left, int top, int reach_px) const {
  return std::any_of(drops_.begin(), drops_.end(), [&](const Dropped& d) {
    return std::abs(d.x - left) <= reach_px && std::abs(d.y - top) <= reach_px;
  });
}

std::optional<AimPoint> AimedPlayer::Choose(const SpriteCanvas& canvas, std::int64_t now_ms) {
  recent_.Tidy(now_ms);
  if (recent_.Burning() >= 5) return std::nullopt;
  struct Spot {
    int left, top;
  };
  std::vector<Spot> mice;
  for (int i = 0; i < canvas.ObjectCount(); ++i) {
    const ObjectId obj = canvas.ObjectAt(i);
    const int kind = canvas.GetKind(obj);
    if (kind == KIND_MALE || kind == KIND_FEMALE || kind == KIND_YOUNG) {
      mice.push_back({canvas.GetLeft(obj), canvas.GetTop(obj)});
    }
  }
  int best = 0, best_distance = 0;
  AimPoint best_point;
  for (const Spot& m : mice) {
    int column = 1, row = 1;
    // A mouse that maps to no cell proposes no candidates, but still counts towards the cover of
    // others.
    if (!PixelToCell(m.left, m.top, column, row)) continue;
    for (int dc = -2; dc <= 2; ++dc) {
      for (int dr = -2; dr <= 2; ++dr) {
        const int c = column + dc, r = row + dr;
        if (!IsInsideMap(c, r) || current_map(c, r) != CELL_FLOOR) continue;
        int cx = 0, cy = 0;
        CellToPixel(c, r, cx, cy);
        if (std::abs(m.left - cx) > AIM_BLAST_REACH_PX || std::abs(m.top - cy) > AIM_BLAST_REACH_PX) continue;
        if (recent_.Near(cx, cy, 2 * CELL_PIXELS)) continue;
        int covered = 0;
        for (const Spot& o : mice) {
          covered += std::abs(o.left - cx) <= AIM_BLAST_REACH_PX && std::abs(o.top - cy) <= AIM_BLAST_REACH_PX;
        }
        const int distance = std::abs(m.left - cx) + std::abs(m.top - cy);
        // More mice win, then the shorter distance to the proposing mouse; a full tie keeps the
        // earlier find, so the choice is repeatable.
        if (covered > best || (covered == best && distance < best_distance)) {
          best = covered;
          best_distance = distance;
          best_point = {cx, cy};
        }
      }
    }
  }
  // Any candidate that gets as far as scoring covers at least its own mouse, so 0 means that none
  // did.
  if (best == 0) return std::nullopt;
  recent_.Drop(best_point.x, best_point.y, now_ms);
  return best_point;
}
