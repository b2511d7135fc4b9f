// coco_cart.h - the CoCo and Dragon cartridge slot ("coco_cartslot"): the
// "cart" image device with the board of the mounted cartridge, the window
// 0xFF40-0xFF7F forwarded to that board, and the three lines towards the
// machine (CART, NMI, HALT), each changing after its own delay.
//
// A line set to COCOCART_LINE_VALUE_Q toggles five times (1, 0, 1, 0, 1 from
// 0), one toggle per delay; cartslot_restart_q_lines starts another five.
// A request for the value a line already has calls nothing, except Q.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

enum
{
	COCOCART_LINE_CART  = 0,
	COCOCART_LINE_NMI   = 1,
	COCOCART_LINE_HALT  = 2,
	COCOCART_LINE_SOUND = 3   // accepted and ignored
};

enum
{
	COCOCART_LINE_VALUE_CLEAR  = 0,
	COCOCART_LINE_VALUE_ASSERT = 1,
	COCOCART_LINE_VALUE_Q      = 2
};

// The machine's side of a line: the slot device and the new level 0/1.
typedef void (*coco_cart_line_func)(running_device *slot, int line);

struct coco_cartslot_config
{
	coco_cart_line_func cart_line;
	coco_cart_line_func nmi_line;
	coco_cart_line_func halt_line;
};

// What a board offers through its get-info routine.
enum
{
	COCOCART_INFO_FCT_READ  = DEVICE_INFO_DEVICE_SPECIFIC_FCT + 0,   // coco_cart_read_func
	COCOCART_INFO_FCT_WRITE = DEVICE_INFO_DEVICE_SPECIFIC_FCT + 1    // coco_cart_write_func
};
typedef uint8_t (*coco_cart_read_func)(running_device *pcb, uint32_t offset);
typedef void (*coco_cart_write_func)(running_device *pcb, uint32_t offset, uint8_t data);

void coco_cartslot_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void dragon_cartslot_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define COCO_CARTRIDGE coco_cartslot_get_info
#define DRAGON_CARTRIDGE dragon_cartslot_get_info

#define MCONFIG_COCO_CARTRIDGE_ADD(tag, type, cart, nmi, halt)                                                     \
	MCONFIG_DEVICE_ADD(tag, type, 0)                                                                              \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(coco_cartslot_config, cart_line), static_cast<coco_cart_line_func>(cart)) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(coco_cartslot_config, nmi_line), static_cast<coco_cart_line_func>(nmi))   \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(coco_cartslot_config, halt_line), static_cast<coco_cart_line_func>(halt))

// offset 0-0x3F within 0xFF40-0xFF7F; 0 without a board read routine
uint8_t coco_cartridge_r(running_device *device, uint32_t offset);
void coco_cartridge_w(running_device *device, uint32_t offset, uint8_t data);

void cartslot_set_line(running_device *device, int line, int value);
void cartslot_restart_q_lines(running_device *device);
// The current output level of a line (0-2).
int cartslot_get_line(running_device *device, int line);

// The board of the mounted cartridge, or null.
running_device *coco_cartslot_get_pcb(running_device *device);
// The slot that holds a board.
running_device *coco_cartslot_of_pcb(running_device *pcb);

// The PIA 1 write handler of every machine's map: the 6821 write, then the
// Q lines of "coco_cartslot" restart.
void coco_pia_1_w(running_device *pia, uint32_t offset, uint8_t data);
