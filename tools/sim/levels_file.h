#pragma once
// Levels from a file instead of the built-in block, so that level layouts can be measured before
// they are built into the game: a level source as tools/levels/levels.txt, or a level block as
// assets/levels.bin. Either must keep every rule of the built-in levels.

#include <cstdint>
#include <string>
#include <vector>

/// Reads `path` into a 40-level block: a file of exactly one block's size holding only the cell
/// values 0 to 2 is taken as a block, anything else as level source. False, with every fault in
/// `error`, when the file cannot be read or a level breaks a rule.
bool ReadLevelsFile(const std::string& path, std::vector<std::uint8_t>& block, std::string& error);
