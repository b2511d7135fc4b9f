// concept.h - the Corvus Concept: what its driver, machine and video files
// share.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;

constexpr uint32_t CONCEPT_CPU_CLOCK = 8182000;
constexpr uint32_t CONCEPT_VIA_CLOCK = 1022750;
constexpr uint32_t CONCEPT_VIDEO_BASE = 0x80000;   // the bitmap at the start of RAM

// An expansion slot's card: register and ROM routines, each may be absent.
struct concept_slot
{
	uint8_t (*reg_read)(address_space *space, int reg);
	void (*reg_write)(address_space *space, int reg, uint8_t data);
	uint8_t (*rom_read)(address_space *space, int offset);
	void (*rom_write)(address_space *space, int offset, uint8_t data);
};

// The driver's globals (one Concept runs at a time).
struct concept_globals
{
	uint8_t pending_interrupts;   // bit n: level n requested
	int asserted_line;            // the 68000 line held, 0 none
	uint8_t clock_enable;         // 0: the calendar registers are reachable
	uint8_t clock_address;
	uint8_t keyboard_fifo[32];
	int fifo_head;
	int fifo_count;
	uint32_t key_state[3];
	uint8_t fdc_local_status;     // bit 0 DRQ, bit 1 INTRQ
	uint8_t fdc_local_command;
	concept_slot expansion_slots[4];
	uint16_t *videoram;
};
extern concept_globals concept_state;

void concept_machine_start(running_machine *machine);
void concept_interrupt(running_device *device);
void concept_set_interrupt(running_machine *machine, int level, int state);

uint16_t concept_io_r(address_space *space, offs_t offset, uint16_t mem_mask);
void concept_io_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

uint8_t concept_via_in_a(running_device *device, uint32_t offset);
uint8_t concept_via_in_b(running_device *device, uint32_t offset);
void concept_via_out_a(running_device *device, uint32_t offset, uint8_t data);
void concept_via_out_b(running_device *device, uint32_t offset, uint8_t data);
void concept_via_out_cb2(running_device *device, int state);
void concept_via_irq_w(running_device *device, int state);
void concept_fdc_intrq_w(running_device *device, int state);
void concept_fdc_drq_w(running_device *device, int state);

void concept_palette_init(running_machine *machine, const uint8_t *color_prom);
uint32_t concept_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
