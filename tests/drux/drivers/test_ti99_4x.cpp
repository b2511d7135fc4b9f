// The TI-99/4 and 4A family: the records, a console ROM of ours (TMS9900
// code from the test emitter) that draws through the VDP from GROM bytes,
// plays a tone, times the bus and scans the keyboard through the TMS9901;
// the GROM port, the keyboard, mouse and handset wiring and the cassette.
#include "systest.h"
#include "ti99cart.h"
#include "ti99gfx.h"
#include "ti99picture.h"
#include "../../emu/cpu/tms9900/tms99listing.h"

#include "drux/devices/flopdrv.h"
#include "drux/drivers/ti99_4x.h"
#include "drux/machine/ti99_4x.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/devintrf.h"
#include "emu/machine/tms9901.h"

#include <gtest/gtest.h>

namespace {

using namespace ti99rom;

sys_setup ti99_setup(mode m = KEYBOARD, std::vector<sys_setup::medium> media = {})
{
	sys_setup how;
	how.roms = { { "994arom.bin", ti99_rom(m) }, { "994agrom.bin", ti99_grom() } };
	how.media = std::move(media);
	return how;
}

sys_setup ti99_4_setup();

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_16be(m.program(), a); }
uint16_t peek16(sys_machine &m, offs_t a) { return memory_read_word_16be(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_16be(m.program(), a, d); }

// The screen the ROM draws, with the border in the backdrop colour.
sys_picture ti99_picture(int border_x, int border_y) { return ti99_drawn_picture(border_x, border_y, grom_byte); }

TEST(Ti99_4x, ProgramEncodingsMatchTheDisassembler)
{
	for (mode m : { KEYBOARD, TAPE_SAVE, TAPE_LOAD, BENCH })
	{
		emitter e = ti99_program(m);
		const std::vector<uint8_t> image = e.bytes();
		tms99_expect_listing_matches(e, image, TMS99XX_MODEL_TMS9900);
	}
}

TEST(Ti99_4x, Records)
{
	// clang-format off
	const struct { const char *name, *parent; uint32_t flags; std::vector<std::string> words; } records[] = {
		{ "ti99_4", "0", 0, { "TI99/4 Home Computer (US)", "u610.bin", "u611.bin", "u500.bin", "u502.bin" } },
		{ "ti99_4e", "ti99_4", 0, { "TI99/4 Home Computer (Europe)", "1980" } },
		{ "ti99_4a", "0", 0, { "TI99/4A Home Computer (US)", "994arom.bin", "994agrom.bin", "spchrom.bin" } },
		{ "ti99_4ae", "ti99_4a", 0, { "TI99/4A Home Computer (Europe)" } },
		{ "ti99_4ev", "ti99_4a", 0, { "TI99/4A Home Computer with EVPC", "994agr38.bin", "evpcdsr.bin" } },
		{ "ti99_8", "0", 0, { "TI-99/8 Computer (US)", "998rom.bin", "998grom.bin" } },
		{ "ti99_8e", "ti99_8", 0, { "TI-99/8 Computer (Europe)", "ide_harddisk" } },
		{ "ti99_4p", "0", 0x8, { "SGCPU (a.k.a. 99/4P)", "System 99 Users Group", "sgcpu_hb.bin" } },
	};
	// clang-format on
	for (const auto &r : records)
	{
		SCOPED_TRACE(r.name);
		sys_expect_record(r.name, r.parent, r.flags, r.words);
	}
	EXPECT_EQ(sys_listxml("ti99_8").find("ide_harddisk"), std::string::npos);
}

TEST(Ti99_4x, GromCharacterDecodesAndEightyTrackDrives)
{
	{
		sys_machine m("ti99_4a", ti99_setup());
		ti99_expect_grom_decodes(m, { { 0x4b4, 8, 8, 64 }, { 0x6b4, 8, 7, 95 }, { 0x950, 24, 24, 1 }, { 0x998, 8, 8, 1 } });
		// the drives seek over 80 tracks
		running_device *drive = machine_find_device(m, "floppy0");
		floppy_drive_seek(drive, 79);
		EXPECT_EQ(floppy_drive_get_current_track(drive), 79);
	}
	sys_machine m("ti99_4", ti99_4_setup());
	ti99_expect_grom_decodes(m, { { 0x466, 8, 8, 64 }, { 0x666, 8, 6, 64 } });
}

// Without the optional card and speech ROMs; the VDP interrupt reaches the
// CPU through TMS9901 input 2 (the ROM's level-1 routine counts frames).
TEST(Ti99_4x, StartsDrawsAndTakesTheFrameInterrupt)
{
	for (const char *system : { "ti99_4a", "ti99_4ae", "ti99_4e" })
	{
		SCOPED_TRACE(system);
		const bool pal = std::string(system) != "ti99_4a";
		sys_machine m(system, std::string(system) == "ti99_4e" ? ti99_4_setup() : ti99_setup());
		EXPECT_EQ(m.cpu()->clock, 3000000u);
		EXPECT_NEAR(1.0 / attotime_to_double(video_screen_get_frame_period(m->primary_screen)), pal ? 50.0 : 60.0, 0.01);
		ASSERT_TRUE(sys_run_to_status(m, STATUS));
		const uint16_t before = peek16(m, FRAMES);
		m.run_frames(10);
		EXPECT_GE(peek16(m, FRAMES) - before, 9);
		const int border = pal ? 13 : 15;
		EXPECT_EQ(sys_picture_difference(sys_frame(m), ti99_picture(border, border)), "");
	}
}

// The front end with only the console ROM and GROMs (no optional file):
// the SN94624 tone at 111,861 / n Hz, final.png as the picture; sysrun on
// the same set.
TEST(Ti99_4x, ToneAndFinalPictureWithoutOptionalRoms)
{
	temp_dir dir;
	const std::vector<uint8_t> rom = ti99_rom(), grom = ti99_grom();
	ASSERT_TRUE(dir.write("ti99_4a/994arom.bin", std::string(rom.begin(), rom.end())));
	ASSERT_TRUE(dir.write("ti99_4a/994agrom.bin", std::string(grom.begin(), grom.end())));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "ti99_4a -rompath . -video none -nothrottle -seconds_to_run 2 "
	                                             "-samplerate 48000 -wavwrite tone.wav",
	                                 &status);
	ASSERT_EQ(status, 0) << out;
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("tone.wav"), &rate);
	ASSERT_FALSE(samples.empty());
	const double expected = 447443.0 / 4.0 / TONE_PERIOD;
	EXPECT_NEAR(sys_tone_frequency(samples, int(rate), rate / 2), expected, expected * 0.01);
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/ti99_4a/final.png"), ti99_picture(15, 15)),
	          "");	// the system runner reads the ROM's verdict from the scratch pad
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "ti99_4a -rompath . -status 8370 -limit 5"));
}

// 256 reads of each address, timed by the TMS9901's decrementer (64 clocks
// a count) against the scratch pad.
TEST(Ti99_4x, WaitStatesOfTheEightBitBus)
{
	for (bool speech : { false, true })
	{
		SCOPED_TRACE(speech ? "speech" : "no speech");
		sys_machine m("ti99_4a", ti99_setup());
		if (speech)
		{
			ASSERT_TRUE(sys_set_field(m, "SPEECH", 1, 1));
			poke(m, STATUS, 0x80);
			machine_schedule_soft_reset(m);
		}
		ASSERT_TRUE(sys_run_to_status(m, STATUS));
		const std::vector<uint16_t> &timed = ti99_timed();
		const int base = peek16(m, TIMING);
		for (size_t i = 0; i < timed.size(); i++)
		{
			const uint16_t a = timed[i];
			int want = 4;
			if (a == 0x8300 || a == 0x0000)
				want = 0;
			else if (speech && a == 0x9000)
				want = 21;
			const double per_read = (peek16(m, offs_t(TIMING + 2 * i)) - base) * 64.0 / 256.0;
			EXPECT_NEAR(per_read, want, 0.5) << std::hex << a;
		}
	}
}

// With the slot on Auto, the GROM base the console used last chooses the
// cartridge seen at 6000h: base 9C06 the second slot, 9C02 the first.
TEST(Ti99_4x, GromBaseChoosesTheCartridgeSlot)
{
	const auto package = [](uint8_t fill) {
		const std::vector<uint8_t> bytes = ti99cart::rpk("standard", { { "grom_socket", { fill, fill } },
		                                                                 { "rom_socket", std::vector<uint8_t>(0x2000, fill) } });
		return std::string(bytes.begin(), bytes.end());
	};
	sys_machine m("ti99_4a", ti99_setup(KEYBOARD, { { "cart1", "a.rpk", package(0x11) }, { "cart2", "b.rpk", package(0x22) } }));
	m.run_frames(1);
	const auto set_address = [&](offs_t port, uint16_t a) {
		poke(m, port, uint8_t(a >> 8));
		poke(m, port, uint8_t(a));
	};
	set_address(0x9c06, 0x6000);
	EXPECT_EQ(peek(m, 0x6000), 0x22);
	set_address(0x9c02, 0x6000);
	EXPECT_EQ(peek(m, 0x6000), 0x11);
}

TEST(Ti99_4x, GromPort)
{
	sys_machine m("ti99_4a", ti99_setup());
	m.run_frames(1);
	const std::vector<uint8_t> g = ti99_grom();
	const auto set_address = [&](uint16_t a) {
		poke(m, 0x9c02, uint8_t(a >> 8));
		poke(m, 0x9c02, uint8_t(a));
	};
	set_address(0x1234);
	EXPECT_EQ(peek(m, 0x9800), g[0x1234]);
	EXPECT_EQ(peek(m, 0x9802), 0x12);
	EXPECT_EQ(peek(m, 0x9802), 0x36);
	// the counter wraps within its 8 KiB GROM
	for (uint16_t a : { 0x1fff, 0x5fff })
	{
		set_address(a);
		peek(m, 0x9800);
		EXPECT_EQ(peek(m, 0x9802) << 8 | peek(m, 0x9802), (a & 0xe000) + 1) << std::hex << a;
	}
	// one address byte, then an address read: the half address is abandoned
	set_address(0x4000);
	poke(m, 0x9c02, 0x22);
	peek(m, 0x9802);
	peek(m, 0x9802);
	set_address(0x0100);
	EXPECT_EQ(peek(m, 0x9800), g[0x0100]);
	// the phantom area of each slot
	for (uint16_t slot : { 0x0000, 0x2000, 0x4000 })
		for (uint16_t n : { 0x000, 0x123, 0x7ff })
		{
			set_address(uint16_t(slot + 0x1800 + n));
			EXPECT_EQ(peek(m, 0x9800), uint8_t(g[slot + 0x0800 + n] | g[slot + 0x1000 + n])) << std::hex << slot + n;
		}
	// without speech 9000-97FF read 0
	EXPECT_EQ(peek(m, 0x9000), 0);
	EXPECT_EQ(peek(m, 0x97fe), 0);
}

// The ROM's scan of the eight columns (CRU bits 3-10, a pressed key 0).
TEST(Ti99_4x, KeyboardColumnsAndAlphaLock)
{
	sys_machine m("ti99_4a", ti99_setup());
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	m.run_frames(2);
	for (int c = 0; c < 8; c++)
		EXPECT_EQ(peek(m, COLUMNS + c), 0xff) << c;
	// clang-format off
	const struct { input_item_id key; int column; uint8_t bits; } cases[] = {
		{ ITEM_ID_EQUALS, 0, 0xfe }, { ITEM_ID_ENTER, 0, 0xfb }, { ITEM_ID_LSHIFT, 0, 0xdf },
		{ ITEM_ID_X, 1, 0x7f }, { ITEM_ID_4, 3, 0xef }, { ITEM_ID_Z, 5, 0x7f }, { ITEM_ID_N, 4, 0xfe },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "key " << int(c.key));
		m.press(c.key);
		m.run_frames(2);
		for (int col = 0; col < 8; col++)
			EXPECT_EQ(peek(m, COLUMNS + col), col == c.column ? c.bits : 0xff) << col;
		m.press(c.key, false);
		m.run_frames(2);
	}
	// Alpha Lock down with the line low: row 4 pressed in every column
	m.press(ITEM_ID_CAPSLOCK);
	m.run_frames(2);
	m.press(ITEM_ID_CAPSLOCK, false);
	m.run_frames(2);
	for (int col = 0; col < 8; col++)
		EXPECT_EQ(peek(m, COLUMNS + col), 0xef) << col;
}

TEST(Ti99_4x, HandsetJoystickMessages)
{
	// clang-format off
	const struct { int n, x, y; uint32_t xcode, xsign, ycode, ysign; } cases[] = {
		{ 0, 7, 7, 0, 1, 0, 1 },    // centre: magnitudes 0, both signs 1
		{ 1, 14, 0, 4, 0, 4, 1 },   // magnitude 7 -> 4
		{ 2, 5, 9, 3, 1, 3, 0 },    // magnitude 2 -> 3
		{ 3, 11, 7, 6, 0, 0, 1 },   // magnitude 4 -> 7 -> 6
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.n);
		const uint32_t msg = ti99_handset_joystick_message(c.n, c.x, c.y);
		EXPECT_EQ(msg & 1, 1u);
		EXPECT_EQ((msg >> 1) & 3, uint32_t(c.n));
		EXPECT_EQ((msg >> 3) & 7, c.xcode);
		EXPECT_EQ((msg >> 6) & 1, c.xsign);
		EXPECT_EQ((msg >> 7) & 7, c.ycode);
		EXPECT_EQ((msg >> 10) & 1, c.ysign);
	}
}

// The mouse on column 7: a latch on each move from column 6 to 7, the axis
// flipped by each move back; the poll's difference from the last reading,
// corrected for wrap-around, ignored beyond 100 counts.
TEST(Ti99_4x, MouseSteps)
{
	sys_machine m("ti99_4a", ti99_setup());
	ASSERT_TRUE(sys_set_field(m, "HCI", 1, 1));
	m.run_frames(1);
	running_device *chip = machine_find_device(m, "tms9901");
	const auto column = [&](int c) {
		for (int b = 0; b < 3; b++)
			tms9901_cru_w(chip, offs_t(18 + b), uint8_t((c >> b) & 1));
	};
	// the step of the X latch: code + 1 in -4..+3
	const auto latch_x = [&]() {
		column(6);
		column(7);
		const int step = ((tms9901_cru_r(chip, 0) >> 4) + 1) & 7;
		column(6);   // to Y
		column(7);
		column(0);   // any other column: back to X
		return step > 3 ? step - 8 : step;
	};
	// MOUSEX reads 0: the last reading sets the move
	// clang-format off
	const struct { int last; int32_t moved; } polls[] = {
		{ 246, 10 }, { 10, -10 }, { 100, -100 }, { 101, 0 }, { 156, 100 }, { 155, 0 },
	};
	// clang-format on
	for (const auto &p : polls)
	{
		SCOPED_TRACE(p.last);
		ti99_console.mouse_acc_x = 0;
		ti99_console.mouse_last_x = p.last;
		ti99_mouse_poll(m);
		EXPECT_EQ(ti99_console.mouse_acc_x, p.moved);
	}
	ti99_console.mouse_acc_x = 0;
	ti99_console.mouse_last_x = 246;
	ti99_mouse_poll(m);
	std::vector<int> steps;
	for (int i = 0; i < 5; i++)
		steps.push_back(latch_x());
	EXPECT_EQ(steps, (std::vector<int>{ 3, 3, 3, 1, 0 }));
	ti99_console.mouse_acc_x = -10;
	steps.clear();
	for (int i = 0; i < 4; i++)
		steps.push_back(latch_x());
	EXPECT_EQ(steps, (std::vector<int>{ -4, -4, -2, 0 }));
}

// The ROM writes a block through P9 with the motor on P6 and reads it back
// through CRU bit 27.
TEST(Ti99_4x, CassetteSaveAndLoad)
{
	const std::string tape = sys_recorded_tape("ti99_4a", ti99_setup(TAPE_SAVE), "cassette1", "cassette1",
	                                           [](sys_machine &m) { return sys_run_to_status(m, STATUS); });
	ASSERT_FALSE(tape.empty());
	sys_machine m("ti99_4a", ti99_setup(TAPE_LOAD, { { "cassette1", "tape.wav", tape } }));
	ASSERT_TRUE(sys_run_to_status(m, STATUS, 5));
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(peek(m, BLOCK + i), tape_block()[i]) << i;
}

} // namespace

namespace {

// The 99/4 on the same ROM, split into its even and odd halves, and the
// GROMs in three files.
sys_setup ti99_4_setup()
{
	const std::vector<uint8_t> rom = ti99_rom(), grom = ti99_grom();
	std::vector<uint8_t> even, odd;
	for (size_t i = 0; i < rom.size(); i += 2)
	{
		even.push_back(rom[i]);
		odd.push_back(rom[i + 1]);
	}
	sys_setup how;
	how.roms = { { "u610.bin", even }, { "u611.bin", odd } };
	const char *const names[3] = { "u500.bin", "u501.bin", "u502.bin" };
	for (int s = 0; s < 3; s++)
		how.roms[names[s]] = std::vector<uint8_t>(grom.begin() + s * 0x2000, grom.begin() + s * 0x2000 + 0x1800);
	return how;
}

// Handset 0's joystick at (7, 7): a message of three nibbles on column 7,
// interrupt 12 and CRU bit 26 low while all three wait; each acknowledge on
// P0 that matches the clock (CRU bit 17) moves to the next nibble, the last
// goes by itself.
TEST(Ti99_4x, HandsetProtocolOnThe99_4)
{
	sys_machine m("ti99_4", ti99_4_setup());
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	running_device *chip = machine_find_device(m, "tms9901");
	const auto bit = [&](int n) { return (tms9901_cru_r(chip, offs_t(n / 8)) >> (n & 7)) & 1; };
	const auto select_column_7 = [&] {
		for (int b = 0; b < 3; b++)
			tms9901_cru_w(chip, offs_t(18 + b), 1);
	};
	select_column_7();
	EXPECT_EQ(tms9901_cru_r(chip, 0) & 0xf8, 0x80);   // no handset
	EXPECT_EQ(bit(26), 1);

	ASSERT_TRUE(sys_set_field(m, "HCI", 4, 4));
	machine_schedule_soft_reset(m);
	m.run_frames(3);
	const uint32_t message = ti99_handset_joystick_message(0, 7, 7);
	EXPECT_EQ(message, 0x441u);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	select_column_7();
	EXPECT_EQ(bit(26), 0);
	EXPECT_EQ(bit(17), 1);
	EXPECT_EQ(tms9901_cru_r(chip, 0) & 0xf8, 0x80 | ((~message & 0xf) << 3));
	tms9901_cru_w(chip, 12, 1);   // INT12 enabled: pending
	EXPECT_EQ(bit(12), 0);
	tms9901_cru_w(chip, 16, 1);   // acknowledge, at the clock's level
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10000));
	select_column_7();
	EXPECT_EQ(bit(17), 0);
	EXPECT_EQ(bit(26), 1);
	EXPECT_EQ(tms9901_cru_r(chip, 0) & 0xf8, 0x80 | (((~message >> 4) & 0xf) << 3));
	tms9901_cru_w(chip, 16, 0);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10000));
	EXPECT_EQ(ti99_console.handset_buflen, 1);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 500));
	// the next poll: handset 1's joystick, not sent before
	EXPECT_EQ(ti99_console.handset_buflen, 3);
	EXPECT_EQ(~ti99_console.handset_buf & 0xfff, ti99_handset_joystick_message(1, 7, 7));
}

// Handset 1's keypad on the host's, through "KP0": a key's message, and a
// message none of whose nibbles has been read follows the keys until it is.
TEST(Ti99_4x, HandsetKeypadAndTheUnreadMessageFollowsIt)
{
	sys_machine m("ti99_4", ti99_4_setup());
	ASSERT_TRUE(sys_set_field(m, "HCI", 4, 4));
	machine_schedule_soft_reset(m);
	m.run_frames(2);
	running_device *chip = machine_find_device(m, "tms9901");
	// the four joysticks' first messages, every nibble acknowledged
	for (int i = 0; i < 40 && ti99_console.handset_buflen != 0; i++)
	{
		tms9901_cru_w(chip, 16, uint8_t(ti99_console.handset_clock));
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 500));
	}
	ASSERT_EQ(ti99_console.handset_buflen, 0);
	const auto keypad_message = [](int n, int code) { return uint32_t(n << 1 | code << 4); };
	m.press(ITEM_ID_7_PAD);   // key 4 of handset 0: code 5
	m.run_frames(2);
	EXPECT_EQ(ti99_console.handset_buflen, 3);
	EXPECT_EQ(~ti99_console.handset_buf & 0xfff, keypad_message(0, 5));
	m.press(ITEM_ID_7_PAD, false);
	m.press(ITEM_ID_8_PAD);   // key 8: code 9, while nothing has been read
	m.run_frames(2);
	EXPECT_EQ(ti99_console.handset_buflen, 3);
	EXPECT_EQ(~ti99_console.handset_buf & 0xfff, keypad_message(0, 9));
	// once a nibble is read the message stays
	tms9901_cru_w(chip, 16, uint8_t(ti99_console.handset_clock));
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10000));
	ASSERT_EQ(ti99_console.handset_buflen, 2);
	m.press(ITEM_ID_8_PAD, false);
	m.press(ITEM_ID_PLUS_PAD);
	m.run_frames(1);
	EXPECT_EQ(ti99_console.handset_buflen, 2);
	EXPECT_EQ(~ti99_console.handset_buf & 0xff, keypad_message(0, 9) >> 4);
}

} // namespace
