// The 8255A PPI and its older "ppi8255" form: port access, bit set/reset,
// the mode 1 handshakes and the saved state.
#include "chipmachine.h"

#include "emu/machine/i8255a.h"
#include "emu/machine/ppi8255.h"
#include "emu/mconfig.h"

namespace {

uint8_t pa_in = 0x5a, pc_in = 0xff;
uint8_t read_pa(running_device *, uint32_t) { chip_events.push_back({ "read_pa", pa_in }); return pa_in; }
uint8_t read_pc(running_device *, uint32_t) { return pc_in; }
void write_pa(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "pa", data }); }
void write_pb(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "pb", data }); }
void write_pc(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "pc", data }); }

const i8255a_interface wired = { DEVCB_HANDLER(read_pa), DEVCB_NULL, DEVCB_HANDLER(read_pc),
	                             DEVCB_HANDLER(write_pa), DEVCB_HANDLER(write_pb), DEVCB_HANDLER(write_pc) };

MCONFIG_START(ppi_tokens)
	MCONFIG_DEVICE_ADD("ppi", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(wired)
	MCONFIG_DEVICE_ADD("old", PPI8255, 0)
	MCONFIG_DEVICE_CONFIG(wired)
	MCONFIG_DEVICE_ADD("bare", I8255A, 0)
MCONFIG_END

struct ppi_fixture : ::testing::Test
{
	chip_machine m{ ppi_tokens };
	running_device *ppi = m.device("ppi");
};

TEST_F(ppi_fixture, Mode0PortsAndMissingCallbacks)
{
	// A in, B out, C upper in, C lower out; offsets wrap at 4
	i8255a_w(ppi, 7, 0x98);
	EXPECT_EQ(i8255a_r(ppi, 3), 0x98);
	chip_events.clear();
	i8255a_w(ppi, 5, 0x33);
	i8255a_w(ppi, 0, 0x44);   // an input port: its latch only
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "pb", 0x33 } }));
	EXPECT_EQ(i8255a_r(ppi, 0), 0x5a);
	EXPECT_EQ(i8255a_r(ppi, 1), 0x33);
	EXPECT_EQ(i8255a_pb_r(ppi), 0x33);
	EXPECT_EQ(i8255a_pa_out_r(ppi), 0xff);
	i8255a_w(ppi, 2, 0x0c);
	pc_in = 0xa5;
	EXPECT_EQ(i8255a_r(ppi, 2), 0xac);   // upper from the pins, lower from the latch

	// a chip with no callbacks reads 0 and writes nowhere
	running_device *bare = m.device("bare");
	EXPECT_EQ(i8255a_r(bare, 0), 0);
	i8255a_w(bare, 3, 0x80);
	i8255a_w(bare, 0, 0x12);
	EXPECT_EQ(i8255a_r(bare, 0), 0x12);
	EXPECT_EQ(i8255a_pa_out_r(bare), 0x12);
}

TEST_F(ppi_fixture, BitSetResetPassesTheWholePortC)
{
	i8255a_w(ppi, 3, 0x80);
	chip_events.clear();
	struct { uint8_t control; int expect; } rows[] = {
		{ 0x01, 0x01 }, { 0x0f, 0x81 }, { 0x07, 0x89 }, { 0x00, 0x88 }, { 0x0e, 0x08 },
	};
	for (const auto &row : rows)
	{
		i8255a_w(ppi, 3, row.control);
		ASSERT_FALSE(chip_events.empty());
		EXPECT_EQ(chip_events.back(), (chip_event{ "pc", row.expect })) << int(row.control);
	}
	EXPECT_EQ(i8255a_r(ppi, 2), 0x08);
}

TEST_F(ppi_fixture, Mode1StrobesSetInputFullAndAcknowledgesClearOutputFull)
{
	// A mode 1 input, B mode 1 output; INTE A (PC4) and INTE B (PC2) set
	i8255a_w(ppi, 3, 0x80 | 0x20 | 0x10 | 0x04);
	i8255a_w(ppi, 3, 0x09);
	i8255a_w(ppi, 3, 0x05);
	chip_events.clear();

	pa_in = 0x77;
	i8255a_stb_a_w(ppi, 0);
	EXPECT_EQ(chip_values("read_pa"), std::vector<int>{ 0x77 });
	EXPECT_TRUE(i8255a_r(ppi, 2) & 0x20);    // IBF
	EXPECT_FALSE(i8255a_r(ppi, 2) & 0x08);   // INTR waits for the rising edge
	i8255a_stb_a_w(ppi, 1);
	EXPECT_TRUE(i8255a_r(ppi, 2) & 0x08);
	pa_in = 0x11;   // the latch holds what the strobe saw
	EXPECT_EQ(i8255a_r(ppi, 0), 0x77);
	EXPECT_EQ(i8255a_r(ppi, 2) & 0x28, 0);   // reading ends IBF and INTR

	chip_events.clear();
	i8255a_w(ppi, 1, 0x42);
	EXPECT_EQ(chip_events.front(), (chip_event{ "pb", 0x42 }));
	EXPECT_EQ(i8255a_r(ppi, 2) & 0x03, 0x00);   // OBF B low, no INTR
	i8255a_pc2_w(ppi, 0);
	EXPECT_EQ(i8255a_r(ppi, 2) & 0x03, 0x02);
	i8255a_pc2_w(ppi, 1);
	EXPECT_EQ(i8255a_r(ppi, 2) & 0x03, 0x03);
	// each change went to the port C routine, with the handshake bits
	EXPECT_EQ(chip_values("pc").back(), i8255a_r(ppi, 2));
}

TEST_F(ppi_fixture, OlderFormTakesItsHandshakeFromPortCPins)
{
	running_device *old = m.device("old");
	// A mode 1 output, INTE A (PC6) set
	ppi8255_w(old, 3, 0xa0);
	ppi8255_w(old, 3, 0x0d);
	ppi8255_w(old, 0, 0x99);
	EXPECT_EQ(ppi8255_r(old, 2) & 0x88, 0x00);   // OBF low
	chip_events.clear();
	ppi8255_set_port_c(old, 0xff);   // nothing changes: nothing is passed on
	EXPECT_TRUE(chip_values("pc").empty());
	ppi8255_set_port_c(old, 0xbf);   // ACK low
	ppi8255_set_port_c(old, 0xff);
	EXPECT_EQ(ppi8255_r(old, 2) & 0x88, 0x88);
	EXPECT_EQ(chip_values("pc").size(), 2u);

	// A mode 1 input: a low STB latches port A
	ppi8255_w(old, 3, 0xb0);
	pa_in = 0x3c;
	ppi8255_set_port_c(old, 0xef);
	EXPECT_TRUE(ppi8255_r(old, 2) & 0x20);
	EXPECT_EQ(ppi8255_r(old, 0), 0x3c);
	char name[DEVICE_INFO_STRING_SIZE];
	deviceinfo info;
	info.s = name;
	ppi8255_get_info(nullptr, DEVICE_INFO_NAME, &info);
	EXPECT_STREQ(name, "8255 PPI");
}

TEST_F(ppi_fixture, StateIsSavedAndLoaded)
{
	i8255a_w(ppi, 3, 0xb0);
	i8255a_w(ppi, 3, 0x09);
	pa_in = 0x21;
	i8255a_stb_a_w(ppi, 0);
	i8255a_stb_a_w(ppi, 1);
	m.save();
	EXPECT_EQ(i8255a_r(ppi, 0), 0x21);
	i8255a_w(ppi, 3, 0x80);
	m.load();
	EXPECT_EQ(i8255a_r(ppi, 3), 0xb0);
	EXPECT_EQ(i8255a_r(ppi, 2) & 0x28, 0x28);
	EXPECT_EQ(i8255a_r(ppi, 0), 0x21);
}

} // namespace
