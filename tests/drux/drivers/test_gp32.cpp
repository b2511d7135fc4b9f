// test_gp32.cpp - the GP32 on C programs of ours (gcc-arm-none-eabi, the
// ARM9 at 0 as the firmware): interrupts, clocks, PWM timers, DMA, the
// SmartMedia card on the GPIO lines, the IIC EEPROM with its NVRAM file, IIS
// sound through DMA into both DACs, and the LCD's frame from RAM.
#include "gp32rom.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/drivers/gp32.h"
#include "emu/cpuintrf.h"
#include "lib/util/palette.h"
#include "emu/machine.h"
#include "emu/machine/generic.h"
#include "emu/memory.h"
#include "emu/video.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t RESULT = 0x0c000000, FLAG = 0x0c000100;

uint32_t rd(sys_machine &m, uint32_t a)
{
	return memory_read_dword_32le(m.program(), a);
}

void wr(sys_machine &m, uint32_t a, uint32_t v)
{
	memory_write_dword_32le(m.program(), a, v);
}

std::unique_ptr<sys_machine> boot(const std::string &body, sys_setup how = sys_setup())
{
	const std::vector<uint8_t> code = sys_assemble(ASM_ARM9_C, gp32_c_program(body));
	if (code.empty())
		return nullptr;
	how.roms = gp32_roms(code);
	return std::make_unique<sys_machine>("gp32", how);
}

// An IRQ handler that logs each interrupt's offset at RESULT + 4 (count at
// RESULT) and clears it in both pending registers.
const char *const LOGGING_IRQ = R"(
#define LOG ((volatile u32 *)0x0c000000)
void irq(void)
{
	u32 n = REG(0x14400014);
	if (LOG[0] < 16)
		LOG[1 + LOG[0]++] = n;
	REG(0x14400000) = 1u << n;
	REG(0x14400010) = 1u << n;
}
)";

std::vector<uint32_t> irq_log(sys_machine &m)
{
	std::vector<uint32_t> log;
	for (uint32_t i = 0; i < rd(m, RESULT) && i < 16; i++)
		log.push_back(rd(m, RESULT + 4 + 4 * i));
	return log;
}

// The lowest pending interrupt is served first; writing ones to source
// pending clears those and drops the IRQ line; UART status reads 0x6 set.
TEST(Gp32, InterruptControllerAndUartStatus)
{
	auto m = boot(std::string(LOGGING_IRQ) + R"(
void main(void)
{
	LOG[0] = 0;
	REG(0x15000010) = 0;
	LOG[20] = REG(0x15000010);
	REG(0x15004010) = 0x100;
	LOG[21] = REG(0x15004010);
	REG(0x0c000100) = 0;
	while (REG(0x0c000100) == 0)
		;
	irq_on();
	for (;;)
		;
}
)");
	ASSERT_TRUE(m);
	m->run_frames(2);
	EXPECT_EQ(rd(*m, RESULT + 80), 6u);
	EXPECT_EQ(rd(*m, RESULT + 84), 0x106u);

	s3c240x_irq_raise(*m, 3);
	s3c240x_irq_raise(*m, 5);
	wr(*m, 0x14400000, 0xffffffff);
	EXPECT_EQ(rd(*m, 0x14400000), 0u);
	s3c240x_irq_raise(*m, 27);
	s3c240x_irq_raise(*m, 12);
	EXPECT_EQ(rd(*m, 0x14400014), 12u);
	wr(*m, FLAG, 1);
	m->run_frames(2);
	// 3 and 5 were cleared before the IRQs were enabled; after 12 and 27 the line is down
	EXPECT_EQ(irq_log(*m), (std::vector<uint32_t>{ 12, 27 }));
	EXPECT_EQ(rd(*m, 0x14400000), 0u);
	// interrupt pending keeps bit 3: only its own register's writes clear it
	EXPECT_EQ(rd(*m, 0x14400010), 1u << 3);
}

// The CPU clock follows the PLL from its first write; the bus clocks follow the divider.
TEST(Gp32, ClocksFromThePll)
{
	auto m = boot("void irq(void) {}\nvoid main(void) { for (;;) ; }\n");
	ASSERT_TRUE(m);
	m->run_frames(1);
	EXPECT_EQ(cpu_clock_rate(m->cpu()), 40000000u);
	struct row
	{
		uint32_t pll, divider, fclk, hclk, pclk;
	};
	const row rows[] = {
		{ 0, 0, 48000000, 48000000, 48000000 },
		{ 0x48 << 12 | 3 << 4 | 1, 0, 96000000, 96000000, 96000000 },
		{ 0x48 << 12 | 3 << 4 | 1, 1, 96000000, 96000000, 48000000 },
		{ 0x48 << 12 | 3 << 4 | 1, 2, 96000000, 48000000, 48000000 },
		{ 0x48 << 12 | 3 << 4 | 1, 3, 96000000, 48000000, 24000000 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.divider);
		wr(*m, 0x14800014, r.divider);
		wr(*m, 0x14800004, r.pll);
		EXPECT_EQ(cpu_clock_rate(m->cpu()), r.fclk);
		EXPECT_EQ(s3c240x_clock_fclk(), r.fclk);
		EXPECT_EQ(s3c240x_clock_hclk(), r.hclk);
		EXPECT_EQ(s3c240x_clock_pclk(), r.pclk);
	}
}

// Timer 0 at PCLK 66 MHz with count 999 interrupts 33,000 times a second;
// timer 1 with its compare one above its count stays stopped.
TEST(Gp32, PwmTimerRateAndAZeroDivisor)
{
	auto m = boot(R"(
void irq(void)
{
	u32 n = REG(0x14400014);
	REG(0x0c000000 + 4 * n) += 1;
	REG(0x14400000) = 1u << n;
	REG(0x14400010) = 1u << n;
}
void main(void)
{
	for (u32 i = 0; i < 32; i++)
		REG(0x0c000000 + 4 * i) = 0;
	REG(0x14800014) = 0;
	REG(0x14800004) = 3 << 12;
	REG(0x15100000) = 0;
	REG(0x15100004) = 0;
	REG(0x1510000c) = 999;
	REG(0x15100010) = 0;
	REG(0x15100018) = 5;
	REG(0x1510001c) = 6;
	irq_on();
	REG(0x15100008) = (1 << 0) | (1 << 3) | (1 << 8) | (1 << 11);
	REG(0x0c000100) = 1;
	for (;;)
		;
}
)");
	ASSERT_TRUE(m);
	m->run_frames(2);
	ASSERT_EQ(rd(*m, FLAG), 1u);
	EXPECT_EQ(cpu_clock_rate(m->cpu()), 66000000u);
	const uint32_t first = rd(*m, RESULT + 4 * 10);
	m->run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	const uint32_t ticks = rd(*m, RESULT + 4 * 10) - first;
	EXPECT_NEAR(double(ticks), 3300.0, 1.0);
	EXPECT_EQ(rd(*m, RESULT + 4 * 11), 0u);

	// clearing timer 0's start bit stops it alone
	wr(*m, 0x15100008, (1 << 3) | (1 << 8) | (1 << 11));
	const uint32_t stopped = rd(*m, RESULT + 4 * 10);
	m->run_frames(2);
	EXPECT_EQ(rd(*m, RESULT + 4 * 10), stopped);
}

// A software channel in whole-count mode copies 16 words at once, switches
// off and interrupts; on PWM requests channel 0 moves a byte a request and
// channel 1 never answers.
TEST(Gp32, DmaSoftwareAndPwmRequests)
{
	auto m = boot(std::string(LOGGING_IRQ) + R"(
#define DMA(c, w) REG(0x14600000 + 32 * (c) + 4 * (w))
#define SRC 0x0c010000
#define DST 0x0c020000
#define DST1 0x0c030000
void main(void)
{
	LOG[0] = 0;
	for (u32 i = 0; i < 64; i++)
	{
		REG(SRC + 4 * i) = 0x01020304u * (i + 1);
		REG(DST + 4 * i) = 0;
		REG(DST1 + 4 * i) = 0;
	}
	irq_on();
	DMA(0, 0) = SRC;
	DMA(0, 1) = DST;
	DMA(0, 2) = 16 | (2 << 20) | (1 << 22) | (1 << 26) | (1 << 28);
	DMA(0, 6) = 2;
	LOG[20] = DMA(0, 6);
	LOG[21] = DMA(0, 3);
	LOG[22] = DMA(0, 5);

	u32 hw = 4 | (1 << 22) | (1 << 23) | (3 << 24) | (1 << 28);
	DMA(0, 0) = SRC;
	DMA(0, 1) = DST + 0x100;
	DMA(0, 2) = hw;
	DMA(0, 6) = 2;
	DMA(1, 0) = SRC;
	DMA(1, 1) = DST1;
	DMA(1, 2) = hw;
	DMA(1, 6) = 2;
	REG(0x15100004) = 1 << 20;
	REG(0x1510000c) = 99;
	REG(0x15100010) = 0;
	REG(0x15100008) = 1 | 8;
	while (DMA(0, 6) & 2)
		;
	REG(0x15100008) = 0;
	LOG[23] = DMA(1, 6);
	REG(0x0c000100) = 1;
	for (;;)
		;
}
)");
	ASSERT_TRUE(m);
	m->run_frames(3);
	ASSERT_EQ(rd(*m, FLAG), 1u);
	address_space *space = m->program();
	for (uint32_t i = 0; i < 64; i++)
		ASSERT_EQ(memory_read_byte_32le(space, 0x0c020000 + i), memory_read_byte_32le(space, 0x0c010000 + i)) << i;
	EXPECT_EQ(rd(*m, 0x0c020040), 0u) << "one word too many";
	EXPECT_EQ(rd(*m, RESULT + 80) & 2, 0u) << "switched off";
	EXPECT_EQ(rd(*m, RESULT + 84) & 0xfffff, 0u);
	EXPECT_EQ(rd(*m, RESULT + 88) & 0x1fffffff, 0x0c020040u);
	EXPECT_EQ(rd(*m, 0x0c020100), rd(*m, 0x0c010000));
	EXPECT_EQ(rd(*m, 0x0c020104), 0u);
	EXPECT_EQ(rd(*m, 0x0c030000), 0u) << "channel 1 answered a PWM request";
	EXPECT_EQ(rd(*m, RESULT + 92) & 2, 2u) << "channel 1 still waiting";
	// no timer interrupt: its expiries went to DMA
	EXPECT_EQ(irq_log(*m), (std::vector<uint32_t>{ 17, 17 }));
}

// IIC transactions of the program, by polling interrupt 27.
const char *const IIC_LIB = R"(
#define IICCON REG(0x15400000)
#define IICSTAT REG(0x15400004)
#define IICDS REG(0x1540000c)
static void iic_wait(void)
{
	while (!(REG(0x14400000) & (1u << 27)))
		;
	REG(0x14400000) = 1u << 27;
	REG(0x14400010) = 1u << 27;
}
static void iic_send(const u8 *b, int n)
{
	IICCON = 0x20;
	IICDS = b[0];
	IICSTAT = 0xf0;
	iic_wait();
	for (int i = 1; i < n; i++)
	{
		IICDS = b[i];
		IICCON = 0x20;
		iic_wait();
	}
	IICSTAT = 0xd0;
}
static u32 iic_read(u32 address)
{
	u8 set[3] = { 0xa0, (u8)(address >> 8), (u8)address };
	iic_send(set, 3);
	IICCON = 0x20;
	IICDS = 0xa1;
	IICSTAT = 0xb0;
	iic_wait();
	IICCON = 0x20;
	iic_wait();
	u32 first = IICDS & 0xff;
	IICCON = 0x20;
	iic_wait();
	u32 second = IICDS & 0xff;
	IICSTAT = 0x90;
	return first | second << 8;
}
void irq(void) {}
)";

// Reads 0x0005 and 0x0123 first, then writes A0 01 23 5A, a five-byte
// transaction and one at address FFFF, and reads back.
const char *const EEPROM_PROGRAM = R"(
void main(void)
{
	static const u8 a[] = { 0xa0, 0x01, 0x23, 0x5a };
	static const u8 five[] = { 0xa0, 0x01, 0x24, 0x77, 0x88 };
	static const u8 wrap[] = { 0xa0, 0xff, 0xff, 0x33 };
	REG(0x0c000000) = iic_read(0x0005);
	REG(0x0c000004) = iic_read(0x0123);
	iic_send(a, 4);
	iic_send(five, 5);
	iic_send(wrap, 4);
	REG(0x0c000008) = iic_read(0x0123);
	REG(0x0c00000c) = iic_read(0x0125);
	REG(0x0c000100) = 1;
	for (;;)
		;
}
)";

std::string read_file_bytes(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

// The EEPROM behind the IIC bus: erased without its NVRAM file, written by
// a transmit, read twice from one address by a receive; the fifth byte is
// ignored, address FFFF wraps to 1FFF; the file keeps the bytes for the
// next start, and a short file leaves the rest erased.
TEST(Gp32, IicEepromAndItsNvramFile)
{
	const std::string program = std::string(IIC_LIB) + EEPROM_PROGRAM;
	std::string nvram;
	{
		auto m = boot(program);
		ASSERT_TRUE(m);
		m->run_frames(10);
		ASSERT_EQ(rd(*m, FLAG), 1u);
		EXPECT_EQ(rd(*m, RESULT), 0xffffu);
		EXPECT_EQ(rd(*m, RESULT + 4), 0xffffu);
		EXPECT_EQ(rd(*m, RESULT + 8), 0x5a5au);
		EXPECT_EQ(rd(*m, RESULT + 12), 0xffffu);
		nvram_save(*m);   // as the run loop does at exit
		nvram = read_file_bytes(m->path("gp32.nv"));
	}
	ASSERT_EQ(nvram.size(), 8192u);
	EXPECT_EQ(uint8_t(nvram[0x123]), 0x5a);
	EXPECT_EQ(uint8_t(nvram[0x124]), 0x77);
	EXPECT_EQ(uint8_t(nvram[0x125]), 0xff);
	EXPECT_EQ(uint8_t(nvram[0x1fff]), 0x33);

	struct row
	{
		const char *name;
		std::string file;
		uint32_t at5, at123;
	};
	const row rows[] = {
		{ "kept across a restart", nvram, 0xffff, 0x5a5a },
		{ "a short file", std::string(16, '\x11'), 0x1111, 0xffff },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		sys_setup how;
		how.files["gp32.nv"] = r.file;
		how.before = [](test_machine &tm) { nvram_load(tm); };
		auto m = boot(program, how);
		ASSERT_TRUE(m);
		m->run_frames(10);
		EXPECT_EQ(rd(*m, RESULT), r.at5);
		EXPECT_EQ(rd(*m, RESULT + 4), r.at123);
	}
}

// A SmartMedia image: a header of our own format's version 0 (512-byte
// pages of 528 bytes, 32 pages, 16 pages a block), the ID EC 75, page 1
// holding n ^ 0x5A.
std::string smartmedia_image()
{
	std::string image = { 0, 0, 0, 2, 0, 0, 0, 2, 0x10, 0, 0, 0, 32, 0, 0, 0, 4, char(0xec), 0x75, 0 };
	std::string data(32 * 528, '\xff');
	for (int i = 0; i < 528; i++)
		data[528 + i] = char(i ^ 0x5a);
	return image + data;
}

const char *const CARD_PROGRAM = R"(
#define GPIO(w) REG(0x15600000 + 4 * (w))
static void card_send(u32 latch, u8 byte)
{
	GPIO(3) = byte;
	GPIO(2) = 1;
	GPIO(12) = latch;
	GPIO(12) = 0x08;
}
static u8 card_read(void)
{
	GPIO(9) = 0x000;
	u8 b = GPIO(3) & 0xff;
	GPIO(9) = 0x100;
	return b;
}
void irq(void) {}
void main(void)
{
	volatile u8 *out = (volatile u8 *)0x0c000000;
	GPIO(9) = 0x100;
	card_send(0x20, 0x90);
	card_send(0x10, 0x00);
	GPIO(2) = 0;
	out[0] = card_read();
	out[1] = card_read();
	card_send(0x20, 0x00);
	card_send(0x10, 0x00);
	card_send(0x10, 0x01);
	card_send(0x10, 0x00);
	GPIO(2) = 0;
	for (int i = 0; i < 16; i++)
		out[16 + i] = card_read();
	REG(0x0c000040) = GPIO(9);
	REG(0x0c000044) = GPIO(12);
	GPIO(12) = 0x30;
	GPIO(9) = 0x080;
	REG(0x0c000048) = GPIO(12);
	REG(0x0c00004c) = GPIO(2);
	REG(0x0c000100) = 1;
	for (;;)
		;
}
)";

// The card on the GPIO lines: its ID and a page read through the bridge;
// the status lines; dropping chip enable clears the latches.
TEST(Gp32, SmartMediaThroughTheGpioBridge)
{
	{
		sys_setup how;
		how.media.push_back({ "memcard", "card.smc", smartmedia_image() });
		auto m = boot(CARD_PROGRAM, how);
		ASSERT_TRUE(m);
		m->run_frames(2);
		ASSERT_EQ(rd(*m, FLAG), 1u);
		address_space *space = m->program();
		EXPECT_EQ(memory_read_byte_32le(space, RESULT), 0xec);
		EXPECT_EQ(memory_read_byte_32le(space, RESULT + 1), 0x75);
		for (uint32_t i = 0; i < 16; i++)
			EXPECT_EQ(memory_read_byte_32le(space, RESULT + 16 + i), i ^ 0x5a) << i;
		const uint32_t word9 = rd(*m, RESULT + 0x40), word12 = rd(*m, RESULT + 0x44);
		EXPECT_EQ(word9 & 0x200, 0x200u) << "never busy";
		EXPECT_EQ(word9 & 0x180, 0x100u) << "chip enabled, read enable off";
		EXPECT_EQ(word9 & 0x040, 0x040u) << "not write-protected";
		EXPECT_EQ(word12 & 0x04, 0u) << "a card is in";
		EXPECT_EQ(word12 & 0xc0, 0xc0u) << "START and SELECT up";
		// chip enable dropped: the latches written just before are cleared
		EXPECT_EQ(rd(*m, RESULT + 0x48) & 0x38, 0x08u);
		EXPECT_EQ(rd(*m, RESULT + 0x4c) & 1, 1u);
	}

	// one machine at a time
	auto empty = boot(CARD_PROGRAM);
	ASSERT_TRUE(empty);
	empty->run_frames(2);
	EXPECT_EQ(rd(*empty, RESULT + 0x44) & 0x04, 0x04u) << "no card";
	EXPECT_EQ(rd(*empty, RESULT), 0u);
}

// Bad card images are refused with the image error: the machine does not start.
TEST(Gp32, BadSmartMediaImagesAreRefused)
{
	std::string bad_geometry = smartmedia_image();
	bad_geometry[7] = 0;   // total page size below the data size
	const std::string cases[] = { bad_geometry, std::string("\x01\x00", 2), std::string(100, '\x55') };
	for (const std::string &image : cases)
	{
		SCOPED_TRACE(image.size());
		sys_setup how;
		how.media.push_back({ "memcard", "card.smc", image });
		EXPECT_ANY_THROW(boot(CARD_PROGRAM, how));
	}
}

// IIS through DMA channel 2: at PCLK 66 MHz, prescaler 2 and 256 fs the
// sample clock is 171,874 Hz; 172 words make a 999.3 Hz square, the high
// halves on the left DAC at twice the level of the low halves on the right.
TEST(Gp32, IisSoundThroughDma)
{
	sys_setup how;
	how.record = true;
	auto m = boot(R"(
#define DMA(c, w) REG(0x14600000 + 32 * (c) + 4 * (w))
#define TABLE 0x0c040000
void irq(void) {}
void main(void)
{
	for (u32 i = 0; i < 172; i++)
		REG(TABLE + 4 * i) = i < 86 ? (8000u << 16 | 4000u) : ((u32)(u16)-8000 << 16 | (u16)-4000);
	REG(0x14800004) = 3 << 12;
	REG(0x15508008) = 2 << 5;
	REG(0x15508004) = 0;
	DMA(2, 0) = TABLE;
	DMA(2, 1) = 0x15508010 | (1 << 29);
	DMA(2, 2) = 172 | (2 << 20) | (1 << 23);
	DMA(2, 6) = 2;
	REG(0x15508000) = 1;
	for (;;)
		;
}
)",
	              how);
	ASSERT_TRUE(m);
	m->run_frames(60);
	const std::vector<int16_t> left = sys_channel(m->samples(), 0), right = sys_channel(m->samples(), 1);
	const size_t skip = size_t(m->sample_rate()) / 10;
	EXPECT_NEAR(sys_tone_frequency(left, m->sample_rate(), skip), 171874.0 / 172, 10.0);
	EXPECT_NEAR(sys_tone_frequency(right, m->sample_rate(), skip), 171874.0 / 172, 10.0);
	const double l = sys_tone_level(left, skip), r = sys_tone_level(right, skip);
	EXPECT_GT(l, 4000);
	EXPECT_NEAR(l / r, 2.0, 0.1);
}

// The FIFO pairs samples: a 32-bit write sends its high half to "dac1" and
// its low half to "dac2"; after a single 16-bit sample a 32-bit write's
// second half has no room and is dropped.
TEST(Gp32, IisFifoPairsSamples)
{
	sys_setup how;
	how.record = true;
	auto m = boot("void irq(void) {}\nvoid main(void) { for (;;) ; }\n", how);
	ASSERT_TRUE(m);
	struct step
	{
		int      bits;
		uint32_t value;
	};
	struct row
	{
		std::vector<step> writes;
		int16_t left, right;
	};
	const row rows[] = {
		{ { { 32, 0x12345678 } }, 0x1234, 0x5678 },
		{ { { 16, 0x0800 }, { 16, 0x0400 } }, 0x0800, 0x0400 },
		{ { { 16, 0x1000 }, { 32, 0x20003000 } }, 0x1000, 0x2000 },
		{ { { 32, 0x05000600 } }, 0x0500, 0x0600 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.left);
		for (const step &s : r.writes)
		{
			if (s.bits == 32)
				wr(*m, 0x15508010, s.value);
			else
				memory_write_word_32le(m->program(), 0x15508010, uint16_t(s.value));
		}
		m->run_frames(3);
		const std::vector<int16_t> &samples = m->samples();
		ASSERT_GE(samples.size(), 2u);
		EXPECT_NEAR(samples[samples.size() - 2], r.left, 2);
		EXPECT_NEAR(samples[samples.size() - 1], r.right, 2);
	}
}

// The snapshot shows the screen turned as the record says (270 degrees).
sys_picture turned(const sys_picture &screen)
{
	return sys_computed_picture(screen.height, screen.width,
	                            [&](int x, int y) { return screen.at(screen.width - 1 - y, x); });
}

// The screen's own picture from a snapshot.
sys_picture upright(const sys_picture &snapshot)
{
	return sys_computed_picture(snapshot.height, snapshot.width,
	                            [&](int x, int y) { return snapshot.at(y, snapshot.height - 1 - x); });
}

uint32_t colour_5551(uint16_t v)
{
	const uint32_t i = (v & 2) ? 4 : 0;
	return 0xff000000u | (((v >> 11) & 31) << 3 | i) << 16 | (((v >> 6) & 31) << 3 | i) << 8 | (((v >> 1) & 31) << 3 | i);
}

// A frame program: the frame buffer at fb, lines of `line` bytes (the page
// width in half-words and the offset size from them), the LCD set for 240 x
// lines, the mode, the swap flags, and pixels from pattern(i).
std::string frame_program(uint32_t fb, uint32_t lines, int mode, int swaps, uint32_t pagewidth, uint32_t offsize)
{
	char text[3000];
	std::snprintf(text, sizeof(text), R"(
#define LCD(w) REG(0x14a00000 + 4 * (w))
void irq(void) {}
void main(void)
{
	u32 fb = 0x%08x, lines = %u, pagewidth = %u, offsize = %u;
	u32 bytes = (pagewidth + offsize) * 2 * lines;
	for (u32 i = 0; i < bytes / 2 && fb + 2 * i < 0x0c800000; i++)
		HREG(fb + 2 * i) = (u16)((i * 2654435761u) >> 13);
	for (u32 n = 0; n < 256; n++)
		REG(0x14a00400 + 4 * n) = n == 0 ? 0x0002 : n == 255 ? 0xffff : n * 0x0101u;
	LCD(1) = (lines - 1) << 14;
	LCD(2) = 239 << 8;
	LCD(3) = 0;
	LCD(4) = %d;
	LCD(5) = fb >> 1;
	LCD(6) = ((fb + bytes) >> 1) & 0x1fffff;
	LCD(7) = pagewidth | offsize << 11;
	LCD(0) = (4 << 8) | (%d << 1) | 1;
	REG(0x0c000100) = 1;
	for (;;)
		;
}
)",
	              fb, lines, pagewidth, offsize, swaps, mode);
	return text;
}

// The frame (240 x 320) is the frame buffer the program wrote: 16-bit
// pixels in the order the swap flags give (none: the two half-words of a
// word exchanged, so bytes 34 12 78 56 show 0x5678 then 0x1234), 8-bit
// pixels through the 5551 palette with page width 120 and 16 bytes skipped
// after each line.
TEST(Gp32, FrameIsTheFrameBuffer)
{
	struct row
	{
		const char *name;
		int         mode, swaps;
		uint32_t    pagewidth, offsize;
		std::function<uint32_t(sys_machine &, int, int)> pixel;
	};
	const uint32_t fb = 0x0c100000;
	const row rows[] = {
		{ "16-bit, no swap", 12, 0, 240, 0,
		  [=](sys_machine &m, int x, int y) {
			  return colour_5551(memory_read_word_32le(m.program(), fb + 2 * uint32_t(y * 240 + (x ^ 1))));
		  } },
		{ "16-bit, half-words swapped", 12, 1, 240, 0,
		  [=](sys_machine &m, int x, int y) {
			  return colour_5551(memory_read_word_32le(m.program(), fb + 2 * uint32_t(y * 240 + x)));
		  } },
		{ "8-bit, bytes swapped, offset 8", 11, 2, 120, 8,
		  [=](sys_machine &m, int x, int y) {
			  const uint8_t n = memory_read_byte_32le(m.program(), fb + uint32_t(y * 256 + x));
			  return colour_5551(n == 0 ? 0x0002 : n == 255 ? 0xffff : uint16_t(n * 0x0101));
		  } },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		auto m = boot(frame_program(fb, 320, r.mode, r.swaps, r.pagewidth, r.offsize));
		ASSERT_TRUE(m);
		m->run_frames(8);
		ASSERT_EQ(rd(*m, FLAG), 1u);
		const sys_picture want = sys_computed_picture(240, 320, [&](int x, int y) { return r.pixel(*m, x, y); });
		EXPECT_EQ(sys_picture_difference(sys_frame(*m), turned(want)), "");
		// the line counter counts down from the last line
		const int vpos = video_screen_get_vpos(m->get()->primary_screen);
		if (vpos <= 319)
		{
			EXPECT_EQ((rd(*m, 0x14a00000) >> 18) & 0x3ff, uint32_t(319 - vpos));
		}
	}
}

// A frame start outside the RAM reads black; 401 lines reconfigure the
// screen, and the lines past the 320 of the bitmap are not drawn.
TEST(Gp32, FrameOutsideRamAndBitmapIsClipped)
{
	struct row
	{
		uint32_t fb, lines;
		int      drawn;   // rows that show the RAM
	};
	const row rows[] = { { 0x0e000000, 320, 0 }, { 0x0c100000, 401, 320 } };
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.lines);
		auto m = boot(frame_program(r.fb, r.lines, 12, 1, 240, 0));
		ASSERT_TRUE(m);
		m->run_frames(8);
		ASSERT_EQ(rd(*m, FLAG), 1u);
		const sys_picture want = sys_computed_picture(240, int(r.lines), [&](int x, int y) {
			return y < r.drawn ? colour_5551(memory_read_word_32le(m->program(), r.fb + 2 * uint32_t(y * 240 + x)))
			                   : 0xff000000u;
		});
		EXPECT_EQ(sys_picture_difference(upright(sys_frame(*m)), want), "");
	}
}

// Palette colours are 5551 with bit 1 both blue's low bit and the
// intensity; writes under a partial mask still set the colour and log once
// in all; an unsupported mode draws nothing and logs once.
TEST(Gp32, LcdLogMessages)
{
	auto m = boot("void irq(void) {}\nvoid main(void) { for (;;) ; }\n");
	ASSERT_TRUE(m);
	m->run_frames(1);
	wr(*m, 0x14a00408, 0x0002);
	EXPECT_EQ(palette_get_entry_color(m->get()->palette, 2), 0xff04040cu);
	wr(*m, 0x14a0040c, 0xf800);
	EXPECT_EQ(palette_get_entry_color(m->get()->palette, 3), 0xfff80000u);
	m->clear_log();
	memory_write_word_32le(m->program(), 0x14a00404, 0xffff);
	EXPECT_EQ(palette_get_entry_color(m->get()->palette, 1), 0xfffcfcfcu);
	memory_write_word_32le(m->program(), 0x14a00408, 0x0002);
	EXPECT_EQ(palette_get_entry_color(m->get()->palette, 2), 0xff04040cu);
	std::string log = m->log();
	EXPECT_NE(log.find("s3c240x_lcd_palette_w: unknown mask 0000ffff\n"), std::string::npos) << log;
	EXPECT_EQ(log.find("unknown mask", log.find("unknown mask") + 1), std::string::npos) << log;

	m->clear_log();
	wr(*m, 0x14a00004, 319 << 14);
	wr(*m, 0x14a00008, 239 << 8);
	wr(*m, 0x14a00014, 0x0c100000 >> 1);
	wr(*m, 0x14a00018, ((0x0c100000 + 153600) >> 1) & 0x1fffff);
	wr(*m, 0x14a0001c, 240);
	wr(*m, 0x14a00000, (4 << 8) | (3 << 1) | 1);
	m->run_frames(4);
	log = m->log();
	const size_t at = log.find("s3c240x_lcd_timer_exp: bppmode 3 not supported\n");
	EXPECT_NE(at, std::string::npos) << log;
	EXPECT_EQ(log.find("bppmode", log.find("bppmode") + 1), std::string::npos) << log;
}

// The firmware as sysrun runs it: a status byte at the start of RAM.
TEST(Gp32, SysrunReadsTheProgramsStatus)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_ARM9_C, gp32_c_program(R"(
void irq(void) {}
void main(void)
{
	volatile u8 *s = (volatile u8 *)0x0c000000;
	s[1] = 0xde; s[2] = 0xb0; s[3] = 0x61;
	s[0] = 0x80;
	REG(0x15000010) = 0;
	s[0] = (REG(0x15000010) & 6) == 6 ? 0 : 1;
	for (;;)
		;
}
)"));
	ASSERT_FALSE(code.empty());
	std::string bios(code.begin(), code.end());
	bios.resize(0x80000, '\0');
	temp_dir dir;
	ASSERT_TRUE(dir.write("gp32/gp32157e.bin", bios));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "gp32 -rompath . -status c000000 -frames 30"));
}

} // anonymous namespace
