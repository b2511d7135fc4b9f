// The Primo family on a system ROM of ours (tests/support/nascomrom.h,
// assembled with pasmo): the records, the frame NMI our ROM counts, the
// bitmap of each model, the speaker tone, the keyboard ports, the memory
// configuration port and cartridges, the serial bus of the B models, "pss"
// snapshots, "pp" quickloads and "ptp" tapes.
#include "systest.h"
#include "nascomrom.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/primo.h"
#include "drux/formats/primoptp.h"
#include "drux/image.h"
#include "drux/machine/cbmiec.h"
#include "emu/cpu/z80/z80.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace nascomrom;

// The ROM set's files for the record, cut from the 16 KB image.
std::map<std::string, std::vector<uint8_t>> primo_roms(const std::string &system, std::vector<uint8_t> rom)
{
	// Pads a short program with FF to the full 16 KB, so the four slices below stay inside the
	// vector.
	rom.resize(0x4000, 0xff);
	// Character 5 is the one after "primo". A B model takes the whole image as one file, "b64.rom"
	// for primob64.
	if (system[5] == 'b')
		return { { system.substr(5) + ".rom", rom } };
	const std::string prefix = system.substr(5);
	std::map<std::string, std::vector<uint8_t>> roms;
	// The other models take four files of 4 KB: for primoa32, a32_3.rom (k = 2) holds 2000-2FFF.
	for (int k = 0; k < 4; k++)
		roms[prefix + "_" + char('1' + k) + ".rom"] =
		    std::vector<uint8_t>(rom.begin() + 0x1000 * k, rom.begin() + 0x1000 * (k + 1));
	return roms;
}

sys_setup primo_setup(const std::string &system, const std::string &source)
{
	sys_setup how;
	const std::vector<uint8_t> rom = sys_assemble(ASM_Z80, source);
	// A failed assembly leaves the ROM set empty, which callers can test for, instead of passing
	// on an image made of padding.
	if (!rom.empty())
		how.roms = primo_roms(system, rom);
	return how;
}

const char *const MODELS[] = { "primoa32", "primoa48", "primoa64", "primob32", "primob48", "primob64", "primoc64" };

// Reads a processor register by its Z80_ number through the generic device information call.
uint64_t reg(sys_machine &m, int r) { return device_get_info_int(m.cpu(), CPUINFO_REGISTER + r); }

// Low byte first, as the file formats below store it: 1234 becomes 34 12. The brace list keeps
// zero bytes, which a C string would end at.
std::string word(uint16_t v) { return std::string{ char(v & 0xff), char(v >> 8) }; }

TEST(PrimoRecords, ParentsFlagsBiosChoicesAndRomSets)
{
	for (const char *system : MODELS)
	{
		const bool root = std::string(system) == "primoa32";
		const bool c64 = std::string(system) == "primoc64";
		// All the models but the first name primoa32 as parent, and the C64 alone carries the
		// not-working flag.
		sys_expect_record(system, root ? "0" : "primoa32", c64 ? GAME_NOT_WORKING : 0, { "Microkey", "1984" });
	}
	sys_expect_record("primoa32", "0", 0, { "a32_1.rom", "a32_4.rom", "70f84bc8" });
	sys_expect_record("primob64", "primoa32", 0, { "b64.rom", "b64cdos.rom", "standart", "CDOS" });
	sys_expect_record("primoc64", "primoa32", GAME_NOT_WORKING, { "c64_1.rom", "3770e3e6" });
}

TEST(PrimoBoot, SysrunPassesOnceOurRomHasCountedThreeNmis)
{
	for (const char *system : { "primoa32", "primob48", "primoa64" })
	{
		SCOPED_TRACE(system);
		const sys_setup how = primo_setup(system, primo_source());
		ASSERT_FALSE(how.roms.empty());
		temp_dir dir;
		sys_write_rom_set(dir, system, how.roms);
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(system) + " -rompath . -status 4000 -frames 50"));
	}
}

// Every model shows our bitmap from its default base (0x6800, 0xA800,
// 0xE800), which the ROM filled through the mirrors at 0x6800 and 0xE800.
TEST(PrimoScreen, EachModelShowsTheBitmapFromItsBase)
{
	const sys_picture want = sys_computed_picture(256, 192, [](int x, int y) -> uint32_t {
		// 32 bytes a line with the leftmost pixel in bit 7: pixel (9, 2) is bit 6 of byte 65.
		return (primo_screen_byte(32 * y + x / 8) >> (7 - x % 8)) & 1 ? 0xffffff : 0;
	});
	for (const char *system : { "primoa32", "primoa48", "primoa64" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, primo_setup(system, primo_source()));
		m.run_frames(15);
		EXPECT_EQ("", sys_picture_difference(sys_frame(m), want));
		EXPECT_GE(sys_peek(m, PRIMO_NMIS), 3) << "the frame NMI";
	}
}

// Our loop toggles bit 4 of port 0: the speaker's tone is the loop's rate,
// one and a half times higher with the 3.75 MHz setting after a reset.
TEST(PrimoSound, SpeakerToneFollowsTheCpuClockSetting)
{
	for (const bool fast : { false, true })
	{
		SCOPED_TRACE(fast);
		sys_setup how = primo_setup("primoa64", primo_source());
		how.record = true;
		sys_machine m("primoa64", how);
		if (fast)
		{
			// The clock setting is read at reset, so it is changed first and the machine is then
			// reset; without the reset the tone would stay at the 2.5 MHz rate.
			ASSERT_TRUE(sys_set_field(m, "CPU_CLOCK", 0x01, 1));
			m.harness().reset();
		}
		m.run_frames(50);
		const std::vector<int16_t> left = sys_channel(m.samples(), 0);
		// One period of the tone takes PRIMO_TONE_CYCLES processor cycles, so the frequency is the
		// clock divided by that. The 2% tolerance is far below the factor of 1.5 between the two
		// settings.
		const double want = (fast ? 3750000.0 : 2500000.0) / PRIMO_TONE_CYCLES;
		EXPECT_NEAR(want, sys_tone_frequency(left, m.sample_rate(), 4800), want * 0.02);
	}
}

// Keys read at port 16 k + b, bit 0; the Reset key on bit 1; VBLANK on bit 5.
TEST(PrimoKeyboard, EachKeyHasItsPort)
{
	sys_machine m("primoa32", primo_setup("primoa32", halt_source()));
	m.press(ITEM_ID_ESC);  // IN3 bit 15: BRK
	m.press(ITEM_ID_Y);    // IN0 bit 0
	m.press(ITEM_ID_F1);   // Reset
	m.run_frames(1);
	// A key's port is 16 times its input number plus its bit: BRK, IN3 bit 15, is 3 x 16 + 15 =
	// 3F. Pressed keys read 1. The other ports are neighbours and row ends that must stay 0, so a
	// wrong row or bit order is noticed.
	const struct { offs_t port; uint8_t bit0; } cases[] = {
		{ 0x3f, 1 }, { 0x00, 1 }, { 0x01, 0 }, { 0x0f, 0 }, { 0x10, 0 }, { 0x2f, 0 }, { 0x3e, 0 },
	};
	for (const auto &c : cases)
	{
		const uint8_t value = sys_in(m, c.port);
		EXPECT_EQ(c.bit0, value & 1) << std::hex << c.port;
		// The Reset key appears on bit 1 of each port tried, whichever key the port belongs to.
		EXPECT_EQ(0x02, value & 0x02) << "Reset held";
	}
	m.release_all();
	m.run_frames(1);
	EXPECT_EQ(0, sys_in(m, 0x3f) & 0x03);
}

// Port 0x00 bit 3 moves the bitmap between 0x6800 and 0x4800 on a 32 KB
// model; bit 7 enables the frame NMI.
TEST(PrimoScreen, Port0Bit3MovesTheBitmapAndBit7EnablesTheNmi)
{
	// The main loop does nothing but halt, and the handler at 0066 adds one to 4300 for each NMI.
	// The program never writes port 0 itself, so the bits under test are set from here.
	const std::string source = "\torg 0\n\tdi\n\tld sp,0x4400\nloop:\thalt\n\tjr loop\n\tds 0x66-$,0\n"
	                           "\tpush hl\n\tld hl,0x4300\n\tinc (hl)\n\tpop hl\n\tretn\n";
	sys_machine m("primoa32", primo_setup("primoa32", source));
	// 1800h bytes are 192 lines of 32. F0 makes the left four pixels of each byte bright in one
	// bitmap, while the other stays black, so a single pixel tells which one is shown.
	for (offs_t i = 0; i < 0x1800; i++)
	{
		sys_poke(m, 0x4800 + i, 0xf0);
		sys_poke(m, 0x6800 + i, 0x00);
	}
	sys_poke(m, 0x4300, 0);
	m.run_frames(3);
	EXPECT_EQ(0, sys_peek(m, 0x4300)) << "no NMI before bit 7";
	const sys_picture blank = sys_frame(m);
	ASSERT_EQ(256, blank.width);
	EXPECT_EQ(0xff000000u, blank.at(0, 0));
	// Bit 7 set and bit 3 clear: NMIs begin and the picture moves to 4800. Pixel 0 of a byte is
	// then lit and pixel 4 dark, as F0 asks.
	sys_out(m, 0x00, 0x80);
	m.run_frames(3);
	const sys_picture moved = sys_frame(m);
	EXPECT_EQ(0xffffffffu, moved.at(0, 100));
	EXPECT_EQ(0xff000000u, moved.at(4, 100));
	EXPECT_GE(sys_peek(m, 0x4300), 2) << "NMIs after 0x80";
	sys_out(m, 0x00, 0x08);
	// Two frames for the change to take hold before the counter is read; it must then stand still
	// over two more.
	m.run_frames(2);
	const uint8_t nmis = sys_peek(m, 0x4300);
	m.run_frames(2);
	EXPECT_EQ(nmis, sys_peek(m, 0x4300)) << "0x08 disables them";
	EXPECT_EQ(0xff000000u, sys_frame(m).at(0, 100)) << "0x08 shows 0x6800 again";
}

/* ----- the memory configuration port ----- */

TEST(PrimoMemory, PortFdSelectsRomCartridgesOrRam)
{
	// One cartridge fills the 16 KB window and the other half of it, each with its own byte value,
	// so a single peek tells what is mapped.
	std::string cart1(0x4000, '\x11'), cart2(0x2000, '\x22');
	sys_setup how = primo_setup("primoa64", halt_source());
	how.media = { { "cart1", "one.rom", cart1 }, { "cart2", "two.rom", cart2 } };
	sys_machine m("primoa64", how);
	m.run_frames(1);
	// F3 is DI, the first instruction of our ROM.
	EXPECT_EQ(0xf3, sys_peek(m, 0x0000)) << "the system ROM";
	sys_poke(m, 0x1000, 0x5a);
	EXPECT_NE(0x5a, sys_peek(m, 0x1000)) << "ROM is not written";
	// The values used here are 0 for the system ROM, 1 for cartridge 2, 2 for RAM and 3 for
	// cartridge 1.
	sys_out(m, 0xfd, 3);
	EXPECT_EQ(0x11, sys_peek(m, 0x3fff)) << "cartridge 1";
	sys_out(m, 0xfd, 1);
	EXPECT_EQ(0x22, sys_peek(m, 0x1fff)) << "cartridge 2";
	EXPECT_EQ(0xff, sys_peek(m, 0x2000)) << "filled past its 8 KB";
	sys_out(m, 0xfd, 2);
	sys_poke(m, 0x1000, 0x5a);
	EXPECT_EQ(0x5a, sys_peek(m, 0x1000)) << "RAM";
	EXPECT_EQ(0x5a, memory_region_base(m, "maincpu")[0x1000]) << "region offset 0";
	EXPECT_NE(std::string::npos, m.log().find("Memory update: 02\n"));
	sys_out(m, 0xfd, 0);
	EXPECT_EQ(0xf3, sys_peek(m, 0x0000));
	// Writes while the ROM is selected, then switches to RAM: the 5A stored earlier must still be
	// there and not 77.
	sys_poke(m, 0x1000, 0x77);
	sys_out(m, 0xfd, 2);
	EXPECT_EQ(0x5a, sys_peek(m, 0x1000)) << "writes to the ROM do not reach the RAM";
}

TEST(PrimoMemory, ExpansionOffIgnoresPortFdAndResetForcesTheRom)
{
	sys_machine m("primoa64", primo_setup("primoa64", halt_source()));
	m.run_frames(1);
	// Switches to RAM first, so that the F3 seen after the reset proves that the reset changed the
	// mapping.
	sys_out(m, 0xfd, 2);
	ASSERT_NE(0xf3, sys_peek(m, 0x0000));
	// The setting is followed by a reset, and the same write that worked a moment ago must then
	// change nothing.
	ASSERT_TRUE(sys_set_field(m, "MEMORY_EXPANSION", 0x01, 1));
	m.harness().reset();
	EXPECT_EQ(0xf3, sys_peek(m, 0x0000)) << "reset forces the ROM";
	sys_out(m, 0xfd, 2);
	EXPECT_EQ(0xf3, sys_peek(m, 0x0000)) << "the port is ignored";
}

// The smaller models mirror their top RAM; the 32 KB model has nothing at
// 0x8000-0xBFFF.
TEST(PrimoMemory, RamSizesAndMirrors)
{
	// A mirror of 0 stands for none. On the 32 KB model 4123 repeats at C123, on the 48 KB model
	// 8123 does.
	const struct { const char *system; offs_t at, mirror; bool hole; } cases[] = {
		{ "primoa32", 0x4123, 0xc123, true }, { "primoa48", 0x8123, 0xc123, false }, { "primoa64", 0x8123, 0, false },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		sys_machine m(c.system, primo_setup(c.system, halt_source()));
		m.run_frames(1);
		sys_poke(m, c.at, 0x3c);
		if (c.mirror != 0)
			EXPECT_EQ(0x3c, sys_peek(m, c.mirror));
		else
		{
			// Stores another value where the smaller models have their mirror; if the 64 KB model
			// had one too, the 3C would be overwritten.
			sys_poke(m, 0xc123, 0x4d);
			EXPECT_EQ(0x3c, sys_peek(m, c.at)) << "64 KB: no mirror";
		}
		sys_poke(m, 0x9000, 0x5a);
		// In the hole the poke leaves nothing to read back; on the two larger models the same
		// address is RAM.
		EXPECT_EQ(c.hole, sys_peek(m, 0x9000) != 0x5a);
	}
}

/* ----- the serial bus of the B and C models ----- */

TEST(PrimoSerialBus, OutputsDriveTheLinesInvertedAndReadBack)
{
	sys_machine m("primob64", primo_setup("primob64", halt_source()));
	m.run_frames(1);
	running_device *bus = machine_find_device(m, "serial_bus");
	ASSERT_NE(bus, nullptr);
	EXPECT_EQ(0xff, sys_in(m, 0x40)) << "all released";
	// One output bit at a time, with the port value expected back and the bus function for the
	// line it pulls. Three lines read back on the bit they are written to, but SRQ is written on
	// bit 2 and read on bit 3: 04 gives F7.
	const struct { uint8_t out, in; int (*line)(running_device *); } cases[] = {
		{ 0x20, 0xdf, cbm_iec_clk_r }, { 0x10, 0xef, cbm_iec_data_r }, { 0x04, 0xf7, cbm_iec_srq_r },
		{ 0x02, 0xfd, cbm_iec_atn_r },
	};
	for (const auto &c : cases)
	{
		// Writes port 40 and reads 7F, so the pass also shows that the port repeats over that
		// range.
		sys_out(m, 0x40, c.out);
		EXPECT_EQ(0, c.line(bus)) << int(c.out);
		EXPECT_EQ(c.in, sys_in(m, 0x7f)) << int(c.out);
	}
	sys_out(m, 0x40, 0);
	EXPECT_EQ(0xff, sys_in(m, 0x40));
	EXPECT_NE(std::string::npos, m.log().find("IOR BE-2 data:ff\n"));
}

/* ----- snapshots and quickloads ----- */

std::string pss_file(const char *signature, size_t size)
{
	std::string file(signature);
	file += word(0x1122) + word(0x3344) + word(0x5566) + word(0x7788) + word(0x99aa) + word(0xbbcc) + word(0xddee) +
	        word(0xff00) + word(0x8765) + word(0x4321) + '\x12' + '\x34' + word(0xabcd) + word(0xdcba) + '\x90';
	file.resize(38, '\0');
	for (size_t i = 0; file.size() < size; i++)
		file += char(i * 13 + 1);
	// Cuts the file where the size asked for is shorter than what has been built.
	file.resize(size);
	return file;
}

TEST(PrimoSnapshot, Ps01SetsTheRegistersAndMemory)
{
	sys_machine m("primoa64", primo_setup("primoa64", halt_source()));
	m.run_frames(1);
	running_device *image = machine_find_device(m, "snapshot");
	const std::string file = pss_file("PS01", size_t(PRIMO_PSS_SIZE) + 100);  // the excess is ignored
	std::ofstream(m.path("s.pss"), std::ios::binary) << file;
	ASSERT_EQ(0, image_load_existing(image, m.path("s.pss").c_str())) << image_error(image);
	ASSERT_EQ(0, primo_snapshot_load(image, "pss", int(file.size())));
	image_unload(image);
	// The words in the order the file holds them, all different, so two swapped registers can't
	// pass. The machine does not run between the load and these reads, so PC and R are still as
	// loaded.
	const struct { int reg; uint64_t value; } regs[] = {
		{ Z80_BC, 0x1122 }, { Z80_DE, 0x3344 }, { Z80_HL, 0x5566 }, { Z80_AF, 0x7788 }, { Z80_BC2, 0x99aa },
		{ Z80_DE2, 0xbbcc }, { Z80_HL2, 0xddee }, { Z80_AF2, 0xff00 }, { Z80_PC, 0x8765 }, { Z80_SP, 0x4321 },
		{ Z80_I, 0x12 }, { Z80_IX, 0xabcd }, { Z80_IY, 0xdcba },
	};
	for (const auto &r : regs)
		EXPECT_EQ(r.value, reg(m, r.reg)) << r.reg;
	// Compares the low seven bits of R and leaves bit 7 out.
	EXPECT_EQ(0x34, reg(m, Z80_R) & 0x7f);
	for (offs_t a : { offs_t(0x4000), offs_t(0x8000), offs_t(0xffff) })
		EXPECT_EQ(uint8_t(file[38 + a - 0x4000]), sys_peek(m, a)) << std::hex << a;
}

TEST(PrimoSnapshot, WrongSignatureAndShortFilesAreRefused)
{
	const struct { const char *what; std::string file; } cases[] = {
		{ "PS02", pss_file("PS02", PRIMO_PSS_SIZE) },
		{ "one byte short", pss_file("PS01", PRIMO_PSS_SIZE - 1) },
		{ "the header alone", pss_file("PS01", 38) },
		{ "three bytes", "PS0" },
	};
	sys_machine m("primoa64", primo_setup("primoa64", halt_source()));
	m.run_frames(1);
	running_device *image = machine_find_device(m, "snapshot");
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		// Marks the start of RAM so that a refused load which had already begun to store would be
		// seen.
		for (offs_t a = 0x4000; a < 0x4100; a++)
			sys_poke(m, a, 0xee);
		const uint64_t pc = reg(m, Z80_PC);
		std::ofstream(m.path("s.pss"), std::ios::binary) << c.file;
		// The mount accepts these files; it is the snapshot loader that has to turn them down,
		// before it changes PC or memory.
		ASSERT_EQ(0, image_load_existing(image, m.path("s.pss").c_str())) << image_error(image);
		EXPECT_NE(0, primo_snapshot_load(image, "pss", int(c.file.size())));
		image_unload(image);
		EXPECT_EQ(pc, reg(m, Z80_PC));
		EXPECT_EQ(0xee, sys_peek(m, 0x4000));
	}
}

TEST(PrimoQuickload, PpRunsAtItsSecondAddressAndLogs)
{
	// A ROM that loops for ever, so the 42 at 6000 can come from the quickloaded program alone.
	// The first word of the file, 1234, is logged, while the second is where the data goes and
	// starts.
	const std::string source = "\torg 0\n\tdi\nloop:\tjr loop\n";
	sys_setup how = primo_setup("primoa64", source);
	// at 0x5000: LD A,0x42 / LD (0x6000),A / HALT
	how.media = { { "quickload", "p.pp", word(0x1234) + word(0x5000) + std::string("\x3e\x42\x32\x00\x60\x76", 6) } };
	sys_machine m("primoa64", how);
	m.run_frames(2);
	EXPECT_EQ(0x42, sys_peek(m, 0x6000));
	EXPECT_NE(std::string::npos, m.log().find("Quickload .pp l: 1234 r: 5000 s: 0006\n")) << m.log();
}

TEST(PrimoQuickload, ShortAndOversizedFiles)
{
	sys_machine m("primoa64", primo_setup("primoa64", halt_source()));
	m.run_frames(1);
	running_device *image = machine_find_device(m, "quickload");
	// A guard byte: the oversized file, 5000h bytes at FFF0, would run over 4000 if its address
	// wrapped.
	sys_poke(m, 0x4000, 0x99);
	// The result applies to files that mount; where a refusal text is given the loader is never
	// called and the text is compared instead.
	const struct { const char *what; std::string file; int result; const char *refusal; } cases[] = {
		{ "empty", "", 1, "The file is empty" },
		{ "three bytes", std::string("\x00\x50\x00", 3), 1, "The file is 3 bytes long; the smallest image is 5 bytes" },
		{ "the header alone", word(0) + word(0x5000), 1, "The file is 4 bytes long; the smallest image is 5 bytes" },
		{ "the header and a byte", word(0) + word(0x5000) + "\x76", 0, nullptr },
		// data past 0xFFFF stops there instead of wrapping to 0x0000-0x4000
		{ "past the top", word(0) + word(0xfff0) + std::string(0x5000, '\x77'), 0, nullptr },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		std::ofstream(m.path("q.pp"), std::ios::binary) << c.file;
		if (c.refusal != nullptr)
		{
			// refused at mount
			EXPECT_NE(0, image_load_existing(image, m.path("q.pp").c_str()));
			EXPECT_STREQ(image_error(image), c.refusal);
			continue;
		}
		ASSERT_EQ(0, image_load_existing(image, m.path("q.pp").c_str())) << image_error(image);
		EXPECT_EQ(c.result, primo_quickload_load(image, "pp", int(c.file.size())));
		image_unload(image);
	}
	// FFFF is the last of the 16 bytes that fit from FFF0 up.
	EXPECT_EQ(0x77, sys_peek(m, 0xffff));
	EXPECT_EQ(0x99, sys_peek(m, 0x4000)) << "nothing wrapped";
}

/* ----- ptp tapes ----- */

std::string ptp_block(const std::string &data) { return std::string(1, '\x00') + word(uint16_t(data.size())) + data; }
std::string ptp_record(const std::string &blocks)
{
	// The record's length word counts its own three header bytes, unlike a block's, which counts
	// the data alone. A block of two data bytes is 5 long, so its record says 8.
	return std::string(1, '\x83') + word(uint16_t(blocks.size() + 3)) + blocks;
}

// Samples of the bytes: a 1 bit 12, a 0 bit 40.
int bit_samples(const std::string &bytes)
{
	int n = 0;
	for (unsigned char c : bytes)
		for (int b = 0; b < 8; b++)
			n += (c >> b) & 1 ? 12 : 40;
	return n;
}

TEST(PrimoPtp, RecordsAndBlocksBecomeTheirWave)
{
	const std::string one = ptp_record(ptp_block("\x01\x80") + ptp_block(""));
	const std::string two = one + ptp_record(ptp_block("\xff"));
	// Each record opens with 2000 samples of pause and 512 bytes of AA. A byte of AA takes 4 x 12
	// + 4 x 40 = 208 samples, so the whole is 108496.
	const int record = 2000 + bit_samples(std::string(512, '\xaa'));
	// Each block, even an empty one, is preceded by 96 bytes of FF and three of D3: 9216 + 540 =
	// 9756 samples.
	const int pilot = bit_samples(std::string(96, '\xff') + "\xd3\xd3\xd3");
	// Bad lengths end the conversion there and keep what came before. The block past the end
	// declares two bytes and has one, so its record's lead-in remains without a pilot. A record
	// length of 0 stops at once, and the good record behind it is not reached.
	const struct { const char *what; std::string image; int samples; } cases[] = {
		{ "one record of two blocks", one, record + 2 * pilot + bit_samples("\x01\x80") },
		{ "two records", two, 2 * record + 3 * pilot + bit_samples("\x01\x80") + bit_samples("\xff") },
		{ "a record past the end", one + "\x83\xff\x7f", record + 2 * pilot + bit_samples("\x01\x80") },
		{ "a block past the end", std::string("\x83\x07\x00\x00\x02\x00\x01", 7), record },
		{ "a zero record length", std::string("\x83\x00\x00\x00", 4) + one, 0 },
		{ "a header cut short", std::string("\x83\x10", 2), 0 },
		{ "two bytes after the records", one + "\x83\x10", record + 2 * pilot + bit_samples("\x01\x80") },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		// the image in its own allocation, so a read past it is caught
		std::vector<uint8_t> image(c.image.begin(), c.image.end());
		// The count may be higher than the real number but never lower, because the cassette's
		// buffer is sized from it before the wave is filled.
		const int estimate = primo_ptp_count_samples(image.data(), int(image.size()));
		EXPECT_GE(estimate, c.samples);
		// One element more than the estimate, so there is a buffer to point at even when the
		// estimate is 0.
		std::vector<int16_t> wave(size_t(estimate) + 1);
		ASSERT_EQ(c.samples, primo_ptp_fill_wave(wave.data(), estimate, image.data()));
		if (c.samples > 0)
		{
			// A bit is high for its first half and low for the second. The 1 takes samples
			// 2000-2011 and turns at 2006; the 0 takes 2012-2051 and turns at 2032. AA starting
			// with a 1 shows that bytes go out highest bit first.
			EXPECT_EQ(0, wave[1999]) << "the pause";
			EXPECT_EQ(32767, wave[2000]) << "the pilot's first bit, a 1";
			EXPECT_EQ(-32768, wave[2006]);
			EXPECT_EQ(32767, wave[2012]) << "then a 0";
			EXPECT_EQ(32767, wave[2031]);
			EXPECT_EQ(-32768, wave[2032]);
		}
	}
}

TEST(PrimoPtp, TheCassetteTakesAPtpImage)
{
	sys_setup how = primo_setup("primoa32", halt_source());
	how.media = { { "cassette", "t.ptp", ptp_record(ptp_block(std::string(100, '\x55'))) } };
	sys_machine m("primoa32", how);
	running_device *cassette = machine_find_device(m, "cassette");
	// One record with one block of 100 bytes: 108496 + 9756 + 20800 = 139052 samples, about 6.3 s
	// at 22050 a second.
	const int samples = 2000 + bit_samples(std::string(512, '\xaa')) + bit_samples(std::string(96, '\xff') + "\xd3\xd3\xd3") +
	                    bit_samples(std::string(100, '\x55'));
	EXPECT_NEAR(samples / 22050.0, cassette_get_length(cassette), 1e-6);
	cassette_change_state(cassette, CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	// The pause of 2000 samples lasts about 91 ms and has to be over before sampling starts, since
	// a silent tape would give one level.
	m.run_frames(5);
	// in the pilot, port 0 bit 2 follows the tape: below 0.1 and above
	int low = 0, high = 0;
	// 400 steps of 40 cycles are 6.4 ms at 2.5 MHz, about 141 samples or some five bits of AA.
	// Half of a 1 bit lasts around 17 steps, so both levels are met often enough for the limits
	// below.
	for (int i = 0; i < 400; i++)
	{
		m.run_cycles(40);
		(sys_in(m, 0) & 0x04 ? low : high)++;
	}
	EXPECT_GT(low, 50);
	EXPECT_GT(high, 50);
}

} // namespace
