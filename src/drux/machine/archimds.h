// archimds.h - the Archimedes chips: MEMC (logical-to-physical pages, the
// ROM overlay after reset, the sound DMA pointers), IOC (interrupt
// registers, four 2 MHz timers, the floppy controller's window) and the
// VIDC timing registers that shape the screen.
//
// Bus (32-bit words; handler offsets count words):
//   0000000-1FFFFFF  logical space through the page table; after reset
//                    the ROM until the first write to 3800000-3FFFFFF
//   2000000-2FFFFFF  physical RAM
//   3000000-33FFFFF  IOC: registers at words 80000-BFFFF (reg = w & 1F),
//                    the WD1772's data register at words C4000-C4010
//   3400000-35FFFFF  VIDC: register = bits 24-31 of the value
//   3600000-37FFFFF  MEMC registers, in the value (bits 21-27 = 1B)
//   3800000-3FFFFFF  ROM reads; writes set page-table entries
//
// IOC registers: 4 IRQ status A (bit 3 VBLANK, 5 timer 0, 6 timer 1),
// 5 write clears status A bits, 6 mask A, 8 status B (1 sound, 6 keyboard),
// 10 mask B, 12 FIQ status (0 floppy DRQ, 1 INTRQ), 14 FIQ mask; timer n
// at 16 + 4n: latch low, latch high, go (count = latch), latch the count.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

#define ARCHIMEDES_RAM_SIZE 0x1000000

struct archimedes_state
{
	running_device *maincpu, *dac, *wd1772, *screen;
	uint32_t *physmem;
	const uint32_t *rom;

	// MEMC
	int page_size;                // 0-3: 4K << code
	bool overlay;
	int16_t pages[8192];          // physical page of each logical page, -1 none
	uint32_t sound_start, sound_end, sound_ptr;
	bool sound_dma, video_dma;

	// IOC
	uint8_t ioc[32];
	uint16_t timer_latch[4], timer_count[4], timer_out[4];
	emu_timer *timer[4], *vblank, *audio;

	// VIDC
	uint32_t vidc[256];
};

// The running machine's chips.
archimedes_state *archimedes_get_state();
// Where the map puts the physical RAM.
extern uint32_t *archimedes_physmem;

void archimedes_driver_init(running_machine *machine);
void archimedes_machine_start(running_machine *machine);
void archimedes_machine_reset(running_machine *machine);

uint32_t archimedes_memc_logical_r(address_space *space, offs_t offset, uint32_t mem_mask);
void archimedes_memc_logical_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t archimedes_ioc_r(address_space *space, offs_t offset, uint32_t mem_mask);
void archimedes_ioc_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t archimedes_vidc_r(address_space *space, offs_t offset, uint32_t mem_mask);
void archimedes_vidc_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t archimedes_memc_r(address_space *space, offs_t offset, uint32_t mem_mask);
void archimedes_memc_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
void archimedes_memc_page_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

// The floppy controller's lines into the FIQ status.
void archimedes_wd1772_intrq_w(running_device *device, int state);
void archimedes_wd1772_drq_w(running_device *device, int state);
