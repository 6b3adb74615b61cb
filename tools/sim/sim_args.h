#pragma once
// How quobble-sim reads the ranges on its command line: the levels and the seeds of a batch.

#include <cstdint>
#include <string_view>

/// A range of whole numbers, both ends included.
struct SimRange {
  std::uint32_t first = 0, last = 0;
};

/// Reads "A-B" (A <= B) as A to B and "N" as N alone; numbers are plain decimal digits, 0 to
/// 1,000,000. False, leaving `range` as it was, on anything else ("", "5-", "-5", "9-3", " 5").
bool ParseSimRange(std::string_view text, SimRange& range);

/// Reads --seeds: "K" is the seeds 1 to K (K >= 1), "A-B" the seeds A to B, so that a table can be
/// measured on seeds the levels were never fitted with. False, leaving `range` as it was, otherwise.
bool ParseSimSeeds(std::string_view text, SimRange& range);
