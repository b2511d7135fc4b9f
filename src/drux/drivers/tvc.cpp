// tvc.cpp - the Videoton TVC 64, 64+ and the Russian 64+: a Z80 with 80 KB
// of RAM (64 KB main, 16 KB video) paged into four 16 KB windows by port 2,
// an MC6845 and a bitmap of 2, 4 or 16 colours through four palette
// registers, a 16-row keyboard and the frame flip-flop.
//
// Ports (the low byte decodes):
//   02 w paging   03 w keyboard row   06 w video mode   07 w flip-flop set
//   58 r keyboard row   59 r flip-flop   5A r FFh   60-64 w palette
//   70 w CRTC address   71 r/w CRTC register
//
// Its files:
//   tests  tests/drux/drivers/test_tvc.cpp (a stand-in system ROM of ours)
#include "drux/devices/druxram.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

#include <cstring>

namespace {

// Pages RAM and ROM into the Z80's four windows and draws the bitmap from video RAM. Port writes
// arrive in tvc_io_w, which changes the paging at once or stores the video mode, palette and
// keyboard row in the shared tvc_state. For the picture, tvc_video_update calls the MC6845, which
// calls tvc_update_row for each scanline, and that reads the stored mode and palette as they stand
// then. Machine start must run before reset, because reset clears and pages RAM through the
// pointer that start fetches.
constexpr uint32_t TVC_CLOCK = 3125000;
// Offset of video RAM within the RAM block, just after the 64 KB of main RAM. With one window of
// 4000h behind it the block needs 14000h bytes, which is the 80K default size.
constexpr uint32_t TVC_VIDEO_RAM = 0x10000;
// Size of one of the four windows and also of video RAM. tvc_update_row uses this value minus one
// as an address mask, so it must stay a power of two.
constexpr uint32_t TVC_WINDOW = 0x4000;
// Has a second role in the 16-colour modes, where nibbles below this number go through the
// registers and the others are colours themselves.
constexpr int TVC_PALETTE_REGISTERS = 4;

// Per-machine state, allocated through MCONFIG_DRIVER_DATA. The RAM pointer is borrowed from the
// RAM device and not owned here.
struct tvc_state
{
	DRIVER_STATE_ALLOC(tvc_state)

	uint8_t *ram;
	// Kept to 0-3 by the port write; 2 and 3 draw alike.
	uint8_t  video_mode;
	// Holds palette indices from 0 to 15, already packed from the port's bit layout, so the
	// drawing code can use them directly as pens.
	uint8_t  palette[TVC_PALETTE_REGISTERS];
	// Only bit 4 changes after machine start, so port 59h reads FFh when it is set and EFh when it
	// is clear.
	uint8_t  flipflop;
	// Stored as written; the read of port 58h uses only the low four bits, so 13h selects row 3.
	uint8_t  keyboard_row;
	// Port pointers found once at machine start, so that a keyboard read needs no search by tag.
	const input_port_config *lines[16];
	// writes to a ROM window land here
	uint8_t  rom_sink[TVC_WINDOW];
};

tvc_state *tvc_get_state(running_machine *machine)
{
	return static_cast<tvc_state *>(machine->driver_data);
}

uint8_t *region(running_machine *machine, const char *tag)
{
	return memory_region_base(machine, tag);
}

// Reads and writes of such a window use separate banks. Reads see the ROM while writes fall into a
// scratch buffer as large as the window, so no offset can overrun it and the ROM image stays
// unchanged.
void set_rom_window(running_machine *machine, const char *read_bank, const char *write_bank, uint8_t *rom)
{
	memory_set_bankptr(machine, read_bank, rom);
	memory_set_bankptr(machine, write_bank, tvc_get_state(machine)->rom_sink);
}

// Both banks get the same pointer, so a byte written is read back from the same place.
void set_ram_window(running_machine *machine, const char *read_bank, const char *write_bank, uint8_t *ram)
{
	memory_set_bankptr(machine, read_bank, ram);
	memory_set_bankptr(machine, write_bank, ram);
}

// Bits 3-4: window 0 (sys, cart, RAM or unchanged); bit 5: RAM or video RAM
// at 0x8000; bits 6-7: window 3 (cart, sys, RAM or ext).
void tvc_set_paging(running_machine *machine, uint8_t data)
{
	tvc_state *state = tvc_get_state(machine);
	// Worked values: 00h gives the system ROM, main RAM, video RAM and the cartridge from bottom
	// to top. B0h has 2 in bits 3-4, bit 5 set and 2 in bits 6-7, which maps all 64 KB of main
	// RAM.
	switch ((data >> 3) & 3)
	{
		case 0: set_rom_window(machine, "bank1", "bank5", region(machine, "sys")); break;
		case 1: set_rom_window(machine, "bank1", "bank5", region(machine, "cart")); break;
		case 2: set_ram_window(machine, "bank1", "bank5", state->ram); break;
		// Value 3 keeps whatever window 0 showed before. That is always something valid, because
		// reset pages with 0 first.
		default: break;
	}
	// Window 1 is main RAM whatever the data byte says. It uses one bank for both directions, so
	// its name is passed twice.
	set_ram_window(machine, "bank2", "bank2", state->ram + 0x4000);
	// With bit 5 clear, CPU writes to 8000h-BFFFh go straight into the bytes that tvc_update_row
	// draws.
	memory_set_bankptr(machine, "bank3", state->ram + ((data & 0x20) ? 0x8000 : TVC_VIDEO_RAM));
	switch ((data >> 6) & 3)
	{
		case 0: set_rom_window(machine, "bank4", "bank6", region(machine, "cart")); break;
		case 1: set_rom_window(machine, "bank4", "bank6", region(machine, "sys")); break;
		case 2: set_ram_window(machine, "bank4", "bank6", state->ram + 0xc000); break;
		default: set_rom_window(machine, "bank4", "bank6", region(machine, "ext")); break;
	}
}

// The four registers keep I G R B from data bits 6, 4, 2 and 0. Port 0x64
// decodes here too but has no register behind it: its writes are dropped.
void tvc_palette_w(running_machine *machine, int index, uint8_t data)
{
	if (index >= TVC_PALETTE_REGISTERS)
	{
		logerror("TVC: palette write %02x to a missing register %d ignored\n", data, index);
		return;
	}
	// Gathers every second bit into a nibble: bit 6 moves to 3, bit 4 to 2, bit 2 to 1, and bit 0
	// stays. For example, 41h becomes 9 and 50h becomes 12.
	tvc_get_state(machine)->palette[index] =
	    uint8_t(((data >> 3) & 8) | ((data >> 2) & 4) | ((data >> 1) & 2) | (data & 1));
}

uint8_t tvc_io_r(address_space *space, offs_t offset)
{
	tvc_state *state = tvc_get_state(space->machine);
	// The Z80 puts a register on the upper half of the address during port access, so the offset
	// can be anything up to FFFFh and only its low byte names the port.
	switch (offset & 0xff)
	{
		// Keys are active low: a released key reads 1 and a pressed one 0. Rows 8 to 15 have no
		// keys and read FFh.
		case 0x58: return uint8_t(input_port_read_direct(state->lines[state->keyboard_row & 0x0f]));
		case 0x59: return state->flipflop;
		case 0x5a: return 0xff;
		case 0x71: return mc6845_register_r(machine_find_device(space->machine, "crtc"), 0);
		default: return 0xff;
	}
}

void tvc_io_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	tvc_state *state = tvc_get_state(machine);
	const uint8_t port = uint8_t(offset);
	switch (port)
	{
		case 0x02: tvc_set_paging(machine, data); break;
		case 0x03: state->keyboard_row = data; break;
		case 0x06: state->video_mode = data & 3; break;
		// The data byte is ignored; the write itself sets the flag, which stays set until the next
		// frame interrupt.
		case 0x07: state->flipflop |= 0x10; break;
		// The subtraction gives an index from 0 to 4, and tvc_palette_w rejects 4 before it
		// reaches the array.
		case 0x60: case 0x61: case 0x62: case 0x63: case 0x64: tvc_palette_w(machine, port - 0x60, data); break;
		// Selects the CRTC register that later accesses to port 71h use, so a program writes here
		// first.
		case 0x70: mc6845_address_w(machine_find_device(machine, "crtc"), 0, data); break;
		case 0x71: mc6845_register_w(machine_find_device(machine, "crtc"), 0, data); break;
		default: break;
	}
}

// One scanline: video RAM bytes from 64y, 8 pixels each. Mode 0: one bit a
// pixel; mode 1: pairs of bits (7,3), (6,2), (5,1), (4,0) for double-width
// pixels; modes 2 and 3: a nibble each for two quadruple-width pixels,
// values 0-3 through the palette registers and 4-15 as that colour itself.
void tvc_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t, uint8_t, uint16_t y,
                    uint8_t x_count, int8_t, void *)
{
	// The program sets the CRTC geometry, so a scanline can lie below the bitmap. It is skipped,
	// as writing it would run past the bitmap's memory.
	if (y >= bitmap->height)
		return;
	tvc_state *state = tvc_get_state(device->machine);
	const uint8_t *video = state->ram + TVC_VIDEO_RAM;
	const uint8_t *pal = state->palette;
	// Limits the line to whole bytes that fit. On a 512-pixel bitmap 64 columns fill it exactly,
	// and a count of 80 would be cut to 64.
	const int columns = x_count * 8 <= bitmap->width ? x_count : bitmap->width / 8;
	uint16_t *dst = bitmap_addr16(bitmap, y, 0);
	for (int i = 0; i < columns; i++)
	{
		// Row 255, column 63 gives 3FFFh, the last byte of video RAM. The mask wraps any greater
		// sum back to the start and keeps the read inside.
		const uint8_t d = video[(y * 64 + i) & (TVC_WINDOW - 1)];
		// Every case must advance dst by exactly 8 pixels, or the columns after it would be drawn
		// out of place.
		switch (state->video_mode)
		{
			case 0:
				for (int b = 7; b >= 0; b--)
					*dst++ = pal[(d >> b) & 1];
				break;
			case 1:
				for (int p = 0; p < 4; p++)
				{
					// The high nibble supplies the upper bit of each pixel and the low nibble the
					// lower one. For 81h the four pixels use registers 2, 0, 0 and 1.
					const uint16_t pen = pal[(((d >> (7 - p)) & 1) << 1) | ((d >> (3 - p)) & 1)];
					*dst++ = pen;
					*dst++ = pen;
				}
				break;
			default:
				for (int n = 0; n < 2; n++)
				{
					const uint8_t nibble = n == 0 ? d >> 4 : d & 0x0f;
					// For 2Ch, the first four pixels take the colour held in register 2 and the
					// next four use colour 12 directly.
					const uint16_t pen = nibble < TVC_PALETTE_REGISTERS ? pal[nibble] : nibble;
					for (int k = 0; k < 4; k++)
						*dst++ = pen;
				}
				break;
		}
	}
}

uint32_t tvc_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// Drawing happens inside this call, through the row callback set in tvc_crtc.
	mc6845_update(machine_find_device(screen->machine, "crtc"), bitmap, cliprect);
	return 0;
}

// Index bits: 0 blue, 1 green, 2 red, 3 full brightness.
void tvc_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 16; i++)
	{
		// Brightness applies only to components that are switched on, so entry 8 is black just
		// like entry 0, while entry 1 is half blue and entry 9 full blue.
		const uint32_t level = (i & 8) ? 0xff : 0x7f;
		const uint32_t r = (i & 4) ? level : 0, g = (i & 2) ? level : 0, b = (i & 1) ? level : 0;
		palette_set_entry_color(machine->palette, i, 0xff000000u | (r << 16) | (g << 8) | b);
	}
}

// The frame interrupt clears the flag the program set through port 7.
void tvc_interrupt(running_device *device)
{
	// Cleared before the interrupt is raised, so the handler in the program already sees the flag
	// as 0.
	tvc_get_state(device->machine)->flipflop &= uint8_t(~0x10);
	// HOLD_LINE keeps the request up until the CPU takes the interrupt, so one that arrives while
	// interrupts are disabled is not lost.
	cpu_queue_input_line(device, 0, HOLD_LINE);
}

void tvc_machine_start(running_machine *machine)
{
	tvc_state *state = tvc_get_state(machine);
	// Everything that pages, clears or draws memory goes through this pointer, so it has to be set
	// before the first reset.
	state->ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	static const char *const tags[16] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7",
		                                  "LINE8", "LINE9", "LINEA", "LINEB", "LINEC", "LINED", "LINEE", "LINEF" };
	for (int i = 0; i < 16; i++)
		state->lines[i] = input_port_by_tag(machine, tags[i]);
	state->flipflop = 0xff;
}

void tvc_machine_reset(running_machine *machine)
{
	tvc_state *state = tvc_get_state(machine);
	std::memset(state->ram, 0, 0x13800);
	// Starts with register n holding colour n, so pixel values 0 to 3 show colours 0 to 3 until
	// the program writes the palette ports.
	for (int i = 0; i < TVC_PALETTE_REGISTERS; i++)
		state->palette[i] = uint8_t(i);
	state->keyboard_row = 0;
	state->video_mode = 0;
	// Puts the system ROM at 0000h, where the Z80 starts after reset, and gives each bank a valid
	// pointer.
	tvc_set_paging(machine, 0);
}

// The 8 is the number of pixels per CRTC column and must match what tvc_update_row draws for one
// byte. No CRTC output is connected; the frame interrupt comes from the screen's vertical blank
// instead.
const mc6845_interface tvc_crtc = { "screen", 8, nullptr, tvc_update_row, nullptr, DEVCB_NULL,
	                                DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, nullptr };

} // namespace

// clang-format off
static ADDRESS_MAP_START(tvc_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank5")
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank3")
	AM_RANGE(0xc000, 0xffff) AM_READ_BANK("bank4") AM_WRITE_BANK("bank6")
ADDRESS_MAP_END

static ADDRESS_MAP_START(tvc_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(tvc_io_r, tvc_io_w)
ADDRESS_MAP_END

#define TVC_KEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define TVC_UNUSED_LINE(tag) PORT_START(tag) PORT_BIT(0xff, 0xff, UNUSED)

INPUT_PORTS_START(tvc)
	PORT_START("LINE0")
	TVC_KEY(0x01, "5", 5) TVC_KEY(0x02, "3", 3) TVC_KEY(0x04, "2", 2) TVC_KEY(0x08, "0", 0)
	TVC_KEY(0x10, "6", 6) TVC_KEY(0x20, "I'", TILDE) TVC_KEY(0x40, "1", 1) TVC_KEY(0x80, "4", 4)
	PORT_START("LINE1")
	TVC_KEY(0x01, "^", TILDE) TVC_KEY(0x02, "8", 8) TVC_KEY(0x04, "9", 9) TVC_KEY(0x08, "u''", TILDE)
	TVC_KEY(0x10, "*", TILDE) TVC_KEY(0x20, "O'", TILDE) TVC_KEY(0x40, "O''", TILDE) TVC_KEY(0x80, "7", 7)
	PORT_START("LINE2")
	TVC_KEY(0x01, "T", T) TVC_KEY(0x02, "E", E) TVC_KEY(0x04, "W", W) TVC_KEY(0x08, ";", COLON)
	TVC_KEY(0x10, "Z", Z) TVC_KEY(0x20, "@", TILDE) TVC_KEY(0x40, "Q", Q) TVC_KEY(0x80, "R", R)
	PORT_START("LINE3")
	TVC_KEY(0x01, "]", CLOSEBRACE) TVC_KEY(0x02, "I", I) TVC_KEY(0x04, "O", O) TVC_KEY(0x08, "?", SLASH)
	TVC_KEY(0x10, "[", OPENBRACE) TVC_KEY(0x20, "U'", TILDE) TVC_KEY(0x40, "P", P) TVC_KEY(0x80, "U", U)
	PORT_START("LINE4")
	TVC_KEY(0x01, "G", G) TVC_KEY(0x02, "D", D) TVC_KEY(0x04, "S", S) TVC_KEY(0x08, "\\", BACKSLASH)
	TVC_KEY(0x10, "H", H) TVC_KEY(0x20, "<", TILDE) TVC_KEY(0x40, "A", A) TVC_KEY(0x80, "F", F)
	PORT_START("LINE5")
	TVC_KEY(0x01, "Backspace", BACKSPACE) TVC_KEY(0x02, "K", K) TVC_KEY(0x04, "L", L) TVC_KEY(0x08, "A'", TILDE)
	TVC_KEY(0x10, "Enter", ENTER) TVC_KEY(0x20, "u''", TILDE) TVC_KEY(0x40, "e'", TILDE) TVC_KEY(0x80, "J", J)
	PORT_START("LINE6")
	TVC_KEY(0x01, "B", B) TVC_KEY(0x02, "C", C) TVC_KEY(0x04, "X", X)
	TVC_KEY(0x08, "Shift", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)))
	TVC_KEY(0x10, "N", N) TVC_KEY(0x20, "Lock", CAPSLOCK) TVC_KEY(0x40, "Y", Y) TVC_KEY(0x80, "V", V)
	PORT_START("LINE7")
	TVC_KEY(0x01, "Alt", LALT, PORT_CODE(KEYCODE(ITEM_ID_RALT))) TVC_KEY(0x02, ",", COMMA)
	TVC_KEY(0x04, ".", STOP) TVC_KEY(0x08, "Esc", ESC)
	TVC_KEY(0x10, "Ctrl", LCONTROL, PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))) TVC_KEY(0x20, "Space", SPACE)
	TVC_KEY(0x40, "=", EQUALS) TVC_KEY(0x80, "M", M)
	TVC_UNUSED_LINE("LINE8") TVC_UNUSED_LINE("LINE9") TVC_UNUSED_LINE("LINEA") TVC_UNUSED_LINE("LINEB")
	TVC_UNUSED_LINE("LINEC") TVC_UNUSED_LINE("LINED") TVC_UNUSED_LINE("LINEE") TVC_UNUSED_LINE("LINEF")
INPUT_PORTS_END
// clang-format on

#undef TVC_KEY
#undef TVC_UNUSED_LINE

MCONFIG_START(tvc_machine_config)
	MCONFIG_DRIVER_DATA(tvc_state::alloc)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, TVC_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tvc_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, tvc_io)
	MCONFIG_CPU_VBLANK_INT("screen", tvc_interrupt)

	MCONFIG_MACHINE_START(tvc_machine_start)
	MCONFIG_MACHINE_RESET(tvc_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(512, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, 239)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(tvc_palette_init)
	MCONFIG_VIDEO_UPDATE(tvc_video_update)

	MCONFIG_DEVICE_ADD("crtc", MC6845, TVC_CLOCK)
	MCONFIG_DEVICE_CONFIG(tvc_crtc)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("80K")
MCONFIG_END

// clang-format off
#define TVC_ROMS(sys0, sys1, ext) \
	ROM_REGION(0x4000, "sys", ROMREGION_ERASEFF) \
	ROM_LOAD(sys0, 0x0000, 0x2000, "") \
	ROM_LOAD(sys1, 0x2000, 0x2000, "") \
	ROM_REGION(0x4000, "cart", ROMREGION_ERASEFF) \
	ROM_REGION(0x4000, "ext", ROMREGION_ERASEFF) \
	ROM_LOAD(ext, 0x2000, 0x2000, "")

ROM_START(tvc64)
	TVC_ROMS("tvc12_d4.64k", "tvc12_d3.64k", "tvc12_d7.64k")
ROM_END

ROM_START(tvc64p)
	TVC_ROMS("tvc22_d6.64k", "tvc22_d4.64k", "tvc22_d7.64k")
ROM_END

ROM_START(tvc64pru)
	TVC_ROMS("tvcru_d6.bin", "tvcru_d4.bin", "tvcru_d7.bin")
ROM_END
// clang-format on

#undef TVC_ROMS

#define TVC_DRIVER(name, parent, description) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/tvc.cpp", parent, #name, description, "1985", "Videoton", \
	                                    tvc_machine_config, INPUT_PORTS_NAME(tvc), nullptr, ROM_NAME(name), nullptr, \
	                                    GAME_NOT_WORKING | GAME_NO_SOUND };

TVC_DRIVER(tvc64, "0", "TVC 64")
TVC_DRIVER(tvc64p, "tvc64", "TVC 64+")
TVC_DRIVER(tvc64pru, "tvc64", "TVC 64+ (Russian)")
