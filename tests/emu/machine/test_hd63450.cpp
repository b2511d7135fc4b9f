// The HD63450 DMA controller on a bus of its own: its register file, paced
// transfers in normal and burst mode, continue mode, the end and error
// callbacks and their vectors.
#include "chipmachine.h"

#include "emu/machine/hd63450.h"
#include "emu/mconfig.h"
#include "testcpu.h"

namespace {

constexpr attoseconds_t US = ATTOSECONDS_PER_SECOND / 1000000;

// Numbers the reads: each read0 returns the next value, so the third byte of a fresh test is 0x42.
// It is a global, so the fixture constructor has to put it back to 0x40.
uint8_t device_byte = 0x40;
uint8_t read0(running_device *, uint32_t offset)
{
	chip_events.push_back({ "read0", int(offset) });
	return device_byte++;
}
void write0(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "write0", data }); }
// Channel and state share one int, as channel * 10 + state: channel 0 with state 1 logs 1, channel
// 2 with state 1 logs 21.
void end_cb(running_device *, int channel, int state) { chip_events.push_back({ "end", channel * 10 + state }); }
void error_cb(running_device *, int channel, int state) { chip_events.push_back({ "error", channel * 10 + state }); }

// The first row of periods is for normal mode and the second for burst, indexed by channel.
// Channel 0 has 4 us in both, so a test that tells the modes apart needs another channel, such as
// 1 with 2 us against 0.5 us.
const hd63450_interface wired = { "maincpu",
	                              { 4 * US, 2 * US, 3 * US, 5 * US },
	                              { 4 * US, US / 2, US / 2, US / 2 },
	                              end_cb,
	                              error_cb,
	                              { read0, nullptr, nullptr, nullptr },
	                              { write0, nullptr, nullptr, nullptr } };

MCONFIG_START(dma_tokens)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1000000)
	MCONFIG_DEVICE_ADD("dma", HD63450, 0)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

// Word indices of a channel's registers.
enum { CSR = 0x00, DCR_OCR = 0x02, SCR_CCR = 0x03, MTC = 0x05, MAR = 0x06, DAR = 0x0a, BTC = 0x0d, BAR = 0x0e,
	   NIV = 0x12, EIV = 0x13, GCR = 0x1f };

struct hd63450_fixture : ::testing::Test
{
	// Must stay the first member: dma and space are looked up in it, and members are initialised
	// in order of declaration.
	chip_machine m{ dma_tokens };
	running_device *dma = m.device("dma");
	address_space *space = device_get_space(m.device("maincpu"), ADDRESS_SPACE_PROGRAM);

	hd63450_fixture() { device_byte = 0x40; }

	// Channels lie 0x20 words apart, so NIV of channel 2 is word 0x40 + 0x12 = 0x52.
	uint16_t rd(int ch, int r) { return hd63450_r(dma, uint32_t(ch * 0x20 + r), 0xffff); }
	void wr(int ch, int r, uint16_t v, uint16_t mask = 0xffff) { hd63450_w(dma, uint32_t(ch * 0x20 + r), v, mask); }
	// Loads a channel without starting it. SCR and CCR share a word, so the 0xff00 mask keeps the
	// write away from CCR; start() then writes that low byte, after the addresses and the count
	// are in place.
	void setup(int ch, uint8_t dcr, uint8_t ocr, uint8_t scr, uint32_t mar, uint32_t dar, uint16_t count)
	{
		wr(ch, DCR_OCR, uint16_t((dcr << 8) | ocr));
		wr(ch, SCR_CCR, uint16_t(scr << 8), 0xff00);
		wr(ch, MAR, uint16_t(mar >> 16));
		wr(ch, MAR + 1, uint16_t(mar));
		wr(ch, DAR, uint16_t(dar >> 16));
		wr(ch, DAR + 1, uint16_t(dar));
		wr(ch, MTC, count);
	}
	void start(int ch, uint8_t ccr) { wr(ch, SCR_CCR, ccr, 0x00ff); }
	uint8_t csr(int ch) { return uint8_t(rd(ch, CSR) >> 8); }
	uint8_t cer(int ch) { return uint8_t(rd(ch, CSR)); }
	uint8_t ram(offs_t a) { return space->accessors.read_byte(space, a); }
	// The time goes wholly into the attoseconds part, so us has to stay below one second.
	void run_us(double us) { m.run_for(attotime_make(0, attoseconds_t(us * double(US)))); }
};

TEST_F(hd63450_fixture, RegisterFile)
{
	EXPECT_EQ(hd63450_get_vector(dma, 0), 0x0f);
	EXPECT_EQ(hd63450_get_error_vector(dma, 3), 0x0f);
	struct { int ch, reg; uint16_t value, mask, expect; } cases[] = {
		{ 0, MAR, 0x1234, 0xffff, 0x1234 },     // address halves are plain words
		{ 1, MAR + 1, 0xab00, 0xff00, 0xab00 }, // a byte write keeps the other half
		{ 2, BAR, 0x00fe, 0xffff, 0x00fe },
		{ 3, BTC, 0x0102, 0xffff, 0x0102 },
		{ 2, NIV, 0x0064, 0x00ff, 0x0064 },
		{ 2, EIV, 0x0065, 0x00ff, 0x0065 },
		{ 3, GCR, 0x0003, 0x00ff, 0x0003 },
		{ 0, CSR, 0xffff, 0xffff, 0x0000 },     // CSR: write-1-to-clear; CER read only
	};
	for (const auto &c : cases)
	{
		wr(c.ch, c.reg, c.value, c.mask);
		EXPECT_EQ(rd(c.ch, c.reg), c.expect) << "channel " << c.ch << " word " << c.reg;
	}
	// These two vectors come from the NIV and EIV rows of the table above, so those rows must
	// stay.
	EXPECT_EQ(hd63450_get_vector(dma, 2), 0x64);
	EXPECT_EQ(hd63450_get_error_vector(dma, 2), 0x65);
	EXPECT_EQ(rd(3, MAR + 1), 0) << "channels have registers of their own";
}

TEST_F(hd63450_fixture, NormalTransferFromDeviceAtItsPeriod)
{
	// Cycle steal (DCR 0x80), device to memory, bytes, memory address up.
	setup(0, 0x80, 0x80, 0x04, 0x20, 0xe94007, 3);
	wr(0, NIV, 0x66);
	start(0, 0x88);
	EXPECT_EQ(csr(0) & 0x08, 0x08) << "active";
	// Bytes fall due at 4, 8 and 12 us. Stopping at 9 and then at 13 us keeps each check a full
	// microsecond clear of a transfer.
	run_us(4 * 2 + 1);
	EXPECT_EQ(chip_values("read0").size(), 2u) << "one byte every 4 us";
	EXPECT_TRUE(chip_values("end").empty());
	run_us(4);
	EXPECT_EQ(ram(0x20), 0x40);
	EXPECT_EQ(ram(0x21), 0x41);
	EXPECT_EQ(ram(0x22), 0x42);
	EXPECT_EQ(chip_values("read0"), (std::vector<int>{ 0xe94007, 0xe94007, 0xe94007 })) << "DAR does not count";
	EXPECT_EQ(chip_values("end"), std::vector<int>{ 1 });
	EXPECT_EQ(csr(0), 0x80) << "complete, no longer active";
	EXPECT_EQ(rd(0, MTC), 0);
	EXPECT_EQ(rd(0, MAR + 1), 0x23);
	EXPECT_EQ(hd63450_get_vector(dma, 0), 0x66);
	wr(0, CSR, 0x8000, 0xff00);
	EXPECT_EQ(csr(0), 0x00);
	run_us(20);
	EXPECT_EQ(chip_values("read0").size(), 3u) << "a finished channel stays stopped";
}

TEST_F(hd63450_fixture, BurstModeAndWordsThroughTheBus)
{
	// Channel 1 has no callbacks: memory to the bus at DAR, words, both up.
	for (int i = 0; i < 8; i++)
		space->accessors.write_byte(space, offs_t(0x10 + i), uint8_t(0xa0 + i));
	setup(1, 0x00, 0x10, 0x05, 0x10, 0x80, 4);
	start(1, 0x80);   // INT clear: no callback at the end
	// Four words at 0.5 us end at 2 us; the extra 0.1 us avoids checking right on the last
	// transfer. At the normal 2 us period just one word would have moved.
	run_us(4 * 0.5 + 0.1);
	EXPECT_EQ(csr(1), 0x80) << "burst period 0.5 us, not the normal 2 us";
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(ram(offs_t(0x80 + i)), 0xa0 + i);
	EXPECT_TRUE(chip_values("end").empty());

	// The same channel in cycle-steal mode takes its normal period.
	setup(1, 0x80, 0x10, 0x05, 0x10, 0x90, 4);
	start(1, 0x80);
	run_us(4 * 0.5 + 0.1);
	EXPECT_EQ(csr(1) & 0x08, 0x08);
	EXPECT_EQ(ram(0x91), 0xa1) << "one word at 2 us";
	EXPECT_EQ(ram(0x92), 0x00);
	run_us(8);
	EXPECT_EQ(ram(0x97), 0xa7);
}

TEST_F(hd63450_fixture, ContinueModeReloadsFromTheBaseRegisters)
{
	// The first block is one byte to 0x30; BAR and BTC then supply a second block of two bytes at
	// 0x50.
	setup(0, 0x80, 0x80, 0x04, 0x30, 0, 1);
	wr(0, BAR, 0);
	wr(0, BAR + 1, 0x50);
	wr(0, BTC, 2);
	start(0, 0xc8);   // STR, CNT, INT
	// The first block ends at 4 us, and the second block's bytes follow at 8 and 12 us. INT is
	// set, yet the end callback comes once, after the last block.
	run_us(4 + 1);
	EXPECT_EQ(csr(0) & 0x48, 0x48) << "block done, still active";
	EXPECT_TRUE(chip_values("end").empty());
	run_us(8);
	EXPECT_EQ(ram(0x30), 0x40);
	EXPECT_EQ(ram(0x50), 0x41);
	EXPECT_EQ(ram(0x51), 0x42);
	EXPECT_EQ(csr(0) & 0xc8, 0xc0);
	EXPECT_EQ(chip_values("end"), std::vector<int>{ 1 });
}

TEST_F(hd63450_fixture, ErrorsStopTheChannelAndCallBack)
{
	struct { const char *name; uint8_t ocr; uint16_t count; uint8_t ccr; uint8_t code; bool called; } cases[] = {
		{ "count 0", 0x80, 0, 0x88, 0x0d, true },
		{ "chaining", 0x88, 4, 0x88, 0x01, true },
		{ "no INT", 0x80, 0, 0x80, 0x0d, false },
	};
	for (const auto &c : cases)
	{
		chip_events.clear();
		// Status bits stay set until ones are written to them, so the previous case's result must
		// go before the next start.
		wr(2, CSR, 0xff00, 0xff00);
		setup(2, 0x80, c.ocr, 0x04, 0x40, 0, c.count);
		start(2, c.ccr);
		// 0x90 is the complete bit 0x80 with the error bit 0x10, and active 0x08 is clear. Without
		// INT the status and code are the same; just the callback is missing.
		EXPECT_EQ(csr(2), 0x90) << c.name;
		EXPECT_EQ(cer(2), c.code) << c.name;
		EXPECT_EQ(chip_values("error"), c.called ? std::vector<int>{ 21 } : std::vector<int>{}) << c.name;
	}

	// Starting an active channel again, and a software abort.
	wr(2, CSR, 0xff00, 0xff00);
	wr(2, EIV, 0x6b);
	setup(2, 0x80, 0x80, 0x04, 0x40, 0, 100);
	start(2, 0x88);
	start(2, 0x88);
	EXPECT_EQ(cer(2), 0x02);
	EXPECT_EQ(csr(2) & 0x18, 0x10);
	wr(2, CSR, 0xff00, 0xff00);
	setup(2, 0x80, 0x80, 0x04, 0x40, 0, 100);
	start(2, 0x88);
	// One byte moves at 3 us, so the abort, CCR bit 0x10, lands between two transfers. The 30 us
	// run further down would cover ten more periods.
	run_us(3.5);
	start(2, 0x98);
	EXPECT_EQ(cer(2), 0x11);
	EXPECT_EQ(hd63450_get_error_vector(dma, 2), 0x6b);
	const uint16_t mtc = rd(2, MTC);
	run_us(30);
	EXPECT_EQ(rd(2, MTC), mtc) << "an aborted channel moves nothing more";
}

TEST_F(hd63450_fixture, SetTimerPacesAnActiveChannelAnew)
{
	setup(3, 0x80, 0x80, 0x04, 0x60, 0, 200);
	start(3, 0x80);
	run_us(5.5);
	EXPECT_EQ(rd(3, MTC), 199);
	// Called at 5.5 us, so the next byte is due at 55.5 us: the checks fall at 54.5 and 56.5 us.
	// The old 5 us period would have moved one at 10 us.
	hd63450_set_timer(dma, 3, attotime_make(0, 50 * US));
	run_us(49);
	EXPECT_EQ(rd(3, MTC), 199) << "re-armed at once with the new period";
	run_us(2);
	EXPECT_EQ(rd(3, MTC), 198);
	// Halt pauses the channel.
	wr(3, SCR_CCR, 0x20, 0x00ff);
	// Four of the 50 us periods fit in here, so a channel still running would have counted down to
	// 194.
	run_us(200);
	EXPECT_EQ(rd(3, MTC), 198);
}

} // namespace
