// The Oric's tapes: the wave a file gives, sample for sample, against one
// the test builds from the blocks, and files cut or out of order.
#include "drux/formats/oric_tap.h"

#include "tapeload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Converts Oric tape files and compares the result, sample for sample, with a wave assembled
// independently by expect_wave. block makes the bytes of a well-formed file and block_wave the
// samples they should give, while tape_of adds the silence around the whole tape. Damaged files
// get their expected wave spelled out from the same pieces, so a change to the encoding in
// expect_wave reaches nearly every test.
typedef std::vector<uint8_t> bytes;
typedef std::vector<int16_t> wave;

class OricTapTest : public tape_log_test
{
};

// The wave the tape must hold, built piece by piece.
struct expect_wave
{
	wave w;
	expect_wave &silence(int n)
	{
		w.insert(w.end(), size_t(n), 0);
		return *this;
	}
	// A 1 is one sample high and one low; a 0 stays low for a second sample. The length of a byte
	// therefore depends on its bits.
	expect_wave &bit(bool one)
	{
		w.push_back(32767);
		w.push_back(-32768);
		if (!one)
			w.push_back(-32768);
		return *this;
	}
	// A 0 start bit, the eight bits from bit 0 up, a parity bit that makes the number of ones odd,
	// and four 1 bits. For 0x16, with three ones, that is 3 + 21 + 3 + 8 = 35 samples.
	expect_wave &byte(uint8_t b)
	{
		bit(false);
		int ones = 0;
		for (int i = 0; i < 8; i++)
		{
			bit((b >> i) & 1);
			ones += (b >> i) & 1;
		}
		bit(ones % 2 == 0);
		for (int i = 0; i < 4; i++)
			bit(true);
		return *this;
	}
	expect_wave &bytes_of(const bytes &b)
	{
		for (uint8_t x : b)
			byte(x);
		return *this;
	}
	// Always 512 sync bytes, however many the file holds.
	expect_wave &sync()
	{
		silence(1200);
		for (int i = 0; i < 512; i++)
			byte(0x16);
		return *this;
	}
	expect_wave &square()
	{
		for (int i = 0; i < 100; i++)
		{
			w.push_back(32767);
			w.push_back(-32768);
		}
		return *this;
	}
};

// Header for start..end (high bytes first), other bytes 0x11.
bytes header(uint16_t start, uint16_t end)
{
	return { 0x11, 0x11, 0x11, 0x11, uint8_t(end >> 8), uint8_t(end), uint8_t(start >> 8), uint8_t(start), 0x11 };
}

bytes cat(std::initializer_list<bytes> parts)
{
	bytes out;
	for (const bytes &p : parts)
		out.insert(out.end(), p.begin(), p.end());
	return out;
}

// The end address is inclusive: 0x0502 - 0x0500 + 1 = 3 bytes.
const bytes DATA = { 0xa9, 0x00, 0xff };   // 0x0500-0x0502

// The block with n sync bytes: marker, header, name "A", data.
bytes block(int sync)
{
	return cat({ bytes(size_t(sync), 0x16), { 0x24 }, header(0x0500, 0x0502), { 'A', 0x00 }, DATA });
}

// The wave of that block, without the tape's header and trailer.
expect_wave block_wave()
{
	expect_wave e;
	e.sync().byte(0x24).bytes_of(header(0x0500, 0x0502)).bytes_of({ 'A', 0x00 }).square().bytes_of(DATA);
	return e;
}

// The 3,000 and 1,000 samples of silence belong to the tape and not to a block, so two blocks
// still get them once. An empty body leaves 4,000 samples of silence.
wave tape_of(const expect_wave &body)
{
	expect_wave e;
	e.silence(3000);
	e.w.insert(e.w.end(), body.w.begin(), body.w.end());
	e.silence(1000);
	return e.w;
}

TEST_F(OricTapTest, ABlockGivesSilenceSyncHeaderNameSquareWaveAndData)
{
	const wave want = tape_of(block_wave());
	// Runs of 1, 3 and 100 sync bytes must all give the same wave.
	for (int sync : { 3, 1, 100 })
	{
		SCOPED_TRACE(sync);
		// Without this, lines logged in an earlier pass could satisfy the log checks of this one.
		machine.clear_log();
		tape_load tape(block(sync), oric_cassette_formats, "tap");
		ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
		cassette_info info;
		cassette_get_info(tape.cas, &info);
		EXPECT_EQ(info.sample_frequency, 4800);
		EXPECT_EQ(info.channels, 1);
		EXPECT_EQ(tape.samples(), want);
		EXPECT_EQ(tape.file.read_past_end, 0u);
		EXPECT_TRUE(logged("start (from header): 500\n"));
		EXPECT_TRUE(logged("end (from header): 502\n"));
		EXPECT_TRUE(logged("finished writing data!\n"));
	}
}

TEST_F(OricTapTest, ByteLengthsFollowTheirOnesAndParity)
{
	const struct { uint8_t byte; int samples; } cases[] = { { 0x16, 35 }, { 0x24, 35 }, { 0x00, 37 }, { 0xff, 29 }, { 0x01, 37 }, { 0x03, 35 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.byte));
		int16_t buf[40] = {};
		// The function returns the position after its last sample, so the difference is the count.
		// The longest byte here takes 37 of the 40 samples.
		EXPECT_EQ(oric_tap_put_byte(buf, c.byte) - buf, c.samples);
		expect_wave e;
		e.byte(c.byte);
		EXPECT_EQ(wave(buf, buf + c.samples), e.w);
	}
}

TEST_F(OricTapTest, FilesOutOfOrderCutOrWithoutSync)
{
	const bytes name = { 'A', 0x00 };
	// A stray byte after a sync run costs a second sync, but the marker after it still counts. A
	// sync run at the end of the file gives nothing, as the sync is written only once another byte
	// follows. A file cut in its name gets no square wave. With the end below the start, even a
	// following block is played as data.
	const struct { const char *what; bytes file; expect_wave body; } cases[] = {
		{ "no sync byte: silence only", { 0x24, 0x00, 0x41 }, expect_wave() },
		{ "bytes before the sync and between blocks are skipped",
		  cat({ { 0x55, 0x24 }, block(2), { 0x00, 0x24, 0x99 }, block(1) }),
		  [] { expect_wave e = block_wave(); expect_wave f = block_wave(); e.w.insert(e.w.end(), f.w.begin(), f.w.end()); return e; }() },
		{ "a byte other than the marker is dropped and the sync repeated",
		  cat({ { 0x16, 0x41, 0x24 }, header(0x0500, 0x0502), name, DATA }),
		  [&] { expect_wave e; e.sync().sync().byte(0x24).bytes_of(header(0x0500, 0x0502)).bytes_of(name).square().bytes_of(DATA); return e; }() },
		{ "end below start: the rest of the file is data",
		  cat({ { 0x16, 0x24 }, header(0x0502, 0x0500), name, { 1, 2 }, block(1) }),
		  [&] { expect_wave e; e.sync().byte(0x24).bytes_of(header(0x0502, 0x0500)).bytes_of(name).square().bytes_of({ 1, 2 }).bytes_of(block(1)); return e; }() },
		{ "cut in the header", { 0x16, 0x24, 0x11, 0x11 },
		  [] { expect_wave e; e.sync().byte(0x24).bytes_of({ 0x11, 0x11 }); return e; }() },
		{ "cut in the name", cat({ { 0x16, 0x24 }, header(0x0500, 0x0502), { 'A' } }),
		  [] { expect_wave e; e.sync().byte(0x24).bytes_of(header(0x0500, 0x0502)).byte('A'); return e; }() },
		{ "cut in the data", cat({ { 0x16, 0x24 }, header(0x0500, 0x0502), name, { 0xa9 } }),
		  [&] { expect_wave e; e.sync().byte(0x24).bytes_of(header(0x0500, 0x0502)).bytes_of(name).square().byte(0xa9); return e; }() },
		{ "cut in the sync run", { 0x16, 0x16 }, expect_wave() },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		tape_load tape(c.file, oric_cassette_formats, "tap");
		ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
		EXPECT_EQ(tape.samples(), tape_of(c.body));
		EXPECT_EQ(tape.file.read_past_end, 0u);
	}
}

TEST_F(OricTapTest, ATapeLongerThanTheLimitIsRefused)
{
	// each stray byte after a sync run adds 1,200 + 512 sync bytes
	bytes file = { 0x16 };
	// Each of the 1,048,575 stray bytes adds 1,200 + 512 * 35 = 19,120 samples, about 20 billion
	// in all. That is beyond a 32-bit count, so -1 also shows that the total did not wrap into a
	// plausible size.
	file.resize(1 << 20, 0x41);
	const std::vector<uint8_t> &f = file;
	EXPECT_EQ(oric_tap_sample_count(f.data(), int(f.size())), -1);
	tape_load tape(file, oric_cassette_formats, "tap");
	EXPECT_NE(tape.err, CASSETTE_ERROR_SUCCESS);
	EXPECT_TRUE(logged("longer than"));
}

} // namespace
