// mips3drc.h - MIPS III/IV recompiling core on the UML recompiler framework.
//
// The sixteen model entries share one core; the device token holds only a
// pointer to the mips3_state, which lives with the recompiler's own record
// in the near region of the core's code cache.
#pragma once

#include "emu/cpuintrf.h"

#include <cstdint>

// Option bits of mips3drc_set_options.
#define MIPS3DRC_VERIFY_ALL_INSTRUCTIONS 0x0001
#define MIPS3DRC_CHECK_COP1_USABLE       0x0002
#define MIPS3DRC_CHECK_OVERFLOW          0x0010

void mips3drc_set_options(running_device *device, uint32_t options);
// First four kept; used by the accessors generated at the next cache flush.
void mips3drc_add_fastram(running_device *device, uint32_t start, uint32_t end, uint8_t readonly, void *base);
// Physical words start..end that the memory map reaches through handlers,
// held at base as 32-bit words: code compiled from them is checked against
// base before it runs, as code in RAM is. First two kept.
void mips3drc_add_code_words(running_device *device, uint32_t start, uint32_t end, void *base);
// First sixteen kept; used by blocks compiled afterwards.
void mips3drc_add_hotspot(running_device *device, uint32_t pc, uint32_t opcode, uint32_t cycles);

void vr4300be_get_info(const device_config *, running_device *, uint32_t, cpuinfo *);
void vr4300le_get_info(const device_config *, running_device *, uint32_t, cpuinfo *);
void vr4310be_get_info(const device_config *, running_device *, uint32_t, cpuinfo *);
void vr4310le_get_info(const device_config *, running_device *, uint32_t, cpuinfo *);
void r4600be_get_info(const device_config *, running_device *, uint32_t, cpuinfo *);
void r4600le_get_info(const device_config *, running_device *, uint32_t, cpuinfo *);
void r4650be_get_info(const device_config *, running_device *, uint32_t, cpuinfo *);
void r4650le_get_info(const device_config *, running_device *, uint32_t, cpuinfo *);
void r4700be_get_info(const device_config *, running_device *, uint32_t, cpuinfo *);
void r4700le_get_info(const device_config *, running_device *, uint32_t, cpuinfo *);
void r5000be_get_info(const device_config *, running_device *, uint32_t, cpuinfo *);
void r5000le_get_info(const device_config *, running_device *, uint32_t, cpuinfo *);
void qed5271be_get_info(const device_config *, running_device *, uint32_t, cpuinfo *);
void qed5271le_get_info(const device_config *, running_device *, uint32_t, cpuinfo *);
void rm7000be_get_info(const device_config *, running_device *, uint32_t, cpuinfo *);
void rm7000le_get_info(const device_config *, running_device *, uint32_t, cpuinfo *);

struct mips3_state;
// The state record behind a device of one of the models above.
mips3_state *mips3drc_state_of(running_device *device);
