// snes_dsp4.cpp - the DSP-4: its port and command protocol, the single-step
// commands, the sprite lists, and the perspective projection and polygon
// commands that emit per-scanline tables.
#include "drux/machine/snes_dsp4.h"

#include "drux/drivers/snes.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <cstring>

// Takes a command number and its parameters byte by byte and runs the matching handler from the
// commands table inside the write that completes them. A handler with several steps calls
// begin_step to stay active, picks its place by Logic, and uses wait_for to ask for the next chunk
// or finish to end. Results collect in the port's output buffer and are read back through
// dsp4_read_data. Values that must outlive a step, among them the sprite row counts shared by
// separate commands, stay in dsp4_vars.
dsp4_port_state dsp4;
dsp4_vars_state dsp4_vars;

namespace {

dsp4_port_state &p = dsp4;
dsp4_vars_state &v = dsp4_vars;

// dsp4_read_data masks its index with this size less one, which works as a wrap only for a power
// of two.
constexpr uint32_t BUFFER = sizeof(dsp4.output);

// set when output beyond the buffer was dropped; cleared by a new command
bool overflow_logged;

/* ----- arithmetic ----- */

// a x b >> 15, kept to 16 bits
inline int16_t mul15(int a, int b)
{
	// Multiplies by a fraction in which 0x8000 would be one: 100 by 0x4000 gives 50. The unsigned
	// product wraps without undefined behaviour, and the cast restores the sign before the shift.
	return int16_t(int32_t(uint32_t(a) * uint32_t(b)) >> 15);
}

// World positions are 16.16 numbers; this takes the whole part, rounded down.
inline int16_t hi16(int32_t x) { return int16_t(x >> 16); }

inline int32_t add32(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

// (a x b x 2), wrapped to 32 bits
inline uint32_t step32(int a, int b) { return uint32_t(int64_t(a) * b * 2); }

// 32768 / n for n = 1..63 as signed 16-bit entries (entry 1 is 0x8000)
struct inverse_table
{
	int16_t entry[64];
	constexpr inverse_table() : entry()
	{
		for (int n = 1; n < 64; n++)
			entry[n] = int16_t(uint16_t(32768 / n));
	}
};
constexpr inverse_table inverse_of;
static_assert(inverse_of.entry[1] == -32768 && inverse_of.entry[63] == 0x0208, "reciprocal table");

inline int inverse(int n)
{
	// Above 63 the last entry is used, so longer runs step as if they had 63 lines. Zero and
	// negative counts give 0.
	return n < 0 ? 0 : inverse_of.entry[n > 63 ? 63 : n];
}

/* ----- parameters and output ----- */

inline int16_t w(int k) { return int16_t(p.parameters[k] | p.parameters[k + 1] << 8); }

inline int32_t d(int k)
{
	return int32_t(uint32_t(p.parameters[k]) | uint32_t(p.parameters[k + 1]) << 8 |
	               uint32_t(p.parameters[k + 2]) << 16 | uint32_t(p.parameters[k + 3]) << 24);
}

void overflow()
{
	// Logged once a command; dsp4_write_data clears the flag when the next known command starts.
	if (!overflow_logged)
		logerror("DSP-4: command %04x output beyond %u bytes dropped\n", p.command, unsigned(BUFFER));
	overflow_logged = true;
}

inline void put(uint8_t b)
{
	if (p.out_count < BUFFER)
		p.output[p.out_count++] = b;
	else
		overflow();
}

void emit_word(int value)
{
	put(uint8_t(value));
	put(uint8_t(value >> 8));
}

// a byte with a 0 after it that the next emit overwrites
void emit_byte(int value)
{
	if (p.out_count >= BUFFER)
		return overflow();
	p.output[p.out_count] = uint8_t(value);
	if (p.out_count + 1 < BUFFER)
		p.output[p.out_count + 1] = 0;
	p.out_count++;
}

// Steps that answer call this before their first emit, as output is otherwise appended to what is
// there.
void clear_output() { p.out_count = p.out_index = 0; }

/* ----- step control ----- */

inline void begin_step() { p.waiting4command = 0; }

inline void wait_for(int bytes, uint8_t state)
{
	// The handler is called again with the new chunk at parameter offset 0 and Logic set to state,
	// so values from the last chunk must be saved before this returns to the port.
	p.in_count = bytes;
	p.in_index = 0;
	v.Logic = state;
}

inline void finish() { p.waiting4command = 1; }

constexpr int16_t TERMINATOR = int16_t(0x8000);
constexpr int16_t TURN_OFF = int16_t(0x8001);

/* ----- sprites ----- */

void emit_sprite(bool &draw, int16_t x, int16_t y, int16_t attr, bool big, bool stop)
{
	// Rows are 8 lines high and wrap after 32. A big sprite touches two of them.
	const int row1 = (y >> 3) & 31, row2 = (row1 + 1) & 31;
	// draw belongs to the caller, and once false it stays false for later sprites passed the same
	// variable.
	if (y >= 0 && (y & 0x1ff) > 234)
		draw = false;
	if (big)
	{
		// A big sprite takes two places in both rows. With a limit of 33, a row holds 33 small
		// sprites or 16 big ones; with 16, it holds 16 or 8.
		if (v.OAM_Row[row1] + 1 >= v.OAM_RowMax || v.OAM_Row[row2] + 1 >= v.OAM_RowMax)
			draw = false;
	}
	else if (v.OAM_Row[row1] >= v.OAM_RowMax)
		draw = false;
	if (v.sprite_count >= 128)
		draw = false;

	if (!draw)
	{
		// The zero word ends the list for the CPU. Callers with more sprites to try pass stop as
		// false.
		if (stop)
			emit_word(0x0000);
		return;
	}
	if (big)
	{
		v.OAM_Row[row1] += 2;
		v.OAM_Row[row2] += 2;
	}
	else
		v.OAM_Row[row1] += 1;
	emit_word(0x0001);
	emit_byte(x);
	emit_byte(y);
	emit_word(attr);
	v.sprite_count++;
	// Each sprite adds two bits, the ninth x bit and then the size, so eight sprites fill a word
	// and 128 fill 16. A negative x sets the x bit too, since it is compared as unsigned.
	uint16_t &bits = v.OAM_attr[v.OAM_index & 15];
	bits |= uint16_t((uint16_t(x) > 255 ? 1 : 0) << v.OAM_bits);
	v.OAM_bits++;
	bits |= uint16_t((big ? 1 : 0) << v.OAM_bits);
	v.OAM_bits++;
	if (v.OAM_bits >= 16)
	{
		v.OAM_bits = 0;
		v.OAM_index++;
	}
}

/* ----- single-step commands ----- */

void multiply()
{
	const uint32_t product = uint32_t(int32_t(w(0)) * int32_t(w(2)));
	// Copies bit 30 into bit 31, giving a 31-bit signed result. Only -32768 x -32768 is changed by
	// it, from 0x40000000 to 0xc0000000.
	const int32_t result = int32_t(product << 1) >> 1;
	clear_output();
	emit_word(result & 0xffff);
	emit_word(result >> 16);
}

void reset_rows(int16_t most)
{
	// Sets the limit and empties the rows but leaves the sprite count and packed bits, which
	// reset_oam clears.
	v.OAM_RowMax = most;
	std::memset(v.OAM_Row, 0, sizeof(v.OAM_Row));
}

void reset_oam()
{
	v.OAM_index = v.OAM_bits = 0;
	std::memset(v.OAM_attr, 0, sizeof(v.OAM_attr));
	v.sprite_count = 0;
}

void read_oam()
{
	clear_output();
	for (uint16_t word : v.OAM_attr)
		emit_word(word);
}

// (n as a signed nibble) x 48
constexpr int16_t nibble_step(int n) { return int16_t((n < 8 ? n : n - 16) * 48); }

void nibbles()
{
	// Only the second parameter word counts. The nibbles go out in the order of the shifts: 0x1f20
	// gives -48, 48, 0 and 96.
	const uint16_t value = uint16_t(w(2));
	clear_output();
	for (int shift : { 8, 12, 0, 4 })
		emit_word(nibble_step((value >> shift) & 15));
}

void scaled_nibbles()
{
	int packed = 0;
	// 341 / 16384 is close to 1 / 48, so this roughly undoes nibble_step, rounding down: 100 gives
	// 34100 >> 14, which is 2. Word k lands in bits 4k to 4k + 3.
	for (int k = 0; k < 4; k++)
		packed |= ((w(2 * k) * 341) >> 14 & 15) << (4 * k);
	clear_output();
	emit_word(packed);
}

void one_sprite()
{
	bool draw = true;
	clear_output();
	emit_sprite(draw, w(0), w(2), w(4), false, true);
}

/* ----- 0x0009: sprite projection and OAM list ----- */

bool is_sprite_name(int16_t name)
{
	switch (uint16_t(name) >> 8)
	{
		case 0x20: case 0x2e: case 0x40: case 0x60: case 0xa0: case 0xc0: case 0xe0:
			return true;
		default:
			return false;
	}
}

void sprite_list()
{
	begin_step();
	switch (v.Logic)
	{
		case 0:
			v.viewport_cx = w(0);
			v.viewport_cy = w(2);
			v.viewport_left = w(6);
			v.viewport_right = w(8);
			v.viewport_top = w(10);
			v.viewport_bottom = w(12);
			v.poly_bottom[0][0] = int16_t(v.viewport_bottom - v.viewport_cy);
			// Starts the lowest raster line seen at 0x100, so that a smaller one in state 1 sets
			// the clip line.
			v.poly_raster[0][0] = 0x100;
			return wait_for(4, 1);
		case 1:
			v.raster = w(0);
			// The clip line only moves up within a command. With viewport bottom 200 and centre
			// 100, raster 50 puts it at 150.
			if (v.raster < v.poly_raster[0][0])
			{
				v.sprite_clipy = int16_t(v.raster + v.viewport_bottom - v.poly_bottom[0][0]);
				v.poly_raster[0][0] = v.raster;
			}
			v.distance = w(2);
			if (v.distance == TERMINATOR)
				return finish();
			if (v.distance == 0)
				return wait_for(4, 1);
			// The distance word also selects the form of the object: 0x8000 ends the list, 0 skips
			// to the next entry, 0x9000 announces 14 bytes for an interpolated position, and other
			// values are a real distance with 10 bytes to follow.
			if (v.distance == int16_t(0x9000))
				return wait_for(14, 2);
			return wait_for(10, 4);
		case 2:
		{
			// f is an unsigned fraction of 65,536. x is the distance of e from the point f of the
			// way from dd to c, and y lies f of the way from b to a. The real distance comes with
			// this chunk, replacing 0x9000.
			const int f = uint16_t(w(0)), a = w(2), b = w(4), c = w(6), dd = w(8), e = w(12);
			v.distance = w(10);
			const int16_t x = int16_t((e - dd) - int32_t(int64_t(c - dd) * f >> 16));
			const int16_t y = int16_t(b - int32_t(int64_t(b - a) * f >> 16));
			clear_output();
			emit_word(x);
			v.sprite_x = int16_t(mul15(x, v.distance) + v.viewport_cx);
			v.sprite_y = int16_t((v.viewport_bottom - v.poly_bottom[0][0]) + mul15(y, v.distance));
			return wait_for(4, 3);
		}
		case 3:
			v.sprite_y = int16_t(v.sprite_y + w(0));
			v.sprite_attr = w(2);
			v.sprite_size = 1;
			return wait_for(2, 5);
		case 4:
			v.poly_cx[0][0] = w(0);
			v.poly_raster[0][1] = w(2);
			v.sprite_x = int16_t((v.viewport_cx - v.poly_cx[0][0]) + mul15(w(4), v.distance));
			v.segments = int16_t(v.poly_bottom[0][0] - v.raster);
			v.sprite_y = int16_t((v.viewport_bottom - v.segments) + mul15(w(6), v.distance));
			v.sprite_attr = w(8);
			v.sprite_size = 1;
			return wait_for(2, 5);
		case 5:
			// raster now holds a sprite name word; state 1 loads it afresh for the next object.
			v.raster = w(0);
			if (v.raster == TERMINATOR)
				return finish();
			if (v.raster == 0)
			{
				// The first zero switches from big to small sprites, the second ends the object.
				if (v.sprite_size)
				{
					v.sprite_size = 0;
					return wait_for(2, 5);
				}
				return wait_for(4, 1);
			}
			return is_sprite_name(v.raster) ? wait_for(4, 6) : wait_for(4, 1);
		case 6:
		{
			const int16_t sy = int16_t(v.sprite_y + w(0)), sx = int16_t(v.sprite_x + w(2));
			// One less than the sprite's width, so that sprites partly off the left or top edge
			// still count as visible.
			const int m = v.sprite_size ? 15 : 7;
			const bool big = v.sprite_size != 0;
			const bool in_x = v.viewport_left - m <= sx && sx <= v.viewport_right;
			bool draw = true;
			clear_output();
			// A sprite that reaches the clip line first gets an extra one with attribute 0x00ee on
			// that line. If that is refused, draw stays false and the sprite itself is dropped
			// too.
			if (v.sprite_clipy - m <= sy && sy <= v.sprite_clipy && in_x && v.viewport_top - m <= v.sprite_clipy &&
			    v.sprite_clipy <= v.viewport_bottom)
				emit_sprite(draw, sx, v.sprite_clipy, 0x00ee, big, false);
			if (in_x && v.viewport_top - m <= sy && sy <= v.viewport_bottom && sy <= v.sprite_clipy)
				emit_sprite(draw, sx, sy, int16_t(v.sprite_attr + v.raster), big, false);
			emit_sprite(draw, 0, 0x100, 0, false, true);
			return wait_for(2, 5);
		}
		default:
			return finish();
	}
}

/* ----- perspective projections: the shared steps ----- */

// The raster count of a projection line, S the line it starts from.
void raster_count(int16_t start)
{
	// Projection runs up the screen, towards smaller y. From start 100, a new line at 90 gives 10
	// raster lines; a line not above the highest reached so far gives none.
	v.segments = int16_t(start - v.view_y2);
	if (v.view_y2 >= v.poly_raster[0][0])
		v.segments = 0;
	else
		v.poly_raster[0][0] = v.view_y2;
	// When the new line passes the top limit, only the part below it is kept: from 100 to 90 with
	// the top at 95 leaves 5.
	if (v.view_y2 < v.poly_top[0][0])
	{
		v.segments = 0;
		if (v.view_y1 >= v.poly_top[0][0])
			v.segments = int16_t(v.view_y1 - v.poly_top[0][0]);
	}
}

// One pointer, y offset and x offset word a line.
void offset_lines()
{
	if (v.segments == 0)
		return;
	const int inv = inverse(v.segments);
	const uint32_t px = step32(v.view_xofs2 - v.view_xofs1, inv);
	const uint32_t py = step32(v.view_yofs2 - v.view_yofs1, inv);
	uint32_t xs = uint32_t(uint16_t(v.view_xofs1 + v.poly_cx[0][0])) << 16 | 0x8000;
	uint32_t ys = uint32_t(uint16_t(v.poly_cx[1][0] + v.view_yofsenv - v.viewport_bottom - v.world_yofs +
	                                v.view_yofs1)) << 16 | 0x8000;
	for (v.lcv = 0; v.lcv < v.segments; v.lcv++)
	{
		if (p.out_count >= BUFFER)
		{
			// the rest would not fit: only the pointer moves on
			overflow();
			// Later steps continue from this pointer, so it has to fall by 4 for each dropped line
			// as well.
			v.poly_ptr[0][0] = int16_t(v.poly_ptr[0][0] - 4 * (v.segments - v.lcv));
			v.lcv = v.segments;
			break;
		}
		emit_word(v.poly_ptr[0][0]);
		emit_word(int(ys >> 16));
		emit_word(int(xs >> 16));
		v.poly_ptr[0][0] = int16_t(v.poly_ptr[0][0] - 4);
		xs += px;
		ys += py;
	}
}

void shift_lines()
{
	v.view_x1 = v.view_x2;
	v.view_y1 = v.view_y2;
	v.view_xofs1 = v.view_xofs2;
	v.view_yofs1 = v.view_yofs2;
}

void world_update(bool turn_off)
{
	shift_lines();
	v.world_dx = add32(v.world_dx, int32_t(v.world_ddx) * 256);
	v.world_dy = add32(v.world_dy, int32_t(v.world_ddy) * 256);
	v.world_x = add32(v.world_x, add32(v.world_dx, v.world_xenv));
	v.world_y = add32(v.world_y, v.world_dy);
	if (turn_off)
		v.view_turnoff_x = int16_t(v.view_turnoff_x + v.view_turnoff_dx);
}

void colour_step()
{
	const int factor = w(0), colour = w(2);
	int scaled = 0;
	// Scales each 5-bit channel by factor / 32768. With factor 0x4000, colour 0x7fff becomes
	// 0x3def, 15 in each channel.
	for (int shift : { 0, 5, 10 })
		scaled |= (int32_t(uint32_t((colour >> shift) & 31) * uint32_t(factor)) >> 15 & 31) << shift;
	clear_output();
	emit_word(scaled);
}

// world_y, the raster limits, the centres, world_x, the pointer and world_yofs
// at the offsets of commands 0x0001, 0x000D and 0x0007 (base 0) and 0x000F
// and 0x0010 (base 2)
void read_world(int base)
{
	v.world_y = d(base);
	v.poly_bottom[0][0] = v.poly_raster[0][0] = w(base + 4);
	v.poly_top[0][0] = w(base + 6);
	v.poly_cx[1][0] = w(base + 8);
	v.viewport_bottom = w(base + 10);
	v.world_x = d(base + 12);
	v.poly_cx[0][0] = w(base + 16);
	v.poly_ptr[0][0] = w(base + 18);
	v.world_yofs = w(base + 20);
}

// the motion and distance that follow read_world's fields
void read_motion(int base)
{
	v.world_dy = d(base + 22);
	v.world_dx = d(base + 26);
	v.distance = w(base + 30);
}

// the 32-bit x envelope, the second differences and the y envelope
void read_envelope(int base)
{
	v.world_xenv = d(base + 34);
	v.world_ddy = w(base + 38);
	v.world_ddx = w(base + 40);
	v.view_yofsenv = w(base + 42);
}

void start_lines()
{
	// The first line starts at the unprojected world position; later ones start where the previous
	// line ended.
	v.view_y1 = hi16(v.world_y);
	v.view_xofs1 = hi16(v.world_x);
	v.view_yofs1 = v.world_yofs;
}

// The projected line of the world position; emits its four words.
void project_world(bool turn_off)
{
	// A distance of 0x4000 halves the coordinates: x 100 lands on 50. The CPU receives each
	// coordinate before and after projection.
	const int16_t x = hi16(add32(v.world_x, v.world_xenv));
	v.view_x2 = mul15(x, v.distance);
	if (turn_off)
		v.view_x2 = int16_t(v.view_x2 + mul15(v.view_turnoff_x, v.distance));
	v.view_y2 = mul15(hi16(v.world_y), v.distance);
	v.view_xofs2 = v.view_x2;
	v.view_yofs2 = int16_t(mul15(v.world_yofs, v.distance) + v.poly_bottom[0][0] - v.view_y2);
	clear_output();
	emit_word(x);
	emit_word(v.view_x2);
	emit_word(hi16(v.world_y));
	emit_word(v.view_y2);
}

// The turn-off chunk of commands 0x0001 and 0x000F.
void turn_off_chunk()
{
	// state 1 read the turn-off marker into distance, so the real distance arrives here. The chunk
	// moves the start of the next line by t and draws nothing; the following line end uses t plus
	// the step.
	v.distance = w(0);
	const int16_t t = w(2);
	v.view_turnoff_dx = w(4);
	v.view_turnoff_x = int16_t(t + v.view_turnoff_dx);
	const int16_t shift = mul15(t, v.distance);
	v.view_x1 = int16_t(v.view_x1 + shift);
	v.view_xofs1 = int16_t(v.view_xofs1 + shift);
}

void envelope_chunk()
{
	v.world_ddy = w(0);
	v.world_ddx = w(2);
	v.view_yofsenv = w(4);
	// The x envelope applies to the first line only.
	v.world_xenv = 0;
}

/* ----- 0x0001 and 0x000D: perspective projection ----- */

void projection_step(bool envelope8)
{
	project_world(true);
	// The start is passed by value, so raster_count may lower poly_raster while it works from the
	// old limit.
	raster_count(envelope8 ? v.view_y1 : v.poly_raster[0][0]);
	emit_word(v.segments);
	offset_lines();
	world_update(!envelope8);
	wait_for(2, 1);
}

void projection()
{
	begin_step();
	switch (v.Logic)
	{
		case 0:
			read_world(0);
			read_motion(0);
			read_envelope(0);
			start_lines();
			v.view_turnoff_x = v.view_turnoff_dx = 0;
			return projection_step(false);
		case 1:
			v.distance = w(0);
			if (v.distance == TERMINATOR)
				return finish();
			// Both kinds of chunk are 6 bytes long; the state decides how they are read. An
			// ordinary distance is kept for the projection in state 3.
			return wait_for(6, v.distance == TURN_OFF ? 2 : 3);
		case 2:
			turn_off_chunk();
			return wait_for(2, 1);
		case 3:
			envelope_chunk();
			return projection_step(false);
		default:
			return finish();
	}
}

void projection_envelope()
{
	begin_step();
	switch (v.Logic)
	{
		case 0:
			read_world(0);
			read_motion(0);
			v.world_xenv = int32_t(w(34)) * 256;
			v.world_ddy = w(36);
			v.world_ddx = w(38);
			v.view_yofsenv = w(40);
			start_lines();
			return projection_step(true);
		case 1:
			v.distance = w(0);
			if (v.distance == TERMINATOR)
				return finish();
			return wait_for(6, 2);
		case 2:
			envelope_chunk();
			return projection_step(true);
		default:
			return finish();
	}
}

/* ----- 0x000F: perspective projection with colour steps ----- */

void colour_projection_step()
{
	project_world(false);
	raster_count(v.poly_raster[0][0]);
	emit_word(v.segments);
	// The CPU has the line count by now. It owes four colour chunks only when there are lines to
	// draw; without any, the position moves on at once.
	if (v.segments != 0)
	{
		v.lcv = 0;
		return wait_for(4, 1);
	}
	world_update(true);
	wait_for(2, 2);
}

void colour_projection()
{
	begin_step();
	switch (v.Logic)
	{
		case 0:
			read_world(2);
			read_motion(2);
			read_envelope(2);
			v.view_x1 = hi16(add32(v.world_x, v.world_xenv));
			start_lines();
			v.view_turnoff_x = v.view_turnoff_dx = 0;
			return colour_projection_step();
		case 1:
			colour_step();
			if (v.lcv + 1 < 4)
			{
				v.lcv++;
				return wait_for(4, 1);
			}
			// The lines are appended to the fourth colour's word, as offset_lines does not clear
			// the output. It also reuses lcv, which is free now that the colours are counted.
			offset_lines();
			world_update(true);
			return wait_for(2, 2);
		case 2:
			v.distance = w(0);
			if (v.distance == TERMINATOR)
				return finish();
			return wait_for(6, v.distance == TURN_OFF ? 3 : 4);
		case 3:
			turn_off_chunk();
			return wait_for(2, 2);
		case 4:
			envelope_chunk();
			return colour_projection_step();
		default:
			return finish();
	}
}

/* ----- 0x0007 and 0x0010: screen-space perspective projection ----- */

// view_y2, view_dy, view_x2 and view_dx from the words at k
void read_screen_deltas(int k)
{
	v.view_y2 = w(k);
	// The deltas are scaled by the distance, so the caller has to load v.distance first.
	v.view_dy = mul15(w(k + 2), v.distance);
	v.view_x2 = w(k + 4);
	v.view_dx = mul15(w(k + 6), v.distance);
}

// The next screen line; emits view_x2, view_y2 and segments.
void project_screen()
{
	v.view_x2 = int16_t(v.view_x2 + v.view_dx);
	v.view_y2 = int16_t(v.view_y2 + v.view_dy);
	v.view_xofs2 = v.view_x2;
	v.view_yofs2 = int16_t(mul15(v.world_yofs, v.distance) + v.poly_bottom[0][0] - v.view_y2);
	clear_output();
	emit_word(v.view_x2);
	emit_word(v.view_y2);
	// Needs the new view_y2, and its result follows the coordinates in the output.
	raster_count(v.view_y1);
	emit_word(v.segments);
}

void screen_projection_step()
{
	project_screen();
	offset_lines();
	shift_lines();
	wait_for(2, 1);
}

void screen_projection()
{
	begin_step();
	switch (v.Logic)
	{
		case 0:
			read_world(0);
			v.distance = w(22);
			read_screen_deltas(24);
			v.view_yofsenv = w(32);
			start_lines();
			return screen_projection_step();
		case 1:
			v.distance = w(0);
			if (v.distance == TERMINATOR)
				return finish();
			return wait_for(10, 2);
		case 2:
			read_screen_deltas(0);
			v.view_yofsenv = w(8);
			return screen_projection_step();
		default:
			return finish();
	}
}

void colour_screen_step()
{
	project_screen();
	if (v.segments == 0)
	{
		v.view_x1 = v.view_xofs1 = v.view_xofs2 = v.view_x2;
		v.view_y1 = v.view_y2;
		v.view_yofs1 = v.view_yofs2;
		return wait_for(2, 2);
	}
	v.view_xofs2 = v.view_x2;
	v.lcv = 0;
	wait_for(4, 1);
}

void colour_screen_projection()
{
	begin_step();
	switch (v.Logic)
	{
		case 0:
			read_world(2);
			v.distance = w(24);
			read_screen_deltas(26);
			v.view_yofsenv = w(34);
			v.view_x1 = v.view_xofs1 = hi16(v.world_x);
			v.view_y1 = hi16(v.world_y);
			v.view_yofs1 = v.world_yofs;
			return colour_screen_step();
		case 1:
			colour_step();
			v.lcv++;
			if (v.lcv <= 3)
				return wait_for(4, 1);
			v.lcv = 0;
			offset_lines();
			shift_lines();
			return wait_for(2, 2);
		case 2:
			v.distance = w(0);
			if (v.distance == TERMINATOR)
				return finish();
			return wait_for(10, 3);
		case 3:
			read_screen_deltas(0);
			return colour_screen_step();
		default:
			return finish();
	}
}

/* ----- 0x0008: two-polygon rasterisation ----- */

inline int16_t clamp_edge(int value, int16_t low, int16_t high)
{
	// Cut to 16 bits before the limits are applied. If low is above high, high wins.
	int16_t edge = int16_t(value);
	if (edge < low)
		edge = low;
	if (edge > high)
		edge = high;
	return edge;
}

void read_pairs(int16_t (&field)[2][2], int k)
{
	field[0][0] = w(k);
	field[0][1] = w(k + 2);
	field[1][0] = w(k + 4);
	field[1][1] = w(k + 6);
}

// The edges of polygon i down to its new raster line.
void polygon_edges(int i, const int16_t (&start)[2], const int16_t (&raster)[2], const int16_t (&env)[2][2])
{
	// Counts the lines up from the last raster of this polygon, which moves even when the top
	// limit then sets the count to 0.
	v.segments = int16_t(v.poly_raster[i][0] - raster[i]);
	if (v.segments > 0)
		v.poly_raster[i][0] = v.poly_raster[i][1] = raster[i];
	else
		v.segments = 0;
	if (raster[i] < v.poly_top[i][0])
		v.segments = 0;
	emit_word(v.segments);
	if (v.segments == 0)
	{
		v.poly_start[i] = start[i];
		return;
	}

	const int16_t e0 = env[i][0], e1 = env[i][1];
	// Either of these envelope values ties the edges to polygon 1: its start and last distance are
	// used for polygon 0 too.
	const bool shared = e0 == int16_t(0xc001) || e1 == 0x3fff;
	const int j = shared ? 1 : i;
	const int16_t s = shared ? start[1] : start[i];
	const int16_t l_old = mul15(e0, v.poly_plane[j]), r_old = mul15(e1, v.poly_plane[j]);
	// The edges run from the envelope at the old distance to the envelope at the new one, spread
	// evenly over the lines.
	const int16_t l_new = int16_t(v.poly_start[j] + mul15(e0, v.distance));
	const int16_t r_new = int16_t(v.poly_start[j] + mul15(e1, v.distance));
	const int inv = inverse(v.segments);
	uint32_t left_step = step32(l_new - (l_old + s), inv), right_step = step32(r_new - (r_old + s), inv);
	// The table entry for 1 is -32768, which turns the step's sign round; this turns it back.
	if (v.segments == 1)
	{
		left_step = 0u - left_step;
		right_step = 0u - right_step;
	}

	// Stored only now, since the old edges above needed the previous distance.
	v.poly_plane[i] = v.distance;
	uint32_t xl = uint32_t(uint16_t(v.poly_cx[i][0] - v.poly_start[j] + l_old)) << 16;
	uint32_t xr = uint32_t(uint16_t(v.poly_cx[i][1] - v.poly_start[j] + r_old)) << 16;
	for (v.lcv = 0; v.lcv < v.segments; v.lcv++)
	{
		if (p.out_count >= BUFFER)
		{
			overflow();
			const int rest = 4 * (v.segments - v.lcv);
			v.poly_ptr[i][0] = int16_t(v.poly_ptr[i][0] - rest);
			v.poly_ptr[i][1] = int16_t(v.poly_ptr[i][1] - rest);
			v.lcv = v.segments;
			break;
		}
		// The step comes before the output, so the first line is already one step away from the
		// old edge, which the previous chunk drew.
		xl += left_step;
		xr += right_step;
		// Four bytes a line: the pointer word, then the left and right edges. The second pointer
		// is kept in step but not emitted.
		emit_word(v.poly_ptr[i][0]);
		emit_byte(clamp_edge(int16_t(xl >> 16), v.poly_clipLf[i][0], v.poly_clipRt[i][0]));
		emit_byte(clamp_edge(int16_t(xr >> 16), v.poly_clipLf[i][1], v.poly_clipRt[i][1]));
		v.poly_ptr[i][0] = int16_t(v.poly_ptr[i][0] - 4);
		v.poly_ptr[i][1] = int16_t(v.poly_ptr[i][1] - 4);
	}
	v.poly_start[i] = s;
}

void polygons()
{
	begin_step();
	switch (v.Logic)
	{
		case 0:
		{
			read_pairs(v.poly_clipRt, 0);
			read_pairs(v.poly_clipLf, 8);
			read_pairs(v.poly_cx, 32);
			read_pairs(v.poly_ptr, 40);
			read_pairs(v.poly_bottom, 48);
			read_pairs(v.poly_top, 56);
			v.distance = w(72);
			v.poly_start[0] = w(74);
			v.poly_raster[0][0] = v.poly_raster[0][1] = w(76);
			v.poly_start[1] = w(78);
			v.poly_raster[1][0] = v.poly_raster[1][1] = w(80);
			v.poly_plane[0] = v.poly_plane[1] = v.distance;
			// The two starting edges are clipped and returned at once, before a distance has been
			// asked for.
			const int16_t left = clamp_edge(w(82) + v.poly_cx[0][0] - v.poly_start[0], v.poly_clipLf[0][0],
			                                v.poly_clipRt[0][0]);
			const int16_t right = clamp_edge(w(84) + v.poly_cx[0][1] - v.poly_start[0], v.poly_clipLf[0][1],
			                                 v.poly_clipRt[0][1]);
			clear_output();
			emit_byte(left);
			emit_byte(right);
			return wait_for(2, 1);
		}
		case 1:
			v.distance = w(0);
			if (v.distance == TERMINATOR)
			{
				// This command answers the end marker with a zero word, where a line count would
				// otherwise stand.
				clear_output();
				emit_word(0x0000);
				return finish();
			}
			return wait_for(16, 2);
		case 2:
		{
			const int16_t start[2] = { w(0), w(4) }, raster[2] = { w(2), w(6) };
			const int16_t env[2][2] = { { w(8), w(10) }, { w(12), w(14) } };
			clear_output();
			// Polygon 0 has to come first: with a shared envelope it reads polygon 1's start and
			// distance, which the second call replaces.
			polygon_edges(0, start, raster, env);
			polygon_edges(1, start, raster, env);
			return wait_for(2, 1);
		}
		default:
			return finish();
	}
}

/* ----- the command table ----- */

struct command_entry
{
	uint16_t command;
	// Zero makes the command run inside the write of its second number byte.
	int      bytes;       // parameter bytes of the first step
	void (*run)();
};

void rows_33() { reset_rows(33); }
void rows_16() { reset_rows(16); }

const command_entry commands[] = {
	{ 0x0000, 4, multiply },
	{ 0x0001, 44, projection },
	{ 0x0003, 0, rows_33 },
	{ 0x0005, 0, reset_oam },
	{ 0x0006, 0, read_oam },
	{ 0x0007, 34, screen_projection },
	{ 0x0008, 90, polygons },
	{ 0x0009, 14, sprite_list },
	{ 0x000a, 6, nibbles },
	{ 0x000b, 6, one_sprite },
	{ 0x000d, 42, projection_envelope },
	{ 0x000e, 0, rows_16 },
	{ 0x000f, 46, colour_projection },
	{ 0x0010, 36, colour_screen_projection },
	{ 0x0011, 8, scaled_nibbles },
};

const command_entry *find_command(uint16_t command)
{
	for (const command_entry &entry : commands)
		if (entry.command == command)
			return &entry;
	return nullptr;
}

} // anonymous namespace

/* ----- the port ----- */

void dsp4_write_data(uint8_t data)
{
	// While output is unread, a write is not taken as data; it only skips one output byte.
	if (p.out_index < p.out_count)
	{
		p.out_index++;
		return;
	}
	if (p.waiting4command)
	{
		if (!p.half_command)
		{
			p.command = data;
			p.half_command = 1;
		}
		else
		{
			p.command = uint16_t(p.command | data << 8);
			p.in_index = 0;
			p.waiting4command = p.half_command = 0;
			p.out_count = p.out_index = 0;
			v.Logic = 0;
			const command_entry *entry = find_command(p.command);
			if (entry == nullptr)
			{
				// An unknown number is dropped, and the next two bytes form a new command.
				p.waiting4command = 1;
				return;
			}
			p.in_count = entry->bytes;
			overflow_logged = false;
		}
	}
	else
		p.parameters[uint32_t(p.in_index++) % sizeof(p.parameters)] = data;

	if (!p.waiting4command && p.in_count == p.in_index)
	{
		// Set before the handler runs, so that begin_step and finish can override it. The indexes
		// are cleared here for the same reason, as wait_for may ask for another chunk.
		p.waiting4command = 1;
		p.out_index = 0;
		p.in_index = 0;
		const command_entry *entry = find_command(p.command);
		if (entry != nullptr)
			entry->run();
	}
}

uint8_t dsp4_read_data()
{
	if (p.out_count == 0)
		return 0xff;
	const uint8_t value = p.output[p.out_index & (BUFFER - 1)];
	p.out_index++;
	// Emptying the buffer makes further reads return 0xff and lets writes through again.
	if (p.out_index == p.out_count)
		p.out_count = 0;
	return value;
}

void dsp4_reset()
{
	// Clears the port only; dsp4_vars keeps its values. Without the flag below, the first byte
	// would be taken as a parameter.
	std::memset(&dsp4, 0, sizeof(dsp4));
	dsp4.waiting4command = 1;
}

// The bytes collected are no more than the step takes: past it the count
// is never met.
static void dsp4_check(running_machine *machine, void *)
{
	if (dsp4.in_index > dsp4.in_count)
		state_refuse(machine, "the DSP-4's parameter count");
}

void dsp4_state_register(running_machine *machine)
{
#define DSP4_SAVE(record, field, count) \
	state_register_entry(machine, "globals", nullptr, 0, #record "." #field, &record.field, sizeof(record.field) / (count), \
	                     count, __FILE__, __LINE__)
#define DSP4_SAVE_ARRAY(record, field) DSP4_SAVE(record, field, sizeof(record.field) / sizeof(record.field[0]))
// Registers each row of a 2 x 2 array as an item of its own, with two 16-bit elements.
#define DSP4_SAVE_PAIRS(field) \
	state_register_entry(machine, "globals", nullptr, 0, "dsp4_vars." #field "[0]", dsp4_vars.field[0], 2, 2, __FILE__, \
	                     __LINE__); \
	state_register_entry(machine, "globals", nullptr, 0, "dsp4_vars." #field "[1]", dsp4_vars.field[1], 2, 2, __FILE__, \
	                     __LINE__)

	DSP4_SAVE(dsp4, waiting4command, 1);
	DSP4_SAVE(dsp4, half_command, 1);
	DSP4_SAVE(dsp4, command, 1);
	DSP4_SAVE(dsp4, in_count, 1);
	DSP4_SAVE(dsp4, in_index, 1);
	DSP4_SAVE(dsp4, out_count, 1);
	DSP4_SAVE(dsp4, out_index, 1);
	DSP4_SAVE_ARRAY(dsp4, parameters);
	DSP4_SAVE_ARRAY(dsp4, output);

	DSP4_SAVE(dsp4_vars, Logic, 1);
	DSP4_SAVE(dsp4_vars, lcv, 1);
	DSP4_SAVE(dsp4_vars, distance, 1);
	DSP4_SAVE(dsp4_vars, raster, 1);
	DSP4_SAVE(dsp4_vars, segments, 1);
	DSP4_SAVE(dsp4_vars, world_x, 1);
	DSP4_SAVE(dsp4_vars, world_y, 1);
	DSP4_SAVE(dsp4_vars, world_dx, 1);
	DSP4_SAVE(dsp4_vars, world_dy, 1);
	DSP4_SAVE(dsp4_vars, world_ddx, 1);
	DSP4_SAVE(dsp4_vars, world_ddy, 1);
	DSP4_SAVE(dsp4_vars, world_xenv, 1);
	DSP4_SAVE(dsp4_vars, world_yofs, 1);
	DSP4_SAVE(dsp4_vars, view_x1, 1);
	DSP4_SAVE(dsp4_vars, view_y1, 1);
	DSP4_SAVE(dsp4_vars, view_x2, 1);
	DSP4_SAVE(dsp4_vars, view_y2, 1);
	DSP4_SAVE(dsp4_vars, view_dx, 1);
	DSP4_SAVE(dsp4_vars, view_dy, 1);
	DSP4_SAVE(dsp4_vars, view_xofs1, 1);
	DSP4_SAVE(dsp4_vars, view_yofs1, 1);
	DSP4_SAVE(dsp4_vars, view_xofs2, 1);
	DSP4_SAVE(dsp4_vars, view_yofs2, 1);
	DSP4_SAVE(dsp4_vars, view_yofsenv, 1);
	DSP4_SAVE(dsp4_vars, view_turnoff_x, 1);
	DSP4_SAVE(dsp4_vars, view_turnoff_dx, 1);
	DSP4_SAVE(dsp4_vars, viewport_cx, 1);
	DSP4_SAVE(dsp4_vars, viewport_cy, 1);
	DSP4_SAVE(dsp4_vars, viewport_left, 1);
	DSP4_SAVE(dsp4_vars, viewport_right, 1);
	DSP4_SAVE(dsp4_vars, viewport_top, 1);
	DSP4_SAVE(dsp4_vars, viewport_bottom, 1);
	DSP4_SAVE(dsp4_vars, sprite_x, 1);
	DSP4_SAVE(dsp4_vars, sprite_y, 1);
	DSP4_SAVE(dsp4_vars, sprite_attr, 1);
	DSP4_SAVE(dsp4_vars, sprite_size, 1);
	DSP4_SAVE(dsp4_vars, sprite_clipy, 1);
	DSP4_SAVE(dsp4_vars, sprite_count, 1);
	DSP4_SAVE_PAIRS(poly_clipLf);
	DSP4_SAVE_PAIRS(poly_clipRt);
	DSP4_SAVE_PAIRS(poly_ptr);
	DSP4_SAVE_PAIRS(poly_raster);
	DSP4_SAVE_PAIRS(poly_top);
	DSP4_SAVE_PAIRS(poly_bottom);
	DSP4_SAVE_PAIRS(poly_cx);
	DSP4_SAVE_ARRAY(dsp4_vars, poly_start);
	DSP4_SAVE_ARRAY(dsp4_vars, poly_plane);
	DSP4_SAVE_ARRAY(dsp4_vars, OAM_attr);
	DSP4_SAVE(dsp4_vars, OAM_index, 1);
	DSP4_SAVE(dsp4_vars, OAM_bits, 1);
	DSP4_SAVE(dsp4_vars, OAM_RowMax, 1);
	DSP4_SAVE_ARRAY(dsp4_vars, OAM_Row);

#undef DSP4_SAVE
#undef DSP4_SAVE_ARRAY
#undef DSP4_SAVE_PAIRS
	// the parameter bytes of a step fit the buffer; the high table's bit
	// position is one of a word's
	state_require_range(machine, dsp4.in_count, 0, int64_t(sizeof(dsp4.parameters)), "the DSP-4's parameter count");
	state_require_range(machine, dsp4.in_index, 0, int64_t(sizeof(dsp4.parameters)), "the DSP-4's parameter count");
	state_require_range(machine, dsp4_vars.OAM_bits, 0, 15, "the DSP-4's high table bit");
	state_register_check_callback(machine, dsp4_check, nullptr);
}
