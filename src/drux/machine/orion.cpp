// orion.cpp - the Orion machines' memory banking, ROM disk, floppy latch,
// speaker, AY and RTC ports, frame interrupt, start and reset.
#include "drux/machine/orion.h"

#include "drux/devices/druxram.h"
#include "drux/machine/radio86kb.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpuexec.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/mc146818.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/speaker.h"
#include "emu/video.h"

// Maps the address windows of three Orion variants onto RAM pages, ROM and device handlers, and
// routes their ports to shared chips. They all keep their registers in this one global. On the Z80
// card and the Pro, a banking write stores its register first and then rebuilds the whole map from
// the stored values, while the 8080 machine only moves one bank pointer. The Pro's reset uses that
// same rebuild; the other two place their starting banks by hand. Floppy, PPI and sound handlers
// serve both memory pages and I/O ports, so port code passes them page-relative offsets.
orion_variables orion;

namespace {

// These are offsets into the "maincpu" region, not CPU addresses; bank pointers and the ROM disk
// read add them to region_base().
const uint32_t MONITOR = 0xf800;
const uint32_t ROM_DISK = 0x10000;
const uint32_t PRO_ROM1 = 0x20000;
const uint32_t PRO_ROM2 = 0x22000;

// The RAM is one flat block. Page n starts at n * 0x10000 and a 16 KB segment n at n * 0x4000, so
// segment 5 is the second quarter of page 1 (0x14000).
uint8_t *ram_base(running_machine *machine)
{
	return druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
}

uint8_t *region_base(running_machine *machine)
{
	return memory_region_base(machine, "maincpu");
}

address_space *program(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

// A machine without a "speaker" device is accepted: the level is then dropped.
void set_speaker(running_machine *machine, int level)
{
	running_device *speaker = machine_find_device(machine, "speaker");
	if (speaker != nullptr)
		speaker_level_w(speaker, level);
}

running_device *ay(running_machine *machine)
{
	return machine_find_device(machine, "ay8912");
}

// Passes null for the write side, which leaves whatever already handles writes in the range.
// install_write() does the reverse, so one range can read from a bank and write to a register.
void install_read(address_space *space, offs_t start, offs_t end, space_read8_handler r, const char *name)
{
	memory_install_handler8(space, start, end, 0, 0, r, name, nullptr, nullptr, 0);
}

void install_write(address_space *space, offs_t start, offs_t end, space_write8_handler w, const char *name)
{
	memory_install_handler8(space, start, end, 0, 0, nullptr, nullptr, w, name, 0);
}

// The macros exist to turn the handler's own name into the string that is registered with it.
#define READ(space, start, end, r) install_read(space, start, end, r, #r)
#define WRITE(space, start, end, w) install_write(space, start, end, w, #w)

// The keyboard and ROM-disk PPIs at F400-F5FF.
void install_ppis(address_space *space)
{
	READ(space, 0xf400, 0xf4ff, orion128_system_r);
	WRITE(space, 0xf400, 0xf4ff, orion128_system_w);
	READ(space, 0xf500, 0xf5ff, orion128_romdisk_r);
	WRITE(space, 0xf500, 0xf5ff, orion128_romdisk_w);
}

// The I/O page of the Z80 card over F400-FFFF (reads of F800-FFFF stay on
// bank 5, F600-F6FF stays on bank 4).
void orionz80_install_io_page(address_space *space)
{
	// Later installs replace earlier ones over the same addresses, so this must run after any bank
	// covering F400-FFFF has been set up.
	install_ppis(space);
	READ(space, 0xf700, 0xf7ff, orionz80_floppy_rtc_r);
	WRITE(space, 0xf700, 0xf7ff, orionz80_floppy_rtc_w);
	WRITE(space, 0xf800, 0xf8ff, orion128_video_mode_w);
	WRITE(space, 0xf900, 0xf9ff, orionz80_memory_page_w);
	WRITE(space, 0xfa00, 0xfaff, orion128_video_page_w);
	WRITE(space, 0xfb00, 0xfbff, orionz80_dispatcher_w);
	// Only writes are unmapped here; reads of FC00-FEFF still come from bank 5.
	memory_unmap_range(space, 0xfc00, 0xfeff, 0, 0, 0, 1, 0);
	WRITE(space, 0xff00, 0xffff, orionz80_sound_w);
}

// Rebuilds the card's map from orionz80_memory_page and orionz80_dispatcher, so both must hold
// their new values before the call. Every write to either register ends here, even when the value
// is unchanged.
void orionz80_switch_bank(running_machine *machine)
{
	address_space *space = program(machine);
	uint8_t *ram = ram_base(machine);
	const uint32_t page = uint32_t(orion.orionz80_memory_page) * 0x10000;
	// Reset leaves writes to 0000-3FFF unmapped while the monitor shows there. Installing the bank
	// again makes the window writable RAM from the first switch on.
	memory_install_bank(space, 0x0000, 0x3fff, 0, 0, nullptr, "bank1");
	// Bit 7 set makes 0000-3FFF follow the selected page. Clear, the low four bits choose one of
	// the first sixteen 16 KB segments: dispatcher 0x05 gives 5 * 0x4000 = 0x14000, whatever the
	// page register holds.
	if (orion.orionz80_dispatcher & 0x80)
		memory_set_bankptr(machine, "bank1", ram + page);
	else
		memory_set_bankptr(machine, "bank1", ram + uint32_t(orion.orionz80_dispatcher & 0x0f) * 0x4000);
	memory_set_bankptr(machine, "bank2", ram + page + 0x4000);
	// With bit 5 clear, F000-F3FF stays on page 0 and the monitor stays readable at F800, so code
	// there survives a change of page.
	if ((orion.orionz80_dispatcher & 0x20) == 0)
	{
		orionz80_install_io_page(space);
		memory_set_bankptr(machine, "bank3", ram + 0xf000);
		memory_set_bankptr(machine, "bank5", region_base(machine) + MONITOR);
	}
	else
	{
		memory_set_bankptr(machine, "bank3", ram + page + 0xf000);
		memory_set_bankptr(machine, "bank4", ram + page + 0xf400);
		memory_set_bankptr(machine, "bank5", ram + page + 0xf800);
	}
}

// Rebuilds all eight windows from the Pro's registers. Registers are stored unmasked and cut to
// size here: pages to 0-7 and RAM segments to 0-31, which keeps every RAM pointer within 512 KB.
void orionpro_bank_switch(running_machine *machine)
{
	address_space *space = program(machine);
	uint8_t *ram = ram_base(machine);
	uint8_t *rom = region_base(machine);
	const uint8_t d = orion.orionpro_dispatcher;
	// Bit 7 of the dispatcher picks which page register counts, so a write to the other one is
	// remembered but does not move the page until the bit changes.
	const uint32_t page = uint32_t(((d & 0x80) ? orion.orionpro_128_page : orion.orionpro_page) & 7) * 0x10000;

	static const struct { offs_t start, end; const char *tag; } windows[8] = {
		{ 0x0000, 0x1fff, "bank1" }, { 0x2000, 0x3fff, "bank2" }, { 0x4000, 0x7fff, "bank3" },
		{ 0x8000, 0xbfff, "bank4" }, { 0xc000, 0xefff, "bank5" }, { 0xf000, 0xf3ff, "bank6" },
		{ 0xf400, 0xf7ff, "bank7" }, { 0xf800, 0xffff, "bank8" },
	};
	// An earlier pass may have left ROM windows without writes or handlers over F400-FFFF. Putting
	// plain banks everywhere first clears that, and the steps below then cut out their exceptions;
	// in the opposite order the banks would cover them.
	for (const auto &w : windows)
		memory_install_bank(space, w.start, w.end, 0, 0, nullptr, w.tag);

	const uint32_t s0 = uint32_t(orion.orionpro_ram0_segment & 0x1f) * 0x4000;
	// Banks 1 and 2 are the two 8 KB halves of one 16 KB window. With bit 0 set and segment 3,
	// they point at 0xC000 and 0xE000 of RAM.
	memory_set_bankptr(machine, "bank1", ram + ((d & 0x01) ? s0 : page));
	memory_set_bankptr(machine, "bank2", ram + ((d & 0x01) ? s0 : page) + 0x2000);
	// ROM 1 overrides the RAM choice made above for the lower half only. Writes are unmapped so
	// that a program cannot alter the ROM image through the bank.
	if (d & 0x10)
	{
		memory_unmap_range(space, 0x0000, 0x1fff, 0, 0, 0, 1, 0);
		memory_set_bankptr(machine, "bank1", rom + PRO_ROM1);
	}
	// ROM 2 covers the upper half independently of ROM 1, in 8 KB segments: segment 3 reads from
	// 0x22000 + 3 * 0x2000 = 0x28000.
	if (d & 0x08)
	{
		memory_unmap_range(space, 0x2000, 0x3fff, 0, 0, 0, 1, 0);
		memory_set_bankptr(machine, "bank2", rom + PRO_ROM2 + uint32_t(orion.orionpro_rom2_segment & 7) * 0x2000);
	}
	// A segment fills this window from its own start, while the page supplies the part at the same
	// address. Segment 5 gives 0x14000; page 2 gives 0x24000.
	memory_set_bankptr(machine, "bank3",
	                   ram + ((d & 0x02) ? uint32_t(orion.orionpro_ram1_segment & 0x1f) * 0x4000 : page + 0x4000));
	memory_set_bankptr(machine, "bank4",
	                   ram + ((d & 0x04) ? uint32_t(orion.orionpro_ram2_segment & 0x1f) * 0x4000 : page + 0x8000));
	memory_set_bankptr(machine, "bank5", ram + page + 0xc000);
	// Bit 7 lays the I/O page over F400-FFFF. Bank 7 gets no pointer in this branch because
	// handlers and the unmapped F600 block cover all of F400-F7FF, and reads of F800-FFFF come
	// from page 0 RAM.
	if (d & 0x80)
	{
		memory_set_bankptr(machine, "bank6", ram + 0xf000);
		install_ppis(space);
		memory_unmap_range(space, 0xf600, 0xf6ff, 0, 0, 1, 1, 0);
		READ(space, 0xf700, 0xf7ff, orion128_floppy_r);
		WRITE(space, 0xf700, 0xf7ff, orion128_floppy_w);
		WRITE(space, 0xf800, 0xf8ff, orion128_video_mode_w);
		WRITE(space, 0xf900, 0xf9ff, orionpro_memory_page_w);
		WRITE(space, 0xfa00, 0xfaff, orion128_video_page_w);
		memory_unmap_range(space, 0xfb00, 0xfeff, 0, 0, 0, 1, 0);
		WRITE(space, 0xff00, 0xffff, orionz80_sound_w);
		memory_set_bankptr(machine, "bank8", ram + 0xf800);
	}
	else
	{
		// Bit 6 pins F000-FFFF to page 0, so this area stays put while orionpro_page moves the
		// windows below it.
		const uint32_t top = (d & 0x40) ? 0 : page;
		memory_set_bankptr(machine, "bank6", ram + top + 0xf000);
		memory_set_bankptr(machine, "bank7", ram + top + 0xf400);
		memory_set_bankptr(machine, "bank8", ram + top + 0xf800);
	}
}

#undef READ
#undef WRITE

void reset_screen(running_machine *machine)
{
	orion.video_width = 48;
	orion_set_video_width(machine, false);
}

} // namespace

/* ----- the PPIs, the ROM disk and the floppy ----- */

uint8_t orion128_system_r(address_space *space, offs_t offset)
{
	// The PPI has four registers, so masking the offset repeats them through the whole 256-byte
	// page: F404 reads the same register as F400.
	return i8255a_r(machine_find_device(space->machine, "ppi8255_2"), offset & 3);
}

void orion128_system_w(address_space *space, offs_t offset, uint8_t data)
{
	i8255a_w(machine_find_device(space->machine, "ppi8255_2"), offset & 3, data);
}

uint8_t orion128_romdisk_r(address_space *space, offs_t offset)
{
	return i8255a_r(machine_find_device(space->machine, "ppi8255_1"), offset & 3);
}

void orion128_romdisk_w(address_space *space, offs_t offset, uint8_t data)
{
	i8255a_w(machine_find_device(space->machine, "ppi8255_1"), offset & 3, data);
}

uint8_t orion_romdisk_porta_r(running_device *device, uint32_t)
{
	// Port C gives the high byte and port B the low byte: 0x12 and 0x34 read region offset
	// 0x11234. The largest address, 0x1FFFF, ends just below ROM 1.
	return region_base(device->machine)[ROM_DISK + uint32_t(orion.romdisk_hi) * 256 + orion.romdisk_lo];
}

void orion_romdisk_portb_w(running_device *, uint32_t, uint8_t data) { orion.romdisk_lo = data; }
void orion_romdisk_portc_w(running_device *, uint32_t, uint8_t data) { orion.romdisk_hi = data; }

// The level is fixed: no register feeds it, and the floppy control latch carries only side and
// drive.
int orion_wd17xx_dden_r(running_device *)
{
	return 1;
}

uint8_t orion128_floppy_r(address_space *space, offs_t offset)
{
	running_device *fdc = machine_find_device(space->machine, "wd1793");
	// The four controller registers appear at 00-03 and again at 10-13; other offsets read 0xFF
	// without touching the controller.
	switch (offset)
	{
		case 0x00: case 0x10: return wd17xx_status_r(fdc, 0);
		case 0x01: case 0x11: return wd17xx_track_r(fdc, 0);
		case 0x02: case 0x12: return wd17xx_sector_r(fdc, 0);
		case 0x03: case 0x13: return wd17xx_data_r(fdc, 0);
		default: return 0xff;
	}
}

void orion128_floppy_w(address_space *space, offs_t offset, uint8_t data)
{
	running_device *fdc = machine_find_device(space->machine, "wd1793");
	switch (offset)
	{
		case 0x00: case 0x10: wd17xx_command_w(fdc, 0, data); break;
		case 0x01: case 0x11: wd17xx_track_w(fdc, 0, data); break;
		case 0x02: case 0x12: wd17xx_sector_w(fdc, 0, data); break;
		case 0x03: case 0x13: wd17xx_data_w(fdc, 0, data); break;
		case 0x04: case 0x14: case 0x20:
			// Bit 4 is inverted: set means side 0, clear means side 1. So 0x11 selects drive 1,
			// side 0, and 0x01 selects drive 1, side 1.
			wd17xx_set_side(fdc, (data & 0x10) ? 0 : 1);
			wd17xx_set_drive(fdc, data & 3);
			break;
		default: break;
	}
}

/* ----- the 8080 machines ----- */

void orion128_memory_page_w(address_space *space, offs_t, uint8_t data)
{
	// Reset stores 0xFF, which no masked page equals, so a first write of 0 still gets through and
	// replaces the monitor in bank 1 with RAM.
	if (data == orion.orion128_memory_page)
		return;
	memory_set_bankptr(space->machine, "bank1", ram_base(space->machine) + uint32_t(data & 3) * 0x10000);
	orion.orion128_memory_page = data & 3;
}

void orion128_machine_start(running_machine *)
{
	orion.video_mode_mask = 7;
}

void orion128_machine_reset(running_machine *machine)
{
	orion.video_page = 0;
	orion.video_mode = 0;
	// Marks that no RAM page is selected yet. The monitor is mapped at address 0, where the CPU
	// starts, until orion128_memory_page_w() selects one.
	orion.orion128_memory_page = 0xff;
	memory_set_bankptr(machine, "bank1", region_base(machine) + MONITOR);
	memory_set_bankptr(machine, "bank2", ram_base(machine) + 0xf000);
	reset_screen(machine);
	radio86_init_keyboard(machine);
}

/* ----- the Z80 card ----- */

void orionz80_memory_page_w(address_space *space, offs_t, uint8_t data)
{
	orion.orionz80_memory_page = data & 7;
	orionz80_switch_bank(space->machine);
}

void orionz80_dispatcher_w(address_space *space, offs_t, uint8_t data)
{
	orion.orionz80_dispatcher = data;
	orionz80_switch_bank(space->machine);
}

// Each write flips between silence and the written value: after 0x01 the level is 1, and the next
// write returns it to 0 whatever its data. Writing 0 while silent changes nothing.
void orionz80_sound_w(address_space *space, offs_t, uint8_t data)
{
	if (orion.orion_speaker != 0)
	{
		orion.orion_speaker = 0;
		set_speaker(space->machine, 0);
	}
	else
	{
		orion.orion_speaker = data;
		set_speaker(space->machine, data);
	}
}

uint8_t orionz80_floppy_rtc_r(address_space *space, offs_t offset)
{
	// Offsets 60-6F belong to the clock and never reach the floppy. Only 60 and 61 are its ports;
	// the rest of the block reads 0.
	if (offset >= 0x60 && offset <= 0x6f)
		return offset <= 0x61 ? mc146818_port_r(space, offset - 0x60) : 0;
	return orion128_floppy_r(space, offset);
}

void orionz80_floppy_rtc_w(address_space *space, offs_t offset, uint8_t data)
{
	if (offset >= 0x60 && offset <= 0x6f)
	{
		if (offset <= 0x61)
			mc146818_port_w(space, offset - 0x60, data);
		return;
	}
	orion128_floppy_w(space, offset, data);
}

uint8_t orionz80_io_r(address_space *space, offs_t offset)
{
	// The sound chip is decoded on all 16 address bits, so the low byte FD alone is not enough.
	if (offset == 0xfffd)
		return ay8910_r(ay(space->machine), 0);
	return 0xff;
}

void orionz80_io_w(address_space *space, offs_t offset, uint8_t data)
{
	// The first switch looks only at the low byte, as if the upper address lines were not
	// connected. The second needs the full address; its low byte FD has no case above, so one
	// write never triggers both.
	switch (offset & 0xff)
	{
		case 0xf8: orion128_video_mode_w(space, 0, data); break;
		case 0xf9: orionz80_memory_page_w(space, 0, data); break;
		case 0xfa: orion128_video_page_w(space, 0, data); break;
		case 0xfb: orionz80_dispatcher_w(space, 0, data); break;
		// Bit 4 drives the speaker directly and leaves orion_speaker alone, so the toggle on port
		// FF keeps its own idea of the level.
		case 0xfe: set_speaker(space->machine, (data >> 4) & 1); break;
		case 0xff: orionz80_sound_w(space, 0, data); break;
		default: break;
	}
	switch (offset)
	{
		case 0xbffd: case 0xbefd: ay8910_data_w(ay(space->machine), 0, data); break;
		case 0xfffd: ay8910_address_w(ay(space->machine), 0, data); break;
		default: break;
	}
}

void orionz80_interrupt(running_device *device)
{
	// Reset clears the dispatcher, so no interrupt is raised until a program sets bit 6. HOLD_LINE
	// keeps the request up until the CPU accepts it.
	if (orion.orionz80_dispatcher & 0x40)
		cpu_queue_input_line(device, 0, HOLD_LINE);
}

void orionz80_machine_start(running_machine *machine)
{
	mc146818_init(machine, MC146818_IGNORE_CENTURY);
	orion.video_mode_mask = 7;
}

void orionz80_machine_reset(running_machine *machine)
{
	address_space *space = program(machine);
	uint8_t *ram = ram_base(machine);
	memory_unmap_range(space, 0x0000, 0x3fff, 0, 0, 0, 1, 0);
	memory_install_bank(space, 0x4000, 0xefff, 0, 0, nullptr, "bank2");
	memory_install_bank(space, 0xf000, 0xf3ff, 0, 0, nullptr, "bank3");
	orionz80_install_io_page(space);
	// The starting banks are set by hand: orionz80_switch_bank() with a zero dispatcher would put
	// RAM at 0000, where the Z80 begins, instead of the monitor.
	memory_set_bankptr(machine, "bank1", region_base(machine) + MONITOR);
	memory_set_bankptr(machine, "bank2", ram + 0x4000);
	memory_set_bankptr(machine, "bank3", ram + 0xf000);
	// F600-F6FF reads and writes page-0 RAM until the dispatcher first
	// hands F000-FFFF to the current page.
	memory_set_bankptr(machine, "bank4", ram + 0xf400);
	memory_set_bankptr(machine, "bank5", region_base(machine) + MONITOR);
	orion.video_page = 0;
	orion.video_mode = 0;
	orion.orionz80_memory_page = 0;
	orion.orionz80_dispatcher = 0;
	orion.orion_speaker = 0;
	reset_screen(machine);
	radio86_init_keyboard(machine);
}

/* ----- the Orion Pro ----- */

uint8_t orionpro_io_r(address_space *space, offs_t offset)
{
	if (offset == 0xfffd)
		return ay8910_r(ay(space->machine), 0);
	const uint8_t port = offset & 0xff;
	switch (port)
	{
		case 0x00: return 0x56;
		// The registers read back exactly as written, including bits the banking ignores: 0xFF
		// written to port 04 reads as 0xFF although segment 31 is mapped.
		case 0x04: return orion.orionpro_ram0_segment;
		case 0x05: return orion.orionpro_ram1_segment;
		case 0x06: return orion.orionpro_ram2_segment;
		case 0x08: return orion.orionpro_page;
		case 0x09: return orion.orionpro_rom2_segment;
		case 0x0a: return orion.orionpro_dispatcher;
		case 0x10: case 0x11: case 0x12: case 0x13: return orion128_floppy_r(space, port - 0x10);
		case 0x18: case 0x19: case 0x1a: case 0x1b: return orion128_system_r(space, port - 0x18);
		case 0x28: case 0x29: case 0x2a: case 0x2b: return orion128_romdisk_r(space, port - 0x28);
		default: return 0xff;
	}
}

void orionpro_io_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	const uint8_t port = offset & 0xff;
	switch (port)
	{
		case 0x04: orion.orionpro_ram0_segment = data; orionpro_bank_switch(machine); break;
		case 0x05: orion.orionpro_ram1_segment = data; orionpro_bank_switch(machine); break;
		case 0x06: orion.orionpro_ram2_segment = data; orionpro_bank_switch(machine); break;
		case 0x08: orion.orionpro_page = data; orionpro_bank_switch(machine); break;
		case 0x09: orion.orionpro_rom2_segment = data; orionpro_bank_switch(machine); break;
		case 0x0a: orion.orionpro_dispatcher = data; orionpro_bank_switch(machine); break;
		case 0x10: case 0x11: case 0x12: case 0x13: orion128_floppy_w(space, port - 0x10, data); break;
		// The control latch is write-only on this machine's ports; port 14 has no case in
		// orionpro_io_r() and reads 0xFF.
		case 0x14: orion128_floppy_w(space, 0x04, data); break;
		case 0x18: case 0x19: case 0x1a: case 0x1b: orion128_system_w(space, port - 0x18, data); break;
		case 0x28: case 0x29: case 0x2a: case 0x2b: orion128_romdisk_w(space, port - 0x28, data); break;
		case 0xf8: orion128_video_mode_w(space, 0, data); break;
		// Does the same as orionpro_memory_page_w(), which serves F900-F9FF while the I/O page is
		// mapped.
		case 0xf9: orion.orionpro_128_page = data; orionpro_bank_switch(machine); break;
		case 0xfa: orion128_video_page_w(space, 0, data); break;
		case 0xfc: orion.pseudo_color = data; break;
		case 0xfe: set_speaker(machine, (data >> 4) & 1); break;
		case 0xff: orionz80_sound_w(space, 0, data); break;
		default: break;
	}
	switch (offset)
	{
		case 0xbffd: case 0xbefd: ay8910_data_w(ay(machine), 0, data); break;
		case 0xfffd: ay8910_address_w(ay(machine), 0, data); break;
		default: break;
	}
}

void orionpro_memory_page_w(address_space *space, offs_t, uint8_t data)
{
	orion.orionpro_128_page = data;
	orionpro_bank_switch(space->machine);
}

void orionpro_machine_reset(running_machine *machine)
{
	radio86_init_keyboard(machine);
	orion.video_page = 0;
	orion.video_mode = 0;
	orion.orionpro_ram0_segment = orion.orionpro_ram1_segment = orion.orionpro_ram2_segment = 0;
	orion.orionpro_page = orion.orionpro_128_page = orion.orionpro_rom2_segment = 0;
	// 0x50 sets bits 4 and 6: ROM 1 shows at 0000 for the CPU to start in, and F000-FFFF is page 0
	// RAM with the I/O page off. All registers must be set before the rebuild that follows.
	orion.orionpro_dispatcher = 0x50;
	orionpro_bank_switch(machine);
	orion.orion_speaker = 0;
	// The Pro keeps five mode bits where the other machines keep three, and sets the mask at reset
	// instead of in a start routine.
	orion.video_mode_mask = 0x1f;
	orion.pseudo_color = 0;
	reset_screen(machine);
}
