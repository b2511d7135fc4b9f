// unzip.cpp - ZIP archive reader.
#include "unzip.h"

#include <cstdlib>
#include <cstring>

#include <zlib.h>

#include "byteord.h"

namespace {

// Reads ZIP archives: it finds the end-of-central-directory record, loads the whole directory into
// memory, steps through its entries and unpacks the current one. zip_file_open takes a zip_file
// from zip_cache or builds one with zip_open_new; the entry functions then fill zip->header, which
// zip_file_check_entry and zip_file_decompress read. zip_file_close shuts the file but keeps the
// parsed archive in the cache, so zip_file_decompress opens the file again when needed. The cache
// is a global with no lock, so calls that open, close or purge must not overlap.
constexpr uint32_t ZIP_ECD_SIZE = 22;
constexpr uint32_t ZIP_CD_ENTRY_SIZE = 46;
constexpr uint32_t ZIP_LOCAL_HEADER_SIZE = 30;
constexpr uint32_t ZIP_ECD_SEARCH_START = 1024;
constexpr uint32_t ZIP_ECD_SEARCH_LIMIT = 65535;
constexpr uint64_t ZIP_DEFLATE_MAX_RATIO = 1032;

// Most recently closed first; null slots are empty.
zip_file *zip_cache[ZIP_CACHE_SIZE];

// Copes with a half-built archive, since zip_file_open starts from zeroed memory and free ignores
// null. ecd.comment and header.filename point into the blocks freed here.
void zip_free(zip_file *zip)
{
	if (zip->file != nullptr)
		osd_file_close(zip->file);
	free(zip->filename);
	free(zip->ecd_raw);
	free(zip->cd);
	free(zip);
}

// Reads exactly count bytes: a read error gives 2, a short read 5.
zip_result zip_read_exact(zip_file *zip, void *buffer, uint64_t offset, uint32_t count)
{
	uint32_t actual = 0;
	if (osd_file_read(zip->file, buffer, offset, count, &actual) != FILERR_NONE)
		return ZIPERR_FILE_ERROR;
	return (actual == count) ? ZIPERR_NONE : ZIPERR_FILE_TRUNCATED;
}

zip_result zip_read_ecd(zip_file *zip)
{
	uint64_t readsize = zip->length < ZIP_ECD_SEARCH_START ? zip->length : ZIP_ECD_SEARCH_START;

	while (true)
	{
		uint8_t *data = static_cast<uint8_t *>(malloc(size_t(readsize) + 1));
		if (data == nullptr)
			return ZIPERR_OUT_OF_MEMORY;

		uint32_t actual = 0;
		if (osd_file_read(zip->file, data, zip->length - readsize, uint32_t(readsize), &actual) != FILERR_NONE
			|| actual != readsize)
		{
			free(data);
			return ZIPERR_FILE_ERROR;
		}

		// The backward scan meets the last signature first. It starts where 22 bytes still fit, at
		// 1002 of 1024; pos is signed because a file shorter than the record makes it negative at
		// once.
		for (int64_t pos = int64_t(readsize) - ZIP_ECD_SIZE; pos >= 0; pos--)
		{
			const uint8_t *p = data + pos;
			if (p[0] != 'P' || p[1] != 'K' || p[2] != 0x05 || p[3] != 0x06)
				continue;

			uint32_t rawlen = uint32_t(readsize - uint64_t(pos));
			zip->ecd_raw = static_cast<uint8_t *>(malloc(rawlen + 1));
			if (zip->ecd_raw == nullptr)
			{
				free(data);
				return ZIPERR_OUT_OF_MEMORY;
			}
			memcpy(zip->ecd_raw, p, rawlen);
			// Terminates a comment that runs to the end of the file, as ecd.comment points into
			// this copy.
			zip->ecd_raw[rawlen] = 0;
			zip->ecd_raw_length = rawlen;
			free(data);

			const uint8_t *r = zip->ecd_raw;
			zip->ecd.signature            = get_le32(r + 0);
			zip->ecd.disk_number          = get_le16(r + 4);
			zip->ecd.cd_start_disk_number = get_le16(r + 6);
			zip->ecd.cd_disk_entries      = get_le16(r + 8);
			zip->ecd.cd_total_entries     = get_le16(r + 10);
			zip->ecd.cd_size              = get_le32(r + 12);
			zip->ecd.cd_start_disk_offset = get_le32(r + 16);
			zip->ecd.comment_length       = get_le16(r + 20);
			zip->ecd.comment              = reinterpret_cast<const char *>(r + ZIP_ECD_SIZE);
			return ZIPERR_NONE;
		}
		free(data);

		if (readsize >= zip->length)
			return ZIPERR_BAD_SIGNATURE;
		readsize *= 2;
		if (readsize > ZIP_ECD_SEARCH_LIMIT)
			return ZIPERR_OUT_OF_MEMORY;
		if (readsize > zip->length)
			readsize = zip->length;
	}
}

// Fills a zeroed zip_file. On failure it leaves what was built so far for zip_file_open to release
// with zip_free.
zip_result zip_open_new(const char *filename, zip_file *zip)
{
	if (osd_file_open(filename, FOPEN_READ, &zip->file, &zip->length) != FILERR_NONE)
	{
		zip->file = nullptr;
		return ZIPERR_FILE_ERROR;
	}

	zip_result err = zip_read_ecd(zip);
	if (err != ZIPERR_NONE)
		return err;

	// Archives split over several disks are refused.
	if (zip->ecd.disk_number != zip->ecd.cd_start_disk_number
		|| zip->ecd.cd_disk_entries != zip->ecd.cd_total_entries)
		return ZIPERR_UNSUPPORTED;

	// A directory said to run past the end of the file is truncated; checking
	// first avoids allocating a size taken on trust.
	if (uint64_t(zip->ecd.cd_start_disk_offset) + zip->ecd.cd_size > zip->length)
		return ZIPERR_FILE_TRUNCATED;

	zip->cd = static_cast<uint8_t *>(malloc(size_t(zip->ecd.cd_size) + 1));
	if (zip->cd == nullptr)
		return ZIPERR_OUT_OF_MEMORY;
	// The spare byte gives zip_file_next_entry room to terminate a name that ends exactly where
	// the directory does.
	zip->cd[zip->ecd.cd_size] = 0;
	err = zip_read_exact(zip, zip->cd, zip->ecd.cd_start_disk_offset, zip->ecd.cd_size);
	if (err != ZIPERR_NONE)
		return err;

	// The cache is searched by this name and zip_file_decompress reopens the file by it, so the
	// archive keeps its own copy.
	zip->filename = strdup(filename);
	if (zip->filename == nullptr)
		return ZIPERR_OUT_OF_MEMORY;
	return ZIPERR_NONE;
}

// Inflates the current entry in chunks read through zip->buffer. Each exit after inflateInit2
// succeeds has to call inflateEnd, which frees zlib's state.
zip_result zip_inflate(zip_file *zip, uint64_t offset, void *buffer, uint32_t length)
{
	z_stream stream;
	memset(&stream, 0, sizeof(stream));
	stream.next_out = static_cast<Bytef *>(buffer);
	stream.avail_out = length;
	// Negative window bits select raw deflate data, as ZIP members carry no zlib header.
	if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
		return ZIPERR_DECOMPRESS_ERROR;

	uint32_t input_remaining = zip->header.compressed_length;
	while (true)
	{
		uint32_t chunk = input_remaining < uint32_t(ZIP_DECOMPRESS_BUFSIZE) ? input_remaining : ZIP_DECOMPRESS_BUFSIZE;
		uint32_t actual = 0;
		if (osd_file_read(zip->file, zip->buffer, offset, chunk, &actual) != FILERR_NONE)
		{
			inflateEnd(&stream);
			return ZIPERR_FILE_ERROR;
		}
		// A read that is merely short is accepted and the loop goes on from the new offset; only a
		// read of nothing means the file has ended early.
		if (actual == 0 && input_remaining > 0)
		{
			inflateEnd(&stream);
			return ZIPERR_FILE_TRUNCATED;
		}
		offset += actual;
		input_remaining -= actual;

		// raw streams want one dummy byte after the last real one
		stream.next_in = zip->buffer;
		stream.avail_in = actual + (input_remaining == 0 ? 1 : 0);
		int zerr = inflate(&stream, Z_NO_FLUSH);

		if (zerr == Z_STREAM_END)
		{
			// The end of the stream counts as success only with all compressed bytes read and the
			// output full, so a length greater than the member's size gives an error.
			bool ok = (inflateEnd(&stream) == Z_OK) && input_remaining == 0 && stream.avail_out == 0;
			return ok ? ZIPERR_NONE : ZIPERR_DECOMPRESS_ERROR;
		}
		// An error, output full with real input left over, or all the input
		// consumed without reaching the end: the member is not what its
		// lengths say.
		uint32_t dummy = (input_remaining == 0) ? 1 : 0;
		if (zerr != Z_OK || input_remaining == 0 || (stream.avail_out == 0 && stream.avail_in > dummy))
		{
			inflateEnd(&stream);
			return ZIPERR_DECOMPRESS_ERROR;
		}
	}
}

} // anonymous namespace

// A cache hit hands ownership to the caller: the slot is emptied, so no second caller can get the
// same zip_file. The archive is not parsed again, and its file stays closed until
// zip_file_decompress needs it.
zip_result zip_file_open(const char *filename, zip_file **zip)
{
	*zip = nullptr;

	for (auto &slot : zip_cache)
		if (slot != nullptr && strcmp(slot->filename, filename) == 0)
		{
			*zip = slot;
			slot = nullptr;
			return ZIPERR_NONE;
		}

	zip_file *newzip = static_cast<zip_file *>(calloc(1, sizeof(zip_file)));
	if (newzip == nullptr)
		return ZIPERR_OUT_OF_MEMORY;

	zip_result err = zip_open_new(filename, newzip);
	if (err != ZIPERR_NONE)
	{
		zip_free(newzip);
		return err;
	}
	*zip = newzip;
	return ZIPERR_NONE;
}

// Passes ownership to the cache. The caller must drop its pointers into the archive, since a later
// close or purge may free it.
void zip_file_close(zip_file *zip)
{
	if (zip == nullptr)
		return;
	if (zip->file != nullptr)
	{
		osd_file_close(zip->file);
		zip->file = nullptr;
	}

	int slot;
	for (slot = 0; slot < ZIP_CACHE_SIZE; slot++)
		if (zip_cache[slot] == nullptr)
			break;
	if (slot == ZIP_CACHE_SIZE)
	{
		// A full cache drops its last entry, the one closed longest ago.
		slot = ZIP_CACHE_SIZE - 1;
		zip_free(zip_cache[slot]);
	}
	// With slot 2 free, entry 1 moves to 2 and entry 0 to 1; entries after the free slot stay
	// where they are.
	for (; slot > 0; slot--)
		zip_cache[slot] = zip_cache[slot - 1];
	zip_cache[0] = zip;
}

// Archives still held by callers are not touched, since they are not in the cache.
void zip_file_purge_cache()
{
	for (auto &slot : zip_cache)
		if (slot != nullptr)
		{
			zip_free(slot);
			slot = nullptr;
		}
}

const zip_file_header *zip_file_first_entry(zip_file *zip)
{
	if (zip->header.raw != nullptr)
	{
		zip->header.raw[ZIP_CD_ENTRY_SIZE + zip->header.filename_length] = zip->header.saved;
		zip->header.raw = nullptr;
	}
	zip->cd_pos = 0;
	return zip_file_next_entry(zip);
}

// Fills and returns the one header inside zip, so each step overwrites the entry before it. Null
// means that the directory is used up or that the next record does not fit in it.
const zip_file_header *zip_file_next_entry(zip_file *zip)
{
	zip_file_header &h = zip->header;

	// The zeroed byte may be the first of the extra field, the comment or the next record, so it
	// is put back before anything is read. The previous filename loses its terminator here.
	if (h.raw != nullptr)
	{
		h.raw[ZIP_CD_ENTRY_SIZE + h.filename_length] = h.saved;
		h.raw = nullptr;
	}

	uint32_t cdsize = zip->ecd.cd_size;
	// cd_pos is compared first so that the unsigned subtraction cannot wrap.
	if (zip->cd_pos >= cdsize || cdsize - zip->cd_pos < ZIP_CD_ENTRY_SIZE)
		return nullptr;

	uint8_t *raw = zip->cd + zip->cd_pos;
	uint16_t namelen = get_le16(raw + 28);
	uint16_t extralen = get_le16(raw + 30);
	uint16_t commentlen = get_le16(raw + 32);
	uint32_t rawlength = ZIP_CD_ENTRY_SIZE + namelen + extralen + commentlen;
	if (rawlength > cdsize - zip->cd_pos)
		return nullptr;

	h.signature           = get_le32(raw + 0);
	h.version_created     = get_le16(raw + 4);
	h.version_needed      = get_le16(raw + 6);
	h.bit_flag            = get_le16(raw + 8);
	h.compression         = get_le16(raw + 10);
	h.file_time           = get_le16(raw + 12);
	h.file_date           = get_le16(raw + 14);
	h.crc                 = get_le32(raw + 16);
	h.compressed_length   = get_le32(raw + 20);
	h.uncompressed_length = get_le32(raw + 24);
	h.filename_length     = namelen;
	h.extra_field_length  = extralen;
	h.file_comment_length = commentlen;
	h.start_disk_number   = get_le16(raw + 34);
	h.internal_attributes = get_le16(raw + 36);
	h.external_attributes = get_le32(raw + 38);
	h.local_header_offset = get_le32(raw + 42);
	h.raw = raw;
	h.rawlength = rawlength;

	// the byte after the name is inside the directory or its spare last byte
	h.saved = raw[ZIP_CD_ENTRY_SIZE + namelen];
	raw[ZIP_CD_ENTRY_SIZE + namelen] = 0;
	h.filename = reinterpret_cast<const char *>(raw + ZIP_CD_ENTRY_SIZE);

	zip->cd_pos += rawlength;
	return &h;
}

// Judges the current entry by directory values alone, with no file access. A deflated entry of 10
// bytes may claim at most 10 * 1032 = 10320.
zip_result zip_file_check_entry(const zip_file *zip)
{
	const zip_file_header &h = zip->header;

	if (h.start_disk_number != zip->ecd.disk_number)
		return ZIPERR_UNSUPPORTED;
	if (h.compression != 0 && h.compression != 8)
		return ZIPERR_UNSUPPORTED;
	if (h.compression == 8 && h.version_needed > 20)
		return ZIPERR_UNSUPPORTED;

	// A stored member is exactly its size; a deflated one cannot expand more
	// than 1032 times (a 258-byte match in two bits, over and over).
	if (h.compression == 0 ? h.compressed_length != h.uncompressed_length
			: uint64_t(h.uncompressed_length) > uint64_t(h.compressed_length) * ZIP_DEFLATE_MAX_RATIO)
		return ZIPERR_DECOMPRESS_ERROR;

	// the local header and the data must lie inside the archive
	if (uint64_t(h.local_header_offset) + ZIP_LOCAL_HEADER_SIZE + h.compressed_length > zip->length)
		return ZIPERR_FILE_TRUNCATED;
	return ZIPERR_NONE;
}

zip_result zip_file_decompress(zip_file *zip, void *buffer, uint32_t length)
{
	const zip_file_header &h = zip->header;

	if (h.uncompressed_length > length)
		return ZIPERR_BUFFER_TOO_SMALL;
	zip_result err = zip_file_check_entry(zip);
	if (err != ZIPERR_NONE)
		return err;

	// An archive taken from the cache has its file closed; once reopened, it stays open until
	// zip_file_close.
	if (zip->file == nullptr)
	{
		uint64_t size;
		if (osd_file_open(zip->filename, FOPEN_READ, &zip->file, &size) != FILERR_NONE)
		{
			zip->file = nullptr;
			return ZIPERR_FILE_ERROR;
		}
	}

	err = zip_read_exact(zip, zip->buffer, h.local_header_offset, ZIP_LOCAL_HEADER_SIZE);
	if (err != ZIPERR_NONE)
		return err;
	// The name and extra lengths come from the local header, as they may differ from the
	// directory's: a header at 100 with an 8-byte name and no extra field puts the data at 138.
	// The sum must be made here, since zip_inflate overwrites zip->buffer.
	uint64_t dataoffset = uint64_t(h.local_header_offset) + ZIP_LOCAL_HEADER_SIZE
		+ get_le16(zip->buffer + 26) + get_le16(zip->buffer + 28);

	// the checked lengths agree for a stored member, so the read fills the buffer exactly
	if (h.compression == 0)
		return zip_read_exact(zip, buffer, dataoffset, h.compressed_length);
	return zip_inflate(zip, dataoffset, buffer, length);
}
