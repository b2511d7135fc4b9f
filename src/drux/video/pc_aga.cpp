// pc_aga.cpp - the Amstrad AGA. Both halves draw through the CGA's and the
// MDA's row code in their AGA variants (pc_cga_draw_row, pc_mda_draw_text_row)
// over this card's own state; the MC6845's row callback forwards to the
// renderer the last mode-control write of either half chose.
#include "drux/video/pc_aga.h"

#include "drux/video/pc_video.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/emupal.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"
#include "lib/util/bitmap.h"

#include <cstring>

namespace {

// The device is added at this clock too, so a machine that starts in AGA_COLOR needs no clock call
// until pc_aga_set_mode changes the mode.
const int CGA_CLOCK = 1789772;
// Applied by pc_aga_set_mode on entering AGA_MONO; going back to AGA_COLOR restores the other
// rate.
const int MDA_CLOCK = 1806333;

// One instance holds both halves. The CRTC pointer and update_row in its cga part serve the MDA
// half as well, so a mode-control write in either mode replaces the renderer the other one left.
pc_aga_state aga;
// each renderer's name, said the first time it draws line 0 (not at every
// frame); cleared by the video start
log_once said;
// Numbered from 16 to stay clear of the pc_cga_row_kind values, which cga_row uses as keys in the
// same log_once.
enum { SAID_MDA_INTEN = 16, SAID_MDA_BLINK };
// found at the start: "VIDEO" (composite monitor), "IN0" (MDA status bit 7)
const input_port_config *video_port;
const input_port_config *in0_port;

const uint8_t *videoram(running_device *device)
{
	return static_cast<const uint8_t *>(device->machine->generic.videoram);
}

// Indexed by the value of pc_cga_row_kind, so the order must follow that enum. The empty names
// belong to kinds for which cga_renderer makes no instance.
const char *const row_names[] = { "", "cga_text_inten_update_row", "", "cga_text_inten_alt_update_row",
	                              "cga_text_blink_update_row", "cga_text_blink_alt_update_row",
	                              "cga_gfx_2bpp_update_row", "cga_gfx_4bppl_update_row", "cga_gfx_4bpph_update_row",
	                              "cga_gfx_1bpp_update_row" };

// The CGA half's renderers; all but the blinking text and the 2-bit
// graphics log their name on line 0.
template<pc_cga_row_kind Kind>
void cga_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra, uint16_t y,
             uint8_t x_count, int8_t cursor_x, void *)
{
	// Kind is a template constant, so for the two silent kinds the whole test folds away.
	if (y == 0 && Kind != PC_CGA_TEXT_BLINK && Kind != PC_CGA_GFX_2BPP)
		logerror_once(said, Kind, "%s\n", row_names[Kind]);
	// The state passed is this card's own, not the static one in pc_cga.cpp, so fonts, palette
	// table and frame count stay apart from a plain CGA's.
	pc_cga_draw_row(Kind, true, aga.cga, videoram(device), bitmap, ma, ra, y, x_count, cursor_x);
}

// Blink stands for bit 5 of the MDA mode control; pc_aga_mda_w picks the instance.
template<bool Blink>
void mda_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra, uint16_t y,
             uint8_t x_count, int8_t cursor_x, void *)
{
	if (y == 0)
		logerror_once(said, Blink ? SAID_MDA_BLINK : SAID_MDA_INTEN, "%s\n",
		              Blink ? "mda_text_blink_update_row" : "mda_text_inten_update_row");
	pc_mda_draw_text_row(Blink, true, aga.mda, videoram(device), bitmap, ma, ra, y, x_count, cursor_x);
}

// Turns a run-time kind into a function pointer, so the choice is made once per mode write and not
// at each scan line. A null result means that nothing is drawn.
pc_cga_renderer cga_renderer(pc_cga_row_kind kind)
{
	switch (kind)
	{
		case PC_CGA_TEXT_INTEN:
		// The grey text form has no AGA variant in pc_cga_draw_row, so composite grey is drawn as
		// plain intensity text.
		case PC_CGA_TEXT_COMP_GREY: return cga_row<PC_CGA_TEXT_INTEN>;
		case PC_CGA_TEXT_ALT: return cga_row<PC_CGA_TEXT_ALT>;
		case PC_CGA_TEXT_BLINK: return cga_row<PC_CGA_TEXT_BLINK>;
		case PC_CGA_TEXT_BLINK_ALT: return cga_row<PC_CGA_TEXT_BLINK_ALT>;
		case PC_CGA_GFX_2BPP: return cga_row<PC_CGA_GFX_2BPP>;
		case PC_CGA_GFX_4BPPL: return cga_row<PC_CGA_GFX_4BPPL>;
		case PC_CGA_GFX_4BPPH: return cga_row<PC_CGA_GFX_4BPPH>;
		case PC_CGA_GFX_1BPP: return cga_row<PC_CGA_GFX_1BPP>;
		default: return nullptr;
	}
}

// A machine without the port "VIDEO" (the EuroPC) has no composite monitor.
bool composite(void)
{
	// Bits 2-4 are the monitor type and the low two bits the character set, so a port value of
	// 0x0B masks to 0x08 and counts as composite. The null test must come first.
	return video_port != nullptr && (input_port_read_direct(video_port) & 0x1c) == 0x08;
}

void cga_mode_w(uint8_t data)
{
	// Stored before anything else because set_palette_lut, which pc_aga_cga_w calls afterwards,
	// reads it from the state.
	aga.cga.mode_control = data;
	int width = 0;
	// 0x29 (bits 0, 3, 5) gives blinking text at width 8; 0x1A (bits 1, 3, 4) gives 640-dot
	// graphics at width 16, in the composite form if the monitor is one.
	const pc_cga_row_kind kind = pc_cga_mode_row(data, composite(), &width);
	// With bit 3 clear no kind is chosen and width is still 0, which must not reach the CRTC; the
	// old character width then stays.
	if (kind != PC_CGA_ROW_NONE && aga.cga.crtc != nullptr)
		mc6845_set_char_width(aga.cga.crtc, width);
	aga.cga.update_row = cga_renderer(kind);
}

void set_palette_lut(void)
{
	// Both registers feed the table, so it has to be rebuilt after a write to either.
	pc_cga_palette_lut(aga.cga.mode_control, aga.cga.color_select, aga.cga.palette_lut_2bpp);
}

// The CRTC's ports of either half: even the index, odd the data (which
// reads back); other offsets read 0xFF.
uint8_t crtc_r(offs_t offset)
{
	// Offset 5 reads a register and offset 4 gives 0xFF. The CRTC pointer of the cga part is used
	// in MDA mode too, as both halves point at the same device.
	return offset < 8 && (offset & 1) ? mc6845_register_r(aga.cga.crtc, offset) : 0xff;
}

// False for the offsets past the CRTC's.
bool crtc_w(offs_t offset, uint8_t data)
{
	// The result tells the caller whether the write is dealt with; on false it goes on to its own
	// mode and colour registers.
	if (offset >= 8)
		return false;
	if (offset & 1)
		mc6845_register_w(aga.cga.crtc, offset, data);
	else
		mc6845_address_w(aga.cga.crtc, offset, data);
	return true;
}

uint8_t *ram_of(address_space *space)
{
	return static_cast<uint8_t *>(space->machine->generic.videoram);
}

// A byte of the PC200 family's window at b = offset from 0xB0000.
uint8_t pc200_videoram_r(address_space *space, offs_t b)
{
	const uint8_t *ram = ram_of(space);
	// Until a buffer is set, reads give 0 and the matching write handler drops its data.
	if (ram == nullptr)
		return 0;
	if (aga.mode == AGA_MONO)
		return ram[b & 0xffff];
	// Covers AGA_OFF as well as AGA_COLOR. b = 0x8010 reads ram[0x10], while anything below 0x8000
	// (0xB0000-0xB7FFF) reads 0.
	return b >= 0x8000 ? ram[(b - 0x8000) & 0x7fff] : 0;
}

void pc200_videoram_w(address_space *space, offs_t b, uint8_t data)
{
	uint8_t *ram = ram_of(space);
	if (ram == nullptr)
		return;
	// The same mapping as the read side; the two must change together, or a byte written at one
	// address would come back from another.
	if (aga.mode == AGA_MONO)
		ram[b & 0xffff] = data;
	else if (b >= 0x8000)
		ram[(b - 0x8000) & 0x7fff] = data;
}

int program_width(running_machine *machine)
{
	// The data bus width in bits; it decides between the byte handlers and the 16-bit ones.
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM)->dbits;
}

void register_state(running_machine *machine)
{
	const char *m = "globals";
	// The size has to match the field: mode is an int32_t, hence 4, and the entries below are
	// single bytes. The fields live in a static object, so the registered addresses stay valid for
	// the whole run.
	state_register_entry(machine, m, nullptr, 0, "aga.mode", &aga.mode, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "aga.mda_mode_control", &aga.mda_mode_control, 1, 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, m, nullptr, 0, "aga.mda_status_toggle", &aga.mda_status_toggle, 1, 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, m, nullptr, 0, "aga.mode_control", &aga.cga.mode_control, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "aga.color_select", &aga.cga.color_select, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "aga.pc200_port3d8", &aga.pc200_port3d8, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "aga.pc200_status", &aga.pc200_status, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "aga.pc200_port3de", &aga.pc200_port3de, 1, 1, __FILE__, __LINE__);
}

// The screen tag must match the one in pcvideo_aga. The 8 is the starting character width in dots,
// which cga_mode_w changes to 16 for the 640-dot modes.
const mc6845_interface mc6845_aga_intf = { "aga_screen", 8, nullptr, pc_aga_update_row, nullptr, DEVCB_NULL, DEVCB_NULL,
	                                       DEVCB_LINE(pc_aga_hsync_changed), DEVCB_LINE(pc_aga_vsync_changed), nullptr };

} // anonymous namespace

pc_aga_state *pc_aga_get(void)
{
	return &aga;
}

void pc_aga_set_mode(running_machine *, int mode)
{
	// Set before the CRTC test, so the port and memory handlers follow the new mode even on a
	// machine without the device.
	aga.mode = mode;
	if (aga.cga.crtc == nullptr)
		return;
	// AGA_OFF falls through both tests and leaves the CRTC running at its last clock.
	if (mode == AGA_COLOR)
		mc6845_set_clock(aga.cga.crtc, CGA_CLOCK);
	else if (mode == AGA_MONO)
		mc6845_set_clock(aga.cga.crtc, MDA_CLOCK);
}

/* ----- MC6845 callbacks ----- */

void pc_aga_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                       uint16_t y, uint8_t x_count, int8_t cursor_x, void *param)
{
	// Null after the video start and after a mode-control write that selects no renderer; the
	// bitmap row then keeps what it held.
	if (aga.cga.update_row != nullptr)
		aga.cga.update_row(device, bitmap, cliprect, ma, ra, y, x_count, cursor_x, param);
}

void pc_aga_hsync_changed(running_device *, int state)
{
	// Reduced to 0 or 1 because pc_aga_cga_r ORs it in as status bit 0.
	aga.cga.hsync = state ? 1 : 0;
}

void pc_aga_vsync_changed(running_device *, int state)
{
	if (state)
	{
		// The value is status bit 3 itself, ready to be ORed into the port read.
		aga.cga.vsync = 8;
		// Counted on the rising edge alone, so once per frame. The text renderers take their blink
		// phase from bits of this count, which is why both halves get the same number.
		aga.mda.frame = ++aga.cga.frame;
	}
	else
		aga.cga.vsync = 0;
}

/* ----- ports ----- */

uint8_t pc_aga_mda_r(address_space *, offs_t offset)
{
	// Leaving here keeps the toggle below unchanged, so a read in another mode does not disturb
	// the sequence an MDA program sees.
	if (aga.mode != AGA_MONO)
		return 0xff;
	if (offset != 10)
		return crtc_r(offset);
	const uint8_t in0 = in0_port != nullptr ? uint8_t(input_port_read_direct(in0_port) & 0x80) : 0;
	// Successive reads give 0x08, 0x09, 0x08 and so on, or 0x88, 0x89 while bit 7 of "IN0" is set.
	const uint8_t data = uint8_t(aga.mda_status_toggle | 8 | in0);
	// Flipped after the value is built, so the first read following the video start has bit 0
	// clear. Every read at this offset changes state.
	aga.mda_status_toggle ^= 1;
	return data;
}

void pc_aga_mda_w(address_space *, offs_t offset, uint8_t data)
{
	// The order of the tests matters: the mode comes first so that crtc_w, which acts as well as
	// answers, cannot reach the CRTC from the silent half.
	if (aga.mode != AGA_MONO || crtc_w(offset, data) || offset != 8)
		return;
	aga.mda_mode_control = data;
	// A renderer needs bit 3 set and bit 1 clear; bit 5 then picks blinking. 0x29 masks to 0x28
	// and blinks, 0x0A matches neither case and stops the drawing.
	switch (data & 0x2a)
	{
		case 0x08: aga.cga.update_row = mda_row<false>; break;
		case 0x28: aga.cga.update_row = mda_row<true>; break;
		default: aga.cga.update_row = nullptr; break;
	}
}

uint8_t pc_aga_cga_r(address_space *, offs_t offset)
{
	if (aga.mode != AGA_COLOR)
		return 0xff;
	// 0x04 between sync pulses, 0x05 in HSYNC, 0x0C in VSYNC and 0x0D in both.
	return offset == 10 ? uint8_t(aga.cga.vsync | aga.cga.hsync | 4) : crtc_r(offset);
}

void pc_aga_cga_w(address_space *, offs_t offset, uint8_t data)
{
	if (aga.mode != AGA_COLOR || crtc_w(offset, data))
		return;
	if (offset == 8)
		cga_mode_w(data);
	else if (offset == 9)
		aga.cga.color_select = data;
	else
		return;
	// Reached for offsets 8 and 9, after the new register value is stored; the table is built from
	// the stored values.
	set_palette_lut();
}

uint16_t pc16le_aga_mda_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	return pc_lanes_r<uint16_t, pc_aga_mda_r>(space, offset, mem_mask);
}

void pc16le_aga_mda_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	pc_lanes_w<uint16_t, pc_aga_mda_w>(space, offset, data, mem_mask);
}

uint16_t pc16le_aga_cga_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	return pc_lanes_r<uint16_t, pc_aga_cga_r>(space, offset, mem_mask);
}

void pc16le_aga_cga_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	pc_lanes_w<uint16_t, pc_aga_cga_w>(space, offset, data, mem_mask);
}

// Offsets 8, 13 and 14 answer whatever the mode is; the rest go to the CGA half and read 0xFF
// unless it is on.
uint8_t pc200_cga_r(address_space *space, offs_t offset)
{
	switch (offset)
	{
		case 8: return aga.pc200_port3d8;
		case 13:
		{
			const uint8_t data = aga.pc200_status;
			// Reading acknowledges the pending bits 5-7: a status of 0xDF is returned once and
			// reads 0x1F next time.
			aga.pc200_status &= 0x1f;
			return data;
		}
		// The switches are returned here, not the last value written; pc200_port3de serves the
		// write side as the old value to compare with.
		case 14: return uint8_t(input_port_read_by_tag_or_default(space->machine, "DSW0", 0) & 0x38);
		default: return pc_aga_cga_r(space, offset);
	}
}

void pc200_cga_w(address_space *space, offs_t offset, uint8_t data)
{
	// The CGA half takes the write first and ignores it outside AGA_COLOR. The latches below are
	// updated in any mode.
	pc_aga_cga_w(space, offset, data);
	switch (offset)
	{
		case 4: aga.pc200_status |= 0x20; break;
		case 8:
			aga.pc200_port3d8 = data;
			aga.pc200_status |= 0x80;
			break;
		case 14:
			// Assigned, not ORed, so a display write also drops pending bits 5 and 7. 0x5F is 0x1F
			// with bit 6 added.
			aga.pc200_status = (data & 0x80) ? 0x5f : 0x1f;
			// The mode is set again if one of bits 0-2 changed. From 0x00, writing 0x02 selects
			// AGA_MONO and writing 0x06 selects AGA_OFF, as bit 2 wins. The stored value starts at
			// 0, which agrees with the AGA_COLOR set at the start.
			if ((data ^ aga.pc200_port3de) & 7)
				pc_aga_set_mode(space->machine, (data & 4) ? AGA_OFF : (data & 2) ? AGA_MONO : AGA_COLOR);
			// Must follow the comparison above, which needs the previous value.
			aga.pc200_port3de = data;
			break;
		default: break;
	}
}

uint16_t pc200_cga16le_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	return pc_lanes_r<uint16_t, pc200_cga_r>(space, offset, mem_mask);
}

void pc200_cga16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	pc_lanes_w<uint16_t, pc200_cga_w>(space, offset, data, mem_mask);
}

/* ----- video RAM ----- */

uint8_t pc_aga_videoram_r(address_space *space, offs_t offset)
{
	const uint8_t *ram = ram_of(space);
	if (ram == nullptr)
		return 0;
	// Unlike the PC200 read, AGA_OFF closes the window here and reads 0.
	switch (aga.mode)
	{
		case AGA_MONO: return ram[offset & 0xffff];
		case AGA_COLOR: return offset >= 0x8000 ? ram[(offset - 0x8000) & 0x7fff] : 0;
		default: return 0;
	}
}

void pc_aga_videoram_w(address_space *space, offs_t offset, uint8_t data)
{
	// The mapping of pc_aga_videoram_r, with the store itself left to pc_video_videoram_w; writes
	// with both halves off are dropped.
	switch (aga.mode)
	{
		case AGA_MONO: pc_video_videoram_w(space, offset & 0xffff, data); break;
		case AGA_COLOR:
			if (offset >= 0x8000)
				pc_video_videoram_w(space, (offset - 0x8000) & 0x7fff, data);
			break;
		default: break;
	}
}

uint16_t pc200_videoram16le_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	return pc_lanes_r<uint16_t, pc200_videoram_r>(space, offset, mem_mask);
}

void pc200_videoram16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	pc_lanes_w<uint16_t, pc200_videoram_w>(space, offset, data, mem_mask);
}

/* ----- palette, starts and update ----- */

void pc_aga_palette_init(running_machine *machine, const uint8_t *)
{
	// Loads just the 1,328 shared entries, the palette length this machine configuration asks for;
	// pc_cga_palette_init would write beyond it.
	pc_cga_load_palette(machine);
}

void pc_aga_video_start(running_machine *machine)
{
	const int width = program_width(machine);
	address_space *io = device_get_space(machine->firstcpu, ADDRESS_SPACE_IO);
	switch (width)
	{
		case 8:
			memory_install_handler8(io, 0x3b0, 0x3bf, 0, 0, pc_aga_mda_r, "pc_aga_mda_r", pc_aga_mda_w, "pc_aga_mda_w", 0);
			memory_install_handler8(io, 0x3d0, 0x3df, 0, 0, pc_aga_cga_r, "pc_aga_cga_r", pc_aga_cga_w, "pc_aga_cga_w", 0);
			break;
		case 16:
			memory_install_handler16(io, 0x3b0, 0x3bf, 0, 0, pc16le_aga_mda_r, "pc16le_aga_mda_r", pc16le_aga_mda_w,
			                         "pc16le_aga_mda_w", 0);
			memory_install_handler16(io, 0x3d0, 0x3df, 0, 0, pc16le_aga_cga_r, "pc16le_aga_cga_r", pc16le_aga_cga_w,
			                         "pc16le_aga_cga_w", 0);
			break;
		default: throw_fatalerror("AGA:  Bus width %d not supported", width);
	}
	// Clears update_row too, so nothing is drawn until the first mode-control write. What follows
	// must stay after it.
	std::memset(&aga, 0, sizeof(aga));
	said = log_once{};
	// Needed after the clearing, because 0 means AGA_OFF.
	aga.mode = AGA_COLOR;
	running_device *crtc = machine_find_device(machine, "mc6845_aga");
	aga.cga.crtc = aga.mda.crtc = crtc;
	// The EuroPC order of the two fonts; pc200_video_start swaps them.
	pc_cga_set_font(machine, 0x1000, &aga.mda.chr_gen, &aga.mda.font_end);
	pc_cga_set_font(machine, 0, &aga.cga.chr_gen, &aga.cga.font_end);
	video_port = input_port_by_tag(machine, "VIDEO");
	in0_port = input_port_by_tag(machine, "IN0");
	// the EuroPC's 0xB0000 window is the video RAM; the PC200 family's init
	// gives its own
	if (machine->generic.videoram == nullptr)
	{
		// 64 KB, the whole window AGA_MONO exposes; AGA_COLOR uses the first half. The buffer
		// comes from the machine's resource pool, which owns it.
		machine->generic.videoram_size = 0x10000;
		machine->generic.videoram =
			resource_pool_alloc_array_clear<uint8_t>(static_cast<resource_pool *>(machine), 0x10000, __FILE__, __LINE__);
	}
	register_state(machine);
}

void pc200_video_start(running_machine *machine)
{
	// Has to run first: it clears the state, which would wipe fonts set earlier, and installs the
	// plain CGA ports that are replaced below.
	pc_aga_video_start(machine);
	address_space *io = device_get_space(machine->firstcpu, ADDRESS_SPACE_IO);
	// Widths other than 8 and 16 have already ended in a fatal error, so the else branch is the
	// 16-bit bus.
	if (program_width(machine) == 8)
		memory_install_handler8(io, 0x3d0, 0x3df, 0, 0, pc200_cga_r, "pc200_cga_r", pc200_cga_w, "pc200_cga_w", 0);
	else
		memory_install_handler16(io, 0x3d0, 0x3df, 0, 0, pc200_cga16le_r, "pc200_cga16le_r", pc200_cga16le_w,
		                         "pc200_cga16le_w", 0);
	pc_cga_set_font(machine, 0, &aga.mda.chr_gen, &aga.mda.font_end);
	pc_cga_set_font(machine, 0x1000, &aga.cga.chr_gen, &aga.cga.font_end);
}

uint32_t pc_aga_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The CRTC calls pc_aga_update_row back from here, scan line by scan line.
	if (aga.cga.crtc != nullptr)
		mc6845_update(aga.cga.crtc, bitmap, cliprect);
	return 0;
}

/* ----- configuration ----- */

// clang-format off
INPUT_PORTS_START(pcvideo_pc200)
	PORT_START("VIDEO")
	PORT_CONFNAME(0x03, 0x03, "IDA character set")
	PORT_CONFSETTING(0x03, DEF_STR(Normal))
	PORT_CONFNAME(0x1c, 0x00, "IDA monitor type")
	PORT_CONFSETTING(0x00, "Colour RGB")
	PORT_CONFSETTING(0x04, "Mono RGB")
	PORT_CONFSETTING(0x08, "Colour composite")
INPUT_PORTS_END
// clang-format on

MCONFIG_START(pcvideo_aga)
	PC_CGA_SCREEN("aga_screen")
	MCONFIG_PALETTE_LENGTH(1328)
	MCONFIG_PALETTE_INIT(pc_aga_palette_init)
	MCONFIG_DEVICE_ADD("mc6845_aga", MC6845, CGA_CLOCK)
	MCONFIG_DEVICE_CONFIG(mc6845_aga_intf)
	MCONFIG_VIDEO_START(pc_aga_video_start)
	MCONFIG_VIDEO_UPDATE(pc_aga_video_update)
MCONFIG_END

MCONFIG_START(pcvideo_pc200)
	MCONFIG_INCLUDE(pcvideo_aga)
	MCONFIG_VIDEO_START(pc200_video_start)
MCONFIG_END
