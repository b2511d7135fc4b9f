// thomson_vreg.cpp - the palette and video-mode registers of the TO9, TO8
// and MO6 families: a 32-byte palette loaded through an auto-incrementing
// index, the mode byte, and (TO8, MO6) system register 2 with the displayed
// page and the border. On the TO8 and MO6 the last two share floppy
// register 12 of an external controller.
#include "drux/drivers/thomson.h"
#include "drux/machine/thomson_mo6.h"

#include "emu/cpuexec.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <cstring>

// Decodes CPU accesses to four registers into calls on the video generator. Offset 0 feeds bytes
// through palette_w, offset 1 sets the palette index, offset 2 translates a mode byte by table,
// and offset 3 sets the border, with the page as well on the TO8 and MO6. The three families share
// the index, the palette bytes and the table; to9_palette_init clears the first two and registers
// them for saved states.
uint8_t to9_palette_idx;
uint8_t to9_palette_data[32];

namespace {

// Mode bytes (bit 7 ignored) and the mode of each family.
struct mode_row
{
	uint8_t byte, to9, to8, mo6;
};
// Byte 0x00 means mode 10 on the TO9, 0 on the TO8 and 1 on the MO6.
constexpr mode_row mode_table[] = {
	{ 0x00, 10, 0, 1 }, { 0x21, 2, 2, 2 }, { 0x2a, 11, 4, 4 }, { 0x41, 3, 3, 3 }, { 0x7b, 5, 5, 5 },
	{ 0x3f, 9, 9, 9 },  { 0x24, 6, 6, 6 }, { 0x25, 7, 7, 7 },  { 0x26, 8, 8, 8 },
};

void palette_w(running_machine *machine, uint8_t data, bool to9)
{
	const int idx = to9_palette_idx;
	to9_palette_data[idx] = data;
	// Two bytes make an entry, low byte first, and each write updates it at once, so between the
	// two writes the colour mixes old and new. Writing index 5 rebuilds entry 2 from bytes 4 and
	// 5. The mask keeps bit 12 so that 0x1000 can reach thom_set_palette.
	const int entry = idx >> 1;
	const uint16_t color = uint16_t((to9_palette_data[entry * 2] | (to9_palette_data[entry * 2 + 1] << 8)) & 0x1fff);
	// On the TO9 the two halves of the palette are swapped: entry 2 becomes pen 10.
	thom_set_palette(machine, to9 ? entry ^ 8 : entry, color);
	// Wraps from 31 to 0, so the index stays inside the 32 bytes.
	to9_palette_idx = uint8_t((idx + 1) & 31);
}

bool floppy_reg12() { return (to8_reg_ram & 0x80) && (to8_reg_sys1 & 0x80); }

uint8_t vreg_r(offs_t offset)
{
	switch (offset)
	{
		// Unlike a write, a read leaves the index where it is.
		case 0: return to9_palette_data[to9_palette_idx];
		case 1: return to9_palette_idx;
		default: return 0;
	}
}

} // namespace

void to9_palette_init(running_machine *machine)
{
	to9_palette_idx = 0;
	std::memset(to9_palette_data, 0, sizeof(to9_palette_data));
	state_register_entry(machine, "globals", nullptr, 0, "to9_palette_idx", &to9_palette_idx, 1, 1, __FILE__, __LINE__);
	// the byte of the palette read or written next
	state_require_index(machine, to9_palette_idx, 32, "the thomson palette index");
	state_register_entry(machine, "globals", nullptr, 0, "to9_palette_data", to9_palette_data, 1, 32, __FILE__,
	                     __LINE__);
}

void to9_set_video_mode(running_machine *machine, uint8_t data, int family)
{
	const uint8_t m = data & 0x7f;
	for (const mode_row &r : mode_table)
		if (r.byte == m)
		{
			thom_set_video_mode(machine, family == THOM_VREG_TO9 ? r.to9 : family == THOM_VREG_TO8 ? r.to8 : r.mo6);
			return;
		}
	// An unknown byte leaves the current mode in place.
	logerror("to9_set_video_mode: unknown mode $%02X tr=%i phi=%i mod=%i\n", data, (data >> 5) & 3, (data >> 3) & 3,
	         data & 7);
}

uint8_t to9_vreg_r(address_space *, offs_t offset)
{
	if (offset > 3)
	{
		logerror("to9_vreg_r: invalid read offset %i\n", int(offset));
		return 0;
	}
	return vreg_r(offset);
}

void to9_vreg_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	switch (offset)
	{
		case 0: palette_w(machine, data, true); break;
		case 1: to9_palette_idx = data & 31; break;
		case 2: to9_set_video_mode(machine, data, THOM_VREG_TO9); break;
		case 3: thom_set_border_color(machine, data & 15); break;
		default: logerror("to9_vreg_w: invalid write offset %i data=$%02X\n", int(offset), data);
	}
}

uint8_t to8_vreg_r(address_space *space, offs_t offset)
{
	if (offset == 3 && floppy_reg12() && to7_controller_type)
		return to7_floppy_r(space, 12);
	if (offset > 3)
	{
		logerror("to8_vreg_r: invalid read offset %i\n", int(offset));
		return 0;
	}
	return vreg_r(offset);
}

// System register 2: displayed page and border.
void to8_set_sys2(running_machine *machine, uint8_t data)
{
	to8_reg_sys2 = data;
	// Data 0xc5 shows page 3 with border pen 5.
	thom_set_video_page(machine, data >> 6);
	thom_set_border_color(machine, data & 15);
}

void to8_vreg_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	switch (offset)
	{
		case 0: palette_w(machine, data, false); break;
		case 1: to9_palette_idx = data & 31; break;
		case 2: to9_set_video_mode(machine, data, THOM_VREG_TO8); break;
		case 3:
			// With bit 7 set in both registers the write belongs to the floppy; if there is no
			// controller it is dropped and does not reach the page or border.
			if (floppy_reg12())
			{
				if (to7_controller_type)
					to7_floppy_w(space, 12, data);
			}
			else
				to8_set_sys2(machine, data);
			break;
		default: logerror("to8_vreg_w: invalid write offset %i data=$%02X\n", int(offset), data);
	}
}

uint8_t mo6_vreg_r(address_space *space, offs_t offset)
{
	if (offset == 3 && (to8_reg_ram & 0x80))
		return to7_floppy_r(space, 12);
	if (offset > 3)
	{
		logerror("mo6_vreg_r: invalid read offset %i\n", int(offset));
		return 0;
	}
	return vreg_r(offset);
}

void mo6_vreg_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	switch (offset)
	{
		case 0: palette_w(machine, data, false); break;
		case 1: to9_palette_idx = data & 31; break;
		case 2:
			if (floppy_reg12())
				to7_floppy_w(space, 12, data);
			else
				to9_set_video_mode(machine, data, THOM_VREG_MO6);
			break;
		case 3:
			if (to8_reg_ram & 0x80)
				to7_floppy_w(space, 12, data);
			else
			{
				// to8_reg_sys2 is stored before the cartridge bank is worked out again.
				to8_set_sys2(machine, data);
				mo6_update_cart_bank(machine);
			}
			break;
		default: logerror("mo6_vreg_w: invalid write offset %i data=$%02X\n", int(offset), data);
	}
}
