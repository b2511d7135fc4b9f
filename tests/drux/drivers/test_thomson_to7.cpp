// test_thomson_to7.cpp - the TO7, T9000 and TO7/70 (and the records of the
// whole first generation) on monitor stand-ins of ours (thomto7rom.h): the
// memory by RAM size, the cartridge loader and its banks, the keyboard
// rows, the TO7/70 RAM pages and gate array, the cassette lines, the MC6846
// wiring, and save states.
#include "systest.h"
#include "tempdir.h"
#include "thomto7rom.h"

#include "drux/drivers/thomson.h"
#include "drux/devices/cassette.h"
#include "drux/image.h"
#include "emu/crsshair.h"
#include "emu/input.h"
#include "emu/machine/mc6846.h"
#include "emu/machine/pia6821.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

sys_setup to7_setup(const char *system, const std::vector<uint8_t> &rom, const sys_machine::option_list &options = {})
{
	sys_setup how;
	const std::string name = std::string(system) == "t9000" ? "t9000.rom"
	                         : std::string(system) == "to770" ? "to770.rom"
	                         : std::string(system) == "to770a" ? "to770a.rom"
	                                                            : "to7.rom";
	how.roms[name] = rom;
	how.options = options;
	return how;
}

std::vector<uint8_t> idle_rom()
{
	thom_to7_rom r;
	r.pass();
	return r.image();
}

std::string bytes_of(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

// A cartridge whose bank b holds b + 1 everywhere but its first bytes,
// which hold the name after a space.
std::vector<uint8_t> banked_cart(size_t size, const std::string &head = "")
{
	std::vector<uint8_t> cart(size);
	for (size_t i = 0; i < size; i++)
		cart[i] = uint8_t(i / 0x4000 + 1);
	std::copy(head.begin(), head.end(), cart.begin() + 0x10);
	return cart;
}

TEST(ThomsonTo7Records, RecordsAndTheirSets)
{
	sys_expect_record("to7", "0", 0, { "TO7", "Thomson", "1982", "to7.rom", "cd90-640.rom", "nano7.rom" });
	sys_expect_record("t9000", "to7", 0, { "T9000", "1980", "t9000.rom" });
	sys_expect_record("to770", "0", 0, { "TO7/70", "1984", "to770.rom" });
	sys_expect_record("to770a", "to770", 0, { "TO7/70 (Arabic)", "to770a.rom" });
	sys_expect_record("mo5", "0", 0, { "MO5", "mo5.rom", "basic5.rom", "nano5.rom" });
	sys_expect_record("mo5e", "mo5", 0, { "MO5E", "1986", "mo5e.rom", "basic5e.rom" });
}

TEST(ThomsonTo7Records, ClonesShareTheirParentsConfigurationAndTheMo5HasNoTimer)
{
	const struct { const char *system; const char *parent; } clones[] = { { "t9000", "to7" }, { "to770a", "to770" },
		                                                                  { "mo5e", "mo5" } };
	for (const auto &c : clones)
		EXPECT_EQ(driver_find_by_name(c.system)->machine_config, driver_find_by_name(c.parent)->machine_config) << c.system;
	// the timer on every TO, none on the MO5
	for (const auto &row : { std::make_pair("to7", 1), std::make_pair("to770", 1), std::make_pair("mo5", 0) })
	{
		machine_config *config = machine_config_build(driver_find_by_name(row.first)->machine_config);
		EXPECT_EQ(tagged_device_list_count(config->devicelist, MC6846), row.second) << row.first;
		global_pool_free_object(config);
	}
	sys_machine t9000("t9000", to7_setup("t9000", idle_rom()));
	EXPECT_NE(machine_find_device(t9000, "mc6846"), nullptr);
	EXPECT_EQ(druxram_get_size(machine_find_device(t9000, "druxram")), 40u * 1024);
}

TEST(ThomsonTo7Memory, RamSizeMapsTheExtension)
{
	const struct { const char *size; bool at_8000, at_c000; } rows[] = {
		{ "24K", false, false }, { "40K", true, false }, { "48K", true, true },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.size);
		sys_machine m("to7", to7_setup("to7", idle_rom(), { { "ramsize", row.size } }));
		m.run_frames(1);
		for (offs_t a : { 0x8000u, 0xbfffu, 0xc000u, 0xdfffu })
		{
			sys_poke(m, a, 0x5a);
			const bool ram = a < 0xc000 ? row.at_8000 : row.at_c000;
			EXPECT_EQ(sys_peek(m, a) == 0x5a, ram) << std::hex << a;
		}
		// the fixed RAM, and plane 1 filled with C0 at start
		sys_poke(m, 0x6000, 0x33);
		EXPECT_EQ(sys_peek(m, 0x6000), 0x33);
		EXPECT_EQ(druxram_get_ptr(machine_find_device(m, "druxram"))[0x2000], 0xc0);
	}
}

TEST(ThomsonTo7Cartridge, SizesGiveBanksAndTheNameLine)
{
	const struct { size_t size; std::string head; int banks; const char *name; } rows[] = {
		{ 0, "", 1, "" },
		{ 7, "ab cdef", 1, "cdef" },   // a name running to the end of the image stops there
		{ 0x800, "x NAME\x01", 1, "NAME" },
		{ 0x4000, "HEAD TITLE\x7f\x80Z", 1, "TITLE??Z" },
		{ 0x8000, " AT ONE", 2, "" },   // the space at byte 0x10: the name starts after it
		{ 0x10000, "", 4, "" },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.size);
		std::vector<uint8_t> cart;
		if (row.size < 0x4000)
		{
			cart.assign(row.size, 0);
			std::copy(row.head.begin(), row.head.end(), cart.begin());
		}
		else
			cart = banked_cart(row.size, row.head);
		sys_setup how = to7_setup("to7", idle_rom());
		how.media.push_back({ "cart", "c.m7", bytes_of(cart) });
		sys_machine m("to7", how);
		EXPECT_EQ(thom_cart_nb_banks, row.banks);
		const std::string line = std::string("to7_cartridge_load: cartridge \"") +
		                         (row.size == 0x8000 ? "AT ONE" : row.name) + "\" banks=" + std::to_string(row.banks) +
		                         ", size=" + std::to_string(row.size);
		EXPECT_NE(m.output().find(line), std::string::npos) << m.output();
	}
}

TEST(ThomsonTo7Cartridge, BadSizesAreRefusedAndTheMachineRunsOn)
{
	for (size_t size : { 0x4001, 0x5000, 0x7fff, 0xc000, 0x10001 })
	{
		SCOPED_TRACE(size);
		sys_setup how = to7_setup("to7", idle_rom());
		how.media.push_back({ "cart", "bad.m7", std::string(size, '\x55') });
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("to7", how), std::exception);
		testing::internal::GetCapturedStderr();
	}
	// mounted while running: logged, refused, the loaded banks left as they were
	sys_setup how = to7_setup("to7", idle_rom());
	how.media.push_back({ "cart", "good.m7", bytes_of(banked_cart(0x8000)) });
	sys_machine m("to7", how);
	running_device *slot = machine_find_device(m, "cart");
	m.scratch().write("20k.m7", std::string(0x5000, '\x77'));
	m.clear_log();
	EXPECT_NE(image_load(slot, m.path("20k.m7").c_str(), 0, 0, nullptr), 0);
	EXPECT_NE(m.log().find("to7_cartridge_load: invalid cartridge size 20480\n"), std::string::npos) << m.log();
	EXPECT_EQ(thom_cart_nb_banks, 2);
	EXPECT_EQ(memory_region_base(m, "maincpu")[0x10000 + 0x4000], 2);
	m.run_frames(2);
}

TEST(ThomsonTo7Cartridge, ReadsOfTheFirstFourBytesSwitchBanksAfterTheRead)
{
	// reads of 0001 and 0002 (the old bank's byte each time), a write to
	// 2003 (ignored), then a write to 0003 and a read of 1000
	thom_to7_rom r;
	r.line("", "LDA  $0001");
	r.line("", "STA  $7E00");
	r.line("", "LDA  $0002");
	r.line("", "STA  $7E01");
	r.line("", "LDA  $1000");
	r.line("", "STA  $7E02");
	r.line("", "STA  $2003");
	r.line("", "LDA  $1000");
	r.line("", "STA  $7E03");
	r.line("", "STA  $0003");
	r.line("", "LDA  $1000");
	r.line("", "STA  $7E04");
	r.pass();
	sys_setup how = to7_setup("to7", r.image());
	how.media.push_back({ "cart", "c.m7", bytes_of(banked_cart(0x10000)) });
	sys_machine m("to7", how);
	ASSERT_TRUE(sys_run_to_status(m, THOM_STATUS));
	EXPECT_EQ(sys_program_bytes(m, 0x7e00, 0x7e04), (std::vector<uint8_t>{ 1, 2, 3, 3, 4 }));
	EXPECT_EQ(thom_cart_bank, 3);

	// the same through the system runner
	temp_dir dir;
	sys_write_rom_set(dir, "to7", how.roms);
	dir.write("c.m7", how.media[0].bytes);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "to7 -rompath . -cart c.m7 -status 7f00 -png f.png"));
	EXPECT_GT(sys_png_picture(dir.path() + "/f.png").width, 0);
}

TEST(ThomsonTo7Core, KeyboardRowsOfBothMachines)
{
	// TO7: port B 00 ANDs every row, FF reads FF
	{
		sys_machine m("to7", to7_setup("to7", idle_rom()));
		m.press(ITEM_ID_LSHIFT);        // row 0 bit 0
		m.press(ITEM_ID_X);             // row 2 bit 0... and row 2's bit 0 is X
		m.press(ITEM_ID_ENTER);         // row 1 bit 4
		m.run_frames(2);
		sys_poke(m, 0xe7cb, 0x00);      // CRB: direction
		sys_poke(m, 0xe7c9, 0xff);
		sys_poke(m, 0xe7cb, 0x04);
		sys_poke(m, 0xe7ca, 0x04);      // CRA: port A data
		sys_poke(m, 0xe7c9, 0x00);
		EXPECT_EQ(sys_peek(m, 0xe7c8), 0xee);
		sys_poke(m, 0xe7c9, 0xfd);      // row 1 alone
		EXPECT_EQ(sys_peek(m, 0xe7c8), 0xef);
		sys_poke(m, 0xe7c9, 0xff);
		EXPECT_EQ(sys_peek(m, 0xe7c8), 0xff);
	}
	// TO7/70: the complement of port B bits 0-2 picks one row
	{
		sys_machine m("to770", to7_setup("to770", idle_rom()));
		m.press(ITEM_ID_LSHIFT);
		m.press(ITEM_ID_N);             // row 7 bit 0
		m.run_frames(2);
		sys_poke(m, 0xe7cb, 0x00);
		sys_poke(m, 0xe7c9, 0x07);
		sys_poke(m, 0xe7cb, 0x04);
		sys_poke(m, 0xe7ca, 0x04);
		const struct { uint8_t b; uint8_t a; } rows[] = { { 0x07, 0xfe }, { 0x00, 0xfe }, { 0x06, 0xff } };
		for (const auto &row : rows)
		{
			sys_poke(m, 0xe7c9, row.b);
			EXPECT_EQ(sys_peek(m, 0xe7c8), row.a) << int(row.b);
		}
	}
}

// Port B of the system PIA as inputs (z-mask) by direction register.
void select_pins(sys_machine &m, uint8_t inputs)
{
	sys_poke(m, 0xe7cb, 0x00);
	sys_poke(m, 0xe7c9, uint8_t(~inputs));
	sys_poke(m, 0xe7cb, 0x04);
	sys_poke(m, 0xe7c9, 0x07);
}

TEST(ThomsonTo770Memory, PagesByPinPatternAndThe64KMachine)
{
	const struct { uint8_t pins; int page; } pages[] = { { 0xf0, 0 }, { 0xe8, 1 }, { 0x18, 2 },
		                                                 { 0x98, 3 }, { 0x58, 4 }, { 0xd8, 5 } };
	{
		sys_machine m("to770", to7_setup("to770", idle_rom()));
		uint8_t *ram = druxram_get_ptr(machine_find_device(m, "druxram"));
		for (const auto &p : pages)
		{
			select_pins(m, p.pins);
			sys_poke(m, 0xa000 + p.page, uint8_t(0x40 + p.page));
			EXPECT_EQ(ram[0x8000 + p.page * 0x4000 + p.page], 0x40 + p.page) << p.page;
		}
		// F8 changes nothing; an unknown pattern is logged and changes nothing
		select_pins(m, 0xf8);
		EXPECT_EQ(sys_peek(m, 0xa005), 0x45);
		m.clear_log();
		select_pins(m, 0x08);
		EXPECT_NE(m.log().find("to770_update_ram_bank unknown bank $08\n"), std::string::npos) << m.log();
		EXPECT_EQ(sys_peek(m, 0xa005), 0x45);
	}
	{
		sys_machine m("to770", to7_setup("to770", idle_rom(), { { "ramsize", "64K" } }));
		select_pins(m, 0xe8);
		sys_poke(m, 0xa000, 0x11);
		select_pins(m, 0x18);           // page 2: no such RAM, page 1 stays readable
		EXPECT_EQ(sys_peek(m, 0xa000), 0x11);
		sys_poke(m, 0xa000, 0x22);
		EXPECT_EQ(sys_peek(m, 0xa000), 0x11);
		select_pins(m, 0xf0);
		sys_poke(m, 0xa000, 0x33);
		EXPECT_EQ(sys_peek(m, 0xa000), 0x33);
	}
}

TEST(ThomsonTo770GateArray, BeamRegistersAndTheLightPenSwitch)
{
	sys_machine m("to770", to7_setup("to770", idle_rom()));
	m.run_frames(3);
	// the beam now against the pure form
	const thom_beam_state now = mo5_gatearray_beam(m);
	EXPECT_EQ(sys_peek(m, 0xe7e7), uint8_t(now.frame_active << 7));
	m.clear_log();
	EXPECT_EQ(to770_gatearray_r(m.program(), 4), 0);
	EXPECT_NE(m.log().find("to770_gatearray_r: invalid offset 4\n"), std::string::npos) << m.log();
	sys_poke(m, 0xe7e4, 0x01);
	EXPECT_EQ(to7_lightpen, 1);
	sys_poke(m, 0xe7e5, 0x00);
	EXPECT_EQ(to7_lightpen, 1);
	sys_poke(m, 0xe7e4, 0x00);
	EXPECT_EQ(to7_lightpen, 0);
}

// A tape of a square wave of the frequency, at 44.1 kHz.
std::string square_wav(double hz, double seconds)
{
	std::vector<int16_t> s(size_t(44100 * seconds));
	for (size_t i = 0; i < s.size(); i++)
		s[i] = (std::fmod(double(i) * hz / 44100.0, 1.0) < 0.5) ? 20000 : -20000;
	return sys_wav_file(s, 44100);
}

void motor(sys_machine &m, bool on)
{
	sys_poke(m, 0xe7ca, on ? 0x34 : 0x3c);    // CA2 output at bit 3
}

TEST(ThomsonTo7Cassette, MotorRewindAndTheInputBit)
{
	sys_setup how = to7_setup("to7", idle_rom());
	how.media.push_back({ "cassette", "t.wav", square_wav(12000, 3.0) });
	sys_machine m("to7", how);
	running_device *cas = machine_find_device(m, "cassette");
	motor(m, false);
	EXPECT_EQ(to7_get_cassette(m), 1);     // stopped
	const struct { double at, after; } rows[] = { { 0.2, 0.2 }, { 1.0, 0.7 } };
	for (const auto &row : rows)
	{
		motor(m, false);
		cassette_seek(cas, row.at, 0);
		motor(m, true);
		EXPECT_NEAR(cassette_get_position(cas), row.after, 1e-6) << row.at;
		// already running: no further rewind
		motor(m, true);
		EXPECT_NEAR(cassette_get_position(cas), row.after, 1e-6);
	}
	// 12 kHz: about 28 crossings in 40 samples of 1.19 ms; 3 kHz about 7
	EXPECT_EQ(to7_get_cassette(m), 1);
	EXPECT_EQ(sys_peek(m, 0xe7c3) & 0x80, 0x80);
}

TEST(ThomsonTo7Cassette, LowToneReadsZeroAndNoTapeReadsZero)
{
	{
		sys_setup how = to7_setup("to7", idle_rom());
		how.media.push_back({ "cassette", "t.wav", square_wav(3000, 1.0) });
		sys_machine m("to7", how);
		motor(m, true);
		EXPECT_EQ(to7_get_cassette(m), 0);
	}
	sys_machine m("to7", to7_setup("to7", idle_rom()));
	motor(m, true);
	EXPECT_EQ(to7_get_cassette(m), 0);
}

TEST(ThomsonTo7Timer, InterruptCountsAndCtoRecordsTheTape)
{
	// the timer every 1000 cycles with its interrupt: the handler counts
	// in 7E00 and clears the flag
	thom_to7_rom r;
	r.line("", "CLR  $7E00");
	r.start_timer(999, 0xc0);
	r.line("", "ANDCC #$EF");
	r.pass();
	r.halt();
	r.timer_irq();
	r.line("", "INC  $7E00");
	r.line("", "RTI");
	sys_setup how = to7_setup("to7", r.image());
	{
		sys_machine m("to7", how);
		ASSERT_TRUE(sys_run_to_status(m, THOM_STATUS));
		const uint8_t before = sys_peek(m, 0x7e00);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		const int counted = sys_peek(m, 0x7e00) - before;
		EXPECT_NEAR(counted, 100, 2);
	}

	// in record mode CTO is the tape's level: a square wave of two time-outs
	const std::string wav = sys_recorded_tape("to7", how, "cassette", "cassette", [](sys_machine &t) {
		if (!sys_run_to_status(t, THOM_STATUS))
			return false;
		motor(t, true);
		t.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 5 * 2));
		return true;
	});
	uint32_t rate = 0;
	const std::vector<int16_t> tape = sys_wav_first_channel(wav, &rate);
	ASSERT_GT(tape.size(), 1000u);
	EXPECT_NEAR(sys_tone_frequency(tape, int(rate)), 500.0, 5.0);
}

TEST(ThomsonTo7Timer, PortOutputDrivesTheModePointBorderAndLed)
{
	for (const char *system : { "to7", "to770" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, to7_setup(system, idle_rom()));
		sys_poke(m, 0xe7c2, 0xff);      // DDR
		sys_poke(m, 0xe7c3, 0x09);      // plane 0, LED on
		EXPECT_EQ(sys_outputs()["led0"], 1);
		sys_poke(m, 0x4000, 0x12);
		EXPECT_EQ(thom_vram[0x0000], 0x12);
		sys_poke(m, 0xe7c3, 0x00);      // plane 1
		sys_poke(m, 0x4000, 0x12);
		EXPECT_EQ(thom_vram[0x2000], std::string(system) == "to7" ? 0xd2 : 0x12);
		EXPECT_EQ(sys_outputs()["led0"], 0);
	}
}

TEST(ThomsonBeam, BeamAndLightPenPositions)
{
	const thom_beam_state at = thom_beam_at(3015);
	EXPECT_EQ(at.counter, 0u);
	EXPECT_EQ(at.frame_active, 1u);
	EXPECT_EQ(at.line_active, 1u);
	EXPECT_EQ(at.clock_phase, 0u);
	EXPECT_EQ(at.line, 0u);
	EXPECT_EQ(thom_beam_at(3015 + 40).line_active, 1u);
	EXPECT_EQ(thom_beam_at(3015 + 41).line_active, 0u);
	EXPECT_EQ(thom_beam_at(3015 + 12775).frame_active, 1u);
	EXPECT_EQ(thom_beam_at(3015 + 12776).frame_active, 0u);
	EXPECT_EQ(thom_beam_at(3015 + 8).clock_phase, 1u);
	const thom_beam_state zero = thom_beam_at(0);
	EXPECT_EQ(zero.line, 264u);
	EXPECT_EQ(zero.counter, (57u + 264 * 40) * 8);
	EXPECT_EQ(zero.frame_active, 0u);
	const thom_beam_state past = thom_beam_at(19968);
	EXPECT_EQ(past.counter, 84936u);
	EXPECT_EQ(past.clock_phase, 1u);

	// the pen: the top-left active pixel, one line and a few pixels on, the border
	EXPECT_EQ(thom_lightpen_gpl_at(56, 47, 56, 47, 0, 0), 0xc000);
	EXPECT_EQ(thom_lightpen_gpl_at(56 + 17, 47 + 2, 56, 47, 0, 0), 0xc000 + 2 + 80);
	EXPECT_EQ(thom_lightpen_gpl_at(56 + 319, 47, 56, 47, 17, 0), 0x8000 + 336 / 8);    // past 320: no 0x4000
	for (int dx : { 0, 17 })
	{
		EXPECT_EQ(thom_lightpen_gpl_at(55, 100, 56, 47, dx, 3), 0);
		EXPECT_EQ(thom_lightpen_gpl_at(100, 47 + 200, 56, 47, dx, 3), 0);
	}
	const thom_beam_state pen = thom_lightpen_at(56, 47, 56, 47, 0, 0, 0);
	EXPECT_EQ(pen.counter, 0u);
	EXPECT_EQ(pen.line_active, 1u);
	EXPECT_EQ(pen.frame_active, 1u);
	const thom_beam_state pen2 = thom_lightpen_at(56 + 13, 47 + 1, 56, 47, 0, 0, 2);
	EXPECT_EQ(pen2.counter, (1u + 40) * 8 + 7);
	EXPECT_EQ(thom_lightpen_at(0, 47, 56, 47, 0, 0, 0).counter, 0u);    // left of the line: inactive
}

int64_t micros(attotime t) { return t.seconds * 1000000 + t.attoseconds / (ATTOSECONDS_PER_SECOND / 1000000); }

std::vector<std::pair<int, attotime>> pen_steps;
void record_step(running_machine *machine, int step) { pen_steps.push_back({ step, timer_current_time(machine) }); }
std::vector<std::pair<int, attotime>> init_levels;
void record_init(running_machine *machine, int level) { init_levels.push_back({ level, timer_current_time(machine) }); }

TEST(ThomsonBeam, FrameEventsStepsAndActiveArea)
{
	sys_machine m("to7", to7_setup("to7", idle_rom()));
	m.run_frames(2);
	thom_set_lightpen_callback(m, 3, record_step);
	thom_set_init_callback(m, record_init);
	pen_steps.clear();
	init_levels.clear();
	m.run_frames(1);
	pen_steps.clear();
	init_levels.clear();
	m.run_frames(1);
	ASSERT_EQ(pen_steps.size(), 4u);
	for (size_t i = 0; i < 4; i++)
		EXPECT_EQ(pen_steps[i].first, int(i));
	for (size_t i = 1; i < 4; i++)
		EXPECT_EQ(micros(attotime_subtract(pen_steps[i].second, pen_steps[i - 1].second)), 64);
	ASSERT_EQ(init_levels.size(), 2u);
	EXPECT_EQ(init_levels[0].first, 0);
	EXPECT_EQ(init_levels[1].first, 1);
	EXPECT_EQ(micros(attotime_subtract(init_levels[1].second, init_levels[0].second)), 12776);
	thom_set_lightpen_callback(m, 3, to7_lightpen_cb);
	thom_set_init_callback(m, to7_set_init);
}

// A program that keeps changing RAM, the cartridge bank and the timer.
std::vector<uint8_t> busy_rom()
{
	thom_to7_rom r;
	r.start_timer(1999, 0xc0);
	r.line("", "LDA  #$FF");
	r.line("", "STA  $E7C2");
	r.line("", "ANDCC #$EF");
	r.pass();
	r.line("loop", "LDX  #$4000");
	r.line("fill", "LDA  $7E00");
	r.line("", "STA  ,X+");
	r.line("", "CMPX #$4100");
	r.line("", "BNE  fill");
	r.line("", "LDA  $0001");
	r.line("", "STA  $7E01");
	r.line("", "INC  $7E02");
	r.line("", "BRA  loop");
	r.timer_irq();
	r.line("", "INC  $7E00");
	r.line("", "LDA  $7E00");
	r.line("", "STA  $E7C3");
	r.line("", "RTI");
	return r.image();
}

TEST(ThomsonTo7SaveState, RoundTripsWithCartridges)
{
	for (const char *system : { "to7", "to770" })
	{
		SCOPED_TRACE(system);
		sys_setup how = to7_setup(system, busy_rom());
		how.media.push_back({ "cart", "c.m7", bytes_of(banked_cart(0x8000)) });
		sys_machine m(system, how);
		ASSERT_TRUE(sys_run_to_status(m, THOM_STATUS));
		if (std::string(system) == "to770")
			select_pins(m, 0x98);
		m.run_frames(5);
		// the light pen's crosshair is drawn over the snapshot
		crosshair_settings settings;
		crosshair_get_settings(m, 0, &settings);
		settings.mode = CROSSHAIR_VISIBILITY_OFF;
		crosshair_set_settings(m, 0, &settings);
		const uint8_t bank = thom_cart_bank;
		expect_state_round_trip(m, 100);
		EXPECT_EQ(thom_cart_bank, bank);
	}
}

} // namespace
