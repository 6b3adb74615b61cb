#pragma once
// A mouse's life-cycle state lives in its canvas text as a StateTag: the state word, ":" and a
// signed decimal value, e.g. "正常:15230" or "怀孕:3".

#include <cstdint>
#include <string>

#include "platform/canvas/canvas_types.h"

/// Writes state + ":" + value into obj's text. False, and nothing written, when obj is gone.
bool WriteStateTag(ObjectId obj, const std::string& state, std::int32_t value);
/// Reads obj's text: true with the state word and the value truncated toward zero when the text
/// has exactly one ":". Otherwise false and an empty state, value left as the caller had it.
bool ReadStateTag(ObjectId obj, std::string& state, std::int32_t& value);
/// The parse behind ReadStateTag, on a text.
bool ParseStateTag(const std::string& text, std::string& state, std::int32_t& value);
