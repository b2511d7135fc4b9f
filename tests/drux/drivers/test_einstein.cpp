// The Tatung Einstein, its 80-column record and the Einstein 256 on a MOS
// ROM of ours (pasmo): the ROM switch, the keyboard through the AY, the
// interrupt mask port and a keyboard interrupt through the daisy chain,
// the drive select on the WD1770 (disks of ours), the 80-column board's
// RAM ports and status, and sysrun's status byte and last frame.
#include "einsteinrom.h"
#include "systest.h"

#include "drux/drivers/einstein.h"
#include "drux/devices/druxram.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/runloop.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

typedef std::vector<uint8_t> bytes;

bytes mos_rom()
{
	bytes rom = sys_assemble(ASM_Z80, einsteinrom::mos_source());
	EXPECT_FALSE(rom.empty());
	rom.resize(0x2000, 0xff);
	return rom;
}

sys_setup einstein_setup(const std::string &bios = "")
{
	sys_setup how;
	const bytes rom = mos_rom();
	how.roms = { { "mos12.i023", rom }, { "mos121.i023", rom }, { "tc256.rom", rom } };
	if (!bios.empty())
		how.options.push_back({ "bios", bios });
	return how;
}

einstein_state *state_of(sys_machine &m) { return static_cast<einstein_state *>(m.get()->driver_data); }
uint8_t *ram_of(sys_machine &m) { return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)); }

bool booted(sys_machine &m)
{
	m.run_frames(3);
	return sys_peek(m, einsteinrom::status_address) == 0;
}

TEST(Einstein, RecordsAndTheirRam)
{
	sys_expect_record("einstein", "0", 0, { "Einstein TC-01", "Tatung", "mos12.i023", "mos121.i023", "MOS 1.21" });
	sys_expect_record("einstei2", "einstein", 0, { "Einstein TC-01 + 80 column device", "charrom.rom" });
	sys_expect_record("einst256", "0", 0x8, { "Einstein 256", "tc256.rom" });
	for (const char *system : { "einstein", "einstei2", "einst256" })
	{
		sys_machine m(system, einstein_setup());
		EXPECT_EQ(druxram_get_size(machine_find_device(m, RAM_DEFAULT_TAG)), 0x10000u) << system;
		EXPECT_EQ(m.cpu()->clock, 4000000u);
		EXPECT_TRUE(booted(m)) << system;
	}
}

// Reads of 0000-7FFF come from the ROM until a write to port 24 and again
// after a second; writes there always reach RAM. MOS 1.2 leaves 2000-3FFF
// empty, MOS 1.21 fills it with a second copy.
TEST(Einstein, RomSwitchAndBiosImages)
{
	const struct { const char *bios; uint8_t at_2000; } cases[] = { { "mos12", 0xff }, { "mos121", 0xf3 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.bios);
		sys_machine m("einstein", einstein_setup(c.bios));
		ASSERT_TRUE(booted(m));
		EXPECT_EQ(sys_peek(m, 0x0000), 0xf3) << "our ROM's DI";
		EXPECT_EQ(sys_peek(m, 0x2000), c.at_2000);
		EXPECT_EQ(sys_peek(m, 0x4000), 0xff);
		sys_poke(m, 0x0000, 0x12);
		sys_poke(m, 0x7fff, 0x34);
		EXPECT_EQ(ram_of(m)[0x0000], 0x12);
		EXPECT_EQ(sys_peek(m, 0x0000), 0xf3);
		sys_out(m, 0x24, 0x00);
		EXPECT_EQ(sys_peek(m, 0x0000), 0x12);
		EXPECT_EQ(sys_peek(m, 0x7fff), 0x34);
		sys_out(m, 0xa524, 0xff);   // the high byte is not decoded
		EXPECT_EQ(sys_peek(m, 0x0000), 0xf3);
		sys_poke(m, 0x8000, 0x56);
		EXPECT_EQ(ram_of(m)[0x8000], 0x56);
	}
}

// AY register 14 selects rows (0 bits), register 15 reads their AND.
TEST(Einstein, KeyboardRowsThroughTheAy)
{
	sys_machine m("einstein", einstein_setup());
	ASSERT_TRUE(booted(m));
	auto scan = [&](uint8_t rows) {
		sys_out(m, 0x02, 14);
		sys_out(m, 0x03, rows);
		sys_out(m, 0x02, 15);
		return sys_in(m, 0x02);
	};
	m.press(ITEM_ID_Z);   // LINE7 bit 6
	m.press(ITEM_ID_I);   // LINE1 bit 0
	m.run_frames(1);
	EXPECT_EQ(scan(0x7f), 0xbf) << "LINE7 only";
	EXPECT_EQ(scan(0xfd), 0xfe) << "LINE1 only";
	EXPECT_EQ(scan(0x7d), 0xbe);
	EXPECT_EQ(scan(0xff), 0xff) << "no row";
	EXPECT_EQ(scan(0xbf), 0xff) << "LINE6: nothing pressed";
}

// Port 20: buttons in bits 0-1, printer BUSY, paper end and fault in 2-4,
// GRPH, CONTROL and SHIFT in 5-7, all active low; reading it clears the
// keyboard request.
TEST(Einstein, InterruptMaskPortAndKeyboardRequest)
{
	sys_machine m("einstein", einstein_setup());
	ASSERT_TRUE(booted(m));
	const uint8_t idle = sys_in(m, 0x20);
	EXPECT_EQ(idle & 0xe3, 0xe3);
	m.press(ITEM_ID_LSHIFT);
	m.run_frames(1);
	EXPECT_EQ(sys_in(m, 0x20) & 0xe3, 0x63);
	m.press(ITEM_ID_LSHIFT, false);

	sys_out(m, 0x20, 0x01);   // keyboard interrupt off: the request stays
	m.press(ITEM_ID_Q);
	m.run_frames(2);
	einstein_state *state = state_of(m);
	EXPECT_EQ(state->irq_pending & 1, 1);
	EXPECT_EQ(state->irq_enabled & 1, 0);
	sys_in(m, 0x20);
	EXPECT_EQ(state->irq_pending & 1, 0);
	const std::string log = m.log();
	EXPECT_NE(log.find("key int is disabled"), std::string::npos);
}

// A held key raises the keyboard request every 20 ms; with the interrupt
// enabled our routine behind vector F7 takes it (and nothing else comes);
// disabled, or with no key, nothing arrives.
TEST(Einstein, KeyboardInterruptThroughTheDaisyChain)
{
	const struct { bool key, enabled; int want_min, want_max; } cases[] = {
		{ true, true, 8, 12 }, { true, false, 0, 0 }, { false, true, 0, 0 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "key " << c.key << " enabled " << c.enabled);
		sys_machine m("einstein", einstein_setup());
		ASSERT_TRUE(booted(m));
		if (!c.enabled)
			sys_out(m, 0x20, 0x01);
		if (c.key)
			m.press(ITEM_ID_SPACE);
		m.run_frames(10);
		const int count = sys_peek(m, einsteinrom::keyboard_count);
		EXPECT_GE(count, c.want_min);
		EXPECT_LE(count, c.want_max);
		EXPECT_EQ(sys_peek(m, einsteinrom::wrong_vector), 0) << "only vector F7";
	}
}

// The CTC's interrupt output reaches the Z80 too: channel 0 as a timer
// with vector 00 lands on our routine for the other vectors.
TEST(Einstein, CtcInterruptsThroughTheChain)
{
	sys_machine m("einstein", einstein_setup());
	ASSERT_TRUE(booted(m));
	sys_out(m, 0x28, 0x00);   // vector base 00
	sys_out(m, 0x28, 0x87);   // interrupt, timer, prescaler 16, a constant follows
	sys_out(m, 0x28, 0x40);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));   // before the next keyboard scan
	EXPECT_EQ(sys_peek(m, einsteinrom::wrong_vector), 0xee);
	EXPECT_EQ(sys_peek(m, einsteinrom::keyboard_count), 0);
}

// The daisy devices answer their vectors and stay pending until the source
// is cleared or disabled.
TEST(Einstein, DaisyDevicesAndVectors)
{
	sys_machine m("einstein", einstein_setup());
	ASSERT_TRUE(booted(m));
	const struct { const char *tag; int bit, vector; } cases[] = {
		{ "keyboard_daisy", 1, 0xf7 }, { "adc_daisy", 2, 0xfb }, { "fire_daisy", 4, 0xfd } };
	einstein_state *state = state_of(m);
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.tag);
		running_device *device = machine_find_device(m, c.tag);
		ASSERT_NE(device, nullptr);
		auto irq_state = reinterpret_cast<int (*)(running_device *)>(device_config_get_info_fct(device->baseconfig, DEVICE_INFO_IRQ_STATE));
		auto irq_ack = reinterpret_cast<int (*)(running_device *)>(device_config_get_info_fct(device->baseconfig, DEVICE_INFO_IRQ_ACK));
		const int saved_pending = state->irq_pending, saved_enabled = state->irq_enabled;
		state->irq_pending = c.bit;
		state->irq_enabled = 0;
		EXPECT_EQ(irq_state(device), 0) << "disabled";
		state->irq_enabled = 7;
		EXPECT_EQ(irq_state(device), 1);
		EXPECT_EQ(irq_ack(device), c.vector);
		EXPECT_EQ(irq_state(device), 1) << "the acknowledge clears nothing";
		state->irq_pending = saved_pending;
		state->irq_enabled = saved_enabled;
	}
}

/* ----- the floppy drives ----- */

// A DSK image of one track on each of its sides, one 256-byte sector 1 per
// side, every byte 0x10 x drive + side.
std::string two_sided_disk(int drive, int sides)
{
	std::string disk = "MV - CPCEMU Disk-File\r\nDisk-Info\r\n";
	disk.resize(0x30, '\0');
	disk += char(1);
	disk += char(sides);
	disk += std::string("\x00\x02", 2);   // 0x200 bytes a track
	disk.resize(0x100, '\0');
	for (int side = 0; side < sides; side++)
	{
		std::string track = "Track-Info\r\n";
		track.resize(0x10, '\0');
		track += char(0);      // track
		track += char(side);
		track += std::string(2, '\0');
		track += char(1);      // 256-byte sectors
		track += char(1);
		track += char(0x4e);
		track += char(0xe5);
		track += std::string{ 0, char(side), 1, 1, 0, 0, 0, 0 };
		track.resize(0x100, '\0');
		track += std::string(256, char(0x10 * drive + side));
		disk += track;
	}
	return disk;
}

// The first byte of sector 1 through the WD1770 at 18-1B (read sector with
// the machine run while it is busy), or -1.
int read_first_byte(sys_machine &m)
{
	sys_out(m, 0x1a, 1);
	sys_out(m, 0x18, 0x80);
	for (int i = 0; i < 2000; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10000));
		const uint8_t status = sys_in(m, 0x18);
		if (status & 0x02)
		{
			const int first = sys_in(m, 0x1b);
			for (int k = 0; k < 2000 && (sys_in(m, 0x18) & 1); k++)
			{
				if (sys_in(m, 0x18) & 0x02)
					sys_in(m, 0x1b);
				m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100000));
			}
			return first;
		}
		if (!(status & 0x01) && i > 10)
			return -1;
	}
	return -1;
}

// Drive select: bits 0-3 pick a drive, the highest set bit winning; bit 4
// is the side, taken only when a selected drive is configured double-sided.
TEST(Einstein, DriveSelectAndSides)
{
	// clang-format off
	const struct { uint32_t config; std::vector<uint8_t> writes; int want; } cases[] = {
		{ 0x00, { 0x01 },       0x00 },
		{ 0x01, { 0x11 },       0x01 },   // drive 0, side 1
		{ 0x00, { 0x11 },       0x00 },   // single-sided: the side stays
		{ 0x01, { 0x11, 0x01 }, 0x00 },   // back to side 0
		{ 0x02, { 0x11 },       0x00 },   // drive 0 is single-sided
		{ 0x00, { 0x03 },       0x10 },   // drive 1 wins
		{ 0x02, { 0x13 },       0x11 },
		{ 0x00, { 0x02 },       0x10 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "config " << c.config << " last " << std::hex << int(c.writes.back()));
		sys_setup how = einstein_setup();
		how.media = { { "flop1", "a.dsk", two_sided_disk(0, 2) }, { "flop2", "b.dsk", two_sided_disk(1, 2) } };
		sys_machine m("einstein", how);
		for (uint32_t bit = 1; bit < 0x10; bit <<= 1)
			ASSERT_TRUE(sys_set_field(m, "config", bit, c.config & bit));
		machine_schedule_soft_reset(m);
		m.run_frames(1);
		ASSERT_TRUE(booted(m));
		for (uint8_t w : c.writes)
			sys_out(m, 0x23, w);
		EXPECT_EQ(read_first_byte(m), c.want);
	}
}

/* ----- the 80-column board ----- */

// OUT (C) puts B on the high address byte: the low eight bits of the RAM
// index; the port's bits 2-0 are the high three.
TEST(Einstein80Column, RamPortsTakeTheHighAddressByte)
{
	{
		sys_machine m("einstei2", einstein_setup());
		ASSERT_TRUE(booted(m));
		uint8_t *ram = state_of(m)->col80_ram;
		sys_out(m, 0x1241, 0x5a);
		EXPECT_EQ(ram[0x112], 0x5a);
		ram[0x712] = 0xa5;
		EXPECT_EQ(sys_in(m, 0x1247), 0xa5);
		ram[0x7ff] = 0x3c;
		EXPECT_EQ(sys_in(m, 0xff47), 0x3c);
		EXPECT_EQ(ram[0x000], 0x00);
	}
	// the plain Einstein has nothing there
	sys_machine plain("einstein", einstein_setup());
	EXPECT_EQ(sys_in(plain, 0x1247), uint8_t(sys_io(plain)->unmap));
}

// Port 4C: bit 0 the 80-column screen's VBLANK, bits 1-2 the switches.
TEST(Einstein80Column, StatusPort)
{
	sys_machine m("einstei2", einstein_setup());
	ASSERT_TRUE(booted(m));
	running_device *screen = machine_find_device(m, "80column");
	auto run_until_vblank = [&](bool want) {
		for (int i = 0; i < 2000 && (video_screen_get_vblank(screen) != 0) != want; i++)
			m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 20000));
	};
	run_until_vblank(true);
	EXPECT_EQ(sys_in(m, 0x4c), 0x01);
	ASSERT_TRUE(sys_set_field(m, "80column_dips", 0x02, 0x02));
	ASSERT_TRUE(sys_set_field(m, "80column_dips", 0x04, 0x04));
	run_until_vblank(false);
	EXPECT_EQ(sys_in(m, 0x4c), 0x06);
	ASSERT_TRUE(sys_set_field(m, "80column_dips", 0x04, 0x00));
	EXPECT_EQ(sys_in(m, 0x4c), 0x02);
}

// The MC6845's rows: character code x 8 + raster row into "gfx1", bit 7
// leftmost, pen 16 for a 0 bit and 17 for a 1; code 41 on raster row 3
// reads byte 20B.
TEST(Einstein80Column, RowsFromTheCharacterRom)
{
	sys_setup how = einstein_setup();
	bytes font(0x800);
	for (size_t i = 0; i < font.size(); i++)
		font[i] = uint8_t(i * 37 + 11);
	how.roms["charrom.rom"] = font;
	sys_machine m("einstei2", how);
	ASSERT_TRUE(booted(m));
	// 80 x 25 characters of 8 lines in a 100 x 32 frame, from address 0
	const uint8_t regs[14] = { 99, 80, 84, 0x0c, 31, 0, 25, 28, 0, 7, 0x20, 0, 0, 0 };
	for (int r = 0; r < 14; r++)
	{
		sys_out(m, 0x48, uint8_t(r));
		sys_out(m, 0x49, regs[r]);
	}
	uint8_t *ram = state_of(m)->col80_ram;
	std::memset(ram, 0x20, 0x800);
	ram[0] = 0x41;
	ram[81] = 0xff;   // row 1, column 1
	m.run_frames(2);
	bitmap_t *bitmap = bitmap_create(640, 400, BITMAP_FORMAT_INDEXED16);
	const rectangle clip = { 0, 639, 0, 199 };
	mc6845_update(state_of(m)->crtc_device, bitmap, &clip);
	auto row = [&](int x0, int y) {
		int byte = 0;
		for (int x = 0; x < 8; x++)
		{
			const uint16_t pen = *bitmap_addr16(bitmap, y, x0 + x);
			EXPECT_TRUE(pen == 16 || pen == 17) << pen;
			byte = byte << 1 | (pen - 16);
		}
		return byte;
	};
	EXPECT_EQ(row(0, 3), font[0x20b]);
	EXPECT_EQ(row(8, 3), font[0x103]);
	EXPECT_EQ(row(8, 8 + 7), font[0x7ff]);
	EXPECT_EQ(row(0, 8), font[0x100]);
	bitmap_destroy(bitmap);
}

/* ----- sysrun ----- */

// sysrun reads our status byte; the last frame is our TMS9928A screen.
TEST(Einstein, SysrunPicture)
{
	temp_dir dir;
	sys_write_rom_set(dir, "einstein", { { "mos12.i023", mos_rom() } });
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "einstein -rompath . -status f000 -frames 10 -png final.png"));
	const sys_picture got = sys_png_picture(dir.path() + "/final.png");
	EXPECT_EQ(sys_picture_difference(got, sys_computed_picture(256, 192, tmsscreen::pixel)), "");
}

} // namespace
