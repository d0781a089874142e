// CDigitTextLibDlg (dialog 156): the text library of the tablet cursor's keys, a
// modeless dialog that lives as long as the digitizer frame. It holds the 13 key texts
// (keys 1 to 9, A to D: full text records edited through CDigitTextAttrDlg) and the 16
// predefined piece names (keys 0# to F#: piece attribute records edited through
// CPieceNameDlg), with the fabric name, the remark, the piece count, the left/right
// split and the symmetric input switch in their controls. OK stores "$$14602.par" and
// "$$14604.par" in the Par folder and keeps the dialog open; Cancel hides it; Open and
// Save read and write a whole library as a digit text file (".dwz"); Print lists the
// key texts and piece names on a printer. The input engine reads the stored files
// (TextLibFiles.h) and asks IsSymmetricInput.
#pragma once
#include <array>

#include "digitizer/TextLibFiles.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CDC;

class CDigitTextLibDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 156;
  static constexpr int kSymmetricBox = 1214;
  static constexpr int kSplitBox = 1213;

  CDigitTextLibDlg();

  // Makes the window from template 156 with `parent` (hidden until shown) and loads
  // the stored files; FALSE when the window cannot be made.
  BOOL Create(CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Stores both files and stays open.
  void OnOK() override;
  // Hides the dialog; the stored files stay as they are.
  void OnCancel() override;
  void OnOpen();
  void OnSave();
  void OnPrint();

  bool IsSymmetricInput() const;

  // What Open and Save do once a file is chosen, and what Print draws on a printer
  // page whose document was started.
  void OpenFile(const char* path);
  void SaveFile(const char* path);
  void DrawPrintPage(CDC& dc);
  // The key and name edits into the records (texts cut to 255 and names to 31 bytes).
  void TakeEdits();
  // The "..." of key index k (1 to 13) and of piece name n (0 to 15).
  void EditKeyText(int key);
  void EditPieceName(int n);

  std::array<TextRecord, kKeyTextCount> m_keys;
  std::array<PieceRecord, kPieceNameCount> m_pieces;

 private:
  void LoadStored();
  void ShowRecords();
  SPieceNames PieceNamesFromControls() const;
  CString Item(int id) const;

  CFont m_font;
  DECLARE_MESSAGE_MAP()
};

// Command 32806 of the digitizer frame: the library's window, made with `parent` on
// the first call, shown.
void ShowTextLibrary(CDigitTextLibDlg& library, CWnd* parent);
