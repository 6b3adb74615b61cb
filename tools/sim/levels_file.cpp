/*
 * Loads levels from either of two file forms into one list, so both pass the same rule check
 * before being packed. The caller's block is written only on success.
 */
#include "tools/sim/levels_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "tools/levels/level_source.h"

bool ReadLevelsFile(const std::string& path, std::vector<std::uint8_t>& block, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> faults;
  std::vector<SourceLevel> levels;
  // These are raw byte values, not digits: a text file of the same size fails the test and is
  // parsed as source.
  const bool is_block = bytes.size() == static_cast<std::size_t>(LEVELC_COUNT * LEVELC_BYTES) &&
                        std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0 && c <= 2; });
  if (is_block) {
    for (int n = 1; n <= LEVELC_COUNT; ++n) {
      SourceLevel level;
      level.number = n;
      // Levels lie back to back, so level 3 starts 2 * LEVELC_BYTES in.
      std::copy_n(bytes.begin() + (n - 1) * LEVELC_BYTES, LEVELC_BYTES, level.cells.begin());
      levels.push_back(level);
    }
  } else {
    levels = ParseLevelSource(bytes, faults);
  }
  // Parse faults are reported alone, without rule faults.
  if (faults.empty()) CheckLevelRules(levels, faults);
  if (!faults.empty()) {
    error = path + ": " + faults.front();
    for (std::size_t i = 1; i < faults.size(); ++i) error += "; " + faults[i];
    return false;
  }
  block = BuildLevelBlock(levels);
  return true;
}
