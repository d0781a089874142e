// The save dialogs the document bases ask for: the save dialog with the style
// information of the file saved, the style folder dialog, and the size choice. The
// style information a dialog kept joins the style index once the frame's save
// handler has seen the document write the file (StyleWritten).
#pragma once
#include "shell/InfoDB.h"
#include "studio/ShellPorts.h"

class CFont;
class CWnd;

class CStudioSaveDialogs : public CSaveDialogPort {
 public:
  explicit CStudioSaveDialogs(CWnd* owner = nullptr) : m_owner(owner) {}
  void SetOwner(CWnd* owner) { m_owner = owner; }
  bool ChooseStyleFolder(const char* defaultName, CString* folder, PatternDesignInfo* info) override;
  bool ChooseSaveFile(const char* defaultName, CString* path, int* fileType, PatternDesignInfo* info) override;
  bool ChooseSizes(std::vector<SizeChoice>* entries) override;
  // After a save: the path the document wrote (null when it wrote nothing). The
  // record kept for that path goes into the index; any other is dropped.
  void StyleWritten(const char* path) override;
  // One size's file of save by size: the kept record, under that file's path.
  void SizeFileWritten(const char* path) override;

 private:
  void Keep(const StyleInfoRecord& record, PatternDesignInfo* info);
  CWnd* m_owner;
  StyleInfoRecord m_pending;  // the record of the file the last dialog chose
  bool m_hasPending = false;
};
