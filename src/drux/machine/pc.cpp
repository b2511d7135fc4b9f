// pc.cpp - the PC and XT machine glue: DMA page registers and refresh,
// the 8255's switches, speaker, cassette and keyboard lines, the NMI mask,
// the serial ports' mouse routing and the common start-up.
#include "drux/drivers/pc.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/machine/ibmpc.h"
#include "drux/machine/kb_keytro.h"
#include "drux/machine/pc_fdc.h"
#include "drux/machine/pc_hdc.h"
#include "drux/machine/pc_mouse.h"
#include "drux/machine/upd765.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine/i8237.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/sound/3812intf.h"
#include "emu/sound/speaker.h"
#include "emu/state.h"

namespace {

// Holds bit 7 of the last NMI port write, so 0 or 0x80; pc_common_init starts it at 0, which means
// masked.
uint8_t nmi_mask;
// Terminal count of a floppy DMA cycle: the 8237 lowers EOP before the
// cycle's I/O, and the uPD765 ends its command at once on TC, so the
// count reaches it after the cycle's byte.
bool fdc_tc_pending;
// Devices the hot paths reach, found at machine start.
struct
{
	// These stay null until pc_machine_start looks them up, and a machine may lack any of them, so
	// the helpers test for null before use.
	running_device *speaker, *upd765, *cassette, *keyboard;
} dev;

// A machine without the tagged switch port reads 0, so every option bit tested there counts as
// off.
uint32_t dsw(running_machine *machine, const char *tag)
{
	return input_port_read_by_tag_or_default(machine, tag, 0);
}

// Returns bytes, or 0 when there is no RAM device; the port A and port C readers have to cope with
// that 0.
uint32_t ram_size(running_machine *machine)
{
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	return ram != nullptr ? druxram_get_size(ram) : 0;
}

// The speaker level is the AND of port B bit 1 and timer 2's output. The bitwise & works because
// both setters reduce their input to 0 or 1; a raw 2 from port B ANDed with 1 would give 0.
void speaker_refresh(running_machine *machine)
{
	pc_state *st = pc_get_state(machine);
	if (dev.speaker != nullptr)
		speaker_level_w(dev.speaker, st->speaker_data & st->speaker_timer_input);
}

// The Keytronic keyboard's clock and data inputs, where one is fitted.
void keyboard_clock_in(running_machine *, int state)
{
	if (dev.keyboard != nullptr)
		kb_keytronic_clock_w(dev.keyboard, state);
}

void keyboard_data_in(running_machine *, int state)
{
	if (dev.keyboard != nullptr)
		kb_keytronic_data_w(dev.keyboard, state);
}

// Port B steps 1-3 common to every variant.
void portb_common(running_machine *machine, uint8_t data)
{
	pc_state *st = pc_get_state(machine);
	// The masked bits are kept as they are, so keyboard_clear is 0 or 0x80 and
	// keyboard_clock_enable 0 or 0x40: test them for zero, not for 1. The readers of ports A and C
	// choose their source from these fields.
	st->portb_value = data;
	st->portc_high_nibble = data & 8;
	st->keyboard_clear = data & 0x80;
	st->keyboard_clock_enable = data & 0x40;
	if (st->pit8253 != nullptr)
		pit8253_gate2_w(st->pit8253, data & 1);
	pc_speaker_set_data(machine, data & 2);
}

// Port B step 5 of the Keytronic variants.
void portb_keytronic(running_machine *machine)
{
	// Must follow portb_common, which sets the two keyboard fields used here. Raising bit 7
	// acknowledges a scan code: IRQ1 drops, the shift register empties and shifting is allowed
	// again, ready for the next start bit.
	pc_state *st = pc_get_state(machine);
	st->keyboard_clock_line = st->keyboard_clock_enable ? 1 : 0;
	keyboard_clock_in(machine, st->keyboard_clock_line);
	if (st->keyboard_clear)
	{
		if (st->pic8259 != nullptr)
			pic8259_ir1_w(st->pic8259, 0);
		st->keyboard_shift_register = 0;
		st->keyboard_shift_enable = 1;
	}
}

int timer2_out(running_machine *machine)
{
	pc_state *st = pc_get_state(machine);
	return st->pit8253 != nullptr ? pit8253_get_output(st->pit8253, 2) : 0;
}

// DACK is active low, so state 0 marks the channel being served. The release is ignored, which
// leaves the last channel in place for dma_address and pc_dma_eop_w.
void set_dack(running_device *device, int channel, int state)
{
	if (state == 0)
		pc_get_state(device->machine)->active_dma_channel = channel;
}

// Each COM port has its own DSW2 bit, 0x80 for COM1 down to 0x10 for COM4; handshake changes reach
// the mouse code when that bit is set.
void mouse_handshake(running_device *uart, int data, uint32_t dsw2_bit)
{
	if (dsw(uart->machine, "DSW2") & dsw2_bit)
		pc_mouse_handshake_in(uart, data);
}

// The accessor must match the data bus width of the CPU's space, so the same DMA code serves both
// 8-bit and 16-bit machines.
uint8_t dma_read(address_space *space, offs_t address)
{
	return space->dbits == 8 ? memory_read_byte_8le(space, address) : memory_read_byte_16le(space, address);
}

void dma_write(address_space *space, offs_t address, uint8_t data)
{
	if (space->dbits == 8)
		memory_write_byte_8le(space, address, data);
	else
		memory_write_byte_16le(space, address, data);
}

offs_t dma_address(running_machine *machine, offs_t offset)
{
	// The page register supplies bits 16-19 and the 8237 the low 16 bits. Page 0x12 with offset
	// 0x3456 gives 0x23456: the page's upper nibble is masked off to stay within 1 MB, and the
	// offset never carries into the page.
	pc_state *st = pc_get_state(machine);
	return (offset & 0xffff) | ((offs_t(st->dma_page[0][st->active_dma_channel]) << 16) & 0xf0000);
}

} // namespace

/* ----- common routines ----- */

void pc_irq_line_w(running_machine *machine, int irq, int state)
{
	// The cached pointer is filled by pc_machine_start; the lookup covers calls made before that.
	// Without a controller, or with irq outside 0-7, the call does nothing, which also keeps the
	// table index in range.
	running_device *pic = pc_get_state(machine)->pic8259;
	if (pic == nullptr)
		pic = machine_find_device(machine, "pic8259");
	if (pic == nullptr || irq < 0 || irq > 7)
		return;
	void (*const lines[8])(running_device *, int) = { pic8259_ir0_w, pic8259_ir1_w, pic8259_ir2_w, pic8259_ir3_w,
		                                              pic8259_ir4_w, pic8259_ir5_w, pic8259_ir6_w, pic8259_ir7_w };
	lines[irq](pic, state);
}

void pc_keyb_irq1_w(running_machine *machine, int state)
{
	pc_irq_line_w(machine, 1, state);
}

void pc_speaker_set_data(running_machine *machine, int level)
{
	pc_get_state(machine)->speaker_data = level != 0;
	speaker_refresh(machine);
}

void pc_speaker_set_timer_input(running_machine *machine, int level)
{
	pc_get_state(machine)->speaker_timer_input = level != 0;
	speaker_refresh(machine);
}

uint8_t pc_nmi_mask(running_machine *)
{
	return nmi_mask;
}

int32_t pc_irq_acknowledge(running_device *device, int32_t)
{
	// Installed on the main CPU by pc_machine_reset; the controller supplies the interrupt vector.
	// There is no null test here, so a machine using this callback needs a pic8259.
	return pic8259_acknowledge(pc_get_state(device->machine)->pic8259);
}

void pc_pic_int_w(running_device *device, int state)
{
	cpu_queue_input_line(device->machine->firstcpu, 0, state ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- I/O ports ----- */

uint8_t pc_page_r(address_space *, offs_t)
{
	return 0xff;
}

void pc_page_w(address_space *space, offs_t offset, uint8_t data)
{
	pc_state *st = pc_get_state(space->machine);
	// The offsets do not follow the channel numbers: 1 sets channel 2, 2 sets channel 3, and 3
	// sets channels 0 and 1 together because they share one register. Offset 0 is ignored.
	switch (offset & 3)
	{
	case 1: st->dma_page[0][2] = data; break;
	case 2: st->dma_page[0][3] = data; break;
	case 3:
		st->dma_page[0][0] = data;
		st->dma_page[0][1] = data;
		break;
	default: break;
	}
}

void pc_nmi_enable_w(address_space *space, offs_t, uint8_t data)
{
	logerror("%08X: changing NMI state to %s\n",
	         unsigned(device_get_info_int(space->machine->firstcpu, CPUINFO_REGISTER + REG_GENPC)),
	         (data & 0x80) ? "enabled" : "disabled");
	nmi_mask = data & 0x80;
}

uint16_t pc16_388_r(address_space *space, offs_t, uint16_t mem_mask)
{
	running_device *ym = machine_find_device(space->machine, "ym3812");
	// One 16-bit access covers two byte ports: the chip's status in the low byte and 0xFF in the
	// high byte. With no chip fitted the low byte reads 0xFF too.
	uint16_t data = 0;
	if (mem_mask & 0x00ff)
		data |= ym != nullptr ? ym3812_status_port_r(ym, 0) : 0xff;
	if (mem_mask & 0xff00)
		data |= 0xff00;
	return data;
}

void pc16_388_w(address_space *space, offs_t, uint16_t data, uint16_t mem_mask)
{
	running_device *ym = machine_find_device(space->machine, "ym3812");
	if (ym == nullptr)
		return;
	// The low byte selects the register and must go first, since the high byte is the data for it.
	// A word write of 0x0120 selects register 0x20, then writes 0x01 to it.
	if (mem_mask & 0x00ff)
		ym3812_control_port_w(ym, 0, uint8_t(data));
	if (mem_mask & 0xff00)
		ym3812_write_port_w(ym, 0, uint8_t(data >> 8));
}

uint8_t pc_fdc_8_r(address_space *space, offs_t offset)
{
	return pc_fdc_r(space, offset);
}

void pc_fdc_8_w(address_space *space, offs_t offset, uint8_t data)
{
	pc_fdc_w(space, offset, data);
}

/* ----- XT keyboard interface ----- */

void pc_kbd_data_w(address_space *space, offs_t, uint8_t data)
{
	pc_state *st = pc_get_state(space->machine);
	// The bit is just held here; pc_kbd_clock_w samples it on the next falling clock edge.
	st->keyboard_data_line = data ? 1 : 0;
	keyboard_data_in(space->machine, st->keyboard_data_line);
}

void pc_kbd_clock_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	pc_state *st = pc_get_state(machine);
	const uint8_t level = data ? 1 : 0;
	// No edge, a disabled clock or a byte still waiting to be acknowledged: nothing is shifted,
	// and the keyboard is given the stored line level instead of the new one.
	if (level == st->keyboard_clock_line || !st->keyboard_clock_enable || !st->keyboard_shift_enable)
	{
		keyboard_clock_in(machine, st->keyboard_clock_line);
		return;
	}
	st->keyboard_clock_line = level;
	// Bits are taken on the falling edge, so a rising edge is just passed on, as is any edge while
	// port B holds the register cleared.
	if (st->keyboard_clear || level)
	{
		keyboard_clock_in(machine, level);
		return;
	}
	// Bits enter at bit 7 and move down. From an empty register the start bit 1 gives 0x80, and
	// seven data bits later it sits in bit 0. The ninth falling edge pushes it out and brings in
	// the last data bit, leaving exactly the eight data bits.
	const int leaving = st->keyboard_shift_register & 1;
	st->keyboard_shift_register = uint8_t((st->keyboard_shift_register >> 1) | (st->keyboard_data_line << 7));
	if (leaving)
	{
		// the start bit has passed through: a whole byte is in
		if (st->pic8259 != nullptr)
			pic8259_ir1_w(st->pic8259, 1);
		// Blocks further edges so the byte stays readable at port A until port B bit 7 is raised,
		// when portb_keytronic allows shifting again.
		st->keyboard_shift_enable = 0;
		st->keyboard_clock_line = 0;
	}
	keyboard_clock_in(machine, 0);
}

/* ----- 8237 ----- */

// The bus is held at once: the refresh asks for it 66,000 times a second,
// too often to go through the CPU's queued input line.
void pc_dma_hrq_w(running_device *device, int state)
{
	pc_state *st = pc_get_state(device->machine);
	// maincpu is set at machine reset, so firstcpu stands in until then. The CPU is suspended
	// before hold acknowledge goes out, so it is already stopped when the 8237 takes the bus.
	running_device *cpu = st->maincpu != nullptr ? st->maincpu : device->machine->firstcpu;
	if (state)
		cpu_add_suspend_reasons(cpu, SUSPEND_BY_HALT, 1);
	else
		cpu_clear_suspend_reasons(cpu, SUSPEND_BY_HALT);
	i8237_hlda_w(device, state);
}

void pc_dma_eop_w(running_device *device, int state)
{
	running_machine *machine = device->machine;
	// EOP is active low. On channel 2 the terminal count is only noted here, and fdc_cycle_done
	// delivers it once the byte has moved; on other channels it is passed on below at once.
	if (state != 1 && pc_get_state(machine)->active_dma_channel == 2)
	{
		fdc_tc_pending = true;
		return;
	}
	// EOP rising with the count still pending means no byte was transferred, so TC is raised here
	// before the last line lowers it. After a normal cycle fdc_cycle_done has already cleared the
	// flag.
	if (state == 1 && fdc_tc_pending)
		pc_fdc_tc_w(machine, 1);   // a cycle without I/O (verify)
	fdc_tc_pending = false;
	pc_fdc_tc_w(machine, state != 1);
}

uint8_t pc_dma_mem_r(const address_space *space, offs_t offset)
{
	address_space *bus = const_cast<address_space *>(space);
	// The address uses active_dma_channel, so the channel's DACK must have gone low before the
	// memory access.
	return dma_read(bus, dma_address(bus->machine, offset));
}

void pc_dma_mem_w(const address_space *space, offs_t offset, uint8_t data)
{
	address_space *bus = const_cast<address_space *>(space);
	dma_write(bus, dma_address(bus->machine, offset), data);
}

void pc_dma_dack0_w(running_device *device, uint32_t, uint8_t)
{
	pc_state *st = pc_get_state(device->machine);
	// Channel 0 moves no data: its acknowledge ends the refresh cycle, and clearing the flag lets
	// the next rising edge of timer 1 ask for another.
	st->refresh_request = 0;
	i8237_dreq0_w(device, 0);
}

static void fdc_cycle_done(running_machine *machine)
{
	if (fdc_tc_pending)
	{
		fdc_tc_pending = false;
		pc_fdc_tc_w(machine, 1);
	}
}

uint8_t pc_dma_fdc_r(running_device *device, uint32_t)
{
	// The byte is fetched before terminal count is delivered, because TC ends the uPD765's command
	// at once.
	const uint8_t data = pc_fdc_dma_r(device->machine);
	fdc_cycle_done(device->machine);
	return data;
}

void pc_dma_fdc_w(running_device *device, uint32_t, uint8_t data)
{
	pc_fdc_dma_w(device->machine, data);
	fdc_cycle_done(device->machine);
}

uint8_t pc_dma_hdc_r(running_device *device, uint32_t)
{
	return pc_hdc_dma_r(device->machine);
}

void pc_dma_hdc_w(running_device *device, uint32_t, uint8_t data)
{
	pc_hdc_dma_w(device->machine, data);
}

void pc_dack0_line_w(running_device *device, int state)
{
	set_dack(device, 0, state);
}

void pc_dack1_line_w(running_device *device, int state)
{
	set_dack(device, 1, state);
}

void pc_dack2_line_w(running_device *device, int state)
{
	set_dack(device, 2, state);
}

void pc_dack3_line_w(running_device *device, int state)
{
	set_dack(device, 3, state);
}

/* ----- 8253 ----- */

void pc_pit_out1_w(running_device *device, int state)
{
	pc_state *st = pc_get_state(device->machine);
	state = state ? 1 : 0;
	// A refresh is requested on a rising edge of timer 1, and not while one is outstanding. The
	// flag is set before DREQ0 is raised, so an acknowledge arriving within that call is not
	// overwritten afterwards.
	if (!st->pit_out1 && state && !st->refresh_request)
	{
		st->refresh_request = 1;
		running_device *dma = st->dma8237 != nullptr ? st->dma8237 : machine_find_device(device->machine, "dma8237");
		if (dma != nullptr)
			i8237_dreq0_w(dma, 1);
	}
	st->pit_out1 = uint8_t(state);
}

void pc_pit_out2_w(running_device *device, int state)
{
	pc_speaker_set_timer_input(device->machine, state);
}

/* ----- 8255 ----- */

uint8_t pc_ppi_ff_r(running_device *, uint32_t)
{
	return 0xff;
}

void pc_ppi_nop_w(running_device *, uint32_t, uint8_t)
{
}

uint8_t pc5150_ppi_porta_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	pc_state *st = pc_get_state(machine);
	// Port B bit 7 chooses what port A shows: the scan code while it is low, the configuration
	// switches while it is high.
	if (!st->keyboard_clear)
		return st->keyboard_shift_register;
	uint8_t banks;
	// The RAM size replaces switch bits 2-3, so they agree with the memory fitted. With DSW0 at
	// 0x3D and 32 KB, 0x31 | 0x04 reads as 0x35. Any size not listed, 0 included, reads as 0xC.
	switch (ram_size(machine))
	{
	case 16 * 1024: banks = 0x0; break;
	case 32 * 1024: banks = 0x4; break;
	case 48 * 1024: banks = 0x8; break;
	default: banks = 0xc; break;
	}
	return uint8_t((dsw(machine, "DSW0") & 0xf3) | banks);
}

uint8_t pc5150_ppi_portc_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	pc_state *st = pc_get_state(machine);
	const int t = timer2_out(machine);
	uint8_t data;
	if (!st->portc_high_nibble)
		data = dsw(machine, "DSW0") & 0x0f;
	else
	{
		// expansion-memory switches: (KiB - 128) / 64 steps, the 640 KiB step wrapping to 1
		static const uint8_t nibble[14] = { 2, 4, 6, 8, 0xa, 0xc, 0xe, 1, 3, 5, 7, 9, 0xb, 0xd };
		const uint32_t kib = ram_size(machine) / 1024;
		data = 0;
		// The range test keeps the index within the 14 entries: 256 KiB gives index 1 and nibble
		// 4, 640 KiB index 7 and nibble 1, 1024 KiB the last index, 13. Sizes below 192 KiB leave
		// the nibble 0.
		if (kib >= 192 && kib <= 1024 && kib % 64 == 0)
			data = nibble[(kib - 192) / 64];
		// Sizes beyond the table end up as 0x0D, the same nibble that 1024 KiB has.
		if (kib > 960)
			data |= 0x0d;
	}
	// Bit 4 has three sources. With port B bit 3 low the cassette motor runs and the bit is the
	// sign of the tape signal; with bit 3 high it follows timer 2 if the timer's gate is open, and
	// otherwise reads 1.
	if (!(st->portb_value & 0x08))
	{
		if (dev.cassette != nullptr && cassette_input(dev.cassette) >= 0)
			data |= 0x10;
	}
	else if (st->portb_value & 0x01)
		data |= uint8_t(t << 4);
	else
		data |= 0x10;
	return uint8_t(data | (t << 5));
}

void pc5150_ppi_portb_w(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	portb_common(machine, data);
	// Port B bit 3 is active low for the motor: 0 runs the tape, 1 stops it.
	if (dev.cassette != nullptr)
		cassette_change_state(dev.cassette, (data & 0x08) ? CASSETTE_MOTOR_DISABLED : CASSETTE_MOTOR_ENABLED,
		                      CASSETTE_MASK_MOTOR);
	portb_keytronic(machine);
}

uint8_t pc_xt_ppi_porta_r(running_device *device, uint32_t)
{
	pc_state *st = pc_get_state(device->machine);
	return st->keyboard_clear ? uint8_t(dsw(device->machine, "DSW0")) : st->keyboard_shift_register;
}

uint8_t pc_xt_ppi_portc_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	pc_state *st = pc_get_state(machine);
	const int t = timer2_out(machine);
	const uint32_t sw = dsw(machine, "DSW0");
	// Port B bit 3 picks which half of the switches appears in bits 0-3, and timer 2 shows in bit
	// 5. With port B at 0x09, DSW0 at 0x6D and the timer high, the result is 6 | 0x10 | 0x20 =
	// 0x36.
	uint8_t data = uint8_t(st->portc_high_nibble ? (sw >> 4) & 0x0f : sw & 0x0f);
	data |= (st->portb_value & 0x01) ? uint8_t(t << 4) : 0x10;
	return uint8_t(data | (t << 5));
}

void pc_xt_ppi_portb_w(running_device *device, uint32_t, uint8_t data)
{
	portb_common(device->machine, data);
	portb_keytronic(device->machine);
}

uint8_t pc_kbd_ppi_porta_r(running_device *device, uint32_t)
{
	pc_state *st = pc_get_state(device->machine);
	// This variant takes scan codes from the pc_keyb code instead of the serial shift register, so
	// its port B handler drives pc_keyb and leaves portb_keytronic out.
	return st->keyboard_clear ? uint8_t(dsw(device->machine, "DSW0")) : uint8_t(pc_keyb_data_r());
}

void pc_kbd_ppi_portb_w(running_device *device, uint32_t, uint8_t data)
{
	portb_common(device->machine, data);
	pc_state *st = pc_get_state(device->machine);
	pc_keyb_set_clock(st->keyboard_clock_enable);
	if (st->keyboard_clear)
		pc_keyb_clear();
}

/* ----- UARTs, parallel ports, YM3812 ----- */

void pc_com_irq4_w(running_device *device, int state)
{
	pc_irq_line_w(device->machine, 4, state);
}

void pc_com_irq3_w(running_device *device, int state)
{
	pc_irq_line_w(device->machine, 3, state);
}

void pc_com1_handshake_w(running_device *device, int data)
{
	mouse_handshake(device, data, 0x80);
}

void pc_com2_handshake_w(running_device *device, int data)
{
	mouse_handshake(device, data, 0x40);
}

void pc_com3_handshake_w(running_device *device, int data)
{
	mouse_handshake(device, data, 0x20);
}

void pc_com4_handshake_w(running_device *device, int data)
{
	mouse_handshake(device, data, 0x10);
}

void pc_ym3812_irq_handler(running_device *, int)
{
}

/* ----- floppy glue ----- */

void pc_fdc_irq6_w(running_machine *machine, int state)
{
	pc_state *st = pc_get_state(machine);
	if (st->pic8259 != nullptr)
		pic8259_ir6_w(st->pic8259, state);
}

void pc_fdc_drq2_w(running_machine *machine, int state, int)
{
	pc_state *st = pc_get_state(machine);
	if (st->dma8237 != nullptr)
		i8237_dreq2_w(st->dma8237, state);
}

running_device *pc_fdc_get_upd765(running_machine *machine)
{
	// pc_machine_start fills the cached pointer before it hands this callback to pc_fdc_init; the
	// lookup serves earlier calls.
	return dev.upd765 != nullptr ? dev.upd765 : machine_find_device(machine, "upd765");
}

/* ----- start-up ----- */

void pc_common_init(running_machine *machine, int flags, pc_keyb_int_func keyboard_interrupt, pc_irq_line_func irq_line)
{
	// Drops pointers left by an earlier machine; until pc_machine_start runs, the null tests turn
	// speaker, cassette and keyboard calls into no-ops.
	dev = {};
	fdc_tc_pending = false;
	if (keyboard_interrupt != nullptr)
		pc_keyb_init(machine, flags, keyboard_interrupt);
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	if (ram != nullptr && druxram_get_ptr(ram) != nullptr)
	{
		address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
		const uint32_t size = druxram_get_size(ram);
		// The bank spans 640 KB, so pointing it at a smaller block would run past the block's end.
		// With 256 KB, RAM is mapped at 0-0x3FFFF and 0x40000-0x9FFFF is unmapped; the end
		// addresses are inclusive, hence size - 1.
		if (size >= 0xa0000)
			memory_set_bankptr(machine, "bank10", druxram_get_ptr(ram));
		else
		{
			// less RAM than the bank spans: the rest answers as open bus
			memory_install_ram(space, 0, size - 1, 0, 0, 1, 1, druxram_get_ptr(ram));
			memory_unmap_range(space, size, 0x9ffff, 0, 0, 1, 1, 1);
		}
	}
	pc_mouse_initialise(machine);
	pc_hdc_init(machine, irq_line);
	pc_rtc_clear();
	nmi_mask = 0;
}

// size is the bytes per element and count the number of elements, so multi-byte values must be
// registered with their true size, not as a run of bytes.
static void pc_save(running_machine *machine, const char *name, void *data, uint32_t size, uint32_t count = 1)
{
	state_register_entry(machine, "globals", nullptr, 0, name, data, size, count, __FILE__, __LINE__);
}

static const pc_fdc_interface pc_fdc_dma_interface = { pc_fdc_irq6_w, pc_fdc_drq2_w, nullptr, pc_fdc_get_upd765 };

void pc_machine_start(running_machine *machine)
{
	pc_state *st = pc_get_state(machine);
	// Device pointers are looked up on each start and not saved. They must be in place before
	// pc_fdc_init, whose interrupt and DMA callbacks rely on them.
	st->pic8259 = machine_find_device(machine, "pic8259");
	st->dma8237 = machine_find_device(machine, "dma8237");
	st->pit8253 = machine_find_device(machine, "pit8253");
	fdc_tc_pending = false;
	dev.speaker = machine_find_device(machine, "speaker");
	dev.upd765 = machine_find_device(machine, "upd765");
	dev.cassette = machine_find_device(machine, "cassette");
	dev.keyboard = machine_find_device(machine, "keyboard");
	pc_fdc_init(machine, &pc_fdc_dma_interface);
// The entry's name is made from the field's own name, so renaming a field also renames its saved
// entry.
#define PC_SAVE(field) pc_save(machine, "state->" #field, &st->field, sizeof st->field)
	PC_SAVE(refresh_request);
	PC_SAVE(pit_out1);
	PC_SAVE(active_dma_channel);
	// the channel picks one of the four page registers
	state_require_index(machine, st->active_dma_channel, 4, "the pc's DMA channel");
	// Registered as single bytes, covering the whole page array in one entry.
	pc_save(machine, "state->dma_page", st->dma_page, 1, sizeof st->dma_page);
	PC_SAVE(speaker_data);
	PC_SAVE(speaker_timer_input);
	PC_SAVE(portc_high_nibble);
	PC_SAVE(keyboard_clear);
	PC_SAVE(keyboard_clock_enable);
	PC_SAVE(portb_value);
	PC_SAVE(keyboard_clock_line);
	// a clock write that leaves the level as it is passes it to the keyboard's input line
	state_require_range(machine, st->keyboard_clock_line, 0, 1, "the pc's keyboard clock line");
	PC_SAVE(keyboard_data_line);
	PC_SAVE(keyboard_shift_register);
	PC_SAVE(keyboard_shift_enable);
#undef PC_SAVE
	pc_save(machine, "nmi_mask", &nmi_mask, 1);
}

void pc_machine_reset(running_machine *machine)
{
	pc_state *st = pc_get_state(machine);
	st->maincpu = machine_find_device(machine, "maincpu");
	// Needs the maincpu found just above; the hard disk call after it takes the DMA pointer that
	// pc_machine_start cached, so start must come before reset.
	cpu_set_irq_ack_callback(st->maincpu, pc_irq_acknowledge);
	pc_hdc_set_dma8237(st->dma8237);
	// Clearing the request flag and the stored timer level together makes the next high from timer
	// 1 count as a fresh edge that can start refresh.
	st->refresh_request = 0;
	st->pit_out1 = 0;
	st->speaker_data = 0;
	st->speaker_timer_input = 0;
	running_device *uart = machine_find_device(machine, "ins8250_0");
	if (uart != nullptr)
		pc_mouse_set_serial_port(uart);
	if (dev.speaker != nullptr)
		speaker_level_w(dev.speaker, 0);
}

void pc_frame_poll(running_device *)
{
	pc_keyb_poll();
}

void ibm5150_driver_init(running_machine *machine)
{
	// The null keyboard handler skips pc_keyb_init. pc_rtc_init comes second because
	// pc_common_init calls pc_rtc_clear, which would otherwise run after the clock was set up.
	pc_common_init(machine, 0, nullptr, pc_irq_line_w);
	pc_rtc_init(machine);
}

void pccga_driver_init(running_machine *machine)
{
	pc_common_init(machine, 0, nullptr, pc_irq_line_w);
	pc_rtc_init(machine);
}
