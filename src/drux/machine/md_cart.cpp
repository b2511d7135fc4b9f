// md_cart.cpp - Mega Drive, Pico and 32X cartridges.
//
// All cartridge data in region "maincpu" is 16-bit words in host order: the
// byte the 68000 reads at even address a sits at a + 1. Bank switching is a
// copy into the cartridge space, which the 68000 reads straight from the
// region.
#include "drux/machine/md_cart.h"

#include "drux/image.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/machine.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Turns a cartridge file into host-order words at the start of region "maincpu" and emulates bank
// switching and save RAM on it. megadrive_cart_load reads the raw file into a load area, converts
// it, keeps an untouched copy, then detects the board kind and save RAM; megadrive_cart_reset lays
// out the kind's starting map and installs its register handlers. Those handlers switch banks by
// copying over the cartridge space. These steps share the single state below, and detection must
// run before layout, which can overwrite the header. The 32X loader fills three regions and leaves
// that state alone.
md_cart_state cart;

constexpr uint32_t SMD_HEADER = 512;
constexpr uint32_t SMD_BLOCK = 0x4000;
constexpr uint32_t SMD_BLOCKS = 320;
constexpr uint32_t PLAIN_MOVE = 0x502000;
constexpr uint32_t CART_SPACE = 0x400000;
constexpr uint32_t MAX_32X_IMAGE = 0x400000;

void swap_pairs(uint8_t *p, uint32_t length)
{
	for (uint32_t i = 0; i + 1 < length; i += 2)
	{
		const uint8_t t = p[i];
		p[i] = p[i + 1];
		p[i + 1] = t;
	}
}

// n raw file bytes at file offset f; bytes past the end of the file never match.
bool file_has(const uint8_t *raw, uint32_t length, uint32_t f, const char *text, uint32_t n)
{
	return f + n <= length && std::memcmp(raw + f, text, n) == 0;
}

bool file_is_smd(const uint8_t *raw, uint32_t length)
{
	// Looks for the header text at image address 0x100 while still interleaved. After a 512-byte
	// file header, each block holds its odd bytes first and its even bytes 0x2000 later: image
	// byte 0x100 is at 0x200 + 0x2000 + 0x80 = 0x2280, and byte 0x101 at 0x280. The length test
	// covers the highest index, 0x2281.
	auto at4 = [&](char a, char b, char c, char d) {
		return length >= 0x2282 && raw[0x2280] == a && raw[0x280] == b && raw[0x2281] == c && raw[0x281] == d;
	};
	return at4('S', 'E', 'G', 'A') ||
	       file_has(raw, length, 0x2F0, "UZ(-01  ", 8) ||
	       at4(' ', 'S', 'E', 'G') ||
	       file_has(raw, length, 0x2F0, "OL R-AEAL", 9) ||
	       file_has(raw, length, 0x2F3, "optrEtranet", 11) ||
	       file_has(raw, length, 0x300, "\x3C\x00\x00\x3C", 4) ||
	       file_has(raw, length, 0x290, "OEARC   ", 8) ||
	       file_has(raw, length, 0x6908, " NTEBDKN", 8) ||
	       file_has(raw, length, 0x4C0, "so fCXP", 7) ||
	       file_has(raw, length, 0x290, "sio-Wyo ", 8) ||
	       file_has(raw, length, 0x288, "SS  CAL ", 8) ||
	       file_has(raw, length, 0x3848, "SG NEPIE", 8) ||
	       file_has(raw, length, 0x207, "\x1C\x0A\xB8\x0A", 4) ||
	       file_has(raw, length, 0x1EBE, "@TTI>", 5);
}

// Here the first half of the file holds the odd image bytes, so file bytes 0x80, 0x81 and 0x82 are
// image bytes 0x101, 0x103 and 0x105: the E and A of "SEGA" and the first letter of a following
// word such as "GENESIS" or "MEGA".
bool file_is_split(const uint8_t *raw, uint32_t length)
{
	return length > 0x82 && raw[0x80] == 'E' && raw[0x81] == 'A' && (raw[0x82] == 'G' || raw[0x82] == 'M');
}

uint16_t word_at(const uint8_t *rom, uint32_t offset)
{
	uint16_t w;
	std::memcpy(&w, rom + offset, 2);
	return w;
}

// A 32-bit value as the 68000 reads it.
uint32_t long_at(const uint8_t *rom, uint32_t offset)
{
	return uint32_t(word_at(rom, offset)) << 16 | word_at(rom, offset + 2);
}

// Offsets count from the start of the region and are not checked, so callers must keep them in
// range. memmove allows the two areas to overlap.
void copy(uint32_t dst, uint32_t src, uint32_t n) { std::memmove(cart.rom + dst, cart.rom + src, n); }

uint32_t sram_size() { return uint32_t(cart.sram_end) + 1 - uint32_t(cart.sram_start); }

void install_write(address_space *space, offs_t start, offs_t end, space_write16_handler handler, const char *name)
{
	memory_install_handler16(space, start, end, 0, 0, nullptr, nullptr, handler, name, 0);
}

address_space *program_space(running_machine *machine)
{
	return device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
}

// Realtec: n = size x 128 KB from the bank area at the selected 128 KB bank,
// to 0 and again to n. The source wraps within the 512 KB image copy and the
// target stays inside the cartridge space.
void realtec_copy()
{
	const uint32_t n = uint32_t(cart.realtec_bank_size) * 0x20000;
	for (uint32_t part = 0; part < 2; part++)
		for (uint32_t done = 0; done < n; done += 0x20000)
		{
			const uint32_t dst = part * n + done;
			if (dst >= CART_SPACE)
				break;
			// Bank 3 is followed by bank 0: with size 2 and address 3, banks 3 and 0 go to 0 and
			// 0x20000, then again to 0x40000 and 0x60000.
			const uint32_t bank = (cart.realtec_bank_addr + done / 0x20000) & 3;
			copy(dst, MD_CART_BANK_AREA + bank * 0x20000, 0x20000);
		}
}

} // anonymous namespace

md_cart_state *md_cart_get_state() { return &cart; }

void md_cart_clear()
{
	// Freed before the state is replaced, which would lose the pointer. The contents are not saved
	// here; megadrive_cart_unload is what writes them out.
	delete[] cart.sram;
	cart = md_cart_state();
	// -1 means no usable cartridge; layout and the reset set-up do nothing while it stands.
	cart.rom_length = -1;
	// No 16-bit write equals -1, so the first bank write gets past the repeat check.
	cart.ssf2_last_offset = -1;
	cart.ssf2_last_data = -1;
}

// Returns 0 for a match, as memcmp does. The byte at a 68000 address sits at that address ^ 1, so
// ref is written in 68000 order. Odd offsets or lengths, and lengths of 64 or more, count as no
// match.
int megadrive_cart_match(const uint8_t *rom, uint32_t offset, const uint8_t *ref, int n)
{
	if (n < 0 || n >= 64 || (n & 1) || (offset & 1))
		return 1;
	for (int i = 0; i < n; i++)
		if (rom[(offset + uint32_t(i)) ^ 1] != ref[i])
			return 1;
	return 0;
}

bool megadrive_cart_convert(md_cart_state *state, uint32_t length)
{
	uint8_t *rom = state->rom;
	const uint8_t *raw = rom + MD_CART_LOAD_AREA;
	// Stays -1 on each failure below, so a refused image is not laid out.
	state->rom_length = -1;
	if (length == 0 || length > MD_CART_MAX_FILE)
	{
		logerror("cartridge image of 0x%x bytes refused: it must hold 1 to 0x%x bytes\n", length, MD_CART_MAX_FILE);
		return false;
	}

	uint32_t rom_length;
	if (file_is_smd(raw, length))
	{
		if (length <= SMD_HEADER)
		{
			logerror("SMD image of 0x%x bytes has no data after its header\n", length);
			return false;
		}
		// a block's output overlaps its own input, so each goes through a copy
		std::vector<uint8_t> block(SMD_BLOCK);
		for (uint32_t k = 0; k < SMD_BLOCKS; k++)
		{
			std::memcpy(block.data(), raw + SMD_HEADER + k * SMD_BLOCK, SMD_BLOCK);
			uint8_t *out = rom + k * SMD_BLOCK;
			for (uint32_t i = 0; i < SMD_BLOCK / 2; i++)
			{
				// The second half of the block supplies the even addresses, the first half the odd
				// ones. The result is in 68000 byte order until swap_pairs turns it into host
				// words.
				out[2 * i] = block[SMD_BLOCK / 2 + i];
				out[2 * i + 1] = block[i];
			}
		}
		swap_pairs(rom, length);
		rom_length = length - SMD_HEADER;
	}
	else if (file_is_split(raw, length))
	{
		// The halves are read from a copy, so output written into the region cannot overwrite
		// input still to be read. nothrow turns a failed allocation into a refused load instead of
		// an exception.
		uint8_t *copy = new (std::nothrow) uint8_t[length];
		if (copy == nullptr)
		{
			logerror("Memory allocation failed reading roms!\n");
			return false;
		}
		std::memcpy(copy, raw, length);
		const uint32_t half = length / 2;
		for (uint32_t k = 0; k < half; k++)
		{
			rom[2 * k] = copy[half + k];
			rom[2 * k + 1] = copy[k];
		}
		delete[] copy;
		swap_pairs(rom, length);
		rom_length = length;
	}
	else
	{
		for (uint32_t i = 0; i < PLAIN_MOVE; i += 2)
		{
			const uint8_t even = rom[MD_CART_LOAD_AREA + i];
			rom[i] = rom[MD_CART_LOAD_AREA + i + 1];
			rom[i + 1] = even;
		}
		rom_length = length;
	}
	if (rom_length > MD_CART_PRISTINE_SIZE)
	{
		logerror("cartridge image of 0x%x bytes refused: more than the 0x%x bytes of cartridge data\n", rom_length,
		         MD_CART_PRISTINE_SIZE);
		return false;
	}
	// Taken before any layout or bank copy changes the start of the region; the layouts use it as
	// their source, so they can be repeated at each reset.
	std::memcpy(rom + MD_CART_PRISTINE, rom, MD_CART_PRISTINE_SIZE);
	state->rom_length = int32_t(rom_length);
	return true;
}

// The exact image length and a byte string must both fit. The loop runs to the end, so a later
// match replaces an earlier one: a 0x400000-byte image that passes a radica test and the
// MD_CART_MULTI_4MB test ends as the latter. The same string at 0x220 means MD_CART_L3ALT_3MB or
// MD_CART_L3ALT depending on the length.
int megadrive_cart_detect_kind(const md_cart_state *state)
{
	struct test
	{
		int32_t length;
		uint32_t offset;
		const char *bytes;
		int n;
		int kind;
	};
	static const test tests[] = {
		{0x500000, 0x120, "SUPER STREET FIGHTER2 ", 22, MD_CART_SSF2},
		{0x400000, 0x3C031C, "\x4E\xD0\x30\x39\x00\xA1", 6, MD_CART_RADICA},
		{0x400000, 0x3F031C, "\x4E\xD0\x30\x39\x00\xA1", 6, MD_CART_RADICA},
		{0x400000, 0x1E700, "\x13\xC0\x00\xA1\x30\x38", 6, MD_CART_MULTI_4MB},
		{0x300000, 0x220, "\x48\xE7\xFF\xFE\x52\x79", 6, MD_CART_L3ALT_3MB},
		{0x200000, 0x18C6, "\x0C\x01\x00\x30\x66\xE4", 6, MD_CART_L3ALT},
		{0x200000, 0x220, "\x48\xE7\xFF\xFE\x52\x79", 6, MD_CART_L3ALT},
		{0x200000, 0x674E, "\x19\x7C\x00\x01\x00\x00", 6, MD_CART_KAIJU},
		{0x200000, 0x1780, "\xB6\x16\x66\x00\x00\x4A", 6, MD_CART_CHIFI3},
		{0x200000, 0x17BB2, "\x22\x3C\x00\xA1\x30\x00", 6, MD_CART_MULTI_2MB},
		{0x080000, 0x7E30E, "SEGA", 4, MD_CART_REALTEC},
		{0x080000, 0x7E100, "SEGA", 4, MD_CART_REALTEC},
		{0x080000, 0x7E1E6, "SEGA", 4, MD_CART_REALTEC},
	};
	int kind = MD_CART_PLAIN;
	bool radica = false;
	for (const test &t : tests)
	{
		if (t.length != state->rom_length)
			continue;
		if (t.kind == MD_CART_RADICA && radica)
			continue;   // the second radica offset is only the fallback
		if (megadrive_cart_match(state->rom, t.offset, reinterpret_cast<const uint8_t *>(t.bytes), t.n) == 0)
		{
			kind = t.kind;
			radica = radica || t.kind == MD_CART_RADICA;
		}
	}
	return kind;
}

bool megadrive_cart_detect_sram(md_cart_state *state)
{
	md_cart_state &s = *state;
	delete[] s.sram;
	s.sram = nullptr;
	s.sram_start = s.sram_end = 0;
	s.serial_eeprom = 0;
	bool detected = false;
	if (megadrive_cart_match(s.rom, 0x1B0, reinterpret_cast<const uint8_t *>("RA"), 2) == 0)
	{
		// Header addresses are widened to 64 bits so that the sums and differences below cannot
		// overflow, even with garbage values.
		int64_t start = int32_t(long_at(s.rom, 0x1B4));
		int64_t end = int32_t(long_at(s.rom, 0x1B8));
		// Three cases: a reversed range, or one spanning over 0xFFFF, is replaced by a 64 KB
		// window from its start; a span above 1 is used as given; a span of 0 or 1 means a serial
		// EEPROM. For 0x200001 to 0x203FFF the span is 0x3FFE, and the rounding below gives
		// 0x200000 to 0x203FFF, 0x4000 bytes.
		if (end < start || end - start > 0xFFFF)
		{
			end = start + 0xFFFF;
			detected = true;
		}
		else if (end - start > 1)
			detected = true;
		else
			s.serial_eeprom = 1;
		// An even start and an odd inclusive end make a whole number of 16-bit words.
		if (start & 1)
			start--;
		if (!(end & 1))
			end++;
		s.sram_start = int32_t(start);
		s.sram_end = int32_t(end);
	}
	else
	{
		// Without a header entry a default 64 KB window is still set, for a program that switches
		// save RAM on itself, though the result stays false.
		s.sram_start = 0x200000;
		s.sram_end = 0x20FFFF;
	}
	// Points into the region at the window's place in the 4 MB space; genesis_sram_read falls back
	// to it while save RAM is off.
	s.cart_sram = s.rom + (uint32_t(s.sram_start) & 0x3FFFFF);
	if (s.serial_eeprom)
	{
		const uint16_t erased = 0xFF00;
		if (word_at(s.cart_sram, 0) == 0xFFFF)
			std::memcpy(s.cart_sram, &erased, 2);
	}
	if (detected)
		logerror("SRAM detected from header: starting location %X - SRAM Length %X\n", unsigned(s.sram_start),
		         unsigned(s.sram_end) + 1 - unsigned(s.sram_start));
	return detected;
}

int megadrive_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	md_cart_state &s = cart;
	s.rom_length = -1;
	s.rom = memory_region_base(machine, "maincpu");
	s.image = image;
	if (s.rom == nullptr || memory_region_size(machine, "maincpu") < MD_CART_REGION_SIZE)
	{
		logerror("cartridge: region \"maincpu\" is missing or too small\n");
		return 1;
	}

	// the smallest image holds the vectors and the header (0x200 bytes)
	if (image_check_length(image, 0x200, UINT64_MAX) != 0)
		return 1;
	const bool listed = image_software_entry(image) != nullptr;
	const uint64_t length = listed ? image_software_region_length(image, "rom") : image_file_length(image);
	if (length == 0 || length > MD_CART_MAX_FILE)
	{
		logerror("cartridge image of 0x%llx bytes refused: it must hold 1 to 0x%x bytes\n",
		         static_cast<unsigned long long>(length), MD_CART_MAX_FILE);
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Invalid cartridge image size");
		return 1;
	}
	if (listed)
		std::memcpy(s.rom + MD_CART_LOAD_AREA, image_software_region_base(image, "rom"), size_t(length));
	else if (image_file_read(image, s.rom + MD_CART_LOAD_AREA, uint32_t(length)) != length)
	{
		logerror("cartridge image could not be read\n");
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Error reading the cartridge image");
		return 1;
	}
	logerror("image length = 0x%x\n", unsigned(length));

	if (!megadrive_cart_convert(&s, uint32_t(length)))
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Invalid cartridge image");
		return 1;
	}
	s.kind = megadrive_cart_detect_kind(&s);
	logerror("cart type: %d\n", s.kind);
	megadrive_cart_detect_sram(&s);
	// the 68000 takes its vectors before the reset set-up runs: a kind whose
	// layout moves them (Realtec boots from its last 8 KB) shows it already
	megadrive_cart_layout();
	return 0;
}

void megadrive_cart_unload(running_device *image)
{
	// Save RAM is allocated on first use, so a null pointer means there is nothing to write out.
	if (cart.sram == nullptr)
		return;
	image_battery_save(image, cart.sram, int(sram_size()));
	delete[] cart.sram;
	cart.sram = nullptr;
}

void megadrive_sram_alloc(running_machine *)
{
	const uint32_t size = sram_size();
	cart.sram = new uint16_t[size / 2];
	if (cart.image != nullptr)
		image_battery_load(cart.image, cart.sram, int(size), 0x00);
	else
		std::memset(cart.sram, 0, size);
	std::memcpy(cart.cart_sram, cart.sram, size);
}

void megadrive_sram_install(running_machine *machine)
{
	const offs_t start = offs_t(cart.sram_start) & 0x3FFFFF;
	memory_install_handler16(program_space(machine), start, start + sram_size() - 1, 0, 0, genesis_sram_read,
	                         "genesis_sram_read", genesis_sram_write, "genesis_sram_write", 0);
	cart.sram_handlers_installed = 1;
}

void megadrive_cart_layout()
{
	md_cart_state &s = cart;
	if (s.rom == nullptr || s.rom_length < 0)
		return;
	const uint32_t image = MD_CART_PRISTINE;
	const uint32_t bank = MD_CART_BANK_AREA;
	switch (s.kind)
	{
		case MD_CART_SSF2:
			copy(0x800000, image + 0x400000, 0x100000);
			copy(0x400000, image, 0x400000);
			copy(0x000000, image, 0x400000);
			break;
		case MD_CART_L3ALT:
			copy(0x000000, image, 0x200000);
			copy(0x200000, image, 0x200000);
			break;
		case MD_CART_L3ALT_3MB:
			copy(0x000000, image, 0x300000);
			copy(0x300000, image, 0x100000);
			break;
		case MD_CART_RADICA:
			// The image stands twice in a row, so a 4 MB bank copy that begins part-way into the
			// first runs on into the second.
			copy(0x400000, image, 0x400000);
			copy(0x800000, image, 0x400000);
			copy(0x000000, image, 0x400000);
			break;
		case MD_CART_KAIJU:
		case MD_CART_CHIFI3:
			copy(0x400000, image, 0x200000);
			copy(0x600000, image, 0x200000);
			copy(0x000000, image, 0x200000);
			break;
		case MD_CART_REALTEC:
			s.realtec_bank_size = 0;
			s.realtec_bank_addr = 0;
			s.realtec_old_bank_addr = 0xFFFF;
			copy(bank, image, 0x80000);
			// The last 8 KB of the image, from 0x7E000, repeat 512 times, so the boot code is seen
			// at each 8 KB step.
			for (uint32_t a = 0; a < CART_SPACE; a += 0x2000)
				copy(a, image + 0x7E000, 0x2000);
			break;
		case MD_CART_MULTI_4MB:
			copy(bank, image, 0x400000);
			break;
		case MD_CART_MULTI_2MB:
			copy(bank, image, 0x200000);
			break;
		default:
			break;
	}
}

void megadrive_cart_reset(running_machine *machine)
{
	md_cart_state &s = cart;
	s.sram_handlers_installed = s.sram_readonly = s.sram_enabled = 0;
	if (s.rom == nullptr || s.rom_length < 0)
		return;
	megadrive_cart_layout();
	address_space *space = program_space(machine);
	switch (s.kind)
	{
		case MD_CART_SSF2:
			install_write(space, 0xA130F0, 0xA130FF, genesis_ssf2_bank_w, "genesis_ssf2_bank_w");
			break;
		case MD_CART_L3ALT:
		case MD_CART_L3ALT_3MB:
			install_write(space, 0x700000, 0x7FFFFF, g_l3alt_bank_w, "g_l3alt_bank_w");
			break;
		case MD_CART_RADICA:
			// This board switches on reads, so a read handler is installed. The 0x80 bytes are 64
			// words, giving offsets 0 to 0x3F.
			memory_install_handler16(space, 0xA13000, 0xA1307F, 0, 0, radica_bank_select, "radica_bank_select",
			                         nullptr, nullptr, 0);
			break;
		case MD_CART_KAIJU:
			install_write(space, 0x700000, 0x7FFFFF, g_kaiju_bank_w, "g_kaiju_bank_w");
			break;
		case MD_CART_CHIFI3:
			install_write(space, 0x600000, 0x6FFFFF, g_chifi3_bank_w, "g_chifi3_bank_w");
			break;
		case MD_CART_REALTEC:
			install_write(space, 0x400000, 0x400001, realtec_400000_w, "realtec_400000_w");
			install_write(space, 0x402000, 0x402001, realtec_402000_w, "realtec_402000_w");
			install_write(space, 0x404000, 0x404001, realtec_404000_w, "realtec_404000_w");
			break;
		case MD_CART_MULTI_4MB:
		case MD_CART_MULTI_2MB:
			install_write(space, 0xA13000, 0xA13039, s19in1_bank, "s19in1_bank");
			break;
		default:
			break;
	}

	if (s.serial_eeprom)
		return;
	// Save RAM is on from the start if the image ends below it. A 0x300000-byte image overlaps a
	// window at 0x200000, so save RAM there stays off until the program writes the toggle.
	if (s.rom_length < s.sram_start)
		s.sram_enabled = 1;
	install_write(space, 0xA130F0, 0xA130F1, genesis_sram_toggle, "genesis_sram_toggle");
	if (s.sram_enabled)
		megadrive_sram_install(machine);
}

int megadrive_32x_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	// the smallest image holds the vectors and the header (0x200 bytes)
	if (image_check_length(image, 0x200, UINT64_MAX) != 0)
		return 1;
	const bool listed = image_software_entry(image) != nullptr;
	const uint64_t length = listed ? image_software_region_length(image, "rom") : image_file_length(image);
	uint8_t *gamecart = memory_region_base(machine, "gamecart");
	uint8_t *gamecart_sh2 = memory_region_base(machine, "gamecart_sh2");
	uint8_t *maincpu = memory_region_base(machine, "maincpu");
	// in whole 32-bit words, so the padded image fits too
	uint64_t room = MAX_32X_IMAGE;
	for (const char *tag : {"gamecart", "gamecart_sh2", "maincpu"})
		if (memory_region_size(machine, tag) < room)
			room = memory_region_size(machine, tag) & ~3u;
	if (gamecart == nullptr || gamecart_sh2 == nullptr || maincpu == nullptr || length == 0 || length > room)
	{
		logerror("32X cartridge image of 0x%llx bytes refused: it must hold 1 to 0x%llx bytes\n",
		         static_cast<unsigned long long>(length), static_cast<unsigned long long>(room));
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Invalid 32X cartridge image size");
		return 1;
	}
	// padded to whole 32-bit words so the reordering never reads past the data
	std::vector<uint8_t> data((length + 3) & ~uint64_t(3), 0);
	if (listed)
		std::memcpy(data.data(), image_software_region_base(image, "rom"), size_t(length));
	else if (image_file_read(image, data.data(), uint32_t(length)) != length)
	{
		logerror("32X cartridge image could not be read\n");
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Error reading the cartridge image");
		return 1;
	}
	// whole words: a last partial word keeps its bytes in their lanes
	const uint32_t n = uint32_t(data.size());
	for (uint32_t i = 0; i < n; i += 2)
	{
		gamecart[i] = data[i + 1];
		gamecart[i + 1] = data[i];
	}
	// Each 32-bit word is reversed: 11 22 33 44 becomes 44 33 22 11, while the loops before and
	// after swap within 16 bits and give 22 11 44 33.
	for (uint32_t i = 0; i < n; i += 4)
		for (uint32_t b = 0; b < 4; b++)
			gamecart_sh2[i + b] = data[i + 3 - b];
	// Starts at 0x100, so the first 256 bytes of the region keep what they held.
	for (uint32_t i = 0x100; i < n; i += 2)
	{
		maincpu[i] = data[i + 1];
		maincpu[i + 1] = data[i];
	}
	return 0;
}

int genesis_cart_load(running_device *image) { return megadrive_cart_load(image); }
void genesis_cart_unload(running_device *image) { megadrive_cart_unload(image); }
void genesis_cart_mapper_reset(running_machine *machine) { megadrive_cart_reset(machine); }
int genesis_32x_cart_load(running_device *image) { return megadrive_32x_cart_load(image); }

/* ----- registers ----- */

void genesis_ssf2_bank_w(address_space *, offs_t offset, uint16_t data, uint16_t)
{
	// Skips the 512 KB copy if the same value goes to the same register twice running.
	if (int32_t(offset) == cart.ssf2_last_offset && int32_t(data) == cart.ssf2_last_data)
		return;
	cart.ssf2_last_offset = int32_t(offset);
	cart.ssf2_last_data = int32_t(data);
	if (offset == 0)
	{
		if (data == 2)
			copy(0, MD_CART_BANK_AREA, 0x80000);
		return;
	}
	// The offset counts words and picks a 512 KB slot: offset 3 with data 9 copies from 0x480000
	// in the bank area to 0x180000.
	if (offset < 8)
		copy(offset * 0x80000, MD_CART_BANK_AREA + (data & 0xF) * 0x80000, 0x80000);
}

void g_l3alt_bank_w(address_space *, offs_t offset, uint16_t data, uint16_t)
{
	if (offset & 7)
	{
		std::printf("unk bank w\n");
		return;
	}
	// the page number wraps within the image
	const uint32_t pages = (uint32_t(cart.rom_length) + 0x7FFF) / 0x8000;
	// A 0x200000-byte image has 64 pages of 32 KB, so data 65 selects page 1.
	const uint32_t page = pages != 0 ? data % pages : 0;
	copy(0, MD_CART_PRISTINE + page * 0x8000, 0x8000);
}

void g_kaiju_bank_w(address_space *, offs_t, uint16_t data, uint16_t)
{
	copy(0, MD_CART_BANK_AREA + (data & 0x7F) * 0x8000, 0x8000);
}

// Value 0 restores the first 1 MB in order; the three known values show one 64 KB bank sixteen
// times over that 1 MB; other values are logged and change nothing.
void g_chifi3_bank_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	int source = -1;
	switch (data)
	{
		case 0xF100: source = 1; break;
		case 0xD300: source = 3; break;
		case 0xD700: source = 7; break;
		case 0:
			for (uint32_t i = 0; i < 16; i++)
				copy(i * 0x10000, MD_CART_BANK_AREA + i * 0x10000, 0x10000);
			return;
		default:
			logerror("%06x chifi3, bankw? %04x %04x\n",
			         space != nullptr ? unsigned(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC)) : 0u,
			         unsigned(offset), unsigned(data));
			return;
	}
	for (uint32_t i = 0; i < 16; i++)
		copy(i * 0x10000, MD_CART_BANK_AREA + uint32_t(source) * 0x10000, 0x10000);
}

void realtec_402000_w(address_space *, offs_t, uint16_t data, uint16_t)
{
	// Sets the size and returns to bank 0 but copies nothing; that is left to a later write to
	// 0x400000 or 0x404000.
	cart.realtec_bank_addr = 0;
	cart.realtec_bank_size = (data >> 8) & 0x1F;
}

void realtec_400000_w(address_space *, offs_t, uint16_t data, uint16_t)
{
	cart.realtec_old_bank_addr = cart.realtec_bank_addr;
	// Data bits 9 to 11 become address bits 3 to 5, and address bits 0 to 2 stay. The copy runs
	// even if the address is unchanged.
	cart.realtec_bank_addr = uint16_t((cart.realtec_bank_addr & 7) | ((data >> 6) & 0x38));
	realtec_copy();
}

void realtec_404000_w(address_space *, offs_t, uint16_t data, uint16_t)
{
	cart.realtec_old_bank_addr = cart.realtec_bank_addr;
	cart.realtec_bank_addr = uint16_t((cart.realtec_bank_addr & 0xF8) | ((data >> 8) & 3));
	if (cart.realtec_bank_addr != cart.realtec_old_bank_addr)
		realtec_copy();
}

void s19in1_bank(address_space *, offs_t offset, uint16_t, uint16_t)
{
	// The address written selects the bank, and the data is ignored. The last register, offset
	// 0x1C, starts at 0x380000 in the bank area, so its 512 KB end at 4 MB.
	copy(0, MD_CART_BANK_AREA + offset * 0x20000, 0x80000);
}

uint16_t radica_bank_select(address_space *, offs_t offset, uint16_t)
{
	copy(0, MD_CART_BANK_AREA + (offset & 0x3F) * 0x10000, 0x400000);
	return 0;
}

/* ----- SRAM ----- */

void genesis_sram_toggle(address_space *space, offs_t, uint16_t data, uint16_t)
{
	cart.sram_enabled = data & 1;
	cart.sram_readonly = (data >> 1) & 1;
	// Switching off leaves the handlers in place; they test sram_enabled on each access.
	if (cart.sram_enabled && !cart.sram_handlers_installed)
		megadrive_sram_install(space->machine);
}

uint16_t genesis_sram_read(address_space *space, offs_t offset, uint16_t)
{
	if (!cart.sram_enabled)
		return word_at(cart.cart_sram, 2 * offset);
	if (cart.sram == nullptr)
		megadrive_sram_alloc(space->machine);
	return cart.sram[offset];
}

void genesis_sram_write(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	if (!cart.sram_enabled)
		return;
	if (cart.sram == nullptr)
		megadrive_sram_alloc(space->machine);
	if (!cart.sram_readonly)
		cart.sram[offset] = data;
}
