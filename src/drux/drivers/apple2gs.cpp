// apple2gs.cpp - the Apple IIgs (ROM00, ROM01, ROM03 and two ROM03
// prototypes): the //e configuration turned into a 65C816 machine with the
// IIgs video, the DOC, the IWM with 5.25- and 3.5-inch drives and the SCC.
// The machine core is machine/apple2gs.cpp and apple2gs_adb.cpp, the video
// video/apple2gs.cpp.
//
// "maincpu" is the ROM at the top of the address space (128 KB at FE0000,
// 256 KB at FC0000); "keyboard" is loaded and not used.
#include "drux/drivers/apple2gs.h"

#include "drux/devices/appldriv.h"
#include "drux/devices/druxram.h"
#include "drux/devices/sonydriv.h"
#include "drux/formats/ap2_dsk.h"
#include "drux/formats/ap_dsk35.h"
#include "drux/machine/applefdc.h"
#include "drux/machine/8530scc.h"
#include "emu/cpu/g65816/g65816.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/es5503.h"
#include "emu/state.h"
#include "emu/video.h"

#include <cstring>

// clang-format off
INPUT_PORTS_START(apple2gs)
	PORT_INCLUDE(apple2ep)
	PORT_START("adb_mouse_x")
	PORT_BIT(0x7f, 0x00, MOUSE_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(0) PORT_PLAYER(1)
	PORT_BIT(0x80, 0x80, BUTTON2) PORT_NAME("Mouse Button 1") PORT_PLAYER(1)
	PORT_START("adb_mouse_y")
	PORT_BIT(0x7f, 0x00, MOUSE_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(0) PORT_PLAYER(1)
	PORT_BIT(0x80, 0x80, BUTTON1) PORT_NAME("Mouse Button 0") PORT_PLAYER(1)
INPUT_PORTS_END
// clang-format on

static const es5503_interface apple2gs_es5503_interface = { apple2gs_doc_irq, apple2gs_adc_read, apple2gs_docram };

// One record serves both 5.25-inch drives, floppy0 and floppy1, so a change here reaches the two
// of them. It is constant and holds nothing per drive. The five null entries leave the drive's
// line callbacks unconnected. The image formats are the same list the Apple /// uses.
static const floppy_config apple2gs_floppy525_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                     FLOPPY_STANDARD_5_25_SSDD40, floppy_options_apple2, 0 };
// Shared by the two Sony drives, floppy2 and floppy3. The format list is what sets the images
// these drives accept apart from those of floppy0 and floppy1, so the two records can't be merged.
static const floppy_config apple2gs_floppy35_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                    FLOPPY_STANDARD_5_25_DSDD80, floppy_options_apple35_iigs, 0 };

// The character ROM for the graphics viewer: 512 glyphs of 7 x 8 dots, bit 0
// leftmost, as the 80-column text shows them, and doubled in width as the
// 40-column text does.
static const gfx_layout apple2gs_text_layout = {
	7, 8, GFX_REGION_FRACTION(1, 1), 1, { 0 }, { 7, 6, 5, 4, 3, 2, 1 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8, nullptr, nullptr
};
// Each bit offset is listed twice, so one stored dot becomes two pixels while the height stays at
// 8 lines. Offsets count from a byte's top bit: 7 is bit 0 and 1 is bit 6. A row byte of 0x01
// therefore lights pixels 0 and 1, and 0x40 lights pixels 12 and 13. Offset 0, the top bit, is
// left out and never shows.
static const gfx_layout apple2gs_dbltext_layout = {
	14, 8, GFX_REGION_FRACTION(1, 1), 1, { 0 }, { 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8, nullptr, nullptr
};
// Both layouts read the same "gfx1" bytes from offset 0. One-plane glyphs take two pens per colour
// code, so the 8 codes cover palette entries 0 to 15: code 3, for example, uses entries 6 and 7.
// The 256 entries above them are not reachable from here. The null entry ends the list.
static const gfx_decode_entry apple2gs_gfxdecode[] = {
	{ "gfx1", 0, &apple2gs_text_layout, 0, 8, 0, 0 },
	{ "gfx1", 0, &apple2gs_dbltext_layout, 0, 8, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};

// Named by all five system records. The wave memory is a global rather than a member of
// apple2gs_state, so allocating fresh driver data neither clears it nor saves it; both have to be
// done here for each machine that starts.
static void apple2gs_driver_init(running_machine *machine)
{
	// Clears all 128 KB, since sizeof sees the array type declared in the header. If the
	// declaration became a pointer, this would clear only a few bytes. Without the clearing,
	// samples from an earlier machine in the same process would remain.
	std::memset(apple2gs_docram, 0, sizeof(apple2gs_docram));
	// Registers 0x10000 elements of one byte, the 64 KB in use; the upper half stays out of saved
	// states. The names and the count identify the entry, so changing them breaks the match with
	// states saved before.
	state_register_entry(machine, "globals", nullptr, 0, "apple2gs_docram", apple2gs_docram, 1, 0x10000, __FILE__,
	                     __LINE__);
}

// Order matters: the //e configuration must come first, because the modify and remove steps need
// its devices to exist, and the lines after a modify apply to that device. The controller and the
// first two drives are removed before their tags are reused for other device types. Resetting the
// speaker's routes keeps the inherited one from adding to the new 0.50 route. The driver data may
// be replaced because apple2gs_state begins with the common state that the shared parts reach. The
// palette has 272 entries, the first 16 being those the text layouts use.
MCONFIG_START(apple2gs_machine_config)
	MCONFIG_INCLUDE(apple2e_machine_config)
	MCONFIG_DRIVER_DATA(apple2gs_state::alloc)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cpu_config, core_info), static_cast<cpu_get_info_func>(g65816_get_info))
	MCONFIG_DEVICE_CLOCK(2863636)

	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(704, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 703, 0, 230)
	MCONFIG_PALETTE_LENGTH(16 + 256)
	MCONFIG_PALETTE_INIT(apple2gs_palette_init)
	MCONFIG_GFXDECODE(apple2gs_gfxdecode)

	MCONFIG_MACHINE_START(apple2gs_machine_start)
	MCONFIG_MACHINE_RESET(apple2gs_machine_reset)
	MCONFIG_VIDEO_START(apple2gs_video_start)
	MCONFIG_VIDEO_UPDATE(apple2gs_video_update)
	MCONFIG_NVRAM_HANDLER(apple2gs_nvram_handler)

	MCONFIG_DEVICE_MODIFY("a2speaker")
	MCONFIG_SOUND_ROUTES_RESET()
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("es5503", SOUND_ES5503, 7159090)
	MCONFIG_SOUND_CONFIG(apple2gs_es5503_interface)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 1.0)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 1.0)

	MCONFIG_DEVICE_REMOVE("fdc")
	MCONFIG_IWM_ADD("fdc", apple2_fdc_interface)
	MCONFIG_SCC8530_ADD("scc", 0, nullptr)

	MCONFIG_DEVICE_REMOVE("floppy0")
	MCONFIG_DEVICE_REMOVE("floppy1")
	MCONFIG_FLOPPY_APPLE_ADD("floppy0", apple2gs_floppy525_config, 15, 16)
	MCONFIG_FLOPPY_APPLE_ADD("floppy1", apple2gs_floppy525_config, 15, 16)
	MCONFIG_FLOPPY_SONY_ADD("floppy2", apple2gs_floppy35_config)
	MCONFIG_FLOPPY_SONY_ADD("floppy3", apple2gs_floppy35_config)

	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("2M")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

// No hash of these dumps is known here: every file loads with a warning.
#define IIGS_CHARS(keyboard, length) \
	ROM_REGION(0x1000, "keyboard", 0) \
	ROM_LOAD(keyboard, 0x0000, length, NO_DUMP) \
	ROM_REGION(0x1000, "gfx1", 0) \
	ROM_LOAD("apple2gs.chr", 0x0000, 0x1000, NO_DUMP)
#define IIGS_ROM03(low, high) \
	IIGS_CHARS("341-0024-a", 0x1000) \
	ROM_REGION(0x40000, "maincpu", 0) \
	ROM_LOAD(low, 0x00000, 0x20000, NO_DUMP) \
	ROM_LOAD(high, 0x20000, 0x20000, NO_DUMP)

// clang-format off
ROM_START(apple2gs)     IIGS_ROM03("341-0737", "341-0748") ROM_END
ROM_START(apple2gsr3p)  IIGS_ROM03("341-0728", "341-0729") ROM_END
ROM_START(apple2gsr3lp) IIGS_ROM03("341-0737", "341-0749") ROM_END

ROM_START(apple2gsr1)
	IIGS_CHARS("341-0024", 0x0c00)
	ROM_REGION(0x20000, "maincpu", 0)
	ROM_LOAD("342-0077-b", 0x00000, 0x20000, NO_DUMP)
ROM_END

ROM_START(apple2gsr0)
	IIGS_CHARS("341-0024", 0x0c00)
	ROM_REGION(0x20000, "maincpu", 0)
	ROM_LOAD("rom0a.bin", 0x00000, 0x8000, NO_DUMP)
	ROM_LOAD("rom0b.bin", 0x08000, 0x8000, NO_DUMP)
	ROM_LOAD("rom0c.bin", 0x10000, 0x8000, NO_DUMP)
	ROM_LOAD("rom0d.bin", 0x18000, 0x8000, NO_DUMP)
ROM_END
// clang-format on

#undef IIGS_CHARS
#undef IIGS_ROM03

#define IIGS_DRIVER(name, parent, compat, year, description, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/apple2gs.cpp", parent, #name, description, year, \
	                                    "Apple Computer", apple2gs_machine_config, INPUT_PORTS_NAME(apple2gs), \
	                                    apple2gs_driver_init, ROM_NAME(name), compat, flags };

// clang-format off
IIGS_DRIVER(apple2gs,     "0",        "apple2", "1989", "Apple IIgs (ROM03)",                 0)
IIGS_DRIVER(apple2gsr3p,  "apple2gs", nullptr,  "198?", "Apple IIgs (ROM03 prototype)",       GAME_NOT_WORKING)
IIGS_DRIVER(apple2gsr3lp, "apple2gs", nullptr,  "1989", "Apple IIgs (ROM03 late prototype?)", GAME_NOT_WORKING)
IIGS_DRIVER(apple2gsr1,   "apple2gs", nullptr,  "1987", "Apple IIgs (ROM01)",                 0)
IIGS_DRIVER(apple2gsr0,   "apple2gs", nullptr,  "1986", "Apple IIgs (ROM00)",                 0)
// clang-format on
