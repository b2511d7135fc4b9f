// ti99_cart.cpp - the TI-99 cartridge port: the multi-cartridge extender,
// the cartridge boards, packages and single-file dumps.
#include "ti99_cart.h"

#include "drux/devices/multcart.h"
#include "drux/image.h"
#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/machine.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Emulates the cartridge port with an eight-slot extender. A cartridge is either a package, whose
// sockets and board type go into a slot record, or a single-file dump placed in the console's own
// memory regions. Accesses to the GROM port select the active slot, and the ROM/RAM window and CRU
// calls then work on that slot through its board's rules. Dumps bypass the boards and are used
// only while no package is loaded. All state lives in the extender device's token, so its start
// must run before any load or access.
constexpr int SLOTS = 8;
// One bank fills the whole 8 KiB cartridge window at 0x6000.
constexpr int BANK_SIZE = 0x2000;

// The values index board_device_names and the type names in board_by_type, so all three must keep
// the same order.
enum board_kind { PCB_NONE, PCB_STD, PCB_PAGED, PCB_MINIMEM, PCB_SUPER, PCB_MBX, PCB_PAGED379I, PCB_PAGEDCRU, PCB_COUNT };

// board_of compares these strings with the name a board device reports, and pcb_info reports them
// from this same table. An entry must stay unique.
const char *const board_device_names[PCB_COUNT] = {
	"TI99 empty cartridge", "TI99 standard cartridge pcb", "TI99 paged cartridge pcb", "TI99 MiniMemory cartridge pcb",
	"TI99 SuperSpace cartridge pcb", "TI99 MBX cartridge pcb", "TI99 paged379i cartridge pcb", "TI99 pagedcru cartridge pcb" };

// Letters of the single-file dumps, in the order of the legacy indexes.
const char legacy_letters[] = "gcdmb";
// These values index legacy_letters, legacy_places, legacy_slot and legacy_length alike.
enum { LEG_G, LEG_C, LEG_D, LEG_M, LEG_B };

// The data pointers are borrowed, from an open package or, for a "g" dump, from a memory region;
// nothing here frees them. A record must be cleared before its package is closed.
struct slot_record
{
	int      board;          // board_kind; PCB_NONE when the slot is empty
	bool     in_use;
	uint8_t *grom;
	uint32_t grom_size;
	uint8_t *rom;
	uint32_t rom_size;
	uint8_t *rom2;
	uint32_t rom2_size;
	uint8_t *ram;
	uint32_t ram_size;
	// Current 8 KiB bank. For the slot of a "d" dump, 1 shows "d" in the window and 0 shows "c".
	int      bank;
};

struct multicart_state
{
	slot_record slot[SLOTS];
	// Taken from the GROM base without a range check, so it can reach 255; users must test it
	// against SLOTS, as window_slot does.
	int         active_slot;
	int         fixed_slot;       // -1 automatic
	int         highest_slot;     // highest slot number loaded (1-based), 0 none
	int         legacy_count;
	int         multicart_count;
	// Slot that holds each dump letter, -1 when that letter is not loaded.
	int         legacy_slot[5];
	int         legacy_length[5];
	uint16_t    grom_address;
	uint8_t     grom_buffer;
	// False when the next access to the address port concerns the high byte, true for the low
	// byte. Reads and writes share it.
	bool        address_toggle;
	// Selects the TI-99/8 offsets in legacy_places.
	bool        byte_bus;
};

multicart_state *get_state(running_device *device)
{
	return static_cast<multicart_state *>(device->token);
}

running_device *multicart_of(running_device *image)
{
	return machine_find_device(image->machine, "ti99_multicart");
}

int slot_index_of(running_device *image)
{
	const char *tag = dynstr_text(&image->tag);
	const size_t n = std::strlen(tag);
	// The last character of the tag counts from 1: a tag ending in 3 gives index 2, and one
	// without a digit gives 0. A final 0 or 9 gives -1 or 8, which the load and unload calls
	// reject.
	return n > 0 && std::isdigit(static_cast<unsigned char>(tag[n - 1])) ? tag[n - 1] - '1' : 0;
}

void charge(running_device *device, int cycles)
{
	running_device *cpu = device->machine->firstcpu;
	if (cpu != nullptr)
		cpu_adjust_remaining_cycles(cpu, -cycles);
}

bool package_mode(const multicart_state *mc)
{
	// True also with nothing loaded, so an empty port takes the package path and reads 0. One
	// package is enough to hide every loaded dump from the port.
	return mc->legacy_count == 0 || mc->multicart_count > 0;
}

// The slot the last GROM base chose, or slot 0 with one cartridge in
// automatic mode; -1 beyond the eight slots.
int window_slot(const multicart_state *mc)
{
	int s = mc->active_slot;
	// highest_slot is 1-based, so 1 means that only the first slot holds a package. That cartridge
	// then answers whatever GROM base was used last.
	if (mc->fixed_slot == -1 && mc->highest_slot == 1)
		s = 0;
	return s >= 0 && s < SLOTS ? s : -1;
}

// A byte of a banked area; a bank beyond the data wraps to the banks
// present, and a byte past the data reads 0.
inline uint32_t banked_offset(uint32_t size, int bank, uint32_t o)
{
	if (bank == 0)
		return o;
	// The size must not be 0 here, or the modulo would divide by zero; both callers test for it. A
	// partial bank counts as a whole one: 0x6000 bytes make 3 banks, so bank 4 wraps to bank 1 and
	// o = 0x10 gives 0x2010.
	const uint32_t banks = (size + BANK_SIZE - 1) / BANK_SIZE;
	return (uint32_t(bank) % banks) * BANK_SIZE + o;
}

uint8_t banked_byte(const uint8_t *data, uint32_t size, int bank, uint32_t o)
{
	if (data == nullptr || size == 0)
		return 0;
	const uint32_t at = banked_offset(size, bank, o);
	// Wrapping the bank is not enough when the last bank is partial. With 0x3000 bytes, bank 1 at
	// o = 0x1800 gives 0x3800, past the data, and reads 0.
	return at < size ? data[at] : 0;
}

uint8_t *banked_ptr(uint8_t *data, uint32_t size, int bank, uint32_t o)
{
	if (data == nullptr || size == 0)
		return nullptr;
	const uint32_t at = banked_offset(size, bank, o);
	return at < size ? data + at : nullptr;
}

uint8_t board_read(const slot_record &s, uint32_t o)
{
	switch (s.board)
	{
		case PCB_STD: return banked_byte(s.rom, s.rom_size, 0, o);
		// The two halves of this board are separate ROM sockets, so each is read as bank 0 of its
		// own data.
		case PCB_PAGED: return s.bank == 0 ? banked_byte(s.rom, s.rom_size, 0, o) : banked_byte(s.rom2, s.rom2_size, 0, o);
		case PCB_MINIMEM:
			// ROM fills the lower 4 KiB of the window and RAM the upper 4 KiB, with RAM offsets
			// restarting at 0.
			return o < 0x1000 ? banked_byte(s.rom, s.rom_size, 0, o) : banked_byte(s.ram, s.ram_size, 0, o - 0x1000);
		case PCB_SUPER: return banked_byte(s.ram, s.ram_size, s.bank, o);
		case PCB_MBX:
			// RAM covers 0x6C00-0x6FFD. The two bytes after it belong to the bank register on
			// writes, but reads there come from the banked ROM.
			if (o >= 0x0c00 && o <= 0x0ffd)
				return banked_byte(s.ram, s.ram_size, 0, o - 0x0c00);
			return banked_byte(s.rom, s.rom_size, s.bank, o);
		case PCB_PAGED379I:
		case PCB_PAGEDCRU: return banked_byte(s.rom, s.rom_size, s.bank, o);
		default: return 0;
	}
}

void rom_write_ignored(uint32_t address)
{
	logerror("Write access to cartridge ROM at address %04x ignored", address);
}

void ram_write(uint8_t *data, uint32_t size, int bank, uint32_t o, uint8_t value, uint32_t address)
{
	uint8_t *p = banked_ptr(data, size, bank, o);
	// A write past the end of existing RAM is dropped without a log entry; only a cartridge with
	// no RAM at all is reported.
	if (p != nullptr)
		*p = value;
	else if (data == nullptr)
		logerror("No cartridge RAM at address %04x", address);
}

int paged379i_mask(uint32_t size)
{
	// Number of banks less one, rounded to a power of two: up to 16 KiB gives 2 banks, up to 32
	// KiB gives 4, anything larger gives 8. If the ROM is smaller than that, banked_offset wraps
	// the excess.
	return size <= 16384 ? 1 : size <= 32768 ? 3 : 7;
}

// One byte written at o; word is set for the word form (one log, one bank
// select per word).
void board_write(slot_record &s, uint32_t o, uint8_t data)
{
	const uint32_t address = 0x6000 + o;
	switch (s.board)
	{
		case PCB_STD: rom_write_ignored(address); break;
		// The address selects the ROM and the data is ignored: a write to 0x6000 selects the
		// first, one to 0x6002 the second.
		case PCB_PAGED: s.bank = (o >> 1) & 1; break;
		case PCB_MINIMEM:
			if (o < 0x1000)
				rom_write_ignored(address);
			else
				ram_write(s.ram, s.ram_size, 0, o - 0x1000, data, address);
			break;
		case PCB_SUPER: ram_write(s.ram, s.ram_size, s.bank, o, data, address); break;
		case PCB_MBX:
			if (o >= 0x0c00 && o <= 0x0ffd)
				ram_write(s.ram, s.ram_size, 0, o - 0x0c00, data, address);
			else if (o == 0x0ffe || o == 0x0fff)
				s.bank = data & 1;
			break;
		// The bank comes from inverted address bits 1-3, so 0x6000 selects the highest bank and
		// 0x600E bank 0. With a 32 KiB ROM, 0x6002 gives (1 ^ 7) & 3 = 2.
		case PCB_PAGED379I: s.bank = (((o >> 1) & 7) ^ 7) & paged379i_mask(s.rom_size); break;
		default: break;
	}
}

void board_word_write(slot_record &s, uint32_t w, uint16_t data, uint16_t mem_mask)
{
	// w counts words while the board rules use byte offsets.
	const uint32_t o = w * 2;
	switch (s.board)
	{
		case PCB_STD: rom_write_ignored(0x6000 + o); return;
		case PCB_MINIMEM:
			if (o < 0x1000)
			{
				rom_write_ignored(0x6000 + o);
				return;
			}
			break;
		case PCB_MBX:
			// Handled as a word because only the high byte sets the bank. Split into two bytes,
			// the low byte at 0x0fff would be written second and overwrite the choice.
			if (o == 0x0ffe)
			{
				if (mem_mask & 0xff00)
					s.bank = (data >> 8) & 1;
				return;
			}
			break;
		// Only the address matters on these boards, so one call with dummy data makes the single
		// bank select.
		case PCB_PAGED:
		case PCB_PAGED379I:
			board_write(s, o, 0);
			return;
		default: break;
	}
	// The high half of the word is the even address, so it goes to o and the low half to o + 1. A
	// half that is masked out is not written.
	if (mem_mask & 0xff00)
		board_write(s, o, uint8_t(data >> 8));
	if (mem_mask & 0x00ff)
		board_write(s, o + 1, uint8_t(data));
}

uint8_t board_cru_read(const slot_record &s, offs_t offset)
{
	if (s.board != PCB_SUPER && s.board != PCB_PAGEDCRU)
		return 0;
	uint8_t reply = 0;
	for (int i = 0; i < 8; i++)
	{
		const int b = int(offset) * 8 + i;
		// Each bank owns two CRU bits, 1-2 for bank 0, 3-4 for bank 1 and so on. With bank 1
		// selected, offset 0 returns 0x18. The test b >= 1 is needed because (0 - 1) / 2 truncates
		// to 0 and bit 0 would pass as bank 0.
		if (b >= 1 && (b - 1) / 2 == s.bank)
			reply |= uint8_t(1 << i);
	}
	return reply;
}

void board_cru_write(slot_record &s, offs_t bit, uint8_t data)
{
	// Only setting a bit selects a bank. Clearing one, or touching bit 0, leaves the bank as it
	// is.
	if (bit == 0 || (data & 1) == 0)
		return;
	// This board reacts to odd bits only: 1, 3, 5 and 7 select banks 0 to 3.
	if (s.board == PCB_SUPER && bit <= 7 && (bit & 1))
		s.bank = int(bit - 1) / 2;
	else if (s.board == PCB_PAGEDCRU && bit <= 15)
	{
		// Bits 1-15 all count here, two to a bank: 5 and 6 both select bank 2, and 15 selects bank
		// 7.
		s.bank = int(bit - 1) / 2;
		std::printf("Setting bit %4x of CRU base >0800\n", unsigned(bit));
	}
}

bool slot_has_data(const slot_record &s)
{
	// A slot without any of these is treated as absent by the window and CRU calls, even when it
	// has a board.
	return s.rom != nullptr || s.ram != nullptr || s.grom != nullptr;
}

/* ----- single-file dumps ----- */

struct legacy_place
{
	const char *region;
	uint32_t    offset_8;      // TI-99/8
	uint32_t    offset_4;      // other consoles
	// Bytes reserved for the dump. It is the upper limit for the file and also the length that is
	// cleared.
	uint32_t    size;
};

// The rows follow the LEG_ order. On either kind of console "m" starts 0x1000 and "b" 0x0c00 into
// the place of "c", so those two overlap it; "d" has an area of its own.
const legacy_place legacy_places[5] = {
	{ "cons_grom", 0x6000, 0x6000, 40960 },
	{ "maincpu", 0x8000, 0x2100, 8192 },
	{ "maincpu", 0xa000, 0x4100, 8192 },
	{ "maincpu", 0x9000, 0x3100, 4096 },
	{ "maincpu", 0x8c00, 0x2d00, 1024 },
};

int legacy_letter(const char *filename)
{
	const size_t n = filename != nullptr ? std::strlen(filename) : 0;
	// The shortest match is one letter plus ".bin", which also guarantees that ext[-1] exists
	// below.
	if (n < 5)
		return -1;
	const char *ext = filename + n - 4;
	if (std::tolower(static_cast<unsigned char>(ext[1])) != 'b' || std::tolower(static_cast<unsigned char>(ext[2])) != 'i' ||
	    std::tolower(static_cast<unsigned char>(ext[3])) != 'n' || ext[0] != '.')
		return -1;
	// The character before the extension decides, in either case: "gamec.bin" gives "c", index 1.
	// strchr also finds the string's terminator, hence the test for *l.
	const char *l = std::strchr(legacy_letters, std::tolower(static_cast<unsigned char>(ext[-1])));
	return l != nullptr && *l != 0 ? int(l - legacy_letters) : -1;
}

uint8_t *legacy_base(running_machine *machine, const multicart_state *mc, int letter, uint32_t length)
{
	const legacy_place &p = legacy_places[letter];
	uint8_t *region = memory_region_base(machine, p.region);
	const uint32_t offset = mc->byte_bus ? p.offset_8 : p.offset_4;
	// The whole requested range must lie inside the region, not just its start. The sum is made in
	// 64 bits so that a large length cannot wrap around.
	if (region == nullptr || uint64_t(offset) + length > memory_region_size(machine, p.region))
		return nullptr;
	return region + offset;
}

// Logs the message, attaches it to the image and returns 1, so that a loader can report and leave
// in one statement; 0 means success.
int fail(running_device *image, const char *message)
{
	logerror("%s\n", message);
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, message);
	return 1;
}

int load_legacy(running_device *image, multicart_state *mc, int index, int letter)
{
	const legacy_place &p = legacy_places[letter];
	uint32_t capacity = p.size;
	// The place of "m" begins 4 KiB into that of "c", so a "c" file may then have 4096 bytes at
	// most.
	if (letter == LEG_C && mc->legacy_slot[LEG_M] >= 0)
		capacity = 4096;
	const uint64_t length = image_file_length(image);
	if (length > capacity)
	{
		char message[96];
		std::snprintf(message, sizeof(message), "Cartridge file \"%c\" is %llu bytes; its place holds %u", legacy_letters[letter],
		              static_cast<unsigned long long>(length), unsigned(capacity));
		return fail(image, message);
	}
	// Asks for the full place rather than the file's length, because the code below clears or
	// loads all p.size bytes.
	uint8_t *base = legacy_base(image->machine, mc, letter, p.size);
	if (base == nullptr)
		return fail(image, "No memory for the cartridge file");

	// Both letters are RAM kept by a battery: the contents come in through image_battery_load, and
	// ti99_cartridge_unload saves them again.
	if (letter == LEG_M || letter == LEG_B)
		image_battery_load(image, base, int(p.size), 0);
	else if (letter == LEG_C && mc->legacy_slot[LEG_B] >= 0)
	{
		// the 1 KiB of a loaded "b" file survives
		uint8_t keep[1024];
		// This cannot be null: the "b" place lies wholly inside the "c" place, whose range check
		// has just passed.
		uint8_t *b = legacy_base(image->machine, mc, LEG_B, 1024);
		std::memcpy(keep, b, sizeof(keep));
		std::memset(base, 0, p.size);
		if (image_file_read(image, base, uint32_t(length)) != length)
			return fail(image, "Unable to fully read from file");
		std::memcpy(b, keep, sizeof(keep));
	}
	else
	{
		std::memset(base, 0, p.size);
		if (image_file_read(image, base, uint32_t(length)) != length)
			return fail(image, "Unable to fully read from file");
	}

	slot_record &s = mc->slot[index];
	s.in_use = true;
	// Only GROM data is reached through the slot record. The other letters are found by
	// legacy_window, which starts from legacy_slot.
	if (letter == LEG_G)
	{
		s.grom = base;
		s.grom_size = uint32_t(length);
	}
	mc->legacy_slot[letter] = index;
	mc->legacy_length[letter] = int(length);
	mc->legacy_count++;
	return 0;
}

/* ----- packages ----- */

const multicart_resource *socket_resource(const multicart_t *cart, const char *id)
{
	for (const multicart_socket *s = cart->sockets; s != nullptr; s = s->next)
		if (std::strcmp(s->id, id) == 0)
			return s->resource;
	return nullptr;
}

void bind(const multicart_t *cart, const char *id, uint8_t *&ptr, uint32_t &size)
{
	const multicart_resource *r = socket_resource(cart, id);
	// A missing socket becomes a null pointer with size 0, which the banked access helpers accept:
	// reads give 0 and writes go nowhere.
	ptr = r != nullptr ? static_cast<uint8_t *>(r->ptr) : nullptr;
	size = r != nullptr ? r->length : 0;
}

// The board's checks; null when they pass.
const char *check_board(slot_record &s)
{
	// Checks the sockets a board cannot work without and sets the starting bank where the board
	// defines one. Boards that are not listed pass with any sockets.
	switch (s.board)
	{
		case PCB_PAGED:
			if (s.rom == nullptr)
				return "Missing ROM for paged cartridge";
			if (s.rom2 == nullptr)
				return "Missing second ROM for paged cartridge";
			break;
		case PCB_PAGED379I:
			if (s.rom == nullptr)
				return "Missing ROM for paged cartridge";
			// Starts in the highest bank, the same one a write to 0x6000 selects: 7 for a 64 KiB
			// ROM.
			s.bank = paged379i_mask(s.rom_size);
			break;
		case PCB_PAGEDCRU:
			if (s.rom == nullptr)
				return "Missing ROM for pagedcru cartridge";
			s.bank = 0;
			break;
		case PCB_SUPER:
			if (s.ram == nullptr)
				return "Missing RAM for SuperSpace";
			break;
		case PCB_MINIMEM:
			if (s.grom == nullptr)
				return "Missing GROM for Mini Memory";
			if (s.rom == nullptr)
				return "Missing ROM for Mini Memory";
			if (s.ram == nullptr)
				return "Missing RAM for Mini Memory";
			break;
		default: break;
	}
	return nullptr;
}

int board_of(running_device *pcb)
{
	const char *name = pcb->baseconfig->name();
	for (int i = 0; i < PCB_COUNT; i++)
		if (std::strcmp(name, board_device_names[i]) == 0)
			return i;
	return -1;
}

int board_by_type(const char *type)
{
	static const char *const names[PCB_COUNT] = { "none", "standard", "paged", "minimem", "super", "mbx", "paged379i", "pagedcru" };
	// A null type skips the loop and ends as -1, like an unknown name.
	for (int i = 0; type != nullptr && i < PCB_COUNT; i++)
		if (std::strcmp(type, names[i]) == 0)
			return i;
	return -1;
}

int load_package(running_device *image, multicart_state *mc, int index)
{
	// the board device of the slot; a package loaded while running brings
	// its board by name
	running_device *pcb = cartslot_get_pcb(image);
	int board = pcb != nullptr ? board_of(pcb) : -1;
	// A board device with an unknown name is refused before the package is opened, so there is
	// nothing to close.
	if (pcb != nullptr && board < 0)
		return fail(image, "Error loading multicart: no pcb found.");
	// From here on the package is open, and every later failure must close it before returning.
	const int err = cartslot_open_multicart(image);
	if (err != MCERR_NONE)
	{
		char message[160];
		std::snprintf(message, sizeof(message), "Error loading multicart: %s", multicart_error_text(multicart_open_error(err)));
		return fail(image, message);
	}
	// A board device takes precedence; the package's own type name counts only when the slot has
	// none.
	if (board < 0)
		board = board_by_type(cartslot_get_multicart(image)->pcb_type);
	if (board < 0)
	{
		cartslot_close_multicart(image);
		return fail(image, "Error loading multicart: no pcb found.");
	}
	const multicart_t *cart = cartslot_get_multicart(image);
	// The record is built aside and stored after all checks, so a rejected package leaves the slot
	// as it was.
	slot_record s{};
	s.board = board;
	bind(cart, "grom_socket", s.grom, s.grom_size);
	bind(cart, "rom_socket", s.rom, s.rom_size);
	bind(cart, "rom2_socket", s.rom2, s.rom2_size);
	bind(cart, "ram_socket", s.ram, s.ram_size);
	const char *problem = check_board(s);
	if (problem != nullptr)
	{
		cartslot_close_multicart(image);
		return fail(image, problem);
	}
	s.in_use = true;
	mc->slot[index] = s;
	// Stored 1-based so that 0 can mean no package; index 2 makes it 3. Loading a lower slot later
	// does not reduce it.
	if (mc->highest_slot < index + 1)
		mc->highest_slot = index + 1;
	mc->multicart_count++;
	return 0;
}

void multicart_start(running_device *device)
{
	multicart_state *mc = get_state(device);
	*mc = multicart_state{};
	const ti99_multicart_config *config = static_cast<const ti99_multicart_config *>(device->baseconfig->static_config);
	mc->byte_bus = config != nullptr && config->byte_bus != 0;
	// 0 is a valid slot index, so an unused letter needs -1; otherwise all five dumps would seem
	// to sit in the first slot.
	for (int &l : mc->legacy_slot)
		l = -1;
	mc->fixed_slot = -1;
}

void multicart_reset(running_device *device)
{
	multicart_state *mc = get_state(device);
	// The setting counts from 1 with 0 for automatic, so 0 becomes -1 and 3 becomes slot index 2.
	// Reset leaves the loaded cartridges and their current banks alone.
	mc->fixed_slot = int(input_port_read_by_tag_or_default(device->machine, "CARTSLOT", 0)) - 1;
	mc->grom_address = 0;
	mc->grom_buffer = 0;
	mc->address_toggle = false;
}

int gromport_slot(const multicart_state *mc, offs_t offset)
{
	// In automatic mode GROM bases are 4 bytes apart, so port offset 0x0c means slot 3. A fixed
	// slot overrides the base.
	return mc->fixed_slot != -1 ? mc->fixed_slot : int((offset >> 2) & 0xff);
}

void advance(multicart_state *mc)
{
	// The counter wraps inside its 8 KiB GROM and the top three bits stay: 0x7fff is followed by
	// 0x6000.
	mc->grom_address = uint16_t((mc->grom_address & 0xe000) | ((mc->grom_address + 1) & 0x1fff));
}

// A board keeps its state in the extender's slot record; the device itself
// only names the board of its slot.
void pcb_start(running_device *) {}

void pcb_info(int kind, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = 4; break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(pcb_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, board_device_names[kind]); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Cartridge PCB"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/machine/ti99_cart.cpp"); break;
	}
}

} // anonymous namespace

void ti99_cartridge_pcb_none(const device_config *, uint32_t state, deviceinfo *info) { pcb_info(PCB_NONE, state, info); }
void ti99_cartridge_pcb_std(const device_config *, uint32_t state, deviceinfo *info) { pcb_info(PCB_STD, state, info); }
void ti99_cartridge_pcb_paged(const device_config *, uint32_t state, deviceinfo *info) { pcb_info(PCB_PAGED, state, info); }
void ti99_cartridge_pcb_minimem(const device_config *, uint32_t state, deviceinfo *info) { pcb_info(PCB_MINIMEM, state, info); }
void ti99_cartridge_pcb_super(const device_config *, uint32_t state, deviceinfo *info) { pcb_info(PCB_SUPER, state, info); }
void ti99_cartridge_pcb_mbx(const device_config *, uint32_t state, deviceinfo *info) { pcb_info(PCB_MBX, state, info); }
void ti99_cartridge_pcb_paged379i(const device_config *, uint32_t state, deviceinfo *info) { pcb_info(PCB_PAGED379I, state, info); }
void ti99_cartridge_pcb_pagedcru(const device_config *, uint32_t state, deviceinfo *info) { pcb_info(PCB_PAGEDCRU, state, info); }

int ti99_cartridge_load(running_device *image)
{
	running_device *device = multicart_of(image);
	if (device == nullptr)
		return fail(image, "No multi-cartridge extender");
	multicart_state *mc = get_state(device);
	const int index = slot_index_of(image);
	if (index < 0 || index >= SLOTS)
		return fail(image, "No such cartridge slot");
	// The file name alone decides the format: a name ending in one of the five letters plus ".bin"
	// loads as a dump, anything else as a package.
	const int letter = legacy_letter(image_filename(image));
	return letter >= 0 ? load_legacy(image, mc, index, letter) : load_package(image, mc, index);
}

void ti99_cartridge_unload(running_device *image)
{
	running_device *device = multicart_of(image);
	if (device == nullptr)
		return;
	multicart_state *mc = get_state(device);
	const int index = slot_index_of(image);
	if (index < 0 || index >= SLOTS || !mc->slot[index].in_use)
		return;

	// Only a package leaves an open multicart on the image, so this tells the two kinds of
	// cartridge apart.
	if (cartslot_get_multicart(image) != nullptr)
	{
		// The record points into the package's data, so it is cleared before the package is closed
		// below.
		mc->slot[index] = slot_record{};
		mc->highest_slot = 0;
		// The count cannot simply drop by one, since slots may have gaps: with slots 1 and 4
		// loaded, removing 4 must give 1.
		for (int i = SLOTS - 1; i >= 0; i--)
			if (mc->slot[i].in_use)
			{
				mc->highest_slot = i + 1;
				break;
			}
		cartslot_close_multicart(image);
		mc->multicart_count--;
		return;
	}
	for (int letter = 0; letter < 5; letter++)
	{
		if (mc->legacy_slot[letter] != index)
			continue;
		const legacy_place &p = legacy_places[letter];
		uint8_t *base = legacy_base(image->machine, mc, letter, p.size);
		if (base != nullptr)
		{
			// RAM contents are saved before the place is cleared; the other order would save
			// zeros.
			if (letter == LEG_M || letter == LEG_B)
				image_battery_save(image, base, int(p.size));
			std::memset(base, 0, p.size);
		}
		mc->legacy_slot[letter] = -1;
		mc->legacy_length[letter] = 0;
	}
	mc->slot[index] = slot_record{};
	mc->legacy_count--;
}

uint8_t ti99_multicart_grom_r(running_device *device, offs_t offset)
{
	multicart_state *mc = get_state(device);
	int s = gromport_slot(mc, offset);
	// Address and data reads both move the active slot, and through it the ROM window and CRU.
	// Even a read has this side effect.
	mc->active_slot = s;
	if (offset & 2)
	{
		// the address port: high byte, then low byte
		const uint8_t reply = mc->address_toggle ? uint8_t(mc->grom_address) : uint8_t(mc->grom_address >> 8);
		// Two reads return the whole address. The counter itself does not move here, only the byte
		// order flag.
		mc->address_toggle = !mc->address_toggle;
		return reply;
	}
	if (package_mode(mc))
	{
		// Same rule as in window_slot: a single cartridge in the first slot answers at every GROM
		// base.
		if (mc->fixed_slot == -1 && mc->highest_slot == 1)
			s = 0;
		uint8_t reply = 0;
		if (s >= 0 && s < SLOTS)
		{
			const slot_record &r = mc->slot[s];
			if (r.grom != nullptr && mc->grom_address >= 0x6000 && mc->grom_address < 0x6000 + r.grom_size)
			{
				reply = mc->grom_buffer;
				mc->grom_buffer = r.grom[mc->grom_address - 0x6000];
			}
		}
		// The counter advances even when the slot is empty or the address lies outside its GROM.
		advance(mc);
		mc->address_toggle = false;
		return reply;
	}
	// There is one "g" dump for the whole port, so the GROM base plays no part in finding it.
	const int g = mc->legacy_slot[LEG_G];
	if (g < 0)
		return 0;
	const slot_record &r = mc->slot[g];
	if (r.grom == nullptr)
	{
		logerror("Empty socket at address G(%d)>%04x\n", g, mc->grom_address);
		return 0;
	}
	if (mc->grom_address < 0x6000 || mc->grom_address >= 0x6000 + r.grom_size)
		return 0;
	const uint8_t reply = mc->grom_buffer;
	mc->grom_buffer = r.grom[mc->grom_address - 0x6000];
	advance(mc);
	mc->address_toggle = false;
	return reply;
}

void ti99_multicart_grom_w(running_device *device, offs_t offset, uint8_t data)
{
	multicart_state *mc = get_state(device);
	mc->active_slot = gromport_slot(mc, offset);
	if (offset & 2)
	{
		// The high byte comes first: writing 0x60 and then 0x12 sets the address to 0x6012. Each
		// write keeps the other half of the counter.
		if (mc->address_toggle)
			mc->grom_address = uint16_t((mc->grom_address & 0xff00) | data);
		else
			mc->grom_address = uint16_t((mc->grom_address & 0x00ff) | (data << 8));
		mc->address_toggle = !mc->address_toggle;
		return;
	}
	// Data written to GROM is discarded, but the next address access starts again with the high
	// byte.
	mc->address_toggle = false;
}

namespace {

// Legacy window, byte offset o: "b" RAM, "m" RAM, "c" or (bank 1) "d" ROM.
uint8_t *legacy_window(running_machine *machine, multicart_state *mc, uint32_t o, bool &is_rom)
{
	// Offsets are compared as words: 0x0600-0x07fe is bytes 0x0c00-0x0ffd, which leaves out the
	// last word before 0x1000. The upper range is the 4 KiB from byte 0x1000 on.
	const uint32_t w = o >> 1;
	is_rom = false;
	uint8_t *base;
	if (w >= 0x0600 && w <= 0x07fe && mc->legacy_slot[LEG_B] >= 0)
		return (base = legacy_base(machine, mc, LEG_B, 1024)) != nullptr ? base + (o - 0x0c00) : nullptr;
	if (w >= 0x0800 && w <= 0x0fff && mc->legacy_slot[LEG_M] >= 0)
		return (base = legacy_base(machine, mc, LEG_M, 4096)) != nullptr ? base + (o - 0x1000) : nullptr;
	is_rom = true;
	const int d = mc->legacy_slot[LEG_D];
	// "d" shows only while it is loaded and its slot has bank 1; in all other cases the "c" place
	// is read, loaded or not.
	base = legacy_base(machine, mc, d >= 0 && mc->slot[d].bank == 1 ? LEG_D : LEG_C, 8192);
	return base != nullptr ? base + o : nullptr;
}

void legacy_window_write(running_machine *machine, multicart_state *mc, uint32_t o, uint8_t data)
{
	bool is_rom;
	uint8_t *p = legacy_window(machine, mc, o, is_rom);
	// A write that lands in RAM ends here and must not go on to the bank select below.
	if (!is_rom && p != nullptr)
	{
		*p = data;
		return;
	}
	// Any other write pages between the two ROMs by address bit 1: 0x6000 brings in "c", 0x6002
	// "d".
	if (mc->legacy_slot[LEG_D] >= 0)
		mc->slot[mc->legacy_slot[LEG_D]].bank = int((o >> 1) & 1);
	if (mc->legacy_slot[LEG_B] >= 0 && o == 0x0fff && mc->legacy_slot[LEG_D] >= 0)
		mc->slot[mc->legacy_slot[LEG_D]].bank = (data >> 7) & 1;
}

} // anonymous namespace

uint16_t ti99_multicart_r(running_device *device, offs_t offset, uint16_t mem_mask)
{
	// Charges the port's 4 cycles and then does the bus access. Callers that have already taken
	// the wait states use the bus form directly, or the cycles would count twice.
	charge(device, 4);
	return ti99_multicart_bus_r(device, offset, mem_mask);
}

void ti99_multicart_w(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	charge(device, 4);
	ti99_multicart_bus_w(device, offset, data, mem_mask);
}

uint16_t ti99_multicart_bus_r(running_device *device, offs_t offset, uint16_t)
{
	multicart_state *mc = get_state(device);
	// Offsets on the 16-bit bus count words; the mask keeps the byte offset inside the 8 KiB
	// window. The result is always even, at most 0x1ffe, so the byte after it is still in the
	// window.
	const uint32_t o = (offset * 2) & 0x1fff;
	if (!package_mode(mc))
	{
		bool is_rom;
		const uint8_t *p = legacy_window(device->machine, mc, o, is_rom);
		return p != nullptr ? uint16_t(p[0] << 8 | p[1]) : 0;
	}
	const int s = window_slot(mc);
	if (s < 0 || !slot_has_data(mc->slot[s]))
		return 0;
	const slot_record &r = mc->slot[s];
	// A shortcut for the plain ROM board that gives the same bytes as board_read. Words that are
	// not wholly inside the ROM take the general path, where missing bytes read 0.
	if (r.board == PCB_STD && o + 1 < r.rom_size)
		return uint16_t(r.rom[o] << 8 | r.rom[o + 1]);
	return uint16_t(board_read(r, o) << 8 | board_read(r, o + 1));
}

void ti99_multicart_bus_w(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	multicart_state *mc = get_state(device);
	const uint32_t o = (offset * 2) & 0x1fff;
	if (!package_mode(mc))
	{
		// A word becomes up to two byte writes, the even address first, each subject to its half
		// of the mask.
		if (mem_mask & 0xff00)
			legacy_window_write(device->machine, mc, o, uint8_t(data >> 8));
		if (mem_mask & 0x00ff)
			legacy_window_write(device->machine, mc, o + 1, uint8_t(data));
		return;
	}
	const int s = window_slot(mc);
	if (s < 0 || !slot_has_data(mc->slot[s]))
		return;
	board_word_write(mc->slot[s], o >> 1, data, mem_mask);
}

uint8_t ti99_multicart8_r(running_device *device, offs_t offset)
{
	// The 8-bit port charges its own 4 cycles, even when the slot is empty, and its offsets count
	// bytes, not words.
	charge(device, 4);
	multicart_state *mc = get_state(device);
	const uint32_t o = offset & 0x1fff;
	if (!package_mode(mc))
	{
		bool is_rom;
		const uint8_t *p = legacy_window(device->machine, mc, o, is_rom);
		return p != nullptr ? *p : 0;
	}
	const int s = window_slot(mc);
	return s >= 0 && slot_has_data(mc->slot[s]) ? board_read(mc->slot[s], o) : 0;
}

void ti99_multicart8_w(running_device *device, offs_t offset, uint8_t data)
{
	charge(device, 4);
	multicart_state *mc = get_state(device);
	const uint32_t o = offset & 0x1fff;
	if (!package_mode(mc))
	{
		legacy_window_write(device->machine, mc, o, data);
		return;
	}
	const int s = window_slot(mc);
	if (s >= 0 && slot_has_data(mc->slot[s]))
		board_write(mc->slot[s], o, data);
}

uint8_t ti99_multicart_cru_r(running_device *device, offs_t offset)
{
	multicart_state *mc = get_state(device);
	const int s = window_slot(mc);
	// Dumps have no board and so no CRU bits; they read 0.
	if (!package_mode(mc) || s < 0 || !slot_has_data(mc->slot[s]))
		return 0;
	return board_cru_read(mc->slot[s], offset);
}

void ti99_multicart_cru_w(running_device *device, offs_t offset, uint8_t data)
{
	multicart_state *mc = get_state(device);
	const int s = window_slot(mc);
	if (package_mode(mc) && s >= 0 && slot_has_data(mc->slot[s]))
		board_cru_write(mc->slot[s], offset, data);
}

void ti99_multicart_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// The token holds the whole state directly, so multicart_state must remain a type that
		// multicart_start can fill by plain assignment.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(multicart_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(multicart_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(multicart_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "TI99 Multi-Cartridge Extender"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Multi-cartridge system"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/ti99_cart.cpp"); break;
	}
}
