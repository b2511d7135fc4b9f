// The 8237 DMA controller: its registers, read, write and verify transfers
// in block, demand and single mode with HRQ/HLDA, DACK, terminal count and
// EOP, auto-initialisation and the saved state.
#include "chipmachine.h"

#include "emu/machine/i8237.h"
#include "emu/mconfig.h"

namespace {

uint8_t memory[0x10000];
uint8_t io_next = 0x40;
void hrq(running_device *d, int state)
{
	chip_events.push_back({ "hrq", state });
	i8237_hlda_w(d, state);   // the bus is granted at once
}
void eop(running_device *, int state) { chip_events.push_back({ "eop", state }); }
uint8_t memr(running_device *, uint32_t offset) { return memory[offset & 0xffff]; }
void memw(running_device *, uint32_t offset, uint8_t data) { memory[offset & 0xffff] = data; }
uint8_t ior0(running_device *, uint32_t) { return io_next++; }
void iow2(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "iow2", data }); }
void dack0(running_device *, int state) { chip_events.push_back({ "dack0", state }); }
void dack2(running_device *, int state) { chip_events.push_back({ "dack2", state }); }

const i8237_interface wired = { DEVCB_LINE(hrq), DEVCB_LINE(eop), DEVCB_HANDLER(memr), DEVCB_HANDLER(memw),
	                            { DEVCB_HANDLER(ior0), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	                            { DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(iow2), DEVCB_NULL },
	                            { DEVCB_LINE(dack0), DEVCB_NULL, DEVCB_LINE(dack2), DEVCB_NULL } };

// 4 MHz: a byte per microsecond
MCONFIG_START(dma_tokens)
	MCONFIG_DEVICE_ADD("dma", I8237, 4000000)
	MCONFIG_DEVICE_CONFIG(wired)
	MCONFIG_DEVICE_ADD("bare", I8237, 4000000)
MCONFIG_END

struct dma_fixture : ::testing::Test
{
	chip_machine m{ dma_tokens };
	running_device *dma = m.device("dma");
	dma_fixture() { io_next = 0x40; }

	void program(int ch, uint16_t address, uint16_t count, uint8_t mode)
	{
		i8237_w(dma, 12, 0);
		i8237_w(dma, ch * 2, uint8_t(address));
		i8237_w(dma, ch * 2, uint8_t(address >> 8));
		i8237_w(dma, ch * 2 + 1, uint8_t(count));
		i8237_w(dma, ch * 2 + 1, uint8_t(count >> 8));
		i8237_w(dma, 11, uint8_t(mode | ch));
	}
};

TEST_F(dma_fixture, BlockReadTransferRunsToTerminalCount)
{
	for (int i = 0; i < 4; i++)
		memory[0x1000 + i] = uint8_t(0xa0 + i);
	program(2, 0x1000, 3, 0x80 | 0x08);   // block, read (memory to I/O)
	EXPECT_EQ(i8237_r(dma, 0x14), 0x00);  // offsets AND 0x0F: channel 2's address
	EXPECT_EQ(i8237_r(dma, 0x14), 0x10);
	chip_events.clear();
	i8237_w(dma, 10, 0x02);               // unmask
	i8237_w(dma, 9, 0x06);                // software request
	m.run_for(usec(10));
	const std::vector<chip_event> expected = { { "hrq", 1 }, { "dack2", 0 }, { "iow2", 0xa0 }, { "iow2", 0xa1 },
		                                       { "iow2", 0xa2 }, { "eop", 0 }, { "iow2", 0xa3 }, { "eop", 1 },
		                                       { "dack2", 1 }, { "hrq", 0 } };
	EXPECT_EQ(chip_events, expected);
	EXPECT_EQ(i8237_r(dma, 8), 0x04);     // terminal count; the read clears it
	EXPECT_EQ(i8237_r(dma, 8), 0x00);
	i8237_w(dma, 12, 0);
	EXPECT_EQ(i8237_r(dma, 4), 0x04);     // the address moved on
	EXPECT_EQ(i8237_r(dma, 4), 0x10);
	EXPECT_EQ(i8237_r(dma, 5), 0xff);     // the count ran out
	EXPECT_EQ(i8237_r(dma, 5), 0xff);
	// the channel masked itself: DREQ does nothing
	i8237_dreq2_w(dma, 1);
	m.run_for(usec(10));
	EXPECT_EQ(chip_values("iow2").size(), 4u);
	EXPECT_NE(m.tm.log_text().find("i8237_w: offset = 0c, data = 00\n"), std::string::npos);
}

TEST_F(dma_fixture, DemandWriteFollowsDreqAndSingleModeAutoInitialises)
{
	program(0, 0x2000, 9, 0x00 | 0x20 | 0x04);   // demand, decrement, write (I/O to memory)
	i8237_w(dma, 14, 0);
	chip_events.clear();
	i8237_dreq0_w(dma, 1);
	m.run_for(nsec(3500));
	i8237_dreq0_w(dma, 0);
	m.run_for(usec(10));
	EXPECT_EQ(memory[0x2000], 0x40);
	EXPECT_EQ(memory[0x1fff], 0x41);
	EXPECT_EQ(memory[0x1ffe], 0x42);
	EXPECT_EQ(io_next, 0x43);
	EXPECT_EQ(i8237_r(dma, 8) & 0x01, 0);
	EXPECT_EQ(chip_values("hrq"), (std::vector<int>{ 1, 0 }));

	// single mode, auto-initialise: two bytes, then the registers reload
	program(0, 0x3000, 1, 0x40 | 0x10 | 0x04);
	i8237_w(dma, 14, 0);
	i8237_dreq0_w(dma, 1);
	m.run_for(nsec(2500));
	i8237_dreq0_w(dma, 0);
	EXPECT_EQ(memory[0x3000], 0x43);
	EXPECT_EQ(memory[0x3001], 0x44);
	EXPECT_EQ(i8237_r(dma, 8) & 0x01, 0x01);
	i8237_w(dma, 12, 0);
	// the low byte first: the two reads are sequenced
	const uint8_t address_low = i8237_r(dma, 0);
	EXPECT_EQ(address_low | (i8237_r(dma, 0) << 8), 0x3000);
	const uint8_t count_low = i8237_r(dma, 1);
	EXPECT_EQ(count_low | (i8237_r(dma, 1) << 8), 1);

	// a disabled controller asks for nothing
	i8237_w(dma, 8, 0x04);
	chip_events.clear();
	i8237_dreq0_w(dma, 1);
	m.run_for(usec(5));
	EXPECT_TRUE(chip_values("hrq").empty());

	// no callbacks: requests are served and go nowhere
	running_device *bare = m.device("bare");
	i8237_w(bare, 11, 0x88);
	i8237_w(bare, 10, 0x00);
	i8237_w(bare, 9, 0x04);
	i8237_hlda_w(bare, 1);
	m.run_for(usec(5));
	EXPECT_EQ(i8237_r(bare, 8) & 0x01, 0x01);
}

TEST_F(dma_fixture, ABlockInProgressIsSavedAndLoaded)
{
	for (int i = 0; i < 16; i++)
		memory[0x4000 + i] = uint8_t(i);
	program(2, 0x4000, 15, 0x88);
	i8237_w(dma, 10, 0x02);
	i8237_w(dma, 9, 0x06);
	m.run_for(nsec(5500));
	m.save();
	m.run_for(usec(20));
	const std::vector<int> first = chip_values("iow2");
	ASSERT_EQ(first.size(), 16u);
	m.load();
	chip_events.clear();
	m.run_for(usec(20));
	const std::vector<int> rest = chip_values("iow2");
	EXPECT_EQ(rest, std::vector<int>(first.begin() + 5, first.end()));
}

} // namespace
