// unzip.h - ZIP archive reader: central-directory walk, stored and deflated
// members, and a cache of recently closed archives.
//
// Single-disk archives only, no ZIP64. Names inside the archive are
// zero-terminated in place in the central-directory buffer, so an entry's
// name is valid only until the next walk call. The cache is process-wide and
// unlocked: main thread only.
#pragma once

#include <cstdint>

#include "osd/osdcore.h"

enum zip_result
{
	ZIPERR_NONE = 0,
	ZIPERR_OUT_OF_MEMORY,       // also: no end record in the last 32 KB of a larger file
	ZIPERR_FILE_ERROR,          // open or read failed
	ZIPERR_BAD_SIGNATURE,       // no end record in the whole file
	ZIPERR_DECOMPRESS_ERROR,
	ZIPERR_FILE_TRUNCATED,
	ZIPERR_FILE_CORRUPT,        // not produced
	ZIPERR_UNSUPPORTED,         // multi-disk, unknown method, deflate above version 2.0
	ZIPERR_BUFFER_TOO_SMALL
};

constexpr int ZIP_DECOMPRESS_BUFSIZE = 16384;
constexpr int ZIP_CACHE_SIZE = 8;

// One central-directory entry, little-endian fields decoded.
struct zip_file_header
{
	uint32_t signature;
	uint16_t version_created;
	uint16_t version_needed;
	uint16_t bit_flag;
	uint16_t compression;
	uint16_t file_time;
	uint16_t file_date;
	uint32_t crc;
	uint32_t compressed_length;
	uint32_t uncompressed_length;
	uint16_t filename_length;
	uint16_t extra_field_length;
	uint16_t file_comment_length;
	uint16_t start_disk_number;
	uint16_t internal_attributes;
	uint32_t external_attributes;
	uint32_t local_header_offset;
	const char *filename;       // zero-terminated in the central-directory buffer
	uint8_t *raw;               // the entry's bytes
	uint32_t rawlength;         // 46 + name, extra field and comment lengths
	uint8_t saved;              // byte the name's terminator replaced
};

// End-of-central-directory record.
struct zip_ecd
{
	uint32_t signature;
	uint16_t disk_number;
	uint16_t cd_start_disk_number;
	uint16_t cd_disk_entries;
	uint16_t cd_total_entries;
	uint32_t cd_size;
	uint32_t cd_start_disk_offset;
	uint16_t comment_length;
	const char *comment;        // points into the raw record
};

struct zip_file
{
	char *filename;             // path as given to the open
	osd_file *file;             // null while cached
	uint64_t length;

	zip_ecd ecd;
	uint8_t *ecd_raw;           // from the signature to the end of the file, zero-terminated
	uint32_t ecd_raw_length;

	uint8_t *cd;                // central directory, cd_size + 1 bytes
	uint32_t cd_pos;            // walk position
	zip_file_header header;     // current entry

	// Local headers and compressed input; the spare byte backs the dummy
	// byte declared after the last chunk of a raw inflate stream.
	uint8_t buffer[ZIP_DECOMPRESS_BUFSIZE + 1];
};

// The archive is null on failure.
zip_result zip_file_open(const char *filename, zip_file **zip);
// Puts the archive into the cache; a later open of the same name may return it.
void zip_file_close(zip_file *zip);
// Frees every cached archive.
void zip_file_purge_cache();

// The first/next entry, or null after the last.
const zip_file_header *zip_file_first_entry(zip_file *zip);
const zip_file_header *zip_file_next_entry(zip_file *zip);

// Whether the current entry can be decompressed as its directory entry says:
// a supported method and version, a stored member's two lengths equal, a
// deflated one's uncompressed length within what its compressed length can
// produce (4), and its data inside the archive (5). Call it before allocating
// a buffer of the uncompressed length, which is otherwise taken on trust.
zip_result zip_file_check_entry(const zip_file *zip);
// Decompresses the current entry into the buffer, which it must fill exactly;
// the entry is checked as above first.
zip_result zip_file_decompress(zip_file *zip, void *buffer, uint32_t length);
