// A zip archive of one folder, written through libzip: every file and folder below it,
// under the folder's own name, names in UTF-8 as the file system gives them, each file
// deflated (zip64 where the sizes need it). Links, devices and pipes are not packed.
#pragma once
#include <string>

// Writes `archive` from the folder `source`, entries named `topName`/...; false with
// `error` set when it could not. The archive is written beside its place and renamed
// over it at the end, so a failed write leaves no archive and keeps an earlier one.
bool WriteFolderZip(const std::string& source, const std::string& topName, const std::string& archive,
                    std::string* error);
