// vii.cpp - the Vii, the V-Smile and The Batman: one u'nSP system-on-chip
// with RAM, a video unit (src/drux/video/vii.cpp), an I/O register block at
// words 3D00-3EFF (three GPIO ports, interrupts, UART, I2C, DMA, the data
// segment) and the program at words 4000 up.
//
// The Vii and the V-Smile take a cartridge of up to 32 MB into region
// "cart", of which the window at word 4000 shows one 8 MB bank (the Vii
// switches banks through GPIO port B); The Batman runs its own ROM and keeps
// an I2C EEPROM, which nothing on the bus reaches, in its NVRAM file.
// Words are little-endian in the cartridge and ROM files.
#include "drux/drivers/vii.h"

#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "emu/cpu/unsp/unsp.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i2cmem.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#define VII_SOURCE "src/drux/drivers/vii.cpp"

namespace {

// Room for four banks of 8 MB, the same size as region "cart" in the ROM sets.
constexpr uint32_t CART_SIZE = 0x2000000;
// 0x3FC000 words of two bytes each. Together with the 0x8000 bytes below the window this makes
// 0x800000, the whole of region "maincpu".
constexpr uint32_t WINDOW_BYTES = 0x7f8000;   // words 4000-3FFFFF

// The cast holds only while the first CPU is the u'nSP of vii_base_config. Two registers are used
// through it: r[6], whose top six bits are the data segment, and r[7], printed in front of log
// lines.
unsp_cpustate *cpu_state(running_machine *machine)
{
	return static_cast<unsp_cpustate *>(cpu_get_context(machine->firstcpu));
}

// Switches banks by copying, so pointers into the window stay valid. The first 0x8000 bytes of a
// bank are skipped, as words 0000-3FFF are RAM and registers on the bus. Example: bank 2 is copied
// from byte 0x1008000. The bank must be 0 to 3, or the read leaves the region; if either region is
// absent nothing happens.
void copy_bank(running_machine *machine, uint32_t bank)
{
	const uint8_t *cart = memory_region_base(machine, "cart");
	uint8_t *window = memory_region_base(machine, "maincpu");
	if (cart != nullptr && window != nullptr)
		std::memcpy(window + 0x8000, cart + bank * 0x800000 + 0x8000, WINDOW_BYTES);
}

/* ----- GPIO ----- */

const char *const gpio_register_names[5] = { "GPIO Data Port", "GPIO Buffer Port", "GPIO Direction Port",
	                                         "GPIO Attribute Port", "GPIO IRQ/Latch Port" };

// Works out the data register of one port from its other four. The offset may be any of the port's
// five registers: 6 to 10 all give port 1, which is port B.
void do_gpio(running_machine *machine, uint32_t offset)
{
	vii_state &st = vii_get_state(machine);
	const uint32_t port = (offset - 1) / 5;
	uint16_t *reg = &st.io_regs[1 + 5 * port];
	const uint16_t buffer = reg[1], dir = reg[2], attr = reg[3], latch = reg[4];
	// Bit by bit: with direction 1 the result is the buffer bit, inverted where attribute is 0.
	// With direction 0 it is the buffer bit where attribute is 0, and 0 where attribute is 1.
	uint16_t value = uint16_t((((~(attr | dir)) | dir) & buffer) ^ (~attr & dir));
	// A set latch bit forces its data bit to 0. This comes before the buttons are merged below, so
	// the latch does not hide them.
	value = uint16_t(value & ~latch);

	if (st.variant == VII_VARIANT_VII && port == 1)
	{
		// Bit 5 becomes bank bit 1 and bit 7 becomes bank bit 0, so the bank is always 0 to 3.
		// Example: buffer, direction and attribute all 0x00A0 with latch 0 give 0x00A0, which is
		// bank 3; 0x0020 alone would be bank 2.
		const uint32_t bank = ((value & 0x20) >> 4) | ((value & 0x80) >> 7);
		// A switch copies nearly 8 MB and this code runs on every GPIO access, so an unchanged
		// bank must not be copied again.
		if (bank != st.current_bank)
		{
			st.current_bank = bank;
			copy_bank(machine, bank);
		}
	}
	else if (st.variant == VII_VARIANT_BATMAN && port == 0)
	{
		// P1 bits 0 to 5 go to port A bits 15 down to 10, and bit 6 sets bits 9 and 8 together.
		// Example: Up and the third button (0x41) add 0x8300.
		const uint32_t p1 = input_port_read(machine, "P1");
		for (int i = 0; i < 6; i++)
			if (p1 & (1u << i))
				value |= uint16_t(0x8000 >> i);
		if (p1 & 0x40)
			value |= 0x0300;
	}
	reg[0] = value;
}

// Replaces only the bits selected by the mask, as a partial bus write needs. Example: 0x1234
// written with 0xABCD under mask 0x00FF becomes 0x12CD.
inline void store(uint16_t &reg, uint16_t data, uint16_t mask)
{
	reg = uint16_t((data & mask) | (reg & ~mask));
}

/* ----- audio: not emulated ----- */

uint16_t vii_audio_r(address_space *space, offs_t offset, uint16_t)
{
	// Level 4 lies above the limit of 3 in vii_verbose_log, so this line and the one in
	// vii_audio_w are never printed.
	vii_verbose_log(space->machine, 4, "vii_audio_r: Unknown register %04x\n", unsigned(0x3000 + offset));
	return 0;
}

void vii_audio_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	vii_verbose_log(space->machine, 4, "vii_audio_w: Unknown register %04x = %04x (%04x)\n", unsigned(0x3000 + offset),
	                unsigned(data), unsigned(mem_mask));
}

/* ----- the I/O block ----- */

// Words 3800-3CFF and 3F00-3FFF are outside the block: logged as unknown,
// reads 0, writes dropped.
uint16_t vii_io_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	vii_state &st = vii_get_state(machine);
	static const char gpioports[3] = { 'A', 'B', 'C' };
	if (offset < 0x500 || offset >= 0x700)
	{
		vii_register_log(machine, 3, VII_SAID_OTHER, VII_SAID_IO_OUTSIDE_R, "vii_io_r: Unknown register %04x\n",
		                 unsigned(0x3800 + offset));
		return 0;
	}
	// Register number counted from word 3D00, used by the case labels here and in vii_io_w.
	// Example: word 3D2F arrives as offset 0x52F and becomes 0x2F.
	const uint32_t n = offset - 0x500;
	// The stored word is the default answer; the cases below replace it where a register is
	// computed.
	uint16_t val = st.io_regs[n];
	switch (n)
	{
		// The data register is worked out afresh at each read, since the buttons can change
		// without any write. The value has to be fetched again after do_gpio, as val still holds
		// the old one.
		case 0x01: case 0x06: case 0x0b:
			do_gpio(machine, n);
			val = st.io_regs[n];
			// fall through
		case 0x02: case 0x03: case 0x04: case 0x05:
		case 0x07: case 0x08: case 0x09: case 0x0a:
		case 0x0c: case 0x0d: case 0x0e: case 0x0f:
			// Each port has five registers, starting at 1. Example: n = 8 gives name 2, the
			// direction port, and letter B.
			vii_register_log(machine, 3, VII_SAID_IO_R, n, "vii_io_r: %s %c = %04x (%04x)\n",
			                 gpio_register_names[(n - 1) % 5], gpioports[(n - 1) / 5], unsigned(val),
			                 unsigned(mem_mask));
			break;
		case 0x1c:
			val = uint16_t(random_next(machine) & 0xff);
			vii_register_log(machine, 3, VII_SAID_IO_R, n, "vii_io_r: Random = %04x (%04x)\n", unsigned(val),
			                 unsigned(mem_mask));
			break;
		// Answers with the enable mask from 0x21 and not with register 0x22 itself, so every
		// enabled source reads as pending.
		case 0x22:
			val = st.io_regs[0x21];
			vii_register_log(machine, 3, VII_SAID_IO_R, n, "vii_io_r: Controller IRQ Status = %04x (%04x)\n",
			                 unsigned(val), unsigned(mem_mask));
			break;
		case 0x2c: case 0x2d:
			val = uint16_t(random_next(machine));
			vii_register_log(machine, 3, VII_SAID_IO_R, n, "vii_io_r: Unknown Timer %d Register = %04x (%04x)\n",
			                 int(n - 0x2c), unsigned(val), unsigned(mem_mask));
			break;
		// Nothing is kept in io_regs for this register; the value lives in the CPU's r[6].
		// Example: r[6] = 0x8C00 reads as 0x23.
		case 0x2f:
			val = uint16_t(cpu_state(machine)->r[6] >> 10);
			vii_register_log(machine, 3, VII_SAID_IO_R, n, "vii_io_r: Data Segment = %04x (%04x)\n", unsigned(val),
			                 unsigned(mem_mask));
			break;
		case 0x31:
			val = 3;
			vii_register_log(machine, 3, VII_SAID_IO_R, n, "vii_io_r: Unknown (UART Status?) = %04x (%04x)\n",
			                 unsigned(val), unsigned(mem_mask));
			break;
		// Hands out the eight-byte controller packet one byte per read. After the eighth byte it
		// wraps to the first, and vii_vblank puts the position back to 0.
		case 0x36:
			val = st.controller_input[st.uart_rx_count];
			st.uart_rx_count = uint16_t((st.uart_rx_count + 1) % 8);
			vii_register_log(machine, 3, VII_SAID_IO_R, n, "vii_io_r: UART RX Data = %04x (%04x)\n", unsigned(val),
			                 unsigned(mem_mask));
			break;
		case 0x59:
			vii_register_log(machine, 3, VII_SAID_IO_R, n, "vii_io_r: I2C Status = %04x (%04x)\n", unsigned(val),
			                 unsigned(mem_mask));
			break;
		case 0x5e:
			vii_register_log(machine, 3, VII_SAID_IO_R, n, "vii_io_r: I2C Data In = %04x (%04x)\n", unsigned(val),
			                 unsigned(mem_mask));
			break;
		default:
			vii_register_log(machine, 3, VII_SAID_IO_R, n, "vii_io_r: Unknown register %04x\n", unsigned(0x3d00 + n));
			break;
	}
	return val;
}

void vii_io_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	vii_state &st = vii_get_state(machine);
	static const char gpioports[3] = { 'A', 'B', 'C' };
	if (offset < 0x500 || offset >= 0x700)
	{
		vii_register_log(machine, 3, VII_SAID_OTHER, VII_SAID_IO_OUTSIDE_W,
		                 "vii_io_w: Unknown register %04x = %04x (%04x)\n", unsigned(0x3800 + offset), unsigned(data),
		                 unsigned(mem_mask));
		return;
	}
	const uint32_t n = offset - 0x500;
	uint16_t *regs = st.io_regs;
	switch (n)
	{
		case 0x00:
			vii_register_log(machine, 3, VII_SAID_IO_W, n, "vii_io_w: GPIO Function Select = %04x (%04x)\n",
			                 unsigned(data), unsigned(mem_mask));
			store(regs[n], data, mem_mask);
			break;
		case 0x01: case 0x06: case 0x0b:   // the data port writes its buffer
		case 0x02: case 0x03: case 0x04: case 0x05:
		case 0x07: case 0x08: case 0x09: case 0x0a:
		case 0x0c: case 0x0d: case 0x0e: case 0x0f:
		{
			// A write to a data port goes to the buffer next to it, so n = 6 stores into 7. The
			// data register itself is only ever set by do_gpio.
			const uint32_t at = ((n - 1) % 5 == 0) ? n + 1 : n;
			vii_register_log(machine, 3, VII_SAID_IO_W, n, "vii_io_w: %s %c = %04x (%04x)\n",
			                 gpio_register_names[(at - 1) % 5], gpioports[(at - 1) / 5], unsigned(data),
			                 unsigned(mem_mask));
			store(regs[at], data, mem_mask);
			// Must come after the store, as do_gpio reads the registers back. On the Vii this is
			// where a write to port B switches the bank.
			do_gpio(machine, at);
			break;
		}
		case 0x21:
			vii_register_log(machine, 3, VII_SAID_IO_W, n, "vii_io_w: Controller IRQ Enable = %04x (%04x)\n",
			                 unsigned(data), unsigned(mem_mask));
			store(regs[n], data, mem_mask);
			// Disabling every source also drops a request still held. A value other than 0 raises
			// nothing here; that waits for the next vii_vblank.
			if (regs[n] == 0)
				vii_set_irq(machine, UNSP_IRQ3_LINE, false);
			break;
		case 0x22:
			vii_register_log(machine, 3, VII_SAID_IO_W, n, "vii_io_w: Controller IRQ Acknowledge = %04x (%04x)\n",
			                 unsigned(data), unsigned(mem_mask));
			// Bits written as 1 are cleared and bits written as 0 are kept. IRQ3 is released once
			// no bit remains, including when the register was 0 already.
			regs[n] = uint16_t(regs[n] & ~data);
			if (regs[n] == 0)
				vii_set_irq(machine, UNSP_IRQ3_LINE, false);
			break;
		case 0x2f:
		{
			vii_register_log(machine, 3, VII_SAID_IO_W, n, "vii_io_w: Data Segment = %04x (%04x)\n", unsigned(data),
			                 unsigned(mem_mask));
			// A reference into the CPU's own context, so the new segment applies directly. The low
			// ten bits of r[6] are kept and only the low six of data survive the shift. Example:
			// r[6] = 0x0155 and data 0x23 give 0x8D55.
			uint16_t &sr = cpu_state(machine)->r[6];
			sr = uint16_t((sr & 0x03ff) | (data << 10));
			break;
		}
		case 0x31:
			vii_register_log(machine, 3, VII_SAID_IO_W, n, "vii_io_w: Unknown UART = %04x (%04x)\n", unsigned(data),
			                 unsigned(mem_mask));
			store(regs[n], data, mem_mask);
			break;
		case 0x32:
			vii_register_log(machine, 3, VII_SAID_IO_W, n, "vii_io_r: UART Reset\n");
			break;
		case 0x33: case 0x35:
		{
			store(regs[n], data, mem_mask);
			// a divisor of 0 or below has no rate: the log shows 0
			const int32_t divisor = 0x10000 - 0x100 * int32_t(regs[0x35]) - int32_t(regs[0x33]);
			// The rate is only logged. Example: 0xFF in register 0x35 and 0 in 0x33 leave a
			// divisor of 256, shown as 6591.
			vii_register_log(machine, 3, VII_SAID_IO_W, n, "vii_io_w: UART Baud Rate = %u\n",
			                 divisor > 0 ? unsigned(1687500 / divisor) : 0u);
			break;
		}
		case 0x58: case 0x5a: case 0x5b: case 0x5c: case 0x5d: case 0x5e: case 0x5f:
		{
			// Indexed by n - 0x58. The second entry can be null because 0x59 has its own case
			// below and does not reach this table.
			static const char *const names[8] = { "I2C Command",       nullptr,           "I2C Access Mode",
				                                  "I2C Device Address", "I2C Sub-Address", "I2C Data Out",
				                                  "I2C Data In",       "I2C Controller Mode" };
			vii_register_log(machine, 3, VII_SAID_IO_W, n, "vii_io_w: %s = %04x (%04x)\n", names[n - 0x58],
			                 unsigned(data), unsigned(mem_mask));
			store(regs[n], data, mem_mask);
			break;
		}
		case 0x59:
			vii_register_log(machine, 3, VII_SAID_IO_W, n, "vii_io_w: I2C Status / Ack = %04x (%04x)\n", unsigned(data),
			                 unsigned(mem_mask));
			regs[n] = uint16_t(regs[n] & ~data);
			break;
		// Source and target are only stored; the transfer starts with the write to 0x102, so they
		// must be set first.
		case 0x100: case 0x101: case 0x103:
			store(regs[n], data, mem_mask);
			break;
		case 0x102:
		{
			// The source is a 22-bit word address with its top six bits in 0x101. Example: 0x0001
			// there and 0x4000 in 0x100 give word 0x14000. The target has 14 bits and so starts
			// below the program window.
			const uint32_t src = (uint32_t(regs[0x101] & 0x3f) << 16) | regs[0x100];
			const uint32_t dst = regs[0x103] & 0x3fff;
			// The written value is the word count, and 0 copies nothing. Words move in rising
			// order within this one write, through the address space, so register handlers see
			// them too. The shift turns word addresses into the byte addresses the accessors take.
			for (uint32_t i = 0; i < data; i++)
				memory_write_word_16be(space, offs_t((dst + i) & 0x3fffff) << 1,
				                       memory_read_word_16be(space, offs_t((src + i) & 0x3fffff) << 1));
			// The count reads back as 0, since the whole transfer is over before the CPU goes on.
			regs[0x102] = 0;
			break;
		}
		default:
			vii_register_log(machine, 3, VII_SAID_IO_W, n, "vii_io_w: Unknown register %04x = %04x (%04x)\n",
			                 unsigned(0x3d00 + n), unsigned(data), unsigned(mem_mask));
			// Registers with no behaviour of their own still keep their value, which vii_io_r
			// returns on a read.
			store(regs[n], data, mem_mask);
			break;
	}
}

/* ----- frame interrupt and controller packet ----- */

void vii_vblank(running_device *device)
{
	running_machine *machine = device->machine;
	vii_state &st = vii_get_state(machine);
	// Three ten-bit values, drawn anew each frame, fill the axis bytes of the controller packet.
	const uint32_t x = random_next(machine) & 0x3ff;
	const uint32_t y = random_next(machine) & 0x3ff;
	const uint32_t z = random_next(machine) & 0x3ff;

	// Register 0x63 is overwritten each frame with bit 0 of 0x62, which thus decides whether the
	// frame raises IRQ0.
	st.video_regs[0x63] = uint16_t(st.video_regs[0x62] & 1);
	if (st.video_regs[0x63])
	{
		vii_register_log(machine, 0, VII_SAID_OTHER, VII_SAID_VIDEO_IRQ, "Video IRQ\n");
		vii_set_irq(machine, UNSP_IRQ0_LINE, true);
	}

	// The packet has to be complete before IRQ3 is raised below, as the program reads it through
	// UART register 0x36.
	st.controller_input[0] = uint8_t(input_port_read(machine, "P1"));
	st.controller_input[1] = uint8_t(x);
	st.controller_input[2] = uint8_t(y);
	st.controller_input[3] = uint8_t(z);
	st.controller_input[4] = 0;
	// Collects the top two bits of each axis: x in bits 0-1, y in bits 2-3, z in bits 4-5.
	// Example: x = 0x2A5, y = 0x100 and z = 0x300 give 0x36, while byte 1 carries the low part of
	// x, 0xA5.
	st.controller_input[5] = uint8_t((x >> 8) | ((y >> 8) << 2) | ((z >> 8) << 4));
	st.controller_input[6] = 0xff;
	st.controller_input[7] = 0;
	// Each frame starts a new packet, so bytes of the last one not yet read are lost.
	st.uart_rx_count = 0;

	if (st.io_regs[0x21] != 0)
	{
		vii_register_log(machine, 0, VII_SAID_OTHER, VII_SAID_CONTROLLER_IRQ, "Controller IRQ\n");
		vii_set_irq(machine, UNSP_IRQ3_LINE, true);
	}
}

/* ----- cartridge ----- */

int vii_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	vii_state &st = vii_get_state(machine);
	uint8_t *cart = memory_region_base(machine, "cart");
	// A failed check ends the load before anything is written to the region.
	if (image_check_length(image, CARTSLOT_SMALLEST_ROM, UINT64_MAX) != 0)
		return 1;
	const uint64_t length = image_file_length(image);
	if (length == 0 || length > CART_SIZE)
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unsupported cartridge size");
		return 1;
	}
	// Reads straight into the region, which the length test above has shown to be large enough. On
	// a short read the region may be partly overwritten, but the window is untouched because
	// copy_bank has not run yet.
	if (image_file_read(image, cart, uint32_t(length)) != length)
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}
	// Window and current_bank are set together: do_gpio compares against current_bank and would
	// otherwise skip a copy that is needed.
	copy_bank(machine, 0);
	st.current_bank = 0;
	static const uint8_t signature[8] = { 0x99, 0x99, 0x83, 0x5e, 0x52, 0x6b, 0x78, 0x7f };
	// The offset lies inside the 32 MB region whatever the file's length, so the comparison stays
	// in bounds. A match turns off the setting init_common made; vii_machine_start leaves that
	// field alone, so the choice is kept.
	if (st.variant == VII_VARIANT_VII && std::memcmp(cart + 0x3cd808, signature, sizeof(signature)) == 0)
		st.centered_coordinates = 0;
	return 0;
}

/* ----- start-up ----- */

void vii_machine_start(running_machine *machine)
{
	vii_state &st = vii_get_state(machine);
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// The map counts in words while this call takes byte addresses, hence the shifts. Each of the
	// four pointers is the start of a separate RAM range in vii_mem.
	st.ram = static_cast<uint16_t *>(memory_get_write_ptr(program, 0x0000 << 1));
	st.rowscroll = static_cast<uint16_t *>(memory_get_write_ptr(program, 0x2900 << 1));
	st.palette = static_cast<uint16_t *>(memory_get_write_ptr(program, 0x2b00 << 1));
	st.spriteram = static_cast<uint16_t *>(memory_get_write_ptr(program, 0x2c00 << 1));
	// Points at word 4000 of the window and not into the cartridge, so it follows bank switches
	// without being changed.
	st.rom = reinterpret_cast<uint16_t *>(memory_region_base(machine, "maincpu") + 0x8000);
	std::memset(st.video_regs, 0, sizeof(st.video_regs));
	for (int i = 0; i < 0x100; i++)
		st.io_regs[i] = 0;
	st.current_bank = 0;
	// The same constant bytes vii_vblank writes, so a UART read before the first frame finds them
	// in place.
	st.controller_input[0] = 0;
	st.controller_input[4] = 0;
	st.controller_input[6] = 0xff;
	st.controller_input[7] = 0;
}

// The variant decides what do_gpio does with a port: bank switching on the Vii, buttons on The
// Batman, neither on the V-Smile.
void init_common(running_machine *machine, uint32_t variant)
{
	vii_state &st = vii_get_state(machine);
	st.variant = variant;
	st.centered_coordinates = 1;
}

void vii_driver_init(running_machine *machine) { init_common(machine, VII_VARIANT_VII); }
void vsmile_driver_init(running_machine *machine) { init_common(machine, VII_VARIANT_VSMILE); }

void batman_driver_init(running_machine *machine)
{
	init_common(machine, VII_VARIANT_BATMAN);
	// Memory 0 with 0x200 bytes and no initial contents. The number must match the i2cmem_0_nvram
	// handler in batman_machine_config.
	i2cmem_init(machine, 0, 0xa0, 0, 0x200, nullptr);
}

} // anonymous namespace

vii_state &vii_get_state(running_machine *machine)
{
	return *static_cast<vii_state *>(machine->driver_data);
}

static void vii_vlog(running_machine *machine, const char *format, va_list args)
{
	char text[1024];
	// Text beyond the buffer is cut off, not overrun. It then goes through "%s", so a percent sign
	// in it is not taken as a format.
	std::vsnprintf(text, sizeof(text), format, args);
	logerror("%04x: %s", unsigned(cpu_state(machine)->r[7]), text);
}

void vii_verbose_log(running_machine *machine, int level, const char *format, ...)
{
	// Tested before any formatting, so a message nobody will see costs almost nothing.
	if (level > 3 || !logerror_listening())
		return;
	va_list args;
	va_start(args, format);
	vii_vlog(machine, format, args);
	va_end(args);
}

void vii_register_log(running_machine *machine, int level, unsigned kind, unsigned reg, const char *format, ...)
{
	// Has to precede the once-only test below: a message dropped for want of a listener must not
	// count as already said.
	if (level > 3 || !logerror_listening())
		return;
	// Gives each pair of kind and register its own bit in said, 64 to an element. Example: kind 1
	// with register 0x2F is 0x22F, element 8, bit 47. Later accesses to that register stay silent
	// even when the value differs.
	const unsigned cause = kind * 0x200 + (reg & 0x1ff);
	if (!log_once_first(vii_get_state(machine).said[cause >> 6], cause & 63))
		return;
	va_list args;
	va_start(args, format);
	vii_vlog(machine, format, args);
	va_end(args);
}

void vii_set_irq(running_machine *machine, int line, bool on)
{
	// The line is held at its level, not pulsed, so whoever raises it relies on a later call with
	// false to release it.
	cpu_queue_input_line(machine->firstcpu, line, on ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- address map (words) ----- */

// clang-format off
static ADDRESS_MAP_START(vii_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x0027ff) AM_RAM
	AM_RANGE(0x002800, 0x0028ff) AM_READWRITE(vii_video_r, vii_video_w)
	AM_RANGE(0x002900, 0x002aff) AM_RAM
	AM_RANGE(0x002b00, 0x002bff) AM_RAM
	AM_RANGE(0x002c00, 0x002fff) AM_RAM
	AM_RANGE(0x003000, 0x0037ff) AM_READWRITE(vii_audio_r, vii_audio_w)
	AM_RANGE(0x003800, 0x003fff) AM_READWRITE(vii_io_r, vii_io_w)
	AM_RANGE(0x004000, 0x3fffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define VII_JOYPAD \
	PORT_BIT(0x0001, 0x00, JOYSTICK_UP) PORT_NAME("Joypad Up") \
	PORT_BIT(0x0002, 0x00, JOYSTICK_DOWN) PORT_NAME("Joypad Down") \
	PORT_BIT(0x0004, 0x00, JOYSTICK_LEFT) PORT_NAME("Joypad Left") \
	PORT_BIT(0x0008, 0x00, JOYSTICK_RIGHT) PORT_NAME("Joypad Right")
#define VII_BUTTONS(b1, b2, b3, b4) \
	PORT_BIT(0x0010, 0x00, BUTTON1) PORT_NAME(b1) PORT_BIT(0x0020, 0x00, BUTTON2) PORT_NAME(b2) \
	PORT_BIT(0x0040, 0x00, BUTTON3) PORT_NAME(b3) PORT_BIT(0x0080, 0x00, BUTTON4) PORT_NAME(b4)

// clang-format off
INPUT_PORTS_START(vii)
	PORT_START("P1")
	VII_JOYPAD
	VII_BUTTONS("Button A", "Button B", "Button C", "Button D")
INPUT_PORTS_END

INPUT_PORTS_START(vsmile)
	PORT_START("P1")
	VII_JOYPAD
	VII_BUTTONS("A Button", "Menu", "B Button", "X Button")
INPUT_PORTS_END
// clang-format on

#undef VII_JOYPAD
#undef VII_BUTTONS

/* ----- machine configuration ----- */

MCONFIG_START(vii_base_config)
	MCONFIG_DRIVER_DATA(vii_state::alloc)
	MCONFIG_CPU_ADD("maincpu", unsp_get_info, 27000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vii_mem)
	MCONFIG_CPU_VBLANK_INT("screen", vii_vblank)
	MCONFIG_MACHINE_START(vii_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(320, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 239)
	MCONFIG_PALETTE_LENGTH(32768)
	MCONFIG_VIDEO_UPDATE(vii_video_update)
MCONFIG_END

MCONFIG_START(vii_machine_config)
	MCONFIG_INCLUDE(vii_base_config)
	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(vii_cart_load)
MCONFIG_END

MCONFIG_START(batman_machine_config)
	MCONFIG_INCLUDE(vii_base_config)
	MCONFIG_NVRAM_HANDLER(i2cmem_0_nvram)
MCONFIG_END

/* ----- ROM sets ----- */

// The Vii's and the V-Smile's: the program is the cartridge's.
ROM_START(vii)
	ROM_REGION16_BE(0x800000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x2000000, "cart", ROMREGION_ERASE00)
ROM_END

// No hash of this dump is known here.
ROM_START(batman)
	ROM_REGION16_BE(0x800000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD16_WORD_SWAP("batman.bin", 0x000000, 0x400000, "")
	ROM_REGION(0x2000000, "cart", ROMREGION_ERASE00)
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_batman;
extern const game_driver driver_vsmile;
extern const game_driver driver_vii;
// Uses the V-Smile's input ports: do_gpio reads the same "P1" bits and moves them to port A. It
// has no cartridge slot, its program coming from ROM_NAME(batman).
const game_driver driver_batman = { VII_SOURCE, "0", "batman", "The Batman", "2004", "JAKKS Pacific, Inc. / HotGen, Ltd.",
	                                batman_machine_config, INPUT_PORTS_NAME(vsmile), batman_driver_init,
	                                ROM_NAME(batman), nullptr, GAME_NO_SOUND };
// Shares machine configuration and ROM set with the Vii; only the input ports and the variant set
// at init differ.
const game_driver driver_vsmile = { VII_SOURCE, "0", "vsmile", "V-Smile", "2005", "V-Tech",
	                                vii_machine_config, INPUT_PORTS_NAME(vsmile), vsmile_driver_init,
	                                ROM_NAME(vii), nullptr, GAME_NO_SOUND };
const game_driver driver_vii = { VII_SOURCE, "0", "vii", "Vii", "2007", "Jungle Soft / KenSingTon / Chintendo / Siatronics",
	                             vii_machine_config, INPUT_PORTS_NAME(vii), vii_driver_init,
	                             ROM_NAME(vii), nullptr, GAME_NO_SOUND };
