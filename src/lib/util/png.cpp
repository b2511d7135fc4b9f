// png.cpp - PNG reading and writing, MNG movie writing.

#include "png.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <zlib.h>

#include "bitmap.h"
#include "byteord.h"
#include "corefile.h"

namespace {

// Reads PNG chunks into a png_info, turns that into an ARGB32 bitmap, and writes bitmaps as PNG
// files or as frames of an MNG movie. When reading, IDAT pieces wait in a linked list until IEND;
// only then is the list inflated as one stream and unfiltered in place. When writing, pixels are
// first converted to rows with filter bytes, then written as IHDR, optional PLTE, IDAT, tEXt and
// IEND. The MNG calls share that path without the PNG signature and belong in the order start,
// frames, stop. png_info owns the heap buffers of the image, and failures come back as png_error
// codes.
const uint8_t PNG_SIGNATURE[8] = { 0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a };
const uint8_t MNG_SIGNATURE[8] = { 0x8a, 0x4d, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a };

// Packs four letters big-endian, so a type compares directly with what get_be32 reads: 'I', 'H',
// 'D', 'R' gives 0x49484452. The uint8_t casts prevent sign extension where char is signed, and
// constexpr lets the results serve as case labels in process_chunk.
constexpr uint32_t chunk_type(char a, char b, char c, char d)
{
	return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) | uint8_t(d);
}

constexpr uint32_t PNG_CN_IHDR = chunk_type('I', 'H', 'D', 'R');
constexpr uint32_t PNG_CN_PLTE = chunk_type('P', 'L', 'T', 'E');
constexpr uint32_t PNG_CN_IDAT = chunk_type('I', 'D', 'A', 'T');
constexpr uint32_t PNG_CN_IEND = chunk_type('I', 'E', 'N', 'D');
constexpr uint32_t PNG_CN_gAMA = chunk_type('g', 'A', 'M', 'A');
constexpr uint32_t PNG_CN_pHYs = chunk_type('p', 'H', 'Y', 's');
constexpr uint32_t PNG_CN_tEXt = chunk_type('t', 'E', 'X', 't');
constexpr uint32_t PNG_CN_tRNS = chunk_type('t', 'R', 'N', 'S');
constexpr uint32_t MNG_CN_MHDR = chunk_type('M', 'H', 'D', 'R');
constexpr uint32_t MNG_CN_MEND = chunk_type('M', 'E', 'N', 'D');

// Output space given to deflate per round. It must not exceed the size of tempbuff in
// write_deflated_chunk, or deflate would write past that buffer.
constexpr uint32_t IDAT_PIECE = 8192;

// samples per pixel by colour type
const int samples[7] = { 1, 0, 3, 1, 2, 0, 4 };

// one piece of compressed image data as read
struct image_data_chunk
{
	// Nodes stay in file order, because one deflate stream may run across several IDAT chunks.
	image_data_chunk *next;
	uint32_t          length;
	// Owned by the node and null for an empty chunk.
	uint8_t          *data;
};

// Colour types 1, 5 and anything above 6 yield 0, which makes a row zero bytes long.
inline int sample_count(uint8_t color_type)
{
	return color_type < 7 ? samples[color_type] : 0;
}

// Bytes in a row without its filter byte, rounded up: 10 pixels of 1-bit grey give (10 + 7) / 8 =
// 2. The first factor is widened to 64 bits so that a large width cannot wrap the product.
inline uint64_t compute_rowbytes(const png_info *pnginfo)
{
	return (uint64_t(pnginfo->bit_depth) * sample_count(pnginfo->color_type) * pnginfo->width + 7) / 8;
}

// true when size bytes can be allocated as one block here
inline bool size_fits(uint64_t size)
{
	// The SIZE_MAX test matters where size_t has 32 bits; a later cast to size_t would cut a
	// larger number short.
	return size < (uint64_t(1) << 40) && size <= SIZE_MAX;
}

/* ----- reading ----- */

png_error read_chunk(corefile *fp, uint8_t **data, uint32_t *type, uint32_t *length)
{
	// On success *data is a malloc'd block that passes to the caller, or null for an empty chunk.
	// On failure it is null again.
	uint8_t tempbuff[4];

	*data = nullptr;
	if (corefile_read(fp, tempbuff, 4) != 4)
		return PNGERR_FILE_TRUNCATED;
	*length = get_be32(tempbuff);
	if (corefile_read(fp, tempbuff, 4) != 4)
		return PNGERR_FILE_TRUNCATED;
	*type = get_be32(tempbuff);
	if (*type == PNG_CN_IEND)
		return PNGERR_NONE;

	// data and CRC must both be there; checked before allocating
	uint64_t remaining = corefile_size(fp) - corefile_tell(fp);
	// The sum is done in 64 bits; in 32 bits a length of 0xffffffff plus 4 would wrap to 3 and
	// pass.
	if (uint64_t(*length) + 4 > remaining)
		return PNGERR_FILE_TRUNCATED;

	// The CRC covers type and data but not the length, so it starts from the type bytes still held
	// in tempbuff.
	uint32_t crc = crc32(0, tempbuff, 4);
	if (*length != 0)
	{
		*data = static_cast<uint8_t *>(std::malloc(*length));
		if (*data == nullptr)
			return PNGERR_OUT_OF_MEMORY;
		if (corefile_read(fp, *data, *length) != *length)
		{
			std::free(*data);
			*data = nullptr;
			return PNGERR_FILE_TRUNCATED;
		}
		crc = crc32(crc, *data, *length);
	}

	if (corefile_read(fp, tempbuff, 4) != 4)
	{
		std::free(*data);
		*data = nullptr;
		return PNGERR_FILE_TRUNCATED;
	}
	if (crc != get_be32(tempbuff))
	{
		std::free(*data);
		*data = nullptr;
		return PNGERR_FILE_CORRUPT;
	}
	return PNGERR_NONE;
}

// takes ownership of data in every case
png_error process_chunk(png_info *pnginfo, uint8_t *data, uint32_t type, uint32_t length,
		image_data_chunk ***idata_next, bool *keep)
{
	*keep = false;
	// *keep tells the caller who owns data afterwards: true when pnginfo or the IDAT list has
	// taken the block, false when the caller must free it, which includes the error returns.
	switch (type)
	{
		case PNG_CN_IHDR:
			// Width, height and five single bytes fill offsets 0 to 12. The check prevents reading
			// past a shorter chunk and also catches the null pointer of an empty one.
			if (length < 13)
				return PNGERR_FILE_TRUNCATED;
			pnginfo->width = get_be32(data);
			pnginfo->height = get_be32(data + 4);
			pnginfo->bit_depth = data[8];
			pnginfo->color_type = data[9];
			pnginfo->compression_method = data[10];
			pnginfo->filter_method = data[11];
			pnginfo->interlace_method = data[12];
			break;

		case PNG_CN_PLTE:
			// A repeated PLTE replaces the earlier one, so the old block is released first. The
			// division drops an incomplete last entry: 10 bytes count as 3 entries.
			std::free(pnginfo->palette);
			pnginfo->num_palette = length / 3;
			pnginfo->palette = data;
			*keep = true;
			break;

		case PNG_CN_IDAT:
		{
			// idata_next points at the last node's next field, or at the list head while the list
			// is empty, so a node is appended without walking the list.
			auto *idata = static_cast<image_data_chunk *>(std::malloc(sizeof(image_data_chunk)));
			if (idata == nullptr)
				return PNGERR_OUT_OF_MEMORY;
			idata->next = nullptr;
			idata->length = length;
			idata->data = data;
			**idata_next = idata;
			*idata_next = &idata->next;
			*keep = true;
			break;
		}

		case PNG_CN_gAMA:
			if (length < 4)
				return PNGERR_FILE_TRUNCATED;
			// The file stores gamma times 100000, so 45455 becomes 0.45455.
			pnginfo->source_gamma = get_be32(data) / 100000.0;
			break;

		case PNG_CN_pHYs:
			if (length < 9)
				return PNGERR_FILE_TRUNCATED;
			pnginfo->xres = get_be32(data);
			pnginfo->yres = get_be32(data + 4);
			pnginfo->resolution_unit = data[8];
			break;

		case PNG_CN_tRNS:
			// The bytes are kept raw; png_read_bitmap uses them as alpha values looked up by
			// palette index.
			std::free(pnginfo->trans);
			pnginfo->num_trans = length;
			pnginfo->trans = data;
			*keep = true;
			break;

		case PNG_CN_tEXt:
		{
			// keyword up to the zero byte (or all of the data), text after it
			uint32_t keylen = 0;
			while (keylen < length && data[keylen] != 0)
				keylen++;
			// For "Title", a zero byte and "Hi" the length is 8: keylen 5, textstart 6, textlen 2,
			// and the block takes 9 bytes with both terminators. Without a zero byte the text is
			// empty.
			uint32_t textstart = (keylen < length) ? keylen + 1 : length;
			uint32_t textlen = length - textstart;

			auto *text = static_cast<png_text *>(std::malloc(sizeof(png_text)));
			char *block = static_cast<char *>(std::malloc(size_t(keylen) + textlen + 2));
			// One test covers both allocations, since free accepts null and releases whichever
			// succeeded.
			if (text == nullptr || block == nullptr)
			{
				std::free(text);
				std::free(block);
				return PNGERR_OUT_OF_MEMORY;
			}
			// An empty chunk arrives with a null data pointer, which must not reach memcpy.
			if (keylen != 0)
				std::memcpy(block, data, keylen);
			block[keylen] = 0;
			if (textlen != 0)
				std::memcpy(block + keylen + 1, data + textstart, textlen);
			block[keylen + 1 + textlen] = 0;
			text->next = nullptr;
			text->keyword = block;
			text->text = block + keylen + 1;

			png_text **tail = &pnginfo->textlist;
			while (*tail != nullptr)
				tail = &(*tail)->next;
			*tail = text;
			break;
		}

		// The test looks at one bit of the first letter: 'I' is 0x49 and has it clear, 'g' is 0x67
		// and has it set. An unrecognised chunk such as tIME is skipped, and the caller frees its
		// data because *keep is still false.
		default:
			// unknown critical chunks (upper-case first letter) stop the read
			if ((type & 0x20000000) == 0)
				return PNGERR_UNKNOWN_CHUNK;
			break;
	}
	return PNGERR_NONE;
}

inline uint8_t paeth_predictor(uint8_t a, uint8_t b, uint8_t c)
{
	// Returns the neighbour nearest to a + b - c, with ties going to a, then b. For a = 50, b =
	// 60, c = 40 the estimate is 70, the distances are 20, 10 and 30, and b wins. The estimate can
	// lie outside 0 to 255, hence int.
	int p = int(a) + int(b) - int(c);
	int pa = std::abs(p - a);
	int pb = std::abs(p - b);
	int pc = std::abs(p - c);
	if (pa <= pb && pa <= pc)
		return a;
	if (pb <= pc)
		return b;
	return c;
}

// removes the filter byte of each row; src and dst may overlap with dst <= src
png_error unfilter_row(int type, const uint8_t *src, uint8_t *dst, const uint8_t *dstprev, int bpp, uint32_t rowbytes)
{
	// Rows are rebuilt left to right, so dst[x - bpp] is already finished when it is read. Sums
	// wrap modulo 256 on the store, as the filters require: 200 + 100 gives 44. Neighbours outside
	// the image count as 0.
	switch (type)
	{
		case 0:  // None
			std::memmove(dst, src, rowbytes);
			break;

		case 1:  // Sub
			for (uint32_t x = 0; x < rowbytes; x++)
				dst[x] = src[x] + (x >= uint32_t(bpp) ? dst[x - bpp] : 0);
			break;

		case 2:  // Up
			for (uint32_t x = 0; x < rowbytes; x++)
				dst[x] = src[x] + (dstprev != nullptr ? dstprev[x] : 0);
			break;

		case 3:  // Average
			for (uint32_t x = 0; x < rowbytes; x++)
			{
				// Both neighbours are held as int so that their sum keeps its ninth bit: 255 and
				// 255 average to 255, not 127.
				int left = (x >= uint32_t(bpp)) ? dst[x - bpp] : 0;
				int above = (dstprev != nullptr) ? dstprev[x] : 0;
				dst[x] = src[x] + (left + above) / 2;
			}
			break;

		case 4:  // Paeth
			for (uint32_t x = 0; x < rowbytes; x++)
			{
				uint8_t a = (x >= uint32_t(bpp)) ? dst[x - bpp] : 0;
				uint8_t b = (dstprev != nullptr) ? dstprev[x] : 0;
				uint8_t c = (x >= uint32_t(bpp) && dstprev != nullptr) ? dstprev[x - bpp] : 0;
				dst[x] = src[x] + paeth_predictor(a, b, c);
			}
			break;

		default:
			return PNGERR_UNKNOWN_FILTER;
	}
	return PNGERR_NONE;
}

png_error process_image_data(png_info *pnginfo, image_data_chunk *idata)
{
	uint64_t rowbytes = compute_rowbytes(pnginfo);
	// Each row in the stream has a filter byte in front. Two rows of 3 RGB pixels at 8 bits take
	// (9 + 1) * 2 = 20 bytes here and 18 after unfiltering.
	uint64_t size = (rowbytes + 1) * pnginfo->height;
	// The rowbytes test also validates the product above: with rowbytes below 2^32 and a 32-bit
	// height it cannot have wrapped 64 bits. It also permits the cast to uint32_t for
	// unfilter_row.
	if (!size_fits(size) || rowbytes > 0xffffffffu)
		return PNGERR_OUT_OF_MEMORY;

	// deflate expands at most 1032:1; data that cannot fill the image is
	// refused before the image is allocated
	uint64_t compressed = 0;
	for (image_data_chunk *chunk = idata; chunk != nullptr; chunk = chunk->next)
		compressed += chunk->length;
	// For 100 compressed bytes the limit is 100 * 1032 + 4096 = 107296 bytes.
	if (size > compressed * 1032 + 4096)
		return PNGERR_DECOMPRESS_ERROR;

	// A zero size still allocates one byte, so null can only mean failure. The buffer now belongs
	// to pnginfo, and after a later error png_read_file releases it through png_free.
	pnginfo->image = static_cast<uint8_t *>(std::calloc(size != 0 ? size_t(size) : 1, 1));
	if (pnginfo->image == nullptr)
		return PNGERR_OUT_OF_MEMORY;

	z_stream stream;
	std::memset(&stream, 0, sizeof(stream));
	if (inflateInit(&stream) != Z_OK)
		return PNGERR_DECOMPRESS_ERROR;

	// zlib counts in 32 bits; feed the output in pieces
	uint8_t *out = pnginfo->image;
	uint64_t outleft = size;
	png_error error = PNGERR_NONE;
	for ( ; idata != nullptr; idata = idata->next)
	{
		if (idata->length == 0)
			continue;
		stream.next_in = idata->data;
		stream.avail_in = idata->length;
		int zerr = Z_OK;
		// Once outleft is 0, inflate can still consume the stream's trailer, but surplus image
		// data makes no progress, returns Z_BUF_ERROR and ends as a decompress error.
		while (stream.avail_in != 0 && zerr == Z_OK)
		{
			uint32_t piece = outleft > 0x40000000 ? 0x40000000 : uint32_t(outleft);
			stream.next_out = out;
			stream.avail_out = piece;
			zerr = inflate(&stream, Z_PARTIAL_FLUSH);
			uint32_t produced = piece - stream.avail_out;
			out += produced;
			outleft -= produced;
		}
		if (zerr == Z_STREAM_END)
			break;
		if (zerr != Z_OK)
		{
			error = PNGERR_DECOMPRESS_ERROR;
			break;
		}
	}
	// inflateEnd runs whether or not the loop failed, so zlib's state is released. An earlier
	// error takes precedence over its result.
	if (inflateEnd(&stream) != Z_OK && error == PNGERR_NONE)
		error = PNGERR_DECOMPRESS_ERROR;
	// every row and its filter byte must have come from the stream
	if (outleft != 0 && error == PNGERR_NONE)
		error = PNGERR_DECOMPRESS_ERROR;
	if (error != PNGERR_NONE)
		return error;

	// unfilter in place, dropping the filter bytes
	int bpp = (pnginfo->bit_depth * sample_count(pnginfo->color_type)) / 8;
	// Filters work on whole bytes, so 1-bit grey, where the division gives 0, uses a distance of
	// 1, while 8-bit RGB uses 3.
	if (bpp < 1)
		bpp = 1;
	const uint8_t *src = pnginfo->image;
	uint8_t *dst = pnginfo->image;
	for (uint32_t y = 0; y < pnginfo->height; y++)
	{
		// src gains one byte on dst per row, so no unread byte is overwritten. With rowbytes 3,
		// row 2 reads its data from offset 9 and writes to offset 6. The row above is already
		// unfiltered at dst - rowbytes.
		error = unfilter_row(*src, src + 1, dst, y == 0 ? nullptr : dst - rowbytes, bpp, uint32_t(rowbytes));
		if (error != PNGERR_NONE)
			return error;
		src += rowbytes + 1;
		dst += rowbytes;
	}
	return PNGERR_NONE;
}

void free_image_data(image_data_chunk *idata)
{
	while (idata != nullptr)
	{
		image_data_chunk *next = idata->next;
		std::free(idata->data);
		std::free(idata);
		idata = next;
	}
}

/* ----- writing ----- */

png_error write_chunk(corefile *fp, const uint8_t *data, uint32_t type, uint32_t length)
{
	// data may be null when length is 0, as for IEND and MEND.
	uint8_t tempbuff[8];
	put_be32(tempbuff, length);
	put_be32(tempbuff + 4, type);
	uint32_t crc = crc32(0, tempbuff + 4, 4);
	if (corefile_write(fp, tempbuff, 8) != 8)
		return PNGERR_FILE_ERROR;

	if (length > 0)
	{
		if (corefile_write(fp, data, length) != length)
			return PNGERR_FILE_ERROR;
		crc = crc32(crc, data, length);
	}

	put_be32(tempbuff, crc);
	if (corefile_write(fp, tempbuff, 4) != 4)
		return PNGERR_FILE_ERROR;
	return PNGERR_NONE;
}

png_error write_deflated_chunk(corefile *fp, uint8_t *data, uint32_t type, uint32_t length)
{
	// The compressed size is unknown until deflate finishes, so the chunk's start is remembered
	// and its length field patched afterwards. fp must therefore allow seeking back.
	uint64_t lengthpos = corefile_tell(fp);
	uint8_t tempbuff[8192];

	// This uncompressed length is only a placeholder. The type enters the CRC now, because
	// tempbuff is reused for the compressed output.
	put_be32(tempbuff, length);
	put_be32(tempbuff + 4, type);
	uint32_t crc = crc32(0, tempbuff + 4, 4);
	if (corefile_write(fp, tempbuff, 8) != 8)
		return PNGERR_FILE_ERROR;

	z_stream stream;
	std::memset(&stream, 0, sizeof(stream));
	stream.next_in = data;
	stream.avail_in = length;
	if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
		return PNGERR_COMPRESS_ERROR;

	uint32_t zlength = 0;
	// The input is supplied in one go with Z_FINISH. Z_OK then means that the output piece filled
	// up and another round is needed.
	for (;;)
	{
		stream.next_out = tempbuff;
		stream.avail_out = IDAT_PIECE;
		int zerr = deflate(&stream, Z_FINISH);
		uint32_t piece = IDAT_PIECE - stream.avail_out;
		if (piece > 0)
		{
			if (corefile_write(fp, tempbuff, piece) != piece)
			{
				deflateEnd(&stream);
				return PNGERR_FILE_ERROR;
			}
			crc = crc32(crc, tempbuff, piece);
			zlength += piece;
		}
		if (zerr == Z_STREAM_END)
			break;
		if (zerr != Z_OK)
		{
			deflateEnd(&stream);
			return PNGERR_COMPRESS_ERROR;
		}
	}
	if (deflateEnd(&stream) != Z_OK)
		return PNGERR_COMPRESS_ERROR;

	put_be32(tempbuff, crc);
	if (corefile_write(fp, tempbuff, 4) != 4)
		return PNGERR_FILE_ERROR;

	// the real length, then back to the end of the chunk
	put_be32(tempbuff, zlength);
	corefile_seek(fp, int64_t(lengthpos), SEEK_SET);
	if (corefile_write(fp, tempbuff, 4) != 4)
		return PNGERR_FILE_ERROR;
	// The next chunk begins after 8 header bytes, zlength data bytes and 4 CRC bytes.
	corefile_seek(fp, int64_t(lengthpos) + 8 + zlength + 4, SEEK_SET);
	return PNGERR_NONE;
}

inline uint32_t palette_color(const uint32_t *palette, int palette_length, uint32_t index)
{
	// indexes past the palette are black
	return (palette != nullptr && index < uint32_t(palette_length)) ? palette[index] : 0;
}

// builds the filtered image; *palette_out is 768 bytes for palette images
png_error convert_bitmap_to_image(png_info *pnginfo, const bitmap_t *bitmap, int palette_length, const uint32_t *palette,
		uint8_t **image_out, uint64_t *size_out, uint8_t **palette_out)
{
	*image_out = nullptr;
	*palette_out = nullptr;
	// Size, colour type and bit depth in the caller's png_info are overwritten to match the
	// bitmap. On success the caller frees both buffers; on failure both pointers are null.
	pnginfo->width = bitmap->width;
	pnginfo->height = bitmap->height;

	// An 8-bit index reaches only 256 colours, so bitmaps with a longer palette are expanded to
	// RGB instead.
	if (bitmap->format == BITMAP_FORMAT_INDEXED16 && palette_length <= 256)
	{
		pnginfo->color_type = 3;
		*palette_out = static_cast<uint8_t *>(std::calloc(256, 3));
		if (*palette_out == nullptr)
			return PNGERR_OUT_OF_MEMORY;
		// Entries from palette_length to 255 stay black from calloc; the PLTE chunk is written
		// with 256 entries regardless.
		for (int i = 0; i < palette_length; i++)
		{
			uint32_t rgb = palette_color(palette, palette_length, i);
			(*palette_out)[3 * i + 0] = rgb >> 16;
			(*palette_out)[3 * i + 1] = rgb >> 8;
			(*palette_out)[3 * i + 2] = rgb;
		}
	}
	else if (bitmap->format == BITMAP_FORMAT_INDEXED16 || bitmap->format == BITMAP_FORMAT_RGB15
			|| bitmap->format == BITMAP_FORMAT_RGB32)
		pnginfo->color_type = 2;
	else if (bitmap->format == BITMAP_FORMAT_ARGB32)
		pnginfo->color_type = 6;
	else
		return PNGERR_UNSUPPORTED_FORMAT;
	pnginfo->bit_depth = 8;

	uint32_t width = bitmap->width > 0 ? bitmap->width : 0;
	uint32_t height = bitmap->height > 0 ? bitmap->height : 0;
	// Unlike the result of compute_rowbytes, this count includes the filter byte.
	uint64_t rowbytes = uint64_t(width) * sample_count(pnginfo->color_type) + 1;
	uint64_t size = rowbytes * height;
	// The whole image goes to zlib as one 32-bit input count, hence the second limit.
	if (!size_fits(size) || size > 0xffffffffu)
	{
		std::free(*palette_out);
		*palette_out = nullptr;
		return PNGERR_OUT_OF_MEMORY;
	}
	uint8_t *image = static_cast<uint8_t *>(std::malloc(size != 0 ? size_t(size) : 1));
	if (image == nullptr)
	{
		std::free(*palette_out);
		*palette_out = nullptr;
		return PNGERR_OUT_OF_MEMORY;
	}

	for (uint32_t y = 0; y < height; y++)
	{
		// A row starts with filter type 0, meaning the bytes after it are stored as they are.
		uint8_t *dst = image + y * rowbytes;
		*dst++ = 0;

		if (pnginfo->color_type == 3)
		{
			const uint16_t *src = bitmap_addr16(bitmap, y, 0);
			for (uint32_t x = 0; x < width; x++)
				*dst++ = uint8_t(src[x]);
		}
		else if (bitmap->format == BITMAP_FORMAT_INDEXED16)
		{
			const uint16_t *src = bitmap_addr16(bitmap, y, 0);
			for (uint32_t x = 0; x < width; x++)
			{
				uint32_t rgb = palette_color(palette, palette_length, src[x]);
				*dst++ = rgb >> 16;
				*dst++ = rgb >> 8;
				*dst++ = rgb;
			}
		}
		else if (bitmap->format == BITMAP_FORMAT_RGB15)
		{
			const uint16_t *src = bitmap_addr16(bitmap, y, 0);
			for (uint32_t x = 0; x < width; x++)
			{
				uint16_t pix = src[x];
				// The top bits are repeated at the bottom so that the full range is reached: 31
				// becomes 255, 16 becomes 132 and 0 stays 0.
				uint8_t r = (pix >> 10) & 0x1f, g = (pix >> 5) & 0x1f, b = pix & 0x1f;
				*dst++ = (r << 3) | (r >> 2);
				*dst++ = (g << 3) | (g >> 2);
				*dst++ = (b << 3) | (b >> 2);
			}
		}
		else if (bitmap->format == BITMAP_FORMAT_RGB32)
		{
			const uint32_t *src = bitmap_addr32(bitmap, y, 0);
			for (uint32_t x = 0; x < width; x++)
			{
				uint32_t pix = src[x];
				*dst++ = pix >> 16;
				*dst++ = pix >> 8;
				*dst++ = pix;
			}
		}
		else
		{
			// Alpha sits in the top byte of the pixel but goes out last: 0x80ff0000 is stored as
			// ff 00 00 80.
			const uint32_t *src = bitmap_addr32(bitmap, y, 0);
			for (uint32_t x = 0; x < width; x++)
			{
				uint32_t pix = src[x];
				*dst++ = pix >> 16;
				*dst++ = pix >> 8;
				*dst++ = pix;
				*dst++ = pix >> 24;
			}
		}
	}

	*image_out = image;
	*size_out = size;
	return PNGERR_NONE;
}

png_error write_png_stream(corefile *fp, png_info *pnginfo, const bitmap_t *bitmap, int palette_length, const uint32_t *palette)
{
	// info must not be null here. If a chunk fails, those already written remain in the file.
	uint8_t *image, *pal;
	uint64_t size;
	png_error error = convert_bitmap_to_image(pnginfo, bitmap, palette_length, palette, &image, &size, &pal);
	if (error != PNGERR_NONE)
		return error;

	uint8_t tempbuff[16];
	put_be32(tempbuff, pnginfo->width);
	put_be32(tempbuff + 4, pnginfo->height);
	tempbuff[8] = pnginfo->bit_depth;
	tempbuff[9] = pnginfo->color_type;
	tempbuff[10] = pnginfo->compression_method;
	tempbuff[11] = pnginfo->filter_method;
	tempbuff[12] = pnginfo->interlace_method;
	error = write_chunk(fp, tempbuff, PNG_CN_IHDR, 13);

	if (error == PNGERR_NONE && pal != nullptr)
		error = write_chunk(fp, pal, PNG_CN_PLTE, 256 * 3);
	if (error == PNGERR_NONE)
		error = write_deflated_chunk(fp, image, PNG_CN_IDAT, uint32_t(size));

	// The first failure stops this loop and also prevents the IEND write. The chunk has no final
	// zero byte, so "Title" and "Hi" give 8 bytes.
	for (png_text *text = pnginfo->textlist; error == PNGERR_NONE && text != nullptr; text = text->next)
	{
		size_t keylen = std::strlen(text->keyword);
		size_t textlen = std::strlen(text->text);
		size_t length = keylen + 1 + textlen;
		uint8_t *buffer = static_cast<uint8_t *>(std::malloc(length));
		if (buffer == nullptr)
		{
			error = PNGERR_OUT_OF_MEMORY;
			break;
		}
		// Copying keylen + 1 bytes takes the keyword's terminator along as the separator.
		std::memcpy(buffer, text->keyword, keylen + 1);
		std::memcpy(buffer + keylen + 1, text->text, textlen);
		error = write_chunk(fp, buffer, PNG_CN_tEXt, uint32_t(length));
		std::free(buffer);
	}

	if (error == PNGERR_NONE)
		error = write_chunk(fp, nullptr, PNG_CN_IEND, 0);

	std::free(image);
	std::free(pal);
	return error;
}

} // anonymous namespace

/* ----- reading ----- */

void png_free(png_info *pnginfo)
{
	// Only keyword is freed, because text points into the same block. Pointers and counts are
	// reset, so a second call finds nothing to free. The struct must have been zeroed or filled
	// beforehand.
	while (pnginfo->textlist != nullptr)
	{
		png_text *next = pnginfo->textlist->next;
		std::free(const_cast<char *>(pnginfo->textlist->keyword));
		std::free(pnginfo->textlist);
		pnginfo->textlist = next;
	}
	std::free(pnginfo->palette);
	pnginfo->palette = nullptr;
	pnginfo->num_palette = 0;
	std::free(pnginfo->trans);
	pnginfo->trans = nullptr;
	pnginfo->num_trans = 0;
	std::free(pnginfo->image);
	pnginfo->image = nullptr;
}

png_error png_read_file(corefile *fp, png_info *pnginfo)
{
	// Whatever the struct held is discarded without being freed, so call png_free before reusing
	// one.
	std::memset(pnginfo, 0, sizeof(*pnginfo));

	uint8_t signature[8];
	if (corefile_read(fp, signature, 8) != 8)
		return PNGERR_FILE_TRUNCATED;
	if (std::memcmp(signature, PNG_SIGNATURE, 8) != 0)
		return PNGERR_BAD_SIGNATURE;

	image_data_chunk *idata = nullptr;
	image_data_chunk **idata_next = &idata;
	png_error error;
	for (;;)
	{
		uint8_t *chunkdata;
		uint32_t chunktype, chunklength;
		error = read_chunk(fp, &chunkdata, &chunktype, &chunklength);
		if (error != PNGERR_NONE || chunktype == PNG_CN_IEND)
			break;

		bool keep;
		error = process_chunk(pnginfo, chunkdata, chunktype, chunklength, &idata_next, &keep);
		// Freeing comes before the error test so that a failing chunk releases its data as well.
		if (!keep)
			std::free(chunkdata);
		if (error != PNGERR_NONE)
			break;
	}

	if (error == PNGERR_NONE)
		error = process_image_data(pnginfo, idata);

	free_image_data(idata);
	// After an error pnginfo is empty, and the caller has nothing to free.
	if (error != PNGERR_NONE)
	{
		png_free(pnginfo);
		std::memset(pnginfo, 0, sizeof(*pnginfo));
	}
	return error;
}

png_error png_expand_buffer_8bit(png_info *pnginfo)
{
	if (pnginfo->bit_depth >= 8)
		return PNGERR_NONE;
	int bits = pnginfo->bit_depth;
	if (bits != 1 && bits != 2 && bits != 4)
		return PNGERR_UNSUPPORTED_FORMAT;

	// one byte per sample; a row may end in a partly used byte
	uint64_t values = uint64_t(pnginfo->width) * sample_count(pnginfo->color_type);
	uint64_t rowbytes = compute_rowbytes(pnginfo);
	uint64_t size = values * pnginfo->height;
	if (!size_fits(size))
		return PNGERR_OUT_OF_MEMORY;
	uint8_t *outbuf = static_cast<uint8_t *>(std::malloc(size != 0 ? size_t(size) : 1));
	if (outbuf == nullptr)
		return PNGERR_OUT_OF_MEMORY;

	const uint8_t mask = (1 << bits) - 1;
	const uint8_t *inp = pnginfo->image;
	uint8_t *outp = outbuf;
	for (uint32_t y = 0; y < pnginfo->height; y++)
	{
		// Rows start on byte boundaries, so padding is skipped: 10 samples of 1 bit take 2 bytes
		// and leave 6 bits unused.
		const uint8_t *row = inp + y * rowbytes;
		for (uint64_t i = 0; i < values; i++)
		{
			// Samples are packed from the high bits down. With 2 bits, sample 5 starts at bit 10:
			// byte 1, offset 2, shift 8 - 2 - 2 = 4.
			uint64_t bitpos = i * bits;
			int shift = 8 - bits - int(bitpos & 7);
			*outp++ = (row[bitpos >> 3] >> shift) & mask;
		}
	}

	// The old buffer goes only once the new one is complete, so an error return leaves image and
	// depth unchanged.
	std::free(pnginfo->image);
	pnginfo->image = outbuf;
	pnginfo->bit_depth = 8;
	return PNGERR_NONE;
}

png_error png_read_bitmap(corefile *fp, bitmap_t **bitmap)
{
	*bitmap = nullptr;

	png_info png;
	png_error error = png_read_file(fp, &png);
	if (error != PNGERR_NONE)
		return error;

	// 1, 2, 4 and 8 bits per sample, no interlace, grey, RGB, palette or RGBA
	if ((png.bit_depth != 1 && png.bit_depth != 2 && png.bit_depth != 4 && png.bit_depth != 8)
			|| png.interlace_method != 0
			|| (png.color_type != 0 && png.color_type != 2 && png.color_type != 3 && png.color_type != 6))
	{
		png_free(&png);
		return PNGERR_UNSUPPORTED_FORMAT;
	}

	error = png_expand_buffer_8bit(&png);
	if (error != PNGERR_NONE)
	{
		png_free(&png);
		return error;
	}

	// bitmap_create is given int sizes, so larger values are refused before the casts.
	if (png.width > 0x7fffffff || png.height > 0x7fffffff)
	{
		png_free(&png);
		return PNGERR_OUT_OF_MEMORY;
	}
	bitmap_t *result;
	try
	{
		result = bitmap_create(int(png.width), int(png.height), BITMAP_FORMAT_ARGB32);
	}
	catch (const std::bad_alloc &)
	{
		png_free(&png);
		return PNGERR_OUT_OF_MEMORY;
	}

	const uint8_t *src = png.image;
	// src runs straight through the image, since after expansion rows have no padding.
	for (uint32_t y = 0; y < png.height; y++)
	{
		uint32_t *dst = bitmap_addr32(result, y, 0);
		for (uint32_t x = 0; x < png.width; x++)
		{
			switch (png.color_type)
			{
				case 0:
				{
					uint32_t g = *src++;
					dst[x] = 0xff000000 | (g << 16) | (g << 8) | g;
					break;
				}
				case 2:
					dst[x] = 0xff000000 | (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | src[2];
					src += 3;
					break;
				case 3:
				{
					// entries missing from the palette are black
					uint32_t i = *src++;
					uint32_t rgb = 0;
					// Palette and alpha list have separate lengths, so each is checked on its own.
					// Index 5 with only 3 alpha bytes is opaque.
					if (i < png.num_palette)
						rgb = (uint32_t(png.palette[3 * i]) << 16) | (uint32_t(png.palette[3 * i + 1]) << 8) | png.palette[3 * i + 2];
					uint32_t alpha = (i < png.num_trans) ? png.trans[i] : 0xff;
					dst[x] = (alpha << 24) | rgb;
					break;
				}
				// Only colour type 6 gets here; the check above refused the rest.
				default:
					dst[x] = (uint32_t(src[3]) << 24) | (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | src[2];
					src += 4;
					break;
			}
		}
	}

	png_free(&png);
	*bitmap = result;
	return PNGERR_NONE;
}

/* ----- writing ----- */

png_error png_add_text(png_info *pnginfo, const char *keyword, const char *text)
{
	// pnginfo must be zeroed or filled by a read beforehand, as its list is walked to the null
	// end. Both strings are copied, and png_free releases the copy.
	size_t keylen = std::strlen(keyword);
	size_t textlen = std::strlen(text);
	auto *entry = static_cast<png_text *>(std::malloc(sizeof(png_text)));
	char *block = static_cast<char *>(std::malloc(keylen + textlen + 2));
	if (entry == nullptr || block == nullptr)
	{
		std::free(entry);
		std::free(block);
		return PNGERR_OUT_OF_MEMORY;
	}
	std::memcpy(block, keyword, keylen + 1);
	std::memcpy(block + keylen + 1, text, textlen + 1);
	entry->next = nullptr;
	entry->keyword = block;
	entry->text = block + keylen + 1;

	png_text **tail = &pnginfo->textlist;
	while (*tail != nullptr)
		tail = &(*tail)->next;
	*tail = entry;
	return PNGERR_NONE;
}

png_error png_write_bitmap(corefile *fp, png_info *info, const bitmap_t *bitmap, int palette_length, const uint32_t *palette)
{
	png_info pnginfo;
	if (info == nullptr)
	{
		std::memset(&pnginfo, 0, sizeof(pnginfo));
		info = &pnginfo;
	}

	png_error error = PNGERR_NONE;
	if (corefile_write(fp, PNG_SIGNATURE, 8) != 8)
		error = PNGERR_FILE_ERROR;
	else
		error = write_png_stream(fp, info, bitmap, palette_length, palette);

	// Only the local struct is released; a caller's info keeps its texts for the next image.
	if (info == &pnginfo)
		png_free(&pnginfo);
	return error;
}

/* ----- MNG ----- */

png_error mng_capture_start(corefile *fp, const bitmap_t *bitmap, double rate)
{
	if (corefile_write(fp, MNG_SIGNATURE, 8) != 8)
		return PNGERR_FILE_ERROR;

	// ticks per second: the rate truncated, kept within 32 bits
	uint32_t ticks = 0;
	// Converting an out-of-range double to uint32_t is undefined, so the bounds are tested first.
	// 59.94 becomes 59; rates below 1 and NaN leave 0.
	if (rate >= 4294967295.0)
		ticks = 0xffffffff;
	else if (rate >= 1.0)
		ticks = uint32_t(rate);

	uint8_t mhdr[28];
	std::memset(mhdr, 0, sizeof(mhdr));
	put_be32(mhdr + 0, bitmap->width);
	put_be32(mhdr + 4, bitmap->height);
	put_be32(mhdr + 8, ticks);
	put_be32(mhdr + 12, 0);          // nominal layer count
	put_be32(mhdr + 16, 0);          // nominal frame count
	put_be32(mhdr + 20, 0);          // nominal play time
	put_be32(mhdr + 24, 0x41);       // simplicity profile
	return write_chunk(fp, mhdr, MNG_CN_MHDR, sizeof(mhdr));
}

png_error mng_capture_frame(corefile *fp, png_info *info, const bitmap_t *bitmap, int palette_length, const uint32_t *palette)
{
	// info must not be null, unlike in png_write_bitmap, and its texts are written again with each
	// frame.
	return write_png_stream(fp, info, bitmap, palette_length, palette);
}

png_error mng_capture_stop(corefile *fp)
{
	return write_chunk(fp, nullptr, MNG_CN_MEND, 0);
}
