// tx0.h - the MIT TX-0: the 64 kWord machine (16-bit addresses, 2-bit
// instruction code) and the 8 kWord machine (13-bit addresses, 5-bit code,
// an index register).
//
// 18-bit words, one's-complement arithmetic (minus zero becomes zero), in
// 32-bit big-endian cells of the program space (word w at byte 4w). Each
// pass of the execute loop is one memory cycle. The console is the
// set-info registers: RUN and RIM (read-in mode) start the machine, the
// stop-on-cycle switches stop it, and the toggle-switch storage and the
// live register can stand in for words 0-15 while GBLCMSEL is clear.
// An I/O routine of the configuration leaves the machine waiting (IOH)
// until the system writes register 38 (I/O complete).
//
// Registers: 1 MBR, 2 AC, 3 MAR, 4 PC, 5 IR, 6 LR, 7 XR, 8 PF, 9 TBR,
// 10 TAC, 11-26 TSS00-TSS17, 27 CMSEL, 28 LRSEL, 29 GBLCMSEL, 30 STOPCYC0,
// 31 STOPCYC1, 32 RUN, 33 RIM, 34 CYCLE, 35 IOH, 36 IOS; set-info only:
// 37 reset (leaving GBLCMSEL), 38 I/O complete.
//
// Reset: RUN, RIM, IOH and IOS clear, PC = 0, slot 9 called, GBLCMSEL set.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpu/tx0/tx0dasm.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	TX0_MBR = 1, TX0_AC, TX0_MAR, TX0_PC, TX0_IR, TX0_LR, TX0_XR, TX0_PF, TX0_TBR, TX0_TAC,
	TX0_TSS00, TX0_CM_SEL = TX0_TSS00 + 16, TX0_LR_SEL, TX0_GBL_CM_SEL, TX0_STOP_CYC0, TX0_STOP_CYC1,
	TX0_RUN, TX0_RIM, TX0_CYCLE, TX0_IOH, TX0_IOS, TX0_RESET, TX0_IO_COMPLETE
};

// Slots 0-7: the I/O devices an operate instruction names (3 also reads the
// tape in read-in mode); 8: the 8 kWord machine's operate class 0100; 9:
// reset. Each may be null.
struct tx0_config
{
	void (*io_handler[10])(running_device *device);
};

struct tx0_state
{
	const tx0_config *config;
	uint32_t          mbr;
	uint32_t          ac;
	uint32_t          mar;
	uint32_t          pc;
	uint32_t          ir;
	uint32_t          lr;
	uint32_t          xr;
	uint32_t          pf;
	uint32_t          tbr;
	uint32_t          tac;
	uint32_t          tss[16];
	uint16_t          cm_sel;
	uint16_t          lr_sel;
	uint8_t           gbl_cm_sel;
	uint8_t           stop_cyc0;
	uint8_t           stop_cyc1;
	uint8_t           run;
	uint8_t           rim;
	uint8_t           cycle;
	uint8_t           ioh;
	uint8_t           ios;
	uint32_t          rim_step;
	uint32_t          address_mask;
	uint32_t          ir_mask;
	uint8_t           rim_logged;   // a read-in word of no known type was reported
	int32_t           icount;
	running_device *  device;
	address_space *   program;
};

void tx0_64kw_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void tx0_8kw_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
