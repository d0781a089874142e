#include "digitizer/SymbolPicker.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/Folders.h"
#include "base/SysAttr.h"
#include "base/ElementKinds.h"
#include "digitizer/DigiGlobals.h"
#include "digitizer/ImageCellCtrl.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "tools/text/MarkTool.h"

namespace {

namespace fs = std::filesystem;

// Letters compared without their case; the second byte of a double-byte character
// (after a lead byte of 0x81 or above) as it is.
bool SameNameAnyCase(const char* a, const char* b) {
  bool trail = false;
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (!trail) {
      x = static_cast<unsigned char>(std::tolower(x));
      y = static_cast<unsigned char>(std::tolower(y));
    }
    if (x != y) return false;
    if (x == 0) return true;
    trail = !trail && x >= 0x81;
  }
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The files of `folder` ending in `ext` (any letter case), sorted by name so that the
// pages look the same on every machine; false when the folder is not there.
bool ListFiles(const std::string& folder, const char* ext, std::vector<std::string>& paths) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  std::vector<std::pair<std::string, std::string>> found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (Lower(it->path().extension().string()) != ext) continue;
    found.emplace_back(Lower(name) + '\0' + name, it->path().string());
  }
  std::sort(found.begin(), found.end());
  for (auto& f : found) paths.push_back(std::move(f.second));
  return true;
}

void LoadList(const std::vector<std::string>& paths, int kind, std::vector<std::unique_ptr<CSymbolItem>>& list) {
  for (const std::string& path : paths) {
    auto item = std::make_unique<CSymbolItem>();
    item->SetName(path.c_str());
    item->LoadSymbolLibrary(kind);  // a file that does not read is listed without a picture
    list.push_back(std::move(item));
  }
}

// The element filter bit library pictures are drawn under, and a black ground.
class CPictureState {
 public:
  static constexpr uint32_t kLibraryBit = 0x10000;
  CPictureState() : m_back(g_elementFilter.GetBackColor()), m_bitWasClear(!g_elementFilter.TestBits(kLibraryBit)) {
    g_elementFilter.SetBackColor(0);
    if (m_bitWasClear) g_elementFilter.SetBits(kLibraryBit, 1);
  }
  ~CPictureState() {
    g_elementFilter.SetBackColor(m_back);
    if (m_bitWasClear) g_elementFilter.SetBits(kLibraryBit, 0);
  }

 private:
  decltype(g_elementFilter.GetBackColor()) m_back;
  bool m_bitWasClear;
};

// The red mark of a reference point: 5 x 5 pixels from 2 left of and above it.
void MarkPoint(CDC& dc, CDevicePainter& painter, float x, float y) {
  int32_t dx = 0, dy = 0;
  painter.Convert(1, &x, &y, &dx, &dy);
  dc.FillSolidRect(dx - 2, dy - 2, 5, 5, RGB(255, 0, 0));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSymbolPicker, CStatic)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CSymbolPicker::CSymbolPicker() = default;
CSymbolPicker::~CSymbolPicker() = default;

CString CSymbolPicker::FileNameOf(const CSymbolItem& item) {
  return CString(fs::path(item.GetName().GetString()).filename().string().c_str());
}

int CSymbolPicker::LoadLists() {
  m_system.clear();
  m_user.clear();
  const std::string symbols = g_folders.Path(CDataFolders::kSymbol);
  std::vector<std::string> systemFiles, userFiles;
  const bool haveSystem = ListFiles(symbols + "/SysDef", ".sdf", systemFiles);
  const bool haveUser = ListFiles(symbols + "/UserDef", ".sym", userFiles);
  LoadList(systemFiles, CSymbolItem::kKindSystem, m_system);
  LoadList(userFiles, CSymbolItem::kKindUser, m_user);
  return haveSystem && haveUser ? 1 : 0;
}

CRect CSymbolPicker::CellRect(int p) {
  const int left = (p / 2) * kCellSize, top = (p % 2) * kCellSize;
  return CRect(left, top, left + kCellSize, top + kCellSize);
}

int CSymbolPicker::CellAt(int x, int y) {
  for (int p = 0; p < kPageSize; ++p)
    if (CellRect(p).PtInRect(CPoint(x, y))) return p;
  return -1;
}

int CSymbolPicker::ChosenCellOnPage() const {
  const auto& list = List(m_listShown);
  const int first = First();
  for (int p = 0; p < kPageSize; ++p) {
    const int index = first + p;
    if (index < 0 || index >= static_cast<int>(list.size())) break;
    if (SameNameAnyCase(FileNameOf(*list[static_cast<size_t>(index)]).GetString(), Chosen().GetString())) return p;
  }
  return -1;
}

void CSymbolPicker::DrawCell(CDC& dc, const CSymbolItem& item, int p, bool system) {
  const CRect cell = CellRect(p);
  // The library's name above its picture.
  CRect band(cell.left, cell.top + 8, cell.right, cell.top + 30);
  const CString name(fs::path(item.GetName().GetString()).stem().string().c_str());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.DrawText(name, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  CRect black(cell.left + 10, cell.top + 25, cell.right - 10, cell.bottom - 10);
  dc.FillSolidRect(&black, RGB(0, 0, 0));
  if (item.m_count <= 0) return;
  const DeviceRect picture{black.left + 10, black.top + 10, black.right - 10, black.bottom - 10};
  CPictureState state;
  if (system) {
    const WorldRect world{-1, -1, 1, 1};
    m_painter.SetMapping(0, &picture, &world);
    std::vector<uint8_t> record = SymbolElementRecord(item, 1.0f, FPoint{1, 0});
    CShape shape;
    const float at[2] = {0, 0};
    shape.SetGeometry(kGeomSymbol, at, record.data());
    shape.m_colour = 2;
    m_painter.DrawShape(&shape, 2, nullptr);  // plain lines in colour 2, clear on black
    MarkPoint(dc, m_painter, 0, 0);
  } else {
    const CBoundBox b = item.GetBounds();
    const WorldRect world{b.xmin, b.ymin, b.xmax, b.ymax};
    m_painter.SetMapping(0, &picture, &world);
    m_painter.SetCurrentColour(2);
    const_cast<CSymbolItem&>(item).Draw(m_painter);
    MarkPoint(dc, m_painter, b.xmin + item.m_attributes[0] * (b.xmax - b.xmin) / 2,
              b.ymin + item.m_attributes[1] * (b.ymax - b.ymin) / 2);
  }
}

void CSymbolPicker::Draw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  client.DeflateRect(2, 2);
  dc->FillSolidRect(&client, kDigitGround);
  m_painter.m_window = this;
  m_painter.AttachDC(dc);
  const auto& list = List(m_listShown);
  const int first = std::max(0, First());
  for (int p = 0; p < kPageSize; ++p) {
    const size_t index = static_cast<size_t>(first + p);
    if (index >= list.size()) break;
    DrawCell(*dc, *list[index], p, m_listShown != 1);
  }
  const int chosen = ChosenCellOnPage();
  if (chosen >= 0) {
    CRect frame = CellRect(chosen);
    frame.DeflateRect(5, 5);
    CBrush red;
    red.CreateSolidBrush(RGB(255, 0, 0));
    dc->FrameRect(&frame, &red);
  }
  // The context goes with the paint; the painter must not keep it.
  m_painter.AttachDC(nullptr);
}

void CSymbolPicker::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

void CSymbolPicker::OnClick(int x, int y) {
  const int p = CellAt(x, y);
  if (p < 0) return;
  const auto& list = List(m_listShown);
  const int index = First() + p;
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  (m_listShown == 1 ? m_chosenUser : m_chosenSystem) = FileNameOf(*list[static_cast<size_t>(index)]);
  if (GetSafeHwnd() == nullptr) return;
  // The old red frame goes under the button face, the new one is drawn.
  CClientDC dc(this);
  CBrush face, red;
  face.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  red.CreateSolidBrush(RGB(255, 0, 0));
  for (int cell = 0; cell < kPageSize; ++cell) {
    CRect frame = CellRect(cell);
    frame.DeflateRect(5, 5);
    dc.FrameRect(&frame, cell == p ? &red : &face);
  }
}

void CSymbolPicker::OnLButtonDown(UINT flags, CPoint p) { ForwardPressToParent(*this, flags, p); }
