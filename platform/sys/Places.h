// The places a folder chooser starts from on this desktop: the home folder, the
// user's own folders named in "~/.config/user-dirs.dirs" (Desktop, Documents, ...),
// the mounted volumes (removable discs under /media, /run/media and /mnt) and the
// file system's root.
#pragma once
#include <string>
#include <vector>

struct Place {
  std::string label;  // what a tree shows
  std::string path;   // absolute, no trailing '/' (but "/" itself)
};

// The folders of a user-dirs file's text, in file order: each line
// XDG_<NAME>_DIR="$HOME/<path>" or XDG_<NAME>_DIR="/<path>", with \" \\ \$ escapes.
// Lines of another form, values naming the home folder itself and relative values are
// passed over.
std::vector<std::string> ParseUserDirs(const std::string& text, const std::string& home);
// The mount points of a mount table's text (/proc/self/mounts: device, mount point,
// ...; blanks in a path written as \040) that are volumes a user mounted: those below
// /media/, /run/media/ or /mnt/.
std::vector<std::string> ParseVolumeMounts(const std::string& text);
// Home, the user's folders that exist, the mounted volumes, then "/"; each path
// once. `homeLabel` and `rootLabel` name the first and the last.
std::vector<Place> DesktopPlaces(const std::string& homeLabel, const std::string& rootLabel);
