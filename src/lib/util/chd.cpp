// chd.cpp - compressed hunk-data disk images: open, hunk I/O, metadata,
// codecs, creation and the compression and verification passes.
//
// Reads go straight into the caller's buffer: a compressed hunk is read into
// the image's compressed-data buffer and inflated into the destination, so a
// sequential read costs one file read and one inflate per hunk and allocates
// nothing. The zlib streams are created once per image and reset per hunk;
// their allocator recycles blocks by size.

#include "lib/util/chd.h"

#include "lib/util/avcomp.h"
#include "lib/util/byteord.h"
#include "lib/util/corefile.h"
#include "lib/util/md5.h"
#include "lib/util/sha1.h"
#include "lib/util/workcount.h"
#include "osd/osdcore.h"
#include "osd/osdsync.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Stores a disk image as fixed-size hunks, each described by a map entry that says how to obtain
// its data: inflate it, read it plainly, repeat an 8-byte pattern, or take it from another hunk or
// from the parent image. Opening checks the header, loads the map, checks the metadata chain and
// starts the codec; closing undoes this in reverse dependency order. Reads follow the map, while
// writes choose a form, store the data and then update the map entry. Queued hunk operations share
// the handle's buffers and file position, so the public hunk and metadata calls wait for a pending
// one first.
constexpr uint32_t COOKIE_VALUE = 0xbaadf00d;
constexpr uint32_t NO_HUNK = 0xffffffff;
constexpr uint32_t MAP_STACK_ENTRIES = 512;
constexpr uint32_t MAP_ENTRY_SIZE = 16;
constexpr uint32_t OLD_MAP_ENTRY_SIZE = 8;
constexpr uint32_t METADATA_HEADER_SIZE = 16;
constexpr uint32_t CRCMAP_HASH_SIZE = 4095;
constexpr uint32_t MAX_ZLIB_ALLOCS = 64;
constexpr uint32_t METADATA_HASH_GROW = 256;
constexpr uint32_t CLONE_BUFFER_SIZE = 1024;
// The largest value that fits the 24-bit length field of a map entry.
constexpr uint32_t MAX_HUNK_BYTES = 0xffffff;

// Marks in the table of copy-chain ends, above any hunk number it is used for.
constexpr uint32_t COPY_END_CYCLE = 0xffffffff;
constexpr uint32_t COPY_END_OUT_OF_RANGE = 0xfffffffe;
constexpr uint32_t COPY_END_WALKING = 0xfffffffd;

// Follows the last map entry and takes the size of one entry, so maps with 8-byte entries carry
// and compare just its first 8 bytes.
const char END_OF_LIST_COOKIE[16] = { 'E','n','d','O','f','L','i','s','t','C','o','o','k','i','e', 0 };

// One codec as a set of function pointers; a null pointer means the codec lacks that step.
// compress leaves its output in the image's compressed buffer and reports the length, and
// decompress takes its input from that same buffer and fills a whole hunk at dst.
struct codec_interface
{
	uint32_t compression;
	const char *name;
	uint8_t lossy;
	chd_error (*init)(chd_file *chd);
	void (*free)(chd_file *chd);
	chd_error (*compress)(chd_file *chd, const void *src, uint32_t *complen);
	chd_error (*decompress)(chd_file *chd, uint32_t complen, void *dst);
	chd_error (*config)(chd_file *chd, int param, void *config);
};

struct crcmap_entry
{
	uint32_t hunknum;
	uint32_t next;         // index of the next entry in the bucket, NO_HUNK ends
};

// Finds hunks by CRC while compressing. The buckets hold indexes into entries rather than
// pointers, and each chain runs from the newest entry to the oldest.
struct crcmap
{
	crcmap_entry *entries;
	uint32_t freecount;    // entries [0, freecount) are free; the last is taken first
	uint32_t bucket[CRCMAP_HASH_SIZE];
};

// A metadata entry's header together with its place in the chain. metadata_read_header fills what
// the file stores; offset and prev are kept by the code that walks the chain.
struct metadata_entry
{
	uint64_t offset;
	uint64_t next;
	uint64_t prev;         // 0: the header holds the link
	uint32_t length;
	uint32_t metatag;
	uint8_t  flags;
};

// Made of bytes alone, so it has no padding: the records can be compared with memcmp and fed to
// SHA-1 as one block.
struct metadata_hash
{
	uint8_t tag[4];
	uint8_t sha1[CHD_SHA1_BYTES];
};

} // anonymous namespace

// State of one open image. calloc zeroes it at creation, and chd_close relies on that to tear down
// a handle whose opening stopped halfway. The parent is borrowed and must outlive this image; the
// file is closed with the image only when owns_file is set.
struct chd_file
{
	uint32_t cookie;
	corefile *file;
	uint8_t owns_file;
	chd_header header;
	chd_file *parent;
	chd_map_entry *map;

	uint8_t *cache;
	// Names the hunk whose data the cache holds, NO_HUNK for none. Code that fills the buffer
	// clears the number first and sets it after success; comparehunk follows the same rule for the
	// compare buffer.
	uint32_t cachehunk;
	uint8_t *compare;
	uint32_t comparehunk;
	uint8_t *compressed;

	const codec_interface *codecintf;
	void *codecdata;
	av_codec_image avimage;

	crcmap *crctable;

	// Where each hunk's chain of copies (type 4 entries) ends, so that a read
	// follows a chain once and not once per hunk on it. An entry is current
	// when its generation equals copygen, which every change of the map's
	// copy entries advances; null until the first copy is read.
	uint32_t *copyend;
	uint32_t *copyendgen;
	uint32_t copygen;

	uint8_t compressing;
	md5_context compmd5;
	sha1_context compsha1;
	uint32_t comphunk;

	uint8_t verifying;
	md5_context vermd5;
	sha1_context versha1;
	uint32_t verhunk;

	// The queue is created on the first asynchronous request and kept until the image closes.
	// workitem stays set after the operation has finished, until chd_async_complete or chd_close
	// releases it.
	osd_work_queue *workqueue;
	osd_work_item *workitem;
	uint32_t async_hunknum;
	void *async_buffer;
};

namespace {

inline bool valid_handle(const chd_file *chd) { return chd != nullptr && chd->cookie == COOKIE_VALUE; }

inline uint32_t hunk_crc(const void *data, uint32_t length)
{
	return uint32_t(crc32(0, static_cast<const Bytef *>(data), length));
}

bool all_zero(const uint8_t *data, size_t length)
{
	for (size_t i = 0; i < length; i++)
		if (data[i] != 0)
			return false;
	return true;
}

// Bytes of a hunk below the logical size.
uint32_t logical_bytes_in_hunk(const chd_header &header, uint32_t hunknum)
{
	// Widened to 64 bits because the product can pass 4 GB. With 10000 logical bytes in hunks of
	// 4096, hunk 2 starts at 8192 and counts 1808 bytes, and hunk 3 would count none.
	const uint64_t start = uint64_t(hunknum) * header.hunkbytes;
	if (start >= header.logicalbytes)
		return 0;
	const uint64_t left = header.logicalbytes - start;
	return (left < header.hunkbytes) ? uint32_t(left) : header.hunkbytes;
}

/***************************************************************************
    zlib codec
***************************************************************************/

// Allocation prefix: the size word, padded so that blocks stay aligned.
constexpr size_t ZLIB_BLOCK_HEADER = 16;

// Both streams share the one table of blocks. Each pointer in allocptr addresses the size word in
// front of a block, not the memory handed to zlib.
struct zlib_codec_data
{
	z_stream inflater;
	z_stream deflater;
	uint8_t inflater_ready;
	uint8_t deflater_ready;
	uint32_t *allocptr[MAX_ZLIB_ALLOCS];
};

// First looks for a free block of the same rounded size, then allocates a new one in an empty
// table slot. Blocks stay in the table until the codec is freed, and a full table makes the
// request fail.
voidpf zlib_fast_alloc(voidpf opaque, uInt items, uInt size)
{
	auto *data = static_cast<zlib_codec_data *>(opaque);
	// Rounds up to a multiple of 1024, so 5000 bytes become 5120. That leaves the low bits of the
	// size zero, and bit 0 of the stored word can mark the block as in use: a plain comparison
	// with the rounded size then matches free blocks only.
	const uint64_t request = (uint64_t(items) * size + 0x3ff) & ~uint64_t(0x3ff);
	if (request > 0x7fffffff)
		return Z_NULL;

	// reuse a free block of exactly this size
	for (uint32_t i = 0; i < MAX_ZLIB_ALLOCS; i++)
	{
		uint32_t *ptr = data->allocptr[i];
		if (ptr != nullptr && *ptr == uint32_t(request))
		{
			*ptr |= 1;
			return reinterpret_cast<uint8_t *>(ptr) + ZLIB_BLOCK_HEADER;
		}
	}

	for (uint32_t i = 0; i < MAX_ZLIB_ALLOCS; i++)
		if (data->allocptr[i] == nullptr)
		{
			auto *ptr = static_cast<uint32_t *>(std::malloc(size_t(request) + ZLIB_BLOCK_HEADER));
			if (ptr == nullptr)
				return Z_NULL;
			*ptr = uint32_t(request) | 1;
			data->allocptr[i] = ptr;
			return reinterpret_cast<uint8_t *>(ptr) + ZLIB_BLOCK_HEADER;
		}
	return Z_NULL;
}

// Clears the in-use bit and keeps the memory, which lets a later request of the same size take the
// block again.
void zlib_fast_free(voidpf, voidpf address)
{
	if (address == nullptr)
		return;
	auto *ptr = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(address) - ZLIB_BLOCK_HEADER);
	*ptr &= ~uint32_t(1);
}

// The streams must end before the blocks go, since inflateEnd and deflateEnd still hand memory
// back through zlib_fast_free. Ending is limited to streams whose initialization succeeded.
void zlib_codec_free(chd_file *chd)
{
	auto *data = static_cast<zlib_codec_data *>(chd->codecdata);
	if (data == nullptr)
		return;
	if (data->inflater_ready)
		inflateEnd(&data->inflater);
	if (data->deflater_ready)
		deflateEnd(&data->deflater);
	for (uint32_t i = 0; i < MAX_ZLIB_ALLOCS; i++)
		std::free(data->allocptr[i]);
	std::free(data);
	chd->codecdata = nullptr;
}

chd_error zlib_codec_init(chd_file *chd)
{
	auto *data = static_cast<zlib_codec_data *>(std::calloc(1, sizeof(zlib_codec_data)));
	if (data == nullptr)
		return CHDERR_OUT_OF_MEMORY;
	// Stored before the streams are set up, because zlib_codec_free finds the data through the
	// handle if one of them fails.
	chd->codecdata = data;

	data->inflater.zalloc = zlib_fast_alloc;
	data->inflater.zfree = zlib_fast_free;
	data->inflater.opaque = data;
	// Negative window bits select raw deflate data, without the zlib header and checksum. Both
	// streams must use the same setting, or the inflater could not read what the deflater wrote.
	int zerr = inflateInit2(&data->inflater, -MAX_WBITS);
	if (zerr == Z_OK)
	{
		data->inflater_ready = 1;
		data->deflater.zalloc = zlib_fast_alloc;
		data->deflater.zfree = zlib_fast_free;
		data->deflater.opaque = data;
		zerr = deflateInit2(&data->deflater, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
		if (zerr == Z_OK)
			data->deflater_ready = 1;
	}
	if (zerr == Z_OK)
		return CHDERR_NONE;

	zlib_codec_free(chd);
	return (zerr == Z_MEM_ERROR) ? CHDERR_OUT_OF_MEMORY : CHDERR_CODEC_ERROR;
}

// Deflates one hunk from src into the image's compressed buffer. A failure is no dead end for the
// caller, which can store the hunk uncompressed instead.
chd_error zlib_codec_compress(chd_file *chd, const void *src, uint32_t *length)
{
	auto *data = static_cast<zlib_codec_data *>(chd->codecdata);
	if (src == nullptr || deflateReset(&data->deflater) != Z_OK)
		return CHDERR_COMPRESSION_ERROR;

	data->deflater.next_in = static_cast<Bytef *>(const_cast<void *>(src));
	data->deflater.avail_in = chd->header.hunkbytes;
	data->deflater.next_out = chd->compressed;
	data->deflater.avail_out = chd->header.hunkbytes;
	// The output space is one hunk, so data that does not shrink runs out of room and does not
	// reach Z_STREAM_END. The test below also refuses output exactly as long as the hunk, where
	// compression gains nothing.
	if (deflate(&data->deflater, Z_FINISH) != Z_STREAM_END)
		return CHDERR_COMPRESSION_ERROR;
	if (data->deflater.total_out >= chd->header.hunkbytes)
		return CHDERR_COMPRESSION_ERROR;
	*length = uint32_t(data->deflater.total_out);
	return CHDERR_NONE;
}

chd_error zlib_codec_decompress(chd_file *chd, uint32_t srclength, void *dest)
{
	auto *data = static_cast<zlib_codec_data *>(chd->codecdata);
	if (inflateReset(&data->inflater) != Z_OK)
		return CHDERR_DECOMPRESSION_ERROR;

	data->inflater.next_in = chd->compressed;
	data->inflater.avail_in = srclength;
	data->inflater.next_out = static_cast<Bytef *>(dest);
	data->inflater.avail_out = chd->header.hunkbytes;
	const int zerr = inflate(&data->inflater, Z_FINISH);
	// Z_OK and Z_BUF_ERROR can mean that the output filled up before the end of the stream was
	// seen. The byte count decides instead: the hunk must come out at its exact size.
	if (zerr != Z_OK && zerr != Z_STREAM_END && zerr != Z_BUF_ERROR)
		return CHDERR_DECOMPRESSION_ERROR;
	if (data->inflater.total_out != chd->header.hunkbytes)
		return CHDERR_DECOMPRESSION_ERROR;
	return CHDERR_NONE;
}

/***************************************************************************
    A/V codec glue
***************************************************************************/

chd_error metadata_read(chd_file *chd, uint32_t searchtag, uint32_t searchindex, void *output, uint32_t outputlen,
                        uint32_t *resultlen, uint32_t *resulttag, uint8_t *resultflags);

// True from queuing until the result has been collected, not just while the operation runs.
int av_async_pending(void *image)
{
	return static_cast<chd_file *>(image)->workitem != nullptr;
}

// The codec may ask from inside a queued hunk operation: no waiting here.
int av_get_metadata(void *image, uint32_t tag, uint32_t index, void *output, uint32_t outputlen, uint32_t *resultlen)
{
	return metadata_read(static_cast<chd_file *>(image), tag, index, output, outputlen, resultlen, nullptr, nullptr);
}

// Lends the codec the image's compressed buffer by pointer, so that buffer must already be
// allocated when the codec starts and must outlive it.
chd_error av_init(chd_file *chd)
{
	av_codec_image &av = chd->avimage;
	av.image = chd;
	av.hunkbytes = chd->header.hunkbytes;
	av.compressed = chd->compressed;
	av.codecdata = nullptr;
	av.async_pending = av_async_pending;
	av.get_metadata = av_get_metadata;
	return chd_error(av_codec_init(&av));
}

// The test covers a codec whose initialization left no data behind, as chd_close also runs after a
// failed open.
void av_free(chd_file *chd)
{
	if (chd->avimage.codecdata != nullptr)
		av_codec_free(&chd->avimage);
}

chd_error av_compress(chd_file *chd, const void *src, uint32_t *complen)
{
	return chd_error(av_codec_compress(&chd->avimage, src, complen));
}

chd_error av_decompress(chd_file *chd, uint32_t complen, void *dst)
{
	return chd_error(av_codec_decompress(&chd->avimage, complen, dst));
}

chd_error av_config(chd_file *chd, int param, void *config)
{
	return chd_error(av_codec_config(&chd->avimage, param, config));
}

// Indexed directly by the header's compression value, so the rows must stay in the order of those
// constants. The two zlib rows share their functions; hunk_write_from_memory tells them apart by
// the header value.
const codec_interface codec_interfaces[CHDCOMPRESSION_MAX] =
{
	{ CHDCOMPRESSION_NONE,      "none",  0, nullptr, nullptr, nullptr, nullptr, nullptr },
	{ CHDCOMPRESSION_ZLIB,      "zlib",  0, zlib_codec_init, zlib_codec_free, zlib_codec_compress, zlib_codec_decompress, nullptr },
	{ CHDCOMPRESSION_ZLIB_PLUS, "zlib+", 0, zlib_codec_init, zlib_codec_free, zlib_codec_compress, zlib_codec_decompress, nullptr },
	{ CHDCOMPRESSION_AV,        "A/V",   1, av_init, av_free, av_compress, av_decompress, av_config }
};

/***************************************************************************
    Header
***************************************************************************/

uint32_t header_length_for_version(uint32_t version)
{
	switch (version)
	{
		case 1: return CHD_V1_HEADER_SIZE;
		case 2: return CHD_V2_HEADER_SIZE;
		case 3: return CHD_V3_HEADER_SIZE;
		case 4: return CHD_V4_HEADER_SIZE;
		default: return 0;
	}
}

// Checks the fields against each other without touching the file. Later code depends on it:
// hunkbytes is a divisor and an allocation size, and compression is an index into the codec table.
chd_error header_validate(const chd_header *header)
{
	if (header->version < 1 || header->version > CHD_HEADER_VERSION)
		return CHDERR_UNSUPPORTED_VERSION;
	if (header->length != header_length_for_version(header->version))
		return CHDERR_INVALID_PARAMETER;
	if (header->flags & CHDFLAGS_UNDEFINED)
		return CHDERR_INVALID_PARAMETER;
	if (header->compression >= CHDCOMPRESSION_MAX)
		return CHDERR_INVALID_PARAMETER;
	if (header->hunkbytes == 0 || header->hunkbytes > MAX_HUNK_BYTES)
		return CHDERR_INVALID_PARAMETER;
	if (header->totalhunks == 0)
		return CHDERR_INVALID_PARAMETER;
	// An image that needs a parent must name it by at least one digest, since an all-zero digest
	// counts as absent.
	if ((header->flags & CHDFLAGS_HAS_PARENT) && all_zero(header->parentmd5, CHD_MD5_BYTES)
			&& all_zero(header->parentsha1, CHD_SHA1_BYTES))
		return CHDERR_INVALID_PARAMETER;

	// Versions 1 and 2 describe the disk by its geometry, so each of the four values must be set;
	// from version 3 on the fields have no place in the file and must be zero.
	const bool anyzero = header->obsolete_cylinders == 0 || header->obsolete_sectors == 0
			|| header->obsolete_heads == 0 || header->obsolete_hunksize == 0;
	const bool anyset = header->obsolete_cylinders != 0 || header->obsolete_sectors != 0
			|| header->obsolete_heads != 0 || header->obsolete_hunksize != 0;
	if (header->version <= 2 && anyzero)
		return CHDERR_INVALID_PARAMETER;
	if (header->version >= 3 && anyset)
		return CHDERR_INVALID_PARAMETER;
	return CHDERR_NONE;
}

// Decodes the four header layouts into one structure, leaving fields that a version lacks at zero.
// Only signature, version and length are checked here; the rest is left to header_validate.
chd_error header_read(corefile *file, chd_header *header)
{
	std::memset(header, 0, sizeof(*header));
	if (file == nullptr)
		return CHDERR_INVALID_FILE;

	uint8_t raw[CHD_V3_HEADER_SIZE];
	corefile_seek(file, 0, SEEK_SET);
	// One read covers the layouts of versions 1, 2 and 4. Version 3 is longer, and its remaining
	// bytes are read below once the version is known.
	if (corefile_read(file, raw, CHD_MAX_HEADER_SIZE) != CHD_MAX_HEADER_SIZE)
		return CHDERR_READ_ERROR;
	if (std::memcmp(raw, "VComprHD", 8) != 0)
		return CHDERR_INVALID_DATA;

	header->length = get_be32(&raw[8]);
	header->version = get_be32(&raw[12]);
	header->flags = get_be32(&raw[16]);
	header->compression = get_be32(&raw[20]);
	if (header->version < 1 || header->version > CHD_HEADER_VERSION)
		return CHDERR_UNSUPPORTED_VERSION;
	if (header->length != header_length_for_version(header->version))
		return CHDERR_INVALID_DATA;

	if (header->version == 3)
	{
		const uint32_t rest = CHD_V3_HEADER_SIZE - CHD_MAX_HEADER_SIZE;
		if (corefile_read(file, &raw[CHD_MAX_HEADER_SIZE], rest) != rest)
			return CHDERR_READ_ERROR;
	}

	if (header->version <= 2)
	{
		// Version 1 has no sector length field and means 512 bytes. With 8 sectors per hunk,
		// hunkbytes then becomes 4096.
		const uint32_t seclen = (header->version == 1) ? 512 : get_be32(&raw[76]);
		header->obsolete_hunksize = get_be32(&raw[24]);
		header->totalhunks = get_be32(&raw[28]);
		header->obsolete_cylinders = get_be32(&raw[32]);
		header->obsolete_heads = get_be32(&raw[36]);
		header->obsolete_sectors = get_be32(&raw[40]);
		std::memcpy(header->md5, &raw[44], CHD_MD5_BYTES);
		std::memcpy(header->parentmd5, &raw[60], CHD_MD5_BYTES);
		// saturate, so that an overflowing product fails validation
		const uint64_t hunkbytes = uint64_t(seclen) * header->obsolete_hunksize;
		header->hunkbytes = (hunkbytes > 0xffffffff) ? 0xffffffff : uint32_t(hunkbytes);
		header->logicalbytes = uint64_t(header->obsolete_cylinders) * header->obsolete_heads
				* header->obsolete_sectors * seclen;
		header->metaoffset = 0;
	}
	else if (header->version == 3)
	{
		header->totalhunks = get_be32(&raw[24]);
		header->logicalbytes = get_be64(&raw[28]);
		header->metaoffset = get_be64(&raw[36]);
		std::memcpy(header->md5, &raw[44], CHD_MD5_BYTES);
		std::memcpy(header->parentmd5, &raw[60], CHD_MD5_BYTES);
		header->hunkbytes = get_be32(&raw[76]);
		std::memcpy(header->sha1, &raw[80], CHD_SHA1_BYTES);
		std::memcpy(header->parentsha1, &raw[100], CHD_SHA1_BYTES);
	}
	else
	{
		header->totalhunks = get_be32(&raw[24]);
		header->logicalbytes = get_be64(&raw[28]);
		header->metaoffset = get_be64(&raw[36]);
		header->hunkbytes = get_be32(&raw[44]);
		std::memcpy(header->sha1, &raw[48], CHD_SHA1_BYTES);
		std::memcpy(header->parentsha1, &raw[68], CHD_SHA1_BYTES);
		std::memcpy(header->rawsha1, &raw[88], CHD_SHA1_BYTES);
	}
	return CHDERR_NONE;
}

// Writes the version 4 layout and refuses other versions, so older headers are never converted.
// Length and version are written as constants, and the MD5 fields have no place in this layout.
chd_error header_write(corefile *file, const chd_header *header)
{
	if (header == nullptr || header->version != 4)
		return CHDERR_INVALID_PARAMETER;
	if (file == nullptr)
		return CHDERR_INVALID_FILE;

	uint8_t raw[CHD_V4_HEADER_SIZE] = {};
	std::memcpy(raw, "VComprHD", 8);
	put_be32(&raw[8], CHD_V4_HEADER_SIZE);
	put_be32(&raw[12], 4);
	put_be32(&raw[16], header->flags);
	put_be32(&raw[20], header->compression);
	put_be32(&raw[24], header->totalhunks);
	put_be64(&raw[28], header->logicalbytes);
	put_be64(&raw[36], header->metaoffset);
	put_be32(&raw[44], header->hunkbytes);
	std::memcpy(&raw[48], header->sha1, CHD_SHA1_BYTES);
	std::memcpy(&raw[68], header->parentsha1, CHD_SHA1_BYTES);
	std::memcpy(&raw[88], header->rawsha1, CHD_SHA1_BYTES);

	corefile_seek(file, 0, SEEK_SET);
	if (corefile_write(file, raw, CHD_V4_HEADER_SIZE) != CHD_V4_HEADER_SIZE)
		return CHDERR_WRITE_ERROR;
	return CHDERR_NONE;
}

/***************************************************************************
    Map
***************************************************************************/

void map_extract(const uint8_t *base, chd_map_entry *entry)
{
	entry->offset = get_be64(&base[0]);
	entry->crc = get_be32(&base[8]);
	// The 24-bit length is split: the low 16 bits big-endian in bytes 12 and 13, the high 8 bits
	// in byte 14. A length of 0x012345 is stored as 23 45 01.
	entry->length = get_be16(&base[12]) | (uint32_t(base[14]) << 16);
	entry->flags = base[15];
}

void map_assemble(uint8_t *base, const chd_map_entry *entry)
{
	put_be64(&base[0], entry->offset);
	put_be32(&base[8], entry->crc);
	put_be16(&base[12], uint16_t(entry->length));
	base[14] = uint8_t(entry->length >> 16);
	base[15] = entry->flags;
}

// Unpacks a version 1 or 2 entry: the low 44 bits are the file offset, the top 20 bits the length.
// There is no type field, so a length equal to the hunk size means uncompressed, and no CRC, which
// the flag records.
void map_extract_old(const uint8_t *base, chd_map_entry *entry, uint32_t hunkbytes)
{
	const uint64_t value = get_be64(base);
	entry->offset = value & 0xfffffffffffULL;
	entry->crc = 0;
	entry->length = uint32_t(value >> 44);
	entry->flags = MAP_ENTRY_FLAG_NO_CRC
			| ((entry->length == hunkbytes) ? MAP_ENTRY_TYPE_UNCOMPRESSED : MAP_ENTRY_TYPE_COMPRESSED);
}

// Loads the whole map into memory in blocks of up to 512 entries, so the stack buffer stays small.
// The map follows the header directly. On failure the map pointer is null again, so chd_close has
// nothing left to free twice.
chd_error map_read(chd_file *chd)
{
	const uint32_t entrysize = (chd->header.version < 3) ? OLD_MAP_ENTRY_SIZE : MAP_ENTRY_SIZE;
	const uint32_t total = chd->header.totalhunks;

	// a file too short for the map fails as its read would, without a huge allocation
	const uint64_t mapend = uint64_t(chd->header.length) + uint64_t(total) * entrysize;
	if (corefile_size(chd->file) < mapend)
		return CHDERR_READ_ERROR;

	chd->map = static_cast<chd_map_entry *>(std::malloc(sizeof(chd_map_entry) * size_t(total)));
	if (chd->map == nullptr)
		return CHDERR_OUT_OF_MEMORY;

	uint8_t raw[MAP_STACK_ENTRIES * MAP_ENTRY_SIZE];
	uint64_t fileoffset = chd->header.length;
	uint64_t maxoffset = 0;
	chd_error err = CHDERR_NONE;

	for (uint32_t i = 0; i < total; i += MAP_STACK_ENTRIES)
	{
		// The last block may be short: 1000 hunks are read as 512 and then 488 entries.
		const uint32_t entries = (total - i < MAP_STACK_ENTRIES) ? (total - i) : MAP_STACK_ENTRIES;
		corefile_seek(chd->file, int64_t(fileoffset), SEEK_SET);
		if (corefile_read(chd->file, raw, entries * entrysize) != entries * entrysize)
		{
			err = CHDERR_READ_ERROR;
			goto cleanup;
		}
		fileoffset += uint64_t(entries) * entrysize;

		for (uint32_t j = 0; j < entries; j++)
		{
			chd_map_entry &entry = chd->map[i + j];
			if (entrysize == MAP_ENTRY_SIZE)
				map_extract(&raw[j * MAP_ENTRY_SIZE], &entry);
			else
				map_extract_old(&raw[j * OLD_MAP_ENTRY_SIZE], &entry, chd->header.hunkbytes);

			const uint8_t type = entry.flags & MAP_ENTRY_FLAG_TYPE_MASK;
			if (type == MAP_ENTRY_TYPE_COMPRESSED || type == MAP_ENTRY_TYPE_UNCOMPRESSED)
			{
				// Tracks the furthest byte that stored data reaches. A sum that wraps around
				// becomes the largest possible value, which then fails the comparison with the
				// file size below.
				const uint64_t end = entry.offset + entry.length;
				if (end > maxoffset || end < entry.offset)
					maxoffset = (end < entry.offset) ? ~uint64_t(0) : end;
			}
		}
	}

	{
		uint8_t cookie[MAP_ENTRY_SIZE];
		// The file position is already behind the last entry, so this read needs no seek. A
		// missing end mark or data that reaches past the end of the file rejects the image.
		if (corefile_read(chd->file, cookie, entrysize) != entrysize
				|| std::memcmp(cookie, END_OF_LIST_COOKIE, entrysize) != 0
				|| maxoffset > corefile_size(chd->file))
		{
			err = CHDERR_INVALID_FILE;
			goto cleanup;
		}
	}
	return CHDERR_NONE;

cleanup:
	std::free(chd->map);
	chd->map = nullptr;
	return err;
}

// Puts one in-memory entry back in its place in the file. It assumes the 16-byte entry layout,
// which holds for writable images because they must be of the current version.
chd_error map_write_entry(chd_file *chd, uint32_t hunknum)
{
	uint8_t raw[MAP_ENTRY_SIZE];
	map_assemble(raw, &chd->map[hunknum]);
	corefile_seek(chd->file, int64_t(chd->header.length + uint64_t(hunknum) * MAP_ENTRY_SIZE), SEEK_SET);
	if (corefile_write(chd->file, raw, MAP_ENTRY_SIZE) != MAP_ENTRY_SIZE)
		return CHDERR_WRITE_ERROR;
	return CHDERR_NONE;
}

/***************************************************************************
    Hunk reading
***************************************************************************/

// The table of copy-chain ends, made on first use; false when there is
// none (out of memory, or more hunks than it can name).
bool copyend_table(chd_file *chd)
{
	if (chd->copyend != nullptr)
		return true;
	const uint32_t total = chd->header.totalhunks;
	// Hunk numbers from here up would collide with the three marks stored in the same table.
	if (total >= COPY_END_WALKING)
		return false;
	chd->copyend = static_cast<uint32_t *>(std::malloc(sizeof(uint32_t) * size_t(total)));
	chd->copyendgen = static_cast<uint32_t *>(std::calloc(total, sizeof(uint32_t)));
	if (chd->copyend == nullptr || chd->copyendgen == nullptr)
	{
		std::free(chd->copyend);
		std::free(chd->copyendgen);
		chd->copyend = chd->copyendgen = nullptr;
		return false;
	}
	// The generations start at zero from calloc, so beginning at 1 makes each entry unknown.
	chd->copygen = 1;
	return true;
}

// Every chain end worked out so far is stale: the map's copy entries changed.
void copyend_invalidate(chd_file *chd)
{
	if (chd->copyend == nullptr)
		return;
	// Raising the generation outdates the entries without touching them. When the counter wraps to
	// 0, old values could match again, so the table is cleared and counting restarts at 1.
	if (++chd->copygen == 0)
	{
		std::memset(chd->copyendgen, 0, sizeof(uint32_t) * size_t(chd->header.totalhunks));
		chd->copygen = 1;
	}
}

// The first hunk along the chain of copies from hunknum that is not itself a
// copy, or a COPY_END mark for a chain that leaves the map or goes round.
// Each link is followed once per generation: the hunks on the path learn
// the end too.
uint32_t copy_chain_end(chd_file *chd, uint32_t hunknum)
{
	const uint32_t total = chd->header.totalhunks;
	if (!copyend_table(chd))
	{
		// without the table: a walk bounded by the map, since a longer chain goes round
		for (uint32_t steps = 0; ; steps++)
		{
			const chd_map_entry &entry = chd->map[hunknum];
			if ((entry.flags & MAP_ENTRY_FLAG_TYPE_MASK) != MAP_ENTRY_TYPE_SELF_HUNK)
				return hunknum;
			work_count(WORK_CHD_LINKS);
			if (entry.offset >= total)
				return COPY_END_OUT_OF_RANGE;
			// A chain without repeats can have at most as many links as there are hunks, so
			// reaching that many steps proves a cycle.
			if (steps >= total)
				return COPY_END_CYCLE;
			hunknum = uint32_t(entry.offset);
		}
	}

	uint32_t *end = chd->copyend, *gen = chd->copyendgen;
	const uint32_t current = chd->copygen;
	uint32_t node = hunknum, result;
	// First pass: mark each copy as being walked and move to its target. For hunks 5 and 6 that
	// copy each other, 5 and 6 are marked, then 5 is met again with the mark and the result is a
	// cycle. Meeting a hunk whose end is already known stops the walk early.
	for (;;)
	{
		const chd_map_entry &entry = chd->map[node];
		if ((entry.flags & MAP_ENTRY_FLAG_TYPE_MASK) != MAP_ENTRY_TYPE_SELF_HUNK)
		{
			result = node;
			break;
		}
		if (gen[node] == current)
		{
			// known, or on this very path: a cycle
			result = (end[node] == COPY_END_WALKING) ? COPY_END_CYCLE : end[node];
			break;
		}
		// The generation and the mark are set before moving on; without them a cycle would not be
		// recognized when the walk comes back.
		gen[node] = current;
		end[node] = COPY_END_WALKING;
		work_count(WORK_CHD_LINKS);
		if (entry.offset >= total)
		{
			result = COPY_END_OUT_OF_RANGE;
			break;
		}
		node = uint32_t(entry.offset);
	}

	// the hunks walked learn the end
	for (node = hunknum; gen[node] == current && end[node] == COPY_END_WALKING; )
	{
		// Second pass over the same links. It overwrites the marks, so on a cycle it stops once it
		// is back at a hunk that has already learned the result, and it also stops at the first
		// hunk that was not marked in this walk.
		end[node] = result;
		const uint64_t next = chd->map[node].offset;
		if (next >= total)
			break;
		node = uint32_t(next);
	}
	return result;
}

// Turns one map entry into hunk data at dest. The loop exists for copies: a hunk copied within the
// image or from the parent replaces the hunk number, or the image as well, and the lookup starts
// again. From then on file, compressed buffer and codec are those of the image reached.
chd_error hunk_read_into_memory(chd_file *chd, uint32_t hunknum, uint8_t *dest)
{
	chd_file *image = chd;

	for (;;)
	{
		if (hunknum >= image->header.totalhunks)
			return CHDERR_HUNK_OUT_OF_RANGE;

		const chd_map_entry &entry = image->map[hunknum];
		const uint32_t hunkbytes = image->header.hunkbytes;
		switch (entry.flags & MAP_ENTRY_FLAG_TYPE_MASK)
		{
			case MAP_ENTRY_TYPE_COMPRESSED:
				// the compressed-data buffer holds one hunk
				if (entry.length > hunkbytes)
					return CHDERR_INVALID_DATA;
				corefile_seek(image->file, int64_t(entry.offset), SEEK_SET);
				if (corefile_read(image->file, image->compressed, entry.length) != entry.length)
					return CHDERR_READ_ERROR;
				if (image->codecintf->decompress == nullptr)
					return CHDERR_NONE;
				return image->codecintf->decompress(image, entry.length, dest);

			case MAP_ENTRY_TYPE_UNCOMPRESSED:
				// Reads a full hunk whatever length the entry states, since dest is expected to
				// hold hunkbytes.
				corefile_seek(image->file, int64_t(entry.offset), SEEK_SET);
				if (corefile_read(image->file, dest, hunkbytes) != hunkbytes)
					return CHDERR_READ_ERROR;
				return CHDERR_NONE;

			case MAP_ENTRY_TYPE_MINI:
			{
				uint8_t pattern[8];
				// The offset field carries the pattern itself, not a file position. Big-endian
				// order matches get_be64 in the writer, so the bytes come back in their original
				// sequence.
				put_be64(pattern, entry.offset);
				const uint32_t first = (hunkbytes < 8) ? hunkbytes : 8;
				std::memcpy(dest, pattern, first);
				// Each byte copies the one 8 places before it, which repeats the pattern and also
				// handles a hunk size that is not a multiple of 8.
				for (uint32_t i = 8; i < hunkbytes; i++)
					dest[i] = dest[i - 8];
				return CHDERR_NONE;
			}

			case MAP_ENTRY_TYPE_SELF_HUNK:
				if (entry.offset >= image->header.totalhunks)
					return CHDERR_HUNK_OUT_OF_RANGE;
				if (uint32_t(entry.offset) == image->cachehunk && dest == image->cache)
					return CHDERR_NONE;
				// every hunk along the chain holds the same data: go to its end
				hunknum = copy_chain_end(image, hunknum);
				// The two marks are tested before the value is used as a hunk number; the loop
				// then reads the hunk at the end of the chain, which is not a copy within this
				// image.
				if (hunknum == COPY_END_OUT_OF_RANGE)
					return CHDERR_HUNK_OUT_OF_RANGE;
				if (hunknum == COPY_END_CYCLE)
					return CHDERR_INVALID_DATA;
				break;

			case MAP_ENTRY_TYPE_PARENT_HUNK:
				if (image->parent == nullptr)
					return CHDERR_REQUIRES_PARENT;
				if (entry.offset >= image->parent->header.totalhunks)
					return CHDERR_HUNK_OUT_OF_RANGE;
				// The offset is a hunk number in the parent, taken before the image is switched. A
				// parent hunk may itself come from the parent's own parent, and the loop follows
				// that too.
				hunknum = uint32_t(entry.offset);
				image = image->parent;
				break;

			default:
				return CHDERR_NONE;
		}
	}
}

/***************************************************************************
    CRC table and match search
***************************************************************************/

void crcmap_free(chd_file *chd)
{
	if (chd->crctable == nullptr)
		return;
	std::free(chd->crctable->entries);
	std::free(chd->crctable);
	chd->crctable = nullptr;
}

// Takes the highest free entry and puts it at the head of its bucket. Without a table or a free
// entry the hunk is simply not indexed, which costs matches but no correctness. The map entry must
// already hold the final CRC.
void crcmap_add_entry(chd_file *chd, uint32_t hunknum)
{
	crcmap *table = chd->crctable;
	if (table == nullptr || table->freecount == 0)
		return;
	const uint32_t index = --table->freecount;
	const uint32_t bucket = chd->map[hunknum].crc % CRCMAP_HASH_SIZE;
	table->entries[index].hunknum = hunknum;
	table->entries[index].next = table->bucket[bucket];
	table->bucket[bucket] = index;
}

// Out of memory leaves the image without a table; searches then scan the map.
void crcmap_init(chd_file *chd, bool prepopulate)
{
	crcmap_free(chd);
	auto *table = static_cast<crcmap *>(std::malloc(sizeof(crcmap)));
	if (table == nullptr)
		return;
	table->entries = static_cast<crcmap_entry *>(std::malloc(sizeof(crcmap_entry) * size_t(chd->header.totalhunks)));
	if (table->entries == nullptr)
	{
		std::free(table);
		return;
	}
	// One entry per hunk is enough for each hunk to be added once.
	table->freecount = chd->header.totalhunks;
	for (uint32_t i = 0; i < CRCMAP_HASH_SIZE; i++)
		table->bucket[i] = NO_HUNK;
	chd->crctable = table;

	// Used for a parent, whose hunks are complete already; the image being compressed starts empty
	// and adds its hunks as they are written.
	if (prepopulate)
		for (uint32_t hunknum = 0; hunknum < chd->header.totalhunks; hunknum++)
			crcmap_add_entry(chd, hunknum);
}

// Does hunknum hold exactly this data? Reads it into the compare buffer.
bool crcmap_candidate_matches(chd_file *chd, uint32_t hunknum, uint32_t crc, const uint8_t *rawdata)
{
	const chd_map_entry &entry = chd->map[hunknum];
	// The cheap test comes first and spares most reads. An equal CRC does not prove equal data, so
	// the bytes are still compared below.
	if (entry.crc != crc || (entry.flags & MAP_ENTRY_FLAG_NO_CRC)
			|| (entry.flags & MAP_ENTRY_FLAG_TYPE_MASK) == MAP_ENTRY_TYPE_INVALID)
		return false;
	if (chd->comparehunk != hunknum)
	{
		// The compare buffer is about to be overwritten, and a failed read must not leave it under
		// the old number. On success the number is kept, so testing the same hunk again needs no
		// second read.
		chd->comparehunk = NO_HUNK;
		if (hunk_read_into_memory(chd, hunknum, chd->compare) != CHDERR_NONE)
			return false;
		chd->comparehunk = hunknum;
	}
	return std::memcmp(chd->compare, rawdata, chd->header.hunkbytes) == 0;
}

// An earlier hunk with the same CRC and data, or NO_HUNK; never lasthunk itself.
uint32_t crcmap_find_hunk(chd_file *chd, uint32_t lasthunk, uint32_t crc, const uint8_t *rawdata)
{
	if (chd->crctable != nullptr)
	{
		const crcmap *table = chd->crctable;
		// A bucket also holds hunks whose CRC differs but falls in the same slot; the candidate
		// test sorts these out.
		for (uint32_t index = table->bucket[crc % CRCMAP_HASH_SIZE]; index != NO_HUNK; index = table->entries[index].next)
		{
			const uint32_t hunknum = table->entries[index].hunknum;
			if (hunknum != lasthunk && crcmap_candidate_matches(chd, hunknum, crc, rawdata))
				return hunknum;
		}
		return NO_HUNK;
	}

	// Without a table, the hunk already in the compare buffer is tried first because it needs no
	// file access.
	if (chd->comparehunk < chd->header.totalhunks && chd->comparehunk != lasthunk
			&& crcmap_candidate_matches(chd, chd->comparehunk, crc, rawdata))
		return chd->comparehunk;

	// The scan covers the hunks before lasthunk. A search in the parent passes NO_HUNK, which is
	// above any valid count here and so widens the scan to the whole map.
	const uint32_t last = (lasthunk < chd->header.totalhunks) ? lasthunk : chd->header.totalhunks;
	for (uint32_t hunknum = 0; hunknum < last; hunknum++)
		if (crcmap_candidate_matches(chd, hunknum, crc, rawdata))
			return hunknum;
	return NO_HUNK;
}

/***************************************************************************
    Hunk writing
***************************************************************************/

chd_error hunk_write_from_memory(chd_file *chd, uint32_t hunknum, const uint8_t *src)
{
	// Chooses how to store one hunk, from cheapest to dearest: pattern, copy within the image,
	// copy from the parent, compressed data, plain data. The first three use the map entry alone
	// and add no hunk data to the file. A null src means the codec supplies the data itself, so
	// the forms that compare bytes are skipped.
	if (hunknum >= chd->header.totalhunks)
		return CHDERR_HUNK_OUT_OF_RANGE;

	const uint32_t hunkbytes = chd->header.hunkbytes;
	const codec_interface *codec = chd->codecintf;
	chd_map_entry newentry = {};
	newentry.crc = (src != nullptr) ? hunk_crc(src, hunkbytes) : 0;
	uint8_t type = MAP_ENTRY_TYPE_INVALID;

	// cheaper forms: a repeated pattern, or a copy of another hunk
	if (src != nullptr && !codec->lossy && chd->header.compression > CHDCOMPRESSION_ZLIB)
	{
		// Tests whether each byte equals the one 8 before it. A hunk filled with 0x20 passes and
		// is stored as the pattern 0x2020202020202020 in the offset field. Hunks shorter than 8
		// bytes are excluded because get_be64 reads 8.
		bool mini = hunkbytes >= 8;
		for (uint32_t i = 8; mini && i < hunkbytes; i++)
			mini = (src[i] == src[i - 8]);
		if (mini)
		{
			type = MAP_ENTRY_TYPE_MINI;
			newentry.offset = get_be64(src);
		}
		if (type == MAP_ENTRY_TYPE_INVALID)
		{
			// The hunk's own number is passed so that it cannot be recorded as a copy of itself.
			const uint32_t match = crcmap_find_hunk(chd, hunknum, newentry.crc, src);
			if (match != NO_HUNK)
			{
				type = MAP_ENTRY_TYPE_SELF_HUNK;
				newentry.offset = match;
			}
		}
		if (type == MAP_ENTRY_TYPE_INVALID && chd->parent != nullptr)
		{
			// The parent numbers its hunks separately, so no hunk has to be left out and NO_HUNK
			// is passed.
			const uint32_t match = crcmap_find_hunk(chd->parent, NO_HUNK, newentry.crc, src);
			if (match != NO_HUNK)
			{
				type = MAP_ENTRY_TYPE_PARENT_HUNK;
				newentry.offset = match;
			}
		}
	}

	// whatever holds the hunk number is stale from here on
	if (chd->cachehunk == hunknum)
		chd->cachehunk = NO_HUNK;
	if (chd->comparehunk == hunknum)
		chd->comparehunk = NO_HUNK;

	// Remembers that the cache holds the decoded hunk, so that cachehunk is set only after the map
	// entry is in place.
	bool decoded_in_cache = false;
	if (type == MAP_ENTRY_TYPE_INVALID)
	{
		const uint8_t *data = nullptr;
		uint32_t length = 0;
		chd_error err = CHDERR_COMPRESSION_ERROR;
		if (codec->compress != nullptr)
			err = codec->compress(chd, src, &length);
		// Here the source bytes differ from what a read returns, or there are none. The result is
		// decoded at once into the cache, and its CRC replaces the one taken from src; otherwise
		// verification would compare against data nobody can read back.
		if (err == CHDERR_NONE && (src == nullptr || codec->lossy))
		{
			// store the CRC of what a reader will get back
			chd->cachehunk = NO_HUNK;
			err = (codec->decompress != nullptr) ? codec->decompress(chd, length, chd->cache) : CHDERR_DECOMPRESSION_ERROR;
			if (err == CHDERR_NONE)
			{
				newentry.crc = hunk_crc(chd->cache, hunkbytes);
				decoded_in_cache = true;
			}
		}
		if (err == CHDERR_NONE)
		{
			type = MAP_ENTRY_TYPE_COMPRESSED;
			data = chd->compressed;
		}
		else
		{
			// without data there is nothing to store uncompressed
			if (src == nullptr)
				return CHDERR_COMPRESSION_ERROR;
			// Compression failed or did not pay off, so the hunk is stored as it came. If decoding
			// a lossy result failed, this path is taken as well, and the CRC is still that of src.
			type = MAP_ENTRY_TYPE_UNCOMPRESSED;
			data = src;
			length = hunkbytes;
		}

		// reuse the old place when the data fits; otherwise append
		const chd_map_entry &old = chd->map[hunknum];
		// Only compressed and uncompressed entries have a place in the file; in the other types
		// the offset is a pattern or a hunk number. If the old entry has 3000 bytes, new data of
		// 2500 goes into the same place, while 3500 goes to the end of the file.
		const uint8_t oldtype = old.flags & MAP_ENTRY_FLAG_TYPE_MASK;
		uint64_t offset;
		if ((oldtype == MAP_ENTRY_TYPE_COMPRESSED || oldtype == MAP_ENTRY_TYPE_UNCOMPRESSED)
				&& old.offset != 0 && old.length >= length)
			offset = old.offset;
		else
			offset = corefile_size(chd->file);

		corefile_seek(chd->file, int64_t(offset), SEEK_SET);
		if (corefile_write(chd->file, data, length) != length)
			return CHDERR_WRITE_ERROR;
		newentry.offset = offset;
		newentry.length = length;
	}

	// a copy made or undone changes where chains end
	if (type == MAP_ENTRY_TYPE_SELF_HUNK || (chd->map[hunknum].flags & MAP_ENTRY_FLAG_TYPE_MASK) == MAP_ENTRY_TYPE_SELF_HUNK)
		copyend_invalidate(chd);
	// The file receives the hunk data before the map entry, so an entry never points at data whose
	// write reported failure.
	newentry.flags = type;
	chd->map[hunknum] = newentry;
	// The cache was filled by the decode step above. chd_compress_hunk depends on it to sum the
	// decoded bytes.
	if (decoded_in_cache)
		chd->cachehunk = hunknum;
	return map_write_entry(chd, hunknum);
}

/***************************************************************************
    Asynchronous operations
***************************************************************************/

void wait_for_pending_async(chd_file *chd)
{
	// Waits for the queued operation but leaves the item in place, so its result can still be
	// collected later. Calling it again after completion is harmless.
	if (chd->workitem == nullptr)
		return;
	osd_ticks_now();
	if (!osd_workitem_wait(chd->workitem, 10 * osd_ticks_rate()))
		osd_debugger_break("Pending async operation never completed!");
}

void *async_read_callback(void *param, int)
{
	auto *chd = static_cast<chd_file *>(param);
	// The error code travels through the work item's pointer-sized result; chd_async_complete
	// casts it back.
	return reinterpret_cast<void *>(intptr_t(hunk_read_into_memory(chd, chd->async_hunknum, static_cast<uint8_t *>(chd->async_buffer))));
}

void *async_write_callback(void *param, int)
{
	auto *chd = static_cast<chd_file *>(param);
	return reinterpret_cast<void *>(intptr_t(hunk_write_from_memory(chd, chd->async_hunknum, static_cast<const uint8_t *>(chd->async_buffer))));
}

chd_error queue_async(chd_file *chd, uint32_t hunknum, void *buffer, bool write)
{
	// Shared path of the asynchronous read and write. A return of CHDERR_OPERATION_PENDING means
	// the result must be fetched with chd_async_complete; another value is the final result. The
	// buffer must stay valid until the operation is done.
	if (!valid_handle(chd))
		return CHDERR_INVALID_PARAMETER;
	if (hunknum >= chd->header.totalhunks)
		return CHDERR_HUNK_OUT_OF_RANGE;
	wait_for_pending_async(chd);

	// The callback receives just the handle and takes its arguments from these fields, which is
	// why an earlier operation has to finish before they are overwritten.
	chd->async_hunknum = hunknum;
	chd->async_buffer = buffer;
	if (chd->workqueue == nullptr)
		chd->workqueue = osd_workqueue_create(WORK_QUEUE_FLAG_IO);
	// A finished item whose result was not collected still occupies the single slot. The new
	// operation then runs directly in the caller, as it does when no queue or item can be created.
	if (chd->workqueue != nullptr && chd->workitem == nullptr)
	{
		chd->workitem = osd_workqueue_add_items(chd->workqueue, write ? async_write_callback : async_read_callback, 1, chd, 0, 0);
		if (chd->workitem != nullptr)
			return CHDERR_OPERATION_PENDING;
	}
	return write ? hunk_write_from_memory(chd, hunknum, static_cast<const uint8_t *>(buffer))
	             : hunk_read_into_memory(chd, hunknum, static_cast<uint8_t *>(buffer));
}

/***************************************************************************
    Metadata
***************************************************************************/

// Upper bound on chain length: entries are at least 16 bytes apart.
uint64_t metadata_chain_limit(chd_file *chd)
{
	return corefile_size(chd->file) / METADATA_HEADER_SIZE + 1;
}

// Reads the 16 stored bytes: tag, flags, 24-bit length and offset of the next entry. The file
// position is left at the start of the entry's data, which metadata_compute_hash uses to read on
// without a seek.
bool metadata_read_header(chd_file *chd, uint64_t offset, metadata_entry *entry)
{
	work_count(WORK_CHD_LINKS);
	uint8_t raw[METADATA_HEADER_SIZE];
	corefile_seek(chd->file, int64_t(offset), SEEK_SET);
	if (corefile_read(chd->file, raw, METADATA_HEADER_SIZE) != METADATA_HEADER_SIZE)
		return false;
	entry->metatag = get_be32(&raw[0]);
	entry->flags = raw[4];
	entry->length = get_be24(&raw[5]);
	entry->next = get_be64(&raw[8]);
	return true;
}

// Whether the chain ends: an entry that names itself or an earlier entry as
// the next would send every walk round and round. Brent's cycle search needs
// no memory and a few header reads per entry; an entry that cannot be read
// ends the chain, as it ends every walk.
chd_error metadata_check_chain(chd_file *chd)
{
	// The hare reads one entry per step while the tortoise waits, and the tortoise jumps to the
	// hare after 1, 2, 4 and so on steps. For A to B to A: the tortoise moves to B after the first
	// step, the hare goes to A, and on reaching B again the two meet.
	uint64_t tortoise = chd->header.metaoffset, hare = tortoise;
	uint64_t power = 1, length = 0;
	while (hare != 0)
	{
		metadata_entry entry;
		if (!metadata_read_header(chd, hare, &entry))
			break;
		hare = entry.next;
		if (hare == tortoise)
			return CHDERR_INVALID_METADATA;
		if (++length == power)
		{
			tortoise = hare;
			power *= 2;
			length = 0;
		}
	}
	return CHDERR_NONE;
}

// Returns the metaindex-th entry with the given tag, counting from 0; the wildcard tag counts all
// entries. When nothing is found, prev names the last entry that could be read, or 0 for an empty
// chain, which is just where an append has to link.
chd_error metadata_find_entry(chd_file *chd, uint32_t metatag, uint32_t metaindex, metadata_entry *entry)
{
	entry->offset = chd->header.metaoffset;
	entry->prev = 0;
	uint64_t limit = metadata_chain_limit(chd);

	while (entry->offset != 0)
	{
		if (limit-- == 0)
			return CHDERR_INVALID_METADATA;
		if (!metadata_read_header(chd, entry->offset, entry))
			break;
		if (metatag == CHDMETATAG_WILDCARD || entry->metatag == metatag)
		{
			if (metaindex == 0)
				return CHDERR_NONE;
			metaindex--;
		}
		// Recorded before moving on, since the file stores no backward link and replacing an entry
		// needs its predecessor.
		entry->prev = entry->offset;
		entry->offset = entry->next;
	}
	return CHDERR_METADATA_NOT_FOUND;
}

// Redirects the link that leads to an entry. For the first entry that link is in the image header;
// otherwise the predecessor's header is read and written back with only its next field changed.
chd_error metadata_set_previous_next(chd_file *chd, uint64_t prevoffset, uint64_t nextoffset)
{
	if (prevoffset == 0)
	{
		chd->header.metaoffset = nextoffset;
		return header_write(chd->file, &chd->header);
	}

	uint8_t raw[METADATA_HEADER_SIZE];
	corefile_seek(chd->file, int64_t(prevoffset), SEEK_SET);
	if (corefile_read(chd->file, raw, METADATA_HEADER_SIZE) != METADATA_HEADER_SIZE)
		return CHDERR_READ_ERROR;
	put_be64(&raw[8], nextoffset);
	corefile_seek(chd->file, int64_t(prevoffset), SEEK_SET);
	if (corefile_write(chd->file, raw, METADATA_HEADER_SIZE) != METADATA_HEADER_SIZE)
		return CHDERR_WRITE_ERROR;
	return CHDERR_NONE;
}

// A new entry at the end of the file, linked after prev (0: the header);
// next is its own next entry.
chd_error metadata_append(chd_file *chd, uint64_t prev, uint64_t next, uint32_t metatag, uint8_t flags,
                          const void *data, uint32_t length, uint64_t *placed)
{
	const uint64_t offset = corefile_size(chd->file);
	uint8_t raw[METADATA_HEADER_SIZE];
	put_be32(&raw[0], metatag);
	raw[4] = flags;
	put_be24(&raw[5], length);
	put_be64(&raw[8], next);

	// The entry is written complete before anything points to it. If a write fails, the chain
	// still has its old links and the new bytes are just unreferenced.
	corefile_seek(chd->file, int64_t(offset), SEEK_SET);
	if (corefile_write(chd->file, raw, METADATA_HEADER_SIZE) != METADATA_HEADER_SIZE
			|| corefile_write(chd->file, data, length) != length)
		return CHDERR_WRITE_ERROR;
	if (placed != nullptr)
		*placed = offset;
	// Passes the by-value prev, so a caller may receive the new offset in the same variable it
	// passed as prev, as chd_clone_metadata does.
	return metadata_set_previous_next(chd, prev, offset);
}

chd_error metadata_compute_hash(chd_file *chd, const uint8_t *rawsha1, uint8_t *finalsha1);

// After a metadata change: the overall SHA-1 again and the header with it.
// The result is the first error, that of the change or of the header write;
// when the SHA-1 cannot be computed the header is left as it is.
chd_error metadata_finish_change(chd_file *chd, chd_error err)
{
	uint8_t sha1[CHD_SHA1_BYTES];
	if (metadata_compute_hash(chd, chd->header.rawsha1, sha1) == CHDERR_NONE)
	{
		std::memcpy(chd->header.sha1, sha1, CHD_SHA1_BYTES);
		const chd_error headererr = header_write(chd->file, &chd->header);
		if (err == CHDERR_NONE)
			err = headererr;
	}
	return err;
}

chd_error metadata_read(chd_file *chd, uint32_t searchtag, uint32_t searchindex, void *output, uint32_t outputlen,
                        uint32_t *resultlen, uint32_t *resulttag, uint8_t *resultflags)
{
	// Finds an entry and copies as much of its data as fits. The public call waits for a pending
	// operation and then comes here; the codec callback comes here directly, because waiting
	// inside the queued operation would be waiting for itself.
	metadata_entry entry;
	chd_error err = metadata_find_entry(chd, searchtag, searchindex, &entry);
	if (err != CHDERR_NONE)
	{
		// old images carry their geometry in the header
		if (err == CHDERR_METADATA_NOT_FOUND && chd->header.version < 3 && searchindex == 0
				&& (searchtag == CHDMETATAG_WILDCARD || searchtag == HARD_DISK_METADATA_TAG))
		{
			char faux[256];
			// The last value is the sector length: with 8 sectors in a hunk of 4096 bytes it is
			// 512. header_validate has made sure that the divisor is not zero for these versions.
			const int len = std::snprintf(faux, sizeof(faux), HARD_DISK_METADATA_FORMAT,
					int(chd->header.obsolete_cylinders), int(chd->header.obsolete_heads),
					int(chd->header.obsolete_sectors), int(chd->header.hunkbytes / chd->header.obsolete_hunksize));
			const uint32_t fauxlen = uint32_t(len) + 1;
			if (output != nullptr)
				std::memcpy(output, faux, (outputlen < fauxlen) ? outputlen : fauxlen);
			if (resultlen != nullptr)
				*resultlen = fauxlen;
			if (resulttag != nullptr)
				*resulttag = HARD_DISK_METADATA_TAG;
			return CHDERR_NONE;
		}
		return err;
	}

	// The copy is cut to the caller's buffer, but the reported length is that of the entry, so a
	// larger value than outputlen tells the caller the data was truncated. A length of 0 allows a
	// query without a buffer.
	const uint32_t count = (outputlen < entry.length) ? outputlen : entry.length;
	if (count != 0)
	{
		if (output == nullptr)
			return CHDERR_INVALID_PARAMETER;
		corefile_seek(chd->file, int64_t(entry.offset + METADATA_HEADER_SIZE), SEEK_SET);
		if (corefile_read(chd->file, output, count) != count)
			return CHDERR_READ_ERROR;
	}
	if (resultlen != nullptr)
		*resultlen = entry.length;
	if (resulttag != nullptr)
		*resulttag = entry.metatag;
	if (resultflags != nullptr)
		*resultflags = entry.flags;
	return CHDERR_NONE;
}

// Orders by tag and then by digest, as the bytes lie in the record. This gives one fixed order
// independent of the position of the entries in the chain.
int metadata_hash_compare(const void *a, const void *b)
{
	return std::memcmp(a, b, sizeof(metadata_hash));
}

// SHA-1 over the raw SHA-1 and the sorted (tag, SHA-1) records of the
// checksummed metadata entries.
chd_error metadata_compute_hash(chd_file *chd, const uint8_t *rawsha1, uint8_t *finalsha1)
{
	// Before version 4 the overall digest does not cover metadata, so the raw one is passed
	// through.
	if (chd->header.version < 4)
	{
		std::memcpy(finalsha1, rawsha1, CHD_SHA1_BYTES);
		return CHDERR_NONE;
	}

	metadata_hash *hashes = nullptr;
	uint32_t hashcount = 0, hashalloc = 0;
	chd_error err = CHDERR_NONE;
	uint64_t limit = metadata_chain_limit(chd);

	// The limit ends the walk even if the chain should go round. An entry whose header cannot be
	// read ends it too, and the digest then covers the entries before it.
	for (uint64_t offset = chd->header.metaoffset; offset != 0 && limit-- != 0; )
	{
		metadata_entry entry;
		if (!metadata_read_header(chd, offset, &entry))
			break;
		offset = entry.next;
		if (!(entry.flags & CHD_MDFLAGS_CHECKSUM))
			continue;

		if (hashcount == hashalloc)
		{
			auto *grown = static_cast<metadata_hash *>(std::realloc(hashes, sizeof(metadata_hash) * (hashalloc + METADATA_HASH_GROW)));
			if (grown == nullptr)
			{
				err = CHDERR_OUT_OF_MEMORY;
				break;
			}
			hashes = grown;
			hashalloc += METADATA_HASH_GROW;
		}

		// Allocates at least one byte, because malloc(0) may return null and an empty entry would
		// then look like a memory failure.
		auto *data = static_cast<uint8_t *>(std::malloc(entry.length ? entry.length : 1));
		if (data == nullptr)
		{
			err = CHDERR_OUT_OF_MEMORY;
			break;
		}
		// Relies on the position that metadata_read_header left behind the header; a seek or read
		// placed in between would hash the wrong bytes.
		if (corefile_read(chd->file, data, entry.length) != entry.length)
		{
			std::free(data);
			err = CHDERR_READ_ERROR;
			break;
		}

		metadata_hash &record = hashes[hashcount++];
		put_be32(record.tag, entry.metatag);
		sha1_context sha;
		sha1_start(&sha);
		sha1_feed(&sha, entry.length, data);
		sha1_finish(&sha);
		sha1_read_digest(&sha, CHD_SHA1_BYTES, record.sha1);
		std::free(data);
	}

	if (err == CHDERR_NONE)
	{
		// Without sorting, an entry that was moved to the end of the chain because it grew would
		// change the digest through its position alone.
		if (hashcount != 0)
			std::qsort(hashes, hashcount, sizeof(metadata_hash), metadata_hash_compare);
		sha1_context sha;
		sha1_start(&sha);
		sha1_feed(&sha, CHD_SHA1_BYTES, rawsha1);
		if (hashcount != 0)
			sha1_feed(&sha, sizeof(metadata_hash) * hashcount, hashes);
		sha1_finish(&sha);
		sha1_read_digest(&sha, CHD_SHA1_BYTES, finalsha1);
	}
	std::free(hashes);
	return err;
}

/***************************************************************************
    Creation
***************************************************************************/

chd_error write_initial_map(corefile *file, const chd_header *header, chd_file *parent)
{
	// Writes a map for an image without data of its own. Each hunk reads as zeros or as the
	// parent's hunk with the same number, so the file is usable before the first write. The parent
	// needs at least as many hunks as the new image.
	uint8_t raw[MAP_STACK_ENTRIES * MAP_ENTRY_SIZE];
	corefile_seek(file, header->length, SEEK_SET);

	for (uint32_t i = 0; i < header->totalhunks; i += MAP_STACK_ENTRIES)
	{
		const uint32_t entries = (header->totalhunks - i < MAP_STACK_ENTRIES) ? (header->totalhunks - i) : MAP_STACK_ENTRIES;
		for (uint32_t j = 0; j < entries; j++)
		{
			chd_map_entry entry = {};
			if (parent != nullptr)
			{
				// reads as the parent's hunk until written
				entry.offset = i + j;
				entry.crc = parent->map[i + j].crc;
				entry.flags = MAP_ENTRY_TYPE_PARENT_HUNK;
			}
			else
			{
				// a zero pattern
				entry.flags = MAP_ENTRY_TYPE_MINI | MAP_ENTRY_FLAG_NO_CRC;
			}
			map_assemble(&raw[j * MAP_ENTRY_SIZE], &entry);
		}
		if (corefile_write(file, raw, entries * MAP_ENTRY_SIZE) != entries * MAP_ENTRY_SIZE)
			return CHDERR_WRITE_ERROR;
	}

	// map_read refuses a map without this mark after its last entry.
	if (corefile_write(file, END_OF_LIST_COOKIE, MAP_ENTRY_SIZE) != MAP_ENTRY_SIZE)
		return CHDERR_WRITE_ERROR;
	return CHDERR_NONE;
}

} // anonymous namespace

/***************************************************************************
    Opening and closing
***************************************************************************/

chd_error chd_open(const char *filename, int mode, chd_file *parent, chd_file **chd)
{
	if (chd != nullptr)
		*chd = nullptr;
	if (filename == nullptr || chd == nullptr || (mode != CHD_OPEN_READ && mode != CHD_OPEN_READWRITE))
		return CHDERR_INVALID_PARAMETER;

	corefile *file = nullptr;
	const uint32_t flags = (mode == CHD_OPEN_READ) ? FOPEN_READ : (FOPEN_READ | FOPEN_WRITE);
	if (corefile_open(filename, flags, &file) != FILERR_NONE)
		return CHDERR_FILE_NOT_FOUND;

	// chd_open_file does not take over the file, so it is closed here on failure. Ownership is set
	// only after success; setting it earlier would close the file twice.
	chd_error err = chd_open_file(file, mode, parent, chd);
	if (err != CHDERR_NONE)
	{
		corefile_close(file);
		return err;
	}
	(*chd)->owns_file = 1;
	return CHDERR_NONE;
}

// Builds the handle in steps, each relying on the checks before it. On an error the partly built
// handle is closed and the output pointer stays null; the file remains the caller's in either
// case.
chd_error chd_open_file(corefile *file, int mode, chd_file *parent, chd_file **chd)
{
	if (chd != nullptr)
		*chd = nullptr;
	if (file == nullptr || chd == nullptr || (parent != nullptr && !valid_handle(parent)))
		return CHDERR_INVALID_PARAMETER;

	auto *newchd = static_cast<chd_file *>(std::calloc(1, sizeof(chd_file)));
	if (newchd == nullptr)
		return CHDERR_OUT_OF_MEMORY;
	newchd->cookie = COOKIE_VALUE;
	newchd->file = file;
	newchd->parent = parent;
	newchd->cachehunk = NO_HUNK;
	newchd->comparehunk = NO_HUNK;

	chd_error err = header_read(file, &newchd->header);
	if (err == CHDERR_NONE)
		err = header_validate(&newchd->header);
	if (err != CHDERR_NONE)
		goto cleanup;

	if (mode == CHD_OPEN_READWRITE)
	{
		// hunk_write_from_memory and the metadata code write the current layout, so an older image
		// can only be opened for reading.
		if (!(newchd->header.flags & CHDFLAGS_IS_WRITEABLE))
			err = CHDERR_FILE_NOT_WRITEABLE;
		else if (newchd->header.version != CHD_HEADER_VERSION)
			err = CHDERR_UNSUPPORTED_VERSION;
		if (err != CHDERR_NONE)
			goto cleanup;
	}

	if (parent != nullptr)
	{
		const chd_header &ph = parent->header;
		// A digest is compared only when both sides have one. Version 4 headers carry no MD5, so
		// there the SHA-1 decides.
		if (!all_zero(newchd->header.parentmd5, CHD_MD5_BYTES) && !all_zero(ph.md5, CHD_MD5_BYTES)
				&& std::memcmp(newchd->header.parentmd5, ph.md5, CHD_MD5_BYTES) != 0)
			err = CHDERR_INVALID_PARENT;
		else if (!all_zero(newchd->header.parentsha1, CHD_SHA1_BYTES) && !all_zero(ph.sha1, CHD_SHA1_BYTES)
				&& std::memcmp(newchd->header.parentsha1, ph.sha1, CHD_SHA1_BYTES) != 0)
			err = CHDERR_INVALID_PARENT;
		// parent hunks are read into buffers of this image's hunk size
		else if (ph.hunkbytes != newchd->header.hunkbytes)
			err = CHDERR_INVALID_PARENT;
		if (err != CHDERR_NONE)
			goto cleanup;
	}
	else if (newchd->header.flags & CHDFLAGS_HAS_PARENT)
	{
		err = CHDERR_REQUIRES_PARENT;
		goto cleanup;
	}

	err = map_read(newchd);
	if (err == CHDERR_NONE)
		err = metadata_check_chain(newchd);
	if (err != CHDERR_NONE)
		goto cleanup;

	// One hunk each. The compressed buffer needs no more, since entries longer than a hunk are
	// refused on reading and the deflater is limited to one hunk of output. They must exist before
	// the codec starts, because av_init hands out the compressed buffer.
	newchd->cache = static_cast<uint8_t *>(std::malloc(newchd->header.hunkbytes));
	newchd->compare = static_cast<uint8_t *>(std::malloc(newchd->header.hunkbytes));
	newchd->compressed = static_cast<uint8_t *>(std::malloc(newchd->header.hunkbytes));
	if (newchd->cache == nullptr || newchd->compare == nullptr || newchd->compressed == nullptr)
	{
		err = CHDERR_OUT_OF_MEMORY;
		goto cleanup;
	}

	if (newchd->header.compression >= CHDCOMPRESSION_MAX)
	{
		err = CHDERR_UNSUPPORTED_FORMAT;
		goto cleanup;
	}
	newchd->codecintf = &codec_interfaces[newchd->header.compression];
	if (newchd->codecintf->init != nullptr)
	{
		// A codec that fails here cleans up after itself or leaves null codec data, so the free
		// call made by chd_close finds nothing to release.
		err = newchd->codecintf->init(newchd);
		if (err != CHDERR_NONE)
			goto cleanup;
	}

	*chd = newchd;
	return CHDERR_NONE;

cleanup:
	// Works at each stage, since whatever was not reached is still null from calloc.
	chd_close(newchd);
	return err;
}

void chd_close(chd_file *chd)
{
	if (!valid_handle(chd))
		return;

	// Waits first, as a queued operation still uses the buffers, the codec and the file released
	// below. The parent image is left open.
	wait_for_pending_async(chd);
	if (chd->workitem != nullptr)
		osd_workitem_release(chd->workitem);
	if (chd->workqueue != nullptr)
		osd_workqueue_destroy(chd->workqueue);

	// The codec goes before the compressed buffer, to which it may hold a pointer.
	if (chd->codecintf != nullptr && chd->codecintf->free != nullptr)
		chd->codecintf->free(chd);

	std::free(chd->compressed);
	std::free(chd->compare);
	std::free(chd->cache);
	std::free(chd->map);
	std::free(chd->copyend);
	std::free(chd->copyendgen);
	crcmap_free(chd);

	if (chd->owns_file && chd->file != nullptr)
		corefile_close(chd->file);

	chd->cookie = 0;
	std::free(chd);
}

corefile *chd_core_file(chd_file *chd)
{
	return (chd != nullptr) ? chd->file : nullptr;
}

/***************************************************************************
    Creating
***************************************************************************/

chd_error chd_create(const char *filename, uint64_t logicalbytes, uint32_t hunkbytes, uint32_t compression, chd_file *parent)
{
	if (filename == nullptr)
		return CHDERR_INVALID_PARAMETER;
	corefile *file = nullptr;
	if (corefile_open(filename, FOPEN_READ | FOPEN_WRITE | FOPEN_CREATE, &file) != FILERR_NONE)
		return CHDERR_FILE_NOT_FOUND;
	// Nothing stays open after creation; the caller opens the image again to use it.
	const chd_error err = chd_create_file(file, logicalbytes, hunkbytes, compression, parent);
	corefile_close(file);
	return err;
}

chd_error chd_create_file(corefile *file, uint64_t logicalbytes, uint32_t hunkbytes, uint32_t compression, chd_file *parent)
{
	// Writes header and initial map, and for a difference image also copies the parent's metadata.
	// The file stays open and belongs to the caller.
	if (file == nullptr)
		return CHDERR_INVALID_PARAMETER;
	if (parent == nullptr && (hunkbytes == 0 || logicalbytes == 0))
		return CHDERR_INVALID_PARAMETER;
	if (compression >= CHDCOMPRESSION_MAX)
		return CHDERR_INVALID_PARAMETER;

	chd_header header = {};
	header.length = CHD_V4_HEADER_SIZE;
	header.version = CHD_HEADER_VERSION;
	header.flags = CHDFLAGS_IS_WRITEABLE;
	header.compression = compression;

	if (parent != nullptr)
	{
		if (!valid_handle(parent))
			return CHDERR_INVALID_PARAMETER;
		if (parent->header.version < 3)
			return CHDERR_UNSUPPORTED_VERSION;
		header.flags |= CHDFLAGS_HAS_PARENT;
		// With a parent, the size arguments are replaced by the parent's own sizes, because the
		// new map refers to parent hunks by number.
		hunkbytes = parent->header.hunkbytes;
		logicalbytes = parent->header.logicalbytes;
		std::memcpy(header.parentmd5, parent->header.md5, CHD_MD5_BYTES);
		std::memcpy(header.parentsha1, parent->header.sha1, CHD_SHA1_BYTES);
	}
	header.hunkbytes = hunkbytes;
	header.logicalbytes = logicalbytes;

	if (parent != nullptr)
	{
		// hunk for hunk over the parent's map
		header.totalhunks = parent->header.totalhunks;
	}
	else
	{
		// a hunk count that does not fit the header would leave data unmapped
		const uint64_t totalhunks = (logicalbytes + hunkbytes - 1) / hunkbytes;
		// The count was rounded up: 10000 bytes in hunks of 4096 give (10000 + 4095) / 4096 = 3
		// hunks, the last one partly used.
		if (totalhunks > 0xffffffff)
			return CHDERR_INVALID_PARAMETER;
		header.totalhunks = uint32_t(totalhunks);
	}

	chd_error err = header_validate(&header);
	if (err == CHDERR_NONE)
		err = header_write(file, &header);
	if (err == CHDERR_NONE)
		err = write_initial_map(file, &header, parent);
	if (err != CHDERR_NONE || parent == nullptr)
		return err;

	// a difference image starts with its parent's metadata
	chd_file *chd = nullptr;
	// The new image is opened like a finished one, which also checks what was just written.
	// Closing it below leaves the file open, as the handle does not own it.
	err = chd_open_file(file, CHD_OPEN_READWRITE, parent, &chd);
	if (err != CHDERR_NONE)
		return err;
	err = chd_clone_metadata(parent, chd);
	chd_close(chd);
	return err;
}

/***************************************************************************
    Header access
***************************************************************************/

const chd_header *chd_get_header(chd_file *chd)
{
	return valid_handle(chd) ? &chd->header : nullptr;
}

chd_error chd_set_header(const char *filename, const chd_header *header)
{
	if (filename == nullptr)
		return CHDERR_INVALID_PARAMETER;
	corefile *file = nullptr;
	if (corefile_open(filename, FOPEN_READ | FOPEN_WRITE, &file) != FILERR_NONE)
		return CHDERR_FILE_NOT_FOUND;
	const chd_error err = chd_set_header_file(file, header);
	corefile_close(file);
	return err;
}

chd_error chd_set_header_file(corefile *file, const chd_header *header)
{
	// Replaces the header of an existing image with a changed one, for instance with other flags
	// or digests. The file must hold a readable header to compare with.
	if (header == nullptr)
		return CHDERR_INVALID_PARAMETER;
	chd_error err = header_validate(header);
	if (err != CHDERR_NONE)
		return err;

	chd_header oldheader;
	err = header_read(file, &oldheader);
	if (err != CHDERR_NONE)
		return err;

	// These fields say where the map, the hunks and the metadata lie and how they are encoded.
	// Changing one would make the data already in the file unreadable.
	if (header->length != oldheader.length || header->version != oldheader.version
			|| header->compression != oldheader.compression || header->hunkbytes != oldheader.hunkbytes
			|| header->totalhunks != oldheader.totalhunks || header->metaoffset != oldheader.metaoffset
			|| header->obsolete_hunksize != oldheader.obsolete_hunksize)
		return CHDERR_INVALID_PARAMETER;

	return header_write(file, header);
}

/***************************************************************************
    Hunk access
***************************************************************************/

chd_error chd_read(chd_file *chd, uint32_t hunknum, void *buffer)
{
	if (!valid_handle(chd))
		return CHDERR_INVALID_PARAMETER;
	if (hunknum >= chd->header.totalhunks)
		return CHDERR_HUNK_OUT_OF_RANGE;
	if (buffer == nullptr)
		return CHDERR_INVALID_PARAMETER;
	wait_for_pending_async(chd);
	return hunk_read_into_memory(chd, hunknum, static_cast<uint8_t *>(buffer));
}

chd_error chd_write(chd_file *chd, uint32_t hunknum, const void *buffer)
{
	if (!valid_handle(chd))
		return CHDERR_INVALID_PARAMETER;
	if (hunknum >= chd->header.totalhunks)
		return CHDERR_HUNK_OUT_OF_RANGE;
	wait_for_pending_async(chd);
	return hunk_write_from_memory(chd, hunknum, static_cast<const uint8_t *>(buffer));
}

chd_error chd_read_async(chd_file *chd, uint32_t hunknum, void *buffer)
{
	// A null buffer is reported here only when handle and hunk number are good; otherwise
	// queue_async returns its own, more specific error.
	if (valid_handle(chd) && hunknum < chd->header.totalhunks && buffer == nullptr)
		return CHDERR_INVALID_PARAMETER;
	return queue_async(chd, hunknum, buffer, false);
}

chd_error chd_write_async(chd_file *chd, uint32_t hunknum, const void *buffer)
{
	// A null buffer is passed on, since a codec may supply the hunk's data itself. The cast is
	// needed because reads and writes share one buffer field; async_write_callback makes it const
	// again.
	return queue_async(chd, hunknum, const_cast<void *>(buffer), true);
}

chd_error chd_async_complete(chd_file *chd)
{
	if (!valid_handle(chd))
		return CHDERR_INVALID_PARAMETER;
	if (chd->workitem == nullptr)
		return CHDERR_NO_ASYNC_OPERATION;

	// Collects the result and frees the slot, which lets the next request be queued instead of run
	// directly.
	wait_for_pending_async(chd);
	const auto err = chd_error(reinterpret_cast<intptr_t>(osd_workitem_result(chd->workitem)));
	osd_workitem_release(chd->workitem);
	chd->workitem = nullptr;
	return err;
}

/***************************************************************************
    Metadata access
***************************************************************************/

chd_error chd_get_metadata(chd_file *chd, uint32_t searchtag, uint32_t searchindex, void *output, uint32_t outputlen,
                           uint32_t *resultlen, uint32_t *resulttag, uint8_t *resultflags)
{
	if (chd == nullptr)
		return CHDERR_INVALID_PARAMETER;
	wait_for_pending_async(chd);
	return metadata_read(chd, searchtag, searchindex, output, outputlen, resultlen, resulttag, resultflags);
}

chd_error chd_set_metadata(chd_file *chd, uint32_t metatag, uint32_t metaindex, const void *inputbuf, uint32_t inputlen,
                           uint8_t flags)
{
	if (chd == nullptr)
		return CHDERR_INVALID_PARAMETER;
	if (chd->header.version < 3)
		return CHDERR_NOT_SUPPORTED;
	if (!(chd->header.flags & CHDFLAGS_IS_WRITEABLE))
		return CHDERR_FILE_NOT_WRITEABLE;
	// The upper limit is what the 24-bit length field can hold.
	if (inputlen == 0 || inputlen > 0xffffff || inputbuf == nullptr)
		return CHDERR_INVALID_PARAMETER;
	wait_for_pending_async(chd);

	metadata_entry entry;
	// Three outcomes follow: data that fits replaces the old data in place, longer data is written
	// as a new entry at the end of the file, and a tag and index not found are appended to the
	// chain.
	chd_error err = metadata_find_entry(chd, metatag, metaindex, &entry);
	if (err == CHDERR_NONE && inputlen <= entry.length)
	{
		// rewrite in place, keeping the entry's flags
		corefile_seek(chd->file, int64_t(entry.offset + METADATA_HEADER_SIZE), SEEK_SET);
		if (corefile_write(chd->file, inputbuf, inputlen) != inputlen)
			err = CHDERR_WRITE_ERROR;
		else if (inputlen != entry.length)
		{
			// The data became shorter, so the stored length must shrink with it. The header is
			// read back and just its length changed, which keeps tag, flags and link.
			uint8_t raw[METADATA_HEADER_SIZE];
			corefile_seek(chd->file, int64_t(entry.offset), SEEK_SET);
			if (corefile_read(chd->file, raw, METADATA_HEADER_SIZE) != METADATA_HEADER_SIZE)
				err = CHDERR_READ_ERROR;
			else
			{
				put_be24(&raw[5], inputlen);
				corefile_seek(chd->file, int64_t(entry.offset), SEEK_SET);
				if (corefile_write(chd->file, raw, METADATA_HEADER_SIZE) != METADATA_HEADER_SIZE)
					err = CHDERR_WRITE_ERROR;
			}
		}
	}
	else if (err == CHDERR_NONE || err == CHDERR_METADATA_NOT_FOUND)
	{
		// a new entry at the end of the file; one that grew takes the old
		// one's place in the chain, which is relinked only once the copy is written
		const uint64_t next = (err == CHDERR_NONE) ? entry.next : 0;
		// For a chain A, B, C where B grows, the new B is written with C as its next, and then A
		// is linked to it. The old B remains in the file without a link.
		err = metadata_append(chd, entry.prev, next, metatag, flags, inputbuf, inputlen, nullptr);
	}
	return metadata_finish_change(chd, err);
}

// One walk along each chain: the source's entries in order, each appended
// after the one before, and the destination's SHA-1 and header once at the
// end; copying entry by entry through the search by index would walk both
// chains again for every entry.
chd_error chd_clone_metadata(chd_file *source, chd_file *dest)
{
	if (source == nullptr || dest == nullptr)
		return CHDERR_INVALID_PARAMETER;
	wait_for_pending_async(source);
	wait_for_pending_async(dest);

	// an old image's only entry is the geometry made up from its header
	const bool old = source->header.version < 3;
	uint64_t offset = old ? 0 : source->header.metaoffset;
	// Counts down once per entry, so even a chain that goes round cannot keep the loop running.
	uint64_t limit = metadata_chain_limit(source);
	uint64_t prev = 0;
	bool appending = false;
	chd_error err = CHDERR_NONE;
	uint8_t localbuf[CLONE_BUFFER_SIZE];

	for (uint32_t metaindex = 0; err == CHDERR_NONE && (old ? metaindex == 0 : offset != 0); metaindex++)
	{
		if (limit-- == 0)
		{
			err = CHDERR_INVALID_METADATA;
			break;
		}
		metadata_entry entry = {};
		if (old)
		{
			// metadata_read makes the geometry entry up from the header and puts its data in
			// localbuf, so no data is read from the file further down. The flags stay 0.
			err = metadata_read(source, CHDMETATAG_WILDCARD, 0, localbuf, sizeof(localbuf), &entry.length, &entry.metatag, nullptr);
			if (err == CHDERR_METADATA_NOT_FOUND)
				return CHDERR_NONE;
			if (err != CHDERR_NONE)
				return err;
		}
		else
		{
			if (!metadata_read_header(source, offset, &entry))
				break;
			entry.offset = offset;
			offset = entry.next;
		}

		// what appending one entry would refuse
		if (dest->header.version < 3)
			err = CHDERR_NOT_SUPPORTED;
		else if (!(dest->header.flags & CHDFLAGS_IS_WRITEABLE))
			err = CHDERR_FILE_NOT_WRITEABLE;
		else if (entry.length == 0)
			err = CHDERR_INVALID_PARAMETER;
		else if (!appending)
		{
			// the end of the destination's chain, found once
			metadata_entry last;
			// Searches with an index meant to run past the end, so not found is the expected
			// answer and prev then names the last entry. Finding an entry is therefore the error
			// case.
			err = metadata_find_entry(dest, CHDMETATAG_WILDCARD, CHD_METAINDEX_APPEND, &last);
			if (err != CHDERR_METADATA_NOT_FOUND)
				return (err == CHDERR_NONE) ? CHDERR_INVALID_METADATA : err;
			err = CHDERR_NONE;
			prev = last.prev;
			appending = true;
		}
		if (err != CHDERR_NONE)
			break;

		uint8_t *buffer = localbuf;
		if (!old)
		{
			// Entries up to 1024 bytes use the stack buffer; longer ones get a temporary block
			// that is freed at the end of each round.
			if (entry.length > sizeof(localbuf))
			{
				buffer = static_cast<uint8_t *>(std::malloc(entry.length));
				if (buffer == nullptr)
					err = CHDERR_OUT_OF_MEMORY;
			}
			corefile_seek(source->file, int64_t(entry.offset + METADATA_HEADER_SIZE), SEEK_SET);
			if (err == CHDERR_NONE && corefile_read(source->file, buffer, entry.length) != entry.length)
				err = CHDERR_READ_ERROR;
		}
		// Each entry is written with no next; the following round links its own entry behind it
		// through prev, so the destination's chain is complete after each step.
		if (err == CHDERR_NONE)
			err = metadata_append(dest, prev, 0, entry.metatag, entry.flags, buffer, entry.length, &prev);
		if (buffer != localbuf)
			std::free(buffer);
	}
	// Also after an error the digest must cover the entries already appended. If nothing was
	// appended, the destination is unchanged and needs no new header.
	return appending ? metadata_finish_change(dest, err) : err;
}

/***************************************************************************
    Compression pass
***************************************************************************/

chd_error chd_compress_begin(chd_file *chd)
{
	// Starts a pass in which chd_compress_hunk takes the hunks in order from 0 and
	// chd_compress_finish stores the digests. Both running sums live in the handle.
	if (chd == nullptr)
		return CHDERR_INVALID_PARAMETER;
	wait_for_pending_async(chd);

	// Marks the image as writable in the file for the duration of the pass; chd_compress_finish
	// decides whether the flag stays.
	chd->header.flags |= CHDFLAGS_IS_WRITEABLE;
	chd_error err = header_write(chd->file, &chd->header);
	if (err != CHDERR_NONE)
		return err;

	// The parent is indexed in full up front, because its hunks are all candidates from the first
	// search on.
	crcmap_init(chd, false);
	if (chd->parent != nullptr)
		crcmap_init(chd->parent, true);

	md5_start(&chd->compmd5);
	sha1_start(&chd->compsha1);
	chd->compressing = 1;
	chd->comphunk = 0;
	return CHDERR_NONE;
}

chd_error chd_compress_hunk(chd_file *chd, const void *data, double *curratio)
{
	if (chd == nullptr)
		return CHDERR_INVALID_PARAMETER;
	// The hunk number comes from a counter in the handle, not from the caller, so hunks have to be
	// passed in order. The digests depend on that order.
	const uint32_t thishunk = chd->comphunk++;
	if (!chd->compressing)
		return CHDERR_INVALID_STATE;

	chd_error err = hunk_write_from_memory(chd, thishunk, static_cast<const uint8_t *>(data));
	if (err != CHDERR_NONE)
		return err;

	// sum what a reader gets back
	const chd_map_entry &entry = chd->map[thishunk];
	const uint8_t type = entry.flags & MAP_ENTRY_FLAG_TYPE_MASK;
	const uint8_t *sumdata = static_cast<const uint8_t *>(data);
	// In these cases hunk_write_from_memory has left the decoded hunk in the cache. A lossy codec
	// whose hunk was stored uncompressed is summed from the caller's data, as that is what a read
	// returns.
	if (data == nullptr || (chd->codecintf->lossy && type == MAP_ENTRY_TYPE_COMPRESSED))
		sumdata = chd->cache;
	const uint32_t bytes = logical_bytes_in_hunk(chd->header, thishunk);
	if (bytes != 0)
	{
		// Only bytes below the logical size count, so the filler of a partly used last hunk does
		// not affect the digests. Mind the arguments: md5_feed takes the data first, sha1_feed the
		// length first.
		md5_feed(&chd->compmd5, sumdata, bytes);
		sha1_feed(&chd->compsha1, bytes, sumdata);
	}

	// Copies are left out, because the hunk holding the same data is what later searches should
	// find; indexing them would build chains of copies.
	if (type != MAP_ENTRY_TYPE_SELF_HUNK && type != MAP_ENTRY_TYPE_PARENT_HUNK)
		crcmap_add_entry(chd, thishunk);

	// The share saved so far: after 10 hunks of 4096 bytes, 40960 in all, a file of 10240 bytes
	// gives 0.75. The value is negative while header and map outweigh the data.
	if (curratio != nullptr)
		*curratio = 1.0 - double(corefile_size(chd->file)) / (double(chd->comphunk) * double(chd->header.hunkbytes));
	return CHDERR_NONE;
}

chd_error chd_compress_finish(chd_file *chd, int make_readonly)
{
	if (chd == nullptr)
		return CHDERR_INVALID_PARAMETER;
	if (!chd->compressing)
		return CHDERR_INVALID_STATE;

	// Closes the sums and stores them. rawsha1 covers the hunk data alone; the overall SHA-1 is
	// then computed from it and the checksummed metadata, so it must come second.
	md5_finish(chd->header.md5, &chd->compmd5);
	sha1_finish(&chd->compsha1);
	sha1_read_digest(&chd->compsha1, CHD_SHA1_BYTES, chd->header.rawsha1);

	uint8_t sha1[CHD_SHA1_BYTES];
	if (metadata_compute_hash(chd, chd->header.rawsha1, sha1) == CHDERR_NONE)
		std::memcpy(chd->header.sha1, sha1, CHD_SHA1_BYTES);

	// A compressed image becomes read-only whatever the caller asks for; only an uncompressed one
	// can stay writable.
	if (make_readonly || chd->header.compression != CHDCOMPRESSION_NONE)
		chd->header.flags &= ~CHDFLAGS_IS_WRITEABLE;
	chd->compressing = 0;
	return header_write(chd->file, &chd->header);
}

/***************************************************************************
    Verification pass
***************************************************************************/

chd_error chd_verify_begin(chd_file *chd)
{
	if (chd == nullptr)
		return CHDERR_INVALID_PARAMETER;
	// A writable image may have changed since its digests were stored, so comparing against them
	// would say nothing.
	if (chd->header.flags & CHDFLAGS_IS_WRITEABLE)
		return CHDERR_CANT_VERIFY;
	wait_for_pending_async(chd);

	md5_start(&chd->vermd5);
	sha1_start(&chd->versha1);
	chd->verifying = 1;
	chd->verhunk = 0;
	return CHDERR_NONE;
}

chd_error chd_verify_hunk(chd_file *chd)
{
	if (chd == nullptr)
		return CHDERR_INVALID_PARAMETER;
	// Reads the next hunk in order, adds it to the digests and checks its CRC. The counter
	// advances even when the hunk fails, so a caller may go on with the next one.
	const uint32_t thishunk = chd->verhunk++;
	if (!chd->verifying)
		return CHDERR_INVALID_STATE;
	if (thishunk >= chd->header.totalhunks)
		return CHDERR_HUNK_OUT_OF_RANGE;

	// The hunk may already be in the cache. Otherwise the number is cleared before the read, so a
	// failed read leaves no valid label behind.
	if (chd->cachehunk != thishunk)
	{
		chd->cachehunk = NO_HUNK;
		const chd_error err = hunk_read_into_memory(chd, thishunk, chd->cache);
		if (err != CHDERR_NONE)
			return err;
		chd->cachehunk = thishunk;
	}

	const uint32_t bytes = logical_bytes_in_hunk(chd->header, thishunk);
	if (bytes != 0)
	{
		md5_feed(&chd->vermd5, chd->cache, bytes);
		sha1_feed(&chd->versha1, bytes, chd->cache);
	}

	const chd_map_entry &entry = chd->map[thishunk];
	// The CRC covers the whole hunk, including bytes beyond the logical size, unlike the digests
	// above. Entries marked as having no CRC are skipped.
	if (!(entry.flags & MAP_ENTRY_FLAG_NO_CRC) && hunk_crc(chd->cache, chd->header.hunkbytes) != entry.crc)
		return CHDERR_DECOMPRESSION_ERROR;
	return CHDERR_NONE;
}

chd_error chd_verify_finish(chd_file *chd, chd_verify_result *result)
{
	// Returns the computed digests without judging them: comparing them with the header is up to
	// the caller.
	if (chd == nullptr || result == nullptr)
		return CHDERR_INVALID_PARAMETER;
	if (!chd->verifying)
		return CHDERR_INVALID_STATE;

	// Cleared first, so the overall SHA-1 reads as zero if it cannot be computed.
	std::memset(result, 0, sizeof(*result));
	md5_finish(result->md5, &chd->vermd5);
	sha1_finish(&chd->versha1);
	sha1_read_digest(&chd->versha1, CHD_SHA1_BYTES, result->rawsha1);
	metadata_compute_hash(chd, result->rawsha1, result->sha1);

	chd->verifying = 0;
	// The digests are filled in even for an incomplete pass, but then they cover only part of the
	// image. The counter shows how many hunks were tried, not how many passed.
	return (chd->verhunk < chd->header.totalhunks) ? CHDERR_VERIFY_INCOMPLETE : CHDERR_NONE;
}

/***************************************************************************
    Codecs and errors
***************************************************************************/

chd_error chd_codec_config(chd_file *chd, int param, void *config)
{
	if (chd == nullptr)
		return CHDERR_INVALID_PARAMETER;
	wait_for_pending_async(chd);
	// Only a codec with a config function takes parameters; in the table that is the A/V codec.
	if (chd->codecintf == nullptr || chd->codecintf->config == nullptr)
		return CHDERR_INVALID_PARAMETER;
	return chd->codecintf->config(chd, param, config);
}

const char *chd_codec_name(uint32_t codec)
{
	return (codec < CHDCOMPRESSION_MAX) ? codec_interfaces[codec].name : "Unknown";
}

const char *chd_error_string(chd_error err)
{
	// Indexed by the error value, so the texts must stay in the order of the chd_error constants.
	static const char *const strings[] =
	{
		"no error",
		"no drive interface",
		"out of memory",
		"invalid file",
		"invalid parameter",
		"invalid data",
		"file not found",
		"requires parent",
		"file not writeable",
		"read error",
		"write error",
		"codec error",
		"invalid parent",
		"hunk out of range",
		"decompression error",
		"compression error",
		"can't create file",
		"can't verify file",
		"operation not supported",
		"can't find metadata",
		"invalid metadata size",
		"unsupported CHD version",
		"incomplete verify",
		"invalid metadata",
		"invalid state",
		"operation pending",
		"no async operation in progress",
		"unsupported format"
	};
	// Catches a code added without a text at compile time, though it compares the count alone and
	// not the order.
	static_assert(sizeof(strings) / sizeof(strings[0]) == CHDERR_UNSUPPORTED_FORMAT + 1, "one text per code");
	// The unsigned conversion turns a negative value into a large one, so a single comparison
	// covers both ends of the range.
	const unsigned code = unsigned(err);
	return (code < sizeof(strings) / sizeof(strings[0])) ? strings[code] : "undocumented error";
}
