// The MC6821 PIA: both register orders, port reads and writes, the control
// lines with their interrupts and handshakes, pushed inputs and the saved
// state.
#include "chipmachine.h"

#include "emu/machine/pia6821.h"
#include "emu/mconfig.h"

namespace {

uint8_t port_b_in = 0x0f;
uint8_t read_b(running_device *, uint32_t) { return port_b_in; }
void write_a(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "a", data }); }
void write_b(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "b", data }); }
void write_ca2(running_device *, int state) { chip_events.push_back({ "ca2", state }); }
void write_cb2(running_device *, int state) { chip_events.push_back({ "cb2", state }); }
void irq_a(running_device *, int state) { chip_events.push_back({ "irqa", state }); }
void irq_b(running_device *, int state) { chip_events.push_back({ "irqb", state }); }

const pia6821_interface wired = { DEVCB_NULL, DEVCB_HANDLER(read_b), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                              DEVCB_HANDLER(write_a), DEVCB_HANDLER(write_b), DEVCB_LINE(write_ca2),
	                              DEVCB_LINE(write_cb2), DEVCB_LINE(irq_a), DEVCB_LINE(irq_b) };

MCONFIG_START(pia_tokens)
	MCONFIG_DEVICE_ADD("pia", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(wired)
	MCONFIG_DEVICE_ADD("bare", PIA6821, 0)
MCONFIG_END

struct pia_fixture : ::testing::Test
{
	chip_machine m{ pia_tokens };
	running_device *pia = m.device("pia");
	running_device *bare = m.device("bare");
};

TEST_F(pia_fixture, BothRegisterOrders)
{
	// chip order: DDR A / port A, CRA, DDR B / port B, CRB (offsets AND 3)
	pia6821_w(pia, 4, 0xf0);   // DDR A
	pia6821_w(pia, 1, 0x04);
	pia6821_w(pia, 2, 0xff);   // DDR B
	pia6821_w(pia, 7, 0x04);
	EXPECT_EQ(pia6821_r(pia, 1), 0x04);
	chip_events.clear();
	pia6821_w(pia, 0, 0xa5);
	pia6821_w(pia, 2, 0x3c);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "a", 0xaf }, { "b", 0x3c } }));
	EXPECT_EQ(pia6821_get_output_b(pia), 0x3c);

	// alternate order: port A, port B, CRA, CRB
	struct { uint32_t alt; uint32_t chip; } rows[] = { { 0, 0 }, { 1, 2 }, { 2, 1 }, { 3, 3 }, { 5, 2 } };
	for (const auto &row : rows)
		EXPECT_EQ(pia6821_alt_r(pia, row.alt), pia6821_r(pia, row.chip)) << row.alt;
	pia6821_alt_w(pia, 2, 0x00);   // CRA: back to DDR A
	EXPECT_EQ(pia6821_r(pia, 0), 0xf0);
	pia6821_alt_w(pia, 1, 0x55);   // port B
	EXPECT_EQ(pia6821_get_output_b(pia), 0x55);
}

TEST_F(pia_fixture, ControlLineEdgesInterruptsAndReadsClearThem)
{
	pia6821_w(pia, 1, 0x04 | 0x01);   // CA1 falling edge, enabled
	pia6821_w(pia, 3, 0x04 | 0x02);   // CB1 rising edge, disabled
	chip_events.clear();
	pia6821_ca1_w(pia, 1);            // from the reset level 1: no edge
	pia6821_ca1_w(pia, 0);
	EXPECT_EQ(pia6821_r(pia, 1) & 0x80, 0x80);
	EXPECT_EQ(pia6821_get_irq_a(pia), 1);
	pia6821_cb1_w(pia, 0, 0);
	pia6821_cb1_w(pia, 0, 1);         // rising: flag set, no IRQ B
	EXPECT_EQ(pia6821_r(pia, 3) & 0x80, 0x80);
	EXPECT_EQ(pia6821_get_irq_b(pia), 0);
	pia6821_r(pia, 0);
	pia6821_r(pia, 2);
	EXPECT_EQ(pia6821_r(pia, 1) & 0xc0, 0);
	EXPECT_EQ(pia6821_r(pia, 3) & 0xc0, 0);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "irqa", 1 }, { "irqa", 0 } }));

	// CA2 as an input: rising edge, enabled; a repeated level does nothing
	pia6821_w(pia, 1, 0x04 | 0x10 | 0x08);
	pia6821_ca2_w(pia, 0);
	EXPECT_EQ(pia6821_r(pia, 1) & 0x40, 0);
	pia6821_ca2_w(pia, 1);
	EXPECT_EQ(pia6821_r(pia, 1) & 0x40, 0x40);
	EXPECT_EQ(pia6821_get_irq_a(pia), 1);
	pia6821_r(pia, 0);
	pia6821_ca2_w(pia, 1);
	EXPECT_EQ(pia6821_get_irq_a(pia), 0);
}

TEST_F(pia_fixture, C2HandshakePulseAndManualOutputs)
{
	// CA2 handshake: low on a port A read, high on the next active CA1 edge
	pia6821_w(pia, 1, 0x24);
	chip_events.clear();
	pia6821_r(pia, 0);
	EXPECT_EQ(pia6821_get_output_ca2(pia), 0);
	pia6821_ca1_w(pia, 0);
	EXPECT_EQ(pia6821_get_output_ca2(pia), 1);
	// CB2 pulse: low then high on a port B write
	pia6821_w(pia, 3, 0x2c);
	pia6821_w(pia, 2, 0x01);
	// CB2 manual: bit 3
	pia6821_w(pia, 3, 0x34);
	pia6821_w(pia, 3, 0x3c);
	EXPECT_EQ(pia6821_get_output_cb2(pia), 1);
	const std::vector<chip_event> expected = { { "ca2", 0 }, { "ca2", 1 }, { "cb2", 0 },
		                                       { "cb2", 1 }, { "cb2", 0 }, { "cb2", 1 } };
	EXPECT_EQ(chip_events, expected);
	// CA2 not an output reads as 1
	pia6821_w(pia, 1, 0x04);
	EXPECT_EQ(pia6821_get_output_ca2(pia), 1);
}

TEST_F(pia_fixture, PushedInputsMasksAndMissingHandlers)
{
	// port B has a read routine: pushing a value is fatal
	expect_fatal([&] { pia_set_input_b(pia, 0x12, 0); }, "pia_set_input_b");
	expect_fatal([&] { pia6821_set_input_b(pia, 0x12); }, "pia_set_input_b");

	pia6821_w(pia, 2, 0xc3);   // DDR B
	EXPECT_EQ(pia6821_get_port_b_z_mask(pia), 0x3c);
	pia6821_w(pia, 3, 0x04);
	pia6821_w(pia, 2, 0xff);
	EXPECT_EQ(pia6821_r(pia, 2), 0xc3 | (0x0f & 0x3c));

	// no read routines: 0 with one warning, or the pushed value
	pia6821_w(bare, 1, 0x04);
	m.tm.clear_log();
	EXPECT_EQ(pia6821_r(bare, 0), 0);
	EXPECT_EQ(pia6821_r(bare, 0), 0);
	EXPECT_EQ(m.tm.log().size(), 1u) << m.tm.log_text();
	pia6821_set_input_a(bare, 0x21, 0x80);
	EXPECT_EQ(pia6821_r(bare, 0), 0xa1);
	EXPECT_EQ(pia6821_get_port_a_value(bare), 0xa1);
	pia6821_porta_w(bare, 0, 0x42);
	EXPECT_EQ(pia6821_r(bare, 0), 0x42);
	pia_set_input_b(bare, 0x01, 0xf0);
	pia6821_w(bare, 3, 0x04);
	EXPECT_EQ(pia6821_r(bare, 2), 0xf1);
	// lines without routines: nothing is called
	pia6821_w(bare, 1, 0x3c);
	pia6821_ca1_w(bare, 0);
	EXPECT_EQ(pia6821_get_irq_a(bare), 0);
}

TEST_F(pia_fixture, PendingInterruptsAreSavedAndLoaded)
{
	pia6821_w(pia, 1, 0x05);
	pia6821_ca1_w(pia, 0);
	pia6821_w(pia, 2, 0x0f);
	m.save();
	pia6821_r(pia, 0);
	pia6821_w(pia, 2, 0x00);
	EXPECT_EQ(pia6821_get_irq_a(pia), 0);
	m.load();
	EXPECT_EQ(pia6821_get_irq_a(pia), 1);
	EXPECT_EQ(pia6821_r(pia, 1), 0x85);
	EXPECT_EQ(pia6821_get_port_b_z_mask(pia), 0xf0);
}

} // namespace
