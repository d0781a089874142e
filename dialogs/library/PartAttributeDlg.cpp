// The piece attribute dialog; see PartAttributeDlg.h.
#include "dialogs/library/PartAttributeDlg.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/ElementId.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "studio/StudioController.h"
#include "dialogs/tool/MaterialDlg.h"
#include "formula/CommandScript.h"
#include "formula/PatternModel.h"
#include "geometry/GeometryEngine.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"

namespace {

// Indexed by mode minus 1, as is kRecords, so both arrays must follow the order of the kMode
// values: mode 2 takes 18371 and "11233".
constexpr int kCaptions[] = {18386, 18371, 18387};  // by mode
constexpr const char* kRecords[] = {"11246", "11233", "12207"};
constexpr int16_t kWordShowPlace = 0;  // system attribute words: 1 shows the dialog
constexpr int16_t kWordShowMake = 1;
// The first three are read as plain 16-bit words, the height and the length as floats through
// GetValue.
constexpr int16_t kWordGrainKind = 10, kWordVariant = 11, kWordLengthDef = 12, kWordHeight = 13, kWordLength = 15;
constexpr int kTextNone = 18383;
constexpr int kTextNoPiece = 18382;
// Both rooms count the terminating zero, so the edits are limited to 31 and 36 characters.
constexpr size_t kNameRoom = 32;
constexpr size_t kNoteRoom = 37;
constexpr size_t kLibraryRecord = 258;  // "$$11009": the library's path, then its exit word
constexpr size_t kLibraryPath = 256;
// The material dialog's groups and rows as one flat index: entry k sits in group k / kRows, row k
// % kRows.
constexpr int kMaterials = CMaterialDlg::kGroups * CMaterialDlg::kRows;
constexpr uint32_t kWhite = 0xFFFFFF;

// The tail's check boxes and where each is kept.
struct TailBox {
  int id;
  size_t offset;
};
// Show and ReadControls both walk this table, so a new pair here is loaded and stored without
// further code. Two boxes are absent on purpose: 2042 lives in the sign of kGrainKind, and 2029 in
// the system attribute words.
constexpr TailBox kTail[] = {
    {2030, CPartAttributeDlg::kOpt2030},      {2031, CPartAttributeDlg::kOpt2031},
    {2032, CPartAttributeDlg::kOpt2032},      {2037, CPartAttributeDlg::kOpt2037},
    {2038, CPartAttributeDlg::kOpt2038},      {2033, CPartAttributeDlg::kApplyRows},
    {2035, CPartAttributeDlg::kApplyNote},    {2036, CPartAttributeDlg::kApplyHeight},
    {1138, CPartAttributeDlg::kTail1138},     {2034, CPartAttributeDlg::kApplyKind},
    {2040, CPartAttributeDlg::kTail2040},     {2041, CPartAttributeDlg::kApplyLength},
    {2039, CPartAttributeDlg::kNegatedCounts},
};

// Piece blocks follow the current block and the count word without gaps: BlockAt(0) is 1196,
// BlockAt(1) is 1196 + 1194 = 2390. The last of the 20 ends at 25076, just below the options.
size_t BlockAt(int k) { return CPartAttributeDlg::kFirstBlock + CPartAttributeDlg::kBlockSize * static_cast<size_t>(k); }

std::string LibraryRecordPath() { return ToolRecordPath("11009"); }

// "$$11009" as the text library dialog keeps it; zeros when it is missing.
CToolRecord ReadLibraryRecord(float* header) {
  CToolRecord r(kLibraryRecord);
  r.Read("11009", header);
  return r;
}

// The file name after its last separator, without its extension.
std::string StemOf(const std::string& path) {
  // Both separators are accepted, and the dot is looked for only in the name, so a dot in a folder
  // cannot cut it. "a.b/notes.czl" gives "notes", and "x.y.czl" gives "x.y".
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

IMPLEMENT_DYNAMIC(CPartAttributeDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CPartAttributeDlg, CToolDialog)
  ON_COMMAND_RANGE(2361, 2377, OnChoice)
  ON_COMMAND_RANGE(2030, 2042, OnChoice)
  ON_BN_CLICKED(1525, OnMaterials)
  ON_CBN_SELENDOK(1534, OnLibrary)
  ON_LBN_DBLCLK(1535, OnLibraryText)
  ON_EN_SETFOCUS(1521, OnNameFocus)
  ON_EN_SETFOCUS(1533, OnNoteFocus)
END_MESSAGE_MAP()

CPartAttributeDlg::CPartAttributeDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kAsStored) { m_centre = true; }

CDesignController& CPartAttributeDlg::Controller() const { return ControllerOr(m_controller); }

// The mode is clamped before it indexes the array, so a mode left at 0 reads and writes the record
// of mode 1.
std::string CPartAttributeDlg::RecordName() const {
  return kRecords[std::clamp<int32_t>(m_mode, kModePlace, kModeChange) - 1];
}

int CPartAttributeDlg::CaptionText() const { return kCaptions[std::clamp<int32_t>(m_mode, kModePlace, kModeChange) - 1]; }

// Used when no record could be read. Everything is zeroed first, so the name, the rows, the piece
// blocks and the switches start empty, and only five fields come from the system attributes.
void CPartAttributeDlg::SetDefaults() {
  m_record.Clear();
  m_record.SetWord(kGrainKind, g_sysAttr.m_words[kWordGrainKind]);
  m_record.SetWord(kVariant, g_sysAttr.m_words[kWordVariant]);
  m_record.SetWord(kLengthDef, g_sysAttr.m_words[kWordLengthDef]);
  m_record.SetFloat(kLengthValue, g_sysAttr.GetValue(kWordLength));
  m_record.SetFloat(kHeight, g_sysAttr.GetValue(kWordHeight));
}

// Returns false when the defaults had to be used. In mode 3 the current block stays as it was
// read, because CollectPieces refills the piece blocks afterwards.
bool CPartAttributeDlg::LoadRecord() {
  if (!m_record.Read(RecordName().c_str())) {
    SetDefaults();
    return false;
  }
  // Modes 1 and 2 show block 0, the copy of what the last OK kept.
  if (m_mode != kModeChange) std::memmove(m_record.Data(), m_record.Data() + BlockAt(0), kBlockSize);
  return true;
}

// The order matters: the controls are subclassed before columns and texts go into them, and the
// record is read before CollectPieces overwrites its blocks, so the apply switches survive from
// the last use. Show comes last, when the record is complete.
BOOL CPartAttributeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_rows.SubclassDlgItem(2382, this);
  m_libraries.SubclassDlgItem(1534, this);
  m_texts.SubclassDlgItem(1535, this);
  SetDialogFont(this, m_font, m_fontHeight);
  SetWindowText(AfxLoadText(CaptionText()).GetString());
  TextOn(IDOK, 901);
  TextOn(IDCANCEL, 902);
  static constexpr struct {
    int text, width;
  } kColumns[] = {{839, 100}, {840, 50}, {18381, 85}};
  for (int i = 0; i < 3; ++i) m_rows.InsertColumn(i, AfxLoadText(kColumns[i].text).GetString(), LVCFMT_LEFT, kColumns[i].width);
  ::SendMessage(GetDlgItem(1521)->GetSafeHwnd(), EM_LIMITTEXT, kNameRoom - 1, 0);
  ::SendMessage(GetDlgItem(1533)->GetSafeHwnd(), EM_LIMITTEXT, kNoteRoom - 1, 0);
  m_hadFile = LoadRecord();
  FillLibraries();
  // Until the user enters one of the two edits, a library text goes into the name.
  m_focused = 1521;
  // Mode 3 has nothing to edit without a piece, so the dialog closes itself through OnCancel,
  // which leaves the show words alone in this mode.
  if (m_mode == kModeChange && !CollectPieces()) {
    MessageBox(AfxLoadText(kTextNoPiece).GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    OnCancel();
    return TRUE;
  }
  Show();
  if (m_centre) CenterWindow();
  return TRUE;
}

// Goes from the picks to their layers, from each layer to its piece at the current size, and from
// there to the piece's attribute element, whose data becomes one block. The count is zeroed first,
// so an early return leaves no block counted.
bool CPartAttributeDlg::CollectPieces() {
  CDesignController& c = Controller();
  CPatternModel* model = c.GetModel();
  CCommandScript* script = c.GetCurrentScript();
  m_record.SetWord(kBlockCount, 0);
  if (model == nullptr || script == nullptr) return false;
  // The picks this dialog step works on: the last step before it that picked.
  CGeoRef picks;
  // Walks back from the step before the current one until a step with picks turns up: at step 3 it
  // tries 2, 1 and 0. The start is capped at the size of m_pickedFirst, so the index stays inside
  // the array.
  for (int s = std::min<int>(script->m_currentStep, CCommandScript::kPickedRoom) - 1; s >= 0 && picks.IsEmpty(); --s)
    picks = script->m_pickedFirst[s];
  std::vector<int32_t> layers;
  // Components are numbered from 1. Each is resolved to the element it lies on, and components
  // without a known element are passed over.
  for (int i = 1; i <= CGeometryEngine::GetComponentCount(picks); ++i) {
    CPatternData* pattern = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(picks, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), &pattern,
                           &id);
    if (id == 0 || model->FindElement(id) == nullptr) continue;
    const int32_t layer = model->GetElementLayer(id);
    // Several picks on one piece share a layer and must give one block, not several, so each layer
    // is kept once, in the order picked.
    if (std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.push_back(layer);
  }
  const int32_t size = g_drawState.GetCurrentSize();
  int count = 0;
  for (int32_t layer : layers) {
    // The record holds 20 pieces; the command changes none when more were picked.
    if (count == kMaxBlocks) break;
    CLayerPiece* piece = model->FindLayerPiece(size, layer);
    if (piece == nullptr) continue;
    for (int i = 0; i < piece->GetShapeCount(); ++i) {
      const CPieceElement* e = piece->GetShapeAt(i);
      // Only the first attribute element of a piece counts. When its data cannot be had, the loop
      // is left too and the piece gets no block.
      if (e == nullptr || e->GetType() != kGeomPieceInfo) continue;
      CShape info;
      if (model->GetElement(PackElementId(e->m_elementNumber, size, 0), info) == 0) break;
      const auto* data = static_cast<const uint8_t*>(info.GetGeomDataPtr());
      if (data == nullptr) break;
      // The block is cleared first because the element's data may be shorter than a block. The
      // copy is cut to the smaller of the two sizes, so it cannot run into the next block.
      std::memset(m_record.Data() + BlockAt(count), 0, kBlockSize);
      std::memcpy(m_record.Data() + BlockAt(count), data, std::min(PieceRec::kSize, kBlockSize));
      ++count;
      break;
    }
  }
  m_record.SetWord(kBlockCount, static_cast<int16_t>(count));
  // With a single piece its own attributes are what the controls show. With several, the current
  // block keeps what the record held, as the values to apply.
  if (count == 1) std::memcpy(m_record.Data(), m_record.Data() + BlockAt(0), kBlockSize);
  return count > 0;
}

// Lists the text libraries by name and reselects the one the library record names. The error-code
// form of the iterator makes a missing folder an empty list instead of an exception.
void CPartAttributeDlg::FillLibraries() {
  CComboBox* combo = &m_libraries;
  CListBox* texts = &m_texts;
  if (combo->m_hWnd == nullptr || texts->m_hWnd == nullptr) return;
  combo->ResetContent();
  texts->ResetContent();
  std::vector<std::string> names;
  std::error_code error;
  const std::filesystem::path folder(g_folders.Path(CDataFolders::kText));
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::string ext = entry.path().extension().string();
    // The extension is compared in lower case, so "NOTES.CZL" is listed as well.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (entry.is_regular_file(error) && ext == ".czl") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) combo->AddString(name.c_str());
  const CToolRecord library = ReadLibraryRecord(nullptr);
  const std::string path = library.Text(0, kLibraryPath);
  if (path.empty()) return;
  // The record holds a full path but the combo only names, so the stem is matched. A library no
  // longer in the folder leaves the combo without a selection and the text list empty.
  const int at = combo->FindStringExact(-1, StemOf(path).c_str());
  if (at < 0) return;
  combo->SetCurSel(at);
  char file[kPathBufferSize] = {};
  BuildFilePath(StemOf(path).c_str(), g_folders.Path(CDataFolders::kText), ".czl", file);
  LoadLibrary(file);
}

void CPartAttributeDlg::LoadLibrary(const std::string& path) {
  CListBox* texts = &m_texts;
  if (texts->m_hWnd == nullptr) return;
  texts->ResetContent();
  // A file that cannot be read lists nothing.
  if (m_library.Load(path.c_str()) != 0) m_library.Init();
  for (int i = 0; i < m_library.GetTextCount(); ++i) {
    char text[CTextLibrary::kBlockSize] = {};
    m_library.GetText(i, text);
    texts->AddString(text);
  }
  if (texts->GetCount() > 0) texts->SetCurSel(0);
}

// Stores the picked library as the current one and lists its texts. The record is read anew first,
// so that only its path changes when it is written back.
void CPartAttributeDlg::OnLibrary() {
  CComboBox* combo = &m_libraries;
  float header = 0;
  CToolRecord library = ReadLibraryRecord(&header);
  if (combo->m_hWnd == nullptr || combo->GetCurSel() < 0) return;
  CString name;
  combo->GetLBText(combo->GetCurSel(), name);
  char file[kPathBufferSize] = {};
  BuildFilePath(name.GetString(), g_folders.Path(CDataFolders::kText), ".czl", file);
  library.SetText(0, kLibraryPath, file);
  // The record goes back with the int block and the exit word as they were read.
  int32_t head = 0;
  // The header was read into a float but holds an integer, so its four bytes are copied as they
  // are. A numeric conversion would store a different value.
  std::memcpy(&head, &header, 4);
  ReadWriteParFile(0, LibraryRecordPath().c_str(), &head, 1, library.Data(), static_cast<int16_t>(library.Size()), 1,
                   nullptr, 0);
  LoadLibrary(file);
}

// The double click has moved the focus to the list, so the target is the edit remembered by
// OnNameFocus or OnNoteFocus. Its whole text is replaced, not added to.
void CPartAttributeDlg::OnLibraryText() {
  CListBox* texts = &m_texts;
  if (texts->m_hWnd == nullptr || texts->GetCurSel() < 0) return;
  CString text;
  texts->GetText(texts->GetCurSel(), text);
  SetDlgItemText(m_focused, text.GetString());
}

// Brings the controls in line with the record: values, labels, visibility and enabled state. It
// also normalises two fields of the record, the sign of kGrainKind and kTail1138, which
// ReadControls puts back into their stored form.
void CPartAttributeDlg::Show() {
  CToolRecord& r = m_record;
  const int mode = m_mode;
  const int blocks = BlockCount();
  ShowText(1521, r.Text(kName, kNameRoom));
  std::string sizeName;
  if (CPatternModel* model = Controller().GetModel(); model != nullptr && model->GetPatternData() != nullptr) {
    CString name;
    if (model->GetPatternData()->GetPieceTable().GetPieceName(g_drawState.GetCurrentSize(), name) == 0)
      sizeName = name.GetString();
  }
  ShowText(2356, sizeName);

  m_rows.DeleteAllItems();
  // The row count comes from a file or a pattern, so it is clamped to the ten rows a block has
  // room for before it is used as a bound.
  const int rows = std::clamp<int>(r.Word(kRows), 0, kMaxRows);
  for (int i = 0; i < rows; ++i) {
    m_rows.InsertItem(i, r.Text(kRowNames + kNameRoom * static_cast<size_t>(i), kNameRoom).c_str());
    char count[16] = {};
    // Counts are shown without their sign, since box 2039 carries it: a stored -3 is shown as 3,
    // and ReadControls makes it -3 again while the box is ticked.
    CUnitSetting::FormatInteger(std::abs(r.Word(kRowCounts + 2 * static_cast<size_t>(i))), count);
    m_rows.SetItemText(i, 1, count);
    float value = r.Float(kRowValues + 4 * static_cast<size_t>(i));
    char shown[kLengthTextSize] = {};
    if (value >= 0) {
      // A length, shown in the display unit as it is read back: the value stays what
      // was typed however often the dialog is confirmed.
      g_unitSetting.FormatDisplayLength(&value, shown);
      m_rows.SetItemText(i, 2, shown);
    } else {
      m_rows.SetItemText(i, 2, AfxLoadText(kTextNone).GetString());
    }
  }

  ShowText(1533, r.Text(kNote, kNoteRoom));
  ShowLength(1530, r.Float(kHeight));
  ShowLength(1011, r.Float(kOffset));

  int16_t kind = r.Word(kGrainKind);
  // A negative kind means that box 2042 is ticked. The record is made positive for the radio
  // buttons: -2 ticks the box and selects kind 2, and ReadControls restores the minus from the
  // box.
  if (kind < 0) {
    kind = static_cast<int16_t>(-kind);
    r.SetWord(kGrainKind, kind);
    CheckDlgButton(2042, BST_CHECKED);
  }
  CheckRadio(2361, 2366, kind);
  const int16_t definition = r.Word(kLengthDef);
  CheckRadio(2367, 2369, definition);
  // The length field serves definitions 1 and 2 only, as a plain number for 1 and as a length in
  // the display unit for 2. For the others it is hidden with its label, and ReadControls leaves
  // the stored value alone.
  Visible(2370, definition == 1 || definition == 2);
  Visible(1008, definition == 1 || definition == 2);
  if (definition == 1) {
    TextOn(2370, 836);
    ShowNumber(1008, r.Float(kLengthValue));
  } else if (definition == 2) {
    // The length's label: the text the definition's own radio carries.
    TextOn(2370, 837);
    ShowLength(1008, r.Float(kLengthValue));
  }
  CheckRadio(2371, 2377, r.Word(kVariant));

  // The box means the opposite of the word: a word of 1 shows the dialog, so the box is ticked for
  // other values.
  if (mode == kModePlace) CheckDlgButton(2029, g_sysAttr.m_words[kWordShowPlace] == 1 ? BST_UNCHECKED : BST_CHECKED);
  if (mode == kModeMake) CheckDlgButton(2029, g_sysAttr.m_words[kWordShowMake] == 1 ? BST_UNCHECKED : BST_CHECKED);
  // The flag belongs to the piece, so box 1138 takes its state from the block. This must come
  // before the loop, which draws the box from the tail.
  r.SetWord(kTail1138, r.Word(kFixed));
  for (const TailBox& box : kTail) CheckDlgButton(box.id, r.Word(box.offset) != 0 ? BST_CHECKED : BST_UNCHECKED);

  // With several pieces, each group of fields is enabled by its own apply switch. The name and the
  // variant stay disabled, in line with ReadControls, which copies neither into the blocks.
  const bool several = mode == kModeChange && blocks > 1;
  Enabled(1521, !several);
  for (int id : {2033, 2034, 2035, 2036, 2041}) Visible(id, several);
  if (several) {
    const bool rowsOn = r.Word(kApplyRows) != 0, kindOn = r.Word(kApplyKind) != 0, lengthOn = r.Word(kApplyLength) != 0;
    Enabled(1525, rowsOn);
    Enabled(2382, rowsOn);
    Enabled(1533, r.Word(kApplyNote) != 0);
    Enabled(1530, r.Word(kApplyHeight) != 0);
    for (int id = 2361; id <= 2366; ++id) Enabled(id, kindOn);
    Enabled(1063, kindOn);
    for (int id = 2367; id <= 2369; ++id) Enabled(id, lengthOn);
    Enabled(1008, lengthOn);
    Enabled(2381, lengthOn);
    for (int id = 2371; id <= 2377; ++id) Enabled(id, false);
    Enabled(1064, false);
  }
  if (mode != kModePlace)
    for (int id : {2030, 2031, 2032, 2038, 2037}) Visible(id, false);
  if (mode == kModeChange) Visible(2029, false);
}

// The reverse of Show: it gathers the controls into the current block and the tail, then carries
// the current block into the piece blocks. It also sets the show word of modes 1 and 2 at once.
void CPartAttributeDlg::ReadControls() {
  CToolRecord& r = m_record;
  r.SetText(kName, kNameRoom, ReadText(1521, kNameRoom).c_str());
  r.SetText(kSizeName, kNameRoom, ReadText(2356, kNameRoom).c_str());
  const bool negated = IsDlgButtonChecked(2039) != 0;
  const int rows = std::clamp<int>(r.Word(kRows), 0, kMaxRows);
  const CString none = AfxLoadText(kTextNone);
  for (int i = 0; i < rows && i < m_rows.GetItemCount(); ++i) {
    const size_t k = static_cast<size_t>(i);
    r.SetText(kRowNames + kNameRoom * k, kNameRoom, m_rows.GetItemText(i, 0).GetString());
    const int count = CUnitSetting::ParseInteger(m_rows.GetItemText(i, 1).GetString());
    r.SetWord(kRowCounts + 2 * k, static_cast<int16_t>(negated ? -count : count));
    const CString value = m_rows.GetItemText(i, 2);
    // The text for "no value" is compared with the same loaded string Show writes, and is stored
    // as -1. Show treats a negative value as none, while 0 remains a real length.
    r.SetFloat(kRowValues + 4 * k, value == none ? -1.0f : g_unitSetting.ParseLength(value.GetString()));
  }
  r.SetText(kNote, kNoteRoom, ReadText(1533, kNoteRoom).c_str());
  r.SetFloat(kHeight, ReadLength(1530));
  r.SetFloat(kOffset, ReadLength(1011));

  int kind = std::max(0, CheckedRadio(2361, 2366));
  // Only kinds 1 and 2 have a negative form; with another kind a ticked 2042 is not stored.
  if (IsDlgButtonChecked(2042) != 0 && (kind == 1 || kind == 2)) kind = -kind;
  r.SetWord(kGrainKind, static_cast<int16_t>(kind));
  const int definition = std::max(0, CheckedRadio(2367, 2369));
  r.SetWord(kLengthDef, static_cast<int16_t>(definition));
  if (definition == 1) r.SetFloat(kLengthValue, ReadNumber(1008));
  if (definition == 2) r.SetFloat(kLengthValue, ReadLength(1008));
  r.SetWord(kVariant, static_cast<int16_t>(std::max(0, CheckedRadio(2371, 2377))));

  const int16_t shown = IsDlgButtonChecked(2029) != 0 ? 0 : 1;
  if (m_mode == kModePlace) g_sysAttr.m_words[kWordShowPlace] = shown;
  if (m_mode == kModeMake) g_sysAttr.m_words[kWordShowMake] = shown;
  for (const TailBox& box : kTail) r.SetWord(box.offset, IsDlgButtonChecked(box.id) != 0 ? 1 : 0);
  // Has to follow the loop, which has just read box 1138 into the tail. From here the flag travels
  // with the block.
  r.SetWord(kFixed, r.Word(kTail1138));

  const int blocks = BlockCount();
  if (m_mode != kModeChange || blocks < 2) {
    // Block 0 is the copy LoadRecord brings back in modes 1 and 2, and the one changed piece in
    // mode 3.
    std::memcpy(r.Data() + BlockAt(0), r.Data(), kBlockSize);
    return;
  }
  // Several pieces: each keeps its own attributes but for what a switch applies.
  const uint8_t* current = r.Data();
  // The count word is bounded again by the 20 blocks the record holds. With only kApplyNote set,
  // for example, bytes 442 to 478 of every counted block are overwritten and the rest of each
  // piece stays its own.
  for (int k = 0; k < blocks && k < kMaxBlocks; ++k) {
    uint8_t* block = r.Data() + BlockAt(k);
    const auto copy = [&](size_t offset, size_t width) { std::memcpy(block + offset, current + offset, width); };
    if (r.Word(kApplyRows) != 0) {
      copy(kRows, 2);
      copy(kRowNames, kNameRoom * kMaxRows);
      copy(kRowCounts, 2 * kMaxRows);
    }
    if (r.Word(kApplyNote) != 0) copy(kNote, kNoteRoom);
    if (r.Word(kApplyHeight) != 0) copy(kHeight, 4);
    if (r.Word(kApplyKind) != 0) copy(kGrainKind, 2);
    if (r.Word(kApplyLength) != 0) {
      copy(kLengthDef, 2);
      copy(kLengthValue, 4);
    }
  }
}

// A full round through the record: what was typed is saved first, so the redraw loses nothing, and
// then fields are shown or enabled to suit the new choice. A ticked apply switch thus opens its
// fields at once.
void CPartAttributeDlg::OnChoice(UINT /*id*/) {
  ReadControls();
  Show();
}

// A changed material table reaches the pattern here. m_materialsChanged implies that OnMaterials
// has sized m_materials to kMaterials, which the indexing below relies on. A shorter pattern table
// is first padded with unnamed white entries, because SetName and SetValue address entries by
// index.
void CPartAttributeDlg::OnOK() {
  if (m_materialsChanged) {
    CPatternModel* model = Controller().GetModel();
    if (CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr) {
      CNamedValueList& table = data->GetNamedValues();
      while (table.GetCount() < kMaterials) table.Add(CNamedValue{"", static_cast<int32_t>(kWhite)});
      for (int k = 0; k < kMaterials; ++k) {
        table.SetName(k, m_materials[static_cast<size_t>(k)].name.c_str());
        table.SetValue(k, m_materials[static_cast<size_t>(k)].colour);
      }
    }
  }
  CToolDialog::OnOK();
}

void CPartAttributeDlg::OnCancel() {
  // Cancel shows the dialog again next time.
  if (m_mode == kModePlace) g_sysAttr.m_words[kWordShowPlace] = 1;
  if (m_mode == kModeMake) g_sysAttr.m_words[kWordShowMake] = 1;
  CToolDialog::OnCancel();
}

// Runs the material dialog on a private copy of the table and turns its choice into the piece's
// rows. The controls are read first, because the chosen marks come from the rows and Show would
// otherwise overwrite unsaved typing.
void CPartAttributeDlg::OnMaterials() {
  ReadControls();
  CPatternModel* model = Controller().GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr) return;
  // The table as this dialog holds it: the pattern's, or what an earlier run of the
  // material dialog left.
  if (!m_materialsChanged) {
    // Loaded from the pattern only while nothing has been changed here; otherwise a second visit
    // would discard the edits of the first.
    const CNamedValueList& stored = data->GetNamedValues();
    m_materials.clear();
    for (int k = 0; k < stored.GetCount() && k < kMaterials; ++k) {
      char name[CNamedValueList::kNameChars + 1] = {};
      stored.GetName(k, name);
      m_materials.push_back({name, stored.GetValue(k)});
    }
  }
  CMaterialDlg materials(this);
  materials.m_mode = 1;
  const int rows = std::clamp<int>(m_record.Word(kRows), 0, kMaxRows);
  for (int k = 0; k < kMaterials; ++k) {
    char name[CNamedValueList::kNameChars + 1] = {};
    const int g = k / CMaterialDlg::kRows, i = k % CMaterialDlg::kRows;
    // Slots past the end of the table still need a colour, so white is set before the entry is
    // skipped.
    materials.m_colours[g][i] = kWhite;
    if (k >= static_cast<int>(m_materials.size())) continue;
    std::strncpy(name, m_materials[static_cast<size_t>(k)].name.c_str(), CNamedValueList::kNameChars);
    std::memcpy(materials.m_names[g][i], name, CMaterialDlg::kNameBytes - 1);
    materials.m_colours[g][i] = static_cast<uint32_t>(m_materials[static_cast<size_t>(k)].colour);
    // Rows refer to materials by name, not by index. Unnamed entries are left out, as an empty row
    // name would mark every one of them as chosen.
    for (int row = 0; row < rows && name[0] != 0; ++row)
      if (m_record.Text(kRowNames + kNameRoom * static_cast<size_t>(row), kNameRoom) == name) materials.m_chosen[g][i] = 1;
  }
  if (materials.DoModal() != IDOK) return;
  // The table always holds the 50 entries the dialog shows; the pattern takes it on OK.
  m_materials.resize(kMaterials, Material{"", static_cast<int32_t>(kWhite)});
  for (int k = 0; k < kMaterials; ++k) {
    const int g = k / CMaterialDlg::kRows, i = k % CMaterialDlg::kRows;
    m_materials[static_cast<size_t>(k)] = {materials.m_names[g][i], static_cast<int32_t>(materials.m_colours[g][i])};
  }
  m_materialsChanged = true;
  // A piece holds ten materials: the first ten chosen.
  const int chosen = std::min(materials.m_chosenCount, kMaxRows);
  m_record.SetWord(kRows, static_cast<int16_t>(chosen));
  for (int row = 0; row < chosen; ++row) {
    const size_t k = static_cast<size_t>(row);
    const std::string name = materials.m_chosenNames[row];
    // A row that keeps its name at the same position keeps its count and value; others start with
    // count 1 and value 0. From rows A, B, C with A and C chosen, row 0 is untouched and row 1
    // becomes C with count 1.
    if (m_record.Text(kRowNames + kNameRoom * k, kNameRoom) == name) continue;
    m_record.SetText(kRowNames + kNameRoom * k, kNameRoom, name.c_str());
    m_record.SetWord(kRowCounts + 2 * k, 1);
    m_record.SetFloat(kRowValues + 4 * k, 0);
  }
  Show();
}
