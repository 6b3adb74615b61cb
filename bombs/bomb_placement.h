#pragma once
// Dropping bombs: the player's one action during a level.

/// Most bombs alive at one time.
inline constexpr int BOMB_LIMIT = 5;
/// How long each frame of a bomb's countdown shows, in ms; the bomb goes after its last frame.
inline constexpr int BOMB_FRAME_MS = 1000;

/// A left press on the canvas (canvas pixels): during an open level, with fewer than five bombs
/// alive, drops a bomb on the floor cell PixelToCell chooses; a refused press plays SND_REFUSE.
void OnCanvasLeftDown(int x, int y, int unused);
