// pockstat.cpp - the PocketStation: a memory card with an ARM7 at up to 8 MHz,
// 2 KB of RAM, 128 KB of flash seen through a page translation table, an
// interrupt controller, three timers, a clock selector, a BCD real-time
// clock, a 32 x 32 monochrome LCD and a DAC. The card is a "gme" image: a
// 0xf40-byte header starting "123-456-STD" and the flash; flash writes go
// back to the file at unload when the card changed.
//
//   00000000-000007FF RAM          02000000-02FFFFFF flash through the table
//   04000000-04003FFF kernel ROM   06000000-06000307 translation registers
//   08000000-0801FFFF flash        0A000000 interrupts   0A800000 timers
//   0B000000 clock      0B800000 RTC      0D000000 LCD control, 0D000100 LCD RAM
//   0D80000C audio (placeholder)   0D800014 DAC sample
#include "drux/drivers/pockstat.h"

#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "emu/cpu/arm7/arm7.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/corefile.h"

#include <cstring>

namespace {

// Emulates the PocketStation's registers, timers, screen and card storage around one shared
// record, ps. The address map sends register accesses to handlers whose offsets count 32-bit
// words, not bytes. The timer, real-time clock and button callbacks report through
// ps_intc_drive_line, which records the line and lets ps_intc_update set the CPU's IRQ and FIQ
// inputs. pockstat_start must have filled in the CPU, flash and timer pointers before those
// handlers run. The card image is split into header and flash at load and joined again at unload.
struct ps_ftlb { uint32_t control, stat, valid, wait1, wait2, entry[16], serial; };
// Lines arrive in hold or status depending on their bit; only hold, filtered by enable, reaches
// the CPU.
struct ps_intc { uint32_t hold, status, enable, mask; };
// period and count are in prescaled ticks. Control bits 0-1 pick the prescaler and bit 2 runs the
// timer.
struct ps_timer { uint32_t period, count, control; };
struct ps_clock { uint32_t mode, control; };
// Mode bit 0 stops the clock and the bits above it name the field to adjust. time is packed BCD:
// weekday, hours, minutes, seconds from the top byte down. date has the year in bits 16-23, then
// month and day.
struct ps_rtc { uint32_t mode, control, time, date; };

struct pockstat_state
{
	ps_ftlb ftlb_regs;
	ps_intc intc_regs;
	ps_timer timer_regs[3];
	ps_clock clock_regs;
	ps_rtc rtc_regs;
	// Progress of the flash unlock sequence, and how many more writes may still reach the flash.
	uint32_t flash_write_enable_count, flash_write_count;
	uint32_t lcd_control;
	// Set by the address map's AM_BASE; one word for each of the 32 rows.
	uint32_t *lcd_buffer;
	// Points into the "flash" memory region and is not owned here. Once a card is loaded, word 0
	// is the first word after the file's header.
	uint32_t *flash;
	emu_timer *timers[3];
	emu_timer *rtc_timer;
	running_device *cpu, *dac;
	// Set only when a flash write alters a word, so unload can leave an unmodified card's file
	// alone.
	bool card_changed;
	// Kept aside because the loader overwrites the header in the flash region, yet unload has to
	// write it back.
	uint8_t header[POCKSTAT_GME_HEADER];
};
pockstat_state ps;

// CPU clock in Hz, indexed by the low four bits of the clock mode. Entries 7 to 15 all give the
// top speed, so no masked index falls outside the table.
constexpr uint32_t ps_clock_table[16] = { 63488,   126976,  253952,  507904,  1015808, 1998848, 3997696, 7995392,
	                                      7995392, 7995392, 7995392, 7995392, 7995392, 7995392, 7995392, 7995392 };
constexpr uint32_t ps_timer_prescale[4] = { 1, 16, 256, 1 };
// Interrupt bits for timers 0, 1 and 2. The first two fall in the IRQ mask of ps_intc_update and
// the third in its FIQ mask.
constexpr uint32_t ps_timer_line[3] = { 0x0080, 0x0100, 0x2000 };
// A count of 0 would re-arm for no time at all: it waits the longest period.
constexpr uint32_t PS_TIMER_LONGEST = 0x10000;

// Replaces only the bits selected by mask: 0x11223344 written with 0xaabbccdd under mask
// 0x0000ffff becomes 0x1122ccdd.
inline void store_masked(uint32_t &reg, uint32_t data, uint32_t mask) { reg = (reg & ~mask) | (data & mask); }

// Recomputes both CPU inputs from scratch, so it must run after any change to hold or enable. The
// masks 0x1fbf and 0x2040 share no bit, hence a line raises either IRQ or FIQ, never both.
void ps_intc_update(running_machine *)
{
	const uint32_t active = ps.intc_regs.hold & ps.intc_regs.enable;
	cpu_queue_input_line(ps.cpu, ARM7_LINE_IRQ, (active & 0x1fbf) ? ASSERT_LINE : CLEAR_LINE);
	cpu_queue_input_line(ps.cpu, ARM7_LINE_FIQ, (active & 0x2040) ? ASSERT_LINE : CLEAR_LINE);
}

void ps_intc_drive_line(running_machine *machine, uint32_t line, int state)
{
	if (line == 0)
		return;
	// Lines within 0x021f are recorded in status, where software can poll them; the others latch
	// in hold and can interrupt.
	if (state)
		(line & 0x021f ? ps.intc_regs.status : ps.intc_regs.hold) |= line;
	else
	{
		// Clearing both registers spares the caller from knowing which of them held the line.
		ps.intc_regs.status &= ~line;
		ps.intc_regs.hold &= ~line;
	}
	ps_intc_update(machine);
}

// Ticks per second for timer n: half the CPU clock over the prescaler. Mode 7 with control bits 1
// gives 7995392 / 2 / 16 = 249856 Hz. The slowest choice, 63488 / 2 / 256 = 124 Hz, is still above
// zero, so the period taken from it is defined.
uint32_t ps_tick_rate(int n)
{
	const int32_t half = int32_t(ps_clock_table[ps.clock_regs.mode & 0xf]) / 2;
	return uint32_t(half) / ps_timer_prescale[ps.timer_regs[n].control & 3];
}

// Starts a single shot of the given number of ticks. The rate is sampled here, so a later clock or
// prescaler change does not move an expiry already scheduled.
void ps_timer_arm(int n, uint32_t ticks)
{
	if (ticks == 0)
		ticks = PS_TIMER_LONGEST;
	const uint32_t rate = ps_tick_rate(n);
	timer_arm_once(ps.timers[n], attotime_multiply(attotime_in_hz(rate), ticks), n);
}

// The line stays latched in hold until software acknowledges it through ps_intc_w. The timer then
// reloads from period and arms itself again, because each arming fires once.
void timer_tick(running_machine *machine, void *, int32_t param)
{
	const int n = param;
	ps_intc_drive_line(machine, ps_timer_line[n], 1);
	ps.timer_regs[n].count = ps.timer_regs[n].period;
	ps_timer_arm(n, ps.timer_regs[n].count);
}

// Day of week 1-7 in bits 24-27.
uint32_t dow_step(uint32_t time)
{
	// Saturday to Sunday style wrap: 7 steps to 8, which becomes 1, and the time bits below are
	// kept.
	const uint32_t dow = ((time >> 24) & 0xf) + 1;
	return (time & 0xf0ffffffu) | (dow == 8 ? 1 : dow) << 24;
}

// BCD increment of the byte at shift, wrapping from limit to base.
uint32_t bcd_step(uint32_t value, int shift, uint32_t limit, uint32_t base)
{
	uint32_t b = (value >> shift) & 0xff;
	// A low digit of 9 carries into the high digit: 0x59 becomes 0x60, while 0x23 becomes 0x24.
	b = (b & 0x0f) == 9 ? (b & 0xf0) + 0x10 : b + 1;
	// limit is the first value past the end, compared after the carry, so seconds pass 0x60 and
	// come out as 0x00.
	if (b == limit)
		b = base;
	return (value & ~(0xffu << shift)) | b << shift;
}

void rtc_tick(running_machine *machine, void *, int32_t)
{
	// Flips the line on each tick, giving a square wave with a two-second period, even while the
	// clock itself is stopped by mode bit 0.
	ps_intc_drive_line(machine, 0x0200, (ps.intc_regs.status & 0x0200) ? 0 : 1);
	if (!(ps.rtc_regs.mode & 1))
	{
		uint32_t &t = ps.rtc_regs.time;
		t = bcd_step(t, 0, 0x60, 0x00);
		// A field that has just wrapped to zero carries into the next one: 23:59:59 runs through
		// all three steps to 00:00:00 and advances the weekday.
		if ((t & 0xff) == 0)
		{
			t = bcd_step(t, 8, 0x60, 0x00);
			if ((t & 0xff00) == 0)
			{
				t = bcd_step(t, 16, 0x24, 0x00);
				if ((t & 0xff0000) == 0)
					t = dow_step(t);
			}
		}
	}
	timer_arm_once(ps.rtc_timer, attotime_in_hz(1), 0);
}

// Steps one field without carrying into its neighbours: seconds going from 59 to 00 leave the
// minutes as they were.
void ps_rtc_adjust(uint32_t field)
{
	uint32_t &t = ps.rtc_regs.time, &d = ps.rtc_regs.date;
	switch (field)
	{
		case 0: t = bcd_step(t, 0, 0x60, 0x00); break;
		case 1: t = bcd_step(t, 8, 0x60, 0x00); break;
		case 2: t = bcd_step(t, 16, 0x24, 0x00); break;
		case 3: t = dow_step(t); break;
		case 4: d = bcd_step(d, 0, 0x32, 0x00); break;
		case 5: d = bcd_step(d, 8, 0x13, 0x01); break;
		// The limit is 0xa0 because the BCD step turns 0x99 into 0xa0, which then wraps to year
		// 00.
		case 6: d = bcd_step(d, 16, 0xa0, 0x00); break;
		default: break;
	}
}

/* ----- handlers ----- */

uint32_t ps_rombank_r(address_space *, offs_t offset, uint32_t)
{
	// The offset is in words, so 11 bits cover an 8 KB page. The table is searched backwards:
	// entry i holds the virtual page shown by physical page i. With entry 5 valid and set to 1,
	// address 02002004 (word 0x801) reads flash word 0x2801, byte 0xa004. The lowest matching
	// entry wins.
	const uint32_t page = (offset >> 11) & 0xf;
	for (uint32_t i = 0; i < 16; i++)
		if ((ps.ftlb_regs.valid >> i & 1) && ps.ftlb_regs.entry[i] == page)
			return ps.flash[(i << 11) + (offset & 0x7ff)];
	// A page with no valid entry reads the flash directly, repeating every 128 KB.
	return ps.flash[offset & 0x7fff];
}

// Maps a word offset to its register, so 0x40 is byte 0x100 and 0xc0 is byte 0x300. Gaps give
// nullptr, which both callers must check.
uint32_t *ps_ftlb_reg(offs_t offset)
{
	switch (offset)
	{
		case 0: return &ps.ftlb_regs.control;
		case 1: return &ps.ftlb_regs.stat;
		case 2: return &ps.ftlb_regs.valid;
		case 3: return &ps.ftlb_regs.wait1;
		case 4: return &ps.ftlb_regs.wait2;
		case 0xc0: return &ps.ftlb_regs.serial;
		default: return offset >= 0x40 && offset < 0x50 ? &ps.ftlb_regs.entry[offset - 0x40] : nullptr;
	}
}

uint32_t ps_ftlb_r(address_space *, offs_t offset, uint32_t)
{
	const uint32_t *reg = ps_ftlb_reg(offset);
	if (reg == nullptr)
		return 0;
	// Bit 0 of control and bit 2 of wait2 read as set whatever was written; the stored values do
	// not change.
	return *reg | (offset == 0 ? 1 : offset == 4 ? 4 : 0);
}

void ps_ftlb_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	if (uint32_t *reg = ps_ftlb_reg(offset))
		store_masked(*reg, data, mem_mask);
}

void ps_flash_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	// Writes to these two word offsets only advance the unlock count and are not stored, even
	// while a write window is open.
	if (offset == 0x156a || offset == 0xa95)
		ps.flash_write_enable_count++;
	else if (ps.flash_write_enable_count == 3)
	{
		// With three unlock writes counted, the next write elsewhere opens a window of 64 writes;
		// its own data is dropped.
		ps.flash_write_enable_count = 0;
		ps.flash_write_count = 64;
	}
	else if (ps.flash_write_count != 0)
	{
		// Each access uses up one of the 64, whatever its width.
		ps.flash_write_count--;
		const uint32_t old = ps.flash[offset];
		store_masked(ps.flash[offset], data, mem_mask);
		ps.card_changed |= ps.flash[offset] != old;
	}
}

uint32_t ps_intc_r(address_space *, offs_t offset, uint32_t)
{
	switch (offset)
	{
		case 0: return ps.intc_regs.hold;
		case 1: return ps.intc_regs.status;
		case 2: return ps.intc_regs.enable;
		default: return 0;
	}
}

void ps_intc_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	switch (offset)
	{
		// Enable bits are set through one register and cleared through the next, so software can
		// change one line without reading the others back.
		case 2: ps.intc_regs.enable |= data; break;
		case 3:
			ps.intc_regs.enable &= ~data;
			store_masked(ps.intc_regs.mask, data, mem_mask);
			break;
		case 4:
			// Acknowledge: each 1 bit drops that line from both registers, and the update below
			// can then release the CPU input.
			ps.intc_regs.hold &= ~data;
			ps.intc_regs.status &= ~data;
			break;
		default: return;
	}
	ps_intc_update(space->machine);
}

uint32_t ps_timer_r(address_space *, offs_t offset, uint32_t)
{
	// Each timer takes four words, with registers in the first three.
	const uint32_t n = offset >> 2;
	if (n > 2)
		return 0;
	ps_timer &t = ps.timer_regs[n];
	switch (offset & 3)
	{
		case 0: return t.period;
		case 1:
			// The count is not derived from elapsed time; reading a running timer is what moves
			// it. With period 100, a count of 10 reads as 8, and a count of 0 wraps, is held to
			// 100 and reads as 99.
			if (t.control & 4)
			{
				t.count--;
				if (t.count > t.period)
					t.count = t.period;
				t.count--;
			}
			return t.count;
		case 2: return t.control;
		default: return 0;
	}
}

void ps_timer_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	const uint32_t n = offset >> 2;
	if (n > 2)
		return;
	ps_timer &t = ps.timer_regs[n];
	switch (offset & 3)
	{
		case 0: t.period = data; break;
		// Does not move an expiry already armed; the count is picked up when control is next
		// written with bit 2 set.
		case 1: t.count = data; break;
		case 2:
			store_masked(t.control, data, mem_mask);
			if (t.control & 4)
				ps_timer_arm(int(n), t.count);
			else
				timer_set_enabled(ps.timers[n], 0);
			break;
		default: break;
	}
}

uint32_t ps_clock_r(address_space *, offs_t offset, uint32_t)
{
	return offset == 0 ? ps.clock_regs.mode | 0x10 : ps.clock_regs.control;
}

void ps_clock_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	if (offset == 0)
	{
		store_masked(ps.clock_regs.mode, data, mem_mask);
		// The CPU speed follows at once, while running timers keep their expiry until they are
		// next armed.
		cpu_change_clock(ps.cpu, int32_t(ps_clock_table[ps.clock_regs.mode & 0xf]));
	}
	else
		store_masked(ps.clock_regs.control, data, mem_mask);
}

uint32_t ps_rtc_r(address_space *, offs_t offset, uint32_t)
{
	switch (offset)
	{
		case 0: return ps.rtc_regs.mode;
		case 1: return ps.rtc_regs.control;
		case 2: return ps.rtc_regs.time;
		default: return ps.rtc_regs.date;
	}
}

void ps_rtc_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	if (offset == 0)
		store_masked(ps.rtc_regs.mode, data, mem_mask);
	else if (offset == 1)
	{
		// An adjustment takes two writes of 1: the first is stored in control, the second steps
		// the field chosen by mode and returns control to 0. With mode 5 the field is 2, the
		// hours, and bit 0 keeps the clock stopped meanwhile.
		if (data == 1 && ps.rtc_regs.control == 1)
		{
			ps_rtc_adjust(ps.rtc_regs.mode >> 1);
			ps.rtc_regs.control = 0;
		}
		else if (ps.rtc_regs.control == 0)
			ps.rtc_regs.control = data & mem_mask;
	}
}

uint32_t ps_lcd_r(address_space *, offs_t, uint32_t) { return ps.lcd_control; }
void ps_lcd_w(address_space *, offs_t, uint32_t data, uint32_t mem_mask) { store_masked(ps.lcd_control, data, mem_mask); }
uint32_t ps_audio_r(address_space *, offs_t, uint32_t) { return 0; }
void ps_audio_w(address_space *, offs_t, uint32_t, uint32_t) {}
void ps_dac_w(address_space *, offs_t, uint32_t data, uint32_t) { dac_data_16_w(ps.dac, uint16_t(data)); }

void ps_buttons_changed(const input_field_config *field, void *, uint32_t, uint32_t)
{
	running_machine *machine = field->port->machine;
	// Reads the whole port and drives all five lines again, so it does not matter which button
	// called. Pressed buttons read as 1, and bit n drives interrupt line n.
	const uint32_t buttons = input_port_read(machine, "BUTTONS");
	for (uint32_t bit = 0; bit < 5; bit++)
		ps_intc_drive_line(machine, 1u << bit, (buttons >> bit) & 1);
}

/* ----- the card image ----- */

int pockstat_gme_load(running_device *image)
{
	uint8_t *flash = memory_region_base(image->machine, "flash");
	// The region is sized for header and flash together, so the whole file is read in place before
	// it is split.
	if (image_file_read(image, flash, POCKSTAT_GME_SIZE) != POCKSTAT_GME_SIZE)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Truncated card image: it must hold 0x20f40 bytes");
		return 1;
	}
	if (std::memcmp(flash, "123-456-STD", 11) != 0)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Not a card image: no \"123-456-STD\" header");
		return 1;
	}
	// Must come before the move below, which writes over the header.
	std::memcpy(ps.header, flash, POCKSTAT_GME_HEADER);
	// Brings the data to the region's base, where the address map and ps.flash expect it. Source
	// and destination overlap, hence memmove.
	std::memmove(flash, flash + POCKSTAT_GME_HEADER, POCKSTAT_FLASH_SIZE);
	ps.card_changed = false;
	return 0;
}

// The card goes back to its file in one step: a failed write keeps the old one.
void pockstat_gme_unload(running_device *image)
{
	if (!ps.card_changed)
		return;
	corefile *file = nullptr;
	file_error err = corefile_open(image_filename(image), FOPEN_WRITE | FOPEN_CREATE | FOPEN_REPLACE, &file);
	if (err == FILERR_NONE)
	{
		// Header first, then flash, which restores the layout the loader took apart. Only two
		// complete writes lead to the commit.
		if (corefile_write(file, ps.header, POCKSTAT_GME_HEADER) == POCKSTAT_GME_HEADER &&
		    corefile_write(file, memory_region_base(image->machine, "flash"), POCKSTAT_FLASH_SIZE) == POCKSTAT_FLASH_SIZE)
			err = corefile_commit(file);
		else
		{
			corefile_close(file);
			err = FILERR_FAILURE;
		}
	}
	// After a failed save the flag stays set, so the card still counts as changed.
	if (err == FILERR_NONE)
		ps.card_changed = false;
	else
		logerror("Card not saved: %s unchanged\n", image_filename(image));
}

} // anonymous namespace

// Finds the devices, clears the registers, creates the timers and registers the state to save. The
// header and card_changed are left alone, since the loader sets them.
static void pockstat_start(running_machine *machine)
{
	ps.cpu = machine->firstcpu;
	ps.dac = machine_find_device(machine, "dac");
	ps.flash = reinterpret_cast<uint32_t *>(memory_region_base(machine, "flash"));
	ps.ftlb_regs = ps_ftlb();
	ps.intc_regs = ps_intc();
	for (ps_timer &t : ps.timer_regs)
		t = ps_timer();
	ps.clock_regs = ps_clock();
	ps.rtc_regs = ps_rtc();
	ps.lcd_control = 0;
	for (int n = 0; n < 3; n++)
	{
		ps.timers[n] = timer_alloc(machine, timer_tick, nullptr, __FILE__, __LINE__, "timer_tick");
		// timer_tick uses this number unchecked as an index into three-entry arrays, so it must
		// stay within 0-2.
		timer_set_param(ps.timers[n], n);
		timer_state_require_param(ps.timers[n], 0, 2, "the pockstat timer's number");
	}
	// Weekday 1 at 00:00:00; the date below is 1 January 1999, both in BCD.
	ps.rtc_regs.time = 0x01000000;
	ps.rtc_regs.date = 0x19990101;
	ps.rtc_timer = timer_alloc(machine, rtc_tick, nullptr, __FILE__, __LINE__, "rtc_tick");
	timer_arm_once(ps.rtc_timer, attotime_in_hz(1), 0);

	auto reg = [machine](const char *name, uint32_t *field, uint32_t count = 1) {
		state_register_entry(machine, "globals", nullptr, 0, name, field, 4, count, __FILE__, __LINE__);
	};
	reg("ftlb_regs.control", &ps.ftlb_regs.control);
	reg("ftlb_regs.stat", &ps.ftlb_regs.stat);
	reg("ftlb_regs.valid", &ps.ftlb_regs.valid);
	reg("ftlb_regs.wait1", &ps.ftlb_regs.wait1);
	reg("ftlb_regs.wait2", &ps.ftlb_regs.wait2);
	reg("ftlb_regs.entry", ps.ftlb_regs.entry, 16);
	reg("intc_regs.hold", &ps.intc_regs.hold);
	reg("intc_regs.status", &ps.intc_regs.status);
	reg("intc_regs.enable", &ps.intc_regs.enable);
	reg("intc_regs.mask", &ps.intc_regs.mask);
	static const char *const timer_names[3][3] = {
		{ "timer_regs.timer[0].period", "timer_regs.timer[0].count", "timer_regs.timer[0].control" },
		{ "timer_regs.timer[1].period", "timer_regs.timer[1].count", "timer_regs.timer[1].control" },
		{ "timer_regs.timer[2].period", "timer_regs.timer[2].count", "timer_regs.timer[2].control" },
	};
	for (int n = 0; n < 3; n++)
	{
		reg(timer_names[n][0], &ps.timer_regs[n].period);
		reg(timer_names[n][1], &ps.timer_regs[n].count);
		reg(timer_names[n][2], &ps.timer_regs[n].control);
	}
	reg("clock_regs.mode", &ps.clock_regs.mode);
	reg("clock_regs.control", &ps.clock_regs.control);
	reg("rtc_regs.mode", &ps.rtc_regs.mode);
	reg("rtc_regs.control", &ps.rtc_regs.control);
	reg("rtc_regs.time", &ps.rtc_regs.time);
	reg("rtc_regs.date", &ps.rtc_regs.date);
	reg("ps_flash_write_enable_count", &ps.flash_write_enable_count);
	reg("ps_flash_write_count", &ps.flash_write_count);
}

static void pockstat_reset(running_machine *machine)
{
	// Execution starts in the kernel ROM, because address 0 is RAM on this map.
	cpu_write_register(machine->firstcpu, CPUINFO_REGISTER + ARM7_R15, 0x04000000);
	// Drops a half-finished unlock sequence or write window. The real-time clock is not touched,
	// so it keeps its time over a reset.
	ps.flash_write_enable_count = 0;
	ps.flash_write_count = 0;
}

static uint32_t pockstat_lcd_update(running_device *, bitmap_t *bitmap, const rectangle *)
{
	for (int y = 0; y < 32; y++)
	{
		uint32_t *dst = bitmap_addr32(bitmap, y, 0);
		// A zero control register blanks the panel to white. Otherwise bit x of word y is pixel x,
		// and a set bit is black.
		const uint32_t row = ps.lcd_control != 0 ? ps.lcd_buffer[y] : 0;
		for (int x = 0; x < 32; x++)
			dst[x] = (row >> x & 1) ? 0x00000000u : 0x00ffffffu;
	}
	return 0;
}

// clang-format off
static ADDRESS_MAP_START(pockstat_mem, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x000007ff) AM_RAM
	AM_RANGE(0x02000000, 0x02ffffff) AM_READ(ps_rombank_r)
	AM_RANGE(0x04000000, 0x04003fff) AM_ROM AM_REGION("maincpu", 0)
	AM_RANGE(0x06000000, 0x06000307) AM_READWRITE(ps_ftlb_r, ps_ftlb_w)
	AM_RANGE(0x08000000, 0x0801ffff) AM_ROM AM_REGION("flash", 0) AM_WRITE(ps_flash_w)
	AM_RANGE(0x0a000000, 0x0a000013) AM_READWRITE(ps_intc_r, ps_intc_w)
	AM_RANGE(0x0a800000, 0x0a80002b) AM_READWRITE(ps_timer_r, ps_timer_w)
	AM_RANGE(0x0b000000, 0x0b000007) AM_READWRITE(ps_clock_r, ps_clock_w)
	AM_RANGE(0x0b800000, 0x0b80000f) AM_READWRITE(ps_rtc_r, ps_rtc_w)
	AM_RANGE(0x0d000000, 0x0d000003) AM_READWRITE(ps_lcd_r, ps_lcd_w)
	AM_RANGE(0x0d000100, 0x0d00017f) AM_RAM AM_BASE(&ps.lcd_buffer)
	AM_RANGE(0x0d80000c, 0x0d80000f) AM_READWRITE(ps_audio_r, ps_audio_w)
	AM_RANGE(0x0d800014, 0x0d800017) AM_WRITE(ps_dac_w)
ADDRESS_MAP_END

static INPUT_PORTS_START(pockstat)
	PORT_START("BUTTONS")
	PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("Action Button") PORT_CHANGED(ps_buttons_changed, 0)
	PORT_BIT(0x02, 0x00, JOYSTICK_RIGHT) PORT_NAME("Right") PORT_CHANGED(ps_buttons_changed, 0)
	PORT_BIT(0x04, 0x00, JOYSTICK_LEFT) PORT_NAME("Left") PORT_CHANGED(ps_buttons_changed, 0)
	PORT_BIT(0x08, 0x00, JOYSTICK_DOWN) PORT_NAME("Down") PORT_CHANGED(ps_buttons_changed, 0)
	PORT_BIT(0x10, 0x00, JOYSTICK_UP) PORT_NAME("Up") PORT_CHANGED(ps_buttons_changed, 0)
	PORT_BIT(0xe0, 0x00, UNUSED)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(pockstat_machine_config)
	MCONFIG_CPU_ADD("maincpu", arm7_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pockstat_mem)
	MCONFIG_MACHINE_START(pockstat_start)
	MCONFIG_MACHINE_RESET(pockstat_reset)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(32, 32)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 31, 0, 31)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(video_start_generic_tmpbitmap)
	MCONFIG_VIDEO_UPDATE(pockstat_lcd_update)

	MCONFIG_SPEAKER_ADD("mono", 0.0, 0.0, 1.0)
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("gme")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(pockstat_gme_load)
	MCONFIG_CARTSLOT_UNLOAD(pockstat_gme_unload)
MCONFIG_END

// clang-format off
ROM_START(pockstat)
	ROM_REGION(0x4000, "maincpu", 0)
	ROM_LOAD("kernel.bin", 0x0000, 0x4000, "c:5fb47dd8#s:6ae880493ddde880827d1e9f08e9cb2c38f9f2ec#")
	ROM_REGION(0x20f40, "flash", ROMREGION_ERASEFF)
ROM_END
// clang-format on

extern const game_driver driver_pockstat;
// The card slot is optional: without an image the flash region keeps its ROMREGION_ERASEFF fill,
// so the kernel reads 0xff bytes.
const game_driver driver_pockstat = { "src/drux/drivers/pockstat.cpp", "0", "pockstat", "Sony PocketStation", "1999",
	                                  "Sony Computer Entertainment Inc.", pockstat_machine_config,
	                                  INPUT_PORTS_NAME(pockstat), nullptr, ROM_NAME(pockstat), nullptr,
	                                  GAME_SUPPORTS_SAVE };
