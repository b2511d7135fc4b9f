// The ABC 80 and its bus cards: records and ROM sets, the keyboard scan seen
// by our host ROM through the PIO, the RAM options, the SN76477 port, the
// screen against a picture built from screen memory and font, our card ROM
// reading a sector through the slow card into the host (short images give
// record-not-found), the slow card's registers, waits, select and reset,
// the fast card's address switch and the save-state round trip. No ABC ROM
// is free: the host and the card run ROMs of ours (tests/support/abcrom.h).
#include "systest.h"
#include "abcrom.h"

#include "drux/machine/abcbus.h"
#include "drux/machine/conkort.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpuintrf.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/mconfig.h"
#include "emu/romload.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Keyed by ROM file name, so assigning to a name already present replaces that image and assigning
// to a new one adds a file. The DOS test uses this to plant its own ROMs.
typedef std::map<std::string, std::vector<uint8_t>> rom_files;

// The knobs of the two assembled ROMs. Track and sector go into both the host and the card
// program, so the two sides agree on which sector is meant.
struct rom_options
{
	bool read_disk = false;
	// The tests that drive the slow card's registers from outside use 1; those that read a disk
	// through the card leave it at 0.
	int card_mode = 0;         // abcrom::card_source
	// Bit 6 decides about waits: 0x81 lets an idle controller hold the card CPU, 0xc1 runs without
	// waits.
	int card_control = 0x81;
	int track = 2, sector = 5;
};

// Assembles both programs anew on each call. The character generator has the same contents for
// either machine; only its file name depends on the system.
rom_files abc80_roms(const char *system, const rom_options &o = rom_options())
{
	const std::vector<uint8_t> host = sys_assemble(ASM_Z80, abcrom::host_source(o.read_disk, o.track, o.sector));
	const std::vector<uint8_t> card =
		sys_assemble(ASM_Z80, abcrom::card_source(o.card_mode, o.track, o.sector, o.card_control));
	// An empty map is the failure signal. Callers have to test for it before starting a machine.
	if (host.empty() || card.empty())
		return {};
	return { { "za3508.a2", host },
	         { "mpi02.bin", card },
	         { std::string(system) == "abc80h" ? "sn74s262.h2" : "sn74s263.h2", abcrom::chargen() } };
}

// The trailing arguments are statements that run after roms_ and how_ exist but before roms_ is
// copied into how_, so they may change either one. They may also be left empty. FAIL() returns
// from the enclosing function, which must therefore return void. roms_, how_ and the machine
// become locals of the caller's scope, so a second use in the same scope would redeclare them.
#define BOOT_ABC80(m, system, opts, ...)              \
	rom_files roms_ = abc80_roms(system, opts);       \
	if (roms_.empty())                                \
		FAIL() << "our Z80 programs did not assemble"; \
	sys_setup how_;                                   \
	__VA_ARGS__;                                      \
	how_.roms = roms_;                                \
	sys_machine m(system, how_)

const auto in = sys_in;
const auto out = sys_out;
const auto peek = sys_peek;
const auto poke = sys_poke;

// This CPU has address spaces of its own: peek() and in() see the host's side, card_peek() and
// card_space() the card's.
running_device *card_cpu(sys_machine &m) { return machine_find_device(m, "abc830:5a"); }
address_space *card_space(sys_machine &m, int space) { return device_get_space(card_cpu(m), space); }
uint8_t card_peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(card_space(m, ADDRESS_SPACE_PROGRAM), a); }
// Low byte first: bytes 0x34 and 0x12 give 0x1234. The shift binds tighter than the OR, so only
// the second byte is moved up.
uint16_t card_counter(sys_machine &m)
{
	return uint16_t(card_peek(m, abcrom::kCardCounter) | card_peek(m, abcrom::kCardCounter + 1) << 8);
}

// The host ROM keeps a 16-bit count, low byte first, and one byte per code received. The result is
// a copy, so it has to be fetched again after the machine has run on.
std::vector<int> key_log(sys_machine &m)
{
	const int count = peek(m, abcrom::kKeyCount) | peek(m, abcrom::kKeyCount + 1) << 8;
	std::vector<int> log;
	for (int i = 0; i < count; i++)
		log.push_back(peek(m, offs_t(abcrom::kKeyLog + i)));
	return log;
}

/* ----- records ----- */

TEST(Abc80, RecordsRomSetsAndBiosChoices)
{
	struct record
	{
		const char *name, *parent, *description, *manufacturer, *chargen;
	};
	const record records[] = {
		{ "abc80", nullptr, "ABC 80 (Sweden, Finland)", "Luxor Datorer AB", "sn74s263.h2" },
		{ "abc80h", "abc80", "ABC 80 (Hungary)", "Budapesti Radiotechnikai Gyar", "sn74s262.h2" },
	};
	for (const record &r : records)
	{
		SCOPED_TRACE(r.name);
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->description, r.description);
		EXPECT_STREQ(driver->manufacturer, r.manufacturer);
		EXPECT_EQ(driver->flags, uint32_t(GAME_SUPPORTS_SAVE));
		if (r.parent != nullptr)
		{
			EXPECT_STREQ(driver->parent, r.parent);
		}
		// Collecting into a map makes the comparison independent of the order of the ROM entries.
		// Names and lengths are compared, not checksums.
		std::map<std::string, uint32_t> files;
		for (const sys_rom_file &f : sys_rom_set(driver))
			files[f.name] = f.length;
		// The character generator's name is the one entry that differs between the two machines.
		const std::map<std::string, uint32_t> want = {
			{ "za3508.a2", 0x1000 }, { "za3509.a3", 0x1000 }, { "za3506.a4", 0x1000 }, { "za3507.a5", 0x1000 },
			{ "abcdos", 0x1000 },    { "abcdosdd", 0x1000 },  { "ufddos20", 0x1000 },  { "iec", 0x400 },
			{ "printer", 0x400 },    { "keyboard.rom", 0x1000 }, { r.chargen, 0xa00 }, { "abc80_11.k5", 0x80 },
			{ "abc80_21.k2", 0x100 }, { "abc80_12.j3", 0x80 }, { "abc80_22.k1", 0x100 }, { "abc80_13.e7", 0x80 },
			{ "mpi02.bin", 0x800 },  { "basf6106.bin", 0x800 }, { "micr1015.bin", 0x800 }, { "micr1115.bin", 0x800 },
			{ "basf6118.bin", 0x800 }, { "basf6104.bin", 0x800 }, { "basf6115.bin", 0x800 },
		};
		EXPECT_EQ(files, want);
		const std::string xml = sys_listxml(r.name);
		// These are plain substring searches, so the name and description attributes must stand
		// side by side in this order. The choice is called ufd20 while its file is ufddos20.
		for (const char *bios : { "name=\"default\" description=\"No DOS\"", "name=\"abcdos\" description=\"ABC-DOS\"",
		                          "name=\"abcdosdd\" description=\"ABC-DOS DD\"",
		                          "name=\"ufd20\" description=\"UFD-DOS v.20\"" })
			EXPECT_NE(xml.find(bios), std::string::npos) << bios;
	}
}

TEST(Abc80, TheChosenDosLoadsAt6000)
{
	{
		// Both DOS images are supplied with different fill bytes, so loading the wrong one would
		// show as 0xa5. The inner block keeps the macro's locals apart from the second boot and
		// ends the first machine before the next one starts.
		BOOT_ABC80(m, "abc80", rom_options(), how_.options = { { "bios", "ufd20" } };
		           roms_["ufddos20"] = std::vector<uint8_t>(0x1000, 0x5a);
		           roms_["abcdos"] = std::vector<uint8_t>(0x1000, 0xa5));
		EXPECT_EQ(peek(m, 0x6000), 0x5a);
		EXPECT_EQ(peek(m, 0x6fff), 0x5a);
	}
	// The image is present but no bios option is given, so the zeros at 0x6000 come from the
	// default choice and not from a missing file.
	BOOT_ABC80(m, "abc80", rom_options(), roms_["abcdos"] = std::vector<uint8_t>(0x1000, 0xa5));
	EXPECT_EQ(peek(m, 0x6000), 0x00);   // "No DOS" loads nothing
}

/* ----- keyboard ----- */

TEST(Abc80, AHeldKeyIsSentOnceThenReleasedThenCleared)
{
	BOOT_ABC80(m, "abc80", rom_options(), );
	m.run_frames(5);
	m.press(ITEM_ID_A);
	m.run_frames(10);
	// 0xe1 is the code 0x61 for "a" with the strobe in bit 7 set. One entry after ten frames shows
	// that holding the key does not repeat it.
	EXPECT_EQ(key_log(m), (std::vector<int>{ 0xe1 }));
	// the release goes out with bit 7 clear, and the code falls to 0 50 ms later
	m.press(ITEM_ID_A, false);
	// One millisecond, which sets the resolution of the two times measured below.
	const attotime step = attotime_make(0, ATTOSECONDS_PER_SECOND / 1000);
	int released = -1, cleared = -1;
	// The clear counts only once the release has been seen, since a 0x00 on the port before that
	// would say nothing about the delay. The loop ends at the clear or after 200 ms.
	for (int ms = 0; ms < 200 && cleared < 0; ms++)
	{
		m.run_for(step);
		const uint8_t port = in(m, 0x10);
		if (released < 0 && port == 0x61)
			released = ms;
		if (released >= 0 && port == 0x00)
			cleared = ms;
	}
	ASSERT_GE(released, 0);
	// If the code never cleared, cleared is still -1 and the difference is negative, so this check
	// fails as well. The margin of 3 covers the 1 ms steps.
	EXPECT_NEAR(cleared - released, 50, 3);
	EXPECT_EQ(key_log(m), (std::vector<int>{ 0xe1, 0x61, 0x00 }));
}

TEST(Abc80, ASecondKeyWinsAndItsReleaseReportsTheFirstAgain)
{
	BOOT_ABC80(m, "abc80", rom_options(), );
	m.run_frames(5);
	m.press(ITEM_ID_A);
	m.run_frames(3);
	m.press(ITEM_ID_B);
	m.run_frames(3);
	std::vector<int> log = key_log(m);
	// Guards the indexing below: a shorter log ends the test here instead of being read past its
	// end.
	ASSERT_GE(log.size(), 2u);
	EXPECT_EQ(log[0], 0xe1);
	EXPECT_EQ(log[1], 0xe2);
	m.press(ITEM_ID_B, false);
	m.run_frames(3);
	log = key_log(m);
	EXPECT_EQ(log.back(), 0xe1);
	// The number of entries so far is kept rather than assumed; what counts is that it does not
	// grow while A alone stays down.
	const size_t held = log.size();
	m.run_frames(3);
	EXPECT_EQ(key_log(m).size(), held);   // the first key alone is not sent again
	m.press(ITEM_ID_A, false);
	m.run_frames(5);
	log = key_log(m);
	// Only the tail is compared: 0x61 is the release of A with bit 7 clear, 0x00 the cleared code.
	EXPECT_EQ(std::vector<int>(log.end() - 2, log.end()), (std::vector<int>{ 0x61, 0x00 }));
}

TEST(Abc80, ModifiersPickTheCodeTable)
{
	struct row
	{
		std::vector<input_item_id> held;
		int code;
	};
	// All rows press the same key. Shift turns 0x6f into 0x4f, control gives 0x0f, and both
	// together 0x1f.
	const row rows[] = {
		{ {}, 0x6f },
		{ { ITEM_ID_LSHIFT }, 0x4f },
		{ { ITEM_ID_RSHIFT }, 0x4f },
		{ { ITEM_ID_LCONTROL }, 0x0f },
		{ { ITEM_ID_LSHIFT, ITEM_ID_LCONTROL }, 0x1f },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.code);
		// A fresh machine for each row, so that no held key or earlier log entry carries over.
		BOOT_ABC80(m, "abc80", rom_options(), );
		m.run_frames(3);
		for (input_item_id id : r.held)
			m.press(id);
		m.press(ITEM_ID_O);
		m.run_frames(3);
		// Comparing the whole log also shows that the modifiers, which go down first, send no code
		// of their own. With shift the entry is 0x80 | 0x4f = 0xcf.
		EXPECT_EQ(key_log(m), (std::vector<int>{ 0x80 | r.code }));
	}
	// upper case toggles and counts as shift while on
	BOOT_ABC80(m, "abc80", rom_options(), );
	m.run_frames(3);
	// The key is pressed and let go before O is typed, so the shifted code can only come from a
	// remembered toggle. Its absence from the log shows that it sends nothing itself.
	m.press(ITEM_ID_CAPSLOCK);
	m.run_frames(2);
	m.press(ITEM_ID_CAPSLOCK, false);
	m.run_frames(2);
	m.press(ITEM_ID_O);
	m.run_frames(3);
	EXPECT_EQ(key_log(m), (std::vector<int>{ 0xcf }));
}

/* ----- memory and sound ----- */

TEST(Abc80, TheRamOptionDecides8000ToBfff)
{
	for (const char *size : { "16K", "32K" })
	{
		SCOPED_TRACE(size);
		const bool big = std::string(size) == "32K";
		BOOT_ABC80(m, "abc80", rom_options(), how_.options = { { "ramsize", size } });
		m.run_frames(2);
		// 0xcd is what untouched RAM holds here, 0xff what an address without RAM reads as.
		EXPECT_EQ(peek(m, 0x8000), big ? 0xcd : 0xff);
		EXPECT_EQ(peek(m, 0xbfff), big ? 0xcd : 0xff);
		poke(m, 0x8123, 0x5a);
		EXPECT_EQ(peek(m, 0x8123), big ? 0x5a : 0xff);
		// Looks at the RAM behind the address map: with 32K the write to 0x8123 lands at offset
		// 0x123, with 16K that byte keeps its fill value, so the write was dropped and not
		// redirected there.
		EXPECT_EQ(sys_main_ram(m)[0x123], big ? 0x5a : 0xcd);
		poke(m, 0xc123, 0x77);   // the fixed 16 KB either way
		EXPECT_EQ(peek(m, 0xc123), 0x77);
	}
}

TEST(Abc80, Port6SilencesAndEnablesTheSn76477)
{
	BOOT_ABC80(m, "abc80", rom_options(), how_.record = true);
	m.run_frames(5);
	// Measures only the sound made during the given frames. The start is kept as an index because
	// the sample buffer grows while the machine runs, which could invalidate an iterator.
	auto level_over = [&](int frames) {
		const size_t from = m.samples().size();
		m.run_frames(frames);
		const std::vector<int16_t> mono =
			sys_channel(std::vector<int16_t>(m.samples().begin() + ptrdiff_t(from), m.samples().end()), 0);
		return sys_tone_level(mono, mono.size() / 4);
	};
	out(m, 0x06, 0x00);
	const double silent = level_over(25);
	out(m, 0x06, 0x01);
	const double sounding = level_over(25);
	out(m, 0x06, 0x00);
	const double silent_again = level_over(25);
	// The limits lie far apart, so the test tells sound from silence without depending on the
	// exact waveform. The third measurement shows that clearing the bit stops a sound already
	// running.
	EXPECT_LT(silent, 20.0);
	EXPECT_GT(sounding, 500.0);
	EXPECT_LT(silent_again, 20.0);
}

/* ----- display ----- */

// The picture of the screen memory: the model of the display, row by row.
sys_picture abc80_picture(const std::vector<uint8_t> &screen, const std::vector<uint8_t> &font, bool blink)
{
	// Starts out black, which leaves the border done. The text area is 240 by 240 pixels with its
	// top left corner at x 36, y 23.
	std::vector<uint32_t> px(size_t(312 * 287), 0);
	for (int row = 0; row < 24; row++)
	{
		// Reset for each row, so a switch to graphics never reaches past the end of its own row.
		int bank = 0;
		for (int col = 0; col < 40; col++)
		{
			// Rows 0, 8 and 16 share one 128-byte block, rows 1, 9 and 17 the next, and so on. Row
			// 9, column 5 is 1 * 128 + 1 * 40 + 5 = 173. Three rows take 120 bytes, so the last 8
			// of each block are not shown.
			const uint8_t b = screen[size_t(((row & 7) << 7) + (row >> 3) * 40 + col)];
			const int c = b & 0x7f;
			// The bank changes before the font is read, so the control code's own cell is already
			// drawn from the new bank. The test uses the code without bit 7, so 0x97 switches to
			// graphics and blinks too.
			if (c == 0x07)
				bank = 0;
			if (c == 0x17)
				bank = 1;
			const bool inverse = blink && (b & 0x80);
			for (int line = 0; line < 10; line++)
				for (int k = 0; k < 6; k++)
				{
					// A bank is 128 characters of 10 lines, 0x500 bytes, and two banks fill the
					// 0xa00 bytes of the ROM. Bit 7 is the leftmost pixel; bits 1 and 0 are not
					// drawn.
					const bool on = (font[size_t(bank * 0x500 + c * 10 + line)] >> (7 - k)) & 1;
					px[size_t((23 + row * 10 + line) * 312 + 36 + col * 6 + k)] = (on != inverse) ? 0xffffff : 0;
				}
		}
	}
	return sys_computed_picture(312, 287, [&](int x, int y) { return px[size_t(y * 312 + x)]; });
}

TEST(Abc80, TheScreenShowsTextGraphicsAndBlinkFromScreenMemory)
{
	BOOT_ABC80(m, "abc80", rom_options(), );
	m.run_frames(3);
	// row 3: 0x17 in column 10 switches the rest to graphics; row 4 starts in text
	for (int col = 0; col < 40; col++)
	{
		// The codes run from 0x41 to 0x68, so apart from the planted 0x17 these rows hold no
		// switch code and no blink bit. Row 3 starts at 0x7c00 + 0x180 = 0x7d80.
		poke(m, offs_t(0x7c00 + ((3 & 7) << 7) + col), uint8_t(col == 10 ? 0x17 : 0x41 + col));
		poke(m, offs_t(0x7c00 + ((4 & 7) << 7) + col), uint8_t(0x41 + col));
	}
	poke(m, 0x7c00 + ((5 & 7) << 7) + 2, 0x97);   // graphics and blinking
	poke(m, 0x7c00 + ((5 & 7) << 7) + 20, 0x07);  // back to text
	// The memory is read back for each comparison instead of being modelled from the pokes, so
	// whatever else stands on the screen enters the expected picture too.
	auto screen = [&] {
		std::vector<uint8_t> s;
		for (offs_t a = 0x7c00; a < 0x8000; a++)
			s.push_back(peek(m, a));
		return s;
	};
	const std::vector<uint8_t> font = abcrom::chargen();
	m.run_frames(2);   // 0.1 s: no blink yet
	EXPECT_EQ(sys_picture_difference(sys_frame(m), abc80_picture(screen(), font, false)), "");
	m.run_frames(15);   // 0.4 s: inverse
	EXPECT_EQ(sys_picture_difference(sys_frame(m), abc80_picture(screen(), font, true)), "");
	m.run_frames(16);   // 0.72 s: normal again
	EXPECT_EQ(sys_picture_difference(sys_frame(m), abc80_picture(screen(), font, false)), "");
}

/* ----- the slow card and the bus ----- */

TEST(Abc80, OurCardRomReadsASectorIntoTheHost)
{
	// Unlike the tests that hand their images to sys_setup, this one goes through a ROM directory,
	// a disk file and the command line. The files must be written before the run starts.
	temp_dir dir;
	const rom_files roms = abc80_roms("abc80", [] { rom_options o; o.read_disk = true; return o; }());
	ASSERT_FALSE(roms.empty());
	sys_write_rom_set(dir, "abc80", roms);
	ASSERT_TRUE(dir.write("disk.dsk", abcrom::disk_image()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "abc80 -rompath . -flop1 disk.dsk -status 0xC000 -limit 10"));
}

TEST(Abc80, ShortImagesGiveRecordNotFound)
{
	const size_t sector = abcrom::disk_sector_offset(2, 5);
	// Sectors 1 to 4 of the track lie before sector 5, and one more 256-byte block before them:
	// 1280 bytes back in all.
	const size_t track_info = sector - 256 - 4 * 256;
	struct row
	{
		const char *what;
		size_t length;
		int status;   // of the host's status block
		uint8_t controller;
	};
	// The cuts move from the end of the sector back to the start of its track. A sector counts
	// only when its last byte is there: 255 of 256 bytes already give 0x10, record not found in a
	// WD17xx status.
	const row rows[] = {
		{ "the sector complete", sector + 256, 0, 0x00 },
		{ "one byte short", sector + 255, 1, 0x10 },
		{ "half the sector", sector + 128, 1, 0x10 },
		{ "up to the sector", sector, 1, 0x10 },
		{ "inside the track's block", track_info + 10, 1, 0x10 },
		{ "up to the track", track_info, 1, 0x10 },
	};
	const std::string full = abcrom::disk_image();
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		rom_options o;
		o.read_disk = true;
		BOOT_ABC80(m, "abc80", o, how_.media = { { "flop1", "disk.dsk", full.substr(0, r.length) } });
		m.run_frames(50);
		EXPECT_EQ(peek(m, abcrom::kStatus), r.status);
		EXPECT_EQ(peek(m, abcrom::kSectorStatus), r.controller);
	}
}

TEST(Abc80, SlowCardRegistersAreInvertedAndStatusCarriesTheReadyLine)
{
	rom_options o;
	o.card_mode = 1;
	o.card_control = 0xc1;   // no waits
	// Without waits the card CPU is not held by the idle controller while the test works the
	// registers from outside.
	BOOT_ABC80(m, "abc80", o, );
	m.run_frames(2);
	address_space *card_io = card_space(m, ADDRESS_SPACE_IO);
	running_device *fdc = machine_find_device(m, "abc830:7a");
	EXPECT_EQ(memory_read_byte_8le(card_io, 0xb0), uint8_t(~wd17xx_status_r(fdc, 0)));
	// The card's data lines are inverted: 0x0f written arrives as 0xf0 in the controller, and the
	// read turns it back to 0x0f.
	memory_write_byte_8le(card_io, 0xb1, 0x0f);
	EXPECT_EQ(wd17xx_track_r(fdc, 0), 0xf0);
	EXPECT_EQ(memory_read_byte_8le(card_io, 0xb1), 0x0f);
	// The low two address bits pick the register, so 0xb6 acts as 0xb2. The inverse of 0xa5 is
	// 0x5a.
	memory_write_byte_8le(card_io, 0xb6, 0xa5);   // mirrored: the sector register
	EXPECT_EQ(wd17xx_sector_r(fdc, 0), 0x5a);

	// the status the card writes, bit 0 replaced by port A's ready line
	out(m, 0x01, 0x2d);
	// Bit 0 of 0x41 does not get through: the ready line is still low, so the host sees 0x40.
	memory_write_byte_8le(card_io, 0xd0, 0x41);
	EXPECT_EQ(in(m, 0x01), 0x40);
	// The mode word has to come first; only as an output does the port drive its lines. 0x99 has
	// bit 0 set, which raises the ready line and turns the 0x40 above into 0x41.
	memory_write_byte_8le(card_io, 0x72, 0x0f);   // port A output
	memory_write_byte_8le(card_io, 0x70, 0x99);
	EXPECT_EQ(in(m, 0x01), 0x41);
	// status bit 6 set: the host writes, reads give 0xFF
	out(m, 0x00, 0x3c);
	EXPECT_EQ(in(m, 0x00), 0xff);
	// With bit 6 clear the host may read, and it gets back the byte it wrote itself: one data
	// register serves both directions.
	memory_write_byte_8le(card_io, 0xd0, 0x00);
	EXPECT_EQ(in(m, 0x00), 0x3c);
	EXPECT_EQ(in(m, 0x07), 0xff);   // reset strobe: no card binds it
}

TEST(Abc80, WithWaitsOnAnIdleControllerHaltsTheCardUntilIntrq)
{
	for (int control : { 0x81, 0xc1 })
	{
		SCOPED_TRACE(control);
		rom_options o;
		o.card_mode = 1;
		o.card_control = control;
		BOOT_ABC80(m, "abc80", o, );
		m.run_frames(5);
		const bool waits = control == 0x81;
		// A marker and counter still at 0 after five frames show that the card CPU is stuck ahead
		// of its counting loop. With 0xc1 it has passed that point by then.
		EXPECT_EQ(card_peek(m, abcrom::kCardMarker), waits ? 0 : 1);
		EXPECT_EQ(card_counter(m) == 0, waits);
		// force interrupt, immediate: INTRQ ends the wait
		wd17xx_command_w(machine_find_device(m, "abc830:7a"), 0, 0xd8);
		m.run_frames(2);
		EXPECT_EQ(card_peek(m, abcrom::kCardMarker), 1);
		EXPECT_NE(card_counter(m), 0);
	}
}

TEST(Abc80, AnotherCardAddressReads0xFFButC3StillResetsTheCard)
{
	rom_options o;
	o.card_mode = 1;
	o.card_control = 0xc1;
	BOOT_ABC80(m, "abc80", o, );
	m.run_frames(3);
	out(m, 0x01, 0x2c);
	address_space *card_io = card_space(m, ADDRESS_SPACE_IO);
	// The card side can write its status while the host has another address selected; the host
	// still reads 0xff.
	memory_write_byte_8le(card_io, 0xd0, 0x40);
	EXPECT_EQ(in(m, 0x01), 0xff);
	EXPECT_EQ(in(m, 0x00), 0xff);
	out(m, 0x00, 0x12);   // not selected: the data register keeps its value
	out(m, 0x01, 0x2d);
	// Bit 6 must be clear here. Otherwise the read would give 0xff, and the comparison would hold
	// whatever the data register contained.
	memory_write_byte_8le(card_io, 0xd0, 0x00);
	EXPECT_NE(in(m, 0x00), 0x12);

	// Selects the other address again, so the reset below is sent to a card that is not selected.
	out(m, 0x01, 0x2c);
	m.run_frames(3);
	const uint16_t before = card_counter(m);
	out(m, 0x04, 0xfe);   // C3 bit 0 = 0
	// Kept short so that the restarted counter has little time to climb. Without a reset it would
	// go on from the value in before instead of falling below a quarter of it.
	m.run_cycles(2000);
	EXPECT_LT(card_counter(m), before / 4);
	// the reset deselects the card
	EXPECT_EQ(in(m, 0x01), 0xff);
}

/* ----- the fast card ----- */

const abcbus_daisy_config fast_bus[] = { CONKORT_FAST_BUS(CONKORT_TAG), { nullptr } };
// A machine without a host CPU: the tests play the host by calling the bus functions directly. The
// card's tag has to match the one in fast_bus, and the 50 Hz screen gives run_frames a frame of 20
// ms.
MCONFIG_START(fast_card_config)
	MCONFIG_ABCBUS_ADD("abcbus", fast_bus)
	MCONFIG_DEVICE_ADD(CONKORT_TAG, LUXOR_55_21046, 0)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(64, 64)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 63, 0, 63)
	MCONFIG_PALETTE_LENGTH(2)
MCONFIG_END
INPUT_PORTS_START(fast_card_ports)
	PORT_INCLUDE(luxor_55_21046)
INPUT_PORTS_END
const game_driver fast_card_driver = { "src/drux/drivers/testsys", "0", "abcfast", "fast card", "2024", "Test",
	                                   fast_card_config, INPUT_PORTS_NAME(fast_card_ports), nullptr,
	                                   nullptr, nullptr, 0 };

TEST(Abc80, TheFastCardAnswersAtItsSwitchedAddress)
{
	sys_setup how;
	// A ROM of zeros is all NOPs to a Z80, so the card CPU leaves its ports alone and the
	// registers keep what the test puts there.
	how.roms = { { "6490318-07.bin", std::vector<uint8_t>(0x2000, 0x00) } };
	sys_machine m(&fast_card_driver, how);
	running_device *bus = machine_find_device(m, "abcbus");
	address_space *card_io = device_get_space(machine_find_device(m, "abc830:5a"), ADDRESS_SPACE_IO);
	memory_write_byte_8le(card_io, 0x20, 0x00);   // status: the host may read
	memory_write_byte_8le(card_io, 0x10, 0x77);
	// 0x2d is tried with the switches as they come, 0x2c after setting them.
	for (int sw3 : { 0x2d, 0x2c })
	{
		SCOPED_TRACE(sw3);
		if (sw3 != 0x2d)
		{
			ASSERT_TRUE(sys_set_field(m, "SW3", 0x7f, uint32_t(sw3)));
		}
		// The neighbouring address must stay silent. In the second pass 0x2c ^ 1 is 0x2d, so this
		// also shows that the old address no longer answers.
		abcbus_cs_w(bus, 0, uint8_t(sw3 ^ 1));
		EXPECT_EQ(abcbus_stat_r(bus, 0), 0xff);
		EXPECT_EQ(abcbus_inp_r(bus, 0), 0xff);
		abcbus_cs_w(bus, 0, uint8_t(sw3));
		EXPECT_EQ(abcbus_stat_r(bus, 0), 0x00);
		EXPECT_EQ(abcbus_inp_r(bus, 0), 0x77);
	}
	// the card CPU's view of the data register and switches
	memory_write_byte_8le(card_io, 0x20, 0x40);
	abcbus_utp_w(bus, 0, 0x5e);
	EXPECT_EQ(memory_read_byte_8le(card_io, 0x00), 0x5e);
}

TEST(Abc80, TheFastCardReadsASectorByDma)
{
	const std::vector<uint8_t> rom = sys_assemble(ASM_Z80, abcrom::fast_card_source());
	ASSERT_FALSE(rom.empty());
	sys_setup how;
	how.roms = { { "6490318-07.bin", rom } };
	how.media = { { "flop1", "disk.dsk", abcrom::disk_image() } };
	sys_machine m(&fast_card_driver, how);
	address_space *card = device_get_space(machine_find_device(m, "abc830:5a"), ADDRESS_SPACE_PROGRAM);
	// Polls the flag the card ROM sets when done, for at most 100 frames or two seconds, so a hung
	// ROM ends in the message below and not in an endless loop.
	for (int i = 0; i < 100 && memory_read_byte_8le(card, 0x2001) == 0; i++)
		m.run_frames(1);
	ASSERT_EQ(memory_read_byte_8le(card, 0x2001), 1) << "our card ROM did not finish";
	// Bits 4, 3 and 2 are record not found, CRC error and lost data in a WD17xx read status.
	EXPECT_EQ(memory_read_byte_8le(card, 0x2000) & 0x1c, 0);
	std::vector<uint8_t> got, want;
	for (int k = 0; k < 256; k++)
	{
		got.push_back(memory_read_byte_8le(card, offs_t(0x2100 + k)));
		want.push_back(abcrom::sector_byte(2, 5, k));
	}
	EXPECT_EQ(got, want);
	EXPECT_EQ(memory_read_byte_8le(card, 0x2200), 0x00);   // nothing past the block
	// the DMA's status: end of block
	address_space *card_io = device_get_space(machine_find_device(m, "abc830:5a"), ADDRESS_SPACE_IO);
	// 0xbf asks a Z80 DMA for its status byte. Bit 0 set means that a transfer took place; bit 5
	// is active low, so 0 there means end of block.
	memory_write_byte_8le(card_io, 0x80, 0xbf);
	EXPECT_EQ(memory_read_byte_8le(card_io, 0x80) & 0x21, 0x01);
}

/* ----- save states ----- */

TEST(Abc80, StateRoundTripWithTheSlowCardAndADisk)
{
	rom_options o;
	o.read_disk = true;
	BOOT_ABC80(m, "abc80", o, how_.media = { { "flop1", "disk.dsk", abcrom::disk_image() } }; how_.record = true);
	m.run_frames(3);   // the card is still reading
	// The function returns the state to be compared: the host's 64 KB, 1 KB of the card's memory,
	// the main registers of both CPUs and the card's status as the host sees it.
	expect_state_round_trip(m, 100, [&]() {
		std::vector<uint8_t> all;
		for (offs_t a = 0; a < 0x10000; a++)
			all.push_back(peek(m, a));
		for (offs_t a = 0x1000; a < 0x1400; a++)
			all.push_back(card_peek(m, a));
		for (running_device *cpu : { m.cpu(), card_cpu(m) })
			for (int reg : { Z80_PC, Z80_SP, Z80_AF, Z80_BC, Z80_DE, Z80_HL })
			{
				// Only the low 16 bits are kept, which holds each of these register pairs in full.
				const uint64_t v = device_get_info_int(cpu, CPUINFO_REGISTER + reg);
				all.push_back(uint8_t(v));
				all.push_back(uint8_t(v >> 8));
			}
		// Reading the status needs the card selected, which alters the machine; each snapshot does
		// the same, so they stay comparable.
		out(m, 0x01, 0x2d);
		all.push_back(in(m, 0x01));   // the card's status and ready line
		return all;
	});
	EXPECT_EQ(peek(m, abcrom::kStatus), 0);   // the sector arrived
}

} // namespace
