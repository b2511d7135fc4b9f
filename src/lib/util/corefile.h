// corefile.h - buffered files over the OS layer or over memory, with text
// reading in six encodings, formatted UTF-8 writing and a zlib stream mode.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "osd/osdcore.h"

struct dynstr;
struct corefile;

// Text encodings detected at position 0.
enum text_file_type
{
	TFT_OSD = 0,       // system code page
	TFT_UTF8,
	TFT_UTF16BE,
	TFT_UTF16LE,
	TFT_UTF32BE,
	TFT_UTF32LE
};

// With FOPEN_REPLACE the file is written to a temporary beside it that
// takes its place only at corefile_commit (see osd_file_commit).
file_error corefile_open(const char *filename, uint32_t openflags, corefile **file);
file_error corefile_open_ram(const void *data, uint32_t length, uint32_t openflags, corefile **file);
file_error corefile_open_ram_copy(const void *data, uint32_t length, uint32_t openflags, corefile **file);
void corefile_close(corefile *file);
// Ends a compressed stream and closes the file, then, for a file opened
// with FOPEN_REPLACE, lets it take the old file's place; returns the first
// error met by any write since the file was opened (a short write counts),
// by the end of the stream or by the commit. After an error the old file
// stays as it was. Closes and frees the file in every case.
file_error corefile_commit(corefile *file);

// origin: SEEK_SET (0), SEEK_CUR (1), SEEK_END (2)
int corefile_seek(corefile *file, int64_t offset, int whence);
uint64_t corefile_tell(corefile *file);
int corefile_eof(corefile *file);
uint64_t corefile_size(corefile *file);

uint32_t corefile_read(corefile *file, void *buffer, uint32_t length);
uint32_t corefile_write(corefile *file, const void *buffer, uint32_t length);

// Next byte of the text as UTF-8, whatever the file's encoding; bytes
// 0x80-0xFF come back as negative values, -1 only means the end.
int corefile_getc(corefile *file);
// The byte is the next one read; -1 when five bytes already wait.
int corefile_ungetc(int c, corefile *file);
// One line, its end stored as a single CR; at most n - 1 bytes and always
// terminated (the rest of a longer line comes with the next call). Null at
// the end of the text.
char *corefile_gets(char *s, int n, corefile *file);
int corefile_printf(corefile *file, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
int corefile_vprintf(corefile *file, const char *fmt, va_list va);

const void *corefile_buffer(corefile *file);
// level > 0 starts the zlib stream mode at the current position; 0 ends it.
file_error corefile_compress(corefile *file, int level);
// A new block (free with free()) holding the whole file.
file_error corefile_load(const char *filename, void **data, uint32_t *length);

int str_ends_with_nocase(const char *str, const char *ending);
dynstr *dynstr_path_basename(dynstr *dst, const char *path, int stripext);
