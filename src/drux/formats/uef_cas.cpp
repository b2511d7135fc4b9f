// uef_cas.cpp - UEF tapes.
//
// The size pass and the fill pass walk the chunks with one routine, so the
// fill writes exactly what the size pass counted: the size pass walks first
// without a writer and refuses the image on any chunk it cannot read whole.
#include "drux/formats/uef_cas.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#define UEF_WAV_FREQUENCY 4800
#define WAVE_LOW          (-32768)
#define WAVE_HIGH         32767
#define WAVE_NULL         0

namespace {

const uint8_t UEF_HEADER[10] = { 'U', 'E', 'F', ' ', 'F', 'i', 'l', 'e', '!', 0 };
constexpr uint64_t HEADER_BYTES = 12;
constexpr uint64_t CHUNK_HEADER_BYTES = 6;

// The image the size pass looked at last: the decompressed bytes of a gzip
// image, or the length of a plain one (whose bytes the fill pass is handed).
std::vector<uint8_t> inflated;
bool                 have_inflated = false;
uint64_t             plain_length = 0;

bool is_gzip(const uint8_t *bytes, uint64_t length)
{
	return length >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
}

uint32_t le16(const uint8_t *p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t le32(const uint8_t *p) { return le16(p) | (le16(p + 2) << 16); }

// Where the fill pass writes: never past its room, nor past the count.
struct wave_writer
{
	int16_t *p;
	int16_t *end;

	bool full() const { return p >= end; }
	void put(int16_t level, int64_t count = 1)
	{
		for (; count > 0 && p < end; count--)
			*p++ = level;
	}
	void bit(int one)
	{
		static const int16_t cells[2][4] = { { WAVE_LOW, WAVE_LOW, WAVE_HIGH, WAVE_HIGH },
			                                 { WAVE_LOW, WAVE_HIGH, WAVE_LOW, WAVE_HIGH } };
		for (int16_t level : cells[one ? 1 : 0])
			put(level);
	}
};

// Explicit bits: the chunk length x 10 less the first byte, taken eight a
// byte from bit 0 of the first byte on, and never more than the chunk holds.
int64_t explicit_bits(const uint8_t *data, uint64_t length)
{
	if (length == 0)
		return 0;
	int64_t bits = int64_t(length) * 10 - data[0];
	if (bits < 0)
		bits = 0;
	if (uint64_t(bits) > length * 8)
		bits = int64_t(length * 8);
	return bits;
}

// Samples of a floating-point gap: seconds x 4800 toward zero; none for a
// negative or not-a-number length, and a length past what a cassette holds
// is reported as such.
int64_t float_gap_samples(const uint8_t *data)
{
	const uint32_t raw = le32(data);
	float seconds;
	std::memcpy(&seconds, &raw, sizeof(seconds));
	const double samples = double(seconds) * UEF_WAV_FREQUENCY;
	if (!(samples > 0))
		return 0;
	if (samples > double(CASSETTE_MAX_SAMPLES))
		return int64_t(CASSETTE_MAX_SAMPLES) + 1;
	return int64_t(samples);
}

bool unsupported_in_size_pass(uint32_t type)
{
	switch (type)
	{
		case 0x0101: case 0x0103: case 0x0104: case 0x0111: case 0x0113: case 0x0114: case 0x0115: case 0x0120:
			return true;
		default:
			return false;
	}
}

// Walks the chunks of an image: counts the samples (a null writer), or
// writes them. -1 when a chunk is cut off or names bytes it does not have.
int64_t walk_chunks(const uint8_t *image, uint64_t length, wave_writer *out)
{
	int64_t total = 0;
	uint64_t p = HEADER_BYTES;
	while (p < length && (out == nullptr || !out->full()))
	{
		if (length - p < CHUNK_HEADER_BYTES)
		{
			logerror("uef_cas_to_wav_size: the chunk at 0x%X is cut off by the end of the image\n", unsigned(p));
			return -1;
		}
		const uint32_t type = le16(image + p);
		const int32_t declared = int32_t(le32(image + p + 2));
		const uint8_t *data = image + p + CHUNK_HEADER_BYTES;
		if (declared < 0 || uint64_t(declared) > length - p - CHUNK_HEADER_BYTES)
		{
			logerror("uef_cas_to_wav_size: the chunk at 0x%X runs past the end of the image\n", unsigned(p));
			return -1;
		}
		const uint64_t size = uint64_t(declared);
		const uint64_t needed = (type == 0x0110 || type == 0x0112) ? 2 : type == 0x0116 ? 4 : 0;
		if (size < needed)
		{
			logerror("uef_cas_to_wav_size: chunk %04x at 0x%X is too short\n", type, unsigned(p));
			return -1;
		}
		int64_t samples = 0;
		switch (type)
		{
			case 0x0100:
				samples = int64_t(size) * 40;
				if (out != nullptr)
					for (uint64_t i = 0; i < size && !out->full(); i++)
					{
						out->bit(0);
						for (int b = 0; b < 8; b++)
							out->bit((data[i] >> b) & 1);
						out->bit(1);
					}
				break;
			case 0x0102:
			{
				const int64_t bits = explicit_bits(data, size);
				samples = bits * 4;
				if (out != nullptr)
					for (int64_t i = 0; i < bits && !out->full(); i++)
						out->bit((data[i / 8] >> (i % 8)) & 1);
				break;
			}
			case 0x0110:
				samples = int64_t(le16(data)) * 2;
				if (out != nullptr)
					for (int64_t i = 0; i < samples / 2 && !out->full(); i++)
					{
						out->put(WAVE_LOW);
						out->put(WAVE_HIGH);
					}
				break;
			case 0x0112:
				samples = int64_t(le16(data)) * 2;
				if (out != nullptr)
					out->put(WAVE_NULL, samples);
				break;
			case 0x0116:
				samples = float_gap_samples(data);
				if (out != nullptr)
					out->put(WAVE_NULL, samples);
				break;
			default:
				if (out == nullptr ? unsupported_in_size_pass(type) : (type == 0x0101 || type == 0x0103))
					logerror("Unsupported chunk type: %04x\n", type);
				break;
		}
		total += samples;
		if (2 * uint64_t(total) > CASSETTE_MAX_SAMPLES)
		{
			logerror("uef_cas_to_wav_size: the tape is longer than a cassette holds\n");
			return -1;
		}
		p += CHUNK_HEADER_BYTES + size;
	}
	return total;
}

// Inflates a gzip image into the process-wide buffer; false (logged) when
// its header, its stream or its size is refused.
bool gunzip(const uint8_t *casdata, uint64_t caslen)
{
	if (caslen < 18)
	{
		logerror("uef_cas_to_wav_size: cassette image too small\n");
		return false;
	}
	const uint8_t method = casdata[2], flags = casdata[3];
	if (method != 8 || (flags & 0xe0) != 0)
	{
		logerror("uef_cas_to_wav_size: unsupported gzip compression method %d or flags %02x\n", method, flags);
		return false;
	}
	uint64_t p = 10;
	bool cut = false;
	if (flags & 0x04)
	{
		const uint64_t extra = (p + 2 <= caslen) ? le16(casdata + p) : caslen;
		p += 2 + extra;
		cut = p > caslen;
	}
	for (uint8_t text : { uint8_t(0x08), uint8_t(0x10) })
		if (!cut && (flags & text))
		{
			while (p < caslen && casdata[p] != 0)
				p++;
			p++;
			cut = p > caslen;
		}
	if (!cut && (flags & 0x02))
	{
		p += 2;
		cut = p > caslen;
	}
	if (cut || p + 8 > caslen)
	{
		logerror("uef_cas_to_wav_size: the gzip header runs past the end of the image\n");
		return false;
	}
	const uint32_t isize = le32(casdata + caslen - 4);
	if (isize > CASSETTE_MAX_SAMPLES)
	{
		logerror("uef_cas_to_wav_size: the image is longer than a cassette holds\n");
		return false;
	}

	z_stream d_stream;
	std::memset(&d_stream, 0, sizeof(d_stream));
	d_stream.next_in = const_cast<Bytef *>(casdata + p);
	d_stream.avail_in = uInt(caslen - p);
	int err = inflateInit2(&d_stream, -15);
	if (err != Z_OK)
	{
		logerror("inflateInit2 error: %d\n", err);
		return false;
	}
	// At most ISIZE bytes, grown as the stream delivers them rather than
	// allocated up front on the word of the trailer.
	inflated.clear();
	uint64_t produced = 0;
	err = Z_OK;
	while (produced < isize && err == Z_OK)
	{
		const uint64_t step = std::min<uint64_t>(isize - produced, 0x10000);
		inflated.resize(size_t(produced + step));
		d_stream.next_out = inflated.data() + produced;
		d_stream.avail_out = uInt(step);
		err = inflate(&d_stream, Z_NO_FLUSH);
		produced += step - d_stream.avail_out;
		if (err == Z_BUF_ERROR && d_stream.avail_in == 0)
			break;   // the stream is cut off: keep what it gave
	}
	inflated.resize(size_t(produced));
	if (err != Z_OK && err != Z_STREAM_END && !(err == Z_BUF_ERROR && d_stream.avail_in == 0))
	{
		logerror("inflate error: %d\n", err);
		inflateEnd(&d_stream);
		inflated.clear();
		return false;
	}
	err = inflateEnd(&d_stream);
	if (err != Z_OK)
	{
		logerror("inflateEnd error: %d\n", err);
		inflated.clear();
		return false;
	}
	have_inflated = true;
	return true;
}

} // anonymous namespace

int uef_cas_to_wav_size(const uint8_t *casdata, int caslen)
{
	have_inflated = false;
	inflated.clear();
	plain_length = 0;
	uint64_t length = caslen > 0 ? uint64_t(caslen) : 0;
	const uint8_t *image = casdata;
	if (is_gzip(casdata, length))
	{
		if (!gunzip(casdata, length))
			return -1;
		image = inflated.data();
		length = inflated.size();
	}
	int64_t samples = -1;
	if (length < 18)
		logerror("uef_cas_to_wav_size: cassette image too small\n");
	else if (std::memcmp(image, UEF_HEADER, sizeof(UEF_HEADER)) != 0)
		logerror("uef_cas_to_wav_size: cassette image has incompatible header\n");
	else
	{
		logerror("UEF: Determinig tape size\n");
		samples = walk_chunks(image, length, nullptr);
	}
	if (samples < 0)
	{
		have_inflated = false;
		inflated.clear();
		return -1;
	}
	if (!have_inflated)
		plain_length = length;
	return int(samples * 2);
}

int uef_cas_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	// a gzip image that the size pass refused leaves nothing to walk
	const uint8_t *image = have_inflated ? inflated.data() : bytes;
	const uint64_t image_length = have_inflated ? inflated.size() : plain_length;
	wave_writer out = { buffer, buffer + (length > 0 ? length / 2 : 0) };
	if (walk_chunks(image, image_length, &out) < 0)
		return -1;
	return int(out.p - buffer);
}

namespace {

const cassette_fill_wave_args uef_legacy_fill_wave = {
	uef_cas_fill_wave, -1, 0, uef_cas_to_wav_size, UEF_WAV_FREQUENCY, 0, 0
};

cassette_error uef_cassette_identify(cassette_image *cassette, cassette_options *opts)
{
	return cassette_legacy_identify(cassette, opts, &uef_legacy_fill_wave);
}

cassette_error uef_cassette_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &uef_legacy_fill_wave);
}

} // anonymous namespace

const cassette_format uef_cassette_format = { "uef", uef_cassette_identify, uef_cassette_load, nullptr };

const cassette_format *const uef_cassette_formats[] = { &wavfile_format, &uef_cassette_format, nullptr };
