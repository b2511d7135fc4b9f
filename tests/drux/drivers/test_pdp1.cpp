// The PDP-1: programs of ours, hand-assembled (each word read back through
// our disassembler), loaded as a read-in tape through the console or put
// in memory; the reader, punch, typewriter, display, light pen, Spacewar
// boxes and drum through their IOTs; the console keys; the CRT, typewriter
// paper and panel on the screen.
#include "systest.h"
#include "pdp1tape.h"

#include "drux/drivers/pdp1.h"
#include "drux/image.h"
#include "emu/cpu/pdp1/pdp1dasm.h"
#include "emu/drawgfx.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace pdp1prog;

constexpr uint32_t HLT = 0760400, CKS = 0720033, RRB = 0720030, TYO = 0720003, TYI = 0720004, DPY = 0720007;

std::string disassemble(uint32_t w)
{
	const uint8_t bytes[4] = { uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w) };
	char text[DASM_BUFFER_SIZE];
	pdp1_disassemble(nullptr, text, 0, bytes, bytes, 0);
	return text;
}

uint32_t reg(sys_machine &m, int r) { return uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + r)); }
void set_reg(sys_machine &m, int r, uint32_t v) { cpu_write_register(m.cpu(), CPUINFO_REGISTER + r, v); }
uint32_t word(sys_machine &m, uint32_t w) { return memory_read_dword_32be(m.program(), w * 4); }
void put(sys_machine &m, uint32_t w, uint32_t v) { memory_write_dword_32be(m.program(), w * 4, v); }

// A tape put in the reader after the start (a tape there at the start is
// read in at reset).
void mount_tape(sys_machine &m, const std::string &bytes)
{
	ASSERT_TRUE(m.scratch().write("t.tap", bytes));
	ASSERT_EQ(image_load_existing(machine_find_device(m, "reader"), m.path("t.tap").c_str()), 0);
}

// The program at 0100, started there.
void run_program(sys_machine &m, const std::vector<uint32_t> &words)
{
	for (size_t i = 0; i < words.size(); i++)
		put(m, 0100 + uint32_t(i), words[i]);
	set_reg(m, PDP1_PC, 0100);
	set_reg(m, PDP1_RUN, 1);
}

attotime ms(int n) { return attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * n); }

// A configuration switch set before the first reset.
sys_setup with_cfg(uint32_t value, std::vector<sys_setup::medium> media = {})
{
	sys_setup how;
	how.media = std::move(media);
	how.before = [value](test_machine &t) {
		running_machine *machine = t;
		for (uint32_t mask : { 0x03u, 0x04u, 0x08u, 0x10u, 0x20u })
		{
			const input_field_config *field = input_field_by_tag_and_mask(machine->portlist, "CFG", mask);
			ASSERT_NE(field, nullptr);
			input_field_user_settings settings;
			input_field_get_user_settings(field, &settings);
			settings.value = value & mask;
			input_field_set_user_settings(field, &settings);
		}
	};
	return how;
}

// Control panel key held, a console key pressed for a frame.
void console_key(sys_machine &m, input_item_id key)
{
	m.press(ITEM_ID_LCONTROL);
	m.run_frames(1);
	m.press(key);
	m.run_frames(2);
	m.press(key, false);
	m.run_frames(1);
	m.press(ITEM_ID_LCONTROL, false);
	m.run_frames(1);
}

std::string read_file(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/* ----- the record and its options ----- */

TEST(Pdp1Record, RecordMediaAndOptionsFromTheFirstRun)
{
	const game_driver *driver = driver_find_by_name("pdp1");
	ASSERT_NE(driver, nullptr);
	EXPECT_STREQ(driver->description, "PDP-1");
	EXPECT_STREQ(driver->year, "1961");
	EXPECT_STREQ(driver->manufacturer, "Digital Equipment Corporation");
	EXPECT_EQ(driver->flags, 0x208u);

	// mul 0201 of 3 x 5: the hardware's product, or a multiply step without it
	const std::vector<uint32_t> program = { op(020, 0200), op(022, 0203), op(054, 0201), op(024, 0202), HLT };
	EXPECT_EQ(disassemble(program[2]), "MUS (0000201)");
	for (const bool hardware : { false, true })
	{
		SCOPED_TRACE(hardware);
		sys_machine m("pdp1", with_cfg(hardware ? 0x04 : 0x02));
		put(m, 0200, 3);
		put(m, 0201, 5);
		put(m, 0203, 1);   // IO bit 17 set: the step adds once and shifts
		run_program(m, program);
		m.run_frames(1);
		EXPECT_EQ(reg(m, PDP1_RUN), 0u);
		EXPECT_EQ(word(m, 0202), hardware ? 0u : 4u);   // 3 + 5 = 8, shifted right
		EXPECT_EQ(reg(m, PDP1_IO), hardware ? 036u : 0u);
		// 4kw without extension, 64kw with it
		set_reg(m, PDP1_PC, 010100);
		EXPECT_EQ(reg(m, PDP1_PC), hardware ? 0100u : 010100u);
	}
}

/* ----- read-in and the reader ----- */

// The font is the machine's one graphics set: 128 cells of 6 x 8 with the
// three font colour codes from pen 75, decoded from the font the start writes.
TEST(Pdp1Record, TheFontIsAGraphicsSet)
{
	sys_machine m("pdp1");
	const gfx_element *gfx = m->gfx[0];
	ASSERT_NE(gfx, nullptr);
	EXPECT_EQ(m->gfx[1], nullptr);
	EXPECT_EQ(gfx->width, 6);
	EXPECT_EQ(gfx->height, 8);
	EXPECT_EQ(gfx->char_count, 128u);
	EXPECT_EQ(gfx->color_base, 75u);
	EXPECT_EQ(gfx->color_count, 3u);
	// "A" (cell 21h): 70 88 88 F8 88 88 88 00
	const uint8_t rows[8] = { 0x70, 0x88, 0x88, 0xf8, 0x88, 0x88, 0x88, 0x00 };
	const uint8_t *pixels = gfx_element_get_data(gfx, 0x21);
	for (int y = 0; y < 8; y++)
		for (int x = 0; x < 6; x++)
			EXPECT_EQ(pixels[y * gfx->row_stride + x], (rows[y] >> (7 - x)) & 1) << x << "," << y;
}

TEST(Pdp1Machine, AReadInTapeLoadsAndRuns)
{
	// stores 0123 at 0200 and halts
	const std::vector<uint32_t> program = { op(070, 0123), op(024, 0200), HLT };
	EXPECT_EQ(disassemble(program[0]), "LAW 0000123");
	EXPECT_EQ(disassemble(program[1]), "DAC 0000200  ");
	const std::string tape = rim_tape({ { 0300, program } }, 0300);
	// a tape in the reader at the start is read in; later, the console's read-in key
	for (const bool at_start : { true, false })
	{
		SCOPED_TRACE(at_start);
		sys_machine m("pdp1", at_start ? sys_setup{ {}, {}, {}, {}, { { "reader", "prog.rim", tape } } } : sys_setup());
		if (!at_start)
		{
			mount_tape(m, tape);
			m.run_frames(10);
			EXPECT_EQ(word(m, 0300), 0u);
			console_key(m, ITEM_ID_ENTER);
		}
		m.run_frames(10);
		EXPECT_EQ(word(m, 0300), program[0]);
		EXPECT_EQ(word(m, 0200), 0123u);
		EXPECT_EQ(reg(m, PDP1_RIM), 0u);
		EXPECT_EQ(reg(m, PDP1_RUN), 0u);
		EXPECT_EQ(reg(m, PDP1_PC), 0303u);
	}
}

// rpb or rpa, then cks until the buffer is full, rrb into 0201
const std::vector<uint32_t> read_program(uint32_t read)
{
	return { read, CKS, op(032, 0200), op(020, 0200), 0661001, 0640200, op(060, 0110), op(060, 0101),
		     RRB, op(032, 0201), HLT };
}

TEST(Pdp1Machine, ReaderAssemblesBinaryWordsAndAlphanumericCharacters)
{
	struct read_case
	{
		uint32_t iot;
		std::string tape;
		uint32_t buffer;
	};
	const read_case cases[] = {
		{ 0720002, std::string("\x00\xc1\x05\x82\xbf", 5), 0x10bf },   // binary: bytes without bit 7 skipped
		{ 0720001, "\x9a", 0x9a },                                      // alphanumeric: all 8 bits
	};
	for (const read_case &c : cases)
	{
		sys_machine m("pdp1");
		mount_tape(m, c.tape);
		run_program(m, read_program(c.iot));
		m.run_frames(3);
		EXPECT_EQ(reg(m, PDP1_RUN), 0u);
		EXPECT_EQ(word(m, 0201), c.buffer);
		EXPECT_NE(word(m, 0200) & 0x10000, 0u);
	}
}

TEST(Pdp1Machine, BadInputTapeEndingMidWordAndShortDrum)
{
	// a tape that ends inside a word: the request stays pending, no buffer full
	{
		sys_machine m("pdp1");
		mount_tape(m, "\xc1\x82");
		run_program(m, read_program(0720002));
		m.run_frames(30);
		EXPECT_EQ(reg(m, PDP1_RUN), 1u);
		EXPECT_EQ(word(m, 0200) & 0x10000, 0u);
		EXPECT_EQ(word(m, 0201), 0u);
	}
	// read-in of a tape cut inside its second word waits in read-in mode
	{
		std::string tape = rim_tape({ { 0300, { op(070, 1) } } }, 0300);
		tape.resize(10 + 4);
		sys_machine m("pdp1", sys_setup{ {}, {}, {}, {}, { { "reader", "cut.rim", tape } } });
		m.run_frames(20);
		EXPECT_EQ(reg(m, PDP1_RIM), 1u);
		EXPECT_EQ(word(m, 0300), 0u);
	}
	// a drum file shorter than the field reads zeros past its end; writes go to the file
	{
		std::string drum(3 * 2, '\0');
		drum[0] = '\x01'; drum[1] = '\x02'; drum[2] = '\x03';   // field 1 word 0: 0x10203 & 0777777
		drum[3] = '\x00'; drum[4] = '\x00'; drum[5] = '\x07';
		sys_machine m("pdp1", sys_setup{ {}, {}, {}, {}, { { "drum", "d.drm", drum } } });
		for (uint32_t w = 0; w < 4; w++)
			put(m, 0400 + w, 0777777);
		// dia: start 0, no write field; dcc: read field 1, 4 words into 0400; then the write
		// of 2 words from 0500 into field 2
		put(m, 0500, 0111);
		put(m, 0501, 0222);
		run_program(m, { op(022, 0200), 0720061, op(020, 0201), op(022, 0202), 0720063, HLT,
		                 op(022, 0203), 0720061, op(020, 0204), op(022, 0205), 0720063, HLT, HLT });
		put(m, 0200, 0);
		put(m, 0201, 0400);
		put(m, 0202, 010004);
		put(m, 0203, 020000);
		put(m, 0204, 0500);
		put(m, 0205, 2);
		m.run_frames(6);
		EXPECT_EQ(reg(m, PDP1_RUN), 0u);
		EXPECT_EQ(reg(m, PDP1_PC), 0115u);   // both transfers skipped their halts
		EXPECT_EQ(word(m, 0400), 0x10203u);
		EXPECT_EQ(word(m, 0401), 7u);
		EXPECT_EQ(word(m, 0402), 0u);
		EXPECT_EQ(word(m, 0403), 0u);
		m.exit();
		const std::string after = read_file(m.path("d.drm"));
		ASSERT_EQ(after.size(), size_t((4096 + 2) * 3));
		EXPECT_EQ(after.substr(4096 * 3), std::string("\x00\x00\x49\x00\x00\x92", 6));
	}
	// a transfer with no start address set waits for nothing but its words
	{
		sys_machine m("pdp1", sys_setup{ {}, {}, {}, {}, { { "drum", "d.drm", "" } } });
		put(m, 0200, 0400);
		put(m, 0201, 010002);
		run_program(m, { op(020, 0200), op(022, 0201), 0720063, HLT, HLT });
		m.run_frames(1);
		EXPECT_EQ(reg(m, PDP1_RUN), 0u);
		EXPECT_EQ(reg(m, PDP1_PC), 0105u);
	}
}

/* ----- typewriter and punch ----- */

TEST(Pdp1Machine, TypewriterAndPunchTimes)
{
	struct busy_case
	{
		uint32_t code;
		int ms;
	};
	for (const busy_case c : { busy_case{ 077, 205 }, busy_case{ 034, 175 }, busy_case{ 012, 105 } })
		for (const bool pulse : { false, true })
		{
			SCOPED_TRACE(testing::Message() << std::oct << c.code << (pulse ? " with pulse" : ""));
			sys_machine m("pdp1");
			// lio code, tyo (tyo-i waits for the pulse), then cks into 0200 round a loop
			run_program(m, { op(022, 0200), pulse ? 0730003 : TYO, CKS, op(032, 0201), op(060, 0102) });
			put(m, 0200, c.code);
			m.run_for(ms(c.ms - 2));
			EXPECT_EQ(word(m, 0201) & 0x8000, 0u);
			EXPECT_EQ(reg(m, PDP1_IOH), pulse ? 1u : 0u);
			m.run_for(ms(4));
			EXPECT_NE(word(m, 0201) & 0x8000, 0u);
			EXPECT_EQ(reg(m, PDP1_IOH), 0u);
			EXPECT_EQ(reg(m, PDP1_IOS), 0u);   // no pulse was left over
		}

	// the punched bytes and the typed codes go to their files; the punch is busy 15.8 ms
	sys_machine m("pdp1", sys_setup{ {}, {}, {}, {}, { { "punch", "out.tap", "" }, { "typewriter", "out.typ", "" } } });
	run_program(m, { op(022, 0200), 0720005, 0720006, TYO, CKS, op(032, 0201), op(060, 0104) });
	put(m, 0200, 0741261);
	m.run_for(ms(15));
	EXPECT_EQ(word(m, 0201) & 0x2000, 0u);
	m.run_for(ms(2));
	EXPECT_NE(word(m, 0201) & 0x2000, 0u);
	m.exit();
	EXPECT_EQ(read_file(m.path("out.tap")), "\xb1\xbc");   // 0261 & 0xff, then 074 | 0x80
	EXPECT_EQ(read_file(m.path("out.typ")), "\x31");
}

TEST(Pdp1Machine, TypewriterKeysAndTheInputBuffer)
{
	sys_machine m("pdp1");
	// tyi into 0200 and 0201, hlt
	m.press(ITEM_ID_A);   // row 3, bit 1: code 061
	m.run_frames(2);
	m.press(ITEM_ID_A, false);
	EXPECT_EQ(reg(m, PDP1_PF1), 1u);
	run_program(m, { TYI, op(032, 0200), TYI, op(032, 0201), HLT });
	m.run_frames(1);
	EXPECT_EQ(word(m, 0200), 061u);
	EXPECT_EQ(word(m, 0201), 0161u);   // no new key: 0100 added
	// two keys in one frame: the lower row is taken, the other not later
	m.press(ITEM_ID_SPACE);   // row 0 bit 0
	m.press(ITEM_ID_B);       // row 3
	m.run_frames(3);
	run_program(m, { TYI, op(032, 0200), HLT });
	m.run_frames(1);
	EXPECT_EQ(word(m, 0200), 0u);
	run_program(m, { TYI, op(032, 0200), HLT });
	m.run_frames(1);
	EXPECT_EQ(word(m, 0200), 0100u);
}

/* ----- display, light pen, Spacewar boxes ----- */

TEST(Pdp1Machine, LightPenRadiusAndHits)
{
	sys_machine m("pdp1", with_cfg(0x22));
	// the tip: keypad plus 40 times stays at 32, minus 40 times at 0
	for (int i = 0; i < 40; i++)
	{
		m.press(ITEM_ID_PLUS_PAD);
		m.run_frames(1);
		m.press(ITEM_ID_PLUS_PAD, false);
		m.run_frames(1);
	}
	m.joystick(ITEM_ID_BUTTON1, 1);   // the pen down
	m.run_frames(1);
	struct hit_case
	{
		uint32_t x;
		bool hit;
	};
	// with radius 32 at (0, 0): distance 31 hits, 32 does not
	for (const hit_case c : { hit_case{ 31, true }, hit_case{ 32, false } })
	{
		set_reg(m, PDP1_PF3, 0);
		run_program(m, { op(020, 0200), op(022, 0201), DPY, CKS, op(032, 0202), HLT });
		put(m, 0200, coordinate(c.x));
		put(m, 0201, coordinate(0));
		m.run_frames(1);
		EXPECT_EQ((word(m, 0202) & 0x20000) != 0, c.hit) << c.x;
		EXPECT_EQ(reg(m, PDP1_PF3), c.hit ? 1u : 0u) << c.x;
	}
	m.joystick(ITEM_ID_BUTTON1, 0);
	for (int i = 0; i < 40; i++)
	{
		m.press(ITEM_ID_MINUS_PAD);
		m.run_frames(1);
		m.press(ITEM_ID_MINUS_PAD, false);
		m.run_frames(1);
	}
	m.joystick(ITEM_ID_BUTTON1, 1);
	m.run_frames(1);
	run_program(m, { op(020, 0200), op(022, 0201), DPY, CKS, op(032, 0202), HLT });
	put(m, 0200, coordinate(0));
	m.run_frames(1);
	EXPECT_EQ(word(m, 0202) & 0x20000, 0u);   // radius 0: even the centre misses
}

TEST(Pdp1Machine, SpacewarBoxes)
{
	struct box_case
	{
		input_item_id key;
		uint32_t bits;
	};
	const box_case cases[] = {
		{ ITEM_ID_A, 0x00004 }, { ITEM_ID_F, 0x00001 }, { ITEM_ID_Z, 0x0000c },
		{ ITEM_ID_UP, 0x08000 }, { ITEM_ID_SLASH, 0x30000 },
	};
	sys_machine m("pdp1");
	run_program(m, { 0720011, op(032, 0200), op(060, 0100) });
	for (const box_case &c : cases)
	{
		m.press(c.key);
		m.run_frames(2);
		EXPECT_EQ(word(m, 0200), c.bits) << c.key;
		m.press(c.key, false);
		m.run_frames(2);
	}
}

/* ----- the console ----- */

TEST(Pdp1Machine, ConsoleExamineDepositAndSwitches)
{
	sys_machine m("pdp1");
	// the test address switch 12 key toggles TA bit 0100; the word switches TW
	m.press(ITEM_ID_LCONTROL);
	m.run_frames(1);
	m.press(ITEM_ID_0);
	m.run_frames(2);
	m.press(ITEM_ID_0, false);
	m.run_frames(1);
	EXPECT_EQ(reg(m, PDP1_TA), 0100u);
	m.press(ITEM_ID_LCONTROL, false);
	m.run_frames(1);
	set_reg(m, PDP1_TW, 0123456);
	console_key(m, ITEM_ID_CLOSEBRACE);   // deposit
	EXPECT_EQ(word(m, 0100), 0123456u);
	EXPECT_EQ(reg(m, PDP1_IR), 012u);
	put(m, 0100, 0654321);
	console_key(m, ITEM_ID_OPENBRACE);    // examine
	EXPECT_EQ(reg(m, PDP1_AC), 0654321u);
	EXPECT_EQ(reg(m, PDP1_MB), 0654321u);
	EXPECT_EQ(reg(m, PDP1_IR), 010u);
	// start at TA; stop
	put(m, 0100, op(060, 0100));
	console_key(m, ITEM_ID_U);
	EXPECT_EQ(reg(m, PDP1_RUN), 1u);
	EXPECT_EQ(reg(m, PDP1_SBM), 0u);
	console_key(m, ITEM_ID_O);
	EXPECT_EQ(reg(m, PDP1_RUN), 0u);
	// the sense switches come from their port every frame: switch 5 is on
	EXPECT_EQ(reg(m, PDP1_SS), 02u);
}

/* ----- the screen ----- */

constexpr uint32_t BRIGHT = 0xffccccffu, WHITE = 0xffffffffu;

TEST(Pdp1Screen, PointsFadeAndTheirPlaces)
{
	sys_machine m("pdp1");
	// (0, 0), (1022, 1022), (1023, 0), then hlt
	run_program(m, { op(020, 0200), op(022, 0200), DPY, op(020, 0201), op(022, 0201), DPY, op(020, 0202),
	                 op(022, 0200), DPY, HLT });
	put(m, 0200, coordinate(0));
	put(m, 0201, coordinate(1022));
	put(m, 0202, coordinate(1023));
	m.run_frames(1);
	sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 896);
	EXPECT_EQ(frame.at(0, 511), BRIGHT);
	EXPECT_EQ(frame.at(511, 0), BRIGHT);
	for (int y = 0; y < 511; y++)
	{
		EXPECT_NE(frame.at(0, y), BRIGHT) << y;
	}
	// one pen darker a frame: level 40 is (35, 35, 4); gone after the 68th
	m.run_frames(28);
	EXPECT_EQ(sys_frame(m).at(0, 511), 0xff232304u);
	m.run_frames(40);
	EXPECT_EQ(sys_frame(m).at(0, 511), 0xff000000u);
}

TEST(Pdp1Screen, ADisplayProgramGivesThePictureTheTestComputes)
{
	// a diagonal of 32 points replotted round a loop, read in from its tape
	const segments program = display_program(32);
	EXPECT_EQ(disassemble(program[0].second[6]), "ISP (0000202)");
	sys_machine m("pdp1", sys_setup{ {}, {}, {}, {}, { { "reader", "disp.rim", rim_tape(program, 0110) } } });
	m.run_frames(30);
	const sys_picture frame = sys_frame(m);
	const sys_picture want = sys_computed_picture(512, 672, [](int x, int y) {
		if (y >= 512)
			return WHITE;   // the paper
		for (int i = 0; i < 32; i++)
			if (x == i * 32 * 512 / 1023 && y == 511 - i * 32 * 512 / 1023)
				return BRIGHT;
		return 0xff000000u;
	});
	const sys_picture left = sys_computed_picture(512, 672, [&frame](int x, int y) { return frame.at(x, y); });
	EXPECT_EQ(sys_picture_difference(left, want), "");
	// the panel: the run lamp lit, green at (512 + 161, 9)
	EXPECT_EQ(frame.at(512 + 161, 9), 0xff00ff00u);
}

// The ink pixels of a character cell at (x, y) of the frame (the paper's ink is black).
int ink_at(const sys_picture &f, int x, int y)
{
	int n = 0;
	for (int r = 0; r < 8; r++)
		for (int c = 0; c < 6; c++)
			n += f.at(x + c, y + r) == 0xff000000u;
	return n;
}

TEST(Pdp1Screen, TypewriterPaper)
{
	sys_machine m("pdp1");
	const auto type = [&m](const std::vector<int> &codes) {
		for (int c : codes)
			pdp1_typewriter_print(m, c);
	};
	const auto paper = [&m] {
		m.run_frames(1);
		return sys_frame(m);
	};
	constexpr int LINE = 512 + 152;
	// five a's, tab from 5 to 8: b at column 8
	type({ 061, 061, 061, 061, 061, 036, 062 });
	sys_picture f = paper();
	EXPECT_GT(ink_at(f, 8 * 8 + 1, LINE), 0);
	EXPECT_EQ(ink_at(f, 8 * 9 + 1, LINE), 0);
	// on a new line: to 8, from 8 to 16: c at column 16, nothing at 8
	type({ 077, 061, 061, 061, 061, 061, 036, 036, 063 });
	f = paper();
	EXPECT_EQ(ink_at(f, 8 * 8 + 1, LINE), 0);
	EXPECT_GT(ink_at(f, 8 * 16 + 1, LINE), 0);
	EXPECT_GT(ink_at(f, 8 * 8 + 1, LINE - 8), 0);   // the b, a line up
	// carriage return: up 8 rows, the new line white
	type({ 077 });
	f = paper();
	EXPECT_GT(ink_at(f, 8 * 16 + 1, LINE - 8), 0);
	EXPECT_EQ(ink_at(f, 8 * 16 + 1, LINE), 0);
	for (int x = 0; x < 640; x++)
		ASSERT_EQ(f.at(x, LINE + 7), WHITE);
	// 040: the middle dot at column 0, not advancing
	type({ 040 });
	f = paper();
	EXPECT_EQ(f.at(1 + 2, LINE + 3), 0xff000000u);
	EXPECT_EQ(ink_at(f, 1, LINE), 1);
	type({ 074, 040, 072 });   // upper case: the underscore, still not advancing
	f = paper();
	EXPECT_GT(ink_at(f, 1, LINE), 1);
	EXPECT_EQ(ink_at(f, 9, LINE), 0);
	// the 81st character starts a new line at x = 1 (80 printed from column 0)
	type({ 077 });
	std::vector<int> line(80, 061);
	line.push_back(062);
	type(line);
	f = paper();
	EXPECT_GT(ink_at(f, 1, LINE), 0);
	EXPECT_EQ(ink_at(f, 9, LINE), 0);
	EXPECT_GT(ink_at(f, 8 * 79 + 1, LINE - 8), 0);
	// red ribbon
	type({ 035, 061 });
	f = paper();
	int red = 0;
	for (int r = 0; r < 8; r++)
		for (int c = 0; c < 6; c++)
			red += f.at(9 + c, LINE + r) == 0xffff0000u;
	EXPECT_GT(red, 0);
}

TEST(Pdp1Record, StateRoundTrip)
{
	sys_machine m("pdp1");
	run_program(m, { op(044, 0200), op(060, 0100) });
	m.run_frames(2);
	expect_state_round_trip(m, 10);
}

} // namespace
