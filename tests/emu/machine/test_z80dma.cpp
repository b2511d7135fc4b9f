// The Z80 DMA: programmed transfers (memory and I/O, address modes, block
// length), RDY-paced byte mode with its bus requests, search and match,
// the read sequence, the daisy-chain answers, BAO and the saved state.
#include "chipmachine.h"

#include "emu/machine/z80dma.h"
#include "emu/mconfig.h"

#include <initializer_list>

namespace {

uint8_t mem[0x10000];
uint8_t io_port_value = 0;
std::vector<uint16_t> io_reads;

uint8_t mem_r(running_device *, uint32_t offset) { return mem[offset & 0xffff]; }
void mem_w(running_device *, uint32_t offset, uint8_t data) { mem[offset & 0xffff] = data; }
// like a controller's data register: the read ends the request
uint8_t io_r(running_device *dma, uint32_t offset)
{
	io_reads.push_back(uint16_t(offset));
	z80dma_rdy_w(dma, 0);
	return io_port_value++;
}
void io_w(running_device *, uint32_t offset, uint8_t data) { chip_events.push_back({ "io" + std::to_string(offset), data }); }
void busreq(running_device *, int state) { chip_events.push_back({ "busreq", state }); }
void int_out(running_device *, int state) { chip_events.push_back({ "int", state }); }
void bao(running_device *, int state) { chip_events.push_back({ "bao", state }); }

const z80dma_interface wired = { DEVCB_LINE(busreq), DEVCB_LINE(int_out), DEVCB_LINE(bao), DEVCB_HANDLER(mem_r),
	                             DEVCB_HANDLER(mem_w), DEVCB_HANDLER(io_r), DEVCB_HANDLER(io_w) };

// 1 MHz: a memory-to-memory byte takes 6 us
MCONFIG_START(dma_tokens)
	MCONFIG_DEVICE_ADD("dma", Z80DMA, 1000000)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

struct z80dma_fixture : ::testing::Test
{
	z80dma_fixture()
	{
		std::memset(mem, 0, sizeof(mem));
		io_reads.clear();
		io_port_value = 0;
	}
	void program(std::initializer_list<int> bytes)
	{
		for (int b : bytes)
			z80dma_w(dma, 0, uint8_t(b));
	}
	std::vector<int> read_all(int n)
	{
		std::vector<int> out;
		for (int i = 0; i < n; i++)
			out.push_back(z80dma_r(dma, 0));
		return out;
	}
	chip_machine m{ dma_tokens };
	running_device *dma = m.device("dma");
};

TEST_F(z80dma_fixture, MemoryToMemoryMovesBlockLengthPlusOneBytesAndInterrupts)
{
	for (int i = 0; i < 8; i++)
		mem[0x1000 + i] = uint8_t(0xa0 + i);
	program({ 0x7d, 0x00, 0x10, 0x04, 0x00,   // WR0: A->B transfer, A 0x1000, length 4
	          0x14,                           // WR1: A memory, increment
	          0x00,                           // WR2: B memory, decrement
	          0xbd, 0x07, 0x20,               // WR4: continuous, B 0x2007, interrupt control
	          0x32, 0x40,                     //      at end of block, status in the vector; vector 0x40
	          0x82,                           // WR5: RDY active low
	          0xa0,                           // WR3: interrupt enable
	          0xab, 0xcf, 0xb3, 0x87 });      // enable interrupts, load, force ready, enable
	EXPECT_EQ(chip_values("busreq"), (std::vector<int>{ 1 }));
	m.run_for(usec(6 * 5 + 1));
	// five bytes, written downwards from 0x2007
	for (int i = 0; i < 5; i++)
		EXPECT_EQ(mem[0x2007 - i], 0xa0 + i) << i;
	EXPECT_EQ(mem[0x2002], 0);
	EXPECT_EQ(chip_values("busreq"), (std::vector<int>{ 1, 0 }));
	EXPECT_EQ(chip_values("int"), (std::vector<int>{ 1 }));

	// status: a byte moved, interrupt pending, end of block; then the counters
	program({ 0xbb, 0x7f, 0xa7 });
	EXPECT_EQ(read_all(8), (std::vector<int>{ 0x13, 0x05, 0x00, 0x05, 0x10, 0x02, 0x20, 0x13 }));

	// the daisy chain: end of block puts 10 in vector bits 2-1
	EXPECT_EQ(daisy_state(dma), DAISY_PENDING);
	EXPECT_EQ(daisy_ack(dma), 0x44);
	EXPECT_EQ(daisy_state(dma), DAISY_IN_SERVICE);
	daisy_reti(dma);
	EXPECT_EQ(daisy_state(dma), 0);
	EXPECT_EQ(chip_values("int"), (std::vector<int>{ 1, 0 }));
}

TEST_F(z80dma_fixture, ByteModeMovesOneIoByteForEachReadyAndGivesTheBusBack)
{
	program({ 0x79, 0x00, 0x30, 0x02, 0x00,   // WR0: B->A transfer, A 0x3000, length 2
	          0x14,                           // WR1: A memory, increment
	          0x28,                           // WR2: B I/O, fixed
	          0x8d, 0x63, 0x00,               // WR4: byte mode, B port 0x63
	          0x8a,                           // WR5: RDY active high
	          0xcf, 0x87 });
	m.run_for(usec(50));
	EXPECT_TRUE(chip_values("busreq").empty());   // not ready yet
	auto pulse_ready = [&] {
		z80dma_rdy_w(dma, 1);
		m.run_for(usec(20));   // a byte takes 4 + 3 clocks
	};
	for (int n = 1; n <= 3; n++)
	{
		if (n == 3)
			m.save();
		pulse_ready();
		EXPECT_EQ(io_reads.size(), size_t(n));
	}
	EXPECT_EQ(io_reads, (std::vector<uint16_t>{ 0x63, 0x63, 0x63 }));
	EXPECT_EQ(std::vector<int>(mem + 0x3000, mem + 0x3004), (std::vector<int>{ 0, 1, 2, 0 }));
	EXPECT_EQ(chip_values("busreq"), (std::vector<int>{ 1, 0, 1, 0, 1, 0 }));
	// the block has ended: a fourth ready moves nothing
	pulse_ready();
	EXPECT_EQ(io_reads.size(), 3u);
	EXPECT_EQ(z80dma_r(dma, 0) & 0x21, 0x01);

	// back to before the third byte: the block has not ended and moves it again
	m.load();
	program({ 0xbb, 0x19, 0xa7 });   // status, port A address
	EXPECT_EQ(read_all(3), (std::vector<int>{ 0x39, 0x02, 0x30 }));
	pulse_ready();
	EXPECT_EQ(io_reads.size(), 4u);
	EXPECT_EQ(mem[0x3002], 3);
	EXPECT_EQ(z80dma_r(dma, 0) & 0x20, 0);
}

TEST_F(z80dma_fixture, SearchStopsOnTheMaskedMatch)
{
	const uint8_t bytes[] = { 0x11, 0x22, 0x3c, 0x44, 0x35 };
	std::memcpy(mem + 0x4000, bytes, sizeof(bytes));
	program({ 0x7e, 0x00, 0x40, 0x0f, 0x00,   // WR0: search, A 0x4000, length 15
	          0x14, 0x10,                     // A memory increment; B memory decrement
	          0x9c, 0x0f, 0x35,               // WR3: stop on match, mask 0x0F, match 0x35
	          0xc1,                           // WR4: burst mode
	          0xcf, 0xb3, 0x87 });
	m.run_for(usec(200));
	// 0x3C matches 0x35 under the mask: three bytes read, nothing written
	EXPECT_EQ(std::vector<int>(mem + 0x4000, mem + 0x4005), (std::vector<int>{ 0x11, 0x22, 0x3c, 0x44, 0x35 }));
	program({ 0xbf });
	EXPECT_EQ(z80dma_r(dma, 0) & 0x31, 0x21);   // moved, match found, block not ended
	program({ 0xbb, 0x18, 0xa7 });   // port A address
	EXPECT_EQ(read_all(2), (std::vector<int>{ 0x03, 0x40 }));
	EXPECT_EQ(chip_values("busreq"), (std::vector<int>{ 1, 0 }));
}

TEST_F(z80dma_fixture, BaoFollowsBaiWhileTheBusIsNotRequested)
{
	z80dma_bai_w(dma, 0);
	z80dma_bai_w(dma, 1);
	program({ 0x79, 0x00, 0x50, 0x00, 0x00, 0x14, 0x10, 0x81, 0xcf, 0xb3, 0x87 });
	z80dma_bai_w(dma, 0);   // the bus is ours: BAO stays high
	m.run_for(usec(20));
	EXPECT_EQ(chip_values("bao"), (std::vector<int>{ 0, 1, 0 }));
	EXPECT_EQ(chip_values("busreq"), (std::vector<int>{ 1, 0 }));
}

} // namespace
