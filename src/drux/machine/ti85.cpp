// ti85.cpp - the Z80 graphing calculators' machine: keypad, timer and power,
// ROM/RAM paging, link port, NVRAM and snapshots.
#include "drux/drivers/ti85.h"

#include "drux/formats/ti85_ser.h"
#include "drux/image.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/romload.h"
#include "emu/sound/speaker.h"
#include "emu/timer.h"

#include <cstring>
#include <vector>

namespace {

// Implements the machine side of several Z80 calculators around one shared ti8x_calc_state. A
// machine start looks up devices and ports, sets up the RAM and ROM banks and starts a 200 Hz
// timer that polls the ON key and raises interrupts. The port handlers turn CPU reads and writes
// into changes of that state, and the paging ones also move the banks, so that the page registers
// take effect. Snapshot loading fills the same state and reuses the bank helpers. A start must run
// before the handlers, which use its pointers mostly unchecked.
constexpr uint32_t PAGE = 0x4000;

uint8_t *rom_page(ti8x_calc_state *s, uint32_t page)
{
	// pages past the image wrap instead of reaching past it
	return s->rom + (page % s->rom_pages) * PAGE;
}

// Points one 16K window at base. The bank must belong to that window, as its pointer is set by
// name.
void map_page(ti8x_calc_state *s, const char *bank, offs_t start, bool ram, uint8_t *base)
{
	memory_install_bank(s->program, start, start + PAGE - 1, 0, 0, bank, ram ? bank : nullptr);
	// A window that held RAM before would still accept writes, so a ROM page has its write side
	// unmapped.
	if (!ram)
		memory_unmap_range(s->program, start, start + PAGE - 1, 0, 0, 0, 1, 1);
	memory_set_bankptr(s->program->machine, bank, base);
}

// Applies both page registers to the windows at 0x4000 and 0x8000. Bit 6 picks RAM: 0x43 maps the
// RAM at offset 0xC000, while 0x03 maps ROM page 3. The mask of 7 keeps the offset inside the
// 0x20000 bytes of RAM.
void ti86_remap(ti8x_calc_state *s)
{
	const uint8_t pages[2] = { s->page_a, s->page_b };
	const char *banks[2] = { "bank2", "bank3" };
	for (int i = 0; i < 2; i++)
	{
		const bool ram = (pages[i] & 0x40) != 0;
		map_page(s, banks[i], offs_t(0x4000 + i * PAGE), ram,
		         ram ? s->ram + (pages[i] & 7) * PAGE : rom_page(s, pages[i] & 0x0f));
	}
}

// Bit 0 of mem_mode moves both windows up by 16K: page_a goes from 0x4000 to 0x8000 and page_b
// from 0x8000 to 0xC000. The bank names move along, since each bank stays tied to one address. RAM
// has just two pages here, hence the mask of 1.
void ti83p_remap(ti8x_calc_state *s)
{
	const uint8_t pages[2] = { s->page_a, s->page_b };
	const bool high = (s->mem_mode & 1) != 0;
	const char *banks[2] = { high ? "bank3" : "bank2", high ? "bank4" : "bank3" };
	const offs_t starts[2] = { offs_t(high ? 0x8000 : 0x4000), offs_t(high ? 0xc000 : 0x8000) };
	for (int i = 0; i < 2; i++)
	{
		const bool ram = (pages[i] & 0x40) != 0;
		map_page(s, banks[i], starts[i], ram, ram ? s->ram + (pages[i] & 1) * PAGE : rom_page(s, pages[i] & 0x1f));
	}
}

// For the models whose window at 0x4000 only shows ROM: the mapping stays and just the pointer
// moves.
void set_bank2_rom(ti8x_calc_state *s) { memory_set_bankptr(s->program->machine, "bank2", rom_page(s, s->page_a)); }

TIMER_CALLBACK(ti85_timer_callback)
{
	ti8x_calc_state *s = ti8x_state(machine);
	// The ON key is polled here and acts once per press: on_key_down blocks a second interrupt
	// while it is held. The early return also holds back the timer interrupt for that time.
	if (input_port_read_direct(s->on_port) & 1)
	{
		if (s->on_int_enable && !s->on_key_down)
		{
			cpu_queue_input_line(s->cpu, 0, HOLD_LINE);
			s->on_int_flag = 1;
			// A press wakes a calculator that is switched off, but only if the ON interrupt is
			// enabled.
			if (!s->power)
				s->power = 1;
		}
		s->on_key_down = 1;
		return;
	}
	s->on_key_down = 0;
	// With power off the timer keeps running, so ON is still seen, but it raises no interrupt.
	if (s->power)
	{
		cpu_queue_input_line(s->cpu, 0, HOLD_LINE);
		s->timer_int_flag = 1;
	}
}

// The part shared by all models. It leaves RAM and banks to the caller, and expects the "maincpu"
// region to hold at least one 16K page beyond 0x10000, because rom_page divides by rom_pages.
void common_start(running_machine *machine, uint8_t model)
{
	ti8x_calc_state *s = ti8x_state(machine);
	s->model = model;
	s->cpu = machine->firstcpu;
	s->program = device_get_space(s->cpu, ADDRESS_SPACE_PROGRAM);
	s->speaker = machine_find_device(machine, "speaker");
	s->serial = machine_find_device(machine, "ti85serial");
	s->rom = memory_region_base(machine, "maincpu") + 0x10000;
	s->rom_pages = (memory_region_size(machine, "maincpu") - 0x10000) / PAGE;
	for (int i = 0; i < 8; i++)
	{
		// Builds the tags "BIT0" to "BIT7". A port that isn't found is skipped by ti8x_keypad_r.
		char tag[8] = { 'B', 'I', 'T', char('0' + i), 0 };
		s->keys[i] = input_port_by_tag(machine, tag);
	}
	s->on_port = input_port_by_tag(machine, "ON");
	s->serial_port = input_port_by_tag(machine, "SERIAL");
	s->dump_port = input_port_by_tag(machine, "DUMP");

	s->power = s->lcd_enabled = s->contrast = s->lcd_base = 0;
	s->keypad_mask = s->page_a = s->page_b = s->mem_mode = s->port3_bit1 = 0;
	s->on_int_enable = s->on_int_flag = s->timer_int_flag = s->on_key_down = 0;
	s->port2 = s->port6 = s->ti81_port7 = 0;
	std::memset(s->port4, 0, sizeof(s->port4));
	s->red_out = s->white_out = 0;
	s->upper_nibble = 0xc0;

	s->timer = timer_alloc(machine, ti85_timer_callback, nullptr, __FILE__, __LINE__, "ti85_timer_callback");
	timer_arm(s->timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 200), 0,
	          attotime_make(0, ATTOSECONDS_PER_SECOND / 200));
}

// For the models with 32K of RAM at a fixed address. That RAM lies inside the "maincpu" region,
// below the ROM image, and is handed to the generic NVRAM fields instead of nvram_block.
void base_start(running_machine *machine, uint8_t model)
{
	common_start(machine, model);
	ti8x_calc_state *s = ti8x_state(machine);
	s->ram = memory_region_base(machine, "maincpu") + 0x8000;
	s->ram_size = 0x8000;
	s->paged = false;
	std::memset(s->ram, 0, s->ram_size);
	machine->generic.nvram = s->ram;
	machine->generic.nvram_size = s->ram_size;
	memory_set_bankptr(machine, "bank0", s->ram);
	memory_set_bankptr(machine, "bank1", rom_page(s, 0));
	memory_set_bankptr(machine, "bank2", rom_page(s, 1));
}

void clear_controller(ti8x_calc_state *s)
{
	std::memset(s->lcd_ram, 0, sizeof(s->lcd_ram));
	s->lcd_word8 = s->lcd_mode = s->lcd_z = 0;
	s->lcd_column = s->lcd_row = 0;
}

void nvram_block(running_machine *machine, _voxa_file *file, int read_or_write)
{
	ti8x_calc_state *s = ti8x_state(machine);
	if (read_or_write)
	{
		if (file != nullptr)
			voxa_file_write(file, s->ram, s->ram_size);
		return;
	}
	// A missing file counts as 0 bytes read and a short one as what it held; the rest of RAM is
	// cleared, so no old contents survive.
	uint32_t got = file != nullptr ? voxa_file_read(file, s->ram, s->ram_size) : 0;
	std::memset(s->ram + got, 0, s->ram_size - got);
}

uint32_t word_at(const uint8_t *p) { return uint32_t(p[0] | (p[1] << 8)); }

} // namespace

/* ----- machine starts ----- */

void ti81_machine_start(running_machine *machine) { base_start(machine, 1); }

void ti82_machine_start(running_machine *machine)
{
	base_start(machine, 2);
	clear_controller(ti8x_state(machine));
}

void ti85_machine_start(running_machine *machine) { base_start(machine, 5); }

void ti86_machine_start(running_machine *machine)
{
	common_start(machine, 6);
	ti8x_calc_state *s = ti8x_state(machine);
	s->ram_size = 0x20000;
	s->ram = resource_pool_alloc_array_clear<uint8_t>(machine, s->ram_size, __FILE__, __LINE__);
	s->paged = true;
	memory_set_bankptr(machine, "bank1", rom_page(s, 0));
	// The registers are set to match the mappings below, so a later write to one of them remaps
	// the other window unchanged.
	s->page_a = 1;
	s->page_b = 0;
	map_page(s, "bank2", 0x4000, false, rom_page(s, 1));
	map_page(s, "bank3", 0x8000, false, rom_page(s, 0));
	map_page(s, "bank4", 0xc000, true, s->ram);
}

void ti83p_machine_start(running_machine *machine)
{
	common_start(machine, 4);
	ti8x_calc_state *s = ti8x_state(machine);
	clear_controller(s);
	s->ram_size = 0x8000;
	s->ram = resource_pool_alloc_array_clear<uint8_t>(machine, s->ram_size, __FILE__, __LINE__);
	s->paged = true;
	memory_set_bankptr(machine, "bank1", rom_page(s, 0));
	map_page(s, "bank2", 0x4000, false, rom_page(s, 0));
	map_page(s, "bank3", 0x8000, false, rom_page(s, 0));
	map_page(s, "bank4", 0xc000, true, s->ram);
}

// Only the link port returns to idle; paging, power and RAM keep their contents over a reset.
void ti85_machine_reset(running_machine *machine)
{
	ti8x_calc_state *s = ti8x_state(machine);
	s->red_out = s->white_out = 0;
	s->upper_nibble = 0xc0;
}

void ti86_nvram(running_machine *machine, _voxa_file *file, int read_or_write) { nvram_block(machine, file, read_or_write); }
void ti83p_nvram(running_machine *machine, _voxa_file *file, int read_or_write) { nvram_block(machine, file, read_or_write); }

/* ----- ports ----- */

uint8_t ti85_port_0000_r(address_space *, offs_t) { return 0xff; }
void ti85_port_0000_w(address_space *space, offs_t, uint8_t data) { ti8x_state(space->machine)->lcd_base = data; }
uint8_t ti82_port_0000_r(address_space *, offs_t) { return 0xff; }
void ti82_port_0000_w(address_space *, offs_t, uint8_t) {}

uint8_t ti83_port_0000_r(address_space *space, offs_t)
{
	// Bit 3 of page_a reads back as bit 4, where the write handler took it from: page 8 reads as
	// 0x1C.
	return uint8_t(0x0c | ((ti8x_state(space->machine)->page_a & 8) << 1));
}

void ti83_port_0000_w(address_space *space, offs_t, uint8_t data)
{
	ti8x_calc_state *s = ti8x_state(space->machine);
	// The ROM page number is split over two ports: this one supplies bit 3, and port 2 the low
	// three bits. Each must keep the other's part.
	s->page_a = uint8_t((s->page_a & 7) | ((data & 0x10) >> 1));
	set_bank2_rom(s);
}

uint8_t ti8x_keypad_r(address_space *space, offs_t)
{
	ti8x_calc_state *s = ti8x_state(space->machine);
	// A 0 bit in the mask selects a group of keys, so 0x7F selects none and nothing can read as
	// pressed.
	if (s->keypad_mask == 0x7f)
		return 0xff;
	uint8_t result = 0xff;
	for (int i = 0; i < 8; i++)
	{
		if (s->keys[i] == nullptr)
			continue;
		// Each port stands for one result bit and each of its bits for one group. With mask 0x7E
		// and only bit 0 of "BIT3" down, the result is 0xF7.
		const uint32_t keys = input_port_read_direct(s->keys[i]);
		for (int b = 0; b < 7; b++)
			if (!(s->keypad_mask & (1 << b)) && (keys & (1u << b)))
				result ^= uint8_t(1 << i);
	}
	return result;
}

void ti8x_keypad_w(address_space *space, offs_t, uint8_t data) { ti8x_state(space->machine)->keypad_mask = data & 0x7f; }

uint8_t ti85_port_0002_r(address_space *, offs_t) { return 0xff; }
void ti85_port_0002_w(address_space *space, offs_t, uint8_t data) { ti8x_state(space->machine)->contrast = data & 0x1f; }
uint8_t ti82_port_0002_r(address_space *space, offs_t) { return ti8x_state(space->machine)->port2; }

void ti82_port_0002_w(address_space *space, offs_t, uint8_t data)
{
	ti8x_calc_state *s = ti8x_state(space->machine);
	s->page_a = data & 7;
	set_bank2_rom(s);
	s->port2 = data;
}

uint8_t ti83_port_0002_r(address_space *space, offs_t) { return ti8x_state(space->machine)->port2; }

void ti83_port_0002_w(address_space *space, offs_t, uint8_t data)
{
	ti8x_calc_state *s = ti8x_state(space->machine);
	s->page_a = uint8_t((s->page_a & 8) | (data & 7));
	set_bank2_rom(s);
	s->port2 = data;
}

uint8_t ti83p_port_0002_r(address_space *space, offs_t) { return ti8x_state(space->machine)->port2 | 3; }
void ti83p_port_0002_w(address_space *space, offs_t, uint8_t data) { ti8x_state(space->machine)->port2 = data; }

uint8_t ti85_port_0003_r(address_space *space, offs_t)
{
	ti8x_calc_state *s = ti8x_state(space->machine);
	// Bit 0 is the ON interrupt, bit 2 the timer interrupt, and bit 3 is set while ON is up. A
	// timer tick with ON up and the LCD off reads as 0x0C.
	uint8_t data = s->on_int_flag;
	if (s->lcd_enabled)
		data |= s->port3_bit1;
	data |= uint8_t(s->timer_int_flag << 2);
	if (!s->on_key_down)
		data |= 0x08;
	// Reading acknowledges both interrupts, so a second read no longer shows their cause.
	s->on_int_flag = s->timer_int_flag = 0;
	return data;
}

void ti85_port_0003_w(address_space *space, offs_t, uint8_t data)
{
	ti8x_calc_state *s = ti8x_state(space->machine);
	// Power goes off only when the LCD bit falls from set to clear; writing 0 while the LCD is
	// already off changes nothing here.
	if (s->lcd_enabled && !(data & 0x08))
		s->power = 0;
	s->on_int_enable = data & 1;
	// The bits are stored in place, as 2 and 8, so the read handler can merge port3_bit1 without a
	// shift. Snapshot loading sets the same values.
	s->port3_bit1 = data & 2;
	s->lcd_enabled = data & 8;
}

// Hides the timer bit, but the shared handler still clears both flags.
uint8_t ti83_port_0003_r(address_space *space, offs_t offset) { return ti85_port_0003_r(space, offset) & ~4; }
void ti83_port_0003_w(address_space *space, offs_t offset, uint8_t data) { ti85_port_0003_w(space, offset, data); }

void ti83p_port_0003_w(address_space *space, offs_t, uint8_t data)
{
	ti8x_calc_state *s = ti8x_state(space->machine);
	s->on_int_enable = data & 1;
	// Bit 3 is moved to bit 1, the place where the read handler expects it: 0x08 is stored as 2.
	s->port3_bit1 = uint8_t((data & 8) >> 2);
}

uint8_t ti85_port_0004_r(address_space *, offs_t) { return 0xff; }

void ti85_port_0004_w(address_space *space, offs_t, uint8_t data)
{
	ti8x_calc_state *s = ti8x_state(space->machine);
	s->port4[0] = (data >> 3) & 3;
	s->port4[1] = (data >> 1) & 3;
	s->port4[2] = data & 1;
}

void ti83p_port_0004_w(address_space *space, offs_t, uint8_t data)
{
	ti8x_calc_state *s = ti8x_state(space->machine);
	// Only a change of bit 0 presets the page registers; a write that repeats it leaves them
	// alone.
	const uint8_t old = s->mem_mode & 1, now = data & 1;
	if (!old && now)
		s->page_a = s->page_b = 0x1f;
	else if (old && !now)
	{
		s->page_a = 0x1f;
		s->page_b = 0x40;
	}
	ti83p_remap(s);
	s->mem_mode = data;
}

uint8_t ti85_port_0005_r(address_space *space, offs_t) { return ti8x_state(space->machine)->page_a; }

void ti85_port_0005_w(address_space *space, offs_t, uint8_t data)
{
	ti8x_calc_state *s = ti8x_state(space->machine);
	// The byte is stored whole and reads back so; rom_page wraps it to the image.
	s->page_a = data;
	set_bank2_rom(s);
}

uint8_t ti85_port_0006_r(address_space *space, offs_t) { return ti8x_state(space->machine)->port6; }
void ti85_port_0006_w(address_space *space, offs_t, uint8_t data) { ti8x_state(space->machine)->port6 = data; }
uint8_t ti86_port_0005_r(address_space *space, offs_t) { return ti8x_state(space->machine)->page_a; }
uint8_t ti86_port_0006_r(address_space *space, offs_t) { return ti8x_state(space->machine)->page_b; }

// A page register write: RAM pages (bit 6) keep ram_bits, ROM pages rom_bits.
void page_w(address_space *space, uint8_t ti8x_calc_state::*page, uint8_t data, uint8_t ram_bits, uint8_t rom_bits,
            void (*remap)(ti8x_calc_state *))
{
	ti8x_calc_state *s = ti8x_state(space->machine);
	s->*page = data & ((data & 0x40) ? ram_bits : rom_bits);
	remap(s);
}

void ti86_port_0005_w(address_space *space, offs_t, uint8_t data) { page_w(space, &ti8x_calc_state::page_a, data, 0x47, 0x4f, ti86_remap); }
void ti86_port_0006_w(address_space *space, offs_t, uint8_t data) { page_w(space, &ti8x_calc_state::page_b, data, 0x47, 0x4f, ti86_remap); }
void ti83p_port_0006_w(address_space *space, offs_t, uint8_t data) { page_w(space, &ti8x_calc_state::page_a, data, 0x41, 0x5f, ti83p_remap); }
void ti83p_port_0007_w(address_space *space, offs_t, uint8_t data) { page_w(space, &ti8x_calc_state::page_b, data, 0x41, 0x5f, ti83p_remap); }

void ti81_port_0007_w(address_space *space, offs_t, uint8_t data) { ti8x_state(space->machine)->ti81_port7 = data; }

uint8_t ti85_port_0007_r(address_space *space, offs_t)
{
	ti8x_calc_state *s = ti8x_state(space->machine);
	uint8_t red = 1, white = 1;   // released with nothing at the far end
	if (s->serial != nullptr)
	{
		// The link has to be brought up to date before its lines are sampled.
		ti85serial_update(s->serial);
		red = ti85serial_red_in(s->serial);
		white = ti85serial_white_in(s->serial);
	}
	// Bits 0 and 1 show the lines and bits 2 and 3 our own outputs. A line we drive reads 0
	// whatever the far end does: idle gives 0xC3, and driving red alone gives 0xC6 if white is
	// released.
	return uint8_t(s->upper_nibble | (s->white_out << 3) | (s->red_out << 2) | (red & (s->red_out ^ 1))
	               | ((white & (s->white_out ^ 1)) << 1));
}

void ti85_port_0007_w(address_space *space, offs_t, uint8_t data)
{
	ti8x_calc_state *s = ti8x_state(space->machine);
	// The speaker hangs on the link lines: driving either one, or both, gives level 1.
	if (s->speaker != nullptr)
		speaker_level_w(s->speaker, (data & 0x0c) ? 1 : 0);
	s->red_out = (data >> 2) & 1;
	s->white_out = (data >> 3) & 1;
	if (s->serial != nullptr)
	{
		// Both outputs are set before the update, so that it sees a change of the two lines as one
		// step.
		ti85serial_red_out(s->serial, s->red_out);
		ti85serial_white_out(s->serial, s->white_out);
		ti85serial_update(s->serial);
	}
	s->upper_nibble = data & 0xf0;
}

/* ----- snapshots ----- */

int ti8x_snapshot_load(running_device *image, const char *, int file_size)
{
	running_machine *machine = image->machine;
	ti8x_calc_state *s = ti8x_state(machine);
	logerror("Snapshot loading\n");
	// Only models 5 and 6 have a snapshot layout; for others the size stays 0 and the load is
	// refused. The exact file sizes are 148 + 32768 + 60 = 32976 and 148 + 131072 + 64 = 131284
	// bytes.
	const uint32_t ram_size = s->model == 5 ? 0x8000 : s->model == 6 ? 0x20000 : 0;
	const uint32_t want = 148 + ram_size + (s->model == 5 ? 60 : 64);
	if (ram_size == 0 || uint32_t(file_size) != want)
	{
		logerror("Incomplete snapshot file\n");
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Incomplete snapshot file");
		return 1;
	}
	// The whole file is read before any state changes, so a short read leaves the machine as it
	// was.
	std::vector<uint8_t> data(want);
	if (image_file_read(image, data.data(), want) != want)
	{
		logerror("Incomplete snapshot file\n");
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Incomplete snapshot file");
		return 1;
	}
	const uint8_t *d = data.data();
	running_device *cpu = s->cpu;
	static const int regs[] = { Z80_AF, Z80_BC, Z80_DE, Z80_HL, Z80_IX, Z80_IY, Z80_PC, Z80_SP,
		                        Z80_AF2, Z80_BC2, Z80_DE2, Z80_HL2 };
	// Registers lie 4 bytes apart from offset 64, and the low 16 bits of each are used. The order
	// of regs is the order in the file; the last one, HL2, is at 108.
	for (int i = 0; i < 12; i++)
		cpu_write_register(cpu, CPUINFO_REGISTER + regs[i], word_at(d + 64 + 4 * i));
	cpu_write_register(cpu, CPUINFO_REGISTER + Z80_IFF1, d[112]);
	cpu_write_register(cpu, CPUINFO_REGISTER + Z80_IFF2, d[116]);
	cpu_write_register(cpu, CPUINFO_REGISTER + Z80_HALT, d[120]);
	cpu_write_register(cpu, CPUINFO_REGISTER + Z80_IM, d[124]);
	cpu_write_register(cpu, CPUINFO_REGISTER + Z80_I, d[128]);
	// Bit 7 of R is kept apart in the file and joined here with the seven low bits.
	cpu_write_register(cpu, CPUINFO_REGISTER + Z80_R, uint8_t((d[132] & 0x7f) | (d[136] & 0x80)));

	// Model 5 writes through the address space at 0x8000. Model 6 pages its RAM, so the CPU's view
	// can't reach all of it and the array is filled directly.
	if (s->model == 5)
		for (uint32_t i = 0; i < ram_size; i++)
			memory_write_byte_8le(s->program, 0x8000 + i, d[148 + i]);
	else
		std::memcpy(s->ram, d + 148, ram_size);

	const uint8_t *t = d + 148 + ram_size;
	s->keypad_mask = t[0] & 0x7f;
	uint32_t lcd_slot;
	if (s->model == 5)
	{
		s->page_a = t[8];
		set_bank2_rom(s);
		s->port6 = t[20];
		lcd_slot = 40;
	}
	else
	{
		// A nonzero flag turns the page number into a RAM page by setting bit 6, as a page
		// register write would: number 3 becomes 0x43.
		s->page_a = uint8_t((t[8] & 0x0f) | (t[4] ? 0x40 : 0));
		s->page_b = uint8_t((t[16] & 0x0f) | (t[12] ? 0x40 : 0));
		ti86_remap(s);
		lcd_slot = 44;
	}
	// The file holds a full address, the state only its high byte relative to 0xC000: 0xFC00
	// becomes 0x3C.
	s->lcd_base = uint8_t((word_at(t + lcd_slot) - 0xc000) >> 8);
	if (t[lcd_slot + 4])
		s->lcd_enabled = 0;
	else
	{
		s->lcd_enabled = 8;
		s->port3_bit1 = 2;
	}
	s->contrast = t[lcd_slot + 8];
	s->power = t[lcd_slot + 16] ? 0 : 1;

	// Lines still raised by the program that ran before must not interrupt the restored one.
	cpu_queue_input_line(cpu, 0, CLEAR_LINE);
	cpu_queue_input_line(cpu, NMI_LINE, CLEAR_LINE);
	cpu_queue_input_line(cpu, HALT_LINE, CLEAR_LINE);
	s->on_int_enable = s->on_int_flag = s->timer_int_flag = s->on_key_down = 0;
	// The values a write of 0x16 to port 4 would leave in these two fields.
	s->port4[0] = 2;
	s->port4[1] = 3;
	return 0;
}
