/*
 * Extends the file save dialog with author, sort, note and date fields, and enters the marker in
 * an index with one record per style. OnFileNameOK packs the fields and the path into m_design.
 * AddToFolderIndex, which must come after it, unpacks them, has BuildMarkerIndexEntries make the
 * records and ReplaceIndexEntries swap them for the earlier ones of the same path. The date is
 * only shown and is not packed into m_design.
 */
#include "markerdialogs/SaveMarkDlg.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "base/Folders.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "markerdialogs/DialogFont.h"
#include "markerdialogs/LastOpened.h"
#include "markerviews/MarkerText.h"
#include "platform/sys/Files.h"
#include "platform/sys/Profile.h"
#include "shell/FileDialogLayout.h"
#include "shell/PathView.h"

namespace {

constexpr int kTextAuthor = 969, kTextSort = 25, kTextNote = 823, kTextDate = 27;
constexpr int kGroupControls[] = {CSaveMarkDlg::kAuthorLabel, CSaveMarkDlg::kAuthor, CSaveMarkDlg::kSortLabel,
                                  CSaveMarkDlg::kSort,        CSaveMarkDlg::kNoteLabel, CSaveMarkDlg::kNote,
                                  CSaveMarkDlg::kDateLabel,   CSaveMarkDlg::kDate};

// A text into a fixed field: at most size - 1 bytes, never half a double-byte
// character, and a terminator.
void PutField(char* field, size_t size, const char* text) {
  // The whole field is zeroed, so no old bytes stay behind the text. The size must be at least 1;
  // a field of 20 holds up to 19 bytes.
  std::memset(field, 0, size);
  CutTextAtCharacter(text ? text : "", size - 1, field);
}

// Reads at most size bytes, so a field filled to its end needs no terminator.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace

// Keeps a name that already ends in .pxm in any case and adds the ending otherwise: a.PXM stays,
// a.txt becomes a.txt.Pxm, and null gives .Pxm. The length test keeps the index from going below 0
// for short names.
CString MarkerFileName(const char* path) {
  CString name(path ? path : "");
  const int n = name.GetLength();
  bool has = n >= 4;
  for (int i = 0; has && i < 4; ++i)
    has = std::toupper(static_cast<unsigned char>(name[n - 4 + i])) == ".PXM"[i];
  if (!has) name += ".Pxm";
  return name;
}

// Each style's record gets the same author, sort, note, path and layer values. After a false
// result out may already hold some records and is not a complete set.
bool BuildMarkerIndexEntries(const CMarkerFile& file, const char* author, const char* sort, const char* note,
                             const char* path, std::vector<StyleInfoRecord>* out) {
  out->clear();
  const CString saved = MarkerFileName(path);
  for (int s = 0; s < file.GetStyleCount(); ++s) {
    const CMarkerStyle* style = file.GetStyle(s);
    if (!style) continue;
    StyleInfoRecord r;
    PutField(r.style, sizeof r.style, style->GetStyleName());
    PutField(r.author, sizeof r.author, author);
    r.season = -1;
    PutField(r.sort, sizeof r.sort, sort);
    PutField(r.note, sizeof r.note, note);
    if (!SetRecordPath(&r, saved.GetString())) return false;
    // The slot is the layer's own index, so skipped layers leave gaps: with only layers 0 and 2 in
    // use, slot 1 is not written. Layers from kItems on are not recorded.
    for (int i = 0; i < static_cast<int>(StyleInfoRecord::kItems) && i < file.GetLayerCount(); ++i) {
      const CMarkerLayer* layer = file.GetLayer(i);
      if (!layer || layer->IsInUse() != 1) continue;
      const float utilization = layer->Beds().GetStoredUtilization();
      // The negated test skips NaN as well as 0 and below.
      if (!(utilization > 0)) continue;
      CString name;
      layer->GetName(name);
      PutField(r.itemName[i], sizeof r.itemName[i], name.GetString());
      r.itemValue[i] = utilization;
    }
    out->push_back(r);
  }
  return true;
}

// All entries must carry the same path, because only the first one's is used to remove the earlier
// records. An empty list leaves the index as it is.
bool ReplaceIndexEntries(const std::vector<StyleInfoRecord>& entries) {
  if (entries.empty()) return true;
  char indexPath[260];
  CInfoDB::DefaultPath(indexPath);
  CInfoDB db;
  // The earlier entries of the file go (the index is read and held locked); a missing
  // index starts empty, one that cannot be read is never written.
  const std::string saved = FieldText(entries.front().path, sizeof entries.front().path);
  if (db.RemovePath(saved.c_str()) < 0 && FileExists(indexPath)) return false;
  for (const StyleInfoRecord& r : entries) db.AddRecord(r);
  return db.Save();
}

// ---- the dialog

IMPLEMENT_DYNAMIC(CSaveMarkDlg, CFileDialog)
BEGIN_MESSAGE_MAP(CSaveMarkDlg, CFileDialog)
  ON_MESSAGE(kMsgPathBarOpen, OnPathPicked)
END_MESSAGE_MAP()

CSaveMarkDlg::CSaveMarkDlg(DWORD flags, const char* filter, CWnd* parent)
    : CFileDialog(FALSE, nullptr, nullptr, flags, filter, parent) {
  StartInLastOpened(*this, "PxmFile", m_initialFolder, sizeof m_initialFolder);
  // Windows looks at lpTemplateName only with OFN_ENABLETEMPLATE; without it the added fields
  // would not appear.
  m_ofn.Flags |= OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
  m_ofn.lpTemplateName = kTemplate;
}

CSaveMarkDlg::~CSaveMarkDlg() = default;

BOOL CSaveMarkDlg::OnInitDialog() {
  CFileDialog::OnInitDialog();
  const struct {
    int id, text;
  } labels[] = {{kAuthorLabel, kTextAuthor}, {kSortLabel, kTextSort}, {kNoteLabel, kTextNote}, {kDateLabel, kTextDate}};
  for (const auto& label : labels) SetDlgItemText(label.id, MarkerText(label.text));
  const CString ini = ProgramAttributeIni();
  const struct {
    int id;
    const char* key;
  } fields[] = {{kAuthor, "Author"}, {kSort, "Sort"}, {kNote, "Note"}};
  for (const auto& field : fields) {
    char value[260] = {};
    GetPrivateProfileString("DesignInfo", field.key, "", value, sizeof value, ini);
    SetDlgItemText(field.id, value);
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  std::snprintf(date, sizeof date, "%d-%d-%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  SetDlgItemText(kDate, date);
  // FALSE tells Windows not to set the default focus itself.
  return FALSE;
}

// Runs once the system has arranged the dialog's own controls, so their places can be measured. If
// ArrangeFileDialog fails, no path bar is made and the group is not moved.
void CSaveMarkDlg::OnInitDone() {
  CreateDialogFont(m_font, 12);
  SetFontOnChildren(this, &m_font);
  FileDialogPlaces places;
  if (!ArrangeFileDialog(this, 5, &places)) return;
  m_pathView = CreatePathBar(this, places.pathBar, &m_font);
  MoveControlGroup(this, kGroup, CPoint(places.ok.right + 10, places.top - 5), kGroupControls,
                   static_cast<int>(sizeof kGroupControls / sizeof kGroupControls[0]));
  // Measured after the move, since the new width follows from the group's right edge.
  const CRect group = ControlRect(this, kGroup);
  ResizeDialogClient(this, group.right + 15, places.height);
  CenterWindow();
}

BOOL CSaveMarkDlg::OnFileNameOK() {
  std::memset(m_design, 0, sizeof m_design);
  CString author, sort, note;
  GetDlgItemText(kAuthor, author);
  GetDlgItemText(kSort, sort);
  GetDlgItemText(kNote, note);
  // Offsets and sizes here must match those AddToFolderIndex reads with: 32, 20, 32 and 256 bytes.
  // A path over 255 bytes is cut.
  PutField(reinterpret_cast<char*>(m_design + kAuthorAt), 32, author.GetString());
  PutField(reinterpret_cast<char*>(m_design + kSortAt), 20, sort.GetString());
  PutField(reinterpret_cast<char*>(m_design + kNoteAt), 32, note.GetString());
  PutField(reinterpret_cast<char*>(m_design + kPathAt), 256, GetPathName().GetString());
  m_confirmed = true;
  // FALSE lets the dialog accept the name and close; a nonzero value would hold it open.
  return FALSE;
}

bool CSaveMarkDlg::AddToFolderIndex(const CMarkerFile& file) const {
  // Until OnFileNameOK has run, m_design holds no accepted answers, so the index is left alone.
  if (!m_confirmed) return false;
  const auto text = [this](size_t at, size_t size) {
    return FieldText(reinterpret_cast<const char*>(m_design + at), size);
  };
  std::vector<StyleInfoRecord> entries;
  if (!BuildMarkerIndexEntries(file, text(kAuthorAt, 32).c_str(), text(kSortAt, 20).c_str(),
                               text(kNoteAt, 32).c_str(), text(kPathAt, 256).c_str(), &entries))
    return false;
  return ReplaceIndexEntries(entries);
}

LRESULT CSaveMarkDlg::OnPathPicked(WPARAM, LPARAM lp) {
  // Only a folder that still exists: the dialog changes to it.
  const char* path = reinterpret_cast<const char*>(lp);
  if (path && FolderExists(path)) OpenPathFromBar(this, path);
  return 0;
}
