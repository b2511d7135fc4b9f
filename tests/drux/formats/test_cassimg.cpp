// The cassette image container: the sample store, transfers in every width,
// modulated bits and the wave-filling builder.
#include "formats/memio.h"

#include "drux/formats/cassimg.h"
#include "drux/formats/wavfile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

namespace {

struct cassette_closer
{
	void operator()(cassette_image *image) const { cassette_close(image); }
};
typedef std::unique_ptr<cassette_image, cassette_closer> cassette_ptr;

// Creates an empty 16-bit tape in the WAV format on the given file. The file must outlive the
// returned tape.
cassette_ptr new_tape(mem_file *file, int channels, int frequency, int flags = CASSETTE_FLAG_READWRITE)
{
	const cassette_options opts = { channels, 16, frequency };
	cassette_image *image = nullptr;
	// EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
	EXPECT_EQ(cassette_create(nullptr, file, &mem_file_procs, &wavfile_format, &opts, flags, &image),
	          CASSETTE_ERROR_SUCCESS);
	return cassette_ptr(image);
}

// Reads one sample by its index. The index is turned into a time and the period is 0, which makes
// it a point read; that rounds to the nearest sample, so a small error in the division does no
// harm. The value is in the full 32-bit scale.
int32_t sample_at(cassette_image *image, int channel, uint32_t index)
{
	int32_t value = 0;
	EXPECT_EQ(cassette_get_sample(image, channel, double(index) / image->sample_frequency, 0.0, &value),
	          CASSETTE_ERROR_SUCCESS);
	return value;
}

TEST(CassImg, UnwrittenSamplesReadAsZeroAndGrowTheStore)
{
	mem_file file;
	cassette_ptr tape = new_tape(&file, 1, 44100);
	// Starts as ones, so that zeros afterwards must come from the read.
	int16_t samples[4] = { 1, 1, 1, 1 };
	ASSERT_EQ(cassette_get_samples(tape.get(), 0, 20.0, 0.001, 4, 2, samples, CASSETTE_WAVEFORM_16BIT), 0);
	EXPECT_EQ(samples[0] | samples[1] | samples[2] | samples[3], 0);
	// Second 20 starts at sample 882000. The read allocates blocks up to there, although the
	// sample count stays 0.
	EXPECT_GE(tape->block_count, (20u * 44100u) / CASSETTE_BLOCK_SAMPLES + 1);
	EXPECT_EQ(tape->sample_count, 0u);   // reading writes nothing

	// a put over no time writes nothing and leaves the image unmodified
	const int32_t value = 0x12345678;
	ASSERT_EQ(cassette_put_samples(tape.get(), 0, 1.0, 0.0, 1, 4, &value, CASSETTE_WAVEFORM_32BIT), 0);
	EXPECT_EQ(tape->sample_count, 0u);
	EXPECT_EQ(tape->flags & CASSETTE_FLAG_DIRTY, 0);
}

TEST(CassImg, TransfersConvertWidthAndByteOrder)
{
	mem_file file;
	// At 1000 samples per second, a time in milliseconds is the sample index, which keeps the
	// numbers below easy to follow.
	cassette_ptr tape = new_tape(&file, 2, 1000);

	// one sample per millisecond; a point read takes trunc(t * F + 0.5)
	ASSERT_EQ(cassette_put_sample(tape.get(), 0, 0.005, 0.001, 100), 0);
	ASSERT_EQ(cassette_put_sample(tape.get(), 1, 0.005, 0.001, -301), 0);
	// The put wrote sample 5, so the count is 6: it is the end of the last sample written, with
	// the unwritten ones before it included.
	EXPECT_EQ(tape->sample_count, 6u);
	EXPECT_NE(tape->flags & CASSETTE_FLAG_DIRTY, 0);
	int32_t value;
	// 0.0054 * 1000 + 0.5 = 5.9 becomes sample 5. The next read, at 0.0056, gives 6.1 and so
	// sample 6, which was not written and is 0.
	ASSERT_EQ(cassette_get_sample(tape.get(), 0, 0.0054, 0.0, &value), 0);
	EXPECT_EQ(value, 100);
	ASSERT_EQ(cassette_get_sample(tape.get(), 0, 0.0056, 0.0, &value), 0);
	EXPECT_EQ(value, 0);
	// every channel: the average, truncated toward zero
	ASSERT_EQ(cassette_get_sample(tape.get(), -1, 0.005, 0.0, &value), 0);
	// (100 - 301) / 2 = -100.5, which truncates to -100; rounding down would give -101.
	EXPECT_EQ(value, -100);

	const uint8_t big_endian[2] = { 0x12, 0x34 };
	ASSERT_EQ(cassette_put_samples(tape.get(), 0, 0.010, 0.001, 1, 2, big_endian, CASSETTE_WAVEFORM_16BITBE), 0);
	// A 16-bit sample fills the upper half of the 32-bit store, so the sign and the relative
	// loudness are the same in every width.
	EXPECT_EQ(uint32_t(sample_at(tape.get(), 0, 10)), 0x12340000u);
	uint8_t back[2];
	ASSERT_EQ(cassette_get_samples(tape.get(), 0, 0.010, 0.0, 1, 2, back, CASSETTE_WAVEFORM_16BITBE), 0);
	EXPECT_EQ(back[0], 0x12);
	EXPECT_EQ(back[1], 0x34);

	// Narrowing keeps the top byte, so the lowest 32-bit value becomes the lowest 8-bit one, -128,
	// without overflowing.
	const int32_t lowest = INT32_MIN;
	ASSERT_EQ(cassette_put_sample(tape.get(), 1, 0.020, 0.001, lowest), 0);
	int8_t byte;
	ASSERT_EQ(cassette_get_samples(tape.get(), 1, 0.020, 0.0, 1, 1, &byte, CASSETTE_WAVEFORM_8BIT), 0);
	EXPECT_EQ(byte, -128);

	// On a little-endian host the word lies in memory as 04 03 02 01. Read as big-endian that is
	// 0x04030201.
	const uint32_t word = 0x01020304;
	ASSERT_EQ(cassette_put_samples(tape.get(), 0, 0.030, 0.001, 1, 4, &word, CASSETTE_WAVEFORM_32BITBE), 0);
	EXPECT_EQ(uint32_t(sample_at(tape.get(), 0, 30)), 0x04030201u);

	// 64-bit samples are not handled
	const uint64_t wide = 1;
	EXPECT_EQ(cassette_put_samples(tape.get(), 0, 0.040, 0.001, 1, 8, &wide, 6), CASSETTE_ERROR_INTERNAL);

	// a put stretches its samples over the period
	const int8_t two[2] = { 10, 20 };
	// Two samples over four milliseconds cover four positions: 100 and 101 get 10, 102 and 103 get
	// 20. An 8-bit value is scaled by 2^24 to reach the top byte.
	ASSERT_EQ(cassette_put_samples(tape.get(), 0, 0.100, 0.004, 2, 1, two, CASSETTE_WAVEFORM_8BIT), 0);
	for (uint32_t i = 100; i < 104; i++)
		EXPECT_EQ(sample_at(tape.get(), 0, i), (i < 102 ? 10 : 20) * (1 << 24)) << i;
}

// The store grows as far as its 32-bit sample count reaches; a write past
// that is refused whole.
TEST(CassImg, TheStoreGrowsToTheEndOfItsSampleCount)
{
	// clang-format off
	const struct { int channels; uint32_t rate; uint64_t at; cassette_error err; } cases[] = {
		{ 1, 44100, 7300ull * 44100, CASSETTE_ERROR_SUCCESS },    // past two hours
		{ 9, 2000000, 40000000, CASSETTE_ERROR_SUCCESS },
		{ 2, 44100, UINT32_MAX - 4ull, CASSETTE_ERROR_SUCCESS },
		{ 1, 44100, UINT32_MAX - 1ull, CASSETTE_ERROR_OUTOFMEMORY },
		{ 1, 44100, 100000ull * 44100, CASSETTE_ERROR_OUTOFMEMORY },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.at);
		mem_file file;
		cassette_ptr tape = new_tape(&file, c.channels, int(c.rate));
		const int32_t value = 0x40000000;
		// The last channel is written, so the store has to reach both the sample and the highest
		// channel. Of the refused rows, 100000 * 44100 = 4410000000 is above what 32 bits can
		// count, while the other fails at the very edge of the range.
		ASSERT_EQ(cassette_put_sample(tape.get(), c.channels - 1, double(c.at) / c.rate, 1.0 / c.rate, value), c.err);
		if (c.err == CASSETTE_ERROR_SUCCESS)
		{
			EXPECT_EQ(tape->sample_count, c.at + 1);
			EXPECT_EQ(sample_at(tape.get(), c.channels - 1, uint32_t(c.at)), value);
			// The sample just before it on channel 0 is still silent, so a far write does not
			// spill into its neighbours.
			EXPECT_EQ(sample_at(tape.get(), 0, uint32_t(c.at) - 1), 0);
		}
		else
		{
			// A refused write leaves the count at 0, so no part of it was stored.
			EXPECT_EQ(tape->sample_count, 0u);
		}
	}
}

// Three frequencies for a zero bit, then three for a one bit. The tests below show the middle of
// each three being written, 1200 and 2400 Hz, and the highest, 2500 Hz, setting the sample rate.
const cassette_modulation fsk = { CASSETTE_MODULATION_SQUAREWAVE, 1100.0, 1200.0, 1300.0, 2300.0, 2400.0, 2500.0 };

TEST(CassImg, ModulatedBitsAreOneCycleEach)
{
	mem_file file;
	cassette_ptr tape = new_tape(&file, 1, 9600);
	double displacement = -1.0;
	ASSERT_EQ(cassette_put_modulated_bit(tape.get(), 0, 0.0, 0, &fsk, &displacement), 0);
	EXPECT_DOUBLE_EQ(displacement, 1.0 / 1200.0);
	// One cycle of 1200 Hz at 9600 samples per second is 8 samples, 4 low and then 4 high.
	EXPECT_EQ(tape->sample_count, 8u);
	for (uint32_t i = 0; i < 8; i++)
		EXPECT_EQ(sample_at(tape.get(), 0, i), i < 4 ? -128 * (1 << 24) : 127 * (1 << 24)) << i;

	// 0x01: a one-cycle (4 samples at 2400 Hz), then seven zero-cycles of 8
	cassette_ptr data_tape = new_tape(&file, 1, 9600);
	// Bits go out lowest first, so the single one bit leads. Its cycle is samples 0 to 3 and the
	// first zero bit follows as 4 to 11, which is why the level changes at 2, 4 and 8.
	const uint8_t byte = 0x01;
	ASSERT_EQ(cassette_put_modulated_data(data_tape.get(), 0, 0.0, &byte, 1, &fsk, &displacement), 0);
	EXPECT_DOUBLE_EQ(displacement, 1.0 / 2400.0 + 7.0 / 1200.0);
	EXPECT_EQ(data_tape->sample_count, 4u + 7u * 8u);
	EXPECT_EQ(sample_at(data_tape.get(), 0, 1), -128 * (1 << 24));
	EXPECT_EQ(sample_at(data_tape.get(), 0, 2), 127 * (1 << 24));
	EXPECT_EQ(sample_at(data_tape.get(), 0, 4), -128 * (1 << 24));
	EXPECT_EQ(sample_at(data_tape.get(), 0, 8), 127 * (1 << 24));

	cassette_ptr filler_tape = new_tape(&file, 1, 9600);
	ASSERT_EQ(cassette_put_modulated_filler(filler_tape.get(), 0, 0.0, 0xff, 3, &fsk, &displacement), 0);
	EXPECT_DOUBLE_EQ(displacement, 24.0 / 2400.0);
	// 3 bytes * 8 one bits * 4 samples.
	EXPECT_EQ(filler_tape->sample_count, 96u);

	cassette_options opts;
	cassette_modulation_identify(tape.get(), &fsk, &opts);
	// Two steps per cycle for a square wave, doubled once more: 10000. A sine wave needs 16 steps
	// per cycle, which gives 80000 below.
	EXPECT_EQ(opts.sample_frequency, 2500 * 2 * 2);
	cassette_modulation sine = fsk;
	sine.flags = CASSETTE_MODULATION_SINEWAVE;
	cassette_modulation_identify(tape.get(), &sine, &opts);
	EXPECT_EQ(opts.sample_frequency, 2500 * 16 * 2);
	EXPECT_EQ(opts.channels, 1);
	EXPECT_EQ(opts.bits_per_sample, 8);
}

TEST(CassImg, ModulatedFileDataStopsAtTheEndOfTheFile)
{
	// a length that claims far more than the file holds
	mem_file file(std::vector<uint8_t>(2000, 0x00));
	cassette_ptr tape = new_tape(&file, 1, 9600);
	double displacement = 0.0;
	ASSERT_EQ(cassette_read_modulated_data(tape.get(), 0, 0.0, 1500, 0x7fffffff, &fsk, &displacement), 0);
	// From offset 1500 of 2000 bytes, 500 are left, each 8 zero bits of 1/1200 second. The
	// comparison allows a small difference because the time is summed up in floating point.
	EXPECT_NEAR(displacement, 500.0 * 8.0 / 1200.0, 1e-9);
	EXPECT_EQ(tape->sample_count, 500u * 8u * 8u);
	EXPECT_EQ(file.read_past_end, 0u);
}

// One sample per byte (its value << 8), a header of 3 and a trailer of 2.
int fill_bytes(int16_t *buffer, int length, const uint8_t *bytes)
{
	// CODE_HEADER and CODE_TRAILER are marker values in place of a data pointer. They have to be
	// compared before bytes is read, as there is no data behind them.
	if (bytes == CODE_HEADER || bytes == CODE_TRAILER)
	{
		const int n = bytes == CODE_HEADER ? 3 : 2;
		for (int i = 0; i < n && i < length; i++)
			buffer[i] = bytes == CODE_HEADER ? 1000 : -1000;
		return std::min(n, length);
	}
	// A chunk always gives two samples, so less room is reported as an error before bytes[1] is
	// touched. The one-byte chunk at the end of the next test relies on this.
	if (length < 2)
		return -1;
	buffer[0] = int16_t(bytes[0] << 8);
	buffer[1] = int16_t(bytes[1] << 8);
	return 2;
}

// Chunks of 2 bytes give 2 samples each, at 9600 samples per second, with room for 3 header and 2
// trailer samples.
const cassette_fill_wave_args byte_args = { fill_bytes, 2, 2, nullptr, 9600, 3, 2 };

// Identify and load use the same arguments, so the rate announced here is the one the wave is then
// built for.
cassette_error bytes_identify(cassette_image *cassette, cassette_options *opts)
{
	return cassette_legacy_identify(cassette, opts, &byte_args);
}

cassette_error bytes_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &byte_args);
}

TEST(CassImg, TheWaveFillingBuilderMakesExactSampleCounts)
{
	mem_file file(std::vector<uint8_t>{ 1, 2, 3, 4, 5 });
	const cassette_format legacy = { "bin", bytes_identify, bytes_load, nullptr };
	const cassette_format *const formats[] = { &legacy, nullptr };
	cassette_image *image = nullptr;
	ASSERT_EQ(cassette_open_formats(nullptr, &file, &mem_file_procs, "bin", formats, CASSETTE_FLAG_READONLY, &image), 0);
	cassette_ptr tape(image);
	EXPECT_EQ(tape->sample_frequency, 9600u);
	// header 3, three chunks of 2 (the last one padded with the filler), trailer 2
	EXPECT_EQ(tape->sample_count, 3u + 6u + 2u);
	// Five bytes make the chunks 1 2, 3 4 and 5 plus one filler byte, here 0. Each byte is shifted
	// up by 8 in fill_bytes, and the 16-bit sample then takes the upper half of the store, hence
	// the factor 65536.
	const int32_t expected[] = { 1000, 1000, 1000, 0x100, 0x200, 0x300, 0x400, 0x500, 0, -1000, -1000 };
	for (uint32_t i = 0; i < 11; i++)
		EXPECT_EQ(sample_at(tape.get(), 0, i), expected[i] * 65536) << i;
	EXPECT_EQ(file.read_past_end, 0u);   // the last chunk is padded with the filler

	// a wave longer than two hours is built; one longer than the store
	// counts is not
	mem_file ten(std::vector<uint8_t>(10, 7));
	// A chunk size of -1 takes the whole file as one chunk. Room for 400000000 samples at 11025
	// per second is about ten hours.
	const cassette_fill_wave_args roomy = { fill_bytes, -1, 400000000, nullptr, 0, 0, 0 };
	// The refused arguments below run on this tape too. With one-byte chunks its ten bytes make
	// ten chunks of INT_MAX samples, 21474836470 in all, far beyond a 32-bit count.
	cassette_ptr long_tape = new_tape(&ten, 1, 11025);
	EXPECT_EQ(cassette_fill_wave_construct(long_tape.get(), &roomy), CASSETTE_ERROR_SUCCESS);
	// The count follows what the fill routine returned, 2, and not the room that was set aside for
	// it.
	EXPECT_EQ(long_tape->sample_count, 2u);
	// clang-format off
	const cassette_fill_wave_args too_long[] = {
		{ fill_bytes, 1, INT_MAX, nullptr, 0, 0, 0 },
		{ fill_bytes, 2, 2, [](const uint8_t *, int) { return INT_MAX; }, 0, -1, 0 },
	};
	// clang-format on
	for (const cassette_fill_wave_args &args : too_long)
		EXPECT_EQ(cassette_fill_wave_construct(long_tape.get(), &args), CASSETTE_ERROR_INVALIDIMAGE);
	// an empty file taken whole: no chunk, no samples
	mem_file nothing;
	cassette_ptr empty_tape = new_tape(&nothing, 1, 11025);
	const cassette_fill_wave_args whole = { fill_bytes, -1, 2, nullptr, 0, 0, 0 };
	EXPECT_EQ(cassette_fill_wave_construct(empty_tape.get(), &whole), CASSETTE_ERROR_SUCCESS);
	EXPECT_EQ(empty_tape->sample_count, 0u);

	// a fill routine that reports bad data fails the build
	mem_file odd(std::vector<uint8_t>{ 1 });
	// Room for a single sample makes fill_bytes return -1.
	const cassette_fill_wave_args bad = { fill_bytes, 1, 1, nullptr, 0, 0, 0 };
	cassette_ptr scratch = new_tape(&odd, 1, 11025);
	EXPECT_EQ(cassette_fill_wave_construct(scratch.get(), &bad), CASSETTE_ERROR_INVALIDIMAGE);
}

TEST(CassImg, OpeningChoosesAFormatThatCanServeTheOpen)
{
	// Identify accepts every file and sets channels and rate, but no sample width, so the width
	// reported below is the default. The null save routine is what makes the format unfit for
	// writing.
	const cassette_format readonly_format = { "raw", [](cassette_image *, cassette_options *o) {
		                                          o->channels = 1;
		                                          o->sample_frequency = 8000;
		                                          return CASSETTE_ERROR_SUCCESS;
	                                          },
	                                          [](cassette_image *) { return CASSETTE_ERROR_SUCCESS; }, nullptr };
	const cassette_format *const formats[] = { &readonly_format, nullptr };
	mem_file file(std::vector<uint8_t>(16, 0));
	// A non-null pointer that is not an image and is not followed. It lets the check below show
	// that a failed open sets the result to null instead of leaving it as it was.
	cassette_image *image = reinterpret_cast<cassette_image *>(&file);

	// writable: only formats that can save may take it
	EXPECT_EQ(cassette_open_formats(nullptr, &file, &mem_file_procs, nullptr, formats,
	                                CASSETTE_FLAG_READWRITE | CASSETTE_FLAG_SAVEONEXIT, &image),
	          CASSETTE_ERROR_INVALIDIMAGE);
	EXPECT_EQ(image, nullptr);
	// another extension: no candidate
	EXPECT_EQ(cassette_open_formats(nullptr, &file, &mem_file_procs, "wav", formats, CASSETTE_FLAG_READONLY, &image),
	          CASSETTE_ERROR_INVALIDIMAGE);

	// The leading dot and the capitals are both accepted for a format that names its extension
	// raw.
	ASSERT_EQ(cassette_open_formats(nullptr, &file, &mem_file_procs, ".RAW", formats, CASSETTE_FLAG_READONLY, &image), 0);
	cassette_info info;
	cassette_get_info(image, &info);
	EXPECT_EQ(info.bits_per_sample, 8);
	EXPECT_EQ(info.sample_frequency, 8000);
	// The format has no save routine, so saving is reported as unsupported rather than silently
	// succeeding.
	EXPECT_EQ(cassette_save(image), CASSETTE_ERROR_UNSUPPORTED);
	cassette_close(image);

	cassette_ptr tape = new_tape(&file, 1, 8000, CASSETTE_FLAG_READWRITE | CASSETTE_FLAG_SAVEONEXIT);
	cassette_get_info(tape.get(), &info);
	// The width given to cassette_create by new_tape, in contrast to the default of 8 for the
	// opened image above.
	EXPECT_EQ(info.bits_per_sample, 16);

	// creation needs a writable image and a format that saves
	EXPECT_EQ(cassette_create(nullptr, &file, &mem_file_procs, &wavfile_format, nullptr, CASSETTE_FLAG_READONLY, &image),
	          CASSETTE_ERROR_INVALIDIMAGE);
	EXPECT_EQ(cassette_create(nullptr, &file, &mem_file_procs, &readonly_format, nullptr, 0, &image),
	          CASSETTE_ERROR_INVALIDIMAGE);
}

} // namespace
