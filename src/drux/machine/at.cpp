// at.cpp - the PC/AT machine glue: the cascaded 8259s, both 8237s and the
// sixteen page registers, the 8254's speaker and timer lines, the system
// control port 0x61, the I8042 keyboard controller's ports and pins (A20,
// CPU reset, IR1, keyboard lines), extended memory above 1 MiB, the fixed-
// disk register file at 0x1F0 and the common start-up of the AT records.
#include "drux/drivers/at.h"

#include "drux/devices/druxram.h"
#include "drux/drivers/pc.h"
#include "drux/machine/kb_keytro.h"
#include "drux/machine/pc_fdc.h"
#include "drux/machine/pc_hdc.h"
#include "drux/machine/pc_mouse.h"
#include "drux/machine/pc_turbo.h"
#include "drux/machine/sblaster.h"
#include "drux/machine/upd765.h"
#include "emu/cpu/mcs48/mcs48.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine/i8237.h"
#include "emu/machine/kbdc8042.h"
#include "emu/machine/mc146818.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/sound/3812intf.h"
#include "emu/sound/speaker.h"
#include "emu/state.h"
#include "emu/video/pc_vga.h"

#include <cstring>
#include <vector>

namespace {

// The sector count register holds 8 bits, so a command moves at most 255 * 512 = 130560 bytes and
// fits the 131072 here with a sector to spare.
const uint32_t kMfmBufferSize = 256 * 512;   // the largest command: 255 sectors

struct mfm_drive
{
	at_mfm_drive regs;
	std::vector<uint8_t> buffer;   // what the last write command left; no medium is attached
};

// Program-wide AT state.
struct
{
	uint8_t port61;
	// Bit 4 alone reaches the reader of port 61h; reads flip it, not a clock.
	uint8_t refresh_toggle;
	int     refresh_countdown;
	// Line levels shared by both ends: the 8042's port 2 write and the keyboard's callbacks set
	// them, the 8042's T0 and T1 reads return them. They hold 0 or 1.
	uint8_t kbd_clock;
	uint8_t kbd_data;
	// The channel whose DACK fell last, 0 to 3. It picks the page register for memory cycles and
	// tells the EOP handler whether the floppy is being served.
	int     active_dma_channel;
	uint8_t dma_page[2][4];
	// Keeps each byte written to the sixteen page ports, so that offsets with no channel behind
	// them read back what was stored.
	uint8_t page_file[16];
	uint8_t speaker_data, speaker_timer_input;
	int     mfm_drive_selected;
} at;

mfm_drive mfm[2];

// The 8237 lowers EOP before the cycle's I/O, and the uPD765 ends its
// command at once on TC: the floppy sees the count after the byte.
bool fdc_tc_pending;

// Raises a held-back terminal count once the byte has moved. For the last floppy byte the order
// is: at_dma_eop_w(0) sets the flag, at_dma_fdc_r or at_dma_fdc_w moves the byte and calls this,
// then at_dma_eop_w(1) lowers TC. The flag is cleared before the call, so one EOP gives one rise.
void fdc_cycle_done(running_machine *machine)
{
	if (fdc_tc_pending)
	{
		fdc_tc_pending = false;
		pc_fdc_tc_w(machine, 1);
	}
}

// Devices the hot paths reach, found at machine start.
struct
{
	running_device *speaker, *keyboard, *kbdc, *upd765;
} dev;

at_state *state(running_machine *machine)
{
	return at_get_state(machine);
}

// The pointer in at_state is filled at machine reset; before that the device is looked up by tag,
// so interrupt lines that move during start-up still find the chip.
running_device *master(running_machine *machine)
{
	at_state *st = state(machine);
	return st->pic8259_master != nullptr ? st->pic8259_master : machine_find_device(machine, "pic8259_master");
}

running_device *slave(running_machine *machine)
{
	at_state *st = state(machine);
	return st->pic8259_slave != nullptr ? st->pic8259_slave : machine_find_device(machine, "pic8259_slave");
}

// The speaker output is the AND of port 61h bit 1 and timer 2's output. Both inputs are kept as 0
// or 1, which the bitwise AND relies on. Until at_machine_start finds the speaker, this does
// nothing.
void speaker_refresh()
{
	if (dev.speaker != nullptr)
		speaker_level_w(dev.speaker, at.speaker_data & at.speaker_timer_input);
}

// DMA moves single bytes whatever the width of the CPU's bus, so the accessor is picked by the
// space's data width; any width other than 8 or 16 is taken as 32.
uint8_t bus_read(address_space *space, offs_t address)
{
	switch (space->dbits)
	{
	case 8: return memory_read_byte_8le(space, address);
	case 16: return memory_read_byte_16le(space, address);
	default: return memory_read_byte_32le(space, address);
	}
}

void bus_write(address_space *space, offs_t address, uint8_t data)
{
	switch (space->dbits)
	{
	case 8: memory_write_byte_8le(space, address, data); break;
	case 16: memory_write_byte_16le(space, address, data); break;
	default: memory_write_byte_32le(space, address, data); break;
	}
}

// A UART's handshake lines reach the mouse code when that port's DSW2 bit is set: 0x80 for COM1,
// 0x40 for COM2, 0x20 for COM3 and 0x10 for COM4. An absent DSW2 port reads as 0 and leaves the
// mouse off.
void mouse_handshake(running_device *uart, int data, uint32_t dsw2_bit)
{
	if (input_port_read_by_tag_or_default(uart->machine, "DSW2", 0) & dsw2_bit)
		pc_mouse_handshake_in(uart, data);
}

void keyboard_lines()
{
	if (dev.keyboard == nullptr)
		return;
	// Data goes out before clock, so the new data level is in place when the clock call is made.
	kb_keytronic_data_w(dev.keyboard, at.kbd_data);
	kb_keytronic_clock_w(dev.keyboard, at.kbd_clock);
}

// Maps the RAM beyond the first 0xa0000 bytes at 1 MiB. The window ends at 0x100000 + (size -
// 0xa0000) - 1 = size + 0x5ffff: with size 0x200000 it runs from 0x100000 to 0x25ffff, 0x160000
// bytes. With 0xa0000 bytes or fewer there is nothing left to map, and the subtraction would go
// below zero.
void extended_memory(running_machine *machine)
{
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	if (ram == nullptr || druxram_get_ptr(ram) == nullptr)
		return;
	const uint32_t size = druxram_get_size(ram);
	if (size <= 0xa0000)
		return;
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	memory_install_bank(space, 0x100000, size + 0x5ffff, 0, 0, "bank1", "bank1");
	memory_set_bankptr(machine, "bank1", druxram_get_ptr(ram) + 0xa0000);
}

// Gives both drives zeroed registers and a full-size buffer. The data port indexes the buffer
// directly, so this must have run before the first disk access.
void mfm_reset()
{
	at.mfm_drive_selected = 0;
	for (mfm_drive &d : mfm)
	{
		d.regs = at_mfm_drive{};
		d.buffer.assign(kMfmBufferSize, 0);
	}
}

void save(running_machine *machine, const char *name, void *data, uint32_t size, uint32_t count = 1)
{
	state_register_entry(machine, "globals", nullptr, 0, name, data, size, count, __FILE__, __LINE__);
}

const kbdc8042_interface at_8042_standard = { KBDC8042_STANDARD, at_set_gate_a20, at_kbdc_irq1_w, at_get_out2 };
const kbdc8042_interface at_8042_ps2 = { KBDC8042_PS2, at_set_gate_a20, at_kbdc_irq1_w, at_get_out2 };

const pc_vga_interface at_vga_interface = { nullptr, nullptr, at_vga_dipswitch_r, ADDRESS_SPACE_IO, 0 };
// DSP version 1.0
const soundblaster_config at_soundblaster_config = { 1, 5, { 1, 0 } };

void at_fdc_irq6_w(running_machine *machine, int state)
{
	at_irq_line_w(machine, 6, state);
}

void at_fdc_drq2_w(running_machine *machine, int state, int)
{
	at_state *st = at_get_state(machine);
	if (st->dma8237_1 != nullptr)
		i8237_dreq2_w(st->dma8237_1, state);
}

running_device *at_fdc_get_upd765(running_machine *machine)
{
	return dev.upd765 != nullptr ? dev.upd765 : machine_find_device(machine, "upd765");
}

const pc_fdc_interface at_fdc_interface = { at_fdc_irq6_w, at_fdc_drq2_w, nullptr, at_fdc_get_upd765 };

} // namespace

/* ----- interrupts ----- */

// IRQ 0-7 on the master's inputs, 8-15 on the slave's.
void at_irq_line_w(running_machine *machine, int irq, int state)
{
	// Numbers outside 0-15 are dropped; the low three bits then pick the input on the chosen chip.
	// IRQ 14, for example, drives the slave's input 14 & 7 = 6.
	if (irq < 0 || irq > 15)
		return;
	running_device *pic = irq < 8 ? master(machine) : slave(machine);
	if (pic == nullptr)
		return;
	void (*const lines[8])(running_device *, int) = { pic8259_ir0_w, pic8259_ir1_w, pic8259_ir2_w, pic8259_ir3_w,
		                                              pic8259_ir4_w, pic8259_ir5_w, pic8259_ir6_w, pic8259_ir7_w };
	lines[irq & 7](pic, state);
}

void at_keyb_irq1_w(running_machine *machine, int state)
{
	at_irq_line_w(machine, 1, state);
}

void at_kbdc_irq1_w(running_machine *machine, int state)
{
	at_irq_line_w(machine, 1, state);
}

void at_set_gate_a20(running_machine *machine, int a20)
{
	cpu_queue_input_line(machine->firstcpu, 1, a20 ? ASSERT_LINE : CLEAR_LINE);
}

int at_get_out2(running_machine *machine)
{
	running_device *pit = state(machine)->pit8254;
	if (pit == nullptr)
		pit = machine_find_device(machine, "pit8254");
	return pit != nullptr ? pit8253_get_output(pit, 2) : 0;
}

// Called by the CPU when it takes an interrupt, as installed in at_machine_start. Both controllers
// are passed, since the vector comes from the slave when the request arrived through the cascade
// input.
int32_t at_irq_acknowledge(running_device *device, int32_t)
{
	return pic8259_acknowledge_cascade(master(device->machine), slave(device->machine));
}

void at_pic_master_int_w(running_device *device, int state)
{
	cpu_queue_input_line(device->machine->firstcpu, 0, state ? ASSERT_LINE : CLEAR_LINE);
}

// The slave's request enters the master at input 2, which makes IRQ 8-15 visible to the CPU.
void at_pic_slave_int_w(running_device *device, int state)
{
	at_irq_line_w(device->machine, 2, state);
}

/* ----- host ports ----- */

uint8_t at_kbdc8042_r(address_space *space, offs_t offset)
{
	// Offsets 0 and 4 are the 8042's two host registers, passed on as 0 and 1. Without a
	// controller they read 0xff.
	switch (offset)
	{
	case 0:
	case 4:
		return dev.kbdc != nullptr ? upi41_host_r(dev.kbdc, offset ? 1 : 0) : 0xff;
	case 1:
		// Software times itself by watching this bit change. From a count of 3, three reads bring
		// it to 0 and the fourth goes below zero, flips the bit and reloads 3, so it flips on
		// every fourth read. After a reset the count is 4 and the first flip takes five reads.
		if (--at.refresh_countdown < 0)
		{
			at.refresh_countdown = 3;
			at.refresh_toggle ^= 0x10;
		}
		// Bits 0-3 return the last write, bit 4 the refresh toggle and bit 5 timer 2's output.
		// With 0x03 written, the toggle set and the output high, the result is 0x33.
		return uint8_t((at.port61 & 0x0f) | (at.refresh_toggle & 0x10) | (at_get_out2(space->machine) ? 0x20 : 0));
	case 2:
		return at_get_out2(space->machine) ? 0x20 : 0;
	default:
		return 0;
	}
}

void at_kbdc8042_w(address_space *space, offs_t offset, uint8_t data)
{
	switch (offset)
	{
	case 0:
	case 4:
		if (dev.kbdc != nullptr)
			upi41_host_w(dev.kbdc, offset ? 1 : 0, data);
		break;
	case 1:
		at.port61 = data;
		// Bit 0 opens timer 2's gate; bit 1 is reduced to 0 or 1 for the AND in speaker_refresh.
		if (running_device *pit = state(space->machine)->pit8254)
			pit8253_gate2_w(pit, data & 1);
		at.speaker_data = (data & 2) != 0;
		speaker_refresh();
		break;
	default:
		break;
	}
}

uint32_t at_kbdc8042_32le_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	uint32_t data = 0;
	// Only byte lanes named in the mask are read, because a port read can have effects: an access
	// to port 60h must not step the refresh count at 61h. Mask 0x0000ff00 at offset 0 touches lane
	// 1 alone.
	for (int lane = 0; lane < 4; lane++)
		if ((mem_mask >> (8 * lane)) & 0xff)
			data |= uint32_t(at_kbdc8042_r(space, offset * 4 + lane)) << (8 * lane);
	return data;
}

void at_kbdc8042_32le_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	for (int lane = 0; lane < 4; lane++)
		if ((mem_mask >> (8 * lane)) & 0xff)
			at_kbdc8042_w(space, offset * 4 + lane, uint8_t(data >> (8 * lane)));
}

// Offset bits 0-2 pick the channel: 7, 3, 1, 2 are channels 0-3 of the set
// that bit 3 selects.
uint8_t at_page8_r(address_space *, offs_t offset)
{
	// Offset 1 gives set 0, channel 2; offset 0xf gives set 1, channel 0. Offsets 0, 4, 5 and 6 of
	// either half belong to no channel and come from the plain store.
	const int set = (offset >> 3) & 1;
	switch (offset & 7)
	{
	case 7: return at.dma_page[set][0];
	case 3: return at.dma_page[set][1];
	case 1: return at.dma_page[set][2];
	case 2: return at.dma_page[set][3];
	default: return at.page_file[offset & 0xf];
	}
}

void at_page8_w(address_space *, offs_t offset, uint8_t data)
{
	const int set = (offset >> 3) & 1;
	// Stored for every offset first; the four channel offsets also update the copy that DMA
	// addresses are built from.
	at.page_file[offset & 0xf] = data;
	switch (offset & 7)
	{
	case 7: at.dma_page[set][0] = data; break;
	case 3: at.dma_page[set][1] = data; break;
	case 1: at.dma_page[set][2] = data; break;
	case 2: at.dma_page[set][3] = data; break;
	default: break;
	}
}

// Despite the 1 in its name, this reaches dma8237_2. That chip's registers sit two addresses
// apart, so offset 0x0a becomes register 5.
uint8_t at_dma8237_1_r(address_space *space, offs_t offset)
{
	running_device *dma = state(space->machine)->dma8237_2;
	return dma != nullptr ? i8237_r(dma, offset >> 1) : 0xff;
}

void at_dma8237_1_w(address_space *space, offs_t offset, uint8_t data)
{
	if (running_device *dma = state(space->machine)->dma8237_2)
		i8237_w(dma, offset >> 1, data);
}

uint8_t at16_388_r(address_space *space, offs_t offset)
{
	running_device *ym = machine_find_device(space->machine, "ym3812");
	if (ym == nullptr || offset != 0)
		return 0xff;
	return ym3812_status_port_r(ym, 0);
}

void at16_388_w(address_space *space, offs_t offset, uint8_t data)
{
	running_device *ym = machine_find_device(space->machine, "ym3812");
	if (ym == nullptr)
		return;
	// Offset 0 goes to the chip's control port, which selects a register; other offsets carry the
	// data for it.
	if (offset == 0)
		ym3812_control_port_w(ym, 0, data);
	else
		ym3812_write_port_w(ym, 0, data);
}

uint8_t at_fdc_r(address_space *space, offs_t offset)
{
	return pc_fdc_r(space, offset);
}

void at_fdc_w(address_space *space, offs_t offset, uint8_t data)
{
	pc_fdc_w(space, offset, data);
}

uint8_t at_vga_dipswitch_r(address_space *space, offs_t)
{
	return uint8_t(input_port_read_by_tag_or_default(space->machine, "IN0", 0));
}

/* ----- fixed-disk register file ----- */

const at_mfm_drive *at_mfm_drive_state(int drive)
{
	return &mfm[drive & 1].regs;
}

uint8_t at_mfm_0_r(address_space *, offs_t offset)
{
	mfm_drive &d = mfm[at.mfm_drive_selected];
	at_mfm_drive &r = d.regs;
	switch (offset & 7)
	{
	case 0:
		// Reads outside a transfer give 0xff. During one, bytes_left counts down while data walks
		// up the buffer; the bound check keeps an index restored from a saved state inside it.
		if (r.bytes_left == 0)
			return 0xff;
		r.bytes_left--;
		return r.data < kMfmBufferSize ? d.buffer[r.data++] : 0;
	case 1: return r.error;
	case 2: return r.count;
	case 3: return uint8_t(r.sector);
	// In LBA mode the address is spread over four registers. Sector 0x2345678 on drive 1 reads
	// back as 0x78, 0x56 and 0x34 from registers 3 to 5, and as 0xe0 | 0x10 | 0x02 = 0xf2 from
	// register 6.
	case 4: return uint8_t(r.lba ? r.sector >> 8 : r.cylinder);
	case 5: return uint8_t(r.lba ? r.sector >> 16 : r.cylinder >> 8);
	case 6:
		return r.lba ? uint8_t(0xe0 | (at.mfm_drive_selected << 4) | ((r.sector >> 24) & 0x0f))
		             : uint8_t(0xa0 | (at.mfm_drive_selected << 4) | r.head);
	default: return r.status;
	}
}

void at_mfm_0_w(address_space *, offs_t offset, uint8_t data)
{
	mfm_drive *d = &mfm[at.mfm_drive_selected];
	at_mfm_drive *r = &d->regs;
	switch (offset & 7)
	{
	case 0:
		// into the drive's transfer buffer; no medium behind it
		if (r->bytes_left > 0)
		{
			r->bytes_left--;
			if (r->data < kMfmBufferSize)
				d->buffer[r->data] = data;
			r->data++;
		}
		break;
	case 2: r->count = data; break;
	// In LBA mode this replaces the low byte and keeps the rest of the address; otherwise the
	// register is the whole sector number.
	case 3: r->sector = r->lba ? (r->sector & ~0xffu) | data : data; break;
	case 4:
		if (r->lba)
			r->sector = (r->sector & ~0xff00u) | uint32_t(data) << 8;
		else
			r->cylinder = uint16_t((r->cylinder & 0xff00) | data);
		break;
	case 5:
		if (r->lba)
			r->sector = (r->sector & ~0xff0000u) | uint32_t(data) << 16;
		else
			r->cylinder = uint16_t((r->cylinder & 0x00ff) | data << 8);
		break;
	case 6:
		// The select bit is handled first and r moved to the chosen drive, so the LBA flag and the
		// head or top address bits land in that drive's registers. Each drive keeps its own LBA
		// mode.
		at.mfm_drive_selected = (data >> 4) & 1;
		r = &mfm[at.mfm_drive_selected].regs;
		r->lba = (data >> 6) & 1;
		if (r->lba)
			r->sector = (r->sector & 0x00ffffffu) | uint32_t(data & 0x0f) << 24;
		else
			r->head = data & 0x0f;
		break;
	case 7:
		if ((data & 0xf0) == 0x10)
			r->cylinder = 0;
		else if (data == 0x20 || data == 0x21 || data == 0x30 || data == 0x31)
		{
			// The read and write commands start alike: rewind to the start of the buffer and allow
			// count * 512 bytes through the data port. A count of 3 allows 1536. A read after a
			// write therefore returns the bytes just written.
			r->data = 0;
			r->bytes_left = uint32_t(r->count) * 512;
		}
		break;
	default:
		break;
	}
}

/* ----- the 8042's pins ----- */

uint8_t at_kbdc8042_p1_r(address_space *, offs_t)
{
	return 0xff;
}

uint8_t at_kbdc8042_p2_r(address_space *, offs_t)
{
	return 0xff;
}

// Spreads the 8042's output port over the machine. Bit 0 low holds the CPU in reset, bit 1 opens
// A20, bit 4 is IRQ 1, bit 6 drives the keyboard clock inverted and bit 7 the data line as it
// stands. Writing 0xdf releases reset, enables A20, raises IRQ 1 and sets clock 0 and data 1.
void at_kbdc8042_p2_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	running_device *cpu = machine->firstcpu;
	cpu_queue_input_line(cpu, 1, (data & 0x02) ? ASSERT_LINE : CLEAR_LINE);
	cpu_queue_input_line(cpu, RESET_LINE, (data & 0x01) ? CLEAR_LINE : ASSERT_LINE);
	if (running_device *pic = master(machine))
		pic8259_ir1_w(pic, (data >> 4) & 1);
	at.kbd_clock = (data & 0x40) ? 0 : 1;
	at.kbd_data = (data >> 7) & 1;
	keyboard_lines();
}

uint8_t at_kbdc8042_t0_r(address_space *, offs_t)
{
	return at.kbd_clock;
}

uint8_t at_kbdc8042_t1_r(address_space *, offs_t)
{
	return at.kbd_data;
}

// Called from the keyboard's side: it just records the level for T0. Calling keyboard_lines here
// would send the keyboard its own change back.
void at_kbd_clock_w(const address_space *, offs_t, uint8_t data)
{
	at.kbd_clock = data ? 1 : 0;
}

void at_kbd_data_w(const address_space *, offs_t, uint8_t data)
{
	at.kbd_data = data ? 1 : 0;
}

/* ----- 8237s ----- */

void at_dma_hrq_w(running_device *device, int state)
{
	// The CPU is suspended before the hold is acknowledged, so it does not run while the 8237 owns
	// the bus. When the request drops, the CPU is released and the acknowledge withdrawn.
	running_device *cpu = device->machine->firstcpu;
	if (state)
		cpu_add_suspend_reasons(cpu, SUSPEND_BY_HALT, 1);
	else
		cpu_clear_suspend_reasons(cpu, SUSPEND_BY_HALT);
	i8237_hlda_w(device, state);
}

// EOP is low during the terminal count; the floppy's TC input is active high.
void at_dma_eop_w(running_device *device, int state)
{
	running_machine *machine = device->machine;
	// For the floppy's channel the terminal count waits for the byte still to be moved. The rising
	// edge falls through to the code below, which first delivers a count that no I/O cycle has
	// picked up and then lowers TC.
	if (state == 0 && at.active_dma_channel == 2)
	{
		fdc_tc_pending = true;
		return;
	}
	fdc_cycle_done(machine);
	pc_fdc_tc_w(machine, state == 0);
}

uint8_t at_dma_mem_r(const address_space *space, offs_t offset)
{
	address_space *bus = const_cast<address_space *>(space);
	// The 8237 supplies 16 address bits and the page register those above. Page 0x12 with offset
	// 0x3456 gives 0x123456. Pages come from set 0.
	return bus_read(bus, offset + (offs_t(at.dma_page[0][at.active_dma_channel]) << 16));
}

void at_dma_mem_w(const address_space *space, offs_t offset, uint8_t data)
{
	address_space *bus = const_cast<address_space *>(space);
	bus_write(bus, offset + (offs_t(at.dma_page[0][at.active_dma_channel]) << 16), data);
}

uint8_t at_dma_fdc_r(running_device *device, uint32_t)
{
	// The byte is taken before the terminal count is raised; the other way round, the controller
	// would end its command with this byte still to come.
	const uint8_t data = pc_fdc_dma_r(device->machine);
	fdc_cycle_done(device->machine);
	return data;
}

void at_dma_fdc_w(running_device *device, uint32_t, uint8_t data)
{
	pc_fdc_dma_w(device->machine, data);
	fdc_cycle_done(device->machine);
}

uint8_t at_dma_hdc_r(running_device *device, uint32_t)
{
	return pc_hdc_dma_r(device->machine);
}

void at_dma_hdc_w(running_device *device, uint32_t, uint8_t data)
{
	pc_hdc_dma_w(device->machine, data);
}

void at_dack0_line_w(running_device *, int state)
{
	// DACK is active low. The rising edge is ignored, so the channel number stays valid for cycles
	// and EOP edges that follow it.
	if (state == 0)
		at.active_dma_channel = 0;
}

void at_dack1_line_w(running_device *, int state)
{
	if (state == 0)
		at.active_dma_channel = 1;
}

void at_dack2_line_w(running_device *, int state)
{
	if (state == 0)
		at.active_dma_channel = 2;
}

void at_dack3_line_w(running_device *, int state)
{
	if (state == 0)
		at.active_dma_channel = 3;
}

/* ----- 8254, UARTs ----- */

void at_pit_out0_w(running_device *device, int state)
{
	at_irq_line_w(device->machine, 0, state);
}

void at_pit_out2_w(running_device *, int state)
{
	at.speaker_timer_input = state != 0;
	speaker_refresh();
}

void at_com_irq4_w(running_device *device, int state)
{
	at_irq_line_w(device->machine, 4, state);
}

void at_com_irq3_w(running_device *device, int state)
{
	at_irq_line_w(device->machine, 3, state);
}

void at_com1_handshake_w(running_device *device, int data)
{
	mouse_handshake(device, data, 0x80);
}

void at_com2_handshake_w(running_device *device, int data)
{
	mouse_handshake(device, data, 0x40);
}

void at_com3_handshake_w(running_device *device, int data)
{
	mouse_handshake(device, data, 0x20);
}

void at_com4_handshake_w(running_device *device, int data)
{
	mouse_handshake(device, data, 0x10);
}

/* ----- start-up ----- */

void at_common_init(running_machine *machine, const kbdc8042_interface *kbdc)
{
	// State from an earlier machine is wiped before the devices are set up, because their init
	// calls may already drive lines that land here. Device pointers stay null until
	// at_machine_start, and the handlers that use them test for that.
	at = {};
	dev = {};
	fdc_tc_pending = false;
	mfm_reset();
	pc_common_init(machine, 1, at_keyb_irq1_w, at_irq_line_w);
	mc146818_init(machine, MC146818_STANDARD);
	soundblaster_config_set(&at_soundblaster_config);
	kbdc8042_init(machine, kbdc);
	at_set_gate_a20(machine, 1);
	extended_memory(machine);

	save(machine, "at.port61", &at.port61, 1);
	save(machine, "at.refresh_toggle", &at.refresh_toggle, 1);
	save(machine, "at.refresh_countdown", &at.refresh_countdown, sizeof at.refresh_countdown);
	save(machine, "at.kbd_clock", &at.kbd_clock, 1);
	save(machine, "at.kbd_data", &at.kbd_data, 1);
	save(machine, "at.active_dma_channel", &at.active_dma_channel, sizeof at.active_dma_channel);
	save(machine, "at.dma_page", at.dma_page, 1, sizeof at.dma_page);
	save(machine, "at.page_file", at.page_file, 1, sizeof at.page_file);
	save(machine, "at.speaker_data", &at.speaker_data, 1);
	save(machine, "at.speaker_timer_input", &at.speaker_timer_input, 1);
	save(machine, "at.mfm_drive_selected", &at.mfm_drive_selected, sizeof at.mfm_drive_selected);
	// a drive of the two, a channel of the four page registers, the count a
	// port 61h read steps
	state_require_index(machine, at.mfm_drive_selected, 2, "the at's fixed disk drive");
	state_require_index(machine, at.active_dma_channel, 4, "the at's DMA channel");
	state_require_range(machine, at.refresh_countdown, 0, 4, "the at's refresh count");
	for (uint32_t d = 0; d < 2; d++)
	{
		at_mfm_drive &r = mfm[d].regs;
// The macro turns the field name into the entry name, such as "mfm.regs.lba"; the drive number d
// keeps the two drives' entries apart.
#define AT_MFM_SAVE(field) \
	state_register_entry(machine, "globals", nullptr, d, "mfm.regs." #field, &r.field, sizeof r.field, 1, __FILE__, __LINE__)
		AT_MFM_SAVE(lba);
		AT_MFM_SAVE(cylinder);
		AT_MFM_SAVE(head);
		AT_MFM_SAVE(sector);
		AT_MFM_SAVE(count);
		AT_MFM_SAVE(error);
		AT_MFM_SAVE(status);
		AT_MFM_SAVE(bytes_left);
		AT_MFM_SAVE(data);
#undef AT_MFM_SAVE
	}
}

void ibm5170_driver_init(running_machine *machine)
{
	at_common_init(machine, &at_8042_standard);
	// Must follow at_common_init, which clears the whole structure.
	at.refresh_toggle = 0xff;
	const uint8_t *user1 = memory_region_base(machine, "user1");
	uint8_t *rom = memory_region_base(machine, "maincpu");
	// Copies the 16 KiB of user1 in reverse byte order: user1[0] goes to 0xc3fff and user1[0x3fff]
	// to 0xc0000. The size checks cover the highest index on each side.
	if (user1 != nullptr && rom != nullptr && memory_region_size(machine, "user1") >= 0x4000 &&
	    memory_region_size(machine, "maincpu") >= 0xc4000)
		for (uint32_t i = 0; i < 0x4000; i++)
			rom[0xc3fff - i] = user1[i];
}

void atcga_driver_init(running_machine *machine)
{
	at_common_init(machine, &at_8042_standard);
	at.refresh_toggle = 0xff;
}

void atvga_driver_init(running_machine *machine)
{
	at_common_init(machine, &at_8042_standard);
	at.refresh_toggle = 0xff;
	pc_turbo_setup(machine, machine->firstcpu, "DSW2", 2, 0.3975, 1.0);
	pc_vga_init(machine, &at_vga_interface, nullptr);
}

void ps2m30_driver_init(running_machine *machine)
{
	at_common_init(machine, &at_8042_ps2);
	at.refresh_toggle = 0xff;
	pc_turbo_setup(machine, machine->firstcpu, "DSW2", 2, 0.3975, 1.0);
	pc_vga_init(machine, &at_vga_interface, nullptr);
}

void at386_driver_init(running_machine *machine)
{
	at_common_init(machine, &at_8042_standard);
	at.refresh_toggle = 0xff;
	pc_vga_init(machine, &at_vga_interface, nullptr);
}

// Finds the devices once, so that port and line handlers need no search by tag on each access. It
// also hooks up the interrupt acknowledge and hands the floppy and hard disk code their lines.
void at_machine_start(running_machine *machine)
{
	cpu_set_irq_ack_callback(machine->firstcpu, at_irq_acknowledge);
	dev.speaker = machine_find_device(machine, "speaker");
	dev.keyboard = machine_find_device(machine, "keyboard");
	dev.kbdc = machine_find_device(machine, "kbdc8042");
	dev.upd765 = machine_find_device(machine, "upd765");
	pc_fdc_init(machine, &at_fdc_interface);
	pc_hdc_init(machine, at_irq_line_w);
}

void at_machine_reset(running_machine *machine)
{
	// Fills the pointers that the line and port handlers prefer. The DMA controllers must be found
	// before the hard disk code is given its one below.
	at_state *st = state(machine);
	st->maincpu = machine_find_device(machine, "maincpu");
	st->pic8259_master = machine_find_device(machine, "pic8259_master");
	st->pic8259_slave = machine_find_device(machine, "pic8259_slave");
	st->dma8237_1 = machine_find_device(machine, "dma8237_1");
	st->dma8237_2 = machine_find_device(machine, "dma8237_2");
	st->pit8254 = machine_find_device(machine, "pit8254");
	if (running_device *uart = machine_find_device(machine, "ns16450_0"))
		pc_mouse_set_serial_port(uart);
	pc_hdc_set_dma8237(st->dma8237_1);
	at.refresh_countdown = 4;
}
