// apexc.cpp - the APEXC: the drum computer with its cylinder image, a 5-bit
// paper-tape reader and puncher, a teletyper printing what is punched, and
// the control panel's lamps, data switches and register buttons, all drawn
// on one 256 x 192 screen.
//
// Its files:
//   CPU     src/emu/cpu/apexc/
//   tests   tests/drux/drivers/test_apexc.cpp
#include "drux/image.h"
#include "emu/cpu/apexc/apexc.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/glyph5x7.h"
#include "emu/drawgfx.h"
#include "lib/util/palette.h"

#include <cstring>

namespace {

// The 1024 words of 32 bits make 4096 bytes, the same span as the RAM at 0x0000-0x0fff in
// apexc_mem. The load and unload routines size their buffers from these constants, so a change
// here has to go with one in the address map.
constexpr uint32_t drum_words = 1024;
constexpr uint32_t cylinder_bytes = drum_words * 4;
// Screen rows 0-63 are the panel, painted afresh at each update; rows 64-191 are copied from the
// teletyper's stored pixels. Characters are printed at rows 176-183, so the paper holds 15 text
// lines of 8 rows above a blank strip at 184-191.
constexpr int paper_top = 64;
constexpr int screen_width = 256, screen_height = 192;

// The panel and teletyper state that outlives a frame. apexc_panel_callback changes the panel
// part, tape_write the teletyper part, and apexc_screen_update only reads them.
struct apexc_driver_state
{
	DRIVER_STATE_ALLOC(apexc_driver_state)

	uint32_t panel_data;
	// The switches as sampled by the previous callback. A key counts as pressed when its bit is
	// set now and clear here, so holding it down acts once.
	uint32_t old_data_switches;
	uint8_t old_panel_switches;
	int letters_case;        // 0 figures, 1 letters
	// 32 stands for a full line. The wrap waits for the next printing code, so 32 characters
	// followed by codes 19 and 24 advance the paper by one line, not two.
	int teletyper_column;    // 0-32
	// The paper is kept as pens, not as character codes, so characters printed over one another
	// stay merged.
	uint16_t teletyper[screen_height][screen_width];
};

apexc_driver_state *get_state(running_machine *machine)
{
	return static_cast<apexc_driver_state *>(machine->driver_data);
}

running_device *maincpu(running_machine *machine) { return machine_find_device(machine, "maincpu"); }

// The region seen as 32-bit numbers. The cylinder file's byte order matters only in the load and
// unload routines, which assemble and split these words themselves.
uint32_t *drum(running_machine *machine) { return reinterpret_cast<uint32_t *>(memory_region_base(machine, "maincpu")); }

/* ----- the font ----- */

// Characters 96-99: barred circle, capital sigma, phi, pi.
const uint8_t symbols[4][8] = {
	{ 0x70, 0x88, 0x88, 0xf8, 0x88, 0x88, 0x70, 0x00 },
	{ 0xf8, 0x40, 0x20, 0x10, 0x20, 0x40, 0xf8, 0x00 },
	{ 0x20, 0x70, 0xa8, 0xa8, 0xa8, 0xa8, 0x70, 0x20 },
	{ 0x00, 0x00, 0xf8, 0x50, 0x50, 0x50, 0x50, 0x00 },
};

// Builds the 128 characters of 8 bytes that fill the 0x400-byte region. The index is the ASCII
// code less 32: '!' is 1 and '~' is 94. Index 0, the space, stays blank from the clearing.
void apexc_init_font(running_machine *machine)
{
	uint8_t *font = memory_region_base(machine, "gfx1");
	std::memset(font, 0, 0x400);
	for (int n = 1; n <= 94; n++)
	{
		const uint8_t *glyph = glyph5x7(n + 32);
		// Shifting by 3 puts the five glyph columns in bits 7-3. Bit 2, the sixth column drawn,
		// stays clear and separates neighbours; the eighth row stays clear too.
		for (int row = 0; row < 7; row++)
			font[n * 8 + row] = uint8_t(glyph[row] << 3);
	}
	for (int s = 0; s < 4; s++)
		std::memcpy(font + (96 + s) * 8, symbols[s], 8);
}

// A 6 x 8 character, pen 0 transparent: colour code 0 draws pen 1, code 1 pen 3.
void draw_char(running_machine *machine, uint16_t *pixels, int pitch, int code, int color, int x, int y)
{
	// The mask keeps the index within the 128 characters of the region. Callers pass font indexes,
	// not ASCII: 'T' (84) has to arrive as 52.
	const uint8_t *font = memory_region_base(machine, "gfx1") + (code & 127) * 8;
	for (int row = 0; row < 8; row++)
	{
		const int py = y + row;
		// Clipping is done row by row here and pixel by pixel below, so a character partly off the
		// screen still draws its visible part.
		if (py < 0 || py >= screen_height)
			continue;
		for (int col = 0; col < 6; col++)
		{
			const int px = x + col;
			if (px >= 0 && px < screen_width && ((font[row] >> (7 - col)) & 1))
				pixels[py * pitch + px] = uint16_t(color * 2 + 1);
		}
	}
}

void draw_string(running_machine *machine, bitmap_t *bitmap, const char *text, int x, int y)
{
	uint16_t *pixels = bitmap_addr16(bitmap, 0, 0);
	// Text advances 8 pixels for each 6-pixel character, the same pitch as the lamps and the
	// teletyper columns.
	for (; *text != 0; text++, x += 8)
		draw_char(machine, pixels, bitmap->rowpixels, *text - 32, 0, x, y);
}

/* ----- the cylinder ----- */

int apexc_cylinder_load(running_device *image)
{
	// The size is checked before anything is read, so an image of the wrong length leaves the drum
	// contents as they were.
	const uint64_t length = image_file_length(image);
	if (length != cylinder_bytes)
	{
		logerror("apexc: a cylinder holds %u bytes; this one has %llu\n", unsigned(cylinder_bytes),
		         static_cast<unsigned long long>(length));
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "A cylinder holds exactly 4096 bytes");
		return 1;
	}
	*static_cast<uint8_t *>(image->token) = image_is_writable(image) ? 1 : 0;
	// The whole image goes into a local buffer first; a short read returns before a single drum
	// word has been changed.
	uint8_t bytes[cylinder_bytes];
	if (image_file_read(image, bytes, cylinder_bytes) != cylinder_bytes)
	{
		logerror("apexc: the cylinder could not be read whole\n");
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to read the cylinder");
		return 1;
	}
	uint32_t *words = drum(image->machine);
	// The file holds each word with its high byte first: bytes 12 34 56 78 (hex) become
	// 0x12345678, whatever the host's own byte order.
	for (uint32_t n = 0; n < drum_words; n++)
		words[n] = uint32_t(bytes[4 * n] << 24 | bytes[4 * n + 1] << 16 | bytes[4 * n + 2] << 8 | bytes[4 * n + 3]);
	return 0;
}

// Writes the drum back to the image when the cylinder is taken out. Changes the program makes stay
// in memory until then.
void apexc_cylinder_unload(running_device *image)
{
	// The token's first byte was set at load time from whether the image could be written; a
	// read-only cylinder is dropped without saving.
	if (!*static_cast<uint8_t *>(image->token))
		return;
	const uint32_t *words = drum(image->machine);
	uint8_t bytes[cylinder_bytes];
	for (uint32_t n = 0; n < drum_words; n++)
	{
		bytes[4 * n] = uint8_t(words[n] >> 24);
		bytes[4 * n + 1] = uint8_t(words[n] >> 16);
		bytes[4 * n + 2] = uint8_t(words[n] >> 8);
		bytes[4 * n + 3] = uint8_t(words[n]);
	}
	// Loading left the file position at 4096. Without this seek the drum would be written after
	// the old contents, and the longer file would be refused at the next load.
	image_file_seek(image, 0, SEEK_SET);
	image_file_write(image, bytes, cylinder_bytes);
}

void image_nothing(running_device *) {}

// Answers the queries the three image devices share; each device's own function falls through to
// it by default. A state not listed leaves info untouched.
void tape_common_info(uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 4; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(image_nothing); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(image_nothing); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/drivers/apexc.cpp"); break;
	}
}

/* ----- the tapes and the teletyper ----- */

void teletyper_scroll(apexc_driver_state *state)
{
	// Rows must move from the top down: each takes the row 8 below it before that one is
	// overwritten in its turn. Row 183 takes row 191, and the last 8 rows are then cleared.
	for (int y = paper_top; y < 184; y++)
		std::memcpy(state->teletyper[y], state->teletyper[y + 8], sizeof(state->teletyper[y]));
	for (int y = 184; y < screen_height; y++)
		std::memset(state->teletyper[y], 0, sizeof(state->teletyper[y]));
}

// Figures and letters by 5-bit code; 0 for none, 0x80-0x83 the symbols.
const uint8_t figures[32] = { '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '-', 'z', '.', 'd', '=',
	                          ' ', 'y', 0x80, 0, ',', 0x81, 'x', '/', 0, 0x82, '_', 0, 0x83, ')', '(', 0 };
// Both tables have 0 at 19, 24, 27 and 31, the codes tape_write treats as controls and returns on
// before looking here. Code 16 is a space in both, so the case does not matter for it.
const uint8_t letters[32] = { ' ', 'T', 'B', 'O', 'E', 'H', 'N', 'M', 'A', 'L', 'R', 'G', 'I', 'P', 'C', 'V',
	                          ' ', 'Z', 'D', 0, 'S', 'Y', 'F', 'X', 0, 'W', 'J', 0, 'U', 'Q', 'K', 0 };

// Takes one byte from the tape per read and keeps its low five bits. With no tape mounted, or past
// its end, the program gets 0, which it cannot tell from a punched code 0.
uint8_t tape_read(address_space *space, offs_t)
{
	running_device *reader = machine_find_device(space->machine, "tape_reader");
	uint8_t data;
	if (reader != nullptr && image_is_mounted(reader) && image_file_read(reader, &data, 1) == 1)
		return data & 0x1f;
	return 0;
}

void tape_write(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	apexc_driver_state *state = get_state(machine);
	const uint8_t code = data & 0x1f;
	running_device *puncher = machine_find_device(machine, "tape_puncher");
	// Control codes are punched like any others, since this comes before they are interpreted. The
	// teletyper prints whether or not a tape is mounted.
	if (puncher != nullptr && image_is_mounted(puncher))
		image_file_write(puncher, &code, 1);
	switch (code)
	{
		// Code 19 moves the paper and keeps the column, while code 24 returns to column 0 without
		// moving the paper, so starting a fresh line takes both.
		case 19: teletyper_scroll(state); return;
		case 24: state->teletyper_column = 0; return;
		case 27: state->letters_case = 0; return;
		case 31: state->letters_case = 1; return;
	}
	if (state->teletyper_column >= 32)
	{
		teletyper_scroll(state);
		state->teletyper_column = 0;
	}
	const uint8_t c = (state->letters_case ? letters : figures)[code];
	// Codes from 0x80 up select the symbols after the ASCII set: 0x82 gives font index 98. Set
	// pixels are added to what is there, so returning to column 0 without a scroll overprints the
	// line.
	if (c != 0)
		draw_char(machine, &state->teletyper[0][0], screen_width, c >= 0x80 ? 96 + (c - 0x80) : c - 32, 0,
		          8 * state->teletyper_column + 1, 176);
	state->teletyper_column++;
}

/* ----- the control panel ----- */

uint32_t cpu_reg(running_device *cpu, int reg) { return uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + reg)); }

// Runs at each vertical blank and samples the keys. Data switches are handled before the buttons,
// so a write in the same frame uses the new bits, while a read replaces them.
void apexc_panel_callback(running_device *cpu)
{
	running_machine *machine = cpu->machine;
	apexc_driver_state *state = get_state(machine);
	const uint32_t data = uint32_t(input_port_read(machine, "data"));
	// Newly pressed switches flip their bits. The first switch is 0x80000000: one press turns bit
	// 31 on, the next turns it off.
	state->panel_data ^= data & ~state->old_data_switches;
	state->old_data_switches = data;

	const uint8_t panel = uint8_t(input_port_read(machine, "panel"));
	const uint8_t presses = panel & uint8_t(~state->old_panel_switches);
	// The write key is taken as a level, not as a press: it has to be held while a register or
	// memory button goes down.
	const bool write = (panel & 0x80) != 0;
	if (presses & 0x01)
		cpu_write_register(cpu, CPUINFO_REGISTER + APEXC_STATE, cpu_reg(cpu, APEXC_STATE) ? 0 : 1);
	static const int registers[5] = { APEXC_CR, APEXC_A, APEXC_R, APEXC_WS, APEXC_ML };
	for (int n = 0; n < 5; n++)
	{
		// Buttons 0x02 to 0x20 follow the order of the table, so n = 3 tests 0x10 and picks
		// APEXC_WS. If several go down together in a read, the last one stays on the panel.
		if (!(presses & (2 << n)))
			continue;
		if (write)
			cpu_write_register(cpu, CPUINFO_REGISTER + registers[n], state->panel_data);
		else
			state->panel_data = cpu_reg(cpu, registers[n]);
	}
	if (presses & 0x40)
	{
		address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		// The register counts words and the memory calls take byte addresses: word 0x3ff becomes
		// 0xffc, the last word of the drum.
		const offs_t address = offs_t(cpu_reg(cpu, APEXC_ML_FULL)) << 2;
		if (write)
			memory_write_dword_32be(program, address, state->panel_data);
		else
			state->panel_data = memory_read_dword_32be(program, address);
	}
	state->old_panel_switches = panel;
}

/* ----- video ----- */

void apexc_palette(running_machine *machine, const uint8_t *)
{
	// Pen 0 is the white background, 1 black text, 2 a lit lamp in red and 3 an unlit one in dark
	// red. The clearing of the teletyper relies on 0 being paper.
	static const rgb_t colors[4] = { 0xffffffffu, 0xff000000u, 0xffff0000u, 0xff320000u };
	for (int i = 0; i < 4; i++)
		palette_set_entry_color(machine->palette, i, colors[i]);
}

void apexc_video_start(running_machine *machine)
{
	apexc_driver_state *state = get_state(machine);
	std::memset(state->teletyper, 0, sizeof(state->teletyper));
}

void apexc_start(running_machine *machine)
{
	apexc_driver_state *state = get_state(machine);
	state->letters_case = 0;
	state->teletyper_column = 0;
}

// Both corners are included and nothing is clipped, so callers must stay inside the bitmap. The
// rightmost lamp ends at 6 + 8 * 31 = 254.
void fill(bitmap_t *bitmap, int x0, int y0, int x1, int y1, uint16_t pen)
{
	for (int y = y0; y <= y1; y++)
	{
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		for (int x = x0; x <= x1; x++)
			row[x] = pen;
	}
}

uint32_t apexc_screen_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	apexc_driver_state *state = get_state(machine);
	// The background has to go first: draw_char sets only the glyph's own pixels, and this fill
	// would wipe text and lamps drawn before it.
	fill(bitmap, 0, 0, screen_width - 1, paper_top - 1, 0);
	draw_string(machine, bitmap, "power", 9, 0);
	draw_string(machine, bitmap, "running", 9, 8);
	draw_string(machine, bitmap, "data :", 1, 24);
	for (int y = paper_top; y < screen_height; y++)
		std::memcpy(bitmap_addr16(bitmap, y, 0), state->teletyper[y], sizeof(state->teletyper[y]));
	fill(bitmap, 1, 1, 6, 6, 2);
	fill(bitmap, 1, 9, 6, 14, cpu_reg(maincpu(machine), APEXC_STATE) ? 2 : 3);
	uint16_t *pixels = bitmap_addr16(bitmap, 0, 0);
	for (int j = 0; j < 32; j++)
	{
		// The leftmost lamp shows bit 31, so lamps line up with data switches 1 to 32. The units
		// digit goes below each lamp, and every tenth lamp has its tens digit one line further
		// down: lamp 20 shows 0 over 2.
		fill(bitmap, 1 + 8 * j, 33, 6 + 8 * j, 38, ((state->panel_data >> (31 - j)) & 1) ? 2 : 3);
		draw_char(machine, pixels, bitmap->rowpixels, '0' + (j + 1) % 10 - 32, 0, 1 + 8 * j, 40);
		if ((j + 1) % 10 == 0)
			draw_char(machine, pixels, bitmap->rowpixels, '0' + (j + 1) / 10 - 32, 0, 1 + 8 * j, 48);
	}
	return 0;
}

} // anonymous namespace

/* ----- image devices ----- */

void apexc_cylinder_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case IMAGE_INFO_TYPE:            info->i = IO_CYLINDER; break;
		case IMAGE_INFO_READABLE:        info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:       info->i = 1; break;
		// An empty new file would fail the loader's check for 4096 bytes, so creating one is not
		// offered.
		case IMAGE_INFO_CREATABLE:       info->i = 0; break;
		case IMAGE_INFO_RESET_ON_LOAD:   info->i = 1; break;
		case IMAGE_INFO_LOAD:            info->f = reinterpret_cast<genf>(apexc_cylinder_load); break;
		case IMAGE_INFO_UNLOAD:          info->f = reinterpret_cast<genf>(apexc_cylinder_unload); break;
		case DEVICE_INFO_NAME:           std::strcpy(info->s, "APEXC Cylinder"); break;
		case DEVICE_INFO_FAMILY:         std::strcpy(info->s, "Cylinder"); break;
		case IMAGE_INFO_FILE_EXTENSIONS: std::strcpy(info->s, "apc"); break;
		default:                         tape_common_info(state, info); break;
	}
}

// Has no load routine: tape_write appends one byte per code while the machine runs. The reader
// uses the same format and extension, so a punched tape can be read back.
void apexc_tape_puncher_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case IMAGE_INFO_TYPE:            info->i = IO_PUNCHTAPE; break;
		case IMAGE_INFO_READABLE:        info->i = 0; break;
		case IMAGE_INFO_WRITEABLE:       info->i = 1; break;
		case IMAGE_INFO_CREATABLE:       info->i = 1; break;
		case DEVICE_INFO_NAME:           std::strcpy(info->s, "APEXC Tape Puncher"); break;
		case DEVICE_INFO_FAMILY:         std::strcpy(info->s, "Punch tape"); break;
		case IMAGE_INFO_FILE_EXTENSIONS: std::strcpy(info->s, "tap"); break;
		default:                         tape_common_info(state, info); break;
	}
}

void apexc_tape_reader_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case IMAGE_INFO_TYPE:            info->i = IO_PUNCHTAPE; break;
		case IMAGE_INFO_READABLE:        info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:       info->i = 0; break;
		case IMAGE_INFO_CREATABLE:       info->i = 0; break;
		case DEVICE_INFO_NAME:           std::strcpy(info->s, "APEXC Tape Reader"); break;
		case DEVICE_INFO_FAMILY:         std::strcpy(info->s, "Punch tape"); break;
		case IMAGE_INFO_FILE_EXTENSIONS: std::strcpy(info->s, "tap"); break;
		default:                         tape_common_info(state, info); break;
	}
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(apexc_mem, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x0000, 0x0fff) AM_RAM AM_REGION("maincpu", 0)
	AM_RANGE(0x1000, 0x7fff) AM_NOP
ADDRESS_MAP_END

static ADDRESS_MAP_START(apexc_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0x00) AM_READWRITE(tape_read, tape_write)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define APEXCKEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define TOGGLE(n, item) APEXCKEY(0x80000000u >> (n - 1), "Toggle bit #" #n, item)

// clang-format off
INPUT_PORTS_START(apexc)
	PORT_START("panel")
	APEXCKEY(0x01, "Run/Stop", ENTER)
	APEXCKEY(0x02, "Read CR", F1)
	APEXCKEY(0x04, "Read A", F2)
	APEXCKEY(0x08, "Read R", F3)
	APEXCKEY(0x10, "Read HB", F4)
	APEXCKEY(0x20, "Read ML", F5)
	APEXCKEY(0x40, "Read mem", F6)
	APEXCKEY(0x80, "Write instead of read", LSHIFT)

	PORT_START("data")
	TOGGLE(1, 1) TOGGLE(2, 2) TOGGLE(3, 3) TOGGLE(4, 4) TOGGLE(5, 5) TOGGLE(6, 6) TOGGLE(7, 7) TOGGLE(8, 8)
	TOGGLE(9, 9) TOGGLE(10, 0) TOGGLE(11, Q) TOGGLE(12, W) TOGGLE(13, E) TOGGLE(14, R) TOGGLE(15, T) TOGGLE(16, Y)
	TOGGLE(17, U) TOGGLE(18, I) TOGGLE(19, O) TOGGLE(20, P) TOGGLE(21, A) TOGGLE(22, S) TOGGLE(23, D) TOGGLE(24, F)
	TOGGLE(25, G) TOGGLE(26, H) TOGGLE(27, J) TOGGLE(28, K) TOGGLE(29, L) TOGGLE(30, Z) TOGGLE(31, X) TOGGLE(32, C)
INPUT_PORTS_END
// clang-format on

#undef TOGGLE
#undef APEXCKEY

/* ----- machine configuration ----- */

// The font, 6 x 8 from bits 7-2 of each row: colour code 0 draws pens 0
// and 1, code 1 pens 2 and 3.
static const gfx_layout apexc_charlayout = {
	6, 8, 128, 1, { 0 },
	{ 0, 1, 2, 3, 4, 5 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	8 * 8, nullptr, nullptr
};

static const gfx_decode_entry apexc_gfxdecode[] = { { "gfx1", 0, &apexc_charlayout, 0, 2, 0, 0 },
	                                                { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// The panel callback hangs on the 60 Hz vertical blank, so a key pressed and released between two
// samples goes unnoticed.
MCONFIG_START(apexc_machine_config)
	MCONFIG_DRIVER_DATA(apexc_driver_state::alloc)
	MCONFIG_CPU_ADD("maincpu", apexc_get_info, 2000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, apexc_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, apexc_io)
	MCONFIG_CPU_VBLANK_INT("screen", apexc_panel_callback)

	MCONFIG_MACHINE_START(apexc_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(256, 192)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 191)
	MCONFIG_GFXDECODE(apexc_gfxdecode)
	MCONFIG_PALETTE_LENGTH(4)
	MCONFIG_PALETTE_INIT(apexc_palette)
	MCONFIG_VIDEO_START(apexc_video_start)
	MCONFIG_VIDEO_UPDATE(apexc_screen_update)

	MCONFIG_DEVICE_ADD("cylinder", apexc_cylinder_get_info, 0)
	MCONFIG_DEVICE_ADD("tape_puncher", apexc_tape_puncher_get_info, 0)
	MCONFIG_DEVICE_ADD("tape_reader", apexc_tape_reader_get_info, 0)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(apexc)
	ROM_REGION32_BE(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x400, "gfx1", ROMREGION_ERASE)
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_apexc;
// The font routine sits in the driver's init slot because the ROM set only reserves and clears
// "gfx1"; no file supplies the characters.
const game_driver driver_apexc = { "src/drux/drivers/apexc.cpp", "0", "apexc",
	                               "All Purpose Electronic X-ray Computer (as described in 1957)", "1955",
	                               "Birkbeck College", apexc_machine_config, INPUT_PORTS_NAME(apexc),
	                               apexc_init_font, ROM_NAME(apexc), nullptr, GAME_NO_SOUND };
