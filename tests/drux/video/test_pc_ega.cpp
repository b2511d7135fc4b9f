// The EGA card on an 8088 and an 8086 of its own (the records that carry it
// are tested in tests/drux/drivers/test_pc_misc.cpp): a text screen set up by a program of ours, with word port writes and
// word stores on the 16-bit bus, in the last frame against the picture the
// test builds; the 0x3C0 flip-flop and the attribute index; the memory maps
// of graphics register 6; the character maps of the sequencer; the input
// status bits in and out of the retraces; the mode choice and its log; the
// 32-bit lane adapters; a bus the card refuses; and save states, one taken
// before the CRTC was written.
#include "drux/video/pc_ega.h"

#include "emu/cpu/i86/i86.h"
#include "emu/cpu/mips/mips3drc.h"
#include "emu/cpu/powerpc/ppcdrc.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "egatext.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// clang-format off
// RAM below the windows, the ROM at F0000, no other ports
#define EGA_TEST_MAPS(bits) \
	ADDRESS_MAP_START(ega##bits##_map, ADDRESS_SPACE_PROGRAM, bits) \
		AM_RANGE(0x00000, 0x9ffff) AM_RAM \
		AM_RANGE(0xf0000, 0xfffff) AM_ROM AM_REGION("maincpu", 0) \
	ADDRESS_MAP_END \
	ADDRESS_MAP_START(ega##bits##_io, ADDRESS_SPACE_IO, bits) \
		AM_UNMAP_HIGH \
	ADDRESS_MAP_END
EGA_TEST_MAPS(8)
EGA_TEST_MAPS(16)

MCONFIG_START(ega8_config)
	MCONFIG_CPU_ADD("maincpu", i8088_get_info, 4772720)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ega8_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ega8_io)
	MCONFIG_INCLUDE(pcvideo_ega)
MCONFIG_END
MCONFIG_START(ega16_config)
	MCONFIG_CPU_ADD("maincpu", i8086_get_info, 4772720)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ega16_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ega16_io)
	MCONFIG_INCLUDE(pcvideo_ega)
MCONFIG_END
MCONFIG_START(ega64_config)
	MCONFIG_CPU_ADD("maincpu", ppcdrc_get_info_603, 66000000)
	MCONFIG_INCLUDE(pcvideo_ega)
MCONFIG_END
// 32 bits without an I/O space: the memory windows only
MCONFIG_START(ega32_config)
	MCONFIG_CPU_ADD("maincpu", r4600le_get_info, 50000000)
	MCONFIG_INCLUDE(pcvideo_ega)
MCONFIG_END

ROM_START(egatest)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("egatest.bin", 0, 0x10000, NO_DUMP)
	ROM_REGION(0x50000, "gfx2", ROMREGION_ERASE00)
ROM_END
// clang-format on

const game_driver ega8_driver = { "src/drux/drivers/testsys", "0", "egatest8", "EGA on an 8088", "2024", "Test",
	                              ega8_config, nullptr, nullptr, ROM_NAME(egatest), nullptr, GAME_SUPPORTS_SAVE };
const game_driver ega16_driver = { "src/drux/drivers/testsys", "0", "egatest16", "EGA on an 8086", "2024", "Test",
	                               ega16_config, nullptr, nullptr, ROM_NAME(egatest), nullptr, GAME_SUPPORTS_SAVE };
const game_driver ega32_driver = { "src/drux/drivers/testsys", "0", "egatest32", "EGA without ports", "2024",
	                               "Test", ega32_config, nullptr, nullptr, ROM_NAME(egatest), nullptr, 0 };
const game_driver ega64_driver = { "src/drux/drivers/testsys", "0", "egatest64", "EGA on a 64-bit bus", "2024",
	                               "Test", ega64_config, nullptr, nullptr, ROM_NAME(egatest), nullptr, 0 };

constexpr offs_t STATUS = 0x500;

// The 64 KB ROM at F000:0000 with the reset jump at FFFF:0000.
std::string rom_source(const std::string &body)
{
	return R"(
start:
	cli
	cld
	xor ax, ax
	mov ss, ax
	mov sp, 0x7000
	mov ds, ax
	mov byte [0x500], 0x80
	mov byte [0x501], 0xde
	mov byte [0x502], 0xb0
	mov byte [0x503], 0x61
)" + body + R"(
	mov byte [0x500], 0
	jmp $
	times 0xfff0-($-$$) db 0xff
	jmp 0xf000:start
	times 0x10000-($-$$) db 0xff
)";
}

std::unique_ptr<sys_machine> boot(const game_driver *driver, const std::string &body)
{
	sys_setup how;
	how.roms = { { "egatest.bin", sys_assemble(ASM_X86_16, rom_source(body), 0) } };
	return std::make_unique<sys_machine>(driver, how);
}

TEST(PcEga, TextScreenOfOursInTheLastFrame)
{
	for (const game_driver *driver : { &ega8_driver, &ega16_driver })
	{
		SCOPED_TRACE(driver->name);
		auto m = boot(driver, EGA_TEXT_PROGRAM);
		ASSERT_TRUE(sys_run_to_status(*m, STATUS, 1));
		m->run_frames(2);
		EXPECT_EQ(sys_picture_difference(sys_frame(*m), ega_text_picture()), "");
		expect_state_round_trip(*m, 2, [&] { return sys_program_bytes(*m, 0x400, 0x5ff); });
	}
}

// The card driven from the test through the 8088's ports and memory.
struct ega_card : ::testing::Test
{
	void SetUp() override
	{
		m = boot(&ega8_driver, "");
		ASSERT_TRUE(sys_run_to_status(*m, STATUS, 1));
		vram = memory_region_base(*m, "gfx2");
	}
	void out(offs_t port, uint8_t data) { sys_out(*m, port, data); }
	uint8_t in(offs_t port) { return sys_in(*m, port); }
	void seq(int r, uint8_t v) { out(0x3c4, uint8_t(r)); out(0x3c5, v); }
	void gc(int r, uint8_t v) { out(0x3ce, uint8_t(r)); out(0x3cf, v); }
	void crtc(int r, uint8_t v) { out(0x3d4, uint8_t(r)); out(0x3d5, v); }
	// 80 x 25 text of 8 x 8 cells as the program sets it, the default palette
	void text_mode()
	{
		out(0x3c2, 0x01);
		seq(1, 0x01);
		seq(4, 0x01);
		const uint8_t regs[25] = { 109, 79, 80, 0x14, 90, 0x1f, 0x05, 0x01, 0x00, 0x07, 0x06, 0x07, 0x00,
			                       0x00, 0x00, 0x00, 0xe0, 0x02, 199, 40, 0x1f, 0xd0, 0x70, 0xa3, 0xff };
		for (int i = 0; i < 25; i++)
			crtc(i, regs[i]);
	}
	// The first line of the screen as the card draws it now.
	uint16_t pixel(int x, int y = 0)
	{
		bitmap_t bitmap(640, 200, BITMAP_FORMAT_INDEXED16);
		bitmap_fill_rect(&bitmap, nullptr, 0xeeee);
		const rectangle clip = { 0, 639, 0, 199 };
		pc_ega_video_update((*m)->primary_screen, &bitmap, &clip);
		return *bitmap_addr16(&bitmap, y, x);
	}
	// Runs to a beam position of the screen.
	void run_to(int line, int dot)
	{
		m->run_for(video_screen_get_time_until_pos((*m)->primary_screen, line, dot));
	}

	std::unique_ptr<sys_machine> m;
	uint8_t *vram = nullptr;
};

TEST_F(ega_card, FlipFlopAndAttributeIndex)
{
	text_mode();
	vram[0] = 0;      // character 0 in cell 0: all foreground on line 0
	vram[1] = 0x15;   // foreground 5, background 1
	vram[0x10000] = 0xff;
	// after the start the first write is an index; 0x25 selects register 5
	out(0x3c0, 0x25);
	out(0x3c0, 0x2a);
	EXPECT_EQ(pixel(0), 0x2a);
	// an index written, then 0x3DA read: the next write is an index again
	out(0x3c0, 0x05);
	in(0x3da);
	out(0x3c0, 0x01);
	out(0x3c0, 0x33);
	vram[0x10000] = 0x00;
	EXPECT_EQ(pixel(0), 0x33);   // the background, register 1
	vram[0x10000] = 0xff;
	EXPECT_EQ(pixel(0), 0x2a);   // register 5 kept
	// with the colour ports on, 0x3BA is inactive: 0xFF and no reset
	out(0x3c0, 0x05);
	EXPECT_EQ(in(0x3ba), 0xff);
	out(0x3c0, 0x11);            // data for register 5
	EXPECT_EQ(pixel(0), 0x11);
	// the monochrome ports: 0x3BA resets it
	out(0x3c2, 0x00);
	out(0x3c0, 0x05);
	in(0x3ba);
	out(0x3c0, 0x05);
	out(0x3c0, 0x3c);
	EXPECT_EQ(pixel(0), 0x3c);
	// attribute registers above 19 keep nothing and disturb no palette entry
	out(0x3c0, 0x14);
	out(0x3c0, 0x3f);
	out(0x3c0, 0x15);
	out(0x3c0, 0x3f);
	EXPECT_EQ(pixel(0), 0x3c);
	vram[0x10000] = 0x00;
	EXPECT_EQ(pixel(0), 0x33);
	// the palette entries are 6 bits
	out(0x3c0, 0x01);
	out(0x3c0, 0xff);
	EXPECT_EQ(pixel(0), 0x3f);
}

TEST_F(ega_card, MemoryMapsOfGraphicsRegister6)
{
	// each map: what A0000, B0000 and B8000 read (buffer offset or 0xFF)
	const struct { uint8_t gr6; int a0000, b0000, b8000; } maps[] = {
		{ 0x00, 0x10000, 0x00000, 0x08000 },
		{ 0x04, 0x10000, -1, -1 },
		{ 0x08, -1, 0x00000, -1 },
		{ 0x0c, -1, -1, 0x00000 },
	};
	for (const auto &c : maps)
	{
		SCOPED_TRACE(int(c.gr6));
		std::memset(vram, 0, 0x40000);
		for (offs_t o : { 0x00000u, 0x08000u, 0x10000u })
			vram[o + 0x123] = uint8_t(0x40 + (o >> 15));
		gc(6, c.gr6);
		const struct { offs_t address; int at; } windows[] = { { 0xa0123, c.a0000 }, { 0xb0123, c.b0000 },
			                                                   { 0xb8123, c.b8000 } };
		for (const auto &w : windows)
		{
			EXPECT_EQ(sys_peek(*m, w.address), w.at < 0 ? 0xff : vram[w.at + 0x123]) << std::hex << w.address;
			// a write lands in the window's memory or nowhere
			std::vector<uint8_t> before(vram, vram + 0x50000);
			sys_poke(*m, w.address + 1, 0x99);
			if (w.at >= 0)
			{
				EXPECT_EQ(vram[w.at + 0x124], 0x99);
				before[size_t(w.at + 0x124)] = 0x99;
			}
			EXPECT_TRUE(std::equal(before.begin(), before.end(), vram)) << std::hex << w.address;
		}
	}
	// the unmapped windows read the filler: 64 KB of 0xFF
	EXPECT_EQ(vram[0x4ffff], 0xff);
}

TEST_F(ega_card, CharacterMapsOfTheSequencer)
{
	text_mode();
	vram[0] = 0x41;
	vram[1] = 0x0f;   // attribute bit 3: map A
	vram[2] = 0x41;
	vram[3] = 0x07;   // map B
	const struct { uint8_t seq3, seq4; offs_t a, b; } cases[] = {
		{ 0x05, 0x03, 0x14000, 0x12000 },
		{ 0x0f, 0x03, 0x1c000, 0x16000 },
		{ 0x05, 0x01, 0x10000, 0x10000 },   // memory-mode bit 1 clear: both at the window's start
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.seq3) * 256 + c.seq4);
		std::memset(vram + 0x10000, 0, 0x10000);
		vram[c.a + 0x41 * 32] = 0x80;   // line 0: the leftmost dot
		vram[c.b + 0x41 * 32] |= 0x01;  // the rightmost (both when they meet)
		seq(3, c.seq3);
		seq(4, c.seq4);
		const bool same = c.a == c.b;
		EXPECT_EQ(pixel(0), 0x3f);                  // cell 0, map A, foreground 15
		EXPECT_EQ(pixel(7), same ? 0x3f : 0x00);
		EXPECT_EQ(pixel(8), same ? 0x07 : 0x00);    // cell 1, map B, foreground 7
		EXPECT_EQ(pixel(15), 0x07);
	}
}

TEST_F(ega_card, InputStatusInAndOutOfTheRetraces)
{
	text_mode();
	out(0x3da, 0x03);   // feature control bits 0-1 read in bits 5-6 of input status 0
	// vertical retrace from line 224 for 2 lines; visible lines 0-199
	run_to(100, 8);
	EXPECT_EQ(in(0x3c2), 0x80 | 0x60 | 0x0f);
	run_to(225, 8);
	EXPECT_EQ(in(0x3c2), 0x60 | 0x0f);
	run_to(227, 8);
	EXPECT_EQ(in(0x3c2) & 0x80, 0x80);

	// input status 1: display enable in bit 0 with a count in bits 4-5 that
	// moves on only while it is 1, VBLANK in bit 3
	run_to(50, 100);
	const uint8_t first = in(0x3da);
	EXPECT_EQ(first & 0x0f, 0x01);
	const uint8_t second = in(0x3da);
	EXPECT_EQ(second >> 4, ((first >> 4) + 1) & 3);
	run_to(210, 100);
	EXPECT_EQ(in(0x3da), 0x08);
	EXPECT_EQ(in(0x3da), 0x08);
	run_to(20, 100);
	EXPECT_EQ(in(0x3da), 0x01 | ((((second >> 4) + 1) & 3) << 4));
	// the inactive range reads 0xFF
	EXPECT_EQ(in(0x3ba), 0xff);
	EXPECT_EQ(in(0x3c0), 0xff);
}

// A port's traffic line is said the first time it is read or written, not
// at every poll of input status.
TEST_F(ega_card, PortLinesSaidOnce)
{
	text_mode();   // writes 0x3C4 and the CRTC ports
	for (int i = 0; i < 50; i++)
	{
		in(0x3da);
		in(0x3c2);
		out(0x3c4, uint8_t(i));
	}
	const std::string log = m->log();
	const auto count = [&](const std::string &line) {
		size_t n = 0;
		for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
			n++;
		return n;
	};
	EXPECT_EQ(count("pc_ega_3d0_r: offset = 0a\n"), 1u) << log.substr(0, 2000);
	EXPECT_EQ(count("pc_ega_3c0_r: offset = 02\n"), 1u);
	EXPECT_EQ(count("pc_ega_3c0_w: offset = 04"), 1u);
	EXPECT_EQ(count("pc_ega_3d0_w: offset = 05"), 1u) << "25 CRTC register writes";
}

TEST_F(ega_card, ModeChoiceAndUnknownModes)
{
	text_mode();
	vram[0] = 0;
	vram[1] = 0x07;
	vram[0x10000] = 0xf0;
	EXPECT_EQ(pixel(0), 0x07);
	EXPECT_EQ(pixel(4), 0x00);
	EXPECT_NE(m->log().find("pc_ega_chnage_mode(): Switching to text mode\n"), std::string::npos);
	// the graphics bit with a text memory mode matches nothing: no row is drawn
	m->clear_log();
	out(0x3c0, 0x10);
	out(0x3c0, 0x01);
	EXPECT_NE(m->log().find("unknown video mode\n"), std::string::npos);
	EXPECT_EQ(pixel(0), 0xeeee);
	// graphics: only the first pixel of each line is blanked
	seq(4, 0x00);
	gc(6, 0x01);
	EXPECT_NE(m->log().find("pc_ega_change_mode(): Switch to graphics mode\n"), std::string::npos);
	EXPECT_EQ(pixel(0, 7), 0x00);
	EXPECT_EQ(pixel(1, 7), 0xeeee);
}

TEST_F(ega_card, ClockAndColumnWidthFollowTheModeRegisters)
{
	text_mode();
	running_device *screen = (*m)->primary_screen;
	const attoseconds_t period = video_screen_get_frame_period(screen).attoseconds;
	// 114 characters of 8 dots on 262 lines at 14.318 MHz / 8; the period
	// counts total + 1 = 110 characters a line
	EXPECT_EQ(video_screen_get_width(screen), 912);
	EXPECT_EQ(period, attoseconds_t(ATTOSECONDS_PER_SECOND / (14318180 / 8)) * 262 * 110);
	const struct { uint8_t misc, seq1; int width, clock; } cases[] = {
		{ 0x01, 0x00, 114 * 9, 14318180 / 9 },
		{ 0x05, 0x01, 114 * 8, 16257000 / 8 },
		{ 0x09, 0x09, 114 * 8, 16257000 / 2 / 8 },   // sequencer 1 bit 3 halves the dot clock
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.misc) * 256 + c.seq1);
		out(0x3c2, c.misc);
		seq(1, c.seq1);
		// a recompute that finds the same geometry keeps the old period: touch the total
		crtc(0, 108);
		crtc(0, 109);
		EXPECT_EQ(video_screen_get_width(screen), c.width);
		EXPECT_EQ(video_screen_get_frame_period(screen).attoseconds,
		          attoseconds_t(ATTOSECONDS_PER_SECOND / c.clock) * 262 * 110);
	}
	// sequencer registers 5-7 (index bits 0-2) hold nothing and reach no other register
	out(0x3c2, 0x01);
	seq(1, 0x00);
	for (int r : { 5, 6, 7, 0x0d })
		seq(r, 0xff);
	crtc(0, 108);
	crtc(0, 109);
	EXPECT_EQ(video_screen_get_width(screen), 114 * 9);
	EXPECT_EQ(video_screen_get_frame_period(screen).attoseconds,
	          attoseconds_t(ATTOSECONDS_PER_SECOND / (14318180 / 9)) * 262 * 110);
}

// A state saved before any CRTC write loads back invalid, with the geometry
// forgotten: the same register values written again give the screen back.
TEST_F(ega_card, StateSavedBeforeTheCrtcWasWritten)
{
	ASSERT_TRUE(save_state(*m, "unwritten.sta"));
	vram[0] = 0;
	vram[1] = 0x07;
	vram[0x10000] = 0xff;
	out(0x3c2, 0x01);
	seq(1, 0x01);
	seq(4, 0x01);   // text, and a new clock: the zero registers give 5 x 1 characters
	crtc(0, 0);
	EXPECT_EQ(pixel(0), 0x07);
	ASSERT_TRUE(load_state(*m, "unwritten.sta"));
	EXPECT_EQ(pixel(0), 0xeeee);
	crtc(0, 0);
	EXPECT_EQ(pixel(0), 0x07);
}

TEST_F(ega_card, ThirtyTwoBitLanes)
{
	text_mode();
	address_space *io = sys_io(*m);
	// unit 1 of 0x3C0 is 0x3C4-0x3C7: sequencer index 4, then data 0x00
	vram[0] = 0;
	vram[1] = 0x07;
	vram[0x10000] = 0xff;
	pc_ega32le_3c0_w(io, 1, 0x00000004, 0x0000ffff);
	EXPECT_EQ(pixel(0), 0xeeee);   // memory mode 0: no mode
	pc_ega32le_3c0_w(io, 1, 0x00000104, 0x0000ffff);
	EXPECT_EQ(pixel(0), 0x07);
	// lanes outside the mask read 0; input status 0 is lane 2 of unit 0
	EXPECT_EQ(pc_ega32le_3c0_r(io, 0, 0x00ff0000) & 0xff00ffffu, 0u);
	EXPECT_EQ((pc_ega32le_3c0_r(io, 0, 0x00ff0000) >> 16) & 0x0f, 0x0fu);
	// 0x3DB alone: 0x3DA is not read, so the flip-flop stays at data
	out(0x3c0, 0x05);
	EXPECT_EQ(pc_ega16le_3d0_r(io, 5, 0xff00), 0xff00);
	out(0x3c0, 0x2a);
	vram[1] = 0x05;
	EXPECT_EQ(pixel(0), 0x2a);
}

TEST(PcEga, BusesOtherThanThePcs)
{
	sys_setup how;
	how.roms = { { "egatest.bin", {} } };
	expect_fatal([&] { sys_machine m(&ega64_driver, how); }, "EGA: Bus width 64 not supported");
	// a 32-bit bus reaches the window through the lane adapters
	sys_machine m(&ega32_driver, how);
	uint8_t *vram = memory_region_base(m, "gfx2");
	memory_write_dword_32le(m.program(), 0xb8004, 0x44332211);
	EXPECT_EQ(vram[0x8006], 0x33);
	EXPECT_EQ(memory_read_dword_32le(m.program(), 0xb8004), 0x44332211u);
}

} // namespace
