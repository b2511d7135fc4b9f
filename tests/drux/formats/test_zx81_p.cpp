// ZX80 .O and ZX81 .P tapes: the sample counts of the size pass, the wave
// the fill pass writes (decoded back into bytes here), and files whose
// header lies about their length or that end before their header.
#include "drux/formats/zx81_p.h"

#include "memio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

// A memory dump of n bytes whose header word at offset says where it ends
// (end_word); filler bytes from the seed.
bytes dump(size_t n, size_t offset, uint16_t end_word, int seed)
{
	bytes f(n);
	for (size_t i = 0; i < n; i++)
		f[i] = uint8_t(i * size_t(seed) + 11);
	if (n >= offset + 2)
	{
		f[offset] = uint8_t(end_word);
		f[offset + 1] = uint8_t(end_word >> 8);
	}
	return f;
}

// .P files: E_LINE (offset 11) from 0x4009 on; .O files: the word at offset 4.
bytes p_file(size_t n, uint16_t end_word) { return dump(n, 11, end_word, 37); }
bytes o_file(size_t n, uint16_t end_word) { return dump(n, 4, end_word, 29); }

struct loaded
{
	mem_file        file;
	cassette_image *cas = nullptr;
	cassette_error  err;
	loaded(const bytes &image, const cassette_format *format) : file(image)
	{
		err = cassette_open(nullptr, &file, &mem_file_procs, format, CASSETTE_FLAG_READONLY, &cas);
	}
	~loaded()
	{
		if (cas != nullptr)
			cassette_close(cas);
	}
	std::vector<int16_t> samples()
	{
		cassette_info info;
		cassette_get_info(cas, &info);
		std::vector<int16_t> s(info.sample_count);
		EXPECT_EQ(info.sample_frequency, 44100);
		EXPECT_EQ(cassette_get_samples(cas, 0, 0.0, double(info.sample_count) / info.sample_frequency, s.size(), 2,
		                               s.data(), CASSETTE_WAVEFORM_16BIT),
		          CASSETTE_ERROR_SUCCESS);
		return s;
	}
};

// Bursts of pulses (one rise to +32767 each) separated by silence; 9 pulses are a 1, 4 a 0. Returns the
// silent samples before the first burst in *lead.
bytes decode(const std::vector<int16_t> &s, size_t *lead)
{
	bytes out;
	std::vector<int> bits;
	size_t i = 0;
	while (i < s.size() && s[i] == 0)
		i++;
	*lead = i;
	while (i < s.size())
	{
		int pulses = 0;
		size_t quiet = 0;
		for (; i < s.size() && quiet < 20; i++)
		{
			if (s[i] == 32767 && (i == 0 || s[i - 1] != 32767))
				pulses++;
			quiet = s[i] == 0 ? quiet + 1 : 0;
		}
		while (i < s.size() && s[i] == 0)
			i++;
		bits.push_back(pulses == 9 ? 1 : pulses == 4 ? 0 : -1);
	}
	for (size_t k = 0; k + 8 <= bits.size(); k += 8)
	{
		int v = 0;
		for (size_t j = 0; j < 8; j++)
			v = (v << 1) | bits[k + j];
		out.push_back(uint8_t(v));
	}
	return out;
}

const bytes zx81_name = { 0x28, 0x26, 0x38, 0x38, 0x2a, 0x39, 0x39, 0xaa };

TEST(Zx81Tape, ByteSamplesAndPulseShape)
{
	std::vector<int16_t> buffer(2000, 7);
	EXPECT_EQ(zx_cassette_fill_byte(buffer.data(), int(buffer.size()), 0, 0xff), 1600);
	EXPECT_EQ(zx_cassette_fill_byte(buffer.data(), int(buffer.size()), 0, 0x00), 960);
	const std::vector<int16_t> pulse = { -32768, -32768, -32768, -32768, 0, 0, 32767, 32767, 32767, 32767, 0, 0,
	                                     -32768, -32768, -32768, -32768 };
	EXPECT_EQ(std::vector<int16_t>(buffer.begin(), buffer.begin() + 16), pulse);
	// four pulses of a zero, then 56 samples of silence
	EXPECT_EQ(buffer[4 * 16 - 1], -32768);
	for (int k = 4 * 16; k < 120; k++)
		ASSERT_EQ(buffer[size_t(k)], 0) << k;
	// a byte never writes past the room it is given
	std::vector<int16_t> small(100, 7);
	EXPECT_EQ(zx_cassette_fill_byte(small.data(), 90, 0, 0xff), 90);
	EXPECT_EQ(small[90], 7);
}

TEST(Zx81Tape, NameInTheZx81CharacterSet)
{
	uint8_t name[128];
	ASSERT_EQ(zx81_cassette_name("cassette", name), 8);
	EXPECT_EQ(bytes(name, name + 8), zx81_name);
	ASSERT_EQ(zx81_cassette_name("A\"$.9z%", name), 7);
	EXPECT_EQ(bytes(name, name + 7), bytes({ 0x26, 0x0b, 0x0d, 0x1b, 0x25, 0x3f, 0x80 }));
}

// Empty programs: the ZX80's is 5 s of silence, the ZX81's adds the name
// (26 ones and 38 zeros).
TEST(Zx81Tape, EmptyProgramsAndSizeAgreesWithFill)
{
	const bytes empty_p = p_file(13, 0x4009);
	loaded first(empty_p, &zx81_p_cassette_format);   // a load builds the name the size pass counts
	EXPECT_EQ(zx81_cassette_size(empty_p.data(), int(empty_p.size())), 220500 + 9760);
	const bytes empty_o = o_file(6, 0x4001);
	EXPECT_EQ(zx80_cassette_size(empty_o.data(), int(empty_o.size())), 220500);

	// clang-format off
	const struct { const char *what; bytes file; const cassette_format *format; size_t played; bool name; } cases[] = {
		{ "empty .P",  empty_p,                  &zx81_p_cassette_format, 0,  true },
		{ "empty .O",  empty_o,                  &zx80_o_cassette_format, 0,  false },
		{ ".P of 40",  p_file(40, 0x4009 + 40),  &zx81_p_cassette_format, 40, true },
		{ ".P of 40, the first 20 played", p_file(40, 0x4009 + 20), &zx81_p_cassette_format, 20, true },
		{ ".O of 30",  o_file(30, 0x4001 + 30),  &zx80_o_cassette_format, 30, false },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		loaded tape(c.file, c.format);
		ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
		const std::vector<int16_t> s = tape.samples();
		const int predicted = c.format == &zx81_p_cassette_format ? zx81_cassette_size(c.file.data(), int(c.file.size()))
		                                                          : zx80_cassette_size(c.file.data(), int(c.file.size()));
		EXPECT_EQ(int(s.size()), predicted);
		size_t lead = 0;
		bytes expected = c.name ? zx81_name : bytes();
		expected.insert(expected.end(), c.file.begin(), c.file.begin() + ptrdiff_t(c.played));
		EXPECT_EQ(decode(s, &lead), expected);
		EXPECT_GE(lead, 220500u);
		EXPECT_EQ(tape.file.read_past_end, 0u);
	}
}

// A header word past the end of the file, or below the base address (which
// wraps to a huge length), plays the file as it is; a file that ends before
// its header word does not load. Nothing is read past any file's end.
TEST(Zx81Tape, LengthsBoundedToTheFile)
{
	// clang-format off
	const struct { const char *what; bytes file; const cassette_format *format; bool loads; size_t played; } cases[] = {
		{ ".P length past the end", p_file(30, 0x4009 + 500), &zx81_p_cassette_format, true,  30 },
		{ ".P word below 0x4009",   p_file(30, 0x4000),       &zx81_p_cassette_format, true,  30 },
		{ ".P word 0xFFFF",         p_file(20, 0xffff),       &zx81_p_cassette_format, true,  20 },
		{ ".O length past the end", o_file(25, 0x4001 + 900), &zx80_o_cassette_format, true,  25 },
		{ ".O word below 0x4001",   o_file(25, 0x0000),       &zx80_o_cassette_format, true,  25 },
		{ "empty .P",               bytes(),                  &zx81_p_cassette_format, false, 0 },
		{ ".P cut before its word", p_file(8, 0),             &zx81_p_cassette_format, false, 0 },
		{ ".P cut inside its word", p_file(12, 0),            &zx81_p_cassette_format, false, 0 },
		{ ".O cut at 5 bytes",      o_file(5, 0),             &zx80_o_cassette_format, false, 0 },
		{ "empty .O",               bytes(),                  &zx80_o_cassette_format, false, 0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		loaded tape(c.file, c.format);
		EXPECT_EQ(tape.file.read_past_end, 0u);
		if (!c.loads)
		{
			EXPECT_NE(tape.err, CASSETTE_ERROR_SUCCESS);
			continue;
		}
		ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
		size_t lead = 0;
		bytes expected = c.format == &zx81_p_cassette_format ? zx81_name : bytes();
		expected.insert(expected.end(), c.file.begin(), c.file.begin() + ptrdiff_t(c.played));
		EXPECT_EQ(decode(tape.samples(), &lead), expected);
	}
}

} // namespace
