// pc_standins.cpp - least stand-ins for the boards and cards of the PC
// records that are built later: video fragments with a screen that draws
// nothing, port handlers reading 0xFF (on every lane) and ignoring writes,
// and start-up routines that do only what the machine needs to run.
#include "drux/machine/pc_standins.h"

#include "drux/devices/druxram.h"
#include "drux/video/blankscreen.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"

// Port handlers that read 0xFF on every lane and ignore writes, and a video
// fragment of a screen that draws nothing.
#define PC_STANDIN_R8(name) \
	uint8_t name(address_space *, offs_t) { return 0xff; }
#define PC_STANDIN_W8(name) \
	void name(address_space *, offs_t, uint8_t) {}
#define PC_STANDIN_R16(name) \
	uint16_t name(address_space *, offs_t, uint16_t) { return 0xffff; }
#define PC_STANDIN_W16(name) \
	void name(address_space *, offs_t, uint16_t, uint16_t) {}
#define PC_STANDIN_SCREEN(name) \
	MCONFIG_START(name) \
		MCONFIG_INCLUDE(text_screen_640x200) \
		MCONFIG_VIDEO_UPDATE(video_update_blank) \
	MCONFIG_END

/* ----- PCjr: keyboard, NMI, cartridges and machine start ----- */

const ppi8255_interface pcjr_ppi8255_interface = {
	DEVCB_HANDLER(pc_ppi_ff_r), DEVCB_HANDLER(pc_ppi_ff_r), DEVCB_HANDLER(pc_ppi_ff_r),
	DEVCB_HANDLER(pc_ppi_nop_w), DEVCB_HANDLER(pc_ppi_nop_w), DEVCB_HANDLER(pc_ppi_nop_w),
};

void pcjr_driver_init(running_machine *machine)
{
	pc_common_init(machine, 0, nullptr, pc_irq_line_w);
}

// The video window 0xB8000 shows the top 32 KiB of the first 128 KiB of RAM.
void pcjr_machine_start(running_machine *machine)
{
	pc_machine_start(machine);
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	if (ram != nullptr && druxram_get_size(ram) >= 0x20000)
		memory_set_bankptr(machine, "bank14", druxram_get_ptr(ram) + 0x18000);
}

void pcjr_machine_reset(running_machine *machine)
{
	pc_machine_reset(machine);
}

void pcjr_frame_poll(running_device *)
{
}

PC_STANDIN_R8(pcjr_nmi_enable_r)

/* ----- Amstrad and Tandy 1000 system ports ----- */

PC_STANDIN_W8(tandy1000_pio_w)
PC_STANDIN_R16(pc1640_16le_port60_r)
PC_STANDIN_W16(pc1640_16le_port60_w)
PC_STANDIN_R16(pc1640_16le_mouse_x_r)
PC_STANDIN_W16(pc1640_16le_mouse_x_w)
PC_STANDIN_R16(pc1640_16le_mouse_y_r)
PC_STANDIN_W16(pc1640_16le_mouse_y_w)
PC_STANDIN_R16(pc1640_16le_port378_r)
PC_STANDIN_R16(pc200_16le_port378_r)
PC_STANDIN_R16(pc200_16le_port278_r)
PC_STANDIN_R16(pc1640_16le_port278_r)
PC_STANDIN_R16(pc1640_16le_port4278_r)

/* ----- EuroPC system controller and the clock card ----- */

void europc_driver_init(running_machine *machine)
{
	pc_common_init(machine, 0, nullptr, pc_irq_line_w);
}

PC_STANDIN_R8(europc_pio_r)
PC_STANDIN_W8(europc_pio_w)
PC_STANDIN_R8(europc_jim_r)
PC_STANDIN_W8(europc_jim_w)
PC_STANDIN_R8(europc_jim2_r)

void europc_rtc_nvram_handler(running_machine *, _voxa_file *, int)
{
}

void pc_rtc_init(running_machine *)
{
}

PC_STANDIN_R8(pc_rtc_r)
PC_STANDIN_W8(pc_rtc_w)
PC_STANDIN_R16(pc16le_rtc_r)
PC_STANDIN_W16(pc16le_rtc_w)

/* ----- Tandy 1000 and PCjr video ----- */

PC_STANDIN_SCREEN(pcvideo_pcjr)
PC_STANDIN_SCREEN(pcvideo_t1000)
PC_STANDIN_R8(pc_t1t_videoram_r)
PC_STANDIN_R8(pc_T1T_r)
PC_STANDIN_W8(pc_T1T_w)
PC_STANDIN_W8(pc_pcjr_w)

/* ----- Tandy 1000 system registers and serial EEPROM ----- */

PC_STANDIN_R8(tandy1000_pio_r)
PC_STANDIN_R8(pc_t1t_p37x_r)
PC_STANDIN_W8(pc_t1t_p37x_w)
PC_STANDIN_R16(tandy1000_bank_r)
PC_STANDIN_W16(tandy1000_bank_w)

void tandy1000_nvram_handler(running_machine *, _voxa_file *, int)
{
}

// The ROM window 0xE0000 shows the image's first 64 KiB.
void tandy1000rl_machine_reset(running_machine *machine)
{
	pc_machine_reset(machine);
	if (uint8_t *rom = memory_region_base(machine, "maincpu"))
		memory_set_bankptr(machine, "bank11", rom);
}

/* ----- EGA ----- */

PC_STANDIN_SCREEN(pcvideo_ega_standin)

/* ----- game port ----- */

PC_STANDIN_R8(pc_JOY_r)
PC_STANDIN_W8(pc_JOY_w)
PC_STANDIN_R16(pc16le_JOY_r)
PC_STANDIN_W16(pc16le_JOY_w)

/* ----- turbo switch: the CPU keeps its full clock ----- */

void pc_turbo_setup(running_machine *, running_device *, const char *, int, double, double)
{
}
