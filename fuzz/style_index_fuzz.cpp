// libFuzzer entry for the file dialogs' own files: any bytes as the style index
// "InfoDB.dat" and as the favourite folders' "$$14607.par". The index reads its whole
// records and writes exactly those bytes back; the favourites read back from what
// they write.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/FileBytes.h"
#include "fuzz/FuzzStartUp.h"
#include "platform/sys/Files.h"
#include "shell/FavoriteFile.h"
#include "shell/InfoDB.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "style_index_fuzz: %s\n", what);
  std::abort();
}

void StyleIndex(const uint8_t* data, size_t size) {
  static const std::string path = std::string(StartFuzzProgramFolder()) + "/InfoDB.dat";
  if (!WriteFileAtomic(path.c_str(), data, size)) Fault("cannot write the input");
  CInfoDB db;
  if (!db.LoadFrom(path.c_str())) Fault("an index that is there does not load");
  const size_t whole = size / StyleInfoRecord::kBytes;
  if (static_cast<size_t>(db.GetCount()) != whole) Fault("not every whole record was taken");
  for (int i = 0; i < db.GetCount(); ++i) {
    const StyleInfoRecord* r = db.GetAt(i);
    // A lookup by a record's own path finds a record of that path.
    const std::string key(r->path, strnlen(r->path, sizeof r->path));
    const StyleInfoRecord* found = db.FindRecord(key.c_str());
    if (found == nullptr || CompareTextNoCase(std::string(found->path, strnlen(found->path, 256)).c_str(), key.c_str()) != 0)
      Fault("a record is not found by its own path");
  }
  if (!db.SaveTo(path.c_str())) Fault("an index read cannot be saved");
  std::vector<uint8_t> back;
  if (!ReadWholeFile(path.c_str(), back, false)) Fault("the saved index cannot be read");
  if (back.size() != whole * StyleInfoRecord::kBytes || std::memcmp(back.data(), data, back.size()) != 0)
    Fault("the saved index holds other bytes");
}

// Read as far as it goes, a file keeps every entry an exact reading takes and never
// more than its bytes hold; what it gives is written as an exact file.
void ShortFavorites(const uint8_t* data, size_t size) {
  std::vector<FavoriteEntry> entries, exact;
  CReadError error;
  const bool read = ParseFavoriteFile(data, size, &entries, FavoriteCount::kWhatIsThere, &error);
  if (read != error.Ok()) Fault("a reading's answer and its error disagree");
  if (ParseFavoriteFile(data, size, &exact) && (!read || entries.size() != exact.size()))
    Fault("a short reading drops entries an exact one takes");
  if (!read) return;
  if (4 + entries.size() * FavoriteEntry::kBytes > size) Fault("more entries than bytes");
  const std::vector<uint8_t> bytes = FavoriteFileBytes(entries);
  if (!ParseFavoriteFile(bytes.data(), bytes.size(), &exact) || exact.size() != entries.size())
    Fault("entries read short do not read back exactly");
}

void Favorites(const uint8_t* data, size_t size) {
  ShortFavorites(data, size);
  std::vector<FavoriteEntry> entries;
  if (!ParseFavoriteFile(data, size, &entries)) return;
  if (4 + entries.size() * FavoriteEntry::kBytes > size) Fault("more entries than bytes");
  const std::vector<uint8_t> bytes = FavoriteFileBytes(entries);
  std::vector<FavoriteEntry> again;
  if (!ParseFavoriteFile(bytes.data(), bytes.size(), &again) || again.size() != entries.size())
    Fault("written entries do not read back");
  for (size_t i = 0; i < entries.size(); ++i) {
    if (std::strlen(again[i].name) >= sizeof again[i].name || std::strlen(again[i].path) >= sizeof again[i].path)
      Fault("a text without its terminator");
    if (std::memcmp(&again[i], &entries[i], sizeof entries[i]) != 0) Fault("an entry reads back other");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (*StartFuzzProgramFolder() == '\0') Fault("cannot start on a temporary program folder");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StyleIndex(data, size);
  Favorites(data, size);
  return 0;
}
