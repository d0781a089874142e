// The status line texts (g_statusText): the prompt, the tool line and the position
// line of the studio's status bar, composed piece by piece, and the key-in text.
#pragma once
#include "base/FPoint.h"

class CStatusText {
 public:
  CStatusText() = default;
  virtual ~CStatusText() = default;
  CStatusText(const CStatusText&) = delete;
  CStatusText& operator=(const CStatusText&) = delete;

  // Updates one piece and rebuilds its line. Kind 0 clears the three lines; kind 1
  // sets (item 1) or clears (item 0) the prompt; kind 2 sets tool piece `item`
  // (1 name, 2 caption text `number`, 3 count, 4 length, 5 extra text) and kind 3
  // position piece `item` (1 unit, 2 point, 3 length); item 0 clears that line.
  // Lengths are in centimetres and are shown in the display unit; the point is
  // converted to the display unit in place. Texts too long for a field are cut.
  int Compose(int kind, int item, int number, const float* length, FPoint* point,
              const char* text);

  char m_keyInText[256] = {};  // the text last entered in the key-in bar
  char m_prompt[128] = {};
  char m_toolLine[256] = {};
  char m_positionLine[128] = {};
  char m_toolPieces[5][128] = {};
  char m_positionPieces[3][128] = {};

 private:
  void ComposeTool(int item, int number, const float* length, const char* text);
  void ComposePosition(int item, const float* length, FPoint* point);
};

extern CStatusText g_statusText;
