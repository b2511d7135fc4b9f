// The Telmac TMC-600 on a program of ours (tests/support/tmc600rom.h): the
// records, the VIS register latch and the page, colour and font memories
// behind the CDP1869, the blinking colour, the RAM sizes, the key latch on
// EF3, the picture and tone from the command line and the save state.
#include "cdp1869frame.h"
#include "ioname.h"
#include "saveditem.h"
#include "systest.h"
#include "tmc600rom.h"

#include "drux/drivers/tmc600.h"
#include "emu/cpu/cdp1802/cdp1802.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

const cdp1869_layout TMC600_TEXT = { 54, 44, 216, 294, 294 };

sys_setup tmc600_setup(bool record = false)
{
	sys_setup how;
	how.roms = { { "sb30", tmc600rom::rom() }, { "chargen", tmc600rom::chargen() } };
	how.record = record;
	return how;
}

int ef_lines(sys_machine &m)
{
	return static_cast<const cdp1802_config *>(m.cpu()->baseconfig->static_config)->ef_read(m.cpu());
}

int cpu_mode(sys_machine &m) { return static_cast<cdp1802_cpustate *>(cpu_get_context(m.cpu()))->mode; }

// Our model of what the VIS shows: the effective colour (bit 3 blinks to
// the background latch) and the font row of the cell's code.
int colour_of(const tmc600_state *s, int a)
{
	const int c = s->color_ram[a & 0x3ff];
	return ((c & 8) && s->blink) ? s->vismac_bkg_latch : c;
}

sys_picture expected_text(const tmc600_state *s, const std::vector<uint8_t> &font)
{
	return cdp1869_text_frame(
	    TMC600_TEXT, 9, tmc600rom::BACKGROUND,
	    [&](int a, int row) {
		    const int c = colour_of(s, a);
		    const uint8_t f = font[s->page_ram[a & 0x3ff] * 8 + (row & 7) + (row & 8) * 256];
		    return uint8_t(((c & 2) ? 0x80 : 0) | ((c & 4) ? 0x40 : 0) | (f & 0x3f));
	    },
	    [&](int a) { return colour_of(s, a) & 1; });
}

// Run/Stop is a toggle on F10.
void toggle_run_stop(sys_machine &m)
{
	m.press(ITEM_ID_F10);
	m.run_frames(1);
	m.press(ITEM_ID_F10, false);
	m.run_frames(1);
}

void run_until_drawn(sys_machine &m)
{
	for (int i = 0; i < 20 && sys_peek(m, tmc600rom::DONE) != tmc600rom::DONE_MARK; i++)
		m.run_frames(1);
	ASSERT_EQ(sys_peek(m, tmc600rom::DONE), tmc600rom::DONE_MARK) << "the program did not draw its page";
}

TEST(Tmc600, Records)
{
	sys_expect_record("tmc600s1", "0", 0x8,
	                  { "Telmac TMC-600 (Sarja I)", "Telercas Oy", "name=\"sb20\"", "name=\"190482_2\"",
	                    "status=\"nodump\"", "<ramoption default=\"1\">8192</ramoption>" });
	sys_expect_record("tmc600s2", "0", 0xc00,
	                  { "Telmac TMC-600 (Sarja II)", "crc=\"95d1292a\"", "name=\"151182\"", "crc=\"c1a8d9d8\"",
	                    "crc=\"93f92cbf\"", "savestate=\"supported\"", "<ramoption>24576</ramoption>",
	                    "tag=\"floppy3\"", "centronics", "clock=\"3579545\"", "clock=\"5626000\"" });
}

TEST(Tmc600, ProgramDisassembles)
{
	std::vector<hand_line> code;
	for (const hand_line &l : tmc600rom::program)
		if (!l.text.empty())
			code.push_back(l);
	hand_check(code, cdp1802_disassemble);
}

// The page and colour memories are cleared when they are made: the heap a
// machine before left holds its bytes.
TEST(Tmc600, PageAndColourMemoriesStartCleared)
{
	{
		sys_machine m("tmc600s2", tmc600_setup());
		std::memset(tmc600_get_state(m)->page_ram, 0x5a, 0x400);
		std::memset(tmc600_get_state(m)->color_ram, 0x5a, 0x400);
	}
	sys_machine m("tmc600s2", tmc600_setup());
	const tmc600_state *s = tmc600_get_state(m);
	for (const uint8_t *mem : { s->page_ram, s->color_ram })
		EXPECT_TRUE(std::all_of(mem, mem + 0x400, [](uint8_t b) { return b == 0; }));
}

// OUT 7 selects what an OUT 5 does; page writes take the colour latch.
TEST(Tmc600, VisLatchesAndPageWrites)
{
	sys_machine m("tmc600s2", tmc600_setup());
	tmc600_state *s = tmc600_get_state(m);
	m.run_frames(1);
	sys_out(m, 7, 0x20);
	sys_out(m, 5, 0x05);
	sys_poke(m, 0xf800, 0x41);
	EXPECT_EQ(s->page_ram[0], 0x41);
	EXPECT_EQ(s->color_ram[0], 0x05);
	EXPECT_EQ(sys_peek(m, 0xf800), 0x41);
	sys_poke(m, 0xfc07, 0x42);   // the 2 KB window holds the 1 KB page twice
	EXPECT_EQ(s->page_ram[7], 0x42);
	EXPECT_EQ(s->color_ram[7], 0x05);

	sys_out(m, 7, 0x30);
	sys_out(m, 5, 0x8b);
	EXPECT_EQ(s->vismac_bkg_latch, 3);
	EXPECT_EQ(sys_saved_value(m, "cdp1869->bkg"), 3) << "register 3 reached the VIS";
	EXPECT_EQ(sys_saved_value(m, "cdp1869->cfc"), 1);

	for (uint8_t latch : { uint8_t(0x00), uint8_t(0x10), uint8_t(0x21), uint8_t(0x80) })
	{
		SCOPED_TRACE(int(latch));
		sys_out(m, 7, latch);
		sys_out(m, 5, 0x07);
		EXPECT_EQ(s->vismac_color_latch, 0x05);
		EXPECT_EQ(s->vismac_bkg_latch, 3);
	}
	sys_poke(m, 0xf400, 0x99);   // no character-memory write
	sys_poke(m, 0xf7ff, 0x99);
	EXPECT_EQ(s->page_ram[0], 0x41);
	EXPECT_EQ(s->color_ram[0], 0x05);
	EXPECT_EQ(sys_io_handler_name(m, 1, 7), "tmc600_vismac_register_w");
	EXPECT_EQ(sys_io_handler_name(m, 1, 5), "tmc600_vismac_data_w");
}

// The font row by C, colour bits 1 and 2 on bits 7 and 6, and bit 3 of
// the colour blinking to the background latch.
TEST(Tmc600, CharacterMemoryReads)
{
	sys_machine m("tmc600s2", tmc600_setup());
	tmc600_state *s = tmc600_get_state(m);
	const std::vector<uint8_t> font = tmc600rom::chargen();
	s->page_ram[5] = 0x21;
	s->vismac_bkg_latch = 5;
	const struct
	{
		uint8_t cma, colour;
		int     blink;
		uint8_t font_at_extra, top, pcb;   // font index past code x 8; bits 7-6; PCB
	} cases[] = {
		{ 0, 0x00, 0, 0, 0x00, 0 },         { 7, 0x02, 0, 7, 0x80, 0 },         { 8, 0x04, 0, 0, 0x40, 0 },
		{ 9, 0x07, 0, 1, 0xc0, 1 },         { 15, 0x06, 1, 7, 0xc0, 0 },        { 9, 0x0a, 0, 1, 0x80, 0 },
		{ 9, 0x0a, 1, 1, 0x40, 1 },         { 3, 0x0f, 1, 3, 0x40, 1 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE("C " + std::to_string(c.cma) + " colour " + std::to_string(c.colour) + " blink " +
		             std::to_string(c.blink));
		s->color_ram[5] = c.colour;
		s->blink = c.blink;
		const size_t at = size_t(0x21 * 8 + (c.font_at_extra & 7) + ((c.cma & 8) ? 0x800 : 0));
		EXPECT_EQ(tmc600_charram_r(s->cdp1869, 0x405, c.cma), uint8_t(c.top | (font[at] & 0x3f)));
		EXPECT_EQ(tmc600_pcb_r(s->cdp1869, 0x405, c.cma), c.pcb);
	}
	EXPECT_EQ(font[0x21 * 8 + 1 + 0x800] & 0x3f, tmc600_charram_r(s->cdp1869, 5, 9) & 0x3f) << "C = 9";
}

TEST(Tmc600, BlinkInvertsEveryHalfSecond)
{
	sys_machine m("tmc600s2", tmc600_setup());
	tmc600_state *s = tmc600_get_state(m);
	const int first = s->blink;
	m.run_for(attotime_make(0, 400 * (ATTOSECONDS_PER_SECOND / 1000)));
	EXPECT_EQ(s->blink, first);
	m.run_for(attotime_make(0, 200 * (ATTOSECONDS_PER_SECOND / 1000)));
	EXPECT_EQ(s->blink, !first);
	m.run_for(attotime_make(0, 500 * (ATTOSECONDS_PER_SECOND / 1000)));
	EXPECT_EQ(s->blink, first);
}

// The screen against our picture of the page, colour and font memories,
// with blinking cells in both halves of the blink.
TEST(Tmc600, ScreenShowsTheVisText)
{
	sys_machine m("tmc600s2", tmc600_setup());
	run_until_drawn(m);
	tmc600_state *s = tmc600_get_state(m);
	EXPECT_EQ(s->page_ram[0x123], 0x23);
	EXPECT_EQ(s->color_ram[0x123], 0x03);
	const std::vector<uint8_t> font = tmc600rom::chargen();
	EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_text(s, font)), "");

	// stop the program and make cells blink
	toggle_run_stop(m);
	ASSERT_EQ(cpu_mode(m), CDP1802_MODE_RESET) << "Run/Stop holds the CPU";
	for (int a = 40; a < 80; a++)
		s->color_ram[a] = uint8_t(0x08 | (a & 7));
	s->vismac_bkg_latch = 6;
	sys_picture frames[2];
	for (int phase = 0; phase < 2; phase++)
	{
		// a frame drawn in the phase (again if the timer turned it meanwhile)
		for (int tries = 0; tries < 3; tries++)
		{
			s->blink = phase;
			m.run_frames(1);
			if (s->blink == phase)
				break;
		}
		frames[phase] = sys_frame(m);
		EXPECT_EQ(sys_picture_difference(frames[phase], expected_text(s, font)), "") << "blink " << phase;
	}
	EXPECT_FALSE(frames[0] == frames[1]);
}

// The picture in final.png and the tone in the WAV, from the command line.
TEST(Tmc600, CommandLinePictureAndTone)
{
	temp_dir dir;
	sys_write_rom_set(dir, "tmc600s2", tmc600_setup().roms);
	int status = -1;
	const std::string out =
	    sys_drux(dir.path(), "tmc600s2 -rompath . -video none -seconds_to_run 1 -wavwrite tone.wav", &status);
	ASSERT_EQ(status, 0) << out;
	// our model, on memories as the program leaves them
	std::vector<uint8_t> page(0x400), colour(0x400);
	for (int a = 0; a < 0x400; a++)
	{
		page[size_t(a)] = uint8_t(a);
		colour[size_t(a)] = uint8_t(a & 7);
	}
	tmc600_state model{};
	model.page_ram = page.data();
	model.color_ram = colour.data();
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir / "snap/tmc600s2/final.png"),
	                                 expected_text(&model, tmc600rom::chargen())),
	          "");
	uint32_t rate = 0;
	const std::vector<int16_t> wav = sys_wav_first_channel(dir.read("tone.wav"), &rate);
	ASSERT_GT(wav.size(), size_t(rate / 2));
	const double want = 5626000.0 / 2 / 512 / (tmc600rom::TONE_DIVISOR + 1);
	EXPECT_NEAR(sys_tone_frequency(wav, int(rate), rate / 10), want, want / 100);
}

TEST(Tmc600, RamSizes)
{
	const struct
	{
		const char *ram;
		offs_t      last;   // the last RAM byte; the next is unmapped
	} rows[] = { { "8K", 0x7fff }, { "16K", 0x9fff }, { "24K", 0xbfff } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.ram);
		sys_setup how = tmc600_setup();
		how.options = { { "ramsize", row.ram } };
		sys_machine m("tmc600s2", how);
		toggle_run_stop(m);
		ASSERT_EQ(cpu_mode(m), CDP1802_MODE_RESET);
		for (offs_t a : { offs_t(0x6000), row.last })
		{
			sys_poke(m, a, 0x5a);
			EXPECT_EQ(sys_peek(m, a), 0x5a) << std::hex << a;
		}
		if (row.last < 0xbfff)
		{
			const uint8_t unmapped = sys_peek(m, 0xc000);
			sys_poke(m, row.last + 1, 0x5a);
			EXPECT_EQ(sys_peek(m, row.last + 1), unmapped) << "the write is dropped";
		}
	}
}

// EF3 reads the key that the latch selects (row latch / 8, bit latch mod
// 8); latches of 64 and more select no row and read as no key.
TEST(Tmc600, KeyLatchOnEf3)
{
	sys_machine m("tmc600s2", tmc600_setup());
	m.press(ITEM_ID_A);      // IN2 bit 1
	m.press(ITEM_ID_LEFT);   // IN7 bit 7
	m.press(ITEM_ID_0);      // IN0 bit 0
	m.run_frames(1);
	const struct
	{
		uint8_t latch;
		bool    asserted;
	} cases[] = { { 0x11, true }, { 0x12, false }, { 0x3f, true }, { 0x00, true }, { 0x40, false },
		          { 0x51, false }, { 0x7f, false }, { 0xc0, false }, { 0xff, false } };
	for (const auto &c : cases)
	{
		sys_out(m, 3, c.latch);
		EXPECT_EQ((ef_lines(m) & 0x04) == 0, c.asserted) << "latch " << int(c.latch);
		EXPECT_EQ(ef_lines(m) & 0x09, 0x09) << "EF1 and EF4 stay high";
	}
}

TEST(Tmc600, StateRoundTrip)
{
	sys_machine m("tmc600s2", tmc600_setup(true));
	run_until_drawn(m);
	tmc600_state *s = tmc600_get_state(m);
	expect_state_round_trip(m, 100, [&]() {
		std::vector<uint8_t> bytes = sys_main_ram(m);
		bytes.insert(bytes.end(), s->page_ram, s->page_ram + 0x400);
		bytes.insert(bytes.end(), s->color_ram, s->color_ram + 0x400);
		for (int32_t v : { s->blink, s->vismac_reg_latch, s->vismac_color_latch, s->vismac_bkg_latch, s->keylatch })
			bytes.push_back(uint8_t(v));
		return bytes;
	});
}

} // anonymous namespace
