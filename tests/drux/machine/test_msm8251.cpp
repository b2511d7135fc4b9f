// Two MSM8251s on a serial line, and the serial image device feeding one.
#include "statefile.h"

#include "drux/devices/serial.h"
#include "drux/machine/msm8251.h"
#include "emu/mconfig.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> rx_ready_b;
void rx_ready_w(running_device *, int state) { rx_ready_b.push_back(state); }
const msm8251_interface quiet = { nullptr, nullptr, nullptr };
const msm8251_interface with_rx = { nullptr, nullptr, rx_ready_w };

MCONFIG_START(pair_tokens)
	MCONFIG_MSM8251_ADD("a", quiet)
	MCONFIG_MSM8251_ADD("b", with_rx)
	MCONFIG_SERIAL_DEVICE_ADD("serial")
MCONFIG_END

TEST(SerialConnection, LinePairsAreCrossed)
{
	const std::pair<uint32_t, uint32_t> rows[] = {
		{ SERIAL_STATE_RTS, SERIAL_STATE_CTS },         { SERIAL_STATE_CTS, SERIAL_STATE_RTS },
		{ SERIAL_STATE_DSR, SERIAL_STATE_DTR },         { SERIAL_STATE_DTR, SERIAL_STATE_DSR },
		{ SERIAL_STATE_TX_DATA, SERIAL_STATE_RX_DATA }, { SERIAL_STATE_RX_DATA, SERIAL_STATE_TX_DATA },
		{ 0x3f, 0x3f }, { 0x15, 0x2a },
	};
	for (const auto &r : rows)
		EXPECT_EQ(serial_connection_cross(r.first), r.second) << r.first;
}

class Msm8251Pair : public ::testing::Test
{
protected:
	void SetUp() override
	{
		rx_ready_b.clear();
		m.boot();
		a = m.device("a");
		b = m.device("b");
		serial_connection_link(m, msm8251_get_serial_connection(a), msm8251_get_serial_connection(b));
	}
	// Mode: async, x16, 8 data bits, no parity, 1 stop bit.
	void program(running_device *uart, uint8_t mode = 0x4e, uint8_t command = 0x37)
	{
		msm8251_control_w(uart, 1, mode);
		msm8251_control_w(uart, 1, command);
	}
	// Clocks both USARTs (A's transmitter, B's receiver) until B has a
	// character; returns the clocks taken, or -1.
	int clock_until_received(int limit = 1000)
	{
		for (int n = 1; n <= limit; n++)
		{
			msm8251_transmit_clock(a);
			msm8251_receive_clock(b);
			if (msm8251_status_r(b, 1) & 0x02)
				return n;
		}
		return -1;
	}

	test_machine m{ pair_tokens };
	running_device *a = nullptr;
	running_device *b = nullptr;
};

TEST_F(Msm8251Pair, BytesPassAtTheProgrammedRate)
{
	program(a);
	program(b);
	EXPECT_EQ(msm8251_status_r(a, 1) & 0x05, 0x05);   // TxRDY, TxEMPTY
	const std::string text = "Hi!\xa5";
	size_t sent = 0;
	msm8251_data_w(a, 0, uint8_t(text[sent++]));
	msm8251_data_w(a, 0, uint8_t(text[sent++]));   // buffered behind the first
	EXPECT_EQ(msm8251_status_r(a, 1) & 0x05, 0x00);
	std::vector<int> clocks;
	std::string got;
	int since = 0;
	for (int n = 0; n < 2000 && got.size() < text.size(); n++)
	{
		msm8251_transmit_clock(a);
		msm8251_receive_clock(b);
		since++;
		if ((msm8251_status_r(a, 1) & 0x01) && sent < text.size())
			msm8251_data_w(a, 0, uint8_t(text[sent++]));
		if (msm8251_status_r(b, 1) & 0x02)
		{
			clocks.push_back(since);
			since = 0;
			got += char(msm8251_data_r(b, 0));
		}
	}
	ASSERT_EQ(clocks.size(), text.size());
	EXPECT_EQ(got, text);
	// the first stop bit is sampled in its middle: 9.5 bits of 16 clocks
	EXPECT_EQ(clocks[0], 9 * 16 + 8 + 1);
	// back to back: one frame of 10 bits each
	for (size_t i = 1; i < clocks.size(); i++)
		EXPECT_EQ(clocks[i], 160) << i;
	EXPECT_EQ(rx_ready_b.front(), 0);
	EXPECT_EQ(std::count(rx_ready_b.begin(), rx_ready_b.end(), 1), 4);
}

TEST_F(Msm8251Pair, ParityFramingAndOverrun)
{
	// A sends odd parity, B expects even: a parity error
	program(a, 0x5d);   // x1, 7 bits, parity enabled, odd
	program(b, 0x7d);   // x1, 7 bits, even
	msm8251_data_w(a, 0, 0x41);
	ASSERT_GT(clock_until_received(), 0);
	EXPECT_EQ(msm8251_status_r(b, 1) & 0x38, 0x08);
	msm8251_control_w(b, 1, 0x37);   // error reset
	EXPECT_EQ(msm8251_status_r(b, 1) & 0x38, 0x00);
	// two characters unread: overrun
	msm8251_data_w(a, 0, 0x01);
	ASSERT_GT(clock_until_received(), 0);
	msm8251_data_w(a, 0, 0x02);
	for (int n = 0; n < 40; n++)
	{
		msm8251_transmit_clock(a);
		msm8251_receive_clock(b);
	}
	EXPECT_EQ(msm8251_status_r(b, 1) & 0x10, 0x10);
	EXPECT_EQ(msm8251_data_r(b, 0), 0x02);
}

TEST_F(Msm8251Pair, ModemLinesCrossToThePeer)
{
	program(a, 0x4e, 0x00);
	program(b, 0x4e, 0x00);
	EXPECT_EQ(msm8251_status_r(b, 1) & 0x80, 0x00);
	msm8251_control_w(a, 1, 0x02);   // DTR on A: DSR on B
	EXPECT_EQ(msm8251_status_r(b, 1) & 0x80, 0x80);
	msm8251_control_w(a, 1, 0x20);   // RTS on A: CTS on B, DTR off
	EXPECT_EQ(msm8251_status_r(b, 1) & 0x80, 0x00);
	EXPECT_NE(msm8251_get_serial_connection(b)->input_state & SERIAL_STATE_CTS, 0u);
	// internal reset: the next control write is a mode word again
	msm8251_control_w(a, 1, 0x40);
	msm8251_control_w(b, 1, 0x40);
	program(a, 0x4f, 0x37);   // x64
	program(b, 0x4f, 0x37);
	msm8251_data_w(a, 0, 0x55);
	EXPECT_EQ(clock_until_received(2000), 9 * 64 + 32 + 1);
	EXPECT_EQ(msm8251_data_r(b, 0), 0x55);
}

// A receiver with nothing on its line sees it idle at mark: no characters,
// no framing errors (a break would give both).
TEST(Msm8251Serial, AnUnconnectedLineIdles)
{
	test_machine m(pair_tokens);
	m.boot();
	running_device *b = m.device("b");
	msm8251_control_w(b, 1, 0x4e);
	msm8251_control_w(b, 1, 0x37);
	for (int n = 0; n < 1000; n++)
		msm8251_receive_clock(b);
	EXPECT_EQ(msm8251_status_r(b, 1) & 0x3a, 0x00) << "RxRDY, PE, OE, FE";
}

// The serial image sends its file at 9600 baud, 8N1, into B.
TEST(Msm8251Serial, TheSerialImageSendsItsFile)
{
	media_env env;
	ASSERT_TRUE(env.write("line.txt", std::string("OK\n")));
	test_machine m(pair_tokens);
	m.start();
	struct clocker
	{
		static void tick(running_machine *, void *ptr, int32_t)
		{
			msm8251_receive_clock(static_cast<running_device *>(ptr));
		}
	};
	emu_timer *rxc = timer_alloc(m, clocker::tick, m.device("b"), __FILE__, __LINE__, "rxc");
	m.reset();
	image_init(m);
	running_device *b = m.device("b");
	running_device *serial = m.device("serial");
	msm8251_connect_to_serial_device(b, serial);
	ASSERT_EQ(image_load_existing(serial, "line.txt"), 0) << image_error(serial);
	msm8251_control_w(b, 1, 0x4e);
	msm8251_control_w(b, 1, 0x37);
	serial_device_setup(serial, 9600, 8, 1, SERIAL_PARITY_NONE);
	serial_device_set_transmit_state(serial, 1);

	timer_arm(rxc, attotime_in_hz(9600 * 16), 0, attotime_in_hz(9600 * 16));
	std::string got;
	const attotime bit = attotime_in_hz(9600);
	for (int step = 0; step < 40 && got.size() < 3; step++)
	{
		m.run_until(attotime_add(m.now(), attotime_multiply(bit, 10)));
		if (msm8251_status_r(b, 1) & 0x02)
			got += char(msm8251_data_r(b, 0));
	}
	EXPECT_EQ(got, "OK\n");
	image_unload_all(m);
}

} // namespace
