// The AY-3-1015 UART: characters of every word length, parity and stop bit
// setting through its own serial output looped to its input; frames driven
// by hand for parity and framing errors; overrun, the status enable, the
// external reset, a full transmit buffer and both clocks stopped at 0 Hz.
#include "chipmachine.h"

#include "emu/machine/ay31015.h"
#include "emu/mconfig.h"

namespace {

constexpr double kClock = 16 * 9600.0;   // 9,600 baud
bool loop_back = true;

void so_changed(running_device *device, int state)
{
	chip_events.push_back({ "so", state });
	if (loop_back)
		ay31015_set_input_pin(device, 20, state);
}

void dav_changed(running_device *, int state) { chip_events.push_back({ "dav", state }); }

const ay31015_config uart_config = { AY_3_1015, kClock, kClock, DEVCB_LINE(so_changed), DEVCB_LINE(dav_changed) };

MCONFIG_START(uart_tokens)
	MCONFIG_DEVICE_ADD("uart", AY31015, 0)
	MCONFIG_DEVICE_CONFIG(uart_config)
MCONFIG_END

attotime bits(double n) { return attotime_make(0, attoseconds_t(n * ATTOSECONDS_PER_SECOND / 9600)); }

struct ay31015_fixture : ::testing::Test
{
	ay31015_fixture() { loop_back = true; }
	chip_machine m{ uart_tokens };
	running_device *uart = m.device("uart");

	void pin(int p, int level) { ay31015_set_input_pin(uart, p, level); }
	// The control word: word length 5-8, parity 0 none, 1 odd, 2 even; two stop bits.
	void control(int length, int parity, bool two_stops)
	{
		pin(34, 0);
		pin(37, (length - 5) & 1);
		pin(38, (length - 5) >> 1);
		pin(36, two_stops);
		pin(39, parity == 2);
		pin(35, parity == 0);
		pin(34, 1);
	}
	int status(int p)
	{
		pin(16, 0);
		const int level = ay31015_get_output_pin(uart, p);
		pin(16, 1);
		return level;
	}
	void read_clear()
	{
		pin(18, 0);
		pin(18, 1);
	}
	// Drives the serial input with the frame's bits, bit 0 first, one bit
	// each, then back to mark unless held.
	void drive(const std::vector<int> &frame, bool hold = false)
	{
		for (int b : frame)
		{
			pin(20, b);
			m.run_for(bits(1));
		}
		if (!hold)
			pin(20, 1);
	}
};

TEST_F(ay31015_fixture, EveryFormatThroughTheLoop)
{
	EXPECT_EQ(status(22), 1) << "transmit buffer empty at power-on";
	EXPECT_EQ(ay31015_get_output_pin(uart, 25), 1) << "the line idles at mark";
	// clang-format off
	const struct { int length, parity; bool two; uint8_t sent, got; double frame; } cases[] = {
		{ 8, 0, false, 0xa5, 0xa5, 10 },
		{ 7, 2, false, 0xd3, 0x53, 10 },
		{ 7, 1, true,  0x53, 0x53, 11 },
		{ 6, 1, false, 0xff, 0x3f, 9 },
		{ 5, 0, true,  0x1b, 0x1b, 7.5 },
		{ 8, 2, true,  0x00, 0x00, 12 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.length) + " bits, parity " + std::to_string(c.parity));
		control(c.length, c.parity, c.two);
		chip_events.clear();
		ay31015_set_transmit_data(uart, c.sent);
		EXPECT_EQ(status(22), 1) << "the idle transmitter took the buffer";
		EXPECT_EQ(status(24), 0) << "a character is going out";
		// the character arrives in the middle of its first stop bit
		const double arrives = 1 + c.length + (c.parity ? 1 : 0) + 0.5;
		m.run_for(bits(arrives - 0.2));
		EXPECT_EQ(status(19), 0);
		m.run_for(bits(0.4));
		EXPECT_EQ(status(19), 1);
		EXPECT_EQ(ay31015_get_received_data(uart), c.got);
		EXPECT_EQ(status(13), 0) << "parity";
		EXPECT_EQ(status(14), 0) << "framing";
		EXPECT_EQ(status(15), 0) << "overrun";
		// the transmitter ends after its stop bits
		m.run_for(bits(c.frame - arrives - 0.4));
		EXPECT_EQ(status(24), 0);
		m.run_for(bits(0.4));
		EXPECT_EQ(status(24), 1);
		read_clear();
		EXPECT_EQ(status(19), 0);
		EXPECT_EQ(chip_values("dav"), (std::vector<int>{ 1, 0 }));
	}
}

TEST_F(ay31015_fixture, ParityAndFramingErrorsOfDrivenFrames)
{
	loop_back = false;
	control(8, 1, false);
	// 0x01 has one 1: odd parity is 0, so 1 is wrong
	drive({ 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1 });
	EXPECT_EQ(status(19), 1);
	EXPECT_EQ(ay31015_get_received_data(uart), 0x01);
	EXPECT_EQ(status(13), 1) << "parity error";
	EXPECT_EQ(status(14), 0);
	read_clear();
	m.run_for(bits(2));
	drive({ 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, true);   // right parity, stop bit 0, then space
	EXPECT_EQ(status(13), 0);
	EXPECT_EQ(status(14), 1) << "framing error";
	read_clear();
	// the line held at space: no new character until mark and a new start edge
	m.run_for(bits(20));
	EXPECT_EQ(status(19), 0);
	// a glitch shorter than half a bit is no start bit
	pin(20, 1);
	m.run_for(bits(2));
	pin(20, 0);
	m.run_for(bits(0.3));
	pin(20, 1);
	m.run_for(bits(15));
	EXPECT_EQ(status(19), 0);
}

TEST_F(ay31015_fixture, OverrunWhenDataAvailableWasNotReset)
{
	control(8, 0, false);
	ay31015_set_transmit_data(uart, 0x11);
	m.run_for(bits(11));
	ay31015_set_transmit_data(uart, 0x22);
	m.run_for(bits(11));
	EXPECT_EQ(ay31015_get_received_data(uart), 0x22);
	EXPECT_EQ(status(15), 1);
	read_clear();
	ay31015_set_transmit_data(uart, 0x33);
	m.run_for(bits(11));
	EXPECT_EQ(ay31015_get_received_data(uart), 0x33);
	EXPECT_EQ(status(15), 0);
}

// The shift register and the buffer hold two characters; a third written
// while the buffer is full is not taken.
TEST_F(ay31015_fixture, FullBufferTakesNothing)
{
	control(8, 0, false);
	ay31015_set_transmit_data(uart, 0x41);
	ay31015_set_transmit_data(uart, 0x42);
	EXPECT_EQ(status(22), 0);
	ay31015_set_transmit_data(uart, 0x43);
	m.run_for(bits(10.6));
	EXPECT_EQ(ay31015_get_received_data(uart), 0x41);
	read_clear();
	EXPECT_EQ(status(22), 1) << "the second character went into the shift register";
	m.run_for(bits(10));
	EXPECT_EQ(ay31015_get_received_data(uart), 0x42);
	read_clear();
	m.run_for(bits(20));
	EXPECT_EQ(status(19), 0) << "the third never went out";
}

TEST_F(ay31015_fixture, StatusEnableResetAndStoppedClocks)
{
	control(8, 0, false);
	EXPECT_EQ(ay31015_get_output_pin(uart, 22), 0) << "status pins float without SWE";

	// transmitter clock at 0: the buffer waits, the line stays at mark
	ay31015_set_transmitter_clock(uart, 0);
	ay31015_set_transmit_data(uart, 0x5a);
	m.run_for(bits(20));
	EXPECT_EQ(status(22), 0);
	EXPECT_EQ(ay31015_get_output_pin(uart, 25), 1);
	ay31015_set_transmitter_clock(uart, kClock);
	// receiver clock at 0 in the middle of the character: it waits too
	m.run_for(bits(5));
	ay31015_set_receiver_clock(uart, 0);
	m.run_for(bits(20));
	EXPECT_EQ(status(19), 0);
	ay31015_set_receiver_clock(uart, kClock);
	m.run_for(bits(6));
	EXPECT_EQ(status(19), 1);

	// external reset: flags cleared, the transmitter empty and idle
	ay31015_set_transmit_data(uart, 0x77);
	m.run_for(bits(3));
	pin(21, 1);
	pin(21, 0);
	EXPECT_EQ(status(19), 0);
	EXPECT_EQ(status(22), 1);
	EXPECT_EQ(status(24), 1);
	EXPECT_EQ(ay31015_get_output_pin(uart, 25), 1);
}

} // namespace
