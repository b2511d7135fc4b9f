// The Sinclair QL: the 68008's map and RAM sizes, the ZX8302's clock,
// interrupts, microdrives and IPC link, the ZX8301's screens, the IPC's
// interrupt level, save states and the records. No QL or IPC ROM is free:
// the machines boot small ROMs of ours, assembled here.
#include "lib/util/bitmap.h"
#include "assembler.h"
#include "pngpixels.h"
#include "specmachine.h"
#include "stateentries.h"

#include "drux/devices/druxram.h"
#include "drux/drivers/ql.h"
#include "drux/image.h"
#include "drux/machine/zx8302.h"
#include "drux/video/zx8301.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpu/mcs48/mcs48.h"
#include "lib/util/bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

using spectest::read_bytes;
using spectest::write_bytes;

namespace {

typedef sys_machine ql_machine;

// An IPC that sets level 3 (no interrupt) and waits: MOV A,#FFh; OUTL P2,A; JMP 03h.
const std::vector<uint8_t> idle_ipc = { 0x23, 0xff, 0x3a, 0x04, 0x03 };

// The ROM directory of a QL: the 68008's 48 KB (split as the two chips of
// the default BIOS) and the IPC's 2 KB (a missing ROM would be random bytes).
struct ql_roms
{
	explicit ql_roms(std::vector<uint8_t> rom, std::vector<uint8_t> ipc = idle_ipc, const std::string &ic33 = "ql/ql.js 0000.ic33",
	                 const std::string &ic34 = "ql/ql.js 8000.ic34")
	{
		rom.resize(0xc000, 0);
		ipc.resize(0x800, 0);
		files[ic33] = std::string(rom.begin(), rom.begin() + 0x8000);
		files[ic34] = std::string(rom.begin() + 0x8000, rom.end());
		files["ql/ipc8049.ic24"] = std::string(ipc.begin(), ipc.end());
		for (const auto &file : files)
			dir.write(file.first, file.second);
	}
	// A machine's setup with these ROMs and the options.
	sys_setup setup(const sys_machine::option_list &options = {}) const
	{
		sys_setup how;
		how.files = files;
		how.options = options;
		return how;
	}
	std::map<std::string, std::string> files;
	temp_dir dir;   // the same files, for the program's own runs
};

// Vectors (stack at 0x30000, start at 0x400) and a loop with interrupts off.
std::vector<uint8_t> idle_rom()
{
	std::vector<uint8_t> rom(0x402, 0);
	const uint8_t head[] = { 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00 };
	std::copy(std::begin(head), std::end(head), rom.begin());
	rom[0x400] = 0x60;   // BRA.S *
	rom[0x401] = 0xfe;
	return rom;
}

// A 68008 program at 0: the vectors, then the source from 0x400.
#define ASSEMBLE_QL_ROM(source) \
	ASSEMBLE_OR_SKIP(ASM_M68000, std::string("\t.long 0x30000\n\t.long start\n\t.org 0x400\nstart:\n") + (source), 0, program)

address_space *space(ql_machine &m)
{
	return device_get_space(machine_find_device(m, "ic18"), ADDRESS_SPACE_PROGRAM);
}

uint8_t peek(ql_machine &m, offs_t a) { return memory_read_byte_8be(space(m), a); }
void poke(ql_machine &m, offs_t a, uint8_t d) { memory_write_byte_8be(space(m), a, d); }
ql_state *state(ql_machine &m) { return ql_get_state(m); }

// The host clock the ZX8302 reads at start, fixed for the test's scope.
struct fixed_host_clock
{
	explicit fixed_host_clock(int64_t t)
	{
		s_time = t;
		zx8302_set_host_clock([](running_machine *) { return s_time; });
	}
	~fixed_host_clock() { zx8302_set_host_clock(nullptr); }
	static inline int64_t s_time = 0;
};

/* ----- the 68008's map ----- */

TEST(QlMemory, ExpansionRamFollowsTheRamSize)
{
	ql_roms roms(idle_rom());
	// clang-format off
	const struct { const char *size; offs_t top; } cases[] = {
		{ "128K", 0x3ffff }, { "192K", 0x4ffff }, { "256K", 0x5ffff },
		{ "384K", 0x7ffff }, { "640K", 0xbffff }, { "896K", 0xfffff },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.size);
		ql_machine m("ql", roms.setup({ { "ramsize", c.size } }));
		for (offs_t a : { offs_t(0x40000), offs_t(0x4ffff), offs_t(0x50000), offs_t(0x7ffff), offs_t(0x80000),
		                  offs_t(0xbffff), offs_t(0xc0000), offs_t(0xfffff) })
		{
			poke(m, a, 0x5a);
			EXPECT_EQ(peek(m, a) == 0x5a, a <= c.top) << std::hex << a;
		}
		if (c.top == 0xfffff)
		{
			// the expansion RAM is the "ic18" region from 0x50000
			EXPECT_EQ(memory_region_base(m, "ic18")[0x50000 + 0xbffff], 0x5a);
			poke(m, 0x40000, 0xa5);
			EXPECT_EQ(memory_region_base(m, "ic18")[0x50000], 0xa5);
		}
	}
}

TEST(QlMemory, ScreenRamRomAndTheCartridgeWindow)
{
	ql_roms roms(idle_rom());
	ql_machine m("ql", roms.setup());
	// 0x20000-0x3FFFF is "druxram", through the ZX8301
	poke(m, 0x20000, 0x11);
	poke(m, 0x3ffff, 0x22);
	uint8_t *ram = druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG));
	EXPECT_EQ(ram[0x00000], 0x11);
	EXPECT_EQ(ram[0x1ffff], 0x22);
	// the ROM ignores writes
	poke(m, 0x0400, 0x00);
	EXPECT_EQ(peek(m, 0x0400), 0x60);
	// without a cartridge 0xC000-0xFFFF is unmapped, not the region behind it
	memory_region_base(m, "ic18")[0xc000] = 0x77;
	EXPECT_NE(peek(m, 0xc000), 0x77);
}

TEST(QlMemory, CartridgesOfUpTo16KbAreMapped)
{
	ql_roms roms(idle_rom());
	temp_dir dir;
	std::string cart(0x4000, 0);
	for (size_t i = 0; i < cart.size(); i++)
		cart[i] = char(i * 5 + 3);
	ASSERT_TRUE(dir.write("game.bin", cart));
	{
		ql_machine m("ql", roms.setup({ { "cartridge", dir.path() + "/game.bin" } }));
		for (offs_t a : { offs_t(0xc000), offs_t(0xd234), offs_t(0xffff) })
			EXPECT_EQ(peek(m, a), uint8_t(cart[a - 0xc000])) << std::hex << a;
		poke(m, 0xc000, 0);
		EXPECT_EQ(peek(m, 0xc000), uint8_t(cart[0])) << "writes go nowhere";
	}
	ASSERT_TRUE(dir.write("big.bin", cart + "x"));
	EXPECT_THROW(ql_machine("ql", roms.setup({ { "cartridge", dir.path() + "/big.bin" } })),
	             emu_fatalerror);
}

// A quickload fills the screen-side RAM from 0x20000 with at most 128 KB.
TEST(QlMemory, QuickloadFillsTheScreenRam)
{
	ql_roms roms(idle_rom());
	for (uint32_t length : { 5u, 0x20000u, 0x20010u })
	{
		SCOPED_TRACE(length);
		temp_dir dir;
		std::vector<uint8_t> file(length);
		for (uint32_t i = 0; i < length; i++)
			file[i] = uint8_t(i * 3 + 1);
		write_bytes(dir.path() + "/prog.bas", file);
		ql_machine m("ql", roms.setup({ { "quickload", dir.path() + "/prog.bas" } }));
		m.run_frames(2);
		EXPECT_EQ(peek(m, 0x20000), file[0]);
		EXPECT_EQ(peek(m, 0x20004), file[4]);
		if (length >= 0x20000)
			EXPECT_EQ(peek(m, 0x3ffff), file[0x1ffff]);
		else
			EXPECT_EQ(peek(m, 0x20005), 0xcd) << "the RAM's fill after the file";
	}
}

/* ----- the ZX8302 ----- */

uint32_t clock_value(ql_machine &m)
{
	return uint32_t(peek(m, 0x18000)) << 24 | uint32_t(peek(m, 0x18001)) << 16 | uint32_t(peek(m, 0x18002)) << 8 |
	       peek(m, 0x18003);
}

TEST(QlZx8302, ClockIsTheHostTimeSince1961TickingEachSecond)
{
	ql_roms roms(idle_rom());
	fixed_host_clock host(1700000000);
	ql_machine m("ql", roms.setup());
	const uint32_t start = uint32_t(1700000000 + 283996800);
	EXPECT_EQ(clock_value(m), start);
	EXPECT_EQ(peek(m, 0x18000), uint8_t(start >> 24)) << "most significant first";
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 2));
	EXPECT_EQ(clock_value(m), start);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 2 + ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_EQ(clock_value(m), start + 1);
	m.run_seconds(3);
	EXPECT_EQ(clock_value(m), start + 4);
	poke(m, 0x18000, 0);   // the clock ignores writes
	EXPECT_EQ(clock_value(m), start + 4);
}

TEST(QlZx8302, FrameInterruptAndItsAcknowledge)
{
	ql_roms roms(idle_rom());
	ql_machine m("ql", roms.setup());
	m.run_frames(2);
	EXPECT_EQ(peek(m, 0x18021) & 0x08, 0x08);
	// two pending bits: acknowledging one leaves the other and the line
	poke(m, 0x18022, 0x55);   // a byte to transmit...
	poke(m, 0x18002, 0x00);   // ...at 19,200 baud on ser1
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_EQ(peek(m, 0x18021) & 0x0c, 0x0c) << "frame and transmit done";
	poke(m, 0x18021, 0x08);
	EXPECT_EQ(peek(m, 0x18021) & 0x0c, 0x04);
	EXPECT_EQ(peek(m, 0x18020) & 0x02, 0x00) << "the transmit buffer emptied";
	poke(m, 0x18021, 0xff);
	EXPECT_EQ(peek(m, 0x18021), 0x00);
}

TEST(QlZx8302, CommandByteOneIsIgnored)
{
	ql_roms roms(idle_rom());
	ql_machine m("ql", roms.setup());
	m.run_frames(1);
	poke(m, 0x18003, 0x01);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_EQ(peek(m, 0x18020) & 0xc0, 0x80) << "COMDATA high, link idle";
	poke(m, 0x18003, 0x02);
	m.run_for(attotime_make(0, 1000 * (ATTOSECONDS_PER_SECOND / 1000000000)));
	EXPECT_EQ(peek(m, 0x18020) & 0x40, 0x40) << "a real command makes the link busy";
}

// Select clocks: a 1 then zeros walks the drive select through the eight
// drives and out; the gap interrupt runs only while one is selected.
TEST(QlZx8302, DriveSelectShiftsThroughAndTheGapInterruptStops)
{
	ql_roms roms(idle_rom());
	ql_machine m("ql", roms.setup());
	poke(m, 0x18020, 0x03);   // select data 1, clock
	m.run_for(attotime_make(0, 40 * (ATTOSECONDS_PER_SECOND / 1000)));
	EXPECT_EQ(peek(m, 0x18021) & 0x01, 0x01) << "gap with drive 0 selected";
	for (int i = 0; i < 8; i++)
		poke(m, 0x18020, 0x02);
	poke(m, 0x18021, 0xff);
	m.run_for(attotime_make(0, 100 * (ATTOSECONDS_PER_SECOND / 1000)));
	EXPECT_EQ(peek(m, 0x18021) & 0x01, 0x00) << "no drive selected";
}

// The track buffers hold the mounted image and zeros after it; a file
// longer than a track is cut at 174,930 bytes and one shorter is read to
// its end and no further.
TEST(QlZx8302, TrackBuffersHoldTheImageThenZeros)
{
	ql_roms roms(idle_rom());
	for (uint32_t length : { 0u, 686u, 687u, 4097u, 174929u, 174930u, 174931u, 200000u })
	{
		SCOPED_TRACE(length);
		temp_dir dir;
		std::vector<uint8_t> file(length);
		for (uint32_t i = 0; i < length; i++)
			file[i] = uint8_t(1 + i % 251);
		write_bytes(dir.path() + "/t.mdv", file);
		ql_machine m("ql", roms.setup({ { "cassette1", dir.path() + "/t.mdv" } }));
		running_device *chip = machine_find_device(m, "ic23");
		const uint8_t *track = zx8302_mdv_track(chip, 0);
		const uint32_t kept = std::min<uint32_t>(length, ZX8302_TRACK_BYTES);
		EXPECT_TRUE(std::equal(file.begin(), file.begin() + kept, track));
		EXPECT_TRUE(std::all_of(track + kept, track + ZX8302_TRACK_BYTES, [](uint8_t b) { return b == 0; }));
		const uint8_t *empty = zx8302_mdv_track(chip, 1);
		EXPECT_TRUE(std::all_of(empty, empty + ZX8302_TRACK_BYTES, [](uint8_t b) { return b == 0; }));
	}
}

TEST(QlZx8302, TrackReadsWrapAndTheSectorStatusSteps)
{
	ql_roms roms(idle_rom());
	temp_dir dir;
	std::vector<uint8_t> file(ZX8302_TRACK_BYTES);
	for (size_t i = 0; i < file.size(); i++)
		file[i] = uint8_t(i * 7 + 1);
	write_bytes(dir.path() + "/t.mdv", file);
	ql_machine m("ql", roms.setup({ { "cassette1", dir.path() + "/t.mdv" } }));
	poke(m, 0x18020, 0x03);   // drive 0 selected, position 0
	EXPECT_EQ(peek(m, 0x18020) & 0x0c, 0x00) << "a sector start skips the preamble";
	EXPECT_EQ(peek(m, 0x18020) & 0x04, 0x04) << "header byte ready at 12";
	EXPECT_EQ(peek(m, 0x18022), file[12]);
	for (int i = 13; i < 28; i++)
		peek(m, 0x18022);
	EXPECT_EQ(peek(m, 0x18020) & 0x04, 0x00) << "at 28 the second preamble";
	EXPECT_EQ(peek(m, 0x18022), file[40]);
	for (int i = 41; i < 566; i++)
		peek(m, 0x18023);
	EXPECT_EQ(peek(m, 0x18020) & 0x0c, 0x08) << "the gap at 566";
	EXPECT_EQ(peek(m, 0x18022), file[686]);
	// read to the end of the track: it wraps to byte 0
	for (int i = 687; i < ZX8302_TRACK_BYTES; i++)
		peek(m, 0x18022);
	EXPECT_EQ(peek(m, 0x18022), file[0]);
	EXPECT_EQ(peek(m, 0x18022), file[1]);
}

/* ----- the ZX8301 ----- */

struct rendered
{
	explicit rendered(ql_machine &m)
	{
		bitmap = bitmap_create(512, 256, BITMAP_FORMAT_INDEXED16);
		rectangle clip = { 0, 511, 0, 255 };
		zx8301_screen_update(machine_find_device(m, "ic22"), bitmap, &clip);
	}
	~rendered() { bitmap_destroy(bitmap); }
	uint16_t at(int x, int y) const { return *bitmap_addr16(bitmap, y, x); }
	bitmap_t *bitmap;
};

TEST(QlZx8301, ModesScreensAndBlanking)
{
	ql_roms roms(idle_rom());
	ql_machine m("ql", roms.setup());
	// row 1 of screen 0 and of screen 1: G 0xA5 / R 0x3C, then for mode 8 G F R B
	for (offs_t base : { offs_t(0x20000), offs_t(0x28000) })
	{
		poke(m, base + 128, 0xa5);
		poke(m, base + 129, base == 0x20000 ? 0x3c : 0xc3);
	}
	poke(m, 0x18063, 0x00);
	{
		rendered r(m);
		// dots: G 1 0 1 0 0 1 0 1, R 0 0 1 1 1 1 0 0
		const uint16_t pens[8] = { 4, 0, 7, 2, 2, 7, 0, 4 };
		for (int k = 0; k < 8; k++)
			EXPECT_EQ(r.at(k, 1), pens[k]) << k;
	}
	poke(m, 0x18063, 0x80);
	{
		rendered r(m);
		// screen 1: G 0xA5 / R 0xC3 in mode 4
		const uint16_t pens[8] = { 7, 2, 4, 0, 0, 4, 2, 7 };
		for (int k = 0; k < 8; k++)
			EXPECT_EQ(r.at(k, 1), pens[k]) << k;
	}
	poke(m, 0x18063, 0x88);
	{
		rendered r(m);
		// pairs (G F)(R B): even 10 10 01 01, odd 11 00 00 11: pixels G R B = 1 1 1, 1 0 0, 0 0 0, 0 1 1
		const uint16_t pens[4] = { 7, 4, 0, 3 };
		ASSERT_EQ(zx8301_flash_phase(machine_find_device(m, "ic22")), 0);
		for (int j = 0; j < 4; j++)
		{
			EXPECT_EQ(r.at(2 * j, 1), pens[j]) << j;
			EXPECT_EQ(r.at(2 * j + 1, 1), pens[j]) << j;
		}
	}
	poke(m, 0x18063, 0x8a);
	{
		rendered r(m);
		bool black = true;
		for (int y = 0; y < 256; y++)
			for (int x = 0; x < 512; x++)
				black = black && r.at(x, y) == palette_get_black_pen(m);
		EXPECT_TRUE(black) << "display off";
	}
}

TEST(QlZx8301, FlashingPixelAlternatesEveryHalfSecond)
{
	ql_roms roms(idle_rom());
	ql_machine m("ql", roms.setup());
	poke(m, 0x18063, 0x08);
	poke(m, 0x20000, 0xc0);   // pixel 0: G and F
	poke(m, 0x20001, 0x80);   // R: yellow
	poke(m, 0x20002, 0x80);   // pixel 4: G only, not flashing
	poke(m, 0x20003, 0x00);
	const attotime quarter = attotime_make(0, ATTOSECONDS_PER_SECOND / 4);
	m.run_for(quarter);
	for (int half = 0; half < 4; half++)
	{
		SCOPED_TRACE(half);
		rendered r(m);
		EXPECT_EQ(r.at(0, 0), half % 2 == 0 ? 6 : 0);
		EXPECT_EQ(r.at(1, 0), half % 2 == 0 ? 6 : 0);
		EXPECT_EQ(r.at(8, 0), 4) << "steady";
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 2));
	}
}

/* ----- the IPC ----- */

// An IPC level change clears the old level's line: 1 to 2 leaves only line 2.
TEST(QlIpc, InterruptLevelChangeClearsTheOldLine)
{
	ql_roms roms(idle_rom());
	ql_machine m("ql", roms.setup());
	m.run_frames(1);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));   // clear of the next frame pulse
	running_device *ipc = machine_find_device(m, "ic24");
	running_device *cpu = machine_find_device(m, "ic18");
	address_space *io = device_get_space(ipc, ADDRESS_SPACE_IO);
	auto line = [&](int n) { return device_get_info_int(cpu, CPUINFO_INPUT_STATE + n); };
	// port 2 bit 2 gives ipl bit 1, bit 3 bit 0
	// clang-format off
	const struct { uint8_t data; int ipl; int line7, line5, line2; } steps[] = {
		{ 0x8c, 3, 0, 0, 0 },
		{ 0x88, 1, 0, 1, 0 },   // level 1: line 5
		{ 0x84, 2, 0, 0, 1 },   // level 2: line 2, and line 5 goes
		{ 0x80, 0, 1, 0, 0 },   // level 0: line 7
		{ 0x88, 1, 0, 1, 0 },
		{ 0x8c, 3, 0, 0, 0 },
	};
	// clang-format on
	for (const auto &s : steps)
	{
		SCOPED_TRACE(int(s.data));
		poke(m, 0x18021, 0xff);   // the ZX8302 lets go of line 2
		memory_write_byte_8le(io, MCS48_IO_P2, s.data);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100000));
		EXPECT_EQ(state(m)->ipl, s.ipl);
		EXPECT_EQ(line(7), s.line7);
		EXPECT_EQ(line(5), s.line5);
		EXPECT_EQ(line(2), s.line2);
	}
}

TEST(QlIpc, KeyboardRowsThroughTheBus)
{
	ql_roms roms(idle_rom());
	ql_machine m("ql", roms.setup());
	m.press(ITEM_ID_F4);   // ROW0 bit 0 and joystick 1 up
	m.press(ITEM_ID_A);    // ROW4 bit 4
	m.run_frames(1);
	address_space *io = device_get_space(machine_find_device(m, "ic24"), ADDRESS_SPACE_IO);
	// clang-format off
	const struct { uint8_t latch, bus; } cases[] = {
		{ 0x00, 0x00 }, { 0x01, 0x01 }, { 0x10, 0x10 }, { 0x11, 0x11 }, { 0x02, 0x00 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		memory_write_byte_8le(io, MCS48_IO_P1, c.latch);
		EXPECT_EQ(memory_read_byte_8le(io, MCS48_IO_BUS), c.bus) << int(c.latch);
	}
}

// The national keyboards move keys: a host key reads in another cell.
TEST(QlIpc, NationalLayoutsMoveKeys)
{
	// clang-format off
	const struct { const char *system, *ic33, *ic34; input_item_id key; uint8_t latch, bus; } cases[] = {
		{ "ql",    "ql/ql.js 0000.ic33", "ql/ql.js 8000.ic34", ITEM_ID_Z, 0x04, 0x02 },   // ROW2 bit 1
		{ "ql_de", "ql_de/mgg.ic33",     "ql_de/mgg.ic34",     ITEM_ID_Z, 0x20, 0x40 },   // ROW5 bit 6
		{ "ql_de", "ql_de/mgg.ic33",     "ql_de/mgg.ic34",     ITEM_ID_Z, 0x04, 0x00 },   // and no longer ROW2
		{ "ql_de", "ql_de/mgg.ic33",     "ql_de/mgg.ic34",     ITEM_ID_Y, 0x04, 0x02 },   // ROW2 bit 1
		{ "ql_it", "ql_it/mgi.ic33",     "ql_it/mgi.ic34",     ITEM_ID_W, 0x04, 0x02 },   // ROW2 bit 1
		{ "ql_it", "ql_it/mgi.ic33",     "ql_it/mgi.ic34",     ITEM_ID_M, 0x08, 0x80 },   // ROW3 bit 7
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " " + std::to_string(int(c.key)));
		ql_roms roms(idle_rom(), idle_ipc, c.ic33, c.ic34);
		ql_machine m(c.system, roms.setup());
		m.press(c.key);
		m.run_frames(1);
		address_space *io = device_get_space(machine_find_device(m, "ic24"), ADDRESS_SPACE_IO);
		memory_write_byte_8le(io, MCS48_IO_P1, c.latch);
		EXPECT_EQ(memory_read_byte_8le(io, MCS48_IO_BUS), c.bus);
	}
}

// The 68008 sends the four bits of 0x5, one command byte per bit, then
// starts two transfers that the IPC answers with 0 and 1. The IPC's program
// (hand-encoded 8049 code) takes each bit with two COMCTL pulses and keeps
// the nibble at 0x40 of its RAM.
// clang-format off
const std::vector<uint8_t> ipc_link_program = {
	0x23, 0xff,        // 00 MOV A,#0FFh
	0x3a,              // 02 OUTL P2,A       level 3, COMDATA high
	0xbb, 0x04,        // 03 MOV R3,#4
	0xba, 0x00,        // 05 MOV R2,#0
	0x0a,              // 07 IN A,P2         wait for the start (COMDATA low)
	0xf2, 0x07,        // 08 JB7 07h
	0x90,              // 0A MOVX @R0,A      COMCTL: the bit comes out
	0x0a,              // 0B IN A,P2
	0x53, 0x80,        // 0C ANL A,#80h
	0xe7,              // 0E RL A
	0xac,              // 0F MOV R4,A
	0xfa,              // 10 MOV A,R2
	0xe7,              // 11 RL A
	0x4c,              // 12 ORL A,R4
	0xaa,              // 13 MOV R2,A
	0x90,              // 14 MOVX @R0,A      COMCTL: the transfer ends
	0xeb, 0x07,        // 15 DJNZ R3,07h
	0xb9, 0x40,        // 17 MOV R1,#40h
	0xfa,              // 19 MOV A,R2
	0xa1,              // 1A MOV @R1,A
	0x0a,              // 1B IN A,P2         reply 0
	0xf2, 0x1b,        // 1C JB7 1Bh
	0x23, 0x7f,        // 1E MOV A,#7Fh
	0x3a,              // 20 OUTL P2,A
	0x23, 0xff,        // 21 MOV A,#0FFh
	0x3a,              // 23 OUTL P2,A
	0x0a,              // 24 IN A,P2         reply 1
	0xf2, 0x24,        // 25 JB7 24h
	0x23, 0xff,        // 27 MOV A,#0FFh
	0x3a,              // 29 OUTL P2,A
	0x3a,              // 2A OUTL P2,A
	0x04, 0x2b,        // 2B JMP 2Bh
};
// clang-format on

const char *const link_source = R"(
	move.w #0x2700,%sr
	lea 0x30000,%a2
	moveq #3,%d1
	move.b #0x05,%d2
send:
	moveq #0,%d0
	btst %d1,%d2
	beq.s zero
	moveq #2,%d0
zero:
	move.b %d0,0x18003
	bsr.s wait
	dbra %d1,send
	move.b #2,0x18003
	bsr.s wait
	move.b #2,0x18003
	bsr.s wait
	move.b #0xee,(%a2)+
done:
	bra.s done
| the status once the link is idle again
wait:
	nop
	nop
1:	move.b 0x18020,%d3
	btst #6,%d3
	bne.s 1b
	move.b %d3,(%a2)+
	rts
)";

TEST(QlIpc, CommandCrossesTheLinkBitByBit)
{
	asm_program program;
	ASSEMBLE_QL_ROM(link_source);
	ql_roms roms(program.bytes, ipc_link_program);
	ql_machine m("ql", roms.setup());
	m.run_frames(10);
	ASSERT_EQ(peek(m, 0x30006), 0xee) << "the 68008's program ran to its end";
	address_space *ipc_ram = device_get_space(machine_find_device(m, "ic24"), ADDRESS_SPACE_DATA);
	EXPECT_EQ(memory_read_byte_8le(ipc_ram, 0x40), 0x05) << "the nibble the IPC took";
	// once idle the status shows the last bit the ZX8302 put out
	for (offs_t i = 0; i < 4; i++)
		EXPECT_EQ(peek(m, 0x30000 + i) & 0xc0, i & 1 ? 0x80 : 0x00) << "after bit " << i;
	EXPECT_EQ(peek(m, 0x30004) & 0xc0, 0x00) << "reply 0";
	EXPECT_EQ(peek(m, 0x30005) & 0xc0, 0x80) << "reply 1";
}

/* ----- the program ----- */

// Fills screen 0 (mode 4) or screen 1 (mode 8, no flashing) with a pattern
// of the offset and selects it.
std::string screen_source(bool mode8)
{
	return std::string(R"(
	move.w #0x2700,%sr
	lea )") + (mode8 ? "0x28000" : "0x20000") + R"(,%a0
	moveq #0,%d1
fill:
	move.l %d1,%d2
	lsl.l #3,%d2
	sub.l %d1,%d2
	move.l %d1,%d3
	lsr.l #7,%d3
	eor.l %d3,%d2
)" + (mode8 ? "\tbtst #0,%d1\n\tbne.s odd\n\tandi.b #0xaa,%d2\nodd:\n" : "") + R"(
	move.b %d2,(%a0)+
	addq.l #1,%d1
	cmp.l #0x8000,%d1
	bne.s fill
	move.b #)" + (mode8 ? "0x88" : "0x00") + R"(,0x18063
done:
	bra.s done
)";
}

// The picture the chip must show for that RAM, in RGB.
std::vector<uint32_t> expected_picture(bool mode8)
{
	auto byte = [mode8](uint32_t i) {
		uint8_t v = uint8_t((i * 7) ^ (i >> 7));
		return (mode8 && (i & 1) == 0) ? uint8_t(v & 0xaa) : v;
	};
	auto rgb = [](int g, int r, int b) {
		return uint32_t((r ? 0xff0000 : 0) | (g ? 0x00ff00 : 0) | (b ? 0x0000ff : 0));
	};
	std::vector<uint32_t> out;
	for (uint32_t y = 0; y < 256; y++)
		for (uint32_t x = 0; x < 512; x++)
		{
			const uint32_t pair = y * 128 + (x / 8) * 2;
			const uint8_t e = byte(pair), o = byte(pair + 1);
			if (!mode8)
			{
				const int bit = 7 - int(x % 8);
				const int g = (e >> bit) & 1, r = (o >> bit) & 1;
				out.push_back(rgb(g, r, g & r));
			}
			else
			{
				const int bit = 7 - 2 * int((x % 8) / 2);
				out.push_back(rgb((e >> bit) & 1, (o >> bit) & 1, (o >> (bit - 1)) & 1));
			}
		}
	return out;
}

TEST(QlProgram, FinalSnapshotShowsBothModes)
{
	for (bool mode8 : { false, true })
	{
		SCOPED_TRACE(mode8 ? "mode 8" : "mode 4");
		asm_program program;
		ASSEMBLE_QL_ROM(screen_source(mode8));
		ql_roms roms(program.bytes);
		int status = 0;
		const std::string out = outside_tool_output("cd '" + roms.dir.path() + "' && '" DRUX_PROGRAM "' ql -rompath . "
		                                            "-video none -nosound -nothrottle -seconds_to_run 2 2>&1",
		                                            &status);
		ASSERT_EQ(status, 0) << out;
		int width = 0;
		const std::vector<uint32_t> pixels = read_png_pixels(roms.dir.path() + "/snap/ql/final.png", &width);
		ASSERT_EQ(width, 512) << out;
		ASSERT_EQ(pixels.size(), size_t(512 * 256));
		const std::vector<uint32_t> want = expected_picture(mode8);
		size_t wrong = 0, first = 0;
		for (size_t i = 0; i < pixels.size(); i++)
			if ((pixels[i] & 0xffffff) != want[i] && wrong++ == 0)
				first = i;
		EXPECT_EQ(wrong, 0u) << "first at x " << first % 512 << " y " << first / 512 << ": " << std::hex
		                     << (pixels[first] & 0xffffff) << " not " << want[first];
	}
}

TEST(QlProgram, RecordsValidateAndListWellFormedXml)
{
	EXPECT_EQ(std::system("'" DRUX_PROGRAM "' -validate >/dev/null 2>&1"), 0);
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	for (const char *system : { "ql", "ql_us", "ql_es", "ql_fr", "ql_de", "ql_it", "ql_se", "ql_dk", "ql_gr", "tonto",
	                            "megaopd" })
	{
		SCOPED_TRACE(system);
		int status = 0;
		const std::string xml = outside_tool_output(std::string("'" DRUX_PROGRAM "' -listxml ") + system + " 2>&1", &status);
		EXPECT_EQ(status, 0);
		temp_dir dir;
		ASSERT_TRUE(dir.write("list.xml", xml));
		EXPECT_EQ(std::system(("xmllint --noout '" + dir.path() + "/list.xml' >/dev/null 2>&1").c_str()), 0);
		EXPECT_NE(xml.find("<chip type=\"cpu\" tag=\"ic18\""), std::string::npos);
		EXPECT_NE(xml.find("<input "), std::string::npos);
		EXPECT_NE(xml.find("<device "), std::string::npos) << "the slots";
		if (std::string(system).rfind("ql", 0) == 0)
			EXPECT_NE(xml.find("ipc8049.ic24"), std::string::npos);
		else
			EXPECT_EQ(xml.find("ipc8049.ic24"), std::string::npos);
	}
}

TEST(QlProgram, RecordsOfTheFamily)
{
	// clang-format off
	const struct { const char *name, *parent, *description, *maker; uint32_t flags; } cases[] = {
		{ "ql",      "0",     "QL (UK)",            "Sinclair Research Ltd",            GAME_SUPPORTS_SAVE },
		{ "ql_us",   "ql",    "QL (USA)",           "Sinclair Research Ltd",            GAME_SUPPORTS_SAVE },
		{ "ql_fr",   "ql",    "QL (France)",        "Sinclair Research Ltd",            GAME_NOT_WORKING },
		{ "ql_gr",   "ql",    "QL (Greece)",        "Sinclair Research Ltd",            GAME_SUPPORTS_SAVE },
		{ "tonto",   "0",     "Merlin M1800 Tonto", "British Telecom Business Systems", GAME_NOT_WORKING },
		{ "megaopd", "tonto", "MegaOPD (USA)",      "International Computer Limited",   GAME_NOT_WORKING },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr) << c.name;
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->description, c.description);
		EXPECT_STREQ(driver->manufacturer, c.maker);
		EXPECT_EQ(driver->flags, c.flags) << c.name;
	}
}

/* ----- save states ----- */

// A busy machine: the 68008 stirs the screen and the ZX8301's mode and
// takes the frame interrupt; the IPC's link program runs beside it.
const char *const busy_source = R"(
	move.w #0x2000,%sr
	moveq #0,%d1
	lea 0x20000,%a0
loop:
	move.b %d1,(%a0)+
	addq.b #3,%d1
	cmp.l #0x30000,%a0
	bne.s loop
	lea 0x20000,%a0
	move.b (0x18021),%d2
	move.b %d2,0x18021
	addq.b #1,0x2ffff
	move.b 0x2ffff,%d2
	andi.b #0x88,%d2
	move.b %d2,0x18063
	bra.s loop
)";

TEST(QlStates, SaveRunLoadRunGivesTheSameMachine)
{
	asm_program program;
	// the level 2 autovector (0x68) points at the frame handler below the vectors
	ASSEMBLE_OR_SKIP(ASM_M68000,
	                 std::string("\t.long 0x3f000\n\t.long start\n\t.org 0x68\n\t.long frame\n\t.org 0x400\n") +
	                     "frame:\n\tmove.b #0xff,0x18021\n\taddq.l #1,0x3f800\n\trte\nstart:\n" + busy_source,
	                 0, program);
	ql_roms roms(program.bytes, ipc_link_program);
	fixed_host_clock host(1600000000);
	ql_machine m("ql", roms.setup());
	m.run_frames(20);
	file_error openerr = FILERR_NONE;
	ASSERT_EQ(state_save_file(m, "state_directory", "a.sta", &openerr), STATERR_NONE);
	m.run_frames(100);
	const auto first = state_entries(m);
	const rendered first_picture(m);
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "a.sta", FOPEN_READ, &file), FILERR_NONE);
	ASSERT_EQ(state_read_file(m, file), STATERR_NONE);
	voxa_file_close(file);
	m.run_frames(100);
	const auto second = state_entries(m);
	const rendered second_picture(m);
	ASSERT_EQ(first.size(), second.size());
	bool chip_state = false;
	for (size_t i = 0; i < first.size(); i++)
	{
		EXPECT_TRUE(first[i].second == second[i].second) << first[i].first;
		chip_state = chip_state || first[i].first.find("zx8302->ctr") != std::string::npos;
	}
	EXPECT_TRUE(chip_state) << "the ZX8302's state is saved";
	bool same = true;
	for (int y = 0; y < 256; y++)
		for (int x = 0; x < 512; x++)
			same = same && first_picture.at(x, y) == second_picture.at(x, y);
	EXPECT_TRUE(same) << "the same picture";
	EXPECT_GT(peek(m, 0x3f803), 0) << "frame interrupts were taken";
}

} // namespace
