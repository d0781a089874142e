// The auxiliary view: a second, smaller drawing of one bed in the docking bar "All
// View" (CPexaAuxBar). By default it shows the current marker and hands its mouse
// input to the main view's tool stack with its own painter, so that pieces can be
// worked on another bed or zoom; it can also show a second marker file loaded for
// reference (own-file mode), which it only displays. Its right-button menu zooms it,
// opens and closes that file, chooses fabric and bed and switches between the two.
// World units centimetres (y up); device units client pixels.
#pragma once
#include <cstdint>

#include "marker/MarkerFile.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/PexaPaneView.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SizingBar.h"

class CMarkerLayer;
class CMarkerToolSlot;

class CPexaAuxView : public CPexaPaneView {
 public:
  static constexpr const char* kClassName = "CPexaAuxView";
  static constexpr int kMinZoomPixels = 20;
  // The text of the coordinates in the status pane.
  static constexpr int kTextCoordinates = 14;

  CPexaAuxView();
  ~CPexaAuxView() override;

  using CWnd::Create;
  BOOL Create(const RECT& rect, CWnd* parent, UINT id) { return CreatePane(kClassName, rect, parent, id); }

  // The own file's current layer in own-file mode, else the marker's; may be null.
  CMarkerLayer* ShownLayer() const;
  int GetBed() const { return m_bed; }
  void SetBed(int bed);
  bool IsOwnFileMode() const { return m_ownFileMode != 0; }
  void SetOwnFileMode(bool on) { m_ownFileMode = on ? 1 : 0; }
  CMarkerFile& GetOwnFile() { return m_ownFile; }
  void SetOwnLayer(int32_t layer);
  // Releases the mouse capture when this view holds it (dialogs call it as they open).
  using CPexaPaneView::ReleaseMouse;
  // The polygon 5 units around the segment invalidated (the DC stays held).
  void InvalidateSegment(float x0, float y0, float x1, float y1);
  // By length: the larger of the used length and the width, each + 1.5, by the
  // width + 1.5 of the shown layer.
  CBoundBox GetZoomBox() const override;

  // ---- the workspace's port
  int GetPortBed() const override { return m_bed; }
  void SetPortBed(int bed) override { SetBed(bed); }
  void FitPort(int mode) override;

  // ---- message handlers
  void OnPaint();
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonDblClk(UINT flags, CPoint point);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // The main view's tool stack when the view shows the marker; null otherwise (the gate).
  CMarkerToolSlot* GatedStack() const;
  CMarkerToolSlot* MainStack() const;
  void PaintOwnFile(CDC& dc);
  void SendEvent(int kind, UINT flags, CPoint point, bool gated);

  int m_bed = 1;
  int16_t m_ownFileMode = 0;
  CMarkerFile m_ownFile;
  int32_t m_lastPoint[2] = {0, 0};
};

// The fabric-and-bed choice of the auxiliary view (template 1635).
class CAuxLayerDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 1635;
  static constexpr int kFabricList = 127, kBedList = 2359, kFabricLabel = 1163, kBedLabel = 2395;
  static constexpr int kTextCaption = 40501, kTextFabric = 822, kTextBed = 40002;

  explicit CAuxLayerDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}
  BOOL OnInitDialog() override;
  void OnOK() override;

  const CMarkerFile* m_file = nullptr;
  int m_mode = 0;
  int32_t m_layer = 0;  // result
  int32_t m_bed = 1;    // in and out

 private:
  CFont m_font;
};

// The docking bar "All View" (id 124) around the auxiliary view; it answers the view's
// menu and offers the services the tools and the workspace call.
class CPexaAuxBar : public CSizingControlBar {
 public:
  static constexpr UINT kViewId = 50;
  enum : UINT {
    kCommandZoomWindow = 36865,
    kCommandZoomOut = 36866,
    kCommandRedraw = 36867,
    kCommandShowBox = 36869,
    kCommandWholeMarker = 36870,
    kCommandOpen = 36871,
    kCommandClose = 36872,
    kCommandFabricBed = 36873,
    kCommandSwitch = 36880,
  };
  static constexpr int kMenuTexts[9][2] = {{40928, 36865}, {40929, 36866}, {40920, 36867},
                                           {40921, 36869}, {40922, 36870}, {40923, 36871},
                                           {40924, 36872}, {40931, 36873}, {40925, 36880}};

  void OnCreateView();
  CPexaAuxView& GetView() { return m_view; }
  bool IsFileLoaded() const { return m_fileLoaded != 0; }

  void OnMenuCommand(UINT id);
  // Mode 1: the shown fabric's width fills the view (with room for the preview's rule).
  void FitToFabric(int mode);
  // Loads a marker file (".pxm") into the view; false (nothing changed but the emptied
  // own file) when it does not load.
  bool OpenOwnFile(const char* path);
  void RefreshBackground();
  // Runs the fabric-and-bed dialog; its answer.
  int ChooseFabricAndBed();

  void OnSize(UINT type, int cx, int cy);
  void OnShowWindow(BOOL show, UINT status);
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnPaint();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CPexaAuxView m_view;
  CFont m_font;
  int32_t m_fileLoaded = 0;
};
