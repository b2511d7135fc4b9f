// intv.cpp - the Intellivision's RAM handlers, VBLANK interrupt, reset and
// cartridge loader, and the Keyboard Component's dual-port RAM.
#include "drux/drivers/intv.h"

#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "emu/cpu/cp1610/cp1610.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/timer.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

// GRAM holds 512 single bytes. Reads go straight to this array, while writes go through
// `intv_gram_w`, which also keeps the two change marks below. Code that stores here directly has
// to set those marks itself.
uint8_t intv_gram[512];
// Summary mark: nonzero when at least one entry of the map below was set, so one test can tell
// whether the 512 entries need a scan.
uint8_t intv_gram_dirty;
uint8_t intv_gram_dirty_map[512];
uint8_t intv_ram8[0xf0];
uint16_t intv_ram16[0x160];
int intv_sr1_int_pending;
// The 16-bit and 8-bit handlers index these same words, so a byte stored from the 8-bit side is
// the low half of the word the 16-bit side reads.
static uint16_t intvkbd_dualport_words[0x4000];
uint16_t *intvkbd_dualport_ram = intvkbd_dualport_words;

/* ----- RAM ----- */

uint16_t intv_ram8_r(address_space *, offs_t offset, uint16_t) { return intv_ram8[offset]; }
// Cells are 8 bits wide, so the upper half of the bus word is dropped: writing 0x1234 reads back
// as 0x0034.
void intv_ram8_w(address_space *, offs_t offset, uint16_t data, uint16_t) { intv_ram8[offset] = uint8_t(data); }
uint16_t intv_ram16_r(address_space *, offs_t offset, uint16_t) { return intv_ram16[offset]; }
void intv_ram16_w(address_space *, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	// Only bits set in `mem_mask` change: 0x1234 written over 0xABCD with mask 0x00FF leaves
	// 0xAB34.
	intv_ram16[offset] = uint16_t((intv_ram16[offset] & ~mem_mask) | (data & mem_mask));
}
uint16_t intv_gram_r(address_space *, offs_t offset, uint16_t) { return intv_gram[offset]; }
void intv_gram_w(address_space *, offs_t offset, uint16_t data, uint16_t)
{
	intv_gram[offset] = uint8_t(data);
	// Both marks are set even when the byte written equals the old one.
	intv_gram_dirty = 1;
	intv_gram_dirty_map[offset] = 1;
}

/* ----- the Keyboard Component's shared RAM ----- */

uint16_t intvkbd_dualport16_r(address_space *, offs_t offset, uint16_t) { return intvkbd_dualport_ram[offset]; }

void intvkbd_dualport16_w(address_space *, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	uint16_t &w = intvkbd_dualport_ram[offset];
	w = uint16_t((w & ~mem_mask) | (data & mem_mask));
}

uint8_t intvkbd_dualport8_lsb_r(address_space *, offs_t offset) { return uint8_t(intvkbd_dualport_ram[offset]); }

void intvkbd_dualport8_lsb_w(address_space *, offs_t offset, uint8_t data)
{
	uint16_t &w = intvkbd_dualport_ram[offset];
	// The upper half belongs to the 16-bit side and is kept: 0x12 written over 0xABCD gives
	// 0xAB12.
	w = uint16_t((w & 0xff00) | data);
}

/* ----- interrupt and reset ----- */

static void intv_interrupt_complete(running_machine *machine, void *, int32_t)
{
	cpu_queue_input_line(machine_find_device(machine, "maincpu"), CP1610_INT_INTRM, CLEAR_LINE);
}

// Raises INTRM and arms a one-shot timer whose callback, `intv_interrupt_complete`, lowers it
// again. The pulse is counted in cycles of the interrupted CPU, so its length in time follows that
// CPU's clock.
void intv_interrupt(running_device *device)
{
	running_machine *machine = device->machine;
	cpu_queue_input_line(device, CP1610_INT_INTRM, ASSERT_LINE);
	intv_sr1_int_pending = 1;
	timer_call_once(machine, cpu_cycles_to_attotime(device, 3791), nullptr, 0, intv_interrupt_complete, __FILE__,
	                __LINE__, "intv_interrupt_complete");
	intv_stic_screenrefresh(machine);
}

void intv_machine_reset(running_machine *machine)
{
	running_device *cpu = machine_find_device(machine, "maincpu");
	cpu_configure_line_vector(cpu, CP1610_RESET, 0x1000);
	cpu_configure_line_vector(cpu, CP1610_INT_INTRM, 0x1004);
	// Both interrupt inputs share the handler address 0x1004, four words past the reset address.
	cpu_configure_line_vector(cpu, CP1610_INT_INTR, 0x1004);
	// R7 is the CP1610's program counter, so it gets the same address as the reset vector.
	cpu_write_register(cpu, CPUINFO_REGISTER + CP1610_R7, 0x1000);
}

/* ----- cartridge loader ----- */

namespace {

// Reads the file's words one by one, refusing to go past its end.
struct word_reader
{
	const uint8_t *data;
	// `at` never passes `length`, because each advance follows a successful `bytes` check. The
	// unsigned subtraction in `bytes` relies on this.
	size_t length, at;
	bool short_file;

	// Only tests that n bytes remain; the caller moves `at`.
	bool bytes(size_t n)
	{
		if (length - at < n)
		{
			short_file = true;
			return false;
		}
		return true;
	}
	// Returns an int so that the end of the file (-1) stays distinct from a data byte of 0xFF
	// (255).
	int byte()
	{
		if (!bytes(1))
			return -1;
		return data[at++];
	}
	bool load(uint16_t *region, uint32_t start, uint32_t words)
	{
		// The whole block is checked before the first word is stored, so a short block changes
		// nothing in the region. Words are stored high byte first, 12 34 becoming 0x1234, and
		// addresses wrap at 0x10000.
		if (!bytes(size_t(words) * 2))
			return false;
		for (uint32_t i = 0; i < words; i++, at += 2)
			region[(start + i) & 0xffff] = uint16_t(data[at] << 8 | data[at + 1]);
		return true;
	}
};

bool same_nocase(const char *a, const char *b)
{
	for (; *a != 0 && *b != 0; a++, b++)
		if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
			return false;
	// The loop stops at the first terminator, so the strings match only if both end there: "ro"
	// against "rom" compares 0 with 'm' and fails.
	return *a == *b;
}

// A .rom file: the A8 byte, the segment count and its check, the segments,
// then a table of ROM_FILE_TABLE bytes.
constexpr size_t ROM_FILE_TABLE = 50;
constexpr uint64_t ROM_FILE_SMALLEST = 3 + ROM_FILE_TABLE;

int refuse_short(size_t length)
{
	logerror("intv: file of %zu bytes is shorter than the words it declares; not loaded\n", length);
	return 1;
}

} // namespace

// Returns 0 when loaded and 1 when refused. `region` must hold 0x10000 words. The extension is
// tried first, then the hash-file numbers, and the plain layout takes what is left.
int intv_load_words(const uint8_t *data, size_t length, const char *ext, const char *extrainfo, uint16_t *region)
{
	word_reader in = { data, length, 0, false };
	if (ext != nullptr && same_nocase(ext, "rom"))
	{
		const int header = in.byte();
		if (header != 0xa8)
		{
			if (header >= 0)
				logerror("intv: .rom file without its 0xA8 header\n");
			return header < 0 ? refuse_short(length) : 1;
		}
		// The two declarators are evaluated left to right, so the count is the earlier byte.
		const int count = in.byte(), check = in.byte();
		if (count < 0 || check < 0)
			return refuse_short(length);
		// The check byte is the count's complement: 3 segments need 0xFC.
		if (uint8_t(~count) != check)
		{
			logerror("intv: .rom segment count 0x%02x fails its check byte 0x%02x\n", count, check);
			return 1;
		}
		// decode into a copy first: a refused file leaves the region alone
		std::vector<uint16_t> words(region, region + 0x10000);
		for (int i = 0; i < count; i++)
		{
			const int s = in.byte(), e = in.byte();
			if (s < 0 || e < 0)
				return refuse_short(length);
			// The two bytes are the high halves of the first and last address. 0x50 and 0x6F give
			// 0x5000 to 0x6FFF, which is 0x2000 words or 0x4000 file bytes.
			const uint32_t first = uint32_t(s) << 8, last = (uint32_t(e) << 8) + 0xff;
			if (last < first)
			{
				logerror("intv: .rom segment %d ends (0x%04x) before it starts (0x%04x)\n", i, last, first);
				return 1;
			}
			// Two more bytes follow each segment's words; they must be present but are skipped
			// unread.
			if (!in.load(words.data(), first, last - first + 1) || !in.bytes(2))
				return refuse_short(length);
			in.at += 2;
		}
		if (!in.bytes(ROM_FILE_TABLE))
			return refuse_short(length);
		std::memcpy(region, words.data(), 0x10000 * sizeof(uint16_t));
		return 0;
	}
	if (extrainfo != nullptr)
	{
		int mapper = 0, segment[4] = {}, ram = 0, extra = 0;
		if (std::sscanf(extrainfo, "%d %d %d %d %d %d %d", &mapper, &segment[0], &segment[1], &segment[2], &segment[3],
		                &ram, &extra) == 7)
		{
			if (mapper != 0)
				logerror("Bankswitch not yet implemented! \n");
			if (ram != 0)
				logerror("RAM banks not yet implemented! \n");
			if (extra & 2)
				logerror("Intellivoice support not yet implemented! \n");
			if (extra & 1)
			{
				logerror("ECS support is only partial\n");
				logerror("(even with the intvkbd driver)! \n");
			}
			std::vector<uint16_t> words(region, region + 0x10000);
			for (int v : segment)
			{
				// The high nibble gives the address and the low nibble the size in 0x800-word
				// units: 82 (0x52) loads 0x1000 words at 0x5000. High nibble 4 starts at 0x4800,
				// and a zero entry loads nothing.
				const uint32_t start = (v & 0xf0) == 0x40 ? 0x4800 : uint32_t(v & 0xf0) << 8;
				if (!in.load(words.data(), start, uint32_t(v & 0x0f) * 0x800))
					return refuse_short(length);
			}
			std::memcpy(region, words.data(), 0x10000 * sizeof(uint16_t));
			return 0;
		}
		logerror("intv: hash-file information \"%s\" is not seven numbers; loaded as a plain file\n", extrainfo);
	}
	// a plain file: up to 0x2000 words at 5000
	const size_t words = length / 2 < 0x2000 ? length / 2 : 0x2000;
	if (length != 0x4000)
		logerror("intv: plain file of %zu bytes; %zu words loaded at 5000\n", length, words);
	// This cannot run short, since `words` is at most half of `length`; an odd last byte is left
	// out.
	in.load(region, 0x5000, uint32_t(words));
	return 0;
}

// Collects the cartridge's bytes from the software list's "rom" region or from the image file,
// then hands them to `intv_load_words`. A nonzero result means the load failed.
int intv_load_rom_file(running_device *image)
{
	// a .rom file has at least its header and table; a plain file is a ROM
	const char *ext = image_filetype(image);
	const bool rom_file = ext != nullptr && same_nocase(ext, "rom");
	if (image_check_length(image, rom_file ? ROM_FILE_SMALLEST : CARTSLOT_SMALLEST_ROM, UINT64_MAX) != 0)
		return 1;
	uint16_t *region = reinterpret_cast<uint16_t *>(memory_region_base(image->machine, "maincpu"));
	std::vector<uint8_t> file;
	if (image_software_entry(image) != nullptr)
	{
		const uint8_t *data = image_software_region_base(image, "rom");
		if (data != nullptr)
			file.assign(data, data + image_software_region_length(image, "rom"));
	}
	else
	{
		file.resize(size_t(image_file_length(image)));
		image_file_seek(image, 0, SEEK_SET);
		if (!file.empty() && image_file_read(image, file.data(), uint32_t(file.size())) != file.size())
		{
			image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to read the cartridge");
			return 1;
		}
	}
	if (intv_load_words(file.data(), file.size(), image_filetype(image), image_extrainfo(image), region) != 0)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Not a valid Intellivision cartridge (see the log)");
		return 1;
	}
	return 0;
}

int intv_cart_load(running_device *image) { return intv_load_rom_file(image); }

int intvkbd_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	if (std::strcmp(dynstr_text(&image->tag), "cart1") == 0)
	{
		// 4800 reads FFFF unless the file loads there; a refused file leaves it
		uint16_t &word = reinterpret_cast<uint16_t *>(memory_region_base(machine, "maincpu"))[0x4800];
		// The old word is saved because the marker must be in place before the load, which may
		// overwrite it.
		const uint16_t before = word;
		word = 0xffff;
		if (intv_load_rom_file(image) != 0)
		{
			word = before;
			return 1;
		}
		return 0;
	}
	if (std::strcmp(dynstr_text(&image->tag), "cart2") == 0)
	{
		if (image_check_length(image, CARTSLOT_SMALLEST_ROM, UINT64_MAX) != 0)
			return 1;
		uint8_t *rom = memory_region_base(machine, "keyboard");
		image_file_seek(image, 0, SEEK_SET);
		// The image lands at 0xE000 to 0xFFFF of the keyboard region; bytes past the first 0x2000
		// are not read.
		image_file_read(image, rom + 0xe000, 0x2000);
	}
	return 0;
}
