// test_n64.cpp - the Nintendo 64: cartridges of our own in C booted by our
// PIF stand-in in all three byte orders, checking the RCP's registers from
// the VR4300 and reporting in RDRAM; RSP programs uploaded by SP DMA; the
// frame buffer through the VI against pictures computed here; a tone
// through the AI; the PIF's command blocks; the RDP's command list and its
// disassembly.
#include "n64rdp.h"
#include "n64rom.h"
#include "systest.h"
#include "tempdir.h"
#include "testmachine.h"

#include "drux/drivers/n64.h"
#include "drux/image.h"
#include "drux/machine/n64.h"
#include "drux/video/n64.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/cpu/rsp/rspdrc.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// These helpers go through the CPU's program address space and not straight to RDRAM, so reading
// or writing a register address runs its handler, side effects included. The semaphore and
// read-counter checks below depend on that.
uint8_t peek8(sys_machine &m, offs_t a) { return (*m.program()->accessors.read_byte)(m.program(), a); }
uint32_t read32(sys_machine &m, offs_t a) { return memory_read_dword_32be(m.program(), a); }
void write32(sys_machine &m, offs_t a, uint32_t d) { memory_write_dword_32be(m.program(), a, d); }

// The text after the status word, up to its zero byte. The 200-character limit ends the loop when
// the program wrote no text and the memory there holds no zero.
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
	// Emulated time passes in tenths of a second, so a program that reports early ends the wait
	// early; the default of 30 gives it three seconds.
	for (int i = 0; i < tenths; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		// The marker DEh B0h in bytes 1 and 2 has to be there before the status counts. Status 0
		// means success, so memory still full of zeros would otherwise pass as a finished program.
		if (peek8(m, N64_STATUS + 1) == 0xde && peek8(m, N64_STATUS + 2) == 0xb0 && peek8(m, N64_STATUS) < 0x80)
			return peek8(m, N64_STATUS);
	}
	// Statuses of 80h and up are not accepted above, so this value cannot be mistaken for one the
	// program reported.
	return 0x80;
}

// The file name matters as well as the bytes: the byte-order test gives each image the extension
// of its order. EXPECT is used because an ASSERT cannot return from a function with a result.
sys_setup cart_setup(const std::string &image, const char *file = "cart.z64")
{
	sys_setup how;
	std::string error;
	how.roms = n64_rom_set(&error);
	EXPECT_TRUE(error.empty()) << error;
	how.media.push_back({"cart", file, image});
	return how;
}

// Boots the program and expects it to report success within tenths of a
// second; the machine, for what a test checks after.
std::unique_ptr<sys_machine> expect_program_passes(const std::vector<uint8_t> &code, int tenths = 30)
{
	// The machine lives on the heap so that it outlasts this function; callers read its log
	// afterwards. A failed report is an EXPECT, so they still get a machine and not a null
	// pointer.
	std::unique_ptr<sys_machine> m(new sys_machine("n64", cart_setup(n64_cart_image(code))));
	EXPECT_EQ(run_to_report(*m, tenths), 0) << status_text(*m) << m->output();
	return m;
}

// A program that parks the CPU: register tests drive the chips from the
// test through the bus while it spins.
const char *idle_program = "int main(void) { report(0, \"idle\"); for (;;) ; }\n";

// Each test gets a freshly booted machine whose CPU spins after its report. With the program out
// of the way, the register values a test sees come from its own writes and from the time it lets
// pass.
class n64_idle : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// A skip or a fatal failure in SetUp keeps the test body from running, which is why the
		// bodies use machine without checking it for null.
		std::vector<uint8_t> code;
		N64_COMPILE_OR_SKIP(idle_program, code);
		machine.reset(new sys_machine("n64", cart_setup(n64_cart_image(code))));
		ASSERT_EQ(run_to_report(*machine), 0) << machine->output();
	}
	// Gives access to the RDP's internal state, which the command-list tests compare directly
	// because these fields cannot be read back over the bus.
	N64::RDP::Processor *rdp() { return n64_rdp(*machine); }
	std::unique_ptr<sys_machine> machine;
};

/* ----- boot ----- */

TEST(n64, boots_our_cartridge_in_each_byte_order)
{
	// Checks 1 and 2 look for the memory size that the boot leaves at 318h and 3F0h. Check 3
	// clears the first and starts a second PI transfer, to show that the size is stored at the
	// boot transfer and not at each one. Check 4 reads the header word as the bus shows it.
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
	// One program is packed in three byte orders. Check 4 expects the same 80371240h from each, so
	// a loader that missed an order would fail even if the code somehow ran.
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
	// Status writes work in pairs of clear and set bits: 1h clears halt, 4h clears broke, 80h and
	// 100h clear and set interrupt on break, 8h and 10h clear and raise the interrupt. SP_RD_LEN
	// holds the length less one, so 31 moves all eight words. The wait loops are bounded: an RSP
	// that does not halt fails a check and does not hang the program. The byte stored at 17h is
	// the lowest of the big-endian word at 14h, hence 55h.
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
	// Each source word carries its own offset and is non-zero, so a copied word can be told from
	// cleared DMEM and traced to where it came from.
	for (uint32_t i = 0; i < 0x1400; i += 4)
		write32(m, 0x300000 + i, 0xa5000000 | i);
	// The register holds the length less one, and the transfer is rounded up to 8: 7 gives 8
	// bytes, 8 gives 16. A length of 0 is the exception and copies nothing. In the last row 16
	// bytes are asked for at FF8h, but only 8 fit below 1000h, which logs the message.
	const struct
	{
		uint32_t sp_addr, length, copied; // bytes copied into DMEM from sp_addr
		bool message;
	} rows[] = {{0, 0, 0, false}, {0, 1, 8, false}, {0, 7, 8, false}, {0, 8, 16, false},
	            {0, 0xfff, 0x1000, false}, {0xff8, 15, 8, true}};
	for (const auto &row : rows)
	{
		// DMEM is cleared for each row because the count below takes every non-zero word as
		// copied; the words of a longer row before would be counted again.
		for (uint32_t i = 0; i < 0x1000; i += 4)
			write32(m, 0x04000000 + i, 0);
		write32(m, 0x04040000, row.sp_addr);
		write32(m, 0x04040004, 0x300000);
		m.clear_log();
		// Writing the length starts the transfer, so both addresses have to be in place first.
		write32(m, 0x04040008, row.length);
		const std::string log = m.log();
		EXPECT_EQ(log.find("sp_dma: dma out of memory area: 00000FF8, 00000010\n") != std::string::npos, row.message)
		    << log;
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
	m.clear_log();
	// The 1 at bit 12 is the row count less one, so two rows are asked for. Each 16-byte row is
	// cut to the 8 bytes left at FF8h, and both address registers move on by 2 * 8, to 1008h and
	// 300010h.
	write32(m, 0x04040008, (1u << 12) | 15);
	// The last row of the table already caused this message, so the same overrun must add no
	// second line.
	EXPECT_EQ(m.log(), ""); // logged once
	EXPECT_EQ(read32(m, 0x04040000), 0xff8u + 2 * 8);
	EXPECT_EQ(read32(m, 0x04040004), 0x300000u + 2 * 8);
	// DMEM to RDRAM, with a skip on the RDRAM side
	for (uint32_t i = 0; i < 16; i += 4)
		write32(m, 0x04000000 + i, 0x11110000 | i);
	write32(m, 0x04040000, 0);
	write32(m, 0x04040004, 0x310000);
	// Two rows of 8 bytes with 8 skipped after each on the RDRAM side: DMEM 0-7 goes to 310000h
	// and DMEM 8-Fh to 310010h. The DMEM side has no gap.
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
	// Reading the semaphore takes it: the first read returns 0 and leaves 1 behind for the next. A
	// write releases it, whatever the value written. An extra read here, even for a debug print,
	// would change the result.
	EXPECT_EQ(read32(m, 0x0404001c), 0u);
	EXPECT_EQ(read32(m, 0x0404001c), 1u);
	write32(m, 0x0404001c, 0);
	EXPECT_EQ(read32(m, 0x0404001c), 0u);
	EXPECT_EQ(read32(m, 0x0404002c), 0x88u);
	// This register moves on by one with each read, so the first value has to be kept in a
	// variable before the second read.
	const uint32_t count = read32(m, 0x04040030);
	EXPECT_EQ(read32(m, 0x04040030), count + 1);
	// signals: set 0 and 7, then clear 0
	write32(m, 0x04040010, (1u << 10) | (1u << 24));
	// Signal n is cleared by bit 9 + 2n and set by bit 10 + 2n of a write, and reads back at bit 7
	// + n. Bits 10 and 24 thus set signals 0 and 7, seen as 80h and 4000h.
	EXPECT_EQ(read32(m, 0x04040010) & 0x7f80, 0x80u | 0x4000u);
	write32(m, 0x04040010, 1u << 9);
	EXPECT_EQ(read32(m, 0x04040010) & 0x7f80, 0x4000u);

	// with the mask clear nothing is recorded
	write32(m, 0x0430000c, 0x555); // clear every mask bit
	// The SP line is raised while its mask bit is off, and the pending register must stay 0. It is
	// raised again further down, after unmasking.
	write32(m, 0x04040010, 0x10);  // raise SP
	EXPECT_EQ(read32(m, 0x04300008), 0u);
	write32(m, 0x0430000c, 0x2);
	// The mask too is written in clear and set pairs but read as one bit for each source: writing
	// 2h sets the SP mask, which reads back as 1h.
	EXPECT_EQ(read32(m, 0x0430000c), 0x1u);
	write32(m, 0x04040010, 0x10);
	EXPECT_EQ(read32(m, 0x04300008), 0x1u);
	write32(m, 0x04040010, 0x08);
	EXPECT_EQ(read32(m, 0x04300008), 0u);
	// a PIF RAM write raises SI when unmasked
	write32(m, 0x0430000c, 0x8);
	// The write reaches PIF RAM through the bus; besides storing the word it signals SI, as a
	// finished SI transfer would.
	write32(m, 0x1fc007c0, 0x12345678);
	EXPECT_EQ(read32(m, 0x04300008), 0x2u);
	EXPECT_EQ(read32(m, 0x1fc007c0), 0x12345678u);
	// Writing the SI status register acknowledges the interrupt; the value does not matter.
	write32(m, 0x04800018, 0);
	EXPECT_EQ(read32(m, 0x04300008), 0u);
}

TEST_F(n64_idle, vblank_raises_vi_once_a_frame_when_unmasked)
{
	sys_machine &m = *machine;
	// 555h holds the clear bit of each of the six sources, so the two frames that follow must
	// leave no VI interrupt pending.
	write32(m, 0x0430000c, 0x555);
	m.run_frames(2);
	EXPECT_EQ(read32(m, 0x04300008) & 0x08, 0u);
	write32(m, 0x0430000c, 0x80);
	m.run_frames(1);
	EXPECT_EQ(read32(m, 0x04300008) & 0x08, 0x08u);
	write32(m, 0x04400010, 0); // acknowledge
	EXPECT_EQ(read32(m, 0x04300008) & 0x08, 0u);
	// A second frame after the acknowledge shows that the interrupt comes again with the next
	// blank and was not a single event left over from unmasking.
	m.run_frames(1);
	EXPECT_EQ(read32(m, 0x04300008) & 0x08, 0x08u);
}

TEST_F(n64_idle, pi_transfers_copy_rounded_lengths)
{
	sys_machine &m = *machine;
	// The source runs to 500h, 100h past the end of the transfer, so a copy that went too far
	// would bring in matching words and raise the count above 1024.
	for (uint32_t i = 0; i < 0x500; i += 4)
		write32(m, 0x330000 + i, 0x5a000000 | i);
	// PI lengths are also stored less one, and here rounded up to whole words: 3FFh and 3FEh ask
	// for 400h and 3FFh bytes, and both copy 400h.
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
		// The address register is left just past the last byte copied, 320000h + 400h, counting
		// the rounded length.
		EXPECT_EQ(read32(m, 0x04600000), 0x320400u);
	}
	// the cartridge side of the bus
	write32(m, 0x04600000, 0x320000);
	write32(m, 0x04600004, 0x10000000);
	// Length 3 is four bytes, one word: the cartridge's header word at 10000000h.
	write32(m, 0x0460000c, 3);
	EXPECT_EQ(read32(m, 0x320000), 0x80371240u);

	// Both directions go through the bus, the written side at its address
	// & 1FFFFFFFh: DMEM, addresses that wrap to RDRAM, lengths past 24 bits
	// (up to 64 MB copied); RDRAM is at 5A000000h + offset from 330000h on
	const uint32_t cart1 = read32(m, 0x10000004);
	// In the wrapping row FFFFFFF8h masks to 1FFFFFF8h, so the first 8 of 16 bytes go there and
	// the next 8 to address 0. By then the source has moved from 0FFFFFF8h to 10000000h, which is
	// why the header lands at 0. In the 16 MB row the target 03000300h reaches DMEM 04000300h
	// after 1000000h bytes, just as the source reaches the cartridge.
	const struct
	{
		const char *what;
		uint32_t dram, cart, reg, length; // reg 8: RDRAM to cartridge, 12: back
		uint32_t at, want, at2, want2;      // two words after
	} rows[] = {
	    {"to DMEM by its KSEG1 address", 0xa4000100, 0x10000000, 12, 7, 0x04000100, 0x80371240, 0x04000104, cart1},
	    {"from RDRAM into DMEM", 0x330010, 0x04000200, 8, 15, 0x04000200, 0x5a000010, 0x0400020c, 0x5a00001c},
	    {"wrapping to RDRAM 0", 0xfffffff8, 0x0ffffff8, 12, 15, 0x0, 0x80371240, 0x4, cart1},
	    {"16 MB and 8 bytes, into DMEM last", 0x03000300, 0x0f000000, 12, 0x1000007, 0x04000300, 0x80371240,
	     0x04000304, cart1},
	    // 64 MB + 4: the last word, which would land at 100h, is not copied
	    {"past 64 MB", 0x1c000100, 0x0c000004, 12, 0x4000003, 0xfc, 0x80371240, 0x100, 0x12345678},
	};
	for (const auto &row : rows)
	{
		// The words the rows look at in DMEM are cleared each time, so a value left by an earlier
		// row cannot satisfy a later one.
		for (uint32_t at : {0x04000100u, 0x04000200u, 0x0400020cu, 0x04000300u})
			write32(m, at, 0);
		// A known value at 100h, which the row past 64 MB must find untouched.
		write32(m, 0x100, 0x12345678);
		write32(m, 0x04600000, row.dram);
		write32(m, 0x04600004, row.cart);
		// The register picks the direction: 8 sends RDRAM to the cartridge side, 12 brings data
		// back. The write starts the transfer, so the addresses come first.
		write32(m, 0x04600000 + row.reg, row.length);
		EXPECT_EQ(read32(m, row.at), row.want) << row.what;
		EXPECT_EQ(read32(m, row.at2), row.want2) << row.what;
		// Towards the cartridge the registers move by the exact length, towards RDRAM by the
		// length in whole words. Length 4000003h gives (4000003h + 4) & ~3 = 4000004h, so they
		// count the last word even though it was not copied.
		const uint32_t n = row.reg == 8 ? row.length + 1 : (row.length + 4) & ~3u;
		// The sum is taken in 32 bits and may wrap: FFFFFFF8h + 10h has to read back as 8.
		EXPECT_EQ(read32(m, 0x04600000), row.dram + n) << row.what;
		EXPECT_EQ(read32(m, 0x04600004), row.cart + n) << row.what;
	}

	// a DMA whose bytes write the length registers starts no DMA of its own
	for (uint32_t i = 0; i < 16; i += 4)
		write32(m, 0x340000 + i, 0x00000010);
	// The 16 bytes go over the PI's own four registers, the two addresses and the two lengths.
	// Storing the length words would start a DMA from inside the running one.
	write32(m, 0x04600000, 0x340000);
	write32(m, 0x04600004, 0x04600000);
	m.clear_log();
	write32(m, 0x04600008, 15);
	EXPECT_NE(m.log().find("PI DMA started by the bytes of a PI DMA: dropped\n"), std::string::npos) << m.log();
	// The first bytes of the transfer also overwrote the address registers with 10h; the end
	// values of the outer transfer must replace them.
	EXPECT_EQ(read32(m, 0x04600000), 0x340010u);
	EXPECT_EQ(read32(m, 0x04600004), 0x04600010u);
}

/* ----- VI ----- */

// A program that draws a 320 x 240 frame buffer at 100000h with our CPU and
// shows it: 16-bit RGBA 5551 (depth 2) or 32-bit RGBA 8888 (depth 3).
std::string frame_program(int depth)
{
	// The depth goes in front as a macro, since the raw string cannot take a value. X scale 200h
	// is one half, so the 640-pixel span shows 320 source pixels; 515 - 35 is 480 half-lines, or
	// 240 lines at scale 400h. The pixel formulas are repeated in the test that compares the
	// picture, and the sysrun test checks one corner of it, so they must change together.
	return "#define DEPTH " + std::to_string(depth) + R"(
int main(void)
{
	int x, y;
	for (y = 0; y < 240; y++)
		for (x = 0; x < 320; x++)
		{
			if (DEPTH == 2)
				RDRAM16(0x100000 + 2 * (y * 320 + x)) =
				    (u16)((((x * 31) / 319) << 11) | (((y * 31) / 239) << 6) | (((x + y) & 31) << 1) | (x & 1));
			else
				RDRAM32(0x100000 + 4 * (y * 320 + x)) = ((u32)x << 24) | ((u32)y << 16) | ((u32)((x ^ y) & 255) << 8) | 0x7f;
		}
	VI_ORIGIN = 0x100000;
	VI_WIDTH = 320;
	VI_H_START = (108 << 16) | 748;  // 640 pixels
	VI_V_START = (35 << 16) | 515;   // 240 lines
	VI_X_SCALE = 0x200;
	VI_Y_SCALE = 0x400;
	VI_STATUS = DEPTH;
	MI_INTR_MASK = 0x80;  // VI
	wait_frame();
	wait_frame();
	report(0, "drawn");
	for (;;)
		;
}
)";
}

// Widens 5 bits to 8 by repeating the top three below: 31 becomes 255 and not 248, 16 becomes 132,
// and 0 stays 0.
uint32_t expand5(uint32_t c) { return (c << 3) | (c >> 2); }

TEST(n64, cpu_frame_buffers_appear_in_the_last_frame)
{
	for (int depth : {2, 3})
	{
		std::vector<uint8_t> code;
		N64_COMPILE_OR_SKIP(frame_program(depth), code);
		sys_machine m("n64", cart_setup(n64_cart_image(code)));
		ASSERT_EQ(run_to_report(m), 0) << status_text(m);
		// The program has reported by now; two more frames make sure that the picture compared is
		// drawn wholly from the finished buffer.
		m.run_frames(2);
		// This repeats the program's formulas with the output's own layout, red at bit 16. For
		// depth 2 the lowest bit of the pixel, x & 1, is left out because it is the alpha bit and
		// must not show.
		const sys_picture want = sys_computed_picture(320, 240, [depth](int x, int y) -> uint32_t {
			if (depth == 2)
				return (expand5(uint32_t(x * 31 / 319)) << 16) | (expand5(uint32_t(y * 31 / 239)) << 8) |
				       expand5(uint32_t((x + y) & 31));
			// The program shifts x left by 24, which drops its bit 8, so the red of column 300 is
			// 300 & 255 = 44.
			return (uint32_t(x & 255) << 16) | (uint32_t(y) << 8) | uint32_t((x ^ y) & 255);
		});
		EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "") << "depth " << depth;
	}
}

TEST_F(n64_idle, vi_scale_sizes_the_screen_and_an_empty_span_draws_black)
{
	sys_machine &m = *machine;
	// The whole buffer of 640 by 240 16-bit pixels is white, so the pixel sampled below tells
	// displayed memory (white) from a blanked screen (black).
	for (uint32_t i = 0; i < 640 * 2 * 240; i += 4)
		write32(m, 0x100000 + i, 0xffffffff);
	write32(m, 0x04400004, 0x100000);
	write32(m, 0x04400008, 640);
	write32(m, 0x04400034, 0x400);
	write32(m, 0x04400028, (35 << 16) | 515);
	write32(m, 0x04400030, 0x200);
	write32(m, 0x04400024, (108 << 16) | 748);
	write32(m, 0x04400000, 2);
	// The width comes from the span and the scale: (748 - 108) * 200h / 400h = 320. It is checked
	// before a frame runs, so the register writes alone must have resized the screen.
	EXPECT_EQ(video_screen_get_width(m->primary_screen), 320);
	EXPECT_EQ(video_screen_get_visible_area(m->primary_screen)->max_x, 319);
	EXPECT_EQ(video_screen_get_visible_area(m->primary_screen)->max_y, 239);
	m.run_frames(2);
	sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 320);
	EXPECT_EQ(frame.at(100, 100) & 0xffffff, 0xffffffu);
	write32(m, 0x04400024, 0); // span 0: blank
	m.run_frames(2);
	frame = sys_frame(m);
	// An empty span must leave the screen at 320 pixels and just draw black; sizing it from a span
	// of 0 would give a screen with no width.
	ASSERT_EQ(frame.width, 320);
	EXPECT_EQ(frame.at(100, 100) & 0xffffff, 0u);
}

TEST_F(n64_idle, vi_rows_past_the_bitmap_and_rdram_are_dropped)
{
	sys_machine &m = *machine;
	// 1023 lines at the 480-line limit of the screen, from the last bytes of
	// RDRAM: rows beyond the 525-row bitmap and pixels beyond RDRAM
	write32(m, 0x04400004, 0x7ff000);
	// From 7FF000h just 1000h bytes of the 8 MB remain. A row of 640 pixels takes 500h bytes at 16
	// bits and A00h at 32, so the source runs out after a few rows and the rest has to be dropped.
	write32(m, 0x04400008, 640);
	write32(m, 0x04400034, 0x800);
	write32(m, 0x04400028, 0x3ff);
	write32(m, 0x04400030, 0x400);
	write32(m, 0x04400024, 640);
	// Both pixel sizes are run, as each reads RDRAM at a different width and passes its end at a
	// different row.
	for (uint32_t status : {2u, 3u})
	{
		write32(m, 0x04400000, status);
		m.run_frames(1);
	}
	// a narrower screen: 640 source pixels into a 320-pixel bitmap
	write32(m, 0x04400030, 0x200);
	write32(m, 0x04400000, 2);
	// The order is the point here: the status is written while the scale is 200h, and the scale is
	// doubled afterwards with no status write behind it, so that the source is wider than the
	// bitmap.
	write32(m, 0x04400030, 0x400);
	m.run_frames(1);
	// Getting through the frames is most of the test. The height shows that the screen is still
	// the 525-row bitmap the rows were cut to.
	EXPECT_EQ(video_screen_get_height(m->primary_screen), 525);
}

/* ----- AI ----- */

TEST(n64, ai_plays_a_tone_our_program_queues)
{
	// AI_DACRATE holds the divider less one, 1551 for 1552. The program polls the full bit, bit 31
	// of the status, and queues the same 8192 bytes whenever there is room. That is 2048 stereo
	// frames or 32 whole periods, so buffers join without a break in the wave.
	std::vector<uint8_t> code;
	// a square wave of 64 samples a period at 48,681,812 / 1552 Hz
	N64_COMPILE_OR_SKIP(R"(
int main(void)
{
	square_wave(0x300000, 2048, 8000);
	AI_DACRATE = 1551;
	AI_BITRATE = 15;
	AI_CONTROL = 1;
	report(0, "playing");
	for (;;)
		if (!(AI_STATUS & 0x80000000u))
		{
			AI_DRAM_ADDR = 0x300000;
			AI_LEN = 2048 * 4;
		}
}
)",
	                    code);
	sys_setup how = cart_setup(n64_cart_image(code));
	// Sound is kept only for this test's machine setup; m.samples() below reads what was recorded.
	how.record = true;
	sys_machine m("n64", how);
	m.run_for(attotime_make(1, 0));
	EXPECT_NE(m.log().find("frequency: 31367.146907\n"), std::string::npos) << m.log();
	const std::vector<int16_t> left = sys_channel(m.samples(), 0);
	// 48,681,812 / 1552 is the 31,367.1 Hz that the log line names; with 64 samples a period the
	// tone is about 490.1 Hz, and 1 % either way is accepted.
	const double want = 48681812.0 / 1552.0 / 64.0;
	EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate(), left.size() / 4), want, want / 100);
	EXPECT_GT(sys_tone_level(left, left.size() / 4), 1000.0);

	// the runner's WAV of the same cartridge
	temp_dir dir;
	// The machine's own ROM set and cartridge bytes are written to disk, so both runs play the
	// same program and the same tone is expected from them.
	sys_write_rom_set(dir, "n64", how.roms);
	dir.write("tone.z64", how.media[0].bytes);
	int status = 0;
	// The shell changes into the directory first, since the ROM path and file names are relative.
	// Standard error is joined to the output so that it shows in the failure messages below.
	const std::string run = outside_tool_output(
	    "cd '" + dir.path() + "' && '" SYSRUN_PATH "' n64 -rompath . -cart tone.z64 -frames 30 -wav t.wav 2>&1", &status);
	uint32_t rate = 0;
	const std::vector<int16_t> wav = sys_wav_first_channel(read_file(dir.path() + "/t.wav"), &rate);
	// A rate of 0 means there is no usable WAV; stopping here keeps the frequency check from
	// working on nothing.
	ASSERT_GT(rate, 0u) << run;
	EXPECT_NEAR(sys_tone_frequency(wav, int(rate), wav.size() / 4), want, want / 100) << run;
}

TEST_F(n64_idle, ai_fifo_counts_every_push_and_a_third_overwrites_the_oldest)
{
	sys_machine &m = *machine;
	// frames of 1552 clocks of 48,681,812 Hz: 31.9 us each
	auto ms = [](int n) { return attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * n); };
	write32(m, 0x04500010, 1551);
	write32(m, 0x0430000c, 0x20); // AI interrupt unmasked
	write32(m, 0x04500000, 0x300000);
	// The length write pushes a buffer made of this length and the address written before it, so
	// the address has to come first each time.
	write32(m, 0x04500004, 0x1000); // 1024 frames, 32.6 ms
	EXPECT_EQ(read32(m, 0x0450000c), 0x40000000u); // busy
	const uint32_t left = read32(m, 0x04500004);
	EXPECT_GT(left, 0u);
	EXPECT_LE(left, 0x1000u);
	write32(m, 0x04500000, 0x301000);
	write32(m, 0x04500004, 0x800); // 512 frames, 16.3 ms
	// The full state shows in two places, bit 31 and bit 0, next to busy in bit 30. With two
	// buffers queued AI_LEN reads the length just written, 800h, and not what is left of the
	// playing one.
	EXPECT_EQ(read32(m, 0x0450000c), 0xc0000001u); // full and busy
	EXPECT_EQ(read32(m, 0x04500004), 0x800u);
	std::string debug;
	{
		// The message goes to the debug channel, so the capture surrounds just this write; its
		// scope ends before the registers are read again.
		channel_capture capture({OUTPUT_CHANNEL_DEBUG});
		write32(m, 0x04500004, 0x400); // 256 frames, 8.2 ms, over the first
		debug = capture.text();
	}
	EXPECT_NE(debug.find("audio_fifo_push: tried to push to full DMA FIFO!!!\n"), std::string::npos) << debug;
	EXPECT_EQ(read32(m, 0x0450000c), 0xc0000001u);
	// three pushes, three buffers: after the first the count is still 2, so
	// the FIFO stays full and AI_LEN reads the length written
	write32(m, 0x0450000c, 0); // acknowledge the push's interrupt
	// Each push raises the AI interrupt at once. It is cleared here so that the one seen after the
	// wait can only come from a buffer that ended.
	EXPECT_EQ(read32(m, 0x04300008) & 0x04, 0u);
	// 40 ms lies between the end of the first buffer at 32.6 ms and that of the second at 48.9 ms.
	// The next wait brings the time to 52 ms, inside the third, and the last to 72 ms, well past
	// its end at 57 ms. Changing a length or the rate means choosing these again.
	m.run_for(ms(40));
	EXPECT_EQ(read32(m, 0x0450000c), 0xc0000001u);
	EXPECT_EQ(read32(m, 0x04500004), 0x400u);
	EXPECT_EQ(read32(m, 0x04300008) & 0x04, 0x04u);
	write32(m, 0x0450000c, 0); // acknowledge
	// after the second (48.9 ms) the third plays from slot 0: busy, not full
	m.run_for(ms(12));
	EXPECT_EQ(read32(m, 0x0450000c), 0x40000000u);
	const uint32_t third = read32(m, 0x04500004);
	// The exact remainder depends on where the sound update falls, so the checks only bound it:
	// something is left, and no more than the 400h bytes pushed.
	EXPECT_GT(third, 0u);
	EXPECT_LE(third, 0x400u);
	EXPECT_EQ(read32(m, 0x04300008) & 0x04, 0x04u);
	// after the third (57 ms), idle
	m.run_for(ms(20));
	EXPECT_EQ(read32(m, 0x0450000c), 0u);
	EXPECT_EQ(read32(m, 0x04500004), 0u);
}

/* ----- SI and the PIF ----- */

TEST(n64, pif_reads_the_controller_through_si_dma)
{
	// Each command is a send count, a receive count, the bytes sent and room for the reply. The
	// buttons reply fills bytes 4-7 with zeros, and the status reply of channel 1 puts 05 00 02 at
	// 0Bh-0Dh. Channel 2 has nothing attached: its receive count 03h gains bit 7, becoming 83h,
	// and its reply bytes stay FFh. The control byte 63 starts the block and reads 0 afterwards.
	// The target is filled with 55h first, so bytes the DMA missed cannot pass.
	std::vector<uint8_t> code;
	N64_COMPILE_OR_SKIP(R"(
static const u8 block[64] = {0xff, 0x01, 0x04, 0x01, 0xaa, 0xaa, 0xaa, 0xaa,
                             0x01, 0x03, 0x00, 0xbb, 0xbb, 0xbb,   /* status, channel 1 */
                             0x01, 0x03, 0x00, 0xff, 0xff, 0xff,   /* status, channel 2: none */
                             0xfe, [63] = 1};
int main(void)
{
	int i;
	for (i = 0; i < 64; i++)
		RDRAM8(0x300100 + i) = block[i];
	MI_INTR_MASK = 0x8;   // SI
	SI_DRAM_ADDR = 0x300100;
	SI_PIF_WR64B = 0x1fc007c0;
	CHECK(1, SI_STATUS & 0x1000);
	CHECK(2, MI_INTR & 2);
	SI_STATUS = 0;
	CHECK(3, !(MI_INTR & 2));
	for (i = 0; i < 64; i++)
		RDRAM8(0x300200 + i) = 0x55;
	SI_DRAM_ADDR = 0x300200;
	SI_PIF_RD64B = 0x1fc007c0;
	CHECK(4, RDRAM8(0x300201) == 0x01 && RDRAM8(0x300202) == 0x04);
	CHECK(5, RDRAM8(0x300204) == 0 && RDRAM8(0x300205) == 0);
	CHECK(6, RDRAM8(0x300206) == 0 && RDRAM8(0x300207) == 0);
	CHECK(7, RDRAM8(0x30020b) == 0x05 && RDRAM8(0x30020c) == 0x00 && RDRAM8(0x30020d) == 0x02);
	CHECK(8, RDRAM8(0x30020f) == 0x83 && RDRAM8(0x300211) == 0xff);
	CHECK(9, RDRAM8(0x30023f) == 0);
	report(0, "pif");
	for (;;)
		;
}
)",
	                    code);
	sys_machine m("n64", cart_setup(n64_cart_image(code)));
	EXPECT_EQ(run_to_report(m), 0) << status_text(m) << m.output();
}

// Runs a 64-byte block through the PIF (byte 63 = 1) and reads it back.
std::vector<uint8_t> run_pif_block(sys_machine &m, std::vector<uint8_t> block)
{
	// Short blocks are filled with zeros; a longer one would be cut. Byte 63 is the control byte
	// and is overwritten whatever the caller put there.
	block.resize(64, 0);
	block[63] = 1;
	// The bytes are packed with the first one highest, since the bus writes big-endian words;
	// reading back goes byte by byte and needs no swap.
	for (int i = 0; i < 64; i += 4)
		write32(m, 0x300100 + offs_t(i),
		        (uint32_t(block[i]) << 24) | (block[i + 1] << 16) | (block[i + 2] << 8) | block[i + 3]);
	write32(m, 0x04800000, 0x300100);
	write32(m, 0x04800010, 0x1fc007c0);
	// The first transfer sends the block to the PIF and this one fetches the answer. SI_DRAM_ADDR
	// is written once for both, so the answer lands over the block at 300100h.
	write32(m, 0x04800004, 0x1fc007c0);
	std::vector<uint8_t> out(64);
	for (int i = 0; i < 64; i++)
		out[i] = peek8(m, 0x300100 + offs_t(i));
	return out;
}

TEST_F(n64_idle, pif_blocks_and_their_bad_forms)
{
	sys_machine &m = *machine;
	// EEPROM write to block 33 stores at byte 8
	run_pif_block(m, {0, 0, 0, 0, 0x0a, 0x01, 0x05, 33, 1, 2, 3, 4, 5, 6, 7, 8, 0x00, 0xfe});
	// Four zero bytes step over channels 0 to 3, so the command reaches channel 4, the EEPROM. Its
	// 10 sent bytes are the command, the block number and 8 of data. Block 33 would start at 33 *
	// 8 = 264; the data is expected 256 lower, where block 1 lies.
	EXPECT_EQ(std::vector<uint8_t>(n64_eeprom() + 8, n64_eeprom() + 16), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
	// a pak write stores its data; a pak read with no receive bytes is "no
	// device", marked in its receive count
	run_pif_block(m, {0x06, 0x01, 0x03, 0x00, 0x20, 9, 8, 7, 0xfe});
	// The six sent bytes are the command 03h, the address 0020h and the data 9, 8, 7, so the last
	// of them is at 22h.
	EXPECT_EQ(n64_mempak()[0x20], 9);
	EXPECT_EQ(n64_mempak()[0x22], 7);
	std::vector<uint8_t> out = run_pif_block(m, {0x03, 0x00, 0x02, 0x00, 0x00, 0xfe});
	// The receive count was 0, and bit 7 added to it gives 80h.
	EXPECT_EQ(out[1], 0x80);
	EXPECT_EQ(out[3], 0x00);
	// a command whose send bytes run past byte 63, and status with more
	// receive bytes than it fills: zeros, nothing from outside
	std::vector<uint8_t> longer(62, 0xff);
	// The command starts at byte 60 and claims 63 bytes to send, far past the end of the 64. Its
	// two counts must come back as they were written.
	longer[60] = 0x3f;
	longer[61] = 0x01;
	out = run_pif_block(m, longer);
	EXPECT_EQ(out[60], 0x3f);
	EXPECT_EQ(out[61], 0x01);
	out = run_pif_block(m, {0x01, 0x05, 0x00, 9, 9, 9, 9, 9, 0xfe});
	// Five reply bytes are asked for, but status fills three, 05 00 02. The two left over must be
	// cleared and not keep the 9s of the request.
	EXPECT_EQ(std::vector<uint8_t>(out.begin() + 3, out.begin() + 8), (std::vector<uint8_t>{5, 0, 2, 0, 0}));
	// buttons on channel 4 and status on channel 6 are "no device"
	out = run_pif_block(m, {0, 0, 0, 0, 0x01, 0x04, 0x01, 0xff, 0xff, 0xff, 0xff, 0xfe});
	// Channels count from 0 and each leading zero byte skips one, so the four zeros lead to
	// channel 4. The receive count is byte 5, and 04h with bit 7 set reads 84h.
	EXPECT_EQ(out[5], 0x84);
	out = run_pif_block(m, {0, 0, 0, 0, 0, 0, 0x01, 0x03, 0x00, 0xff, 0xff, 0xff, 0xfe});
	// Six zeros lead to channel 6, whose receive count is byte 7. The reply area from byte 9 on is
	// left as sent.
	EXPECT_EQ(out[7], 0x83);
	EXPECT_EQ(out[9], 0xff);
}

TEST(n64, pif_odd_blocks_answer_as_the_pif_does)
{
	// In the overflow block the counts are at bytes 58 and 59 and the command at 60, so an 8-byte
	// reply would cover 61-68 and run over the control byte 63. The receive count must turn from
	// 08h to 88h, and bytes 61 and 63 must read 0. In the last exchange the SI address 300202h is
	// off a word boundary; the block lies at 300200h, and the reply is expected at 300203h,
	// counted from there.
	std::vector<uint8_t> code;
	N64_COMPILE_OR_SKIP(R"(
// The 64-byte block at RDRAM at, ending in control byte 1, sent to the PIF
// and read back, both through SI DMA at si.
static void exchange(u32 at, const u8 *block, int n, u32 si)
{
	int i;
	for (i = 0; i < 64; i++)
		RDRAM8(at + i) = i < n ? block[i] : 0;
	RDRAM8(at + 63) = 1;
	SI_DRAM_ADDR = si;
	SI_PIF_WR64B = 0x1fc007c0;
	SI_DRAM_ADDR = si;
	SI_PIF_RD64B = 0x1fc007c0;
}
static const u8 buttons_t2[] = {0x02, 0x04, 0x01, 0x00, 0xaa, 0xaa, 0xaa, 0xaa, 0xfe};
static const u8 buttons_r3[] = {0x01, 0x03, 0x01, 0xaa, 0xaa, 0xaa, 0xfe};
static const u8 eeprom_short[] = {0, 0, 0, 0, 0x02, 0x01, 0x05, 0x21, 0xfe};
static const u8 overflow[] = {[0 ... 57] = 0xff, [58] = 0x01, [59] = 0x08, [60] = 0x00};
static const u8 status[] = {0x01, 0x03, 0x00, 0xbb, 0xbb, 0xbb, 0xfe};
int main(void)
{
	// read buttons in a form the controller does not answer: no device,
	// bit 7 of the receive count, the reply bytes left
	exchange(0x300100, buttons_t2, sizeof buttons_t2, 0x300100);
	CHECK(1, RDRAM8(0x300101) == 0x84 && RDRAM8(0x300102) == 0x01 && RDRAM8(0x300104) == 0xaa);
	exchange(0x300100, buttons_r3, sizeof buttons_r3, 0x300100);
	CHECK(2, RDRAM8(0x300101) == 0x83 && RDRAM8(0x300103) == 0xaa);
	// an EEPROM write of the wrong length stores nothing
	exchange(0x300100, eeprom_short, sizeof eeprom_short, 0x300100);
	CHECK(3, RDRAM8(0x300105) == 0x81 && RDRAM8(0x300106) == 0x05);
	// a reply that would run over the control byte ends the block
	exchange(0x300100, overflow, sizeof overflow, 0x300100);
	CHECK(4, RDRAM8(0x30013b) == 0x88 && RDRAM8(0x30013d) == 0x00 && RDRAM8(0x30013f) == 0);
	// an SI address off a word boundary moves the words at the boundary
	exchange(0x300200, status, sizeof status, 0x300202);
	CHECK(5, RDRAM8(0x300203) == 0x05 && RDRAM8(0x300204) == 0x00 && RDRAM8(0x300205) == 0x02);
	CHECK(6, SI_STATUS & 0x1000);
	report(0, "pif");
	for (;;)
		;
}
)",
	                    code);
	const std::string log = expect_program_passes(code)->log();
	// Each odd form must leave its line in the log; the check prints the whole log when one is
	// missing.
	for (const char *line : {"handle_pif: read button values (bytes to send 2, bytes to receive 4)\n",
	                         "handle_pif: write EEPROM (bytes to send 2, bytes to receive 1)\n", "cmd_ptr overflow\n",
	                         "pif_dma: si_dram_addr unaligned: 00300202\n"})
		EXPECT_NE(log.find(line), std::string::npos) << line << log;
	// the second odd button read adds no line of its own
	EXPECT_EQ(log.find("bytes to receive 3"), std::string::npos) << log;
}

/* ----- DMA time ----- */

TEST(n64, dma_units_stay_busy_for_their_time_and_copy_only_what_memory_holds)
{
	// The bytes are in place as soon as the length is written, but busy stays on and the interrupt
	// stays off until the transfer's time has passed; checks 1 to 3 look inside that gap. 16 MB at
	// 5 MB/s is about 3.36 s, some 157 million counts, so the floor of 140 million leaves a
	// margin. The unsigned difference stays right even if the counter wraps. The two words around
	// 7FFFF0h show where the copy begins.
	std::vector<uint8_t> code;
	N64_COMPILE_OR_SKIP(R"(
#define SP_DMA_BUSY REG(0x04040018)
#define PI_RD_LEN REG(0x04600008)
static u32 count_count(void) { u32 c; __asm__ volatile("mfc0 %0, $9" : "=r"(c)); return c; }
int main(void)
{
	u32 i, t0, t1;
	MI_INTR_MASK = 0x200;  // PI
	// 16 MB from the cartridge, from the top of RDRAM on: 16 bytes stored,
	// the rest where the bus holds nothing
	RDRAM32(0x7fffec) = 0x12345678;
	PI_DRAM_ADDR = 0x7ffff0;
	PI_CART_ADDR = 0x10000000;
	PI_WR_LEN = 0xffffff;
	CHECK(1, (PI_STATUS & 1) && !(MI_INTR & 0x10));
	CHECK(2, RDRAM32(0x7ffff0) == 0x80371240 && RDRAM32(0x7fffec) == 0x12345678);
	CHECK(3, PI_DRAM_ADDR == 0x7ffff0 + 0x1000000);
	t0 = count_count();
	for (i = 0; (PI_STATUS & 1) && i < 100000000; i++)
		;
	t1 = count_count();
	// 16 MB at 5 MB/s: over three seconds of the 46.875 MHz count; the
	// status shows only the busy bit, not the interrupt
	CHECK(4, PI_STATUS == 0 && (MI_INTR & 0x10));
	CHECK(5, t1 - t0 > 140000000u);
	PI_STATUS = 2;
	CHECK(6, !(MI_INTR & 0x10));
	// RDRAM to the MI's registers, through the bus byte by byte: every
	// mask bit's set wins over its clear, the version keeps the last byte
	for (i = 0; i < 4; i++)
		RDRAM32(0x300000 + 4 * i) = 0xffffffff;
	PI_DRAM_ADDR = 0x300000;
	PI_CART_ADDR = 0x04300000;
	PI_RD_LEN = 15;
	CHECK(7, MI_INTR_MASK == 0x3f && REG(0x04300004) == 0xff);
	MI_INTR_MASK = 0x555 | 0x200;
	// an SP DMA of 256 rows of 4 KB is busy until its time has passed
	SP_MEM_ADDR = 0;
	SP_DRAM_ADDR = 0x300000;
	SP_RD_LEN = (255u << 12) | 0xfff;
	CHECK(8, SP_DMA_BUSY == 1 && (SP_STATUS & 4));
	for (i = 0; SP_DMA_BUSY && i < 10000000; i++)
		;
	CHECK(9, SP_DMA_BUSY == 0 && !(SP_STATUS & 4) && i > 10);
	report(0, "dma");
	for (;;)
		;
}
)",
	                    code);
	// The PI wait alone lasts over three emulated seconds, more than the default limit, so this
	// program is given eight.
	expect_program_passes(code, 80);
}

/* ----- RSP code loaded while the machine runs ----- */

TEST(n64, rsp_runs_new_code_that_starts_with_the_same_word)
{
	// The programs begin with the same word at the same address, so code kept from an earlier run
	// and recognised by its start would give an old result. The results tell them apart: 1, then 1
	// | 2 = 3, then 1 | 4 = 5 after the CPU's store into IMEM. The overlay loads two words over
	// 104h by the RSP's own DMA and jumps to 100h, which now gives 11h | 20h = 31h; the old tail
	// would give 11h again.
	std::vector<uint8_t> code;
	N64_COMPILE_OR_SKIP(R"(
// ori $1, $0, 1; sw $1, 0($0); break
static const u32 first[] = {0x34010001, 0xac010000, 0x0000000d, 0};
// ori $1, $0, 1; ori $1, $1, 2; sw $1, 0($0); break
static const u32 second[] = {0x34010001, 0x34210002, 0xac010000, 0x0000000d};
// at 0: DMA 8 bytes from RDRAM 310000h over IMEM 104h, then j 100h; at 100h:
// ori $1, $0, 0x11; nop; sw $1, 0($0); break
static const u32 overlay[] = {0x34011104, 0x40810000, 0x3c020031, 0x40820800, 0x34030007, 0x40831000,
                              0x08000040, 0x00000000};
static const u32 tail[] = {0x34010011, 0x00000000, 0xac010000, 0x0000000d};
static void load(const u32 *words, int n, u32 imem)
{
	int i;
	for (i = 0; i < n; i++)
		RDRAM32(0x300000 + 4 * i) = words[i];
	SP_MEM_ADDR = 0x1000 + imem;
	SP_DRAM_ADDR = 0x300000;
	SP_RD_LEN = 4 * n - 1;
}
static u32 run(u32 pc)
{
	int i;
	DMEM32(0) = 0;
	SP_PC = pc;
	SP_STATUS = 0x1 | 0x4;
	for (i = 0; i < 1000000 && !(SP_STATUS & 1); i++)
		;
	return DMEM32(0);
}
int main(void)
{
	load(first, 4, 0);
	CHECK(1, run(0) == 1);
	load(second, 4, 0);
	CHECK(2, run(0) == 3);
	// a store of the VR4300 into IMEM: ori $1, $1, 4
	IMEM32(4) = 0x34210004;
	CHECK(3, run(0) == 5);
	// the RSP's own DMA over code it has run: ori $1, $1, 0x20; sw $1, 0($0)
	load(tail, 4, 0x100);
	CHECK(4, run(0x100) == 0x11);
	RDRAM32(0x310000) = 0x34210020;
	RDRAM32(0x310004) = 0xac010000;
	load(overlay, 8, 0);
	CHECK(5, run(0) == 0x31);
	report(0, "rsp");
	for (;;)
		;
}
)",
	                    code);
	// The log is not needed here; the checks inside the program decide.
	expect_program_passes(code);
}

/* ----- VR4300 code loaded while it runs ----- */

TEST(n64, cpu_runs_new_code_that_a_dma_copies_over_its_own)
{
	// patched returns 1 << 2 = 4 and runs 100 times, so it is surely in use as translated code
	// before it is replaced. swapped holds the same words in another order and returns 1, which a
	// check that ignores order would miss. slot differs only in the delay slot and returns 4 << 1
	// = 8. self overwrites the instructions it is about to run, so the new code must take effect
	// within one call. The first two checks run across the end of DMEM into IMEM and then change a
	// word on the far side.
	std::vector<uint8_t> code;
	N64_COMPILE_OR_SKIP(R"(
// The cartridge's copy of a symbol: the boot copies ROM 1000h on to 400h.
#define ROM_OF(f) (0x10001000u + ((u32)(f) - 0x80000400u))
// Three routines of one length: the second the first's words in another
// order, the third the first with another delay slot.
__asm__(".section .text.patch, \"ax\"\n.set noreorder\n.align 4\n"
        "patched: ori $v0, $zero, 1\n sll $v0, $v0, 2\n jr $ra\n nop\n"
        "swapped: sll $v0, $v0, 2\n ori $v0, $zero, 1\n jr $ra\n nop\n"
        "slot: ori $v0, $zero, 1\n sll $v0, $v0, 2\n jr $ra\n sll $v0, $v0, 1\n"
        // DMAs 8 bytes from ROM a0 over the words after its own wait, which
        // run as soon as the DMA is done
        "self: lui $t0, 0xa460\n"
        " la $t1, 1f\n sw $t1, 0($t0)\n sw $a0, 4($t0)\n ori $t1, $zero, 7\n"
        " sw $t1, 12($t0)\n"
        "2: lw $t1, 16($t0)\n andi $t1, $t1, 1\n bnez $t1, 2b\n nop\n"
        "1: jr $ra\n ori $v0, $zero, 3\n"
        "four: jr $ra\n ori $v0, $zero, 4\n"
        "five: jr $ra\n ori $v0, $zero, 5\n"
        ".set reorder\n.text\n");
int patched(void);
int swapped(void);
int slot(void);
int self(u32 rom);
int four(void);
int five(void);
static void dma(void *to, u32 rom, u32 length)
{
	PI_DRAM_ADDR = (u32)to & 0x7fffff;
	PI_CART_ADDR = rom;
	PI_WR_LEN = length - 1;
	while (PI_STATUS & 1)
		;
}
int main(void)
{
	int i, sum = 0;
	// a run of code from the end of DMEM on into IMEM: nop; nop; jr $ra;
	// ori $v0, $zero, 7
	DMEM32(0xff8) = 0;
	DMEM32(0xffc) = 0;
	IMEM32(0) = 0x03e00008;
	IMEM32(4) = 0x34020007;
	CHECK(1, ((int (*)(void))0xa4000ff8)() == 7);
	IMEM32(4) = 0x34020009;
	CHECK(2, ((int (*)(void))0xa4000ff8)() == 9);
	for (i = 0; i < 100; i++)
		sum += patched();
	CHECK(3, sum == 400);
	dma(patched, ROM_OF(swapped), 16);
	CHECK(4, patched() == 1);
	dma(patched, ROM_OF(slot), 16);
	CHECK(5, patched() == 8);
	CHECK(6, self(ROM_OF(four)) == 4);
	CHECK(7, self(ROM_OF(five)) == 5);
	report(0, "patched");
	for (;;)
		;
}
)",
	                    code);
	// A failure here reports the number of the check, which names the kind of replacement that
	// went unnoticed.
	expect_program_passes(code);
}

TEST(n64, cpu_instructions_without_code_raise_reserved_instruction)
{
	// Cause bits 2-6 hold the exception code, and 10 is reserved instruction. The handler moves
	// the return address on by 4, since eret would otherwise run the same instruction again
	// without end. It is copied to the vector through the uncached segment. Each word is tried
	// twice, so the second time finds the address in use before.
	std::vector<uint8_t> code;
	N64_COMPILE_OR_SKIP(R"(
// The general exception vector: the cause to 300000h, then on past the
// instruction.
__asm__(".section .text.h, \"ax\"\n.set noreorder\n.set noat\n"
        "handler: lui $k1, 0xa030\n mfc0 $k0, $13\n sw $k0, 0($k1)\n"
        " mfc0 $k0, $14\n addiu $k0, $k0, 4\n mtc0 $k0, $14\n nop\n eret\nhandler_end:\n"
        ".set at\n.set reorder\n.text\n");
extern u32 handler[], handler_end[];
int main(void)
{
	// BC0F and BC0T (to the next word), each twice
	static const u32 words[] = {0x41000000, 0x41010000, 0x41000000, 0x41010000};
	u32 i, w;
	for (i = 0; i < (u32)(handler_end - handler); i++)
		((volatile u32 *)0xa0000180)[i] = handler[i];
	for (w = 0; w < 4; w++)
	{
		RDRAM32(0x300000) = 0;
		RDRAM32(0x310000) = words[w];
		RDRAM32(0x310004) = 0x03e00008; // jr $ra
		RDRAM32(0x310008) = 0;
		((void (*)(void))0x80310000)();
		CHECK(1 + w, ((RDRAM32(0x300000) >> 2) & 31) == 10);
	}
	report(0, "reserved");
	for (;;)
		;
}
)",
	                    code);
	// one line for the lot
	const std::string log = expect_program_passes(code)->log();
	const std::string line = "PC=80310000: Unimplemented op 41000000 (10,00)\n";
	const size_t at = log.find(line);
	EXPECT_NE(at, std::string::npos) << log;
	// The search starts behind the line found, because that line contains the word itself; the
	// other three exceptions must have logged nothing more.
	EXPECT_EQ(log.find("Unimplemented", at + line.size()), std::string::npos) << log;
}

/* ----- programs that hammer the chips ----- */

// Each runs its emulated second in the program as a user starts it: exit 0,
// within the host time bound, and nothing printed for each access.
TEST(n64, hostile_programs_run_their_second)
{
	using rdpcmd::list;
	// the RDP forms that are logged and skipped, and a 4-bit Load_Tile
	list l;
	// Coordinates have two fraction bits, so 63 << 2 is texel 63, and the steps have ten, so 1 <<
	// 10 is 1.0. The whole list is built once here and run over and over by one of the programs
	// below.
	l.color_image(2, 64, 0x100000).scissor(0, 0, 64, 64);
	l.texture_image(0, 0, 64, 0x200000).tile(0, 0, 0, 32, 0).load_tile(0, 0, 0, 63 << 2, 15 << 2);
	l.texture_image(0, 2, 64, 0x200002).tile(1, 0, 2, 8, 0).load_block(1, 0, 0, 63, 0);
	l.texture_image(0, 1, 64, 0x200000).load_tlut(2, 0, 0, 15 << 2, 0);
	// A texture rectangle in fill mode, followed by a fill rectangle in copy mode: each primitive
	// meets the cycle type meant for the other.
	l.other_modes(3u << 20, 0).tex_rect(0, 0, 0, 32 << 2, 32 << 2, 0, 0, 1 << 10, 1 << 10);
	l.other_modes(2u << 20, 0).fill_rect(0, 0, 32 << 2, 32 << 2);
	l.combine(0, 6u << 28).other_modes(1u << 20, 0).tex_rect(0, 0, 0, 8 << 2, 8 << 2, 0, 0, 1 << 10, 1 << 10);
	for (uint32_t format : {7u, 2u})
		l.tile(3, format, 3, 8, 0).other_modes(0, 0).tex_rect(3, 0, 0, 8 << 2, 8 << 2, 0, 0, 1 << 10, 1 << 10);
	l.color_image(1, 64, 0x100000).other_modes(1u << 20, 0).fill_rect(0, 0, 8 << 2, 8 << 2);
	std::string rdp_words;
	// The words become the text of a C array initialiser in the test program; the u suffix keeps
	// values above 7FFFFFFFh unsigned.
	for (uint32_t w : l.words)
		rdp_words += std::to_string(w) + "u, ";

	const struct
	{
		const char *name;
		// The loops do not report or end. What counts is how the emulator itself fares: its exit
		// status, the host time and the amount it prints.
		std::string loop; // the body of main's endless loop, after the set-up
	} rows[] = {
	    {"PIF blocks of the wrong length at an unaligned SI address",
	     "static const u8 b[] = {0x02, 0x04, 0x01, 0x00, 0xaa, 0xaa, 0xaa, 0xaa, 0xfe}; int i;"
	     "for (i = 0; i < 64; i++) RDRAM8(0x300100 + i) = i < 9 ? b[i] : 0;"
	     "for (;;) { RDRAM8(0x30013f) = 1; SI_DRAM_ADDR = 0x300102; SI_PIF_WR64B = 0x1fc007c0;"
	     " SI_PIF_RD64B = 0x1fc007c0; }"},
	    {"RDP lists of forms not drawn",
	     "static const u32 w[] = {" + rdp_words + "}; int i;"
	     "for (i = 0; i < (int)(sizeof w / 4); i++) RDRAM32(0x300000 + 4 * i) = w[i];"
	     "for (;;) { DPC_START = 0x300000; DPC_END = 0x300000 + sizeof w; }"},
	    {"PI lengths of 0x7FFFFFFF over the registers",
	     "for (;;) { PI_DRAM_ADDR = 0x400000; PI_CART_ADDR = 0x04600000; PI_WR_LEN = 0x7fffffff;"
	     " PI_DRAM_ADDR = 0x300000; PI_CART_ADDR = 0x04000000; REG(0x04600008) = 0x7fffffff; }"},
	    {"random SP register writes",
	     "u32 x = 12345; for (;;) { x = x * 1103515245u + 12345u;"
	     " REG(0x04040000 + (((x >> 13) & 7) << 2)) = x ^ (x >> 9);"
	     " if ((x & 0xff) == 7) SP_PC = x >> 8; }"},
	    {"AI rate writes",
	     "u32 x = 0; for (;;) { AI_DACRATE = 1000 + (x++ & 255); AI_DRAM_ADDR = 0x300000; AI_LEN = 64; }"},
	    {"VI reserved type and pings",
	     "u32 x = 0; VI_ORIGIN = 0x100000; VI_WIDTH = 320; VI_H_START = (108 << 16) | 748;"
	     " VI_V_START = (35 << 16) | 515; VI_X_SCALE = 0x200; VI_Y_SCALE = 0x400;"
	     " for (;;) { VI_STATUS = 1; REG(0x04400044) = x++; }"},
	};
	// The ROM set does not depend on the program, so it is built once and written out for each
	// row.
	std::string error;
	const auto roms = n64_rom_set(&error);
	ASSERT_TRUE(error.empty()) << error;
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		std::vector<uint8_t> code;
		N64_COMPILE_OR_SKIP("int main(void) { " + row.loop + " }\n", code);
		temp_dir dir;
		sys_write_rom_set(dir, "n64", roms);
		dir.write("c.z64", n64_cart_image(code));
		// about a second of host time on a quiet machine; ended at 90
		const auto begin = std::chrono::steady_clock::now();
		int status = 0;
		// Output goes to a file and not through the pipe, so a flood of lines is kept in run.txt.
		// A run that hangs is killed after 90 seconds and then fails on its status.
		outside_tool_output("cd '" + dir.path() + "' && timeout -s KILL 90 '" DRUX_PROGRAM
		                    "' n64 -rompath . -cart c.z64 -video none -nosound -nothrottle -seconds_to_run 1 > run.txt 2>&1",
		                    &status);
		const double host = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
		const std::string out = read_file(dir.path() + "/run.txt");
		EXPECT_EQ(status, 0) << out.substr(0, 2000);
		// Stricter than the kill limit: a run that ends by itself but takes a minute or more is a
		// failure too.
		EXPECT_LT(host, 60.0);
		// These loops reach the chips far more often than 20 times in the second, so a message
		// printed on each access would exceed the limit at once.
		EXPECT_LT(std::count(out.begin(), out.end(), '\n'), 20) << out.substr(0, 2000);
	}
}

/* ----- the RDP's command list ----- */

class n64_rdp_list : public n64_idle
{
protected:
	// Writes the words at 300000h on and moves DPC_END past the first count.
	void put(const std::vector<uint32_t> &words, uint32_t at = 0x300000)
	{
		for (size_t i = 0; i < words.size(); i++)
			write32(*machine, at + offs_t(4 * i), words[i]);
	}
	// Writing START also sets CURRENT, from which the list is then fetched; later END writes alone
	// go on from where the last one stopped.
	void start(uint32_t at) { write32(*machine, 0x04100000, at); }
	// The list is run inside this write, which is why tests look at the processor's fields
	// directly afterwards without letting time pass.
	void end(uint32_t at) { write32(*machine, 0x04100004, at); }
	// Register 0 is START, 1 END, 2 CURRENT and 3 the status.
	uint32_t dp(int reg) { return read32(*machine, 0x04100000 + offs_t(4 * reg)); }
};

TEST_F(n64_rdp_list, state_commands_set_their_fields)
{
	// Six commands of two words each, hence the END 12 words on. The values are chosen so that
	// each field differs from its neighbours and a wrong shift shows.
	put({0x2c000007, 0xf8000000,   // Set_Convert: k2 = 255
	     0x35000000 | (3u << 21) | (2u << 19) | (8u << 9) | 4, 0x05000000 | 0xf | (0xcu << 4) | (0xbu << 14),
	     0x3f000000 | (2u << 21) | (2u << 19) | 319, 0x00100000, // Set_Color_Image CI
	     0x3a001f22, 0x11223344,   // Set_Prim_Color
	     0x2d000000 | (8u << 14) | (4u << 2), (320u << 14) | (240u << 2), // Set_Scissor
	     0x37000000, 0xdeadbeef});
	start(0x300000);
	end(0x300000 + 12 * 4);
	N64::RDP::Processor *r = rdp();
	// K2 is split across the two words: 7 from the first and 1Fh from the top of the second make 7
	// * 32 + 31 = 255. With 8 and 0, as tried below, it is 256, the sign bit of a 9-bit number.
	EXPECT_EQ(r->m_k2, 255);
	EXPECT_EQ(r->m_k5, 0);
	const N64::RDP::Tile &tile = r->m_tiles[5];
	EXPECT_EQ(tile.format, 3);
	EXPECT_EQ(tile.size, 2);
	// Line length and TMEM address are given in units of 8 bytes and stored in bytes: 8 becomes 64
	// and 4 becomes 32.
	EXPECT_EQ(tile.line, 64);
	EXPECT_EQ(tile.tmem, 32);
	// The masks sent are 12 and 11; both are held to 10, the largest size a mask may name.
	EXPECT_EQ(tile.mask_s, 10);
	EXPECT_EQ(tile.mask_t, 10);
	EXPECT_EQ(tile.shift_s, 15);
	// The command named format 2, CI, but the stored format is 0, RGBA. The width field holds 319,
	// the width less one.
	EXPECT_EQ(r->m_misc_state.m_fb_format, 0u);
	EXPECT_EQ(r->m_misc_state.m_fb_size, 2u);
	EXPECT_EQ(r->m_misc_state.m_fb_width, 320u);
	EXPECT_EQ(r->m_misc_state.m_fb_address, 0x100000u);
	EXPECT_EQ(r->m_misc_state.m_min_level, 0x1fu);
	EXPECT_EQ(r->m_prim_lod_frac, 0x22);
	EXPECT_EQ(r->m_prim_color.c, 0x11223344u);
	// Scissor values carry two fraction bits, so 8 << 2 in the command is stored as 8 whole
	// pixels.
	EXPECT_EQ(r->m_scissor.xh, 8);
	EXPECT_EQ(r->m_scissor.yh, 4);
	EXPECT_EQ(r->m_scissor.xl, 320);
	EXPECT_EQ(r->m_scissor.yl, 240);
	EXPECT_EQ(r->m_fill_color.c, 0xdeadbeefu);
	// drained: the three pointers read equal
	EXPECT_EQ(dp(0), 0x300030u);
	EXPECT_EQ(dp(1), 0x300030u);
	EXPECT_EQ(dp(2), 0x300030u);
	// The write position is back at 0: nothing of the list is waiting.
	EXPECT_EQ(r->m_cmd_ptr, 0);
	// the sign bit of k2 is w1 bit 3; IA colour images store RGBA too
	put({0x2c000008, 0x00000000, 0x3f000000 | (3u << 21), 0}, 0x300100);
	start(0x300100);
	end(0x300110);
	EXPECT_EQ(r->m_k2, -256);
	EXPECT_EQ(r->m_misc_state.m_fb_format, 0u);
}

TEST_F(n64_rdp_list, a_split_triangle_runs_after_its_last_word)
{
	N64::RDP::Processor *r = rdp();
	// A triangle with all its parts is 8 words of edges, 16 of shade, 16 of texture and 4 of
	// depth: 44 words or 176 bytes. The zeros make it draw nothing of note; the fill colour after
	// it shows when it is over.
	std::vector<uint32_t> words(44, 0);
	words[0] = 0x0f000000; // shaded, textured, depth triangle: 176 bytes
	words.push_back(0x37000000);
	words.push_back(0x01020304);
	put(words);
	start(0x300000);
	end(0x300000 + 20 * 4);
	// The 20 words are fetched and kept but not run. CURRENT has moved past them, to 300000h +
	// 50h, so the next END fetches just the remainder.
	EXPECT_EQ(r->m_cmd_ptr, 20);
	EXPECT_EQ(r->m_cmd_cur, 0);
	EXPECT_EQ(dp(2), 0x300050u);
	EXPECT_NE(r->m_fill_color.c, 0x01020304u);
	// No new START here: the fetch must go on at word 20 and join the two pieces.
	end(0x300000 + 46 * 4);
	EXPECT_EQ(r->m_cmd_ptr, 0);
	EXPECT_EQ(r->m_fill_color.c, 0x01020304u);
	// an END equal to CURRENT fetches nothing and runs what is pending
	r->m_cmd_data[0] = 0x39000000;
	r->m_cmd_data[1] = 0x0a0b0c0d;
	r->m_cmd_ptr = 2;
	put({0x39000000, 0xffffffff}, 0x300400);
	start(0x300400);
	end(0x300400);
	EXPECT_EQ(r->m_blend_color.c, 0x0a0b0c0du);
	EXPECT_EQ(r->m_cmd_ptr, 0);
}

TEST_F(n64_rdp_list, commands_come_from_dmem_when_the_status_says_so)
{
	N64::RDP::Processor *r = rdp();
	// The command lies in DMEM at 100h, while the DPC registers get the plain offset; with the
	// source bit set they do not mean RDRAM.
	write32(*machine, 0x04000100, 0x3b000000);
	write32(*machine, 0x04000104, 0xcafef00d);
	write32(*machine, 0x0410000c, 0x2); // DMEM source
	EXPECT_EQ(dp(3) & 1, 1u);
	start(0x100);
	end(0x108);
	EXPECT_EQ(r->m_env_color.c, 0xcafef00du);
	// Status writes use separate bits for clear (1h) and set (2h), but both show up as bit 0 of
	// the value read.
	write32(*machine, 0x0410000c, 0x1);
	EXPECT_EQ(dp(3) & 1, 0u);
}

TEST_F(n64_rdp_list, lists_longer_than_the_buffer_run_whole)
{
	N64::RDP::Processor *r = rdp();
	// 2,500 fill colours and a triangle across the 4,096-word mark
	std::vector<uint32_t> words;
	// 2047 commands of two words end at word 4094. The 8-word triangle then takes words 4094 to
	// 4101 and so lies across the 4096 mark.
	for (uint32_t i = 0; i < 2047; i++)
	{
		words.push_back(0x37000000);
		words.push_back(i);
	}
	words.push_back(0x08000000);
	for (int i = 1; i < 8; i++)
		words.push_back(0);
	// Fog colours are used behind the triangle so that each half of the list leaves its own trace.
	// If words were lost or repeated at the join, the later ones would decode as something else.
	for (uint32_t i = 0; i < 500; i++)
	{
		words.push_back(0x38000000);
		words.push_back(0x1000 + i);
	}
	put(words);
	start(0x300000);
	end(0x300000 + offs_t(4 * words.size()));
	// The last values of both runs must be there: 2046 from before the triangle and 1000h + 499
	// from behind it.
	EXPECT_EQ(r->m_fill_color.c, 2046u);
	EXPECT_EQ(r->m_fog_color.c, 0x1000u + 499);
	EXPECT_EQ(r->m_cmd_ptr, 0);
	EXPECT_EQ(dp(0), dp(1));
}

TEST_F(n64_rdp_list, sync_full_raises_the_dp_interrupt)
{
	// 800h sets the DP bit of the mask; without it the interrupt would not be recorded.
	write32(*machine, 0x0430000c, 0x800);
	put({0x29000000, 0});
	start(0x300000);
	end(0x300008);
	EXPECT_EQ(read32(*machine, 0x04300008), 0x20u);
	// The DP interrupt is acknowledged through the MI's mode register and not through a register
	// of the RDP.
	write32(*machine, 0x04300000, 0x800);
	EXPECT_EQ(read32(*machine, 0x04300008), 0u);
}

// Forms the chips do not build that a program reaches: each logs its line
// once however often it comes, and the machine goes on. VI type 0 is the
// status after the reset, until a program sets a pixel size.
TEST_F(n64_rdp_list, unbuilt_forms_are_logged_once)
{
	sys_machine &m = *machine;
	// Takes a fresh copy of the log at each call, so it counts what has been logged up to that
	// moment.
	auto count = [&m](const std::string &line) {
		const std::string log = m.log();
		int n = 0;
		for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
			n++;
		return n;
	};
	// No program has set a pixel size yet, so each of these frames meets type 0; two frames must
	// still leave a single line.
	m.run_frames(2);
	EXPECT_EQ(count("Unsupported framebuffer depth: m_fb_size="), 1) << m.log();

	rdpcmd::list l;
	l.texture_image(0, 0, 16, 0x200000).tile(0, 0, 0, 8, 0x100).load_tile(0, 0, 0, 15 << 2, 1 << 2);
	rdpcmd::set_combine(l, {8, 6, 16, 3, 7, 7, 7, 3}, rdpcmd::cc_prim);
	put(l.words);
	// The same list runs twice. A message given for each command would be counted twice.
	for (int i = 0; i < 2; i++)
	{
		start(0x300000);
		end(0x300000 + uint32_t(4 * l.words.size()));
	}
	EXPECT_EQ(count("RDP: load_tile: size = 0\n"), 1) << m.log();
	EXPECT_EQ(count("SET_SUBB_RGB_INPUT: key_center\n"), 1) << m.log();
}

/* ----- disassembly ----- */

TEST_F(n64_idle, rdp_commands_disassemble)
{
	N64::RDP::Processor *r = rdp();
	// In the texture rectangle 40 and 20 are quarters, 10.00 and 5.00, and the start 0020h and
	// 0040h are in 32nds, 1.0 and 2.0. In the triangle Y 400 is 100 lines and X 00108000h is 16.5
	// in 16.16. The row with ten words shows a triangle buffer of 40 bytes, which is not the
	// length it needs.
	const struct
	{
		std::vector<uint32_t> words;
		const char *text;
	} rows[] = {
	    {{}, "ERROR: length = 0\n"},
	    {{0x37000000, 0x11223344}, "Set_Fill_Color         R: 17, G: 34, B: 51, A: 68"},
	    {{0x2d000000 | (8u << 12) | 4, (1280u << 12) | 960}, "Set_Scissor            2.00, 1.00, 320.00, 240.00"},
	    {{0x35000000 | (2u << 21) | (1u << 19) | (8u << 9) | 4, 0x03000000},
	     "Set_Tile               3, CI, 8-bit, 64, 0020"},
	    {{0x36000000 | (1280u << 12) | 960, 0}, "Fill_Rectangle         0.00, 0.00, 320.00, 240.00"},
	    {{0x3d000000 | (7u << 21) | (3u << 19) | 0x13f, 0x00200000}, "Set_Texture_Image      ???, 32-bit, 320, 00200000"},
	    {{0x24000000 | (40u << 12) | 20, 0x01000000 | (4u << 12) | 8, 0x00200040, 0x04000400},
	     "Texture_Rectangle      1, 1.00, 2.00, 10.00, 5.00,  1.0000, 2.0000, 1.0000, 1.0000"},
	    {{0x2a000000, 0}, "??? (2A000000 00000000)"},
	    {{0x08000000, 0, 0, 0, 0, 0, 0, 0, 0x37000000, 0}, "ERROR: Tri_NoShade length = 40\n"},
	    {{0x08000000 | 400, (200u << 16) | 100, 0x00108000, 0, 0x00050000, 0, 0x000a0000, 0},
	     "Tri_NoShade            0, XL: 16.5000, XM: 10.0000, XH: 5.0000, YL: 100.0000, YM: 50.0000, YH: 25.0000\n"},
	};
	for (const auto &row : rows)
	{
		// The words go straight into the command buffer without the DPC registers, so they are
		// only turned into text and not run.
		std::copy(row.words.begin(), row.words.end(), r->m_cmd_data);
		r->m_cmd_ptr = int32_t(row.words.size());
		r->m_cmd_cur = 0;
		char text[2048];
		const int length = r->disassemble_command(text);
		EXPECT_STREQ(text, row.text);
		// The returned length must match the text without its end zero.
		EXPECT_EQ(length, int(std::strlen(row.text)));
	}
	// The last row's words still count as pending; resetting the position keeps them from being
	// run by a later list.
	r->m_cmd_ptr = 0;
}

/* ----- cartridge images ----- */

// The region "user2" after loading a file of these bytes.
std::vector<uint8_t> loaded_region(const std::string &file, size_t bytes)
{
	sys_setup how;
	how.roms = n64_rom_set();
	how.media.push_back({"cart", "cart.z64", file});
	sys_machine m("n64", how);
	const uint8_t *base = memory_region_base(m, "user2");
	EXPECT_EQ(memory_region_size(m, "user2"), 0x4000000u);
	// The bytes are copied out, because the region belongs to the machine, which is gone when this
	// function returns.
	return std::vector<uint8_t>(base, base + bytes);
}

TEST(n64, cartridge_files_load_in_each_byte_order)
{
	// the bytes as the chips see them, and what host order makes of them;
	// each file filled with FFh to the 4K of header and boot code
	const std::string big = "\x80\x37\x12\x40\x11\x22\x33\x44\x55\x66";
	// The region holds words in the host's little-endian order, so the header 80 37 12 40 is
	// expected as 40 12 37 80. For the five-byte swapped file, the bytes 22 FF turn into FF 22,
	// and the word FF 22 FF FF is then stored as FF FF 22 FF. Odd lengths check that the last
	// bytes still go to their proper place.
	const struct
	{
		std::string file;
		std::vector<uint8_t> want; // host bytes of the region's first 12
	} rows[] = {
	    {big.substr(0, 6), {0x40, 0x12, 0x37, 0x80, 0xff, 0xff, 0x22, 0x11, 0xff, 0xff, 0xff, 0xff}},
	    {big.substr(0, 7), {0x40, 0x12, 0x37, 0x80, 0xff, 0x33, 0x22, 0x11, 0xff, 0xff, 0xff, 0xff}},
	    {big, {0x40, 0x12, 0x37, 0x80, 0x44, 0x33, 0x22, 0x11, 0xff, 0xff, 0x66, 0x55}},
	    // byte-swapped
	    {std::string("\x37\x80\x40\x12\x22\x11\x44\x33\x66\x55", 10),
	     {0x40, 0x12, 0x37, 0x80, 0x44, 0x33, 0x22, 0x11, 0xff, 0xff, 0x66, 0x55}},
	    {std::string("\x37\x80\x40\x12\x22", 5), {0x40, 0x12, 0x37, 0x80, 0xff, 0xff, 0x22, 0xff, 0xff, 0xff, 0xff, 0xff}},
	    // little-endian words
	    {std::string("\x40\x12\x37\x80\x44\x33\x22", 7), {0x40, 0x12, 0x37, 0x80, 0x44, 0x33, 0x22, 0xff, 0xff, 0xff, 0xff, 0xff}},
	};
	for (const auto &row : rows)
	{
		std::string file = row.file;
		// The filler brings each file to a loadable size without changing the bytes under test,
		// and it equals the FFh expected behind them.
		file.resize(0x1000, '\xff');
		EXPECT_EQ(loaded_region(file, 12), row.want) << row.file.size() << " bytes";
	}
}

// A software list of the cartridges named, each of size bytes of value.
std::string cart_list(const std::vector<std::tuple<const char *, uint32_t, int>> &items)
{
	// The list uses ROM entries with the fill flag, so a cartridge needs no file: the loader makes
	// size bytes of the value. A 64 MB cartridge thus costs one line of XML.
	std::string xml = "<softwarelist name=\"n64\">";
	for (const auto &[name, size, value] : items)
	{
		const std::string bytes = std::to_string(size);
		xml += std::string("<software name=\"") + name + "\"><description>" + name +
		       "</description><year>1996</year><publisher>P</publisher><part name=\"cart\" interface=\"n64_cart\">"
		       "<dataarea name=\"rom\" size=\"" + bytes + "\"><rom size=\"" + bytes +
		       "\" offset=\"0\" loadflag=\"fill\" value=\"" + std::to_string(value) + "\"/></dataarea></part></software>";
	}
	return xml + "</softwarelist>";
}

TEST(n64, list_cartridges_come_from_their_rom_region)
{
	temp_dir hash("n64hash");
	// Six bytes end in the middle of a word, and 4000000h fills the region exactly, the largest
	// size accepted.
	hash.write("n64.xml", cart_list({{"small", 6, 0x11}, {"whole", 0x4000000, 0x22}}));
	const struct
	{
		// The second word of "small" is 11 11 FF FF to the chips, so the host bytes are FF FF 11
		// 11, and the end of the region is still FFh.
		const char *name;
		std::vector<uint8_t> first, last; // host bytes 0-7 and the region's last 4
	} rows[] = {{"small", {0x11, 0x11, 0x11, 0x11, 0xff, 0xff, 0x11, 0x11}, {0xff, 0xff, 0xff, 0xff}},
	            {"whole", std::vector<uint8_t>(8, 0x22), {0x22, 0x22, 0x22, 0x22}}};
	for (const auto &row : rows)
	{
		sys_setup how;
		how.roms = n64_rom_set();
		how.options = {{"hashpath", hash.path()}, {"cart", row.name}};
		sys_machine m("n64", how);
		const uint8_t *base = memory_region_base(m, "user2");
		EXPECT_EQ(std::vector<uint8_t>(base, base + 8), row.first) << row.name;
		EXPECT_EQ(std::vector<uint8_t>(base + 0x3fffffc, base + 0x4000000), row.last) << row.name;
	}
}

// A file or list entry larger than the 64 MB region is refused with its
// length: at the start, which then fails, and while the machine runs, where
// the cartridge mounted before stays, its bytes in the region unchanged.
TEST(n64, cartridges_over_64_mb_are_refused)
{
	temp_dir hash("n64hash");
	hash.write("n64.xml", cart_list({{"huge", 0x4000000 + 4, 0x22}}));
	// Four bytes over the limit, one word, so that a check that is off by a word is noticed. The
	// header is valid, leaving the length as the reason to refuse.
	std::string big(0x4000000 + 4, '\x01');
	big.replace(0, 4, "\x80\x37\x12\x40", 4);
	const std::string file_cause = "The file is 67108868 bytes long; the slot holds at most 67108864 bytes";
	const std::string list_cause = "The cartridge is 67108868 bytes long; the slot holds at most 67108864 bytes";

	// Tries to start a machine that should fail and returns the error's text, or an empty string
	// if it starts, on which the searches below fail. The setup is taken by value, so the
	// additions stay here.
	auto start_error = [&](sys_setup how) {
		how.roms = n64_rom_set();
		how.options.push_back({"hashpath", hash.path()});
		testing::internal::CaptureStderr();
		std::string text;
		try
		{
			sys_machine m("n64", how);
		}
		catch (const emu_fatalerror &err)
		{
			text = err.text();
		}
		// The capture must be ended on both paths, with or without the exception, since googletest
		// allows one capture of a stream at a time.
		testing::internal::GetCapturedStderr();
		return text;
	};
	sys_setup from_file;
	from_file.media.push_back({"cart", "big.z64", big});
	EXPECT_NE(start_error(from_file).find("load (big.z64) failed: " + file_cause), std::string::npos);
	sys_setup from_list;
	from_list.options.push_back({"cart", "huge"});
	EXPECT_NE(start_error(from_list).find("load (huge) failed: " + list_cause), std::string::npos);

	sys_setup how;
	how.roms = n64_rom_set();
	how.options.push_back({"hashpath", hash.path()});
	std::string small(0x1000, '\x55');
	small.replace(0, 4, "\x80\x37\x12\x40", 4);
	how.media.push_back({"cart", "small.z64", small});
	// The large file is put beside the machine's files but not mounted, so that it can be loaded
	// later while the small cartridge is in place.
	how.files["big.z64"] = big;
	sys_machine m("n64", how);
	running_device *cart = machine_find_device(m, "cart");
	ASSERT_NE(cart, nullptr);
	const uint8_t *base = memory_region_base(m, "user2");
	// 1008h bytes take in the whole small cartridge and the first two words behind it, where a
	// refused load could also have left traces.
	const std::vector<uint8_t> before(base, base + 0x1008);
	const struct
	{
		std::string path, cause;
	} rows[] = {{m.path("big.z64"), file_cause}, {"huge", list_cause}};
	for (const auto &row : rows)
	{
		// 1 is the failure result. The checks after it ask for the cause and for the old cartridge
		// still being mounted, with the same bytes.
		EXPECT_EQ(image_load(cart, row.path.c_str(), 0, 0, nullptr), 1) << row.path;
		EXPECT_STREQ(image_error(cart), row.cause.c_str());
		ASSERT_NE(image_filename(cart), nullptr);
		EXPECT_NE(std::string(image_filename(cart)).find("small.z64"), std::string::npos) << image_filename(cart);
		EXPECT_EQ(std::vector<uint8_t>(base, base + 0x1008), before) << row.path;
	}
	// The header's first byte, 80h, is the fourth in host order. The byte at 1000h is the first
	// past the 4 KB file and must still be the FFh filler, so the snapshot compared above held a
	// real cartridge.
	EXPECT_EQ(base[3], 0x80);
	EXPECT_EQ(base[0x1000], 0xff);
}

/* ----- the record and the runner ----- */

TEST(n64, record_configuration)
{
	// The strings are pieces of the record's text, attributes included, so a change to a clock,
	// the screen size, a ROM or a file extension shows up here.
	sys_expect_record("n64", "0", GAME_NOT_WORKING | GAME_IMPERFECT_SOUND | GAME_IMPERFECT_GRAPHICS,
	                  {"<description>Nintendo 64</description>", "<year>1996</year>", "Nintendo",
	                   "tag=\"maincpu\" name=\"VR4300 (big)\" clock=\"93750000\"", "tag=\"rsp\"",
	                   "clock=\"62500000\"", "width=\"640\" height=\"240\" refresh=\"60.000000\"",
	                   "name=\"pifdata.bin\" size=\"2048\" crc=\"5ec82be9\"", "name=\"normpnt.rom\" size=\"128\"",
	                   "name=\"normslp.rom\" size=\"128\"", "mandatory=\"1\"", "interface=\"n64_cart\"",
	                   "<softwarelist name=\"n64\"", "<extension name=\"v64\"/>", "<extension name=\"bin\"/>", "tag=\"dac1\"", "tag=\"dac2\""});
}

TEST(n64, sysrun_reports_the_status_and_writes_the_frame)
{
	std::vector<uint8_t> code;
	N64_COMPILE_OR_SKIP(frame_program(2), code);
	temp_dir dir;
	std::string error;
	const auto roms = n64_rom_set(&error);
	ASSERT_TRUE(error.empty()) << error;
	sys_write_rom_set(dir, "n64", roms);
	// The byte-swapped order is used, so this run covers the conversion in the loader as well as
	// the picture.
	dir.write("cart.v64", n64_cart_image(code, n64_order::v64));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "n64 -rompath . -cart cart.v64 -status 200000 -frames 30 -png f.png"));
	const sys_picture frame = sys_png_picture(dir.path() + "/f.png");
	ASSERT_EQ(frame.width, 320);
	// The right end of the top row: red is 319 * 31 / 319 = 31, green 0 and blue (319 + 0) & 31 =
	// 31, so the pixel is FF00FFh. The formula is that of frame_program for depth 2.
	EXPECT_EQ(frame.at(319, 0) & 0xffffff, (expand5(31) << 16) | expand5(319 & 31));
}

} // namespace
