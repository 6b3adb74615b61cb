// quobble-levelc: reads the level source, checks every level and writes the raw level block.
//
//   quobble-levelc SOURCE OUT.bin      check, then write the block
//   quobble-levelc --check SOURCE BIN  check, then compare BIN with the block the source gives

#include "tools/levels/level_source.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the bytes as they are on disk, which the comparison with the block in main
// depends on. Only a failed open returns false; an empty file gives an empty string and true.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

// Status 2 sets a wrong command line apart from the 1 that main returns for bad input or a stale
// block.
int Usage() {
  std::fprintf(stderr, "usage: quobble-levelc SOURCE OUT.bin | quobble-levelc --check SOURCE BIN\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The flag shifts both paths one place along, so it also decides how many arguments are valid:
  // three with it, two without.
  const bool check_only = !args.empty() && args[0] == "--check";
  if (args.size() != (check_only ? 3u : 2u)) return Usage();
  const std::string& source_path = args[check_only ? 1 : 0];
  const std::string& bin_path = args[check_only ? 2 : 1];

  std::string text;
  if (!ReadFile(source_path, text)) {
    std::fprintf(stderr, "%s: cannot read\n", source_path.c_str());
    return 1;
  }
  std::vector<std::string> errors;
  const std::vector<SourceLevel> levels = ParseLevelSource(text, errors);
  // The rules are checked only on levels that parsed without a fault, so one syntax error does not
  // set off a string of rule messages about half-read levels.
  if (errors.empty()) CheckLevelRules(levels, errors);
  for (const std::string& e : errors) std::fprintf(stderr, "%s: %s\n", source_path.c_str(), e.c_str());
  if (!errors.empty()) return 1;

  const std::vector<std::uint8_t> block = BuildLevelBlock(levels);
  if (check_only) {
    std::string committed;
    if (!ReadFile(bin_path, committed)) {
      std::fprintf(stderr, "%s: cannot read\n", bin_path.c_str());
      return 1;
    }
    // Comparing whole strings compares lengths too, so a truncated or overlong file counts as out
    // of date.
    if (committed != std::string(block.begin(), block.end())) {
      std::fprintf(stderr, "%s is out of date: run quobble-levelc %s %s\n", bin_path.c_str(),
                   source_path.c_str(), bin_path.c_str());
      return 1;
    }
    return 0;
  }
  std::ofstream out(bin_path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
  if (!out) {
    std::fprintf(stderr, "%s: cannot write\n", bin_path.c_str());
    return 1;
  }
  return 0;
}
