// test_lx800.cpp - the LX-800 on a uPD7810 program of ours: the E05A03's
// shift register read bit by bit, port A with the feed keys up, the lamps
// from their outputs, the beeper in sysrun's -wav, and the feed keys and
// DIP switches on the CPU's ports. No save states are declared.
#include "lxerom.h"
#include "systest.h"
#include "tempdir.h"

#include "emu/cpu/upd7810/upd7810.h"
#include "emu/cpu/upd7810/upd7810dasm.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> lx800_rom() { return hand_image(lx800_program(), 0x8000, 0, 0xff); }

sys_setup lx800_setup()
{
	sys_setup how;
	how.roms = { { "lx800.ic3c", lx800_rom() } };
	return how;
}

uint8_t io_read(sys_machine &m, offs_t port) { return memory_read_byte_8le(device_get_space(m.cpu(), ADDRESS_SPACE_IO), port); }

TEST(Lx800Program, EncodingsMatchTheDisassembler) { hand_check(lx800_program(), upd7810_dasm); }

TEST(Lx800, ProgramPassesAndTheLampsFollowTheirBits)
{
	sys_machine m("lx800", lx800_setup());
	EXPECT_EQ(output_read_value("paperout_led"), 1);   // the gate array's reset
	ASSERT_TRUE(sys_run_to_status(m, LX800_STATUS, 2)) << int(memory_read_byte_8le(m.program(), LX800_STATUS));
	EXPECT_EQ(output_read_value("online_led"), 0);     // port C bit 2 set
	EXPECT_EQ(output_read_value("paperout_led"), 0);   // paper end set
	// the gate array's eight registers repeat up to DFFFh
	memory_write_byte_8le(m.program(), 0xd000, 0x80);   // offset 0: shift bit 23
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0xdffb), 0x80);
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0xc003), 0x00);
	// the gate array traces each register once each way
	for (const char *said : { ": e05a03_r(03)\n", ": e05a03_w(00): " })
	{
		const size_t at = m.log().find(said);
		EXPECT_NE(at, std::string::npos) << said << m.log();
		EXPECT_EQ(m.log().find(said, at + 1), std::string::npos) << said;
	}
	// port C bit 2 clear lights the online lamp again
	memory_write_byte_8le(device_get_space(m.cpu(), ADDRESS_SPACE_IO), UPD7810_PORTC, 0x80);
	EXPECT_EQ(output_read_value("online_led"), 1);
	EXPECT_EQ(m->gamedrv->flags & GAME_SUPPORTS_SAVE, 0u);
}

TEST(Lx800, SysrunPassesAndTheBeeperSoundsAt4kHz)
{
	temp_dir dir;
	sys_write_rom_set(dir, "lx800", { { "lx800.ic3c", lx800_rom() } });
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "lx800 -rompath . -status 8100"));
	// the program idles with the beeper on: a second of it
	int status = 0;
	outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' lx800 -rompath . -limit 1 -wav beep.wav 2>&1",
	                    &status);
	const std::string wav = dir.read("beep.wav");
	ASSERT_GT(wav.size(), 44u);
	int rate = 0;
	std::memcpy(&rate, wav.data() + 24, 4);
	const std::vector<int16_t> samples = sys_channel(sys_wav_samples(wav), 0);
	EXPECT_NEAR(sys_tone_frequency(samples, rate, samples.size() / 2), 4000.0, 40.0);
	EXPECT_GT(sys_tone_level(samples, samples.size() / 2), 1000.0);
}

TEST(Lx800, FeedKeysAndSwitchesOnThePorts)
{
	sys_machine m("lx800", lx800_setup());
	EXPECT_EQ(io_read(m, UPD7810_PORTA), 0xb8);
	EXPECT_EQ(io_read(m, UPD7810_PORTC), 0x08);   // the online key up
	EXPECT_EQ(io_read(m, UPD7810_PORTB), 0xe0);   // DIPSW1 defaults: U.S.A.
	ASSERT_TRUE(sys_set_field(m, "DIPSW1", 0xe0, 0x60));   // France
	ASSERT_TRUE(sys_set_field(m, "DIPSW1", 0x10, 0x10));   // NLQ
	EXPECT_EQ(io_read(m, UPD7810_PORTB), 0x70);
	const struct { input_item_id key; offs_t port; uint8_t value; } keys[] = {
		{ ITEM_ID_L, UPD7810_PORTA, 0xb0 }, { ITEM_ID_F, UPD7810_PORTA, 0xa8 }, { ITEM_ID_O, UPD7810_PORTC, 0x00 },
	};
	for (const auto &k : keys)
	{
		m.press(k.key);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 50));
		input_port_frame_update(m);
		EXPECT_EQ(io_read(m, k.port), k.value) << k.key;
		m.press(k.key, false);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 50));
		input_port_frame_update(m);
	}
	// each port is traced the first time it is read only
	for (const char *said : { ": lx800_porta_r(", ": lx800_portc_r(" })
	{
		const size_t at = m.log().find(said);
		EXPECT_NE(at, std::string::npos) << said;
		EXPECT_EQ(m.log().find(said, at + 1), std::string::npos) << said;
	}
}

} // namespace
