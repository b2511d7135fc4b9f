// The VDC on a small 6502 machine: RAM, the chip's two ports at D600/D601,
// and programs assembled with ca65 at 4000h that set the chip up through
// its ports. The frame comes from the chip's update into a bitmap that
// persists between frames, as the screen's does; the picture the test
// expects is built from the chip's RAM read back through the data port.
#include "assembler.h"
#include "testmachine.h"

#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/emuopts.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/video.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/video/vdc8563.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t ORG = 0x4000;
constexpr int WIDTH = 656, HEIGHT = 216;   // 80 x 25 cells of 8 x 8 and the border
constexpr uint16_t SENTINEL = 0x3f;

uint8_t ram[0x10000];

uint8_t ram_r(address_space *, offs_t offset) { return ram[offset]; }
void ram_w(address_space *, offs_t offset, uint8_t data) { ram[offset] = data; }
uint8_t high_r(address_space *, offs_t offset) { return ram[0xd700 + offset]; }
void high_w(address_space *, offs_t offset, uint8_t data) { ram[0xd700 + offset] = data; }

const vdc8563_interface vdc64k = { "screen", 0 };
const vdc8563_interface vdc16k = { "screen", 1 };

ADDRESS_MAP_START(vdc_rig_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xd5ff) AM_READWRITE(ram_r, ram_w)
	AM_RANGE(0xd600, 0xd6ff) AM_DEVREADWRITE("vdc8563", vdc8563_port_r, vdc8563_port_w)
	AM_RANGE(0xd700, 0xffff) AM_READWRITE(high_r, high_w)
ADDRESS_MAP_END

#define VDC_RIG_CONFIG(id, intf) \
	MCONFIG_START(id) \
		MCONFIG_CPU_ADD("maincpu", m6502_get_info, 2000000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vdc_rig_map) \
		MCONFIG_SCREEN_ADD("screen", RASTER) \
		MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
		MCONFIG_SCREEN_SIZE(WIDTH, HEIGHT) \
		MCONFIG_SCREEN_VISIBLE_AREA(0, WIDTH - 1, 0, HEIGHT - 1) \
		MCONFIG_SCREEN_REFRESH_RATE(60) \
		MCONFIG_PALETTE_LENGTH(32) \
		MCONFIG_DEVICE_ADD("vdc8563", VDC8563, 0) \
		MCONFIG_DEVICE_CONFIG(intf) \
	MCONFIG_END

VDC_RIG_CONFIG(vdc_rig_config, vdc64k)
VDC_RIG_CONFIG(vdc_rig16k_config, vdc16k)

// The program's register writes: X the register, A the value.
const char *const SUBROUTINES = R"(
wreg:   stx $d600
wait:   bit $d600
        bpl wait
        sta $d601
        rts
done:   lda #0
        sta $0200
idle:   jmp idle
)";

class vdc_rig : public ::testing::Test
{
protected:
	void boot(const machine_config_token *config, const std::string &source = "jmp done\n")
	{
		std::memset(ram, 0, sizeof(ram));
		ram[0x0200] = 0xff;
		ran_ms = 0;
		asm_outcome outcome = asm_assemble(ASM_6502, ".setcpu \"6502\"\n" + source + SUBROUTINES, ORG);
		ASM_REQUIRE_TOOL(outcome);
		ASSERT_EQ(outcome.status, asm_status::ok) << outcome.message;
		std::memcpy(&ram[ORG], outcome.program.bytes.data(), outcome.program.bytes.size());
		ram[0xfffc] = ORG & 0xff;
		ram[0xfffd] = ORG >> 8;
		tm = std::make_unique<test_machine>(config);
		tm->start_with_streams_and_screens().reset();
		vdc = tm->device("vdc8563");
		frame = std::make_unique<bitmap_t>(WIDTH, HEIGHT, BITMAP_FORMAT_INDEXED16);
		fill(SENTINEL);
	}
	void run_ms(int ms)
	{
		ran_ms += ms;
		tm->run_until(attotime_make(ran_ms / 1000, ATTOSECONDS_PER_SECOND / 1000 * (ran_ms % 1000)));
	}
	void fill(uint16_t value)
	{
		for (int y = 0; y < HEIGHT; y++)
			for (int x = 0; x < WIDTH; x++)
				*bitmap_addr16(frame.get(), y, x) = value;
	}
	void update()
	{
		const rectangle all = { 0, WIDTH - 1, 0, HEIGHT - 1 };
		vdc8563_video_update(vdc, frame.get(), &all);
	}
	uint16_t pixel(int x, int y) const { return *bitmap_addr16(frame.get(), y, x); }

	void reg_w(int n, uint8_t v)
	{
		vdc8563_port_w(vdc, 0, uint8_t(n));
		vdc8563_port_w(vdc, 1, v);
	}
	uint8_t reg_r(int n)
	{
		vdc8563_port_w(vdc, 0, uint8_t(n));
		return vdc8563_port_r(vdc, 1);
	}
	uint16_t addr() { return uint16_t(reg_r(0x12) << 8 | reg_r(0x13)); }
	void set_addr(uint16_t a)
	{
		reg_w(0x12, uint8_t(a >> 8));
		reg_w(0x13, uint8_t(a));
	}
	// A byte of the chip's RAM through the data port.
	uint8_t vram(uint16_t a)
	{
		set_addr(a);
		return reg_r(0x1f);
	}
	void vram_w(uint16_t a, uint8_t v)
	{
		set_addr(a);
		reg_w(0x1f, v);
	}

	scoped_options opts{ core_option_table };
	std::unique_ptr<test_machine> tm;
	std::unique_ptr<bitmap_t> frame;
	running_device *vdc = nullptr;
	int ran_ms = 0;
};

TEST_F(vdc_rig, DataPortStoresAtTheAddressAndAdvances)
{
	boot(vdc_rig_config);
	set_addr(0x1000);
	for (uint8_t v : { 0x11, 0x22, 0x33 })
		reg_w(0x1f, v);
	EXPECT_EQ(addr(), 0x1003);
	set_addr(0x1000);
	// reading the data register does not advance the address
	EXPECT_EQ(reg_r(0x1f), 0x11);
	EXPECT_EQ(reg_r(0x1f), 0x11);
	EXPECT_EQ(addr(), 0x1000);
	EXPECT_EQ(vram(0x1001), 0x22);
	EXPECT_EQ(vram(0x1002), 0x33);
	// the address wraps at 16 bits
	set_addr(0xffff);
	reg_w(0x1f, 0x44);
	EXPECT_EQ(addr(), 0x0000);
	EXPECT_EQ(vram(0xffff), 0x44);
}

TEST_F(vdc_rig, BlockFillAndCopy)
{
	boot(vdc_rig_config);
	// fill: a count of 0 is 256 bytes of register 0x1F's value after the first
	reg_w(0x18, 0x00);
	set_addr(0x3000);
	reg_w(0x1f, 0xaa);
	reg_w(0x1e, 0);
	EXPECT_EQ(addr(), 0x3101);
	EXPECT_EQ(vram(0x3100), 0xaa);
	EXPECT_EQ(vram(0x3101), 0x00);
	EXPECT_EQ(reg_r(0x1e), 0);

	// copy 4 bytes: both pointers advance by 4
	for (int i = 0; i < 6; i++)
		vram_w(uint16_t(0x5000 + i), uint8_t(0x10 + i));
	reg_w(0x18, 0x80);
	reg_w(0x20, 0x50);
	reg_w(0x21, 0x01);
	set_addr(0x6000);
	reg_w(0x1e, 4);
	EXPECT_EQ(addr(), 0x6004);
	EXPECT_EQ(reg_r(0x20) << 8 | reg_r(0x21), 0x5005);
	const uint8_t want[] = { 0x11, 0x12, 0x13, 0x14, 0x00 };
	for (int i = 0; i < 5; i++)
		EXPECT_EQ(vram(uint16_t(0x6000 + i)), want[i]) << i;

	// a copy of count 0 takes 256 bytes too
	reg_w(0x20, 0x30);
	reg_w(0x21, 0x00);
	set_addr(0x7000);
	reg_w(0x1e, 0);
	EXPECT_EQ(addr(), 0x7100);
	EXPECT_EQ(vram(0x70ff), 0xaa);
	EXPECT_EQ(vram(0x7100), 0x00);
}

TEST_F(vdc_rig, StatusAndRegisterReads)
{
	boot(vdc_rig_config);
	const struct { int index; uint8_t status; } statuses[] = { { 0x00, 0x80 }, { 0x1f, 0x9f }, { 0x52, 0xd2 } };
	for (const auto &s : statuses)
	{
		vdc8563_port_w(vdc, 0, uint8_t(s.index));
		EXPECT_EQ(vdc8563_port_r(vdc, 0), s.status) << s.index;
	}
	// index bits 6-7 do not select: 0x52 is register 0x12
	set_addr(0x1234);
	vdc8563_port_w(vdc, 0, 0x52);
	EXPECT_EQ(vdc8563_port_r(vdc, 1), 0x12);

	const struct { int reg; uint8_t written, read; } regs[] = {
		{ 0x00, 0x7e, 0x00 }, { 0x06, 0x19, 0x00 }, { 0x0b, 0x07, 0x00 }, { 0x0c, 0x12, 0x12 },
		{ 0x19, 0x47, 0x47 }, { 0x1e, 0x01, 0x00 }, { 0x24, 0x5a, 0x5a }, { 0x25, 0x5a, 0xff },
		{ 0x3f, 0x00, 0xff },
	};
	for (const auto &r : regs)
	{
		reg_w(r.reg, r.written);
		EXPECT_EQ(reg_r(r.reg), r.read) << std::hex << r.reg;
	}
}

TEST_F(vdc_rig, SixteenKilobytesMirrorFourTimes)
{
	boot(vdc_rig16k_config);
	vram_w(0x0123, 0x5a);
	for (uint16_t a : { 0x4123, 0x8123, 0xc123 })
		EXPECT_EQ(vram(a), 0x5a) << std::hex << a;
	vram_w(0xffff, 0x77);
	EXPECT_EQ(vram(0x3fff), 0x77);
}

// An attribute text screen of 80 x 25 cells 8 lines high, text at 0000h,
// attributes at 0800h, the font at 2000h; RAM filled by the program with
// patterns: text and attributes byte i ^ page, font line byte i ^ page
// ^ 0x5A.
const char *const TEXT_SCREEN = R"(
        ldx #$1c
        lda #$20
        jsr wreg
        ldx #$09
        lda #$07
        jsr wreg
        ldx #$01
        lda #80
        jsr wreg
        ldx #$06
        lda #25
        jsr wreg
        ldx #$14
        lda #$08
        jsr wreg
        ldx #$1a
        lda #$f5
        jsr wreg
        ldx #$0a
        lda #$20            ; no cursor
        jsr wreg
        ldx #$19
        lda #$40            ; attributes
        jsr wreg
        ; 0000h-0FFFh: text and attributes
        ldx #$12
        lda #$00
        jsr wreg
        ldx #$13
        jsr wreg
        lda #0
        sta $10             ; page
page:   ldy #0
byte:   tya
        eor $10
        ldx #$1f
        jsr wreg
        iny
        bne byte
        inc $10
        lda $10
        cmp #$10
        bne page
        ; 2000h-3FFFh: the font
        ldx #$12
        lda #$20
        jsr wreg
        ldx #$13
        lda #$00
        jsr wreg
        lda #$20
        sta $10
fpage:  ldy #0
fbyte:  tya
        eor $10
        eor #$5a
        ldx #$1f
        jsr wreg
        iny
        bne fbyte
        inc $10
        lda $10
        cmp #$40
        bne fpage
        jmp done
)";

TEST_F(vdc_rig, TheFrameIsTheTextInRam)
{
	boot(vdc_rig_config, TEXT_SCREEN);
	run_ms(400);
	ASSERT_EQ(ram[0x0200], 0) << "the program did not finish";
	update();
	update();   // the second frame redraws the same cells

	std::vector<uint8_t> mem(0x4000);
	for (uint32_t a = 0; a < 0x1000; a++)
		mem[a] = vram(uint16_t(a));
	for (uint32_t a = 0x2000; a < 0x4000; a++)
		mem[a] = vram(uint16_t(a));
	auto want = [&](int x, int y) -> uint16_t {
		if (x < 8 || x >= 8 * 81 || y < 8 || y >= 8 * 26)
			return 0x05;
		const int col = (x - 8) / 8, row = (y - 8) / 8, line = (y - 8) % 8;
		const int at = row * 80 + col;
		const uint8_t code = mem[at], attr = mem[0x800 + at];
		const int glyph = ((attr & 0x80) << 1 | code) * 16 + 0x2000;
		const bool on = (mem[glyph + line] >> (7 - (x - 8) % 8)) & 1;
		return uint16_t(on ? 0x10 + (attr & 0x0f) : 0x10 + ((attr >> 4) & 7));
	};
	int differ = 0;
	std::string first;
	for (int y = 0; y < HEIGHT; y++)
		for (int x = 0; x < WIDTH; x++)
			if (pixel(x, y) != want(x, y) && differ++ == 0)
				first = "(" + std::to_string(x) + "," + std::to_string(y) + "): " + std::to_string(pixel(x, y)) +
				        " not " + std::to_string(want(x, y));
	EXPECT_EQ(differ, 0) << first;
}

TEST_F(vdc_rig, AttributeBitSevenSelectsTheSecondCharacterSet)
{
	boot(vdc_rig_config);
	reg_w(0x1c, 0x20);
	reg_w(0x09, 0x07);
	reg_w(0x01, 1);
	reg_w(0x06, 1);
	reg_w(0x14, 0x08);
	reg_w(0x0a, 0x20);
	reg_w(0x19, 0x40);
	vram_w(0x0000, 0x41);
	vram_w(0x0800, 0x8f);
	for (int line = 0; line < 16; line++)
	{
		vram_w(uint16_t(0x2000 + 0x41 * 16 + line), 0xff);            // character 0x41: solid
		vram_w(uint16_t(0x2000 + 0x141 * 16 + line), uint8_t(0x80 >> (line & 7)));
	}
	update();
	for (int line = 0; line < 8; line++)
		for (int x = 0; x < 8; x++)
			EXPECT_EQ(pixel(8 + x, 8 + line), x == line ? 0x1f : 0x10) << x << "," << line;
}

TEST_F(vdc_rig, WithRasteringOffNothingIsDrawn)
{
	boot(vdc_rig_config, TEXT_SCREEN);
	run_ms(400);
	vdc8563_set_rastering(vdc, 0);
	update();
	for (int y = 0; y < HEIGHT; y += 7)
		for (int x = 0; x < WIDTH; x += 3)
			ASSERT_EQ(pixel(x, y), SENTINEL) << x << "," << y;
	vdc8563_set_rastering(vdc, 1);
	update();
	EXPECT_EQ(pixel(0, 0), 0x05);
}

class vdc_cursor : public vdc_rig
{
public:
	// The cursor's visibility over frames (after warm-up frames): the cell
	// holds a blank glyph, the cursor covers all its lines in colour 0x1F.
	std::vector<bool> frames(uint8_t mode, int warm, int count)
	{
		boot(vdc_rig_config);
		reg_w(0x00, 63);
		reg_w(0x04, 8);
		reg_w(0x05, 0);
		reg_w(0x09, 7);
		reg_w(0x1c, 0x20);
		reg_w(0x01, 2);
		reg_w(0x06, 1);
		reg_w(0x14, 0x08);
		reg_w(0x19, 0x40);
		reg_w(0x0e, 0x00);
		reg_w(0x0f, 0x01);
		reg_w(0x0b, 7);
		reg_w(0x0a, mode);
		vram_w(0x0801, 0x0f);
		std::vector<bool> shown;
		for (int i = 0; i < warm + count; i++)
		{
			run_ms(1000 / 60 + (i % 3 != 0 ? 1 : 0));   // 16.7 ms on average
			update();
			if (i >= warm)
				shown.push_back(pixel(16 + 3, 8 + 3) == 0x1f);
		}
		return shown;
	}
	static int toggles(const std::vector<bool> &v)
	{
		int n = 0;
		for (size_t i = 1; i < v.size(); i++)
			n += v[i] != v[i - 1];
		return n;
	}
};

TEST_F(vdc_cursor, ModesSteadyOffAndTwoBlinkRates)
{
	// period (8 x 8 + 0) x 64 x 16 / 2 MHz = 32.8 ms, doubled by mode 0x60
	const std::vector<bool> steady = frames(0x00, 5, 60);
	EXPECT_EQ(std::count(steady.begin(), steady.end(), true), 60);
	const std::vector<bool> off = frames(0x20, 5, 60);
	EXPECT_EQ(std::count(off.begin(), off.end(), true), 0);
	const int fast = toggles(frames(0x40, 60, 240));
	const int slow = toggles(frames(0x60, 60, 240));
	EXPECT_NEAR(fast, 240 * 1000 / 60 / 32.768, 3);
	EXPECT_NEAR(slow * 2, fast, 3);
	EXPECT_GT(slow, 0);
}

TEST_F(vdc_rig, BitmapModeDrawsTheBytesOfEachCell)
{
	boot(vdc_rig_config);
	reg_w(0x09, 0x01);    // two lines a cell
	reg_w(0x01, 2);
	reg_w(0x06, 1);
	reg_w(0x0c, 0x01);    // bitmap at 0100h: cell c's line y at (0x100 + c) * 16 + y
	reg_w(0x0d, 0x00);
	reg_w(0x1a, 0x42);
	reg_w(0x19, 0x80);
	vram_w(0x1000, 0xf0);
	vram_w(0x1001, 0x0f);
	vram_w(0x1010, 0x81);
	update();
	const struct { int x, y; uint16_t color; } cases[] = {
		{ 8, 2, 0x14 }, { 12, 2, 0x12 }, { 8, 3, 0x12 }, { 12, 3, 0x14 }, { 16, 2, 0x14 }, { 17, 2, 0x12 },
		{ 23, 2, 0x14 }, { 0, 0, 0x02 }, { 24, 3, 0x02 },
	};
	for (const auto &c : cases)
		EXPECT_EQ(pixel(c.x, c.y), c.color) << c.x << "," << c.y;
}

} // anonymous namespace
