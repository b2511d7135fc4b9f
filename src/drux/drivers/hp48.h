// hp48.h - the HP48 family shared by its records, machine and video files.
//
// Six memory modules reach the Saturn through a memory controller that the
// firmware configures at run time:
//
//   module  name         contents                          id (state 0/1)
//   0       HDW (I/O)    64 I/O nibbles                    00 / 19
//   1       NCE2 (RAM)   32 KB or 128 KB of RAM            03 / F4
//   2       CE1          SX card port 1, G bank switcher   05 / F6
//   3       CE2          SX card port 2, GX card port 1    07 / F8
//   4       NCE3         GX card port 2 (bank-switched)    01 / F2
//   5       NCE1 (ROM)   ROM, always at 0
//
// Every array holds one nibble (0-15) a byte.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

enum hp48_models
{
	HP48_S = 0, HP48_SX, HP48_G, HP48_GX, HP48_GP
};

#define HP48_S_SERIES(m) ((m) <= HP48_SX)
#define HP48_G_SERIES(m) ((m) >= HP48_G)
#define HP48_X_SERIES(m) ((m) == HP48_GX || (m) == HP48_GP)

enum
{
	HP48_HDW = 0, HP48_NCE2, HP48_CE1, HP48_CE2, HP48_NCE3, HP48_NCE1
};

enum
{
	HP48_MODULE_UNCONFIGURED = 0, HP48_MODULE_MASK_CONFIGURED, HP48_MODULE_CONFIGURED
};

struct hp48_module
{
	uint32_t            off_mask;   // contents size - 1; a larger window repeats
	space_read8_handler    read;
	space_write8_handler  write;
	uint8_t *           data;
	uint32_t            isnop;      // writes ignored
	uint8_t             state;
	uint32_t            base;
	uint32_t            mask;
};

// A card port's static configuration.
struct hp48_port_config
{
	int         port;       // 0 or 1
	int         module;
	uint32_t    max_size;   // bytes
	const char *brief_name;
	const char *name;
};

extern int         hp48_model;
extern hp48_module hp48_modules[6];
extern uint32_t    hp48_io_addr;       // 0x100000 while the I/O block is unmapped
extern uint32_t    hp48_bank_switch;
extern uint32_t    hp48_port_size[2];  // bytes, 0 = no card
extern uint8_t *   hp48_port_data[2];
extern uint8_t     hp48_port_write[2];
extern uint8_t     hp48_io[64];
extern uint16_t    hp48_out;
extern uint8_t     hp48_kdn;
extern uint16_t    hp48_crc;
extern uint8_t     hp48_timer1;
extern uint32_t    hp48_timer2;
extern uint8_t     hp48_screens[3][64][144];
extern int         hp48_cur_screen;

/* ----- machine ----- */

void driver_init_hp48(running_machine *machine);
void machine_start_hp48s(running_machine *machine);
void machine_start_hp48sx(running_machine *machine);
void machine_start_hp48g(running_machine *machine);
void machine_start_hp48gx(running_machine *machine);
void machine_start_hp48gp(running_machine *machine);
void machine_reset_hp48(running_machine *machine);
void hp48_apply_modules(running_machine *machine);

// Saturn callbacks
void hp48_reg_out(running_device *device, int data);
int hp48_reg_in(running_device *device);
void hp48_mem_reset(running_device *device);
void hp48_mem_config(running_device *device, int address);
void hp48_mem_unconfig(running_device *device, int address);
int hp48_mem_id(running_device *device);
void hp48_mem_crc(running_device *device, int address, int data);
void hp48_rsi(running_device *device);

uint8_t hp48_io_r(address_space *space, offs_t offset);
void hp48_io_w(address_space *space, offs_t offset, uint8_t data);
uint8_t hp48_bank_r(address_space *space, offs_t offset);

void hp48_update_annunciators(running_machine *machine);
// The serial devices hand a byte to the calculator.
void hp48_rs232_start_recv_byte(running_machine *machine, uint8_t data);

// The card device.
void hp48_port_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define HP48_PORT hp48_port_get_info

/* ----- video ----- */

void palette_init_hp48(running_machine *machine, const uint8_t *color_prom);
uint32_t video_update_hp48(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
