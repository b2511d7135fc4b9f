// The 8257 DMA controller: its registers through the first/last flip-flop,
// read and write transfers with HRQ/HLDA, DACK, TC, MARK and the timing of
// one byte per clock, TC stop, auto load, rotating priority, READY and the
// reset.
#include "chipmachine.h"

#include "emu/machine/i8257.h"
#include "emu/mconfig.h"

namespace {

uint8_t memory[0x10000];
uint8_t io_next = 0x40;
running_device *dma_device;
int drop_drq_after = -1;   // channel 2's device drops DRQ after this many bytes

void hrq(running_device *d, int state)
{
	chip_events.push_back({ "hrq", state });
	i8257_hlda_w(d, state);   // the bus is granted at once
}
void tc(running_device *, int state) { chip_events.push_back({ "tc", state }); }
void mark(running_device *, int state) { chip_events.push_back({ "mark", state }); }
uint8_t memr(running_device *, uint32_t offset) { return memory[offset & 0xffff]; }
void memw(running_device *, uint32_t offset, uint8_t data) { memory[offset & 0xffff] = data; }
uint8_t ior0(running_device *, uint32_t) { return io_next++; }
void iow1(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "iow1", data }); }
void iow2(running_device *d, uint32_t, uint8_t data)
{
	chip_events.push_back({ "iow2", data });
	if (drop_drq_after > 0 && --drop_drq_after == 0)
		i8257_drq2_w(d, 0);
}
void dack0(running_device *, int state) { chip_events.push_back({ "dack0", state }); }
void dack2(running_device *, int state) { chip_events.push_back({ "dack2", state }); }

#define MEMR4 { DEVCB_HANDLER(memr), DEVCB_HANDLER(memr), DEVCB_HANDLER(memr), DEVCB_HANDLER(memr) }
#define MEMW4 { DEVCB_HANDLER(memw), DEVCB_HANDLER(memw), DEVCB_HANDLER(memw), DEVCB_HANDLER(memw) }
const i8257_interface wired = { DEVCB_LINE(hrq), DEVCB_LINE(tc), DEVCB_LINE(mark),
	                            { DEVCB_HANDLER(ior0), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	                            { DEVCB_NULL, DEVCB_HANDLER(iow1), DEVCB_HANDLER(iow2), DEVCB_NULL },
	                            MEMR4, MEMW4,
	                            { DEVCB_LINE(dack0), DEVCB_NULL, DEVCB_LINE(dack2), DEVCB_NULL } };
#undef MEMR4
#undef MEMW4

// 1 MHz: a byte per microsecond
MCONFIG_START(dma_tokens)
	MCONFIG_DEVICE_ADD("dma", I8257, 1000000)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

struct i8257_fixture : ::testing::Test
{
	chip_machine m{ dma_tokens };
	running_device *dma = m.device("dma");
	i8257_fixture()
	{
		io_next = 0x40;
		drop_drq_after = -1;
		dma_device = dma;
	}

	// mode: 0x4000 write, 0x8000 read
	void program(int ch, uint16_t address, uint16_t count, uint16_t mode)
	{
		i8257_w(dma, ch * 2, uint8_t(address));
		i8257_w(dma, ch * 2, uint8_t(address >> 8));
		i8257_w(dma, ch * 2 + 1, uint8_t(count));
		i8257_w(dma, ch * 2 + 1, uint8_t((count | mode) >> 8));
	}
	uint16_t read_word(int offset)
	{
		const uint8_t low = i8257_r(dma, uint32_t(offset));
		return uint16_t(low | (i8257_r(dma, uint32_t(offset)) << 8));
	}
	// runs to the middle of clock n after now
	void run_clocks(double n) { m.run_for(nsec(int64_t(n * 1000))); }
};

TEST_F(i8257_fixture, RegistersThroughTheFlipFlop)
{
	program(1, 0x1234, 0x0567, 0x8000);
	EXPECT_EQ(read_word(2), 0x1234);
	EXPECT_EQ(read_word(3), 0x8567) << "the mode bits read with the count";
	// a mode set write clears the flip-flop
	EXPECT_EQ(i8257_r(dma, 2), 0x34);
	i8257_w(dma, 8, 0x00);
	EXPECT_EQ(i8257_r(dma, 2), 0x34);
	EXPECT_EQ(i8257_r(dma, 9), 0xff);
	i8257_w(dma, 9, 0x0f);   // ignored
	EXPECT_EQ(i8257_r(dma, 8), 0x00);
}

// Channel 2 reads 5 bytes from memory to its device, one a clock from the
// clock after HLDA; TC stop ends it, HRQ falls at the clock after the last
// byte and the status shows TC once.
TEST_F(i8257_fixture, ReadTransferOneBytePerClock)
{
	for (int i = 0; i < 5; i++)
		memory[0x2000 + i] = uint8_t(0xa0 + i);
	program(2, 0x2000, 4, 0x8000);
	i8257_w(dma, 8, 0x44);   // TC stop, channel 2
	chip_events.clear();
	i8257_drq2_w(dma, 1);
	EXPECT_EQ(chip_values("hrq"), std::vector<int>{ 1 });
	run_clocks(5.5);
	EXPECT_EQ(chip_values("iow2"), (std::vector<int>{ 0xa0, 0xa1, 0xa2, 0xa3, 0xa4 }));
	EXPECT_EQ(chip_values("hrq"), std::vector<int>{ 1 }) << "the bus is held through the fifth clock";
	run_clocks(1);
	EXPECT_EQ(chip_values("hrq"), (std::vector<int>{ 1, 0 }));
	const std::vector<chip_event> expected = { { "hrq", 1 }, { "dack2", 0 }, { "iow2", 0xa0 }, { "iow2", 0xa1 },
		                                       { "iow2", 0xa2 }, { "iow2", 0xa3 }, { "iow2", 0xa4 }, { "mark", 1 },
		                                       { "tc", 1 }, { "tc", 0 }, { "mark", 0 }, { "hrq", 0 }, { "dack2", 1 } };
	EXPECT_EQ(chip_events, expected);
	EXPECT_EQ(i8257_r(dma, 8), 0x04);
	EXPECT_EQ(i8257_r(dma, 8), 0x00);
	EXPECT_EQ(read_word(4), 0x2005);
	EXPECT_EQ(read_word(5), 0xbfff) << "the count ran past 0";
	// the channel is disabled: DRQ asks for nothing
	chip_events.clear();
	i8257_drq2_w(dma, 0);
	i8257_drq2_w(dma, 1);
	run_clocks(10);
	EXPECT_TRUE(chip_values("iow2").empty());
}

// A write transfer (device to memory) on channel 0, ended by its device
// dropping DRQ; MARK on every 128th cycle before the end.
TEST_F(i8257_fixture, WriteTransferAndMark)
{
	program(0, 0x3000, 299, 0x4000);
	i8257_w(dma, 8, 0x01);
	chip_events.clear();
	i8257_drq0_w(dma, 1);
	run_clocks(300.5);
	i8257_drq0_w(dma, 0);
	EXPECT_EQ(memory[0x3000], 0x40);
	EXPECT_EQ(memory[0x3000 + 299], uint8_t(0x40 + 299));
	EXPECT_EQ(chip_values("mark"), (std::vector<int>{ 1, 0, 1, 0, 1, 0 })) << "counts 256, 128 and 0";
	EXPECT_EQ(chip_values("hrq"), (std::vector<int>{ 1, 0 }));
	EXPECT_EQ(chip_values("dack0"), (std::vector<int>{ 0, 1 }));
}

// Auto load: channel 2's values go to channel 3 too, and come back to
// channel 2 at its TC; the update flag shows until the next transfer.
TEST_F(i8257_fixture, AutoLoadRepeatsTheBlock)
{
	for (int i = 0; i < 3; i++)
		memory[0x4000 + i] = uint8_t(0x10 + i);
	i8257_w(dma, 8, 0x80);
	program(2, 0x4000, 2, 0x8000);
	EXPECT_EQ(read_word(6), 0x4000);
	EXPECT_EQ(read_word(7), 0x8002);
	i8257_w(dma, 8, 0xc4);   // TC stop has no effect on channel 2 here
	chip_events.clear();
	drop_drq_after = 3;
	i8257_drq2_w(dma, 1);
	run_clocks(10);
	EXPECT_EQ(i8257_r(dma, 8), 0x14);
	EXPECT_EQ(read_word(4), 0x4000) << "reloaded";
	drop_drq_after = 3;
	i8257_drq2_w(dma, 1);
	run_clocks(10);
	EXPECT_EQ(chip_values("iow2"), (std::vector<int>{ 0x10, 0x11, 0x12, 0x10, 0x11, 0x12 }));
}

// Two channels asking: fixed priority serves channel 1 through, rotating
// takes turns.
TEST_F(i8257_fixture, FixedAndRotatingPriority)
{
	memory[0x5000] = 0x51;
	memory[0x5001] = 0x52;
	memory[0x6000] = 0x61;
	memory[0x6001] = 0x62;
	for (const bool rotating : { false, true })
	{
		SCOPED_TRACE(rotating);
		program(1, 0x5000, 1, 0x8000);
		program(2, 0x6000, 1, 0x8000);
		i8257_w(dma, 8, uint8_t(0x46 | (rotating ? 0x10 : 0)));
		chip_events.clear();
		i8257_drq1_w(dma, 1);
		i8257_drq2_w(dma, 1);
		run_clocks(10);
		std::vector<std::string> order;
		for (const chip_event &e : chip_events)
			if (e.name == "iow1" || e.name == "iow2")
				order.push_back(e.name);
		const std::vector<std::string> want = rotating ? std::vector<std::string>{ "iow1", "iow2", "iow1", "iow2" }
		                                               : std::vector<std::string>{ "iow1", "iow1", "iow2", "iow2" };
		EXPECT_EQ(order, want);
		i8257_drq1_w(dma, 0);
		i8257_drq2_w(dma, 0);
	}
}

TEST_F(i8257_fixture, ReadyLowHoldsTheTransfer)
{
	program(2, 0x2000, 9, 0x8000);
	i8257_w(dma, 8, 0x44);
	i8257_ready_w(dma, 0);
	chip_events.clear();
	i8257_drq2_w(dma, 1);
	run_clocks(5);
	EXPECT_TRUE(chip_values("iow2").empty());
	EXPECT_EQ(chip_values("hrq"), std::vector<int>{ 1 });
	i8257_ready_w(dma, 1);
	run_clocks(20);
	EXPECT_EQ(chip_values("iow2").size(), 10u);
}

// The reset: mode, status and flip-flop cleared, HRQ 0, TC and MARK 0 when
// set, the DACKs 1, READY 1 and no transfer.
TEST_F(i8257_fixture, ResetClearsTheChip)
{
	program(2, 0x2000, 0, 0x8000);
	i8257_w(dma, 8, 0x04);
	i8257_drq2_w(dma, 1);
	run_clocks(1.5);   // the TC cycle: TC and MARK high, DACK 2 low
	i8257_r(dma, 0);   // the flip-flop on the high byte
	chip_events.clear();
	device_call_reset(dma);
	const std::vector<chip_event> expected = { { "hrq", 0 }, { "tc", 0 }, { "mark", 0 }, { "dack0", 1 }, { "dack2", 1 } };
	EXPECT_EQ(chip_events, expected);
	EXPECT_EQ(i8257_r(dma, 8), 0x00);
	EXPECT_EQ(i8257_r(dma, 4), 0x01) << "the low byte first again";
	chip_events.clear();
	run_clocks(10);
	EXPECT_TRUE(chip_events.empty()) << "no channel is enabled";
	i8257_ready_w(dma, 0);
	device_call_reset(dma);
	i8257_w(dma, 8, 0x04);
	run_clocks(3);
	EXPECT_FALSE(chip_values("iow2").empty()) << "READY is 1";
}

} // namespace
