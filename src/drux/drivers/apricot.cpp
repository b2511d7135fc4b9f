// apricot.cpp - the ACT Apricot PC and Xi: an 8086 with 256 to 512 KB of
// RAM, an MC6845 text display whose cells live in 4 KB of screen RAM and
// whose character set lives in main RAM, an 8259, an 8253, a Z80 SIO, an
// 8255, an SN76489 and a WD2793 with two drives of Apricot disk images.
//
// Its files:
//   disk format  src/drux/formats/apridisk.*
//   tests        tests/drux/drivers/test_apricot.cpp
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/apridisk.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/machine/z80sio.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sn76496.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

#include <cstring>

namespace {

// Emulates the machine around an 8086: a control byte written through the 8255 picks the drive,
// the blanking and the CRTC's timing, and the CRTC calls back to have each pixel row drawn from
// screen RAM cells and glyphs in main RAM. Interrupts from the disk controller, the serial chip
// and the timer meet in the 8259, which drives the CPU's line and supplies the vector on
// acknowledge. The callbacks share one state block, and apricot_machine_start has to fill its
// device and RAM pointers before they can work.
struct apricot_state
{
	DRIVER_STATE_ALLOC(apricot_state)

	running_device *maincpu;
	running_device *pic;
	running_device *fdc;
	running_device *crtc;
	uint8_t *       ram;          // main RAM: the character set is in its first 64 KB
	int             text_mode;    // 1: 10-pixel characters at 1.5 MHz
	// Set from bit 3 of the control byte; while 1, the frame is filled with pen 0 and the CRTC is
	// not asked to draw.
	int             blank;
	int             de;           // the CRTC's display enable
	int             graphics_logged;
	uint16_t *      screen_ram;   // 2K cells
};

apricot_state *get_state(running_machine *machine)
{
	return static_cast<apricot_state *>(machine->driver_data);
}

// Bit 3 blanks, bit 4 selects text mode, and bits 5 and 6 choose the drive. Writing 0x50, for
// example, shows the picture in text mode and selects drive 1.
void apricot_sysctrl_w(running_device *device, uint32_t, uint8_t data)
{
	apricot_state *s = get_state(device->machine);
	s->blank = (data >> 3) & 1;
	s->text_mode = (data >> 4) & 1;
	// Bit 5 is active low: while it is 1 the drive choice stays as it was, so a program can change
	// the video bits without moving to another drive.
	if (!(data & 0x20))
		wd17xx_set_drive(s->fdc, (data >> 6) & 1);
	// Clock and character width change together so that the pixel rate stays at 15 MHz: 1,500,000
	// x 10 in text mode and 937,500 x 16 otherwise. Changing just one would alter the line timing.
	mc6845_set_clock(s->crtc, s->text_mode ? 1500000 : 937500);
	mc6845_set_char_width(s->crtc, s->text_mode ? 10 : 16);
}

// The display enable is returned in bit 3, so the result is 0x08 inside the displayed area and
// 0x00 outside it.
uint8_t apricot_sysstat_r(running_device *device, uint32_t)
{
	return uint8_t(get_state(device->machine)->de << 3);
}

void apricot_de_w(running_device *device, int state)
{
	get_state(device->machine)->de = state;
}

void apricot_fdc_intrq_w(running_device *device, int state)
{
	pic8259_ir4_w(get_state(device->machine)->pic, state);
}

void apricot_sio_irq_w(running_device *device, int state)
{
	pic8259_ir5_w(get_state(device->machine)->pic, state);
}

void apricot_pit_out0_w(running_device *device, int state)
{
	pic8259_ir6_w(get_state(device->machine)->pic, state);
}

// The request is passed on as a level: it stays asserted until the 8259 drops it, so a second
// pending interrupt can follow the first.
void apricot_pic_int_w(running_device *device, int state)
{
	cpu_queue_input_line(get_state(device->machine)->maincpu, 0, state ? ASSERT_LINE : CLEAR_LINE);
}

// Runs when the CPU accepts the interrupt: the 8259 settles which input wins and returns the
// vector programmed for it.
int32_t apricot_irq_ack(running_device *device, int32_t)
{
	return pic8259_acknowledge(get_state(device->machine)->pic);
}

// Draws one pixel row: ma is the cell address of the first column, ra the row within the
// character. The clip rectangle is unused, so the limits on y and columns are what keep the writes
// inside the bitmap.
void apricot_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                        uint16_t y, uint8_t x_count, int8_t, void *)
{
	apricot_state *s = get_state(device->machine);
	if (y >= bitmap->height)
		return;
	uint16_t *dst = bitmap_addr16(bitmap, y, 0);
	// At most width / 10 characters fit: on the 800-pixel bitmap, an x_count of 90 is cut to 80.
	const int columns = (x_count * 10 <= bitmap->width) ? x_count : bitmap->width / 10;
	if (!s->text_mode)
	{
		// the graphics mode is not drawn: its rows show pen 0
		if (!s->graphics_logged)
		{
			logerror("apricot: graphics mode not drawn\n");
			s->graphics_logged = 1;
		}
		std::memset(dst, 0, size_t(columns) * 10 * sizeof(uint16_t));
		return;
	}
	for (int x = 0; x < columns; x++)
	{
		// The address wraps at 2K cells, so a scrolled screen carries on from the start: ma 0x7ff
		// with x 1 reads cell 0.
		const uint16_t c = s->screen_ram[(ma + x) & 0x7ff];
		// A glyph has 32 bytes, a word for each row, and the mask leaves cell bits 0-10 as its
		// number. Cell 0x4041 on row 3 gives 0x0826: 0x41 x 32 = 0x820, plus 6. The result is even
		// and at most 0xfffe, so at + 1 stays inside the first 64 KB.
		const uint32_t at = ((uint32_t(c) << 5) | (uint32_t(ra) << 1)) & 0xffff;
		const uint16_t g = uint16_t(s->ram[at] | (s->ram[at + 1] << 8));
		// Glyph bits 14 and 15 mark rows that cell bits 12 and 13 can turn solid; the cell bit and
		// its glyph bit both have to be set.
		const bool whole = ((c & 0x1000) && (g & 0x4000)) || ((c & 0x2000) && (g & 0x8000));
		// Applied after the solid test, so an inverted cell shows such a row dark and its
		// background in the cell's pen.
		const uint16_t invert = (c & 0x8000) ? 1 : 0;
		const uint16_t pen = uint16_t(1 + ((c >> 14) & 1));
		for (int k = 0; k < 10; k++)
		{
			const uint16_t lit = uint16_t((whole ? 1 : ((g >> k) & 1)) ^ invert);
			*dst++ = lit ? pen : 0;
		}
	}
}

uint32_t apricot_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	apricot_state *s = get_state(screen->machine);
	if (s->blank)
		bitmap_fill_rect(bitmap, cliprect, 0);
	else
		mc6845_update(s->crtc, bitmap, cliprect);
	return 0;
}

void apricot_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xff007f00u);
	palette_set_entry_color(machine->palette, 2, 0xff00ff00u);
}

void apricot_machine_start(running_machine *machine)
{
	apricot_state *s = get_state(machine);
	s->maincpu = machine_find_device(machine, "maincpu");
	s->pic = machine_find_device(machine, "ic31");
	s->fdc = machine_find_device(machine, "ic68");
	s->crtc = machine_find_device(machine, "ic30");
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	s->ram = druxram_get_ptr(ram);
	const uint32_t size = druxram_get_size(ram);
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	// The expansion space is unmapped first and the RAM laid over it after; the other order would
	// cut a 512 KB machine back to 256 KB. With 384 KB the RAM ends at 0x5ffff and the rest up to
	// 0xeffff stays unmapped.
	memory_unmap_range(space, 0x40000, 0xeffff, 0, 0, 1, 1, 0);
	memory_install_ram(space, 0, size - 1, 0, 0, 1, 1, s->ram);
	cpu_set_irq_ack_callback(s->maincpu, apricot_irq_ack);
	s->text_mode = 0;
	// Nothing is shown until a control write clears bit 3.
	s->blank = 1;
	s->graphics_logged = 0;
}

const i8255a_interface apricot_ppi = { DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(apricot_sysstat_r),
	                                   DEVCB_NULL, DEVCB_HANDLER(apricot_sysctrl_w), DEVCB_NULL };
const pic8259_interface apricot_pic = { DEVCB_LINE(apricot_pic_int_w) };
const pit8253_config apricot_pit = { { { 250000, DEVCB_NULL, DEVCB_LINE(apricot_pit_out0_w) },
	                                   { 0, DEVCB_NULL, DEVCB_NULL },
	                                   { 0, DEVCB_NULL, DEVCB_NULL } } };
const z80sio_interface apricot_sio = { apricot_sio_irq_w, nullptr, nullptr, nullptr, nullptr, nullptr };
// The tags stand in drive number order, which the 0 or 1 from apricot_sysctrl_w selects.
const wd17xx_interface apricot_wd = { DEVCB_NULL, DEVCB_LINE(apricot_fdc_intrq_w), DEVCB_NULL,
	                                  { "floppy0", "floppy1", nullptr, nullptr } };
const mc6845_interface apricot_crtc = { "screen", 10, nullptr, apricot_update_row, nullptr,
	                                    DEVCB_LINE(apricot_de_w), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, nullptr };
const floppy_config apricot_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                   FLOPPY_STANDARD_5_25_SSDD40, floppy_options_apridisk, 0 };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(apricot_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x00000, 0x3ffff) AM_READWRITE_BANK("standard_ram")
	AM_RANGE(0x40000, 0xeffff) AM_READWRITE_BANK("expansion_ram")
	AM_RANGE(0xf0000, 0xf0fff) AM_MIRROR(0x7000) AM_RAM AM_BASE_MEMBER(apricot_state, screen_ram)
	AM_RANGE(0xfc000, 0xfffff) AM_MIRROR(0x4000) AM_ROM AM_REGION("bootstrap", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(apricot_io, ADDRESS_SPACE_IO, 16)
	AM_RANGE(0x00, 0x03) AM_DEVREADWRITE_BITS("ic31", pic8259_r, pic8259_w, 8, 0x01)
	AM_RANGE(0x40, 0x47) AM_DEVREADWRITE_BITS("ic68", wd17xx_r, wd17xx_w, 8, 0x01)
	AM_RANGE(0x48, 0x4f) AM_DEVREADWRITE_BITS("ic17", i8255a_r, i8255a_w, 8, 0x01)
	AM_RANGE(0x50, 0x51) AM_MIRROR(0x06) AM_DEVWRITE_BITS("ic7", sn76496_w, 8, 0x01)
	AM_RANGE(0x58, 0x5f) AM_DEVREADWRITE_BITS("ic16", pit8253_r, pit8253_w, 8, 0x01)
	AM_RANGE(0x60, 0x67) AM_DEVREADWRITE_BITS("ic15", z80sio_cd_ba_r, z80sio_cd_ba_w, 8, 0x01)
	AM_RANGE(0x68, 0x69) AM_MIRROR(0x04) AM_DEVWRITE_BITS("ic30", mc6845_address_w, 8, 0x01)
	AM_RANGE(0x6a, 0x6b) AM_MIRROR(0x04) AM_DEVREADWRITE_BITS("ic30", mc6845_register_r, mc6845_register_w, 8, 0x01)
	AM_RANGE(0x78, 0x7f) AM_NOP
ADDRESS_MAP_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(apricot_machine_config)
	MCONFIG_DRIVER_DATA(apricot_state::alloc)
	MCONFIG_CPU_ADD("maincpu", i8086_get_info, 5000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, apricot_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, apricot_io)
	MCONFIG_MACHINE_START(apricot_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(72)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(800, 400)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 799, 0, 399)
	MCONFIG_PALETTE_LENGTH(3)
	MCONFIG_PALETTE_INIT(apricot_palette_init)
	MCONFIG_VIDEO_UPDATE(apricot_video_update)
	MCONFIG_DEVICE_ADD("ic30", MC6845, 1500000)
	MCONFIG_DEVICE_CONFIG(apricot_crtc)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("ic7", SOUND_SN76489, 2000000)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("256k")
	MCONFIG_RAM_EXTRA_OPTIONS("384k,512k")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)

	MCONFIG_DEVICE_ADD("ic17", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(apricot_ppi)
	MCONFIG_DEVICE_ADD("ic31", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(apricot_pic)
	MCONFIG_DEVICE_ADD("ic16", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(apricot_pit)
	MCONFIG_DEVICE_ADD("ic15", Z80SIO, 0)
	MCONFIG_DEVICE_CONFIG(apricot_sio)
	MCONFIG_WD17XX_ADD("ic68", WD2793, apricot_wd)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", apricot_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", apricot_floppy)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(apricot)
	ROM_REGION16_LE(0x4000, "bootstrap", 0)
	ROM_LOAD16_BYTE("pc_bios_lo_001.bin", 0x0000, 0x2000, NO_DUMP)
	ROM_LOAD16_BYTE("pc_bios_hi_001.bin", 0x0001, 0x2000, NO_DUMP)
ROM_END

ROM_START(apricotxi)
	ROM_REGION16_LE(0x4000, "bootstrap", 0)
	ROM_LOAD16_BYTE("lo_ve007.u11", 0x0000, 0x2000, NO_DUMP)
	ROM_LOAD16_BYTE("hi_ve007.u9", 0x0001, 0x2000, NO_DUMP)
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_apricot;
const game_driver driver_apricot = { "src/drux/drivers/apricot.cpp", "0", "apricot", "Apricot PC", "1983", "ACT",
	                                 apricot_machine_config, nullptr, nullptr, ROM_NAME(apricot), nullptr,
	                                 GAME_NOT_WORKING };
// A const object has internal linkage in C++ unless it is first declared extern, so this line is
// what lets other files name the driver.
extern const game_driver driver_apricotxi;
const game_driver driver_apricotxi = { "src/drux/drivers/apricot.cpp", "apricot", "apricotxi", "Apricot Xi", "1984",
	                                   "ACT", apricot_machine_config, nullptr, nullptr, ROM_NAME(apricotxi), nullptr,
	                                   GAME_NOT_WORKING };
