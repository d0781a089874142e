#include "studio/VekDoc.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "base/TextTable.h"
#include "control/InputController.h"
#include "exchange/AamaWriter.h"
#include "exchange/DxfWriter.h"
#include "exchange/TiipWriter.h"
#include "pattern/DesignInfo.h"
#include "pattern/PieceTable.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/App.h"
#include "studio/ShellPorts.h"
#include "studio/StyleFile.h"
#include "studio/VekView.h"

IMPLEMENT_DYNCREATE(CVekDoc, CDocument)

// The plain document's own File Save would write the (empty) archive over the style's
// file: the two commands go to the style's saving here already.
BEGIN_MESSAGE_MAP(CVekDoc, CDocument)
  ON_COMMAND(kCommandSave, OnFileSave)
  ON_COMMAND(kCommandSaveAs, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

const CDocTemplate* g_gradingTemplate = nullptr;
const CDocTemplate* g_layoutTemplate = nullptr;

CString Text(int number) {
  char buffer[128] = {};
  g_textTable.Query(1, number, buffer);
  return CString(buffer);
}

bool EndsWithPac(const CString& path) {
  const int n = path.GetLength();
  return n >= 4 && CString(path.Right(4)).CompareNoCase(".pac") == 0;
}

// The part after the last folder separator (either kind: stored paths may carry "\").
CString FileNamePart(const CString& path) {
  const char* s = path.GetString();
  const char* name = s;
  for (const char* p = s; *p != '\0'; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  return CString(name);
}

void ShowSaveFailure(const char* path) {
  CString text;
  text.Format("file %s failed to save", path);
  AfxMessageBox(text, MB_OK);
}

}  // namespace

CVekDoc::CVekDoc() = default;

CPatternData* CVekDoc::GetViewPattern() const { return m_pStyle; }

CVekDoc::~CVekDoc() {
  m_commandHistory.ClearAll();
  // The registry frees the style once no document shows it; the controller must
  // not go on working on it then.
  if (m_pStyle != nullptr && g_styleRegistry.GetRefCount(m_pStyle) <= 1) {
    CInputController& controller = CVekView::Controller();
    if (controller.GetPatternData() == m_pStyle) controller.AttachPatternData(nullptr);
  }
  if (m_pStyle != nullptr) g_styleRegistry.Release(m_pStyle);
  m_pStyle = nullptr;
}

void CVekDoc::Serialize(CArchive& ar) { (void)ar; }

BOOL CVekDoc::OnSaveDocument(const char* path) { return WriteStyle(path) ? TRUE : FALSE; }

BOOL CVekDoc::OnNewDocument() { return CDocument::OnNewDocument() ? TRUE : FALSE; }

void CVekDoc::SetModuleTemplates(const CDocTemplate* grading, const CDocTemplate* layout) {
  g_gradingTemplate = grading;
  g_layoutTemplate = layout;
}

CString CVekDoc::StyleFolderTarget(const char* folder) {
  CString base = folder != nullptr ? folder : "";
  while (base.GetLength() > 1 && (base.Right(1) == "/" || base.Right(1) == "\\"))
    base = base.Left(base.GetLength() - 1);
  CString target;
  target.Format("%s/%s.pac", base.GetString(), FileNamePart(base).GetString());
  return target;
}

bool CVekDoc::ConfirmOverwrite(const char* path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  CString question;
  question.Format("%s %s", path, Text(kTextOverwrite).GetString());
  return AfxMessageBox(question, MB_YESNO) == IDYES;
}

bool CVekDoc::WriteStyle(const char* path) {
  if (m_pStyle != nullptr && m_pStyle->Save(path, 0)) return true;
  ShowSaveFailure(path);
  return false;
}

void CVekDoc::TakeSavedPath(const char* path) {
  SetPathName(path, TRUE);
  UpdateStyleTitles(m_pStyle, path);
}

void CVekDoc::TakeStyleInformation(const PatternDesignInfo& info) {
  if (m_pStyle == nullptr) return;
  PatternDesignInfo& mine = m_pStyle->GetDesignInfo();
  std::memcpy(mine.m_styleName, info.m_styleName, sizeof mine.m_styleName);
  std::memcpy(mine.m_author, info.m_author, sizeof mine.m_author);
  mine.m_season = info.m_season;
  std::memcpy(mine.m_sort, info.m_sort, sizeof mine.m_sort);
  std::memcpy(mine.m_note, info.m_note, sizeof mine.m_note);
}

int CVekDoc::SaveThroughStyleFolder(const char* defaultName, CString* target) {
  CSaveDialogPort* dialogs = GetSaveDialogPort();
  if (dialogs == nullptr || m_pStyle == nullptr) return 0;
  PatternDesignInfo info = m_pStyle->GetDesignInfo();
  CString folder;
  if (!dialogs->ChooseStyleFolder(defaultName, &folder, &info)) return 0;
  *target = StyleFolderTarget(folder);
  TakeStyleInformation(info);
  if (!ConfirmOverwrite(*target)) return 0;
  if (!WriteStyle(*target)) return -1;
  TakeSavedPath(*target);
  return 1;
}

int CVekDoc::SaveStyle() {
  if (m_pStyle == nullptr || !m_pStyle->IsModified()) return 0;
  const CString path = GetPathName();
  if (EndsWithPac(path)) {
    // The document's own file (the one it was opened from or last saved to) is
    // written again without a question: that is what Save means.
    if (!WriteStyle(path)) return 0;
    TakeSavedPath(path);
    return 1;
  }
  // A new style, or one opened from a foreign file: it gets a style folder.
  CString target;
  return SaveThroughStyleFolder("", &target) == 1 ? 1 : 0;
}

int CVekDoc::SaveStyleAs() {
  CSaveDialogPort* dialogs = GetSaveDialogPort();
  if (m_pStyle == nullptr || dialogs == nullptr) return 0;
  PatternDesignInfo info = m_pStyle->GetDesignInfo();
  CString path;
  int type = kSaveTypePattern;
  if (!dialogs->ChooseSaveFile(m_pStyle->GetPath(), &path, &type, &info) || path.IsEmpty()) return 0;
  TakeStyleInformation(info);
  if (!ConfirmOverwrite(path)) return 0;
  bool written = false;
  switch (type) {
    case kSaveTypeAama: written = CAamaWriter().Write(path, m_pStyle); break;
    case kSaveTypeTiip: written = CTiipWriter().Write(path, m_pStyle); break;
    case kSaveTypeDxf: written = CDxfWriter().Write(path, m_pStyle); break;
    default:
      if (!WriteStyle(path)) return 0;
      written = true;
      break;
  }
  if (!written) {
    ShowSaveFailure(path);
    return 0;
  }
  // Exports too: the document then carries the exported file's path, so the next
  // File Save goes through the style folder.
  TakeSavedPath(path);
  return 1;
}

int CVekDoc::SaveToStyleFolder() {
  if (m_pStyle == nullptr) return 0;
  CString target;
  return SaveThroughStyleFolder(m_pStyle->GetPath(), &target) == 1 ? 1 : 0;
}

namespace {

// Whether a document after `doc` in the application's order shows the same style:
// a style open in several windows is asked about once, by the last of them.
bool LaterDocumentHasStyle(const CVekDoc* doc, const CStyleFile* style) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return false;
  bool past = false;
  for (size_t t = 0; t < app->GetTemplateCount(); ++t) {
    CDocTemplate* docTemplate = app->m_templates[t];
    for (size_t d = 0; d < docTemplate->GetDocumentCount(); ++d) {
      auto* other = dynamic_cast<CVekDoc*>(docTemplate->GetDocument(d));
      if (other == doc) past = true;
      else if (past && other != nullptr && other->GetStyle() == style) return true;
    }
  }
  return false;
}

}  // namespace

BOOL CVekDoc::SaveModified() {
  const CString before = Text(kTextCloseBefore);
  const CString after = Text(kTextCloseAfter);
  if (m_pStyle == nullptr) return CDocument::SaveModified();
  if (m_pStyle->IsModified() && LaterDocumentHasStyle(this, m_pStyle)) return TRUE;
  if (m_pStyle->IsModified()) {
    const CString path = GetPathName();
    // A style never saved is named by the path it will be saved under.
    const CString question = before + FileNamePart(path.IsEmpty() ? m_pStyle->GetPath() : path) + after;
    switch (AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION)) {
      case IDYES:
        if (!EndsWithPac(path)) {
          CString target;
          // Cancelled, declined or failed: the document stays open with its edits.
          const int saved = SaveThroughStyleFolder(nullptr, &target);
          if (CSaveDialogPort* dialogs = GetSaveDialogPort())
            dialogs->StyleWritten(saved == 1 ? target.GetString() : nullptr);
          if (saved != 1) return FALSE;
        } else {
          // Its own file, as File Save writes it: the close question was the one
          // question. A failed save keeps the document open: closing now would lose the
          // edits whenever no auto-save copy holds them.
          if (!WriteStyle(path)) return FALSE;
          TakeSavedPath(path);
        }
        break;
      case IDNO:
        m_pStyle->RemoveAutoSave();
        break;
      default:
        return FALSE;
    }
  } else {
    m_pStyle->RemoveAutoSave();
  }
  return CDocument::SaveModified();
}

void CVekDoc::UpdateStyleTitles(CStyleFile* style, const char* path) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr || style == nullptr) return;
  for (size_t t = 0; t < app->GetTemplateCount(); ++t) {
    CDocTemplate* docTemplate = app->m_templates[t];
    int number = kTextPatternTitle;
    if (docTemplate == g_gradingTemplate) number = kTextGradingTitle;
    else if (docTemplate == g_layoutTemplate) number = kTextLayoutTitle;
    const CString module = Text(number);
    for (size_t d = 0; d < docTemplate->GetDocumentCount(); ++d) {
      auto* doc = dynamic_cast<CVekDoc*>(docTemplate->GetDocument(d));
      if (doc == nullptr || doc->GetStyle() != style) continue;
      CString title;
      title.Format("%s-%s", module.GetString(), path != nullptr ? path : "");
      doc->SetTitle(title);
    }
  }
}

int CVekDoc::SaveBySize() {
  CSaveDialogPort* dialogs = GetSaveDialogPort();
  if (m_pStyle == nullptr || dialogs == nullptr) return 0;
  const CPieceTable& pieces = m_pStyle->GetPieceTable();
  const int count = pieces.GetPieceCount();
  if (count < 1) return 0;
  std::vector<SizeChoice> entries(static_cast<size_t>(count));
  std::vector<int32_t> ids(static_cast<size_t>(count));
  for (int i = 1; i <= count; ++i) {
    SizeChoice& entry = entries[static_cast<size_t>(i - 1)];
    const int32_t id = pieces.GetPieceIdAt(i);
    ids[static_cast<size_t>(i - 1)] = id;
    pieces.GetPieceName(id, entry.name);
    // An entry with no element in it cannot be chosen.
    entry.enabled = m_pStyle->CountPieceElements(id) > 0;
    entry.checked = entry.enabled && pieces.IsPieceChecked(id);
  }
  if (!dialogs->ChooseSizes(&entries)) return 0;
  PatternDesignInfo info = m_pStyle->GetDesignInfo();
  CString base;
  // Each size is saved as a pattern file: no export type is offered.
  if (!dialogs->ChooseSaveFile(m_pStyle->GetPath(), &base, nullptr, &info) || base.IsEmpty()) return 0;
  if (EndsWithPac(base)) base = base.Left(base.GetLength() - 4);
  TakeStyleInformation(info);
  int written = 0;
  for (int i = 1; i <= count; ++i) {
    const SizeChoice& entry = entries[static_cast<size_t>(i - 1)];
    if (!entry.checked || !entry.enabled) continue;
    CString path;
    path.Format("%s_%d.pac", base.GetString(), i);
    if (!ConfirmOverwrite(path)) continue;  // No skips this file only
    if (m_pStyle->SaveVariant(path, ids[static_cast<size_t>(i - 1)]) == 1) {
      ++written;
      dialogs->SizeFileWritten(path);
    } else {
      ShowSaveFailure(path);
    }
  }
  dialogs->StyleWritten(nullptr);
  return written;
}
