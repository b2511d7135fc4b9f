// mz700.cpp - the Sharp MZ-700, MZ-800 and MZ-1500: a Z80 with 64 KB of RAM
// over which the monitor ROM, video RAM and memory-mapped I/O are switched
// by the bank ports E0-E6; an 8255 (keyboard through a 74145, tape, cursor
// blink), an 8253 (tone, clock) and the 1-bit speaker. The MZ-800 family
// adds its own bank layout, CG RAM, a RAM disk, a Z80 PIO printer port and
// an SN76489.
//
// The program map is empty: the bank routines install every range. The
// MZ-700 power-on layout (OUT E4):
//   0000-0FFF monitor   1000-CFFF RAM   D000-D7FF video RAM
//   D800-DFFF colour RAM   E000-E008 PPI, PIT, E008 (mirrored every 16 bytes)
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/formats/mz_cas.h"
#include "drux/machine/ctronics.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/pit8253.h"
#include "emu/machine/ppi8255.h"
#include "emu/machine/ttl74145.h"
#include "emu/machine/z80pio.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sn76496.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

namespace {

constexpr int MZ700_CLOCK = 3546894;
constexpr double OTHER_HZ = 34500.0;

struct mz_state
{
	DRIVER_STATE_ALLOC(mz_state)

	int32_t mz700;
	running_device *pit, *ppi;
	int32_t cursor_timer;
	int32_t other_timer;
	int32_t intmsk;
	int32_t mz700_ram_lock;
	int32_t mz700_ram_vram;
	uint8_t *cgram;
	int32_t mz700_mode;
	int32_t mz800_ram_lock;
	int32_t mz800_ram_monitor;
	int32_t hires_mode;
	int32_t screennum;
	uint8_t *colorram;

	running_device *ls145, *cassette, *speaker, *screen, *cursor, *centronics;
	uint8_t *ram;
	uint8_t *videoram;
	uint8_t *monitor;
	int speaker_level;
	int last_out0;
	uint16_t ramdisk_addr;
	uint8_t palette_bank;
	uint8_t palette[4];
	uint8_t videoram_buf[0x4000];
	uint8_t colorram_700[0x800];
	uint8_t cgram_800[0x1000];
	// the RAM disk's own storage
	uint8_t ramdisk[0x10000];
};

mz_state *state_of(running_machine *machine) { return static_cast<mz_state *>(machine->driver_data); }

address_space *program_of(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

/* ----- mapping helpers ----- */

void map_ram(address_space *space, offs_t start, offs_t end, uint8_t *base)
{
	memory_install_ram(space, start, end, 0, 0, 1, 1, base);
}

// ROM: reads from base, writes ignored.
void map_rom(address_space *space, offs_t start, offs_t end, uint8_t *base)
{
	memory_install_ram(space, start, end, 0, 0, 1, 0, base);
	memory_unmap_range(space, start, end, 0, 0, 0, 1, 1);
}

void map_none(address_space *space, offs_t start, offs_t end) { memory_unmap_range(space, start, end, 0, 0, 1, 1, 1); }

// The MZ-800 register handlers' first log line.
void log_handler(running_machine *machine, const char *name)
{
	logerror("%11.6f: %-24s", attotime_to_double(timer_current_time(machine)), name);
}

/* ----- 0xE008 and the memory-mapped I/O ----- */

int other_level(running_machine *machine)
{
	// the "other" signal toggles every 1/34500 s from the start
	return int(int64_t(attotime_to_double(timer_current_time(machine)) * OTHER_HZ) & 1);
}

uint8_t mz700_e008_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	mz_state *s = state_of(machine);
	s->other_timer = other_level(machine);
	uint8_t data = uint8_t(s->other_timer);
	data |= uint8_t((input_port_read(machine, "JOY") & 0x1e));
	if (video_screen_get_hblank(s->screen))
		data |= 0x80;
	if (!s->mz700)
	{
		log_handler(machine, "mz700_e008_r");
		logerror("%02X\n", data);
	}
	return data;
}

void mz700_e008_w(address_space *space, offs_t, uint8_t data)
{
	pit8253_gate0_w(state_of(space->machine)->pit, data & 1);
}

void install_mmio(running_machine *machine)
{
	mz_state *s = state_of(machine);
	address_space *space = program_of(machine);
	const offs_t mirror = s->mz700 ? 0x1ff0 : 0;
	map_none(space, 0xe000, 0xffff);
	memory_install_device_handler8(space, s->ppi, 0xe000, 0xe003, 0, mirror, ppi8255_r, "ppi8255_r", ppi8255_w,
	                               "ppi8255_w", 0);
	memory_install_device_handler8(space, s->pit, 0xe004, 0xe007, 0, mirror, pit8253_r, "pit8253_r", pit8253_w,
	                               "pit8253_w", 0);
	memory_install_handler8(space, 0xe008, 0xe008, 0, mirror, mz700_e008_r, "mz700_e008_r", mz700_e008_w,
	                        "mz700_e008_w", 0);
}

/* ----- bank ports ----- */

void mz700_bank_0_w(address_space *space, offs_t, uint8_t)
{
	running_machine *machine = space->machine;
	mz_state *s = state_of(machine);
	address_space *program = program_of(machine);
	if (s->mz700_mode)
		map_ram(program, 0x0000, 0x0fff, s->ram);
	else
		map_ram(program, 0x0000, 0x7fff, s->ram);
}

void mz700_bank_1_w(address_space *space, offs_t, uint8_t)
{
	running_machine *machine = space->machine;
	mz_state *s = state_of(machine);
	address_space *program = program_of(machine);
	if (s->mz700_mode)
	{
		if (s->mz700_ram_lock)
			return;
		map_ram(program, 0xd000, 0xffff, s->ram + 0xd000);
		s->mz700_ram_vram = 0;
	}
	else
	{
		if (s->mz800_ram_lock)
			return;
		map_ram(program, 0xe000, 0xffff, s->ram + 0xe000);
		s->mz800_ram_monitor = 0;
	}
}

void mz700_bank_2_w(address_space *space, offs_t, uint8_t)
{
	mz_state *s = state_of(space->machine);
	map_rom(program_of(space->machine), 0x0000, 0x0fff, s->monitor);
}

void mz700_bank_3_w(address_space *space, offs_t, uint8_t)
{
	running_machine *machine = space->machine;
	mz_state *s = state_of(machine);
	address_space *program = program_of(machine);
	if (s->mz700_mode)
	{
		if (s->mz700_ram_lock)
			return;
		map_ram(program, 0xd000, 0xd7ff, s->videoram);
		map_ram(program, 0xd800, 0xdfff, s->colorram);
		s->mz700_ram_vram = 1;
		install_mmio(machine);
	}
	else
	{
		if (s->mz800_ram_lock)
			return;
		map_rom(program, 0xe000, 0xffff, s->monitor + 0x2000);
		s->mz800_ram_monitor = 1;
	}
}

// The MZ-800 mode's video RAM at 8000: 16 KB in the high-resolution mode,
// else 8 KB with RAM above.
void mz800_map_vram(running_machine *machine)
{
	mz_state *s = state_of(machine);
	address_space *program = program_of(machine);
	if (s->hires_mode)
		map_ram(program, 0x8000, 0xbfff, s->videoram);
	else
	{
		map_ram(program, 0x8000, 0x9fff, s->videoram);
		map_ram(program, 0xa000, 0xbfff, s->ram + 0xa000);
	}
}

void mz700_bank_4_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	mz_state *s = state_of(machine);
	address_space *program = program_of(machine);
	if (s->mz700_mode)
	{
		s->mz700_ram_lock = 0;
		mz700_bank_2_w(space, offset, data);
		mz700_bank_3_w(space, offset, data);
		map_ram(program, 0x1000, 0xcfff, s->ram + 0x1000);
	}
	else
	{
		map_rom(program, 0x0000, 0x1fff, s->monitor);
		map_ram(program, 0x2000, 0x7fff, s->ram + 0x2000);
		mz800_map_vram(machine);
		map_ram(program, 0xc000, 0xdfff, s->ram + 0xc000);
		map_rom(program, 0xe000, 0xffff, s->monitor + 0x2000);
		s->mz800_ram_monitor = 1;
		s->mz800_ram_lock = 0;
	}
}

void mz700_bank_5_w(address_space *space, offs_t, uint8_t)
{
	running_machine *machine = space->machine;
	mz_state *s = state_of(machine);
	if (s->mz700_mode)
	{
		s->mz700_ram_lock = 1;
		map_none(program_of(machine), 0xd000, 0xffff);
	}
	else
	{
		s->mz800_ram_lock = 1;
		map_none(program_of(machine), 0xe000, 0xffff);
	}
}

void mz700_bank_6_w(address_space *space, offs_t offset, uint8_t data)
{
	mz_state *s = state_of(space->machine);
	if (s->mz700_mode)
	{
		s->mz700_ram_lock = 0;
		if (s->mz700_ram_vram)
			mz700_bank_3_w(space, offset, data);
		else
			mz700_bank_1_w(space, offset, data);
	}
	else
	{
		s->mz800_ram_lock = 0;
		if (s->mz800_ram_monitor)
			mz700_bank_3_w(space, offset, data);
		else
			mz700_bank_1_w(space, offset, data);
	}
}

void mz800_cgram_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	mz_state *s = state_of(machine);
	s->cgram[offset & 0xfff] = data;
	if (machine->gfx[0] != nullptr)
		gfx_element_mark_dirty(machine->gfx[0], (offset & 0xfff) / 8);
}

uint8_t mz800_cgram_r(address_space *space, offs_t offset) { return state_of(space->machine)->cgram[offset & 0xfff]; }

uint8_t mz800_bank_0_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	mz_state *s = state_of(machine);
	address_space *program = program_of(machine);
	map_rom(program, 0x1000, 0x1fff, s->monitor + 0x1000);
	if (s->mz700_mode)
		memory_install_handler8(program, 0xc000, 0xcfff, 0, 0, mz800_cgram_r, "mz800_cgram_r", mz800_cgram_w,
		                        "mz800_cgram_w", 0);
	else
		mz800_map_vram(machine);
	return 0xff;
}

uint8_t mz800_bank_1_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	mz_state *s = state_of(machine);
	address_space *program = program_of(machine);
	map_ram(program, 0x1000, 0x1fff, s->ram + 0x1000);
	if (s->mz700_mode)
		map_ram(program, 0xc000, 0xcfff, s->ram + 0xc000);
	else
		map_ram(program, 0x8000, 0xbfff, s->ram + 0x8000);
	return 0xff;
}

/* ----- MZ-800 registers ----- */

void log_value(running_machine *machine, const char *name, uint8_t data)
{
	log_handler(machine, name);
	logerror("%02X\n", data);
}

void mz800_write_format_w(address_space *space, offs_t, uint8_t data)
{
	log_value(space->machine, "mz800_write_format_w", data);
}

void mz800_read_format_w(address_space *space, offs_t, uint8_t data)
{
	log_value(space->machine, "mz800_read_format_w", data);
}

uint8_t mz800_crtc_r(address_space *space, offs_t)
{
	log_value(space->machine, "mz800_crtc_r", 0);
	return 0;
}

void mz800_display_mode_w(address_space *space, offs_t, uint8_t data)
{
	mz_state *s = state_of(space->machine);
	s->mz700_mode = (data >> 3) & 1;
	s->hires_mode = (data >> 2) & 1;
	s->screennum = data & 3;
}

void mz800_scroll_border_w(address_space *space, offs_t, uint8_t data)
{
	log_value(space->machine, "mz800_scroll_border_w", data);
}

void mz800_ramaddr_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	mz_state *s = state_of(machine);
	const uint16_t bc = uint16_t(device_get_info_int(machine->firstcpu, CPUINFO_REGISTER + Z80_BC));
	s->ramdisk_addr = uint16_t((bc & 0xff00) | data);
	log_handler(machine, "mz800_ramaddr_w");
	logerror("%04X\n", s->ramdisk_addr);
}

// The RAM-disk byte at the address, which then steps on.
uint8_t *ramdisk_step(running_machine *machine, const char *name)
{
	mz_state *s = state_of(machine);
	log_handler(machine, name);
	if (s->ramdisk_addr == 0)
		logerror("address wrap 0000\n");
	uint8_t *byte = &s->ramdisk[s->ramdisk_addr];
	s->ramdisk_addr = uint16_t(s->ramdisk_addr + 1);
	return byte;
}

uint8_t mz800_ramdisk_r(address_space *space, offs_t)
{
	const uint8_t data = *ramdisk_step(space->machine, "mz800_ramdisk_r");
	logerror("%02X\n", data);
	return data;
}

void mz800_ramdisk_w(address_space *space, offs_t, uint8_t data)
{
	*ramdisk_step(space->machine, "mz800_ramdisk_w") = data;
	logerror("%02X\n", data);
}

void mz800_palette_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	mz_state *s = state_of(machine);
	log_handler(machine, "mz800_palette_w");
	if (data & 0x40)
	{
		s->palette_bank = data & 3;
		logerror("bank: %d\n", s->palette_bank);
	}
	else
	{
		const int reg = (data >> 4) & 3;
		s->palette[reg] = data & 0x0f;
		logerror("palette[%d] <- %d\n", reg, s->palette[reg]);
	}
}

/* ----- PIT, PPI and the keyboard ----- */

void pit_out0_changed(running_device *device, int state)
{
	mz_state *s = state_of(device->machine);
	if (state && !s->last_out0)
	{
		s->speaker_level ^= 1;
		speaker_level_w(s->speaker, s->speaker_level);
	}
	s->last_out0 = state;
}

void pit_out1_changed(running_device *device, int state) { pit8253_clk2_w(device, state); }

void pit_irq_2(running_device *device, int state)
{
	mz_state *s = state_of(device->machine);
	if (s->intmsk && state)
		cpu_queue_input_line(device->machine->firstcpu, INPUT_LINE_IRQ0, ASSERT_LINE);
}

uint8_t ppi_port_b_r(running_device *device, uint32_t)
{
	static const char *const rows[10] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4",
		                                  "ROW5", "ROW6", "ROW7", "ROW8", "ROW9" };
	mz_state *s = state_of(device->machine);
	const uint16_t line = ttl74145_read(s->ls145);
	for (int n = 0; n < 10; n++)
		if (line == (1u << n))
			return uint8_t(input_port_read(device->machine, rows[n]));
	return 0xff;
}

uint8_t ppi_port_c_r(running_device *device, uint32_t)
{
	mz_state *s = state_of(device->machine);
	uint8_t data = 0;
	if ((cassette_get_state(s->cassette) & CASSETTE_MASK_UISTATE) != CASSETTE_STOPPED)
		data |= 0x10;
	if (cassette_input(s->cassette) > 0.0038)
		data |= 0x20;
	if (s->cursor_timer)
		data |= 0x40;
	if (video_screen_get_vblank(s->screen))
		data |= 0x80;
	return data;
}

void ppi_port_a_w(running_device *device, uint32_t, uint8_t data)
{
	mz_state *s = state_of(device->machine);
	ttl74145_w(s->ls145, 0, data & 0x0f);
	timer_device_set_enabled(s->cursor, (data >> 7) & 1);
}

void ppi_port_c_w(running_device *device, uint32_t, uint8_t data)
{
	cassette_output(state_of(device->machine)->cassette, (data & 0x02) ? +1.0 : -1.0);
}

void cursor_tick(running_device *timer, void *, int32_t)
{
	mz_state *s = state_of(timer->machine);
	s->cursor_timer ^= 1;
}

/* ----- MZ-800 PIO and printer ----- */

void mz800_z80pio_irq(running_device *device, int state)
{
	cpu_queue_input_line(device->machine->firstcpu, INPUT_LINE_IRQ0, state ? ASSERT_LINE : CLEAR_LINE);
}

uint8_t mz800_z80pio_port_a_r(running_device *device, uint32_t)
{
	mz_state *s = state_of(device->machine);
	uint8_t data = uint8_t(centronics_busy_r(s->centronics) & 1);
	if (video_screen_get_hblank(s->screen))
		data |= 0x20;
	return data;
}

void mz800_z80pio_port_a_w(running_device *device, uint32_t, uint8_t data)
{
	mz_state *s = state_of(device->machine);
	centronics_prime_w(s->centronics, data & 1);
	centronics_strobe_w(s->centronics, (data >> 7) & 1);
}

void mz800_printer_data_w(running_device *device, uint32_t, uint8_t data)
{
	centronics_data_w(state_of(device->machine)->centronics, 0, data);
}

/* ----- display ----- */

const uint32_t mz_colours[8] = { 0x000000, 0x0000ff, 0xff0000, 0xff00ff, 0x00ff00, 0x00ffff, 0xffff00, 0xffffff };

// Colour code c: pen 0 (background) colour c & 7, pen 1 colour (c >> 4) & 7.
void mz700_palette_init(running_machine *machine, const uint8_t *)
{
	colortable_t *table = colortable_alloc(machine, 8);
	machine->colortable = table;
	for (uint32_t i = 0; i < 8; i++)
		colortable_palette_set_color(table, i, 0xff000000u | mz_colours[i]);
	for (uint32_t c = 0; c < 256; c++)
	{
		colortable_entry_set_value(table, 2 * c, uint16_t(c & 7));
		colortable_entry_set_value(table, 2 * c + 1, uint16_t((c >> 4) & 7));
	}
}

void draw_characters(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect)
{
	mz_state *s = state_of(machine);
	const gfx_element *gfx = machine->gfx[0];
	for (int i = 0; i < 1000; i++)
	{
		const uint8_t attribute = s->colorram[i];
		const uint32_t code = s->videoram[i] | ((attribute & 0x80) ? 0x100u : 0u);
		gfx_draw_opaque(bitmap, cliprect, gfx, code, attribute, 0, 0, (i % 40) * 8, (i / 40) * 8);
	}
}

uint32_t mz700_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	bitmap_fill_rect(bitmap, cliprect, 0);
	draw_characters(screen->machine, bitmap, cliprect);
	return 0;
}

void mz800_video_start(running_machine *machine)
{
	mz_state *s = state_of(machine);
	gfx_element *gfx = machine->gfx[0];
	if (gfx == nullptr)
		return;
	gfx->source = s->cgram;
	for (uint32_t code = 0; code < gfx->char_count; code++)
		gfx_element_mark_dirty(gfx, code);
}

uint32_t mz800_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	mz_state *s = state_of(machine);
	bitmap_fill_rect(bitmap, cliprect, 0);
	if (s->mz700_mode)
	{
		draw_characters(machine, bitmap, cliprect);
		return 0;
	}
	if (s->hires_mode)
		return 0;
	// byte n holds 8 pixels (bit 0 leftmost) of column n / 200, line n % 200;
	// set pixels white, clear ones black
	constexpr uint16_t WHITE = 2 * 0x70 + 1;
	for (int n = 0; n < 40 * 200; n++)
	{
		const int x0 = (n / 200) * 8, y = n % 200;
		if (y < cliprect->min_y || y > cliprect->max_y)
			continue;
		const uint8_t b = s->videoram[n];
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		for (int k = 0; k < 8; k++)
			if (x0 + k >= cliprect->min_x && x0 + k <= cliprect->max_x)
				row[x0 + k] = ((b >> k) & 1) ? WHITE : 0;
	}
	return 0;
}

/* ----- start ----- */

void mz_start_common(running_machine *machine)
{
	mz_state *s = state_of(machine);
	s->pit = machine_find_device(machine, "pit8253");
	s->ppi = machine_find_device(machine, "ppi8255");
	s->ls145 = machine_find_device(machine, "ls145");
	s->cassette = machine_find_device(machine, "cassette");
	s->speaker = machine_find_device(machine, "speaker");
	s->screen = machine_find_device(machine, "screen");
	s->cursor = machine_find_device(machine, "cursor");
	s->centronics = machine_find_device(machine, "centronics");
	s->ram = druxram_get_ptr(machine_find_device(machine, "druxram"));
	s->monitor = memory_region_base(machine, "monitor");
	s->last_out0 = 0;
	s->speaker_level = 0;
}

void mz700_machine_start(running_machine *machine)
{
	mz_start_common(machine);
	mz700_bank_4_w(program_of(machine), 0, 0);
}

void mz700_driver_init(running_machine *machine)
{
	mz_state *s = state_of(machine);
	s->mz700 = 1;
	s->mz700_mode = 1;
	s->videoram = s->videoram_buf;
	machine->generic.videoram = s->videoram;
	machine->generic.videoram_size = 0x800;
	s->colorram = s->colorram_700;
}

void mz800_driver_init(running_machine *machine)
{
	mz_state *s = state_of(machine);
	s->mz700 = 0;
	s->mz700_mode = 0;
	s->videoram = s->videoram_buf;
	machine->generic.videoram = s->videoram;
	machine->generic.videoram_size = 0x4000;
	s->colorram = s->videoram + 0x800;
	s->cgram = s->cgram_800;
}

/* ----- configurations ----- */

const ppi8255_interface mz700_ppi8255_interface = {
	DEVCB_NULL, DEVCB_HANDLER(ppi_port_b_r), DEVCB_HANDLER(ppi_port_c_r),
	DEVCB_HANDLER(ppi_port_a_w), DEVCB_NULL, DEVCB_HANDLER(ppi_port_c_w),
};

const pit8253_config mz700_pit8253_config = { {
	{ 886723, DEVCB_NULL, DEVCB_LINE(pit_out0_changed) },
	{ 15611, DEVCB_NULL, DEVCB_LINE(pit_out1_changed) },
	{ 0, DEVCB_NULL, DEVCB_LINE(pit_irq_2) },
} };

const pit8253_config mz800_pit8253_config = { {
	{ 1108404, DEVCB_NULL, DEVCB_LINE(pit_out0_changed) },
	{ 15611, DEVCB_NULL, DEVCB_LINE(pit_out1_changed) },
	{ 0, DEVCB_NULL, DEVCB_LINE(pit_irq_2) },
} };

const z80pio_interface mz800_z80pio_config = {
	DEVCB_LINE(mz800_z80pio_irq), DEVCB_HANDLER(mz800_z80pio_port_a_r), DEVCB_HANDLER(mz800_z80pio_port_a_w),
	DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(mz800_printer_data_w), DEVCB_NULL,
};

const cassette_config mz700_cassette_config = {
	mz700_cassette_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

// 512 characters of 8 bytes, bit 0 the leftmost pixel
const gfx_layout mz700_layout = {
	8, 8, 512, 1, { 0 }, { 7, 6, 5, 4, 3, 2, 1, 0 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8, nullptr, nullptr,
};

const gfx_decode_entry mz700_gfxdecode[] = { { "cgrom", 0, &mz700_layout, 0, 256, 0, 0 },
	                                         { nullptr, 0, nullptr, 0, 0, 0, 0 } };

const gfx_decode_entry mz800_gfxdecode[] = { { nullptr, 0, &mz700_layout, 0, 256, 0, 0 },
	                                         { "monitor", 0x1000, &mz700_layout, 0, 256, 0, 0 },
	                                         { nullptr, 0, nullptr, 0, 0, 0, 0 } };

} // namespace

// clang-format off
static ADDRESS_MAP_START(mz700_mem, ADDRESS_SPACE_PROGRAM, 8)
ADDRESS_MAP_END

static ADDRESS_MAP_START(mz700_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xe0, 0xe0) AM_WRITE(mz700_bank_0_w)
	AM_RANGE(0xe1, 0xe1) AM_WRITE(mz700_bank_1_w)
	AM_RANGE(0xe2, 0xe2) AM_WRITE(mz700_bank_2_w)
	AM_RANGE(0xe3, 0xe3) AM_WRITE(mz700_bank_3_w)
	AM_RANGE(0xe4, 0xe4) AM_WRITE(mz700_bank_4_w)
	AM_RANGE(0xe5, 0xe5) AM_WRITE(mz700_bank_5_w)
	AM_RANGE(0xe6, 0xe6) AM_WRITE(mz700_bank_6_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(mz800_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xcc, 0xcc) AM_WRITE(mz800_write_format_w)
	AM_RANGE(0xcd, 0xcd) AM_WRITE(mz800_read_format_w)
	AM_RANGE(0xce, 0xce) AM_READWRITE(mz800_crtc_r, mz800_display_mode_w)
	AM_RANGE(0xcf, 0xcf) AM_WRITE(mz800_scroll_border_w)
	AM_RANGE(0xd0, 0xd3) AM_DEVREADWRITE("ppi8255", ppi8255_r, ppi8255_w)
	AM_RANGE(0xd4, 0xd7) AM_DEVREADWRITE("pit8253", pit8253_r, pit8253_w)
	AM_RANGE(0xe0, 0xe0) AM_READWRITE(mz800_bank_0_r, mz700_bank_0_w)
	AM_RANGE(0xe1, 0xe1) AM_READWRITE(mz800_bank_1_r, mz700_bank_1_w)
	AM_RANGE(0xe2, 0xe2) AM_WRITE(mz700_bank_2_w)
	AM_RANGE(0xe3, 0xe3) AM_WRITE(mz700_bank_3_w)
	AM_RANGE(0xe4, 0xe4) AM_WRITE(mz700_bank_4_w)
	AM_RANGE(0xe5, 0xe5) AM_WRITE(mz700_bank_5_w)
	AM_RANGE(0xe6, 0xe6) AM_WRITE(mz700_bank_6_w)
	AM_RANGE(0xea, 0xea) AM_READWRITE(mz800_ramdisk_r, mz800_ramdisk_w)
	AM_RANGE(0xeb, 0xeb) AM_WRITE(mz800_ramaddr_w)
	AM_RANGE(0xf0, 0xf0) AM_READ_PORT("atari_joy1") AM_WRITE(mz800_palette_w)
	AM_RANGE(0xf1, 0xf1) AM_READ_PORT("atari_joy2")
	AM_RANGE(0xf2, 0xf2) AM_DEVWRITE("sn76489n", sn76496_w)
	AM_RANGE(0xfc, 0xfd) AM_DEVREADWRITE("z80pio", z80pio_c_r, z80pio_c_w)
	AM_RANGE(0xfe, 0xff) AM_DEVREADWRITE("z80pio", z80pio_d_r, z80pio_d_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// A named key, or a key the menu names by the characters it types; each
// types its unshifted character, then its character with Shift.
#define MZ_KEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define MZ_PLAIN(mask, item, ...) PORT_BIT(mask, mask, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define MZ_CHARS(a, b) PORT_CHAR(a) PORT_CHAR(b)
#define MZ_LETTER(mask, item, lower) MZ_PLAIN(mask, item, MZ_CHARS(lower, (lower) - 'a' + 'A'))
#define MZ_DIGIT(mask, item) MZ_PLAIN(mask, item, PORT_CHAR('0' + (item)))
#define MZ_NONE(mask) PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(mz700)
	PORT_START("ROW0")
	MZ_KEY(0x80, "_", PGUP, PORT_CHAR('_')) MZ_KEY(0x40, "Graph", ESC, PORT_CHAR(UCHAR_KEY(ESC)))
	MZ_KEY(0x20, "\xe2\x86\x93  \xc2\xa3", TILDE, MZ_CHARS(0x2193, 0xa3)) MZ_KEY(0x10, "Alpha", TAB) MZ_NONE(0x08)
	MZ_PLAIN(0x04, COLON, MZ_CHARS(';', '+')) MZ_PLAIN(0x02, QUOTE, MZ_CHARS(':', '*'))
	MZ_KEY(0x01, "CR", ENTER, PORT_CHAR(13))
	PORT_START("ROW1")
	MZ_LETTER(0x80, Y, 'y') MZ_LETTER(0x40, Z, 'z') MZ_PLAIN(0x20, OPENBRACE, MZ_CHARS('@', '`'))
	MZ_PLAIN(0x10, CLOSEBRACE, MZ_CHARS('[', '{')) MZ_PLAIN(0x08, BACKSLASH, MZ_CHARS(']', '}')) MZ_NONE(0x07)
	PORT_START("ROW2")
	MZ_LETTER(0x80, Q, 'q') MZ_LETTER(0x40, R, 'r') MZ_LETTER(0x20, S, 's') MZ_LETTER(0x10, T, 't')
	MZ_LETTER(0x08, U, 'u') MZ_LETTER(0x04, V, 'v') MZ_LETTER(0x02, W, 'w') MZ_LETTER(0x01, X, 'x')
	PORT_START("ROW3")
	MZ_LETTER(0x80, I, 'i') MZ_LETTER(0x40, J, 'j') MZ_LETTER(0x20, K, 'k') MZ_LETTER(0x10, L, 'l')
	MZ_LETTER(0x08, M, 'm') MZ_LETTER(0x04, N, 'n') MZ_LETTER(0x02, O, 'o') MZ_LETTER(0x01, P, 'p')
	PORT_START("ROW4")
	MZ_LETTER(0x80, A, 'a') MZ_LETTER(0x40, B, 'b') MZ_LETTER(0x20, C, 'c') MZ_LETTER(0x10, D, 'd')
	MZ_LETTER(0x08, E, 'e') MZ_LETTER(0x04, F, 'f') MZ_LETTER(0x02, G, 'g') MZ_LETTER(0x01, H, 'h')
	PORT_START("ROW5")
	MZ_DIGIT(0x80, 1) MZ_DIGIT(0x40, 2) MZ_DIGIT(0x20, 3) MZ_DIGIT(0x10, 4)
	MZ_DIGIT(0x08, 5) MZ_DIGIT(0x04, 6) MZ_DIGIT(0x02, 7) MZ_DIGIT(0x01, 8)
	PORT_START("ROW6")
	MZ_PLAIN(0x80, PGDN, MZ_CHARS('\\', '|')) MZ_KEY(0x40, "\xe2\x86\x91  ~", EQUALS, MZ_CHARS(0x2191, '~'))
	MZ_PLAIN(0x20, MINUS, MZ_CHARS('-', '=')) MZ_PLAIN(0x10, SPACE, PORT_CHAR(' '))
	MZ_KEY(0x08, "0  Pi", 0, MZ_CHARS('0', 0x3c0)) MZ_DIGIT(0x04, 9) MZ_PLAIN(0x02, COMMA, MZ_CHARS(',', '<'))
	MZ_PLAIN(0x01, STOP, MZ_CHARS('.', '>'))
	PORT_START("ROW7")
	MZ_KEY(0x80, "INST", INSERT, PORT_CHAR(UCHAR_KEY(INSERT))) MZ_KEY(0x40, "DEL", DEL, PORT_CHAR(UCHAR_KEY(DEL)))
	MZ_PLAIN(0x20, UP, PORT_CHAR(UCHAR_KEY(UP))) MZ_PLAIN(0x10, DOWN, PORT_CHAR(UCHAR_KEY(DOWN)))
	MZ_PLAIN(0x08, RIGHT, PORT_CHAR(UCHAR_KEY(RIGHT))) MZ_PLAIN(0x04, LEFT, PORT_CHAR(UCHAR_KEY(LEFT)))
	MZ_KEY(0x02, "?  \xe2\x86\x92", END, MZ_CHARS('?', 0x2192))
	MZ_KEY(0x01, "/  \xe2\x86\x90", SLASH, MZ_CHARS('/', 0x2190))
	PORT_START("ROW8")
	MZ_KEY(0x80, "Break", HOME, PORT_CHAR(UCHAR_KEY(HOME))) MZ_KEY(0x40, "Ctrl", LCONTROL) MZ_NONE(0x3e)
	MZ_KEY(0x01, "Shift", LSHIFT, PORT_CHAR(UCHAR_SHIFT_1))
	PORT_START("ROW9")
	MZ_PLAIN(0x80, F1, PORT_CHAR(UCHAR_KEY(F1))) MZ_PLAIN(0x40, F2, PORT_CHAR(UCHAR_KEY(F2)))
	MZ_PLAIN(0x20, F3, PORT_CHAR(UCHAR_KEY(F3))) MZ_PLAIN(0x10, F4, PORT_CHAR(UCHAR_KEY(F4)))
	MZ_PLAIN(0x08, F5, PORT_CHAR(UCHAR_KEY(F5))) MZ_NONE(0x07)
	PORT_START("JOY")
	PORT_BIT(0x02, 0x00, JOYSTICK_UP) PORT_8WAY
	PORT_BIT(0x04, 0x00, JOYSTICK_DOWN) PORT_8WAY
	PORT_BIT(0x08, 0x00, JOYSTICK_LEFT) PORT_8WAY
	PORT_BIT(0x10, 0x00, JOYSTICK_RIGHT) PORT_8WAY
	PORT_BIT(0xe1, 0x00, UNUSED)
INPUT_PORTS_END

#define MZ_ATARI_JOY(tag, player) \
	PORT_START(tag) \
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_PLAYER(player) \
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_PLAYER(player) \
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_PLAYER(player) \
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_PLAYER(player) \
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_PLAYER(player) \
	PORT_BIT(0x20, 0x20, BUTTON2) PORT_PLAYER(player) \
	PORT_BIT(0xc0, 0xc0, UNUSED)

INPUT_PORTS_START(mz800)
	PORT_INCLUDE(mz700)
	MZ_ATARI_JOY("atari_joy1", 1)
	MZ_ATARI_JOY("atari_joy2", 2)
	PORT_START("system_settings")
	PORT_DIPNAME(0x01, 0x00, "Mode selection") PORT_DIPLOCATION("SW:4")
	PORT_DIPSETTING(0x00, "MZ-800")
	PORT_DIPSETTING(0x01, "MZ-700")
	PORT_DIPNAME(0x06, 0x06, "Printer selection") PORT_DIPLOCATION("SW:3,2")
	PORT_DIPSETTING(0x06, "MZ printer")
	PORT_DIPSETTING(0x00, "Centronics printer")
	PORT_DIPNAME(0x08, 0x08, "Cassette polarity") PORT_DIPLOCATION("SW:1")
	PORT_DIPSETTING(0x08, DEF_STR(Unknown))
	PORT_DIPSETTING(0x00, DEF_STR(Unknown))
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(mz700_machine_config)
	MCONFIG_DRIVER_DATA(mz_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, MZ700_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mz700_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mz700_io)
	MCONFIG_MACHINE_START(mz700_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(19985485892613696LL)
	MCONFIG_SCREEN_VBLANK_TIME(7174277 * (ATTOSECONDS_PER_SECOND / 1000000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(568, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 199)
	MCONFIG_GFXDECODE(mz700_gfxdecode)
	MCONFIG_PALETTE_LENGTH(512)
	MCONFIG_PALETTE_INIT(mz700_palette_init)
	MCONFIG_VIDEO_UPDATE(mz700_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)

	MCONFIG_TIMER_ADD_PERIODIC("cursor", cursor_tick, 1000000000000000LL / 1500)

	MCONFIG_DEVICE_ADD("pit8253", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(mz700_pit8253_config)
	MCONFIG_DEVICE_ADD("ppi8255", PPI8255, 0)
	MCONFIG_DEVICE_CONFIG(mz700_ppi8255_interface)
	MCONFIG_DEVICE_ADD("ls145", TTL74145, 0)

	MCONFIG_CASSETTE_ADD("cassette", mz700_cassette_config)

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(mz800_machine_config)
	MCONFIG_INCLUDE(mz700_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mz800_io)

	MCONFIG_GFXDECODE(mz800_gfxdecode)
	MCONFIG_VIDEO_START(mz800_video_start)
	MCONFIG_VIDEO_UPDATE(mz800_video_update)

	MCONFIG_SOUND_ADD("sn76489n", SOUND_SN76489, MZ700_CLOCK)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_DEVICE_MODIFY("pit8253")
	MCONFIG_DEVICE_CONFIG(mz800_pit8253_config)

	MCONFIG_DEVICE_ADD("z80pio", Z80PIO, MZ700_CLOCK)
	MCONFIG_DEVICE_CONFIG(mz800_z80pio_config)
	MCONFIG_CENTRONICS_ADD("centronics")
MCONFIG_END

/* ----- ROM sets: no hash of these files is known here ----- */

// the two MZ-700 sets differ in the character ROM alone
#define MZ700_ROMS(name, font) \
	ROM_START(name) \
		ROM_REGION(0x1000, "monitor", 0) \
		ROM_LOAD("1z-013a.rom", 0x0000, 0x1000, "") \
		ROM_REGION(0x1000, "cgrom", 0) \
		ROM_LOAD(font, 0x0000, 0x1000, "") \
	ROM_END

MZ700_ROMS(mz700, "mz700fon.int")
MZ700_ROMS(mz700j, "mz700fon.jpn")

ROM_START(mz800)
	ROM_REGION(0x4000, "monitor", 0)
	ROM_LOAD("mz800.rom", 0x0000, 0x4000, "")
ROM_END

ROM_START(mz1500)
	ROM_REGION(0x4000, "monitor", 0)
	ROM_LOAD("1z-009b.rom", 0x0000, 0x1000, "")
ROM_END

/* ----- system records ----- */

#define MZ_RECORD(name, parent, description, year, config, ports, init, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/mz700.cpp", parent, #name, description, year, "Sharp", \
		                                config##_machine_config, INPUT_PORTS_NAME(ports), init, ROM_NAME(name), \
		                                "0", flags };

MZ_RECORD(mz700, "0", "MZ-700", "1982", mz700, mz700, mz700_driver_init, 0)
MZ_RECORD(mz700j, "mz700", "MZ-700 (Japan)", "1982", mz700, mz700, mz700_driver_init, 0)
MZ_RECORD(mz800, "0", "MZ-800", "1984", mz800, mz800, mz800_driver_init, GAME_NOT_WORKING)
MZ_RECORD(mz1500, "0", "MZ-1500", "1984", mz800, mz800, mz800_driver_init, GAME_NOT_WORKING)
