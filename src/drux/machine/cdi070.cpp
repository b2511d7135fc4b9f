// cdi070.cpp - the SCC68070's on-chip peripherals on the CD-i.
#include "drux/machine/cdi070.h"

#include "drux/drivers/cdi.h"
#include "emu/cpuexec.h"
#include "emu/state.h"

#include <cstdio>
#include <cstring>

namespace {

// Answers the CPU's word accesses to the SCC68070's peripheral registers and runs its timer 0.
// Both handlers test the DMA range first, then the MMU descriptors, then a switch over single
// registers, with the mask telling which byte lanes take part. The registers live in the driver
// state's scc68070 struct, and most just hold what was written. Timer 0 acts by itself: a write
// arms an emulator timer, whose callback reloads the count, raises the interrupt and arms the
// timer again; a status write lowers the line.
constexpr attoseconds_t TIMER_TICK = ATTOSECONDS_PER_SECOND / 156250;   // 6.4 us

scc68070_regs &regs_of(address_space *space)
{
	return cdi_get_state(space->machine)->scc68070;
}

// Takes the bits under the mask from data and keeps the rest: 0x1234 written with 0xabcd under
// mask 0xff00 becomes 0xab34.
void merge(uint16_t &reg, uint16_t data, uint16_t mem_mask)
{
	reg = uint16_t((reg & ~mem_mask) | (data & mem_mask));
}

// A byte register in the low half must change only when this holds; a byte access to the other
// half carries mask 0xff00.
bool low_lane(uint16_t mem_mask) { return (mem_mask & 0x00ff) != 0; }
bool high_lane(uint16_t mem_mask) { return (mem_mask & 0xff00) != 0; }

// Timer 0 counts from its value up to the overflow at 0x10000.
void arm_timer0(scc68070_regs &r)
{
	// A value of 0xfffe gives 2 ticks, 12.8 us, and 0 gives the full 65536, about 0.42 s. That
	// stays under one second, so the seconds part of the delay can be 0.
	const uint32_t ticks = 0x10000u - r.timers.timer0;
	timer_arm_once(r.timers.timer0_timer, attotime_make(0, TIMER_TICK * attoseconds_t(ticks)), 0);
}

// Word offsets, half the byte address the logs print: W_UART_MODE at 0x1008 is byte 0x2010. Names
// without a value count up from the one before, so inserting one shifts those that follow it in
// its group.
enum
{
	W_LIR = 0x0800,
	W_I2C_DATA = 0x1000, W_I2C_ADDRESS, W_I2C_STATUS, W_I2C_CONTROL, W_I2C_CLOCK,
	W_UART_MODE = 0x1008, W_UART_STATUS, W_UART_CLOCK, W_UART_COMMAND, W_UART_THR, W_UART_RHR,
	W_TIMER_STATUS = 0x1010, W_TIMER_RELOAD, W_TIMER0, W_TIMER1, W_TIMER2,
	W_PICR1 = 0x1022, W_PICR2,
	W_DMA = 0x2000, W_MMU = 0x4000, W_MMU_DESC = 0x4020
};

// A DMA channel's word (0x00-0x1F within channel n's 0x20 words), or -1.
int dma_word(offs_t offset, int *channel)
{
	// Covers two channels of 0x20 words; offset 0x2025 gives channel 1, word 5. Outside the range
	// *channel is left as it was.
	if (offset < W_DMA || offset >= W_DMA + 0x40)
		return -1;
	*channel = int((offset - W_DMA) >> 5);
	return int((offset - W_DMA) & 0x1f);
}

void log_unknown_read(address_space *space, offs_t offset, uint16_t mem_mask)
{
	verboselog(space->machine, 0, "scc68070_periphs_r: Unknown address: %04x & %04x\n", unsigned(offset * 2),
	           unsigned(mem_mask));
}

void log_unknown_write(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	verboselog(space->machine, 0, "scc68070_periphs_w: Unknown address: %04x = %04x & %04x\n", unsigned(offset * 2),
	           unsigned(data), unsigned(mem_mask));
}

// Byte registers share a word, the first-named in the high byte. Words with no case leave the
// switch, are logged and read 0.
uint16_t dma_r(address_space *space, scc68070_dma_channel &c, int n, int word, offs_t offset, uint16_t mem_mask)
{
	switch (word)
	{
		case 0x00: return uint16_t(c.channel_status << 8 | c.channel_error);
		case 0x02: return uint16_t(c.device_control << 8 | c.operation_control);
		case 0x03: return uint16_t(c.sequence_control << 8 | c.channel_control);
		case 0x05:
			// The transfer counter is handled for channel 0; on channel 1 this word goes to the
			// unknown-address log, as in dma_w.
			if (n == 0)
				return c.transfer_counter;
			break;
		case 0x06: return uint16_t(c.memory_address_counter >> 16);
		case 0x07: return uint16_t(c.memory_address_counter);
		case 0x0a: return uint16_t(c.device_address_counter >> 16);
		case 0x0b: return uint16_t(c.device_address_counter);
	}
	log_unknown_read(space, offset, mem_mask);
	return 0;
}

void dma_w(address_space *space, scc68070_dma_channel &c, int n, int word, offs_t offset, uint16_t data,
           uint16_t mem_mask)
{
	switch (word)
	{
		case 0x00:
			// The low byte reads as channel_error, which a write logs but does not change.
			if (low_lane(mem_mask))
				verboselog(space->machine, 0, "scc68070_periphs_w: DMA(%d) Error (invalid): %04x & %04x\n", n,
				           unsigned(data), unsigned(mem_mask));
			// Writing 1 clears a status bit, and just the bits in 0xb0 can be cleared: status 0x90
			// written with 0x80 in the high byte becomes 0x10.
			if (high_lane(mem_mask))
				c.channel_status = uint8_t(c.channel_status & ~((data >> 8) & 0xb0));
			return;
		case 0x02:
			if (low_lane(mem_mask))
				c.operation_control = uint8_t(data);
			if (high_lane(mem_mask))
				c.device_control = uint8_t(data >> 8);
			return;
		case 0x03:
			if (low_lane(mem_mask))
			{
				// the channel reports its operation complete at once
				c.channel_control = uint8_t(data & 0x7f);
				// Bit 7 is masked out of the stored control value, so it doesn't read back there;
				// it shows up as bit 7 of channel_status instead.
				if (data & 0x80)
					c.channel_status |= 0x80;
			}
			if (high_lane(mem_mask))
				c.sequence_control = uint8_t(data >> 8);
			return;
		case 0x05:
			if (n == 0)
			{
				merge(c.transfer_counter, data, mem_mask);
				return;
			}
			break;
		case 0x06:
			// Replaces the upper half under the mask and keeps the lower: 0x00123456 written with
			// 0x00ab becomes 0x00ab3456. The casts come before the shifts so that these work on 32
			// unsigned bits.
			c.memory_address_counter = (c.memory_address_counter & ~(uint32_t(mem_mask) << 16)) |
			                           (uint32_t(data & mem_mask) << 16);
			return;
		case 0x07:
			c.memory_address_counter = (c.memory_address_counter & ~uint32_t(mem_mask)) | (data & mem_mask);
			return;
		case 0x0a:
			c.device_address_counter = (c.device_address_counter & ~(uint32_t(mem_mask) << 16)) |
			                           (uint32_t(data & mem_mask) << 16);
			return;
		case 0x0b:
			c.device_address_counter = (c.device_address_counter & ~uint32_t(mem_mask)) | (data & mem_mask);
			return;
	}
	log_unknown_write(space, offset, data, mem_mask);
}

} // anonymous namespace

uint16_t scc68070_periphs_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	scc68070_regs &r = regs_of(space);
	running_machine *machine = space->machine;
	int n = 0;
	const int word = dma_word(offset, &n);
	// Word 0 is a valid DMA register; -1 marks an offset outside the block.
	if (word >= 0)
	{
		verboselog(machine, 2, "scc68070_periphs_r: DMA(%d) word %02x & %04x\n", n, unsigned(word), unsigned(mem_mask));
		return dma_r(space, r.dma.channel[n], n, word, offset, mem_mask);
	}
	if (offset >= W_MMU_DESC && offset < W_MMU_DESC + 0x20)
	{
		// Eight descriptors of four words each: W_MMU_DESC + 0x0d is descriptor 3, word 1.
		const scc68070_mmu_desc &d = r.mmu.desc[(offset - W_MMU_DESC) >> 2];
		verboselog(machine, 2, "scc68070_periphs_r: MMU descriptor %d word %d & %04x\n", int((offset - W_MMU_DESC) >> 2),
		           int(offset & 3), unsigned(mem_mask));
		switch (offset & 3)
		{
			case 0: return d.attr;
			case 1: return d.length;
			case 2: return low_lane(mem_mask) ? d.segment : 0;
			default: return d.base;
		}
	}
	switch (offset)
	{
		case W_LIR: return r.lir;
		case W_I2C_DATA: verboselog(machine, 2, "scc68070_periphs_r: I2C Data Register: %04x\n", unsigned(mem_mask));
			return r.i2c.data_register;
		case W_I2C_ADDRESS: verboselog(machine, 2, "scc68070_periphs_r: I2C Address Register: %04x\n", unsigned(mem_mask));
			return r.i2c.address_register;
		case W_I2C_STATUS: verboselog(machine, 2, "scc68070_periphs_r: I2C Status Register: %04x\n", unsigned(mem_mask));
			return r.i2c.status_register;
		case W_I2C_CONTROL: verboselog(machine, 2, "scc68070_periphs_r: I2C Control Register: %04x\n", unsigned(mem_mask));
			return r.i2c.control_register;
		case W_I2C_CLOCK:
			verboselog(machine, 2, "scc68070_periphs_r: I2C Clock Control Register: %04x\n", unsigned(mem_mask));
			return r.i2c.clock_control_register;
		case W_UART_MODE: verboselog(machine, 2, "scc68070_periphs_r: UART Mode Register: %04x\n", unsigned(mem_mask));
			// The UART mode, status, clock and command reads OR in fixed bits; the stored register
			// keeps the value as written.
			return uint16_t(r.uart.mode_register | 0x20);
		case W_UART_STATUS: verboselog(machine, 2, "scc68070_periphs_r: UART Status Register: %04x\n", unsigned(mem_mask));
			return uint16_t(r.uart.status_register | 0x07);
		case W_UART_CLOCK:
			verboselog(machine, 2, "scc68070_periphs_r: UART Clock Select Register: %04x\n", unsigned(mem_mask));
			return uint16_t(r.uart.clock_select | 0x08);
		case W_UART_COMMAND:
			verboselog(machine, 2, "scc68070_periphs_r: UART Command Register: %04x\n", unsigned(mem_mask));
			return uint16_t(r.uart.command_register | 0x80);
		case W_UART_THR:
			verboselog(machine, 2, "scc68070_periphs_r: UART Transmit Holding Register: %04x\n", unsigned(mem_mask));
			return r.uart.transmit_holding_register;
		case W_UART_RHR:
			verboselog(machine, 2, "scc68070_periphs_r: UART Receive Holding Register: %04x\n", unsigned(mem_mask));
			return low_lane(mem_mask) ? r.uart.receive_holding_register : 0;
		case W_TIMER_STATUS:
			verboselog(machine, 2, "scc68070_periphs_r: Timer Status/Control Register: %04x\n", unsigned(mem_mask));
			return uint16_t(r.timers.timer_status_register << 8 | r.timers.timer_control_register);
		case W_TIMER_RELOAD: verboselog(machine, 2, "scc68070_periphs_r: Timer Reload Register: %04x\n", unsigned(mem_mask));
			return r.timers.reload_register;
		case W_TIMER0: verboselog(machine, 2, "scc68070_periphs_r: Timer 0: %04x\n", unsigned(mem_mask));
			// The value last written or reloaded; the field does not step while the emulator timer
			// runs.
			return r.timers.timer0;
		case W_TIMER1: channel_printf_info("Timer 1 read\n");
			return r.timers.timer1;
		case W_TIMER2: channel_printf_info("Timer 2 read\n");
			return r.timers.timer2;
		case W_PICR1: verboselog(machine, 2, "scc68070_periphs_r: Peripheral Interrupt Control Register 1: %04x\n",
			                     unsigned(mem_mask));
			return r.picr1;
		case W_PICR2: verboselog(machine, 2, "scc68070_periphs_r: Peripheral Interrupt Control Register 2: %04x\n",
			                     unsigned(mem_mask));
			return r.picr2;
		case W_MMU:
			verboselog(machine, 2, "scc68070_periphs_r: MMU Status/Control Register: %04x\n", unsigned(mem_mask));
			// Status and control share this word; control is returned whenever the low lane is
			// read.
			return low_lane(mem_mask) ? r.mmu.control : r.mmu.status;
	}
	log_unknown_read(space, offset, mem_mask);
	return 0;
}

void scc68070_periphs_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	scc68070_regs &r = regs_of(space);
	running_machine *machine = space->machine;
	int n = 0;
	const int word = dma_word(offset, &n);
	if (word >= 0)
	{
		verboselog(machine, 2, "scc68070_periphs_w: DMA(%d) word %02x: %04x & %04x\n", n, unsigned(word), unsigned(data),
		           unsigned(mem_mask));
		dma_w(space, r.dma.channel[n], n, word, offset, data, mem_mask);
		return;
	}
	if (offset >= W_MMU_DESC && offset < W_MMU_DESC + 0x20)
	{
		scc68070_mmu_desc &d = r.mmu.desc[(offset - W_MMU_DESC) >> 2];
		verboselog(machine, 2, "scc68070_periphs_w: MMU descriptor %d word %d: %04x & %04x\n",
		           int((offset - W_MMU_DESC) >> 2), int(offset & 3), unsigned(data), unsigned(mem_mask));
		switch (offset & 3)
		{
			case 0: merge(d.attr, data, mem_mask); break;
			case 1: merge(d.length, data, mem_mask); break;
			case 2:
				if (low_lane(mem_mask))
					d.segment = uint8_t(data);
				break;
			default: merge(d.base, data, mem_mask); break;
		}
		return;
	}
	// byte registers of the low lane
	uint8_t *low = nullptr;
	// The cases that break set both low and name for the shared store after the switch; cases with
	// effects of their own return instead.
	const char *name = nullptr;
	switch (offset)
	{
		case W_LIR:
			verboselog(machine, 2, "scc68070_periphs_w: LIR: %04x & %04x\n", unsigned(data), unsigned(mem_mask));
			merge(r.lir, data, mem_mask);
			return;
		case W_I2C_DATA: low = &r.i2c.data_register; name = "I2C Data Register"; break;
		case W_I2C_ADDRESS: low = &r.i2c.address_register; name = "I2C Address Register"; break;
		case W_I2C_STATUS: low = &r.i2c.status_register; name = "I2C Status Register"; break;
		case W_I2C_CONTROL: low = &r.i2c.control_register; name = "I2C Control Register"; break;
		case W_I2C_CLOCK: low = &r.i2c.clock_control_register; name = "I2C Clock Control Register"; break;
		case W_UART_MODE: low = &r.uart.mode_register; name = "UART Mode Register"; break;
		case W_UART_STATUS: low = &r.uart.status_register; name = "UART Status Register"; break;
		case W_UART_CLOCK: low = &r.uart.clock_select; name = "UART Clock Select"; break;
		case W_UART_COMMAND: low = &r.uart.command_register; name = "UART Command Register"; break;
		case W_UART_RHR: low = &r.uart.receive_holding_register; name = "UART Receive Holding Register"; break;
		case W_PICR1: low = &r.picr1; name = "Peripheral Interrupt Control Register 1"; break;
		case W_PICR2: low = &r.picr2; name = "Peripheral Interrupt Control Register 2"; break;
		case W_UART_THR:
			// A write to the high byte alone sends nothing and leaves the register as it was.
			if (!low_lane(mem_mask))
				return;
			verboselog(machine, 2, "scc68070_periphs_w: UART Transmit Holding Register: %04x & %04x: %c\n",
			           unsigned(data), unsigned(mem_mask), (data >= 0x20 && data < 0x7f) ? char(data) : ' ');
			r.uart.transmit_holding_register = uint8_t(data);
			// Printable characters and backspace are echoed to the info output; a carriage return,
			// 0x0d, becomes a newline.
			if ((data >= 0x20 && data < 0x7f) || data == 0x08)
				channel_printf_info("%c", char(data));
			else if (data == 0x0d)
				channel_printf_info("\n");
			return;
		case W_TIMER_STATUS:
			verboselog(machine, 2, "scc68070_periphs_w: Timer Status/Control Register: %04x & %04x\n", unsigned(data),
			           unsigned(mem_mask));
			if (low_lane(mem_mask))
				r.timers.timer_control_register = uint8_t(data);
			if (high_lane(mem_mask))
			{
				// A 1 in the high byte clears that status bit, and the interrupt line drops once
				// no bit is left. Status 0x80 written with 0x80 in the high byte becomes 0 and
				// clears the line at the level in picr1, the field the timer callback reads as
				// well.
				r.timers.timer_status_register = uint8_t(r.timers.timer_status_register & ~(data >> 8));
				if (r.timers.timer_status_register == 0)
					cpu_queue_input_line(machine->firstcpu, r.picr1 & 7, CLEAR_LINE);
			}
			return;
		case W_TIMER_RELOAD:
			verboselog(machine, 2, "scc68070_periphs_w: Timer Reload Register: %04x & %04x\n", unsigned(data),
			           unsigned(mem_mask));
			// Leaves the running count alone; the callback picks the new value up at the next
			// overflow.
			merge(r.timers.reload_register, data, mem_mask);
			return;
		case W_TIMER0:
			verboselog(machine, 2, "scc68070_periphs_w: Timer 0: %04x & %04x\n", unsigned(data), unsigned(mem_mask));
			// Merged first, since arm_timer0 takes its tick count from this field. The write
			// restarts the count, replacing the expiry that was pending.
			merge(r.timers.timer0, data, mem_mask);
			arm_timer0(r);
			return;
		case W_TIMER1:
			// Timers 1 and 2 just hold their value; no emulator timer is armed for them.
			merge(r.timers.timer1, data, mem_mask);
			channel_printf_info("Timer 1 write: %04x\n", unsigned(data));
			return;
		case W_TIMER2:
			merge(r.timers.timer2, data, mem_mask);
			channel_printf_info("Timer 2 write: %04x\n", unsigned(data));
			return;
		case W_MMU:
			if (low_lane(mem_mask))
			{
				verboselog(machine, 2, "scc68070_periphs_w: MMU Control: %04x & %04x\n", unsigned(data), unsigned(mem_mask));
				r.mmu.control = uint8_t(data);
			}
			else
				verboselog(machine, 0, "scc68070_periphs_w: MMU Status (invalid): %04x & %04x\n", unsigned(data),
				           unsigned(mem_mask));
			return;
		default:
			log_unknown_write(space, offset, data, mem_mask);
			return;
	}
	verboselog(machine, 2, "scc68070_periphs_w: %s: %04x & %04x\n", name, unsigned(data), unsigned(mem_mask));
	// The log above runs for either lane, but a write to the high byte alone must not reach the
	// register.
	if (low_lane(mem_mask))
		*low = uint8_t(data);
}

void scc68070_timer0_callback(running_machine *machine, void *, int32_t)
{
	scc68070_regs &r = cdi_get_state(machine)->scc68070;
	// Reloaded before arm_timer0 below, which counts up from this value; a reload of 0 gives the
	// longest period, 65536 ticks.
	r.timers.timer0 = r.timers.reload_register;
	// Set even at level 0, so the overflow can be polled without an interrupt.
	r.timers.timer_status_register |= 0x80;
	const int level = r.picr1 & 7;
	// Level 0 raises no interrupt. The vector follows the level, so level 3 gives 59, and the line
	// is left asserted for a status write to clear.
	if (level != 0)
		cpu_queue_input_line_vector(machine->firstcpu, level, ASSERT_LINE, 56 + level);
	arm_timer0(r);
}

void scc68070_reset(scc68070_regs *regs)
{
	// The timer handle is not a register: it is carried across the memset, or arm_timer0 would be
	// left with a null timer. The timer itself is neither stopped nor armed here.
	emu_timer *timer = regs->timers.timer0_timer;
	std::memset(regs, 0, sizeof(*regs));
	regs->timers.timer0_timer = timer;
}

// Expects variables called machine and regs where it is used.
#define SCC_SAVE(field) CDI_SAVE_FIELD(machine, "scc68070->", regs, field)

void scc68070_register_globals(running_machine *machine, scc68070_regs *regs)
{
	SCC_SAVE(lir);
	SCC_SAVE(picr1);
	SCC_SAVE(picr2);
	SCC_SAVE(i2c.data_register);
	SCC_SAVE(i2c.address_register);
	SCC_SAVE(i2c.status_register);
	SCC_SAVE(i2c.control_register);
	SCC_SAVE(i2c.clock_control_register);
	SCC_SAVE(uart.mode_register);
	SCC_SAVE(uart.status_register);
	SCC_SAVE(uart.clock_select);
	SCC_SAVE(uart.command_register);
	SCC_SAVE(uart.transmit_holding_register);
	SCC_SAVE(uart.receive_holding_register);
	SCC_SAVE(timers.timer_status_register);
	SCC_SAVE(timers.timer_control_register);
	SCC_SAVE(timers.reload_register);
	SCC_SAVE(timers.timer0);
	SCC_SAVE(timers.timer1);
	SCC_SAVE(timers.timer2);
	char name[80];
	// Array entries get the index in their name, as in scc68070->dma.channel[1].channel_status,
	// which keeps the channels apart. The size is passed by hand and must match the field's width
	// in bytes.
	auto item = [&](const char *path, int n, const char *field, void *data, uint32_t size) {
		std::snprintf(name, sizeof(name), "scc68070->%s[%d].%s", path, n, field);
		cdi_save_item(machine, name, data, size);
	};
	for (int n = 0; n < 2; n++)
	{
		scc68070_dma_channel &c = regs->dma.channel[n];
		item("dma.channel", n, "channel_status", &c.channel_status, 1);
		item("dma.channel", n, "channel_error", &c.channel_error, 1);
		item("dma.channel", n, "device_control", &c.device_control, 1);
		item("dma.channel", n, "operation_control", &c.operation_control, 1);
		item("dma.channel", n, "sequence_control", &c.sequence_control, 1);
		item("dma.channel", n, "channel_control", &c.channel_control, 1);
		item("dma.channel", n, "transfer_counter", &c.transfer_counter, 2);
		item("dma.channel", n, "memory_address_counter", &c.memory_address_counter, 4);
		item("dma.channel", n, "device_address_counter", &c.device_address_counter, 4);
	}
	SCC_SAVE(mmu.status);
	SCC_SAVE(mmu.control);
	// The eight descriptors match the 0x20 words the handlers decode, four to each.
	for (int d = 0; d < 8; d++)
	{
		scc68070_mmu_desc &desc = regs->mmu.desc[d];
		item("mmu.desc", d, "attr", &desc.attr, 2);
		item("mmu.desc", d, "length", &desc.length, 2);
		item("mmu.desc", d, "segment", &desc.segment, 1);
		item("mmu.desc", d, "base", &desc.base, 2);
	}
}
