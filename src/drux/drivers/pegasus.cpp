// pegasus.cpp - the Aamber Pegasus and its RAM-expansion model: a 6809E
// with a monitor ROM, five 4 KB cartridge sockets, a 32 x 16 character
// screen from 512 bytes of video RAM with a built-in font and a 2 KB
// programmable character generator, two 6821 PIAs and a 400 Hz FIRQ.
//
//   0000-2FFF sockets 1-3   B000-BDFF RAM (pegasusm: 5000-)   BE00-BFFF video
//   C000-DFFF sockets 4-5   E200-E3FF character generator   E400 PIA u
//   E600 PIA s (keyboard, control, cassette)   F000-FFFF monitor
//
// Its files:
//   tests  tests/drux/drivers/test_pegasus.cpp (a 6809 monitor of ours)
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/image.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/pia6821.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "emu/video/glyph5x7.h"

#include <cstring>

namespace {

// Also the spacing of the load addresses below: sockets 1-3 fill 0000-2FFF and sockets 4-5 fill
// C000-DFFF without a gap, so a larger value would make one cartridge overwrite the next.
constexpr uint32_t PEGASUS_SOCKET_SIZE = 0x1000;

// One per machine, allocated through the configuration's driver data. The address map sets
// video_ram, machine start sets the other pointers, and the latches carry what the PIA callbacks
// write over to the keyboard, the character generator and the screen.
struct pegasus_state
{
	DRIVER_STATE_ALLOC(pegasus_state)

	uint8_t *video_ram;
	// The 2 KB "pcg" region: 128 characters of 16 rows, one byte a row.
	uint8_t *pcg;
	// Serves two purposes: a clear bit selects a keyboard row, and the inverted low nibble picks
	// the character generator row the CPU reaches. Scanning the keyboard therefore also moves that
	// row.
	uint8_t  row_latch;
	// Bit 1 shows the character generator instead of the built-in font; bit 3 shifts the keyboard
	// result.
	uint8_t  control_latch;
	// Result of the last keyboard read, not the live state of the keys: it changes only in
	// pegasus_keyboard_r and at reset.
	uint8_t  no_key;
	uint8_t  irq_lines;   // IRQ A/B of each PIA, one bit each
	running_device *cpu;
	running_device *cassette;
	// Ports X0-X7; the index is the row latch bit that selects the row.
	const input_port_config *rows[8];
	uint8_t  font[128][9];
};

pegasus_state *pegasus_get_state(running_machine *machine)
{
	return static_cast<pegasus_state *>(machine->driver_data);
}

// Rows 0-8 of each built-in character: the 5 x 7 shapes in the middle of
// the cell, two blank rows below.
void pegasus_build_font(pegasus_state *state)
{
	for (int code = 0; code < 128; code++)
	{
		// Codes below 0x20 take the shape of a space, so they show as blank cells.
		const uint8_t *glyph = glyph5x7(code < 0x20 ? 0x20 : code);
		// The shift by 2 leaves one blank column on the left and two on the right of a five-bit
		// row: 0x1f becomes 0x7c.
		for (int row = 0; row < 9; row++)
			state->font[code][row] = row < 7 ? uint8_t(glyph[row] << 2) : 0;
	}
}

// The codes from 44 up are the comma, the semicolon and g, j, p, q and y. Those below 0x20 have
// blank shapes in the built-in font, so lowering them changes nothing on the screen.
bool pegasus_descender(uint8_t code)
{
	switch (code)
	{
		case 1: case 2: case 6: case 11: case 16: case 22: case 44: case 59:
		case 103: case 106: case 112: case 113: case 121: return true;
		default: return false;
	}
}

// Each row whose latch bit is clear is ANDed in; bit 3 of the control
// latch moves the result to the high nibble.
uint8_t pegasus_keyboard_r(running_device *device, uint32_t)
{
	pegasus_state *state = pegasus_get_state(device->machine);
	uint8_t data = 0xff;
	// Keys are active low, so the AND merges the selected rows. With row latch 0xfb only X2 is
	// read, and holding "8" (mask 0x02) gives 0xfd. Latch 0 reads all eight rows at once, which
	// tells whether some key is down but not which; latch 0xff selects none and gives 0xff.
	for (int n = 0; n < 8; n++)
		if (!((state->row_latch >> n) & 1))
			data &= uint8_t(input_port_read_direct(state->rows[n]));
	// Taken before the shift: with bit 3 set an idle keyboard returns 0xf0, which would never
	// compare equal to 0xff. In the example above 0xfd is returned as 0xd0.
	state->no_key = data == 0xff;
	return (state->control_latch & 0x08) ? uint8_t(data << 4) : data;
}

void pegasus_row_w(running_device *device, uint32_t, uint8_t data)
{
	pegasus_get_state(device->machine)->row_latch = data;
}

void pegasus_control_w(running_device *device, uint32_t, uint8_t data)
{
	pegasus_get_state(device->machine)->control_latch = data;
}

int pegasus_cassette_r(running_device *device)
{
	return int(cassette_input(pegasus_get_state(device->machine)->cassette));
}

int pegasus_no_key_r(running_device *device)
{
	return pegasus_get_state(device->machine)->no_key;
}

void pegasus_cassette_w(running_device *device, int state)
{
	cassette_output(pegasus_get_state(device->machine)->cassette, state ? 1.0 : -1.0);
}

// The level is ignored: a call with either state drops the FIRQ that the periodic timer raised.
void pegasus_firq_clear_w(running_device *device, int)
{
	cpu_queue_input_line(pegasus_get_state(device->machine)->cpu, M6809_FIRQ_LINE, CLEAR_LINE);
}

// Wires the four PIA interrupt outputs to the one IRQ input as an OR. Each source owns a bit, so
// one going inactive can't release the line while another still holds it: with 1 and 8 set,
// clearing 1 leaves 8 and IRQ stays asserted.
void pegasus_irq(running_machine *machine, int bit, int state)
{
	pegasus_state *s = pegasus_get_state(machine);
	s->irq_lines = uint8_t(state ? (s->irq_lines | bit) : (s->irq_lines & ~bit));
	cpu_queue_input_line(s->cpu, M6809_IRQ_LINE, s->irq_lines ? ASSERT_LINE : CLEAR_LINE);
}

void pegasus_s_irqa(running_device *device, int state) { pegasus_irq(device->machine, 1, state); }
void pegasus_s_irqb(running_device *device, int state) { pegasus_irq(device->machine, 2, state); }
void pegasus_u_irqa(running_device *device, int state) { pegasus_irq(device->machine, 4, state); }
void pegasus_u_irqb(running_device *device, int state) { pegasus_irq(device->machine, 8, state); }

// The byte of the character shown at the screen position, in the row the
// inverted low nibble of the row latch picks.
uint8_t *pegasus_pcg_byte(running_machine *machine, offs_t offset)
{
	pegasus_state *state = pegasus_get_state(machine);
	const uint32_t code = state->video_ram[offset & 0x1ff];
	// The mask drops bit 7 of the code, as the screen does, so a character and its inverse share
	// one pattern. For code 0xc1 and row latch 0xfc the byte is 0x410 + 3. To define a character,
	// a program first puts its code in video RAM, then selects the row and writes at the same
	// offset from E200.
	return state->pcg + (((code * 16) & 0x7ff) | (~state->row_latch & 0x0f));
}

uint8_t pegasus_pcg_r(address_space *space, offs_t offset)
{
	return *pegasus_pcg_byte(space->machine, offset);
}

// The byte belongs to the character and not to the position, so a write alters each cell that
// shows the same code.
void pegasus_pcg_w(address_space *space, offs_t offset, uint8_t data)
{
	*pegasus_pcg_byte(space->machine, offset) = data;
}

// HOLD_LINE keeps FIRQ asserted until the CPU accepts it, so a tick that comes while FIRQ is
// masked is not lost, though several such ticks merge into one.
void pegasus_firq(running_device *timer, void *, int32_t)
{
	cpu_queue_input_line(pegasus_get_state(timer->machine)->cpu, M6809_FIRQ_LINE, HOLD_LINE);
}

// 16 rows x 32 cells of 8 x 16 pixels: the character generator when
// control bit 1 is set, else the built-in font (descenders three rows
// lower); codes below 0x80 are black on white.
uint32_t pegasus_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	pegasus_state *state = pegasus_get_state(screen->machine);
	// Read once, so the whole frame uses a single character source.
	const bool pcg = (state->control_latch & 0x02) != 0;
	for (int r = 0; r < 16; r++)
		for (int k = 0; k < 16; k++)
		{
			const int y = r * 16 + k;
			// A bitmap of fewer than 256 lines ends the drawing here; the column loop likewise
			// draws only cells that fit whole.
			if (y >= bitmap->height)
				return 0;
			uint16_t *dst = bitmap_addr16(bitmap, y, 0);
			for (int c = 0; c < 32 && c * 8 + 8 <= bitmap->width; c++)
			{
				const uint8_t d = state->video_ram[r * 32 + c];
				uint8_t pattern;
				// The generator supplies all 16 rows of the cell, so the descender shift applies
				// to the built-in font alone.
				if (pcg)
					pattern = state->pcg[(d & 0x7f) * 16 + k];
				else
				{
					// Ordinary characters use cell rows 1-9 and descenders rows 4-12; the rest of
					// the cell is blank. For "g" at k = 6 the font row is 2.
					const int first = pegasus_descender(d & 0x7f) ? 4 : 1;
					pattern = (k >= first && k < first + 9) ? state->font[d & 0x7f][k - first] : 0;
				}
				// Inverts the full cell, blank rows included, and works on both character sources.
				// Pen 0 is black and pen 1 white, so the set pixels of a code below 0x80 turn
				// black.
				if (!(d & 0x80))
					pattern = uint8_t(~pattern);
				for (int b = 7; b >= 0; b--)
					*dst++ = uint16_t((pattern >> b) & 1);
			}
		}
	return 0;
}

// A socket takes up to 4 KB; a shorter image fills what it holds and leaves
// the rest 0xFF, an empty or longer one is refused.
int pegasus_cart_load(running_device *image, offs_t address)
{
	const uint64_t length = image_file_length(image);
	// Only a plain image file is tested for zero length; one that comes from a software list goes
	// straight to the read.
	if (image_software_entry(image) == nullptr && length == 0)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Empty cartridge image");
		return 1;
	}
	// The CPU's ROM ranges read from this region, so an offset in it equals the CPU address of the
	// socket.
	uint8_t *socket = memory_region_base(image->machine, "maincpu") + address;
	// Filling comes before reading, so a short image is padded with 0xff and nothing remains of an
	// earlier cartridge. If the read then fails, the earlier contents are already gone.
	std::memset(socket, 0xff, PEGASUS_SOCKET_SIZE);
	uint32_t loaded = 0;
	if (cartslot_read_image(image, socket, PEGASUS_SOCKET_SIZE, &loaded) != 0)
		return 1;
	if (loaded < PEGASUS_SOCKET_SIZE)
		logerror("%s: %u of %u bytes loaded, the rest reads FF\n", dynstr_text(&image->tag), unsigned(loaded),
		         unsigned(PEGASUS_SOCKET_SIZE));
	return 0;
}

// The slot's load callback receives only the image, so each socket has its own function to supply
// its address.
int pegasus_cart1_load(running_device *image) { return pegasus_cart_load(image, 0x0000); }
int pegasus_cart2_load(running_device *image) { return pegasus_cart_load(image, 0x1000); }
int pegasus_cart3_load(running_device *image) { return pegasus_cart_load(image, 0x2000); }
int pegasus_cart4_load(running_device *image) { return pegasus_cart_load(image, 0xc000); }
int pegasus_cart5_load(running_device *image) { return pegasus_cart_load(image, 0xd000); }

// Runs before the first reset and looks up once what the callbacks use often. The tags must match
// the configuration, the ROM region and the port names. The font is built here because it never
// changes.
void pegasus_machine_start(running_machine *machine)
{
	pegasus_state *state = pegasus_get_state(machine);
	state->cpu = machine_find_device(machine, "maincpu");
	state->cassette = machine_find_device(machine, "cassette");
	state->pcg = memory_region_base(machine, "pcg");
	static const char *const tags[8] = { "X0", "X1", "X2", "X3", "X4", "X5", "X6", "X7" };
	for (int n = 0; n < 8; n++)
		state->rows[n] = input_port_by_tag(machine, tags[n]);
	pegasus_build_font(state);
}

// Clear latches select the built-in font, the unshifted keyboard and all eight key rows. The
// character generator keeps its contents.
void pegasus_machine_reset(running_machine *machine)
{
	pegasus_state *state = pegasus_get_state(machine);
	state->row_latch = 0;
	state->control_latch = 0;
	state->no_key = 1;
}

// The fields are positional: inputs A, B, CA1, CB1, CA2 and CB2, then outputs A, B, CA2 and CB2,
// then the two interrupts. Port B thus reads the keyboard and writes the control latch, while port
// A drives the row latch.
const pia6821_interface pegasus_pia_s = {
	DEVCB_NULL, DEVCB_HANDLER(pegasus_keyboard_r), DEVCB_LINE(pegasus_cassette_r), DEVCB_LINE(pegasus_no_key_r),
	DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(pegasus_row_w), DEVCB_HANDLER(pegasus_control_w),
	DEVCB_LINE(pegasus_cassette_w), DEVCB_LINE(pegasus_firq_clear_w), DEVCB_LINE(pegasus_s_irqa),
	DEVCB_LINE(pegasus_s_irqb)
};

// Only its interrupts are connected; they share the CPU's IRQ with the other PIA.
const pia6821_interface pegasus_pia_u = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                      DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                      DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(pegasus_u_irqa),
	                                      DEVCB_LINE(pegasus_u_irqb) };

} // namespace

// clang-format off
#define PEGASUS_TOP_MAP \
	AM_RANGE(0xbe00, 0xbfff) AM_RAM AM_BASE_MEMBER(pegasus_state, video_ram) \
	AM_RANGE(0xc000, 0xdfff) AM_ROM AM_WRITENOP \
	AM_RANGE(0xe200, 0xe3ff) AM_READWRITE(pegasus_pcg_r, pegasus_pcg_w) \
	AM_RANGE(0xe400, 0xe403) AM_MIRROR(0x1fc) AM_DEVREADWRITE("pegasus_pia_u", pia6821_r, pia6821_w) \
	AM_RANGE(0xe600, 0xe603) AM_MIRROR(0x1fc) AM_DEVREADWRITE("pegasus_pia_s", pia6821_r, pia6821_w) \
	AM_RANGE(0xf000, 0xffff) AM_ROM

// Unmapped reads return 0xff. The mirror 0x1fc ignores address bits 2-8, so the four PIA registers
// repeat through 512 bytes: E5FC reaches the same register as E400. Writes to C000-DFFF are
// dropped. The expansion map differs only in its RAM, which starts at 5000 instead of B000.
static ADDRESS_MAP_START(pegasus_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x2fff) AM_ROM
	AM_RANGE(0xb000, 0xbdff) AM_RAM
	PEGASUS_TOP_MAP
ADDRESS_MAP_END

static ADDRESS_MAP_START(pegasusm_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x2fff) AM_ROM
	AM_RANGE(0x5000, 0xbdff) AM_RAM
	PEGASUS_TOP_MAP
ADDRESS_MAP_END

#undef PEGASUS_TOP_MAP

#define PKEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define PNONE(mask) PORT_BIT(mask, mask, UNUSED)
#define PC2(plain, shifted) PORT_CHAR(plain) PORT_CHAR(shifted)

INPUT_PORTS_START(pegasus)
	PORT_START("X0")
	PKEY(0x01, "= +", EQUALS, PC2('=', '+')) PKEY(0x02, "0 )", 0, PC2('0', ')'))
	PKEY(0x04, "BackSpace", BACKSPACE, PORT_CHAR(8)) PKEY(0x08, "Break", NUMLOCK, PORT_CHAR(UCHAR_KEY(NUMLOCK)))
	PKEY(0x10, "\\ |", BACKSLASH, PC2('\\', '|')) PKEY(0x20, "; :", COLON, PC2(';', ':'))
	PKEY(0x40, "L", L, PC2('l', 'L')) PKEY(0x80, "P", P, PC2('p', 'P'))
	PORT_START("X1")
	PKEY(0x01, "- _", MINUS, PC2('-', '_')) PKEY(0x02, "9 (", 9, PC2('9', '('))
	PKEY(0x04, "[ ]", OPENBRACE, PC2('[', ']')) PKEY(0x08, "Delete", DEL, PORT_CHAR(UCHAR_KEY(DEL)))
	PKEY(0x10, "' \"", QUOTE, PC2('\'', '"')) PKEY(0x20, "I", I, PC2('i', 'I'))
	PKEY(0x40, "K", K, PC2('k', 'K')) PKEY(0x80, "O", O, PC2('o', 'O'))
	PORT_START("X2")
	PKEY(0x01, "5 %", 5, PC2('5', '%')) PKEY(0x02, "8 *", 8, PC2('8', '*'))
	PKEY(0x04, "6 ^", 6, PC2('6', '^')) PKEY(0x08, "` ~", TILDE, PC2('`', '~'))
	PKEY(0x10, "/ ?", SLASH, PC2('/', '?')) PKEY(0x20, "J", J, PC2('j', 'J'))
	PKEY(0x40, "U", U, PC2('u', 'U')) PKEY(0x80, "G", G, PC2('g', 'G'))
	PORT_START("X3")
	PKEY(0x01, "T", T, PC2('t', 'T')) PKEY(0x02, "7 &", 7, PC2('7', '&')) PKEY(0x04, "4 $", 4, PC2('4', '$'))
	PNONE(0x08) PKEY(0x10, "ShiftR", RSHIFT, PORT_CHAR(UCHAR_SHIFT_1)) PKEY(0x20, ". >", STOP, PC2('.', '>'))
	PKEY(0x40, "H", H, PC2('h', 'H')) PKEY(0x80, "Y", Y, PC2('y', 'Y'))
	PORT_START("X4")
	PKEY(0x01, "R", R, PC2('r', 'R')) PKEY(0x02, "W", W, PC2('w', 'W')) PKEY(0x04, "2 @", 2, PC2('2', '@'))
	PKEY(0x08, "3 #", 3, PC2('3', '#')) PNONE(0x10) PKEY(0x20, ", <", COMMA, PC2(',', '<'))
	PKEY(0x40, "C", C, PC2('c', 'C')) PKEY(0x80, "F", F, PC2('f', 'F'))
	PORT_START("X5")
	PKEY(0x01, "E", E, PC2('e', 'E')) PKEY(0x02, "Q", Q, PC2('q', 'Q')) PNONE(0x04) PKEY(0x08, "1 !", 1, PC2('1', '!'))
	PKEY(0x10, "LineFeed", ENTER_PAD, PORT_CHAR(10)) PKEY(0x20, "M", M, PC2('m', 'M'))
	PKEY(0x40, "D", D, PC2('d', 'D')) PKEY(0x80, "N", N, PC2('n', 'N'))
	PORT_START("X6")
	PKEY(0x01, "V", V, PC2('v', 'V')) PKEY(0x02, "A", A, PC2('a', 'A')) PKEY(0x04, "Tab", TAB, PORT_CHAR(9))
	PKEY(0x08, "Esc", ESC, PORT_CHAR(UCHAR_KEY(ESC))) PKEY(0x10, "Space", SPACE, PORT_CHAR(' '))
	PKEY(0x20, "Return", ENTER, PORT_CHAR(13)) PKEY(0x40, "X", X, PC2('x', 'X')) PKEY(0x80, "BlankL", 0_PAD)
	PORT_START("X7")
	PKEY(0x01, "B", B, PC2('b', 'B')) PKEY(0x02, "S", S, PC2('s', 'S'))
	PKEY(0x04, "CapsLock", CAPSLOCK, PORT_CHAR(UCHAR_KEY(CAPSLOCK)))
	PKEY(0x08, "CTRL", LCONTROL, PORT_CODE(KEYCODE(ITEM_ID_RCONTROL)) PORT_CHAR(UCHAR_SHIFT_2))
	PKEY(0x10, "ShiftL", LSHIFT, PORT_CHAR(UCHAR_SHIFT_1)) PKEY(0x20, "BlankR", DEL_PAD)
	PKEY(0x40, "Z", Z, PC2('z', 'Z')) PKEY(0x80, "{ }", CLOSEBRACE, PC2('{', '}'))
INPUT_PORTS_END
// clang-format on

#undef PKEY
#undef PNONE
#undef PC2

#define PEGASUS_CART(tag, load) \
	MCONFIG_CARTSLOT_ADD(tag) \
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin") \
	MCONFIG_CARTSLOT_NOT_MANDATORY \
	MCONFIG_CARTSLOT_LOAD(load)

MCONFIG_START(pegasus_machine_config)
	MCONFIG_DRIVER_DATA(pegasus_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m6809e_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pegasus_mem)

	MCONFIG_MACHINE_START(pegasus_machine_start)
	MCONFIG_MACHINE_RESET(pegasus_machine_reset)

	MCONFIG_TIMER_ADD_PERIODIC("pegasus_firq", pegasus_firq, 2500000000000LL)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(256, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 255)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(pegasus_video_update)

	MCONFIG_DEVICE_ADD("pegasus_pia_s", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(pegasus_pia_s)
	MCONFIG_DEVICE_ADD("pegasus_pia_u", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(pegasus_pia_u)

	PEGASUS_CART("cart1", pegasus_cart1_load)
	PEGASUS_CART("cart2", pegasus_cart2_load)
	PEGASUS_CART("cart3", pegasus_cart3_load)
	PEGASUS_CART("cart4", pegasus_cart4_load)
	PEGASUS_CART("cart5", pegasus_cart5_load)

	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config)
MCONFIG_END

#undef PEGASUS_CART

MCONFIG_START(pegasusm_machine_config)
	MCONFIG_INCLUDE(pegasus_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pegasusm_mem)
MCONFIG_END

// clang-format off
ROM_START(pegasus)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "11r2674", "Monitor 1.1 r2674")
	ROMX_LOAD("mon11_2674.bin", 0xf000, 0x1000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "10r2569", "Monitor 1.0 r2569")
	ROMX_LOAD("mon10_2569.bin", 0xf000, 0x1000, "", ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "11r2569", "Monitor 1.1 r2569")
	ROMX_LOAD("mon11_2569.bin", 0xf000, 0x1000, "", ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "11r2669", "Monitor 1.1 r2669")
	ROMX_LOAD("mon11_2669.bin", 0xf000, 0x1000, "", ROM_BIOS(4))
	ROM_SYSTEM_BIOS(4, "22r2856", "Monitor 2.2 r2856")
	ROMX_LOAD("mon22_2856.bin", 0xf000, 0x1000, "", ROM_BIOS(5))
	ROM_SYSTEM_BIOS(5, "22br2856", "Monitor 2.2B r2856")
	ROMX_LOAD("mon22b_2856.bin", 0xf000, 0x1000, "", ROM_BIOS(6))
	ROM_SYSTEM_BIOS(6, "23r2601", "Monitor 2.3 r2601")
	ROMX_LOAD("mon23_2601.bin", 0xf000, 0x1000, "", ROM_BIOS(7))
	ROM_SYSTEM_BIOS(7, "23ar2569", "Monitor 2.3A r2569")
	ROMX_LOAD("mon23a_2569.bin", 0xf000, 0x1000, "", ROM_BIOS(8))
	ROM_REGION(0x800, "pcg", ROMREGION_ERASE00)
ROM_END
// clang-format on

#define rom_pegasusm rom_pegasus

extern const game_driver driver_pegasus;
// The parent is "0", and the only flag set is for missing sound. Its ROM set offers eight monitors
// for the same 4 KB at F000, of which one is loaded.
const game_driver driver_pegasus = { "src/drux/drivers/pegasus.cpp", "0", "pegasus", "Aamber Pegasus", "1981",
	                                 "Technosys", pegasus_machine_config, INPUT_PORTS_NAME(pegasus), nullptr,
	                                 ROM_NAME(pegasus), nullptr, GAME_NO_SOUND };
extern const game_driver driver_pegasusm;
// A clone of "pegasus" with the same ports. The rom_pegasusm define makes ROM_NAME(pegasusm)
// resolve to the parent's set, and the configuration includes the parent's and replaces just the
// CPU's program map, so a change to the base model reaches this one as well.
const game_driver driver_pegasusm = { "src/drux/drivers/pegasus.cpp", "pegasus", "pegasusm",
	                                  "Aamber Pegasus with RAM expansion unit", "1981", "Technosys",
	                                  pegasusm_machine_config, INPUT_PORTS_NAME(pegasus), nullptr,
	                                  ROM_NAME(pegasusm), nullptr, GAME_NO_SOUND };
