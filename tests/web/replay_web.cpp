// The stored recorded games played on the page's own build of the game: the game's and the canvas's
// libraries exactly as the page links them (the same WebAssembly objects), on the headless front
// end, in a browser. tests/web/replay_test.mjs hands it every file of tests/replays and compares.

#include <emscripten/emscripten.h>

#include <string>

#include "tools/replay/replay.h"

namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  }
  return out + "\"";
}

}  // namespace

/// Plays the recording in `text` (the text form of tools/replay/replay.h) on a fresh game. JSON:
/// {"error": why} for a text that is not a recording, else {"matched", "hashes" (how many were
/// compared), "endMs", "endHash", "firstMismatchMs", "expected", "got", "messages"}. The text
/// stays the caller's; the answer lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quobble_replay(const char* text) {
  static std::string out;
  Recording recording;
  std::string error;
  if (!RecordingFromText(text, recording, error)) {
    out = "{\"error\":" + Quoted(error) + "}";
    return out.c_str();
  }
  int hashes = recording.has_end_hash ? 1 : 0;
  for (const ReplayStep& step : recording.steps) hashes += step.kind == ReplayStep::Kind::kCheck;
  const ReplayResult r = PlayRecording(recording);
  out = "{\"matched\":" + std::string(r.matched ? "true" : "false") + ",\"hashes\":" + std::to_string(hashes) +
        ",\"endMs\":" + std::to_string(recording.end_ms) + ",\"endHash\":" + Quoted(HashToHex(r.end_hash)) +
        ",\"firstMismatchMs\":" + std::to_string(r.first_mismatch_ms) +
        ",\"expected\":" + Quoted(HashToHex(r.mismatch_expected)) + ",\"got\":" + Quoted(HashToHex(r.mismatch_got)) +
        ",\"messages\":" + std::to_string(r.messages) + "}";
  return out.c_str();
}

int main() { return 0; }
