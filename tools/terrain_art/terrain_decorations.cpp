// The decorations: four small objects per theme, each lying on the theme's surface and casting a
// one-pixel shadow to the lower right. Drawn for a 20 by 20 cell, readable at that size.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tools/terrain_art/art_canvas.h"

namespace {

using Rows = std::vector<std::string_view>;

// ---- grass -------------------------------------------------------------------------------------

/// A flower seen from above: round petals about a yellow heart, each petal outlined in `edge`
/// where it meets an earlier one, so that neighbouring petals stay apart. Offsets are integers, so
/// the drawing is the same on every compiler.
struct FlowerShape {
  // Order decides which petal lies on top: a pixel inside two petals belongs to the one listed
  // first, and the later petal takes the rim.
  std::vector<std::array<int, 2>> petals;  ///< petal centres relative to the heart
  // The limit is inclusive: 1 gives a plus of 5 pixels, 5 a round blob of 21. No pixel lies at a
  // squared distance of 6, so 6 draws the same as 5.
  int petal_r2;                            ///< squared radius of a petal
  // Tested before the petals, so the heart covers them. A value of 2 fills a 3 by 3 block, and 3
  // fills the same one.
  int heart_r2;                            ///< squared radius of the heart
  // Like `edge`, a letter from the colour table in DrawSprite; a letter unknown there would leave
  // the surface showing.
  char fill;
  char edge;
};

// Plots the shape as rows of letters and hands them to DrawSprite, so a computed flower is painted
// by the same code as the hand-set sprites.
void DrawFlower(Art& art, int cx, int cy, const FlowerShape& f) {
  // Pixels farther out are not visited, so a longer petal would be cut off. The aqua flower just
  // fits: a petal centred at -5 that reaches 2 further ends at -7.
  constexpr int R = 7;  // the flower fits in 15 by 15 around its heart
  std::vector<std::string> rows(2 * R + 1, std::string(2 * R + 1, '.'));
  // Gives the lowest index among the petals that hold the pixel, or -1 if none does. The rim test
  // below relies on this choice of the first match.
  const auto petal_of = [&](int x, int y) {
    for (std::size_t i = 0; i < f.petals.size(); ++i) {
      const int dx = x - f.petals[i][0], dy = y - f.petals[i][1];
      if (dx * dx + dy * dy <= f.petal_r2) return static_cast<int>(i);
    }
    return -1;
  };
  for (int y = -R; y <= R; ++y) {
    for (int x = -R; x <= R; ++x) {
      char& c = rows[static_cast<std::size_t>(y + R)][static_cast<std::size_t>(x + R)];
      if (x * x + y * y <= f.heart_r2) {
        c = 'y';
        continue;
      }
      const int p = petal_of(x, y);
      if (p < 0) continue;
      // Where two petals touch, the later one's rim keeps them apart.
      bool rim = false;
      // Only the later petal gives way, so the line stays one pixel wide. In the pink flower (0,
      // 4) belongs to petal 2 and keeps its fill, while (-1, 4) belongs to petal 3, sees petal 2
      // on its right and becomes rim.
      for (const auto& [dx, dy] : std::array<std::array<int, 2>, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
        const int q = petal_of(x + dx, y + dy);
        if (q >= 0 && q < p) rim = true;
      }
      c = rim ? f.edge : f.fill;
    }
  }
  // The views point into `rows`, so `rows` must stay alive and unchanged until DrawSprite returns.
  Rows view(rows.begin(), rows.end());
  DrawSprite(art, cx - R, cy - R, view);
}

void DrawDaisy(Art& art) {
  DrawFlower(art, 9, 9,
             {{{0, -4}, {3, -3}, {4, 0}, {3, 3}, {0, 4}, {-3, 3}, {-4, 0}, {-3, -3}}, 1, 2, 'w', 's'});
}

// The three 5 by 5 flowers start far enough apart that neither they nor their shadows overlap. The
// farthest pixels lie at 16, their shadows at 17.
void DrawRedFlowers(Art& art) {
  const Rows flower = {
      "..r..",
      ".rrr.",
      "rryrr",
      ".rrr.",
      "..r..",
  };
  DrawSprite(art, 2, 2, flower);
  DrawSprite(art, 12, 5, flower);
  DrawSprite(art, 5, 12, flower);
}

// The letter 'P' picks red or white by the parity of the cell coordinates, so one chequer runs
// through all petals; the solid red rims are what separates them.
void DrawPinkFlower(Art& art) {
  DrawFlower(art, 9, 9, {{{0, -4}, {4, -1}, {2, 4}, {-2, 4}, {-4, -1}}, 6, 2, 'P', 'r'});
}

void DrawAquaFlower(Art& art) {
  DrawFlower(art, 9, 9, {{{0, -5}, {4, -2}, {4, 3}, {0, 5}, {-4, 3}, {-4, -2}}, 5, 3, 'a', 't'});
}

// ---- desert ------------------------------------------------------------------------------------

void DrawFishSkeleton(Art& art) {
  DrawSprite(art, 2, 7,
             {
                 "w....w.w.w..ww..",
                 ".w..w.w.w.wwwww.",
                 "..wwwwwwwwwwwkww",
                 ".w..w.w.w.wwwww.",
                 "w....w.w.w..ww..",
             });
}

// Lime stands to the left of the green in the trunk, matching the light from the upper left used
// for the slopes.
void DrawSmallCactus(Art& art) {
  DrawSprite(art, 6, 6,
             {
                 "...r...",
                 "..lgg..",
                 "..lgg..",
                 "g.lgg..",
                 "g.lgg.g",
                 "gglgg.g",
                 "..lgggg",
                 "..lgg..",
             });
}

void DrawTallCactus(Art& art) {
  DrawSprite(art, 4, 1,
             {
                 ".....lg....",
                 "....lggg...",
                 "....lggg...",
                 ".lg.lggg...",
                 ".lg.lggg.lg",
                 ".lg.lggg.lg",
                 ".lg.lggg.lg",
                 ".lggggggglg",
                 "..gglggggg.",
                 "....lggg...",
                 "....lggg...",
                 "....lggg...",
                 "....lggg...",
                 "....lggg...",
                 "....lggg...",
                 "...ooooooo.",
             });
}

// The eye sockets are 'k' and not '.', because a dot paints nothing and would let the sand show
// through.
void DrawAnimalSkull(Art& art) {
  DrawSprite(art, 3, 4,
             {
                 "w...........w",
                 "ww.........ww",
                 ".wwwwwwwwwww.",
                 "...wwwwwww...",
                 "...wkkwkkw...",
                 "...wkkwkkw...",
                 "....wwwww....",
                 "....wwwww....",
                 ".....kwk.....",
                 ".....www.....",
             });
}

// ---- snow --------------------------------------------------------------------------------------

void DrawSnowRock(Art& art) {
  DrawSprite(art, 3, 5,
             {
                 ".....wwww....",
                 "...wwwwwwww..",
                 "..wwwwwwwwww.",
                 ".wweewwwweew.",
                 ".eseeeeeeeeee",
                 "eseeeeeeeeeek",
                 "eseeeeeeekeek",
                 "eeeeekeeeeekk",
                 ".eeeeeeeeekk.",
                 "..kkkkkkkkk..",
             });
}

// Mostly an outline, so the snow hatch shows through the dots. Shadows fall inside it too: the
// middle 't' of row 4 blackens the dot at column 5 of row 5, since only the pixel to the lower
// right is tested for being covered.
void DrawFaintSnowman(Art& art) {
  DrawSprite(art, 5, 1,
             {
                 "...ppp...",
                 "...ppp...",
                 "...rrr...",
                 "..ppppp..",
                 "...ttt...",
                 "..t.w.t..",
                 "..tk.kt..",
                 "..t.w.t..",
                 "...ttt...",
                 "..t.w.t..",
                 ".t.w.w.t.",
                 "t.w.w.w.t",
                 "t..w.w..t",
                 "t.w.w.w.t",
                 ".t.w.w.t.",
                 "..ttttt..",
             });
}

void DrawSnowman(Art& art) {
  DrawSprite(art, 5, 2,
             {
                 "...eee...",
                 "..wwwww..",
                 "..wbwbw..",
                 "..wwrrw..",
                 "..wwwww..",
                 "...eee...",
                 ".wwwwwww.",
                 "wwwwgwwww",
                 "wwwwwwwww",
                 "wwwwgwwww",
                 "wwwwwwwww",
                 "wwwwgwwww",
                 ".wwwwwww.",
                 "..eeeee..",
             });
}

// Board and post are joined into one set of rows before drawing, so that a single DrawSprite call
// shades their common outline.
void DrawThinIceSign(Art& art) {
  // The chequer first, then the letters over it, then the post.
  Art sign(17, 13);
  // Halving both coordinates makes squares of 2 by 2 pixels. With 17 columns and 13 rows, the last
  // column and the last row hold only half squares.
  for (int y = 0; y < sign.height; ++y) {
    for (int x = 0; x < sign.width; ++x) sign.At(x, y) = ((x / 2) + (y / 2)) % 2 == 0 ? PAL_RED : PAL_GREEN;
  }
  // Placed at (2, 1), these 14 by 11 letters cover columns 2 to 15 and rows 1 to 11 of the board,
  // which leaves a chequered margin all round. Larger lettering needs a larger board.
  const Rows letters = {
      "www.w.w.w.w..w",
      ".w..w.w.w.ww.w",
      ".w..www.w.w.ww",
      ".w..w.w.w.w..w",
      ".w..w.w.w.w..w",
      "..............",
      "....w.www.www.",
      "....w.w...w...",
      "....w.w...ww..",
      "....w.w...w...",
      "....w.www.www.",
  };
  for (int y = 0; y < static_cast<int>(letters.size()); ++y) {
    for (int x = 0; x < static_cast<int>(letters[static_cast<std::size_t>(y)].size()); ++x) {
      if (letters[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'w') {
        sign.At(x + 2, y + 1) = PAL_WHITE;
      }
    }
  }
  // 13 rows for the board and 5 for the post. Drawn from (1, 1), the sign ends at column 17 and
  // row 18, so its shadow still fits in the 20 by 20 cell.
  std::vector<std::string> rows(18, std::string(17, '.'));
  // The reverse of the letter table in DrawSprite, indexed by palette value: the order must follow
  // the PAL_ constants, or the sign changes colour. Only the entries for red, green and white are
  // looked up here.
  const char names[16] = {'k', 'm', 'g', 'o', 'n', 'p', 't', 'e', 's', 'r', 'l', 'y', 'b', '.', 'a', 'w'};
  for (int y = 0; y < sign.height; ++y) {
    for (int x = 0; x < sign.width; ++x) {
      rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = names[sign.At(x, y)];
    }
  }
  // The post is two pixels wide, grey on the lit left side and black on the right, and starts
  // directly below the board's last row, 12.
  for (int y = 13; y < 18; ++y) {
    rows[static_cast<std::size_t>(y)][7] = 'e';
    rows[static_cast<std::size_t>(y)][8] = 'k';
  }
  Rows view(rows.begin(), rows.end());
  DrawSprite(art, 1, 1, view);
}

// ---- lava --------------------------------------------------------------------------------------

void DrawGreenEyedSkull(Art& art) {
  DrawSprite(art, 4, 3,
             {
                 "...wwwww...",
                 ".wwwwwwwww.",
                 "wwwwwwwwwws",
                 "wwwwwwwwwws",
                 "wkkkwwkkkws",
                 "wkglwwkglws",
                 "wkggwwkggws",
                 ".wwwwkwwws.",
                 "..wwkkkws..",
                 "..wkwkwks..",
                 "...wwwss...",
             });
}

// The tallest of the hand-set sprites at 17 rows: from y = 1 it ends at 17, and its shadow reaches
// 18.
void DrawTorch(Art& art) {
  DrawSprite(art, 6, 1,
             {
                 "...y...",
                 "..yy...",
                 "..yyr..",
                 ".ywwy..",
                 ".ywwyr.",
                 "rywwwyr",
                 ".ryyyr.",
                 "..mmm..",
                 "..kmk..",
                 "...o...",
                 "...o...",
                 "...o...",
                 "...o...",
                 "...e...",
                 "..kek..",
                 ".k.e.k.",
                 "k..e..k",
             });
}

// The dots between the silver marks in rows 6 to 9 still come out black, because each has a
// painted pixel to its upper left that casts a shadow on it. For instance, the 'k' at column 4 of
// row 5 darkens column 5 of row 6. Without the shadow the surface would show through the stone.
void DrawTombstone(Art& art) {
  DrawSprite(art, 3, 2,
             {
                 "....lllgl....",
                 "..glgkkglgl..",
                 ".gkgkkkkkglg.",
                 ".lkgkkkkkkkg.",
                 ".gkkkkkkkkkg.",
                 ".kkkkkkkkkkl.",
                 ".kssk.skssk..",
                 ".kskskskskskk",
                 ".kssk.skssk.k",
                 ".ksks.sksk.kk",
                 ".kskskskskkkk",
                 ".kkkkkkkkkkkk",
                 ".kkkkkkkkkkk.",
                 "eeeeeeeeeeeee",
             });
}

// The gaps between the fingers are dots that the shadow fills: in row 4, column 4 turns black
// because of the 'k' at column 3 of row 3.
void DrawCharredHand(Art& art) {
  // Burnt grey with black scorch marks and a few embers; the shadow keeps the fingers apart.
  DrawSprite(art, 4, 1,
             {
                 ".....ke......",
                 "..ke.ee.ke...",
                 "..ee.ek.ee...",
                 "..ek.ee.ee...",
                 "..ee.ee.ek.ke",
                 "..eeremkee.ee",
                 "..eekeeeeeeee",
                 "..eeeekeemek.",
                 "..keeeeeeek..",
                 "...eeekeee...",
                 "....eeeke....",
                 "....ekeee....",
                 "....eemek....",
                 "..mrkeekrm...",
                 ".mmmrmmmrmm..",
             });
}

}  // namespace

// Paints over what `art` already holds, so the surface must be drawn first, as DrawTileSet does
// for tiles 18 to 21.
void DrawDecoration(int theme, int number, Art& art) {
  using Draw = void (*)(Art&);
  // Rows follow the ArtTheme values and columns the tile order, so moving an entry changes which
  // tile file gets the picture: theme 3, number 2 is the tombstone, in lava tile 20.
  constexpr std::array<std::array<Draw, 4>, 4> draws = {{
      {DrawDaisy, DrawRedFlowers, DrawPinkFlower, DrawAquaFlower},
      {DrawFishSkeleton, DrawSmallCactus, DrawTallCactus, DrawAnimalSkull},
      {DrawSnowRock, DrawFaintSnowman, DrawSnowman, DrawThinIceSign},
      {DrawGreenEyedSkull, DrawTorch, DrawTombstone, DrawCharredHand},
  }};
  // A number outside the table leaves the bare surface as it is instead of indexing past the end.
  if (theme < 0 || theme >= 4 || number < 0 || number >= 4) return;
  draws[static_cast<std::size_t>(theme)][static_cast<std::size_t>(number)](art);
}
