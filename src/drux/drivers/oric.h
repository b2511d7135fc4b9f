// oric.h - the Oric family's machine state and the routines the driver
// (drivers/oric.cpp), the machine code (machine/oric.cpp) and the video
// (video/oric.cpp) share.
#pragma once

#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

constexpr uint32_t ORIC_CLOCK = 1000000;
constexpr int      ORIC_SCREEN_WIDTH = 240;
constexpr int      ORIC_SCREEN_HEIGHT = 224;

// "FLOPPY": the disc interface (bits 0-2), the vsync cable, the VBLANK bit.
enum
{
	ORIC_FLOPPY_NONE = 0,
	ORIC_FLOPPY_MICRODISC = 1,
	ORIC_FLOPPY_JASMIN = 2,
	ORIC_FLOPPY_LOW_8D = 3,
	ORIC_FLOPPY_HIGH_8D = 4,
	ORIC_FLOPPY_VSYNC = 0x08,
	ORIC_FLOPPY_VBLANK = 0x10
};

// Region "maincpu": the BASIC ROM, then the interfaces' ROMs.
constexpr uint32_t ORIC_BASIC_ROM = 0x10000;
constexpr uint32_t ORIC_MICRODISC_ROM = 0x14000;
constexpr uint32_t ORIC_JASMIN_ROM = 0x16000;
constexpr uint32_t ORIC_8D_LOW_ROM = 0x14000;
constexpr uint32_t ORIC_8D_HIGH_ROM = 0x14100;

struct oric_block
{
	int      type;   // 1 RAM, 2 ROM, other none
	uint8_t *ptr;
};

struct oric_vh_state
{
	int active_ink, active_paper;
	int ink, paper;
	int video_mode;
	int text_attributes;
	uint16_t read_addr;
	uint16_t char_base;   // addresses in RAM: the standard character set
	uint16_t char_data;   // and the selected one
	int flash_state;
	int flash_count;
};

struct oric_state
{
	DRIVER_STATE_ALLOC(oric_state)

	uint8_t *ram;   // 48 KB of main RAM at 0x0000; null on the Telestrat
	uint8_t irqs;   // bit 0 VIA 0, bit 1 disc controller, bit 2 Telestrat VIA 2
	int is_telestrat;
	uint8_t telestrat_via2_output_a, telestrat_via2_output_b;
	uint8_t telestrat_bank_selection;
	oric_block telestrat_blocks[8];
	uint8_t microdisc_drq_status, wd179x_int_state, microdisc_intrq_status, microdisc_control;
	uint8_t psg_control;
	uint8_t via_port_a_data;
	int keyboard_line;
	uint8_t previous_portb_data;
	uint8_t key_sense_bit;
	uint8_t keyboard_mask;
	uint8_t *ram_0x0c000;   // the 16 KB overlay RAM
	uint8_t jasmin_overlay_latch, jasmin_rom_latch;

	oric_vh_state vh;

	emu_timer *tape_timer;
	const input_port_config *rows[8];
	const input_port_config *floppy_port;
	running_device *maincpu, *via_0, *via_1, *ay, *cassette, *printer, *wd179x, *fdc;
	address_space *program;
	uint8_t *rom;   // region "maincpu"
};

inline oric_state *oric_get_state(running_machine *machine)
{
	return static_cast<oric_state *>(machine->driver_data);
}

/* ----- machine/oric.cpp ----- */

void oric_machine_start(running_machine *machine);
void oric_machine_reset(running_machine *machine);
void telestrat_machine_start(running_machine *machine);

void oric_enable_memory(running_machine *machine, int first, int last, int read, int write);
uint8_t oric_IO_r(address_space *space, offs_t offset);
void oric_IO_w(address_space *space, offs_t offset, uint8_t data);
uint8_t oric_microdisc_r(address_space *space, offs_t offset);
void oric_microdisc_w(address_space *space, offs_t offset, uint8_t data);
uint8_t oric_jasmin_r(address_space *space, offs_t offset);
void oric_jasmin_w(address_space *space, offs_t offset, uint8_t data);
void apple2_v2_interface_w(address_space *space, offs_t offset, uint8_t data);
void oric_microdisc_set_mem(running_machine *machine);
void oric_jasmin_set_mem(running_machine *machine);
void oric_refresh_ints(running_machine *machine);
void oric_psg_port_a_w(const address_space *space, offs_t offset, uint8_t data);
void oric_wd179x_intrq_w(running_device *device, int state);
void oric_wd179x_drq_w(running_device *device, int state);
void telestrat_refresh_mem(running_machine *machine);
// The "FLOPPY" port as it reads now.
uint32_t oric_floppy_setting(running_machine *machine);

extern const struct via6522_interface oric_via6522_interface;
extern const struct via6522_interface telestrat_via2_interface;

/* ----- video/oric.cpp ----- */

void oric_palette_init(running_machine *machine, const uint8_t *color_prom);
void oric_video_start(running_machine *machine);
uint32_t oric_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void oric_vh_update_attribute(running_machine *machine, uint8_t attribute);
