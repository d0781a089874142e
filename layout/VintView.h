// CVintView: the plot sheet of the plot layout window (its lower pane). It owns the
// placed layout pieces, the added patterns and the layer choices, keeps the sheet,
// page and layout scale from the current plotter, draws the sheet with its page lines
// and pieces (or the plot read back, in preview), routes mouse and keys to the view
// tool, then the add tool, and carries the module's view and sheet commands.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layout/LayoutLists.h"
#include "pattern/ShapeGroup.h"
#include "studio/VekView.h"

class CBrowView;
class CLayoutAddTool;
class CLayoutEditTool;
class CDocCommandHistory;
class CPlotter;
struct PlotOutputSettings;
struct PlotPage;
class CPatternData;
class CViewTool;

class CVintView : public CVekView {
  DECLARE_DYNCREATE(CVintView)

 public:
  // Blank border kept around the sheet in the window (pixels).
  static constexpr int kMargin = 10;
  // How far a piece's drawing reaches past its box (its outlines are several pixels
  // wide): what a repaint of the place a piece left takes in.
  static constexpr int kPieceMargin = 8;

  // Commands of the view.
  static constexpr UINT kCommandViewFirst = 27000;
  static constexpr UINT kCommandViewLast = 27999;
  static constexpr UINT kCommandZoomIn = 27001;
  static constexpr UINT kCommandZoomNormal = 27002;
  static constexpr UINT kCommandRefresh = 27004;
  static constexpr UINT kCommandZoomAll = 27005;
  static constexpr UINT kCommandMoveWindow = 27006;
  static constexpr UINT kCommandZoomOut = 27007;
  static constexpr UINT kCommandPageUp = 25000;
  static constexpr UINT kCommandPageDown = 25001;
  static constexpr UINT kCommandDeleteAll = 16023;
  static constexpr UINT kCommandAddFile = 32825;
  static constexpr UINT kCommandToPlotter = 16033;
  static constexpr UINT kCommandPlotPreview = 32822;
  static constexpr UINT kCommandMarkSetting = 16039;
  static constexpr UINT kCommandSelectLayers = 32845;
  static constexpr UINT kCommandAutoMark = 16035;
  static constexpr UINT kCommandAutoBigMark = 16036;
  static constexpr UINT kCommandAutoRefMark = 16037;
  static constexpr UINT kCommandOutputSetting = 16040;
  static constexpr UINT kCommandPlotterSetting = 13052;
  static constexpr UINT kCommandPrint = 57607;
  static constexpr UINT kCommandPrintDirect = 57608;
  static constexpr UINT kCommandPrintPreview = 57609;

  CVintView();
  ~CVintView() override;

  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;
  // The module's activation: the style to the browse strip, its columns built, the
  // sheet fitted.
  void InitStyleView() override;

  // The browse strip of the same window; not owned.
  void SetBrowView(CBrowView* view) { m_browView = view; }
  CBrowView* GetBrowView() const { return m_browView; }

  // The current plotter's cloth and paper; false (text 50900 shown, nothing
  // changed) without one.
  bool LoadPlotterSheet();
  // The sheet's width onto the client's height inside the margin, as activation and a
  // size change do; nothing for an empty client (a minimised window).
  void FitSheet(int cx, int cy, bool wholeUnits);

  float GetSheetLength() const { return m_sheetLength; }
  float GetSheetWidth() const { return m_sheetWidth; }
  float GetPageLength() const { return m_pageLength; }
  float GetPageWidth() const { return m_pageWidth; }

  // ---- the plot sheet: placed pieces, owned; an entry may be null
  int GetPlacedCount() const { return static_cast<int>(m_placed.size()); }
  CLayoutPiece* GetPlacedAt(int index) const;  // null out of range
  void AppendPlaced(CLayoutPiece* piece);      // the view owns it
  // The index of the placed piece whose source is (column, position); -1 when none.
  // `metNull` tells whether the search stopped at a null entry.
  int FindPlaced(int32_t column, int32_t position, bool* metNull = nullptr) const;
  void DeletePlacedAt(int index);
  void DeleteAllPlaced();

  // ---- added patterns and imported plot shapes
  // A pattern file (".pac", ".dxf" or ".plt", any case) added to the layout and its
  // columns to the strip: 0, or 1 with the message shown.
  int AddPatternFile(const char* path);
  int GetAddedPatternCount() const { return static_cast<int>(m_addedPatterns.size()); }
  CPatternData* GetAddedPattern(int index) const;
  // The strokes an added plot file brought (null for other patterns).
  const CShapeGroupList* GetAddedPlot(int index) const;

  // ---- the layout file (VintLayoutFile.cpp)
  // The style's pattern file, the added patterns and their plot strokes, the placed
  // pieces and the layer choices to `path`, through a temporary file that replaces
  // it only when everything was written; the style's own path and change counters
  // stay. False, with "<path>\n failed to open" shown, when it could not be written.
  bool WriteLayoutFile(const char* path);
  // Once the strip holds the style's lists: the layout sections of the file named by
  // the layout-file path (".out", any case) into the view. A damaged file gives what
  // was complete before the damage; nothing is said.
  void ReadLayoutFile();

  // ---- plotting (VintPlot.cpp)
  // Copies of the placed pieces in placing order; each remembers its pattern.
  std::vector<std::unique_ptr<CLayoutPiece>> BuildPieceSet() const;
  // The largest x of the placed pieces (0 for none): what the output dialog shows.
  float GetUsedLength() const;
  // The plot file path in the current plotter's spool folder: "<name>.plt" for a
  // typed name (refused, empty, when it could leave the folder), else named after the
  // style, the computer and the time; never the name of a file that exists. Empty
  // without a current plotter.
  std::string MakePlotFileName(const char* fileName);
  // The pieces on the tiles written to `path` with the program's plot options; true
  // when the writer succeeded and the file is there.
  bool WritePlotFile(const std::vector<std::unique_ptr<CLayoutPiece>>& pieces, const std::vector<PlotPage>& tiles,
                     const CPlotter& plotter, const char* path);
  // To Plotter with the output dialog's answers and a file name (may be empty):
  // files in the spool folder, or raw jobs to the chosen printer, with copies. 0
  // done; 1 refused (no pieces, no plotter, a bad name) or a write failed, with the
  // message shown. The files written, in order, into `written` when given.
  int PlotLayout(const PlotOutputSettings& settings, const char* fileName, std::vector<std::string>* written = nullptr);
  // Plot preview on or off: the plot written to a work file, read back as shapes and
  // shown instead of the pieces. 0 done, 1 when it could not be made.
  int TogglePlotPreview();

  // ---- printing (VintPrint.cpp)
  // The layout box from the placed pieces and the print scale dialog: false for an
  // empty layout (said) or Cancel; else the print mode and scale are taken.
  bool PreparePrinting();
  // Pages across and down in mode 1 from the printer's page size (once per print);
  // the number of pages to print, 0 when more than 32767 would be needed.
  int BeginPrinting(CDC& dc);
  // Page `page` (from 1) of the printout into the printer context, with the kinds
  // the output setting asks for; the page's frame only when not previewing. The
  // element filter, the display words and the background are given back after.
  void PrintPage(CDC& dc, int page, bool preview);
  // Print (or Print Direct, on the default printer without asking): 0 printed, 1
  // refused (said) or cancelled, 2 the printer failed.
  int PrintLayout(bool direct);
  // Print Preview: the pages as they would print (without their frames) in the
  // framework's preview; its Print prints them with the same choices. 0 shown (and
  // printed when asked), 1 refused (said) or cancelled, 2 the printer failed.
  int PreviewLayout();
  void OnPrint() { PrintLayout(false); }
  void OnPrintDirect() { PrintLayout(true); }
  void OnPrintPreview() { PreviewLayout(); }
  // The pages of the prepared print on the chosen (or default) printer.
  int PrintPages(bool direct);

  int16_t m_printMode = 0;     // 0 the layout fitted to a page, 1 at the scale over pages
  float m_printScale = 1.0f;
  int16_t m_pagesAcross = 0;
  int16_t m_pagesDown = 0;
  CBoundBox m_layoutBox;

  // The world box onto the window, normalised, grown by `pixels`, invalidated with
  // erasing; nothing without a window or for an empty box.
  void InvalidateWorldBox(const CBoundBox& box, int pixels);

  // The add operation under way (from the browse strip), owned; null for none.
  void SetAddTool(std::unique_ptr<CLayoutAddTool> tool);
  CLayoutAddTool* GetAddTool() const { return m_addTool.get(); }
  // Ends the add operation under way, if any.
  void EndOperation();
  // The standing tool that selects, carries and deletes placed pieces, owned; made
  // with the view.
  void SetEditTool(std::unique_ptr<CLayoutEditTool> tool);
  CLayoutEditTool* GetEditTool() const { return m_editTool.get(); }
  // Where pieces of union box `box` and centre `centre` go when nudged one pixel by
  // (dx, dy): false when that would take the box over the sheet's edge on that side.
  bool NudgeTarget(const CBoundBox& box, const FPoint& centre, int dx, int dy, FPoint* to) const;

  CDocCommandHistory* GetHistory() const;
  // The sheet with its shadow, page lines and outline into the context.
  void DrawSheet(CDC* dc);

  // ---- message handlers
  void OnLButtonDown(UINT flags, CPoint p);
  void OnLButtonUp(UINT flags, CPoint p);
  void OnMouseMove(UINT flags, CPoint p);
  void OnRButtonDown(UINT flags, CPoint p);
  void OnMButtonDown(UINT flags, CPoint p);
  void OnMButtonUp(UINT flags, CPoint p);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnSize(UINT type, int cx, int cy);
  void OnViewCommand(UINT id);
  void OnPageUp();
  void OnPageDown();
  void OnUpdatePageUp(CCmdUI* ui);
  void OnUpdatePageDown(CCmdUI* ui);
  void OnDeleteAll();
  // The automatic layouts, each recorded in the document's history when it changed
  // the sheet.
  void OnAutoMark();
  void OnAutoBigMark();
  void OnAutoRefMark();
  // The mark set dialog; on OK (and the settings saved) the strip takes its on-net flag.
  void OnMarkSetting();
  // The cut and plot options dialog; nothing else follows its OK or Cancel.
  void OnOutputSetting();
  // The plotter setting dialog; after OK the sheet and pages take the current
  // plotter's values and the view zooms to normal.
  void OnPlotterSetting();
  // The select layers dialog on copies of the layer choices; on OK the view takes
  // them and the strip shows only the chosen pieces.
  void OnSelectLayers();
  void OnAddFile();
  void OnToPlotter();
  void OnPlotPreview();
  void OnUpdatePlotPreview(CCmdUI* ui);

  std::string m_layoutFilePath;
  CLayerChoiceList m_layerChoices;
  CShapeGroupList m_importedShapes;
  int16_t m_importedPending = 0;
  uint8_t m_pageLinesShown = 1;
  uint8_t m_previewMode = 0;
  std::unique_ptr<CShapeGroupList> m_previewShapes;
  float m_sheetLength = 600.0f;
  float m_sheetWidth = 160.0f;
  float m_pageLength = 75.0f;
  float m_pageWidth = 120.0f;
  float m_layoutScale = 1.0f;

 protected:
  void DrawPlaced();
  void DrawPreview();
  // The right-button menu of view and layout commands, sent to the main window.
  void ShowContextMenu(CPoint p);

 private:
  CBrowView* m_browView = nullptr;
  std::unique_ptr<CLayoutAddTool> m_addTool;
  std::unique_ptr<CLayoutEditTool> m_editTool;
  std::vector<std::unique_ptr<CLayoutPiece>> m_placed;
  std::vector<std::unique_ptr<CPatternData>> m_addedPatterns;
  // Parallel to m_addedPatterns: the strokes of a plot file, else null.
  std::vector<std::unique_ptr<CShapeGroupList>> m_addedPlots;
  bool m_layoutFileRead = false;

  DECLARE_MESSAGE_MAP()
};
