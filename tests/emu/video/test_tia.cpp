// The TIA's display on a small machine: the test CPU runs programs built here
// whose writes land on chosen beam positions (a line is 76 cycles and 1 ms),
// the TIA mapped at C0-FF, a 228 x 32 screen so that a frame is short. The
// pictures are read back from the frame buffers.
#include "../machine/chipmachine.h"
#include "testcpu.h"
#include "testmachine.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/streams.h"
#include "emu/video.h"
#include "emu/video/tia.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

enum : uint8_t
{
	VSYNC = 0x00, VBLANK = 0x01, WSYNC = 0x02, NUSIZ0 = 0x04, COLUP0 = 0x06, COLUPF = 0x08, COLUBK = 0x09,
	CTRLPF = 0x0A, PF0 = 0x0D, PF1 = 0x0E, RESP0 = 0x10, RESBL = 0x14, GRP0 = 0x1B, ENAM0 = 0x1D, ENABL = 0x1F,
	RESM0 = 0x12, HMP0 = 0x20, HMM0 = 0x22, HMBL = 0x24, RESMP0 = 0x28, HMOVE = 0x2A
};

constexpr int LINE = 76;
constexpr int SCREEN_LINES = 32;
constexpr uint8_t TIA_BASE = 0xC0;
constexpr uint8_t ZERO = 0xBF;   // a RAM byte left 0

uint16_t port_values[6];
uint8_t bus_value;
uint64_t bus_read_cycle;
std::vector<uint16_t> vsync_lines;

uint16_t test_port_r(address_space *, offs_t port, uint16_t)
{
	return port < 6 ? port_values[port] : 0;
}

uint8_t test_bus_r(address_space *space, offs_t)
{
	bus_read_cycle = cpu_cycles_total(space->device);
	return bus_value;
}

void test_vsync_w(address_space *, offs_t, uint16_t data, uint16_t)
{
	vsync_lines.push_back(data);
}

void tia_test_machine_start(running_machine *machine)
{
	const tia_callbacks callbacks = { test_port_r, test_bus_r, test_vsync_w };
	tia_init(machine, &callbacks);
}

ADDRESS_MAP_START(tia_test_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00, 0xBF) AM_RAM
	AM_RANGE(0xC0, 0xFF) AM_READWRITE(tia_r, tia_w)
ADDRESS_MAP_END

#define TIA_TEST_CONFIG(id, palette) \
	MCONFIG_START(id) \
		MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 76000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tia_test_map) \
		MCONFIG_MACHINE_START(tia_test_machine_start) \
		MCONFIG_SCREEN_ADD("screen", RASTER) \
		MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
		MCONFIG_SCREEN_SIZE(228, SCREEN_LINES) \
		MCONFIG_SCREEN_VISIBLE_AREA(0, 227, 0, SCREEN_LINES - 1) \
		MCONFIG_SCREEN_REFRESH_RATE(60) \
		MCONFIG_PALETTE_LENGTH(TIA_PALETTE_LENGTH) \
		MCONFIG_PALETTE_INIT(palette) \
		MCONFIG_VIDEO_START(tia_video_start) \
		MCONFIG_VIDEO_UPDATE(tia_video_update) \
	MCONFIG_END

TIA_TEST_CONFIG(tia_ntsc_config, tia_palette_ntsc_init)
TIA_TEST_CONFIG(tia_pal_config, tia_palette_pal_init)

// A program of the test CPU with its cycle count, which starts at line 0,
// cycle 0. Each write sets A (3 cycles) and stores it (2 cycles, the store
// at the first): write(line, x, ...) stores at beam x of that line.
struct program
{
	std::vector<uint8_t> code;
	uint64_t cycle = 0;

	void wait_until(uint64_t when)
	{
		EXPECT_GE(when, cycle) << "the program is late";
		while (cycle < when)
		{
			const uint64_t n = when - cycle > 255 ? 255 : when - cycle;
			code.insert(code.end(), { 0x01, uint8_t(n) });
			cycle += n;
		}
	}
	void set_a(uint8_t v)
	{
		code.insert(code.end(), { 0x03, ZERO, 0x05, v });
		cycle += 3;
	}
	void store(uint8_t reg)
	{
		code.insert(code.end(), { 0x04, uint8_t(TIA_BASE + reg) });
		if (reg == WSYNC && cycle % LINE != 0)
			cycle += LINE - cycle % LINE;
		cycle += 2;
	}
	static uint64_t at(int line, int x)
	{
		EXPECT_EQ((x + 68) % 3, 0) << "x " << x << " is not a cycle's";
		return uint64_t(line) * LINE + uint64_t((x + 68) / 3);
	}
	program &write(int line, int x, uint8_t reg, uint8_t v)
	{
		wait_until(at(line, x) - 3);
		set_a(v);
		store(reg);
		return *this;
	}
	// A read of the TIA (the bus callback notes the cycle).
	program &read(uint8_t reg)
	{
		code.insert(code.end(), { 0x03, uint8_t(TIA_BASE + reg) });
		cycle += 2;
		return *this;
	}
	program &raw(std::initializer_list<uint8_t> bytes)
	{
		code.insert(code.end(), bytes);
		return *this;
	}
	// Ends the program with a write two lines on, so that the line after the
	// last write is drawn too, then stops.
	program &finish()
	{
		const int line = int(cycle / LINE) + 2;
		write(line, -59, 0x2D, 0);
		code.push_back(0x02);
		return *this;
	}
};

class tia_test : public ::testing::Test
{
protected:
	void boot(const program &p, const machine_config_token *config = tia_ntsc_config)
	{
		std::memset(port_values, 0, sizeof(port_values));
		bus_value = 0;
		vsync_lines.clear();
		ASSERT_LT(p.code.size(), size_t(ZERO)) << "the program does not fit";
		tm = std::make_unique<test_machine>(config);
		tm->start_with_streams_and_screens().start_steps({ "machine_start" });
		// The palette and video start routines of the configuration.
		(*tm->get()->config->init_palette)(*tm, nullptr);
		(*tm->get()->config->video_start)(*tm);
		tm->reset();
		cpu = tm->device("maincpu");
		testcpu_load(cpu, p.code.data(), int(p.code.size()));
		space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	}
	void run_lines(int lines)
	{
		ran_ms += lines;
		tm->run_until(attotime_make(ran_ms / 1000, attoseconds_t(ran_ms % 1000) * 1000000000000000LL));
	}
	void run(const program &p, int lines, const machine_config_token *config = tia_ntsc_config)
	{
		boot(p, config);
		run_lines(lines);
	}
	tia_video_state *tia() const { return tia_get_state(); }
	uint16_t pixel(int line, int x) const
	{
		return *bitmap_addr16(tia()->frame_buffers[tia()->draw_buffer], line % SCREEN_LINES, TIA_LEFT_COLUMN + x);
	}
	// Pixels a .. b - 1 of a line as 0 (background) and 1 (anything else).
	std::string lit(int line, int a, int b, uint16_t background = 0) const
	{
		std::string s;
		for (int x = a; x < b; x++)
			s += pixel(line, x) == background ? '0' : '1';
		return s;
	}

	std::unique_ptr<test_machine> tm;
	running_device *cpu = nullptr;
	address_space *space = nullptr;
	int64_t ran_ms = 0;
};

/* ----- registers and beam timing ----- */

TEST_F(tia_test, WsyncGivesUpTheRestOfTheLineOnly)
{
	struct wsync_case { const char *name; int wait_cycles; uint64_t read_at; };
	for (const wsync_case &w : { wsync_case{ "at cycle 0", 0, 2 }, wsync_case{ "at cycle 75", 75, 75 + 1 + 2 } })
	{
		SCOPED_TRACE(w.name);
		program p;
		p.wait_until(uint64_t(w.wait_cycles));
		p.store(WSYNC);
		p.read(0x0E).raw({ 0x02 });
		run(p, 4);
		EXPECT_EQ(bus_read_cycle, w.read_at);
	}
}

TEST_F(tia_test, RegisterWritesReachThePictureAfterTheirLatency)
{
	// A playfield of PF1 = FF (pixels 16-47) and a player of FF at 45-52,
	// both in colour 0x0E; on line 3 PF1 or GRP0 turns 0 at beam x.
	struct timing_case { const char *name; uint8_t reg; int x; int first_new; };
	const timing_case cases[] = {
		{ "PF1 at x = 10 acts from pixel 12", PF1, 10, 12 },
		{ "PF1 at x = -68 acts on the whole line", PF1, -68, -64 },
		{ "PF1 at x = 37 acts from pixel 40", PF1, 37, 40 },
		{ "GRP0 at x = 49 acts from pixel 50", GRP0, 49, 50 },
	};
	for (const timing_case &t : cases)
	{
		SCOPED_TRACE(t.name);
		program p;
		p.write(0, -59, COLUPF, 0x0E).write(0, -44, COLUP0, 0x0E);
		if (t.reg == GRP0)
			p.write(1, 40, RESP0, 0).write(2, -50, GRP0, 0xFF);
		else
			p.write(1, -50, PF1, 0xFF);
		p.write(3, t.x, t.reg, 0).finish();
		run(p, 6);
		const int a = t.reg == GRP0 ? 45 : 16, b = t.reg == GRP0 ? 53 : 48;
		std::string want;
		for (int x = a; x < b; x++)
			want += x < t.first_new ? '1' : '0';
		EXPECT_EQ(lit(2, a, b), std::string(size_t(b - a), '1'));
		EXPECT_EQ(lit(3, a, b), want);
	}
}

TEST_F(tia_test, PlayfieldWriteRendersToTheNextFourPixelBoundary)
{
	for (const int x : { 10, -68 })
	{
		SCOPED_TRACE(x);
		program p;
		p.write(1, x, PF1, 0xFF).raw({ 0x02 });
		run(p, 4);
		EXPECT_EQ(tia()->last_x, x == 10 ? 12 : -64);
		EXPECT_EQ(tia()->last_y, 1);
	}
}

TEST_F(tia_test, ReflectionTakesEffectOnTheSameLineOnlyBeforePixel80)
{
	// PF0 = F0 lights 0-15 and, on the right, 80-95 or (reflected) 144-159.
	struct reflect_case { int x; bool this_line; };
	for (const reflect_case &r : { reflect_case{ 79, true }, reflect_case{ 82, false } })
	{
		SCOPED_TRACE(r.x);
		program p;
		p.write(0, -59, COLUPF, 0x0E).write(0, -44, PF0, 0xF0).write(2, r.x, CTRLPF, 1).finish();
		run(p, 5);
		EXPECT_EQ(lit(1, 80, 96), std::string(16, '1'));
		EXPECT_EQ(lit(2, 80, 96), std::string(16, r.this_line ? '0' : '1'));
		EXPECT_EQ(lit(2, 144, 160), std::string(16, r.this_line ? '1' : '0'));
		EXPECT_EQ(lit(3, 144, 160), std::string(16, '1'));
		EXPECT_EQ(lit(3, 80, 96), std::string(16, '0'));
	}
}

TEST_F(tia_test, VblankBlanksLinesAndLatchesNoCollision)
{
	// The ball (RESBL at x = 1: pixel 5) on the playfield (pixels 0-15).
	program p;
	p.write(0, -59, VBLANK, 2).write(0, -44, COLUBK, 0x0E).write(0, -29, COLUPF, 0x40).write(0, -14, PF0, 0xF0);
	p.write(0, 1, ENABL, 2).write(0, 16, RESBL, 0).write(1, 1, RESBL, 0).finish();
	run(p, 6);
	EXPECT_EQ(lit(2, 0, 160, 0), std::string(160, '0'));
	EXPECT_EQ(tia_r(space, 0x06) & 0xC0, 0) << "nothing collides in VBLANK";
	tia_w(space, VBLANK, 0);
	run_lines(2);
	EXPECT_EQ(tia_r(space, 0x06) & 0xC0, 0x80);
	const int line = tia()->last_y - 1;
	EXPECT_EQ(pixel(line, 100), 7);
	EXPECT_EQ(pixel(line, 5), 0x40 >> 1);
}

TEST_F(tia_test, FireButtonLatchesAndTheirResetByVblank)
{
	program p;
	p.raw({ 0x00, 0x06, 0x00 });   // NOP, JP 0
	boot(p);
	run_lines(2);
	auto inpt = [this](int n) { return tia_r(space, offs_t(0x0C + n)) & 0x80; };
	tia_w(space, VBLANK, 0x00);
	port_values[4] = port_values[5] = 0x00;   // pressed
	EXPECT_EQ(inpt(0), 0);
	EXPECT_EQ(inpt(1), 0);
	port_values[4] = port_values[5] = 0x80;   // released; without latching each read is the port
	EXPECT_EQ(inpt(0), 0x80);
	port_values[4] = port_values[5] = 0x00;
	EXPECT_EQ(inpt(0), 0);
	EXPECT_EQ(inpt(1), 0);
	port_values[4] = port_values[5] = 0x80;
	tia_w(space, VBLANK, 0x40);                // stored bit 6 clear: both latches back to 0x80
	EXPECT_EQ(inpt(0), 0x80);
	EXPECT_EQ(inpt(1), 0x80);
	port_values[4] = 0x00;
	EXPECT_EQ(inpt(0), 0);
	port_values[4] = 0x80;
	EXPECT_EQ(inpt(0), 0) << "a press stays latched";
	EXPECT_EQ(inpt(1), 0x80);
	tia_w(space, VBLANK, 0x40);                // stored bit 6 set: no reset
	EXPECT_EQ(inpt(0), 0);
}

TEST_F(tia_test, PaddlesChargeAfterTheirValueInLines)
{
	program p;
	p.raw({ 0x00, 0x06, 0x00 });   // NOP, JP 0
	boot(p);
	run_lines(2);
	port_values[0] = 0;
	port_values[1] = 0xFFFF;
	port_values[2] = 10;
	tia_w(space, VBLANK, 0x80);
	EXPECT_EQ(tia_r(space, 0x08) & 0x80, 0x80) << "0 is charged at once";
	EXPECT_EQ(tia_r(space, 0x09) & 0x80, 0);
	EXPECT_EQ(tia_r(space, 0x0A) & 0x80, 0);
	run_lines(9);
	EXPECT_EQ(tia_r(space, 0x0A) & 0x80, 0);
	run_lines(2);
	EXPECT_EQ(tia_r(space, 0x0A) & 0x80, 0x80);
	EXPECT_EQ(tia_r(space, 0x08) & 0x80, 0x80);
	run_lines(200);
	EXPECT_EQ(tia_r(space, 0x09) & 0x80, 0) << "FFFF never charges";
}

TEST_F(tia_test, ReadsWithoutARegisterGiveOnlyTheBusBits)
{
	program p;
	p.raw({ 0x02 });
	boot(p);
	bus_value = 0xFF;
	for (const offs_t offset : { 0x0E, 0x0F, 0x1E, 0x2F, 0x3F })
		EXPECT_EQ(tia_r(space, offset), 0x3F) << offset;
	EXPECT_EQ(tia_r(space, 0x07), 0x3F) << "no collision yet";
	bus_value = 0x15;
	EXPECT_EQ(tia_r(space, 0x0E), 0x15);
}

TEST_F(tia_test, ASoftResetStartsAFrame)
{
	program p;
	p.raw({ 0x00, 0x06, 0x00 });   // NOP, JP 0
	boot(p);
	run_lines(15);
	tia_w(space, COLUBK, 0x0E);
	EXPECT_GE(tia_current_line(space), 14);
	tm->reset();
	EXPECT_EQ(tia_current_line(space), 0);
	EXPECT_EQ(tia()->last_y, 0);
}

TEST_F(tia_test, InitOutsideTheInitPhaseIsAFailedCheck)
{
	program p;
	p.raw({ 0x02 });
	boot(p);
	try
	{
		tia_init(*tm, nullptr);
		FAIL() << "no error";
	}
	catch (const emu_fatalerror &e)
	{
		EXPECT_NE(std::string(e.text()).find("Can only call tia_init at init time! (src/emu/video/tia"),
		          std::string::npos)
			<< e.text();
	}
}

/* ----- frames, blend and collisions ----- */

TEST_F(tia_test, VsyncEndsTheFrameAndTheShownPictureBlendsTheLastTwo)
{
	// Frame 1 white; frame 2 black, white from line 10 x = 79 on.
	program p;
	p.write(0, -59, COLUBK, 0x0E);
	p.write(SCREEN_LINES + 2, -50, VSYNC, 2).write(SCREEN_LINES + 2, -35, VSYNC, 0);
	const int f2 = SCREEN_LINES + 2;   // the second frame's line 0, in program lines
	p.write(f2 + 0, -8, COLUBK, 0x00).write(f2 + 10, 79, COLUBK, 0x0E);
	p.write(f2 + SCREEN_LINES + 1, -50, VSYNC, 2).write(f2 + SCREEN_LINES + 1, -35, VSYNC, 0);
	p.raw({ 0x02 });
	run(p, 2 * SCREEN_LINES + 10);
	ASSERT_EQ(vsync_lines.size(), 2u);
	EXPECT_EQ(vsync_lines[0], SCREEN_LINES + 2);
	EXPECT_EQ(vsync_lines[1], SCREEN_LINES + 1);
	const bitmap_t *shown = tia()->frame_buffers[2];
	auto at = [shown](int y, int x) { return *bitmap_addr16(shown, y, TIA_LEFT_COLUMN + x); };
	EXPECT_EQ(at(5, 0), (0 + 1) << 7 | 7) << "black over white";
	EXPECT_EQ(at(10, 78), (0 + 1) << 7 | 7);
	EXPECT_EQ(at(10, 79), 7) << "white both times";
	EXPECT_EQ(at(20, 0), 7);

	bitmap_t screen(228, SCREEN_LINES, BITMAP_FORMAT_INDEXED16);
	EXPECT_EQ(tia_video_update(tm->device("screen"), &screen, nullptr), 0u);
	EXPECT_EQ(*bitmap_addr16(&screen, 10, TIA_LEFT_COLUMN + 78), (0 + 1) << 7 | 7);
	EXPECT_EQ(palette_get_entry_color((*tm)->palette, 135) & 0xFFFFFF, 0x7F7F7Fu);
}

TEST_F(tia_test, ALastLineDrawnToItsEndCompletesTheFrameOnce)
{
	// A playfield write at cycle 75 of the last screen line draws that line to
	// pixel 160; the next write, lines later, goes on from there without
	// completing the same frame a second time.
	for (const uint8_t reg : { PF1, HMOVE })
	{
		SCOPED_TRACE(int(reg));
		program p;
		p.write(0, -59, COLUBK, 0x0E);
		p.write(SCREEN_LINES - 1, 157, reg, 0);
		p.write(SCREEN_LINES + 2, -59, COLUBK, 0x04).finish();
		run(p, SCREEN_LINES + 6);
		EXPECT_EQ(tia()->draw_buffer, 1) << "one frame completed";
		const bitmap_t *shown = tia()->frame_buffers[2];
		EXPECT_EQ(*bitmap_addr16(shown, 5, TIA_LEFT_COLUMN + 10), (7 + 1) << 7 | 0) << "white over the black start";
	}
}

TEST_F(tia_test, VsyncStartsAFrameOnlyOnItsRisingEdge)
{
	// A second VSYNC write with bit 1 set only stores; a rising edge on line 3
	// starts a frame without completing the old one.
	program p;
	p.write(10, -50, VSYNC, 2).write(12, -50, VSYNC, 2).write(13, -50, VSYNC, 0);
	p.write(16, -50, VSYNC, 2).write(16, -35, VSYNC, 0).raw({ 0x02 });
	run(p, 20);
	EXPECT_EQ(vsync_lines, (std::vector<uint16_t>{ 10, 6 }));
	EXPECT_EQ(tia()->draw_buffer, 0) << "no frame was completed";
	p = program();
	p.write(3, -50, VSYNC, 2).raw({ 0x02 });
	run(p, 6);
	EXPECT_EQ(vsync_lines, (std::vector<uint16_t>{ 3 }));
	EXPECT_EQ(tia()->last_y, 0);
}

TEST_F(tia_test, PlayerCopiesWrapExceptOnTheLineAfterAReset)
{
	// RESP0 at x = 151 on line 1 puts player 0 at 156: FF covers 156-163.
	program p;
	p.write(0, -59, COLUP0, 0x0E).write(0, -44, GRP0, 0xFF).write(1, 151, RESP0, 0).write(3, -50, 0x2D, 0).finish();
	run(p, 6);
	EXPECT_EQ(lit(2, 152, 160) + lit(2, 0, 6), "00001111000000") << "dropped beyond 159";
	EXPECT_EQ(lit(3, 152, 160) + lit(3, 0, 6), "00001111111100") << "wrapped";
}

TEST_F(tia_test, MissileAndBallResetsPlaceAtTheBeamPlusFour)
{
	struct reset_case { const char *name; uint8_t reg; int x; int pos; int delay; };
	const reset_case cases[] = {
		{ "RESM0 in blank with the missile at 0", 0x12, -11, 2, 4 },
		{ "RESM0 at 100", 0x12, 100, 104, 0 },
		{ "RESBL in blank", RESBL, -5, 2, 0 },
		{ "RESBL at 100", RESBL, 100, 104, 0 },
	};
	for (const reset_case &r : cases)
	{
		SCOPED_TRACE(r.name);
		program p;
		p.write(1, r.x, r.reg, 0).raw({ 0x02 });
		run(p, 3);
		EXPECT_EQ(r.reg == RESBL ? tia()->pos_bl : tia()->pos_m0, r.pos);
		if (r.reg != RESBL)
		{
			EXPECT_EQ(tia()->resm_delay_m0, r.delay);
			EXPECT_EQ(tia()->start_m0, r.delay != 0 ? 1 : 0);
		}
	}
}

TEST_F(tia_test, CollisionsLatchWhereObjectsMeetUntilCleared)
{
	// Playfield on pixels 0-15, the ball at 5 (RESBL at x = 1 puts it at 5),
	// player 0 on 45-52 alone: CXBLPF bit 7 only.
	program p;
	p.write(0, -59, PF0, 0xF0).write(0, -44, ENABL, 2).write(0, 1, RESBL, 0).write(1, 40, RESP0, 0);
	p.write(2, -50, GRP0, 0xFF).write(4, -50, 0x2D, 0);
	p.read(0x06).raw({ 0x02 });
	run(p, 8);
	EXPECT_EQ(tia()->collision[6], 0x80);
	EXPECT_EQ(tia()->collision[2], 0x00) << "player 0 meets neither playfield nor ball";
	EXPECT_EQ(tia_r(space, 0x06) & 0xC0, 0x80);
	tia_w(space, 0x2C, 0);
	EXPECT_EQ(tia_r(space, 0x06) & 0xC0, 0x00);
}

/* ----- motion and copies ----- */

TEST_F(tia_test, HmoveMovesByTheMotionTakenAtItsBeamPosition)
{
	// Player 0 at 45 (RESP0 at x = 40 on line 1); HMOVE on line 3.
	struct hmove_case { const char *name; int x; uint8_t hmp0; int moved; bool blank; };
	const hmove_case cases[] = {
		{ "at -68, 7 to the left", -68, 0x70, -7, true },
		{ "at 1 nothing", 1, 0x70, 0, false },
		{ "at 100 a motion of 15 moves 2 at the next line", 100, 0x70, -2, false },
		{ "at -11 a motion of 15 is cut to 3", -11, 0x70, 5, true },
		{ "at -11 a motion of 0 stays", -11, 0x80, 8, true },
	};
	for (const hmove_case &h : cases)
	{
		SCOPED_TRACE(h.name);
		program p;
		p.write(0, -59, COLUBK, 0x1E).write(0, -44, COLUP0, 0x0E).write(1, 40, RESP0, 0);
		p.write(2, -50, GRP0, 0x80).write(2, -20, HMP0, h.hmp0).write(3, h.x, HMOVE, 0).finish();
		run(p, 8);
		EXPECT_EQ(tia()->pos_p0, 45 + h.moved);
		EXPECT_EQ(tia()->hmove_x, TIA_NO_HMOVE);
		EXPECT_EQ(lit(3, 0, 8, 0), std::string(8, h.blank ? '0' : '1')) << "HMOVE blank";
		const uint16_t background = pixel(4, 0);
		EXPECT_EQ(lit(4, 45 + h.moved - 1, 45 + h.moved + 2, background), "010") << "the player on the next line";
	}
}

TEST_F(tia_test, PlayerResetPlacesAtTheBeamPlusFive)
{
	struct resp_case { int x; int pos; };
	for (const resp_case &r : { resp_case{ -68, 3 }, resp_case{ -5, 3 }, resp_case{ 100, 105 }, resp_case{ 157, 162 } })
	{
		SCOPED_TRACE(r.x);
		program p;
		p.write(1, r.x, RESP0, 0).raw({ 0x02 });
		run(p, 4);
		EXPECT_EQ(tia()->pos_p0, r.pos);
	}
}

TEST_F(tia_test, MissileLeavesItsPlayerAtTheCentre)
{
	// Player 0 at 48 (RESP0 at 43), moved 2 right by HMOVE with HMP0 = E0: 50.
	program p;
	p.write(0, -59, COLUP0, 0x0E).write(1, 43, RESP0, 0).write(1, 61, HMP0, 0xE0).write(2, -68, HMOVE, 0);
	p.write(3, -50, RESMP0, 2).write(4, -50, RESMP0, 0).write(4, -35, ENAM0, 2).finish();
	run(p, 8);
	EXPECT_EQ(tia()->pos_p0, 50);
	EXPECT_EQ(tia()->pos_m0, 54);
	EXPECT_EQ(lit(4, 52, 57), "00100");
}

TEST_F(tia_test, DoubleWidthFromMidCopyKeepsThePassedPixelsSingle)
{
	// GRP0 = AA at 45: single width lights 45, 47, 49, 51. NUSIZ0 = 5 at
	// x = 46 draws up to 48 single, then bits 3-7 double: 50-51 and 54-55.
	program p;
	p.write(0, -59, COLUP0, 0x0E).write(1, 40, RESP0, 0).write(2, -50, GRP0, 0xAA).write(3, 46, NUSIZ0, 5).finish();
	run(p, 8);
	EXPECT_EQ(lit(2, 44, 60), "0101010100000000");
	EXPECT_EQ(lit(3, 44, 60), "0101001100110000");
	EXPECT_EQ(lit(4, 44, 60), "0011001100110011") << "the next line double from 46";
}

TEST_F(tia_test, CopyChangesWithFourBusySlotsDropTheNewCopies)
{
	program p;
	p.raw({ 0x00, 0x06, 0x00 });   // NOP, JP 0
	boot(p);
	run_lines(3);
	// The beam at x = 40 of this line.
	tia()->frame_start_cycle = cpu_cycles_total(cpu) - 36;
	const int x = 40;
	const tia_copy_slot sentinel = { 5, 77, 2, 9 };
	for (int k = 0; k < 4; k++)
	{
		tia()->p1_copies[k] = sentinel;
		tia()->p0_copies[k] = { 0, x - 1, 1, 0 };   // all four drawing
	}
	tia()->pos_p0 = x - 1;
	tia_w(space, NUSIZ0, 3);   // three copies, no slot for any
	for (int k = 0; k < 4; k++)
		EXPECT_EQ(tia()->p0_copies[k].first_bit, 1) << k;
	for (int k = 0; k < 4; k++)
		tia()->p0_copies[k] = { 0, x - 1, 1, 0 };
	tia_w(space, RESP0, 0);    // a new position with three copies
	for (int k = 0; k < 4; k++)
	{
		EXPECT_EQ(tia()->p1_copies[k].first_bit, sentinel.first_bit) << k;
		EXPECT_EQ(tia()->p1_copies[k].start_x, sentinel.start_x) << k;
	}
}

TEST_F(tia_test, LateMotionCompensationKeepsPositionsOnTheLine)
{
	// HMBL = 70 and HMOVE at -68 on line 2; HMBL = 90 at -53 is too late and
	// sets the late flag. RESBL at 13 on line 3 puts the ball at 17, the line
	// start of line 4 takes 17 away: 0. HMOVE at -2 on line 4 compensates by
	// -1, which must give 159, not -1.
	program p;
	p.write(0, -59, COLUPF, 0x0E).write(0, -44, ENABL, 2).write(1, 1, HMBL, 0x70).write(2, -68, HMOVE, 0);
	p.write(2, -53, HMBL, 0x90).write(3, 13, RESBL, 0).write(4, -2, HMOVE, 0).finish();
	run(p, 8);
	EXPECT_EQ(tia()->late_hm_bl, 0);
	EXPECT_EQ(tia()->pos_bl, 159);
	EXPECT_EQ(lit(5, 150, 160), "0000000001");
}

TEST_F(tia_test, LateMotionChangesTheMissilePattern)
{
	// HMM0 = 90 written too late in an HMOVE sets missile 0's late flag; from
	// RESM0 on line 3 the missile drifts 17 left a line. A 1-pixel missile
	// at x with x mod 4 = 1 paints x and x + 1, 2 paints x, 0 nothing.
	struct late_case { int resm_x; int lines; const char *pixels; };
	for (const late_case &l : { late_case{ 52, 3, "000001100000" }, late_case{ 19, 1, "000000100000" },
	                            late_case{ 106, 6, "000000000000" } })
	{
		SCOPED_TRACE(l.resm_x);
		program p;
		p.write(0, -59, COLUP0, 0x0E).write(0, -44, ENAM0, 2).write(1, 1, 0x22, 0x70).write(2, -68, HMOVE, 0);
		p.write(2, -53, 0x22, 0x90).write(3, l.resm_x, 0x12, 0).write(3 + l.lines, 100, 0x2D, 0).finish();
		run(p, 3 + l.lines + 3);
		EXPECT_EQ(tia()->late_hm_m0, 1);
		EXPECT_EQ(lit(3 + l.lines, 0, 12), l.pixels);
	}
}

/* ----- saved states ----- */

// States the running TIA saves load straight back: the positions a reset
// stores past 159 and below 0, and a frame of minutes without a VSYNC; the
// picture goes on from the loaded beam.
TEST_F(tia_test, StatesSavedAtTheResetsReachAndInALongFrameLoad)
{
	struct saved_case
	{
		const char *name;
		program     code;
		int         lines;
		int32_t tia_video_state::*pos;
		int32_t     value;
	};
	program last_cycle, late_hmove, long_frame;
	last_cycle.write(1, 157, RESP0, 0).raw({ 0x02 });
	// HMM0 = 70 (15 left) and an HMOVE late in line 1; RESM0 two cycles on,
	// at the start of line 2, takes the late move away from its place: 2 - 15
	late_hmove.write(0, -59, HMM0, 0x70).write(1, 154, HMOVE, 0);
	late_hmove.store(RESM0);
	late_hmove.raw({ 0x02 });
	long_frame.write(0, -59, COLUBK, 0x0E).raw({ 0x02 });
	const saved_case rows[] = {
		{ "RESP0 in the line's last cycle", last_cycle, 4, &tia_video_state::pos_p0, 162 },
		{ "RESM0 after a late HMOVE", late_hmove, 4, &tia_video_state::pos_m0, -13 },
		{ "no VSYNC for 2^20 lines and more", long_frame, (1 << 20) + 100, nullptr, 0 },
	};
	for (const saved_case &row : rows)
	{
		SCOPED_TRACE(row.name);
		temp_dir scratch;
		scoped_options opts{ chip_test_options };
		opts.set("state_directory", scratch.path());
		ran_ms = 0;
		run(row.code, row.lines);
		if (row.pos != nullptr)
		{
			EXPECT_EQ(tia()->*row.pos, row.value);
		}
		streams_update(*tm);   // the sound system's step, as a running machine takes it each frame
		file_error err;
		ASSERT_EQ(state_save_file(*tm, "state_directory", "tia.sta", &err), STATERR_NONE);
		voxa_file *file = nullptr;
		ASSERT_EQ(voxa_file_open("state_directory", "tia.sta", FOPEN_READ, &file), FILERR_NONE);
		EXPECT_EQ(state_read_file(*tm, file), STATERR_NONE) << state_refusal(*tm);
		voxa_file_close(file);
		// a write on a line of the loaded frame draws it
		const int line = tia_current_line(space);
		memory_write_byte_8le(space, TIA_BASE + COLUBK, 0x44);
		run_lines(2);
		memory_write_byte_8le(space, TIA_BASE + COLUBK, 0x44);
		EXPECT_EQ(tia()->last_y, line + 2);
		EXPECT_EQ(tia()->line_pixels[80], 0x44 >> 1);
	}
}

// A frame drawn in one walk from a line minutes back gives what a line at a
// time gives: a missile drifting by a late HMOVE over the playfield, the
// frames, collisions and positions.
TEST_F(tia_test, ALongWalkWithoutWritesDrawsAsALineAtATimeDoes)
{
	program p;
	p.write(0, -59, COLUP0, 0x0E).write(0, -44, ENAM0, 2).write(0, -20, PF1, 0x5A).write(1, 1, HMM0, 0x70);
	p.write(2, -68, HMOVE, 0).write(2, -53, HMM0, 0x90).write(3, 52, RESM0, 0).raw({ 0x02 });
	const int lines = 3000;
	scoped_options opts{ chip_test_options };   // the frames' update reads them
	struct drawn
	{
		std::vector<uint16_t> pixels;
		std::vector<uint8_t>  collisions;
		int32_t               pos_m0, draw_buffer, last_y;
	};
	const auto drawn_now = [&] {
		drawn d;
		for (bitmap_t *b : tia()->frame_buffers)
			for (int y = 0; y < SCREEN_LINES; y++)
				d.pixels.insert(d.pixels.end(), bitmap_addr16(b, y, TIA_LEFT_COLUMN), bitmap_addr16(b, y, TIA_LEFT_COLUMN + 160));
		d.collisions.assign(tia()->collision, tia()->collision + 8);
		d.pos_m0 = tia()->pos_m0;
		d.draw_buffer = tia()->draw_buffer;
		d.last_y = tia()->last_y;
		return d;
	};
	ran_ms = 0;
	boot(p);
	run_lines(lines);
	memory_write_byte_8le(space, TIA_BASE + 0x2D, 0);
	ASSERT_EQ(tia()->late_hm_m0, 1);
	const drawn walked = drawn_now();
	ran_ms = 0;
	boot(p);
	for (int y = 0; y < lines; y++)
	{
		run_lines(1);
		memory_write_byte_8le(space, TIA_BASE + 0x2D, 0);
	}
	const drawn stepped = drawn_now();
	EXPECT_EQ(walked.last_y, stepped.last_y);
	EXPECT_EQ(walked.pos_m0, stepped.pos_m0);
	EXPECT_EQ(walked.draw_buffer, stepped.draw_buffer);
	EXPECT_EQ(walked.collisions, stepped.collisions);
	EXPECT_TRUE(walked.pixels == stepped.pixels) << "the frames differ";
}

/* ----- palettes ----- */

TEST_F(tia_test, PalettesHoldTheirEntriesAndBlends)
{
	struct entry_case { const char *name; const machine_config_token *config; uint32_t index; uint32_t rgb; };
	const entry_case cases[] = {
		{ "NTSC black", tia_ntsc_config, 0, 0x000000 },
		{ "NTSC white", tia_ntsc_config, 7, 0xFFFFFF },
		{ "NTSC hue 1 lum 0", tia_ntsc_config, 8, 0x081B00 },
		{ "NTSC black and white", tia_ntsc_config, 135, 0x7F7F7F },
		{ "PAL black", tia_pal_config, 0, 0x000000 },
		{ "PAL white", tia_pal_config, 7, 0xFFFFFF },
		{ "PAL hue 2 lum 3", tia_pal_config, 19, 0x686A05 },
		{ "PAL black and white", tia_pal_config, 135, 0x7F7F7F },
	};
	for (const entry_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		program p;
		p.raw({ 0x02 });
		boot(p, c.config);
		const palette_obj *palette = (*tm)->palette;
		EXPECT_EQ(palette_get_entry_color(palette, c.index), 0xFF000000u | c.rgb);
		if (c.config == tia_pal_config)
		{
			for (uint32_t i = 0; i < 8; i++)
				EXPECT_EQ(palette_get_entry_color(palette, 8 + i), palette_get_entry_color(palette, i)) << "hue 1 is grey";
		}
		// Every blend is the average of its pair, and a pair with itself is the colour.
		const rgb_t a = palette_get_entry_color(palette, 8), b = palette_get_entry_color(palette, 100);
		const rgb_t ab = palette_get_entry_color(palette, (8 + 1) * 128 + 100);
		for (int shift : { 0, 8, 16 })
			EXPECT_EQ((ab >> shift) & 0xFF, (((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) >> 1);
		EXPECT_EQ(palette_get_entry_color(palette, (42 + 1) * 128 + 42), palette_get_entry_color(palette, 42));
	}
}

} // namespace
