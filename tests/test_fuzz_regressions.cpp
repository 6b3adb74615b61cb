// Inputs kept under fuzz/regressions/<reader>/, fed again to their readers with the very checks the
// fuzz targets run (fuzz/fuzz_checks.h), in the normal and the sanitizer builds. Each folder holds
// what the fuzzers found and one plain input on which every check of its reader runs.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_checks.h"

namespace {

namespace fs = std::filesystem;

fs::path RegressionDir() {
  if (const char* root = std::getenv("QUOBBLE_SOURCE_DIR")) return fs::path(root) / "fuzz" / "regressions";
  return fs::path(__FILE__).parent_path().parent_path() / "fuzz" / "regressions";
}

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FuzzRegressions, EveryKeptInputKeepsItsReadersPromises) {
  const fs::path dir = RegressionDir();
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  std::set<std::string> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (entry.is_directory()) folders.insert(entry.path().filename().string());
  }
  for (const FuzzReader& reader : FuzzReaders()) {
    SCOPED_TRACE(reader.folder);
    ASSERT_TRUE(folders.erase(reader.folder) == 1) << "no inputs kept for the reader";
    int inputs = 0;
    for (const fs::directory_entry& input : fs::directory_iterator(dir / reader.folder)) {
      EXPECT_EQ(reader.check(ReadAll(input.path())), "") << input.path();
      ++inputs;
    }
    EXPECT_GT(inputs, 0) << "an empty folder";
  }
  for (const std::string& folder : folders) ADD_FAILURE() << "no reader for the folder " << folder;
}

}  // namespace
