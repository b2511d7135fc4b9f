// tms9928a.cpp - the TMS99xx-family video display processor.
//
// The mode renderer draws the 256 x 192 picture into a work bitmap with pens
// 0-15, which the update copies into the screen inside the backdrop border;
// sprites go straight onto the screen bitmap. A pen of 0 shows palette entry
// 0, which the update sets to the backdrop colour every frame.
#include "emu/video/tms9928a.h"

#include "emu/devintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstring>

namespace {

// Emulates a video chip that the CPU reaches through two ports, one for video memory and one for
// status, registers and addresses. Port writes change one shared record, and each register write
// recomputes the table bases and masks that the renderers read later. Once per frame the update
// composes picture, border and sprites from that record, while the interrupt entry raises the
// frame flag and drives the interrupt line. Sprite evaluation also produces the status bits the
// CPU reads, so it runs even for skipped frames. The interface must be configured before video
// start, which allocates the memory, resets the record and registers it for saved states.
constexpr int SCREEN_W = 286, SCREEN_H = 243, PIC_W = 256, PIC_H = 192, LEFT = 15;

// Bits each register keeps. Masking before the value is stored also bounds the shifts that turn it
// into a table base: register 2 keeps 0x0f, so its base is at most 0x3c00.
const uint8_t reg_mask[8] = { 0x03, 0xfb, 0x0f, 0xff, 0x07, 0x7f, 0x07, 0xff };

// Indexed by the result of mode_number, so the order must follow its weights and agree with the
// cases in render_mode.
const char *const mode_names[8] = {
	"Mode 0 (GRAPHIC 1)", "Mode 1 (TEXT 1)", "Mode 2 (GRAPHIC 2)", "Mode 1+2 (TEXT 1 variation)",
	"Mode 3 (MULTICOLOR)", "Mode 1+3 (BOGUS)", "Mode 2+3 (MULTICOLOR variation)", "Mode 1+2+3 (BOGUS)",
};

// clang-format off
const rgb_t palette_colours[16] = {
	0xff000000, 0xff000000, 0xff21c842, 0xff5edc78, 0xff5455ed, 0xff7d76fc, 0xffd4524d, 0xff42ebf5,
	0xfffc5554, 0xffff7978, 0xffd4c154, 0xffe6ce80, 0xff21b03b, 0xffc95bba, 0xffcccccc, 0xffffffff,
};
// clang-format on

struct tms_state
{
	// The byte the next data read returns; it was fetched from video memory before that read.
	uint8_t ReadAhead;
	uint8_t Regs[8];
	uint8_t StatusReg;
	uint8_t FirstByte;
	// Set between the two writes of a control pair, when FirstByte holds the first one. A data
	// access or a status read clears it, so the pair starts again.
	uint8_t latch;
	uint8_t INT;
	// Index used on vMem without further masking, so every place that sets it must keep it below
	// vram_size.
	int32_t Addr;
	// Derived from Regs by change_register and not saved with the state; loading rebuilds them.
	int colour_base, pattern_base, name_base, sprite_attr_base, sprite_pattern_base;
	int colour_mask, pattern_mask;
	void (*interrupt_callback)(running_machine *machine, int state);
	uint8_t *vMem;
	// One byte per picture pixel, rebuilt on each sprite pass: bit 0 marks a pixel covered by a
	// sprite dot, bit 1 one that already has a visible sprite colour.
	uint8_t *sprite_map;
	bitmap_t *work_bitmap;
	int vram_size;
	int model;
	int limit_sprites;
	int top_border, bottom_border;
	rectangle visible_area;
	int logged_mode;   // mode of the last mode-name line, -1 for none
};

tms_state tms;
TMS9928A_interface config;

// The mask wraps addresses past the end to the start. It works as a modulo only because video
// start accepts no size that isn't a power of two.
inline uint8_t vram(int address)
{
	return tms.vMem[address & (tms.vram_size - 1)];
}

// Steps the address after a data access and wraps at the end: with 16 kB, 0x3fff is followed by 0.
inline void advance()
{
	tms.Addr = (tms.Addr + 1) & (tms.vram_size - 1);
}

void set_int(running_machine *machine, int level)
{
	// The callback sees changes only, so repeated requests for the same level don't reach it. INT
	// is stored first, so it is already current when the callback runs.
	if (level != tms.INT)
	{
		tms.INT = uint8_t(level);
		if (tms.interrupt_callback != nullptr)
			tms.interrupt_callback(machine, level);
	}
}

// Packs three mode bits with weights 1, 2 and 4. The bit from register 0 counts only for models 3
// and up: with Regs[0] = 2 and Regs[1] = 0, model 3 gives 2 and model 1 gives 0.
int mode_number()
{
	const int m1 = (tms.Regs[1] >> 4) & 1, m2 = (tms.Regs[1] >> 3) & 1;
	const int m3 = (tms.model >= 3) ? (tms.Regs[0] >> 1) & 1 : 0;
	return m1 + 2 * m3 + 4 * m2;
}

void log_mode()
{
	const int mode = mode_number();
	if (mode != tms.logged_mode)
	{
		tms.logged_mode = mode;
		logerror("TMS9928A: %s\n", mode_names[mode]);
	}
}

// Stores a register and rebuilds what depends on it. The work is done even when the value is
// unchanged, because TMS9928A_post_load passes the loaded values back through here to recover the
// bases.
void change_register(running_machine *machine, int r, uint8_t v)
{
	v &= reg_mask[r];
	if (tms.Regs[r] != v)
		logerror("TMS9928A: Reg %d = %02xh\n", r, v);
	// Stored before the switch because gii and log_mode read the registers back.
	tms.Regs[r] = v;
	const int V = tms.vram_size - 1;
	const bool gii = (tms.Regs[0] & 2) != 0;
	switch (r)
	{
		case 0:
			// Bit 1 changes how registers 3 and 4 are interpreted, so their bases must be
			// recomputed here though neither was written. With Regs[3] = 0xff and 16 kB, the
			// colour base is 0x2000 with the bit set and 0x3fc0 with it clear.
			if (v & 2)
			{
				tms.colour_base = ((tms.Regs[3] & 0x80) << 6) & V;
				tms.pattern_base = ((tms.Regs[4] & 4) << 11) & V;
				tms.colour_mask = ((tms.Regs[3] & 0x7f) << 3) | 7;
				tms.pattern_mask = ((tms.Regs[4] & 3) << 8) | (tms.colour_mask & 0xff);
			}
			else
			{
				tms.colour_base = (tms.Regs[3] << 6) & V;
				tms.pattern_base = (tms.Regs[4] << 11) & V;
			}
			log_mode();
			break;
		case 1:
			// The line is high only when the enable bit and the pending frame flag are both set.
			// Enabling interrupts while the flag is still unread therefore raises it at once, and
			// disabling them drops it.
			set_int(machine, ((v >> 5) & 1) & (tms.StatusReg >> 7));
			log_mode();
			break;
		case 2:
			tms.name_base = (v << 10) & V;
			break;
		case 3:
			if (gii)
			{
				tms.colour_base = ((v & 0x80) << 6) & V;
				tms.colour_mask = ((v & 0x7f) << 3) | 7;
			}
			else
				tms.colour_base = (v << 6) & V;
			tms.pattern_mask = ((tms.Regs[4] & 3) << 8) | (tms.colour_mask & 0xff);
			break;
		case 4:
			if (gii)
			{
				tms.pattern_base = ((v & 4) << 11) & V;
				tms.pattern_mask = ((v & 3) << 8) | 0xff;
			}
			else
				tms.pattern_base = (v << 11) & V;
			break;
		case 5:
			tms.sprite_attr_base = (v << 7) & V;
			break;
		case 6:
			tms.sprite_pattern_base = (v << 11) & V;
			break;
		default:
			break;
	}
}

/* ----- mode renderers: the 256 x 192 work bitmap, pens 0-15 ----- */

inline uint16_t *work_row(int y)
{
	return bitmap_addr16(tms.work_bitmap, y, 0);
}

// Eight dots of a pattern byte, MSB first.
inline void dots8(uint16_t *out, uint8_t pattern, uint16_t fg, uint16_t bg)
{
	for (int b = 0; b < 8; b++)
		out[b] = (pattern & (0x80 >> b)) ? fg : bg;
}

void mode_graphic1()
{
	for (int row = 0; row < 24; row++)
		for (int col = 0; col < 32; col++)
		{
			const int name = vram(tms.name_base + row * 32 + col);
			// Eight consecutive names share one colour byte: name 65 takes its dots from pattern
			// offset 520 and its colours from colour byte 8.
			const uint8_t colour = vram(tms.colour_base + name / 8);
			const uint16_t fg = colour >> 4, bg = colour & 15;
			for (int line = 0; line < 8; line++)
				dots8(work_row(row * 8 + line) + col * 8, vram(tms.pattern_base + name * 8 + line), fg, bg);
		}
}

void mode_graphic2()
{
	for (int row = 0; row < 24; row++)
		for (int col = 0; col < 32; col++)
		{
			// Each third of the picture, eight rows, has its own 256 patterns: name 5 in row 17
			// gives index 5 + 2 * 256 = 517.
			const int index = vram(tms.name_base + row * 32 + col) + (row / 8) * 256;
			const int pattern = tms.pattern_base + (index & tms.colour_mask) * 8;
			const int colour = tms.colour_base + (index & tms.pattern_mask) * 8;
			for (int line = 0; line < 8; line++)
			{
				// The colour byte is fetched per line, so one character can show a different
				// colour pair on each of its eight lines.
				const uint8_t c = vram(colour + line);
				dots8(work_row(row * 8 + line) + col * 8, vram(pattern + line), c >> 4, c & 15);
			}
		}
}

// Draws 40 columns of six dots, 240 in total, with eight background dots on each side to fill the
// 256. Both colours come from register 7, and the low two bits of a pattern byte are not shown.
void text_common(bool gii)
{
	const uint16_t fg = tms.Regs[7] >> 4, bg = tms.Regs[7] & 15;
	for (int row = 0; row < 24; row++)
		for (int line = 0; line < 8; line++)
		{
			uint16_t *out = work_row(row * 8 + line);
			std::fill(out, out + 8, bg);
			std::fill(out + 248, out + 256, bg);
			for (int col = 0; col < 40; col++)
			{
				const int name = vram(tms.name_base + row * 40 + col);
				const int index = gii ? ((name + (row / 8) * 256) & tms.pattern_mask) : name;
				const uint8_t pattern = vram(tms.pattern_base + index * 8 + line);
				for (int b = 0; b < 6; b++)
					out[8 + col * 6 + b] = (pattern & (0x80 >> b)) ? fg : bg;
			}
		}
}

void multicolour_common(bool gii)
{
	for (int row = 0; row < 24; row++)
		for (int col = 0; col < 32; col++)
		{
			const int name = vram(tms.name_base + row * 32 + col);
			// Without gii, four successive rows share a name's eight pattern bytes and use two
			// each: row 6 has row & 3 = 2 and reads bytes 4 and 5.
			const int at = gii ? tms.pattern_base + ((name + (row & 3) * 2 + (row / 8) * 256) & tms.pattern_mask) * 8
			                   : tms.pattern_base + name * 8 + (row & 3) * 2;
			for (int half = 0; half < 2; half++)
			{
				// A byte colours two blocks of 4 x 4 dots, the high nibble on the left and the low
				// nibble on the right.
				const uint8_t c = vram(at + half);
				for (int line = 0; line < 4; line++)
				{
					uint16_t *out = work_row(row * 8 + half * 4 + line) + col * 8;
					std::fill(out, out + 4, uint16_t(c >> 4));
					std::fill(out + 4, out + 8, uint16_t(c & 15));
				}
			}
		}
}

// Reads no video memory: every line is the same stripes, 40 groups of four foreground and two
// background dots between eight-dot margins.
void mode_bogus()
{
	const uint16_t fg = tms.Regs[7] >> 4, bg = tms.Regs[7] & 15;
	for (int y = 0; y < PIC_H; y++)
	{
		uint16_t *out = work_row(y);
		std::fill(out, out + 8, bg);
		for (int g = 0; g < 40; g++)
		{
			std::fill(out + 8 + g * 6, out + 12 + g * 6, fg);
			std::fill(out + 12 + g * 6, out + 14 + g * 6, bg);
		}
		std::fill(out + 248, out + 256, bg);
	}
}

void render_mode()
{
	switch (mode_number())
	{
		case 0: mode_graphic1(); break;
		case 1: text_common(false); break;
		case 2: mode_graphic2(); break;
		case 3: text_common(true); break;
		case 4: multicolour_common(false); break;
		case 6: multicolour_common(true); break;
		default: mode_bogus(); break;
	}
}

/* ----- sprites ----- */

void draw_sprites(bitmap_t *bitmap, const rectangle *clip)
{
	const int size = (tms.Regs[1] & 2) ? 16 : 8;
	const bool magnified = tms.Regs[1] & 1;
	// Sprites still allowed on each line. Lower-numbered sprites are handled first and use up the
	// four places first.
	uint8_t budget[PIC_H];
	std::memset(budget, 4, sizeof(budget));
	tms.StatusReg = 0x80;
	std::memset(tms.sprite_map, 0, PIC_W * PIC_H);
	// 255 lies below any picture line, so it stands for no overflow and the first real one always
	// replaces it.
	int overflow_line = 255, overflow_sprite = 0;
	int p = 0;
	for (; p < 32; p++)
	{
		const int attr = tms.sprite_attr_base + 4 * p;
		const int y0 = vram(attr);
		// A vertical position of 208 ends the list: this sprite and all after it are ignored, even
		// if their entries look valid.
		if (y0 == 208)
			break;
		// The stored position is one line less than the first line shown, and values above 208
		// enter from above the top: 0 gives 1, 255 gives 0 and 240 gives -15.
		const int y = (y0 <= 208) ? y0 + 1 : y0 - 255;
		int x = vram(attr + 1);
		// Large sprites use four consecutive patterns, so the low two bits of the name are
		// dropped: name 7 starts at pattern 4.
		const int pattern = tms.sprite_pattern_base + ((size == 16) ? (vram(attr + 2) & 0xfc) * 8 : vram(attr + 2) * 8);
		const uint8_t colour = vram(attr + 3);
		const uint16_t pen = colour & 15;
		// Moves the sprite 32 dots left, so that it can be partly hidden at the left edge.
		if (colour & 0x80)
			x -= 32;
		for (int i = 0; i < size; i++)
		{
			// The left half is in the high byte and the right half 16 bytes further on. For 8-dot
			// sprites the low byte is fetched too, but the dot loop ends before reaching it.
			const unsigned bits = (unsigned(vram(pattern + i)) << 8) | vram(pattern + i + 16);
			for (int copy = 0; copy < (magnified ? 2 : 1); copy++)
			{
				const int yy = magnified ? y + 2 * i + copy : y + i;
				if (yy < 0 || yy >= PIC_H)
					continue;
				// The place is taken before any dot is tested, so a sprite whose dots are all
				// transparent or off to the side still counts towards the four.
				if (budget[yy] > 0)
					budget[yy]--;
				else
				{
					// The topmost overflowing line wins, not the first one met, since sprites are
					// walked by number and not by line. The strict comparison keeps the lowest
					// sprite number on that line.
					if (yy < overflow_line)
					{
						overflow_line = yy;
						overflow_sprite = p;
					}
					if (tms.limit_sprites)
						continue;
				}
				uint8_t *map = tms.sprite_map + yy * PIC_W;
				uint16_t *out = nullptr;
				const int sy = tms.top_border + yy;
				if (bitmap != nullptr && sy >= clip->min_y && sy <= clip->max_y)
					out = bitmap_addr16(bitmap, sy, 0);
				const int dots = magnified ? size * 2 : size;
				for (int d = 0; d < dots; d++)
				{
					const int bit = magnified ? d >> 1 : d;
					if (!(bits & (0x8000u >> bit)))
						continue;
					const int xx = x + d;
					if (xx < 0 || xx >= PIC_W)
						continue;
					// Coincidence is tested on pattern dots whatever their colour, so two sprites
					// with pen 0 still set the flag.
					if (map[xx] != 0)
						tms.StatusReg |= 0x20;
					else
						map[xx] = 1;
					// The first sprite with a visible colour keeps the pixel, which gives lower
					// numbers priority. A pen 0 sprite leaves bit 1 clear, so a later sprite can
					// show through it.
					if (pen != 0 && !(map[xx] & 2))
					{
						map[xx] |= 2;
						const int sx = LEFT + xx;
						if (out != nullptr && sx >= clip->min_x && sx <= clip->max_x)
							out[sx] = pen;
					}
				}
			}
		}
	}
	// The low five bits hold the overflowing sprite when there is one, otherwise the index where
	// the walk stopped, held to 31 because a full list ends with p = 32.
	if (overflow_line == 255)
		tms.StatusReg |= uint8_t(std::min(p, 31));
	else
		tms.StatusReg |= uint8_t(0x40 + overflow_sprite);
}

// The part of r inside the clip, filled with the pen.
void fill_clipped(bitmap_t *bitmap, const rectangle *clip, int min_x, int max_x, int min_y, int max_y, uint16_t pen)
{
	// A rectangle outside the clip comes out with a minimum above its maximum, which the test
	// below rejects.
	rectangle r = { std::max(min_x, clip->min_x), std::min(max_x, clip->max_x), std::max(min_y, clip->min_y),
		            std::min(max_y, clip->max_y) };
	if (r.min_x <= r.max_x && r.min_y <= r.max_y)
		bitmap_fill_rect(bitmap, &r, pen);
}

// Needs vMem and vram_size in place, so video start calls it last. The sprite map and work bitmap
// are left out because each is rebuilt when used.
void register_state(running_machine *machine)
{
	static const char *const reg_names[8] = { "tms.Regs[0]", "tms.Regs[1]", "tms.Regs[2]", "tms.Regs[3]",
		                                      "tms.Regs[4]", "tms.Regs[5]", "tms.Regs[6]", "tms.Regs[7]" };
	auto item = [machine](const char *name, void *data, uint32_t size, uint32_t count) {
		state_register_entry(machine, "tms9928a", nullptr, 0, name, data, size, count, __FILE__, __LINE__);
	};
	for (int r = 0; r < 8; r++)
		item(reg_names[r], &tms.Regs[r], 1, 1);
	item("tms.StatusReg", &tms.StatusReg, 1, 1);
	item("tms.ReadAhead", &tms.ReadAhead, 1, 1);
	item("tms.FirstByte", &tms.FirstByte, 1, 1);
	item("tms.latch", &tms.latch, 1, 1);
	item("tms.Addr", &tms.Addr, 4, 1);
	item("tms.INT", &tms.INT, 1, 1);
	item("tms.vMem", tms.vMem, 1, uint32_t(tms.vram_size));
	// Addr indexes vMem directly in the port handlers, so a loaded value outside the memory has to
	// be refused.
	state_require_index(machine, tms.Addr, tms.vram_size, "the tms9928a's address");
	state_require_bool(machine, tms.latch, "the tms9928a's address latch");
	state_require_bool(machine, tms.INT, "the tms9928a's interrupt line");
	state_register_postload_callback(machine, TMS9928A_post_load, nullptr);
}

} // anonymous namespace

// Copies the settings; they take effect at the next video start, which reads them from here.
void TMS9928A_configure(const TMS9928A_interface *intf)
{
	config = *intf;
}

// Returns the byte fetched earlier and fetches the next. After a read address of 0x1000 is set,
// the first read returns the byte at 0x1000 and loads the one at 0x1001.
uint8_t TMS9928A_vram_r(address_space *, offs_t)
{
	const uint8_t data = tms.ReadAhead;
	tms.ReadAhead = tms.vMem[tms.Addr];
	advance();
	tms.latch = 0;
	return data;
}

void TMS9928A_vram_w(address_space *, offs_t, uint8_t data)
{
	tms.vMem[tms.Addr] = data;
	// A write also replaces the read-ahead byte, so a read straight after it returns the written
	// data and not memory at the new address.
	tms.ReadAhead = data;
	advance();
	tms.latch = 0;
}

uint8_t TMS9928A_register_r(address_space *space, offs_t)
{
	const uint8_t data = tms.StatusReg;
	// Reading acknowledges: the three flag bits are cleared, the sprite number becomes 31, and the
	// interrupt line drops if it was high.
	tms.StatusReg = 0x1f;
	if (tms.INT)
	{
		tms.INT = 0;
		if (tms.interrupt_callback != nullptr)
			tms.interrupt_callback(space != nullptr ? space->machine : global_machine, 0);
	}
	tms.latch = 0;
	return data;
}

void TMS9928A_register_w(address_space *space, offs_t, uint8_t data)
{
	if (!tms.latch)
	{
		tms.FirstByte = data;
		tms.latch = 1;
		return;
	}
	// The second byte decides what the pair means: bit 7 selects a register write with the first
	// byte as its value, otherwise the two form an address.
	if (data & 0x80)
		change_register(space != nullptr ? space->machine : global_machine, data & 7, tms.FirstByte);
	else
	{
		// The size mask also strips bit 6, the write marker: 0x00 then 0x50 gives 0x1000 with 16
		// kB.
		tms.Addr = ((data << 8) | tms.FirstByte) & (tms.vram_size - 1);
		// An address set for reading fetches its first byte now and moves on, because
		// TMS9928A_vram_r returns what was fetched before. For writing, the address must stay
		// where it was set.
		if (!(data & 0x40))
		{
			tms.ReadAhead = tms.vMem[tms.Addr];
			advance();
		}
	}
	tms.latch = 0;
}

int TMS9928A_interrupt(running_machine *machine)
{
	// A skipped frame gets no sprite pass from the update, so it is done here without a bitmap to
	// keep the collision and overflow flags current. Sprites need the display on and the text mode
	// bit clear.
	if (video_skip_this_frame() && (tms.Regs[1] & 0x50) == 0x40)
		draw_sprites(nullptr, nullptr);
	tms.StatusReg |= 0x80;
	const int level = (tms.Regs[1] >> 5) & 1;
	set_int(machine, level);
	return level;
}

void TMS9928A_enable_sprite_limit(int enable)
{
	tms.limit_sprites = enable;
}

const rectangle *TMS9928A_get_visible_area()
{
	return &tms.visible_area;
}

// Clears registers and port state but leaves video memory, the sprite limit and the screen
// geometry as they were.
void TMS9928A_reset()
{
	std::memset(tms.Regs, 0, sizeof(tms.Regs));
	tms.StatusReg = 0;
	tms.colour_base = tms.pattern_base = tms.name_base = tms.sprite_attr_base = tms.sprite_pattern_base = 0;
	tms.colour_mask = tms.pattern_mask = 0;
	// the interrupt output goes low with the status: the CPU is told
	if (tms.INT && tms.interrupt_callback != nullptr && global_machine != nullptr)
		tms.interrupt_callback(global_machine, 0);
	tms.INT = 0;
	tms.ReadAhead = 0;
	tms.Addr = 0;
	tms.FirstByte = 0;
	tms.latch = 0;
	// No mode has this number, so the next write to register 0 or 1 logs the mode again.
	tms.logged_mode = -1;
}

void TMS9928A_post_load(running_machine *machine, void *)
{
	// Register 0 goes first and already uses registers 3 and 4, which works because all eight have
	// been loaded by then.
	for (int r = 0; r < 8; r++)
		change_register(machine, r, tms.Regs[r]);
	// Called whatever the level, since set_int stays silent when the loaded line already matches
	// and the receiver would not hear of it.
	if (tms.interrupt_callback != nullptr)
		tms.interrupt_callback(machine, tms.INT);
}

void TMS9928A_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, i, palette_colours[i]);
}

void TMS9928A_video_start(running_machine *machine)
{
	// Address wrapping by mask depends on these sizes being powers of two.
	if (config.vram_size != 4096 && config.vram_size != 8192 && config.vram_size != 16384)
		throw emu_fatalerror("4, 8 or 16 kB vram please");
	tms.vram_size = config.vram_size;
	tms.model = config.model;
	tms.interrupt_callback = config.interrupt_callback;
	const bool fifty = tms.model == 2 || tms.model == 4;
	// Total height is 51 + 192 + 51 = 294 lines for models 2 and 4, and 27 + 192 + 24 = 243 for
	// the others.
	tms.top_border = fifty ? 51 : 27;
	tms.bottom_border = fifty ? 51 : 24;

	// The requested borders are held between zero and what the raster has. A border_x of 12 shows
	// columns 3 to 282; 15 or more shows all 286.
	const int bx = std::min(config.border_x, 15);
	const int by_top = std::min(std::max(config.border_y, 0), tms.top_border);
	const int by_bottom = std::min(std::max(config.border_y, 0), tms.bottom_border);
	tms.visible_area.min_x = LEFT - std::max(bx, 0);
	tms.visible_area.max_x = LEFT + PIC_W - 1 + std::max(bx, 0);
	tms.visible_area.min_y = tms.top_border - by_top;
	tms.visible_area.max_y = tms.top_border + PIC_H - 1 + by_bottom;
	running_device *screen = machine_find_device(machine, "screen");
	// Only a screen that still has the default size is resized; one configured with other
	// dimensions keeps them. The frame period is passed back unchanged.
	if (screen != nullptr && video_screen_get_width(screen) == SCREEN_W && video_screen_get_height(screen) == SCREEN_H)
		video_screen_configure(screen, SCREEN_W, tms.top_border + PIC_H + tms.bottom_border, &tms.visible_area,
		                       video_screen_get_frame_period(screen).attoseconds);

	tms.vMem = resource_pool_alloc_array_clear<uint8_t>(machine, uint32_t(tms.vram_size), __FILE__, __LINE__);
	tms.sprite_map = resource_pool_alloc_array_clear<uint8_t>(machine, PIC_W * PIC_H, __FILE__, __LINE__);
	tms.work_bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, PIC_W, PIC_H, BITMAP_FORMAT_INDEXED16);
	tms.INT = 0;   // a machine before this one may have left it high
	TMS9928A_reset();
	// Set on every video start, so a call to TMS9928A_enable_sprite_limit has to come later to
	// last.
	tms.limit_sprites = 1;
	register_state(machine);
}

uint32_t TMS9928A_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	int backdrop = tms.Regs[7] & 15;
	// Entry 0 is about to be overwritten with the backdrop and can't serve as its own source, so
	// backdrop 0 uses entry 1, which is black in the default palette.
	if (backdrop == 0)
		backdrop = 1;
	const rgb_t old0 = palette_get_entry_color(machine->palette, 0);
	palette_set_entry_color(machine->palette, 0,
	                        (old0 & 0xff000000) | (palette_get_entry_color(machine->palette, uint32_t(backdrop)) & 0xffffff));
	const uint16_t pen = uint16_t(backdrop);
	// With the display off the whole clip shows the backdrop, and no sprite pass runs, so the
	// status register is left alone.
	if (!(tms.Regs[1] & 0x40))
	{
		bitmap_fill_rect(bitmap, cliprect, pen);
		return 0;
	}
	render_mode();
	const int top = tms.top_border, bottom = top + PIC_H;
	// The work bitmap has no border, so screen positions are shifted back by top and LEFT. Pens
	// are 16 bits wide, hence two bytes per dot.
	for (int y = std::max(top, cliprect->min_y); y <= std::min(bottom - 1, cliprect->max_y); y++)
	{
		const int x0 = std::max(LEFT, cliprect->min_x), x1 = std::min(LEFT + PIC_W - 1, cliprect->max_x);
		if (x0 <= x1)
			std::memcpy(bitmap_addr16(bitmap, y, x0), bitmap_addr16(tms.work_bitmap, y - top, x0 - LEFT),
			            size_t(x1 - x0 + 1) * 2);
	}
	fill_clipped(bitmap, cliprect, 0, SCREEN_W - 1, 0, top - 1, pen);
	fill_clipped(bitmap, cliprect, 0, SCREEN_W - 1, bottom, bottom + tms.bottom_border - 1, pen);
	fill_clipped(bitmap, cliprect, 0, LEFT - 1, top, bottom - 1, pen);
	fill_clipped(bitmap, cliprect, LEFT + PIC_W, SCREEN_W - 1, top, bottom - 1, pen);
	// Sprites come last so that they cover the picture; text modes have none.
	if ((tms.Regs[1] & 0x50) == 0x40)
		draw_sprites(bitmap, cliprect);
	return 0;
}

// The size given here is the one video start looks for before it adapts the screen to the model.
// The visible area equals borders of 12 columns and 9 lines with the 27-line top border.
MCONFIG_START(tms9928a_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(SCREEN_W, SCREEN_H)
	MCONFIG_SCREEN_VISIBLE_AREA(3, 282, 18, 227)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(TMS9928A_palette_init)
	MCONFIG_VIDEO_START(TMS9928A_video_start)
	MCONFIG_VIDEO_UPDATE(TMS9928A_update)
MCONFIG_END
