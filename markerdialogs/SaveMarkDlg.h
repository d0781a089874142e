// CSaveMarkDlg: the marker program's save dialog: the file dialog with the folder
// shortcuts on its left and the marker's design information (author, sort, note and
// today's date, child template 5645) on its right. It starts in Main.ini [LastOpened]
// "PxmFile" when that folder exists, else in the Data folder, with the author, sort
// and note of Attribute.ini [DesignInfo]. On a confirmed name it fills the design
// record (GetDesignInfo) for the caller, which puts the three texts into the marker's
// header and saves; once the save has succeeded the caller runs AddToFolderIndex,
// which records one InfoDB.dat entry per style of the marker.
#pragma once
#include <memory>
#include <vector>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/CommonDialogs.h"
#include "shell/InfoDB.h"

class CMarkerFile;
class CPathView;

// The name a marker is saved under: ".Pxm" appended unless it ends in ".PXM" in
// any case.
CString MarkerFileName(const char* path);

// The index entries of a marker saved at `path`: one per style in style order, the
// style's name (31 characters at most), author, sort and note, season -1, the saved
// name (MarkerFileName), and per layer index the name and utilization of a layer in
// use with a utilization above 0. None for a marker without styles; false when the
// path does not fit an entry.
bool BuildMarkerIndexEntries(const CMarkerFile& file, const char* author, const char* sort, const char* note,
                             const char* path, std::vector<StyleInfoRecord>* out);
// Replaces the entries of their saved name in the program folder's InfoDB.dat with
// `entries`, keeping every other entry. False when the index cannot be written.
bool ReplaceIndexEntries(const std::vector<StyleInfoRecord>& entries);

class CSaveMarkDlg : public CFileDialog {
  DECLARE_DYNAMIC(CSaveMarkDlg)
 public:
  static constexpr int kTemplate = 5645;
  static constexpr int kAuthor = 1025, kSort = 1027, kNote = 1028, kDate = 1035, kGroup = 1003;
  static constexpr int kAuthorLabel = 1040, kSortLabel = 1042, kNoteLabel = 1043, kDateLabel = 1044;
  static constexpr const char* kFilter = "New Pexa File (*.Pxm)|*.Pxm||";
  // The design record's fields, as an index entry lays them out.
  static constexpr size_t kRecordBytes = 1572;
  static constexpr size_t kAuthorAt = 32, kSortAt = 66, kNoteAt = 86, kPathAt = 118;

  explicit CSaveMarkDlg(DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = kFilter,
                        CWnd* parent = nullptr);
  ~CSaveMarkDlg() override;

  // The design record of the confirmed name (all zero before): author at byte 32,
  // sort at 66, note at 86, the chosen path at 118.
  const unsigned char* GetDesignInfo() const { return m_design; }
  bool IsConfirmed() const { return m_confirmed; }
  // After the marker was saved: the entries of `file`'s styles into the program
  // folder's InfoDB.dat, replacing earlier entries of the same file.
  bool AddToFolderIndex(const CMarkerFile& file) const;
  const char* GetInitialFolder() const { return m_initialFolder; }

  BOOL OnInitDialog() override;
  void OnInitDone() override;
  BOOL OnFileNameOK() override;
  LRESULT OnPathPicked(WPARAM wp, LPARAM lp);

 private:
  unsigned char m_design[kRecordBytes + 2] = {};
  bool m_confirmed = false;
  char m_initialFolder[260] = {};
  CFont m_font;
  std::unique_ptr<CPathView> m_pathView;
  DECLARE_MESSAGE_MAP()
};
