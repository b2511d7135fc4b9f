// The Z80 PIO: both register orders, output and input handshakes, bit
// control, the daisy-chain answers and the saved state.
#include "chipmachine.h"

#include "emu/cpu/z80/z80daisy.h"
#include "emu/machine/z80pio.h"
#include "emu/mconfig.h"

namespace {

uint8_t port_b_pins = 0;
uint8_t read_b(running_device *, uint32_t) { return port_b_pins; }
void int_out(running_device *, int state) { chip_events.push_back({ "int", state }); }
void write_a(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "a", data }); }
void ardy(running_device *, int state) { chip_events.push_back({ "ardy", state }); }

const z80pio_interface wired = { DEVCB_LINE(int_out), DEVCB_NULL, DEVCB_HANDLER(write_a), DEVCB_LINE(ardy),
	                             DEVCB_HANDLER(read_b), DEVCB_NULL, DEVCB_NULL };

MCONFIG_START(pio_tokens)
	MCONFIG_DEVICE_ADD("pio", Z80PIO, 0)
	MCONFIG_DEVICE_CONFIG(wired)
	MCONFIG_DEVICE_ADD("bare", Z80PIO, 0)
MCONFIG_END

struct pio_fixture : ::testing::Test
{
	chip_machine m{ pio_tokens };
	running_device *pio = m.device("pio");
};

TEST_F(pio_fixture, RegisterOrders)
{
	// each handler's offset, the register it reaches: port A control, port B data
	z80pio_ba_cd_w(pio, 1, 0x0f);      // A control: output mode
	z80pio_cd_ba_w(pio, 2, 0x4a);      // A control again: vector (ignored here)
	chip_events.clear();
	z80pio_ba_cd_w(pio, 0, 0x11);      // A data
	z80pio_cd_ba_w(pio, 0, 0x22);      // A data
	z80pio_d_w(pio, 0, 0x33);
	EXPECT_EQ(chip_values("a"), (std::vector<int>{ 0x11, 0x22, 0x33 }));
	port_b_pins = 0x5c;
	z80pio_cd_ba_w(pio, 3, 0xcf);      // B control: bit control
	z80pio_cd_ba_w(pio, 3, 0xff);      // all inputs
	EXPECT_EQ(z80pio_ba_cd_r(pio, 2), 0x5c);
	EXPECT_EQ(z80pio_cd_ba_r(pio, 1), 0x5c);
	EXPECT_EQ(z80pio_ba_cd_r(pio, 0), 0x33);
	EXPECT_EQ(z80pio_c_r(pio, 0), 0);
}

TEST_F(pio_fixture, OutputAndInputHandshakesInterrupt)
{
	z80pio_c_w(pio, 0, 0x60);          // vector
	z80pio_c_w(pio, 0, 0x0f);          // output
	z80pio_c_w(pio, 0, 0x87);          // interrupts on
	chip_events.clear();
	z80pio_d_w(pio, 0, 0x99);
	EXPECT_EQ(z80pio_ardy_r(pio), 1);
	z80pio_astb_w(pio, 0);
	EXPECT_EQ(daisy_state(pio), 0);
	z80pio_astb_w(pio, 1);             // the strobe's end: RDY low, interrupt
	EXPECT_EQ(z80pio_ardy_r(pio), 0);
	EXPECT_EQ(daisy_state(pio), DAISY_PENDING);
	EXPECT_EQ(daisy_ack(pio), 0x60);
	EXPECT_EQ(daisy_state(pio), DAISY_IN_SERVICE);
	daisy_reti(pio);
	EXPECT_EQ(daisy_state(pio), 0);
	const std::vector<chip_event> expected = { { "a", 0x99 }, { "ardy", 1 }, { "ardy", 0 }, { "int", 1 },
		                                       { "int", 0 } };
	EXPECT_EQ(chip_events, expected);

	// port B input: the strobe latches the pins, a data read raises RDY
	z80pio_c_w(pio, 1, 0x62);
	z80pio_c_w(pio, 1, 0x4f);
	z80pio_c_w(pio, 1, 0x83);          // enable alone
	port_b_pins = 0xa1;
	z80pio_bstb_w(pio, 0);
	port_b_pins = 0x00;
	z80pio_bstb_w(pio, 1);
	EXPECT_EQ(z80pio_d_r(pio, 1), 0xa1);
	EXPECT_EQ(daisy_ack(pio), 0x62);
	daisy_reti(pio);

	// a pending port A request outranks port B's
	z80pio_d_w(pio, 0, 0x01);
	z80pio_bstb_w(pio, 0);
	z80pio_bstb_w(pio, 1);
	z80pio_astb_w(pio, 0);
	z80pio_astb_w(pio, 1);
	EXPECT_EQ(daisy_ack(pio), 0x60);
	EXPECT_EQ(daisy_state(pio), DAISY_IN_SERVICE);   // B waits behind A's service
	daisy_reti(pio);
	EXPECT_EQ(daisy_ack(pio), 0x62);
}

TEST_F(pio_fixture, BitControlInterruptsWhenTheConditionBecomesTrue)
{
	running_device *bare = m.device("bare");
	struct { uint8_t icw, mask, start; std::vector<uint8_t> pins; std::vector<int> pending; } rows[] = {
		// OR, active high, bits 0 and 1 monitored: only the change to true counts
		{ 0xb7, 0xfc, 0x00, { 0x00, 0x01, 0x03, 0x00, 0x02 }, { 0, 1, 0, 0, 1 } },
		// AND, active high: both bits
		{ 0xf7, 0xfc, 0x00, { 0x01, 0x03, 0x02, 0x03 }, { 0, 1, 0, 1 } },
		// OR, active low, bit 0
		{ 0x97, 0xfe, 0xff, { 0x01, 0x00, 0x00, 0x01 }, { 0, 1, 0, 0 } },
		// already true when the mask is written
		{ 0xb7, 0xfe, 0x01, { 0x01, 0x00, 0x01 }, { 1, 0, 1 } },
	};
	for (const auto &row : rows)
	{
		device_call_reset(bare);
		z80pio_pa_w(bare, 0, row.start);
		z80pio_c_w(bare, 0, 0xcf);
		z80pio_c_w(bare, 0, 0xff);     // all inputs
		z80pio_c_w(bare, 0, row.icw);
		z80pio_c_w(bare, 0, row.mask);
		std::vector<int> pending;
		for (uint8_t pins : row.pins)
		{
			z80pio_pa_w(bare, pins);
			pending.push_back(daisy_state(bare) & DAISY_PENDING);
			if (pending.back())
			{
				daisy_ack(bare);
				daisy_reti(bare);
			}
		}
		EXPECT_EQ(pending, row.pending) << std::hex << int(row.icw);
	}
}

TEST_F(pio_fixture, PendingInterruptsAreSavedAndLoaded)
{
	z80pio_c_w(pio, 0, 0x0f);
	z80pio_c_w(pio, 0, 0x87);
	z80pio_d_w(pio, 0, 0x42);
	z80pio_astb_w(pio, 0);
	z80pio_astb_w(pio, 1);
	m.save();
	daisy_ack(pio);
	z80pio_c_w(pio, 0, 0x4f);
	m.load();
	EXPECT_EQ(daisy_state(pio), DAISY_PENDING);
	EXPECT_EQ(z80pio_d_r(pio, 0), 0x42);
}

} // namespace
