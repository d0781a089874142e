// The import commands by file kind, the export in its forms and the hand-over to the
// studio, headless.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sys/NamedLock.h"
#include "platform/sys/Profile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/tests/DialogKit.h"
#include "convert/DxfFileReader.h"
#include "convert/DxfImportDlg.h"
#include "convert/DxfImportSettings.h"
#include "programs/vekconv/DxfImportChoice.h"
#include "programs/vekconv/HandOverToStudio.h"
#include "programs/vekconv/tests/ImportedOutlines.h"
#include "programs/vekconv/tests/VekconvFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace vekconvtest;

class VekconvImportTest : public VekconvTest {
 protected:
  void SetUp() override {
    VekconvTest::SetUp();
    ASSERT_TRUE(Start());
  }
  // Export with the save dialog's answer: the path, the type, the style name typed.
  int Export(CMivoDoc* doc, const std::string& path, int type, const char* style = nullptr, bool ok = true) {
    vekconv::SetExportFileChooser([=](const char*, const PatternDesignInfo& info, vekconv::ExportChoice* choice) {
      if (!ok) return false;
      choice->path = path.c_str();
      choice->type = type;
      choice->info = info;
      if (style != nullptr) std::snprintf(choice->info.m_styleName, sizeof choice->info.m_styleName, "%s", style);
      return true;
    });
    return doc->OnFileExport();
  }
  std::string Ini(const char* key) {
    char value[512] = {};
    GetPrivateProfileString("Vekconv", key, "", value, sizeof value, (m_folder / "Main.ini").c_str());
    return value;
  }
};

TEST_F(VekconvImportTest, TheExtensionPicksTheReaderWhateverItsCase) {
  struct Row {
    const char* name;
    std::string bytes;
    bool read;
    const char* message;  // the start of the message shown, none when read
  };
  const Row rows[] = {
      {"DRAW.DXF", GradedAama(), true, nullptr},
      {"x.aam", GradedAama(), true, nullptr},
      {"typed.plt", "IN;PU0,0;PD4000,0,4000,4000,0,4000,0,0;", true, nullptr},
      // A PA file goes to the PA reader (which refuses this one), not to "not supported".
      {"pair.pa2", "not a pair", false, "failed to open"},
      {"noextension", "bytes", false, "the file format not be supported"},
      {"empty.dxf", "", false, "not exist or being used by other program"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MessageBoxHook::Reset();
    const std::string path = WriteFile(r.name, r.bytes);
    CMivoDoc* doc = Import(path);
    ASSERT_NE(doc, nullptr) << "the window opens first";
    EXPECT_EQ(doc->GetPattern().GetElementCount() > 0, r.read);
    if (r.message == nullptr) {
      EXPECT_EQ(MessageBoxHook::ShownCount(), 0) << MessageBoxHook::LastText().GetString();
    } else {
      EXPECT_GE(MessageBoxHook::LastText().Find(r.message), 0) << MessageBoxHook::LastText().GetString();
    }
  }
}

TEST_F(VekconvImportTest, AFileAlreadyOpenOpensASecondWindow) {
  const std::string path = WriteFile("coat.dxf", GradedAama());
  CMivoDoc* first = Import(path);
  CMivoDoc* second = Import(path);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(Documents().size(), 2u);
}

TEST_F(VekconvImportTest, ARecentEntryWhoseFileWentIsDroppedAfterTheAttempt) {
  const std::string kept = WriteFile("kept.dxf", GradedAama());
  const std::string gone = WriteFile("gone.dxf", GradedAama());
  ASSERT_NE(Import(kept), nullptr);
  ASSERT_NE(Import(gone), nullptr);
  CRecentFileList& recent = *m_app->GetRecentFiles();
  ASSERT_EQ(recent.Count(), 2);
  EXPECT_STREQ(recent[0].GetString(), gone.c_str());
  fs::remove(gone);
  Command(vekconv::kCommandRecentFile);
  ASSERT_EQ(recent.Count(), 1);
  EXPECT_STREQ(recent[0].GetString(), kept.c_str());
  // The entry that is there opens its file again.
  const size_t before = Documents().size();
  Command(vekconv::kCommandRecentFile);
  EXPECT_EQ(Documents().size(), before + 1);
  EXPECT_GT(Documents().back()->GetPattern().GetElementCount(), 0);
}

TEST_F(VekconvImportTest, ImportDxfTakesTheFileAndSettingsTheDialogWasGiven) {
  WriteFile("coat.rul", GradedAamaRules());
  const std::string path = WriteFile("coat.dxf", GradedAama());
  CMivoDoc* plain = Import(path);
  ASSERT_NE(plain, nullptr);
  const size_t before = Documents().size();
  const int recent = m_app->GetRecentFiles()->Count();
  {
    // Cancelled: no window, no recent entry.
    uitest::DialogScript script;
    script.Then([](HWND h) { uitest::Click(::GetDlgItem(h, IDCANCEL)); });
    Command(vekconv::kCommandImportDxf);
    EXPECT_EQ(script.Opened(), 1);
    EXPECT_EQ(Documents().size(), before);
    EXPECT_EQ(m_app->GetRecentFiles()->Count(), recent);
  }
  // The file from Browse, read at twice its size.
  uitest::DialogScript script;
  script.Then([&](HWND h) {
    EXPECT_TRUE(::IsDlgButtonChecked(h, CDxfImportDlg::kTypeAama)) << "the dialog starts on its settings";
    CommonDialogHook::PushFiles({path.c_str()});
    uitest::Click(::GetDlgItem(h, CDxfImportDlg::kBrowse));
    EXPECT_STREQ(uitest::Text(h, CDxfImportDlg::kFileName).GetString(), path.c_str());
    ::SetDlgItemText(h, CDxfImportDlg::kSizeRatio, "2");
    uitest::Click(::GetDlgItem(h, IDOK));
  });
  Command(vekconv::kCommandImportDxf);
  ASSERT_TRUE(script.Done());
  ASSERT_EQ(Documents().size(), before + 1);
  CMivoDoc* doc = Documents().back();
  EXPECT_STREQ(doc->GetPathName().GetString(), path.c_str());
  EXPECT_EQ(doc->GetPattern().GetPieceTable().GetShownPieceCount(), plain->GetPattern().GetPieceTable().GetShownPieceCount());
  EXPECT_EQ(FrameOf(doc)->GetTabStrip().GetCount(), 3) << "one tab per size";
  const CBoundBox& a = ViewOf(plain)->GetExtent();
  const CBoundBox& b = ViewOf(doc)->GetExtent();
  // The fit keeps 10 around the pattern.
  EXPECT_NEAR((b.xmax - b.xmin - 20) / (a.xmax - a.xmin - 20), 2.0f, 0.1f) << "the dialog's reader is the one converted";
  ASSERT_EQ(m_app->GetRecentFiles()->Count(), recent);  // the same file, now first
  EXPECT_STREQ((*m_app->GetRecentFiles())[0].GetString(), path.c_str());
  EXPECT_FLOAT_EQ(ReadDxfImportSettings().sizeRatio, 2.0f) << "OK keeps the dialog's settings";
}

TEST_F(VekconvImportTest, APatternFileExportedAndImportedAgainKeepsItsPiecesAndItsBytes) {
  WriteFile("coat.rul", GradedAamaRules());
  CMivoDoc* doc = Import(WriteFile("coat.dxf", GradedAama()));
  ASSERT_NE(doc, nullptr);
  const std::string pac = m_data / "coat.pac";
  ASSERT_EQ(Export(doc, pac, vekconv::kExportPac, "Coat"), 1);
  EXPECT_STREQ(doc->GetPathName().GetString(), pac.c_str()) << "the document takes the written file's name";
  CMivoDoc* again = Import(pac);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetPattern().GetElementCount(), doc->GetPattern().GetElementCount());
  EXPECT_EQ(again->GetPattern().GetPieceTable().GetShownPieceCount(), 3);
  EXPECT_STREQ(again->GetPattern().GetDesignInfo().m_styleName, "Coat");
  // Saving the document writes nothing to its file.
  const CString bytes = Read(pac);
  again->SetModifiedFlag(TRUE);
  Command(ID_FILE_SAVE);
  EXPECT_EQ(Read(pac).GetLength(), bytes.GetLength());
  EXPECT_EQ(std::memcmp(Read(pac).GetString(), bytes.GetString(), static_cast<size_t>(bytes.GetLength())), 0);
}

TEST_F(VekconvImportTest, ExportRenamesOnlyAfterAWriteAndTakesTheStyleInformationFirst) {
  CMivoDoc* doc = Import(WriteFile("coat.dxf", GradedAama()));
  ASSERT_NE(doc, nullptr);
  const CString source = doc->GetPathName();
  // Cancelled: nothing changes.
  EXPECT_EQ(Export(doc, m_data / "x.dxf", vekconv::kExportDxf, "Changed", false), 0);
  EXPECT_STREQ(doc->GetPattern().GetDesignInfo().m_styleName, "");
  EXPECT_STREQ(doc->GetPathName().GetString(), source.GetString());
  // A write that fails: the message, the old name, the edited record kept.
  MessageBoxHook::Reset();
  const std::string nowhere = m_data / "no/such/folder/x.pac";
  EXPECT_EQ(Export(doc, nowhere, vekconv::kExportPac, "Edited"), -1);
  EXPECT_STREQ(MessageBoxHook::LastText().GetString(), ("file " + nowhere + " failed to save").c_str());
  EXPECT_STREQ(doc->GetPathName().GetString(), source.GetString());
  EXPECT_STREQ(doc->GetPattern().GetDesignInfo().m_styleName, "Edited");
  // Each DXF form writes its file and names the document.
  for (int type : {vekconv::kExportAama, vekconv::kExportTiip, vekconv::kExportDxf}) {
    const std::string out = m_data / ("out" + std::to_string(type) + ".dxf");
    EXPECT_EQ(Export(doc, out, type), 1) << type;
    EXPECT_TRUE(fs::exists(out)) << type;
    EXPECT_STREQ(doc->GetPathName().GetString(), out.c_str());
  }
}

TEST_F(VekconvImportTest, TheGerberFormWritesAPairThatReadsBackAsTheSamePattern) {
  CMivoDoc* doc = ImportCoat();
  ASSERT_NE(doc, nullptr);
  const std::string out = m_data / "gerber.dxf";
  ASSERT_EQ(Export(doc, out, vekconv::kExportGerber), 1);
  EXPECT_STREQ(doc->GetPathName().GetString(), out.c_str());
  ASSERT_TRUE(fs::exists(m_data / "gerber.rul")) << "the grading goes beside the file";
  EXPECT_GE(Read(out).Find("TOLERANCE: 0.01"), 0) << "the Gerber header, not the plain AAMA one";
  // The pair is in millimetres; read it so.
  CString settings = Read(m_folder / "Par/$$DxfImport2.par");
  std::string bytes(settings.GetString(), static_cast<size_t>(settings.GetLength()));
  bytes[4] = 0;
  ASSERT_TRUE(m_folder.Write("Par/$$DxfImport2.par", bytes));
  CMivoDoc* again = Import(out);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0) << MessageBoxHook::LastText().GetString();
  EXPECT_EQ(again->GetPattern().GetPieceTable().GetShownPieceCount(),
            doc->GetPattern().GetPieceTable().GetShownPieceCount());
  auto names = [](CMivoDoc* d) {
    std::vector<std::string> n;
    CSizeTabStrip& strip = FrameOf(d)->GetTabStrip();
    for (int i = 0; i < strip.GetCount(); ++i) n.push_back(strip.GetTab(i).text.GetString());
    return n;
  };
  EXPECT_EQ(names(again), (std::vector<std::string>{"S", "M", "L"}));
  // In place and at its size: the outline comes back as the line the form writes it
  // from and the labels move the bounds a little, a unit or a lost size far more.
  const CBoundBox& a = ViewOf(doc)->GetExtent();
  const CBoundBox& b = ViewOf(again)->GetExtent();
  EXPECT_NEAR(b.xmin, a.xmin, 1.0f);
  EXPECT_NEAR(b.ymin, a.ymin, 1.0f);
  EXPECT_NEAR(b.xmax, a.xmax, 1.0f);
  EXPECT_NEAR(b.ymax, a.ymax, 1.0f);
}

TEST_F(VekconvImportTest, ExportingAPatternFileOverAnExistingFileAsksFirst) {
  CMivoDoc* doc = Import(WriteFile("coat.dxf", GradedAama()));
  ASSERT_NE(doc, nullptr);
  const std::string old = WriteFile("old.pac", "old bytes");
  vekconv::SetExportFileChooser(nullptr);  // the save dialog itself
  uitest::DialogScript script;
  script
      .Then([&](HWND h) {
        ::SetDlgItemText(h, kIdFileName, old.c_str());
        uitest::Press(VK_RETURN);  // the file exists: asked, answered No
        EXPECT_TRUE(::IsWindow(h));
        uitest::Press(VK_RETURN);  // asked again, answered Yes
      })
      .Then([](HWND) {
        uitest::Press(VK_TAB);  // to No
        uitest::Press(VK_RETURN);
      })
      .Then([](HWND box) { uitest::Click(::GetDlgItem(box, IDYES)); });
  EXPECT_EQ(doc->OnFileExport(), 1);
  EXPECT_TRUE(script.Done());
  EXPECT_STREQ(doc->GetPathName().GetString(), old.c_str());
  EXPECT_STRNE(Read(old).GetString(), "old bytes") << "replaced by the pattern file";
  CMivoDoc* back = Import(old);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetPattern().GetElementCount(), doc->GetPattern().GetElementCount());
}

TEST(VekconvHandOverTest, TheTargetIsTheOwnPatternFileOrACopyInTheProgramFolder) {
  struct Row {
    const char* path;
    const char* target;
    bool own;
  };
  const Row rows[] = {
      {"/d/a.dxf", "/p/a.pa_", false},     {"/d/b.pac", "/d/b.pac", true},
      {"/d/B.PAC", "/d/B.PAC", true},      {"/d/x.y.dxf", "/p/x.y.pa_", false},
      {"C:\\work\\w.aam", "/p/w.pa_", false}, {"/d/noext", "/p/noext.pa_", false},
      {"/d.dir/plain", "/p/plain.pa_", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    bool own = !r.own;
    EXPECT_STREQ(vekconv::HandOverTarget(r.path, "/p", &own).GetString(), r.target);
    EXPECT_EQ(own, r.own);
  }
}

TEST_F(VekconvImportTest, HandingOverListsACopyAndThePatternFileInDocumentOrder) {
  CMivoDoc* a = Import(WriteFile("a.dxf", GradedAama()));
  CMivoDoc* b = Import(WriteFile("b.dxf", GradedAama()));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const std::string pac = m_data / "b.pac";
  ASSERT_EQ(Export(b, pac, vekconv::kExportPac), 1);
  const CString pacBytes = Read(pac);
  // The studio runs: its lock is held.
  CNamedLock studio;
  bool existed = true;
  ASSERT_TRUE(studio.Open("WEBVEKMAIN", &existed));
  int started = 0;
  SetStudioStarter([&started](const char*) {
    ++started;
    return 0;
  });
  const UINT message = RegisterWindowMessage(kImportReturnName);
  // Sent without the loop: the told message waits in the queue.
  Frame()->SendMessage(WM_COMMAND, vekconv::kCommandReturnToStudio, 0);
  EXPECT_EQ(started, 0);
  MSG m{};
  EXPECT_TRUE(PeekMessage(&m, nullptr, message, message, PM_REMOVE)) << "told at once";
  EXPECT_EQ(m.lParam, 1);
  EXPECT_EQ(Ini("Count"), "2");
  EXPECT_EQ(Ini("Name0"), m_folder / "a.pa_");
  EXPECT_EQ(Ini("Name1"), pac);
  EXPECT_TRUE(fs::exists(m_folder / "a.pa_"));
  EXPECT_EQ(Read(pac).GetLength(), pacBytes.GetLength()) << "the pattern file is handed over as it is";
  Pump(0);
  EXPECT_EQ(m_app->m_pMainWnd == nullptr || m_app->m_pMainWnd->m_hWnd == nullptr ||
                !::IsWindow(m_app->m_pMainWnd->m_hWnd),
            true)
      << "the import program closed";
}

TEST_F(VekconvImportTest, AGonePatternFileIsWrittenAgainWhereItWas) {
  CMivoDoc* doc = Import(WriteFile("c.dxf", GradedAama()));
  const std::string pac = m_data / "c.pac";
  ASSERT_EQ(Export(doc, pac, vekconv::kExportPac), 1);
  fs::remove(pac);
  std::vector<std::string> listed;
  ASSERT_TRUE(vekconv::WriteHandOverList(&listed));
  EXPECT_EQ(listed, std::vector<std::string>{pac});
  EXPECT_TRUE(fs::exists(pac));
}

TEST_F(VekconvImportTest, WithoutDocumentsMainIniStaysAndTheStudioIsStillStartedAndTold) {
  ASSERT_TRUE(m_folder.Write("Main.ini", "[Vekconv]\nCount=0\n"));
  const CString before = Read(m_folder / "Main.ini");
  std::string startedPath;
  // A studio that cannot be started: the message says so.
  SetStudioStarter([&startedPath](const char* path) {
    startedPath = path;
    return ENOENT;
  });
  Command(vekconv::kCommandReturnToStudio);
  EXPECT_EQ(startedPath, m_folder / "vekmain");
  EXPECT_STREQ(MessageBoxHook::LastText().GetString(), "Failed to create Vekmain process");
  EXPECT_STREQ(Read(m_folder / "Main.ini").GetString(), before.GetString());
}

}  // namespace

namespace {

// Import's reader settings from "$$DxfImport2", read as the dialog reads them: a
// missing, short or damaged file gives the dialog's defaults (a corner angle of 30);
// version 1 has no conversion fields.
TEST_F(VekconvImportTest, TheReaderTakesImportDxfSettingsByTheirVersion) {
  auto file = [](uint16_t version, int16_t type, int16_t unit, float angle, int16_t byPiece, size_t size) {
    std::string b(26, '\0');
    std::memcpy(&b[0], &version, 2);
    std::memcpy(&b[2], &type, 2);
    std::memcpy(&b[4], &unit, 2);
    std::memcpy(&b[8], &angle, 4);
    const float ratio = 2.0f;
    std::memcpy(&b[12], &ratio, 4);
    std::memcpy(&b[18], &byPiece, 2);
    return b.substr(0, size);
  };
  struct Row {
    const char* name;
    std::string bytes;  // empty: no file
    int16_t type, unit;
    float angle, ratio;
    int16_t byPiece;
    bool damaged;
  };
  const Row rows[] = {
      {"missing", "", kDxfImportDxf, kDxfUnitMm, 30.0f, 1.0f, 0, false},
      {"too short", file(2, 2, 3, 40.0f, 1, 10), kDxfImportDxf, kDxfUnitMm, 30.0f, 1.0f, 0, true},
      {"ratio 0", file(2, 2, 3, 40.0f, 1, 26).replace(12, 4, std::string(4, '\0')), kDxfImportDxf, kDxfUnitMm, 30.0f,
       1.0f, 0, true},
      {"version 1", file(1, kDxfImportTiip, kDxfUnitInch, 40.0f, 1, 18), kDxfImportTiip, kDxfUnitInch, 40.0f, 2.0f, 0,
       false},
      {"version 2", file(2, kDxfImportAama, kDxfUnitCm, 30.0f, 1, 26), kDxfImportAama, kDxfUnitCm, 30.0f, 2.0f, 1, false},
  };
  const std::string path = m_folder / "Par/$$DxfImport2.par";
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fs::remove(path);
    if (!r.bytes.empty()) ASSERT_TRUE(m_folder.Write("Par/$$DxfImport2.par", r.bytes));
    CDxfFileReader reader;
    const std::string error = vekconv::ApplyDxfImportSettings(reader);
    EXPECT_EQ(!error.empty(), r.damaged) << error;
    EXPECT_EQ(reader.m_importType, r.type);
    EXPECT_EQ(reader.m_unit, r.unit);
    EXPECT_FLOAT_EQ(reader.m_splitAngle, r.angle);
    EXPECT_FLOAT_EQ(reader.m_sizeRatio, r.ratio);
    EXPECT_EQ(reader.m_convertByPiece, r.byPiece);
  }
}

}  // namespace

namespace {

// The import settings of File > Import: automatic type, and centimetres or the unit
// the rule file gives (automatic).
void WriteImportSettings(TempProgramFolder& folder, int16_t unit) {
  DxfImportSettings s;
  s.importType = kDxfImportAuto;
  s.unit = unit;
  const std::vector<uint8_t> bytes = DxfImportSettingsBytes(s);
  ASSERT_TRUE(folder.Write("Par/$$DxfImport2.par", std::string(bytes.begin(), bytes.end())));
}

// What the generator says one file must import as.
struct ExpectedFile {
  std::string name;
  bool cm = true;
  int sizes = 0;
  std::vector<std::string> lwpolylines;
  // (piece, size) -> outline in centimetres
  std::map<std::pair<std::string, std::string>, std::vector<FPoint>> outlines;
};

std::vector<ExpectedFile> ReadExpected(const std::string& path) {
  std::vector<ExpectedFile> files;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "file") {
      ExpectedFile f;
      std::string unit;
      words >> f.name >> unit >> f.sizes;
      f.cm = unit == "cm";
      files.push_back(f);
    } else if (kind == "lwpolyline" && !files.empty()) {
      std::string name;
      words >> name;
      files.back().lwpolylines.push_back(name);
    } else if (kind == "outline" && !files.empty()) {
      std::string piece, size;
      int n = 0;
      words >> piece >> size >> n;
      std::vector<FPoint>& points = files.back().outlines[{piece, size}];
      for (int i = 0; i < n; ++i) {
        FPoint p;
        words >> p.x >> p.y;
        points.push_back(p);
      }
    }
  }
  return files;
}

// The line an editor shows last for the bytes: line ends counted, and one more for a
// last line without its end.
int LastLineOf(const std::string& bytes) {
  int lines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
  if (!bytes.empty() && bytes.back() != '\n') ++lines;
  return lines;
}

}  // namespace

// Random graded AAMA files written by ezdxf (1 to 5 pieces, 1 to 6 sizes, cm and mm,
// rule labels on some vertices, INSERT offsets, rotations and scales, some outlines
// as LWPOLYLINE), imported through File > Import: every POLYLINE piece lies in every
// size where the rule file and its INSERT put it, and the message after the import
// names every LWPOLYLINE. The same files cut at random lengths are refused, with the
// line where they end, and their windows hold nothing of them.
TEST_F(VekconvImportTest, RandomGradedAamaFilesFromEzdxfImportInEverySizeAndCutOnesAreRefused) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3-ezdxf is not installed";
  }
  ASSERT_TRUE(Start());
  const std::string script = std::string(VK_VEKCONV_SOURCE_DIR) + "/tests/ezdxf_random_aama.py";
  const std::string command = "timeout 300 /usr/bin/python3 " + script + " '" + m_data.Path() + "' 132 16";
  ASSERT_EQ(std::system(command.c_str()), 0) << "ezdxf (python3-ezdxf) writes the files: " << command;
  const std::vector<ExpectedFile> files = ReadExpected(m_data / "expected.txt");
  ASSERT_EQ(files.size(), 16u);
  std::mt19937 random(132);
  for (const ExpectedFile& f : files) {
    SCOPED_TRACE(f.name);
    WriteImportSettings(m_folder, f.cm ? kDxfUnitCm : kDxfUnitAuto);
    MessageBoxHook::Reset();
    CMivoDoc* doc = Import(m_data / f.name);
    ASSERT_NE(doc, nullptr);
    const CPatternData& pattern = doc->GetPattern();
    EXPECT_EQ(pattern.GetPieceTable().GetPieceCount(), f.sizes) << "one entry per size of the rule file";
    for (const auto& [key, outline] : f.outlines) {
      const auto& [piece, size] = key;
      const auto lines = CutLinesOfSize(pattern, size);
      const auto at = lines.find(piece);
      ASSERT_NE(at, lines.end()) << piece << " in size " << size;
      EXPECT_LE(OutlineDistance(outline, at->second), 0.002f) << piece << " in size " << size;
    }
    const std::string said = MessageBoxHook::LastText().Str();
    if (f.lwpolylines.empty()) {
      EXPECT_EQ(MessageBoxHook::ShownCount(), 0) << said;
    } else {
      EXPECT_EQ(MessageBoxHook::ShownCount(), 1) << said;
      EXPECT_NE(said.find(std::to_string(f.lwpolylines.size()) + " LWPOLYLINE passed over"), std::string::npos)
          << said;
      for (const std::string& name : f.lwpolylines) EXPECT_NE(said.find(name), std::string::npos) << said;
    }

    // Cut before its end (the last "EOF" line), the file is refused by its line.
    const std::string whole = Read(m_data / f.name).Str();
    ASSERT_GT(whole.size(), 8u);
    const size_t length = std::uniform_int_distribution<size_t>(1, whole.size() - 4)(random);
    const std::string cut = whole.substr(0, length);
    const std::string stem = "cut_" + f.name.substr(0, f.name.size() - 4);
    WriteFile(stem + ".dxf", cut);
    WriteFile(stem + ".rul", Read(m_data / (f.name.substr(0, f.name.size() - 4) + ".rul")).Str());
    MessageBoxHook::Reset();
    CMivoDoc* refused = Import(m_data / (stem + ".dxf"));
    ASSERT_NE(refused, nullptr) << "the window opens before the read, and stays";
    EXPECT_EQ(refused->GetPattern().GetElementCount(), 0) << "nothing half read is shown";
    EXPECT_NE(MessageBoxHook::LastText().Str().find("ends at line " + std::to_string(LastLineOf(cut)) + " "), std::string::npos)
        << "cut at byte " << length << ": " << MessageBoxHook::LastText().Str();
  }
}
