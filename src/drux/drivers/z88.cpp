// z88.cpp - the Cambridge Z88: the record, its maps, keyboard, ROM set and
// the BLINK gate array.
#include "drux/drivers/z88.h"

#include "drux/devices/druxram.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

#define Z88_CLOCK 3276800
// Must match the load address in the ROM set: each BIOS choice puts its 0x20000 bytes at 0x10000
// of the region.
#define Z88_ROM_BASE 0x10000
#define Z88_SEGMENT 0x4000
// The number that pairs the CPU's wait in the key port read with the wake-up in the clock
// callback; both sides have to use the same one.
#define Z88_SNOOZE_TRIGGER 2

// Bits of three registers: COM_ for port B0, INT_ for writes to B1, STA_ for reads of B1. The time
// bit differs between the last two, 0x02 as an enable and 0x01 as a status, so the two registers
// can't simply be ANDed for it.
enum
{
	COM_RAMS = 0x04,
	COM_RESTIM = 0x10,
	COM_SPEAKER = 0x40,
	COM_SRUN = 0x80,
	INT_GINT = 0x01,
	INT_TIME = 0x02,
	INT_KWAIT = 0x80,
	STA_TIME = 0x01,
	STA_KEY = 0x04
};

// Shared by the ports, the clock and the video code, which gets it through z88_get_blink. Reset
// zeroes it in place, so a pointer to it stays good across resets.
static z88_blink blink;

// The memory the banks show when a segment has none: reads give FF and
// writes land in the sink.
static uint8_t z88_empty[Z88_SEGMENT], z88_sink[Z88_SEGMENT];

static uint8_t *z88_rom(running_machine *machine)
{
	return memory_region_base(machine, "maincpu") + Z88_ROM_BASE;
}

static running_device *z88_ram(running_machine *machine)
{
	return machine_find_device(machine, RAM_DEFAULT_TAG);
}

z88_blink *z88_get_blink()
{
	return &blink;
}

// Turns an address in the BLINK's own space into a host pointer. ROM repeats every 128K below
// 0x80000, so 0x20010 gives ROM offset 0x10. RAM starts at 0x80000, which is bank 0x20 of 16K, and
// repeats by its size: 0xA4000 gives RAM offset 0x24000. The mask with size - 1 needs a RAM size
// that is a power of two. The pointer is good for its own address; running on from it doesn't
// follow the wrap.
const uint8_t *z88_lcd_memory(running_machine *machine, uint32_t address)
{
	if (address < 0x80000)
		return z88_rom(machine) + (address & 0x1ffff);
	running_device *ram = z88_ram(machine);
	return druxram_get_ptr(ram) + ((address - 0x80000) & 0x1fffff & (druxram_get_size(ram) - 1));
}

/* ----- banking ----- */

static const char *const z88_read_banks[5] = { "bank1", "bank2", "bank3", "bank4", "bank5" };
static const char *const z88_write_banks[5] = { "bank6", "bank7", "bank8", "bank9", "bank10" };

// Bank slot k (0 the low half of segment 0, 1 its high half, 2-4 segments 1-3).
static void z88_set_slot(running_machine *machine, int k, uint8_t *read, uint8_t *write)
{
	memory_set_bankptr(machine, z88_read_banks[k], read);
	memory_set_bankptr(machine, z88_write_banks[k], write);
}

// Points one 16K segment at the bank in its register. Banks 00-1F are the eight ROM pages
// repeated, so bank 09 shows page 1; 20-9F are RAM, so bank 25 starts at 5*0x4000 = 0x14000; A0
// and up are empty. Call it after any change to sr, or to RAMS for segment 0, as the CPU goes on
// using the old pointers until then.
static void z88_map_segment(running_machine *machine, int segment)
{
	const uint8_t bank = blink.sr[segment];
	uint8_t *read, *write;
	if (bank < 0x20)
	{
		read = z88_rom(machine) + (bank & 7) * Z88_SEGMENT;
		write = z88_sink;
	}
	else if (bank < 0xa0)
	{
		running_device *ram = z88_ram(machine);
		const uint32_t offset = uint32_t(bank - 0x20) * Z88_SEGMENT;
		// A bank past the fitted RAM becomes null here and is treated as empty just below. With
		// the default 2M all 0x80 RAM banks are present.
		read = write = offset < druxram_get_size(ram) ? druxram_get_ptr(ram) + offset : nullptr;
		if (read == nullptr)
		{
			read = z88_empty;
			write = z88_sink;
		}
	}
	else
	{
		read = z88_empty;
		write = z88_sink;
	}
	// Segments 1-3 take one slot each, so segment 2 goes to slot 3. Segment 0 is split into two 8K
	// slots, because its register governs only 2000-3FFF; the low half depends on RAMS alone.
	if (segment != 0)
	{
		z88_set_slot(machine, segment + 1, read, write);
		return;
	}
	// 0000-1FFF: the first 8K of ROM bank 0, or of the RAM with RAMS set
	z88_set_slot(machine, 1, read + 0x2000, write == z88_sink ? z88_sink : write + 0x2000);
	if (blink.com & COM_RAMS)
	{
		uint8_t *ram = druxram_get_ptr(z88_ram(machine));
		z88_set_slot(machine, 0, ram, ram);
	}
	else
		z88_set_slot(machine, 0, z88_rom(machine), z88_sink);
}

/* ----- interrupts ----- */

static void z88_interrupt_refresh(running_machine *machine)
{
	// Works out the interrupt line afresh from the enables and the status, so it must follow a
	// change to either for the CPU to notice. GINT gates everything. The mask 0xfc leaves out the
	// two low bits, where GINT and the time enable don't line up with the status. With ints 05 and
	// sta 04 a key asserts the line; with ints 03 and sta 01 the clock does.
	if ((blink.ints & INT_GINT) &&
	    ((blink.ints & blink.sta & 0xfc) != 0 || ((blink.sta & STA_TIME) && (blink.ints & INT_TIME))))
	{
		logerror("set int\n");
		cpu_queue_input_line(machine->firstcpu, 0, ASSERT_LINE);
	}
	else
	{
		logerror("clear int\n");
		cpu_queue_input_line(machine->firstcpu, 0, CLEAR_LINE);
	}
}

static void z88_update_time_status(running_machine *machine)
{
	// STA_TIME is derived and not latched: it is dropped and set again only if the time enable is
	// on and a tick is still pending. Acknowledging the last pending tick therefore also releases
	// its interrupt.
	blink.sta &= uint8_t(~STA_TIME);
	if ((blink.ints & INT_TIME) && (blink.tsta & 7) != 0)
		blink.sta |= STA_TIME;
	z88_interrupt_refresh(machine);
}

/* ----- clock ----- */

static const char *const z88_lines[8] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7" };

static void z88_rtc_timer_callback(running_machine *machine, void *, int32_t)
{
	// Tested before the RESTIM check below, so a key can wake the CPU even while the clock is
	// held.
	if (blink.snooze)
	{
		// Keys read 0 when pressed, so ANDing the eight lines leaves FF only if no key is down.
		uint8_t keys = 0xff;
		for (const char *line : z88_lines)
			keys &= uint8_t(input_port_read(machine, line));
		if (keys != 0xff)
		{
			logerror("Z88 wake up from snooze!\n");
			blink.sta |= STA_KEY;
			blink.snooze = false;
			scheduler_signal_trigger(machine, Z88_SNOOZE_TRIGGER);
			z88_interrupt_refresh(machine);
		}
	}
	if (blink.com & COM_RESTIM)
		return;

	const uint8_t before = blink.tsta;
	// Runs 200 times a second, so tim[0] counts 5 ms steps from 0 to 199. Bit 0 of tsta marks
	// every tenth step, 50 ms, bit 1 each second and bit 2 each minute.
	blink.tim[0]++;
	if (blink.tim[0] % 10 == 0)
		blink.tsta |= 1;
	if (blink.tim[0] == 200)
	{
		blink.tim[0] = 0;
		blink.tsta |= 2;
		if (++blink.tim[1] == 60)
		{
			blink.tim[1] = 0;
			blink.tsta |= 4;
			// Minutes carry on through wrap-around to 0: tim[2] after 256 minutes, tim[3] after
			// 65536. tim[4] stops at 31, which fits the five bits that port D4 returns. The &&
			// chain steps a counter only when the one before it has wrapped.
			if (++blink.tim[2] == 0 && ++blink.tim[3] == 0 && ++blink.tim[4] == 32)
				blink.tim[4] = 0;
		}
	}
	// A tick whose bit is still pending changes nothing, so the interrupt is only worked out again
	// for a new one.
	if (blink.tsta != before)
		z88_update_time_status(machine);
}

/* ----- ports ----- */

uint8_t z88_port_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	const uint8_t high = uint8_t(offset >> 8);
	switch (offset & 0xff)
	{
	case 0xb1:
		blink.sta &= uint8_t(~0x02);
		logerror("sta r: %02x\n", blink.sta);
		return blink.sta;
	case 0xb2:
	{
		// The snooze flag is what lets the clock callback look for a key and fire the trigger. The
		// read itself still completes and returns the keys as they are at this moment.
		if (blink.ints & INT_KWAIT)
		{
			blink.snooze = true;
			cpu_wait_for_trigger(machine->firstcpu, Z88_SNOOZE_TRIGGER);
			logerror("z88 entering snooze!\n");
		}
		// The high address byte picks the lines, a 0 bit selecting one. FE reads LINE0 alone,
		// where H gives F7; 00 combines all eight; FF selects none and returns FF.
		uint8_t data = 0xff;
		for (int line = 0; line < 8; line++)
			if ((high & (1 << line)) == 0)
				data &= uint8_t(input_port_read(machine, z88_lines[line]));
		logerror("lines: %02x\n", high);
		logerror("key r: %02x\n", data);
		return data;
	}
	case 0xb5:
	{
		// the bits read are those that were set, then they clear
		const uint8_t tsta = blink.tsta;
		blink.tsta &= uint8_t(~7);
		logerror("tsta r: %02x\n", tsta);
		return tsta;
	}
	case 0xd0: logerror("tim0 r: %02x\n", blink.tim[0]); return blink.tim[0];
	case 0xd1: logerror("tim1 r: %02x\n", blink.tim[1] & 0x3f); return blink.tim[1] & 0x3f;
	case 0xd2: logerror("tim2 r: %02x\n", blink.tim[2]); return blink.tim[2];
	case 0xd3: logerror("tim3 r: %02x\n", blink.tim[3]); return blink.tim[3];
	case 0xd4: logerror("tim4 r: %02x\n", blink.tim[4] & 0x1f); return blink.tim[4] & 0x1f;
	default:
		logerror("blink r: %04x \n", unsigned(offset));
		return 0xff;
	}
}

static void z88_lcd_address_w(int reg, uint16_t value)
{
	// Only 13 bits of the value count, and each register has its own unit. A value of 0123 in the
	// last one gives 0x123*2048 = 0x91800.
	const uint32_t v = value & 0x1fff;
	switch (reg)
	{
	case 0: blink.pb[0] = value; blink.lores0 = v * 512; logerror("lores0 %08x\n", blink.lores0); break;
	case 1: blink.pb[1] = value; blink.lores1 = v * 4096; logerror("lores1 %08x\n", blink.lores1); break;
	case 2: blink.pb[2] = value; blink.hires0 = v * 8192; logerror("hires0 %08x\n", blink.hires0); break;
	case 3: blink.pb[3] = value; blink.hires1 = v * 2048; logerror("hires1 %08x\n", blink.hires1); break;
	case 4: blink.sbr = value; blink.screen = v * 2048; logerror("%08x\n", blink.screen); break;
	}
}

void z88_port_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	const uint8_t port = uint8_t(offset);
	if (port >= 0x70 && port <= 0x7f)
	{
		// The value is 16 bits wide: the high half comes from the upper address lines, where the
		// Z80 puts B in OUT (C),r, and the low half from the data. Ports 75-7F are logged and
		// otherwise ignored.
		const uint16_t value = uint16_t((offset & 0xff00) | data);
		logerror("reg_index: %02x addr: %04x\n", port - 0x70, value);
		if (port <= 0x74)
			z88_lcd_address_w(port - 0x70, value);
		return;
	}
	switch (port)
	{
	case 0xb0:
	{
		logerror("com w: %02x\n", data);
		// Taken before com is overwritten, so the steps below can act on the bits that really
		// changed.
		const uint8_t changed = blink.com ^ data;
		blink.com = data;
		if (data & COM_RESTIM)
			std::memset(blink.tim, 0, sizeof(blink.tim));
		// The speaker bit drives the level only while SRUN is clear, and only when it toggles.
		if (!(data & COM_SRUN) && (changed & COM_SPEAKER))
			speaker_level_w(machine_find_device(machine, "speaker"), (data & COM_SPEAKER) ? 1 : 0);
		if (changed & COM_RAMS)
			z88_map_segment(machine, 0);
		break;
	}
	case 0xb1:
		logerror("int w: %02x\n", data);
		blink.ints = data;
		z88_update_time_status(machine);
		break;
	case 0xb4:
		logerror("tack w: %02x\n", data);
		blink.tack = data & 7;
		// Writing 1 to a bit clears that pending tick; bits written as 0 stay pending.
		blink.tsta &= uint8_t(~(data & 7));
		z88_update_time_status(machine);
		break;
	case 0xb5:
		logerror("tmk w: %02x\n", data);
		blink.tmk = data & 7;
		z88_update_time_status(machine);
		break;
	case 0xb6:
		logerror("ack w: %02x\n", data);
		blink.ack = data & 0x6c;
		blink.ints &= uint8_t(~blink.ack);
		z88_update_time_status(machine);
		break;
	case 0xd0: case 0xd1: case 0xd2: case 0xd3:
		blink.sr[port - 0xd0] = data;
		z88_map_segment(machine, port - 0xd0);
		break;
	default:
		logerror("blink w: %04x %02x\n", unsigned(offset), data);
		break;
	}
}

/* ----- start and reset ----- */

static void z88_machine_start(running_machine *machine)
{
	// Static storage starts as zeros, so the empty bank has to be filled before it can read as FF.
	// The sink is separate so that writes can't spoil that pattern.
	std::memset(z88_empty, 0xff, sizeof(z88_empty));
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 200), nullptr, 0, z88_rtc_timer_callback,
	                  __FILE__, __LINE__, "z88_rtc_timer_callback");
}

static void z88_machine_reset(running_machine *machine)
{
	running_device *ram = z88_ram(machine);
	std::memset(druxram_get_ptr(ram), 0xff, druxram_get_size(ram));
	// This must come before the mapping, which reads sr and com. With both zero, all four segments
	// show ROM bank 0, and the CPU starts in ROM. The RAM above is filled with FF at every reset,
	// so nothing in it survives one.
	std::memset(&blink, 0, sizeof(blink));
	for (int segment = 0; segment < 4; segment++)
		z88_map_segment(machine, segment);
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(z88_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank6")
	AM_RANGE(0x2000, 0x3fff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank7")
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank8")
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank4") AM_WRITE_BANK("bank9")
	AM_RANGE(0xc000, 0xffff) AM_READ_BANK("bank5") AM_WRITE_BANK("bank10")
ADDRESS_MAP_END

static ADDRESS_MAP_START(z88_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xffff)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(z88_port_r, z88_port_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define Z88KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(z88)
	PORT_START("LINE0")
	Z88KEY(0x80, "Del", BACKSPACE) Z88KEY(0x40, "Enter", ENTER) Z88KEY(0x20, "6 ^", 6) Z88KEY(0x10, "Y", Y)
	Z88KEY(0x08, "H", H) Z88KEY(0x04, "N", N) Z88KEY(0x02, "7 &", 7) Z88KEY(0x01, "8 *", 8)
	PORT_START("LINE1")
	Z88KEY(0x80, "\\ |", BACKSLASH) Z88KEY(0x40, "Cursor Up", UP) Z88KEY(0x20, "5 %", 5) Z88KEY(0x10, "T", T)
	Z88KEY(0x08, "G", G) Z88KEY(0x04, "B", B) Z88KEY(0x02, "U", U) Z88KEY(0x01, "I", I)
	PORT_START("LINE2")
	Z88KEY(0x80, "= +", EQUALS) Z88KEY(0x40, "Cursor Down", DOWN) Z88KEY(0x20, "4 $", 4) Z88KEY(0x10, "R", R)
	Z88KEY(0x08, "F", F) Z88KEY(0x04, "V", V) Z88KEY(0x02, "J", J) Z88KEY(0x01, "O", O)
	PORT_START("LINE3")
	Z88KEY(0x80, "- _", MINUS) Z88KEY(0x40, "Cursor Right", RIGHT) Z88KEY(0x20, "3 #", 3) Z88KEY(0x10, "E", E)
	Z88KEY(0x08, "D", D) Z88KEY(0x04, "C", C) Z88KEY(0x02, "K", K) Z88KEY(0x01, "9 (", 9)
	PORT_START("LINE4")
	Z88KEY(0x80, "] }", CLOSEBRACE) Z88KEY(0x40, "Cursor Left", LEFT) Z88KEY(0x20, "2 @", 2) Z88KEY(0x10, "W", W)
	Z88KEY(0x08, "S", S) Z88KEY(0x04, "X", X) Z88KEY(0x02, "M", M) Z88KEY(0x01, "P", P)
	PORT_START("LINE5")
	Z88KEY(0x80, "[ {", OPENBRACE) Z88KEY(0x40, "Space", SPACE) Z88KEY(0x20, "1 !", 1) Z88KEY(0x10, "Q", Q)
	Z88KEY(0x08, "A", A) Z88KEY(0x04, "Z", Z) Z88KEY(0x02, "L", L) Z88KEY(0x01, "0 )", 0)
	PORT_START("LINE6")
	Z88KEY(0x80, "Help", F1) Z88KEY(0x40, "Shift (Left)", LSHIFT) Z88KEY(0x20, "Tab", TAB) Z88KEY(0x10, "Diamond", LCONTROL)
	Z88KEY(0x08, "Menu", LALT) Z88KEY(0x04, ", <", COMMA) Z88KEY(0x02, "; :", COLON) Z88KEY(0x01, "' \"", QUOTE)
	PORT_START("LINE7")
	Z88KEY(0x80, "Shift (Right)", RSHIFT) Z88KEY(0x40, "Square", RCONTROL) Z88KEY(0x20, "Esc", ESC) Z88KEY(0x10, "Index", F2)
	Z88KEY(0x08, "Caps Lock", CAPSLOCK) Z88KEY(0x04, ". >", STOP) Z88KEY(0x02, "/ ?", SLASH) Z88KEY(0x01, "\xc2\xa3 ~", TILDE)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(z88_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, Z88_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, z88_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, z88_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(z88_machine_start)
	MCONFIG_MACHINE_RESET(z88_machine_reset)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(856, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 855, 0, 479)
	MCONFIG_PALETTE_LENGTH(3)
	MCONFIG_PALETTE_INIT(z88_palette_init)
	MCONFIG_VIDEO_UPDATE(z88_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(0, "mono", 0.50)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("2M")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM set ----- */

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(z88)
	ROM_REGION(0x30000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "ver3", "Version 3.0 UK")
	ROMX_LOAD("z88v300.rom", 0x10000, 0x20000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "ver4", "Version 4.0 UK")
	ROMX_LOAD("z88v400.rom", 0x10000, 0x20000, NO_DUMP, ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "ver41fi", "Version 4.1 Finnish")
	ROMX_LOAD("z88v401fi.rom", 0x10000, 0x20000, NO_DUMP, ROM_BIOS(3))
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_z88;
// No init function is needed: the timer is set up in z88_machine_start, and the banks get their
// pointers in z88_machine_reset.
const game_driver driver_z88 = { "src/drux/drivers/z88.cpp", "0", "z88", "Z88", "1988", "Cambridge Computers",
	                             z88_machine_config, INPUT_PORTS_NAME(z88), nullptr,
	                             ROM_NAME(z88), nullptr, GAME_NOT_WORKING };
