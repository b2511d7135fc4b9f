// The Z80 SIO: register orders and pointers, transmit and receive with
// their interrupts and vectors, modem lines, and the saved state.
#include "chipmachine.h"

#include "emu/cpu/z80/z80daisy.h"
#include "emu/machine/z80sio.h"
#include "emu/mconfig.h"

#include <deque>

namespace {

std::deque<int> rx_queue;
void irq(running_device *, int state) { chip_events.push_back({ "irq", state }); }
void dtr(running_device *, int channel, int state) { chip_events.push_back({ "dtr" + std::to_string(channel), state }); }
void rts(running_device *, int channel, int state) { chip_events.push_back({ "rts" + std::to_string(channel), state }); }
void tx(running_device *, int channel, uint8_t data) { chip_events.push_back({ "tx" + std::to_string(channel), data }); }
int poll(running_device *, int)
{
	if (rx_queue.empty())
		return -1;
	const int data = rx_queue.front();
	rx_queue.pop_front();
	return data;
}

const z80sio_interface wired = { irq, dtr, rts, nullptr, tx, poll };

// 160000 Hz x1: 10 bits are 62.5 us
MCONFIG_START(sio_tokens)
	MCONFIG_DEVICE_ADD("sio", Z80SIO, 160000)
	MCONFIG_DEVICE_CONFIG(wired)
	MCONFIG_DEVICE_ADD("bare", Z80SIO, 160000)
MCONFIG_END

struct sio_fixture : ::testing::Test
{
	chip_machine m{ sio_tokens };
	running_device *sio = m.device("sio");
	sio_fixture() { rx_queue.clear(); }

	void wr(int channel, int reg, uint8_t data)
	{
		z80sio_c_w(sio, channel, uint8_t(reg));
		z80sio_c_w(sio, channel, data);
	}
};

TEST_F(sio_fixture, TransmitInterruptsWithTheCauseInTheVector)
{
	wr(1, 2, 0x40);                    // vector
	wr(1, 1, 0x04);                    // status affects vector
	wr(0, 1, 0x02);                    // A transmit interrupts
	chip_events.clear();
	z80sio_ba_cd_w(sio, 0, 'H');       // A data
	EXPECT_EQ(z80sio_c_r(sio, 0) & 0x04, 0);
	m.run_until(usec(60));
	EXPECT_TRUE(chip_values("tx0").empty());
	m.run_until(usec(70));
	EXPECT_EQ(chip_values("tx0"), std::vector<int>{ 'H' });
	EXPECT_EQ(z80sio_c_r(sio, 0), 0x04 | 0x02);   // empty, interrupt pending
	z80sio_c_w(sio, 1, 2);
	EXPECT_EQ(z80sio_c_r(sio, 1), 0x48);          // A transmit: cause 4
	EXPECT_EQ(daisy_state(sio), DAISY_PENDING);
	EXPECT_EQ(daisy_ack(sio), 0x48);
	EXPECT_EQ(daisy_state(sio), DAISY_IN_SERVICE);
	daisy_reti(sio);
	EXPECT_EQ(daisy_state(sio), 0);
	EXPECT_EQ(chip_values("irq"), (std::vector<int>{ 1, 0 }));
}

TEST_F(sio_fixture, ReceiveModemLinesAndRegisterOrders)
{
	wr(1, 2, 0x20);
	wr(1, 1, 0x04 | 0x18);             // B: every character interrupts
	wr(1, 3, 0x01);                    // receiver on
	rx_queue = { 0x5a };
	m.run_for(usec(70));
	EXPECT_EQ(z80sio_cd_ba_r(sio, 3) & 0x01, 0x01);   // B control: RR0
	EXPECT_EQ(daisy_ack(sio), 0x24);                    // B receive: cause 2
	EXPECT_EQ(z80sio_ba_cd_r(sio, 2), 0x5a);          // B data
	daisy_reti(sio);
	EXPECT_EQ(z80sio_d_r(sio, 1), 0x5a);
	EXPECT_EQ(z80sio_c_r(sio, 1) & 0x01, 0x00);

	// WR5: DTR and RTS changes reach their routines
	chip_events.clear();
	wr(0, 5, 0x82);
	wr(0, 5, 0x80);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "dtr0", 1 }, { "rts0", 1 }, { "rts0", 0 } }));
	// CTS with external/status interrupts on
	wr(0, 1, 0x01);
	z80sio_set_cts(sio, 0, 1);
	EXPECT_EQ(z80sio_c_r(sio, 0) & 0x20, 0x20);
	EXPECT_EQ(daisy_state(sio), DAISY_PENDING);
	z80sio_c_w(sio, 0, 0x10);          // reset external/status interrupts
	EXPECT_EQ(daisy_state(sio), 0);

	// a chip without an interface
	running_device *bare = m.device("bare");
	z80sio_c_w(bare, 0, 0x01);
	z80sio_c_w(bare, 0, 0x02);
	z80sio_d_w(bare, 0, 0x41);
	m.run_for(usec(100));
	EXPECT_EQ(daisy_state(bare), DAISY_PENDING);
}

TEST_F(sio_fixture, APendingTransmitIsSavedAndLoaded)
{
	wr(0, 1, 0x02);
	z80sio_d_w(sio, 0, 'Z');
	m.run_until(usec(30));
	m.save();
	m.run_until(usec(100));
	EXPECT_EQ(chip_values("tx0"), std::vector<int>{ 'Z' });
	m.load();
	chip_events.clear();
	m.run_until(usec(100));
	EXPECT_EQ(chip_values("tx0"), std::vector<int>{ 'Z' });
	EXPECT_EQ(daisy_state(sio), DAISY_PENDING);
}

} // namespace
