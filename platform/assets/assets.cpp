/*
 * Finds embedded files by walking the table from its start, so of two equal paths the first would
 * win.
 */
#include "platform/assets/assets.h"

std::span<const std::uint8_t> AssetBytes(std::string_view path) {
  for (const EmbeddedAsset* a = kEmbeddedAssets; a->path != nullptr; ++a) {
    if (path == a->path) return {a->data, a->size};
  }
  return {};
}

std::vector<std::uint8_t> AssetCopy(std::string_view path) {
  const auto bytes = AssetBytes(path);
  return {bytes.begin(), bytes.end()};
}
