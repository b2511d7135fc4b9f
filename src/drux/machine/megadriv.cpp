// megadriv.cpp - the Mega Drive / Genesis console: configurations, the 68000
// and Z80 maps, driver initialisation, reset, the scanline clock and its
// interrupts, the frame end, the DMA source reader and the sound Z80 side.
#include "drux/machine/megadriv.h"

#include "drux/machine/md_cart.h"
#include "drux/machine/megadriv_32x.h"
#include "drux/machine/megadriv_io.h"
#include "drux/video/megadriv_vdp.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpu/sh2/sh2.h"
#include "emu/cpu/ssp1601/ssp1601.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/sound/2612intf.h"
#include "emu/sound/sn76496.h"
#include "emu/video.h"

#include <cstdio>
#include <cstring>

// Runs the Mega Drive console around one shared state object: driver initialisation finds the
// devices and sets the defaults, and each reset picks the region and arms the timers. From then on
// a self-rearming scanline timer counts the lines, starts the rendering of each one and raises the
// vertical, horizontal and Z80 interrupts. It stops on the last line of the frame, and the
// frame-end routine takes over the new video mode, rewinds the line and starts it again. The bus
// handlers only change flags for the Z80, and a scheduled call then applies them to the CPU.
// Initialisation has to come before reset, because reset uses the device pointers and region
// defaults it leaves.
megadriv_console_state megadriv_console;

namespace {

megadriv_console_state &md = megadriv_console;

// All in hertz. In both regions the Z80 runs at 7/15 of the 68000 clock: 7670453 * 7 / 15 is about
// 3579545.
constexpr uint32_t NTSC_68K_CLOCK = 7670453;
constexpr uint32_t PAL_68K_CLOCK = 7600489;
constexpr uint32_t NTSC_Z80_CLOCK = 3579545;
constexpr uint32_t PAL_Z80_CLOCK = 3546894;

// Byte of region "maincpu" as the 68000 sees it: even address = high byte.
uint8_t rom_byte(uint32_t address)
{
	// Past the end reads as 0xff. This also covers a missing region, where rom_size is 0 and the
	// null pointer is never followed.
	if (address >= md.rom_size)
		return 0xff;
	// Words are held in host order, so the byte is picked by shifting, which works on a host of
	// either endianness. For a word 0x1234 at address 0, address 0 gives 0x12 and address 1 gives
	// 0x34.
	const uint16_t word = md.rom[address >> 1];
	return uint8_t((address & 1) ? word : word >> 8);
}

uint32_t pc_of(running_device *cpu)
{
	return cpu != nullptr ? uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC)) : 0;
}

// The lane rule of the bus and reset registers: bit 0 of a low-byte-only
// write, bit 8 otherwise.
int control_bit(uint16_t data, uint16_t mem_mask)
{
	// A word write of 0x0100 therefore gives 1, and so does a low-byte write of 0x01; a word write
	// of 0x0001 gives 0.
	return mem_mask == 0x00ff ? (data & 1) : ((data >> 8) & 1);
}

// Queues megadriv_z80_run_state with no delay instead of calling it directly. The callback reads
// the flags when it runs, so set them before or right after this call; several calls in a row
// settle on the last values.
void schedule_z80_run_state(running_machine *machine)
{
	timer_call_once(machine, attotime_zero, nullptr, 0, megadriv_z80_run_state, __FILE__, __LINE__,
	                "megadriv_z80_run_state");
}

attotime line_period()
{
	// Times are in attoseconds, 10^18 to the second. At 60 frames of 262 lines a line lasts about
	// 63.6 microseconds, and at 50 frames of 313 lines about 63.9. Both divisors must be above
	// zero; reset replaces a frame rate of zero or less by 60.
	const attotime frame = attotime_make(0, 1000000000000000000LL / md.frames_per_second);
	return attotime_divide(frame, uint32_t(md.lines_per_frame));
}

// Reload of the H-interrupt counter: register 0Ah, twice it in interlace mode 3.
int32_t hint_reload()
{
	const int32_t value = megadriv_vdp.regs[0x0a] & 0xff;
	return md.interlace_mode == 3 ? value * 2 : value;
}

void log_backup_ram_header(running_machine *machine)
{
	channel_printf_debug("DEBUG:: Header: Backup RAM string (ignore for games without)\n");
	for (int i = 0; i < 12; i++)
	{
		if (i == 2)
			channel_printf_debug("\nstart: ");
		else if (i == 4)
			channel_printf_debug("\nend  : ");
		else if (i == 6)
			channel_printf_debug("\n");
		// Twelve words from 0x1B0 to 0x1C6. Indices 2 and 3 (0x1B4) form the start address, and 4
		// and 5 (0x1B8) the end address.
		const uint32_t address = 0x1b0 + uint32_t(i) * 2;
		channel_printf_debug("%04x ", unsigned(rom_byte(address) << 8 | rom_byte(address + 1)));
	}
	channel_printf_debug("\n");
}

// The text is used as a printf format and must hold exactly one %d. It receives the position of
// the CPU among the machine's CPU devices, counted from 0; other device classes in the list are
// passed over.
void report_cpu(running_machine *machine, running_device *cpu, const char *text)
{
	if (cpu == nullptr)
		return;
	int index = 0;
	for (running_device *d = machine->firstcpu; d != nullptr && d != cpu; d = d->next)
		if (d->devclass == DEVICE_CLASS_CPU)
			index++;
	printf(text, index);
}

} // anonymous namespace

uint8_t megadriv_version_byte(void)
{
	// Bit 7 is the export flag and bit 6 the PAL flag, so the US console gives 0xA1, the Japanese
	// 0x21 and the European 0xE1.
	return uint8_t(0x21 | (md.export_region & 1) << 7 | (md.pal_region & 1) << 6);
}

/* ----- driver initialisation ----- */

void megadriv_init_common(running_machine *machine)
{
	// A fresh console: nothing survives from a machine built before this one.
	// The flags come from the region initialisation; work RAM from the map.
	const int32_t colours = md.colours_from_cram, force = md.force_vint, tweaks = md.reset_tweaks;
	// The memory map stores this pointer through AM_BASE, so it has to be carried over the wipe
	// below; otherwise work RAM accesses made outside the map would find null.
	uint16_t *const work_ram = md.work_ram;
	md = megadriv_console_state();
	md.work_ram = work_ram;
	md.colours_from_cram = colours;
	md.force_vint = force;
	md.reset_tweaks = tweaks;
	megadriv_vdp_init();
	megadriv_io_clear();
	md_cart_clear();

	md.rom = reinterpret_cast<const uint16_t *>(memory_region_base(machine, "maincpu"));
	// Rounded down to an even size, so that an even address below the limit always has a whole
	// word behind it.
	md.rom_size = md.rom != nullptr ? memory_region_size(machine, "maincpu") & ~1u : 0;
	md.maincpu = machine_find_device(machine, "maincpu");
	md.ymsnd = machine_find_device(machine, "ymsnd");
	md.snsnd = machine_find_device(machine, "snsnd");

	md.z80 = machine_find_device(machine, "genesis_snd_z80");
	if (md.z80 != nullptr)
	{
		// The 8 KB come from the machine's resource pool, so nothing here frees them. "bank1" is
		// the window at 0x0000 in the Z80 map and has no memory until this call. Without a Z80 the
		// pointer stays null, which the 68000-side handlers check for.
		md.z80bus.z80_ram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x2000, __FILE__, __LINE__);
		memory_set_bankptr(machine, "bank1", md.z80bus.z80_ram);
	}

	md.master_sh2 = machine_find_device(machine, "32x_master_sh2");
	report_cpu(machine, md.master_sh2, "32x MASTER SH2 cpu found %d\n");
	md.slave_sh2 = machine_find_device(machine, "32x_slave_sh2");
	report_cpu(machine, md.slave_sh2, "32x SLAVE SH2 cpu found %d\n");
	// Both SH2s must be present; one alone does not switch on the 32X paths in the scanline tick
	// and the banked Z80 read.
	md.has_32x = md.master_sh2 != nullptr && md.slave_sh2 != nullptr;
	md.segacd_68k = machine_find_device(machine, "segacd_68k");
	report_cpu(machine, md.segacd_68k, "Sega CD secondary 68k cpu found %d\n");
	md.svp = machine_find_device(machine, "svp");
	report_cpu(machine, md.svp, "SVP (cpu) found %d\n");

	cpu_set_irq_ack_callback(md.maincpu, megadriv_irq_acknowledge);
	m68k_set_tas_callback(md.maincpu, megadriv_tas_writeback);

	// These are the defaults for a plain console with three-button pads. They are set after the
	// wipe, since it would clear them.
	md.backup_ram = nullptr;
	md.backup_ram_length = 0;
	md.dma_read = megadriv_dma_source_read;

	md.io_read = megadriv_pad3_read;
	md.io_write = megadriv_pad3_write;
	channel_printf_debug("3 button game\n");

	log_backup_ram_header(machine);

	// Comes last, when the ROM pointer, the devices and the default handlers are already in place.
	if (md.svp != nullptr)
		megadriv_svp_setup(machine);
}

namespace {

// The order matters in both directions: the three flags are set first because megadriv_init_common
// saves them across its wipe, while the region defaults are set afterwards because the wipe would
// clear them.
void init_region(running_machine *machine, int export_region, int pal_region, int fps)
{
	md.colours_from_cram = 1;
	md.force_vint = 0;
	md.reset_tweaks = 1;
	megadriv_init_common(machine);
	md.default_export_region = export_region;
	md.default_pal_region = pal_region;
	md.default_frames_per_second = fps;
}

} // anonymous namespace

void megadriv_init_usa(running_machine *machine)
{
	init_region(machine, 1, 0, 60);
}

void megadriv_init_japan(running_machine *machine)
{
	init_region(machine, 0, 0, 60);
}

void megadriv_init_europe(running_machine *machine)
{
	init_region(machine, 1, 1, 50);
}

void megadriv_machine_start(running_machine *) {}

/* ----- reset ----- */

void megadriv_machine_reset(running_machine *machine)
{
	channel_printf_debug("Resetting Megadrive / Genesis\n");
	// A machine without a REGION port reads 0 here and takes the default branch, which uses the
	// values set by the driver's initialisation.
	switch (input_port_read_by_tag_or_default(machine, "REGION", 0))
	{
	case 1:
		md.export_region = 1, md.pal_region = 0, md.frames_per_second = 60;
		channel_printf_debug("Using Region = US\n");
		break;
	case 2:
		md.export_region = 0, md.pal_region = 0, md.frames_per_second = 60;
		channel_printf_debug("Using Region = JAPAN\n");
		break;
	case 3:
		md.export_region = 1, md.pal_region = 1, md.frames_per_second = 50;
		channel_printf_debug("Using Region = EUROPE\n");
		break;
	default:
		md.export_region = md.default_export_region;
		md.pal_region = md.default_pal_region;
		md.frames_per_second = md.default_frames_per_second;
		channel_printf_debug("Using Region = DEFAULT\n");
		break;
	}
	if (md.frames_per_second <= 0)
		md.frames_per_second = 60;

	if (md.z80 != nullptr)
	{
		// The Z80 starts held in reset but owning its bus. The 68000 must therefore both release
		// the reset and request the bus before it can reach Z80 RAM or the YM2612.
		md.z80bus.z80_held_in_reset = 1;
		md.z80bus.z80_owns_bus = 1;
		md.z80bus.z80_bank_addr = 0;
		md.current_line = -1;
		schedule_z80_run_state(machine);
	}

	md.interlace_mode = 0;
	megadriv_io_reset(machine);

	md.frame_timer = machine_find_device(machine, "frame_timer");
	md.scanline_timer = machine_find_device(machine, "scanline_timer");
	md.render_timer = machine_find_device(machine, "render_timer");
	md.irq6_timer = machine_find_device(machine, "irq6_timer");
	md.irq4_timer = machine_find_device(machine, "irq4_timer");
	timer_device_arm_once(md.frame_timer, attotime_zero, 0);
	timer_device_arm_once(md.scanline_timer, attotime_zero, 0);

	if (md.reset_tweaks)
	{
		// Runs the 68000 at 99.5% of its configured clock. The float constant widened to double is
		// not exactly the double 0.995, so rewriting it changes the timing slightly.
		cpu_change_clock_scale(md.maincpu, double(0.995f));
		if (md.work_ram != nullptr)
			memset(md.work_ram, 0, 0x10000);
	}

	// The first countdown step takes this to -2, past the -1 that triggers, so no H-interrupt
	// comes until a line beyond 224 has loaded the counter from the register.
	md.hint_counter = -1;
	// NTSC figures with 224 visible lines, whatever the region. They hold until the first frame
	// end works them out from the VDP registers and the PAL flag.
	md.lines_per_frame = 262;
	md.visible_lines = 224;
	md.vint_line = 224;
	md.z80_int_line = 226;
	md.current_line = -1;

	// The add-on CPUs start with their reset lines asserted, so they do not run alongside the
	// 68000 from power-on; the Sega CD 68000 is halted as well.
	if (md.master_sh2 != nullptr)
		cpu_queue_input_line(md.master_sh2, RESET_LINE, ASSERT_LINE);
	if (md.slave_sh2 != nullptr)
		cpu_queue_input_line(md.slave_sh2, RESET_LINE, ASSERT_LINE);
	if (md.segacd_68k != nullptr)
	{
		cpu_queue_input_line(md.segacd_68k, RESET_LINE, ASSERT_LINE);
		cpu_queue_input_line(md.segacd_68k, HALT_LINE, ASSERT_LINE);
	}
}

/* ----- the line clock ----- */

void megadriv_frame_tick(running_device *, void *, int32_t) {}

void megadriv_scanline_tick(running_device *timer, void *, int32_t)
{
	running_machine *machine = timer->machine;
	timer_call_once(machine, attotime_zero, nullptr, 0, nullptr, __FILE__, __LINE__, "resync");

	// On the last line, 261 of 262, the timer is not armed again. The chain stays stopped until
	// megadriv_frame_end sets the line to -1 and restarts it, which keeps the line count tied to
	// the screen's frames.
	if (md.current_line >= md.lines_per_frame - 1)
		return;

	md.current_line++;
	timer_device_arm_once(md.scanline_timer, line_period(), 0);
	// The line is rendered 1 microsecond after it starts, not at its very beginning.
	timer_device_arm_once(md.render_timer, attotime_make(0, 1000000000000LL), 0);

	if (md.current_line == md.vint_line)
	{
		// The pending and vblank flags change at the start of the line, while the interrupt
		// follows 6 microseconds later. A program polling the status can thus see vblank before
		// its interrupt handler runs.
		timer_device_arm_once(md.irq6_timer, attotime_make(0, 6000000000000LL), 0);
		md.vint_pending = 1;
		md.in_vblank = 1;
		if (md.has_32x)
			megadriv_32x_vint();
	}

	if (md.current_line <= 224)
	{
		md.hint_counter--;
		if (md.hint_counter == -1)
		{
			md.hint_counter = hint_reload();
			// Marked pending even when register 0 has the interrupt disabled; that bit only
			// decides whether the timer that signals the CPU is armed.
			md.hint_pending = 1;
			if (megadriv_vdp.regs[0] & 0x10)
				timer_device_arm_once(md.irq4_timer, attotime_make(0, 1000000000000LL), 0);
		}
	}
	else
		md.hint_counter = hint_reload();

	if (md.z80 != nullptr)
	{
		if (md.current_line == md.z80_int_line)
		{
			// If the Z80 is stopped or in reset on this line, the interrupt is skipped for the
			// frame and not kept for later. The following line clears the input, so an interrupt
			// not taken lasts about one line.
			if (md.z80bus.z80_owns_bus && !md.z80bus.z80_held_in_reset)
				cpu_queue_input_line(md.z80, 0, HOLD_LINE);
		}
		else if (md.current_line == md.z80_int_line + 1)
			cpu_queue_input_line(md.z80, 0, CLEAR_LINE);
	}
}

void megadriv_irq6_tick(running_device *, void *, int32_t)
{
	// The enable bit is tested here, 6 microseconds into the line, so a register write made in
	// between still counts. force_vint overrides it.
	if ((megadriv_vdp.regs[1] & 0x20) || md.force_vint)
		cpu_queue_input_line(md.maincpu, 6, HOLD_LINE);
}

void megadriv_irq4_tick(running_device *, void *, int32_t)
{
	cpu_queue_input_line(md.maincpu, 4, HOLD_LINE);
}

int32_t megadriv_irq_acknowledge(running_device *, int32_t irqline)
{
	if (irqline == 4)
		md.hint_pending = 0;
	else if (irqline == 6)
		md.vint_pending = 0;
	// The 68000's autovectors: level 4 uses vector 28 and level 6 vector 30. Acknowledging also
	// clears the matching pending flag above.
	return 24 + irqline;
}

int megadriv_tas_writeback(running_device *)
{
	// Zero means the write half of TAS is dropped, as the console's bus does not complete that
	// cycle. Some games depend on memory staying unchanged.
	return 0;
}

void megadriv_frame_end(running_machine *machine)
{
	md.odd_frame ^= 1;
	// Bits 1 and 2 of register 0Ch, so 0x06 gives mode 3. The mode is sampled once per frame, and
	// the line counts below and the H-interrupt reload then agree for the whole frame.
	md.interlace_mode = (megadriv_vdp.regs[0x0c] & 6) >> 1;
	md.in_vblank = 0;
	md.current_line = -1;
	megadriv_vdp.collision = 0;

	// Pulses the 68000's reset line only; it does not go through megadriv_machine_reset, so work
	// RAM and the region are left as they are.
	if (input_port_read_by_tag_or_default(machine, "RESET", 0) & 1)
		cpu_queue_input_line(md.maincpu, RESET_LINE, PULSE_LINE);

	const bool lines240 = (megadriv_vdp.regs[1] & 0x08) != 0;
	const bool interlace = md.interlace_mode == 3;
	md.visible_lines = (lines240 ? 240 : 224) * (interlace ? 2 : 1);
	md.vint_line = md.visible_lines;
	md.z80_int_line = md.visible_lines;
	md.lines_per_frame = (md.pal_region ? 313 : 262) * (interlace ? 2 : 1);

	const int width = (megadriv_vdp.regs[0x0c] & 1) ? 320 : 256;
	rectangle visarea;
	visarea.min_x = 0;
	visarea.max_x = width - 1;
	visarea.min_y = 0;
	visarea.max_y = md.visible_lines - 1;
	if (machine->primary_screen != nullptr)
		video_screen_configure(machine->primary_screen, width, md.visible_lines, &visarea,
		                       1000000000000000000LL / md.frames_per_second);

	if (md.scanline_timer != nullptr)
		timer_device_arm_once(md.scanline_timer, attotime_zero, 0);
}

/* ----- video ----- */

void megadriv_video_start(running_machine *machine)
{
	running_device *screen = machine->primary_screen;
	megadriv_vdp_video_start(machine, video_screen_get_width(screen), video_screen_get_height(screen));
	md.hpos_scale = 480;
}

uint32_t megadriv_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	if (megadriv_vdp.vdp_bitmap != nullptr)
		bitmap_copy_flip_scroll(bitmap, megadriv_vdp.vdp_bitmap, 0, 0, 0, 0, cliprect);
	return 0;
}

uint16_t megadriv_dma_source_read(running_machine *machine, uint32_t address)
{
	if (address < 0x400000)
	{
		// The low address bit is dropped, so an odd source reads the word containing it. ROM
		// addresses beyond the region give 0xffff.
		const uint32_t at = address & 0x3ffffe;
		return at < md.rom_size ? md.rom[at >> 1] : 0xffff;
	}
	// The 64 KB of work RAM repeat through this range: 0xE00000 and 0xFF0000 both reach its first
	// word.
	if (address >= 0xe00000 && address <= 0xffffff && md.work_ram != nullptr)
		return md.work_ram[(address & 0xfffe) >> 1];
	printf("DMA Read unmapped %06x\n", unsigned(address));
	return uint16_t(random_next(machine));
}

/* ----- the Z80's bus and reset ----- */

int megadriv_68k_has_z80_bus(void)
{
	return !md.z80bus.z80_owns_bus && !md.z80bus.z80_held_in_reset;
}

void megadriv_z80_run_state(running_machine *, void *, int32_t)
{
	if (md.z80 == nullptr)
		return;
	// Reset is tested before bus ownership, so a Z80 in reset stays suspended whoever owns the
	// bus. The YM2612 is reset along with it.
	if (md.z80bus.z80_held_in_reset)
	{
		device_call_reset(md.z80);
		cpu_add_suspend_reasons(md.z80, SUSPEND_BY_HALT, 1);
		if (md.ymsnd != nullptr)
			device_call_reset(md.ymsnd);
	}
	else if (md.z80bus.z80_owns_bus)
		cpu_clear_suspend_reasons(md.z80, SUSPEND_BY_HALT);
	else
		cpu_add_suspend_reasons(md.z80, SUSPEND_BY_HALT, 1);
}

void megadriv_68k_req_z80_bus(address_space *space, offs_t, uint16_t data, uint16_t mem_mask)
{
	// The register is inverted: writing 0x0100 takes the bus for the 68000 and writing 0 gives it
	// back. The flag changes at once, so the next 68000 access already sees it, while the CPU
	// itself follows in the scheduled call.
	md.z80bus.z80_owns_bus = 1 - control_bit(data, mem_mask);
	// In reset the Z80 is suspended anyway, so nothing is scheduled; the later release of reset
	// picks up the stored owner.
	if (!md.z80bus.z80_held_in_reset)
		schedule_z80_run_state(space->machine);
}

void megadriv_68k_req_z80_reset(address_space *space, offs_t, uint16_t data, uint16_t mem_mask)
{
	// Also inverted: 0 holds the Z80 in reset and 0x0100 releases it.
	md.z80bus.z80_held_in_reset = 1 - control_bit(data, mem_mask);
	schedule_z80_run_state(space->machine);
}

uint16_t megadriv_68k_check_z80_bus(address_space *space, offs_t, uint16_t mem_mask)
{
	// Zero means the 68000 may use the Z80's bus, the same condition as megadriv_68k_has_z80_bus.
	// A word read carries the answer in bit 8 and random values in the other bits.
	const uint16_t busy = (md.z80bus.z80_owns_bus || md.z80bus.z80_held_in_reset) ? 1 : 0;
	if (mem_mask == 0x00ff)
		return busy;
	return uint16_t((random_next(space->machine) & ~0x0100u) | busy << 8);
}

/* ----- the 68000's view of the Z80 side ----- */

uint16_t megadriv_68k_read_z80_ram(address_space *space, offs_t offset, uint16_t)
{
	if (!megadriv_68k_has_z80_bus() || md.z80bus.z80_ram == nullptr)
	{
		logerror("%06x: 68000 attempting to access Z80 (read) address space without bus\n", unsigned(pc_of(md.maincpu)));
		return uint16_t(random_next(space->machine));
	}
	// The offset counts words and Z80 RAM is bytes. The even Z80 address lands in the high half of
	// the word.
	const uint32_t o = (offset * 2) & 0x1fff;
	return uint16_t(md.z80bus.z80_ram[o] << 8 | md.z80bus.z80_ram[o + 1]);
}

void megadriv_68k_write_z80_ram(address_space *, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	if (!megadriv_68k_has_z80_bus() || md.z80bus.z80_ram == nullptr)
	{
		logerror("%06x: 68000 attempting to access Z80 (write) address space without bus\n", unsigned(pc_of(md.maincpu)));
		return;
	}
	const uint32_t o = (offset * 2) & 0x1fff;
	// Only one byte is stored, even for a word write: 0x1234 written to 0xA00000 puts 0x12 at Z80
	// address 0 and leaves address 1 alone.
	if (mem_mask == 0x00ff)
		md.z80bus.z80_ram[o + 1] = uint8_t(data);
	else
		md.z80bus.z80_ram[o] = uint8_t(data >> 8);
}

uint8_t megadriv_68k_YM2612_read(running_device *device, offs_t offset)
{
	if (!megadriv_68k_has_z80_bus())
	{
		logerror("%s: 68000 attempting to access YM2612 (read) without bus\n", describe_executing_cpu(device->machine));
		return 0;
	}
	return ym2612_r(device, offset & 3);
}

void megadriv_68k_YM2612_write(running_device *device, offs_t offset, uint8_t data)
{
	if (!megadriv_68k_has_z80_bus())
	{
		logerror("%s: 68000 attempting to access YM2612 (write) without bus\n", describe_executing_cpu(device->machine));
		return;
	}
	ym2612_w(device, offset & 3, data);
}

namespace {

void shift_bank_bit(uint32_t bit)
{
	// A nine-bit shift register holding address bits 15 to 23, filled lowest bit first. A full
	// selection takes nine writes: a 1 followed by eight 0s moves from bit 23 down to bit 15 and
	// selects 0x008000. The mask drops the bit pushed out at the bottom.
	md.z80bus.z80_bank_addr = ((md.z80bus.z80_bank_addr >> 1) | ((bit & 1) << 23)) & 0xff8000;
}

} // anonymous namespace

void megadriv_68k_z80_bank_write(address_space *, offs_t, uint16_t data, uint16_t)
{
	shift_bank_bit(data);
}

/* ----- the Z80's own map ----- */

void megadriv_z80_z80_bank_w(address_space *, offs_t, uint8_t data)
{
	shift_bank_bit(data);
}

uint8_t megadriv_z80_unmapped_read(address_space *, offs_t)
{
	return 0xff;
}

uint8_t megadriv_z80_vdp_read(address_space *space, offs_t offset)
{
	channel_printf_debug("megadriv_z80_vdp_read %02x\n", unsigned(offset));
	return uint8_t(random_next(space->machine));
}

void megadriv_z80_vdp_write(address_space *, offs_t offset, uint8_t data)
{
	switch (offset)
	{
	// The odd addresses 0x7F11 to 0x7F17 all reach the PSG.
	case 0x11: case 0x13: case 0x15: case 0x17:
		if (md.snsnd != nullptr)
			sn76496_w(md.snsnd, 0, data);
		break;
	default:
		channel_printf_debug("unhandled z80 vdp write %02x %02x\n", unsigned(offset), unsigned(data));
		break;
	}
}

uint8_t z80_read_68k_banked_data(address_space *space, offs_t offset)
{
	const uint32_t bank = md.z80bus.z80_bank_addr;
	const uint32_t full = bank + (offset & 0x7fff);
	// Banks are aligned to 32 KB and the offset stays below that, so testing the bank alone is
	// enough; the full address cannot cross into the next range.
	if (bank < 0x400000)
		return rom_byte(full);
	// the 32X cartridge windows, as the 68000 reads them (words held in host order)
	if (md.has_32x && bank >= 0x880000 && bank <= 0x9fffff)
	{
		const uint8_t *gamecart = memory_region_base(space->machine, "gamecart");
		const uint32_t length = memory_region_size(space->machine, "gamecart");
		// 0x880000 shows the first 512 KB of the cartridge, and 0x900000 a 1 MB page chosen by the
		// low two bits of a15104. With page 2, address 0x912345 becomes 0x212345.
		const uint32_t at = bank < 0x900000 ? full - 0x880000 : ((megadriv_32x.a15104 & 3u) << 20) + (full - 0x900000);
		// The exclusive-or swaps the bytes within each word, because the region holds 16-bit words
		// in little-endian host order.
		if (gamecart != nullptr && at < length)
			return gamecart[at ^ 1];
	}
	printf("unhandled z80 bank read, gen.z80_bank_addr %08x\n", unsigned(bank));
	return 0;
}

void z80_write_68k_banked_data(address_space *, offs_t offset, uint8_t data)
{
	const uint32_t full = md.z80bus.z80_bank_addr + (offset & 0x7fff);
	if (full >= 0xe00000 && full <= 0xffffff)
	{
		if (md.work_ram == nullptr)
			return;
		uint16_t &word = md.work_ram[(full & 0xffff) >> 1];
		// Replaces one half of the word and keeps the other; an even address is the high byte, as
		// the 68000 sees it.
		word = (full & 1) ? uint16_t((word & 0xff00) | data) : uint16_t((word & 0x00ff) | data << 8);
	}
	else if (full == 0xc00011 && md.snsnd != nullptr)
		sn76496_w(md.snsnd, 0, data);
}

/* ----- maps ----- */

// clang-format off
ADDRESS_MAP_START(megadriv_68k_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x3fffff) AM_ROM
	AM_RANGE(0xa00000, 0xa01fff) AM_READWRITE(megadriv_68k_read_z80_ram, megadriv_68k_write_z80_ram)
	AM_RANGE(0xa02000, 0xa03fff) AM_WRITE(megadriv_68k_write_z80_ram)
	AM_RANGE(0xa04000, 0xa04003) AM_DEVREADWRITE_BITS("ymsnd", megadriv_68k_YM2612_read, megadriv_68k_YM2612_write, 8, 0x03)
	AM_RANGE(0xa06000, 0xa06001) AM_WRITE(megadriv_68k_z80_bank_write)
	AM_RANGE(0xa10000, 0xa1001f) AM_READWRITE(megadriv_68k_io_read, megadriv_68k_io_write)
	AM_RANGE(0xa11100, 0xa11101) AM_READWRITE(megadriv_68k_check_z80_bus, megadriv_68k_req_z80_bus)
	AM_RANGE(0xa11200, 0xa11201) AM_WRITE(megadriv_68k_req_z80_reset)
	AM_RANGE(0xc00000, 0xc0001f) AM_READWRITE(megadriv_vdp_r, megadriv_vdp_w)
	AM_RANGE(0xd00000, 0xd0001f) AM_READWRITE(megadriv_vdp_r, megadriv_vdp_w)
	AM_RANGE(0xe00000, 0xe0ffff) AM_RAM AM_MIRROR(0x1f0000) AM_BASE(&megadriv_console.work_ram)
ADDRESS_MAP_END

ADDRESS_MAP_START(megadriv_z80_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_READWRITE_BANK("bank1") AM_MIRROR(0x2000)
	AM_RANGE(0x4000, 0x4003) AM_DEVREADWRITE("ymsnd", ym2612_r, ym2612_w)
	AM_RANGE(0x6000, 0x6001) AM_WRITE(megadriv_z80_z80_bank_w)
	AM_RANGE(0x6100, 0x7eff) AM_READ(megadriv_z80_unmapped_read)
	AM_RANGE(0x7f00, 0x7fff) AM_READWRITE(megadriv_z80_vdp_read, megadriv_z80_vdp_write)
	AM_RANGE(0x8000, 0xffff) AM_READWRITE(z80_read_68k_banked_data, z80_write_68k_banked_data)
ADDRESS_MAP_END

ADDRESS_MAP_START(megadriv_z80_io_map, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x0000, 0x00ff) AM_NOP
ADDRESS_MAP_END
// clang-format on

/* ----- configurations ----- */

#define MEGADRIV_CONSOLE(m68k_clock, z80_clock, fps) \
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, m68k_clock) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, megadriv_68k_map) \
	MCONFIG_CPU_ADD("genesis_snd_z80", z80_get_info, z80_clock) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, megadriv_z80_map) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, megadriv_z80_io_map) \
	MCONFIG_MACHINE_START(megadriv_machine_start) \
	MCONFIG_MACHINE_RESET(megadriv_machine_reset) \
	MCONFIG_TIMER_ADD("frame_timer", megadriv_frame_tick) \
	MCONFIG_TIMER_ADD("scanline_timer", megadriv_scanline_tick) \
	MCONFIG_TIMER_ADD("render_timer", megadriv_vdp_render_line) \
	MCONFIG_TIMER_ADD("irq6_timer", megadriv_irq6_tick) \
	MCONFIG_TIMER_ADD("irq4_timer", megadriv_irq4_tick) \
	MCONFIG_SCREEN_ADD("megadriv", RASTER) \
	MCONFIG_SCREEN_REFRESH_RATE(fps) \
	MCONFIG_SCREEN_VBLANK_TIME(0) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB15) \
	MCONFIG_SCREEN_SIZE(512, 512) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 223) \
	MCONFIG_PALETTE_LENGTH(512) \
	MCONFIG_VIDEO_START(megadriv_video_start) \
	MCONFIG_VIDEO_UPDATE(megadriv_video_update) \
	MCONFIG_VIDEO_EOF(megadriv_frame_end) \
	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0) \
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0) \
	MCONFIG_SOUND_ADD("ymsnd", SOUND_YM2612, m68k_clock) \
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 0.50) \
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 0.50) \
	MCONFIG_SOUND_ADD("snsnd", SOUND_SMSIII, z80_clock) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "lspeaker", 0.25) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "rspeaker", 0.25)

MCONFIG_START(megadriv_console_ntsc)
	MEGADRIV_CONSOLE(NTSC_68K_CLOCK, NTSC_Z80_CLOCK, 60)
MCONFIG_END

MCONFIG_START(megadriv_console_pal)
	MEGADRIV_CONSOLE(PAL_68K_CLOCK, PAL_Z80_CLOCK, 50)
MCONFIG_END

/* ----- the add-on consoles ----- */

// The DSP's maps; the SVP glue installs its registers and speed-up at set-up.
// clang-format off
ADDRESS_MAP_START(megadriv_svp_program_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0x03ff) AM_READ_BANK("bank3")
	AM_RANGE(0x0400, 0xffff) AM_READ_BANK("bank4")
ADDRESS_MAP_END

ADDRESS_MAP_START(megadriv_svp_io_map, ADDRESS_SPACE_IO, 16)
	AM_RANGE(0x0, 0xf) AM_NOP
ADDRESS_MAP_END

// clang-format on

namespace {
// The two configurations differ only in the first field, 0 for the master and 1 for the slave.
const sh2_config megadriv_sh2_master = { 0, nullptr };
const sh2_config megadriv_sh2_slave = { 1, nullptr };
} // anonymous namespace

// The "svp" tag is what megadriv_init_common looks up to decide whether to run the SVP set-up, so
// the two names must stay the same.
MCONFIG_START(megadriv_console_svp)
	MEGADRIV_CONSOLE(NTSC_68K_CLOCK, NTSC_Z80_CLOCK, 60)
	MCONFIG_CPU_ADD("svp", ssp1601_get_info, 23011359)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, megadriv_svp_program_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, megadriv_svp_io_map)
MCONFIG_END

MCONFIG_START(megadriv_console_32x)
	MEGADRIV_CONSOLE(NTSC_68K_CLOCK, NTSC_Z80_CLOCK, 60)
	MCONFIG_CPU_ADD("32x_master_sh2", sh2drc_get_info, 23011360)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, megadriv_32x_master_map)
	MCONFIG_DEVICE_CONFIG(megadriv_sh2_master)
	MCONFIG_CPU_ADD("32x_slave_sh2", sh2drc_get_info, 23011360)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, megadriv_32x_slave_map)
	MCONFIG_DEVICE_CONFIG(megadriv_sh2_slave)
	MCONFIG_QUANTUM_TIME(555555)
MCONFIG_END
