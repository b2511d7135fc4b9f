// The Spectravideo SVI-318/328 on a BASIC stand-in and cartridges of ours
// (pasmo): the records, the bank switching for every RAM size, cartridges
// short and refused, the keyboard rows, PPI and PSG ports, the expansion
// bus with its dead state under a cartridge, the WD179x on a 346,112-byte
// disk, the SVI-806's RAM and screen, the TMS9928A picture and the AY tone.
#include "svirom.h"
#include "systest.h"
#include "tmspicture.h"

#include "drux/devices/druxram.h"
#include "drux/drivers/svi318.h"
#include "drux/formats/svi_cas.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "lib/util/palette.h"
#include "emu/output.h"
#include "emu/video.h"

#include <gtest/gtest.h>

namespace {

typedef std::vector<uint8_t> bytes;

bytes basic_rom()
{
	const bytes code = sys_assemble(ASM_Z80, svirom::basic_source());
	return code.empty() ? bytes() : svirom::basic_image(code);
}

std::string str(const bytes &b) { return std::string(b.begin(), b.end()); }

sys_setup svi_setup(const std::string &ram = "", const bytes &cart = bytes())
{
	sys_setup how;
	how.roms = { { "svi111.rom", basic_rom() } };
	if (!ram.empty())
		how.options.push_back({ "ramsize", ram });
	if (!cart.empty())
		how.media = { { "cart", "game.rom", str(cart) } };
	return how;
}

svi318_state *state(sys_machine &m) { return static_cast<svi318_state *>(m->driver_data); }

// The configuration byte through PSG register 15, port B set to output.
void bank(sys_machine &m, uint8_t v)
{
	sys_out(m, 0x88, 15);
	sys_out(m, 0x8c, v);
	sys_out(m, 0x88, 7);
	sys_out(m, 0x8c, 0xbe);
	sys_out(m, 0x88, 15);
	sys_out(m, 0x8c, v);
}

uint8_t *ram(sys_machine &m) { return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)); }

TEST(Svi318, RecordsRamSizes)
{
	const struct
	{
		const char *name, *ram;
		uint32_t    size;
		bool        keypad;
	} rows[] = {
		{ "svi318", "", 0x4000, false },   { "svi318n", "160K", 0x28000, false }, { "svi328", "", 0x10000, true },
		{ "svi328n", "96K", 0x18000, true }, { "sv328p80", "", 0x10000, true },  { "sv328n80", "160K", 0x28000, true },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		sys_setup how = svi_setup(row.ram);
		how.roms["svi806.rom"] = bytes(0x1000, 0x00);
		sys_machine m(row.name, how);
		EXPECT_EQ(druxram_get_size(machine_find_device(m, RAM_DEFAULT_TAG)), row.size);
		EXPECT_EQ(state(m)->svi806_present, std::string(row.name).find("80") != std::string::npos ? 1 : 0);
		// the keypad's rows: keypad 0 held reads bit 0 of row 9
		m.press(ITEM_ID_0_PAD);
		m.run_frames(2);
		sys_out(m, 0x97, 0x92);   // A and B in, C out
		sys_out(m, 0x96, 0x09);
		EXPECT_EQ(sys_in(m, 0x99), row.keypad ? 0xfe : 0xff);
	}
}

// Where each 16 KB of the map lands: the ROM (writes dropped), the 0xFF
// block (writes dropped) or RAM at an offset of the RAM block.
TEST(Svi318, BankSwitchingForEveryRamSize)
{
	enum
	{
		ROM = -1,
		NONE = -2
	};
	const struct
	{
		const char *ram;
		uint8_t     config;
		offs_t      address;
		int         where;
	} rows[] = {
		{ "16K", 0xff, 0x4000, ROM },      { "16K", 0xff, 0x7fff, ROM },        { "16K", 0xff, 0x8000, NONE },
		{ "16K", 0xff, 0xc000, 0x0000 },   { "32K", 0xff, 0x8000, 0x0000 },     { "32K", 0xff, 0xc000, 0x4000 },
		{ "16K", 0xfd, 0x0000, NONE },     { "32K", 0xfb, 0x8000, NONE },       { "64K", 0xfd, 0x0000, 0x0000 },
		{ "64K", 0xfb, 0xc000, NONE },     { "96K", 0xfd, 0x0000, 0x8000 },     { "96K", 0xfb, 0x8000, 0x10000 },
		{ "96K", 0xfb, 0xc000, 0x14000 },  { "96K", 0xf7, 0x0000, NONE },       { "96K", 0xef, 0x8000, NONE },
		{ "160K", 0xfd, 0x0000, 0x18000 }, { "160K", 0xfb, 0xc000, 0x24000 },   { "160K", 0xf7, 0x0000, 0x8000 },
		{ "160K", 0xf7, 0x7fff, 0xffff },  { "160K", 0xef, 0x8000, 0x10000 },  { "160K", 0xef, 0xffff, 0x17fff },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(testing::Message() << row.ram << " config " << std::hex << int(row.config) << " at "
		                                << row.address);
		sys_machine m("svi328", svi_setup(row.ram));
		m.run_frames(1);
		bank(m, row.config);
		EXPECT_EQ(state(m)->bank_switch, row.config);
		const uint8_t before = sys_peek(m, row.address);
		sys_poke(m, row.address, uint8_t(before ^ 0xa5));
		const uint8_t after = sys_peek(m, row.address);
		if (row.where == ROM)
		{
			EXPECT_EQ(before, svirom::basic_fill(row.address));
			EXPECT_EQ(after, before);
		}
		else if (row.where == NONE)
		{
			EXPECT_EQ(before, 0xff);
			EXPECT_EQ(after, 0xff);
		}
		else
		{
			EXPECT_EQ(after, uint8_t(before ^ 0xa5));
			EXPECT_EQ(ram(m)[row.where], after);
		}
	}
}

// A 24 KB cartridge: FF past its end; bits 6 and 7 of the configuration
// byte show its pages at 8000 and C000 or keep the RAM chosen by bits 2, 4.
TEST(Svi318, CartridgePagesAndOverlay)
{
	bytes cart(0x6000);
	for (size_t i = 0; i < cart.size(); i++)
		cart[i] = uint8_t(i * 5 + (i >> 9));
	cart[0] = 0xf3;
	cart[1] = 0x31;
	cart[2] = 0x18;   // JR $: the cartridge waits
	cart[3] = 0xfe;
	const struct
	{
		uint8_t config;
		offs_t  address;
		int     cart_offset;   // -1: RAM, -2: FF
	} rows[] = {
		{ 0xfe, 0x0000, 0x0000 }, { 0xfe, 0x5fff, 0x5fff }, { 0xfe, 0x6000, -2 },     { 0xfe, 0x8000, -1 },
		{ 0xfe, 0xc000, -1 },     { 0x3e, 0x8000, 0x0000 }, { 0x3e, 0xc000, 0x4000 }, { 0x3e, 0xe000, -2 },
		{ 0xbe, 0x8000, 0x0000 }, { 0xbe, 0xc000, -2 },     { 0x7e, 0x8000, -2 },     { 0x7e, 0xd000, 0x5000 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(testing::Message() << std::hex << int(row.config) << " at " << row.address);
		sys_machine m("svi328", svi_setup("", cart));
		m.run_frames(2);
		EXPECT_EQ(state(m)->bank_low, SVI_CART);
		bank(m, row.config);
		const uint8_t before = sys_peek(m, row.address);
		sys_poke(m, row.address, uint8_t(before ^ 0x3c));
		const uint8_t after = sys_peek(m, row.address);
		if (row.cart_offset == -1)
			EXPECT_EQ(after, uint8_t(before ^ 0x3c));
		else
		{
			EXPECT_EQ(before, row.cart_offset == -2 ? 0xff : cart[size_t(row.cart_offset)]);
			EXPECT_EQ(after, before);
		}
	}
}

TEST(Svi318, CartridgesWithoutTheHeaderAreRefused)
{
	const struct
	{
		const char *what;
		bytes       image;
	} rows[] = {
		{ "empty", bytes() },
		{ "one byte", bytes{ 0xf3 } },
		{ "F3 32", bytes{ 0xf3, 0x32, 0x00, 0xf0 } },
		{ "32 KB of FF", bytes(0x8000, 0xff) },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.what);
		sys_setup how = svi_setup();
		how.media = { { "cart", "game.rom", str(row.image) } };
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("svi328", how), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find("game.rom"), std::string::npos) << printed;
	}
	// a 64 KB cartridge loads whole
	bytes big(0x10000, 0x11);
	big[0] = 0xf3;
	big[1] = 0x31;
	sys_machine m("svi328", svi_setup("", big));
	bank(m, 0xfe);
	EXPECT_EQ(state(m)->bank_low_ptr[0xffff], 0x11);
}

// Rows 11-15 read FF; port C reads back what was written; bit 4
// runs the motor of a mounted tape, whose level is port A bit 7 and whose
// presence clears bit 6; PSG port B bit 5 drives "led0" inverted.
TEST(Svi318, PpiAndPsgPorts)
{
	bytes tape(SVI_CAS_HEADER, SVI_CAS_HEADER + SVI_CAS_HEADER_SIZE);
	tape.push_back(0x00);
	{
		sys_machine m("svi318", svi_setup());
		m.run_frames(1);
		sys_out(m, 0x97, 0x92);
		m.press(ITEM_ID_A);
		m.press(ITEM_ID_9);
		m.run_frames(1);
		for (int row = 0; row < 16; row++)
		{
			sys_out(m, 0x96, uint8_t(row));
			const uint8_t want = row == 1 ? 0xfd : row == 2 ? 0xfd : 0xff;
			EXPECT_EQ(sys_in(m, 0x99), want) << "row " << row;
		}
		EXPECT_EQ(sys_in(m, 0x98) & 0x4f, 0x4f);   // no tape: bit 6 set
		for (uint8_t c : { 0x00, 0x40, 0x80, 0xc0 })
		{
			sys_out(m, 0x96, c);
			EXPECT_EQ(sys_in(m, 0x9a) & 0xc0, c);
		}
		bank(m, 0xdf);
		EXPECT_EQ(output_read_value("led0"), 1);
		bank(m, 0xff);
		EXPECT_EQ(output_read_value("led0"), 0);
	}
	sys_setup how = svi_setup();
	how.media = { { "cassette", "tape.cas", str(tape) } };
	sys_machine m("svi318", how);
	m.run_frames(1);
	sys_out(m, 0x97, 0x92);
	EXPECT_EQ(sys_in(m, 0x98) & 0x40, 0);
	sys_out(m, 0x96, 0x10);
	EXPECT_EQ(cassette_get_state(machine_find_device(m, "cassette")) & CASSETTE_MASK_MOTOR, CASSETTE_MOTOR_DISABLED);
	sys_out(m, 0x96, 0x00);
	EXPECT_EQ(cassette_get_state(machine_find_device(m, "cassette")) & CASSETTE_MASK_MOTOR, CASSETTE_MOTOR_ENABLED);
	// the lead-in's first start pulse is high for 21 samples after 200 silent ones
	bool high = false, low = false;
	for (int i = 0; i < 200 && !(high && low); i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10000));
		(sys_in(m, 0x98) & 0x80 ? high : low) = true;
	}
	EXPECT_TRUE(high && low);
}

// The DAC steps by 62 for each of port C's bits 6 and 7: the mean level of
// the mixed sound moves by the same step for one bit and again for both.
TEST(Svi318, ClickBitsStepTheDac)
{
	sys_setup how = svi_setup();
	how.record = true;
	sys_machine m("svi318", how);
	m.run_frames(2);
	sys_out(m, 0x97, 0x92);
	auto level = [&](uint8_t c) {
		sys_out(m, 0x96, c);
		m.run_frames(2);
		const size_t from = m.samples().size();
		m.run_frames(2);
		double sum = 0;
		for (size_t i = from; i < m.samples().size(); i += 2)
			sum += m.samples()[i];
		return sum / double((m.samples().size() - from) / 2);
	};
	const double none = level(0x00), one = level(0x40), other = level(0x80), both = level(0xc0);
	EXPECT_GT(one - none, 1000.0);
	EXPECT_NEAR(other, one, 2.0);
	EXPECT_NEAR(both - one, one - none, 2.0);
}

/* ----- the expansion bus ----- */

TEST(Svi318, ExpansionBusPortsAndTheCartridgesDeadBus)
{
	// DI, LD SP,F000h, IM 1, EI, JR $: an interrupt would leave the loop
	const bytes cart = { 0xf3, 0x31, 0x00, 0xf0, 0xed, 0x56, 0xfb, 0x18, 0xfe };
	sys_machine m("svi328", svi_setup("", cart));
	m.run_frames(2);
	// the cartridge is low: everything on the bus reads FF and ignores writes
	ASSERT_EQ(state(m)->bank_low, SVI_CART);
	sys_out(m, 0x23, 0x5a);
	for (offs_t port : { 0x12u, 0x20u, 0x27u, 0x28u, 0x30u, 0x31u, 0x34u })
		EXPECT_EQ(sys_in(m, port), 0xff) << std::hex << port;
	svi318_ins8250_interrupt(machine_find_device(m, "ins8250_0"), 1);
	m.run_cycles(100);
	const uint32_t pc = uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + Z80_PC));
	EXPECT_TRUE(pc >= 7 && pc <= 8) << pc;
	// the ROM low: the scratch register of UART 0 and the controller's registers
	bank(m, 0xff);
	sys_out(m, 0x27, 0x5a);
	EXPECT_EQ(sys_in(m, 0x27), 0x5a);
	sys_out(m, 0x2f, 0xa5);
	EXPECT_EQ(sys_in(m, 0x2f), 0xa5);
	sys_out(m, 0x31, 0x12);
	sys_out(m, 0x32, 0x07);
	EXPECT_EQ(sys_in(m, 0x31), 0x12);
	EXPECT_EQ(sys_in(m, 0x32), 0x07);
	EXPECT_EQ(sys_in(m, 0x12) | 1, 0xff);
	EXPECT_EQ(sys_in(m, 0x35), 0xff);
	// port 34: INTRQ in bit 7, DRQ in bit 6
	running_device *fdc = machine_find_device(m, "wd179x");
	svi318_fdc_intrq_w(fdc, 0);
	svi318_fdc_drq_w(fdc, 0);
	EXPECT_EQ(sys_in(m, 0x34), 0x00);
	svi318_fdc_intrq_w(fdc, 1);
	svi318_fdc_drq_w(fdc, 1);
	EXPECT_EQ(sys_in(m, 0x34), 0xc0);
	svi318_fdc_intrq_w(fdc, 0);
	EXPECT_EQ(sys_in(m, 0x34), 0x40);
	svi318_fdc_drq_w(fdc, 0);
}

// A program of ours selects drive 0, writes 0 and 3 to the select port
// (drive 1 holds another disk), reads sector 2 of track 0, side 1, and
// writes sector 3.
TEST(Svi318, SectorThroughTheWd179x)
{
	bytes disk(346112);
	for (size_t i = 0; i < disk.size(); i++)
		disk[i] = uint8_t((i / 256) * 3 + i);
	const bytes cart = sys_assemble(ASM_Z80, svirom::disk_cart_source());
	ASSERT_FALSE(cart.empty());
	sys_setup how = svi_setup("", cart);
	how.media.push_back({ "flop1", "disk.dsk", str(disk) });
	how.media.push_back({ "flop2", "other.dsk", str(bytes(172032, 0xe5)) });
	sys_machine m("svi328", how);
	ASSERT_TRUE(sys_run_to_status(m, svirom::kStatus));
	const size_t read_at = ((1 + 2 * 0) * 17 + 2 - 9) * 256;
	for (int i = 0; i < 256; i++)
		ASSERT_EQ(sys_peek(m, offs_t(svirom::kBuffer + i)), disk[read_at + size_t(i)]) << i;
	EXPECT_EQ(sys_peek(m, svirom::kBuffer + 0x100) & 0x1c, 0);   // no seek, CRC or lost-data error
	EXPECT_EQ(sys_peek(m, svirom::kBuffer + 0x101) & 0x5c, 0);
	m.exit();
	const std::string written = read_file(m.path("disk.dsk"));
	ASSERT_EQ(written.size(), disk.size());
	const size_t write_at = read_at + 256;
	for (int i = 0; i < 256; i++)
		ASSERT_EQ(uint8_t(written[write_at + size_t(i)]), uint8_t(i ^ 0x5a)) << i;
	EXPECT_EQ(written.compare(0, write_at, str(disk), 0, write_at), 0);
}

/* ----- the SVI-806 ----- */

sys_setup col80_setup(const bytes &cart, bytes *charset)
{
	sys_setup how = svi_setup("", cart);
	charset->resize(0x1000);
	for (size_t i = 0; i < charset->size(); i++)
		(*charset)[i] = uint8_t((i >> 4) + (i & 15) * 31);
	how.roms["svi806.rom"] = *charset;
	return how;
}

TEST(Svi318, Svi806RamAtF000)
{
	bytes charset;
	sys_machine m("sv328p80", col80_setup(bytes(), &charset));
	m.run_frames(1);
	sys_poke(m, 0xf123, 0x42);
	sys_poke(m, 0xf923, 0x43);
	sys_out(m, 0x58, 1);
	EXPECT_EQ(sys_peek(m, 0xf123), 0x00);   // cleared at reset
	sys_poke(m, 0xf123, 0x77);
	sys_poke(m, 0xf923, 0x78);
	EXPECT_EQ(sys_peek(m, 0xf123), 0x77);
	EXPECT_EQ(sys_peek(m, 0xf923), 0xff);
	EXPECT_EQ(sys_peek(m, 0xefff), ram(m)[0x7fff]);
	sys_out(m, 0x58, 0);
	EXPECT_EQ(sys_peek(m, 0xf123), 0x42);
	EXPECT_EQ(sys_peek(m, 0xf923), 0x43);
	// a second reset keeps the region and clears the video RAM
	uint8_t *gfx2 = state(m)->svi806_ram;
	machine_schedule_soft_reset(m);
	m.run_frames(1);
	EXPECT_EQ(state(m)->svi806_ram, gfx2);
	EXPECT_EQ(gfx2[0x123], 0x00);
	EXPECT_EQ(gfx2[0x923], 0xff);
}

TEST(Svi318, Svi806ScreenShowsItsRamAndCharacterSet)
{
	const int cursor = 85;   // row 1, column 5
	const bytes cart = sys_assemble(ASM_Z80, svirom::col80_cart_source(cursor));
	ASSERT_FALSE(cart.empty());
	bytes charset;
	sys_machine m("sv328p80", col80_setup(cart, &charset));
	ASSERT_TRUE(sys_run_to_status(m, svirom::kStatus));
	m.run_frames(3);
	running_device *screen = machine_find_device(m, "svi806");
	ASSERT_NE(screen, nullptr);
	// the screen's update into a bitmap of its size: the picture its PNG shows
	bitmap_t bitmap(640, 400, BITMAP_FORMAT_INDEXED16);
	const rectangle all = { 0, 639, 0, 399 };
	EXPECT_EQ(svi328_806_video_update(screen, &bitmap, &all), 0u);
	const sys_picture got = sys_computed_picture(640, 400, [&](int x, int y) {
		return palette_get_entry_color(m->palette, *bitmap_addr16(&bitmap, y, x)) & 0xffffff;
	});
	const sys_picture want = sys_computed_picture(640, 400, [&](int x, int y) -> uint32_t {
		const int cell = (y / 16) * 80 + x / 8;
		const uint8_t ch = uint8_t(cell * 7 + 3);
		const uint8_t pattern = cell == cursor ? 0xff : charset[size_t(ch) * 16 + size_t(y % 16)];
		return (pattern & (0x80 >> (x & 7))) ? 0x00e000 : 0x000000;
	});
	EXPECT_EQ(sys_picture_difference(got, want), "");
	// any other screen is a fatal error
	EXPECT_THROW(svi328_806_video_update(machine_find_device(m, "cassette"), &bitmap, &all), emu_fatalerror);
}

/* ----- the picture and the tone ----- */

// The cartridge's VRAM in graphics mode 1 (tmspicture.h) inside the
// 13-pixel PAL border of the backdrop (4).
sys_picture tms_picture()
{
	return sys_computed_picture(256 + 26, 192 + 26, [](int px, int py) {
		const int x = px - 13, y = py - 13;
		return x < 0 || x >= 256 || y < 0 || y >= 192 ? tms_colours[4] : tms_test_pixel(1, x, y);
	});
}

// sysrun on our cartridge: the status byte passes, final.png is the VRAM's
// picture and the WAV the AY's tone A, 1,789,773 / (16 N) Hz.
TEST(Svi318, SysrunPictureAndAyTone)
{
	const int period = 254;
	const bytes cart = sys_assemble(ASM_Z80, svirom::tms_cart_source(period, false));
	const bytes rom = basic_rom();
	ASSERT_FALSE(cart.empty());
	ASSERT_FALSE(rom.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("svi328/svi111.rom", str(rom)));
	ASSERT_TRUE(dir.write("game.rom", str(cart)));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "svi328 -rompath . -cart game.rom -status E000 -png final.png -wav "
	                                          "tone.wav -frames 150"));
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/final.png"), tms_picture()), "");
	const std::string wav = dir.read("tone.wav");
	const std::vector<int16_t> samples = sys_wav_samples(wav);
	ASSERT_FALSE(samples.empty());
	const int channels = wav.size() > 23 ? wav[22] : 1;
	const int rate = wav.size() > 27 ? int(uint8_t(wav[24]) | uint8_t(wav[25]) << 8 | uint8_t(wav[26]) << 16) : 0;
	const std::vector<int16_t> mono = channels == 2 ? sys_channel(samples, 0) : samples;
	const double want = 1789773.0 / (16.0 * period);
	EXPECT_NEAR(sys_tone_frequency(mono, rate), want, want / 100);
}

} // namespace
