// The COSMAC VIP on our monitor stand-in (tests/support/cosmacrom.h): the
// Run/Reset switch, the monitor ROM's decode and the RAM's mirror, the
// CDP1861 picture of the RAM, the colour RAM's decode, the CHIP-8
// quickload, the tones of the Q line, the VP-595 and the VP-550, the save
// state with its bank decode, and the switches, which take effect as they
// stand.
#include "cosmacrom.h"
#include "saveditem.h"
#include "systest.h"

#include "emu/config.h"
#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

int cpu_mode(sys_machine &m) { return static_cast<cdp1802_cpustate *>(cpu_get_context(m.cpu()))->mode; }

sys_setup vip_setup(uint8_t latch = 0x20)
{
	sys_setup how;
	how.roms = cosmacrom::vip_roms(latch);
	return how;
}

// The Run/Reset switch is a toggle: a press flips it.
void toggle_run(sys_machine &m)
{
	m.press(ITEM_ID_R);
	m.run_frames(1);
	m.press(ITEM_ID_R, false);
	m.run_frames(1);
}

// Settings take effect at the next reset.
void configure(sys_machine &m, const char *port, uint32_t mask, uint32_t value)
{
	ASSERT_TRUE(sys_set_field(m, port, mask, value)) << port;
	machine_schedule_soft_reset(m);
	m.run_frames(1);
}

TEST(Vip, ProgramIsCheckedByTheDisassembler)
{
	const std::vector<hand_line> lines = cosmacrom::program(cosmacrom::VIP);
	hand_check(lines, cdp1802_disassemble);
	hand_check(cosmacrom::chip8_interpreter, cdp1802_disassemble);
	for (const hand_line &l : lines)
	{
		if (l.at >= 0x8000 && l.at < 0x8000 + cosmacrom::INTERRUPT)
		{
			EXPECT_LE(l.at + l.bytes.size(), 0x8000u + cosmacrom::INTERRUPT) << "the main code runs into the interrupt's";
		}
	}
}

TEST(Vip, RunResetHoldsTheCpuAndResetsOnce)
{
	sys_machine m("vip", vip_setup());
	m.run_frames(3);
	EXPECT_EQ(cpu_mode(m), CDP1802_MODE_RESET) << "Run/Reset starts at Reset";
	EXPECT_EQ(sys_saved_value(m, "state->reset"), 1);
	EXPECT_EQ(sys_peek(m, 0x0000), 0xf8) << "the monitor at 0000";
	EXPECT_EQ(sys_peek(m, 0x7e00), 0xf8) << "and every 512 bytes";
	// the reset routine ran once: a decode switched now stays
	sys_out(m, 4, 0);
	sys_poke(m, 0x0000, 0x11);
	m.run_frames(3);
	EXPECT_EQ(sys_peek(m, 0x0000), 0x11) << "the RAM at 0000";
	toggle_run(m);
	EXPECT_EQ(cpu_mode(m), CDP1802_MODE_RUN);
	EXPECT_EQ(sys_saved_value(m, "state->reset"), 0);
}

TEST(Vip, RamMirrorsByItsSize)
{
	// clang-format off
	const struct { const char *system, *ram; offs_t mirror; } rows[] = {
		{ "vp111", "1K", 0x0400 }, { "vip", "2K", 0x0800 }, { "vip", "4K", 0x1000 },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.ram);
		sys_setup how = vip_setup();
		how.options = { { "ramsize", row.ram } };
		sys_machine m(row.system, how);
		m.run_frames(1);
		sys_out(m, 4, 0);
		sys_poke(m, 0x0000, 0x5a);
		sys_poke(m, row.mirror - 1, 0xa5);
		EXPECT_EQ(sys_peek(m, row.mirror), 0x5a);
		EXPECT_EQ(sys_peek(m, 0x1000), 0x5a);
		EXPECT_EQ(sys_peek(m, 0x7fff), 0xa5);
		EXPECT_EQ(sys_peek(m, 0x8000), 0xf8) << "the monitor above";
	}
}

// The RAM as the CDP1861 shows it: line y of the 128 display lines holds
// bytes 8y..8y+7 from the RAM's start, from the first display line's left
// edge on; set bits in pen 1, clear ones in pen 0.
constexpr int DISPLAY_X = 16, DISPLAY_Y = 64;

sys_picture ram_picture(sys_machine &m, offs_t start, uint32_t off, uint32_t on)
{
	return sys_computed_picture(100, 246, [&](int x, int y) {
		const int line = y - DISPLAY_Y, column = x - DISPLAY_X;
		if (line < 0 || line >= 128 || column < 0 || column >= 64)
			return off & 0xffffff;
		const uint8_t byte = sys_peek(m, start + offs_t(line * 8 + column / 8));
		return ((byte << (column % 8)) & 0x80 ? on : off) & 0xffffff;
	});
}

TEST(Vip, MonitorStandInShowsTheRam)
{
	sys_machine m("vip", vip_setup());
	toggle_run(m);
	ASSERT_TRUE(sys_run_to_status(m, cosmacrom::status_address(cosmacrom::VIP)));
	EXPECT_EQ(sys_peek(m, 0x0042), 0x42) << "the filled page";
	m.run_frames(3);
	const rgb_t *pens = palette_entry_list_raw(m->palette);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), ram_picture(m, 0x0000, pens[0], pens[1])), "");
	EXPECT_EQ(output_read_indexed_value("led", 0), 1) << "power";
	EXPECT_EQ(output_read_indexed_value("led", 1), 1) << "Q";
}

TEST(Vip, ColourRamDecode)
{
	sys_machine m("vip", vip_setup());
	configure(m, "VIDEO", 0x01, 1);
	// clang-format off
	const struct { offs_t address; uint8_t data; size_t index; int full; } rows[] = {
		{ 0xc0ff, 0x07, 0xe7, 0 }, { 0xd0ff, 0x05, 0xff, 1 }, { 0xc018, 0x03, 0x00, 0 }, { 0xd018, 0x81, 0x18, 1 },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		sys_poke(m, row.address, row.data);
		const std::vector<uint8_t> colorram = sys_saved_bytes(m, "state->colorram");
		ASSERT_EQ(colorram.size(), 256u);
		EXPECT_EQ(colorram[row.index], uint8_t(row.data << 1)) << std::hex << row.address;
		EXPECT_EQ(sys_saved_value(m, "state->colorram_full_address"), row.full);
	}
	configure(m, "VIDEO", 0x01, 0);
	sys_poke(m, 0xc0ff, 0x01);
	EXPECT_EQ(sys_saved_bytes(m, "state->colorram")[0xe7], 0x0e) << "without the board the writes go nowhere";
}

TEST(Vip, Chip8QuickloadGoesBehindItsInterpreter)
{
	{
		sys_setup how = vip_setup();
		how.media = { { "quickload", "game.c8", std::string(100, '\x6a') } };
		sys_machine m("vip", how);
		const uint8_t *ram = memory_region_base(m, "u1");
		const std::vector<uint8_t> interpreter = hand_image(cosmacrom::chip8_interpreter, 0x200);
		EXPECT_TRUE(std::equal(interpreter.begin(), interpreter.end(), ram));
		EXPECT_EQ(ram[0x200], 0x6a);
		EXPECT_EQ(ram[0x200 + 99], 0x6a);
	}

	// 512 + 1,000 bytes do not fit the VP-111's 1 KB
	sys_setup big = vip_setup();
	big.media = { { "quickload", "big.c8", std::string(1000, '\x6a') } };
	testing::internal::CaptureStderr();
	EXPECT_THROW(sys_machine("vp111", big), std::exception);
	const std::string printed = testing::internal::GetCapturedStderr();
	EXPECT_NE(printed.find("larger than the RAM"), std::string::npos) << printed;
	// a raw image of the whole RAM fits
	sys_setup whole = vip_setup();
	whole.media = { { "quickload", "whole.bin", std::string(1024, '\x11') } };
	sys_machine fits("vp111", whole);
	EXPECT_EQ(memory_region_base(fits, "u1")[1023], 0x11);
}

// A few seconds of the system's sound by -wavwrite, from half a second on.
std::vector<int16_t> recorded(const std::string &settings, uint8_t latch)
{
	temp_dir dir;
	sys_write_rom_set(dir, "vip", cosmacrom::vip_roms(latch));
	dir.write("cfg/vip.cfg", settings);
	int status = 0;
	const std::string out = sys_drux(dir.path(), "vip -rompath . -cfg_directory cfg -video none -seconds_to_run 3 -wavwrite tone.wav", &status);
	EXPECT_EQ(status, 0) << out;
	const std::vector<int16_t> wav = sys_channel(sys_wav_samples(dir.read("tone.wav")), 0);
	return wav.size() > 24000 ? std::vector<int16_t>(wav.begin() + 24000, wav.end()) : std::vector<int16_t>();
}

TEST(VipSound, QToneAndVp595LatchByWavwrite)
{
	// the 555: Q on its reset and control voltage (1 V): it charges from
	// 0.5 to 1 V towards 5 V through R1 + R2, discharges through R2
	const double r1 = 470, r2 = 1e6, c = 470e-12;
	const double q_tone = 1 / ((r1 + r2) * c * std::log(4.5 / 4.0) + r2 * c * std::log(2.0));
	const std::vector<int16_t> standard = recorded(cosmacrom::vip_settings(0), 0x20);
	EXPECT_NEAR(sys_tone_frequency(standard, 48000), q_tone, q_tone * 0.01);

	const std::string vp595 = cosmacrom::vip_settings(1);
	// clang-format off
	const struct { uint8_t written; int latch; } rows[] = { { 0x20, 0x20 }, { 0x00, 0x80 } };
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.latch);
		const double want = 440560.0 / 16 / (row.latch + 1);
		EXPECT_NEAR(sys_tone_frequency(recorded(vp595, row.written), 48000), want, want * 0.01);
	}
}

// The next second of a recording machine's left channel, from its first
// tenth on.
std::vector<int16_t> next_second(sys_machine &m)
{
	const size_t from = m.samples().size();
	m.run_seconds(1);
	const std::vector<int16_t> left = sys_channel(std::vector<int16_t>(m.samples().begin() + ptrdiff_t(from), m.samples().end()), 0);
	return std::vector<int16_t>(left.begin() + 4800, left.end());
}

TEST(VipSound, Vp550OctaveRegister)
{
	sys_setup how = vip_setup();
	how.record = true;
	sys_machine m("vip", how);
	configure(m, "SOUND", 0x03, 2);
	toggle_run(m);
	ASSERT_TRUE(sys_run_to_status(m, cosmacrom::status_address(cosmacrom::VIP)));
	sys_poke(m, 0x8001, 49);     // channel 0's latch
	sys_poke(m, 0x8003, 0x13);   // channel 0 on, the board clock undivided
	const double want = 110040.0 / 50;
	EXPECT_NEAR(sys_tone_frequency(next_second(m), m.sample_rate()), want, want * 0.01);
	sys_poke(m, 0x8003, 0x1f);   // channel 3: not on this board
	EXPECT_NEAR(sys_tone_frequency(next_second(m), m.sample_rate()), want, want * 0.01);
	sys_poke(m, 0x8003, 0x10);   // octave 0: the clock >> 3
	EXPECT_NEAR(sys_tone_frequency(next_second(m), m.sample_rate()), want / 8, want / 8 * 0.01);
	sys_poke(m, 0x8003, 0x03);   // bit 4 clear: silent
	EXPECT_LT(sys_tone_level(next_second(m)), 1.0);
}

// Q goes to the VP-550 for the VP-551 setting too, so the VP-551 is never
// enabled, and its registers are not mapped.
TEST(VipSound, Vp551SettingIsSilent)
{
	sys_setup how = vip_setup();
	how.record = true;
	sys_machine m("vip", how);
	configure(m, "SOUND", 0x03, 3);
	toggle_run(m);
	ASSERT_TRUE(sys_run_to_status(m, cosmacrom::status_address(cosmacrom::VIP)));
	sys_poke(m, 0x8001, 49);
	sys_poke(m, 0x8003, 0x13);
	const size_t from = m.samples().size();
	m.run_seconds(1);
	const std::vector<int16_t> left = sys_channel(std::vector<int16_t>(m.samples().begin() + ptrdiff_t(from), m.samples().end()), 0);
	ASSERT_GT(left.size(), 24000u);
	EXPECT_LT(sys_tone_level(left), 1.0);
}

// "KEYBOARD", "SOUND" and "VIDEO" changed while the monitor runs, with no
// reset: the VP-580 answers on EF4, Q moves from the VP-595 to the 555, and
// the picture comes from the CDP1862 and back.
TEST(Vip, SwitchesTakeEffectWithoutAReset)
{
	sys_setup how = vip_setup();
	how.record = true;
	sys_machine m("vip", how);
	configure(m, "SOUND", 0x03, 1);   // the reset maps the VP-595's latch
	toggle_run(m);
	ASSERT_TRUE(sys_run_to_status(m, cosmacrom::status_address(cosmacrom::VIP)));
	cdp1802_cpustate *cpu = static_cast<cdp1802_cpustate *>(cpu_get_context(m.cpu()));
	const int resets = sys_saved_value(m, "state->reset");

	m.press(ITEM_ID_0_PAD);   // VP-580 key 0, the latch at 0
	m.run_frames(1);
	EXPECT_EQ(cpu->config->ef_read(m.cpu()) & 0x08, 0x08);
	ASSERT_TRUE(sys_set_field(m, "KEYBOARD", 0x07, 1));
	m.run_frames(1);
	EXPECT_EQ(cpu->config->ef_read(m.cpu()) & 0x08, 0x00);
	m.press(ITEM_ID_0_PAD, false);

	const double vp595 = 440560.0 / 16 / (0x20 + 1);
	EXPECT_NEAR(sys_tone_frequency(next_second(m), m.sample_rate()), vp595, vp595 * 0.01);
	ASSERT_TRUE(sys_set_field(m, "SOUND", 0x03, 0));
	devcb_call_write_line(&cpu->q_write_func, 1);   // the next write of Q
	const double q_tone = 1 / ((470 + 1e6) * 470e-12 * std::log(4.5 / 4.0) + 1e6 * 470e-12 * std::log(2.0));
	EXPECT_NEAR(sys_tone_frequency(next_second(m), m.sample_rate()), q_tone, q_tone * 0.01);

	const rgb_t *pens = palette_entry_list_raw(m->palette);
	const sys_picture standard = ram_picture(m, 0x0000, pens[0], pens[1]);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), standard), "");
	ASSERT_TRUE(sys_set_field(m, "VIDEO", 0x01, 1));
	m.run_frames(2);
	EXPECT_NE(sys_picture_difference(sys_frame(m), standard), "");
	ASSERT_TRUE(sys_set_field(m, "VIDEO", 0x01, 0));
	m.run_frames(2);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), standard), "");
	EXPECT_EQ(sys_saved_value(m, "state->reset"), resets) << "no reset ran";
}

TEST(Vip, StateRoundTripRestoresTheBankDecode)
{
	sys_machine m("vip", vip_setup());
	m.run_frames(2);
	ASSERT_TRUE(save_state(m, "rom.sta"));   // the monitor's decode
	toggle_run(m);
	ASSERT_TRUE(sys_run_to_status(m, cosmacrom::status_address(cosmacrom::VIP)));
	ASSERT_EQ(sys_peek(m, 0x0000), 0x00) << "the RAM in";
	const auto ram = [&m]() { return sys_program_bytes(m, 0x0000, 0x07ff); };
	expect_state_round_trip(m, 100, ram);
	ASSERT_TRUE(save_state(m, "ram.sta"));
	ASSERT_TRUE(load_state(m, "rom.sta"));
	EXPECT_EQ(sys_peek(m, 0x0000), 0xf8) << "the monitor back at 0000";
	EXPECT_EQ(sys_peek(m, 0x0200), 0xf8);
	ASSERT_TRUE(load_state(m, "ram.sta"));
	EXPECT_EQ(sys_peek(m, 0x0000), 0x00) << "the RAM back at 0000";
	EXPECT_EQ(sys_peek(m, 0x0842), 0x42) << "and its mirror";
}

#ifdef SYSRUN_PATH
// With Run/Reset at Run from the settings file, as a user leaves it.
TEST(Vip, SysrunStopsOnTheStatusByte)
{
	temp_dir dir;
	sys_write_rom_set(dir, "vip", cosmacrom::vip_roms());
	dir.write("cfg/vip.cfg", cosmacrom::vip_settings(0));
	dir.write("cfg/vp111.cfg", cosmacrom::vip_settings(0, "vp111"));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "vip -rompath . -status 0180 -limit 5"));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "vp111 -rompath . -status 0180 -limit 5"));
}
#endif

#ifdef DRUX_PROGRAM
TEST(Vip, RecordsAndBiosOptions)
{
	sys_expect_record("vip", "0", 0x840, { "Cosmac VIP (VP-711)", "vipmon.bin", "vp700.bin", "chip8x.bin" });
	sys_expect_record("vp111", "vip", 0x840, { "Cosmac VIP (VP-111)" });
}
#endif

} // anonymous namespace
