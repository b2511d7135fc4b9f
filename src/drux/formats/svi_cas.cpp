// svi_cas.cpp - Spectravideo "cas" tapes.
#include "drux/formats/svi_cas.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <algorithm>
#include <cstring>

// Turns the bytes of a tape image into 16-bit samples and offers this as a cassette format. One
// walk over the bytes emits the wave through a writer that knows its limit; without a buffer it
// counts the samples, with one it fills them, so both passes agree on the length. The size pass
// has to run before the fill pass, because it leaves the byte count in a shared variable.
const uint8_t SVI_CAS_HEADER[SVI_CAS_HEADER_SIZE] = {
	0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x7F
};

namespace {

constexpr int SVI_CAS_RATE = 44100;
constexpr int LEAD_SILENCE = 200;
constexpr int GAP = 24220;

// The file length, from the size pass to the fill pass (the chunked
// loader's fill routine gets the bytes alone).
int cas_length;

// Emits the waveform elements; with no buffer it only counts. Never writes
// at or past count.
struct wave_writer
{
	int16_t *buffer;
	int64_t  count;
	int64_t  pos = 0;

	bool full() const { return pos >= count; }
	void level(int16_t value, int samples)
	{
		// Clamped to count, so an element that does not fit is cut short and pos stops at count,
		// which makes full() true.
		const int64_t end = std::min<int64_t>(pos + samples, count);
		if (buffer != nullptr)
			for (int64_t i = pos; i < end; i++)
				buffer[i] = value;
		pos = end;
	}
	void pulse(int high, int low)
	{
		level(32767, high);
		level(-32768, low);
	}
	void start() { pulse(21, 19); }
	// A 1 takes 18 samples and a 0 takes 37, so with its 40-sample start pulse the byte 0x80 takes
	// 40 + 18 + 7 * 37 = 317.
	void bit(int one) { one ? pulse(9, 9) : pulse(18, 19); }
	void gap() { level(32767, GAP); }
};

bool header_at(const uint8_t *bytes, int length, int p)
{
	// The comparison is strict because a separator needs a byte after it; without one its 17 bytes
	// are played as data.
	return p + SVI_CAS_HEADER_SIZE < length && std::memcmp(bytes + p, SVI_CAS_HEADER, SVI_CAS_HEADER_SIZE) == 0;
}

void walk(wave_writer &w, const uint8_t *bytes, int length)
{
	w.level(0, LEAD_SILENCE);
	int p = SVI_CAS_HEADER_SIZE;
	while (!w.full() && p < length)
	{
		for (int k = 0; k < 1600; k++)
		{
			if (k % 4 == 0)
				w.start();
			else
				w.bit(0);
			w.bit(1);
		}
		w.start();
		for (int k = 0; k < 7; k++)
			w.bit(1);
		bool next_block = false;
		while (!w.full() && p < length && !next_block)
		{
			const uint8_t byte = bytes[p];
			w.start();
			for (int b = 7; b >= 0; b--)
				w.bit((byte >> b) & 1);
			if (header_at(bytes, length, p + 1))
			{
				w.gap();
				// Steps over the byte just played and the header after it; the outer loop then
				// gives the next block its own lead-in.
				p += SVI_CAS_HEADER_SIZE + 1;
				next_block = true;
			}
			else
				p++;
		}
	}
	// Ends the last block, which has no header after it to bring on the gap.
	w.gap();
}

int cas_fill_chunk(int16_t *buffer, int length, const uint8_t *bytes)
{
	return svi_cas_fill_wave(buffer, length, bytes, cas_length);
}

int cas_size_chunk(const uint8_t *bytes, int length)
{
	cas_length = length;
	return svi_cas_sample_count(bytes, length);
}

const cassette_fill_wave_args svi_cas_args = { cas_fill_chunk, -1, 0, cas_size_chunk, SVI_CAS_RATE, 0, 0 };

cassette_error svi_cas_identify(cassette_image *cassette, cassette_options *opts)
{
	const uint64_t size = cassette_image_size(cassette);
	if (size <= 16 || size > 0x7FFFFFFF)
	{
		logerror("svi cas: %u bytes, not a tape image\n", unsigned(std::min<uint64_t>(size, 0xFFFFFFFF)));
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	uint8_t head[SVI_CAS_HEADER_SIZE];
	cassette_image_read(cassette, head, 0, sizeof head);
	if (std::memcmp(head, SVI_CAS_HEADER, SVI_CAS_HEADER_SIZE) != 0)
	{
		logerror("svi cas: the image does not start with the tape header\n");
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	return cassette_legacy_identify(cassette, opts, &svi_cas_args);
}

cassette_error svi_cas_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &svi_cas_args);
}

} // anonymous namespace

int svi_cas_sample_count(const uint8_t *bytes, int length)
{
	if (length <= 16 || std::memcmp(bytes, SVI_CAS_HEADER, SVI_CAS_HEADER_SIZE) != 0)
		return -1;
	wave_writer w{ nullptr, INT64_MAX };
	walk(w, bytes, length);
	return w.pos > 0x7FFFFFFF ? -1 : int(w.pos);
}

int svi_cas_fill_wave(int16_t *buffer, int count, const uint8_t *bytes, int length)
{
	if (length <= 16 || count <= 0)
		return 0;
	wave_writer w{ buffer, count };
	// A lone 17-byte header makes 200 + 24,220 = 24,420 samples if count allows.
	walk(w, bytes, length);
	return int(w.pos);
}

const cassette_format svi_cas_format = { "cas", svi_cas_identify, svi_cas_load, nullptr };

const cassette_format *const svi_cassette_formats[] = { &wavfile_format, &svi_cas_format, nullptr };
