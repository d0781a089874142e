// The marker file commands of the frame: Open (a ".Pxm" marker, or an old ".mrk" or
// ".mk1" marker converted), Save and Save As.
#pragma once
#include <string>

namespace pexa {

class CMainFrame;

// Texts of the file commands.
constexpr int kTextOpenFailed = 40997;   // "The marker could not be opened:"
constexpr int kTextSaveFailed = 40998;   // "The marker could not be saved:"
constexpr int kTextOpenKindLeft = 40999;  // only ".Pxm", ".mrk" and ".mk1" markers open here
constexpr int kTextOldPartsDropped = 40995;  // "Parts of the old marker could not be taken over:"
constexpr int kTextSaveChangesFirst = 40996;  // "The marker has changed. Save it first?"

// File > Open (21002): a changed marker is offered for saving first (Cancel, or a
// save that does not happen, ends the command), then the open dialog and
// OpenMarkerFile.
void OpenMarkerBody(CMainFrame& frame);
// File > Save (21003): to the current path, asking before it replaces the file;
// without a current path as Save As.
void SaveMarkerBody(CMainFrame& frame);
// File > Save As (21004): the marker save dialog, its design texts into the marker's
// header, ".Pxm" added unless the name ends in it.
void SaveMarkerAsBody(CMainFrame& frame);

// Replaces the marker by the marker file at `path`: the file is read to the end (an
// old one converted) into a marker of its own first, and only a file that reads
// replaces the open marker (its temporary layer files deleted, the path current for a
// ".Pxm" and none for an old marker, the title and views refreshed). What a conversion
// could not take over is said in one message. False, with the marker as it was and the
// reason in `error`, otherwise.
bool OpenMarkerFile(CMainFrame& frame, const char* path, std::string* error);
// Saves the marker at `path` (the previous file kept when it fails); on success the
// path becomes current and the title shows it. False with the reason in `error`.
bool SaveMarkerFile(CMainFrame& frame, const char* path, std::string* error);

}  // namespace pexa
