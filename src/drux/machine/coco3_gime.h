// coco3_gime.h - the CoCo 3 graphics chip's machine side: the control
// registers at FF90-FF9F, the MMU (two tasks of eight 8 KB pages at
// FFA0-FFAF), the interrupt sources routed to IRQ and FIRQ, the timer, and
// the bank map of the CPU space onto RAM and the 64 KB of ROM ("maincpu"
// pieces 0-3, "cart" pieces 4-7).
//
// Interrupt source bits (FF92/FF93): 5 timer, 4 HBORD, 3 VBORD, 2 EI2,
// 1 EI1 (keyboard), 0 EI0 (cartridge).
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

class running_machine;

enum
{
	COCO3_INT_TMR = 0x20,
	COCO3_INT_HBORD = 0x10,
	COCO3_INT_VBORD = 0x08,
	COCO3_INT_EI2 = 0x04,
	COCO3_INT_EI1 = 0x02,
	COCO3_INT_EI0 = 0x01
};

// A ROM location from coco3_mmu_translate: the piece (0-7) x 0x2000 + offset.
const uint32_t COCO3_ROM_FLAG = 0x80000000u;

struct coco3_gime_state
{
	uint8_t gime_regs[16];
	uint8_t mmu_regs[16];
	uint8_t interrupt_line;
	uint8_t gime_irq, gime_firq;
	uint8_t rom_off;
	emu_timer *timer;
	// the video's timer hook (blink), null until the video starts
	void (*timer_hook)(running_machine *machine);
};

// After the common machine start.
void coco3_gime_start(running_machine *machine);
void coco3_machine_reset(running_machine *machine);
coco3_gime_state *coco3_gime(running_machine *machine);

uint8_t coco3_gime_r(address_space *space, offs_t offset);
void coco3_gime_w(address_space *space, offs_t offset, uint8_t data);
uint8_t coco3_mmu_r(address_space *space, offs_t offset);
void coco3_mmu_w(address_space *space, offs_t offset, uint8_t data);

// Page 0-8 (8: FE00-FEFF), offset within it: a RAM offset, or a ROM
// location with COCO3_ROM_FLAG set.
uint32_t coco3_mmu_translate(running_machine *machine, int page, uint32_t offset);
// Points banks first + 1 .. last + 1 at the pages' memory.
void coco3_rebuild_banks(running_machine *machine, int first, int last);

// A level source (raised on its rising edge) and a pulse.
void coco3_interrupt_level(running_machine *machine, uint8_t source, int level);
void coco3_interrupt_pulse(running_machine *machine, uint8_t source);

// The SAM's CoCo 3 callbacks.
uint8_t *coco3_sam_video_base(running_device *sam);
void coco3_sam_map_type(running_device *sam, int type);

// The cartridge's CART line: EI0 and PIA 1 CB1.
void coco3_cart_line_w(running_device *slot, int level);
// The video's horizontal sync: HBORD and PIA 0 CA1.
void coco3_hs_w(running_device *device, int level);

// The scanline and clock-unit periods of the video generator.
attotime coco3_line_period(running_machine *machine);
attotime coco3_clock_period(running_machine *machine);
