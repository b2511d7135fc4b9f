// pk8020.cpp - the PK8020 family (Korvet, Neiva, Kontur): an 8080 whose
// address space has no fixed map. A system register picks one of 32
// arrangements of ROM, main RAM and the windows onto the keyboard, the
// system register, the device block (8253, three 8255s, two 8251s, WD1793,
// 8259), the text memory and the graphics memory; the picture is four pages
// of three graphics planes under a 64 x 16 text layer, 16 palette entries.
//
// Its files:
//   tests   tests/drux/drivers/test_pk8020.cpp, bench/soviet_b.h
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/msm8251.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/video.h"

// An access by the 8080 goes to whatever pk8020_set_bank last installed at that address: RAM, ROM
// or a handler window. One of those windows, sysreg_w, calls pk8020_set_bank itself, so a program
// can rearrange the space it is running in. The window handlers reach the chips and the RAM block
// through parts, which reset fills, so they depend on reset having run. Ports of the first 8255
// set the variables below, and these steer the graphics and text handlers and pk8020_video_update.
// Vertical blank and timer channel 2 raise requests on the 8259, which drives the CPU's interrupt
// line.
uint8_t pk8020_color;
// Page 0-3 that is shown. It is separate from the page the CPU accesses, so a program can draw on
// one page while another is on screen.
uint8_t pk8020_display_page;
// Page 0-3 that gzu_r and gzu_w work on.
uint8_t pk8020_cpu_page;
// What a text write does to the cell's attribute: 0 leaves it, 1 sets it, 2 clears it, 3 stores
// the latch.
uint8_t pk8020_attr_mode;
uint8_t pk8020_font_select;
// Loaded by text reads in mode 3 and stored by text writes in mode 3; the program can also see bit
// 0 of it through port A.
uint8_t pk8020_attr_latch;

namespace {

// Flips at every vertical blank and is read in bit 1 of port A, which lets a program wait for a
// new frame by polling.
uint8_t pk8020_frame_toggle;
// The gate and the timer level arrive from different chips at different times, so both are kept
// and the speaker is recomputed when either changes.
uint8_t pk8020_speaker_gate;
uint8_t pk8020_pit_level;
uint8_t pk8020_portc;

// The devices and memories, found at reset.
struct pk8020_parts
{
	// Null until pk8020_machine_reset fills them. Callbacks that can run while devices reset must
	// find their device through the machine instead.
	running_device *cpu, *pit, *pic, *fdc, *rs232, *lan;
	// Indexed by tag number less one, which is not the address order: ppi[0] answers at offset 38,
	// ppi[1] at 30 and ppi[2] at 08 in the device block.
	running_device *ppi[3];
	uint8_t *       ram;
	// Points at the ROM image, 0x10000 into the region, not at the region's start.
	uint8_t *       rom;
} parts;

// One RAM block holds everything: 64 KB of main RAM, four graphics pages of 0xC000 bytes from
// 0x10000 to 0x3FFFF, then 1 KB of text and 1 KB of attributes. That ends at 0x40800, exactly the
// 258 KB in the machine configuration, so a larger area here needs a larger RAM size there.
const uint32_t GRAPHICS = 0x10000;
const uint32_t TEXT = 0x40000;
// One byte per text cell, at the same offset as the cell's character.
const uint32_t ATTRIBUTES = 0x40400;

uint8_t *graphics_page(int page)
{
	// A page is three planes of 0x4000 bytes. Page 2 starts at 0x10000 + 0x18000 = 0x28000.
	return parts.ram + GRAPHICS + uint32_t(page) * 0xc000;
}

/* ----- the windows ----- */

uint8_t keyboard_r(address_space *space, offs_t offset)
{
	static const char *const lines[16] = { "LINE0", "LINE1", "LINE2",  "LINE3",  "LINE4",  "LINE5",  "LINE6",  "LINE7",
		                                   "LINE8", "LINE9", "LINE10", "LINE11", "LINE12", "LINE13", "LINE14", "LINE15" };
	// Address bit 8 chooses between rows 0-7 and rows 8-15.
	const int base = offset & 0x100 ? 8 : 0;
	uint8_t data = 0;
	// Each low address bit selects one row and the selected rows are ORed: offset 0x003 merges
	// LINE0 and LINE1, offset 0x104 reads LINE10. A pressed key reads 1, and with no row selected
	// the result is 0.
	for (int i = 0; i < 8; i++)
		if (offset & (1u << i))
			data |= uint8_t(input_port_read(space->machine, lines[base + i]));
	return data;
}

} // anonymous namespace

// Declared ahead of its definition because sysreg_w calls it, while its definition needs the
// window handlers, sysreg_w among them.
void pk8020_set_bank(running_machine *machine, int config);

namespace {

// The low nibble is the palette entry; bits 4, 5 and 6 switch blue, green and red, and bit 7 is
// intensity. Data 0xC3 sets entry 3 to red FF with green and blue at 3F.
void pk8020_palette_w(running_machine *machine, uint8_t data)
{
	const int n = data >> 4;
	const bool intensity = (n & 8) != 0;
	// Intensity lifts an absent component too, from 00 to 3F, so the bright colours are paler and
	// bright black is a dark grey.
	auto level = [&](int bit) -> uint32_t {
		if (n & bit)
			return intensity ? 0xff : 0xc0;
		return intensity ? 0x3f : 0x00;
	};
	palette_set_entry_color(machine->palette, data & 0x0f, 0xff000000u | level(4) << 16 | level(2) << 8 | level(1));
}

uint8_t sysreg_r(address_space *, offs_t offset)
{
	// A read does not return the registers; it gives a byte from the first 256 of main RAM.
	return parts.ram[offset & 0xff];
}

// The address picks the register: 00-7F the memory configuration, 80-BF the graphics colour, and
// from C0 up the palette where bit 2 is clear. A write to C4 is ignored.
void sysreg_w(address_space *space, offs_t offset, uint8_t data)
{
	// The configuration is in data bits 2-6. Data 0x1C gives 7, which pk8020_set_bank splits into
	// ROM window 3 and arrangement 1.
	if ((offset & 0x80) == 0)
		pk8020_set_bank(space->machine, (data >> 2) & 0x1f);
	else if ((offset & 0x40) == 0)
		pk8020_color = data;
	else if ((offset & 0x04) == 0)
		pk8020_palette_w(space->machine, data);
}

uint8_t devices_r(address_space *, offs_t offset)
{
	// Bits 3-5 choose the chip and the low bits its register. Bits 6-7 are not decoded, so the
	// block repeats every 64 bytes.
	switch (offset & 0x38)
	{
		case 0x00: return pit8253_r(parts.pit, offset & 3);
		case 0x08: return i8255a_r(parts.ppi[2], offset & 3);
		// For the two 8251s an odd address is status and an even one data; devices_w uses the same
		// split for control and data.
		case 0x10: return offset & 1 ? msm8251_status_r(parts.rs232, 0) : msm8251_data_r(parts.rs232, 0);
		case 0x18: return wd17xx_r(parts.fdc, offset & 3);
		case 0x20: return offset & 1 ? msm8251_status_r(parts.lan, 0) : msm8251_data_r(parts.lan, 0);
		case 0x28: return pic8259_r(parts.pic, offset & 1);
		case 0x30: return i8255a_r(parts.ppi[1], offset & 3);
		default: return i8255a_r(parts.ppi[0], offset & 3);
	}
}

void devices_w(address_space *, offs_t offset, uint8_t data)
{
	switch (offset & 0x38)
	{
		case 0x00: pit8253_w(parts.pit, offset & 3, data); break;
		case 0x08: i8255a_w(parts.ppi[2], offset & 3, data); break;
		case 0x10:
			if (offset & 1)
				msm8251_control_w(parts.rs232, 0, data);
			else
				msm8251_data_w(parts.rs232, 0, data);
			break;
		case 0x18: wd17xx_w(parts.fdc, offset & 3, data); break;
		case 0x20:
			if (offset & 1)
				msm8251_control_w(parts.lan, 0, data);
			else
				msm8251_data_w(parts.lan, 0, data);
			break;
		case 0x28: pic8259_w(parts.pic, offset & 1, data); break;
		case 0x30: i8255a_w(parts.ppi[1], offset & 3, data); break;
		default: i8255a_w(parts.ppi[0], offset & 3, data); break;
	}
}

// In attribute mode 3 a read has a side effect: it loads the latch. Reading a cell and then
// writing another copies the character together with its inversion, which is how text can be
// scrolled without losing it.
uint8_t text_r(address_space *, offs_t offset)
{
	// 64 x 16 cells are 0x400 bytes, so the mask keeps the offset inside the text area, and the
	// attribute area beside it.
	offset &= 0x3ff;
	if (pk8020_attr_mode == 3)
		pk8020_attr_latch = parts.ram[ATTRIBUTES + offset];
	return parts.ram[TEXT + offset];
}

void text_w(address_space *, offs_t offset, uint8_t data)
{
	offset &= 0x3ff;
	parts.ram[TEXT + offset] = data;
	// The attribute follows the character into the same cell. Mode 0 falls to the default and
	// leaves the old attribute in place.
	switch (pk8020_attr_mode)
	{
		case 1: parts.ram[ATTRIBUTES + offset] = 1; break;
		case 2: parts.ram[ATTRIBUTES + offset] = 0; break;
		case 3: parts.ram[ATTRIBUTES + offset] = pk8020_attr_latch; break;
		default: break;
	}
}

} // anonymous namespace

// Plane mode (colour bit 7 clear) clears the data's pixels in every plane
// whose bit 1-3 is clear and sets them with bit 0; colour mode gives them
// the colour in bits 1-3.
void gzu_w(address_space *, offs_t offset, uint8_t data)
{
	// One CPU address reaches the same byte in three planes, 0x4000 apart, so a single write can
	// change eight pixels in all three.
	uint8_t *p = graphics_page(pk8020_cpu_page) + (offset & 0x3fff);
	const uint8_t c = pk8020_color;
	for (int i = 0; i < 3; i++)
	{
		uint8_t &plane = p[i * 0x4000];
		const bool chosen = (c >> (i + 1)) & 1;
		// Bits that are 0 in the data keep their old pixels in both modes. Colour 0x84 with data
		// 0xF0 gives the four left pixels colour 2: plane 1 is set there, planes 0 and 2 are
		// cleared. Colour 0x0D in plane mode sets the data's pixels in plane 0 and leaves planes 1
		// and 2 alone.
		if (c & 0x80)
			plane = uint8_t((plane & ~data) | (chosen ? data : 0));
		else if (!chosen)
			plane = uint8_t((plane & ~data) | (c & 1 ? data : 0));
	}
}

// Plane mode ORs the planes of bits 4-6; compare mode gives 0 where a
// pixel's colour equals bits 4-6.
uint8_t gzu_r(address_space *, offs_t offset)
{
	const uint8_t *p = graphics_page(pk8020_cpu_page) + (offset & 0x3fff);
	const uint8_t c = pk8020_color;
	if (c & 0x80)
	{
		// A bit stays 1 while every plane so far agrees with the wanted colour, a plane that
		// should be 0 being inverted first. With colour 0xD0 the wanted value is 5, so a pixel in
		// planes 0 and 2 but not 1 reads back as 0.
		uint8_t same = 0xff;
		for (int i = 0; i < 3; i++)
			same &= (c >> (i + 4)) & 1 ? p[i * 0x4000] : uint8_t(~p[i * 0x4000]);
		return uint8_t(~same);
	}
	// With none of bits 4-6 set no plane is read and the result is 0.
	uint8_t data = 0;
	for (int i = 0; i < 3; i++)
		if ((c >> (i + 4)) & 1)
			data |= p[i * 0x4000];
	return data;
}

// Configuration c: bits 0-1 the ROM window, bits 2-4 the arrangement.
// Main RAM under everything first, then the ROM's reads, then the windows.
void pk8020_set_bank(running_machine *machine, int config)
{
	// Uses parts, so reset must fill it before the first call.
	address_space *space = device_get_space(parts.cpu, ADDRESS_SPACE_PROGRAM);
	const int r = config & 3, g = (config >> 2) & 7;
	// Covering the full 64 KB first wipes the previous arrangement, so a call does not depend on
	// the one before it. Later installs replace earlier ones where they overlap, which is why the
	// order RAM, ROM, windows must be kept.
	memory_install_bank(space, 0x0000, 0xffff, 0, 0, "bank1", "bank1");
	memory_set_bankptr(machine, "bank1", parts.ram);
	// Applies to ROM window 0. For arrangements 0 and 2 the ROM stops at 37FF, just below the I/O
	// window at 3800. The longest, 5FFF, is 24 KB and reaches exactly to the end of the
	// 0x16000-byte region.
	static const offs_t rom0_end[8] = { 0x37ff, 0x1fff, 0x37ff, 0x1fff, 0x5fff, 0x5fff, 0x5fff, 0x5fff };
	const offs_t rom_end = r == 0 ? rom0_end[g] : r == 1 ? 0x1fff : 0x3fff;
	// ROM window 3 installs no ROM, so RAM is also read from address 0.
	if (r != 3)
	{
		// No write bank is given, so writes below rom_end still go to the main RAM installed
		// above.
		memory_install_bank(space, 0x0000, rom_end, 0, 0, "bank2", nullptr);
		memory_set_bankptr(machine, "bank2", parts.rom);
	}
	// A 2 KB window: 512 bytes of keyboard, 256 of system register, 256 of devices and 1 KB of
	// text. The arrangements that don't use it have no access to text memory.
	auto io_window = [&](offs_t b) {
		memory_install_handler8(space, b, b + 0x1ff, 0, 0, keyboard_r, "keyboard_r", nullptr, nullptr, 0);
		memory_install_handler8(space, b + 0x200, b + 0x2ff, 0, 0, sysreg_r, "sysreg_r", sysreg_w, "sysreg_w", 0);
		memory_install_handler8(space, b + 0x300, b + 0x3ff, 0, 0, devices_r, "devices_r", devices_w, "devices_w", 0);
		memory_install_handler8(space, b + 0x400, b + 0x7ff, 0, 0, text_r, "text_r", text_w, "text_w", 0);
	};
	auto graphics = [&](offs_t b) {
		memory_install_handler8(space, b, b + 0x3fff, 0, 0, gzu_r, "gzu_r", gzu_w, "gzu_w", 0);
	};
	auto devices_and_sysreg = [&](offs_t devices, offs_t sysreg) {
		// Zero stands for "no device window", so a device block can't be placed at address 0
		// through this helper.
		if (devices != 0)
			memory_install_handler8(space, devices, devices + 0xff, 0, 0, devices_r, "devices_r", devices_w,
			                        "devices_w", 0);
		memory_install_handler8(space, sysreg, sysreg + 0xff, 0, 0, sysreg_r, "sysreg_r", sysreg_w, "sysreg_w", 0);
	};
	// Reset passes configuration 0: ROM at 0000-37FF, the I/O window at 3800-3FFF and RAM from
	// 4000 up.
	switch (g)
	{
		case 0:
			// The window at 3800 exists for ROM window 0 alone; with the 16 KB ROM of window 2
			// those addresses read ROM.
			if (r == 0)
				io_window(0x3800);
			break;
		case 2:
			if (r == 0)
				io_window(0x3800);
			graphics(0xc000);
			break;
		// These two differ just in the length of ROM window 0, 1FFF against 5FFF. The I/O window
		// takes the top 2 KB.
		case 1:
		case 4:
			io_window(0xf800);
			break;
		case 3:
			graphics(0x4000);
			devices_and_sysreg(0xfe00, 0xff00);
			break;
		case 5:
			devices_and_sysreg(0xfe00, 0xff00);
			break;
		// The system register sits in the 256 bytes just below the graphics, and there is no
		// device window.
		case 6:
			devices_and_sysreg(0, 0xbf00);
			graphics(0xc000);
			break;
		// Arrangement 7: graphics at C000 and no I/O window.
		default:
			graphics(0xc000);
			break;
	}
}

namespace {

/* ----- the PPIs, timer and interrupts ----- */

uint8_t pk8020_ppi_a_r(running_device *, uint32_t)
{
	// Bits 4-7 read as 1 and bits 0 and 2 as 0. With the latch's bit 0 and the frame toggle both
	// set the result is 0xFA.
	return uint8_t(0xf0 | (pk8020_attr_latch & 1) << 3 | pk8020_frame_toggle << 1);
}

void pk8020_ppi_b_w(running_device *device, uint32_t, uint8_t data)
{
	// Found through the calling device, since parts may still be empty while the devices are being
	// reset.
	running_device *fdc = machine_find_device(device->machine, "wd1793");
	wd17xx_set_side(fdc, (data >> 4) & 1);
	// Bits 0-3 each stand for a drive. The lowest set bit wins, so data 0x06 selects drive 1; with
	// none set the earlier choice stays.
	for (uint8_t drive = 0; drive < 4; drive++)
		if (data & (1u << drive))
		{
			wd17xx_set_drive(fdc, drive);
			break;
		}
}

// Splits port C into the display page (bits 0-1), font (bit 2), attribute mode (bits 4-5) and CPU
// page (bits 6-7). Data 0x75 shows page 1 with the second font, attribute mode 3 and CPU page 1.
// The full byte is kept for reading back.
void pk8020_ppi_c_w(running_device *, uint32_t, uint8_t data)
{
	pk8020_display_page = data & 3;
	pk8020_font_select = (data >> 2) & 1;
	pk8020_attr_mode = (data >> 4) & 3;
	pk8020_cpu_page = (data >> 6) & 3;
	pk8020_portc = data;
}

uint8_t pk8020_ppi_c_r(running_device *, uint32_t)
{
	return pk8020_portc;
}

// Devices reset before the machine: the speaker is found from the caller.
void pk8020_speaker_update(running_machine *machine)
{
	speaker_level_w(machine_find_device(machine, "speaker"), pk8020_speaker_gate ? pk8020_pit_level : 0);
}

void pk8020_ppi2_c_w(running_device *device, uint32_t, uint8_t data)
{
	// Bit 3 opens the gate. Updating the speaker at once means a closed gate silences a timer
	// output that is high.
	pk8020_speaker_gate = (data >> 3) & 1;
	pk8020_speaker_update(device->machine);
}

void pk8020_pit_out0(running_device *device, int state)
{
	pk8020_pit_level = state ? 1 : 0;
	pk8020_speaker_update(device->machine);
}

void pk8020_pit_out1(running_device *, int) {}

// Called when the 8259's interrupt output changes. The CPU is reached through the machine rather
// than parts, which may not be filled yet.
void pk8020_pic_set_int_line(running_device *device, int state)
{
	cpu_queue_input_line(device->machine->firstcpu, 0, state ? HOLD_LINE : CLEAR_LINE);
}

int32_t pk8020_irq_callback(running_device *, int32_t)
{
	// The 8259 answers the acknowledge cycle, so the program's own 8259 setup decides where an
	// interrupt goes.
	return pic8259_acknowledge(parts.pic);
}

void pk8020_interrupt(running_device *)
{
	// The toggle flips before the request is raised, so an interrupt handler that reads port A
	// sees the new frame's value.
	pk8020_frame_toggle ^= 1;
	pic8259_ir4_w(parts.pic, 1);
}

int pk8020_wd1793_dden_r(running_device *)
{
	// A constant: no port here selects the density.
	return 1;
}

// Fills parts first, because pk8020_set_bank and the acknowledge callback both use it.
void pk8020_machine_reset(running_machine *machine)
{
	parts.cpu = machine_find_device(machine, "maincpu");
	parts.pit = machine_find_device(machine, "pit8253");
	parts.pic = machine_find_device(machine, "pic8259");
	parts.fdc = machine_find_device(machine, "wd1793");
	parts.rs232 = machine_find_device(machine, "rs232");
	parts.lan = machine_find_device(machine, "lan");
	parts.ppi[0] = machine_find_device(machine, "ppi8255_1");
	parts.ppi[1] = machine_find_device(machine, "ppi8255_2");
	parts.ppi[2] = machine_find_device(machine, "ppi8255_3");
	parts.ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	// The ROM sets load at 0x10000 in the region, so this offset must change together with theirs.
	parts.rom = memory_region_base(machine, "maincpu") + 0x10000;
	pk8020_set_bank(machine, 0);
	cpu_set_irq_ack_callback(parts.cpu, pk8020_irq_callback);
	pk8020_speaker_gate = 0;
	pk8020_pit_level = 0;
}

/* ----- the picture ----- */

void pk8020_palette_init(running_machine *machine, const uint8_t *)
{
	// A grey ramp to start with, entry 1 being 101010 and entry 15 F0F0F0, until the program
	// writes its own colours through the system register.
	for (uint32_t i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | (i * 16) * 0x010101u);
}

void pk8020_video_start(running_machine *) {}

// A byte's eight pixels, leftmost first, one to a nibble from the bottom.
struct pk8020_spread_table
{
	uint32_t bits[256];
	// The table has to start at zero because the loop only ORs bits in. For v = 0x81 it gives
	// 0x10000001: the leftmost pixel in nibble 0 and the rightmost in nibble 7.
	constexpr pk8020_spread_table() : bits()
	{
		for (int v = 0; v < 256; v++)
			for (int k = 0; k < 8; k++)
				bits[v] |= uint32_t((v >> (7 - k)) & 1) << (4 * k);
	}
};
// Built at compile time, so drawing needs no set-up call and can combine eight pixels with a few
// shifts and ORs.
constexpr pk8020_spread_table pk8020_spread;
static_assert(pk8020_spread.bits[0x80] == 0x1 && pk8020_spread.bits[0x01] == 0x10000000, "leftmost pixel lowest");

// Each pixel's pen: planes 0-2 of the shown page in bits 0-2, the text
// layer's font bit (inverted by a non-zero attribute) in bit 3.
uint32_t pk8020_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	// A font is 256 characters of 16 bytes, 4 KB, and the region holds two of them.
	const uint8_t *font = memory_region_base(screen->machine, "gfx1") + (pk8020_font_select ? 0x1000 : 0);
	const uint8_t *page = graphics_page(pk8020_display_page);
	const uint8_t *text = parts.ram + TEXT;
	const uint8_t *attributes = parts.ram + ATTRIBUTES;
	const uint32_t *spread = pk8020_spread.bits;
	// The height is checked but the width is not: each line writes 512 pixels, so the bitmap must
	// be at least that wide, as the screen size in the machine configuration makes it.
	for (int y = 0; y < 256 && y < bitmap->height; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		const int row = (y >> 4) * 64, j = y & 15;
		// A line takes 64 bytes, one for each text column, so 256 lines fill a 0x4000-byte plane
		// and the same x indexes graphics and text.
		const uint8_t *g0 = page + y * 64, *g1 = g0 + 0x4000, *g2 = g0 + 0x8000;
		for (int x = 0; x < 64; x++)
		{
			const uint8_t invert = attributes[row + x] ? 0xff : 0x00;
			const uint8_t f = uint8_t(font[16 * text[row + x] + j] ^ invert);
			// The pixels of a plane lie four bits apart, so shifting by the plane number builds
			// eight 4-bit pens at once. A pixel set in planes 0 and 2 and in the font becomes pen
			// 1 + 4 + 8 = 13.
			const uint32_t pens = spread[g0[x]] | spread[g1[x]] << 1 | spread[g2[x]] << 2 | spread[f] << 3;
			for (int k = 0; k < 8; k++)
				dst[k] = uint16_t((pens >> (4 * k)) & 15);
			dst += 8;
		}
	}
	return 0;
}

/* ----- the devices ----- */

const i8255a_interface pk8020_ppi8255_interface_1 = { DEVCB_HANDLER(pk8020_ppi_a_r), DEVCB_NULL,
	                                                  DEVCB_HANDLER(pk8020_ppi_c_r), DEVCB_NULL,
	                                                  DEVCB_HANDLER(pk8020_ppi_b_w), DEVCB_HANDLER(pk8020_ppi_c_w) };
// The second 8255 has one connection, port C, which carries the speaker gate.
const i8255a_interface pk8020_ppi8255_interface_2 = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                  DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(pk8020_ppi2_c_w) };
// The third 8255 is present for programs that address it, but its ports lead nowhere.
const i8255a_interface pk8020_ppi8255_interface_3 = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
// Channel 0 sounds the speaker through the gate, and channel 2, on its slower clock, raises
// request 5 on the 8259.
const pit8253_config pk8020_pit8253_intf = { { { 2000000, DEVCB_NULL, DEVCB_LINE(pk8020_pit_out0) },
	                                           { 2000000, DEVCB_NULL, DEVCB_LINE(pk8020_pit_out1) },
	                                           { 15243, DEVCB_NULL, DEVCB_DEVICE_LINE("pic8259", pic8259_ir5_w) } } };
const pic8259_interface pk8020_pic8259_config = { DEVCB_LINE(pk8020_pic_set_int_line) };
const msm8251_interface pk8020_uart = { nullptr, nullptr, nullptr };
// The four tags must match the floppy drives added in the machine configuration; pk8020_ppi_b_w
// selects among drives 0-3.
const wd17xx_interface pk8020_wd17xx_interface = { DEVCB_LINE(pk8020_wd1793_dden_r), DEVCB_NULL, DEVCB_NULL,
	                                               { "floppy0", "floppy1", "floppy2", "floppy3" } };

// Two sides of 80 tracks with five 1024-byte sectors make an image of 819200 bytes.
const floppy_format pk8020_floppy_options[] = {
	{ "pk8020", "kdi", "PK8020 disk image", basicdsk_identify_default, basicdsk_construct_default,
	  "H[2]T[80]S[5]L[1024]F[1]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
const floppy_config pk8020_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                         FLOPPY_STANDARD_5_25_DSDD80, pk8020_floppy_options, 0 };

const cassette_config pk8020_cassette_config = { cassette_default_formats, nullptr,
	                                             cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_ENABLED |
	                                                            CASSETTE_SPEAKER_ENABLED) };

// 512 characters of 16 bytes cover the 0x2000-byte region, both fonts together.
// pk8020_video_update reads the font bytes itself and doesn't go through this layout.
const gfx_layout pk8020_charlayout = { 8, 16, 512, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                   { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8,
	                                     8 * 8, 9 * 8, 10 * 8, 11 * 8, 12 * 8, 13 * 8, 14 * 8, 15 * 8 }, 16 * 8 };
// The entry with null pointers ends the list.
const gfx_decode_entry pk8020_gfxdecode[] = { { "gfx1", 0, &pk8020_charlayout, 0, 4, 0, 0 },
	                                          { nullptr, 0, nullptr, 0, 0, 0, 0 } };

} // anonymous namespace

/* ----- address maps: the configurations install everything ----- */

// clang-format off
static ADDRESS_MAP_START(pk8020_mem, ADDRESS_SPACE_PROGRAM, 8)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pk8020_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define K(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define FREE(mask) PORT_BIT(mask, 0, UNUSED)

// clang-format off
INPUT_PORTS_START(pk8020)
	PORT_START("LINE0")
	K(0x01, "@", F9) K(0x02, "A", A) K(0x04, "B", B) K(0x08, "C", C)
	K(0x10, "D", D) K(0x20, "E", E) K(0x40, "F", F) K(0x80, "G", G)
	PORT_START("LINE1")
	K(0x01, "H", H) K(0x02, "I", I) K(0x04, "J", J) K(0x08, "K", K)
	K(0x10, "L", L) K(0x20, "M", M) K(0x40, "N", N) K(0x80, "O", O)
	PORT_START("LINE2")
	K(0x01, "P", P) K(0x02, "Q", Q) K(0x04, "R", R) K(0x08, "S", S)
	K(0x10, "T", T) K(0x20, "U", U) K(0x40, "V", V) K(0x80, "W", W)
	PORT_START("LINE3")
	K(0x01, "X", X) K(0x02, "Y", Y) K(0x04, "Z", Z) K(0x08, "[", OPENBRACE)
	K(0x10, "\\", BACKSLASH) K(0x20, "]", CLOSEBRACE) K(0x40, "^", TILDE) K(0x80, "_", EQUALS)
	PORT_START("LINE4")
	K(0x01, "0", 0) K(0x02, "1", 1) K(0x04, "2", 2) K(0x08, "3", 3)
	K(0x10, "4", 4) K(0x20, "5", 5) K(0x40, "6", 6) K(0x80, "7", 7)
	PORT_START("LINE5")
	K(0x01, "8", 8) K(0x02, "9", 9) K(0x04, ":", QUOTE) K(0x08, ";", COLON)
	K(0x10, ",", COMMA) K(0x20, "-", MINUS) K(0x40, ".", STOP) K(0x80, "?", SLASH)
	PORT_START("LINE6")
	K(0x01, "Enter", ENTER) K(0x02, "STRN", MINUS_PAD) K(0x04, "STOP", F12) K(0x08, "IZ", ASTERISK)
	K(0x10, "VZ", SLASH_PAD) K(0x20, "Backspace", BACKSPACE) K(0x40, "Tab", TAB) K(0x80, "Space", SPACE)
	PORT_START("LINE7")
	K(0x01, "Left Shift", LSHIFT) K(0x02, "Alf", F11) K(0x04, "Graf", F10) K(0x08, "Prf", ESC)
	K(0x10, "Sel", RCONTROL) K(0x20, "Upr", LCONTROL) K(0x40, "OO", LALT) K(0x80, "Right Shift", RSHIFT)
	PORT_START("LINE8")
	K(0x01, "Num 0", 0_PAD) K(0x02, "Num 1", 1_PAD) K(0x04, "Num 2", 2_PAD) K(0x08, "Num 3", 3_PAD)
	K(0x10, "Num 4", 4_PAD) K(0x20, "Num 5", 5_PAD) K(0x40, "Num 6", 6_PAD) K(0x80, "Num 7", 7_PAD)
	PORT_START("LINE9")
	K(0x01, "Num 8", 8_PAD) K(0x02, "Num 9", 9_PAD) FREE(0x3c) K(0x40, "Num .", DEL_PAD) FREE(0x80)
	PORT_START("LINE10")
	K(0x01, "F1", F1) K(0x02, "F2", F2) K(0x04, "F3", F3) K(0x08, "F4", F4) K(0x10, "F5", F5) FREE(0xe0)
	PORT_START("LINE11") FREE(0xff)
	PORT_START("LINE12") FREE(0xff)
	PORT_START("LINE13") FREE(0xff)
	PORT_START("LINE14") FREE(0xff)
	PORT_START("LINE15") FREE(0xff)
INPUT_PORTS_END
// clang-format on

#undef K
#undef FREE

/* ----- machine configuration ----- */

MCONFIG_START(pk8020_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pk8020_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pk8020_io)
	MCONFIG_CPU_VBLANK_INT("screen", pk8020_interrupt)
	MCONFIG_MACHINE_RESET(pk8020_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(512, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, 255)
	MCONFIG_GFXDECODE(pk8020_gfxdecode)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(pk8020_palette_init)
	MCONFIG_VIDEO_START(pk8020_video_start)
	MCONFIG_VIDEO_UPDATE(pk8020_video_update)

	MCONFIG_DEVICE_ADD("ppi8255_1", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(pk8020_ppi8255_interface_1)
	MCONFIG_DEVICE_ADD("ppi8255_2", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(pk8020_ppi8255_interface_2)
	MCONFIG_DEVICE_ADD("ppi8255_3", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(pk8020_ppi8255_interface_3)
	MCONFIG_DEVICE_ADD("pit8253", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(pk8020_pit8253_intf)
	MCONFIG_DEVICE_ADD("pic8259", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(pk8020_pic8259_config)
	MCONFIG_MSM8251_ADD("rs232", pk8020_uart)
	MCONFIG_MSM8251_ADD("lan", pk8020_uart)
	MCONFIG_WD17XX_ADD("wd1793", WD1793, pk8020_wd17xx_interface)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CASSETTE_ADD("cassette", pk8020_cassette_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", pk8020_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", pk8020_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", pk8020_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", pk8020_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("258K")
	MCONFIG_RAM_DEFAULT_VALUE(0x00)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(korvet)
	ROM_REGION(0x16000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v11", "v1.1")
	ROMX_LOAD("korvet11.rom", 0x10000, 0x6000, CRC(81bdc2af), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v20", "v2.0")
	ROMX_LOAD("korvet20.rom", 0x10000, 0x6000, CRC(d6c36a45), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "cpm", "cpm")
	ROMX_LOAD("cpm.rom", 0x10000, 0x4000, CRC(7a38d7f6), ROM_BIOS(3))
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("korvet2.fnt", 0x0000, 0x2000, CRC(fb1cd3d4))
ROM_END

ROM_START(neiva)
	ROM_REGION(0x16000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("neiva_d22.bin", 0x10000, 0x2000, CRC(9cc28f67))
	ROM_LOAD("neiva_d23.bin", 0x12000, 0x2000, CRC(31b53dc4))
	ROM_LOAD("neiva_d24.bin", 0x14000, 0x2000, CRC(d05c80df))
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("neiva_d21.bin", 0x0000, 0x2000, CRC(fb1cd3d4))
ROM_END

ROM_START(kontur)
	ROM_REGION(0x16000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v1", "v1")
	ROMX_LOAD("kontur.rom", 0x10000, 0x2000, CRC(92cd441e), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v2", "v2")
	ROMX_LOAD("kontur2.rom", 0x10000, 0x2000, CRC(5256d101), ROM_BIOS(2))
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("kontur.fnt", 0x0000, 0x2000, CRC(14d33790))
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_korvet;
// The extern declaration gives the const object external linkage, without which other source files
// could not refer to it. This set is the parent of the two below.
const game_driver driver_korvet = { "src/drux/drivers/pk8020.cpp", "0", "korvet", "PK8020 Korvet", "1987", "<unknown>",
	                                pk8020_machine_config, INPUT_PORTS_NAME(pk8020), nullptr, ROM_NAME(korvet), nullptr, 0 };
extern const game_driver driver_neiva;
// Shares Korvet's hardware description. Its ROM is split over three 8 KB images that together fill
// the 24 KB window.
const game_driver driver_neiva = { "src/drux/drivers/pk8020.cpp", "korvet", "neiva", "PK8020 Neiva", "1987", "<unknown>",
	                               pk8020_machine_config, INPUT_PORTS_NAME(pk8020), nullptr, ROM_NAME(neiva), nullptr, 0 };
extern const game_driver driver_kontur;
// Its images are 8 KB long; the rest of the ROM area keeps the FF fill of the region, so longer
// ROM windows read FF from 2000 up.
const game_driver driver_kontur = { "src/drux/drivers/pk8020.cpp", "korvet", "kontur", "PK8020 Kontur", "1987",
	                                "<unknown>", pk8020_machine_config, INPUT_PORTS_NAME(pk8020), nullptr, ROM_NAME(kontur),
	                                nullptr, 0 };
