// msx.h - the MSX1, MSX2 and MSX2+ machines: the driver state, the ports
// and the entry points of the slot model, the cartridges, the disk
// interface and the tape format that the machine configurations name.
//
// One machine-wide state record, msx_driver_state (one machine runs at a
// time). The slot model is drux/machine/msx_slot.h.
#pragma once

#include "drux/machine/msx_slot.h"
#include "emu/memory.h"

#include <cstdint>

class running_device;
struct cassette_format;
struct _voxa_file;

struct msx_driver_state
{
	// Kept across the driver initialisation: set by the cartridge loads.
	slot_state *cart_state[2];

	// Cleared by the driver initialisation.
	slot_state *cart[2];               // copies used by the memory initialisation
	uint8_t disk_stat;                 // drive status of the disk interface

	// slot model
	slot_state *all_state[4][4][4];    // [primary][secondary][page]
	int32_t slot_expanded[4];
	uint8_t primary_slot;
	uint8_t secondary_slot[4];
	slot_state *state[4];              // shown in each page
	const msx_slot_type_info *slot[4]; // type shown in each page
	uint8_t *ram_pages[4];
	uint8_t *empty;                    // 16 KB of 0xFF
	uint8_t ram_mapper[4];
	uint8_t ramio_set_bits;
	uint8_t *top_page;
	const msx_layout_entry *layout;
	uint8_t superloadrunner_bank;
	uint8_t korean90in1_bank;

	// ports
	uint8_t psg_b;
	uint16_t mouse[2];
	int32_t mouse_stat[2];
	uint32_t kanji_latch;
	uint8_t *kanji_mem;
	int32_t rtc_latch;
	int32_t opll_active;

	// Last value written to 8255 port C; 0xFF at program start, kept.
	uint8_t port_c_old;
};

extern msx_driver_state msx_state;
inline msx_driver_state *msx_get_state() { return &msx_state; }

/* ----- machine (msx.cpp of machine/) ----- */

void msx_driver_init(running_machine *machine);
void msx_machine_start(running_machine *machine);
void msx2_machine_start(running_machine *machine);
void msx_machine_reset(running_machine *machine);
void msx2_machine_reset(running_machine *machine);
void msx2_video_start(running_machine *machine);
void msx_interrupt(running_device *device);
void msx2_interrupt(running_device *device);
void msx_vdp_interrupt(running_machine *machine, int state);
void msx2_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);

// The MSX instruction timing (one wait state on every opcode fetch): the
// six cycle tables in the Z80's order.
const uint8_t *const *msx_cycle_tables();

// 8255 and PSG ports
uint8_t msx_ppi_port_b_r(running_device *device, offs_t offset);
void msx_ppi_port_a_w(running_device *device, offs_t offset, uint8_t data);
void msx_ppi_port_c_w(running_device *device, offs_t offset, uint8_t data);
uint8_t msx_psg_port_a_r(const address_space *space, offs_t offset);
uint8_t msx_psg_port_b_r(const address_space *space, offs_t offset);
void msx_psg_port_a_w(const address_space *space, offs_t offset, uint8_t data);
void msx_psg_port_b_w(const address_space *space, offs_t offset, uint8_t data);
void msx_ay8910_w(address_space *space, offs_t offset, uint8_t data);

// printer, kanji, clock
uint8_t msx_printer_status_r(address_space *space, offs_t offset);
void msx_printer_strobe_w(address_space *space, offs_t offset, uint8_t data);
void msx_printer_data_w(address_space *space, offs_t offset, uint8_t data);
uint8_t msx_kanji_r(address_space *space, offs_t offset);
void msx_kanji_w(address_space *space, offs_t offset, uint8_t data);
void msx_rtc_latch_w(address_space *space, offs_t offset, uint8_t data);
uint8_t msx_rtc_reg_r(address_space *space, offs_t offset);
void msx_rtc_reg_w(address_space *space, offs_t offset, uint8_t data);

/* ----- cartridges, disk and tape (the second developer's files) ----- */

int msx_cart_load(running_device *image);
void msx_cart_unload(running_device *image);
void msx_90in1_w(address_space *space, offs_t offset, uint8_t data);
void msx_fmpac_w(address_space *space, offs_t offset, uint8_t data);

int msx_fdc_dden_r(running_device *device);
void msx_fdc_intrq_w(running_device *device, int state);
void msx_fdc_drq_w(running_device *device, int state);

// WAV and CAS, null-terminated.
extern const cassette_format *const msx_cassette_formats[];
