// sms.cpp - the Master System and Game Gear machine: cartridge slots and
// their paging, the BIOS and cartridge windows, and the I/O ports with the
// controllers and peripherals (see sms.h).
#include "drux/machine/sms.h"

#include "drux/image.h"
#include "drux/video/smsvdp.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/crsshair.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/emuopts.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound/2413intf.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/dynstr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Five windows; a bank set keeps the first four, the fifth is always the
// fourth plus 0x2000.
constexpr int WINDOWS = 5;
const char *const window_tags[WINDOWS] = { "bank1", "bank2", "bank3", "bank4", "bank5" };

// Read position of one sports pad. sports_pad_step moves it on a change of the TH level, and
// sms_get_inputs turns it into port bits.
struct sports_pad
{
	uint8_t last_th = 0;
	uint32_t last_time = 0;
	// Runs 0 to 3: phase >> 1 picks the byte in data and phase & 1 picks one half of it, so four
	// steps hand over both bytes.
	uint8_t phase = 0;
	uint8_t data[2] = { 0, 0 };
};

// The one record behind every handler here. Window and set pointers aim straight into the slots'
// ROM and RAM vectors, so whatever replaces a slot's vectors must rebuild the sets and remap
// before the CPU runs on.
struct sms_machine_state
{
	sms_machine_type type;

	// memory
	cartridge_slot slots[SMS_CART_SLOTS];
	int current_cartridge = 0;
	// The last value written to each paging register. Register 0 is consulted again later: bit 3
	// puts battery RAM in the upper windows and bit 2 picks its second 16 KB.
	uint8_t mapper_regs[4] = { 0, 0, 0, 0 };
	// Enable bits that work when clear: bit 6 the cartridge, bit 3 the BIOS, bit 2 the controller
	// ports.
	uint8_t bios_port = 0;
	uint8_t *bios = nullptr;
	uint8_t bios_page_count = 0;
	// Three sets of four page pointers: nothing mapped, cartridge, BIOS. sms_map_banks lays them
	// over one another. This one is null until the first reset, which remap_if_running uses to
	// tell whether the machine has started.
	uint8_t *none_set[4] = {};
	uint8_t *cart_set[4] = {};
	uint8_t *bios_set[4] = {};
	uint8_t *window[WINDOWS] = {};
	int lphaser_x_offset = 50;

	// I/O
	uint8_t io_control = 0xff;
	// Controller port levels, where a clear bit is a pressed button. sms_get_inputs rebuilds both
	// on a port read, so nothing carries over from one read to the next.
	uint8_t port_dc = 0xff, port_dd = 0xff;
	uint8_t rapid_fire_state1 = 0, rapid_fire_state2 = 0;
	// Either 0x00 or 0xff, so it can be tested as a flag and also masked with 0x20 or 0x08 to give
	// the paddle's half indicator.
	uint8_t paddle_toggle = 0;
	uint32_t paddle_last_cycles = 0;
	sports_pad pads[2];
	// Set at the first hit and cleared by a miss. Both phasers share it.
	bool lphaser_latched = false;
	uint8_t fm_detect = 0;
	uint8_t sscope_state = 0;
	uint8_t tvdraw_data = 0;
	uint8_t gg_sio[5] = { 0x7f, 0xff, 0x00, 0xff, 0x00 };
	// True while the button is held, so that one press gives one NMI.
	bool paused = false;
	// Bit 0 sends the video interrupt to the control CPU instead of the first CPU; bit 1 releases
	// the main CPU from reset.
	uint8_t store_control = 0;

	running_device *maincpu = nullptr;
	running_device *control = nullptr;
	running_device *vdp = nullptr;
	running_device *ym = nullptr;
};

sms_machine_state sms;

cartridge_slot &current_slot() { return sms.slots[sms.current_cartridge]; }

// Callers must pass memory that outlives the mapping: the pointer itself is kept and given to the
// memory system.
void set_window(running_machine *machine, int w, uint8_t *base)
{
	sms.window[w] = base;
	memory_set_bankptr(machine, window_tags[w], base);
}

// The 8000h and A000h windows at one page.
void set_upper_windows(running_machine *machine, uint8_t *base)
{
	set_window(machine, 3, base);
	set_window(machine, 4, base + 0x2000);
}

void set_windows_from(running_machine *machine, uint8_t *const set[4])
{
	for (int w = 0; w < 4; w++)
		set_window(machine, w, set[w]);
	set_window(machine, 4, set[3] + 0x2000);
}

// The page of the current slot's ROM a paging value selects (wrapping over
// the page count).
uint8_t *cart_page(uint8_t value)
{
	cartridge_slot &slot = current_slot();
	// With 8 pages, value 0x0B gives 11 % 8 = 3, that is 0xC000 into the ROM. The zero test below
	// avoids a division by zero.
	const uint8_t pages = slot.pages();
	return slot.rom.data() + (pages != 0 ? uint32_t(value % pages) * 0x4000 : 0);
}

} // namespace

/* ----- the machine record ----- */

void sms_machine_init(running_machine *machine, const sms_machine_type &type)
{
	// Wipes the whole record, device pointers included, so it has to come before the type and the
	// device lookups.
	sms = sms_machine_state();
	sms.type = type;
	// Slots without a cartridge get battery RAM too, because sms_mapper_w can map it without
	// checking for a ROM.
	for (cartridge_slot &slot : sms.slots)
		slot.battery_ram.assign(SMS_BATTERY_SIZE, 0);
	sms.bios_port = type.is_gamegear ? 0xe0 : 0xa8;
	sms.maincpu = machine_find_device(machine, "maincpu");
	sms.control = machine_find_device(machine, "control");
	sms.vdp = machine_find_device(machine, "sms_vdp");
	sms.ym = machine_find_device(machine, "ym2413");
}

int sms_current_cartridge() { return sms.current_cartridge; }
const cartridge_slot &sms_cartridge(int slot) { return sms.slots[slot & (SMS_CART_SLOTS - 1)]; }
uint8_t sms_bios_port() { return sms.bios_port; }

/* ----- windows ----- */

void sms_map_banks(running_machine *machine)
{
	// Built in layers, each covering the one before: empty set, cartridge, BIOS, then cartridge
	// RAM. With port 0 both cartridge and BIOS are enabled and the BIOS wins wherever it has
	// windows; with 0xA8 bit 6 is clear and bit 3 set, so the cartridge shows alone.
	set_windows_from(machine, sms.none_set);
	const uint8_t port = sms.bios_port;
	if ((port & 0x80) == 0 && (port & 0x60) == 0x60)
		logerror("Switching to unsupported expansion port.\n");
	if ((port & 0xe0) == 0xc0)
		logerror("Switching to unsupported card rom port.\n");
	// A Game Gear gets its cartridge whatever bit 6 says.
	if ((port & 0x40) == 0 || sms.type.is_gamegear)
	{
		set_windows_from(machine, sms.cart_set);
		logerror("Switched in cartridge rom.\n");
	}
	if ((port & 0x08) == 0)
	{
		if (sms.type.has_bios_0400)
		{
			// This small BIOS covers window 0 alone; the cartridge pages laid down above stay
			// visible in the other windows.
			set_window(machine, 0, sms.bios_set[0]);
			logerror("Switched in 0x0400 bios.\n");
		}
		if (sms.type.has_bios_2000)
		{
			set_window(machine, 0, sms.bios_set[0]);
			set_window(machine, 1, sms.bios_set[1]);
			logerror("Switched in 0x2000 bios.\n");
		}
		if (sms.type.has_bios_full)
		{
			set_windows_from(machine, sms.bios_set);
			logerror("Switched in full bios.\n");
		}
	}
	cartridge_slot &slot = current_slot();
	if ((slot.features & FEATURE_8KB_CART_RAM) != 0 && !slot.cart_ram.empty())
	{
		// The same 8 KB appears in both upper windows. sms_cartram_w folds its offsets by the RAM
		// size to match.
		set_window(machine, 3, slot.cart_ram.data());
		set_window(machine, 4, slot.cart_ram.data());
	}
}

void sms_cartridge_banks(running_machine *)
{
	// Fills cart_set with the power-on pages and moves no window, so sms_map_banks must follow for
	// the change to show.
	cartridge_slot &slot = current_slot();
	if (slot.rom.empty())
	{
		// An empty slot borrows the empty set, which keeps null pointers out of the windows once a
		// reset has filled that set.
		std::memcpy(sms.cart_set, sms.none_set, sizeof(sms.cart_set));
		return;
	}
	uint8_t *rom = slot.rom.data();
	const uint8_t pages = slot.pages();
	sms.cart_set[0] = rom;
	sms.cart_set[1] = rom + 0x400;
	// A page the ROM lacks falls back to page 0. A 32 KB ROM has 2 pages: this entry is at 0x4000
	// and the next one at 0. Codemasters cartridges also begin with page 0 in the upper windows.
	sms.cart_set[2] = pages < 2 ? rom : rom + 0x4000;
	sms.cart_set[3] = pages <= 2 || (slot.features & FEATURE_CODEMASTERS) != 0 ? rom : rom + 0x8000;
}

/* ----- Sega paging ----- */

uint8_t sms_mapper_r(address_space *, offs_t offset) { return sms.mapper_regs[offset & 3]; }

// Stores the value, works out which page becomes visible, then updates the sets and one window, or
// the upper pair. Registers 1 to 3 record the page in the sets as well, so a later switch of the
// memory-control port brings it back.
void sms_mapper_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	const int r = int(offset & 3);
	sms.mapper_regs[r] = data;
	// The registers lie over the top of work RAM, so the value goes there too and a program
	// reading that RAM finds what it wrote.
	memory_write_byte_8le(space, 0xdffc + offs_t(r), data);

	cartridge_slot &slot = current_slot();
	const bool has_rom = !slot.rom.empty();
	const bool gg = sms.type.is_gamegear;
	// Without a ROM this is the empty set's memory, so the additions below still start from a real
	// pointer.
	uint8_t *cart = has_rom ? cart_page(data) : sms.none_set[0];
	uint8_t *bios = sms.bios != nullptr
	                    ? sms.bios + (sms.bios_page_count != 0 ? uint32_t(data % sms.bios_page_count) * 0x4000 : 0)
	                    : sms.none_set[0];

	// The cartridge rule: its page unless it is switched off or missing.
	auto cartridge_choice = [&](uint8_t **chosen) {
		// Returns false when the cartridge is not to be shown, and the caller then leaves sets and
		// windows alone. A Game Gear without a BIOS gets its page even with bit 6 set.
		if ((sms.bios_port & 0x40) != 0)
		{
			if (!(gg && sms.bios == nullptr))
				return false;
			*chosen = cart;
			return true;
		}
		if (!has_rom)
			return false;
		*chosen = cart;
		return true;
	};
	uint8_t *chosen = nullptr;
	// An enabled BIOS goes before the cartridge. If neither can be shown the function returns
	// here, with the register and its RAM copy already updated.
	if ((sms.bios_port & 0x08) == 0)
	{
		if (sms.bios != nullptr)
			chosen = bios;
		else if (!gg || !cartridge_choice(&chosen))
			return;
	}
	else if (!cartridge_choice(&chosen))
		return;

	switch (r)
	{
		case 0:
			// Register 0 controls battery RAM. 0x08 maps its first 16 KB and 0x0C the second, at
			// 0x4000 and 0x6000 for the two upper windows. With bit 3 clear the page held in
			// cart_set[3] comes back.
			if ((data & 0x08) != 0)
			{
				// Marks the slot for saving: sms_machine_stop skips a slot whose RAM was not
				// switched in.
				slot.battery_used = true;
				set_upper_windows(machine, slot.battery_ram.data() + ((data & 0x04) != 0 ? 0x4000 : 0));
			}
			else
				set_upper_windows(machine, sms.cart_set[3]);
			break;

		case 1:
			// The 0x400 skips the first 1 KB of the page. That part of the address space belongs
			// to window 0, which this register leaves alone, so the code at the reset and
			// interrupt addresses stays put.
			sms.bios_set[1] = bios + 0x400;
			sms.cart_set[1] = cart + 0x400;
			set_window(machine, 1, (gg ? cart : chosen) + 0x400);
			break;

		case 2:
			sms.bios_set[2] = bios;
			sms.cart_set[2] = cart;
			set_window(machine, 2, gg ? cart : chosen);
			break;

		case 3:
			sms.bios_set[3] = bios;
			if (gg)
				chosen = cart;
			// A Codemasters cartridge picks its upper page by writes to 8000h, so register 3 must
			// not overwrite cart_set[3]; the window is given that page instead of the one in data.
			if ((slot.features & FEATURE_CODEMASTERS) != 0)
			{
				if (chosen == cart)
					chosen = sms.cart_set[3];
			}
			else
				sms.cart_set[3] = cart;
			// While battery RAM is mapped the new page is just recorded. It appears once register
			// 0 is written with bit 3 clear.
			if ((sms.mapper_regs[0] & 0x08) == 0)
				set_upper_windows(machine, chosen);
			break;
	}
}

/* ----- writes to 8000h-BFFFh ----- */

void sms_cartram_w(address_space *space, offs_t offset, uint8_t data)
{
	cartridge_slot &slot = current_slot();
	// The order of these tests is the priority: mapped battery RAM takes the write first, so a
	// Codemasters page cannot be changed by a write to 8000h while it is in.
	if ((sms.mapper_regs[0] & 0x08) != 0)
	{
		logerror("write %02X to cartram at offset #%04X\n", data, unsigned(offset));
		// Covers the first 8 KB of the mapped half; sms_cartram2_w handles the second. With
		// register 0 at 0x0C, offset 0x0123 lands at 0x4123.
		slot.battery_ram[(offset & 0x1fff) + ((sms.mapper_regs[0] & 0x04) != 0 ? 0x4000 : 0)] = data;
	}
	else if ((slot.features & FEATURE_CODEMASTERS) != 0 && offset == 0 && !slot.rom.empty())
	{
		sms.cart_set[3] = cart_page(data);
		set_upper_windows(space->machine, sms.cart_set[3]);
	}
	else if ((slot.features & FEATURE_8KB_CART_RAM) != 0 && !slot.cart_ram.empty())
		slot.cart_ram[offset & (slot.cart_ram.size() - 1)] = data;
	else
		logerror("INVALID write %02X to cartram at offset #%04X\n", data, unsigned(offset));
}

// Writes to the A000h window. The three tests are independent, so one write can reach battery RAM
// and a cartridge feature as well.
void sms_cartram2_w(address_space *space, offs_t offset, uint8_t data)
{
	cartridge_slot &slot = current_slot();
	offset &= 0x1fff;
	if ((sms.mapper_regs[0] & 0x08) != 0)
	{
		logerror("write %02X to cartram at offset #%04X\n", data, unsigned(offset + 0x2000));
		slot.battery_ram[offset + ((sms.mapper_regs[0] & 0x04) != 0 ? 0x6000 : 0x2000)] = data;
	}
	// The page is at most 7, so the highest index is 0x1fff + 7 * 0x2000 = 0xffff. The size test
	// is what keeps this inside the vector.
	if ((slot.features & FEATURE_CODEMASTERS) != 0 && slot.cart_ram.size() >= 0x10000)
		slot.cart_ram[offset + slot.cart_ram_page * 0x2000u] = data;
	// On these cartridges the byte at A000h is the page register, and it moves both upper windows.
	if ((slot.features & FEATURE_KOREAN) != 0 && offset == 0 && !slot.rom.empty())
	{
		sms.cart_set[3] = cart_page(data);
		set_upper_windows(space->machine, sms.cart_set[3]);
	}
}

/* ----- Codemasters paging ----- */

static void sms_codemasters_page0_w(address_space *space, offs_t, uint8_t data)
{
	cartridge_slot &slot = current_slot();
	// Tested on each write because the handler is installed at reset and stays in place if another
	// cartridge is loaded later.
	if (slot.rom.empty() || (slot.features & FEATURE_CODEMASTERS) == 0)
		return;
	sms.cart_set[0] = cart_page(data);
	// Both parts move together, so the whole 16 KB changes, including the first 1 KB that Sega
	// paging leaves fixed.
	sms.cart_set[1] = sms.cart_set[0] + 0x400;
	set_window(space->machine, 0, sms.cart_set[0]);
	set_window(space->machine, 1, sms.cart_set[1]);
}

// Bit 7 decides what the byte means: a cartridge RAM page for window 4, or a ROM page for window
// 2.
static void sms_codemasters_page1_w(address_space *space, offs_t, uint8_t data)
{
	cartridge_slot &slot = current_slot();
	if (slot.rom.empty() || (slot.features & FEATURE_CODEMASTERS) == 0)
		return;
	if ((data & 0x80) != 0)
	{
		// 0x83 selects RAM page 3, at 0x6000 in the 64 KB that sms_cartridge_load gives these
		// cartridges. sms_cartram2_w uses the same page number for writes.
		slot.cart_ram_page = data & 7;
		set_window(space->machine, 4, slot.cart_ram.data() + slot.cart_ram_page * 0x2000u);
	}
	else
	{
		sms.cart_set[2] = cart_page(data);
		set_window(space->machine, 2, sms.cart_set[2]);
		// A ROM page write also ends the RAM mapping: window 4 returns to the second half of the
		// upper ROM page.
		set_window(space->machine, 4, sms.cart_set[3] + 0x2000);
	}
}

/* ----- the memory-control port ----- */

void sms_bios_w(address_space *space, offs_t, uint8_t data)
{
	// Must be stored first, since sms_map_banks takes the port value from the record.
	sms.bios_port = data;
	logerror("bios write %02x, pc: %04x\n", data,
	         unsigned(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC)));
	sms_map_banks(space->machine);
}

/* ----- cartridge loading ----- */

namespace {

bool bytes_at(const cartridge_slot &slot, uint32_t offset, const void *bytes, size_t length)
{
	// The length test comes first, so an offset past the end of a short ROM gives false instead of
	// reading outside it.
	return offset + length <= slot.rom.size() && std::memcmp(slot.rom.data() + offset, bytes, length) == 0;
}

// "cart3" gives slot 2. "cart", "cart1", numbers out of range and other tags give slot 0.
int slot_of_tag(const char *tag)
{
	if (tag[0] == 'c' && std::strncmp(tag, "cart", 4) == 0)
	{
		const int n = std::atoi(tag + 4);
		if (n >= 2 && n <= SMS_CART_SLOTS)
			return n - 1;
	}
	return 0;
}

// Returns 1, the loader's failure result, so that a caller can report and leave in one statement.
int load_failure(running_device *image, const char *message)
{
	image_set_error(image, IMAGE_ERROR_UNSPECIFIED, message);
	return 1;
}

// Light-phaser horizontal corrections by the 16 bytes at 7FF0h.
struct lphaser_header
{
	// Compared with the bytes at 7FF8h, after the "TMR SEGA" text at 7FF0h has matched.
	uint8_t tail[8];
	int offset;
};
const lphaser_header lphaser_headers[] = {
	{ { 0xff, 0xff, 0x9d, 0x99, 0x10, 0x90, 0x00, 0x40 }, 40 },
	{ { 0x19, 0x87, 0x1b, 0xc9, 0x74, 0x50, 0x00, 0x4f }, 40 },
	{ { 0x20, 0x20, 0x8a, 0x3a, 0x72, 0x50, 0x00, 0x4f }, 49 },
	{ { 0x20, 0x20, 0xfb, 0xd3, 0x06, 0x51, 0x00, 0x4f }, 47 },
	{ { 0x00, 0x00, 0xb7, 0x55, 0x74, 0x70, 0x00, 0x40 }, 44 },
	{ { 0xff, 0xff, 0x9f, 0x74, 0x34, 0x70, 0x00, 0x40 }, 53 },
};

const uint8_t codemasters_tail[16] = { 0x00, 0xba, 0x38, 0x0d, 0x00, 0xb8, 0x38, 0x0c,
	                                   0x00, 0xb6, 0x38, 0x0b, 0x00, 0xb4, 0x38, 0x0a };
const uint8_t korean_tails[2][16] = {
	{ 0x3e, 0x11, 0x32, 0x00, 0xa0, 0x78, 0xcd, 0x84, 0x85, 0x3e, 0x02, 0x32, 0x00, 0xa0, 0xc9, 0xff },
	{ 0x41, 0x48, 0x37, 0x37, 0x44, 0x37, 0x4e, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x20 },
};

// A cartridge changed while running: no window keeps the old one's memory.
void remap_if_running(running_machine *machine, const cartridge_slot &slot)
{
	// Other slots are not in the windows, and before the first reset there is nothing mapped;
	// sms_machine_reset does the mapping then.
	if (&slot == &current_slot() && sms.none_set[0] != nullptr)
	{
		// The sets must be rebuilt before mapping, as they still point into the old ROM vector.
		sms_cartridge_banks(machine);
		sms_map_banks(machine);
	}
}

bool has_word(const char *text, const char *word) { return text != nullptr && std::strstr(text, word) != nullptr; }

} // namespace

int sms_cartridge_load(running_device *image)
{
	cartridge_slot &slot = sms.slots[slot_of_tag(dynstr_text(&image->tag))];
	// the smallest cartridge is 8 KB (the header's first place, 0x1FF0)
	if (image_check_length(image, 0x2000, UINT64_MAX) != 0)
		return 1;
	// A software list entry supplies its data in memory and no extra information string; a plain
	// file supplies both through the image calls.
	const bool from_list = image_software_entry(image) != nullptr;
	const uint8_t *list_data = nullptr;
	uint64_t length;
	const char *extrainfo = nullptr;
	if (from_list)
	{
		length = image_software_region_length(image, "rom");
		list_data = image_software_region_base(image, "rom");
	}
	else
	{
		length = image_file_length(image);
		extrainfo = image_extrainfo(image);
	}

	uint32_t skip = 0;
	// Images are whole multiples of 1 KB apart from an optional 512-byte header, which shows as
	// bit 9 of the length. A file of 0x8200 bytes skips 0x200 and loads 0x8000.
	if ((length & 0x200) != 0)
	{
		skip = 0x200;
		length -= 0x200;
	}
	if (length == 0)
		return load_failure(image, "Invalid ROM image: ROM image is too small");
	// the largest image a page register reaches: 256 pages of 16 KB
	if (length > 0x400000)
		return load_failure(image, "Invalid ROM image: ROM image is too large");

	slot = cartridge_slot();
	// Rounded up to whole 16 KB pages, so that a page taken by number lies fully inside the
	// vector. A length of 0xA000 becomes 0xC000, with zeros after the data.
	slot.size = uint32_t((length + 0x3fff) & ~uint64_t(0x3fff));
	slot.rom.assign(slot.size, 0);
	slot.battery_ram.assign(SMS_BATTERY_SIZE, 0);
	if (from_list)
	{
		if (list_data == nullptr)
			return load_failure(image, "Invalid ROM image: no ROM data");
		std::memcpy(slot.rom.data(), list_data + skip, size_t(length));
	}
	else
	{
		image_file_seek(image, skip, SEEK_SET);
		if (image_file_read(image, slot.rom.data(), uint32_t(length)) != length)
		{
			// A partial ROM is not kept. The slot goes back to empty, and the remap takes the
			// windows off the vectors just released.
			slot = cartridge_slot();
			slot.battery_ram.assign(SMS_BATTERY_SIZE, 0);
			remap_if_running(image->machine, slot);
			return load_failure(image, "Unable to fully read from file");
		}
	}

	// A missing header is only logged; the cartridge still loads.
	if (length < 0x8000 || !bytes_at(slot, 0x7ff0, "TMR SEGA", 8))
		logerror("Warning loading image: sms_verify_cart failed\n");

	if (has_word(extrainfo, "CODEMASTERS"))
		slot.features |= FEATURE_CODEMASTERS;
	if (has_word(extrainfo, "KOREAN"))
		slot.features |= FEATURE_KOREAN;
	if (sms.type.is_gamegear && has_word(extrainfo, "GGSMS"))
		slot.features |= FEATURE_GGSMS;
	if (has_word(extrainfo, "93C46"))
		slot.features |= FEATURE_93C46;
	if (has_word(extrainfo, "8KB_CART_RAM"))
	{
		slot.features |= FEATURE_8KB_CART_RAM;
		slot.cart_ram.assign(0x2000, 0);
	}
	// With no information string, the features are guessed from the ROM. The length test also
	// covers the direct reads at 7FE0h to 7FEFh below.
	if (extrainfo == nullptr && length >= 0x8000)
	{
		const uint8_t *rom = slot.rom.data();
		if (((rom[0x7fe0] & 0x0f) < 10 && rom[0x7fe3] >= 0x93 && rom[0x7fe3] <= 0x95 && rom[0x7fef] == 0) ||
		    bytes_at(slot, 0x7ff0, codemasters_tail, 16))
			slot.features |= FEATURE_CODEMASTERS;
		if (bytes_at(slot, 0x7ff0, korean_tails[0], 16) || bytes_at(slot, 0x7ff0, korean_tails[1], 16))
			slot.features |= FEATURE_KOREAN;
	}
	if (sms.type.is_gamegear && !from_list)
	{
		const char *type = image_filetype(image);
		if (type != nullptr && str_cmp_nocase(type, "sms") == 0)
			slot.features |= FEATURE_GGSMS;
	}
	if ((slot.features & FEATURE_CODEMASTERS) != 0)
	{
		// Eight pages of 8 KB. This comes after the detection above because the flag can be set by
		// either the string or the ROM contents.
		slot.cart_ram.assign(0x10000, 0);
		slot.cart_ram_page = 0;
	}

	// Back to the default before the search, so a value from an earlier cartridge does not linger.
	// The header is read from the selected slot, which need not be the one being loaded.
	sms.lphaser_x_offset = 50;
	const cartridge_slot &current = current_slot();
	if ((sms.bios_port & 0x40) == 0 && current.size >= 0x8000)
		for (const lphaser_header &h : lphaser_headers)
			if (bytes_at(current, 0x7ff0, "TMR SEGA", 8) && bytes_at(current, 0x7ff8, h.tail, 8))
			{
				sms.lphaser_x_offset = h.offset;
				break;
			}

	if (bytes_at(slot, 0x13b3, "annakmn", 7) && sms.type.is_region_japan)
	{
		address_space *program = device_get_space(sms.maincpu, ADDRESS_SPACE_PROGRAM);
		// Single addresses in the cartridge area become the tablet's ports: writing 6000h chooses
		// the axis, 8000h gives the pen status and A000h the coordinate.
		memory_install_handler8(program, 0x6000, 0x6000, 0, 0, nullptr, nullptr, sms_tvdraw_axis_w,
		                        "sms_tvdraw_axis_w", 0);
		memory_install_handler8(program, 0x8000, 0x8000, 0, 0, sms_tvdraw_status_r, "sms_tvdraw_status_r", nullptr,
		                        nullptr, 0);
		memory_install_handler8(program, 0xa000, 0xa000, 0, 0, sms_tvdraw_data_r, "sms_tvdraw_data_r", nullptr,
		                        nullptr, 0);
		memory_unmap_range(program, 0xa000, 0xa000, 0, 0, 0, 1, 1);
	}

	image_battery_load(image, slot.battery_ram.data(), int(SMS_BATTERY_SIZE), 0x00);

	// Left until the features and cartridge RAM are set, because both the page choice and the
	// mapping depend on them.
	remap_if_running(image->machine, slot);
	return 0;
}

// Each slot's battery RAM goes back to its own cartridge's file, and only
// when the program switched it in.
static void sms_machine_stop(running_machine *machine)
{
	for (int s = 0; s < SMS_CART_SLOTS; s++)
	{
		cartridge_slot &slot = sms.slots[s];
		if (!slot.battery_used || slot.rom.empty())
			continue;
		char tag[8];
		// Slots count from 0 and tags from 1, the reverse of slot_of_tag.
		std::snprintf(tag, sizeof(tag), "cart%d", s + 1);
		running_device *image = machine_find_device(machine, tag);
		if (image != nullptr && image_is_mounted(image))
			image_battery_save(image, slot.battery_ram.data(), int(SMS_BATTERY_SIZE));
	}
}

/* ----- controllers ----- */

namespace {

// Cut to 32 bits on purpose: the users subtract two readings, and unsigned subtraction stays right
// over a wrap. From 0xFFFFFFF0 to 0x00000010 is 0x20 cycles.
uint32_t main_cycles() { return uint32_t(cpu_cycles_total(sms.maincpu)); }

static void lightgun_tick(running_machine *machine)
{
	const uint32_t sel = input_port_read_by_tag_or_default(machine, "CTRLSEL", 0);
	crosshair_set_screen(machine, 0, (sel & 0x0f) == 1 ? CROSSHAIR_SCREEN_ALL : nullptr);
	crosshair_set_screen(machine, 1, (sel & 0xf0) == 0x10 ? CROSSHAIR_SCREEN_ALL : nullptr);
}

// A pressed button (bit clear) with rapid fire on takes the rapid-fire level.
uint8_t rapid(uint8_t value, uint8_t bit, bool on, uint8_t state)
{
	// With the button bit 0x10 clear in 0x2F, a state of 0xff gives 0x3F (released) and a state of
	// 0 leaves 0x2F (pressed). A button that is not held passes unchanged.
	if (on && (value & bit) == 0)
		value = uint8_t((value & ~bit) | (state & bit));
	return value;
}

// Rebuilds port_dc and port_dd from the inputs. Port 1 fills bits 0-5 of port_dc; port 2 is split,
// its two low bits in bits 6-7 of port_dc and the rest in bits 0-3 of port_dd.
void sms_get_inputs(running_machine *machine)
{
	sms.port_dc = sms.port_dd = 0xff;
	const uint32_t now = main_cycles();
	// The paddle sends its position in halves. The half changes at a read that comes more than 256
	// cycles after the last change, so a program polling in a loop sees both.
	if (now - sms.paddle_last_cycles > 256)
	{
		sms.paddle_toggle = uint8_t(~sms.paddle_toggle);
		sms.paddle_last_cycles = now;
	}
	lightgun_tick(machine);

	// One hex digit per port, the low one for port 1: 0 control pad, 1 light phaser, 2 paddle, 3
	// sports pad. Other values leave the port's lines high.
	const uint32_t sel = input_port_read_by_tag_or_default(machine, "CTRLSEL", 0);
	const uint32_t rfu = input_port_read_by_tag_or_default(machine, "RFU", 0);
	const uint32_t ctrl = input_port_read_by_tag_or_default(machine, "CTRLIPT", 0xff);
	const uint8_t dc = uint8_t(input_port_read_by_tag_or_default(machine, "PORT_DC", 0xff));
	const uint8_t dd = uint8_t(input_port_read_by_tag_or_default(machine, "PORT_DD", 0xff));

	uint8_t a = 0x3f;
	switch (sel & 0x0f)
	{
		case 0:
			a = rapid(dc & 0x3f, 0x10, (rfu & 1) != 0, sms.rapid_fire_state1);
			a = rapid(a, 0x20, (rfu & 2) != 0, sms.rapid_fire_state1);
			break;
		case 1:
			// Of these six lines the phaser drives just the trigger: bit 0 of CTRLIPT moves to bit
			// 4 and the others read high.
			a = rapid(uint8_t(0x2f | ((ctrl & 0x01) << 4)), 0x10, (rfu & 1) != 0, sms.rapid_fire_state1);
			break;
		case 2:
		{
			const uint32_t v = input_port_read_by_tag_or_default(machine, "PADDLE0", 0x80);
			// Position 0xA7 reads as 0xA with bit 5 set while the toggle is 0xff, and as 7 with
			// bit 5 clear while it is 0. Bit 5 tells the program which half it has; the button
			// goes to bit 4.
			a = uint8_t(((sms.paddle_toggle != 0 ? v >> 4 : v) & 0x0f) | ((ctrl & 0x02) << 3) |
			            (sms.paddle_toggle & 0x20));
			break;
		}
		case 3:
		{
			const sports_pad &p = sms.pads[0];
			const uint8_t byte = p.data[p.phase >> 1];
			a = uint8_t(((p.phase & 1) == 0 ? byte >> 4 : byte & 0x0f) | ((ctrl & 0x0c) << 2));
			break;
		}
	}
	sms.port_dc = uint8_t((sms.port_dc & 0xc0) | (a & 0x3f));

	switch ((sel >> 4) & 0x0f)
	{
		case 0:
		{
			uint8_t b = dd & 0x0f;
			b = rapid(b, 0x04, (rfu & 4) != 0, sms.rapid_fire_state2);
			b = rapid(b, 0x08, (rfu & 8) != 0, sms.rapid_fire_state2);
			sms.port_dc = uint8_t((sms.port_dc & 0x3f) | (dc & 0xc0));
			sms.port_dd = uint8_t((sms.port_dd & 0xf0) | b);
			break;
		}
		case 1:
		{
			const uint8_t b = rapid(uint8_t(0x0b | ((ctrl & 0x10) >> 2)), 0x04, (rfu & 4) != 0, sms.rapid_fire_state2);
			sms.port_dd = uint8_t((sms.port_dd & 0xf0) | b);
			break;
		}
		case 2:
		{
			const uint32_t v = input_port_read_by_tag_or_default(machine, "PADDLE1", 0x80);
			const uint8_t n = uint8_t((sms.paddle_toggle != 0 ? v >> 4 : v) & 0x0f);
			// The four data bits straddle the two ports: for 0xA the low pair (2) gives 0x80 here
			// and the high pair (2) goes to bits 0-1 of port_dd.
			sms.port_dc = uint8_t((sms.port_dc & 0x3f) | ((n & 3) << 6));
			sms.port_dd = uint8_t((sms.port_dd & 0xf0) | (n >> 2) | ((ctrl & 0x20) >> 3) | (sms.paddle_toggle & 0x08));
			break;
		}
		case 3:
		{
			const sports_pad &p = sms.pads[1];
			const uint8_t byte = p.data[p.phase >> 1];
			const uint8_t n = (p.phase & 1) == 0 ? byte & 0x0f : byte >> 4;
			sms.port_dc = uint8_t((sms.port_dc & 0x3f) | ((n & 3) << 6));
			sms.port_dd = uint8_t((sms.port_dd & 0xf0) | (n >> 2) | ((ctrl & 0xc0) >> 4));
			break;
		}
	}
}

// The phaser aimed by the two axes: a bright pixel near the beam is a hit,
// and the first hit after a miss latches the H counter.
bool lphaser_hit(running_machine *machine, const char *x_tag, const char *y_tag)
{
	const rectangle *visible = video_screen_get_visible_area(machine->primary_screen);
	const int px = int(input_port_read_by_tag_or_default(machine, x_tag, 0x80));
	const int py = int(input_port_read_by_tag_or_default(machine, y_tag, 0x80));
	// Axis values 0 to 255 are scaled over the visible area, so both ends of the range land
	// exactly on its edges.
	const int x = visible->min_x + (visible->max_x - visible->min_x) * px / 255;
	const int y = visible->min_y + (visible->max_y - visible->min_y) * py / 255;
	// Too dark a reading is a miss, and it re-arms the latch for the next pass of the beam.
	if (sms_vdp_check_lightgun(sms.vdp, x, y, 60, 5) < 127)
	{
		sms.lphaser_latched = false;
		return false;
	}
	if (!sms.lphaser_latched)
	{
		sms.lphaser_latched = true;
		// The H counter advances once per two pixels. With the default correction of 50, x = 120
		// gives (120 + 50 - 46) / 2 = 62.
		sms_vdp_set_hcounter(sms.vdp, uint8_t(((x + sms.lphaser_x_offset - 46) / 2) & 0xff));
	}
	return true;
}

// The H counter at the beam: from the CPU cycles left until the line's
// last column.
void latch_hcounter(running_machine *machine)
{
	running_device *screen = machine->primary_screen;
	const int width = video_screen_get_width(screen);
	int64_t c = 0;
	const int32_t hpos = video_screen_get_hpos(screen);
	// At or beyond the last column c stays 0, because the time to that column would then refer to
	// a later line.
	if (hpos < width - 1)
	{
		const attotime until = video_screen_get_time_until_pos(screen, video_screen_get_vpos(screen), width - 1);
		c = int64_t(cpu_attotime_to_cycles(sms.maincpu, until));
	}
	// c = 0 gives 590 >> 2 = 147 and c = 100 gives 290 >> 2 = 72. Early in the line the sum is
	// negative and the mask wraps it: c = 228 gives -94 >> 2 = -24, read as 0xE8.
	sms_vdp_set_hcounter(sms.vdp, uint8_t(((590 - 3 * c) >> 2) & 0xff));
}

void sports_pad_step(running_machine *machine, int port, uint8_t th)
{
	const uint32_t sel = input_port_read_by_tag_or_default(machine, "CTRLSEL", 0);
	if (((sel >> (4 * port)) & 0x0f) != 3)
		return;
	sports_pad &p = sms.pads[port];
	// A write that leaves the level as it was is no step, so rewriting the same control value does
	// not lose a nibble.
	if (th == p.last_th)
		return;
	p.last_th = th;
	const uint32_t now = main_cycles();
	// A long pause between changes starts a new reading. Both axes are sampled together at that
	// moment, so the four nibbles belong to one position.
	if (now - p.last_time > (port == 0 ? 512u : 2048u))
	{
		// The increment below turns this 3 into 0, the first nibble.
		p.phase = 3;
		p.data[0] = uint8_t(input_port_read_by_tag_or_default(machine, port == 0 ? "SPORT0" : "SPORT2", 0));
		p.data[1] = uint8_t(input_port_read_by_tag_or_default(machine, port == 0 ? "SPORT1" : "SPORT3", 0));
	}
	p.last_time = now;
	p.phase = (p.phase + 1) & 3;
}

TIMER_CALLBACK(lightgun_tick_callback) { lightgun_tick(machine); }

TIMER_CALLBACK(rapid_fire_callback)
{
	sms.rapid_fire_state1 ^= 0xff;
	sms.rapid_fire_state2 ^= 0xff;
}

} // namespace

uint8_t sms_input_port_0_r(address_space *space, offs_t)
{
	// With the I/O bit set the controllers are off the bus and the port reads all ones.
	if ((sms.bios_port & 0x04) != 0)
		return 0xff;
	sms_get_inputs(space->machine);
	return sms.port_dc;
}

uint8_t sms_input_port_1_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	if ((sms.bios_port & 0x04) != 0)
		return 0xff;
	sms_get_inputs(machine);
	// The console's reset button takes bit 4, which the controllers do not use.
	uint8_t value = uint8_t((sms.port_dd & ~0x10) | ((input_port_read_by_tag_or_default(machine, "RESET", 0xff) & 1) << 4));
	const uint32_t sel = input_port_read_by_tag_or_default(machine, "CTRLSEL", 0);
	// With bit 1 or bit 3 set, a TH line is an input and a phaser hit can pull bit 6 or bit 7 low.
	// Otherwise the program reads back the levels it wrote.
	if ((sms.io_control & 0x0a) != 0)
	{
		if ((sms.io_control & 0x02) != 0 && (sel & 0x0f) == 1 && lphaser_hit(machine, "LPHASER0", "LPHASER1"))
			value &= ~0x40;
		if ((sms.io_control & 0x08) != 0 && (sel & 0xf0) == 0x10 && lphaser_hit(machine, "LPHASER2", "LPHASER3"))
			value &= ~0x80;
	}
	else
	{
		// Control bits 7 and 5 come back as bits 7 and 6. Writing 0x20 reads as 0x40, or as 0x80
		// on a Japanese machine, where both are inverted; programs tell the region by this.
		uint8_t th = uint8_t((sms.io_control & 0x80) | ((sms.io_control & 0x20) << 1));
		if (sms.type.is_region_japan)
			th ^= 0xc0;
		value = uint8_t((value & 0x3f) | th);
	}
	return value;
}

void sms_io_control_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	if ((data & 0x08) != 0)
	{
		// Only a change from low to high latches the counter; holding the bit high does nothing
		// more.
		if ((data & 0x80) != 0 && (sms.io_control & 0x80) == 0)
			latch_hcounter(machine);
		sports_pad_step(machine, 0, (data >> 5) & 1);
	}
	if ((data & 0x02) != 0)
	{
		if ((data & 0x20) != 0 && (sms.io_control & 0x20) == 0)
			latch_hcounter(machine);
		sports_pad_step(machine, 1, (data >> 7) & 1);
	}
	// Stored last, because the edge tests above compare the new value with the previous one.
	sms.io_control = data;
}

uint8_t sms_count_r(address_space *, offs_t offset)
{
	return (offset & 1) != 0 ? sms_vdp_hcount_latch_r(sms.vdp) : sms_vdp_vcount_r(sms.vdp);
}

/* ----- the FM unit ----- */

uint8_t sms_fm_detect_r(address_space *space, offs_t offset)
{
	// On a machine without the FM unit the address acts as the first controller port.
	return sms.type.has_fm ? sms.fm_detect : sms_input_port_0_r(space, offset);
}

void sms_fm_detect_w(address_space *, offs_t, uint8_t data)
{
	// A program finds the unit by writing this bit and reading it back, so the other bits are
	// dropped.
	if (sms.type.has_fm)
		sms.fm_detect = data & 1;
}

void sms_ym2413_register_port_0_w(address_space *, offs_t, uint8_t data)
{
	if (sms.type.has_fm && sms.ym != nullptr)
		ym2413_w(sms.ym, 0, data & 0x3f);
}

void sms_ym2413_data_port_0_w(address_space *, offs_t offset, uint8_t data)
{
	if (!sms.type.has_fm || sms.ym == nullptr)
		return;
	logerror("data_port_0_w %x %x\n", unsigned(offset), data);
	ym2413_w(sms.ym, 1, data);
}

/* ----- SegaScope, drawing tablet, Game Gear ports ----- */

uint8_t sms_sscope_r(address_space *, offs_t) { return sms.sscope_state; }
void sms_sscope_w(address_space *, offs_t, uint8_t data) { sms.sscope_state = data; }

void sms_tvdraw_axis_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	const bool on = (input_port_read_by_tag_or_default(machine, "TVDRAW", 0) & 1) != 0;
	// Bit 0 picks the axis, 1 for X and 0 for Y, and the value is sampled now for
	// sms_tvdraw_data_r to return. X is held within 4 to 251, Y is raised by 32, and with the pen
	// off the tablet either one reads 0x80.
	if ((data & 1) != 0)
	{
		uint32_t x = input_port_read_by_tag_or_default(machine, "TVDRAW_X", 0x80);
		x = x < 4 ? 4 : x > 251 ? 251 : x;
		sms.tvdraw_data = on ? uint8_t(x) : 0x80;
	}
	else
		sms.tvdraw_data = on ? uint8_t(input_port_read_by_tag_or_default(machine, "TVDRAW_Y", 0x60) + 32) : 0x80;
}

uint8_t sms_tvdraw_status_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	if ((input_port_read_by_tag_or_default(machine, "TVDRAW", 0) & 1) != 0)
		return uint8_t(input_port_read_by_tag_or_default(machine, "TVDRAW_PEN", 0));
	return 1;
}

uint8_t sms_tvdraw_data_r(address_space *, offs_t) { return sms.tvdraw_data; }

uint8_t gg_input_port_2_r(address_space *space, offs_t)
{
	const uint32_t start = input_port_read_by_tag_or_default(space->machine, "START", 0x80);
	// Bit 7 is the START button, low when pressed; bit 6 is 0 on a Japanese machine and 1
	// elsewhere.
	return uint8_t((start & 0x80) | (sms.type.is_region_japan ? 0 : 0x40));
}

uint8_t gg_sio_r(address_space *, offs_t offset)
{
	// Five plain storage bytes: a write has no effect beyond what a later read returns.
	const int r = int(offset % 5);
	logerror("*** read SIO register #%d\n", r + 1);
	return sms.gg_sio[r];
}

void gg_sio_w(address_space *, offs_t offset, uint8_t data)
{
	const int r = int(offset % 5);
	logerror("*** write %02X to SIO register #%d\n", data, r + 1);
	sms.gg_sio[r] = data;
}

/* ----- video chip callbacks ----- */

void sms_int_callback(running_machine *machine, int state)
{
	// On a store unit, bit 0 of the control register gives the interrupt to the control CPU;
	// elsewhere the first CPU gets it.
	running_device *cpu = sms.type.is_store && (sms.store_control & 1) != 0 && sms.control != nullptr
	                          ? sms.control
	                          : machine->firstcpu;
	cpu_queue_input_line(cpu, INPUT_LINE_IRQ0, state != 0 ? ASSERT_LINE : CLEAR_LINE);
}

void sms_pause_callback(running_machine *machine)
{
	uint32_t value;
	if (sms.type.is_gamegear)
	{
		// START acts as the pause button only for a Master System cartridge in a Game Gear. Native
		// programs read it through gg_input_port_2_r.
		if ((current_slot().features & FEATURE_GGSMS) == 0)
			return;
		value = input_port_read_by_tag_or_default(machine, "START", 0x80);
	}
	else
		value = input_port_read_by_tag_or_default(machine, "PAUSE", 0x80);
	// Bit 7 set means released, which arms the next press.
	if ((value & 0x80) != 0)
	{
		sms.paused = false;
		return;
	}
	// An NMI on the press alone: while the button stays down, later calls find paused set and send
	// nothing.
	if (!sms.paused)
		cpu_queue_input_line(machine->firstcpu, NMI_LINE, PULSE_LINE);
	sms.paused = true;
}

/* ----- start and reset ----- */

void sms_machine_start(running_machine *machine)
{
	add_exit_callback(machine, sms_machine_stop);
	// Flips the rapid-fire levels every tenth of a second, so a held button goes through five
	// presses a second.
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 10), nullptr, 0, rapid_fire_callback,
	                  __FILE__, __LINE__, "rapid_fire_callback");
	timer_call_once(machine, attotime_make(0, 0), nullptr, 0, lightgun_tick_callback, __FILE__, __LINE__,
	                "lightgun_tick");
}

// Rebuilds the memory map and clears the input state. The page sets need a strict order: the empty
// set first, then cartridge and BIOS, and the mapping last. Battery RAM and the loaded ROMs are
// left alone.
void sms_machine_reset(running_machine *machine)
{
	address_space *program = device_get_space(sms.maincpu, ADDRESS_SPACE_PROGRAM);

	// I/O
	sms.io_control = 0xff;
	if (sms.type.has_fm)
		sms.fm_detect = 1;
	const uint8_t sio[5] = { 0x7f, 0xff, 0x00, 0xff, 0x00 };
	std::memcpy(sms.gg_sio, sio, sizeof(sio));
	sms.store_control = 0;

	// memory
	sms.bios_port = 0;
	cartridge_slot &slot = current_slot();
	if (!slot.rom.empty() && (slot.features & FEATURE_CODEMASTERS) != 0)
	{
		memory_install_handler8(program, 0x0000, 0x0000, 0, 0, nullptr, nullptr, sms_codemasters_page0_w,
		                        "sms_codemasters_page0_w", 0);
		memory_install_handler8(program, 0x4000, 0x4000, 0, 0, nullptr, nullptr, sms_codemasters_page1_w,
		                        "sms_codemasters_page1_w", 0);
	}
	if ((slot.features & FEATURE_GGSMS) != 0 && sms.vdp != nullptr)
		sms_vdp_set_ggsmsmode(sms.vdp, 1);
	std::memset(sms.mapper_regs, 0, sizeof(sms.mapper_regs));

	uint8_t *none = memory_region_base(machine, "maincpu");
	// All three sets start from the same memory, so entries not replaced below still point
	// somewhere real.
	for (int w = 0; w < 4; w++)
		sms.none_set[w] = sms.cart_set[w] = sms.bios_set[w] = none;
	sms.bios = memory_region_base(machine, "user1");
	sms.bios_page_count = uint8_t(memory_region_size(machine, "user1") / 0x4000);
	// Must follow the loop above, because an empty slot copies the empty set.
	sms_cartridge_banks(machine);
	// A region whose first byte is 0 counts as having no BIOS image.
	if (sms.bios != nullptr && sms.bios[0] != 0)
	{
		sms.bios_set[0] = sms.bios;
		sms.bios_set[1] = sms.bios + 0x400;
		// Pages beyond the end of a small BIOS fall back to page 0, as for a small cartridge.
		sms.bios_set[2] = sms.bios_page_count < 2 ? sms.bios : sms.bios + 0x4000;
		sms.bios_set[3] = sms.bios_page_count < 3 ? sms.bios : sms.bios + 0x8000;
	}
	else
	{
		sms.bios = nullptr;
		sms.bios_page_count = 0;
		// Switches the BIOS off, so sms_map_banks does not map a missing one and sms_mapper_w goes
		// on to the cartridge.
		sms.bios_port |= 0x08;
	}
	sms_map_banks(machine);

	sms.rapid_fire_state1 = sms.rapid_fire_state2 = 0;
	sms.paddle_toggle = 0;
	sms.paddle_last_cycles = 0;
	sms.pads[0] = sports_pad();
	sms.pads[1] = sports_pad();
	sms.lphaser_latched = false;
	sms.sscope_state = 0;
	sms.tvdraw_data = 0;
	sms.paused = false;

	// the store unit's main CPU waits for its control program
	if (sms.type.is_store)
	{
		// This bank follows cart_set[2], so sms_store_cart_select_w sets it again after changing
		// the cartridge.
		memory_set_bankptr(machine, "bank10", sms.cart_set[2] + 0x2000);
		cpu_queue_input_line(sms.maincpu, RESET_LINE, ASSERT_LINE);
	}
}

/* ----- screens ----- */

uint32_t sms_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	sms_vdp_update(sms.vdp != nullptr ? sms.vdp : machine_find_device(screen->machine, "sms_vdp"), bitmap, cliprect);
	return 0;
}

uint32_t sms_sscope_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	const bool left = screen == machine_find_device(machine, "left_lcd");
	const bool right = screen == machine_find_device(machine, "right_lcd");
	if (left || right)
	{
		const bool on = (input_port_read_by_tag_or_default(machine, "SEGASCOPE", 0) & 1) != 0;
		// Bit 0 of the SegaScope register picks the open shutter: 1 shows the left eye, 0 the
		// right. The other screen is filled with black, and with the glasses off both are.
		const bool shown = on && ((sms.sscope_state & 1) != 0) == left;
		if (!shown)
		{
			bitmap_fill_rect(bitmap, cliprect, 0xff000000);
			return 0;
		}
	}
	return sms_video_update(screen, bitmap, cliprect);
}

/* ----- the store display unit ----- */

uint8_t sms_store_control_r(address_space *, offs_t) { return sms.store_control; }

void sms_store_control_w(address_space *space, offs_t, uint8_t data)
{
	logerror("0x%04X: sms_store_control write 0x%02X\n",
	         unsigned(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC)), data);
	// held in reset while bit 1 is clear; released, it starts at 0000h
	cpu_queue_input_line(sms.maincpu, RESET_LINE, (data & 0x02) != 0 ? CLEAR_LINE : ASSERT_LINE);
	// Kept for sms_int_callback, which looks at bit 0 at the next interrupt.
	sms.store_control = data;
}

uint8_t sms_store_cart_select_r(address_space *, offs_t) { return 0xff; }

void sms_store_cart_select_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	const int slot = data >> 4;
	// The high digit is the slot and bit 3 means a card. 0x20 selects cartridge slot 2; 0x28 is
	// just logged, and the cartridge selected before stays.
	if ((data & 0x08) != 0)
		logerror("switching in part of %s slot #%d\n", "card", slot);
	else
	{
		logerror("switching in part of %s slot #%d\n", "cartridge", slot);
		sms.current_cartridge = slot;
	}
	// The page set is rebuilt for the new slot first, since both the bank pointer and the window
	// mapping below are taken from it. Pages the program had chosen on the old cartridge are
	// dropped.
	sms_cartridge_banks(machine);
	memory_set_bankptr(machine, "bank10", sms.cart_set[2] + 0x2000);
	sms_map_banks(machine);
}

uint8_t sms_store_select1(address_space *, offs_t) { return 0xff; }
uint8_t sms_store_select2(address_space *, offs_t) { return 0xff; }
