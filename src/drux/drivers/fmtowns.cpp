// fmtowns.cpp - the Fujitsu FM Towns, FM Towns Marty and Car Marty: a
// 16 MHz 80386 with 6 MB of RAM, two 8259s, an 8253, two uPD71071 DMA
// controllers, an MB8877 with its drives, a YM3438 and an RF5C68, a CD-ROM
// drive, the system ports (machine ID, serial ROM, RTC, CMOS), the
// keyboard and the two game ports (pads or mice).
//
// Its files:
//   shared state     src/drux/drivers/fmtowns.h
//   DMA controller   src/emu/machine/upd71071.*
//   tests            tests/drux/drivers/test_fmtowns.cpp, tests/support/townsrom.h
#include "drux/drivers/fmtowns.h"

#include "drux/devices/chd_cd.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/flopimg.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/i386/i386.h"
#include "emu/cpuexec.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/machine/upd71071.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/2612intf.h"
#include "emu/sound/cdda.h"
#include "emu/sound/rf5c68.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

namespace {

// Glue between the guest's port and memory accesses, the chip devices and one shared
// fmtowns_state. Handlers named in the address maps read or write latches in that state or forward
// the access to a device, and the devices call back here when an interrupt or DMA request changes.
// Interrupts reach input 0 of the CPU through the master 8259, and the acknowledge callback
// fetches the vector. Driver init must run before reset, because it finds the devices, sets the
// storage pointers and allocates the timers that reset arms. The tables at the end bind all this
// to four system drivers.
fmtowns_state *get_state(running_machine *machine) { return fmtowns_get_state(machine); }

/* ----- interrupts ----- */

void towns_pic_int_w(running_device *device, int state)
{
	running_device *cpu = get_state(device->machine)->maincpu;
	// Only the master's output is wired to this callback; a slave request gets here through the
	// master's IR7 input (see towns_pic_slave).
	cpu_queue_input_line(cpu, 0, state ? HOLD_LINE : CLEAR_LINE);
}

// Runs when the CPU accepts the interrupt and supplies its vector. The slave is asked first, and a
// result of 0 is taken to mean it has nothing to deliver, so the master is asked instead. A
// nonzero slave vector is returned without acknowledging the master in this call.
int32_t towns_irq_ack(running_device *device, int32_t)
{
	fmtowns_state *s = get_state(device->machine);
	const int vector = pic8259_acknowledge(s->pic_slave);
	if (vector != 0)
		return vector;
	return pic8259_acknowledge(s->pic_master);
}

// Counter 0 drives IRQ0, gated by bit 0 of the mask written through port 0x60. While that bit is
// clear, output changes are not passed on and the master's IR0 input keeps the level it was last
// given.
void towns_pit_out0_w(running_device *device, int state)
{
	fmtowns_state *s = get_state(device->machine);
	if (s->towns_pit_irq_mask & 0x01)
	{
		pic8259_ir0_w(s->pic_master, state);
		logerror("PIC: IRQ0 (PIT Timer) set to %i\n", state);
	}
}

// Counter 1 raises no interrupt; software sees its output by polling bit 1 of port 0x60.
void towns_pit_out1_w(running_device *, int) {}

/* ----- sound glue ----- */

void towns_fm_irq_w(running_device *device, int state)
{
	// The flag is kept apart from the interrupt line because FM and PCM share slave input 5, and
	// the handler needs port 0x4e9 to tell them apart. The 13 in the log is 8 + 5, counting the
	// slave's inputs after the master's eight.
	fmtowns_state *s = get_state(device->machine);
	s->towns_fm_irq_flag = uint8_t(state != 0);
	pic8259_ir5_w(s->pic_slave, state);
	logerror(state ? "PIC: IRQ13 (FM) set high\n" : "PIC: IRQ13 (FM) set low\n");
}

// Records a PCM interrupt for one of eight channels. The general flag is set even for a masked
// channel, but the channel bit and the interrupt need the mask. With mask 0x08, channel 3 sets bit
// 0x08 and raises IRQ13; with mask 0, port 0x4e9 still shows 0x08 while the channel register stays
// unchanged.
void towns_pcm_irq_w(running_device *device, int channel)
{
	fmtowns_state *s = get_state(device->machine);
	s->towns_pcm_irq_flag = 1;
	if (s->towns_pcm_irq_mask & (1 << (channel & 7)))
	{
		s->towns_pcm_irq_channels |= uint8_t(1 << (channel & 7));
		pic8259_ir5_w(s->pic_slave, 1);
		logerror("PIC: IRQ13 (PCM) set high\n");
	}
}

uint8_t towns_sound_ctrl_r(address_space *space, offs_t offset)
{
	fmtowns_state *s = get_state(space->machine);
	switch (offset)
	{
		case 0x01:
			// Bit 0 reports FM and bit 3 reports PCM. Reading here clears nothing; the PCM flag is
			// cleared by reading offset 3, and the FM flag follows the chip's own line.
			return uint8_t((s->towns_fm_irq_flag ? 0x01 : 0) | (s->towns_pcm_irq_flag ? 0x08 : 0));
		case 0x03:
		{
			// Reading this register is also the PCM acknowledge, so the channel bits are copied
			// before they are cleared. A second read returns 0 unless another enabled channel has
			// interrupted in between.
			const uint8_t value = s->towns_pcm_irq_channels;
			s->towns_pcm_irq_channels = 0;
			s->towns_pcm_irq_flag = 0;
			pic8259_ir5_w(s->pic_slave, 0);
			logerror("PIC: IRQ13 (PCM) set low\n");
			return value;
		}
		default:
			logerror("FM: unimplemented port 0x%04x read\n", 0x4e8 + offset);
			return 0;
	}
}

void towns_sound_ctrl_w(address_space *space, offs_t offset, uint8_t data)
{
	// Offset 2 (port 0x4ea) holds one enable bit per PCM channel. A new mask is applied to later
	// interrupts only; channels already recorded stay recorded until port 0x4eb is read.
	fmtowns_state *s = get_state(space->machine);
	if (offset == 0x02)
		s->towns_pcm_irq_mask = data;
	else
		logerror("FM: unimplemented port 0x%04x write %02x\n", 0x4e8 + offset, data);
}

/* ----- banks ----- */

} // anonymous namespace

// Recomputes the switchable windows from the current state, so it can be called at any time and in
// any order. It has to be called after each change to towns_ram_mode, towns_ank_rom_enable or
// towns_f8000_select, since the memory system keeps using the old pointers until then. For the
// window at 0xcb000, RAM mode wins over the font enable.
void towns_update_banks(running_machine *machine)
{
	fmtowns_state *s = get_state(machine);
	uint8_t *ram = s->ram;
	if (!s->towns_ram_mode && s->towns_ank_rom_enable)
		memory_set_bankptr(machine, "bank6", s->user + FMTOWNS_USER_ANK_FONT);
	else
		memory_set_bankptr(machine, "bank6", ram + 0xcb000);
	// Reads and writes use separate banks, so writes land in RAM even while reads show the font
	// ROM.
	memory_set_bankptr(machine, "bank7", ram + 0xcb000);
	// Bit 1 of port 0x480 chooses what the CPU reads at 0xf8000: RAM when set, the boot ROM when
	// clear.
	if (s->towns_f8000_select & 0x02)
		memory_set_bankptr(machine, "bank11", ram + 0xf8000);
	else
		memory_set_bankptr(machine, "bank11", s->user + FMTOWNS_USER_BOOT);
	// Writes go to the RAM beneath the boot ROM whichever is readable. Code can therefore copy the
	// ROM onto its own addresses and then set bit 1 of port 0x480 to go on running from the copy.
	memory_set_bankptr(machine, "bank12", ram + 0xf8000);
}

namespace {

/* ----- CMOS ----- */

uint8_t towns_cmos_r(address_space *space, offs_t offset)
{
	// The mask keeps the index inside the 8 KB of CMOS, the size of the window at 0xc2140000.
	return get_state(space->machine)->towns_cmos_ram[offset & 0x1fff];
}

void towns_cmos_w(address_space *space, offs_t offset, uint8_t data)
{
	get_state(space->machine)->towns_cmos_ram[offset & 0x1fff] = data;
}

// The 0xd8000 window shows either main RAM or the CMOS. The mode is tested on each access instead
// of through a bank pointer, so a change at port 0x404 takes effect here without
// towns_update_banks.
uint8_t towns_cmos_low_r(address_space *space, offs_t offset)
{
	fmtowns_state *s = get_state(space->machine);
	if (s->towns_ram_mode)
		return s->ram[0xd8000 + (offset & 0x1fff)];
	return s->towns_cmos_ram[offset & 0x1fff];
}

// Must make the same choice as towns_cmos_low_r, or a value written in one mode would not read
// back in that mode. Unlike the ROM windows, a write here reaches only the side that is visible.
void towns_cmos_low_w(address_space *space, offs_t offset, uint8_t data)
{
	fmtowns_state *s = get_state(space->machine);
	if (s->towns_ram_mode)
		s->ram[0xd8000 + (offset & 0x1fff)] = data;
	else
		s->towns_cmos_ram[offset & 0x1fff] = data;
}

// I/O 3000-3FFE, even ports: the first 2 KB of the CMOS.
uint8_t towns_cmos8_r(address_space *space, offs_t offset)
{
	// The map passes only the even byte lanes, packed together, so port 0x3002 arrives as offset 1
	// and reads CMOS byte 1, the same byte that memory address 0xc2140001 shows.
	return get_state(space->machine)->towns_cmos_ram[offset & 0x7ff];
}

void towns_cmos8_w(address_space *space, offs_t offset, uint8_t data)
{
	get_state(space->machine)->towns_cmos_ram[offset & 0x7ff] = data;
}

/* ----- system ports ----- */

uint8_t towns_system_r(address_space *space, offs_t offset)
{
	// Offsets count from port 0x20, so case 0x06 is port 0x26 and case 0x12 is port 0x32.
	fmtowns_state *s = get_state(space->machine);
	switch (offset)
	{
		case 0x00: logerror("SYS: port 0x20 read\n"); return 0;
		case 0x05: logerror("SYS: port 0x25 read\n"); return 0;
		// The counter is not tied to emulated time: each read moves it down by 19, modulo 256, so
		// that a loop waiting for it to change makes progress. After reset the first two reads
		// give 237 and 218.
		case 0x06: s->towns_free_counter = uint8_t(s->towns_free_counter - 19); return s->towns_free_counter;
		case 0x08: return s->towns_port28 & 1;
		// The 16-bit machine ID is split over two ports, high byte first. For 0x034a, port 0x30
		// returns 0x03 and port 0x31 returns 0x4a.
		case 0x10: logerror("SYS: (0x30) Machine ID read\n"); return uint8_t(s->towns_machine_id >> 8);
		case 0x11: logerror("SYS: (0x31) Machine ID read\n"); return uint8_t(s->towns_machine_id);
		case 0x12:
		{
			// The ROM holds 32 bytes, or 256 bits, so the 0xff mask keeps the position in range
			// and makes it wrap to the start. Bits come out lowest first: position 10 is byte 1,
			// bit 2. The clock and reset levels last written are returned alongside in bits 6 and
			// 7.
			const uint32_t bit = s->towns_serial_rom_bit & 0xff;
			const uint8_t data = uint8_t((s->towns_serial_rom[bit / 8] >> (bit % 8)) & 1);
			return uint8_t(data | (s->towns_serial_rom_clk & 0x40) | (s->towns_serial_rom_reset & 0x80));
		}
		default: return 0;
	}
}

void towns_system_w(address_space *space, offs_t offset, uint8_t data)
{
	fmtowns_state *s = get_state(space->machine);
	switch (offset)
	{
		case 0x00: logerror("SYS: port 0x20 write %02x\n", data); break;
		case 0x02: logerror("SYS: (0x22) power port write %02x\n", data); break;
		case 0x08: s->towns_port28 = data & 1; break;
		// The serial ROM is stepped by edges, not levels. A rise on bit 6 moves to the next bit
		// and a rise on bit 7 goes back to bit 0. The reset test comes second, so if both lines
		// rise in one write the position ends at 0.
		case 0x12:
			if ((data & 0x40) && !s->towns_serial_rom_clk)
				s->towns_serial_rom_bit++;
			if ((data & 0x80) && !s->towns_serial_rom_reset)
				s->towns_serial_rom_bit = 0;
			// The new levels are stored only after both edge tests, which need the previous ones.
			// Stored any earlier, no rise would ever be detected.
			s->towns_serial_rom_clk = data & 0x40;
			s->towns_serial_rom_reset = data & 0x80;
			break;
		default: logerror("SYS: Unknown system port write 0x%02x (0x%02x)\n", data, offset); break;
	}
}

// Bits 0 and 1 are the live outputs of counters 0 and 1, and bits 2-4 return the mask from the
// last write. With both outputs high and mask 3 the result is 0x03 | 0x0c = 0x0f.
uint8_t towns_port60_r(address_space *space, offs_t)
{
	fmtowns_state *s = get_state(space->machine);
	uint8_t value = 0;
	if (pit8253_get_output(s->pit, 0))
		value |= 0x01;
	if (pit8253_get_output(s->pit, 1))
		value |= 0x02;
	return uint8_t(value | ((s->towns_pit_irq_mask & 7) << 2));
}

void towns_port60_w(address_space *space, offs_t, uint8_t data)
{
	fmtowns_state *s = get_state(space->machine);
	// Bit 7 drops the CPU's interrupt input directly; the inputs of the two 8259s are left as they
	// are. The mask is stored in bits 0-2 here but is read back two places higher.
	if (data & 0x80)
		cpu_queue_input_line(s->maincpu, 0, CLEAR_LINE);
	s->towns_pit_irq_mask = data & 7;
}

uint8_t towns_sys6c_r(address_space *, offs_t)
{
	logerror("SYS: (0x6c) Timer? read\n");
	return 0;
}

// The written value is ignored; the write itself moves the counter seen at port 0x26 down by 84,
// modulo 256. Straight after reset that takes it from 0 to 172.
void towns_sys6c_w(address_space *space, offs_t, uint8_t)
{
	fmtowns_state *s = get_state(space->machine);
	s->towns_free_counter = uint8_t(s->towns_free_counter - 84);
}

// Returns the selected clock digit with bit 7 always set. To read the hour's units, software
// writes 4 to port 0x70, writes 0x81 to port 0x80, then reads port 0x70 and gets 0x80 plus the
// digit.
uint32_t towns_rtc_r(address_space *space, offs_t, uint32_t)
{
	fmtowns_state *s = get_state(space->machine);
	return 0x80 | s->towns_rtc_digits[s->towns_rtc_index & 0x0f];
}

void towns_rtc_w(address_space *space, offs_t, uint32_t data, uint32_t mem_mask)
{
	// The handler sees whole 32-bit accesses, so the mask tells whether the byte at port 0x70
	// itself was written. Writes to the other three bytes must not disturb the latch.
	if (mem_mask & 0xff)
		get_state(space->machine)->towns_rtc_latch = uint8_t(data);
}

void towns_rtc_select_w(address_space *space, offs_t, uint32_t data, uint32_t mem_mask)
{
	fmtowns_state *s = get_state(space->machine);
	// Bits 7 and 0 must both be set for the latched value to become the digit index; any other
	// write leaves the index alone. The latch therefore has to be written first.
	if ((mem_mask & 0xff) && (data & 0x81) == 0x81)
		s->towns_rtc_index = s->towns_rtc_latch & 0x0f;
}

// Advances the time by one second. Digits are stored one per byte, lowest first: 0-1 seconds, 2-3
// minutes, 4-5 hours. Each early return means that no carry goes further. From 09:59:59 the first
// four digits fall to 0, the hour's units go from 9 to 0 and the tens become 1, giving 10:00:00.
void rtc_second(running_machine *machine, void *, int32_t)
{
	uint8_t *d = get_state(machine)->towns_rtc_digits;
	if (++d[0] <= 9)
		return;
	d[0] = 0;
	if (++d[1] <= 5)
		return;
	d[1] = 0;
	if (++d[2] <= 9)
		return;
	d[2] = 0;
	if (++d[3] <= 5)
		return;
	d[3] = 0;
	if (++d[4] > 9)
	{
		d[4] = 0;
		d[5]++;
	}
	// The hour needs a test on both digits together, because its units stop at 3 when the tens are
	// 2. 23 becomes 2 and 4, which makes 24, and both digits return to 0.
	if (d[5] * 10 + d[4] >= 24)
		d[4] = d[5] = 0;
}

uint32_t towns_video_404_r(address_space *space, offs_t, uint32_t)
{
	return get_state(space->machine)->towns_ram_mode ? 0x80 : 0;
}

void towns_video_404_w(address_space *space, offs_t, uint32_t data, uint32_t mem_mask)
{
	// Only the byte at port 0x404 holds the mode bit; accesses that miss that byte are ignored.
	if (!(mem_mask & 0xff))
		return;
	get_state(space->machine)->towns_ram_mode = data & 0x80;
	// The read bank at 0xcb000 depends on the mode, so it must be set again before the next guest
	// access.
	towns_update_banks(space->machine);
}

uint8_t towns_sys480_r(address_space *space, offs_t)
{
	// The whole byte is stored on a write, but only bit 1, the one that towns_update_banks uses,
	// can be read back.
	return get_state(space->machine)->towns_f8000_select & 0x02;
}

void towns_sys480_w(address_space *space, offs_t, uint8_t data)
{
	get_state(space->machine)->towns_f8000_select = data;
	// Takes effect at once, even if the CPU is executing from the 0xf8000 window, so code that
	// switches it there needs matching contents in RAM.
	towns_update_banks(space->machine);
}

uint32_t towns_sys5e8_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	if (!(mem_mask & 0xff))
		return 0;
	// Offsets count 32-bit words, so 0 is port 0x5e8 and 1 is port 0x5ec. The RAM size is reported
	// as a constant 6, in megabytes, which agrees with the 6M default in the machine
	// configuration.
	if (offset == 0)
	{
		logerror("SYS: read RAM size port\n");
		return 6;
	}
	logerror("SYS: read port 5ec\n");
	return get_state(space->machine)->towns_port5ec & 1;
}

void towns_sys5e8_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	if (!(mem_mask & 0xff))
		return;
	if (offset == 0)
		logerror("SYS: wrote 0x%02x to port 5e8\n", data & 0xff);
	else
	{
		logerror("SYS: wrote 0x%02x to port 5ec\n", data & 0xff);
		get_state(space->machine)->towns_port5ec = data & 1;
	}
}

uint8_t towns_unknown_r(address_space *, offs_t) { return 8; }

uint8_t towns_41ff_r(address_space *, offs_t)
{
	logerror("I/O port 0x41ff read\n");
	return 1;
}

uint8_t towns_dma1_r(address_space *space, offs_t offset)
{
	logerror("DMA#1: read register %i\n", offset & 0x0f);
	return upd71071_r(get_state(space->machine)->dma_1, offset & 0x0f);
}

void towns_dma1_w(address_space *space, offs_t offset, uint8_t data)
{
	logerror("DMA#1: wrote 0x%02x to register %i\n", data, offset & 0x0f);
	upd71071_w(get_state(space->machine)->dma_1, offset & 0x0f, data);
}

uint8_t towns_dma2_r(address_space *space, offs_t offset)
{
	logerror("DMA#2: read register %i\n", offset & 0x0f);
	return upd71071_r(get_state(space->machine)->dma_2, offset & 0x0f);
}

void towns_dma2_w(address_space *space, offs_t offset, uint8_t data)
{
	logerror("DMA#2: wrote 0x%02x to register %i\n", data, offset & 0x0f);
	upd71071_w(get_state(space->machine)->dma_2, offset & 0x0f, data);
}

/* ----- floppy glue ----- */

uint8_t towns_floppy_r(address_space *space, offs_t offset)
{
	fmtowns_state *s = get_state(space->machine);
	switch (offset)
	{
		case 0x00: return wd17xx_status_r(s->fdc, 0);
		case 0x02: return wd17xx_track_r(s->fdc, 0);
		case 0x04: return wd17xx_sector_r(s->fdc, 0);
		case 0x06: return wd17xx_data_r(s->fdc, 0);
		// towns_fdc_selected is the drive number plus one, with 0 for no drive. The first two
		// drives answer 7, and anything else answers 1.
		case 0x08: return (s->towns_fdc_selected == 1 || s->towns_fdc_selected == 2) ? 7 : 1;
		case 0x0c: logerror("FDC: read from offset 0x0c\n"); return 0xff;
		case 0x0e: logerror("FDC: read from offset 0x0e\n"); return 0;
		default:
			logerror("FDC: read from invalid or unimplemented register %02x\n", offset);
			return 0xff;
	}
}

void towns_floppy_w(address_space *space, offs_t offset, uint8_t data)
{
	fmtowns_state *s = get_state(space->machine);
	switch (offset)
	{
		case 0x00:
			// These two command values are dropped before they reach the controller, so they
			// neither interrupt a running command nor change its status.
			if (data != 0xd0 && data != 0xfe)
				wd17xx_command_w(s->fdc, 0, data);
			break;
		case 0x02: wd17xx_track_w(s->fdc, 0, data); break;
		case 0x04: wd17xx_sector_w(s->fdc, 0, data); break;
		case 0x06: wd17xx_data_w(s->fdc, 0, data); break;
		case 0x08:
			if (s->towns_fdc_selected == 1)
			{
				// The drive may be absent, hence the null test. The motor line is active low, so
				// bit 4 set passes 0 to the motor and 1 to ready.
				running_device *drive = floppy_get_device(space->machine, 0);
				if (drive != nullptr)
				{
					floppy_drive_set_motor_line(drive, (data & 0x10) ? 0 : 1);
					floppy_drive_set_ready_state(drive, (data & 0x10) ? 1 : 0, 0);
				}
			}
			// Side, density and interrupt enable are taken from the same byte whichever drive is
			// selected. For 0x15, bit 4 asks for the motor, bit 2 picks side 1, bit 1 clear means
			// double density and bit 0 enables IRQ6.
			wd17xx_set_side(s->fdc, (data >> 2) & 1);
			wd17xx_dden_w(s->fdc, (data & 0x02) ? 1 : 0);   // the line is low for double density
			s->towns_fdc_irq_enable = data & 0x01;
			logerror("FDC: write %02x to offset 0x08\n", data);
			break;
		case 0x0c:
			// The select is one bit per drive: 1, 2, 4 and 8 choose drives 0 to 3. Zero records
			// that no drive is selected without telling the controller, and a value with several
			// bits set leaves the previous selection in force.
			switch (data & 0x0f)
			{
				case 0x00: s->towns_fdc_selected = 0; break;
				case 0x01: s->towns_fdc_selected = 1; wd17xx_set_drive(s->fdc, 0); break;
				case 0x02: s->towns_fdc_selected = 2; wd17xx_set_drive(s->fdc, 1); break;
				case 0x04: s->towns_fdc_selected = 3; wd17xx_set_drive(s->fdc, 2); break;
				case 0x08: s->towns_fdc_selected = 4; wd17xx_set_drive(s->fdc, 3); break;
				default: break;
			}
			logerror("FDC: drive select %02x\n", data);
			break;
		case 0x0e: logerror("FDC: write %02x to offset 0x0e\n", data); break;
		default:
			logerror("FDC: write %02x to invalid or unimplemented register %02x\n", data, offset);
			break;
	}
}

void towns_fdc_intrq_w(running_device *device, int state)
{
	fmtowns_state *s = get_state(device->machine);
	// With the interrupt disabled a 0 is sent instead of nothing, so a change of INTRQ then always
	// leaves the line low. The enable bit is looked at only when INTRQ changes.
	const int level = s->towns_fdc_irq_enable ? state : 0;
	pic8259_ir6_w(s->pic_master, level);
	logerror("PIC: IRQ6 (FDC) set to %i\n", level);
}

void towns_fdc_drq_w(running_device *device, int state)
{
	// The last argument is DMA channel 0, the slot where towns_dma_interface lists the two floppy
	// transfer functions. A request from the controller thus leads to a transfer through its data
	// register.
	upd71071_dreq_w(get_state(device->machine)->dma_1, state, 0);
}

uint16_t towns_fdc_dma_r(running_machine *machine)
{
	// Goes through the same data register as port 0x206, so a DMA transfer answers the
	// controller's request just as a CPU read would.
	return wd17xx_data_r(get_state(machine)->fdc, 0);
}

void towns_fdc_dma_w(running_machine *machine, uint16_t data)
{
	// The DMA interface is 16 bits wide but the controller takes bytes, so the upper half is
	// discarded.
	wd17xx_data_w(get_state(machine)->fdc, 0, uint8_t(data));
}

/* ----- keyboard ----- */

void towns_kb_send_key(running_machine *machine, int code, int type)
{
	// Each key event is sent as two bytes: first a press or release byte with the modifiers, then
	// the key code. Types 0 and 1 start an event for a press or a release; type 2 delivers the
	// second byte and is used by towns_keyboard_r once the first has been read.
	fmtowns_state *s = get_state(machine);
	if (type == 2)
	{
		s->towns_kb_data = uint8_t(code);
		// 0xff means that no second byte is waiting. It cannot be mistaken for a code, because
		// pending codes are cut to 7 bits.
		s->towns_kb_pending = 0xff;
	}
	else
	{
		// Pressing A with Shift held shows the format: A is bit 30 of key1, so its code is 0x1e.
		// The first byte is 0x80 | 0x04 = 0x84 and 0x1e waits as the second. Releasing A with
		// Shift still held starts with 0x94.
		s->towns_kb_data = type == 0 ? 0x80 : 0x90;
		s->towns_kb_pending = uint8_t(code & 0x7f);
		// Modifiers are read from the current port state, not from earlier events. In key3, bit 19
		// is Shift, bit 18 is Ctrl, and bits 22, 25 and 26 are the kana keys.
		const uint32_t key3 = input_port_read(machine, "key3");
		if (key3 & (1u << 19))
			s->towns_kb_data |= 0x04;
		if (key3 & (1u << 18))
			s->towns_kb_data |= 0x08;
		if (key3 & ((1u << 22) | (1u << 25) | (1u << 26)))
			s->towns_kb_data |= 0x20;
	}
	// Status bit 0 says a byte is ready. It is set even when the interrupt is off, so software can
	// poll port 0x602 instead.
	s->towns_kb_status |= 0x01;
	if (s->towns_kb_irq_enable)
	{
		pic8259_ir1_w(s->pic_master, 1);
		logerror("PIC: IRQ1 (keyboard) set high\n");
	}
	logerror("KB: sending scancode 0x%02x\n", code);
}

void poll_keyboard(running_machine *machine, void *, int32_t)
{
	static const char *const tags[4] = { "key1", "key2", "key3", "key4" };
	fmtowns_state *s = get_state(machine);
	for (int i = 0; i < 4; i++)
	{
		// Only differences from the previous poll produce events, so a key held down is reported
		// once. The code is 32 times the port index plus the bit: Shift, bit 19 of key3, gives 64
		// + 19 = 83, or 0x53. The bit positions in the input ports therefore define the scancodes
		// and must not be moved.
		const uint32_t now = input_port_read(machine, tags[i]);
		const uint32_t changed = now ^ s->towns_kb_previous[i];
		if (changed == 0)
			continue;
		for (int j = 0; j < 32; j++)
			if (changed & (1u << j))
				towns_kb_send_key(machine, 32 * i + j, (now & (1u << j)) ? 0 : 1);
		s->towns_kb_previous[i] = now;
	}
}

uint8_t towns_keyboard_r(address_space *space, offs_t offset)
{
	fmtowns_state *s = get_state(space->machine);
	switch (offset)
	{
		case 0:
		{
			// The byte is copied first because sending the second one overwrites towns_kb_data.
			// The interrupt is lowered before that too, so the second byte raises it again as a
			// fresh edge. Once the second byte has been read, nothing is pending and the ready bit
			// clears.
			const uint8_t value = s->towns_kb_data;
			pic8259_ir1_w(s->pic_master, 0);
			logerror("PIC: IRQ1 (keyboard) set low\n");
			if (s->towns_kb_pending != 0xff)
				towns_kb_send_key(space->machine, s->towns_kb_pending, 2);
			else
				s->towns_kb_status &= uint8_t(~0x01);
			return value;
		}
		case 1:
			logerror("KB: read status port, returning %02x\n", s->towns_kb_status);
			return s->towns_kb_status;
		default:
			logerror("KB: read offset %02x\n", offset);
			return 0;
	}
}

void towns_keyboard_w(address_space *space, offs_t offset, uint8_t data)
{
	fmtowns_state *s = get_state(space->machine);
	switch (offset)
	{
		// The even ports 0x600, 0x602 and 0x604 arrive as offsets 0, 1 and 2. Status bit 3 records
		// which of the first two was written last: clear after 0x600, set after 0x602.
		case 0: s->towns_kb_status = uint8_t((s->towns_kb_status & ~0x08) | 0x01); break;
		case 1: s->towns_kb_status |= 0x08; break;
		case 2: s->towns_kb_irq_enable = data & 1; break;
		default: logerror("KB: wrote 0x%02x to offset %02x\n", data, offset); break;
	}
}

/* ----- game ports and mouse ----- */

void towns_mouse_timeout(running_machine *machine, void *, int32_t)
{
	// Abandons a partly read packet, so the next strobe edge samples the mouse again. Without it,
	// software that stopped halfway would read the wrong nibble from then on.
	get_state(machine)->towns_mouse_state = 0;
}

// Builds one port's byte while a mouse is attached. The low four bits carry one nibble of the
// movement, chosen by the state: X high, X low, Y high, Y low for states 2 to 5. With X movement
// 0x25, state 2 gives 2 and state 3 gives 5.
uint32_t towns_mouse_bits(const fmtowns_state *s, uint32_t buttons, bool com)
{
	uint32_t value = 0;
	switch (s->towns_mouse_state)
	{
		case 0: case 1: value = 0x0f; break;
		case 2: value = s->towns_mouse_dx >> 4; break;
		case 3: value = s->towns_mouse_dx & 0x0f; break;
		case 4: value = s->towns_mouse_dy >> 4; break;
		case 5: value = s->towns_mouse_dy & 0x0f; break;
		default: break;
	}
	// Buttons are active low on the port although the input bits are active high. State 2 with
	// movement 0x25, no button held and the strobe high reads 0x02 | 0x30 | 0x40 = 0x72.
	if (!(buttons & 0x01))
		value |= 0x10;
	if (!(buttons & 0x02))
		value |= 0x20;
	if (com)
		value |= 0x40;
	return value;
}

// One pad's byte: mask bit com picks the 0x40 or 0x30 form, trig1/trig2
// gate the buttons.
uint32_t towns_pad_bits(uint32_t joy, uint32_t ex, bool com, bool trig1, bool trig2)
{
	// Directions are active low, so an idle pad reads 0x7f with com set. Run clears left and right
	// together and Select clears up and down together, pairs that a real stick cannot produce, so
	// software can recognise them. The two fire buttons show only while their gate bit is set:
	// button 1 alone then reads 0x6f.
	uint32_t value = com ? (0x40 | (joy & 0x3f)) : (0x30 | (joy & 0x0f));
	if (ex & 0x01)
		value &= ~0x0cu;
	if (ex & 0x02)
		value &= ~0x03u;
	if ((ex & 0x10) && trig1)
		value &= ~0x10u;
	if ((ex & 0x20) && trig2)
		value &= ~0x20u;
	return value;
}

uint32_t towns_padport_r(address_space *space, offs_t, uint32_t)
{
	running_machine *machine = space->machine;
	fmtowns_state *s = get_state(machine);
	// The low nibble of the setting is the device on port 1 and the high nibble the one on port 2.
	// Port 1 answers in bits 0-7 of the word and port 2 in bits 16-23, that is, at 0x4d0 and
	// 0x4d2. An empty port reads 0xff.
	const uint32_t type = input_port_read(machine, "ctrltype");
	const uint32_t t1 = type & 0x0f, t2 = type & 0xf0;
	// The mask written at 0x4d6 shapes the answer: bits 0-1 gate port 1's buttons, bits 2-3 port
	// 2's, and bits 4 and 5 are the com lines. Reading never advances the mouse; only strobe edges
	// do.
	const uint8_t m = s->towns_pad_mask;
	uint32_t value = 0;
	if (t1 == 0)
		value |= 0x000000ff;
	if (t2 == 0)
		value |= 0x00ff0000;
	if (t1 == 0x01)
		value |= towns_pad_bits(input_port_read(machine, "joy1"), input_port_read(machine, "joy1_ex"), m & 0x10,
		                        m & 0x01, m & 0x02);
	if (t2 == 0x10)
		value |= towns_pad_bits(input_port_read(machine, "joy2"), input_port_read(machine, "joy2_ex"), m & 0x20,
		                        m & 0x04, m & 0x08) << 16;
	if (t1 == 0x02)
		value |= towns_mouse_bits(s, input_port_read(machine, "mouse1"), m & 0x10);
	if (t2 == 0x20)
		value |= towns_mouse_bits(s, input_port_read(machine, "mouse1"), m & 0x20) << 16;
	return value;
}

// Called on each change of the strobe line. The first edge starts a packet and later ones step
// through the nibbles. A packet that starts on a falling edge begins at state 1, so in either case
// the high X nibble appears after a rising edge.
void towns_mouse_step(running_machine *machine, bool rising)
{
	fmtowns_state *s = get_state(machine);
	if (s->towns_mouse_state == 0)
	{
		s->towns_mouse_state = rising ? 2 : 1;
		const uint8_t x = uint8_t(input_port_read(machine, "mouse2"));
		const uint8_t y = uint8_t(input_port_read(machine, "mouse3"));
		// Movement is the previous position minus the current one, modulo 256, so it stays right
		// when the 8-bit counter wraps: from 0xfe to 0x03 gives 0xfb, or -5. Both axes are sampled
		// once per packet, which keeps all four nibbles from the same moment.
		s->towns_mouse_dx = uint8_t(s->towns_mouse_last_x - x);
		s->towns_mouse_dy = uint8_t(s->towns_mouse_last_y - y);
		s->towns_mouse_last_x = x;
		s->towns_mouse_last_y = y;
	}
	else
		s->towns_mouse_state++;
	// Each edge restarts the 600 microsecond timeout, so a packet lasts as long as the edges keep
	// coming and ends after a pause of that length.
	timer_arm_once(s->mouse_timer, attotime_make(0, 600 * (ATTOSECONDS_PER_SECOND / 1000000)), 0);
}

void towns_pad_mask_w(address_space *space, offs_t, uint32_t data, uint32_t mem_mask)
{
	// The register is port 0x4d6, byte 2 of the 32-bit word at 0x4d4, which is why the mask test
	// and the shift by 16 both use the third byte.
	if (!(mem_mask & 0x00ff0000))
		return;
	running_machine *machine = space->machine;
	fmtowns_state *s = get_state(machine);
	s->towns_pad_mask = uint8_t(data >> 16);
	const uint32_t type = input_port_read(machine, "ctrltype");
	if ((type & 0x0f) == 0x02)
	{
		// Only a change of the strobe counts, so writing the same level again, for instance to
		// alter the button gates, does not step the mouse.
		const uint8_t edge = (s->towns_pad_mask ^ s->towns_pad_mask_previous) & 0x10;
		if (edge)
			towns_mouse_step(machine, (s->towns_pad_mask & 0x10) != 0);
		s->towns_pad_mask_previous = s->towns_pad_mask;
	}
	if ((type & 0xf0) == 0x20)
	{
		const uint8_t edge = (s->towns_pad_mask ^ s->towns_pad_mask_previous) & 0x20;
		if (edge)
			towns_mouse_step(machine, (s->towns_pad_mask & 0x20) != 0);
		s->towns_pad_mask_previous = s->towns_pad_mask;
	}
}

/* ----- DMA hookup ----- */

const upd71071_interface towns_dma_interface = {
	"maincpu", 1000000,
	{ towns_fdc_dma_r, nullptr, nullptr, towns_cd_dma_byte_r },
	{ towns_fdc_dma_w, nullptr, nullptr, nullptr },
};

/* ----- initialisation and reset ----- */

void fmtowns_driver_init(running_machine *machine)
{
	fmtowns_state *s = get_state(machine);
	// The tags must match those in the machine configuration. The handlers use these cached
	// pointers without looking the devices up again.
	s->maincpu = machine_find_device(machine, "maincpu");
	s->pit = machine_find_device(machine, "pit");
	s->pic_master = machine_find_device(machine, "pic8259_master");
	s->pic_slave = machine_find_device(machine, "pic8259_slave");
	s->fdc = machine_find_device(machine, "fdc");
	s->dma_1 = machine_find_device(machine, "dma_1");
	s->dma_2 = machine_find_device(machine, "dma_2");
	s->fm = machine_find_device(machine, "fm");
	s->pcm = machine_find_device(machine, "pcm");
	s->cdda = machine_find_device(machine, "cdda");
	s->cdrom = machine_find_device(machine, "cdrom");
	s->screen = machine_find_device(machine, "screen");
	s->user = memory_region_base(machine, "user");
	s->user_size = memory_region_size(machine, "user");
	running_device *ramdev = machine_find_device(machine, RAM_DEFAULT_TAG);
	s->ram = druxram_get_ptr(ramdev);
	s->ram_size = druxram_get_size(ramdev);

	// The handlers reach this memory through the pointers, which aim at arrays inside the state
	// itself. Nothing separate is allocated, and the pointers must be set before the serial ROM is
	// filled in below.
	s->towns_cmos_ram = s->cmos_store;
	s->towns_vram = s->vram_store;
	s->towns_sprite_ram = s->sprite_store;
	s->towns_serial_rom = s->serial_store;

	// The serial ROM region is optional. If a set has one of at least 32 bytes, it is copied and
	// the machine ID is taken from bytes 23 (low) and 24 (high).
	const uint8_t *serial = memory_region_base(machine, "serial");
	if (serial != nullptr && memory_region_size(machine, "serial") >= 32)
	{
		std::memcpy(s->towns_serial_rom, serial, 32);
		s->towns_machine_id = uint16_t(serial[23] | (serial[24] << 8));
		popup_message("Machine ID in serial ROM: %04x", s->towns_machine_id);
	}
	else
	{
		// The built-in contents keep the same layout: the tail starts at byte 23, so its first two
		// bytes, 0x01 and 0x01, agree with the machine ID 0x0101.
		static const uint8_t head[8] = { 0x04, 0x65, 0x54, 0xa4, 0x95, 0x45, 0x35, 0x5f };
		static const uint8_t tail[7] = { 0x01, 0x01, 0x10, 0x32, 0x54, 0x6e, 0x10 };
		std::memcpy(s->towns_serial_rom, head, 8);
		std::memset(s->towns_serial_rom + 8, 0xff, 14);
		std::memcpy(s->towns_serial_rom + 23, tail, 7);
		s->towns_machine_id = 0x0101;
	}

	// The starting time, lowest digit first: 30 seconds, 12 minutes, 08 hours. It is set here and
	// not in the reset, so a machine reset does not turn the clock back.
	static const uint8_t rtc[13] = { 0, 3, 2, 1, 8, 0, 2, 1, 1, 6, 0, 9, 0 };
	std::memcpy(s->towns_rtc_digits, rtc, sizeof(rtc));

	// Timers are only created here. Reset starts the clock and keyboard timers, and
	// towns_mouse_step arms the mouse timer when it is needed.
	s->rtc_timer = timer_alloc(machine, rtc_second, nullptr, __FILE__, __LINE__, "rtc_second");
	s->kb_timer = timer_alloc(machine, poll_keyboard, nullptr, __FILE__, __LINE__, "poll_keyboard");
	s->mouse_timer = timer_alloc(machine, towns_mouse_timeout, nullptr, __FILE__, __LINE__, "towns_mouse_timeout");
	towns_cdrom_init(machine);

	cpu_set_irq_ack_callback(s->maincpu, towns_irq_ack);
}

void fmtmarty_driver_init(running_machine *machine)
{
	// The common setup has to come first because it writes a machine ID of its own, which the next
	// line replaces.
	fmtowns_driver_init(machine);
	get_state(machine)->towns_machine_id = 0x034a;
}

void fmtowns_machine_reset(running_machine *machine)
{
	fmtowns_state *s = get_state(machine);
	s->towns_free_counter = 0;
	s->towns_port28 = 0;
	s->towns_port5ec = 0;
	s->towns_ank_rom_enable = 0;
	s->towns_ram_mode = 0;
	// Must follow the two mode flags above, so that the banks match the state in which the CPU
	// starts.
	towns_update_banks(machine);
	// Bit 0 is clear: no key byte is waiting.
	s->towns_kb_status = 0x18;
	s->towns_kb_irq_enable = 0;
	s->towns_kb_pending = 0xff;
	s->towns_pad_mask = 0x7f;
	s->towns_mouse_state = 0;
	towns_cdrom_reset(machine);
	// The first tick is due at once and the rest follow every second.
	timer_arm(s->rtc_timer, attotime_zero, 0, attotime_make(1, 0));
	// Key changes are looked for every 10 milliseconds, so a press and release that both fall
	// between two polls is not seen.
	timer_arm(s->kb_timer, attotime_make(0, 10 * (ATTOSECONDS_PER_SECOND / 1000)), 0,
	          attotime_make(0, 10 * (ATTOSECONDS_PER_SECOND / 1000)));
}

const pic8259_interface towns_pic_master = { DEVCB_LINE(towns_pic_int_w) };
// The slave is cascaded into the master's input 7, so software must enable IRQ7 on the master to
// receive any slave interrupt, such as the sound one.
const pic8259_interface towns_pic_slave = { DEVCB_DEVICE_LINE("pic8259_master", pic8259_ir7_w) };
// The three counters run at 307,200 Hz, so a divisor of 3,072 gives 100 periods a second. The
// third has no output callback.
const pit8253_config towns_pit = { { { 307200, DEVCB_NULL, DEVCB_LINE(towns_pit_out0_w) },
	                                 { 307200, DEVCB_NULL, DEVCB_LINE(towns_pit_out1_w) },
	                                 { 307200, DEVCB_NULL, DEVCB_NULL } } };
// The null first entry leaves one line unconnected; the next two are the interrupt and data
// request outputs. The drive tags must match the drives added in the machine configuration.
const wd17xx_interface towns_mb8877 = { DEVCB_NULL, DEVCB_LINE(towns_fdc_intrq_w), DEVCB_LINE(towns_fdc_drq_w),
	                                    { "floppy0", "floppy1", nullptr, nullptr } };
const floppy_config towns_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                 FLOPPY_STANDARD_5_25_DSDD80, floppy_options_default, 0 };
const ym_fm_interface towns_ym3438 = { towns_fm_irq_w };
const rf5c68_interface towns_rf5c68 = { towns_pcm_irq_w };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
// Below 00600000 both models are alike but for the CFF80 window.
static ADDRESS_MAP_START(towns_low_mem, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x000bffff) AM_RAM
	AM_RANGE(0x000c0000, 0x000c7fff) AM_READWRITE_BITS(towns_gfx_r, towns_gfx_w, 8, 0x0f)
	AM_RANGE(0x000c8000, 0x000cafff) AM_READWRITE_BITS(towns_spriteram_low_r, towns_spriteram_low_w, 8, 0x0f)
	AM_RANGE(0x000cb000, 0x000cbfff) AM_READ_BANK("bank6") AM_WRITE_BANK("bank7")
	AM_RANGE(0x000cc000, 0x000cff7f) AM_RAM
	AM_RANGE(0x000d0000, 0x000d7fff) AM_RAM
	AM_RANGE(0x000d8000, 0x000d9fff) AM_READWRITE_BITS(towns_cmos_low_r, towns_cmos_low_w, 8, 0x0f)
	AM_RANGE(0x000da000, 0x000effff) AM_RAM
	AM_RANGE(0x000f0000, 0x000f7fff) AM_RAM
	AM_RANGE(0x000f8000, 0x000fffff) AM_READ_BANK("bank11") AM_WRITE_BANK("bank12")
	AM_RANGE(0x00100000, 0x005fffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(towns_mem, ADDRESS_SPACE_PROGRAM, 32)
	AM_INCLUDE(towns_low_mem)
	AM_RANGE(0x000cff80, 0x000cffff) AM_READWRITE_BITS(towns_video_cff80_mem_r, towns_video_cff80_mem_w, 8, 0x0f)
	AM_RANGE(0x80000000, 0x8007ffff) AM_MIRROR(0x180000) AM_READWRITE_BITS(towns_gfx_high_r, towns_gfx_high_w, 8, 0x0f)
	AM_RANGE(0x81000000, 0x8101ffff) AM_READWRITE_BITS(towns_spriteram_r, towns_spriteram_w, 8, 0x0f)
	AM_RANGE(0xc2000000, 0xc207ffff) AM_ROM AM_REGION("user", 0x000000)
	AM_RANGE(0xc2080000, 0xc20fffff) AM_ROM AM_REGION("user", 0x100000)
	AM_RANGE(0xc2100000, 0xc213ffff) AM_ROM AM_REGION("user", 0x180000)
	AM_RANGE(0xc2140000, 0xc2141fff) AM_READWRITE_BITS(towns_cmos_r, towns_cmos_w, 8, 0x0f)
	AM_RANGE(0xc2180000, 0xc21fffff) AM_ROM AM_REGION("user", 0x080000)
	AM_RANGE(0xc2200000, 0xc220ffff) AM_DEVREADWRITE_BITS("pcm", rf5c68_mem_r, rf5c68_mem_w, 8, 0x0f)
	AM_RANGE(0xfffc0000, 0xffffffff) AM_ROM AM_REGION("user", 0x200000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(marty_mem, ADDRESS_SPACE_PROGRAM, 32)
	AM_INCLUDE(towns_low_mem)
	AM_RANGE(0x000cff80, 0x000cffff) AM_READWRITE_BITS(towns_video_cff80_r, towns_video_cff80_w, 8, 0x0f)
	AM_RANGE(0x00600000, 0x0067ffff) AM_ROM AM_REGION("user", 0x000000)
	AM_RANGE(0x00680000, 0x0087ffff) AM_ROM AM_REGION("user", 0x280000)
	AM_RANGE(0x00a00000, 0x00a7ffff) AM_MIRROR(0x180000) AM_READWRITE_BITS(towns_gfx_high_r, towns_gfx_high_w, 8, 0x0f)
	AM_RANGE(0x00c00000, 0x00c1ffff) AM_READWRITE_BITS(towns_spriteram_r, towns_spriteram_w, 8, 0x0f)
	AM_RANGE(0x00d00000, 0x00dfffff) AM_RAM
	AM_RANGE(0x00e80000, 0x00efffff) AM_ROM AM_REGION("user", 0x100000)
	AM_RANGE(0x00f00000, 0x00f7ffff) AM_ROM AM_REGION("user", 0x180000)
	AM_RANGE(0x00f80000, 0x00f8ffff) AM_DEVREADWRITE_BITS("pcm", rf5c68_mem_r, rf5c68_mem_w, 8, 0x0f)
	AM_RANGE(0x00fc0000, 0x00ffffff) AM_ROM AM_REGION("user", 0x200000)
	AM_RANGE(0xfffc0000, 0xffffffff) AM_ROM AM_REGION("user", 0x200000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(towns_io, ADDRESS_SPACE_IO, 32)
	AM_RANGE(0x0000, 0x0003) AM_DEVREADWRITE_BITS("pic8259_master", pic8259_r, pic8259_w, 8, 0x05)
	AM_RANGE(0x0010, 0x0013) AM_DEVREADWRITE_BITS("pic8259_slave", pic8259_r, pic8259_w, 8, 0x05)
	AM_RANGE(0x0020, 0x0033) AM_READWRITE_BITS(towns_system_r, towns_system_w, 8, 0x0f)
	AM_RANGE(0x0040, 0x0047) AM_DEVREADWRITE_BITS("pit", pit8253_r, pit8253_w, 8, 0x05)
	AM_RANGE(0x0060, 0x0063) AM_READWRITE_BITS(towns_port60_r, towns_port60_w, 8, 0x01)
	AM_RANGE(0x006c, 0x006f) AM_READWRITE_BITS(towns_sys6c_r, towns_sys6c_w, 8, 0x01)
	AM_RANGE(0x0070, 0x0073) AM_READWRITE(towns_rtc_r, towns_rtc_w)
	AM_RANGE(0x0080, 0x0083) AM_WRITE(towns_rtc_select_w)
	AM_RANGE(0x00a0, 0x00af) AM_READWRITE_BITS(towns_dma1_r, towns_dma1_w, 8, 0x0f)
	AM_RANGE(0x00b0, 0x00bf) AM_READWRITE_BITS(towns_dma2_r, towns_dma2_w, 8, 0x0f)
	AM_RANGE(0x0200, 0x020f) AM_READWRITE_BITS(towns_floppy_r, towns_floppy_w, 8, 0x0f)
	AM_RANGE(0x0400, 0x0403) AM_NOP
	AM_RANGE(0x0404, 0x0407) AM_READWRITE(towns_video_404_r, towns_video_404_w)
	AM_RANGE(0x0440, 0x045f) AM_READWRITE_BITS(towns_video_440_r, towns_video_440_w, 8, 0x0f)
	AM_RANGE(0x0480, 0x0483) AM_READWRITE_BITS(towns_sys480_r, towns_sys480_w, 8, 0x01)
	AM_RANGE(0x04c0, 0x04cf) AM_READWRITE_BITS(towns_cdrom_r, towns_cdrom_w, 8, 0x05)
	AM_RANGE(0x04d0, 0x04d3) AM_READ(towns_padport_r)
	AM_RANGE(0x04d4, 0x04d7) AM_WRITE(towns_pad_mask_w)
	AM_RANGE(0x04d8, 0x04df) AM_DEVREADWRITE_BITS("fm", ym3438_r, ym3438_w, 8, 0x05)
	AM_RANGE(0x04e0, 0x04e3) AM_NOP
	AM_RANGE(0x04e8, 0x04ef) AM_READWRITE_BITS(towns_sound_ctrl_r, towns_sound_ctrl_w, 8, 0x0f)
	AM_RANGE(0x04f0, 0x04fb) AM_DEVWRITE_BITS("pcm", rf5c68_w, 8, 0x0f)
	AM_RANGE(0x05c8, 0x05cb) AM_READWRITE_BITS(towns_video_5c8_r, towns_video_5c8_w, 8, 0x0f)
	AM_RANGE(0x05e8, 0x05ef) AM_READWRITE(towns_sys5e8_r, towns_sys5e8_w)
	AM_RANGE(0x0600, 0x0607) AM_READWRITE_BITS(towns_keyboard_r, towns_keyboard_w, 8, 0x05)
	AM_RANGE(0x0c30, 0x0c33) AM_READ_BITS(towns_unknown_r, 8, 0x04)
	AM_RANGE(0x3000, 0x3fff) AM_READWRITE_BITS(towns_cmos8_r, towns_cmos8_w, 8, 0x05)
	AM_RANGE(0x41fc, 0x41ff) AM_READ_BITS(towns_41ff_r, 8, 0x08)
	AM_RANGE(0xfd90, 0xfda3) AM_READWRITE_BITS(towns_video_fd90_r, towns_video_fd90_w, 8, 0x0f)
	AM_RANGE(0xff80, 0xffff) AM_READWRITE_BITS(towns_video_cff80_r, towns_video_cff80_w, 8, 0x0f)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define TKEY(bit, name, item, ch) \
	PORT_BIT(1u << (bit), 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) PORT_CHAR(ch)
#define TKEYN(bit, name, item) PORT_BIT(1u << (bit), 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define TKEYX(bit, name) PORT_BIT(1u << (bit), 0, KEYBOARD) PORT_NAME(name)
#define TUNUSED(bit) PORT_BIT(1u << (bit), 0, UNUSED)

// A pad: direction port (active low) and button port (active high).
#define TOWNS_PAD(tag, extag, player, start, runname, selname, cat) \
	PORT_START(tag) \
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_PLAYER(player) PORT_8WAY PORT_CATEGORY(cat) \
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_PLAYER(player) PORT_8WAY PORT_CATEGORY(cat) \
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_PLAYER(player) PORT_8WAY PORT_CATEGORY(cat) \
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_PLAYER(player) PORT_8WAY PORT_CATEGORY(cat) \
	PORT_BIT(0x30, 0x30, UNUSED) \
	PORT_BIT(0xc0, 0x00, UNUSED) \
	PORT_START(extag) \
	PORT_BIT(0x01, 0x00, start) PORT_NAME(runname) PORT_CATEGORY(cat) \
	PORT_BIT(0x02, 0x00, BUTTON3) PORT_NAME(selname) PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x0c, 0x0c, UNUSED) \
	PORT_BIT(0x10, 0x00, BUTTON1) PORT_PLAYER(player) PORT_CATEGORY(cat) \
	PORT_BIT(0x20, 0x00, BUTTON2) PORT_PLAYER(player) PORT_CATEGORY(cat)

// clang-format off
INPUT_PORTS_START(towns_controllers)
	PORT_START("ctrltype")
	PORT_CATEGORY_CLASS(0x0f, 0x01, "Joystick port 1")
	PORT_CATEGORY_ITEM(0x00, "Nothing", 10)
	PORT_CATEGORY_ITEM(0x01, "Standard 2-button joystick", 11)
	PORT_CATEGORY_ITEM(0x02, "Mouse", 12)
	PORT_CATEGORY_CLASS(0xf0, 0x20, "Joystick port 2")
	PORT_CATEGORY_ITEM(0x00, "Nothing", 20)
	PORT_CATEGORY_ITEM(0x10, "Standard 2-button joystick", 21)
	PORT_CATEGORY_ITEM(0x20, "Mouse", 22)

	TOWNS_PAD("joy1", "joy1_ex", 1, START1, "1P Run", "1P Select", 11)
	TOWNS_PAD("joy2", "joy2_ex", 2, START2, "2P Run", "2P Select", 21)

	PORT_START("mouse1")
	PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("Left mouse button")
	PORT_BIT(0x02, 0x00, BUTTON2) PORT_NAME("Right mouse button")

	PORT_START("mouse2")
	PORT_BIT(0xff, 0x00, MOUSE_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(0) PORT_PLAYER(1)

	PORT_START("mouse3")
	PORT_BIT(0xff, 0x00, MOUSE_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(0) PORT_PLAYER(1)
INPUT_PORTS_END

INPUT_PORTS_START(fmtowns)
	PORT_INCLUDE(towns_controllers)

	PORT_START("key1")
	TUNUSED(0)
	TKEY(1, "ESC", TILDE, 27)
	TKEY(2, "1", 1, '1')
	TKEY(3, "2", 2, '2')
	TKEY(4, "3", 3, '3')
	TKEY(5, "4", 4, '4')
	TKEY(6, "5", 5, '5')
	TKEY(7, "6", 6, '6')
	TKEY(8, "7", 7, '7')
	TKEY(9, "8", 8, '8')
	TKEY(10, "9", 9, '9')
	TKEY(11, "0", 0, '0')
	TKEY(12, "-", MINUS, '-')
	TKEY(13, "^", EQUALS, '^')
	TKEYN(14, "\xef\xbf\xa5", BACKSLASH)
	TKEY(15, "Backspace", BACKSPACE, 8)
	TKEY(16, "Tab", TAB, 9)
	TKEY(17, "Q", Q, 'Q')
	TKEY(18, "W", W, 'W')
	TKEY(19, "E", E, 'E')
	TKEY(20, "R", R, 'R')
	TKEY(21, "T", T, 'T')
	TKEY(22, "Y", Y, 'Y')
	TKEY(23, "U", U, 'U')
	TKEY(24, "I", I, 'I')
	TKEY(25, "O", O, 'O')
	TKEY(26, "P", P, 'P')
	TKEY(27, "@", OPENBRACE, '@')
	TKEY(28, "[", CLOSEBRACE, '[')
	TKEY(29, "RETURN", ENTER, 13)
	TKEY(30, "A", A, 'A')
	TKEY(31, "S", S, 'S')

	PORT_START("key2")
	TKEY(0, "D", D, 'D')
	TKEY(1, "F", F, 'F')
	TKEY(2, "G", G, 'G')
	TKEY(3, "H", H, 'H')
	TKEY(4, "J", J, 'J')
	TKEY(5, "K", K, 'K')
	TKEY(6, "L", L, 'L')
	TKEY(7, ";", COLON, ';')
	TKEY(8, ":", QUOTE, ':')
	TKEY(9, "]", BACKSLASH, ']')
	TKEY(10, "Z", Z, 'Z')
	TKEY(11, "X", X, 'X')
	TKEY(12, "C", C, 'C')
	TKEY(13, "V", V, 'V')
	TKEY(14, "B", B, 'B')
	TKEY(15, "N", N, 'N')
	TKEY(16, "M", M, 'M')
	TKEY(17, ",", COMMA, ',')
	TKEY(18, ".", STOP, '.')
	TKEY(19, "/", SLASH, '/')
	TKEYX(20, "_")
	TKEY(21, "Space", SPACE, ' ')
	TKEYN(22, "Tenkey *", ASTERISK)
	TKEYN(23, "Tenkey /", SLASH_PAD)
	TKEYN(24, "Tenkey +", PLUS_PAD)
	TKEYN(25, "Tenkey -", MINUS_PAD)
	TKEYN(26, "Tenkey 7", 7_PAD)
	TKEYN(27, "Tenkey 8", 8_PAD)
	TKEYN(28, "Tenkey 9", 9_PAD)
	TKEYX(29, "Tenkey =")
	TKEYN(30, "Tenkey 4", 4_PAD)
	TKEYN(31, "Tenkey 5", 5_PAD)

	PORT_START("key3")
	TKEYN(0, "Tenkey 6", 6_PAD)
	TUNUSED(1)
	TKEYN(2, "Tenkey 1", 1_PAD)
	TKEYN(3, "Tenkey 2", 2_PAD)
	TKEYN(4, "Tenkey 3", 3_PAD)
	TKEYN(5, "Tenkey Enter", ENTER_PAD)
	TKEYN(6, "Tenkey 0", 0_PAD)
	TKEYN(7, "Tenkey .", DEL_PAD)
	TKEYN(8, "INS(?)", INSERT)
	TUNUSED(9)
	TKEYX(10, "Tenkey 000")
	TKEYN(11, "DEL(?)/EL", DEL)
	TUNUSED(12)
	TKEYN(13, "Up", UP)
	TKEYN(14, "HOME", HOME)
	TKEYN(15, "Left", LEFT)
	TKEYN(16, "Down", DOWN)
	TKEYN(17, "Right", RIGHT)
	TKEYN(18, "Ctrl", LCONTROL)
	TKEYN(19, "Shift", LSHIFT)
	TUNUSED(20)
	TKEYN(21, "CAP", CAPSLOCK)
	TKEYN(22, "\xe3\x81\xb2\xe3\x82\x89\xe3\x81\x8c\xe3\x81\xaa (Hiragana)", RCONTROL)
	TKEYX(23, "Key 0x57")
	TKEYX(24, "Key 0x58")
	TKEYN(25, "Kana???", RALT)
	TKEYN(26, "\xe3\x82\xab\xe3\x82\xbf\xe3\x82\xab\xe3\x83\x8a (Katakana)", RWIN)
	TKEYN(27, "PF12", F12)
	TKEYN(28, "ALT", LALT)
	TKEYN(29, "PF1", F1)
	TKEYN(30, "PF2", F2)
	TKEYN(31, "PF3", F3)

	PORT_START("key4")
	TKEYN(0, "PF4", F4)
	TKEYN(1, "PF5", F5)
	TKEYN(2, "PF6", F6)
	TKEYN(3, "PF7", F7)
	TKEYN(4, "PF8", F8)
	TKEYN(5, "PF9", F9)
	TKEYN(6, "PF10", F10)
	TUNUSED(7)
	TUNUSED(8)
	TKEYN(9, "PF11", F11)
	TUNUSED(10)
	TKEYX(11, "Key 0x6b")
	TKEYX(12, "Key 0x6c")
	TKEYX(13, "Key 0x6d")
	TKEYX(14, "Key 0x6e")
	TUNUSED(15)
	TKEYX(16, "Key 0x70")
	TKEYX(17, "Key 0x71")
	TKEYX(18, "Key 0x72")
	TKEYX(19, "Key 0x73")
	TKEYX(20, "PF13")
	TKEYX(21, "PF14")
	TKEYX(22, "PF15")
	TKEYX(23, "PF16")
	TKEYX(24, "PF17")
	TKEYX(25, "PF18")
	TKEYX(26, "PF19")
	TKEYX(27, "PF20")
	TKEYX(28, "BREAK")
	TKEYX(29, "COPY")
	PORT_BIT(0xc0000000u, 0, UNUSED)
INPUT_PORTS_END

INPUT_PORTS_START(fmtmarty)
	PORT_INCLUDE(towns_controllers)
	PORT_START("key1")
	PORT_BIT(0xffffffffu, 0xffffffffu, UNUSED)
	PORT_START("key2")
	PORT_BIT(0xffffffffu, 0xffffffffu, UNUSED)
	PORT_START("key3")
	PORT_BIT(0xffffffffu, 0xffffffffu, UNUSED)
	PORT_START("key4")
	PORT_BIT(0xffffffffu, 0xffffffffu, UNUSED)
INPUT_PORTS_END
// clang-format on

/* ----- graphics decode (the graphics viewer's fonts) ----- */

static const gfx_layout towns_ank_layout = { 8, 16, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                         { 0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120 },
	                                         128, nullptr, nullptr };
// Each character takes 256 bits, or 32 bytes, as sixteen rows of two bytes. The 8,192 characters
// fill 0x40000 bytes, exactly the size of the font ROM in the FM Towns sets.
static const gfx_layout towns_kanji_layout = { 16, 16, 8192, 1, { 0 },
	                                           { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 },
	                                           { 0, 16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240 },
	                                           256, nullptr, nullptr };
// The first entry covers 256 characters of 16 bytes, 0x1000 bytes in all, the same length as the
// 0xcb000 window where the CPU sees this font. The null entry ends the list and must stay last.
static const gfx_decode_entry towns_gfxdecode[] = { { "user", FMTOWNS_USER_ANK_FONT, &towns_ank_layout, 0, 16, 0, 0 },
	                                                { "user", FMTOWNS_USER_KANJI_FONT, &towns_kanji_layout, 0, 16, 0, 0 },
	                                                { nullptr, 0, nullptr, 0, 0, 0, 0 } };

/* ----- machine configuration ----- */

MCONFIG_START(fmtowns_machine_config)
	MCONFIG_DRIVER_DATA(fmtowns_state::alloc)
	MCONFIG_CPU_ADD("maincpu", i386_get_info, 16000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, towns_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, towns_io)
	MCONFIG_CPU_VBLANK_INT("screen", fmtowns_vsync_irq)
	MCONFIG_MACHINE_RESET(fmtowns_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(768, 512)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 767, 0, 511)
	MCONFIG_GFXDECODE(towns_gfxdecode)
	MCONFIG_VIDEO_START(fmtowns_video_start)
	MCONFIG_VIDEO_UPDATE(fmtowns_video_update)

	MCONFIG_SPEAKER_ADD("mono", 0, 0, 1)
	MCONFIG_SOUND_ADD("fm", SOUND_YM3438, 7670442)
	MCONFIG_SOUND_CONFIG(towns_ym3438)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)
	MCONFIG_SOUND_ADD("pcm", SOUND_RF5C68, 7670442)
	MCONFIG_SOUND_CONFIG(towns_rf5c68)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.5)
	MCONFIG_SOUND_ADD("cdda", SOUND_CDDA, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)

	MCONFIG_DEVICE_ADD("pit", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(towns_pit)
	MCONFIG_DEVICE_ADD("pic8259_master", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(towns_pic_master)
	MCONFIG_DEVICE_ADD("pic8259_slave", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(towns_pic_slave)
	MCONFIG_WD17XX_ADD("fdc", MB8877, towns_mb8877)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", towns_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", towns_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", towns_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", towns_floppy)
	MCONFIG_CDROM_ADD("cdrom")
	MCONFIG_DEVICE_ADD("dma_1", UPD71071, 0)
	MCONFIG_DEVICE_CONFIG(towns_dma_interface)
	MCONFIG_DEVICE_ADD("dma_2", UPD71071, 0)
	MCONFIG_DEVICE_CONFIG(towns_dma_interface)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("6M")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(fmtmarty_machine_config)
	MCONFIG_INCLUDE(fmtowns_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, marty_mem)
MCONFIG_END

/* ----- ROM sets ----- */

// SHA-1 values of these dumps are not known here.
ROM_START(fmtowns)
	ROM_REGION32_LE(0x280000, "user", 0)
	ROM_LOAD("fmt_dos.rom", 0x000000, 0x080000, CRC(112872ee))
	ROM_LOAD("fmt_f20.rom", 0x080000, 0x080000, CRC(9f55a20c))
	ROM_LOAD("fmt_dic.rom", 0x100000, 0x080000, CRC(82d1daa2))
	ROM_LOAD("fmt_fnt.rom", 0x180000, 0x040000, CRC(dd6fd544))
	ROM_LOAD("fmt_sys.rom", 0x200000, 0x040000, CRC(afe4ebcf))
ROM_END

ROM_START(fmtownsa)
	ROM_REGION32_LE(0x280000, "user", 0)
	ROM_LOAD("fmt_dos_a.rom", 0x000000, 0x080000, CRC(22270e9f))
	ROM_LOAD("fmt_f20_a.rom", 0x080000, 0x080000, CRC(75660aac))
	ROM_LOAD("fmt_dic_a.rom", 0x100000, 0x080000, CRC(74b1d152))
	ROM_LOAD("fmt_fnt_a.rom", 0x180000, 0x040000, CRC(0108a090))
	ROM_LOAD("fmt_sys_a.rom", 0x200000, 0x040000, CRC(92f3fa67))
ROM_END

ROM_START(fmtmarty)
	ROM_REGION32_LE(0x480000, "user", 0)
	ROM_LOAD("mrom.m36", 0x000000, 0x080000, CRC(9c0c060c))
	ROM_CONTINUE(0x280000, 0x180000)
	ROM_LOAD("mrom.m37", 0x400000, 0x080000, CRC(fb66bb56))
	ROM_CONTINUE(0x080000, 0x100000)
	ROM_CONTINUE(0x180000, 0x040000)
	ROM_CONTINUE(0x200000, 0x040000)
ROM_END

ROM_START(carmarty)
	ROM_REGION32_LE(0x480000, "user", 0)
	ROM_LOAD("fmt_dos.rom", 0x000000, 0x080000, CRC(2bc2af96))
	ROM_LOAD("fmt_dic.rom", 0x100000, 0x080000, CRC(82d1daa2))
	ROM_LOAD("fmt_fnt.rom", 0x180000, 0x040000, CRC(dd6fd544))
	ROM_LOAD("fmt_sys.rom", 0x200000, 0x040000, CRC(e1ff7ce1))
	ROM_LOAD("mar_ex0.rom", 0x280000, 0x080000, CRC(e248bfbd))
	ROM_LOAD("mar_ex1.rom", 0x300000, 0x080000, CRC(ab2e94f0))
	ROM_LOAD("mar_ex2.rom", 0x380000, 0x080000, CRC(ce150ec7))
	ROM_LOAD("mar_ex3.rom", 0x400000, 0x080000, CRC(582fc7fc))
	ROM_REGION(0x20, "serial", 0)
	ROM_LOAD("mytowns.rom", 0x00, 0x20, CRC(bc58eba6))
ROM_END

/* ----- system drivers ----- */

#define FMTOWNS_SOURCE "src/drux/drivers/fmtowns.cpp"

extern const game_driver driver_fmtowns;
// The extern declaration before the definition is needed because a const object at namespace scope
// is otherwise private to its file in C++, and other files could not link to it.
const game_driver driver_fmtowns = { FMTOWNS_SOURCE, "0", "fmtowns", "FM-Towns", "1989", "Fujitsu",
	                                 fmtowns_machine_config, INPUT_PORTS_NAME(fmtowns), fmtowns_driver_init,
	                                 ROM_NAME(fmtowns), nullptr, GAME_NOT_WORKING };
// An alternate ROM set that names fmtowns as its parent. It shares that machine's configuration,
// inputs and init, and differs only in the ROMs it loads.
extern const game_driver driver_fmtownsa;
const game_driver driver_fmtownsa = { FMTOWNS_SOURCE, "fmtowns", "fmtownsa", "FM-Towns (alternate)", "1989",
	                                  "Fujitsu", fmtowns_machine_config, INPUT_PORTS_NAME(fmtowns),
	                                  fmtowns_driver_init, ROM_NAME(fmtownsa), nullptr, GAME_NOT_WORKING };
// Uses the Marty memory map, which puts the ROMs, video RAM and sprite RAM below 16 MB, along with
// input ports that have no keyboard keys and an init that sets its own machine ID.
extern const game_driver driver_fmtmarty;
const game_driver driver_fmtmarty = { FMTOWNS_SOURCE, "0", "fmtmarty", "FM-Towns Marty", "1993", "Fujitsu",
	                                  fmtmarty_machine_config, INPUT_PORTS_NAME(fmtmarty), fmtmarty_driver_init,
	                                  ROM_NAME(fmtmarty), nullptr, GAME_NOT_WORKING };
// A clone of fmtmarty with the same configuration, inputs and init. Its ROM set includes a 32-byte
// serial region, so the common init copies that instead of the built-in contents.
extern const game_driver driver_carmarty;
const game_driver driver_carmarty = { FMTOWNS_SOURCE, "fmtmarty", "carmarty", "FM-Towns Car Marty", "1994",
	                                  "Fujitsu", fmtmarty_machine_config, INPUT_PORTS_NAME(fmtmarty),
	                                  fmtmarty_driver_init, ROM_NAME(carmarty), nullptr, GAME_NOT_WORKING };
