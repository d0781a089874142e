/*
 * Keeps an ordered list of name and text pairs and carries it to and from its section of the
 * pattern file. Pairs read from the file pass through the same Add as new ones, so the limits on
 * names and texts hold for both sources. Lookups hand out pointers into the list instead of
 * copies.
 */
#include "formula/NamedFormulaList.h"

#include <cstring>

#include "base/FileStream.h"
#include "base/StreamIO.h"
#include "formula/ParamLinkList.h"

IMPLEMENT_DYNAMIC(CNamedFormulaList, CObject)

int CNamedFormulaList::Add(const char* name, const char* text) {
  if (name == nullptr || name[0] == '\0' || text == nullptr) return -1;
  // The bounded length stops at 256, so 255 bytes is the longest string accepted, and an
  // unterminated one is refused without reading further.
  if (strnlen(name, kTextSize) >= kTextSize || strnlen(text, kTextSize) >= kTextSize) return -1;
  m_items.emplace_back(name, text);
  return GetCount() - 1;
}

bool CNamedFormulaList::RemoveByName(const char* name) {
  if (name == nullptr) return false;
  for (auto it = m_items.begin(); it != m_items.end(); ++it)
    if (it->first == name) {
      // The pairs behind the erased one move down an index: with the first pair gone, the one
      // formulas knew as V3 becomes V2. The iterator is invalid from here on, so the loop must
      // end.
      m_items.erase(it);
      return true;
    }
  return false;
}

bool CNamedFormulaList::GetAt(int index, const char** name, const char** text) const {
  if (index < 0 || index >= GetCount()) return false;
  // The pointers lead into the list's own strings. Adding, removing or clearing pairs can
  // invalidate them, so copy the text before changing the list.
  if (name != nullptr) *name = m_items[static_cast<size_t>(index)].first.c_str();
  if (text != nullptr) *text = m_items[static_cast<size_t>(index)].second.c_str();
  return true;
}

namespace {

bool WriteString(CFileStream& stream, const std::string& s) {
  // Add keeps strings below 256 bytes, so the length fits 16 bits.
  const auto n = static_cast<int16_t>(s.size());
  return WriteI16(stream, n) && (n == 0 || WriteBytes(stream, s.data(), s.size()));
}

bool ReadString(CFileStream& stream, std::string& out, const char* field) {
  int16_t n = 0;
  out.clear();
  if (!ReadI16(stream, n, field)) return false;
  // A length of zero or less counts as an empty string with no bytes behind it.
  if (n <= 0) return true;
  if (!CheckCount(stream, n, CNamedFormulaList::kTextSize - 1, 1, field)) return false;
  out.resize(static_cast<size_t>(n));
  if (!ReadBytes(stream, out.data(), out.size(), field)) return false;
  // The list's texts end at their first zero byte, as the stored form does.
  out.resize(strnlen(out.c_str(), out.size()));
  return true;
}

}  // namespace

int16_t CNamedFormulaList::Read(CFileStream& stream) {
  Clear();
  if (ReadWriteHistoryVersion(&m_version, 0, stream)) return 1;
  int16_t count = 0;
  // A pair is at least its two lengths.
  if (!ReadI16(stream, count, "named formula count") ||
      !CheckCount(stream, count, kMaxPairs, 4, "named formula count"))
    return 1;
  for (int i = 0; i < count; ++i) {
    std::string name, text;
    if (!ReadString(stream, name, "named formula name") || !ReadString(stream, text, "named formula text")) return 1;
    Add(name.c_str(), text.c_str());
  }
  return 0;
}

int16_t CNamedFormulaList::Write(CFileStream& stream) const {
  if (GetCount() > kMaxPairs) return 1;  // the count field cannot hold them
  if (ReadWriteHistoryVersion(nullptr, 1, stream) || !WriteI16(stream, static_cast<int16_t>(GetCount()))) return 1;
  for (const auto& [name, text] : m_items)
    if (!WriteString(stream, name) || !WriteString(stream, text)) return 1;
  return 0;
}

int16_t CNamedFormulaList::WriteEmpty(CFileStream& stream) const {
  return ReadWriteHistoryVersion(nullptr, 1, stream) || !WriteI16(stream, 0) ? 1 : 0;
}
