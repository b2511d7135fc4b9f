// The MDEC on the psu record: tables and coefficients arrive on DMA channel
// 0, pixels leave on channel 1, which stays running for 26,000 ticks; the
// result is that of the decoder's own entry points on the same data.
#include "psxprog.h"
#include "systest.h"

#include "drux/machine/psx.h"
#include "drux/machine/psxmdec.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Decodes one code stream twice, once through DMA and once by direct calls, and compares the two
// results in RAM. The fixture sends the cosine and quantiser tables through channel 0. The first
// test sends the codes the same way and collects pixels at OUT, then repeats the decode into
// DIRECT. Both paths share the global psx_mdec, so the direct calls send no tables of their own.
constexpr offs_t MDEC0 = 0x1f801820, MDEC1 = 0x1f801824, DPCR = 0x1f8010f0;
constexpr offs_t COS = 0x20000, QUANT = 0x30000, CODE = 0x10000, OUT = 0x40000, DIRECT = 0x50000;

std::vector<uint8_t> bios()
{
	static const std::vector<uint8_t> bytes = sys_assemble(ASM_MIPS1, psx_bios_source(), kPsxBios);
	return bytes;
}

// Each channel has a 16-byte block: reg 0 is the address, 1 the count and 2 the control, so dma(1,
// 2) is 0x1f801098.
offs_t dma(int channel, int reg) { return offs_t(0x1f801080 + channel * 0x10 + reg * 4); }

// Entry n of the 8x8 cosine table as signed 16-bit fixed point. Negative values wrap to two's
// complement: n = 15 gives u = 1, x = 7, hence -32137, stored as 0x8277.
uint16_t basis(int n)
{
	const int u = n / 8, x = n % 8;
	return uint16_t(u == 0 ? 0x5a82 : std::lround(32767.0 * std::cos((2 * x + 1) * u * M_PI / 16)));
}

class PsxMdecMachine : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(bios().empty()) << "the BIOS stand-in did not assemble (binutils-mips-linux-gnu)";
		sys_setup how;
		how.roms = { { "ps-22a.bin", bios() } };
		m.reset(new sys_machine("psu", how));
		m->run_frames(1);
		s = m->program();
		// Bits 3 and 7 are the enables of channels 0 and 1.
		memory_write_dword_32le(s, DPCR, 0x00000088);
		for (int i = 0; i < 32; i++)
		{
			// Two coefficients fill a word, the even one in the low half, so 32 words carry all
			// 64.
			memory_write_dword_32le(s, COS + i * 4, basis(i * 2) | uint32_t(basis(i * 2 + 1)) << 16);
			memory_write_dword_32le(s, QUANT + i * 4, 0x03020201);
		}
		channel0(0x60000000, COS, 32);
		channel0(0x40000000, QUANT, 32);
	}

	void channel0(uint32_t command, offs_t address, uint32_t count)
	{
		// The command goes first so that the decoder knows what the data is. The control word goes
		// last because it starts the transfer, which needs the address and count in place.
		memory_write_dword_32le(s, MDEC0, command);
		memory_write_dword_32le(s, dma(0, 0), address);
		memory_write_dword_32le(s, dma(0, 1), count);
		memory_write_dword_32le(s, dma(0, 2), 0x01000201);
	}

	std::unique_ptr<sys_machine> m;
	address_space *s = nullptr;
};

TEST_F(PsxMdecMachine, ChannelsZeroAndOneRunTheDecoder)
{
	// two macroblocks of DC and a few AC terms per block
	const std::vector<uint16_t> code = {
		0x0414, 0x03f9, 0x0805, 0xfe00, 0x07e2, 0x0009, 0xfe00, 0x0850, 0x000c, 0x03f4, 0xfe00,
		0x0fce, 0x0c02, 0xfe00, 0x080a, 0x0001, 0xfe00, 0x0800, 0xfe00,
		0x0420, 0xfe00, 0x0410, 0xfe00, 0x0840, 0x0003, 0xfe00, 0x0800, 0xfe00, 0x0800, 0xfe00, 0x0800, 0xfe00,
	};
	for (size_t i = 0; i < code.size(); i++)
		memory_write_word_32le(s, CODE + offs_t(i * 2), code[i]);
	// 32 codes make 16 words. The twelve 0xfe00 end marks close six blocks for each of the two
	// macroblocks.
	const int32_t words = int32_t(code.size() / 2);
	channel0(0x38000000, CODE, uint32_t(words));
	EXPECT_EQ(memory_read_dword_32le(s, MDEC1), PSX_MDEC_STATUS_PENDING);

	memory_write_dword_32le(s, dma(1, 0), OUT);
	memory_write_dword_32le(s, dma(1, 1), 0x00020080);   // 2 blocks of 128 words
	memory_write_dword_32le(s, dma(1, 2), 0x01000200);
	EXPECT_EQ(memory_read_dword_32le(s, MDEC1), 0u);
	EXPECT_NE(memory_read_dword_32le(s, dma(1, 2)) & 0x01000000, 0u);
	m->run_for(attotime_multiply(attotime_in_hz(PSX_TICK_HZ), 26100));
	EXPECT_EQ(memory_read_dword_32le(s, dma(1, 2)) & 0x01000000, 0u);

	// The same command, codes and read order as the DMA path.
	psx_mdec_w(s, 0, 0x38000000, 0xffffffff);
	mdec0_write(m->get(), CODE, words);
	mdec1_read(m->get(), DIRECT, 256);
	int same = 0;
	for (offs_t i = 0; i < 256 * 4; i += 4)
		same += memory_read_dword_32le(s, OUT + i) == memory_read_dword_32le(s, DIRECT + i);
	EXPECT_EQ(same, 256);
	// Guards the comparison above, which two blank buffers would also pass.
	EXPECT_NE(memory_read_dword_32le(s, OUT), 0u);
	EXPECT_NE(memory_read_dword_32le(s, OUT + 128 * 4 + 60), memory_read_dword_32le(s, OUT + 60))
		<< "the second macroblock differs";
}

TEST_F(PsxMdecMachine, LoadedStateRebuildsTheIdctProducts)
{
	const std::vector<int32_t> want(psx_mdec.idct_products, psx_mdec.idct_products + 4096);
	ASSERT_TRUE(save_state(*m, "mdec.sta"));
	// A flat cosine table replaces the real one, so the products must change. Without that, the
	// check after loading would pass even if loading did nothing.
	for (int i = 0; i < 32; i++)
		memory_write_dword_32le(s, COS + i * 4, 0x00400040);
	channel0(0x60000000, COS, 32);
	ASSERT_NE(std::vector<int32_t>(psx_mdec.idct_products, psx_mdec.idct_products + 4096), want);
	ASSERT_TRUE(load_state(*m, "mdec.sta"));
	EXPECT_EQ(psx_mdec.m_p_n_mdec_cos[9], int16_t(basis(9)));
	EXPECT_EQ(std::vector<int32_t>(psx_mdec.idct_products, psx_mdec.idct_products + 4096), want);
}

} // namespace
