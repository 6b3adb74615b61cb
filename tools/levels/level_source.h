#pragma once
// The text source of the forty levels and the rules every level keeps. Shared by quobble-levelc
// and its check.
//
// Source format: a line "level N" starts level N; the next 32 non-comment lines are its rows from
// the top, 32 characters each: '#' wall, '.' floor, 'o' tunnel. Lines starting with ';' are
// comments (each level's header says how it was made); blank lines are ignored.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int LEVELC_SIDE = 32;
inline constexpr int LEVELC_COUNT = 40;
inline constexpr int LEVELC_BYTES = LEVELC_SIDE * LEVELC_SIDE;

/// One level's cells, row-major from the top-left: the byte layout of the level block.
struct SourceLevel {
  int number = 0;
  std::array<std::uint8_t, LEVELC_BYTES> cells{};
  std::uint8_t At(int column, int row) const { return cells[(row - 1) * LEVELC_SIDE + column - 1]; }
};

/// Parses the source text; appends a message per syntax fault to errors.
std::vector<SourceLevel> ParseLevelSource(std::string_view text, std::vector<std::string>& errors);

/// Checks that the levels are exactly 1 to 40 in order and that each keeps every rule of a built-in
/// level; appends one message per broken rule, naming the level.
void CheckLevelRules(const std::vector<SourceLevel>& levels, std::vector<std::string>& errors);

/// The 40,960-byte level block: level n at offset (n - 1) * 1024.
std::vector<std::uint8_t> BuildLevelBlock(const std::vector<SourceLevel>& levels);
