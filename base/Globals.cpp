// The shared library's global service objects. They are defined together, in the
// order they must be built: each later one reads what an earlier one provides (the
// folders before every file, the attribute block before the filter and the drawing
// state). Destruction runs in the reverse order, so the filter's masks are back in
// the attribute block before the block writes its file.

// -- program folders
#include "base/Folders.h"

CDataFolders g_folders;

// -- text table
#include "base/TextTable.h"

CTextTable g_textTable;

// -- attribute block, element filter, units, drawing state
#include "base/StatusText.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"

CSysAttrBlock g_sysAttr;
CElementFilter g_elementFilter;
CUnitSetting g_unitSetting;
CStatusText g_statusText;
CDrawState g_drawState;

// -- command table
#include "base/CommandTable.h"

CCommandTable g_commandTable;
