#pragma once
// Breaking a text into lines no wider than a width, for English and Chinese alike, so that every
// front end breaks a text at the same places: the layout breaks, the front end only draws lines.
// A line may break after a space (the spaces at its end are dropped), and between two Chinese
// characters; never before closing punctuation (。，、：；！？）」 …), never after an opening one
// (（「 …), and never between a figure and the Chinese character beside it ("6秒" stays whole).
// A piece too wide for a line of its own is broken between any two characters.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The width of a piece of text as it will be drawn, pixels. Called with pieces of the text (single
/// characters, words, whole lines); it should be cheap.
using TextWidthFn = std::function<int(std::string_view)>;

/// `utf8` broken into lines, each at most `width` pixels wide by `measure` where any break allows
/// it. A '\n' always ends a line. `width` 0 or less: the text's own lines, unbroken otherwise.
/// Bytes that are not UTF-8 stay as they are, read as utf8.h reads them. An empty text is one
/// empty line.
std::vector<std::string> BreakLines(std::string_view utf8, int width, const TextWidthFn& measure);
