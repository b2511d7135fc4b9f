// The PROF-80 with and without its GRIP card, the PROF-180X and the CCS
// 2422 and 2810, booted from Z80 programs of ours (prof80rom.h): the MMU,
// the latches and floppy motors, a sector read through the uPD765, the
// uPD1990AC's time, the host handshake, the keyboard scanner, the bitmap
// display, the STI's timer interrupts, refused floppy images, the 2422's
// terminal and the 2810's UART.
#include "imddisc.h"
#include "prof80rom.h"
#include "systest.h"

#include "drux/machine/terminal.h"
#include "emu/memory.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::vector<uint8_t> z80(const std::string &source, uint32_t org = 0)
{
	return sys_assemble(ASM_Z80, source, org);
}

// A standard DSK image: one side, the tracks given, one 512-byte sector
// (ID 0/0/1/2) a track whose bytes are track * 16 + offset.
std::string dsk_image(int tracks)
{
	std::string image(256, '\0');
	image.replace(0, 34, "MV - CPCEMU Disk-File\r\nDisk-Info\r\n");
	image[48] = char(tracks);
	image[49] = 1;
	image[50] = 0x00;
	image[51] = 0x03;   // 256 + 512 bytes a track
	for (int t = 0; t < tracks; t++)
	{
		std::string track(0x300, '\0');
		track.replace(0, 12, "Track-Info\r\n");
		track[16] = char(t);
		track[20] = 2;
		track[21] = 1;
		track[22] = 0x4e;
		track[23] = char(0xe5);
		track[24] = char(t);
		track[25] = 0;
		track[26] = 1;
		track[27] = 2;
		track[30] = 0x00;
		track[31] = 0x02;
		for (int i = 0; i < 512; i++)
			track[256 + i] = char(t * 16 + i);
		image += track;
	}
	return image;
}

sys_setup prof80_setup(const std::string &disk = dsk_image(2))
{
	sys_setup how;
	how.roms = { { "prof80v17.z7", z80(prof80_boot_source()) }, { "grip31.z2", z80(grip_source()) },
		         { "grip562.z2", z80(grip_source()) } };
	how.media.push_back({ "flop1", "disk.dsk", disk });
	return how;
}

address_space *space_of(sys_machine &m, const char *cpu, int space)
{
	return device_get_space(machine_find_device(m, cpu), space);
}

uint8_t host_in(sys_machine &m, offs_t port) { return memory_read_byte_8le(space_of(m, "z1", ADDRESS_SPACE_IO), port); }
void host_out(sys_machine &m, offs_t port, uint8_t data)
{
	memory_write_byte_8le(space_of(m, "z1", ADDRESS_SPACE_IO), port, data);
}
uint8_t host_peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(space_of(m, "z1", ADDRESS_SPACE_PROGRAM), a); }
void host_poke(sys_machine &m, offs_t a, uint8_t data)
{
	memory_write_byte_8le(space_of(m, "z1", ADDRESS_SPACE_PROGRAM), a, data);
}
uint8_t card_peek(sys_machine &m, offs_t a)
{
	return memory_read_byte_8le(space_of(m, "grip_z1", ADDRESS_SPACE_PROGRAM), a);
}
uint8_t card_in(sys_machine &m, offs_t port)
{
	return memory_read_byte_8le(space_of(m, "grip_z1", ADDRESS_SPACE_IO), port);
}
void card_out(sys_machine &m, offs_t port, uint8_t data)
{
	memory_write_byte_8le(space_of(m, "grip_z1", ADDRESS_SPACE_IO), port, data);
}

attotime ms(int n) { return attotime_make(n / 1000, ATTOSECONDS_PER_SECOND / 1000 * (n % 1000)); }

/* ----- the board ----- */

TEST(Prof80, EveryBlockReadsTheBootRomAfterReset)
{
	sys_machine m("prof80", prof80_setup());
	for (int b = 0; b < 16; b++)
	{
		SCOPED_TRACE(b);
		EXPECT_EQ(host_peek(m, offs_t(b) * 0x1000 + 0xfff), (b & 1) ? 0xb1 : 0xa0);
		EXPECT_EQ(host_peek(m, offs_t(b) * 0x1000), (b & 1) ? 0x00 : 0x06);   // LD B,n: the program's first byte
	}
}

// The boot ROM options: v1.7 unless another is asked for.
TEST(Prof80, BiosOptionsChooseTheBootRom)
{
	const struct
	{
		const char *bios;
		uint8_t     marker;
	} cases[] = { { "", 0x17 }, { "v15", 0x15 }, { "v16", 0x16 }, { "v17", 0x17 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.bios);
		sys_setup how = prof80_setup();
		for (const char *name : { "prof80v15.z7", "prof80v16.z7", "prof80v17.z7" })
		{
			std::vector<uint8_t> rom = how.roms["prof80v17.z7"];
			rom.resize(0x2000);
			rom[0x1ffe] = uint8_t((name[7] - '0') << 4 | (name[8] - '0'));   // 0x15, 0x16, 0x17
			how.roms[name] = rom;
		}
		if (c.bios[0] != 0)
			how.options.push_back({ "bios", c.bios });
		sys_machine m("prof80g31", how);
		EXPECT_EQ(host_peek(m, 0x1ffe), c.marker);
	}
}

TEST(Prof80, MmuCodesMapRamQuartersOrNothing)
{
	sys_machine m("prof80", prof80_setup());
	m.run_frames(10);
	ASSERT_EQ(host_peek(m, 0x8220), 0x5a) << "our boot program did not finish";
	// blocks 2 and 10 both have code 11: the same 4 KB
	host_poke(m, 0x2345, 0x77);
	EXPECT_EQ(host_peek(m, 0xa345), 0x77);
	// only the low four bits are kept: 0x1B is code 11
	host_out(m, 0x10de, 0x1b);
	host_poke(m, 0x9001, 0x55);
	EXPECT_EQ(host_peek(m, 0x1001), 0x55);
	// code 10 is the next quarter: block 9 no longer meets block 1
	host_out(m, 0x90df, 0x0a);
	EXPECT_NE(host_peek(m, 0x9001), 0x55);
	for (uint8_t code : { 1, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15 })
	{
		SCOPED_TRACE(int(code));
		host_out(m, 0x30de, code);
		m.clear_log();
		// an address of its own for each code: an unmapped address logs once
		EXPECT_EQ(host_peek(m, 0x3000 + code), 0);
		EXPECT_NE(m.log().find("unmapped program memory byte read"), std::string::npos) << m.log();
	}
	// latch B7 = 0 brings the boot ROM back everywhere
	host_out(m, 0xd8, 0x3e);
	EXPECT_EQ(host_peek(m, 0x3fff), 0xb1);
}

bool motors_stopped(sys_machine &m) { return (host_in(m, 0xdb) & 0x01) != 0; }

TEST(Prof80, FloppyMotorsStopAfterTheirDelayOrAtOnce)
{
	sys_machine m("prof80", prof80_setup());
	m.run_frames(10);
	ASSERT_FALSE(motors_stopped(m));
	host_out(m, 0xd8, 0xe2);   // A6 = 1: stop in 7.479 s
	m.run_seconds(5);
	host_out(m, 0xd8, 0xe2);   // again: the delay starts over
	m.run_for(ms(7400));
	EXPECT_FALSE(motors_stopped(m));
	m.run_for(ms(100));
	EXPECT_TRUE(motors_stopped(m));
	// A6 = 0 starts them and cancels a pending stop
	host_out(m, 0xd8, 0x62);
	EXPECT_FALSE(motors_stopped(m));
	host_out(m, 0xd8, 0xe2);
	m.run_seconds(2);
	host_out(m, 0xd8, 0x62);
	m.run_seconds(8);
	EXPECT_FALSE(motors_stopped(m));
	// B4 = 0 stops them at the next service, even with A6 = 0 in the same write
	host_out(m, 0xd8, 0x68);
	EXPECT_FALSE(motors_stopped(m));
	m.run_for(ms(1));
	EXPECT_TRUE(motors_stopped(m));
}

TEST(Prof80, StatusShowsDriveZerosIndexHole)
{
	sys_machine m("prof80", prof80_setup());
	std::set<int> seen;
	for (int i = 0; i < 400; i++)
	{
		m.run_for(ms(1));
		seen.insert(host_in(m, 0xda));
	}
	EXPECT_EQ(seen, (std::set<int>{ 0x01, 0x21 }));
}

TEST(Prof80, OurRomReadsASectorAndSetsTheClock)
{
	sys_machine m("prof80", prof80_setup());
	m.run_frames(10);
	ASSERT_EQ(host_peek(m, 0x8220), 0x5a) << "our boot program did not finish";
	for (int i = 0; i < 512; i++)
		ASSERT_EQ(host_peek(m, offs_t(0x8000 + i)), uint8_t(i)) << i;
	// the end of the track: C, H, R, N of the result name the next cylinder
	EXPECT_EQ(host_peek(m, 0x8203), 1);
	EXPECT_EQ(host_peek(m, 0x8204), 0);
	EXPECT_EQ(host_peek(m, 0x8205), 1);
	EXPECT_EQ(host_peek(m, 0x8206), 2);
	const uint8_t time[5] = { 0x56, 0x34, 0x12, 0x21, 0x93 };
	for (int i = 0; i < 5; i++)
		EXPECT_EQ(host_peek(m, offs_t(0x8210 + i)), time[i]) << i;
}

// Cut and overlong floppy images: a refusal that says why where the format
// can tell, and (under AddressSanitizer) nothing read outside the file.
TEST(Prof80, RefusesCutAndOverlongFloppyImages)
{
	const std::string imd = imd_disc(), dsk = dsk_image(2);
	const struct
	{
		const char *name;
		std::string image, message;
	} cases[] = {
		{ "cut.imd", imd.substr(0, imd.size() / 2 + 7), "Invalid IMD file: a track's sectors are cut short" },
		{ "long.imd", imd + std::string(64, '\xff'), "Invalid IMD file: a track of unknown mode" },
		{ "cut.dsk", dsk.substr(0, 200), "Invalid DSK file: the disk information block is cut short" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		sys_setup how = prof80_setup();
		how.media = { { "flop1", c.name, c.image } };
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("prof80", how), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
	}
	// a DSK whose header is whole opens; the missing sector bytes read as filler
	sys_machine m("prof80", prof80_setup(dsk.substr(0, 256 + 256 + 100)));
	m.run_frames(10);
	ASSERT_EQ(host_peek(m, 0x8220), 0x5a) << "our boot program did not finish";
	EXPECT_EQ(host_peek(m, 0x8000 + 99), 99);
}

/* ----- the GRIP card ----- */

TEST(Grip, HostAndCardTradeBytesThroughThePpi)
{
	sys_machine m("prof80g31", prof80_setup());
	EXPECT_EQ(host_in(m, 0xc0), 0x40);   // until the firmware writes port C
	m.run_frames(90);
	EXPECT_NE(host_in(m, 0xc0), 0x40);
	for (uint8_t b : { 0x00, 0x41, 0x7f, 0xa5 })
	{
		SCOPED_TRACE(int(b));
		host_out(m, 0x12c1, b);   // the port repeats over the high byte
		m.run_for(ms(2));
		EXPECT_NE(host_in(m, 0xc0) & 0x40, 0) << "no byte waits for the host";
		EXPECT_EQ(host_in(m, 0xc1), uint8_t(b + 1));
	}
}

TEST(Grip, KeysAreDeliveredOnceWithTheirModifiers)
{
	sys_machine m("prof80g31", prof80_setup());
	m.run_frames(90);
	auto hold = [&](std::initializer_list<input_item_id> keys) {
		m.release_all();
		for (input_item_id k : keys)
			m.press(k);
		m.run_frames(10);
	};
	const struct
	{
		std::initializer_list<input_item_id> keys;
		uint8_t code;
	} cases[] = {
		{ { ITEM_ID_A }, 0x61 },
		{ { ITEM_ID_A, ITEM_ID_LSHIFT }, 0x41 },
		{ { ITEM_ID_A, ITEM_ID_RCONTROL, ITEM_ID_LSHIFT }, 0x01 },
		{ { ITEM_ID_1 }, 0x31 },
	};
	int count = 0;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.code));
		hold({});
		hold(c.keys);
		count++;
		EXPECT_EQ(card_peek(m, 0x4030), c.code);
		EXPECT_EQ(card_peek(m, 0x4031), count) << "one delivery per press";
	}
	// while the firmware leaves the key unread (kbf 1) nothing else comes
	hold({});
	host_out(m, 0xc1, 0xf2);
	hold({ ITEM_ID_A });
	hold({ ITEM_ID_S });
	EXPECT_EQ(card_peek(m, 0x4031), count);
	host_out(m, 0xc1, 0xf3);
	m.run_for(ms(1));
	EXPECT_EQ(card_peek(m, 0x4030), 0x61) << "the key waiting in the PPI";
	EXPECT_EQ(card_peek(m, 0x4031), count + 1);
	m.run_frames(10);
	EXPECT_EQ(card_peek(m, 0x4030), 0x73);
	EXPECT_EQ(card_peek(m, 0x4031), count + 2);
}

// The firmware's bitmap: byte = address low ^ (address high & 0x7F), shown
// 80 bytes a row, 8 lines a row, least significant bit leftmost.
sys_picture grip_bitmap()
{
	return sys_computed_picture(640, 480, [](int x, int y) {
		const uint32_t ma = uint32_t((y / 8) * 80 + x / 8);
		const uint32_t address = ((ma << 3) | uint32_t(y & 7)) & 0xffff;
		const uint8_t data = uint8_t((address & 0xff) ^ ((address >> 8) & 0x7f));
		return ((data >> (x % 8)) & 1) ? 0xffffffu : 0u;
	});
}

TEST(Grip, FrameIsTheFirmwaresBitmapAndFlashBlanksIt)
{
	sys_machine m("prof80g31", prof80_setup());
	m.run_frames(90);
	EXPECT_EQ(card_peek(m, 0x4010), 0x11) << "page 0 at 0x8000";
	EXPECT_EQ(card_peek(m, 0x4011), 0x22) << "page 1 at 0x8000";
	EXPECT_EQ(sys_picture_difference(sys_frame(m), grip_bitmap()), "");
	host_out(m, 0xc1, 0xf0);
	m.run_frames(2);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), sys_computed_picture(640, 480, [](int, int) { return 0u; })), "");
	host_out(m, 0xc1, 0xf1);
	m.run_frames(2);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), grip_bitmap()), "");
}

TEST(Grip, StatusJumpersAndTheFiveSixTwoPorts)
{
	const struct
	{
		const char *system;
		uint8_t     vol0_level;   // J3A = 2 after a write of 0x80 to port 0x11
		bool        blanks;
	} cases[] = { { "prof80g31", 0x10, true }, { "prof80g562", 0x00, false } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		sys_machine m(c.system, prof80_setup());
		m.run_frames(90);
		ASSERT_TRUE(sys_set_field(m, "GRIP-J3A", 0x07, 1));
		EXPECT_EQ(card_in(m, 0x40), 0x10);
		ASSERT_TRUE(sys_set_field(m, "GRIP-J3A", 0x07, 2));
		card_out(m, 0x11, 0x80);
		EXPECT_EQ(card_in(m, 0x40), c.vol0_level);
		card_out(m, 0x16, 0x80);
		m.run_frames(2);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), grip_bitmap()).empty(), !c.blanks);
	}
}

TEST(Grip, StiTimerInterruptsArriveAtTheFirmwaresRate)
{
	sys_machine m("prof80g31", prof80_setup());
	m.run_frames(90);
	const auto ticks = [&] { return card_peek(m, 0x4020) | (card_peek(m, 0x4021) << 8); };
	const int before = ticks();
	EXPECT_GT(before, 0);
	m.run_seconds(2);
	EXPECT_NEAR(ticks() - before, 200, 1);
	EXPECT_EQ(card_peek(m, 0x4022) | (card_peek(m, 0x4023) << 8), 0) << "a wrong vector";
}

/* ----- PROF-180X and CCS ----- */

TEST(Prof180x, LastMonitorCoversTheRegionAndIoReadsFF)
{
	sys_setup how;
	std::vector<uint8_t> epmon3 = z80(prof180x_monitor_source());
	epmon3.resize(0x10000);
	for (size_t i = 0x2000; i < epmon3.size(); i++)
		epmon3[i] = uint8_t(i * 7 + 3);
	how.roms = { { "epmon3.bin", epmon3 }, { "epmon2.bin", std::vector<uint8_t>(0x10000, 0x11) },
		         { "pmon.bin", std::vector<uint8_t>(0x4000, 0x22) } };
	sys_machine m("prof180x", how);
	const uint8_t *region = memory_region_base(m, "maincpu");
	EXPECT_TRUE(std::equal(epmon3.begin(), epmon3.end(), region));
	m.run_frames(2);
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x2002), 0x5a);
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x2000), 0xff) << "the I/O read";
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x2001), 0xc3);
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x1000), epmon3[0x1000]);
}

TEST(Ccs2422, PortTenBytesReachTheTerminal)
{
	sys_setup how;
	how.roms = { { "2422b.u24", z80(ccs2422_monitor_source()) } };
	sys_machine m("ccs2422", how);
	m.run_frames(5);
	running_device *term = machine_find_device(m, TERMINAL_TAG);
	const auto row = [&](int r, int n) {
		std::string s;
		for (int x = 0; x < n; x++)
			s += char(terminal_char_at(term, x, r));
		return s;
	};
	EXPECT_EQ(row(0, 16), "CCS 2422 MONITOR");
	EXPECT_EQ(row(1, 6), "Passed");
}

TEST(Ccs2422, SysrunReadsThePortTenBytes)
{
	temp_dir dir;
	const std::vector<uint8_t> monitor = z80(ccs2422_monitor_source());
	std::string rom(monitor.begin(), monitor.end());
	rom.resize(0x800);
	ASSERT_TRUE(dir.write("ccs2422/2422b.u24", rom));
	ASSERT_TRUE(dir.write("ccs2422/2422.u23", std::string(0x100, '\0')));
	ASSERT_TRUE(dir.write("ccs2422/2422.u22", std::string(0x100, '\0')));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "ccs2422 -rompath . -out 10:io -frames 50"));
}

// Each board is a driver source of its own: no brothers, and the listings
// name its file.
TEST(Ccs, EachBoardHasItsOwnSource)
{
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	temp_dir dir;
	int status = 0;
	EXPECT_EQ(sys_drux(dir.path(), "-listsource 'ccs*'", &status), "ccs2422          ccs2422.cpp\n"
	                                                                  "ccs2810          ccs2810.cpp\n");
	for (const char *board : { "ccs2422", "ccs2810" })
	{
		SCOPED_TRACE(board);
		const std::string name = board;
		EXPECT_EQ(sys_drux(dir.path(), "-listbrothers " + name, &status),
		          name + " ... other drivers in " + name + ".cpp:\n");
		EXPECT_NE(sys_listxml(board).find("<machine name=\"" + name + "\" sourcefile=\"" + name + ".cpp\""),
		          std::string::npos);
	}
}

TEST(Ccs2810, TopTwoKilobytesReadFFAndTheUartAnswers)
{
	sys_setup how;
	how.roms = { { "ccs2810_u8.bin", z80(ccs2810_monitor_source(), 0xf000) } };
	sys_machine m("ccs2810", how);
	m.run_frames(5);
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x0103), 0x5a) << "our monitor did not finish";
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x0100), 0xff);
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0xfabc), 0xff);
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x0101), 0x5a) << "the UART's scratch register";
	EXPECT_EQ(sys_picture_difference(sys_frame(m), sys_computed_picture(640, 480, [](int, int) { return 0u; })), "");
}

} // namespace
