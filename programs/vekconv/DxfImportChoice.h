// Import DXF's choice of a file and of how it is read: the DXF import dialog with its
// preview, and the settings that Import gives the reader without it.
#pragma once
#include "platform/core/String.h"

class CDxfFileReader;
class CDxfImportDlg;

namespace vekconv {

// The dialog shown; on OK true with the chosen file in `path` and the dialog's reader
// holding its pieces, built with the chosen settings, for the caller to convert while
// the dialog lives. Cancel gives false.
bool RunDxfImport(CDxfImportDlg& dialog, CString* path);

// The settings of Import DXF's parameter file "$$DxfImport2" given to a reader; a
// missing or short file gives the reader DXF, millimetres, by polyline, a split
// angle of 15 degrees, a ratio of 1 and no splitting.
void ApplyDxfImportSettings(CDxfFileReader& reader);

}  // namespace vekconv
