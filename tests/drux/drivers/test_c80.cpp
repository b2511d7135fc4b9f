// test_c80.cpp - the C-80 on a monitor of ours (pasmo): the display filled
// through PIO 1's port B handshake, the keypad and tape bits of port A,
// the RES and BRK keys, and the save state.
#include "gdr1rom.h"
#include "systest.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/c80.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Boots the C-80 on small assembled Z80 programs and checks what the driver makes of them. The
// setup helper turns a column byte and a digit switch into the ROM image "c80.d3", and a machine
// built from it must run a few frames before there is anything to read. Results come back three
// ways: the "digit" outputs, the driver's own state, and bytes the program leaves in RAM, fetched
// with peek. The key and tape tests change the inputs first, then run more frames so that the
// program sees them.
sys_setup c80_setup(uint8_t columns, bool digits = false)
{
	sys_setup how;
	how.roms["c80.d3"] = sys_assemble(ASM_Z80, gdr1rom::c80_source(columns, digits));
	return how;
}

uint8_t peek(sys_machine &m, offs_t address) { return memory_read_byte_8le(m.program(), address); }

int32_t digit(int n) { return output_read_indexed_value("digit", n); }

TEST(C80Display, HandshakenBytesFillTheDigitsInTurn)
{
	sys_machine m("c80", c80_setup(0x00));
	m.run_frames(2);
	EXPECT_EQ(digit(0), 0x3f);
	EXPECT_EQ(digit(1), 0x06);
	EXPECT_EQ(digit(2), 0x5b);
	EXPECT_EQ(digit(3), 0x4f);
	// the column byte written with port A bit 5 set lit nothing
	EXPECT_EQ(digit(4), 0);
	const c80_state *s = static_cast<const c80_state *>(m->driver_data);
	// The index has moved past digits 0 to 3 and names the place the next byte would take.
	EXPECT_EQ(s->digit, 4);
	EXPECT_EQ(s->keylatch, 0x00);
	EXPECT_EQ(s->pio1_a5, 1);
	EXPECT_EQ(s->pio1_brdy, 0) << "each byte is acknowledged at once";
}

// Twelve bytes after one strobe start: the nine digits take the first
// nine, the rest light nothing (and make no further outputs).
TEST(C80Display, BytesPastTheNinthDigitShowNowhere)
{
	sys_setup how;
	// The PIO takes the control byte after mode word 0CFh as its input mask, so 0FFh must follow
	// at once; it makes all port A lines inputs. 0Fh puts port B in output mode.
	how.roms["c80.d3"] = sys_assemble(ASM_Z80, "\torg 0\n"
	                                            "\tld sp,0c00h\n"
	                                            "\tld a,0cfh\n"
	                                            "\tout (0beh),a\n"
	                                            "\tld a,0ffh\n"
	                                            "\tout (0beh),a\n"
	                                            "\tld a,0fh\n"
	                                            "\tout (0bfh),a\n"
	                                            "\txor a\n"
	                                            "\tout (0bch),a\n"
	                                            "\tld a,41h\n"
	                                            "\tld b,12\n"
	                                            "next:\tout (0bdh),a\n"
	                                            "\tinc a\n"
	                                            "\tdjnz next\n"
	                                            "idle:\tjr idle\n");
	sys_machine m("c80", how);
	m.run_frames(2);
	for (int n = 0; n < 9; n++)
		EXPECT_EQ(digit(n), 0x41 + n) << "digit " << n;
	for (int n = 9; n < 12; n++)
		EXPECT_NE(digit(n), 0x41 + n) << "digit " << n;
	// The index counts on past the ninth digit without wrapping, one step per byte.
	EXPECT_EQ(static_cast<const c80_state *>(m->driver_data)->digit, 12);
}

// A WAV of one level, long enough for the test.
std::string level_wav(int16_t level)
{
	return sys_wav_file(std::vector<int16_t>(48000, level), 48000);
}

TEST(C80Keypad, PortAReadsRowsOfTheSelectedColumnsReadyAndTape)
{
	struct row { const char *name; uint8_t columns; std::vector<input_item_id> keys; bool tape, ready; uint8_t expect; };
	// Rows read low: idle 17h has bits 0 to 2 set, GO clears bit 0 (16h), row 1 clears bit 1 (15h)
	// and row 2 bit 2 (13h). Bit 4 is set while port B's ready is low, and the negative tape level
	// sets bit 7. A 0 bit selects a column, so FDh picks column 1 and key 7 in column 4 goes
	// unseen.
	const row rows[] = {
		{ "no key", 0x00, {}, false, false, 0x17 },
		{ "no key, port B ready high", 0x00, {}, false, true, 0x07 },
		{ "GO (row 0, column 1)", 0x00, { ITEM_ID_G }, false, false, 0x16 },
		{ "0 (row 1, column 7)", 0x00, { ITEM_ID_0 }, false, false, 0x15 },
		{ "MEM and 3 (row 2)", 0x00, { ITEM_ID_M, ITEM_ID_3 }, false, false, 0x13 },
		{ "GO, column 1 alone", 0xfd, { ITEM_ID_G }, false, false, 0x16 },
		{ "7 (column 4), column 1 alone", 0xfd, { ITEM_ID_7 }, false, false, 0x17 },
		{ "tape below 0", 0x00, {}, true, false, 0x97 },
	};
	for (const row &t : rows)
	{
		SCOPED_TRACE(t.name);
		sys_setup how = c80_setup(t.columns);
		if (t.tape)
			how.media.push_back({ "cassette", "low.wav", level_wav(-20000) });
		sys_machine m("c80", how);
		if (t.tape)
			cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
		for (input_item_id key : t.keys)
			m.press(key);
		m.run_frames(2);
		// The handshake leaves ready at 0, so it is raised by hand after the boot; the extra frame
		// lets the program read port A again.
		if (t.ready)
			static_cast<c80_state *>(m->driver_data)->pio1_brdy = 1;
		m.run_frames(1);
		EXPECT_EQ(peek(m, gdr1rom::C80_PORT_A), t.expect);
	}
}

TEST(C80Keys, ResHoldsTheResetAndBrkTakesAnNmi)
{
	sys_machine m("c80", c80_setup(0x00));
	m.run_frames(2);
	ASSERT_EQ(peek(m, gdr1rom::C80_BOOTS), 1);
	EXPECT_EQ(peek(m, gdr1rom::C80_NMI), 0);

	m.press(ITEM_ID_ESC);
	m.run_frames(2);
	m.press(ITEM_ID_ESC, false);
	m.run_frames(1);
	EXPECT_EQ(peek(m, gdr1rom::C80_NMI), 0x5a);

	m.press(ITEM_ID_F10);
	m.run_frames(2);
	// Sampled two frames into the press, when the reset has taken hold; an equal count five frames
	// later shows the CPU stood still.
	const uint8_t held = peek(m, gdr1rom::C80_COUNT);
	m.run_frames(5);
	EXPECT_EQ(peek(m, gdr1rom::C80_COUNT), held) << "the CPU ran while RES was held";
	EXPECT_EQ(peek(m, gdr1rom::C80_BOOTS), 1);
	m.press(ITEM_ID_F10, false);
	m.run_frames(2);
	EXPECT_EQ(peek(m, gdr1rom::C80_BOOTS), 2) << "no restart after RES";
	EXPECT_NE(peek(m, gdr1rom::C80_COUNT), held);
}

TEST(C80State, RoundTripKeepsRamAndDigits)
{
	sys_machine m("c80", c80_setup(0x00, true));
	m.run_frames(10);
	expect_state_round_trip(m, 100, [&] { return sys_program_bytes(m, 0x0800, 0xbff); });
	// Index 8 is the ninth and last digit, so a lit one shows that the bytes went through the
	// whole display.
	EXPECT_NE(digit(8), 0) << "the loop lit no digits";
}

} // namespace
