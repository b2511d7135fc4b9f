// The PowerVR2 on a machine of the test's own (an SH-4 with the register
// block, the tile-accelerator FIFO and the two video RAM areas, the
// Dreamcast's 640 x 480 screen): registers and their start values, the
// display-timing and end-of-render interrupts, the FIFO's parameter lengths
// and the list capture, list-buffer choice, the guest faults and the video
// output.
#include "drux/video/dc_pvr.h"

#include "drux/machine/dc.h"
#include "assembler.h"
#include "emu/cpu/sh4/sh4.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/memdirect.h"
#include "emu/video.h"
#include "lib/util/palette.h"
#include "sysmachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint64_t UPPER = 0xFFFFFFFF00000000ull, LOWER = 0x00000000FFFFFFFFull;
constexpr uint32_t REGS = 0x005F8000;

ADDRESS_MAP_START(pvr_test_map, ADDRESS_SPACE_PROGRAM, 64)
	AM_RANGE(0x00000000, 0x0000ffff) AM_RAM
	AM_RANGE(0x005f6800, 0x005f69ff) AM_READWRITE(dc_sysctrl_r, dc_sysctrl_w)
	AM_RANGE(0x005f8000, 0x005f9fff) AM_READWRITE(pvr_ta_r, pvr_ta_w)
	AM_RANGE(0x04000000, 0x04ffffff) AM_RAM
	AM_RANGE(0x05000000, 0x05ffffff) AM_RAM
	AM_RANGE(0x10000000, 0x107fffff) AM_WRITE(ta_fifo_poly_w)
	AM_RANGE(0x10800000, 0x10ffffff) AM_WRITE(ta_fifo_yuv_w)
ADDRESS_MAP_END

MCONFIG_START(pvr_test_config)
	MCONFIG_CPU_ADD("maincpu", sh4_get_info, 10000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pvr_test_map)
	MCONFIG_MACHINE_START(dc_system_start)
	MCONFIG_MACHINE_RESET(dc_system_reset)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_PALETTE_LENGTH(4096)
	MCONFIG_VIDEO_START(pvr_video_start)
	MCONFIG_VIDEO_UPDATE(pvr_video_update)
MCONFIG_END

// clang-format off
INPUT_PORTS_START(pvr_test_ports)
	PORT_START("VOXADEBUG")
	PORT_CONFNAME(0x01, 0x00, "Bilinear Filtering")
	PORT_CONFSETTING(0x00, "Off")
	PORT_CONFSETTING(0x01, "On")
INPUT_PORTS_END
// clang-format on

const game_driver pvr_test_driver = { "src/drux/drivers/testsys", "0", "pvrtest", "PowerVR2 test", "2024", "Test",
	                                  pvr_test_config, INPUT_PORTS_NAME(pvr_test_ports), nullptr, nullptr, nullptr,
	                                  GAME_NO_SOUND };

// An SH-4 program at the reset address.
sys_setup with_program(const std::vector<uint8_t> &code)
{
	sys_setup how;
	how.before = [code](test_machine &m) {
		address_space *space = device_get_space(m->firstcpu, ADDRESS_SPACE_PROGRAM);
		std::memcpy(memory_get_read_ptr(space, 0), code.data(), code.size());
	};
	return how;
}

struct pvr_machine
{
	sys_machine m;
	// The SH-4 runs only the program of a test that gives one: idle, it
	// would time the scheduler's slices to its cycles.
	pvr_machine() : m(&pvr_test_driver, sys_setup{})
	{
		cpu_add_suspend_reasons(m.cpu(), SUSPEND_BY_HALT, 1);
	}
	explicit pvr_machine(const sys_setup &how) : m(&pvr_test_driver, how) {}

	static uint32_t reg(uint32_t address)
	{
		const offs_t offset = (address - REGS) >> 3;
		if (address & 4)
			return uint32_t(pvr_ta_r(nullptr, offset, UPPER) >> 32);
		return uint32_t(pvr_ta_r(nullptr, offset, LOWER));
	}
	static void put(uint32_t address, uint32_t value)
	{
		const offs_t offset = (address - REGS) >> 3;
		if (address & 4)
			pvr_ta_w(nullptr, offset, uint64_t(value) << 32, UPPER);
		else
			pvr_ta_w(nullptr, offset, value, LOWER);
	}
	static uint32_t status() { return dc_sysctrl_regs[SB_ISTNRM]; }
	// the end-of-list bits 7-10 and 21
	static uint32_t list_bits() { return status() & 0x00200780; }
	static void clear_status() { dc_sysctrl_regs[SB_ISTNRM] = 0; }
	running_device *screen() const { return m->primary_screen; }
	// runs until the beam is at (line, x)
	void run_to(int32_t line, int32_t x) { m.run_for(video_screen_get_time_until_pos(screen(), line, x)); }
	attotime usec(int64_t n) const { return attotime_make(0, n * (ATTOSECONDS_PER_SECOND / 1000000)); }
};

// FIFO traffic: 32-bit words sent as 64-bit writes, low word first.
void send(const std::vector<uint32_t> &words)
{
	for (size_t i = 0; i + 1 < words.size(); i += 2)
		ta_fifo_poly_w(nullptr, 0, uint64_t(words[i + 1]) << 32 | words[i], ~uint64_t(0));
}

uint32_t fbits(float f)
{
	uint32_t w;
	std::memcpy(&w, &f, sizeof w);
	return w;
}

// Parameter control words: type, end of strip, list type, object control.
uint32_t control(uint32_t type, uint32_t list, uint32_t objcontrol, bool end_of_strip = false)
{
	return type << 29 | (end_of_strip ? 1u : 0u) << 28 | list << 24 | objcontrol;
}

constexpr uint32_t TEXTURED = 0x08;   // packed colour, textured: vertex code 2

std::vector<uint32_t> polygon_header(uint32_t list, uint32_t objcontrol, uint32_t word2 = 0, uint32_t word3 = 0)
{
	return { control(4, list, objcontrol), 0, word2, word3, 0, 0, 0, 0 };
}

std::vector<uint32_t> vertex(float x, float y, float w, float u, float v, bool end = false)
{
	return { control(7, 0, 0, end), fbits(x), fbits(y), fbits(w), fbits(u), fbits(v), 0, 0 };
}

const std::vector<uint32_t> end_of_list = { 0, 0, 0, 0, 0, 0, 0, 0 };

void list_init(uint32_t base)
{
	pvr_machine::put(0x005F8128, base);
	pvr_machine::put(0x005F8144, 0x80000000);
}

TEST(DcPvr, RegistersKeepWritesExceptIdentityRevisionAndListInit)
{
	pvr_machine p;
	struct { uint32_t address, start; } starts[] = {
		{ 0x005F8000, 0x17FD11DB }, { 0x005F8004, 0x00000011 }, { 0x005F8008, 0x00000007 },
		{ 0x005F80C8, 0x031D0000 }, { 0x005F80CC, 0x01500104 }, { 0x005F80D4, 0x007E0345 },
		{ 0x005F80D8, 0x01060359 }, { 0x005F80DC, 0x01500104 }, { 0x005F80E8, 0x00000108 },
		{ 0x005F80EC, 0x0000009D }, { 0x005F80F0, 0x00150015 }, { 0x005F8040, 0 },
	};
	for (const auto &s : starts)
		EXPECT_EQ(p.reg(s.address), s.start) << std::hex << s.address;

	p.put(0x005F8000, 0);
	p.put(0x005F8004, 0x12345678);
	EXPECT_EQ(p.reg(0x005F8000), 0x17FD11DBu);
	EXPECT_EQ(p.reg(0x005F8004), 0x11u);
	p.put(0x005F8144, 0x7FFFFFFF);   // bit 31 clear: stored, no list init
	EXPECT_EQ(p.reg(0x005F8144), 0u);
	EXPECT_EQ(pvr.regs[TA_LIST_INIT], 0x7FFFFFFFu);

	// each half of a pair answers alone, with zero in the other half
	p.put(0x005F8040, 0x00112233);
	p.put(0x005F8044, 0x00445566);
	EXPECT_EQ(pvr_ta_r(nullptr, 8, LOWER), 0x00112233u);
	EXPECT_EQ(pvr_ta_r(nullptr, 8, UPPER), 0x0044556600000000ull);
	EXPECT_EQ(pvr_ta_r(nullptr, 8, 0x000000000000FFFFull), 0x00112233u);   // any other mask: lower
	// the palette RAM is storage at 0x005F9000
	p.put(0x005F9FFC, 0xCAFEF00D);
	EXPECT_EQ(pvr.regs[2047], 0xCAFEF00Du);
}

TEST(DcPvr, StartValuesTimeVblankInOutAndHblank)
{
	struct { int bit; int32_t line, x; } events[] = {
		{ 3, 260, 0 },
		{ 4, 336, 0 },
		{ 5, 0, 796 },
	};
	for (const auto &e : events)
	{
		pvr_machine q;
		// half a pixel either side
		const attotime half = attotime_make(0, video_screen_get_frame_period(q.screen()).attoseconds / (640 * 480 * 2));
		const attotime at = video_screen_get_time_until_pos(q.screen(), e.line, e.x);
		q.m.run_for(attotime_subtract(at, half));
		EXPECT_EQ(q.status() >> e.bit & 1, 0u) << e.bit;
		q.m.run_for(attotime_add(half, half));
		EXPECT_EQ(q.status() >> e.bit & 1, 1u) << e.bit;
	}
}

TEST(DcPvr, AnUnmaskedEventReachesTheSh4InterruptLevel)
{
	pvr_machine p;
	const sh4_state *cpu = static_cast<sh4_state *>(cpu_get_context(p.m.cpu()));
	dc_sysctrl_w(nullptr, SB_IML4NRM / 2, 1u << IST_VBL_IN, LOWER);
	p.run_to(259, 0);
	EXPECT_EQ(cpu->irl_level, 15);
	p.run_to(261, 0);
	EXPECT_EQ(p.status() >> IST_VBL_IN & 1, 1u);
	EXPECT_EQ(cpu->irl_level, 11);
}

TEST(DcPvr, HblankModesRaiseOnTheirLines)
{
	// hbin calls of two frames (260 a frame, the counter wrapping at the
	// vblank-in line) that raise bit 5
	struct { uint32_t control; std::vector<int> calls; } cases[] = {
		{ 0x031D0064, { 100, 360 } },                         // mode 0: line 100
		{ 0x031D1064, { 0, 100, 200, 360, 460 } },            // mode 1: 0, L, 2L, then L, 2L after the wrap
		{ 0x031D1050, { 0, 80, 160, 240, 340, 420, 500 } },
	};
	for (const auto &c : cases)
	{
		pvr_machine p;
		p.put(0x005F80C8, c.control);
		p.clear_status();
		std::vector<int> raised;
		// hbin k fires at line k of its frame, x = 796
		for (int k = 0; k < 520; k++)
		{
			p.run_to(k % 260, 797);
			if (p.status() & 0x20)
				raised.push_back(k);
			p.clear_status();
		}
		EXPECT_EQ(raised, c.calls) << std::hex << c.control;
	}
	// mode 2: every line
	pvr_machine p;
	p.put(0x005F80C8, 0x031D2064);
	p.clear_status();
	int count = 0;
	for (int k = 0; k < 520; k++)
	{
		p.run_to(k % 260, 797);
		count += (p.status() >> 5) & 1;
		p.clear_status();
	}
	EXPECT_EQ(count, 520);
}

TEST(DcPvr, SyncRegistersReconfigureTheScreen)
{
	struct { uint32_t hblank, vblank, startx, starty; int max_x, max_y, width, height; } rows[] = {
		{ 0x007E0345, 0x01500104, 0x9D, 0x00150015, 639, 479, 837, 480 },   // the start values again
		{ 0x00800200, 0x00400180, 0x80, 0x40, 319, 239, 512, 384 },         // 256 and 256
		{ 0x00000181, 0x00000101, 0, 0, 639, 479, 640, 480 },               // 385 and 257: large
		{ 0x00000180, 0x00000100, 0, 0, 319, 239, 384, 256 },               // 384 and 256: small
		{ 0x03000100, 0x03000100, 0x10, 0x10, 639, 479, 640, 480 },         // start below end counts as large
		{ 0x00000000, 0x00000000, 0, 0, 319, 239, 320, 240 },               // a zero start keeps the visible size
	};
	for (const auto &r : rows)
	{
		pvr_machine p;
		p.put(0x005F80EC, r.startx);
		p.put(0x005F80F0, r.starty);
		p.put(0x005F80D4, r.hblank);
		p.put(0x005F80DC, r.vblank);
		const rectangle *vis = video_screen_get_visible_area(p.screen());
		EXPECT_EQ(vis->max_x, r.max_x) << std::hex << r.hblank;
		EXPECT_EQ(vis->max_y, r.max_y) << std::hex << r.vblank;
		EXPECT_EQ(vis->min_x, 0);
		EXPECT_EQ(vis->min_y, 0);
		EXPECT_EQ(video_screen_get_width(p.screen()), r.width) << std::hex << r.hblank;
		EXPECT_EQ(video_screen_get_height(p.screen()), r.height) << std::hex << r.vblank;
		// the frame period stays
		EXPECT_EQ(video_screen_get_frame_period(p.screen()).attoseconds, ATTOSECONDS_PER_SECOND / 60);
	}
}


TEST(DcPvr, SyncStatusFollowsTheBeamAndThePolarities)
{
	pvr_machine p;
	p.put(0x005F80D4, 0x007E0345);   // an 837-pixel line: x 640-836 is horizontal blank
	struct { int32_t line, x; uint32_t control, bits; } cases[] = {
		{ 300, 100, 0x108, 0x0800 },   // display
		{ 300, 700, 0x108, 0x1000 },   // horizontal blank
		{ 10, 100, 0x108, 0x2000 },    // vertical blank: 2,500 us from line 0
		{ 300, 100, 0x10F, 0x3000 },   // polarities inverted
		{ 10, 700, 0x10F, 0x0800 },
	};
	for (const auto &c : cases)
	{
		p.put(0x005F80E8, c.control);
		p.run_to(c.line, c.x);
		const uint32_t status = p.reg(0x005F810C);
		const uint32_t field = uint32_t(video_screen_get_frame_number(p.screen()) & 1) << 10;
		EXPECT_EQ(status, uint32_t(c.line) | field | c.bits) << c.line << "," << c.x << " " << std::hex << c.control;
		EXPECT_EQ(pvr.regs[SPG_STATUS], status);
	}
}

TEST(DcPvr, ARenderEndsWithTheThreeStageInterruptChain)
{
	pvr_machine p;
	list_init(0x1000);
	p.put(0x005F8020, 0x1000);
	p.clear_status();
	p.put(0x005F8014, 1);
	EXPECT_EQ(pvr.start_render_received, 1);
	EXPECT_EQ(pvr.grab[0].busy, 0);
	struct { int64_t at_us; uint32_t bits; } steps[] = {
		{ 3999, 0 }, { 4001, 0x2 }, { 4499, 0x2 }, { 4501, 0x6 }, { 4999, 0x6 }, { 5001, 0x7 }, { 9000, 0x7 },
	};
	int64_t now = 0;
	for (const auto &s : steps)
	{
		p.m.run_for(p.usec(s.at_us - now));
		now = s.at_us;
		EXPECT_EQ(p.status() & 0x7, s.bits) << s.at_us;
	}

	// a core reset frees the buffers a render holds; bit 0 alone does nothing
	pvr.grab[2].busy = 1;
	p.put(0x005F8008, 1);
	EXPECT_EQ(pvr.grab[2].busy, 1);
	p.put(0x005F8008, 2);
	EXPECT_EQ(pvr.grab[2].busy, 0);
	EXPECT_EQ(pvr.start_render_received, 0);
	pvr.grab[2].busy = 1;
	p.put(0x005F8008, 2);   // no render in progress: kept
	EXPECT_EQ(pvr.grab[2].busy, 1);
}

TEST(DcPvr, FourWritesMakeAShortParameterAndEightALongOne)
{
	pvr_machine p;
	list_init(0);
	const ta_list_buffer &lb = pvr.grab[0];
	send(polygon_header(0, TEXTURED, 0x0000002B, 0x00001000));
	EXPECT_EQ(pvr.ta.list_type, 0);

	const std::vector<uint32_t> v = vertex(10.5f, 20.25f, 0.5f, 0.125f, 0.75f, true);
	send({ v.begin(), v.begin() + 6 });
	EXPECT_EQ(lb.verts_size, 0);   // three writes: nothing yet
	send({ v.begin() + 6, v.end() });
	ASSERT_EQ(lb.verts_size, 1);
	EXPECT_EQ(lb.verts[0].x, 10.5f);
	EXPECT_EQ(lb.verts[0].y, 20.25f);
	EXPECT_EQ(lb.verts[0].w, 0.5f);
	EXPECT_EQ(lb.verts[0].u, 0.125f);
	EXPECT_EQ(lb.verts[0].v, 0.75f);
	ASSERT_EQ(lb.strips_size, 1);
	EXPECT_EQ(lb.strips[0].svert, 0);
	EXPECT_EQ(lb.strips[0].evert, 0);
	// the strip's texture from the header: U size 5 (256), V size 3 (64), address 0x1000 x 8
	EXPECT_EQ(lb.strips[0].ti.textured, 1);
	EXPECT_EQ(lb.strips[0].ti.sizex, 256);
	EXPECT_EQ(lb.strips[0].ti.sizey, 64);
	EXPECT_EQ(lb.strips[0].ti.twiddle_index, 6);
	EXPECT_EQ(lb.strips[0].ti.address, 0x8000u);

	// a 64-byte header (intensity with offset colour: code 10) decodes after eight writes
	send(end_of_list);
	const std::vector<uint32_t> wide = polygon_header(2, TEXTURED | 0x24);
	std::vector<uint32_t> header(wide);
	header.resize(16, 0);
	send({ header.begin(), header.begin() + 8 });
	EXPECT_EQ(pvr.ta.list_type, -1);
	EXPECT_EQ(pvr.ta.position, 8u);
	send({ header.begin() + 8, header.end() });
	EXPECT_EQ(pvr.ta.list_type, 2);
	EXPECT_EQ(pvr.ta.position, 0u);
	EXPECT_EQ(pvr.ta.vertex_words, 8u);
	send(vertex(1, 2, 3, 4, 5));   // and its vertices are 32 bytes
	EXPECT_EQ(lb.verts_size, 2);

	// a sprite: 64 bytes, stored as A, B, D, C with D from the other three
	send(end_of_list);
	send({ control(5, 2, TEXTURED), 0, 0x0000001B, 0x00000000, 0, 0, 0, 0 });
	std::vector<uint32_t> sprite = { control(7, 0, 0), fbits(10), fbits(20), fbits(0.5f), fbits(30), fbits(20),
		                             fbits(0.25f), fbits(30), fbits(40), fbits(0.125f), fbits(10), fbits(40), 0,
		                             fbits(0.0f) | fbits(0.0f) >> 16, fbits(1.0f) | fbits(0.0f) >> 16,
		                             fbits(1.0f) | fbits(1.0f) >> 16 };
	send({ sprite.begin(), sprite.begin() + 8 });
	EXPECT_EQ(lb.verts_size, 2);
	send({ sprite.begin() + 8, sprite.end() });
	ASSERT_EQ(lb.verts_size, 6);
	struct { float x, y, w, u, v; } corners[] = {
		{ 10, 20, 0.5f, 0, 0 },                  // A
		{ 30, 20, 0.25f, 1, 0 },                 // B
		{ 10, 40, 0.5f + 0.125f - 0.25f, 0, 1 }, // D
		{ 30, 40, 0.125f, 1, 1 },                // C
	};
	for (int i = 0; i < 4; i++)
	{
		const ta_vertex &got = lb.verts[2 + i];
		EXPECT_EQ(got.x, corners[i].x) << i;
		EXPECT_EQ(got.y, corners[i].y) << i;
		EXPECT_FLOAT_EQ(got.w, corners[i].w) << i;
		EXPECT_EQ(got.u, corners[i].u) << i;
		EXPECT_EQ(got.v, corners[i].v) << i;
	}
	EXPECT_EQ(lb.strips[lb.strips_size - 1].svert, 2);
	EXPECT_EQ(lb.strips[lb.strips_size - 1].evert, 5);
}

TEST(DcPvr, AModifierVolumeVertexIsConsumedAndDropped)
{
	pvr_machine p;
	list_init(0);
	send({ control(6, 1, 0), 0, 0, 0, 0, 0, 0, 0 });   // modifier-volume header: opens list 1
	EXPECT_EQ(pvr.ta.list_type, 1);
	std::vector<uint32_t> v = vertex(1, 2, 3, 4, 5);
	v.resize(16, 0);
	v[8] = control(4, 2, TEXTURED);   // what a 32-byte reading would take for a header
	send({ v.begin(), v.begin() + 8 });
	EXPECT_EQ(pvr.ta.size_mask, 15u);
	EXPECT_EQ(pvr.ta.position, 8u);
	send({ v.begin() + 8, v.end() });
	EXPECT_EQ(pvr.ta.position, 0u);
	EXPECT_EQ(pvr.ta.size_mask, 7u);
	EXPECT_EQ(pvr.grab[0].verts_size, 0);
	EXPECT_EQ(pvr.grab[0].strips_size, 0);

	// the list ends normally afterwards and a polygon list is captured
	p.clear_status();
	send(end_of_list);
	p.m.run_for(p.usec(101));
	EXPECT_EQ(p.list_bits(), 1u << 8);
	send(polygon_header(0, TEXTURED));
	send(vertex(1, 2, 3, 4, 5, true));
	EXPECT_EQ(pvr.grab[0].verts_size, 1);
}

TEST(DcPvr, EndOfListRaisesItsListsBit100MicrosecondsLater)
{
	struct { uint32_t list; int bit; } cases[] = { { 0, 7 }, { 1, 8 }, { 2, 9 }, { 3, 10 }, { 4, 21 } };
	for (const auto &c : cases)
	{
		pvr_machine p;
		list_init(0);
		send(polygon_header(c.list, 0));
		EXPECT_EQ(pvr.ta.list_type, int32_t(c.list));
		p.clear_status();
		send(end_of_list);
		EXPECT_EQ(pvr.ta.list_type, -1);
		p.m.run_for(p.usec(99));
		EXPECT_EQ(p.list_bits(), 0u) << c.list;
		p.m.run_for(p.usec(2));
		EXPECT_EQ(p.list_bits(), 1u << c.bit) << c.list;
	}
	// with no list open nothing is armed; list continue closes a list too
	pvr_machine p;
	list_init(0);
	p.clear_status();
	send(end_of_list);
	send(polygon_header(2, 0));
	p.put(0x005F8160, 0x80000000);
	EXPECT_EQ(pvr.ta.list_type, -1);
	send(end_of_list);
	p.m.run_for(p.usec(500));
	EXPECT_EQ(p.list_bits(), 0u);
}

// A list that ends again before the first end's interrupt raises its bit
// 100 us after each end.
TEST(DcPvr, EachEndOfListHasItsOwnInterrupt)
{
	pvr_machine p;
	list_init(0);
	p.clear_status();
	send(polygon_header(2, 0));
	send(end_of_list);
	p.m.run_for(p.usec(50));
	send(polygon_header(2, 0));
	send(end_of_list);
	p.m.run_for(p.usec(51));
	EXPECT_EQ(p.list_bits(), 1u << 9) << "the first end";
	p.clear_status();
	p.m.run_for(p.usec(48));
	EXPECT_EQ(p.list_bits(), 0u);
	p.m.run_for(p.usec(2));
	EXPECT_EQ(p.list_bits(), 1u << 9) << "the second end";
}

TEST(DcPvr, ListInitChoosesABufferByBaseThenFreeThenRoundRobin)
{
	pvr_machine p;
	p.put(0x005F8164, 0xABC0);
	const int expected[] = { 0, 1, 2, 3, 0 };
	for (int i = 0; i < 5; i++)
	{
		list_init(0x100 * uint32_t(i + 1));
		EXPECT_EQ(pvr.ta.current_buffer, expected[i]) << i;
	}
	EXPECT_EQ(pvr.grab[0].key, 0x500u);
	EXPECT_EQ(p.reg(0x005F8134), 0xABC0u);
	EXPECT_EQ(p.reg(0x005F8138), 0x500u);

	// a base already built for reuses its buffer, emptied
	send(polygon_header(0, TEXTURED));
	send(vertex(1, 2, 3, 4, 5, true));
	list_init(0x300);
	EXPECT_EQ(pvr.ta.current_buffer, 2);
	list_init(0x500);
	EXPECT_EQ(pvr.ta.current_buffer, 0);
	EXPECT_EQ(pvr.grab[0].verts_size, 0);
	EXPECT_EQ(pvr.grab[0].strips_size, 0);

	// busy buffers are passed over
	pvr.grab[1].busy = 1;
	list_init(0x900);
	EXPECT_EQ(pvr.ta.current_buffer, 2);
	// every buffer busy: the one after the last chosen, with one line logged
	for (ta_list_buffer &lb : pvr.grab)
		lb.busy = 1;
	p.m.clear_log();
	list_init(0xA00);
	EXPECT_EQ(pvr.ta.current_buffer, 3);
	list_init(0xB00);
	EXPECT_EQ(pvr.ta.current_buffer, 0);
	const std::string log = p.m.log();
	EXPECT_NE(log.find("TA grabber error B!"), std::string::npos) << log;
	EXPECT_EQ(log.find("TA grabber error B!", log.find("TA grabber error B!") + 1), std::string::npos) << log;
}

TEST(DcPvr, StripsOpenCloseAndStopAtTheVertexLimit)
{
	pvr_machine p;
	list_init(0);
	const ta_list_buffer &lb = pvr.grab[0];
	send(polygon_header(0, 0));   // untextured: strips still open, texturing off
	send(vertex(0, 0, 1, 0, 0));
	send(vertex(1, 0, 1, 0, 0));
	EXPECT_EQ(lb.strips_size, 1);
	EXPECT_EQ(lb.strips[0].evert, -1);
	send(vertex(1, 1, 1, 0, 0, true));
	EXPECT_EQ(lb.strips[0].evert, 2);
	EXPECT_EQ(lb.strips[0].ti.textured, 0);
	send(vertex(2, 2, 1, 0, 0, true));
	ASSERT_EQ(lb.strips_size, 2);
	EXPECT_EQ(lb.strips[1].svert, 3);
	EXPECT_EQ(lb.strips[1].evert, 3);

	pvr.grab[0].verts_size = TA_VERTEX_LIMIT;
	send(vertex(3, 3, 1, 0, 0, true));
	EXPECT_EQ(lb.verts_size, TA_VERTEX_LIMIT + 1);
	send(vertex(4, 4, 1, 0, 0, true));
	EXPECT_EQ(lb.verts_size, TA_VERTEX_LIMIT + 1);
	send(end_of_list);
	send({ control(5, 0, TEXTURED), 0, 0, 0, 0, 0, 0, 0 });
	send(std::vector<uint32_t>(16, 0xE0000000));   // a sprite past the limit: dropped, still 64 bytes
	EXPECT_EQ(lb.verts_size, TA_VERTEX_LIMIT + 1);
	EXPECT_EQ(pvr.ta.position, 0u);
}

// A 32-bit store is one FIFO word (the half its mask picks); narrower
// stores are dropped with one line logged. A render of a list base no list
// was built for draws nothing and still raises its three end-of-render
// interrupts, logged once.
TEST(DcPvr, NarrowStoresAndRendersWithoutAList)
{
	pvr_machine p;
	list_init(0x1000);
	p.m.clear_log();
	ta_fifo_poly_w(nullptr, 0, 0x11111111, LOWER);
	EXPECT_EQ(pvr.ta.position, 1u);
	ta_fifo_poly_w(nullptr, 0, uint64_t(0x22222222) << 32, UPPER);
	EXPECT_EQ(pvr.ta.position, 2u);
	EXPECT_EQ(pvr.ta.words[0], 0x11111111u);
	EXPECT_EQ(pvr.ta.words[1], 0x22222222u);
	for (int i = 0; i < 3; i++)
		ta_fifo_poly_w(nullptr, 0, 0xFF, 0x00000000000000FFull);
	EXPECT_EQ(pvr.ta.position, 2u);
	// a 64-bit write from an odd word on: its two words, in order
	ta_fifo_poly_w(nullptr, 0, 0x33333333, LOWER);
	ta_fifo_poly_w(nullptr, 0, 0x4444444455555555ull, ~uint64_t(0));
	EXPECT_EQ(pvr.ta.position, 5u);
	EXPECT_EQ(pvr.ta.words[3], 0x55555555u);
	EXPECT_EQ(pvr.ta.words[4], 0x44444444u);

	p.clear_status();
	p.put(0x005F8020, 0x2000);
	p.put(0x005F8014, 1);
	p.put(0x005F8014, 1);
	p.m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 50));
	EXPECT_EQ(p.status() & 7, 7u);   // EOR video, ISP and TSP
	const std::string log = p.m.log();
	for (const char *line : { "ta_fifo_poly_w: a store narrower than 32 bits", "TA grabber error A!" })
	{
		const size_t first = log.find(line);
		EXPECT_NE(first, std::string::npos) << line << "\n" << log;
		EXPECT_EQ(log.find(line, first + 1), std::string::npos) << line << "\n" << log;
	}
}

// Our program's 32-bit store reaches the FIFO as one word; the run goes on.
TEST(DcPvr, A32BitStoreOfOurProgramIsAFifoWord)
{
	asm_program prog;
	ASSEMBLE_OR_SKIP(ASM_SH4, R"(
	mov.l	fifo, r1
	mov	#1, r0
	mov.l	r0, @r1
1:	bra	1b
	nop
	.align 2
fifo:	.long	0x10000000
)", 0, prog);
	pvr_machine p(with_program(prog.bytes));
	p.m.run_frames(1);
	EXPECT_EQ(pvr.ta.position, 1u);
	EXPECT_EQ(pvr.ta.words[0], 1u);
}

/* ----- video output ----- */

struct screen_picture
{
	bitmap_t bitmap{ 640, 480, BITMAP_FORMAT_RGB32 };
	rectangle clip{ 0, 639, 0, 479 };
	uint32_t at(int x, int y) const { return *bitmap_addr32(&bitmap, y, x); }
	void update(const pvr_machine &p) { pvr_video_update(p.screen(), &bitmap, &clip); }
};

void put_pixel(uint32_t offset, uint16_t p)
{
	pvr.framebuffer_ram[offset] = uint8_t(p);
	pvr.framebuffer_ram[offset + 1] = uint8_t(p >> 8);
}

uint16_t pattern(uint32_t x, uint32_t y)
{
	return uint16_t(x * 0x9E37 + y * 0x79B9);
}

uint32_t rgb565(uint16_t p)
{
	return uint32_t(p >> 11) << 19 | uint32_t((p >> 5) & 63) << 10 | uint32_t(p & 31) << 3;
}

TEST(DcPvr, TheFrameBufferShowsAtItsReadSize)
{
	pvr_machine p;
	ASSERT_NE(pvr.framebuffer_ram, nullptr);
	const uint32_t start = 0x200000;
	for (uint32_t y = 0; y < 480; y++)
		for (uint32_t x = 0; x < 640; x++)
			put_pixel(start + (y * 640 + x) * 2, pattern(x, y));
	p.put(0x005F8050, start);
	p.put(0x005F805C, 239 << 10 | 319);   // 320 words x 240: 640 x 480 pixels
	p.put(0x005F8044, 1 | 1 << 2);        // on, RGB565
	p.put(0x005F8040, 0x00123456);
	p.put(0x005F80E8, 0);
	screen_picture s;
	s.update(p);
	int wrong = 0;
	for (int y = 0; y < 480; y++)
		for (int x = 0; x < 640; x++)
			wrong += s.at(x, y) != rgb565(pattern(uint32_t(x), uint32_t(y)));
	EXPECT_EQ(wrong, 0);

	// pixel double: the left half of each line, every pixel twice
	p.put(0x005F80E8, 0x100);
	s.update(p);
	for (int x : { 0, 1, 100, 101, 638, 639 })
		EXPECT_EQ(s.at(x, 7), rgb565(pattern(uint32_t(x / 2), 7))) << x;

	// a smaller frame buffer leaves the border around it
	p.put(0x005F80E8, 0);
	p.put(0x005F805C, 9 << 10 | 9);   // 20 x 20
	s.update(p);
	EXPECT_EQ(s.at(19, 19), rgb565(pattern(399, 0)));
	EXPECT_EQ(s.at(19, 0), rgb565(pattern(19, 0)));
	EXPECT_EQ(s.at(1, 1), rgb565(pattern(21, 0)));   // lines follow each other at the buffer's width
	EXPECT_EQ(s.at(20, 0), 0xFF123456u);
	EXPECT_EQ(s.at(0, 20), 0xFF123456u);

	// the blank bit, or reading off, shows only the border
	for (uint32_t control : { 0x08u, 0x0108u })
	{
		p.put(0x005F805C, 239 << 10 | 319);
		p.put(0x005F80E8, control);
		s.update(p);
		EXPECT_EQ(s.at(0, 0), 0xFF123456u);
		EXPECT_EQ(s.at(639, 479), 0xFF123456u);
	}
	p.put(0x005F80E8, 0);
	p.put(0x005F8044, 1 << 2);
	s.update(p);
	EXPECT_EQ(s.at(320, 240), 0xFF123456u);
}

TEST(DcPvr, FrameBufferDepthsConvertWithPlainWidening)
{
	pvr_machine p;
	struct { uint32_t depth; uint16_t pixel; uint32_t rgb; } cases[] = {
		{ 0, 0x7C00, 0xF80000 }, { 0, 0x03E0, 0x00F800 }, { 0, 0x001F, 0x0000F8 }, { 0, 0x8000, 0 },
		{ 1, 0xF800, 0xF80000 }, { 1, 0x07E0, 0x00FC00 }, { 1, 0x001F, 0x0000F8 },
		{ 2, 0x07E0, 0x00FC00 }, { 3, 0xFFFF, 0xF8FCF8 },
	};
	p.put(0x005F805C, 0);
	p.put(0x005F80E8, 0);
	for (const auto &c : cases)
	{
		put_pixel(0, c.pixel);
		p.put(0x005F8044, 1 | c.depth << 2);
		screen_picture s;
		s.update(p);
		EXPECT_EQ(s.at(0, 0), c.rgb) << c.depth << " " << std::hex << c.pixel;
	}
}

TEST(DcPvr, FrameBufferReadsPastVideoRamWrapToItsStart)
{
	pvr_machine p;
	put_pixel(0, 0xF800);
	put_pixel(2, 0x001F);
	put_pixel(PVR_VRAM_BYTES - 2, 0x07E0);
	p.put(0x005F8050, PVR_VRAM_BYTES - 2);   // the last word of video RAM, then its start
	p.put(0x005F805C, 239 << 10 | 319);
	p.put(0x005F8044, 1 | 1 << 2);
	p.put(0x005F80E8, 0);
	screen_picture s;
	s.update(p);
	EXPECT_EQ(s.at(0, 0), 0x00FC00u);
	EXPECT_EQ(s.at(1, 0), 0xF80000u);
	EXPECT_EQ(s.at(2, 0), 0x0000F8u);
	// a start far past the end wraps the same way
	p.put(0x005F8050, 0xFFFFFFFE);
	s.update(p);
	EXPECT_EQ(s.at(1, 0), 0xF80000u);
}

TEST(DcPvr, PaletteRamSetsTheMachinePaletteByFormat)
{
	pvr_machine p;
	struct { uint32_t format, word; rgb_t colour; } cases[] = {
		{ 0, 0x7C1F, 0xFFFF00FF }, { 0, 0x0210, 0xFF008484 },
		{ 1, 0xF81F, 0xFFFF00FF }, { 1, 0x0410, 0xFF008284 },
		{ 2, 0xF0F8, 0xFF00FF88 }, { 2, 0x1234, 0xFF223344 },
		{ 3, 0x80123456, 0xFF123456 },
	};
	screen_picture s;
	for (const auto &c : cases)
	{
		p.put(0x005F8108, c.format);
		p.put(0x005F9000 + 4 * 700, c.word);
		s.update(p);
		EXPECT_EQ(palette_get_entry_color(p.m->palette, 700), c.colour) << c.format << " " << std::hex << c.word;
	}
	// formats of 4 and up leave the palette as it is
	p.put(0x005F8108, 4);
	p.put(0x005F9000 + 4 * 700, 0);
	s.update(p);
	EXPECT_EQ(palette_get_entry_color(p.m->palette, 700), 0xFF123456u);

	// the debug port is read on every update
	pvr.debug_flags = 0xFF;
	s.update(p);
	EXPECT_EQ(pvr.debug_flags, 0u);
}

TEST(DcPvr, AMachineBuiltAfterAnotherStartsFromZeros)
{
	{
		pvr_machine p;
		list_init(0x1234);
		send(polygon_header(0, TEXTURED));
		send(vertex(1, 2, 3, 4, 5));
		p.put(0x005F8040, 0xFFFFFF);
	}
	pvr_machine p;
	EXPECT_EQ(p.reg(0x005F8040), 0u);
	for (const ta_list_buffer &lb : pvr.grab)
	{
		EXPECT_EQ(lb.valid, 0);
		EXPECT_EQ(lb.verts_size, 0);
		EXPECT_EQ(lb.key, 0u);
	}
	EXPECT_EQ(pvr.ta.list_type, -1);
	EXPECT_EQ(pvr.ta.current_buffer, 0);
	EXPECT_EQ(pvr.ta.vertex_words, 8u);
}

}  // namespace
