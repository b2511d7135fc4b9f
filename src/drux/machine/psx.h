// psx.h - the PlayStation machine core around the PSX CPU: the interrupt
// controller, the three root counters and the seven-channel DMA controller.
// The GPU, the MDEC, the serial ports and the SPU reach it through
// psx_irq_set and the DMA routine tables.
//
//   1F801070  IRQ data (pending), 1F801074 IRQ mask
//   1F801080  DMA: channel n at 0x10 x n (base, block control, channel
//             control); 1F8010F0 DPCR, 1F8010F4 DICR
//   1F801100  root counter n at 0x10 x n (count, mode, target)
//
// IRQ bits: 0x0001 vblank, 0x0004 CD-ROM, 0x0008 DMA, 0x0010 << n root
// counter n, 0x0080 / 0x0100 serial ports, 0x0200 SPU.
//
// Root counters run on demand from the CPU's cycle count: a tick is half a
// CPU cycle (33,868,800 Hz), and one timer per counter fires only when its
// period elapses. DMA transfers happen at once inside the start; a timer
// models the time some modes stay running.
#pragma once

#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdarg>
#include <cstdint>

// Main RAM, filled from the address map; the size minus 1 masks addresses.
extern uint32_t *psx_ram_base;
extern uint32_t psx_ram_size;

// A DMA device routine: size 32-bit words at a RAM byte address already
// reduced to RAM.
typedef void (*psx_dma_routine_fn)(running_machine *machine, uint32_t address, int32_t size);

constexpr uint32_t PSX_TICK_HZ = 33868800;
constexpr int PSX_DMA_CHANNELS = 7;
constexpr int PSX_ROOT_COUNTERS = 3;

struct psx_core_state
{
	running_device *maincpu;

	uint32_t m_n_irqdata;
	uint32_t m_n_irqmask;

	uint16_t m_p_n_root_count[PSX_ROOT_COUNTERS];
	uint16_t m_p_n_root_mode[PSX_ROOT_COUNTERS];
	uint16_t m_p_n_root_target[PSX_ROOT_COUNTERS];
	uint64_t m_p_n_root_start[PSX_ROOT_COUNTERS];
	emu_timer *root_timer[PSX_ROOT_COUNTERS];

	uint32_t com_delay;

	uint32_t m_p_n_dmabase[PSX_DMA_CHANNELS];
	uint32_t m_p_n_dmablockcontrol[PSX_DMA_CHANNELS];
	uint32_t m_p_n_dmachannelcontrol[PSX_DMA_CHANNELS];
	uint32_t m_p_n_dma_ticks[PSX_DMA_CHANNELS];
	uint32_t m_p_b_dma_running[PSX_DMA_CHANNELS];
	uint32_t m_n_gpu_block_left;   // words of a channel 2 block write still to go
	uint32_t m_n_dpcp;
	uint32_t m_n_dicr;
	emu_timer *dma_timer[PSX_DMA_CHANNELS];
};

// The running machine's core record (its driver data).
inline psx_core_state *psx_core(running_machine *machine) { return static_cast<psx_core_state *>(machine->driver_data); }

// Diagnostics: level 0 goes to the error log as "<cpu>: <text>"; levels 1
// and 2 are suppressed. psx_logv takes an argument list already started.
void psx_logv(running_machine *machine, int level, const char *format, va_list args);
void psx_log(running_machine *machine, int level, const char *format, ...) __attribute__((format(printf, 3, 4)));

void psx_irq_set(running_machine *machine, uint32_t bits);
void psx_irq_refresh(running_machine *machine);

uint32_t psx_irq_r(address_space *space, offs_t offset, uint32_t mem_mask);
void psx_irq_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t psx_counter_r(address_space *space, offs_t offset, uint32_t mem_mask);
void psx_counter_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t psx_dma_r(address_space *space, offs_t offset, uint32_t mem_mask);
void psx_dma_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t psx_com_delay_r(address_space *space, offs_t offset, uint32_t mem_mask);
void psx_com_delay_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

void psx_dma_set_read_handler(int channel, psx_dma_routine_fn routine);
void psx_dma_set_write_handler(int channel, psx_dma_routine_fn routine);

// Init routine of the system records (once, before the first reset), the
// core's reset, and the step after a state is loaded.
void psx_common_init(running_machine *machine);
void psx_common_reset(running_machine *machine);
void psx_state_reload(running_machine *machine);
