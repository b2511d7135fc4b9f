// The Jupiter Ace: the character screen from RAM characters (inverse cells),
// the keyboard port as our program reads it and the port table, the RAM
// expansion setting, the "ace" cartridge image (decoding, its refusals and
// its injection when the ROM fetches 0x059D) and the "tap" tapes. No Ace ROM
// is free: the machine boots a program of ours (tests/support/z80homesrom.h),
// assembled here with pasmo.
#include "systest.h"
#include "z80homesrom.h"

#include "drux/drivers/jupiter.h"
#include "drux/formats/ace_tap.h"

#include <gtest/gtest.h>

namespace {

// Builds a Jupiter Ace around a test program, runs it for a few frames and checks screen, ports,
// sound and memory; the "ace" and "tap" decoders are also called directly on byte arrays made up
// here. The program is padded with 0xff to 8 KB and split into the two 4 KB ROM halves, and if
// assembly yields nothing the set-up comes back without ROMs. Cartridge and tape images have to be
// in the set-up before the machine is constructed, and keys or settings need frames to run before
// the program's memory reflects them.
sys_setup jupiter_setup(bool ace)
{
	sys_setup how;
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, z80homesrom::jupiter_source(ace));
	if (rom.empty())
		return how;
	rom.resize(0x2000, 0xff);
	how.roms = { { "jupiter.lo", std::vector<uint8_t>(rom.begin(), rom.begin() + 0x1000) },
		         { "jupiter.hi", std::vector<uint8_t>(rom.begin() + 0x1000, rom.end()) } };
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
// Takes the full 16-bit port address, since the upper half selects the keyboard rows.
uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(device_get_space(m.cpu(), ADDRESS_SPACE_IO), port); }

const uint32_t WHITE = 0xffffffff;

TEST(JupiterScreen, CellByte0x81DrawsCharacterOneInverted)
{
	sys_machine m("jupiter", jupiter_setup(false));
	m.run_frames(3);
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(256, frame.width);
	ASSERT_EQ(192, frame.height);
	for (int y = 0; y < 8; y++)
		for (int x = 0; x < 8; x++)
		{
			// Even rows are 0xaa and odd rows 0x55, bit 7 leftmost, which makes a checkerboard. In
			// an inverted cell a set bit is black: pixel (0,0) is black, (1,0) and (0,1) are
			// white.
			const bool set = ((y & 1 ? 0x55 : 0xaa) >> (7 - x)) & 1;
			ASSERT_EQ(set ? 0xff000000u : WHITE, frame.at(x, y)) << x << "," << y;
		}
	// cell 1 holds character 0, blank: black
	EXPECT_NE(WHITE, frame.at(8, 0));
}

TEST(JupiterKeyboard, OurProgramReadsKey7AndThePortsDecodeTheirRows)
{
	sys_machine m("jupiter", jupiter_setup(false));
	m.press(ITEM_ID_SPACE);
	m.press(ITEM_ID_RSHIFT);
	m.run_frames(2);
	EXPECT_EQ(0xfe, peek(m, 0x3c10)) << "space, KEY7 bit 0";
	// A low bit in the upper address byte selects a row: 0x7ffe clears bit 15 for KEY7, 0xfefe bit
	// 8 for KEY0. 0xfdfe selects KEY1, where nothing is pressed, so it reads 0xff.
	const struct { offs_t port; uint8_t value; } cases[] = {
		{ 0x7ffe, 0xfe }, { 0xfefe, 0xfe }, { 0xfdfe, 0xff },  // KEY7, KEY0 (shift), KEY1
		{ 0x7efe, 0xfe }, { 0x00fe, 0xfe },                    // several rows ANDed
		{ 0x00ff, 0xff }, { 0x7ffd, 0xff },                    // low byte not FE
	};
	for (const auto &c : cases)
		EXPECT_EQ(c.value, in(m, c.port)) << std::hex << c.port;
}

// A port write sets the speaker high; a keyboard read with address bit 15
// low sets it low, one with bit 15 high leaves it.
TEST(JupiterSpeaker, WritesSetItHighAndReadsOf7FFESetItLow)
{
	for (const bool low : { true, false })
	{
		sys_setup how;
		// B is 0 whenever a DJNZ wait starts within the running loop, which makes it count 256
		// steps. One wait takes 255 * 13 + 8 = 3,323 cycles; two of them and the other
		// instructions come to 6,698, or about 485 Hz.
		const std::string source = std::string("\torg 0\n\tdi\nloop:\tout (0xfe),a\n\tdjnz $\n\tld bc,") +
		                           (low ? "0x7ffe" : "0xfefe") + "\n\tin a,(c)\n\tld b,0\n\tdjnz $\n\tjr loop\n";
		std::vector<uint8_t> rom = sys_assemble(ASM_Z80, source);
		ASSERT_FALSE(rom.empty());
		rom.resize(0x2000, 0xff);
		how.roms = { { "jupiter.lo", std::vector<uint8_t>(rom.begin(), rom.begin() + 0x1000) },
			         { "jupiter.hi", std::vector<uint8_t>(rom.begin() + 0x1000, rom.end()) } };
		how.record = true;
		sys_machine m("jupiter", how);
		m.run_frames(60);
		const std::vector<int16_t> left = sys_channel(m.samples(), 0);
		// one loop is two 256-step DJNZ waits, about 6,700 cycles at 3.25 MHz
		if (low)
			EXPECT_NEAR(3250000.0 / 6700, sys_tone_frequency(left, m.sample_rate(), 4800), 25.0);
		else
			EXPECT_LT(sys_tone_level(left, 4800), 50.0);
	}
}

TEST(JupiterMemory, SixteenKilobyteSettingDropsWritesBelow0x8801)
{
	sys_machine m("jupiter", jupiter_setup(false));
	ASSERT_TRUE(sys_set_field(m, "CFG", 0x03, 1));
	m.run_frames(1);
	// Both addresses are sampled one frame apart to see whether the program's writes arrive. The
	// change at 0x8801 is the control: without it, an unchanged 0x4800 could just mean that the
	// program had stopped.
	const uint8_t low = peek(m, 0x4800), high = peek(m, 0x8801);
	m.run_frames(1);
	EXPECT_EQ(low, peek(m, 0x4800)) << "0x4800 needs the 48 KB expansion";
	EXPECT_NE(high, peek(m, 0x8801));
	ASSERT_TRUE(sys_set_field(m, "CFG", 0x03, 0));
	// This frame lets the new setting act before the reference value is taken.
	m.run_frames(1);
	const uint8_t none = peek(m, 0x8801);
	m.run_frames(1);
	EXPECT_EQ(none, peek(m, 0x8801));
}

/* ----- ace images ----- */

TEST(JupiterAce, DecodingRunsEscapesAndRefusals)
{
	std::vector<uint8_t> over;
	// 0x61 runs of 255 bytes are 24,735, just over the limit of 0x6000 = 24,576; 0x60 runs would
	// still fit.
	for (int n = 0; n < 0x61; n++)
		over.insert(over.end(), { 0xed, 0xff, 0x41 });
	over.insert(over.end(), { 0xed, 0x00 });
	std::vector<uint8_t> full(0x6000, 0x12);
	full.insert(full.end(), { 0xed, 0x00 });
	// Drops the end mark, adds one literal byte and puts the mark back, so the overflow is by
	// exactly one byte.
	std::vector<uint8_t> one_more(full.begin(), full.end() - 2);
	one_more.insert(one_more.end(), { 0x13, 0xed, 0x00 });
	// A result of zero or more is the number of bytes decoded, -1 means too many bytes and -2 that
	// the data ended before ED 00. In the ED 02 case the one byte counted is the 07 behind it.
	const struct { const char *what; std::vector<uint8_t> file; int decoded; } cases[] = {
		{ "a run", { 0xed, 0x05, 0x41, 0xed, 0x00 }, 5 },
		{ "an escaped ED takes the next byte as data", { 0x01, 0xed, 0x01, 0xed, 0x02, 0xed, 0x00 }, 3 },
		{ "ED 02 stores nothing", { 0xed, 0x02, 0x07, 0xed, 0x00 }, 1 },
		{ "exactly 0x6000 bytes", full, 0x6000 },
		{ "one byte more", one_more, -1 },
		{ "a run past 0x6000", over, -1 },
		{ "no end mark", { 0x01, 0x02 }, -2 },
		{ "cut inside a run", { 0x01, 0xed, 0x05 }, -2 },
		{ "cut after ED", { 0x01, 0xed }, -2 },
	};
	std::vector<uint8_t> out(JUPITER_ACE_SIZE);
	for (const auto &c : cases)
	{
		const std::vector<uint8_t> file(c.file);
		EXPECT_EQ(c.decoded, jupiter_ace_decode(file.data(), uint32_t(file.size()), out.data())) << c.what;
	}
	// The table checks only the counts; this looks at the stored byte, as ED 01 ED has to leave a
	// plain ED in the output.
	const std::vector<uint8_t> escaped = { 0x01, 0xed, 0x01, 0xed, 0xed, 0x00 };
	ASSERT_EQ(2, jupiter_ace_decode(escaped.data(), uint32_t(escaped.size()), out.data()));
	EXPECT_EQ(0xed, out[1]);
}

TEST(JupiterAce, TheImageGoesIntoMemoryWhenTheRomFetches059D)
{
	sys_setup how = jupiter_setup(true);
	// 0x2000 and 0x2400 are one screen RAM: the copy at 0x2400 is the one that stays
	std::string image;
	// Splits a long fill into ED, count, value triples, since a count is one byte: 0x400 becomes
	// four runs of 255 and one of 4. The last count must not come out as 1 or 2, which the decoder
	// treats as escapes and not as runs; the lengths used here leave 4 and 31.
	const auto run = [&image](int count, char value) {
		for (; count > 0; count -= 255)
			image += std::string("\xed") + char(count > 255 ? 255 : count) + value;
	};
	run(0x400, '\0');
	image += std::string("\xed\x05\x41", 3);
	// Fills up to offset 0x2800, so the 0x99 after it lands at 0x2000 + 0x2800 = 0x4800. The image
	// is then 0x2801 = 10,241 bytes long, the number expected in the log.
	run(0x2800 - 0x405, '\0');
	image += '\x99';
	// The explicit length keeps the zero byte of the end mark, which would otherwise end the
	// string literal.
	image += std::string("\xed\x00", 2);
	how.media.push_back({ "cart", "prog.ace", image });
	sys_machine m("jupiter", how);
	m.run_frames(2);
	for (offs_t a = 0x2400; a < 0x2405; a++)
		EXPECT_EQ(0x41, peek(m, a)) << std::hex << a;
	// The byte after the run is 0 again, so the run stopped after exactly five bytes.
	EXPECT_EQ(0x00, peek(m, 0x2405));
	EXPECT_EQ(0x99, peek(m, 0x4800)) << "the expansion RAM";
	EXPECT_NE(std::string::npos, m.log().find("Decoded 10241 bytes.")) << m.log();
}

TEST(JupiterAce, AnOversizedImageIsNotLoaded)
{
	sys_setup how = jupiter_setup(false);
	std::string image;
	for (int n = 0; n < 0x61; n++)
		image += "\xed\xff\x41";
	how.media.push_back({ "cart", "big.ace", image });
	std::string log;
	// Two outcomes count as a refusal: the constructor throws, or the machine starts and logs that
	// the file was not loaded.
	try
	{
		sys_machine m("jupiter", how);
		log = m.log();
	}
	catch (const std::exception &)
	{
		log = "refused";
	}
	EXPECT_TRUE(log == "refused" || log.find("file not loaded") != std::string::npos) << log;
}

/* ----- tap tapes ----- */

std::vector<uint8_t> ace_tape()
{
	// Each block starts with its length, low byte first: 26 bytes of header, then 3 bytes of data,
	// 33 bytes in the whole file.
	std::vector<uint8_t> tape = { 0x1a, 0x00 };
	for (int n = 0; n < 26; n++)
		tape.push_back(uint8_t(0x20 + n));
	tape.insert(tape.end(), { 0x03, 0x00, 0x81, 0x00, 0xff });
	return tape;
}

TEST(JupiterTap, HeaderLeaderSyncFlagAndBytes)
{
	const std::vector<uint8_t> tape = ace_tape();
	const int count = ace_tap_count_samples(tape.data(), int(tape.size()));
	// a 0 bit is 21 samples, a 1 bit 43
	const auto bits = [](const std::vector<uint8_t> &bytes) {
		int n = 0;
		for (uint8_t b : bytes)
			for (int k = 0; k < 8; k++)
				n += (b >> k) & 1 ? 43 : 21;
		return n;
	};
	std::vector<uint8_t> header_bytes(tape.begin() + 2, tape.begin() + 28);
	// The flag byte is not in the file but is played ahead of each block, 0x00 for the header and
	// 0xff for the data, so both lists get it added.
	header_bytes.insert(header_bytes.begin(), 0x00);
	const std::vector<uint8_t> data_bytes = { 0xff, 0x81, 0x00, 0xff };
	// Both blocks share the fixed parts, counted twice; only the leader differs, 4096 cycles for
	// the header and 512 for the data, at 54 samples each.
	const int expected = 2 * (88200 + 19 + 69 + 132300) + (4096 + 512) * 54 + bits(header_bytes) + bits(data_bytes);
	ASSERT_EQ(expected, count);
	std::vector<int16_t> wave(static_cast<size_t>(count));
	ASSERT_EQ(count, ace_tap_fill_wave(wave.data(), count, tape.data()));
	// First sample of the header's flag byte: the silence, the leader and the 19 samples of sync
	// come before it, 88,200 + 221,184 + 19 = 309,403.
	const size_t flag = 88200 + 4096 * 54 + 19;
	EXPECT_EQ(0, wave[88199]);
	EXPECT_EQ(32767, wave[88200]);
	// A leader cycle is 27 samples high and 27 low.
	EXPECT_EQ(-32768, wave[88200 + 27]);
	EXPECT_EQ(32767, wave[flag - 19]);
	EXPECT_EQ(-32768, wave[flag - 1]);
	// the flag 0x00: eight short half-wave pairs
	EXPECT_EQ(32767, wave[flag]);
	// A 0 bit turns low by its eleventh sample, and the next bit starts high 21 samples after the
	// first.
	EXPECT_EQ(-32768, wave[flag + 10]);
	EXPECT_EQ(32767, wave[flag + 21]);
}

TEST(JupiterTap, ShortAndWrongHeaderFilesAreRefusedAndCutBlocksStayInTheFile)
{
	std::vector<uint8_t> wrong = ace_tape();
	wrong[0] = 0x1b;
	std::vector<uint8_t> wrong2 = ace_tape();
	wrong2[1] = 0x01;
	std::vector<uint8_t> short27 = ace_tape();
	// One byte short of the smallest header, 2 length bytes and 26 of content.
	short27.resize(27);
	std::vector<uint8_t> cut = ace_tape();
	// The data block still announces 3 bytes, but only one is left.
	cut.resize(cut.size() - 2);
	std::vector<uint8_t> odd = ace_tape();
	odd.push_back(0x05);
	std::vector<uint8_t> oversized = ace_tape();
	// Announces 0xffff bytes with a single one following.
	oversized.insert(oversized.end(), { 0xff, 0xff, 0x01 });
	const struct { const char *what; std::vector<uint8_t> bytes; bool refused; } cases[] = {
		{ "wrong first byte", wrong, true },  { "wrong second byte", wrong2, true },
		{ "27 bytes", short27, true },        { "a data block cut short", cut, false },
		{ "one byte left over", odd, false }, { "a length past the end", oversized, false },
	};
	for (const auto &c : cases)
	{
		const std::vector<uint8_t> bytes(c.bytes);
		const int count = ace_tap_count_samples(bytes.data(), int(bytes.size()));
		if (c.refused)
		{
			EXPECT_EQ(-1, count) << c.what;
			continue;
		}
		ASSERT_GT(count, 0) << c.what;
		std::vector<int16_t> wave(static_cast<size_t>(count));
		// The counting pass sizes the buffer for the filling pass, so both must arrive at the same
		// number for damaged files too.
		EXPECT_EQ(count, ace_tap_fill_wave(wave.data(), count, bytes.data())) << c.what;
	}
}

TEST(JupiterTap, TheCassetteTakesATapFile)
{
	const std::vector<uint8_t> tape = ace_tape();
	sys_setup how = jupiter_setup(false);
	// Built from iterators because the tape contains zero bytes.
	how.media.push_back({ "cassette", "prog.tap", std::string(tape.begin(), tape.end()) });
	sys_machine m("jupiter", how);
	m.run_frames(2);
	// Leaving out the first letter matches both "Error" and "error".
	EXPECT_EQ(std::string::npos, m.log().find("rror")) << m.log();
}

} // namespace
