// hashfile.h - hash files: XML catalogues of the known images of a system,
// keyed by their checksums ("<system>.hsi" along "hashpath").
//
//   <hashfile>
//     <hash name="..." crc32="..." sha1="..." md5="..." type="cart">
//       <year>..</year> <manufacturer>..</manufacturer> <status>..</status>
//       <pcb>..</pcb> <extrainfo>..</extrainfo>
//     </hash>
//   </hashfile>
//
// The file is read in 1,024-byte blocks through the streaming XML parser;
// without preloading, each lookup reads it again and keeps only matches.
#pragma once

#include "emu/hash.h"

struct options_set;
struct hash_file;

struct hash_info
{
	hash_data_string hash;
	const char *     longname;        // the "name" attribute
	const char *     manufacturer;    // element texts, or null
	const char *     year;
	const char *     playable;        // the "status" text
	const char *     pcb;
	const char *     extrainfo;
};

// Receives each problem as "[line:column]: text\n".
typedef void (*hashfile_error_func)(const char *message);

// Null when the file is not found (or the system name would leave the
// hash directory). Preloading reads every entry at once.
hash_file *hashfile_open_options(options_set *opts, const char *sysname, int is_preload, hashfile_error_func error_proc);
// The same on the core options.
hash_file *hashfile_open(const char *sysname, int is_preload, hashfile_error_func error_proc);
void hashfile_close(hash_file *hashfile);

// The entry every checksum of which the hash holds and matches: the first
// preloaded one, else the last one of the file; null for none. It lives
// until the file is closed.
const hash_info *hashfile_lookup(hash_file *hashfile, const char *hash);

// 0 when the file was found and read through; -1 when it cannot be opened.
int hashfile_verify(const char *sysname, hashfile_error_func error_proc);

// The checksum functions the entries of an image type list.
unsigned hashfile_functions_used(hash_file *hashfile, int imgtype);

// An error routine that shows the problems on the warning channel, with the
// file they are in.
void hashfile_warn(const char *message);
