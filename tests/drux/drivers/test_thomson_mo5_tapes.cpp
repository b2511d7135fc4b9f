// The cassette formats on the machines: our loaders read a "k7" on the TO7
// (the MC6846 port's tape bit, by frequency) and a "k5" on the MO5 (the
// system PIA's tape bit, bi-phase) into RAM.
#include "systest.h"
#include "thommo5rom.h"
#include "thomto7rom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace thommo5rom;

sys_setup mo5_setup()
{
	sys_setup how;
	how.roms = { { "mo5.rom", tape_loader() }, { "basic5.rom", basic() } };
	return how;
}

// A TO7 monitor of ours: the motor on (system PIA CA2 low), frames read
// from bit 7 of the MC6846 port (1 while the tape sings at 6300 Hz): a
// start bit, 8 bits LSB first sampled a bit apart; after 01 3C, the type,
// the length L and L + 1 bytes go to 6100 on.
std::vector<uint8_t> to7_tape_loader()
{
	thom_to7_rom r;
	const char *const lines[][2] = {
		{ "", "CLR  $E7C1" }, { "", "CLR  $E7C2" },   // the port running, all inputs
		{ "", "CLR  $E7CA" }, { "", "LDA  #$34" }, { "", "STA  $E7CA" },
		{ "find", "BSR  frame" }, { "", "CMPA #$01" }, { "", "BNE  find" },
		{ "", "BSR  frame" }, { "", "CMPA #$3C" }, { "", "BNE  find" },
		{ "", "BSR  frame" }, { "", "BSR  frame" }, { "", "STA  $7E00" }, { "", "INC  $7E00" },
		{ "", "LDX  #$6100" },
		{ "data", "BSR  frame" }, { "", "STA  ,X+" }, { "", "DEC  $7E00" }, { "", "BNE  data" },
		{ "", "BRA  done" },
		// the start bit is seen about 0.35 ms early (the input counts
		// crossings over the next 1.2 ms): the first bit 1.4 ms later
		{ "frame", "LDA  $E7C3" }, { "", "BPL  frame" },
		{ "low", "LDA  $E7C3" }, { "", "BMI  low" },
		{ "", "LDY  #174" },
		{ "first", "LEAY -1,Y" }, { "", "BNE  first" },
		{ "", "LDB  #8" }, { "", "STB  $7E01" }, { "", "CLR  $7E02" },
		{ "bits", "LDA  $E7C3" }, { "", "ASLA" }, { "", "ROR  $7E02" },
		{ "", "LDY  #135" },
		{ "next", "LEAY -1,Y" }, { "", "BNE  next" },
		{ "", "DEC  $7E01" }, { "", "BNE  bits" }, { "", "LDA  $7E02" }, { "", "RTS" },
		{ "done", "NOP" },
	};
	for (const auto &l : lines)
		r.line(l[0], l[1]);
	r.pass();
	return r.image();
}

TEST(ThomsonTapes, To7LoaderReadsAK7ThroughTheTapeInput)
{
	const std::vector<uint8_t> data = { 0x00, 0xff, 0x55, 0xaa, 0x12, 0x34, 0x80, 0x01, 0x7e };
	std::string k7 = std::string(16, '\xff') + "\x01\x3c\x01" + char(data.size() - 1);
	k7.append(data.begin(), data.end());
	sys_setup how;
	how.roms["to7.rom"] = to7_tape_loader();
	how.media = { { "cass", "game.k7", k7 } };
	sys_machine m("to7", how);
	EXPECT_NE(m.output().find("to7_k7_load: open cassette, length: 29 bytes\n"), std::string::npos) << m.output();
	ASSERT_TRUE(sys_run_to_status(m, THOM_STATUS, 2)) << "left: " << int(sys_peek(m, 0x7e00));
	EXPECT_EQ(sys_program_bytes(m, 0x6100, 0x6100 + offs_t(data.size()) - 1), data);
}

TEST(ThomsonTapes, Mo5LoaderReadsAK5ThroughTheTapeInput)
{
	const std::vector<uint8_t> data = { 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 0x0f, 0xa5 };
	std::string k5 = std::string(5, '\x01') + "\x3c\x5a\x01" + char(data.size() + 1);
	k5.append(data.begin(), data.end());
	sys_setup how = mo5_setup();
	how.media = { { "cass", "game.k5", k5 } };
	sys_machine m("mo5", how);
	EXPECT_NE(m.output().find("mo5_k5_load: open cassette, length: 19 bytes\n"), std::string::npos) << m.output();
	ASSERT_TRUE(sys_run_to_status(m, STATUS, 2)) << "the block's end: " << std::hex << int(sys_peek(m, 0x2003));
	EXPECT_EQ(sys_program_bytes(m, 0x3000, 0x3000 + offs_t(data.size()) - 1), data);
}

} // namespace
