// test_chess.cpp - the Chess Champion MK I, MK II and Super System III on
// programs of ours (champrom.h): the MK I's port latches, key matrix and
// F3853 timer interrupt, the MK II's DAC, IRQ line, key lines and beeper,
// the digits' fade on both, and the Super System III's board line and LCD
// decoders, key matrix, port B input and picture.
#include "champrom.h"
#include "systest.h"

#include "drux/drivers/ssystem3.h"
#include "emu/driver.h"
#include "emu/output.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

attotime usec_of(int64_t n) { return attotime_make(0, attoseconds_t(n) * (ATTOSECONDS_PER_SECOND / 1000000)); }
// The next display update of a 1/hz timer that started at time 0, plus 1 us.
attotime after_update(sys_machine &m, int hz)
{
	const attoseconds_t period = ATTOSECONDS_PER_SECOND / hz;
	const attotime now = m.now();
	const int64_t ticks = (int64_t(now.seconds) * hz) + now.attoseconds / period + 1;
	const attotime at = attotime_make(seconds_t(ticks / hz), attoseconds_t(ticks % hz) * period);
	return attotime_add(attotime_subtract(at, now), usec_of(1));
}
void run_past_update(sys_machine &m, int hz) { m.run_for(after_update(m, hz)); }

int32_t digit(int n) { return output_read_indexed_value("digit", n); }
int32_t led(int n) { return output_read_indexed_value("led", n); }

void press_now(sys_machine &m, input_item_id key, bool down = true)
{
	m.press(key, down);
	input_port_frame_update(m);
}

TEST(Chess, Records)
{
	sys_expect_record("mk1", "0", 0x200, { "82c210-1", "278f7bf3", "Computer Electronic", "Chess Champion MK I" });
	sys_expect_record("mk2", "0", 0, { "024_1879", "005_2179", "4f28c443", "6f10991b", "Quelle International" });
	sys_expect_record("ssystem3", "0", 0x208, { "ss3lrom", "ss3hrom", "9ea46ed3", "52741e0b", "NOVAG Industries Ltd.",
	                                            "width=\"728\"", "height=\"437\"" });
}

// A ROM file shorter than its entry: the loader names it, the run goes on.
TEST(Chess, ShortRomFilesAreReported)
{
	const struct { const char *system, *file; size_t length; } rows[] = {
		{ "mk1", "82c210-1", 0x400 }, { "mk2", "005_2179", 0x10 }, { "ssystem3", "ss3hrom", 0 },
	};
	for (const auto &row : rows)
	{
		temp_dir dir;
		sys_write_rom_set(dir, row.system, {});
		ASSERT_TRUE(dir.write(std::string(row.system) + "/" + row.file, std::string(row.length, '\xea')));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string(row.system) + " -rompath . -video none -nosound "
		                                                                         "-seconds_to_run 1", &status);
		EXPECT_NE(out.find(std::string(row.file) + " WRONG LENGTH"), std::string::npos) << row.system << ": " << out;
		EXPECT_TRUE(WIFEXITED(status)) << row.system << ": " << out;
	}
}

/* ----- MK I ----- */

sys_setup mk1_setup()
{
	sys_setup how;
	how.roms = { { "82c210-1", sys_assemble(ASM_F8, mk1_source(), 0) } };
	return how;
}

TEST(Mk1, OurProgramTakesTheTimerInterruptAndRefreshesADigit)
{
	sys_machine m("mk1", mk1_setup());
	m.run_seconds(1);
	// 255 steps of 31 us between requests, plus the handler
	const int ticks = sys_peek(m, MK1_TICKS);
	EXPECT_GE(ticks, 120);
	EXPECT_LE(ticks, 127);
	EXPECT_EQ(digit(0), 0x01);
	EXPECT_EQ(led(0), 1);
	for (int n = 1; n < 4; n++)
		EXPECT_EQ(digit(n) | led(n), 0) << "digit " << n << " not selected";
	// dark at the next 1/30 s update once the program stops refreshing
	sys_poke(m, MK1_STOP, 1);
	run_past_update(m, 30);
	EXPECT_EQ(digit(0), 0x01) << "latched before the stop";
	run_past_update(m, 30);
	EXPECT_EQ(digit(0), 0);
	EXPECT_EQ(led(0), 0);
	const int later = sys_peek(m, MK1_TICKS);
	m.run_for(usec_of(100000));
	EXPECT_GT(sys_peek(m, MK1_TICKS), later) << "the interrupt goes on";
}

TEST(Mk1, PortWritesLatchTheSelectedDigits)
{
	sys_machine m("mk1", mk1_setup());
	sys_poke(m, MK1_STOP, 1);
	m.run_for(usec_of(100000));
	run_past_update(m, 30);
	sys_out(m, 1, 0xff);
	sys_out(m, 0, 0x81);
	EXPECT_EQ(sys_in(m, 1), 0xff);
	run_past_update(m, 30);
	for (int n = 0; n < 4; n++)
		EXPECT_EQ(digit(n) | led(n), 0) << "no digit selected: " << n;
	sys_out(m, 1, 0x00);
	run_past_update(m, 30);
	for (int n = 0; n < 4; n++)
	{
		EXPECT_EQ(digit(n), 0x01) << "0x81 reordered to 0x03: " << n;
		EXPECT_EQ(led(n), 1) << n;
	}
	// the bits reorder: port bits 1-7 to segments g, f... and 2 to bit 7
	sys_out(m, 1, 0x0e);
	sys_out(m, 0, 0x04);
	run_past_update(m, 30);
	EXPECT_EQ(digit(0), 0x40);
	EXPECT_EQ(digit(1), 0);
}

TEST(Mk1, PortZeroReadsTheKeyMatrixThroughRowsAndColumns)
{
	sys_machine m("mk1", mk1_setup());
	sys_poke(m, MK1_STOP, 1);
	m.run_for(usec_of(100000));
	const struct { uint8_t latch; input_item_id key; uint8_t want; } rows[] = {
		{ 0x01, ITEM_ID_INVALID, 0x01 },   // no key: the latch
		{ 0x01, ITEM_ID_B, 0x41 },         // LINE1 bit 6 back on its row
		{ 0x40, ITEM_ID_B, 0x41 },         // column 0x40: row 1 has a key
		{ 0x02, ITEM_ID_B, 0x02 },         // another row
		{ 0x20, ITEM_ID_7, 0x28 },         // LINE4 bit 5 through its column
		{ 0x08, ITEM_ID_7, 0x28 },
		{ 0x81, ITEM_ID_E, 0x83 },         // LINE2 bit 7: row 2 not driven, but its column is
	};
	for (const auto &row : rows)
	{
		if (row.key != ITEM_ID_INVALID)
			press_now(m, row.key);
		sys_out(m, 0, row.latch);
		EXPECT_EQ(sys_in(m, 0), row.want) << "latch " << int(row.latch) << " key " << int(row.key);
		m.release_all();
		input_port_frame_update(m);
	}
}

/* ----- MK II ----- */

sys_setup mk2_setup(bool record = false)
{
	std::vector<uint8_t> rom = sys_assemble(ASM_6502, mk2_source(), 0x0c00);
	rom.resize(0x1400, 0xff);
	sys_setup how;
	how.roms = { { "024_1879", std::vector<uint8_t>(rom.begin(), rom.begin() + 0x400) },
		         { "005_2179", std::vector<uint8_t>(rom.begin() + 0x400, rom.end()) } };
	how.record = record;
	return how;
}

const offs_t MK2_PB = 0x0b02;

TEST(Mk2, OurProgramLightsTheDigitsAndLedsWhichFadeAfterIt)
{
	sys_machine m("mk2", mk2_setup());
	m.run_for(usec_of(200000));
	for (int n = 0; n < 4; n++)
		EXPECT_EQ(digit(n), MK2_PATTERN[n]) << n;
	EXPECT_EQ(led(0), 1) << "bit 3";
	EXPECT_EQ(led(1), 0);
	EXPECT_EQ(led(2), 0);
	EXPECT_EQ(led(3), 1) << "the inverse of bit 4";
	// the vectors read through the 8 KB mirror
	EXPECT_EQ(sys_peek(m, 0xfffc), sys_peek(m, 0x1ffc));
	EXPECT_EQ(sys_peek(m, 0xfffd), 0x0c);
	sys_poke(m, MK2_MODE, 3);
	run_past_update(m, 60);
	run_past_update(m, 60);
	for (int n = 0; n < 4; n++)
		EXPECT_EQ(digit(n), 0) << n;
}

TEST(Mk2, PortBDrivesTheDacAndHoldsTheIrqWhileBit7IsLow)
{
	sys_machine m("mk2", mk2_setup(true));
	sys_poke(m, MK2_MODE, 3);
	m.run_for(usec_of(20000));
	// the mixer's samples arrive by frames
	auto level = [&]() {
		m.run_for(usec_of(40000));
		return int(m.samples()[m.samples().size() - 2]);
	};
	const struct { uint8_t pb; bool loud; } rows[] = {
		{ 0x86, false }, { 0x87, true }, { 0x82, true }, { 0x85, true }, { 0x86, false }, { 0x83, false },
	};
	for (const auto &row : rows)
	{
		sys_poke(m, MK2_PB, row.pb);
		const int l = level();
		if (row.loud)
			EXPECT_GT(l, 6000) << "port B " << int(row.pb) << " level " << l;
		else
			EXPECT_LT(std::abs(l), 100) << "port B " << int(row.pb) << " level " << l;
	}
	const uint8_t quiet = sys_peek(m, MK2_IRQS);
	m.run_for(usec_of(5000));
	EXPECT_EQ(sys_peek(m, MK2_IRQS), quiet) << "bit 7 set: no IRQ";
	sys_poke(m, MK2_PB, 0x00);
	m.run_for(usec_of(2000));
	const uint8_t held = sys_peek(m, MK2_IRQS);
	EXPECT_GT(uint8_t(held - quiet), 10) << "the line is held: the handler runs again and again";
	sys_poke(m, MK2_PB, 0x40);
	m.run_for(usec_of(2000));
	EXPECT_NE(sys_peek(m, MK2_IRQS), held) << "still held without bit 7";
	sys_poke(m, MK2_PB, 0x80);
	m.run_for(usec_of(1000));
	const uint8_t released = sys_peek(m, MK2_IRQS);
	m.run_for(usec_of(5000));
	EXPECT_EQ(sys_peek(m, MK2_IRQS), released);
}

// Every port B write with bit 7 low asserts the line, after a state's load
// too (the level queued before the load does not stand for the loaded one).
TEST(Mk2, PortBAssertsTheIrqAfterAStateLoad)
{
	sys_machine m("mk2", mk2_setup(true));
	sys_poke(m, MK2_MODE, 3);
	sys_poke(m, MK2_PB, 0x80);
	m.run_for(usec_of(2000));
	ASSERT_TRUE(save_state(m, "released.sta"));
	sys_poke(m, MK2_PB, 0x00);
	m.run_for(usec_of(2000));
	ASSERT_TRUE(load_state(m, "released.sta"));
	m.run_for(usec_of(1000));
	const uint8_t quiet = sys_peek(m, MK2_IRQS);
	sys_poke(m, MK2_PB, 0x00);
	m.run_for(usec_of(2000));
	EXPECT_GT(uint8_t(sys_peek(m, MK2_IRQS) - quiet), 10) << "the line is held after the load";
}

TEST(Mk2, PortAReadsTheKeyLinesOfOutputsFourAndFive)
{
	sys_machine m("mk2", mk2_setup());
	const struct { input_item_id key; uint8_t line4, line5; } rows[] = {
		{ ITEM_ID_INVALID, 0xff, 0xff },
		{ ITEM_ID_3, 0xf7, 0xff },        // "White 3": bit 2
		{ ITEM_ID_C, 0xf7, 0xff },        // "Black C" on the same bit
		{ ITEM_ID_1, 0xdf, 0xff },
		{ ITEM_ID_ENTER, 0xff, 0xf7 },
		{ ITEM_ID_F1, 0xff, 0xef },       // CLEAR
		{ ITEM_ID_8, 0xff, 0xdf },
		{ ITEM_ID_G, 0xff, 0xbf },
		{ ITEM_ID_F3, 0xff, 0xff },       // NEW GAME reads nowhere
	};
	for (const auto &row : rows)
	{
		sys_poke(m, MK2_MODE, 3);
		m.run_for(usec_of(1000));
		m.release_all();
		if (row.key != ITEM_ID_INVALID)
			m.press(row.key);
		input_port_frame_update(m);
		sys_poke(m, MK2_KEYS, 0);
		sys_poke(m, MK2_MODE, 2);
		m.run_for(usec_of(1000));
		EXPECT_EQ(sys_peek(m, MK2_KEYS), row.line4) << int(row.key);
		EXPECT_EQ(sys_peek(m, MK2_KEYS + 1), row.line5) << int(row.key);
	}
	// output 6 reads 0xFF whatever is down
	sys_poke(m, MK2_MODE, 3);
	m.run_for(usec_of(1000));
	m.press(ITEM_ID_3);
	m.press(ITEM_ID_ENTER);
	input_port_frame_update(m);
	sys_poke(m, 0x0b01, 0x00);
	sys_poke(m, MK2_PB, 0x86);
	EXPECT_EQ(sys_peek(m, 0x0b00), 0xff);
	sys_poke(m, MK2_PB, 0x84);
	EXPECT_EQ(sys_peek(m, 0x0b00), 0xf7);
	sys_poke(m, 0x0b03, 0x00);
	EXPECT_EQ(sys_peek(m, MK2_PB), 0xbf) << "port B inputs";
}

TEST(Mk2, TheBeeperPlaysOurProgramsToneInTheWav)
{
	std::vector<uint8_t> rom = sys_assemble(ASM_6502, mk2_source(1), 0x0c00);
	rom.resize(0x1400, 0xff);
	temp_dir dir;
	sys_write_rom_set(dir, "mk2", { { "024_1879", std::vector<uint8_t>(rom.begin(), rom.begin() + 0x400) },
	                                { "005_2179", std::vector<uint8_t>(rom.begin() + 0x400, rom.end()) } });
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), "mk2 -rompath . -video none -seconds_to_run 1 -wavwrite tone.wav", &status);
	ASSERT_EQ(status, 0) << out;
	const std::vector<int16_t> left = sys_channel(sys_wav_samples(dir.read("tone.wav")), 0);
	ASSERT_GT(left.size(), 40000u);
	const double want = 1e6 / (10.0 * MK2_TONE_LOOPS + 46);
	EXPECT_NEAR(sys_tone_frequency(left, 48000, 4800), want, want * 0.01);
	EXPECT_GT(sys_tone_level(left, 4800), 3000);
}

/* ----- Super System III ----- */

const offs_t VIA_ORB = 0x6000, VIA_ORA = 0x6001, VIA_DDRB = 0x6002, VIA_DDRA = 0x6003, VIA_ACR = 0x600b;

sys_setup ss3_setup(bool program = true)
{
	sys_setup how;
	std::vector<uint8_t> high;
	if (program)
		high = sys_assemble(ASM_6502, ss3_source(), 0xf000);
	else
	{
		high = std::vector<uint8_t>(0x1000, 0xff);   // F000: JMP F000, every vector at F000
		high[0] = 0x4c, high[1] = 0x00, high[2] = 0xf0;
		for (int v = 0xffa; v < 0x1000; v += 2)
			high[size_t(v)] = 0x00, high[size_t(v + 1)] = 0xf0;
	}
	how.roms = { { "ss3hrom", high }, { "ss3lrom", std::vector<uint8_t>(0x1000, 0xea) } };
	return how;
}

// A machine whose CPU never touches the VIA; port B all outputs, bit 0
// high, the clock high.
struct ss3_idle
{
	sys_machine m{ "ssystem3", ss3_setup(false) };
	ss3_idle()
	{
		m.run_for(usec_of(1000));
		sys_poke(m, VIA_ORB, 0x05);
		sys_poke(m, VIA_DDRB, 0xff);
	}
	void pb(uint8_t v) { sys_poke(m, VIA_ORB, v); }
	void wait(int us) { m.run_for(usec_of(us)); }
	// One bit: a low phase then a high phase, the bit taken at the fall.
	void bit(int low_us, int high_us)
	{
		wait(low_us);
		pb(0x09);
		wait(high_us);
		pb(0x01);
	}
	void byte(uint8_t v)
	{
		for (int b = 7; b >= 0; b--)
			bit(100, (v >> b) & 1 ? 50 : 150);
	}
};

TEST(Ssystem3, BoardLineDecodesPhaseLengthsMostSignificantBitFirst)
{
	ss3_idle s;
	s.pb(0x00);   // restart
	s.pb(0x01);
	const int highs[8] = { 99, 100, 101, 50, 1, 200, 100, 20 };   // after 100 us low: 1 0 0 1 1 0 0 1
	for (int h : highs)
		s.bit(100, h);
	EXPECT_EQ(ssystem3_playfield.frame[0], 0x99);
	EXPECT_NE(s.m.log().find("playfield wrote 0 99\n"), std::string::npos) << s.m.log();
	EXPECT_EQ(ssystem3_playfield.byte_index, 1);
}

TEST(Ssystem3, BoardLineResetAndTheFirstFallingEdgeAndTheFrameEnd)
{
	ss3_idle s;
	s.byte(0x55);
	s.bit(100, 50);
	s.bit(100, 50);
	s.bit(100, 50);
	EXPECT_EQ(ssystem3_playfield.bit_index, 3);
	// bit 0 low with the line high: indexes cleared, nothing measured yet
	s.pb(0x08);
	s.pb(0x09);
	EXPECT_EQ(ssystem3_playfield.byte_index, 0);
	EXPECT_EQ(ssystem3_playfield.bit_index, 0);
	s.wait(30);
	s.pb(0x01);   // the first falling edge decodes nothing
	EXPECT_EQ(ssystem3_playfield.bit_index, 0);
	for (int i = 0; i < 44; i++)
		s.byte(uint8_t(0xc0 + i));
	EXPECT_EQ(ssystem3_playfield.frame[0], 0xc0) << "bit 7 of byte 0 first";
	EXPECT_EQ(ssystem3_playfield.frame[43], 0xc0 + 43);
	EXPECT_EQ(ssystem3_playfield.byte_index, 0);
	EXPECT_EQ(ssystem3_playfield.started, 0) << "paused until the next rising edge";
	s.m.clear_log();
	s.byte(0x3c);
	EXPECT_EQ(ssystem3_playfield.frame[0], 0x3c);
	EXPECT_NE(s.m.log().find("playfield wrote 0 3c\n"), std::string::npos);
}

TEST(Ssystem3, LcdShiftsOnRisingClockEdgesAfterStartingHigh)
{
	ss3_idle s;   // the clock went high with the first output
	EXPECT_EQ(ssystem3_lcd.count, 0) << "the clock starts at 1: no edge";
	s.pb(0x07);
	s.pb(0x05);
	EXPECT_EQ(ssystem3_lcd.count, 0) << "held high: nothing";
	s.pb(0x03);   // low, data 1
	s.pb(0x07);   // high: bit 0 = 1
	EXPECT_EQ(ssystem3_lcd.count, 1);
	EXPECT_EQ(ssystem3_lcd.data[0] & 1, 1);
	s.m.clear_log();
	for (int i = 1; i < 40; i++)
	{
		s.pb(0x01);
		s.pb(i == 39 ? 0x07 : 0x05);
	}
	EXPECT_EQ(ssystem3_lcd.count, 0);
	EXPECT_EQ(ssystem3_lcd.data[4], 0x80);
	const std::string log = s.m.log();
	EXPECT_NE(log.find(" lcd 0100000080\n"), std::string::npos) << log;
	EXPECT_EQ(log.find(" lcd ", log.find(" lcd ") + 1), std::string::npos) << "one line per 40 edges";
}

TEST(Ssystem3, PortsReadTheKeyMatrixAndTheBoardConnection)
{
	ss3_idle s;
	sys_machine &m = s.m;
	// port A 0xEF: row 1 selected, read in bits 0-3
	sys_poke(m, VIA_ORA, 0xef);
	sys_poke(m, VIA_DDRA, 0xf0);
	EXPECT_EQ(sys_peek(m, VIA_ORA), 0xef) << "no key";
	press_now(m, ITEM_ID_9);
	EXPECT_EQ(sys_peek(m, VIA_ORA), 0xed) << "0xFD in the input bits";
	m.release_all();
	input_port_frame_update(m);
	// port A 0xFE: column 0, read in bits 4-7; "Time" off reads as a key of row 4
	sys_poke(m, VIA_ORA, 0xfe);
	sys_poke(m, VIA_DDRA, 0x0f);
	EXPECT_EQ(sys_peek(m, VIA_ORA), 0x7e);
	ASSERT_TRUE(sys_set_field(m, "matrix4", 0x01, 0x01));
	EXPECT_EQ(sys_peek(m, VIA_ORA), 0xfe);
	press_now(m, ITEM_ID_1_PAD);   // "?1": matrix1 column 0
	EXPECT_EQ(sys_peek(m, VIA_ORA), 0xee);
	// port B inputs: 0xEF, 0xCF with the board; the stored value while latched
	sys_poke(m, VIA_DDRB, 0x80);
	sys_poke(m, VIA_ORB, 0x00);
	EXPECT_EQ(sys_peek(m, VIA_ORB), 0x6f);
	ASSERT_TRUE(sys_set_field(m, "Configuration", 0x01, 0x01));
	EXPECT_EQ(sys_peek(m, VIA_ORB), 0x4f);
	sys_poke(m, VIA_ACR, 0x02);
	sys_poke(m, VIA_ORB, 0x00);
	EXPECT_EQ(sys_peek(m, VIA_ORB), 0x0f) << "0x8F with bit 7 low";
	ASSERT_TRUE(sys_set_field(m, "Configuration", 0x01, 0x00));
	sys_poke(m, VIA_ORB, 0x80);
	EXPECT_EQ(sys_peek(m, VIA_ORB), 0xef) << "0x8F + 0x20 + 0x40";
}

// The palette's colours: 0 dark, 1 lit.
const uint32_t SS3_OFF = 0xff000c0c, SS3_ON = 0xff50524b;

TEST(Ssystem3, OurProgramsLcdAndBoardFrameInTheLastFrame)
{
	sys_machine m("ssystem3", ss3_setup());
	ASSERT_TRUE(sys_set_field(m, "Configuration", 0x01, 0x01));
	m.run_frames(6);
	ASSERT_EQ(sys_peek(m, SS3_DONE), 1);
	const std::vector<uint8_t> frame = ss3_frame();
	for (size_t i = 0; i < frame.size(); i++)
		EXPECT_EQ(ssystem3_playfield.frame[i], frame[i]) << "byte " << i;
	EXPECT_NE(m.log().find(" lcd 8161daf266\n"), std::string::npos) << m.log();
	int figure = 0, black = 0;
	ssystem3_playfield_getfigure(0, 0, &figure, &black);
	EXPECT_EQ(figure, 1);
	EXPECT_NE(black, 0);
	ssystem3_playfield_getfigure(7, 7, &figure, &black);
	EXPECT_EQ(figure, 1);
	EXPECT_EQ(black, 0);
	ssystem3_playfield_getfigure(3, 2, &figure, &black);
	EXPECT_EQ(figure, 5);
	EXPECT_NE(black, 0);

	const sys_picture pic = sys_frame(m);
	ASSERT_EQ(pic.width, 728);
	ASSERT_EQ(pic.height, 437);
	// (x, y) in the picture, lit or not
	const struct { int x, y; bool lit; const char *what; } probes[] = {
		{ 150 + 17, 123 + 1, true, "digit 1 segment b" },
		{ 150 + 16, 123 + 14, true, "digit 1 segment c" },
		{ 150 + 10, 123 + 0, false, "digit 1 segment a" },
		{ 150 + 8, 123 + 12, false, "digit 1 segment g" },
		{ 170 + 10, 123 + 0, true, "digit 2 segment a" },
		{ 170 + 8, 123 + 12, true, "digit 2 segment g" },
		{ 170 + 16, 123 + 14, false, "digit 2 segment c" },
		{ 200 + 8, 123 + 25, true, "digit 3 segment d" },
		{ 200 + 0, 123 + 20, false, "digit 3 segment e" },
		{ 220 + 2, 123 + 5, true, "digit 4 segment f" },
		{ 220 + 8, 123 + 25, false, "digit 4 segment d" },
		{ 125 + 30, 123 + 30, true, "COMPUTING" },
		{ 125 + 2, 123 + 24, true, "symbol 6" },
		{ 125 + 65, 123 + 17, true, "symbol 2" },
		{ 125 + 10, 123 + 30, false, "symbol 5" },
		{ 125 + 10, 123 + 1, false, "symbol c" },
		{ 125 + 118, 123 + 0, false, "symbol 1" },
		{ 125 + 117, 123 + 20, false, "symbol 4" },
		// square (0, 0), bottom left: a black code-1 piece (part 6 and the fill 7)
		{ 263 + 2, 251 + 24, true, "(0,0) part 6" },
		{ 263 + 10, 251 + 23, true, "(0,0) fill" },
		{ 263 + 10, 251 + 1, false, "(0,0) part c" },
		// square (7, 7), top right: white, no fill
		{ 417 + 2, 55 + 24, true, "(7,7) part 6" },
		{ 417 + 10, 55 + 23, false, "(7,7) fill" },
		// square (3, 2): code 5, shape 0x1F, black
		{ 329 + 10, 195 + 1, true, "(3,2) part c" },
		{ 329 + 3, 195 + 2, true, "(3,2) part b" },
		{ 329 + 10, 195 + 23, true, "(3,2) fill" },
		{ 263 + 24, 251 + 24, false, "(1,0) empty" },
	};
	for (const auto &p : probes)
		EXPECT_EQ(pic.at(p.x, p.y), p.lit ? SS3_ON : SS3_OFF) << p.what;

	// the board's picture stays once it is disconnected
	ASSERT_TRUE(sys_set_field(m, "Configuration", 0x01, 0x00));
	m.run_frames(2);
	EXPECT_EQ(sys_frame(m), pic);
}

TEST(Ssystem3, BlankLcdAndEmptyBoardDrawEveryPixelDark)
{
	ss3_idle s;
	ASSERT_TRUE(sys_set_field(s.m, "Configuration", 0x01, 0x01));
	ssystem3_lcd = ssystem3_lcd_state();
	s.m.run_frames(2);
	const sys_picture want = sys_computed_picture(728, 437, [](int, int) { return SS3_OFF; });
	EXPECT_EQ(sys_picture_difference(sys_frame(s.m), want), "");
}

} // namespace
