// comquest.cpp - the ComQuest Plus (German), set up as a frame: a 6805 on a
// 512 KB ROM, a 256 x 128 monochrome LCD and ten key rows. Nothing reads the
// keys, the LCD draws nothing and the upper half is RAM that keeps no writes.
//
//   0000-7FFF ROM ("maincpu"), 8000-FFFF RAM, writes ignored
//
// Its files:
//   tests  tests/drux/drivers/test_comquest.cpp
#include "drux/drivers/comquest.h"

#include "drux/drivers/hobbykeys.h"
#include "emu/cpu/m6805/m6805.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

// Describes a machine almost wholly through tables. The driver record at the end names the
// configuration, the input ports and the ROM set; the configuration names the address map, the CPU
// settings, the character decode and the callbacks for reset and video. Those callbacks hold no
// state: two have empty bodies and the update returns a constant. The one dump is loaded twice, as
// CPU code and as the graphics region that the character layout cuts up, and the CPU's map reaches
// just the first 32 KB of it.
void comquest_machine_reset(running_machine *) {}

// Passed by name to the m6805 core in the configuration below, so the element type and order have
// to stay what that core reads from its device configuration.
const uint16_t comquest_cpu_config[] = { 0xffff };

} // anonymous namespace

// Allocates nothing, since the update below needs no bitmap or video memory of its own. Both stand
// outside the anonymous namespace because the header declares them for use elsewhere.
void comquest_video_start(running_machine *) {}

// The bitmap stays as it was handed in, and the result is the same whatever the screen, bitmap or
// clip rectangle.
uint32_t comquest_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

// clang-format off
static ADDRESS_MAP_START(comquest_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_ROM
	AM_RANGE(0x8000, 0xffff) AM_READ_TYPE(MAP_HANDLER_RAM) AM_WRITENOP
ADDRESS_MAP_END

INPUT_PORTS_START(comquest)
	PORT_START("in0")
	PORT_BIT(0x01, 0, KEYBOARD) PORT_NAME("EIN")
	HOBBY_KEY_HI(0x02, "Esc", ESC)
	HOBBY_KEY_HI(0x04, "F1", F1)
	HOBBY_KEY_HI(0x08, "F2", F2)
	HOBBY_KEY_HI(0x10, "F3", F3)
	HOBBY_KEY_HI(0x20, "F4", F4)
	HOBBY_KEY_HI(0x40, "F5", F5)
	HOBBY_KEY_HI(0x80, "F6", F6)
	PORT_START("in1")
	HOBBY_KEY_HI(0x01, "F7", F7)
	HOBBY_KEY_HI(0x02, "F8", F8)
	HOBBY_KEY_HI(0x04, "F9", F9)
	HOBBY_KEY_HI(0x08, "Druck", PRTSCR)
	PORT_BIT(0x10, 0, KEYBOARD) PORT_NAME("AUS")
	HOBBY_KEY_HI(0x20, "1          !", 1)
	HOBBY_KEY_HI(0x40, "2          \"", 2)
	HOBBY_KEY_HI(0x80, "3          Paragraph", 3)
	PORT_START("in2")
	HOBBY_KEY_HI(0x01, "4          $", 4)
	HOBBY_KEY_HI(0x02, "5          %%", 5)
	HOBBY_KEY_HI(0x04, "6          &", 6)
	HOBBY_KEY_HI(0x08, "7          /", 7)
	HOBBY_KEY_HI(0x10, "8          (", 8)
	HOBBY_KEY_HI(0x20, "9          )", 9)
	HOBBY_KEY_HI(0x40, "0          =", 0)
	HOBBY_KEY_HI(0x80, "sharp-s    ?", EQUALS)
	PORT_START("in3")
	HOBBY_KEY_HI(0x01, "acute", MINUS)
	HOBBY_KEY_HI(0x02, "delete", BACKSPACE)
	HOBBY_KEY_HI(0x04, "tab", TAB)
	HOBBY_KEY_HI(0x08, "Q", Q)
	HOBBY_KEY_HI(0x10, "W", W)
	HOBBY_KEY_HI(0x20, "E", E)
	HOBBY_KEY_HI(0x40, "R", R)
	HOBBY_KEY_HI(0x80, "T          +", T)
	PORT_START("in4")
	HOBBY_KEY_HI(0x01, "Z          -", Y)
	HOBBY_KEY_HI(0x02, "U          4", U)
	HOBBY_KEY_HI(0x04, "I          5", I)
	HOBBY_KEY_HI(0x08, "O          6", O)
	HOBBY_KEY_HI(0x10, "P", P)
	HOBBY_KEY_HI(0x20, "Diaresis-U", OPENBRACE)
	HOBBY_KEY_HI(0x40, "+          *", CLOSEBRACE)
	HOBBY_KEY_HI(0x80, "capslock", CAPSLOCK)
	PORT_START("in5")
	HOBBY_KEY_HI(0x01, "A", A)
	HOBBY_KEY_HI(0x02, "S", S)
	HOBBY_KEY_HI(0x04, "D", D)
	HOBBY_KEY_HI(0x08, "F", F)
	HOBBY_KEY_HI(0x10, "G          mul", G)
	HOBBY_KEY_HI(0x20, "H          div", H)
	HOBBY_KEY_HI(0x40, "J          1", J)
	HOBBY_KEY_HI(0x80, "K          2", K)
	PORT_START("in6")
	HOBBY_KEY_HI(0x01, "L          3", L)
	PORT_BIT(0x02, 0, KEYBOARD) PORT_NAME("Diaresis-O")
	PORT_BIT(0x04, 0, KEYBOARD) PORT_NAME("Diaresis-A")
	HOBBY_KEY_HI(0x08, "Enter", ENTER)
	HOBBY_KEY_HI(0x10, "left-shift", LSHIFT)
	HOBBY_KEY_HI(0x20, "Y", Z)
	HOBBY_KEY_HI(0x40, "X", X)
	HOBBY_KEY_HI(0x80, "C", C)
	PORT_START("in7")
	HOBBY_KEY_HI(0x01, "V", V)
	HOBBY_KEY_HI(0x02, "B          root", B)
	HOBBY_KEY_HI(0x04, "N          square", N)
	HOBBY_KEY_HI(0x08, "M", M)
	HOBBY_KEY_HI(0x10, ",          ;", COMMA)
	HOBBY_KEY_HI(0x20, ".          :", STOP)
	HOBBY_KEY_HI(0x40, "-          _", SLASH)
	HOBBY_KEY_HI(0x80, "right-shift", RSHIFT)
	PORT_START("in8")
	HOBBY_KEY_HI(0x01, "Entf", DEL)
	HOBBY_KEY_HI(0x02, "Strg", LCONTROL) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
	HOBBY_KEY_HI(0x04, "Alt", LALT) PORT_CODE(KEYCODE(ITEM_ID_RALT))
	PORT_BIT(0x08, 0, KEYBOARD) PORT_NAME("AC")
	HOBBY_KEY_HI(0x10, "Space", SPACE)
	HOBBY_KEY_HI(0x20, "Spieler    left", LEFT)
	HOBBY_KEY_HI(0x40, "Stufe      up", UP)
	HOBBY_KEY_HI(0x80, "Antwort    down", DOWN)
	PORT_START("in9")
	HOBBY_KEY_HI(0x01, "           right", RIGHT)
INPUT_PORTS_END
// clang-format on

// 8 x 8 one-plane characters, eight bytes each, bit 7 leftmost
static const gfx_layout comquest_charlayout = {
	8, 8, 2048, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	8 * 8, nullptr, nullptr
};

// The layout takes 2048 characters of 64 bits, so the decode covers the first 16 KB of "gfx1".
// Character 5, for example, starts at bit 320, which is byte 40. The entry with null pointers ends
// the list and has to stay last.
static const gfx_decode_entry comquest_gfxdecode[] = { { "gfx1", 0, &comquest_charlayout, 0, 2, 0, 0 },
	                                                   { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// The vertical blank is 2500 microseconds, about 2.5 ms of a 33.3 ms frame. The division comes
// before the multiplication because 10^18 times 2500 would not fit in 64 bits, while 10^12 times
// 2500 does. The visible area has inclusive bounds, so 0 to 255 and 0 to 127 cover the full 256 x
// 128 screen. Two palette entries are enough for one-plane characters.
MCONFIG_START(comquest_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6805_get_info, 4000000)
	MCONFIG_DEVICE_CONFIG(comquest_cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, comquest_mem)
	MCONFIG_MACHINE_RESET(comquest_machine_reset)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_RATE(30)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(256, 128)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 127)
	MCONFIG_GFXDECODE(comquest_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(comquest_video_start)
	MCONFIG_VIDEO_UPDATE(comquest_video_update)
MCONFIG_END

ROM_START(comquest)
	ROM_REGION(0x100000, "maincpu", 0)
	ROM_LOAD("comquest.bin", 0x00000, 0x80000, "c:2bf4b1a8#s:8d1821cbde37cca2055b18df001438f7d138a8c1#")
	ROM_REGION(0x80000, "gfx1", 0)
	ROM_LOAD("comquest.bin", 0x00000, 0x80000, "c:2bf4b1a8#s:8d1821cbde37cca2055b18df001438f7d138a8c1#")
ROM_END

extern const game_driver driver_comquest;
// The extern declaration just above gives this const object external linkage; without it the name
// would be local to this file and a driver list elsewhere could not link to it. The "0" stands
// where a clone would name its parent set.
const game_driver driver_comquest = { "src/drux/drivers/comquest.cpp", "0", "comquest", "ComQuest Plus (German)", "1995",
	                                  "Data Concepts", comquest_machine_config, INPUT_PORTS_NAME(comquest), nullptr,
	                                  ROM_NAME(comquest), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
