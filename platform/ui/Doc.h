// Documents and document templates: CArchive over bytes in memory, CDocument with
// its open, save (through a temporary file renamed over the old one), save question
// and close flows, and the single- and multi-document templates that make a
// document with its frame and view.
#pragma once
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/CmdTarget.h"

class CView;
class CFrameWnd;
class CDocTemplate;

// An archive over a byte buffer: loading reads the bytes a whole file gave, storing
// builds the bytes a save then writes at once. A read past the end sets the error
// and reads zeros.
class CArchive {
 public:
  enum Mode { load = 1, store = 0 };
  CArchive(Mode mode, std::vector<BYTE>* bytes) : m_mode(mode), m_bytes(bytes) {}
  bool IsLoading() const { return m_mode == load; }
  bool IsStoring() const { return m_mode == store; }
  UINT Read(void* out, UINT count);
  void Write(const void* data, UINT count);
  bool HasError() const { return m_error; }
  CArchive& operator<<(int v) { Write(&v, sizeof v); return *this; }
  CArchive& operator>>(int& v) { Read(&v, sizeof v); return *this; }
  CArchive& operator<<(const CString& s);  // 32-bit length, then the bytes
  CArchive& operator>>(CString& s);
  CString m_strFileName;

 private:
  Mode m_mode;
  std::vector<BYTE>* m_bytes;
  size_t m_pos = 0;
  bool m_error = false;
};

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  CDocument();
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(const char* title);
  const CString& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(const char* path, BOOL addToMRU = TRUE);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

  void AddView(CView* view);
  void RemoveView(CView* view);
  const std::vector<CView*>& Views() const { return m_viewList; }
  // The index form of the class library's view walk.
  CView* GetView(size_t i) const { return i < m_viewList.size() ? m_viewList[i] : nullptr; }
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

  virtual void Serialize(CArchive& ar) { (void)ar; }
  virtual void DeleteContents() {}
  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(const char* path);
  virtual BOOL OnSaveDocument(const char* path);
  virtual void OnCloseDocument();
  virtual void ReportSaveLoadException(const char* path, BOOL saving);
  // The close question: Yes saves (a new document asks for a name), No goes on
  // without saving, Cancel stops; FALSE stops the close.
  virtual BOOL SaveModified();
  virtual BOOL CanCloseFrame(CFrameWnd* frame);
  virtual void PreCloseFrame(CFrameWnd* frame) { (void)frame; }
  // Saves to `path`, or asks for a name when it is null; replace takes the new name.
  virtual BOOL DoSave(const char* path, BOOL replace = TRUE);
  virtual BOOL DoFileSave();
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) override;

  void OnFileClose();
  void OnFileSave() { DoFileSave(); }
  void OnFileSaveAs() { DoSave(nullptr); }

  CString m_strTitle;
  CString m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  std::vector<CView*> m_viewList;
  BOOL m_bModified = FALSE;
  BOOL m_bAutoDelete = TRUE;  // deleted when its last view goes
  BOOL m_bEmbedded = FALSE;

 protected:
  virtual void OnChangedViewList();

  DECLARE_MESSAGE_MAP()
};

// How a template's frame makes its view.
struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)
 public:
  // `docString` is the template's "\nDocName\n..." text: its second field names new
  // documents ("Untitled" when empty).
  CDocTemplate(UINT idResource, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
               const CRuntimeClass* viewClass);
  ~CDocTemplate() override;

  UINT m_nIDResource;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
  CString m_strDocStrings;

  virtual void AddDocument(CDocument* doc);
  virtual void RemoveDocument(CDocument* doc);
  virtual size_t GetDocumentCount() const = 0;
  virtual CDocument* GetDocument(size_t i) const = 0;
  virtual CDocument* CreateNewDocument();
  virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
  virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
  virtual BOOL SaveAllModified();
  virtual void CloseAllDocuments(BOOL endSession);
  virtual CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) = 0;
  virtual void SetDefaultTitle(CDocument* doc) = 0;
  CString DocName() const;
};

class CMultiDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CMultiDocTemplate)
 public:
  using CDocTemplate::CDocTemplate;
  ~CMultiDocTemplate() override;
  void AddDocument(CDocument* doc) override;
  void RemoveDocument(CDocument* doc) override;
  size_t GetDocumentCount() const override { return m_docList.size(); }
  CDocument* GetDocument(size_t i) const override { return i < m_docList.size() ? m_docList[i] : nullptr; }
  CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) override;
  void SetDefaultTitle(CDocument* doc) override;
  std::vector<CDocument*> m_docList;
  UINT m_nUntitledCount = 0;
};

class CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)
 public:
  using CDocTemplate::CDocTemplate;
  ~CSingleDocTemplate() override;
  void AddDocument(CDocument* doc) override;
  void RemoveDocument(CDocument* doc) override;
  size_t GetDocumentCount() const override { return m_pOnlyDoc ? 1 : 0; }
  CDocument* GetDocument(size_t i) const override { return i == 0 ? m_pOnlyDoc : nullptr; }
  // The one document is reused: its close question first, then new contents.
  CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) override;
  void SetDefaultTitle(CDocument* doc) override;
  CDocument* m_pOnlyDoc = nullptr;
};

// The file name a save asks for when a document has none. Headless: the answers a
// test queued (first in, first out; an empty answer is Cancel), else Cancel.
namespace FileDialogHook {
void PushAnswer(const char* path);
void Reset();
// Takes the next answer; false for Cancel.
bool NextAnswer(CString* path);
}  // namespace FileDialogHook
