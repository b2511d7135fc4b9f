// The TO8 and TO8D on a BIOS stand-in of ours (thomto8rom.h): the records,
// the gate array's RAM pages and cartridge window, the light-pen interrupt,
// the palette and video-mode registers and the keyboard's frames.
#include "systest.h"
#include "thomto8rom.h"

#include "drux/drivers/thomson.h"
#include "drux/video/thomson.h"
#include "emu/attotime.h"
#include "emu/crsshair.h"
#include "emu/output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace thomto8rom;

std::vector<uint8_t> filled(size_t n, uint8_t v) { return std::vector<uint8_t>(n, v); }

// BASIC bank k reads 0xB0 + k.
sys_setup to8_setup(const char *ram = nullptr)
{
	sys_setup how;
	// Holds no to8-1.rom; tests that need a distinct second BIOS bank add their own image to the
	// returned setup.
	how.roms = { { "to8-0.rom", bios(false) },         { "basic8-0.rom", filled(0x4000, 0xb0) },
	             { "basic8-1.rom", filled(0x4000, 0xb1) }, { "basic8-2.rom", filled(0x4000, 0xb2) },
	             { "basic8-3.rom", filled(0x4000, 0xb3) } };
	// A null ram leaves the RAM size at the machine's default, on which pages 0 to 31 can be
	// tagged (32 x 16K = 512K).
	if (ram)
		how.options.push_back({ "ramsize", ram });
	return how;
}

// A 64K cartridge: bank k reads 0xC0 + k.
std::string cartridge()
{
	std::string c(0x10000, '\0');
	// Offset 0x8000 / 0x4000 is 2, so the third bank is filled with 0xC2; a read from the window
	// then names the bank behind it.
	for (size_t i = 0; i < c.size(); i++)
		c[i] = char(0xc0 + i / 0x4000);
	return c;
}

// Each RAM page p tagged with p at the start of both halves, through the
// cartridge window (page 0-4 through the video-aware handler).
void tag_pages(sys_machine &m, int pages)
{
	for (int p = 0; p < pages; p++)
	{
		// The low five bits pick the page, 0x20 puts RAM in the window and 0x40 lets writes
		// through. Page 9 is 0x69.
		sys_poke(m, 0xe7e6, uint8_t(0x60 | p));
		sys_poke(m, 0x0000, uint8_t(p));
		// Bit 7 tells the halves apart: page 9 holds 0x09 at its start and 0x89 at 0x2000.
		sys_poke(m, 0x2000, uint8_t(0x80 | p));
	}
	// Takes RAM out of the window again, so that later accesses to 0000-3FFF do not land in the
	// last tagged page.
	sys_poke(m, 0xe7e6, 0);
}

// pia_0 port B direction register (alternate order: E7C9 data, E7CB control).
void set_pia_ddrb(sys_machine &m, uint8_t ddr)
{
	// With control bit 2 clear, the data address reaches the direction register. Setting the bit
	// again at the end gives that address back to the port data; without it, later accesses there
	// would hit the direction register.
	sys_poke(m, 0xe7cb, 0x00);
	sys_poke(m, 0xe7c9, ddr);
	sys_poke(m, 0xe7cb, 0x04);
}

// MC6846 port (DDR E7C2, data E7C3).
void set_timer_port(sys_machine &m, uint8_t data)
{
	// All eight bits become outputs first, so that the data byte drives the whole port.
	sys_poke(m, 0xe7c2, 0xff);
	sys_poke(m, 0xe7c3, data);
}

TEST(ThomsonTo8, Records)
{
	sys_expect_record("to8", "0", 0, { "TO8", "1986", "Thomson", "to8-0.rom", "to8-1.rom", "basic8-3.rom", "nano7.rom" });
	sys_expect_record("to8d", "to8", 0, { "TO8D", "1987", "to8d-0.rom", "to8d-1.rom", "basic8-0.rom" });
	sys_expect_record("to9", "0", 0x40, { "TO9", "1985", "to9.rom", "basic9-3.rom", "soft9-1b.rom", "cq90-028.rom" });
	sys_expect_record("to9p", "0", 0, { "TO9+", "1986", "to9p-0.rom", "basicp-0.rom" });
	sys_expect_record("mo6", "0", 0, { "MO6", "1986", "mo6-0.rom", "basic6-3.rom", "nano5.rom" });
	sys_expect_record("pro128", "mo6", 0, { "Prodest PC 128", "Olivetti / Thomson", "pro128-1.rom", "basico-2.rom" });
	sys_expect_record("mo5nr", "0", 0, { "MO5 NR", "1986", "mo5nr-0.rom", "basicn-0.rom" });
}

TEST(ThomsonTo8, BootsOnItsBiosAndSysrunPasses)
{
	sys_machine m("to8", to8_setup());
	EXPECT_TRUE(sys_run_to_status(m, STATUS));
	EXPECT_EQ(sys_peek(m, 0x0000), 0x39) << "no cartridge: entry 0, the empty cartridge area";
	temp_dir dir;
	// The set holds the first BIOS image alone, so the pass also shows that the run does not
	// depend on the BASIC ROMs or a second BIOS bank.
	sys_write_rom_set(dir, "to8d", { { "to8d-0.rom", bios(false) } });
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "to8d -rompath . -status 6100"));
}

/* ----- RAM pages ----- */

TEST(ThomsonTo8, DataPageFromRegisterOneOnlyWithSys1Bit4)
{
	sys_machine m("to8", to8_setup());
	tag_pages(m, 32);
	sys_poke(m, 0xe7e5, 9);
	EXPECT_EQ(to8_data_vpage, 0) << "register 1 ignored while sys1 bit 4 is clear";
	sys_poke(m, 0xe7e7, 0x10);
	// Written a second time after the bit is set, so the check does not rest on what became of the
	// earlier write.
	sys_poke(m, 0xe7e5, 9);
	EXPECT_EQ(to8_data_vpage, 9);
	EXPECT_EQ(sys_peek(m, 0xc000), 9) << "lower half at C000";
	EXPECT_EQ(sys_peek(m, 0xa000), 0x89) << "upper half at A000";
	// Uses A001 rather than A000 to leave the page's tag intact.
	sys_poke(m, 0xa001, 0x55);
	EXPECT_EQ(sys_peek(m, 0xa001), 0x55) << "page 9 writable directly";
	EXPECT_EQ(sys_peek(m, 0xe7e5), 9);
}

TEST(ThomsonTo8, DataPageFromThePiaDirectionRegister)
{
	sys_machine m("to8", to8_setup());
	tag_pages(m, 8);
	// The rows depend on their order, as they share one machine: 0x07 expects the page 3 left by
	// 0x17, and 0x2F the page 7 left by 0x27. The page is decoded from the inverted direction
	// byte, so 0xE7 gives mask 0x18 and page 4.
	const struct
	{
		uint8_t ddr;
		int page;
	} cases[] = { { 0x0f, 2 }, { 0x17, 3 }, { 0x07, 3 }, { 0xe7, 4 }, { 0xa7, 5 }, { 0x67, 6 }, { 0x27, 7 }, { 0x2f, 7 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.ddr);
		set_pia_ddrb(m, c.ddr);   // 0x07: mask 0xF8 keeps the page; 0x2F undecodable, kept too
		EXPECT_EQ(to8_data_vpage, c.page);
		EXPECT_EQ(sys_peek(m, 0xc000), c.page);
	}
}

TEST(ThomsonTo8, PageAbove15On256KReadsTheOldPageAndDropsWrites)
{
	sys_machine m("to8", to8_setup("256K"));
	tag_pages(m, 16);
	sys_poke(m, 0xe7e7, 0x10);
	sys_poke(m, 0xe7e5, 6);
	// 256K is 16 pages, 0 to 15, so 0x10 is the first page that does not exist. Page 6 was chosen
	// just before to be the recognisable old page.
	sys_poke(m, 0xe7e5, 0x10);
	EXPECT_EQ(sys_peek(m, 0xc000), 6);
	sys_poke(m, 0xc000, 0x77);
	// Selecting page 6 properly again shows that 0x77 did not reach it through the stale mapping.
	sys_poke(m, 0xe7e5, 6);
	EXPECT_EQ(sys_peek(m, 0xc000), 6) << "the write was dropped";
}

TEST(ThomsonTo8, DataPageWritesMarkLinesOfVideoPagesOnly)
{
	sys_machine m("to8", to8_setup());
	sys_poke(m, 0xe7e7, 0x10);
	for (int page : { 2, 5 })
	{
		sys_poke(m, 0xe7e5, uint8_t(page));
		// Cleared before the write, so that a mark found afterwards comes from this write.
		thom_vmem_dirty[3] = 0;
		sys_poke(m, 0xc000 + 3 * 40, uint8_t(0x40 + page));
		EXPECT_EQ(thom_vmem_dirty[3], page <= 3 ? 1 : 0) << page;
		EXPECT_EQ(thom_vram[page * 0x4000 + 3 * 40], 0x40 + page);
	}
}

/* ----- cartridge window ----- */

TEST(ThomsonTo8, CartridgeRegisterMapsRamPages)
{
	sys_machine m("to8", to8_setup());
	tag_pages(m, 8);
	sys_poke(m, 0xe7e6, 0x63);
	EXPECT_EQ(sys_peek(m, 0x0000), 3);
	thom_vmem_dirty[0] = 0;
	sys_poke(m, 0x0005, 0x33);
	EXPECT_EQ(thom_vram[3 * 0x4000 + 5], 0x33) << "page 3 writable through the video-aware handler";
	EXPECT_EQ(thom_vmem_dirty[0], 1);
	sys_poke(m, 0xe7e6, 0x67);
	sys_poke(m, 0x0005, 0x77);
	EXPECT_EQ(sys_peek(m, 0x0005), 0x77) << "page 7 writable";
	// Same page as 0x63 but without bit 6: the page stays readable and the 0x99 is dropped,
	// leaving the 0x33 written earlier.
	sys_poke(m, 0xe7e6, 0x23);
	sys_poke(m, 0x0005, 0x99);
	EXPECT_EQ(sys_peek(m, 0x0005), 0x33) << "page 3 read-only";
	EXPECT_EQ(sys_peek(m, 0xe7e6), 0x23);
}

TEST(ThomsonTo8, SoftwareAndCartridgeBanks)
{
	sys_setup how = to8_setup();
	how.media = { { "cart", "game.m7", cartridge() } };
	sys_machine m("to8", how);
	EXPECT_EQ(sys_peek(m, 0x1000), 0xc0);
	// The address picks the bank and the value written does not matter: 0 stored at 0x0002 selects
	// bank 2. Checks of the current bank read 0x1000, which does not switch.
	sys_poke(m, 0x0002, 0);
	EXPECT_EQ(thom_cart_bank, 2);
	EXPECT_EQ(sys_peek(m, 0x1000), 0xc2);
	EXPECT_EQ(sys_peek(m, 0x0001), 0xc2) << "the read returns the old bank's byte";
	EXPECT_EQ(sys_peek(m, 0x1000), 0xc1) << "then switches";
	sys_poke(m, 0x2002, 0);
	EXPECT_EQ(thom_cart_bank, 1) << "writes at 2000 and above are ignored";

	set_timer_port(m, 0x04);   // soft select
	EXPECT_EQ(sys_peek(m, 0x1000), 0xb0);
	sys_poke(m, 0x0002, 0);
	EXPECT_EQ(to8_soft_bank, 2);
	EXPECT_EQ(sys_peek(m, 0x1000), 0xb2);
	EXPECT_EQ(sys_peek(m, 0x0001), 0xb2) << "no read switching on the software banks";
	EXPECT_EQ(sys_peek(m, 0x1000), 0xb2);
}

TEST(ThomsonTo8, BiosBankFollowsTimerPortBit4)
{
	std::vector<uint8_t> b0 = bios(false), b1(0x2000, 0xe1);
	// Both banks carry the same reset vector, the last two bytes of the 8K image, so the start
	// address does not depend on the bank mapped in.
	b1[0x1ffe] = b0[0x1ffe];
	b1[0x1fff] = b0[0x1fff];
	sys_setup how = to8_setup();
	how.roms["to8-1.rom"] = b1;
	sys_machine m("to8", how);
	EXPECT_EQ(sys_peek(m, 0xe000), 0x12);
	set_timer_port(m, 0x10);
	EXPECT_EQ(sys_peek(m, 0xe000), 0xe1) << "E000-E7BF";
	EXPECT_EQ(sys_peek(m, 0xf000), 0xe1) << "E800-FFFF";
	// Bit 7 of system register 1 takes E000 away from the BIOS bank. With no external controller
	// it reads 0x39, like the empty cartridge area.
	sys_poke(m, 0xe7e7, 0x80);
	EXPECT_EQ(sys_peek(m, 0xe000), 0x39) << "external floppy window";
}

/* ----- gate array and light pen ----- */

TEST(ThomsonTo8, LightPenInterruptIsFlaggedAndReleasedByARegister1Read)
{
	sys_machine m("to8", to8_setup());
	sys_poke(m, 0xe7e7, 0x20);
	sys_poke(m, 0xe7e4, 1);
	EXPECT_EQ(sys_peek(m, 0xe7e7) & 3, 1);
	to8_lightpen_cb(m, 2);
	EXPECT_EQ(sys_peek(m, 0xe7e7) & 3, 3);
	EXPECT_EQ(thom_firq & 4, 4);
	// The read is the acknowledgement and its value is of no interest; it must clear both the
	// pending bit in E7E7 and the light pen's bit in thom_firq.
	sys_peek(m, 0xe7e5);
	EXPECT_EQ(sys_peek(m, 0xe7e7) & 2, 0);
	EXPECT_EQ(thom_firq & 4, 0);
	sys_poke(m, 0xe7e4, 0);
	to8_lightpen_cb(m, 2);
	EXPECT_EQ(thom_firq & 4, 0) << "no interrupt outside light-pen mode";
	EXPECT_EQ(sys_peek(m, 0xe7e4), 0x00) << "system register 2's high nibble";
}

/* ----- palette and video-mode registers ----- */

TEST(ThomsonTo8, PaletteIndexAutoIncrementsAndWraps)
{
	sys_machine m("to8", to8_setup());
	// Starts on an odd byte so that the two writes straddle entries: byte 5 is the high half of
	// entry 2, byte 6 the low half of entry 3.
	sys_poke(m, 0xe7db, 5);
	sys_poke(m, 0xe7da, 0x34);
	sys_poke(m, 0xe7da, 0x12);
	EXPECT_EQ(to9_palette_data[5], 0x34);
	EXPECT_EQ(to9_palette_data[6], 0x12);
	EXPECT_EQ(thom_pal[2], 0x400) << "entry 2: byte 5 as its high byte, 13 bits kept";
	EXPECT_EQ(thom_pal[3], 0x012);
	EXPECT_EQ(sys_peek(m, 0xe7db), 7);
	to9_palette_data[7] = 0x5a;
	EXPECT_EQ(sys_peek(m, 0xe7da), 0x5a);
	EXPECT_EQ(sys_peek(m, 0xe7da), 0x5a) << "reads do not advance";
	sys_poke(m, 0xe7db, 31);
	sys_poke(m, 0xe7da, 0x01);
	EXPECT_EQ(to9_palette_idx, 0);

	// the TO9's entries are swapped by halves
	to9_palette_idx = 0;
	// Calls the TO9 handler directly, since this machine is a TO8. Bytes 0x0F and 0x00 make the
	// value 0x00F of entry 0, which is stored at index 8.
	to9_vreg_w(m.program(), 0, 0x0f);
	to9_vreg_w(m.program(), 0, 0x00);
	EXPECT_EQ(thom_pal[8], 0x00f);
}

TEST(ThomsonTo8, VideoModeByteTable)
{
	sys_machine m("to8", to8_setup());
	// One byte goes through three decoders. They disagree for 0x00 and 0x80, where all three
	// differ, and for 0x2A, where the TO9 gives 11 and the others 4.
	const struct
	{
		uint8_t byte;
		int to9, to8, mo6;
	} cases[] = { { 0x00, 10, 0, 1 }, { 0x80, 10, 0, 1 }, { 0x21, 2, 2, 2 }, { 0x2a, 11, 4, 4 }, { 0x41, 3, 3, 3 },
		          { 0x7b, 5, 5, 5 },  { 0x3f, 9, 9, 9 },  { 0x24, 6, 6, 6 }, { 0xa5, 7, 7, 7 },  { 0x26, 8, 8, 8 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.byte);
		to9_set_video_mode(m, c.byte, THOM_VREG_TO9);
		EXPECT_EQ(thom_vmode, c.to9);
		sys_poke(m, 0xe7dc, c.byte);
		EXPECT_EQ(thom_vmode, c.to8);
		to9_set_video_mode(m, c.byte, THOM_VREG_MO6);
		EXPECT_EQ(thom_vmode, c.mo6);
	}
	// Sets a known mode first, as the loop's last call left mode 8 behind.
	sys_poke(m, 0xe7dc, 0x21);
	sys_poke(m, 0xe7dc, 0x55);
	EXPECT_EQ(thom_vmode, 2) << "an unknown byte keeps the mode";
}

TEST(ThomsonTo8, SystemRegister2AndTheFloppyRegister12)
{
	sys_machine m("to8", to8_setup());
	// 0x85 splits into display page 2 (bits 7-6) and border colour 5 (low four bits).
	sys_poke(m, 0xe7dd, 0x85);
	EXPECT_EQ(to8_reg_sys2, 0x85);
	EXPECT_EQ(thom_vpage, 2);
	EXPECT_EQ(thom_border_index, 5);
	EXPECT_EQ(sys_peek(m, 0xe7e4), 0x80);
	// floppy mode with no controller configured: nothing changes
	sys_poke(m, 0xe7e7, 0x90);
	sys_poke(m, 0xe7e5, 0x80);
	// Taken as system register 2, 0x43 would give page 1 and border 3, so unchanged values show
	// that the write went elsewhere.
	sys_poke(m, 0xe7dd, 0x43);
	EXPECT_EQ(to8_reg_sys2, 0x85);
	EXPECT_EQ(thom_vpage, 2);
	EXPECT_EQ(sys_peek(m, 0xe7dd), 0);
}

/* ----- keyboard ----- */

// Drives the keyboard as the BIOS would: waits for a frame, acknowledges,
// collects the bits and releases the line.
struct to8_keys
{
	sys_machine &m;
	explicit to8_keys(sys_machine &machine) : m(machine) {}

	void run_us(uint64_t us) { m.run_for(thom_usec(us)); }

	// The frames sent within ms milliseconds, each acknowledged.
	std::vector<int> frames(int ms, bool acknowledge = true)
	{
		std::vector<int> got;
		// Time is counted in steps of 100 us. Step 255 means that a frame waits for its
		// acknowledge, which is held low for 2500 us; adding 25 to t charges that time to the
		// budget. With acknowledge false, the first waiting frame is recorded once as a negative
		// number, so code 42 appears as -42.
		for (int t = 0; t < ms * 10; t++)
		{
			run_us(100);
			if (to8_kbd_step == 255 && acknowledge)
			{
				to8_kbd_set_ack(m, 0);
				run_us(2500);
				t += 25;
				EXPECT_EQ(to8_kbd_step, 255);
				got.push_back(to8_kbd_data);
				to8_kbd_set_ack(m, 1);
			}
			else if (to8_kbd_step == 255 && got.empty())
				got.push_back(-to8_kbd_data);
		}
		return got;
	}

	void press(input_item_id key, bool down)
	{
		m.press(key, down);
		// Updates the ports by hand so that the new key state counts at once, as the runs between
		// presses can be shorter than a video frame.
		input_port_frame_update(m);
	}
};

TEST(ThomsonTo8, HeldKeyRepeatsAt800ScansThenEvery70)
{
	sys_machine m("to8", to8_setup());
	to8_keys k(m);
	k.press(ITEM_ID_A, true);   // code 42
	int first = -1, count = 0;
	std::vector<int> at;
	for (int ms = 0; ms < 1000; ms++)
	{
		// One-millisecond slices keep the sample of to8_kbd_key_count close to the moment the
		// frame was sent.
		const std::vector<int> f = k.frames(1);
		if (!f.empty())
		{
			EXPECT_EQ(f[0], 42);
			at.push_back(int(to8_kbd_key_count));
			if (first < 0)
				first = ms;
			count++;
		}
	}
	// Stops the test here if frames are missing, as the next lines index up to at[2].
	ASSERT_GE(at.size(), 3u);
	EXPECT_EQ(at[0], 0);
	EXPECT_EQ(at[1], 800);
	EXPECT_EQ(at[2], 870);
}

TEST(ThomsonTo8, TwoKeysSendTheHigherThenTheLowerAndModifiers)
{
	sys_machine m("to8", to8_setup());
	to8_keys k(m);
	k.press(ITEM_ID_R, true);   // 18
	k.press(ITEM_ID_J, true);   // 51
	EXPECT_EQ(k.frames(20), std::vector<int>{ 51 });
	// Releasing J uncovers R, which is still held and is sent as a new key.
	k.press(ITEM_ID_J, false);
	EXPECT_EQ(k.frames(20), std::vector<int>{ 18 });
	k.press(ITEM_ID_R, false);
	k.frames(5);
	k.press(ITEM_ID_LCONTROL, true);   // code 56: 0x100
	k.press(ITEM_ID_LSHIFT, true);   // code 72: 0x80
	EXPECT_EQ(k.frames(20), std::vector<int>{}) << "modifiers alone send nothing";
	// Control bit 2 selects the port data at E7C8 instead of its direction register; bit 0 there
	// is the any-key line.
	sys_poke(m, 0xe7ca, 0x04);
	EXPECT_EQ(sys_peek(m, 0xe7c8) & 1, 0) << "and are not keys for the any-key test";
	k.press(ITEM_ID_C, true);   // 31
	EXPECT_EQ(k.frames(20), std::vector<int>{ 0x180 | 31 });
	EXPECT_EQ(sys_peek(m, 0xe7c8) & 1, 1) << "any-key test";
}

TEST(ThomsonTo8, CapsLockSendsOnceAndTogglesTheLed)
{
	sys_machine m("to8", to8_setup());
	to8_keys k(m);
	EXPECT_EQ(sys_outputs()["led0"], 0);
	k.press(ITEM_ID_CAPSLOCK, true);
	// The key's code is 0x40, with 0x80 added when the press turns caps off. Output led0 is
	// inverted: 0 means lit.
	EXPECT_EQ(k.frames(100), std::vector<int>{ 0xc0 });
	EXPECT_EQ(sys_outputs()["led0"], 1);
	EXPECT_EQ(sys_peek(m, 0xe7c3) & 8, 8) << "caps off on the MC6846 port";
	k.press(ITEM_ID_CAPSLOCK, false);
	// Lets the keyboard see the key up, so that the next press counts as a new one.
	k.frames(5);
	k.press(ITEM_ID_CAPSLOCK, true);
	EXPECT_EQ(k.frames(20), std::vector<int>{ 0x40 });
	EXPECT_EQ(to8_kbd_caps, 1);
	EXPECT_EQ(sys_outputs()["led0"], 0) << "the LED lights again with caps on";
	EXPECT_EQ(sys_peek(m, 0xe7c3) & 8, 0) << "caps on on the MC6846 port";
}

TEST(ThomsonTo8, DisconnectedKeyboardReadsZeroAndSendsNothing)
{
	sys_machine m("to8", to8_setup());
	to8_keys k(m);
	sys_set_field(m, "config", 0x02, 0x02);
	k.press(ITEM_ID_A, true);
	sys_poke(m, 0xe7ca, 0x04);
	EXPECT_EQ(sys_peek(m, 0xe7c8) & 1, 0);
	EXPECT_EQ(k.frames(30), std::vector<int>{});
}

TEST(ThomsonTo8, UnansweredFrameIsDroppedAndTheKeyForgotten)
{
	sys_machine m("to8", to8_setup());
	to8_keys k(m);
	k.press(ITEM_ID_A, true);
	EXPECT_EQ(k.frames(50, false), std::vector<int>{ -42 });
	k.run_us(60000);
	EXPECT_EQ(to8_kbd_key_count, 0u);
	// A held key that was still remembered would wait for the 800-scan repeat, so a frame within 5
	// ms proves that it was forgotten.
	EXPECT_EQ(k.frames(5), std::vector<int>{ 42 }) << "sent again at once: the key was forgotten";
}

TEST(ThomsonTo8, AcknowledgePulseCommands)
{
	// With no frame waiting, the length of the low acknowledge pulse is itself a command. 2700 and
	// 3300 us turn caps on and 3900 us turns it off. 3000 us is tried from both states, to tell
	// "leaves caps alone" from "sets" or "clears".
	const struct
	{
		uint64_t us;
		int caps_before, caps_after;
	} cases[] = { { 2700, 0, 1 }, { 3300, 0, 1 }, { 3900, 1, 0 }, { 3000, 0, 0 }, { 3000, 1, 1 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.us);
		sys_machine m("to8", to8_setup());
		to8_keys k(m);
		k.run_us(5000);
		to8_kbd_caps = uint8_t(c.caps_before);
		to8_kbd_set_ack(m, 0);
		k.run_us(c.us);
		to8_kbd_set_ack(m, 1);
		EXPECT_EQ(to8_kbd_caps, c.caps_after);
		EXPECT_EQ(sys_outputs()["led0"], c.caps_after ? 0 : 1);
		EXPECT_EQ(to8_kbd_step, 0);
	}
}

/* ----- save state ----- */

TEST(ThomsonTo8, SaveStateRoundTrip)
{
	sys_setup how = to8_setup();
	how.roms["to8-0.rom"] = bios(true);
	sys_machine m("to8", how);
	crosshair_settings pen;   // the light pen's crosshair is drawn over the frame
	crosshair_get_settings(m, 0, &pen);
	pen.mode = CROSSHAIR_VISIBILITY_OFF;
	crosshair_set_settings(m, 0, &pen);
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	set_timer_port(m, 0x30);   // BIOS bank 1, acknowledge high
	expect_state_round_trip(m, 100);
	EXPECT_EQ(to8_bios_bank, 1);
	// The set has no to8-1.rom, and bank 1 reads 0x00 here.
	EXPECT_EQ(sys_peek(m, 0xf000), 0x00) << "bank9 re-derived after the load";
}

} // namespace

namespace {

// The TO9+ keeps one BIOS bank for E000-E7BF and E800-FFFF.
TEST(ThomsonTo9p, BiosBankIsOneForBothHalves)
{
	std::vector<uint8_t> b0 = bios(false), b1(0x2000, 0xe1);
	b1[0x1ffe] = b0[0x1ffe];
	b1[0x1fff] = b0[0x1fff];
	sys_setup how;
	how.roms = { { "to9p-0.rom", b0 }, { "to9p-1.rom", b1 } };
	sys_machine m("to9p", how);
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	set_timer_port(m, 0x10);
	EXPECT_EQ(to8_bios_bank, 1);
	EXPECT_EQ(sys_peek(m, 0xe000), 0xe1) << "E000-E7BF";
	EXPECT_EQ(sys_peek(m, 0xf000), 0xe1) << "E800-FFFF";
	// Switching back checks that both halves follow the port in the other direction too.
	set_timer_port(m, 0x00);
	EXPECT_EQ(sys_peek(m, 0xe000), 0x12);
	EXPECT_EQ(sys_peek(m, 0xf000), 0x12);
}

} // namespace

namespace {

// The floppy group's default and the MO machines' "pia_3" window, on
// machines of zero-filled ROMs.
TEST(ThomsonTo8Generation, FloppyDefaultsAndPia3Window)
{
	const struct
	{
		const char *system;
		uint32_t floppy;
		bool pia3;
	} cases[] = { { "to9", 0, true }, { "to8", 0, true }, { "mo6", 3, false }, { "mo5nr", 3, true } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		sys_setup how;
		how.roms = { { "nano7.rom", {} } };
		sys_machine m(c.system, how);
		EXPECT_EQ(input_port_read(m, "fconfig") & 7, c.floppy);
		// The window is probed on the MO machines alone, so pia3 has no effect in the "to9" and
		// "to8" rows.
		if (c.system[0] == 'm')
		{
			// Bits 7 and 6 of a PIA control register are read-only interrupt flags. 0x34 leaves
			// them clear, so a PIA with no interrupt pending returns the byte unchanged.
			sys_poke(m, 0xa7fb, 0x34);   // control register B of "pia_3"
			EXPECT_EQ(sys_peek(m, 0xa7fb) == 0x34, c.pia3);
		}
	}
}

} // namespace
