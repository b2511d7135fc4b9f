// gp32.cpp - the GP32 handheld: its record, bus map, buttons, ROM set and
// machine configuration. The peripherals are machine/gp32.cpp, the LCD
// video/gp32.cpp.
#include "drux/drivers/gp32.h"

#include "drux/machine/smartmed.h"
#include "emu/cpu/arm7/arm7.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/render.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/video.h"

/* ----- address map ----- */

#define GP32_REGS(base, words, name) AM_RANGE(base, (base) + 4 * (words) - 1) AM_READWRITE(s3c240x_##name##_r, s3c240x_##name##_w)

// clang-format off
static ADDRESS_MAP_START(gp32_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x0007ffff) AM_ROM
	AM_RANGE(0x0c000000, 0x0c7fffff) AM_RAM AM_BASE(&gp32_ram)
	GP32_REGS(0x14000000, 15, memcon)
	GP32_REGS(0x14200000, 23, usb_host)
	GP32_REGS(0x14400000, 6, irq)
	GP32_REGS(0x14600000, 31, dma)
	GP32_REGS(0x14800000, 6, clkpow)
	GP32_REGS(0x14a00000, 256, lcd)
	GP32_REGS(0x14a00400, 256, lcd_palette)
	GP32_REGS(0x15000000, 11, uart_0)
	GP32_REGS(0x15004000, 11, uart_1)
	GP32_REGS(0x15100000, 17, pwm)
	GP32_REGS(0x15200140, 47, usb_device)
	GP32_REGS(0x15300000, 3, watchdog)
	GP32_REGS(0x15400000, 4, iic)
	GP32_REGS(0x15508000, 5, iis)
	GP32_REGS(0x15600000, 23, gpio)
	GP32_REGS(0x15700040, 19, rtc)
	GP32_REGS(0x15800000, 2, adc)
	GP32_REGS(0x15900000, 6, spi)
	GP32_REGS(0x15a00000, 16, mmc)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(gp32)
	PORT_START("IN0")
	PORT_BIT(0x0100, 0x0100, JOYSTICK_LEFT) PORT_PLAYER(1)
	PORT_BIT(0x0200, 0x0200, JOYSTICK_DOWN) PORT_PLAYER(1)
	PORT_BIT(0x0400, 0x0400, JOYSTICK_RIGHT) PORT_PLAYER(1)
	PORT_BIT(0x0800, 0x0800, JOYSTICK_UP) PORT_PLAYER(1)
	PORT_BIT(0x1000, 0x1000, BUTTON3) PORT_NAME("L") PORT_PLAYER(1)
	PORT_BIT(0x2000, 0x2000, BUTTON2) PORT_NAME("B") PORT_PLAYER(1)
	PORT_BIT(0x4000, 0x4000, BUTTON1) PORT_NAME("A") PORT_PLAYER(1)
	PORT_BIT(0x8000, 0x8000, BUTTON4) PORT_NAME("R") PORT_PLAYER(1)
	PORT_START("IN1")
	PORT_BIT(0x40, 0x40, START) PORT_NAME("START") PORT_PLAYER(1)
	PORT_BIT(0x80, 0x80, SELECT) PORT_NAME("SELECT") PORT_PLAYER(1)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(gp32_machine_config)
	MCONFIG_CPU_ADD("maincpu", arm9_get_info, 40000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, gp32_map)

	MCONFIG_MACHINE_START(gp32_machine_start)
	MCONFIG_MACHINE_RESET(gp32_machine_reset)
	MCONFIG_NVRAM_HANDLER(gp32_nvram_handler)

	MCONFIG_PALETTE_LENGTH(32768)
	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(240, 320)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 239, 0, 319)
	MCONFIG_DEFAULT_LAYOUT(layout_lcd_rot)
	MCONFIG_VIDEO_START(gp32_video_start)
	MCONFIG_VIDEO_UPDATE(gp32_video_update)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("dac1", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "lspeaker", 1.0)
	MCONFIG_SOUND_ADD("dac2", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "rspeaker", 1.0)

	MCONFIG_SMARTMEDIA_ADD("smartmedia")
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(gp32)
	ROM_REGION(0x80000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "157e", "Firmware 1.5.7 (English)")
	ROMX_LOAD("gp32157e.bin", 0, 0x80000, CRC(b1e35643), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "100k", "Firmware 1.0.0 (Korean)")
	ROMX_LOAD("gp32100k.bin", 0, 0x80000, CRC(d9925ac9), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "156k", "Firmware 1.5.6 (Korean)")
	ROMX_LOAD("gp32156k.bin", 0, 0x80000, CRC(667fb1c8), ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "166m", "Firmware 1.6.6 (European)")
	ROMX_LOAD("gp32166m.bin", 0, 0x80000, CRC(4548a840), ROM_BIOS(4))
	ROM_SYSTEM_BIOS(4, "mfv2", "Multi Firmware V2")
	ROMX_LOAD("gp32mfv2.bin", 0, 0x80000, CRC(7ddaaaeb), ROM_BIOS(5))
ROM_END

/* ----- system record ----- */

extern const game_driver driver_gp32;
// The init slot is null because setup runs through the start and reset handlers named in the
// machine configuration. The screen is configured as a 240 x 320 portrait bitmap, and ORIENT_270
// turns it a quarter turn for display, so the video code works in unrotated coordinates; the
// orientation and the screen size have to change together. The ROM set offers five firmware images
// for the same 80000 bytes, one loaded at a time. Each ROM_BIOS number is one above its
// ROM_SYSTEM_BIOS index, so index 0 pairs with ROM_BIOS(1), and a new image must keep that step.
const game_driver driver_gp32 = { "src/drux/drivers/gp32.cpp", "0", "gp32", "GP32", "2001", "Game Park Holdings",
	                              gp32_machine_config, INPUT_PORTS_NAME(gp32), nullptr, ROM_NAME(gp32), nullptr,
	                              ORIENT_270 | GAME_NOT_WORKING | GAME_NO_SOUND };
