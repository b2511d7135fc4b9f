// The Galaksija and Galaksija plus: the pixel timer's picture and its
// blanking without interrupt acknowledges, the refresh blank, the keyboard
// and its mirrors, the "gal" snapshots (both forms, a 2K machine, refused
// sizes), the "gtp" tapes and the plus's ROM patch and AY ports. No
// Galaksija ROM is free: the machines boot a program of ours
// (tests/support/z80homesrom.h), assembled here with pasmo.
#include "systest.h"
#include "z80homesrom.h"

#include "drux/devices/druxram.h"
#include "drux/drivers/galaxy.h"
#include "drux/formats/gtp_cas.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/sound/ay8910.h"

#include <gtest/gtest.h>

namespace {

// Boots small machines on assembled Z80 code and checks them through memory and register reads,
// captured frames and tape sample counts. A machine test takes its setup from galaxy_setup, may
// add options or media, constructs a sys_machine from it and runs frames where the check needs the
// program to act. The ints flag goes down to the assembled source and decides whether the boot
// program acknowledges interrupts, on which the picture depends. The tests of tape samples need no
// machine and work on blocks made by gtp_block. Each machine test builds its own machine, so the
// tests can run in any order.
std::map<std::string, std::vector<uint8_t>> galaxy_roms(bool ints)
{
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, z80homesrom::galaxy_source(ints));
	// A failed assembly gives an empty ROM set rather than a machine that boots on padding alone.
	if (rom.empty())
		return {};
	rom.resize(0x1000, 0xff);
	std::vector<uint8_t> plus(0x1000, 0xff);
	// 0xc9 is RET. Reset patches the bytes cd 00 e0, a CALL 0xe000, into the ROM at 0x03f9, and
	// this stub returns from that call at once.
	plus[0] = 0xc9;
	return { { "galrom1.bin", rom }, { "galrom2.bin", std::vector<uint8_t>(0x1000, 0x76) }, { "galplus.bin", plus },
		     { "galchr.bin", std::vector<uint8_t>(0x800, 0x00) } };
}

sys_setup galaxy_setup(bool ints, std::vector<std::pair<std::string, std::string>> options = {})
{
	sys_setup how;
	how.roms = galaxy_roms(ints);
	how.options = options;
	return how;
}

// Reads through the CPU's program space, so keyboard mirrors and addresses without RAM answer as
// they do for the running program.
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
uint32_t reg(sys_machine &m, int index) { return uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + index)); }

const uint32_t WHITE = 0xffffffff;

/* ----- the picture ----- */

TEST(GalaxyVideo, AcknowledgedInterruptsDrawAndTheRefreshBlanksSingleReads)
{
	sys_machine m("galaxy", galaxy_setup(true));
	m.run_frames(5);
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(384, frame.width);
	int white = 0, blanks = 0, adjacent_blanks = 0;
	for (int y = 0; y < 208; y++)
		for (int c = 0; c < 48; c++)
		{
			// Samples the first pixel of each 8-pixel cell; 48 cells make up the 384 pixels of a
			// line.
			const bool lit = frame.pixels[size_t(y * frame.width + 8 * c)] == WHITE;
			white += lit;
			if (!lit)
			{
				blanks++;
				if (c > 0 && frame.pixels[size_t(y * frame.width + 8 * c - 8)] != WHITE)
					adjacent_blanks++;
			}
		}
	// an all-clear character ROM draws every read white; R & 0x1F = 0 blanks one read at a time
	EXPECT_GT(white, 208 * 48 / 2);
	EXPECT_GT(blanks, 0);
	EXPECT_EQ(0, adjacent_blanks);
}

TEST(GalaxyVideo, WithoutInterruptAcknowledgesTheScreenTurnsBlack)
{
	sys_machine m("galaxy", galaxy_setup(false));
	m.run_frames(3);
	const sys_picture frame = sys_frame(m);
	// An empty frame would let the loop below pass without checking a pixel.
	ASSERT_FALSE(frame.pixels.empty());
	for (uint32_t pixel : frame.pixels)
		ASSERT_NE(WHITE, pixel);
	// Shows that the black screen comes from the missing acknowledges and not from a CPU that
	// never ran.
	EXPECT_NE(0, peek(m, 0x2a00)) << "the program runs";
}

/* ----- keyboard and ROM 2 ----- */

TEST(GalaxyKeyboard, KeysReadOnTheirOffsetsInEveryMirror)
{
	sys_machine m("galaxy", galaxy_setup(true));
	m.press(ITEM_ID_A);
	m.press(ITEM_ID_ENTER);
	m.run_frames(2);
	// The keys repeat every 0x40 bytes: 0x27c1 is 0x2001 + 31 * 0x40 and 0x2770 is 0x2030 + 29 *
	// 0x40. A pressed key pulls bit 0 low and reads 0xfe.
	const struct { offs_t address; uint8_t value; } cases[] = {
		{ 0x2001, 0xfe }, { 0x2041, 0xfe }, { 0x27c1, 0xfe },  // A, LINE0 bit 1
		{ 0x2002, 0xff }, { 0x2030, 0xfe }, { 0x2770, 0xfe },  // B up; return, LINE6 bit 0
		{ 0x2000, 0xff }, { 0x2400, 0xff },                    // no tape signal
	};
	for (const auto &c : cases)
		EXPECT_EQ(c.value, peek(m, c.address)) << std::hex << c.address;
	EXPECT_EQ(0x76, peek(m, 0x1000)) << "ROM 2 is installed by default";
}

/* ----- snapshots ----- */

std::vector<uint8_t> short_snapshot(uint16_t pc, const std::vector<uint8_t> &code)
{
	// The memory image starts at offset 2100 and loads at 0x2800, so its 8244 - 2100 = 6144 bytes
	// reach 0x3fff. The 0x77 filler makes copied bytes recognisable.
	std::vector<uint8_t> gal(8244, 0x77);
	for (int n = 0; n < 27; n++)
		gal[size_t(n)] = 0;
	gal[12] = uint8_t(pc);
	gal[13] = uint8_t(pc >> 8);
	gal[14] = 0x00;
	gal[15] = 0x2f;                  // SP
	// With interrupts off the loaded code stays in its closing loop instead of leaving for the
	// ROM's handler.
	gal[24] = 0x02;                  // IFF1 off, IM 1
	gal[25] = 0x2a;
	gal[26] = 0x45;
	std::copy(code.begin(), code.end(), gal.begin() + 2100);
	return gal;
}

TEST(GalaxySnapshot, ShortFormOnTwoKilobytesCopiesTwoKilobytesAndRuns)
{
	// 2K of RAM ends at 0x2fff, so the code at 0x2800, its result at 0x2900 and the stack at
	// 0x2f00 all still fit.
	sys_machine m("galaxy", galaxy_setup(true, { { "ramsize", "2K" } }));
	const std::vector<uint8_t> code = sys_assemble(ASM_Z80, "\tld a,0x5a\n\tld (0x2900),a\nhere:\tjr here\n", 0x2800);
	ASSERT_FALSE(code.empty());
	const std::vector<uint8_t> gal = short_snapshot(0x2800, code);
	ASSERT_TRUE(galaxy_load_snapshot(m.get(), gal.data(), uint32_t(gal.size())));
	EXPECT_EQ(0x2a, reg(m, Z80_I));
	EXPECT_EQ(1, reg(m, Z80_IM));
	m.run_frames(1);
	EXPECT_EQ(0x5a, peek(m, 0x2900));
	running_device *ram = machine_find_device(m.get(), RAM_DEFAULT_TAG);
	ASSERT_EQ(2048u, druxram_get_size(ram));
	// The last RAM byte holds the filler from file offset 2100 + 2047 = 4147, so the copy went
	// right to the end of RAM.
	EXPECT_EQ(0x77, druxram_get_ptr(ram)[2047]);
	memory_write_byte_8le(m.program(), 0x3000, 0x42);
	EXPECT_NE(0x42, peek(m, 0x3000)) << "nothing past the 2K";
}

TEST(GalaxySnapshot, LongFormTakesItsCellsAndR)
{
	sys_machine m("galaxy", galaxy_setup(true));
	// Registers sit in four-byte cells, low byte first, and memory follows at offset 2124, again
	// 8268 - 2124 = 6144 bytes.
	std::vector<uint8_t> gal(8268, 0);
	gal[24] = 0x34;
	gal[25] = 0x12;                  // PC
	gal[44] = 0xcd;
	gal[45] = 0xab;                  // HL'
	gal[60] = 2;                     // IM 2
	gal[64] = 0x3f;
	gal[68] = 0xff;
	// R is put together from two cells: the low seven bits of 0xff from offset 68, and bit 7 clear
	// from this one.
	gal[72] = 0x00;                  // R = 0x7F
	gal[2124] = 0x99;
	ASSERT_TRUE(galaxy_load_snapshot(m.get(), gal.data(), uint32_t(gal.size())));
	// No frame runs between the load and these checks, because executing code would move PC and R.
	EXPECT_EQ(0x1234u, reg(m, Z80_PC));
	EXPECT_EQ(0xabcdu, reg(m, Z80_HL2));
	EXPECT_EQ(2u, reg(m, Z80_IM));
	EXPECT_EQ(0x3fu, reg(m, Z80_I));
	EXPECT_EQ(0x7fu, reg(m, Z80_R) & 0xff);
	EXPECT_EQ(0x99, peek(m, 0x2800));
}

TEST(GalaxySnapshot, OtherSizesAreRefusedAndChangeNothing)
{
	sys_machine m("galaxy", galaxy_setup(true));
	m.run_frames(1);
	const uint32_t pc = reg(m, Z80_PC);
	const uint8_t first = peek(m, 0x2800);
	// One byte either side of both accepted sizes, 8244 and 8268, besides an empty file, a bare
	// 27-byte header and twice the short form.
	for (uint32_t size : { 0u, 27u, 8243u, 8245u, 8267u, 8269u, 16488u })
	{
		const std::vector<uint8_t> gal(size, 0x11);
		EXPECT_FALSE(galaxy_load_snapshot(m.get(), gal.data(), size)) << size;
	}
	EXPECT_EQ(pc, reg(m, Z80_PC));
	EXPECT_EQ(first, peek(m, 0x2800));
}

TEST(GalaxySnapshot, TheSnapshotDeviceLoadsAGalFile)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_Z80, "\tld a,0xa5\n\tld (0x2a10),a\nhere:\tjr here\n", 0x2800);
	ASSERT_FALSE(code.empty());
	const std::vector<uint8_t> gal = short_snapshot(0x2800, code);
	sys_setup how = galaxy_setup(true);
	how.media.push_back({ "snapshot", "prog.gal", std::string(gal.begin(), gal.end()) });
	sys_machine m("galaxy", how);
	m.run_frames(3);
	EXPECT_EQ(0xa5, peek(m, 0x2a10));
}

/* ----- gtp tapes ----- */

std::vector<uint8_t> gtp_block(uint8_t type, const std::vector<uint8_t> &data)
{
	// Five header bytes: the type, the data length with its low byte first, and two bytes left
	// zero here.
	std::vector<uint8_t> block = { type, uint8_t(data.size()), uint8_t(data.size() >> 8), 0, 0 };
	block.insert(block.end(), data.begin(), data.end());
	return block;
}

TEST(GalaxyGtp, TypeZeroBlocksSoundAndTheRestAreSkipped)
{
	const std::vector<uint8_t> ten(10, 0xa5);
	std::vector<uint8_t> tape = gtp_block(0, ten);
	// 242275 samples of lead-in (100000 + 100 * 1200 + 99 * 225) and 1425 for each data byte (a
	// gap of 225 and 8 bits of 150): 242275 + 10 * 1425 = 256525.
	EXPECT_EQ(256525, gtp_cas_count_samples(tape.data(), int(tape.size())));

	// A length of 300 is 0x012c, so the skip lands on the next block only if both length bytes are
	// used.
	std::vector<uint8_t> mixed = gtp_block(1, std::vector<uint8_t>(300, 0));
	const std::vector<uint8_t> one = gtp_block(0, { 0x01 });
	mixed.insert(mixed.end(), one.begin(), one.end());
	const int count = gtp_cas_count_samples(mixed.data(), int(mixed.size()));
	ASSERT_EQ(242275 + 1425, count);
	// Prefilled with 7 so that a zero found later must have been written by the fill.
	std::vector<int16_t> wave(static_cast<size_t>(count), 7);
	ASSERT_EQ(count, gtp_cas_fill_wave(wave.data(), count, mixed.data()));
	EXPECT_EQ(0, wave[0]);
	// the data byte 0x01 after the 100 zero bytes: bit 0 is two pulses, bit 1 one
	const size_t data = 100000 + 100 * 1200 + 99 * 225 + 225;
	// The byte starts at sample 242500, lowest bit first. A pulse is 30 samples low and 30 high,
	// then the level returns to 0; the second pulse of a set bit starts at 75, and the next bit at
	// 150.
	EXPECT_EQ(-23198, wave[data]);
	EXPECT_EQ(23198, wave[data + 30]);
	EXPECT_EQ(0, wave[data + 60]);
	EXPECT_EQ(-23198, wave[data + 75]);
	EXPECT_EQ(0, wave[data + 135]);
	EXPECT_EQ(-23198, wave[data + 150]);
	EXPECT_EQ(0, wave[data + 210]);
}

TEST(GalaxyGtp, TruncatedBlocksEndTheTapeWithoutReadingPastTheFile)
{
	std::vector<uint8_t> good = gtp_block(0, std::vector<uint8_t>(4, 1));
	std::vector<uint8_t> cut_data = gtp_block(0, std::vector<uint8_t>(4, 1));
	cut_data.resize(cut_data.size() - 1);
	std::vector<uint8_t> cut_header = good;
	cut_header.insert(cut_header.end(), { 0, 5 });
	std::vector<uint8_t> oversized = good;
	oversized.insert(oversized.end(), { 0, 0xff, 0xff, 0, 0, 1, 2 });
	// Whole blocks before the damage still count: four data bytes give 242275 + 4 * 1425 = 247975
	// samples, and the broken block adds none.
	const struct { const char *what; std::vector<uint8_t> bytes; int samples; } cases[] = {
		{ "empty", {}, 0 },
		{ "a header of four bytes", { 0, 1, 0, 0 }, 0 },
		{ "data cut short", cut_data, 0 },
		{ "a second header cut short", cut_header, 242275 + 4 * 1425 },
		{ "a length past the end", oversized, 242275 + 4 * 1425 },
	};
	for (const auto &c : cases)
	{
		// copies of their own size, so that a read past them is caught
		const std::vector<uint8_t> bytes(c.bytes);
		const int count = gtp_cas_count_samples(bytes.empty() ? nullptr : bytes.data(), int(bytes.size()));
		EXPECT_EQ(c.samples, count) << c.what;
		// The extra element keeps the wave pointer valid when the count is 0.
		std::vector<int16_t> wave(size_t(count) + 1);
		EXPECT_EQ(c.samples, gtp_cas_fill_wave(wave.data(), count, bytes.empty() ? nullptr : bytes.data())) << c.what;
	}
}

TEST(GalaxyGtp, TheCassetteTakesAGtpFile)
{
	const std::vector<uint8_t> tape = gtp_block(0, std::vector<uint8_t>(10, 0x55));
	sys_setup how = galaxy_setup(true);
	how.media.push_back({ "cassette", "prog.gtp", std::string(tape.begin(), tape.end()) });
	sys_machine m("galaxy", how);
	m.run_frames(2);
	// Leaving out the first letter matches both "Error" and "error".
	EXPECT_EQ(std::string::npos, m.log().find("rror")) << m.log();
}

/* ----- Galaksija plus ----- */

TEST(GalaxyPlus, ResetPatchesTheRomAndTheAyTakesEvenAndOddPorts)
{
	sys_machine m("galaxyp", galaxy_setup(true));
	m.run_frames(1);
	EXPECT_EQ(0x29, peek(m, 0x0037));
	EXPECT_EQ(0xcd, peek(m, 0x03f9));
	EXPECT_EQ(0x00, peek(m, 0x03fa));
	EXPECT_EQ(0xe0, peek(m, 0x03fb));
	EXPECT_EQ(0xc9, peek(m, 0xe000));
	memory_write_byte_8le(m.program(), 0xe000, 0x00);
	EXPECT_EQ(0xc9, peek(m, 0xe000)) << "ROM drops writes";
	running_device *ay = machine_find_device(m.get(), "ay8910");
	ASSERT_NE(nullptr, ay);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	memory_write_byte_8le(io, 0x12, 0x02);   // any even port: the address
	memory_write_byte_8le(io, 0x35, 0x5c);   // any odd port: the data
	// Register 2, latched through port 0x12, keeps all eight bits, so 0x5c reads back unmasked.
	EXPECT_EQ(0x5c, ay8910_r(ay, 0));
	running_device *ram = machine_find_device(m.get(), RAM_DEFAULT_TAG);
	EXPECT_EQ(38u * 1024, druxram_get_size(ram));
}

} // namespace
