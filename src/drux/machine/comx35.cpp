// comx35.cpp - the COMX 35's expansion slot: the card window at
// 0xC000-0xDFFF, slot selection through the expansion box, the cards' I/O
// on ports 2 and 4, the DOS card's WD1770 and its patch of the BASIC ROM,
// and the "comx" quickload.
#include "drux/drivers/comx35.h"

#include "drux/devices/druxram.h"
#include "drux/devices/printer.h"
#include "drux/image.h"
#include "drux/machine/wd17xx.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/memdirect.h"
#include "emu/romload.h"
#include "emu/ui.h"
#include "emu/video/mc6845.h"

#include <cstring>

namespace {

// The window's mapped length and whether it writes, by card.
struct card_window
{
	// Memory region with the card's ROM, or null for entries that have none.
	const char *region;
	// Counted from 0xC000; 0 leaves the window unmapped.
	uint32_t    length;
	bool        writable;
};
// clang-format off
constexpr card_window card_windows[] = {
	{ nullptr,      0,      false },   // none
	{ "fdc",        0x2000, false },
	{ "printer",    0x0800, false },
	{ "printer_fm", 0x1000, false },
	{ "rs232",      0x0800, false },
	{ "thermal",    0x1000, false },
	{ nullptr,      0,      false },   // joystick card
	{ "80column",   0x0800, false },
	{ nullptr,      0x2000, true },    // RAM card
};
// clang-format on

bool in_run_phase(running_machine *machine)
{
	const int phase = machine_get_phase(machine);
	return phase == MACHINE_PHASE_RESET || phase == MACHINE_PHASE_RUNNING;
}

// The input port is read only during reset or while running; before that the slot counts as empty.
int expansion_setting(running_machine *machine)
{
	return in_run_phase(machine) ? int(input_port_read_by_tag(machine, "EXPANSION") & 0xff) : 0;
}

// With the expansion box the selected slot decides, through the bank that comx35_bank_select_w
// stored. Without it the setting is read directly, so the DOS patch works before any bank has been
// selected.
bool dos_card_active(running_machine *machine, const comx35_state *s)
{
	if (s->expansion_box)
		return s->bank == COMX35_CARD_DOS;
	return expansion_setting(machine) == COMX35_CARD_DOS;
}

int printer_setting(running_machine *machine)
{
	return int(input_port_read_by_tag(machine, "PRINTER") & 0x07);
}

} // anonymous namespace

/* ----- the window ----- */

void comx35_configure_cards(running_machine *machine)
{
	// Prepares an entry of "bank1" for each value that comx35_set_active_bank may select: 0, one
	// per card, and four RAM pages starting at COMX35_CARD_RAM. It needs the ROM and RAM to be in
	// place already.
	comx35_state *s = comx35_get_state(machine);
	memory_configure_bank(machine, "bank1", 0, 1, s->rom + 0xc000, 0);
	for (int card = COMX35_CARD_DOS; card <= COMX35_CARD_80COLUMN; card++)
	{
		// The joystick card has no ROM, but its entry can still be selected. It gets the BASIC ROM
		// as a harmless base, which is not visible because its window length is 0.
		uint8_t *base = card == COMX35_CARD_JOYCARD ? s->rom : memory_region_base(machine, card_windows[card].region);
		memory_configure_bank(machine, "bank1", card, 1, base, 0);
	}
	uint8_t *ram = druxram_get_ptr(s->ram);
	const uint32_t size = druxram_get_size(s->ram);
	// A page that does not fit in the RAM falls back to page 0, so no entry points past the end.
	// With 0x4000 bytes, pages 0 and 1 are real and pages 2 and 3 show page 0.
	for (int page = 0; page < 4; page++)
		memory_configure_bank(machine, "bank1", COMX35_CARD_RAM + page, 1,
		                      ram + (uint32_t(page) * 0x2000 + 0x2000 <= size ? uint32_t(page) * 0x2000 : 0), 0);
	memory_set_bank(machine, "bank1", 0);
}

// Rebuilds the window for the card in s->bank, then points "bank1" at that card's entry. It must
// be called after every change of bank or rambank.
void comx35_set_active_bank(running_machine *machine)
{
	comx35_state *s = comx35_get_state(machine);
	address_space *program = device_get_space(s->cpu, ADDRESS_SPACE_PROGRAM);
	const int bank = s->bank;
	if (bank >= 0 && bank <= COMX35_CARD_RAM)
	{
		const card_window &w = card_windows[bank];
		// The whole window is cleared first. Cards differ in length and the 80-column card adds
		// handlers, so leftovers of the previous card would otherwise stay visible.
		memory_unmap_range(program, 0xc000, 0xdfff, 0, 0, 1, 1, 1);
		if (w.length != 0)
			memory_install_bank(program, 0xc000, 0xc000 + w.length - 1, 0, 0, "bank1", w.writable ? "bank1" : nullptr);
		if (bank == COMX35_CARD_80COLUMN)
		{
			// This card's ROM ends at 0xC7FF, so its video RAM and the CRTC's two ports lie above
			// it in the same window. The address port at 0xD800 is write-only.
			memory_install_handler8(program, 0xd000, 0xd7ff, 0, 0, comx35_videoram_r, "comx35_videoram_r",
			                        comx35_videoram_w, "comx35_videoram_w", 0);
			memory_install_device_handler8(program, s->crtc, 0xd800, 0xd800, 0, 0, nullptr, nullptr,
			                               mc6845_address_w, "mc6845_address_w", 0);
			memory_install_device_handler8(program, s->crtc, 0xd801, 0xd801, 0, 0, mc6845_register_r,
			                               "mc6845_register_r", mc6845_register_w, "mc6845_register_w", 0);
		}
	}
	// The RAM card alone has several entries, one for each page.
	memory_set_bank(machine, "bank1", bank == COMX35_CARD_RAM ? COMX35_CARD_RAM + (s->rambank & 3) : bank);
}

// Bits 1 to 4 choose a slot of the expansion box and bits 5 and 6 the RAM card's page. 0x44
// selects slot 2 and page 2. Without the box the slot bits are ignored and the machine's single
// card is used.
void comx35_bank_select_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	comx35_state *s = comx35_get_state(machine);
	if (s->expansion_box)
	{
		static const char *const slots[] = { "SLOT1", "SLOT2", "SLOT3", "SLOT4" };
		int slot = 0;
		// The lowest bit set wins, so 0x0c selects slot 2. With no bit set the slot stays as it
		// was, which lets a program change the RAM page alone.
		for (int b = 1; b <= 4 && slot == 0; b++)
			if (data & (1 << b))
				slot = b;
		if (slot != 0)
			s->slot = slot;
		if (s->slot > 0 && s->slot <= 4)
			s->bank = int32_t(input_port_read_by_tag(machine, slots[s->slot - 1]) & 0xff);
	}
	else
		s->bank = expansion_setting(machine);
	s->rambank = (data >> 5) & 3;
	comx35_set_active_bank(machine);
}

// Opcodes fetched from 0x0DD0-0x0DDF come from the DOS ROM while its card is
// active; data reads there still see the BASIC ROM.
offs_t comx35_direct_update_handler(address_space *space, offs_t address, direct_access_data *direct)
{
	running_machine *machine = space->machine;
	comx35_state *s = comx35_get_state(machine);
	// Returning the address leaves the fetch to the normal lookup; the all-ones value at the end
	// says that the direct range has been set up here.
	if (address >= 0x1000 || !dos_card_active(machine, s))
		return address;
	direct->entry = LOOKUP_UNMAP;
	direct->bytemask = 0xffff;
	if (address >= 0x0dd0 && address <= 0x0ddf)
	{
		// The pointer is the start of the ROM and not of the range, so the patch is taken from the
		// same addresses within the DOS ROM.
		direct->raw = direct->decrypted = s->fdc_rom;
		direct->bytestart = 0x0dd0;
		direct->byteend = 0x0ddf;
	}
	else
	{
		direct->raw = direct->decrypted = s->rom;
		// The BASIC ROM is offered as two pieces, up to 0x0DCF and from 0x0DE0. A single range
		// across the gap would let fetches run into the patched bytes without this handler being
		// asked again.
		direct->bytestart = address < 0x0dd0 ? 0x0000 : 0x0de0;
		direct->byteend = address < 0x0dd0 ? 0x0dcf : 0x0fff;
	}
	return ~offs_t(0);
}

/* ----- the cards' I/O ----- */

uint8_t comx35_io_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	comx35_state *s = comx35_get_state(machine);
	switch (s->bank)
	{
		case COMX35_CARD_DOS:
			// The CPU's Q output selects what port 2 means: high gives the controller's interrupt
			// state, low the WD1770 register chosen earlier through comx35_io_w.
			return s->cdp1802_q ? uint8_t(s->fdc_irq) : wd17xx_r(s->fdc, uint32_t(s->fdc_addr));
		case COMX35_CARD_PRINTER:
		case COMX35_CARD_PRINTER_FM:
		case COMX35_CARD_RS232:
		case COMX35_CARD_THERMAL:
		{
			const int printer = printer_setting(machine);
			// Settings 0 and 3 are the same two for which comx35_io_w passes data to the printer.
			return (printer == 0 || printer == 3) ? 6 : 0;
		}
		case COMX35_CARD_JOYCARD:
			return uint8_t(input_port_read_by_tag(machine, "JOY1"));
		default:
			return 0xff;
	}
}

void comx35_io_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	comx35_state *s = comx35_get_state(machine);
	switch (s->bank)
	{
		case COMX35_CARD_DOS:
			// With Q low the byte goes to the selected WD1770 register. With Q high it is the
			// card's control byte, which must be written first to choose that register.
			if (!s->cdp1802_q)
			{
				wd17xx_w(s->fdc, uint32_t(s->fdc_addr), data);
				break;
			}
			// For example, 0x35 selects register 1, drive 0 and side 1 and enables DRQ. If neither
			// drive bit is set the drive stays as it was, and if both are, drive 0 wins.
			s->fdc_addr = data & 3;
			if (data & 0x04)
				wd17xx_set_drive(s->fdc, 0);
			else if (data & 0x08)
				wd17xx_set_drive(s->fdc, 1);
			s->fdc_drq_enable = (data >> 4) & 1;
			// enabled, EF4 shows DRQ as it is now, not a level left from before
			s->cdp1802_ef4 = s->fdc_drq_enable ? s->fdc_drq : 1;
			wd17xx_set_side(s->fdc, (data >> 5) & 1);
			break;
		case COMX35_CARD_PRINTER:
		case COMX35_CARD_PRINTER_FM:
		case COMX35_CARD_RS232:
		case COMX35_CARD_THERMAL:
		{
			const int printer = printer_setting(machine);
			if (printer == 0 || printer == 3)
				printer_output(s->printer, data);
			break;
		}
		default:
			break;
	}
}

uint8_t comx35_io2_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	return comx35_get_state(machine)->bank == COMX35_CARD_JOYCARD ? uint8_t(input_port_read_by_tag(machine, "JOY2"))
	                                                              : 0xff;
}

uint8_t comx35_videoram_r(address_space *space, offs_t offset)
{
	// The mask keeps the index within 2 KB.
	return comx35_get_state(space->machine)->videoram[offset & 0x7ff];
}

void comx35_videoram_w(address_space *space, offs_t offset, uint8_t data)
{
	comx35_get_state(space->machine)->videoram[offset & 0x7ff] = data;
}

void comx35_fdc_intrq_w(running_device *device, int level)
{
	// Only stored; the program sees it by reading port 2 with Q high.
	comx35_get_state(device->machine)->fdc_irq = level;
}

void comx35_fdc_drq_w(running_device *device, int level)
{
	comx35_state *s = comx35_get_state(device->machine);
	// The level is remembered even while DRQ is disabled, so that comx35_io_w can show the right
	// state on EF4 at the moment it is enabled.
	s->fdc_drq = level;
	if (s->fdc_drq_enable)
		s->cdp1802_ef4 = level;
}

void comx35_hsync_w(running_device *device, int level)
{
	// Shares the EF4 flag with the disk controller's DRQ; the last one to write it decides the
	// level.
	comx35_get_state(device->machine)->cdp1802_ef4 = level;
}

/* ----- quickload ----- */

namespace {

// Logs the reason, sets it on the image and gives the failure result, so callers can return it
// directly.
int refuse(running_device *image, const char *message)
{
	logerror("comx35 quickload: %s\n", message);
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, message);
	return 1;
}

// The RAM behind the program space's write pointer that holds
// start..start+length-1; null when any of it is not RAM.
uint8_t *ram_behind(address_space *space, uint32_t start, uint32_t length)
{
	if (length == 0)
		return static_cast<uint8_t *>(memory_get_write_ptr(space, start));
	// Written as a subtraction so that a huge length cannot wrap the sum around and pass. Start
	// 0xFFFF allows exactly one byte.
	if (start > 0xffff || length > 0x10000 - start)
		return nullptr;
	uint8_t *first = static_cast<uint8_t *>(memory_get_write_ptr(space, start));
	// Both ends must be writable and lie length - 1 bytes apart in host memory, which refuses a
	// range whose ends fall in different blocks.
	uint8_t *last = static_cast<uint8_t *>(memory_get_write_ptr(space, start + length - 1));
	if (first == nullptr || last == nullptr || last - first != ptrdiff_t(length - 1))
		return nullptr;
	return first;
}

uint16_t word_at(const uint8_t *p) { return uint16_t((p[0] << 8) | p[1]); }

} // anonymous namespace

// Loads a file made of a type byte, the letters COMX and a body whose layout depends on the type.
// The file is read strictly in sequence, so the order of the reads is the file format. Results are
// 0 for accepted and 1 for refused.
int comx35_quickload(running_device *image, const char *, int file_size)
{
	running_machine *machine = image->machine;
	comx35_state *s = comx35_get_state(machine);
	address_space *program = device_get_space(s->cpu, ADDRESS_SPACE_PROGRAM);
	if (file_size < 0 || uint32_t(file_size) > druxram_get_size(s->ram))
		return refuse(image, "the file is longer than the RAM");
	uint8_t header[5];
	if (file_size < 5 || image_file_read(image, header, 5) != 5 || std::memcmp(header + 1, "COMX", 4) != 0)
		return refuse(image, "no COMX signature");
	const uint32_t rest = uint32_t(file_size) - 5;
	switch (header[0])
	{
		case 1:
		{
			uint8_t addresses[6];
			if (rest < 6 || image_file_read(image, addresses, 6) != 6)
				return refuse(image, "the header is truncated");
			const uint16_t start = word_at(addresses), end = word_at(addresses + 2), exec = word_at(addresses + 4);
			if (end < start)
				return refuse(image, "the end address is below the start");
			// The end address is exclusive: 0x4400 to 0x4500 loads 0x100 bytes. A file holding
			// less than that is refused, and extra bytes are ignored.
			if (rest - 6 < uint32_t(end - start))
				return refuse(image, "the program is shorter than its addresses");
			uint8_t *target = ram_behind(program, start, uint32_t(end - start));
			if (target == nullptr)
				return refuse(image, "the program runs past the RAM");
			image_file_read(image, target, end - start);
			logerror("comx35 quickload: Type CALL (@%04x) to start program\n", exec);
			// The program is not started; the user is told which address to call.
			ui_popup_time(5, "Type CALL (@%04x) to start program", exec);
			return 0;
		}
		case 2:
		case 3:
		{
			if (rest < 10)
				return refuse(image, "the header is truncated");
			const uint32_t start = header[0] == 2 ? 0x4400 : 0x6700;
			const uint32_t length = rest - 10;
			// All four targets are looked up before the first byte is stored, so a refusal leaves
			// the machine's memory unchanged.
			uint8_t *target = ram_behind(program, start, length);
			uint8_t *vars1 = ram_behind(program, 0x4281, 4), *vars2 = ram_behind(program, 0x4292, 4);
			uint8_t *vars3 = ram_behind(program, 0x4299, 2);
			if (target == nullptr || vars1 == nullptr || vars2 == nullptr || vars3 == nullptr)
				return refuse(image, "the program runs past the RAM");
			// The ten header bytes are interpreter variables and go straight to their places in
			// RAM: four at 0x4281, four at 0x4292, two at 0x4299. The rest of the file is the
			// program.
			image_file_read(image, vars1, 4);
			image_file_read(image, vars2, 4);
			image_file_read(image, vars3, 2);
			image_file_read(image, target, length);
			return 0;
		}
		case 5:
		{
			uint8_t length_bytes[2];
			if (rest < 2 || image_file_read(image, length_bytes, 2) != 2)
				return refuse(image, "the header is truncated");
			const uint16_t array_length = word_at(length_bytes);
			// The array goes where the pointer at 0x4295 in the running machine says, so its place
			// depends on what is loaded at that moment.
			const uint16_t array_start =
			    uint16_t((memory_read_byte_8be(program, 0x4295) << 8) | memory_read_byte_8be(program, 0x4296));
			const uint32_t length = rest - 2;
			uint8_t *target = ram_behind(program, array_start, length);
			if (target == nullptr)
				return refuse(image, "the array runs past the RAM");
			// The 7 is the five-byte header plus the two length bytes, so this is the address just
			// past the loaded data. A file of 107 bytes with the array at 0x5000 gives 0x5064.
			const uint16_t data_end = uint16_t(array_start + uint32_t(file_size) - 7);
			const uint16_t array_end = uint16_t(array_start + array_length);
			// Both pointers are stored high byte first, the same order in which the start was read
			// above.
			memory_write_byte_8be(program, 0x4299, uint8_t(data_end >> 8));
			memory_write_byte_8be(program, 0x429a, uint8_t(data_end));
			memory_write_byte_8be(program, 0x4292, uint8_t(array_end >> 8));
			memory_write_byte_8be(program, 0x4293, uint8_t(array_end));
			image_file_read(image, target, length);
			return 0;
		}
		default:
			return 0;
	}
}
