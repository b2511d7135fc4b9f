// osborne1.cpp - the Osborne-1's glue: ROM and RAM modes of the low 16 KB,
// the I/O page at 2000 (floppy controller, keyboard rows, the two PIAs),
// the character and brightness planes at F000, the scanline drawing of the
// 52-column screen with its beeper gating, the daisy device and the disk
// formats.
#include "drux/machine/osborne1.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/image.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/pia6821.h"
#include "emu/memdirect.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/sound/beep.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

osborne1_globals_t osborne1_globals;

namespace {

osborne1_globals_t &g = osborne1_globals;

// The devices, found once per machine.
struct osborne1_devices
{
	running_machine *machine;
	running_device * maincpu, *fdc, *pia0, *pia1, *beep, *screen;
	uint8_t *        ram;
	const input_port_config *rows[8];
};
osborne1_devices dev;

void find_devices(running_machine *machine)
{
	dev.machine = machine;
	dev.maincpu = machine_find_device(machine, "maincpu");
	dev.fdc = machine_find_device(machine, "mb8877");
	dev.pia0 = machine_find_device(machine, "pia_0");
	dev.pia1 = machine_find_device(machine, "pia_1");
	dev.beep = machine_find_device(machine, "beep");
	dev.screen = machine_find_device(machine, "screen");
	dev.ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	static const char *const names[8] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7" };
	for (int i = 0; i < 8; i++)
		dev.rows[i] = input_port_by_tag(machine, names[i]);
}

void point_banks(running_machine *machine)
{
	if (g.rom_mode)
	{
		memory_set_bankptr(machine, "bank1", memory_region_base(machine, "maincpu"));
		memory_set_bankptr(machine, "bank2", g.blank_page);
		memory_set_bankptr(machine, "bank3", g.blank_page);
	}
	else
	{
		memory_set_bankptr(machine, "bank1", dev.ram + 0x0000);
		memory_set_bankptr(machine, "bank2", dev.ram + 0x1000);
		memory_set_bankptr(machine, "bank3", dev.ram + 0x3000);
	}
	g.f000_window = dev.ram + (g.attr_plane_selected ? 0x10000 : 0xf000);
	memory_set_bankptr(machine, "bank4", g.f000_window);
}

void osborne1_set_rom_mode(running_machine *machine)
{
	g.rom_mode = 1;
	g.attr_plane_selected = 0;
	point_banks(machine);
	g.last_bank_port = 0;
	g.irq_rom_active = 0;
}

// Writes below 4000 reach RAM in RAM mode, or while an interrupt handler
// runs from the ROM over a program that was in RAM mode.
bool low_write_reaches_ram()
{
	return !g.rom_mode || (g.irq_rom_active && g.last_bank_port == 1);
}

void set_cpu_irq()
{
	cpu_queue_input_line(dev.maincpu, 0, g.pia1_irq ? ASSERT_LINE : CLEAR_LINE);
}

// Opcodes from 2000-2FFF in RAM mode come from RAM, not the I/O handler.
offs_t osborne1_direct_update(address_space *, offs_t address, direct_access_data *direct)
{
	if (!g.rom_mode && address >= 0x2000 && address <= 0x2fff)
	{
		direct->raw = direct->decrypted = dev.ram + 0x2000;
		direct->bytemask = 0x0fff;
		direct->bytestart = 0x2000;
		direct->byteend = 0x2fff;
		return ~offs_t(0);
	}
	return address;
}

TIMER_CALLBACK(osborne1_video_callback)
{
	(void)ptr;
	(void)param;
	const int y = video_screen_get_vpos(dev.screen);
	if (y == 0)
	{
		g.char_scanline = 0;
		g.text_row = uint8_t((g.scroll_y - 1) & 0x1f);
		pia6821_ca1_w(dev.pia1, 0, 0);
	}
	if (y == 240)
		pia6821_ca1_w(dev.pia1, 0, 0xff);
	if (y < 240)
	{
		bitmap_t *bitmap = machine->generic.tmpbitmap;
		if (bitmap != nullptr && y >= 0 && y < bitmap->height)
		{
			uint16_t *dst = bitmap_addr16(bitmap, y, 0);
			const uint8_t *chars = dev.ram + 0xf000, *bright = dev.ram + 0x10000;
			const int width = bitmap->width;
			for (int i = 0; i < 52; i++)
			{
				const int index = (g.scroll_x + g.text_row * 128 + i + 11) & 0xfff;
				const uint8_t c = chars[index];
				const uint8_t pattern = (g.char_scanline == 9 && (c & 0x80))
				                            ? 0xff
				                            : g.char_rom[(c & 0x7f) + g.char_scanline * 128];
				const bool full = bright[index] & 0x80;
				for (int b = 0; b < 8 && i * 8 + b < width; b++)
				{
					const int bit = (pattern >> (7 - b)) & 1;
					dst[i * 8 + b] = uint16_t(full ? bit : bit * 2);
				}
			}
		}
		if (++g.char_scanline > 9)
		{
			g.char_scanline = 0;
			g.text_row++;
		}
	}
	if (y != 240)
		beep_set_state(dev.beep, (y % 10 == 2 || y % 10 == 6) ? g.beep_enable : 0);
	else
		beep_set_state(dev.beep, 0);
	timer_arm_once(static_cast<emu_timer *>(g.line_timer), video_screen_get_time_until_pos(dev.screen, y + 1, 0), 0);
}

TIMER_CALLBACK(setup_osborne1)
{
	(void)ptr;
	(void)param;
	(void)machine;
	beep_set_state(dev.beep, 0);
	beep_set_frequency(dev.beep, 300);
	pia6821_ca1_w(dev.pia1, 0, 0);
}

void osborne1_floppy_load(running_device *image)
{
	switch (image_file_length(image))
	{
		case 92160:
		case 102400:
		case 163840: wd17xx_dden_w(dev.fdc, 1); break;
		case 184320:
		case 204800: wd17xx_dden_w(dev.fdc, 0); break;
		default: break;
	}
}

/* ----- the daisy device ----- */

int daisy_irq_state(running_device *) { return g.pia1_irq ? DAISY_PENDING : 0; }

int daisy_irq_ack(running_device *device)
{
	const uint8_t port = g.last_bank_port;
	osborne1_set_rom_mode(device->machine);
	g.last_bank_port = port;
	g.irq_rom_active = 1;
	return 0xf8;
}

void daisy_irq_reti(running_device *) {}
void daisy_start(running_device *) {}
void daisy_reset(running_device *) {}

/* ----- disks ----- */

// The raw-disk routines, kept when an odd-sized image is constructed.
floppy_format_callbacks raw_disk;

// The size of an image of none of the five sizes; its sectors past the
// end are not found.
uint64_t odd_image_size(floppy_image *floppy) { return floppy_image_size(floppy); }

bool inside_image(floppy_image *floppy, int head, int track, int sector_index)
{
	const uint64_t end = (uint64_t(track) * 10 + uint64_t(sector_index) + 1) * 256;
	return head == 0 && track >= 0 && sector_index >= 0 && end <= odd_image_size(floppy);
}

floppy_error odd_sector_info(floppy_image *floppy, int head, int track, int sector_index, int *cylinder, int *side,
                             int *sector, uint32_t *sector_length, unsigned long *flags)
{
	if (!inside_image(floppy, head, track, sector_index))
		return FLOPPY_ERROR_SEEKERROR;
	return raw_disk.get_indexed_sector_info(floppy, head, track, sector_index, cylinder, side, sector, sector_length,
	                                        flags);
}

floppy_error odd_read_indexed(floppy_image *floppy, int head, int track, int sector_index, void *buffer,
                              size_t buflen)
{
	if (!inside_image(floppy, head, track, sector_index))
		return FLOPPY_ERROR_SEEKERROR;
	return raw_disk.read_indexed_sector(floppy, head, track, sector_index, buffer, buflen);
}

floppy_error odd_write_indexed(floppy_image *floppy, int head, int track, int sector_index, const void *buffer,
                               size_t buflen, int ddam)
{
	if (!inside_image(floppy, head, track, sector_index))
		return FLOPPY_ERROR_SEEKERROR;
	return raw_disk.write_indexed_sector(floppy, head, track, sector_index, buffer, buflen, ddam);
}

floppy_error odd_read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	return odd_read_indexed(floppy, head, track, sector - 1, buffer, buflen);
}

floppy_error odd_write_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer,
                              size_t buflen, int ddam)
{
	return odd_write_indexed(floppy, head, track, sector - 1, buffer, buflen, ddam);
}

bool standard_size(uint64_t size)
{
	return size == 92160 || size == 102400 || size == 163840 || size == 184320 || size == 204800;
}

// A file shorter than a 256-byte sector is no disk (an empty one is of no
// format's size either)
floppy_error odd_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	const uint64_t size = floppy_image_size(floppy);
	if (size > 0 && size < 256)
		return floppy_refuse("Invalid Osborne-1 disk image: shorter than one sector of 256 bytes");
	*vote = (size != 0 && !standard_size(size)) ? 1 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error odd_construct(floppy_image *floppy, const floppy_format *, option_resolution *)
{
	basicdsk_geometry geometry;
	std::memset(&geometry, 0, sizeof(geometry));
	geometry.heads = 1;
	geometry.tracks = 40;
	geometry.sectors = 10;
	geometry.first_sector_id = 1;
	geometry.sector_length = 256;
	logerror("osborne1: a disk of %llu bytes is of no standard size: mounted as 1 side x 40 tracks x 10 sectors x 256 bytes\n",
	         static_cast<unsigned long long>(floppy_image_size(floppy)));
	const floppy_error err = basicdsk_construct(floppy, &geometry);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	floppy_format_callbacks *format = floppy_callbacks(floppy);
	raw_disk = *format;
	format->read_sector = odd_read_sector;
	format->write_sector = odd_write_sector;
	format->read_indexed_sector = odd_read_indexed;
	format->write_indexed_sector = odd_write_indexed;
	format->get_indexed_sector_info = odd_sector_info;
	return FLOPPY_ERROR_SUCCESS;
}

} // anonymous namespace

FLOPPY_OPTIONS_START(osborne1)
	{ "osb92", "img,dsk", "Osborne-1 single-density disk (92,160 bytes)", basicdsk_identify_default,
	  basicdsk_construct_default, "H[1]T[40]S[9]L[256]F[1]" },
	{ "osb1sssd", "img,dsk", "Osborne-1 single-density disk (102,400 bytes)", basicdsk_identify_default,
	  basicdsk_construct_default, "H[1]T[40]S[10]L[256]F[1]" },
	{ "osb160", "img,dsk", "Osborne-1 double-sided single-density disk (163,840 bytes)", basicdsk_identify_default,
	  basicdsk_construct_default, "H[2]T[40]S[8]L[256]F[1]" },
	{ "osb180", "img,dsk", "Osborne-1 double-density disk (184,320 bytes)", basicdsk_identify_default,
	  basicdsk_construct_default, "H[1]T[40]S[9]L[512]F[1]" },
	{ "osborne1", "img,dsk", "Osborne-1 double-density disk (204,800 bytes)", basicdsk_identify_default,
	  basicdsk_construct_default, "H[1]T[40]S[5]L[1024]F[1]" },
	{ "osbother", "img,dsk", "Osborne-1 disk of another size", odd_identify, odd_construct, nullptr },
	FLOPPY_OPTIONS_WHOLE_LIST };

/* ----- memory ----- */

void osborne1_0000_w(address_space *, offs_t offset, uint8_t data)
{
	if (low_write_reaches_ram())
		dev.ram[0x0000 + offset] = data;
}

void osborne1_1000_w(address_space *, offs_t offset, uint8_t data)
{
	if (low_write_reaches_ram())
		dev.ram[0x1000 + offset] = data;
}

void osborne1_3000_w(address_space *, offs_t offset, uint8_t data)
{
	if (low_write_reaches_ram())
		dev.ram[0x3000 + offset] = data;
}

uint8_t osborne1_2000_r(address_space *, offs_t offset)
{
	if (!g.rom_mode)
		return dev.ram[0x2000 + offset];
	switch (offset & 0xf00)
	{
		case 0x100: return wd17xx_r(dev.fdc, offset);
		case 0x200:
		{
			// rows by offset bit: 0 ROW0, 1 ROW1, 2 ROW3, 3 ROW4, 4 ROW5, 5 ROW2, 6 ROW6, 7 ROW7
			static const int row_of_bit[8] = { 0, 1, 3, 4, 5, 2, 6, 7 };
			uint8_t data = 0xff;
			for (int bit = 0; bit < 8; bit++)
				if (offset & (1u << bit))
					data &= uint8_t(input_port_read_direct(dev.rows[row_of_bit[bit]]));
			return data;
		}
		case 0x900: return pia6821_r(dev.pia0, offset & 3);
		case 0xc00: return pia6821_r(dev.pia1, offset & 3);
		default: return 0xff;
	}
}

void osborne1_2000_w(address_space *, offs_t offset, uint8_t data)
{
	if (!g.rom_mode)
	{
		dev.ram[0x2000 + offset] = data;
		return;
	}
	if (g.irq_rom_active && g.last_bank_port == 1)
		dev.ram[0x2000 + offset] = data;
	switch (offset & 0xf00)
	{
		case 0x100: wd17xx_w(dev.fdc, offset, data); break;
		case 0x900: pia6821_w(dev.pia0, offset & 3, data); break;
		case 0xc00: pia6821_w(dev.pia1, offset & 3, data); break;
		default: break;
	}
}

void osborne1_videoram_w(address_space *, offs_t offset, uint8_t data)
{
	if (g.attr_plane_selected)
		data |= 0x7f;
	g.f000_window[offset] = data;
}

void osborne1_bankswitch_w(address_space *space, offs_t offset, uint8_t)
{
	const uint8_t port = uint8_t(offset & 3);
	switch (port)
	{
		case 0:
		case 3: g.rom_mode = 1; g.attr_plane_selected = 0; break;
		case 1: g.rom_mode = 0; g.attr_plane_selected = 0; break;
		case 2: g.rom_mode = 1; g.attr_plane_selected = 1; break;
	}
	point_banks(space->machine);
	g.last_bank_port = port;
	g.irq_rom_active = 0;
}

/* ----- PIAs ----- */

void osborne1_video_pia_port_a_w(running_device *, uint32_t, uint8_t data)
{
	g.scroll_x = (data >> 1) & 0x7f;
	wd17xx_dden_w(dev.fdc, data & 1);
}

void osborne1_video_pia_port_b_w(running_device *, uint32_t, uint8_t data)
{
	g.scroll_y = data & 0x1f;
	g.beep_enable = (data >> 5) & 1;
	if (data & 0x40)
		wd17xx_set_drive(dev.fdc, 0);
	else if (data & 0x80)
		wd17xx_set_drive(dev.fdc, 1);
}

void osborne1_video_pia_cb2_w(running_device *, int) {}

void osborne1_pia0_irq_a(running_device *, int state)
{
	g.pia0_irq = state;
	set_cpu_irq();
}

void osborne1_pia1_irq_a(running_device *, int state)
{
	g.pia1_irq = state;
	set_cpu_irq();
}

/* ----- start and reset ----- */

void osborne1_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xff00ff00u);
	palette_set_entry_color(machine->palette, 2, 0xff008000u);
}

void osborne1_driver_init(running_machine *machine)
{
	std::memset(&g, 0, sizeof(g));
	find_devices(machine);
	g.blank_page = resource_pool_alloc_array_clear<uint8_t>(machine, 0x1000, __FILE__, __LINE__);
	std::memset(g.blank_page, 0xff, 0x1000);
	emu_timer *timer = timer_alloc(machine, osborne1_video_callback, nullptr, __FILE__, __LINE__,
	                               "osborne1_video_callback");
	g.line_timer = timer;
	timer_arm_once(timer, video_screen_get_time_until_pos(dev.screen, 1, 0), 0);
	timer_call_once(machine, attotime_zero, nullptr, 0, setup_osborne1, __FILE__, __LINE__, "setup_osborne1");
}

void osborne1_machine_reset(running_machine *machine)
{
	find_devices(machine);
	osborne1_set_rom_mode(machine);
	g.pia0_irq = g.pia1_irq = 0;
	g.irq_rom_active = 0;
	g.char_rom = memory_region_base(machine, "gfx1");
	std::memset(dev.ram + 0x10000, 0xff, 0x1000);
	for (int i = 0; i < 2; i++)
		if (running_device *drive = floppy_get_device(machine, i))
		{
			floppy_drive_set_load_callback(drive, osborne1_floppy_load);
			// images given at start-up are mounted before the reset
			if (image_is_mounted(drive))
				osborne1_floppy_load(drive);
		}
	memory_set_direct_update_handler(device_get_space(dev.maincpu, ADDRESS_SPACE_PROGRAM), osborne1_direct_update);
}

void osborne1_daisy_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 4; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(daisy_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(daisy_reset); break;
		case DEVICE_INFO_IRQ_STATE:           info->f = reinterpret_cast<genf>(daisy_irq_state); break;
		case DEVICE_INFO_IRQ_ACK:             info->f = reinterpret_cast<genf>(daisy_irq_ack); break;
		case DEVICE_INFO_IRQ_RETI:            info->f = reinterpret_cast<genf>(daisy_irq_reti); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Osborne1 daisy"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Z80"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/osborne1.cpp"); break;
	}
}
