// libFuzzer target: the level reader and the game on the maps it reads, over any bytes. What it
// must keep is CheckLevelBlock (fuzz_checks.h), the check tests/test_fuzz_regressions.cpp runs on
// the kept inputs too.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzOrAbort(CheckLevelBlock, data, size);
}
