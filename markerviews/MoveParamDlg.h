// CMoveParamDlg: the small modal dialog (template 5639, no caption bar) that edits the
// workspace's three move parameters: the arrow-key step in centimetres (edit 1009)
// and the small and large rotation steps in degrees (1010, 1011). OK writes them to
// "$$Pexatran" as first, second, third; the workspace takes them back on IDOK.
#pragma once
#include <memory>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CImageList;

class CMoveParamDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 5639;
  static constexpr int kNudgeEdit = 1009, kFirstEdit = 1010, kSecondEdit = 1011;
  // The pictures beside the edits: owner-drawn statics with the bitmaps' numbers, read
  // from the resource folder's "Bitmap/<number>.bmp".
  static constexpr int kPictures[3] = {31240, 143, 141};

  explicit CMoveParamDlg(CWnd* parent = nullptr);
  ~CMoveParamDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;

  float m_fNudgeStep = 0.1f;  // third
  float m_fFirst = 1.0f;
  float m_fSecond = 45.0f;

  // Whether the picture of that number was read (for the tests).
  bool HasPicture(int number) const;

 protected:
  void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
  DECLARE_MESSAGE_MAP()

 private:
  CFont m_font;
  std::unique_ptr<CImageList> m_pictures[3];
};

// The picture "Bitmap/<number>.bmp" of the resource folder, its background (C0C0C0)
// transparent; null when it cannot be read.
std::unique_ptr<CImageList> LoadPicture(int number);

// Writes the three values as "$$Pexatran" (12 bytes, first, second, third) in the
// Par folder; false when not written.
bool WriteMoveParameters(float first, float second, float third);
