// The size table editor's text import and export (its buttons 32768 and 32769); the
// text format is in SizeText.h.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "dialogs/size/SizeTableDlg.h"
#include "dialogs/size/SizeText.h"
#include "dialogs/size/SizeTextFileDlg.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/SysError.h"
#include "platform/ui/DialogTemplate.h"

namespace {

constexpr const char* kTextFilter = "Text File(*.txt)|*.txt||";
constexpr int kFolderLength = 255;

// Why an import was refused, by kind.
int RefusalText(SizeTextError::Kind kind) {
  switch (kind) {
    case SizeTextError::kTooManySizes: return 32500;     // "... more sizes than a size table holds."
    case SizeTextError::kTooManyMeasures: return 32501;  // "... more measures than a size table holds."
    case SizeTextError::kFieldTooLong: return 32502;     // "... a field longer than 255 bytes."
    case SizeTextError::kUnclosedQuote: return 33400;    // "... a quote is not closed."
    default: return 32503;                               // "... not enough memory for its table."
  }
}

// The file dialog run for one direction; the chosen path with ".txt", or "" when
// none was chosen. The folder it was in is kept for the next time.
std::string ChooseTextFile(CWnd* parent, int mode) {
  const std::string last = ReadSizeInOutFolder();
  const std::string start = !last.empty() && FolderExists(last.c_str()) ? last : g_folders.Path(CDataFolders::kSize);
  CSizeTextFileDlg dialog(mode == 0, nullptr, nullptr, 0, kTextFilter, parent);
  dialog.m_mode = mode;
  dialog.m_ofn.lpstrInitialDir = start.c_str();
  if (dialog.DoModal() != IDOK) return "";
  std::string path = dialog.GetPathName().GetString();
  const size_t cut = path.find_last_of("/\\");
  if (cut != std::string::npos) WriteSizeInOutFolder(path.substr(0, std::min<size_t>(cut, kFolderLength)));
  return WithExtension(path, ".txt");
}

bool ReadWhole(const std::string& path, std::vector<uint8_t>* bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    SetLastError(static_cast<DWORD>(errno));
    return false;
  }
  uint8_t block[65536];
  size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes->insert(bytes->end(), block, block + n);
  const bool failed = std::ferror(f) != 0;
  const int error = errno;
  if (std::fclose(f) != 0 || failed) {
    SetLastError(static_cast<DWORD>(error));
    return false;
  }
  return true;
}

}  // namespace

void CSizeTableDlg::OnImportText() {
  if (EndCellEdit() == 1) return;
  StoreGrid();
  const std::string path = ChooseTextFile(this, 0);
  if (path.empty()) return;
  std::vector<uint8_t> bytes;
  if (!ReadWhole(path, &bytes)) {
    ReportLastError();
    return;
  }
  int16_t words[kSizeInOutWords];
  ReadSizeInOut(words);
  ImportText(bytes, SizeTextLayout::FromWords(words, false));
}

int CSizeTableDlg::ImportText(const std::vector<uint8_t>& bytes, const SizeTextLayout& layout) {
  CLabeledTable scratch;
  SizeTextError error;
  if (ParseSizeText(bytes.data(), bytes.size(), layout, m_model.data.table, CentimetresPerUnit(g_unitSetting), scratch,
                    &error) != 0 ||
      TakeImportedTable(scratch, m_model.data) != 0) {
    // A refused file leaves the table as it was.
    CString text;
    text.Format("%s (line %d)", AfxLoadText(RefusalText(error.kind)).GetString(), error.line);
    AfxMessageBox(text, MB_ICONSTOP);
    return 1;
  }
  // Selected sizes past the new count are gone with their sizes.
  for (auto it = m_model.selection.begin(); it != m_model.selection.end();)
    it = *it >= m_model.SizeCount() ? m_model.selection.erase(it) : std::next(it);
  ShowSubSizeControls();
  m_firstMeasure = m_firstSize = 0;
  SetScrollRanges();
  RefreshGrid();
  return 0;
}

void CSizeTableDlg::OnExportText() {
  if (EndCellEdit() == 1) return;
  StoreGrid();
  const std::string path = ChooseTextFile(this, 1);
  if (path.empty()) return;
  int16_t words[kSizeInOutWords];
  ReadSizeInOut(words);
  // Every size of the table, whatever the view shows.
  const std::string text =
      BuildSizeText(m_model.data.table, SizeTextLayout::FromWords(words, true), CentimetresPerUnit(g_unitSetting));
  // Written beside and put in place whole: a failed write keeps the file that was there.
  if (!WriteFileAtomic(path.c_str(), text.data(), text.size())) ReportLastError();
}
