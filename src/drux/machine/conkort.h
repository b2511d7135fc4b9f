// conkort.h - the two floppy controller cards of the ABC bus. Each is a
// small computer of its own: a Z80 "5a" with its ROM and RAM runs the card
// firmware, drives a WD179x-family controller and two drives "floppy0" and
// "floppy1", and trades bytes with the host through a data register and a
// status register (bit 6 = 1: the host may write `data`; 0: it may read).
//
//   card   name                          CPU      beside it        controller   address
//   slow   "Luxor 55 10828-01"           2 MHz    PIO "3a"         "7a" WD179x  0x2D
//   fast   "Luxor Conkort 55 21046-xx"   4 MHz    DMA "z80dma"     "sab1793"    port "SW3"
//
// Slow card CPU map (addresses AND 0x1FFF): 0x0000-0x07FF ROM "abc830"
// (mirrored to 0x0FFF), 0x1000-0x13FF RAM (mirrored to 0x1FFF). I/O:
//   0x70-0x73  PIO "3a" (offset bit 0 port B, bit 1 control); port A reads
//              and writes `data`; port B reads INTRQ << 7 | 0x56, bit 3 of
//              its output is the controller's DDEN
//   0xB0-0xB3  the controller's registers, both ways inverted; while
//              control bit 6 is 0 and neither INTRQ nor DRQ is high an
//              access halts the card CPU until one rises
//   0xD0-0xDF  write: status
//   0xE0-0xEF  write: control: bit 0 drive 0, bit 1 drive 1, bit 3 motors
//              off, bit 6 no wait, bit 7 controller master reset (low)
//
// Fast card CPU map: 0x0000-0x1FFF ROM "conkort", 0x2000-0x3FFF RAM. I/O:
// 0x00 read data, 0x10 write data, 0x20 write status, 0x50 port "SW1", 0x60
// controller read, 0x70 controller write, 0x80 DMA (each decoded to 0x0F);
// the controller's DRQ is the DMA's RDY and DMA bus requests halt the CPU.
//
// Bus side: bind the card's handlers in the system's abcbus_daisy_config
// (CONKORT_SLOW_BUS / CONKORT_FAST_BUS). C3 with bit 0 = 0 resets the card,
// selected or not.
#pragma once

#include "emu/devintrf.h"
#include "emu/inptport.h"

#include <cstdint>

void luxor_55_10828_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void luxor_55_21046_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define LUXOR_55_10828 luxor_55_10828_get_info
#define LUXOR_55_21046 luxor_55_21046_get_info

#define CONKORT_TAG "abc830"

/* ----- bus side (device = the card) ----- */

void luxor_55_10828_cs_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t luxor_55_10828_stat_r(running_device *device, uint32_t offset);
uint8_t luxor_55_10828_inp_r(running_device *device, uint32_t offset);
void luxor_55_10828_utp_w(running_device *device, uint32_t offset, uint8_t data);
void luxor_55_10828_c1_w(running_device *device, uint32_t offset, uint8_t data);
void luxor_55_10828_c2_w(running_device *device, uint32_t offset, uint8_t data);
void luxor_55_10828_c3_w(running_device *device, int state);

void luxor_55_21046_cs_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t luxor_55_21046_stat_r(running_device *device, uint32_t offset);
uint8_t luxor_55_21046_inp_r(running_device *device, uint32_t offset);
void luxor_55_21046_utp_w(running_device *device, uint32_t offset, uint8_t data);
void luxor_55_21046_c1_w(running_device *device, uint32_t offset, uint8_t data);
void luxor_55_21046_c2_w(running_device *device, uint32_t offset, uint8_t data);
void luxor_55_21046_c3_w(running_device *device, int state);

// An abcbus_daisy_config entry for a card of the tag.
#define CONKORT_SLOW_BUS(tag) \
	{ tag, DEVCB_DEVICE_HANDLER(tag, luxor_55_10828_cs_w), DEVCB_DEVICE_HANDLER(tag, luxor_55_10828_stat_r), \
	  DEVCB_DEVICE_HANDLER(tag, luxor_55_10828_inp_r), DEVCB_DEVICE_HANDLER(tag, luxor_55_10828_utp_w), \
	  DEVCB_DEVICE_HANDLER(tag, luxor_55_10828_c1_w), DEVCB_DEVICE_HANDLER(tag, luxor_55_10828_c2_w), \
	  DEVCB_DEVICE_LINE(tag, luxor_55_10828_c3_w), DEVCB_NULL, DEVCB_NULL }
#define CONKORT_FAST_BUS(tag) \
	{ tag, DEVCB_DEVICE_HANDLER(tag, luxor_55_21046_cs_w), DEVCB_DEVICE_HANDLER(tag, luxor_55_21046_stat_r), \
	  DEVCB_DEVICE_HANDLER(tag, luxor_55_21046_inp_r), DEVCB_DEVICE_HANDLER(tag, luxor_55_21046_utp_w), \
	  DEVCB_DEVICE_HANDLER(tag, luxor_55_21046_c1_w), DEVCB_DEVICE_HANDLER(tag, luxor_55_21046_c2_w), \
	  DEVCB_DEVICE_LINE(tag, luxor_55_21046_c3_w), DEVCB_NULL, DEVCB_NULL }

// The fast card's input ports ("abc830:SW1", "SW3", "CONKORT_ROM",
// "FLOPPY"), for the system's port list (PORT_INCLUDE).
INPUT_PORTS_EXTERN(luxor_55_21046);
