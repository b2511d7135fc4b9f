// psxmdec.h - the PlayStation motion decoder (MDEC).
//
// Run-length coded, quantised DCT coefficients of 16 x 16 macroblocks (Cr,
// Cb, Y0-Y3) become 15- or 24-bit RGB pixels. Commands and data arrive on
// DMA channel 0 (mdec0_write), pixels leave on channel 1 (mdec1_read); a
// decode runs lazily, one macroblock per 128 (15-bit) or 192 (24-bit) words
// that channel 1 asks for.
//
// Registers at 0x1f801820-0x1f801827 (word offsets):
//   0  w  command (bits 28-31 op: 3 decode, 4 quantisation tables, 6 cosine
//         table; bit 27 15-bit output; bit 25 mask bit of 15-bit pixels)
//      r  0
//   1  w  command 1 (stored only)
//      r  status: bit 29 data pending (set by a decode command, cleared at
//         the end of every channel-1 transfer)
//
// Coefficient reads and pixel copies wrap at the RAM size (psx_ram_size is a
// power of two); a cosine upload past 64 entries drops the excess; colour
// sums are clamped to the tables' -384..383 before the lookup.
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;

struct psx_mdec_state
{
	// saved
	uint32_t m_n_mdec0_command;
	uint32_t m_n_mdec0_address;           // RAM byte address of the next coefficient
	int32_t  m_n_mdec0_size;              // coded bytes left (may go negative)
	uint32_t m_n_mdec1_command;
	uint32_t m_n_mdec1_status;
	uint32_t m_p_n_mdec_quantize_y[64];   // zig-zag order
	uint32_t m_p_n_mdec_quantize_uv[64];
	int32_t  m_p_n_mdec_cos[64];          // 8 rows of 8

	// working, not saved
	int32_t  idct_products[4096];         // ((y*8 + x)*8 + v)*8 + u
	int32_t  blocks[6][64];               // Cr, Cb, Y0, Y1, Y2, Y3
	uint8_t  output_buffer[768];
	uint32_t words_pending;
	uint32_t output_offset;               // bytes
};

extern psx_mdec_state psx_mdec;

enum : uint32_t
{
	PSX_MDEC_STATUS_PENDING = 0x20000000
};

// One-time initialisation: fills the colour tables.
void psx_mdec_init(running_machine *machine);
// Machine reset: clears the command, address, size and status fields (the
// tables survive).
void psx_mdec_reset(running_machine *machine);
// Save-state entries, in the core's order, under module "globals".
void psx_mdec_state_register(running_machine *machine);
// Post-load: rebuilds the IDCT products.
void psx_mdec_postload(running_machine *machine);

uint32_t psx_mdec_r(address_space *space, offs_t offset, uint32_t mem_mask);
void psx_mdec_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

// DMA channel 0 write routine (from RAM) and channel 1 read routine (to RAM):
// address is a RAM byte address, count a number of 32-bit words.
void mdec0_write(running_machine *machine, uint32_t address, int32_t count);
void mdec1_read(running_machine *machine, uint32_t address, int32_t count);

// Decodes the six blocks of one macroblock at address into psx_mdec.blocks;
// returns the address after the consumed data.
uint32_t mdec_decode_macroblock(uint32_t address);
// Rebuilds idct_products from the cosine table.
void mdec_build_idct_table();
