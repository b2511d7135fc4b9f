// zippath.h - paths that may lead into ZIP archives.
//
// An archive (a name whose text from its last '.' is ".zip", any case) in a
// path acts as a directory: "games\pack.zip\dir\file.bin" names the entry
// dir/file.bin of games\pack.zip. '\' and '/' are both separators.
// Archives open read-only; a write or create open through one fails with
// FILERR_ACCESS_DENIED.
#pragma once

#include "lib/util/dynstr.h"
#include "osd/osdcore.h"

#include <cstdint>

struct corefile;
struct zip_file;

// The path up to and including its last separator (trailing separators
// ignored first); a path of separators only gives its first character, a
// path without separators the empty string.
dynstr *zippath_parent(dynstr *dst, const char *path);
// The last component without trailing separators.
dynstr *zippath_parent_basename(dynstr *dst, const char *path);
// path2 "." gives path1, ".." the parent of path1, an absolute path2 itself;
// otherwise path1 and path2 joined with "\" (none when path1 is empty or
// ends with a separator).
dynstr *zippath_combine(dynstr *dst, const char *path1, const char *path2);

// Opens a plain file directly, or an entry along a path through an archive
// (the archive alone: its first entry) as a read-only memory file. The
// revised path, when asked for, is the absolute path opened, with the path
// of the entry inside an archive appended after "\"; empty on failure.
file_error zippath_fopen(const char *filename, uint32_t openflags, corefile **file, dynstr *revised_path);

/* ----- listings ----- */

struct _zippath_directory;
typedef _zippath_directory zippath_directory;

// A listing of a directory or of a directory inside an archive; every
// listing but a root's starts with "..". Archives are listed as directories.
file_error zippath_opendir(const char *path, zippath_directory **directory);
// The next entry, valid until the next call; null at the end.
const osd_directory_entry *zippath_readdir(zippath_directory *directory);
void zippath_closedir(zippath_directory *directory);
bool zippath_is_zip(const zippath_directory *directory);
