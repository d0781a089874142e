// The library item's base operations: an item of its own draws, saves and loads nothing.
#include "draw/LibraryItem.h"

IMPLEMENT_DYNAMIC(CLibraryItem, CObject)

int16_t CLibraryItem::Draw(CDevicePainter& /*painter*/) { return 0; }

int16_t CLibraryItem::Save() { return 0; }

int16_t CLibraryItem::Load() { return 0; }
