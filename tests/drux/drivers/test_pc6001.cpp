// test_pc6001.cpp - the PC-6001 family on its records, through a ROM of our
// own assembled with pasmo (tests/support/pc6rom.h) and a test-made font:
// the keyboard codes and their interrupts, the tape motor and page latch,
// tape bytes, the driver-drawn picture, the AY's pitch and the mkII banks
// (with the open bus of unlisted banks and the regions sized for them).
#include "pc6rom.h"
#include "systest.h"
#include "tempdir.h"

#include "emu/driver.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs small Z80 programs on the PC-6001 family and checks their effects from outside. rom_setup
// wraps a test's body in the common source, assembles it at 0 and stores it under the file name
// that the chosen system loads, beside the test font. Bodies that end in a loop leave the CPU idle
// while interrupt handlers go on counting in the P6_ bytes, which the tests read with peek. The
// video test copies the display page out of memory and draws the expected frame from it with
// page_pen and pen_colour.
sys_setup rom_setup(const std::string &body, const char *rom_file = "basicrom.60", const char *font_file = "cgrom60.60")
{
	sys_setup how;
	how.roms = { { rom_file, sys_assemble(ASM_Z80, pc6001_rom_source(body), 0) },
		         { font_file, pc6001_test_font() } };
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
// The Z80 addresses ports in a space of their own. Through it, out lets a test write a port
// without any code in the ROM.
address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
void out(sys_machine &m, offs_t port, uint8_t data) { memory_write_byte_8le(io(m), port, data); }

// P6_KEYS holds the number of codes and P6_KEYLOG the codes themselves, in order of arrival.
std::vector<uint8_t> key_log(sys_machine &m)
{
	std::vector<uint8_t> log;
	for (int i = 0; i < peek(m, P6_KEYS); i++)
		log.push_back(peek(m, P6_KEYLOG + i));
	return log;
}

// Keeps the CPU in place, so what changes in RAM afterwards is the work of the interrupt handlers.
const char *const idle_body = R"(
idle	jr idle
)";

/* ----- records ----- */

TEST(Pc6001Records, RomSetsAndParents)
{
	struct row { const char *system, *parent; std::vector<std::string> files; uint32_t maincpu; };
	const row rows[] = {
		{ "pc6001", "0", { "basicrom.60", "cgrom60.60", "i8049" }, 0x10000 },
		{ "pc6001a", "pc6001", { "basicrom.60a", "cgrom60.60a", "i8049" }, 0x10000 },
		{ "pc6001m2", "pc6001", { "basicrom.62", "voicerom.62", "cgrom60.62", "cgrom60m.62", "kanjirom.62", "i8049" }, 0x48000 },
		{ "pc6600", "pc6001", { "basicrom.66", "voicerom.66", "cgrom60.66", "cgrom66.66", "kanjirom.66", "i8049" }, 0x48000 },
		{ "pc6001sr", "pc6001", { "systemrom1.64", "systemrom2.64", "cgrom68.64", "i8049" }, 0x48000 },
		{ "pc6600sr", "pc6001", { "systemrom1.68", "systemrom2.68", "cgrom68.68", "i8049" }, 0x48000 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.system);
		const game_driver *driver = driver_find_by_name(r.system);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, r.parent);
		EXPECT_TRUE(driver->flags & GAME_NOT_WORKING);
		std::vector<std::string> files;
		for (const sys_rom_file &file : sys_rom_set(driver))
			files.push_back(file.name);
		// Compares whole lists: an extra file, a lacking one or another order fails.
		EXPECT_EQ(files, r.files);
		sys_setup how;
		how.roms = { { r.files[0], { 0xf3 } } };   // the set written, zeros but for this byte
		sys_machine m(r.system, how);
		// The larger size leaves room for the highest bank used below, 0x2000 bytes at 0x46000,
		// which ends at 0x48000.
		EXPECT_EQ(memory_region_size(m, "maincpu"), r.maincpu);
		EXPECT_EQ(memory_region_size(m, "cas"), 0x10000u);
		EXPECT_EQ(memory_region_size(m, "cart_img"), 0x4000u);
	}
}

/* ----- keyboard ----- */

TEST(Pc6001Keyboard, CodesShiftCapsAndRelease)
{
	struct row
	{
		const char *name;
		std::vector<input_item_id> held;   // held together, after CAPS toggled on where asked
		bool caps;
		uint8_t code;
	};
	// SHIFT and CAPS each turn 0x41 into 0x61 and cancel each other when combined. SHIFT with 0
	// still gives 0x30, the code of the digit.
	const row rows[] = {
		{ "A", { ITEM_ID_A }, false, 0x41 },
		{ "SHIFT A", { ITEM_ID_LSHIFT, ITEM_ID_A }, false, 0x61 },
		{ "CAPS A", { ITEM_ID_A }, true, 0x61 },
		{ "SHIFT CAPS A", { ITEM_ID_LSHIFT, ITEM_ID_A }, true, 0x41 },
		{ "SHIFT 1", { ITEM_ID_LSHIFT, ITEM_ID_1 }, false, 0x21 },
		{ "SHIFT 0", { ITEM_ID_LSHIFT, ITEM_ID_0 }, false, 0x30 },
		{ "RETURN", { ITEM_ID_ENTER }, false, 0x0d },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		// A fresh machine for each row: CAPS is off again and the log is empty.
		sys_machine m("pc6001", rom_setup(idle_body));
		m.run_frames(3);
		if (r.caps)
		{
			// CAPS toggles, so it is pressed and let go before the row's keys. The log expected
			// below has no entry for it.
			m.press(ITEM_ID_CAPSLOCK);
			m.run_frames(2);
			m.press(ITEM_ID_CAPSLOCK, false);
			m.run_frames(2);
		}
		for (input_item_id key : r.held)
			m.press(key);
		m.run_frames(3);
		m.release_all();
		m.run_frames(3);
		// the shifts alone change no key port: one code on the press, 0 on the release
		EXPECT_EQ(key_log(m), (std::vector<uint8_t>{ r.code, 0x00 }));
	}
}

TEST(Pc6001Keyboard, MotorOnStopsKeyboardAndTimerInterrupts)
{
	// 0x0A to port B0: motor on, the page at E000
	sys_machine m("pc6001", rom_setup(R"(
	ld a,0ah
	out (0b0h),a
idle	jr idle
)"));
	m.run_frames(2);
	ASSERT_EQ(peek(m, P6_STATUS), 0x80);
	// Taken with the motor already on. In the ten frames that follow, a timer at 540 Hz would add
	// about 90 ticks, too few to carry a byte counter round to its old value, so an equal count
	// means that it stood still.
	const uint8_t timers = peek(m, P6_TIMERS), vblanks = peek(m, P6_VBLANKS);
	m.press(ITEM_ID_A);
	m.run_frames(10);
	EXPECT_EQ(peek(m, P6_TIMERS), timers);
	EXPECT_EQ(peek(m, P6_KEYS), 0);
	EXPECT_NE(peek(m, P6_VBLANKS), vblanks) << "VBLANK goes on";
}

TEST(Pc6001Keyboard, TimerRunsAt540HzWithoutTheMotor)
{
	// less the ticks whose vector a VBLANK replaced before the acknowledge
	sys_machine idle("pc6001", rom_setup(idle_body));
	idle.run_frames(30);
	// 30 frames are half a second, or 270 ticks. Up to one lost to each VBLANK and two for the
	// start leave a lower limit of 238.
	EXPECT_GE(peek(idle, P6_TIMERS), 540 / 2 - 30 - 2);
	EXPECT_LE(peek(idle, P6_TIMERS), 540 / 2 + 2);
}

/* ----- tape ----- */

TEST(Pc6001Tape, BytesArriveWithVector8WhileTheMotorRuns)
{
	struct row { uint8_t fill, want; };
	for (const row r : { row{ 0xff, 0xff }, row{ 0x00, 0x00 } })
	{
		SCOPED_TRACE(int(r.fill));
		sys_setup how = rom_setup(R"(
	ld a,0ah
	out (0b0h),a
idle	jr idle
)");
		// All bits of the tape are alike, so the assembled byte is the same wherever its eight
		// samples begin and in whatever order they are packed.
		how.media.push_back({ "cassette", "t.cas", std::string(4000, char(r.fill)) });
		sys_machine m("pc6001", how);
		m.run_seconds(1);
		// 160 samples a second, eight a byte
		EXPECT_NEAR(peek(m, P6_TAPES), 20, 1);
		EXPECT_EQ(peek(m, P6_TAPEBYTE), r.want);
	}
}

/* ----- the picture ----- */

const std::vector<uint8_t> font = pc6001_test_font();

uint32_t pen_colour(int pen)
{
	static const uint32_t colours[16] = { 0, 0, 0, 0, 0, 0, 0, 0, 0x00ff00, 0xffff00, 0x0000ff, 0xff0000,
		                                  0xffffff, 0x00ffff, 0xff00ff, 0xff8000 };
	return colours[pen];
}

// The pen of screen pixel (x, y) of the page p, as the display draws it.
int page_pen(const std::vector<uint8_t> &p, int x, int y)
{
	// The active area is 256 by 192 with borders of 32 pixels left and right; its first line is 24
	// and its last 215.
	if (x < 32 || x >= 288 || y < 24 || y >= 216)
		return 0;
	const int px = x - 32, py = y - 24;
	// The first 512 bytes hold one attribute for each of the 32 x 16 cells, and the data follows.
	// In the graphics modes the first attribute byte sets the mode for the whole screen.
	const uint8_t *a = p.data(), *d = p.data() + 512;
	// Bit 7 set with bit 4 clear is colour graphics: 0x82 and 0x8a come here, 0x92 goes on to
	// monochrome and 0x01 to the cells.
	if ((a[0] & 0x90) == 0x80)
	{
		// Without bit 3 each data line is shown twice, so 96 lines fill the 192.
		const int line = (a[0] & 0x08) ? py : py / 2;
		const uint8_t b = d[line * 32 + px / 8];
		// A byte holds four dots of two bits, leftmost on top, each two pixels wide. For px % 8 =
		// 5 the dot is 2 and the shift 6 - 4 = 2, which takes bits 3 and 2. Mode bit 1 moves the
		// pens from 8-11 to 12-15.
		return 8 + ((a[0] & 2) ? 4 : 0) + ((b >> (6 - 2 * ((px % 8) / 2))) & 3);
	}
	if (a[0] & 0x80)
		return ((d[py * 32 + px / 8] >> (7 - px % 8)) & 1) ? ((a[0] & 2) ? 7 : 2) : 0;
	const int cell = (py / 12) * 32 + px / 8, row = py % 12, bit = 7 - px % 8;
	const uint8_t c = d[cell], t = a[cell];
	if (!(t & 0x40))
	{
		// Glyphs lie 16 bytes apart in the font though a cell shows 12 rows. Attribute bit 0
		// inverts the cell.
		const bool set = ((font[c * 16 + row] >> bit) & 1) != ((t & 1) != 0);
		return set ? ((t & 2) ? 2 : 7) : 0;
	}
	// With attribute bit 4 the cell has two rows of blocks and a colour from data bits 4 to 6.
	// Without it there are three rows, and the colour joins attribute bit 1 to the top two data
	// bits.
	const int k = (t & 0x10) ? (c & 0x70) >> 4 : ((t & 2) * 2) | (c >> 6);
	const int from_bottom = 11 - row, pair = (t & 0x10) ? from_bottom / 6 : from_bottom / 4;
	// Block bits count from the bottom, right half first. In the three-row form, cell row 0 gives
	// from_bottom = 11 and pair = 2, so the left block is bit 5 and the right one bit 4.
	const bool set = (c >> (2 * pair + (bit >= 4 ? 1 : 0))) & 1;
	return set ? k + 8 : 0;
}

TEST(Pc6001Video, FrameIsThePictureOfThePageAtE000)
{
	// the page at E000 filled from a pattern with the mode byte a[0] given in A
	const std::string fill = R"(
	ld a,0ah
	out (0b0h),a
	ld hl,0e000h
	ld bc,02000h
fill	ld a,l
	rrca
	xor h
	add a,c
	ld (hl),a
	inc hl
	dec bc
	ld a,b
	or c
	jr nz,fill
	ld a,MODE
	ld (0e000h),a
)";
	struct row { const char *name, *mode; };
	for (const row r : { row{ "text and block graphics", "01h" }, row{ "colour graphics, 96 lines", "082h" },
	                     row{ "colour graphics, 192 lines", "08ah" }, row{ "monochrome graphics", "092h" } })
	{
		SCOPED_TRACE(r.name);
		std::string body = fill;
		body.replace(body.find("MODE"), 4, r.mode);
		sys_machine m("pc6001", rom_setup(body + idle_body));
		// The fill has to be finished before the page is copied, because the expected picture is
		// computed from that copy. Its last step sets the mode byte, which the pattern had
		// overwritten.
		m.run_frames(10);
		ASSERT_EQ(peek(m, P6_STATUS), 0x80);
		std::vector<uint8_t> page(0x2000);
		for (offs_t a = 0; a < 0x2000; a++)
			page[a] = peek(m, 0xe000 + a);
		const sys_picture got = sys_frame(m);
		ASSERT_EQ(got.width, 320);
		ASSERT_EQ(got.height, 239);
		// Row y of the captured frame is row y + 1 of the model, so the first active line, 24,
		// appears at row 23.
		const sys_picture want = sys_computed_picture(320, 239, [&](int x, int y) { return pen_colour(page_pen(page, x, y + 1)); });
		EXPECT_EQ(sys_picture_difference(got, want), "");
	}
}

/* ----- sound ----- */

TEST(Pc6001Sound, AyToneIsTwoMegahertzOverSixteenTimesThePeriod)
{
	temp_dir dir;
	// E carries the AY register and A the value: period 0x0c8 = 200 for channel A, a mixer value
	// that opens its tone alone, and full volume. The loop starts from BC = 0, which wraps and
	// makes 65536 passes, so the tone sounds for a while before the body ends.
	const std::string body = R"(
	ld e,0
	ld a,0c8h
	call ayw
	ld e,1
	ld a,0
	call ayw
	ld e,7
	ld a,03eh
	call ayw
	ld e,8
	ld a,0fh
	call ayw
	ld bc,0
hold	dec bc
	ld a,b
	or c
	jr nz,hold
)";
	for (const auto &file : rom_setup(body).roms)
		dir.write("pc6001/" + file.first, std::string(file.second.begin(), file.second.end()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "pc6001 -rompath . -frames 60 -status 8100 -wav t.wav"));
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("t.wav"), &rate);
	ASSERT_EQ(rate, 48000u);
	// Leaves enough sound after the first 4800 samples, a tenth of a second, which the frequency
	// measurement skips.
	ASSERT_GT(samples.size(), 20000u);
	// 2000000 / (16 x 200) is 625 Hz.
	const double want = 2000000.0 / (16.0 * 200.0);
	EXPECT_NEAR(sys_tone_frequency(samples, 48000, 4800), want, want * 0.01);
}

/* ----- the mkII banks ----- */

TEST(Pc6001Banks, PortF0D1MapsRomAndWorkRam)
{
	// 4000 shows ROM 0x10000 after reset; after 0xD1 to port F0, work RAM 0x2C000
	sys_machine m("pc6001m2", rom_setup(R"(
	ld a,055h
	ld (04000h),a
	ld a,(04000h)
	ld (08140h),a
	ld a,0d1h
	out (0f0h),a
	ld a,066h
	ld (04000h),a
	ld (06000h),a
	ld a,(04000h)
	ld (08141h),a
	ld a,(00000h)
	ld (08142h),a
idle	jr idle
)", "basicrom.62", "cgrom60.62"));
	m.run_frames(3);
	ASSERT_EQ(peek(m, P6_STATUS), 0x80);
	// The 0x55 written to 4000 does not show: reads there still come from ROM until port F0 is
	// set.
	EXPECT_EQ(peek(m, 0x8140), 0xf3) << "the ROM's first byte (di)";
	EXPECT_EQ(peek(m, 0x8141), 0x66);
	EXPECT_EQ(peek(m, 0x8142), 0xf3);
	const uint8_t *maincpu = memory_region_base(m, "maincpu");
	// Work RAM lies at 0x28000 plus the CPU address, so 4000 is found at 0x2c000 and 6000 at
	// 0x2e000.
	EXPECT_EQ(maincpu[0x2c000], 0x66);
	EXPECT_EQ(maincpu[0x2e000], 0x66);
	EXPECT_GT(peek(m, P6_TIMERS), 0) << "the interrupts reach the RAM at 8000";
}

TEST(Pc6001Banks, EveryBankValueStaysInsideTheRegionOrReadsOpenBus)
{
	// the last rows reach 0x46000; rows 0 and 15 have no offset
	struct row { const char *system; uint8_t r1; offs_t address; uint32_t offset; };
	// For bank 14 the offset is 0x38000 plus the address: 0xe000 gives 0x46000. An offset of 0
	// marks a row whose bank has nothing behind it and must read 0xff.
	const row rows[] = {
		{ "pc6600", 0xee, 0x8000, 0x40000 }, { "pc6600", 0xee, 0xe000, 0x46000 },
		{ "pc6001m2", 0xee, 0xc000, 0x44000 }, { "pc6600", 0x00, 0x8000, 0 },
		{ "pc6600", 0xff, 0xe000, 0 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::string(r.system) + " " + std::to_string(r.r1));
		sys_machine m(r.system, rom_setup(idle_body, "voicerom.66"));
		uint8_t *maincpu = memory_region_base(m, "maincpu");
		ASSERT_GE(memory_region_size(m, "maincpu"), 0x48000u);
		// The mark goes straight into the region, and no frame is run, so the result depends on
		// the port write alone and not on code in the ROM.
		if (r.offset != 0)
			maincpu[r.offset] = 0x5a;
		out(m, 0xf1, r.r1);
		EXPECT_EQ(peek(m, r.address), r.offset != 0 ? 0x5a : 0xff);
		memory_write_byte_8le(m.program(), r.address, 0x11);   // to the work RAM, whatever the bank
		// Reads and writes are mapped apart: the byte lands in work RAM, at 0x30000 for address
		// 0x8000, even where reads show a ROM bank or the open bus.
		EXPECT_EQ(maincpu[0x28000 + r.address], 0x11);
	}
}

TEST(Pc6001Banks, SrBanksAreNeverPointedAndReadOpenBus)
{
	sys_machine m("pc6001sr", rom_setup(idle_body, "systemrom1.64", "cgrom68.64"));
	m.run_frames(2);
	// One address in each of the eight 0x2000-byte banks.
	for (offs_t a = 0; a < 0x10000; a += 0x2000)
		EXPECT_EQ(peek(m, a), 0xff) << a;
	memory_write_byte_8le(m.program(), 0xfffe, 0x22);
	// 0x28000 + 0xfffe = 0x37ffe: writes reach the work RAM here too, although reads give 0xff.
	EXPECT_EQ(memory_region_base(m, "maincpu")[0x37ffe], 0x22);
}

} // namespace
