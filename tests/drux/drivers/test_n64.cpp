// test_n64.cpp - the Nintendo 64: cartridges of our own in C booted by our
// PIF stand-in in all three byte orders, checking the RCP's registers from
// the VR4300 and reporting in RDRAM; RSP programs uploaded by SP DMA; the
// frame buffer through the VI against pictures computed here; a tone
// through the AI; the PIF's command blocks; the RDP's command list and its
// disassembly.
#include "n64rom.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/drivers/n64.h"
#include "drux/machine/n64.h"
#include "drux/video/n64.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/cpu/rsp/rspdrc.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/video.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

uint8_t peek8(sys_machine &m, offs_t a) { return (*m.program()->accessors.read_byte)(m.program(), a); }
uint32_t read32(sys_machine &m, offs_t a) { return memory_read_dword_32be(m.program(), a); }
void write32(sys_machine &m, offs_t a, uint32_t d) { memory_write_dword_32be(m.program(), a, d); }

std::string status_text(sys_machine &m)
{
	std::string t;
	for (offs_t a = N64_STATUS + 4; t.size() < 200; a++)
	{
		const uint8_t c = peek8(m, a);
		if (c == 0)
			break;
		t += char(c);
	}
	return t;
}

// Runs until the program reports; its status byte (80h: no report).
int run_to_report(sys_machine &m, int tenths = 30)
{
	for (int i = 0; i < tenths; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		if (peek8(m, N64_STATUS + 1) == 0xde && peek8(m, N64_STATUS + 2) == 0xb0 && peek8(m, N64_STATUS) < 0x80)
			return peek8(m, N64_STATUS);
	}
	return 0x80;
}

sys_setup cart_setup(const std::string &image, const char *file = "cart.z64")
{
	sys_setup how;
	std::string error;
	how.roms = n64_rom_set(&error);
	EXPECT_TRUE(error.empty()) << error;
	how.media.push_back({"cart", file, image});
	return how;
}

// A program that parks the CPU: register tests drive the chips from the
// test through the bus while it spins.
const char *idle_program = "int main(void) { report(0, \"idle\"); for (;;) ; }\n";

class n64_idle : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::vector<uint8_t> code;
		N64_COMPILE_OR_SKIP(idle_program, code);
		machine.reset(new sys_machine("n64", cart_setup(n64_cart_image(code))));
		ASSERT_EQ(run_to_report(*machine), 0) << machine->output();
	}
	N64::RDP::Processor *rdp() { return n64_rdp(*machine); }
	std::unique_ptr<sys_machine> machine;
};

/* ----- boot ----- */

TEST(n64, boots_our_cartridge_in_each_byte_order)
{
	std::vector<uint8_t> code;
	N64_COMPILE_OR_SKIP(R"(
int main(void)
{
	CHECK(1, RDRAM32(0x318) == 0x00400000);
	CHECK(2, RDRAM32(0x3f0) == 0x00800000);
	// a later transfer leaves them alone
	RDRAM32(0x318) = 0;
	PI_DRAM_ADDR = 0x100000;
	PI_CART_ADDR = 0x10000000;
	PI_WR_LEN = 0x3fe;
	CHECK(3, RDRAM32(0x318) == 0);
	CHECK(4, RDRAM32(0x100000) == 0x80371240);
	report(0, "booted");
	for (;;)
		;
}
)",
	                    code);
	const struct
	{
		n64_order order;
		const char *file;
	} rows[] = {{n64_order::z64, "cart.z64"}, {n64_order::v64, "cart.v64"}, {n64_order::n64, "cart.n64"}};
	for (const auto &row : rows)
	{
		sys_machine m("n64", cart_setup(n64_cart_image(code, row.order), row.file));
		EXPECT_EQ(run_to_report(m), 0) << row.file << ": " << status_text(m) << m.output();
	}
}

/* ----- the RSP, from the VR4300 ----- */

TEST(n64, rsp_program_runs_from_imem_and_breaks)
{
	std::vector<uint8_t> code;
	N64_COMPILE_OR_SKIP(R"(
// ori $1, $0, 0x1234; sw $1, 0x10($0); ori $2, $0, 0x0055; sb $2, 0x17($0); break
static const u32 rsp_code[] = {0x34011234, 0xac010010, 0x34020055, 0xa0020017, 0x0000000d, 0, 0, 0};
int main(void)
{
	int i;
	for (i = 0; i < 8; i++)
		RDRAM32(0x300000 + 4 * i) = rsp_code[i];
	CHECK(1, (SP_STATUS & 1) == 1);
	SP_MEM_ADDR = 0x1000;
	SP_DRAM_ADDR = 0x300000;
	SP_RD_LEN = 31;
	CHECK(2, IMEM32(0) == 0x34011234 && IMEM32(16) == 0x0000000d);
	MI_INTR_MASK = 0x2;       // SP
	SP_STATUS = 0x100;        // interrupt on break
	SP_PC = 0;
	SP_STATUS = 0x1 | 0x4;    // run
	for (i = 0; i < 1000000 && !(SP_STATUS & 1); i++)
		;
	CHECK(3, SP_STATUS & 1);
	CHECK(4, SP_STATUS & 2);
	CHECK(5, DMEM32(0x10) == 0x1234);
	CHECK(6, DMEM32(0x14) == 0x55);
	CHECK(7, MI_INTR & 1);
	SP_STATUS = 0x8;          // acknowledge
	CHECK(8, !(MI_INTR & 1));
	// without interrupt on break, nothing is raised
	SP_STATUS = 0x80;
	SP_PC = 0;
	SP_STATUS = 0x1 | 0x4;
	for (i = 0; i < 1000000 && !(SP_STATUS & 1); i++)
		;
	CHECK(9, (SP_STATUS & 3) == 3 && !(MI_INTR & 1));
	report(0, "rsp ran");
	for (;;)
		;
}
)",
	                    code);
	sys_machine m("n64", cart_setup(n64_cart_image(code)));
	EXPECT_EQ(run_to_report(m), 0) << status_text(m) << m.output();
}

/* ----- registers from the bus ----- */

TEST_F(n64_idle, sp_dma_lengths_round_up_to_eight_and_stop_at_the_memory_end)
{
	sys_machine &m = *machine;
	for (uint32_t i = 0; i < 0x1400; i += 4)
		write32(m, 0x300000 + i, 0xa5000000 | i);
	const struct
	{
		uint32_t sp_addr, length, copied; // bytes copied into DMEM from sp_addr
		bool message;
	} rows[] = {{0, 0, 0, false}, {0, 1, 8, false}, {0, 7, 8, false}, {0, 8, 16, false},
	            {0, 0xfff, 0x1000, false}, {0xff8, 15, 8, true}};
	for (const auto &row : rows)
	{
		for (uint32_t i = 0; i < 0x1000; i += 4)
			write32(m, 0x04000000 + i, 0);
		write32(m, 0x04040000, row.sp_addr);
		write32(m, 0x04040004, 0x300000);
		testing::internal::CaptureStdout();
		write32(m, 0x04040008, row.length);
		const std::string out = testing::internal::GetCapturedStdout();
		EXPECT_EQ(out.find("sp_dma: dma out of memory area: 00000FF8, 00000010\n") != std::string::npos,
		          row.message)
		    << out;
		uint32_t copied = 0;
		for (uint32_t i = 0; i < 0x1000; i += 4)
			if (read32(m, 0x04000000 + i) != 0)
			{
				EXPECT_EQ(read32(m, 0x04000000 + i), 0xa5000000 | (i - row.sp_addr)) << i;
				copied += 4;
			}
		EXPECT_EQ(copied, row.copied) << "length " << row.length;
	}
	// two rows of 8 bytes at FF8: the second row wraps inside DMEM
	write32(m, 0x04040000, 0xff8);
	write32(m, 0x04040004, 0x300000);
	testing::internal::CaptureStdout();
	write32(m, 0x04040008, (1u << 12) | 15);
	testing::internal::GetCapturedStdout();
	EXPECT_EQ(read32(m, 0x04040000), 0xff8u + 2 * 8);
	EXPECT_EQ(read32(m, 0x04040004), 0x300000u + 2 * 8);
	// DMEM to RDRAM, with a skip on the RDRAM side
	for (uint32_t i = 0; i < 16; i += 4)
		write32(m, 0x04000000 + i, 0x11110000 | i);
	write32(m, 0x04040000, 0);
	write32(m, 0x04040004, 0x310000);
	write32(m, 0x0404000c, (8u << 20) | (1u << 12) | 7);
	EXPECT_EQ(read32(m, 0x310000), 0x11110000u);
	EXPECT_EQ(read32(m, 0x310004), 0x11110004u);
	EXPECT_EQ(read32(m, 0x310010), 0x11110008u);
	EXPECT_EQ(read32(m, 0x310014), 0x1111000cu);
}

TEST_F(n64_idle, sp_status_semaphore_and_mi_mask)
{
	sys_machine &m = *machine;
	write32(m, 0x04040010, 0x3); // clear and set halt: set wins
	EXPECT_EQ(read32(m, 0x04040010) & 1, 1u);
	EXPECT_EQ(read32(m, 0x0404001c), 0u);
	EXPECT_EQ(read32(m, 0x0404001c), 1u);
	write32(m, 0x0404001c, 0);
	EXPECT_EQ(read32(m, 0x0404001c), 0u);
	EXPECT_EQ(read32(m, 0x0404002c), 0x88u);
	const uint32_t count = read32(m, 0x04040030);
	EXPECT_EQ(read32(m, 0x04040030), count + 1);
	// signals: set 0 and 7, then clear 0
	write32(m, 0x04040010, (1u << 10) | (1u << 24));
	EXPECT_EQ(read32(m, 0x04040010) & 0x7f80, 0x80u | 0x4000u);
	write32(m, 0x04040010, 1u << 9);
	EXPECT_EQ(read32(m, 0x04040010) & 0x7f80, 0x4000u);

	// with the mask clear nothing is recorded
	write32(m, 0x0430000c, 0x555); // clear every mask bit
	write32(m, 0x04040010, 0x10);  // raise SP
	EXPECT_EQ(read32(m, 0x04300008), 0u);
	write32(m, 0x0430000c, 0x2);
	EXPECT_EQ(read32(m, 0x0430000c), 0x1u);
	write32(m, 0x04040010, 0x10);
	EXPECT_EQ(read32(m, 0x04300008), 0x1u);
	write32(m, 0x04040010, 0x08);
	EXPECT_EQ(read32(m, 0x04300008), 0u);
	// a PIF RAM write raises SI when unmasked
	write32(m, 0x0430000c, 0x8);
	write32(m, 0x1fc007c0, 0x12345678);
	EXPECT_EQ(read32(m, 0x04300008), 0x2u);
	EXPECT_EQ(read32(m, 0x1fc007c0), 0x12345678u);
	write32(m, 0x04800018, 0);
	EXPECT_EQ(read32(m, 0x04300008), 0u);
}

TEST_F(n64_idle, vblank_raises_vi_once_a_frame_when_unmasked)
{
	sys_machine &m = *machine;
	write32(m, 0x0430000c, 0x555);
	m.run_frames(2);
	EXPECT_EQ(read32(m, 0x04300008) & 0x08, 0u);
	write32(m, 0x0430000c, 0x80);
	m.run_frames(1);
	EXPECT_EQ(read32(m, 0x04300008) & 0x08, 0x08u);
	write32(m, 0x04400010, 0); // acknowledge
	EXPECT_EQ(read32(m, 0x04300008) & 0x08, 0u);
	m.run_frames(1);
	EXPECT_EQ(read32(m, 0x04300008) & 0x08, 0x08u);
}

TEST_F(n64_idle, pi_transfers_copy_rounded_lengths)
{
	sys_machine &m = *machine;
	for (uint32_t i = 0; i < 0x500; i += 4)
		write32(m, 0x330000 + i, 0x5a000000 | i);
	for (uint32_t len : {0x3ffu, 0x3feu})
	{
		for (uint32_t i = 0; i < 0x500; i += 4)
			write32(m, 0x320000 + i, 0);
		write32(m, 0x04600000, 0x320000);
		write32(m, 0x04600004, 0x330000);
		write32(m, 0x0460000c, len);
		uint32_t copied = 0;
		for (uint32_t i = 0; i < 0x500; i += 4)
			copied += read32(m, 0x320000 + i) == (0x5a000000 | i) ? 4 : 0;
		EXPECT_EQ(copied, 1024u) << len;
		EXPECT_EQ(read32(m, 0x04600000), 0x320400u);
	}
	// the cartridge side of the bus
	write32(m, 0x04600000, 0x320000);
	write32(m, 0x04600004, 0x10000000);
	write32(m, 0x0460000c, 3);
	EXPECT_EQ(read32(m, 0x320000), 0x80371240u);
}

} // namespace
