// pcjr.h - the IBM PCjr's own machine glue: the serial keyboard link that
// raises the NMI, the NMI latch read at port 0xA0, the 8259 output delayed
// one clock at one BIOS address, its 8255 ports and the two cartridge slots.
//
// 8255 port C (read):
//   bit 0  keyboard latch (set from the start of a byte until 0xA0 is read)
//   bit 1  1
//   bit 3  1 with 64 KiB of RAM or less
//   bit 4  port B bit 3 clear: cassette input; else bit 0 set: OUT2; else 1
//   bit 5  OUT2
//   bit 6  keyboard data: 1 for the first half of a 1 cell, the second half
//          of a 0 cell; a byte is a start cell, bits 0-7, an odd-parity
//          cell, then low, 42 half-cells of 220 us in all
// Port B (write): bit 0 timer 2 gate, 1 speaker data, 3 cassette motor off
// and which half port C shows. Ports A and B read 0xFF.
//
// Cartridges ("jrc"): a 512-byte header, then 8, 16, 32 or 64 KiB of ROM,
// placed at 0xD0000 from "cart2" and at 0xE0000 from "cart1".
#pragma once

#include "emu/devintrf.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/machine/ppi8255.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

// The keyboard link's record.
struct pcjr_keyb_state
{
	uint8_t transferring;
	uint8_t latch;
	uint32_t raw_signal;       // bit 0 the level now
	int32_t signal_count;      // half-cells left
	emu_timer *signal_timer;
	emu_timer *delay_timer;    // the 8259 output held one clock
};
pcjr_keyb_state *pcjr_keyb_get(void);

extern const ppi8255_interface pcjr_ppi8255_interface;
extern const pit8253_config pcjr_pit8253_config;
extern const pic8259_interface pcjr_pic8259_config;

void pcjr_driver_init(running_machine *machine);
void pcjr_machine_start(running_machine *machine);
void pcjr_machine_reset(running_machine *machine);
void pcjr_frame_poll(running_device *device);

// Port 0xA0: clears the latch, reads the NMI mask.
uint8_t pcjr_nmi_enable_r(address_space *space, offs_t offset);
// The keyboard glue's interrupt: a scan code latched (state 1) starts its
// transfer.
void pcjr_keyb_int_w(running_machine *machine, int state);
void pcjr_pic_int_w(running_device *device, int state);

uint8_t pcjr_ppi_portc_r(running_device *device, uint32_t offset);
void pcjr_ppi_portb_w(running_device *device, uint32_t offset, uint8_t data);

// The image load of "cart1" and "cart2".
int pcjr_cart_load(running_device *image);
// A cartridge file's steps: its length checked, the header read and
// skipped, the ROM read into dest (room for 0x10000 bytes) through read;
// null when loaded, else the message.
typedef uint32_t (*pcjr_cart_reader)(void *param, void *buffer, uint32_t length);
const char *pcjr_cart_read(uint64_t length, pcjr_cart_reader read, void *param, uint8_t *dest);
