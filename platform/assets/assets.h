#pragma once
// The built-in data: every file under assets/, embedded into the binary at build time.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

/// One embedded file; the table ends with an entry whose path is null.
struct EmbeddedAsset {
  const char* path;  ///< relative to assets/, with forward slashes, e.g. "terrain/grass/tile_01.bmp"
  const std::uint8_t* data;
  std::size_t size;
};

extern const EmbeddedAsset kEmbeddedAssets[];

/// The bytes of the asset at `path` (relative to assets/); an empty span when there is none.
std::span<const std::uint8_t> AssetBytes(std::string_view path);

/// A copy of the asset's bytes, for the services that take byte sets.
std::vector<std::uint8_t> AssetCopy(std::string_view path);
