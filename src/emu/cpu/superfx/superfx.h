// superfx.h - the SuperFX graphics coprocessor of SNES cartridges.
//
// Program space (0): 8-bit, 32 address bits, little-endian. Code is fetched
// at (PBR << 16) + R15, ROM data at (ROMBR << 16) + R14, RAM at 0x700000 +
// (RAMBR << 16) + offset; the bitmap starts at 0x700000 + (SCBR << 10).
//
// Every instruction costs one scheduler cycle. Memory timing lives in two
// buffer countdowns (ROMCL for the ROM buffer fill, RAMCL for the pending
// RAM write) driven by the clocks each access and the instruction cache
// charge; a 1-byte pipeline makes the byte after a jump run before the
// target.
//
// The main CPU's window (superfx_register_r/w, offsets 3000h-32FFh):
//   3000-301F  rw  R0-R15, low byte at even offsets; writing 301F sets GO
//   3030       rw  SFR low: Z 02, CY 04, S 08, OV 10, GO 20, R 40; writing
//                  GO clear while running resets CBR and flushes the cache
//   3031       rw  SFR high: ALT1 01, ALT2 02, B 10, IRQ 80; a read clears
//                  IRQ and drops the interrupt output
//   3033        w  BRAMR (bit 0)
//   3034       rw  PBR (7 bits), a write flushes the cache
//   3036       r   ROMBR
//   3037        w  CFGR: 20 multiplier timing, 80 masks STOP's interrupt
//   3038        w  SCBR
//   3039        w  CLSR (bit 0: fast clock)
//   303A        w  SCMR: 03 depth, 24 height, 08 owns ROM, 10 owns RAM
//   303B       r   VCR (4)
//   303C       r   RAMBR
//   303E-303F  r   CBR
//   3100-32FF  rw  the 512-byte instruction cache from CBR; writing the
//                  last byte of a line validates it
// Every other offset reads 0 and ignores writes.
//
//   idx  register  text            idx  register  text
//   1    PC        "PC:      %06X" 20   PBR       "PBR:     %02X"
//   2    DREG      "DREG:    R%d"  21   SFR       "SFR:     %04X"
//   3    SREG      "SREG:    R%d"  22-38 ROMBR RAMBR CBR SCBR SCMR COLR POR
//   4-19 R0-R15    "R0:      %04X"        BRAMR VCR CFGR CLSR ROMCL ROMDR
//                                         RAMCL RAMAR RAMDR RAMADDR
// PC reads ((PBR << 16) | R15) - 1, the executing instruction; setting it
// (or R15, or the generic PC) stores R15. DREG and SREG are read-only.
#pragma once

#include "emu/cpuintrf.h"
#include "emu/devcb.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	SUPERFX_PC = 1, SUPERFX_DREG, SUPERFX_SREG,
	SUPERFX_R0, SUPERFX_R1, SUPERFX_R2, SUPERFX_R3, SUPERFX_R4, SUPERFX_R5, SUPERFX_R6, SUPERFX_R7,
	SUPERFX_R8, SUPERFX_R9, SUPERFX_R10, SUPERFX_R11, SUPERFX_R12, SUPERFX_R13, SUPERFX_R14, SUPERFX_R15,
	SUPERFX_PBR, SUPERFX_SFR, SUPERFX_ROMBR, SUPERFX_RAMBR, SUPERFX_CBR, SUPERFX_SCBR, SUPERFX_SCMR,
	SUPERFX_COLR, SUPERFX_POR, SUPERFX_BRAMR, SUPERFX_VCR, SUPERFX_CFGR, SUPERFX_CLSR, SUPERFX_ROMCL,
	SUPERFX_ROMDR, SUPERFX_RAMCL, SUPERFX_RAMAR, SUPERFX_RAMDR, SUPERFX_RAMADDR
};

enum : uint16_t
{
	SUPERFX_SFR_Z = 0x0002, SUPERFX_SFR_CY = 0x0004, SUPERFX_SFR_S = 0x0008, SUPERFX_SFR_OV = 0x0010,
	SUPERFX_SFR_GO = 0x0020, SUPERFX_SFR_R = 0x0040, SUPERFX_SFR_ALT1 = 0x0100, SUPERFX_SFR_ALT2 = 0x0200,
	SUPERFX_SFR_B = 0x1000, SUPERFX_SFR_IRQ = 0x8000
};

struct superfx_interface
{
	devcb_write_line irq_out;
};

struct superfx_cache
{
	uint8_t buffer[512];
	uint8_t valid[32];
};

// Eight horizontally adjacent pixels: byte and bit k hold the pixel at
// (x & 7) = 7 - k of segment offset = (y << 5) + (x >> 3).
struct superfx_pixelcache
{
	uint16_t offset;
	uint8_t  bitpend;
	uint8_t  data[8];
};

struct superfx_state
{
	superfx_interface         intf;
	devcb_resolved_write_line irq_out;
	uint8_t                   pipeline;
	uint16_t                  ramaddr;
	uint16_t                  r[16];
	uint16_t                  sfr;
	uint8_t                   pbr, rombr, rambr;
	uint16_t                  cbr;
	uint8_t                   scbr, scmr, colr, por, bramr, vcr, cfgr, clsr;
	uint32_t                  romcl;
	uint8_t                   romdr;
	uint32_t                  ramcl;
	uint16_t                  ramar;
	uint8_t                   ramdr;
	uint8_t                   sreg_idx, dreg_idx;
	uint8_t                   r15_modified;
	uint8_t                   irq;
	uint32_t                  cache_access_speed;
	uint32_t                  memory_access_speed;
	superfx_cache             cache;
	superfx_pixelcache        pixelcache[2];
	running_device *          device;
	address_space *           program;
	int32_t                   icount;
};

// The get-info routine (MCONFIG_CPU_ADD(tag, superfx_get_info, clock)).
void superfx_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// The main CPU's register window, offsets 0x3000-0x32FF.
uint8_t superfx_register_r(running_device *device, uint32_t offset);
void superfx_register_w(running_device *device, uint32_t offset, uint8_t data);

// 1 while the main CPU may use the cartridge ROM (RAM): the core is stopped
// or does not own that bus.
int superfx_access_rom(running_device *device);
int superfx_access_ram(running_device *device);
