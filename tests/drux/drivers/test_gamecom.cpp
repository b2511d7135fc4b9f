// test_gamecom.cpp - the Game.com on stand-in ROMs of hand-encoded SM8500
// code and cartridges built here: the registers forwarded to the core, the
// keypad and stylus scan, the banks, the cartridge sizes, the timers and the
// clock, the LCD DMA engine and the raster that draws the LCD.
#include "gamecomrom.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/drivers/gamecom.h"
#include "emu/cpu/sm8500/sm8500.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/video.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t STATUS = 0x0300;   // DE after it
const uint32_t pen_colours[5] = { 0x000000, 0x0f4f2f, 0x6f8f4f, 0x8fcf8f, 0xdfff8f };

// A main program that halts for good (a request ends the halt; it halts again).
std::vector<uint8_t> halting_rom()
{
	sm8500_code main(GAMECOM_MAIN);
	main.halt().raw({ 0xd8, 0xfd });
	return gamecom_internal_rom(main);
}

sys_setup gc_setup(const std::vector<uint8_t> &internal, const std::vector<uint8_t> *cart = nullptr)
{
	sys_setup how;
	how.roms["internal.bin"] = internal;
	how.roms["external.bin"] = gamecom_external_rom();
	if (cart != nullptr)
		how.media.push_back({ "cart", "cart.bin", std::string(cart->begin(), cart->end()) });
	return how;
}

uint8_t core_reg(sys_machine &m, int index) { return uint8_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + index)); }
int queued(sys_machine &m, int line) { return cpu_get_class_data(m.cpu())->input[line].queue_count; }

/* ----- the record ----- */

TEST(GamecomRecord, FlagsListingAndValidity)
{
	sys_expect_record("gamecom", "0", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "Game.com", "Tiger", "1997", "internal.bin", "external.bin", "gamecom_cart" });
	temp_dir dir;
	int status = -1;
	const std::string out = sys_drux(dir.path(), "-validate gamecom", &status);
	EXPECT_EQ(status, 0) << out;
}

/* ----- the register block ----- */

TEST(GamecomRegisters, CoreRegistersForwardedAndTheRestStored)
{
	sys_machine m("gamecom", gc_setup(halting_rom()));
	EXPECT_EQ(device_get_info_ptr(m.cpu(), DEVICE_INFO_DEVICE_SPECIFIC_PTR), gamecom_internal_registers);
	const uint8_t forwarded[] = { 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x17, 0x19, 0x1a,
	                              0x1c, 0x1d, 0x1e, 0x1f, 0x20, 0x21, 0x22, 0x23 };
	for (uint8_t a : forwarded)
	{
		SCOPED_TRACE(a);
		const uint8_t v = uint8_t(0x41 + a);
		sys_poke(m, a, v);
		EXPECT_EQ(core_reg(m, sm8500_register_index(a)), v);
		EXPECT_EQ(sys_peek(m, a), v);
		EXPECT_EQ(gamecom_internal_registers[a], 0) << "not stored in the block";
	}
	EXPECT_EQ(sm8500_register_index(0x10), 13);
	EXPECT_EQ(sm8500_register_index(0x23), 30);
	// the reset's writes, the block's own registers and their masks
	EXPECT_EQ(sys_peek(m, 0x2b), 0xff);
	EXPECT_EQ(sys_peek(m, 0x2d), 0x42);
	EXPECT_EQ(sys_peek(m, 0x5f), 0x38);
	sys_poke(m, 0x30, 0x9c);
	EXPECT_EQ(gamecom_internal_registers[0x30], 0x9c);
	sys_poke(m, 0x3c, 0xff);
	EXPECT_EQ(sys_peek(m, 0x3c), 0x7f);
	sys_poke(m, 0x54, 0x7f);
	EXPECT_EQ(sys_peek(m, 0x54), 0x40);
	sys_poke(m, 0x29, 0x12);
	EXPECT_NE(m.log().find("Write to reserved address (0x29). Value written: 0x12"), std::string::npos) << m.log();
	sys_poke(m, 0x24, 0x00);
	EXPECT_NE(m.log().find("Write to MMU0"), std::string::npos);
}

/* ----- keypad and stylus ----- */

TEST(GamecomKeypad, ButtonsAndTheStylusScan)
{
	sys_machine m("gamecom", gc_setup(halting_rom()));
	m.press(ITEM_ID_M);   // "Menu", IN0 bit 4
	m.press(ITEM_ID_N);   // "Power(?)", IN2 bit 0
	m.run_frames(1);
	sys_poke(m, 0x15, 0xff);
	sys_poke(m, 0x16, 0x7f);
	EXPECT_EQ(sys_peek(m, 0x14), 0xef) << "IN0";
	EXPECT_EQ(sys_peek(m, 0x15), 0xff) << "IN1 in bits 0-1";
	sys_poke(m, 0x14, 0x00);
	sys_poke(m, 0x16, 0xff);
	EXPECT_EQ(sys_peek(m, 0x14), 0x02) << "IN2 in bits 0-1";
	EXPECT_EQ(sys_peek(m, 0x15), 0xff);

	// the stylus pressed at its default (100, 80): column 6, row 5
	m.press(ITEM_ID_Z);
	m.run_frames(1);
	sys_poke(m, 0x15, 0xfb);
	sys_poke(m, 0x16, 0xff);   // column 0 samples the stylus
	EXPECT_EQ(sys_peek(m, 0x14), 0xff);
	sys_poke(m, 0x15, 0xfc);
	sys_poke(m, 0x15, 0xff);
	sys_poke(m, 0x16, 0xfe);   // column 6
	EXPECT_EQ(sys_peek(m, 0x14), 0xdf);
	EXPECT_EQ(sys_peek(m, 0x15) & 3, 3);
	sys_poke(m, 0x16, 0xfd);   // column 7
	EXPECT_EQ(sys_peek(m, 0x14), 0xff);

	// lifted: column 0 forgets it
	m.press(ITEM_ID_Z, false);
	m.run_frames(1);
	sys_poke(m, 0x15, 0xfb);
	sys_poke(m, 0x16, 0xff);
	sys_poke(m, 0x15, 0xff);
	sys_poke(m, 0x16, 0xfe);
	EXPECT_EQ(sys_peek(m, 0x14), 0xff);
}

/* ----- banks and cartridges ----- */

TEST(GamecomBanks, RomBanksAndTheSelectedCartridge)
{
	const std::vector<uint8_t> cart = gamecom_cart(0x8000);
	sys_machine m("gamecom", gc_setup(halting_rom(), &cart));
	EXPECT_EQ(sys_peek(m, 0x2001), 0x5a);
	EXPECT_EQ(sys_peek(m, 0x8000), 0x00) << "every bank at ROM 0 after reset";
	sys_poke(m, 0x25, 0x03);
	EXPECT_EQ(sys_peek(m, 0x2000), 0x03);
	sys_poke(m, 0x28, 0x1f);
	EXPECT_EQ(sys_peek(m, 0x8000), 0x1f);
	sys_poke(m, 0x25, 0x20);
	EXPECT_EQ(sys_peek(m, 0x2000), 0x03) << "no cartridge selected: the bank stays";

	sys_poke(m, 0x17, 0x40);
	sys_poke(m, 0x26, 0x21);   // cartridge + 42000h: its bank 1 in the mirror
	for (uint32_t i : { 0u, 0x123u, 0x1fffu })
		EXPECT_EQ(sys_peek(m, 0x4000 + i), cart[0x2000 + i]) << i;
	sys_poke(m, 0x17, 0x80);
	sys_poke(m, 0x26, 0x22);
	EXPECT_EQ(sys_peek(m, 0x4123), cart[0x2123]) << "deselected: the bank stays";
	sys_poke(m, 0x2000, 0x99);
	EXPECT_EQ(sys_peek(m, 0x2000), 0x03) << "banks are read only";
}

TEST(GamecomCartridge, SizesMirroredAndRefused)
{
	struct size_case
	{
		size_t size;
		uint32_t offset;   // where it lands; copies fill the rest from 0
		bool loads;
	};
	for (const size_case &c : { size_case{ 0x8000, 0, true }, size_case{ 0x40000, 0, true },
	                            size_case{ 0x100000, 0, true }, size_case{ 0x1c0000, 0x40000, true },
	                            size_case{ 0x200000, 0, true }, size_case{ 0, 0, false }, size_case{ 0x7fff, 0, false },
	                            size_case{ 0x9000, 0, false }, size_case{ 0x1c0001, 0, false } })
	{
		SCOPED_TRACE(c.size);
		const std::vector<uint8_t> cart = gamecom_cart(c.size);
		if (!c.loads)
		{
			testing::internal::CaptureStderr();
			EXPECT_THROW(sys_machine("gamecom", gc_setup(halting_rom(), &cart)), std::exception);
			const std::string printed = testing::internal::GetCapturedStderr();
			EXPECT_NE(printed.find("Unhandled cart size"), std::string::npos) << printed;
			// from the command line: a failure, and the size in the log
			temp_dir dir;
			const std::vector<uint8_t> internal = halting_rom(), external = gamecom_external_rom();
			ASSERT_TRUE(dir.write("gamecom/internal.bin", std::string(internal.begin(), internal.end())));
			ASSERT_TRUE(dir.write("gamecom/external.bin", std::string(external.begin(), external.end())));
			ASSERT_TRUE(dir.write("cart.bin", std::string(cart.begin(), cart.end())));
			int status = 0;
			const std::string out = sys_drux(dir.path(), "gamecom -rompath . -log -cart cart.bin -video none -nosound "
			                                             "-nothrottle -seconds_to_run 1", &status);
			EXPECT_NE(status, 0) << out;
			EXPECT_NE(out.find("Unhandled cart size"), std::string::npos) << out;
			char logged[64];
			std::snprintf(logged, sizeof(logged), "Error loading cartridge: Invalid file size 0x%X\r\n", unsigned(c.size));
			EXPECT_NE(dir.read("error.log").find(logged), std::string::npos);
			continue;
		}
		sys_machine m("gamecom", gc_setup(halting_rom(), &cart));
		const uint8_t *region = memory_region_base(m, "user2");
		if (c.offset != 0)
		{
			EXPECT_EQ(std::memcmp(region + c.offset, cart.data(), c.size), 0);
			EXPECT_EQ(region[0], 0xff);
			EXPECT_EQ(region[c.offset - 1], 0xff);
			continue;
		}
		int copies = 0;
		for (size_t at = 0; at < 0x200000; at += c.size)
			copies += std::memcmp(region + at, cart.data(), c.size) == 0;
		EXPECT_EQ(copies, int(0x200000 / c.size));
	}
}

// From a software list the "rom" area's size decides: 8000h loads and fills
// the 2 MB, 9000h is refused.
TEST(GamecomCartridge, SoftwareListAreas)
{
	for (const size_t size : { size_t(0x8000), size_t(0x9000) })
	{
		SCOPED_TRACE(size);
		temp_dir dir;
		const std::vector<uint8_t> cart = gamecom_cart(size), internal = halting_rom(), external = gamecom_external_rom();
		char crc[16];
		std::snprintf(crc, sizeof(crc), "%08x", unsigned(crc32(0, cart.data(), unsigned(cart.size()))));
		dir.write("gamecom/internal.bin", std::string(internal.begin(), internal.end()));
		dir.write("gamecom/external.bin", std::string(external.begin(), external.end()));
		dir.write("gamecom/game/game.bin", std::string(cart.begin(), cart.end()));
		dir.write("hash/gamecom.xml",
		          "<?xml version=\"1.0\"?>\n<softwarelist name=\"gamecom\" description=\"Game.com\">\n"
		          "<software name=\"game\"><description>Game</description><year>1997</year><publisher>Us</publisher>\n"
		          "<part name=\"cart\" interface=\"gamecom_cart\"><dataarea name=\"rom\" size=\"" +
		              std::to_string(size) + "\">\n<rom name=\"game.bin\" size=\"" + std::to_string(size) +
		              "\" crc=\"" + crc + "\" sha1=\"" + std::string(40, '0') +
		              "\" offset=\"0\"/>\n</dataarea></part></software>\n</softwarelist>\n");
		sys_setup how;
		how.options = { { "rompath", dir.path() }, { "hashpath", dir.path() + "/hash" }, { "cart", "game" } };
		if (size == 0x8000)
		{
			sys_machine m("gamecom", how);
			const uint8_t *region = memory_region_base(m, "user2");
			EXPECT_EQ(std::memcmp(region, cart.data(), size), 0);
			EXPECT_EQ(std::memcmp(region + 0x1f8000, cart.data(), size), 0);
			continue;
		}
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("gamecom", how), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find("Unhandled cart size"), std::string::npos) << printed;
	}
}

/* ----- timers and the clock ----- */

TEST(GamecomTimers, PrescaleAndLimit)
{
	sys_machine m("gamecom", gc_setup(halting_rom()));
	struct timer_case
	{
		uint8_t control, limit, count_at;   // count at 51h/53h after the first call
		int line, first, then, every;
	};
	for (const timer_case &c : { timer_case{ 0x50, 3, 0x51, SM8500_TIM0_INT, 5, 1, 6 },
	                             timer_case{ 0x52, 2, 0x53, SM8500_TIM1_INT, 2047, 1, 2048 } })
	{
		SCOPED_TRACE(c.line);
		const int before = queued(m, c.line);
		sys_poke(m, uint8_t(c.control + 1), c.limit);
		sys_poke(m, c.control, c.line == SM8500_TIM0_INT ? 0x80 : 0x81);   // on; prescale 2, 1024
		gamecom_update_timers(m.cpu(), c.first);
		EXPECT_EQ(queued(m, c.line), before) << "not yet";
		EXPECT_EQ(sys_peek(m, c.count_at), c.limit - 1);
		gamecom_update_timers(m.cpu(), c.then);
		EXPECT_EQ(queued(m, c.line), before + 2) << "asserted and released";
		EXPECT_EQ(cpu_get_class_data(m.cpu())->input[c.line].event_queue[before] & 0xff, ASSERT_LINE);
		EXPECT_EQ(sys_peek(m, c.count_at), 0);
		gamecom_update_timers(m.cpu(), c.every);
		EXPECT_EQ(queued(m, c.line), before + 4) << "and again";
		sys_poke(m, c.control, 0x00);
		gamecom_update_timers(m.cpu(), 100000);
		EXPECT_EQ(queued(m, c.line), before + 4) << "off";
	}
}

TEST(GamecomClock, AfterOneSecondThenEverySixty)
{
	sys_machine m("gamecom", gc_setup(halting_rom()));
	sys_poke(m, 0x54, 0xc0);
	const attotime start = m.now();
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100 * 99));
	EXPECT_EQ(sys_peek(m, 0x54), 0xc0);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 50));
	EXPECT_EQ(sys_peek(m, 0x54), 0xc1);
	EXPECT_EQ(core_reg(m, SM8500_IR0) & 0x80, 0x80) << "line 7 requested";
	m.run_for(attotime_subtract(attotime_make(60, ATTOSECONDS_PER_SECOND / 100 * 99), attotime_subtract(m.now(), start)));
	EXPECT_EQ(sys_peek(m, 0x54), 0xc1);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 50));
	EXPECT_EQ(sys_peek(m, 0x54), 0xc2);
	// bits 0-5 wrap inside themselves
	sys_poke(m, 0x54, 0x3f);
	EXPECT_EQ(sys_peek(m, 0x54), 0x00) << "off: bits 6-7 kept";
}

/* ----- the LCD DMA engine ----- */

class GamecomDma : public testing::Test
{
protected:
	void SetUp() override { m.reset(new sys_machine("gamecom", gc_setup(halting_rom()))); }

	// The registers 35h-3Dh (source X, Y, width, height, destination X, Y,
	// palette, ROM bank, halves), then 34h; the transfer runs at the next
	// call of the DMA routine.
	void dma(uint8_t control, const std::vector<uint8_t> &regs)
	{
		for (size_t i = 0; i < regs.size(); i++)
			sys_poke(*m, uint8_t(0x35 + i), regs[i]);
		sys_poke(*m, 0x34, control);
		gamecom_handle_dma(m->cpu(), 1);
	}

	std::unique_ptr<sys_machine> m;
};

TEST_F(GamecomDma, ZeroWidthAndHeightCopyOnePixel)
{
	std::memset(gamecom_vram + 0x2000, 0xff, 0x2000);
	const int before = queued(*m, SM8500_DMA_INT);
	dma(0x81, { 0, 0, 0, 0, 0, 0, 0xe4, 0, 0x01 });
	EXPECT_EQ(gamecom_vram[0], 0xc0);
	EXPECT_EQ(gamecom_vram[1], 0x00);
	EXPECT_EQ(gamecom_vram[40], 0x00);
	EXPECT_EQ(queued(*m, SM8500_DMA_INT), before + 2) << "line 1 at the end";
	gamecom_handle_dma(m->cpu(), 1);
	EXPECT_EQ(queued(*m, SM8500_DMA_INT), before + 2) << "once";
}

TEST_F(GamecomDma, ZeroSourceWithoutOverwriteMapsTheDestination)
{
	std::memset(gamecom_vram, 0x1b, 0x2000);   // pixels 0, 1, 2, 3
	// palette 39h: 0 -> 1, 1 -> 2, 2 -> 3, 3 -> 0; x 4-11 of lines 2-3
	dma(0x80, { 0, 0, 7, 1, 4, 2, 0x39, 0, 0x01 });
	for (int line = 0; line < 5; line++)
		for (int b = 0; b < 4; b++)
		{
			const bool inside = line >= 2 && line <= 3 && b >= 1 && b <= 2;
			EXPECT_EQ(gamecom_vram[line * 40 + b], inside ? 0x6c : 0x1b) << line << " " << b;
		}
}

TEST_F(GamecomDma, OverwriteThroughPalette1BInverts)
{
	std::memset(gamecom_vram + 0x2000, 0x1b, 0x2000);
	dma(0x81, { 0, 0, 159, 0, 0, 0, 0x1b, 0, 0x01 });
	for (int b = 0; b < 40; b++)
		EXPECT_EQ(gamecom_vram[b], 0xe4) << b;
	EXPECT_EQ(gamecom_vram[40], 0x00);
}

// Rectangles whole bytes wide and not, each pixel against a model: with
// overwrite off the pixels under a source 0 go through the palette too.
TEST_F(GamecomDma, MixedPixelsAgainstAModel)
{
	struct rect_case { uint8_t sx, dx, width; bool overwrite; };
	for (const rect_case &c : { rect_case{ 0, 0, 15, false }, rect_case{ 0, 0, 15, true }, rect_case{ 1, 6, 9, false },
	                            rect_case{ 4, 2, 13, true } })
	{
		SCOPED_TRACE(int(c.sx) * 1000 + c.dx * 10 + c.overwrite);
		for (int i = 0; i < 0x2000; i++)
		{
			gamecom_vram[i] = uint8_t(i * 5 + 3);
			gamecom_vram[0x2000 + i] = uint8_t(i * 11 + i / 7);
		}
		std::vector<uint8_t> want(gamecom_vram, gamecom_vram + 0x2000);
		const uint8_t palette = 0x2d, lines = 3;
		auto pixel = [](const uint8_t *m, int line, int x) { return (m[line * 40 + x / 4] >> (6 - 2 * (x & 3))) & 3; };
		for (int line = 0; line < lines; line++)
			for (int x = 0; x <= c.width; x++)
			{
				const int s = pixel(gamecom_vram + 0x2000, line + 1, c.sx + x);
				const int dx = c.dx + x, shift = 6 - 2 * (dx & 3);
				uint8_t &b = want[size_t((line + 2) * 40 + dx / 4)];
				const int v = (s == 0 && !c.overwrite) ? (palette >> (2 * ((b >> shift) & 3))) & 3 : (palette >> (2 * s)) & 3;
				b = uint8_t((b & ~(3 << shift)) | v << shift);
			}
		dma(uint8_t(c.overwrite ? 0x81 : 0x80), { c.sx, 1, c.width, uint8_t(lines - 1), c.dx, 2, palette, 0, 0x01 });
		EXPECT_EQ(std::vector<uint8_t>(gamecom_vram, gamecom_vram + 0x2000), want);
	}
}

TEST_F(GamecomDma, DecrementXWalksTheSourceBackwards)
{
	gamecom_vram[0x2000] = 0x1b;
	dma(0x89, { 3, 0, 3, 0, 0, 0, 0xe4, 0, 0x01 });
	EXPECT_EQ(gamecom_vram[0], 0xe4);
	EXPECT_NE(m->log().find("TODO: Decrement-x and decrement-y are not supported yet"), std::string::npos);
}

TEST_F(GamecomDma, ModesAndLineLengths)
{
	const std::vector<uint8_t> rom = gamecom_external_rom();
	// 2: ROM bank 2 (16 KB units), 64 bytes a line, to the second half
	dma(0x83, { 0, 1, 3, 0, 0, 0, 0xe4, 2, 0x02 });
	EXPECT_EQ(gamecom_vram[0x2000], rom[0x8000 + 64]);
	// a cartridge bank with none selected keeps the source as it was
	dma(0x83, { 4, 1, 3, 0, 4, 0, 0xe4, 0x20, 0x02 });
	EXPECT_EQ(gamecom_vram[0x2001], rom[0x8000 + 65]);
	// 4: extended RAM to video RAM, 64 bytes a line
	gamecom_extram[64 + 2] = 0x5a;
	dma(0x85, { 8, 1, 3, 0, 0, 3, 0xe4, 0, 0x00 });
	EXPECT_EQ(gamecom_vram[3 * 40], 0x5a);
	// 6: video RAM to extended RAM, 50 bytes a source line (31h bit 5)
	sys_poke(*m, 0x31, 0x20);
	gamecom_vram[50 + 1] = 0xc3;
	dma(0x87, { 4, 1, 3, 0, 0, 2, 0xe4, 0, 0x00 });
	EXPECT_EQ(gamecom_extram[128], 0xc3);
}

// A mode-2 transfer from a cartridge bank with no cartridge selected reads
// the source the transfer before left: video RAM after a mode 0, the
// extended RAM (within its 8 KB) after a mode 4.
TEST_F(GamecomDma, CartridgeBankWithNoneSelectedKeepsTheSource)
{
	for (int i = 0; i < 0x2000; i++)
		gamecom_vram[0x2000 + i] = uint8_t(i * 7 + 1);
	dma(0x81, { 0, 0, 3, 0, 0, 0, 0xe4, 0, 0x01 });   // mode 0 from the second half
	dma(0x83, { 4, 1, 3, 0, 4, 0, 0xe4, 0x20, 0x00 });
	EXPECT_EQ(gamecom_vram[1], gamecom_vram[0x2000 + 65]) << "64 bytes a line from the second half";
	gamecom_extram[0] = 0x96;
	gamecom_extram[64] = 0x69;
	dma(0x85, { 0, 1, 3, 0, 0, 2, 0xe4, 0, 0x00 });   // mode 4
	EXPECT_EQ(gamecom_vram[80], 0x69);
	dma(0x83, { 0, 0x80, 3, 0, 0, 3, 0xe4, 0x20, 0x00 });   // line 128: offset 2000h wraps
	EXPECT_EQ(gamecom_vram[120], 0x96);
}

/* ----- the display ----- */

// The picture of a video-RAM half: screen column x is line x, row y its
// pixel y, through the pens of pixel values 0-3.
sys_picture lcd_picture(const uint8_t *half, const uint8_t (&pens)[4])
{
	return sys_computed_picture(200, 160, [&](int x, int y) {
		return pen_colours[pens[(half[x * 40 + y / 4] >> (6 - 2 * (y & 3))) & 3]];
	});
}

TEST(GamecomLcd, PicturesThroughTheGreyMappings)
{
	sys_machine m("gamecom", gc_setup(halting_rom()));
	for (int i = 0; i < 0x2000; i++)
		gamecom_vram[i] = uint8_t(i * 7 + i / 40);
	struct mapping { uint8_t control; uint8_t pens[4]; };
	for (const mapping &c : { mapping{ 0x80, { 4, 3, 2, 0 } }, mapping{ 0x90, { 4, 3, 1, 0 } },
	                          mapping{ 0xb0, { 4, 2, 1, 0 } } })
	{
		SCOPED_TRACE(c.control);
		sys_poke(m, 0x30, c.control);
		m.run_frames(2);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), lcd_picture(gamecom_vram, c.pens)), "");
	}
	// display off: the column of the line reached turns black, the counter stays
	const sys_picture on = sys_frame(m);
	sys_poke(m, 0x30, 0x30);
	m.run_frames(2);
	const sys_picture off = sys_frame(m);
	ASSERT_EQ(off.width, 200);
	int changed = 0;
	for (int x = 0; x < 200; x++)
	{
		bool same = true, black = true;
		for (int y = 0; y < 160; y++)
		{
			same = same && off.at(x, y) == on.at(x, y);
			black = black && (off.at(x, y) & 0xffffff) == 0;
		}
		if (!same)
		{
			changed++;
			EXPECT_TRUE(black) << x;
		}
	}
	EXPECT_EQ(changed, 1);
}

TEST(GamecomLcd, HalfSwitchesAtTheNextLineZero)
{
	sys_machine m("gamecom", gc_setup(halting_rom()));
	std::memset(gamecom_vram, 0x55, 0x2000);          // value 1: pen 3
	std::memset(gamecom_vram + 0x2000, 0xaa, 0x2000);  // value 2: pen 2
	sys_poke(m, 0x30, 0x80);
	m.run_frames(2);
	const attotime frame = video_screen_get_frame_period(m.get()->primary_screen);
	m.run_for(attotime_divide(frame, 2));
	sys_poke(m, 0x30, 0xc0);
	m.run_for(attotime_divide(frame, 4));
	bitmap_t *bitmap = m.get()->generic.tmpbitmap;
	for (int x = 0; x < 200; x++)
		EXPECT_EQ(*bitmap_addr16(bitmap, 0, x), 3) << "still the first half, column " << x;
	m.run_frames(2);
	for (int x = 0; x < 200; x++)
		EXPECT_EQ(*bitmap_addr16(bitmap, 0, x), 2) << "the second half, column " << x;
}

/* ----- programs ----- */

// The CPU sets up a full-screen copy from ROM bank 0, takes the DMA's
// interrupt and reports through the status block (DE B0 61 after it); the
// LCD shows the ROM's pixels.
std::vector<uint8_t> dma_program_rom()
{
	const uint16_t handler = 0x1800;
	sm8500_code main(GAMECOM_MAIN);
	main.store(STATUS + 1, 0xde).store(STATUS + 2, 0xb0).store(STATUS + 3, 0x61).store(STATUS + 4, 0);
	main.store(STATUS, 0x80);
	main.mov_R(0x30, 0x80).mov_R(0x10, 0x02);
	main.mov_R(0x35, 0).mov_R(0x36, 0).mov_R(0x37, 159).mov_R(0x38, 199);
	main.mov_R(0x39, 0).mov_R(0x3a, 0).mov_R(0x3b, 0xe4).mov_R(0x3c, 0).mov_R(0x3d, 0);
	main.ei().mov_R(0x34, 0x83);
	main.halt().raw({ 0xd8, 0xfd });
	sm8500_code dma(handler);
	dma.store(STATUS, 0x00).iret();
	return gamecom_internal_rom(main, { { SM8500_DMA_INT, handler } }, { dma });
}

// The LCD after the DMA program's copy of the external ROM's picture.
sys_picture dma_program_picture()
{
	const std::vector<uint8_t> rom = gamecom_external_rom();
	const uint8_t pens[4] = { 4, 3, 2, 0 };
	return sys_computed_picture(200, 160, [&](int x, int y) {
		return pen_colours[pens[(rom[size_t(x) * 64 + size_t(y / 4)] >> (6 - 2 * (y & 3))) & 3]];
	});
}

TEST(GamecomProgram, DmaFromRomShownOnTheLcd)
{
	sys_machine m("gamecom", gc_setup(dma_program_rom()));
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	m.run_frames(2);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), dma_program_picture()), "");
}

TEST(GamecomProgram, SysrunStopsOnTheStatusByte)
{
	temp_dir dir;
	const std::vector<uint8_t> internal = dma_program_rom(), external = gamecom_external_rom();
	ASSERT_TRUE(dir.write("gamecom/internal.bin", std::string(internal.begin(), internal.end())));
	ASSERT_TRUE(dir.write("gamecom/external.bin", std::string(external.begin(), external.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "gamecom -rompath . -status 300"));
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), "gamecom -rompath . -video none -nosound -nothrottle -seconds_to_run 1", &status);
	ASSERT_EQ(status, 0) << out;
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/gamecom/final.png"), dma_program_picture()),
	          "");
}

// The bench's program copies a frame about 60 times a second.
TEST(GamecomProgram, BenchProgramCopiesEveryFrame)
{
	sys_machine m("gamecom", gc_setup(gamecom_bench_rom()));
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 5));
	// R90h counts the copies modulo 16: 12 or 13 in a fifth of a second
	EXPECT_GE(sys_peek(m, 0x90), 11);
	EXPECT_LE(sys_peek(m, 0x90), 13);
}

} // namespace
