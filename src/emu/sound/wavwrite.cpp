// wavwrite.cpp - the WAV recorder.
#include "emu/sound/wavwrite.h"

#include "lib/util/byteord.h"
#include "osd/osdcore.h"

#include <cstring>
#include <new>

// Holds one recording from open to close: the header goes out first with zero sizes, samples are
// appended behind it, and closing derives both sizes from the position. The two flags are sticky,
// so once either is set append drops what follows, but only a failed write makes closing discard
// the file.
struct wav_recorder
{
	osd_file * file;
	uint64_t   position;   // bytes written in full so far
	bool       full;       // the size fields would overflow: no more samples
	bool       failed;     // a write failed: the recording is lost
};

namespace {

constexpr uint32_t RIFF_SIZE_OFFSET = 4;
constexpr uint32_t DATA_SIZE_OFFSET = 40;
// Compared with the whole file's length, so both 32-bit size fields, which are smaller, fit as
// well.
constexpr uint64_t SIZE_LIMIT = 0xffffffffu;

// Samples go out through a buffer of this many values on the stack.
constexpr int CHUNK_VALUES = 1024;

bool write_at(osd_file *file, uint64_t offset, const void *data, uint32_t bytes)
{
	uint32_t actual = 0;
	// A short write counts as a failure, even when the call itself reports success.
	return osd_file_write(file, data, offset, bytes, &actual) == FILERR_NONE && actual == bytes;
}

void append(wav_recorder *wav, const uint8_t *data, uint32_t bytes)
{
	if (wav->full || wav->failed)
		return;
	// A block that would cross the limit is dropped whole, and the flag keeps a later, smaller
	// block from following the gap. The sum is 64-bit and cannot wrap.
	if (wav->position + bytes > SIZE_LIMIT)
		wav->full = true;
	else if (!write_at(wav->file, wav->position, data, bytes))
		wav->failed = true;
	else
		wav->position += bytes;
}

int16_t clamp16(int32_t value)
{
	return int16_t((value < -32768) ? -32768 : (value > 32767) ? 32767 : value);
}

int32_t shifted(int32_t value, int shift)
{
	// Shifting a 32-bit value by a negative count or by more than 31 is undefined in C++, so the
	// count is held to 0-31.
	return value >> ((shift < 0) ? 0 : (shift > 31) ? 31 : shift);
}

// Writes count items of per values each, value(item, k) giving the k-th
// value of an item, through a buffer on the stack.
template<class F>
void append_values(wav_recorder *wav, int count, int per, F value)
{
	if (wav == nullptr)
		return;
	uint8_t chunk[CHUNK_VALUES * 2];
	// A whole number of items fits a chunk (1024 mono values or 512 stereo frames), so a chunk
	// dropped at the size limit never splits a frame.
	const int chunk_items = CHUNK_VALUES / per;
	for (int done = 0; done < count; )
	{
		const int items = (count - done < chunk_items) ? count - done : chunk_items;
		uint8_t *out = chunk;
		for (int i = 0; i < items; i++)
			for (int k = 0; k < per; k++, out += 2)
				put_le16(out, uint16_t(value(done + i, k)));
		append(wav, chunk, uint32_t(out - chunk));
		done += items;
	}
}

} // anonymous namespace

wav_recorder *wav_recorder_open(const char *filename, int sample_rate, int channels)
{
	void *memory = osd_heap_alloc(sizeof(wav_recorder));
	if (memory == nullptr)
		return nullptr;
	wav_recorder *wav = new (memory) wav_recorder{ nullptr, 0, false, false };

	uint64_t size;
	if (osd_file_open(filename, FOPEN_WRITE | FOPEN_CREATE | FOPEN_REPLACE, &wav->file, &size) != FILERR_NONE)
	{
		osd_heap_free(wav);
		return nullptr;
	}

	// The sizes stay 0 until closing. For 44100 Hz stereo the rate fields hold 176400 bytes per
	// second and 4 bytes per frame.
	uint8_t header[WAV_HEADER_SIZE];
	std::memcpy(header + 0, "RIFF", 4);
	put_le32(header + RIFF_SIZE_OFFSET, 0);
	std::memcpy(header + 8, "WAVE", 4);
	std::memcpy(header + 12, "fmt ", 4);
	put_le32(header + 16, 16);
	put_le16(header + 20, 1);
	put_le16(header + 22, uint16_t(channels));
	put_le32(header + 24, uint32_t(sample_rate));
	put_le32(header + 28, uint32_t(sample_rate) * 2 * uint32_t(channels));
	put_le16(header + 32, uint16_t(channels * 2));
	put_le16(header + 34, 16);
	std::memcpy(header + 36, "data", 4);
	put_le32(header + DATA_SIZE_OFFSET, 0);
	// Going through append moves the position to 44, where the first sample belongs.
	append(wav, header, sizeof(header));
	if (wav->failed)
	{
		osd_file_close(wav->file);
		osd_heap_free(wav);
		return nullptr;
	}
	return wav;
}

bool wav_recorder_close(wav_recorder *wav)
{
	if (wav == nullptr)
		return true;
	uint8_t size[4];
	// The position is the file's length. After 1000 stereo frames it is 44 + 4000 = 4044, so the
	// RIFF size is 4036 and the data size 4000.
	put_le32(size, uint32_t(wav->position - RIFF_SIZE_OFFSET - 4));
	bool complete = !wav->failed && write_at(wav->file, RIFF_SIZE_OFFSET, size, 4);
	put_le32(size, uint32_t(wav->position - DATA_SIZE_OFFSET - 4));
	complete = complete && write_at(wav->file, DATA_SIZE_OFFSET, size, 4);
	// The commit gives the file its name. After a failed write or patch the file is closed without
	// it, and a failed commit is reported as false too.
	if (complete)
		complete = osd_file_commit(wav->file) == FILERR_NONE;
	else
		osd_file_close(wav->file);
	osd_heap_free(wav);
	return complete;
}

void wav_recorder_add_16(wav_recorder *wav, const int16_t *data, int count)
{
	append_values(wav, count, 1, [data](int i, int) { return data[i]; });
}

void wav_recorder_add_32(wav_recorder *wav, const int32_t *data, int count, int shift)
{
	// The shift comes before the clamp: 74565 shifted by 1 is 37282, which is then limited to
	// 32767.
	append_values(wav, count, 1, [data, shift](int i, int) { return clamp16(shifted(data[i], shift)); });
}

void wav_recorder_add_16_stereo(wav_recorder *wav, const int16_t *left, const int16_t *right, int count)
{
	append_values(wav, count, 2, [left, right](int i, int channel) { return channel ? right[i] : left[i]; });
}

void wav_recorder_add_32_stereo(wav_recorder *wav, const int32_t *left, const int32_t *right, int count, int shift)
{
	append_values(wav, count, 2, [left, right, shift](int i, int channel) {
		return clamp16(shifted(channel ? right[i] : left[i], shift));
	});
}
