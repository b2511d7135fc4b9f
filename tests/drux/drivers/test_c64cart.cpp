// C64 cartridges on the running c64: 6510 code of ours reads the cartridge
// area after writing the bank registers, with the handlers the reset puts in.
#include "c64crt.h"
#include "systest.h"

#include "drux/drivers/c64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

constexpr offs_t PROGRAM = 0xc000, RESULTS = 0xc100;

// Boots c64 with the image in cart1, runs the body (ca65) at 0xC000 with
// LORAM, HIRAM and CHAREN set, and gives the count bytes it stored from
// 0xC100 on ("STORE" stores A at the next result).
bytes run_on_c64(const std::string &file, const bytes &image, const std::string &body, size_t count)
{
	sys_setup how;
	how.roms = { { "901227-03.bin", {} } };   // no KERNAL needed: the program is ours
	how.media.push_back({ "cart1", file, std::string(image.begin(), image.end()) });
	sys_machine m("c64", how);
	m.run_frames(1);

	const std::string text = ".macro store\n        sta $c100,x\n        inx\n.endmacro\n"
	                         "        .org $c000\n        sei\n        ldx #0\n        lda #$2f\n        sta $00\n"
	                         "        lda #$37\n        sta $01\n" +
	                         body + "done:   jmp done\n";
	const bytes program = sys_assemble(ASM_6502, text, PROGRAM);
	if (program.empty())
		return {};
	for (size_t i = 0; i < program.size(); i++)
		memory_write_byte_8le(m.program(), offs_t(PROGRAM + i), program[i]);
	cpu_write_register(m.cpu(), CPUINFO_REGISTER + REG_GENPC, PROGRAM);
	m.run_frames(2);
	EXPECT_EQ(device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC) & 0xff00, PROGRAM) << m.log();
	return bytes(c64_memory + RESULTS, c64_memory + RESULTS + count);
}

TEST(C64CartSystem, BankRegistersSwitchWhatTheCpuReads)
{
	bytes zaxxon = c64crt_header(18, 0, 0);
	c64crt_add_chip(zaxxon, 0, 0x8000, c64crt_chip_data(0, 0x1000));
	c64crt_add_chip(zaxxon, 0, 0xa000, c64crt_chip_data(1));
	c64crt_add_chip(zaxxon, 1, 0xa000, c64crt_chip_data(2));

	const struct
	{
		const char *what, *file;
		bytes       image;
		std::string body;
		bytes       reads;
	// clang-format off
	} cases[] = {
		{ "funplay: 0x09 is bank 9, 0x86 keeps it", "funplay.crt", c64crt_of(7, 0, 1, 16),
		  "lda $8000\n store\n lda #$09\n sta $de00\n lda $8000\n store\n"
		  "lda #$86\n sta $de00\n lda $9000\n store\n",
		  { 0x00, 0x90, 0x91 } },
		{ "zaxxon: 0x9000 and 0x8000 pick the ROMH halves", "zaxxon.crt", zaxxon,
		  "lda $9234\n store\n lda $a000\n store\n lda $8000\n store\n lda $a000\n store\n",
		  { 0x00, 0x20, 0x00, 0x10 } },
		{ "supergames: 0x0C switches the cartridge off", "super.crt", c64crt_of(8, 0, 0, 8),
		  "lda #$5a\n sta $8000\n lda $8000\n store\n lda #$01\n sta $df00\n lda $a000\n store\n"
		  "lda #$0c\n sta $df00\n lda #$37\n sta $01\n lda $8000\n store\n",
		  { 0x00, 0x30, 0x5a } },
		{ "a raw 80 image keeps GAME and EXROM at 1", "plain.80", c64crt_chip_data(4),
		  "lda #$5a\n sta $8000\n lda $8000\n store\n",
		  { 0x5a } },
		{ "an 8 KB CRT answers at 0x8000", "eight.crt", c64crt_of(0, 0, 1, 1),
		  "lda #$5a\n sta $8000\n lda $8000\n store\n lda $9fff\n store\n",
		  { 0x00, 0x01 } },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(run_on_c64(c.file, c.image, c.body, c.reads.size()), c.reads) << c.what;
}

} // anonymous namespace
