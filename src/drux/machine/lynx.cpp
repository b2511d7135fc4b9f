// lynx.cpp - the Atari Lynx's memory map, Mikey (timers, interrupts, serial
// port, display), Suzy (math unit, sprite engine, joypad, cartridge port)
// and the cartridge and quickload images.
#include "drux/machine/lynx.h"

#include "drux/audio/lynx.h"
#include "drux/image.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emupal.h"
#include "emu/hash.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <cstdint>
#include <cstring>
#include <strings.h>
#include <vector>

// Emulates the Lynx's two custom chips as register files whose writes start work on one shared
// state. Mikey's timers pass their underflows along; timer 0 counts display lines and timer 2 ends
// the frame, which draws the lines still due. Suzy's writes run the math unit and start a sprite
// walk, which a job carries out in slices, so the walk's position lives in saved fields. Sprites
// are drawn into RAM, from which the picture is made later. The start function must run before the
// reset, which uses the timers and banks it sets up.
lynx_machine_state lynx_state;

namespace {

lynx_machine_state &S = lynx_state;
// Set by lynx_machine_start for raise_irq, which is not handed a machine by its callers.
running_machine *lynx_machine;

constexpr int LINES = 102;
// 160 pixels, two to a byte, the left one in the high nibble.
constexpr int LINE_BYTES = 80;
// A chain's walk is cut after this many sprites, a sprite's after this many lines.
constexpr int32_t WALK_CUT = 0x10000;
// Past the rows a walk reaches from a 16-bit position (256 rows a line at most).
constexpr int32_t WALK_ROWS = 0x2000000;

/* ----- memory configuration ----- */

void apply_memory_config(running_machine *machine)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	const uint8_t d = S.memory_config;
	// In each of the low four bits a 1 puts RAM in the window and a 0 the chip or ROM: bit 0 is
	// for 0xFC00, bit 1 for 0xFD00, bit 2 for 0xFE00-0xFFF7 and bit 3 for 0xFFFA-0xFFFF.
	if (d & 1)
	{
		memory_install_bank(space, 0xfc00, 0xfcff, 0, 0, "bank1", "bank1");
		memory_set_bankptr(machine, "bank1", S.ram + 0xfc00);
	}
	else
		memory_install_handler8(space, 0xfc00, 0xfcff, 0, 0, suzy_read, "suzy_read", suzy_write, "suzy_write", 0);
	if (d & 2)
	{
		memory_install_bank(space, 0xfd00, 0xfdff, 0, 0, "bank2", "bank2");
		memory_set_bankptr(machine, "bank2", S.ram + 0xfd00);
	}
	else
		memory_install_handler8(space, 0xfd00, 0xfdff, 0, 0, mikey_read, "mikey_read", mikey_write, "mikey_write",
		                        0);
	memory_set_bank(machine, "bank3", (d & 4) ? 1 : 0);
	memory_set_bank(machine, "bank4", (d & 8) ? 1 : 0);
}

// The saved state holds the configuration byte, from which the windows are installed again after a
// load.
void lynx_postload(running_machine *machine, void *) { apply_memory_config(machine); }

/* ----- interrupts ----- */

void raise_irq(int bit)
{
	// The bit stays pending in 0x81, and the line asserted, until writes to 0x80 have cleared
	// every pending bit.
	S.mikey_regs[0x81] |= uint8_t(1 << bit);
	cpu_queue_input_line(lynx_machine->firstcpu, M6502_IRQ_LINE, ASSERT_LINE);
}

/* ----- timers ----- */

const int tick_us[7] = { 1, 2, 4, 8, 16, 32, 64 };

void timer_signal_irq(running_machine *machine, int n);

void linked_step(running_machine *machine, int m)
{
	lynx_timer &t = S.timer[m];
	// Takes only a timer that is enabled (bit 3) and linked (rate 7); any other ignores the step.
	if ((t.cntrl1 & 0x0f) != 0x0f)
		return;
	// The step that finds 0 signals, so a period is bakup + 1 steps: from 102 the count goes down
	// to 0 in 102 steps, and the 103rd signals. Without reload the counter goes to -1, where
	// neither branch applies and the timer stands still.
	if (t.counter > 0)
		t.counter--;
	else if (t.counter == 0)
	{
		t.cntrl2 |= 8;
		timer_signal_irq(machine, m);
		if (t.cntrl1 & 0x10)
			t.counter = t.bakup;
		else
			t.counter--;
	}
}

void timer_signal_irq(running_machine *machine, int n)
{
	// Interrupt bit 4 is the serial port's, so timer 4 does not raise it.
	if (n != 4 && (S.timer[n].cntrl1 & 0x80))
		raise_irq(n);
	// The links run 0-2-4 and 1-3-5-7, the last one on to the audio. Each leads to a higher
	// number, so the recursion through linked_step comes to an end.
	switch (n)
	{
		case 0:
			// Timer 2 is stepped before the line is counted. When that step ends the frame it sets
			// the line to 0, and the increment then makes it 1.
			linked_step(machine, 2);
			S.line++;
			break;
		case 1: linked_step(machine, 3); break;
		case 2:
			linked_step(machine, 4);
			lynx_draw_lines(machine, -1);
			S.line = 0;
			break;
		case 3: linked_step(machine, 5); break;
		case 5: linked_step(machine, 7); break;
		case 7: lynx_audio_count_down(0); break;
		default: break;
	}
}

TIMER_CALLBACK(lynx_timer_shot)
{
	lynx_timer &t = S.timer[param];
	t.cntrl2 |= 8;
	timer_signal_irq(machine, param);
	if (!(t.cntrl1 & 0x10))
		t.active = false;
}

void lynx_timer_write(int n, int r, uint8_t data)
{
	lynx_timer &t = S.timer[n];
	switch (r)
	{
		case 0: t.bakup = data; break;
		case 1:
			t.cntrl1 = data;
			// Bit 3 of cntrl2 is the done flag, set at each underflow. A control write with bit 6
			// set clears it.
			if (data & 0x40)
				t.cntrl2 &= uint8_t(~8);
			break;
		// A write here leaves the done flag as it was and returns at once, so the running period
		// is not disturbed. Writes to the other registers restart it below.
		case 3: t.cntrl2 = uint8_t((data & ~8) | (t.cntrl2 & 8)); return;
		default: break;
	}
	timer_set_enabled(t.timer, 0);
	t.active = false;
	// A linked timer gets no shot of its own, since linked_step counts it. A disabled one stays
	// stopped.
	if (!(t.cntrl1 & 0x08) || (t.cntrl1 & 7) == 7)
		return;
	// The period is bakup + 1 ticks: 160 at rate 0 gives 161 microseconds. The longest, 256 ticks
	// of 64, is 16,384 microseconds, so the seconds part can stay 0.
	const attotime period = attotime_make(0, attoseconds_t(t.bakup + 1) * tick_us[t.cntrl1 & 7] *
	                                             (ATTOSECONDS_PER_SECOND / 1000000));
	timer_arm(t.timer, period, n, (t.cntrl1 & 0x10) ? period : attotime_zero);
	t.active = true;
}

uint8_t lynx_timer_read(int n, int r)
{
	lynx_timer &t = S.timer[n];
	switch (r)
	{
		case 0: return t.bakup;
		case 1: return t.cntrl1;
		case 3: return t.cntrl2;
		default: break;
	}
	if ((t.cntrl1 & 7) == 7)
		return uint8_t(t.counter);
	if (t.active)
	{
		const attotime left = timer_remaining(t.timer);
		if (attotime_is_never(left) || left.seconds < 0)
			return t.bakup;
		// The rates of tick_us as frequencies: rate 3 gives 125,000 Hz, a tick of 8 microseconds.
		const uint32_t freq = 1000000u >> (t.cntrl1 & 7);
		const uint32_t ticks = uint32_t(attotime_to_double(left) * freq);
		return uint8_t(t.bakup - ticks);
	}
	return 0;
}

/* ----- serial port ----- */

TIMER_CALLBACK(lynx_uart_timer)
{
	// Runs when a byte's 11 microseconds are over. A waiting byte moves up and the timer is armed
	// again, so sending stays set without a gap; otherwise the port goes idle.
	if (S.uart.buffer_loaded)
	{
		S.uart.data_to_send = S.uart.buffer;
		S.uart.buffer_loaded = false;
		timer_arm_once(S.uart_timer, attotime_make(0, 11 * (ATTOSECONDS_PER_SECOND / 1000000)), 0);
	}
	else
		S.uart.sending = false;
	// Raised after each byte when enabled, whether or not another one follows.
	if (S.uart.serctl & 0x80)
		raise_irq(4);
}

void uart_send(uint8_t data)
{
	// One byte can wait behind the one being sent. A further write before it moves up replaces it.
	if (S.uart.sending)
	{
		S.uart.buffer = data;
		S.uart.buffer_loaded = true;
		return;
	}
	S.uart.data_to_send = data;
	S.uart.sending = true;
	timer_arm_once(S.uart_timer, attotime_make(0, 11 * (ATTOSECONDS_PER_SECOND / 1000000)), 0);
}

/* ----- cartridge port ----- */

void cart_address_w(uint8_t d)
{
	// With bit 1 clear the block number starts over. With bits 0 and 1 set, the data bit latched
	// in 0x8B is shifted in, most significant first: data bits 1, 0, 1 after a clear make block 5.
	// The level is tested, not an edge, so each such write shifts once.
	if (!(d & 2))
	{
		S.cart_block = 0;
		S.cart_offset = 0;
	}
	else if (d & 1)
	{
		S.cart_block = uint8_t((S.cart_block << 1) | ((S.mikey_regs[0x8b] >> 1) & 1));
		S.cart_offset = 0;
	}
}

uint8_t cart_read()
{
	const uint32_t address = uint32_t(S.cart_block) * S.granularity + S.cart_offset;
	// The offset wraps inside the block and never moves on to the next: with 512-byte blocks, 511
	// is followed by 0. The mask works only for a power of two, which take_header insists on.
	S.cart_offset = (S.cart_offset + 1) & uint32_t(S.granularity - 1);
	return address < S.cart_size ? S.cart[address] : 0xff;
}

/* ----- the sprite engine ----- */

inline uint8_t ram8(uint16_t a) { return S.ram[a]; }
// The address of the high byte wraps, so a word at 0xFFFF takes it from 0x0000.
inline uint16_t ram16(uint16_t a) { return uint16_t(S.ram[a] | (S.ram[uint16_t(a + 1)] << 8)); }
inline uint16_t suzy16(int r) { return uint16_t(S.suzy_regs[r] | (S.suzy_regs[r + 1] << 8)); }

// Plots pen p at column c of the line whose screen and collision bytes
// start at vid and col, by the sprite's type.
inline void plot(int c, uint16_t vid_row, uint16_t col_row, uint8_t p)
{
	lynx_sprite &sp = S.sprite;
	uint8_t *const vid = S.ram + uint16_t(vid_row + (c >> 1));
	uint8_t *const col = S.ram + uint16_t(col_row + (c >> 1));
	// An even column is the high nibble. The column has to be 0 to 159 already; draw_line clips
	// before it calls.
	const int shift = (c & 1) ? 0 : 4;
	const uint8_t keep = uint8_t(~(0x0f << shift));
	sp.drawn = true;
	auto write = [&](uint8_t v) {
		*vid = uint8_t((*vid & keep) | (v << shift));
		S.blit_accesses++;
	};
	auto collide = [&]() {
		// The number found in the collision buffer is taken before it is overwritten, and the
		// sprite's collision byte keeps the highest one met.
		const uint8_t old = uint8_t((*col >> shift) & 15);
		*col = uint8_t((*col & keep) | (sp.coll_number << shift));
		if (old > S.ram[sp.colldep])
			S.ram[sp.colldep] = old;
		S.blit_accesses += 2;
	};
	auto tag = [&]() {
		*col = uint8_t((*col & keep) | (sp.coll_number << shift));
		S.blit_accesses++;
	};
	// The types differ in which pens are drawn and which touch the collision buffer. Types 0 and 1
	// draw even pen 0; types 2 and 3 leave out pen 15, though it still collides; pen 14 is drawn
	// without colliding in types 0, 2, 6 and 7. Type 6 XORs with the pixel on the screen.
	switch (sp.type)
	{
		case 0:
			write(p);
			if (sp.collide && p != 14)
				tag();
			break;
		case 1: write(p); break;
		case 2:
			if (p != 0 && p != 15)
				write(p);
			if (p != 0 && p != 14 && sp.collide)
				collide();
			break;
		case 3:
			if (p != 0 && p != 15)
				write(p);
			if (p != 0 && sp.collide)
				collide();
			break;
		case 4:
			if (p != 0)
				write(p);
			if (p != 0 && sp.collide)
				collide();
			break;
		case 5:
			if (p != 0)
				write(p);
			break;
		case 6:
			if (p != 0)
				write(uint8_t(((*vid >> shift) & 15) ^ p));
			if (p != 0 && p != 14)
				collide();
			break;
		default:
			if (p != 0)
				write(p);
			if (p != 0 && p != 14 && sp.collide)
				collide();
			break;
	}
}

// The bits of a source line, most significant first.
struct line_bits
{
	uint16_t src;      // the next byte to take
	uint32_t left;     // bits not yet read
	uint32_t acc;      // bits taken but not read, at the bottom
	int      have;

	uint32_t take(int n)
	{
		// Refills a byte at a time until n bits are there, then takes them from the top. From
		// 0xA5, take(1) gives 1, take(4) gives 4, and the bits 101 remain. The caller must first
		// check left, which is unsigned and would wrap below 0.
		while (have < n)
		{
			acc = (acc << 8) | S.ram[src];
			src = uint16_t(src + 1);
			have += 8;
		}
		have -= n;
		left -= uint32_t(n);
		return (acc >> have) & ((1u << n) - 1);
	}
};

// Draws one source line (its offset byte at data, o bytes long) at row r.
void draw_line(int r, uint16_t data, int o, int bpp, bool literal)
{
	lynx_sprite &sp = S.sprite;
	// The offset byte counts itself, so o - 1 data bytes follow. Offsets 0 and 1 have other
	// meanings and are dealt with by sprite_lines.
	const int bytes = o - 1;
	line_bits in = { uint16_t(data + 1), uint32_t(bytes) * 8, 0, 0 };
	S.blit_accesses += bytes;
	const uint16_t vid_row = uint16_t(suzy16(0x08) + r * LINE_BYTES);
	const uint16_t col_row = uint16_t(suzy16(0x0a) + r * LINE_BYTES);
	int column = sp.x;
	int32_t h = 0;
	// a pixel covers n columns; only those on the screen are visited
	auto pixel = [&](uint8_t p) {
		if (h < sp.hsize)
		{
			// The remainder in h spreads a fractional width over the pixels. With hsize 0x180, the
			// first pixel covers 2 columns and leaves h at 0x80, the next covers 1 and leaves 0.
			// With 0x80 every second pixel finds h at hsize and is left out.
			const int32_t n = (sp.hsize - h + 0xff) >> 8;
			int32_t first, end;
			if (sp.xdir > 0)
			{
				// Skips the part before the screen's edge: at column -3 with 5 columns to cover, i
				// runs from 3 to 4 and plots columns 0 and 1. The column still moves on by all 5
				// afterwards.
				first = column < 0 ? -column : 0;
				end = 160 - column < n ? 160 - column : n;
			}
			else
			{
				first = column > 159 ? column - 159 : 0;
				end = column + 1 < n ? column + 1 : n;
			}
			for (int32_t i = first; i < end; i++)
				plot(column + i * sp.xdir, vid_row, col_row, p);
			h += n * 0x100;
			column += n * sp.xdir;
		}
		h -= sp.hsize;
	};
	if (literal)
	{
		while (in.left >= uint32_t(bpp))
			pixel(sp.pen_map[in.take(bpp)]);
		return;
	}
	// A packed line is a row of packets: a flag bit, four bits of count less one, then either that
	// many pens or a single pen to repeat. Fewer than 5 bits at the end cannot hold a packet head
	// and are dropped.
	while (in.left >= 5)
	{
		const bool lit = in.take(1) != 0;
		const int n = int(in.take(4)) + 1;
		if (lit)
		{
			for (int i = 0; i < n && in.left >= uint32_t(bpp); i++)
				pixel(sp.pen_map[in.take(bpp)]);
		}
		else
		{
			if (in.left < uint32_t(bpp))
				break;
			const uint8_t p = sp.pen_map[in.take(bpp)];
			for (int i = 0; i < n; i++)
				pixel(p);
		}
	}
}

// Takes the sprite's control block at s and starts on its lines.
void sprite_begin(uint16_t s)
{
	lynx_sprite &sp = S.sprite;
	const uint8_t ctl0 = ram8(s), ctl1 = ram8(uint16_t(s + 1)), coll = ram8(uint16_t(s + 2));
	S.blit_accesses += 6;
	// The collision byte lies at a fixed distance from the control block, so each sprite of a
	// chain has its own.
	sp.colldep = uint16_t(suzy16(0x24) + s);
	sp.data = ram16(uint16_t(s + 5));
	sp.x = int16_t(ram16(uint16_t(s + 7)) - suzy16(0x04));
	sp.y = int16_t(ram16(uint16_t(s + 9)) - suzy16(0x06));
	sp.type = ctl0 & 7;
	const int bpp = ((ctl0 >> 6) & 3) + 1;
	static const bool collides[8] = { true, false, true, true, true, false, true, true };
	// Either the control block or the engine's own register can switch collisions off, and types 1
	// and 5 have none. The collision byte is cleared only when they are on.
	sp.collide = !(coll & 0x20) && !(S.suzy_regs[0x92] & 0x20) && collides[sp.type];
	if (sp.collide)
	{
		S.ram[sp.colldep] = 0;
		sp.coll_number = coll & 15;
	}
	uint16_t f = uint16_t(s + 11);
	// Tells how many optional words the block holds: 1 for both sizes, 2 adds the stretch and 3
	// the tilt. What is left out keeps the value of the sprite before. The pen map follows the
	// last word present, so for 3 it starts at s + 19.
	const int reload = (ctl1 >> 4) & 3;
	if (reload != 0)
	{
		sp.hsize = ram16(f);
		sp.vsize = ram16(uint16_t(f + 2));
		f = uint16_t(f + 4);
		S.blit_accesses += 4;
	}
	if (reload >= 2)
	{
		sp.stretch = ram16(f);
		f = uint16_t(f + 2);
	}
	if (reload == 3)
	{
		sp.tilt = ram16(f);
		f = uint16_t(f + 2);
	}
	if (reload >= 2)
		S.blit_accesses += 4;
	if (!(ctl1 & 0x08))
	{
		static const int pen_bytes[5] = { 0, 1, 2, 4, 8 };
		// Two pens to a byte: 1 bit per pixel needs 2 pens in 1 byte, 4 bits need 16 pens in 8.
		// When bit 3 of ctl1 is set, the map of an earlier sprite stays in use.
		const int n = pen_bytes[bpp];
		for (int i = 0; i < n; i++)
		{
			const uint8_t b = ram8(uint16_t(f + i));
			sp.pen_map[2 * i] = b >> 4;
			sp.pen_map[2 * i + 1] = b & 15;
		}
		S.blit_accesses += n;
	}
	sp.drawn = false;
	sp.xdir = 1;
	sp.ydir = 1;
	if (ctl0 & 0x20)
	{
		sp.x -= 1;
		sp.xdir = -1;
	}
	if (ctl0 & 0x10)
	{
		sp.y -= 1;
		sp.ydir = -1;
	}
	// k decides which direction the next quadrant change turns, so it has to match the quadrant
	// the sprite starts in.
	int k = 0;
	switch (ctl1 & 3)
	{
		case 1: sp.xdir = -sp.xdir; k = 1; break;
		case 2: sp.ydir = -sp.ydir; k = 1; break;
		case 3: sp.xdir = -sp.xdir; sp.ydir = -sp.ydir; k = 3; break;
		default: break;
	}
	lynx_walk &w = S.walk;
	w.bpp = uint8_t(bpp);
	w.literal = (ctl1 & 0x80) != 0;
	w.k = k;
	w.line_data = sp.data;
	// The first line's offset is fetched here because sprite_lines expects the current line's
	// offset to be loaded already, as it is after each line.
	w.offset = ram8(sp.data);
	S.blit_accesses++;
	w.row = sp.y;
	w.v = 0;
	w.lines = 0;
	w.in_sprite = 1;
}

// A sprite under way has the bits per pixel its control block gave.
void sprite_check(running_machine *machine, void *)
{
	// The range check lets 0 through, since that is the value between runs. Inside a sprite it
	// must be refused: a literal line would take 0 bits at a time and never end.
	if (S.walk.in_sprite && S.walk.bpp == 0)
		state_refuse(machine, "the lynx sprite's bits per pixel");
}

// Draws lines of the sprite under way until its last or until the bus
// accesses reach stop; true when the sprite is done.
bool sprite_lines(int64_t stop)
{
	lynx_sprite &sp = S.sprite;
	lynx_walk &w = S.walk;
	// a chain of lines ends at a 0 offset; 64 KB of them is the most there can be
	for (; w.offset != 0 && w.lines < WALK_CUT; w.lines++)
	{
		// Tested only between lines, with everything about the next line already in the walk, so a
		// later call goes on exactly here.
		if (S.blit_accesses >= stop)
			return false;
		const int o = w.offset;
		if (o == 1)
		{
			// Offset 1 starts the next quadrant: an odd k turns the x direction, an even one the y
			// direction. From k = 0 the turns are y, x, y, which takes the sprite through all four
			// quadrants. Rows begin again next to the starting row.
			if ((w.k & 3) == 1 || (w.k & 3) == 3)
			{
				sp.xdir = -sp.xdir;
				sp.x += sp.xdir;
			}
			else
			{
				sp.ydir = -sp.ydir;
				sp.y += sp.ydir;
			}
			w.k++;
			w.v = 0;
			w.row = sp.y;
		}
		else
		{
			// Repeats the source line for its share of rows and carries the rest over. With vsize
			// 0x180 the first line takes 2 rows and leaves v at 0x80, the next takes 1 and leaves
			// 0. Rows off the screen are not drawn but still apply stretch and tilt.
			while (w.v < sp.vsize)
			{
				if (w.row >= 0 && w.row < LINES)
					draw_line(w.row, w.line_data, o, w.bpp, w.literal != 0);
				w.v += 0x100;
				// both registers are 16 bits wide
				sp.hsize = (sp.hsize + sp.stretch) & 0xffff;
				w.row += sp.ydir;
				sp.x = int16_t(sp.x + sp.tilt);
			}
			w.v -= sp.vsize;
		}
		w.line_data = uint16_t(w.line_data + o);
		w.offset = ram8(w.line_data);
		S.blit_accesses++;
	}
	// When asked for, bit 7 of the collision byte reports a sprite that had no pixel on the
	// screen. A sprite without collisions gets the bit cleared.
	if (S.suzy_regs[0x91] & 0x04)
	{
		if (sp.collide && !sp.drawn)
			S.ram[sp.colldep] |= 0x80;
		else
			S.ram[sp.colldep] &= 0x7f;
	}
	w.in_sprite = 0;
	return true;
}

// Walks the chain for at most *units bus accesses (the sprite or line
// under way may take a few more); true when the chain has ended.
bool sprite_step(running_machine *, void *, uint32_t *units)
{
	lynx_walk &w = S.walk;
	const int64_t start = S.blit_accesses;
	const int64_t stop = start + *units;
	bool ended = false;
	for (;;)
	{
		// A sprite left unfinished by the last slice is taken up first; its block address is still
		// in scb, as the link is followed only after the sprite.
		if (w.in_sprite)
		{
			if (!sprite_lines(stop))
				break;
		}
		else
		{
			// a chain that comes back on itself is cut after 64 K sprites
			if (w.scb == 0 || w.sprites >= WALK_CUT)
			{
				ended = true;
				break;
			}
			if (S.blit_accesses >= stop)
				break;
			S.blit_accesses++;
			// Bit 2 of the second control byte skips the sprite, but its link is still followed.
			if (!(ram8(uint16_t(w.scb + 1)) & 0x04))
			{
				sprite_begin(w.scb);
				continue;
			}
		}
		// the next block, once this one is drawn or skipped
		w.scb = ram16(uint16_t(w.scb + 3));
		// The link word at offset 3 costs two accesses. It must not be read before the sprite is
		// drawn, since drawing can change the RAM it lies in.
		S.blit_accesses += 2;
		w.sprites++;
		// A link into the first 256 bytes ends the chain, not just a 0.
		if ((w.scb >> 8) == 0)
		{
			ended = true;
			break;
		}
	}
	*units = uint32_t(S.blit_accesses - start);
	return ended;
}

void sprite_run(running_machine *machine)
{
	lynx_sprite &sp = S.sprite;
	S.blit_start = timer_current_time(machine);
	// A zero blit_start means that no run is being timed, so a run that starts at time 0 is moved
	// on by one attosecond.
	if (attotime_compare(S.blit_start, attotime_zero) == 0)
		S.blit_start.attoseconds = 1;
	S.blit_accesses = 2;
	S.suzy_regs[0x92] |= 1;
	// 0x100 is one column or row to a pixel. Setting it here gives a first sprite without sizes of
	// its own a known scale, not one left from the last run.
	sp.hsize = sp.vsize = 0x100;
	sp.stretch = sp.tilt = 0;
	S.walk = lynx_walk();
	S.walk.scb = suzy16(0x10);
	devjob_start(&S.sprite_job);
}

// The walk's job: a unit is a bus access (20 CPU cycles, as the busy bit
// counts them); a slice of 256 K of them is far more than a screen of
// sprites, so a chain that ends is drawn at the write as before.
void sprite_engine_init(running_machine *machine)
{
	devjob_init(machine, &S.sprite_job, "lynx_sprites", sprite_step, nullptr, nullptr,
	            cpu_cycles_to_attotime(machine->firstcpu, 20).attoseconds, 1u << 18);
	lynx_sprite &sp = S.sprite;
	lynx_walk &w = S.walk;
	// The job can be interrupted between slices by a save, so a field added to the sprite or the
	// walk has to be registered here too, or a loaded state would go on with a stale value.
	auto reg = [&](const char *name, auto &field) { state_register_field(machine, "lynx_sprites", name, field); };
	reg("blit_accesses", S.blit_accesses);
	reg("hsize", sp.hsize);
	reg("vsize", sp.vsize);
	reg("stretch", sp.stretch);
	reg("tilt", sp.tilt);
	reg("x", sp.x);
	reg("y", sp.y);
	reg("xdir", sp.xdir);
	reg("ydir", sp.ydir);
	reg("collide", sp.collide);
	reg("drawn", sp.drawn);
	reg("coll_number", sp.coll_number);
	reg("type", sp.type);
	reg("colldep", sp.colldep);
	reg("data", sp.data);
	reg("pen_map", sp.pen_map);
	reg("scb", w.scb);
	reg("line_data", w.line_data);
	reg("sprites", w.sprites);
	reg("lines", w.lines);
	reg("row", w.row);
	reg("v", w.v);
	reg("k", w.k);
	reg("offset", w.offset);
	reg("bpp", w.bpp);
	reg("literal", w.literal);
	reg("in_sprite", w.in_sprite);
	// What a control block and the walk can make of them: the sizes and
	// steps are 16-bit registers, a position a 16-bit one moved two columns
	// or rows at most by the flips, the directions 1 or -1 (0 before the
	// first sprite); a run's bus accesses stay far below 2^62, with a
	// slice's units added to them.
	state_require_range(machine, S.blit_accesses, 0, int64_t(1) << 62, "the lynx sprite engine's bus accesses");
	state_require_range(machine, sp.hsize, 0, 0xffff, "the lynx sprite's width");
	state_require_range(machine, sp.vsize, 0, 0xffff, "the lynx sprite's height");
	state_require_range(machine, sp.stretch, 0, 0xffff, "the lynx sprite's stretch");
	state_require_range(machine, sp.tilt, 0, 0xffff, "the lynx sprite's tilt");
	state_require_range(machine, sp.x, INT16_MIN - 2, INT16_MAX + 2, "the lynx sprite's position");
	state_require_range(machine, sp.y, INT16_MIN - 2, INT16_MAX + 2, "the lynx sprite's position");
	state_require_range(machine, sp.xdir, -1, 1, "the lynx sprite's direction");
	state_require_range(machine, sp.ydir, -1, 1, "the lynx sprite's direction");
	state_require_bool(machine, sp.collide, "the lynx sprite's collision flag");
	state_require_bool(machine, sp.drawn, "the lynx sprite's drawn flag");
	state_require_index(machine, sp.coll_number, 16, "the lynx sprite's collision number");
	state_require_index(machine, sp.type, 8, "the lynx sprite's type");
	state_require_range(machine, sp.pen_map, 0, 15, "the lynx sprite's pen map");
	// the walk's counts stop at their cuts; a row moves at most 256 rows a
	// line for 64 K lines; the vertical step is left below a row's 0x100
	state_require_range(machine, w.sprites, 0, WALK_CUT, "the lynx sprite walk's sprite count");
	state_require_range(machine, w.lines, 0, WALK_CUT, "the lynx sprite walk's line count");
	state_require_range(machine, w.row, -WALK_ROWS, WALK_ROWS, "the lynx sprite walk's row");
	state_require_range(machine, w.v, 0, 0xff, "the lynx sprite walk's vertical step");
	state_require_range(machine, w.k, 0, WALK_CUT + 3, "the lynx sprite walk's quadrant count");
	state_require_range(machine, w.bpp, 0, 4, "the lynx sprite's bits per pixel");
	state_register_check_callback(machine, sprite_check, nullptr);
}

/* ----- math ----- */

uint32_t reg32(int r)
{
	return uint32_t(S.suzy_regs[r]) | (uint32_t(S.suzy_regs[r + 1]) << 8) | (uint32_t(S.suzy_regs[r + 2]) << 16) |
	       (uint32_t(S.suzy_regs[r + 3]) << 24);
}

void set_reg32(int r, uint32_t v)
{
	for (int i = 0; i < 4; i++)
		S.suzy_regs[r + i] = uint8_t(v >> (8 * i));
}

// The sign of the 16-bit operand at r; a negative one is made positive.
int sign_check(int r)
{
	const uint16_t v = suzy16(r);
	// Because 1 is taken off before the sign bit is tested, 0 counts as negative and stays 0,
	// while 0x8000 counts as positive. 0xFFFE becomes 2 with sign -1.
	if (uint16_t(v - 1) & 0x8000)
	{
		const uint16_t n = uint16_t(-v);
		S.suzy_regs[r] = uint8_t(n);
		S.suzy_regs[r + 1] = uint8_t(n >> 8);
		return -1;
	}
	return 1;
}

void math_multiply()
{
	const bool sign = (S.suzy_regs[0x92] & 0x80) != 0;
	// This operand's sign is taken now, the other's was taken when 0x53 was written. Both
	// registers hold magnitudes from then on.
	if (sign)
		S.math_ab_sign = sign_check(0x54);
	S.math_carry = false;
	uint32_t product = uint32_t(suzy16(0x52)) * suzy16(0x54);
	// Magnitudes are multiplied and the sign is put back: 3 times -2 gives 6, then 0xFFFFFFFA.
	if (sign && S.math_ab_sign == -S.math_cd_sign)
		product = uint32_t(0u - product);
	set_reg32(0x60, product);
	if (S.suzy_regs[0x92] & 0x40)
	{
		const uint32_t acc = reg32(0x6c);
		const uint32_t sum = acc + product;
		// An unsigned sum smaller than one of its terms has wrapped past 32 bits: 0xFFFFFFFF plus
		// 2 gives 1 and sets the carry.
		S.math_carry = sum < acc;
		set_reg32(0x6c, sum);
	}
}

void math_divide()
{
	S.math_carry = false;
	const uint32_t np = suzy16(0x56);
	const uint32_t efgh = reg32(0x60);
	if (np != 0)
	{
		// The quotient covers the multiplication's operands at 0x52-0x55. It goes straight into
		// the register array, so it does not set off a multiplication as a write to 0x55 would.
		set_reg32(0x52, efgh / np);
		set_reg32(0x6c, efgh % np);
	}
	else
	{
		// Division by zero sets the carry and gives a quotient of all ones with remainder 0.
		S.math_carry = true;
		set_reg32(0x52, 0xffffffffu);
		set_reg32(0x6c, 0);
	}
}

uint8_t joystick(running_machine *machine)
{
	uint8_t j = uint8_t(input_port_read_by_tag(machine, "JOY"));
	const uint8_t up = (j >> 7) & 1, down = (j >> 6) & 1, left = (j >> 5) & 1, right = (j >> 4) & 1;
	// Bits 7 to 4 are up, down, left and right. Turned one way, up is reported as left and left as
	// down; turned the other way, up becomes right and right becomes down.
	if (S.rotate == 1)
		j = uint8_t((j & 0x0f) | (up << 5) | (left << 6) | (down << 4) | (right << 7));
	else if (S.rotate == 2)
		j = uint8_t((j & 0x0f) | (up << 4) | (right << 6) | (down << 5) | (left << 7));
	// Applied after the rotation, this swaps up with down and left with right.
	if (S.suzy_regs[0x92] & 0x08)
		j = uint8_t((j & 0x0f) | ((j & 0x80) >> 1) | ((j & 0x40) << 1) | ((j & 0x20) >> 1) | ((j & 0x10) << 1));
	return j;
}

/* ----- images ----- */

bool power_of_two(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

void image_rotation(running_device *image)
{
	const char *info = image_extrainfo(image);
	S.image_rotate = 0;
	if (info != nullptr && std::strcmp(info, "ROTATE90DEGREE") == 0)
		S.image_rotate = 1;
	else if (info != nullptr && std::strcmp(info, "ROTATE270DEGREE") == 0)
		S.image_rotate = 2;
}

// Granularity and sizes from a 64-byte header; false when refused.
bool take_header(running_device *image, const uint8_t *header, uint32_t length)
{
	// lynx_verify returns nonzero for a header it refuses. The caller has to supply 64 readable
	// bytes.
	if (lynx_verify(header, false))
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "not a Lynx cartridge image");
		return false;
	}
	const uint32_t granularity = header[4] | (header[5] << 8);
	// Refusing anything else, 0 included, keeps the offset mask in cart_read valid.
	if (!power_of_two(granularity))
	{
		logerror("Lynx: a block size of %u bytes is not a power of two\n", granularity);
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "bad block size in the Lynx header");
		return false;
	}
	S.granularity = uint16_t(granularity);
	char name[33], maker[17];
	// The two text fields may fill their whole width without a terminator, so each buffer has one
	// byte more.
	std::memcpy(name, header + 10, 32);
	name[32] = '\0';
	std::memcpy(maker, header + 42, 16);
	maker[16] = '\0';
	logerror("%s %dkb cartridge with %dbyte granularity from %s\n", name, int(length / 1024), int(granularity), maker);
	return true;
}

bool too_large(running_device *image, uint64_t length)
{
	if (length <= LYNX_CART_SIZE)
		return false;
	logerror("Lynx: a cartridge of %llu bytes does not fit in 1 MB\n", static_cast<unsigned long long>(length));
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the Lynx cartridge is larger than 1 MB");
	return true;
}

} // namespace

/* ----- memory configuration ----- */

uint8_t lynx_memory_config_r(address_space *, offs_t) { return S.memory_config; }

void lynx_memory_config_w(address_space *space, offs_t, uint8_t data)
{
	S.memory_config = data;
	apply_memory_config(space->machine);
}

/* ----- Mikey ----- */

uint8_t mikey_read(address_space *, offs_t offset)
{
	offset &= 0xff;
	if (offset < 0x20)
	{
		const uint8_t v = lynx_timer_read(int(offset >> 2), int(offset & 3));
		logerror("timer %d read %x %.2x\n", int(offset >> 2), unsigned(offset & 3), v);
		return v;
	}
	if (offset <= 0x50)
		return lynx_audio_read(int(offset));
	uint8_t v;
	switch (offset)
	{
		case 0x80:
		case 0x81: return S.mikey_regs[offset];
		case 0x84:
		case 0x85: return 0;
		case 0x86: return 0x80;
		case 0x88: return 1;
		case 0x8b:
		{
			static const uint8_t idle[5] = { 1, 0, 1, 0, 1 };
			// Bits 5-7 come from the latch. Of the lower five, a bit set as output in 0x8A reads
			// back its latch, and an input reads its idle level. Bit 2 is then forced to 1 in
			// either case.
			v = S.mikey_regs[0x8b] & 0xe0;
			for (int b = 0; b < 5; b++)
			{
				const bool out = (S.mikey_regs[0x8a] >> b) & 1;
				const int bit = out ? (S.mikey_regs[0x8b] >> b) & 1 : idle[b];
				v |= uint8_t(bit << b);
			}
			v |= 4;
			return v;
		}
		case 0x8c:
			// Bit 7 says the waiting slot is free, bit 6 that a byte has come in, bit 5 that
			// nothing is being sent.
			v = uint8_t((S.uart.buffer_loaded ? 0 : 0x80) | (S.uart.received ? 0x40 : 0) | (S.uart.sending ? 0 : 0x20));
			logerror("uart read %.2x %.2x\n", unsigned(offset), v);
			return v;
		case 0x8d:
			logerror("uart read %.2x %.2x\n", unsigned(offset), S.uart.data_received);
			return S.uart.data_received;
		case 0x87:
		case 0x8a:
		case 0x91:
		case 0x92:
		case 0x94:
		case 0x95: return S.mikey_regs[offset];
		default:
			if (offset >= 0xa0 && offset <= 0xbf)
				return S.mikey_regs[offset];
			logerror("mikey read %.2x %.2x\n", unsigned(offset), S.mikey_regs[offset]);
			return S.mikey_regs[offset];
	}
}

void mikey_write(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	offset &= 0xff;
	if (offset < 0x20)
	{
		logerror("timer %d write %x %.2x\n", int(offset >> 2), unsigned(offset & 3), data);
		lynx_timer_write(int(offset >> 2), int(offset & 3), data);
		return;
	}
	if (offset <= 0x50)
	{
		S.mikey_regs[offset] = data;
		lynx_audio_write(int(offset), data);
		return;
	}
	if (offset >= 0xa0 && offset <= 0xbf)
	{
		// Lines the beam has already passed are drawn before the colour changes, so they keep the
		// old one.
		lynx_draw_lines(machine, S.line);
		S.mikey_regs[offset] = data;
		const int n = offset & 15;
		// The entry is a 12-bit number, the same layout that lynx_palette_init gives its colours.
		// With 0x03 in the 0xA0 register and 0x5A in the 0xB0 one, it is 0x53A.
		S.palette[n] = uint16_t(((S.mikey_regs[0xb0 + n] >> 4) << 8) | ((S.mikey_regs[0xa0 + n] & 15) << 4) |
		                        (S.mikey_regs[0xb0 + n] & 15));
		return;
	}
	switch (offset)
	{
		case 0x80:
			// Each 1 bit acknowledges one interrupt. The line is released only when none is left,
			// so another pending source keeps the CPU's request up.
			S.mikey_regs[0x81] &= uint8_t(~data);
			logerror("mikey write %.2x %.2x\n", unsigned(offset), data);
			if (S.mikey_regs[0x81] == 0)
				cpu_queue_input_line(machine->firstcpu, M6502_IRQ_LINE, CLEAR_LINE);
			return;
		case 0x81: S.mikey_regs[0x81] |= data; return;
		case 0x87:
			cart_address_w(data);
			S.mikey_regs[offset] = data;
			return;
		case 0x8b:
			S.mikey_regs[offset] = data;
			if (S.mikey_regs[0x8a] & 0x10)
				logerror("Trying to enable bank 1 write. %d\n", data & 0x10);
			return;
		case 0x8c:
			S.uart.serctl = data;
			logerror("uart write %.2x %.2x\n", unsigned(offset), data);
			return;
		case 0x8d:
			logerror("uart write %.2x %.2x\n", unsigned(offset), data);
			uart_send(data);
			return;
		case 0x91:
			S.mikey_regs[offset] = data;
			if (data == 0)
				logerror("CPUSLEEP request \n");
			return;
		case 0x84:
		case 0x85:
		case 0x86:
		case 0x88:
		case 0x8a:
		case 0x92:
		case 0x94:
		case 0x95: S.mikey_regs[offset] = data; return;
		default:
			S.mikey_regs[offset] = data;
			logerror("mikey write %.2x %.2x\n", unsigned(offset), data);
			return;
	}
}

void lynx_timer_count_down(running_machine *machine, int m) { linked_step(machine, m); }

/* ----- Suzy ----- */

uint8_t suzy_read(address_space *space, offs_t offset)
{
	offset &= 0xff;
	switch (offset)
	{
		case 0x88: return 1;
		case 0x92:
			// busy while the walk has work left, then for its accesses' time
			if (attotime_compare(S.blit_start, attotime_zero) != 0 && !devjob_working(&S.sprite_job))
			{
				running_device *cpu = space->machine->firstcpu;
				const attotime since = attotime_subtract(timer_current_time(space->machine), S.blit_start);
				// Drawing may finish at once in host terms, so the busy bit is held for 20 cycles
				// an access: 1,000 accesses keep it set until more than 20,000 cycles have passed.
				// The bit changes only when this register is read.
				if (cpu_attotime_to_cycles(cpu, since) > uint64_t(S.blit_accesses) * 20)
				{
					S.blit_start = attotime_zero;
					S.suzy_regs[0x92] &= uint8_t(~1);
				}
			}
			// Bit 6 reads as the math carry and bit 7 as 0; the control bits written there are not
			// read back.
			return uint8_t((S.suzy_regs[0x92] & 0x3f) | (S.math_carry ? 0x40 : 0));
		case 0xb0: return joystick(space->machine);
		case 0xb1: return uint8_t(input_port_read_by_tag(space->machine, "PAUSE"));
		case 0xb2: return cart_read();
		default: return S.suzy_regs[offset];
	}
}

void suzy_write(address_space *space, offs_t offset, uint8_t data)
{
	offset &= 0xff;
	S.suzy_regs[offset] = data;
	// Writing a low byte clears its high byte, so a program has to write the low one first. 0x6C
	// is left out of this range and handled below, where it clears the carry as well.
	if (!(offset & 1) && (offset <= 0x6a || (offset >= 0x6e && offset <= 0x7e)))
		S.suzy_regs[offset + 1] = 0;
	switch (offset)
	{
		case 0x6c:
			S.suzy_regs[0x6d] = 0;
			S.math_carry = false;
			break;
		case 0x53:
			// The sign is taken at the high byte, when the whole operand is in place, and only in
			// signed mode.
			if (S.suzy_regs[0x92] & 0x80)
				S.math_cd_sign = sign_check(0x52);
			break;
		case 0x55: math_multiply(); break;
		case 0x63: math_divide(); break;
		case 0x91:
			if (data & 1)
				sprite_run(space->machine);
			break;
		default: break;
	}
}

/* ----- display ----- */

void lynx_draw_lines(running_machine *machine, int c)
{
	// -1 asks for all the lines left in the frame; any other count draws up to that line, and
	// lines already drawn are not drawn again.
	const int limit = (c == -1 || c > LINES) ? LINES : (c < 0 ? 0 : c);
	bitmap_t *bitmap = machine->generic.tmpbitmap;
	if (limit > S.line_drawn && bitmap != nullptr)
	{
		const bool flip = (S.mikey_regs[0x92] & 2) != 0;
		uint16_t address = uint16_t(S.mikey_regs[0x94] | (S.mikey_regs[0x95] << 8));
		address = uint16_t(address + S.line_drawn * LINE_BYTES);
		// In the flipped mode the display address is that of the picture's last byte. Its 102
		// lines of 80 bytes are 8160 bytes, so the first one lies 8159 lower; rows and pixels are
		// then both filled in reverse.
		if (flip)
			address = uint16_t(address - 8159);
		for (int l = S.line_drawn; l < limit; l++, address = uint16_t(address + LINE_BYTES))
		{
			uint16_t *row = bitmap_addr16(bitmap, flip ? LINES - 1 - l : l, 0);
			for (int i = 0; i < LINE_BYTES; i++)
			{
				const uint16_t a = uint16_t(address + i);
				// These two addresses show as 0 whatever the RAM array holds there.
				const uint8_t b = (a == 0xfff8 || a == 0xfff9) ? 0 : S.ram[a];
				if (flip)
				{
					row[159 - 2 * i] = S.palette[b >> 4];
					row[158 - 2 * i] = S.palette[b & 15];
				}
				else
				{
					row[2 * i] = S.palette[b >> 4];
					row[2 * i + 1] = S.palette[b & 15];
				}
			}
		}
		S.line_drawn = limit;
	}
	if (c == -1)
	{
		S.line_drawn = 0;
		// the picture is not turned: a rotated image shows the same lines
		if (S.last_visarea != 0)
		{
			// last_visarea starts at -1, so this is done at the end of the first frame and not
			// again.
			video_screen_set_visarea(machine->primary_screen, 0, 159, 0, 101);
			S.last_visarea = 0;
		}
	}
}

void lynx_frame_int(running_device *cpu)
{
	S.rotate = S.image_rotate;
	// Setting 3 leaves the rotation to the loaded image; any other value overrides it.
	const uint32_t r = input_port_read_by_tag(cpu->machine, "ROTATION");
	if (r != 3)
		S.rotate = int(r);
}

void lynx_palette_init(running_machine *machine, const uint8_t *)
{
	// Bits 0-3 of the index are red, 4-7 green and 8-11 blue. Multiplying by 17 spreads 0-15 over
	// 0-255.
	for (uint32_t i = 0; i < 4096; i++)
		palette_set_entry_color(machine->palette, i,
		                        0xff000000u | (((i & 15) * 17) << 16) | ((((i >> 4) & 15) * 17) << 8) |
		                            (((i >> 8) & 15) * 17));
}

/* ----- start and reset ----- */

namespace {

void lynx_reset(running_machine *machine)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// Brings the ROM into the vector window and the chips into theirs before the state behind them
	// is cleared.
	lynx_memory_config_w(space, 0, 0);
	cpu_queue_input_line(machine->firstcpu, M6502_IRQ_LINE, CLEAR_LINE);
	std::memset(S.suzy_regs, 0, sizeof(S.suzy_regs));
	S.suzy_regs[0x88] = 1;
	S.math_cd_sign = S.math_ab_sign = 1;
	S.math_carry = false;
	S.blit_start = attotime_zero;
	S.blit_accesses = 0;
	// A walk still under way is cancelled before its position is cleared, so that no slice runs on
	// an empty walk.
	devjob_cancel(&S.sprite_job);
	S.walk = lynx_walk();
	S.uart = lynx_uart();
	timer_set_enabled(S.uart_timer, 0);
	std::memset(S.mikey_regs, 0, sizeof(S.mikey_regs));
	S.mikey_regs[0x88] = 1;
	for (lynx_timer &t : S.timer)
	{
		// Fields are cleared one by one because the structure also holds the allocated timer,
		// which has to survive the reset.
		t.bakup = t.cntrl1 = t.cntrl2 = 0;
		t.counter = 0;
		t.active = false;
		timer_set_enabled(t.timer, 0);
	}
	S.line = S.line_drawn = 0;
	S.cart_block = 0;
	S.cart_offset = 0;
	lynx_audio_reset();
	// Sets up the display timing: timer 0 reloads every 161 microseconds, one line, and timer 2 is
	// linked to it with 103 steps a frame. That makes 16,583 microseconds, about 60 frames a
	// second. The backup value is written before the control byte that enables the timer.
	lynx_timer_write(0, 0, 160);
	lynx_timer_write(0, 1, 0x18);
	lynx_timer_write(2, 0, 102);
	lynx_timer_write(2, 1, 0x1f);
}

} // namespace

void lynx_machine_start(running_machine *machine)
{
	lynx_machine = machine;
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	S.rom = memory_region_base(machine, "maincpu");
	S.cart = memory_region_base(machine, "user1");
	memory_install_bank(space, 0xfe00, 0xfff7, 0, 0, "bank3", nullptr);
	memory_install_bank(space, 0xfffa, 0xffff, 0, 0, "bank4", nullptr);
	memory_install_handler8(space, 0xfff9, 0xfff9, 0, 0, lynx_memory_config_r, "lynx_memory_config_r",
	                        lynx_memory_config_w, "lynx_memory_config_w", 0);
	state_register_entry(machine, "globals", nullptr, 0, "lynx_memory_config", &S.memory_config, 1, 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "lynx_mem_fe00", S.ram + 0xfe00, 1, 0x1f8, __FILE__,
	                     __LINE__);
	state_register_postload_callback(machine, lynx_postload, nullptr);
	// Entry 0 is ROM and entry 1 RAM, as apply_memory_config selects them. The ROM's first byte
	// answers at 0xFE00, so the vectors at 0xFFFA are 0x1FA bytes in.
	memory_configure_bank(machine, "bank3", 0, 1, S.rom, 0);
	memory_configure_bank(machine, "bank3", 1, 1, S.ram + 0xfe00, 0);
	memory_configure_bank(machine, "bank4", 0, 1, S.rom + 0x1fa, 0);
	memory_configure_bank(machine, "bank4", 1, 1, S.ram + 0xfffa, 0);
	std::memset(S.suzy_regs, 0, sizeof(S.suzy_regs));
	S.math_cd_sign = S.math_ab_sign = 1;
	S.math_carry = false;
	S.sprite = lynx_sprite();
	S.walk = lynx_walk();
	sprite_engine_init(machine);
	S.rotate = 0;
	S.last_visarea = -1;
	add_reset_callback(machine, lynx_reset);
	for (int n = 0; n < 8; n++)
	{
		S.timer[n].timer = timer_alloc(machine, lynx_timer_shot, nullptr, __FILE__, __LINE__, "lynx_timer_shot");
		// the shot's parameter is the timer's number
		state_require_index(machine, S.timer[n].timer->param, 8, "the lynx's timer number");
	}
	S.uart_timer = timer_alloc(machine, lynx_uart_timer, nullptr, __FILE__, __LINE__, "lynx_uart_timer");
}

/* ----- images ----- */

int lynx_verify(const uint8_t *header, bool quickload)
{
	// Returns 0 for a good header. The quickload mark lies at bytes 6-9, so at least 10 bytes have
	// to be readable.
	if (quickload)
	{
		if (std::memcmp(header + 6, "BS93", 4) == 0)
			return 0;
		logerror("This is not a valid Lynx image\n");
		return 1;
	}
	if (std::memcmp(header, "LYNX", 4) == 0)
		return 0;
	if (std::memcmp(header + 6, "BS93", 4) == 0)
	{
		logerror("This image is probably a Quickload image with .lnx extension\n");
		logerror("Try to load it with -quickload\n");
		return 1;
	}
	logerror("This is not a valid Lynx image\n");
	return 1;
}

void lynx_cart_start(running_device *) { S.granularity = 1; }

int lynx_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	S.cart = memory_region_base(machine, "user1");
	// Stays 0 until a load succeeds, so after a refused image the cartridge port reads 0xFF.
	S.cart_size = 0;
	if (image_software_entry(image) != nullptr)
	{
		const uint32_t length = image_software_region_length(image, "rom");
		const uint8_t *rom = image_software_region_base(image, "rom");
		if (rom == nullptr || length < 64)
		{
			logerror("This is not a valid Lynx image\n");
			return 1;
		}
		if (!take_header(image, rom, length) || too_large(image, length - 64))
			return 1;
		std::memcpy(S.cart, rom + 64, length - 64);
		S.cart_size = length - 64;
		return 0;
	}
	uint64_t length = image_file_length(image);
	const char *type = image_filetype(image);
	// An .lnx file tells its block size in the header, which is not kept as cartridge data. An
	// .lyx file has none, so the size is chosen by length: 128 KB gives 512 and 512 KB gives 2048,
	// each filling the 256 blocks an 8-bit block number reaches. Other lengths get 1024.
	if (type != nullptr && strcasecmp(type, "lnx") == 0)
	{
		uint8_t header[64];
		if (length < 64 || image_file_read(image, header, 64) != 64)
		{
			logerror("This is not a valid Lynx image\n");
			image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the Lynx header is cut short");
			return 1;
		}
		if (!take_header(image, header, uint32_t(length)))
			return 1;
		length -= 64;
	}
	else if (type != nullptr && strcasecmp(type, "lyx") == 0)
		S.granularity = length == 131072 ? 512 : length == 524288 ? 2048 : 1024;
	if (too_large(image, length))
		return 1;
	if (length == 0)
	{
		logerror("Lynx: the cartridge holds no data\n");
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the Lynx cartridge is empty");
		return 1;
	}
	if (image_file_read(image, S.cart, uint32_t(length)) != length)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the Lynx cartridge is cut short");
		return 1;
	}
	S.cart_size = uint32_t(length);
	image_rotation(image);
	return 0;
}

void lynx_partialhash(char *dest, const unsigned char *data, unsigned long length, unsigned int functions)
{
	const unsigned fn = functions != 0 ? functions : HASHFN_ALL;
	// The 64 header bytes are left out of the hash. Data of 64 bytes or less is hashed whole,
	// which also keeps the subtraction from wrapping.
	if (length > 64)
		hash_data_compute(dest, data + 64, uint32_t(length - 64), fn);
	else
		hash_data_compute(dest, data, uint32_t(length), fn);
}

int lynx_quickload(running_device *image, const char *, int)
{
	running_machine *machine = image->machine;
	uint8_t header[10];
	if (image_file_read(image, header, 10) != 10)
	{
		logerror("This is not a valid Lynx image\n");
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the quickload header is cut short");
		return 1;
	}
	if (lynx_verify(header, true))
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "no \"BS93\" mark: not a Lynx quickload");
		return 1;
	}
	const uint32_t start = uint32_t(header[2] << 8 | header[3]);
	const uint32_t field = uint32_t(header[4] << 8 | header[5]);
	// The length field counts the 10-byte header, so 0x040A stands for 0x400 bytes of program.
	// Testing for less than 10 first keeps the subtraction from wrapping. A program may end
	// exactly at 0x10000.
	if (field < 10 || start + (field - 10) > 0x10000)
	{
		logerror("This is not a valid Lynx image\n");
		logerror("Lynx: %u bytes at %04x do not fit in memory\n", field < 10 ? 0 : field - 10, start);
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE,
		                field < 10 ? "the length in the header is shorter than the header"
		                           : "the program runs past the end of memory");
		return 1;
	}
	const uint32_t length = field - 10;
	std::vector<uint8_t> data(length);
	if (length != 0 && image_file_read(image, data.data(), length) != length)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the program is cut short");
		return 1;
	}
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// The bytes go through the address space, not straight into the RAM array, so the current
	// memory configuration decides where those at the top end up.
	for (uint32_t i = 0; i < length; i++)
		memory_write_byte_8le(space, start + i, data[i]);
	// These ROM bytes appear at 0xFFFC and 0xFFFD, the 6502's reset vector, so a later reset
	// starts the loaded program as well.
	S.rom[0x1fc] = uint8_t(start);
	S.rom[0x1fd] = uint8_t(start >> 8);
	memory_write_byte_8le(space, 0x01fc, uint8_t(start));
	memory_write_byte_8le(space, 0x01fd, uint8_t(start >> 8));
	image_rotation(image);
	cpu_write_register(machine->firstcpu, CPUINFO_REGISTER + REG_GENPC, start);
	return 0;
}
