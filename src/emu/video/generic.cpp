// generic.cpp - flip screen, buffered sprite RAM, the generic bitmapped
// video, fixed palettes and the palette RAM handlers.
#include "emu/video/generic.h"

#include "emu/drawgfx.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/video.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/tilemap.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <cstring>

// Keeps the screen flip flags, copies sprite RAM into its buffers, and turns colour data into
// palette entries. generic_video_init has to run before the flip calls, because they work on the
// state block it allocates and hangs on the machine. The axis setters store a changed flag and let
// flip_update pass it on to the tilemaps and the screen. A palette RAM write goes through a store
// helper, which saves the data and returns the whole entry, then through a decoder that splits it
// into channels, and ends in set_pen. Sprite buffers, palette RAM and the off-screen bitmap are
// reached through machine->generic, so their pointers must be set before the handlers run.
struct _generic_video_private
{
	uint32_t flip_screen_x;
	uint32_t flip_screen_y;
};

namespace {

// Nothing is masked here, so each channel must already lie in 0-255; a green of 0x100 would spill
// into red. The top byte is always 0xff.
inline rgb_t make_rgb(uint32_t r, uint32_t g, uint32_t b)
{
	return 0xff000000 | (r << 16) | (g << 8) | b;
}

void set_pen(running_machine *machine, uint32_t pen, rgb_t colour)
{
	// A machine without a palette is accepted: the colour is dropped, while the caller's palette
	// RAM write has already been stored.
	if (machine->palette != nullptr)
		palette_set_entry_color(machine->palette, pen, colour);
}

// A channel of n bits widened to 8 by bit replication.
inline uint32_t expand(uint32_t v, uint32_t bits)
{
	// Repeating the top bits in the low ones makes a full channel exactly 0xff and keeps zero at
	// zero. With 3 bits, v = 5 gives 0xa0 | 0x14 | 0x02 = 0xb6. v must fit in the given number of
	// bits, or the shifted copies overlap.
	switch (bits)
	{
		case 1: return v ? 0xff : 0;
		case 2: return v * 0x55;
		case 3: return (v << 5) | (v << 2) | (v >> 1);
		case 4: return v * 0x11;
		case 5: return (v << 3) | (v >> 2);
		case 6: return (v << 2) | (v >> 4);
		// Eight bits need no widening, and a channel with no letters in the layout arrives here as
		// 0.
		default: return v & 0xff;
	}
}

// The bit positions of each channel in a layout name, most significant
// letter first.
struct colour_layout
{
	// Both arrays are indexed 0 red, 1 green, 2 blue; count tells how many entries of the bits row
	// are in use.
	uint8_t count[3];
	uint8_t bits[3][8];

	// Being constexpr, the scan of the name is done at compile time for the handlers' static
	// decoders, so a palette write pays just for decode.
	constexpr explicit colour_layout(const char *name) : count{}, bits{}
	{
		int length = 0;
		while (name[length] != 0)
			length++;
		for (int i = 0; i < length; i++)
		{
			// Letters other than R, G and B give -1: they take up a bit position but belong to no
			// channel. In BBGGGRRR the first B is at i = 0 and gets bit 7, and red gets bits 2, 1
			// and 0.
			const int channel = name[i] == 'R' ? 0 : name[i] == 'G' ? 1 : name[i] == 'B' ? 2 : -1;
			if (channel >= 0 && count[channel] < 8)
				bits[channel][count[channel]++] = uint8_t(length - 1 - i);
		}
	}

	// Gathers each channel's bits in the order the letters appeared, so they need not be adjacent
	// in the value. For xRRRRRGGGGGBBBBB, 0x7c00 gives red 31, widened to 0xff, with green and
	// blue 0.
	rgb_t decode(uint32_t value) const
	{
		uint32_t c[3];
		for (int channel = 0; channel < 3; channel++)
		{
			uint32_t v = 0;
			for (int k = 0; k < count[channel]; k++)
				v = (v << 1) | ((value >> bits[channel][k]) & 1);
			c[channel] = expand(v, count[channel]);
		}
		return make_rgb(c[0], c[1], c[2]);
	}
};

uint8_t *paletteram8(running_machine *machine)
{
	return static_cast<uint8_t *>(machine->generic.paletteram);
}

uint8_t *paletteram8_2(running_machine *machine)
{
	return static_cast<uint8_t *>(machine->generic.paletteram2);
}

// The same pointer that paletteram8 returns, seen as 16-bit words: offsets used with it count
// words, not bytes.
uint16_t *paletteram16(running_machine *machine)
{
	return static_cast<uint16_t *>(machine->generic.paletteram);
}

// The entry's value after storing the byte, by storage form.
uint32_t store_byte(running_machine *machine, offs_t offset, uint8_t data)
{
	paletteram8(machine)[offset] = data;
	return data;
}

// The byte is stored before the pair is read back, so the result includes it. Clearing and setting
// bit 0 finds both halves from either address: offset 5 reads bytes 4 (low) and 5 (high).
uint32_t store_le(running_machine *machine, offs_t offset, uint8_t data)
{
	uint8_t *ram = paletteram8(machine);
	ram[offset] = data;
	return ram[offset & ~1u] | (ram[offset | 1] << 8);
}

// Same pairing as store_le with the even byte high: offset 4 or 5 gives ram[4] << 8 | ram[5].
uint32_t store_be(running_machine *machine, offs_t offset, uint8_t data)
{
	uint8_t *ram = paletteram8(machine);
	ram[offset] = data;
	return (ram[offset & ~1u] << 8) | ram[offset | 1];
}

// The written byte is the low half of the entry; the high half comes from the same offset in the
// second RAM. Both RAMs must be present, whichever half is written.
uint32_t store_split1(running_machine *machine, offs_t offset, uint8_t data)
{
	paletteram8(machine)[offset] = data;
	return (paletteram8_2(machine)[offset] << 8) | paletteram8(machine)[offset];
}

// Counterpart of store_split1 for the high half; both build the value identically, so the order in
// which a program writes the halves does not affect the final colour.
uint32_t store_split2(running_machine *machine, offs_t offset, uint8_t data)
{
	paletteram8_2(machine)[offset] = data;
	return (paletteram8_2(machine)[offset] << 8) | paletteram8(machine)[offset];
}

// Returns the merged word, not the bus data, so a byte-wide write still decodes a whole entry.
// With 0x1234 stored, data 0xabcd under mask 0xff00 gives 0xab34.
uint32_t store_word(running_machine *machine, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	uint16_t &word = paletteram16(machine)[offset];
	word = uint16_t((word & ~mem_mask) | (data & mem_mask));
	return word;
}

// Intensity factors: intensity 15 with a full channel gives 0xff.
const uint8_t intensity_table[16] = { 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 };

// The masks let callers pass a shifted word without trimming it. Intensity 0 makes any colour
// black; intensity 8 has factor 10, so a channel of 15 becomes 150.
rgb_t decode_intensity(uint32_t r, uint32_t g, uint32_t b, uint32_t i)
{
	const uint32_t k = intensity_table[i & 15];
	return make_rgb((r & 15) * k, (g & 15) * k, (b & 15) * k);
}

void flip_update(running_machine *machine)
{
	_generic_video_private *state = machine->generic_video_data;
	// This works because a set flag is all ones: the AND then leaves exactly the tilemap flip bit
	// of that axis.
	tilemap_set_flip_all(machine, (state->flip_screen_x & TILEMAP_FLIPX) | (state->flip_screen_y & TILEMAP_FLIPY));

	running_device *screen = machine->primary_screen;
	// Tilemaps have been flipped by now; without a primary screen there is no visible area to
	// adjust.
	if (screen == nullptr)
		return;
	const int32_t width = video_screen_get_width(screen), height = video_screen_get_height(screen);
	// Takes the sub-second part of the frame period, which is the whole of it for any screen
	// refreshing faster than once a second.
	const attoseconds_t period = video_screen_get_frame_period(screen).attoseconds;
	rectangle visarea = *video_screen_get_visible_area(screen);
	if (state->flip_screen_x)
	{
		// The old minimum is kept because the next line overwrites it before it is needed. On a
		// screen 320 wide, a visible range of 0-255 becomes 64-319.
		const int32_t minx = visarea.min_x;
		visarea.min_x = width - 1 - visarea.max_x;
		visarea.max_x = width - 1 - minx;
	}
	if (state->flip_screen_y)
	{
		const int32_t miny = visarea.min_y;
		visarea.min_y = height - 1 - visarea.max_y;
		visarea.max_y = height - 1 - miny;
	}
	// Size and period are handed back as they were read, so the visible area is the one thing that
	// changes.
	video_screen_configure(screen, width, height, &visarea, period);
}

// Maps any non-zero argument to one value, so that the setters' comparisons see 1 and 2 as the
// same state, and flip_update can mask the flag.
inline uint32_t normalise_flip(int on)
{
	return on ? 0xffffffff : 0;
}

} // namespace

void generic_video_init(running_machine *machine)
{
	// The block comes cleared, so both axes start unflipped.
	_generic_video_private *state = resource_pool_alloc_clear<_generic_video_private>(machine, __FILE__, __LINE__);
	machine->generic_video_data = state;
	// The save state entry refers to the field by address, as one item of 4 bytes, so the size
	// must follow the field's type if that changes.
	state_register_entry(machine, "video", nullptr, 0, "state->flip_screen_x", &state->flip_screen_x, 4, 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "video", nullptr, 0, "state->flip_screen_y", &state->flip_screen_y, 4, 1, __FILE__,
	                     __LINE__);
}

/* ----- flip screen ----- */

void flip_screen_set(running_machine *machine, int on)
{
	_generic_video_private *state = machine->generic_video_data;
	const uint32_t flag = normalise_flip(on);
	if (flag != state->flip_screen_x)
	{
		state->flip_screen_x = flag;
		flip_update(machine);
	}
	if (flag != state->flip_screen_y)
	{
		state->flip_screen_y = flag;
		flip_update(machine);
	}
}

void flip_screen_set_no_update(running_machine *machine, int on)
{
	machine->generic_video_data->flip_screen_x = uint32_t(on);
}

void flip_screen_x_set(running_machine *machine, int on)
{
	_generic_video_private *state = machine->generic_video_data;
	const uint32_t flag = normalise_flip(on);
	// Reconfiguring the screen is kept to real changes, so a driver may call this on every write
	// to its flip register.
	if (flag != state->flip_screen_x)
	{
		state->flip_screen_x = flag;
		flip_update(machine);
	}
}

void flip_screen_y_set(running_machine *machine, int on)
{
	_generic_video_private *state = machine->generic_video_data;
	const uint32_t flag = normalise_flip(on);
	if (flag != state->flip_screen_y)
	{
		state->flip_screen_y = flag;
		flip_update(machine);
	}
}

// Reports the horizontal flag alone. After flip_screen_set with a non-zero argument the result is
// -1, not 1, so callers should test for non-zero.
int flip_screen_get(running_machine *machine)
{
	return int(machine->generic_video_data->flip_screen_x);
}

int flip_screen_x_get(running_machine *machine)
{
	return int(machine->generic_video_data->flip_screen_x);
}

int flip_screen_y_get(running_machine *machine)
{
	return int(machine->generic_video_data->flip_screen_y);
}

/* ----- buffered sprite RAM ----- */

void buffer_spriteram(running_machine *machine, const uint8_t *ptr, int length)
{
	// A negative length would turn into a huge size_t, so zero and negative lengths copy nothing.
	// The buffer must hold length bytes and must not overlap the source.
	if (length > 0)
		std::memcpy(machine->generic.buffered_spriteram, ptr, size_t(length));
}

void buffer_spriteram_2(running_machine *machine, const uint8_t *ptr, int length)
{
	if (length > 0)
		std::memcpy(machine->generic.buffered_spriteram2, ptr, size_t(length));
}

namespace {

// spriteram_size is a byte count here, whatever the width of the bus. A size of 0 skips the copy,
// so the pointers are not used then.
void copy_spriteram(running_machine *machine)
{
	if (machine->generic.spriteram_size != 0)
		std::memcpy(machine->generic.buffered_spriteram, machine->generic.spriteram, machine->generic.spriteram_size);
}

// The second sprite RAM has its own size and buffer and is copied independently of the first.
void copy_spriteram2(running_machine *machine)
{
	if (machine->generic.spriteram2_size != 0)
		std::memcpy(machine->generic.buffered_spriteram2, machine->generic.spriteram2, machine->generic.spriteram2_size);
}

} // namespace

// The write acts as a trigger: offset and data are unused, and the sprite RAM is copied as it
// stands at this moment.
void buffer_spriteram_w(address_space *space, offs_t, uint8_t)
{
	copy_spriteram(space->machine);
}

// The wider variants differ just in the signature their bus needs; a write of any part of the word
// copies everything.
void buffer_spriteram16_w(address_space *space, offs_t, uint16_t, uint16_t)
{
	copy_spriteram(space->machine);
}

void buffer_spriteram32_w(address_space *space, offs_t, uint32_t, uint32_t)
{
	copy_spriteram(space->machine);
}

void buffer_spriteram_2_w(address_space *space, offs_t, uint8_t)
{
	copy_spriteram2(space->machine);
}

void buffer_spriteram16_2_w(address_space *space, offs_t, uint16_t, uint16_t)
{
	copy_spriteram2(space->machine);
}

void buffer_spriteram32_2_w(address_space *space, offs_t, uint32_t, uint32_t)
{
	copy_spriteram2(space->machine);
}

/* ----- generic bitmapped video ----- */

void video_start_generic_tmpbitmap(running_machine *machine)
{
	running_device *screen = machine->primary_screen;
	if (screen == nullptr)
		return;
	// The cast relies on the primary screen's inline configuration being a screen_config; the
	// pixel format is taken from there so that the bitmap matches the screen.
	const screen_config *config = static_cast<const screen_config *>(screen->baseconfig->inline_config);
	// The size is that of the screen at start; the bitmap is not reallocated if the screen is
	// reconfigured later.
	machine->generic.tmpbitmap =
		resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, video_screen_get_width(screen),
		                              video_screen_get_height(screen), bitmap_format(config->format));
	// The pixels themselves are saved, since a driver that draws into this bitmap piecemeal could
	// not rebuild them from registers alone.
	state_register_bitmap(machine, "globals", nullptr, 0, "machine->generic.tmpbitmap", machine->generic.tmpbitmap,
	                      __FILE__, __LINE__);
}

uint32_t video_update_generic_tmpbitmap(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The zeros ask for neither flip nor scroll, so a driver has to apply any screen flip when it
	// draws into the bitmap.
	bitmap_copy_flip_scroll(bitmap, screen->machine->generic.tmpbitmap, 0, 0, 0, 0, cliprect);
	return 0;
}

/* ----- palette initialisation ----- */

void palette_init_black_and_white(running_machine *machine, const uint8_t *)
{
	set_pen(machine, 0, make_rgb(0, 0, 0));
	set_pen(machine, 1, make_rgb(0xff, 0xff, 0xff));
}

void palette_init_all_black(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < machine->config->total_colors; i++)
		set_pen(machine, i, make_rgb(0, 0, 0));
}

void palette_init_monochrome_green(running_machine *machine, const uint8_t *)
{
	set_pen(machine, 0, make_rgb(0, 0, 0));
	set_pen(machine, 1, make_rgb(0x00, 0xff, 0x00));
}

void palette_init_monochrome_amber(running_machine *machine, const uint8_t *)
{
	set_pen(machine, 0, make_rgb(0, 0, 0));
	set_pen(machine, 1, make_rgb(0xf7, 0xaa, 0x00));
}

void palette_init_RRRR_GGGG_BBBB(running_machine *machine, const uint8_t *color_prom)
{
	const uint32_t total = machine->config->total_colors;
	// The four weights add up to 0xff, so a full nibble gives full brightness; 5 gives 0x0e + 0x43
	// = 0x51. Bits 4-7 of the PROM byte are ignored.
	auto weigh = [](uint8_t v) {
		return ((v >> 0) & 1) * 0x0e + ((v >> 1) & 1) * 0x1f + ((v >> 2) & 1) * 0x43 + ((v >> 3) & 1) * 0x8f;
	};
	// The PROMs lie one after another, each total bytes long: with 256 colours, entry 1 reads
	// bytes 1, 257 and 513.
	for (uint32_t i = 0; i < total; i++)
		set_pen(machine, i,
		        make_rgb(weigh(color_prom[i]), weigh(color_prom[i + total]), weigh(color_prom[i + 2 * total])));
}

void palette_init_RRRRRGGGGGGBBBBB(running_machine *machine, const uint8_t *)
{
	// Each pen number is itself the packed colour, so the palette needs 65536 entries. The top
	// field needs no mask because i stays below 0x10000. Pen 0x07e0 is pure green.
	for (uint32_t i = 0; i < 0x10000; i++)
		set_pen(machine, i, make_rgb(expand(i >> 11, 5), expand((i >> 5) & 0x3f, 6), expand(i & 0x1f, 5)));
}

void palette_init_BBBBBGGGGGRRRRR(running_machine *machine, const uint8_t *)
{
	// Fifteen bits make 32768 pens, with red in the low five: pen 0x001f is pure red.
	for (uint32_t i = 0; i < 0x8000; i++)
		set_pen(machine, i, make_rgb(expand(i & 0x1f, 5), expand((i >> 5) & 0x1f, 5), expand((i >> 10) & 0x1f, 5)));
}

void palette_init_RRRRRGGGGGBBBBB(running_machine *machine, const uint8_t *)
{
	// The mirror image of the previous layout: here pen 0x001f is pure blue and 0x7c00 pure red.
	for (uint32_t i = 0; i < 0x8000; i++)
		set_pen(machine, i, make_rgb(expand((i >> 10) & 0x1f, 5), expand((i >> 5) & 0x1f, 5), expand(i & 0x1f, 5)));
}

/* ----- palette RAM ----- */

// A handler of the byte family: storage form, entry and layout.
#define PALETTE8_HANDLER(name, layout, store, entry)                                       \
	void paletteram_##name##_w(address_space *space, offs_t offset, uint8_t data)         \
	{                                                                                      \
		static constexpr colour_layout decoder(#layout);                                   \
		const uint32_t value = store(space->machine, offset, data);                        \
		set_pen(space->machine, entry, decoder.decode(value));                             \
	}
// The name serves as both the function name and the layout string, so its letters must spell out
// all sixteen bits. The palette entry is the word offset.
#define PALETTE16_HANDLER(name)                                                                        \
	void paletteram16_##name##_word_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask) \
	{                                                                                                  \
		static constexpr colour_layout decoder(#name);                                                 \
		const uint32_t value = store_word(space->machine, offset, data, mem_mask);                     \
		set_pen(space->machine, offset, decoder.decode(value));                                        \
	}

// Written out by hand because colour_layout skips the letter I. The two intensity bits become the
// low bits of every channel: 0xc3 gives red 15, widened to 0xff, and green and blue 3, widened to
// 0x33.
void paletteram_IIBBGGRR_w(address_space *space, offs_t offset, uint8_t data)
{
	const uint32_t i = store_byte(space->machine, offset, data) >> 6;
	set_pen(space->machine, offset,
	        make_rgb(expand(((data & 3) << 2) | i, 4), expand((((data >> 2) & 3) << 2) | i, 4),
	                 expand((((data >> 4) & 3) << 2) | i, 4)));
}

// Same scheme with the intensity in bits 0-1: 0x0f gives red 0xff and green and blue 0x33.
void paletteram_BBGGRRII_w(address_space *space, offs_t offset, uint8_t data)
{
	const uint32_t i = store_byte(space->machine, offset, data) & 3;
	set_pen(space->machine, offset,
	        make_rgb(expand((((data >> 2) & 3) << 2) | i, 4), expand((((data >> 4) & 3) << 2) | i, 4),
	                 expand((((data >> 6) & 3) << 2) | i, 4)));
}

// The layout is passed apart from the name because a suffix such as _le would count towards the
// string's length and move every bit position up by three. The entry argument is an expression
// over the handler's own offset parameter.
PALETTE8_HANDLER(BBGGGRRR, BBGGGRRR, store_byte, offset)
PALETTE8_HANDLER(RRRGGGBB, RRRGGGBB, store_byte, offset)

PALETTE8_HANDLER(xRRRRRGGGGGBBBBB_le, xRRRRRGGGGGBBBBB, store_le, offset / 2)
PALETTE8_HANDLER(xxxxBBBBGGGGRRRR_le, xxxxBBBBGGGGRRRR, store_le, offset / 2)
PALETTE8_HANDLER(xBBBBBGGGGGRRRRR_le, xBBBBBGGGGGRRRRR, store_le, offset / 2)
PALETTE8_HANDLER(xBBBBBGGGGGRRRRR_be, xBBBBBGGGGGRRRRR, store_be, offset / 2)
PALETTE8_HANDLER(RRRRGGGGBBBBxxxx_be, RRRRGGGGBBBBxxxx, store_be, offset / 2)
PALETTE8_HANDLER(xxxxRRRRGGGGBBBB_be, xxxxRRRRGGGGBBBB, store_be, offset / 2)
PALETTE8_HANDLER(xxxxRRRRGGGGBBBB_le, xxxxRRRRGGGGBBBB, store_le, offset / 2)
PALETTE8_HANDLER(xxxxBBBBRRRRGGGG_be, xxxxBBBBRRRRGGGG, store_be, offset / 2)
PALETTE8_HANDLER(xxxxBBBBRRRRGGGG_le, xxxxBBBBRRRRGGGG, store_le, offset / 2)
PALETTE8_HANDLER(xxxxBBBBGGGGRRRR_be, xxxxBBBBGGGGRRRR, store_be, offset / 2)

PALETTE8_HANDLER(xBBBBBGGGGGRRRRR_split1, xBBBBBGGGGGRRRRR, store_split1, offset)
PALETTE8_HANDLER(xBBBBBGGGGGRRRRR_split2, xBBBBBGGGGGRRRRR, store_split2, offset)
PALETTE8_HANDLER(xBBBBBRRRRRGGGGG_split1, xBBBBBRRRRRGGGGG, store_split1, offset)
PALETTE8_HANDLER(xBBBBBRRRRRGGGGG_split2, xBBBBBRRRRRGGGGG, store_split2, offset)
PALETTE8_HANDLER(xRRRRRGGGGGBBBBB_split1, xRRRRRGGGGGBBBBB, store_split1, offset)
PALETTE8_HANDLER(xRRRRRGGGGGBBBBB_split2, xRRRRRGGGGGBBBBB, store_split2, offset)
PALETTE8_HANDLER(RRRRGGGGBBBBxxxx_split1, RRRRGGGGBBBBxxxx, store_split1, offset)
PALETTE8_HANDLER(RRRRGGGGBBBBxxxx_split2, RRRRGGGGBBBBxxxx, store_split2, offset)
PALETTE8_HANDLER(xxxxRRRRGGGGBBBB_split1, xxxxRRRRGGGGBBBB, store_split1, offset)
PALETTE8_HANDLER(xxxxRRRRGGGGBBBB_split2, xxxxRRRRGGGGBBBB, store_split2, offset)
PALETTE8_HANDLER(xxxxRRRRBBBBGGGG_split1, xxxxRRRRBBBBGGGG, store_split1, offset)
PALETTE8_HANDLER(xxxxRRRRBBBBGGGG_split2, xxxxRRRRBBBBGGGG, store_split2, offset)
PALETTE8_HANDLER(xxxxBBBBRRRRGGGG_split1, xxxxBBBBRRRRGGGG, store_split1, offset)
PALETTE8_HANDLER(xxxxBBBBRRRRGGGG_split2, xxxxBBBBRRRRGGGG, store_split2, offset)
PALETTE8_HANDLER(xxxxBBBBGGGGRRRR_split1, xxxxBBBBGGGGRRRR, store_split1, offset)
PALETTE8_HANDLER(xxxxBBBBGGGGRRRR_split2, xxxxBBBBGGGGRRRR, store_split2, offset)

void paletteram16_RRRRGGGGBBBBIIII_word_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	// The low nibble is the intensity: 0xf00f gives factor 17 and a red of 255, while 0xf000 is
	// black.
	const uint32_t v = store_word(space->machine, offset, data, mem_mask);
	set_pen(space->machine, offset, decode_intensity(v >> 12, v >> 8, v >> 4, v));
}

void paletteram16_IIIIRRRRGGGGBBBB_word_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	const uint32_t v = store_word(space->machine, offset, data, mem_mask);
	// Here the intensity is the top nibble, so the shifts differ but the scaling is the same:
	// 0x8f00 gives red 150.
	set_pen(space->machine, offset, decode_intensity(v >> 8, v >> 4, v, v >> 12));
}

// The trailing R, G and B come last in the name, so each becomes the lowest bit of a five-bit
// channel. 0xf000 gives red 30, widened to 0xf7; setting bit 3 as well makes it 31, or 0xff.
PALETTE16_HANDLER(RRRRGGGGBBBBRGBx)
PALETTE16_HANDLER(xBBBBBGGGGGRRRRR)
PALETTE16_HANDLER(RRRRRGGGGGBBBBBx)
PALETTE16_HANDLER(GGGGGRRRRRBBBBBx)
PALETTE16_HANDLER(xGGGGGBBBBBRRRRR)
PALETTE16_HANDLER(xGGGGGRRRRRBBBBB)
PALETTE16_HANDLER(xRRRRRGGGGGBBBBB)
PALETTE16_HANDLER(RRRRGGGGBBBBxxxx)
PALETTE16_HANDLER(xxxxRRRRGGGGBBBB)
PALETTE16_HANDLER(xxxxBBBBRRRRGGGG)
PALETTE16_HANDLER(xxxxBBBBGGGGRRRR)

void paletteram16_xrgb_word_be_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	// The returned word is not used, because an entry spans two words and both are read back
	// below.
	store_word(space->machine, offset, data, mem_mask);
	// Rounds down to the even word, so a write to either half rebuilds the same entry: offsets 4
	// and 5 both read words 4 and 5 and set entry 2.
	const uint16_t *ram = paletteram16(space->machine) + (offset & ~1u);
	set_pen(space->machine, offset / 2, make_rgb(ram[0] & 0xff, ram[1] >> 8, ram[1] & 0xff));
}

void paletteram16_xbgr_word_be_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	store_word(space->machine, offset, data, mem_mask);
	const uint16_t *ram = paletteram16(space->machine) + (offset & ~1u);
	// Differs from the xrgb handler in the outer channels: red is the odd word's low byte and blue
	// the even word's, while green stays in the odd word's high byte.
	set_pen(space->machine, offset / 2, make_rgb(ram[1] & 0xff, ram[1] >> 8, ram[0] & 0xff));
}
