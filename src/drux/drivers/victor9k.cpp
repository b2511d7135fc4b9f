// victor9k.cpp - the Victor 9000: an 8088 with 128 to 896 KB, a 46505
// drawing 10-pixel characters whose shapes the 8088's address space holds,
// six 6522s, an 8259, an 8253, a uPD7201, an MC6852 feeding a CVSD decoder,
// an IEEE-488 bus on the first VIA, and an I8048 floppy controller held in
// reset by a VIA line.
//
// Its files:
//   chips   src/drux/machine/mc6852.*, src/drux/machine/ieee488.*
//   tests   tests/drux/drivers/test_victor9k.cpp
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/machine/ieee488.h"
#include "drux/machine/mc6852.h"
#include "drux/machine/upd7201.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpu/mcs48/mcs48.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/machine/via6522.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/hc55516.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

#include <cstring>

namespace {

// Emulates an 8088 machine whose chips are reached through memory addresses, with an 8259
// gathering their interrupts. For the picture, mc6845_update leads to victor9k_update_row, which
// takes character codes from video RAM and glyphs from the 8088's own space. VIA port handlers
// carry the IEEE-488 lines, vertical sync, and floppy selection and status, all through one
// victor9k_state whose device pointers victor9k_machine_start fills. The six VIAs and the MC6852
// share one 8259 input: set_flag keeps the VIAs in slots 0 to 5 and the MC6852 in slot 6.
enum { VIA_FLAGS = 6, SSDA_FLAG = 6 };

// video_ram is filled by the address map's base member entry and the device pointers by
// victor9k_machine_start; chip and port callbacks update most of the rest as the program runs.
struct victor9k_state
{
	DRIVER_STATE_ALLOC(victor9k_state)

	uint8_t *       video_ram;
	int             vsync;
	uint8_t         via2_pb_low, via2_pb_high;
	// Last level of each source, 0 or 1. Separate slots are needed because one source may drop
	// while another still asks.
	int             irq_flag[VIA_FLAGS + 1];
	int             drive, select_bit4;
	uint8_t         control_bits;
	int             graphics_logged;
	running_device *maincpu;
	running_device *fdc_cpu;
	running_device *floppy[2];
	running_device *pic;
	running_device *ieee;
	running_device *ssda;
	running_device *crtc;
	running_device *cvsd;
	running_device *via1;
};

victor9k_state *get_state(running_machine *machine)
{
	return static_cast<victor9k_state *>(machine->driver_data);
}

// Stores one source's level and drives input 3 with the OR of all seven. If slots 2 and 6 are set
// and slot 2 clears, the input stays 1 until slot 6 clears too; passing state straight on would
// lose that request.
void set_flag(running_machine *machine, int flag, int state)
{
	victor9k_state *s = get_state(machine);
	s->irq_flag[flag] = state ? 1 : 0;
	int any = 0;
	for (int f : s->irq_flag)
		any |= f;
	pic8259_ir3_w(s->pic, any);
}

// The callback receives a level but no VIA number, so each VIA gets its own instance. N must be 1
// to 6: 7 would land in the MC6852's slot and 0 outside the array.
template<int N> void via_irq(running_device *device, int state)
{
	set_flag(device->machine, N - 1, state);
}

void ssda_irq(running_device *device, int state)
{
	set_flag(device->machine, SSDA_FLAG, state);
}

// The MC6852's serial output feeds the CVSD decoder bit by bit, which is how data sent to that
// chip becomes sound.
void ssda_tx(running_device *device, int state)
{
	hc55516_digit_w(get_state(device->machine)->cvsd, state);
}

/* ----- VIA 1: the IEEE-488 bus ----- */

uint8_t victor9k_ieee488_data_r(running_device *device, uint32_t)
{
	return ieee488_dio_r(get_state(device->machine)->ieee);
}

void victor9k_ieee488_data_w(running_device *device, uint32_t, uint8_t data)
{
	victor9k_state *s = get_state(device->machine);
	ieee488_dio_w(s->ieee, s->via1, data);
}

// Packs the control lines into a byte, DAV in bit 0 up to NDAC in bit 7. victor9k_ieee488_ctrl_w
// uses the same order, so the two must change together. With only NRFD and NDAC at 1 the byte is
// 0xc0.
uint8_t victor9k_ieee488_ctrl_r(running_device *device, uint32_t)
{
	running_device *bus = get_state(device->machine)->ieee;
	return uint8_t(ieee488_dav_r(bus) | (ieee488_eoi_r(bus) << 1) | (ieee488_ren_r(bus) << 2) |
	               (ieee488_atn_r(bus) << 3) | (ieee488_ifc_r(bus) << 4) | (ieee488_srq_r(bus) << 5) |
	               (ieee488_nrfd_r(bus) << 6) | (ieee488_ndac_r(bus) << 7));
}

void victor9k_ieee488_ctrl_w(running_device *device, uint32_t, uint8_t data)
{
	victor9k_state *s = get_state(device->machine);
	// The index is the port bit, so bit 3 drives ATN. Each write sends all eight lines in rising
	// order, changed or not.
	void (*const lines[8])(running_device *, running_device *, int) = { ieee488_dav_w, ieee488_eoi_w, ieee488_ren_w,
		                                                                 ieee488_atn_w, ieee488_ifc_w, ieee488_srq_w,
		                                                                 ieee488_nrfd_w, ieee488_ndac_w };
	for (int b = 0; b < 8; b++)
		lines[b](s->ieee, s->via1, (data >> b) & 1);
}

// NRFD reaches CA1 as well as bit 6 of port B, so a program can wait for an edge instead of
// polling. device must be the VIA itself, since it is passed on unchanged.
void bus_nrfd(running_device *device, int state)
{
	via_ca1_w(device, state);
}

void bus_ndac(running_device *device, int state)
{
	via_ca2_w(device, state);
}

/* ----- VIAs 2, 3 and 6 ----- */

uint8_t victor9k_via2_pa_r(running_device *device, uint32_t)
{
	// Gives 0x80 during vertical sync and 0 otherwise, which relies on vsync being held as 0 or 1.
	return uint8_t(get_state(device->machine)->vsync << 7);
}

void victor9k_via2_pb_w(running_device *device, uint32_t, uint8_t data)
{
	victor9k_state *s = get_state(device->machine);
	s->via2_pb_low = (data >> 2) & 7;
	s->via2_pb_high = (data >> 5) & 7;
}

uint8_t zero_r(running_device *, uint32_t)
{
	return 0;
}

void victor9k_ssda_modem_w(running_device *device, uint32_t, uint8_t data)
{
	running_device *ssda = get_state(device->machine)->ssda;
	// One port bit drives both modem inputs, so DCD and CTS cannot differ.
	mc6852_modem_input_w(ssda, MC6852_DCD, data >> 7);
	mc6852_modem_input_w(ssda, MC6852_CTS, data >> 7);
}

void victor9k_floppy_select_w(running_device *device, uint32_t, uint8_t data)
{
	victor9k_state *s = get_state(device->machine);
	// The mask keeps drive a valid index into floppy: 0x20 selects drive 1 and 0x00 drive 0.
	s->drive = (data >> 5) & 1;
	s->select_bit4 = (data >> 4) & 1;
}

void victor9k_floppy_control_w(running_device *device, uint32_t, uint8_t data)
{
	victor9k_state *s = get_state(device->machine);
	// Bit 2 holds the I8048 in reset for as long as it stays 1; a write with the bit at 0 lets it
	// run.
	cpu_queue_input_line(s->fdc_cpu, RESET_LINE, (data & 0x04) ? ASSERT_LINE : CLEAR_LINE);
	s->control_bits = data & 0xc0;
}

uint8_t victor9k_floppy_track0_r(running_device *device, uint32_t)
{
	victor9k_state *s = get_state(device->machine);
	// Track 0 is reported for both drives at once, in bits 1 and 3, but write protect in bit 6
	// belongs to the selected drive. The selection must therefore be written before bit 6 is read.
	return uint8_t((floppy_tk00_r(s->floppy[0]) << 1) | (floppy_tk00_r(s->floppy[1]) << 3) |
	               (floppy_wpt_r(s->floppy[s->drive]) << 6));
}

uint8_t victor9k_floppy_status_r(running_device *device, uint32_t)
{
	victor9k_state *s = get_state(device->machine);
	running_device *selected = s->floppy[s->drive];
	floppy_image *image = floppy_drive_get_flopimg(selected);
	// The null test must come first, because the head count is asked of the image itself. An image
	// without heads also counts as no disk.
	const bool no_disk = image == nullptr || floppy_get_heads_per_disk(image) == 0;
	// Ready is inverted, so 1 means not ready. With drive 0 ready, drive 1 not ready and a disk in
	// the selected drive, the byte is 0x08.
	return uint8_t((floppy_drive_get_flag_state(s->floppy[0], FLOPPY_DRIVE_READY) ? 0 : 0x10) |
	               (floppy_drive_get_flag_state(s->floppy[1], FLOPPY_DRIVE_READY) ? 0 : 0x08) | (no_disk ? 0x20 : 0));
}

/* ----- video ----- */

void victor9k_vsync_w(running_device *device, int state)
{
	victor9k_state *s = get_state(device->machine);
	// Sync goes two ways: as an interrupt request on input 7 and as a level that programs can poll
	// on VIA 2.
	pic8259_ir7_w(s->pic, state);
	s->vsync = state ? 1 : 0;
}

void victor9k_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                         uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	victor9k_state *s = get_state(device->machine);
	// The CRTC can be programmed for more rows than the bitmap has; drawing those would write past
	// its end.
	if (y >= bitmap->height)
		return;
	uint16_t *dst = bitmap_addr16(bitmap, y, 0);
	// Only whole cells are drawn: 80 columns would need 800 pixels, so a 640-pixel bitmap gets 64.
	const int columns = (x_count * 10 <= bitmap->width) ? x_count : bitmap->width / 10;
	if (ma & 0x2000)
	{
		// the graphics mode is not drawn: its rows show pen 0
		if (!s->graphics_logged)
		{
			logerror("victor9k: graphics mode not drawn\n");
			s->graphics_logged = 1;
		}
		std::memset(dst, 0, size_t(columns) * 10 * sizeof(uint16_t));
		return;
	}
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	uint32_t at = uint32_t(ma & 0xfff) * 2;
	uint16_t glyph = 0;
	bool cursor = false;
	for (int i = 0; i < columns; i++)
	{
		// Each character takes two bytes and the code is the even one. The mask wraps within 4 KB:
		// character address 0x7ff reads offset 0xffe, and the next character comes from offset 0.
		const uint8_t code = s->video_ram[at & 0xfff];
		at += 2;
		// A glyph takes 32 bytes, two for each row. Code 0x41 on row 3 reads from 0x826, or from
		// 0x10826 when bit 12 of ma is set. As these are 8088 addresses, a program reshapes
		// characters by writing memory there.
		const offs_t g = (offs_t(code) << 5) | (offs_t(ra) << 1) | ((ma & 0x1000) ? 0x10000 : 0);
		glyph = uint16_t(memory_read_byte_8le(space, g) | (memory_read_byte_8le(space, g + 1) << 8));
		cursor = (i == cursor_x);
		// Bit 0 of the glyph word is the leftmost pixel. The cursor fills the cell's full width
		// with pen 1.
		for (int j = 0; j < 10; j++)
			*dst++ = cursor ? 1 : ((glyph >> j) & 1);
	}
	// One more pixel follows the last cell, from bit 10 of its glyph or from the cursor, which is
	// why both variables outlive the loop. With no columns they are still 0 and false. When 64
	// cells fill 640 pixels it must be left out, or it would land past the row.
	if (columns * 10 < bitmap->width)
		*dst = cursor ? 1 : ((glyph >> 10) & 1);
}

uint32_t victor9k_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	mc6845_update(get_state(screen->machine)->crtc, bitmap, cliprect);
	return 0;
}

void victor9k_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xffffffffu);
}

int32_t victor9k_irq_ack(running_device *device, int32_t)
{
	// Called when the 8088 accepts the interrupt; the 8259 answers with the vector of the input it
	// is serving.
	return pic8259_acknowledge(get_state(device->machine)->pic);
}

void victor9k_pic_int_w(running_device *device, int state)
{
	cpu_queue_input_line(get_state(device->machine)->maincpu, 0, state ? ASSERT_LINE : CLEAR_LINE);
}

void victor9k_machine_start(running_machine *machine)
{
	victor9k_state *s = get_state(machine);
	s->maincpu = machine_find_device(machine, "8l");
	s->fdc_cpu = machine_find_device(machine, "5d");
	s->floppy[0] = machine_find_device(machine, "floppy0");
	s->floppy[1] = machine_find_device(machine, "floppy1");
	s->pic = machine_find_device(machine, "7l");
	s->ieee = machine_find_device(machine, "ieee488");
	s->ssda = machine_find_device(machine, "13b");
	s->crtc = machine_find_device(machine, "11a");
	s->cvsd = machine_find_device(machine, "1m");
	s->via1 = machine_find_device(machine, "m6522_1");
	cpu_set_irq_ack_callback(s->maincpu, victor9k_irq_ack);
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	// The size is chosen at run time, so this RAM is not in the address map. The end is inclusive:
	// 128K ends at 0x1ffff, and 896K, the largest option, at 0xdffff, just below the first device
	// at e0000.
	memory_install_ram(space, 0, druxram_get_size(ram) - 1, 0, 0, 1, 1, druxram_get_ptr(ram));
	s->graphics_logged = 0;
}

// The last entry's number must match the VIA. If two tables used the same number, the chips would
// overwrite each other's flag.
const via6522_interface via1_intf = { DEVCB_HANDLER(victor9k_ieee488_data_r), DEVCB_HANDLER(victor9k_ieee488_ctrl_r),
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_HANDLER(victor9k_ieee488_data_w), DEVCB_HANDLER(victor9k_ieee488_ctrl_w),
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(via_irq<1>) };
const via6522_interface via2_intf = { DEVCB_HANDLER(victor9k_via2_pa_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(victor9k_via2_pb_w),
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(via_irq<2>) };
const via6522_interface via3_intf = { DEVCB_HANDLER(zero_r), DEVCB_HANDLER(zero_r), DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(victor9k_ssda_modem_w),
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(via_irq<3>) };
const via6522_interface via4_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_LINE(via_irq<4>) };
const via6522_interface via5_intf = { DEVCB_HANDLER(zero_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_LINE(via_irq<5>) };
const via6522_interface via6_intf = { DEVCB_HANDLER(victor9k_floppy_track0_r), DEVCB_HANDLER(victor9k_floppy_status_r),
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_HANDLER(victor9k_floppy_select_w), DEVCB_HANDLER(victor9k_floppy_control_w),
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(via_irq<6>) };
// VIA 1 is the bus member listed here and hears changes of NRFD and NDAC. The null tag ends the
// list.
const ieee488_daisy_chain victor9k_ieee488_chain[] = {
	{ "m6522_1", DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(bus_nrfd), DEVCB_LINE(bus_ndac) },
	{ nullptr },
};
const pic8259_interface victor9k_pic = { DEVCB_LINE(victor9k_pic_int_w) };
// Only the third counter has its output wired, to input 2 of the 8259. It is clocked at 100000 Hz
// against 2500000 Hz for the others, so a count of 1000 lasts 10 ms.
const pit8253_config victor9k_pit = { { { 2500000, DEVCB_NULL, DEVCB_NULL },
	                                    { 2500000, DEVCB_NULL, DEVCB_NULL },
	                                    { 100000, DEVCB_NULL, DEVCB_DEVICE_LINE("7l", pic8259_ir2_w) } } };
const upd7201_interface victor9k_mpsc = { DEVCB_DEVICE_LINE("7l", pic8259_ir1_w) };
const mc6852_interface victor9k_ssda = { DEVCB_LINE(ssda_tx), DEVCB_LINE(ssda_irq) };
// The 10 is the cell width in pixels and must agree with the width used in victor9k_update_row.
const mc6845_interface victor9k_crtc = { "screen", 10, nullptr, victor9k_update_row, nullptr, DEVCB_NULL,
	                                     DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(victor9k_vsync_w), nullptr };
const floppy_config victor9k_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                    FLOPPY_STANDARD_5_25_DSDD80, floppy_options_default, 0 };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(victor9k_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0xe0000, 0xe0001) AM_DEVREADWRITE("7l", pic8259_r, pic8259_w)
	AM_RANGE(0xe0020, 0xe0023) AM_DEVREADWRITE("13h", pit8253_r, pit8253_w)
	AM_RANGE(0xe0040, 0xe0043) AM_DEVREADWRITE("16e", upd7201_cd_ba_r, upd7201_cd_ba_w)
	AM_RANGE(0xe8000, 0xe8000) AM_DEVREADWRITE("11a", mc6845_status_r, mc6845_address_w)
	AM_RANGE(0xe8001, 0xe8001) AM_DEVREADWRITE("11a", mc6845_register_r, mc6845_register_w)
	AM_RANGE(0xe8020, 0xe802f) AM_DEVREADWRITE("m6522_1", via_r, via_w)
	AM_RANGE(0xe8040, 0xe804f) AM_DEVREADWRITE("m6522_2", via_r, via_w)
	AM_RANGE(0xe8060, 0xe8061) AM_DEVREADWRITE("13b", mc6852_r, mc6852_w)
	AM_RANGE(0xe8080, 0xe808f) AM_DEVREADWRITE("m6522_3", via_r, via_w)
	AM_RANGE(0xe80a0, 0xe80af) AM_DEVREADWRITE("m6522_4", via_r, via_w)
	AM_RANGE(0xe80c0, 0xe80cf) AM_DEVREADWRITE("m6522_6", via_r, via_w)
	AM_RANGE(0xe80e0, 0xe80ef) AM_DEVREADWRITE("m6522_5", via_r, via_w)
	AM_RANGE(0xf0000, 0xf0fff) AM_MIRROR(0x1000) AM_RAM AM_BASE_MEMBER(victor9k_state, video_ram)
	AM_RANGE(0xfe000, 0xfffff) AM_ROM AM_REGION("8l", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(floppy_io, ADDRESS_SPACE_IO, 8)
ADDRESS_MAP_END
// clang-format on

/* ----- machine configuration ----- */

#define VIA_ADD(tag, intf) \
	MCONFIG_DEVICE_ADD(tag, VIA6522, 1000000) \
	MCONFIG_DEVICE_CONFIG(intf)

MCONFIG_START(victor9k_machine_config)
	MCONFIG_DRIVER_DATA(victor9k_state::alloc)
	MCONFIG_CPU_ADD("8l", i8088_get_info, 5000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, victor9k_mem)
	MCONFIG_CPU_ADD("5d", i8048_get_info, 5000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, floppy_io)
	MCONFIG_MACHINE_START(victor9k_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(victor9k_palette_init)
	MCONFIG_VIDEO_UPDATE(victor9k_video_update)
	MCONFIG_DEVICE_ADD("11a", H46505, 1000000)
	MCONFIG_DEVICE_CONFIG(victor9k_crtc)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("1m", SOUND_HC55516, 100000)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_IEEE488_BUS_ADD("ieee488", victor9k_ieee488_chain)
	MCONFIG_DEVICE_ADD("7l", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(victor9k_pic)
	MCONFIG_DEVICE_ADD("13h", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(victor9k_pit)
	MCONFIG_DEVICE_ADD("16e", UPD7201, 1000000)
	MCONFIG_DEVICE_CONFIG(victor9k_mpsc)
	MCONFIG_DEVICE_ADD("13b", MC6852, 1000000)
	MCONFIG_DEVICE_CONFIG(victor9k_ssda)
	VIA_ADD("m6522_1", via1_intf)
	VIA_ADD("m6522_2", via2_intf)
	VIA_ADD("m6522_3", via3_intf)
	VIA_ADD("m6522_4", via4_intf)
	VIA_ADD("m6522_5", via5_intf)
	VIA_ADD("m6522_6", via6_intf)

	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", victor9k_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", victor9k_floppy)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
	MCONFIG_RAM_EXTRA_OPTIONS("256K,384K,512K,640K,768K,896K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

#undef VIA_ADD

/* ----- ROM set ----- */

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(victor9k)
	ROM_REGION(0x2000, "8l", 0)
	ROM_DEFAULT_BIOS("univ")
	ROM_SYSTEM_BIOS(0, "old", "Older")
	ROMX_LOAD("102320.7j", 0x0000, 0x1000, NO_DUMP, ROM_BIOS(1))
	ROMX_LOAD("102322.8j", 0x1000, 0x1000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "univ", "Universal")
	ROMX_LOAD("v9000 univ. fe f3f7 13db.7j", 0x0000, 0x1000, NO_DUMP, ROM_BIOS(2))
	ROMX_LOAD("v9000 univ. ff f3f7 39fe.8j", 0x1000, 0x1000, NO_DUMP, ROM_BIOS(2))
	ROM_REGION(0x800, "gcr", 0)
	ROM_LOAD("100836-001.4k", 0x0000, 0x0800, NO_DUMP)
	ROM_REGION(0x400, "5d", 0)
	ROM_LOAD("36080.5d", 0x0000, 0x0400, NO_DUMP)
	ROM_REGION(0x800, "i8022", 0)
	ROM_LOAD("keyboard controller i8022", 0x0000, 0x0800, NO_DUMP)
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_victor9k;
// The two nulls after the machine configuration mean no input ports and no init routine; run-time
// setup is left to victor9k_machine_start.
const game_driver driver_victor9k = { "src/drux/drivers/victor9k.cpp", "0", "victor9k", "Victor 9000", "1982",
	                                  "Victor Business Products", victor9k_machine_config, nullptr, nullptr,
	                                  ROM_NAME(victor9k), nullptr, GAME_NOT_WORKING };
