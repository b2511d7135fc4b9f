// snes_dsp1.h - the DSP-1 maths coprocessor's state record.
//
// Ports (byte-wide, reached through snes_coproc_read/_write):
//   data    rw  one byte of Dr; bit 4 of Sr says which half. Waiting for a
//               command the chip takes the single byte as the command
//               number; then parameter words in, result words out, low
//               byte first. A command runs inside the write that completes
//               its last parameter.
//   status  r   alternately 00 and Sr (80 ready, 10 high byte next, 04
//               8-bit mode), starting with 00 after reset. Writes there are
//               data writes.
// After a freeze command (1A, 2A, 3A) every access is ignored until reset.
#pragma once

#include <cstdint>

// What commands leave for later commands.
struct dsp1_shared
{
	int16_t MatrixA[3][3], MatrixB[3][3], MatrixC[3][3];
	int16_t CentreX, CentreY, CentreZ, CentreZ_C, CentreZ_E, VOffset, Les, C_Les, E_Les;
	int16_t SinAas, CosAas, SinAzs, CosAzs, SinAZS, CosAZS, SecAZS_C1, SecAZS_E1, SecAZS_C2, SecAZS_E2;
	int16_t Nx, Ny, Nz, Gx, Gy, Gz, Hx, Hy, Vx, Vy, Vz;
};

struct dsp1_record
{
	uint8_t     Sr;
	uint16_t    Dr;
	int32_t     SrLowByteAccess;   // 0 or -1
	int32_t     FsmMajorState;     // 0 command, 1 parameters, 2 results
	uint8_t     Command;
	uint16_t    DataCounter;       // words moved; the memory dump moves 1,024
	uint8_t     Freeze;
	int16_t     ReadBuffer[7];
	int16_t     WriteBuffer[1024];
	dsp1_shared shared;
	uint16_t    DataRom[1024];   // "dsp1data.bin", big-endian words; not saved
};

extern dsp1_record dsp1_state;
