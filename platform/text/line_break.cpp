#include "platform/text/line_break.h"

#include <cstddef>
#include <string_view>

#include "platform/text/utf8.h"

namespace {

/// One character of the text: its code point and where its bytes lie.
struct Char {
  char32_t cp = 0;
  std::size_t begin = 0, end = 0;
};

/// The characters of `text`, as the shared decoder reads them (a malformed sequence is one U+FFFD
/// over its bytes).
std::vector<Char> Decode(std::string_view text) {
  std::vector<Char> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8At(text, i);
    out.push_back(Char{c.code_point, i, i + c.bytes});
    i += c.bytes;
  }
  return out;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

bool IsFigure(char32_t c) { return c >= U'0' && c <= U'9'; }

/// Chinese, Japanese and Korean characters and their full-width punctuation: lines may break
/// between them.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3040 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

/// Punctuation that closes or ends something: it stays on the line of what it follows.
bool NoBreakBefore(char32_t c) {
  constexpr std::u32string_view CLOSING =
      U",.;:!?)]}%"
      U"\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF01\uFF1F\uFF09\uFF3D\uFF5D\uFF05"  // 、。，．：；！？）］｝％
      U"\u300D\u300F\u3011\u300B\u3009\u3015\u3017\u3019"                          // 」』】》〉〕〗〙
      U"\u201D\u2019\u2026\u2025\u30FB\u30FC\u3005\u301C\uFF5E";                    // ”’…‥・ー々〜～
  return CLOSING.find(c) != std::u32string_view::npos;
}

/// Punctuation that opens something: it stays on the line of what follows it.
bool NoBreakAfter(char32_t c) {
  constexpr std::u32string_view OPENING =
      U"([{"
      U"\uFF08\uFF3B\uFF5B\u300C\u300E\u3010\u300A\u3008\u3014\u3016\u3018"  // （［｛「『【《〈〔〖〘
      U"\u201C\u2018";                                                        // “‘
  return OPENING.find(c) != std::u32string_view::npos;
}

/// Whether a line may break between `prev` and `cur`.
bool BreakBetween(char32_t prev, char32_t cur) {
  if (IsSpace(cur)) return false;  // spaces stay at the end of the line they follow
  if (NoBreakBefore(cur) || NoBreakAfter(prev)) return false;
  if (IsSpace(prev)) return true;
  if (IsWide(prev) || IsWide(cur)) return !IsFigure(prev) && !IsFigure(cur);
  return false;
}

/// Breaks one paragraph (no '\n') of `text` into `lines`.
void BreakParagraph(std::string_view text, const std::vector<Char>& chars, std::size_t from, std::size_t to, int width,
                    const TextWidthFn& measure, std::vector<std::string>& lines) {
  if (from == to) {
    lines.emplace_back();
    return;
  }
  const auto bytes = [&](std::size_t a, std::size_t b) {  // chars [a, b) as text
    return a >= b ? std::string_view() : text.substr(chars[a].begin, chars[b - 1].end - chars[a].begin);
  };
  const auto trimmed_end = [&](std::size_t a, std::size_t b) {  // b without the spaces before it
    while (b > a && IsSpace(chars[b - 1].cp)) --b;
    return b;
  };
  if (width <= 0) {
    lines.emplace_back(bytes(from, to));
    return;
  }
  // The pieces between the places a line may break; each keeps the spaces after it.
  std::vector<std::size_t> starts{from};
  for (std::size_t i = from + 1; i < to; ++i) {
    if (BreakBetween(chars[i - 1].cp, chars[i].cp)) starts.push_back(i);
  }
  starts.push_back(to);
  const std::size_t pieces = starts.size() - 1;
  const int space_w = measure(" ");

  std::size_t piece = 0;
  while (piece < pieces) {
    // As many pieces as their widths added up allow, then the line measured whole (kerning, and
    // rounding of each piece's width) and a piece given back while it is too wide.
    std::size_t last = piece;  // one past the last piece on the line
    int guess = 0;
    while (last < pieces) {
      const std::size_t a = starts[last], b = starts[last + 1];
      const std::size_t content = trimmed_end(a, b);
      const int w = measure(bytes(a, content));
      if (last > piece && guess + w > width) break;
      guess += w + static_cast<int>(b - content) * space_w;
      ++last;
    }
    while (last > piece + 1 && measure(bytes(starts[piece], trimmed_end(starts[piece], starts[last]))) > width) --last;
    std::size_t line_end = trimmed_end(starts[piece], starts[last]);
    // One piece too wide by itself: as many of its characters as fit, at least one, cut where a
    // closing mark does not start the next line if there is such a place.
    if (last == piece + 1 && measure(bytes(starts[piece], line_end)) > width) {
      std::size_t end = starts[piece] + 1;
      while (end < line_end && measure(bytes(starts[piece], end + 1)) <= width) ++end;
      const auto cut_allowed = [&](std::size_t at) {
        return !NoBreakBefore(chars[at].cp) && !NoBreakAfter(chars[at - 1].cp);
      };
      std::size_t cut = end;
      while (cut > starts[piece] + 1 && !cut_allowed(cut)) --cut;
      if (cut_allowed(cut)) end = cut;  // else the most that fits, a mark or not
      lines.emplace_back(bytes(starts[piece], trimmed_end(starts[piece], end)));
      std::size_t rest = end;
      while (rest < starts[last] && IsSpace(chars[rest].cp)) ++rest;
      if (rest < starts[last]) {
        // The rest of the piece starts the next line: a piece boundary where it was cut.
        starts[piece] = rest;
        continue;
      }
      piece = last;
      continue;
    }
    lines.emplace_back(bytes(starts[piece], line_end));
    piece = last;
  }
}

}  // namespace

std::vector<std::string> BreakLines(std::string_view utf8, int width, const TextWidthFn& measure) {
  std::vector<std::string> lines;
  const std::vector<Char> chars = Decode(utf8);
  std::size_t from = 0;
  for (std::size_t i = 0; i <= chars.size(); ++i) {
    if (i == chars.size() || chars[i].cp == U'\n') {
      BreakParagraph(utf8, chars, from, i, width, measure, lines);
      from = i + 1;
    }
  }
  return lines;
}
