// Import DXF's choice of a file and of how it is read, behind one function, so that
// the DXF import dialog with its preview can take the place of the plain steps.
#pragma once
#include "platform/core/String.h"

class CDxfFileReader;
class CWnd;

namespace vekconv {

// The file chosen and read into `reader` with the chosen settings, its pieces built;
// false when cancelled or the file could not be read (nothing more is done then).
bool RunDxfImport(CWnd* parent, CDxfFileReader& reader, CString* path);

// The settings of Import DXF's parameter file "$$DxfImport2" given to a reader; a
// missing or short file gives the reader DXF, millimetres, by polyline, a split
// angle of 15 degrees, a ratio of 1 and no splitting.
void ApplyDxfImportSettings(CDxfFileReader& reader);

}  // namespace vekconv
