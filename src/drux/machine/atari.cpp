// atari.cpp - the Atari 8-bit machines: machine start and RAM set-up, the
// XL/XE memory control through the PIA's port B, the keyboard and keypad
// scans, the console and the cartridges.
#include "drux/drivers/atari.h"

#include "drux/devices/druxram.h"
#include "drux/image.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/romload.h"
#include "emu/sound/dac.h"
#include "emu/sound/pokey.h"
#include "emu/machine/pia6821.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/video.h"
#include "emu/video/antic.h"
#include "emu/video/gtia.h"

#include <cstdio>
#include <cstring>

// Keeps one shared machine state and turns it into memory banks, key codes and cartridge contents.
// Cartridge loaders copy an image into the maincpu region and set slot flags; the banks follow at
// reset, when cart_reset reads those flags. RAM set-up has to come after the device look-up,
// because it needs the RAM device found there. On the XL models a write to PIA port B swaps ROM
// and RAM, and a loaded left cartridge keeps its window through that. The key scans remember the
// last code, so a held key is not sent to POKEY again.
atari_machine atari;

static address_space *program(running_machine *machine)
{
	return device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
}

/* ----- console ----- */

static uint8_t console_read(running_machine *machine)
{
	return uint8_t(input_port_read_by_tag_or_default(machine, "console", 0x0f));
}

// Bit 3 picks one of two DAC levels, and the DAC is written only on a change. dac_value starts at
// 0, which is neither level, so the first write after a start gets through.
static void console_write(running_machine *, uint8_t data)
{
	const uint8_t value = (data & 0x08) ? 0x88 : 0x78;
	if (atari.dac != nullptr && value != atari.dac_value)
	{
		atari.dac_value = value;
		dac_data_w(atari.dac, value);
	}
}

/* ----- cartridge banks ----- */

static void cart_bank_in(running_machine *machine)
{
	address_space *space = program(machine);
	memory_install_bank(space, 0x8000, 0xbfff, 0, 0, "bank1", nullptr);
	memory_unmap_range(space, 0x8000, 0xbfff, 0, 0, 0, 1, 1);
	memory_set_bankptr(machine, "bank1", atari.cart_area);
}

// RAM over start-end through the bank given, as far as the RAM device
// reaches; unmapped past its end.
static void ram_window(address_space *space, offs_t start, offs_t end, const char *bank)
{
	// No RAM device counts as size 0. For 8000-BFFF, 32K (0x8000) does not pass the start and
	// unmaps the whole window, 40K (0xa000) gives RAM up to 9FFF and unmaps the rest, and 48K
	// (0xc000) fills it.
	const uint32_t size = atari.ram != nullptr ? druxram_get_size(atari.ram) : 0;
	if (size <= start)
	{
		memory_unmap_range(space, start, end, 0, 0, 1, 1, 1);
		return;
	}
	const offs_t last = size > end ? end : offs_t(size - 1);
	memory_install_bank(space, start, last, 0, 0, bank, bank);
	memory_set_bankptr(space->machine, bank, druxram_get_ptr(atari.ram) + start);
	if (last < end)
		memory_unmap_range(space, last + 1, end, 0, 0, 1, 1, 1);
}

static void cart_bank_out(running_machine *machine)
{
	address_space *space = program(machine);
	if (atari.model == ATARI_400)
		memory_unmap_range(space, 0x8000, 0xbfff, 0, 0, 1, 1, 1);
	else
		ram_window(space, 0x8000, 0xbfff, "bank1");
}

// The cartridge window from what the slots hold: the left cartridge's last
// 8K at A000-BFFF (all 16K of one that fills both blocks), the right one at
// 8000-9FFF; a block no cartridge answers is RAM.
static void cart_map(running_machine *machine)
{
	// low stands for 8000-9FFF and high for A000-BFFF. A 16K left cartridge sets both, and so does
	// an 8K left one beside a right one; cart_area holds the two blocks in address order, so one
	// mapping serves both cases.
	const bool low = atari.left_full || atari.right_loaded, high = atari.left_loaded;
	if (low && high)
		cart_bank_in(machine);
	else if (!low && !high)
		cart_bank_out(machine);
	else
	{
		address_space *space = program(machine);
		const offs_t cart = high ? 0xa000 : 0x8000, other = high ? 0x8000 : 0xa000;
		memory_install_bank(space, cart, cart + 0x1fff, 0, 0, "bank1", nullptr);
		memory_unmap_range(space, cart, cart + 0x1fff, 0, 0, 0, 1, 1);
		// cart_area stands for address 8000, so a lone left cartridge is read from cart_area +
		// 0x2000. The other half needs bank5, because bank1 has a single base pointer and the
		// cartridge takes it.
		memory_set_bankptr(machine, "bank1", atari.cart_area + (cart - 0x8000));
		ram_window(space, other, other + 0x1fff, "bank5");
	}
}

// The loaders set flags without touching the banks, so the mapping happens here. With both slots
// empty the memory map is left as it was.
static void cart_reset(running_machine *machine)
{
	if (atari.left_loaded || atari.right_loaded)
		cart_map(machine);
}

/* ----- machine start ----- */

static void atari_reset(running_machine *machine)
{
	if (atari.pokey != nullptr)
		pokey_w(atari.pokey, 0x0f, 0);
	atari.key_remembered = 255;
	antic_reset();
}

// Must run before ram_setup, which reads atari.ram. The DAC and the RAM device may be absent, and
// their users here test for null.
void atari_common_start(running_machine *machine)
{
	atari.maincpu = machine_find_device(machine, "maincpu");
	atari.pokey = machine_find_device(machine, "pokey");
	atari.pia = machine_find_device(machine, "pia");
	atari.dac = machine_find_device(machine, "dac");
	atari.ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	atari.name = machine->gamedrv->name;
	atari.dac_value = 0;
	// each console routine only where its port or DAC exists
	gtia_interface console = { nullptr, nullptr };
	if (input_port_by_tag(machine, "console") != nullptr)
		console.console_read = console_read;
	if (atari.dac != nullptr)
		console.console_write = console_write;
	gtia_init(machine, &console);
	add_reset_callback(machine, atari_reset);
	state_register_entry(machine, "globals", nullptr, 0, "((UINT8 *) &antic.r)", antic.r, 1, 16, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "((UINT8 *) &antic.w)", antic.w, 1, 16, __FILE__, __LINE__);
	// HSCROL and VSCROL (registers 4 and 5) hold a nibble: the line is read that far back
	state_require_range(machine, antic.w[4], 0, 15, "the antic's horizontal scroll");
	state_require_range(machine, antic.w[5], 0, 15, "the antic's vertical scroll");
}

// The cartridges load before the machine starts: nothing of a machine
// that ran before may stay behind, its devices least of all.
static void atari_exit(running_machine *)
{
	atari = atari_machine();
}

static void find_region(running_machine *machine)
{
	atari.region = memory_region_base(machine, "maincpu");
	atari.region_size = memory_region_size(machine, "maincpu");
	atari.cart_area = atari.region + 0x10000;
	atari.started = 1;
	add_exit_callback(machine, atari_exit);
}

// Maps low RAM up to 7FFF, or 9FFF for the listed models, cut to the RAM size: 16K (0x4000) is
// less than 0x8000, so top becomes 0x3fff.
static void ram_setup(running_machine *machine, int model)
{
	atari.model = model;
	static const char *const big[] = { "a400", "a400pal", "a800", "a800pal", "a800xl" };
	offs_t top = 0x7fff;
	for (const char *name : big)
		if (std::strcmp(machine->gamedrv->name, name) == 0)
			top = 0x9fff;
	if (atari.ram != nullptr)
	{
		const uint32_t size = druxram_get_size(atari.ram);
		if (size < top + 1)
			top = offs_t(size - 1);
		address_space *space = program(machine);
		memory_install_bank(space, 0x0000, top, 0, 0, "bank2", "bank2");
		memory_set_bankptr(machine, "bank2", druxram_get_ptr(atari.ram));
	}
	add_reset_callback(machine, cart_reset);
}

void a400_machine_start(running_machine *machine)
{
	find_region(machine);
	atari_common_start(machine);
	ram_setup(machine, ATARI_400);
}

void a800_machine_start(running_machine *machine)
{
	find_region(machine);
	atari_common_start(machine);
	ram_setup(machine, ATARI_800);
}

void a5200_machine_start(running_machine *machine)
{
	find_region(machine);
	atari_common_start(machine);
	ram_setup(machine, ATARI_XL);
}

// No ram_setup here: the RAM that the MMU code banks in lies in the maincpu region, not in the RAM
// device.
void xl_machine_start(running_machine *machine)
{
	find_region(machine);
	atari_common_start(machine);
	atari.model = ATARI_XL;
	add_reset_callback(machine, cart_reset);
}

/* ----- XL/XE memory control ----- */

static void map_ram(address_space *space, offs_t start, offs_t end, const char *bank, uint8_t *base)
{
	memory_install_bank(space, start, end, 0, 0, bank, bank);
	memory_set_bankptr(space->machine, bank, base);
}

static void map_rom(address_space *space, offs_t start, offs_t end, const char *bank, uint8_t *base, int quiet)
{
	memory_install_bank(space, start, end, 0, 0, bank, nullptr);
	memory_unmap_range(space, start, end, 0, 0, 0, 1, quiet);
	memory_set_bankptr(space->machine, bank, base);
}

// Bit 0 set shows the OS ROM, clear the RAM under it. D000-D7FF is left out because the hardware
// registers live there. In the region, ROM sits 0x8000 above its CPU address (0xd800 + 0x8000 =
// 0x15800) and RAM at the address itself, so neither overwrites the other.
static void mmu_bios(address_space *space, uint8_t data)
{
	uint8_t *region = atari.region;
	if (data & 0x01)
	{
		logerror("%s MMU BIOS ROM\n", atari.name);
		map_rom(space, 0xc000, 0xcfff, "bank3", region + 0x14000, 0);
		map_rom(space, 0xd800, 0xffff, "bank4", region + 0x15800, 0);
	}
	else
	{
		logerror("%s MMU BIOS RAM\n", atari.name);
		map_ram(space, 0xc000, 0xcfff, "bank3", region + 0xc000);
		map_ram(space, 0xd800, 0xffff, "bank4", region + 0xd800);
	}
}

// Bit 7 works the other way round from bit 0: set gives RAM, clear gives ROM. The ROM is the 2K
// that the registers at D000-D7FF hide, as 0xd000 + 0x8000 = 0x15000.
static void mmu_selftest(address_space *space, uint8_t data, int quiet)
{
	if (data & 0x80)
	{
		logerror("%s MMU SELFTEST RAM\n", atari.name);
		map_ram(space, 0x5000, 0x57ff, "bank2", atari.region + 0x5000);
	}
	else
	{
		logerror("%s MMU SELFTEST ROM\n", atari.name);
		map_rom(space, 0x5000, 0x57ff, "bank2", atari.region + 0x15000, quiet);
	}
}

void atari_xl_mmu(running_machine *machine, uint8_t data)
{
	address_space *space = program(machine);
	// The highest ROM bank ends at 0x15800 + 0x2800 = 0x18000, so a smaller region would be read
	// past its end.
	if (atari.region_size < 0x18000)
		return;
	mmu_bios(space, data);
	// a left cartridge answers at A000-BFFF over BASIC and RAM
	if (data & 0x02)
	{
		logerror("%s MMU BASIC RAM\n", atari.name);
		// BASIC, RAM and cartridge share bank1. Mapping it here with a cartridge in would make the
		// cartridge vanish at the next port B write.
		if (!atari.left_loaded)
			map_ram(space, 0xa000, 0xbfff, "bank1", atari.region + 0xa000);
	}
	else
	{
		logerror("%s MMU BASIC ROM\n", atari.name);
		if (!atari.left_loaded)
			map_rom(space, 0xa000, 0xbfff, "bank1", atari.region + 0x10000, 1);
	}
	mmu_selftest(space, data, 1);
}

// With all pins set as inputs a written byte drives no line, so the callers leave the memory map
// alone.
static bool port_b_all_inputs(running_device *pia) { return pia6821_get_port_b_z_mask(pia) == 0xff; }

void a800xl_pia_pb_w(running_device *device, offs_t, uint8_t data)
{
	if (!port_b_all_inputs(device))
		atari_xl_mmu(device->machine, data);
}

void a1200xl_pia_pb_w(running_device *device, offs_t, uint8_t data)
{
	if (port_b_all_inputs(device) || atari.region_size < 0x18000)
		return;
	address_space *space = program(device->machine);
	mmu_bios(space, data);
	mmu_selftest(space, data, 0);
}

// Only bit 7 counts here. The self-test comes from region + 0x5000, where atari_600xl_init put its
// copy, and with the bit set the range is unmapped, not RAM.
void a600xl_pia_pb_w(running_device *device, offs_t, uint8_t data)
{
	if (port_b_all_inputs(device))
		return;
	address_space *space = program(device->machine);
	if (data & 0x80)
	{
		logerror("%s MMU SELFTEST RAM\n", atari.name);
		memory_unmap_range(space, 0x5000, 0x57ff, 0, 0, 1, 1, 1);
	}
	else
	{
		logerror("%s MMU SELFTEST ROM\n", atari.name);
		map_rom(space, 0x5000, 0x57ff, "bank2", atari.region + 0x5000, 0);
	}
}

// Fills in region, size and name itself, since atari_xl_mmu reads them and no start function need
// have run. 0xff selects the OS ROM and RAM in place of BASIC and self-test.
void atari_xl_init(running_machine *machine)
{
	atari.region = memory_region_base(machine, "maincpu");
	atari.region_size = memory_region_size(machine, "maincpu");
	atari.name = machine->gamedrv->name;
	atari_xl_mmu(machine, 0xff);
}

void atari_600xl_init(running_machine *machine)
{
	uint8_t *region = memory_region_base(machine, "maincpu");
	std::memcpy(region + 0x5000, region + 0xd000, 0x800);
}

/* ----- keyboard and keypad ----- */

void atari_keyboard(running_machine *machine)
{
	static const char *const ports[8] = { "keyboard_0", "keyboard_1", "keyboard_2", "keyboard_3",
		                                  "keyboard_4", "keyboard_5", "keyboard_6", "keyboard_7" };
	const uint32_t fake = input_port_read_by_tag_or_default(machine, "fake", 0);
	int code = -1;
	for (int port = 0; port < 8; port++)
	{
		const uint32_t v = input_port_read_by_tag_or_default(machine, ports[port], 0) & 0xff;
		if (v == 0)
			continue;
		int bit = 7;
		while (!(v & (1u << bit)))
			bit--;
		// Port 2 with bit 5 gives 2 * 8 + 5 = 21. The highest bit wins within a port, and bits 0
		// and 1 of fake add 0x40 and 0x80.
		code = port * 8 + bit;
		if (fake & 1)
			code |= 0x40;
		if (fake & 2)
		{
			code |= 0x80;
			break;
		}
		// A plain 9 does not end the scan: a key on a later port replaces it, and it stands only
		// if none is found. With bit 0 of fake it is 0x49 and ends the scan.
		if (code != 9)
			break;
	}
	// 9 is also the idle code. Remembering it makes the next press of the same key count as a
	// change, while a plain 9 after a release sends nothing.
	if (code < 0)
	{
		pokey_key_input(atari.pokey, 9, 0);
		atari.key_remembered = 9;
		return;
	}
	if (code == atari.key_remembered)
		return;
	atari.key_remembered = uint8_t(code);
	// The mask drops the two modifier bits, so key 3 is the break key with or without them.
	if ((code & 0x3f) == 3)
		pokey_break_input(atari.pokey, code & 0x40);
	else
		pokey_key_input(atari.pokey, code, 1);
}

void atari_keypad(running_machine *machine)
{
	static const char *const ports[4] = { "keypad_0", "keypad_1", "keypad_2", "keypad_3" };
	for (int n = 0; n < 4; n++)
	{
		const uint32_t v = input_port_read_by_tag_or_default(machine, ports[n], 0) & 0x0f;
		if (v == 0)
			continue;
		int bit = 3;
		while (!(v & (1u << bit)))
			bit--;
		// k runs from 0 to 15. Key 0 is sent as break, the others as a code: k = 5 gives 0x0a |
		// 0x21 = 0x2b.
		const int k = n * 4 + bit;
		if (k != atari.key_remembered)
		{
			atari.key_remembered = uint8_t(k);
			if (k == 0)
				pokey_break_input(atari.pokey, 0);
			else
				pokey_key_input(atari.pokey, (k << 1) | 0x21, 1);
		}
		return;
	}
	// Looked at only when no keypad key is down. The button is active low, so a missing port
	// (0xff) reads as released. It is remembered as 254, which no keypad key can give.
	const uint32_t buttons = input_port_read_by_tag_or_default(machine, "djoy_b", 0xff);
	if (!(buttons & 0x10))
	{
		if (atari.key_remembered != 254)
		{
			pokey_key_input(atari.pokey, 0x61, 1);
			atari.key_remembered = 254;
		}
		return;
	}
	// Releasing the button first sends 0x21, its own 0x61 without bit 0x40, and then the general
	// release.
	if (atari.key_remembered == 254)
		pokey_key_input(atari.pokey, 0x21, 1);
	pokey_key_input(atari.pokey, 0xff, 0);
	atari.key_remembered = 255;
}

/* ----- per-line interrupts ----- */

void a400_interrupt(running_device *device) { antic_interrupt_step(device->machine, atari_keyboard, 4); }
void a800xl_interrupt(running_device *device) { antic_interrupt_step(device->machine, atari_keyboard, 2); }
void a5200_interrupt(running_device *device) { antic_interrupt_step(device->machine, atari_keypad, 4); }

void atari_pokey_interrupt(running_device *device, int)
{
	cpu_queue_input_line(machine_find_device(device->machine, "maincpu"), 0, HOLD_LINE);
}

uint32_t a400_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	if (atari_fdc.status_frames > 0)
		atari_fdc.status_frames--;
	return atari_video_update(screen, bitmap, cliprect);
}

/* ----- cartridges ----- */

static bool is_right_slot(running_device *image)
{
	const char *tag = dynstr_text(&image->tag);
	const size_t n = std::strlen(tag);
	// The length is tested first so that tag + n - 5 cannot point before a short tag.
	return n >= 5 && std::strcmp(tag + n - 5, "cart2") == 0;
}

static int refuse(running_device *image, const char *message)
{
	logerror("%s: %s\n", image_filename(image), message);
	image_set_error(image, IMAGE_ERROR_UNSUPPORTED, message);
	return 1;
}

// A computer cartridge's last six bytes hold its start address, present
// flag, option byte and init address, where the OS looks: BFFA-BFFF for the
// left slot, 9FFA-9FFF for the right. A left image of 8K or less ends at
// BFFF; a longer one fills 8000-BFFF from its start. The right slot's 8K
// block is whole or refused, and cannot share 8000-9FFF with a 16K left
// cartridge. A console cartridge ends with its title, year and start
// address at BFE8-BFFF (a shorter one is mirrored up to BFFF).
const uint64_t A800_CART_BLOCK = 0x2000;

int a800_cart_load(running_device *image)
{
	const uint64_t length = image_file_length(image);
	const bool right = is_right_slot(image);
	if (length == 0)
		return refuse(image, "empty cartridge image");
	if (right && image_check_length(image, A800_CART_BLOCK, UINT64_MAX) != 0)
		return 1;
	if (length > (right ? 0x2000u : 0x4000u))
		return refuse(image, right ? "cartridge image larger than 8K" : "cartridge image larger than 16K");
	// Catches both orders of loading. A left image above 8K counts as a full one, so 12K (0x3000)
	// is refused too while a right cartridge is in.
	if (right ? atari.left_full != 0 : (length > A800_CART_BLOCK && atari.right_loaded))
		return refuse(image, "a 16K left cartridge and a right cartridge both answer at 8000-9FFF");
	// Taken from the image's machine, because atari.cart_area is not yet set when a cartridge
	// loads before the start.
	uint8_t *cart = memory_region_base(image->machine, "maincpu") + 0x10000;
	image_file_seek(image, 0, SEEK_SET);
	if (right)
	{
		const uint32_t n = image_file_read(image, cart, 0x2000);
		atari.right_loaded = n == 0x2000;
		logerror("%s loaded right cartridge '%s' size 16K\n", image->machine->gamedrv->name, image_filename(image));
	}
	else if (length <= A800_CART_BLOCK)
	{
		// Aligns the image with the end of the area: 4K goes to cart + 0x3000 and shows at
		// B000-BFFF.
		const uint32_t n = image_file_read(image, cart + 0x4000 - length, uint32_t(length));
		atari.left_loaded = n > 0;
		atari.left_full = 0;
		logerror("%s loaded left cartridge '%s' size 8K\n", image->machine->gamedrv->name, image_filename(image));
	}
	else
	{
		const uint32_t first = image_file_read(image, cart, 0x2000);
		atari.left_loaded = first > 0;
		atari.left_full = atari.left_loaded;
		const uint32_t second = image_file_read(image, cart + 0x2000, 0x2000);
		logerror("%s loaded left cartridge '%s' size %s\n", image->machine->gamedrv->name, image_filename(image),
		         second == 0x2000 ? "16K" : "8K");
	}
	return 0;
}

// Before the machine has started (a start-up load that failed) there are no
// banks to change yet.
void a800_cart_unload(running_device *image)
{
	if (is_right_slot(image))
		atari.right_loaded = 0;
	else
		atari.left_loaded = atari.left_full = 0;
	if (atari.started)
		cart_map(image->machine);
}

int a5200_cart_load(running_device *image)
{
	const uint64_t length = image_file_length(image);
	if (length == 0)
		return refuse(image, "empty cartridge image");
	if (length > 0x8000)
		return refuse(image, "cartridge image larger than 32K");
	uint8_t *mem = memory_region_base(image->machine, "maincpu");
	image_file_seek(image, 0, SEEK_SET);
	// The image is read to the bottom of the 32K window, then moved up to end at BFFF. The two
	// ranges can overlap (24K goes from 4000-9FFF to 6000-BFFF), hence memmove.
	const uint32_t n = image_file_read(image, mem + 0x4000, 0x8000);
	if (n <= 0x7fff)
		std::memmove(mem + 0xc000 - n, mem + 0x4000, n);
	if (n <= 0x4000)
	{
		// The order matters, as each copy doubles what the one before built: 4K at B000 is
		// repeated at A000, that 8K at 8000, and that 16K at 4000.
		if (n <= 0x1000)
			std::memcpy(mem + 0xa000, mem + 0xb000, 0x1000);
		if (n <= 0x2000)
			std::memcpy(mem + 0x8000, mem + 0xa000, 0x2000);
		std::memcpy(mem + 0x4000, mem + 0x8000, 0x4000);
		const char *info = image_extrainfo(image);
		if (info != nullptr && std::strcmp(info, "A13MIRRORING") == 0)
		{
			// A 16K image with halves L and H fills the window as L H L H so far. These copies
			// make it L L H H.
			std::memcpy(mem + 0x8000, mem + 0xa000, 0x2000);
			std::memcpy(mem + 0x6000, mem + 0x4000, 0x2000);
		}
	}
	logerror("%s loaded cartridge '%s' size %dK\n", image->machine->gamedrv->name, image_filename(image), int(n / 1024));
	return 0;
}

void a5200_cart_unload(running_device *image)
{
	std::memset(memory_region_base(image->machine, "maincpu") + 0x4000, 0, 0x8000);
}
