// cybiko.cpp - the Cybiko handhelds: an H8/3002 with an HD66421 LCD
// (160 x 100, four greys), a PCF8593 clock on port pins, AT45DB041 serial
// and/or SST39VF020 parallel flash, a keyboard matrix read through its
// address lines and a piezo speaker. The boot ROM sits at 0 (vectors first).
//
//   cybikov1: RAM 200000 (512 KB, mirrored to 3FFFFF), LCD 600000, keys E00000-E07FFF
//   cybikov2: flash2 100000-1FFFFF, RAM 200000, LCD 600000, keys E00000-FFDBFF
//   cybikoxt: LCD 100000, 200000 logged, RAM 400000 (2 MB), flash2 600000-67FFFF
//             (its 256 KB twice), 7FF800 identification words, keys E00000-FFDBFF
#include "drux/drivers/cybiko.h"

#include "drux/devices/druxram.h"
#include "drux/machine/pcf8593.h"
#include "drux/video/hd66421.h"
#include "emu/cpu/h83002/h83002.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/at45dbxx.h"
#include "emu/machine/sst39vfx.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/video.h"

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(cybikov1_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x007fff) AM_ROM
	AM_RANGE(0x600000, 0x600001) AM_READWRITE(cybiko_lcd_r, cybiko_lcd_w)
	AM_RANGE(0xe00000, 0xe07fff) AM_READ(cybiko_key_r)
ADDRESS_MAP_END

static ADDRESS_MAP_START(cybikov2_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x007fff) AM_ROM
	AM_RANGE(0x100000, 0x13ffff) AM_MIRROR(0x0c0000) AM_READ_BANK("bank2")
	AM_RANGE(0x600000, 0x600001) AM_READWRITE(cybiko_lcd_r, cybiko_lcd_w)
	AM_RANGE(0xe00000, 0xffdbff) AM_READ(cybiko_key_r)
ADDRESS_MAP_END

static ADDRESS_MAP_START(cybikoxt_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x007fff) AM_ROM
	AM_RANGE(0x100000, 0x100001) AM_READWRITE(cybiko_lcd_r, cybiko_lcd_w)
	AM_RANGE(0x200000, 0x200003) AM_WRITE(cybiko_unk1_w)
	AM_RANGE(0x600000, 0x63ffff) AM_MIRROR(0x040000) AM_READ_BANK("bank2")
	AM_RANGE(0x7ff800, 0x7fffff) AM_READ(cybiko_unk2_r)
	AM_RANGE(0xe00000, 0xffdbff) AM_READ(cybiko_key_r)
ADDRESS_MAP_END

static ADDRESS_MAP_START(cybikov1_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0xfffe40, 0xffffff) AM_READWRITE(cybikov1_io_reg_r, cybikov1_io_reg_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(cybikov2_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0xfffe40, 0xffffff) AM_READWRITE(cybikov2_io_reg_r, cybikov2_io_reg_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(cybikoxt_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0xfffe40, 0xffffff) AM_READWRITE(cybikoxt_io_reg_r, cybikoxt_io_reg_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define CY_KEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
// a key named by what it types
#define CY_PLAIN(mask, item, ...) PORT_BIT(mask, mask, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define CY_NOKEY(mask, ...)       PORT_BIT(mask, mask, KEYBOARD) __VA_ARGS__
#define CY_NC(mask)               PORT_BIT(mask, mask, UNUSED)
#define CY_CH(c)                  PORT_CHAR(c)
#define CY_CH2(c, shifted)        PORT_CHAR(c) PORT_CHAR(shifted)
#define CY_LETTER(mask, upper)    CY_PLAIN(mask, upper, CY_CH2(#upper[0] + ('a' - 'A'), #upper[0]))

// clang-format off
INPUT_PORTS_START(cybiko)
	PORT_START("A1")
	CY_PLAIN(0x01, F7, CY_CH(UCHAR_KEY(F7))) CY_KEY(0x02, "Esc", ESC, CY_CH(27)) CY_KEY(0x04, "Del", DEL, CY_CH(UCHAR_KEY(DEL)))
	CY_KEY(0x08, "Left", LEFT, CY_CH(UCHAR_KEY(LEFT))) CY_LETTER(0x10, Q) CY_LETTER(0x20, A) CY_NOKEY(0x40, CY_CH('`'))
	CY_KEY(0x80, "Shift", LSHIFT, CY_CH(UCHAR_SHIFT_1))
	PORT_START("A2")
	CY_PLAIN(0x01, F6, CY_CH(UCHAR_KEY(F6))) CY_KEY(0x02, "Up", UP, CY_CH(UCHAR_KEY(UP)))
	CY_KEY(0x04, "As", INSERT, CY_CH(UCHAR_KEY(INSERT))) CY_PLAIN(0x08, 2, CY_CH2('2', '@'))
	CY_LETTER(0x10, W) CY_LETTER(0x20, S) CY_LETTER(0x40, Z) CY_KEY(0x80, "Fn", LCONTROL, CY_CH(UCHAR_SHIFT_2))
	PORT_START("A3")
	CY_PLAIN(0x01, F5, CY_CH(UCHAR_KEY(F5))) CY_PLAIN(0x02, F3, CY_CH(UCHAR_KEY(F3)))
	CY_PLAIN(0x04, SPACE, CY_CH(' ')) CY_PLAIN(0x08, 3, CY_CH2('3', '#'))
	CY_LETTER(0x10, E) CY_LETTER(0x20, D) CY_LETTER(0x40, X) CY_KEY(0x80, "Help", END, CY_CH(UCHAR_KEY(END)))
	PORT_START("A4")
	CY_PLAIN(0x01, F4, CY_CH(UCHAR_KEY(F4))) CY_PLAIN(0x02, 1, CY_CH2('1', '!')) CY_PLAIN(0x04, TAB, CY_CH(9))
	CY_PLAIN(0x08, 4, CY_CH2('4', '$')) CY_LETTER(0x10, R) CY_LETTER(0x20, F) CY_LETTER(0x40, C)
	CY_PLAIN(0x80, OPENBRACE, CY_CH2('[', '{'))
	PORT_START("A5")
	CY_KEY(0x01, "Right", RIGHT, CY_CH(UCHAR_KEY(RIGHT))) CY_KEY(0x02, "Down", DOWN, CY_CH(UCHAR_KEY(DOWN)))
	CY_KEY(0x04, "Select", HOME, CY_CH(UCHAR_KEY(HOME))) CY_PLAIN(0x08, 5, CY_CH2('5', '%'))
	CY_LETTER(0x10, T) CY_LETTER(0x20, G) CY_LETTER(0x40, V) CY_PLAIN(0x80, CLOSEBRACE, CY_CH2(']', '}'))
	PORT_START("A6")
	CY_PLAIN(0x01, F2, CY_CH(UCHAR_KEY(F2))) CY_PLAIN(0x02, COLON, CY_CH2(';', ':'))
	CY_PLAIN(0x04, ENTER, CY_CH(13)) CY_PLAIN(0x08, 6, CY_CH2('6', '^'))
	CY_LETTER(0x10, Y) CY_LETTER(0x20, H) CY_LETTER(0x40, B) CY_PLAIN(0x80, BACKSLASH, CY_CH2('\\', '|'))
	PORT_START("A7")
	CY_PLAIN(0x01, F1, CY_CH(UCHAR_KEY(F1))) CY_PLAIN(0x02, SLASH, CY_CH2('/', '?'))
	CY_KEY(0x04, "BkSp", BACKSPACE, CY_CH(8)) CY_PLAIN(0x08, 7, CY_CH2('7', '&'))
	CY_LETTER(0x10, U) CY_LETTER(0x20, J) CY_LETTER(0x40, N) CY_NC(0x80)
	PORT_START("A8")
	CY_PLAIN(0x01, MINUS, CY_CH2('-', '_')) CY_NOKEY(0x02, CY_CH2('.', '>'))
	CY_PLAIN(0x04, 0, CY_CH2('0', ')')) CY_PLAIN(0x08, 8, CY_CH2('8', '*'))
	CY_LETTER(0x10, I) CY_LETTER(0x20, K) CY_LETTER(0x40, M) CY_NC(0x80)
	PORT_START("A9")
	CY_PLAIN(0x01, QUOTE, CY_CH2('\'', '"')) CY_PLAIN(0x02, EQUALS, CY_CH2('=', '+'))
	CY_PLAIN(0x04, 9, CY_CH2('9', '(')) CY_LETTER(0x08, P) CY_LETTER(0x10, O) CY_LETTER(0x20, L)
	CY_PLAIN(0x40, COMMA, CY_CH2(',', '<')) CY_NC(0x80)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

static const sst39vfx_interface cybiko_sst39vfx_intf = { 16, 1 };

// Base for all three models: the other two include it first and then replace, add or remove parts
// by tag. Renaming "maincpu", "flash1", "speaker", "mono" or "druxram" here therefore breaks the
// later configurations, and any new device added here appears in them too. The visible area uses
// inclusive limits, so 0-159 and 0-99 cover the full 160 x 100 screen, and the four palette
// entries match the LCD's four greys. The RAM size is set here, but the address maps above hold no
// RAM range, so changing the size does not change those maps.
MCONFIG_START(cybikov1_machine_config)
	MCONFIG_CPU_ADD("maincpu", h8_3002_get_info, 11059200)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, cybikov1_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, cybikov1_io)
	MCONFIG_MACHINE_START(machine_start_cybikov1)
	MCONFIG_MACHINE_RESET(machine_reset_cybikov1)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(160, 100)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 159, 0, 99)
	MCONFIG_DEFAULT_LAYOUT(layout_lcd)
	MCONFIG_PALETTE_LENGTH(4)
	MCONFIG_PALETTE_INIT(palette_init_hd66421)
	MCONFIG_VIDEO_START(video_start_hd66421)
	MCONFIG_VIDEO_UPDATE(video_update_hd66421)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_PCF8593_ADD("rtc")
	MCONFIG_AT45DB041_ADD("flash1")

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("512K")
	MCONFIG_RAM_EXTRA_OPTIONS("1M")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(cybikov2_machine_config)
	MCONFIG_INCLUDE(cybikov1_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, cybikov2_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, cybikov2_io)
	MCONFIG_MACHINE_START(machine_start_cybikov2)
	MCONFIG_MACHINE_RESET(machine_reset_cybikov2)
	MCONFIG_SST39VF020_ADD("flash2", cybiko_sst39vfx_intf)
	MCONFIG_RAM_MODIFY("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("256K")
	MCONFIG_RAM_EXTRA_OPTIONS("512K,1M")
MCONFIG_END

MCONFIG_START(cybikoxt_machine_config)
	MCONFIG_INCLUDE(cybikov1_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(18432000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, cybikoxt_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, cybikoxt_io)
	MCONFIG_MACHINE_START(machine_start_cybikoxt)
	MCONFIG_MACHINE_RESET(machine_reset_cybikoxt)
	MCONFIG_DEVICE_REMOVE("flash1")
	MCONFIG_SST39VF020_ADD("flash2", cybiko_sst39vfx_intf)
	MCONFIG_DEVICE_REMOVE("speaker")
	MCONFIG_DEVICE_REMOVE("mono")
	MCONFIG_RAM_MODIFY("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("2M")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(cybikov1)
	ROM_REGION(0x8000, "maincpu", 0)
	ROM_LOAD("cyrom112.bin", 0, 0x8000, CRC(9e1f1a0f))
ROM_END

ROM_START(cybikov2)
	ROM_REGION(0x8000, "maincpu", 0)
	ROM_LOAD("cyrom117.bin", 0, 0x8000, CRC(268da7bf))
ROM_END

ROM_START(cybikoxt)
	ROM_REGION(0x8000, "maincpu", 0)
	ROM_LOAD("cyrom150.bin", 0, 0x8000, CRC(18b9b21f))
ROM_END

/* ----- system records ----- */

extern const game_driver driver_cybikov1;
// The parent "0" marks this as the head of the family; the two later records name it as their
// parent. The configuration, init function and ROM set belong together: the 32 KB image fills the
// "maincpu" region of 0x8000 bytes, which is exactly the ROM range 000000-007FFF in the address
// map. This model has the serial flash alone and a short key window, E00000-E07FFF. The input
// ports are shared by all three records, so a key changed there changes on each model; their bits
// are active low and read 1 at rest.
const game_driver driver_cybikov1 = { "src/drux/drivers/cybiko.cpp", "0", "cybikov1", "Cybiko Classic (V1)", "2000",
	                                  "Cybiko, Inc.", cybikov1_machine_config, INPUT_PORTS_NAME(cybiko), init_cybikov1,
	                                  ROM_NAME(cybikov1), nullptr, GAME_NOT_WORKING | GAME_IMPERFECT_SOUND };
// A const object at namespace scope has internal linkage in C++. Declaring it extern first gives
// the record external linkage, so that other source files can refer to it by name; without this
// line the definition below would be private to its own source file.
extern const game_driver driver_cybikov2;
// Keeps the serial flash of the first model and adds the parallel "flash2", which the CPU reads
// through bank2. The mirror 0x0c0000 repeats its 256 KB four times over 100000-1FFFFF: a read at
// 1C1234 drops those two bits and fetches the same word as 101234. The bank needs a base address
// before the CPU first reads that range, and the configuration itself gives it none. RAM defaults
// to 256 KB here, half the first model's size, with 512 KB and 1 MB as options, and the key window
// grows to end at FFDBFF.
const game_driver driver_cybikov2 = { "src/drux/drivers/cybiko.cpp", "cybikov1", "cybikov2", "Cybiko Classic (V2)",
	                                  "2000", "Cybiko, Inc.", cybikov2_machine_config, INPUT_PORTS_NAME(cybiko),
	                                  init_cybikov2, ROM_NAME(cybikov2), nullptr,
	                                  GAME_NOT_WORKING | GAME_IMPERFECT_SOUND };
// Needs the same declaration ahead of its definition. Its parent is the first model, not the
// second, which matches its configuration: that one also starts from the first model's and adds
// its own "flash2".
extern const game_driver driver_cybikoxt;
// The parallel flash takes over 600000, where the other models have the LCD, so the LCD moves to
// 100000. Mirror 0x040000 shows the flash twice: a read at 650000 fetches from 610000. "flash1" is
// removed, and so are "speaker" and "mono", which go together because the speaker is routed to
// "mono"; the GAME_NO_SOUND flag has to agree with that, where the other two records say
// GAME_IMPERFECT_SOUND. The null option list replaces the inherited "1M", leaving 2 MB as the one
// RAM size, and the CPU clock rises from 11059200 to 18432000 Hz.
const game_driver driver_cybikoxt = { "src/drux/drivers/cybiko.cpp", "cybikov1", "cybikoxt", "Cybiko Xtreme", "2001",
	                                  "Cybiko, Inc.", cybikoxt_machine_config, INPUT_PORTS_NAME(cybiko), init_cybikoxt,
	                                  ROM_NAME(cybikoxt), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
