// snes_dsp3.h - the DSP-3 cartridge coprocessor's saved state: the port,
// hex-map coordinates, the bit-plane converter, the decompressor and the
// map search tables. The current step is kept apart and not saved.
#pragma once

#include <cstdint>

struct dsp3_regs
{
	uint16_t DR, SR;   // SR bit 7 ready, 6 data wanted, 4 high byte next, 2 8-bit mode
	uint16_t MemoryIndex;
	uint16_t AddLo, AddHi, WinLo, WinHi;
	// decompressor
	uint16_t Codewords, Outwords, Symbol, BitCount, Index;
	uint16_t Codes[512];
	uint16_t BitsLeft, ReqBits, ReqData, BitCommand;
	uint8_t  BaseLength;
	uint16_t BaseCodes, BaseCode;
	uint8_t  CodeLengths[8];
	uint16_t CodeOffsets[8];
	uint16_t LZCode;
	uint8_t  LZLength;
	// coordinate command
	uint16_t X, Y;
	// bit-plane converter
	uint8_t  Bitmap[8], Bitplane[8];
	uint16_t BMIndex, BPIndex, Count;
	// map search
	uint16_t op3e_x, op3e_y;
	uint16_t op1e_terrain[8192], op1e_cost[8192], op1e_weight[8192];
	int16_t  op1e_cell, op1e_turn, op1e_search, op1e_x, op1e_y, op1e_min_radius, op1e_max_radius,
	         op1e_max_search_radius, op1e_max_path_radius, op1e_lcv_radius, op1e_lcv_steps, op1e_lcv_turns;
};

extern dsp3_regs dsp3_state;

// The data ROM words as the last reset loaded them.
extern uint16_t dsp3_data_rom[1024];

// The chip is in command mode, waiting for a command byte.
bool dsp3_in_command_mode();
