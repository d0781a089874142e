// The shared library's global service objects, defined together in the order the
// design builds them (the attribute block before the filter and the drawing state
// that refer to it). They are built empty and touch no file, in construction or
// destruction: VkStartUp (base/StartUp.h) loads them from the program folder in
// this order and VkShutDown writes back what a run changed.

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
