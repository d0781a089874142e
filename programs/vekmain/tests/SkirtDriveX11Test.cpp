// A skirt block drafted in the running studio on a private Xvfb through the menus, as
// a new user tries it: a new style of five sizes 36 to 44 with a hip measure, 40 the
// current size; a rectangle from a click and a typed corner "[HI]/4+1,-60"; a shaped
// waist curve whose ends are clicked near the rectangle's top corners; the piece with
// seam allowance on the sides, the hem and the curve; then Save As AAMA. Every size is
// checked in the style (its own width, the waist joined to the sides, a piece with a
// seam line beside every edge) and in the AAMA file read back by ezdxf (a block for
// each size whose cutting line on layer 1 is one closed polyline as wide as that
// size's piece with its allowance, and the rule file listing every size). Pictured
// as pictures/studio_skirt_*.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "dialogs/files/SaveFileDlg.h"
#include "dialogs/size/SizeTableDlg.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogManager.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"
#include "shell/StyleInfoFields.h"
#include "studio/ShellPorts.h"
#include "studio/ShellPorts.h"

namespace {

using namespace vk_studio_test;

constexpr UINT kRectangle = 10209, kCurve = 10208, kSeamPiece = 11802, kWholePattern = 12112, kSaveAs = 57604;
constexpr int kSizes = 5;
constexpr float kHips[kSizes] = {90, 94, 98, 102, 106};
constexpr float kLength = 60, kWaistRise = 1.5f, kSeamWidth = 1.0f;

void TypeIntoCell(CSizeTableDlg& d, int kind, int index, const std::string& text) {
  d.SetEdit(kind, index);
  d.BeginCellEdit();
  ::SetWindowText(::GetDlgItem(d.m_hWnd, CSizeTableDlg::kEditor), text.c_str());
  d.EndCellEdit();
}

// The dialogs of the run, answered as they open: the size table of the new style, the
// save dialog (AAMA, "Skirt01" in the Data folder), every other one with OK.
void AnswerDialog(HWND dlg, void*) {
  uitest::PumpFor(300);
  CWnd* wnd = CWnd::FromHandle(dlg);
  if (auto* sizes = dynamic_cast<CSizeTableDlg*>(wnd)) {
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(CSizeTableDlg::kNewTable, BN_CLICKED), 0);
    ::SendMessage(dlg, WM_COMMAND, CSizeTableDlg::kAppendFive, 0);
    TypeIntoCell(*sizes, 2, 0, "Hip");
    TypeIntoCell(*sizes, 3, 0, "HI");
    for (int c = 0; c < kSizes; ++c) {
      TypeIntoCell(*sizes, 1, c, std::to_string(36 + 2 * c));
      TypeIntoCell(*sizes, 4, c, std::to_string(static_cast<int>(kHips[c])));
      ::CheckDlgButton(dlg, static_cast<int>(CSizeTableDlg::kFirstShownBox) + c, BST_CHECKED);
    }
    // The right button on 40's name, then Make current size.
    sizes->StoreGrid();
    sizes->ContextMenuItems(CPoint(190 + 62 * 2, 25));
    ::SendMessage(dlg, WM_COMMAND, CSizeTableDlg::kMakeCurrent, 0);
  } else if (::GetDlgItem(dlg, kIdFileName) != nullptr && ::GetDlgItem(dlg, kIdInfoStyle) != nullptr) {
    uitest::PumpFor(500);
    ::SetDlgItemText(dlg, kIdInfoStyle, "Skirt 01");
    ::SetDlgItemText(dlg, kIdInfoAuthor, "Ann");
    ::SetDlgItemText(dlg, kIdInfoSort, "Skirts");
    ::SetDlgItemText(dlg, kIdInfoNote, "block");
    ::SendDlgItemMessage(dlg, kIdInfoSeason, CB_SETCURSEL, 1, 0);
    HWND types = ::GetDlgItem(dlg, kIdFileType);
    ::SendMessage(types, CB_SETCURSEL, static_cast<WPARAM>(kSaveTypeAama - 1), 0);
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kIdFileType, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
    ::SetDlgItemText(dlg, kIdFileName, "Skirt01");
    uitest::PumpFor(500);
  }
  ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
}

class SkirtDriveX11Test : public ViewCommandsX11 {
 protected:
  bool Click(FPoint p, int button = 1) { return ViewCommandsX11::Click(p.x, p.y, button); }
  bool Shot(const std::string& name) {
    uitest::PumpFor(400);
    return uitest::WriteScreenPng(m_server, m_pictures + "/studio_skirt_" + name + ".png");
  }
  bool Choose(UINT command) {
    const int menu = MenuOf(command);
    return menu >= 0 && FromMenu(static_cast<UINT>(menu), command);
  }
  CStyleFile& Style() { return *ActiveDoc()->GetStyle(); }
  // The first and the last point of element `number` of a size.
  bool Ends(int32_t piece, int32_t number, FPoint* a, FPoint* b) {
    CShape shape;
    if (Style().GetElementShape(PackElementId(number, piece, 0), shape) == 0 || shape.GetType() <= 0) return false;
    float p[512] = {};
    const int n = shape.GetPoints(p);
    if (n < 2 || n > 256) return false;
    *a = {p[0], p[1]};
    *b = {p[2 * n - 2], p[2 * n - 1]};
    return true;
  }
  // Elements of a size with a seam-line link on the layer of element `number`.
  int SeamLines(int32_t piece, int32_t number) {
    const int32_t layer = Style().GetElementLayer(piece, number);
    int n = 0;
    for (int32_t e = 1; e <= Style().GetMaxElementNumber(); ++e) {
      CShape shape;
      if (Style().GetElementShape(PackElementId(e, piece, 0), shape) == 0 || shape.GetType() <= 0) continue;
      if (Style().GetElementLayer(piece, e) == layer && shape.GetLinkKind() == kLinkOutline) ++n;
    }
    return n;
  }
};

TEST_F(SkirtDriveX11Test, FiveSizesFromTheMenusGetTheBlockThePieceAndTheirAamaBlocks) {
  VK_STUDIO_XVFB(server);
  StudioEnding ending{this};
  ASSERT_TRUE(NewStyleFromMenus(&AnswerDialog));
  const CPieceTable& pieces = Style().GetPieceTable();
  ASSERT_EQ(pieces.GetPieceCount(), kSizes);
  int32_t ids[kSizes];
  for (int k = 0; k < kSizes; ++k) ids[k] = pieces.GetPieceIdAt(k + 1);
  ASSERT_EQ(Style().GetMasterPiece(), ids[2]) << "40 is the master size";

  // The rectangle: a click in the view's upper left, the far corner typed.
  CRect client;
  View()->GetClientRect(&client);
  FPoint corner;
  View()->GetPainter().ViewToWorld(client.left + client.Width() / 5, client.top + client.Height() / 8, &corner.x,
                                   &corner.y);
  ASSERT_TRUE(Choose(kRectangle));
  Click(corner);
  ASSERT_TRUE(Typed("[HI]/4+1,-60"));
  ASSERT_TRUE(Choose(kWholePattern));
  ASSERT_GE(Style().GetMaxElementNumber(), 4) << Prompt();

  // The master's corners as drawn; the top one of each side is where the waist starts.
  FPoint a, b;
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (int32_t n = 1; n <= 4; ++n) {
    ASSERT_TRUE(Ends(ids[2], n, &a, &b));
    x0 = std::min({x0, a.x, b.x}), x1 = std::max({x1, a.x, b.x});
    y0 = std::min({y0, a.y, b.y}), y1 = std::max({y1, a.y, b.y});
  }
  EXPECT_NEAR(x1 - x0, kHips[2] / 4 + 1, 0.01f);
  EXPECT_NEAR(y1 - y0, kLength, 0.01f);
  ASSERT_TRUE(Shot("1_rectangle"));

  // The waist: a curve from a click beside the top left corner, over a point a little
  // above the middle, to a click beside the top right corner.
  const float pixel = View()->GetPainter().GetScale();
  const int32_t curve = Style().GetMaxElementNumber() + 1;
  ASSERT_TRUE(Choose(kCurve));
  Click({x0 + 2 * pixel, y1 - 2 * pixel});
  Click({(x0 + x1) / 2, y1 + kWaistRise});
  Click({x1 - 2 * pixel, y1 + 2 * pixel});
  Click({x1 + 10, y1 + 10}, 3);
  ASSERT_GE(Style().GetMaxElementNumber(), curve) << Prompt();

  // In every size: the rectangle as wide as its hip gives, the curve's ends on its top
  // corners.
  for (int k = 0; k < kSizes; ++k) {
    SCOPED_TRACE(36 + 2 * k);
    float left = 1e9f, right = -1e9f, top = -1e9f;
    for (int32_t n = 1; n <= 4; ++n) {
      ASSERT_TRUE(Ends(ids[k], n, &a, &b));
      left = std::min({left, a.x, b.x}), right = std::max({right, a.x, b.x}), top = std::max({top, a.y, b.y});
    }
    EXPECT_NEAR(right - left, kHips[k] / 4 + 1, 0.01f);
    ASSERT_TRUE(Ends(ids[k], curve, &a, &b));
    EXPECT_NEAR(a.x, left, 1e-3f);
    EXPECT_NEAR(a.y, top, 1e-3f);
    EXPECT_NEAR(b.x, right, 1e-3f);
    EXPECT_NEAR(b.y, top, 1e-3f);
  }
  ASSERT_TRUE(Shot("2_waist"));

  // Piece with seam allowance on the left side, the hem, the right side and the waist.
  ASSERT_TRUE(Choose(kSeamPiece));
  Click({x0, (y0 + y1) / 2});
  Click({(x0 + x1) / 2, y0});
  Click({x1, (y0 + y1) / 2});
  Click({(x0 + x1) / 2, y1 + kWaistRise});
  Click({x0, (y0 + y1) / 2}, 3);
  for (int i = 0; i < 4 && ::IsWindow(Frame()->m_hWnd) && Style().GetElementLayer(ids[2], curve) <= 1; ++i)
    Click({x0, (y0 + y1) / 2}, 3);  // no widths of their own, no corners shaped
  uitest::PumpFor(800);
  for (int k = 0; k < kSizes; ++k) {
    SCOPED_TRACE(36 + 2 * k);
    EXPECT_GT(Style().GetElementLayer(ids[k], curve), 1) << "the size has its piece: " << Prompt();
    EXPECT_GE(SeamLines(ids[k], curve), 4) << "a seam line beside every edge (and the corners' joining pieces)";
  }
  ASSERT_TRUE(Shot("3_piece"));

  // Save As AAMA from the File menu.
  ASSERT_TRUE(Choose(kSaveAs));
  uitest::PumpFor(1000);
  const std::string dxf = m_folder / "Data/Skirt01.dxf";
  ASSERT_TRUE(std::ifstream(dxf).good()) << "no " << dxf;

  // Read back by ezdxf: each block's closed polylines on layer 1 and their widths.
  VK_SKIP_WITHOUT_TOOL("python3");
  const std::string script = std::string(
      "import sys\n"
      "try:\n"
      "    import ezdxf\n"
      "except ImportError:\n"
      "    sys.exit(3)\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "for b in doc.blocks:\n"
      "    if b.name.startswith('*'):\n"
      "        continue\n"
      "    cut = [e for e in b if e.dxftype() in ('POLYLINE', 'LWPOLYLINE') and e.dxf.layer == '1']\n"
      "    other = [e for e in b if e.dxf.layer == '1' and e.dxftype() not in ('POLYLINE', 'LWPOLYLINE', 'TEXT')]\n"
      "    xs = [p[0] for e in cut for p in e.points()]\n"
      "    w = (max(xs) - min(xs)) / 10.0 if xs else 0\n"
      "    closed = all(e.is_closed for e in cut)\n"
      "    print(b.name, len(cut), len(other), int(closed), '%.4f' % w)\n");
  std::ofstream(m_private / "blocks.py") << script;
  FILE* run = popen(("/usr/bin/python3 '" + (m_private / "blocks.py") + "' '" + dxf + "' 2>&1").c_str(), "r");
  ASSERT_NE(run, nullptr);
  std::string said;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, run)) > 0;) said.append(buf, n);
  const int status = pclose(run);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "python3-ezdxf is not installed";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
  std::map<std::string, std::vector<float>> blocks;  // size name: polylines, others, closed, width
  std::istringstream lines(said);
  for (std::string name; lines >> name;) {
    float cut = 0, other = 0, closed = 0, width = 0;
    lines >> cut >> other >> closed >> width;
    const size_t bar = name.rfind('_');
    blocks[bar == std::string::npos ? name : name.substr(bar + 1)] = {cut, other, closed, width};
  }
  const std::string rules = ReadAll(m_folder / "Data/Skirt01.rul");
  for (int k = 0; k < kSizes; ++k) {
    const std::string size = std::to_string(36 + 2 * k);
    SCOPED_TRACE(size);
    ASSERT_EQ(blocks.count(size), 1u) << said;
    const std::vector<float>& v = blocks[size];
    EXPECT_EQ(v[0], 1) << "one cutting line on layer 1";
    EXPECT_EQ(v[1], 0) << "nothing else but texts on layer 1";
    EXPECT_EQ(v[2], 1) << "closed";
    EXPECT_NEAR(v[3], kHips[k] / 4 + 1 + 2 * kSeamWidth, 0.01f) << "the size's own width with its allowance";
    EXPECT_NE(rules.find(size), std::string::npos) << "the rule file lists the size";
  }
}

}  // namespace
