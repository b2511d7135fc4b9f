// galeb.cpp - the Galeb: a 6502 at 1 MHz, 48 x 16 characters of 8 x 8 from
// the video RAM at 0xB000 (columns 15-62 of each 64-byte line), eight
// keyboard lines read at 0xBFE0-0xBFE7 and a DAC written at 0xBFE0.
//
// Its files:
//   tests  tests/drux/drivers/test_galeb.cpp
#include "emu/cpu/m6502/m6502.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

// The first byte of a 64-byte line that reaches the screen; bytes 0-14 and byte 63 are plain RAM
// to the picture. The last cell drawn is 64 * 15 + 15 + 47 = 1022, or 0xB3FE, just inside the 1 KB
// of video RAM.
const int GALEB_FIRST_COLUMN = 15;

// Filled in by AM_BASE in galeb_mem and not owned here. It points at the same memory the processor
// writes at 0xB000, so a changed character shows at the next screen update without a write
// handler.
uint8_t *galeb_video_ram;

// Keys are active low: a bit is 1 at rest and 0 while its key is held, and unused bits stay 1. An
// idle line therefore reads 0xFF, and with only "a" held (LINE1, bit 0x40) a read of 0xBFE1 gives
// 0xBF. Several keys on one line clear several bits at once.
uint8_t galeb_keyboard_r(address_space *space, offs_t offset)
{
	// The order is the address order, LINE0 at 0xBFE0 up to LINE7 at 0xBFE7, and the names must
	// match the PORT_START tags below.
	static const char *const lines[8] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7" };
	// The map passes offsets 0-7 only; the mask keeps the index inside the table even if the range
	// is widened or mirrored.
	return uint8_t(input_port_read(space->machine, lines[offset & 7]));
}

void galeb_dac_data_w(address_space *space, offs_t, uint8_t data)
{
	// The device is looked up by tag at each write, so no pointer has to be kept or set up at
	// start. The tag must match the one in galeb_machine_config.
	dac_data_w(machine_find_device(space->machine, "dac"), data);
}

// Redraws all 768 cells on each call, with no record of what changed. 48 cells of 8 dots by 16
// rows of 8 give the 384 x 128 of the screen configuration. For example, row 2, column 5 is byte
// 128 + 15 + 5 = 148, address 0xB094, drawn at x 40, y 16.
uint32_t galeb_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// Element 0 is the first entry of galeb_gfxdecode, so another entry put before it would change
	// the font.
	const gfx_element *gfx = screen->machine->gfx[0];
	// The RAM byte is the character code as it stands: the font has 256 characters, so each value
	// is valid and needs no mask. Opaque drawing writes the background dots too, which is why the
	// bitmap isn't cleared first.
	for (int row = 0; row < 16; row++)
		for (int column = 0; column < 48; column++)
			gfx_draw_opaque(bitmap, cliprect, gfx, galeb_video_ram[64 * row + GALEB_FIRST_COLUMN + column], 0, 0, 0,
			                8 * column, 8 * row);
	return 0;
}

// Nothing needs preparing: the address map supplies the video RAM pointer, and the handlers find
// their ports and the DAC by tag when they run.
void galeb_driver_init(running_machine *) {}

// 256 characters of 8 x 8, bit 0 leftmost.
const gfx_layout galeb_charlayout = { 8, 8, 256, 1, { 0 }, { 7, 6, 5, 4, 3, 2, 1, 0 },
	                                  { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8 };

// Row r of character c is byte 8 * c + r, so row 3 of character 0x41 is byte 0x20B and the 256
// characters fill the 0x0800 region exactly. Bit offsets count from the most significant bit, so
// listing 7 first puts bit 0 at the left. The null entry ends the table.
const gfx_decode_entry galeb_gfxdecode[] = { { "gfx1", 0, &galeb_charlayout, 0, 1, 0, 0 },
	                                         { nullptr, 0, nullptr, 0, 0, 0, 0 } };

} // namespace

// clang-format off
static ADDRESS_MAP_START(galeb_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_RAM
	AM_RANGE(0xb000, 0xb3ff) AM_RAM AM_BASE(&galeb_video_ram)
	AM_RANGE(0xbfe0, 0xbfe7) AM_READ(galeb_keyboard_r)
	AM_RANGE(0xbfe0, 0xbfe0) AM_WRITE(galeb_dac_data_w)
	AM_RANGE(0xc000, 0xdfff) AM_ROM
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

#define GALEB_KEY(mask, name, item, chars) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) chars
#define GALEB_TWO_KEYS(mask, name, item1, item2) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item1)) PORT_CODE(KEYCODE(ITEM_ID_##item2))

// clang-format off
INPUT_PORTS_START(galeb)
	PORT_START("LINE0")
	GALEB_KEY(0x01, "Delete", BACKSPACE, PORT_CHAR(8))
	GALEB_KEY(0x02, "Space", SPACE, PORT_CHAR(' '))
	GALEB_KEY(0x04, "Enter", ENTER, PORT_CHAR(13))
	GALEB_KEY(0x08, "ESC", ESC, PORT_CHAR(27))
	PORT_BIT(0x10, 0x10, UNUSED)
	GALEB_TWO_KEYS(0x20, "CTL", LCONTROL, RCONTROL)
	GALEB_TWO_KEYS(0x40, "GR", LALT, RALT)
	GALEB_TWO_KEYS(0x80, "Shift", LSHIFT, RSHIFT)
	PORT_START("LINE1")
	GALEB_KEY(0x01, "^ @", TILDE, PORT_CHAR('^') PORT_CHAR('@'))
	GALEB_KEY(0x02, "Down - Up", DOWN, )
	GALEB_KEY(0x04, ":", COLON, PORT_CHAR(':'))
	GALEB_KEY(0x08, "1 !", 1, PORT_CHAR('1') PORT_CHAR('!'))
	PORT_BIT(0x10, 0x10, UNUSED)
	GALEB_KEY(0x20, "q Q", Q, PORT_CHAR('q') PORT_CHAR('Q'))
	GALEB_KEY(0x40, "a A", A, PORT_CHAR('a') PORT_CHAR('A'))
	GALEB_KEY(0x80, "z Z", Z, PORT_CHAR('z') PORT_CHAR('Z'))
	PORT_START("LINE2")
	GALEB_KEY(0x01, "Dj", CLOSEBRACE, )
	GALEB_KEY(0x02, "Left - Right", LEFT, )
	GALEB_KEY(0x04, "; +", EQUALS, PORT_CHAR(';') PORT_CHAR('+'))
	GALEB_KEY(0x08, "2 \"", 2, PORT_CHAR('2') PORT_CHAR('"'))
	GALEB_KEY(0x10, "/ ?", SLASH, PORT_CHAR('/') PORT_CHAR('?'))
	GALEB_KEY(0x20, "w W", W, PORT_CHAR('w') PORT_CHAR('W'))
	GALEB_KEY(0x40, "s S", S, PORT_CHAR('s') PORT_CHAR('S'))
	GALEB_KEY(0x80, "x X", X, PORT_CHAR('x') PORT_CHAR('X'))
	PORT_START("LINE3")
	GALEB_KEY(0x01, "Sh", OPENBRACE, )
	GALEB_KEY(0x02, "- =", MINUS, PORT_CHAR('-') PORT_CHAR('='))
	GALEB_KEY(0x04, "Cj", QUOTE, )
	GALEB_KEY(0x08, "3 #", 3, PORT_CHAR('3') PORT_CHAR('#'))
	GALEB_KEY(0x10, "Zh", BACKSLASH, )
	GALEB_KEY(0x20, "e E", E, PORT_CHAR('e') PORT_CHAR('E'))
	GALEB_KEY(0x40, "d D", D, PORT_CHAR('d') PORT_CHAR('D'))
	GALEB_KEY(0x80, "c C", C, PORT_CHAR('c') PORT_CHAR('C'))
	PORT_START("LINE4")
	GALEB_KEY(0x01, "p P", P, PORT_CHAR('p') PORT_CHAR('P'))
	GALEB_KEY(0x02, "0", 0, PORT_CHAR('0'))
	GALEB_KEY(0x04, "Ch", COLON, )
	GALEB_KEY(0x08, "4 $", 4, PORT_CHAR('4') PORT_CHAR('$'))
	GALEB_KEY(0x10, ". >", STOP, PORT_CHAR('.') PORT_CHAR('>'))
	GALEB_KEY(0x20, "r R", R, PORT_CHAR('r') PORT_CHAR('R'))
	GALEB_KEY(0x40, "f F", F, PORT_CHAR('f') PORT_CHAR('F'))
	GALEB_KEY(0x80, "v V", V, PORT_CHAR('v') PORT_CHAR('V'))
	PORT_START("LINE5")
	GALEB_KEY(0x01, "o O", O, PORT_CHAR('o') PORT_CHAR('O'))
	GALEB_KEY(0x02, "9 )", 9, PORT_CHAR('9') PORT_CHAR(')'))
	GALEB_KEY(0x04, "l L", L, PORT_CHAR('l') PORT_CHAR('L'))
	GALEB_KEY(0x08, "5 %", 5, PORT_CHAR('5') PORT_CHAR('%'))
	GALEB_KEY(0x10, ", <", COMMA, PORT_CHAR(',') PORT_CHAR('<'))
	GALEB_KEY(0x20, "t T", T, PORT_CHAR('t') PORT_CHAR('T'))
	GALEB_KEY(0x40, "g G", G, PORT_CHAR('g') PORT_CHAR('G'))
	GALEB_KEY(0x80, "b B", B, PORT_CHAR('b') PORT_CHAR('B'))
	PORT_START("LINE6")
	PORT_BIT(0x03, 0x03, UNUSED)
	GALEB_KEY(0x04, "j J", J, PORT_CHAR('j') PORT_CHAR('J'))
	GALEB_KEY(0x08, "6 &", 6, PORT_CHAR('6') PORT_CHAR('&'))
	PORT_BIT(0x10, 0x10, UNUSED)
	GALEB_KEY(0x20, "y Y", Y, PORT_CHAR('y') PORT_CHAR('Y'))
	GALEB_KEY(0x40, "h H", H, PORT_CHAR('h') PORT_CHAR('H'))
	GALEB_KEY(0x80, "n N", N, PORT_CHAR('n') PORT_CHAR('N'))
	PORT_START("LINE7")
	GALEB_KEY(0x01, "i I", I, PORT_CHAR('i') PORT_CHAR('I'))
	GALEB_KEY(0x02, "8 (", 8, PORT_CHAR('8') PORT_CHAR('('))
	GALEB_KEY(0x04, "k K", K, PORT_CHAR('k') PORT_CHAR('K'))
	GALEB_KEY(0x08, "7 '", 7, PORT_CHAR('7') PORT_CHAR('\''))
	GALEB_KEY(0x10, "m M", M, PORT_CHAR('m') PORT_CHAR('M'))
	GALEB_KEY(0x20, "u U", U, PORT_CHAR('u') PORT_CHAR('U'))
	PORT_BIT(0xc0, 0xc0, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef GALEB_TWO_KEYS
#undef GALEB_KEY

MCONFIG_START(galeb_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, galeb_mem)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(384, 128)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 383, 0, 127)
	MCONFIG_GFXDECODE(galeb_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(galeb_video_update)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 8.00)
MCONFIG_END

// clang-format off
ROM_START(galeb)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("bas01.rom", 0xc000, 0x0800, CRC(9b19ed58) SHA1(ebfc27af8dbabfb233f9888e6a0a0dfc87ae1691))
	ROM_LOAD("bas02.rom", 0xc800, 0x0800, CRC(3f320a84) SHA1(4ea082b4269dca6152426b1f720c7508122d3cb7))
	ROM_LOAD("bas03.rom", 0xd000, 0x0800, CRC(f122ad10) SHA1(3c7c1dd67268230d179a00b0f8b35be80c2b7035))
	ROM_LOAD("bas04.rom", 0xd800, 0x0800, CRC(b5372a83) SHA1(f93b73d98b943c6791f46617418fb5e4238d75bd))
	ROM_LOAD("exmd.rom", 0xf000, 0x0800, CRC(1bcb1375) SHA1(fda3361d238720a3d309644093da9832d5aff661))
	ROM_LOAD("makbug.rom", 0xf800, 0x0800, CRC(91e38e79) SHA1(2b6439a09a470cda9c81b9d453c6380b99716989))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("chrgen.bin", 0x0000, 0x0800, CRC(409a800e) SHA1(0efe429dd6c0568032636e691d9865a623afeb55))
ROM_END
// clang-format on

extern const game_driver driver_galeb;
// The four bas ROMs fill 0xC000-0xDFFF without a gap, and exmd.rom and makbug.rom fill
// 0xF000-0xFFFF. The 6502 takes its reset and interrupt vectors from 0xFFFA-0xFFFF, so makbug.rom,
// loaded at 0xF800, decides where the machine starts. The set has no parent, and the extern line
// above keeps this const record visible to other files.
const game_driver driver_galeb = { "src/drux/drivers/galeb.cpp", "0", "galeb", "Galeb", "1981", "PEL Varazdin",
	                               galeb_machine_config, INPUT_PORTS_NAME(galeb), galeb_driver_init, ROM_NAME(galeb),
	                               nullptr, 0 };
