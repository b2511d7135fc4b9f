// primoptp.cpp - the Primo "ptp" tape format.
#include "drux/formats/primoptp.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace {

const int PTP_RATE = 22050;
const int16_t PTP_HIGH = 32767;
const int16_t PTP_LOW = -32768;
const int PTP_PAUSE = 2000;
const int PTP_FILE_PILOT = 512;
const int PTP_BLOCK_PILOT = 96;

int image_length = 0;

int word_at(const uint8_t *bytes, int at) { return bytes[at + 1] | (bytes[at + 2] << 8); }

// Walks the records and blocks that lie wholly inside the image, telling the
// sink each part; a length past the end, or a record shorter than its header,
// stops the walk.
template<class Sink> void walk(const uint8_t *bytes, int size, Sink &sink)
{
	for (int i = 0; i + 3 <= size;)
	{
		const int record = word_at(bytes, i);
		if (record < 3 || record > size - i)
			return;
		sink.record(record);
		for (int used = 0; used < record - 3;)
		{
			const int at = i + 3 + used;
			if (at + 3 > size)
				return;
			const int n = word_at(bytes, at);
			if (n > size - at - 3)
				return;
			sink.block(bytes + at + 3, n);
			used += n + 3;
		}
		sink.end_record(i, i + record);
		i += record;
	}
}

struct estimate
{
	int count = 0;
	void add(double samples) { count = int(count + samples); }
	void record(int length)
	{
		add(PTP_PAUSE);
		logerror("Samples (pause): %d\n", count);
		add(112715.3664);
		logerror("Samples (file pilot): %d\n", count);
		logerror("File size (with header): %d\n", length);
	}
	void block(const uint8_t *data, int n)
	{
		add(11144.952);
		logerror("Samples (block pilot): %d\n", count);
		for (int k = 0; k < n; k++)
			for (int bit = 7; bit >= 0; bit--)
				add((data[k] >> bit) & 1 ? 13.7592 : 41.2776);
		logerror("Samples (block data): %d\n", count);
		logerror("\tBlock size: %d\n", n);
	}
	void end_record(int, int) {}
};

struct writer
{
	int16_t *buffer;
	int length;
	long count = 0;
	void put(int16_t level, int n)
	{
		for (int i = 0; i < n; i++, count++)
			if (count < length)
				buffer[count] = level;
	}
	void byte(uint8_t v)
	{
		for (int bit = 7; bit >= 0; bit--)
		{
			const int half = (v >> bit) & 1 ? 6 : 20;
			put(PTP_HIGH, half);
			put(PTP_LOW, half);
		}
	}
	void record(int length)
	{
		logerror("Beginning Primo file\n");
		put(0, PTP_PAUSE);
		logerror("Samples (pause): %ld\n", count);
		for (int k = 0; k < PTP_FILE_PILOT; k++)
			byte(0xaa);
		logerror("Samples (file pilot): %ld\n", count);
		logerror("File size: %d\n", length);
	}
	void block(const uint8_t *data, int n)
	{
		for (int k = 0; k < PTP_BLOCK_PILOT; k++)
			byte(0xff);
		for (int k = 0; k < 3; k++)
			byte(0xd3);
		logerror("Samples (block pilot): %ld\n", count);
		for (int k = 0; k < n; k++)
			byte(data[k]);
		logerror("Samples (block data): %ld\n", count);
	}
	void end_record(int before, int after)
	{
		logerror("Primo file finished\n");
		logerror("i = %d\n", before);
		logerror("i = %d\n", after);
	}
};

// Counts the records whose blocks fill them exactly.
struct checker
{
	int records = 0;
	int filled = 0;
	void record(int) { filled = 0; }
	void block(const uint8_t *, int n) { filled += n + 3; }
	void end_record(int before, int after)
	{
		if (filled > 0 && filled == after - before - 3)
			records++;
	}
};

const cassette_fill_wave_args primo_legacy_fill_wave = {
	primo_ptp_fill_wave, -1, 0, primo_ptp_count_samples, PTP_RATE, 0, 0
};

// A tape holds at least one record, made of whole blocks.
cassette_error primo_ptp_identify(cassette_image *cassette, cassette_options *opts)
{
	const uint64_t size = cassette_image_size(cassette);
	if (size < 6 || size > INT32_MAX)
		return CASSETTE_ERROR_INVALIDIMAGE;
	std::vector<uint8_t> bytes(static_cast<size_t>(size));
	cassette_image_read(cassette, bytes.data(), 0, bytes.size());
	checker check;
	walk(bytes.data(), int(size), check);
	if (check.records == 0)
		return CASSETTE_ERROR_INVALIDIMAGE;
	return cassette_legacy_identify(cassette, opts, &primo_legacy_fill_wave);
}

cassette_error primo_ptp_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &primo_legacy_fill_wave);
}

} // namespace

int primo_ptp_count_samples(const uint8_t *bytes, int length)
{
	image_length = length;
	estimate e;
	walk(bytes, length, e);
	return e.count;
}

int primo_ptp_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	logerror("Image size: %d\n", image_length);
	writer w{ buffer, length };
	walk(bytes, image_length, w);
	logerror("End of fill_wave/n");
	return int(w.count < length ? w.count : length);
}

const cassette_format primo_ptp_format = { "ptp", primo_ptp_identify, primo_ptp_load, nullptr };

const cassette_format *const primo_cassette_formats[] = { &wavfile_format, &primo_ptp_format, nullptr };
