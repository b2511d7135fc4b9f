// test_oric.cpp - the Oric family on ROMs of ours (ca65): the records, the
// upper 16 KB and page 3 under each disc interface, VIA 0's keyboard, sound
// chip and cassette lines, the video's serial attributes against pictures
// the tests draw, a tape loaded through CB1 by our ROM's reader, a sector
// read and written by our Microdisc ROM, and the Telestrat's blocks.
#include "oricrom.h"
#include "systest.h"

#include "drux/drivers/oric.h"
#include "drux/machine/ctronics.h"
#include "drux/formats/oric_tap.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/runloop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

constexpr offs_t VIA = 0x0300;
constexpr offs_t MARK = 0x0010;     // who ran the reset: 0x42 BASIC, 0x4d Microdisc, 0x4a Jasmin, 0x54 Telestrat
constexpr offs_t RESETS = 0x0011;   // resets the BASIC ROM ran
constexpr offs_t STATUS = 0x0080;   // DE B0 61 after it

bytes basic_rom(const std::string &body = "forever: jmp forever\n")
{
	return sys_assemble(ASM_6502, oric_basic_source(body), 0xc000);
}

// The Microdisc stand-in (0xE000-0xFFFF): markers 0xD0 at 0xE000 and 0xD1
// at 0xF800, a reset marking page 0 and running body.
bytes microdisc_rom(const std::string &body = "forever: jmp forever\n")
{
	return sys_assemble(ASM_6502,
	                    "\t.org $e000\n\t.byte $d0\n\t.res $f800-*, $ea\n\t.byte $d1\n"
	                    "irq:\trti\nreset:\tsei\n\tcld\n\tldx #$ff\n\ttxs\n\tlda #$4d\n\tsta $10\n" +
	                        body + "\t.res $fffa-*, $ea\n\t.word irq, reset, irq\n",
	                    0xe000);
}

// The Jasmin stand-in (0xF800-0xFFFF): 0xA5 at 0xF800.
bytes jasmin_rom()
{
	return sys_assemble(ASM_6502,
	                    "\t.org $f800\n\t.byte $a5\nirq:\trti\nreset:\tlda #$4a\n\tsta $10\nforever: jmp forever\n"
	                    "\t.res $fffa-*, $ea\n\t.word irq, reset, irq\n",
	                    0xf800);
}

sys_setup orica_setup(const std::string &body = "forever: jmp forever\n")
{
	sys_setup how;
	how.roms = { { "basic11b.rom", basic_rom(body) }, { "microdis.rom", microdisc_rom() }, { "jasmin.rom", jasmin_rom() } };
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return sys_peek(m, a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { sys_poke(m, a, d); }
int irq_line(sys_machine &m) { return int(device_get_info_int(m.cpu(), CPUINFO_INPUT_STATE + M6502_IRQ_LINE)); }
oric_state *state(sys_machine &m) { return oric_get_state(m); }

// The "Floppy disc interface" setting, then a reset when asked.
void choose_interface(sys_machine &m, uint32_t setting, bool reset, uint32_t mask = 0x03)
{
	ASSERT_TRUE(sys_set_field(m, "FLOPPY", mask, setting));
	if (reset)
	{
		soft_reset(m, nullptr, 0);
		m.run_frames(1);
	}
}

// A sound-chip register written the way the ROM does: the number latched
// (CB2 rising while CA2 is high), then the data (CB2 rising with CA2 low).
void ay_write(sys_machine &m, uint8_t reg, uint8_t data)
{
	poke(m, VIA + 3, 0xff);
	poke(m, VIA + 15, reg);
	for (uint8_t pcr : { 0xcc, 0xce, 0xee, 0xce, 0xcc })
		poke(m, VIA + 12, pcr);
	poke(m, VIA + 15, data);
	for (uint8_t pcr : { 0xec, 0xcc })
		poke(m, VIA + 12, pcr);
}

uint8_t ay_read(sys_machine &m, uint8_t reg)
{
	poke(m, VIA + 3, 0xff);
	poke(m, VIA + 15, reg);
	for (uint8_t pcr : { 0xcc, 0xce, 0xee, 0xce })
		poke(m, VIA + 12, pcr);
	poke(m, VIA + 3, 0x00);
	const uint8_t value = peek(m, VIA + 15);
	poke(m, VIA + 12, 0xcc);
	return value;
}

/* ----- records ----- */

TEST(OricRecords, RecordsAndTheirMachines)
{
	sys_expect_record("oric1", "0", 0, { "Oric 1", "1983", "Tangerine", "basic10.rom", "microdis.rom", "jasmin.rom",
	                                     "Floppy disc interface", "Microdisc", "Jasmin", "Vsync cable hardware",
	                                     "clock=\"1000000\"", "AY-3-8912A", "floppy3", "<extension name=\"tap\"/>" });
	sys_expect_record("orica", "oric1", 0, { "Oric Atmos", "1984", "basic11b.rom", "Basic 1.1", "ver122uk",
	                                         "bas122uk_le.rom" });
	sys_expect_record("prav8d", "oric1", 0, { "Pravetz 8D", "1985", "pravetzt.rom", "8ddoslo.rom", "8ddoshi.rom",
	                                          "Low 8D DOS", "High 8D DOS" });
	sys_expect_record("prav8dd", "oric1", 0x8000, { "Pravetz 8D (Disk ROM)", "1989", "8d.rom", "pravetzd.rom",
	                                                "RadoSoft Disk ROM, 1992" });
	sys_expect_record("telstrat", "oric1", GAME_NOT_WORKING, { "Oric Telestrat", "1986", "telmon24.rom",
	                                                          "hyperbas.rom", "joy8way" });
}

/* ----- memory and page 3 ----- */

TEST(OricMemory, NoneMirrorsTheViaAndKeepsTheBasicRom)
{
	sys_machine m("orica", orica_setup());
	m.run_frames(1);
	EXPECT_EQ(peek(m, MARK), 0x42);
	// page 3 repeats VIA 0 every 16 bytes: its direction register reads back
	poke(m, 0x0303, 0x5a);
	for (offs_t a : { 0x0313, 0x0383, 0x03f3 })
		EXPECT_EQ(peek(m, a), 0x5a) << std::hex << a;
	poke(m, 0x03f3, 0x3c);
	EXPECT_EQ(peek(m, 0x0303), 0x3c);

	// writes to the ROM are dropped, 0xF800-0xFFFF too: the image keeps its bytes
	const uint8_t *rom = memory_region_base(m, "maincpu");
	for (offs_t a : { 0xc000, 0xe000, 0xf800 })
	{
		const uint8_t before = peek(m, a);
		poke(m, a, 0x77);
		EXPECT_EQ(peek(m, a), before) << std::hex << a;
	}
	EXPECT_EQ(rom[0x13800], 0xb2);
	EXPECT_EQ(peek(m, 0xc000), 0xb0);
	EXPECT_EQ(peek(m, 0xe000), 0xb1);
	EXPECT_EQ(peek(m, 0xf800), 0xb2);
}

TEST(OricMemory, JasminChosenWithoutResetReachesItsRegistersThroughTheDispatcher)
{
	sys_machine m("orica", orica_setup());
	m.run_frames(1);
	poke(m, 0x0306, 0x11);   // VIA 0's T1 latch
	choose_interface(m, ORIC_FLOPPY_JASMIN, false);
	poke(m, 0x03f6, 0x42);   // now the controller's sector register
	EXPECT_EQ(peek(m, 0x0306), 0x11);
	EXPECT_EQ(peek(m, 0x03f6), 0x42);
	EXPECT_EQ(peek(m, 0xc000), 0xb0) << "BASIC stays until the next reset";
	// below 0x03F4 the dispatcher still gives VIA 0
	poke(m, 0x03f3, 0x99);
	EXPECT_EQ(peek(m, 0x0303), 0x99);

	// the reset starts in the Jasmin ROM with 0xC000-0xF7FF unmapped
	choose_interface(m, ORIC_FLOPPY_JASMIN, true);
	EXPECT_EQ(peek(m, MARK), 0x4a);
	EXPECT_EQ(peek(m, 0xf800), 0xa5);
	// overlay latch 1 with the ROM latch 0: 16 KB of RAM; ROM latch 1 puts the ROM back at 0xF800
	poke(m, 0x03fb, 0x00);
	poke(m, 0x03fa, 0x01);
	for (offs_t a : { 0xc000, 0xe000, 0xf800 })
	{
		poke(m, a, uint8_t(a >> 8));
		EXPECT_EQ(peek(m, a), uint8_t(a >> 8)) << std::hex << a;
	}
	poke(m, 0x03fb, 0x01);
	EXPECT_EQ(peek(m, 0xf800), 0xa5);
	EXPECT_EQ(peek(m, 0xc000), 0xc0);
	poke(m, 0xf800, 0x00);
	EXPECT_EQ(peek(m, 0xf800), 0xa5) << "the Jasmin ROM is not written";
	// VIA 0 registers 8-15 read at 0x03F8-0x03FF
	poke(m, 0x030c, 0xcc);
	EXPECT_EQ(peek(m, 0x03fc), 0xcc);
}

TEST(OricMemory, MicrodiscResetAndControlRegisterMapping)
{
	sys_machine m("orica", orica_setup());
	m.run_frames(1);
	choose_interface(m, ORIC_FLOPPY_MICRODISC, true);
	EXPECT_EQ(peek(m, MARK), 0x4d) << "the reset vector comes from the Microdisc ROM";
	EXPECT_EQ(peek(m, 0xe000), 0xd0);
	EXPECT_EQ(peek(m, 0xf800), 0xd1);
	EXPECT_EQ(peek(m, 0x0314), 0x7f) << "no INTRQ yet";
	EXPECT_EQ(peek(m, 0x0318), 0x7f) << "no DRQ yet";

	struct mapping
	{
		uint8_t control;
		bool c000_ram, e000_ram, f800_ram;
		uint8_t c000_rom, e000_rom, f800_rom;
	};
	const mapping cases[] = {
		{ 0x02, false, false, false, 0xb0, 0xb1, 0xb2 },   // BASIC
		{ 0x80, true, true, true, 0, 0, 0 },               // 16 KB overlay
		{ 0x00, true, false, false, 0, 0xd0, 0xd1 },       // overlay and Microdisc ROM
	};
	for (const mapping &c : cases)
	{
		SCOPED_TRACE(int(c.control));
		poke(m, 0x0314, c.control);
		const std::pair<offs_t, std::pair<bool, uint8_t>> at[] = { { 0xc000, { c.c000_ram, c.c000_rom } },
			                                                        { 0xe000, { c.e000_ram, c.e000_rom } },
			                                                        { 0xf800, { c.f800_ram, c.f800_rom } } };
		for (const auto &a : at)
		{
			const uint8_t mark = uint8_t(0x60 + c.control + (a.first >> 12));
			poke(m, a.first, mark);
			if (a.second.first)
				EXPECT_EQ(peek(m, a.first), mark) << std::hex << a.first;
			else
				EXPECT_EQ(peek(m, a.first), a.second.second) << std::hex << a.first;
		}
	}
	const uint8_t *rom = memory_region_base(m, "maincpu");
	EXPECT_EQ(rom[0x13800], 0xb2);
	EXPECT_EQ(rom[0x15800], 0xd1);
}

TEST(OricMemory, MicrodiscInterruptWaitsForItsEnableBit)
{
	sys_machine m("orica", orica_setup());
	m.run_frames(1);
	choose_interface(m, ORIC_FLOPPY_MICRODISC, true);
	poke(m, 0x0314, 0x00);     // interrupt disabled
	poke(m, 0x0310, 0xd8);     // force interrupt: INTRQ at once
	m.run_cycles(200);
	EXPECT_EQ(peek(m, 0x0314) & 0x80, 0) << "INTRQ shows in bit 7";
	EXPECT_EQ(state(m)->irqs & 2, 0);
	EXPECT_EQ(irq_line(m), CLEAR_LINE);
	poke(m, 0x0314, 0x01);     // enabled while INTRQ is still active
	EXPECT_EQ(state(m)->irqs & 2, 2);
	m.run_cycles(10);
	EXPECT_NE(irq_line(m), CLEAR_LINE);

	// with no interface chosen the disc bit is dropped at the next recomputation
	choose_interface(m, ORIC_FLOPPY_NONE, false);
	oric_refresh_ints(m);
	EXPECT_EQ(state(m)->irqs & 2, 0);
}

TEST(OricMemory, High8dDosSwitchesPageAndOverlay)
{
	sys_setup how;
	bytes hi(0x200), lo(0x100);
	for (size_t i = 0; i < hi.size(); i++)
		hi[i] = uint8_t(0x80 + i / 0x100 * 0x10 + (i & 0x0f));
	for (size_t i = 0; i < lo.size(); i++)
		lo[i] = uint8_t(i);
	how.roms = { { "pravetzt.rom", basic_rom() }, { "8ddoshi.rom", hi }, { "8ddoslo.rom", lo } };
	sys_machine m("prav8d", how);
	m.run_frames(1);

	choose_interface(m, ORIC_FLOPPY_LOW_8D, true, 0x07);
	EXPECT_EQ(peek(m, 0x0320), 0x20) << "byte 0x20 of the low ROM";
	EXPECT_EQ(peek(m, 0xc000), 0xb0);

	choose_interface(m, ORIC_FLOPPY_HIGH_8D, true, 0x07);
	EXPECT_EQ(peek(m, 0x0320), 0x80) << "byte 0 of the high ROM";
	EXPECT_EQ(peek(m, 0x0301 + 0x30), 0x81);
	poke(m, 0xc000, 0x3c);
	EXPECT_EQ(peek(m, 0xc000), 0xb0) << "BASIC read, the write went to the overlay";
	poke(m, 0x0383, 0x00);
	EXPECT_EQ(peek(m, 0x0320), 0x90) << "page 1";
	EXPECT_EQ(peek(m, 0xc000), 0x3c) << "the overlay read";
	poke(m, 0x0380, 0x00);
	EXPECT_EQ(peek(m, 0x0320), 0x80);
	EXPECT_EQ(peek(m, 0xc000), 0xb0);

	// the Apple controller at 0x0310: the motor switch shows in its status (Q6 high, Q7 low)
	peek(m, 0x0319);
	m.run_cycles(10);
	peek(m, 0x031d);
	EXPECT_EQ(peek(m, 0x031e) & 0x20, 0x20) << "motor on";
	peek(m, 0x0318);
}

/* ----- VIA 0: keyboard, sound chip, cassette ----- */

TEST(OricVia, KeyboardMaskSelectsTheSensedColumns)
{
	sys_machine m("orica", orica_setup());
	m.run_frames(1);
	poke(m, VIA + 2, 0xf7);
	poke(m, VIA + 0, 0x00);   // row 0: bit 0 "7 &", bit 1 N
	struct sense
	{
		input_item_id key;
		uint8_t mask;
		uint8_t want;
	};
	const sense cases[] = {
		{ ITEM_ID_7, 0xfe, 0x08 }, { ITEM_ID_N, 0xfe, 0x00 }, { ITEM_ID_N, 0xfd, 0x08 },
		{ ITEM_ID_7, 0xff, 0x00 }, { ITEM_ID_N, 0x00, 0x08 },
	};
	ay_write(m, 7, 0x40);   // port A an output
	for (const sense &c : cases)
	{
		SCOPED_TRACE(testing::Message() << int(c.key) << " mask " << int(c.mask));
		ay_write(m, 14, c.mask);
		EXPECT_EQ(state(m)->keyboard_mask, c.mask);
		m.press(c.key);
		m.run_frames(1);
		EXPECT_EQ(peek(m, VIA + 0) & 0x0f, c.want);
		m.release_all();
		m.run_frames(1);
	}
	// another row reads its own keys only
	m.press(ITEM_ID_7);
	m.run_frames(1);
	poke(m, VIA + 0, 0x06);
	EXPECT_EQ(peek(m, VIA + 0) & 0x0f, 0x06);
}

TEST(OricVia, SoundChipBusAndPrinterSideOfPortA)
{
	sys_machine m("orica", orica_setup());
	m.run_frames(1);
	ay_write(m, 2, 0x5a);
	ay_write(m, 3, 0x0c);
	EXPECT_EQ(ay_read(m, 2), 0x5a);
	EXPECT_EQ(ay_read(m, 3), 0x0c);
	// BDIR high reads 0xFF
	poke(m, VIA + 3, 0xff);
	poke(m, VIA + 12, 0xec);
	poke(m, VIA + 3, 0x00);
	EXPECT_EQ(peek(m, VIA + 15), 0xff);
	poke(m, VIA + 12, 0xcc);
	// inactive, port A is the printer's; BC1 alone sends it nowhere
	running_device *printer = machine_find_device(m, "centronics");
	poke(m, VIA + 3, 0xff);
	poke(m, VIA + 15, 0x33);
	EXPECT_EQ(centronics_data_r(printer, 0), 0x33);
	poke(m, VIA + 12, 0xce);
	poke(m, VIA + 15, 0x44);
	EXPECT_EQ(centronics_data_r(printer, 0), 0x33);
	poke(m, VIA + 12, 0xcc);
}

TEST(OricVia, ToneAtTheChipsClockOverSixteenPeriods)
{
	for (int period : { 100, 250 })
	{
		SCOPED_TRACE(period);
		sys_setup how = orica_setup();
		how.record = true;
		sys_machine m("orica", how);
		m.run_frames(1);
		ay_write(m, 0, uint8_t(period & 0xff));
		ay_write(m, 1, uint8_t(period >> 8));
		ay_write(m, 7, 0x7e);    // tone A only
		ay_write(m, 8, 0x0f);
		const size_t from = m.samples().size();
		m.run_seconds(1);
		std::vector<int16_t> mono = sys_channel(std::vector<int16_t>(m.samples().begin() + ptrdiff_t(from), m.samples().end()), 0);
		const double want = 1000000.0 / (16.0 * period);
		EXPECT_NEAR(sys_tone_frequency(mono, m.sample_rate()), want, want * 0.01);
		EXPECT_GT(sys_tone_level(mono), 500.0);
	}
}

TEST(OricVia, PortBDrivesTheTapeOutputAndMotor)
{
	// PB7 toggled every 500 cycles with the motor on: a 1 kHz square wave on tape
	const std::string body = "\tlda #$ff\n\tsta $0302\n"
	                         "loop:\tlda #$c0\n\tsta $0300\n\tldx #98\n"
	                         "w1:\tdex\n\tbne w1\n"
	                         "\tlda #$40\n\tsta $0300\n\tldx #98\n"
	                         "w2:\tdex\n\tbne w2\n\tjmp loop\n";
	bool motor_on = false;
	const std::string tape = sys_recorded_tape("orica", orica_setup(body), "cassette", "cassette", [&](sys_machine &m) {
		m.run_frames(30);
		motor_on = (cassette_get_state(machine_find_device(m, "cassette")) & CASSETTE_MASK_MOTOR) == CASSETTE_MOTOR_ENABLED;
		return true;
	});
	EXPECT_TRUE(motor_on);
	uint32_t rate = 0;
	const std::vector<int16_t> wave = sys_wav_first_channel(tape, &rate);
	ASSERT_GT(wave.size(), 1000u);
	EXPECT_NEAR(sys_tone_frequency(wave, int(rate), wave.size() / 4), 1000.0, 20.0);

	// motor off: nothing recorded past the first write
	const std::string stopped = sys_recorded_tape("orica", orica_setup("\tlda #$ff\n\tsta $0302\n"
	                                                                   "loop:\tlda #$80\n\tsta $0300\n"
	                                                                   "\tlda #$00\n\tsta $0300\n\tjmp loop\n"),
	                                              "cassette", "cassette", [&](sys_machine &m) {
		m.run_frames(30);
		return true;
	});
	EXPECT_LT(sys_wav_first_channel(stopped, &rate).size(), 1000u);
}
} // namespace

/* ----- video ----- */

namespace {

const uint32_t COLOURS[8] = { 0x000000, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff };

// Glyph rows of our character sets (6 bits); characters 0x20 and 0x40 blank.
uint8_t glyph(int c, int r) { return (c == 0x20 || c == 0x40) ? 0 : uint8_t((c * 5 + r * 11 + 1) & 0x3f); }
uint8_t alt_glyph(int c, int r) { return uint8_t((c * 3 + r * 7 + 2) & 0x3f); }
uint8_t hires_set_glyph(int c, int r) { return (c == 0x40) ? 0 : uint8_t((c * 9 + r * 5 + 3) & 0x3f); }

void poke_charsets(sys_machine &m, offs_t standard, uint8_t (*first)(int, int), uint8_t (*second)(int, int))
{
	for (int c = 0; c < 128; c++)
		for (int r = 0; r < 8; r++)
		{
			poke(m, offs_t(standard + c * 8 + r), first(c, r));
			if (second != nullptr)
				poke(m, offs_t(standard + 0x400 + c * 8 + r), second(c, r));
		}
}

// One cell's pixel k of a 6-bit pattern.
uint32_t pixel(uint8_t pattern, int k, int fg, int bg) { return COLOURS[(pattern & (0x20 >> k)) ? fg : bg]; }

// The text scene: each row's first cells, the rest 0x10 (black paper).
void poke_text_scene(sys_machine &m)
{
	for (offs_t a = 0xbb80; a < 0xbb80 + 28 * 40; a++)
		poke(m, a, 0x10);
	const std::vector<std::vector<uint8_t>> rows = {
		{ 0x91 },         // row 0: a cyan cell, then red paper (spaces)
		{ 0x01, 0x41 },   // row 1: red ink from the next cell
		{ 0x0a, 0x42 },   // rows 2-3: double height
		{ 0x0a, 0x42 },
		{ 0x0c, 0x43 },   // row 4: blinking
		{ 0x10, 0xc1 },   // row 5: an inverted cell
		{ 0x09, 0x41 },   // row 6: the alternate set
	};
	for (size_t r = 0; r < rows.size(); r++)
		for (size_t x = 0; x < rows[r].size(); x++)
			poke(m, offs_t(0xbb80 + r * 40 + x), rows[r][x]);
	for (int x = 1; x < 40; x++)
		poke(m, offs_t(0xbb80 + x), 0x20);
}

sys_picture text_scene_picture(bool blink_shown)
{
	return sys_computed_picture(240, 224, [&](int px, int y) -> uint32_t {
		const int cell = px / 6, k = px % 6, row = y / 8;
		if (row == 0)
			return COLOURS[cell == 0 ? 6 : 1];
		if (cell != 1 || row > 6)
			return COLOURS[0];
		switch (row)
		{
		case 1: return pixel(glyph(0x41, y & 7), k, 1, 0);
		case 2:
		case 3: return pixel(glyph(0x42, (row & 1) * 4 + (y & 7) / 2), k, 7, 0);
		case 4: return blink_shown ? pixel(glyph(0x43, y & 7), k, 7, 0) : COLOURS[0];
		case 5: return pixel(glyph(0x41, y & 7), k, 0, 7);
		default: return pixel(alt_glyph(0x41, y & 7), k, 7, 0);
		}
	});
}

bool blink_row_shown(const sys_picture &frame)
{
	for (int y = 32; y < 40; y++)
		for (int x = 6; x < 12; x++)
			if (frame.at(x, y) != (0xff000000u | COLOURS[0]))
				return true;
	return false;
}

} // namespace

TEST(OricVideo, SerialAttributesOfTheTextScreen)
{
	sys_machine m("orica", orica_setup());
	m.run_frames(1);
	poke_charsets(m, 0xb400, glyph, alt_glyph);
	poke_text_scene(m);
	state(m)->vh.flash_state = 0;
	state(m)->vh.flash_count = 0;
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), text_scene_picture(true)), "");

	// blinking text: hidden 16 and shown 16 ticks of the 50 Hz timer
	std::vector<int> runs;
	bool shown = blink_row_shown(sys_frame(m));
	int run = 0;
	for (int frame = 0; frame < 150; frame++)
	{
		m.run_frames(1);
		const sys_picture picture = sys_frame(m);
		const bool now = blink_row_shown(picture);
		if (now != shown)
		{
			if (!now)
			{
				EXPECT_EQ(sys_picture_difference(picture, text_scene_picture(false)), "");
			}
			runs.push_back(run);
			run = 0;
			shown = now;
		}
		run++;
	}
	ASSERT_GE(runs.size(), 5u);
	for (size_t i = 1; i < runs.size(); i++)   // 0.32 s at 60 frames a second
		EXPECT_TRUE(runs[i] == 19 || runs[i] == 20) << runs[i];
}

TEST(OricVideo, ModeAttributeSwitchesToHighResolutionFromTheNextCellAndStays)
{
	sys_machine m("orica", orica_setup());
	m.run_frames(1);
	poke_charsets(m, 0x9800, hires_set_glyph, nullptr);
	auto hires_byte = [](int x, int y) {
		const bool blank = y == 176 || y == 177 || (y == 140 && x >= 32);
		return uint8_t(blank ? 0x40 : 0x40 | ((x + y) & 0x3f));
	};
	for (int y = 0; y < 200; y++)
		for (int x = 0; x < 40; x++)
			poke(m, offs_t(0xa000 + y * 40 + x), hires_byte(x, y));
	poke(m, 0xbba8 + 5, 0x1c);   // text row 1 (hires line 177), cell 5
	for (int x = 0; x < 120; x++)
		poke(m, offs_t(0xbf68 + x), uint8_t(0x41 + x % 50));
	m.run_frames(1);

	auto picture = [&](bool switched_at_line_8) {
		return sys_computed_picture(240, 224, [&](int px, int y) -> uint32_t {
			const int cell = px / 6, k = px % 6;
			if (y >= 200)
				return pixel(hires_set_glyph(0x41 + ((y - 200) / 8 * 40 + cell) % 50, y & 7), k, 7, 0);
			if (switched_at_line_8 && (y < 8 || (y == 8 && cell <= 5)))
				return COLOURS[0];   // text rows of blank characters, then the attribute cell
			if (y == 177 && cell == 5)
				return COLOURS[0];
			return pixel(hires_byte(cell, y) & 0x3f, k, 7, 0);
		});
	};
	EXPECT_EQ(sys_picture_difference(sys_frame(m), picture(true)), "") << "the frame that met the attribute";
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), picture(false)), "") << "the next frame starts in high resolution";
}

/* ----- tape ----- */

namespace {

// Our tape reader: CB1 interrupts on the rising edge that starts each bit;
// T2, restarted at every edge, tells a 1 (two samples at 4,800 Hz, 417 us)
// from a 0 (three, 625 us) by its high byte. It hunts the bit stream for
// 0x16, then reads framed bytes (a start bit 0, eight bits, the parity):
// the rest of the sync, the marker 0x24, the header, the name and the
// data, stored from the header's start address to its end.
const char *const TAPE_READER = R"(via = $0300
status = $80
hdr = $20
ptr = $30
endp = $32
name = $40
	lda #$80
	sta status
	lda #$de
	sta status+1
	lda #$b0
	sta status+2
	lda #$61
	sta status+3
	lda #$f7
	sta via+2
	lda #$40
	sta via+0
	lda #$dc
	sta via+12
	lda #$00
	sta via+11
	lda #$7f
	sta via+14
	lda #$ff
	sta via+8
	sta via+9
	lda #0
	sta $50
sync:	jsr rdbit
	ror $50
	lda $50
	cmp #$16
	bne sync
	jsr rdbit
more:	jsr rdbyte
	cmp #$16
	beq more
	cmp #$24
	bne fail
	ldx #0
head:	jsr rdbyte
	sta hdr,x
	inx
	cpx #9
	bne head
	ldx #0
nm:	jsr rdbyte
	sta name,x
	inx
	cmp #0
	bne nm
	lda hdr+7
	sta ptr
	lda hdr+6
	sta ptr+1
	lda hdr+5
	sta endp
	lda hdr+4
	sta endp+1
	ldy #0
data:	jsr rdbyte
	sta (ptr),y
	lda ptr
	cmp endp
	bne next
	lda ptr+1
	cmp endp+1
	beq done
next:	inc ptr
	bne data
	inc ptr+1
	jmp data
done:	lda #0
	sta status
stop:	jmp stop
fail:	lda #1
	sta status
	jmp stop
rdbyte:
@start:	jsr rdbit
	bcs @start
	lda #$80
	sta $51
@bit:	jsr rdbit
	ror $51
	bcc @bit
	jsr rdbit
	lda $51
	rts
rdbit:	lda #$10
@wait:	bit via+13
	beq @wait
	lda via+9
	pha
	lda #$ff
	sta via+8
	sta via+9
	lda #$10
	sta via+13
	pla
	cmp #$fe
	rts
)";

// A .tap block: sync, the marker, the header (end and start high byte
// first), the name, its terminator and the data.
std::string tap_file(int sync, const std::string &name, uint16_t start, const bytes &data)
{
	const uint16_t end = uint16_t(start + data.size() - 1);
	std::string tap(size_t(sync), '\x16');
	tap += '\x24';
	const uint8_t header[9] = { 0, 0, 0x80, 0, uint8_t(end >> 8), uint8_t(end), uint8_t(start >> 8), uint8_t(start), 0 };
	tap.append(reinterpret_cast<const char *>(header), 9);
	tap += name;
	tap += '\0';
	tap.append(data.begin(), data.end());
	return tap;
}

bytes tape_data(size_t n)
{
	bytes data(n);
	for (size_t i = 0; i < n; i++)
		data[i] = uint8_t(i * 37 + 11);
	return data;
}

sys_setup tape_setup(const std::string &tap)
{
	sys_setup how = orica_setup(TAPE_READER);
	how.media.push_back({ "cassette", "prog.tap", tap });
	return how;
}

} // namespace

TEST(OricTape, OurReaderLoadsATapThroughCb1)
{
	const bytes data = tape_data(300);
	for (int sync : { 1, 3, 100 })
	{
		SCOPED_TRACE(sync);
		sys_machine m("orica", tape_setup(tap_file(sync, "OURS", 0x0500, data)));
		ASSERT_TRUE(sys_run_to_status(m, STATUS, 12)) << "status " << int(peek(m, STATUS));
		EXPECT_EQ(sys_program_bytes(m, 0x0500, 0x0500 + 299), data);
		EXPECT_EQ(peek(m, 0x0500 + 300), 0) << "nothing past the end";
		EXPECT_EQ(std::string(reinterpret_cast<const char *>(sys_program_bytes(m, 0x40, 0x44).data()), 5),
		          std::string("OURS\0", 5));
	}
}

TEST(OricTape, TapesCutInABlockEndTheWaveThere)
{
	const std::string whole = tap_file(8, "CUT", 0x0600, tape_data(64));
	struct cut
	{
		const char *where;
		size_t length;
	};
	const cut cuts[] = { { "in the sync", 4 }, { "after the marker", 9 }, { "in the header", 13 },
		                 { "in the name", 20 }, { "in the data", whole.size() - 10 }, { "empty", 0 },
		                 { "no sync", 0 } };
	for (const cut &c : cuts)
	{
		SCOPED_TRACE(c.where);
		std::string tap = whole.substr(0, c.length);
		if (std::string(c.where) == "no sync")
			tap = std::string("\x24\x01\x02\x03", 4);
		sys_machine m("orica", tape_setup(tap));
		m.run_seconds(6);
		EXPECT_EQ(peek(m, STATUS), 0x80) << "the reader is still waiting";
		if (std::string(c.where) == "in the data")
		{
			const bytes loaded = sys_program_bytes(m, 0x0600, 0x0600 + 63), want = tape_data(64);
			for (size_t i = 0; i < loaded.size(); i++)
				EXPECT_EQ(loaded[i], i < 54 ? want[i] : 0) << i;   // the file holds 54 of the 64
		}
	}
}

/* ----- a program of ours through the program ----- */

TEST(OricProgram, PrintsAndPlaysFinalPngAndWav)
{
	temp_dir dir;
	sys_write_rom_set(dir, "orica", { { "basic11b.rom", basic_rom(oric_print_and_play_body()) } });
	int status = 0;
	const std::string out = sys_drux(dir.path(), "orica -rompath . -video none -nothrottle -seconds_to_run 1 "
	                                             "-samplerate 48000 -wavwrite out.wav",
	                                 &status);
	EXPECT_EQ(status, 0) << out;
	const sys_picture want = sys_computed_picture(240, 224, [](int px, int y) -> uint32_t {
		const int cell = px / 6, row = y / 8;
		if (cell == 0)
			return COLOURS[0];
		const int c = 0x20 + ((row + cell) & 0x3f);
		return pixel(uint8_t((c ^ ((y & 7) * 9)) & 0x3f), px % 6, (row & 6) | 1, 0);
	});
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/orica/final.png"), want), "");
	uint32_t rate = 0;
	const std::vector<int16_t> wave = sys_wav_first_channel(dir.read("out.wav"), &rate);
	ASSERT_GT(wave.size(), 10000u);
	const double tone = 1000000.0 / (16.0 * ORIC_PRINT_TONE_PERIOD);
	EXPECT_NEAR(sys_tone_frequency(wave, int(rate), wave.size() / 2), tone, tone * 0.01);
}

/* ----- disc interfaces ----- */

namespace {

constexpr uint32_t MFM_SIZE = 256 + 2 * 80 * 6400;

// An MFM_DISK of 2 sides, 80 tracks, geometry 1: track 0 of side 0 holds
// sectors 1-17 of 256 bytes, sector n filled with n * 0x11 + its offset.
struct mfm_disk
{
	std::string image = std::string(MFM_SIZE, '\x4e');
	size_t data_at[18] = {};

	mfm_disk()
	{
		image.replace(0, 256, 256, '\0');
		std::memcpy(&image[0], "MFM_DISK", 8);
		image[8] = 2;
		image[12] = 80;
		image[16] = 1;
		size_t at = 256 + 80;
		for (int sector = 1; sector <= 17; sector++)
		{
			at += 12;   // the zeros before the marks
			for (int i = 0; i < 12; i++)
				image[at - 12 + size_t(i)] = 0;
			image.replace(at, 3, "\xa1\xa1\xa1");
			at += 3;
			const char id[7] = { '\xfe', 0, 0, char(sector), 1, 0, 0 };
			image.replace(at, 7, id, 7);
			at += 7 + 22 + 12;
			image.replace(at, 3, "\xa1\xa1\xa1");
			at += 3;
			image[at++] = '\xfb';
			data_at[sector] = at;
			for (int i = 0; i < 256; i++)
				image[at + size_t(i)] = char(sector_byte(sector, i));
			at += 256 + 2 + 24;
		}
	}
	static uint8_t sector_byte(int sector, int i) { return uint8_t(sector * 0x11 + i); }
};

// Our Microdisc ROM's work: sector 1 of track 0 read into 0x0400, the
// controller's status and the byte count in 0x20-0x21 (read twice: until
// the controller first drives DRQ, 0x0318 reads it active); 256 bytes (i XOR
// 0x5A) written to sector 2, status and count in 0x22-0x23.
const char *const MICRODISC_SECTORS = R"(	lda #$80
	sta $80
	lda #$de
	sta $81
	lda #$b0
	sta $82
	lda #$61
	sta $83
	ldy #0
fill:	tya
	eor #$5a
	sta $0500,y
	iny
	bne fill
	lda #$08
	sta $0314
	lda #$00
	sta $0310
	jsr waitint
	jsr rdsec
	jsr rdsec
	lda $0310
	sta $20
	sty $21
	lda #2
	sta $0312
	lda #$a0
	sta $0310
	ldy #0
wr:	lda $0318
	bmi wrend
	lda $0500,y
	sta $0313
	iny
	jmp wr
wrend:	lda $0314
	bmi wr
	lda $0310
	sta $22
	sty $23
	lda #0
	sta $80
stop:	jmp stop
waitint: lda $0314
	bmi waitint
	lda $0310
	rts
rdsec:	lda #1
	sta $0312
	lda #$80
	sta $0310
	ldy #0
rd:	lda $0318
	bmi rdend
	lda $0313
	sta $0400,y
	iny
	jmp rd
rdend:	lda $0314
	bmi rd
	rts
)";

} // namespace

TEST(OricDisc, OurMicrodiscRomReadsAndWritesASectorThroughTheWd179x)
{
	const mfm_disk disk;
	sys_setup how = orica_setup();
	how.roms["microdis.rom"] = microdisc_rom(MICRODISC_SECTORS);
	how.media.push_back({ "floppydisk1", "disk.dsk", disk.image });
	std::string written;
	{
		sys_machine m("orica", how);
		m.run_frames(1);
		choose_interface(m, ORIC_FLOPPY_MICRODISC, true);
		ASSERT_TRUE(sys_run_to_status(m, STATUS, 5)) << "status " << int(peek(m, STATUS));
		EXPECT_EQ(peek(m, 0x20), 0x00) << "read status";
		EXPECT_EQ(peek(m, 0x21), 0x00) << "256 bytes read";
		const bytes sector = sys_program_bytes(m, 0x0400, 0x04ff);
		for (int i = 0; i < 256; i++)
			ASSERT_EQ(sector[size_t(i)], mfm_disk::sector_byte(1, i)) << i;
		EXPECT_EQ(peek(m, 0x22), 0x00) << "write status";
		EXPECT_EQ(peek(m, 0x23), 0x00) << "256 bytes written";
		m.exit();
		written = m.scratch().read("disk.dsk");
	}
	ASSERT_EQ(written.size(), size_t(MFM_SIZE));
	for (int i = 0; i < 256; i++)
		ASSERT_EQ(uint8_t(written[disk.data_at[2] + size_t(i)]), uint8_t(i ^ 0x5a)) << i;
	EXPECT_EQ(written.substr(disk.data_at[1], 256), disk.image.substr(disk.data_at[1], 256));
	EXPECT_EQ(written.substr(disk.data_at[3], 256), disk.image.substr(disk.data_at[3], 256));
}

TEST(OricDisc, JasminInterruptsOnEachDataRequestAndSelectsDrivesByAddress)
{
	const mfm_disk disk;
	sys_setup how = orica_setup();
	how.media.push_back({ "floppydisk3", "disk.dsk", disk.image });   // drive 2 only
	sys_machine m("orica", how);
	m.run_frames(1);
	choose_interface(m, ORIC_FLOPPY_JASMIN, true);

	poke(m, 0x03fc, 0x00);   // drive 0: empty
	poke(m, 0x03f4, 0x00);
	m.run_frames(2);
	EXPECT_EQ(peek(m, 0x03f4) & 0x80, 0x80) << "drive 0 not ready";
	poke(m, 0x03fe, 0xff);   // drive 2 whatever the data
	poke(m, 0x03f4, 0x00);
	m.run_frames(10);
	EXPECT_EQ(peek(m, 0x03f4) & 0x80, 0x00) << "drive 2 ready";

	poke(m, 0x03f6, 3);
	poke(m, 0x03f4, 0x80);
	for (int i = 0; i < 4; i++)
	{
		SCOPED_TRACE(i);
		int cycles = 0;
		while (!(state(m)->irqs & 2) && cycles < 200000)
		{
			m.run_cycles(8);
			cycles += 8;
		}
		ASSERT_EQ(state(m)->irqs & 2, 2) << "a data request interrupts";
		m.run_cycles(4);
		EXPECT_NE(irq_line(m), CLEAR_LINE);
		EXPECT_EQ(peek(m, 0x03f7), mfm_disk::sector_byte(3, i));
		EXPECT_EQ(state(m)->irqs & 2, 0) << "taking the byte drops it";
	}
}

/* ----- Telestrat ----- */

namespace {

// "telmon24.rom" (block 7): 0x7E at 0xC000, a reset marking page 0.
sys_setup telestrat_setup()
{
	sys_setup how;
	how.roms = { { "telmon24.rom", sys_assemble(ASM_6502,
	                                           "\t.org $c000\n\t.byte $7e\nirq:\trti\nreset:\tlda #$54\n\tsta $10\n"
	                                           "forever: jmp forever\n\t.res $fffa-*, $ea\n\t.word irq, reset, irq\n",
	                                           0xc000) },
	             { "telmatic.rom", bytes(0x2000, 0x3a) }, { "teleass.rom", bytes(0x4000, 0x5a) } };
	return how;
}

} // namespace

TEST(OricTelestrat, BlocksOfTheSecondVia)
{
	sys_machine m("telstrat", telestrat_setup());
	m.run_frames(1);
	EXPECT_EQ(peek(m, MARK), 0x54) << "the reset vector comes from telmon24.rom";
	EXPECT_EQ(peek(m, 0xc000), 0x7e);
	// ROM writes are dropped
	poke(m, 0xc000, 0x11);
	EXPECT_EQ(peek(m, 0xc000), 0x7e);
	EXPECT_EQ(memory_region_base(m, "maincpu")[0x1c000], 0x7e);

	poke(m, 0x0323, 0xff);   // VIA 2 port A an output
	poke(m, 0x0321, 0x00);   // block 0, RAM
	poke(m, 0xc000, 0x11);
	poke(m, 0xffff, 0x22);
	EXPECT_EQ(peek(m, 0xc000), 0x11);
	EXPECT_EQ(peek(m, 0xffff), 0x22);
	poke(m, 0x0321, 0x08);   // bits 0-2 unchanged: nothing changes
	EXPECT_EQ(state(m)->telestrat_bank_selection, 0);
	EXPECT_EQ(peek(m, 0xc000), 0x11);
	poke(m, 0x0321, 0x01);   // another RAM block
	EXPECT_NE(peek(m, 0xc000), 0x11);
	poke(m, 0x0321, 0x03);   // telmatic.rom, then the region's next 8 KB
	EXPECT_EQ(peek(m, 0xc000), 0x3a);
	EXPECT_EQ(peek(m, 0xe000), 0x00);
	poke(m, 0x0321, 0x05);
	EXPECT_EQ(peek(m, 0xfff0), 0x5a);
	poke(m, 0x0321, 0x00);
	EXPECT_EQ(peek(m, 0xc000), 0x11) << "RAM block 0 kept its bytes";
	EXPECT_EQ(peek(m, 0x0321), 0x00) << "port A reads what was written";

	// the selection survives a reset, which installs nothing
	soft_reset(m, nullptr, 0);
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0xc000), 0x11);
	EXPECT_EQ(peek(m, 0x0314), 0x7f) << "the controller registers, no interface selected";

	// without a RAM pointer the video reads the screen through the CPU's space
	poke(m, 0xbb80, 0x91);
	m.run_frames(1);
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 240);
	EXPECT_EQ(frame.at(0, 0), 0xff000000u | COLOURS[6]);
}

TEST(OricTelestrat, JoysticksOnPortBAndTheSecondViasInterrupt)
{
	sys_machine m("telstrat", telestrat_setup());
	m.run_frames(1);
	poke(m, 0x0322, 0xe0);
	poke(m, 0x0320, 0x00);
	EXPECT_EQ(peek(m, 0x0320) & 0x1f, 0x1f) << "no joystick selected";
	m.joystick(ITEM_ID_YAXIS, -65536);   // up
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0x0320) & 0x1f, 0x1f);
	poke(m, 0x0320, 0x40);
	EXPECT_EQ(peek(m, 0x0320), 0x40 | 0x1e) << "JOY0 up";
	poke(m, 0x0320, 0x80);
	EXPECT_EQ(peek(m, 0x0320), 0x80 | 0x1e) << "JOY1 up, both on the first host joystick";

	// timer 1 of VIA 2 raises bit 2 of the interrupt sources
	poke(m, 0x032e, 0xc0);
	poke(m, 0x0324, 0x10);
	poke(m, 0x0325, 0x00);
	m.run_cycles(100);
	EXPECT_EQ(state(m)->irqs & 4, 4);
	EXPECT_NE(irq_line(m), CLEAR_LINE);
	peek(m, 0x0324);
	EXPECT_EQ(state(m)->irqs & 4, 0);
}

TEST(OricVia, VsyncCableFeedsCb1TheVerticalBlank)
{
	sys_machine m("orica", orica_setup());
	m.run_frames(1);
	poke(m, VIA + 12, 0xdc);   // CB1 on its rising edge
	for (bool cable : { false, true, false })
	{
		SCOPED_TRACE(cable);
		ASSERT_TRUE(sys_set_field(m, "FLOPPY", ORIC_FLOPPY_VSYNC, cable ? ORIC_FLOPPY_VSYNC : 0));
		m.run_frames(1);
		poke(m, VIA + 13, 0x10);
		m.run_frames(1);
		EXPECT_EQ(peek(m, VIA + 13) & 0x10, cable ? 0x10 : 0x00);
	}
}
