// rendfont.cpp - BDF fonts, their cached binary copies and the built-in font.
//
// The BDF text stays in memory and glyphs point at their first hex row; a
// glyph becomes a bitmap and a texture the first time it is asked for. The
// parser reads line by line and never leaves a line while reading numbers
// or hex digits, so that a damaged file cannot make it read past its data;
// a glyph whose sizes do not fit the cached format, or whose bitmap rows are
// missing or short, is left out with a message.
#include "emu/rendfont.h"

#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/uifont.h"
#include "lib/util/byteord.h"
#include "lib/util/corefile.h"
#include "lib/util/dynstr.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

// The cached layout is a 16-byte header, then one 12-byte entry per glyph, then the packed bits of
// the glyphs in entry order. The built-in image, render_font_load_cache and
// render_font_save_cached must agree on it. The hash covers at most the first 1024 bytes of the
// BDF text, so a cached copy can be checked before the rest is read.
#define FONT_HASH_BYTES   1024
#define CACHE_HEADER_SIZE 16
#define CACHE_ENTRY_SIZE  12

// stands for every character without a glyph
static render_font_char dummy_char;

/* ----- the built-in font as a cached-format image ----- */

namespace {

constexpr size_t UIFONT_COUNT = sizeof(uifont_glyphs) / sizeof(uifont_glyphs[0]);

// Adds up the packed size per glyph, each rounded up to whole bytes. uifont_build advances by the
// same amount, so the image size fixed from this sum fits exactly.
constexpr size_t uifont_bits_size()
{
	size_t bytes = 0;
	for (const uifont_glyph &glyph : uifont_glyphs)
		bytes += (size_t(glyph.width) * UIFONT_HEIGHT + 7) / 8;
	return bytes;
}

constexpr size_t UIFONT_IMAGE_SIZE = CACHE_HEADER_SIZE + CACHE_ENTRY_SIZE * UIFONT_COUNT + uifont_bits_size();

constexpr void put16(std::array<uint8_t, UIFONT_IMAGE_SIZE> &image, size_t offset, uint32_t value)
{
	image[offset] = uint8_t(value >> 8);
	image[offset + 1] = uint8_t(value);
}

constexpr std::array<uint8_t, UIFONT_IMAGE_SIZE> uifont_build()
{
	std::array<uint8_t, UIFONT_IMAGE_SIZE> image{};
	image[0] = 'f';
	image[1] = 'o';
	image[2] = 'n';
	image[3] = 't';
	// hash 0
	put16(image, 8, UIFONT_HEIGHT);
	put16(image, 10, uint16_t(int16_t(UIFONT_YOFFS)));
	// The glyph count is the big-endian 32-bit value at offset 12. Bytes 12 and 13 stay zero from
	// the initialiser, so 191 is stored as 00 00 00 BF.
	image[15] = uint8_t(UIFONT_COUNT);
	image[14] = uint8_t(UIFONT_COUNT >> 8);

	size_t entry = CACHE_HEADER_SIZE;
	size_t bits = CACHE_HEADER_SIZE + CACHE_ENTRY_SIZE * UIFONT_COUNT;
	for (const uifont_glyph &glyph : uifont_glyphs)
	{
		put16(image, entry + 0, glyph.code);
		put16(image, entry + 2, glyph.width);
		put16(image, entry + 4, 0);
		put16(image, entry + 6, uint16_t(int16_t(UIFONT_YOFFS)));
		put16(image, entry + 8, glyph.width);
		put16(image, entry + 10, UIFONT_HEIGHT);
		entry += CACHE_ENTRY_SIZE;

		// The bit counter runs on across rows without padding; only the next glyph starts on a new
		// byte. In a glyph 6 pixels wide, row 1 starts at bit 6, which is mask 0x02 of the first
		// byte.
		size_t bit = 0;
		for (int y = 0; y < UIFONT_HEIGHT; y++)
			for (int x = 0; x < glyph.width; x++, bit++)
				if (glyph.rows[y] & (0x80 >> x))
					image[bits + bit / 8] |= uint8_t(0x80 >> (bit % 8));
		bits += (bit + 7) / 8;
	}
	return image;
}

constexpr bool uifont_valid()
{
	int previous = -1;
	for (const uifont_glyph &glyph : uifont_glyphs)
	{
		// Strictly ascending codes also rule out duplicates, which would otherwise take two
		// entries for the same record.
		if (glyph.code <= previous || (glyph.code > 126 && glyph.code < 160) || glyph.code < 32)
			return false;
		if (glyph.width < 2 || glyph.width > 6)
			return false;
		// the blank column at the right keeps glyphs apart
		for (uint8_t row : glyph.rows)
			if (row & (0xff >> (glyph.width - 1)))
				return false;
		previous = glyph.code;
	}
	return true;
}

// An absent code yields 0, so a glyph missing from the table makes the text sums asserted below
// come out too small.
constexpr int uifont_advance(int code)
{
	for (const uifont_glyph &glyph : uifont_glyphs)
		if (glyph.code == code)
			return glyph.width;
	return 0;
}

constexpr int uifont_text_advance(const char *text)
{
	int sum = 0;
	for (; *text != 0; text++)
		sum += uifont_advance(uint8_t(*text));
	return sum;
}

static_assert(UIFONT_COUNT == 191, "codes 32-126 and 160-255");
static_assert(uifont_valid(), "glyphs ascending, 2-6 pixels wide, blank at the right");
static_assert(uifont_advance(' ') == 4 && uifont_advance('.') == 2, "space and full stop");
static_assert(uifont_text_advance("0123456789") == 60, "digits all 6 wide");
static_assert(uifont_text_advance("Hello") == 22, "Hello is 22 pixels");

constexpr std::array<uint8_t, UIFONT_IMAGE_SIZE> uifont_image = uifont_build();

} // namespace

/* ----- records ----- */

static render_font_char *font_page(render_font *font, uint32_t code)
{
	// Codes split into page and index: 0x0141 is entry 0x41 of page 1. The code must not exceed
	// 0xffff. Pages are allocated cleared, so a slot that no glyph has filled has width 0 and null
	// pointers, which the other functions read as "no glyph".
	render_font_char *&page = font->pages[code >> 8];
	if (page == nullptr)
		page = resource_pool_alloc_array_clear<render_font_char>(&global_resource_pool, 256, __FILE__, __LINE__);
	return &page[code & 0xff];
}

static void font_free_pages(render_font *font)
{
	for (render_font_char *&page : font->pages)
	{
		if (page == nullptr)
			continue;
		for (int i = 0; i < 256; i++)
		{
			// The texture goes before the bitmap it was set to draw from.
			if (page[i].texture != nullptr)
				render_texture_free(page[i].texture);
			if (page[i].bitmap != nullptr)
				bitmap_destroy(page[i].bitmap);
		}
		global_pool_free_object(page);
		// The page is a reference into the font, so this clears the slot itself. A font whose
		// cached copy was refused can then be filled again from the BDF text.
		page = nullptr;
	}
}

static void font_free_contents(render_font *font)
{
	// Glyph records point into rawdata, so the pages go first. This also handles a font whose
	// loading stopped halfway, since null pages and null rawdata are skipped.
	font_free_pages(font);
	if (font->rawdata != nullptr)
		global_pool_free_object(font->rawdata);
	font->rawdata = nullptr;
}

/* ----- glyph bitmaps ----- */

static bool is_line_end(char c)
{
	// The terminating zero counts as a line end, which is what stops every scan along a line at
	// the end of the data.
	return c == '\r' || c == '\n' || c == 0;
}

static int hex_value(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	return -1;
}

// The start of the next line (CR, LF or CR LF), or the terminating zero.
static const char *next_line(const char *ptr)
{
	// At the terminating zero the pointer is returned unmoved, so loops that test for zero come to
	// an end. CR LF is taken as one line end, while two LFs give an empty line between them.
	while (!is_line_end(*ptr))
		ptr++;
	if (*ptr == '\r')
		ptr++;
	if (*ptr == '\n')
		ptr++;
	return ptr;
}

// Builds the bitmap and texture of one glyph from BDF hex rows or cached bits, depending on the
// font's format. A glyph without area or data keeps null pointers, and callers must accept that.
static void font_expand_char(render_font *font, render_font_char *ch)
{
	if (ch->bmwidth <= 0 || ch->bmheight <= 0 || ch->rawdata == nullptr)
		return;

	ch->bitmap = bitmap_create(ch->bmwidth, font->height, BITMAP_FORMAT_ARGB32);
	// The bitmap is as tall as the font, not the glyph, and the glyph's rows are placed in it
	// relative to the baseline. With font height 12, font yoffs -2, glyph yoffs 0 and 8 rows, the
	// first row is 12 - 2 - 0 - 8 = 2, so rows 2 to 9 are used and two remain below for
	// descenders.
	const int firstrow = font->height + font->yoffs - ch->yoffs - ch->bmheight;
	const char *ptr = ch->rawdata;
	// 32 bits suffice: the largest glyph of the cached format, 65535 by 65535, has 4294836225
	// pixels.
	uint32_t bit = 0;

	for (int y = 0; y < ch->bmheight; y++)
	{
		const int desty = firstrow + y;
		// A row above or below the font's height gets no destination, but its input is still
		// consumed below, so the rows after it stay aligned.
		uint32_t *dest = (desty >= 0 && desty < font->height) ? bitmap_addr32(ch->bitmap, desty, 0) : nullptr;

		if (font->format == FONT_FORMAT_TEXT)
		{
			if (*ptr == 0)
				break;
			for (int x = 0; x < ch->bmwidth; x += 4)
			{
				// Each hex digit gives four pixels, highest bit leftmost. Characters that are not
				// hex digits are passed over, as in count_hex_digits, so both functions find the
				// same digits on a line.
				int bits = -1;
				while (bits < 0 && !is_line_end(*ptr))
					bits = hex_value(*ptr++);
				if (bits < 0)
					bits = 0xf;
				// The test on x + i drops the padding bits of the last digit: a 9 pixel wide row
				// takes three digits and uses one bit of the third. Set and clear pixels are both
				// white and differ in alpha alone, which is what render_font_save_cached tests.
				for (int i = 0; i < 4 && x + i < ch->bmwidth; i++)
					if (dest != nullptr)
						dest[x + i] = (bits & (8 >> i)) ? 0xffffffff : 0x00ffffff;
			}
			ptr = next_line(ptr);
		}
		else
		{
			const uint8_t *data = reinterpret_cast<const uint8_t *>(ptr);
			for (int x = 0; x < ch->bmwidth; x++, bit++)
				if (dest != nullptr)
					dest[x] = ((data[bit / 8] << (bit % 8)) & 0x80) ? 0xffffffff : 0x00ffffff;
		}
	}

	ch->texture = render_texture_alloc(render_texture_hq_scale, nullptr);
	render_texture_set_bitmap(ch->texture, ch->bitmap, nullptr, TEXTURE_ARGB32, nullptr);
}

static render_font_char *font_get_char(render_font *font, unicode_char code)
{
	// Codes above 0xffff must be turned away before the page lookup. The shared dummy record has
	// static storage and is therefore all zero: no advance, no bitmap, no texture.
	if (code > 0xffff || font->pages[code >> 8] == nullptr)
		return &dummy_char;
	render_font_char *ch = &font->pages[code >> 8][code & 0xff];
	// A blank glyph, such as a space of zero width bitmap, comes through here on each request, and
	// font_expand_char returns at once.
	if (ch->bitmap == nullptr)
		font_expand_char(font, ch);
	return ch;
}

/* ----- cached copies ----- */

// 0 accepted, 1 refused (no glyph is left then).
static int render_font_load_cache(render_font *font, corefile *file, uint32_t hash)
{
	uint8_t header[CACHE_HEADER_SIZE];
	// The hash ties the copy to its source. A zero height is refused because the scale is computed
	// by dividing by it.
	if (corefile_read(file, header, sizeof(header)) != sizeof(header) || std::memcmp(header, "font", 4) != 0 ||
	    get_be32(&header[4]) != hash || get_be16(&header[8]) == 0)
		return 1;
	const uint32_t numchars = get_be32(&header[12]);

	const uint64_t filesize = corefile_size(file);
	if (filesize < CACHE_HEADER_SIZE || filesize - CACHE_HEADER_SIZE >= UINT32_MAX)
		return 1;
	const uint32_t datasize = uint32_t(filesize - CACHE_HEADER_SIZE);
	// The product is formed in 64 bits, since a damaged count such as 0x20000000 times 12 does not
	// fit 32. Passing this check also keeps the 32-bit index i * CACHE_ENTRY_SIZE in the loop
	// below from overflowing.
	if (uint64_t(numchars) * CACHE_ENTRY_SIZE > datasize)
		return 1;

	uint8_t *data = resource_pool_alloc_array<uint8_t>(&global_resource_pool, datasize, __FILE__, __LINE__);
	bool ok = corefile_read(file, data, datasize) == datasize;

	font->height = get_be16(&header[8]);
	font->scale = 1.0f / float(font->height);
	font->yoffs = int16_t(get_be16(&header[10]));

	// Entries hold no offset of their own; a glyph's bits are found by adding up the sizes of
	// those before it. A 5 by 7 glyph has 35 bits and takes (35 + 7) / 8 = 5 bytes.
	uint64_t offset = uint64_t(numchars) * CACHE_ENTRY_SIZE;
	for (uint32_t i = 0; ok && i < numchars; i++)
	{
		const uint8_t *entry = &data[i * CACHE_ENTRY_SIZE];
		render_font_char *ch = font_page(font, get_be16(&entry[0]));
		ch->width = get_be16(&entry[2]);
		ch->xoffs = int16_t(get_be16(&entry[4]));
		ch->yoffs = int16_t(get_be16(&entry[6]));
		ch->bmwidth = get_be16(&entry[8]);
		ch->bmheight = get_be16(&entry[10]);
		ch->rawdata = reinterpret_cast<const char *>(&data[offset]);
		offset += (uint64_t(ch->bmwidth) * ch->bmheight + 7) / 8;
		// The end of this glyph's bits is checked before the next entry is read. A pointer stored
		// for a glyph that runs past the data is discarded with all the pages below.
		ok = offset <= datasize;
	}

	if (!ok)
	{
		font_free_pages(font);
		global_pool_free_object(data);
		return 1;
	}
	font->format = FONT_FORMAT_CACHED;
	// The font takes ownership of the block that the glyph records point into; font_free_contents
	// releases it.
	font->rawdata = reinterpret_cast<char *>(data);
	return 0;
}

static bool write_all(voxa_file *file, const void *data, uint32_t length)
{
	return voxa_file_write(file, data, length) == length;
}

static void render_font_save_cached(render_font *font, const char *filename, uint32_t hash)
{
	channel_printf_warning("Generating cached BDF font...\n");

	// the new copy replaces the old one only when it is written in full
	voxa_file *file = nullptr;
	// Failing to create the copy is not an error for the caller, as the font goes on working from
	// its text.
	if (voxa_file_open("fontpath", filename, FOPEN_WRITE | FOPEN_CREATE | FOPEN_REPLACE, &file) != FILERR_NONE)
		return;

	// This count sizes the table, so it must use the same condition, width above 0, as the loop
	// that fills the entries. Otherwise the entry pointer would run past the table.
	uint32_t numchars = 0;
	for (uint32_t code = 0; code < 0x10000; code++)
		if (font->pages[code >> 8] != nullptr && font->pages[code >> 8][code & 0xff].width > 0)
			numchars++;

	uint8_t header[CACHE_HEADER_SIZE];
	std::memcpy(header, "font", 4);
	put_be32(&header[4], hash);
	put_be16(&header[8], uint16_t(font->height));
	put_be16(&header[10], uint16_t(int16_t(font->yoffs)));
	put_be32(&header[12], numchars);
	// A zeroed table is written first to reserve its place, so that the glyph bits can follow it
	// directly. The filled table overwrites it at the end.
	std::vector<uint8_t> table(size_t(numchars) * CACHE_ENTRY_SIZE, 0);
	bool ok = write_all(file, header, sizeof(header)) && write_all(file, table.data(), uint32_t(table.size()));

	std::vector<uint8_t> bits;
	uint8_t *entry = table.data();
	for (uint32_t code = 0; ok && code < 0x10000; code++)
	{
		if (font->pages[code >> 8] == nullptr)
			continue;
		render_font_char *ch = &font->pages[code >> 8][code & 0xff];
		if (ch->bitmap == nullptr)
			font_expand_char(font, ch);
		if (ch->width <= 0)
			continue;

		// A glyph without a bitmap writes no bits. That matches the loader, which adds zero bytes
		// for a glyph with no area.
		if (ch->bitmap != nullptr)
		{
			bits.assign((size_t(ch->bmwidth) * ch->bmheight + 7) / 8, 0);
			const int firstrow = font->height + font->yoffs - ch->yoffs - ch->bmheight;
			size_t bit = 0;
			for (int y = 0; y < ch->bmheight; y++)
			{
				const int srcy = firstrow + y;
				// Rows that fell outside the font's height are stored as zero bits rather than
				// left out, because the loader derives the size from bmwidth and bmheight.
				const uint32_t *src = (srcy >= 0 && srcy < font->height) ? bitmap_addr32(ch->bitmap, srcy, 0) : nullptr;
				for (int x = 0; x < ch->bmwidth; x++, bit++)
					if (src != nullptr && (src[x] >> 24) != 0)
						bits[bit / 8] |= uint8_t(0x80 >> (bit % 8));
			}
			ok = write_all(file, bits.data(), uint32_t(bits.size()));

			// rebuilt from the text when next asked for
			render_texture_free(ch->texture);
			// Clearing both pointers is required: font_get_char expands a glyph again when its
			// bitmap is null, and font_free_pages frees whatever is not null.
			ch->texture = nullptr;
			bitmap_destroy(ch->bitmap);
			ch->bitmap = nullptr;
		}

		put_be16(&entry[0], uint16_t(code));
		put_be16(&entry[2], uint16_t(ch->width));
		put_be16(&entry[4], uint16_t(int16_t(ch->xoffs)));
		put_be16(&entry[6], uint16_t(int16_t(ch->yoffs)));
		put_be16(&entry[8], uint16_t(ch->bmwidth));
		put_be16(&entry[10], uint16_t(ch->bmheight));
		entry += CACHE_ENTRY_SIZE;
	}

	ok = ok && voxa_file_seek(file, CACHE_HEADER_SIZE, SEEK_SET) == 0 &&
	     write_all(file, table.data(), uint32_t(table.size()));
	if (ok)
		voxa_file_commit(file);
	else
		voxa_file_close(file);
}

/* ----- BDF text ----- */

static bool starts_with(const char *ptr, const char *prefix)
{
	// strncmp stops at a terminating zero, so a prefix longer than the remaining text is not
	// compared past its end.
	return std::strncmp(ptr, prefix, std::strlen(prefix)) == 0;
}

// Reads count decimal numbers from the rest of the line; false when the line
// holds fewer or one does not fit 32 bits.
static bool parse_numbers(const char *ptr, int count, int32_t *values)
{
	for (int i = 0; i < count; i++)
	{
		while (*ptr == ' ' || *ptr == '\t')
			ptr++;
		bool negative = false;
		if (*ptr == '-' || *ptr == '+')
			negative = (*ptr++ == '-');
		if (*ptr < '0' || *ptr > '9')
			return false;
		int64_t value = 0;
		while (*ptr >= '0' && *ptr <= '9')
		{
			value = value * 10 + (*ptr++ - '0');
			// One more than INT32_MAX is let through here so that -2147483648 can be read; the
			// same digits without a minus are refused after the sign is applied. Checking at each
			// digit also keeps the 64-bit value from overflowing on a long run of digits.
			if (value > int64_t(INT32_MAX) + 1)
				return false;
		}
		value = negative ? -value : value;
		if (value > INT32_MAX)
			return false;
		values[i] = int32_t(value);
	}
	return true;
}

// Hex digits on the line, at most limit of them.
static int count_hex_digits(const char *ptr, int limit)
{
	int count = 0;
	for (; count < limit && !is_line_end(*ptr); ptr++)
		if (hex_value(*ptr) >= 0)
			count++;
	return count;
}

// Null when the rows after BITMAP hold the whole glyph, else why not.
static const char *check_bitmap_rows(const char *rows, int32_t bmwidth, int32_t bmheight)
{
	// Four pixels to a digit, rounded up: width 8 needs 2 digits and width 9 needs 3. The caller
	// has already limited the width, so the addition cannot overflow.
	const int digits = (bmwidth + 3) / 4;
	for (int32_t y = 0; y < bmheight; y++)
	{
		// The ENDCHAR test is needed because the word itself contains the hex digits E, D, C and
		// A. It would pass as a row for glyphs up to 16 pixels wide.
		if (*rows == 0 || starts_with(rows, "ENDCHAR"))
			return "bitmap has too few rows";
		if (count_hex_digits(rows, digits) < digits)
			return "bitmap row too short";
		rows = next_line(rows);
	}
	return nullptr;
}

// Collects what one character's lines say before any of it reaches the font. The defaults mark
// what was absent: code -1 is a character without an encoding, negative bitmap sizes mean no BBX
// line, and null rows mean no bitmap data.
struct bdf_char
{
	int32_t     code = -1;
	int32_t     width = -1;
	int32_t     bmwidth = -1;
	int32_t     bmheight = -1;
	int32_t     xoffs = -1;
	int32_t     yoffs = -1;
	const char *rows = nullptr;
};

// Why the character cannot be kept, or null.
static const char *bdf_char_fault(const bdf_char &c)
{
	// The caller must have ruled out negative sizes and null rows. The ranges checked here are
	// those of the 16-bit fields in a cached entry, so a kept glyph survives saving and loading
	// unchanged.
	if (c.bmwidth > 0xffff || c.bmheight > 0xffff)
		return "bitmap size out of range";
	// the cached copy keeps only glyphs that advance, so a glyph without
	// DWIDTH would be drawn otherwise once the copy is read
	if (c.width <= 0)
		return "advance width missing or not above 0";
	if (c.width > 0xffff)
		return "advance width out of range";
	if (c.xoffs < INT16_MIN || c.xoffs > INT16_MAX || c.yoffs < INT16_MIN || c.yoffs > INT16_MAX)
		return "bitmap offset out of range";
	return check_bitmap_rows(c.rows, c.bmwidth, c.bmheight);
}

// One character from the line after STARTCHAR: false on a parse error.
static bool parse_bdf_char(const char *&ptr, bdf_char &c)
{
	while (*ptr != 0)
	{
		if (starts_with(ptr, "ENCODING "))
		{
			if (!parse_numbers(ptr + 9, 1, &c.code))
				return false;
		}
		else if (starts_with(ptr, "DWIDTH "))
		{
			int32_t values[2];
			// Both numbers must be present, although only the horizontal advance is kept.
			if (!parse_numbers(ptr + 7, 2, values))
				return false;
			c.width = values[0];
		}
		else if (starts_with(ptr, "BBX "))
		{
			int32_t values[4];
			if (!parse_numbers(ptr + 4, 4, values))
				return false;
			c.bmwidth = values[0];
			c.bmheight = values[1];
			c.xoffs = values[2];
			c.yoffs = values[3];
		}
		else if (starts_with(ptr, "BITMAP"))
		{
			ptr = next_line(ptr);
			// When the data ends right after BITMAP, rows stays null and the caller reports the
			// character as having no bitmap.
			if (*ptr != 0)
				c.rows = ptr;
			while (*ptr != 0 && !starts_with(ptr, "ENDCHAR"))
				ptr = next_line(ptr);
			ptr = next_line(ptr);
			return true;
		}
		else if (starts_with(ptr, "ENDCHAR"))
		{
			// a character without a bitmap ends here too
			ptr = next_line(ptr);
			return true;
		}
		ptr = next_line(ptr);
	}
	// Data that ends inside a character is not a parse error. The caller judges the character by
	// the fields gathered so far.
	return true;
}

static bool render_font_parse_bdf(render_font *font, const char *filename)
{
	// Needs zero-terminated text in font->rawdata, which must outlive the glyphs because their
	// rows point into it. An unreadable number fails the whole font, whereas a glyph with
	// unsuitable values is skipped and parsing goes on.
	const char *ptr = font->rawdata;
	while (*ptr != 0 && !starts_with(ptr, "FONTBOUNDINGBOX "))
		ptr = next_line(ptr);
	int32_t box[4];
	if (*ptr == 0 || !parse_numbers(ptr + 16, 4, box))
		return false;
	// a font without height has no usable glyph
	if (box[1] <= 0 || box[1] > 0xffff || box[3] < INT16_MIN || box[3] > INT16_MAX)
		return false;
	// Of the bounding box, the height and the vertical offset are used; the width and horizontal
	// offset are read but not kept.
	font->height = box[1];
	font->yoffs = box[3];
	font->scale = 1.0f / float(font->height);

	int charcount = 0;
	int outside = 0;
	for (ptr = next_line(ptr); *ptr != 0 && !starts_with(ptr, "ENDFONT");)
	{
		if (!starts_with(ptr, "STARTCHAR "))
		{
			ptr = next_line(ptr);
			continue;
		}
		ptr = next_line(ptr);
		bdf_char c;
		if (!parse_bdf_char(ptr, c))
			return false;

		// Code -1 matches neither branch, so an unencoded character is passed over without a
		// message and without being counted as outside.
		if (c.code < -1 || c.code > 0xffff)
			outside++;
		else if (c.code >= 0)
		{
			const char *fault = (c.bmwidth < 0 || c.bmheight < 0) ? "bitmap size missing or negative"
			                    : (c.rows == nullptr)              ? "no bitmap"
			                                                       : bdf_char_fault(c);
			if (fault != nullptr)
				channel_printf_warning("%s: character %d skipped: %s\n", filename, c.code, fault);
			else
			{
				// A code that occurs twice keeps the later glyph. Nothing is lost by overwriting
				// the record, as no bitmap is built during parsing.
				render_font_char *ch = font_page(font, uint32_t(c.code));
				ch->width = c.width;
				ch->xoffs = c.xoffs;
				ch->yoffs = c.yoffs;
				ch->bmwidth = c.bmwidth;
				ch->bmheight = c.bmheight;
				ch->rawdata = c.rows;
			}
		}

		if (++charcount % 256 == 0)
			channel_printf_warning("Loading BDF font... (%d characters loaded)\n", charcount);
	}
	if (outside != 0)
		channel_printf_warning("%s: %d characters outside codes 0-65535 skipped\n", filename, outside);
	return true;
}

/* ----- loading ----- */

static render_font *font_record_alloc()
{
	return resource_pool_alloc_clear<render_font>(&global_resource_pool, __FILE__, __LINE__);
}

// Reads the font from the BDF file or its cached copy; false when it cannot.
static bool render_font_load_file(render_font *font, const char *filename)
{
	const size_t namelen = std::strlen(filename);
	voxa_file *file = nullptr;
	if (namelen == 0 || voxa_file_open("fontpath", filename, FOPEN_READ, &file) != FILERR_NONE)
		return false;

	const uint64_t size = voxa_file_size(file);
	// The limit leaves room for the extra byte in size + 1 within 32 bits. That byte comes cleared
	// and is the terminating zero the parser relies on.
	if (size >= UINT32_MAX)
	{
		voxa_file_close(file);
		return false;
	}
	font->rawsize = size;
	char *data = resource_pool_alloc_array_clear<char>(&global_resource_pool, uint32_t(size + 1), __FILE__, __LINE__);
	const uint32_t first = uint32_t(size < FONT_HASH_BYTES ? size : FONT_HASH_BYTES);
	if (voxa_file_read(file, data, first) != first)
	{
		voxa_file_close(file);
		global_pool_free_object(data);
		return false;
	}
	const uint32_t hash = uint32_t(crc32(0, reinterpret_cast<const Bytef *>(data), first)) ^ uint32_t(size);

	dynstr cachedname;
	dynstr_init(&cachedname);
	dynstr_copy_cstr(&cachedname, filename);
	// Lowers the last character of the name by three, so "ui.bdf" has its copy in "ui.bdc". The
	// check for an empty name above keeps this index valid.
	cachedname.text[namelen - 1] -= 3;

	voxa_file *cachefile = nullptr;
	if (voxa_file_open("fontpath", dynstr_text(&cachedname), FOPEN_READ, &cachefile) == FILERR_NONE)
	{
		corefile *core = voxa_file_core_file(cachefile);
		const bool loaded = core != nullptr && render_font_load_cache(font, core, hash) == 0;
		// The glyph data has been read into memory by now, so the file can be closed whether or
		// not the copy was accepted.
		voxa_file_close(cachefile);
		if (loaded)
		{
			voxa_file_close(file);
			global_pool_free_object(data);
			dynstr_destroy(&cachedname);
			return true;
		}
	}

	// From here on the font owns the text, and a failure leaves it for the caller to free through
	// font_free_contents. The earlier exits free it themselves because the font does not know of
	// it yet.
	font->rawdata = data;
	const uint32_t rest = uint32_t(size) - first;
	const bool read = voxa_file_read(file, data + first, rest) == rest;
	voxa_file_close(file);
	font->format = FONT_FORMAT_TEXT;
	if (!read || !render_font_parse_bdf(font, filename))
	{
		dynstr_destroy(&cachedname);
		return false;
	}

	// the digits share the advance of the widest-drawn one
	if (font->pages[0] != nullptr)
	{
		int32_t maxwidth = 0;
		for (int code = '0'; code <= '9'; code++)
			if (font->pages[0][code].bmwidth > maxwidth)
				maxwidth = font->pages[0][code].width;
		for (int code = '0'; code <= '9'; code++)
			font->pages[0][code].width = maxwidth;
	}

	// Written after the digit widths are set, because loading from the copy returns earlier and
	// does not pass through that step.
	render_font_save_cached(font, dynstr_text(&cachedname), hash);
	dynstr_destroy(&cachedname);
	return true;
}

render_font *render_font_alloc(const char *filename)
{
	// A named font that cannot be loaded is replaced by the built-in one, so the caller gets a
	// usable font either way. The record is allocated anew because the failed attempt may have
	// left values in it.
	render_font *font = font_record_alloc();
	if (filename != nullptr)
	{
		if (render_font_load_file(font, filename))
			return font;
		font_free_contents(font);
		global_pool_free_object(font);
		font = font_record_alloc();
	}

	corefile *file = nullptr;
	if (corefile_open_ram(uifont_image.data(), uint32_t(uifont_image.size()), FOPEN_READ, &file) != FILERR_NONE)
		throw std::bad_alloc();
	// The built-in image goes through the same loader as a cached file, with the hash of 0 it was
	// built with. The loader copies the glyph data, so the file can be closed straight after.
	const int refused = render_font_load_cache(font, file, 0);
	corefile_close(file);
	fatal_check(refused == 0, "Built-in font refused");
	return font;
}

void render_font_free(render_font *font)
{
	font_free_contents(font);
	global_pool_free_object(font);
}

/* ----- measuring and drawing ----- */

bool render_font_has_char(const render_font *font, unicode_char ch)
{
	return ch <= 0xffff && font->pages[ch >> 8] != nullptr && font->pages[ch >> 8][ch & 0xff].width > 0;
}

float render_font_get_char_width(render_font *font, float height, float aspect, unicode_char ch)
{
	// The scale is 1 / font height, so the result is in the units of height. An advance of 6 in a
	// font 8 high, drawn at height 0.04 with aspect 0.75, gives 6 / 8 * 0.04 * 0.75 = 0.0225.
	return float(font_get_char(font, ch)->width) * font->scale * height * aspect;
}

float render_font_get_string_width(render_font *font, float height, float aspect, const char *string)
{
	int32_t total = 0;
	// Each byte is taken as a character code from 1 to 255, hence the unsigned pointer. Text in
	// UTF-8 needs the function below.
	for (const unsigned char *ptr = reinterpret_cast<const unsigned char *>(string); *ptr != 0; ptr++)
		total += font_get_char(font, *ptr)->width;
	return float(total) * font->scale * height * aspect;
}

float render_font_get_utf8_string_width(render_font *font, float height, float aspect, const char *utf8string)
{
	int32_t total = 0;
	size_t remaining = std::strlen(utf8string);
	while (remaining > 0)
	{
		unicode_char uchar;
		const int count = utf8_decode_char(&uchar, utf8string, remaining);
		// Measuring stops at the first sequence that does not decode, and the width up to that
		// point is returned.
		if (count <= 0)
			break;
		utf8string += count;
		remaining -= size_t(count);
		if (uchar <= 0xffff)
			total += font_get_char(font, uchar)->width;
	}
	return float(total) * font->scale * height * aspect;
}

render_texture *render_font_get_char_texture(render_font *font, float height, float aspect, unicode_char ch,
                                             prim_bounds *bounds)
{
	const render_font_char *glyph = font_get_char(font, ch);
	const float scale = height * font->scale;
	// On entry x0 and y0 hold the drawing position; x0 is then moved by the glyph's offset and the
	// other two edges are derived. The lower edge uses the font's height, since that is the height
	// of every glyph bitmap. The texture stays the font's property and is null for a blank or
	// missing glyph, with the bounds still set.
	bounds->x0 += float(glyph->xoffs) * scale * aspect;
	bounds->x1 = bounds->x0 + float(glyph->bmwidth) * scale * aspect;
	bounds->y1 = bounds->y0 + float(font->height) * scale;
	return glyph->texture;
}

void render_font_scale_char_into_bitmap(render_font *font, bitmap_t *dest, float height, float aspect,
                                        unicode_char ch, rectangle *bounds)
{
	const render_font_char *glyph = font_get_char(font, ch);
	const float scale = height * font->scale;
	// The maxima are exclusive, so sizes are plain differences. With a font 8 high drawn at height
	// 16 and aspect 1, xoffs 1 and bmwidth 5 give min_x 2, max_x 12 and max_y 16, an area 10 wide.
	// The offset is reported in the bounds; the destination is not shifted by it.
	bounds->min_x = int32_t(float(glyph->xoffs) * scale * aspect);
	bounds->min_y = 0;
	bounds->max_x = int32_t(float(bounds->min_x) + float(glyph->bmwidth) * scale * aspect);
	bounds->max_y = int32_t(float(font->height) * scale);

	const int width = bounds->max_x - bounds->min_x;
	const int rows = bounds->max_y - bounds->min_y;
	// A glyph that does not fit the destination is not drawn, but the bounds are already filled in
	// and tell the caller the size it needs.
	if (glyph->bitmap != nullptr && dest->width >= width && dest->height >= rows)
	{
		// The destination is made to look as small as the glyph so that the scaler fills just that
		// area, then gets its real size back.
		const int savewidth = dest->width, saveheight = dest->height;
		dest->width = width;
		dest->height = rows;
		render_texture_hq_scale(dest, glyph->bitmap, nullptr, nullptr);
		dest->width = savewidth;
		dest->height = saveheight;
	}
}
