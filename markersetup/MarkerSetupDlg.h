// CMarkerSetupDlg (1618): the marker set-up dialog, over the whole screen. It edits
// copies of marker styles: the styles with the pattern files their pieces come from,
// and through the piece set-up grid, per fabric layer, the sets of each size and how
// every piece lies. New and Modify end the dialog (the caller turns the copies into
// placed pieces); Save merges the set-up into the marker and writes it; Open replaces
// the marker by a marker file and starts the set-up again on its styles.
//
// Use: EmptyStyles, then TakeStylesOf for the piece settings of a marker, DoModal;
// after IDOK or kModify read GetStyles and the reloaded flags. The dialog deletes its
// copies with itself (or with EmptyStyles).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "marker/MarkerStyle.h"
#include "markersetup/PartSetGrid.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CMarkerFile;

class CMarkerSetupDlg : public CDialog {
 public:
  static constexpr UINT IDD = 1618;
  static constexpr int kFontHeight = 12;
  // Controls.
  static constexpr int kFileGroup = 2048, kGridGroup = 2049, kStyleLabel = 2051, kStyleCombo = 2053,
                       kFileTitle = 2055, kLoad = 1228, kAdd = 1229, kDelete = 1230, kFabricLabel = 2052,
                       kFabricCombo = 2054, kFabricSetUp = 1231, kListModeCombo = 2059, kPictureModeCombo = 2060,
                       kGridOptions = 1232, kShrinkBox = 2029, kNotchBox = 2030, kOpen = 2401, kSave = 2402,
                       kMatching = 1225, kPrint = 1226, kModify = 1227, kGrid = 2050, kVerticalBar = 2057,
                       kHorizontalBar = 2056, kEdit = 2058;
  // Texts.
  static constexpr int kCaption = 40351, kTextStyle = 962, kTextNoLayers = 40918, kTextReplace = 40902,
                       kTextSaveFirst = 40919, kTextSaveFailed = 40998, kTextOpenFailed = 40997;
  static constexpr int kLayers = CPexaPartSetGrid::kLayers;
  static constexpr const char* kShrinkSettings = "$$PexaShrink";
  static constexpr const char* kNotchSettings = "$$NotchCut";
  static constexpr const char* kPatternFilter = "Pac File (*.pac)|*.pac|Pa1 File (*.pa1)|*.pa1||";
  static constexpr const char* kOpenFilter =
      "New Pexa File (*.Pxm)|*.Pxm|Marker File (*.mrk)|*.mrk|Old File (*.mk1)|*.mk1||";

  // What Open uses to replace the marker by a file: true when it did; false leaves the
  // marker as it was, with the reader's reason in `error`.
  using MarkerOpener = std::function<bool(const char* path, std::string* error)>;

  explicit CMarkerSetupDlg(CWnd* parent = nullptr);
  ~CMarkerSetupDlg() override;

  // ---- the caller's side
  // Deletes every style copy; the style counter starts again at 0.
  void EmptyStyles();
  // Copies in, in marker order, every style of `file` that has received pieces; the
  // style counter becomes the highest style number met.
  void TakeStylesOf(CMarkerFile& file);
  const CMarkerStyleList& GetStyles() const { return m_styles; }
  int GetStyleCounter() const { return m_styleCounter; }
  const std::vector<int16_t>& GetReloadedFlags() const { return m_reloaded; }
  void SetMarkerOpener(MarkerOpener opener) { m_opener = std::move(opener); }

  BOOL OnInitDialog() override;
  // New.
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // ---- the buttons and selections (also for the tests)
  // Loads the current style's pattern file through the pattern open dialog; true when
  // a file was loaded.
  bool LoadPatternFile();
  void AddStyle();
  void DeleteStyle();
  void SelectStyle(int index);
  void SelectFabric(int index);
  void SetListMode(int mode);
  void SetPictureMode(int mode);
  void FabricSetUp();
  void GridOptions();
  void PlaidMatching();
  void PrintGrid();
  // New (IDOK) or Modify (kModify): false, the dialog left open, without marker layers.
  bool Finish(int result);
  // Merges the set-up into the marker and saves it through the save dialog; true when
  // the file was written.
  bool Save();
  // Opens a marker file in place of the marker; true when one was opened.
  bool Open();
  // Refills the fabric combo with the layers in use, keeping the selection while it
  // is still one of them, and sets the grid to the chosen layer.
  void FillFabricCombo();

  // ---- state
  CPexaPartSetGrid& Grid() { return m_grid; }
  CMarkerStyle* GetCurrentStyle() const { return m_current; }
  int GetCurrentLayerNumber() const { return m_layerNumber; }
  // How many times the grid was laid out for the screen.
  int GetLayoutCount() const { return m_layoutCount; }
  CComboBox& StyleCombo() { return m_styleCombo; }
  CComboBox& FabricCombo() { return m_fabricCombo; }

 private:
  void PlaceControls();
  void LayOutGrid();
  // The opening from the filling on (also after Open).
  void FillFromStyles();
  // Writes the grid back into the current style (committing its edit first when
  // asked) and stores the notch-cut box in it.
  void StoreCurrentStyle(bool commitEdit);
  void ShowCurrentStyle();
  void RemoveCurrentStyle();
  void ReadShrinkBox();
  void WriteSettings(bool withNotchCut);
  bool MergeIntoMarker();
  void RefreshMarkerWindows();
  void ShowMessage(const std::string& text);

  int m_styleCounter = 0;
  int m_layerNumber = 1;
  CMarkerStyle* m_current = nullptr;
  CMarkerStyleList m_styles;
  std::vector<int16_t> m_reloaded;
  CButton m_notchBox, m_shrinkBox;
  CComboBox m_pictureCombo, m_listCombo, m_fabricCombo, m_styleCombo;
  CScrollBar m_vBar, m_hBar;
  CPartSetEdit m_edit;
  CPexaPartSetGrid m_grid;
  CFont m_font;
  int16_t m_listMode = 1, m_pictureMode = 0;
  CRect m_screen;
  int m_layoutCount = 0;
  MarkerOpener m_opener;
};

// The set-up's styles turned into the marker's placed pieces: a copy of every style
// that has received pieces, in list order, given to the marker. The number added.
int AddSetUpStylesToMarker(CMarkerFile& file, const CMarkerStyleList& styles);
