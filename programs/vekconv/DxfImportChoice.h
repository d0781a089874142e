// Import DXF's choice of a file and of how it is read: the DXF import dialog with its
// preview, and the settings that Import gives the reader without it.
#pragma once
#include <string>

#include "platform/core/String.h"

class CDxfFileReader;
class CDxfImportDlg;
class CPatternData;

namespace vekconv {

// The dialog shown; on OK true with the chosen file in `path` and the dialog's reader
// holding its pieces, built with the chosen settings, for the caller to convert while
// the dialog lives. Cancel gives false.
bool RunDxfImport(CDxfImportDlg& dialog, CString* path);

// The settings of Import DXF's parameter file "$$DxfImport2" given to a reader, read
// as the dialog reads them: a missing file gives the dialog's defaults; a damaged one
// the defaults too, and its error is returned (empty otherwise).
std::string ApplyDxfImportSettings(CDxfFileReader& reader);

// A read reader converted into `pattern` for the file at `path`: a read that ended
// before the file's end is refused with a message naming the line, and nothing of
// it reaches the pattern; a refused conversion has said why. After a conversion one
// message names what the reader and the converter passed over. True when converted.
bool ConvertDxfImport(CDxfFileReader& reader, CPatternData& pattern, const char* path);

}  // namespace vekconv
