// The CoCo 3 on the stand-in ROM of coco3rom.h: the graphics chip's MMU and
// ROM map, its registers, interrupts and timer, the colour tables, both
// screens' pictures of its own modes and of the compatible engine, and
// save states with the MMU in use.
#include "coco3rom.h"
#include "systest.h"

#include "drux/devices/druxram.h"
#include "drux/drivers/coco.h"
#include "drux/machine/coco3_gime.h"
#include "drux/video/coco3.h"
#include "emu/cpuexec.h"
#include "emu/fileio.h"
#include "emu/render.h"
#include "emu/romload.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

sys_setup coco3_setup(const sys_machine::option_list &options = {})
{
	sys_setup how;
	how.roms = { { "coco3.rom", coco3rom::rom() }, { "coco3p.rom", coco3rom::rom() } };
	how.options = options;
	return how;
}

bool ready(sys_machine &m)
{
	for (int i = 0; i < 10 && sys_peek(m, coco3rom::kPhase) != 1; i++)
		m.run_frames(1);
	return sys_peek(m, coco3rom::kPhase) == 1;
}

uint8_t *ram(sys_machine &m)
{
	return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG));
}

uint32_t ram_size(sys_machine &m)
{
	return druxram_get_size(machine_find_device(m, RAM_DEFAULT_TAG));
}

// The byte stored by the stand-in's own code (command 1).
void cpu_store(sys_machine &m, uint16_t address, uint8_t data)
{
	sys_poke(m, coco3rom::kAddr, uint8_t(address >> 8));
	sys_poke(m, coco3rom::kAddr + 1, uint8_t(address));
	sys_poke(m, coco3rom::kArg, data);
	sys_poke(m, coco3rom::kCommand, 1);
	for (int i = 0; i < 100 && sys_peek(m, coco3rom::kCommand) != 0; i++)
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_EQ(sys_peek(m, coco3rom::kCommand), 0);
}

// One screen's frame, as its snapshot shows it: the snapshot's view shows
// the screen (only a shown screen is drawn), a frame runs, then the snapshot.
sys_picture screen_frame(sys_machine &m, const char *tag)
{
	const std::string path = m.path(std::string(tag) + ".png");
	bool saved = true;
	for (int pass = 0; pass < 2; pass++)
	{
		voxa_file *file = nullptr;
		if (voxa_file_open(nullptr, path.c_str(), FOPEN_WRITE | FOPEN_CREATE | FOPEN_REPLACE, &file) != FILERR_NONE)
			return sys_picture();
		saved = video_screen_save_snapshot(m, machine_find_device(m, tag), file) == PNGERR_NONE;
		if (voxa_file_commit(file) != FILERR_NONE || !saved)
			return sys_picture();
		if (pass == 0)
			m.run_frames(1);
	}
	return sys_png_picture(path);
}

// The video sets the CPU clock (the chip clock / 4); the SAM's rate doubles it.
TEST(Coco3, ClocksOfTheThreeSystems)
{
	const struct
	{
		const char *system;
		double hz;
	} rows[] = { { "coco3", 895781 }, { "coco3p", 746484 }, { "coco3h", 895781 } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.system);
		sys_machine m(row.system, coco3_setup());
		ASSERT_TRUE(ready(m));
		uint64_t before = cpu_cycles_total(m.cpu());
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 2));
		EXPECT_NEAR(double(cpu_cycles_total(m.cpu()) - before) * 2, row.hz, 100);
		sys_poke(m, 0xffd9, 0);
		before = cpu_cycles_total(m.cpu());
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 2));
		EXPECT_NEAR(double(cpu_cycles_total(m.cpu()) - before), row.hz, 100);
	}
}

TEST(Coco3, ResetMapShowsRomPiecesAndIgnoresWrites)
{
	sys_machine m("coco3", coco3_setup());
	ASSERT_TRUE(ready(m));
	uint8_t *cart = memory_region_base(m, "cart");
	for (uint32_t i = 0; i < 0x8000; i++)
		cart[i] = uint8_t((i >> 8) ^ 0x5a);
	const uint8_t *rom = memory_region_base(m, "maincpu");
	EXPECT_EQ(sys_peek(m, 0x8000), rom[0]);
	EXPECT_EQ(sys_peek(m, 0xa010), rom[0x2010]);
	EXPECT_EQ(sys_peek(m, 0xc000), cart[0x4000]);
	EXPECT_EQ(sys_peek(m, 0xe123), cart[0x6123]);
	const uint8_t before = sys_peek(m, 0xc000);
	sys_poke(m, 0xc000, uint8_t(~before));
	EXPECT_EQ(sys_peek(m, 0xc000), before);
	EXPECT_EQ(cart[0x4000], before);
	// below 0x8000 the blocks 0x38-0x3B
	ram(m)[0x70000 + 0x1234] = 0x77;
	EXPECT_EQ(sys_peek(m, 0x1234), 0x77);
	// ROM map 2 shows the 32 KB of "maincpu" at 0x8000-0xFFFF, map 3 the cartridge
	sys_poke(m, 0xff90, 0x02);
	EXPECT_EQ(sys_peek(m, 0xc000), rom[0x4000]);
	sys_poke(m, 0xff90, 0x03);
	EXPECT_EQ(sys_peek(m, 0x8000), cart[0]);
	// the SAM's map type turns the ROM off: RAM of block 0x3C at 0x8000
	sys_poke(m, 0xffdf, 0);
	ram(m)[0x78000] = 0x42;
	EXPECT_EQ(sys_peek(m, 0x8000), 0x42);
	sys_poke(m, 0xffde, 0);
	EXPECT_EQ(sys_peek(m, 0x8000), cart[0]);
}

TEST(Coco3, MmuPagesAndTasks)
{
	sys_machine m("coco3", coco3_setup());
	ASSERT_TRUE(ready(m));
	uint8_t *r = ram(m);
	r[0x00000] = 0x5a;
	r[0x02000] = 0xa5;
	cpu_store(m, 0xffa0, 0x00);   // task 0 page 0 = block 0
	cpu_store(m, 0xff90, 0x40);
	EXPECT_EQ(sys_peek(m, 0x0000), 0x5a);
	sys_poke(m, 0xffa8, 0x01);   // task 1 page 0: nothing until task 1 is selected
	EXPECT_EQ(sys_peek(m, 0x0000), 0x5a);
	EXPECT_EQ(sys_peek(m, 0xffa8), 0x01);
	sys_poke(m, 0xff91, 0x01);
	EXPECT_EQ(sys_peek(m, 0x0000), 0xa5);
	sys_poke(m, 0xff91, 0x00);
	EXPECT_EQ(sys_peek(m, 0x0000), 0x5a);
	// writes reach the block
	sys_poke(m, 0x0010, 0x99);
	EXPECT_EQ(r[0x10], 0x99);
	// page 7 on a ROM block keeps FE00-FEFF on RAM
	sys_poke(m, 0xffa7, 0x3f);
	r[0x7fe00 + 0x40] = 0x31;
	EXPECT_EQ(sys_peek(m, 0xfe40), 0x31);
	// the constant page: FE00-FEFF at 0x7FE00 on 512 KB whatever page 7 holds
	sys_poke(m, 0xffa7, 0x00);
	r[0x01e40] = 0x66;
	EXPECT_EQ(sys_peek(m, 0xfe40), 0x66);
	sys_poke(m, 0xff90, 0x48);
	EXPECT_EQ(sys_peek(m, 0xfe40), 0x31);
	EXPECT_EQ(coco3_mmu_translate(m, 8, 0x40), 0x7fe40u);
}

TEST(Coco3, BlocksWrapOnTheRamSize)
{
	// FF9B bits 5-4 extend the block number past 512 KB
	const struct
	{
		const char *ramsize;
		uint32_t size;
		uint8_t ff9b, block, fixed_page;
		uint32_t physical, constant;
	} rows[] = { { "128K", 0x20000, 0x00, 0x3b, 0x48, 0x16000, 0x1fe00 },
		         { "8M", 0x800000, 0x10, 0x05, 0x48, 0x20a000, 0x7fe00 },
		         { "8M", 0x800000, 0x30, 0xfb, 0x48, 0x7f6000, 0x7fe00 },
		         { "2M", 0x200000, 0x10, 0x05, 0x48, 0x00a000, 0x7fe00 } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.physical);
		sys_machine m("coco3", coco3_setup({ { "ramsize", row.ramsize } }));
		ASSERT_TRUE(ready(m));
		ASSERT_EQ(ram_size(m), row.size);
		ram(m)[row.physical] = 0xc3;
		sys_poke(m, 0xff9b, row.ff9b);
		sys_poke(m, 0xffa0, row.block);
		sys_poke(m, 0xff90, 0x40);
		EXPECT_EQ(sys_peek(m, 0x0000), 0xc3);
		// the constant page: (RAM size - 0x200) within 512 KB
		sys_poke(m, 0xff90, row.fixed_page);
		EXPECT_EQ(coco3_mmu_translate(m, 8, 0), row.constant);
	}
}

TEST(Coco3, InterruptSourcesLatchAndClearOnRead)
{
	sys_machine m("coco3", coco3_setup());
	ASSERT_TRUE(ready(m));
	// the CPU keeps interrupts masked: the latch holds the field's VBORD
	sys_poke(m, 0xff92, 0x08);
	sys_poke(m, 0xff90, 0x20);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0xff92), 0x08);
	EXPECT_EQ(sys_peek(m, 0xff92), 0x00);
	// disabled sources are not latched, nor with the output off
	sys_poke(m, 0xff92, 0x00);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0xff92), 0x00);
	sys_poke(m, 0xff92, 0x08);
	sys_poke(m, 0xff90, 0x00);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0xff92), 0x00);
	EXPECT_EQ(sys_peek(m, 0xff94), 0x7e);
	EXPECT_EQ(sys_peek(m, 0xff95), 0x7e);
	EXPECT_NE(m.log().find("CoCo3 IRQ: Interrupts { VBORD } enabled"), std::string::npos);
}

// The keyboard (EI1), the cartridge line (EI0) and the horizontal border
// (HBORD, here to FIRQ) latch on their rising edges.
TEST(Coco3, KeyboardCartridgeAndLineSources)
{
	sys_machine m("coco3", coco3_setup());
	ASSERT_TRUE(ready(m));
	sys_poke(m, 0xff92, 0x03);
	sys_poke(m, 0xff90, 0x20);
	m.press(ITEM_ID_A);
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, 0xff92), 0x02);
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, 0xff92), 0x00) << "a held key raises EI1 once";
	m.release_all();
	m.run_frames(1);
	m.press(ITEM_ID_A);
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, 0xff92), 0x02);

	running_device *slot = machine_find_device(m, "coco_cartslot");
	coco3_cart_line_w(slot, 1);
	EXPECT_EQ(sys_peek(m, 0xff92), 0x01);
	coco3_cart_line_w(slot, 1);
	EXPECT_EQ(sys_peek(m, 0xff92), 0x00);
	coco3_cart_line_w(slot, 0);
	coco3_cart_line_w(slot, 1);
	EXPECT_EQ(sys_peek(m, 0xff92), 0x01);

	sys_poke(m, 0xff93, 0x10);
	sys_poke(m, 0xff90, 0x10);
	m.run_for(attotime_multiply(coco3_line_period(m), 2));
	EXPECT_EQ(sys_peek(m, 0xff93), 0x10);
	EXPECT_EQ(sys_peek(m, 0xff92), 0x00) << "IRQ output off";
}

TEST(Coco3, TimerStartsOnceAndInterruptsTheCpu)
{
	sys_machine m("coco3", coco3_setup());
	ASSERT_TRUE(ready(m));
	coco3_gime_state *g = coco3_gime(m);
	const attotime line = coco3_line_period(m);
	sys_poke(m, 0xff95, 0x10);
	const attotime expire = timer_get_expire_time(g->timer);
	EXPECT_EQ(attotime_compare(timer_remaining(g->timer), attotime_multiply(line, 18)), 0);
	m.run_for(attotime_multiply(line, 5));
	sys_poke(m, 0xff95, 0x20);
	EXPECT_EQ(attotime_compare(timer_get_expire_time(g->timer), expire), 0);
	// FF94 restarts it with the new count; 0 stops it
	sys_poke(m, 0xff94, 0x00);
	EXPECT_EQ(attotime_compare(timer_remaining(g->timer), attotime_multiply(line, 0x22)), 0);
	sys_poke(m, 0xff95, 0x00);
	sys_poke(m, 0xff94, 0x00);
	EXPECT_EQ(attotime_compare(timer_remaining(g->timer), attotime_never), 0);

	// the CPU's IRQ handler sees TMR every 18 lines once unmasked
	sys_poke(m, coco3rom::kCommand, 2);
	m.run_frames(1);
	cpu_store(m, 0xff92, 0x20);
	cpu_store(m, 0xff90, 0x20);
	cpu_store(m, 0xff95, 0x10);
	const int before = sys_peek(m, coco3rom::kIrqs) << 8 | sys_peek(m, coco3rom::kIrqs + 1);
	m.run_frames(10);
	const int irqs = (sys_peek(m, coco3rom::kIrqs) << 8 | sys_peek(m, coco3rom::kIrqs + 1)) - before;
	EXPECT_NEAR(irqs, 10 * 262.5 / 18, 3);
	EXPECT_EQ(sys_peek(m, coco3rom::kIrqSeen), 0x20);
	// FIRQ from the same source counting clock units
	cpu_store(m, 0xff92, 0x00);
	sys_poke(m, 0xff91, 0x20);
	sys_poke(m, 0xff94, 0x01);
	EXPECT_EQ(attotime_compare(timer_remaining(g->timer), attotime_multiply(coco3_clock_period(m), 0x112)), 0);
	cpu_store(m, 0xff93, 0x20);
	cpu_store(m, 0xff90, 0x10);
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, coco3rom::kFirqSeen), 0x20);
}

TEST(Coco3, ColourTables)
{
	const struct
	{
		int c;
		uint32_t rgb;
	} rgb[] = { { 0x3f, 0xffffff }, { 0x20, 0xaa0000 }, { 0x24, 0xff0000 }, { 0x09, 0x0000ff }, { 0x12, 0x00ff00 } };
	// (the formula: 0x01 is hue 0 at level 0)
	EXPECT_EQ(coco3_composite_colour(0x01), 0x006c00u);
	for (const auto &row : rgb)
		EXPECT_EQ(coco3_rgb_colour(row.c), row.rgb) << row.c;
	const struct
	{
		int c;
		uint32_t composite;
	} composite[] = { { 0x00, 0x000000 }, { 0x10, 0x2f2f2f }, { 0x20, 0x787878 }, { 0x30, 0xffffff }, { 0x3f, 0xffffff } };
	for (const auto &row : composite)
		EXPECT_EQ(coco3_composite_colour(row.c), row.composite) << row.c;
	// the formula's colours stay within range and differ by hue
	EXPECT_NE(coco3_composite_colour(0x01), coco3_composite_colour(0x05));
	EXPECT_EQ(coco3_composite_colour(0x2f) >> 24, 0u);
}

// Fills the screen RAM at physical 0x60000 and points the chip at it.
void set_screen(sys_machine &m, const std::function<uint8_t(uint32_t)> &byte)
{
	for (uint32_t i = 0; i < 0x8000; i++)
		ram(m)[0x60000 + i] = byte(i);
	sys_poke(m, 0xff9d, 0xc0);
	sys_poke(m, 0xff9e, 0x00);
	sys_poke(m, 0xff9c, 0x00);
	sys_poke(m, 0xff9f, 0x00);
}

TEST(Coco3, GraphicsPicturesOnBothScreens)
{
	sys_machine m("coco3", coco3_setup());
	ASSERT_TRUE(ready(m));
	set_screen(m, [](uint32_t i) { return uint8_t(i * 7 + (i >> 8)); });
	const uint8_t palette[4] = { 0x3f, 0x20, 0x24, 0x09 };
	for (int i = 0; i < 16; i++)
		sys_poke(m, 0xffb0 + offs_t(i), i < 4 ? palette[i] : 0);
	EXPECT_EQ(sys_peek(m, 0xffb2), 0x24);
	const struct
	{
		uint8_t ff98, ff99;
		const char *what;
	} rows[] = { { 0x80, 0x1d, "160 bytes at 2 bits, 640 pixels" }, { 0x80, 0x03, "an invalid depth: border" },
		         { 0x80, 0x08, "32 bytes at 1 bit, 512 pixels, side borders" },
		         { 0x90, 0x1d, "monochrome on the composite screen" } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.what);
		sys_poke(m, 0xff98, row.ff98);
		sys_poke(m, 0xff99, row.ff99);
		sys_poke(m, 0xff9a, 0x12);
		m.run_frames(3);
		for (const char *screen : { "composite", "rgb" })
		{
			SCOPED_TRACE(screen);
			const bool rgb = std::string(screen) == "rgb", mono = !rgb && (row.ff98 & 0x10);
			auto colour = [rgb, mono](int c) {
				const uint32_t v = rgb ? coco3_rgb_colour(c) : coco3_composite_colour(c);
				const uint32_t grey = (((v >> 16) & 0xff) + ((v >> 8) & 0xff) + (v & 0xff)) / 3;
				return mono ? grey * 0x010101 : v;
			};
			const sys_picture want = sys_computed_picture(640, 240, [&](int x, int y) -> uint32_t {
				const int row_n = y - 26;
				const uint32_t border = colour(0x12);
				if (row_n < 0 || row_n >= 192)
					return border;
				if (row.ff99 == 0x1d)
				{
					const uint8_t b = ram(m)[0x60000 + uint32_t(row_n) * 160 + uint32_t(x / 4)];
					return colour(palette[(b >> (6 - 2 * (x % 4))) & 3]);
				}
				if (row.ff99 == 0x03 || x < 64 || x >= 576)
					return border;
				const int px = (x - 64) / 2;
				const uint8_t b = ram(m)[0x60000 + uint32_t(row_n) * 32 + uint32_t(px / 8)];
				return colour(palette[(b >> (7 - px % 8)) & 1]);
			});
			EXPECT_EQ(sys_picture_difference(screen_frame(m, screen), want), "");
		}
	}
}

TEST(Coco3, TextRowsAndUnderline)
{
	sys_machine m("coco3", coco3_setup());
	ASSERT_TRUE(ready(m));
	// 80 columns with attributes: character 'A', attribute 0x48 + column bits
	set_screen(m, [](uint32_t i) { return uint8_t(i & 1 ? 0x40 | (((i / 2) & 7) << 3) | ((i / 2 + 1) & 7) : 'A'); });
	const uint8_t palette[16] = { 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
		                          0x38, 0x39, 0x3a, 0x3b, 0x3c, 0x3d, 0x3e, 0x3f };
	for (int i = 0; i < 16; i++)
		sys_poke(m, 0xffb0 + offs_t(i), palette[i]);
	sys_poke(m, 0xff98, 0x06);   // text, 11 lines a row
	sys_poke(m, 0xff99, 0x15);
	sys_poke(m, 0xff9a, 0x00);
	m.run_frames(3);
	const sys_picture got = screen_frame(m, "rgb");
	const sys_picture want = sys_computed_picture(640, 240, [&](int x, int y) -> uint32_t {
		const int row_n = y - 26;
		if (row_n < 0 || row_n >= 192)
			return 0;
		const int text_row = row_n / 11, line = row_n % 11, column = x / 8;
		const uint8_t a = ram(m)[0x60000 + uint32_t(text_row) * 160 + uint32_t(column) * 2 + 1];
		const uint32_t bg = coco3_rgb_colour(palette[a & 7]), fg = coco3_rgb_colour(palette[8 + ((a >> 3) & 7)]);
		uint8_t bits = line < 8 ? coco3rom::kFontRow[line] : 0;
		if (line == 9)
			bits = 0xff;
		return (bits & (0x80 >> (x % 8))) ? fg : bg;
	});
	EXPECT_EQ(sys_picture_difference(got, want), "");

	// blinking cells show their background while the phase is set
	for (uint32_t i = 1; i < 0x8000; i += 2)
		ram(m)[0x60000 + i] |= 0x80;
	coco_get_state(m)->video->blink_phase = 1;
	m.run_frames(2);
	const sys_picture blinking = screen_frame(m, "rgb");
	const sys_picture want_blinking = sys_computed_picture(640, 240, [&](int x, int y) -> uint32_t {
		const int row_n = y - 26;
		if (row_n < 0 || row_n >= 192)
			return 0;
		const uint8_t a = ram(m)[0x60000 + uint32_t(row_n / 11) * 160 + uint32_t(x / 8) * 2 + 1];
		return coco3_rgb_colour(palette[a & 7]);
	});
	EXPECT_EQ(sys_picture_difference(blinking, want_blinking), "");
}

// 256-byte virtual lines scrolled by 254 bytes wrap within each line, and a
// screen starting 8 bytes before the end of RAM wraps to its start.
TEST(Coco3, ScrolledVirtualLinesWrap)
{
	sys_machine m("coco3", coco3_setup());
	ASSERT_TRUE(ready(m));
	const uint32_t size = ram_size(m);
	for (uint32_t i = 0; i < size; i++)
		ram(m)[i] = uint8_t(i * 13 + (i >> 8) * 7);
	for (int i = 0; i < 16; i++)
		sys_poke(m, 0xffb0 + offs_t(i), uint8_t(i * 4 + 2));
	sys_poke(m, 0xff98, 0x80);
	sys_poke(m, 0xff99, 0x1e);   // 160 bytes at 4 bits
	sys_poke(m, 0xff9a, 0x00);
	sys_poke(m, 0xff9b, 0x00);
	sys_poke(m, 0xff9d, 0xff);
	sys_poke(m, 0xff9e, 0xff);
	sys_poke(m, 0xff9f, 0xff);
	m.run_frames(3);
	const sys_picture want = sys_computed_picture(640, 240, [&](int x, int y) -> uint32_t {
		const int row_n = y - 26;
		if (row_n < 0 || row_n >= 192)
			return coco3_rgb_colour(0);
		const uint32_t base = (0x7fff8u + uint32_t(row_n) * 256) % size, i = uint32_t(x / 4);
		const uint8_t b = ram(m)[i < 2 ? (base + 254 + i) % size : (base + i - 2) % size];
		const int nibble = (x / 2) % 2 == 0 ? b >> 4 : b & 15;
		return coco3_rgb_colour(nibble * 4 + 2);
	});
	EXPECT_EQ(sys_picture_difference(screen_frame(m, "rgb"), want), "");
}

TEST(Coco3, CompatibleEngineIsPixelDoubled)
{
	sys_machine m("coco3", coco3_setup());
	ASSERT_TRUE(ready(m));
	// semigraphics 4, colour 7, every block lit, at the SAM's counter
	for (uint32_t i = 0; i < 0x200; i++)
		ram(m)[0x60000 + i] = 0xff;
	sys_poke(m, 0xff9d, 0xc0);
	sys_poke(m, 0xffb7, 0x24);
	sys_poke(m, 0xffb8, 0x09);
	sys_poke(m, 0xff90, 0x80);
	m.run_frames(3);
	for (const char *screen : { "composite", "rgb" })
	{
		SCOPED_TRACE(screen);
		const bool rgb = std::string(screen) == "rgb";
		const uint32_t red = rgb ? 0xff0000 : coco3_composite_colour(0x24);
		const uint32_t blue = rgb ? 0x0000ff : coco3_composite_colour(0x09);
		const sys_picture want = sys_computed_picture(640, 240, [&](int x, int y) -> uint32_t {
			return y >= 25 && y < 25 + 192 && x >= 64 && x < 576 ? red : blue;
		});
		EXPECT_EQ(sys_picture_difference(screen_frame(m, screen), want), "");
	}
	// and back to the chip's own picture: border only with no display lines
	sys_poke(m, 0xff90, 0x00);
	sys_poke(m, 0xff99, 0x40);
	sys_poke(m, 0xff9a, 0x3f);
	m.run_frames(3);
	EXPECT_EQ(sys_picture_difference(screen_frame(m, "rgb"),
	                                 sys_computed_picture(640, 240, [](int, int) { return 0xffffffu; })),
	          "");
}

// Both screens shown, as side by side: with colours alike on both, the
// second screen drawn in a frame still takes the new picture.
TEST(Coco3, BothScreensFollowTheCompatibleEngineInColoursTheyShare)
{
	render_is_live_screen_hook = [](running_device *) { return 1; };
	struct unhook
	{
		~unhook() { render_is_live_screen_hook = nullptr; }
	} unhook_at_end;
	sys_machine m("coco3", coco3_setup());
	ASSERT_TRUE(ready(m));
	// semigraphics 4 at the SAM's counter, colour 7 white and the rest black on both
	for (int i = 0; i < 16; i++)
		sys_poke(m, uint16_t(0xffb0 + i), i == 7 ? 0x3f : 0x00);
	sys_poke(m, 0xff9d, 0xc0);
	sys_poke(m, 0xff90, 0x80);
	for (uint8_t fill : { 0xff, 0x80 })   // every block lit, then none
	{
		SCOPED_TRACE(int(fill));
		for (uint32_t i = 0; i < 0x200; i++)
			ram(m)[0x60000 + i] = fill;
		m.run_frames(3);
		const sys_picture want = sys_computed_picture(640, 240, [&](int x, int y) -> uint32_t {
			return fill == 0xff && y >= 25 && y < 25 + 192 && x >= 64 && x < 576 ? 0xffffff : 0;
		});
		for (const char *screen : { "composite", "rgb" })
			EXPECT_EQ(sys_picture_difference(screen_frame(m, screen), want), "") << screen;
	}
}

TEST(Coco3, StateRoundTripWithTheMmuInUse)
{
	sys_machine m("coco3", coco3_setup());
	ASSERT_TRUE(ready(m));
	set_screen(m, [](uint32_t i) { return uint8_t(i ^ (i >> 7)); });
	for (int i = 0; i < 16; i++)
		sys_poke(m, 0xffb0 + offs_t(i), uint8_t(i * 4 + 1));
	sys_poke(m, 0xffa1, 0x05);
	sys_poke(m, 0xffa9, 0x06);
	sys_poke(m, 0xff90, 0x48);
	sys_poke(m, 0xff98, 0x80);
	sys_poke(m, 0xff99, 0x1e);
	sys_poke(m, 0xff95, 0x40);
	sys_poke(m, coco3rom::kCommand, 2);
	m.run_frames(2);
	ram(m)[0x0a000] = 0x5e;
	ram(m)[0x0c000] = 0x6e;
	ASSERT_TRUE(save_state(m, "mmu.sta"));
	const std::vector<uint8_t> regs(coco3_gime(m)->gime_regs, coco3_gime(m)->gime_regs + 16);
	// change the map, then restore it
	sys_poke(m, 0xffa1, 0x07);
	sys_poke(m, 0xff91, 0x01);
	sys_poke(m, 0xff90, 0x00);
	ASSERT_TRUE(load_state(m, "mmu.sta"));
	EXPECT_EQ(std::vector<uint8_t>(coco3_gime(m)->gime_regs, coco3_gime(m)->gime_regs + 16), regs);
	EXPECT_EQ(sys_peek(m, 0xffa1), 0x05);
	EXPECT_EQ(sys_peek(m, 0x2000), 0x5e);
	EXPECT_EQ(coco3_mmu_translate(m, 8, 0), 0x7fe00u);
	expect_state_round_trip(m, 100);
}

} // namespace
