/*
 * Fills, reads and writes the digitizer's pattern and keeps the window's size tabs in step with
 * its pieces. A new pattern takes its sizes and materials from parameter files; an opened one is
 * read first and the tabs are then made from it. Every save goes through WritePatternTo, and
 * m_changed falls to 0 only after that succeeds. SaveModified also leaves the outcome in Main.ini
 * and notes in m_wroteHandOver that it did, unless there was nothing to save or the write failed.
 */
#include "digitizer/DigiDoc.h"

#include <cstring>
#include <fstream>
#include <string>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "digitizer/DigiFrame.h"
#include "digitizer/DigiGlobals.h"
#include "digitizer/DigiHost.h"
#include "digitizer/DigiParFiles.h"
#include "digitizer/DigiView.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Message.h"
#include "shell/FolderDialog.h"

IMPLEMENT_DYNCREATE(CDigiDoc, CDocument)

BEGIN_MESSAGE_MAP(CDigiDoc, CDocument)
  ON_COMMAND(ID_FILE_SAVE, OnFileSave)
  ON_COMMAND(kCommandSaveAs, OnFileSaveAs)
  ON_COMMAND(kCommandUndo, OnEditUndo)
  ON_COMMAND(kCommandRedo, OnEditRedo)
  ON_UPDATE_COMMAND_UI(kCommandUndo, OnUpdateEditUndo)
  ON_UPDATE_COMMAND_UI(kCommandRedo, OnUpdateEditRedo)
END_MESSAGE_MAP()

namespace {

const char kOpenFailedText[] = "File failed to open";
const char kWriteFailedText[] = "File failed to save";
// The file dialogs' one filter pair.
const char kPacFilter[] = "Pac Files(*.pac)\0*.pac\0";

}  // namespace

CDigiDoc::CDigiDoc() {
  // Redo answers what the redone command answered.
  m_history.SetRedoAnswersResult(true);
}

CDigiDoc::~CDigiDoc() = default;

// Empty because pattern files go through ReadPatternFile and WritePatternTo, not through the
// archive.
void CDigiDoc::Serialize(CArchive& ar) { (void)ar; }

BOOL CDigiDoc::OnOpenDocument(const char* path) {
  std::ifstream in(path != nullptr ? path : "", std::ios::binary);
  if (!in) {
    ReportSaveLoadException(path, FALSE);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

// ---- File New and File Open

int CDigiDoc::BuildNewPattern(vektab::CChildFrame& frame, const char* parFolder) {
  SSizeTable table;
  LoadSizeTable(parFolder, table);  // missing or damaged: one size "M" in green
  const int count = table.NamedCount();
  // A base row outside the named sizes makes the first one the base.
  const int base = table.BaseInNamed();
  CSizeTabStrip& strip = frame.GetTabStrip();
  strip.RemoveAllTabs();
  CPieceTable& pieces = m_pattern.GetPieceTable();
  // Tab, piece and size-table row are added in the same pass, so index i means the same size in
  // all three. The base size alone starts selected, marked and shown.
  for (int i = 0; i < count; ++i) {
    const SSizeRow& row = table.rows[static_cast<size_t>(i)];
    CSizeTab tab;
    tab.text = row.name.c_str();
    tab.colour = row.color;
    tab.selected = i == base ? 1 : 0;
    tab.marked = i == base ? 1 : 0;
    strip.AddTab(tab);
    const int32_t id = m_pattern.AddPiece(row.name.c_str());
    pieces.SetPieceColor(id, static_cast<int32_t>(row.color));
    pieces.SetPieceShown(id, i == base ? 1 : 0);
    if (i == base) pieces.SetCurrentPiece(id);
    // The length counts the terminating zero: "M" is passed as 2.
    m_pattern.GetSizeTable().AppendRow(static_cast<int>(row.name.size()) + 1, row.name.c_str());
    pieces.SetPieceChecked(id, 1);
  }
  pieces.SetSizeRange(0, 0);
  pieces.SetPieceFilter(0);
  m_pattern.EnableJournal(false);

  // The materials: 50 rows of a 21-byte name and 50 values (100 16-bit words).
  char names[kMaterialCount][kMaterialNameBytes] = {};
  int16_t words[2 * kMaterialCount] = {};
  char path[kPathBufferSize];
  BuildFilePath("$$SysStuff", parFolder, ".par", path);
  const bool read = ReadWriteParFile(-1, path, nullptr, 0, names, kMaterialNameBytes, kMaterialCount, words,
                                     2 * kMaterialCount) == 0;
  CNamedValueList& materials = m_pattern.GetNamedValues();
  for (int i = 0; i < kMaterialCount; ++i) {
    CNamedValue item;
    if (read) {
      // A name that fills its 21 bytes may lack a terminator; forcing the last byte to zero limits
      // it to 20 characters.
      names[i][kMaterialNameBytes - 1] = '\0';
      item.name = names[i];
      // Low word first: words 1 and 2 make 131073. The step through uint16_t stops a negative low
      // word from spreading its sign into the upper half.
      item.value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(words[2 * i])) |
                                        (static_cast<uint32_t>(static_cast<uint16_t>(words[2 * i + 1])) << 16));
    } else {
      // Without the file the list still gets its 50 entries, unnamed and with this value, so
      // material indexes stay valid.
      item.value = kNoMaterialValue;
    }
    materials.Add(item);
  }
  return base;
}

bool CDigiDoc::ReadPatternFile(const char* path) {
  CFileStream stream;
  if (!stream.Open(path, 0)) return false;
  const bool read = m_pattern.Read(stream) == 0;
  stream.Close();
  return read;
}

int CDigiDoc::FillTabsFromPattern(vektab::CChildFrame& frame) {
  CSizeTabStrip& strip = frame.GetTabStrip();
  strip.RemoveAllTabs();
  CPieceTable& pieces = m_pattern.GetPieceTable();
  int current = 0;
  // Shown positions count from 1 and tabs from 0: a current piece at position 3 gives tab 2. If
  // the current piece is not in the list, the answer stays 0.
  for (int i = 1; i <= pieces.GetShownPieceCount(); ++i) {
    const int32_t id = pieces.GetShownPieceId(i);
    CSizeTab tab;
    pieces.GetShownPieceName(i, tab.text);
    int32_t colour = 0;
    pieces.GetShownPieceColor(i, &colour);
    tab.colour = static_cast<COLORREF>(colour);
    // Unlike a new pattern, an opened one starts with all its listed sizes shown and their tabs
    // selected.
    pieces.SetPieceShown(id, 1);
    tab.selected = 1;
    strip.AddTab(tab);
    if (id == pieces.GetCurrentPiece()) current = i - 1;
  }
  m_pattern.EnableJournal(false);
  if (strip.GetCount() > 0) {
    strip.SetMarked(current);
  }
  if (strip.GetSafeHwnd() != nullptr) strip.Invalidate();
  return current;
}

// ---- saving

bool CDigiDoc::IsPatternPath(const char* path) {
  if (path == nullptr) return false;
  // Only the last path component is judged, so "x.pac/a" is not a pattern path although its folder
  // ends in ".pac".
  const char* slash = std::strrchr(path, '/');
  const char* name = slash != nullptr ? slash + 1 : path;
  const size_t n = std::strlen(name);
  // "mypac" is no pattern file, nor is ".pac" alone.
  return n > 4 && CString(name + n - 4).CompareNoCase(".pac") == 0;
}

int CDigiDoc::WritePatternTo(const char* path) {
  CFileStream stream;
  if (!stream.OpenSave(path)) {
    AfxMessageBox(kOpenFailedText, MB_OK);
    return kOpenFailed;
  }
  // The commit is tried only after a complete write. Either failure discards the new file, so an
  // existing one is not replaced by half a pattern.
  if (m_pattern.Write(stream) != 0 || !stream.CommitSave()) {
    stream.DiscardSave();
    AfxMessageBox(kWriteFailedText, MB_OK);
    return kWriteFailed;
  }
  return kSaved;
}

void CDigiDoc::WriteHandOverState(bool saved, const char* path) {
  const std::string ini = std::string(g_folders.Path(CDataFolders::kProgram)) + "/Main.ini";
  WritePrivateProfileString("VekDigit", "Saved", saved ? "1" : "0", ini.c_str());
  WritePrivateProfileString("VekDigit", "FilePath", path != nullptr ? path : "", ini.c_str());
}

bool CDigiDoc::AskSaveName(CString* path) {
  CFileDialogEx dialog(FALSE, "pac", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, nullptr);
  // The filter list has to end in two zero bytes: the one written in the literal and the literal's
  // own terminator.
  dialog.m_ofn.lpstrFilter = kPacFilter;
  // A named copy, because m_ofn holds just the pointer and the dialog reads it during DoModal.
  const std::string data = g_folders.Path(CDataFolders::kData);
  dialog.m_ofn.lpstrInitialDir = data.c_str();
  if (dialog.DoModal() != IDOK) return false;
  *path = dialog.GetPathName();
  return !path->IsEmpty();
}

void CDigiDoc::OnFileSave() {
  const CString path = GetPathName();
  if (!IsPatternPath(path)) {
    OnFileSaveAs();
    return;
  }
  // After a failed write m_changed stays as it was, so closing asks again.
  if (WritePatternTo(path) == kSaved) m_changed = 0;
}

void CDigiDoc::OnFileSaveAs() {
  CString path;
  if (!AskSaveName(&path)) return;
  if (WritePatternTo(path) != kSaved) return;
  m_changed = 0;
  SetPathName(path, TRUE);
}

// TRUE lets the close go on. No and Cancel both record "not saved", but only No lets the document
// close; cancelling the name dialog counts as Cancel.
BOOL CDigiDoc::SaveModified() {
  m_wroteHandOver = false;
  if (m_changed != 1) return TRUE;
  CString question;
  // Whether to save the changes to the document of this title.
  question.Format(DigitText(kSaveQuestionText).GetString(), GetTitle().GetString());
  const int answer = AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONWARNING);
  if (answer == IDNO || answer == IDCANCEL) {
    WriteHandOverState(false, "");
    m_wroteHandOver = true;
    return answer == IDNO;
  }
  CString path = GetPathName();
  if (!IsPatternPath(path)) {
    if (!AskSaveName(&path)) {
      WriteHandOverState(false, "");
      m_wroteHandOver = true;
      return FALSE;
    }
  }
  // The close is stopped and m_wroteHandOver stays false, since nothing was recorded for this
  // attempt.
  if (WritePatternTo(path) != kSaved) return FALSE;
  m_changed = 0;
  if (path != GetPathName()) SetPathName(path, TRUE);
  WriteHandOverState(true, path);
  m_wroteHandOver = true;
  return TRUE;
}

void CDigiDoc::OnCloseDocument() {
  // The bars go first: the base call can delete the document, so no member may be used after it.
  if (CDigiHost* host = GetDigiHost()) host->ShowDocumentBars(false);
  CDocument::OnCloseDocument();
}

// ---- undo and redo of the view commands

void CDigiDoc::OnEditUndo() { m_history.Undo(1); }
void CDigiDoc::OnEditRedo() { m_history.Redo(1); }
void CDigiDoc::OnUpdateEditUndo(CCmdUI* ui) { ui->Enable(m_history.GetUndoCount() > 0); }
void CDigiDoc::OnUpdateEditRedo(CCmdUI* ui) { ui->Enable(m_history.GetRedoCount() > 0); }

// ---- the program around the document

CDigiHost* GetDigiHost() { return dynamic_cast<CDigiHost*>(AfxGetMainWnd()); }
CDigiAppBase* GetDigiApp() { return dynamic_cast<CDigiAppBase*>(AfxGetApp()); }
