// The PC VGA alone: its ports, DAC, retrace status, the memory handlers it
// hands to a mapping routine in each access mode, and the frames of its
// three renderers against pictures the test computes from the planes;
// register settings that describe more than the bitmap or the memory holds;
// a linear (memory-bank) VGA on a big-endian bus; the Cirrus mode chooser.
#include "../machine/chipmachine.h"

#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/emucore.h"
#include "emu/memory.h"
#include "emu/mconfig.h"
#include "emu/video.h"
#include "emu/video/cirrus.h"
#include "emu/video/pc_vga.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"
#include "pcvga.h"

#include <vector>

namespace {

MCONFIG_START(vga_tokens)
	MCONFIG_INCLUDE(pcvideo_vga)
MCONFIG_END

// What the VGA handed to the mapping routine, last call last.
struct mapping
{
	offs_t begin, end;
	space_read8_handler rh;
	space_write8_handler wh;
};
std::vector<mapping> mapped;
void map_memory(running_machine *, offs_t begin, offs_t end, space_read8_handler rh, space_write8_handler wh)
{
	mapped.push_back({ begin, end, rh, wh });
}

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

void map_bank(running_machine *machine, offs_t begin, offs_t end, space_read8_handler, space_write8_handler)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	memory_unmap_range(space, 0xa0000, 0xbffff, 0, 0, 1, 1, 1);
	memory_install_bank(space, begin, end, 0, 0, "vgabank", "vgabank");
}
const pc_vga_interface vga_bank_intf = { "vgabank", map_bank, nullptr, ADDRESS_SPACE_PROGRAM, 0 };

uint8_t switches = 0;
uint8_t read_switches(address_space *, offs_t) { return switches; }
const pc_vga_interface vga_switch_intf = { nullptr, map_memory, read_switches, ADDRESS_SPACE_PROGRAM, 0 };

const pc_svga_interface cirrus_intf = { 0x200000, 8, 10, 25, cirrus_choose_video_mode };

const uint8_t kTextPalette[16] = { 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
	                               0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F };

void out(int port, uint8_t data)
{
	const offs_t o = offs_t(port & 15);
	if (port < 0x3c0)
		vga_port_03b0_w(nullptr, o, data);
	else if (port < 0x3d0)
		vga_port_03c0_w(nullptr, o, data);
	else
		vga_port_03d0_w(nullptr, o, data);
}
uint8_t in(int port)
{
	const offs_t o = offs_t(port & 15);
	return port < 0x3c0 ? vga_port_03b0_r(nullptr, o) : port < 0x3d0 ? vga_port_03c0_r(nullptr, o) : vga_port_03d0_r(nullptr, o);
}
void seq(int index, uint8_t data) { out(0x3c4, uint8_t(index)); out(0x3c5, data); }
void gc(int index, uint8_t data) { out(0x3ce, uint8_t(index)); out(0x3cf, data); }
void crtc(int index, uint8_t data) { out(0x3d4, uint8_t(index)); out(0x3d5, data); }
void attr(int index, uint8_t data) { in(0x3da); out(0x3c0, uint8_t(index)); out(0x3c0, data); }
// The CPU's access through the handlers of the window last mapped.
void mem_w(offs_t address, uint8_t data)
{
	const mapping &m = mapped.back();
	ASSERT_TRUE(address >= m.begin && address <= m.end) << std::hex << address;
	m.wh(nullptr, address - m.begin, data);
}
uint8_t mem_r(offs_t address)
{
	const mapping &m = mapped.back();
	EXPECT_TRUE(address >= m.begin && address <= m.end) << std::hex << address;
	return m.rh(nullptr, address - m.begin);
}

// What a mode-setting routine does: sequencer, misc, CRTC (index 0x11
// last unlocked), GC, attribute controller, then the display on.
void set_mode(const vga_mode &t)
{
	seq(0, 0x01);
	out(0x3c2, t.misc);
	for (int i = 1; i < 5; i++)
		seq(i, t.seq[i - 1]);
	seq(0, 0x03);
	for (int i = 0; i < 25; i++)
		crtc(i, t.crtc[i]);
	for (int i = 0; i < 9; i++)
		gc(i, t.gc[i]);
	for (int i = 0; i < 21; i++)
		attr(i, t.attr[i]);
	out(0x3c0, 0x20);
}

uint8_t glyph(int ch, int row) { return uint8_t(ch * 37 + row * 11 + (ch >> 3)); }
uint8_t text_char(int cell) { return uint8_t(cell * 7); }
uint8_t text_attr(int cell) { return uint8_t((cell / 3) & 0xff); }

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
		// the machine's start without video: the VGA's video start by hand
		m = std::make_unique<chip_machine>(tokens,
		                                   [svga, intf](running_machine *machine) {
			                                   pc_vga_init(machine, intf, svga);
			                                   pc_vga_video_start(machine);
		                                   },
		                                   true);
	}
	void SetUp() override { boot(nullptr); }
	void draw() { pc_video_update(m->device("screen"), &bitmap, &clip); }
	uint16_t px(int x, int y) const { return *bitmap_addr16(&bitmap, y, x); }
	const rectangle &visible() { return *video_screen_get_visible_area(m->device("screen")); }
	uint8_t *vram() { return pc_vga_memory(m->tm); }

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
	// Mode 3 with our font in plane 2 (through planar writes) and the
	// cells written through the odd/even window.
	void text_screen()
	{
		set_mode(kMode03);
		seq(2, 0x04);
		seq(4, 0x06);
		gc(5, 0x00);
		gc(6, 0x04);
		for (int ch = 0; ch < 256; ch++)
			for (int row = 0; row < 16; row++)
				mem_w(0xa0000 + offs_t(ch * 32 + row), glyph(ch, row));
		seq(2, 0x03);
		seq(4, 0x02);
		gc(5, 0x10);
		gc(6, 0x0E);
		for (int cell = 0; cell < 80 * 25; cell++)
		{
			mem_w(0xb8000 + offs_t(cell * 2), text_char(cell));
			mem_w(0xb8000 + offs_t(cell * 2 + 1), text_attr(cell));
		}
	}
	// Pixel (x, y) of the text screen, its first row at screen line -preset.
	static int text_pixel(int x, int y, int preset = 0, bool line_graphics = true)
	{
		const int line = y + preset;
		const int cell = (line / 16) * 80 + x / 9;
		const int ch = text_char(cell), at = text_attr(cell), dot = x % 9;
		const uint8_t bits = glyph(ch, line % 16);
		const bool on = dot < 8 ? ((bits >> (7 - dot)) & 1) : (line_graphics && ch >= 0xC0 && ch <= 0xDF && (bits & 1));
		return kTextPalette[on ? (at & 15) : (at >> 4)];
	}
};

/* ----- ports ----- */

TEST_F(vga_fixture, AttributeFlipFlopAndIndexReads)
{
	out(0x3c2, 0x01);
	attr(0x05, 0x2A);
	out(0x3c0, 0x25);   // index 0x25: register 5, the flip-flop now at data
	EXPECT_EQ(in(0x3c1), 0x2A) << "flip-flop 1 reads the register";
	in(0x3da);
	EXPECT_EQ(in(0x3c1), 0x25) << "flip-flop 0 reads the index";
	out(0x3c0, 0x15);
	out(0x3c0, 0x16);   // register 21: beyond the registers, ignored
	EXPECT_EQ(in(0x3c1), 0x15);
	out(0x3c0, 0x15);
	EXPECT_EQ(in(0x3c1), 0xFF);
	EXPECT_EQ(in(0x3c0), 0xFF);
	// with misc bit 0 clear 0x3DA is inactive and 0x3BA resets the flip-flop
	in(0x3da);
	out(0x3c2, 0x00);
	out(0x3c0, 0x11);
	EXPECT_EQ(in(0x3da), 0xFF);
	EXPECT_EQ(in(0x3c1), 0x00) << "0x3DA reset the flip-flop while inactive";
	in(0x3ba);
	EXPECT_EQ(in(0x3c1), 0x11);
}

TEST_F(vga_fixture, RegisterFilesAndTheirLimits)
{
	static const struct { int index_port, index, value, reads; } cases[] = {
		{ 0x3c4, 4, 0x0E, 0x0E }, { 0x3c4, 5, 0x12, 0xFF },   // five sequencer registers
		{ 0x3ce, 8, 0x55, 0x55 }, { 0x3ce, 9, 0x12, 0xFF },   // nine graphics registers
		{ 0x3d4, 0x18, 0x44, 0x44 }, { 0x3d4, 0x19, 0x12, 0xFF },   // 25 CRTC registers
	};
	out(0x3c2, 0x01);
	for (const auto &c : cases)
	{
		out(c.index_port, uint8_t(c.index));
		out(c.index_port + 1, uint8_t(c.value));
		EXPECT_EQ(in(c.index_port), c.index);
		EXPECT_EQ(in(c.index_port + 1), c.reads) << std::hex << c.index_port << " " << c.index;
	}
	EXPECT_EQ(in(0x3b5), 0xFF) << "the inactive CRTC block";
	EXPECT_EQ(in(0x3df), 0x80);
	out(0x3da, 0x5A);
	out(0x3c3, 0xA5);
	EXPECT_EQ(in(0x3ca), 0x5A) << "feature control by 0x3DA";
	EXPECT_EQ(in(0x3c3), 0xA5);
	EXPECT_EQ(in(0x3cc), 0x01);
}

TEST_F(vga_fixture, InputStatusZeroReadsTheSwitchMiscOutputPicks)
{
	boot(nullptr, vga_tokens, &vga_switch_intf);
	switches = 0x04;   // switch bit 2: misc bits 2-3 = 1
	for (int select = 0; select < 4; select++)
	{
		out(0x3c2, uint8_t(select << 2));
		EXPECT_EQ(in(0x3c2), select == 1 ? 0x10 : 0x00) << select;
	}
}

TEST_F(vga_fixture, DacReadAndWriteSequences)
{
	out(0x3c9, 0x11);   // read mode after reset: ignored
	out(0x3c8, 5);
	EXPECT_EQ(in(0x3c7), 3);
	EXPECT_EQ(in(0x3c9), 0xFF) << "no data reads in write mode";
	for (uint8_t c : { 0x3F, 0x20, 0x01, 0x0A, 0x0B, 0x0C })
		out(0x3c9, c);
	EXPECT_EQ(in(0x3c8), 7);
	out(0x3c7, 5);
	EXPECT_EQ(in(0x3c7), 0);
	for (uint8_t c : { 0x3F, 0x20, 0x01, 0x0A })
		EXPECT_EQ(in(0x3c9), c);
	out(0x3c7, 0);
	EXPECT_EQ(in(0x3c9), 0x00) << "0x11 written before 0x3C8 was dropped";
}

// Polled continuously: clear until the 1/60 s timer, then bit 0 alone
// within 300 us of the last clear read, then bits 0 and 3 once.
TEST_F(vga_fixture, RetraceSequenceOfInputStatusOne)
{
	out(0x3c2, 0x01);
	std::vector<uint8_t> reads;
	for (int i = 0; i < 400; i++)   // 40 ms in steps of 100 us
	{
		reads.push_back(in(0x3da));
		m->run_for(usec(100));
	}
	std::string pattern;
	for (uint8_t r : reads)
	{
		const char c = r == 0x00 ? '.' : r == 0x01 ? '1' : r == 0x09 ? '9' : '?';
		if (pattern.empty() || pattern.back() != c || c == '9')
			pattern += c;
	}
	EXPECT_EQ(pattern, ".19.19.") << "reads of 0x3DA";
	// with the overscan colour 0x35 the multiplexer's bits 4-5
	static const struct { uint8_t mux, bits; } mux[] = { { 0x00, 0x30 }, { 0x10, 0x30 }, { 0x20, 0x00 }, { 0x30, 0x00 } };
	attr(0x11, 0x35);
	for (const auto &c : mux)
	{
		attr(0x12, c.mux);
		EXPECT_EQ(in(0x3da) & 0x30, c.bits) << int(c.mux);
	}
}

/* ----- memory ----- */

TEST_F(vga_fixture, InstallerMapsEachPairOnce)
{
	ASSERT_EQ(mapped.size(), 1u) << "the reset's map 3";
	EXPECT_EQ(mapped[0].begin, 0xb8000u);
	EXPECT_EQ(mapped[0].rh, vga_oddeven_r);
	gc(6, 0x0C);
	seq(4, 0x00);
	EXPECT_EQ(mapped.size(), 1u) << "the same pair installs nothing";
	static const struct { uint8_t gc6, seq4; offs_t begin, end; space_read8_handler rh; } steps[] = {
		{ 0x04, 0x00, 0xa0000, 0xaffff, vga_oddeven_r },
		{ 0x04, 0x06, 0xa0000, 0xaffff, vga_planar_r },
		{ 0x08, 0x0E, 0xb0000, 0xb7fff, vga_chain4_r },
	};
	for (const auto &s : steps)
	{
		gc(6, s.gc6);
		seq(4, s.seq4);
		EXPECT_EQ(mapped.back().begin, s.begin);
		EXPECT_EQ(mapped.back().end, s.end);
		EXPECT_EQ(mapped.back().rh, s.rh);
	}
	const size_t before = mapped.size();
	gc(6, 0x00);   // map 0 without a bank: nothing to hand over
	EXPECT_EQ(mapped.size(), before);
}

TEST_F(vga_fixture, OddEvenAndChainFourAddressing)
{
	mem_w(0xb8005, 0x77);   // odd/even: plane 1 at plane address 2
	EXPECT_EQ(vram()[2 * 4 + 1], 0x77);
	EXPECT_EQ(mem_r(0xb8005), 0x77);
	seq(4, 0x0E);
	gc(6, 0x04);
	mem_w(0xa0005, 0x42);   // chain-4: plane 1 at plane address 4
	EXPECT_EQ(vram()[4 * 4 + 1], 0x42);
	EXPECT_EQ(mem_r(0xa0005), 0x42);
}

TEST_F(vga_fixture, PlanarReadModesAndWriteModes)
{
	seq(4, 0x06);
	gc(6, 0x04);
	seq(2, 0x0F);
	// planes 0-3 of address 0x10: pixels 0-3 colour 15, 4-5 colour 5, 6-7 colour 0
	static const uint8_t planes[4] = { 0xFC, 0xF0, 0xFC, 0xF0 };
	std::memcpy(&vram()[0x10 * 4], planes, 4);
	gc(5, 0x08);   // read mode 1, compare 0x0F, don't-care 0
	gc(2, 0x0F);
	gc(7, 0x00);
	EXPECT_EQ(mem_r(0xa0010), 0x0F) << "bit j for pixel j, colour 15";
	gc(2, 0x05);
	EXPECT_EQ(mem_r(0xa0010), 0x30);
	gc(5, 0x00);
	gc(4, 2);
	EXPECT_EQ(mem_r(0xa0010), 0xFC) << "read mode 0: plane 2";

	// write mode 1 copies the latches of address 0x10 into address 0x20
	seq(2, 0x0B);
	gc(5, 0x01);
	mem_w(0xa0020, 0x00);
	EXPECT_EQ(vram()[0x20 * 4 + 0], 0xFC);
	EXPECT_EQ(vram()[0x20 * 4 + 1], 0xF0);
	EXPECT_EQ(vram()[0x20 * 4 + 2], 0x00) << "plane 2 outside the map mask";
	EXPECT_EQ(vram()[0x20 * 4 + 3], 0xF0);

	// the other modes on latches 0xFC F0 FC F0 (a read of 0x10 first)
	struct write_case
	{
		uint8_t mode, sr, esr, function, mask, data;
		uint8_t want[4];
	};
	static const write_case cases[] = {
		{ 0, 0x00, 0x00, 0x00, 0xFF, 0x3C, { 0x3C, 0x3C, 0x3C, 0x3C } },   // the data
		{ 0, 0x05, 0x0F, 0x00, 0x0F, 0x00, { 0xFF, 0xF0, 0xFF, 0xF0 } },   // set/reset under the mask
		{ 0, 0x00, 0x00, 0x08, 0xFF, 0x0F, { 0x0C, 0x00, 0x0C, 0x00 } },   // AND
		{ 0, 0x00, 0x00, 0x18, 0xFF, 0xFF, { 0x03, 0x0F, 0x03, 0x0F } },   // XOR
		{ 0, 0x00, 0x00, 0x01, 0xFF, 0x3C, { 0x1E, 0x1E, 0x1E, 0x1E } },   // rotate 1
		{ 0, 0x00, 0x00, 0x11, 0x0F, 0x01, { 0xFE, 0xF8, 0xFE, 0xF8 } },   // OR, then rotated with the mask's result
		{ 2, 0x00, 0x00, 0x00, 0x0F, 0x05, { 0xFF, 0xF0, 0xFF, 0xF0 } },   // colour 5 under the mask
		{ 3, 0x0A, 0x00, 0x00, 0xF0, 0x3C, { 0xCC, 0xF0, 0xCC, 0xF0 } },   // set/reset under data AND mask
	};
	seq(2, 0x0F);
	for (const auto &c : cases)
	{
		gc(5, 0x00);
		mem_r(0xa0010);
		gc(0, c.sr);
		gc(1, c.esr);
		gc(3, c.function);
		gc(8, c.mask);
		gc(5, c.mode);
		mem_w(0xa0030, c.data);
		for (int p = 0; p < 4; p++)
			EXPECT_EQ(vram()[0x30 * 4 + p], c.want[p]) << "mode " << int(c.mode) << " function " << int(c.function)
			                                             << " plane " << p;
	}
}

/* ----- display ----- */

TEST_F(vga_fixture, TextModeMatchesTheComputedPicture)
{
	text_screen();
	expect_picture(720, 400, [](int x, int y) { return text_pixel(x, y); });
}

TEST_F(vga_fixture, PresetRowScanAndLineGraphics)
{
	text_screen();
	crtc(8, 0x03);
	attr(0x10, 0x08);   // line graphics off: the ninth dot is background
	out(0x3c0, 0x20);
	// the first row from its fourth line; below the last row, empty cells
	expect_picture(720, 400, [](int x, int y) { return y < 400 - 3 ? text_pixel(x, y, 3, false) : 0; });
}

TEST_F(vga_fixture, CursorBlinksUnlessHidden)
{
	text_screen();
	for (int cell = 0; cell < 80 * 25; cell++)
		mem_w(0xb8000 + offs_t(cell * 2 + 1), 0x07);   // light grey on black
	crtc(0x0a, 0x0E);
	crtc(0x0b, 0x0F);
	crtc(0x0e, 0x00);
	crtc(0x0f, 81);   // row 1, column 1
	auto cursor_shown = [&] {
		draw();
		for (int y = 16 + 14; y < 16 + 16; y++)
			for (int x = 9; x < 18; x++)
				if (px(x, y) != kTextPalette[7])
					return false;
		return true;
	};
	std::string phases;
	for (int frame = 0; frame < 40; frame++)
		phases += cursor_shown() ? '#' : '.';
	EXPECT_EQ(phases, std::string(15, '.') + std::string(16, '#') + std::string(9, '.'));
	crtc(0x0a, 0x20);   // hidden: never drawn, the blink stopped
	for (int frame = 0; frame < 40; frame++)
		EXPECT_FALSE(cursor_shown());
	crtc(0x0a, 0x0E);
	EXPECT_FALSE(cursor_shown()) << "the blink went on while hidden";
}

TEST_F(vga_fixture, PlanarModeMatchesTheComputedPicture)
{
	set_mode(kMode12);
	auto pattern = [](int plane, int y, int xb) { return uint8_t((y * 3 + xb * 5) ^ (plane * 0x55)); };
	for (int p = 0; p < 4; p++)
	{
		seq(2, uint8_t(1 << p));
		for (int y = 0; y < 480; y++)
			for (int xb = 0; xb < 80; xb++)
				mem_w(0xa0000 + offs_t(y * 80 + xb), pattern(p, y, xb));
	}
	expect_picture(640, 480, [&](int x, int y) {
		int c = 0;
		for (int p = 0; p < 4; p++)
			c |= ((pattern(p, y, x / 8) >> (7 - x % 8)) & 1) << p;
		return int(kTextPalette[c]);
	});
}

TEST_F(vga_fixture, Mode13hSizeLineCompareAndTheDac)
{
	set_mode(kMode13);
	int width = 0, height = 0;
	EXPECT_NE(pc_vga_choosevideomode(m->tm, &width, &height, nullptr), nullptr);
	EXPECT_EQ(width, 320);
	EXPECT_EQ(height, 200);
	for (int y = 0; y < 200; y++)
		for (int x = 0; x < 320; x++)
			mem_w(0xa0000 + offs_t(y * 320 + x), uint8_t(x + y * 3));
	// each memory line once, no split after reset's line compare
	expect_picture(320, 200, [](int x, int y) { return int(uint8_t(x + y * 3)); });
	// line compare 100 (register 0x18 = 200, bits 8-9 clear): line 100 shows line 0
	crtc(0x07, 0x0F);
	crtc(0x09, 0x01);
	crtc(0x18, 200);
	expect_picture(320, 200, [](int x, int y) { return int(uint8_t(x + (y < 100 ? y : y - 100) * 3)); });

	// 6-bit DAC components: 0x40 shows as 0
	out(0x3c8, 0x41);
	for (uint8_t c : { 0x3F, 0x40, 0x21 })
		out(0x3c9, c);
	draw();
	EXPECT_EQ(palette_get_entry_color(m->tm->palette, 0x41) & 0xffffff, 0xFC0084u);
}

TEST_F(vga_fixture, NothingDrawnWhileTheCrtcIsHeld)
{
	set_mode(kMode13);
	for (int x = 0; x < 320; x++)
		mem_w(0xa0000 + offs_t(x), 9);
	draw();
	ASSERT_EQ(px(5, 0), 9);
	crtc(0x17, 0x23);
	for (int x = 0; x < 320; x++)
		mem_w(0xa0000 + offs_t(x), 4);
	draw();
	EXPECT_EQ(px(5, 0), 9) << "the bitmap keeps the last frame";
	int width = 0, height = 0;
	EXPECT_EQ(pc_vga_choosevideomode(m->tm, &width, &height, nullptr), nullptr);
}

// The update compares the reported frame size with the stored one, which is
// clamped to the screen: a frame wider than the screen clears the bitmap at
// every update, one that fits only when its size changes.
TEST_F(vga_fixture, FrameLargerThanTheScreenClearsTheBitmapEachUpdate)
{
	text_screen();
	draw();
	*bitmap_addr16(&bitmap, 450, 5) = 0x77;   // below the 400 lines drawn
	draw();
	EXPECT_EQ(px(5, 450), 0x77) << "the same size: nothing cleared";
	crtc(0x01, 0xFF);   // 256 columns of 9 pixels
	draw();
	EXPECT_EQ(visible().max_x, 719);
	*bitmap_addr16(&bitmap, 450, 5) = 0x77;
	draw();
	EXPECT_EQ(px(5, 450), 0) << "cleared again";
}

// Settings that describe more columns, lines or memory than there are: the
// renderers stay inside the bitmap (its margin keeps its marks) and the
// memory (AddressSanitizer checks the reads).
TEST_F(vga_fixture, HostileCrtcSettingsStayInsideBitmapAndMemory)
{
	struct hostile
	{
		const char *name;
		const vga_mode *mode;
		uint8_t start_hi, start_lo, offset, columns, cr9;
		bool lines_2048;
	};
	static const hostile cases[] = {
		{ "text, last start, widest offset", &kMode03, 0xFF, 0xFF, 0xFF, 0xFF, 0x4F, false },
		{ "text, one-line rows, 1,024 lines", &kMode03, 0xFF, 0xFF, 0xFF, 0xFF, 0x40, true },
		{ "16 colours, last start", &kMode12, 0xFF, 0xFF, 0xFF, 0xFF, 0x40, true },
		{ "256 colours, last start", &kMode13, 0xFF, 0xFF, 0xFF, 0xFF, 0x40, true },
		{ "256 colours, unchained", &kMode13, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, true },
	};
	static const pc_svga_interface small = { 0x10000, 5, 9, 25, nullptr };
	for (const pc_svga_interface *svga : { static_cast<const pc_svga_interface *>(nullptr), &small })
		for (const auto &c : cases)
		{
			SCOPED_TRACE(std::string(c.name) + (svga ? ", 64 KB of memory" : ""));
			boot(svga);
			set_mode(*c.mode);
			if (c.mode == &kMode13 && c.cr9 == 0)
				seq(4, 0x06);
			crtc(0x0c, c.start_hi);
			crtc(0x0d, c.start_lo);
			crtc(0x13, c.offset);
			crtc(0x01, c.columns);
			crtc(0x09, c.cr9);
			crtc(0x0a, 0x00);   // the cursor on, at the start
			crtc(0x0e, 0xFF);
			crtc(0x0f, 0xFF);
			if (c.lines_2048)
			{
				crtc(0x12, 0xFF);
				crtc(0x07, 0x42);
			}
			// 100 x 60 inside a margin of 16 marked pixels
			const int margin = 16;
			bitmap_t tight(100, 60, BITMAP_FORMAT_INDEXED16, margin, margin);
			auto outside = [&](int x, int y) { return x < 0 || y < 0 || x >= 100 || y >= 60; };
			for (int y = -margin; y < 60 + margin; y++)
				for (int x = -margin; x < 100 + margin; x++)
					*bitmap_addr16(&tight, y, x) = outside(x, y) ? 0xABCD : 0;
			int width = 0, height = 0;
			const pc_vga_draw_proc draw_frame = pc_vga_choosevideomode(m->tm, &width, &height, nullptr);
			ASSERT_NE(draw_frame, nullptr);
			for (int frame = 0; frame < 20; frame++)
				draw_frame(&tight, nullptr);
			int written = 0;
			for (int y = -margin; y < 60 + margin; y++)
				for (int x = -margin; x < 100 + margin; x++)
					written += outside(x, y) && *bitmap_addr16(&tight, y, x) != 0xABCD;
			EXPECT_EQ(written, 0) << "pixels written outside the bitmap";
			draw();   // and the screen's own bitmap through the update
		}
}

TEST_F(vga_fixture, SvgaRegisterCountsBelowTheStandardAreFatal)
{
	static const struct { pc_svga_interface svga; const char *message; } cases[] = {
		{ { 0x40000, 4, 9, 25, nullptr }, "Invalid SVGA sequencer register count" },
		{ { 0x40000, 4, 8, 24, nullptr }, "Invalid SVGA sequencer register count" },
		{ { 0x40000, 5, 8, 25, nullptr }, "Invalid SVGA GC register count" },
		{ { 0x40000, 5, 9, 24, nullptr }, "Invalid SVGA CRTC register count" },
	};
	for (const auto &c : cases)
	{
		std::string message;
		try
		{
			boot(&c.svga);
		}
		catch (const emu_fatalerror &e)
		{
			message = e.text();
		}
		EXPECT_EQ(message, c.message);
	}
}

TEST_F(vga_fixture, LinearTextThroughAMemoryBankOnABigEndianBus)
{
	boot(nullptr, vga_bank_tokens, &vga_bank_intf);
	address_space *space = device_get_space(m->device("maincpu"), ADDRESS_SPACE_PROGRAM);
	set_mode(kMode03);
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
	expect_picture(720, 400, [](int x, int y) { return text_pixel(x, y); });
}

// A VGA whose window is a memory bank starts as any other: map 3, the
// display held until CR17 bit 7, and a DAC of six bits times 4.
TEST_F(vga_fixture, LinearVgaResetsAsAnyVga)
{
	boot(nullptr, vga_bank_tokens, &vga_bank_intf);
	out(0x3ce, 6);
	EXPECT_EQ(in(0x3cf), 0x0C);
	out(0x3b4, 0x17);
	EXPECT_EQ(in(0x3b5), 0x00);
	int width = 0, height = 0;
	EXPECT_EQ(pc_vga_choosevideomode(m->tm, &width, &height, nullptr), nullptr) << "the display is held";
	set_mode(kMode13);
	out(0x3c8, 0x41);
	for (uint8_t c : { 0x3F, 0x01, 0x20 })
		out(0x3c9, c);
	draw();
	EXPECT_EQ(palette_get_entry_color(m->tm->palette, 0x41) & 0xffffff, 0xFC0480u);
}

// The 16-colour picture wraps its index at 256 KB on a 2 MB card: a start
// near the end of the first 256 KB carries on from address 0, not from the
// memory past it.
TEST_F(vga_fixture, PlanarPictureWrapsAtTheFirst256Kilobytes)
{
	boot(&cirrus_intf);
	set_mode(kMode12);
	for (uint32_t i = 0; i < 0x80000; i++)
		vram()[i] = uint8_t(i * 7 + (i >> 9) + (i >= 0x40000 ? 0x55 : 0));
	const uint32_t start = 0xFF00;   // x 4: 0x3FC00, so line 3 crosses the end
	crtc(0x0c, uint8_t(start >> 8));
	crtc(0x0d, uint8_t(start));
	expect_picture(640, 480, [&](int x, int y) {
		const uint32_t index = (start * 4 + uint32_t(y) * 0x28 * 8 + uint32_t(x / 8) * 4) & 0x3ffff;
		int c = 0;
		for (int p = 0; p < 4; p++)
			c |= ((vram()[index + uint32_t(p)] >> (7 - x % 8)) & 1) << p;
		return int(kTextPalette[c]);
	});
}

TEST_F(vga_fixture, ResetKeepsMemory)
{
	set_mode(kMode13);
	mem_w(0xa0000, 0x77);
	pc_vga_reset(m->tm);
	EXPECT_EQ(mapped.back().begin, 0xb8000u);
	EXPECT_EQ(vram()[0], 0x77);
	EXPECT_EQ(pc_vga_memory_size(m->tm), 0x40000u);
	out(0x3c2, 0x01);
	static const struct { uint8_t index, value; } reset_values[] = { { 0x07, 0x10 }, { 0x09, 0x40 }, { 0x18, 0xFF }, { 0x17, 0x00 } };
	for (const auto &r : reset_values)
	{
		out(0x3d4, r.index);
		EXPECT_EQ(in(0x3d5), r.value) << int(r.index);
	}
}

TEST_F(vga_fixture, CirrusModeChooser)
{
	boot(&cirrus_intf);
	EXPECT_EQ(pc_vga_memory_size(m->tm), 0x200000u);
	for (int i = 0; i < 640 * 480; i++)
		vram()[i] = uint8_t(i % 251);
	auto expect_frame = [&](bool black) {
		expect_picture(640, 480, [black](int x, int y) { return black ? 0 : (y * 640 + x) % 251; });
	};
	out(0x3c2, 0x01);
	crtc(0x17, 0x80);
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

	// locked, or depths 0x0A-0x0E: the standard modes
	static const struct { uint8_t s6, s7; } standard[] = { { 0x0F, 0x01 }, { 0x12, 0x00 }, { 0x12, 0x0B }, { 0x12, 0x0F } };
	for (const auto &s : standard)
	{
		EXPECT_EQ(cirrus_choose_video_mode(std::vector<uint8_t>{ 0, 0, 0, 0, 0, 0, s.s6, s.s7 }.data(), nullptr, nullptr,
		                                   nullptr, nullptr),
		          nullptr)
		    << std::hex << int(s.s6) << " " << int(s.s7);
	}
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
	set_mode(kMode13);
	mem_w(0xa0010, 0x42);
	m->save();
	mem_w(0xa0010, 0);
	seq(4, 0x06);
	gc(6, 0x0C);
	m->load();
	EXPECT_EQ(mapped.back().rh, vga_chain4_r) << "the loaded registers' handlers";
	EXPECT_EQ(mem_r(0xa0010), 0x42);
}

} // anonymous namespace
