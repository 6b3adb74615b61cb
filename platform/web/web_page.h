#pragma once
// The functions of web_library.js, the page's side of the browser backend, as C++ sees them.
// Pointers are addresses in the module's memory; the page copies what it keeps.

#include <cstdint>

extern "C" {
/// Finds the stage (id "stage", the whole page) and the field in it (<canvas id="field">), and
/// gives the field width by height pixels.
void qb_page_init(int width, int height);
/// The stage's size: CSS width and height, then device-pixel width and height, into out[0..3]. The
/// stage is the page less what a phone's notch and home bar cover (the safe-area insets).
void qb_page_size(int* out);
/// Adds a button of the page (class "page-button", hidden until placed) after those added before:
/// its element's `id`, the virtual `key` a press on it gives (0: it toggles full screen), its
/// picture (`svg`: SVG elements in a 24 by 24 view box), its picture while on (`svg_on`, or null),
/// and whether it is a `toggle` (aria-pressed, off until qb_set_button_on). A press by a pointer
/// gives the keyboard back to the field; one by the keyboard leaves it on the button.
void qb_add_button(const char* id, int key, const char* svg, const char* svg_on, int toggle);
/// The toggle button at `index` (in the page's order) stands pressed (`on`) or not, and wears its
/// picture for that.
void qb_set_button_on(int index, int on);
/// 1 where the page can go full screen (document.fullscreenEnabled; not on an iPhone).
int qb_full_screen_enabled();
/// Where the keyboard is: 1 on one of the page's buttons, else 0, and then on the field (the
/// field takes it back from the page's body, where a press on a bar leaves it).
int qb_keyboard_on_button();
/// The keyboard's focus goes to the field.
void qb_focus_field();
/// 1 when the page's main pointer is a finger (its buttons are then made large enough to hit).
int qb_touch_page();
/// Places the page's buttons (class "page-button", in the page's order): `count` rectangles of
/// four ints (x, y, w, h, CSS pixels from the stage's top-left) at `rects`.
void qb_place_buttons(const int* rects, int count);
/// Sleeps up to `ms` ms (forever when negative), or until qb_wake or an input. Asyncify.
void qb_wait(int ms);
/// Ends a qb_wait now (or makes the next one return at once).
void qb_wake();
/// Lets the browser run its other tasks, and returns in a task of its own as soon as it can.
/// Asyncify.
void qb_yield();
/// Starts following the page's game controllers (the Gamepad API): while one is plugged in,
/// qb_wait looks at it about 60 times a second and ends when its buttons or stick moved.
void qb_pad_watch();
/// The first controller now: out[0] the buttons held, bit n for PadButton n (the standard
/// mapping's places); out[1], out[2] the left stick's x and y, thousandths from -1000 to 1000.
/// Zeros when none is plugged in.
void qb_pad_read(int* out);

/// Keeps the picture `id`: width by height 0xAARRGGBB pixels at `argb`.
void qb_picture(int id, int width, int height, const std::uint32_t* argb);
void qb_free_picture(int id);
/// JPEG bytes the browser decodes into the field's background.
void qb_background(const std::uint8_t* bytes, int size);
/// True once after the background or a face of the built-in font has arrived: the field and the
/// texts must be drawn again.
int qb_assets_arrived();
/// Starts composing the backdrop: the background (or plain `fallback_rgb`, 0xRRGGBB, until it has
/// arrived); qb_draw draws into it until qb_begin_rect.
void qb_begin_backdrop(std::uint32_t fallback_rgb);
/// Draws the backdrop again in (x, y, w, h) of the field, field pixels; qb_draw draws into the field
/// from here until qb_end_rect. Outside the rectangles a frame draws in, the field keeps the last
/// frame's pixels.
void qb_begin_rect(int x, int y, int w, int h);
/// `clip` 1: the draws that follow reach only inside the rectangle; 0: they are not cut.
void qb_clip_rect(int clip);
/// The rectangle is drawn.
void qb_end_rect();
/// The w by h block at (sx, sy) of picture `id` with its top-left at (x, y), field pixels.
void qb_draw_part(int id, int sx, int sy, int w, int h, int x, int y);
/// Picture `id` with its top-left at (x, y) in field pixels, turned clockwise by `angle` degrees.
void qb_draw(int id, int x, int y, double angle);
/// The frame is done: the field shows at (x, y, w, h) of the stage, device pixels, scaled.
void qb_end_frame(int x, int y, int w, int h);

/// A face of the built-in font (OpenType bytes; `bold` for the headings' face), for the texts the
/// page shows. Once it has loaded, qb_assets_arrived says so: the texts are drawn again.
void qb_use_font(const std::uint8_t* bytes, int size, int bold);

/// How many faces of the built-in font have loaded so far; a text measured before the last one
/// did was measured in a stand-in font.
int qb_fonts_loaded();

/// Starts drawing the overlay over the field afresh: the qb_overlay_ calls draw it, device pixels
/// of the stage, until qb_overlay_end.
void qb_overlay_begin();
/// The overlay is drawn: the page shows it from here (only as much of the stage as it reaches).
void qb_overlay_end();
/// Fills (x, y, w, h) of the overlay with 0xRRGGBBAA `rgba`, its corners rounded by `radius`.
void qb_overlay_fill(int x, int y, int w, int h, std::uint32_t rgba, double radius);
/// The size of one line of `text` in the built-in font (`heading`: the bold face) at `px` pixels:
/// width and height into out[0..1], device pixels.
void qb_text_size(const char* text, int heading, int px, int* out);
/// Draws the line `text` as qb_text_size measured it into (x, y, w, h): squeezed when that is smaller.
void qb_overlay_text(const char* text, int heading, int px, std::uint32_t rgba, int x, int y, int w, int h);
/// Fills the convex quadrilateral whose corners are xy[0..7] (x, y pairs) with 0xRRGGBBAA `rgba`.
void qb_overlay_quad(const float* xy, std::uint32_t rgba);
/// A stroke `width` wide from (x0, y0) to (x1, y1), ends cut square.
void qb_overlay_line(float x0, float y0, float x1, float y1, float width, std::uint32_t rgba);
/// A stroke `width` wide along the circle around (cx, cy) of `radius`, from angle `from` to `to`.
void qb_overlay_arc(float cx, float cy, float radius, float from, float to, float width, std::uint32_t rgba);
/// The SVG elements `svg` (a 24 by 24 view box) drawn into (x, y, w, h); once the browser has made
/// a picture of them (the first time, a moment later: the overlay is then drawn again).
void qb_overlay_picture(const char* svg, int x, int y, int w, int h);
void qb_set_title(const char* text);
/// The player's preferred languages as the browser lists them (navigator.languages, else
/// navigator.language), most preferred first, joined by commas into `out` (at most `size` bytes
/// with its NUL; a list that does not fit is cut after its last whole tag).
void qb_preferred_languages(char* out, int size);
/// The page's language, `tag` as LanguageTag gives it: the document's `lang`, and the page's own
/// words in it: the buttons' names and tips (one a line, in the page's order), the message
/// dialog's button.
void qb_set_lang(const char* tag, const char* names, const char* tips, const char* ok);
/// The pointer: `shape` a PointerShape (0 arrow, 1 hand, 2 wait, 3 the picture: width by height
/// ARGB at `argb`, shown shown_w by shown_h CSS pixels with its hot spot at (hot_x, hot_y) of that).
void qb_set_cursor(int shape, int width, int height, const std::uint32_t* argb, int shown_w, int shown_h, int hot_x,
                   int hot_y);
/// Full screen on or off; only works inside the handler of a press or a key.
void qb_toggle_full_screen();

/// Makes sound possible; only works inside the handler of a press or a key.
void qb_unlock_audio();
/// The mix: every sound at `channel_volume` (0 to 1), the sum times `makeup_gain`, then limited to
/// `limit` (0 to 1 of full scale), the gain coming back over `release_s` seconds; the browser asked
/// for buffers of `latency_s` seconds, as the desktop's.
void qb_audio_mix(double channel_volume, double makeup_gain, double limit, double release_s, double latency_s);
void qb_set_muted(int muted);
void qb_play_game_sound(const std::uint8_t* wav, int size);
/// Silences every sound: the game's and the templates', and those still decoding.
void qb_stop_sounds();
/// A template's sound, dropped when `max_playing` template sounds play already.
void qb_play_effect(const std::uint8_t* wav, int size, int max_playing);
/// The widest a line of the message dialog's text may be, CSS pixels.
int qb_message_room();
/// The width of one line of `text` in the message dialog's font, CSS pixels.
int qb_message_text_width(const char* text);
/// The modal message, its text `lines` one a line ('\n' between them), with the warning sign or
/// the information sign; returns when it was closed. A controller button in `pad_answers` (bit n
/// for PadButton n) closes it too. Asyncify.
void qb_show_message(const char* lines, int warning, const char* title, int pad_answers);
}
