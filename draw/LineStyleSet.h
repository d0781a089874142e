// CLineStyleSet and g_lineStyles: every line style, line type and symbol shapes are
// drawn with, in one global set: the built-in dash, dash-dot and cut-line styles,
// the lists of user dash and dash-dot styles, symbols and line types, and the custom
// dash pattern of the shape being drawn. Filled from the library files by one call
// at start-up, the changed user libraries written back by one call at the end.
// And g_cutLinkStyle, the cut-and-link style a cutting plotter's knife runs with.
#pragma once
#include <cstdint>

#include "draw/DashPattern.h"
#include "draw/DashStyles.h"
#include "draw/FlattenLineStyles.h"
#include "draw/LineType.h"
#include "draw/SymbolLibrary.h"
#include "pattern/Shape.h"

class CLineStyleSet : public CFlattenLineStyles, public CUserLineTypeFinder {
 public:
  CLineStyleSet() = default;
  ~CLineStyleSet() override;
  CLineStyleSet(const CLineStyleSet&) = delete;
  CLineStyleSet& operator=(const CLineStyleSet&) = delete;

  // Reads, in this order, "DashLine.DFS", "DashDotLine.DFD" and "System.CUT" of the
  // Line folder, the ".dsh" and ".ddh" user styles, the user symbols and the user
  // line types (what was loaded before is let go first); a file that cannot be read
  // leaves its member as its own load says and the loading goes on. Then installs
  // the set for the painter and the flattener, and the line-type look-up that shape
  // records use.
  void LoadSystemLineStyles();
  // Writes back the user libraries, dash styles, dash-dot styles, symbols and line
  // types in this order: only items that loaded (or were made here) and changed
  // since; a file that failed to load or was made by a newer version is kept.
  void SaveLineStyleLibraries();
  // Lets go of everything loaded and uninstalls the set where it was installed.
  void Unload();

  // ---- what the flattener and the painter ask
  bool GetSystemDashLengths(float out[2]) const override { return m_dashLine.GetLengths(out); }
  bool GetSystemDashDotLengths(float out[2]) const override { return m_dashDotLine.GetLengths(out); }
  CLineStyleRenderer* GetSystemDash() override { return &m_dashLine; }
  CLineStyleRenderer* GetSystemDashDot() override { return &m_dashDotLine; }
  CLineStyleRenderer* GetSystemCut() override { return &m_cutLine; }
  CLineStyleRenderer* FindLibraryStyle(LineStyleFamily family, const char* path) override;
  CLineStyleRenderer* GetDashPattern(const uint8_t* data) override;

  // ---- what shape records ask: the index of the loaded user line type of the path
  int FindUserLineType(const char* path) const override { return m_lineTypes.Find(path); }

  CDashLineStyle m_dashLine;
  CDashDotLineStyle m_dashDotLine;
  CCutLineStyle m_cutLine;
  CDashStyleList m_dashStyles;
  CDashDotStyleList m_dashDotStyles;
  CSymbolLibrary m_symbols;
  CLineTypeLibrary m_lineTypes;
  CDashPattern m_dashPattern;
};

extern CLineStyleSet g_lineStyles;

// The cut-and-link style: the knife cuts `cut length`, lifts over `link length`,
// and so on along the path; the extension is how far a cut runs on past a path's
// ends. A plot writer sets the three from its plotter and points its painter's
// cut-line style at it.
class CCutLinkStyle : public CCutLineStyle {
 public:
  void SetLengths(float cutLength, float linkLength, float extension) {
    m_dash = cutLength;
    m_gap = linkLength;
    m_extension = extension;
  }
  float m_extension = 0;
};

extern CCutLinkStyle g_cutLinkStyle;
