// The MC6850 ACIA: characters out on the transmit line at the clock's bit
// rate, characters in from the receive line on an external clock, the
// status flags and interrupts, master reset and the saved state.
#include "chipmachine.h"

#include "emu/machine/acia6850.h"
#include "emu/mconfig.h"
#include "emu/timer.h"

namespace {

int rx_level = 1;
int cts_level = 0;
std::vector<std::pair<double, int>> tx_edges;
int read_rx(running_device *) { return rx_level; }
int read_cts(running_device *) { return cts_level; }
void write_tx(running_device *d, int state)
{
	tx_edges.push_back({ attotime_to_double(timer_current_time(d->machine)), state });
}
void irq(running_device *, int state) { chip_events.push_back({ "irq", state }); }

// 16000 Hz: 1000 bits per second at divide by 16
const acia6850_interface wired = { 16000, 0, DEVCB_LINE(read_rx), DEVCB_LINE(write_tx), DEVCB_LINE(read_cts),
	                               DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(irq) };

MCONFIG_START(acia_tokens)
	MCONFIG_DEVICE_ADD("acia", ACIA6850, 0)
	MCONFIG_DEVICE_CONFIG(wired)
	MCONFIG_DEVICE_ADD("bare", ACIA6850, 0)
MCONFIG_END

struct acia_fixture : ::testing::Test
{
	chip_machine m{ acia_tokens };
	running_device *acia = m.device("acia");
	acia_fixture()
	{
		tx_edges.clear();
		rx_level = 1;
		cts_level = 0;
	}

	// The transmit line's level at a time.
	int tx_at(double t) const
	{
		int level = 1;
		for (const auto &e : tx_edges)
			if (e.first <= t)
				level = e.second;
		return level;
	}

	// The transmit line in the middle of each of n bit times (1 ms) from t0.
	std::vector<int> tx_bits(double t0, int n) const
	{
		std::vector<int> bits;
		for (int i = 0; i < n; i++)
			bits.push_back(tx_at(t0 + 0.0005 + i * 0.001));
		return bits;
	}

	// A frame on the receive line, one external clock per bit (divide 1).
	void receive(const std::vector<int> &bits)
	{
		for (int bit : bits)
		{
			rx_level = bit;
			acia6850_receive_clock(acia);
		}
		rx_level = 1;
	}
};

std::vector<int> frame_8n1(uint8_t byte)
{
	std::vector<int> bits = { 0 };
	for (int i = 0; i < 8; i++)
		bits.push_back((byte >> i) & 1);
	bits.push_back(1);
	return bits;
}

TEST_F(acia_fixture, TransmitsBitByBitAndInterruptsOnAnEmptyRegister)
{
	acia6850_ctrl_w(acia, 0, 0x03);
	EXPECT_EQ(acia6850_stat_r(acia, 0), 0x02);
	acia6850_ctrl_w(acia, 0, 0x20 | 0x1c | 0x01);   // TDRE interrupt, 8O1, divide 16
	EXPECT_EQ(chip_values("irq"), std::vector<int>{ 1 });
	acia6850_data_w(acia, 0, 0x4d);
	EXPECT_EQ(acia6850_stat_r(acia, 0), 0x00);
	m.run_until(usec(20000));
	// start bit at the first bit time (1 ms), then LSB first, odd parity, stop
	const double t0 = tx_edges.front().first;
	EXPECT_NEAR(t0, 0.001, 1e-6);
	EXPECT_EQ(tx_bits(t0, 11), (std::vector<int>{ 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 1 }));
	EXPECT_EQ(chip_values("irq"), (std::vector<int>{ 1, 0, 1 }));

	// CTS high holds the transmitter and hides TDRE
	cts_level = 1;
	EXPECT_EQ(acia6850_stat_r(acia, 0), 0x08);
	acia6850_data_w(acia, 0, 0x55);
	const size_t edges = tx_edges.size();
	m.run_for(usec(20000));
	EXPECT_EQ(tx_edges.size(), edges);
}

TEST_F(acia_fixture, ReceivesOnTheExternalClockWithItsFlags)
{
	acia6850_ctrl_w(acia, 0, 0x03);
	acia6850_ctrl_w(acia, 0, 0x80 | 0x14);   // receive interrupt, 8N1, divide 1
	chip_events.clear();
	receive(frame_8n1(0xa7));
	EXPECT_EQ(acia6850_stat_r(acia, 0), 0x80 | 0x02 | 0x01);
	EXPECT_EQ(acia6850_data_r(acia, 0), 0xa7);
	EXPECT_EQ(acia6850_stat_r(acia, 0), 0x02);
	EXPECT_EQ(chip_values("irq"), (std::vector<int>{ 1, 0 }));

	// a second character before the first is read: overrun after that read
	receive(frame_8n1(0x11));
	receive(frame_8n1(0x22));
	EXPECT_EQ(acia6850_stat_r(acia, 0) & 0x21, 0x01);
	EXPECT_EQ(acia6850_data_r(acia, 0), 0x11);
	EXPECT_EQ(acia6850_stat_r(acia, 0) & 0xa1, 0xa0);
	acia6850_data_r(acia, 0);
	EXPECT_EQ(acia6850_stat_r(acia, 0) & 0xa1, 0x00);

	// a low stop bit is a framing error
	std::vector<int> bad = frame_8n1(0x33);
	bad.back() = 0;
	receive(bad);
	receive({ 1 });
	EXPECT_EQ(acia6850_stat_r(acia, 0) & 0x11, 0x11);

	// 7 bits, even parity: a wrong parity bit
	acia6850_ctrl_w(acia, 0, 0x03);
	acia6850_ctrl_w(acia, 0, 0x08);   // 7E1
	receive({ 0, 1, 0, 0, 0, 0, 0, 0, /* parity */ 0, 1 });
	EXPECT_EQ(acia6850_stat_r(acia, 0) & 0x41, 0x41);
	EXPECT_EQ(acia6850_data_r(acia, 0), 0x01);

	// a chip without routines: an idle line, nothing received, nothing called
	running_device *bare = m.device("bare");
	acia6850_ctrl_w(bare, 0, 0x03);
	acia6850_ctrl_w(bare, 0, 0x94);
	for (int i = 0; i < 20; i++)
		acia6850_receive_clock(bare);
	EXPECT_EQ(acia6850_stat_r(bare, 0), 0x02);
}

// A word length changed in the middle of a character ends that character
// at the new length; the next one is sent and received whole.
TEST_F(acia_fixture, AWordLengthChangedMidCharacter)
{
	// receive: 7 of 8 data bits, then 7E1 from the eighth on
	acia6850_ctrl_w(acia, 0, 0x03);
	acia6850_ctrl_w(acia, 0, 0x14);   // 8N1, divide 1
	receive({ 0, 1, 1, 1, 1, 0, 0, 0 });
	acia6850_ctrl_w(acia, 0, 0x08);   // 7E1
	receive({ 0, /* parity */ 0, 1 });
	EXPECT_EQ(acia6850_stat_r(acia, 0) & 0x01, 0x01);
	acia6850_data_r(acia, 0);
	receive({ 0, 1, 0, 0, 0, 0, 0, 1, /* parity */ 0, 1 });
	EXPECT_EQ(acia6850_stat_r(acia, 0) & 0x71, 0x01);
	EXPECT_EQ(acia6850_data_r(acia, 0), 0x41);

	// transmit: 7E1 from the eighth data bit of an 8N1 character on
	acia6850_ctrl_w(acia, 0, 0x03);
	tx_edges.clear();
	acia6850_ctrl_w(acia, 0, 0x15);   // 8N1, divide 16
	acia6850_data_w(acia, 0, 0x0f);
	m.run_until(usec(3000));
	acia6850_data_w(acia, 0, 0x41);
	m.run_until(usec(8500));            // 7 data bits out
	acia6850_ctrl_w(acia, 0, 0x09);   // 7E1, divide 16
	m.run_until(usec(30000));
	const double t0 = tx_edges.front().first;
	EXPECT_NEAR(t0, 0.001, 1e-6);
	EXPECT_EQ(tx_bits(t0, 21), (std::vector<int>{ 0, 1, 1, 1, 1, 0, 0, 0, 0, /* parity */ 0, 1,
	                                              0, 1, 0, 0, 0, 0, 0, 1, /* parity */ 0, 1 }));
}

TEST_F(acia_fixture, ATransmissionInProgressIsSavedAndLoaded)
{
	acia6850_ctrl_w(acia, 0, 0x03);
	acia6850_ctrl_w(acia, 0, 0x15);
	acia6850_data_w(acia, 0, 0x0f);
	m.run_until(usec(3500));
	m.save();
	m.run_until(usec(20000));
	const auto first = tx_edges;
	acia6850_ctrl_w(acia, 0, 0x03);
	m.load();
	tx_edges.erase(std::remove_if(tx_edges.begin(), tx_edges.end(), [](const auto &e) { return e.first > 0.0035; }),
	               tx_edges.end());
	m.run_until(usec(20000));
	ASSERT_EQ(tx_edges.size(), first.size());
	for (size_t i = 0; i < first.size(); i++)
	{
		EXPECT_NEAR(tx_edges[i].first, first[i].first, 1e-9) << i;
		EXPECT_EQ(tx_edges[i].second, first[i].second) << i;
	}
}

} // namespace
