// Line definitions read by name from the Line folder's SysDef sub-folder.
#include "pattern/LineDefinition.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"

namespace {
constexpr size_t kLdfBytes = CShape::kStyleDataSize;
// The line definitions (".ldf") sit in this sub-folder of the Line folder.
constexpr const char* kLineDefinitionFolder = "SysDef";

bool ReadFile(const char* lineFolder, const std::string& file, uint8_t data[kLdfBytes]) {
  char path[kPathBufferSize];
  const int written = std::snprintf(path, sizeof path, "%s/%s/%s", lineFolder, kLineDefinitionFolder, file.c_str());
  if (written < 0 || size_t(written) >= sizeof path) return false;
  return ReadWriteParFile(-1, path, nullptr, 0, data, int16_t(kLdfBytes), 1, nullptr, 0) == 0;
}
}  // namespace

bool ReadLineDefinition(const char* name, uint8_t out[CShape::kStyleDataSize]) {
  std::memset(out, 0, CShape::kStyleDataSize);
  // Only the file-name part counts, looked up read-only among the line definitions:
  // a stored path must not reach files elsewhere.
  const char* base = name;
  for (const char* c = name; *c; ++c)
    if (*c == '/' || *c == '\\') base = c + 1;
  if (*base == 0 || std::strcmp(base, ".") == 0 || std::strcmp(base, "..") == 0) return false;
  const char* lineFolder = g_folders.Path(CDataFolders::kLine);
  if (lineFolder[0] == 0) return false;
  uint8_t data[kLdfBytes];
  std::string file(base);
  bool read = ReadFile(lineFolder, file, data);
  if (!read) {
    // The extension is told apart without case; the folder's files carry it in small
    // letters.
    const size_t dot = file.rfind('.');
    if (dot != std::string::npos) {
      std::string lower = file;
      for (size_t i = dot; i < lower.size(); ++i) lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i])));
      if (lower != file) read = ReadFile(lineFolder, lower, data);
    }
  }
  if (!read) return false;
  // A dash table the shape record could not store is no line definition.
  if (!StyleDataFits(kLineStyleDashTable, data)) return false;
  std::memcpy(out, data, kLdfBytes);
  return true;
}
