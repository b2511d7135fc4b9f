// saturn_smpc.h - Saturn system manager and peripheral controller: 128 byte
// registers at 0x00100000-0x0010007F (registers at odd addresses), the
// command register with its commands, the status acquisition (clock, area
// code, pads), the port registers and the external-latch pad interrupt.
//
// Commands take no emulated time: results, the cleared status flag and the
// interrupt are in place when the write returns. Everything the SMPC does to
// other parts of the machine goes through saturn_smpc_hooks, which the
// machine fills.
#pragma once

#include "emu/machine.h"
#include "emu/memory.h"

#include <cstdint>

class running_machine;

// CPUs the SMPC drives.
enum saturn_smpc_cpu
{
	SMPC_CPU_MASTER = 0,
	SMPC_CPU_SLAVE,
	SMPC_CPU_SOUND
};

// Input lines and states as the core's queued input-line calls take them.
constexpr int SMPC_LINE_NMI = 32;
constexpr int SMPC_LINE_RESET = 33;
constexpr int SMPC_STATE_CLEAR = 0;
constexpr int SMPC_STATE_ASSERT = 1;
constexpr int SMPC_STATE_HOLD = 2;
constexpr int SMPC_STATE_PULSE = 3;

// Clock settings of the two clock-change commands.
constexpr int32_t SMPC_SH2_CLOCK_352 = 28636400;
constexpr int32_t SMPC_68K_CLOCK_352 = 11454560;
constexpr int32_t SMPC_SH2_CLOCK_320 = 26874100;
constexpr int32_t SMPC_68K_CLOCK_320 = 10749640;

// Trigger signalled when the slave is switched off.
constexpr int32_t SMPC_SLAVE_OFF_TRIGGER = 1000;

// Byte addresses inside the block.
constexpr uint32_t SMPC_IREG0 = 0x01;  // input register k at 0x01 + 2k
constexpr uint32_t SMPC_COMREG = 0x1F;
constexpr uint32_t SMPC_OREG0 = 0x21;  // output register k at 0x21 + 2k
constexpr uint32_t SMPC_SR = 0x61;
constexpr uint32_t SMPC_SF = 0x63;
constexpr uint32_t SMPC_PDR1 = 0x75;
constexpr uint32_t SMPC_PDR2 = 0x77;
constexpr uint32_t SMPC_DDR1 = 0x79;
constexpr uint32_t SMPC_DDR2 = 0x7B;
constexpr uint32_t SMPC_IOSEL = 0x7D;
constexpr uint32_t SMPC_EXLE = 0x7F;

// What the machine provides. Every member must be set; param is handed back.
struct saturn_smpc_hooks
{
	void *param;
	// cpu_queue_input_line (vector < 0) or cpu_queue_input_line_vector.
	void (*input_line)(void *param, int cpu, int line, int state, int32_t vector);
	// Master and slave SH-2 clock, 68000 clock.
	void (*change_clocks)(void *param, int32_t sh2_clock, int32_t m68k_clock);
	void (*signal_trigger)(void *param, int32_t trigger);
	// System reset: zero the SCU register file, scsp_regs, sound RAM, work
	// RAM-H and -L, and the VDP2 registers, VRAM and colour RAM.
	void (*system_reset_fill)(void *param);
	// The SCU interrupt mask word.
	uint32_t (*scu_mask)(void *param);
	// The emulated clock's current date and time.
	void (*current_datetime)(void *param, system_time *now);
	// "JOY1" (port 0) or "JOY2" (port 1), 16 bits, pressed reads 0.
	uint32_t (*read_pad)(void *param, int port);
	// Tag and program counter of the CPU doing the access.
	void (*cpu_context)(void *param, address_space *space, const char **tag, uint32_t *pc);
	// Null: lines go to logerror.
	void (*log)(void *param, const char *text);
};

struct saturn_smpc_state
{
	uint8_t smpc_ram[128];
	int32_t intback_stage;   // 0 idle, 2 after IntBack, 3, 4 after continues
	int32_t pmode;           // input register 0 >> 4 at the last IntBack
	int32_t smpcSR;
	uint8_t NMI_reset;
	uint8_t SMEM[4];
	uint8_t PDR1, PDR2, IOSEL1, IOSEL2, EXLE1, EXLE2;
	int32_t stv_enable_slave_sh2;
	uint8_t en_68k;
	int32_t area_code;       // 4 USA, 1 Japan, 12 PAL; not saved
	saturn_smpc_hooks hooks;
};

saturn_smpc_state *saturn_smpc_get_state();

// Hooks on the running machine's core services: CPUs "maincpu", "slave" and
// "audiocpu", the emulated clock, ports "JOY1" and "JOY2", logerror.
// system_reset_fill and scu_mask are left null for the machine to set.
saturn_smpc_hooks saturn_smpc_core_hooks(running_machine *machine);

// Driver initialisation: zeroes the whole state, keeps the hooks and the
// area code, and fills output registers 1-8 and 31 from the current date.
void saturn_smpc_init(int32_t area_code, const saturn_smpc_hooks &hooks);
// Machine reset: status 0x40, output register 0 0xC0, NMI disabled, slave
// SH-2 and 68000 held in reset.
void saturn_smpc_reset();
// Registers smpc_ram and the SMPC variables under "globals".
void saturn_smpc_register_state(running_machine *machine);

// Offset in 32-bit words; lane 0 is bits 24-31.
uint32_t stv_SMPC_r32(address_space *space, offs_t offset, uint32_t mem_mask);
void stv_SMPC_w32(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
