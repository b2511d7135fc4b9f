// The Amstrad CPC family: the records and ROM sets, the gate array's
// banking and 300 Hz interrupt, the I/O decoding with the PPI, keyboard,
// sound chip, tape, printer and floppy, and the screen. No firmware is
// free: the machines boot a stand-in of ours, assembled here with pasmo,
// which programs the gate array, CRTC, PPI and AY, fills the screen and
// reports through a status byte in RAM.
#include "systest.h"
#include "cpcrom.h"
#include "floppytest.h"
#include "inputfields.h"

#include "drux/drivers/amstrad.h"
#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/upd765.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/romload.h"
#include "emu/emupal.h"
#include "lib/util/palette.h"
#include "emu/fileio.h"
#include "emu/machine/mc146818.h"
#include "emu/video/mc6845.h"
#include "emu/inptport.h"
#include "emu/ui.h"
#include "outside_tool.h"
#include "pngpixels.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>

namespace {

std::vector<uint8_t> assemble_rom(const cpc_rom_options &o = cpc_rom_options())
{
	return sys_assemble(ASM_Z80, cpc_rom_source(o), 0);
}

sys_setup rom_setup(const std::string &system, const std::vector<uint8_t> &rom,
                    const sys_machine::option_list &options = {})
{
	sys_setup how;
	how.roms = cpc_rom_files(system, rom);
	how.options = options;
	return how;
}

// A raw cartridge of three pages: the stand-in, then pages of '1' and '2'.
sys_setup cart_setup(const std::vector<uint8_t> &rom)
{
	std::string cart(rom.begin(), rom.end());
	cart.resize(0x4000, '\xff');
	cart += std::string(0x4000, '1');
	cart += std::string(0x4000, '2');
	sys_setup how;
	how.media.push_back({ "cart", "game.bin", cart });
	return how;
}

#define BOOT_ROM(m, system, ...)                                   \
	const std::vector<uint8_t> rom_ = assemble_rom();              \
	if (rom_.empty())                                              \
		FAIL() << "our Z80 program did not assemble";              \
	sys_machine m(system, rom_setup(system, rom_, ##__VA_ARGS__))

amstrad_state *state(sys_machine &m) { return amstrad_get_state(m); }
address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
[[maybe_unused]] uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
[[maybe_unused]] void out(sys_machine &m, offs_t port, uint8_t d) { memory_write_byte_8le(io(m), port, d); }
[[maybe_unused]] uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(io(m), port); }
uint8_t ram(sys_machine &m, uint32_t a) { return state(m)->ram[a]; }

/* ----- records ----- */

TEST(CpcBoot, StandInFinishesOnTheCpc6128)
{
	BOOT_ROM(m, "cpc6128");
	m.run_frames(20);
	EXPECT_EQ(ram(m, kCpcStatus), kCpcDone) << m.output();
	EXPECT_GE(ram(m, kCpcCount), kCpcDoneAfter);
}


void set_field(sys_machine &m, const char *tag, uint32_t mask, uint32_t value)
{
	ASSERT_TRUE(sys_set_field(m, tag, mask, value)) << tag;
}

TEST(CpcRecords, TenSystemsWithTheirRomSets)
{
	// clang-format off
	const struct { const char *name, *parent, *maker; uint32_t flags; uint32_t region; std::vector<std::string> files; } cases[] = {
		{ "cpc464",   "0",      "Amstrad plc", 0, 0x1c000, { "cpc464.rom", "cpcados.rom" } },
		{ "cpc664",   "cpc464", "Amstrad plc", 0, 0x1c000, { "cpc664.rom", "cpcados.rom" } },
		{ "cpc6128",  "cpc464", "Amstrad plc", 0, 0x20000, { "cpc6128.rom", "cpcados.rom", "multface.rom" } },
		{ "cpc6128f", "cpc464", "Amstrad plc", 0, 0x20000, { "cpc6128f.rom", "cpcados.rom", "multface.rom" } },
		{ "cpc6128s", "cpc464", "Amstrad plc", 0, 0x20000, { "cpc6128s.rom", "cpcados.rom", "multface.rom" } },
		{ "cpc464p",  "0",      "Amstrad plc", 0, 0x80000, {} },
		{ "cpc6128p", "0",      "Amstrad plc", 0, 0x80000, {} },
		{ "gx4000",   "0",      "Amstrad plc", 0, 0x80000, {} },
		{ "kccomp",   "cpc464", "VEB Mikroelektronik", 0, 0x18000, { "kccos.rom", "kccbas.rom", "farben.rom" } },
		{ "al520ex",  "cpc464", "Patisonic", GAME_IMPERFECT_SOUND, 0x80000,
		  { "al512.bin", "af.bin", "mapper.bin", "rfcoldat.bin", "rfvdkey.bin", "romram.bin" } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->manufacturer, c.maker);
		EXPECT_EQ(driver->flags, c.flags);
		std::vector<std::string> files;
		uint32_t region = 0;
		for (const sys_rom_file &f : sys_rom_set(driver))
			files.push_back(f.name);
		for (const rom_entry *r = driver->rom; r != nullptr && !ROMENTRY_ISEND(r); r++)
			if (ROMENTRY_ISREGION(r) && std::strcmp(ROMREGION_GETTAG(r), "maincpu") == 0)
				region = ROMREGION_GETLENGTH(r);
		EXPECT_EQ(files, c.files);
		EXPECT_EQ(region, c.region);
	}
}

// The GX4000 has no tape, printer, floppy or snapshot device; a CPC6128
// without "multface.rom" still starts, and the 464 has no Multiface RAM.
TEST(CpcRecords, DevicesOfEachModel)
{
	const std::vector<uint8_t> rom = assemble_rom();
	ASSERT_FALSE(rom.empty()) << "our Z80 program did not assemble";
	{
		sys_machine m("cpc6128", rom_setup("cpc6128", rom));
		for (const char *tag : { "cassette", "centronics", "upd765", "floppy0", "snapshot", "ay", "mc6845", "ppi8255" })
			EXPECT_NE(machine_find_device(m, tag), nullptr) << tag;
		EXPECT_NE(state(m)->multiface_ram, nullptr);
		m.run_frames(20);
		EXPECT_EQ(ram(m, kCpcStatus), kCpcDone);
	}
	{
		sys_machine m("cpc464", rom_setup("cpc464", rom));
		EXPECT_EQ(state(m)->multiface_ram, nullptr);
		// the setting on: a logged line, the interface stays off
		set_field(m, "multiface", 1, 1);
		m.clear_log();
		amstrad_cpc_machine_reset(m);
		EXPECT_NE(m.log().find("no Multiface ROM"), std::string::npos) << m.log();
		m.run_frames(20);
		EXPECT_EQ(ram(m, kCpcStatus), kCpcDone);
	}
}

/* ----- gate array and banking ----- */

// The window C000-FFFF shows BASIC (upper ROM 0), the disc ROM (7) or RAM;
// 0000-3FFF the lower ROM or RAM.
TEST(CpcBanking, RomEnablesAndUpperRomNumbers)
{
	BOOT_ROM(m, "cpc6128");
	m.run_frames(20);
	out(m, 0x7f00, 0x80);   // both ROMs on, mode 0
	EXPECT_EQ(peek(m, 0xc000), 'B');
	out(m, 0xdf00, 7);
	EXPECT_EQ(peek(m, 0xc000), 'D');
	out(m, 0xdf00, 3);
	EXPECT_EQ(peek(m, 0xc000), 'B');
	EXPECT_EQ(peek(m, 0x0000), 0xf3) << "di of the lower ROM";
	out(m, 0x7f00, 0x8c);   // both off
	EXPECT_EQ(peek(m, 0xc000), ram(m, 0xc000));
	EXPECT_EQ(peek(m, 0x0000), ram(m, 0x0000));
	// writes reach RAM under the ROMs
	out(m, 0x7f00, 0x80);
	memory_write_byte_8le(m.program(), 0x0010, 0x5a);
	EXPECT_EQ(ram(m, 0x0010), 0x5a);
	EXPECT_EQ(peek(m, 0x0010), rom_[0x10]);
}

TEST(CpcBanking, RamConfigurations)
{
	BOOT_ROM(m, "cpc6128");
	m.run_frames(20);
	out(m, 0x7f00, 0x8c);   // ROMs off
	// a byte of its own in each 16 KB block at offset 0x100
	for (int b = 0; b < 8; b++)
		state(m)->ram[0x4000 * b + 0x100] = uint8_t(0xa0 + b);
	const struct { uint8_t config; uint8_t blocks[4]; } cases[] = {
		{ 0xc0, { 0, 1, 2, 3 } }, { 0xc1, { 0, 1, 2, 7 } }, { 0xc2, { 4, 5, 6, 7 } }, { 0xc3, { 0, 3, 2, 7 } },
		{ 0xc4, { 0, 4, 2, 3 } }, { 0xc5, { 0, 5, 2, 3 } }, { 0xc6, { 0, 6, 2, 3 } }, { 0xc7, { 0, 7, 2, 3 } },
		{ 0xcf, { 0, 7, 2, 3 } }, { 0xd2, { 4, 5, 6, 7 } }, { 0xdd, { 0, 5, 2, 3 } },   // bits 3-4 do nothing
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.config);
		out(m, 0x7f00, c.config);
		for (int n = 0; n < 4; n++)
			EXPECT_EQ(peek(m, offs_t(0x4000 * n + 0x100)), 0xa0 + c.blocks[n]) << "slot " << n;
	}
	// bit 5 set keeps the mapping of the configuration before
	out(m, 0x7f00, 0xc2);
	out(m, 0x7f00, 0xe4);
	for (int n = 0; n < 4; n++)
		EXPECT_EQ(peek(m, offs_t(0x4000 * n + 0x100)), 0xa4 + n);
}

TEST(CpcBanking, KcCompactUpperRomSevenIsBasic)
{
	BOOT_ROM(m, "kccomp");
	m.run_frames(20);
	EXPECT_EQ(ram(m, kCpcStatus), kCpcDone);
	out(m, 0x7f00, 0x80);
	out(m, 0xdf00, 7);
	EXPECT_EQ(peek(m, 0xc000), 'B');
	EXPECT_EQ(state(m)->ppi_b_latch, 0x1a);
}

/* ----- interrupts ----- */

// The stand-in counts interrupts: 300 a second, one every 52 HSYNCs.
TEST(CpcInterrupts, ThreeHundredASecond)
{
	BOOT_ROM(m, "cpc6128");
	m.run_frames(20);
	const int before = ram(m, kCpcCount) | ram(m, kCpcCount + 1) << 8;
	m.run_frames(50);   // 50.08 frames a second
	const int after = ram(m, kCpcCount) | ram(m, kCpcCount + 1) << 8;
	EXPECT_NEAR(after - before, 300 * 50 / 50.08, 2);
}

// The HSYNC routine's line counter around VSYNC and the acknowledge.
TEST(CpcInterrupts, LineCounterAtVsyncAndAcknowledge)
{
	BOOT_ROM(m, "cpc6128");
	m.run_frames(20);
	amstrad_state *s = state(m);
	running_device *crtc = s->crtc;
	struct { int counter_before; bool irq; } cases[] = { { 29, false }, { 30, true }, { 45, true } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.counter_before);
		s->int_line = 0;
		s->vsync_level = 0;
		s->line_counter = c.counter_before;
		amstrad_vsync_changed(crtc, 1);
		amstrad_cpc_hsync_changed(crtc, 1);   // counter_before + 1
		amstrad_cpc_hsync_changed(crtc, 0);
		EXPECT_EQ(s->int_line, 0);
		amstrad_cpc_hsync_changed(crtc, 1);   // + 2: 31, 32 or 47
		EXPECT_EQ(s->int_line, c.irq ? 1 : 0);
		EXPECT_EQ(s->line_counter, 0);
		amstrad_vsync_changed(crtc, 0);
	}
	// 52 lines without VSYNC raise it; an acknowledge at 40 leaves 8
	s->int_line = 0;
	s->line_counter = 51;
	amstrad_cpc_hsync_changed(crtc, 1);
	EXPECT_EQ(s->int_line, 1);
	EXPECT_EQ(s->line_counter, 0);
	s->line_counter = 40;
	EXPECT_EQ(amstrad_cpc_irq_ack(m.cpu(), 0), 0xff);
	EXPECT_EQ(s->int_line, 0);
	EXPECT_EQ(s->line_counter, 8);
	s->line_counter = 20;
	amstrad_cpc_irq_ack(m.cpu(), 0);
	EXPECT_EQ(s->line_counter, 20);
	// a mode write with bit 4 set clears INT and the counter
	s->int_line = 1;
	s->line_counter = 33;
	out(m, 0x7f00, 0x9d);
	EXPECT_EQ(s->int_line, 0);
	EXPECT_EQ(s->line_counter, 0);
}

/* ----- screen ----- */

// The picture of the standard screen (40 x 25 characters of 8 lines, MA
// from 0x3000 at C000) from RAM and the inks, decoded the way the
// hardware does it, in the palette given.
sys_picture screen_picture(const uint8_t *ram, int mode, const uint8_t *inks, const std::function<uint32_t(int)> &colour)
{
	return sys_computed_picture(640, 200, [&](int x, int y) {
		const int ra = y & 7, ma = 0x3000 + (y >> 3) * 40 + (x >> 4);
		const uint32_t a = uint32_t((ra << 11) | ((2 * ma) & 0x7ff) | (((ma >> 12) & 3) << 14));
		const uint8_t b = ram[a + ((x >> 3) & 1)];
		const int dot = x & 7;
		int pen;
		if (mode == 0)
		{
			const int p = dot >> 2;   // left pixel bits 7 3 5 1, right 6 2 4 0
			pen = (b >> (7 - p) & 1) | (b >> (3 - p) & 1) << 1 | (b >> (5 - p) & 1) << 2 | (b >> (1 - p) & 1) << 3;
		}
		else if (mode == 1)
		{
			const int p = dot >> 1;
			pen = (b >> (7 - p) & 1) | (b >> (3 - p) & 1) << 1;
		}
		else
			pen = b >> (7 - dot) & 1;
		return colour(inks[pen]);
	});
}

uint32_t cpc_colour(int ink) { return 0xff000000u | amstrad_cpc_colours[ink]; }
uint32_t green_colour(int ink) { return 0xff000000u | uint32_t(amstrad_cpc_greens[ink]) << 8; }

TEST(CpcScreen, ModesZeroOneAndTwoAndTheGreenMonitor)
{
	for (int mode : { 0, 1, 2 })
	{
		SCOPED_TRACE(mode);
		cpc_rom_options o;
		o.mode = mode;
		const std::vector<uint8_t> rom = assemble_rom(o);
		ASSERT_FALSE(rom.empty()) << "our Z80 program did not assemble";
		sys_machine m("cpc6128", rom_setup("cpc6128", rom));
		m.run_frames(20);
		ASSERT_EQ(ram(m, kCpcStatus), kCpcDone);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), screen_picture(state(m)->ram, mode, kCpcInks, cpc_colour)), "");
		if (mode != 1)
			continue;
		set_field(m, "green_display", 1, 1);   // the field's change routine reloads the palette
		m.run_frames(2);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), screen_picture(state(m)->ram, mode, kCpcInks, green_colour)), "");
	}
}

// MA 0x1000 and above reads the next 16 KB: a screen at 4000 (R12 = 0x10).
TEST(CpcScreen, MemoryAddressBitsTwelveAndThirteenPickTheBlock)
{
	BOOT_ROM(m, "cpc6128");
	m.run_frames(20);
	uint8_t *r = state(m)->ram;
	for (int a = 0; a < 0x4000; a++)
		r[0x4000 + a] = uint8_t(~r[0xc000 + a]);
	out(m, 0xbc00, 12);
	out(m, 0xbd00, 0x10);
	m.run_frames(2);
	std::vector<uint8_t> moved(r, r + 0x10000);
	std::memcpy(moved.data() + 0xc000, r + 0x4000, 0x4000);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), screen_picture(moved.data(), 1, kCpcInks, cpc_colour)), "");
}

// A mode write half way down the frame changes only the lines after it;
// pen 16 (the border) changes none of the screen.
TEST(CpcScreen, MidFrameModeChangeAndTheBorderPen)
{
	BOOT_ROM(m, "cpc6128");
	m.run_frames(20);
	amstrad_state *s = state(m);
	// wait for the top of a frame, then run to line 100
	while (video_screen_get_vpos(s->screen) != 0)
		m.run_cycles(64);
	while (video_screen_get_vpos(s->screen) < 100)
		m.run_cycles(64);
	const int split = video_screen_get_vpos(s->screen);
	out(m, 0x7f00, 0x10);   // pen 16
	out(m, 0x7f00, 0x4b);   // white border
	out(m, 0x7f00, 0x8a);   // mode 2, upper ROM off
	while (video_screen_get_vpos(s->screen) != 0)
		m.run_cycles(64);
	const sys_picture got = sys_frame(m);
	const sys_picture mode1 = screen_picture(s->ram, 1, kCpcInks, cpc_colour);
	const sys_picture mode2 = screen_picture(s->ram, 2, kCpcInks, cpc_colour);
	ASSERT_EQ(got.width, 640);
	ASSERT_EQ(got.height, 200);
	int wrong = 0;
	for (int y = 0; y < 200; y++)
		for (int x = 0; x < 640; x++)
		{
			const sys_picture &want = y <= split ? mode1 : mode2;
			if (got.pixels[size_t(y * 640 + x)] != want.pixels[size_t(y * 640 + x)])
				wrong++;
		}
	EXPECT_EQ(wrong, 0) << "split at " << split;
	EXPECT_EQ(s->pen_table[16], 0x0b);
}

/* ----- I/O decoding ----- */

// Ports decode by single address lines: each write below is checked for
// what it reaches and what it leaves alone.
TEST(CpcIo, PortsByAddressLine)
{
	BOOT_ROM(m, "cpc6128");
	m.run_frames(20);
	amstrad_state *s = state(m);
	for (int b = 0; b < 8; b++)
		s->ram[0x4000 * b + 0x100] = uint8_t(0xa0 + b);
	out(m, 0x7f00, 0x8c);

	// 7Fxx with 0x89: the gate array, and the configuration applied
	s->ram_config = 0xc2;
	out(m, 0x7f10, 0x89);
	EXPECT_EQ(s->mode_rom, 0x89);
	EXPECT_EQ(peek(m, 0x4100), 0xa5) << "configuration 2 applied";
	out(m, 0x7f00, 0x8c);

	// 3Cxx-3Fxx (A15 and A14 clear): the CRTC and the configuration, no gate-array write
	s->ram_config = 0xc1;
	out(m, 0x3c00, 0x85);
	EXPECT_EQ(s->crtc_reg, 0x85);
	EXPECT_EQ(s->mode_rom, 0x8c);
	EXPECT_EQ(peek(m, 0xc100), 0xa7) << "configuration 1 applied";
	s->ram_config = 0xc0;
	out(m, 0x3f00, 0x8d);
	EXPECT_EQ(s->mode_rom, 0x8c);
	EXPECT_EQ(peek(m, 0xc100), 0xa3) << "configuration 0 applied";
	out(m, 0xbc00, 12);

	// the FDC: FB7F writes its data register, FA7F and FBFF do not; FBFE
	// and FB7E read its status (A7 is not decoded on reads)
	const uint8_t idle = upd765_status_r(s->fdc, 0);
	out(m, 0xfa7f, 0x08);
	out(m, 0xfbff, 0x08);
	EXPECT_EQ(upd765_status_r(s->fdc, 0), idle);
	out(m, 0xfb7f, 0x08);   // sense interrupt status: a result to read
	const uint8_t busy = upd765_status_r(s->fdc, 0);
	EXPECT_NE(busy, idle);
	EXPECT_EQ(in(m, 0xfbfe), busy);
	EXPECT_EQ(in(m, 0xfb7e), busy);

	// DFxx selects the upper ROM; the CRTC's status and register reads
	out(m, 0x7f00, 0x84);
	out(m, 0xdf00, 7);
	EXPECT_EQ(s->upper_rom, 7);
	EXPECT_EQ(peek(m, 0xc000), 'D');
	out(m, 0xbc00, 12);
	EXPECT_EQ(in(m, 0xbf00), mc6845_register_r(s->crtc, 0));
}

// The PPI's port A read gives the sound chip's value with function 1, and
// with function 0 the value read last.
TEST(CpcIo, PsgFunctionZeroKeepsTheLastValueRead)
{
	BOOT_ROM(m, "cpc6128");
	m.run_frames(20);
	m.run_frames(1);
	amstrad_state *s = state(m);
	auto psg = [&](uint8_t function, uint8_t value) {
		out(m, 0xf400, value);
		out(m, 0xf600, function);
		out(m, 0xf600, 0);
	};
	psg(0xc0, 1);        // register 1 (tone A coarse, 0x01 from the stand-in)
	out(m, 0xf792, 0x92);  // port A in
	out(m, 0xf600, 0x40);  // read
	EXPECT_EQ(in(m, 0xf400), 0x01);
	out(m, 0xf600, 0x00);
	out(m, 0xf782, 0x82);
	psg(0x80, 0x0e);     // register 1 = 0x0e
	out(m, 0xf792, 0x92);
	out(m, 0xf600, 0x00);  // inactive
	EXPECT_EQ(in(m, 0xf400), 0x01) << "the last value read";
	EXPECT_EQ(s->psg_reg, 1);
	out(m, 0xf600, 0x40);
	EXPECT_EQ(in(m, 0xf400), 0x0e);
}

// Port B: VSYNC on bit 0, the links on bits 1-4.
TEST(CpcIo, PortBLinksAndVsync)
{
	BOOT_ROM(m, "cpc6128");
	m.run_frames(20);
	EXPECT_EQ(in(m, 0xf500) & 0x1e, 0x1e) << "Amstrad, 50 Hz";
	set_field(m, "solder_links", 0x07, 0x05);   // Schneider, 60 Hz
	set_field(m, "solder_links", 0x10, 0x00);
	amstrad_cpc_machine_reset(m);
	EXPECT_EQ(in(m, 0xf500) & 0x1e, 0x0a);
	amstrad_vsync_changed(state(m)->crtc, 1);
	EXPECT_EQ(in(m, 0xf500) & 1, 1);
	amstrad_vsync_changed(state(m)->crtc, 0);
	EXPECT_EQ(in(m, 0xf500) & 1, 0);
}

/* ----- keyboard ----- */

// Host keys reach the stand-in's scan of rows 0-9 through the AY's port A.
TEST(CpcKeyboard, KeysReachTheirRowsAndBits)
{
	BOOT_ROM(m, "cpc6128");
	m.run_frames(20);
	const struct { input_item_id key; int row; uint8_t bit; } cases[] = {
		{ ITEM_ID_A, 8, 0x20 }, { ITEM_ID_SPACE, 5, 0x80 }, { ITEM_ID_DEL_PAD, 0, 0x80 }, { ITEM_ID_ENTER, 2, 0x04 },
		{ ITEM_ID_1_PAD, 1, 0x20 }, { ITEM_ID_LSHIFT, 2, 0x20 }, { ITEM_ID_INSERT, 9, 0x80 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.row);
		m.press(c.key);
		m.run_frames(2);
		for (int row = 0; row < 10; row++)
			EXPECT_EQ(ram(m, kCpcKeys + row), row == c.row ? uint8_t(0xff & ~c.bit) : 0xff) << "row " << row;
		m.press(c.key, false);
		m.run_frames(2);
	}
	EXPECT_EQ(ram(m, kCpcKeys + 8), 0xff);
}

// A cell of a keyboard row: a key with the name it carries (none where the
// menu spells out what it types), its host keys and its characters; or a
// joystick line, or nothing.
struct cpc_cell
{
	uint32_t type = IPT_UNUSED;
	const char *name = nullptr;
	std::vector<input_code> keys;
	std::vector<uint32_t> chars;
	bool toggle = false;
	int player = 0;
};
using cpc_row = std::array<cpc_cell, 8>;
using cpc_layout = std::map<int, cpc_row>;

cpc_cell key(const char *name, input_item_id item, std::vector<uint32_t> chars)
{
	return { IPT_KEYBOARD, name, { KEYCODE(item) }, std::move(chars) };
}
cpc_cell plain(input_item_id item, std::vector<uint32_t> chars) { return key(nullptr, item, std::move(chars)); }
// a key typing its own host key
cpc_cell own(const char *name, input_item_id item) { return key(name, item, { UCHAR_KEYCODE_BASE + KEYCODE(item) }); }
cpc_cell letter(char c) { return plain(input_item_id(ITEM_ID_A + (c - 'A')), { uint32_t(c + 0x20), uint32_t(c) }); }
cpc_cell joy(uint32_t type, int player) { cpc_cell cell; cell.type = type; cell.player = player - 1; return cell; }
cpc_row joystick(int player)
{
	return { joy(IPT_JOYSTICK_UP, player), joy(IPT_JOYSTICK_DOWN, player), joy(IPT_JOYSTICK_LEFT, player),
		     joy(IPT_JOYSTICK_RIGHT, player), joy(IPT_BUTTON1, player), joy(IPT_BUTTON2, player), cpc_cell(), cpc_cell() };
}

struct cpc_change
{
	int row, bit;
	cpc_cell cell;
};

cpc_layout cpc_changed(cpc_layout layout, const std::vector<cpc_change> &changes)
{
	for (const cpc_change &c : changes)
		layout[c.row][size_t(c.bit)] = c.cell;
	return layout;
}

// The CPC464's keyboard, which the other models change.
cpc_layout cpc_base_layout()
{
	cpc_cell shift = key("Shift", ITEM_ID_LSHIFT, { UCHAR_SHIFT_1 });
	shift.keys.push_back(KEYCODE(ITEM_ID_RSHIFT));
	cpc_cell caps = own("Caps Lock", ITEM_ID_CAPSLOCK);
	caps.toggle = true;
	cpc_row row9 = joystick(1);
	row9[7] = key("Del", ITEM_ID_INSERT, { 8 });
	return {
		{ 0, { own("\xe2\x86\x91", ITEM_ID_UP), own("\xe2\x86\x92", ITEM_ID_RIGHT), own("\xe2\x86\x93", ITEM_ID_DOWN),
		       own("Keypad 9", ITEM_ID_9_PAD), own("Keypad 6", ITEM_ID_6_PAD), own("Keypad 3", ITEM_ID_3_PAD),
		       own("Keypad Enter", ITEM_ID_ENTER_PAD), own("Keypad .", ITEM_ID_DEL_PAD) } },
		{ 1, { own("\xe2\x86\x90", ITEM_ID_LEFT), own("Copy", ITEM_ID_END), own("Keypad 7", ITEM_ID_7_PAD),
		       own("Keypad 8", ITEM_ID_8_PAD), own("Keypad 5", ITEM_ID_5_PAD), own("Keypad 1", ITEM_ID_1_PAD),
		       own("Keypad 2", ITEM_ID_2_PAD), own("Keypad 0", ITEM_ID_0_PAD) } },
		{ 2, { own("Clr", ITEM_ID_BACKSPACE), key("[", ITEM_ID_CLOSEBRACE, { '[', '{' }), key("Enter", ITEM_ID_ENTER, { 13 }),
		       key("]", ITEM_ID_BACKSLASH, { ']', '}' }), own("Keypad 4", ITEM_ID_4_PAD), shift,
		       key("\\", ITEM_ID_RCONTROL, { '\\', '`' }), key("Ctrl", ITEM_ID_RALT, { UCHAR_SHIFT_2 }) } },
		{ 3, { key("\xe2\x86\x91 \xc2\xa3", ITEM_ID_EQUALS, { '^', 0xa3 }), plain(ITEM_ID_MINUS, { '-', '=' }),
		       key("@ \xc2\xa6", ITEM_ID_OPENBRACE, { '@', '|' }), letter('P'), plain(ITEM_ID_QUOTE, { ';', '+' }),
		       plain(ITEM_ID_COLON, { ':', '*' }), plain(ITEM_ID_SLASH, { '/', '?' }), plain(ITEM_ID_STOP, { '.', '>' }) } },
		{ 4, { plain(ITEM_ID_0, { '0', '_' }), plain(ITEM_ID_9, { '9', ')' }), letter('O'), letter('I'), letter('L'),
		       letter('K'), letter('M'), plain(ITEM_ID_COMMA, { ',', '<' }) } },
		{ 5, { plain(ITEM_ID_8, { '8', '(' }), plain(ITEM_ID_7, { '7', '\'' }), letter('U'), letter('Y'), letter('H'),
		       letter('J'), letter('N'), key("Space", ITEM_ID_SPACE, { ' ' }) } },
		{ 6, { plain(ITEM_ID_6, { '6', '&' }), plain(ITEM_ID_5, { '5', '%' }), letter('R'), letter('T'), letter('G'),
		       letter('F'), letter('B'), letter('V') } },
		{ 7, { plain(ITEM_ID_4, { '4', '$' }), plain(ITEM_ID_3, { '3', '#' }), letter('E'), letter('W'), letter('S'),
		       letter('D'), letter('C'), letter('X') } },
		{ 8, { plain(ITEM_ID_1, { '1', '!' }), plain(ITEM_ID_2, { '2', '"', '~' }), key("Esc", ITEM_ID_TILDE, { 27 }),
		       letter('Q'), key("Tab", ITEM_ID_TAB, { '\t' }), letter('A'), caps, letter('Z') } },
		{ 9, row9 },
	};
}

// The CPC664 and CPC6128 keypad as function keys.
const std::vector<cpc_change> &cpc6128_changes()
{
	static const std::vector<cpc_change> changes = {
		{ 0, 3, own("f9", ITEM_ID_9_PAD) }, { 0, 4, own("f6", ITEM_ID_6_PAD) }, { 0, 5, own("f3", ITEM_ID_3_PAD) },
		{ 0, 6, own("Enter", ITEM_ID_RALT) }, { 0, 7, own(".", ITEM_ID_DEL_PAD) },
		{ 1, 1, own("Copy", ITEM_ID_LALT) }, { 1, 2, own("f7", ITEM_ID_7_PAD) }, { 1, 3, own("f8", ITEM_ID_8_PAD) },
		{ 1, 4, own("f5", ITEM_ID_5_PAD) }, { 1, 5, own("f1", ITEM_ID_1_PAD) }, { 1, 6, own("f2", ITEM_ID_2_PAD) },
		{ 1, 7, own("f0", ITEM_ID_0_PAD) },
		{ 2, 1, plain(ITEM_ID_CLOSEBRACE, { '[', '{' }) }, { 2, 2, key("Return", ITEM_ID_ENTER, { 13 }) },
		{ 2, 3, plain(ITEM_ID_BACKSLASH, { ']', '}' }) }, { 2, 4, own("f4", ITEM_ID_4_PAD) },
		{ 2, 6, plain(ITEM_ID_RCONTROL, { '\\', '`' }) }, { 2, 7, key("Control", ITEM_ID_LCONTROL, { UCHAR_SHIFT_2 }) },
	};
	return changes;
}

// Every CPC record's keyboard rows as the layout tables give them.
std::map<std::string, cpc_layout> cpc_layouts()
{
	const cpc_layout base = cpc_base_layout();
	const cpc_layout cpc6128 = cpc_changed(base, cpc6128_changes());
	const cpc_layout france = cpc_changed(cpc6128, {
		{ 3, 0, plain(ITEM_ID_EQUALS, { '-', '_' }) }, { 3, 1, plain(ITEM_ID_MINUS, { ')', '[' }) },
		{ 3, 2, key("^   \xc2\xa6", ITEM_ID_OPENBRACE, { '^', '|' }) },
		{ 3, 4, key("\xc3\xb9   %", ITEM_ID_QUOTE, { 0xf9, '%' }) }, { 3, 5, plain(ITEM_ID_COLON, { 'm', 'M' }) },
		{ 3, 6, plain(ITEM_ID_SLASH, { '=', '+' }) }, { 3, 7, plain(ITEM_ID_STOP, { ':', '/' }) },
		{ 4, 0, key("\xc3\xa0   0", ITEM_ID_0, { 0xe0, '0' }) }, { 4, 1, key("\xc3\xa7   9", ITEM_ID_9, { 0xe7, '9' }) },
		{ 4, 6, plain(ITEM_ID_M, { ',', '?' }) }, { 4, 7, plain(ITEM_ID_COMMA, { ';', '.' }) },
		{ 5, 0, plain(ITEM_ID_8, { '!', '8' }) }, { 5, 1, key("\xc3\xa9   7", ITEM_ID_7, { 0xe8, '7' }) },
		{ 6, 0, plain(ITEM_ID_6, { ']', '6' }) }, { 6, 1, plain(ITEM_ID_5, { '(', '5' }) },
		{ 7, 0, plain(ITEM_ID_4, { '\'', '4' }) }, { 7, 1, plain(ITEM_ID_3, { '"', '3' }) },
		{ 7, 3, plain(ITEM_ID_W, { 'z', 'Z' }) },
		{ 8, 0, plain(ITEM_ID_1, { '&', '1' }) }, { 8, 1, key("\xc3\xa9   2   ~", ITEM_ID_2, { 0xe9, '2', '~' }) },
		{ 8, 3, plain(ITEM_ID_Q, { 'a', 'A' }) }, { 8, 5, plain(ITEM_ID_A, { 'q', 'Q' }) },
		{ 8, 7, plain(ITEM_ID_Z, { 'w', 'W' }) },
	});
	const cpc_layout sweden = cpc_changed(cpc6128, {
		{ 2, 1, key("\xc3\x9c", ITEM_ID_CLOSEBRACE, { 0xdc }) }, { 2, 3, key("\xc3\x89", ITEM_ID_BACKSLASH, { 0xc9 }) },
		{ 2, 6, plain(ITEM_ID_RCONTROL, { '/', '?' }) },
		{ 3, 0, plain(ITEM_ID_EQUALS, { '+', '*' }) }, { 3, 1, plain(ITEM_ID_MINUS, { '-', '=' }) },
		{ 3, 2, key("\xc3\x85", ITEM_ID_OPENBRACE, { 0xc5 }) }, { 3, 4, key("\xc3\x84", ITEM_ID_QUOTE, { 0xc4 }) },
		{ 3, 5, key("\xc3\x96", ITEM_ID_COLON, { 0xd6 }) }, { 3, 6, plain(ITEM_ID_SLASH, { '<', '>' }) },
		{ 3, 7, plain(ITEM_ID_STOP, { '.', ':' }) }, { 4, 7, plain(ITEM_ID_COMMA, { ',', ';' }) },
	});
	std::vector<cpc_change> kc(cpc6128_changes().begin() + 12, cpc6128_changes().end());   // row 2
	kc.back() = { 2, 7, key("Control", ITEM_ID_LALT, { UCHAR_SHIFT_2 }) };
	kc.insert(kc.end(), {
		{ 0, 3, cpc_cell() }, { 0, 4, cpc_cell() }, { 0, 5, own("f3", ITEM_ID_3_PAD) },
		{ 0, 6, own("Enter", ITEM_ID_LCONTROL) }, { 0, 7, own(".", ITEM_ID_DEL_PAD) },
		{ 1, 1, own("Copy", ITEM_ID_RALT) }, { 1, 2, cpc_cell() }, { 1, 3, cpc_cell() }, { 1, 4, cpc_cell() },
		{ 1, 5, own("f1", ITEM_ID_1_PAD) }, { 1, 6, own("f2", ITEM_ID_2_PAD) }, { 1, 7, own("f0", ITEM_ID_0_PAD) },
	});
	cpc_layout aleste = cpc_changed(base, { { 9, 6, own("R  L", ITEM_ID_PGUP) } });
	aleste[10] = { own("F1  F6", ITEM_ID_F1), own("F2  F7", ITEM_ID_F2), own("F3  F8", ITEM_ID_F3),
		           own("F4  F9", ITEM_ID_F4), own("F5  F10", ITEM_ID_F5), own("HELP", ITEM_ID_PGDN),
		           own("INS", ITEM_ID_DEL), own("Funny looking Russian symbol", ITEM_ID_END) };
	cpc_layout gx4000;
	for (int row = 0; row < 10; row++)
		gx4000[row] = row == 6 ? joystick(2) : row == 9 ? joystick(1) : cpc_row();
	return { { "cpc464", base },      { "cpc664", cpc6128 },          { "cpc6128", cpc6128 },
		     { "cpc6128f", france },  { "cpc6128s", sweden },         { "cpc464p", base },
		     { "cpc6128p", base },    { "gx4000", gx4000 },           { "kccomp", cpc_changed(base, kc) },
		     { "al520ex", aleste } };
}

// Each row of each record, bit by bit: what kind of line, the name, the
// host keys, the characters typed and whether the key latches.
TEST(CpcKeyboard, EveryRecordsRowsAreItsLayoutTable)
{
	for (const auto &record : cpc_layouts())
	{
		const game_driver *driver = driver_find_by_name(record.first.c_str());
		ASSERT_NE(driver, nullptr) << record.first;
		tagged_list<input_port_config> ports;
		char errors[1024] = "";
		input_port_list_init(ports, driver->ipt, errors, sizeof(errors));
		ASSERT_STREQ(errors, "") << record.first;
		std::set<int> rows;
		for (const input_port_config *port = ports.head; port != nullptr; port = port->next)
			if (std::strncmp(port->tag, "keyboard_row_", 13) == 0)
				rows.insert(std::atoi(port->tag + 13));
		std::set<int> want;
		for (const auto &row : record.second)
			want.insert(row.first);
		EXPECT_EQ(rows, want) << record.first;
		for (const auto &row : record.second)
		{
			const std::string tag = "keyboard_row_" + std::to_string(row.first);
			for (int bit = 0; bit < 8; bit++)
			{
				SCOPED_TRACE(record.first + " " + tag + " bit " + std::to_string(bit));
				const cpc_cell &cell = row.second[size_t(bit)];
				const input_field_config *field = input_field_by_tag_and_mask(ports, tag.c_str(), 1u << bit);
				ASSERT_NE(field, nullptr);
				EXPECT_EQ(field->type, cell.type);
				EXPECT_STREQ(field->name, cell.name);
				if (cell.type == IPT_KEYBOARD)
					EXPECT_EQ(field_codes(field), cell.keys);
				else if (cell.type != IPT_UNUSED)
				{
					EXPECT_EQ(field->player, cell.player);
					EXPECT_EQ(field->way, cell.type < IPT_BUTTON1 ? 8 : 0);
				}
				std::vector<uint32_t> chars(field->chars, field->chars + 3);
				chars.erase(std::find(chars.begin(), chars.end(), 0u), chars.end());
				EXPECT_EQ(chars, cell.chars);
				EXPECT_EQ((field->flags & FIELD_FLAG_TOGGLE) != 0, cell.toggle);
			}
		}
	}
}

// What the input menu lists: an unnamed key is spelt out from the characters
// it types, and every key's text draws with the interface font.
TEST(CpcKeyboard, MenuNamesOfUnnamedKeysAreWhatTheyType)
{
	const std::vector<uint8_t> rom = assemble_rom();
	ASSERT_FALSE(rom.empty()) << "our Z80 program did not assemble";
	const struct { const char *system, *tag; uint32_t mask; const char *shown; } cases[] = {
		{ "cpc464", "keyboard_row_3", 0x08, "p  P" },
		{ "cpc464", "keyboard_row_3", 0x02, "-  =" },
		{ "cpc464", "keyboard_row_8", 0x02, "2  \"  ~" },
		{ "cpc464", "keyboard_row_2", 0x02, "[" },
		{ "cpc6128", "keyboard_row_2", 0x02, "[  {" },
		{ "kccomp", "keyboard_row_2", 0x40, "\\  `" },
		{ "cpc6128f", "keyboard_row_3", 0x20, "m  M" },
		{ "cpc6128f", "keyboard_row_7", 0x08, "z  Z" },
		{ "cpc6128f", "keyboard_row_8", 0x08, "a  A" },
		{ "cpc6128f", "keyboard_row_8", 0x20, "q  Q" },
		{ "cpc6128f", "keyboard_row_8", 0x80, "w  W" },
		{ "cpc6128s", "keyboard_row_4", 0x80, ",  ;" },
		{ "al520ex", "keyboard_row_6", 0x04, "r  R" },
	};
	render_font *font = render_font_alloc(nullptr);
	dynstr out;
	dynstr_init(&out);
	for (const auto &record : cpc_layouts())
	{
		const std::string &system = record.first;
		const bool plus = system == "cpc464p" || system == "cpc6128p" || system == "gx4000";
		sys_machine m(system.c_str(), plus ? cart_setup(rom) : rom_setup(system, rom));
		for (const auto &c : cases)
			if (system == c.system)
			{
				const input_field_config *field = input_field_by_tag_and_mask(m->portlist, c.tag, c.mask);
				ASSERT_NE(field, nullptr) << c.system << " " << c.tag;
				EXPECT_STREQ(input_field_name(field), c.shown) << c.system << " " << c.tag << " " << c.mask;
			}
		for (const input_port_config *port = m->portlist.head; port != nullptr; port = port->next)
			for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
			{
				if (field->type != IPT_KEYBOARD)
					continue;
				const char *name = input_field_name(field);
				ASSERT_NE(name, nullptr) << system << " " << port->tag;
				EXPECT_EQ(font_lacks(font, ui_readable_text(font, name, &out)), "") << system << ": " << name;
			}
	}
	dynstr_destroy(&out);
	render_font_free(font);
}

/* ----- sound ----- */

// An AY tone of period P sounds at 1,000,000 / (16 P) Hz.
TEST(CpcSound, ToneFrequency)
{
	for (int period : { 0x40, 0x100, 0x1c0 })
	{
		SCOPED_TRACE(period);
		cpc_rom_options o;
		o.tone[0] = period;
		const std::vector<uint8_t> rom = assemble_rom(o);
		ASSERT_FALSE(rom.empty()) << "our Z80 program did not assemble";
		sys_setup how = rom_setup("cpc6128", rom);
		how.record = true;
		sys_machine m("cpc6128", how);
		m.run_frames(75);
		const int rate = m.sample_rate();
		ASSERT_GT(rate, 0);
		const double measured = sys_tone_frequency(sys_channel(m.samples(), 0), rate, size_t(rate) / 2);
		const double expected = 1000000.0 / (16.0 * period);
		EXPECT_NEAR(measured, expected, expected * 0.01);
	}
}

/* ----- tape ----- */

// A CDT file of ours: a pure tone of one pulse, then a pure data block of
// the bytes given with the lengths of a zero and a one (T-states at 3.5 MHz).
std::string cdt_file(const std::vector<uint8_t> &data)
{
	std::string f = "ZXTape!\x1a";
	f += char(1);
	f += char(20);
	f += char(0x12);
	f += std::string("\xd0\x07\x01\x00", 4);   // one pulse of 2000 T-states
	f += char(0x14);
	f += std::string("\x57\x03\xae\x06\x08", 5);   // 855 and 1710 T-states, 8 bits in the last byte
	f += std::string("\x00\x00", 2);   // no pause
	f += char(data.size() & 0xff);
	f += char((data.size() >> 8) & 0xff);
	f += char(0);
	f.append(data.begin(), data.end());
	f += char(0x20);
	f += std::string("\x00\x00", 2);   // a stop
	return f;
}

TEST(CpcTape, CdtLoadsThroughThePpiIntoRam)
{
	std::vector<uint8_t> data;
	for (int i = 0; i < 64; i++)
		data.push_back(uint8_t(i * 37 + 11));
	cpc_rom_options o;
	o.tape_bytes = int(data.size());
	const std::vector<uint8_t> rom = assemble_rom(o);
	ASSERT_FALSE(rom.empty()) << "our Z80 program did not assemble";
	sys_setup how = rom_setup("cpc6128", rom);
	how.media.push_back({ "cassette", "data.cdt", cdt_file(data) });
	sys_machine m("cpc6128", how);
	cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	m.run_frames(100);
	ASSERT_EQ(ram(m, kCpcTapeDone), 1) << m.output();
	EXPECT_EQ(std::vector<uint8_t>(state(m)->ram + kCpcTapeData, state(m)->ram + kCpcTapeData + data.size()), data);
}

/* ----- from outside ----- */

// The stand-in's screen at C000: each byte its address's low byte xor high.
std::vector<uint8_t> standin_screen()
{
	std::vector<uint8_t> r(0x10000, 0);
	for (int a = 0xc000; a < 0x10000; a++)
		r[size_t(a)] = uint8_t((a & 0xff) ^ (a >> 8));
	return r;
}

sys_picture png_picture(const std::string &path)
{
	sys_picture got;
	got.pixels = read_png_pixels(path, &got.width);
	got.height = got.width != 0 ? int(got.pixels.size() / size_t(got.width)) : 0;
	return got;
}

void write_roms(temp_dir &dir, const std::string &system, const std::vector<uint8_t> &rom)
{
	for (const auto &file : cpc_rom_files(system, rom))
		ASSERT_TRUE(dir.write(system + "/" + file.first, std::string(file.second.begin(), file.second.end())));
}

// The program's final snapshot of the stand-in's mode 0 screen and its
// recording of a tone of period 0x100 (244 Hz).
TEST(CpcProgram, FinalSnapshotAndWavOfTheTone)
{
	cpc_rom_options o;
	o.mode = 0;
	const std::vector<uint8_t> rom = assemble_rom(o);
	ASSERT_FALSE(rom.empty()) << "our Z80 program did not assemble";
	temp_dir dir;
	write_roms(dir, "cpc6128", rom);
	int status = 0;
	const std::string out = sys_drux(dir.path(), "cpc6128 -rompath . "
	                                                "-video none -nothrottle -seconds_to_run 2 -samplerate 48000 "
	                                                "-wavwrite tone.wav",
	                                            &status);
	ASSERT_EQ(status, 0) << out;
	const std::string wav = dir.read("tone.wav");
	const size_t data = wav.find("data");
	ASSERT_NE(data, std::string::npos);
	std::vector<int16_t> samples((wav.size() - data - 8) / 2);
	std::memcpy(samples.data(), wav.data() + data + 8, samples.size() * 2);
	const double expected = 1000000.0 / (16.0 * 0x100);
	EXPECT_NEAR(sys_tone_frequency(sys_channel(samples, 0), 48000, 48000 / 2), expected, expected * 0.01);
	const std::vector<uint8_t> screen = standin_screen();
	EXPECT_EQ(sys_picture_difference(png_picture(dir.path() + "/snap/cpc6128/final.png"),
	                                 screen_picture(screen.data(), 0, kCpcInks, cpc_colour)),
	          "");
}

// The system runner stops on the stand-in's status byte and writes the frame.
TEST(CpcProgram, SysrunStopsOnTheStatusByte)
{
	const std::vector<uint8_t> rom = assemble_rom();
	ASSERT_FALSE(rom.empty()) << "our Z80 program did not assemble";
	temp_dir dir;
	write_roms(dir, "cpc6128", rom);
	int status = 0;
	const std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' cpc6128 -rompath . "
	                                                "-status b000 -png final.png 2>&1",
	                                            &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_NE(out.find("sysrun: passed after "), std::string::npos) << out;
	const std::vector<uint8_t> screen = standin_screen();
	EXPECT_EQ(sys_picture_difference(png_picture(dir.path() + "/final.png"),
	                                 screen_picture(screen.data(), 1, kCpcInks, cpc_colour)),
	          "");
}

/* ----- Aleste 520EX ----- */

// The extend register at FABF: its log line, mapper mode (slots by port
// bits 9-8, pens 32-95, reads of the mapper registers) and keyboard row 10.
TEST(CpcAleste, ExtendRegisterAndMapper)
{
	BOOT_ROM(m, "al520ex");
	m.run_frames(20);
	ASSERT_EQ(ram(m, kCpcStatus), kCpcDone);
	amstrad_state *s = state(m);
	EXPECT_EQ(s->ram_size, 0x200000u);
	m.clear_log();
	out(m, 0xfabf, 0x04);
	EXPECT_NE(m.log().find("EXTEND: Port &FABF write 0x04"), std::string::npos) << m.log();
	s->ram[0x14000 + 0x123] = 0x77;
	out(m, 0x7d00, 0xc5);   // slot 1 = page 5
	EXPECT_NE(m.log().find("RAM: RAM location 0x014000 (page 05) mapped to 0x4000"), std::string::npos) << m.log();
	EXPECT_EQ(peek(m, 0x4123), 0x77);
	memory_write_byte_8le(m.program(), 0x4124, 0x66);
	EXPECT_EQ(s->ram[0x14124], 0x66);
	EXPECT_EQ(in(m, 0x7d00), 0xc5);
	out(m, 0x7f00, 0x03);   // pen 3
	out(m, 0x7f00, 0x7f);   // colour 0x3f in mapper mode: entry 95
	EXPECT_EQ(s->pen_table[3], 95);
	// keyboard row 10 reads 0xFF while the extend register is exactly 8
	m.press(ITEM_ID_F1);
	m.run_frames(2);
	s->kbd_row = 10;
	EXPECT_EQ(amstrad_psg_port_a_r(m.program(), 0), 0xfe);
	out(m, 0xfabf, 0x08);
	EXPECT_EQ(amstrad_psg_port_a_r(m.program(), 0), 0xff);
}

// With extend bit 5 the sound chip's bus reaches the clock: function 2
// latches its index, 4 writes and 5 reads the indexed byte.
TEST(CpcAleste, ClockOnThePsgBus)
{
	BOOT_ROM(m, "al520ex");
	m.run_frames(20);
	out(m, 0xfabf, 0x20);
	auto bus = [&](uint8_t function, uint8_t value) {
		out(m, 0xf600, 0);
		out(m, 0xf400, value);
		out(m, 0xf600, function);
		out(m, 0xf600, 0);
	};
	bus(2, 0x20);   // index: a RAM byte of the clock
	bus(4, 0x5a);
	bus(2, 0x20);
	out(m, 0xf792, 0x92);   // port A in
	out(m, 0xf600, 5);
	EXPECT_EQ(in(m, 0xf400), 0x5a);
	mc146818_port_w(nullptr, 0, 0x20);
	EXPECT_EQ(mc146818_port_r(nullptr, 1), 0x5a);
}

// The high-resolution renderers draw only the border colour until extend
// bit 3 lets them draw.
TEST(CpcAleste, HighResolutionNeedsExtendBitThree)
{
	BOOT_ROM(m, "al520ex");
	m.run_frames(20);
	amstrad_state *s = state(m);
	out(m, 0xfabf, 0x06);   // mapper mode, high resolution
	out(m, 0x7f00, 0x10);
	out(m, 0x7f00, 0x55);   // the border: entry 32 + 0x15, grey
	for (int pen = 0; pen < 16; pen++)
	{
		out(m, 0x7f00, uint8_t(pen));
		out(m, 0x7f00, 0x7f);   // entry 95, light grey
	}
	out(m, 0x7f00, 0x8a);   // mode 2: hires4
	EXPECT_EQ(s->renderer, &aleste_update_row_hires4);
	const auto count = [&](uint32_t colour) {
		const sys_picture frame = sys_frame(m);
		int n = 0;
		for (uint32_t p : frame.pixels)
			n += p == colour;
		return n;
	};
	m.run_frames(2);
	EXPECT_EQ(count(0xff404040), 640 * 200);
	out(m, 0xfabf, 0x0e);
	m.run_frames(2);
	EXPECT_EQ(count(0xffc0c0c0), 640 * 200);
}

// Clock NVRAM files of the wrong size: a logged line, the clock's own bytes
// kept (short) or the rest ignored (long).
TEST(CpcAleste, ClockNvramFilesOfTheWrongSize)
{
	BOOT_ROM(m, "al520ex");
	m.run_frames(20);
	const struct { size_t size; const char *message; uint8_t byte_20; } cases[] = {
		{ 7, "short NVRAM file", 0x00 }, { 0, "short NVRAM file", 0x00 },
		{ 300, "NVRAM file longer than 128 bytes", 0x33 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.size);
		ASSERT_TRUE(m.scratch().write("clock.nv", std::string(c.size, '\x33')));
		mc146818_port_w(nullptr, 0, 0x20);
		mc146818_port_w(nullptr, 1, 0x00);
		voxa_file *file = nullptr;
		ASSERT_EQ(voxa_file_open("nvram_directory", "clock.nv", FOPEN_READ, &file), FILERR_NONE);
		m.clear_log();
		mc146818_nvram_handler(m, file, 0);
		voxa_file_close(file);
		EXPECT_NE(m.log().find(c.message), std::string::npos) << m.log();
		mc146818_port_w(nullptr, 0, 0x20);
		EXPECT_EQ(mc146818_port_r(nullptr, 1), c.byte_20);
	}
}

/* ----- the Plus and the GX4000 as the CPC glue sees them ----- */

#define BOOT_CART(m, system)                          \
	const std::vector<uint8_t> rom_ = assemble_rom();  \
	if (rom_.empty())                                  \
		FAIL() << "our Z80 program did not assemble";  \
	sys_machine m(system, cart_setup(rom_));           \
	m.run_frames(20);                                  \
	ASSERT_EQ(ram(m, kCpcStatus), kCpcDone)

// Upper ROMs 0-127 show cartridge page 1, 128-159 page n - 128, 7 page 3;
// 160-255 keep the window as it was.
TEST(CpcPlusGlue, UpperRomNumbers)
{
	BOOT_CART(m, "cpc6128p");
	out(m, 0x7f00, 0x80);
	const struct { int number; uint8_t seen; } cases[] = {
		{ 0, '1' }, { 127, '1' }, { 130, '2' }, { 160, '2' }, { 255, '2' }, { 128, 0xf3 }, { 200, 0xf3 },
		{ 7, 0xff }, { 129, '1' }, { 255, '1' },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.number);
		out(m, 0xdf00, uint8_t(c.number));
		EXPECT_EQ(peek(m, 0xc000), c.seen);
	}
}

// The GX4000 has no printer or floppy controller: ports with A12 or A10
// clear reach nothing and read what the other devices give.
TEST(CpcPlusGlue, Gx4000PortsWithoutPrinterOrFloppy)
{
	BOOT_CART(m, "gx4000");
	amstrad_state *s = state(m);
	EXPECT_EQ(s->fdc, nullptr);
	EXPECT_EQ(s->centronics, nullptr);
	EXPECT_EQ(s->cassette, nullptr);
	for (offs_t port : { 0xef00u, 0xfa7eu, 0xfb7fu, 0xea7eu })
		out(m, port, 0x81);
	EXPECT_EQ(in(m, 0xfb7e), 0xff);
	EXPECT_EQ(in(m, 0xfb7f), 0xff);
	EXPECT_EQ(in(m, 0xf500) & 0xc0, 0x00) << "no tape or printer on port B";
	m.run_frames(2);
	EXPECT_EQ(ram(m, kCpcStatus), kCpcDone);
	// 64 KB of RAM: the configurations of the second 64 KB wrap into the first
	ASSERT_EQ(s->ram_size, 0x10000u);
	for (int b = 0; b < 4; b++)
		s->ram[0x4000 * b + 0x200] = uint8_t(0xb0 + b);
	out(m, 0x7f00, 0x8c);
	out(m, 0x7f00, 0xc2);
	for (int n = 1; n < 4; n++)
		EXPECT_EQ(peek(m, offs_t(0x4000 * n + 0x200)), 0xb0 + n);
	m.run_frames(2);
}

// The printer port: data bits 0-6 and STROBE from bit 7 of a write with A12
// clear; on the CPC6128+ a select of CRTC register 12 arms data bit 7 from
// bit 3 of the next CRTC register write.
TEST(CpcIo, PrinterPort)
{
	const std::vector<uint8_t> rom = assemble_rom();
	ASSERT_FALSE(rom.empty()) << "our Z80 program did not assemble";
	{
		sys_machine m("cpc6128", rom_setup("cpc6128", rom));
		m.run_frames(20);
		running_device *printer = state(m)->centronics;
		out(m, 0xef00, 0xc1);
		EXPECT_EQ(centronics_data_r(printer, 0), 0x41);
		out(m, 0xef00, 0x5a);
		EXPECT_EQ(centronics_data_r(printer, 0), 0x5a);
		out(m, 0xbc00, 12);   // not a Plus: bit 7 stays
		out(m, 0xbd00, 0x38);
		EXPECT_EQ(centronics_data_r(printer, 0), 0x5a);
	}
	sys_machine plus("cpc6128p", cart_setup(rom));
	running_device *printer = state(plus)->centronics;
	out(plus, 0xef00, 0x5a);
	out(plus, 0xbc00, 12);
	out(plus, 0xbd00, 0x38);   // bit 3: data bit 7 set, and the flag spent
	EXPECT_EQ(centronics_data_r(printer, 0), 0xda);
	out(plus, 0xbd00, 0x30);
	EXPECT_EQ(centronics_data_r(printer, 0), 0xda);
	out(plus, 0xbc00, 12);
	out(plus, 0xbd00, 0x30);
	EXPECT_EQ(centronics_data_r(printer, 0), 0x5a);
}

/* ----- palettes ----- */

// The KC Compact's colours come from "farben.rom" and the Aleste's first 32
// from "rfcoldat.bin" at 0x140 (2-bit levels), its next 64 from the index;
// the Plus has 4,096 of 4 bits each.
TEST(CpcPalettes, KcCompactAlesteAndPlus)
{
	const std::vector<uint8_t> rom = assemble_rom();
	ASSERT_FALSE(rom.empty()) << "our Z80 program did not assemble";
	auto colour = [](sys_machine &m, uint32_t n) { return uint32_t(palette_get_entry_color(m->palette, n)) & 0xffffff; };
	{
		sys_setup how = rom_setup("kccomp", rom);
		std::vector<uint8_t> farben(0x800, 0);
		farben[0] = 0x00;   // levels 0, 0x60, 0x60, 0xFF by 2 bits: blue 0-1, red 2-3, green 4-5
		farben[1] = 0x3f;
		farben[2] = 0x1b;   // green 1, red 2, blue 3
		how.roms["farben.rom"] = farben;
		sys_machine m("kccomp", how);
		EXPECT_EQ(colour(m, 0), 0x000000u);
		EXPECT_EQ(colour(m, 1), 0xffffffu);
		EXPECT_EQ(colour(m, 2), 0x6060ffu);
	}
	{
		sys_setup how = rom_setup("al520ex", rom);
		std::vector<uint8_t> col(0x800, 0);
		col[0x140 + 5] = 0x39;   // red 1, green 2, blue 3
		how.roms["rfcoldat.bin"] = col;
		sys_machine m("al520ex", how);
		EXPECT_EQ(colour(m, 5), 0x4080c0u);
		EXPECT_EQ(colour(m, 32 + 0x1b), 0x4080c0u);   // k: red 1, green 2, blue 3
		EXPECT_EQ(colour(m, 95), 0xc0c0c0u);
	}
	{
		sys_machine m("cpc6128p", cart_setup(rom));
		EXPECT_EQ(colour(m, 0x000), 0x000000u);
		EXPECT_EQ(colour(m, 0x123), 0x221133u);   // green 1, red 2, blue 3
		EXPECT_EQ(colour(m, 0xfff), 0xffffffu);
	}
}

/* ----- floppy ----- */

// FA7E bit 0 starts both drives' motors, so a drive with a disk is ready;
// FA7F (A0 set) and FAFE (A7 set) do not reach the motor.
TEST(CpcFloppy, MotorPortAndReady)
{
	const std::vector<uint8_t> rom = assemble_rom();
	ASSERT_FALSE(rom.empty()) << "our Z80 program did not assemble";
	sys_setup how = rom_setup("cpc6128", rom);
	how.media.push_back({ "flop1", "disk.dsk", dsk_image() });
	sys_machine m("cpc6128", how);
	m.run_frames(20);
	running_device *drive = floppy_get_device(m, 0);
	ASSERT_NE(drive, nullptr);
	ASSERT_TRUE(floppy_drive_image_present(drive)) << m.output();
	const auto ready = [&] { return floppy_drive_get_flag_state(drive, FLOPPY_DRIVE_READY) != 0; };
	out(m, 0xfa7e, 0x00);
	EXPECT_FALSE(ready());
	out(m, 0xfa7f, 0x01);
	out(m, 0xfafe, 0x01);
	EXPECT_FALSE(ready());
	out(m, 0xfa7e, 0x01);
	EXPECT_TRUE(ready());
	out(m, 0xfa7f, 0x00);
	EXPECT_TRUE(ready());
	out(m, 0xfa7e, 0x00);
	EXPECT_FALSE(ready());
}

} // namespace
