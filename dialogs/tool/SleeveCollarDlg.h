// The sleeve conversion dialog (216, command 11282, "$$11282": ten dimensions) and the
// collar dialog (205, command 11281, "$$11281": twelve dimensions, two collar styles
// with values of their own, one option). Dimensions are kept as typed texts, read as
// lengths in the display unit by the construction. While the command's script runs,
// each shows a preview of its construction drawn into the static 1147 by running
// that construction once in preview mode on the current pattern; button 1225 writes
// the record and draws the preview again. Beside the fields a picture (bitmap 217 or
// 218) numbers the dimensions as the labels do.
#pragma once
#include <string>

#include "dialogs/library/PiecePreview.h"
#include "dialogs/tool/PictureStatic.h"
#include "dialogs/tool/ToolDialog.h"

class CDesignController;
class CElementPainter;

// The construction a dialog previews: given the controller, mode 0 and the script's
// picks it reads the record itself and answers the element it built (empty for none).
using PreviewConstruction = CGeoRef (*)(CDesignController& c, int16_t mode, CGeoRef* refs);

class CConstructionDlg : public CToolDialog {
  DECLARE_DYNAMIC(CConstructionDlg)
 public:
  static constexpr size_t kTextRoom = 24;
  static constexpr int kPicture = 2340;  // the static holding the numbered picture
  static constexpr int kPictureWidth = 120;
  CConstructionDlg(UINT idd, size_t recordSize, PreviewConstruction build, int pictureBitmap);
  ~CConstructionDlg() override;

  // The controller whose script and pattern the preview uses (the factory sets it).
  CDesignController* m_controller = nullptr;
  const CPiecePreview& Preview() const { return m_preview; }
  // The world box the last preview showed (x min, y min, x max, y max).
  const float* PreviewBox() const { return m_box; }
  bool HasPreview() const { return m_drawn; }
  const CPictureStatic& Picture() const { return m_picture; }
  // Button 1225: fields read, the record written as it is, the preview drawn again.
  void Redraw();

 protected:
  BOOL OnInitDialog() override;
  bool LoadRecord() override;
  void OnOK() override;
  void OnCancel() override;
  void DrawPreview();
  // The world box of the preview from the script's picks; false when there is none.
  virtual bool PreviewBoxOf(CGeoRef* refs, float box[4]) = 0;
  // The record's field i (0-based) as a length.
  float Dimension(size_t offset) const;
  void RestorePainter();

  CPiecePreview m_preview;
  CPictureStatic m_picture;
  int m_pictureBitmap = 0;
  PreviewConstruction m_build;
  CElementPainter* m_savedPainter = nullptr;
  bool m_painterSaved = false;
  float m_box[4] = {};
  bool m_drawn = false;
  DECLARE_MESSAGE_MAP()
};

class CSleeveConvertDlg : public CConstructionDlg {
  DECLARE_DYNAMIC(CSleeveConvertDlg)
 public:
  static constexpr UINT IDD = 216;
  static constexpr size_t kRecordSize = 242;
  static constexpr int kDimensions = 10;
  CSleeveConvertDlg();
  std::string RecordName() const override { return "11282"; }

 protected:
  int CaptionText() const override { return 18281; }
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;
  bool PreviewBoxOf(CGeoRef* refs, float box[4]) override;
};

class CCollarDlg : public CConstructionDlg {
  DECLARE_DYNAMIC(CCollarDlg)
 public:
  static constexpr UINT IDD = 205;
  static constexpr size_t kRecordSize = 486;
  static constexpr int kDimensions = 12;
  enum : size_t { kStyle = 0, kOption = 2, kFirstDimension = 4 };
  CCollarDlg();
  std::string RecordName() const override { return "11281"; }

 protected:
  int CaptionText() const override { return 18282; }
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;
  bool PreviewBoxOf(CGeoRef* refs, float box[4]) override;
};
