// libFuzzer entry for text table files (".wzf"): the bytes as a table file in the Text
// folder, read by the table's reader. A refused file says why and leaves the settings
// as they were; a read one writes back to its own bytes and lays out by height and by
// area with every row inside its 33 bytes and one row line fewer than rows.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/RecordLayout.h"
#include "fuzz/FuzzStartUp.h"
#include "tools/text/TextTable.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "text_table_file_fuzz: %s\n", what);
  std::abort();
}

std::string PathOf(const char* name) { return std::string(g_folders.Path(CDataFolders::kText)) + "/" + name + ".wzf"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (*StartFuzzProgramFolder() == '\0') Fault("cannot start on a temporary program folder");
  {
    FILE* f = std::fopen(PathOf("fuzz").c_str(), "wb");
    if (f == nullptr) Fault("cannot write the input file");
    if (size > 0 && std::fwrite(data, 1, size, f) != size) Fault("cannot write the input file");
    std::fclose(f);
  }
  std::vector<uint8_t> settings(TextTableSettings::kSize, 0x5A);
  const std::vector<uint8_t> before = settings;
  CTextTableLayout table;
  if (table.ReadFile("fuzz", settings.data()) != 0) {
    if (table.GetReadError().Ok()) Fault("refused without saying why");
    if (settings != before) Fault("a refused file changed the settings");
    return 0;
  }
  if (size != TextTableFile::kSize) Fault("a table of another size was read");
  if (table.WriteFile("again", settings.data()) != 0) Fault("a read table cannot be written");
  std::vector<uint8_t> written;
  if (!ReadWholeFile(PathOf("again").c_str(), written, false) || written != std::vector<uint8_t>(data, data + size))
    Fault("the table does not write back to its bytes");
  uint8_t* file = settings.data() + TextTableSettings::kFile;
  for (int32_t layout : {0, 1}) {
    RecSetI32(file, TextTableFile::kLayout, layout);
    table.BuildRows(settings.data());
    table.ExpandFields(nullptr, 0);
    if (table.m_rowCount < 0 || table.m_rowCount > CTextTableLayout::kMaxRows) Fault("row count out of range");
    for (int j = 0; j < table.m_rowCount; ++j)
      if (std::memchr(table.m_rows[j], 0, TextTableFile::kRowRoom) == nullptr) Fault("a row without its end");
    const FPoint place[2] = {{1, 2}, {11, 6}};
    if (!table.ComputeBox(settings.data(), place, 2)) {
      if (table.m_rowCount != 0) Fault("rows that lay out nowhere");
      continue;
    }
    table.PlaceRows(settings.data());
    FPoint corners[5];
    table.FramePoints(settings.data(), corners);
    if (table.RowLines(settings.data()).size() != static_cast<size_t>(table.m_rowCount - 1)) Fault("row lines");
  }
  return 0;
}
