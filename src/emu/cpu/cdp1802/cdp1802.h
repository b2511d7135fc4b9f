// cdp1802.h - the RCA CDP1802 (COSMAC).
//
// Sixteen 16-bit registers R0-RF, of which R(P) is the program counter and
// R(X) the data pointer, the accumulator D with its flag DF, B, T, IE and
// the output flip-flop Q. Program space (0): 8 bits wide, 16 address bits,
// big-endian; I/O space (2): ports 1-7 (INP 0 reads port 0).
//
// Every machine cycle costs 8 clocks: two for most instructions (16), three
// for the long branches, long skips and NOP (24). The system's control
// inputs select the operating mode, read once per execute call:
//   LOAD   the processor idles and takes DMA-in cycles (memory from R0 up)
//   RESET  reset cycles: I = N = 0, Q = 0, IE = 1
//   PAUSE  the clock stops: a clock a pass, no machine cycle
//   RUN    instructions; leaving RESET runs one initialize cycle first
//          (X = P = R0 = 0), so a program starts at 0 with R0 as its PC
// Without a configuration, or without its mode_read, the core runs (RUN).
//
// Input lines: 0 interrupt (a level, taken after an execute or DMA cycle
// while IE is set: T = X:P, IE = 0, X = 2, P = 1), 1 DMA in, 2 DMA out (one
// byte at R0 per cycle while held; in before out, both before an interrupt).
//
// The register SC shows the state code last presented to sc_write: 0 fetch,
// 1 execute, reset or initialize, 2 DMA, 3 interrupt.
#pragma once

#include "emu/cpu/cdp1802/cdp1802dasm.h"
#include "emu/cpuintrf.h"
#include "emu/devcb.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

enum
{
	CDP1802_MODE_LOAD = 0, CDP1802_MODE_RESET, CDP1802_MODE_PAUSE, CDP1802_MODE_RUN
};

enum
{
	CDP1802_STATE_0_FETCH = 0, CDP1802_STATE_1_RESET, CDP1802_STATE_1_INIT, CDP1802_STATE_1_EXECUTE,
	CDP1802_STATE_2_DMA_IN, CDP1802_STATE_2_DMA_OUT, CDP1802_STATE_3_INT
};

enum
{
	CDP1802_INPUT_LINE_INT = 0, CDP1802_INPUT_LINE_DMAIN, CDP1802_INPUT_LINE_DMAOUT
};

// Register indexes of the state table.
enum
{
	CDP1802_P = 0, CDP1802_X, CDP1802_D, CDP1802_B, CDP1802_T,
	CDP1802_R0, CDP1802_R1, CDP1802_R2, CDP1802_R3, CDP1802_R4, CDP1802_R5, CDP1802_R6, CDP1802_R7,
	CDP1802_R8, CDP1802_R9, CDP1802_Ra, CDP1802_Rb, CDP1802_Rc, CDP1802_Rd, CDP1802_Re, CDP1802_Rf,
	CDP1802_DF, CDP1802_IE, CDP1802_Q, CDP1802_N, CDP1802_I, CDP1802_SC
};

struct cdp1802_config
{
	int (*mode_read)(running_device *device);   // CDP1802_MODE_*
	int (*ef_read)(running_device *device);     // EF1-EF4 in bits 0-3, 0 = asserted; null: none
	void (*sc_write)(running_device *device, int state, int sc0, int sc1);
	devcb_write_line q_write;
	devcb_read8      dma_read;    // offset R0
	devcb_write8     dma_write;   // offset R0
};

struct cdp1802_cpustate
{
	const cdp1802_config *     config;
	address_space *            program;
	address_space *            io;
	devcb_resolved_write_line  q_write_func;
	devcb_resolved_read8       dma_read_func;
	devcb_resolved_write8      dma_write_func;
	uint8_t                    d;
	int32_t                    df;
	uint8_t                    b;
	uint16_t                   r[16];
	uint8_t                    p, x, n, i, t;
	int32_t                    ie;
	int32_t                    q;
	int32_t                    state;
	int32_t                    sc;
	int32_t                    mode;
	int32_t                    prevmode;
	int32_t                    irq;
	int32_t                    dmain;
	int32_t                    dmaout;
	int32_t                    ef;
	uint16_t                   genpc;
	int32_t                    icount;
	running_device *           device;
	cpu_state_table            state_table;
	log_once                   logged;
};

void cdp1802_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// Sets an input line at once, inside the machine cycle: video chips ask for
// DMA every few cycles, and a queued change would end the time slice there.
inline void cdp1802_set_input_now(running_device *cpu, int line, int level)
{
	cdp1802_cpustate *c = static_cast<cdp1802_cpustate *>(cpu_get_context(cpu));
	switch (line)
	{
		case CDP1802_INPUT_LINE_INT: c->irq = level; break;
		case CDP1802_INPUT_LINE_DMAIN: c->dmain = level; break;
		default: c->dmaout = level; break;
	}
}
