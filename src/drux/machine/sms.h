// sms.h - the Master System and Game Gear machine: cartridge slots and
// their paging schemes, the BIOS and cartridge selection of the
// memory-control port, and the I/O side (controllers, light phaser,
// paddle, sports pad, rapid fire, pause, FM unit, SegaScope glasses,
// drawing tablet, the Game Gear's start button and serial registers).
//
// Program space (the first-generation map mirrors RAM only to FFF7h and has
// the SegaScope port at FFF8h-FFFBh):
//   0000-03FF bank1   0400-3FFF bank2   4000-7FFF bank3
//   8000-9FFF bank4 (cartridge RAM writes)   A000-BFFF bank5
//   C000-DFFF work RAM, mirrored at E000   FFFC-FFFF paging registers
//
// Paging registers FFFCh-FFFFh (their values also land in RAM at DFFCh):
//   FFFC  bit 3 battery RAM at 8000h, bit 2 its second 16 KB
//   FFFD  page of 0400h-3FFFh   FFFE page of 4000h   FFFF page of 8000h
// Codemasters cartridges page by writes to 0000h, 4000h and 8000h,
// Korean ones by writes to A000h.
//
// Memory-control port (even ports 00h-3Eh): bit 2 the controller ports
// off, bit 3 the BIOS off, bit 6 the cartridge off; bits 5 and 7 select the
// expansion and card slots, which are only logged.
//
// All machine variables live in one record cleared at each driver
// initialisation, so one machine at a time, and a machine built after
// another starts from zeros.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>
#include <vector>

enum : uint8_t
{
	FEATURE_CODEMASTERS = 0x01,
	FEATURE_KOREAN = 0x02,
	FEATURE_93C46 = 0x04,   // recorded only
	FEATURE_8KB_CART_RAM = 0x08,
	FEATURE_GGSMS = 0x10    // a Master System cartridge in a Game Gear
};

constexpr int SMS_CART_SLOTS = 16;
constexpr uint32_t SMS_BATTERY_SIZE = 0x8000;

// One loaded cartridge; slot 0 belongs to "cart1", slot 15 to "cart16".
struct cartridge_slot
{
	std::vector<uint8_t> rom;           // empty: no cartridge
	uint32_t size = 0;                  // a multiple of 16 KB
	uint8_t features = 0;
	std::vector<uint8_t> battery_ram;   // 32 KB once loaded
	bool battery_used = false;
	std::vector<uint8_t> cart_ram;      // 64 KB (Codemasters), 8 KB or none
	uint8_t cart_ram_page = 0;

	uint8_t pages() const { return uint8_t(size >> 14); }
};

// Machine-type flags chosen by the driver initialisation.
struct sms_machine_type
{
	bool is_gamegear = false;
	bool is_region_japan = false;
	bool has_bios_0400 = false;
	bool has_bios_2000 = false;
	bool has_bios_full = false;
	bool has_fm = false;
	bool is_store = false;   // the store display unit, with its control CPU
};

// Clears every machine variable and sets the flags; the first step of each
// driver initialisation.
void sms_machine_init(running_machine *machine, const sms_machine_type &type);

/* ----- memory ----- */

uint8_t sms_mapper_r(address_space *space, offs_t offset);
void sms_mapper_w(address_space *space, offs_t offset, uint8_t data);
void sms_bios_w(address_space *space, offs_t offset, uint8_t data);
void sms_cartram_w(address_space *space, offs_t offset, uint8_t data);
void sms_cartram2_w(address_space *space, offs_t offset, uint8_t data);
void sms_map_banks(running_machine *machine);
// Points the cartridge bank set at the current slot's pages.
void sms_cartridge_banks(running_machine *machine);
int sms_cartridge_load(running_device *image);

/* ----- I/O ----- */

uint8_t sms_input_port_0_r(address_space *space, offs_t offset);
uint8_t sms_input_port_1_r(address_space *space, offs_t offset);
uint8_t sms_fm_detect_r(address_space *space, offs_t offset);
void sms_fm_detect_w(address_space *space, offs_t offset, uint8_t data);
void sms_io_control_w(address_space *space, offs_t offset, uint8_t data);
uint8_t sms_count_r(address_space *space, offs_t offset);
void sms_ym2413_register_port_0_w(address_space *space, offs_t offset, uint8_t data);
void sms_ym2413_data_port_0_w(address_space *space, offs_t offset, uint8_t data);
uint8_t sms_sscope_r(address_space *space, offs_t offset);
void sms_sscope_w(address_space *space, offs_t offset, uint8_t data);
uint8_t gg_input_port_2_r(address_space *space, offs_t offset);
uint8_t gg_sio_r(address_space *space, offs_t offset);
void gg_sio_w(address_space *space, offs_t offset, uint8_t data);
uint8_t sms_tvdraw_status_r(address_space *space, offs_t offset);
uint8_t sms_tvdraw_data_r(address_space *space, offs_t offset);
void sms_tvdraw_axis_w(address_space *space, offs_t offset, uint8_t data);

// The video chip's callbacks: its interrupt line (the main CPU's, or on
// the store unit the control CPU's while store_control bit 0 is set) and
// the once-a-frame pause poll.
void sms_int_callback(running_machine *machine, int state);
void sms_pause_callback(running_machine *machine);

void sms_machine_start(running_machine *machine);
void sms_machine_reset(running_machine *machine);

uint32_t sms_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t sms_sscope_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

/* ----- the store display unit's control CPU ----- */

uint8_t sms_store_control_r(address_space *space, offs_t offset);
void sms_store_control_w(address_space *space, offs_t offset, uint8_t data);
uint8_t sms_store_cart_select_r(address_space *space, offs_t offset);
void sms_store_cart_select_w(address_space *space, offs_t offset, uint8_t data);
uint8_t sms_store_select1(address_space *space, offs_t offset);
uint8_t sms_store_select2(address_space *space, offs_t offset);

/* ----- for tests and the debugger ----- */

int sms_current_cartridge();
const cartridge_slot &sms_cartridge(int slot);
uint8_t sms_bios_port();
