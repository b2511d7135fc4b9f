// The 8042 keyboard controller: its commands and their answers, keys from
// the keyboard with the interrupt, port B, and the 64-bit big-endian lanes.
#include "chipmachine.h"

#include "emu/machine/kbdc8042.h"
#include "emu/mconfig.h"

namespace {

MCONFIG_START(kbdc_tokens)
MCONFIG_END

int out2_level;
void kbd_irq(running_machine *, int state) { chip_events.push_back({ "irq", state }); }
void a20(running_machine *, int state) { chip_events.push_back({ "a20", state }); }
int out2(running_machine *) { return out2_level; }
const kbdc8042_interface kbdc_intf = { KBDC8042_STANDARD, a20, kbd_irq, out2 };

struct kbdc_fixture : ::testing::Test
{
	chip_machine m{ kbdc_tokens, [](running_machine *machine) { kbdc8042_init(machine, &kbdc_intf); } };

	uint8_t status() { return kbdc8042_8_r(nullptr, 4); }
	uint8_t data() { return kbdc8042_8_r(nullptr, 0); }
	void command(uint8_t c) { kbdc8042_8_w(nullptr, 4, c); }
	void write_data(uint8_t d) { kbdc8042_8_w(nullptr, 0, d); }
};

TEST_F(kbdc_fixture, CommandsAnswerInTheOutputBuffer)
{
	static const struct { uint8_t command; uint8_t answer; } cases[] = {
		{ 0xAA, 0x55 },   // self test
		{ 0xAB, 0x00 },   // keyboard interface test
		{ 0x20, 0x05 },   // the command byte: keyboard interrupt and system flag
		{ 0xD0, 0x02 },   // the output port: A20 on
	};
	for (const auto &c : cases)
	{
		command(c.command);
		EXPECT_EQ(status() & 0x09, 0x09) << "output full, last write a command: " << std::hex << int(c.command);
		EXPECT_EQ(data(), c.answer) << std::hex << int(c.command);
		EXPECT_EQ(status() & 0x01, 0) << "read empties the buffer";
	}
	EXPECT_TRUE(chip_values("irq").empty()) << "controller answers raise no keyboard interrupt";
	// write the command byte, then read it back
	command(0x60);
	write_data(0x54);
	command(0x20);
	EXPECT_EQ(data(), 0x54);
	EXPECT_EQ(status() & 0x14, 0x04) << "system flag set, keyboard disabled (bit 4 clear)";
	// the output port's A20 bit goes to the A20 routine
	command(0xD1);
	write_data(0x00);
	command(0xD1);
	write_data(0x02);
	EXPECT_EQ(chip_values("a20"), (std::vector<int>{ 0, 1 }));
}

TEST_F(kbdc_fixture, KeysRaiseTheInterruptOneAtATime)
{
	kbdc8042_key(m.tm, 0x1C);
	kbdc8042_key(m.tm, 0x9C);
	EXPECT_EQ(chip_values("irq"), std::vector<int>{ 1 });
	EXPECT_EQ(status() & 0x01, 0x01);
	EXPECT_EQ(data(), 0x1C);
	EXPECT_EQ(chip_values("irq"), (std::vector<int>{ 1, 0, 1 })) << "the second key follows the read";
	EXPECT_EQ(data(), 0x9C);
	EXPECT_EQ(status() & 0x01, 0);
	// disabled keyboard: keys wait until it is enabled again
	command(0xAD);
	kbdc8042_key(m.tm, 0x2A);
	EXPECT_EQ(status() & 0x01, 0);
	command(0xAE);
	EXPECT_EQ(data(), 0x2A);
	// with the interrupt off in the command byte, a key raises nothing
	command(0x60);
	write_data(0x04);
	chip_events.clear();
	kbdc8042_key(m.tm, 0x10);
	EXPECT_TRUE(chip_values("irq").empty());
	EXPECT_EQ(data(), 0x10);
}

TEST_F(kbdc_fixture, KeyboardCommandsAreAcknowledged)
{
	write_data(0xFF);   // reset: acknowledge, then the self-test pass
	EXPECT_EQ(data(), 0xFA);
	EXPECT_EQ(data(), 0xAA);
	write_data(0xEE);
	EXPECT_EQ(data(), 0xEE);
	write_data(0xF4);
	EXPECT_EQ(data(), 0xFA);
}

TEST_F(kbdc_fixture, PortBTogglesRefreshAndShowsTimer2)
{
	kbdc8042_8_w(nullptr, 1, 0x03);
	out2_level = 0;
	const uint8_t a = kbdc8042_8_r(nullptr, 1);
	const uint8_t b = kbdc8042_8_r(nullptr, 1);
	EXPECT_EQ(a & 0x03, 0x03);
	EXPECT_EQ((a ^ b) & 0x10, 0x10) << "refresh toggles";
	EXPECT_EQ(a & 0x20, 0);
	out2_level = 1;
	EXPECT_EQ(kbdc8042_8_r(nullptr, 1) & 0x20, 0x20);
}

TEST_F(kbdc_fixture, SixtyFourBitLanes)
{
	// lane 4 of unit 0 is port 0x64: a command there, status read back in lane 4 alone
	kbdc8042_64be_w(nullptr, 0, uint64_t(0xAA) << 24, 0x00000000ff000000ull);
	EXPECT_EQ(kbdc8042_64be_r(nullptr, 0, 0x00000000ff000000ull), uint64_t(0x1D) << 24)
	    << "output full, system, command, unlocked";
	EXPECT_EQ(kbdc8042_64be_r(nullptr, 0, 0xff00000000000000ull), uint64_t(0x55) << 56);
	// unit 1 repeats the ports; unaccessed lanes read 0
	kbdc8042_64be_w(nullptr, 1, uint64_t(0x20) << 24, 0x00000000ff000000ull);
	EXPECT_EQ(kbdc8042_64be_r(nullptr, 1, 0xff00000000000000ull), uint64_t(0x05) << 56);
}

TEST_F(kbdc_fixture, StateRoundTrip)
{
	kbdc8042_key(m.tm, 0x1E);
	kbdc8042_key(m.tm, 0x30);
	m.save();
	data();
	data();
	m.load();
	EXPECT_EQ(data(), 0x1E);
	EXPECT_EQ(data(), 0x30);
}

} // anonymous namespace
