// a7800.cpp - the Atari 7800's cartridges ("a78" images and their banking),
// the BIOS/cartridge switch, the TIA's button reads and the palettes.
#include "drux/machine/a7800.h"

#include "drux/image.h"
#include "emu/devintrf.h"
#include "emu/hash.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/sound/pokey.h"
#include "emu/sound/tiaintf.h"
#include "emu/video/tia.h"
#include "lib/util/palette.h"

#include <cmath>
#include <cstring>

namespace {

// Shared by the whole cartridge path. a7800_cart_start and a7800_cart_load fill the type, size and
// both 16 KB copies; reset and the write handlers then act on them.
a7800_state a78;
// Looked up in a7800_init. A lookup may give null, so each use tests the pointer first.
running_device *tia_sound, *pokey;

uint8_t *region(running_machine *machine) { return memory_region_base(machine, "maincpu"); }

// The image's ROM data, read from file offset 128 to region offset at.
bool read_data(running_device *image, uint8_t *rom, uint32_t at, uint32_t length)
{
	// Does not seek, so successive calls take consecutive parts of the file and their order
	// matters. A short read counts as failure.
	return image_file_read(image, rom + at, length) == length;
}

// Refuses an image: the line goes to the log and to the user.
int refuse(running_device *image, const char *text)
{
	logerror("%s\n", text);
	image_set_error(image, IMAGE_ERROR_UNSUPPORTED, text);
	return 1;
}

// Whether the header's data size fits both the file and the region for the
// type's placement.
bool size_fits(uint32_t type, uint32_t size, uint64_t data_in_file)
{
	if (size > data_in_file)
		return false;
	if (type == 0 || type == 1)
		return size <= 0x10000;
	if (type & 2)
	{
		uint32_t rest = size;
		if (type & 8)
		{
			if (rest < 0x4000)
				return false;
			rest -= 0x4000;
		}
		// At least 16 KB must remain, because loading copies the last 16 KB from 0x10000 + rest -
		// 0x4000, which would otherwise start below the banked area.
		return rest >= 0x4000 && rest <= A7800_REGION - 0x10000;
	}
	if (type == 0x100 || type == 0x200)
		return size <= A7800_REGION - 0x10000;
	return true;
}

} // namespace

a7800_state *a7800_get_state() { return &a78; }

void a7800_init(running_machine *machine, int32_t lines, int32_t ispal)
{
	a78.lines = lines;
	a78.ispal = ispal;
	uint8_t *rom = region(machine);
	// bank5 points at the same bytes a7800_RAM0_w stores to, so those writes show through it at
	// once.
	memory_set_bankptr(machine, "bank5", rom + 0x2040);
	memory_set_bankptr(machine, "bank6", rom + 0x2140);
	memory_set_bankptr(machine, "bank7", rom + 0x2000);
	memory_set_bankptr(machine, "bank10", rom + 0x0480);
	memory_set_bankptr(machine, "bank11", rom + 0x1800);
	tia_sound = machine_find_device(machine, "tia");
	pokey = machine_find_device(machine, "pokey");
}

void a7800_cart_start(running_device *device)
{
	// Must run before any load, while 0xc000 still holds the BIOS; loading puts ROM there and
	// restores the BIOS from this copy.
	std::memcpy(a78.bios_bkup, region(device->machine) + 0xc000, 0x4000);
	std::memset(a78.cart_bkup, 0xff, 0x4000);
	a78.cart_type = 0;
	a78.cart_size = 0;
}

int a7800_cart_load(running_device *image)
{
	uint8_t header[A7800_HEADER];
	image_file_seek(image, 0, SEEK_SET);
	if (image_file_read(image, header, A7800_HEADER) != A7800_HEADER || std::memcmp(header + 1, "ATARI7800", 9) != 0)
		return refuse(image, "Not a valid A7800 image");
	logerror("returning ID_OK\n");
	// Big-endian: bytes 00 02 00 00 give 0x20000, or 128 KB.
	const uint32_t size = uint32_t(header[49]) << 24 | uint32_t(header[50]) << 16 | uint32_t(header[51]) << 8 | header[52];
	const uint32_t type = uint32_t(header[53]) << 8 | header[54];
	// Checked before the type and size are stored, so a refusal here leaves the previous ones in
	// place. The full header read above keeps the subtraction from wrapping.
	if (!size_fits(type, size, image_file_length(image) - A7800_HEADER))
		return refuse(image, "A7800 image data size does not fit the file or the cartridge space");
	a78.cart_size = size;
	a78.cart_type = type;
	logerror("Cart type: %x\n", unsigned(type));

	uint8_t *rom = region(image->machine);
	bool ok = true;
	// Flat ROM is aligned to end at 0xffff: 0x8000 bytes land at 0x8000, 0xc000 bytes at 0x4000.
	if (type == 0 || type == 1)
		ok = read_data(image, rom, 0x10000 - size, size);
	else if (type & 2)
	{
		uint32_t rest = size;
		if (type & 8)
		{
			ok = read_data(image, rom, 0x4000, 0x4000);
			rest -= 0x4000;
		}
		ok = ok && read_data(image, rom, 0x10000, rest);
		// The first 16 KB bank starts out at 0x8000 and the last is fixed at 0xc000. With rest
		// 0x20000 the last one comes from 0x2c000.
		std::memcpy(rom + 0x8000, rom + 0x10000, 0x4000);
		std::memcpy(rom + 0xc000, rom + 0x10000 + rest - 0x4000, 0x4000);
		// None of bits 1, 4 and 8 claims 0x4000-0x7fff for POKEY, RAM or extra ROM, so the last
		// bank but one is shown there.
		if (!(type & 0x0d))
			std::memcpy(rom + 0x4000, rom + 0x10000 + rest - 0x8000, 0x4000);
	}
	else if (type == 0x200)
	{
		logerror("Cart type: %x Absolute\n", unsigned(type));
		ok = read_data(image, rom, 0x10000, size);
		std::memcpy(rom + 0x4000, rom + 0x10000, 0x4000);
		std::memcpy(rom + 0x8000, rom + 0x18000, 0x8000);
	}
	else if (type == 0x100)
	{
		logerror("Cart type: %x Activision\n", unsigned(type));
		ok = read_data(image, rom, 0x10000, size);
		// The window at 0xa000 starts with bank 0. Banks 6 (0x28000) and 7 (0x2c000) fill the
		// rest, each with its 8 KB halves swapped.
		std::memcpy(rom + 0xa000, rom + 0x10000, 0x4000);
		std::memcpy(rom + 0x4000, rom + 0x2a000, 0x2000);
		std::memcpy(rom + 0x6000, rom + 0x28000, 0x2000);
		std::memcpy(rom + 0x8000, rom + 0x2e000, 0x2000);
		std::memcpy(rom + 0xe000, rom + 0x2c000, 0x2000);
	}
	if (!ok)
		return refuse(image, "A7800 image data size does not fit the file or the cartridge space");
	// Runs after every placement above: the cartridge's top 16 KB is set aside and the BIOS put
	// back, until a control write in a7800_TIA_w swaps them.
	std::memcpy(a78.cart_bkup, rom + 0xc000, 0x4000);
	std::memcpy(rom + 0xc000, a78.bios_bkup, 0x4000);
	return 0;
}

void a7800_partialhash(char *dest, const unsigned char *data, unsigned long length, unsigned int functions)
{
	// The header is left out of the hash. Data no longer than a header is hashed whole, which also
	// avoids an unsigned wrap.
	if (length <= A7800_HEADER)
		hash_data_compute(dest, data, length, functions);
	else
		hash_data_compute(dest, data + A7800_HEADER, length - A7800_HEADER, functions);
}

void a7800_machine_reset(running_machine *machine)
{
	a78.ctrl_lock = 0;
	a78.ctrl_reg = 0;
	uint8_t *rom = region(machine);
	memory_set_bankptr(machine, "bank1", rom + 0x4000);
	memory_set_bankptr(machine, "bank2", rom + 0x8000);
	memory_set_bankptr(machine, "bank3", rom + 0xa000);
	memory_set_bankptr(machine, "bank4", rom + 0xc000);
	if ((a78.cart_type & 1) && pokey != nullptr)
		memory_install_device_handler8(device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM), pokey, 0x4000,
		                               0x7fff, 0, 0, pokey_r, "pokey_r", pokey_w, "pokey_w", 0);
}

uint8_t a7800_TIA_r(address_space *space, offs_t offset)
{
	const uint32_t b = input_port_read(space->machine, "buttons");
	switch (offset & 0x1f)
	{
		case 0x08: return (b & 2) ? 0x80 : 0;
		case 0x09: return (b & 8) ? 0x80 : 0;
		case 0x0a: return (b & 1) ? 0x80 : 0;
		case 0x0b: return (b & 4) ? 0x80 : 0;
		// Reads 0 when either button of the pair is down, the opposite sense to the single-button
		// reads. With b = 2, 0x08 gives 0x80, 0x0c gives 0 and 0x0d gives 0x80.
		case 0x0c: return (b & 0x0a) ? 0 : 0x80;
		case 0x0d: return (b & 0x05) ? 0 : 0x80;
		default: logerror("undefined TIA read %x\n", unsigned(offset & 0x1f)); return 0xff;
	}
}

void a7800_TIA_w(address_space *space, offs_t offset, uint8_t data)
{
	offset &= 0x1f;
	// Bit 0 locks the register until the next reset and bit 2 picks the cartridge. Writing 5 maps
	// the cartridge and locks; later writes here reach only the sound chip.
	if (offset == 0x01 && !a78.ctrl_lock)
	{
		a78.ctrl_lock = data & 1;
		a78.ctrl_reg = data;
		std::memcpy(region(space->machine) + 0xc000, (data & 4) ? a78.cart_bkup : a78.bios_bkup, 0x4000);
	}
	if (tia_sound != nullptr)
		tia_sound_w(tia_sound, offset, data);
}

void a7800_RAM0_w(address_space *space, offs_t offset, uint8_t data) { region(space->machine)[0x2040 + offset] = data; }

void a7800_cart_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	uint8_t *rom = region(machine);
	if (offset < 0x4000)
	{
		// RAM wins over POKEY when a type has both bits. Offsets count from 0x4000.
		if (a78.cart_type & 4)
			rom[0x4000 + offset] = data;
		else if ((a78.cart_type & 1) && pokey != nullptr)
			pokey_w(pokey, offset, data);
		else
			logerror("Undefined write A: %x\n", unsigned(offset + 0x4000));
	}
	else if (a78.cart_type & 2)
	{
		// A 64 KB image has four banks, others are masked to eight. Both 8 KB halves move
		// together: data 5 on a 128 KB image sets 0x24000 and 0x26000.
		const uint32_t b = a78.cart_size == 0x10000 ? (data & 3) : (data & 7);
		memory_set_bankptr(machine, "bank2", rom + 0x10000 + b * 0x4000);
		memory_set_bankptr(machine, "bank3", rom + 0x12000 + b * 0x4000);
		return;
	}
	const uint32_t address = offset + 0x4000;
	if (a78.cart_type == 0x200 && address == 0x8000)
	{
		// Bit 0 is tested first, so data 3 selects the first bank; with both bits clear the
		// current bank stays.
		if (data & 1)
			memory_set_bankptr(machine, "bank1", rom + 0x10000);
		else if (data & 2)
			memory_set_bankptr(machine, "bank1", rom + 0x14000);
	}
	if (a78.cart_type == 0x100 && address >= 0xff80)
	{
		// The address selects the bank and the data is ignored: a write to 0xff85 picks bank 5, at
		// 0x24000.
		const uint32_t b = address & 7;
		memory_set_bankptr(machine, "bank3", rom + 0x10000 + b * 0x4000);
		memory_set_bankptr(machine, "bank4", rom + 0x12000 + b * 0x4000);
	}
}

/* ----- palettes ----- */

namespace {

const uint8_t grey_ramp[16] = { 0x00, 0x25, 0x34, 0x4f, 0x5b, 0x69, 0x7b, 0x8a,
	                            0xa7, 0xb9, 0xc5, 0xd0, 0xd7, 0xe1, 0xf4, 0xff };

// Rounds to nearest and limits to a byte, so no component spills into its neighbour when
// set_palette ORs them together.
uint32_t clamp_component(double v) { return v <= 0 ? 0 : v >= 255 ? 255 : uint32_t(v + 0.5); }

// Hue 0 is the grey ramp and hue 15 runs from first to last; hues 1-14 are
// the 2600's colour circle, at the luminance whose grey is the ramp's step.
void set_palette(running_machine *machine, bool pal, uint32_t first, uint32_t last)
{
	const double inverse_gamma = 1 / tia_palette_exponent(pal);
	for (int h = 0; h < 16; h++)
		for (int l = 0; l < 16; l++)
		{
			uint32_t rgb;
			if (h == 0)
				rgb = uint32_t(grey_ramp[l]) * 0x010101;
			else if (h == 15)
			{
				rgb = 0;
				for (int shift = 0; shift <= 16; shift += 8)
				{
					const double a = (first >> shift) & 0xff, b = (last >> shift) & 0xff;
					// Step 0 gives first exactly and step 15 gives last. For NTSC red, 0x5c to
					// 0xff, step 5 is 92 + 163 * 5 / 15, rounded to 146.
					rgb |= clamp_component(a + (b - a) * l / 15.0) << shift;
				}
			}
			else
				rgb = tia_palette_colour(pal, h, std::pow(grey_ramp[l] / 255.0, inverse_gamma));
			palette_set_entry_color(machine->palette, uint32_t(h * 16 + l), 0xff000000u | rgb);
		}
	// Clears the entries past the 256 colours; the palette must hold at least 768.
	for (uint32_t i = 256; i < 768; i++)
		palette_set_entry_color(machine->palette, i, 0);
}

} // namespace

void a7800_palette_ntsc_init(running_machine *machine, const uint8_t *) { set_palette(machine, false, 0x5c2700, 0xffea98); }
void a7800_palette_pal_init(running_machine *machine, const uint8_t *) { set_palette(machine, true, 0x2e3f0c, 0xf4ff6f); }
