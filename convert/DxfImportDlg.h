// The import program's DXF import dialog (133): the file, its flavour and unit, the
// outline mode with its corner angle, the size ratio and how the result is split into
// files, with a preview of the pieces and a ruler. On OK its reader holds the pieces
// of the chosen file read with the chosen settings, and "$$DxfImport2" keeps them.
#pragma once
#include <cstdint>

#include "convert/DxfFileReader.h"
#include "convert/DxfImportSettings.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Wnd.h"

class CDC;
class CDevicePainter;

// The preview: the reader's pieces (all, or one by one) scaled to centimetres, drawn
// fitted with a margin of 5 %, and a ruler along the lower left edges.
class CDxfPreviewWnd : public CWnd {
 public:
  CDxfPreviewWnd() = default;

  // Stores the flag and draws the window again, background and all.
  void SetShowByPiece(int16_t flag);
  // What OnPaint draws, on any context the size of `client`: nothing without a reader,
  // or with show by piece and no piece at the current index.
  void Draw(CDC* dc, const CRect& client);
  // The ruler's step for a view `width` wide: an eighth of it to one significant digit.
  static float RulerStep(float width);

  float m_scale = 1.0f;         // file units to centimetres
  int16_t m_showByPiece = 0;
  int16_t m_currentPiece = 0;
  CDxfFileReader* m_reader = nullptr;  // not owned; null until the first refresh

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void DrawPiece(CDevicePainter& painter, const CDxfBlockPiece& piece) const;
  void DrawRuler(CDevicePainter& painter, CDC* dc, float margin) const;
};

class CDxfImportDlg : public CDialog {
  DECLARE_DYNAMIC(CDxfImportDlg)

 public:
  static constexpr UINT IDD = 133;
  enum : int {
    kFileLabel = 1042, kFileName = 1041, kBrowse = 1043,
    kTypeAuto = 1063, kTypeDxf = 1046, kTypeAama = 1047, kTypeTiip = 1048,
    kUnitAuto = 1051, kUnitMm = 1052, kUnitCm = 1053, kUnitInch = 1054, kUnitCun = 1055,
    kByPolyline = 1058, kByCurve = 1059, kSplitAngle = 1009, kSizeRatio = 1010,
    kConvertByPiece = 2030, kPiecesPerFile = 1070, kConvertBySize = 2031, kSizesPerFile = 1071,
    kPreview = 1008, kShowByPiece = 2029, kPrevious = 1044, kNext = 1045,
    kDetails = 1064, kOptions = 1062, kRefresh = 1057,
  };

  explicit CDxfImportDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  // Reads the file with the controls' settings; a file that does not exist or cannot
  // be read keeps the dialog open (the reader said why). Otherwise the pieces are
  // built, "$$DxfImport2" written and the dialog closed.
  void OnOK() override;

  // "$$DxfImport2" into the fields, and the fields back into it.
  void LoadSettings();
  void SaveSettings() const;
  // The controls into the fields: an empty angle gives 30.0; an empty ratio or one
  // below 0.005 gives 1.0; an empty or negative count 0.
  void ReadControls();
  // Reads and builds the pieces of the file into the preview.
  void OnRefresh();

  CDxfFileReader m_reader;
  CString m_fileName;
  CDxfPreviewWnd m_preview;
  CFont m_font;
  int16_t m_importType = kDxfImportAuto;
  int16_t m_unit = kDxfUnitAuto;
  int16_t m_outlineMode = 0;
  float m_splitAngle = 30.0f;
  float m_sizeRatio = 1.0f;
  int16_t m_convertByPiece = 0, m_piecesPerFile = 0, m_convertBySize = 0, m_sizesPerFile = 0;
  int16_t m_showByPiece = 0;
  std::string m_settingsError;  // why "$$DxfImport2" gave the defaults, when it did

 private:
  void OnBrowse();
  void OnTypeRadio(UINT id);
  void OnUnitRadio(UINT id);
  void OnByPolyline();
  void OnByCurve();
  void OnConvertByPiece();
  void OnConvertBySize();
  void OnShowByPiece();
  void OnPrevious();
  void OnNext();
  void OnOptions();
  void OnDetails();
  // The pieces per file or sizes per file check: its flag and edit follow it, and a
  // checked one clears the other.
  void ToggleSplit(int check, int edit, int otherCheck, int otherEdit);
  void CheckType(int16_t type);
  void CheckUnit(int16_t unit);
  void EnablePaging();
  void InvalidatePreview();
  // Type, unit, ratio and options into the reader, then the file read: its result,
  // 2 for a file that ends before its end (said, and nothing kept).
  int16_t ReadFile();
  DECLARE_MESSAGE_MAP()
};
