// The Archimedes 310: MEMC's overlay and page table, IOC's timers and
// interrupt status, VIDC's screen timing, with a ROM of ours (26-bit ARM,
// binutils) under the RISC OS 2 name, which sysrun runs to its status byte.
#include "systest.h"

#include "drux/machine/archimds.h"

#include <gtest/gtest.h>

namespace {

// From the ROM's high address: the status word, physical 3000 written, page
// entry 2083 (logical page 2 = physical page 3, the overlay off), logical
// 2000 and unmapped 5000 read back; timer 0 started with 20,000 and waited
// for; then the status byte reads done.
const char *const a310_source = R"(
	.equ HIGH, 0x3800000
	.equ IOC, 0x3200000
	.equ STATUS, 0x2000100
	ldr r0, =high + HIGH
	mov pc, r0
high:
	ldr r2, =STATUS
	ldr r0, =0x61b0de80
	str r0, [r2]
	ldr r0, =0x12345678
	ldr r1, =0x2003000
	str r0, [r1]
	ldr r1, =HIGH
	ldr r0, =0x2083
	str r0, [r1]
	mov r1, #0x2000
	ldr r0, [r1]
	str r0, [r2, #4]
	mov r1, #0x5000
	ldr r0, [r1]
	str r0, [r2, #8]
	ldr r3, =IOC
	mov r0, #0x20
	str r0, [r3, #0x40]
	mov r0, #0x4e
	str r0, [r3, #0x44]
	str r0, [r3, #0x48]
wait:
	ldr r0, [r3, #0x10]
	tst r0, #0x20
	beq wait
	mov r0, #0
	strb r0, [r2]
done:
	b done
	.ltorg
)";

std::vector<uint8_t> a310_rom()
{
	std::vector<uint8_t> rom = sys_assemble(ASM_ARM26, a310_source);
	if (!rom.empty())
		rom.resize(0x80000, 0);
	return rom;
}

#define BOOT_A310(m)                                          \
	const std::vector<uint8_t> rom_ = a310_rom();             \
	if (rom_.empty())                                         \
		FAIL() << "our ARM program did not assemble";         \
	sys_setup how_;                                           \
	how_.roms = { { "riscos2.bin", rom_ } };                  \
	how_.options = { { "bios", "200" } };                     \
	sys_machine m("a310", how_)

uint32_t rd(sys_machine &m, offs_t a) { return memory_read_dword_32le(m.program(), a); }
void wr(sys_machine &m, offs_t a, uint32_t v) { memory_write_dword_32le(m.program(), a, v); }
uint32_t rom_word(const std::vector<uint8_t> &rom, size_t at)
{
	return uint32_t(rom[at]) | uint32_t(rom[at + 1]) << 8 | uint32_t(rom[at + 2]) << 16 | uint32_t(rom[at + 3]) << 24;
}

const offs_t kIoc = 0x3200000, kMemc = 0x3600000, kPages = 0x3800000, kVidc = 0x3400000;
uint8_t ioc(sys_machine &m, int reg) { return uint8_t(rd(m, kIoc + offs_t(reg) * 4)); }
void ioc_w(sys_machine &m, int reg, uint8_t v) { wr(m, kIoc + offs_t(reg) * 4, v); }
void memc_control(sys_machine &m, uint32_t bits) { wr(m, kMemc, 0x36e0000 | bits); }
void vidc_timing(sys_machine &m, uint32_t reg, uint32_t value) { wr(m, kVidc, reg << 24 | value << 12); }

TEST(Archimedes, OurRomPagesMemoryAndWaitsForTimer0)
{
	BOOT_A310(m);
	const game_driver *d = m->gamedrv;
	EXPECT_STREQ(d->description, "Archimedes 310");
	EXPECT_STREQ(d->manufacturer, "Acorn");
	EXPECT_EQ(d->flags, 0x8u);
	EXPECT_EQ(m.cpu()->clock, 8000000u);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 20));
	EXPECT_EQ(rd(m, 0x2000100) & 0xff, 0u);
	EXPECT_EQ(rd(m, 0x2000104), 0x12345678u) << "logical 2000 is physical 3000";
	EXPECT_EQ(rd(m, 0x2000108), 0u) << "an unmapped page reads 0";
	EXPECT_NE(m.log().find("ARCHIMEDES_MEMC: Reading unmapped page"), std::string::npos);
	EXPECT_NE(ioc(m, 4) & 0x20, 0);
}

TEST(Archimedes, OverlayAndPageTable)
{
	BOOT_A310(m);
	// after reset logical space is the ROM, and writes there go nowhere
	EXPECT_EQ(rd(m, 0x0000000), rom_word(rom_, 0));
	EXPECT_EQ(rd(m, 0x0000010), rom_word(rom_, 0x10));
	wr(m, 0x0000010, 0xdeadbeef);
	EXPECT_EQ(rd(m, 0x0000010), rom_word(rom_, 0x10));
	EXPECT_TRUE(archimedes_get_state()->overlay);
	// the first page write ends it: unmapped pages read 0
	wr(m, kPages, 0x00002083);
	EXPECT_FALSE(archimedes_get_state()->overlay);
	EXPECT_EQ(rd(m, 0x0000000), 0u);
	wr(m, 0x2003004, 0xcafef00d);
	EXPECT_EQ(rd(m, 0x0002004), 0xcafef00du);
	wr(m, 0x0002ffc, 0x01020304);
	EXPECT_EQ(rd(m, 0x2003ffc), 0x01020304u);
	// logical page 0x1802 (bits 10-11 of the value give bits 11-12)
	wr(m, kPages, 0x00002c85);
	wr(m, 0x2005000, 0x5a5a5a5a);
	EXPECT_EQ(rd(m, 0x1802000), 0x5a5a5a5au);
	// without bit 7 the physical page is 0
	wr(m, kPages, 0x00003005);
	wr(m, 0x2000010, 0x11111111);
	EXPECT_EQ(rd(m, 0x0003010), 0x11111111u);
}

// Whatever an entry of the larger page sizes says, its page lies in the RAM.
TEST(Archimedes, LargerPagesStayInsideTheRam)
{
	BOOT_A310(m);
	archimedes_state *s = archimedes_get_state();
	for (uint32_t code = 1; code <= 3; code++)
	{
		memc_control(m, code << 2);
		ASSERT_EQ(s->page_size, int(code));
		const uint32_t size = 4096u << code;
		for (uint32_t value = 0; value < 0x2000; value += 0x11)
		{
			wr(m, kPages, value | 0x7fe000);
			for (int16_t page : s->pages)
				ASSERT_LT(page < 0 ? 0u : uint32_t(page) * size, uint32_t(ARCHIMEDES_RAM_SIZE))
					<< "code " << code << " value " << std::hex << value;
		}
	}
	// 32K pages: 8000-FFFF through the entry of logical page 1
	memc_control(m, 3 << 2);
	std::fill(std::begin(s->pages), std::end(s->pages), int16_t(-1));
	wr(m, kPages, 0x8000 | 0x80 | 0x08);   // factor 1, page 1
	ASSERT_EQ(s->pages[1], 1);
	wr(m, 0x2008000 + 0x1230, 0x87654321);
	EXPECT_EQ(rd(m, 0x8000 + 0x1230), 0x87654321u);
}

TEST(Archimedes, Timer0RaisesIrqAEvery10ms)
{
	BOOT_A310(m);
	// our ROM's program runs to its loop first
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 20));
	ASSERT_EQ(rd(m, 0x2000100) & 0xff, 0u);
	const attotime ms = attotime_make(0, ATTOSECONDS_PER_SECOND / 1000);
	ioc_w(m, 16, 0x20);
	ioc_w(m, 17, 0x4e);
	ioc_w(m, 18, 0);
	ioc_w(m, 5, 0xff);
	for (int period = 0; period < 3; period++)
	{
		m.run_for(attotime_multiply(ms, period == 0 ? 5 : 4));
		// the count latched halfway: about 10,000
		ioc_w(m, 19, 0);
		const int count = ioc(m, 16) | ioc(m, 17) << 8;
		EXPECT_NEAR(count, 10000, 100) << period;
		m.run_for(attotime_multiply(ms, 4));
		EXPECT_EQ(ioc(m, 4) & 0x20, 0) << period;
		m.run_for(attotime_multiply(ms, 2));
		EXPECT_EQ(ioc(m, 4) & 0x20, 0x20) << period;
		ioc_w(m, 5, 0x20);
		EXPECT_EQ(ioc(m, 4) & 0x20, 0) << period;
	}
	// a zero latch stops the timer
	ioc_w(m, 16, 0);
	ioc_w(m, 17, 0);
	ioc_w(m, 18, 0);
	m.run_for(attotime_multiply(ms, 30));
	EXPECT_EQ(ioc(m, 4) & 0x20, 0);
}

// Sound DMA walks from start to end at 250 kHz / (VIDC C0 + 2), then sets
// IRQ status B bit 1; reading the keyboard register sets bit 6.
TEST(Archimedes, SoundDmaAndKeyboardStatus)
{
	BOOT_A310(m);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 20));
	archimedes_state *s = archimedes_get_state();
	const attotime ms = attotime_make(0, ATTOSECONDS_PER_SECOND / 1000);
	wr(m, kVidc, 0xc0000000 | 3);                 // 250,000 / 5 = 50 kHz
	wr(m, kMemc, 0x3680000);                      // start 0
	wr(m, kMemc, 0x36a0000 | (0x640 >> 4) << 2);  // end 0x640: 1,600 ticks, 32 ms
	EXPECT_EQ(s->sound_end, 0x640u);
	memc_control(m, 0x800);
	EXPECT_TRUE(s->sound_dma);
	EXPECT_NE(m.log().find("MEMC: Starting audio DMA at 50000.000000 Hz, buffer from 0 to 640"), std::string::npos)
		<< m.log();
	m.run_for(attotime_multiply(ms, 31));
	EXPECT_EQ(ioc(m, 8) & 0x02, 0);
	EXPECT_NEAR(double(s->sound_ptr), 1550.0, 5.0);
	m.run_for(attotime_multiply(ms, 2));
	EXPECT_EQ(ioc(m, 8) & 0x02, 0x02);
	memc_control(m, 0);
	const uint32_t stopped = s->sound_ptr;
	m.run_for(attotime_multiply(ms, 5));
	EXPECT_EQ(s->sound_ptr, stopped);
	// the keyboard register's read raises status B bit 6
	EXPECT_EQ(ioc(m, 8) & 0x40, 0);
	ioc(m, 1);
	EXPECT_EQ(ioc(m, 8) & 0x40, 0x40);
}

// B0 reshapes the screen from the totals and the display start and end
// registers; an empty or inverted area keeps the last good one.
TEST(Archimedes, VidcTimingReconfiguresTheScreen)
{
	BOOT_A310(m);
	running_device *screen = m->primary_screen;
	const struct
	{
		uint32_t htotal, vtotal, hstart, hend, vstart, vend;
		bool     valid;
	} cases[] = {
		{ 400, 300, 40, 360, 20, 276, true },
		{ 500, 320, 50, 50, 20, 300, false },    // no width
		{ 500, 320, 60, 50, 20, 300, false },    // negative width
		{ 500, 320, 50, 450, 30, 10, false },    // negative height
		{ 200, 250, 10, 410, 10, 200, false },   // wider than the total
		{ 640, 312, 0, 512, 16, 272, true },
	};
	int width = 400, height = 300, vis_w = 320, vis_h = 256;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.htotal << "x" << c.vtotal << " " << c.hstart << "-" << c.hend << ", "
		                                << c.vstart << "-" << c.vend);
		m.clear_log();
		vidc_timing(m, 0x80, c.htotal);
		vidc_timing(m, 0xa0, c.vtotal);
		vidc_timing(m, 0x88, c.hstart);
		vidc_timing(m, 0x94, c.hend);
		vidc_timing(m, 0xa8, c.vstart);
		vidc_timing(m, 0xb4, c.vend);
		vidc_timing(m, 0xb0, 1);
		if (c.valid)
		{
			width = int(c.htotal);
			height = int(c.vtotal);
			vis_w = int(c.hend - c.hstart);
			vis_h = int(c.vend - c.vstart);
			EXPECT_NE(m.log().find("Configuring: htotal"), std::string::npos) << m.log();
		}
		else
			EXPECT_NE(m.log().find("VIDC: invalid screen"), std::string::npos) << m.log();
		EXPECT_EQ(video_screen_get_width(screen), width);
		EXPECT_EQ(video_screen_get_height(screen), height);
		const rectangle *vis = video_screen_get_visible_area(screen);
		EXPECT_EQ(vis->min_x, 0);
		EXPECT_EQ(vis->max_x, vis_w - 1);
		EXPECT_EQ(vis->max_y, vis_h - 1);
		m.run_frames(2);
	}
	// the VBLANK interrupt follows, at the line of the display end
	ioc_w(m, 5, 0xff);
	m.run_frames(1);
	EXPECT_EQ(ioc(m, 4) & 0x08, 0x08);
	// a write of 0 to B0 changes nothing
	m.clear_log();
	vidc_timing(m, 0x80, 100);
	vidc_timing(m, 0xb0, 0);
	EXPECT_EQ(video_screen_get_width(screen), width);
}

TEST(Archimedes, SysrunStopsOnTheStatusByte)
{
	const std::vector<uint8_t> rom = a310_rom();
	ASSERT_FALSE(rom.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("a310/riscos2.bin", std::string(rom.begin(), rom.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "a310 -rompath . -bios 200 -status 2000100"));
}

} // namespace
