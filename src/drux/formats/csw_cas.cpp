// csw_cas.cpp - CSW tapes.
//
// Both passes read the pulses with one reader over the inflated stream;
// lengths add up in 64 bits, so neither a long pulse nor many of them wrap.
#include "drux/formats/csw_cas.h"

#include "drux/formats/uef_cas.h"
#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <zlib.h>

#include <cstring>

#define CSW_WAV_FREQUENCY 44100

namespace {

const char CSW_SIGNATURE[] = "Compressed Square Wave";
constexpr int HEADER_BYTES = 52;

// The file length of the image the size pass looked at last.
int csw_length = 0;

uint32_t le32(const uint8_t *p)
{
	return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The pulses of the zlib stream after the header, one at a time.
class pulse_reader
{
public:
	pulse_reader(const uint8_t *data, uint32_t length)
	{
		std::memset(&m_stream, 0, sizeof(m_stream));
		m_stream.next_in = const_cast<Bytef *>(data);
		m_stream.avail_in = length;
		const int err = inflateInit(&m_stream);
		if (err != Z_OK)
			logerror("inflateInit2 error: %d\n", err);
		else
			m_open = true;
	}
	~pulse_reader()
	{
		if (m_open)
			inflateEnd(&m_stream);
	}
	pulse_reader(const pulse_reader &) = delete;
	pulse_reader &operator=(const pulse_reader &) = delete;

	// 1 with the next pulse's length (a negative one counts as 0), 0 at the
	// end of the stream, -1 (logged) when the stream is bad or cut off.
	int next(int64_t *pulse)
	{
		uint8_t b;
		int got = byte(&b);
		if (got <= 0)
			return got;
		if (b != 0)
		{
			*pulse = b;
			return 1;
		}
		uint8_t word[4];
		for (uint8_t &w : word)
			if ((got = byte(&w)) <= 0)
				return got;
		const int32_t length = int32_t(le32(word));
		*pulse = length > 0 ? length : 0;
		return 1;
	}

	// 0 at the end of the stream, -1 (logged) on an error; releases zlib.
	int finish()
	{
		if (!m_open)
			return -1;
		m_open = false;
		const int err = inflateEnd(&m_stream);
		if (err != Z_OK)
		{
			logerror("inflateEnd error: %d\n", err);
			return -1;
		}
		return 0;
	}

private:
	int byte(uint8_t *b)
	{
		while (m_pos == m_have)
		{
			if (!m_open)
				return -1;
			if (m_ended)
				return 0;
			m_stream.next_out = m_buffer;
			m_stream.avail_out = sizeof(m_buffer);
			const int err = inflate(&m_stream, Z_SYNC_FLUSH);
			m_pos = 0;
			m_have = uint32_t(sizeof(m_buffer) - m_stream.avail_out);
			if (err == Z_STREAM_END)
				m_ended = true;
			else if (err != Z_OK)
			{
				logerror("inflate error: %d\n", err);
				return -1;
			}
		}
		*b = m_buffer[m_pos++];
		return 1;
	}

	z_stream m_stream;
	bool     m_open = false;
	bool     m_ended = false;
	uint8_t  m_buffer[4096];
	uint32_t m_pos = 0, m_have = 0;
};

// Where the pulse data starts, or 0 (logged) when the header is refused.
int check_header(const uint8_t *casdata, int caslen)
{
	if (caslen < 22 || std::memcmp(casdata, CSW_SIGNATURE, 22) != 0)
	{
		logerror("csw_cas_to_wav_size: cassette image has incompatible header\n");
		return 0;
	}
	if (caslen < HEADER_BYTES)
	{
		logerror("csw_cas_to_wav_size: cassette image too small\n");
		return 0;
	}
	if (casdata[22] != 0x1a)
	{
		logerror("csw_cas_to_wav_size: Terminator Code Not Found\n");
		return 0;
	}
	logerror("Version %d : %d\n", casdata[23], casdata[24]);
	if (casdata[23] != 2)
	{
		logerror("csw_cas_to_wav_size: Unsuported Major Version\n");
		return 0;
	}
	const int start = HEADER_BYTES + casdata[35];
	if (caslen < start)
	{
		logerror("csw_cas_to_wav_size: cassette image too small\n");
		return 0;
	}
	return start;
}

void log_header(const uint8_t *casdata)
{
	logerror("Sample rate %d\n", int(le32(casdata + 25)));
	logerror("Number Of Pulses %d\n", int(le32(casdata + 29)));
	logerror("CompressionType %d   Flast %d   HeaderExtensionLength %d\n", casdata[33], casdata[34], casdata[35]);
}

} // anonymous namespace

int csw_cas_to_wav_size(const uint8_t *casdata, int caslen)
{
	csw_length = 0;
	const int start = check_header(casdata, caslen);
	if (start == 0)
		return -1;
	log_header(casdata);

	pulse_reader pulses(casdata + start, uint32_t(caslen - start));
	int64_t total = 1;
	int64_t pulse;
	int got;
	while ((got = pulses.next(&pulse)) > 0)
	{
		total += pulse;
		if (uint64_t(total) > CASSETTE_MAX_SAMPLES)
		{
			logerror("csw_cas_to_wav_size: the tape is longer than a cassette holds\n");
			return -1;
		}
	}
	if (got < 0 || pulses.finish() < 0)
		return -1;
	csw_length = caslen;
	return int(total);
}

int csw_cas_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	if (csw_length == 0)
		return -1;
	logerror("Length %d\n", csw_length);
	log_header(bytes);
	const int start = HEADER_BYTES + bytes[35];

	pulse_reader pulses(bytes + start, uint32_t(csw_length - start));
	int16_t *p = buffer;
	int16_t *const end = buffer + (length > 0 ? length : 0);
	int16_t level = -100;
	int64_t pulse;
	int got;
	while ((got = pulses.next(&pulse)) > 0)
	{
		for (; pulse > 0 && p < end; pulse--)
			*p++ = level;
		level = int16_t(-level);
	}
	if (got < 0 || pulses.finish() < 0)
		return -1;
	while (p < end)
		*p++ = 0;
	return length;
}

namespace {

const cassette_fill_wave_args csw_legacy_fill_wave = {
	csw_cas_fill_wave, -1, 0, csw_cas_to_wav_size, CSW_WAV_FREQUENCY, 0, 0
};

cassette_error csw_cassette_identify(cassette_image *cassette, cassette_options *opts)
{
	return cassette_legacy_identify(cassette, opts, &csw_legacy_fill_wave);
}

cassette_error csw_cassette_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &csw_legacy_fill_wave);
}

} // anonymous namespace

const cassette_format csw_cassette_format = { "csw", csw_cassette_identify, csw_cassette_load, nullptr };

const cassette_format *const csw_cassette_formats[] = { &wavfile_format, &csw_cassette_format, nullptr };

const cassette_format *const bbc_cassette_formats[] = { &wavfile_format, &csw_cassette_format, &uef_cassette_format,
	                                                    nullptr };
