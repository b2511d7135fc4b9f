// The Xerox 820, 820-II and 16/8: records and ROM sets, the bank switch
// (with RAM back at 0x4000-0xBFFF in the 820's RAM mode), the scroll port
// and the text screen, the disk-type inputs by image size, a cpmtools file
// read by our ROM on each model with every wait a HALT that the
// controller's NMI ends, bad floppy images, and the keyboard's tables and
// strobes. No Xerox ROM is free: the machines boot a ROM of ours
// (tests/support/xerox820rom.h).
#include "systest.h"
#include "floppytest.h"
#include "shortdisks.h"
#include "xerox820rom.h"

#include "drux/drivers/xerox820.h"
#include "emu/driver.h"
#include "emu/video.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// File name to contents, the form a setup's roms take. An empty map is the sign that the Z80
// program did not assemble.
typedef std::map<std::string, std::vector<uint8_t>> rom_files;

// True for the 16/8 as well, so xerox168 gets the 820-II's ROM file layout below.
bool is_ii(const std::string &system) { return system != "xerox820"; }

// Assembles the boot program at address 0 and spreads it over the files the model expects. The
// disk, scroll and g arguments only shape the Z80 source. Callers must check for an empty map
// before they start a machine; BOOT_XEROX does that for them.
rom_files xerox_roms(const std::string &system, bool disk = false, int scroll = 0,
                     const cpmfile::geometry &g = xerox820rom::kSssd5)
{
	const std::vector<uint8_t> boot = sys_assemble(ASM_Z80, xerox820rom::boot_source(disk, scroll, g), 0);
	if (boot.empty())
		return {};
	if (!is_ii(system))
	{
		// The 820 holds its program in two files split at 0x800. The min() and the size test keep
		// both ranges inside the vector: a program of 0x300 bytes gives a low part of 0x300 and an
		// empty high part.
		std::vector<uint8_t> low(boot.begin(), boot.begin() + std::min<size_t>(boot.size(), 0x800));
		std::vector<uint8_t> high(boot.size() > 0x800 ? boot.begin() + 0x800 : boot.end(), boot.end());
		return { { "x820v20.u64", low }, { "x820v20.u63", high }, { "x820.u92", xerox820rom::char_rom(0x800) } };
	}
	// Here the characters take 0x1000 bytes, twice the 820's, cut in the middle into u57 and u58.
	std::vector<uint8_t> chars = xerox820rom::char_rom(0x1000);
	return { { "537p3652.u33", boot },
	         { "x820ii.u57", std::vector<uint8_t>(chars.begin(), chars.begin() + 0x800) },
	         { "x820ii.u58", std::vector<uint8_t>(chars.begin() + 0x800, chars.end()) } };
}

// Declares roms_, how_ and m in the caller's scope, so it can be used once per scope. FAIL()
// returns from the enclosing function, which must therefore return void. The variadic part is a
// statement run once how_ exists, such as setting how_.media; it is variadic because the commas
// inside a braced list would otherwise split it into several macro arguments.
#define BOOT_XEROX(m, system, romset, ...)                 \
	rom_files roms_ = romset;                              \
	if (roms_.empty())                                     \
		FAIL() << "our Z80 program did not assemble";      \
	sys_setup how_;                                        \
	__VA_ARGS__;                                           \
	how_.roms = roms_;                                     \
	sys_machine m(system, how_)

xerox820_state *state(sys_machine &m) { return xerox820_get_state(m); }

std::string disk_image(const cpmfile::geometry &g) { return cpm_disk(g.name, g.size(), cpmfile::diskdef(g)); }

/* ----- records ----- */

TEST(Xerox820Records, ThreeModelsWithTheirRomSets)
{
	sys_expect_record("xerox820", "0", GAME_NO_SOUND,
	                  { "Xerox 820", "1981", "Xerox", "v10", "v20", "smart23", "plus2", "MICROCode Plus2 v0.2a" });
	sys_expect_record("xerox820ii", "xerox820", GAME_NO_SOUND, { "Xerox 820-II", "1983", "v404" });
	// The not-working flag does not keep the 16/8 from being started: the disk tests below boot it
	// too.
	sys_expect_record("xerox168", "xerox820", GAME_NO_SOUND | GAME_NOT_WORKING, { "Xerox 16/8", "8086.u33" });
	// clang-format off
	const struct { const char *system; std::map<std::string, uint32_t> files; } cases[] = {
		{ "xerox820ii", { { "537p3652.u33", 0x800 }, { "537p3653.u34", 0x800 }, { "537p3654.u35", 0x800 },
		                  { "x820ii.u57", 0x800 }, { "x820ii.u58", 0x800 } } },
		{ "xerox168",   { { "537p3652.u33", 0x800 }, { "537p3653.u34", 0x800 }, { "537p3654.u35", 0x800 },
		                  { "x820ii.u57", 0x800 }, { "x820ii.u58", 0x800 }, { "8086.u33", 0x1000 } } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// Whole maps are compared, so a file too many fails as surely as a missing one or a wrong
		// length.
		std::map<std::string, uint32_t> files;
		for (const sys_rom_file &f : sys_rom_set(driver_find_by_name(c.system)))
			files[f.name] = f.length;
		EXPECT_EQ(files, c.files) << c.system;
	}
}

/* ----- memory ----- */

// -2 the monitor ROM, -1 unmapped (FF, writes lost), else the "druxram"
// offset a write lands at; -3 the fixed RAM of the map (region "u46").
TEST(Xerox820Memory, RomAndRamModes)
{
	// clang-format off
	const struct { const char *system; bool rom; int at0000, at1000, at2000, at3000, at4000, at8000, atc000; } cases[] = {
		{ "xerox820",   true,  -2, -1, -1, -3, -1, -1, -3 },
		{ "xerox820",   false, 0x0000, 0x1000, 0x2000, 0x3000, -3, -3, -3 },
		{ "xerox820ii", true,  -2, -2, -1, -3, -1, -1, -3 },
		{ "xerox820ii", false, 0x0000, 0x1000, 0x2000, 0x3000, 0x4000, 0x8000, -3 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + (c.rom ? " ROM" : " RAM"));
		BOOT_XEROX(m, c.system, xerox_roms(c.system));
		m.run_frames(2);
		xerox820_state *s = state(m);
		// The ROM rows write nothing to the port and probe the map as the boot program left it.
		if (!c.rom)
			sys_out(m, 0x1c, 0x01);   // bit 7 clear: RAM
		const int want[7] = { c.at0000, c.at1000, c.at2000, c.at3000, c.at4000, c.at8000, c.atc000 };
		for (int w = 0; w < 7; w++)
		{
			// Windows 0 to 4 are probed at 0x123, 0x1123 up to 0x4123; the last two jump to 0x8123
			// and 0xc123 to match the table's columns.
			const offs_t a = offs_t(w == 6 ? 0xc123 : w == 5 ? 0x8123 : w * 0x1000 + 0x123);
			SCOPED_TRACE(a);
			// Each window gets its own value, 0x70 to 0x76, so a byte left by an earlier probe
			// cannot pass for this one.
			const uint8_t value = uint8_t(0x70 + w);
			sys_poke(m, a, value);
			// The poke above was made here too, so a match also shows that the write did not
			// change what the ROM reads as.
			if (want[w] == -2)
				EXPECT_EQ(sys_peek(m, a), memory_region_base(m, "monitor")[a]);
			else if (want[w] == -1)
				EXPECT_EQ(sys_peek(m, a), 0xff);
			else if (want[w] == -3)
			{
				// fixed_ram is indexed by the full CPU address, while ram below takes the table's
				// offset plus the low 12 bits: 0x8123 with 0x8000 in the table is ram[0x8123].
				EXPECT_EQ(s->fixed_ram[a], value);
				EXPECT_EQ(sys_peek(m, a), value);
			}
			else
			{
				EXPECT_EQ(s->ram[want[w] + (a & 0xfff)], value);
				EXPECT_EQ(sys_peek(m, a), value);
			}
		}
	}
}

/* ----- the screen ----- */

sys_picture expected_screen(const xerox820_state *s, const uint8_t *chars, uint32_t chars_size)
{
	// Bit 3 of the frame counter flips every eight counts, which is why the caller steps eight
	// frames to see the other phase.
	const bool blink = (s->framecnt & 0x08) != 0;
	// 560 by 240 is 80 columns of 7 pixels by 24 rows of 10 lines.
	return sys_computed_picture(560, 240, [&](int x, int y) {
		const int row = y / 10, line = y % 10, column = x / 7, pixel = x % 7;
		// each row 128 bytes on from the one above, back to 0 past 0xB80
		int start = (s->scroll + 1) * 128;
		// The start may step on to 0xc00, which the test after the loop turns into 0 and the next
		// step turns into 128. With scroll 5, row 0 starts at 0x300, row 17 at 0xb80, row 18 at 0
		// and row 19 at 0x80.
		for (int r = 0; r < row; r++)
			start = start > 0xb80 ? 128 : start + 128;
		if (start > 0xb80)
			start = 0;
		// Two lines under each character and one pixel on either side stay black, leaving 5 by 8
		// pixels for the glyph.
		if (line >= 8 || pixel == 0 || pixel == 6)
			return 0xff000000u;
		const uint8_t b = s->video_ram[(start + column) & 0xfff];
		// Bit 7 is normally inverted on the way to the character ROM. In the blink phase a byte
		// with bit 7 set goes through unchanged: 0x41 gives glyph 0xc1 in both phases, while 0xc1
		// alternates between 0x41 and 0xc1.
		const uint32_t glyph = (b & 0x80) && blink ? b : uint32_t(b ^ 0x80);
		// The line is in bits 0-2 and the glyph from bit 3 up, so the glyph's bit 7 lands on bit
		// 10, the same bit ncset2 is shifted to. The mask keeps the address inside the region; one
		// of 0x800 bytes loses bit 10.
		const uint8_t bits = chars[(uint32_t(line) | (uint32_t(s->ncset2) << 10) | (glyph << 3)) & (chars_size - 1)];
		// Pixel 1 takes bit 4 and pixel 5 takes bit 0. A set ROM bit is a black pixel and a clear
		// one is white.
		return ((bits >> (5 - pixel)) & 1) ? 0xff000000u : 0xffffffffu;
	});
}

TEST(Xerox820Video, ScrollPortAndTheScreen)
{
	for (const char *system : { "xerox820", "xerox820ii" })
	{
		SCOPED_TRACE(system);
		BOOT_XEROX(m, system, xerox_roms(system, false, 5));
		m.run_frames(10);
		xerox820_state *s = state(m);
		// Everything after this relies on what the boot program wrote, so a nonzero status ends
		// the test here.
		ASSERT_EQ(sys_peek(m, xerox820rom::kStatus), 0);
		EXPECT_EQ(s->scroll, 5) << "OUT (C),A with B = 05";
		EXPECT_EQ(s->video_ram[0x123], 0x23);
		const uint8_t *chars = memory_region_base(m, "chargen");
		const uint32_t size = memory_region_size(m, "chargen");
		for (int i = 0; i < 2; i++)
		{
			m.run_frames(8);   // both blink phases
			const sys_picture frame = sys_frame(m);
			EXPECT_EQ(sys_picture_difference(frame, expected_screen(s, chars, size)), "") << int(s->framecnt);
		}
		// the first character shown is the byte at 0x300
		s->video_ram[0x300] = 0x80 | 0x41;
		// With scroll 5 the first row starts at 0x300. 0x2ff is column 127 of the line at 0x280,
		// beyond the 80 columns shown, so changing it must leave the picture alone.
		s->video_ram[0x2ff] = 0x00;
		m.run_frames(1);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_screen(s, chars, size)), "");
		// The scroll value comes from the upper half of the port address, not from the data: both
		// writes send 0, yet 0x1f14 sets 0x1f.
		memory_write_byte_8le(sys_io(m), 0x0014, 0);
		EXPECT_EQ(s->scroll, 0);
		memory_write_byte_8le(sys_io(m), 0x1f14, 0);
		EXPECT_EQ(s->scroll, 0x1f);
	}
}

/* ----- floppy ----- */

TEST(Xerox820Disk, ImageSizeSetsTheDiskInputs)
{
	// clang-format off
	const struct { size_t size; int _8n5, dsdd; } cases[] = {
		{ 184320, 0, 1 }, { 92160, 0, 0 }, { 256256, 1, 0 }, { 512512, 1, 0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.size);
		// Only the length differs between the cases, the content being 0xe5 throughout. 92160
		// bytes are 40 tracks of 18 sectors of 128, and 184320 are twice that. 512512 is also
		// twice the size before it but must leave dsdd at 0.
		BOOT_XEROX(m, "xerox820ii", xerox_roms("xerox820ii"),
		           how_.media = { { "flop1", "disk.dsk", std::string(c.size, '\xe5') } });
		m.run_frames(1);
		EXPECT_EQ(state(m)->_8n5, c._8n5);
		EXPECT_EQ(state(m)->dsdd, c.dsdd);
		// The PIO takes the byte after 0xcf as its direction mask, so the two writes must stay
		// together and in this order.
		sys_out(m, 0x1d, 0xcf);   // port A bit control: bits 3-5 in
		sys_out(m, 0x1d, 0x38);
		// _8n5 shows up in bit 4 and dsdd in bit 5: 184320 bytes read as 0x20, 256256 as 0x10.
		EXPECT_EQ(sys_in(m, 0x1c) & 0x30, (c._8n5 << 4) | (c.dsdd << 5)) << "PIO port A";
	}
}

TEST(Xerox820Disk, OurRomReadsACpmtoolsFileOnEachModel)
{
	// clang-format off
	const struct { const char *system; const cpmfile::geometry &g; } cases[] = {
		{ "xerox820", xerox820rom::kSssd5 }, { "xerox820", xerox820rom::kSssd8 },
		{ "xerox820ii", xerox820rom::kSssd5 }, { "xerox168", xerox820rom::kSssd8 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " " + c.g.name);
		BOOT_XEROX(m, c.system, xerox_roms(c.system, true, 0, c.g),
		           how_.media = { { "flop1", "disk.dsk", disk_image(c.g) } });
		// Status first: the buffer means nothing until the program reports that its read has ended
		// well.
		ASSERT_TRUE(sys_run_to_status(m, xerox820rom::kStatus, 3)) << int(sys_peek(m, xerox820rom::kStatus));
		// Taken straight from fixed_ram with an explicit length, so neither the bank switch nor a
		// missing terminator matters.
		EXPECT_EQ(std::string(reinterpret_cast<const char *>(state(m)->fixed_ram) + xerox820rom::kFileBuf, 15),
		          "Hello from CP/M");
	}
}

TEST(Xerox820Disk, SysrunPassesOnTheCpmtoolsDisk)
{
	temp_dir dir;
	// ROM files and disk go into the same directory that the run is given, so the relative names
	// in the command line find them.
	sys_write_rom_set(dir, "xerox820ii", xerox_roms("xerox820ii", true));
	ASSERT_TRUE(dir.write("disk.dsk", disk_image(xerox820rom::kSssd5)));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "xerox820ii -rompath . -flop1 disk.dsk -status F000"));
}

TEST(Xerox820Disk, BadImagesAreRefusedOrReadNothingOutside)
{
	// The cut cases derive from an image that boots, so the damage is the only difference. Track 2
	// is cut at byte 300, which is 44 bytes into its third 128-byte sector.
	const std::string good = disk_image(xerox820rom::kSssd5);
	// clang-format off
	const struct { const char *what; std::string image; } cases[] = {
		{ "empty",                  "" },
		{ "cut inside track 2",     good.substr(0, 2 * 18 * 128 + 300) },
		{ "a size no format lists", good.substr(0, 50001) },
		{ "one byte short",         good.substr(0, good.size() - 1) },
		{ "a D88 cut in sector 2",  short_d88() },
		{ "an IMD cut in sector 2", short_imd() },
	};
	// clang-format on
	for (const char *system : { "xerox820", "xerox820ii", "xerox168" })
		for (const auto &c : cases)
		{
			SCOPED_TRACE(std::string(system) + ": " + c.what);
			rom_files roms = xerox_roms(system, true);
			ASSERT_FALSE(roms.empty());
			sys_setup how;
			how.roms = roms;
			how.media = { { "flop1", "disk.dsk", c.image } };
			// Two outcomes pass: the start throws an error that names the image, or the machine
			// runs and its status stays nonzero. The machine has to be built inside the try,
			// because a refusal is thrown while it is being set up.
			try
			{
				sys_machine m(system, how);
				m.run_seconds(1);
				EXPECT_NE(sys_peek(m, xerox820rom::kStatus), 0);
			}
			catch (emu_fatalerror &err)
			{
				EXPECT_NE(std::string(err.text()).find("disk.dsk"), std::string::npos) << err.text();
			}
		}
}

/* ----- keyboard ----- */

std::vector<uint8_t> key_reads(sys_machine &m)
{
	// The boot program counts the codes it reads and stores them one after another from kKeys. The
	// list grows from boot on, so a second call returns the earlier codes again before the new
	// ones.
	std::vector<uint8_t> codes;
	for (int i = 0; i < sys_peek(m, xerox820rom::kKeyCount); i++)
		codes.push_back(sys_peek(m, offs_t(xerox820rom::kKeys + i)));
	return codes;
}

TEST(Xerox820Keyboard, TablesByModifier)
{
	// clang-format off
	const struct { std::vector<input_item_id> modifiers; uint8_t code; } cases[] = {
		{ {},                                 0x61 },
		{ { ITEM_ID_RSHIFT },                 0x41 },
		{ { ITEM_ID_LCONTROL },               0x01 },
		{ { ITEM_ID_LCONTROL, ITEM_ID_LSHIFT }, 0x01 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.code));
		BOOT_XEROX(m, "xerox820", xerox_roms("xerox820"));
		m.run_frames(3);
		// Modifiers go down two frames ahead of the letter, so the first scan that sees A already
		// sees them. The last case shows that control wins over shift.
		for (input_item_id modifier : c.modifiers)
			m.press(modifier);
		m.run_frames(2);
		m.press(ITEM_ID_A);
		m.run_frames(3);
		const std::vector<uint8_t> reads = key_reads(m);
		ASSERT_EQ(reads.size(), 1u) << "one strobe while the code holds";
		// 0x61 must be read as 0x9e. The cast is needed because ~ works on an int and would give a
		// negative number.
		EXPECT_EQ(reads[0], uint8_t(~c.code)) << "the PIO reads the inverted code";
		m.release_all();
		m.run_frames(2);
		// With no key down the inverted code is all ones across the full 32 bits, not only the low
		// byte.
		EXPECT_EQ(state(m)->keydata, 0xffffffffu);
	}
}

// LOCK is a plain modifier: held it gives table 1, released the keys give
// table 0 again.
TEST(Xerox820Keyboard, LockHoldsTableOneOnlyWhileHeld)
{
	BOOT_XEROX(m, "xerox820", xerox_roms("xerox820"));
	m.run_frames(3);
	m.press(ITEM_ID_CAPSLOCK);
	m.run_frames(2);
	m.press(ITEM_ID_A);
	m.run_frames(3);
	std::vector<uint8_t> reads = key_reads(m);
	ASSERT_EQ(reads.size(), 1u);
	EXPECT_EQ(reads[0], uint8_t(~0x41)) << "LOCK held";
	// The release needs its own frames: one held key strobes once, so the second A counts as new
	// only after a scan without it.
	m.release_all();
	m.run_frames(2);
	m.press(ITEM_ID_A);
	m.run_frames(3);
	reads = key_reads(m);
	ASSERT_EQ(reads.size(), 2u);
	// Entry 0 is still the code from the LOCK half of the test; entry 1 is the new one.
	EXPECT_EQ(reads[1], uint8_t(~0x61)) << "LOCK released";
}

// One held key strobes once; two strobe on every scan (each differs from
// the one before), the PIO keeping the second.
TEST(Xerox820Keyboard, TwoHeldKeysStrobeEveryScan)
{
	BOOT_XEROX(m, "xerox820ii", xerox_roms("xerox820ii"));
	m.run_frames(3);
	m.press(ITEM_ID_Q);
	m.run_frames(8);
	EXPECT_EQ(key_reads(m).size(), 1u);
	m.press(ITEM_ID_W);
	m.run_frames(8);
	const std::vector<uint8_t> reads = key_reads(m);
	// A floor, not an exact count: it only has to show strobes continuing, where eight frames of Q
	// alone gave one.
	EXPECT_GE(reads.size(), 8u);
	EXPECT_EQ(reads.back(), uint8_t(~0x77)) << "W, the later key of the scan";
	EXPECT_EQ(state(m)->keydata, ~0x77u);
}

} // namespace
