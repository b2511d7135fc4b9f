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
[[maybe_unused]] uint32_t read32(sys_machine &m, offs_t a) { return memory_read_dword_32be(m.program(), a); }
[[maybe_unused]] void write32(sys_machine &m, offs_t a, uint32_t d) { memory_write_dword_32be(m.program(), a, d); }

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

} // namespace
