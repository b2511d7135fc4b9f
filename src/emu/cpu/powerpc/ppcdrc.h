// ppcdrc.h - the PowerPC CPU devices: one information routine per model,
// all on the common state of ppccom.h.
//
//   device             model value  caps  time base
//   "PowerPC 403GA"    0x00200000   0x10  1 cycle per tick, PIT/FIT
//   "PowerPC 403GCX"   0x00201400   0x10  1
//   "PowerPC 601"      0x00010000   0x0F  RTC at 7.8125 MHz (RTCU/RTCL)
//   "PowerPC 602"      0x00050200   0x2F  4 bus cycles per tick
//   "PowerPC 603"      0x00030000   0x2F  4
//   "PowerPC 603e"     0x00060103   0x2F  4
//   "PowerPC 603R"     0x00071202   0x2F  4
//   "PowerPC 604"      0x00040000   0x0F  4
//   "PowerPC MPC8240"  0x00810101   0x0F  4
//
// Each routine answers the model's name and init routine, then the common
// routines (reset, exit, execute, translate, disassemble), then passes the
// code to ppc4xx_get_info (403GA, 403GCX: 5 input lines, a 32-bit bus of 31
// address bits, the serial port at 0x40000000) or ppccom_get_info. The
// device's context holds only the address of the powerpc_state
// (ppc_get_state).
//
// Execution recompiles guest code into UML blocks run by the back end; an
// instruction without a translator stops the run when it is reached with
// "PC=%08X: Unimplemented op %08X".
#pragma once

#include "emu/cpuintrf.h"

void ppcdrc_get_info_403ga(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void ppcdrc_get_info_403gcx(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void ppcdrc_get_info_601(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void ppcdrc_get_info_602(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void ppcdrc_get_info_603(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void ppcdrc_get_info_603e(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void ppcdrc_get_info_603r(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void ppcdrc_get_info_604(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void ppcdrc_get_info_mpc8240(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);

// Recompiler options (0x01 strict code validation, 0x04 exact singles).
#define PPCDRC_OPT_STRICT_VERIFY 0x01
#define PPCDRC_OPT_EXACT_SINGLES 0x04
void ppcdrc_set_options(running_device *device, uint32_t options);
// Direct host memory for [start, end] used by the memory accessors (when the
// debugger is off), taking effect at the next cache flush; at most 4.
void ppcdrc_add_fastram(running_device *device, uint32_t start, uint32_t end, uint8_t readonly, void *base);
// Extra cycles charged for the instruction at pc when it is opcode; at most 16.
void ppcdrc_add_hotspot(running_device *device, uint32_t pc, uint32_t opcode, uint32_t cycles);
