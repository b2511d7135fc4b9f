// The PC VGA: registers programmed with the standard mode tables, memory
// written through the window in each addressing form, and the text,
// 16-colour and 256-colour pictures against pictures the test computes;
// the Cirrus mode chooser's 640 x 480 mode and its undrawn depths.
#include "../machine/chipmachine.h"

#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/memory.h"
#include "emu/mconfig.h"
#include "emu/video.h"
#include "emu/video/cirrus.h"
#include "emu/video/pc_vga.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <vector>

namespace {

MCONFIG_START(vga_tokens)
	MCONFIG_INCLUDE(pcvideo_vga)
MCONFIG_END

std::vector<std::pair<offs_t, offs_t>> mapped;
void map_memory(running_machine *, offs_t begin, offs_t end) { mapped.push_back({ begin, end }); }

const pc_vga_interface vga_intf = { nullptr, map_memory, nullptr, ADDRESS_SPACE_PROGRAM, 0 };
// A machine whose window is a memory bank in a big-endian 16-bit space.
ADDRESS_MAP_START(vga_bank_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x00ffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(vga_bank_tokens)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vga_bank_map)
	MCONFIG_INCLUDE(pcvideo_vga)
MCONFIG_END

void map_bank(running_machine *machine, offs_t begin, offs_t end)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	memory_unmap_range(space, 0xa0000, 0xbffff, 0, 0, 1, 1, 1);
	memory_install_bank(space, begin, end, 0, 0, "vgabank", "vgabank");
}
const pc_vga_interface vga_bank_intf = { "vgabank", map_bank, nullptr, ADDRESS_SPACE_PROGRAM, 0 };

const pc_svga_interface cirrus_intf = { 0x200000, 8, 10, 25, cirrus_choose_video_mode };

struct mode_table
{
	uint8_t misc;
	uint8_t seq[5];
	uint8_t crtc[25];
	uint8_t gc[9];
	uint8_t attr[21];
};

// clang-format off
const mode_table mode_03 = {   // 80 x 25 text, 9 x 16 cells
	0x67, { 0x03, 0x00, 0x03, 0x00, 0x02 },
	{ 0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x2D, 0x0E, 0x00, 0x00, 0x00, 0x00,
	  0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF },   // CR0A bit 5: no cursor
	{ 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF },
	{ 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
	  0x0C, 0x00, 0x0F, 0x08, 0x00 } };
const mode_table mode_12 = {   // 640 x 480, 16 colours
	0xE3, { 0x03, 0x01, 0x0F, 0x00, 0x06 },
	{ 0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0B, 0x3E, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
	  0xEA, 0x8C, 0xDF, 0x28, 0x00, 0xE7, 0x04, 0xE3, 0xFF },
	{ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF },
	{ 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
	  0x01, 0x00, 0x0F, 0x00, 0x00 } };
const mode_table mode_13 = {   // 320 x 200, 256 colours
	0x63, { 0x03, 0x01, 0x0F, 0x00, 0x0E },
	{ 0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
	  0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF },
	{ 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF },
	{ 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
	  0x41, 0x00, 0x0F, 0x00, 0x00 } };
// clang-format on

void out(int port, uint8_t data) { pc_vga_port_w(nullptr, offs_t(port - 0x3b0), data); }
uint8_t in(int port) { return pc_vga_port_r(nullptr, offs_t(port - 0x3b0)); }
void seq(int index, uint8_t data) { out(0x3c4, uint8_t(index)); out(0x3c5, data); }
void gc(int index, uint8_t data) { out(0x3ce, uint8_t(index)); out(0x3cf, data); }
void mem_w(offs_t address, uint8_t data) { pc_vga_memory_w(nullptr, address - 0xa0000, data); }
uint8_t mem_r(offs_t address) { return pc_vga_memory_r(nullptr, address - 0xa0000); }

// What a mode-setting routine does: sequencer, misc, CRTC (unlocked), GC,
// attribute controller, then the attribute index with the display on.
void set_mode(const mode_table &t)
{
	seq(0, 0x01);
	out(0x3c2, t.misc);
	for (int i = 1; i < 5; i++)
		seq(i, t.seq[i]);
	seq(0, 0x03);
	out(0x3d4, 0x11);
	out(0x3d5, uint8_t(t.crtc[0x11] & 0x7f));
	for (int i = 0; i < 25; i++)
	{
		out(0x3d4, uint8_t(i));
		out(0x3d5, t.crtc[i]);
	}
	for (int i = 0; i < 9; i++)
		gc(i, t.gc[i]);
	in(0x3da);
	for (int i = 0; i < 21; i++)
	{
		out(0x3c0, uint8_t(i));
		out(0x3c0, t.attr[i]);
	}
	out(0x3c0, 0x20);
}

uint8_t glyph(int ch, int row) { return uint8_t(ch * 37 + row * 11 + (ch >> 3)); }

// The text of the text-mode tests: character and attribute (no blink) of a cell.
uint8_t text_char(int cell) { return uint8_t(cell * 7); }
uint8_t text_attr(int cell) { return uint8_t((cell / 3) & 0x7f); }

struct vga_fixture : ::testing::Test
{
	std::unique_ptr<chip_machine> m;
	bitmap_t bitmap{ 720, 480, BITMAP_FORMAT_INDEXED16 };
	rectangle clip{ 0, 719, 0, 479 };

	void boot(const pc_svga_interface *svga, const machine_config_token *tokens = vga_tokens,
	          const pc_vga_interface *intf = &vga_intf)
	{
		mapped.clear();
		m.reset();   // one machine at a time
		m = std::make_unique<chip_machine>(tokens, [svga, intf](running_machine *machine) { pc_vga_init(machine, intf, svga); },
		                                   true);
	}
	// Draws the frame and checks its size and every pixel against expected(x, y).
	template <typename F>
	void expect_picture(int width, int height, F expected)
	{
		draw();
		EXPECT_EQ(visible().max_x, width - 1);
		EXPECT_EQ(visible().max_y, height - 1);
		int wrong = 0;
		for (int y = 0; y < height; y++)
			for (int x = 0; x < width; x++)
			{
				const int e = expected(x, y);
				if (px(x, y) != e && wrong++ < 5)
					ADD_FAILURE() << "pixel " << x << "," << y << " is " << px(x, y) << ", not " << e;
			}
		EXPECT_EQ(wrong, 0);
	}
	// The 80 x 25 picture of text_char and text_attr in mode 3's palette.
	void expect_text_picture()
	{
		static const uint8_t attr_palette[16] = { 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
		                                          0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F };
		expect_picture(720, 400, [](int x, int y) {
			const int cell = (y / 16) * 80 + x / 9;
			const int ch = text_char(cell), attr = text_attr(cell), dot = x % 9;
			const uint8_t bits = glyph(ch, y % 16);
			const bool on = dot < 8 ? ((bits >> (7 - dot)) & 1) : (ch >= 0xC0 && ch <= 0xDF && (bits & 1));
			return int(attr_palette[on ? (attr & 15) : (attr >> 4)]);
		});
	}
	void SetUp() override { boot(nullptr); }
	void draw() { pc_vga_video_update(m->device("screen"), &bitmap, &clip); }
	uint16_t px(int x, int y) const { return *bitmap_addr16(&bitmap, y, x); }
	const rectangle &visible() { return *video_screen_get_visible_area(m->device("screen")); }

	void load_font()
	{
		seq(2, 0x04);
		seq(4, 0x06);
		gc(4, 0x02);
		gc(5, 0x00);
		gc(6, 0x04);
		for (int ch = 0; ch < 256; ch++)
			for (int row = 0; row < 16; row++)
				mem_w(0xa0000 + offs_t(ch * 32 + row), glyph(ch, row));
		seq(2, 0x03);
		seq(4, 0x02);
		gc(4, 0x00);
		gc(5, 0x10);
		gc(6, 0x0E);
	}
};

TEST_F(vga_fixture, TextModeMatchesTheComputedPicture)
{
	set_mode(mode_03);
	load_font();
	// every character and attribute without blink (bit 7 clear), row after row
	for (int cell = 0; cell < 80 * 25; cell++)
	{
		mem_w(0xb8000 + offs_t(cell * 2), text_char(cell));
		mem_w(0xb8000 + offs_t(cell * 2 + 1), text_attr(cell));
	}
	expect_text_picture();
}

TEST_F(vga_fixture, TextThroughAMemoryBankOnABigEndianBus)
{
	boot(nullptr, vga_bank_tokens, &vga_bank_intf);
	address_space *space = device_get_space(m->device("maincpu"), ADDRESS_SPACE_PROGRAM);
	set_mode(mode_03);
	// the font through the window at 0xA0000, the text through the one at 0xB8000
	gc(6, 0x04);
	for (int ch = 0; ch < 256; ch++)
		for (int row = 0; row < 16; row++)
			memory_write_byte_16be(space, 0xa0000 + offs_t(ch * 32 + row), glyph(ch, row));
	gc(6, 0x0E);
	for (int cell = 0; cell < 80 * 25; cell++)
	{
		memory_write_byte_16be(space, 0xb8000 + offs_t(cell * 2), text_char(cell));
		memory_write_byte_16be(space, 0xb8000 + offs_t(cell * 2 + 1), text_attr(cell));
	}
	EXPECT_EQ(memory_read_byte_16be(space, 0xb8001), text_attr(0));
	expect_text_picture();
}

TEST_F(vga_fixture, PlanarModeWritesAndReads)
{
	set_mode(mode_12);
	EXPECT_EQ(mapped.back(), std::make_pair(offs_t(0xa0000), offs_t(0xaffff)));
	// each plane's bytes through the map mask, write mode 0
	auto pattern = [](int plane, int y, int xb) { return uint8_t((y * 3 + xb * 5) ^ (plane * 0x55)); };
	for (int p = 0; p < 4; p++)
	{
		seq(2, uint8_t(1 << p));
		for (int y = 0; y < 480; y++)
			for (int xb = 0; xb < 80; xb++)
				mem_w(0xa0000 + offs_t(y * 80 + xb), pattern(p, y, xb));
	}
	seq(2, 0x0F);
	// write mode 2: pixel 3 of row 0 gets colour 9; the bit mask keeps the rest
	gc(5, 0x02);
	gc(8, 0x10);
	mem_r(0xa0000);
	mem_w(0xa0000, 0x09);
	gc(8, 0xFF);
	// read mode 1: the pixels of colour 9 in that byte
	gc(5, 0x08);
	gc(2, 0x09);
	gc(7, 0x0F);
	EXPECT_EQ(mem_r(0xa0000) & 0x10, 0x10);
	gc(5, 0x00);
	// read mode 0 reads the plane of GC 4
	gc(4, 2);
	EXPECT_EQ(mem_r(0xa0000 + 81), pattern(2, 1, 1));

	static const uint8_t attr_palette[16] = { 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
	                                          0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F };
	expect_picture(640, 480, [&](int x, int y) {
		int c = 0;
		for (int p = 0; p < 4; p++)
			c |= ((pattern(p, y, x / 8) >> (7 - x % 8)) & 1) << p;
		if (x == 3 && y == 0)
			c = 9;
		return int(attr_palette[c]);
	});
}

TEST_F(vga_fixture, Chain4ModeAndTheDac)
{
	set_mode(mode_13);
	for (int y = 0; y < 200; y++)
		for (int x = 0; x < 320; x++)
			mem_w(0xa0000 + offs_t(y * 320 + x), uint8_t(x + y * 3));
	// DAC entry 0x41: 6-bit components, read back in order
	out(0x3c8, 0x41);
	out(0x3c9, 0x3F);
	out(0x3c9, 0x20);
	out(0x3c9, 0x01);
	out(0x3c7, 0x41);
	EXPECT_EQ(in(0x3c9), 0x3F);
	EXPECT_EQ(in(0x3c9), 0x20);
	EXPECT_EQ(in(0x3c9), 0x01);
	EXPECT_EQ(palette_get_entry_color(m->tm->palette, 0x41) & 0xffffff, 0xFF8204u);
	expect_picture(640, 400, [](int x, int y) { return int(uint8_t(x / 2 + (y / 2) * 3)); });
	// the same bytes are video memory byte for byte
	EXPECT_EQ(pc_vga_memory(m->tm)[5 * 320 + 7], uint8_t(7 + 5 * 3));
}

TEST_F(vga_fixture, ResetBlanksTheScreenAndKeepsMemory)
{
	set_mode(mode_13);
	mem_w(0xa0000, 0x77);
	pc_vga_reset(m->tm);
	EXPECT_EQ(mapped.back(), std::make_pair(offs_t(0xa0000), offs_t(0xbffff)));
	draw();
	for (int y = 0; y < 480; y += 7)
		for (int x = 0; x < 720; x += 5)
			ASSERT_EQ(px(x, y), 0) << x << "," << y;
	EXPECT_EQ(pc_vga_memory(m->tm)[0], 0x77);
	EXPECT_EQ(pc_vga_memory_size(m->tm), 0x40000u);
}

TEST_F(vga_fixture, CirrusModeChooser)
{
	boot(&cirrus_intf);
	EXPECT_EQ(pc_vga_memory_size(m->tm), 0x200000u);
	uint8_t *vram = pc_vga_memory(m->tm);
	for (int i = 0; i < 640 * 480; i++)
		vram[i] = uint8_t(i % 251);
	auto expect_frame = [&](bool black) {
		expect_picture(640, 480, [black](int x, int y) { return black ? 0 : (y * 640 + x) % 251; });
	};
	seq(6, 0x12);
	seq(7, 0x01);
	expect_frame(false);

	// the undrawn depths: logged once, drawn black, until a known mode
	m->tm.clear_log();
	seq(7, 0x03);
	expect_frame(true);
	expect_frame(true);
	EXPECT_EQ(m->tm.log().size(), 1u) << m->tm.log_text();
	seq(7, 0x01);
	expect_frame(false);
	seq(7, 0x09);   // depth 0x08
	expect_frame(true);
	EXPECT_EQ(m->tm.log().size(), 2u);

	// locked, or depths 0x0A-0x0E: the standard modes (all registers zero: nothing shown)
	static const struct { uint8_t s6, s7; } standard[] = { { 0x0F, 0x01 }, { 0x12, 0x00 }, { 0x12, 0x0B }, { 0x12, 0x0F } };
	for (const auto &s : standard)
	{
		EXPECT_EQ(cirrus_choose_video_mode(std::vector<uint8_t>{ 0, 0, 0, 0, 0, 0, s.s6, s.s7 }.data(), nullptr, nullptr,
		                                   nullptr, nullptr),
		          nullptr)
		    << std::hex << int(s.s6) << " " << int(s.s7);
	}
	seq(7, 0x0B);
	draw();
	EXPECT_EQ(px(100, 100), 0);
}

TEST(cirrus, PciFunction)
{
	static const struct { int function, offset; uint32_t value; } cases[] = {
		{ 0, 0x00, 0x00A01013 }, { 0, 0x08, 0x03000000 }, { 0, 0x10, 0xD0000000 }, { 0, 0x04, 0 }, { 0, 0x14, 0 },
		{ 1, 0x00, 0 },
	};
	for (const auto &c : cases)
		EXPECT_EQ(cirrus_pci_read(nullptr, c.function, c.offset, 0xffffffff), c.value) << c.function << " " << c.offset;
}

TEST_F(vga_fixture, StateRoundTrip)
{
	set_mode(mode_13);
	mem_w(0xa0010, 0x42);
	m->save();
	mem_w(0xa0010, 0);
	seq(4, 0x06);
	m->load();
	EXPECT_EQ(mem_r(0xa0010), 0x42);
}

} // anonymous namespace
