// galaxy.cpp - the Galaksija's keyboard and latch, reset, the interrupt
// acknowledge that restarts the pixel timer and the "gal" snapshots.
#include "drux/drivers/galaxy.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/image.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/romload.h"

#include <algorithm>
#include <vector>

namespace {

// Indexed by offset >> 3. The highest offset the reader lets through, 0x37, gives 6, the last
// entry.
const char *const LINE_TAGS[] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6" };

// Both lengths are a register block followed by the same 6144-byte memory image: 2100 + 6144 =
// 8244 and 2124 + 6144 = 8268.
const uint32_t GAL_SHORT_SIZE = 8244;
const uint32_t GAL_LONG_SIZE = 8268;
const uint32_t GAL_RAM_IMAGE = 6144;

} // namespace

uint8_t galaxy_keyboard_r(address_space *space, offs_t offset)
{
	galaxy_state *s = galaxy_get_state(space->machine);
	offset &= 0x3f;
	// Offset 0 answers the tape input instead of bit 0 of LINE0; without a cassette device it
	// reads 0xff.
	if (offset == 0)
		return (s->cassette != nullptr && cassette_input(s->cassette) > 0) ? 0xfe : 0xff;
	// Offsets 0x38-0x3f would index past the end of LINE_TAGS.
	if (offset > 0x37)
		return 0xff;
	// The offset picks port and bit: 0x1d reads LINE3, bit 5. A set port bit answers with bit 0
	// low.
	const uint32_t line = input_port_read(space->machine, LINE_TAGS[offset >> 3]);
	return (line & (1u << (offset & 7))) ? 0xfe : 0xff;
}

void galaxy_latch_w(address_space *space, offs_t, uint8_t data)
{
	galaxy_state *s = galaxy_get_state(space->machine);
	s->latch = data;
	if (s->cassette != nullptr && (cassette_get_state(s->cassette) & CASSETTE_MASK_UISTATE) == CASSETTE_RECORD)
	{
		// Bits 2 and 6 together make three levels: both set gives 1, both clear gives -1, one of
		// the two gives 0. After scaling and clamping the tape gets 1.0, -1.0 or 0.0.
		const double level = double(((data >> 2) & 1) - (1 - ((data >> 6) & 1))) * 32000.0;
		cassette_output(s->cassette, std::max(-1.0, std::min(1.0, level)));
	}
}

void galaxy_interrupt(running_device *device)
{
	cpu_queue_input_line(device, 0, HOLD_LINE);
}

// Runs when the CPU acknowledges the interrupt; reset_common installs it. The returned 0xff is the
// opcode of RST 38h, which a Z80 in interrupt mode 0 executes.
int32_t galaxy_irq_callback(running_device *device, int32_t)
{
	galaxy_set_timer(device->machine);
	galaxy_get_state(device->machine)->interrupts_enabled = 1;
	return 0xff;
}

void driver_init_galaxy(running_machine *machine)
{
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	const uint32_t size = druxram_get_size(ram);
	// The end is clamped to the 16-bit address space. With 6144 bytes of RAM it is 0x2800 + 0x1800
	// - 1 = 0x3fff, and the range from 0x4000 up is unmapped below.
	const offs_t end = offs_t(std::min<uint32_t>(0xffff, 0x2800 + size - 1));
	memory_install_bank(space, 0x2800, end, 0, 0, "bank1", "bank1");
	memory_set_bankptr(machine, "bank1", druxram_get_ptr(ram));
	// From 0xd800 bytes on the RAM reaches 0xffff and no range is left to unmap.
	if (size <= 0xd7ff)
		memory_unmap_range(space, 0x2800 + size, 0xffff, 0, 0, 1, 1, 1);
}

static void reset_common(running_machine *machine)
{
	galaxy_state *s = galaxy_get_state(machine);
	s->maincpu = machine->firstcpu;
	s->cassette = machine_find_device(machine, "cassette");
	cpu_set_irq_ack_callback(s->maincpu, galaxy_irq_callback);
	s->interrupts_enabled = 1;
}

void machine_reset_galaxy(running_machine *machine)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	if (input_port_read(machine, "ROM2") & 1)
	{
		memory_install_bank(space, 0x1000, 0x1fff, 0, 0, "bank10", nullptr);
		memory_set_bankptr(machine, "bank10", memory_region_base(machine, "maincpu") + 0x1000);
	}
	else
		memory_unmap_range(space, 0x1000, 0x1fff, 0, 0, 1, 0, 1);
	// Writes are unmapped for both settings of ROM2, so the second ROM can't be overwritten.
	memory_unmap_range(space, 0x1000, 0x1fff, 0, 0, 0, 1, 1);
	reset_common(machine);
}

void machine_reset_galaxyp(running_machine *machine)
{
	uint8_t *rom = memory_region_base(machine, "maincpu");
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	rom[0x0037] = 0x29;
	// These three bytes are the Z80 instruction CALL E000h, which enters the ROM mapped at 0xe000
	// below. Repeating the patch on a later reset stores the same values.
	rom[0x03f9] = 0xcd;
	rom[0x03fa] = 0x00;
	rom[0x03fb] = 0xe0;
	memory_install_bank(space, 0xe000, 0xefff, 0, 0, "bank11", nullptr);
	memory_set_bankptr(machine, "bank11", rom + 0xe000);
	memory_unmap_range(space, 0xe000, 0xefff, 0, 0, 0, 1, 1);
	reset_common(machine);
}

bool galaxy_load_snapshot(running_machine *machine, const uint8_t *d, uint32_t size)
{
	if (size != GAL_SHORT_SIZE && size != GAL_LONG_SIZE)
	{
		logerror("gal: a snapshot is 8244 or 8268 bytes, not %u\n", unsigned(size));
		return false;
	}
	running_device *cpu = machine->firstcpu;
	const auto reg = [cpu](int index, uint32_t value) { cpu_write_register(cpu, CPUINFO_REGISTER + index, value); };
	// File order of the register pairs in both formats. SP, entry 7, is at byte 14 of the short
	// form and at byte 28 of the long one.
	static const int pairs[] = { Z80_AF, Z80_BC, Z80_DE, Z80_HL, Z80_IX, Z80_IY, Z80_PC, Z80_SP,
		                         Z80_AF2, Z80_BC2, Z80_DE2, Z80_HL2 };
	uint32_t image;
	if (size == GAL_SHORT_SIZE)
	{
		for (int n = 0; n < 12; n++)
			reg(pairs[n], uint32_t(d[2 * n] | (d[2 * n + 1] << 8)));
		// Byte 24 packs two values: bit 0 is IFF1, bits 1-2 the interrupt mode. 0x05 means
		// interrupts on in mode 2.
		reg(Z80_IFF1, d[24] & 1);
		reg(Z80_IFF2, 0);
		reg(Z80_HALT, 0);
		reg(Z80_IM, (d[24] >> 1) & 3);
		reg(Z80_I, d[25]);
		reg(Z80_R, d[26]);
		image = 2100;
	}
	else
	{
		// The long form spaces its values four bytes apart; the low two bytes are enough for a
		// pair.
		const auto cell = [d](int at) { return uint32_t(d[at] | (d[at + 1] << 8)); };
		for (int n = 0; n < 12; n++)
			reg(pairs[n], cell(4 * n));
		reg(Z80_IFF1, d[48]);
		reg(Z80_IFF2, d[52]);
		reg(Z80_HALT, d[56]);
		reg(Z80_IM, d[60]);
		reg(Z80_I, d[64]);
		// Bit 7 of R is stored apart from the seven bits that the Z80's refresh counts.
		reg(Z80_R, (d[72] & 0x80) | (d[68] & 0x7f));
		image = 2124;
	}
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	// A smaller RAM takes just the start of the image; a larger one keeps its contents past 6144
	// bytes.
	const uint32_t copy = std::min(druxram_get_size(ram), GAL_RAM_IMAGE);
	std::copy(d + image, d + image + copy, druxram_get_ptr(ram));
	// An interrupt still pending from before the load must not hit the restored program.
	cpu_write_register(cpu, CPUINFO_INPUT_STATE + NMI_LINE, CLEAR_LINE);
	cpu_write_register(cpu, CPUINFO_INPUT_STATE + 0, CLEAR_LINE);
	return true;
}

int galaxy_snapshot_load(running_device *image, const char *, int file_size)
{
	// Checked before the buffer is sized, so that a bad length gets an image error and leaves the
	// machine untouched.
	if (file_size != int(GAL_SHORT_SIZE) && file_size != int(GAL_LONG_SIZE))
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "a Galaksija snapshot is 8244 or 8268 bytes");
		logerror("gal: a snapshot is 8244 or 8268 bytes, not %d\n", file_size);
		return 1;
	}
	std::vector<uint8_t> data(static_cast<size_t>(file_size));
	if (image_file_read(image, data.data(), uint32_t(file_size)) != uint32_t(file_size))
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}
	return galaxy_load_snapshot(image->machine, data.data(), uint32_t(file_size)) ? 0 : 1;
}
