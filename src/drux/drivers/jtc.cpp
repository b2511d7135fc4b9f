// jtc.cpp - the CompJU+TEr family: a UB8830D with its 2 KB BASIC ROM, the
// keyboard read as memory (rows at 7000-700F, mirrored through 7FFF, keys
// active low in bits 4-7), a one-bit speaker, a cassette and a Centronics
// port on ports 2 and 3, and a bitmap of 64 x 64, 128 x 128 or (ES 4.0)
// 320 x 192 in four bit planes selected through 6000-63FF.
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/drivers/hobbykeys.h"
#include "drux/machine/ctronics.h"
#include "emu/cpu/z8/z8.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/state.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <cstdint>

namespace {

// Holds what one running machine of this family shares between its port handlers, video memory
// handlers and screen update. The handlers reach it through the machine's driver data and pass
// bits on to the cassette, speaker and printer devices found at machine start. The three
// monochrome models let the address map aim the bitmap pointer at CPU RAM, so programs draw by
// plain memory writes. The ES 4.0 model instead allocates four planes at video start and reaches
// them through a window whose bank register picks the planes. The later machine configurations
// include the first one and replace only the map, screen and RAM details that differ.
struct jtc_state
{
	// Supplies the alloc function that the first machine configuration names as its driver data;
	// the other three inherit it by including that configuration.
	DRIVER_STATE_ALLOC(jtc_state)

	uint8_t video_bank;                          // ES 4.0: plane selection, bits 4-7
	// On the monochrome maps this points at the top of CPU RAM: 512 bytes from FE00 for 64 x 64,
	// or 2048 from F800 for 128 x 128. On ES 4.0 no map sets it, and video start must allocate it.
	uint8_t *video_ram;                          // the bitmap (ES 4.0: the plane of bit 4)
	// Set only by the ES 4.0 video start, so code shared with the other models must not read
	// through them. Each plane has 0x2000 bytes, of which the 320 x 192 picture uses the first
	// 7680.
	uint8_t *color_ram_r, *color_ram_g, *color_ram_b;
	running_device *cassette, *speaker, *centronics;
};

// The cast is unchecked: it relies on the machine having been configured with this struct as its
// driver data.
jtc_state *jtc_get_state(running_machine *machine) { return static_cast<jtc_state *>(machine->driver_data); }

/* ----- ports 2 and 3: printer, tape and speaker ----- */

void p2_w(address_space *space, offs_t, uint8_t data)
{
	// Only bit 5 is used, as the printer strobe level: 0x20 drives it to 1 and 0x00 to 0. The
	// remaining bits are ignored.
	centronics_strobe_w(jtc_get_state(space->machine)->centronics, (data >> 5) & 1);
}

uint8_t p3_r(address_space *space, offs_t)
{
	jtc_state *state = jtc_get_state(space->machine);
	// Starts from zero, so bits other than 0 and 3 read as 0.
	uint8_t data = 0;
	// The tape signal becomes one bit by its sign. The comparison is strict, so a silent tape at
	// exactly 0.0 reads as 0.
	if (cassette_input(state->cassette) < 0.0)
		data |= 0x01;
	// Bit 3 follows the printer's busy line, which a program can poll before strobing the next
	// byte through port 2.
	if (centronics_busy_r(state->centronics))
		data |= 0x08;
	return data;
}

void p3_w(address_space *space, offs_t, uint8_t data)
{
	jtc_state *state = jtc_get_state(space->machine);
	// Every write sets both outputs, whichever bit the program meant to change. 0x80 puts the tape
	// at -1.0 and the speaker at 1; 0x40 puts the tape at +1.0 and the speaker at 0. A program
	// toggling one must repeat the other's bit.
	cassette_output(state->cassette, (data & 0x40) ? 1.0 : -1.0);
	speaker_level_w(state->speaker, (data >> 7) & 1);
}

/* ----- ES 4.0 bit planes ----- */

void es40_banksel_w(address_space *space, offs_t, uint8_t data) { jtc_get_state(space->machine)->video_bank = data & 0xf0; }

// Serves the window at 4000-5FFF, whose 0x2000 offsets match the plane size exactly, so no range
// check is needed.
uint8_t es40_videoram_r(address_space *space, offs_t offset)
{
	const jtc_state *state = jtc_get_state(space->machine);
	const uint8_t bank = state->video_bank;
	// Selected planes are ORed together. With the bank at 0xc0, a red byte of 0x0f and a green
	// byte of 0xf0 read as 0xff, so a program wanting one plane's contents must select that plane
	// alone. With no plane selected the result is 0.
	uint8_t data = 0;
	if (bank & 0x80)
		data |= state->color_ram_r[offset];
	if (bank & 0x40)
		data |= state->color_ram_g[offset];
	if (bank & 0x20)
		data |= state->color_ram_b[offset];
	if (bank & 0x10)
		data |= state->video_ram[offset];
	return data;
}

// Stores the same byte in every selected plane and leaves the others as they were. Bank 0xf0 with
// data 0xff paints eight white pixels in one write, while a bank of 0 discards the data. To set a
// colour over old contents, the planes that should be 0 need a write of their own. The bank tests
// must stay in step with those of the read handler.
void es40_videoram_w(address_space *space, offs_t offset, uint8_t data)
{
	jtc_state *state = jtc_get_state(space->machine);
	const uint8_t bank = state->video_bank;
	if (bank & 0x80)
		state->color_ram_r[offset] = data;
	if (bank & 0x40)
		state->color_ram_g[offset] = data;
	if (bank & 0x20)
		state->color_ram_b[offset] = data;
	if (bank & 0x10)
		state->video_ram[offset] = data;
}

/* ----- start and video ----- */

void machine_start_jtc(running_machine *machine)
{
	// The tags must match those in the machine configuration. They are looked up once here, and
	// the port handlers then use the pointers without testing them.
	jtc_state *state = jtc_get_state(machine);
	state->cassette = machine_find_device(machine, "cassette");
	state->speaker = machine_find_device(machine, "speaker");
	state->centronics = machine_find_device(machine, "centronics");
}

// Rows of width / 8 bytes, bit 0 leftmost; 0 black, 1 white.
template<int Width, int Height>
uint32_t video_update_jtc_bitmap(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	// The clip rectangle is ignored and the whole picture drawn, so the screen must be configured
	// at least Width x Height in size.
	const uint8_t *ram = jtc_get_state(screen->machine)->video_ram;
	for (int y = 0; y < Height; y++)
	{
		// The pointer is fetched anew for each row, because a bitmap's rows may be further apart
		// in memory than the visible width.
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int c = 0; c < Width / 8; c++)
		{
			// For 128 x 128 a row is 16 bytes, so row 1, byte 2 is index 18, address F812.
			const uint8_t bits = ram[y * (Width / 8) + c];
			// Shifting right by b puts bit 0 on the left: 0x05 lights the first and third of the
			// eight pixels. The result is directly a pen number, 0 or 1, in the two-colour
			// palette.
			for (int b = 0; b < 8; b++)
				*dst++ = (bits >> b) & 1;
		}
	}
	return 0;
}

// Nothing to allocate: the address map has already pointed video_ram at RAM that the CPU owns.
void video_start_jtc(running_machine *) {}

uint32_t video_update_jtc(running_device *screen, bitmap_t *bitmap, const rectangle *clip)
{
	return video_update_jtc_bitmap<64, 64>(screen, bitmap, clip);
}

void video_start_jtces23(running_machine *) {}

uint32_t video_update_jtces23(running_device *screen, bitmap_t *bitmap, const rectangle *clip)
{
	return video_update_jtc_bitmap<128, 128>(screen, bitmap, clip);
}

// Gives the ES 4.0 its planes, which lie outside the CPU's own memory and are reachable only
// through the banked window. They come from the machine's resource pool, so no code here frees
// them, and they are cleared, which makes the first picture black.
void video_start_jtces40(running_machine *machine)
{
	jtc_state *state = jtc_get_state(machine);
	// Addresses of the pointers, not their values, so that the loop can fill in the state. The
	// names array runs parallel to it and must keep the same order, or a plane would be saved
	// under another's name.
	uint8_t **planes[] = { &state->video_ram, &state->color_ram_r, &state->color_ram_g, &state->color_ram_b };
	static const char *const names[] = { "state->video_ram", "state->color_ram_r", "state->color_ram_g",
		                                 "state->color_ram_b" };
	// The bank register is saved with the planes; without it a restored program would write to
	// whatever planes happened to be selected before the load.
	state_register_entry(machine, "globals", nullptr, 0, "state->video_bank", &state->video_bank, 1, 1, __FILE__,
	                     __LINE__);
	for (int n = 0; n < 4; n++)
	{
		*planes[n] = resource_pool_alloc_array_clear<uint8_t>(machine, 0x2000, __FILE__, __LINE__);
		// Must follow the allocation, as it hands over the plane's address rather than that of the
		// pointer.
		state_register_entry(machine, "globals", nullptr, 0, names[n], *planes[n], 1, 0x2000, __FILE__, __LINE__);
	}
}

// Colour = red x 8 + green x 4 + blue x 2 + the plane of bit 4.
uint32_t video_update_jtces40(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const jtc_state *state = jtc_get_state(screen->machine);
	for (int y = 0; y < 192; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int c = 0; c < 40; c++)
		{
			// One index serves all four planes, 40 bytes to a row: row 2, byte 5 is index 85 in
			// each.
			const int i = y * 40 + c;
			const uint8_t r = state->color_ram_r[i], g = state->color_ram_g[i], b = state->color_ram_b[i];
			const uint8_t v = state->video_ram[i];
			// As in the monochrome picture, bit 0 is the leftmost pixel. Red, blue and the bit 4
			// plane set with green clear give 8 + 2 + 1 = 11, which the palette turns into ff, 55,
			// ff. The bit weights here and the tests in the palette code must agree.
			for (int bit = 0; bit < 8; bit++)
				*dst++ = uint16_t(((r >> bit) & 1) << 3 | ((g >> bit) & 1) << 2 | ((b >> bit) & 1) << 1 | ((v >> bit) & 1));
		}
	}
	return 0;
}

// Red, green and blue at 0xAA each, the fourth plane adding 0x55 to all
// three: 0 black, 1 dark grey, 14 light grey, 15 white.
void palette_init_jtces40(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 16; i++)
	{
		// The bright part is added to all three components, even those that are off, so colour 9
		// is ff, 55, 55 rather than pure red. The largest sum, 0xaa + 0x55, is 0xff, so no
		// component overflows into its neighbour when they are shifted together.
		const uint32_t bright = (i & 1) ? 0x55 : 0x00;
		const uint32_t r = ((i & 8) ? 0xaa : 0) + bright, g = ((i & 4) ? 0xaa : 0) + bright;
		const uint32_t b = ((i & 2) ? 0xaa : 0) + bright;
		palette_set_entry_color(machine->palette, i, 0xff000000u | r << 16 | g << 8 | b);
	}
}

// Empty, but the driver macro names it for all four systems.
void driver_init_jtc(running_machine *) {}

} // namespace

/* ----- address maps ----- */

#define JTC_ROW(n) AM_RANGE(0x7000 + (n), 0x7000 + (n)) AM_MIRROR(0x0ff0) AM_READ_PORT("Y" #n)
// The rows common to all models. The row number is both the low address digit and the port tag:
// row 12 reads port "Y12" at 700C, and through the mirror also at 701C, 702C and so on to 7FFC.
// Only the ES 2.3 map adds rows 0 and 13 to 15, for which only its input ports have tags; on the
// other maps those addresses read as unmapped, all bits high, like a row with no key down.
#define JTC_ROWS_1_12 \
	JTC_ROW(1) JTC_ROW(2) JTC_ROW(3) JTC_ROW(4) JTC_ROW(5) JTC_ROW(6) JTC_ROW(7) JTC_ROW(8) JTC_ROW(9) \
	JTC_ROW(10) JTC_ROW(11) JTC_ROW(12)

// clang-format off
static ADDRESS_MAP_START(jtc_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	JTC_ROWS_1_12
	AM_RANGE(0xe000, 0xfdff) AM_RAM
	AM_RANGE(0xfe00, 0xffff) AM_RAM AM_BASE_MEMBER(jtc_state, video_ram)
ADDRESS_MAP_END

static ADDRESS_MAP_START(jtces88_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0800, 0x0fff) AM_ROM
	AM_RANGE(0x2000, 0x27ff) AM_ROM
	JTC_ROWS_1_12
	AM_RANGE(0xe000, 0xfdff) AM_RAM
	AM_RANGE(0xfe00, 0xffff) AM_RAM AM_BASE_MEMBER(jtc_state, video_ram)
ADDRESS_MAP_END

static ADDRESS_MAP_START(jtces23_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0800, 0x17ff) AM_ROM
	JTC_ROW(0) JTC_ROWS_1_12 JTC_ROW(13) JTC_ROW(14) JTC_ROW(15)
	AM_RANGE(0xe000, 0xf7ff) AM_RAM
	AM_RANGE(0xf800, 0xffff) AM_RAM AM_BASE_MEMBER(jtc_state, video_ram)
ADDRESS_MAP_END

static ADDRESS_MAP_START(jtces40_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0800, 0x1fff) AM_ROM
	AM_RANGE(0x4000, 0x5fff) AM_READWRITE(es40_videoram_r, es40_videoram_w)
	AM_RANGE(0x6000, 0x63ff) AM_WRITE(es40_banksel_w)
	JTC_ROWS_1_12
	AM_RANGE(0x8000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(jtc_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x01) AM_NOP
	AM_RANGE(0x02, 0x02) AM_WRITE(p2_w)
	AM_RANGE(0x03, 0x03) AM_READWRITE(p3_r, p3_w)
ADDRESS_MAP_END
// clang-format on

#undef JTC_ROWS_1_12
#undef JTC_ROW

/* ----- input ports: keys active low in bits 4-7 ----- */

#define K(mask, name, item) HOBBY_KEY_LO(mask, name, item)
#define CN(mask, name, item, ch) HOBBY_KEY_LO(mask, name, item) HOBBY_CHAR1(ch)
#define C3N(mask, name, item, ch, shifted, third) CN(mask, name, item, ch) PORT_CHAR(shifted) PORT_CHAR(third)
// keys the keyboard does not name: the menu names them by what they type
#define C(mask, item, ch) HOBBY_PLAIN_LO(mask, item) HOBBY_CHAR1(ch)
#define C2(mask, item, ch, shifted) HOBBY_PLAIN_LO(mask, item) HOBBY_CHAR2(ch, shifted)
#define C3(mask, item, ch, shifted, third) C2(mask, item, ch, shifted) PORT_CHAR(third)
#define ROW(tag) PORT_START(tag) HOBBY_SPARE_LO(0x0f)
// Lower case unshifted, upper case shifted.
#define LC(mask, letter, item) C2(mask, item, #letter[0] + 0x20, #letter[0])

// clang-format off
INPUT_PORTS_START(jtc)
	ROW("Y1")
	K(0x10, "\xe2\x86\x91 \xe2\x86\x93", UP) K(0x20, "\xe2\x86\x90 \xe2\x86\x92", LEFT)
	K(0x40, "SHIFT", LSHIFT) PORT_CHAR(UCHAR_SHIFT_1) CN(0x80, "SPACE", SPACE, ' ')
	ROW("Y2") C2(0x10, 1, '1', '!') C(0x20, Q, 'Q') C(0x40, A, 'A') C(0x80, Z, 'Y')
	ROW("Y3") C2(0x10, 2, '2', '"') C(0x20, W, 'W') C(0x40, S, 'S') C(0x80, X, 'X')
	ROW("Y4") C2(0x10, 3, '3', '#') C(0x20, E, 'E') C(0x40, D, 'D') C(0x80, C, 'C')
	ROW("Y5") C2(0x10, 4, '4', '?') C(0x20, R, 'R') C(0x40, F, 'F') C(0x80, V, 'V')
	ROW("Y6") C2(0x10, 5, '5', '*') C(0x20, T, 'T') C(0x40, G, 'G') C(0x80, B, 'B')
	ROW("Y7") C2(0x10, 6, '6', '%') C(0x20, Y, 'Z') C(0x40, H, 'H') C(0x80, N, 'N')
	ROW("Y8") C2(0x10, 7, '7', 0x2030) C(0x20, U, 'U') C(0x40, J, 'J') C(0x80, M, 'M')
	ROW("Y9") C2(0x10, 8, '8', '(') C(0x20, I, 'I') C(0x40, K, 'K') C2(0x80, COMMA, ',', '<')
	ROW("Y10") C2(0x10, 9, '9', ')') C(0x20, O, 'O') C(0x40, L, 'L') C2(0x80, STOP, '.', '>')
	ROW("Y11") C(0x10, 0, '0') C(0x20, P, 'P') C2(0x40, COLON, '*', ':') C2(0x80, SLASH, '/', '?')
	ROW("Y12") CN(0x10, "CLR", BACKSPACE, 8) C2(0x20, OPENBRACE, '+', ';') C2(0x40, QUOTE, '-', '=')
	CN(0x80, "ENTER", ENTER, 13)
INPUT_PORTS_END

INPUT_PORTS_START(jtces23)
	ROW("Y0") HOBBY_SPARE_LO(0x30) K(0x40, "CONTROL", LCONTROL) K(0x80, "SHIFT", LSHIFT) PORT_CHAR(UCHAR_SHIFT_1)
	ROW("Y1") C2(0x10, 1, '1', '!') C(0x20, Q, 'Q') C(0x40, A, 'A') C(0x80, Z, 'Y')
	ROW("Y2") C2(0x10, 2, '2', '"') C(0x20, W, 'W') C(0x40, S, 'S') C(0x80, X, 'X')
	ROW("Y3") C2(0x10, 3, '3', '#') C(0x20, E, 'E') C(0x40, D, 'D') C(0x80, C, 'C')
	ROW("Y4") C2(0x10, 4, '4', '$') C(0x20, R, 'R') C(0x40, F, 'F') C(0x80, V, 'V')
	ROW("Y5") C2(0x10, 5, '5', '%') C(0x20, T, 'T') C(0x40, G, 'G') C(0x80, B, 'B')
	ROW("Y6") C2(0x10, 6, '6', '&') C(0x20, Y, 'Z') C(0x40, H, 'H') C(0x80, N, 'N')
	ROW("Y7") C2(0x10, 7, '7', '\'') C(0x20, U, 'U') C(0x40, J, 'J') C(0x80, M, 'M')
	ROW("Y8") C2(0x10, 8, '8', '@') C(0x20, I, 'I') C(0x40, K, 'K') C2(0x80, COMMA, ',', '[')
	ROW("Y9") C2(0x10, 9, '9', '(') C(0x20, O, 'O') C(0x40, L, 'L') C2(0x80, STOP, '.', ']')
	ROW("Y10") C2(0x10, 0, '0', ')') C(0x20, P, 'P') C2(0x40, COLON, ';', ':') C2(0x80, SLASH, '/', '?')
	ROW("Y11") C(0x10, EQUALS, '<') C2(0x20, OPENBRACE, '-', '_') C2(0x40, QUOTE, '+', '\\')
	CN(0x80, "RET", ENTER, 13)
	ROW("Y12") C(0x10, MINUS, '>') PORT_BIT(0x20, 0x20, KEYBOARD) PORT_BIT(0x40, 0x40, KEYBOARD) CN(0x80, "SPACE", SPACE, ' ')
	ROW("Y13") PORT_BIT(0x10, 0x10, KEYBOARD) PORT_BIT(0x20, 0x20, KEYBOARD) K(0x40, "\xe2\x86\x90", LEFT) PORT_BIT(0x80, 0x80, KEYBOARD)
	ROW("Y14") PORT_BIT(0x10, 0x10, KEYBOARD) K(0x20, "\xe2\x86\x91", UP) PORT_BIT(0x40, 0x40, KEYBOARD)
	K(0x80, "\xe2\x86\x93", DOWN)
	ROW("Y15") PORT_BIT(0x10, 0x10, KEYBOARD) PORT_BIT(0x20, 0x20, KEYBOARD) K(0x40, "\xe2\x86\x92", RIGHT) PORT_BIT(0x80, 0x80, KEYBOARD)
INPUT_PORTS_END

INPUT_PORTS_START(jtces40)
	ROW("Y1") PORT_BIT(0x10, 0x10, KEYBOARD) K(0x20, "SHT3", LALT) K(0x40, "SHT2", LCONTROL)
	K(0x80, "SHT1", LSHIFT) PORT_CHAR(UCHAR_SHIFT_1)
	ROW("Y2") C2(0x10, 1, '1', '!') LC(0x20, Q, Q) LC(0x40, A, A) LC(0x80, Y, Z)
	ROW("Y3") C2(0x10, 2, '2', '"') LC(0x20, W, W) LC(0x40, S, S) LC(0x80, X, X)
	ROW("Y4") C2(0x10, 3, '3', '#') LC(0x20, E, E) LC(0x40, D, D) LC(0x80, C, C)
	ROW("Y5") C2(0x10, 4, '4', '$') LC(0x20, R, R) LC(0x40, F, F) LC(0x80, V, V)
	ROW("Y6") C2(0x10, 5, '5', '%') LC(0x20, T, T) LC(0x40, G, G) LC(0x80, B, B)
	ROW("Y7") C2(0x10, 6, '6', '&') LC(0x20, Z, Y) LC(0x40, H, H) LC(0x80, N, N)
	ROW("Y8") C2(0x10, 7, '7', '\'') LC(0x20, U, U) LC(0x40, J, J) LC(0x80, M, M)
	ROW("Y9") C2(0x10, 8, '8', '@') LC(0x20, I, I) LC(0x40, K, K) C3(0x80, COMMA, ',', '[', '{')
	ROW("Y10") C2(0x10, 9, '9', '(') LC(0x20, O, O) LC(0x40, L, L) C3(0x80, STOP, '.', ']', '}')
	ROW("Y11") C2(0x10, 0, '0', ')') LC(0x20, P, P) C2(0x40, COLON, ';', ':')
	C3N(0x80, "SPACE", SPACE, ' ', '=', '_')
	ROW("Y12") CN(0x10, "CLR", BACKSPACE, 8) C3(0x20, OPENBRACE, '+', '-', '\\')
	C3(0x40, QUOTE, '*', '/', '|') C3N(0x80, "RET", ENTER, 13, '?', '~')
INPUT_PORTS_END
// clang-format on

#undef K
#undef C
#undef C2
#undef C3
#undef CN
#undef C3N
#undef ROW
#undef LC

/* ----- machine configurations ----- */

static const char jtc_cassette_tag[] = "cassette";

// The tape starts stopped, but with motor and speaker already enabled: neither port handler
// switches the motor, so playback depends on the user alone.
static const cassette_config jtc_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

// The base of the family: the other three include it first and then modify devices by tag, so
// renaming "ub8830d" or "screen" here breaks them. The CPU tag is also the name of the ROM region
// its program is loaded into. The sound device "wave" is tied to the cassette by its tag, which
// makes the tape audible beside the speaker. Two palette entries suffice for pens 0 and 1; the ES
// 4.0 raises this to 16 together with its own palette, video start and update, and these must
// change as a set.
MCONFIG_START(jtc_machine_config)
	MCONFIG_DRIVER_DATA(jtc_state::alloc)

	MCONFIG_CPU_ADD("ub8830d", ub8830d_get_info, 8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, jtc_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, jtc_io)
	MCONFIG_MACHINE_START(machine_start_jtc)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(64, 64)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 63, 0, 63)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(video_start_jtc)
	MCONFIG_VIDEO_UPDATE(video_update_jtc)

	MCONFIG_SPEAKER_ADD("mono", 0.0, 0.0, 1.0)
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(jtc_cassette_tag)
	MCONFIG_SOUND_ROUTE(1, "mono", 0.25)

	MCONFIG_CASSETTE_ADD("cassette", jtc_cassette_config)
	MCONFIG_CENTRONICS_ADD("centronics")

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("2K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(jtces88_machine_config)
	MCONFIG_INCLUDE(jtc_machine_config)
	MCONFIG_DEVICE_MODIFY("ub8830d")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, jtces88_mem)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("4K")
MCONFIG_END

MCONFIG_START(jtces23_machine_config)
	MCONFIG_INCLUDE(jtc_machine_config)
	MCONFIG_DEVICE_MODIFY("ub8830d")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, jtces23_mem)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(128, 128)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 127, 0, 127)
	MCONFIG_VIDEO_START(video_start_jtces23)
	MCONFIG_VIDEO_UPDATE(video_update_jtces23)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("4K")
MCONFIG_END

MCONFIG_START(jtces40_machine_config)
	MCONFIG_INCLUDE(jtc_machine_config)
	MCONFIG_DEVICE_MODIFY("ub8830d")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, jtces40_mem)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(320, 192)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 191)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(palette_init_jtces40)
	MCONFIG_VIDEO_START(video_start_jtces40)
	MCONFIG_VIDEO_UPDATE(video_update_jtces40)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("8K")
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(jtc)
	ROM_REGION(0x10000, "ub8830d", ROMREGION_ERASEFF)
	ROM_LOAD("u883rom.bin", 0x0000, 0x0800, CRC(2453c8c1))
	ROM_LOAD("u2716c1.bin", 0x0800, 0x0800, NO_DUMP)
	ROM_LOAD("u2716c2.bin", 0x2000, 0x0800, NO_DUMP)
ROM_END

ROM_START(jtces88)
	ROM_REGION(0x10000, "ub8830d", ROMREGION_ERASEFF)
	ROM_LOAD("u883rom.bin", 0x0000, 0x0800, CRC(2453c8c1))
	ROM_LOAD("es1988_0800.bin", 0x0800, 0x0800, CRC(af3e882f))
	ROM_LOAD("es1988_2000.bin", 0x2000, 0x0800, CRC(5ff87c1e))
ROM_END

ROM_START(jtces23)
	ROM_REGION(0x10000, "ub8830d", ROMREGION_ERASEFF)
	ROM_LOAD("u883rom.bin", 0x0000, 0x0800, CRC(2453c8c1))
	ROM_LOAD("es23_0800.bin", 0x0800, 0x1000, CRC(16128b64))
ROM_END

ROM_START(jtces40)
	ROM_REGION(0x10000, "ub8830d", ROMREGION_ERASEFF)
	ROM_LOAD("u883rom.bin", 0x0000, 0x0800, CRC(2453c8c1))
	ROM_LOAD("es40_0800.bin", 0x0800, 0x1800, CRC(770c87ce))
ROM_END

/* ----- system drivers ----- */

#define JTC_DRIVER(name, parent, description, year, config, ports) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/jtc.cpp", parent, #name, description, year, \
		                                "Jugend+Technik", config, INPUT_PORTS_NAME(ports), driver_init_jtc, \
		                                ROM_NAME(name), nullptr, GAME_NOT_WORKING };

JTC_DRIVER(jtc, "0", "CompJU+TEr", "1987", jtc_machine_config, jtc)
JTC_DRIVER(jtces88, "jtc", "CompJU+TEr (EMR-ES 1988)", "1988", jtces88_machine_config, jtc)
JTC_DRIVER(jtces23, "jtc", "CompJU+TEr (ES 2.3)", "1989", jtces23_machine_config, jtces23)
JTC_DRIVER(jtces40, "jtc", "CompJU+TEr (ES 4.0)", "1990", jtces40_machine_config, jtces40)

#undef JTC_DRIVER
