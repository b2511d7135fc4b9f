// aviio.cpp - AVI movie reading and writing.

#include "aviio.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bitmap.h"
#include "byteord.h"
#include "osd/osdcore.h"
#include "workcount.h"

// sound samples go to the file straight from the host-order sound buffer
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the sound writer assumes a little-endian host");

namespace {

// Chunk ids hold their first character in the lowest byte, so put_le32 writes them in reading
// order and values from get_le32 compare directly with these constants.
constexpr uint32_t CHUNKTYPE_RIFF = avi_fourcc('R', 'I', 'F', 'F');
constexpr uint32_t CHUNKTYPE_LIST = avi_fourcc('L', 'I', 'S', 'T');
constexpr uint32_t CHUNKTYPE_JUNK = avi_fourcc('J', 'U', 'N', 'K');
constexpr uint32_t CHUNKTYPE_AVIH = avi_fourcc('a', 'v', 'i', 'h');
constexpr uint32_t CHUNKTYPE_STRH = avi_fourcc('s', 't', 'r', 'h');
constexpr uint32_t CHUNKTYPE_STRF = avi_fourcc('s', 't', 'r', 'f');
constexpr uint32_t CHUNKTYPE_IDX1 = avi_fourcc('i', 'd', 'x', '1');
constexpr uint32_t CHUNKTYPE_INDX = avi_fourcc('i', 'n', 'd', 'x');

// The first RIFF of a movie has the type 'AVI '; the ones that chunk_write starts when a RIFF is
// full have 'AVIX'.
constexpr uint32_t LISTTYPE_AVI  = avi_fourcc('A', 'V', 'I', ' ');
constexpr uint32_t LISTTYPE_AVIX = avi_fourcc('A', 'V', 'I', 'X');
constexpr uint32_t LISTTYPE_HDRL = avi_fourcc('h', 'd', 'r', 'l');
constexpr uint32_t LISTTYPE_STRL = avi_fourcc('s', 't', 'r', 'l');
constexpr uint32_t LISTTYPE_MOVI = avi_fourcc('m', 'o', 'v', 'i');

constexpr uint32_t STREAMTYPE_VIDS = avi_fourcc('v', 'i', 'd', 's');
constexpr uint32_t STREAMTYPE_AUDS = avi_fourcc('a', 'u', 'd', 's');

constexpr uint32_t HANDLER_DIB  = avi_fourcc('D', 'I', 'B', ' ');
constexpr uint32_t HANDLER_HFYU = avi_fourcc('h', 'f', 'y', 'u');

constexpr uint8_t FILETYPE_READ   = 1;
constexpr uint8_t FILETYPE_CREATE = 2;

// 2^31 - 1025: room below 2 GB for a RIFF and its classic index
constexpr uint64_t MAX_RIFF_SIZE = 0x7ffffbff;
constexpr int MAX_SOUND_CHANNELS = 2;
constexpr uint32_t SOUND_BUFFER_MSEC = 2000;
// The deepest nesting written here is RIFF, 'hdrl', 'strl' and one header chunk, which takes four
// of these levels.
constexpr int CHUNK_STACK_DEPTH = 8;
constexpr uint32_t CHUNK_TABLE_GROWTH = 1000;
constexpr uint32_t INDEX_PLACEHOLDER_SIZE = 1048;   // 24 + 64 super index entries
constexpr uint32_t MAX_SUPER_INDEX_ENTRIES = 64;

// Larger than any write position, so write_idx1, which takes records below the current position,
// leaves out a chunk that has a record but no place in the file yet.
constexpr uint64_t CHUNK_NOT_PLACED = ~uint64_t(0);

// One limit shared by all movies in the process; avi_set_riff_size_limit replaces it.
uint64_t riff_size_limit = MAX_RIFF_SIZE;

// Sizes are 32 bits in the file but 64 bits here because the root chunk, of type 0, stands for the
// whole file and may be larger than 4 GB.
struct avi_chunk
{
	uint64_t offset;                 // of the header
	uint64_t size;                   // the header's size field
	uint32_t type;
	uint32_t listtype;               // RIFF and LIST only
};

struct avi_chunk_entry
{
	uint64_t offset;                 // of the header
	uint32_t length;                 // with the 8-byte header
};

// A two-level decoding table. The next 16 bits of the stream index baselookup; a code of up to 16
// bits is resolved there at once. Otherwise the low byte of the entry is 0, the high byte is a
// block number, and the following 16 bits index that block of extralookup.
struct huffyuv_table
{
	uint8_t   bits[256];
	uint32_t  code[256];             // left-aligned
	uint16_t  baselookup[65536];     // length | symbol << 8; length 0 = second level
	uint16_t *extralookup;           // blocks of 65536 entries, or null
	uint32_t  extrablocks;
};

struct huffyuv_decoder
{
	uint8_t       predictor;
	huffyuv_table table[3];          // luma, first chroma, second chroma
};

struct avi_stream
{
	uint32_t         type;
	uint32_t         format;
	uint32_t         rate;
	uint32_t         scale;
	uint32_t         samples;

	// One record per data chunk in stream order, so for video the index is the frame number. The
	// table grows with realloc in add_chunk_record, which makes older pointers into it stale.
	avi_chunk_entry *chunk;
	uint32_t         chunks;
	uint32_t         chunksalloc;

	uint32_t         width;
	uint32_t         height;
	uint32_t         depth;
	huffyuv_decoder *huffyuv;

	uint16_t         channels;
	uint16_t         samplebits;
	uint32_t         samplerate;

	// Places of the header chunks written at creation, so that avi_close_movie can write them
	// again once the final counts are known.
	uint64_t         saved_strh_offset;
	uint64_t         saved_index_offset;

	// where the last sound read found its chunk, so that reading on from
	// there takes no walk from the start
	uint32_t         lastchunk;
	// Number of the first sample in lastchunk, counted from the start of the stream.
	uint64_t         lastchunkbase;
};

} // anonymous namespace

// State of one open movie. A reader fills the streams and their chunk tables from the headers and
// indexes and then seeks by table. A writer appends at writeoffs, with the current RIFF and its
// 'movi' list left open on chunkstack, and goes back to patch sizes, headers and reserved sound
// chunks. Both directions share tempbuffer, whose contents last until the next call that uses it.
struct avi_file
{
	osd_file        *file;
	uint8_t          type;
	avi_movie_info   info;

	uint8_t         *tempbuffer;
	uint64_t         tempbuffersize;

	uint32_t         streams;
	avi_stream      *stream;

	avi_chunk        rootchunk;

	// writing
	uint64_t         writeoffs;
	// Offset of the RIFF being written. It stays 0 throughout the first one, so a value other than
	// 0 also means that the movie has been split and its classic index is already written.
	uint64_t         riffbase;
	avi_chunk        chunkstack[CHUNK_STACK_DEPTH];
	int              chunksp;
	uint64_t         saved_movi_offset;
	uint64_t         saved_avih_offset;

	// Samples of the channels interleaved, waiting for their reserved chunks. The capacity in
	// soundbuf_samples is per channel, and soundbuf_chansamples counts how far each channel is
	// filled, since channels are delivered separately.
	int16_t         *soundbuf;
	uint32_t         soundbuf_samples;
	uint32_t         soundbuf_chansamples[MAX_SOUND_CHANNELS];
	// Number of sound chunks at the front of the audio table that already have their samples; the
	// chunks after it are reserved placeholders.
	uint32_t         soundbuf_chunks;
	// How many frames the sound is placed ahead of the picture in the file.
	uint32_t         soundbuf_frames;
	bool             write_failed;   // a write fell short: the movie cannot be finished
};

namespace {

/* ----- helpers ----- */

bool file_read(avi_file *file, void *buffer, uint64_t offset, uint32_t length)
{
	uint32_t actual;
	// A short read counts as a failure, so callers can rely on the whole buffer being filled.
	return osd_file_read(file->file, buffer, offset, length, &actual) == FILERR_NONE && actual == length;
}

// A failure is also remembered in the movie. avi_close_movie then skips the finishing steps and
// discards the output, even if the caller ignored the error from the write itself.
bool file_write(avi_file *file, const void *buffer, uint64_t offset, uint32_t length)
{
	uint32_t actual;
	if (osd_file_write(file->file, buffer, offset, length, &actual) == FILERR_NONE && actual == length)
		return true;
	file->write_failed = true;
	return false;
}

// Makes room without keeping the old contents, so a caller must fill the buffer after this call
// and not before. Twice the needed size is taken so that slowly growing chunks do not reallocate
// on each call.
avi_error expand_tempbuffer(avi_file *file, uint64_t length)
{
	if (length > file->tempbuffersize)
	{
		uint64_t newsize = length * 2;
		if (newsize > SIZE_MAX || newsize > (uint64_t(1) << 40))
			return AVIERR_NO_MEMORY;
		std::free(file->tempbuffer);
		// The size is cleared before the allocation, so that a failure leaves a null buffer with
		// size 0 and a later call tries again instead of using the null pointer.
		file->tempbuffersize = 0;
		file->tempbuffer = static_cast<uint8_t *>(std::malloc(size_t(newsize)));
		if (file->tempbuffer == nullptr)
			return AVIERR_NO_MEMORY;
		file->tempbuffersize = newsize;
	}
	return AVIERR_NONE;
}

// The id is the stream number in two decimal digits and a type: '00db' for uncompressed video in
// stream 0, '00dc' for other video formats, '01wb' for sound in stream 1. Reader and writer both
// depend on it, as read_stream_chunk compares it with the id in the file.
uint32_t get_chunkid_for_stream(avi_file *file, avi_stream *stream)
{
	uint32_t index = uint32_t(stream - file->stream);
	uint32_t chunkid = avi_fourcc('0' + (index / 10) % 10, '0' + index % 10, 0, 0);
	if (stream->type == STREAMTYPE_VIDS)
		chunkid |= (stream->format == 0) ? avi_fourcc(0, 0, 'd', 'b') : avi_fourcc(0, 0, 'd', 'c');
	else if (stream->type == STREAMTYPE_AUDS)
		chunkid |= avi_fourcc(0, 0, 'w', 'b');
	return chunkid;
}

avi_stream *get_video_stream(avi_file *file)
{
	for (uint32_t i = 0; i < file->streams; i++)
		if (file->stream[i].type == STREAMTYPE_VIDS)
			return &file->stream[i];
	return nullptr;
}

// the audio stream holding a channel; *offset is the channel within it
avi_stream *get_audio_stream(avi_file *file, uint32_t channel, uint32_t *offset)
{
	for (uint32_t i = 0; i < file->streams; i++)
		if (file->stream[i].type == STREAMTYPE_AUDS)
		{
			if (channel < file->stream[i].channels)
			{
				if (offset != nullptr)
					*offset = channel;
				return &file->stream[i];
			}
			// Channels are numbered across the audio streams. With two stereo streams, channel 3
			// passes the first one, becomes 1, and is found as the second channel of the other
			// stream.
			channel -= file->stream[i].channels;
		}
	return nullptr;
}

// frame * sample rate * scale / rate, rounded up
uint64_t frame_to_sample(uint64_t frame, uint32_t samplerate, uint32_t scale, uint32_t rate)
{
	if (rate == 0)
		return 0;
	// Rounding up gives each frame a whole sample at which it starts. At 48000 Hz with scale 1001
	// and rate 30000, frame 1 starts at 1601.6, so 1602, and frame 5 at exactly 8008.
	return (frame * samplerate * scale + rate - 1) / rate;
}

avi_error add_chunk_record(avi_stream *stream, uint64_t offset, uint32_t length)
{
	if (stream->chunks >= stream->chunksalloc)
	{
		if (stream->chunksalloc > 0xffffffffu - CHUNK_TABLE_GROWTH)
			return AVIERR_NO_MEMORY;
		uint32_t newalloc = stream->chunksalloc + CHUNK_TABLE_GROWTH;
		auto *newchunks = static_cast<avi_chunk_entry *>(std::realloc(stream->chunk, size_t(newalloc) * sizeof(avi_chunk_entry)));
		if (newchunks == nullptr)
			return AVIERR_NO_MEMORY;
		// The old table stays valid when realloc fails, so the pointer and the capacity are
		// changed after the check.
		stream->chunk = newchunks;
		stream->chunksalloc = newalloc;
	}
	stream->chunk[stream->chunks].offset = offset;
	stream->chunk[stream->chunks].length = length;
	stream->chunks++;
	return AVIERR_NONE;
}

/* ----- writing chunks ----- */

avi_error chunk_open(avi_file *file, uint32_t type, uint32_t listtype, uint32_t size)
{
	if (file->chunksp >= CHUNK_STACK_DEPTH)
		return AVIERR_STACK_OVERFLOW;

	// The size given here may be provisional: lists are opened with 0, and chunk_close compares
	// the real size with this value and corrects the header.
	avi_chunk *chunk = &file->chunkstack[file->chunksp++];
	chunk->offset = file->writeoffs;
	chunk->size = size;
	chunk->type = type;
	chunk->listtype = listtype;

	uint8_t buffer[12];
	put_le32(&buffer[0], type);
	put_le32(&buffer[4], size);
	put_le32(&buffer[8], listtype);
	// placeholder
	uint32_t length = (type == CHUNKTYPE_RIFF || type == CHUNKTYPE_LIST) ? 12 : 8;
	if (!file_write(file, buffer, file->writeoffs, length))
		return AVIERR_WRITE_ERROR;
	file->writeoffs += length;
	return AVIERR_NONE;
}

// Closes the innermost open chunk and derives its size from how far the write position has moved
// past the 8-byte header. The header is patched when that differs from the size given at opening,
// so data chunks of known length need no second write.
avi_error chunk_close(avi_file *file)
{
	if (file->chunksp <= 0)
		return AVIERR_INVALID_DATA;
	avi_chunk *chunk = &file->chunkstack[--file->chunksp];

	uint64_t size = file->writeoffs - chunk->offset - 8;
	if (size > 0xffffffffu)
		return AVIERR_INVALID_DATA;
	if (size != chunk->size)
	{
		uint8_t buffer[4];
		put_le32(buffer, uint32_t(size));
		if (!file_write(file, buffer, chunk->offset + 4, 4))
			return AVIERR_WRITE_ERROR;
		chunk->size = size;
	}

	// odd chunks are followed by a pad position
	if (size & 1)
		file->writeoffs++;
	return AVIERR_NONE;
}

// Declared early because chunk_write and write_idx1 call each other. The recursion ends there,
// since write_idx1 writes its chunk with nosplit set.
avi_error write_idx1(avi_file *file);

uint64_t total_chunk_records(avi_file *file)
{
	uint64_t total = 0;
	for (uint32_t i = 0; i < file->streams; i++)
		total += file->stream[i].chunks;
	return total;
}

// Writes a data chunk at the write position, starting a new RIFF first when
// this one would pass its limit (unless nosplit). *placed, when given, gets
// the offset at which the chunk's header lands.
avi_error chunk_write(avi_file *file, uint32_t type, const void *data, uint32_t length, uint64_t *placed, bool nosplit)
{
	if (!nosplit)
	{
		// The first RIFF must also hold the classic index, 8 bytes plus 16 per record, so that
		// room is set aside: 1000 records reserve 16008 bytes. Callers that allow a split add
		// their record first, so the chunk being written is counted too.
		uint64_t idxreserve = (file->riffbase == 0 && type != CHUNKTYPE_IDX1) ? 8 + 16 * total_chunk_records(file) : 0;
		if (file->writeoffs >= file->riffbase && (file->writeoffs - file->riffbase) + length + idxreserve > riff_size_limit)
		{
			// A split relies on 'movi' being the innermost open chunk and the RIFF the one below
			// it. Header chunks, which are written with other lists open, must therefore pass
			// nosplit.
			avi_error avierr = chunk_close(file);                 // 'movi'
			if (avierr != AVIERR_NONE)
				return avierr;
			if (file->riffbase == 0)
			{
				// The index belongs inside the first RIFF, after its 'movi' list and before the
				// RIFF is closed. It also needs saved_movi_offset of that RIFF, which is replaced
				// a few lines below.
				avierr = write_idx1(file);
				if (avierr != AVIERR_NONE)
					return avierr;
			}
			avierr = chunk_close(file);                           // 'RIFF'
			if (avierr != AVIERR_NONE)
				return avierr;

			file->riffbase = file->writeoffs;
			avierr = chunk_open(file, CHUNKTYPE_RIFF, LISTTYPE_AVIX, 0);
			if (avierr != AVIERR_NONE)
				return avierr;
			file->saved_movi_offset = file->writeoffs;
			avierr = chunk_open(file, CHUNKTYPE_LIST, LISTTYPE_MOVI, 0);
			if (avierr != AVIERR_NONE)
				return avierr;
		}
	}

	// Taken after a possible split, which moves the write position. The callers pass a pointer
	// into a chunk table, and it stays valid because no record is added between here and their
	// add_chunk_record call.
	if (placed != nullptr)
		*placed = file->writeoffs;
	avi_error avierr = chunk_open(file, type, 0, length);
	if (avierr != AVIERR_NONE)
		return avierr;
	if (length > 0 && !file_write(file, data, file->writeoffs, length))
		return AVIERR_WRITE_ERROR;
	file->writeoffs += length;
	return chunk_close(file);
}

// writes a header chunk the first time (remembering where) or again in place
avi_error chunk_overwrite(avi_file *file, uint32_t type, const void *data, uint32_t length, uint64_t *offset, bool initial)
{
	if (initial)
		return chunk_write(file, type, data, length, offset, true);

	// The write position is moved back for the rewrite and restored even when it fails. The new
	// data must have the length of the old, or it would run into the chunk that follows. The chunk
	// stack is pushed and popped as usual, so this works while 'movi' is open.
	uint64_t savedoffset = file->writeoffs;
	file->writeoffs = *offset;
	avi_error avierr = chunk_write(file, type, data, length, nullptr, true);
	file->writeoffs = savedoffset;
	return avierr;
}

/* ----- header chunks ----- */

avi_error write_avih_chunk(avi_file *file, bool initial)
{
	// The writer has a video stream from creation on, in slot 0, so the result is used without a
	// check.
	avi_stream *video = get_video_stream(file);
	uint8_t buffer[56];
	std::memset(buffer, 0, sizeof(buffer));

	// Rounded down: scale 1001 at rate 30000 gives 33366 microseconds per frame.
	uint32_t usec = (video->rate != 0) ? uint32_t(uint64_t(1000000) * video->scale / video->rate) : 0;
	put_le32(&buffer[0], usec);                 // microseconds per frame
	put_le32(&buffer[12], 0x110);               // has index, interleaved
	put_le32(&buffer[16], video->samples);      // total frames
	put_le32(&buffer[24], file->streams);
	put_le32(&buffer[32], video->width);
	put_le32(&buffer[36], video->height);
	return chunk_overwrite(file, CHUNKTYPE_AVIH, buffer, sizeof(buffer), &file->saved_avih_offset, initial);
}

// The same layout is written twice: at creation with a sample count of 0, and at close with the
// final one. For sound, the suggested buffer is one second, so 48000 Hz stereo gives 192000 bytes,
// and the sample size is 4.
avi_error write_strh_chunk(avi_file *file, avi_stream *stream, bool initial)
{
	uint8_t buffer[56];
	std::memset(buffer, 0, sizeof(buffer));

	put_le32(&buffer[0], stream->type);
	put_le32(&buffer[20], stream->scale);
	put_le32(&buffer[24], stream->rate);
	put_le32(&buffer[32], stream->samples);
	put_le32(&buffer[40], 10000);               // quality

	if (stream->type == STREAMTYPE_VIDS)
	{
		put_le32(&buffer[4], (stream->format == FORMAT_HFYU) ? HANDLER_HFYU : HANDLER_DIB);
		put_le32(&buffer[36], stream->width * stream->height * 4);
		put_le16(&buffer[52], stream->width);
		put_le16(&buffer[54], stream->height);
	}
	else if (stream->type == STREAMTYPE_AUDS)
	{
		put_le32(&buffer[36], stream->channels * stream->samplerate * (stream->samplebits / 8));
		put_le32(&buffer[44], (stream->samplebits / 8) * stream->channels);
	}
	return chunk_overwrite(file, CHUNKTYPE_STRH, buffer, sizeof(buffer), &stream->saved_strh_offset, initial);
}

// Video gets a 40-byte bitmap header, sound a 16-byte PCM format. Nothing in them depends on the
// length of the movie, so their place is not remembered and they are not rewritten.
avi_error write_strf_chunk(avi_file *file, avi_stream *stream)
{
	uint8_t buffer[40];
	std::memset(buffer, 0, sizeof(buffer));

	if (stream->type == STREAMTYPE_VIDS)
	{
		put_le32(&buffer[0], 40);
		put_le32(&buffer[4], stream->width);
		put_le32(&buffer[8], stream->height);
		put_le16(&buffer[12], 1);
		put_le16(&buffer[14], stream->depth);
		put_le32(&buffer[16], stream->format);
		put_le32(&buffer[20], stream->width * stream->height * stream->depth / 8);
		return chunk_write(file, CHUNKTYPE_STRF, buffer, 40, nullptr, true);
	}

	put_le16(&buffer[0], 1);                    // PCM
	put_le16(&buffer[2], stream->channels);
	put_le32(&buffer[4], stream->samplerate);
	put_le32(&buffer[8], stream->channels * stream->samplerate * (stream->samplebits / 8));
	put_le16(&buffer[12], (stream->samplebits / 8) * stream->channels);
	put_le16(&buffer[14], stream->samplebits);
	return chunk_write(file, CHUNKTYPE_STRF, buffer, 16, nullptr, true);
}

// the 'JUNK' placeholder at creation; at close, the super index over the
// 'ixNN' chunks (written first) once the movie has more than one RIFF
avi_error write_indx_chunk(avi_file *file, avi_stream *stream, bool initial)
{
	uint8_t buffer[INDEX_PLACEHOLDER_SIZE];
	std::memset(buffer, 0, sizeof(buffer));
	if (initial)
		return chunk_overwrite(file, CHUNKTYPE_JUNK, buffer, sizeof(buffer), &stream->saved_index_offset, true);

	uint32_t chunkid = get_chunkid_for_stream(file, stream);
	uint32_t index = uint32_t(stream - file->stream);
	uint32_t ixid = avi_fourcc('i', 'x', '0' + (index / 10) % 10, '0' + index % 10);
	uint32_t blockalign = (stream->samplebits / 8) * stream->channels;
	uint32_t entries = 0;

	// Without a split the classic index covers the whole movie, so the placeholder is simply
	// written again as 'JUNK'.
	if (file->riffbase != 0)
	{
		// one standard index per 4 GB segment that holds chunks of this stream
		uint32_t first = 0;
		while (first < stream->chunks && entries < MAX_SUPER_INDEX_ENTRIES)
		{
			// Entries of a standard index hold 32-bit offsets from one 64-bit base. Chunks are
			// therefore grouped by the upper half of their offset: one at 0x100000010 belongs to
			// segment 1, whose base is 0x100000000.
			uint64_t segment = stream->chunk[first].offset >> 32;
			uint32_t last = first;
			uint64_t databytes = 0;
			while (last < stream->chunks && (stream->chunk[last].offset >> 32) == segment)
				databytes += stream->chunk[last++].length - 8;
			uint32_t count = last - first;

			uint64_t ixsize = 24 + uint64_t(count) * 8;
			if (ixsize > 0xffffffffu)
				return AVIERR_NO_MEMORY;
			uint8_t *ix = static_cast<uint8_t *>(std::calloc(size_t(ixsize), 1));
			if (ix == nullptr)
				return AVIERR_NO_MEMORY;
			uint64_t base = segment << 32;
			put_le16(&ix[0], 2);                    // longs per entry
			ix[2] = 0;                                // subtype
			ix[3] = 1;                                // index of chunks
			put_le32(&ix[4], count);
			put_le32(&ix[8], chunkid);
			put_le64(&ix[12], base);
			for (uint32_t i = 0; i < count; i++)
			{
				const avi_chunk_entry &entry = stream->chunk[first + i];
				// The index points at the chunk's data and gives its length without the header,
				// whereas the record has both with the header. parse_indx_chunk makes the opposite
				// correction when reading.
				put_le32(&ix[24 + 8 * i], uint32_t(entry.offset + 8 - base));
				put_le32(&ix[24 + 8 * i + 4], entry.length - 8);
			}

			// at the end of the last RIFF, which cannot split any more
			uint64_t ixoffset;
			avi_error avierr = chunk_write(file, ixid, ix, uint32_t(ixsize), &ixoffset, true);
			std::free(ix);
			if (avierr != AVIERR_NONE)
				return avierr;

			uint8_t *entry = &buffer[24 + 16 * entries];
			put_le64(&entry[0], ixoffset);
			put_le32(&entry[8], uint32_t(ixsize + 8));
			// The last field is a duration in the units of the stream: frames for video, where a
			// chunk is a frame, and samples per channel for sound, found by dividing the data
			// bytes by the size of one sample across the channels.
			if (stream->type == STREAMTYPE_VIDS)
				put_le32(&entry[12], count);
			else
				put_le32(&entry[12], blockalign != 0 ? uint32_t(databytes / blockalign) : 0);
			entries++;
			first = last;
		}
	}

	if (entries == 0)
		return chunk_overwrite(file, CHUNKTYPE_JUNK, buffer, sizeof(buffer), &stream->saved_index_offset, false);

	put_le16(&buffer[0], 4);                        // longs per entry
	buffer[2] = 0;
	buffer[3] = 0;                                    // index of indexes
	put_le32(&buffer[4], entries);
	put_le32(&buffer[8], chunkid);
	// The index has exactly the size of the 'JUNK' placeholder it replaces, so nothing behind it
	// moves.
	return chunk_overwrite(file, CHUNKTYPE_INDX, buffer, sizeof(buffer), &stream->saved_index_offset, false);
}

// the classic index of the first RIFF: every placed chunk, merged by offset
avi_error write_idx1(avi_file *file)
{
	uint64_t total = 0;
	for (uint32_t i = 0; i < file->streams; i++)
		for (uint32_t c = 0; c < file->stream[i].chunks; c++)
			if (file->stream[i].chunk[c].offset < file->writeoffs)
				total++;
	if (16 * total > 0xffffffffu)
		return AVIERR_NO_MEMORY;

	// A movie without chunks still gets an index, an empty one; asking for 1 byte avoids a null
	// result from malloc(0).
	uint8_t *buffer = static_cast<uint8_t *>(std::malloc(total != 0 ? size_t(16 * total) : 1));
	if (buffer == nullptr)
		return AVIERR_NO_MEMORY;

	uint32_t next[2] = { 0, 0 };
	uint32_t *nextp = next;
	uint32_t *allocated = nullptr;
	if (file->streams > 2)
	{
		allocated = static_cast<uint32_t *>(std::calloc(file->streams, sizeof(uint32_t)));
		if (allocated == nullptr)
		{
			std::free(buffer);
			return AVIERR_NO_MEMORY;
		}
		nextp = allocated;
	}

	// Merges the tables by repeatedly taking the lowest offset among the streams' next records.
	// This gives file order because chunks are appended as they are written, so each table is
	// already ascending. The total was counted with the same offset test, so there is a best
	// stream on every turn.
	for (uint64_t n = 0; n < total; n++)
	{
		int best = -1;
		uint64_t bestoffset = 0;
		for (uint32_t i = 0; i < file->streams; i++)
		{
			avi_stream *stream = &file->stream[i];
			while (nextp[i] < stream->chunks && stream->chunk[nextp[i]].offset >= file->writeoffs)
				nextp[i]++;
			if (nextp[i] < stream->chunks && (best < 0 || stream->chunk[nextp[i]].offset < bestoffset))
			{
				best = int(i);
				bestoffset = stream->chunk[nextp[i]].offset;
			}
		}
		avi_stream *stream = &file->stream[best];
		const avi_chunk_entry &entry = stream->chunk[nextp[best]++];
		uint8_t *dst = &buffer[16 * n];
		put_le32(&dst[0], get_chunkid_for_stream(file, stream));
		put_le32(&dst[4], 0x0010);                  // key frame
		// Offsets count from the 'movi' type field, which lies 8 bytes into the list. The first
		// chunk starts 12 bytes into it and so gets offset 4.
		put_le32(&dst[8], uint32_t(entry.offset - file->saved_movi_offset - 8));
		put_le32(&dst[12], entry.length - 8);
	}
	std::free(allocated);

	avi_error avierr = chunk_write(file, CHUNKTYPE_IDX1, buffer, uint32_t(16 * total), nullptr, true);
	std::free(buffer);
	return avierr;
}

/* ----- sound ----- */

avi_stream *writer_audio_stream(avi_file *file)
{
	// avi_create_movie puts video in slot 0 and any sound in slot 1, so no search is needed. Null
	// means a movie without sound, for which the sound routines do nothing.
	return (file->streams > 1 && file->stream[1].type == STREAMTYPE_AUDS && file->stream[1].channels > 0) ? &file->stream[1] : nullptr;
}

// the sound chunk that goes before frame framenum; filled later
avi_error soundbuf_reserve_chunk(avi_file *file, uint32_t framenum)
{
	avi_stream *audio = writer_audio_stream(file);
	if (audio == nullptr)
		return AVIERR_NONE;

	const avi_movie_info &info = file->info;
	// The chunk before frame 0 is large, as it holds the sound for the whole lead; later ones hold
	// the sound of one frame. With 48000 Hz, scale 1001, rate 30000 and a lead of 23 frames, the
	// first has 36837 samples, the next 40040 - 38439 = 1601 and the one after it 41642 - 40040 =
	// 1602. Subtracting rounded positions keeps the rounding from adding up.
	uint64_t ahead = file->soundbuf_frames;
	uint64_t samples;
	if (framenum == 0)
		samples = frame_to_sample(ahead, info.audio_sample_rate, info.video_scale, info.video_rate);
	else
		samples = frame_to_sample(framenum + ahead + 1, info.audio_sample_rate, info.video_scale, info.video_rate)
				- frame_to_sample(framenum + ahead, info.audio_sample_rate, info.video_scale, info.video_rate);

	uint64_t bytes = samples * audio->channels * 2;
	if (bytes > MAX_RIFF_SIZE)
		return AVIERR_EXCEEDED_SOUND_BUFFER;

	// placeholder contents: the start of the sound buffer, zeros past it
	const void *data = file->soundbuf;
	if (samples > file->soundbuf_samples)
	{
		avi_error avierr = expand_tempbuffer(file, bytes);
		if (avierr != AVIERR_NONE)
			return avierr;
		std::memset(file->tempbuffer, 0, size_t(bytes));
		data = file->tempbuffer;
	}

	// The record is added before the chunk has a place. If chunk_write splits the file, the
	// reserve for the index counts this record while the index itself skips it.
	avi_error avierr = add_chunk_record(audio, CHUNK_NOT_PLACED, uint32_t(bytes + 8));
	if (avierr != AVIERR_NONE)
		return avierr;
	return chunk_write(file, get_chunkid_for_stream(file, audio), data, uint32_t(bytes),
			&audio->chunk[audio->chunks - 1].offset, false);
}

// Fills reserved sound chunks from the buffer. A partial flush fills only
// complete chunks; the final one pads the last with silence and turns the
// chunks that get no sound into 'JUNK'.
avi_error soundbuf_flush(avi_file *file, bool final)
{
	avi_stream *audio = writer_audio_stream(file);
	if (audio == nullptr)
		return AVIERR_NONE;

	uint32_t channels = audio->channels;
	// A chunk needs all channels, so the channel that has received the least decides how much can
	// be written.
	uint32_t available = file->soundbuf_samples;
	for (uint32_t ch = 0; ch < channels; ch++)
		if (file->soundbuf_chansamples[ch] < available)
			available = file->soundbuf_chansamples[ch];

	uint32_t used = 0;
	uint32_t chunkid = get_chunkid_for_stream(file, audio);
	uint32_t keep = file->soundbuf_chunks;
	uint32_t chunknum;
	avi_error avierr = AVIERR_NONE;
	for (chunknum = file->soundbuf_chunks; chunknum < audio->chunks; chunknum++)
	{
		// A copy, so that the table can be compacted in place through keep while the loop reads
		// further ahead.
		avi_chunk_entry entry = audio->chunk[chunknum];
		uint32_t bytes = entry.length - 8;
		uint32_t chunksamples = bytes / (channels * 2);
		// Too little sound for the next chunk: it stays reserved and the samples wait in the
		// buffer for a later call.
		if (!final && available < chunksamples)
			break;

		if (available >= chunksamples)
		{
			avierr = chunk_overwrite(file, chunkid, &file->soundbuf[uint64_t(used) * channels], bytes, &entry.offset, false);
			used += chunksamples;
			available -= chunksamples;
			audio->samples += chunksamples;
			file->info.audio_samples += chunksamples;
			audio->chunk[keep++] = entry;
		}
		else if (available > 0)
		{
			if (uint64_t(used) + chunksamples > file->soundbuf_samples)
			{
				avierr = AVIERR_EXCEEDED_SOUND_BUFFER;
				break;
			}
			avierr = expand_tempbuffer(file, bytes);
			if (avierr != AVIERR_NONE)
				break;
			uint32_t realbytes = available * channels * 2;
			std::memcpy(file->tempbuffer, &file->soundbuf[uint64_t(used) * channels], realbytes);
			std::memset(file->tempbuffer + realbytes, 0, bytes - realbytes);
			avierr = chunk_overwrite(file, chunkid, file->tempbuffer, bytes, &entry.offset, false);
			used += available;
			// Counts the real samples and not the silence that pads the chunk, so the length in
			// the stream header stays that of the sound delivered.
			audio->samples += available;
			file->info.audio_samples += available;
			available = 0;
			audio->chunk[keep++] = entry;
		}
		else
		{
			// no sound for it at all: blank it and leave it out of the indexes
			avierr = expand_tempbuffer(file, bytes);
			if (avierr != AVIERR_NONE)
				break;
			std::memset(file->tempbuffer, 0, bytes);
			avierr = chunk_overwrite(file, CHUNKTYPE_JUNK, file->tempbuffer, bytes, &entry.offset, false);
		}
		if (avierr != AVIERR_NONE)
		{
			chunknum++;
			break;
		}
	}

	// drop the blanked records, keeping any not reached yet
	if (keep != chunknum)
	{
		// Closes the gap left by the blanked chunks. If chunks 8 and 9 of 31 got sound and the
		// other 21 did not, keep is 10, chunknum is 31, and the table shrinks to 10 records.
		std::memmove(&audio->chunk[keep], &audio->chunk[chunknum], (audio->chunks - chunknum) * sizeof(avi_chunk_entry));
		audio->chunks -= chunknum - keep;
	}
	file->soundbuf_chunks = keep;

	if (used > 0)
	{
		// Moves the unused samples to the front. A channel that was ahead of the others keeps its
		// surplus, because each fill count drops by the same amount. The ranges may overlap, hence
		// memmove.
		std::memmove(file->soundbuf, &file->soundbuf[uint64_t(used) * channels],
				size_t(file->soundbuf_samples - used) * channels * sizeof(int16_t));
		for (uint32_t ch = 0; ch < channels; ch++)
			file->soundbuf_chansamples[ch] -= used;
	}
	return avierr;
}

/* ----- reading chunks ----- */

// searches the children of parent from offset start (or from the first one)
avi_error find_chunk(avi_file *file, const avi_chunk *parent, const avi_chunk *after,
		uint32_t type, uint32_t listtype, avi_chunk *result)
{
	uint64_t offset;
	// Searching on from a sibling skips its header, data and the pad byte after an odd size. The
	// first child of a list comes after its 12-byte header, and the root has no header at all.
	// Other chunks have no children, so they are refused.
	if (after != nullptr)
		offset = after->offset + 8 + after->size + (after->size & 1);
	else if (parent->type == CHUNKTYPE_RIFF || parent->type == CHUNKTYPE_LIST)
		offset = parent->offset + 12;
	else if (parent->type == 0)
		offset = 0;
	else
		return AVIERR_INVALID_DATA;

	while (offset < parent->offset + parent->size)
	{
		work_count(WORK_AVI_CHUNKS);
		uint8_t buffer[8];
		if (!file_read(file, buffer, offset, 8))
			return AVIERR_INVALID_DATA;
		avi_chunk chunk;
		chunk.offset = offset;
		chunk.type = get_le32(&buffer[0]);
		chunk.size = get_le32(&buffer[4]);
		chunk.listtype = 0;
		if (chunk.type == CHUNKTYPE_RIFF || chunk.type == CHUNKTYPE_LIST)
		{
			if (!file_read(file, buffer, offset + 8, 4))
				return AVIERR_INVALID_DATA;
			chunk.listtype = get_le32(&buffer[0]);
		}
		// A type or listtype of 0 matches anything, which is how the chunk dump visits all
		// children.
		if ((type == 0 || chunk.type == type) && (listtype == 0 || chunk.listtype == listtype))
		{
			*result = chunk;
			return AVIERR_NONE;
		}
		// Moves at least 8 bytes, so the loop ends even on empty chunks; a size of 5 moves 8 + 5 +
		// 1 = 14. Running out of children gives AVIERR_END, which callers can tell apart from a
		// chunk that cannot be read.
		offset += 8 + chunk.size + (chunk.size & 1);
	}
	return AVIERR_END;
}

avi_error get_first_chunk(avi_file *file, const avi_chunk *parent, uint32_t type, avi_chunk *result)
{
	return find_chunk(file, parent, nullptr, type, 0, result);
}

avi_error get_first_list(avi_file *file, const avi_chunk *parent, uint32_t listtype, avi_chunk *result)
{
	return find_chunk(file, parent, nullptr, CHUNKTYPE_LIST, listtype, result);
}

// a chunk's data into a new block (free with free())
avi_error read_chunk_data(avi_file *file, const avi_chunk *chunk, uint8_t **buffer)
{
	*buffer = nullptr;
	// The size comes from the file, so it is compared with the file length before memory is taken
	// for it.
	if (chunk->offset + 8 + chunk->size > file->rootchunk.size)
		return AVIERR_READ_ERROR;
	*buffer = static_cast<uint8_t *>(std::malloc(chunk->size != 0 ? size_t(chunk->size) : 1));
	if (*buffer == nullptr)
		return AVIERR_NO_MEMORY;
	if (!file_read(file, *buffer, chunk->offset + 8, uint32_t(chunk->size)))
	{
		std::free(*buffer);
		*buffer = nullptr;
		return AVIERR_READ_ERROR;
	}
	return AVIERR_NONE;
}

// a whole data chunk into the temporary buffer, its id checked
avi_error read_stream_chunk(avi_file *file, avi_stream *stream, const avi_chunk_entry &entry)
{
	// The record covers the 8-byte header, and the header is read along with the data. The id can
	// then be checked in the buffer, and callers find the data at tempbuffer + 8.
	if (entry.length < 8)
		return AVIERR_INVALID_DATA;
	if (entry.offset + entry.length > file->rootchunk.size)
		return AVIERR_READ_ERROR;
	avi_error avierr = expand_tempbuffer(file, entry.length);
	if (avierr != AVIERR_NONE)
		return avierr;
	if (!file_read(file, file->tempbuffer, entry.offset, entry.length))
		return AVIERR_READ_ERROR;
	if (get_le32(file->tempbuffer) != get_chunkid_for_stream(file, stream))
		return AVIERR_INVALID_DATA;
	return AVIERR_NONE;
}

/* ----- reading headers ----- */

// HuffYUV code lengths (run-length coded) and the lookup tables built from them
avi_error huffyuv_build_tables(huffyuv_decoder *decoder, const uint8_t *data, uint32_t size)
{
	uint32_t pos = 0;
	for (int tabnum = 0; tabnum < 3; tabnum++)
	{
		huffyuv_table *table = &decoder->table[tabnum];

		// lengths
		uint32_t filled = 0;
		while (filled < 256)
		{
			if (pos >= size)
				return AVIERR_INVALID_DATA;
			uint8_t byte = data[pos++];
			uint32_t length, repeat;
			// A byte of 32 or more packs a repeat count of 1 to 7 above a 5-bit length: 0x48 is
			// length 8 twice. A smaller byte is the length itself and the next byte the count, so
			// 8, 200 is length 8 two hundred times.
			if (byte >= 32)
			{
				length = byte & 31;
				repeat = byte >> 5;
			}
			else
			{
				if (pos >= size)
					return AVIERR_INVALID_DATA;
				length = byte;
				repeat = data[pos++];
			}
			while (repeat-- != 0 && filled < 256)
				table->bits[filled++] = uint8_t(length);
		}

		// codes, longest first
		uint64_t code = 0;
		// Codes are handed out from 0 upwards, longest first and in symbol order, each taking
		// 2^(32 - length) of the 32-bit space. Two symbols of length 2 get 0 and 0x40000000, one
		// of length 1 gets 0x80000000, and the sum reaches 2^32, a full code.
		for (int bitlength = 31; bitlength >= 0; bitlength--)
		{
			uint64_t step = (bitlength == 0) ? 1 : uint64_t(1) << (32 - bitlength);
			// A code must start at a multiple of its own span, or its lookup range would not match
			// its prefix.
			if ((code % step) != 0)
				return AVIERR_INVALID_DATA;
			for (int sym = 0; sym < 256; sym++)
				if (table->bits[sym] == bitlength)
				{
					table->code[sym] = uint32_t(code);
					code += step;
				}
			// a code that overflows 32 bits would index past the tables
			if (bitlength > 0 && code > (uint64_t(1) << 32))
				return AVIERR_INVALID_DATA;
			// All codes longer than 16 bits are placed by now, so the upper half of code is the
			// number of 16-bit prefixes they use. A total that ends inside a prefix is caught by
			// the alignment check for length 16 on the next turn.
			if (bitlength == 17)
				table->extrablocks = uint32_t(code >> 16);
		}

		// the second level, for codes longer than 16 bits
		if (table->extrablocks > 0)
		{
			table->extralookup = static_cast<uint16_t *>(std::calloc(size_t(table->extrablocks) * 65536, sizeof(uint16_t)));
			if (table->extralookup == nullptr)
				return AVIERR_NO_MEMORY;
			// Each long prefix points to its own block, and the low byte of 0 marks the entry as
			// such. The block number fits in the high byte: even 256 codes of 17 bits use 256 *
			// 32768 / 65536 = 128 blocks.
			for (uint32_t block = 0; block < table->extrablocks; block++)
				table->baselookup[block] = uint16_t(block << 8);
		}

		for (int sym = 0; sym < 256; sym++)
		{
			int bits = table->bits[sym];
			if (bits == 0)
				continue;
			if (bits <= 16)
			{
				// A short code fills every entry that begins with it, so one lookup finds it
				// whatever bits follow; an 8-bit code fills 256 entries.
				uint32_t first = table->code[sym] >> 16;
				uint32_t count = 1u << (16 - bits);
				for (uint32_t i = 0; i < count; i++)
					table->baselookup[first + i] = uint16_t((sym << 8) | bits);
			}
			else
			{
				uint32_t first = (table->code[sym] >> 16) * 65536 + (table->code[sym] & 0xffff);
				uint32_t count = 1u << (32 - bits);
				// The stored length is reduced by 16 because huffyuv_decode has already consumed
				// the first 16 bits. A 20-bit code is stored with length 4 and fills 4096 entries
				// of its block.
				for (uint32_t i = 0; i < count; i++)
					table->extralookup[first + i] = uint16_t((sym << 8) | (bits - 16));
			}
		}
	}
	return AVIERR_NONE;
}

void huffyuv_free(huffyuv_decoder *decoder)
{
	if (decoder == nullptr)
		return;
	for (auto &table : decoder->table)
		std::free(table.extralookup);
	std::free(decoder);
}

avi_error huffyuv_extract_tables(avi_stream *stream, const uint8_t *chunkdata, uint32_t size)
{
	// shorter formats leave the stream without a decoder
	if (size < 56)
		return AVIERR_NONE;

	// The codec's own fields follow the 40-byte bitmap header, and the code lengths start at byte
	// 44.
	uint8_t predictor = chunkdata[40];
	uint8_t bpp = chunkdata[41];
	if ((predictor & ~0x40) != 0 || bpp != 16)
		return AVIERR_UNSUPPORTED_VIDEO_FORMAT;

	auto *decoder = static_cast<huffyuv_decoder *>(std::calloc(1, sizeof(huffyuv_decoder)));
	if (decoder == nullptr)
		return AVIERR_NO_MEMORY;
	decoder->predictor = predictor;

	avi_error avierr = huffyuv_build_tables(decoder, chunkdata + 44, size - 44);
	if (avierr != AVIERR_NONE)
	{
		// The table builder may stop after allocating some second levels. Freeing through
		// huffyuv_free releases those as well.
		huffyuv_free(decoder);
		return avierr;
	}
	// The stream owns the decoder from here on, and free_movie releases it.
	stream->huffyuv = decoder;
	return AVIERR_NONE;
}

avi_error parse_indx_chunk(avi_file *file, avi_stream *stream, const avi_chunk *chunk, int depth)
{
	uint8_t *data;
	avi_error avierr = read_chunk_data(file, chunk, &data);
	if (avierr != AVIERR_NONE)
		return avierr;

	uint64_t size = chunk->size;
	if (size < 24)
	{
		std::free(data);
		return AVIERR_INVALID_DATA;
	}
	uint32_t longs_per_entry = get_le16(&data[0]);
	uint8_t index_type = data[3];
	uint32_t entries = get_le32(&data[4]);

	if (index_type == 0)
	{
		// an index of indexes; only one level of them, so no cycles
		if (longs_per_entry != 4 || depth > 0)
			avierr = AVIERR_INVALID_DATA;
		// The entry count comes from the file, so each entry is checked against the chunk size
		// before it is read. The first failure ends the loop through avierr, and the data is freed
		// at the bottom.
		for (uint32_t i = 0; avierr == AVIERR_NONE && i < entries; i++)
		{
			if (24 + 16 * (uint64_t(i) + 1) > size)
			{
				avierr = AVIERR_INVALID_DATA;
				break;
			}
			avi_chunk subchunk;
			uint8_t buffer[8];
			subchunk.offset = get_le64(&data[24 + 16 * i]);
			if (!file_read(file, buffer, subchunk.offset, 8))
			{
				avierr = AVIERR_READ_ERROR;
				break;
			}
			subchunk.type = get_le32(&buffer[0]);
			subchunk.size = get_le32(&buffer[4]);
			subchunk.listtype = 0;
			avierr = parse_indx_chunk(file, stream, &subchunk, depth + 1);
		}
	}
	else if (index_type == 1)
	{
		if (longs_per_entry != 2 && longs_per_entry != 3)
			avierr = AVIERR_INVALID_DATA;
		uint64_t baseoffset = get_le64(&data[12]);
		for (uint32_t i = 0; avierr == AVIERR_NONE && i < entries; i++)
		{
			uint64_t pos = 24 + uint64_t(i) * longs_per_entry * 4;
			if (pos + longs_per_entry * 4 > size)
			{
				avierr = AVIERR_INVALID_DATA;
				break;
			}
			// each real chunk takes at least 8 bytes of the file
			if (stream->chunks >= file->rootchunk.size / 8)
			{
				avierr = AVIERR_INVALID_DATA;
				break;
			}
			// Index entries point at chunk data, records at the header 8 bytes before it, and the
			// length is raised by the same 8 bytes.
			avierr = add_chunk_record(stream, baseoffset + get_le32(&data[pos]) - 8, get_le32(&data[pos + 4]) + 8);
		}
	}

	std::free(data);
	return avierr;
}

// Returns nothing because the caller goes on without a classic index; the records added before a
// problem are kept.
void parse_idx1_chunk(avi_file *file, uint64_t baseoffset, const avi_chunk *idx1)
{
	uint8_t *data;
	if (read_chunk_data(file, idx1, &data) != AVIERR_NONE)
		return;

	uint64_t entries = idx1->size / 16;
	for (uint64_t i = 0; i < entries; i++)
	{
		const uint8_t *entry = &data[16 * i];
		// The stream number is the two digits at the start of the id. An entry without them ends
		// the scan, as does one for a stream the movie does not have.
		if (entry[0] < '0' || entry[0] > '9' || entry[1] < '0' || entry[1] > '9')
			break;
		uint32_t streamnum = (entry[0] - '0') * 10 + (entry[1] - '0');
		if (streamnum >= file->streams)
			break;
		if (add_chunk_record(&file->stream[streamnum], baseoffset + 8 + get_le32(&entry[8]), get_le32(&entry[12]) + 8) != AVIERR_NONE)
			break;
	}
	std::free(data);
}

avi_error parse_strl(avi_file *file, avi_stream *stream, const avi_chunk *strl)
{
	avi_chunk strh, strf, indx;
	uint8_t *data;

	avi_error avierr = get_first_chunk(file, strl, CHUNKTYPE_STRH, &strh);
	if (avierr != AVIERR_NONE)
		return avierr;
	avierr = read_chunk_data(file, &strh, &data);
	if (avierr != AVIERR_NONE)
		return avierr;
	// The last field read is the 4-byte sample count at offset 32, so 36 bytes are the least that
	// will do.
	if (strh.size < 36)
	{
		std::free(data);
		return AVIERR_INVALID_DATA;
	}
	stream->type = get_le32(&data[0]);
	stream->scale = get_le32(&data[20]);
	stream->rate = get_le32(&data[24]);
	stream->samples = get_le32(&data[32]);
	std::free(data);

	avierr = get_first_chunk(file, strl, CHUNKTYPE_STRF, &strf);
	if (avierr != AVIERR_NONE)
		return avierr;
	if (stream->type == STREAMTYPE_VIDS || stream->type == STREAMTYPE_AUDS)
	{
		avierr = read_chunk_data(file, &strf, &data);
		if (avierr != AVIERR_NONE)
			return avierr;
		if (stream->type == STREAMTYPE_VIDS)
		{
			if (strf.size < 20)
				avierr = AVIERR_INVALID_DATA;
			else
			{
				stream->width = get_le32(&data[4]);
				stream->height = get_le32(&data[8]);
				stream->depth = get_le16(&data[14]);
				stream->format = get_le32(&data[16]);
				if (stream->format == FORMAT_HFYU)
					avierr = huffyuv_extract_tables(stream, data, uint32_t(strf.size));
			}
		}
		else
		{
			if (strf.size < 16)
				avierr = AVIERR_INVALID_DATA;
			else
			{
				stream->channels = get_le16(&data[2]);
				stream->samplebits = get_le16(&data[14]);
				stream->samplerate = get_le32(&data[4]);
			}
		}
		// Freed before the result is looked at, so the success and error paths share one release.
		std::free(data);
		if (avierr != AVIERR_NONE)
			return avierr;
	}

	// a broken standard index leaves what it gave
	if (get_first_chunk(file, strl, CHUNKTYPE_INDX, &indx) == AVIERR_NONE)
		parse_indx_chunk(file, stream, &indx, 0);
	return AVIERR_NONE;
}

avi_error extract_movie_info(avi_file *file)
{
	avi_stream *video = get_video_stream(file);
	if (video != nullptr)
	{
		file->info.video_format = video->format;
		file->info.video_rate = video->rate;
		file->info.video_scale = video->scale;
		file->info.video_frames = video->samples;
		file->info.video_width = video->width;
		file->info.video_height = video->height;
	}

	avi_stream *first = nullptr;
	for (uint32_t i = 0; i < file->streams; i++)
	{
		avi_stream *audio = &file->stream[i];
		if (audio->type != STREAMTYPE_AUDS || audio->channels == 0)
			continue;
		if (first == nullptr)
		{
			first = audio;
			file->info.audio_format = 0;
			file->info.audio_rate = audio->rate;
			file->info.audio_scale = audio->scale;
			file->info.audio_samples = audio->samples;
			file->info.audio_sample_bits = audio->samplebits;
			file->info.audio_sample_rate = audio->samplerate;
		}
		else if (audio->format != first->format || audio->rate != first->rate || audio->scale != first->scale
				|| audio->samples != first->samples || audio->samplebits != first->samplebits
				|| audio->samplerate != first->samplerate)
			return AVIERR_INCOMPATIBLE_AUDIO_STREAMS;
		// The channels of all audio streams are added up, and get_audio_stream maps a number in
		// that total back to its stream. This is why the streams must agree in rate, length and
		// sample size.
		file->info.audio_channels += audio->channels;
	}
	return AVIERR_NONE;
}

// Goes from the RIFF to the header list, then the streams, and last to 'movi' and the classic
// index. The streams must be set up first, since index entries are filed under them by number.
avi_error read_movie_data(avi_file *file)
{
	avi_chunk riff, hdrl, avih, strl, movi, idx1;
	uint8_t *data;

	avi_error avierr = get_first_chunk(file, &file->rootchunk, CHUNKTYPE_RIFF, &riff);
	if (avierr != AVIERR_NONE)
		return avierr;
	if (riff.listtype != LISTTYPE_AVI)
		return AVIERR_INVALID_DATA;

	avierr = get_first_list(file, &riff, LISTTYPE_HDRL, &hdrl);
	if (avierr != AVIERR_NONE)
		return avierr;
	avierr = get_first_chunk(file, &hdrl, CHUNKTYPE_AVIH, &avih);
	if (avierr != AVIERR_NONE)
		return avierr;
	avierr = read_chunk_data(file, &avih, &data);
	if (avierr != AVIERR_NONE)
		return avierr;
	if (avih.size < 28)
	{
		std::free(data);
		return AVIERR_INVALID_DATA;
	}
	uint32_t streams = get_le32(&data[24]);
	std::free(data);

	// no more streams than 'strl' lists could fit in the header list, as far
	// as the file holds it: its size alone is taken on trust
	const uint64_t hdrl_room = std::min(hdrl.size, file->rootchunk.size - hdrl.offset);
	if (streams > hdrl_room / 12)
		streams = uint32_t(hdrl_room / 12);
	file->streams = streams;
	file->stream = static_cast<avi_stream *>(std::calloc(streams != 0 ? streams : 1, sizeof(avi_stream)));
	if (file->stream == nullptr)
		return AVIERR_NO_MEMORY;

	const avi_chunk *after = nullptr;
	for (uint32_t i = 0; i < streams; i++)
	{
		avierr = find_chunk(file, &hdrl, after, CHUNKTYPE_LIST, LISTTYPE_STRL, &strl);
		// Fewer lists than the header announced is not an error; the remaining streams stay
		// zeroed, with a type that is neither video nor sound.
		if (avierr == AVIERR_END)
			break;
		if (avierr != AVIERR_NONE)
			return avierr;
		avierr = parse_strl(file, &file->stream[i], &strl);
		if (avierr != AVIERR_NONE)
			return avierr;
		// The next search writes its result into the same chunk that after points to. That works
		// because find_chunk takes the start offset from it before storing anything.
		after = &strl;
	}

	avierr = get_first_list(file, &riff, LISTTYPE_MOVI, &movi);
	if (avierr != AVIERR_NONE)
		return avierr;
	if (get_first_chunk(file, &riff, CHUNKTYPE_IDX1, &idx1) == AVIERR_NONE)
		parse_idx1_chunk(file, movi.offset, &idx1);

	return extract_movie_info(file);
}

/* ----- HuffYUV frames ----- */

struct bit_reader
{
	const uint8_t *data;
	uint32_t       length;
	uint32_t       pos;              // next stream byte
	uint32_t       buffer;           // left-aligned
	int            bits;

	// stream byte k is data byte k ^ 3 (32-bit little-endian words, MSB first)
	void refill()
	{
		// Leaves at least 25 valid bits, enough for a 16-bit lookup. With 10 bits left, bytes go
		// in at shifts 14 and 6, making 26.
		while (bits <= 24)
		{
			uint32_t index = pos ^ 3;
			// Beyond the end of the data zeros are supplied, so a truncated frame does not read
			// outside its buffer.
			uint8_t byte = (pos < length && index < length) ? data[index] : 0;
			buffer |= uint32_t(byte) << (24 - bits);
			bits += 8;
			pos++;
		}
	}
	void consume(int count)
	{
		buffer = (count >= 32) ? 0 : buffer << count;
		bits -= count;
	}
};

// one symbol, or -1 for a bit pattern no code covers
int huffyuv_decode(bit_reader &reader, const huffyuv_table &table)
{
	// The upper 16 bits of the buffer select the entry. An entry of 0x4109 means symbol 0x41 with
	// a 9-bit code, so 9 bits are consumed and 0x41 is returned.
	reader.refill();
	uint16_t entry = table.baselookup[reader.buffer >> 16];
	if ((entry & 0xff) != 0)
	{
		reader.consume(entry & 0xff);
		return entry >> 8;
	}
	uint32_t block = entry >> 8;
	if (block >= table.extrablocks)
		return -1;
	// The prefix is dropped and the buffer topped up, so that 16 fresh bits are there for the
	// second lookup.
	reader.consume(16);
	reader.refill();
	entry = table.extralookup[block * 65536 + (reader.buffer >> 16)];
	reader.consume(entry & 0xff);
	return entry >> 8;
}

avi_error huffyuv_decompress_to_yuv16(avi_stream *stream, const uint8_t *data, uint32_t length, bitmap_t *bitmap)
{
	huffyuv_decoder *decoder = stream->huffyuv;
	if (decoder == nullptr)
		return AVIERR_INVALID_DATA;
	if (length < 4)
		return AVIERR_INVALID_DATA;

	uint32_t width = stream->width;
	uint32_t height = stream->height;
	// Reading starts at byte 4 because the first four bytes hold the first two pixels uncoded.
	bit_reader reader = { data, length, 4, 0, 0 };

	// first pass: the coded differences
	for (uint32_t y = 0; y < height; y++)
	{
		uint16_t *dest = bitmap_addr16(bitmap, y, 0);
		uint32_t x = 0;
		if (y == 0)
		{
			if (width > 0)
				dest[0] = get_be16(&data[0]);
			if (width > 1)
				dest[1] = get_be16(&data[2]);
			x = 2;
		}
		for ( ; x < width; x++)
		{
			// Luma must be decoded before chroma, as the codes alternate in the stream. Even
			// pixels use the first chroma table and odd ones the second.
			int luma = huffyuv_decode(reader, decoder->table[0]);
			int chroma = huffyuv_decode(reader, decoder->table[1 + (x & 1)]);
			if (luma < 0 || chroma < 0)
				return AVIERR_INVALID_DATA;
			dest[x] = uint16_t((luma << 8) | chroma);
		}
	}

	// second pass: left prediction, the sums running on from row to row
	uint8_t lastluma = data[2];
	uint8_t lastchroma[2] = { data[1], data[3] };
	for (uint32_t y = 0; y < height; y++)
	{
		uint16_t *dest = bitmap_addr16(bitmap, y, 0);
		for (uint32_t x = (y == 0) ? 2 : 0; x < width; x++)
		{
			uint16_t pixel = dest[x];
			// The sums are 8 bits wide and wrap, so 250 plus a difference of 10 gives 4. Each
			// chroma sum runs over every other pixel.
			lastluma += pixel >> 8;
			lastchroma[x & 1] += pixel & 0xff;
			dest[x] = uint16_t((lastluma << 8) | lastchroma[x & 1]);
		}
	}
	return AVIERR_NONE;
}

const char *format_u64(char *buffer, uint64_t value)
{
	// The lower half is padded to 8 digits when an upper half precedes it, so 0x100000010 prints
	// as 100000010. At most 16 digits and the terminator are written, within the 20 bytes of the
	// caller's buffer.
	if ((value >> 32) != 0)
		std::snprintf(buffer, 20, "%X%08X", uint32_t(value >> 32), uint32_t(value));
	else
		std::snprintf(buffer, 20, "%X", uint32_t(value));
	return buffer;
}

// One level of the chunk dump: a container and the last child printed.
struct dump_level
{
	avi_chunk container;
	avi_chunk last;
	bool      started;
};

// Walks the tree depth first with a stack of its own, so that lists nested
// as deep as the file allows cannot exhaust the program's stack.
void printf_chunk_tree(avi_file *file)
{
	std::vector<dump_level> stack;
	stack.push_back({ file->rootchunk, {}, false });
	while (!stack.empty())
	{
		dump_level &level = stack.back();
		const int indent = int(4 * (stack.size() - 1));
		avi_chunk chunk;
		avi_error avierr = find_chunk(file, &level.container, level.started ? &level.last : nullptr, 0, 0, &chunk);
		if (avierr != AVIERR_NONE)
		{
			if (avierr != AVIERR_END)
				std::printf("[chunk error %d]\n", int(AVIERR_INVALID_DATA));
			stack.pop_back();
			continue;
		}
		// The position is saved before a nested list is pushed, since push_back may move the stack
		// and leave the reference level dangling.
		level.last = chunk;
		level.started = true;

		char size[20], offset[20];
		std::printf("%*schunk = %c%c%c%c, size=%s (%s)\n", indent, "",
				uint8_t(chunk.type), uint8_t(chunk.type >> 8), uint8_t(chunk.type >> 16), uint8_t(chunk.type >> 24),
				format_u64(size, chunk.size), format_u64(offset, chunk.offset));

		if (chunk.type == CHUNKTYPE_RIFF || chunk.type == CHUNKTYPE_LIST)
		{
			std::printf("%*stype = %c%c%c%c\n", indent, "",
					uint8_t(chunk.listtype), uint8_t(chunk.listtype >> 8), uint8_t(chunk.listtype >> 16), uint8_t(chunk.listtype >> 24));
			stack.push_back({ chunk, {}, false });
		}
		else if (chunk.size > 0 && chunk.size < 0x100000)
		{
			uint8_t *data;
			if (read_chunk_data(file, &chunk, &data) == AVIERR_NONE)
			{
				uint32_t count = (chunk.size < 512) ? uint32_t(chunk.size) : 512;
				for (uint32_t i = 0; i < count; i++)
				{
					if ((i % 16) == 0)
						std::printf("%*s   ", indent, "");
					std::printf("%02X ", data[i]);
					if ((i % 16) == 15)
						std::printf("\n");
				}
				if ((count % 16) != 0)
					std::printf("\n");
				std::free(data);
			}
		}
	}
}

// Frees memory but does not close the file, so callers close or commit it first. It also serves
// for half-built movies: the structure starts zeroed, and a null stream table is skipped.
void free_movie(avi_file *file)
{
	if (file->stream != nullptr)
		for (uint32_t i = 0; i < file->streams; i++)
		{
			huffyuv_free(file->stream[i].huffyuv);
			std::free(file->stream[i].chunk);
		}
	std::free(file->stream);
	std::free(file->soundbuf);
	std::free(file->tempbuffer);
	std::free(file);
}

} // anonymous namespace

/* ----- opening and closing ----- */

avi_error avi_open_movie(const char *filename, avi_file **file)
{
	*file = nullptr;
	auto *newfile = static_cast<avi_file *>(std::calloc(1, sizeof(avi_file)));
	if (newfile == nullptr)
		return AVIERR_NO_MEMORY;
	newfile->type = FILETYPE_READ;

	uint64_t length;
	if (osd_file_open(filename, FOPEN_READ, &newfile->file, &length) != FILERR_NONE)
	{
		free_movie(newfile);
		return AVIERR_CANT_OPEN_FILE;
	}
	// The root chunk makes the file look like a container, so find_chunk can search the top level
	// too, and its size is the bound for the range checks when reading.
	newfile->rootchunk.offset = 0;
	newfile->rootchunk.size = length;
	newfile->rootchunk.type = 0;
	newfile->rootchunk.listtype = 0;

	avi_error avierr = read_movie_data(newfile);
	if (avierr != AVIERR_NONE)
	{
		osd_file_close(newfile->file);
		free_movie(newfile);
		return avierr;
	}
	*file = newfile;
	return AVIERR_NONE;
}

avi_error avi_create_movie(const char *filename, const avi_movie_info *info, avi_file **file)
{
	*file = nullptr;

	if (info->video_format != 0 && info->video_format != FORMAT_YUY2 && info->video_format != FORMAT_VYUY
			&& info->video_format != FORMAT_UYVY)
		return AVIERR_UNSUPPORTED_VIDEO_FORMAT;
	if (info->video_width == 0 || info->video_height == 0 || info->video_depth == 0 || (info->video_depth % 8) != 0)
		return AVIERR_UNSUPPORTED_VIDEO_FORMAT;
	// the frame timing divides by both
	if (info->video_rate == 0 || info->video_scale == 0)
		return AVIERR_UNSUPPORTED_VIDEO_FORMAT;
	if (info->audio_format != 0 || info->audio_channels > MAX_SOUND_CHANNELS || info->audio_sample_bits != 16)
		return AVIERR_UNSUPPORTED_AUDIO_FORMAT;

	auto *newfile = static_cast<avi_file *>(std::calloc(1, sizeof(avi_file)));
	if (newfile == nullptr)
		return AVIERR_NO_MEMORY;
	newfile->type = FILETYPE_CREATE;

	// written beside any file of that name, which it replaces at close
	uint64_t length;
	if (osd_file_open(filename, FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS | FOPEN_REPLACE, &newfile->file, &length) != FILERR_NONE)
	{
		free_movie(newfile);
		return AVIERR_CANT_OPEN_FILE;
	}

	avi_error avierr = AVIERR_NONE;
	newfile->info = *info;
	// The caller's counts are not taken over; they grow from 0 as frames and sound are written.
	newfile->info.video_frames = 0;
	newfile->info.audio_samples = 0;

	newfile->stream = static_cast<avi_stream *>(std::calloc(2, sizeof(avi_stream)));
	if (newfile->stream == nullptr)
		avierr = AVIERR_NO_MEMORY;
	else
	{
		// The order matters: video must be stream 0 and sound stream 1, where writer_audio_stream
		// looks for it.
		avi_stream *video = &newfile->stream[newfile->streams++];
		video->type = STREAMTYPE_VIDS;
		video->format = info->video_format;
		video->rate = info->video_rate;
		video->scale = info->video_scale;
		video->width = info->video_width;
		video->height = info->video_height;
		video->depth = info->video_depth;

		if (info->audio_channels > 0)
		{
			avi_stream *audio = &newfile->stream[newfile->streams++];
			audio->type = STREAMTYPE_AUDS;
			audio->format = info->audio_format;
			audio->rate = info->audio_rate;
			audio->scale = info->audio_scale;
			audio->channels = uint16_t(info->audio_channels);
			audio->samplebits = uint16_t(info->audio_sample_bits);
			audio->samplerate = info->audio_sample_rate;

			// two seconds of sound; the sound is placed three quarters of a second plus a frame ahead
			newfile->soundbuf_samples = info->audio_sample_rate * SOUND_BUFFER_MSEC / 1000;
			// The extra element keeps the allocation above zero bytes when the sample rate gives
			// an empty buffer.
			newfile->soundbuf = static_cast<int16_t *>(std::calloc(size_t(newfile->soundbuf_samples) * info->audio_channels + 1, sizeof(int16_t)));
			if (newfile->soundbuf == nullptr)
				avierr = AVIERR_NO_MEMORY;
			// At rate 30000 and scale 1001, three quarters of a second is 22 whole frames, so the
			// lead becomes 23.
			newfile->soundbuf_frames = uint32_t((uint64_t(info->video_rate) * 75) / (uint64_t(info->video_scale) * 100) + 1);
		}
	}

	// headers, then the 'movi' list that stays open
	if (avierr == AVIERR_NONE)
		avierr = chunk_open(newfile, CHUNKTYPE_RIFF, LISTTYPE_AVI, 0);
	if (avierr == AVIERR_NONE)
		avierr = chunk_open(newfile, CHUNKTYPE_LIST, LISTTYPE_HDRL, 0);
	if (avierr == AVIERR_NONE)
		avierr = write_avih_chunk(newfile, true);
	for (uint32_t i = 0; avierr == AVIERR_NONE && i < newfile->streams; i++)
	{
		avi_stream *stream = &newfile->stream[i];
		avierr = chunk_open(newfile, CHUNKTYPE_LIST, LISTTYPE_STRL, 0);
		if (avierr == AVIERR_NONE)
			avierr = write_strh_chunk(newfile, stream, true);
		if (avierr == AVIERR_NONE)
			avierr = write_strf_chunk(newfile, stream);
		if (avierr == AVIERR_NONE)
			avierr = write_indx_chunk(newfile, stream, true);
		if (avierr == AVIERR_NONE)
			avierr = chunk_close(newfile);
	}
	if (avierr == AVIERR_NONE)
		avierr = chunk_close(newfile);
	if (avierr == AVIERR_NONE)
	{
		// Remembered before the list is opened, because the offsets in the classic index are
		// counted from this list.
		newfile->saved_movi_offset = newfile->writeoffs;
		avierr = chunk_open(newfile, CHUNKTYPE_LIST, LISTTYPE_MOVI, 0);
	}

	if (avierr != AVIERR_NONE)
	{
		osd_file_close(newfile->file);      // the partial movie goes
		free_movie(newfile);
		return avierr;
	}
	*file = newfile;
	return AVIERR_NONE;
}

avi_error avi_close_movie(avi_file *file)
{
	if (file == nullptr)
		return AVIERR_NONE;

	avi_error avierr = file->write_failed ? AVIERR_WRITE_ERROR : AVIERR_NONE;
	if (file->type == FILETYPE_CREATE && avierr == AVIERR_NONE)
	{
		// The order of these steps matters. The sound is flushed first, as it settles the sample
		// counts and the chunk tables. Then 'movi' is closed and, without a split, the classic
		// index follows it. The headers are rewritten with the final counts, and the RIFF is
		// closed last so that its size covers the standard indexes appended on the way.
		avierr = soundbuf_flush(file, true);
		if (avierr == AVIERR_NONE)
			avierr = chunk_close(file);                   // 'movi'
		if (avierr == AVIERR_NONE && file->riffbase == 0)
			avierr = write_idx1(file);
		for (uint32_t i = 0; avierr == AVIERR_NONE && i < file->streams; i++)
		{
			avierr = write_strh_chunk(file, &file->stream[i], false);
			if (avierr == AVIERR_NONE)
				avierr = write_indx_chunk(file, &file->stream[i], false);
		}
		if (avierr == AVIERR_NONE)
			avierr = write_avih_chunk(file, false);
		if (avierr == AVIERR_NONE)
			avierr = chunk_close(file);                   // 'RIFF'
	}

	// only a movie finished without error takes the place of any file of its
	// name; after an error the partial movie goes and the old file stays
	if (file->type == FILETYPE_CREATE && avierr == AVIERR_NONE)
	{
		if (osd_file_commit(file->file) != FILERR_NONE)
			avierr = AVIERR_WRITE_ERROR;
	}
	else
		osd_file_close(file->file);

	// The movie is freed on failure as well, so the caller must not use the pointer again whatever
	// the result.
	free_movie(file);
	return avierr;
}

const char *avi_error_string(avi_error err)
{
	switch (err)
	{
		case AVIERR_NONE:                       return "success";
		case AVIERR_END:                        return "hit end of file";
		case AVIERR_INVALID_DATA:               return "invalid data";
		case AVIERR_NO_MEMORY:                  return "out of memory";
		case AVIERR_READ_ERROR:                 return "read error";
		case AVIERR_WRITE_ERROR:                return "write error";
		case AVIERR_STACK_OVERFLOW:             return "stack overflow";
		case AVIERR_UNSUPPORTED_FEATURE:        return "unsupported feature";
		case AVIERR_CANT_OPEN_FILE:             return "unable to open file";
		case AVIERR_INCOMPATIBLE_AUDIO_STREAMS: return "found incompatible audio streams";
		case AVIERR_INVALID_SAMPLERATE:         return "found invalid sample rate";
		case AVIERR_INVALID_STREAM:             return "invalid stream";
		case AVIERR_INVALID_FRAME:              return "invalid frame index";
		case AVIERR_INVALID_BITMAP:             return "invalid bitmap";
		case AVIERR_UNSUPPORTED_VIDEO_FORMAT:   return "unsupported video format";
		case AVIERR_UNSUPPORTED_AUDIO_FORMAT:   return "unsupported audio format";
		case AVIERR_EXCEEDED_SOUND_BUFFER:      return "sound buffer overflow";
		default:                                return "undocumented error";
	}
}

const avi_movie_info *avi_info(avi_file *file)
{
	// Points into the movie itself, so it is valid until avi_close_movie, and for a movie being
	// written the counts in it change with each write.
	return &file->info;
}

uint64_t avi_frame_first_sample(avi_file *file, uint64_t framenum)
{
	return frame_to_sample(framenum, file->info.audio_sample_rate, file->info.video_scale, file->info.video_rate);
}

/* ----- reading ----- */

avi_error avi_read_frame_yuv(avi_file *file, uint32_t framenum, bitmap_t *bitmap)
{
	avi_stream *stream = get_video_stream(file);
	if (stream == nullptr)
		return AVIERR_INVALID_STREAM;
	if (stream->format != FORMAT_YUY2 && stream->format != FORMAT_UYVY && stream->format != FORMAT_VYUY
			&& stream->format != FORMAT_HFYU)
		return AVIERR_UNSUPPORTED_VIDEO_FORMAT;
	// The chunk table decides which frames can be read, not the frame count from the header.
	if (framenum >= stream->chunks)
		return AVIERR_INVALID_FRAME;
	if (bitmap->format != BITMAP_FORMAT_YUY16 || bitmap->width < 0 || bitmap->height < 0
			|| uint32_t(bitmap->width) < stream->width || uint32_t(bitmap->height) < stream->height)
		return AVIERR_INVALID_BITMAP;

	avi_error avierr = read_stream_chunk(file, stream, stream->chunk[framenum]);
	if (avierr != AVIERR_NONE)
		return avierr;

	const uint8_t *data = file->tempbuffer + 8;
	uint32_t length = stream->chunk[framenum].length - 8;
	if (stream->format == FORMAT_HFYU)
		return huffyuv_decompress_to_yuv16(stream, data, length, bitmap);

	// packed luma/chroma: stops where the chunk data ends
	bool swap = (stream->format != FORMAT_UYVY);
	const uint8_t *end = data + length;
	for (uint32_t y = 0; y < stream->height; y++)
	{
		uint16_t *dest = bitmap_addr16(bitmap, y, 0);
		for (uint32_t x = 0; x < stream->width; x++)
		{
			// A short chunk is not an error: the pixels it does not reach keep what the bitmap
			// held before.
			if (end - data < 2)
				return AVIERR_NONE;
			// The bitmap holds luma in the high byte. With luma first in the file, bytes 50 80 are
			// read big-endian as 0x5080; for UYVY the same pixel is stored as 80 50 and read
			// little-endian.
			dest[x] = swap ? get_be16(data) : get_le16(data);
			data += 2;
		}
	}
	return AVIERR_NONE;
}

avi_error avi_read_samples(avi_file *file, uint32_t channel, uint32_t firstsample, uint32_t numsamples, int16_t *output)
{
	uint32_t offset;
	avi_stream *stream = get_audio_stream(file, channel, &offset);
	if (stream == nullptr)
		return AVIERR_INVALID_STREAM;
	if (stream->format != 0 || (stream->samplebits != 8 && stream->samplebits != 16))
		return AVIERR_UNSUPPORTED_AUDIO_FORMAT;
	if (firstsample >= stream->samples)
		return AVIERR_INVALID_FRAME;
	// A request that runs past the end is shortened, and the rest of the output is left untouched.
	if (uint64_t(firstsample) + numsamples > stream->samples)
		numsamples = stream->samples - firstsample;

	uint32_t bytes_per_sample = stream->samplebits / 8;
	uint32_t frame_bytes = bytes_per_sample * stream->channels;
	uint64_t current = firstsample;
	while (numsamples > 0)
	{
		// the chunk holding the current sample, walking on from the one the
		// last read found when the sample lies at or past it
		uint64_t chunkbase = 0;
		uint32_t chunknum = 0;
		uint32_t chunksamples = 0;
		// The remembered position helps for samples at or after it. An earlier sample starts the
		// walk again from the first chunk.
		if (stream->lastchunk < stream->chunks && current >= stream->lastchunkbase)
		{
			chunknum = stream->lastchunk;
			chunkbase = stream->lastchunkbase;
		}
		for ( ; chunknum < stream->chunks; chunknum++)
		{
			work_count(WORK_AVI_CHUNKS);
			uint32_t length = stream->chunk[chunknum].length;
			// With chunks of 1000 and 800 samples, sample 1200 passes the first, leaves chunkbase
			// at 1000 and is the one at index 200 of the second.
			chunksamples = (length >= 8) ? (length - 8) / frame_bytes : 0;
			if (current < chunkbase + chunksamples)
				break;
			chunkbase += chunksamples;
		}

		// past the last chunk: silence
		if (chunknum >= stream->chunks)
		{
			std::memset(output, 0, size_t(numsamples) * sizeof(int16_t));
			return AVIERR_NONE;
		}

		stream->lastchunk = chunknum;
		stream->lastchunkbase = chunkbase;
		avi_error avierr = read_stream_chunk(file, stream, stream->chunk[chunknum]);
		if (avierr != AVIERR_NONE)
			return avierr;

		// Samples of the channels are interleaved, so the channel's place within the stream gives
		// the start and frame_bytes the step.
		const uint8_t *base = file->tempbuffer + 8 + offset * bytes_per_sample;
		for (uint64_t s = current - chunkbase; s < chunksamples && numsamples > 0; s++, numsamples--, current++)
		{
			const uint8_t *sample = base + s * frame_bytes;
			if (bytes_per_sample == 2)
				*output++ = int16_t(get_le16(sample));
			else
				*output++ = int16_t(int(sample[0]) * 256 - 32768);
		}
	}
	return AVIERR_NONE;
}

/* ----- writing ----- */

avi_error avi_write_frame_rgb(avi_file *file, const bitmap_t *bitmap)
{
	if (file->type != FILETYPE_CREATE)
		return AVIERR_WRITE_ERROR;
	avi_stream *stream = get_video_stream(file);
	if (stream->format != 0 || stream->depth != 24)
		return AVIERR_UNSUPPORTED_VIDEO_FORMAT;
	if (bitmap->format != BITMAP_FORMAT_RGB32)
		return AVIERR_INVALID_BITMAP;

	// The sound chunk goes into the file ahead of its frame. It must also be reserved before the
	// picture is built, because the reservation may use tempbuffer for its own placeholder.
	avi_error avierr = soundbuf_reserve_chunk(file, stream->chunks);
	if (avierr != AVIERR_NONE)
		return avierr;

	uint64_t framesize = uint64_t(stream->width) * stream->height * 3;
	if (framesize > MAX_RIFF_SIZE)
		return AVIERR_NO_MEMORY;
	avierr = expand_tempbuffer(file, framesize);
	if (avierr != AVIERR_NONE)
		return avierr;

	// bottom-up rows of blue, green, red; what the bitmap lacks is black
	std::memset(file->tempbuffer, 0, size_t(framesize));
	uint32_t rows = (bitmap->height > 0) ? std::min(uint32_t(bitmap->height), stream->height) : 0;
	uint32_t cols = (bitmap->width > 0) ? std::min(uint32_t(bitmap->width), stream->width) : 0;
	for (uint32_t y = 0; y < rows; y++)
	{
		const uint32_t *source = bitmap_addr32(bitmap, y, 0);
		// The first bitmap row goes to the end of the buffer: with a height of 240, row 0 is
		// written as row 239.
		uint8_t *dest = file->tempbuffer + uint64_t(stream->height - 1 - y) * stream->width * 3;
		for (uint32_t x = 0; x < cols; x++)
		{
			uint32_t pixel = source[x];
			*dest++ = pixel;
			*dest++ = pixel >> 8;
			*dest++ = pixel >> 16;
		}
	}

	// The record comes before the write so that chunk_write can reserve index room for it and
	// store the final offset in it. The frame count is the new length of the table.
	avierr = add_chunk_record(stream, CHUNK_NOT_PLACED, uint32_t(framesize + 8));
	if (avierr != AVIERR_NONE)
		return avierr;
	stream->samples = file->info.video_frames = stream->chunks;
	return chunk_write(file, get_chunkid_for_stream(file, stream), file->tempbuffer, uint32_t(framesize),
			&stream->chunk[stream->chunks - 1].offset, false);
}

avi_error avi_write_frame_yuv(avi_file *file, const bitmap_t *bitmap)
{
	if (file->type != FILETYPE_CREATE)
		return AVIERR_WRITE_ERROR;
	avi_stream *stream = get_video_stream(file);
	if (stream->format != FORMAT_YUY2 && stream->format != FORMAT_VYUY && stream->format != FORMAT_UYVY)
		return AVIERR_UNSUPPORTED_VIDEO_FORMAT;
	if (bitmap->format != BITMAP_FORMAT_YUY16 || bitmap->width < 0 || bitmap->height < 0
			|| uint32_t(bitmap->width) < stream->width || uint32_t(bitmap->height) < stream->height)
		return AVIERR_INVALID_BITMAP;

	// As with RGB frames, the reservation has to come before tempbuffer is filled with the
	// picture.
	avi_error avierr = soundbuf_reserve_chunk(file, stream->chunks);
	if (avierr != AVIERR_NONE)
		return avierr;

	uint64_t framesize = uint64_t(stream->width) * stream->height * 2;
	if (framesize > MAX_RIFF_SIZE)
		return AVIERR_NO_MEMORY;
	avierr = expand_tempbuffer(file, framesize);
	if (avierr != AVIERR_NONE)
		return avierr;

	// YUY2 and VYUY put the luma byte first, UYVY the chroma byte
	bool swap = (stream->format != FORMAT_UYVY);
	uint8_t *dest = file->tempbuffer;
	for (uint32_t y = 0; y < stream->height; y++)
	{
		const uint16_t *source = bitmap_addr16(bitmap, y, 0);
		for (uint32_t x = 0; x < stream->width; x++)
		{
			if (swap)
				put_be16(dest, source[x]);
			else
				put_le16(dest, source[x]);
			dest += 2;
		}
	}

	avierr = add_chunk_record(stream, CHUNK_NOT_PLACED, uint32_t(framesize + 8));
	if (avierr != AVIERR_NONE)
		return avierr;
	stream->samples = file->info.video_frames = stream->chunks;
	return chunk_write(file, get_chunkid_for_stream(file, stream), file->tempbuffer, uint32_t(framesize),
			&stream->chunk[stream->chunks - 1].offset, false);
}

avi_error avi_write_samples(avi_file *file, int channel, const int16_t *samples, uint32_t numsamples, uint32_t skip)
{
	if (file->type != FILETYPE_CREATE)
		return AVIERR_WRITE_ERROR;
	if (channel < 0 || uint32_t(channel) >= file->info.audio_channels)
		return AVIERR_INVALID_STREAM;

	// Sound that does not fit is refused as a whole and nothing is stored. Space comes free as
	// frames are written and reserve chunks, and as the other channel catches up.
	if (uint64_t(file->soundbuf_chansamples[channel]) + numsamples > file->soundbuf_samples)
		return AVIERR_EXCEEDED_SOUND_BUFFER;

	uint32_t channels = file->info.audio_channels;
	// The write goes on after what the channel already has: with 100 samples held, channel 1 of 2
	// continues at element 201.
	int16_t *dest = &file->soundbuf[uint64_t(file->soundbuf_chansamples[channel]) * channels + channel];
	// The source may be interleaved as well; skip is the number of values to pass over after each
	// one, so 1 picks one channel out of stereo data.
	for (uint32_t i = 0; i < numsamples; i++)
		dest[uint64_t(i) * channels] = samples[uint64_t(i) * (uint64_t(skip) + 1)];
	file->soundbuf_chansamples[channel] += numsamples;
	// Writes whatever chunks have become complete. If no frame has reserved a chunk yet, the
	// samples simply stay in the buffer.
	return soundbuf_flush(file, false);
}

void avi_dump_chunks(avi_file *file)
{
	printf_chunk_tree(file);
}

uint64_t avi_set_riff_size_limit(uint64_t limit)
{
	// The old limit is returned so that a caller can put it back. The new one takes effect at the
	// next chunk that may split, in movies already open as well.
	const uint64_t old = riff_size_limit;
	riff_size_limit = limit;
	return old;
}
