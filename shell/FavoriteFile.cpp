/*
 * Converts the favourite folders between file bytes and entries. Reading goes from the file's
 * bytes through ParseFavoriteFile, which checks the count before it makes room for entries;
 * writing builds all bytes in memory first and then replaces the file in one step. Both directions
 * must keep the same field order.
 */
#include "shell/FavoriteFile.h"

#include <algorithm>
#include <cstdio>

#include "base/ByteSpan.h"
#include "base/FileBytes.h"
#include "base/Folders.h"
#include "platform/sys/Files.h"

bool ParseFavoriteFile(const uint8_t* data, size_t size, std::vector<FavoriteEntry>* entries, FavoriteCount how,
                       CReadError* error) {
  CByteReader r(data, size);
  CReadContext context(r, "favourite folders");
  auto failed = [&] {
    if (error != nullptr) *error = r.Error();
    return false;
  };
  int32_t count = 0;
  if (!r.ReadI32(count, "count")) return failed();
  // The limit is tested before the count is cut down, so an absurd count fails here too. A count
  // of 5 with 1200 bytes left becomes 1200 / 528 = 2, and the partial third entry is dropped.
  if (how == FavoriteCount::kWhatIsThere) {
    if (count < 0 || count > kMaxFavorites) {
      r.OutOfRange("count", count, kMaxFavorites);
      return failed();
    }
    count = std::min<int32_t>(count, static_cast<int32_t>(r.Remaining() / FavoriteEntry::kBytes));
  } else if (!r.CheckCount(count, kMaxFavorites, FavoriteEntry::kBytes, "count")) {
    return failed();
  }
  // Entries go into a local list, so a failure leaves the caller's list as it was.
  std::vector<FavoriteEntry> out(static_cast<size_t>(count));
  for (FavoriteEntry& e : out) {
    r.ReadI32(e.userFlag, "user flag");
    r.ReadI32(e.icon, "icon");
    r.ReadBytes(e.name, sizeof e.name, "name");
    r.ReadBytes(e.path, sizeof e.path, "path");
    // The texts are used as zero-terminated strings: a full field is cut.
    e.name[sizeof e.name - 1] = '\0';
    e.path[sizeof e.path - 1] = '\0';
  }
  if (!r.Ok()) return failed();
  *entries = std::move(out);
  return true;
}

std::vector<uint8_t> FavoriteFileBytes(const std::vector<FavoriteEntry>& entries) {
  // An entry takes 4 + 4 + 260 + 260 = 528 bytes, so two entries make a file of 1060.
  CByteWriter w(4 + entries.size() * FavoriteEntry::kBytes);
  w.WriteI32(static_cast<int32_t>(entries.size()));
  for (const FavoriteEntry& e : entries) {
    w.WriteI32(e.userFlag);
    w.WriteI32(e.icon);
    w.WriteBytes(e.name, sizeof e.name);
    w.WriteBytes(e.path, sizeof e.path);
  }
  return w.TakeBytes();
}

void FavoriteFilePath(char out[260]) { std::snprintf(out, 260, "%s/$$14607.par", g_folders.Path(CDataFolders::kPar)); }

bool ReadFavoriteFile(const char* path, std::vector<FavoriteEntry>* entries, FavoriteCount how, CReadError* error) {
  std::vector<uint8_t> bytes;
  // A missing or unreadable file returns before the parser runs, so `error` is then not filled in.
  if (!FileExists(path) || !ReadWholeFile(path, bytes, false)) return false;
  return ParseFavoriteFile(bytes.data(), bytes.size(), entries, how, error);
}

bool WriteFavoriteFile(const char* path, const std::vector<FavoriteEntry>& entries) {
  const std::vector<uint8_t> bytes = FavoriteFileBytes(entries);
  return WriteFileAtomic(path, bytes.data(), bytes.size());
}
