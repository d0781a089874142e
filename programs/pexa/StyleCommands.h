// The commands of styles and garment sets. Replacing a style's pattern file (21089):
// the user picks one of the marker's styles and a ".pac" file; on success the layer
// slots are deleted, every layer's history is cleared (the merge records no undo),
// the marker loses its path and the views are built again.
#pragma once

namespace pexa {

class CMainFrame;

void FileReplaceBody(CMainFrame& frame);
// The sets of sizes added or taken out (command 21030) as the set dialog's rows say,
// each row one undo step of its layer.
void SizeSetsBody(CMainFrame& frame);
// The block copy (command 21028): the main view's bed copied as the block copy dialog
// asks, as one undo step; nothing changes when it cannot be done.
void BlockCopyBody(CMainFrame& frame);

}  // namespace pexa
