// dc.h - the Dreamcast's system bus: system control with the interrupt
// controller, channel-2 and sort DMA; PVR DMA; the G2 bus with the wave DMA;
// the SH-4 and ARM7 windows onto the AICA registers; the real-time clock; the
// modem area (no modem fitted); the Maple bus with a standard controller on
// every port.
//
// Bus: the SH-4's 64-bit little-endian bus. Handler offsets count 64-bit
// units; the mask 0xFFFFFFFF00000000 addresses the upper 32-bit register of a
// pair (index = offset x 2 + 1), any other mask the lower one. Reads place
// the register in the addressed half, zero in the other.
//   0x005F6800-0x005F69FF  dc_sysctrl_r / dc_sysctrl_w   128 registers
//   0x005F6C00-0x005F6CFF  dc_maple_r / dc_maple_w       64 registers
//   0x005F7800-0x005F78FF  dc_g2_ctrl_r / dc_g2_ctrl_w   64 registers
//   0x005F7C00-0x005F7CFF  pvr_ctrl_r / pvr_ctrl_w       64 registers
//   0x00600000-0x006007FF  dc_modem_r / dc_modem_w
//   0x00700000-0x00707FFF  dc_aica_reg_r / dc_aica_reg_w (device "aica")
//   0x00710000-0x0071000F  dc_rtc_r / dc_rtc_w
// ARM7 (32-bit bus): 0x00800000-0x00807FFF dc_arm_aica_r / dc_arm_aica_w.
//
// Interrupts: a device sets its bit in dc_sysctrl_regs[SB_ISTNRM] (or
// SB_ISTEXT) and calls dc_update_interrupts, which sets the SH-4's encoded
// IRL level (9, 11, 13 for levels 6, 4, 2; 15 for none) and runs the PVR and
// wave DMA hardware triggers.
#pragma once

#include "emu/devintrf.h"
#include "emu/devjob.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

// System-control registers (index of 0x005F6800 + 4 x i).
enum : uint32_t
{
	SB_C2DSTAT = 0x00,   // channel-2 destination; the final address after a transfer
	SB_C2DLEN  = 0x01,   // channel-2 length in bytes, 0 = 16 MB
	SB_C2DST   = 0x02,   // channel-2 start (bit 0)
	SB_SDST    = 0x08,   // sort-DMA start (bit 0)
	SB_SBREV   = 0x27,   // system bus revision, 11
	SB_ISTNRM  = 0x40,   // normal status: 0-29 events, 30 external, 31 error summary
	SB_ISTEXT  = 0x41,   // external status (read-only), bit 0 GD-ROM
	SB_ISTERR  = 0x42,   // error status
	SB_IML2NRM = 0x44, SB_IML2EXT = 0x45, SB_IML2ERR = 0x46,
	SB_IML4NRM = 0x48, SB_IML4EXT = 0x49, SB_IML4ERR = 0x4A,
	SB_IML6NRM = 0x4C, SB_IML6EXT = 0x4D, SB_IML6ERR = 0x4E,
	SB_PDTNRM  = 0x50, SB_PDTEXT = 0x51,   // PVR-DMA hardware-trigger masks
	SB_G2DTNRM = 0x54, SB_G2DTEXT = 0x55   // wave-DMA hardware-trigger masks
};

// Normal status bits raised here and by the other Dreamcast devices.
enum : int
{
	IST_EOR_VIDEO = 0, IST_EOR_ISP = 1, IST_EOR_TSP = 2,
	IST_VBL_IN = 3, IST_VBL_OUT = 4, IST_HBL_IN = 5,
	IST_EOXFER_YUV = 6,
	IST_EOXFER_OPLST = 7, IST_EOXFER_OPMV = 8, IST_EOXFER_TRLST = 9, IST_EOXFER_TRMV = 10,
	IST_DMA_PVR = 11, IST_DMA_MAPLE = 12, IST_DMA_GDROM = 14, IST_DMA_AICA = 15,
	IST_DMA_CH2 = 19, IST_DMA_SORT = 20, IST_EOXFER_PTLST = 21
};

// Maple registers (index of 0x005F6C00 + 4 x i).
enum : uint32_t { SB_MDSTAR = 0x01, SB_MDTSEL = 0x04, SB_MDEN = 0x05, SB_MDST = 0x06 };

// G2 registers (index of 0x005F7800 + 4 x i): the wave DMA (channel 0).
enum : uint32_t
{
	SB_ADSTAG = 0x00, SB_ADSTAR = 0x01, SB_ADLEN = 0x02, SB_ADDIR = 0x03,
	SB_ADTSEL = 0x04, SB_ADEN = 0x05, SB_ADST = 0x06,
	SB_E1EN = 0x0E, SB_E2EN = 0x16, SB_DDEN = 0x1E
};

// PVR DMA registers (index of 0x005F7C00 + 4 x i).
enum : uint32_t
{
	SB_PDSTAP = 0x00, SB_PDSTAR = 0x01, SB_PDLEN = 0x02, SB_PDDIR = 0x03,
	SB_PDTSEL = 0x04, SB_PDEN = 0x05, SB_PDST = 0x06
};

// Real-time clock registers (index of 0x00710000 + 4 x i).
enum : uint32_t { RTC1 = 0, RTC2 = 1, RTC3 = 2 };   // high, low, write enable

struct dc_pvr_dma_state
{
	uint32_t pvr_addr;   // graphics side
	uint32_t sys_addr;
	uint32_t size;       // bytes; 0 is taken as 1 MB
	uint32_t dir;        // 0: system to graphics side
	uint32_t sel;        // 1: hardware trigger
	uint32_t flag;       // enable
	uint32_t start;
};

struct dc_wave_dma_state
{
	uint32_t aica_addr;
	uint32_t root_addr;   // system side
	uint32_t size;        // bytes; 0 is taken as 2 MB
	uint32_t indirect;    // length bit 31: the enable after a transfer
	uint32_t dir;         // 0: system to AICA
	uint32_t sel;         // bit 1: hardware trigger
	uint32_t flag;        // enable
	uint32_t start;
};

// A PVR or wave DMA's copy, on its bus's time.
struct dc_copy_job
{
	devjob   job;
	uint32_t from, to;   // the next word's addresses
	uint32_t left;       // words still to copy
	uint32_t charged;    // units charged so far
};

// The Maple DMA's walk of its command table, on the bus's time.
struct dc_maple_dma_state
{
	devjob   job;
	uint32_t cursor;   // the entry to read next
	uint32_t words;    // words the walk has moved so far
};

struct dc_system_state
{
	uint32_t dc_sysctrl_regs[0x80];
	uint32_t dc_maple_regs[0x40];
	uint32_t g2bus_regs[0x40];
	uint32_t pvr_ctrl_regs[0x40];
	uint32_t dc_rtcregister[4];
	dc_pvr_dma_state pvr_dma;
	dc_wave_dma_state wave_dma;
	dc_maple_dma_state maple_dma;
	dc_copy_job pvr_copy, wave_copy;
	emu_timer *dc_rtc_timer;
	emu_timer *ch2_timer, *yuv_timer;   // channel-2 DMA's end and the converter's
	running_machine *machine;
	log_once said;   // DC_SAID_*
};

// What the console's glue logs once.
enum
{
	DC_SAID_SORT_DMA, DC_SAID_C2DSTAT_RESERVED, DC_SAID_WAVE_DMA_TRIGGER, DC_SAID_PVR_DMA_TRIGGER, DC_SAID_G2_DEBUG_DMA,
	DC_SAID_MAPLE_TRIGGER, DC_SAID_DIRECT_PATH0, DC_SAID_DIRECT_PATH1, DC_SAID_MAPLE_NO_START, DC_SAID_COPY_NO_START
};

extern dc_system_state dcsys;
// The register files by the names the other devices use.
extern uint32_t (&dc_sysctrl_regs)[0x80];
extern uint32_t (&dc_maple_regs)[0x40];
extern uint32_t (&g2bus_regs)[0x40];
extern uint32_t (&pvr_ctrl_regs)[0x40];

// A 64-bit bus access decoded: the register (index below `words`, a power
// of two), the shift of its half and the 32-bit data. A mask that is neither
// half is reported and taken as the lower half.
struct dc_bus_access
{
	running_machine *machine;
	uint32_t reg;
	int      shift;
	uint32_t value;
};
dc_bus_access dc_bus_decode(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask, uint32_t words);
// A read of a plain register file.
inline uint64_t dc_bus_read(address_space *space, offs_t offset, uint64_t mem_mask, const uint32_t *regs, uint32_t words)
{
	const dc_bus_access a = dc_bus_decode(space, offset, 0, mem_mask, words);
	return uint64_t(regs[a.reg]) << a.shift;
}

// System control and interrupts.
uint64_t dc_sysctrl_r(address_space *space, offs_t offset, uint64_t mem_mask);
void dc_sysctrl_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
void dc_update_interrupts(running_machine *machine);
void ch2_dma_irq(running_machine *machine, void *ptr, int32_t param);
void yuv_fifo_irq(running_machine *machine, void *ptr, int32_t param);
// The machine reset: holds the ARM7 in reset, clears the system-control and
// Maple registers, stops the Maple, PVR and wave DMA (without their ends),
// restarts the clock's second timer.
void dc_system_reset(running_machine *machine);

// PVR DMA: 64 bits a 100 MHz clock of the system bus. A transfer takes at
// least 250 us, the time of 200,000 bytes, and its first 200,000 bytes are
// copied at its start; the rest follow at the bus's rate, 200,000 bytes at
// the start of each further 250 us. The start register reads 1 until the end (a write changes
// nothing then) and a start or trigger while busy is ignored.
uint64_t pvr_ctrl_r(address_space *space, offs_t offset, uint64_t mem_mask);
void pvr_ctrl_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
void pvr_dma_execute(running_machine *machine);
void pvr_dma_irq(running_machine *machine, void *ptr, int32_t param);
// Clears the PVR DMA registers and state (the video start calls it).
void dc_pvr_dma_clear();

// G2 bus and wave DMA: 16 bits a 25 MHz clock of the G2 bus. As the PVR
// DMA, in 300 us, the time of 15,000 bytes. The address, length and enable
// registers take their after-transfer values at the start.
uint64_t dc_g2_ctrl_r(address_space *space, offs_t offset, uint64_t mem_mask);
void dc_g2_ctrl_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
void wave_dma_execute(running_machine *machine);
void aica_dma_irq(running_machine *machine, void *ptr, int32_t param);

// AICA windows: SH-4 (64-bit) and ARM7 (32-bit).
uint64_t dc_aica_reg_r(running_device *device, offs_t offset, uint64_t mem_mask);
void dc_aica_reg_w(running_device *device, offs_t offset, uint64_t data, uint64_t mem_mask);
uint32_t dc_arm_aica_r(running_device *device, offs_t offset, uint32_t mem_mask);
void dc_arm_aica_w(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask);

// Real-time clock and modem.
uint64_t dc_rtc_r(address_space *space, offs_t offset, uint64_t mem_mask);
void dc_rtc_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
void dc_rtc_increment(running_machine *machine, void *ptr, int32_t param);
uint64_t dc_modem_r(address_space *space, offs_t offset, uint64_t mem_mask);
void dc_modem_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);

// Seconds since 1 January 1950, 00:00 of a local date and time.
uint32_t dc_rtc_seconds(const system_time_tm &t);
// The machine start: clears the state, sets the clock from the machine's
// base local time and creates its second timer.
void dc_system_start(running_machine *machine);

// Maple bus.
uint64_t dc_maple_r(address_space *space, offs_t offset, uint64_t mem_mask);
void dc_maple_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
void maple_dma_irq(running_machine *machine, void *ptr, int32_t param);
// The machine start's part: the walk's job (after the state is cleared).
void dc_maple_start(running_machine *machine);
