// vtech2.cpp - the VTech Laser 350, 500 and 700: a Z80 whose 64 KB are four
// 16 KB windows, each showing one of sixteen 16 KB pages of the "maincpu"
// region, with a 704 x 224 text and bitmap display, a 1-bit speaker, the
// tape and the bit-level floppy interface (one drive, two on the 700).
//
//   pages  0-1  BASIC ROM          2  memory-mapped I/O (keyboard, latch)
//          3    video RAM (350)    4-11  RAM (11 the video RAM of 500/700)
//          12-15  cartridge ROM
//
//   I/O: 10-1F floppy, 40-43 window select, 44 border and mode,
//        45 foreground and background colours
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/vt_cas.h"
#include "drux/image.h"
#include "drux/machine/laserfdc.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/ui.h"
#include "emu/video.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Used only in the log message of laser_select. The index is the page number, so the table needs
// sixteen entries.
const char *const page_names[16] = { "ROM lo", "ROM hi",  "MM I/O", "Video RAM lo", "RAM #0",    "RAM #1",
	                                 "RAM #2", "RAM #3",  "RAM #4", "RAM #5",       "RAM #6",    "RAM #7/Video RAM hi",
	                                 "ext ROM #0", "ext ROM #1", "ext ROM #2", "ext ROM #3" };
// Must match the bank names in laser_mem_map, where entry n covers the 16 KB from n * 0x4000.
const char *const bank_tags[4] = { "bank1", "bank2", "bank3", "bank4" };

// Start of the "maincpu" region, 0x40000 bytes or sixteen pages. This and the variables below are
// shared by all the functions of the driver; init_laser must set them before a reset or a port
// access uses them.
uint8_t *laser_mem;
// Bit n set means that page n exists. The reset functions give the machine's value, and the
// cartridge functions change bits 12 to 15.
int laser_bank_mask;
// The page the display is drawn from, whether or not a window shows it to the Z80.
int laser_video_bank;
// Page now shown in each window, or -1 before the first selection.
int laser_bank[4];
// Last byte written to the I/O page, or -1 before the first. Bit 0 is the speaker; bit 3 chooses
// graphics over text.
int laser_latch;
int laser_row[4];   // the extra rows A-D as last returned
// The tape as last decoded, 00 or 80, and the previous sample, against which the next one is
// compared.
int laser_tape_bit, laser_tape_level;
// Ports 44 and 45 as last written. The first holds the border colour in its high nibble and the
// mode in its low bits, the second the foreground high and the background low.
int laser_bg_mode, laser_two_color;
laser_fdc laser_floppy;
running_device *laser_speaker, *laser_cassette;
const input_port_config *laser_rows[8], *laser_extra_rows[4];

/* ----- the I/O page ----- */

uint8_t laser_io_page_r(offs_t offset)
{
	// With all eight low address bits high no main row is selected, and that leaves the address
	// free to ask for one of the extra rows by bits 8 and 9.
	if ((offset & 0xff) == 0xff)
	{
		// rows A-D at offsets 3FF, 2FF, 1FF and 0FF; an extra key reads as
		// pressed on the first read after it changes
		const int n = 3 - int((offset >> 8) & 3);
		// Offset 3FF gives n = 3 - 3 = 0, row A; offset 0FF gives n = 3, row D.
		const int value = int(input_port_read_direct(laser_extra_rows[n]));
		// A key that stays down is reported once, then reads as FF. The starting value 0 matches
		// no real port value, because each extra row has unused bits that read 1.
		if (value == laser_row[n])
			return 0xff;
		// A release is a change too: the next read returns the row with that bit back at 1. Extra
		// row reads end here and do not sample the tape.
		laser_row[n] = value;
		return uint8_t(value);
	}
	// Low address bits at 0 select rows, and the selected rows are ANDed, so a key down in any of
	// them pulls its bit to 0. Bit 7 is unused in all eight rows and is left for the tape.
	uint8_t data = 0xff;
	for (int n = 0; n < 8; n++)
		if (!(offset & (1u << n)))
			data &= uint8_t(input_port_read_direct(laser_rows[n]));

	// Brings the sample to an integer scale on which 1.0 is 65536, so the threshold of 1FF below
	// is a little under 1 percent of it.
	const int level = int(std::lround(cassette_input(laser_cassette) * 65536.0));
	// Detects the slope and not the level. After a sample of 1000, one of 1600 lies above 1511 and
	// sets the bit, one below 489 clears it, and anything between keeps the former state, so small
	// noise does not toggle it.
	if (level < laser_tape_level - 0x1ff)
		laser_tape_bit = 0x00;
	if (level > laser_tape_level + 0x1ff)
		laser_tape_bit = 0x80;
	// Updated on each such read, so the comparison is with the last read and not with the last
	// edge.
	laser_tape_level = level;
	// The bit appears inverted: with no key down, a rising tape signal reads as 7F and a falling
	// one as FF.
	return uint8_t(data & ~laser_tape_bit);
}

// The whole 16 KB page is one latch; the offset serves only for the log. A new byte takes effect
// at once on the speaker and at the next drawn frame on the text or graphics choice.
void laser_io_page_w(int window, offs_t offset, uint8_t data)
{
	// Repeated values cost nothing, not even a log line. The initial -1 equals no byte, so the
	// first write gets past this test.
	if (data == laser_latch)
		return;
	logerror("bank #%d write to I/O [$%05X] $%02X\n", window + 1, unsigned(laser_bank[window] * 0x4000 + offset), data);
	// The speaker is told only when its own bit changes, not when another bit of the latch does.
	if ((data ^ laser_latch) & 0x01)
		speaker_level_w(laser_speaker, data & 1);
	laser_latch = data;
}

// A handler is not told which window it was called through, so there is one instance for each
// window. Reads do not need the number; writes pass it on for the log.
template<int W>
uint8_t mra_bank_soft(address_space *, offs_t offset) { return laser_io_page_r(offset); }

template<int W>
void mwa_bank_soft(address_space *, offs_t offset, uint8_t data) { laser_io_page_w(W, offset, data); }

// Indexed by window, 0 to 3, when laser_select maps page 2.
const space_read8_handler soft_reads[4] = { mra_bank_soft<0>, mra_bank_soft<1>, mra_bank_soft<2>, mra_bank_soft<3> };
const space_write8_handler soft_writes[4] = { mwa_bank_soft<0>, mwa_bank_soft<1>, mwa_bank_soft<2>, mwa_bank_soft<3> };

// Shows a page in a window by one of three mappings: handlers for the I/O page, nothing for a page
// the machine lacks, or a bank pointer for ROM and RAM. It expects window 0 to 3 and page 0 to 15,
// which its callers ensure.
void laser_select(address_space *space, int window, int page)
{
	// Spares the costly remapping when a program selects the page it already has. init_laser
	// stores -1 so that the first selection after a start is not taken for a repeat.
	if (page == laser_bank[window])
		return;
	laser_bank[window] = page;
	logerror("select bank #%d $%02X [$%05X] %s\n", window + 1, page, page * 0x4000, page_names[page]);
	// Window 2, for example, runs from 8000 to BFFF.
	const offs_t start = offs_t(window) * 0x4000, end = start + 0x3fff;
	// Page 2 has no memory behind it, so it must leave before the bank pointer is set. The
	// handlers stay until another page is selected, when the window is mapped afresh below.
	if (page == 2)
	{
		memory_install_handler8(space, start, end, 0, 0, soft_reads[window], "mra_bank_soft[offset]",
		                        soft_writes[window], "mwa_bank_soft[offset]", 0);
		return;
	}
	// Page 7 begins at 7 * 0x4000 = 0x1C000 in the region.
	memory_set_bankptr(space->machine, bank_tags[window], laser_mem + page * 0x4000);
	// The mask is consulted here, at the moment of a switch, and not on later accesses.
	if (!(laser_bank_mask & (1 << page)))
	{
		logerror("select bank #%d MASKED!\n", window + 1);
		// Reads of an absent page then give the map's unmapped value, which AM_UNMAP_HIGH makes
		// FF, and writes are lost.
		memory_unmap_range(space, start, end, 0, 0, 1, 1, 1);
		return;
	}
	if (page == laser_video_bank)
		logerror("select bank #%d VIDEO!\n", window + 1);
	// Needed even when only the pointer changed, because the window may have held the I/O handlers
	// or have been unmapped before.
	memory_install_bank(space, start, end, 0, 0, bank_tags[window], bank_tags[window]);
}

void laser_bank_select_w(address_space *space, offs_t offset, uint8_t data)
{
	// The space passed in is the I/O space, but the windows lie in program space, so that is
	// fetched here. Writing 17 to port 42 selects window 2 and page 7; the high nibble is ignored.
	laser_select(device_get_space(space->machine->firstcpu, ADDRESS_SPACE_PROGRAM), int(offset & 3), data & 15);
}

/* ----- floppy interface ----- */

uint8_t laser_fdc_r(address_space *space, offs_t offset) { return laser_fdc_read(&laser_floppy, space->machine, offset); }

void laser_fdc_w(address_space *space, offs_t offset, uint8_t data)
{
	laser_fdc_write(&laser_floppy, space->machine, offset, data);
}

/* ----- video ----- */

const uint32_t laser_palette[16] = { 0x000000, 0x00007f, 0x007f00, 0x007f7f, 0x7f0000, 0x7f007f, 0x7f7f00, 0xa0a0a0,
	                                 0x7f7f7f, 0x0000ff, 0x00ff00, 0x00ffff, 0xff0000, 0xff00ff, 0xffff00, 0xffffff };

// Only stores the value; laser_video_update reads it when a frame is drawn, so a change within a
// frame affects all lines drawn afterwards.
void laser_bg_mode_w(address_space *, offs_t, uint8_t data)
{
	if (data == laser_bg_mode)
		return;
	laser_bg_mode = data;
	logerror("laser border:$%X mode:$%X\n", data >> 4, data & 15);
}

// Used by 80-column text and graphics modes 0, 1 and 6, which have no colour bytes in video RAM.
// F1 means colour 15 on colour 1.
void laser_two_color_w(address_space *, offs_t, uint8_t data)
{
	if (data == laser_two_color)
		return;
	laser_two_color = data;
	logerror("laser foreground:$%X background:$%X\n", data >> 4, data & 15);
}

// Eight pixels, bit 7 (msb_first) or bit 0 leftmost, each width wide.
inline uint32_t *draw_bits(uint32_t *out, uint8_t bits, bool msb_first, int width, uint32_t background,
                           uint32_t foreground)
{
	for (int b = 0; b < 8; b++)
	{
		// The font is stored with its leftmost pixel in bit 7, the bitmap modes with theirs in bit
		// 0, hence the choice of direction.
		const int bit = msb_first ? 7 - b : b;
		const uint32_t colour = (bits >> bit) & 1 ? foreground : background;
		for (int p = 0; p < width; p++)
			*out++ = colour;
	}
	// Returning the advanced pointer lets the callers chain bytes. Every mode must come to 640
	// pixels: 80 bytes at width 1, 40 at width 2 or 20 at width 4.
	return out;
}

inline uint32_t *draw_nibbles(uint32_t *out, uint8_t data)
{
	// The low nibble is the left half. Byte 1F gives four pixels of colour 15, then four of colour
	// 1.
	const uint32_t left = laser_palette[data & 15], right = laser_palette[data >> 4];
	for (int p = 0; p < 4; p++)
		out[p] = left;
	for (int p = 4; p < 8; p++)
		out[p] = right;
	return out + 8;
}

// Rows are interleaved in groups of eight: neighbours are 0x100 apart, and every eighth row moves
// on by 0x50. Row 9 is at 3800 + 50 + 100 = 3950. The last row, 23, starts at 3FA0 and still ends
// inside the 16 KB page.
int text_row_offset(int r) { return 0x3800 + (r / 8) * 0x50 + (r % 8) * 0x100; }
int line_a(int i) { return (i % 8) * 0x800 + ((i / 8) % 8) * 0x100 + (i / 64) * 0x50; }
int line_b(int i) { return 0x2000 + (i % 4) * 0x800 + ((i / 4) % 8) * 0x100 + (i / 32) * 0x50; }
int line_c(int i) { return 0x2000 + (i % 2) * 0x80 + ((i / 2) % 4) * 0x800 + ((i / 8) % 8) * 0x100 + (i / 64) * 0x28; }

// Draws 640 pixels of line i, 0 to 191, at out. Lines must lie wholly inside the 16 KB page, which
// the address functions guarantee for that range.
void draw_graphics_line(const uint8_t *vram, int mode, int i, uint32_t *out)
{
	const uint32_t two_bg = laser_palette[laser_two_color & 15], two_fg = laser_palette[laser_two_color >> 4];
	switch (mode)
	{
		// 640 pixels in two colours, eight to a byte.
		case 0:
		case 1:
		{
			const uint8_t *p = vram + line_a(i);
			for (int x = 0; x < 80; x++)
				out = draw_bits(out, p[x], false, 1, two_bg, two_fg);
			break;
		}
		// 320 pixels in pairs of bytes: the even byte holds eight pixels, the odd one their
		// colours, foreground in the high nibble.
		case 2:
		{
			const uint8_t *p = vram + line_a(i);
			for (int x = 0; x < 40; x++)
				out = draw_bits(out, p[2 * x], false, 2, laser_palette[p[2 * x + 1] & 15], laser_palette[p[2 * x + 1] >> 4]);
			break;
		}
		// 160 pixels, each with a colour of its own, two to a byte.
		case 3:
		{
			const uint8_t *p = vram + line_a(i);
			for (int x = 0; x < 80; x++)
				out = draw_nibbles(out, p[x]);
			break;
		}
		// As mode 3 but with half the lines: i / 2 draws each of the 96 stored lines twice.
		case 4:
		case 5:
		{
			const uint8_t *p = vram + line_b(i / 2);
			for (int x = 0; x < 80; x++)
				out = draw_nibbles(out, p[x]);
			break;
		}
		// 320 pixels in two colours from 40 bytes, half the memory of mode 2.
		case 6:
		{
			const uint8_t *p = vram + line_c(i);
			for (int x = 0; x < 40; x++)
				out = draw_bits(out, p[x], false, 2, two_bg, two_fg);
			break;
		}
		// Mode 7, the one value left since the caller masks with 7: 160 pixels from 20 pairs of
		// pattern and colour byte.
		default:
		{
			const uint8_t *p = vram + line_c(i);
			for (int x = 0; x < 20; x++)
				out = draw_bits(out, p[2 * x], false, 4, laser_palette[p[2 * x + 1] & 15], laser_palette[p[2 * x + 1] >> 4]);
			break;
		}
	}
}

void draw_text_line(const uint8_t *vram, const uint8_t *font, int y, uint32_t *out)
{
	const int r = (y - 16) / 8, line = (y - 16) % 8;
	const uint8_t *p = vram + text_row_offset(r);
	// Bit 0 of port 44 selects 80 columns with the colours of port 45. Otherwise there are 40
	// double-width columns, each a character byte followed by its colour byte.
	if (laser_bg_mode & 1)
	{
		const uint32_t bg = laser_palette[laser_two_color & 15], fg = laser_palette[laser_two_color >> 4];
		for (int x = 0; x < 80; x++)
			out = draw_bits(out, font[p[x] * 8 + line], true, 1, bg, fg);
	}
	else
		for (int x = 0; x < 40; x++)
			out = draw_bits(out, font[p[2 * x] * 8 + line], true, 2, laser_palette[p[2 * x + 1] & 15],
			                laser_palette[p[2 * x + 1] >> 4]);
}

// Builds each line in full in a local buffer and then copies the clipped part, so the drawing
// functions need not know about clipping.
uint32_t laser_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	// Taken straight from the region, so the display goes on whatever the four windows show.
	const uint8_t *vram = laser_mem + laser_video_bank * 0x4000;
	const uint8_t *font = memory_region_base(machine, "gfx1");
	const uint32_t border = laser_palette[laser_bg_mode >> 4];
	const bool graphics = (laser_latch & 0x08) != 0;
	// The clip rectangle is cut to 704 x 224, the size of the line buffer and of the screen in the
	// machine configuration.
	const int first = cliprect->min_y < 0 ? 0 : cliprect->min_y;
	const int last = cliprect->max_y > 223 ? 223 : cliprect->max_y;
	const int left = cliprect->min_x < 0 ? 0 : cliprect->min_x;
	const int right = cliprect->max_x > 703 ? 703 : cliprect->max_x;
	uint32_t line[704];
	for (int y = first; y <= last; y++)
	{
		for (int x = 0; x < 704; x++)
			line[x] = border;
		if (y >= 16 && y < 208)
		{
			if (graphics)
				draw_graphics_line(vram, laser_bg_mode & 7, y - 16, line + 32);
			else
				draw_text_line(vram, font, y, line + 32);
		}
		// With an empty rectangle the length would be negative and turn into a huge size_t, hence
		// the test.
		if (left <= right)
			std::memcpy(bitmap_addr32(bitmap, y, left), line + left, size_t(right - left + 1) * sizeof(uint32_t));
	}
	// Lets the floppy code report to the user without drawing anything itself; the popup is
	// renewed on each update while the count is above zero.
	if (laser_floppy.message_count > 0)
		ui_popup_time(1, "%s", laser_floppy.message);
	return 0;
}

/* ----- cartridge ----- */

// The cartridge's ROM is an EPROM of at least 2 KB; a shorter file is
// refused before the pages change.
int laser_cart_load(running_device *image)
{
	// This check comes first so that a refused file leaves both the mask and the former contents
	// as they were.
	if (image_check_length(image, 0x800, UINT64_MAX) != 0)
		return 1;
	// Page 12, 12 * 0x4000. The four cartridge pages are the last of the region, so the limit of
	// 0x10000 bytes below also keeps the read inside it.
	uint8_t *cart = memory_region_base(image->machine, "maincpu") + 0x30000;
	const uint64_t length = image_file_length(image);
	const uint32_t got = image_file_read(image, cart, uint32_t(length < 0x10000 ? length : 0x10000));
	// Forgets the pages of the former cartridge, which may have had more of them than the new one.
	laser_bank_mask &= ~0xf000;
	if (got == 0)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "The cartridge is empty");
		return 1;
	}
	if (length > 0x10000)
		logerror("laser cartridge: the first $10000 of $%X bytes loaded\n", unsigned(length));
	// One page is enabled for each 16 KB begun, counted by the bytes actually read. A file of
	// 0x5000 bytes enables pages 12 and 13, mask bits 1000 and 2000.
	laser_bank_mask |= 0x1000;
	if (got > 0x4000)
		laser_bank_mask |= 0x2000;
	if (got > 0x8000)
		laser_bank_mask |= 0x4000;
	if (got > 0xc000)
		laser_bank_mask |= 0x8000;
	return 0;
}

// Drops the pages from the mask and fills them with FF, so nothing of the old cartridge stays in
// the region.
void laser_cart_unload(running_device *image)
{
	laser_bank_mask &= ~0xf000;
	std::memset(memory_region_base(image->machine, "maincpu") + 0x30000, 0xff, 0x10000);
}

/* ----- initialisation and reset ----- */

void init_laser(running_machine *machine)
{
	// Each byte holds its own index, so element i of the viewer's bitmap layouts shows the pixels
	// that data byte i would draw.
	uint8_t *gfx2 = memory_region_base(machine, "gfx2");
	for (int i = 0; i < 256; i++)
		gfx2[i] = uint8_t(i);
	// -1 in the latch and in the windows means not yet set; no byte or page number equals it, so
	// the first latch write and selections are not skipped as repeats.
	laser_latch = -1;
	// laser_machine_init and laser_select compute addresses from this pointer, so it must be set
	// before the first reset.
	laser_mem = memory_region_base(machine, "maincpu");
	for (int &bank : laser_bank)
		bank = -1;
	for (int &row : laser_row)
		row = 0;
	laser_tape_bit = laser_tape_level = 0;
	laser_bg_mode = laser_two_color = 0;
	laser_fdc_init(&laser_floppy, 2464, true);
	laser_speaker = machine_find_device(machine, "speaker");
	laser_cassette = machine_find_device(machine, "cassette");
	static const char *const rows[8] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7" };
	static const char *const extra[4] = { "ROWA", "ROWB", "ROWC", "ROWD" };
	for (int n = 0; n < 8; n++)
		laser_rows[n] = input_port_by_tag(machine, rows[n]);
	for (int n = 0; n < 4; n++)
		laser_extra_rows[n] = input_port_by_tag(machine, extra[n]);
}

// Common part of the three resets. The mask and the video page are stored before the windows are
// set, because laser_select reads both.
void laser_machine_init(running_machine *machine, int bank_mask, int video_bank)
{
	laser_bank_mask = bank_mask;
	laser_video_bank = video_bank;
	machine->generic.videoram = laser_mem + video_bank * 0x4000;
	logerror("laser_machine_init(): bank mask $%04X, video %d [$%05X]\n", bank_mask, video_bank, video_bank * 0x4000);
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// All four windows show page 0 after a reset, so the Z80 begins in the BASIC ROM at 0000 and
	// the program there selects the other pages itself.
	for (int window = 0; window < 4; window++)
		laser_select(space, window, 0);
}

// Bit n of the mask stands for page n. F00F has pages 0 to 3 and the cartridge pages; the display
// comes from page 3 and there are no pages 4 to 11.
void laser350_machine_reset(running_machine *machine) { laser_machine_init(machine, 0xf00f, 3); }
// F0F7 drops page 3 and adds pages 4 to 7, the display being in page 7.
void laser500_machine_reset(running_machine *machine) { laser_machine_init(machine, 0xf0f7, 7); }
// FFF7 has all pages but 3.
void laser700_machine_reset(running_machine *machine) { laser_machine_init(machine, 0xfff7, 7); }

void laser_video_start(running_machine *machine) { machine->generic.videoram_size = 0x4000; }

// Called once per vertical blank. HOLD_LINE keeps the request up until the Z80 accepts it, so one
// that arrives with interrupts disabled is delayed and not lost.
void laser_interrupt(running_device *device) { cpu_queue_input_line(device, INPUT_LINE_IRQ0, HOLD_LINE); }

const cassette_config laser_cassette_config = {
	vtech2_cassette_formats, nullptr,
	cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

} // namespace

static const floppy_config laser_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                               FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_vtech1_only, 0 };

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(laser_mem_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xbfff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank4")
ADDRESS_MAP_END

static ADDRESS_MAP_START(laser_io_map, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x10, 0x1f) AM_READWRITE(laser_fdc_r, laser_fdc_w)
	AM_RANGE(0x40, 0x43) AM_WRITE(laser_bank_select_w)
	AM_RANGE(0x44, 0x44) AM_WRITE(laser_bg_mode_w)
	AM_RANGE(0x45, 0x45) AM_WRITE(laser_two_color_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define LASER_KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define LASER_KEY2(mask, name, item1, item2) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item1)) PORT_CODE(KEYCODE(ITEM_ID_##item2))

// clang-format off
INPUT_PORTS_START(laser500)
	PORT_START("ROW0")
	LASER_KEY2(0x40, "Shift", LSHIFT, RSHIFT) LASER_KEY(0x20, "Z", Z) LASER_KEY(0x10, "X", X) LASER_KEY(0x08, "C", C)
	LASER_KEY(0x04, "V", V) LASER_KEY(0x02, "B", B) LASER_KEY(0x01, "N", N)
	PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("ROW1")
	LASER_KEY(0x40, "Ctrl", LCONTROL) LASER_KEY(0x20, "A", A) LASER_KEY(0x10, "S", S) LASER_KEY(0x08, "D", D)
	LASER_KEY(0x04, "F", F) LASER_KEY(0x02, "G", G) LASER_KEY(0x01, "H", H)
	PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("ROW2")
	LASER_KEY(0x40, "Tab", TAB) LASER_KEY(0x20, "Q", Q) LASER_KEY(0x10, "W", W) LASER_KEY(0x08, "E", E)
	LASER_KEY(0x04, "R", R) LASER_KEY(0x02, "T", T) LASER_KEY(0x01, "Y", Y)
	PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("ROW3")
	LASER_KEY(0x40, "Esc", ESC) LASER_KEY(0x20, "1", 1) LASER_KEY(0x10, "2", 2) LASER_KEY(0x08, "3", 3)
	LASER_KEY(0x04, "4", 4) LASER_KEY(0x02, "5", 5) LASER_KEY(0x01, "6", 6)
	PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("ROW4")
	PORT_BIT(0x40, 0x40, UNUSED) LASER_KEY(0x20, "=", EQUALS) LASER_KEY(0x10, "-", MINUS) LASER_KEY(0x08, "0", 0)
	LASER_KEY(0x04, "9", 9) LASER_KEY(0x02, "8", 8) LASER_KEY(0x01, "7", 7)
	PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("ROW5")
	LASER_KEY(0x40, "BS", BACKSPACE) PORT_BIT(0x30, 0x30, UNUSED) LASER_KEY(0x08, "P", P)
	LASER_KEY(0x04, "O", O) LASER_KEY(0x02, "I", I) LASER_KEY(0x01, "U", U)
	PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("ROW6")
	LASER_KEY(0x40, "Return", ENTER) PORT_BIT(0x20, 0x20, UNUSED) LASER_KEY(0x10, "'", QUOTE)
	LASER_KEY(0x08, ";", COLON) LASER_KEY(0x04, "L", L) LASER_KEY(0x02, "K", K) LASER_KEY(0x01, "J", J)
	PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("ROW7")
	LASER_KEY(0x40, "Graph", LALT) LASER_KEY(0x20, "\\", BACKSLASH) LASER_KEY(0x10, "Space", SPACE)
	LASER_KEY(0x08, "/", SLASH) LASER_KEY(0x04, ".", STOP) LASER_KEY(0x02, ",", COMMA) LASER_KEY(0x01, "M", M)
	PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("ROWA")
	PORT_BIT(0xc3, 0xc3, UNUSED) LASER_KEY(0x20, "F1", F1) LASER_KEY(0x10, "F2", F2) LASER_KEY(0x08, "F3", F3)
	LASER_KEY(0x04, "F4", F4)
	PORT_START("ROWB")
	PORT_BIT(0xc0, 0xc0, UNUSED) LASER_KEY(0x20, "F10", F10) LASER_KEY(0x10, "F9", F9) LASER_KEY(0x08, "F8", F8)
	LASER_KEY(0x04, "F7", F7) LASER_KEY(0x02, "F6", F6) LASER_KEY(0x01, "F5", F5)
	PORT_START("ROWC")
	PORT_BIT(0x80, 0x80, UNUSED) LASER_KEY(0x40, "Cap Lock", CAPSLOCK) LASER_KEY(0x20, "Del Line", PGUP)
	LASER_KEY(0x10, "Home", HOME) LASER_KEY(0x08, "Up", UP) LASER_KEY(0x04, "Left", LEFT)
	LASER_KEY(0x02, "Right", RIGHT) LASER_KEY(0x01, "Down", DOWN)
	PORT_START("ROWD")
	PORT_BIT(0xc0, 0xc0, UNUSED) LASER_KEY(0x20, "\\ (second)", BACKSLASH2) LASER_KEY(0x10, "]", CLOSEBRACE)
	LASER_KEY(0x08, "[", OPENBRACE) LASER_KEY(0x04, "Mu  \xc2\xa3", TILDE) LASER_KEY(0x02, "Del", DEL)
	LASER_KEY(0x01, "Ins", INSERT)
INPUT_PORTS_END

INPUT_PORTS_START(laser350)
	PORT_INCLUDE(laser500)
	PORT_MODIFY("ROW2")
	PORT_BIT(0x40, 0x40, UNUSED)
	PORT_MODIFY("ROW3")
	PORT_BIT(0x40, 0x40, UNUSED)
	PORT_MODIFY("ROW5")
	PORT_BIT(0x40, 0x40, UNUSED)
	PORT_MODIFY("ROW7")
	PORT_BIT(0x40, 0x40, UNUSED)
	PORT_MODIFY("ROWA")
	PORT_BIT(0xff, 0xff, UNUSED)
	PORT_MODIFY("ROWB")
	PORT_BIT(0xff, 0xff, UNUSED)
	PORT_MODIFY("ROWC")
	PORT_BIT(0xff, 0xff, UNUSED)
	PORT_MODIFY("ROWD")
	PORT_BIT(0xff, 0xff, UNUSED)
	PORT_START("TAPE")
	PORT_BIT(0x80, 0x00, KEYBOARD) PORT_NAME("Tape Start") PORT_CODE(KEYCODE(ITEM_ID_SLASH_PAD))
	PORT_BIT(0x40, 0x00, KEYBOARD) PORT_NAME("Tape Stop") PORT_CODE(KEYCODE(ITEM_ID_ASTERISK))
	PORT_BIT(0x20, 0x00, KEYBOARD) PORT_NAME("Tape Rewind") PORT_CODE(KEYCODE(ITEM_ID_MINUS_PAD))
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

/* ----- graphics elements and colour table (the graphics viewer's) ----- */

// Colour code c of a one-bit element: pen 0 in colour c & 15, pen 1 in c >> 4;
// pens 512-527 the sixteen colours themselves, for the four-bit elements.
static void laser_palette_init(running_machine *machine, const uint8_t *)
{
	colortable_t *table = colortable_alloc(machine, 16);
	machine->colortable = table;
	// The palette constants hold no alpha, so it is added here as opaque.
	for (uint32_t i = 0; i < 16; i++)
		colortable_palette_set_color(table, i, 0xff000000u | laser_palette[i]);
	// Two pens for each of 256 colour codes fill entries 0 to 511, in the nibble order of the
	// video RAM's colour bytes. Code 1F sets entry 62 to colour 15 and entry 63 to colour 1.
	for (uint32_t i = 0; i < 256; i++)
	{
		colortable_entry_set_value(table, 2 * i, uint16_t(i & 15));
		colortable_entry_set_value(table, 2 * i + 1, uint16_t(i >> 4));
	}
	for (uint32_t i = 0; i < 16; i++)
		colortable_entry_set_value(table, 512 + i, uint16_t(i));
}

// Bit offsets of eight lines stored one byte apart, as the font has them.
#define LASER_ROWS8 { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }

// Offset 0 in a layout is the top bit of the byte, so ascending offsets give the font's bit 7
// leftmost, as in draw_text_line.
static const gfx_layout laser_charlayout_80 = {
	8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, LASER_ROWS8, 8 * 8, nullptr, nullptr
};
// Naming each offset twice doubles the width, as the 40-column text does.
static const gfx_layout laser_charlayout_40 = {
	16, 8, 256, 1, { 0 }, { 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7 }, LASER_ROWS8, 8 * 8, nullptr, nullptr
};
// one byte a line, bit 0 leftmost
static const gfx_layout laser_gfxlayout_1bpp = {
	8, 1, 256, 1, { 0 }, { 7, 6, 5, 4, 3, 2, 1, 0 }, { 0 }, 8, nullptr, nullptr
};
// Pixel doubling for the patterns of modes 2 and 6.
static const gfx_layout laser_gfxlayout_1bpp_double = {
	16, 1, 256, 1, { 0 }, { 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0 }, { 0 }, 8, nullptr, nullptr
};
// Each bit four pixels wide, as in mode 7.
static const gfx_layout laser_gfxlayout_1bpp_quad = {
	32, 1, 256, 1, { 0 },
	{ 7, 7, 7, 7, 6, 6, 6, 6, 5, 5, 5, 5, 4, 4, 4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0 },
	{ 0 }, 8, nullptr, nullptr
};
// the low nibble for pixels 0-3, the high nibble for pixels 4-7
static const gfx_layout laser_gfxlayout_4bpp = {
	8, 1, 256, 4, { 0, 1, 2, 3 }, { 4, 4, 4, 4, 0, 0, 0, 0 }, { 0 }, 8, nullptr, nullptr
};
// Both lines use offset 0, so the byte is shown twice, one line below the other, as modes 4 and 5
// do.
static const gfx_layout laser_gfxlayout_4bpp_double = {
	8, 2, 256, 4, { 0, 1, 2, 3 }, { 4, 4, 4, 4, 0, 0, 0, 0 }, { 0, 0 }, 8, nullptr, nullptr
};

// One-bit elements take any of 256 colour codes from entry 0. Four-bit elements have a single code
// starting at 512, behind those 256 pairs. The null entry ends the list.
static const gfx_decode_entry laser_gfxdecode[] = {
	{ "gfx1", 0, &laser_charlayout_80, 0, 256, 0, 0 },
	{ "gfx1", 0, &laser_charlayout_40, 0, 256, 0, 0 },
	{ "gfx2", 0, &laser_gfxlayout_1bpp, 0, 256, 0, 0 },
	{ "gfx2", 0, &laser_gfxlayout_1bpp_double, 0, 256, 0, 0 },
	{ "gfx2", 0, &laser_gfxlayout_1bpp_quad, 0, 256, 0, 0 },
	{ "gfx2", 0, &laser_gfxlayout_4bpp, 2 * 256, 1, 0, 0 },
	{ "gfx2", 0, &laser_gfxlayout_4bpp_double, 2 * 256, 1, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};

// The base of all three machines: laser500 and laser700 include it and replace the reset function,
// which alone sets their pages apart, and laser700 adds a second drive. The palette length of 528
// is the 512 pens of the one-bit elements plus 16.
MCONFIG_START(laser350_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3694700)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, laser_mem_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, laser_io_map)
	MCONFIG_CPU_VBLANK_INT("screen", laser_interrupt)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_MACHINE_RESET(laser350_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(704, 224)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 703, 0, 223)
	MCONFIG_GFXDECODE(laser_gfxdecode)
	MCONFIG_PALETTE_LENGTH(528)
	MCONFIG_PALETTE_INIT(laser_palette_init)
	MCONFIG_VIDEO_START(laser_video_start)
	MCONFIG_VIDEO_UPDATE(laser_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.75)

	MCONFIG_CASSETTE_ADD("cassette", laser_cassette_config)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(laser_cart_load)
	MCONFIG_CARTSLOT_UNLOAD(laser_cart_unload)

	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", laser_floppy_config)
MCONFIG_END

MCONFIG_START(laser500_machine_config)
	MCONFIG_INCLUDE(laser350_machine_config)
	MCONFIG_MACHINE_RESET(laser500_machine_reset)
MCONFIG_END

MCONFIG_START(laser700_machine_config)
	MCONFIG_INCLUDE(laser350_machine_config)
	MCONFIG_MACHINE_RESET(laser700_machine_reset)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", laser_floppy_config)
MCONFIG_END

/* ----- ROM sets: no hash of these files is known here ----- */

ROM_START(laser350)
	ROM_REGION(0x40000, "maincpu", 0)
	ROM_LOAD("laserv3.rom", 0x0000, 0x8000, "")
	ROM_REGION(0x800, "gfx1", 0)
	ROM_LOAD("laser.fnt", 0x0000, 0x800, "")
	ROM_REGION(0x100, "gfx2", ROMREGION_ERASEFF)
ROM_END

ROM_START(laser500)
	ROM_REGION(0x40000, "maincpu", 0)
	ROM_LOAD("27-0401-00-00.u6", 0x0000, 0x8000, "")
	ROM_REGION(0x800, "gfx1", 0)
	ROM_LOAD("27-393-00.u10", 0x0000, 0x800, BAD_DUMP)
	ROM_REGION(0x100, "gfx2", ROMREGION_ERASEFF)
ROM_END

#define rom_laser700 rom_laser350

/* ----- system records ----- */

#define LASER_RECORD(name, parent, description, ports) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/vtech2.cpp", parent, #name, description, "1984?", \
		                                "Video Technology", name##_machine_config, INPUT_PORTS_NAME(ports), init_laser, \
		                                ROM_NAME(name), "0", 0 };

LASER_RECORD(laser350, "0", "Laser 350", laser350)
LASER_RECORD(laser500, "laser350", "Laser 500", laser500)
LASER_RECORD(laser700, "laser350", "Laser 700", laser500)
