// The marker plans: twenty slots, each a snapshot of a layer's arrangement kept in
// the Par folder's "TempLayer<n>.lts". Every row shows the figures stored in its slot
// (a missing or unreadable file shows zeros); Save writes the current layer into the
// chosen slot with the row's note, asking first when the slot is used; Recall puts the
// chosen plan's pieces back on the marker and clears that layer's undo history, so
// a recall cannot be undone. There is no OK button: Cancel closes.
#pragma once

#include <memory>
#include <vector>

#include "markerfiles/LayerSlots.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CMarkerFile;
class CPlacedPiece;

class CMarkerPlansDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 1185;
  static constexpr int kSlots = 20;
  enum { kSave = 1225, kRecall = 1226, kFirstRadio = 1032 };
  // Per slot (index 0 for slot 1): layer name, utilization, used length, width,
  // counts and note.
  static constexpr int kNameIds[kSlots] = {1071, 1072, 1073, 1074, 1075, 1076, 1077, 1078, 1079, 1080,
                                           1081, 1082, 1083, 1084, 1085, 1086, 1087, 1088, 1089, 1090};
  static constexpr int kUtilIds[kSlots] = {2123, 2124, 2125, 2126, 2127, 2128, 2129, 2130, 2131, 2132,
                                           2133, 2134, 2135, 2136, 2137, 2139, 2138, 2140, 2141, 2142};
  static constexpr int kLengthIds[kSlots] = {2143, 2144, 2145, 2146, 2147, 2148, 2149, 2150, 2151, 2152,
                                             2153, 2154, 2155, 2156, 2157, 2158, 2159, 2160, 2161, 2162};
  static constexpr int kWidthIds[kSlots] = {2163, 2164, 2165, 2166, 2167, 2168, 2169, 2170, 2171, 2172,
                                            2173, 2174, 2175, 2176, 2177, 2178, 2179, 2180, 2181, 2182};
  static constexpr int kCountIds[kSlots] = {2119, 2183, 2184, 2185, 2186, 2187, 2188, 2189, 2190, 2191,
                                            2192, 2193, 2194, 2195, 2196, 2197, 2198, 2199, 2200, 2201};
  static constexpr int kNoteIds[kSlots] = {2203, 2204, 2205, 2206, 2207, 2208, 2209, 2210, 2211, 2212,
                                           2213, 2214, 2215, 2216, 2217, 2218, 2219, 2220, 2221, 2222};

  // `file` is the marker whose current layer is saved; `folder` holds the slot files
  // (the Par folder when null).
  explicit CMarkerPlansDlg(CMarkerFile* file, CWnd* parent = nullptr, const char* folder = nullptr);
  BOOL OnInitDialog() override;

  // Shows slot n's stored figures (n = 1..20).
  void ShowSlot(int n);
  // The first checked row's slot (1..20), its note copied into the note buffer; 0
  // when no row is chosen.
  int ChosenSlot();

 protected:
  void OnSave();
  void OnRecall();
  DECLARE_MESSAGE_MAP()

 private:
  const char* Folder() const;
  CMarkerFile* m_file;
  const char* m_folder;
  char m_note[kLayerSlotNoteSize] = {};
  CFont m_font;
};

// Puts the plan read from a slot back into `file`: the plan's layer becomes current,
// the layer's placed pieces leave the beds, those the plan holds (by serial number)
// take the plan's bed, place and orientation again, the layer takes the plan's width,
// used length and used area, and its undo history is cleared. The read pieces are
// consumed. 1 when the plan's layer does not exist (nothing then changes), else 0.
int RecallLayerPlan(CMarkerFile& file, const SLayerSlotHeader& header,
                    std::vector<std::unique_ptr<CPlacedPiece>>& pieces);
