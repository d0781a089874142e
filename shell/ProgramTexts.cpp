/*
 * Looks up numbered texts in a program's own table first and in the shared g_textTable after that.
 * Without a loaded table, or after FreeOwnTexts, the shared one alone answers.
 */
#include "shell/ProgramTexts.h"

#include <memory>
#include <vector>

#include "base/FileBytes.h"
#include "base/TextTable.h"

namespace {

// Built on first load, never in a static constructor's I/O.
std::unique_ptr<CTextTable>& OwnTable() {
  static std::unique_ptr<CTextTable> table;
  return table;
}

bool Lookup(CTextTable& table, int number, CString* out) {
  char text[256] = {};
  // Query returns 0 for a found text; otherwise *out is left untouched.
  if (table.Query(1, number, text) != 0) return false;
  *out = text;
  return true;
}

}  // namespace

void LoadOwnTexts(const char* path) {
  // The new table replaces the old one before the file is read, so a failed read leaves no own
  // texts.
  OwnTable() = std::make_unique<CTextTable>();
  std::vector<uint8_t> bytes;
  if (path != nullptr && ReadWholeFile(path, bytes, false)) OwnTable()->Parse(bytes.data(), bytes.size());
}

void FreeOwnTexts() { OwnTable().reset(); }

bool OwnTextSource(int number, CString* out) {
  if (OwnTable() != nullptr && Lookup(*OwnTable(), number, out)) return true;
  return Lookup(g_textTable, number, out);
}

CString OwnText(int number) {
  CString text;
  if (!OwnTextSource(number, &text)) text.Empty();
  return text;
}
