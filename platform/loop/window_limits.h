#pragma once
// The least window a front end allows: the field at half its size, with the status line, the
// notices and the help still readable.

/// The least client area, pixels (window coordinates).
inline constexpr int UI_MIN_WINDOW_W = 320;
inline constexpr int UI_MIN_WINDOW_H = 320;
