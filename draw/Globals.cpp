// The drawing folder's global objects, defined together in the order they are built:
// the line-style set and the cut-and-link style (empty until the libraries are
// loaded), the styles the flattener uses (none until a set installs itself) and the
// glyph tracer's last bitmap height. None touches a file in construction or
// destruction.
#include "draw/FlattenLineStyles.h"
#include "draw/LineStyleSet.h"
#include "draw/PlotFont.h"

// -- line styles
CLineStyleSet g_lineStyles;
CCutLinkStyle g_cutLinkStyle;
CFlattenLineStyles* g_flattenStyles = nullptr;

// -- plot fonts
int32_t g_glyphBitmapHeight = 0;
