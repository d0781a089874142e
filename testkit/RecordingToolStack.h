// A tool stack for the main marker view's slot that records what the view hands it:
// the events with their values and points, the characters, the draws and the checks;
// its answers (idle marking tool, the checks) are set by the test.
#pragma once
#include <vector>

#include "markerviews/MarkerToolSlot.h"

class CRecordingToolStack : public CMarkerToolSlot {
 public:
  struct Event {
    int kind, value, x, y;
  };

  void Start(CWnd*) override { ++starts; }
  void OnEvent(CDevicePainter*, int kind, int value, int x, int y) override { events.push_back({kind, value, x, y}); }
  void OnChar(CDevicePainter*, UINT character, UINT) override { characters.push_back(character); }
  void Draw(CDevicePainter*) override { ++draws; }
  bool IsIdleMarkTool() const override { return idleMarkTool; }
  bool CheckLayer() override { return layerOk; }
  bool CheckFlags(int flags) override {
    askedFlags.push_back(flags);
    return flagsOk;
  }
  bool BeginDrag(CDevicePainter*, CPlacedPieceList&, int, int) override { return ++drags > 0; }

  bool idleMarkTool = true;
  bool layerOk = true;
  bool flagsOk = true;
  int starts = 0, draws = 0, drags = 0;
  std::vector<Event> events;
  std::vector<UINT> characters;
  std::vector<int> askedFlags;
};
