// xerox820.cpp - the Xerox 820, 820-II and 16/8: a Z80 with a memory-mapped
// 80 x 24 text screen, a Z80 SIO, two Z80 PIOs (the keyboard and the floppy
// control lines; a bit of the latter swaps the monitor ROM and video RAM
// for plain RAM), a Z80 CTC, a COM8116 and a WD1771 or FD1797. The
// controller's INTRQ and DRQ wake a halted Z80 through NMI. The 16/8's 8086
// has its own RAM and ROM and no link to the Z80 here.
//
// Its files:
//   tests  tests/drux/drivers/test_xerox820.cpp
#include "drux/drivers/xerox820.h"

#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/flopimg.h"
#include "drux/formats/fmtdefs.h"
#include "drux/image.h"
#include "drux/machine/com8116.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80pio.h"
#include "emu/machine/z80sio.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

constexpr uint32_t Z80_HALTED_INFO = CPUINFO_REGISTER + Z80_HALT;

xerox820_state *state_of(running_machine *machine) { return xerox820_get_state(machine); }
xerox820_state *state_of(running_device *device) { return xerox820_get_state(device->machine); }

/* ----- bank switch ----- */

// A named bank over the range, on base; writes unmapped when read_only.
void install(address_space *space, offs_t start, offs_t end, const char *tag, uint8_t *base, bool read_only = false)
{
	memory_install_bank(space, start, end, 0, 0, tag, read_only ? nullptr : tag);
	if (read_only)
		memory_unmap_range(space, start, end, 0, 0, 0, 1, 1);
	memory_set_bankptr(space->machine, tag, base);
}

void bankswitch(running_machine *machine, bool rom)
{
	xerox820_state *s = state_of(machine);
	s->rom_mapped = rom ? 1 : 0;
	address_space *program = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	if (rom)
	{
		const offs_t rom_end = s->ii ? 0x17ff : 0x0fff;
		install(program, 0x0000, rom_end, "monitor", memory_region_base(machine, "monitor"), true);
		memory_unmap_range(program, rom_end + 1, s->ii ? 0x2fff : 0x1fff, 0, 0, 1, 1, 0);
		install(program, 0x3000, 0x3fff, "video", s->video_ram);
		memory_unmap_range(program, 0x4000, 0xbfff, 0, 0, 1, 1, 0);
	}
	else if (s->ii)
		install(program, 0x0000, 0xbfff, "ram", s->ram);
	else
	{
		install(program, 0x0000, 0x3fff, "ram", s->ram);
		// the ROM mode took 0x4000-0xBFFF away: give CP/M its RAM back
		install(program, 0x4000, 0xbfff, "ramhigh", s->fixed_ram + 0x4000);
	}
}

/* ----- the system PIO ("u105") ----- */

uint8_t kbpio_pa_r(running_device *device, uint32_t)
{
	const xerox820_state *s = state_of(device);
	return uint8_t((s->pio_brdy << 3) | (s->_8n5 << 4) | (s->dsdd << 5));
}

void kbpio_pa_w(running_device *device, uint32_t, uint8_t data)
{
	xerox820_state *s = state_of(device);
	if (data & 0x01)
		wd17xx_set_drive(s->fdc, 0);
	if (data & 0x02)
		wd17xx_set_drive(s->fdc, 1);
	for (int n = 0; n < 2; n++)
	{
		running_device *drive = floppy_get_device(device->machine, n);
		const int on = (data >> n) & 1;
		floppy_drive_set_motor_line(drive, on ? 0 : 1);
		if (on)
			floppy_drive_set_ready_state(drive, 1, 0);
	}
	wd17xx_set_side(s->fdc, (data >> 2) & 1);
	s->ncset2 = (data & 0x40) ? 0 : 1;
	bankswitch(device->machine, (data & 0x80) != 0);
}

uint8_t kbpio_pb_r(running_device *device, uint32_t) { return uint8_t(state_of(device)->keydata & 0xff); }
void kbpio_brdy_w(running_device *device, int state) { state_of(device)->pio_brdy = state ? 1 : 0; }

void z80_irq_w(running_device *device, int state)
{
	cpu_queue_input_line(state_of(device)->maincpu, 0, state ? ASSERT_LINE : CLEAR_LINE);
}

void sio_irq_w(running_device *device, int state) { z80_irq_w(device, state); }

/* ----- keyboard ----- */

const uint8_t kKeyCodes[3][9][8] = {
	{ { 0x1e, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37 }, { 0x38, 0x39, 0x30, 0x2d, 0x3d, 0x08, 0x7f, 0x2d },
	  { 0x37, 0x38, 0x39, 0x09, 0x71, 0x77, 0x65, 0x72 }, { 0x74, 0x79, 0x75, 0x69, 0x6f, 0x70, 0x5b, 0x5d },
	  { 0x1b, 0x2b, 0x34, 0x35, 0x36, 0x61, 0x73, 0x64 }, { 0x66, 0x67, 0x68, 0x6a, 0x6b, 0x6c, 0x3b, 0x27 },
	  { 0x0d, 0x0a, 0x01, 0x31, 0x32, 0x33, 0x7a, 0x78 }, { 0x63, 0x76, 0x62, 0x6e, 0x6d, 0x2c, 0x2e, 0x2f },
	  { 0x04, 0x02, 0x03, 0x30, 0x2e, 0x20, 0x00, 0x00 } },
	{ { 0x1e, 0x21, 0x40, 0x23, 0x24, 0x25, 0x5e, 0x26 }, { 0x2a, 0x28, 0x29, 0x5f, 0x2b, 0x08, 0x7f, 0x2d },
	  { 0x37, 0x38, 0x39, 0x09, 0x51, 0x57, 0x45, 0x52 }, { 0x54, 0x59, 0x55, 0x49, 0x4f, 0x50, 0x7b, 0x7d },
	  { 0x1b, 0x2b, 0x34, 0x35, 0x36, 0x41, 0x53, 0x44 }, { 0x46, 0x47, 0x48, 0x4a, 0x4b, 0x4c, 0x3a, 0x22 },
	  { 0x0d, 0x0a, 0x01, 0x31, 0x32, 0x33, 0x5a, 0x58 }, { 0x43, 0x56, 0x42, 0x4e, 0x4d, 0x3c, 0x3e, 0x3f },
	  { 0x04, 0x02, 0x03, 0x30, 0x2e, 0x20, 0x00, 0x00 } },
	{ { 0x9e, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97 }, { 0x98, 0x99, 0x90, 0x1f, 0x9a, 0x88, 0xff, 0xad },
	  { 0xb7, 0xb8, 0xb9, 0x89, 0x11, 0x17, 0x05, 0x12 }, { 0x14, 0x19, 0x15, 0x09, 0x0f, 0x10, 0x1b, 0x1d },
	  { 0x9b, 0xab, 0xb4, 0xb5, 0xb6, 0x01, 0x13, 0x04 }, { 0x06, 0x07, 0x08, 0x0a, 0x0b, 0x0c, 0x7e, 0x60 },
	  { 0x8d, 0x8a, 0x81, 0xb1, 0xb2, 0xb3, 0x1a, 0x18 }, { 0x03, 0x16, 0x02, 0x0e, 0x0d, 0x1c, 0x7c, 0x5c },
	  { 0x84, 0x82, 0x83, 0xb0, 0xae, 0x00, 0x00, 0x00 } },
};

void xerox820_keyboard_tick(running_device *timer, void *, int32_t)
{
	static const char *const rows[] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7", "ROW8" };
	running_machine *machine = timer->machine;
	xerox820_state *s = state_of(machine);
	const uint32_t modifiers = input_port_read_by_tag(machine, "ROW9");
	const int table = (modifiers & 0x18) ? 2 : (modifiers & 0x07) ? 1 : 0;
	uint32_t last = 0xffffffffu;
	for (int row = 0; row < 9; row++)
	{
		const uint32_t data = input_port_read_by_tag(machine, rows[row]);
		for (int bit = 0; bit < 8; bit++)
		{
			if (data & (1 << bit))
				continue;
			const uint32_t c = ~uint32_t(kKeyCodes[table][row][bit]);
			if (c != s->keydata)
			{
				s->keydata = c;
				z80pio_bstb_w(s->kbpio, 0);
				z80pio_bstb_w(s->kbpio, 1);
			}
			last = c;
		}
	}
	s->keydata = last;
}

/* ----- I/O ports ----- */

void scroll_w(address_space *space, offs_t offset, uint8_t)
{
	state_of(space->machine)->scroll = uint8_t((offset >> 8) & 0x1f);
}

void bell_w(address_space *, offs_t, uint8_t) {}
void sync_w(address_space *, offs_t, uint8_t) {}

void slden_w(address_space *space, offs_t offset, uint8_t)
{
	wd17xx_dden_w(state_of(space->machine)->fdc, offset & 1);
}

void chrom_w(address_space *space, offs_t offset, uint8_t) { state_of(space->machine)->chrom = int(offset & 1); }
void lowlite_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->lowlite = data; }

/* ----- floppy ----- */

void fdc_nmi(running_machine *machine, int state)
{
	running_device *cpu = state_of(machine)->maincpu;
	const bool halted = device_get_info_int(cpu, Z80_HALTED_INFO) != 0;
	cpu_queue_input_line(cpu, NMI_LINE, (halted && state) ? ASSERT_LINE : CLEAR_LINE);
}

void fdc_intrq_w(running_device *device, int state)
{
	state_of(device)->fdc_irq = state;
	fdc_nmi(device->machine, state);
}

void fdc_drq_w(running_device *device, int state)
{
	state_of(device)->fdc_drq = state;
	fdc_nmi(device->machine, state);
}

void floppy_loaded(running_device *img)
{
	xerox820_state *s = state_of(img->machine);
	switch (image_file_length(img))
	{
		case 0x2d000: s->_8n5 = 0; s->dsdd = 1; break;
		case 0x16800: s->_8n5 = 0; s->dsdd = 0; break;
		case 0x3e900:
		case 0x7d200: s->_8n5 = 1; s->dsdd = 0; break;
		default: break;
	}
}

/* ----- video ----- */

uint32_t xerox820_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	xerox820_state *s = state_of(screen->machine);
	s->framecnt++;
	const bool blink = (s->framecnt & 0x08) != 0;
	const uint32_t mask = s->char_rom_size - 1;
	uint16_t addr = uint16_t((s->scroll + 1) * 128);
	for (int row = 0; row < 24; row++)
	{
		uint16_t start = addr;
		if (start > 0xb80)
		{
			start = 0;
			addr = 128;
		}
		else
			addr = uint16_t(start + 128);
		for (int line = 0; line < 10; line++)
		{
			const int y = row * 10 + line;
			if (y >= bitmap->height)
				return 0;
			uint16_t *dst = bitmap_addr16(bitmap, y, 0);
			for (int col = 0; col < 80 && col * 7 + 7 <= bitmap->width; col++)
			{
				uint8_t bits = 0;
				if (line < 8)
				{
					const uint8_t b = s->video_ram[(start + col) & 0xfff];
					const uint32_t glyph = ((b & 0x80) && blink) ? b : uint32_t(b ^ 0x80);
					bits = s->char_rom[(uint32_t(line) | (uint32_t(s->ncset2) << 10) | (glyph << 3)) & mask];
					bits = uint8_t(~bits) & 0x1f;
				}
				*dst++ = 0;
				for (int p = 4; p >= 0; p--)
					*dst++ = uint16_t((bits >> p) & 1);
				*dst++ = 0;
			}
		}
	}
	return 0;
}

void xerox820_video_start(running_machine *machine)
{
	xerox820_state *s = state_of(machine);
	s->char_rom = memory_region_base(machine, "chargen");
	s->char_rom_size = memory_region_size(machine, "chargen");
}

/* ----- start and reset ----- */

void xerox820_save(running_machine *machine, const char *name, void *p, uint32_t size, uint32_t count = 1)
{
	state_register_entry(machine, "globals", nullptr, 0, name, p, size, count, __FILE__, __LINE__);
}

#define XEROX_SAVE(field) xerox820_save(machine, "state->" #field, &s->field, sizeof(s->field))

void start_common(running_machine *machine, bool ii)
{
	xerox820_state *s = state_of(machine);
	s->ii = ii;
	s->maincpu = machine_find_device(machine, "u46");
	s->kbpio = machine_find_device(machine, "u105");
	s->ctc = machine_find_device(machine, "u99");
	s->fdc = machine_find_device(machine, "u109");
	s->ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	s->fixed_ram = memory_region_base(machine, "u46");
	s->video_ram = s->fixed_ram + 0x3000;
	// the "ctc" clock on TRG0, one pulse a CPU cycle, counted from time
	z80ctc_set_trigger_clock(s->ctc, 0, ATTOSECONDS_PER_SECOND / (ii ? 4000000 : 2500000));
	for (int n = 0; n < 2; n++)
	{
		running_device *img = floppy_get_device(machine, n);
		floppy_drive_set_load_callback(img, floppy_loaded);
		if (image_is_mounted(img))
			floppy_loaded(img);
	}
	XEROX_SAVE(keydata);
	xerox820_save(machine, "state->video_ram", s->video_ram, 1, 4096);
	XEROX_SAVE(scroll);
	XEROX_SAVE(ncset2);
	XEROX_SAVE(vatt);
	XEROX_SAVE(fdc_irq);
	XEROX_SAVE(fdc_drq);
	XEROX_SAVE(_8n5);
	XEROX_SAVE(dsdd);
	XEROX_SAVE(pio_brdy);
	XEROX_SAVE(lowlite);
	XEROX_SAVE(framecnt);   // the blink phase
	XEROX_SAVE(rom_mapped);
	// shifted into the PIO's port A
	state_require_bool(machine, s->pio_brdy, "the xerox820's PIO ready line");
	state_require_bool(machine, s->_8n5, "the xerox820's 8-inch drive line");
	state_require_bool(machine, s->dsdd, "the xerox820's double density line");
	state_register_postload_callback(machine, [](running_machine *m, void *) {
		bankswitch(m, state_of(m)->rom_mapped != 0);
	}, nullptr);
}

void xerox820_machine_start(running_machine *machine) { start_common(machine, false); }
void xerox820ii_machine_start(running_machine *machine) { start_common(machine, true); }
void xerox820_machine_reset(running_machine *machine) { bankswitch(machine, true); }

/* ----- device configurations ----- */

const z80_daisy_config xerox820_daisy_chain[] = { "u96", "u105", "u101", "u99", nullptr };

const z80sio_interface sio_intf = { sio_irq_w, nullptr, nullptr, nullptr, nullptr, nullptr };
const z80pio_interface kbpio_intf = { DEVCB_LINE(z80_irq_w), DEVCB_HANDLER(kbpio_pa_r), DEVCB_HANDLER(kbpio_pa_w),
	                                  DEVCB_NULL, DEVCB_HANDLER(kbpio_pb_r), DEVCB_NULL, DEVCB_LINE(kbpio_brdy_w) };
const z80pio_interface gppio_intf = { DEVCB_LINE(z80_irq_w), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
const z80ctc_interface ctc_intf = { 0, DEVCB_LINE(z80_irq_w), DEVCB_NULL,
	                                DEVCB_DEVICE_LINE("u99", z80ctc_trg2_w), DEVCB_NULL };
const wd17xx_interface fdc_intf = { DEVCB_NULL, DEVCB_LINE(fdc_intrq_w), DEVCB_LINE(fdc_drq_w),
	                                { "floppy0", "floppy1", nullptr, nullptr } };

const uint32_t kBaudDivisors[16] = { 0x18c00, 0x10800, 0xb400, 0x9336, 0x8400, 0x4200, 0x2100, 0x1080,
	                                 0xb00,   0x9e6,   0x840,  0x580,  0x420,  0x2c0,  0x210,  0x108 };
const com8116_interface brg_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, kBaudDivisors, kBaudDivisors };

FLOPPY_OPTIONS_START(xerox820)
	{ "sssd8", "dsk", "8\" SSSD", basicdsk_identify_default, basicdsk_construct_default, "H[1]T[77]S[26]L[128]F[1]" },
	{ "ssdd8", "dsk", "8\" SSDD", basicdsk_identify_default, basicdsk_construct_default, "H[1]T[77]S[26]L[256]F[1]" },
	{ "sssd5", "dsk", "5.25\" SSSD", basicdsk_identify_default, basicdsk_construct_default, "H[1]T[40]S[18]L[128]F[1]" },
	{ "ssdd5", "dsk", "5.25\" SSDD", basicdsk_identify_default, basicdsk_construct_default, "H[2]T[40]S[18]L[128]F[1]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

const floppy_config xerox820_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                           FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_xerox820, 0 };

const gfx_layout charlayout = { 8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                            { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8, nullptr, nullptr };

const gfx_decode_entry xerox820_gfxdecode[] = {
	{ "chargen", 0x0000, &charlayout, 0, 1, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};

const gfx_decode_entry xerox820ii_gfxdecode[] = {
	{ "chargen", 0x0000, &charlayout, 0, 1, 0, 0 },
	{ "chargen", 0x0800, &charlayout, 0, 1, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(xerox820_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x3000, 0x3fff) AM_RAM AM_REGION("u46", 0x3000)
	AM_RANGE(0x4000, 0xffff) AM_RAM AM_REGION("u46", 0x4000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(xerox820ii_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x3000, 0x3fff) AM_RAM AM_REGION("u46", 0x3000)
	AM_RANGE(0xc000, 0xffff) AM_RAM AM_REGION("u46", 0xc000)
ADDRESS_MAP_END

#define XEROX820_PORTS \
	AM_UNMAP_HIGH \
	AM_RANGE(0x00, 0x00) AM_MIRROR(0xff03) AM_DEVWRITE("u76", com8116_str_w) \
	AM_RANGE(0x04, 0x04) AM_MIRROR(0xff02) AM_DEVREADWRITE("u96", z80sio_d_r, z80sio_d_w) \
	AM_RANGE(0x05, 0x05) AM_MIRROR(0xff02) AM_DEVREADWRITE("u96", z80sio_c_r, z80sio_c_w) \
	AM_RANGE(0x08, 0x0b) AM_MIRROR(0xff00) AM_DEVREADWRITE("u101", z80pio_ba_cd_r, z80pio_ba_cd_w) \
	AM_RANGE(0x0c, 0x0c) AM_MIRROR(0xff03) AM_DEVWRITE("u76", com8116_stt_w) \
	AM_RANGE(0x10, 0x13) AM_MIRROR(0xff00) AM_DEVREADWRITE("u109", wd17xx_r, wd17xx_w) \
	AM_RANGE(0x14, 0x14) AM_MIRROR(0xff03) AM_MASK(0xff00) AM_WRITE(scroll_w) \
	AM_RANGE(0x18, 0x1b) AM_MIRROR(0xff00) AM_DEVREADWRITE("u99", z80ctc_r, z80ctc_w) \
	AM_RANGE(0x1c, 0x1f) AM_MIRROR(0xff00) AM_DEVREADWRITE("u105", z80pio_ba_cd_r, z80pio_ba_cd_w)

static ADDRESS_MAP_START(xerox820_io, ADDRESS_SPACE_IO, 8)
	XEROX820_PORTS
ADDRESS_MAP_END

static ADDRESS_MAP_START(xerox820ii_io, ADDRESS_SPACE_IO, 8)
	XEROX820_PORTS
	AM_RANGE(0x28, 0x29) AM_MIRROR(0xff00) AM_WRITE(bell_w)
	AM_RANGE(0x30, 0x31) AM_MIRROR(0xff00) AM_WRITE(slden_w)
	AM_RANGE(0x34, 0x35) AM_MIRROR(0xff00) AM_WRITE(chrom_w)
	AM_RANGE(0x36, 0x36) AM_MIRROR(0xff00) AM_WRITE(lowlite_w)
	AM_RANGE(0x68, 0x69) AM_MIRROR(0xff00) AM_WRITE(sync_w)
ADDRESS_MAP_END

#undef XEROX820_PORTS

static ADDRESS_MAP_START(xerox168_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x00000, 0x3ffff) AM_RAM
	AM_RANGE(0xff000, 0xfffff) AM_ROM AM_REGION("i8086", 0)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define XKEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define XMOD(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(xerox820)
	PORT_START("ROW0")
	XKEY(0x01, "HELP", TILDE) XKEY(0x02, "1", 1) XKEY(0x04, "2", 2) XKEY(0x08, "3", 3) XKEY(0x10, "4", 4)
	XKEY(0x20, "5", 5) XKEY(0x40, "6", 6) XKEY(0x80, "7", 7)
	PORT_START("ROW1")
	XKEY(0x01, "8", 8) XKEY(0x02, "9", 9) XKEY(0x04, "0", 0) XKEY(0x08, "-", MINUS) XKEY(0x10, "=", EQUALS)
	XKEY(0x20, "BACKSPACE", BACKSPACE) XKEY(0x40, "DEL", DEL) XKEY(0x80, "Keypad -", MINUS_PAD)
	PORT_START("ROW2")
	XKEY(0x01, "Keypad 7", 7_PAD) XKEY(0x02, "Keypad 8", 8_PAD) XKEY(0x04, "Keypad 9", 9_PAD) XKEY(0x08, "TAB", TAB)
	XKEY(0x10, "Q", Q) XKEY(0x20, "W", W) XKEY(0x40, "E", E) XKEY(0x80, "R", R)
	PORT_START("ROW3")
	XKEY(0x01, "T", T) XKEY(0x02, "Y", Y) XKEY(0x04, "U", U) XKEY(0x08, "I", I) XKEY(0x10, "O", O)
	XKEY(0x20, "P", P) XKEY(0x40, "[", OPENBRACE) XKEY(0x80, "]", CLOSEBRACE)
	PORT_START("ROW4")
	XKEY(0x01, "ESC", ESC) XKEY(0x02, "Keypad +", PLUS_PAD) XKEY(0x04, "Keypad 4", 4_PAD) XKEY(0x08, "Keypad 5", 5_PAD)
	XKEY(0x10, "Keypad 6", 6_PAD) XKEY(0x20, "A", A) XKEY(0x40, "S", S) XKEY(0x80, "D", D)
	PORT_START("ROW5")
	XKEY(0x01, "F", F) XKEY(0x02, "G", G) XKEY(0x04, "H", H) XKEY(0x08, "J", J) XKEY(0x10, "K", K)
	XKEY(0x20, "L", L) XKEY(0x40, ";", COLON) XKEY(0x80, "'", QUOTE)
	PORT_START("ROW6")
	XKEY(0x01, "RETURN", ENTER) XKEY(0x02, "LINE FEED", ENTER_PAD) XKEY(0x04, "\xe2\x86\x91", UP)
	XKEY(0x08, "Keypad 1", 1_PAD) XKEY(0x10, "Keypad 2", 2_PAD) XKEY(0x20, "Keypad 3", 3_PAD)
	XKEY(0x40, "Z", Z) XKEY(0x80, "X", X)
	PORT_START("ROW7")
	XKEY(0x01, "C", C) XKEY(0x02, "V", V) XKEY(0x04, "B", B) XKEY(0x08, "N", N) XKEY(0x10, "M", M)
	XKEY(0x20, ",", COMMA) XKEY(0x40, ".", STOP) XKEY(0x80, "/", SLASH)
	PORT_START("ROW8")
	XKEY(0x01, "\xe2\x86\x90", LEFT) XKEY(0x02, "\xe2\x86\x93", DOWN) XKEY(0x04, "\xe2\x86\x92", RIGHT)
	XKEY(0x08, "Keypad 0", 0_PAD) XKEY(0x10, "Keypad .", ASTERISK) XKEY(0x20, "SPACE", SPACE)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW9")
	XMOD(0x01, "LOCK", CAPSLOCK) XMOD(0x02, "LEFT SHIFT", LSHIFT) XMOD(0x04, "RIGHT SHIFT", RSHIFT)
	XMOD(0x08, "LEFT CTRL", LCONTROL) XMOD(0x10, "RIGHT CTRL", RCONTROL)
INPUT_PORTS_END
// clang-format on

#undef XKEY
#undef XMOD

/* ----- machine configurations ----- */

#define XEROX820_COMMON(clock, mem, io, start, fdc_type, gfx) \
	MCONFIG_DRIVER_DATA(xerox820_state::alloc) \
	MCONFIG_CPU_ADD("u46", z80_get_info, clock) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mem) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, io) \
	MCONFIG_DEVICE_CONFIG(xerox820_daisy_chain) \
	MCONFIG_MACHINE_START(start) \
	MCONFIG_MACHINE_RESET(xerox820_machine_reset) \
	MCONFIG_DEVICE_ADD("u96", Z80SIO, clock) \
	MCONFIG_DEVICE_CONFIG(sio_intf) \
	MCONFIG_DEVICE_ADD("u105", Z80PIO, clock) \
	MCONFIG_DEVICE_CONFIG(kbpio_intf) \
	MCONFIG_DEVICE_ADD("u101", Z80PIO, clock) \
	MCONFIG_DEVICE_CONFIG(gppio_intf) \
	MCONFIG_DEVICE_ADD("u99", Z80CTC, clock) \
	MCONFIG_DEVICE_CONFIG(ctc_intf) \
	MCONFIG_TIMER_ADD_PERIODIC("keyboard", xerox820_keyboard_tick, 1000000000000000LL / 60) \
	MCONFIG_WD17XX_ADD("u109", fdc_type, fdc_intf) \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", xerox820_floppy_config) \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", xerox820_floppy_config) \
	MCONFIG_DEVICE_ADD("u76", COM8116, 5068800) \
	MCONFIG_DEVICE_CONFIG(brg_intf) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_RATE(58.759615) \
	MCONFIG_SCREEN_VBLANK_TIME(attoseconds_t(1309.114711 * 1e12)) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(700, 260) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 559, 0, 239) \
	MCONFIG_GFXDECODE(gfx) \
	MCONFIG_PALETTE_LENGTH(2) \
	MCONFIG_PALETTE_INIT(palette_init_black_and_white) \
	MCONFIG_VIDEO_START(xerox820_video_start) \
	MCONFIG_VIDEO_UPDATE(xerox820_video_update) \
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)

MCONFIG_START(xerox820_machine_config)
	XEROX820_COMMON(2500000, xerox820_mem, xerox820_io, xerox820_machine_start, WD1771, xerox820_gfxdecode)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
MCONFIG_END

MCONFIG_START(xerox820ii_machine_config)
	XEROX820_COMMON(4000000, xerox820ii_mem, xerox820ii_io, xerox820ii_machine_start, FD1797, xerox820ii_gfxdecode)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
MCONFIG_END

MCONFIG_START(xerox168_machine_config)
	XEROX820_COMMON(4000000, xerox820ii_mem, xerox820ii_io, xerox820ii_machine_start, FD1797, xerox820ii_gfxdecode)
	MCONFIG_CPU_ADD("i8086", i8086_get_info, 4770000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, xerox168_mem)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("192K")
	MCONFIG_RAM_EXTRA_OPTIONS("320K")
MCONFIG_END

#undef XEROX820_COMMON

/* ----- ROM sets ----- */

ROM_START(xerox820)
	ROM_REGION(0x1000, "monitor", 0)
	ROM_DEFAULT_BIOS("v20")
	ROM_SYSTEM_BIOS(0, "v10", "Xerox Monitor v1.0")
	ROMX_LOAD("x820v10.u64", 0x0000, 0x0800, NO_DUMP, ROM_BIOS(1))
	ROMX_LOAD("x820v10.u63", 0x0800, 0x0800, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v20", "Xerox Monitor v2.0")
	ROMX_LOAD("x820v20.u64", 0x0000, 0x0800, "", ROM_BIOS(2))
	ROMX_LOAD("x820v20.u63", 0x0800, 0x0800, "", ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "smart23", "MICROCode SmartROM v2.3")
	ROMX_LOAD("mxkx25a.u64", 0x0000, 0x0800, "", ROM_BIOS(3))
	ROMX_LOAD("mxkx25b.u63", 0x0800, 0x0800, "", ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "plus2", "MICROCode Plus2 v0.2a")
	ROMX_LOAD("p2x25a.u64", 0x0000, 0x0800, "", ROM_BIOS(4))
	ROMX_LOAD("p2x25b.u63", 0x0800, 0x0800, "", ROM_BIOS(4))
	ROM_REGION(0x800, "chargen", 0)
	ROM_LOAD("x820.u92", 0x0000, 0x0800, "")
	ROM_REGION(0x10000, "u46", ROMREGION_ERASE00)
ROM_END

#define XEROX820II_ROMS \
	ROM_REGION(0x1800, "monitor", 0) \
	ROM_DEFAULT_BIOS("v404") \
	ROM_SYSTEM_BIOS(0, "v404", "Balcones Operating System v4.04") \
	ROMX_LOAD("537p3652.u33", 0x0000, 0x0800, "", ROM_BIOS(1)) \
	ROMX_LOAD("537p3653.u34", 0x0800, 0x0800, "", ROM_BIOS(1)) \
	ROMX_LOAD("537p3654.u35", 0x1000, 0x0800, "", ROM_BIOS(1)) \
	ROM_REGION(0x1000, "chargen", 0) \
	ROM_LOAD("x820ii.u57", 0x0000, 0x0800, "") \
	ROM_LOAD("x820ii.u58", 0x0800, 0x0800, "") \
	ROM_REGION(0x10000, "u46", ROMREGION_ERASE00)

ROM_START(xerox820ii)
	XEROX820II_ROMS
ROM_END

ROM_START(xerox168)
	XEROX820II_ROMS
	ROM_REGION(0x1000, "i8086", 0)
	ROM_LOAD("8086.u33", 0x0000, 0x1000, "")
ROM_END

#undef XEROX820II_ROMS

/* ----- system drivers ----- */

#define XEROX_DRIVER(name, parent, description, year, config, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/xerox820.cpp", parent, #name, description, year, "Xerox", \
		                                config, INPUT_PORTS_NAME(xerox820), nullptr, ROM_NAME(name), nullptr, flags };

XEROX_DRIVER(xerox820, "0", "Xerox 820", "1981", xerox820_machine_config, GAME_NO_SOUND)
XEROX_DRIVER(xerox820ii, "xerox820", "Xerox 820-II", "1983", xerox820ii_machine_config, GAME_NO_SOUND)
XEROX_DRIVER(xerox168, "xerox820", "Xerox 16/8", "1983", xerox168_machine_config, GAME_NO_SOUND | GAME_NOT_WORKING)

#undef XEROX_DRIVER
