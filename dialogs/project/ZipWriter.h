// A zip archive of one folder, written by our own code over zlib's deflate: every
// file and folder below it, under the folder's own name, names in UTF-8 as the file
// system gives them. Links are not followed. No zip64: an archive whose files or
// offsets pass 4 GiB, or that holds more than 65535 entries, is refused.
#pragma once
#include <string>

// Writes `archive` (replacing it) from the folder `source`, entries named
// `topName`/...; false with `error` set (and no archive left) when it could not.
bool WriteFolderZip(const std::string& source, const std::string& topName, const std::string& archive,
                    std::string* error);
