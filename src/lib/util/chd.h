// chd.h - compressed hunk-data disk images ("VComprHD").
//
// An image stores a disk as equal-sized hunks. Each hunk is compressed,
// stored raw, an 8-byte repeated pattern, a reference to an identical hunk of
// the same image or a reference to a hunk of a parent image; a map after the
// header says which. A chain of tagged metadata entries carries descriptive
// text. All integers in the file are big-endian.
//
// Header (version 4, 108 bytes):
//    0   8   "VComprHD"          8   4   header length
//   12   4   version            16   4   flags (1 has parent, 2 writeable)
//   20   4   compression        24   4   total hunks
//   28   8   logical bytes      36   8   metadata offset (0 = none)
//   44   4   hunk bytes         48  20   SHA-1 (raw data + checksummed metadata)
//   68  20   parent SHA-1       88  20   raw SHA-1 (logical data)
// Versions 1-3 are read as well; only version 4 is written.
//
// Map entry (versions 3 and 4, 16 bytes): offset (8), CRC-32 (4), length
// bits 0-15 (2), length bits 16-23 (1), flags (1: type in bits 0-3, 0x10 no
// CRC). End marker "EndOfListCookie\0".
//
// Metadata entry: tag (4), flags (1: bit 0 part of the SHA-1), length (3),
// next offset (8), then the data.
#pragma once

#include <cstdint>

struct corefile;

constexpr uint32_t CHD_HEADER_VERSION = 4;
constexpr uint32_t CHD_V1_HEADER_SIZE = 76;
constexpr uint32_t CHD_V2_HEADER_SIZE = 80;
constexpr uint32_t CHD_V3_HEADER_SIZE = 120;
constexpr uint32_t CHD_V4_HEADER_SIZE = 108;
constexpr uint32_t CHD_MAX_HEADER_SIZE = CHD_V4_HEADER_SIZE;

constexpr uint32_t CHD_MD5_BYTES = 16;
constexpr uint32_t CHD_SHA1_BYTES = 20;

// header flags
constexpr uint32_t CHDFLAGS_HAS_PARENT = 0x00000001;
constexpr uint32_t CHDFLAGS_IS_WRITEABLE = 0x00000002;
constexpr uint32_t CHDFLAGS_UNDEFINED = 0xfffffffc;

// compression types: indexes into the codec table
constexpr uint32_t CHDCOMPRESSION_NONE = 0;
constexpr uint32_t CHDCOMPRESSION_ZLIB = 1;
constexpr uint32_t CHDCOMPRESSION_ZLIB_PLUS = 2;
constexpr uint32_t CHDCOMPRESSION_AV = 3;
constexpr uint32_t CHDCOMPRESSION_MAX = 4;

// open modes
constexpr int CHD_OPEN_READ = 1;
constexpr int CHD_OPEN_READWRITE = 2;

// map entry types (low 4 bits of the flags) and flag bits
constexpr uint8_t MAP_ENTRY_TYPE_INVALID = 0x00;
constexpr uint8_t MAP_ENTRY_TYPE_COMPRESSED = 0x01;
constexpr uint8_t MAP_ENTRY_TYPE_UNCOMPRESSED = 0x02;
constexpr uint8_t MAP_ENTRY_TYPE_MINI = 0x03;
constexpr uint8_t MAP_ENTRY_TYPE_SELF_HUNK = 0x04;
constexpr uint8_t MAP_ENTRY_TYPE_PARENT_HUNK = 0x05;
constexpr uint8_t MAP_ENTRY_FLAG_TYPE_MASK = 0x0f;
constexpr uint8_t MAP_ENTRY_FLAG_NO_CRC = 0x10;

// metadata
constexpr uint32_t CHDMETATAG_WILDCARD = 0;
constexpr uint32_t CHD_METAINDEX_APPEND = 0xffffffff;
constexpr uint8_t CHD_MDFLAGS_CHECKSUM = 0x01;

constexpr uint32_t HARD_DISK_METADATA_TAG = 0x47444444;   // 'GDDD'
#define HARD_DISK_METADATA_FORMAT "CYLS:%d,HEADS:%d,SECS:%d,BPS:%d"

enum chd_error
{
	CHDERR_NONE,
	CHDERR_NO_INTERFACE,
	CHDERR_OUT_OF_MEMORY,
	CHDERR_INVALID_FILE,
	CHDERR_INVALID_PARAMETER,
	CHDERR_INVALID_DATA,
	CHDERR_FILE_NOT_FOUND,
	CHDERR_REQUIRES_PARENT,
	CHDERR_FILE_NOT_WRITEABLE,
	CHDERR_READ_ERROR,
	CHDERR_WRITE_ERROR,
	CHDERR_CODEC_ERROR,
	CHDERR_INVALID_PARENT,
	CHDERR_HUNK_OUT_OF_RANGE,
	CHDERR_DECOMPRESSION_ERROR,
	CHDERR_COMPRESSION_ERROR,
	CHDERR_CANT_CREATE_FILE,
	CHDERR_CANT_VERIFY,
	CHDERR_NOT_SUPPORTED,
	CHDERR_METADATA_NOT_FOUND,
	CHDERR_INVALID_METADATA_SIZE,
	CHDERR_UNSUPPORTED_VERSION,
	CHDERR_VERIFY_INCOMPLETE,
	CHDERR_INVALID_METADATA,
	CHDERR_INVALID_STATE,
	CHDERR_OPERATION_PENDING,
	CHDERR_NO_ASYNC_OPERATION,
	CHDERR_UNSUPPORTED_FORMAT
};

// In-memory form of every header version; fields a version lacks are zero.
struct chd_header
{
	uint32_t length;
	uint32_t version;
	uint32_t flags;
	uint32_t compression;
	uint32_t hunkbytes;
	uint32_t totalhunks;
	uint64_t logicalbytes;
	uint64_t metaoffset;
	uint8_t  md5[CHD_MD5_BYTES];
	uint8_t  parentmd5[CHD_MD5_BYTES];
	uint8_t  sha1[CHD_SHA1_BYTES];
	uint8_t  rawsha1[CHD_SHA1_BYTES];
	uint8_t  parentsha1[CHD_SHA1_BYTES];

	// versions 1 and 2 only
	uint32_t obsolete_cylinders;
	uint32_t obsolete_sectors;
	uint32_t obsolete_heads;
	uint32_t obsolete_hunksize;
};

struct chd_map_entry
{
	uint64_t offset;       // file offset, mini pattern or referenced hunk
	uint32_t crc;
	uint32_t length;       // 24 bits used
	uint8_t  flags;
};

struct chd_verify_result
{
	uint8_t md5[CHD_MD5_BYTES];
	uint8_t sha1[CHD_SHA1_BYTES];
	uint8_t rawsha1[CHD_SHA1_BYTES];
};

struct chd_file;

/* ----- opening and closing ----- */

// mode: CHD_OPEN_READ or CHD_OPEN_READWRITE. The parent stays the caller's
// and must outlive the image. An image whose metadata chain goes round (an
// entry naming itself or an earlier one as the next) is refused with
// CHDERR_INVALID_METADATA.
chd_error chd_open(const char *filename, int mode, chd_file *parent, chd_file **chd);
// The file stays the caller's.
chd_error chd_open_file(corefile *file, int mode, chd_file *parent, chd_file **chd);
void chd_close(chd_file *chd);
corefile *chd_core_file(chd_file *chd);

/* ----- creating ----- */

// With a parent, hunk bytes and logical bytes come from it. The file is
// closed afterwards; open it again to use it.
chd_error chd_create(const char *filename, uint64_t logicalbytes, uint32_t hunkbytes, uint32_t compression, chd_file *parent);
chd_error chd_create_file(corefile *file, uint64_t logicalbytes, uint32_t hunkbytes, uint32_t compression, chd_file *parent);

/* ----- header ----- */

const chd_header *chd_get_header(chd_file *chd);
// Replaces the header of an existing version 4 image; the layout fields must
// not change.
chd_error chd_set_header(const char *filename, const chd_header *header);
chd_error chd_set_header_file(corefile *file, const chd_header *header);

/* ----- hunks ----- */

// buffer: hunk bytes
chd_error chd_read(chd_file *chd, uint32_t hunknum, void *buffer);
// buffer may be null only for a codec configured to supply its own input
chd_error chd_write(chd_file *chd, uint32_t hunknum, const void *buffer);
// CHDERR_OPERATION_PENDING when queued; otherwise the operation ran at once.
chd_error chd_read_async(chd_file *chd, uint32_t hunknum, void *buffer);
chd_error chd_write_async(chd_file *chd, uint32_t hunknum, const void *buffer);
chd_error chd_async_complete(chd_file *chd);

/* ----- metadata ----- */

// Copies at most outputlen bytes; the out pointers may be null.
chd_error chd_get_metadata(chd_file *chd, uint32_t searchtag, uint32_t searchindex, void *output, uint32_t outputlen,
                           uint32_t *resultlen, uint32_t *resulttag, uint8_t *resultflags);
// metaindex CHD_METAINDEX_APPEND appends a new entry. The header is rewritten
// with the new overall SHA-1 even after a failed write; the result is the
// first error.
chd_error chd_set_metadata(chd_file *chd, uint32_t metatag, uint32_t metaindex, const void *inputbuf, uint32_t inputlen,
                           uint8_t flags);
// Appends copies of all of source's entries to dest.
chd_error chd_clone_metadata(chd_file *source, chd_file *dest);

/* ----- compression and verification passes ----- */

chd_error chd_compress_begin(chd_file *chd);
// Writes the next hunk and sums it; curratio (optional) gets the ratio so far.
chd_error chd_compress_hunk(chd_file *chd, const void *data, double *curratio);
chd_error chd_compress_finish(chd_file *chd, int make_readonly);

chd_error chd_verify_begin(chd_file *chd);
chd_error chd_verify_hunk(chd_file *chd);
chd_error chd_verify_finish(chd_file *chd, chd_verify_result *result);

/* ----- codecs and errors ----- */

chd_error chd_codec_config(chd_file *chd, int param, void *config);
const char *chd_codec_name(uint32_t codec);
const char *chd_error_string(chd_error err);
