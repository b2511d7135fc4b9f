// The uPD71071 DMA controller on a bus of its own: memory-to-I/O and
// decrementing transfers, a channel without callbacks, and offsets past the
// register file. (The FM Towns tests cover initialise, base-only reads,
// terminal count, auto-initialise and refusals in the machine.)
#include "chipmachine.h"

#include "emu/machine/upd71071.h"
#include "emu/mconfig.h"
#include "testcpu.h"

namespace {

uint16_t read0(running_machine *) { return 0x3e; }
void write0(running_machine *, uint16_t data) { chip_events.push_back({ "write0", data }); }

const upd71071_interface wired = { "maincpu", 1000000, { read0, nullptr, nullptr, nullptr },
	                               { write0, nullptr, nullptr, nullptr } };

MCONFIG_START(dma_tokens)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1000000)
	MCONFIG_DEVICE_ADD("dma", UPD71071, 0)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

struct upd71071_fixture : ::testing::Test
{
	chip_machine m{ dma_tokens };
	running_device *dma = m.device("dma");
	address_space *space = device_get_space(m.device("maincpu"), ADDRESS_SPACE_PROGRAM);

	void program(int ch, uint8_t address, uint16_t count, uint8_t mode)
	{
		upd71071_w(dma, 0, 0x01);
		upd71071_w(dma, 1, uint8_t(ch));
		upd71071_w(dma, 2, uint8_t(count));
		upd71071_w(dma, 3, uint8_t(count >> 8));
		upd71071_w(dma, 4, address);
		upd71071_w(dma, 10, mode);
		upd71071_w(dma, 15, 0);
	}
	void request(int ch)
	{
		ASSERT_EQ(upd71071_dreq_w(dma, 1, ch), 0);
		m.run_for(attotime_make(0, 2 * (ATTOSECONDS_PER_SECOND / 1000000)));
		upd71071_dreq_w(dma, 0, ch);
	}
	uint8_t ram(offs_t a) { return space->accessors.read_byte(space, a); }
};

TEST_F(upd71071_fixture, MemoryToIoDecrementing)
{
	space->accessors.write_byte(space, 0x90, 0x5c);
	space->accessors.write_byte(space, 0x8f, 0x5d);
	program(0, 0x90, 1, 0x68);   // single, memory to I/O, decrement
	request(0);
	request(0);
	const std::vector<chip_event> expected = { { "write0", 0x5c }, { "write0", 0x5d } };
	EXPECT_EQ(chip_events, expected);
	EXPECT_EQ(upd71071_r(dma, 4), 0x8e);
	EXPECT_EQ(upd71071_r(dma, 2), 0x00);
	EXPECT_EQ(upd71071_r(dma, 3), 0x00);
}

TEST_F(upd71071_fixture, ChannelsWithoutCallbacksAndOtherModes)
{
	space->accessors.write_byte(space, 0x40, 0xaa);
	program(1, 0x40, 4, 0x44);   // no read callback: a zero is written
	request(1);
	EXPECT_EQ(ram(0x40), 0x00);
	upd71071_w(dma, 1, 1);
	EXPECT_EQ(upd71071_r(dma, 4), 0x41);
	program(2, 0x50, 4, 0x48);   // no write callback: the byte is dropped
	request(2);
	EXPECT_TRUE(chip_events.empty());
	upd71071_w(dma, 1, 2);
	EXPECT_EQ(upd71071_r(dma, 4), 0x51);
	program(0, 0x60, 4, 0x4c);   // direction 0x0C: nothing moves or counts
	request(0);
	upd71071_w(dma, 1, 0);
	EXPECT_EQ(upd71071_r(dma, 4), 0x60);
	EXPECT_EQ(upd71071_r(dma, 2), 0x04);
}

TEST_F(upd71071_fixture, OffsetsPastTheRegistersDoNothing)
{
	program(0, 0x10, 0x1234, 0x44);
	upd71071_w(dma, 16, 0xff);
	upd71071_w(dma, 0x1f, 0x01);
	EXPECT_EQ(upd71071_r(dma, 16), 0x00);
	EXPECT_EQ(upd71071_r(dma, 2), 0x34);
	EXPECT_EQ(upd71071_r(dma, 15), 0x00);
}

} // namespace
