// test_exelv.cpp - the EXL 100 and the Exeltel on TMS7000 programs of ours:
// the mailboxes between the two CPUs, the slave's ports (the speech chip's
// bit-reversed data, the main CPU's line 0), the empty "user1" window, the
// TMS3556 bitmap frame against the picture the test builds, the Exeltel's
// mirrored slave ROM and BIOS sets, and random bytes as programs.
#include "lxerom.h"
#include "systest.h"

#include "emu/cpu/tms7000/tms7000.h"
#include "emu/cpu/tms7000/tms7000dasm.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/sound/tms5220.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t PALETTE[8] = { 0x000000, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff };

sys_setup exl100_setup(uint8_t speech_fill = 0xff)
{
	sys_setup how;
	how.roms = { { "exl100in.bin", exl_rom(exl100_main_program(), 0x800, 0xf800) },
		         { "exl100_7041.bin", exl_rom(exl100_slave_program(), 0x1000, 0xf000) },
		         { "spchrom.bin", std::vector<uint8_t>(0x8000, speech_fill) } };
	return how;
}

running_device *device(sys_machine &m, const char *tag) { return machine_find_device(m, tag); }
address_space *io(sys_machine &m, const char *tag) { return device_get_space(device(m, tag), ADDRESS_SPACE_IO); }
address_space *program(sys_machine &m, const char *tag)
{
	return device_get_space(device(m, tag), ADDRESS_SPACE_PROGRAM);
}

TEST(ExelvProgram, EncodingsMatchTheDisassembler)
{
	hand_check(exl100_main_program(), tms7000_dasm);
	hand_check(exl100_slave_program(), tms7000_dasm);
}

TEST(Exl100, ProgramPassesThroughTheMailboxes)
{
	sys_machine m("exl100", exl100_setup());
	ASSERT_TRUE(sys_run_to_status(m, EXL_STATUS, 3)) << int(memory_read_byte_8be(m.program(), EXL_STATUS));
	m.run_frames(1);
	// the slave's second offer came with bit 6 already high: not copied
	EXPECT_EQ(memory_read_byte_8be(m.program(), 0x0130), 0x5b);
	EXPECT_NE(m.log().find("wx318 write 0x5a"), std::string::npos);
	EXPECT_NE(m.log().find("wx319 write 0x5b"), std::string::npos);
	EXPECT_EQ(m.log().find("wx319 write 0x77"), std::string::npos);
	// user1 is empty: the window reads FFh throughout
	for (offs_t a : { 0x0200u, 0x4000u, 0x7fffu })
		EXPECT_EQ(memory_read_byte_8be(m.program(), a), 0xff) << std::hex << a;
}

// Bitmap mode from video address 0: each drawn line (1-250) is 40 groups of
// three bytes (blue, green and red planes, 8 pixels two dots wide each)
// followed by two bytes of the next line's background (black here), inside
// 9 dots of background either side; row 0 and row 251 are background, rows
// 252 on are never drawn. A drawn row moves one dot to the right.
sys_picture exl100_picture()
{
	auto in = [](int x, int y) -> int {
		if (y < 1 || y > 250 || x < 9 || x > 648)
			return 0;
		const int dot = (x - 9) / 2, group = dot / 8, bit = 7 - dot % 8;
		const size_t i = size_t(122 * (y - 1) + 3 * group);
		auto plane = [&](size_t k) { return (EXL_PATTERN[k % 3] >> bit) & 1; };
		return plane(i) << 2 | plane(i + 1) << 1 | plane(i + 2);
	};
	return sys_computed_picture(672, 504, [&](int x, int y) { return PALETTE[in(x == 0 ? 0 : x - 1, y)]; });
}

TEST(Exl100, FrameShowsTheBitmapTheProgramWrote)
{
	sys_machine m("exl100", exl100_setup());
	ASSERT_TRUE(sys_run_to_status(m, EXL_STATUS, 3));
	m.run_frames(2);
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 672);
	ASSERT_EQ(frame.height, 504);
	EXPECT_EQ(sys_picture_difference(frame, exl100_picture()), "");
}

TEST(Exl100, SlavePortsReachMailboxSpeechAndMainLine)
{
	sys_machine m("exl100", exl100_setup(0x3c));
	m.run_frames(1);
	address_space *slave = io(m, "tms7041");
	// port C: wx318 while port B bit 5 is 0, FFh while it is 1
	memory_write_byte_8be(m.program(), 0x0130, 0x33);
	memory_write_byte_8be(slave, 1, 0x27);
	EXPECT_EQ(memory_read_byte_8be(slave, 2), 0xff);
	memory_write_byte_8be(slave, 1, 0x07);
	EXPECT_EQ(memory_read_byte_8be(slave, 2), 0x33);
	// port B bit 2 at 0 holds the main CPU's line 0 until it is 1 again
	const struct { uint8_t portb; int line; } lines[] = { { 0x03, ASSERT_LINE }, { 0x03, ASSERT_LINE }, { 0x07, CLEAR_LINE } };
	for (const auto &l : lines)
	{
		memory_write_byte_8be(slave, 1, l.portb);
		m.run_cycles(100);
		EXPECT_EQ(device_get_info_int(m.cpu(), CPUINFO_INPUT_STATE + TMS7000_IRQ1_LINE), l.line) << int(l.portb);
	}
	// port D reaches the speech chip bit-reversed, strobed by port B bit 0
	// (/WS) and read back by bit 1 (/RS): 08h is the read-byte command
	// (10h), after which a read gives the speech ROM's byte
	running_device *speech = device(m, "tms5220c");
	auto command = [&](uint8_t portd) {
		memory_write_byte_8be(slave, 3, portd);
		memory_write_byte_8be(slave, 1, 0x06);
		m.run_cycles(200);
		memory_write_byte_8be(slave, 1, 0x07);
		m.run_cycles(200);
		memory_write_byte_8be(slave, 1, 0x05);
		m.run_cycles(200);
		const uint8_t read = tms5220_status_r(speech, 0);   // while /RS is low
		memory_write_byte_8be(slave, 1, 0x07);
		return read;
	};
	EXPECT_NE(command(0x10), 0x3c);   // 08h: a set-rate command, the status follows
	EXPECT_EQ(command(0x08), 0x3c);
	// port A: main port B bits 0 and 1 in bits 2 and 4
	memory_write_byte_8be(io(m, "maincpu"), 1, 0x03);
	EXPECT_EQ(memory_read_byte_8be(slave, 0) & 0x14, 0x14);
	memory_write_byte_8be(io(m, "maincpu"), 1, 0x00);
	EXPECT_EQ(memory_read_byte_8be(slave, 0) & 0x14, 0x00);
}

TEST(Exeltel, SlaveRomTwiceAndBiosSetsInTheWindow)
{
	for (const char *bios : { "french", "spanish" })
	{
		SCOPED_TRACE(bios);
		std::vector<uint8_t> slave(0x1000), french(0x10000, 0x11), spanish(0x10000, 0x22), main(0x1000, 0xff);
		for (size_t i = 0; i < slave.size(); i++)
			slave[i] = uint8_t(i * 7);
		sys_setup how;
		how.roms = { { "exeltel_7040.bin", main }, { "exeltel_7042.bin", slave },
			         { "exeltel14.bin", french }, { "amper.bin", spanish } };
		how.options = { { "bios", bios } };
		sys_machine m("exeltel", how);
		m.run_frames(1);
		address_space *s = program(m, "tms7042");
		for (offs_t a : { 0x000u, 0x123u, 0xfffu })
		{
			EXPECT_EQ(memory_read_byte_8be(s, 0xe000 + a), slave[a]) << std::hex << a;
			EXPECT_EQ(memory_read_byte_8be(s, 0xf000 + a), slave[a]) << std::hex << a;
		}
		EXPECT_EQ(memory_read_byte_8be(m.program(), 0x0200), std::string(bios) == "french" ? 0x11 : 0x22);
	}
	const std::string xml = sys_listxml("exeltel");
	EXPECT_NE(xml.find("name=\"french\""), std::string::npos);
	EXPECT_NE(xml.find("name=\"spanish\""), std::string::npos);
}

TEST(Exelv, RandomBytesAsProgramsRunCleanly)
{
	std::mt19937 random(155);
	for (const char *system : { "exl100", "exeltel" })
	{
		sys_setup how;
		const bool exl = std::string(system) == "exl100";
		std::vector<uint8_t> main(exl ? 0x800 : 0x1000), slave(0x1000);
		for (uint8_t &b : main)
			b = uint8_t(random());
		for (uint8_t &b : slave)
			b = uint8_t(random());
		how.roms = { { exl ? "exl100in.bin" : "exeltel_7040.bin", main },
			         { exl ? "exl100_7041.bin" : "exeltel_7042.bin", slave } };
		sys_machine m(system, how);
		m.run_frames(10);
		EXPECT_EQ(sys_frame(m).width, 672) << system;
	}
}

} // namespace
