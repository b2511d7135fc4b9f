// The Pyldin-601 and 601A on the 6800 BIOS of pyldinrom.h: the text rows of
// both models with their cursors, the graphics rows, the RAM disk's
// wrapping address, ROM-disk pages, the key check and the frame timer.
#include "floppytest.h"
#include "pyldinrom.h"
#include "systest.h"

#include "drux/devices/flopdrv.h"
#include "emu/driver.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> rom_disk(int n, size_t size)
{
	std::vector<uint8_t> bytes(size);
	for (size_t i = 0; i < size; i++)
		bytes[i] = uint8_t(n * 0x40 + (i >> 13) + (i & 0x0f));
	return bytes;
}

sys_setup pyldin_setup(bool model_a, const std::vector<sys_setup::medium> &media = {})
{
	std::vector<uint8_t> bios = sys_assemble(ASM_6800, pyldinrom::bios_source(), 0xf000);
	EXPECT_EQ(bios.size(), 0x1000u);
	sys_setup how;
	how.roms = { { model_a ? "bios_a.rom" : "bios.rom", bios },
		         { model_a ? "video_a.rom" : "video.rom", pyldinrom::font(model_a ? 0x1000 : 0x800) },
		         { "keyboard.rom", pyldinrom::keyboard_rom() },
		         { "rom0.rom", rom_disk(0, 0x10000) },
		         { "rom1.rom", rom_disk(1, 0x10000) },
		         { "rom2.rom", rom_disk(2, 0x8000) },
		         { "rom3.rom", rom_disk(3, 0x8000) },
		         { "rom4.rom", rom_disk(4, 0x8000) } };
	how.media = media;
	return how;
}

bool run_to_phase(sys_machine &m, uint8_t phase)
{
	for (int i = 0; i < 50 && sys_peek(m, pyldinrom::kPhase) != phase; i++)
		m.run_frames(1);
	return sys_peek(m, pyldinrom::kPhase) == phase;
}

// 80 x 25 cells of 8 lines, code (80r + c) AND FF; the cursor cell (85 on
// the 601A, two cells left of it on the 601) solid.
sys_picture text_screen(bool model_a)
{
	return sys_computed_picture(640, 200, [model_a](int x, int y) {
		const int r = y / 8, c = x / 8, ra = y % 8;
		const uint8_t k = uint8_t(r * 80 + c);
		uint8_t pattern;
		if (r * 80 + c == pyldinrom::kCursor - (model_a ? 0 : 2))
			pattern = 0xff;
		else if (model_a)
			pattern = pyldinrom::font_byte(((k * 16) & 0xfff) | ra);
		else
			pattern = pyldinrom::font_byte(uint8_t((k << 1) | (k >> 7)) * 8 + ra);
		return ((pattern >> (7 - x % 8)) & 1) ? 0x00ff00u : 0u;
	});
}

sys_picture graphics_screen()
{
	return sys_computed_picture(640, 200, [](int x, int y) {
		const int r = y / 8, ra = y % 8;
		const uint8_t pattern = pyldinrom::graphics_byte((((r * 80 * 8) | ra) + 8 * (x / 8)) & 0xffff);
		return ((pattern >> (7 - x % 8)) & 1) ? 0x00ff00u : 0u;
	});
}

TEST(Pyldin, Records)
{
	sys_expect_record("pyl601", "0", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "Pyldin-601", "Mikroelektronika", "1989", "keyboard.rom", "rom4.rom", "video.rom" });
	sys_expect_record("pyl601a", "pyl601", GAME_NOT_WORKING | GAME_NO_SOUND, { "Pyldin-601A", "bios_a.rom" });
}

TEST(Pyldin, TextAndGraphicsRows)
{
	for (bool model_a : { false, true })
	{
		SCOPED_TRACE(model_a ? "pyl601a" : "pyl601");
		sys_machine m(model_a ? "pyl601a" : "pyl601", pyldin_setup(model_a));
		ASSERT_TRUE(run_to_phase(m, 1));
		m.run_frames(1);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), text_screen(model_a)), "");
		EXPECT_EQ(sys_peek(m, 0xf000), 0x0f) << "the BIOS reads; its writes went to the RAM under it";
		sys_poke(m, pyldinrom::kGo, 1);
		ASSERT_TRUE(run_to_phase(m, 2));
		m.run_frames(1);
		EXPECT_EQ(sys_peek(m, 0xe629), 0x20);
		EXPECT_EQ(sys_peek(m, 0xe62d), 0x20);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), graphics_screen()), "");
	}
}

// 0x0F, 0xFF, 0xFF: the BIOS's A5 at 7FFFF, then 5A at 00000 after the wrap.
TEST(Pyldin, RamDiskAddressWraps)
{
	sys_machine m("pyl601", pyldin_setup(false));
	ASSERT_TRUE(run_to_phase(m, 1));
	sys_poke(m, 0xe680, 0x0f);
	sys_poke(m, 0xe681, 0xff);
	sys_poke(m, 0xe682, 0xff);
	EXPECT_EQ(sys_peek(m, 0xe683), 0xa5);
	EXPECT_EQ(sys_peek(m, 0xe683), 0x5a);
	EXPECT_EQ(sys_peek(m, 0xe683), 0x00);
	// bits 4-7 of the page are not an address: 0xFF is page 0x0F
	sys_poke(m, 0xe680, 0xff);
	sys_poke(m, 0xe681, 0xff);
	sys_poke(m, 0xe682, 0xff);
	EXPECT_EQ(sys_peek(m, 0xe683), 0xa5);
	const std::vector<uint8_t> ram = sys_main_ram(m);
	ASSERT_EQ(ram.size(), 0x90000u);
	EXPECT_EQ(ram[0x8ffff], 0xa5);
	EXPECT_EQ(ram[0x10000], 0x5a);
}

// Page (d AND 7) + 8 x ((d >> 4) mod 5) with bit 3; RAM with it clear. Page
// 31 is the upper copy of rom3.rom on the 601, erased on the 601A.
TEST(Pyldin, RomDiskPages)
{
	for (bool model_a : { false, true })
	{
		SCOPED_TRACE(model_a ? "pyl601a" : "pyl601");
		sys_machine m(model_a ? "pyl601a" : "pyl601", pyldin_setup(model_a));
		ASSERT_TRUE(run_to_phase(m, 1));
		sys_poke(m, 0xc000, 0x77);
		const struct
		{
			uint8_t page;
			int value;
		} rows[] = {
			{ 0x5b, 0x00 + 3 },                   // page 3: rom0 offset 6000
			{ 0x3f, model_a ? 0xff : 0xc0 + 3 },  // page 31: rom3 offset 6000 again
			{ 0x19, 0x40 + 1 },                   // page 9: rom1 offset 2000
			{ 0x4c, model_a ? 0xff : 0x00 },     // (4 mod 5) x 8 + 4 = 36: the upper copy of rom4
			{ 0x0f, 0x00 + 7 },
		};
		for (const auto &r : rows)
		{
			sys_poke(m, 0xe6f0, r.page);
			EXPECT_EQ(sys_peek(m, 0xe6f0), r.page);
			EXPECT_EQ(sys_peek(m, 0xc000), r.value) << std::hex << int(r.page);
		}
		sys_poke(m, 0xe6f0, 0x57);
		EXPECT_EQ(sys_peek(m, 0xc000), 0x77) << "bit 3 clear: RAM";
	}
}

// With no key the check alternates BF and 3F and latches the key ROM byte at
// 3 + 0x7C0; "A" (ROW2 bit 12) gives column 12 and every other row empty.
TEST(Pyldin, KeyCheckAndFrameTimer)
{
	sys_machine m("pyl601", pyldin_setup(false));
	ASSERT_TRUE(run_to_phase(m, 1));
	const uint8_t first = sys_peek(m, 0xe62a);
	const uint8_t second = sys_peek(m, 0xe62a);
	EXPECT_TRUE((first == 0xbf && second == 0x3f) || (first == 0x3f && second == 0xbf)) << int(first);
	EXPECT_EQ(sys_peek(m, 0xe628), pyldinrom::keyboard_byte(0x7c3));
	m.press(ITEM_ID_A);
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, pyldinrom::kCode), pyldinrom::keyboard_byte(3 + 4 * 12 + 0x40 + 0x80 + 0x100 + 0x400));
	m.press(ITEM_ID_LSHIFT);
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, pyldinrom::kCode), pyldinrom::keyboard_byte(2 + 4 * 12 + 0x40 + 0x80 + 0x100 + 0x400));
	// the frame interrupt's flag, read once
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, 0xe62b), 0xb7);
	EXPECT_EQ(sys_peek(m, 0xe62b), 0x37);
	EXPECT_EQ(sys_peek(m, 0xe6e0), 0xff) << "unmapped";
}

// The floppy register: the motor of the drive bit 2 selects runs while bit
// 3 is set (the motor line is active low); the other drive keeps its own.
TEST(Pyldin, FloppyMotorOfTheSelectedDriveRunsWhileBit3IsSet)
{
	const std::string disk = dsk_image([](int s, int i) { return uint8_t(s + i); });
	sys_machine m("pyl601", pyldin_setup(false, { { "flop1", "a.dsk", disk }, { "flop2", "b.dsk", disk } }));
	ASSERT_TRUE(run_to_phase(m, 1));
	const struct { uint8_t data; int line0, line1; } steps[] = {
		{ 0x09, 0, 1 }, { 0x0d, 0, 0 }, { 0x01, 1, 0 }, { 0x05, 1, 1 },
	};
	for (const auto &s : steps)
	{
		sys_poke(m, 0xe6c0, s.data);
		EXPECT_EQ(floppy_drive_get_motor_line(floppy_get_device(m.get(), 0)), s.line0) << int(s.data);
		EXPECT_EQ(floppy_drive_get_motor_line(floppy_get_device(m.get(), 1)), s.line1) << int(s.data);
	}
}

// Odd-sized floppy images are refused; the floppy register keeps its byte.
TEST(PyldinBadInput, FloppyImagesOfOddSizes)
{
	for (size_t size : { size_t(0), size_t(1000), size_t(737281) })
	{
		SCOPED_TRACE(size);
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("pyl601", pyldin_setup(false, { { "flop1", "odd.img", std::string(size, '\x33') } })),
		             std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find("Invalid image"), std::string::npos) << printed;
	}
	sys_machine m("pyl601", pyldin_setup(false));
	ASSERT_TRUE(run_to_phase(m, 1));
	sys_poke(m, 0xe6c0, 0x0d);
	EXPECT_EQ(sys_peek(m, 0xe6c0), 0x0d);
}

} // namespace
