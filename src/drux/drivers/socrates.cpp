// socrates.cpp - the VTech Socrates: a Z80 with 16 KB ROM pages at
// 4000-7FFF, two 16 KB windows on 64 KB of video RAM shown as a 256 x 228
// bitmap of 4-bit pixels with a vertical scroll, a two-channel tone
// generator, a keyboard and two D-pads behind a two-byte key queue, and a
// speech unit driven through one port of nibble commands (only its status
// and ROM reads are reproduced).
//
//   I/O: 00 ROM page, 08 video RAM windows, 10-17 sound, 20-21 scroll,
//        30 unknown latch, 40 speech command / status, 50-51 key queue,
//        60 speech reset
#include "drux/audio/socrates.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/deadlines.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <cmath>
#include <cstring>

namespace {

// Emulates the console with I/O handlers that act on file-level state shared by the bank, key,
// speech and video code. Bank writes store a page number and repoint the Z80's windows at ROM or
// video RAM; the video update later builds its lines from that same RAM. Key reads sample the
// input ports into a two-entry queue that a port write advances, and speech writes prepare what
// the status read reports. init_socrates has to set the video RAM pointer before the reset maps
// it, and the machine start has to create the speech timer before a start command arrives.
struct key_pair
{
	uint8_t low, high;
	// 00/01 cannot be mistaken for a key, since refill_keys sets bit 7 in the high byte of each
	// pair it builds.
	bool empty() const { return low == 0x00 && high == 0x01; }
};

const key_pair no_key = { 0x00, 0x01 };

uint8_t socrates_rom_bank;
uint8_t socrates_ram_bank;
// First line shown, 9 bits: 512 lines of 128 bytes span the 64 KB of video RAM.
uint16_t socrates_scroll;
// Ports 50 and 51 show the current pair; the queued one waits behind it until a write to either
// port.
key_pair socrates_kb_current, socrates_kb_queued;
// The V-blank window is 1 from the interrupt until clear_irq_cb; bit 5 of the status shows it
// inverted.
uint8_t socrates_speech_running, socrates_vblank_window;
uint8_t socrates_speech_busy;
// Last byte written to port 40. Its high nibble decides whether a status read fetches speech ROM,
// and bit 2 which ROM.
uint8_t socrates_speech_command;
// Counts nibbles, not bytes: bit 0 picks the half of the byte at address >> 1.
uint32_t socrates_speech_address;
uint8_t socrates_speech_data;
// 0 until the first ROM read after a clear; that read leaves the address where it is.
uint8_t socrates_speech_first_read;
// Digits loaded so far; each count gives the position of the next digit.
uint8_t socrates_speech_address_count, socrates_speech_data_count;
uint8_t *socrates_vram;
running_device *socrates_sound;
emu_timer *socrates_speech_timer;   // ends the busy window of a start
deadline_queue<16> socrates_speech_due;   // the starts after the one the timer holds

/* ----- banks ----- */

// A page past the end of the ROM region wraps within it.
void set_rom_bank(running_machine *machine)
{
	uint8_t *rom = memory_region_base(machine, "maincpu");
	// Page F3, set at reset, is 243 of 256 in the 4 MB region of socrates, but 243 % 32 = 19
	// (offset 4C000) in the 512 KB region of socratfc. The region must hold at least one page, or
	// the modulo divides by zero.
	const uint32_t pages = memory_region_size(machine, "maincpu") / 0x4000;
	memory_set_bankptr(machine, "bank1", rom + (socrates_rom_bank % pages) * 0x4000);
}

// Bits 0-1 choose the page at 8000 and bits 2-3 the page at C000. With 0E the first window shows
// video RAM 8000-BFFF and the second C000-FFFF. Both windows may show the same page, as they do
// after a reset.
void set_ram_bank(running_machine *machine)
{
	memory_set_bankptr(machine, "bank2", socrates_vram + (socrates_ram_bank & 3) * 0x4000);
	memory_set_bankptr(machine, "bank3", socrates_vram + ((socrates_ram_bank >> 2) & 3) * 0x4000);
}

uint8_t socrates_rom_bank_r(address_space *, offs_t) { return socrates_rom_bank; }

// The whole byte is kept and read back; only the pointer wraps to the region's size.
void socrates_rom_bank_w(address_space *space, offs_t, uint8_t data)
{
	socrates_rom_bank = data;
	set_rom_bank(space->machine);
}

uint8_t socrates_ram_bank_r(address_space *, offs_t) { return socrates_ram_bank; }

void socrates_ram_bank_w(address_space *space, offs_t, uint8_t data)
{
	// The upper four bits are dropped, so they read back as 0.
	socrates_ram_bank = data & 15;
	set_ram_bank(space->machine);
}

uint8_t read_f3(address_space *, offs_t) { return 0xf3; }

void unknownlatch_30(address_space *, offs_t, uint8_t) {}

void socrates_sound_w(address_space *, offs_t offset, uint8_t data) { socrates_snd_w(socrates_sound, offset, data); }

void socrates_scroll_w(address_space *, offs_t offset, uint8_t data)
{
	if ((offset & 1) == 0)
		socrates_scroll = uint16_t((socrates_scroll & 0x100) | data);
	else
		socrates_scroll = uint16_t((socrates_scroll & 0xff) | ((data & 1) << 8));
}

/* ----- key queue ----- */

// The held keys queued when the queue is empty; the queue moves up when the
// current pair is empty.
void refill_keys(running_machine *machine)
{
	static const char *const rows[5] = { "keyboard_40", "keyboard_41", "keyboard_42", "keyboard_43", "keyboard_44" };
	// A waiting pair is not overwritten, so a key queued by one read survives its release until
	// the program gets to it.
	if (socrates_kb_queued.empty())
	{
		// The D-pads win over the keyboard. Bits 4-9 go to the low byte and bits 0-3 to the high
		// byte: left pad up (002) with the right button (200) gives 20/82. Several directions and
		// buttons can thus share one pair.
		const uint32_t pads = input_port_read(machine, "keyboard_jp");
		if (pads != 0)
			socrates_kb_queued = { uint8_t((pads >> 4) & 0xff), uint8_t(0x80 | (pads & 0x0f)) };
		else
		{
			const uint32_t shift = input_port_read(machine, "keyboard_50");
			bool found = false;
			// Only one key is queued: the highest row with a key down, and in it the highest bit.
			// S alone (row 1, bit 1) gives 41/81, and with SHIFT 51/81.
			for (int r = 4; r >= 0 && !found; r--)
			{
				const uint32_t row = input_port_read(machine, rows[r]) & 0x3ff;
				if (row == 0)
					continue;
				int b = 9;
				// Ends at bit 0 at the latest, because row is not zero and was masked to bits 0-9.
				while (!(row & (1u << b)))
					b--;
				socrates_kb_queued = { uint8_t((shift ? 0x50 : 0x40) + r), uint8_t(0x80 + b) };
				found = true;
			}
			// SHIFT alone gives 50/80. No shifted key has that code, since bits 0 and 1 of
			// keyboard_40 are unused.
			if (!found && shift != 0)
				socrates_kb_queued = { 0x50, 0x80 };
		}
	}
	// Comes after the sampling, so with both entries empty a held key reaches the port in the same
	// read. The next read can then queue the key again, which makes a held key repeat after each
	// clear. A current pair that is not empty stays put, so its low and high bytes are read from
	// one sample.
	if (!socrates_kb_queued.empty() && socrates_kb_current.empty())
	{
		socrates_kb_current = socrates_kb_queued;
		socrates_kb_queued = no_key;
	}
}

uint8_t socrates_keyboard_low_r(address_space *space, offs_t)
{
	refill_keys(space->machine);
	return socrates_kb_current.low;
}

uint8_t socrates_keyboard_high_r(address_space *space, offs_t)
{
	refill_keys(space->machine);
	return socrates_kb_current.high;
}

// Either port drops the current pair, whatever the data. If nothing was queued, the current pair
// becomes empty and the next read samples the keys anew.
void socrates_keyboard_clear(address_space *, offs_t, uint8_t)
{
	socrates_kb_current = socrates_kb_queued;
	socrates_kb_queued = no_key;
}

/* ----- speech port ----- */

void clear_speech_state()
{
	socrates_speech_busy = 0;
	socrates_speech_address = 0;
	socrates_speech_data = 0;
	socrates_speech_first_read = 0;
	socrates_speech_address_count = 0;
	socrates_speech_data_count = 0;
}

TIMER_CALLBACK(clear_speech_cb)
{
	socrates_speech_busy = 0;
	socrates_speech_address_count = 0;
	socrates_speech_data_count = 0;
	// Arms the timer for the next waiting start; without this, later deadlines in the queue would
	// not fire.
	socrates_speech_due.next(socrates_speech_timer);
}

// Busy for 4 s from a start: each start's window ends 4 s after it (one
// timer with a queue of deadlines, however often a program starts speaking).
void start_speech()
{
	// Starts at 0 s and 3 s make the callback run at 4 s and at 7 s; the earlier deadline already
	// drops the busy flag.
	socrates_speech_busy = 1;
	socrates_speech_due.push(socrates_speech_timer, attotime_make(4, 0));
}

void speech_command(address_space *space, offs_t, uint8_t data)
{
	logerror("write to i/o 0x4x of %x\n", data);
	switch (data & 0xf0)
	{
		case 0x80:
			// Of the 8x commands only 80 itself starts speech.
			if (data == 0x80)
				start_speech();
			break;
		case 0xc0:
			// Digits arrive lowest first and land one bit up, because bit 0 selects the nibble: C5
			// then C2 give 0A | 40 = 4A, byte address 25. They are ORed in, so a new address needs
			// the old one cleared first, by F8 or a write to port 60. The mask keeps the shift at
			// 29 or below, within the 32 bits.
			socrates_speech_address |= uint32_t(data & 15) << (4 * (socrates_speech_address_count & 7) + 1);
			socrates_speech_address_count++;
			logerror("loaded address nybble %X, byte address is currently %5X with %d nybbles loaded\n", data & 15,
			         socrates_speech_address >> 1, socrates_speech_address_count);
			break;
		case 0xd0:
			socrates_speech_data = uint8_t(socrates_speech_data | ((data & 15) << (4 * (socrates_speech_data_count & 7))));
			socrates_speech_data_count++;
			break;
		case 0xf0:
			if ((data & 15) == 0)
				start_speech();
			else if ((data & 15) == 8)
				clear_speech_state();
			else
				logerror("speech command 0xF%x is unknown!\n", data & 15);
			break;
	}
	// Stored for each write, handled above or not, since the next status read depends on it.
	socrates_speech_command = data;
}

// Bit 7 is busy, bit 6 is set in both cases, and bit 5 is clear during the V-blank window. The low
// nibble is a speech ROM nibble after a 6x or Ex command, otherwise the low nibble of the last
// command. In the ROM case reading has a side effect: polling the status also moves the address
// on.
uint8_t status_and_speech(address_space *space, offs_t)
{
	uint8_t data = socrates_speech_busy ? 0xc0 : 0x40;
	if (socrates_vblank_window == 0)
		data |= 0x20;
	if (socrates_speech_running == 0)
		data |= 0x10;
	if ((socrates_speech_command & 0xf0) == 0x60 || (socrates_speech_command & 0xf0) == 0xe0)
	{
		const uint32_t a = socrates_speech_address;
		uint8_t byte;
		// Command 60 reads the internal ROM and 64 the external one; the masks match the 8 KB and
		// 64 KB regions.
		if (!(socrates_speech_command & 0x04))
		{
			logerror("reading internal speech rom nybble from nybble address %x (byte address %x)\n", a, a >> 1);
			byte = memory_region_base(space->machine, "speechint")[(a >> 1) & 0x1fff];
		}
		else
		{
			logerror("reading external speech rom nybble from nybble address %x (byte address %x)\n", a, a >> 1);
			byte = memory_region_base(space->machine, "speechext")[(a >> 1) & 0xffff];
		}
		data |= (a & 1) ? byte >> 4 : byte & 15;
		// The first read does not advance, so the second returns the same nibble. From address 4A,
		// reads one and two give the low nibble of byte 25, and read three its high nibble.
		if (socrates_speech_first_read == 0)
			socrates_speech_first_read = 1;
		else
			socrates_speech_address++;
	}
	else
		data |= socrates_speech_command & 15;
	logerror("read from i/o 0x4x of %x\n", data);
	return data;
}

void reset_speech(address_space *, offs_t, uint8_t data)
{
	// Clearing the high nibble ends ROM reading, while the low nibble stays visible in the next
	// status reads.
	socrates_speech_command &= 0x0f;
	clear_speech_state();
	logerror("write to i/o 0x60 of %x\n", data);
}

/* ----- interrupt, reset and start-up ----- */

TIMER_CALLBACK(clear_irq_cb)
{
	// The Z80 samples this line by level, so leaving it asserted would interrupt again as soon as
	// the program enables interrupts.
	cpu_queue_input_line(machine->firstcpu, 0, CLEAR_LINE);
	socrates_vblank_window = 0;
}

// The line stays up for 44 cycles, longer than a single Z80 instruction, so the CPU can see it at
// an instruction's end. A program that keeps interrupts disabled for the whole window misses that
// frame's interrupt.
void socrates_vblank(running_device *device)
{
	cpu_queue_input_line(device, 0, ASSERT_LINE);
	socrates_vblank_window = 1;
	timer_call_once(device->machine, cpu_cycles_to_attotime(device, 44), nullptr, 0, clear_irq_cb, __FILE__, __LINE__,
	                "clear_irq_cb");
}

void socrates_machine_start(running_machine *machine)
{
	socrates_sound = machine_find_device(machine, "soc_snd");
	// Allocated once here and reused for each start; a machine reset does not create another.
	socrates_speech_timer = timer_alloc(machine, clear_speech_cb, nullptr, __FILE__, __LINE__, "clear_speech_cb");
	socrates_speech_due.start(machine);
}

void socrates_machine_reset(running_machine *machine)
{
	socrates_rom_bank = 0xf3;
	set_rom_bank(machine);
	socrates_ram_bank = 0;
	set_ram_bank(machine);
	// Not an empty pair, so reads return FF/8F and key presses wait behind it until the program
	// writes to port 50 or 51.
	socrates_kb_current = { 0xff, 0x8f };
	socrates_kb_queued = no_key;
	socrates_speech_running = 0;
	socrates_vblank_window = 0;
	socrates_speech_command = 0;
	clear_speech_state();
}

void init_socrates(running_machine *machine)
{
	socrates_vram = memory_region_base(machine, "vram");
	// Fills with FF where address bits 0 and 8 differ: 0000 gets 00, 0001 FF, 0100 FF and 0101 00.
	// This replaces the region's own fill and happens only here, so a machine reset keeps the
	// video RAM contents.
	for (uint32_t i = 0; i < 0x10000; i++)
		socrates_vram[i] = ((i & 1) != ((i >> 8) & 1)) ? 0xff : 0x00;
	// 45 % of the configured 3579545 Hz is about 1.61 MHz.
	cpu_change_clock_scale(machine->firstcpu, 0.45);
}

/* ----- palette and video ----- */


const double phase[16] = { 0, 90, 220, 150, 270, 40, 0, 315, 180, 210, 240, 300, 330, 60, 120, 0 };

// Luminance by the high nibble of the colour, for low nibble 0; the tables for 2, 5 and 15 work
// alike.
const double lum_grey[16] = { 0.355, 0.139, 0.205, 0.0,  0.569, 0.355, 0.419, 0.205,
	                          0.502, 0.288, 0.358, 0.142, 0.72, 0.502, 0.571, 0.358 };
const double lum_hue2[16] = { 0.574, 0.6565, 0.625, 0.71,    0.792,  0.87,   0.8425,  0.925,
	                          0.724, 0.8055, 0.7825, 0.865, 0.94275, 1.0225, 0.99555, 1.07525 };
const double lum_hue5[16] = { 0.4585, 0.382, 0.4065, 0.337, 0.6715, 0.5975, 0.6205, 0.5465,
	                          0.6075, 0.531, 0.5555, 0.45,  0.8255, 0.7455, 0.774,  0.6985 };
const double lum_white[16] = { 0.69, 0.904, 0.83, 1.053, 0.91,  1.12, 1.053, 1.27,
	                           0.84, 1.053, 0.99, 1.202, 1.053, 1.27, 1.202, 1.42 };
// For the other hues, bits 6-7 of the colour choose the luminance here and bits 4-5 the chroma in
// the next table.
const double lum_hue[4] = { 0.52, 0.734, 0.667, 0.885 };
const double chroma_hue[4] = { 0.148, 0.3125, 0.26475, 0.42075 };
const double chroma_hue2[4] = { 0.125125, 0.27525, 0.230225, 0.384875 };
const double chroma_hue5[4] = { 0.1235, 0.2695, 0.22625, 0.378 };

double clamp01(double x) { return x < 0 ? 0 : x > 1 ? 1 : x; }

// Clamping comes first because a negative base with a fractional exponent gives NaN, which has no
// defined conversion to a byte. The exponent lifts the mid-tones: 0.5 becomes 161 rather than 128.
uint8_t gamma_level(double x) { return uint8_t(std::nearbyint(std::pow(clamp01(x), 0.6666666666666666) * 255.0)); }

// Builds each colour as luminance and a chroma angle, then converts it through YIQ to RGB. Colour
// 31 has luminance 0.52, chroma 0.42075 and angle 90: y = 0.366, i = 0 and q = 0.5226, hence r =
// 0.69, g = 0.03 and b = 1.26, which gamma_level clamps to 1.
void socrates_palette_init(running_machine *machine, const uint8_t *)
{
	for (int c = 0; c < 256; c++)
	{
		const int h = c & 15, k = c >> 4;
		double l, chroma;
		switch (h)
		{
			case 0: l = lum_grey[k]; chroma = 0; break;
			case 15: l = lum_white[k]; chroma = 0; break;
			case 2: l = lum_hue2[k]; chroma = chroma_hue2[k & 3]; break;
			case 5: l = lum_hue5[k]; chroma = chroma_hue5[k & 3]; break;
			default: l = lum_hue[k >> 2]; chroma = chroma_hue[k & 3]; break;
		}
		// The factor is 1/1.42, so the brightest entry of lum_white becomes 1.
		double y = l * 0.7042253521126761;
		if (y > 1)
			y = 1;
		const double angle = phase[h] / 180 * M_PI;
		// 2.3767 is 1/0.42075, which scales the largest entry of chroma_hue to 1.
		const double i = std::cos(angle) * 0.5957 * 2.3767082590612003 * chroma;
		const double q = std::sin(angle) * 0.5226 * 2.3767082590612003 * chroma;
		const double r = y + 0.9563 * i + 0.621 * q;
		const double g = y - 0.2721 * i - 0.6474 * q;
		const double b = y - 1.107 * i + 1.7046 * q;
		palette_set_entry_color(machine->palette, uint32_t(c),
		                        0xff000000u | uint32_t(gamma_level(r)) << 16 | uint32_t(gamma_level(g)) << 8 | gamma_level(b));
	}
}

void socrates_video_start(running_machine *) { socrates_scroll = 0; }

// Palette numbers for pixel values 0-7, the same on each line; values 8-15 take theirs from video
// RAM.
const uint8_t fixed_colours[8] = { 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0xf7 };

// Lines whose start passes EFFF, and all after them, skip the 4 KB at F000
// that hold the line colours.
uint32_t socrates_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	const uint8_t *vram = socrates_vram;
	uint32_t skip = 0;
	for (int y = 0; y <= cliprect->max_y; y++)
	{
		const uint32_t base = ((socrates_scroll + y) * 128) & 0xffff;
		if (base > 0xefff)
			skip = 0x1000;
		if (y < cliprect->min_y)
			continue;
		const uint32_t start = (base + skip) & 0xffff;
		const uint32_t line_colours = 0xf000 + ((y + socrates_scroll) & 0xff);
		uint16_t pens[16];
		for (int v = 0; v < 8; v++)
			pens[v] = fixed_colours[v];
		for (int v = 8; v < 16; v++)
			pens[v] = vram[line_colours + v * 0x100];
		uint16_t *dest = bitmap_addr16(bitmap, y, 0);
		for (int x = cliprect->min_x; x <= cliprect->max_x; x++)
		{
			// Columns 256-263 lie beyond the bitmap and repeat pixel 255, the high nibble of the
			// line's last byte. Within the bitmap the even pixel is the low nibble.
			const uint8_t byte = x < 256 ? vram[(start + x / 2) & 0xffff] : vram[(start + 0x7f) & 0xffff];
			const int value = (x < 256 && (x & 1) == 0) ? byte & 15 : byte >> 4;
			dest[x] = pens[value];
		}
	}
	return 0;
}

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(socrates_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank1")
	AM_RANGE(0x8000, 0xbfff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank3")
ADDRESS_MAP_END

static ADDRESS_MAP_START(socrates_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x00, 0x00) AM_MIRROR(0x07) AM_READWRITE(socrates_rom_bank_r, socrates_rom_bank_w)
	AM_RANGE(0x08, 0x08) AM_MIRROR(0x07) AM_READWRITE(socrates_ram_bank_r, socrates_ram_bank_w)
	AM_RANGE(0x10, 0x17) AM_MIRROR(0x08) AM_READWRITE(read_f3, socrates_sound_w)
	AM_RANGE(0x20, 0x21) AM_MIRROR(0x0e) AM_READWRITE(read_f3, socrates_scroll_w)
	AM_RANGE(0x30, 0x30) AM_MIRROR(0x0f) AM_READWRITE(read_f3, unknownlatch_30)
	AM_RANGE(0x40, 0x40) AM_MIRROR(0x0f) AM_READWRITE(status_and_speech, speech_command)
	AM_RANGE(0x50, 0x50) AM_MIRROR(0x0e) AM_READWRITE(socrates_keyboard_low_r, socrates_keyboard_clear)
	AM_RANGE(0x51, 0x51) AM_MIRROR(0x0e) AM_READWRITE(socrates_keyboard_high_r, socrates_keyboard_clear)
	AM_RANGE(0x60, 0x60) AM_MIRROR(0x0f) AM_READWRITE(read_f3, reset_speech)
	AM_RANGE(0x70, 0xff) AM_READ(read_f3)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define SOC_KEY(mask, name, item) PORT_BIT(mask, 0x000, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(socrates)
	PORT_START("keyboard_jp")
	SOC_KEY(0x001, "Left D-pad Right", 6_PAD) SOC_KEY(0x002, "Left D-pad Up", 8_PAD)
	SOC_KEY(0x004, "Left D-pad Left", 4_PAD) SOC_KEY(0x008, "Left D-pad Down", 2_PAD)
	SOC_KEY(0x010, "Right D-pad Down", DOWN) SOC_KEY(0x020, "Right D-pad Left", LEFT)
	SOC_KEY(0x040, "Right D-pad Up", UP) SOC_KEY(0x080, "Right D-pad Right", RIGHT)
	SOC_KEY(0x100, "Left D-pad Button", ENTER_PAD) SOC_KEY(0x200, "Right D-pad Button", RALT)
	PORT_START("keyboard_50")
	PORT_BIT(0x001, 0x000, KEYBOARD) PORT_NAME("SHIFT") PORT_CODE(KEYCODE(ITEM_ID_LSHIFT)) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT))
	PORT_START("keyboard_40")
	PORT_BIT(0x003, 0x000, UNUSED)
	SOC_KEY(0x004, "SPACE", SPACE) SOC_KEY(0x008, "Z", Z) SOC_KEY(0x010, "Y", Y) SOC_KEY(0x020, "X", X)
	SOC_KEY(0x040, "W", W) SOC_KEY(0x080, "V", V) SOC_KEY(0x100, "U", U) SOC_KEY(0x200, "T", T)
	PORT_START("keyboard_41")
	SOC_KEY(0x001, "J/Ti", J) SOC_KEY(0x002, "S", S) SOC_KEY(0x004, "R", R) SOC_KEY(0x008, "Q/NEW", Q)
	SOC_KEY(0x010, "P/PLAY", P) SOC_KEY(0x020, "O/PAUSE", O) SOC_KEY(0x040, "N/Fa'", N) SOC_KEY(0x080, "M/Mi'", M)
	SOC_KEY(0x100, "L/Re'", L) SOC_KEY(0x200, "K/Do'", K)
	PORT_START("keyboard_42")
	SOC_KEY(0x001, "A/So.", A) SOC_KEY(0x002, "-/.", STOP) SOC_KEY(0x004, "I/La", I) SOC_KEY(0x008, "H/So", H)
	SOC_KEY(0x010, "G/Fa", G) SOC_KEY(0x020, "F/Mi", F) SOC_KEY(0x040, "E/Re", E) SOC_KEY(0x080, "D/Do", D)
	SOC_KEY(0x100, "C/Ti.", C) SOC_KEY(0x200, "B/La.", B)
	PORT_START("keyboard_43")
	SOC_KEY(0x001, "1", 1) SOC_KEY(0x002, "0", 0) SOC_KEY(0x004, "9", 9) SOC_KEY(0x008, "8", 8)
	SOC_KEY(0x010, "7", 7) SOC_KEY(0x020, "6", 6) SOC_KEY(0x040, "5", 5) SOC_KEY(0x080, "4", 4)
	SOC_KEY(0x100, "3", 3) SOC_KEY(0x200, "2", 2)
	PORT_START("keyboard_44")
	SOC_KEY(0x001, "+", PLUS_PAD) PORT_BIT(0x002, 0x000, UNUSED) SOC_KEY(0x004, "ENTER", ENTER)
	SOC_KEY(0x008, "MENU", F1) SOC_KEY(0x010, "ANSWER", F2) SOC_KEY(0x020, "HELP", F3) SOC_KEY(0x040, "ERASE", BACKSPACE)
	SOC_KEY(0x080, "/", SLASH) SOC_KEY(0x100, "*", ASTERISK) SOC_KEY(0x200, "-", MINUS)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(socrates_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3579545)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, socrates_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, socrates_io)
	MCONFIG_CPU_VBLANK_INT("screen", socrates_vblank)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(socrates_machine_start)
	MCONFIG_MACHINE_RESET(socrates_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(264, 228)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 263, 0, 219)
	MCONFIG_PALETTE_LENGTH(256)
	MCONFIG_PALETTE_INIT(socrates_palette_init)
	MCONFIG_VIDEO_START(socrates_video_start)
	MCONFIG_VIDEO_UPDATE(socrates_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("soc_snd", SOUND_SOCRATES, 27965)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
MCONFIG_END

/* ----- ROM sets: no hash of these files is known here ----- */

#define SOC_CART(n, name, description, file) \
	ROM_SYSTEM_BIOS(n, name, description) \
	ROMX_LOAD(file, 0x40000, 0x20000, "", ROM_BIOS(n + 1))

ROM_START(socrates)
	ROM_REGION(0x400000, "maincpu", ROMREGION_ERASE | ROMREGION_ERASEVAL(0xf3))
	ROM_LOAD("27-00817-000-000.u1", 0x00000, 0x40000, "")
	ROM_SYSTEM_BIOS(0, "nocart", "Socrates w/o cartridge installed")
	SOC_CART(1, "maze", "Socrates w/Amazing Mazes cartridge installed", "27-5050-00.u1")
	SOC_CART(2, "world", "Socrates w/Around the World cartridge installed", "27-5013-00-0.u1")
	SOC_CART(3, "fracts", "Socrates w/Facts'N Fractions cartridge installed", "27-5001-00-0.u1")
	SOC_CART(4, "hodge", "Socrates w/Hodge-Podge cartridge installed", "27-5014-00-0.u1")
	SOC_CART(5, "memoryb", "Socrates w/Memory Mania rev B cartridge installed", "27-5002-00-0.u1")
	SOC_CART(6, "state", "Socrates w/State to State cartridge installed", "27-5045-00-0.u1")

	ROM_REGION(0x10000, "vram", ROMREGION_ERASEFF)

	ROM_REGION(0x2000, "speechint", 0)
	ROM_LOAD_OPTIONAL("speech_internal.bin", 0x0000, 0x2000, "")

	ROM_REGION(0x10000, "speechext", 0)
	ROM_LOAD_OPTIONAL("speech_eng_vsm1.bin", 0x0000, 0x4000, "")
	ROM_LOAD_OPTIONAL("speech_eng_vsm2.bin", 0x4000, 0x4000, "")
	ROM_LOAD_OPTIONAL("speech_eng_vsm3.bin", 0x8000, 0x4000, "")
	ROM_FILL(0xc000, 0x4000, 0x00)
ROM_END

ROM_START(socratfc)
	ROM_REGION(0x80000, "maincpu", ROMREGION_ERASE | ROMREGION_ERASEVAL(0xf3))
	ROM_LOAD("27-00884-001-000.u1", 0x00000, 0x40000, "")
	ROM_LOAD_OPTIONAL("cartridge.bin", 0x40000, 0x20000, NO_DUMP)

	ROM_REGION(0x10000, "vram", ROMREGION_ERASEFF)

	ROM_REGION(0x2000, "speechint", 0)
	ROM_LOAD_OPTIONAL("speech_fra_internal.bin", 0x0000, 0x2000, BAD_DUMP)

	ROM_REGION(0x10000, "speechext", 0)
	ROM_LOAD_OPTIONAL("speech_fra_vsm1.bin", 0x0000, 0x4000, NO_DUMP)
	ROM_LOAD_OPTIONAL("speech_fra_vsm2.bin", 0x4000, 0x4000, NO_DUMP)
	ROM_LOAD_OPTIONAL("speech_fra_vsm3.bin", 0x8000, 0x4000, NO_DUMP)
	ROM_FILL(0xc000, 0x4000, 0x00)
ROM_END

/* ----- system records ----- */

extern const game_driver driver_socrates;
// Both records share the configuration, input ports and init routine, so a change to any of these
// affects both systems; only the ROM sets differ.
const game_driver driver_socrates = { "src/drux/drivers/socrates.cpp", "0", "socrates",
	                                  "Socrates Educational Video System", "1988", "Video Technology",
	                                  socrates_machine_config, INPUT_PORTS_NAME(socrates), init_socrates,
	                                  ROM_NAME(socrates), "0", 0 };

// A const object at namespace scope has internal linkage in C++ unless declared extern, so this
// line lets other files link to the record.
extern const game_driver driver_socratfc;
const game_driver driver_socratfc = { "src/drux/drivers/socrates.cpp", "socrates", "socratfc", "Socrates SAITOUT",
	                                  "1988", "Video Technology", socrates_machine_config, INPUT_PORTS_NAME(socrates),
	                                  init_socrates, ROM_NAME(socratfc), "0", 0 };
