// The Specialist family booted from the stand-ins of specialrom.h: the
// records and ROM sets, the boot switch, the keyboard PPI, the DAC and the
// tape, an "rks" file read by the stand-in's reader, the pictures; the MX's
// configurations, colour RAM, PIT sound and WD1793 on an "odi" disk; the
// Erik's page and colour registers and its two planes.
#include "specialrom.h"
#include "radio86test.h"
#include "systest.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/drivers/special.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

const offs_t PPI = 0xf800;

// Returns the start of the whole RAM, not the CPU's window: page n begins at n * 0x10000, so
// 0x1c200 is address C200 in page 1, whatever is mapped at the time.
uint8_t *ram(sys_machine &m)
{
	return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG));
}

// The numbers after `tape` are the screen's start address and the ROM's size; both must fit the
// machine, as `specialp` has its screen at 8000 and a 0x1000 byte ROM. A system name not listed
// gets the `special` ROM.
sys_setup special_setup(const std::string &system, bool tape = false)
{
	sys_setup how;
	if (system == "specialp")
		how.roms = { { "special6.rom", special_monitor(tape, 0x8000, 0x1000) } };
	else if (system == "specialm")
		how.roms = { { "pzu1-m.rom", special_monitor(tape) } };
	else if (system == "lik")
		how.roms = { { "lik.rom", special_monitor(tape, 0x9000, 0x3000) } };
	else
		how.roms = { { "monitor2_1.rom", special_monitor(tape) } };
	return how;
}

// The ROM is a parameter so that the disk test can boot its own program and the mapping test can
// keep a copy to compare peeks with.
sys_setup specimx_setup(std::vector<uint8_t> rom = special_halt_rom(0xb800))
{
	sys_setup how;
	how.roms = { { "specimx.rom", rom } };
	return how;
}

sys_setup erik_setup()
{
	sys_setup how;
	how.roms = { { "erik.bin", special_halt_rom(0x10000) } };
	return how;
}

} // namespace

TEST(Specialist, RecordsAndRomSets)
{
	// Files are compared by position, so the order counts and a file shared by several BIOS
	// choices must be repeated, as `monitor2_3.rom` is three times under `special`.
	const struct { const char *name, *parent, *description, *year; std::vector<std::pair<const char *, uint32_t>> files; } records[] = {
		{ "special", "0", "Specialist", "1985",
		  { { "monitor2_1.rom", 0x800 }, { "monitor2_2.rom", 0x800 }, { "monitor2_3.rom", 0x800 }, { "monitor2_1.rom", 0x800 },
		    { "m2_rom-disk.rom", 0x800 }, { "monitor2_3.rom", 0x800 }, { "root.rom", 0x800 }, { "pzu2.rom", 0x800 },
		    { "pzu3.rom", 0x800 }, { "pzu4.rom", 0x800 }, { "pzu5.rom", 0x800 }, { "special1.rom", 0x1000 },
		    { "col_mon2.rom", 0x800 }, { "monitor2_2.rom", 0x800 }, { "monitor2_3.rom", 0x800 } } },
		{ "specialm", "special", "Specialist M", "1985",
		  { { "pzu1-m.rom", 0x800 }, { "pzu2-m.rom", 0x800 }, { "pzu3-m.rom", 0x800 }, { "pzu4-m.rom", 0x800 } } },
		{ "specialp", "special", "Specialist + hires graph", "1985", { { "special6.rom", 0x1000 } } },
		{ "lik", "special", "Lik", "1985", { { "lik.rom", 0x3000 }, { "lik2.rom", 0x3000 } } },
		{ "specimx", "special", "Specialist MX", "1985",
		  { { "specimx.rom", 0xb800 }, { "ncrdy.rom", 0x10000 }, { "ramfos.rom", 0x3000 } } },
		{ "erik", "special", "Erik", "1994", { { "erik.bin", 0x10000 } } },
	};
	for (const auto &r : records)
	{
		SCOPED_TRACE(r.name);
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, r.parent);
		EXPECT_STREQ(driver->description, r.description);
		EXPECT_STREQ(driver->year, r.year);
		EXPECT_STREQ(driver->manufacturer, "<unknown>");
		EXPECT_EQ(driver->flags, 0u);
		// Compares two truth values: `specimx` must have no driver_init, and the other five must
		// have one.
		EXPECT_EQ(driver->driver_init == nullptr, std::string(r.name) == "specimx");
		const std::vector<sys_rom_file> files = sys_rom_set(driver);
		// Stops here on a different count, because the loop below indexes the expected list by the
		// driver's files.
		ASSERT_EQ(files.size(), r.files.size());
		for (size_t i = 0; i < files.size(); i++)
		{
			EXPECT_EQ(files[i].region, "maincpu");
			EXPECT_EQ(files[i].name, r.files[i].first);
			EXPECT_EQ(files[i].length, r.files[i].second) << files[i].name;
		}
	}
	const struct { const char *system; std::vector<const char *> bios; } sets[] = {
		{ "special", { "2nd", "2rom", "1b", "1st", "2col" } },
		{ "lik", { "1st", "2nd" } },
		{ "specimx", { "FOS", "NC", "RAMFOS" } },
	};
	for (const auto &s : sets)
	{
		const std::string xml = sys_listxml(s.system);
		for (const char *bios : s.bios)
			EXPECT_NE(xml.find(std::string("<biosset name=\"") + bios + "\""), std::string::npos) << s.system << bios;
	}
}

// 0x0000 shows the monitor for 10 microseconds after reset, then the RAM
// cleared at start; the no-op range reads 0.
TEST(Specialist, BootSwitchAndMap)
{
	for (const char *system : { "special", "specialm", "specialp", "lik" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, special_setup(system));
		// Has to come before any run_for: the monitor's copy at 0000 is gone after 10 microseconds
		// of machine time.
		EXPECT_EQ(sys_peek(m, 0x0000), sys_peek(m, 0xc000));
		EXPECT_EQ(sys_peek(m, 0x0001), sys_peek(m, 0xc001));
		// Without a nonzero first byte in the monitor, the zero expected after the switch would
		// not tell RAM from ROM.
		EXPECT_NE(sys_peek(m, 0x0000), 0x00);
		// 11 x 10^12 attoseconds is 11 microseconds, one more than the switch needs.
		m.run_for(attotime_make(0, 11 * (ATTOSECONDS_PER_SECOND / 1000000)));
		EXPECT_EQ(sys_peek(m, 0x0000), 0x00) << "RAM after 10 us";
		sys_poke(m, 0x0000, 0x5a);
		EXPECT_EQ(sys_peek(m, 0x0000), 0x5a);
		EXPECT_EQ(sys_peek(m, 0xc000), 0xc3) << "the monitor stays at C000";
		EXPECT_EQ(sys_peek(m, 0xf000), 0x00);
		EXPECT_EQ(sys_peek(m, 0xf700), 0x00);
		sys_poke(m, 0xc000, 0x00);
		EXPECT_EQ(sys_peek(m, 0xc000), 0xc3) << "the ROM takes no writes";
	}
}

// Port reads through the 8255 at F800 (every 4 bytes), the keys of the
// matrix crossing the columns of port A and C.
TEST(Specialist, KeyboardPorts)
{
	sys_machine m("special", special_setup("special"));
	m.run_frames(1);
	sys_poke(m, PPI + 3, 0x9b);   // all ports in: A and C give the columns
	EXPECT_EQ(sys_peek(m, PPI + 0), 0xff);
	// Port C carries just four columns, 8 to 11, in its low bits; the high half reads 0.
	EXPECT_EQ(sys_peek(m, PPI + 2), 0x0f);
	// Bit 0 is masked out because it is the tape input, not a key.
	EXPECT_EQ(sys_peek(m, PPI + 1) & 0xfe, 0xfe) << "no key, no Shift";
	// 0x405 has the same low two bits as 1, so both addresses reach port B.
	EXPECT_EQ(sys_peek(m, PPI + 0x405), sys_peek(m, PPI + 1)) << "repeated every 4 bytes";

	// `a` and `c` are what ports A and C read as inputs with the keys down; `port_a` and `port_c`
	// are then driven as outputs, a 0 selecting a column. Row r shows in port B as a 0 in bit r +
	// 2: H in row 3 clears bit 5, turning 0xfc into 0xdc. Driving 0xf5 selects columns 1 and 3
	// together, where H and ] leave the rows as if no key were down.
	struct key_case { std::vector<input_item_id> keys; uint8_t a, c, port_a, port_c, b_mask, b_want; const char *what; };
	const key_case cases[] = {
		{ { ITEM_ID_H }, 0xfd, 0x0f, 0xfd, 0xff, 0xfc, 0xdc, "H: column 1, row 3" },
		{ { ITEM_ID_H, ITEM_ID_CLOSEBRACE }, 0xfd, 0x0f, 0xf5, 0xff, 0xfc, 0xfc, "H and ] cancel" },
		{ { ITEM_ID_H, ITEM_ID_CLOSEBRACE }, 0xfd, 0x0f, 0xfd, 0xff, 0xfc, 0xdc, "only column 1 selected" },
		{ { ITEM_ID_D, ITEM_ID_H }, 0xfd, 0x0f, 0xff, 0xff, 0xfc, 0xfc, "nothing selected" },
		{ { ITEM_ID_A }, 0xff, 0x0e, 0xff, 0xfe, 0xfc, 0xec, "A: column 8, row 2" },
		{ { ITEM_ID_F1 }, 0xff, 0x07, 0xff, 0xf7, 0xfc, 0x7c, "F1: column 11, row 5" },
		{ { ITEM_ID_LSHIFT }, 0xff, 0x0f, 0xff, 0xff, 0x02, 0x00, "Shift clears bit 1" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		for (input_item_id k : c.keys)
			m.press(k);
		m.run_frames(1);
		// The previous case left A and C as outputs, so they are turned back to inputs before the
		// columns are read.
		sys_poke(m, PPI + 3, 0x9b);
		EXPECT_EQ(sys_peek(m, PPI + 0), c.a);
		EXPECT_EQ(sys_peek(m, PPI + 2), c.c);
		// The mode has to be set before the data: an 8255 clears its output latches when a mode
		// word is written, which would lose the column selection.
		sys_poke(m, PPI + 3, 0x82);   // A and C out, B in
		sys_poke(m, PPI + 0, c.port_a);
		sys_poke(m, PPI + 2, c.port_c);
		EXPECT_EQ(special.port_a, c.port_a);
		EXPECT_EQ(special.port_c, c.port_c);
		EXPECT_EQ(sys_peek(m, PPI + 1) & c.b_mask, c.b_want);
		// Keys stay down until released and would otherwise leak into the next case.
		m.release_all();
	}
}

// The keyboard variants: names and characters of the keys they change.
TEST(Specialist, KeyboardVariants)
{
	// A `ch` of 0 means that just the key's name is checked; a `shifted` of 0 with a nonzero `ch`
	// demands that there is no second character. The name "4 \xc2\xa4" holds the UTF-8 form of
	// character 0xa4.
	const struct { const char *system, *line; uint32_t mask; const char *name; uint32_t ch, shifted; } cases[] = {
		{ "special", "LINE0", 0x02, "_", '_', 0 },
		{ "specialp", "LINE0", 0x02, "Delete", 8, '_' },
		{ "specialp", "LINE0", 0x10, "= -", '=', '-' },
		{ "specialp", "LINE11", 0x01, "Alt", 0, 0 },
		{ "special", "LINE11", 0x01, "Lat / Cyr", 0, 0 },
		{ "lik", "LINE0", 0x02, "Delete", 8, 0 },
		{ "lik", "LINE2", 0x10, "9", '9', 0 },
		{ "lik", "LINE2", 0x02, ",", ',', 0 },
		{ "special", "LINE2", 0x10, "9", '9', ')' },
		{ "specimx", "LINE1", 0x08, "H", 'H', 'h' },
		{ "specimx", "LINE7", 0x10, "4 \xc2\xa4", '4', 0xa4 },
		{ "specimx", "LINE11", 0x20, "Esc", UCHAR_KEY(ESC), 0 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " " + c.line + " " + c.name);
		sys_machine m(c.system, std::string(c.system) == "specimx" ? specimx_setup() : special_setup(c.system));
		const input_field_config *field = input_field_by_tag_and_mask(m->portlist, c.line, c.mask);
		ASSERT_NE(field, nullptr);
		EXPECT_STREQ(field->name, c.name);
		if (c.ch != 0)
		{
			EXPECT_EQ(field->chars[0], c.ch);
			EXPECT_EQ(field->chars[1], c.shifted);
		}
	}
}

// 0xA0 to port C: the DAC gets 0x20 and the tape +1.0; 0x20 leaves the
// DAC and puts the tape at -1.0.
TEST(Specialist, SoundAndTapeOutput)
{
	sys_setup how = special_setup("special");
	how.record = true;
	std::vector<int16_t> sound;
	// The callback runs 1 + 5 + 5 + 5 = 16 frames, and the sample positions below depend on that
	// total. Changing a run_frames count means changing the divisor 16 and the frame numbers too.
	const std::string wav = sys_recorded_tape("special", how, "cassette", "cassette", [&](sys_machine &m) {
		m.run_frames(1);
		sys_poke(m, PPI + 3, 0x82);
		// Bit 7 drives the tape and bit 5 the DAC, so going from 0xa0 to 0x20 flips the tape
		// alone.
		sys_poke(m, PPI + 2, 0xa0);
		m.run_frames(5);
		sys_poke(m, PPI + 2, 0x20);
		m.run_frames(5);
		sys_poke(m, PPI + 2, 0x00);
		m.run_frames(5);
		sound = sys_channel(m.samples(), 0);
		return true;
	});
	uint32_t rate = 0;
	const std::vector<int16_t> tape = sys_wav_first_channel(wav, &rate);
	ASSERT_GT(tape.size(), 1000u);
	// One sixteenth of the recording is one frame. Frame 3 lies in the 0xa0 stretch (1 to 6),
	// frame 8 in the 0x20 stretch (6 to 11) and frame 14 in the silent one (11 to 16), each well
	// away from a change.
	const size_t frame = tape.size() / 16;
	EXPECT_GT(tape[frame * 3], 0) << "0xA0: tape high";
	EXPECT_LT(tape[frame * 8], 0) << "0x20: tape low";
	ASSERT_GT(sound.size(), 1000u);
	const size_t sframe = sound.size() / 16;
	// The DAC holds 0x20 (plus the wave's share of the tape) while bit 5 is set.
	EXPECT_GT(sound[sframe * 8], sound[sframe * 14] + 1000);
	EXPECT_GT(sound[sframe * 3], sound[sframe * 14] + 1000);
}

// An "rks" file of ours, played, read by the stand-in's tape reader through
// port B bit 0; the file whose end lies below its start is not mounted.
TEST(Specialist, RksFileLoadsThroughTheReader)
{
	std::vector<uint8_t> data;
	for (int i = 0; i < 40; i++)
		data.push_back(uint8_t(i * 29 + 0x11));
	// The end address is inclusive: 40 bytes from 4000 end at 4027.
	const unsigned start = 0x4000, end = start + unsigned(data.size()) - 1;
	// Both addresses go high byte first, here 40 00 40 27; the data follows, then the checksum,
	// also high byte first.
	std::string file = { char(start >> 8), char(start & 0xff), char(end >> 8), char(end & 0xff) };
	file.append(data.begin(), data.end());
	const uint16_t sum = rk_cas_sum(data.data(), data.size());
	file += char(sum >> 8);
	file += char(sum & 0xff);

	sys_setup how = special_setup("special", true);
	how.media = { { "cassette", "prog.rks", file } };
	sys_machine m("special", how);
	// The tape has to be set playing before the wait, since the reader in the ROM takes its bits
	// from the running tape.
	s2_play_tape(m);
	ASSERT_TRUE(sys_run_to_status(m, SPECIAL_STATUS, 6)) << "the tape routine never finished";
	for (size_t i = 0; i < data.size(); i++)
		ASSERT_EQ(sys_peek(m, offs_t(start + i)), data[i]) << i;
	EXPECT_EQ(sys_peek(m, offs_t(end + 1)), 0x00) << "nothing past the end address";
}

TEST(Specialist, BadRksFilesAreRefused)
{
	// The strings are built with explicit lengths because they contain zero bytes, at which a
	// plain literal would stop. The second one claims 4000 to 4010, 17 bytes, and holds two.
	const struct { const char *what; std::string file; } cases[] = {
		{ "end below start", std::string("\x40\x00\x3f\xff\x01\x02", 6) },
		{ "end past the file", std::string("\x40\x00\x40\x10\x01\x02", 6) },
		{ "truncated header", std::string("\x40\x00", 2) },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		// Goes through the drux program rather than sys_machine, because the exit status and the
		// printed message are what is checked.
		temp_dir dir;
		sys_write_rom_set(dir, "special", { { "monitor2_1.rom", special_monitor(false) } });
		dir.write("bad.rks", c.file);
		int status = 0;
		const std::string out = sys_drux(dir.path(), "special -rompath . -cass bad.rks -seconds_to_run 1 -video none -nosound", &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find("Cassette load (bad.rks) failed: not a RKS tape"), std::string::npos) << out;
	}
}

// The pictures through sysrun: 48 byte columns (384 x 256) or 64 on the
// hires variant, bit 7 first, white for a 1; the stand-in's pass ends the
// run and final.png is the pattern it drew (address low byte rotated left,
// XOR the high).
TEST(Specialist, FinalPngOfTheStandIn)
{
	const struct { const char *system, *rom; offs_t video; int width; unsigned status; size_t size; } cases[] = {
		{ "special", "monitor2_1.rom", 0x9000, 384, SPECIAL_STATUS, 0x800 },
		{ "specialp", "special6.rom", 0x8000, 512, SPECIALP_STATUS, 0x1000 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		temp_dir dir;
		sys_write_rom_set(dir, c.system, { { c.rom, special_monitor(false, c.video, c.size) } });
		char status[16];
		// The status address is passed as bare hexadecimal digits, without 0x.
		std::snprintf(status, sizeof(status), "%x", c.status);
		ASSERT_TRUE(sys_sysrun_passes(dir.path(), std::string(c.system) + " -rompath . -status " + status + " -png final.png"));
		// Screen memory runs down the columns: each byte column takes 256 addresses, one per line.
		// At the top left of `special` the address is 9000, the rotated low byte is 0 and the XOR
		// with 0x90 gives 0x90, so pixels 0 and 3 are white. The cast drops the bit that the left
		// shift pushes past bit 7.
		const sys_picture want = sys_computed_picture(c.width, 256, [&](int x, int y) {
			const unsigned a = c.video + unsigned(x / 8) * 256 + unsigned(y), l = a & 0xff;
			const uint8_t b = uint8_t(((l << 1) | (l >> 7)) ^ (a >> 8));
			return ((b >> (7 - x % 8)) & 1) ? 0xffffffu : 0x000000u;
		});
		EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/final.png"), want), "");
	}
}

/* ----- the Specialist MX ----- */

TEST(SpecialistMx, ConfigurationsAndColourRam)
{
	// Kept apart from the machine so that peeks can be compared with the ROM's own bytes.
	const std::vector<uint8_t> rom = special_halt_rom(0xb800);
	sys_machine m("specimx", specimx_setup(rom));
	uint8_t *r = ram(m);
	// boot: ROM below C000, page-0 RAM above
	EXPECT_EQ(sys_peek(m, 0x0000), rom[0]);
	EXPECT_EQ(sys_peek(m, 0x9005), rom[0x9005]);
	sys_poke(m, 0x0005, 0x00);
	EXPECT_EQ(sys_peek(m, 0x0005), rom[5]) << "a write to the ROM is dropped";
	// The write must not fall through to the RAM lying under the ROM either.
	EXPECT_EQ(r[0x0005], 0x00);
	sys_poke(m, 0xc123, 0x42);
	EXPECT_EQ(r[0xc123], 0x42);
	EXPECT_EQ(special.mx_color, 0x70);
	EXPECT_EQ(sys_peek(m, 0xfff8), 0x70);
	EXPECT_EQ(sys_peek(m, 0xfff0), 0xff);
	EXPECT_EQ(sys_peek(m, 0xfff5), 0xff) << "unmapped reads high";

	// 0xFFFE: bit 7 puts page 1 at C000
	sys_poke(m, 0xfffe, 0x80);
	sys_poke(m, 0xc200, 0x11);
	EXPECT_EQ(r[0x1c200], 0x11);
	// The page bit moves the upper area alone; below C000 the ROM still answers.
	EXPECT_EQ(sys_peek(m, 0x0000), rom[0]);
	sys_poke(m, 0xfffe, 0x00);
	EXPECT_EQ(sys_peek(m, 0xc200), r[0xc200]);

	// 0xFFFD: page 1 below FFC0, page 0 at FFC0-FFDF
	sys_poke(m, 0xfffd, 0);
	// These three addresses held ROM or page 0 before. Finding the bytes at 0x10000 and up in the
	// raw RAM shows that the ROM is out and page 1 is in.
	sys_poke(m, 0x1234, 0x21);
	sys_poke(m, 0x9876, 0x22);
	sys_poke(m, 0xfabc, 0x23);
	sys_poke(m, 0xffc5, 0x24);
	EXPECT_EQ(r[0x11234], 0x21);
	EXPECT_EQ(r[0x19876], 0x22);
	EXPECT_EQ(r[0x1fabc], 0x23);
	EXPECT_EQ(r[0xffc5], 0x24);
	// Shows that the byte at FFC5 went to page 0 instead of page 1, not to both.
	EXPECT_EQ(r[0x1ffc5], 0x00);

	// 0xFFFC: page 0; screen bytes take the colour at the write
	sys_poke(m, 0xfffc, 0);
	// The order matters: 0x1e must be in the register before the first two screen writes and 0x42
	// before the third. Colour RAM is indexed from 9000, so the write to 9101 stores its colour at
	// 0x101 and the one to BFFF at 0x2fff.
	sys_poke(m, 0xfff8, 0x1e);
	sys_poke(m, 0x9000, 0xf0);
	sys_poke(m, 0x9101, 0x81);
	sys_poke(m, 0xfff8, 0x42);
	sys_poke(m, 0xbfff, 0x0f);
	EXPECT_EQ(sys_peek(m, 0x9000), 0xf0);
	EXPECT_EQ(r[0x9000], 0xf0);
	EXPECT_EQ(special.mx_colorram[0], 0x1e);
	EXPECT_EQ(special.mx_colorram[0x101], 0x1e);
	EXPECT_EQ(special.mx_colorram[0x2fff], 0x42);
	EXPECT_EQ(special.mx_colorram[0x200], 0x70) << "the colour RAM starts at 0x70";
	m.run_frames(2);
	static const uint32_t pal[16] = { 0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
		                              0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff };
	// A 1 bit takes the high nibble as its pen and a 0 bit the low one. With 0xf0 stored under
	// colour 0x1e, pixels 0 to 3 use pen 1 and pixels 4 to 7 pen 14. The picture is computed from
	// the driver's own colour RAM, so its contents are checked separately above.
	const sys_picture want = sys_computed_picture(384, 256, [&](int x, int y) {
		const size_t a = size_t(x / 8) * 256 + size_t(y);
		const uint8_t k = special.mx_colorram[a];
		return pal[((r[0x9000 + a] >> (7 - x % 8)) & 1) ? k >> 4 : k & 0x0f];
	});
	const sys_picture got = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(got, want), "");
	EXPECT_EQ(got.at(0, 0) & 0xffffffu, 0x0000aau) << "pen 1 from 0x1E";
	EXPECT_EQ(got.at(4, 0) & 0xffffffu, 0xffff55u) << "pen 14 from 0x1E";
	EXPECT_EQ(got.at(383, 255) & 0xffffffu, 0xaa0000u) << "the last byte's 1 bits in 0x42's high nibble";
}

// Each PIT output adds +3000 high, -3000 low, in the WAV sysrun writes:
// mode 0 holds all three low with the gates low, then mode 1 puts counter 0
// high.
TEST(SpecialistMx, PitSoundLevels)
{
	temp_dir dir;
	sys_write_rom_set(dir, "specimx", { { "specimx.rom", specimx_pit_rom() } });
	int status = -1;
	const std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH
	                                            "' specimx -rompath . -limit 1 -wav out.wav 2>&1", &status);
	uint32_t rate = 0;
	const std::vector<int16_t> wav = sys_wav_first_channel(dir.read("out.wav"), &rate);
	ASSERT_GT(wav.size(), size_t(rate / 2)) << out;
	// 3 x -3000 = -9000 a quarter of the way in. Once counter 0 is high the sum is 3000 - 3000 -
	// 3000 = -3000, so the ROM has to switch modes between the two sample points.
	EXPECT_EQ(wav[wav.size() / 4], -9000) << "all three low";
	EXPECT_EQ(wav[wav.size() * 9 / 10], -3000) << "counter 0 high";
}

// The stand-in seeks, reads, writes and reads back sectors of an "odi"
// disk; sector 6 is not on the track.
TEST(SpecialistMx, SectorsThroughTheWd1793)
{
	// 80 tracks x 2 sides x 5 sectors x 1024 bytes = 819200.
	std::string disk(819200, '\0');
	// The pattern shifts from sector to sector, as 1024 is no multiple of 251 and 3 is added per
	// sector, so data from a neighbouring sector would not match.
	for (size_t i = 0; i < disk.size(); i++)
		disk[i] = char(i / 1024 * 3 + i % 251);
	sys_setup how = specimx_setup(specimx_disk_rom());
	how.media = { { "flop1", "disk.odi", disk } };
	sys_machine m("specimx", how);
	ASSERT_TRUE(sys_run_to_status(m, SPECIMX_STATUS, 4)) << "the stand-in never finished";
	// Offset of track 2, side 0, sector 4: sectors count from 1, so (2 * 2 + 0) * 5 + 3 = 23
	// sectors precede it, 23552 bytes.
	const size_t s4 = size_t((2 * 2 + 0) * 5 + 3) * 1024;
	// The second buffer holds the sector read back after the write. Its first byte is the
	// complement of the source, which tells it from a plain copy of sector 4.
	for (size_t i = 0; i < 1024; i++)
		ASSERT_EQ(sys_peek(m, offs_t(SPECIMX_BUFFER + 0x400 + i)), uint8_t(i == 0 ? ~disk[s4] : disk[s4 + i])) << i;
	// In the WD1793's status, 0x10 is record not found, 0x08 a CRC error and 0x04 lost data; the
	// write's mask adds 0x40, write protect.
	EXPECT_EQ(sys_peek(m, SPECIMX_RESULTS + 0) & 0x1c, 0x00) << "read: no error";
	EXPECT_EQ(sys_peek(m, SPECIMX_RESULTS + 1) & 0x5c, 0x00) << "write: no error";
	EXPECT_EQ(sys_peek(m, SPECIMX_RESULTS + 2) & 0x1c, 0x00);
	EXPECT_EQ(sys_peek(m, SPECIMX_RESULTS + 3) & 0x10, 0x10) << "sector 6: record not found";
	// The machine is shut down before the image is read, so that the file is examined as the run
	// left it.
	m.exit();
	const std::string after = m.scratch().read("disk.odi");
	ASSERT_EQ(after.size(), disk.size());
	const size_t s5 = s4 + 1024;
	EXPECT_EQ(uint8_t(after[s5]), uint8_t(~disk[s4]));
	EXPECT_EQ(after.compare(s5 + 1, 1023, disk, s4 + 1, 1023), 0);
}

/* ----- the Erik ----- */

TEST(Erik, PageRegister)
{
	const std::vector<uint8_t> rom = special_halt_rom(0x10000);
	sys_machine m("erik", erik_setup());
	uint8_t *r = ram(m);
	EXPECT_EQ(sys_peek(m, 0x0000), rom[0]);
	EXPECT_EQ(sys_peek(m, 0x9123), rom[0x9123]);
	EXPECT_EQ(sys_peek(m, 0xc456), rom[0xc456]);
	EXPECT_EQ(sys_peek(m, 0xf123), 0x00) << "the empty range";
	sys_poke(m, 0x0000, 0x00);
	EXPECT_EQ(sys_peek(m, 0x0000), rom[0]);
	EXPECT_EQ(sys_peek(m, 0xf800), 0xff) << "PPI port A, no key";
	EXPECT_EQ(sys_peek(m, 0xf802), 0x0f) << "PPI port C";

	// The register holds two bits per window, lowest window in bits 0 and 1: 0 gives the ROM side,
	// and 1, 2 and 3 give RAM pages 0, 1 and 2. 0x55 is 01 four times, page 0 everywhere, even
	// over the PPI.
	sys_out(m, 0xf1, 0x55);
	EXPECT_EQ(sys_in(m, 0xf1), 0x55);
	for (offs_t a : { 0x0000u, 0x4000u, 0x9000u, 0xc000u, 0xf000u, 0xf7ffu, 0xf800u, 0xffffu })
	{
		// The shift binds before the XOR, so address 9000 gets 0x90 ^ 0x3c = 0xac.
		sys_poke(m, a, uint8_t(a >> 8 ^ 0x3c));
		EXPECT_EQ(sys_peek(m, a), uint8_t(a >> 8 ^ 0x3c)) << std::hex << a;
		EXPECT_EQ(r[a], uint8_t(a >> 8 ^ 0x3c)) << std::hex << a;
	}
	// 0x15 clears just the top two bits: ROM and PPI return from C000 up, while the window at 9000
	// stays on RAM.
	sys_out(m, 0xf1, 0x15);
	EXPECT_EQ(sys_peek(m, 0xc000), rom[0xc000]);
	EXPECT_EQ(sys_peek(m, 0xf800), 0xff) << "the PPI again";
	EXPECT_EQ(sys_peek(m, 0x9000), r[0x9000]);
	sys_out(m, 0xf1, 0xea);   // RAM pages 1, 1, 1, 2
	sys_poke(m, 0x0100, 0x77);
	sys_poke(m, 0xf900, 0x78);
	EXPECT_EQ(r[0x10100], 0x77);
	EXPECT_EQ(r[0x2f900], 0x78);
	sys_poke(m, 0xf0f0, 0x79);
	sys_poke(m, 0x4321, 0x7a);
	EXPECT_EQ(r[0x2f0f0], 0x79);
	EXPECT_EQ(r[0x14321], 0x7a);
	machine_schedule_soft_reset(m);
	// The reset is only scheduled by the call above; running a frame lets it happen before the
	// register is checked.
	m.run_frames(1);
	EXPECT_EQ(special.erik_rr, 0);
	EXPECT_EQ(sys_peek(m, 0x0000), rom[0]);
}

TEST(Erik, ColourRegisterAndPlanes)
{
	sys_machine m("erik", erik_setup());
	// 0xc7 is 11 000 111 in binary: colour 1 in bits 0 to 2 is 7, colour 2 in bits 3 to 5 is 0,
	// and the top two bits, both set, give background 5.
	sys_out(m, 0xf2, 0xc7);
	EXPECT_EQ(sys_in(m, 0xf2), 0xc7);
	EXPECT_EQ(special.erik_color_1, 7);
	EXPECT_EQ(special.erik_color_2, 0);
	EXPECT_EQ(special.erik_background, 5);

	sys_out(m, 0xf1, 0x55);
	uint8_t *r = ram(m);
	for (int i = 0; i < 0x3000; i++)
	{
		r[0x9000 + i] = uint8_t(i * 13 + (i >> 8));
		r[0xd000 + i] = uint8_t(i * 7 + 0x5a);
	}
	// Fixes the first three pixels after the pattern fill: pixel 0 is set in both planes, pixel 1
	// in the second alone and pixel 2 in neither.
	r[0x9000] = 0x80;
	r[0xd000] = 0xc0;
	sys_out(m, 0xf1, 0x00);   // the planes are read from page 0 whatever is mapped
	sys_out(m, 0xf2, 0x11);   // colour 1 and 2 on background 0
	m.run_frames(2);
	static const uint32_t pal[8] = { 0x000000, 0x0000ff, 0xff0000, 0xff00ff, 0x00ff00, 0x00ffff, 0xffff00, 0xffffff };
	const sys_picture got = sys_frame(m);
	EXPECT_EQ(got.at(0, 0) & 0xffffffu, pal[3]) << "both planes: pen 1 | 2";
	EXPECT_EQ(got.at(1, 0) & 0xffffffu, pal[2]) << "plane 2 only";
	EXPECT_EQ(got.at(2, 0) & 0xffffffu, pal[0]);
	// Each plane gives its colour for a 1 bit and the background for a 0, and the two are ORed.
	// With colours 1 and 2 on background 0, this makes pens 0 to 3.
	const sys_picture want = sys_computed_picture(384, 256, [&](int x, int y) {
		const size_t a = size_t(x / 8) * 256 + size_t(y);
		const int b = 7 - x % 8;
		return pal[(((r[0x9000 + a] >> b) & 1) ? 1 : 0) | (((r[0xd000 + a] >> b) & 1) ? 2 : 0)];
	});
	EXPECT_EQ(sys_picture_difference(got, want), "");
	sys_out(m, 0xf2, 0x08 | 0x40);   // colour 1 = 0, colour 2 = 1, background 1
	m.run_frames(1);
	// Pixel 2 has a 0 in both planes, so each gives background 1, and 1 | 1 is pen 1.
	EXPECT_EQ(sys_frame(m).at(2, 0) & 0xffffffu, pal[1]) << "background in both planes";
}
