// The Elwro 800 Junior on the ROM and PROMs of elwrorom.h: the I/O PROM's
// device selects and the keyboard rows, the memory PROM's maps with the
// screen moved to E000 and the NMI opcode at 0066, the Spectrum screen, a
// uPD765 sector and a TAP block read by our routines, and bad media.
#include "elwrorom.h"
#include "floppytest.h"
#include "shortdisks.h"
#include "systest.h"

#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "emu/driver.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

namespace {

sys_setup elwro_setup(const std::vector<sys_setup::medium> &media = {})
{
	sys_setup how;
	how.roms = { { "bas04.epr", sys_assemble(ASM_Z80, elwrorom::rom_source()) },
		         { "bas14.epr", std::vector<uint8_t>(0x2000, 0x14) },
		         { "bootv.epr", std::vector<uint8_t>(0x2000, 0xb0) },
		         { "junior_io_prom.bin", elwrorom::io_prom() },
		         { "junior_mem_prom.bin", elwrorom::mem_prom() } };
	how.media = media;
	return how;
}

bool run_to_phase(sys_machine &m, uint8_t phase, int frames = 50)
{
	for (int i = 0; i < frames && sys_peek(m, elwrorom::kPhase) != phase; i++)
		m.run_frames(1);
	return sys_peek(m, elwrorom::kPhase) == phase;
}

uint32_t spectrum_colour(int pen)
{
	const uint32_t level = (pen & 8) ? 0xff : 0xbf;
	return ((pen & 2) ? level << 16 : 0) | ((pen & 4) ? level << 8 : 0) | ((pen & 1) ? level : 0);
}

// A Spectrum screen of these bytes in the 352 x 296 frame, border red.
sys_picture spectrum_screen(uint8_t (*pixels)(int), uint8_t (*attr)(int))
{
	return sys_computed_picture(352, 296, [=](int x, int y) {
		const int px = x - 48, py = y - 48;
		if (px < 0 || px >= 256 || py < 0 || py >= 192)
			return spectrum_colour(2);
		const int offset = ((py & 0xc0) << 5) | ((py & 7) << 8) | ((py & 0x38) << 2) | (px >> 3);
		const uint8_t a = attr((py >> 3) * 32 + (px >> 3));
		const int bright = (a >> 3) & 8;
		const bool ink = (pixels(offset) >> (7 - (px & 7))) & 1;
		return spectrum_colour(ink ? (a & 7) + bright : ((a >> 3) & 7) + bright);
	});
}

TEST(Elwro800, Record)
{
	sys_expect_record("elwro800", "0", 0, { "800 Junior", "Elwro", "1986", "junior_io_prom.bin",
		                                     "junior_mem_prom.bin", "bootv.epr", "Computer network ID" });
}

// The I/O PROM selects by port AND 0x1FF: the ULA port reads the rows of
// the clear high-byte bits, "LINE8" for bit 7 clear and "LINE9" for the
// low byte FB; a memory-map write with bit 4 gives the network ID instead.
TEST(Elwro800, KeyboardRowsAndDeviceSelects)
{
	sys_machine m("elwro800", elwro_setup());
	ASSERT_TRUE(run_to_phase(m, 1));
	m.press(ITEM_ID_Z);      // "LINE0" bit 1
	m.press(ITEM_ID_A);      // "LINE1" bit 0
	m.press(ITEM_ID_UP);     // "LINE9" bit 2
	m.press(ITEM_ID_0_PAD);  // "LINE8" bit 0
	m.run_frames(1);
	const struct
	{
		offs_t port;
		uint8_t value;
	} reads[] = {
		{ 0xfefe, 0xfd },   // "LINE0" only
		{ 0xfdfe, 0xfe },   // "LINE1"
		{ 0xfcfe, 0xfc },   // both
		{ 0xfefb, 0xf9 },   // "LINE0" and "LINE9"
		{ 0xff7e, 0xfe },   // "LINE8"
		{ 0xfffe, 0xff },   // none
		{ 0xfe01, 0x00 },   // no device: 0
		{ 0x00fd, 0x00 },   // the memory-map select reads 0
	};
	for (const auto &r : reads)
		EXPECT_EQ(sys_in(m, r.port), r.value) << std::hex << r.port;
	EXPECT_NE(m.log().find("Unmapped I/O read: fe01"), std::string::npos);
	sys_out(m, 0x0001, 0x55);
	EXPECT_NE(m.log().find("Unmapped I/O write: 0001 55"), std::string::npos);
	// the network ID switch, default "1", then "17"
	sys_out(m, 0x00fd, 0x10);
	EXPECT_EQ(sys_in(m, 0xfefe), 0x01);
	EXPECT_NE(m.log().find("Reading network number"), std::string::npos);
	ASSERT_TRUE(sys_set_field(m, "NETWORK ID", 0x3f, 0x11));
	EXPECT_EQ(sys_in(m, 0xfefe), 0x11);
	sys_out(m, 0x00fd, 0x00);
	EXPECT_EQ(sys_in(m, 0xfefe), 0xfd);
	// the 8255 at (NOT port) AND 3: the control word through xx1C, port A
	// (the joystick, active high) through xx1F
	m.release_all();
	m.run_frames(1);
	sys_out(m, 0x001c, 0x90);
	EXPECT_EQ(sys_in(m, 0x001f), 0x00);
	m.joystick(ITEM_ID_BUTTON1, 1);
	m.run_frames(1);
	EXPECT_EQ(sys_in(m, 0x001f), 0x10);
}

// The ROM's screen at 4000; the second BASIC ROM at 2000 and the boot ROM
// (map 80) at 0, neither written.
TEST(Elwro800, ScreenAndRomMaps)
{
	sys_machine m("elwro800", elwro_setup());
	ASSERT_TRUE(run_to_phase(m, 1));
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), spectrum_screen(elwrorom::main_pixels, elwrorom::main_attr)), "");
	EXPECT_EQ(sys_peek(m, 0x2000), 0x14);
	sys_poke(m, 0x2000, 0x00);
	EXPECT_EQ(sys_peek(m, 0x2000), 0x14);
	sys_out(m, 0x00fd, 0x80);
	EXPECT_EQ(sys_peek(m, 0x0000), 0xb0);
	sys_poke(m, 0x0000, 0x00);
	EXPECT_EQ(sys_peek(m, 0x0000), 0xb0);
	EXPECT_EQ(sys_peek(m, 0x2000), 0x14);
	sys_out(m, 0x00fd, 0x00);
	EXPECT_EQ(sys_peek(m, 0x0000), 0xf3) << "the ROM's DI";
}

// Read Data of sector C1 through the ROM's polling routine.
TEST(Elwro800, DiskRoutineReadsASector)
{
	const std::string disk = dsk_image([](int s, int i) { return uint8_t(s * 31 + i); });
	sys_machine m("elwro800", elwro_setup({ { "flop1", "disk.dsk", disk } }));
	ASSERT_TRUE(run_to_phase(m, 1));
	sys_poke(m, elwrorom::kGo, 1);
	ASSERT_TRUE(run_to_phase(m, 2));
	for (int i = 0; i < 512; i++)
		ASSERT_EQ(sys_peek(m, offs_t(elwrorom::kSector + i)), uint8_t(i)) << i;
	EXPECT_EQ(sys_peek(m, elwrorom::kSector + 512), 0x00) << "no byte past the sector";
	EXPECT_EQ(sys_peek(m, elwrorom::kResult) & 0xc0, 0x40) << "ST0: ended at the end of the track, not TC";
}

// Port F8: each drive's motor runs while its bit is set (the motor line
// is active low).
TEST(Elwro800, FloppyMotorsRunWhileTheirBitsAreSet)
{
	const std::string disk = dsk_image([](int s, int i) { return uint8_t(s * 31 + i); });
	sys_machine m("elwro800", elwro_setup({ { "flop1", "a.dsk", disk }, { "flop2", "b.dsk", disk } }));
	const struct { uint8_t data; int line0, line1; } cases[] = {
		{ 0x08, 1, 1 }, { 0x09, 0, 1 }, { 0x0a, 1, 0 }, { 0x0b, 0, 0 }, { 0x03, 0, 0 }, { 0x00, 1, 1 },
	};
	for (const auto &c : cases)
	{
		sys_out(m, 0xf8, c.data);
		EXPECT_EQ(floppy_drive_get_motor_line(floppy_get_device(m.get(), 0)), c.line0) << int(c.data);
		EXPECT_EQ(floppy_drive_get_motor_line(floppy_get_device(m.get(), 1)), c.line1) << int(c.data);
	}
}

std::string tap_block(uint8_t flag, const std::vector<uint8_t> &data)
{
	std::string block;
	const size_t length = data.size() + 2;
	block += char(length & 0xff);
	block += char(length >> 8);
	uint8_t check = flag;
	block += char(flag);
	for (uint8_t d : data)
	{
		block += char(d);
		check ^= d;
	}
	block += char(check);
	return block;
}

// A data block of 16 bytes, read by the ROM's edge-timing loader through
// bit 6 of the ULA port, then the RAM step.
TEST(Elwro800, TapeRoutineLoadsATapBlockThenTheRamStep)
{
	std::vector<uint8_t> data;
	for (int i = 0; i < elwrorom::kTapeBytes - 2; i++)
		data.push_back(uint8_t(i * 37 + 3));
	sys_machine m("elwro800", elwro_setup({ { "cass", "code.tap", tap_block(0xff, data) } }));
	ASSERT_TRUE(run_to_phase(m, 1));
	sys_poke(m, elwrorom::kGo, 1);
	ASSERT_TRUE(run_to_phase(m, 2));
	running_device *cassette = machine_find_device(m, "cassette");
	ASSERT_NE(cassette, nullptr);
	cassette_change_state(cassette, CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	sys_poke(m, elwrorom::kGo, 2);
	ASSERT_TRUE(run_to_phase(m, 3, 250)) << "the block did not load";
	EXPECT_EQ(sys_peek(m, elwrorom::kTape), 0xff) << "flag";
	for (size_t i = 0; i < data.size(); i++)
		EXPECT_EQ(sys_peek(m, offs_t(elwrorom::kTape + 1 + i)), data[i]) << i;
	// the RAM step: map 40, the fetch at 0066 reads DF (RST 18h), a data read
	// the RAM's NOP; then map 20 shows the screen at E000
	sys_poke(m, elwrorom::kGo, 3);
	ASSERT_TRUE(run_to_phase(m, 4));
	EXPECT_EQ(sys_peek(m, elwrorom::kRead66), 0x00);
	EXPECT_EQ(sys_peek(m, elwrorom::kRst18), 0xaa);
	EXPECT_EQ(sys_peek(m, 0x0000), 0xf3) << "map 20: the BASIC ROM again";
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), spectrum_screen(elwrorom::alt_pixels, elwrorom::alt_attr)), "");
}

// Floppy images of odd sizes and tapes cut inside a block: refused with a
// message, or (a DSK that ends inside its second sector) loaded with only
// the whole sector on the disk.
TEST(Elwro800BadInput, MediaOfOddSizes)
{
	const struct
	{
		const char *slot, *file;
		std::string bytes;
		const char *message;
	} refused[] = {
		{ "flop1", "odd.dsk", std::string(1000, '\x11'), "Invalid image" },
		{ "flop1", "empty.dsk", std::string(), "Invalid image" },
		{ "cass", "cut.tap", std::string("\x00\x10\xff\x01\x02", 5), "the tape's data is corrupt or cut short" },
		{ "cass", "cut.tzx", std::string("ZXTape!\x1a\x01\x14\x10\xe8\x03", 13) + std::string("\x00\x02", 2),
		  "the tape's data is corrupt or cut short" },
	};
	for (const auto &c : refused)
	{
		SCOPED_TRACE(c.file);
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("elwro800", elwro_setup({ { c.slot, c.file, c.bytes } })), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
	}
	sys_machine m("elwro800", elwro_setup({ { "flop1", "short.dsk", short_dsk() } }));
	ASSERT_TRUE(run_to_phase(m, 1));
	sys_poke(m, elwrorom::kGo, 1);
	ASSERT_TRUE(run_to_phase(m, 2)) << "the read of a sector the image lacks ends";
}

} // namespace
