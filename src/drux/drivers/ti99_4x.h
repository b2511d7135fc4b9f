// ti99_4x.h - the TI-99/4, 4A and their relatives: the console state they
// share and the hooks through which the expansion box, its cards, the memory
// expansion and the cartridge port reach the console bus.
//
// The console's 8-bit bus handlers charge the wait states (4 cycles for the
// cartridge and expansion-box spaces) before they call a hook, so the hooks
// themselves take no cycles. A hook left null reads 0 and ignores writes.
#pragma once

#include "emu/inptport.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/romload.h"

#include <cstdint>

struct running_machine;
struct running_device;

enum
{
	TI99_MODEL_4 = 0,      // 99/4 and 4E
	TI99_MODEL_4A = 1,     // 4A, 4AE and 4A with EVPC
	TI99_MODEL_8 = 2,      // 99/8 and 8E
	TI99_MODEL_SGCPU = 3
};

// xram_type
enum
{
	TI99_XRAM_NONE = 0, TI99_XRAM_TI32K, TI99_XRAM_SUPERAMS, TI99_XRAM_FOUNDATION128,
	TI99_XRAM_FOUNDATION512, TI99_XRAM_MYARC128, TI99_XRAM_MYARC512, TI99_XRAM_SGCPU, TI99_XRAM_99_8
};

struct ti99_port_hooks
{
	// Expansion box: the DSR window 0x4000-0x5FFF (word offsets from 0x4000,
	// the lane mask as given by the CPU) and the CRU range of the cards,
	// bases 0x1000-0x1FFF (reads: byte offsets from CRU bit 0x800 / 8;
	// writes: bit offsets from CRU bit 0x800).
	space_read16_handler  peb_r;
	space_write16_handler peb_w;
	space_read8_handler   peb_cru_r;
	space_write8_handler  peb_cru_w;

	// Cartridge port: the window 0x6000-0x7FFF (word offsets from 0x6000),
	// CRU base 0x0800 (offsets from CRU bit 0x400), and the GROM port: every
	// console GROM access calls grom_r or grom_w with the port offset (0 data,
	// 2 address); for data reads at GROM addresses 0x6000 and above the
	// value grom_r returns is the one the CPU sees.
	space_read16_handler  cart_r;
	space_write16_handler cart_w;
	space_read8_handler   cart_cru_r;
	space_write8_handler  cart_cru_w;
	uint8_t (*cart_grom_r)(running_machine *machine, offs_t port_offset);
	void (*cart_grom_w)(running_machine *machine, offs_t port_offset, uint8_t data);

	// Called at the end of machine start and at the point of the machine
	// reset where the box, the cards and the memory expansion are set up
	// (after the console has put its no-device handlers on 0x2000-0x3FFF and
	// 0xA000-0xFFFF, and after the speech ports).
	void (*start)(running_machine *machine);
	void (*reset)(running_machine *machine);
};

// One per running machine; set by the driver init and the machine reset.
struct ti99_console_state
{
	int  model;
	bool has_evpc;

	uint16_t grom_address;
	uint8_t  grom_buffer;
	bool     grom_raddr_lsb;
	bool     grom_waddr_lsb;
	uint8_t *console_grom;

	uint8_t *xram_base;   // region "maincpu" + 0x6100
	int      xram_type;

	bool has_speech, has_ide, has_rs232, has_handset, has_hsgpl, has_usbsm, has_pcode;
	bool hsgpl_active;
	int  disk_controller;   // "DISKCTRL": 0 none, 1 TI, 2 BwG, 3 HFDC

	// Keyboard, mouse and handset
	int  kbd_column;
	int  alpha_lock_line;
	bool mouse_enabled;
	int  mouse_last_column;
	int  mouse_toggle;
	int32_t mouse_acc_x, mouse_acc_y;
	int  mouse_code_x, mouse_code_y;
	int  mouse_last_x, mouse_last_y;
	uint32_t handset_buf;
	int  handset_buflen;
	int  handset_clock;
	int  handset_ack;
	uint8_t handset_last[8];   // keypad codes of handsets 0-3, then joystick positions
	int  handset_source;       // the handset of the last message sent, + 4 for its keypad

	ti99_port_hooks hooks;
};

extern ti99_console_state ti99_console;

// The expansion box's interrupt lines into the console: INTA drives TMS9901
// input 1.
void ti99_peb_inta(running_machine *machine, int state);

// The console GROM port on its own (the map's 0x9800 / 0x9C00 handlers call
// them after the wait states): the byte offset within the port's 1 KiB;
// bit 1 selects the address port, bits 2-9 the GROM base the HSGPL decodes.
// While the HSGPL is active it takes each access too, and its read counts.
uint8_t ti99_grom_port_read(running_machine *machine, offs_t port_offset);
void ti99_grom_port_write(running_machine *machine, offs_t port_offset, uint8_t data);

// The box's IDE card with its clock and disk, the USB-SM card with its
// SmartMedia and NVRAM (the RS232/PIO card is added by the consoles of the
// 4A family and the Geneve).
extern const machine_config_token ti99_box_cards[];

// The console's machine reset, its TMS9928A screen at 60 Hz and
// the speaker "mono".
extern const machine_config_token ti99_video_sound[];

// The expansion box's disk controllers with their clock, four floppy
// drives and three MFM hard disks (the consoles, the 99/8 and the SGCPU; the
// Geneve has its own).
extern const machine_config_token ti99_box_disks[];

// The graphics viewer's decodings of "cons_grom" on the 99/8 (the 99/4 and
// 4A have theirs beside them).
struct gfx_decode_entry;
extern const gfx_decode_entry ti99_8_gfxdecode[];

// Input-port fragments the family's records share: the speech, disk, hard
// disk and serial card settings of the box, those of every console, the HFDC
// switches (0x00, 0xAA, 0x55, 0xFF), the USB-SM card on
// "HDCTRL" bit 3, and the HSGPL card with the cartridge slot switch.
INPUT_PORTS_EXTERN(ti99_box_settings);
INPUT_PORTS_EXTERN(ti99_common);
INPUT_PORTS_EXTERN(ti99_4a_keys);
INPUT_PORTS_EXTERN(ti99_hfdcdip);
INPUT_PORTS_EXTERN(ti99_usbsm8);
INPUT_PORTS_EXTERN(ti99_hsgpl_cartslot);

// A joystick on five active-high bits from bit shift: fire, left, right,
// down, up.
#define TI99_JOY_BITS(shift, player) \
	PORT_BIT(1 << (shift), 1 << (shift), BUTTON1) PORT_PLAYER(player) \
	PORT_BIT(2 << (shift), 2 << (shift), JOYSTICK_LEFT) PORT_PLAYER(player) PORT_8WAY \
	PORT_BIT(4 << (shift), 4 << (shift), JOYSTICK_RIGHT) PORT_PLAYER(player) PORT_8WAY \
	PORT_BIT(8 << (shift), 8 << (shift), JOYSTICK_DOWN) PORT_PLAYER(player) PORT_8WAY \
	PORT_BIT(16 << (shift), 16 << (shift), JOYSTICK_UP) PORT_PLAYER(player) PORT_8WAY

// The ROM regions every console has: the cards' DSR ROMs ("dsr"), the HSGPL
// flash and the speech ROM.
#define TI99_CARD_ROMS \
	ROM_REGION(0xbf800, "dsr", ROMREGION_ERASE00) \
	ROM_LOAD_OPTIONAL("disk.bin", 0x0000, 0x2000, "") \
	ROM_LOAD_OPTIONAL("bwg.bin", 0x6000, 0x8000, "") \
	ROM_LOAD_OPTIONAL("hfdc.bin", 0xe800, 0x4000, "") \
	ROM_LOAD_OPTIONAL("rs232.bin", 0x1a800, 0x1000, "")
#define TI99_COMMON_REGIONS \
	ROM_REGION(0x230000, "hsgpl", ROMREGION_ERASEFF) \
	ROM_REGION(0x8000, "tms5220", ROMREGION_ERASE00) \
	ROM_LOAD_OPTIONAL("spchrom.bin", 0x0000, 0x8000, "")
