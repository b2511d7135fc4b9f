// ti99_dsk.cpp - the TI, BwG and HFDC floppy controller cards.
#include "ti99_dsk.h"

#include "drux/devices/flopdrv.h"
#include "drux/devices/ti99_hd.h"
#include "drux/drivers/ti99_4x.h"
#include "drux/formats/ti99_dsk.h"
#include "drux/machine/ti99_peb.h"
#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// CRU base under which card_reset registers whichever card was chosen, so the three cards share
// one address and the last reset decides which handlers answer.
constexpr int CARD_BASE = 0x1100;
// Only the part below one second; motor_w passes the 4 whole seconds separately. Dividing before
// multiplying matters, as 23 times 10^18 would not fit in 64 bits.
constexpr attoseconds_t MOTOR_TIME_FRACTION = ATTOSECONDS_PER_SECOND / 100 * 23;   // 4.23 s

// One state serves all three cards. card_reset points dsk_rom and dsk_ram into the "dsr" region,
// which this struct does not own; both are null until then, so no memory handler may run before a
// card reset.
struct dsk_state
{
	uint8_t *dsk_rom;
	// A byte offset added to the window offset, not a page number; the CRU handlers set and clear
	// its bits one at a time.
	int      dsk_rom_page;
	uint8_t *dsk_ram;
	int      bwg_ram_page;
	// Byte offsets into the HFDC RAM for the 1 KiB windows at 0x1400, 0x1800 and 0x1C00. Five bits
	// from 0x400 to 0x4000 give at most 0x7C00, so an access ends within the 32 KiB.
	int      hfdc_ram_page[3];
	bool     dsk_motor_on;
	// Last level written to the motor bit, kept to detect the rising edge. It is not the motor
	// state: it may drop to 0 while the motor still runs.
	int      dsk_motor_strobe;
	bool     dsk_hold;
	// Bit 0 is INTRQ, bit 1 is DRQ; the wait ends when either is set.
	int      dsk_irq_drq;
	int      dsk_drive_sel;
	// Drive last passed to the WD179x, or -1 when none is current. dsk_drive_sel may hold several
	// drives at once, this one only.
	int      dsk_cur_drive;
	int      dsk_side;
	bool     bwg_rtc_sel;
	int      hfdc_irq;
	int      hfdc_dip;
	bool     hfdc_dip_sel;
	uint32_t hfdc_dma_addr;
	// Drive selection latch: bits 0-3 choose a floppy, bits 4-7 a hard disk.
	uint8_t  hfdc_output1;
	uint8_t  hfdc_output2;
	emu_timer *motor_on_timer;
};

dsk_state dsk;

running_device *dev(running_machine *machine, const char *tag)
{
	return machine_find_device(machine, tag);
}

void set_halt(running_machine *machine, int state)
{
	if (machine->firstcpu != nullptr)
		cpu_queue_input_line(machine->firstcpu, HALT_LINE, state ? ASSERT_LINE : CLEAR_LINE);
}

// The wait rule: hold, the motor running and no INTRQ or DRQ halt the CPU.
void apply_wait(running_machine *machine)
{
	// The level is recomputed from the whole state, so each change of hold, motor, INTRQ or DRQ
	// has to be followed by a call here, or the CPU keeps its old state.
	set_halt(machine, dsk.dsk_hold && dsk.dsk_irq_drq == 0 && dsk.dsk_motor_on);
}

void motor_on_timer_callback(running_machine *machine, void *, int32_t)
{
	// A stopped motor makes the wait rule false whatever the other inputs are, so the CPU is
	// released directly. This also ends a wait for a controller that never answers.
	dsk.dsk_motor_on = false;
	set_halt(machine, 0);
}

void motor_w(running_machine *machine, int data)
{
	// Only a 0 to 1 change starts the motor and arms the timer. Holding the bit at 1 does not
	// extend the time, and writing 0 does not stop the motor; a new pulse of 0 and then 1 arms the
	// timer afresh.
	if (data && !dsk.dsk_motor_strobe)
	{
		dsk.dsk_motor_on = true;
		apply_wait(machine);
		timer_arm_once(dsk.motor_on_timer, attotime_make(4, MOTOR_TIME_FRACTION), 0);
	}
	dsk.dsk_motor_strobe = data;
}

void hold_w(running_machine *machine, int data)
{
	dsk.dsk_hold = data != 0;
	apply_wait(machine);
}

void drive_select_w(running_machine *machine, int drive, int data)
{
	running_device *wd = dev(machine, "wd179x");
	if (data)
	{
		dsk.dsk_drive_sel |= 1 << drive;
		// The chip is told only when the drive changes. Clearing the bit of the current drive sets
		// dsk_cur_drive to -1, so selecting the same drive again is passed on once more.
		if (drive != dsk.dsk_cur_drive)
		{
			dsk.dsk_cur_drive = drive;
			if (wd != nullptr)
				wd17xx_set_drive(wd, uint8_t(drive));
		}
	}
	else
	{
		dsk.dsk_drive_sel &= ~(1 << drive);
		if (drive == dsk.dsk_cur_drive)
			dsk.dsk_cur_drive = -1;
	}
}

void side_w(running_machine *machine, int data)
{
	dsk.dsk_side = data;
	running_device *wd = dev(machine, "wd179x");
	if (wd != nullptr)
		wd17xx_set_side(wd, uint8_t(data));
}

void set_geometry(running_machine *machine, int type)
{
	for (int i = 0; i < 4; i++)
	{
		char tag[8] = "floppy0";
		tag[6] = char('0' + i);
		running_device *fd = dev(machine, tag);
		if (fd == nullptr)
			logerror("Drive not found\n");
		else
			floppy_drive_set_geometry(fd, type);
	}
}

void common_reset(running_machine *machine)
{
	dsk.dsk_drive_sel = 0;
	dsk.dsk_cur_drive = -1;
	dsk.dsk_side = 0;
	dsk.dsk_motor_on = false;
	dsk.dsk_motor_strobe = 0;
	dsk.dsk_hold = false;
	dsk.dsk_irq_drq = 0;
	// The timer is null if ti99_dsk_start has not run. Disabling it keeps a period begun before
	// the reset from ending a motor run begun after it.
	if (dsk.motor_on_timer != nullptr)
		timer_set_enabled(dsk.motor_on_timer, 0);
	// The reset may come while the CPU is held by the wait rule, and a halted CPU could not clear
	// the hold bit itself.
	set_halt(machine, 0);
}

/* ----- TI floppy controller ----- */

uint8_t fdc_cru_r(running_machine *, int offset)
{
	if (offset != 0)
		return 0;
	// Drive bits show only while the motor runs; otherwise bit 4 is set instead. With drive 1
	// selected and side 1, the reply is 0x40 + 0x80 + 0x04 = 0xC4 with the motor on and 0xD0 with
	// it off.
	uint8_t reply = 0x40;
	if (dsk.dsk_side)
		reply |= 0x80;
	if (dsk.dsk_motor_on)
		reply |= uint8_t((dsk.dsk_drive_sel & 7) << 1);
	else
		reply |= 0x10;
	return reply;
}

void fdc_cru_w(running_machine *machine, int offset, int data)
{
	switch (offset)
	{
		case 1: motor_w(machine, data); break;
		case 2: hold_w(machine, data); break;
		case 4: case 5: case 6: drive_select_w(machine, offset - 4, data); break;
		case 7: side_w(machine, data); break;
		default: break;
	}
}

uint8_t fdc_mem_r(running_machine *machine, int offset)
{
	// Mask 9 requires an even address with bit 3 clear, which leaves 0x1FF0, 2, 4 and 6; 0x1FF4
	// gives register 2. Other addresses, the write ports included, read the ROM.
	if (offset >= 0x1ff0 && (offset & 9) == 0)
	{
		running_device *wd = dev(machine, "wd179x");
		return wd != nullptr ? uint8_t(~wd17xx_r(wd, (offset >> 1) & 3)) : 0xff;
	}
	return dsk.dsk_rom[offset & 0x1fff];
}

void fdc_mem_w(running_machine *machine, int offset, uint8_t data)
{
	// Bit 3 separates the write ports from the read ports: 0x1FFC writes register 2, which is read
	// at 0x1FF4. The data are inverted as on reads, and writes elsewhere are dropped.
	if (offset >= 0x1ff0 && (offset & 9) == 8)
	{
		running_device *wd = dev(machine, "wd179x");
		if (wd != nullptr)
			wd17xx_w(wd, (offset >> 1) & 3, uint8_t(~data));
	}
}

const ti99_peb_card_handlers fdc_card = { fdc_cru_r, fdc_cru_w, fdc_mem_r, fdc_mem_w };

/* ----- BwG controller ----- */

uint8_t bwg_cru_r(running_machine *, int offset)
{
	if (offset != 0)
		return 0;
	if (!dsk.dsk_motor_on)
		return 0x50;
	// The fourth drive comes back in bit 0, below the other three in bits 1-3: drive 0 alone reads
	// 0x52, drive 3 alone 0x51.
	return uint8_t(0x50 | ((dsk.dsk_drive_sel >> 3) & 1) | ((dsk.dsk_drive_sel & 7) << 1));
}

void bwg_cru_w(running_machine *machine, int offset, int data)
{
	switch (offset)
	{
		case 1: motor_w(machine, data); break;
		case 2: hold_w(machine, data); break;
		case 4: case 5: case 6: drive_select_w(machine, offset - 4, data); break;
		// The fourth drive's select bit lies apart from the other three because bit 7 is the side.
		case 8: drive_select_w(machine, 3, data); break;
		case 7: side_w(machine, data); break;
		case 10:
		{
			running_device *wd = dev(machine, "wd179x");
			if (wd != nullptr)
				wd17xx_dden_w(wd, data);
			break;
		}
		// Together with bit 15 this picks one of four 8 KiB ROM pages: 0, 0x2000, 0x4000 or
		// 0x6000.
		case 11: dsk.dsk_rom_page = data ? (dsk.dsk_rom_page | 0x2000) : (dsk.dsk_rom_page & ~0x2000); break;
		// Selects the lower or upper half of the 2 KiB RAM.
		case 13: dsk.bwg_ram_page = data ? 0x400 : 0; break;
		case 14: dsk.bwg_rtc_sel = data != 0; break;
		case 15: dsk.dsk_rom_page = data ? (dsk.dsk_rom_page | 0x4000) : (dsk.dsk_rom_page & ~0x4000); break;
		default: break;
	}
}

uint8_t bwg_mem_r(running_machine *machine, int offset)
{
	offset &= 0x1fff;
	if (offset < 0x1c00)
		return dsk.dsk_rom[dsk.dsk_rom_page + offset];
	if (offset < 0x1fe0)
		return dsk.dsk_ram[dsk.bwg_ram_page + offset - 0x1c00];
	// The selected clock covers everything from 0x1FE0 up, so neither the last RAM bytes nor the
	// WD179x can be reached until CRU bit 14 is cleared. Its registers sit on even addresses:
	// 0x1FE6 is register 3.
	if (dsk.bwg_rtc_sel)
	{
		running_device *rtc = dev(machine, "mm58274c_floppy");
		return (offset & 1) == 0 && rtc != nullptr ? mm58274c_r(rtc, (offset - 0x1fe0) >> 1) : 0;
	}
	if (offset < 0x1ff0)
		return dsk.dsk_ram[dsk.bwg_ram_page + offset - 0x1c00];
	if ((offset & 9) == 0)
	{
		running_device *wd = dev(machine, "wd179x");
		// Unlike on the TI card, data pass to and from the chip without inversion.
		return wd != nullptr ? wd17xx_r(wd, (offset >> 1) & 3) : 0;
	}
	return 0;
}

void bwg_mem_w(running_machine *machine, int offset, uint8_t data)
{
	offset &= 0x1fff;
	if (offset < 0x1c00)
		return;
	if (offset < 0x1fe0)
	{
		dsk.dsk_ram[dsk.bwg_ram_page + offset - 0x1c00] = data;
		return;
	}
	if (dsk.bwg_rtc_sel)
	{
		running_device *rtc = dev(machine, "mm58274c_floppy");
		// The clock's registers are four bits wide, hence the mask on the data. The index equals
		// the one used for reading, since 0x1FE0 >> 1 has a zero low digit.
		if ((offset & 1) == 0 && rtc != nullptr)
			mm58274c_w(rtc, (offset >> 1) & 0xf, data & 0x0f);
		return;
	}
	if (offset < 0x1ff0)
	{
		dsk.dsk_ram[dsk.bwg_ram_page + offset - 0x1c00] = data;
		return;
	}
	if ((offset & 9) == 8)
	{
		running_device *wd = dev(machine, "wd179x");
		if (wd != nullptr)
			wd17xx_w(wd, (offset >> 1) & 3, data);
	}
}

const ti99_peb_card_handlers bwg_card = { bwg_cru_r, bwg_cru_w, bwg_mem_r, bwg_mem_w };

/* ----- Myarc HFDC ----- */

int hfdc_dip_switches(running_machine *machine)
{
	return ti99_hfdc_dip_value(ti99_console.model, int(input_port_read_by_tag_or_default(machine, "HFDCDIP", 0)));
}

uint8_t hfdc_cru_r(running_machine *machine, int offset)
{
	if (offset != 0)
		return 0;
	// While CRU bit 4 is set, the switches replace the status byte, inverted: a value of 0x00
	// reads as 0xFF.
	if (dsk.hfdc_dip_sel)
		return uint8_t(~hfdc_dip_switches(machine));
	// Bit 2 returns the level last written to the motor bit, not whether the motor still runs.
	return uint8_t((dsk.hfdc_irq ? 1 : 0) | (dsk.hfdc_dip ? 2 : 0) | (dsk.dsk_motor_strobe ? 4 : 0));
}

void hfdc_cru_w(running_machine *machine, int offset, int data)
{
	switch (offset)
	{
		case 1:
			// Writing 0 resets the controller; writing 1 has no effect.
			if (!data)
			{
				running_device *hdc = dev(machine, "smc92x4");
				if (hdc != nullptr)
					smc92x4_reset(hdc);
			}
			break;
		case 2: motor_w(machine, data); break;
		case 3: dsk.dsk_rom_page = data ? (dsk.dsk_rom_page | 0x2000) : (dsk.dsk_rom_page & ~0x2000); break;
		case 4:
			// This bit has two effects: it is the low bit of the 4 KiB ROM page number and it
			// switches CRU reads to the DIP switches. Code that changes the ROM page thus also
			// changes what hfdc_cru_r returns.
			dsk.dsk_rom_page = data ? (dsk.dsk_rom_page | 0x1000) : (dsk.dsk_rom_page & ~0x1000);
			dsk.hfdc_dip_sel = data != 0;
			break;
		default:
			// Bits 9-23 form three groups of five, one per RAM window, lowest page bit first. Bit
			// 16 gives (16 - 9) / 5 = 1 and 7 % 5 = 2, so it switches 0x1000 in the window at
			// 0x1800.
			if (offset >= 9 && offset <= 23)
			{
				const int window = (offset - 9) / 5;
				const int bit = 0x400 << ((offset - 9) % 5);
				dsk.hfdc_ram_page[window] = data ? (dsk.hfdc_ram_page[window] | bit) : (dsk.hfdc_ram_page[window] & ~bit);
			}
			break;
	}
}

uint8_t hfdc_mem_r(running_machine *machine, int offset)
{
	offset &= 0x1fff;
	if (offset < 0x0fc0)
		return dsk.dsk_rom[dsk.dsk_rom_page + offset];
	if (offset < 0x0fd0)
	{
		logerror("99_dsk: Tape support not available (access to offset %04x)\n", offset);
		return 0;
	}
	if (offset < 0x0fe0)
	{
		running_device *hdc = dev(machine, "smc92x4");
		// Reads answer at multiples of four and writes at two above them; address bit 2 picks the
		// register. So 0x0FD4 reads register 1 and 0x0FD6 writes it.
		if ((offset & 3) != 0 || hdc == nullptr)
			return 0;
		return smc92x4_r(hdc, (offset & 4) ? 1 : 0);
	}
	if (offset < 0x1000)
	{
		running_device *rtc = dev(machine, "mm58274c_floppy");
		return (offset & 1) == 0 && rtc != nullptr ? mm58274c_r(rtc, (offset >> 1) & 0xf) : 0;
	}
	// 0x2000 is page 8 of 1 KiB pages. This window ignores the page registers, but the three
	// others can map the same page too.
	if (offset < 0x1400)
		return dsk.dsk_ram[0x2000 + (offset & 0x3ff)];
	// With 0x1000 in the second window, offset 0x1923 gives window 0x523 >> 10 = 1 and RAM address
	// 0x1000 + 0x123 = 0x1123.
	return dsk.dsk_ram[dsk.hfdc_ram_page[(offset - 0x1400) >> 10] + (offset & 0x3ff)];
}

void hfdc_mem_w(running_machine *machine, int offset, uint8_t data)
{
	offset &= 0x1fff;
	if (offset < 0x0fc0)
	{
		logerror("99_dsk: Writing to HFDC ROM ignored (access to offset %04x)\n", offset);
		return;
	}
	if (offset < 0x0fd0)
	{
		logerror("99_dsk: Tape support not available (access to offset %04x)\n", offset);
		return;
	}
	if (offset < 0x0fe0)
	{
		running_device *hdc = dev(machine, "smc92x4");
		if ((offset & 3) == 2 && hdc != nullptr)
			smc92x4_w(hdc, (offset & 4) ? 1 : 0, data);
		return;
	}
	if (offset < 0x1000)
	{
		running_device *rtc = dev(machine, "mm58274c_floppy");
		if ((offset & 1) == 0 && rtc != nullptr)
			mm58274c_w(rtc, (offset >> 1) & 0xf, data & 0x0f);
		return;
	}
	if (offset < 0x1400)
		dsk.dsk_ram[0x2000 + (offset & 0x3ff)] = data;
	else
		dsk.dsk_ram[dsk.hfdc_ram_page[(offset - 0x1400) >> 10] + (offset & 0x3ff)] = data;
}

const ti99_peb_card_handlers hfdc_card = { hfdc_cru_r, hfdc_cru_w, hfdc_mem_r, hfdc_mem_w };

/* ----- controller callbacks ----- */

void wd_intrq_w(running_device *device, int state)
{
	// INTRQ both raises an interrupt bit in the expansion box and ends a wait. DRQ only takes part
	// in the wait, pacing the CPU byte by byte.
	dsk.dsk_irq_drq = state ? (dsk.dsk_irq_drq | 1) : (dsk.dsk_irq_drq & ~1);
	ti99_peb_set_ilb_bit(device->machine, 7, state);
	apply_wait(device->machine);
}

void wd_drq_w(running_device *device, int state)
{
	dsk.dsk_irq_drq = state ? (dsk.dsk_irq_drq | 2) : (dsk.dsk_irq_drq & ~2);
	apply_wait(device->machine);
}

void hfdc_intrq_w(running_device *device, int state)
{
	// The HFDC reports through the ILA bits, whereas the WD179x cards use ILB.
	dsk.hfdc_irq = state;
	ti99_peb_set_ila_bit(device->machine, 7, state);
	apply_wait(device->machine);
}

void hfdc_dip_w(running_device *, int state)
{
	dsk.hfdc_dip = state;
}

void hfdc_auxbus_out(running_device *, int selector, uint8_t data)
{
	switch (selector)
	{
		case 0: logerror("99_dsk: Invalid operation: S0=S1=0, but tried to write (expected: read drive status)\n"); break;
		// The address arrives in three writes, highest byte first: 0x00, 0x12, 0x34 give 0x001234.
		// The mask drops the byte shifted out, so a new set of three fully replaces the old
		// address.
		case 1: dsk.hfdc_dma_addr = ((dsk.hfdc_dma_addr << 8) | data) & 0xffffff; break;
		case 2: dsk.hfdc_output1 = data; break;
		default: dsk.hfdc_output2 = data; break;
	}
}

running_device *floppy_of(running_machine *machine)
{
	// If several bits are set, the lowest one wins.
	for (int i = 0; i < 4; i++)
		if (dsk.hfdc_output1 & (1 << i))
		{
			char tag[8] = "floppy0";
			tag[6] = char('0' + i);
			return dev(machine, tag);
		}
	return nullptr;
}

// The hard disk of the first of bits 4-7 (bit 4 is the empty slot 0).
running_device *harddisk_of(running_machine *machine)
{
	for (int i = 0; i < 4; i++)
		if (dsk.hfdc_output1 & (0x10 << i))
		{
			if (i == 0)
				return nullptr;
			char tag[8] = "mfmhd0";
			// Bit 5 gives i = 1 and thus "mfmhd0", bit 7 "mfmhd2".
			tag[5] = char('0' + i - 1);
			return dev(machine, tag);
		}
	return nullptr;
}

uint8_t hfdc_auxbus_in(running_device *device)
{
	if (dsk.hfdc_output1 == 0)
		return 0;
	// A floppy bit takes precedence: if any of bits 0-3 is set, the hard disk bits are not looked
	// at.
	if (dsk.hfdc_output1 & 0x0f)
	{
		running_device *fd = floppy_of(device->machine);
		if (fd == nullptr)
			return 0;
		uint8_t reply = 0x22;
		if (floppy_drive_get_flag_state(fd, FLOPPY_DRIVE_INDEX))
			reply |= 0x40;
		// The track 0 and write protect lines are active low, so a 0 sets the status bit.
		if (floppy_tk00_r(fd) == 0)
			reply |= 0x10;
		if (floppy_wpt_r(fd) == 0)
			reply |= 0x04;
		return reply;
	}
	running_device *hd = harddisk_of(device->machine);
	if (hd == nullptr)
		return 0;
	const int s = ti99_hd_get_status(hd);
	// Rearranges the drive's status bits into the order of the auxiliary bus: 0x88, for example,
	// becomes 0x10 + 0x40 = 0x50.
	return uint8_t(((s & 0x80) ? 0x10 : 0) | ((s & 0x40) ? 0x20 : 0) | ((s & 0x20) ? 0x01 : 0) | ((s & 0x10) ? 0x02 : 0) |
	               ((s & 0x08) ? 0x40 : 0));
}

running_device *hfdc_current_floppy(running_device *device)
{
	return floppy_of(device->machine);
}

uint8_t hfdc_dma_read(running_device *)
{
	// The counter runs over 24 bits while the mask folds it into the 32 KiB RAM: after 0x7FFF it
	// holds 0x8000, which accesses byte 0. Reads and writes advance the same counter.
	const uint8_t data = dsk.dsk_ram[dsk.hfdc_dma_addr & 0x7fff];
	dsk.hfdc_dma_addr = (dsk.hfdc_dma_addr + 1) & 0xffffff;
	return data;
}

void hfdc_dma_write(running_device *, uint8_t data)
{
	dsk.dsk_ram[dsk.hfdc_dma_addr & 0x7fff] = data;
	dsk.hfdc_dma_addr = (dsk.hfdc_dma_addr + 1) & 0xffffff;
}

int hfdc_hd_read_sector_id(running_device *device, int head, smc92x4_id *id)
{
	running_device *hd = harddisk_of(device->machine);
	// Without a ready drive the result is 0 and *id is left as it was.
	if (hd == nullptr || !(ti99_hd_get_status(hd) & TI99_HD_STATUS_READY))
		return 0;
	chrn_id_hd hid;
	ti99_hd_read_sector_id(hd, head, &hid);
	*id = smc92x4_id{ hid.C, hid.H, hid.R, hid.N };
	return 1;
}

void hfdc_hd_step(running_device *device, int direction)
{
	running_device *hd = harddisk_of(device->machine);
	if (hd != nullptr)
		ti99_hd_seek(hd, direction);
}

int hfdc_hd_read_sector(running_device *device, int cylinder, int head, int sector, uint8_t *buffer, int length)
{
	running_device *hd = harddisk_of(device->machine);
	if (hd == nullptr || !(ti99_hd_get_status(hd) & TI99_HD_STATUS_READY))
		return 0;
	// The drive code hands over an allocated buffer, which is freed here on every path from this
	// point; free accepts null.
	uint8_t *data = nullptr;
	int size = 0;
	ti99_hd_read_sector(hd, cylinder, head, sector, &data, &size);
	// Copies no more than the caller's buffer takes. A sector shorter than length leaves the rest
	// of the buffer untouched.
	if (data != nullptr)
		std::memcpy(buffer, data, size < length ? size : length);
	std::free(data);
	return data != nullptr && size > 0;
}

int hfdc_hd_write_sector(running_device *device, int cylinder, int head, int sector, const uint8_t *buffer, int)
{
	running_device *hd = harddisk_of(device->machine);
	if (hd == nullptr || !(ti99_hd_get_status(hd) & TI99_HD_STATUS_READY))
		return 0;
	ti99_hd_write_sector(hd, cylinder, head, sector, buffer);
	return 1;
}

int hfdc_hd_read_track(running_device *device, int head, std::vector<uint8_t> *image)
{
	running_device *hd = harddisk_of(device->machine);
	if (hd == nullptr || !(ti99_hd_get_status(hd) & TI99_HD_STATUS_READY))
		return 0;
	uint8_t *track = nullptr;
	int length = 0;
	ti99_hd_read_track(hd, head, &track, &length);
	// The vector gets its own copy, so the drive's buffer can be freed afterwards. Without data,
	// *image keeps its former contents.
	if (track != nullptr)
		image->assign(track, track + length);
	std::free(track);
	return track != nullptr;
}

int hfdc_hd_write_track(running_device *device, int head, const uint8_t *image, int length)
{
	running_device *hd = harddisk_of(device->machine);
	if (hd == nullptr || !(ti99_hd_get_status(hd) & TI99_HD_STATUS_READY))
		return 0;
	return ti99_hd_write_track(hd, head, image, length);
}

// Common part of all card resets; rom and ram are byte offsets in the "dsr" region. The handlers
// are registered last, when pointers, page and signals are already set.
void card_reset(running_machine *machine, const ti99_peb_card_handlers *card, uint32_t rom, uint32_t ram)
{
	uint8_t *dsr = memory_region_base(machine, "dsr");
	dsk.dsk_rom = dsr + rom;
	dsk.dsk_ram = dsr + ram;
	dsk.dsk_rom_page = 0;
	common_reset(machine);
	ti99_peb_set_card_handlers(CARD_BASE, card);
}

} // anonymous namespace

const wd17xx_interface ti99_wd17xx_interface = { DEVCB_NULL, DEVCB_LINE(wd_intrq_w), DEVCB_LINE(wd_drq_w),
                                                 { "floppy0", "floppy1", "floppy2", "floppy3" } };

// The entries are matched by position, so their order must follow the fields of smc92x4_interface.
const smc92x4_interface ti99_smc92x4_interface = { DEVCB_LINE(hfdc_intrq_w), DEVCB_LINE(hfdc_dip_w), hfdc_auxbus_out,
                                                   hfdc_auxbus_in, hfdc_current_floppy, hfdc_dma_read, hfdc_dma_write,
                                                   hfdc_hd_read_sector_id, hfdc_hd_step, hfdc_hd_read_sector,
                                                   hfdc_hd_write_sector, hfdc_hd_read_track, hfdc_hd_write_track };

const mm58274c_interface ti99_floppy_mm58274c_interface = { 1, 0 };

int ti99_hfdc_dip_value(int model, int setting)
{
	// the 99/8's setting holds 0-3 for the four configurations
	static const uint8_t configurations[4] = { 0x00, 0xaa, 0x55, 0xff };
	// On other models the setting is the switch value itself, cut to eight bits.
	return model == TI99_MODEL_8 ? configurations[setting & 3] : setting & 0xff;
}

void ti99_dsk_start(running_machine *machine)
{
	// Clears everything, the timer pointer included, so the timer must be allocated after this
	// line and the card resets must come later than this function.
	dsk = dsk_state{};
	dsk.motor_on_timer = timer_alloc(machine, motor_on_timer_callback, nullptr, __FILE__, __LINE__, "motor_on_timer_callback");
}

namespace {

// The TI and BwG cards: 40-track drives and the WD179x's DDEN level.
void wd_card_reset(running_machine *machine, const ti99_peb_card_handlers *card, uint32_t rom, uint32_t ram, int dden)
{
	card_reset(machine, card, rom, ram);
	ti99_set_80_track_drives(0);
	set_geometry(machine, FLOPPY_STANDARD_5_25_DSDD40);
	running_device *wd = dev(machine, "wd179x");
	if (wd != nullptr)
	{
		wd17xx_reset(wd);
		// The level is set after the chip reset so that it is the one in force at the end. The TI
		// card passes 1 (single density) and has no CRU bit to change it; the BwG starts at 0 and
		// can change it through bit 10.
		wd17xx_dden_w(wd, dden);
	}
}

} // anonymous namespace

void ti99_fdc_reset(running_machine *machine)
{
	// The TI card's handlers use no RAM, so its RAM offset is merely 0.
	wd_card_reset(machine, &fdc_card, 0x0000, 0x0000, 1);
}

void ti99_bwg_reset(running_machine *machine)
{
	// common_reset does not touch these two, so they are cleared here before the BwG handlers are
	// registered.
	dsk.bwg_ram_page = 0;
	dsk.bwg_rtc_sel = false;
	wd_card_reset(machine, &bwg_card, 0x6000, 0xe000, 0);
}

void ti99_hfdc_reset(running_machine *machine)
{
	card_reset(machine, &hfdc_card, 0xe800, 0x12800);
	for (int &page : dsk.hfdc_ram_page)
		page = 0;
	dsk.hfdc_dip_sel = false;
	dsk.hfdc_output1 = dsk.hfdc_output2 = 0;
	dsk.hfdc_dma_addr = 0;
	const int diskctrl = int(input_port_read_by_tag_or_default(machine, "DISKCTRL", 3));
	// 80 tracks need a nonzero value in the low two bits of DISKCTRL and at least one switch bit
	// of 0x55. On the 99/8, setting 1 (0xAA) therefore keeps 40 tracks, while setting 2 (0x55)
	// gives 80.
	ti99_set_80_track_drives((diskctrl & 3) != 0 && (hfdc_dip_switches(machine) & 0x55) != 0);
	running_device *hdc = dev(machine, "smc92x4");
	if (hdc != nullptr)
		smc92x4_set_timing(hdc, int(input_port_read_by_tag_or_default(machine, "DRVSPD", 1)) & 1);
	set_geometry(machine, FLOPPY_STANDARD_5_25_DSDD80);
	for (int i = 0; i < 4; i++)
	{
		char tag[8] = "floppy0";
		tag[6] = char('0' + i);
		running_device *fd = dev(machine, tag);
		if (fd == nullptr)
		{
			logerror("99_dsk: Image %s is null\n", tag);
			// A missing drive is only logged; the others are still set up.
			continue;
		}
		floppy_drive_set_controller(fd, hdc);
		floppy_drive_set_rpm(fd, 300);
	}
	// Reset comes last, once handlers, timing and drives are in place, so that callbacks made by
	// the chip meet a finished setup.
	if (hdc != nullptr)
		smc92x4_reset(hdc);
}
