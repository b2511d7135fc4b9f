// The VIC-II on a small 6510 machine: 64 KB of RAM (the chip sees the first
// 16 KB), colour RAM at D800, the chip at D000 mirrored every 64 bytes, and
// programs assembled with ca65 at 4000h that store what they read at 0200h.
// The interrupt line and each of its edges are logged in CPU cycles since
// the start; the chip's first step is cycle 63 of line 0.
#include "assembler.h"
#include "testmachine.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/emuopts.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/video/vic6567.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t ORG = 0x4000;
constexpr int NTSC_FRAME = 263 * 65;
constexpr int PAL_FRAME = 312 * 63;

uint8_t ram[0x10000];
uint8_t color_ram[0x400];
int rdy_setting = 1;
int pen_button = 0;
running_device *rig_cpu = nullptr;
std::vector<std::pair<uint64_t, int>> irq_edges;   // cycle, level

uint8_t ram_r(address_space *, offs_t offset) { return ram[offset]; }
void ram_w(address_space *, offs_t offset, uint8_t data) { ram[offset] = data; }
uint8_t high_r(address_space *, offs_t offset) { return ram[0xe000 + offset]; }
void high_w(address_space *, offs_t offset, uint8_t data) { ram[0xe000 + offset] = data; }
uint8_t color_r(address_space *, offs_t offset) { return uint8_t(0xf0 | color_ram[offset]); }
void color_w(address_space *, offs_t offset, uint8_t data) { color_ram[offset] = data & 0x0f; }

int dma_read(running_machine *, int offset) { return ram[offset & 0x3fff]; }
int dma_read_color(running_machine *, int offset) { return color_ram[offset & 0x3ff]; }
int pen_x(running_machine *) { return 100; }
int pen_y(running_machine *) { return 50; }
int pen_pressed(running_machine *) { return pen_button; }
int rdy(running_machine *) { return rdy_setting; }
void irq(running_machine *machine, int level)
{
	irq_edges.emplace_back(cpu_attotime_to_cycles(rig_cpu, timer_current_time(machine)), level);
	cpu_queue_input_line(rig_cpu, M6502_IRQ_LINE, level);
}

vic2_interface rig_intf = { "screen", "maincpu", VIC6567, pen_x, pen_y, pen_pressed, dma_read, dma_read_color, irq, rdy };

ADDRESS_MAP_START(vic_rig_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xcfff) AM_READWRITE(ram_r, ram_w)
	AM_RANGE(0xd000, 0xd3ff) AM_DEVREADWRITE("vic2", vic2_port_r, vic2_port_w)
	AM_RANGE(0xd800, 0xdbff) AM_READWRITE(color_r, color_w)
	AM_RANGE(0xe000, 0xffff) AM_READWRITE(high_r, high_w)
ADDRESS_MAP_END

#define VIC_RIG_CONFIG(id, clock, width, height) \
	MCONFIG_START(id) \
		MCONFIG_CPU_ADD("maincpu", m6510_get_info, clock) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vic_rig_map) \
		MCONFIG_SCREEN_ADD("screen", RASTER) \
		MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
		MCONFIG_SCREEN_SIZE(width, height) \
		MCONFIG_SCREEN_VISIBLE_AREA(0, width - 1, 0, height - 1) \
		MCONFIG_SCREEN_REFRESH_RATE(60) \
		MCONFIG_PALETTE_LENGTH(16) \
		MCONFIG_DEVICE_ADD("vic2", VIC2, 0) \
		MCONFIG_DEVICE_CONFIG(rig_intf) \
	MCONFIG_END

VIC_RIG_CONFIG(vic_ntsc_config, 1022727, 418, 235)
VIC_RIG_CONFIG(vic_pal_config, 985248, 403, 284)

bool is_pal(int type) { return type == VIC6569 || type == VIC8566; }

class vic2_rig : public ::testing::Test
{
protected:
	// Assembles source at 4000h (label "irq" is the interrupt handler, else
	// an RTI) and starts the machine with the chip of the given type.
	void boot(int type, const std::string &source)
	{
		asm_outcome outcome = asm_assemble(ASM_6502, ".setcpu \"6502X\"\n" + source + "\nnoirq: rti\n", ORG);
		ASM_REQUIRE_TOOL(outcome);
		ASSERT_EQ(outcome.status, asm_status::ok) << outcome.message;
		std::memcpy(&ram[ORG], outcome.program.bytes.data(), outcome.program.bytes.size());
		auto label = [&](const char *name, uint32_t fallback) {
			auto it = outcome.program.labels.find(name);
			return it == outcome.program.labels.end() ? fallback : it->second;
		};
		const uint32_t handler = label("irq", label("noirq", 0));
		ram[0xfffc] = ORG & 0xff;
		ram[0xfffd] = ORG >> 8;
		ram[0xfffe] = uint8_t(handler);
		ram[0xffff] = uint8_t(handler >> 8);
		rig_intf.type = type;
		irq_edges.clear();
		tm = std::make_unique<test_machine>(is_pal(type) ? vic_pal_config : vic_ntsc_config);
		tm->start_with_streams_and_screens().reset();
		rig_cpu = tm->device("maincpu");
		vic = tm->device("vic2");
		frame_cycles = is_pal(type) ? PAL_FRAME : NTSC_FRAME;
		booted = true;
	}
	void SetUp() override
	{
		std::memset(ram, 0, sizeof(ram));
		std::memset(color_ram, 0, sizeof(color_ram));
		rdy_setting = 1;
		pen_button = 0;
	}
	void TearDown() override
	{
		tm.reset();
		rig_cpu = nullptr;
	}
	void run_cycles(uint64_t cycles)
	{
		ran += cycles;
		tm->run_until(cpu_cycles_to_attotime(rig_cpu, ran));
	}
	void run_frames(int frames) { run_cycles(uint64_t(frames) * uint64_t(frame_cycles)); }
	// The chip's bitmap as the screen gets it.
	void grab()
	{
		running_device *screen = tm->device("screen");
		const int w = video_screen_get_width(screen), h = video_screen_get_height(screen);
		picture = std::make_unique<bitmap_t>(w, h, BITMAP_FORMAT_INDEXED16);
		const rectangle all = { 0, w - 1, 0, h - 1 };
		vic2_video_update(vic, picture.get(), &all);
	}
	uint16_t pixel(int row, int x) const { return *bitmap_addr16(picture.get(), row, x); }
	int row_of(int line) const { return is_pal(rig_intf.type) ? line - 16 : (line <= 40 ? line + 222 : line - 41); }
	std::vector<uint64_t> rises() const
	{
		std::vector<uint64_t> r;
		for (const auto &e : irq_edges)
			if (e.second == 1)
				r.push_back(e.first);
		return r;
	}

	scoped_options opts{ core_option_table };   // the screen's frame updates read them
	std::unique_ptr<test_machine> tm;
	std::unique_ptr<bitmap_t> picture;
	running_device *vic = nullptr;
	uint64_t ran = 0;
	int frame_cycles = 0;
	bool booted = false;
};

// Raster interrupt on line `compare`, acknowledged by the handler.
std::string raster_irq_program(int compare)
{
	return "sei\n lda #" + std::to_string(compare & 0xff) + "\n sta $d012\n lda #" +
	       std::to_string(0x1b | ((compare & 0x100) >> 1)) +
	       "\n sta $d011\n lda #1\n sta $d01a\n cli\nloop: jmp loop\n"
	       "irq: lda #$ff\n sta $d019\n rti\n";
}

// Frame length, and the cycle of the line at which compare values fire:
// value 0 at cycle 2 of line 0, 1 at cycle 1 of line 1, the last line one
// cycle longer. Cycles count from the step of cycle 63 of line 0 (0).
TEST_F(vic2_rig, RasterInterruptsFireOnTheirLineAndCycleInFramesOfTheType)
{
	struct c { int type; int compare; uint64_t first; };
	// line L >= 1, cycle C: L * cycles + C - 63 + (PAL 0, NTSC 2 for the two cycles 64, 65 before line 1)
	const c cases[] = {
		{ VIC6569, 1, 1 }, { VIC6569, 0, 311 * 63 + 2 }, { VIC6569, 0x137, 310 * 63 + 1 }, { VIC6569, 0x100, 255 * 63 + 1 },
		{ VIC6567, 1, 3 }, { VIC6567, 0, 262 * 65 + 4 }, { VIC6567, 0x106, 261 * 65 + 3 }, { VIC6567, 50, 49 * 65 + 3 },
		{ VIC8566, 1, 1 }, { VIC8564, 0, 262 * 65 + 4 },
	};
	for (const c &k : cases)
	{
		SCOPED_TRACE("type " + std::to_string(k.type) + " compare " + std::to_string(k.compare));
		SetUp();
		ran = 0;
		boot(k.type, raster_irq_program(k.compare));
		run_frames(4);
		std::vector<uint64_t> r = rises();
		// the first frame's may come before the program has set the compare value
		ASSERT_GE(r.size(), 3u);
		const uint64_t frame = uint64_t(frame_cycles);
		EXPECT_EQ(r[r.size() - 1] - r[r.size() - 2], frame);
		EXPECT_EQ(r[r.size() - 2] - r[r.size() - 3], frame);
		EXPECT_EQ(r.back() % frame, k.first % frame);
		TearDown();
	}
}

// Reads the registers after known writes, storing them at 0200h on.
TEST_F(vic2_rig, RegisterReadsGiveTheUnusedBitsTheRasterAndTheTypeRegisters)
{
	const std::string program = R"(
        sei
        lda #$9b        ; raster compare bit 8 set
        sta $d011
        lda #$12
        sta $d016
        lda #$14
        sta $d018
        lda #$00
        sta $d01a
        lda #$5a
        sta $d02f
        sta $d030
        sta $d031
        sta $d03f
w1:     lda $d012
        cmp #$20
        bne w1
        lda $d011
        sta $200        ; line 0x20: bit 7 clear though the compare bit is set
        lda $d016
        sta $201
        lda $d018
        sta $202
        lda $d01a
        sta $203
        lda $d02f
        sta $204
        lda $d030
        sta $205
        lda $d031
        sta $206
        lda $d03f
        sta $207
        lda $d056       ; the mirror at D040 on
        sta $208
        lda #$1b        ; compare bit 8 clear
        sta $d011
w2:     lda $d011
        bpl w2
        sta $209        ; past line 255: bit 7 set though the compare bit is clear
        lda #$01
        sta $20a
loop:   jmp loop
)";
	struct c { int type; uint8_t k2f; };
	for (const c &k : { c{ VIC6567, 0xff }, c{ VIC6569, 0xff }, c{ VIC8564, 0x5a }, c{ VIC8566, 0x5a } })
	{
		SCOPED_TRACE("type " + std::to_string(k.type));
		SetUp();
		ran = 0;
		boot(k.type, program);
		run_frames(2);
		ASSERT_EQ(ram[0x20a], 1) << "the program did not finish";
		EXPECT_EQ(ram[0x200], 0x1b);
		EXPECT_EQ(ram[0x201], 0xd2);
		EXPECT_EQ(ram[0x202], 0x15);
		EXPECT_EQ(ram[0x203], 0xf0);
		EXPECT_EQ(ram[0x204], k.k2f);
		EXPECT_EQ(ram[0x205], k.k2f);
		EXPECT_EQ(ram[0x206], 0xff);
		EXPECT_EQ(ram[0x207], 0xff);
		EXPECT_EQ(ram[0x208], 0xd2);
		EXPECT_EQ(ram[0x209], 0x9b);
		if (k.k2f != 0xff)
		{
			EXPECT_EQ(vic2e_k1_r(vic), 0x02);
			EXPECT_EQ(vic2e_k2_r(vic), 0x00);
		}
		TearDown();
	}
}

// With the CPU not taking the interrupt: acknowledging drops the output,
// enabling an already latched source raises it at once.
TEST_F(vic2_rig, LatchAndEnableDriveTheInterruptOutput)
{
	boot(VIC6569, R"(
        sei
        lda #50
        sta $d012
        lda #$1b
        sta $d011
        lda #$01
        sta $d01a
w1:     lda $d012
        cmp #60
        bne w1
        lda $d019
        sta $200
        lda #$01
        sta $d019
        lda $d019
        sta $201
        lda #$00
        sta $d01a
w2:     lda $d012
        cmp #40
        bne w2
w3:     lda $d012
        cmp #60
        bne w3
        lda $d019
        sta $202
        lda #$01
        sta $d01a
        lda $d019
        sta $203
        lda #1
        sta $204
loop:   jmp loop
)");
	run_frames(3);
	ASSERT_EQ(ram[0x204], 1);
	EXPECT_EQ(ram[0x200], 0xf1);
	EXPECT_EQ(ram[0x201], 0x70);
	EXPECT_EQ(ram[0x202], 0x71);
	EXPECT_EQ(ram[0x203], 0xf1);
	std::vector<int> levels;
	for (const auto &e : irq_edges)
		levels.push_back(e.second);
	EXPECT_EQ(levels, (std::vector<int>{ 1, 0, 1 }));
}

TEST_F(vic2_rig, LightPenHeldLatchesItsPositionOncePerFrame)
{
	pen_button = 1;
	boot(VIC6569, "sei\n lda #8\n sta $d01a\nloop: jmp loop\n");
	run_frames(3);
	EXPECT_EQ(vic2_port_r(vic, 0x13), (100 + 0x26) >> 1);
	EXPECT_EQ(vic2_port_r(vic, 0x14), 44);
	EXPECT_EQ(vic2_port_r(vic, 0x19) & 0x88, 0x88);
	EXPECT_EQ(rises().size(), 1u);   // latched and never acknowledged
}

// A counting loop of 8 cycles a turn over one frame with the display on:
// 25 bad lines hold the CPU 40 cycles each only when the rdy callback says so.
TEST_F(vic2_rig, BadLinesHoldTheCpuOnlyWithTheRdyWorkaround)
{
	int turns[2] = { 0, 0 };
	for (int setting : { 1, 0 })
	{
		SCOPED_TRACE("rdy " + std::to_string(setting));
		SetUp();
		ran = 0;
		rdy_setting = setting;
		boot(VIC6569, "sei\n lda #$1b\n sta $d011\n lda #$15\n sta $d018\n"
		              "loop: inc $fb\n bne loop\n inc $fc\n jmp loop\n");
		run_frames(2);
		const int before = ram[0xfb] | ram[0xfc] << 8;
		run_frames(1);
		turns[setting] = ((ram[0xfb] | ram[0xfc] << 8) - before) & 0xffff;
		TearDown();
	}
	EXPECT_NEAR(turns[0] * 8, PAL_FRAME, 80);
	EXPECT_NEAR((turns[0] - turns[1]) * 8, 25 * 40, 24);
}

// The same loop with the workaround on until the chip holds the CPU on a bad
// line, then off: the CPU runs again (a whole frame of unheld turns) without
// a reset.
TEST_F(vic2_rig, RdyWorkaroundSwitchedOffWhileHeldReleasesTheCpu)
{
	boot(VIC6569, "sei\n lda #$1b\n sta $d011\n lda #$15\n sta $d018\n"
	              "loop: inc $fb\n bne loop\n inc $fc\n jmp loop\n");
	run_frames(1);
	int waited = 0;
	while (!cpu_has_suspend_reasons(rig_cpu, SUSPEND_BY_DRIVER) && waited++ < PAL_FRAME)
		run_cycles(1);
	ASSERT_TRUE(cpu_has_suspend_reasons(rig_cpu, SUSPEND_BY_DRIVER)) << "no bad line held the CPU";
	rdy_setting = 0;
	run_cycles(2 * 63);
	EXPECT_FALSE(cpu_has_suspend_reasons(rig_cpu, SUSPEND_BY_DRIVER));
	run_frames(1);
	const int before = ram[0xfb] | ram[0xfc] << 8;
	run_frames(1);
	EXPECT_NEAR((((ram[0xfb] | ram[0xfc] << 8) - before) & 0xffff) * 8, PAL_FRAME, 80);
}

// The CPU's clock doubled (the overclock slider) after two frames: the chip
// steps once a CPU cycle at the new clock, so a raster interrupt still comes
// once a frame of CPU cycles.
TEST_F(vic2_rig, RasterTimingFollowsAChangeOfTheCpuClock)
{
	boot(VIC6567, raster_irq_program(50));
	run_frames(2);
	cpu_change_clock_scale(rig_cpu, 2.0);
	const size_t from = rises().size();
	tm->run_until(attotime_add(tm->now(), cpu_cycles_to_attotime(rig_cpu, uint64_t(4 * NTSC_FRAME))));
	const std::vector<uint64_t> r = rises();
	ASSERT_GE(r.size(), from + 3);
	EXPECT_EQ(r[r.size() - 1] - r[r.size() - 2], uint64_t(NTSC_FRAME));
	EXPECT_EQ(r[r.size() - 2] - r[r.size() - 3], uint64_t(NTSC_FRAME));
}

/* ----- pictures ----- */

constexpr uint16_t SCREEN = 0x0400, CHARS = 0x2000;
constexpr uint8_t BORDER = 14, BG[4] = { 6, 2, 5, 7 };

// Screen, colour RAM and a charset / bitmap of pseudo-random bytes.
void fill_memory()
{
	uint32_t seed = 12345;
	auto next = [&seed]() {
		seed = seed * 1103515245u + 12345u;
		return uint8_t(seed >> 16);
	};
	for (int i = 0; i < 1000; i++)
	{
		ram[SCREEN + i] = next();
		color_ram[i] = next() & 0x0f;
	}
	for (int i = 0; i < 8000; i++)
		ram[CHARS + i] = next();
}

// The display window pixel (px 0-319, py 0-199) of a mode from the memory.
uint16_t expected_pixel(int mode, int px, int py)
{
	const int idx = (py / 8) * 40 + px / 8, r = py & 7, bit = 7 - (px & 7), pair = 3 - (px & 7) / 2;
	const uint8_t ch = ram[SCREEN + idx], cl = color_ram[idx];
	const uint8_t text = ram[CHARS + ch * 8 + r], bitmap = ram[CHARS + idx * 8 + r];
	switch (mode)
	{
		case 0: return (text >> bit) & 1 ? cl : BG[0];
		case 1:
			if (cl & 8)
			{
				const uint16_t c[4] = { BG[0], BG[1], BG[2], uint16_t(cl & 7) };
				return c[(text >> (2 * pair)) & 3];
			}
			return (text >> bit) & 1 ? cl : BG[0];
		case 2: return (bitmap >> bit) & 1 ? ch >> 4 : ch & 0x0f;
		case 3:
		{
			const uint16_t c[4] = { BG[0], uint16_t(ch >> 4), uint16_t(ch & 0x0f), cl };
			return c[(bitmap >> (2 * pair)) & 3];
		}
		case 4: return (ram[CHARS + (ch & 0x3f) * 8 + r] >> bit) & 1 ? cl : BG[ch >> 6];
		default: return 0;
	}
}

std::string mode_program(uint8_t d011, uint8_t d016)
{
	return "sei\n lda #" + std::to_string(BORDER) + "\n sta $d020\n lda #" + std::to_string(BG[0]) +
	       "\n sta $d021\n lda #" + std::to_string(BG[1]) + "\n sta $d022\n lda #" + std::to_string(BG[2]) +
	       "\n sta $d023\n lda #" + std::to_string(BG[3]) + "\n sta $d024\n lda #$18\n sta $d018\n lda #" +
	       std::to_string(d016) + "\n sta $d016\n lda #" + std::to_string(d011) + "\n sta $d011\nloop: jmp loop\n";
}

TEST_F(vic2_rig, EachModeDrawsThePictureOfItsMemory)
{
	struct c { const char *name; int mode; uint8_t d011, d016; int type; int rdy; };
	const c cases[] = {
		{ "standard text", 0, 0x1b, 0x08, VIC6569, 1 },
		{ "standard text, NTSC", 0, 0x1b, 0x08, VIC6567, 1 },
		{ "standard text without RDY", 0, 0x1b, 0x08, VIC6569, 0 },
		{ "multicolour text", 1, 0x1b, 0x18, VIC6569, 1 },
		{ "standard bitmap", 2, 0x3b, 0x08, VIC6569, 1 },
		{ "multicolour bitmap", 3, 0x3b, 0x18, VIC6567, 1 },
		{ "extended colour text", 4, 0x5b, 0x08, VIC6569, 1 },
		{ "invalid: ECM with MCM", 5, 0x5b, 0x18, VIC6569, 1 },
		{ "invalid: ECM with BMM", 6, 0x7b, 0x08, VIC6569, 1 },
	};
	for (const c &k : cases)
	{
		SCOPED_TRACE(k.name);
		SetUp();
		ran = 0;
		rdy_setting = k.rdy;
		fill_memory();
		boot(k.type, mode_program(k.d011, k.d016));
		run_frames(3);
		grab();
		int wrong = 0;
		std::string first;
		for (int py = 0; py < 200; py++)
			for (int px = 0; px < 320; px++)
			{
				const uint16_t got = pixel(row_of(0x33 + py), 32 + px), want = expected_pixel(k.mode, px, py);
				if (got != want && wrong++ == 0)
					first = "first at " + std::to_string(px) + "," + std::to_string(py) + ": " + std::to_string(got) +
					        " not " + std::to_string(want);
			}
		EXPECT_EQ(wrong, 0) << first;
		// the side borders beside the window, and a line above it
		for (int x : { 0, 31, 352, 399 })
			EXPECT_EQ(pixel(row_of(0x80), x), BORDER) << "x " << x;
		for (int x = 0; x < 400; x += 7)
			EXPECT_EQ(pixel(row_of(0x32), x), BORDER) << "x " << x;
		TearDown();
	}
}

// A write of the border colour from a handler on line 100, about 30
// cycles in: the left border cells keep the old colour, the right ones and
// every later line get the new one.
TEST_F(vic2_rig, MidLineBorderChangeColoursOnlyTheLaterCells)
{
	boot(VIC6569, R"(
        sei
        lda #14
        sta $d020
        lda #100
        sta $d012
        lda #$1b
        sta $d011
        lda #1
        sta $d01a
        cli
loop:   jmp loop
irq:    nop
        nop
        nop
        nop
        nop
        nop
        lda #2
        sta $d020
        lda #$ff
        sta $d019
        lda #0
        sta $d01a
        rti
)");
	run_cycles(110 * 63);
	grab();
	const int row = row_of(100);
	EXPECT_EQ(pixel(row - 1, 0), 14);
	EXPECT_EQ(pixel(row - 1, 390), 14);
	EXPECT_EQ(pixel(row, 0), 14);
	EXPECT_EQ(pixel(row, 31), 14);
	EXPECT_EQ(pixel(row, 352), 2);
	EXPECT_EQ(pixel(row, 399), 2);
	EXPECT_EQ(pixel(row + 1, 0), 2);
	EXPECT_EQ(pixel(row + 1, 399), 2);
}

/* ----- sprites ----- */

// Sprites from 0340h (pointer 13), solid 24 x 21, over blank text.
std::string sprite_program(const std::string &setup, const std::string &irq_body = "")
{
	return "sei\n lda #14\n sta $d020\n lda #6\n sta $d021\n lda #$15\n sta $d018\n lda #$1b\n sta $d011\n"
	       " lda #0\n sta $d017\n lda #1\n sta $d027\n lda #2\n sta $d028\n" +
	       setup + "\n cli\nloop: jmp loop\nirq: " + irq_body + "\n lda #$ff\n sta $d019\n rti\n";
}

void sprite_memory()
{
	for (int i = 0; i < 63; i++)
		ram[0x340 + i] = 0xff;
	for (int n = 0; n < 8; n++)
		ram[0x7f8 + n] = 13;
	for (int i = 0; i < 1000; i++)
		ram[0x400 + i] = 0x20;   // blank glyphs: the charset area is zero
}

TEST_F(vic2_rig, SpritesAreDrawnAtTheirPositionWithSpriteZeroInFront)
{
	sprite_memory();
	boot(VIC6569, sprite_program(" lda #3\n sta $d015\n lda #100\n sta $d000\n sta $d001\n sta $d003\n"
	                             " lda #108\n sta $d002\n lda $d01e\n sta $200\n"));
	run_frames(3);
	grab();
	const int row = row_of(101);
	EXPECT_EQ(pixel(row, 107), 6);
	EXPECT_EQ(pixel(row, 108), 1);
	EXPECT_EQ(pixel(row, 131), 1);   // sprite 0 over sprite 1
	EXPECT_EQ(pixel(row, 132), 2);
	EXPECT_EQ(pixel(row, 139), 2);
	EXPECT_EQ(pixel(row, 140), 6);
	EXPECT_EQ(pixel(row_of(121), 108), 1);
	EXPECT_EQ(pixel(row_of(122), 108), 6);
	EXPECT_EQ(vic2_port_r(vic, 0x1e), 3);
	EXPECT_EQ(vic2_port_r(vic, 0x1e), 0);   // read clears
}

// Two sprites on the same X are drawn (and collide) up to X = 0x160,
// an X-expanded pair up to 0x148.
TEST_F(vic2_rig, SpritesPastTheRightEdgeAreNotDrawn)
{
	struct c { int x; bool expand; uint8_t collision; };
	for (const c &k : { c{ 0x160, false, 3 }, c{ 0x161, false, 0 }, c{ 0x148, true, 3 }, c{ 0x149, true, 0 } })
	{
		SCOPED_TRACE("X " + std::to_string(k.x) + (k.expand ? " expanded" : ""));
		SetUp();
		ran = 0;
		sprite_memory();
		boot(VIC6569, sprite_program(" lda #3\n sta $d015\n sta $d010\n lda #" + std::to_string(k.expand ? 3 : 0) +
		                             "\n sta $d01d\n lda #" + std::to_string(k.x & 0xff) +
		                             "\n sta $d000\n sta $d002\n lda #100\n sta $d001\n sta $d003\n"
		                             " lda $d01e\n"));
		run_frames(3);
		EXPECT_EQ(vic2_port_r(vic, 0x1e), k.collision);
		TearDown();
	}
}

// Overlapping sprites with the sprite-sprite interrupt enabled: a handler
// that leaves 0x1E set gets one interrupt, one that reads it one a line.
TEST_F(vic2_rig, CollisionsInterruptOnlyFromAnEmptyRegister)
{
	for (bool reads : { false, true })
	{
		SCOPED_TRACE(reads ? "handler reads 0x1E" : "handler leaves 0x1E");
		SetUp();
		ran = 0;
		sprite_memory();
		boot(VIC6569, sprite_program(" lda #3\n sta $d015\n lda #100\n sta $d000\n sta $d001\n sta $d002\n"
		                             " sta $d003\n lda $d01e\n lda #4\n sta $d01a\n",
		                             reads ? "lda $d01e" : "nop"));
		run_frames(4);
		// reading it lets every sprite line of the four frames interrupt
		EXPECT_EQ(rises().size(), reads ? 4u * 21u : 1u);
		EXPECT_EQ(vic2_port_r(vic, 0x1e), reads ? 0 : 3);
		TearDown();
	}
}

// A behind-foreground sprite over a solid glyph is hidden where the glyph
// is set and still sets its bit in 0x1F; mode 5 cells never collide.
TEST_F(vic2_rig, ForegroundHidesABehindSpriteAndCollidesUnlessInvalid)
{
	struct c { const char *name; uint8_t d011, d016; uint8_t collision; uint16_t at_glyph; };
	const c cases[] = {
		{ "standard text", 0x1b, 0x08, 1, 5 },
		{ "ECM with MCM", 0x5b, 0x18, 0, 1 },
	};
	for (const c &k : cases)
	{
		SCOPED_TRACE(k.name);
		SetUp();
		ran = 0;
		sprite_memory();
		for (int r = 0; r < 8; r++)
			ram[0x1000 + 0x21 * 8 + r] = 0xff;   // glyph 0x21 solid (charset at 1000h)
		// cell (col 10, row 9): x 112-119, lines 0x33 + 72 ..
		ram[0x400 + 9 * 40 + 10] = 0x21;
		color_ram[9 * 40 + 10] = 5;
		boot(VIC6569, sprite_program(" lda #1\n sta $d015\n sta $d01b\n lda #100\n sta $d000\n lda #" +
		                             std::to_string(0x33 + 72 - 1) + "\n sta $d001\n lda #" + std::to_string(k.d016) +
		                             "\n sta $d016\n lda #" + std::to_string(k.d011) + "\n sta $d011\n lda $d01f\n"));
		run_frames(3);
		grab();
		const int row = row_of(0x33 + 72);
		EXPECT_EQ(pixel(row, 112), k.at_glyph);
		EXPECT_EQ(pixel(row, 111), 1);   // the sprite beside the glyph
		EXPECT_EQ(vic2_port_r(vic, 0x1f), k.collision);
		TearDown();
	}
}

} // namespace
