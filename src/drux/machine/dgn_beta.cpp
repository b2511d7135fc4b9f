// dgn_beta.cpp - the Dragon Beta's paging, PIAs, keyboard and floppy glue.
//
// Both CPUs see seventeen windows (0000-EFFF in 4 KB, F000-FBFF, FF00-FFFF)
// mapped through the current task's entries of the page table onto RAM or
// the boot ROM. Writes to a RAM window go through a "writebank" handler per
// window that stores at the window's pointer; ROM windows drop writes as
// unmapped.
#include "drux/drivers/dgn_beta.h"

#include "drux/devices/druxram.h"
#include "drux/machine/os9dasm.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/dasm.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuexec.h"
#include "emu/debug/debugcon.h"
#include "emu/debug/debugcpu.h"
#include "emu/inptport.h"
#include "emu/machine/pia6821.h"

#include <cstdio>
#include <cstring>

// The state shared by everything here. selected_task is the task whose entries the page registers
// reach; current_task is the one the CPUs are mapped through, and it is the no-paging task while
// paging is off.
dgnbeta_globals dgnbeta;

namespace {

struct window
{
	offs_t start, end;
};

constexpr window kWindows[DGNBETA_PAGES] = {
	{ 0x0000, 0x0fff }, { 0x1000, 0x1fff }, { 0x2000, 0x2fff }, { 0x3000, 0x3fff }, { 0x4000, 0x4fff },
	{ 0x5000, 0x5fff }, { 0x6000, 0x6fff }, { 0x7000, 0x7fff }, { 0x8000, 0x8fff }, { 0x9000, 0x9fff },
	{ 0xa000, 0xafff }, { 0xb000, 0xbfff }, { 0xc000, 0xcfff }, { 0xd000, 0xdfff }, { 0xe000, 0xefff },
	{ 0xf000, 0xfbff }, { 0xff00, 0xffff },
};

// The no-paging task's page numbers, window by window.
constexpr uint8_t kNoPagingPages[DGNBETA_PAGES] = { 0x00, 0xc0, 0xc0, 0xc0, 0xc0, 0xc0, 0x1f, 0xc0, 0xc0,
	                                                0xc0, 0xc0, 0xc0, 0xc0, 0x00, 0xfe, 0xff, 0xff };

constexpr const char *kBankTags[DGNBETA_PAGES] = { "bank1",  "bank2",  "bank3",  "bank4",  "bank5",  "bank6",
	                                               "bank7",  "bank8",  "bank9",  "bank10", "bank11", "bank12",
	                                               "bank13", "bank14", "bank15", "bank16", "bank17" };

// Found once in dgnbeta_machine_start and used by callbacks that are not handed the device they
// act on, so none of these may run before it.
running_device *main_cpu = nullptr, *dma_cpu = nullptr, *pia[3] = {}, *fdc = nullptr;

// A handler is told only the offset in its window, so the window number is built in as a template
// argument. The pointer is looked up at each write and follows the current task.
template <int page>
void writebank(address_space *, offs_t offset, uint8_t data)
{
	dgnbeta.page_table[dgnbeta.current_task][page].memory[offset] = data;
}

template <int... pages>
constexpr space_write8_handler write_handler_of(int page, std::integer_sequence<int, pages...>)
{
	constexpr space_write8_handler handlers[] = { writebank<pages>... };
	return handlers[page];
}

space_write8_handler window_writer(int page)
{
	return write_handler_of(page, std::make_integer_sequence<int, DGNBETA_PAGES>());
}

// The page number that maps RAM: below the RAM size in 4 KB pages.
bool maps_ram(int page)
{
	// With 128 KB the limit is 127: page 31 gives 124 and is RAM, page 32 gives 128 and is not.
	return uint32_t(page) * 4 < dgnbeta.ram_kb - 1;
}

void update_bank(running_machine *machine, int p)
{
	dgnbeta_globals &g = dgnbeta;
	dgnbeta_page_entry &entry = g.page_table[g.current_task][p];
	// The last window has no page number of its own. It follows entry 15, but keeps its own memory
	// pointer in entry 16.
	const int m = g.page_table[g.current_task][p == 16 ? 15 : p].page;
	address_space *spaces[2] = { device_get_space(main_cpu, ADDRESS_SPACE_PROGRAM),
		                         device_get_space(dma_cpu, ADDRESS_SPACE_PROGRAM) };
	const window &w = kWindows[p];
	if (maps_ram(m))
	{
		uint8_t *memory = g.ram + uint32_t(m) * 0x1000;
		if (p >= 15)
		{
			// the last page in RAM: F000 and FF00 show that 4 KB page as a
			// straight map would, inside the RAM
			logerror("Error RAM in Last page !\n");
			// FF00 lies 0xF00 above F000, so both windows show the same 4 KB page.
			if (p == 16)
				memory += 0x0f00;
		}
		if (g.log_dat_writes)
			debug_console_printf(machine, "Mapping page %X, pageno=%X, drux_ram)[%X]\n", p, m, m * 0x1000);
		entry.memory = memory;
		// Only the write handler is installed here, in both CPUs' spaces; reads follow the bank
		// pointer set at the end.
		for (address_space *space : spaces)
			memory_install_handler8(space, w.start, w.end, 0, 0, nullptr, nullptr, window_writer(p), "writebank", 0);
	}
	else
	{
		uint32_t offset = 0;
		// The last window shows the ROM from 0x3f00. Elsewhere pages 0xfc to 0xff are the four 4
		// KB parts of the ROM, so 0xfe gives 0x2000, and other pages outside RAM show its start.
		if (p == 16)
			offset = 0x3f00;
		else if (m >= 0xfc)
			offset = uint32_t(m - 0xfc) * 0x1000;
		entry.memory = g.rom + offset;
		for (address_space *space : spaces)
			memory_unmap_range(space, w.start, w.end, 0, 0, 0, 1, 0);
	}
	memory_set_bankptr(machine, kBankTags[p], entry.memory);
}

/* ----- PIA wiring ----- */

uint8_t pia_zero_r(running_device *, uint32_t) { return 0; }

void main_irq_resolve(running_device *device)
{
	// Five PIA outputs share one IRQ line, so the level is worked out from all of them at each
	// change; otherwise one output going low would drop a request another still holds. Port B of
	// the first PIA is absent because it drives FIRQ.
	const int level = pia6821_get_irq_a(pia[0]) || pia6821_get_irq_a(pia[1]) || pia6821_get_irq_b(pia[1]) ||
	                  pia6821_get_irq_a(pia[2]) || pia6821_get_irq_b(pia[2]);
	cpu_queue_input_line(main_cpu, M6809_IRQ_LINE, level ? ASSERT_LINE : CLEAR_LINE);
	(void)device;
}

void main_irq_w(running_device *device, int) { main_irq_resolve(device); }

void main_firq_w(running_device *, int state)
{
	cpu_queue_input_line(main_cpu, M6809_FIRQ_LINE, state ? ASSERT_LINE : CLEAR_LINE);
}

// Keyboard: the highest zero bit of the row select among bits 9..0, or -1.
int selected_row()
{
	// Rows are selected by a zero bit: 0x3FE selects row 0 and 0x1FF row 9.
	for (int r = DGNBETA_KEY_ROWS - 1; r >= 0; r--)
		if (!(dgnbeta.row_select & (1 << r)))
			return r;
	return -1;
}

uint8_t keyboard_status_r(running_device *device, uint32_t)
{
	dgnbeta_globals &g = dgnbeta;
	static const char *const rows[DGNBETA_KEY_ROWS] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4",
		                                                "KEY5", "KEY6", "KEY7", "KEY8", "KEY9" };
	g.key_pressed = 0;
	// With all rows selected the whole keyboard is read and stored in key_rows. With any other
	// selection the stored rows are used, so the keys seen are those of the last full scan. Keys
	// read 0 when down, so 0x7f is a row with none pressed.
	if (g.row_select == 0)
	{
		for (int r = 0; r < DGNBETA_KEY_ROWS; r++)
		{
			g.key_rows[r] = uint8_t(input_port_read_by_tag(device->machine, rows[r]) & 0x7f);
			if (g.key_rows[r] != 0x7f)
				g.key_pressed = 1;
		}
	}
	else
	{
		const int r = selected_row();
		if (r >= 0 && g.key_rows[r] != 0x7f)
			g.key_pressed = 1;
	}
	return uint8_t(g.key_data_bit << 5 | g.key_pressed << 2);
}

void keyboard_clock_w(running_device *, uint32_t, uint8_t data)
{
	dgnbeta_globals &g = dgnbeta;
	// Acts on the rising edge of bit 4 only. Bits leave from bit 6 down, inverted so that a
	// pressed key reads 1, and ones come in behind them: 0x7e gives six zeros and then a 1.
	if ((data & 0x10) && !(g.last_key_port_b & 0x10))
	{
		g.key_data_bit = (g.key_shift & 0x40) ? 0 : 1;
		g.key_shift = ((g.key_shift << 1) & 0x7e) | 1;
	}
	g.last_key_port_b = data;
}

void keyboard_strobe_w(running_device *, int state)
{
	dgnbeta_globals &g = dgnbeta;
	if (state && !g.last_key_cb2)
	{
		// The row is loaded before the selection moves, so the shift register gets the row
		// selected until now. The selection then takes in bit 4 of the last port B write: 0x3FF
		// with a 0 becomes 0x3FE.
		const int r = selected_row();
		g.key_shift = r >= 0 ? g.key_rows[r] : 0x7f;
		g.row_select = ((g.row_select << 1) & 0x3ff) | ((g.last_key_port_b >> 4) & 1);
	}
	g.last_key_cb2 = state;
}

void dma_control_w(running_device *, uint32_t, uint8_t data)
{
	dgnbeta_globals &g = dgnbeta;
	const int halt = data & 0x80;
	// Only a change of the bit touches the HALT line. On release the main CPU gives up its slice
	// so that the other can start running.
	if (halt != g.dma_halt_bit)
	{
		cpu_queue_input_line(dma_cpu, HALT_LINE, halt ? ASSERT_LINE : CLEAR_LINE);
		if (!halt)
			cpu_yield_timeslice(main_cpu);
		g.dma_halt_bit = halt;
	}
	// The drive number arrives inverted: 3 in the low two bits selects drive 0, and 2 selects
	// drive 1.
	wd17xx_set_drive(fdc, uint8_t(~data & 3));
	wd17xx_dden_w(fdc, (data >> 6) & 1);
}

void main_halt_w(running_device *, uint32_t, uint8_t data)
{
	dgnbeta_globals &g = dgnbeta;
	const int bit = data & 0x02;
	if (bit != g.main_halt_bit)
	{
		// The sense is the opposite of the other CPU's halt bit: here a 1 lets the CPU run and a 0
		// halts it.
		cpu_queue_input_line(main_cpu, HALT_LINE, bit ? CLEAR_LINE : ASSERT_LINE);
		if (bit)
			cpu_yield_timeslice(dma_cpu);
		g.main_halt_bit = bit;
	}
}

void task_control_w(running_device *device, uint32_t, uint8_t data)
{
	dgnbeta_globals &g = dgnbeta;
	const int nmi = data & 0x80;
	if (nmi != g.dma_nmi_bit)
	{
		// NMI is asserted when bit 7 goes low, and reset stores 0x80 as the idle level to compare
		// with.
		if (!nmi)
		{
			cpu_queue_input_line(dma_cpu, NMI_LINE, ASSERT_LINE);
			logerror("cpu_yield()\n");
			cpu_yield_timeslice(dma_cpu);
		}
		else
			cpu_queue_input_line(dma_cpu, NMI_LINE, CLEAR_LINE);
		g.dma_nmi_bit = nmi;
	}
	// Bit 6 is active low: clear turns paging on.
	const int enabled = (data & 0x40) ? 0 : 1;
	const int task = data & 0x0f;
	if (enabled != g.paging_enabled)
	{
		g.paging_enabled = enabled;
		g.selected_task = task;
		g.current_task = enabled ? task : DGNBETA_NO_PAGING_TASK;
		dgnbeta_update_banks(device->machine, 0, DGNBETA_PAGES - 1);
	}
	else if (task != g.selected_task)
	{
		// With paging off, a new task number only moves the page registers to that task, so its
		// entries can be filled before it is mapped. Turning paging on later maps them all at
		// once.
		g.selected_task = task;
		if (g.paging_enabled)
		{
			g.current_task = task;
			dgnbeta_update_banks(device->machine, 0, DGNBETA_PAGES - 1);
		}
	}
}

/* ----- floppy controller ----- */

void fdc_intrq_w(running_device *, int state)
{
	// Interrupts from the controller are held back until its registers have been written for the
	// first time since reset.
	if (dgnbeta.wd2797_written)
		pia6821_ca1_w(pia[2], state);
}

void fdc_drq_w(running_device *, int state)
{
	cpu_queue_input_line(dma_cpu, M6809_FIRQ_LINE, state ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- console commands ----- */

void beta_dat_log_cmd(running_machine *machine, int, int, const char **)
{
	dgnbeta.log_dat_writes = !dgnbeta.log_dat_writes;
	debug_console_printf(machine, "DAT register write info set : %d\n", dgnbeta.log_dat_writes);
}

void beta_key_dump_cmd(running_machine *machine, int, int, const char **)
{
	for (int r = 0; r < DGNBETA_KEY_ROWS; r++)
		debug_console_printf(machine, "KeyRow[%d]=%2X\n", r, dgnbeta.key_rows[r]);
}

} // anonymous namespace

const pia6821_interface dgnbeta_pia_intf[3] = {
	{ DEVCB_HANDLER(pia_zero_r), DEVCB_HANDLER(keyboard_status_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	  DEVCB_NULL, DEVCB_HANDLER(keyboard_clock_w), DEVCB_NULL, DEVCB_LINE(keyboard_strobe_w), DEVCB_LINE(main_irq_w),
	  DEVCB_LINE(main_firq_w) },
	{ DEVCB_HANDLER(pia_zero_r), DEVCB_HANDLER(pia_zero_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	  DEVCB_HANDLER(dma_control_w), DEVCB_HANDLER(main_halt_w), DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(main_irq_w),
	  DEVCB_LINE(main_irq_w) },
	{ DEVCB_HANDLER(pia_zero_r), DEVCB_HANDLER(pia_zero_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	  DEVCB_HANDLER(task_control_w), DEVCB_HANDLER(dgnbeta_video_control_w), DEVCB_NULL, DEVCB_NULL,
	  DEVCB_LINE(main_irq_w), DEVCB_LINE(main_irq_w) },
};

const wd17xx_interface dgnbeta_wd17xx_intf = { DEVCB_NULL, DEVCB_LINE(fdc_intrq_w), DEVCB_LINE(fdc_drq_w),
	                                           { "floppy0", "floppy1", "floppy2", "floppy3" } };

void dgnbeta_update_banks(running_machine *machine, int first, int last)
{
	for (int p = first; p <= last; p++)
		update_bank(machine, p);
}

uint8_t dgn_beta_page_r(address_space *, offs_t offset)
{
	return dgnbeta.page_table[dgnbeta.selected_task][offset & 0x0f].page;
}

void dgn_beta_page_w(address_space *space, offs_t offset, uint8_t data)
{
	const int p = int(offset & 0x0f);
	// The number is stored even with paging off, and takes effect when the task is next mapped.
	// With paging on, the selected task is also the current one, so the window is remapped at
	// once.
	dgnbeta.page_table[dgnbeta.selected_task][p].page = data;
	if (!dgnbeta.paging_enabled)
		return;
	update_bank(space->machine, p);
	// The last window takes its page from entry 15 and must follow it.
	if (p == 15)
		update_bank(space->machine, 16);
}

uint8_t dgnbeta_wd2797_r(address_space *, offs_t offset)
{
	switch (offset & 3)
	{
		case 0: return wd17xx_status_r(fdc, 0);
		case 1: return wd17xx_track_r(fdc, 0);
		case 2: return wd17xx_sector_r(fdc, 0);
		default: return wd17xx_data_r(fdc, 0);
	}
}

void dgnbeta_wd2797_w(address_space *, offs_t offset, uint8_t data)
{
	dgnbeta.wd2797_written = 1;
	switch (offset & 3)
	{
		case 0:
			if (data & 0x80)
				wd17xx_set_side(fdc, data & 1);
			wd17xx_command_w(fdc, 0, data);
			break;
		case 1: wd17xx_track_w(fdc, 0, data); break;
		case 2: wd17xx_sector_w(fdc, 0, data); break;
		default: wd17xx_data_w(fdc, 0, data); break;
	}
}

void dgnbeta_machine_reset(running_machine *machine)
{
	dgnbeta_globals &g = dgnbeta;
	logerror("MACHINE_RESET( dgnbeta )\n");
	// The ROM pointer has to be set before the banks are updated, as ROM windows are worked out
	// from it.
	g.rom = memory_region_base(machine, "maincpu");
	cpu_queue_input_line(dma_cpu, HALT_LINE, ASSERT_LINE);
	// This clears the memory pointers too. The update below refills them for the no-paging task
	// only; a task gets its own when it is mapped.
	std::memset(g.page_table, 0, sizeof(g.page_table));
	g.selected_task = 0;
	g.paging_enabled = 0;
	g.current_task = DGNBETA_NO_PAGING_TASK;
	for (int p = 0; p < DGNBETA_PAGES; p++)
		g.page_table[DGNBETA_NO_PAGING_TASK][p].page = kNoPagingPages[p];
	dgnbeta_update_banks(machine, 0, DGNBETA_PAGES - 1);
	// the PIAs' port A pins are read by routines that return 0, so the
	// inputs are not pushed
	std::memset(g.key_rows, 0, sizeof(g.key_rows));
	g.row_select = g.key_shift = g.key_data_bit = g.key_pressed = 0;
	g.last_key_port_b = g.last_key_cb2 = 0;
	g.dma_halt_bit = g.main_halt_bit = 0;
	g.dma_nmi_bit = 0x80;
	wd17xx_dden_w(fdc, 0);
	wd17xx_set_drive(fdc, 0);
	dgnbeta_video_reset(machine);
	wd17xx_reset(fdc);
	// Cleared after the controller's reset, so INTRQ stays cut off from the PIA until software
	// writes to the controller.
	g.wd2797_written = 0;
}

void dgnbeta_machine_start(running_machine *machine)
{
	dgnbeta_globals &g = dgnbeta;
	logerror("MACHINE_START( dgnbeta )\n");
	// Devices and RAM are looked up first because the reset called further down uses them to map
	// the banks and set the lines.
	main_cpu = machine_find_device(machine, "maincpu");
	dma_cpu = machine_find_device(machine, "dmacpu");
	pia[0] = machine_find_device(machine, "pia_0");
	pia[1] = machine_find_device(machine, "pia_1");
	pia[2] = machine_find_device(machine, "pia_2");
	fdc = machine_find_device(machine, "wd2797");
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	g.ram = druxram_get_ptr(ram);
	g.ram_kb = druxram_get_size(ram) / 1024;
	dgnbeta_video_start(machine);
	debug_cpu_set_dasm_override(main_cpu, os9_dasm);
	add_reset_callback(machine, dgnbeta_machine_reset);
	dgnbeta_machine_reset(machine);
	if (machine->debug_flags & DEBUG_FLAG_ENABLED)
	{
		debug_console_register_command(machine, "beta_dat_log", CMDFLAG_NONE, 0, 0, 0, beta_dat_log_cmd);
		debug_console_register_command(machine, "beta_key_dump", CMDFLAG_NONE, 0, 0, 0, beta_key_dump_cmd);
	}
	g.log_dat_writes = 0;
}
