// The 68681 DUART: its channels' mode pointer, commands, transmit and
// receive FIFO, interrupt status and mask, input and output ports, the
// counter/timer, and saved state.
#include "chipmachine.h"

#include "emu/machine/duart68681.h"
#include "emu/mconfig.h"

namespace {

uint8_t ip_pins = 0x25;

// State and vector share one value: 0x140 is the line asserted with vector 0x40, 0x040 the same
// vector with the line released.
void irq_out(running_device *, int state, uint8_t vector) { chip_events.push_back({ "irq", state << 8 | vector }); }
void tx_out(running_device *, int channel, uint8_t data) { chip_events.push_back({ channel ? "txb" : "txa", data }); }
uint8_t ip_in(running_device *) { return ip_pins; }
void op_out(running_device *, uint8_t data) { chip_events.push_back({ "op", data }); }

const duart68681_config wired = { irq_out, tx_out, ip_in, op_out, 500000, 500000, 1000000, 1000000 };

MCONFIG_START(duart_tokens)
	MCONFIG_DEVICE_ADD("duart", DUART68681, 3686400)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

MCONFIG_START(bare_duart_tokens)
	MCONFIG_DEVICE_ADD("duart", DUART68681, 3686400)
MCONFIG_END

enum { MRA = 0, SRA = 1, CRA = 2, THRA = 3, ACR = 4, ISR = 5, IMR = 5, CTUR = 6, CTLR = 7, MRB = 8, SRB = 9,
	   CRB = 10, THRB = 11, IVR = 12, IP = 13, OPSET = 14, STARTCT = 14, OPCLR = 15, STOPCT = 15 };

struct duart_test : ::testing::Test
{
	void SetUp() override
	{
		ip_pins = 0x25;
		// The machine is built before SetUp runs, so the reset's output write is already recorded.
		// It is checked and dropped here, leaving the tests to compare only their own events.
		EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "op", 0xff } })) << "the pins high after reset";
		chip_events.clear();
	}
	chip_machine m{ duart_tokens };
	running_device *duart = m.device("duart");
	// Reads and writes at one number reach different registers: 5 reads ISR but writes IMR, 3
	// reads the receive FIFO but writes the transmitter, and 14 and 15 start and stop the counter
	// when read but set and clear output bits when written.
	uint8_t r(int reg) { return duart68681_r(duart, uint32_t(reg)); }
	void w(int reg, uint8_t data) { duart68681_w(duart, uint32_t(reg), data); }
};

TEST_F(duart_test, ModeRegisterPointerMovesToMr2UntilItsResetCommand)
{
	w(MRA, 0x13);
	w(MRA, 0x07);
	w(MRA, 0x99);   // stays on MR2A
	w(CRA, 0x10);
	// Reads move the pointer too: the first gives MR1 and the next MR2, where 0x99 had replaced
	// 0x07.
	EXPECT_EQ(r(MRA), 0x13);
	EXPECT_EQ(r(MRA), 0x99);
	w(CRB, 0x10);
	w(MRB, 0x42);
	w(CRB, 0x10);
	EXPECT_EQ(r(MRB), 0x42) << "channel B has its own pair";
	EXPECT_EQ(r(IVR), 0x0f) << "the vector after reset";
}

TEST_F(duart_test, TransmitGoesOutOnlyWhenEnabledAndRaisesTxRdy)
{
	EXPECT_EQ(r(SRA) & 0x0c, 0);
	// This byte is dropped, not held until the transmitter is on: the list below has a single txa
	// event, though 0x41 is written twice.
	w(THRA, 0x41);
	EXPECT_TRUE(chip_events.empty()) << "the transmitter is off after reset";
	w(CRA, 0x04);   // transmitter on
	EXPECT_EQ(r(SRA) & 0x0c, 0x0c);
	w(THRA, 0x41);
	w(CRB, 0x04);
	w(THRB, 0x42);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "txa", 0x41 }, { "txb", 0x42 } }));
	EXPECT_EQ(r(ISR) & 0x11, 0x11);
	w(CRA, 0x08);   // off again
	EXPECT_EQ(r(SRA) & 0x04, 0);
	EXPECT_EQ(r(ISR) & 0x01, 0);
}

TEST_F(duart_test, ReceiveFifoOfThreeThenOverrun)
{
	duart68681_rx_data(duart, 0, 'x');
	EXPECT_EQ(r(SRA) & 0x01, 0) << "the receiver is off after reset";
	w(CRA, 0x01);
	for (uint8_t c : { 'a', 'b', 'c' })
		duart68681_rx_data(duart, 0, c);
	EXPECT_EQ(r(SRA) & 0x13, 0x03) << "RxRDY and FFULL";
	EXPECT_EQ(m.tm.log_text().find("68681: FIFO overflow"), std::string::npos);
	// The fourth character overwrites the third, so 'c' is lost and the reads give a, b, d. The
	// overrun bit outlasts those reads and needs command 0x40 to clear.
	duart68681_rx_data(duart, 0, 'd');
	EXPECT_EQ(r(SRA) & 0x10, 0x10) << "overrun";
	EXPECT_NE(m.tm.log_text().find("68681: FIFO overflow\n"), std::string::npos);
	EXPECT_EQ(r(THRA), 'a');
	EXPECT_EQ(r(THRA), 'b');
	EXPECT_EQ(r(THRA), 'd') << "the newest character took the last place";
	EXPECT_EQ(r(SRA) & 0x03, 0);
	EXPECT_EQ(r(THRA), 0) << "an empty FIFO";
	w(CRA, 0x40);
	EXPECT_EQ(r(SRA) & 0x10, 0) << "error reset";
	duart68681_rx_data(duart, 1, 'z');
	EXPECT_EQ(r(SRB) & 0x01, 0) << "channel B is still off";
}

TEST_F(duart_test, InterruptFollowsStatusAndMaskWithTheVector)
{
	w(IVR, 0x40);
	w(CRA, 0x01);
	w(IMR, 0x02);   // RxRDYA
	EXPECT_TRUE(chip_events.empty());
	duart68681_rx_data(duart, 0, 0x55);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "irq", 0x140 } }));
	EXPECT_EQ(r(ISR), 0x02);
	// Taking the only character clears ISR bit 1, which releases the line.
	r(THRA);
	EXPECT_EQ(chip_events.back(), (chip_event{ "irq", 0x040 }));
	// FFULL instead of RxRDY with MR1 bit 6
	w(CRA, 0x10);
	// The command before this moved the pointer back, so the value lands in MR1. The first two
	// characters then leave the interrupt low, and the third, filling the FIFO, raises it.
	w(MRA, 0x40);
	chip_events.clear();
	duart68681_rx_data(duart, 0, 1);
	duart68681_rx_data(duart, 0, 2);
	EXPECT_TRUE(chip_events.empty());
	duart68681_rx_data(duart, 0, 3);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "irq", 0x140 } }));
}

TEST_F(duart_test, PortsInputChangeAndOutputComplement)
{
	EXPECT_EQ(r(IP), 0x25);
	// set bits 0 and 7, then clear bit 0: the pins are the complement
	chip_events.clear();
	// The register goes to 0x81 and then 0x80, so the pins show 0x7e and then 0x7f.
	w(OPSET, 0x81);
	w(OPCLR, 0x01);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "op", 0x7e }, { "op", 0x7f } }));
	// IP0-IP3 changes latch in the IPCR and, with ACR's enable, interrupt
	w(ACR, 0x02);
	w(IMR, 0x80);
	chip_events.clear();
	// Setting the variable calls nothing by itself; the read of IP below is what lets the chip see
	// the change and raise the interrupt.
	ip_pins = 0x27;   // IP1 rises
	EXPECT_EQ(r(IP), 0x27);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "irq", 0x10f } }));
	// From 0x25 to 0x27 only bit 1 changes: the high nibble 2 is that change, the low nibble 7 the
	// levels of IP0 to IP3.
	EXPECT_EQ(r(4), 0x27) << "IPCR: delta IP1 and the pins";
	EXPECT_EQ(r(4), 0x07) << "the deltas clear on read";
	EXPECT_EQ(chip_events.back(), (chip_event{ "irq", 0x00f }));
}

TEST_F(duart_test, TimerModeSquareWaveInterruptsEachPeriod)
{
	w(ACR, 0x60);   // timer, the clock / 16
	w(CTUR, 0x00);
	w(CTLR, 0x64);  // 100: a half period of 1600 clocks
	w(IMR, 0x08);
	// The read starts the timer, so the count is loaded first. 100 ticks at 230400 Hz are about
	// 434 us, and counter ready comes only at the end of both halves, about 868 us.
	r(STARTCT);
	const attotime half = attotime_multiply(attotime_in_hz(3686400 / 16), 100);
	m.run_for(attotime_multiply(half, 1));
	EXPECT_EQ(r(ISR) & 0x08, 0) << "half a period";
	m.run_for(attotime_multiply(half, 1));
	EXPECT_EQ(r(ISR) & 0x08, 0x08);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "irq", 0x10f } }));
	r(STOPCT);   // clears counter ready; a timer runs on
	EXPECT_EQ(r(ISR) & 0x08, 0);
	m.run_for(attotime_multiply(half, 2));
	EXPECT_EQ(r(ISR) & 0x08, 0x08);
}

TEST_F(duart_test, StateSavedAndLoaded)
{
	w(CRA, 0x05);
	w(IVR, 0x77);
	duart68681_rx_data(duart, 0, 0x31);
	m.save();
	// This empties the FIFO, so the 0x31 read after the load has to come from the saved state.
	r(THRA);
	w(IVR, 0x00);
	m.load();
	EXPECT_EQ(r(IVR), 0x77);
	EXPECT_EQ(r(THRA), 0x31);
}

// A plain TEST, because the fixture's SetUp expects an output event and nothing is recorded
// without callbacks. The writes take the transmit, interrupt and output paths with no routine to
// call.
TEST(duart_bare, NoCallbacksReadsAllOnesAndRunsQuietly)
{
	chip_machine m{ bare_duart_tokens };
	running_device *duart = m.device("duart");
	EXPECT_EQ(duart68681_r(duart, IP), 0xff);
	duart68681_w(duart, CRA, 0x05);
	duart68681_w(duart, THRA, 0x41);
	duart68681_w(duart, IMR, 0xff);
	duart68681_w(duart, OPSET, 0xff);
	EXPECT_EQ(duart68681_r(duart, SRA) & 0x04, 0x04);
	EXPECT_EQ(duart68681_input_clock(duart, 3), 0u) << "no clock wired";
}

TEST_F(duart_test, ExternalClockInputsAsConfigured)
{
	// The four rates in wired belong to IP3 to IP6 in that order; the other numbers, 7 included,
	// give 0.
	const uint32_t want[8] = { 0, 0, 0, 500000, 500000, 1000000, 1000000, 0 };
	for (int pin = 0; pin < 8; pin++)
		EXPECT_EQ(duart68681_input_clock(duart, pin), want[pin]) << pin;
}

} // namespace
