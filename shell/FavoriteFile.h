// The favourite folders of the file dialogs' path bar, kept in "$$14607.par" in the
// Par folder: a signed 32-bit count, then that many 528-byte entries.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ByteSpan.h"

struct FavoriteEntry {
  static constexpr size_t kBytes = 528;
  int32_t userFlag = 0;  // 0 a built-in entry, 1 one the user added
  int32_t icon = 0;      // 0 program folder, 1 project, 2 DXF, 3 Size, 4 Curve, 5 Text and user entries
  char name[260] = {};
  char path[260] = {};
};

// The most entries a file may hold; a larger count is taken as damage.
inline constexpr int32_t kMaxFavorites = 4096;

// How a count above the entries the bytes hold is taken: as damage (the studio), or
// as a file that ends early, whose whole entries are read (the import program).
enum class FavoriteCount { kExact, kWhatIsThere };

// The entries of a file's bytes; false (nothing taken, `error` says why) when the
// count is negative, above the limit or, read exactly, more than the bytes hold.
bool ParseFavoriteFile(const uint8_t* data, size_t size, std::vector<FavoriteEntry>* entries,
                       FavoriteCount count = FavoriteCount::kExact, CReadError* error = nullptr);
// The file's bytes for the entries.
std::vector<uint8_t> FavoriteFileBytes(const std::vector<FavoriteEntry>& entries);
// The Par folder's "$$14607.par".
void FavoriteFilePath(char out[260]);
// Reads the file; false when it is missing, unreadable or damaged.
bool ReadFavoriteFile(const char* path, std::vector<FavoriteEntry>* entries,
                      FavoriteCount count = FavoriteCount::kExact, CReadError* error = nullptr);
// Writes the whole file anew (through a temporary beside it); false when it cannot be
// written, the old file then whole.
bool WriteFavoriteFile(const char* path, const std::vector<FavoriteEntry>& entries);
