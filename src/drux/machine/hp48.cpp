// hp48.cpp - the HP48 memory controller, memory cards, I/O registers,
// timers, keyboard and serial port.
//
// I/O nibbles (offsets in the HDW window; others are plain storage):
//   00     display: bits 0-2 left shift, bit 3 on    01-02  contrast
//   03     bit 3 blanks the display                  04-07  CRC
//   08     battery (with bit 3 of 09)                0B-0C  annunciators
//   0E     bit 0 pulses the interrupt                0F     card detect
//   10-17  serial port                               18-19  event bits
//   20-24  main-area address   25-27 line offset     28-29  line count
//   2E-2F  timer controls      30-34 menu address    37     timer 1
//   38-3F  timer 2
#include "drux/drivers/hp48.h"

#include "drux/devices/kermit.h"
#include "drux/devices/xmodem.h"
#include "drux/image.h"
#include "emu/cpu/saturn/saturn.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound/dac.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstdio>
#include <cstring>

// The Saturn's configuration calls fill hp48_modules with masks and bases, and hp48_apply_modules
// turns that table into the memory map; card loading, bank switching and one I/O bit change its
// inputs and call it again. I/O registers sit one nibble per byte in hp48_io, where timers,
// keyboard polling and serial callbacks set event bits and pulse CPU lines. ROM, RAM and card
// images are likewise kept one nibble per byte. Driver init must come before a card is loaded, and
// the machine start after it keeps what the card set up.
int         hp48_model;
hp48_module hp48_modules[6];
// Base of the I/O window, or 0x100000, just beyond the 20-bit addresses, while that window is not
// mapped.
uint32_t    hp48_io_addr;
uint32_t    hp48_bank_switch;
// Sizes count bytes of the card image; the buffer behind hp48_port_data is twice as long, one
// nibble to a byte.
uint32_t    hp48_port_size[2];
uint8_t *   hp48_port_data[2];
uint8_t     hp48_port_write[2];
uint8_t     hp48_io[64];
uint16_t    hp48_out;
// Nonzero when the last poll found a key down, so that a held key interrupts once.
uint8_t     hp48_kdn;
uint16_t    hp48_crc;
uint8_t     hp48_timer1;
uint32_t    hp48_timer2;
uint8_t     hp48_screens[3][64][144];
int         hp48_cur_screen;

namespace {

// The byte in the transmitter, sent when it fires; a byte written while one
// is in flight takes its place.
emu_timer *hp48_send_timer;

const char *const module_names[6] = { "HDW (I/O)", "NCE2 (RAM)", "CE1", "CE2", "NCE3", "NCE1 (ROM)" };
// Low bits that hp48_mem_id reports, indexed by module: this table for an unconfigured module, the
// next for one that has its mask and awaits its base. NCE1 has no entry because the configuration
// calls skip it.
const uint8_t id_state0[5] = { 0x00, 0x03, 0x05, 0x07, 0x01 };
const uint8_t id_state1[5] = { 0x19, 0xf4, 0xf6, 0xf8, 0xf2 };

const char *const read_names[6] = { "hp48_modules[0].read", "hp48_modules[1].read", "hp48_modules[2].read",
	                                "hp48_modules[3].read", "hp48_modules[4].read", "hp48_modules[5].read" };
const char *const write_names[6] = { "hp48_modules[0].write", "hp48_modules[1].write", "hp48_modules[2].write",
	                                 "hp48_modules[3].write", "hp48_modules[4].write", "hp48_modules[5].write" };

uint8_t *hp48_rom;
uint8_t *hp48_ram;

running_device *maincpu(running_machine *machine) { return machine_find_device(machine, "maincpu"); }

// The line asserted and cleared at once.
void hp48_pulse_irq(running_machine *machine, int line)
{
	running_device *cpu = maincpu(machine);
	cpu_queue_input_line(cpu, line, ASSERT_LINE);
	cpu_queue_input_line(cpu, line, CLEAR_LINE);
}

// The addresses a configured module answers: its contents repeat over the
// window its mask selects. False when the mask selects no power-of-two window.
bool module_window(const hp48_module &m, uint32_t *start, uint32_t *end, uint32_t *mirror)
{
	// The address bits the mask leaves free. They must be a run of ones from bit 0: mask 0xf0f00
	// gives 0x0f0ff and is refused, with the outputs left unset. Mask 0xe0000 gives 0x1ffff, and
	// with an off_mask of 0xffff the window is 64K long with mirror bit 0x10000.
	const uint32_t select = ~m.mask & 0xfffff;
	if (select & (select + 1))
		return false;
	*start = m.base;
	*end = m.base + (select & m.off_mask);
	*mirror = select & ~m.off_mask;
	return true;
}

// A serial device that exists and holds an image.
running_device *loaded(running_machine *machine, const char *tag)
{
	running_device *device = machine_find_device(machine, tag);
	return device != nullptr && image_is_mounted(device) ? device : nullptr;
}

/* ----- timers ----- */

// A timer ran out: its control nibble's bit 2 wakes the CPU, bit 1 raises
// the non-maskable interrupt; each sets bit 3 and the timer event bit.
void timer_event(running_machine *machine, uint8_t &control)
{
	static const int lines[2] = { SATURN_WAKEUP_LINE, SATURN_NMI_LINE };
	// The first pass tests bit 2 and the second bit 1, so a control of 6 raises both lines.
	// Setting bit 3 inside the loop affects neither test.
	for (int i = 0; i < 2; i++)
		if (control & (4 >> i))
		{
			control |= 8;
			hp48_io[0x18] |= 4;
			hp48_pulse_irq(machine, lines[i]);
		}
}

void hp48_timer1_cb(running_machine *machine, void *, int32_t)
{
	if (!(hp48_io[0x2f] & 1))
		return;
	// The event comes on the step below zero, not on reaching it: loaded with 3, the timer goes 2,
	// 1, 0, 0xf and fires on the fourth tick, a quarter of a second at 16 Hz.
	hp48_timer1 = (hp48_timer1 - 1) & 0xf;
	if (hp48_timer1 == 0xf)
		timer_event(machine, hp48_io[0x2e]);
}

void hp48_timer2_cb(running_machine *machine, void *, int32_t)
{
	if (!(hp48_io[0x2f] & 1))
		return;
	hp48_timer2--;
	// The unsigned count wraps from 0 to 0xffffffff, which marks the expiry. A load of 8191 fires
	// after 8192 ticks, one second.
	if (hp48_timer2 == 0xffffffffu)
		timer_event(machine, hp48_io[0x2f]);
}

/* ----- keyboard ----- */

const char *const line_tags[9] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7", "LINE8" };

uint32_t hp48_get_in(running_machine *machine)
{
	uint32_t in = 0;
	// Lines selected together are merged by OR, so the result does not tell which line a key is
	// on. The ON key joins in whatever the selection.
	for (int i = 0; i < 9; i++)
		if (hp48_out & (1 << i))
			in |= input_port_read(machine, line_tags[i]);
	return in | input_port_read(machine, "ON");
}

void hp48_kbd_cb(running_machine *machine, void *, int32_t)
{
	// ON bypasses hp48_kdn: it raises its event at each poll for as long as it is held, and uses
	// the non-maskable line.
	if (input_port_read(machine, "ON") != 0)
	{
		hp48_io[0x19] |= 8;
		hp48_pulse_irq(machine, SATURN_WAKEUP_LINE);
		hp48_pulse_irq(machine, SATURN_NMI_LINE);
		return;
	}
	const uint32_t in = hp48_get_in(machine);
	// Only the change from no key to some key interrupts; a second key pressed while the first is
	// down adds nothing. Clearing hp48_kdn through hp48_rsi makes a key still held count as new at
	// the next poll.
	if (in != 0 && hp48_kdn == 0)
	{
		hp48_io[0x19] |= 8;
		hp48_pulse_irq(machine, SATURN_WAKEUP_LINE);
		hp48_pulse_irq(machine, SATURN_IRQ_LINE);
	}
	hp48_kdn = in != 0;
}

/* ----- serial port ----- */

void hp48_rs232_byte_sent_cb(running_machine *machine, void *, int32_t param)
{
	// The transmitter is free again; bit 2 of register 0x10 enables the interrupt for it.
	hp48_io[0x12] &= ~3;
	if (hp48_io[0x10] & 4)
		hp48_pulse_irq(machine, SATURN_IRQ_LINE);
	// XMODEM comes first when both devices hold an image. With neither loaded the byte is dropped.
	if (running_device *x = loaded(machine, "rs232_x"))
		xmodem_receive_byte(x, uint8_t(param));
	else if (running_device *k = loaded(machine, "rs232_k"))
		kermit_receive_byte(k, uint8_t(param));
}

void hp48_rs232_byte_recv_cb(running_machine *machine, void *, int32_t param)
{
	// The byte arrives as two nibbles, low one first: 0xa7 puts 7 in 0x14 and 0xa in 0x15.
	// Register 0x11 then goes from receiving (bit 1) to received (bit 0).
	hp48_io[0x14] = uint8_t(param & 0xf);
	hp48_io[0x15] = uint8_t((param >> 4) & 0xf);
	hp48_io[0x11] = uint8_t((hp48_io[0x11] & ~2) | 1);
	if (hp48_io[0x10] & 2)
		hp48_pulse_irq(machine, SATURN_IRQ_LINE);
}

void hp48_rs232_send_byte(running_machine *machine)
{
	// Writing 0x17 starts the transfer, so the low nibble has to be in 0x16 beforehand.
	const uint8_t data = uint8_t(((hp48_io[0x17] << 4) | hp48_io[0x16]) & 0xff);
	hp48_io[0x12] |= 3;
	// Replacing the parameter keeps the running deadline, so the new byte leaves when the old one
	// would have.
	if (timer_is_enabled(hp48_send_timer))
		timer_set_param(hp48_send_timer, data);
	else
		timer_arm_once(hp48_send_timer, attotime_make(0, 300 * (ATTOSECONDS_PER_SECOND / 1000000)), data);
}

/* ----- I/O registers ----- */

// Card detect: S series port 1 in bits 0 and 2, G series port 2.
uint8_t card_detect()
{
	auto present = [](int port) { return hp48_port_size[port] != 0 && hp48_port_data[port] != nullptr; };
	auto writable = [&](int port) { return present(port) && hp48_port_write[port]; };
	// The two ports swap bit positions between the series. A writable card in port index 0 alone
	// reads as 5 on the S series and as 10 on the G series.
	const int low = HP48_G_SERIES(hp48_model) ? 1 : 0;
	return uint8_t((present(low) ? 1 : 0) | (present(1 - low) ? 2 : 0) | (writable(low) ? 4 : 0) |
	               (writable(1 - low) ? 8 : 0));
}

// Lines left before the menu area, from the screen's current line.
uint8_t lines_left(running_machine *machine)
{
	int n = ((hp48_io[0x29] << 4) | hp48_io[0x28]) & 0x3f;
	if (n <= 1)
		n = 63;
	const int v = video_screen_get_vpos(machine->primary_screen);
	return uint8_t(v >= 0 && v <= n ? n - v : 0);
}

} // anonymous namespace

uint8_t hp48_io_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	offset &= 0x3f;
	switch (offset)
	{
		case 0x04: case 0x05: case 0x06: case 0x07:
			return uint8_t((hp48_crc >> (4 * (offset - 4))) & 0xf);
		case 0x08:
			// The battery state shows only while bit 3 of register 0x09 is set.
			if (!(hp48_io[0x09] & 8))
				return 0;
			switch (input_port_read(machine, "BATTERY"))
			{
				case 1: return 2;
				case 2: return 3;
				default: return 0;
			}
		case 0x0f:
			return card_detect();
		case 0x15:
		{
			// Reading the high nibble acknowledges the byte and tells the sending device it was
			// taken, so the low nibble in 0x14 should be read first. The value is copied before
			// the device is called, so nothing the device does can alter what is returned.
			hp48_io[0x11] &= ~1;
			const uint8_t v = hp48_io[0x15];
			if (running_device *x = loaded(machine, "rs232_x"))
				xmodem_byte_transmitted(x);
			else if (running_device *k = loaded(machine, "rs232_k"))
				kermit_byte_transmitted(k);
			return v;
		}
		case 0x28:
			return lines_left(machine) & 0xf;
		case 0x29:
			// Bits 2 and 3 come from storage; the two low bits are the top of the live line count,
			// not of the value last written.
			return uint8_t((hp48_io[0x29] & 0xc) | (lines_left(machine) >> 4));
		case 0x37:
			return hp48_timer1;
		case 0x38: case 0x39: case 0x3a: case 0x3b: case 0x3c: case 0x3d: case 0x3e: case 0x3f:
			return uint8_t((hp48_timer2 >> (4 * (offset - 0x38))) & 0xf);
		default:
			return hp48_io[offset];
	}
}

void hp48_io_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	offset &= 0x3f;
	switch (offset)
	{
		case 0x04: case 0x05: case 0x06: case 0x07:
		{
			const int shift = 4 * int(offset - 4);
			// Replaces one nibble of the CRC and keeps the other three.
			hp48_crc = uint16_t((hp48_crc & ~(0xf << shift)) | (data << shift));
			return;
		}
		case 0x0b: case 0x0c:
			hp48_io[offset] = data;
			hp48_update_annunciators(machine);
			return;
		case 0x0e:
			if (data & 1)
			{
				hp48_pulse_irq(machine, SATURN_IRQ_LINE);
				// The pulse bit is removed before storing, so it reads back as 0.
				data &= ~1;
			}
			hp48_io[offset] = data;
			return;
		case 0x13:
			// The write itself is the command: it clears bit 2 of 0x11 and the data is discarded.
			hp48_io[0x11] &= ~4;
			return;
		case 0x17:
			hp48_io[offset] = data;
			hp48_rs232_send_byte(machine);
			return;
		case 0x29:
		{
			const uint8_t old = hp48_io[0x29];
			hp48_io[0x29] = data;
			// Bit 3 decides on the G series how much ROM shows and whether NCE3 may appear, so the
			// map is rebuilt when it flips and left alone for other changes.
			if ((old ^ data) & 8)
				hp48_apply_modules(machine);
			return;
		}
		case 0x37:
			hp48_timer1 = data;
			return;
		case 0x38: case 0x39: case 0x3a: case 0x3b: case 0x3c: case 0x3d: case 0x3e: case 0x3f:
		{
			const int shift = 4 * int(offset - 0x38);
			// The count is loaded a nibble at a time, 0x38 being the lowest. Nothing stops it
			// meanwhile, so it may step between writes if bit 0 of 0x2f is set.
			hp48_timer2 = (hp48_timer2 & ~(0xfu << shift)) | (uint32_t(data & 0xf) << shift);
			return;
		}
		default:
			hp48_io[offset] = data;
			return;
	}
}

void hp48_update_annunciators(running_machine *)
{
	// Bit 7, the top bit of register 0x0c, is needed for any of the lamps: 1 in 0x0b with 8 in
	// 0x0c gives 0x81 and lights the left shift.
	const int a = hp48_io[0x0b] | (hp48_io[0x0c] << 4);
	output_store_value("lshift0", (a & 0x81) == 0x81);
	output_store_value("rshift0", (a & 0x82) == 0x82);
	output_store_value("alpha0", (a & 0x84) == 0x84);
	output_store_value("alert0", (a & 0x88) == 0x88);
	output_store_value("busy0", (a & 0x90) == 0x90);
	output_store_value("transmit0", (a & 0xb0) == 0xb0);
}

void hp48_rs232_start_recv_byte(running_machine *machine, uint8_t data)
{
	// The receiver is busy from here until hp48_rs232_byte_recv_cb delivers the byte 300
	// microseconds later. Bit 0 of 0x10 enables an interrupt for the start, bit 1 one for the
	// arrival.
	hp48_io[0x11] |= 2;
	if (hp48_io[0x10] & 1)
		hp48_pulse_irq(machine, SATURN_IRQ_LINE);
	timer_call_once(machine, attotime_make(0, 300 * (ATTOSECONDS_PER_SECOND / 1000000)), nullptr, data,
	                hp48_rs232_byte_recv_cb, __FILE__, __LINE__, "hp48_rs232_byte_recv_cb");
}

/* ----- Saturn callbacks ----- */

void hp48_reg_out(running_device *device, int data)
{
	// Bits 0-8 select keyboard lines; bit 11 is the speaker level.
	hp48_out = uint16_t(data & 0x1ff);
	if (running_device *dac = machine_find_device(device->machine, "dac"))
		dac_data_w(dac, (data & 0x800) ? 0x80 : 0);
}

int hp48_reg_in(running_device *device) { return int(hp48_get_in(device->machine)); }

void hp48_rsi(running_device *) { hp48_kdn = 0; }

void hp48_mem_crc(running_device *, int address, int data)
{
	const uint32_t a = uint32_t(address);
	// Accesses to the I/O window stay out of the CRC; otherwise reading the CRC registers would
	// change them.
	if (a >= hp48_io_addr && a < hp48_io_addr + 64)
		return;
	// One nibble per call, a CRC shifted right by four: from 0, a data nibble of 1 gives 0x1081,
	// and another 1 then gives 0x0108.
	hp48_crc = uint16_t(((((hp48_crc ^ uint32_t(data)) & 0xf) * 0x1081) ^ (hp48_crc >> 4)) & 0xffff);
}

void hp48_mem_reset(running_device *device)
{
	// The I/O module's mask is fixed at a 64-nibble window, so it waits for a base only.
	hp48_modules[HP48_HDW].state = HP48_MODULE_MASK_CONFIGURED;
	hp48_modules[HP48_HDW].mask = 0xfffc0;
	for (int i = HP48_NCE2; i <= HP48_NCE3; i++)
		hp48_modules[i].state = HP48_MODULE_UNCONFIGURED;
	hp48_modules[HP48_NCE1].state = HP48_MODULE_CONFIGURED;
	hp48_modules[HP48_NCE1].base = 0;
	// A mask of 0 lets the ROM answer over the whole address space, under whatever is configured
	// later.
	hp48_modules[HP48_NCE1].mask = 0;
	hp48_apply_modules(device->machine);
}

void hp48_mem_config(running_device *device, int address)
{
	const uint32_t a = uint32_t(address);
	for (int i = 0; i <= HP48_NCE3; i++)
	{
		hp48_module &m = hp48_modules[i];
		// The first module not fully configured takes the call, so the table's order is the order
		// in which modules are set up. If none is left the call has no effect.
		if (m.state == HP48_MODULE_CONFIGURED)
			continue;
		if (m.state == HP48_MODULE_UNCONFIGURED)
		{
			// An unconfigured module needs two calls, mask and then base: 0xf0000 followed by
			// 0x70000 places it at 0x70000-0x7ffff. Dropping the low 12 bits keeps windows at 4K
			// nibbles or more.
			m.mask = a & 0xff000;
			m.state = HP48_MODULE_MASK_CONFIGURED;
		}
		else
		{
			// Masking the base keeps it inside the mask, the rule that hp48_check enforces on a
			// loaded state.
			m.base = a & m.mask;
			m.state = HP48_MODULE_CONFIGURED;
			hp48_apply_modules(device->machine);
		}
		return;
	}
}

void hp48_mem_unconfig(running_device *device, int address)
{
	const uint32_t a = uint32_t(address);
	for (int i = 0; i <= HP48_NCE3; i++)
	{
		hp48_module &m = hp48_modules[i];
		if (m.state == HP48_MODULE_CONFIGURED && m.base == (a & m.mask))
		{
			// The I/O module falls back to awaiting a base, since its mask is not set by the
			// configuration calls.
			m.state = i == HP48_HDW ? HP48_MODULE_MASK_CONFIGURED : HP48_MODULE_UNCONFIGURED;
			hp48_apply_modules(device->machine);
			return;
		}
	}
}

int hp48_mem_id(running_device *)
{
	for (int i = 0; i <= HP48_NCE3; i++)
	{
		const hp48_module &m = hp48_modules[i];
		// Walks in the same order as hp48_mem_config, so the answer names the module that the next
		// configuration call will reach. It is 0 when there is none.
		if (m.state == HP48_MODULE_UNCONFIGURED)
			return int((m.mask & ~0xffu) | id_state0[i]);
		if (m.state == HP48_MODULE_MASK_CONFIGURED)
			return int((m.base & ~0x3fu) | id_state1[i]);
	}
	return 0;
}

/* ----- mapping ----- */

void hp48_apply_modules(running_machine *machine)
{
	address_space *space = device_get_space(maincpu(machine), ADDRESS_SPACE_PROGRAM);
	bool nce3_enabled;
	// Assume no I/O window until the end of this function finds one configured, so that
	// hp48_mem_crc does not skip addresses of an old one.
	hp48_io_addr = 0x100000;
	if (HP48_G_SERIES(hp48_model))
	{
		// The bank number moves the data pointer within the card instead of moving the window. The
		// remainder keeps the start inside the buffer for bank numbers beyond the card's size.
		if (hp48_port_size[1] != 0 && hp48_port_data[1] != nullptr)
			hp48_modules[HP48_NCE3].data =
			    hp48_port_data[1] + ((hp48_bank_switch << 16) % hp48_port_size[1]);
		if (hp48_io[0x29] & 8)
		{
			// With the bit set the full ROM shows and NCE3 is hidden; with it clear the first half
			// of the ROM repeats over both halves, and NCE3 appears if bit 6 of the bank switch is
			// set. A switch value of 0x42 enables it, 0x3e does not.
			hp48_modules[HP48_NCE1].off_mask = 0xfffff;
			nce3_enabled = false;
		}
		else
		{
			hp48_modules[HP48_NCE1].off_mask = 0x7ffff;
			nce3_enabled = (hp48_bank_switch >> 6) != 0;
		}
	}
	else
	{
		hp48_modules[HP48_NCE1].off_mask = 0x7ffff;
		nce3_enabled = true;
	}

	// Later installs cover earlier ones, so running downwards gives the lower index priority: ROM
	// goes in first and I/O last. Laying the ROM over the whole space first also wipes windows of
	// modules that have since been unconfigured.
	for (int i = 5; i >= 0; i--)
	{
		const hp48_module &m = hp48_modules[i];
		if (m.state != HP48_MODULE_CONFIGURED || (i == HP48_NCE3 && !nce3_enabled))
			continue;
		uint32_t start, end, mirror;
		if (!module_window(m, &start, &end, &mirror))
		{
			// A bad mask is logged and the module left out; the others are still mapped.
			logerror("hp48_apply_modules: invalid mask %05x for module %s\n", m.mask, module_names[i]);
			continue;
		}
		char tag[8];
		std::snprintf(tag, sizeof(tag), "bank%d", i);
		if (m.data != nullptr)
			memory_install_bank(space, start, end, 0, mirror, tag, nullptr);
		else if (m.read != nullptr)
			memory_install_handler8(space, start, end, 0, mirror, m.read, read_names[i], nullptr, nullptr, 0);
		// The write side tests isnop before data, so ROM and write-protected cards can be read
		// through their bank while writes are dropped.
		if (m.isnop)
			memory_install_handler(space, start, end, 0, mirror, 0, LOOKUP_NOP);
		else if (m.data != nullptr)
			memory_install_bank(space, start, end, 0, mirror, nullptr, tag);
		else if (m.write != nullptr)
			memory_install_handler8(space, start, end, 0, mirror, nullptr, nullptr, m.write, write_names[i], 0);
		if (m.data != nullptr)
			memory_set_bankptr(machine, tag, m.data);
	}
	if (hp48_modules[HP48_HDW].state == HP48_MODULE_CONFIGURED)
		hp48_io_addr = hp48_modules[HP48_HDW].base;
}

uint8_t hp48_bank_r(address_space *space, offs_t offset)
{
	// The address read is the command: bits 1-6 of the offset become the bank, and the value
	// returned carries nothing. Rebuilding the map is skipped when the bank is unchanged.
	const uint32_t v = offset & 0x7e;
	if (v != hp48_bank_switch)
	{
		hp48_bank_switch = v;
		hp48_apply_modules(space->machine);
	}
	return 0;
}

/* ----- start and reset ----- */

namespace {

// The modules' addresses are 20 bits; a configured module lies at a base
// inside its mask, as a configuration leaves it.
void hp48_check(running_machine *machine, void *)
{
	// The range checks on base and mask look at one value at a time; this one ties the two
	// together.
	for (const hp48_module &m : hp48_modules)
		if (m.state == HP48_MODULE_CONFIGURED && (m.base & ~m.mask) != 0)
			return state_refuse(machine, "the hp48's module base");
}

void hp48_postload(running_machine *machine, void *)
{
	// Lamps and memory map are derived from registers and module entries, so they are rebuilt once
	// those are restored.
	hp48_update_annunciators(machine);
	hp48_apply_modules(machine);
}

void save(running_machine *machine, const char *name, void *data, uint32_t size, uint32_t count, uint32_t index = 0)
{
	state_register_entry(machine, "globals", nullptr, index, name, data, size, count, __FILE__, __LINE__);
}

void hp48_machine_start(running_machine *machine, int model)
{
	// Set first, because card detection and the mapping code choose by model.
	hp48_model = model;
	// Counted in nibbles, one to a byte: 0x40000 holds 128 KB and 0x10000 holds 32 KB.
	const uint32_t ram_size = HP48_X_SERIES(model) ? 0x40000 : 0x10000;
	hp48_ram = resource_pool_alloc_array_clear<uint8_t>(machine, ram_size, __FILE__, __LINE__);
	machine->generic.nvram = hp48_ram;
	machine->generic.nvram_size = ram_size;

	const uint32_t rom_size = HP48_S_SERIES(model) ? 0x80000 : 0x100000;
	hp48_rom = resource_pool_alloc_array_clear<uint8_t>(machine, rom_size, __FILE__, __LINE__);
	const uint8_t *region = memory_region_base(machine, "maincpu");
	const uint32_t region_size = memory_region_size(machine, "maincpu");
	// The low nibble goes to the lower address: a ROM byte 0x2f becomes 0xf and then 0x2. A region
	// shorter than the ROM leaves the rest at the zeros it was allocated with.
	for (uint32_t i = 0; i < rom_size / 2 && i < region_size; i++)
	{
		hp48_rom[2 * i] = region[i] & 0xf;
		hp48_rom[2 * i + 1] = region[i] >> 4;
	}

	std::memset(hp48_io, 0, sizeof(hp48_io));
	hp48_out = 0;
	hp48_kdn = 0;
	hp48_crc = 0;
	hp48_timer1 = 0;
	hp48_timer2 = 0;
	hp48_bank_switch = 0;
	// the card modules keep what a card loaded at start-up gave them
	for (hp48_module &m : hp48_modules)
	{
		m.state = 0;
		m.base = 0;
		m.mask = 0;
	}

	hp48_module &hdw = hp48_modules[HP48_HDW];
	hdw = hp48_module();
	hdw.off_mask = 0x3f;
	hdw.read = hp48_io_r;
	hdw.write = hp48_io_w;

	hp48_module &nce2 = hp48_modules[HP48_NCE2];
	nce2 = hp48_module();
	nce2.off_mask = ram_size - 1;
	nce2.data = hp48_ram;

	// On the G series CE1 is the bank switch, driven by reads. On the other models its entry is
	// left as a card may have set it.
	if (HP48_G_SERIES(model))
	{
		hp48_module &ce1 = hp48_modules[HP48_CE1];
		ce1 = hp48_module();
		ce1.off_mask = 0xfff;
		ce1.read = hp48_bank_r;
	}

	hp48_module &nce1 = hp48_modules[HP48_NCE1];
	nce1 = hp48_module();
	nce1.off_mask = HP48_S_SERIES(model) ? 0x7ffff : 0xfffff;
	nce1.data = hp48_rom;
	// Writes to ROM are ignored without an error.
	nce1.isnop = 1;

	timer_alloc_armed(machine, attotime_in_hz(16), nullptr, 0, hp48_timer1_cb, __FILE__, __LINE__, "hp48_timer1_cb");
	timer_alloc_armed(machine, attotime_in_hz(8192), nullptr, 0, hp48_timer2_cb, __FILE__, __LINE__, "hp48_timer2_cb");
	timer_alloc_armed(machine, attotime_in_hz(1000), nullptr, 0, hp48_kbd_cb, __FILE__, __LINE__, "hp48_kbd_cb");
	hp48_send_timer = timer_alloc(machine, hp48_rs232_byte_sent_cb, nullptr, __FILE__, __LINE__,
	                              "hp48_rs232_byte_sent_cb");
	// The parameter is the byte being sent, so a saved state may hold no more than 0xff there.
	timer_state_require_param(hp48_send_timer, 0, 0xff, "the hp48's byte in the transmitter");

	save(machine, "hp48_out", &hp48_out, 2, 1);
	save(machine, "hp48_kdn", &hp48_kdn, 1, 1);
	save(machine, "hp48_io_addr", &hp48_io_addr, 4, 1);
	save(machine, "hp48_crc", &hp48_crc, 2, 1);
	save(machine, "hp48_timer1", &hp48_timer1, 1, 1);
	save(machine, "hp48_timer2", &hp48_timer2, 4, 1);
	save(machine, "hp48_bank_switch", &hp48_bank_switch, 4, 1);
	// Matches the 0x7e mask in hp48_bank_r, the largest value that function can store.
	state_require_range(machine, hp48_bank_switch, 0, 0x7e, "the hp48's bank switch");
	for (uint32_t i = 0; i < 6; i++)
	{
		// The name is the same text for the six modules; the index passed last tells the entries
		// apart.
		save(machine, "hp48_modules[i].state", &hp48_modules[i].state, 1, 1, i);
		save(machine, "hp48_modules[i].base", &hp48_modules[i].base, 4, 1, i);
		save(machine, "hp48_modules[i].mask", &hp48_modules[i].mask, 4, 1, i);
		state_require_range(machine, hp48_modules[i].state, HP48_MODULE_UNCONFIGURED, HP48_MODULE_CONFIGURED,
		                    "the hp48's module state");
		state_require_range(machine, hp48_modules[i].base, 0, 0xfffff, "the hp48's module base");
		state_require_range(machine, hp48_modules[i].mask, 0, 0xfffff, "the hp48's module mask");
	}
	save(machine, "hp48_io", hp48_io, 1, 64);
	save(machine, "machine->generic.nvram.u8", hp48_ram, 1, ram_size);
	state_register_check_callback(machine, hp48_check, nullptr);
	state_register_postload_callback(machine, hp48_postload, nullptr);
}

} // anonymous namespace

void driver_init_hp48(running_machine *)
{
	for (hp48_module &m : hp48_modules)
	{
		// Clears what a card would set up, so it cannot run after one is loaded. The off_mask of
		// 0xfff is the same value an empty port is given.
		m = hp48_module();
		m.off_mask = 0xfff;
	}
	for (int i = 0; i < 2; i++)
	{
		hp48_port_size[i] = 0;
		hp48_port_data[i] = nullptr;
		hp48_port_write[i] = 0;
	}
}

void machine_start_hp48s(running_machine *machine) { hp48_machine_start(machine, HP48_S); }
void machine_start_hp48sx(running_machine *machine) { hp48_machine_start(machine, HP48_SX); }
void machine_start_hp48g(running_machine *machine) { hp48_machine_start(machine, HP48_G); }
void machine_start_hp48gx(running_machine *machine) { hp48_machine_start(machine, HP48_GX); }
void machine_start_hp48gp(running_machine *machine) { hp48_machine_start(machine, HP48_GP); }

void machine_reset_hp48(running_machine *machine)
{
	// Modules go back to their power-on states and the map follows, while the I/O registers keep
	// their contents; the lamps are then drawn from those.
	hp48_mem_reset(maincpu(machine));
	hp48_update_annunciators(machine);
}

/* ----- memory cards ----- */

namespace {

const hp48_port_config *port_config(running_device *device)
{
	return static_cast<const hp48_port_config *>(device->baseconfig->static_config);
}

void hp48_port_start(running_device *device)
{
	hp48_module &m = hp48_modules[port_config(device)->module];
	m.off_mask = 0xfff;
	m.read = nullptr;
	m.write = nullptr;
	m.data = nullptr;
}

bool size_ok(running_device *device, uint32_t size, uint32_t max)
{
	// A size with a single bit set passes: 65536 does, while 49152 leaves 0x8000 after the AND and
	// is refused.
	if (size < 32768 || size > max || (size & (size - 1)) != 0)
	{
		char text[128];
		std::snprintf(text, sizeof(text), "hp48: image size for %s should be a power of two between %i and %i\n",
		              image_device_getinfo(device).instance_name, 32768, int(port_config(device)->max_size));
		logerror("%s", text);
		// The log wants the newline and the image error does not, so the last character is cut off
		// in between.
		text[std::strlen(text) - 1] = 0;
		image_set_error(device, IMAGE_ERROR_INVALIDIMAGE, text);
		return false;
	}
	return true;
}

void hp48_port_fill(running_device *device)
{
	const hp48_port_config *conf = port_config(device);
	// Size and write flag of the port must be set before this is called.
	const uint32_t size = hp48_port_size[conf->port];
	hp48_port_data[conf->port] = static_cast<uint8_t *>(image_malloc(device, size_t(2) * size));
	std::memset(hp48_port_data[conf->port], 0, size_t(2) * size);
	hp48_module &m = hp48_modules[conf->module];
	// The window covers at most 128 KB of the card, 0x3ffff in nibbles; a 32 KB card gives 0xffff.
	m.off_mask = 2 * (size < 131072 ? size : 131072) - 1;
	m.read = nullptr;
	m.write = nullptr;
	m.isnop = hp48_port_write[conf->port] ? 0 : 1;
	m.data = hp48_port_data[conf->port];
	hp48_apply_modules(device->machine);
}

int hp48_port_load(running_device *device)
{
	const hp48_port_config *conf = port_config(device);
	const uint64_t length = image_file_length(device);
	// An empty file is taken as a blank card of the largest size.
	const uint64_t size = length != 0 ? length : conf->max_size;
	// A length beyond 32 bits is clamped to 0xffffffff, which is no power of two, so it is refused
	// instead of being cut down to a size that might pass.
	if (!size_ok(device, size > 0xffffffffu ? 0xffffffffu : uint32_t(size), conf->max_size))
		return 1;
	hp48_port_size[conf->port] = uint32_t(size);
	hp48_port_write[conf->port] = image_is_writable(device) ? 1 : 0;
	hp48_port_fill(device);
	uint8_t *data = hp48_port_data[conf->port];
	image_file_seek(device, 0, SEEK_SET);
	const uint32_t got = length != 0 ? image_file_read(device, data, uint32_t(size)) : 0;
	// A short read leaves zeros in the remainder of the card.
	if (got < size)
		std::memset(data + got, 0, size_t(size - got));
	// Splits bytes into nibbles in place. Going from the end, the writes at 2j and 2j+1 do not
	// touch bytes still to be read; going upwards, the first step would overwrite byte 1. The copy
	// in byte matters at j = 0, where source and target are the same.
	for (uint32_t j = uint32_t(size); j-- > 0;)
	{
		const uint8_t byte = data[j];
		data[2 * j] = byte & 0xf;
		data[2 * j + 1] = byte >> 4;
	}
	return 0;
}

int hp48_port_create(running_device *device, int, option_resolution *)
{
	const hp48_port_config *conf = port_config(device);
	// The largest size is checked against no real upper limit, leaving the minimum and
	// power-of-two tests.
	if (!size_ok(device, conf->max_size, 0xffffffffu))
		return 1;
	hp48_port_size[conf->port] = conf->max_size;
	hp48_port_write[conf->port] = 1;
	// The new card starts as zeros in memory; its contents are written to the file on unload.
	hp48_port_fill(device);
	return 0;
}

void hp48_port_unload(running_device *device)
{
	const hp48_port_config *conf = port_config(device);
	uint8_t *data = hp48_port_data[conf->port];
	const uint32_t size = hp48_port_size[conf->port];
	if (data == nullptr)
		return;
	if (hp48_port_write[conf->port])
	{
		// Packs two nibbles back into a byte in place. This direction must go upwards, since byte
		// j is written at or below the nibbles it is made from. From here on the buffer no longer
		// has the layout the mapped window expects.
		for (uint32_t j = 0; j < size; j++)
			data[j] = uint8_t((data[2 * j] & 0xf) | (data[2 * j + 1] << 4));
		image_file_seek(device, 0, SEEK_SET);
		image_file_write(device, data, size);
	}
	// nothing may reach the released buffer: the module's window goes, and
	// card detect and the NCE3 bank look at the size
	hp48_module &m = hp48_modules[conf->module];
	uint32_t start, end, mirror;
	// The window is worked out while off_mask still describes the card; the reset of that field
	// below would give a different range.
	if (m.state == HP48_MODULE_CONFIGURED && m.data != nullptr && module_window(m, &start, &end, &mirror))
		memory_install_handler(device_get_space(maincpu(device->machine), ADDRESS_SPACE_PROGRAM), start, end, 0,
		                       mirror, LOOKUP_NOP, LOOKUP_NOP);
	image_free(device, data);
	hp48_port_data[conf->port] = nullptr;
	hp48_port_size[conf->port] = 0;
	hp48_port_write[conf->port] = 0;
	// State, base and mask stay as the calculator configured them, so a card loaded later shows up
	// at the same address.
	m.off_mask = 0xfff;
	m.read = nullptr;
	m.write = nullptr;
	m.data = nullptr;
	m.isnop = 0;
	hp48_apply_modules(device->machine);
}

} // anonymous namespace

void hp48_port_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	// The query may come without a device, and the instance names are then empty.
	const hp48_port_config *conf =
	    device != nullptr ? static_cast<const hp48_port_config *>(device->static_config) : nullptr;
	switch (state)
	{
		// The token is a dummy byte: the card's data lives in the hp48_port arrays and the module
		// table.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 1; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = IO_MEMCARD; break;
		case IMAGE_INFO_READABLE:             info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:            info->i = 1; break;
		case IMAGE_INFO_CREATABLE:            info->i = 1; break;

		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(hp48_port_start); break;
		case IMAGE_INFO_LOAD:                 info->f = reinterpret_cast<genf>(hp48_port_load); break;
		case IMAGE_INFO_CREATE:               info->f = reinterpret_cast<genf>(hp48_port_create); break;
		case IMAGE_INFO_UNLOAD:               info->f = reinterpret_cast<genf>(hp48_port_unload); break;

		case DEVICE_INFO_NAME:                std::strcpy(info->s, "HP48 memory card"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "HP48 memory card"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/hp48.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:      std::strcpy(info->s, "crd"); break;
		case IMAGE_INFO_INSTANCE_NAME:        std::strcpy(info->s, conf != nullptr ? conf->name : ""); break;
		case IMAGE_INFO_BRIEF_INSTANCE_NAME:  std::strcpy(info->s, conf != nullptr ? conf->brief_name : ""); break;
	}
}
