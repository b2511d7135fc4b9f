// test_cpucore.cpp - the shared core shell and the device contract, checked
// for every core in one table. A new core adds a machine and a row.
#include "devicecheck.h"

#include "emu/cpu/apexc/apexc.h"
#include "emu/cpu/arm/arm.h"
#include "emu/cpu/arm7/arm7.h"
#include "emu/cpu/cpucore.h"
#include "emu/cpu/h6280/h6280.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpu/g65816/g65816.h"
#include "emu/cpu/i386/i386.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpu/jaguar/jaguar.h"
#include "emu/cpu/mips/mips3com.h"
#include "emu/cpu/mips/mips3drc.h"
#include "emu/cpu/mips/psx.h"
#include "emu/cpu/mips/r3000.h"
#include "emu/cpu/lr35902/lr35902.h"
#include "emu/cpu/m6502/m4510.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpu/m6502/m6509.h"
#include "emu/cpu/hd6309/hd6309.h"
#include "emu/cpu/m6800/m6800.h"
#include "emu/cpu/m6805/m6805.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpu/cop400/cop400.h"
#include "emu/cpu/cp1610/cp1610.h"
#include "emu/cpu/unsp/unsp.h"
#include "emu/cpu/z8000/z8000.h"
#include "emu/cpu/f8/f8.h"
#include "emu/cpu/mcs48/mcs48.h"
#include "emu/cpu/minx/minx.h"
#include "emu/cpu/sm8500/sm8500.h"
#include "emu/cpu/mcs51/mcs51.h"
#include "emu/cpu/superfx/superfx.h"
#include "emu/cpu/tms0980/tms0980.h"
#include "emu/cpu/tlcs900/tlcs900.h"
#include "emu/cpu/t11/t11.h"
#include "emu/cpu/tms32010/tms32010.h"
#include "emu/cpu/tms7000/tms7000.h"
#include "emu/cpu/tx0/tx0.h"
#include "emu/cpu/pdp1/pdp1.h"
#include "emu/cpu/h83002/h83002.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/cpu/avr8/avr8.h"
#include "emu/cpu/upd7810/upd7810.h"
#include "emu/cpu/z8/z8.h"
#include "emu/cpu/v810/v810.h"
#include "emu/cpu/sh2/sh2.h"
#include "emu/cpu/sh4/sh4.h"
#include "emu/cpu/nec/nec.h"
#include "emu/cpu/powerpc/ppccom.h"
#include "emu/cpu/powerpc/ppcdrc.h"
#include "emu/cpu/rsp/rspcore.h"
#include "emu/cpu/rsp/rspdrc.h"
#include "emu/cpu/v30mz/v30mz.h"
#include "emu/cpu/s2650/s2650.h"
#include "emu/cpu/spc700/spc700.h"
#include "emu/cpu/saturn/saturn.h"
#include "emu/cpu/scmp/scmp.h"
#include "emu/cpu/i8008/i8008.h"
#include "emu/cpu/i4004/i4004.h"
#include "emu/cpu/sc61860/sc61860.h"
#include "emu/cpu/ssem/ssem.h"
#include "emu/cpu/ssp1601/ssp1601.h"
#include "emu/cpu/z180/z180.h"
#include "emu/cpu/z80/z80.h"
#include "emu/mconfig.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

ADDRESS_MAP_START(ram64k_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(ram1m_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(z80_machine)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram64k_map)
MCONFIG_END

MCONFIG_START(z180_machine)
	MCONFIG_CPU_ADD("maincpu", z180_get_info, 6000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram1m_map)
MCONFIG_END

MCONFIG_START(lr35902_machine)
	MCONFIG_CPU_ADD("maincpu", lr35902_get_info, 4194304)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram64k_map)
MCONFIG_END

#define CPUCORE_MACHINE_MAP(name, get_info, map) \
	MCONFIG_START(name##_machine) \
		MCONFIG_CPU_ADD("maincpu", get_info, 1000000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
	MCONFIG_END \
	constexpr game_driver name##_driver = make_test_driver(#name, name##_machine);
#define CPUCORE_6502_MACHINE(name, get_info) CPUCORE_MACHINE_MAP(name, get_info, ram64k_map)

CPUCORE_6502_MACHINE(m6502, m6502_get_info)
CPUCORE_6502_MACHINE(m6510, m6510_get_info)
CPUCORE_6502_MACHINE(m6510t, m6510t_get_info)
CPUCORE_6502_MACHINE(m7501, m7501_get_info)
CPUCORE_6502_MACHINE(m8502, m8502_get_info)
CPUCORE_6502_MACHINE(n2a03, n2a03_get_info)
CPUCORE_6502_MACHINE(m65c02, m65c02_get_info)
CPUCORE_6502_MACHINE(m65sc02, m65sc02_get_info)
CPUCORE_6502_MACHINE(deco16, deco16_get_info)

MCONFIG_START(m6509_machine)
	MCONFIG_CPU_ADD("maincpu", m6509_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram1m_map)
MCONFIG_END
constexpr game_driver m6509_driver = make_test_driver("m6509", m6509_machine);

// the HuC6280 on 64 KB of its 2 MB, the M4510 on 1 MB
CPUCORE_6502_MACHINE(h6280, h6280_get_info)
CPUCORE_6502_MACHINE(spc700, spc700_get_info)
CPUCORE_6502_MACHINE(minx, minx_get_info)
CPUCORE_6502_MACHINE(sm8500, sm8500_get_info)
MCONFIG_START(m4510_machine)
	MCONFIG_CPU_ADD("maincpu", m4510_get_info, 3500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram1m_map)
MCONFIG_END
constexpr game_driver m4510_driver = make_test_driver("m4510", m4510_machine);

// the 6809s and the 6309 on the same 64 KB of RAM
CPUCORE_6502_MACHINE(m6809, m6809_get_info)
CPUCORE_6502_MACHINE(m6809e, m6809e_get_info)
CPUCORE_6502_MACHINE(hd6309, hd6309_get_info)

// the 65C816s, their RAM in bank 0
CPUCORE_6502_MACHINE(g65816, g65816_get_info)
CPUCORE_6502_MACHINE(g5a22, g5a22_get_info)

// the 68000 family on 1 MB of RAM at 0, on each variant's bus width
ADDRESS_MAP_START(ram1m_map16, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(ram1m_map32, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

#define CPUCORE_68K_MACHINE(name, get_info, map) \
	MCONFIG_START(name##_machine) \
		MCONFIG_CPU_ADD("maincpu", get_info, 8000000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
	MCONFIG_END \
	constexpr game_driver name##_driver = make_test_driver(#name, name##_machine);

CPUCORE_68K_MACHINE(m68000, m68000_get_info, ram1m_map16)
CPUCORE_68K_MACHINE(m68008, m68008_get_info, ram1m_map)
CPUCORE_68K_MACHINE(m68010, m68010_get_info, ram1m_map16)
CPUCORE_68K_MACHINE(m68ec020, m68ec020_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(m68020, m68020_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(m68020pmmu, m68020pmmu_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(m68ec030, m68ec030_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(m68030, m68030_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(m68ec040, m68ec040_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(m68lc040, m68lc040_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(m68040, m68040_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(scc68070, scc68070_get_info, ram1m_map16)

// the x86 family: 1 MB of RAM on a bus of its width
ADDRESS_MAP_START(ram1m16_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

#define CPUCORE_X86_MACHINE(name, get_info, map) \
	MCONFIG_START(name##_machine) \
		MCONFIG_CPU_ADD("maincpu", get_info, 5000000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
	MCONFIG_END \
	constexpr game_driver name##_driver = make_test_driver(#name, name##_machine);

CPUCORE_X86_MACHINE(i8086, i8086_get_info, ram1m16_map)
CPUCORE_X86_MACHINE(i8088, i8088_get_info, ram1m_map)
CPUCORE_X86_MACHINE(i80186, i80186_get_info, ram1m16_map)
CPUCORE_X86_MACHINE(i80188, i80188_get_info, ram1m_map)
CPUCORE_X86_MACHINE(i80286, i80286_get_info, ram1m16_map)
CPUCORE_X86_MACHINE(v20, v20_get_info, ram1m_map)
CPUCORE_X86_MACHINE(v25, v25_get_info, ram1m_map)
CPUCORE_X86_MACHINE(v30, v30_get_info, ram1m16_map)
CPUCORE_X86_MACHINE(v33, v33_get_info, ram1m16_map)
CPUCORE_X86_MACHINE(v35, v35_get_info, ram1m16_map)
CPUCORE_X86_MACHINE(v30mz, v30mz_get_info, ram1m_map)

// The 80386 family: 1 MB on a 32-bit bus, mirrored up to its reset address.
ADDRESS_MAP_START(ram1m32_mirror_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000, 0xfffff) AM_MIRROR(0xfff00000) AM_RAM
ADDRESS_MAP_END

CPUCORE_X86_MACHINE(i386, i386_get_info, ram1m32_mirror_map)
CPUCORE_X86_MACHINE(i486, i486_get_info, ram1m32_mirror_map)
CPUCORE_X86_MACHINE(pentium, pentium_get_info, ram1m32_mirror_map)
CPUCORE_X86_MACHINE(mediagx, mediagx_get_info, ram1m32_mirror_map)
CPUCORE_68K_MACHINE(v810, v810_get_info, ram1m32_mirror_map)

// The SH-4: 1 MB on its 64-bit bus, mirrored over the physical space.
ADDRESS_MAP_START(ram1m64_mirror_map, ADDRESS_SPACE_PROGRAM, 64)
	AM_RANGE(0x00000, 0xfffff) AM_MIRROR(0x1ff00000) AM_RAM
ADDRESS_MAP_END

CPUCORE_68K_MACHINE(sh4, sh4_get_info, ram1m64_mirror_map)
CPUCORE_68K_MACHINE(sh2drc, sh2drc_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(sh1drc, sh1drc_get_info, ram1m_map32)

// The 6800 family on 64 KB of RAM whose reset vector reads 0100h (the M6803
// puts its registers and RAM at 0000h-00FFh).
uint8_t m6800_vector_r(address_space *, offs_t offset)
{
	return offset == 0 ? 0x01 : 0x00;
}

ADDRESS_MAP_START(m6800_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xfffd) AM_RAM
	AM_RANGE(0xfffe, 0xffff) AM_READ(m6800_vector_r)
ADDRESS_MAP_END

#define CPUCORE_6800_MACHINE(name, get_info) CPUCORE_MACHINE_MAP(name, get_info, m6800_map)

CPUCORE_6800_MACHINE(m6800, m6800_get_info)
CPUCORE_6800_MACHINE(m6801, m6801_get_info)
CPUCORE_6800_MACHINE(m6802, m6802_get_info)
CPUCORE_6800_MACHINE(m6803, m6803_get_info)
CPUCORE_6800_MACHINE(m6808, m6808_get_info)
CPUCORE_6800_MACHINE(hd63701, hd63701_get_info)
CPUCORE_6800_MACHINE(nsc8105, nsc8105_get_info)

// The TMS32010 on 4K words of program RAM.
ADDRESS_MAP_START(tms32010_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000, 0xfff) AM_RAM
ADDRESS_MAP_END
CPUCORE_MACHINE_MAP(tms32010, tms32010_get_info, tms32010_map)

// The CDP1802 without a configuration runs (RUN mode) from 0 with R0 as its
// PC after the initialize cycle.
ADDRESS_MAP_START(cdp1802_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
CPUCORE_MACHINE_MAP(cdp1802, cdp1802_get_info, cdp1802_map)

// The 2650 on 32 KB of RAM (15 address bits).
ADDRESS_MAP_START(s2650_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_RAM
ADDRESS_MAP_END
CPUCORE_MACHINE_MAP(s2650, s2650_get_info, s2650_map)

// The CP1610 on 64K words of RAM.
ADDRESS_MAP_START(cp1610_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
CPUCORE_MACHINE_MAP(cp1610, cp1610_get_info, cp1610_map)

// The u'nSP on 64K words of RAM.
ADDRESS_MAP_START(unsp_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
CPUCORE_MACHINE_MAP(unsp, unsp_get_info, unsp_map)

// The Z8001 on 64 KB of RAM in segment 0.
ADDRESS_MAP_START(z8001_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
CPUCORE_MACHINE_MAP(z8001, z8001_get_info, z8001_map)

// The T-11 on 64 KB of RAM, its mode word selecting the start address 0.
ADDRESS_MAP_START(t11_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
const t11_config t11_start_at_0 = { 0xa000 };
MCONFIG_START(t11_machine)
	MCONFIG_CPU_ADD("maincpu", t11_get_info, 1000000)
	MCONFIG_DEVICE_CONFIG(t11_start_at_0)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, t11_map)
MCONFIG_END
constexpr game_driver t11_driver = make_test_driver("t11", t11_machine);

// The COP400s cannot write their program space: its second 256 bytes are the
// pins (I/O 100h-1FFh), which the walk and the serial clock write.
ADDRESS_MAP_START(cop400_program_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000, 0x0ff) AM_RAM
	AM_RANGE(0x100, 0x1ff) AM_RAM AM_SHARE("pins")
ADDRESS_MAP_END
ADDRESS_MAP_START(cop400_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x100, 0x1ff) AM_RAM AM_SHARE("pins")
ADDRESS_MAP_END
const cop400_interface cop400_config = { 16, COP400_CKO_OSCILLATOR_OUTPUT, COP400_MICROBUS_DISABLED };
#define CPUCORE_COP400_MACHINE(name, get_info) \
	MCONFIG_START(name##_machine) \
		MCONFIG_CPU_ADD("maincpu", get_info, 4000000) \
		MCONFIG_DEVICE_CONFIG(cop400_config) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, cop400_program_map) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, cop400_io_map) \
	MCONFIG_END \
	constexpr game_driver name##_driver = make_test_driver(#name, name##_machine);
CPUCORE_COP400_MACHINE(cop401, cop401_get_info)
CPUCORE_COP400_MACHINE(cop402, cop402_get_info)
CPUCORE_COP400_MACHINE(cop404, cop404_get_info)
// loop: xis 0 / aisc 1 / obd / jp loop (the walk of RAM and the D pins)
const std::vector<uint8_t> cop400_walk = { 0x04, 0x51, 0x33, 0x3e, 0xc0 };

// The 6805 family on RAM over its 4 KB (the HD63705 on 64 KB)
ADDRESS_MAP_START(ram4k_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000, 0xfff) AM_RAM
ADDRESS_MAP_END

CPUCORE_MACHINE_MAP(m6805, m6805_get_info, ram4k_map)
CPUCORE_MACHINE_MAP(m68705, m68705_get_info, ram4k_map)
CPUCORE_MACHINE_MAP(hd63705, hd63705_get_info, ram64k_map)

// the TMS7000 maps its register and peripheral files over the RAM
CPUCORE_MACHINE_MAP(tms7000, tms7000_get_info, ram64k_map)
CPUCORE_MACHINE_MAP(tms7000_swap_p46, tms7000_swap_p46_get_info, ram64k_map)
CPUCORE_MACHINE_MAP(tms7000_exl, tms7000_exl_get_info, ram64k_map)

// the H8/300H family on 1 MB of RAM, its on-chip RAM and registers on top;
// the walk stores a count from 8000h on:
//   .long 100h / mov.l #8000h,er1 / loop: inc.b r0l / mov.b r0l,@er1 / adds #1,er1 / bra loop
CPUCORE_68K_MACHINE(h83002, h8_3002_get_info, ram1m_map16)
CPUCORE_68K_MACHINE(h83044, h8_3044_get_info, ram1m_map16)
CPUCORE_68K_MACHINE(h83007, h8_3007_get_info, ram1m_map16)
const std::vector<uint8_t> h8_walk = [] {
	std::vector<uint8_t> bytes(0x110, 0x00);
	const uint8_t loop[] = { 0x7a, 0x01, 0x00, 0x00, 0x80, 0x00, 0x0a, 0x08, 0x68, 0x98, 0x0b, 0x01, 0x40, 0xf8 };
	bytes[2] = 0x01;
	std::copy(std::begin(loop), std::end(loop), bytes.begin() + 0x100);
	return bytes;
}();
// the reset took its PC from the vector before the walk was loaded
void h8_start(running_device *cpu) { cpu_write_register(cpu, CPUINFO_REGISTER + H8_PC, 0x100); }
// The 9900 family on RAM over its program space (the TMS9980A's 16 KB, the
// TI990/10's 2 MB)
ADDRESS_MAP_START(tms9900_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(tms9980_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(ti990_10_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x1fffff) AM_RAM
ADDRESS_MAP_END
CPUCORE_MACHINE_MAP(tms9900, tms9900_get_info, tms9900_map)
CPUCORE_MACHINE_MAP(tms9980a, tms9980a_get_info, tms9980_map)
CPUCORE_MACHINE_MAP(tms9995, tms9995_get_info, ram64k_map)
CPUCORE_MACHINE_MAP(ti990_10, ti990_10_get_info, ti990_10_map)

constexpr game_driver z80_driver = make_test_driver("z80", z80_machine);
constexpr game_driver z180_driver = make_test_driver("z180", z180_machine);
constexpr game_driver lr35902_driver = make_test_driver("lr35902", lr35902_machine);

// A loop that walks memory from 8000h, adding into A and incrementing each
// byte: the same bytes on the Z80, Z180 and LR35902.
//   ld hl,8000h / loop: inc (hl) / add a,(hl) / inc hl / set 7,h / jr loop
// At 66h, where the Zilog NMI goes, "jp 0" leads back into the loop.
const std::vector<uint8_t> zilog_walk = [] {
	std::vector<uint8_t> bytes = { 0x21, 0x00, 0x80, 0x34, 0x86, 0x23, 0xcb, 0xfc, 0x18, 0xf9 };
	bytes.resize(0x66);
	bytes.insert(bytes.end(), { 0xc3, 0x00, 0x00 });
	return bytes;
}();

// The 6502 family starts at 0, where BRK (or the 6510's direction register,
// 0 after reset, read as BRK) leads through the vectors to a loop at 0200h
// that walks memory from 8000h, incrementing each byte and adding it into A:
//   ldx #0 / loop: inc $8000,x / adc $8000,x / inx / jmp loop
const std::vector<uint8_t> mos_walk = [] {
	std::vector<uint8_t> bytes(0x10000, 0x00);
	const uint8_t loop[] = { 0xa2, 0x00, 0xfe, 0x00, 0x80, 0x7d, 0x00, 0x80, 0xe8, 0x4c, 0x02, 0x02 };
	std::copy(std::begin(loop), std::end(loop), bytes.begin() + 0x0200);
	for (uint32_t vector : { 0xfffau, 0xfffcu, 0xfffeu })
	{
		bytes[vector] = 0x00;
		bytes[vector + 1] = 0x02;
	}
	return bytes;
}();

// The DECO CPU16 keeps its vectors high byte first at FFF0h-FFF5h. (The
// M6509 runs mos_walk in bank 0: loading its first byte selects that bank.)
const std::vector<uint8_t> deco_walk = [] {
	std::vector<uint8_t> bytes = mos_walk;
	for (uint32_t vector : { 0xfff0u, 0xfff2u, 0xfff4u })
	{
		bytes[vector] = 0x02;
		bytes[vector + 1] = 0x00;
	}
	return bytes;
}();

// The HuC6280's BRK at 0 goes through FFF6h, every vector of the first
// segment (where all mapping registers point after reset) to the loop at
// 0200h, which maps logical 8000h to physical 2000h and walks it:
//   lda #1 / tam #$10 / ldx #0 / loop: inc $8000,x / adc $8000,x / inx / jmp loop
const std::vector<uint8_t> huc_walk = [] {
	std::vector<uint8_t> bytes(0x10000, 0x00);
	const uint8_t loop[] = { 0xa9, 0x01, 0x53, 0x10, 0xa2, 0x00, 0xfe, 0x00, 0x80,
		                     0x7d, 0x00, 0x80, 0xe8, 0x4c, 0x06, 0x02 };
	std::copy(std::begin(loop), std::end(loop), bytes.begin() + 0x0200);
	for (uint32_t vector = 0x1ff6; vector < 0x2000; vector += 2)
		bytes[vector + 1] = 0x02;
	return bytes;
}();

// The M4510's reset leaves logical E000h-FFFFh at physical 2E000h: the
// 6502 walk with its vectors there too.
const std::vector<uint8_t> m4510_walk = [] {
	std::vector<uint8_t> bytes = mos_walk;
	bytes.resize(0x30000, 0x00);
	std::copy(mos_walk.begin() + 0xe000, mos_walk.end(), bytes.begin() + 0x2e000);
	return bytes;
}();

// The 6809 starts at the reset vector, 0 in the cleared RAM; it walks
// memory from 8000h to EFFFh, incrementing each byte and adding it into A:
//   ldx #$8000 / loop: inc ,x / adda ,x+ / cmpx #$f000 / bne loop / bra 0
const std::vector<uint8_t> m6809_walk = { 0x8e, 0x80, 0x00, 0x6c, 0x84, 0xab, 0x80,
	                                      0x8c, 0xf0, 0x00, 0x26, 0xf7, 0x20, 0xf2 };

// The Intel 8080s walk memory from 8000h, incrementing each byte and adding
// it into A; every interrupt vector jumps back to 0:
//   lxi h,8000h / loop: inr m / add m / inx h / mov b,a / mov a,h / ori 80h / mov h,a / mov a,b / jmp loop
CPUCORE_6502_MACHINE(i8085, i8085_get_info)
CPUCORE_6502_MACHINE(i8080a, i8080a_get_info)
CPUCORE_6502_MACHINE(i8080, i8080_get_info)
const std::vector<uint8_t> intel_walk = [] {
	std::vector<uint8_t> bytes = { 0x21, 0x00, 0x80, 0x34, 0x86, 0x23, 0x47, 0x7c, 0xf6, 0x80, 0x67, 0x78, 0xc3, 0x03, 0x00 };
	bytes.resize(0x40);
	for (size_t vector : { 0x24, 0x2c, 0x34, 0x38, 0x3c })
		bytes[vector] = 0xc3;   // jmp 0
	return bytes;
}();

// The MCS-48s cannot write their program space: here the external data
// memory (I/O 00-FF) is the program space's top page. The walk increments
// each of its bytes through MOVX:
//   mov r0,#80h / loop: movx a,@r0 / inc a / movx @r0,a / inc r0 / jmp loop
ADDRESS_MAP_START(mcs48_program_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000, 0xeff) AM_RAM
	AM_RANGE(0xf00, 0xfff) AM_RAM AM_SHARE("xdata")
ADDRESS_MAP_END
ADDRESS_MAP_START(mcs48_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0xff) AM_RAM AM_SHARE("xdata")
ADDRESS_MAP_END
#define CPUCORE_MCS48_MACHINE(name, get_info) \
	MCONFIG_START(name##_machine) \
		MCONFIG_CPU_ADD("maincpu", get_info, 6000000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mcs48_program_map) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mcs48_io_map) \
	MCONFIG_END \
	constexpr game_driver name##_driver = make_test_driver(#name, name##_machine);
CPUCORE_MCS48_MACHINE(i8048, i8048_get_info)
CPUCORE_MCS48_MACHINE(i8049, i8049_get_info)
CPUCORE_MCS48_MACHINE(i8050, i8050_get_info)
const std::vector<uint8_t> mcs48_walk = { 0xb8, 0x80, 0x80, 0x17, 0x90, 0x18, 0x04, 0x02 };
// The MCS-51s without internal ROM cannot write their program space either:
// its top half is the external data memory from 8000h, which the walk
// increments byte by byte through MOVX:
//   mov dptr,#8000h / loop: movx a,@dptr / inc a / movx @dptr,a / inc dptr / sjmp loop
ADDRESS_MAP_START(mcs51_program_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0xffff) AM_RAM AM_SHARE("xdata")
ADDRESS_MAP_END
ADDRESS_MAP_START(mcs51_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x08000, 0x0ffff) AM_RAM AM_SHARE("xdata")
ADDRESS_MAP_END
#define CPUCORE_MCS51_MACHINE(name, get_info) \
	MCONFIG_START(name##_machine) \
		MCONFIG_CPU_ADD("maincpu", get_info, 12000000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mcs51_program_map) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mcs51_io_map) \
	MCONFIG_END \
	constexpr game_driver name##_driver = make_test_driver(#name, name##_machine);
CPUCORE_MCS51_MACHINE(i8031, i8031_get_info)
CPUCORE_MCS51_MACHINE(i8032, i8032_get_info)
CPUCORE_MCS51_MACHINE(i80c32, i80c32_get_info)
// RB is PSW's bank field; a write of either switches R0-R7 to another bank.
#define MCS51_COUPLED { "PSW", "RB" }
const std::vector<uint8_t> mcs51_walk = { 0x90, 0x80, 0x00, 0xe0, 0x04, 0xf0, 0xa3, 0x80, 0xfa };
// The uPD7810 family on its uPD7801 interrupt rules (INT0 is a level whose
// state a loaded state brings back) walks memory from 8000h, incrementing
// each byte:
//   lxi h,8000h / loop: ldax (hl) / adi a,1 / stax (hl+) / jr loop
const upd7810_interface upd7810_contract_config = { 0, nullptr };
#define CPUCORE_UPD7810_MACHINE(name, get_info) \
	MCONFIG_START(name##_machine) \
		MCONFIG_CPU_ADD("maincpu", get_info, 12000000) \
		MCONFIG_DEVICE_CONFIG(upd7810_contract_config) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram64k_map) \
	MCONFIG_END \
	constexpr game_driver name##_driver = make_test_driver(#name, name##_machine);
CPUCORE_UPD7810_MACHINE(upd7810, upd7810_get_info)
CPUCORE_UPD7810_MACHINE(upd7807, upd7807_get_info)
CPUCORE_UPD7810_MACHINE(upd7801, upd7801_get_info)
CPUCORE_UPD7810_MACHINE(upd78c05, upd78c05_get_info)
CPUCORE_UPD7810_MACHINE(upd78c06, upd78c06_get_info)
const std::vector<uint8_t> upd7810_walk = { 0x34, 0x00, 0x80, 0x2b, 0x46, 0x01, 0x3d, 0xfb };

// The 65C816 starts at the reset vector, 0 in the cleared RAM, and goes
// native; each pass through its loop switches the accumulator width twice
// and pushes P, so that the set and the flags show in memory:
//   clc / xce / rep #$10 / ldx #0 / loop: inc $8000,x / adc $8000,x / php /
//   rep #$20 / sta $4000,x / sep #$20 / plp / inx / jmp loop
const std::vector<uint8_t> g65816_walk = { 0x18, 0xfb, 0xc2, 0x10, 0xa2, 0x00, 0x00, 0xfe, 0x00, 0x80, 0x7d, 0x00,
	                                       0x80, 0x08, 0xc2, 0x20, 0x9d, 0x00, 0x40, 0xe2, 0x20, 0x28, 0xe8, 0x4c,
	                                       0x07, 0x00 };

// The 68000 family starts from its vectors (SSP 8000h, PC 0100h) in a loop
// that walks memory from 8000h to EFFFh, incrementing each byte and adding
// it into D0:
//   movea.l #$8000,a0 / loop: addq.b #1,(a0) / add.b (a0)+,d0 / cmpa.l #$f000,a0 / bne.s loop / bra.s 0100h
const std::vector<uint8_t> m68k_walk = [] {
	std::vector<uint8_t> bytes = { 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x01, 0x00 };
	bytes.resize(0x100);
	bytes.insert(bytes.end(), { 0x20, 0x7c, 0x00, 0x00, 0x80, 0x00, 0x52, 0x10, 0xd0, 0x18, 0xb1, 0xfc,
	                            0x00, 0x00, 0xf0, 0x00, 0x66, 0xf4, 0x60, 0xec });
	return bytes;
}();

// The x86 family starts at FFFF0h, where a far jump leads to a loop at
// 0000:0500 that walks memory from 8000h, incrementing each byte and adding
// it into AL:
//   mov bx, 8000h / loop: inc byte [bx] / add al, [bx] / inc bx / or bh, 80h / jmp loop
// The NMI vector (2) leads there too.
const std::vector<uint8_t> x86_walk = [] {
	std::vector<uint8_t> bytes(0x100000, 0x00);
	bytes[2 * 4 + 1] = 0x05;
	const uint8_t loop[] = { 0xbb, 0x00, 0x80, 0xfe, 0x07, 0x02, 0x07, 0x43, 0x80, 0xcf, 0x80, 0xeb, 0xf6 };
	std::copy(std::begin(loop), std::end(loop), bytes.begin() + 0x0500);
	const uint8_t jump[] = { 0xea, 0x00, 0x05, 0x00, 0x00 };
	std::copy(std::begin(jump), std::end(jump), bytes.begin() + 0xffff0);
	return bytes;
}();
// The 6800 family starts at the reset vector, 0100h; the loop walks memory
// from 8000h to EFFFh, incrementing each byte and adding it into A:
//   ldx #$8000 / loop: inc 0,x / adda 0,x / inx / cpx #$f000 / bne loop / bra 0100h
// The NSC8105 reads its opcodes with bits 0/1 and 6/7 exchanged.
// The TMS32010 writes its program space only through TBLW: the loop counts
// up a word in data RAM and stores it at 800h, 801h ... FFFh, 800h ...
//   ldpk 0 / lack 1 / sacl 4 / lack 8 / sacl 5 / lac 5,8 / sacl 5 / sacl 2
//   loop: lac 3 / add 4 / sacl 3 / lac 2 / add 4 / or 5 / sacl 2 / tblw 3 / b loop
const std::vector<uint8_t> tms32010_walk = [] {
	const uint16_t words[] = { 0x6e00, 0x7e01, 0x5004, 0x7e08, 0x5005, 0x2805, 0x5005, 0x5002, 0x2003, 0x0004,
		                       0x5003, 0x2002, 0x0004, 0x7a05, 0x5002, 0x7d03, 0xf900, 0x0008 };
	std::vector<uint8_t> bytes;
	for (uint16_t w : words)
		bytes.insert(bytes.end(), { uint8_t(w >> 8), uint8_t(w) });
	return bytes;
}();

// The CDP1802 stores a count stepping by 3 in 1000h-13FFh:
//   ldi 10h / phi r1 / ldi 0 / plo r1
//   loop: glo r2 / adi 3 / plo r2 / str r1 / inc r1 / ghi r1 / xri 14h / bnz loop / br 0
const std::vector<uint8_t> cdp1802_walk = { 0xf8, 0x10, 0xb1, 0xf8, 0x00, 0xa1, 0x82, 0xfc, 0x03, 0xa2,
	                                        0x51, 0x11, 0x91, 0xfb, 0x14, 0x3a, 0x06, 0x30, 0x00 };

// The 2650 starts at 0 and stores a count stepping by 3 in 1000h-10FFh:
//   lodi,1 $00 / loop: addi,0 $03 / stra,0 $1000,r1 (indexed by R1) / birr,1 loop / bctr,a loop
const std::vector<uint8_t> s2650_walk = { 0x05, 0x00, 0x84, 0x03, 0xcd, 0x70, 0x00, 0xd9, 0x79, 0x1b, 0x77 };

// The CP1610 starts at 0 (the acknowledge's answer for reset) and stores a
// running sum in words 100h-1FFh:
//   mvii #0100,r4 / loop: mvo@ r0,(r4) / addr r4,r0 / cmpi #0200,r4 / bnze loop
//   mvii #0100,r4 / b loop
const std::vector<uint8_t> cp1610_walk = [] {
	const uint16_t words[] = { 0x02bc, 0x0100, 0x0260, 0x00e0, 0x037c, 0x0200, 0x022c, 0x0005,
		                       0x02bc, 0x0100, 0x0220, 0x0009 };
	std::vector<uint8_t> bytes;
	for (uint16_t w : words)
		bytes.insert(bytes.end(), { uint8_t(w >> 8), uint8_t(w) });
	return bytes;
}();

// The u'nSP starts at 0 (the reset vector of blank RAM) and stores a count
// stepping by 3 in words 100h-1FFh:
//   load r1, r1, 0100 / loop: store r2, [r1++] / add r2, 03 / cmp r1, 0200 /
//   jne loop / jmp 0
const std::vector<uint8_t> unsp_walk = [] {
	const uint16_t words[] = { 0x9309, 0x0100, 0xd4d1, 0x0443, 0x4309, 0x0200, 0x4e45, 0xee48 };
	std::vector<uint8_t> bytes;
	for (uint16_t w : words)
		bytes.insert(bytes.end(), { uint8_t(w >> 8), uint8_t(w) });
	return bytes;
}();

// The Z8001 starts from its reset block (FCW C000: segmented, system; PC
// 0:0008) and stores a count stepping by 3 in 1000h-10FFh:
//   ld r2,#0 / ld r3,#1000 / loop: inc r0,#3 / ld @rr2,r0 / inc r3,#2 /
//   cp r3,#1100 / jr nz,loop / jr 0008
const std::vector<uint8_t> z8001_walk = [] {
	const uint16_t words[] = { 0x0000, 0xc000, 0x0000, 0x0008, 0x2102, 0x0000, 0x2103, 0x1000, 0xa902, 0x2f20,
		                       0xa931, 0x0b03, 0x1100, 0xeefa, 0xe8f5 };
	std::vector<uint8_t> bytes;
	for (uint16_t w : words)
		bytes.insert(bytes.end(), { uint8_t(w >> 8), uint8_t(w) });
	return bytes;
}();

// The T-11 stores a count stepping by 3 in 1000-1776 (octal):
//   mov #1000,r1 / loop: add #3,r0 / mov r0,(r1)+ / cmp r1,#2000 / bne loop / br 0
const std::vector<uint8_t> t11_walk = [] {
	const uint16_t words[] = { 012701, 001000, 062700, 000003, 010021, 020127, 002000, 001372, 000767 };
	std::vector<uint8_t> bytes;
	for (uint16_t w : words)
		bytes.insert(bytes.end(), { uint8_t(w), uint8_t(w >> 8) });
	return bytes;
}();

// The V810 starts at FFFFFFF0h (FFFF0h in the mirror), where a JR leads to a
// loop at 100h that walks memory from 8000h to EFFFh, incrementing each byte
// and adding it into R2:
//   ori 8000h, r0, r1 / ori F000h, r0, r4 / next: ld.b 0[r1], r3 / add 1, r3 /
//   st.b r3, 0[r1] / add r3, r2 / add 1, r1 / cmp r4, r1 / bne next / br 100h
// The SH-4 starts at A0000000h (physical 0) in a loop that walks memory from
// 8000h to EFFFh, incrementing each byte and adding it into R2:
//   mov.l @(lit0,pc),r1 / mov.l @(lit1,pc),r4 / next: mov.b @r1,r3 /
//   add #1,r3 / mov.b r3,@r1 / add r3,r2 / add #1,r1 / cmp/eq r4,r1 /
//   bf next / bra 0 / nop / nop / lit0: 8000h / lit1: F000h
const std::vector<uint8_t> sh4_walk = [] {
	std::vector<uint8_t> bytes(0x10000, 0x00);
	const uint16_t loop[] = { 0xd105, 0xd406, 0x6310, 0x7301, 0x2130, 0x323c, 0x7101, 0x3140,
		                      0x8bf8, 0xaff5, 0x0009, 0x0009, 0x8000, 0x0000, 0xf000, 0x0000 };
	for (size_t i = 0; i < sizeof(loop) / sizeof(loop[0]); i++)
	{
		bytes[2 * i] = uint8_t(loop[i]);
		bytes[1 + 2 * i] = uint8_t(loop[i] >> 8);
	}
	return bytes;
}();

// The SH-2 and SH-1 take PC and R15 from the vectors at 0 and run the
// SH-4's walk at 8 (the encodings are the same, big-endian here).
const std::vector<uint8_t> sh2_walk = [] {
	std::vector<uint8_t> bytes(0x10000, 0x00);
	const uint16_t loop[] = { 0x0000, 0x0008, 0x0000, 0xfff0, 0xd105, 0xd406, 0x6310, 0x7301, 0x2130, 0x323c,
		                      0x7101, 0x3140, 0x8bf8, 0xaff5, 0x0009, 0x0009, 0x0000, 0x8000, 0x0000, 0xf000 };
	for (size_t i = 0; i < sizeof(loop) / sizeof(loop[0]); i++)
	{
		bytes[2 * i] = uint8_t(loop[i] >> 8);
		bytes[1 + 2 * i] = uint8_t(loop[i]);
	}
	return bytes;
}();

const std::vector<uint8_t> v810_walk = [] {
	std::vector<uint8_t> bytes(0x100000, 0x00);
	const uint16_t loop[] = { 0xb020, 0x8000, 0xb080, 0xf000, 0xc061, 0x0000, 0x4461, 0xd061,
		                      0x0000, 0x0443, 0x4421, 0x0c24, 0x95f0, 0x8be6 };
	for (size_t i = 0; i < sizeof(loop) / sizeof(loop[0]); i++)
	{
		bytes[0x100 + 2 * i] = uint8_t(loop[i]);
		bytes[0x101 + 2 * i] = uint8_t(loop[i] >> 8);
	}
	const uint8_t jump[] = { 0x00, 0xa8, 0x10, 0x01 };
	std::copy(std::begin(jump), std::end(jump), bytes.begin() + 0xffff0);
	return bytes;
}();

std::vector<uint8_t> m6800_walk(bool nsc8105)
{
	const auto op = [nsc8105](uint8_t n) {
		return nsc8105 ? uint8_t((n & 0x3c) | ((n & 1) << 1) | ((n & 2) >> 1) | ((n & 0x40) << 1) | ((n & 0x80) >> 1)) : n;
	};
	std::vector<uint8_t> bytes(0x10000, 0x00);
	const uint8_t loop[] = { op(0xce), 0x80, 0x00, op(0x6c), 0x00, op(0xab), 0x00, op(0x08),
		                     op(0x8c), 0xf0, 0x00, op(0x26), 0xf6, op(0x20), 0xf1 };
	std::copy(std::begin(loop), std::end(loop), bytes.begin() + 0x0100);
	bytes[0xffee] = 0x01;   // the HD63701 traps on the 00h at 0000h: into the loop too
	return bytes;
}

// The 6805 family starts at the reset vector, 0 in zeroed RAM (so does the
// HD63705's NMI); the loop walks memory from 80h, incrementing each byte and
// adding it into A:
//   loop: inc $80,x / add $80,x / incx / bra loop
const std::vector<uint8_t> m6805_walk = { 0x6c, 0x80, 0xeb, 0x80, 0x5c, 0x20, 0xf9 };

// The 9900 family, with its workspace at 0100h, runs from 0010h (set at the
// start: the reset vector was read before the program was loaded); at 0 a
// jump leads there:
//   li r1,>0800 / loop: inc *r1+ / jmp loop
const std::vector<uint8_t> tms9900_walk = [] {
	std::vector<uint8_t> bytes(0x10, 0x00);
	bytes[0] = 0x10;
	bytes[1] = 0x07;
	for (uint8_t b : { 0x02, 0x01, 0x08, 0x00, 0x05, 0xb1, 0x10, 0xfe })
		bytes.push_back(b);
	return bytes;
}();
void tms9900_start(running_device *cpu)
{
	cpu_write_register(cpu, CPUINFO_REGISTER + TMS9900_WP, 0x0100);
	cpu_write_register(cpu, CPUINFO_REGISTER + TMS9900_PC, 0x0010);
}

// The TMS7000 starts at 0, in its register file, from where a branch leads
// to a loop at 0400h that walks memory from 0800h, incrementing each byte:
//   br @0400h / movd %0800h,r21 / loop: lda *r21 / inc a / sta *r21 / inc r21 / jmp loop
const std::vector<uint8_t> tms7000_walk = [] {
	std::vector<uint8_t> bytes(0x40d, 0x00);
	const uint8_t branch[] = { 0x8c, 0x04, 0x00 };
	const uint8_t loop[] = { 0x88, 0x08, 0x00, 0x15, 0x9a, 0x15, 0xb3, 0x9b, 0x15, 0xd3, 0x15, 0xe0, 0xf7 };
	std::copy(std::begin(branch), std::end(branch), bytes.begin());
	std::copy(std::begin(loop), std::end(loop), bytes.begin() + 0x400);
	return bytes;
}();

// The Saturn holds a nibble a byte. From 0 it turns decimal and walks
// memory from 100h, adding 1 to the nibble of P and to the A field of what
// it loads:
//   setdec / D0=(5) 00100 / loop: A=Dat0 A / P=P+1 / A=A+1 P / A=A+1 A /
//   Dat0=A A / D0=D0+ 5 / goto loop
CPUCORE_MACHINE_MAP(saturn, saturn_get_info, ram1m_map)
const std::vector<uint8_t> saturn_walk = { 0x0, 0x5, 0x1, 0xb, 0x0, 0x0, 0x1, 0x0, 0x0, 0x1, 0x4, 0x2, 0x0,
	                                       0xc, 0xb, 0x0, 0x4, 0xe, 0x4, 0x1, 0x4, 0x0, 0x1, 0x6, 0x4, 0x6,
	                                       0xf, 0xe, 0xf };

// The ARM7 family starts at 0 in ARM state, where every vector leads to a
// loop at 20h that walks memory from 8000h to EFFFh, incrementing each byte
// and adding it into R0:
//   vectors: b 20h / loop: mov r1, #8000h / next: ldrb r2, [r1] / add r2, r2, #1 /
//   strb r2, [r1], #1 / add r0, r0, r2 / cmp r1, #F000h / bne next / b loop
CPUCORE_68K_MACHINE(arm, arm_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(arm7, arm7_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(arm9, arm9_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(pxa255, pxa255_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(sa1110, sa1110_get_info, ram1m_map32)
const std::vector<uint8_t> arm7_walk = [] {
	const uint32_t words[] = { 0xea000006, 0xea000005, 0xea000004, 0xea000003, 0xea000002, 0xea000001,
		                       0xea000000, 0xeaffffff, 0xe3a01902, 0xe5d12000, 0xe2822001, 0xe4c12001,
		                       0xe0800002, 0xe3510a0f, 0x1afffff9, 0xeafffff7 };
	std::vector<uint8_t> bytes;
	for (uint32_t w : words)
		for (int i = 0; i < 4; i++)
			bytes.push_back(uint8_t(w >> (8 * i)));
	return bytes;
}();

// The Z8s start at 000Ch (the generic PC check at 0): both jump to a loop
// that increments program memory from 0800h through LDC:
//   srp #10h / ld r2,#08h / ld r3,#0 / loop: ldc r0,@rr2 / inc r0 / ldc @rr2,r0 / incw rr2 / jr loop
#define CPUCORE_Z8_MACHINE(name, get_info) CPUCORE_MACHINE_MAP(name, get_info, ram64k_map)
CPUCORE_Z8_MACHINE(z8601, z8601_get_info)
CPUCORE_Z8_MACHINE(ub8830d, ub8830d_get_info)
CPUCORE_Z8_MACHINE(z8611, z8611_get_info)
const std::vector<uint8_t> z8_walk = { 0x8d, 0x00, 0x10, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                       0x8d, 0x00, 0x10, 0xff, 0x31, 0x10, 0x2c, 0x08, 0x3c, 0x00, 0xc2, 0x02,
                                       0x0e, 0xd2, 0x02, 0xa0, 0xe2, 0x8b, 0xf7 };

// The AVR8 keeps its registers, SREG and stack in the data space (RAM
// here, which program memory shows at 1000h so that the compared memory
// follows it): SP = 04FFh, then a loop stores, pushes and pops a counter:
//   ldi r28,FFh / out SPL,r28 / ldi r29,04h / out SPH,r29 / ldi r16,0 /
//   loop: inc r16 / sts 0100h,r16 / push r16 / pop r17 / rjmp loop
ADDRESS_MAP_START(avr8_program_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_RAM
	AM_RANGE(0x1000, 0x17ff) AM_RAM AM_SHARE("avr8data")
ADDRESS_MAP_END
ADDRESS_MAP_START(avr8_data_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0x07ff) AM_RAM AM_SHARE("avr8data")
ADDRESS_MAP_END
MCONFIG_START(avr8_machine)
	MCONFIG_CPU_ADD("maincpu", avr8_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, avr8_program_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, avr8_data_map)
MCONFIG_END
constexpr game_driver avr8_driver = make_test_driver("avr8", avr8_machine);
const std::vector<uint8_t> avr8_walk = { 0xcf, 0xef, 0xcd, 0xbf, 0xd4, 0xe0, 0xde, 0xbf, 0x00, 0xe0, 0x03, 0x95,
                                         0x00, 0x93, 0x00, 0x01, 0x0f, 0x93, 0x1f, 0x91, 0xfa, 0xcf };

// The Jaguar GPU and DSP reset halted: the host sets GO in CTRL. The loop
// walks memory from 8000h to EFFFh, incrementing each byte and adding it
// into R0:
//   movei #8000h,r1 / movei #F000h,r3 / loop: loadb (r1),r2 / addq #1,r2 / storeb r2,(r1) /
//   add r2,r0 / addq #1,r1 / cmp r3,r1 / jr nz,loop / nop / jr 0 / nop
CPUCORE_68K_MACHINE(jaguargpu, jaguargpu_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(jaguardsp, jaguardsp_get_info, ram1m_map32)
const std::vector<uint8_t> jaguar_walk = [] {
	const uint16_t words[] = { 0x9801, 0x8000, 0x0000, 0x9803, 0xf000, 0x0000, 0x9c22, 0x0822, 0xb422,
		                       0x0040, 0x0821, 0x7861, 0xd721, 0xe400, 0xd620, 0xe400 };
	std::vector<uint8_t> bytes;
	for (uint16_t w : words)
		bytes.insert(bytes.end(), { uint8_t(w >> 8), uint8_t(w) });
	return bytes;
}();
void jaguargpu_start(running_device *cpu) { jaguar_gpu_control_w(cpu, JAGUAR_CTRL, JAGUAR_GO, 0xffffffff); }
void jaguardsp_start(running_device *cpu) { jaguar_dsp_control_w(cpu, JAGUAR_CTRL, JAGUAR_GO, 0xffffffff); }

// The MIPS III models reset into the boot ROM: the row starts them at
// 80000000h (kseg0 over RAM at 0) in kernel mode. The walk adds one to each
// word from 8000h on and sums them into r3:
//   lui r1,8000h / ori r1,r1,8000h / loop: lw r2,0(r1) / addiu r2,r2,1 /
//   sw r2,0(r1) / addu r3,r3,r2 / b loop / addiu r1,r1,4
#define CPUCORE_MIPS3_MACHINE(name) CPUCORE_68K_MACHINE(name, name##_get_info, ram1m_map32)
CPUCORE_MIPS3_MACHINE(vr4300be) CPUCORE_MIPS3_MACHINE(vr4300le) CPUCORE_MIPS3_MACHINE(vr4310be)
CPUCORE_MIPS3_MACHINE(vr4310le) CPUCORE_MIPS3_MACHINE(r4600be) CPUCORE_MIPS3_MACHINE(r4600le)
CPUCORE_MIPS3_MACHINE(r4650be) CPUCORE_MIPS3_MACHINE(r4650le) CPUCORE_MIPS3_MACHINE(r4700be)
CPUCORE_MIPS3_MACHINE(r4700le) CPUCORE_MIPS3_MACHINE(r5000be) CPUCORE_MIPS3_MACHINE(r5000le)
CPUCORE_MIPS3_MACHINE(qed5271be) CPUCORE_MIPS3_MACHINE(qed5271le) CPUCORE_MIPS3_MACHINE(rm7000be)
CPUCORE_MIPS3_MACHINE(rm7000le)
std::vector<uint8_t> mips3_walk(bool big)
{
	const uint32_t words[] = { 0x3c018000, 0x34218000, 0x8c220000, 0x24420001,
		                       0xac220000, 0x00621821, 0x1000fffb, 0x24210004 };
	std::vector<uint8_t> bytes;
	for (uint32_t w : words)
		for (int i = 0; i < 4; i++)
			bytes.push_back(uint8_t(w >> (big ? 24 - 8 * i : 8 * i)));
	return bytes;
}
const std::vector<uint8_t> mips3be_walk = mips3_walk(true), mips3le_walk = mips3_walk(false);

// The PSX CPU and the R3000 have no address translation and reset into the
// boot ROM: the rows start them at 0 in kernel mode on a walk over 8000h on,
// with a load-delay slot after the load:
//   lui r1,0 / ori r1,r1,8000h / loop: lw r2,0(r1) / nop / addiu r2,r2,1 /
//   sw r2,0(r1) / addu r3,r3,r2 / b loop / addiu r1,r1,4
CPUCORE_68K_MACHINE(psxcpu, psx_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(cxd8661r, cxd8661r_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(r3000be, r3000be_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(r3000le, r3000le_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(r3041be, r3041be_get_info, ram1m_map32)
CPUCORE_68K_MACHINE(r3041le, r3041le_get_info, ram1m_map32)
std::vector<uint8_t> mips1_walk(bool big)
{
	const uint32_t words[] = { 0x3c010000, 0x34218000, 0x8c220000, 0x00000000, 0x24420001,
		                       0xac220000, 0x00621821, 0x1000fffa, 0x24210004 };
	std::vector<uint8_t> bytes;
	for (uint32_t w : words)
		for (int i = 0; i < 4; i++)
			bytes.push_back(uint8_t(w >> (big ? 24 - 8 * i : 8 * i)));
	return bytes;
}
const std::vector<uint8_t> mips1be_walk = mips1_walk(true), mips1le_walk = mips1_walk(false);
void psx_start(running_device *cpu)
{
	cpu_write_register(cpu, CPUINFO_REGISTER + PSX_CP0R0 + PSX_CP0_SR, 0);
	cpu_write_register(cpu, CPUINFO_REGISTER + PSX_PC, 0);
}
void r3000_start(running_device *cpu) { cpu_write_register(cpu, CPUINFO_REGISTER + R3000_PC, 0); }
void mips3_start(running_device *cpu)
{
	cpu_write_register(cpu, CPUINFO_REGISTER + MIPS3_SR, 0);
	cpu_write_register(cpu, CPUINFO_REGISTER + MIPS3_PC, 0x80000000);
}

// The SuperFX sees the same 64 KB as code (bank 0) and as its RAM (700000h),
// and starts stopped: the row sets GO. The walk stores R0 from 8000h on:
//   iwt r1,#8000h / loop: stw (r1) / inc r1 / inc r1 / inc r0 / bra loop / nop
ADDRESS_MAP_START(superfx_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_MIRROR(0x700000) AM_RAM
ADDRESS_MAP_END
CPUCORE_MACHINE_MAP(superfx, superfx_get_info, superfx_map)
const std::vector<uint8_t> superfx_walk = { 0xf1, 0x00, 0x80, 0x31, 0xd1, 0xd1, 0xd0, 0x05, 0xfa, 0x01 };
void superfx_start(running_device *cpu) { cpu_write_register(cpu, CPUINFO_REGISTER + SUPERFX_SFR, SUPERFX_SFR_GO); }

// The TLCS-900/H on 64 KB of RAM under its register area (0-7Fh) and on the
// vector page; blank RAM starts it at 0, in the register area, where it
// jumps to 100h and stores a count stepping by 3 in 1000h-13FFh:
//   jp 0x000100 / ... / 100h: ld XHL,0x1000 / loop: add A,3 / ld (XHL+),A /
//   cp XHL,0x1400 / jr NZ,loop / jp 0x000100
ADDRESS_MAP_START(tlcs900_ram_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000000, 0x00ffff) AM_RAM
	AM_RANGE(0xffff00, 0xffffff) AM_RAM
ADDRESS_MAP_END
CPUCORE_MACHINE_MAP(tlcs900, tlcs900h_get_info, tlcs900_ram_map)
const std::vector<uint8_t> tlcs900_walk = [] {
	std::vector<uint8_t> bytes = { 0x1b, 0x00, 0x01, 0x00 };
	bytes.resize(0x100, 0);
	bytes.insert(bytes.end(), { 0x43, 0x00, 0x10, 0x00, 0x00, 0xc9, 0xc8, 0x03, 0xf5, 0xec, 0x41, 0xeb, 0xcf,
	                            0x00, 0x14, 0x00, 0x00, 0x6e, 0xf4, 0x1b, 0x00, 0x01, 0x00 });
	return bytes;
}();

// The F8 counts down in R0 and stores it from 8000h up to EFFFh:
//   start: dci $8000 / loop: ds 0 / lr a,0 / st / lr q,dc / lr a,qu / ci $f0 / bnz loop / br start
CPUCORE_MACHINE_MAP(f8, f8_get_info, ram64k_map)
const std::vector<uint8_t> f8_walk = { 0x2a, 0x80, 0x00, 0x30, 0x40, 0x17, 0x0e, 0x02, 0x25, 0xf0, 0x94, 0xf8, 0x90, 0xf3 };

// The SC/MP stores a count stepping by 3 through P1, round its page 1000h:
//   ldi $10 / xpah 1 / ldi 0 / xpal 1 / loop: ccl / adi 3 / st @1(1) / jmp loop
CPUCORE_MACHINE_MAP(ins8050, scmp_get_info, ram64k_map)
CPUCORE_MACHINE_MAP(ins8060, scmp_ins8060_get_info, ram64k_map)
const std::vector<uint8_t> scmp_walk = { 0xc4, 0x10, 0x35, 0xc4, 0x00, 0x31, 0x02, 0xf4, 0x03, 0xcd, 0x01, 0x90, 0xf9 };

// The 8008 stores a count through M from 1000h on:
//   lhi 10h / lli 0 / loop: lma / adi 1 / inl / jmp loop
CPUCORE_MACHINE_MAP(i8008, i8008_get_info, ram64k_map)
const std::vector<uint8_t> i8008_walk = { 0x2e, 0x10, 0x36, 0x00, 0xf8, 0x04, 0x01, 0x30, 0x44, 0x04, 0x00 };
// The 4004 cannot write its program space either: its RAM bank 0 is the
// program space's top page. The walk increments the main characters:
//   fim p0,00 / loop: src p0 / rdm / iac / wrm / inc r1 / jun loop
ADDRESS_MAP_START(i4004_program_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000, 0xeff) AM_RAM
	AM_RANGE(0xf00, 0xfff) AM_RAM AM_SHARE("ram")
ADDRESS_MAP_END
ADDRESS_MAP_START(i4004_data_map, ADDRESS_SPACE_DATA, 8)
	AM_RANGE(0x000, 0x0ff) AM_RAM AM_SHARE("ram")
ADDRESS_MAP_END
MCONFIG_START(i4004_machine)
	MCONFIG_CPU_ADD("maincpu", i4004_get_info, 750000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, i4004_program_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_DATA, i4004_data_map)
MCONFIG_END
constexpr game_driver i4004_driver = make_test_driver("i4004", i4004_machine);
const std::vector<uint8_t> i4004_walk = { 0x20, 0x00, 0x21, 0xe9, 0xf2, 0xe0, 0x61, 0x40, 0x02 };

// The SC61860 stores a count in B through Y from 1000h up:
//   lia ff / lp 06 / exam / lia 0f / lp 07 / exam / loop: incb / exab / iys / exab / jrm loop
CPUCORE_MACHINE_MAP(sc61860, sc61860_get_info, ram64k_map)
const std::vector<uint8_t> sc61860_walk = { 0x02, 0xff, 0x86, 0xdb, 0x02, 0x0f, 0x87, 0xdb,
	                                        0xc2, 0xda, 0x26, 0xda, 0x2d, 0x05 };

// The SSEM counts line 20 up from line 1, its negative in line 22:
//   LDN 20 / SUB 21 (1) / STO 22 / LDN 22 / STO 20 / JMP 23 (0: back to line 1)
ADDRESS_MAP_START(ssem_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x00ff) AM_RAM
ADDRESS_MAP_END
CPUCORE_MACHINE_MAP(ssem, ssem_get_info, ssem_map)
const std::vector<uint8_t> ssem_walk = [] {
	const auto reversed = [](uint32_t v) {
		uint32_t b = 0;
		for (int i = 0; i < 32; i++)
			b |= ((v >> i) & 1) << (31 - i);
		return b;
	};
	uint32_t lines[32] = {};
	const uint32_t program[] = { 0x4000 | 20, 0x8000 | 21, 0x6000 | 22, 0x4000 | 22, 0x6000 | 20, 0x0000 | 23 };
	for (uint32_t i = 0; i < 6; i++)
		lines[1 + i] = program[i];
	lines[21] = 1;
	std::vector<uint8_t> bytes;
	for (uint32_t v : lines)
	{
		const uint32_t b = reversed(v);
		bytes.insert(bytes.end(), { uint8_t(b >> 24), uint8_t(b >> 16), uint8_t(b >> 8), uint8_t(b) });
	}
	return bytes;
}();

// The APEXC adds word 10 (1) into A and stores A over the 32 words of
// track 1 (a vector A), round the loop of words 0 and 1:
//   0: + 10, next 1 / 1: A 32 vector, next 0
ADDRESS_MAP_START(apexc_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x0000, 0x7fff) AM_RAM
ADDRESS_MAP_END
CPUCORE_MACHINE_MAP(apexc, apexc_get_info, apexc_map)
constexpr uint32_t apexc_word0 = (10u << 22) | (1u << 12) | (10u << 8);
const std::vector<uint8_t> apexc_walk = [] {
	std::vector<uint8_t> bytes(44, 0);
	const uint32_t words[] = { apexc_word0, (32u << 22) | (14u << 8) | 1 };
	for (int i = 0; i < 2; i++)
		for (int b = 0; b < 4; b++)
			bytes[4 * i + b] = uint8_t(words[i] >> (24 - 8 * b));
	bytes[43] = 1;
	return bytes;
}();
// the control panel loads the first word into CR and starts the machine
void apexc_start(running_device *cpu)
{
	cpu_write_register(cpu, CPUINFO_REGISTER + APEXC_CR, apexc_word0);
	cpu_write_register(cpu, CPUINFO_REGISTER + APEXC_STATE, 1);
}

// The TX-0s add word 100 (octal) into AC and store it at 101, round a
// loop: the 64 kWord machine's trn needs AC negative, so the step is -1 and
// a complement turns a positive AC back:
//   0: add 100 / 1: sto 101 / 2: trn 0 / 3: opr cma / 4: trn 0   (100: -1)
// the 8 kWord machine's tra goes back unconditionally:
//   0: add 100 / 1: sto 101 / 2: tra 0   (100: 1)
ADDRESS_MAP_START(tx0_64kw_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(tx0_8kw_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x0000, 0x1fff) AM_RAM
ADDRESS_MAP_END
CPUCORE_MACHINE_MAP(tx0_64kw, tx0_64kw_get_info, tx0_64kw_map)
CPUCORE_MACHINE_MAP(tx0_8kw, tx0_8kw_get_info, tx0_8kw_map)
std::vector<uint8_t> tx0_walk(const std::vector<uint32_t> &program, uint32_t step)
{
	std::vector<uint32_t> words = program;
	words.resize(0101, 0);
	words[0100] = step;
	std::vector<uint8_t> bytes;
	for (uint32_t w : words)
		bytes.insert(bytes.end(), { uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w) });
	return bytes;
}
const std::vector<uint8_t> tx0_64kw_walk =
	tx0_walk({ (1u << 16) | 0100, (0u << 16) | 0101, 2u << 16, (3u << 16) | 040, 2u << 16 }, 0777776);
const std::vector<uint8_t> tx0_8kw_walk = tx0_walk({ (8u << 13) | 0100, (0u << 13) | 0101, 20u << 13 }, 1);
// the console's RUN switch
void tx0_start(running_device *cpu) { cpu_write_register(cpu, CPUINFO_REGISTER + TX0_RUN, 1); }

// The PDP-1 counts word 0100 up and jumps back, with its 4K words:
//   0: idx 100 / 1: dac 101 / 2: jmp 0
ADDRESS_MAP_START(pdp1_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000, 0x3ffff) AM_RAM
ADDRESS_MAP_END
CPUCORE_MACHINE_MAP(pdp1, pdp1_get_info, pdp1_map)
const std::vector<uint8_t> pdp1_walk = tx0_walk({ 0440100, 0240101, 0600000 }, 0);
// the console's start: start clear, then RUN
void pdp1_start(running_device *cpu)
{
	cpu_write_register(cpu, CPUINFO_REGISTER + PDP1_START_CLEAR, 1);
	cpu_write_register(cpu, CPUINFO_REGISTER + PDP1_RUN, 1);
}

// The TMS0980 family cannot write its program space, and its own ROM and RAM
// maps come before the system's: the row installs a window of the program
// space (TMS1000 types at 200h, TMS1100 types at 400h, the TMS0980 at F00h)
// that shows the chip's RAM. The walk fills page 0 with A = A + 1 and M = A,
// Y = Y + 1; the counter runs through the page on its own. The row starts it
// at subcycle 4, where the counter moves.
uint8_t tms0980_ram_r(address_space *space, offs_t offset)
{
	return memory_read_byte_8be(device_get_space(space->device, ADDRESS_SPACE_DATA), offset);
}
void tms0980_ram_w(address_space *space, offs_t offset, uint8_t data)
{
	memory_write_byte_8be(device_get_space(space->device, ADDRESS_SPACE_DATA), offset, data);
}
uint16_t tms0980_ram16_r(address_space *space, offs_t offset, uint16_t)
{
	return uint16_t(tms0980_ram_r(space, offset * 2) << 8 | tms0980_ram_r(space, offset * 2 + 1));
}
void tms0980_ram16_w(address_space *space, offs_t offset, uint16_t data, uint16_t mask)
{
	if (mask & 0xff00)
		tms0980_ram_w(space, offset * 2, uint8_t(data >> 8));
	if (mask & 0x00ff)
		tms0980_ram_w(space, offset * 2 + 1, uint8_t(data));
}
ADDRESS_MAP_START(tms0980_program_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000, 0xfff) AM_RAM
ADDRESS_MAP_END
#define CPUCORE_TMS0980_MACHINE(name, get_info) CPUCORE_MACHINE_MAP(name, get_info, ram4k_map)
CPUCORE_MACHINE_MAP(tms0980, tms0980_get_info, tms0980_program_map)
CPUCORE_TMS0980_MACHINE(tms1000, tms1000_get_info)
CPUCORE_TMS0980_MACHINE(tms1070, tms1070_get_info)
CPUCORE_TMS0980_MACHINE(tms1100, tms1100_get_info)
CPUCORE_TMS0980_MACHINE(tms1200, tms1200_get_info)
CPUCORE_TMS0980_MACHINE(tms1270, tms1270_get_info)
CPUCORE_TMS0980_MACHINE(tms1300, tms1300_get_info)
#undef CPUCORE_TMS0980_MACHINE
// page 0: ia / tamiy (TMS1000), ac1ac / tamiyc (TMS1100), acacc / tamiyc in
// big-endian words (TMS0980); one increment more than stores, so that each
// round of the page writes other values
std::vector<uint8_t> tms0980_walk(uint8_t increment, uint8_t store, bool words)
{
	const int positions = words ? 128 : 64;
	std::vector<uint8_t> bytes;
	for (int i = 0; i < positions; i++)
	{
		if (words)
			bytes.push_back(0);
		bytes.push_back((i & 1) && i != positions - 1 ? store : increment);
	}
	return bytes;
}
void tms0980_start(running_device *cpu)
{
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	if (device_get_info_int(cpu, DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_PROGRAM) == 16)
		memory_install_handler16(program, 0xf00, 0xf7f, 0, 0, tms0980_ram16_r, "ram_r", tms0980_ram16_w, "ram_w", 0);
	else
	{
		const offs_t window = device_get_info_int(cpu, DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_PROGRAM) == 10 ? 0x200 : 0x400;
		memory_install_handler8(program, window, window + 0x7f, 0, 0, tms0980_ram_r, "ram_r", tms0980_ram_w, "ram_w", 0);
	}
	cpu_write_register(cpu, CPUINFO_REGISTER + REG_GENPC, 0);
	devicecheck::run_cycles(cpu, 4);
}

// The SSP1601 cannot write its program space: here its I/O words (EXT0-EXT6
// and AL's) are program words 100h-10Fh. It starts at 400h; the walk at 0
// counts up A and stores it in RAM bank 0 through r0 and at EXT0:
//   ldi r0, 0 / loop: addi 1 / ld (r0+), A / ld EXT0, A / bra always, loop
ADDRESS_MAP_START(ssp1601_program_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0x00ff) AM_RAM
	AM_RANGE(0x0100, 0x010f) AM_RAM AM_SHARE("ext")
	AM_RANGE(0x0110, 0xffff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(ssp1601_io_map, ADDRESS_SPACE_IO, 16)
	AM_RANGE(0x0, 0xf) AM_RAM AM_SHARE("ext")
ADDRESS_MAP_END
MCONFIG_START(ssp1601_machine)
	MCONFIG_CPU_ADD("maincpu", ssp1601_get_info, 23011359)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ssp1601_program_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ssp1601_io_map)
MCONFIG_END
constexpr game_driver ssp1601_driver = make_test_driver("ssp1601", ssp1601_machine);
const std::vector<uint8_t> ssp1601_walk = { 0x18, 0x00, 0x98, 0x01, 0x04, 0x3c, 0x00, 0x83, 0x4c, 0x00, 0x00, 0x01 };
void ssp1601_start(running_device *cpu) { cpu_write_register(cpu, CPUINFO_REGISTER + REG_GENPC, 0); }

void sm8500_start(running_device *cpu) { cpu_write_register(cpu, CPUINFO_REGISTER + REG_GENPC, 0); }

struct core_row
{
	const char *               name;
	const game_driver *        driver;
	std::vector<uint8_t>       program;   // at address 0, where the core starts after reset
	bool                       has_state_table;
	uint32_t                   memory_limit;   // program-space bytes compared
	std::vector<std::string>   derived;        // entries the core recomputes from its state
	bool (*unsaved)(uint32_t index);           // registers left out of the saved state, or null
	std::vector<uint32_t>      input_lines = {};   // lines whose state is saved; none: 0 to the count, and NMI
	std::vector<std::string>   coupled = {};   // entries whose write may change others (a mode switch)
	const char *               test_name = nullptr;   // where two types answer one device name
	void (*start)(running_device *cpu) = nullptr;     // after the program is loaded: a core that starts stopped
	bool                       lines_ignored = false;   // a core that declares input lines and ignores them
	int64_t                    pc_read_offset = 0;    // the generic PC reads back as written plus this
	int64_t                    pc_read_scale = 1;     // ... times this (a PC written as a word number, read as a byte address)
	bool                       pc_write_is_location = false;   // the generic PC writes another register (a panel's address)
	int                        text_base = 16;        // the radix of the register texts' values
};

// The Z180 saves its registers and interrupt state, not its peripherals nor
// the previous PC.
bool z180_unsaved(uint32_t index)
{
	return (index >= Z180_IOREGS && index < Z180_IOREGS + 0x40) || index == REG_GENPCBASE;
}

// The previous PC is not kept between instructions.
bool genpcbase_unsaved(uint32_t index)
{
	return index == REG_GENPCBASE;
}

// The 6502 family keeps no instruction's address (EA, ZP) or previous PC
// between instructions; the subtype is the device type's.
bool mos_unsaved(uint32_t index)
{
	return index == M6502_EA || index == M6502_ZP || index == M6502_SUBTYPE || index == REG_GENPCBASE;
}

// The 80386 family's linear PC is recomputed from CS's base and EIP.
bool i386_unsaved(uint32_t index)
{
	return index == I386_PC || index == REG_GENPC;
}

// the 6502 family's subtype and previous PC ignore writes
#define MOS_DERIVED { "GENPCBASE", "SUBTYPE" }
#define I86_COUPLED { "GENPC", "IP", "CS", "GENSP", "SP", "SS" }
#define I286_COUPLED { "PC", "GENPC", "IP", "CS", "CSBASE", "GENSP", "SP", "SS", "SSBASE", "ES", "DS" }
#define I286_DERIVED { "GENSP", "MSW", "ESBASE", "CSBASE", "SSBASE", "DSBASE", "ESLIMIT", "CSLIMIT", "SSLIMIT", \
	                   "DSLIMIT", "ESAR", "CSAR", "SSAR", "DSAR", "GDTRBASE", "GDTRLIMIT", "IDTRBASE", "IDTRLIMIT", \
	                   "LDTR", "LDTRBASE", "LDTRLIMIT", "LDTRAR", "TR", "TRBASE", "TRLIMIT", "TRAR" }
#define I386_COUPLED { "CS", "CSBASE", "EIP", "IP", "DS", "ES", "FS", "GS", "SS" }
// NMI and IRQ show the line states their writes drive
#define G65816_DERIVED { "PC", "S", "GENSP", "P", "X", "Y", "E", "NMI", "IRQ" }
#define G65816_COUPLED { "NMI", "PB", "PC", "GENPC" }
#define NEC_COUPLED(code_segment) { "PC", "GENPC", "IP", code_segment, "GENSP", "SP", "SS" }
#define I486_DERIVED { "GENPCBASE", "ST0", "ST1", "ST2", "ST3", "ST4", "ST5", "ST6", "ST7" }
#define M68K_COUPLED { "SR", "SP", "GENSP", "A7", "ISP", "USP", "MSP" }
#define M68K_DERIVED { "SR", "ISP", "USP", "MSP", "FP0", "FP1", "FP2", "FP3", "FP4", "FP5", "FP6", "FP7" }

const core_row cores[] = {
	{ "Z80", &z80_driver, zilog_walk, true, 0x10000, {}, nullptr },
	// only the input lines of IOLINES are written; the outputs follow the peripherals
	{ "Z180", &z180_driver, zilog_walk, true, 0x10000, { "IOLINES" }, z180_unsaved },
	{ "LR35902", &lr35902_driver, zilog_walk, false, 0x10000, {}, nullptr },
	// INC $80; INC X; BRA 0000 (the reset vector of zeroed RAM is 0000)
	{ "SPC700", &spc700_driver, { 0xab, 0x80, 0x3d, 0x2f, 0xfb }, false, 0x10000, {}, nullptr },
	// reset vector 0002: INC A; MOV [$1000],A; JMP 0002
	{ "Minx", &minx_driver, { 0x02, 0x00, 0x80, 0xce, 0xd4, 0x00, 0x10, 0xf1, 0xfa }, false, 0x10000, {}, nullptr },
	// from PC 0: INC R80h; BR T,0000 (the pairs RRn read the window PS0 chooses)
	{ "SM8500", &sm8500_driver, { 0x08, 0x80, 0xd8, 0xfc }, false, 0x10000,
	  { "RR0", "RR2", "RR4", "RR6", "RR8", "RR10", "RR12", "RR14" }, genpcbase_unsaved, {},
	  { "SP", "SPH", "SPL", "PS", "PS0", "PS1" }, nullptr, sm8500_start },
	{ "M6502", &m6502_driver, mos_walk, true, 0x10000, MOS_DERIVED, mos_unsaved },
	{ "M6510", &m6510_driver, mos_walk, true, 0x10000, MOS_DERIVED, mos_unsaved },
	{ "M6510T", &m6510t_driver, mos_walk, true, 0x10000, MOS_DERIVED, mos_unsaved },
	{ "M7501", &m7501_driver, mos_walk, true, 0x10000, MOS_DERIVED, mos_unsaved },
	{ "M8502", &m8502_driver, mos_walk, true, 0x10000, MOS_DERIVED, mos_unsaved },
	{ "N2A03", &n2a03_driver, mos_walk, true, 0x10000, MOS_DERIVED, mos_unsaved },
	{ "M65C02", &m65c02_driver, mos_walk, true, 0x10000, MOS_DERIVED, mos_unsaved },
	{ "M65SC02", &m65sc02_driver, mos_walk, true, 0x10000, MOS_DERIVED, mos_unsaved },
	{ "DECO CPU16", &deco16_driver, deco_walk, true, 0x10000, MOS_DERIVED, mos_unsaved },
	// GENPC is a view of PC and its bank word; a write sets the low 16 bits
	{ "M6509", &m6509_driver, mos_walk, true, 0x10000, { "GENPC", "GENPCBASE" }, mos_unsaved, {}, { "PC", "GENPC" } },
	// the line states are views the core drives its lines from; the previous PC ignores writes
	{ "HuC6280", &h6280_driver, huc_walk, true, 0x10000, { "NMI", "IRQ1", "IRQ2", "IRQT", "GENPCBASE" }, genpcbase_unsaved },
	// the previous PC ignores writes
	{ "M4510", &m4510_driver, m4510_walk, true, 0x30000, { "GENPCBASE" }, nullptr },

	{ "M6809", &m6809_driver, m6809_walk, true, 0x10000, {}, genpcbase_unsaved },
	{ "M6809E", &m6809e_driver, m6809_walk, true, 0x10000, {}, genpcbase_unsaved },
	{ "HD6309", &hd6309_driver, m6809_walk, true, 0x10000, {}, genpcbase_unsaved },

	// SID is read from its pin
	{ "8085A", &i8085_driver, intel_walk, true, 0x10000, { "SID" }, nullptr },
	{ "8080A", &i8080a_driver, intel_walk, true, 0x10000, { "SID" }, nullptr },
	{ "8080", &i8080_driver, intel_walk, true, 0x10000, { "SID" }, nullptr },

	{ "I8048", &i8048_driver, mcs48_walk, true, 0x1000, {}, nullptr },
	{ "I8049", &i8049_driver, mcs48_walk, true, 0x1000, {}, nullptr },
	{ "I8050", &i8050_driver, mcs48_walk, true, 0x1000, {}, nullptr },

	{ "I8031", &i8031_driver, mcs51_walk, true, 0x10000, { "RB" }, nullptr, {}, MCS51_COUPLED },
	{ "I8032", &i8032_driver, mcs51_walk, true, 0x10000, { "RB" }, nullptr, {}, MCS51_COUPLED },
	{ "I80C32", &i80c32_driver, mcs51_walk, true, 0x10000, { "RB" }, nullptr, {}, MCS51_COUPLED },

	{ "uPD7810", &upd7810_driver, upd7810_walk, false, 0x10000, {}, nullptr, { UPD7810_INTF0 } },
	{ "uPD7807", &upd7807_driver, upd7810_walk, false, 0x10000, {}, nullptr, { UPD7810_INTF0 } },
	{ "uPD7801", &upd7801_driver, upd7810_walk, false, 0x10000, {}, nullptr, { UPD7810_INTF0 } },
	{ "uPD78C05", &upd78c05_driver, upd7810_walk, false, 0x10000, {}, nullptr, { UPD7810_INTF0 } },
	{ "uPD78C06", &upd78c06_driver, upd7810_walk, false, 0x10000, {}, nullptr, { UPD7810_INTF0 } },

	// In emulation mode, as after reset, S, X, Y and P read back at the mode's
	// widths and fixed bits; PC writes its low 16 bits, PB:PC is GENPC; E is
	// read only; a write of the NMI line takes the interrupt.
	{ "G65C816", &g65816_driver, g65816_walk, true, 0x10000, G65816_DERIVED, nullptr,
	  { G65816_LINE_IRQ, G65816_LINE_NMI }, G65816_COUPLED },
	{ "5A22", &g5a22_driver, g65816_walk, true, 0x10000, G65816_DERIVED, nullptr,
	  { G65816_LINE_IRQ, G65816_LINE_NMI }, G65816_COUPLED },

	// SR, ISP, USP and MSP are exported views; a write of SR switches stacks,
	// and the stack pointers are views of A7 and the bank
	{ "68000", &m68000_driver, m68k_walk, true, 0x10000, M68K_DERIVED, nullptr, {}, M68K_COUPLED },
	{ "68008", &m68008_driver, m68k_walk, true, 0x10000, M68K_DERIVED, nullptr, {}, M68K_COUPLED },
	{ "68010", &m68010_driver, m68k_walk, true, 0x10000, M68K_DERIVED, nullptr, {}, M68K_COUPLED },
	{ "68EC020", &m68ec020_driver, m68k_walk, true, 0x10000, M68K_DERIVED, nullptr, {}, M68K_COUPLED },
	{ "68020", &m68020_driver, m68k_walk, true, 0x10000, M68K_DERIVED, nullptr, {}, M68K_COUPLED },
	{ "68020, 68851", &m68020pmmu_driver, m68k_walk, true, 0x10000, M68K_DERIVED, nullptr, {}, M68K_COUPLED },
	{ "68EC030", &m68ec030_driver, m68k_walk, true, 0x10000, M68K_DERIVED, nullptr, {}, M68K_COUPLED },
	{ "68030", &m68030_driver, m68k_walk, true, 0x10000, M68K_DERIVED, nullptr, {}, M68K_COUPLED },
	{ "68EC040", &m68ec040_driver, m68k_walk, true, 0x10000, M68K_DERIVED, nullptr, {}, M68K_COUPLED },
	{ "68LC040", &m68lc040_driver, m68k_walk, true, 0x10000, M68K_DERIVED, nullptr, {}, M68K_COUPLED },
	{ "68040", &m68040_driver, m68k_walk, true, 0x10000, M68K_DERIVED, nullptr, {}, M68K_COUPLED },
	{ "SCC68070", &scc68070_driver, m68k_walk, true, 0x10000, M68K_DERIVED, nullptr, {}, M68K_COUPLED },

	// The state table's IP, CS, SP, SS and the SS:SP and CS:IP forms are views
	// of one another (writing GENPC moves CS): their writes are coupled; GENPC
	// and GENSP show a text of their own; FLAGS reads its fixed bits as the chip's.
	{ "8086", &i8086_driver, x86_walk, true, 0x10000, { "GENPC", "GENSP", "FLAGS" }, nullptr, {}, I86_COUPLED },
	{ "8088", &i8088_driver, x86_walk, true, 0x10000, { "GENPC", "GENSP", "FLAGS" }, nullptr, {}, I86_COUPLED },
	{ "80186", &i80186_driver, x86_walk, true, 0x10000, { "GENPC", "GENSP", "FLAGS" }, nullptr, {}, I86_COUPLED },
	{ "80188", &i80188_driver, x86_walk, true, 0x10000, { "GENPC", "GENSP", "FLAGS" }, nullptr, {}, I86_COUPLED },
	// The 80286's views the same; a write of a segment register loads its
	// base; a linear stack address written in real mode reaches 20 bits; MSW,
	// the segments' descriptors and the descriptor-table registers are read only.
	{ "80286", &i80286_driver, x86_walk, true, 0x10000, I286_DERIVED, nullptr, {}, I286_COUPLED },
	// PC is the linear view of CS's base and EIP, recomputed after a load; a
	// segment's write loads its base; GENPCBASE is read only. The x87
	// registers show as decimal numbers and hold what a double keeps of the
	// integer written.
	{ "I386", &i386_driver, x86_walk, true, 0x10000, { "GENPCBASE" }, i386_unsaved, {}, I386_COUPLED },
	{ "I486", &i486_driver, x86_walk, true, 0x10000, I486_DERIVED, i386_unsaved, {}, I386_COUPLED },
	{ "PENTIUM", &pentium_driver, x86_walk, true, 0x10000, I486_DERIVED, i386_unsaved, {}, I386_COUPLED },
	{ "MEDIAGX", &mediagx_driver, x86_walk, true, 0x10000, I486_DERIVED, i386_unsaved, {}, I386_COUPLED },
	// The NEC V-series starts at FFFF:0000, the same linear address. PC,
	// GENPC, IP and PS, and GENSP, SP and SS are views of one another; the
	// pending requests are read only.
	{ "V20", &v20_driver, x86_walk, true, 0x10000, { "PENDING" }, nullptr, {}, NEC_COUPLED("PS") },
	{ "V25", &v25_driver, x86_walk, true, 0x10000, { "PENDING" }, nullptr, {}, NEC_COUPLED("PS") },
	{ "V30", &v30_driver, x86_walk, true, 0x10000, { "PENDING" }, nullptr, {}, NEC_COUPLED("PS") },
	{ "V33", &v33_driver, x86_walk, true, 0x10000, { "PENDING" }, nullptr, {}, NEC_COUPLED("PS") },
	{ "V35", &v35_driver, x86_walk, true, 0x10000, { "PENDING" }, nullptr, {}, NEC_COUPLED("PS") },
	{ "V30MZ", &v30mz_driver, x86_walk, true, 0x10000, { "PENDING" }, nullptr, {}, NEC_COUPLED("CS") },

	// WAI shows the wait state and is not settable
	{ "M6800", &m6800_driver, m6800_walk(false), true, 0x10000, { "WAI" }, genpcbase_unsaved },
	{ "M6801", &m6801_driver, m6800_walk(false), true, 0x10000, { "WAI" }, genpcbase_unsaved },
	{ "M6802", &m6802_driver, m6800_walk(false), true, 0x10000, { "WAI" }, genpcbase_unsaved },
	{ "M6803", &m6803_driver, m6800_walk(false), true, 0x10000, { "WAI" }, genpcbase_unsaved },
	{ "M6808", &m6808_driver, m6800_walk(false), true, 0x10000, { "WAI" }, genpcbase_unsaved },
	{ "HD63701", &hd63701_driver, m6800_walk(false), true, 0x10000, { "WAI" }, genpcbase_unsaved },
	{ "NSC8105", &nsc8105_driver, m6800_walk(true), true, 0x10000, { "WAI" }, genpcbase_unsaved },

	{ "TMS32010", &tms32010_driver, tms32010_walk, false, 0x2000, {}, nullptr },

	// GENPC is a view of R(P): P, GENPC and the R(P) of the moment change one another
	{ "CDP1802", &cdp1802_driver, cdp1802_walk, true, 0x1400, { "GENPC" }, nullptr, {},
	  { "GENPC", "P", "R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "Ra", "Rb", "Rc", "Rd", "Re", "Rf" } },
	{ "S2650", &s2650_driver, s2650_walk, false, 0x1100, {}, nullptr },
	{ "CP1610", &cp1610_driver, cp1610_walk, false, 0x400, {}, nullptr, { CP1610_INT_INTRM, CP1610_INT_INTR } },
	// GENPC is the byte address of CS:PC: a view of SR and PC
	{ "u'nSP", &unsp_driver, unsp_walk, false, 0x400, { "GENPC", "GENPCBASE" }, nullptr, {}, { "GENPC", "SR" } },
	// a write of FCW that changes the mode swaps R14, R15 and the NSP pair
	{ "Z8001", &z8001_driver, z8001_walk, false, 0x1100, {}, nullptr, {}, { "FCW", "R14", "R15", "NSPSEG", "NSPOFF" } },

	{ "F8", &f8_driver, f8_walk, false, 0x10000, {}, nullptr, { 0 } },
	// no state table; line 0 is the NMI, also reached as line 32
	{ "TLCS-900/H", &tlcs900_driver, tlcs900_walk, false, 0x1400, {}, nullptr, { 0, 4, 5, 6 } },
	// the PC is written as a line number and read as its byte address; HALT is shown in decimal
	{ "SSEM", &ssem_driver, ssem_walk, false, 0x80, { "PC", "HALT" }, nullptr, {}, {}, nullptr, nullptr, false, 0, 4 },
	// the generic PC write is the panel's full memory location
	{ "APEXC", &apexc_driver, apexc_walk, false, 0x100, {}, nullptr, {}, {}, nullptr, apexc_start, false, 0, 1, true },
	// octal register texts; the machines start at the console's RUN switch
	{ "TX-0", &tx0_64kw_driver, tx0_64kw_walk, false, 0x110, {}, nullptr, {}, {}, "TX0_64kw", tx0_start,
	  false, 0, 1, false, 8 },
	{ "TX-0", &tx0_8kw_driver, tx0_8kw_walk, false, 0x110, {}, nullptr, {}, {}, "TX0_8kw", tx0_start,
	  false, 0, 1, false, 8 },
	// octal register texts, the flags and sense switches also one by one; started by the console
	{ "PDP-1", &pdp1_driver, pdp1_walk, false, 0x110, {}, nullptr,
	  { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 },
	  { "FLAGS", "FLAG1", "FLAG2", "FLAG3", "FLAG4", "FLAG5", "FLAG6",
	    "SS", "SENSE1", "SENSE2", "SENSE3", "SENSE4", "SENSE5", "SENSE6" },
	  nullptr, pdp1_start, false, 0, 1, false, 8 },
	{ "INS 8050 SC/MP", &ins8050_driver, scmp_walk, true, 0x2000, {}, nullptr },
	{ "INS 8060 SC/MP II", &ins8060_driver, scmp_walk, true, 0x2000, {}, nullptr },
	{ "8008", &i8008_driver, i8008_walk, true, 0x4000, {}, nullptr, { 0 } },
	{ "4004", &i4004_driver, i4004_walk, true, 0x1000, { "SP", "GENSP" }, nullptr, { 0 } },
	{ "SC61860", &sc61860_driver, sc61860_walk, true, 0x2000, {}, nullptr },
	// the four request lines; no state table
	{ "T11", &t11_driver, t11_walk, false, 0x400, {}, nullptr, { 0, 1, 2, 3 } },

	{ "COP401", &cop401_driver, cop400_walk, true, 0x200, {}, nullptr },
	{ "COP402", &cop402_driver, cop400_walk, true, 0x200, {}, nullptr },
	{ "COP404", &cop404_driver, cop400_walk, true, 0x200, {}, nullptr },

	{ "M6805", &m6805_driver, m6805_walk, false, 0x1000, {}, nullptr },
	{ "M68705", &m68705_driver, m6805_walk, false, 0x1000, {}, nullptr },
	{ "HD63705", &hd63705_driver, m6805_walk, false, 0x2000, {}, nullptr },

	// T1PS shows the prescaler's five counting bits
	{ "TMS7000", &tms7000_driver, tms7000_walk, false, 0x10000, { "T1PS" }, nullptr },
	// the H8 lines latch interrupt requests and answer no line state
	{ "H8/3002", &h83002_driver, h8_walk, false, 0x10000, {}, nullptr, {}, {}, "H8_3002", h8_start, true },
	{ "H8/3044", &h83044_driver, h8_walk, false, 0x10000, {}, nullptr, {}, {}, "H8_3044", h8_start, true },
	{ "H8/3007", &h83007_driver, h8_walk, false, 0x10000, {}, nullptr, {}, {}, "H8_3007", h8_start, true },
	{ "Atmel 8-bit AVR", &avr8_driver, avr8_walk, false, 0x1800, { "SREG" }, nullptr },
	{ "TMS7000", &tms7000_swap_p46_driver, tms7000_walk, false, 0x10000, { "T1PS" }, nullptr, {}, {}, "TMS7000_swap_P46" },
	{ "TMS7000", &tms7000_exl_driver, tms7000_walk, false, 0x10000, { "T1PS" }, nullptr, {}, {}, "TMS7000_Exelvision" },
	{ "TMS9900", &tms9900_driver, tms9900_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, tms9900_start },
	{ "TMS9980A/TMS9981", &tms9980a_driver, tms9900_walk, false, 0x4000, {}, nullptr, {}, {}, nullptr, tms9900_start },
	{ "TMS9995", &tms9995_driver, tms9900_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, tms9900_start },
	{ "TI990/10", &ti990_10_driver, tms9900_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, tms9900_start },

	{ "ARM7", &arm7_driver, arm7_walk, false, 0x10000, {}, nullptr },
	{ "ARM9", &arm9_driver, arm7_walk, false, 0x10000, {}, nullptr },
	{ "PXA255", &pxa255_driver, arm7_walk, false, 0x10000, {}, nullptr },
	{ "SA1110", &sa1110_driver, arm7_walk, false, 0x10000, {}, nullptr },

	// R0-R15 are the working registers of the group RP selects
	{ "Z8601", &z8601_driver, z8_walk, true, 0x1000, {}, nullptr, {}, { "RP" } },
	{ "UB8830D", &ub8830d_driver, z8_walk, true, 0x1000, {}, nullptr, {}, { "RP" } },
	{ "Z8611", &z8611_driver, z8_walk, true, 0x1000, {}, nullptr, {}, { "RP" } },
	{ "VR4300 (big)", &vr4300be_driver, mips3be_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, mips3_start },
	{ "VR4300 (little)", &vr4300le_driver, mips3le_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, mips3_start },
	{ "VR4310 (big)", &vr4310be_driver, mips3be_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, mips3_start },
	{ "VR4310 (little)", &vr4310le_driver, mips3le_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, mips3_start },
	{ "R4600 (big)", &r4600be_driver, mips3be_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, mips3_start },
	{ "R4600 (little)", &r4600le_driver, mips3le_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, mips3_start },
	{ "IDT R4650 (big)", &r4650be_driver, mips3be_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, mips3_start },
	{ "IDT R4650 (little)", &r4650le_driver, mips3le_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, mips3_start },
	{ "R4700 (big)", &r4700be_driver, mips3be_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, mips3_start },
	{ "R4700 (little)", &r4700le_driver, mips3le_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, mips3_start },
	{ "R5000 (big)", &r5000be_driver, mips3be_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, mips3_start },
	{ "R5000 (little)", &r5000le_driver, mips3le_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, mips3_start },
	{ "QED5271 (big)", &qed5271be_driver, mips3be_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, mips3_start },
	{ "QED5271 (little)", &qed5271le_driver, mips3le_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, mips3_start },
	{ "RM7000 (big)", &rm7000be_driver, mips3be_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, mips3_start },
	{ "RM7000 (little)", &rm7000le_driver, mips3le_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, mips3_start },
	{ "Jaguar GPU", &jaguargpu_driver, jaguar_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, jaguargpu_start },
	{ "Jaguar DSP", &jaguardsp_driver, jaguar_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, jaguardsp_start },
	// the 26-bit ARM runs the same walk in supervisor mode; it has no NMI
	{ "ARM", &arm_driver, arm7_walk, false, 0x10000, {}, nullptr, { ARM_LINE_IRQ, ARM_LINE_FIQ } },

	// the V810's nine input lines are declared and ignored
	{ "V810", &v810_driver, v810_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, nullptr, true },
	// the PC answer follows a pending delay slot; lines 0-4 and NMI
	{ "SH-4", &sh4_driver, sh4_walk, false, 0x10000, { "GENPC" }, nullptr, { 0, 1, 2, 3, 32 } },
	// the recompilers: lines 0-16 and NMI
	{ "SH-2", &sh2drc_driver, sh2_walk, false, 0x10000, {}, nullptr,
	  { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 32 } },
	{ "SH-1", &sh1drc_driver, sh2_walk, false, 0x10000, {}, nullptr,
	  { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 32 } },
	{ "PSX CPU", &psxcpu_driver, mips1le_walk, false, 0x10000, {}, nullptr, { 0, 1, 2, 3, 4, 5 }, {}, nullptr, psx_start },
	{ "CXD8661R", &cxd8661r_driver, mips1le_walk, false, 0x10000, {}, nullptr, { 0, 1, 2, 3, 4, 5 }, {}, nullptr, psx_start },
	{ "R3000 (big)", &r3000be_driver, mips1be_walk, false, 0x10000, {}, nullptr, { 0, 1, 2, 3, 4, 5 }, {}, nullptr, r3000_start },
	{ "R3000 (little)", &r3000le_driver, mips1le_walk, false, 0x10000, {}, nullptr, { 0, 1, 2, 3, 4, 5 }, {}, nullptr, r3000_start },
	{ "R3041 (big)", &r3041be_driver, mips1be_walk, false, 0x10000, {}, nullptr, { 0, 1, 2, 3, 4, 5 }, {}, nullptr, r3000_start },
	{ "R3041 (little)", &r3041le_driver, mips1le_walk, false, 0x10000, {}, nullptr, { 0, 1, 2, 3, 4, 5 }, {}, nullptr, r3000_start },
	// the PC reads one behind R15 (the pipelined byte)
	// the sixteen-nibble registers and the carry and sleep flags show in texts of their own form;
	// line 1 is the non-maskable one
	{ "Saturn", &saturn_driver, saturn_walk, false, 0x200,
	  { "A", "B", "C", "D", "R0", "R1", "R2", "R3", "R4", "Carry", "sleep" }, nullptr, { SATURN_IRQ_LINE, SATURN_NMI_LINE } },
	{ "SuperFX", &superfx_driver, superfx_walk, false, 0x10000, {}, nullptr, {}, {}, nullptr, superfx_start, false, -1 },
	// one input line, declared and ignored
	{ "TMS0980", &tms0980_driver, tms0980_walk(0x78, 0x2d, true), false, 0x1000, {}, nullptr, {}, {}, nullptr, tms0980_start, true },
	{ "TMS1000", &tms1000_driver, tms0980_walk(0x0e, 0x20, false), false, 0x400, {}, nullptr, {}, {}, nullptr, tms0980_start, true },
	{ "TMS1070", &tms1070_driver, tms0980_walk(0x0e, 0x20, false), false, 0x400, {}, nullptr, {}, {}, nullptr, tms0980_start, true },
	{ "TMS1100", &tms1100_driver, tms0980_walk(0x70, 0x25, false), false, 0x800, {}, nullptr, {}, {}, nullptr, tms0980_start, true },
	{ "TMS1200", &tms1200_driver, tms0980_walk(0x0e, 0x20, false), false, 0x400, {}, nullptr, {}, {}, nullptr, tms0980_start, true },
	{ "TMS1270", &tms1270_driver, tms0980_walk(0x0e, 0x20, false), false, 0x400, {}, nullptr, {}, {}, nullptr, tms0980_start, true },
	{ "TMS1300", &tms1300_driver, tms0980_walk(0x70, 0x25, false), false, 0x800, {}, nullptr, {}, {}, nullptr, tms0980_start, true },
	// P is X * Y * 2
	{ "SSP1601", &ssp1601_driver, ssp1601_walk, false, 0x220, { "P" }, nullptr, {}, { "X", "Y" }, nullptr, ssp1601_start },
};

// The PowerPC models on RAM at 0: the OEA models on a 64-bit bus, the 4xx on a 32-bit one.
CPUCORE_MACHINE_MAP(ppc403ga, ppcdrc_get_info_403ga, ram1m_map32)
CPUCORE_MACHINE_MAP(ppc403gcx, ppcdrc_get_info_403gcx, ram1m_map32)
CPUCORE_MACHINE_MAP(ppc601, ppcdrc_get_info_601, ram1m64_mirror_map)
CPUCORE_MACHINE_MAP(ppc602, ppcdrc_get_info_602, ram1m64_mirror_map)
CPUCORE_MACHINE_MAP(ppc603, ppcdrc_get_info_603, ram1m64_mirror_map)
CPUCORE_MACHINE_MAP(ppc603e, ppcdrc_get_info_603e, ram1m64_mirror_map)
CPUCORE_MACHINE_MAP(ppc603r, ppcdrc_get_info_603r, ram1m64_mirror_map)
CPUCORE_MACHINE_MAP(ppc604, ppcdrc_get_info_604, ram1m64_mirror_map)
CPUCORE_MACHINE_MAP(mpc8240, ppcdrc_get_info_mpc8240, ram1m64_mirror_map)

// Cores whose execute routine waits for their recompiler, and the RSP,
// which keeps nothing in save states, get the checks that run no code.
// Their contexts hold the address of the state.
struct unrun_row
{
	const char *             name;
	const game_driver *      driver;
	size_t                   state_size;
	std::vector<std::string> derived;   // register texts not in hex
	const char *             test_name;
	bool                     lines_ignored = false;   // a core that declares input lines and ignores them
};

// The RSP on its IMEM at 1000h, with the machine's callbacks doing nothing.
uint32_t rsp_reg_r(running_device *, int, uint32_t) { return 0; }
void rsp_reg_w(running_device *, int, uint32_t, uint32_t) {}
void rsp_status(running_device *, uint32_t) {}
const rsp_config rsp_callbacks = { rsp_reg_r, rsp_reg_w, rsp_reg_r, rsp_reg_w, rsp_status };
ADDRESS_MAP_START(rsp_imem_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x1000, 0x1fff) AM_RAM
ADDRESS_MAP_END
MCONFIG_START(rsp_machine)
	MCONFIG_CPU_ADD("maincpu", rsp_get_info, 62500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, rsp_imem_map)
	MCONFIG_DEVICE_CONFIG(rsp_callbacks)
MCONFIG_END
constexpr game_driver rsp_driver = make_test_driver("rsp", rsp_machine);

// the floating-point registers show the double's value
const std::vector<std::string> ppc_fpr_texts = [] {
	std::vector<std::string> names;
	for (int i = 0; i < 32; i++)
		names.push_back("F" + std::to_string(i));
	return names;
}();

const unrun_row unrun_cores[] = {
	{ "PowerPC 403GA", &ppc403ga_driver, sizeof(powerpc_state), ppc_fpr_texts, "PowerPC_403GA" },
	{ "PowerPC 403GCX", &ppc403gcx_driver, sizeof(powerpc_state), ppc_fpr_texts, "PowerPC_403GCX" },
	{ "PowerPC 601", &ppc601_driver, sizeof(powerpc_state), ppc_fpr_texts, "PowerPC_601" },
	{ "PowerPC 602", &ppc602_driver, sizeof(powerpc_state), ppc_fpr_texts, "PowerPC_602" },
	{ "PowerPC 603", &ppc603_driver, sizeof(powerpc_state), ppc_fpr_texts, "PowerPC_603" },
	{ "PowerPC 603e", &ppc603e_driver, sizeof(powerpc_state), ppc_fpr_texts, "PowerPC_603e" },
	{ "PowerPC 603R", &ppc603r_driver, sizeof(powerpc_state), ppc_fpr_texts, "PowerPC_603R" },
	{ "PowerPC 604", &ppc604_driver, sizeof(powerpc_state), ppc_fpr_texts, "PowerPC_604" },
	{ "PowerPC MPC8240", &mpc8240_driver, sizeof(powerpc_state), ppc_fpr_texts, "PowerPC_MPC8240" },
	// the step count shows in decimal; no input line reaches the core
	{ "RSP", &rsp_driver, sizeof(rsp_state), { "STEP" }, "RSP", true },
};

// Line 0 and NMI asserted read back clear.
void expect_lines_ignored(running_device *cpu)
{
	for (uint32_t line : { 0u, uint32_t(NMI_LINE) })
	{
		cpu_write_register(cpu, CPUINFO_INPUT_STATE + line, ASSERT_LINE);
		EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + line), 0) << "line " << line;
	}
}

// The driver's machine started and reset, its log captured; its CPU.
running_device *boot_machine(std::unique_ptr<test_machine> &harness, const game_driver *driver)
{
	harness = std::make_unique<test_machine>(driver);
	harness->capture_log();
	harness->start_core().reset();
	return harness->device("maincpu");
}

class cpu_contract_unrun : public ::testing::TestWithParam<unrun_row>
{
protected:
	void boot() { cpu = boot_machine(harness, GetParam().driver); }

	std::unique_ptr<test_machine> harness;
	running_device *cpu = nullptr;
};

TEST_P(cpu_contract_unrun, InformationAnswersAreSane)
{
	boot();
	devicecheck::expect_sane_info(cpu, DRUX_SOURCE_ROOT, GetParam().state_size);
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), GetParam().name);
}

TEST_P(cpu_contract_unrun, RegisterTextsShowTheValues)
{
	boot();
	devicecheck::expect_register_texts(cpu, GetParam().derived);
}

TEST_P(cpu_contract_unrun, InputLinesComeBackWithALoadedState)
{
	boot();
	if (GetParam().lines_ignored)
	{
		expect_lines_ignored(cpu);
		return;
	}
	devicecheck::expect_input_lines_saved(harness->get(), cpu);
}

INSTANTIATE_TEST_SUITE_P(Cores, cpu_contract_unrun, ::testing::ValuesIn(unrun_cores),
                         [](const ::testing::TestParamInfo<unrun_row> &info) { return std::string(info.param.test_name); });

class cpu_contract : public ::testing::TestWithParam<core_row>
{
protected:
	void boot()
	{
		cpu = boot_machine(harness, GetParam().driver);
		address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		const std::vector<uint8_t> &program = GetParam().program;
		for (size_t i = 0; i < program.size(); i++)
			(*space->accessors.write_byte)(space, offs_t(i), program[i]);
		if (GetParam().start != nullptr)
			GetParam().start(cpu);
	}

	std::unique_ptr<test_machine> harness;
	running_device *cpu = nullptr;
};

TEST_P(cpu_contract, InformationAnswersAreSane)
{
	boot();
	devicecheck::expect_sane_info(cpu, DRUX_SOURCE_ROOT);
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), GetParam().name);
}

// Over the cores with a state table; the LR35902 answers its registers itself.
class cpu_registers : public cpu_contract
{
};

TEST_P(cpu_registers, EachRegisterHoldsItsOwnValue)
{
	boot();
	devicecheck::expect_registers_independent(cpu, GetParam().derived, GetParam().coupled);
}

std::string core_name(const ::testing::TestParamInfo<core_row> &info);

// The cores without a state table: the same two checks over the registers
// their texts name.
class cpu_text_registers : public cpu_contract
{
};

// What the text checks leave out, by test name: registers whose write may
// change others, and registers not in the saved state.
struct text_check_exceptions
{
	std::vector<std::string> coupled, unsaved;
};

const text_check_exceptions &text_exceptions(const std::string &test_name)
{
	// a write of SR may take a pending interrupt at once
	static const text_check_exceptions psx = { { "SR" }, {} };
	// FO and SI are bits of PS
	static const text_check_exceptions s2650 = { { "PS" }, {} };
	// PBR and R15 make the PC
	static const text_check_exceptions superfx = { { "PBR" }, {} };
	// the TMS99xx's IR is the instruction under way
	static const text_check_exceptions tms9900 = { {}, { "IR" } };
	static const text_check_exceptions none;
	static const std::vector<std::pair<std::vector<std::string>, const text_check_exceptions *>> rows = {
		{ { "PSX_CPU", "CXD8661R" }, &psx },
		{ { "S2650" }, &s2650 },
		{ { "SuperFX" }, &superfx },
		{ { "TMS9900", "TMS9980A_TMS9981", "TMS9995", "TI990_10" }, &tms9900 },
	};
	for (const auto &row : rows)
		if (std::find(row.first.begin(), row.first.end(), test_name) != row.first.end())
			return *row.second;
	return none;
}

TEST_P(cpu_text_registers, EachRegisterHoldsItsOwnValue)
{
	boot();
	std::vector<std::string> coupled = GetParam().coupled;
	const text_check_exceptions &except = text_exceptions(core_name(::testing::TestParamInfo<core_row>(GetParam(), 0)));
	coupled.insert(coupled.end(), except.coupled.begin(), except.coupled.end());
	devicecheck::expect_text_registers_independent(cpu, coupled);
}

TEST_P(cpu_text_registers, EveryRegisterComesBackWithALoadedState)
{
	boot();
	const text_check_exceptions &except = text_exceptions(core_name(::testing::TestParamInfo<core_row>(GetParam(), 0)));
	devicecheck::expect_text_registers_saved(harness->get(), cpu, GetParam().unsaved, GetParam().derived, except.unsaved);
}

TEST_P(cpu_contract, RegisterTextsShowTheValues)
{
	boot();
	devicecheck::expect_register_texts(cpu, GetParam().derived, GetParam().text_base);
}

TEST_P(cpu_contract, GenericPcFollowsTheProgram)
{
	boot();
	if (GetParam().pc_write_is_location)
	{
		// only that running moves it
		std::vector<uint64_t> seen;
		for (int i = 0; i < 4; i++)
		{
			seen.push_back(devicecheck::read_reg(cpu, REG_GENPC));
			devicecheck::run_cycles(cpu, 1);
		}
		EXPECT_NE(std::count(seen.begin(), seen.end(), seen[0]), 4) << "running left the generic PC where it was";
		return;
	}
	devicecheck::expect_generic_pc(cpu, GetParam().pc_read_offset, GetParam().pc_read_scale);
}

TEST_P(cpu_contract, SaveRunLoadRunRepeats)
{
	boot();
	devicecheck::expect_save_load_repeats(harness->get(), cpu, 5000, GetParam().memory_limit);
}

TEST_P(cpu_contract, SaveRunLoadRunRepeatsWithInterruptsPending)
{
	boot();
	devicecheck::expect_save_load_repeats_with_lines(harness->get(), cpu, 5000, GetParam().memory_limit);
}

TEST_P(cpu_contract, InputLinesComeBackWithALoadedState)
{
	boot();
	if (GetParam().lines_ignored)
	{
		expect_lines_ignored(cpu);
		return;
	}
	devicecheck::expect_input_lines_saved(harness->get(), cpu, GetParam().input_lines);
}

TEST_P(cpu_registers, EveryRegisterIsSavedUnderTheCoresName)
{
	boot();
	devicecheck::expect_registers_saved(harness->get(), cpu, GetParam().unsaved);
}

// The device name as a test name ("DECO CPU16" becomes DECO_CPU16, "68020, 68851" 68020_68851).
std::string core_name(const ::testing::TestParamInfo<core_row> &info)
{
	if (info.param.test_name != nullptr)
		return info.param.test_name;
	std::string name;
	for (const char *c = info.param.name; *c != 0; c++)
		if (std::isalnum(static_cast<unsigned char>(*c)))
			name += *c;
		else if (name.empty() || name.back() != '_')
			name += '_';
	return name;
}

std::vector<core_row> cores_with_state_table()
{
	std::vector<core_row> rows;
	for (const core_row &row : cores)
		if (row.has_state_table)
			rows.push_back(row);
	return rows;
}

std::vector<core_row> cores_without_state_table()
{
	std::vector<core_row> rows;
	for (const core_row &row : cores)
		if (!row.has_state_table)
			rows.push_back(row);
	return rows;
}

INSTANTIATE_TEST_SUITE_P(Cores, cpu_contract, ::testing::ValuesIn(cores), core_name);
INSTANTIATE_TEST_SUITE_P(Cores, cpu_registers, ::testing::ValuesIn(cores_with_state_table()), core_name);
INSTANTIATE_TEST_SUITE_P(Cores, cpu_text_registers, ::testing::ValuesIn(cores_without_state_table()), core_name);

/* ----- the shared information routine ----- */

TEST(cpu_core_default_info, AnswersFromTheFactsAndLeavesOtherCodesAlone)
{
	constexpr cpu_core_facts facts = { ENDIANNESS_BIG,
		                               { { 16, 24, 0 }, { 0, 0, 0 }, { 8, 16, -1 }, {} },
		                               1234,
		                               3, 0x18,
		                               2, 3,
		                               2, 10, 4, 158,
		                               "Core", "Family", "1.0", "src/emu/cpu/cpucore.cpp", "credits" };
	cpuinfo info;
	// clang-format off
	const std::pair<uint32_t, int64_t> answers[] = {
		{ DEVICE_INFO_ENDIANNESS, ENDIANNESS_BIG }, { DEVICE_INFO_DATABUS_WIDTH_0, 16 }, { DEVICE_INFO_ADDRBUS_WIDTH_0, 24 },
		{ DEVICE_INFO_DATABUS_WIDTH_1, 0 },        { DEVICE_INFO_ADDRBUS_SHIFT_2, -1 }, { CPUINFO_CONTEXT_SIZE, 1234 },
		{ CPUINFO_INPUT_LINES, 3 },                { CPUINFO_DEFAULT_IRQ_VECTOR, 0x18 }, { CPUINFO_CLOCK_MULTIPLIER, 2 },
		{ CPUINFO_CLOCK_DIVIDER, 3 },              { CPUINFO_MIN_INSTRUCTION_BYTES, 2 }, { CPUINFO_MAX_INSTRUCTION_BYTES, 10 },
		{ CPUINFO_MIN_CYCLES, 4 },                 { CPUINFO_MAX_CYCLES, 158 },
	};
	// clang-format on
	for (const auto &answer : answers)
	{
		info.i = -99;
		EXPECT_TRUE(cpu_core_default_info(facts, answer.first, &info)) << std::hex << answer.first;
		EXPECT_EQ(info.i, answer.second) << std::hex << answer.first;
	}
	char text[DEVICE_INFO_STRING_SIZE];
	info.s = text;
	EXPECT_TRUE(cpu_core_default_info(facts, DEVICE_INFO_VERSION, &info));
	EXPECT_STREQ(text, "1.0");

	info.i = -99;
	EXPECT_FALSE(cpu_core_default_info(facts, CPUINFO_FCT_EXECUTE, &info));
	EXPECT_FALSE(cpu_core_default_info(facts, CPUINFO_REGISTER + 1, &info));
	EXPECT_EQ(info.i, -99);
}

TEST(cpu_core_copy_text, CutsAtTheAnswersSize)
{
	char text[DEVICE_INFO_STRING_SIZE];
	cpuinfo info;
	info.s = text;
	const std::string longer(DEVICE_INFO_STRING_SIZE + 20, 'x');
	cpu_core_copy_text(&info, longer.c_str());
	EXPECT_EQ(std::strlen(text), size_t(DEVICE_INFO_STRING_SIZE - 1));
}

} // namespace
