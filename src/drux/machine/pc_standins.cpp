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

uint8_t pcjr_nmi_enable_r(address_space *, offs_t)
{
	return 0xff;
}

/* ----- Amstrad and Tandy 1000 system ports ----- */

void tandy1000_pio_w(address_space *, offs_t, uint8_t)
{
}

uint16_t pc1640_16le_port60_r(address_space *, offs_t, uint16_t)
{
	return 0xffff;
}

void pc1640_16le_port60_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

uint16_t pc1640_16le_mouse_x_r(address_space *, offs_t, uint16_t)
{
	return 0xffff;
}

void pc1640_16le_mouse_x_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

uint16_t pc1640_16le_mouse_y_r(address_space *, offs_t, uint16_t)
{
	return 0xffff;
}

void pc1640_16le_mouse_y_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

uint16_t pc1640_16le_port378_r(address_space *, offs_t, uint16_t)
{
	return 0xffff;
}

uint16_t pc200_16le_port378_r(address_space *, offs_t, uint16_t)
{
	return 0xffff;
}

uint16_t pc200_16le_port278_r(address_space *, offs_t, uint16_t)
{
	return 0xffff;
}

uint16_t pc1640_16le_port278_r(address_space *, offs_t, uint16_t)
{
	return 0xffff;
}

uint16_t pc1640_16le_port4278_r(address_space *, offs_t, uint16_t)
{
	return 0xffff;
}

/* ----- EuroPC system controller and the clock card ----- */

void europc_driver_init(running_machine *machine)
{
	pc_common_init(machine, 0, nullptr, pc_irq_line_w);
}

uint8_t europc_pio_r(address_space *, offs_t)
{
	return 0xff;
}

void europc_pio_w(address_space *, offs_t, uint8_t)
{
}

uint8_t europc_jim_r(address_space *, offs_t)
{
	return 0xff;
}

void europc_jim_w(address_space *, offs_t, uint8_t)
{
}

uint8_t europc_jim2_r(address_space *, offs_t)
{
	return 0xff;
}

void europc_rtc_nvram_handler(running_machine *, _voxa_file *, int)
{
}

void pc_rtc_init(running_machine *)
{
}

uint8_t pc_rtc_r(address_space *, offs_t)
{
	return 0xff;
}

void pc_rtc_w(address_space *, offs_t, uint8_t)
{
}

uint16_t pc16le_rtc_r(address_space *, offs_t, uint16_t)
{
	return 0xffff;
}

void pc16le_rtc_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

/* ----- PC1512 video ----- */

MCONFIG_START(pcvideo_pc1512)
	MCONFIG_INCLUDE(text_screen_640x200)
	MCONFIG_VIDEO_UPDATE(video_update_blank)
MCONFIG_END

void pc1512_videoram16le_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

uint16_t pc1512_16le_r(address_space *, offs_t, uint16_t)
{
	return 0xffff;
}

void pc1512_16le_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

/* ----- Amstrad AGA (EuroPC, PC200 family) ----- */

MCONFIG_START(pcvideo_aga)
	MCONFIG_INCLUDE(text_screen_640x200)
	MCONFIG_VIDEO_UPDATE(video_update_blank)
MCONFIG_END

MCONFIG_START(pcvideo_pc200)
	MCONFIG_INCLUDE(text_screen_640x200)
	MCONFIG_VIDEO_UPDATE(video_update_blank)
MCONFIG_END

uint8_t pc_aga_videoram_r(address_space *, offs_t)
{
	return 0xff;
}

void pc_aga_videoram_w(address_space *, offs_t, uint8_t)
{
}

uint16_t pc200_videoram16le_r(address_space *, offs_t, uint16_t)
{
	return 0xffff;
}

void pc200_videoram16le_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

/* ----- Tandy 1000 and PCjr video ----- */

MCONFIG_START(pcvideo_pcjr)
	MCONFIG_INCLUDE(text_screen_640x200)
	MCONFIG_VIDEO_UPDATE(video_update_blank)
MCONFIG_END

MCONFIG_START(pcvideo_t1000)
	MCONFIG_INCLUDE(text_screen_640x200)
	MCONFIG_VIDEO_UPDATE(video_update_blank)
MCONFIG_END

uint8_t pc_t1t_videoram_r(address_space *, offs_t)
{
	return 0xff;
}

uint8_t pc_T1T_r(address_space *, offs_t)
{
	return 0xff;
}

void pc_T1T_w(address_space *, offs_t, uint8_t)
{
}

void pc_pcjr_w(address_space *, offs_t, uint8_t)
{
}

/* ----- Tandy 1000 system registers and serial EEPROM ----- */

uint8_t tandy1000_pio_r(address_space *, offs_t)
{
	return 0xff;
}

uint8_t pc_t1t_p37x_r(address_space *, offs_t)
{
	return 0xff;
}

void pc_t1t_p37x_w(address_space *, offs_t, uint8_t)
{
}

uint16_t tandy1000_bank_r(address_space *, offs_t, uint16_t)
{
	return 0xffff;
}

void tandy1000_bank_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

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

MCONFIG_START(pcvideo_ega)
	MCONFIG_INCLUDE(text_screen_640x200)
	MCONFIG_VIDEO_UPDATE(video_update_blank)
MCONFIG_END

/* ----- game port ----- */

uint8_t pc_JOY_r(address_space *, offs_t)
{
	return 0xff;
}

void pc_JOY_w(address_space *, offs_t, uint8_t)
{
}

uint16_t pc16le_JOY_r(address_space *, offs_t, uint16_t)
{
	return 0xffff;
}

void pc16le_JOY_w(address_space *, offs_t, uint16_t, uint16_t)
{
}

/* ----- turbo switch: the CPU keeps its full clock ----- */

void pc_turbo_setup(running_machine *, running_device *, const char *, int, double, double)
{
}
