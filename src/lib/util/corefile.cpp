// corefile.cpp - buffered files over the OS layer or over memory, with text
// reading in six encodings, formatted UTF-8 writing and a zlib stream mode.

#include "corefile.h"

#include "dynstr.h"
#include "unicode.h"

#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int FILE_BUFFER_SIZE = 512;     // read-ahead buffer
constexpr uint32_t DIRECT_READ_MIN = 256; // reads this large bypass the buffer
constexpr int PUSHBACK_SIZE = 6;          // ring: at most 5 bytes wait
constexpr int ZLIB_BUFFER_SIZE = 1024;    // staging buffer of the stream mode
constexpr int PRINTF_BUFFER_SIZE = 1024;
// One source character adds at most two bytes (a newline becomes CR LF), so flushing at 1014
// leaves the index at 1015 at the highest, inside the 1024-byte buffer.
constexpr int PRINTF_FLUSH_AT = PRINTF_BUFFER_SIZE - 10;
constexpr unicode_char REPLACEMENT_CHAR = 0xfffd;

// State of a running stream. The staging buffer always holds the compressed side: output not yet
// written when deflating, input not yet consumed when inflating. The two offsets move at different
// speeds, because realoffset counts compressed bytes and nextoffset counts uncompressed ones.
struct zlib_state
{
	z_stream stream;
	uint8_t  buffer[ZLIB_BUFFER_SIZE];
	uint64_t realoffset;   // where the next compressed bytes go or come from
	uint64_t nextoffset;   // uncompressed position the stream has reached
	bool     ended;        // inflate has seen the end of the stream
};

} // namespace

// One open file of either kind. A null file pointer marks a memory file, whose bytes are at data.
// The zeroed state is a valid start: empty pushback ring, empty read buffer and no stream.
struct corefile
{
	osd_file *      file;          // null for memory files
	uint32_t        openflags;
	// Set when corefile_buffer has loaded the file into a block of its own, which corefile_close
	// then frees. It stays 0 for caller-owned memory and for a copy placed behind this struct,
	// since neither is a separate allocation.
	int             data_allocated;
	const uint8_t * data;
	// Position of the next read or write. In stream mode it counts uncompressed bytes.
	uint64_t        offset;
	uint64_t        length;
	text_file_type  text_type;

	uint8_t         back_chars[PUSHBACK_SIZE];
	int             back_char_head;   // read index
	int             back_char_tail;   // write index

	// The buffer mirrors the range from bufferbase up to, but not including, bufferbase +
	// bufferbytes. A bufferbytes of 0 means nothing is cached, which is how the other functions
	// invalidate it.
	uint64_t        bufferbase;
	uint32_t        bufferbytes;
	uint8_t         buffer[FILE_BUFFER_SIZE];

	zlib_state *    zdata;
	file_error      write_error;   // the first failed or short write
};

/***************************************************************************
    Helpers
***************************************************************************/

static void *alloc_zeroed(size_t size)
{
	void *block = osd_heap_alloc(size);
	if (block != nullptr)
		memset(block, 0, size);
	return block;
}

static inline bool is_memory_file(const corefile *file)
{
	return file->file == nullptr;
}

static inline void drop_pushback(corefile *file)
{
	file->back_char_head = file->back_char_tail = 0;
}

// Writes the staging buffer's pending output at the compressed offset. A
// short write is a failure: the lost bytes would corrupt the stream.
static file_error zlib_flush_staging(corefile *file)
{
	zlib_state *z = file->zdata;
	// Pending output is what deflate has taken from the free space: with avail_out at 1000, 24
	// bytes wait.
	uint32_t pending = ZLIB_BUFFER_SIZE - z->stream.avail_out;
	if (pending == 0)
		return FILERR_NONE;
	if (file->file == nullptr)
		return FILERR_FAILURE;

	uint32_t written = 0;
	file_error err = osd_file_write(file->file, z->buffer, z->realoffset, pending, &written);
	if (err == FILERR_NONE && written != pending)
		err = FILERR_FAILURE;
	if (err != FILERR_NONE)
		return err;

	// The offset and the staging buffer are reset together and after a complete write, so a
	// failure leaves the pending bytes and their target offset unchanged.
	z->realoffset += written;
	z->stream.next_out = z->buffer;
	z->stream.avail_out = ZLIB_BUFFER_SIZE;
	return FILERR_NONE;
}

// Fills a buffer from the OS file or from the stream. In stream mode a failure can still deliver
// data: actual counts the bytes decompressed before the error.
static file_error osd_or_zlib_read(corefile *file, void *buffer, uint64_t offset, uint32_t length, uint32_t *actual)
{
	zlib_state *z = file->zdata;
	if (z == nullptr)
		return osd_file_read(file->file, buffer, offset, length, actual);

	*actual = 0;
	// A stream can continue only from the point it has reached, so a request for any other
	// uncompressed position is refused.
	if (offset != z->nextoffset)
		return FILERR_INVALID_ACCESS;
	if (file->file == nullptr)
		return FILERR_FAILURE;

	file_error err = FILERR_NONE;
	z->stream.next_out = static_cast<Bytef *>(buffer);
	z->stream.avail_out = length;
	while (z->stream.avail_out != 0 && !z->ended)
	{
		if (z->stream.avail_in != 0)
		{
			int zerr = inflate(&z->stream, Z_SYNC_FLUSH);
			if (zerr == Z_STREAM_END)
			{
				// The flag outlives this call: a later read at the end skips the loop and returns
				// 0 bytes without an error, instead of calling inflate on a finished stream.
				z->ended = true;
				break;
			}
			if (zerr != Z_OK)
			{
				err = FILERR_INVALID_DATA;
				break;
			}
		}
		else
		{
			uint32_t got = 0;
			err = osd_file_read(file->file, z->buffer, z->realoffset, ZLIB_BUFFER_SIZE, &got);
			if (err != FILERR_NONE)
				break;
			if (got == 0)
			{
				// the file ended before the compressed stream did
				err = FILERR_INVALID_DATA;
				break;
			}
			z->realoffset += got;
			z->stream.next_in = z->buffer;
			z->stream.avail_in = got;
		}
	}

	*actual = length - z->stream.avail_out;
	z->nextoffset += *actual;
	return err;
}

static file_error osd_or_zlib_write(corefile *file, const void *buffer, uint64_t offset, uint32_t length, uint32_t *actual)
{
	zlib_state *z = file->zdata;
	if (z == nullptr)
		return osd_file_write(file->file, buffer, offset, length, actual);

	*actual = 0;
	if (offset != z->nextoffset)
		return FILERR_INVALID_ACCESS;

	// zlib declares its input pointer non-const but does not modify the input, so the cast is
	// harmless.
	z->stream.next_in = static_cast<Bytef *>(const_cast<void *>(buffer));
	z->stream.avail_in = length;
	while (z->stream.avail_in != 0)
	{
		int zerr = deflate(&z->stream, Z_NO_FLUSH);
		if (zerr != Z_OK)
		{
			*actual = length - z->stream.avail_in;
			z->nextoffset += *actual;
			return FILERR_INVALID_DATA;
		}
		// Staged output goes to the file when the buffer is full. After a small write the
		// compressed bytes may therefore still be in memory; ending the stream through
		// corefile_compress, corefile_close or corefile_commit pushes them out.
		if (z->stream.avail_out == 0)
		{
			file_error err = zlib_flush_staging(file);
			if (err != FILERR_NONE)
				return err;
		}
	}

	z->nextoffset += length;
	*actual = length;
	return FILERR_NONE;
}

/***************************************************************************
    Opening and closing
***************************************************************************/

file_error corefile_open(const char *filename, uint32_t openflags, corefile **file)
{
	*file = nullptr;
	corefile *f = static_cast<corefile *>(alloc_zeroed(sizeof(corefile)));
	if (f == nullptr)
		return FILERR_OUT_OF_MEMORY;

	file_error err = osd_file_open(filename, openflags, &f->file, &f->length);
	if (err != FILERR_NONE)
	{
		osd_heap_free(f);
		return err;
	}
	f->openflags = openflags;
	*file = f;
	return FILERR_NONE;
}

static file_error open_ram_common(const void *data, uint32_t length, uint32_t openflags, bool copy, corefile **file)
{
	*file = nullptr;
	// Memory files are read-only, and corefile_write relies on that by returning 0 for them.
	if (openflags & (FOPEN_WRITE | FOPEN_CREATE))
		return FILERR_INVALID_ACCESS;
	if (data == nullptr && length != 0)
		return FILERR_FAILURE;

	size_t size = sizeof(corefile) + (copy ? length : 0);
	corefile *f = static_cast<corefile *>(alloc_zeroed(size));
	if (f == nullptr)
		return FILERR_OUT_OF_MEMORY;

	if (copy)
	{
		// The copy lies directly behind the struct in the same allocation, so freeing the struct
		// frees it too and data_allocated stays 0.
		uint8_t *dest = reinterpret_cast<uint8_t *>(f + 1);
		if (length != 0)
			memcpy(dest, data, length);
		f->data = dest;
	}
	else
		f->data = static_cast<const uint8_t *>(data);
	f->length = length;
	f->openflags = openflags;
	*file = f;
	return FILERR_NONE;
}

// Uses the caller's memory in place, so it must stay valid and unchanged until the file is closed.
file_error corefile_open_ram(const void *data, uint32_t length, uint32_t openflags, corefile **file)
{
	return open_ram_common(data, length, openflags, false, file);
}

// Takes a private copy, so the caller may release its memory as soon as this returns.
file_error corefile_open_ram_copy(const void *data, uint32_t length, uint32_t openflags, corefile **file)
{
	return open_ram_common(data, length, openflags, true, file);
}

void corefile_close(corefile *file)
{
	if (file == nullptr)
		return;
	// The stream has to end before the OS file is closed, because ending it writes the last
	// compressed bytes through that handle. The result is dropped here; corefile_commit is the
	// call that reports it.
	if (file->zdata != nullptr)
		corefile_compress(file, 0);
	if (file->file != nullptr)
		osd_file_close(file->file);
	if (file->data_allocated)
		osd_heap_free(const_cast<uint8_t *>(file->data));
	osd_heap_free(file);
}

file_error corefile_commit(corefile *file)
{
	if (file == nullptr)
		return FILERR_FAILURE;
	// Starts from the first write error recorded by corefile_write, so a caller can ignore single
	// results and check once here. The file object is released whatever the outcome and must not
	// be used afterwards.
	file_error err = file->write_error;
	if (file->zdata != nullptr)
	{
		file_error zerr = corefile_compress(file, 0);
		if (err == FILERR_NONE)
			err = zerr;
	}
	if (file->file != nullptr)
	{
		// The OS file is committed only if every step so far succeeded; otherwise it is just
		// closed. Either way the handle counts as gone, and clearing it stops corefile_close from
		// closing it a second time.
		file_error cerr = (err == FILERR_NONE) ? osd_file_commit(file->file) : osd_file_close(file->file);
		if (err == FILERR_NONE)
			err = cerr;
		file->file = nullptr;
	}
	corefile_close(file);
	return err;
}

/***************************************************************************
    Positioning
***************************************************************************/

int corefile_seek(corefile *file, int64_t offset, int whence)
{
	// Returns 1 for a refused seek and 0 otherwise. A stream cannot jump, so its position stays as
	// it is.
	if (file->zdata != nullptr)
		return 1;

	drop_pushback(file);
	switch (whence)
	{
		case SEEK_SET: file->offset = (uint64_t)offset; break;
		case SEEK_CUR: file->offset += (uint64_t)offset; break;
		// Negative offsets work through unsigned wraparound: length 100 and offset -10 give 90.
		// The result is not checked against the file's size, so a position past the end is
		// accepted.
		case SEEK_END: file->offset = file->length + (uint64_t)offset; break;
		default: break;
	}
	return 0;
}

uint64_t corefile_tell(corefile *file)
{
	// A decoded character counts as consumed in full, even while some of its UTF-8 bytes still
	// wait in the pushback ring.
	return file->offset;
}

int corefile_eof(corefile *file)
{
	// Bytes waiting in the ring are still unread text, so the end is not reached until they are
	// gone too.
	return file->back_char_head == file->back_char_tail && file->offset >= file->length;
}

uint64_t corefile_size(corefile *file)
{
	return file->length;
}

/***************************************************************************
    Binary reading and writing
***************************************************************************/

uint32_t corefile_read(corefile *file, void *buffer, uint32_t length)
{
	// A binary read works from the file position and discards waiting text bytes. Errors are not
	// returned; the caller sees a short count.
	drop_pushback(file);
	uint8_t *dest = static_cast<uint8_t *>(buffer);

	if (is_memory_file(file))
	{
		uint32_t bytes = 0;
		if (file->offset < file->length)
		{
			uint64_t left = file->length - file->offset;
			bytes = left < length ? (uint32_t)left : length;
			memcpy(dest, file->data + file->offset, bytes);
		}
		file->offset += bytes;
		return bytes;
	}

	uint32_t done = 0;
	uint64_t bufend = file->bufferbase + file->bufferbytes;
	// Takes what the buffer holds first, then fetches the rest. With 512 bytes cached from 0 and a
	// read of 100 at 500, 12 come from the buffer; the other 88 are under 256, so the buffer is
	// refilled from 512 and supplies them. A read of 400 would take the same 12 and fetch 388
	// straight into dest.
	if (file->offset >= file->bufferbase && file->offset < bufend)
	{
		uint64_t avail = bufend - file->offset;
		done = avail < length ? (uint32_t)avail : length;
		memcpy(dest, file->buffer + (file->offset - file->bufferbase), done);
	}

	if (done < length)
	{
		uint32_t remaining = length - done;
		uint32_t got = 0;
		if (remaining >= DIRECT_READ_MIN)
		{
			osd_or_zlib_read(file, dest + done, file->offset + done, remaining, &got);
			done += got;
		}
		else
		{
			file->bufferbase = file->offset + done;
			// Emptied before the refill, so that a failed read leaves no old bytes labelled with
			// the new base.
			file->bufferbytes = 0;
			osd_or_zlib_read(file, file->buffer, file->bufferbase, FILE_BUFFER_SIZE, &got);
			file->bufferbytes = got;
			uint32_t n = remaining < got ? remaining : got;
			memcpy(dest + done, file->buffer, n);
			done += n;
		}
	}

	file->offset += done;
	return done;
}

uint32_t corefile_write(corefile *file, const void *buffer, uint32_t length)
{
	if (is_memory_file(file))
		return 0;

	drop_pushback(file);
	// The write may overlap the cached range, so the read buffer is dropped rather than patched.
	file->bufferbytes = 0;

	uint32_t actual = 0;
	file_error err = osd_or_zlib_write(file, buffer, file->offset, length, &actual);
	if (err == FILERR_NONE && actual != length)
		err = FILERR_FAILURE;
	// The first error is kept because later ones are often its consequences; corefile_commit
	// returns it.
	if (err != FILERR_NONE && file->write_error == FILERR_NONE)
		file->write_error = err;
	file->offset += actual;
	// Writing inside the file leaves the length alone; writing past the end extends it.
	if (file->offset > file->length)
		file->length = file->offset;
	return actual;
}

/***************************************************************************
    Text reading
***************************************************************************/

static void detect_text_type(corefile *file)
{
	uint8_t bom[4];
	uint64_t skip = 0;
	if (corefile_read(file, bom, 4) == 4)
	{
		// The four-byte marks are tested before the two-byte ones because FF FE 00 00 (UTF-32LE)
		// also begins with the UTF-16LE mark FF FE.
		if (bom[0] == 0xef && bom[1] == 0xbb && bom[2] == 0xbf)
			file->text_type = TFT_UTF8, skip = 3;
		else if (bom[0] == 0x00 && bom[1] == 0x00 && bom[2] == 0xfe && bom[3] == 0xff)
			file->text_type = TFT_UTF32BE, skip = 4;
		else if (bom[0] == 0xff && bom[1] == 0xfe && bom[2] == 0x00 && bom[3] == 0x00)
			file->text_type = TFT_UTF32LE, skip = 4;
		else if (bom[0] == 0xfe && bom[1] == 0xff)
			file->text_type = TFT_UTF16BE, skip = 2;
		else if (bom[0] == 0xff && bom[1] == 0xfe)
			file->text_type = TFT_UTF16LE, skip = 2;
		else
			file->text_type = TFT_OSD;
	}
	// Undoes the probing read: the position lands just behind the mark, or back at 0 if there is
	// none.
	file->offset = skip;
}

// Decodes one character at the position. Returns false at the end of the
// text or at an undecodable sequence; the position then stays at its start.
static bool decode_char(corefile *file, unicode_char *uchar)
{
	char buf[16];
	uint32_t got;
	int used;

	switch (file->text_type)
	{
		case TFT_OSD:
			got = corefile_read(file, buf, sizeof(buf));
			if (got == 0)
				return false;
			*uchar = 0;
			used = osd_char_to_codepoint(uchar, buf, got);
			// Forcing the step to 1 when the OS reports no usable length moves the position on, so
			// an undecodable byte cannot stall the reader.
			if (used < 1 || (uint32_t)used > got)
				used = 1;
			// Each case reads ahead and then gives back what the character did not use: 16 bytes
			// read and 1 used moves the position back by 15.
			file->offset -= got - used;
			return true;

		case TFT_UTF8:
			got = corefile_read(file, buf, 6);
			used = utf8_decode_char(uchar, buf, got);
			if (used <= 0)
			{
				file->offset -= got;
				return false;
			}
			file->offset -= got - used;
			return true;

		case TFT_UTF16BE:
		case TFT_UTF16LE:
		{
			got = corefile_read(file, buf, 4);
			utf16_char units[2];
			// Copied into an aligned array, since the byte buffer need not be aligned for 16-bit
			// access.
			memcpy(units, buf, sizeof(units));
			used = (file->text_type == TFT_UTF16BE)
					? utf16be_decode_char(uchar, units, got / 2)
					: utf16_decode_char(uchar, units, got / 2);
			if (used <= 0)
			{
				file->offset -= got;
				return false;
			}
			// The decoder counts 16-bit units and got counts bytes. A single unit from 4 bytes
			// gives back 2; a surrogate pair uses all 4.
			file->offset -= got - used * 2;
			return true;
		}

		case TFT_UTF32BE:
		case TFT_UTF32LE:
		{
			got = corefile_read(file, buf, 4);
			if (got < 4)
			{
				file->offset -= got;
				return false;
			}
			const uint8_t *b = reinterpret_cast<const uint8_t *>(buf);
			if (file->text_type == TFT_UTF32BE)
				*uchar = (unicode_char)b[0] << 24 | (unicode_char)b[1] << 16 | (unicode_char)b[2] << 8 | b[3];
			else
				*uchar = (unicode_char)b[3] << 24 | (unicode_char)b[2] << 16 | (unicode_char)b[1] << 8 | b[0];
			return true;
		}
	}
	return false;
}

int corefile_getc(corefile *file)
{
	// Text is handed out as UTF-8 bytes whatever the file's encoding. A new character is decoded
	// only when the ring is empty, and its bytes then wait there: U+20AC becomes E2 82 AC and
	// serves three calls.
	if (file->back_char_head == file->back_char_tail)
	{
		// Detection runs at position 0, so seeking back to the start examines the mark again and
		// skips it.
		if (file->offset == 0)
			detect_text_type(file);

		unicode_char uchar;
		if (!decode_char(file, &uchar))
			return EOF;

		// values UTF-8 cannot carry (surrogates, past 0x10FFFF) become U+FFFD
		char utf8[4];
		int count = utf8_encode_char(utf8, sizeof(utf8), uchar);
		if (count <= 0)
			count = utf8_encode_char(utf8, sizeof(utf8), REPLACEMENT_CHAR);

		memcpy(file->back_chars, utf8, count);
		file->back_char_head = 0;
		file->back_char_tail = count;
	}

	// Bytes from 0x80 up come back negative, E2 as -30. UTF-8 never contains FF, so no decoded
	// byte looks like EOF (-1).
	int c = (int8_t)file->back_chars[file->back_char_head];
	file->back_char_head = (file->back_char_head + 1) % PUSHBACK_SIZE;
	return c;
}

// The byte goes in front of any that still wait, so it is the next one read;
// a full ring refuses it.
int corefile_ungetc(int c, corefile *file)
{
	// Steps the read index back with wraparound, 0 to 5. One slot always stays free, because equal
	// indexes mean an empty ring.
	int head = (file->back_char_head + PUSHBACK_SIZE - 1) % PUSHBACK_SIZE;
	if (head == file->back_char_tail)
		return EOF;
	file->back_char_head = head;
	file->back_chars[head] = (uint8_t)c;
	return c;
}

char *corefile_gets(char *s, int n, corefile *file)
{
	if (n <= 0)
		return nullptr;

	// n - 1 bytes at most, so the text is always terminated; the rest of a
	// long line comes with the next call
	char *cur = s;
	while (cur < s + n - 1)
	{
		int c = corefile_getc(file);
		if (c == EOF)
			break;
		if (c == 0x0d)
		{
			// CR, LF and CR LF all end a line and are stored as a single 0x0d. After a CR the next
			// byte must be looked at: an LF is swallowed, while anything else belongs to the next
			// line and is put back.
			int next = corefile_getc(file);
			if (next != 0x0a)
				corefile_ungetc(next, file);
			*cur++ = 0x0d;
			break;
		}
		if (c == 0x0a)
		{
			*cur++ = 0x0d;
			break;
		}
		*cur++ = (char)c;
	}
	*cur = 0;
	// Null means that nothing was stored, which includes n of 1. An empty line still returns s,
	// because it holds its 0x0d.
	return cur == s ? nullptr : s;
}

/***************************************************************************
    Formatted writing
***************************************************************************/

int corefile_printf(corefile *file, const char *fmt, ...)
{
	va_list va;
	va_start(va, fmt);
	int result = corefile_vprintf(file, fmt, va);
	va_end(va);
	return result;
}

int corefile_vprintf(corefile *file, const char *fmt, va_list va)
{
	char small[PRINTF_BUFFER_SIZE];
	char *heap = nullptr;
	const char *text = small;

	va_list again;
	// The first vsnprintf uses up va, so the second pass for long text needs its own copy.
	va_copy(again, va);
	int len = vsnprintf(small, sizeof(small), fmt, va);
	// vsnprintf returns the full length without the terminator: 1023 just fits, while 1024 needs a
	// heap block of 1025. If that allocation fails, the first 1023 characters are written.
	if (len >= PRINTF_BUFFER_SIZE)
	{
		heap = static_cast<char *>(osd_heap_alloc((size_t)len + 1));
		if (heap != nullptr)
		{
			vsnprintf(heap, (size_t)len + 1, fmt, again);
			text = heap;
		}
		else
			len = PRINTF_BUFFER_SIZE - 1;
	}
	va_end(again);
	if (len < 0)
		return 0;

	int total = 0;
	// The UTF-8 mark is written only at position 0. Its 3 bytes and the added CRs count in the
	// result, which can therefore exceed the formatted length.
	if (file->offset == 0 && !(file->openflags & FOPEN_NO_UTF8_PREFIX))
		total += corefile_write(file, "\xef\xbb\xbf", 3);

	char conv[PRINTF_BUFFER_SIZE];
	int pos = 0;
	for (int i = 0; i < len; i++)
	{
		if (text[i] == '\n')
			conv[pos++] = '\r';
		conv[pos++] = text[i];
		if (pos >= PRINTF_FLUSH_AT)
		{
			total += corefile_write(file, conv, pos);
			pos = 0;
		}
	}
	if (pos > 0)
		total += corefile_write(file, conv, pos);

	osd_heap_free(heap);
	return total;
}

/***************************************************************************
    Whole-file access and the stream mode
***************************************************************************/

const void *corefile_buffer(corefile *file)
{
	// Returns the whole contents as one block that belongs to the file and is valid until it is
	// closed.
	if (is_memory_file(file))
		return file->data;
	if (file->length > 0xffffffffu)
		return nullptr;

	uint32_t length = (uint32_t)file->length;
	uint8_t *block = static_cast<uint8_t *>(osd_heap_alloc(length != 0 ? length : 1));
	if (block == nullptr)
		return nullptr;

	uint32_t got = 0;
	file_error err = osd_file_read(file->file, block, 0, length, &got);
	if (err != FILERR_NONE || got < length)
	{
		osd_heap_free(block);
		return nullptr;
	}

	// From here on the object is a memory file: reads come from the block, writes return 0 and
	// corefile_close frees the block. The old state is kept until the load has fully succeeded.
	osd_file_close(file->file);
	file->file = nullptr;
	file->data = block;
	file->data_allocated = 1;
	return block;
}

file_error corefile_compress(corefile *file, int level)
{
	// A stream runs in one direction, chosen by FOPEN_WRITE, so a file open for both is refused.
	if ((file->openflags & FOPEN_READ) && (file->openflags & FOPEN_WRITE))
		return FILERR_INVALID_ACCESS;

	// A positive level starts a stream at the current position, and zero or less ends it. Asking
	// for the state already in force does nothing, so a second positive level does not change the
	// first.
	if (level > 0 && file->zdata == nullptr)
	{
		zlib_state *z = static_cast<zlib_state *>(alloc_zeroed(sizeof(zlib_state)));
		if (z == nullptr)
			return FILERR_OUT_OF_MEMORY;

		int zerr;
		if (file->openflags & FOPEN_WRITE)
		{
			zerr = deflateInit(&z->stream, level);
			z->stream.next_out = z->buffer;
			z->stream.avail_out = ZLIB_BUFFER_SIZE;
		}
		else
			zerr = inflateInit(&z->stream);
		if (zerr != Z_OK)
		{
			osd_heap_free(z);
			return FILERR_OUT_OF_MEMORY;
		}

		z->realoffset = z->nextoffset = file->offset;
		file->zdata = z;
		// Cached bytes are the file's raw ones and must not be served as decompressed data.
		file->bufferbytes = 0;
		return FILERR_NONE;
	}

	if (level <= 0 && file->zdata != nullptr)
	{
		zlib_state *z = file->zdata;
		file_error err = FILERR_NONE;
		if (file->openflags & FOPEN_WRITE)
		{
			z->stream.avail_in = 0;
			for (;;)
			{
				// Z_OK means deflate has more output than the buffer could take, so it is flushed
				// and called again until Z_STREAM_END. The flush comes before the exit test so
				// that the final bytes are written as well.
				int zerr = deflate(&z->stream, Z_FINISH);
				if (zerr != Z_OK && zerr != Z_STREAM_END)
				{
					err = FILERR_INVALID_DATA;
					break;
				}
				err = zlib_flush_staging(file);
				if (err != FILERR_NONE || zerr == Z_STREAM_END)
					break;
			}
			deflateEnd(&z->stream);
		}
		else
			inflateEnd(&z->stream);

		osd_heap_free(z);
		file->zdata = nullptr;
		// the read buffer holds decompressed bytes, not the file's own
		file->bufferbytes = 0;
		return err;
	}

	return FILERR_NONE;
}

file_error corefile_load(const char *filename, void **data, uint32_t *length)
{
	*data = nullptr;
	corefile *file;
	file_error err = corefile_open(filename, FOPEN_READ, &file);
	if (err != FILERR_NONE)
		return err;

	uint64_t size = corefile_size(file);
	if (size > 0xffffffffu)
	{
		corefile_close(file);
		return FILERR_OUT_OF_MEMORY;
	}

	// Allocated with malloc, not the OS-layer heap, so the caller releases it with free. An empty
	// file still gets a one-byte block, which keeps data non-null on success.
	void *block = malloc(size != 0 ? (size_t)size : 1);
	if (block == nullptr)
	{
		corefile_close(file);
		return FILERR_OUT_OF_MEMORY;
	}
	if (length != nullptr)
		*length = (uint32_t)size;

	if (corefile_read(file, block, (uint32_t)size) != size)
	{
		free(block);
		corefile_close(file);
		return FILERR_FAILURE;
	}

	corefile_close(file);
	*data = block;
	return FILERR_NONE;
}

/***************************************************************************
    File-name helpers
***************************************************************************/

int str_ends_with_nocase(const char *str, const char *ending)
{
	size_t slen = strlen(str);
	size_t elen = strlen(ending);
	if (elen > slen)
		return 0;
	// Compares backwards from both ends, ignoring case: "GAME.CHD" ends with ".chd". An empty
	// ending matches any string. The casts keep bytes above 0x7f from reaching tolower as negative
	// values.
	while (elen > 0)
		if (tolower((uint8_t)str[--slen]) != tolower((uint8_t)ending[--elen]))
			return 0;
	return 1;
}

dynstr *dynstr_path_basename(dynstr *dst, const char *path, int stripext)
{
	const char *start = path;
	// Leaves start behind the last slash, backslash or colon, whatever the platform. A path ending
	// in a separator gives an empty name.
	for (const char *p = path; *p != 0; p++)
		if (*p == '/' || *p == '\\' || *p == ':')
			start = p + 1;

	dynstr_copy_cstr(dst, start);
	if (stripext)
	{
		// Only the last extension goes: "a/disk.tar.gz" gives "disk.tar". Searching the copied
		// name rather than the path keeps a dot in a directory name from matching.
		const char *dot = strrchr(dynstr_text(dst), '.');
		if (dot != nullptr)
			dynstr_substr(dst, 0, (int)(dot - dynstr_text(dst)));
	}
	return dst;
}
