// aquarius.cpp - the Mattel Aquarius: a Z80 at 3.58 MHz, 8 KB of system ROM,
// 4 KB of RAM at 3000 whose first 2 KB are the 40 x 25 screen (characters
// at 3000, colours at 3400), RAM expansion at 4000 from the RAM-size device,
// a 16 KB cartridge area at C000, a 1-bit speaker shared with the tape
// output, an AY-3-8910 that reads the hand controllers, and an 8 x 6
// keyboard scanned through the upper half of the I/O address. The Quick
// Disk model has a ROM at C000 and two drives whose ports only log.
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/printer.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/speaker.h"
#include "emu/tilemap.h"
#include "emu/video.h"

// Emulates a computer whose tile screen, keyboard, tape and speaker hang off the Z80's memory and
// I/O maps. Writes to character and colour RAM store the byte and mark its tile dirty, and the
// tilemap rebuilds such tiles from both arrays when it is drawn. The colour RAM pointer and the
// tilemap are file statics, filled by the address map and by aquarius_video_start, so neither can
// be used before then. Driver initialisation adds RAM beyond the built-in 4 KB, and the Quick Disk
// machine is a modified copy of the base configuration.
#define AQUARIUS_CLOCK 3579545
// The size the RAM device reports includes these 4 KB, which the address map supplies itself, so
// aquarius_driver_init subtracts them.
#define AQUARIUS_BUILT_IN_RAM 4096

static uint8_t *aquarius_colorram;
static tilemap_t *aquarius_tilemap;

/* ----- video ----- */

static const uint8_t aquarius_colours[16][3] = {
	{ 0x00, 0x00, 0x00 }, { 0xff, 0x00, 0x00 }, { 0x00, 0xff, 0x00 }, { 0xff, 0xff, 0x00 },
	{ 0x00, 0x00, 0xff }, { 0x7f, 0x00, 0x7f }, { 0x7f, 0xff, 0xff }, { 0xff, 0xff, 0xff },
	{ 0xc0, 0xc0, 0xc0 }, { 0x00, 0xff, 0xff }, { 0xff, 0x00, 0xff }, { 0x00, 0x00, 0x7f },
	{ 0xff, 0xff, 0x7f }, { 0x7f, 0xff, 0x7f }, { 0xff, 0x7f, 0x00 }, { 0x7f, 0x7f, 0x7f },
};

// Colour code c: a clear pixel shows c & 15, a set one c >> 4.
static void aquarius_palette_init(running_machine *machine, const uint8_t *)
{
	// Pens are indirect: 16 real colours sit in the table and the 512 pens refer to them by
	// number.
	colortable_t *table = colortable_alloc(machine, 16);
	machine->colortable = table;
	for (uint32_t i = 0; i < 16; i++)
		colortable_palette_set_color(table, i, 0xff000000u | uint32_t(aquarius_colours[i][0]) << 16 |
		                                                uint32_t(aquarius_colours[i][1]) << 8 | aquarius_colours[i][2]);
	// Each of the 256 colour codes owns two neighbouring pens, 512 in all, which
	// MCONFIG_PALETTE_LENGTH has to match. Code 0x70 gets pen 0xe0 = colour 0, black, and pen 0xe1
	// = colour 7, white: white characters on black.
	for (uint32_t c = 0; c < 256; c++)
	{
		colortable_entry_set_value(table, 2 * c, uint16_t(c & 0x0f));
		colortable_entry_set_value(table, 2 * c + 1, uint16_t(c >> 4));
	}
}

// Character and colour share one index, row x 40 + column. Row 2, column 5 is tile 85, so its
// character is at 3055 and its colour at 3455. The whole colour byte serves as the colour code,
// which selects the pen pair set up in aquarius_palette_init.
static void aquarius_tile_info(running_machine *machine, tile_data *tileinfo, uint32_t tile_index, void *)
{
	const uint8_t *videoram = static_cast<const uint8_t *>(machine->generic.videoram);
	tile_info_set(machine, tileinfo, 0, videoram[tile_index], aquarius_colorram[tile_index], 0);
}

static void aquarius_video_start(running_machine *machine)
{
	// Row order makes the tile index equal the offset into screen RAM, which the write handlers
	// rely on when they mark a tile. The 1000 tiles use offsets 0 to 0x3e7 of each 1 KB block.
	aquarius_tilemap = tilemap_create(machine, aquarius_tile_info, tilemap_scan_rows, 8, 8, 40, 25);
}

static uint32_t aquarius_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	tilemap_draw_primask(bitmap, cliprect, aquarius_tilemap, 0, 0, 0xff);
	return 0;
}

// Reads come straight from RAM, but writes need this handler: the tilemap keeps drawn tiles, so
// without the dirty mark a changed character would stay on screen in its old shape.
static void aquarius_videoram_w(address_space *space, offs_t offset, uint8_t data)
{
	static_cast<uint8_t *>(space->machine->generic.videoram)[offset] = data;
	tilemap_mark_tile_dirty(aquarius_tilemap, offset);
}

// Marks the same tile number as a character write does, because a tile is drawn from both bytes.
static void aquarius_colorram_w(address_space *, offs_t offset, uint8_t data)
{
	aquarius_colorram[offset] = data;
	tilemap_mark_tile_dirty(aquarius_tilemap, offset);
}

/* ----- ports ----- */

static uint8_t cassette_r(running_device *device, uint32_t) { return cassette_input(device) >= 0.0 ? 1 : 0; }

// Bit 0 drives both outputs at once, so a program saving to tape is heard on the speaker too. A 1
// sends +1.0 to the tape and a 0 sends -1.0; cassette_r splits its input at 0.0, so these levels
// read back as the same bits.
static void cassette_w(address_space *space, offs_t, uint8_t data)
{
	speaker_level_w(machine_find_device(space->machine, "speaker"), data & 1);
	cassette_output(machine_find_device(space->machine, "cassette"), (data & 1) ? +1.0 : -1.0);
}

// Active low: bit 0 is 0 during vertical blanking and 1 while the picture is drawn. The other bits
// read 0.
static uint8_t vsync_r(address_space *space, offs_t)
{
	return video_screen_get_vblank(machine_find_device(space->machine, "screen")) ? 0 : 1;
}

static void mapper_w(address_space *, offs_t, uint8_t) {}
static uint8_t printer_r(address_space *, offs_t) { return 1; }
static void printer_w(address_space *, offs_t, uint8_t) {}

// The position in this list is the number of the address bit that selects the row, so the order
// has to stay.
static const char *const aquarius_rows[8] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7" };

// The upper address byte selects the rows: each 0 bit ANDs its row in.
static uint8_t keyboard_r(address_space *space, offs_t offset)
{
	// AM_MASK(0xff00) in the I/O map passes the upper address byte through in offset, still in
	// bits 8-15, hence the shift.
	const uint8_t select = uint8_t(offset >> 8);
	// Starting from all ones makes a read with no row selected return 0xff, as if no key were
	// down.
	uint32_t data = 0xffffffff;
	// Keys are active low. With '=' held, select 0xfe reads ROW0 alone and gives 0xfe; select 0x00
	// combines all eight rows, so a program can test for any key with one read.
	for (int row = 0; row < 8; row++)
		if (!(select & (1 << row)))
			data &= input_port_read_by_tag(space->machine, aquarius_rows[row]);
	return uint8_t(data);
}

static uint8_t floppy_r(address_space *space, offs_t offset)
{
	logerror("%s: floppy_r[0x%02x]\n", describe_executing_cpu(space->machine), offset);
	return 0xff;
}

static void floppy_w(address_space *space, offs_t offset, uint8_t data)
{
	logerror("%s: floppy_w[0x%02x] (0x%02x)\n", describe_executing_cpu(space->machine), offset, data);
}

// "RST" held keeps the Z80 in reset.
static void aquarius_reset_changed(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	// AKEY declares the bit as normally 1, so newval 0 means the key went down. The release has to
	// clear the line again, or the CPU would stay stopped.
	cpu_queue_input_line(field->port->machine->firstcpu, RESET_LINE, newval == 0 ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- driver initialisation ----- */

// RAM past the built-in 4 KB from 4000 up, from the start of the device's
// memory.
static void aquarius_driver_init(running_machine *machine)
{
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	const uint32_t size = druxram_get_size(ram);
	// With 4 KB or less there is nothing to add, and going on would put the end address below the
	// start: 4096 bytes would give 0x4000-0x3fff.
	if (size <= AQUARIUS_BUILT_IN_RAM)
		return;
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// An 8 KB setting fills 4000-4FFF, 20 KB fills 4000-7FFF and 36 KB fills 4000-BFFF, the whole
	// range the map leaves as no-op. A larger size would run into the cartridge area at C000.
	memory_install_bank(program, 0x4000, 0x4000 + (size - AQUARIUS_BUILT_IN_RAM) - 1, 0, 0, "bank1", "bank1");
	// The bank needs memory behind it before the CPU touches it. It is 4 KB shorter than the
	// device's memory, so the last 4 KB of that memory are not mapped.
	memory_set_bankptr(machine, "bank1", druxram_get_ptr(ram));
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(aquarius_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x3000, 0x33ff) AM_READ_TYPE(MAP_HANDLER_RAM) AM_WRITE(aquarius_videoram_w) AM_BASE_GENERIC(videoram) AM_SIZE_GENERIC(videoram)
	AM_RANGE(0x3400, 0x37ff) AM_READ_TYPE(MAP_HANDLER_RAM) AM_WRITE(aquarius_colorram_w) AM_BASE(&aquarius_colorram)
	AM_RANGE(0x3800, 0x3fff) AM_RAM
	AM_RANGE(0x4000, 0xbfff) AM_NOP
	AM_RANGE(0xc000, 0xffff) AM_ROM
ADDRESS_MAP_END

#define AQUARIUS_IO \
	AM_RANGE(0xf6, 0xf6) AM_MIRROR(0xff00) AM_DEVREADWRITE("ay8910", ay8910_r, ay8910_data_w) \
	AM_RANGE(0xf7, 0xf7) AM_MIRROR(0xff00) AM_DEVWRITE("ay8910", ay8910_address_w) \
	AM_RANGE(0xfc, 0xfc) AM_MIRROR(0xff00) AM_DEVREAD("cassette", cassette_r) AM_WRITE(cassette_w) \
	AM_RANGE(0xfd, 0xfd) AM_MIRROR(0xff00) AM_READWRITE(vsync_r, mapper_w) \
	AM_RANGE(0xfe, 0xfe) AM_MIRROR(0xff00) AM_READWRITE(printer_r, printer_w) \
	AM_RANGE(0xff, 0xff) AM_MIRROR(0xff00) AM_MASK(0xff00) AM_READ(keyboard_r)

static ADDRESS_MAP_START(aquarius_io, ADDRESS_SPACE_IO, 8)
	AQUARIUS_IO
ADDRESS_MAP_END

static ADDRESS_MAP_START(aquarius_qd_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0xe0, 0xef) AM_MIRROR(0xff00) AM_READWRITE(floppy_r, floppy_w)
	AQUARIUS_IO
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define AKEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define ASYM(mask, name, item, plain, shifted) AKEY(mask, name, item, PORT_CHAR(plain) PORT_CHAR(shifted))
#define ALET(mask, name, item) \
	AKEY(mask, name, item, PORT_CHAR(#item[0] + 0x20) PORT_CHAR(#item[0]) PORT_CHAR(#item[0] - 0x40))

// clang-format off
INPUT_PORTS_START(aquarius)
	PORT_START("ROW0")
	ASYM(0x01, "= +\tNEXT", EQUALS, '=', '+') AKEY(0x02, "\xe2\x86\x90 \\", BACKSPACE, PORT_CHAR(8) PORT_CHAR('\\'))
	ASYM(0x04, ": *\tPEEK", QUOTE, ':', '*') AKEY(0x08, "RTN", ENTER, PORT_CHAR(13))
	ASYM(0x10, "; @\tPOKE", COLON, ';', '@') ASYM(0x20, ". >\tVAL", STOP, '.', '>')
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW1")
	ASYM(0x01, "- _\tFOR", MINUS, '-', '_') ASYM(0x02, "/ ^", OPENBRACE, '/', '^') ASYM(0x04, "0 ?", 0, '0', '?')
	ALET(0x08, "P", P) ALET(0x10, "L\tPOINT", L) ASYM(0x20, ", <\tSTR$", COMMA, ',', '<')
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW2")
	ASYM(0x01, "9 )\tCOPY", 9, '9', ')') ALET(0x02, "O", O) ALET(0x04, "K\tPRESET", K) ALET(0x08, "M", M)
	ALET(0x10, "N\tRIGHT$", N) ALET(0x20, "J\tPSET", J)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW3")
	ASYM(0x01, "8 (\tRETURN", 8, '8', '(') ALET(0x02, "I", I) ASYM(0x04, "7 '\tGOSUB", 7, '7', '\'')
	ALET(0x08, "U", U) ALET(0x10, "H", H) ALET(0x20, "B\tMID$", B)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW4")
	ASYM(0x01, "6 &\tON", 6, '6', '&') ALET(0x02, "Y", Y) ALET(0x04, "G\tBELL", G) ALET(0x08, "V\tLEFT$", V)
	ALET(0x10, "C\tSTOP", C) ALET(0x20, "F\tDATA", F)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW5")
	ASYM(0x01, "5 %\tGOTO", 5, '5', '%') ALET(0x02, "T\tINPUT", T) ASYM(0x04, "4 $\tTHEN", 4, '4', '$')
	ALET(0x08, "R\tRETYP", R) ALET(0x10, "D\tREAD", D) ALET(0x20, "X\tDELINE", X)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW6")
	ASYM(0x01, "3 #\tIF", 3, '3', '#') ALET(0x02, "E\tDIM", E) ALET(0x04, "S\tSTPLST", S)
	ALET(0x08, "Z\tCLOAD", Z) AKEY(0x10, "SPACE\tCHR$", SPACE, PORT_CHAR(' ')) ALET(0x20, "A\tCSAVE", A)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW7")
	ASYM(0x01, "2 \"\tLIST", 2, '2', '"') ALET(0x02, "W\tREM", W) ASYM(0x04, "1 !\tRUN", 1, '1', '!')
	ALET(0x08, "Q", Q)
	AKEY(0x10, "SHIFT", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1))
	AKEY(0x20, "CTL", LCONTROL, PORT_CHAR(UCHAR_SHIFT_2))
	PORT_BIT(0xc0, 0xc0, UNUSED)

	PORT_START("RESET")
	AKEY(0x01, "RST", F10, PORT_CHANGED(aquarius_reset_changed, nullptr))

	PORT_START("LEFT")
	PORT_BIT(0xff, 0xff, UNKNOWN)
	PORT_START("RIGHT")
	PORT_BIT(0xff, 0xff, UNKNOWN)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

static const gfx_layout aquarius_charlayout = {
	8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8,
};

static const gfx_decode_entry aquarius_gfxdecode[] = { { "gfx1", 0, &aquarius_charlayout, 0, 256, 0, 0 },
	                                                   { nullptr, 0, nullptr, 0, 0, 0, 0 } };

static const ay8910_interface aquarius_ay8910_interface = {
	AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_INPUT_PORT("RIGHT"), DEVCB_INPUT_PORT("LEFT"), DEVCB_NULL,
	DEVCB_NULL
};

// No port here switches the motor, so it has to be enabled from the start. The tape's own sound is
// muted; saving is heard through the speaker device that cassette_w also drives.
static const cassette_config aquarius_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_MUTED)
};

static const floppy_config aquarius_floppy_config = {};

// Raised once a frame. HOLD_LINE keeps the request up until the CPU accepts it, so one that
// arrives with interrupts disabled is taken later, not lost.
static void aquarius_vblank(running_device *device) { cpu_queue_input_line(device, INPUT_LINE_IRQ0, HOLD_LINE); }

// The Quick Disk configuration includes this one, so a change here reaches both machines. The
// refresh period is 1/60 second in attoseconds, and the AY-3-8910 clock is half the CPU clock,
// 3579545 / 2, rounded down to 1789772.
MCONFIG_START(aquarius_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, AQUARIUS_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, aquarius_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, aquarius_io)
	MCONFIG_CPU_VBLANK_INT("screen", aquarius_vblank)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16666666666666666LL)
	MCONFIG_SCREEN_VBLANK_TIME(2800 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(320, 200)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 199)
	MCONFIG_GFXDECODE(aquarius_gfxdecode)
	MCONFIG_PALETTE_LENGTH(512)
	MCONFIG_PALETTE_INIT(aquarius_palette_init)
	MCONFIG_VIDEO_START(aquarius_video_start)
	MCONFIG_VIDEO_UPDATE(aquarius_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)
	MCONFIG_SOUND_ADD("ay8910", SOUND_AY8910, 1789772)
	MCONFIG_SOUND_CONFIG(aquarius_ay8910_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_PRINTER_ADD("printer", nullptr)
	MCONFIG_CASSETTE_ADD("cassette", aquarius_cassette_config)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin")
	MCONFIG_CARTSLOT_NOT_MANDATORY

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("4K")
	MCONFIG_RAM_EXTRA_OPTIONS("8K,20K,36K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(aquarius_qd_machine_config)
	MCONFIG_INCLUDE(aquarius_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, aquarius_qd_io)
	MCONFIG_DEVICE_REMOVE("cart")
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", aquarius_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", aquarius_floppy_config)
MCONFIG_END

/* ----- ROM sets ----- */

// clang-format off
#define AQUARIUS_SYSTEM_ROMS \
	ROM_REGION(0x10000, "maincpu", 0) \
	ROM_DEFAULT_BIOS("rev2") \
	ROM_SYSTEM_BIOS(0, "rev1", "Revision 1") \
	ROMX_LOAD("aq1.u2", 0x0000, 0x2000, NO_DUMP, ROM_BIOS(1)) \
	ROM_SYSTEM_BIOS(1, "rev2", "Revision 2") \
	ROMX_LOAD("aq2.u2", 0x0000, 0x2000, CRC(a2d15bcf), ROM_BIOS(2))

ROM_START(aquarius)
	AQUARIUS_SYSTEM_ROMS
	ROM_CART_LOAD("cart", 0xc000, 0x4000, ROM_MIRROR | ROM_OPTIONAL)
	ROM_REGION(0x800, "gfx1", 0)
	ROM_LOAD("aq2.u5", 0x0000, 0x0800, CRC(e117f57c))
ROM_END

ROM_START(aquarius_qd)
	AQUARIUS_SYSTEM_ROMS
	ROM_LOAD("qd1_01.bin", 0xc000, 0x4000, CRC(06dc0ef3))
	ROM_LOAD("qd1_02.bin", 0xc000, 0x4000, CRC(10fb3dca))
	ROM_REGION(0x800, "gfx1", 0)
	ROM_LOAD("aq2.u5", 0x0000, 0x0800, CRC(e117f57c))
ROM_END
// clang-format on

/* ----- system drivers ----- */

extern const game_driver driver_aquarius;
const game_driver driver_aquarius = { "src/drux/drivers/aquarius.cpp", "0", "aquarius", "Aquarius (NTSC)", "1983",
	                                  "Mattel", aquarius_machine_config, INPUT_PORTS_NAME(aquarius),
	                                  aquarius_driver_init, ROM_NAME(aquarius), nullptr, 0 };
extern const game_driver driver_aquarius_qd;
// Names aquarius as its parent and reuses its input ports and initialisation, so RAM expansion and
// the reset key work the same way here.
const game_driver driver_aquarius_qd = { "src/drux/drivers/aquarius.cpp", "aquarius", "aquarius_qd",
	                                     "Aquarius w/ Quick Disk (NTSC)", "1983", "Mattel",
	                                     aquarius_qd_machine_config, INPUT_PORTS_NAME(aquarius),
	                                     aquarius_driver_init, ROM_NAME(aquarius_qd), nullptr, 0 };
