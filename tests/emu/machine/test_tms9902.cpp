// The TMS9902 on a CRU bus of the test: the register loading order, the
// transmitter with its CTS/RTS handshake, the receiver's overrun and the
// interval timer.
#include "chipmachine.h"

#include "emu/machine/tms9902.h"
#include "emu/mconfig.h"

namespace {

void on_int(running_device *, int state) { chip_events.push_back({ "int", state }); }
void on_rts(running_device *, int state) { chip_events.push_back({ "rts", state }); }
void on_brk(running_device *, int state) { chip_events.push_back({ "brk", state }); }
void on_xmit(running_device *, int data) { chip_events.push_back({ "xmit", data }); }

const tms9902_interface wired = { 3000000.0, on_int, on_rts, on_brk, on_xmit };

MCONFIG_START(tms9902_tokens)
	MCONFIG_DEVICE_ADD("tms9902", TMS9902, 0)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

struct tms9902_test : ::testing::Test
{
	chip_machine m{ tms9902_tokens };
	running_device *chip = m.device("tms9902");

	tms9902_test() { chip_events.clear(); }
	void bit(int n, int v) { tms9902_cru_w(chip, offs_t(n), uint8_t(v)); }
	void bits(int first, int count, int value)
	{
		for (int i = 0; i < count; i++)
			bit(first + i, (value >> i) & 1);
	}
	int read_bit(int n) { return (tms9902_cru_r(chip, offs_t(n / 8)) >> (n & 7)) & 1; }
	// Control register (RCL in bits 0-1, CLK4M in bit 3; bit 7 ends it),
	// interval register, then both rate registers, as software does after
	// a reset.
	void setup(int rcl, int tmr, int clk4m = 0)
	{
		bits(0, 8, rcl | (clk4m << 3));
		bits(0, 8, tmr);
		bits(0, 11, 0x1a1);
	}
	void send(int c) { bits(0, 8, c); }
};

TEST_F(tms9902_test, ResetLeavesAllLoadFlagsAndEmptyTransmitter)
{
	EXPECT_EQ(read_bit(30), 1);
	EXPECT_EQ(read_bit(22), 1);   // XBRE
	EXPECT_EQ(read_bit(23), 1);   // XSRE
	setup(3, 0);
	EXPECT_EQ(read_bit(30), 0);
	// Bit 31, whatever its value, resets the chip and sets the flags again.
	for (int v : { 0, 1 })
	{
		SCOPED_TRACE(v);
		setup(3, 0);
		bit(16, 1);
		bit(19, 1);
		chip_events.clear();
		bit(31, v);
		EXPECT_EQ(read_bit(30), 1);
		EXPECT_EQ(read_bit(26), 0);   // RTS dropped
		EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "int", 0 }, { "rts", 0 }, { "brk", 0 } }));
		// The next data bits load the control register, not the buffer.
		send(0xff);
		EXPECT_TRUE(chip_values("xmit").empty());
	}
}

TEST_F(tms9902_test, TransmitsMaskedToTheCharacterLength)
{
	tms9902_set_cts(chip, 1);
	// clang-format off
	const struct { int rcl; int sent; int want; } cases[] = {
		{ 0, 0xff, 0x1f }, { 1, 0xff, 0x3f }, { 2, 0xc5, 0x45 }, { 3, 0xa5, 0xa5 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.rcl);
		bit(31, 1);
		setup(c.rcl, 0);
		bit(16, 1);
		chip_events.clear();
		send(c.sent);
		EXPECT_EQ(chip_values("xmit"), (std::vector<int>{ c.want }));
		EXPECT_EQ(read_bit(22), 1);
		EXPECT_EQ(read_bit(23), 1);
	}
}

TEST_F(tms9902_test, CharacterWaitsForClearToSend)
{
	setup(3, 0);
	bit(16, 1);
	EXPECT_EQ(read_bit(26), 1);
	chip_events.clear();
	send(0x41);
	EXPECT_TRUE(chip_values("xmit").empty());
	EXPECT_EQ(read_bit(22), 0);   // waiting in XBR
	tms9902_set_cts(chip, 1);
	EXPECT_EQ(chip_values("xmit"), (std::vector<int>{ 0x41 }));
	EXPECT_EQ(read_bit(22), 1);
	EXPECT_EQ(read_bit(29), 1);   // DSCH
	EXPECT_EQ(read_bit(28), 1);

	// Without RTS nothing goes either, even with CTS up; RTS then sends it.
	bit(16, 0);
	EXPECT_EQ(read_bit(26), 0);
	chip_events.clear();
	send(0x42);
	EXPECT_TRUE(chip_values("xmit").empty());
	bit(16, 1);
	EXPECT_EQ(chip_values("xmit"), (std::vector<int>{ 0x42 }));
}

TEST_F(tms9902_test, RtsDropsAfterTheLastCharacterOnceRtsonIsCleared)
{
	setup(3, 0);
	bit(16, 1);
	send(0x55);   // CTS low: waits
	chip_events.clear();
	bit(16, 0);   // buffer still full: RTS stays up
	EXPECT_EQ(read_bit(26), 1);
	tms9902_set_cts(chip, 1);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "xmit", 0x55 }, { "rts", 0 } }));
}

TEST_F(tms9902_test, ReceiverOverrunAndAcknowledge)
{
	setup(3, 0);
	tms9902_receive_byte(chip, 0x31);
	EXPECT_EQ(read_bit(21), 1);   // RBRL
	EXPECT_EQ(read_bit(9), 0);
	tms9902_receive_byte(chip, 0x32);   // before RIENB: overrun
	EXPECT_EQ(read_bit(9), 1);
	EXPECT_EQ(read_bit(11), 1);
	EXPECT_EQ(tms9902_cru_r(chip, 1), 0x0a);
	EXPECT_EQ(tms9902_cru_r(chip, 0), 0x32);
	EXPECT_TRUE(chip_values("int").empty());

	// Writing bit 18 acknowledges; with RIENB set the next one interrupts.
	bit(18, 1);
	EXPECT_EQ(read_bit(21), 0);
	tms9902_receive_byte(chip, 0x33);
	EXPECT_EQ(chip_values("int"), (std::vector<int>{ 1 }));
	EXPECT_EQ(read_bit(16), 1);
	EXPECT_EQ(read_bit(31), 1);
	bit(18, 1);
	EXPECT_EQ(chip_values("int"), (std::vector<int>{ 1, 0 }));
}

TEST_F(tms9902_test, IntervalTimerElapsesAndFlagsAnError)
{
	// 3 MHz / 3 = 1 MHz: 64 us a count, 10 counts = 640 us a period.
	setup(3, 10);
	bit(20, 1);
	m.run_for(usec(630));
	EXPECT_EQ(read_bit(25), 0);
	m.run_for(usec(20));
	EXPECT_EQ(read_bit(25), 1);
	EXPECT_EQ(read_bit(24), 0);
	EXPECT_EQ(read_bit(19), 1);
	EXPECT_EQ(chip_values("int"), (std::vector<int>{ 1 }));
	m.run_for(usec(640));   // the second period without a bit 20 write
	EXPECT_EQ(read_bit(24), 1);
	bit(20, 1);
	EXPECT_EQ(read_bit(24), 0);
	EXPECT_EQ(read_bit(25), 0);

	// CLK4M divides by 4: 853 us a period.
	bit(31, 1);
	setup(3, 10, 1);
	bit(20, 0);
	m.run_for(usec(840));
	EXPECT_EQ(read_bit(25), 0);
	m.run_for(usec(20));
	EXPECT_EQ(read_bit(25), 1);

	// TMR 0 stops it.
	bit(13, 1);
	bits(0, 8, 0);
	bit(20, 0);
	m.run_for(usec(5000));
	EXPECT_EQ(read_bit(25), 0);
}

TEST_F(tms9902_test, DataSetChangesAndBreak)
{
	setup(3, 0);
	bit(21, 1);
	tms9902_set_dsr(chip, 1);
	EXPECT_EQ(read_bit(27), 1);
	EXPECT_EQ(read_bit(20), 1);
	EXPECT_EQ(chip_values("int"), (std::vector<int>{ 1 }));
	tms9902_set_dsr(chip, 5);   // unchanged level
	bit(21, 1);
	EXPECT_EQ(read_bit(29), 0);
	EXPECT_EQ(chip_values("int"), (std::vector<int>{ 1, 0 }));

	// Break with an empty transmitter, RTS and CTS.
	tms9902_set_cts(chip, 1);
	bit(16, 1);
	chip_events.clear();
	bit(17, 1);
	EXPECT_EQ(chip_values("brk"), (std::vector<int>{ 1 }));
	send(0x20);   // held while the break goes on
	EXPECT_TRUE(chip_values("xmit").empty());
	bit(17, 0);
	EXPECT_EQ(chip_values("xmit"), (std::vector<int>{ 0x20 }));
}

} // namespace
