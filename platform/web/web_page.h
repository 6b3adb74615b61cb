#pragma once
// The functions of web_library.js, the page's side of the browser front end, as C++ sees them.
// Pointers are addresses in the module's memory; the page copies what it keeps.

#include <cstdint>

extern "C" {
/// Finds the stage (id "stage", the whole page) and the field in it (<canvas id="field">), and
/// gives the field width by height pixels.
void qb_page_init(int width, int height);
/// The stage's size: CSS width and height, then device-pixel width and height, into out[0..3].
void qb_page_size(int* out);
/// Sleeps up to `ms` ms (forever when negative), or until qb_wake or an input. Asyncify.
void qb_wait(int ms);
/// Ends a qb_wait now (or makes the next one return at once).
void qb_wake();

/// Keeps the picture `id`: width by height 0xAARRGGBB pixels at `argb`.
void qb_picture(int id, int width, int height, const std::uint32_t* argb);
void qb_free_picture(int id);
/// JPEG bytes the browser decodes into the field's background.
void qb_background(const std::uint8_t* bytes, int size);
/// True once after the background has arrived.
int qb_background_changed();
/// Starts composing the backdrop: the background (or plain `fallback_rgb`, 0xRRGGBB, until it has
/// arrived); qb_draw draws into it until qb_begin_frame.
void qb_begin_backdrop(std::uint32_t fallback_rgb);
/// Starts a frame with the backdrop; qb_draw draws into the frame from here.
void qb_begin_frame();
/// The w by h block at (sx, sy) of picture `id` with its top-left at (x, y), field pixels.
void qb_draw_part(int id, int sx, int sy, int w, int h, int x, int y);
/// Picture `id` with its top-left at (x, y) in field pixels, turned clockwise by `angle` degrees.
void qb_draw(int id, int x, int y, double angle);
/// The frame is done: the field shows at (x, y, w, h) of the stage, device pixels, scaled.
void qb_end_frame(int x, int y, int w, int h);

/// The built-in font's bytes (OpenType), for the texts the page shows.
void qb_use_font(const std::uint8_t* bytes, int size);
void qb_set_title(const char* text);
/// Shows or hides the page's pause veil and muted mark.
void qb_show_state(int paused, int muted);
/// The pointer: kind 0 arrow, 14 hand, 1 wait, 2 the picture (ARGB, hot spot) at `scale` times.
void qb_set_cursor(int kind, int width, int height, const std::uint32_t* argb, int hot_x, int hot_y,
                   double scale);
/// Full screen on or off; only works inside the handler of a press or a key.
void qb_toggle_full_screen();

/// Makes sound possible; only works inside the handler of a press or a key.
void qb_unlock_audio();
void qb_set_muted(int muted);
void qb_play_game_sound(const std::uint8_t* wav, int size);
void qb_stop_game_sound();
/// A template's sound, dropped when `max_playing` template sounds play already.
void qb_play_effect(const std::uint8_t* wav, int size, int max_playing);
/// The modal message; returns when it was closed. Asyncify. icon 48 warning, 64 information.
void qb_show_message(const char* text, int icon, const char* title);
}
