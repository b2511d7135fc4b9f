// px4.h - the Epson PX-4 and PX-4+: a Z80 laptop with a 240 x 64 LCD, a
// slave processor for keyboard, clock and switches, two ROM capsules and,
// on the PX-4+, a 128 KB battery-backed RAM disk.
#pragma once

#include "emu/inptport.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/timer.h"

#include <cstdint>

// The I/O gate array's interrupt sources: isr / ier bits, vectors 0xf0 + 2 x bit.
enum : uint8_t
{
	PX4_INT_SLAVE = 0x01,
	PX4_INT_SERIAL = 0x02,
	PX4_INT_CAPTURE = 0x04,
	PX4_INT_OVERFLOW = 0x08,
	PX4_INT_EXTERNAL = 0x10
};

#define PX4_RAMDISK_SIZE 0x20000

struct px4_state
{
	DRIVER_STATE_ALLOC(px4_state)

	log_once said;           // the handlers' traces given (SAID_* in px4.cpp)
	log_once command_said;   // the 7508 commands traced, by command
	running_device *ram;
	uint8_t ctrl1;
	uint16_t icrb;
	uint8_t bankr;
	uint8_t isr, ier;
	uint8_t sior;
	uint16_t icrc;
	uint8_t vadr, yoff;
	emu_timer *receive_timer, *transmit_timer;
	uint8_t artdir, artdor, artsr, artmr, artcr;
	uint8_t swr;
	int32_t one_sec_int_enabled;
	int32_t key_int_enabled;
	uint8_t key_status;
	uint8_t interrupt_status;
	running_device *centronics;
	uint32_t ramdisk_address;
	uint8_t *ramdisk;
	running_device *ext_cas;
	emu_timer *ext_cas_timer;
	int32_t ear_last_state;
	running_device *sio_device;
	uint8_t irq_vector;   // the vector line 0 carries
};

// The free-running counter's value now (614,400 counts a second).
uint16_t px4_frc(running_machine *machine);

// For a machine built on the PX-4 (one with a TF-20 under "floppy", say):
// its configuration, keyboard and switches, and initialisation.
extern const machine_config_token px4_machine_config[];
INPUT_PORTS_EXTERN(px4);
void driver_init_px4(running_machine *machine);
