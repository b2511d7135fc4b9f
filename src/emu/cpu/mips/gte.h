// gte.h - the PSX geometry transformation engine (coprocessor 2): 32 data
// and 32 control registers and the 21 fixed-point commands.
//
// Data registers (cp2dr), 16-bit pairs low half first:
//   0 VXY0  1 VZ0  2 VXY1  3 VZ1  4 VXY2  5 VZ2      vertices, signed 16-bit
//   6 RGB   colour input and CODE byte
//   7 OTZ   unsigned 16-bit            8 IR0  9-11 IR1-IR3   signed 16-bit
//   12-14 SXY0-SXY2  screen FIFO       15 SXYP  push port (read copies SXY2)
//   16-19 SZ0-SZ3    unsigned 16-bit   20-22 RGB0-RGB2  colour FIFO
//   23 RES1  24 MAC0  25-27 MAC1-MAC3  28 IRGB  29 ORGB  30 LZCS  31 LZCR
// Data reads sign- or zero-extend the 16-bit registers and write the result
// back; IRGB/ORGB read the packed IR colour. Writes to SXYP push the FIFO,
// IRGB unpacks into IR1-IR3, LZCS sets LZCR, LZCR ignores writes.
//
// Control registers (cp2cr): rotation matrix 0-4 and translation 5-7, light
// matrix 8-12 and background colour 13-15, light-colour matrix 16-20 and far
// colour 21-23 (a matrix is five words, row by row, two elements a word),
// OFX 24, OFY 25, H 26, DQA 27, DQB 28, ZSF3 29, ZSF4 30, FLAG 31. Writes to
// R33, L33, LB3, H, DQA, ZSF3 and ZSF4 sign-extend the low half; FLAG keeps
// bits 12-30 and summarises 0x7F87E000 in bit 31.
#pragma once

#include <array>
#include <cstdint>

struct psxcpu_state;

enum
{
	GTE_FLAG = 31,
	GTE_FLAG_ERROR = 0x80000000u,      // summary of GTE_FLAG_SUMMARISED
	GTE_FLAG_SUMMARISED = 0x7F87E000u
};

// Entry i is 2^32 / (0x8000 + i) - 0x10000 as the divider rounds it; entry 0 is 0.
extern const std::array<uint16_t, 0x8000> gte_reciprocal_table;

uint32_t gte_data_read(psxcpu_state *cpu, int n);
void gte_data_write(psxcpu_state *cpu, int n, uint32_t value);
uint32_t gte_control_read(psxcpu_state *cpu, int n);
void gte_control_write(psxcpu_state *cpu, int n, uint32_t value);
// command is the low 25 bits of the instruction; an unknown one is reported
// (popup, error log, debugger halt) and changes nothing.
void gte_execute_command(psxcpu_state *cpu, uint32_t command);
