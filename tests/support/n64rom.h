// n64rom.h - the Nintendo 64's ROM set and cartridges of our own.
//
// "pifdata.bin" is a 2 KB boot stand-in in big-endian MIPS (binutils): it
// copies the cartridge's first megabyte of code (ROM 1000h on) to RDRAM
// 400h by PI DMA, leaves the registers the boot leaves (s4 = 1 NTSC, s6 =
// 3Fh, sp = A4001FF0h, t3 = A4000040h) and jumps to the entry point in the
// header's word at 8. "normpnt.rom" and "normslp.rom" are 128-byte tables
// of our own, 64 little-endian 16-bit values (N64_NORM_POINT, _SLOPE).
//
// Cartridges are C built with gcc (-march=vr4300 -mabi=32 -EB), linked at
// 80000400h behind the 4 KB header; n64_cart_image gives them in the three
// byte orders. A program reports in RDRAM: the status block at 200000h
// (status byte, DE B0 61, then a text; 80h running, 0 passed, else the
// number of the failed check).
#pragma once

#include "assembler.h"
#include "tempdir.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

constexpr uint32_t N64_STATUS = 0x00200000;
constexpr uint32_t N64_ENTRY = 0x80000400;

inline uint16_t n64_norm_point(int i) { return uint16_t(0x8000 - 0x100 * i); }
inline uint16_t n64_norm_slope(int i) { return uint16_t(0x0100 + 3 * i); }

inline std::vector<uint8_t> n64_norm_table(uint16_t (*value)(int))
{
	std::vector<uint8_t> t(128);
	for (int i = 0; i < 64; i++)
	{
		t[2 * i] = uint8_t(value(i));
		t[2 * i + 1] = uint8_t(value(i) >> 8);
	}
	return t;
}

inline const char *n64_pif_source()
{
	return "\t.org 0\n"
	       "start:\n"
	       "\tlui $t0, 0xa460\n"         // PI
	       "\tli $t1, 0x400\n"
	       "\tsw $t1, 0($t0)\n"          // PI_DRAM_ADDR
	       "\tli $t1, 0x10001000\n"
	       "\tsw $t1, 4($t0)\n"          // PI_CART_ADDR
	       "\tli $t1, 0xfffff\n"
	       "\tsw $t1, 12($t0)\n"         // PI_WR_LEN: 1 MB
	       "\tli $t1, 2\n"
	       "\tsw $t1, 16($t0)\n"         // PI_STATUS: clear the interrupt
	       "\tli $t1, 0x34000000\n"
	       "\tmtc0 $t1, $12\n"           // Status: CU0, CU1, FR
	       "\tnop\n"
	       "\tli $s3, 0\n"
	       "\tli $s4, 1\n"
	       "\tli $s5, 0\n"
	       "\tli $s6, 0x3f\n"
	       "\tli $s7, 0\n"
	       "\tli $sp, 0xa4001ff0\n"
	       "\tli $t3, 0xa4000040\n"
	       "\tlui $t0, 0xb000\n"
	       "\tlw $t1, 8($t0)\n"          // entry point
	       "\tjr $t1\n"
	       "\tnop\n";
}

// The ROM set with the boot stand-in; empty (and the test failed) when the
// assembler fails.
inline std::map<std::string, std::vector<uint8_t>> n64_rom_set(std::string *error = nullptr)
{
	std::map<std::string, std::vector<uint8_t>> roms;
	asm_outcome out = asm_assemble(ASM_MIPS3, n64_pif_source(), 0xbfc00000);
	if (out.status != asm_status::ok)
	{
		if (error != nullptr)
			*error = out.message;
		return roms;
	}
	out.program.bytes.resize(0x800, 0);
	roms["pifdata.bin"] = out.program.bytes;
	roms["normpnt.rom"] = n64_norm_table(n64_norm_point);
	roms["normslp.rom"] = n64_norm_table(n64_norm_slope);
	return roms;
}

// What every cartridge program starts with: types, the register blocks, the
// status block and small helpers.
inline const char *n64_cart_prelude()
{
	return R"(
typedef unsigned int u32;
typedef unsigned short u16;
typedef unsigned char u8;
typedef int s32;
#define REG(a) (*(volatile u32 *)(0xa0000000u | (a)))
#define SP_MEM_ADDR REG(0x04040000)
#define SP_DRAM_ADDR REG(0x04040004)
#define SP_RD_LEN REG(0x04040008)
#define SP_WR_LEN REG(0x0404000c)
#define SP_STATUS REG(0x04040010)
#define SP_SEMAPHORE REG(0x0404001c)
#define SP_PC REG(0x04080000)
#define DPC_START REG(0x04100000)
#define DPC_END REG(0x04100004)
#define DPC_CURRENT REG(0x04100008)
#define DPC_STATUS REG(0x0410000c)
#define MI_MODE REG(0x04300000)
#define MI_INTR REG(0x04300008)
#define MI_INTR_MASK REG(0x0430000c)
#define VI_STATUS REG(0x04400000)
#define VI_ORIGIN REG(0x04400004)
#define VI_WIDTH REG(0x04400008)
#define VI_CURRENT REG(0x04400010)
#define VI_H_START REG(0x04400024)
#define VI_V_START REG(0x04400028)
#define VI_X_SCALE REG(0x04400030)
#define VI_Y_SCALE REG(0x04400034)
#define AI_DRAM_ADDR REG(0x04500000)
#define AI_LEN REG(0x04500004)
#define AI_CONTROL REG(0x04500008)
#define AI_STATUS REG(0x0450000c)
#define AI_DACRATE REG(0x04500010)
#define AI_BITRATE REG(0x04500014)
#define PI_DRAM_ADDR REG(0x04600000)
#define PI_CART_ADDR REG(0x04600004)
#define PI_WR_LEN REG(0x0460000c)
#define PI_STATUS REG(0x04600010)
#define SI_DRAM_ADDR REG(0x04800000)
#define SI_PIF_RD64B REG(0x04800004)
#define SI_PIF_WR64B REG(0x04800010)
#define SI_STATUS REG(0x04800018)
#define RDRAM8(a) (*(volatile u8 *)(0xa0000000u | (a)))
#define RDRAM16(a) (*(volatile u16 *)(0xa0000000u | (a)))
#define RDRAM32(a) (*(volatile u32 *)(0xa0000000u | (a)))
#define DMEM32(a) REG(0x04000000 + (a))
#define IMEM32(a) REG(0x04001000 + (a))

static __attribute__((unused)) void report(int code, const char *text)
{
	volatile u8 *s = (volatile u8 *)0xa0200000u;
	int i = 0;
	for (; text[i]; i++)
		s[4 + i] = (u8)text[i];
	s[4 + i] = 0;
	s[1] = 0xde;
	s[2] = 0xb0;
	s[3] = 0x61;
	s[0] = (u8)code;
}
// frames stereo frames of a square wave of 64 frames a period at RDRAM at.
static __attribute__((unused)) void square_wave(u32 at, int frames, s32 level)
{
	int i;
	for (i = 0; i < frames; i++)
	{
		const u16 v = (u16)((i & 32) ? level : -level);
		RDRAM16(at + 4 * i) = v;
		RDRAM16(at + 4 * i + 2) = v;
	}
}
#define CHECK(n, cond) do { if (!(cond)) { report(n, #cond); for (;;) ; } } while (0)
// Waits for the next frame's VI interrupt (MI_INTR_MASK must have VI).
static __attribute__((unused)) void wait_frame(void)
{
	while (!(MI_INTR & 0x08))
		;
	VI_CURRENT = 0;
}
)";
}

// A command's output and errors; *status gets its exit status.
inline std::string n64_run_tool(const std::string &command, int *status)
{
	std::string out;
	FILE *pipe = popen(("(" + command + ") 2>&1").c_str(), "r");
	if (pipe == nullptr)
	{
		*status = -1;
		return out;
	}
	char buffer[4096];
	while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
		out += buffer;
	*status = pclose(pipe);
	return out;
}

// gcc's object of the cartridge code, as a flat image from N64_ENTRY.
inline asm_outcome n64_compile(const std::string &c_source)
{
	asm_outcome out;
	temp_dir dir("n64cart");
	const std::string crt0 = "\t.section .text.start,\"ax\"\n\t.globl _start\n\t.set noreorder\n_start:\n"
	                         "\tli $sp, 0x807fff00\n"
	                         "\tla $t0, __bss_start\n\tla $t1, __bss_end\n"
	                         "1:\tbeq $t0, $t1, 2f\n\tnop\n\tsw $zero, 0($t0)\n\tb 1b\n\taddiu $t0, $t0, 4\n"
	                         "2:\tjal main\n\tnop\n3:\tb 3b\n\tnop\n";
	const std::string script = "ENTRY(_start)\nSECTIONS {\n . = 0x80000400;\n"
	                           " .text : { *(.text.start) *(.text*) }\n .rodata : { *(.rodata*) }\n"
	                           " .data : { *(.data*) *(.sdata*) }\n . = ALIGN(4);\n __bss_start = .;\n"
	                           " .bss : { *(.sbss*) *(.bss*) *(COMMON) }\n . = ALIGN(4);\n __bss_end = .;\n"
	                           " /DISCARD/ : { *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.comment) *(.gnu.attributes)"
	                           " *(.mdebug*) }\n}\n";
	write_file(dir.path() + "/crt0.s", crt0);
	write_file(dir.path() + "/link.ld", script);
	write_file(dir.path() + "/cart.c", std::string(n64_cart_prelude()) + c_source);
	int status = 0;
	n64_run_tool("mips-linux-gnu-gcc --version", &status);
	if (status != 0)
	{
		out.status = asm_status::missing_tool;
		out.message = "mips-linux-gnu-gcc (Debian package gcc-mips-linux-gnu) is not installed";
		return out;
	}
	const std::string d = dir.path();
	const std::string cmd = "cd " + d +
	                        " && mips-linux-gnu-gcc -march=vr4300 -mabi=32 -EB -O2 -G0 -mno-abicalls -fno-pic"
	                        " -ffreestanding -fno-builtin -nostdlib -Wall -Werror -c cart.c -o cart.o"
	                        " && mips-linux-gnu-gcc -march=vr4300 -mabi=32 -EB -mno-abicalls -fno-pic -c crt0.s -o crt0.o"
	                        " && mips-linux-gnu-ld -EB -T link.ld crt0.o cart.o -o cart.elf"
	                        " && mips-linux-gnu-objcopy -O binary cart.elf cart.bin 2>&1";
	out.message = n64_run_tool(cmd, &status);
	if (status != 0)
		return out;
	const std::string bin = read_file(d + "/cart.bin");
	out.program.bytes.assign(bin.begin(), bin.end());
	out.status = asm_status::ok;
	return out;
}

enum class n64_order
{
	z64, // big-endian, as the chips see it: 80 37 12 40
	v64, // 16-bit halves byte-swapped: 37 80 40 12
	n64  // 32-bit words little-endian: 40 12 37 80
};

// The cartridge file of a program: the header, the code at 1000h, padded to
// a multiple of 4 bytes, in the order asked.
inline std::string n64_cart_image(const std::vector<uint8_t> &code, n64_order order = n64_order::z64)
{
	std::vector<uint8_t> rom(0x1000, 0);
	const uint8_t header[16] = {0x80, 0x37, 0x12, 0x40, 0x00, 0x00, 0x00, 0x0f,
	                            0x80, 0x00, 0x04, 0x00, 0x00, 0x00, 0x14, 0x44};
	for (int i = 0; i < 16; i++)
		rom[i] = header[i];
	const char title[] = "DRUX TEST CART";
	for (int i = 0; title[i]; i++)
		rom[0x20 + i] = uint8_t(title[i]);
	rom.insert(rom.end(), code.begin(), code.end());
	rom.resize((rom.size() + 3) & ~size_t(3), 0);
	std::string out(rom.size(), '\0');
	for (size_t i = 0; i < rom.size(); i++)
	{
		const size_t from = order == n64_order::z64 ? i : order == n64_order::v64 ? (i ^ 1) : (i ^ 3);
		out[i] = char(rom[from]);
	}
	return out;
}

// In a test body: the code of a C program, or the test skips (fails in CI)
// without the compiler, and fails when it does not build.
#define N64_COMPILE_OR_SKIP(source, out) \
	do \
	{ \
		asm_outcome outcome_ = n64_compile(source); \
		ASM_REQUIRE_TOOL(outcome_); \
		ASSERT_EQ(outcome_.status, asm_status::ok) << outcome_.message; \
		(out) = std::move(outcome_.program.bytes); \
	} while (0)
