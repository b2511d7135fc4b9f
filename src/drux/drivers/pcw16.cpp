// pcw16.cpp - the Amstrad PCW16: the record, maps and ports, the banking of
// ROM, flash and DRAM with the flash kept as NVRAM, the interrupt status,
// the timer, the keyboard link, the clock and system control.
#include "drux/drivers/pcw16.h"

#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/ins8250.h"
#include "drux/machine/pc_fdc.h"
#include "drux/machine/pc_lpt.h"
#include "drux/machine/pc_mouse.h"
#include "drux/machine/pckeybrd.h"
#include "drux/machine/upd765.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/intelflash.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/beep.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <algorithm>
#include <cstring>

// Banking unit: the Z80's 64K is four windows of this size. The flash handlers build addresses
// with a shift of 14 and a mask of 3FFF, so those must change together with this value.
#define PCW16_BLOCK 0x4000
// Size of one flash chip: 64 blocks of 16K, which is the range a 6-bit block number can reach.
#define PCW16_FLASH_SIZE 0x100000

// Port F8 hands these bits to the CPU unchanged, so their values are part of the hardware
// interface. Several sources can be pending at once, and each is set and cleared on its own.
enum
{
	STATUS_TIMER = 0x01,
	STATUS_KEYBOARD = 0x02,
	STATUS_VBLANK = 0x04,
	STATUS_UART2 = 0x08,
	STATUS_UART1 = 0x10,
	STATUS_FDC = 0x40
};

// The single instance that every handler here works on. pcw16_machine_start zeroes it, so anything
// that has to survive a start must be set again after that.
static pcw16_state pcw16;

// Gives out the live record, not a copy, so a write through the pointer changes the running
// machine.
pcw16_state *pcw16_get_state()
{
	return &pcw16;
}

/* ----- interrupts ----- */

static void pcw16_refresh_ints(running_machine *machine)
{
	// INT is requested while any bit other than VBLANK is set. VBLANK is masked out so that it can
	// be seen in the status without ever interrupting. The line is worked out from the whole word,
	// so clearing one source keeps INT requested while another is pending.
	cpu_queue_input_line(machine->firstcpu, 0, (pcw16.system_status & ~uint32_t(STATUS_VBLANK)) ? HOLD_LINE : CLEAR_LINE);
}

// Changes one source's bit and then recomputes INT, so callers need no refresh of their own. Any
// nonzero state counts as active, and clearing a bit that is already clear does no harm.
static void pcw16_set_status(running_machine *machine, uint32_t bit, int state)
{
	if (state)
		pcw16.system_status |= bit;
	else
		pcw16.system_status &= ~bit;
	pcw16_refresh_ints(machine);
}

// Periodic tick. It counts how many ticks the program has not yet collected through port F7, so a
// program that is late can catch up.
static void pcw16_timer_callback(running_machine *machine, void *, int32_t)
{
	// The count stops at 15 and does not wrap, so a late reader sees 15 instead of a small,
	// misleading number. The timer bit needs no setting at 15, because it is cleared only together
	// with the counter.
	if (pcw16.interrupt_counter < 15)
	{
		pcw16.interrupt_counter++;
		pcw16.system_status |= STATUS_TIMER;
	}
	// Runs at the ceiling too, so INT is requested again on every tick while something is still
	// pending.
	pcw16_refresh_ints(machine);
}

// The floppy glue calls this when its interrupt output changes. The status bit follows the level
// whatever the routing is; fdc_int_code only selects how the change is signalled from here.
static void pcw16_fdc_interrupt(running_machine *machine, int state)
{
	if (state)
		pcw16.system_status |= STATUS_FDC;
	else
		pcw16.system_status &= ~uint32_t(STATUS_FDC);
	if (pcw16.fdc_int_code == 0)
	{
		// NMI is pulsed on the inactive-to-active change only. fdc_int_level holds the previous
		// level, so a repeated call with the same active state gives no second NMI.
		if (state && state != pcw16.fdc_int_level)
			cpu_queue_input_line(machine->firstcpu, NMI_LINE, PULSE_LINE);
	}
	else if (pcw16.fdc_int_code == 1)
		pcw16_refresh_ints(machine);
	// Stored last, because the edge test above compares the new state with the old level. It is
	// updated in every routing mode, so the edge test stays right after a switch to NMI.
	pcw16.fdc_int_level = state;
}

static running_device *pcw16_get_fdc(running_machine *machine)
{
	return machine_find_device(machine, "upd765");
}

static void pcw16_uart1_interrupt(running_device *device, int state)
{
	pcw16_set_status(device->machine, STATUS_UART1, state);
}

static void pcw16_uart2_interrupt(running_device *device, int state)
{
	pcw16_set_status(device->machine, STATUS_UART2, state);
}

static void pcw16_uart1_refresh(running_device *)
{
}

// Pushes the power switch into UART 2's handshake inputs. Only bit 6 of EXTRA is used, so the
// other inputs on that port cannot disturb the lines.
static void pcw16_uart2_refresh(running_device *device)
{
	ins8250_handshake_in(device, (input_port_read(device->machine, "EXTRA") & 0x40) ? 0x40 : 0);
}

// The UART does not ask for its inputs: they are given at start and when
// the power switch moves.
static void pcw16_power_changed(const input_field_config *field, void *, uint32_t, uint32_t)
{
	pcw16_uart2_refresh(machine_find_device(field->port->machine, "ns16550_2"));
}

static void pcw16_uart2_start_cb(running_machine *machine, void *, int32_t)
{
	pcw16_uart2_refresh(machine_find_device(machine, "ns16550_2"));
}

/* ----- banking ----- */

static const char *const pcw16_read_banks[4] = { "bank1", "bank2", "bank3", "bank4" };
// Entry w of both tables belongs to window w, and the names must match the tags in pcw16_mem.
// Reads and writes have separate banks because a ROM window can be read but not written.
static const char *const pcw16_write_banks[4] = { "bank5", "bank6", "bank7", "bank8" };

// A handler receives only an offset within its window, so the window number is fixed by the
// template parameter. The block comes from the register at access time: with banks[1] = 05, CPU
// address 4123 arrives as offset 0123 and reads flash address 14123. No mask is needed, as this
// handler is installed only for values 04-3F.
template <int W> static uint8_t pcw16_flash0_r(address_space *, offs_t offset)
{
	return uint8_t(intelflash_read(0, (pcw16.banks[W] << 14) | (offset & 0x3fff)));
}

template <int W> static void pcw16_flash0_w(address_space *, offs_t offset, uint8_t data)
{
	intelflash_write(0, (pcw16.banks[W] << 14) | (offset & 0x3fff), data);
}

// Values 40-7F select chip 1, so bit 6 has to be removed to get the block: 45 gives block 5, flash
// address 14000. Left in, it would add 100000, the size of a whole chip.
template <int W> static uint8_t pcw16_flash1_r(address_space *, offs_t offset)
{
	return uint8_t(intelflash_read(1, ((pcw16.banks[W] & 0x3f) << 14) | (offset & 0x3fff)));
}

template <int W> static void pcw16_flash1_w(address_space *, offs_t offset, uint8_t data)
{
	intelflash_write(1, ((pcw16.banks[W] & 0x3f) << 14) | (offset & 0x3fff), data);
}

// These tables turn a window number known only at run time into the matching template instance.
// Entry w must be the instance for w, or a window would use another window's bank register.
static const space_read8_handler pcw16_flash0_bank_handlers_r[4] = { pcw16_flash0_r<0>, pcw16_flash0_r<1>,
	                                                                 pcw16_flash0_r<2>, pcw16_flash0_r<3> };
static const space_write8_handler pcw16_flash0_bank_handlers_w[4] = { pcw16_flash0_w<0>, pcw16_flash0_w<1>,
	                                                                  pcw16_flash0_w<2>, pcw16_flash0_w<3> };
static const space_read8_handler pcw16_flash1_bank_handlers_r[4] = { pcw16_flash1_r<0>, pcw16_flash1_r<1>,
	                                                                 pcw16_flash1_r<2>, pcw16_flash1_r<3> };
static const space_write8_handler pcw16_flash1_bank_handlers_w[4] = { pcw16_flash1_w<0>, pcw16_flash1_w<1>,
	                                                                  pcw16_flash1_w<2>, pcw16_flash1_w<3> };

// Makes one window agree with its bank register. The result depends only on banks[w] and w, so
// calling it again without a change is harmless. DRAM and ROM are mapped as direct memory, while
// flash goes through handlers because the chip has to see every access, commands included.
static void pcw16_update_bank(running_machine *machine, int w)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	const uint32_t v = pcw16.banks[w] & 0xff;
	const offs_t start = offs_t(w) * PCW16_BLOCK, end = start + PCW16_BLOCK - 1;
	// The order of the tests matters: bit 7 first, then the four ROM values, then bit 6 to tell
	// the flash chips apart. So 85 is DRAM block 5 at offset 14000, 02 is ROM block 2, 45 is flash
	// 1 block 5 and 05 is flash 0 block 5.
	if (v & 0x80)
	{
		// Seven bits give 128 blocks of 16K, 2 MB in all, so the RAM device must supply that much
		// for the highest block to lie inside it.
		uint8_t *block = pcw16.ram + (v & 0x7f) * PCW16_BLOCK;
		memory_install_bank(space, start, end, 0, 0, pcw16_read_banks[w], pcw16_write_banks[w]);
		memory_set_bankptr(machine, pcw16_read_banks[w], block);
		memory_set_bankptr(machine, pcw16_write_banks[w], block);
	}
	else if (v < 4)
	{
		// The ROM image is loaded at 10000 in the region, so block 3 starts at 1C000. Four blocks
		// make the first 64K of the image the part that shows here. Blocks 0-3 of flash chip 0
		// have no bank value of their own, since ROM takes 00-03.
		uint8_t *block = memory_region_base(machine, "maincpu") + 0x10000 + v * PCW16_BLOCK;
		// Only a read bank is named. With the unmap call that follows, this keeps CPU writes away
		// from the ROM image.
		memory_install_bank(space, start, end, 0, 0, pcw16_read_banks[w], nullptr);
		memory_unmap_range(space, start, end, 0, 0, 0, 1, 1);
		memory_set_bankptr(machine, pcw16_read_banks[w], block);
		memory_set_bankptr(machine, pcw16_write_banks[w], block);
	}
	else if (v & 0x40)
		memory_install_handler8(space, start, end, 0, 0, pcw16_flash1_bank_handlers_r[w],
		                        "pcw16_flash1_bank_handlers_r[bank]", pcw16_flash1_bank_handlers_w[w],
		                        "pcw16_flash1_bank_handlers_w[bank]", 0);
	else
		memory_install_handler8(space, start, end, 0, 0, pcw16_flash0_bank_handlers_r[w],
		                        "pcw16_flash0_bank_handlers_r[bank]", pcw16_flash0_bank_handlers_w[w],
		                        "pcw16_flash0_bank_handlers_w[bank]", 0);
}

// Reapplies all four windows. Used at start, when no window has been set up yet, and after each
// bank register write.
static void pcw16_update_banks(running_machine *machine)
{
	for (int w = 0; w < 4; w++)
		pcw16_update_bank(machine, w);
}

static uint8_t pcw16_bankhw_r(address_space *, offs_t offset)
{
	return uint8_t(pcw16.banks[offset & 3]);
}

// The new value must be stored before the update, since pcw16_update_bank reads it from the
// record. Remapping is immediate, so code that switches the window it runs from continues in the
// new block.
static void pcw16_bankhw_w(address_space *space, offs_t offset, uint8_t data)
{
	pcw16.banks[offset & 3] = data;
	pcw16_update_banks(space->machine);
}

/* ----- NVRAM ----- */

// Flash chip 0, then flash chip 1.
static void pcw16_nvram_handler(running_machine *, voxa_file *file, int read_or_write)
{
	// Checked only when loading, as a file being saved has no final size yet. A wrong size is
	// reported and loading still goes on. The file may be null, in which case there is nothing to
	// measure.
	if (file != nullptr && !read_or_write && voxa_file_size(file) != 2 * PCW16_FLASH_SIZE)
		logerror("pcw16: the flash NVRAM file is %llu bytes, not %u\n", (unsigned long long)voxa_file_size(file),
		         unsigned(2 * PCW16_FLASH_SIZE));
	intelflash_nvram(0, file, read_or_write);
	intelflash_nvram(1, file, read_or_write);
}

/* ----- keyboard link ----- */

static void pcw16_keyboard_refresh_outputs()
{
	// Bit 0 of the output is the ready line to the keyboard. It is high only if kbd_line_bits has
	// it set and bit 1 of kbd_state is clear; that control bit holds the line low without losing
	// the stored value.
	pcw16.kbd_line_output = pcw16.kbd_line_bits;
	if (pcw16.kbd_state & 0x02)
		pcw16.kbd_line_output &= uint8_t(~1);
}

// Takes at most one byte from the keyboard per tick and presents it in the shift register. Keys
// are polled even while the line is held low, so the keyboard side keeps seeing changes.
static void pcw16_keyboard_timer_callback(running_machine *machine, void *, int32_t)
{
	pc_keyboard_polling(machine);
	// Bit 0 low means that the last byte has not been read yet or that the program is holding the
	// line. Taking another byte now would overwrite kbd_shift_data.
	if (!(pcw16.kbd_line_output & 1))
		return;
	const int data = pc_keyboard_read();
	if (data == -1)
		return;
	pcw16.kbd_shift_data = uint8_t(data);
	// Pulling the line low after each byte is the flow control: nothing more is taken until a read
	// of F4, or a control write with bit 2, raises it again.
	pcw16.kbd_line_bits &= uint8_t(~1);
	pcw16.kbd_line_output = pcw16.kbd_line_bits;
	// Keeps the low nibble with the control bits and replaces the upper one. Bit 7 then gets the
	// odd parity bit: 03 has two ones, so it is set and the upper nibble is D; 01 has one, so it
	// stays 5.
	pcw16.kbd_state = uint8_t((pcw16.kbd_state & 0x0f) | 0x50);
	if (pcw16.kbd_parity[data] == 0)
		pcw16.kbd_state |= 0x80;
	pcw16_set_status(machine, STATUS_KEYBOARD, 1);
}

// Reading the byte also acknowledges it: the full flag and the interrupt go away and the line is
// released for the next byte. The release has no effect on the output while control bit 1 is set.
// A second read returns the same byte.
static uint8_t pcw16_keyboard_data_shift_r(address_space *space, offs_t)
{
	pcw16.kbd_state &= uint8_t(~0x10);
	pcw16_set_status(space->machine, STATUS_KEYBOARD, 0);
	pcw16.kbd_line_bits |= 1;
	pcw16_keyboard_refresh_outputs();
	return pcw16.kbd_shift_data;
}

// Only loads the byte; pcw16_keyboard_control_w sends it. The register is shared with reception,
// so this replaces a received byte that has not been read.
static void pcw16_keyboard_data_shift_w(address_space *, offs_t, uint8_t data)
{
	pcw16.kbd_state = uint8_t((pcw16.kbd_state & ~0xa0) | 0x40);
	pcw16.kbd_shift_data = data;
}

// Bits 2 and 3 always read as 0. Unlike a read of the data port, this acknowledges nothing.
static uint8_t pcw16_keyboard_status_r(address_space *, offs_t)
{
	return pcw16.kbd_state & uint8_t(~0x0c);
}

// Acts on changes of the two control bits as well as on their levels, so the effect of a write
// depends on the one before it.
static void pcw16_keyboard_control_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	// Must be saved before kbd_state changes, because both edge tests below compare old with new.
	pcw16.kbd_prev_state = pcw16.kbd_state;
	if (data & 0x80)
		pcw16.kbd_state |= 0x80;
	pcw16.kbd_state = uint8_t((pcw16.kbd_state & ~0x03) | (data & 0x03));
	if (data & 0x04)
	{
		pcw16.kbd_line_bits |= 1;
		pcw16_keyboard_refresh_outputs();
	}
	// Sends on bit 1 falling while bit 0 is set. After a byte is loaded through F4, writing 03 and
	// then 01 here transmits it; writing 01 again does not, since bit 1 was already clear.
	if ((data & 0x01) && (pcw16.kbd_prev_state & 0x02) && !(pcw16.kbd_state & 0x02))
	{
		pcw16.kbd_state |= 0x10;
		pc_keyboard_write(pcw16.kbd_shift_data);
		// Holds the line low as after a received byte and raises the keyboard interrupt, so the
		// program learns that the byte has gone.
		pcw16.kbd_line_bits &= uint8_t(~1);
		pcw16.kbd_line_output = pcw16.kbd_line_bits;
		pcw16_set_status(machine, STATUS_KEYBOARD, 1);
	}
	// Bit 0 going from 1 to 0 drops a pending keyboard interrupt. This cannot happen in the same
	// write as a send, which needs bit 0 set.
	if ((pcw16.kbd_prev_state & 0x01) && !(pcw16.kbd_state & 0x01) && (pcw16.system_status & STATUS_KEYBOARD))
		pcw16_set_status(machine, STATUS_KEYBOARD, 0);
	// Bit 1 may have changed even if neither edge matched, so the output line is always worked out
	// again.
	pcw16_keyboard_refresh_outputs();
}

/* ----- clock ----- */

static const uint8_t rtc_days_in_month[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };

// Month values outside 1-12 take the nearest month's length.
static void rtc_setup_max_days()
{
	// The clamp keeps the table index within 0-11 even if the program writes a month such as 0 or
	// 200. The stored month itself is not altered.
	const int month = std::clamp(int(pcw16.rtc_month), 1, 12);
	pcw16.rtc_month_len = rtc_days_in_month[month - 1];
	if (month == 2 && (pcw16.rtc_year & 3) == 0)
		pcw16.rtc_month_len = 29;
}

// Runs 256 times a second and carries from each field into the next, returning at the first one
// that does not overflow. From 31 December 23:59:59 with the fraction at 255, one tick carries
// through to 1 January 00:00:00 of the next year.
static void rtc_timer_callback(running_machine *, void *, int32_t)
{
	// The fraction is 8 bits wide, so its wrap from 255 to 0 marks a full second. While bit 0 of
	// the control is clear, the fraction and the seconds stand still.
	if (pcw16.rtc_ctrl & 1)
		if (++pcw16.rtc_frac == 0)
			pcw16.rtc_sec++;
	// Tested on every tick, even with the clock stopped, so a seconds value of 60 or more written
	// by the program becomes 0 and carries a minute.
	if (pcw16.rtc_sec <= 59)
		return;
	pcw16.rtc_sec = 0;
	if (++pcw16.rtc_min <= 59)
		return;
	pcw16.rtc_min = 0;
	if (++pcw16.rtc_hour <= 23)
		return;
	pcw16.rtc_hour = 0;
	// Uses the cached month length, which is why each change of month or year has to call
	// rtc_setup_max_days.
	if (++pcw16.rtc_day <= pcw16.rtc_month_len)
		return;
	pcw16.rtc_day = 1;
	if (++pcw16.rtc_month > 12)
	{
		pcw16.rtc_month = 1;
		// The year has 7 bits, so 127 is followed by 0.
		pcw16.rtc_year = (pcw16.rtc_year + 1) & 0x7f;
	}
	rtc_setup_max_days();
}

static uint8_t rtc_256ths_seconds_r(address_space *, offs_t) { return pcw16.rtc_frac; }
static void rtc_control_w(address_space *, offs_t, uint8_t data) { pcw16.rtc_ctrl = data; }
static uint8_t rtc_seconds_r(address_space *, offs_t) { return pcw16.rtc_sec; }
static void rtc_seconds_w(address_space *, offs_t, uint8_t data) { pcw16.rtc_sec = data; }
static uint8_t rtc_minutes_r(address_space *, offs_t) { return pcw16.rtc_min; }
static void rtc_minutes_w(address_space *, offs_t, uint8_t data) { pcw16.rtc_min = data; }
static uint8_t rtc_hours_r(address_space *, offs_t) { return pcw16.rtc_hour; }
static void rtc_hours_w(address_space *, offs_t, uint8_t data) { pcw16.rtc_hour = data; }
static uint8_t rtc_days_r(address_space *, offs_t) { return pcw16.rtc_day; }
static void rtc_days_w(address_space *, offs_t, uint8_t data) { pcw16.rtc_day = data; }
static uint8_t rtc_month_r(address_space *, offs_t) { return pcw16.rtc_month; }

static void rtc_month_w(address_space *, offs_t, uint8_t data)
{
	pcw16.rtc_month = data;
	rtc_setup_max_days();
}

// Bit 7 is made here from the control register, so a bit 7 written to the year is never read back.
// The leap year test uses only the two lowest bits and is not affected by it either.
static uint8_t rtc_year_invalid_r(address_space *, offs_t)
{
	return uint8_t((pcw16.rtc_year & 0x7f) | ((pcw16.rtc_ctrl & 1) ? 0 : 0x80));
}

// The year decides the length of February, so the cached length is renewed here as well as on a
// month write.
static void rtc_year_w(address_space *, offs_t, uint8_t data)
{
	pcw16.rtc_year = data;
	rtc_setup_max_days();
}

/* ----- system ports ----- */

static uint8_t pcw16_timer_interrupt_counter_r(address_space *space, offs_t)
{
	// The count is copied before it is cleared; otherwise the ticks would be lost. Counter and
	// timer bit are cleared together, which the ceiling test in pcw16_timer_callback relies on.
	const uint8_t data = uint8_t(pcw16.interrupt_counter);
	pcw16.interrupt_counter = 0;
	pcw16_set_status(space->machine, STATUS_TIMER, 0);
	return data;
}

// VBLANK is taken live from the input port and the other bits from the record. Reading clears
// nothing: each source is acknowledged at its own port or device.
static uint8_t pcw16_system_status_r(address_space *space, offs_t)
{
	return uint8_t((input_port_read(space->machine, "EXTRA") & 0x04) | (pcw16.system_status & 0xff));
}

// Only the low four bits select a command, so 15 acts like 05. Codes 2-4 choose the floppy
// interrupt routing, 5 and 6 set and clear terminal count, and 11 and 12 switch the beeper; other
// codes are ignored.
static void pcw16_system_control_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	switch (data & 0x0f)
	{
	case 2: pcw16.fdc_int_code = 0; break;
	case 3: pcw16.fdc_int_code = 1; break;
	case 4: pcw16.fdc_int_code = 2; break;
	case 5: pc_fdc_tc_w(machine, 1); break;
	case 6: pc_fdc_tc_w(machine, 0); break;
	case 11: beep_set_state(machine_find_device(machine, "beep"), 1); break;
	case 12: beep_set_state(machine_find_device(machine, "beep"), 0); break;
	default: break;
	}
}

// The floppy ports are mapped one by one, so the offset says nothing about the register. Each of
// these small handlers therefore supplies the register number of the shared PC floppy code itself.
static void pcw16_superio_fdc_digital_output_register_w(address_space *space, offs_t, uint8_t data)
{
	pc_fdc_w(space, 2, data);
}

static uint8_t pcw16_superio_fdc_main_status_register_r(address_space *space, offs_t)
{
	return pc_fdc_r(space, 4);
}

static uint8_t pcw16_superio_fdc_data_r(address_space *space, offs_t)
{
	return pc_fdc_r(space, 5);
}

static void pcw16_superio_fdc_data_w(address_space *space, offs_t, uint8_t data)
{
	pc_fdc_w(space, 5, data);
}

static uint8_t pcw16_superio_fdc_digital_input_register_r(address_space *space, offs_t)
{
	return pc_fdc_r(space, 7);
}

static void pcw16_superio_fdc_datarate_w(address_space *space, offs_t, uint8_t data)
{
	pc_fdc_w(space, 4, data);
}

static uint8_t pcw16_uart1_r(address_space *space, offs_t offset)
{
	return ins8250_r(machine_find_device(space->machine, "ns16550_1"), offset & 7);
}

static void pcw16_uart1_w(address_space *space, offs_t offset, uint8_t data)
{
	ins8250_w(machine_find_device(space->machine, "ns16550_1"), offset & 7, data);
}

static uint8_t pcw16_lpt_r(address_space *space, offs_t offset)
{
	return pc_lpt_r(machine_find_device(space->machine, "lpt"), offset);
}

static void pcw16_lpt_w(address_space *space, offs_t offset, uint8_t data)
{
	pc_lpt_w(machine_find_device(space->machine, "lpt"), offset, data);
}

static uint8_t pcw16_uart2_r(address_space *space, offs_t offset)
{
	return ins8250_r(machine_find_device(space->machine, "ns16550_2"), offset & 7);
}

static void pcw16_uart2_w(address_space *space, offs_t offset, uint8_t data)
{
	ins8250_w(machine_find_device(space->machine, "ns16550_2"), offset & 7, data);
}

// Five bits match the 32 pens set up in the machine configuration, so a stored value is always a
// valid pen.
static void pcw16_palette_w(address_space *, offs_t offset, uint8_t data)
{
	pcw16.colour_palette[offset & 15] = data & 0x1f;
}

static void pcw16_video_control_w(address_space *, offs_t, uint8_t data)
{
	pcw16.video_control = data;
}

/* ----- start ----- */

static void pcw16_driver_init(running_machine *machine)
{
	// The chip numbers 0 and 1 are the ones the bank handlers and the NVRAM handler use.
	intelflash_init(machine, 0, 3, nullptr);
	intelflash_init(machine, 1, 3, nullptr);
}

static const pc_fdc_interface pcw16_fdc_interface = { pcw16_fdc_interrupt, nullptr, nullptr, pcw16_get_fdc };

static void pcw16_machine_start(running_machine *machine)
{
	const uint8_t palette[16] = {};
	// Has to come first: it also clears the RAM pointer and the parity table, which are filled in
	// below.
	std::memset(&pcw16, 0, sizeof(pcw16));
	std::memcpy(pcw16.colour_palette, palette, sizeof(palette));
	pcw16.ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	// A tick every 5830 microseconds, about 171 a second. The counter therefore reaches its
	// ceiling of 15 after roughly 87 ms without a read of F7.
	timer_alloc_armed(machine, attotime_make(0, 5830 * (ATTOSECONDS_PER_SECOND / 1000000)), nullptr, 0,
	                  pcw16_timer_callback, __FILE__, __LINE__, "pcw16_timer_callback");
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 256), nullptr, 0, rtc_timer_callback,
	                  __FILE__, __LINE__, "rtc_timer_callback");
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 50), nullptr, 0,
	                  pcw16_keyboard_timer_callback, __FILE__, __LINE__, "pcw16_keyboard_timer_callback");
	pc_fdc_init(machine, &pcw16_fdc_interface);
	pc_mouse_initialise(machine);
	// The serial mouse sits on UART 1, so this tag must agree with the UART whose interface names
	// pc_mouse_handshake_in.
	pc_mouse_set_serial_port(machine_find_device(machine, "ns16550_1"));
	pc_keyboard_init(machine, 1);
	pc_keyboard_set_scan_code_set(3);
	// The floppy interrupt starts out routed to neither NMI nor INT; the program picks a route
	// through system control.
	pcw16.fdc_int_code = 2;
	pc_fdc_tc_w(machine, 0);
	pcw16.banks[0] = 0;
	// Needs the RAM pointer set above. All bank registers are 0 here, so every window starts on
	// ROM block 0.
	pcw16_update_banks(machine);
	pcw16.rtc_day = 1;
	pcw16.rtc_month = 1;
	pcw16.rtc_ctrl = 1;
	// Comes after the day and month are set, since a zeroed month length would end the month at
	// the first midnight.
	rtc_setup_max_days();
	for (int n = 0; n < 256; n++)
	{
		int bits = 0;
		for (int b = n; b != 0; b >>= 1)
			bits += b & 1;
		// 1 for an odd number of one bits: 07 gives 1, 03 gives 0. The keyboard callback looks up
		// received bytes here.
		pcw16.kbd_parity[n] = uint8_t(bits & 1);
	}
	pcw16_set_status(machine, STATUS_KEYBOARD, 0);
	pcw16.kbd_state = 0;
	// Without the ready bit, the keyboard callback would not accept the first byte.
	pcw16.kbd_line_bits |= 1;
	pcw16.kbd_line_output = pcw16.kbd_line_bits;
	timer_call_once(machine, attotime_make(0, 0), nullptr, 0, pcw16_uart2_start_cb, __FILE__, __LINE__,
	                "pcw16_uart2_start_cb");
	running_device *beep = machine_find_device(machine, "beep");
	beep_set_state(beep, 0);
	beep_set_frequency(beep, 3750);
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(pcw16_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank5")
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank6")
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank7")
	AM_RANGE(0xc000, 0xffff) AM_READ_BANK("bank4") AM_WRITE_BANK("bank8")
ADDRESS_MAP_END

static ADDRESS_MAP_START(pcw16_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x1a, 0x1a) AM_WRITE(pcw16_superio_fdc_digital_output_register_w)
	AM_RANGE(0x1c, 0x1c) AM_READ(pcw16_superio_fdc_main_status_register_r)
	AM_RANGE(0x1d, 0x1d) AM_READWRITE(pcw16_superio_fdc_data_r, pcw16_superio_fdc_data_w)
	AM_RANGE(0x1f, 0x1f) AM_READWRITE(pcw16_superio_fdc_digital_input_register_r, pcw16_superio_fdc_datarate_w)
	AM_RANGE(0x20, 0x27) AM_READWRITE(pcw16_uart1_r, pcw16_uart1_w)
	AM_RANGE(0x28, 0x2f) AM_READWRITE(pcw16_uart2_r, pcw16_uart2_w)
	AM_RANGE(0x38, 0x3a) AM_READWRITE(pcw16_lpt_r, pcw16_lpt_w)
	AM_RANGE(0xe0, 0xef) AM_WRITE(pcw16_palette_w)
	AM_RANGE(0xf0, 0xf3) AM_READWRITE(pcw16_bankhw_r, pcw16_bankhw_w)
	AM_RANGE(0xf4, 0xf4) AM_READWRITE(pcw16_keyboard_data_shift_r, pcw16_keyboard_data_shift_w)
	AM_RANGE(0xf5, 0xf5) AM_READWRITE(pcw16_keyboard_status_r, pcw16_keyboard_control_w)
	AM_RANGE(0xf7, 0xf7) AM_READWRITE(pcw16_timer_interrupt_counter_r, pcw16_video_control_w)
	AM_RANGE(0xf8, 0xf8) AM_READWRITE(pcw16_system_status_r, pcw16_system_control_w)
	AM_RANGE(0xf9, 0xf9) AM_READWRITE(rtc_256ths_seconds_r, rtc_control_w)
	AM_RANGE(0xfa, 0xfa) AM_READWRITE(rtc_seconds_r, rtc_seconds_w)
	AM_RANGE(0xfb, 0xfb) AM_READWRITE(rtc_minutes_r, rtc_minutes_w)
	AM_RANGE(0xfc, 0xfc) AM_READWRITE(rtc_hours_r, rtc_hours_w)
	AM_RANGE(0xfd, 0xfd) AM_READWRITE(rtc_days_r, rtc_days_w)
	AM_RANGE(0xfe, 0xfe) AM_READWRITE(rtc_month_r, rtc_month_w)
	AM_RANGE(0xff, 0xff) AM_READWRITE(rtc_year_invalid_r, rtc_year_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(pcw16)
	PORT_START("EXTRA")
	PORT_BIT(0x04, 0, VBLANK)
	PORT_CONFNAME(0x40, 0x40, "Power Switch/Suspend") PORT_CHANGED(pcw16_power_changed, nullptr)
	PORT_CONFSETTING(0x00, "Off")
	PORT_CONFSETTING(0x40, "On")
	PORT_INCLUDE(pc_mouse)
	PORT_INCLUDE(pc_keyboard)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

static const ins8250_interface pcw16_uart1_interface = { 1843200, pcw16_uart1_interrupt, nullptr,
	                                                     pc_mouse_handshake_in, pcw16_uart1_refresh };
static const pc_lpt_interface pcw16_lpt_interface = { DEVCB_CPU_INPUT_LINE("maincpu", 0) };
static const ins8250_interface pcw16_uart2_interface = { 1843200, pcw16_uart2_interrupt, nullptr, nullptr,
	                                                     pcw16_uart2_refresh };

// clang-format off
static const floppy_format pcw16_floppy_formats[] = {
	FLOPPY_OPTION_PC_DSK
	FLOPPY_OPTIONS_DEFAULT_LIST };
// clang-format on

static const floppy_config pcw16_floppy_config =
{
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD80, pcw16_floppy_formats, 0
};

MCONFIG_START(pcw16_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 16000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pcw16_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pcw16_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(pcw16_machine_start)
	MCONFIG_NVRAM_HANDLER(pcw16_nvram_handler)

	MCONFIG_NS16550_ADD("ns16550_1", pcw16_uart1_interface)
	MCONFIG_NS16550_ADD("ns16550_2", pcw16_uart2_interface)
	MCONFIG_PC_LPT_ADD("lpt", pcw16_lpt_interface)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(656, 496)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 655, 0, 495)
	MCONFIG_PALETTE_LENGTH(32)
	MCONFIG_PALETTE_INIT(pcw16_palette_init)
	MCONFIG_VIDEO_START(pcw16_video_start)
	MCONFIG_VIDEO_UPDATE(pcw16_video_update)

	MCONFIG_SPEAKER_ADD("mono", 0.0, 0.0, 1.0)
	MCONFIG_SOUND_ADD("beep", SOUND_BEEP, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_UPD765A_ADD("upd765", pc_fdc_upd765_ready_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", pcw16_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", pcw16_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("2M")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM set ----- */

// clang-format off
ROM_START(pcw16)
	ROM_REGION(0x90000, "maincpu", 0)
	ROM_LOAD("pcw045.sys", 0x10000, 0x80000, NO_DUMP)
ROM_END
// clang-format on

extern const game_driver driver_pcw16;
const game_driver driver_pcw16 = { "src/drux/drivers/pcw16.cpp", "0", "pcw16", "PCW16", "1995", "Amstrad plc",
	                               pcw16_machine_config, INPUT_PORTS_NAME(pcw16), pcw16_driver_init,
	                               ROM_NAME(pcw16), nullptr, GAME_NOT_WORKING };
