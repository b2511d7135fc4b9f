// assembler.h - test programs assembled at test time by the outside
// assemblers Debian packages, with their labels read back.
//
//   Z80                     pasmo
//   8080                    pasmo --w8080 (Z80 mnemonics, 8080 subset)
//   6502 family, 65C816,    ca65 + ld65 (cc65)
//   HuC6280
//   m68k, ARM, Thumb, SH,   binutils as + ld at the origin, objcopy to a flat
//   MIPS, PowerPC, AVR, H8  image, nm for the labels
//   x86 (16, 32, 64-bit)    nasm, flat image with a symbol map
//   LR35902 (Game Boy)      sdasgb + sdldgb + makebin (sdcc), labels from the map
//   6800, 6801/6803         crasm, S-records to a flat image by objcopy, labels
//                           from the listing's symbol table (in lower case)
//   HD6303 (HD63701)        dasm, raw image, labels from its symbol file
//   MCS-51                  sdas8051 + sdld + makebin (sdcc), labels from the map;
//                           or as31 (ASM_AS31), labels from its listing;
//                           or C through sdcc -mmcs51 (ASM_SDCC_MCS51), code
//                           from org, the C names' labels ("_main") from the map
//   6805 family (68705)     dasm, raw image, labels from its symbol file
//   F8                      dasm, raw image, labels from its symbol file
//   ARM, m68k, SH-4, x86 C   the cross gcc (x86: the host's, -m32), freestanding (-nostdlib
//                           -ffreestanding, libgcc linked but on x86), .text at the origin
//                           (the section .text.start first), objcopy to a
//                           flat image, nm for the labels
//   AVR (ASM_AVRA)          avra (.device ATmega168), Intel hex to a flat image
//                           by objcopy, labels (byte addresses) from its map
//   AVR C (ASM_AVR_C)       avr-gcc -mmcu=atmega168 -Os with avr-libc's start
//                           code, linked at 0 whatever org says; .text and
//                           the .data image behind it, nm for the labels
//
// Temporary files live in a directory of their own, removed afterwards. A
// missing tool is reported as such, so that a test can skip outside CI and
// fail where CI is set (ASSEMBLE_OR_SKIP).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

enum asm_target
{
	ASM_Z80,
	ASM_6502,
	ASM_65C02,
	ASM_65816,
	ASM_HUC6280,
	ASM_4510,
	ASM_M68000,
	ASM_M68020,
	ASM_M68040,     // the 68040 with its FPU and MOVE16
	ASM_ARM,
	ASM_THUMB,
	ASM_SH2,
	ASM_SH4,
	ASM_MIPS3,
	ASM_POWERPC,
	ASM_AVR,
	ASM_H8300H,
	ASM_X86_16,
	ASM_X86_32,
	ASM_X86_64,
	ASM_LR35902,
	ASM_6800,
	ASM_6801,
	ASM_HD6303,
	ASM_MCS51,
	ASM_AS31,       // MCS-51 too, through as31
	ASM_SDCC_MCS51, // MCS-51 C, through sdcc
	ASM_68705,      // 6805 family, through dasm
	ASM_ARM_C,      // C for the ARM7TDMI in ARM state (source is C, not assembly)
	ASM_THUMB_C,    // C for the ARM7TDMI in Thumb state
	ASM_ARM9_C,     // C for the ARM946E-S (v5TE) in ARM state
	ASM_AVRA,       // AVR through avra
	ASM_AVR_C,      // AVR C through avr-gcc and avr-libc (its start code and libraries)
	ASM_ARM26,      // the 26-bit ARM (ARM3: TEQP, MOVS PC with the status in R15)
	ASM_M68040_C,   // C for the 68040 with its FPU
	ASM_F8,         // Fairchild F8, through dasm
	ASM_MIPS1,      // MIPS I, little-endian (the R3000 and the PSX CPU)
	ASM_MIPS1_BE,   // MIPS I, big-endian
	ASM_M68881_C,   // C for the 68020 with a 68881/68882, the C standard's excess precision
	ASM_X86_C,      // 32-bit C for the 486 through the host's gcc -m32, without libgcc
	ASM_8080,       // Z80 mnemonics held to the 8080 subset (pasmo --w8080)
	ASM_SH4_C       // C for the SH-4, little-endian
};

enum class asm_status
{
	ok,
	missing_tool,   // message names the tool and its Debian package
	failed          // message holds the assembler's output
};

struct asm_program
{
	std::vector<uint8_t>            bytes;    // the image from org on
	std::map<std::string, uint32_t> labels;   // absolute addresses
};

struct asm_outcome
{
	asm_status  status = asm_status::failed;
	std::string message;
	asm_program program;
};

// Assembles source for target with its first byte at org.
asm_outcome asm_assemble(asm_target target, const std::string &source, uint32_t org);

// The program's name and the Debian package of the target's tools.
const char *asm_tool_name(asm_target target);
const char *asm_tool_package(asm_target target);

// In a test body: skips the test for an outcome whose tool is missing, or
// fails it where CI is set (`make test` installs every assembler).
#define ASM_REQUIRE_TOOL(outcome)                                                                         \
	do                                                                                                    \
	{                                                                                                     \
		if ((outcome).status == asm_status::missing_tool)                                                 \
		{                                                                                                 \
			if (std::getenv("CI") != nullptr)                                                             \
				FAIL() << (outcome).message << " and CI is set: `make test` installs it";                 \
			GTEST_SKIP() << (outcome).message;                                                            \
		}                                                                                                 \
	} while (0)

// In a test body: assembles into out (an asm_program), skipping or
// failing as ASM_REQUIRE_TOOL does when the tool is missing and failing the
// test when the source does not assemble.
#define ASSEMBLE_OR_SKIP(target, source, org, out)                                                       \
	do                                                                                                    \
	{                                                                                                     \
		asm_outcome outcome_ = asm_assemble((target), (source), (org));                                   \
		ASM_REQUIRE_TOOL(outcome_);                                                                       \
		ASSERT_EQ(outcome_.status, asm_status::ok) << outcome_.message;                                   \
		(out) = std::move(outcome_.program);                                                              \
	} while (0)
