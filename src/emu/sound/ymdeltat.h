// ymdeltat.h - the Delta-T unit: one 4-bit ADPCM voice played from an
// external sample memory or from bytes the CPU writes, with CPU access to
// that memory. It has no device, stream or timer of its own: the owner chip
// forwards registers 0-15, calls ymdeltat_calc once per output sample while
// the start bit is set and mixes the accumulator the pan bits select.
//
// Registers:
//   0  w  control 1: bit 7 start, 6 record, 5 external memory, 4 repeat, 0 reset
//   1  w  control 2: bit 7 left, 6 right, bits 1-0 memory type
//   2/3   start address low/high      4/5  stop address low/high
//   6/7   prescale (stored)           8    data (CPU write, CPU-fed playback)
//   9/10  Delta-N low/high            11   level
//   12/13 limit address low/high      14/15 stored
//
// Every access to the sample memory stays inside it, whatever the registers
// say: bytes beyond its end read as 0 and writes there are dropped.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

enum
{
	YM_DELTAT_EMULATION_MODE_NORMAL = 0,
	YM_DELTAT_EMULATION_MODE_YM2610 = 1
};

typedef void (*ymdeltat_status_func)(void *owner, int bits);

struct ymdeltat_unit
{
	uint8_t *            sample_memory;
	int32_t *            output_base;
	int32_t *            output_slot;
	double               freq_base;
	uint32_t             sample_memory_size;
	int32_t              output_range;
	uint32_t             now_addr;
	uint32_t             now_step;
	uint32_t             step;
	uint32_t             start_addr;
	uint32_t             limit_addr;
	uint32_t             end_addr;
	uint32_t             delta_n;
	int32_t              level;
	int32_t              acc;
	int32_t              adpcmd;
	int32_t              adpcml;
	int32_t              prev_acc;
	uint8_t              cur_byte;
	uint8_t              cpu_byte;
	uint8_t              portstate;
	uint8_t              control2;
	uint8_t              addr_shift;
	uint8_t              dram_shift;
	uint8_t              mem_access_pending;
	ymdeltat_status_func status_set;
	ymdeltat_status_func status_reset;
	void *               status_owner;
	uint8_t              eos_bit;
	uint8_t              brdy_bit;
	uint8_t              zero_bit;
	uint8_t              pcm_busy;
	uint8_t              regs[16];
	uint8_t              emulation_mode;
};

extern const int32_t deltat_diff_mul[16];
extern const int32_t deltat_step_mul[16];
extern const uint8_t deltat_dram_shift[4];

void ymdeltat_write(ymdeltat_unit *unit, int r, int v);
uint8_t ymdeltat_read(ymdeltat_unit *unit);
void ymdeltat_calc(ymdeltat_unit *unit);
// ymdeltat_calc for n samples, each sample's output into out[j] (0 where
// it is stopped) rather than into the output slot.
void ymdeltat_render(ymdeltat_unit *unit, int n, int32_t *out);
void ymdeltat_reset(ymdeltat_unit *unit, int pan, int emulation_mode);
// Re-applies registers 1-15 from the owner's image (skipping the data
// register, and the limit registers when skip_limit is set).
void ymdeltat_postload(ymdeltat_unit *unit, const uint8_t *regs, bool skip_limit = false);
void ymdeltat_save(running_device *device, ymdeltat_unit *unit);
