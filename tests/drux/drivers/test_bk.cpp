// The Elektronika BK-0010 family, MK-85 and MK-90 on the stand-in ROMs of
// bkerom.h: the bitmap and its roll register, the keyboard scan with its
// shifts and two vectors, the register page, the FDD map and its drive
// select, and the pocket computers' start modes and ROM windows.
#include "bkerom.h"
#include "systest.h"

#include "drux/drivers/bk.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/runloop.h"

#include <gtest/gtest.h>

namespace {

sys_setup bk_setup()
{
	sys_setup how;
	how.roms = { { "monit10.rom", bk0010_rom() } };
	return how;
}

uint16_t word(sys_machine &m, offs_t a)
{
	return memory_read_word_16le(m.program(), a);
}

// Runs until the stand-in has drawn its bitmap (about 20 frames).
bool bk_drawn(sys_machine &m)
{
	// The ready word is polled between single frames, so the wait ends on the first frame that
	// shows it, and 50 frames bound it if the program hangs.
	for (int frame = 0; frame < 50 && word(m, BK_READY) != 052525; frame++)
		m.run_frames(1);
	return word(m, BK_READY) == 052525;
}

// The picture of the stand-in's bitmap with the roll register at scroll.
sys_picture bk_picture(int scroll)
{
	return sys_computed_picture(512, 256, [scroll](int x, int y) {
		const int line = ((scroll - 728 + y) % 256 + 256) % 256;
		// Each line is 32 words of 16 pixels with bit 0 leftmost. At scroll 728, x 17 on the top
		// line is bit 1 of word 1.
		return ((bk_bitmap_word(line * 32 + x / 16) >> (x % 16)) & 1) ? 0xffffffu : 0u;
	});
}

TEST(Bk, Records)
{
	struct row
	{
		const char *name, *parent, *description, *year;
		uint32_t    flags;
	};
	const row rows[] = {
		{ "bk0010", "0", "BK-0010", "1985", 0 },
		{ "bk001001", "bk0010", "BK-0010.01", "1986", 0 },
		{ "bk0010fd", "bk0010", "BK-0010 FDD", "1986", GAME_NOT_WORKING },
		{ "bk0011m", "bk0010", "BK-0011M", "1986", GAME_NOT_WORKING },
		{ "mk85", "0", "MK-85", "1986", GAME_NOT_WORKING | GAME_NO_SOUND },
		{ "mk90", "0", "MK-90", "1988", GAME_NOT_WORKING | GAME_NO_SOUND },
	};
	for (const row &r : rows)
	{
		const game_driver *driver = driver_find_by_name(r.name);
		// An assertion, since the lines below dereference the record.
		ASSERT_NE(driver, nullptr) << r.name;
		EXPECT_STREQ(driver->parent, r.parent) << r.name;
		EXPECT_STREQ(driver->description, r.description) << r.name;
		EXPECT_STREQ(driver->year, r.year) << r.name;
		EXPECT_STREQ(driver->manufacturer, "Elektronika") << r.name;
		EXPECT_EQ(driver->flags, r.flags) << r.name << ": no save states";
	}
	const std::vector<sys_rom_file> bk0011m = sys_rom_set(driver_find_by_name("bk0011m"));
	ASSERT_EQ(bk0011m.size(), 5u);
	EXPECT_EQ(bk0011m[4].name, "disk_327.rom");
}

TEST(Bk, DrawsTheBitmapAndRollsIt)
{
	sys_machine m("bk0010", bk_setup());
	ASSERT_TRUE(bk_drawn(m)) << "the stand-in did not finish";
	EXPECT_EQ(word(m, BK_PRESS_BEFORE), 0x80a0) << "no key pending, the tape at 0";
	EXPECT_EQ(word(m, 0xffb4), 728) << "the roll register after reset";
	for (int scroll : { 728, 729, 727, 728 + 255, 0 })
	{
		memory_write_word_16le(m.program(), 0xffb4, uint16_t(scroll));
		// The new roll shows only in a frame drawn after the write.
		m.run_frames(1);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), bk_picture(scroll)), "") << "scroll " << scroll;
	}
}

TEST(Bk, KeysInterruptWithTheirCodes)
{
	struct row
	{
		std::vector<input_item_id> keys;
		uint16_t                   code;
		bool                       ctrl;
	};
	// Shift lowers the digit's code by 16 (49 to 33) and raises the letter's by 32 (65 to 97).
	// Control with C still gives 67 but is counted by the other handler.
	const row rows[] = {
		{ { ITEM_ID_A }, 65, false },
		{ { ITEM_ID_1 }, 49, false },
		{ { ITEM_ID_LSHIFT, ITEM_ID_1 }, 33, false },
		{ { ITEM_ID_LSHIFT, ITEM_ID_A }, 97, false },
		{ { ITEM_ID_RSHIFT, ITEM_ID_SLASH }, 63 - 16, false },
		{ { ITEM_ID_SPACE }, 32, false },
		{ { ITEM_ID_ENTER }, 10, false },
		{ { ITEM_ID_LCONTROL, ITEM_ID_C }, 67, true },
	};
	for (const row &r : rows)
	{
		// Each row gets a new machine, because the check that the other counter is still 0 would
		// fail on counts left by an earlier row.
		sys_machine m("bk0010", bk_setup());
		ASSERT_TRUE(bk_drawn(m));
		for (input_item_id key : r.keys)
			m.press(key);
		m.run_frames(2);
		EXPECT_EQ(word(m, BK_KEY_CODE), r.code) << r.code;
		EXPECT_NE(word(m, r.ctrl ? BK_CTRL_COUNT : BK_KEY_COUNT), 0) << r.code;
		EXPECT_EQ(word(m, r.ctrl ? BK_KEY_COUNT : BK_CTRL_COUNT), 0) << r.code;
		if (!r.ctrl)
		{
			EXPECT_EQ(word(m, BK_PRESS_AFTER), 0x80a0) << "the code read clears the pending key";
		}
	}
}

TEST(Bk, TwoKeysOfARowKeepTheCodeButInterrupt)
{
	sys_machine m("bk0010", bk_setup());
	ASSERT_TRUE(bk_drawn(m));
	m.press(ITEM_ID_A);
	m.run_frames(2);
	m.release_all();
	m.run_frames(2);
	// The count is taken two frames after the release, so that an interrupt from A's own press
	// cannot be mistaken for a later one.
	const uint16_t count = word(m, BK_KEY_COUNT);
	EXPECT_EQ(word(m, BK_KEY_CODE), 65);
	m.run_frames(2);
	EXPECT_EQ(word(m, BK_KEY_COUNT), count) << "no key, no interrupt";
	m.press(ITEM_ID_B);
	m.press(ITEM_ID_C);
	m.run_frames(2);
	EXPECT_EQ(word(m, BK_KEY_CODE), 65) << "B and C together are no single key";
	EXPECT_GT(word(m, BK_KEY_COUNT), count) << "but they interrupt";
	// No frame runs between the release and the new presses, so the next scan finds only Left and
	// Z. The expected 8 is Left's code.
	m.release_all();
	m.press(ITEM_ID_LEFT);   // row 1 is scanned first
	m.press(ITEM_ID_Z);
	m.run_frames(2);
	EXPECT_EQ(word(m, BK_KEY_CODE), 8);
}

// A reset clears the status and the roll register only: a key pressed
// while the CPU takes no interrupt (priority 7 from the reset until the
// stand-in has drawn) is still pending after a soft reset.
TEST(Bk, ASoftResetKeepsAnUnreadKey)
{
	sys_machine m("bk0010", bk_setup());
	m.run_frames(1);
	// The rest of the test needs interrupts still held off. Once drawing ends, the program's
	// handler would read the code and clear the pending bit.
	ASSERT_NE(word(m, BK_READY), 052525) << "the stand-in is still drawing";
	m.press(ITEM_ID_A);
	m.run_frames(1);
	m.release_all();
	// A frame with the key up shows that the pending bit outlasts the key itself.
	m.run_frames(1);
	ASSERT_EQ(word(m, 0xffce), 0x80e0) << "the key is pending";
	// With 0 in the roll register, the 728 read later can only come from the reset.
	memory_write_word_16le(m.program(), 0xffb4, 0);
	soft_reset(m, nullptr, 0);
	m.run_frames(1);
	EXPECT_EQ(word(m, 0xffb4), 728);
	EXPECT_EQ(word(m, 0xffce), 0x80e0) << "the key is pending";
	// This read has a side effect: it clears bit 0x40 of the press register, 0x80e0 to 0x80a0. The
	// pending check must therefore come before it.
	EXPECT_EQ(word(m, 0xffb2), 65);
	EXPECT_EQ(word(m, 0xffce), 0x80a0) << "the code read takes it";
}

TEST(Bk, KeyboardStatusKeepsOnlyTheEnableBit)
{
	sys_machine m("bk0010", bk_setup());
	ASSERT_TRUE(bk_drawn(m));
	EXPECT_EQ(word(m, 0xffb0), 0x40) << "the stand-in enabled the interrupt";
	// 0xffbf is every bit except 0x40, so the readback of 0 shows both that the enable bit clears
	// and that no other bit is stored.
	memory_write_word_16le(m.program(), 0xffb0, 0xffbf);
	EXPECT_EQ(word(m, 0xffb0), 0);
	memory_write_word_16le(m.program(), 0xffb0, 0xffff);
	EXPECT_EQ(word(m, 0xffb0), 0x40);
	memory_write_word_16le(m.program(), 0xffce, 0);
	EXPECT_EQ(word(m, 0xffce), 0x80a0) << "writes to the press register are ignored";
}

TEST(Bk, RunnerReadsTheStatus)
{
	temp_dir dir;
	sys_write_rom_set(dir, "bk0010", { { "monit10.rom", bk0010_rom() } });
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "bk0010 -rompath . -status 500"));
}

TEST(Bk, FddMapAndDriveSelect)
{
	sys_machine m("bk0010fd", bk_setup());
	EXPECT_TRUE(bk_drawn(m));
	memory_write_word_16le(m.program(), 0xa000, 0x1234);
	memory_write_word_16le(m.program(), 0xdffe, 0x5678);
	EXPECT_EQ(word(m, 0xa000), 0x1234) << "RAM at A000";
	EXPECT_EQ(word(m, 0xdffe), 0x5678) << "RAM up to DFFF";
	EXPECT_EQ(word(m, 0xf000), 0xffff) << "past the 4 KB floppy ROM";
	EXPECT_EQ(word(m, 0xfe58), 0);
	EXPECT_EQ(word(m, 0xfe5a), 0);
	EXPECT_EQ(bk_selected_drive(), -1);
	// The highest set bit of the low four picks the drive: 0x0007 gives 2 and 0x0009 gives 3. Zero
	// deselects. 0x0100 and 0x8000 have none of those bits and keep the drive of the row before,
	// so the order of the rows matters.
	const struct
	{
		uint16_t data;
		int8_t   drive;
	} rows[] = { { 0x0001, 0 }, { 0x0002, 1 }, { 0x0007, 2 }, { 0x0008, 3 }, { 0x0009, 3 },
		         { 0x0100, 3 }, { 0x0000, -1 }, { 0x0102, 1 }, { 0x8000, 1 } };
	for (const auto &r : rows)
	{
		memory_write_word_16le(m.program(), 0xfe58, r.data);
		EXPECT_EQ(bk_selected_drive(), r.drive) << std::hex << r.data;
	}
}

TEST(Bk, Bk0011mWindowsReadTheFill)
{
	// The ROM is filled with 0x11, so a window that reached it would read 0x1111 and not 0xffff.
	sys_machine m("bk0011m", sys_setup{ {}, {}, { { "bas11m_0.rom", std::vector<uint8_t>(0x4000, 0x11) } } });
	m.run_frames(2);
	for (offs_t a : { 0x8000u, 0x9ffeu, 0xe000u, 0xfdfeu })
		EXPECT_EQ(word(m, a), 0xffff) << std::hex << a;
}

TEST(Mk, Mk85RunsFromZeroWithItsRomSeenTwice)
{
	sys_machine mk85("mk85", sys_setup{ {}, {}, { { "mk85.rom", mk85_rom() } } });
	mk85.run_frames(2);
	EXPECT_EQ(word(mk85, 0x8000), 052525);
	EXPECT_EQ(word(mk85, 0x8002), mk85_rom()[0] | mk85_rom()[1] << 8);
	EXPECT_EQ(word(mk85, 0x8004), word(mk85, 0x8002)) << "the ROM again at 0x4000";
	// The write goes to the ROM's first word, which must still match the copy the program made in
	// RAM.
	memory_write_word_16le(mk85.program(), 0x0000, 0);
	EXPECT_EQ(word(mk85, 0x0000), word(mk85, 0x8002)) << "ROM";
	const uint16_t count = word(mk85, 0x8006);
	mk85.run_frames(1);
	// Only a change is asked for, which also holds if the 16-bit count wraps to a lower value.
	EXPECT_NE(word(mk85, 0x8006), count);
}

TEST(Mk, Mk90RunsFromItsModeWithEitherBasic)
{
	for (const char *bios : { "bas1", "bas2" })
	{
		sys_setup how;
		how.options = { { "bios", bios } };
		// Both BASIC ROMs hold the same program, so either choice starts. The two bytes of the
		// third file read as 0x1234, low byte first, and tell the sets apart: with bas1 the same
		// word reads 0xffff.
		how.roms = { { "mk90ro10.bin", mk90_rom() }, { "mk90ro20.bin", mk90_rom() },
			         { "mk90ro20t.bin", { 0x34, 0x12 } } };
		sys_machine mk90("mk90", how);
		mk90.run_frames(2);
		EXPECT_EQ(word(mk90, 0x0200), 052525) << bios;
		EXPECT_EQ(word(mk90, 0x0202), std::string(bios) == "bas2" ? 0x1234 : 0xffff) << bios;
		EXPECT_NE(word(mk90, 0x0204), 0) << bios;
	}
}

} // namespace
