// pc_standins.h - least stand-ins for the PC records' boards and cards that
// are not built yet: each video fragment a screen that draws nothing, each
// port handler reading 0xFF and ignoring writes, each routine doing only
// what the machine needs to start (src/drux/machine/pc_standins.cpp).
#pragma once

#include "drux/drivers/pc.h"
#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "emu/machine/ppi8255.h"
#include "emu/mconfig.h"
#include "emu/memory.h"

#include <cstdint>

// Gives drivers the names they need for address maps, machine configurations and start-up, with
// almost no behaviour behind them. The port handlers share no state: a write is dropped, so it can
// never change what a later read returns. The start-up and reset routines pass on to the common PC
// routines, and two of them also point a memory bank at RAM or ROM. The screens come from one text
// screen configuration with a blank update.
struct _voxa_file;

/* ----- PCjr ----- */
extern const ppi8255_interface pcjr_ppi8255_interface;
// Hands pc_irq_line_w to pc_common_init as its interrupt line handler; europc_driver_init makes
// the same call.
void pcjr_driver_init(running_machine *machine);
// Runs pc_machine_start, then points "bank14" at RAM offset 0x18000. That is done only with a RAM
// device of at least 0x20000 bytes, because the 32 KB window ends exactly there (0x18000 +
// 0x8000); with less RAM the bank is left alone.
void pcjr_machine_start(running_machine *machine);
// Adds nothing to pc_machine_reset; the bank set at machine start is not touched.
void pcjr_machine_reset(running_machine *machine);
// Does nothing, so no keyboard data arrives through it.
void pcjr_frame_poll(running_device *device);
uint8_t pcjr_nmi_enable_r(address_space *space, offs_t offset);

/* ----- Amstrad and Tandy 1000 system ports ----- */
void tandy1000_pio_w(address_space *space, offs_t offset, uint8_t data);
// The 16-bit readers ignore mem_mask and return 0xFFFF even when one lane is asked for; the caller
// has to pick its byte.
uint16_t pc1640_16le_port60_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc1640_16le_port60_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t pc1640_16le_mouse_x_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc1640_16le_mouse_x_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t pc1640_16le_mouse_y_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc1640_16le_mouse_y_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t pc1640_16le_port378_r(address_space *space, offs_t offset, uint16_t mem_mask);
uint16_t pc200_16le_port378_r(address_space *space, offs_t offset, uint16_t mem_mask);
uint16_t pc200_16le_port278_r(address_space *space, offs_t offset, uint16_t mem_mask);
uint16_t pc1640_16le_port278_r(address_space *space, offs_t offset, uint16_t mem_mask);
uint16_t pc1640_16le_port4278_r(address_space *space, offs_t offset, uint16_t mem_mask);

/* ----- EuroPC and the clock card ----- */
void europc_driver_init(running_machine *machine);
uint8_t europc_pio_r(address_space *space, offs_t offset);
void europc_pio_w(address_space *space, offs_t offset, uint8_t data);
uint8_t europc_jim_r(address_space *space, offs_t offset);
void europc_jim_w(address_space *space, offs_t offset, uint8_t data);
uint8_t europc_jim2_r(address_space *space, offs_t offset);
// Neither reads nor writes the file, whichever way read_or_write points, so no settings are kept
// between runs.
void europc_rtc_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);
// Sets up no clock; pc_rtc_r answers 0xFF at every offset.
void pc_rtc_init(running_machine *machine);
uint8_t pc_rtc_r(address_space *space, offs_t offset);
void pc_rtc_w(address_space *space, offs_t offset, uint8_t data);
uint16_t pc16le_rtc_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc16le_rtc_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

/* ----- Tandy 1000 and PCjr video ----- */
extern const machine_config_token pcvideo_pcjr[];
extern const machine_config_token pcvideo_t1000[];
uint8_t pc_t1t_videoram_r(address_space *space, offs_t offset);
uint8_t pc_T1T_r(address_space *space, offs_t offset);
void pc_T1T_w(address_space *space, offs_t offset, uint8_t data);
void pc_pcjr_w(address_space *space, offs_t offset, uint8_t data);

/* ----- Tandy 1000 system registers and serial EEPROM ----- */
uint8_t tandy1000_pio_r(address_space *space, offs_t offset);
uint8_t pc_t1t_p37x_r(address_space *space, offs_t offset);
void pc_t1t_p37x_w(address_space *space, offs_t offset, uint8_t data);
uint16_t tandy1000_bank_r(address_space *space, offs_t offset, uint16_t mem_mask);
void tandy1000_bank_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
// Like the EuroPC handler, leaves the file untouched in both directions.
void tandy1000_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);
// After the common reset, points "bank11" at the start of region "maincpu" on every reset; without
// that region the bank is left as it was.
void tandy1000rl_machine_reset(running_machine *machine);

/* ----- EGA ----- */
extern const machine_config_token pcvideo_ega_standin[];

/* ----- game port ----- */
uint8_t pc_JOY_r(address_space *space, offs_t offset);
void pc_JOY_w(address_space *space, offs_t offset, uint8_t data);
uint16_t pc16le_JOY_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc16le_JOY_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

/* ----- turbo switch ----- */
void pc_turbo_setup(running_machine *machine, running_device *cpu, const char *port, int mask, double off_speed,
                    double on_speed);
