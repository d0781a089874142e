#include "programs/vekconv/VekconvText.h"

#include <memory>
#include <vector>

#include "base/FileBytes.h"
#include "base/TextTable.h"

namespace vekconv {

namespace {

std::unique_ptr<CTextTable>& OwnTable() {
  static std::unique_ptr<CTextTable> table;
  return table;
}

bool Lookup(CTextTable& table, int number, CString* out) {
  char text[256] = {};
  if (table.Query(1, number, text) != 0) return false;
  *out = text;
  return true;
}

}  // namespace

void LoadOwnTexts(const char* path) {
  OwnTable() = std::make_unique<CTextTable>();
  std::vector<uint8_t> bytes;
  if (path != nullptr && ReadWholeFile(path, bytes, false)) OwnTable()->Parse(bytes.data(), bytes.size());
}

void FreeOwnTexts() { OwnTable().reset(); }

bool TextSource(int number, CString* out) {
  if (OwnTable() != nullptr && Lookup(*OwnTable(), number, out)) return true;
  return Lookup(g_textTable, number, out);
}

CString Text(int number) {
  CString text;
  if (!TextSource(number, &text)) text.Empty();
  return text;
}

CString PromptPart(const CString& text, bool tip) {
  const int at = text.Find("\\n");
  if (at < 0) return text;
  return tip ? text.Mid(at + 2) : text.Left(at);
}

}  // namespace vekconv
