// fileio.h - files on search paths.
//
// A search path is the value of a core option: directories separated by
// ";". A file name is joined to each directory with "\" in turn; read-only
// opens also look inside ZIP archives up the directory chain (dir\sys.zip
// member "file", then dir.zip member "sys/file"), by name and, for CRC
// opens, by the member's CRC-32. An archive member is decompressed into
// memory and served as a memory file.
//
// Records and member buffers live in global_resource_pool. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "emu/hash.h"
#include "lib/util/dynstr.h"
#include "osd/osdcore.h"

class running_machine;
struct corefile;
struct options_set;
struct zip_file;

struct search_path_iterator
{
	const char *base;     // the list text (not owned)
	const char *cur;      // position within it
	int32_t     index;    // entries taken so far
};

struct _voxa_file
{
	_voxa_file() { dynstr_init(&filename); }
	~_voxa_file() { dynstr_destroy(&filename); }

	dynstr               filename;    // path opened; for a member, the archive path without ".zip"
	corefile *           file;        // null while an archive member is pending
	search_path_iterator iterator;    // where the search stood after this file
	uint32_t             openflags;
	hash_data_string     hash;        // for a member, its directory CRC at first
	zip_file *           zipfile;     // the archive while the member is pending
	uint8_t *            zipdata;     // the decompressed member (owned)
	uint64_t             ziplength;   // the member's uncompressed length
};
typedef _voxa_file voxa_file;

struct _voxa_path;
typedef _voxa_path voxa_path;

/* ----- opening and closing ----- */

// The list is the current value of the option searchpath in the global core
// options; a null or absolute option name gives the empty list. With
// FOPEN_REPLACE a file opened for writing is written to a temporary beside
// it that takes its place only at voxa_file_commit; voxa_file_close instead
// keeps the old file (see osd_file_commit).
file_error voxa_file_open(const char *searchpath, const char *filename, uint32_t openflags, voxa_file **file);
file_error voxa_file_open_crc(const char *searchpath, const char *filename, uint32_t crc, uint32_t openflags,
                              voxa_file **file);
file_error voxa_file_open_options(options_set *opts, const char *searchpath, const char *filename,
                                  uint32_t openflags, voxa_file **file);
file_error voxa_file_open_options_crc(options_set *opts, const char *searchpath, const char *filename, uint32_t crc,
                                      uint32_t openflags, voxa_file **file);
// Closes the file and searches again for the name from the list entry after
// the one where it was found; *file becomes the new file or null.
file_error voxa_file_open_next(voxa_file **file, const char *filename, uint32_t openflags);
void voxa_file_close(voxa_file *file);
// Closes the file; for one opened with FOPEN_REPLACE the new contents take
// the old file's place unless any write failed (corefile_commit). Returns
// the first error; the old file stays as it was after one.
file_error voxa_file_commit(voxa_file *file);

/* ----- access ----- */

// Each loads a pending member first, except write and printf.
uint32_t voxa_file_read(voxa_file *file, void *buffer, uint32_t length);
uint32_t voxa_file_write(voxa_file *file, const void *buffer, uint32_t length);
int voxa_file_seek(voxa_file *file, int64_t offset, int whence);
uint64_t voxa_file_tell(voxa_file *file);
int voxa_file_eof(voxa_file *file);
int voxa_file_getc(voxa_file *file);
int voxa_file_ungetc(int c, voxa_file *file);
char *voxa_file_gets(char *s, int n, voxa_file *file);
int voxa_file_printf(voxa_file *file, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// A pending member's directory length, else the core file's size, else 0.
uint64_t voxa_file_size(voxa_file *file);
// Loads a pending member; null when that fails.
corefile *voxa_file_core_file(voxa_file *file);
file_error voxa_file_compress(voxa_file *file, int level);
const dynstr *voxa_file_full_name(voxa_file *file);
// The full name as messages show it: with the host's "/" for every "\\".
std::string voxa_file_shown_name(voxa_file *file);
// The hash string with at least the given functions (computed when missing).
const char *voxa_file_hash(voxa_file *file, unsigned functions);

/* ----- walking every directory entry of a search path ----- */

voxa_path *voxa_path_open(options_set *opts, const char *searchpath);
const osd_directory_entry *voxa_path_next(voxa_path *path);
void voxa_path_close(voxa_path *path);

/* ----- machine start ----- */

// Empties the archive cache when the machine exits.
void file_layer_init(running_machine *machine);
