#include "platform/ui/Doc.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/App.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"

// ---- CArchive

UINT CArchive::Read(void* out, UINT count) {
  size_t left = m_bytes->size() - std::min(m_pos, m_bytes->size());
  size_t n = std::min<size_t>(count, left);
  if (n) std::memcpy(out, m_bytes->data() + m_pos, n);
  if (n < count) {
    std::memset(static_cast<BYTE*>(out) + n, 0, count - n);
    m_error = true;
  }
  m_pos += n;
  return static_cast<UINT>(n);
}

void CArchive::Write(const void* data, UINT count) {
  auto* p = static_cast<const BYTE*>(data);
  m_bytes->insert(m_bytes->end(), p, p + count);
}

CArchive& CArchive::operator<<(const CString& s) {
  int n = s.GetLength();
  *this << n;
  Write(s.GetString(), static_cast<UINT>(n));
  return *this;
}

CArchive& CArchive::operator>>(CString& s) {
  int n = 0;
  *this >> n;
  size_t left = m_bytes->size() - std::min(m_pos, m_bytes->size());
  if (n < 0 || static_cast<size_t>(n) > left) {  // a length beyond the bytes is damage, not an allocation
    m_error = true;
    s.Empty();
    return *this;
  }
  s = CString(reinterpret_cast<const char*>(m_bytes->data() + m_pos), n);
  m_pos += static_cast<size_t>(n);
  return *this;
}

// ---- file-name answers

namespace {
std::mutex g_fileLock;
std::deque<std::string> g_fileAnswers;

CString FileTitle(const CString& path) {
  int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
  return path.Mid(slash + 1);
}
}  // namespace

namespace FileDialogHook {
void PushAnswer(const char* path) {
  std::lock_guard<std::mutex> g(g_fileLock);
  g_fileAnswers.emplace_back(path ? path : "");
}
void Reset() {
  std::lock_guard<std::mutex> g(g_fileLock);
  g_fileAnswers.clear();
}
bool NextAnswer(CString* path) {
  std::lock_guard<std::mutex> g(g_fileLock);
  if (g_fileAnswers.empty()) return false;
  std::string a = g_fileAnswers.front();
  g_fileAnswers.pop_front();
  if (a.empty()) return false;
  *path = CString(a);
  return true;
}
}  // namespace FileDialogHook

// ---- CDocument

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
  ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
  ON_COMMAND(ID_FILE_SAVE, OnFileSave)
  ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument() {
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
  for (CView* v : m_viewList) v->m_pDocument = nullptr;
}

void CDocument::SetTitle(const char* title) {
  m_strTitle = title ? title : "";
  for (CView* v : m_viewList) {
    if (CFrameWnd* f = v->GetParentFrame()) f->OnUpdateFrameTitle(TRUE);
  }
}

void CDocument::SetPathName(const char* path, BOOL addToMRU) {
  m_strPathName = path ? path : "";
  SetTitle(FileTitle(m_strPathName));
  if (addToMRU && AfxGetApp()) AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* view) {
  if (std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end()) return;
  m_viewList.push_back(view);
  view->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* view) {
  auto it = std::find(m_viewList.begin(), m_viewList.end(), view);
  if (it == m_viewList.end()) return;
  m_viewList.erase(it);
  view->m_pDocument = nullptr;
  OnChangedViewList();
}

void CDocument::OnChangedViewList() {
  // The last view gone closes an auto-delete document.
  if (m_viewList.empty() && m_bAutoDelete) OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  std::vector<CView*> views = m_viewList;
  for (CView* v : views) {
    if (v != sender) v->OnUpdate(sender, hint, hintObject);
  }
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* path) {
  std::ifstream in(path ? path : "", std::ios::binary);
  if (!in) {
    ReportSaveLoadException(path, FALSE);
    return FALSE;
  }
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DeleteContents();
  SetModifiedFlag(TRUE);  // dirty while loading
  CArchive ar(CArchive::load, &bytes);
  ar.m_strFileName = path;
  Serialize(ar);
  if (ar.HasError()) {
    DeleteContents();
    ReportSaveLoadException(path, FALSE);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* path) {
  std::vector<BYTE> bytes;
  CArchive ar(CArchive::store, &bytes);
  ar.m_strFileName = path;
  Serialize(ar);
  // The whole file goes through a temporary file renamed over the old one, so a
  // failed save leaves the previous file whole.
  if (ar.HasError() || !WriteFileAtomic(path, bytes.data(), bytes.size())) {
    ReportSaveLoadException(path, TRUE);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::ReportSaveLoadException(const char*, BOOL saving) {
  AfxMessageBox(saving ? "Failed to save document." : "Failed to open document.", MB_OK | MB_ICONSTOP);
}

void CDocument::OnCloseDocument() {
  BOOL autoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;  // not while the frames go
  while (!m_viewList.empty()) {
    CView* v = m_viewList.front();
    CFrameWnd* f = v->GetParentFrame();
    if (!f) {
      RemoveView(v);
      continue;
    }
    PreCloseFrame(f);
    f->DestroyWindow();
    if (!m_viewList.empty() && m_viewList.front() == v) RemoveView(v);  // a view that outlived its frame
  }
  m_bAutoDelete = autoDelete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  CString name = m_strPathName.IsEmpty() ? m_strTitle : FileTitle(m_strPathName);
  CString prompt;
  prompt.Format("Save changes to %s?", name.GetString());
  switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
  }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* frame) {
  // Another frame still shows the document: nothing to ask.
  for (CView* v : m_viewList) {
    CFrameWnd* f = v->GetParentFrame();
    if (f && f != frame) return TRUE;
  }
  return SaveModified();
}

BOOL CDocument::DoFileSave() {
  if (m_strPathName.IsEmpty()) return DoSave(nullptr);
  return DoSave(m_strPathName);
}

BOOL CDocument::DoSave(const char* path, BOOL replace) {
  CString name = path ? path : "";
  if (name.IsEmpty()) {
    name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    CWinApp* app = AfxGetApp();
    if (!app || !app->DoPromptFileName(name, 0, 0, FALSE, m_pDocTemplate)) return FALSE;
  }
  if (!OnSaveDocument(name)) return FALSE;
  if (replace) SetPathName(name);
  return TRUE;
}

void CDocument::OnFileClose() {
  if (!SaveModified()) return;
  OnCloseDocument();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) {
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, info)) return TRUE;
  return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, info);
}

// ---- templates

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT idResource, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(idResource), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::AddDocument(CDocument* doc) { doc->m_pDocTemplate = this; }
void CDocTemplate::RemoveDocument(CDocument* doc) { doc->m_pDocTemplate = nullptr; }

CString CDocTemplate::DocName() const {
  // "\nDocName\n...": the second field.
  CString s = m_strDocStrings;
  int a = s.Find('\n');
  if (a < 0) return CString();
  int b = s.Find('\n', a + 1);
  return b < 0 ? s.Mid(a + 1) : s.Mid(a + 1, b - a - 1);
}

CDocument* CDocTemplate::CreateNewDocument() {
  CObject* o = AfxCreateObject(m_pDocClass);
  auto* doc = dynamic_cast<CDocument*>(o);
  if (!doc) {
    delete o;
    return nullptr;
  }
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
  CCreateContext context;
  context.m_pCurrentFrame = other;
  context.m_pCurrentDoc = doc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CObject* o = AfxCreateObject(m_pFrameClass);
  auto* frame = dynamic_cast<CFrameWnd*>(o);
  if (!frame) {
    delete o;
    return nullptr;
  }
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
    return nullptr;  // a frame that failed to be created deletes itself
  }
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible) {
  frame->InitialUpdateFrame(doc, makeVisible);
}

BOOL CDocTemplate::SaveAllModified() {
  for (size_t i = 0; i < GetDocumentCount(); ++i) {
    if (!GetDocument(i)->SaveModified()) return FALSE;
  }
  return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  while (GetDocumentCount() > 0) {
    CDocument* d = GetDocument(0);
    d->OnCloseDocument();
    if (GetDocumentCount() > 0 && GetDocument(0) == d) RemoveDocument(d);  // not an auto-delete one
  }
}

CMultiDocTemplate::~CMultiDocTemplate() {
  for (CDocument* d : m_docList) d->m_pDocTemplate = nullptr;
}

void CMultiDocTemplate::AddDocument(CDocument* doc) {
  CDocTemplate::AddDocument(doc);
  m_docList.push_back(doc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* doc) {
  CDocTemplate::RemoveDocument(doc);
  m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), doc), m_docList.end());
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc) {
  CString name = DocName();
  if (name.IsEmpty()) name = "Untitled";
  CString title;
  title.Format("%s%u", name.GetString(), m_nUntitledCount + 1);
  doc->SetTitle(title);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible) {
  CDocument* doc = CreateNewDocument();
  if (!doc) return nullptr;
  BOOL autoDelete = doc->m_bAutoDelete;
  doc->m_bAutoDelete = FALSE;  // a failed frame must not take the document with it
  CFrameWnd* frame = CreateNewFrame(doc, nullptr);
  doc->m_bAutoDelete = autoDelete;
  if (!frame) {
    delete doc;
    return nullptr;
  }
  if (!path) {
    SetDefaultTitle(doc);
    if (!doc->OnNewDocument()) {
      frame->DestroyWindow();
      return nullptr;
    }
    ++m_nUntitledCount;
  } else {
    if (!doc->OnOpenDocument(path)) {
      frame->DestroyWindow();  // takes the document with its last view
      return nullptr;
    }
    doc->SetPathName(path);
  }
  InitialUpdateFrame(frame, doc, makeVisible);
  return doc;
}

CSingleDocTemplate::~CSingleDocTemplate() {
  if (m_pOnlyDoc) m_pOnlyDoc->m_pDocTemplate = nullptr;
}

void CSingleDocTemplate::AddDocument(CDocument* doc) {
  CDocTemplate::AddDocument(doc);
  m_pOnlyDoc = doc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc) {
  CDocTemplate::RemoveDocument(doc);
  if (m_pOnlyDoc == doc) m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* doc) {
  CString name = DocName();
  doc->SetTitle(name.IsEmpty() ? CString("Untitled") : name);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible) {
  CDocument* doc = m_pOnlyDoc;
  CFrameWnd* frame = nullptr;
  bool created = false;
  if (doc) {
    if (!doc->SaveModified()) return nullptr;
    if (!doc->Views().empty()) frame = doc->Views().front()->GetParentFrame();
  } else {
    doc = CreateNewDocument();
    if (!doc) return nullptr;
    created = true;
  }
  if (!frame) {
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
      if (created) delete doc;
      return nullptr;
    }
  }
  if (!path) {
    SetDefaultTitle(doc);
    if (!doc->OnNewDocument()) {
      if (created) frame->DestroyWindow();
      return nullptr;
    }
  } else {
    if (!doc->OnOpenDocument(path)) {
      if (created) frame->DestroyWindow();
      return nullptr;
    }
    doc->SetPathName(path);
  }
  InitialUpdateFrame(frame, doc, makeVisible);
  return doc;
}
