// atarist.cpp - the Atari ST shifter and GLUE, and the blitter.
//
// The GLUE steps every four pixels (display enable, the fetch of one video
// word, the blank interrupts) and the shifter every pixel. Both run in
// order up to the beam whenever something can see their effect: at the
// beam positions where an interrupt that is not held already or the display
// enable of a line of the display window changes, at the end of the last
// visible line, before every register write, before a RAM write to the
// words of the line that the beam has passed, when a blank is taken and
// before a state is saved, so the frame, the interrupts and the timer B
// edges come out at the same pixel as a tick per pixel would give.
//
// Measured (bench_atarist, the drawing stand-in with the horizontal blank
// masked): stopping the CPUs at all four positions of every line where an
// output can change made 1,252 stops a frame; stopping only where the CPU
// or the frame sees the result makes 403, and the run went from 75 to 93
// times real time. RAM writes go through a handler that catches the GLUE up
// before one lands in the words it owes (not a fetch every four pixels):
// three alternating runs of the same bench on the shared machine gave
// 9,755-10,056 % of real time without it and 9,344-9,782 % with it, about
// 2 % less, within the runs' spread.
// A saved state still holds the GLUE as stopping at every position would
// leave it (its timer included), so states are the same bytes either way.
#include "drux/drivers/atarist.h"

#include "drux/devices/druxram.h"

#include "emu/cpuexec.h"
#include "emu/emupal.h"
#include "emu/state.h"
#include "emu/machine/mc68901.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstring>

namespace {

#define ST_VIDEO_SAVE(field) \
	state_register_entry(machine, "globals", nullptr, 0, "state->" #field, &state->field, sizeof(state->field), 1, \
	                     __FILE__, __LINE__)
#define ST_VIDEO_SAVE_ARRAY(field, count) \
	state_register_entry(machine, "globals", nullptr, 0, "state->" #field, state->field, \
	                     sizeof(state->field) / (count), count, __FILE__, __LINE__)

constexpr int FRAME_PIXELS = ATARIST_HTOTAL * ATARIST_VTOTAL;
constexpr int LAST_VISIBLE_LINE = ATARIST_VTOTAL - 2;   // the screen shows lines 0-311

struct timing
{
	int de_x_begin, de_x_end, de_y_begin, de_y_end, hbl_pos, vbl_line;
};
const timing timing_50hz = { 56, 376, 63, 263, 512, 312 };
const timing timing_60hz = { 52, 372, 34, 234, 508, 262 };

void load_timing(atarist_state *state)
{
	const timing &t = (state->shifter_sync & 0x02) ? timing_50hz : timing_60hz;
	state->shifter_de_x_begin = t.de_x_begin;
	state->shifter_de_x_end = t.de_x_end;
	state->shifter_de_y_begin = t.de_y_begin;
	state->shifter_de_y_end = t.de_y_end;
	state->shifter_hbl_pos = t.hbl_pos;
	state->shifter_vbl_line = t.vbl_line;
}

inline void glue_step(running_machine *machine, atarist_state *state, int x, int y)
{
	const int de = y >= state->shifter_de_y_begin && y < state->shifter_de_y_end && x >= state->shifter_de_x_begin &&
	               x < state->shifter_de_x_end;
	if (de != state->shifter_de)
	{
		state->shifter_de = de;
		if (state->mfp != nullptr)
			mc68901_timer_b_in_w(state->mfp, de);
	}
	if (de)
	{
		state->shifter_ir[state->shifter_bitplane] = memory_read_word_16be(state->program, state->shifter_ofs);
		state->shifter_ofs += 2;
		if (++state->shifter_bitplane == 4)
		{
			state->shifter_bitplane = 0;
			for (int i = 0; i < 4; i++)
				state->shifter_rr[i] = state->shifter_ir[i];
		}
	}
	if (x == 0 && y == state->shifter_vbl_line)
	{
		if (!state->blank_held[1])
		{
			state->blank_held[1] = 1;
			cpu_queue_input_line(state->maincpu, 4, HOLD_LINE);
		}
		state->shifter_ofs = state->shifter_base;
	}
	if (x == state->shifter_hbl_pos)
	{
		if (!state->blank_held[0])
		{
			state->blank_held[0] = 1;
			cpu_queue_input_line(state->maincpu, 2, HOLD_LINE);
		}
		state->shifter_ofs += 2u * state->shifter_lineofs;
	}
	(void)machine;
}

inline int shifter_pen(atarist_state *state)
{
	uint16_t *rr = state->shifter_rr;
	int pen = 0;
	switch (state->shifter_mode)
	{
		case 0:
			pen = (rr[3] >> 15) << 3 | (rr[2] >> 15) << 2 | (rr[1] >> 15) << 1 | (rr[0] >> 15);
			for (int i = 0; i < 4; i++)
				rr[i] = uint16_t(rr[i] << 1);
			break;
		case 1:
			pen = (rr[1] >> 15) << 1 | (rr[0] >> 15);
			rr[0] = uint16_t(rr[0] << 1);
			rr[1] = uint16_t(rr[1] << 1);
			// a count low resolution left past 15 comes round at once
			if (state->shifter_shift++ >= 15)
			{
				state->shifter_shift = 0;
				rr[0] = rr[2];
				rr[1] = rr[3];
				rr[2] = rr[3] = 0;
			}
			break;
		case 2:
			pen = rr[0] >> 15;
			rr[0] = uint16_t(rr[0] << 1);
			switch (state->shifter_shift++)
			{
				case 15:
					rr[0] = rr[1]; rr[1] = rr[2]; rr[2] = rr[3]; rr[3] = 0;
					break;
				case 31:
					rr[0] = rr[1]; rr[1] = rr[2]; rr[2] = 0;
					break;
				case 47:
					rr[0] = rr[1]; rr[1] = 0;
					state->shifter_shift = 0;
					break;
			}
			break;
		default:
			return -1;
	}
	return pen;
}

// The pixels of Bits bits of one bit plane, one bit each Width bits apart,
// the top bit in the first (lowest) place: a nibble's four pixels a byte
// each, a byte's eight pixels a nibble each.
template<int Bits, int Width>
struct spread_table
{
	uint32_t v[1 << Bits];
	constexpr spread_table() : v()
	{
		for (unsigned n = 0; n < (1u << Bits); n++)
			for (int j = 0; j < Bits; j++)
				v[n] |= uint32_t(n >> (Bits - 1 - j) & 1) << (Width * j);
	}
};
constexpr spread_table<4, 8> spread;
constexpr spread_table<8, 4> spread8;
static_assert(spread.v[8] == 0x00000001 && spread.v[1] == 0x01000000 && spread.v[15] == 0x01010101, "nibble spread");
static_assert(spread8.v[0x80] == 0x00000001 && spread8.v[0x01] == 0x10000000 && spread8.v[0xff] == 0x11111111,
              "byte spread");

// The end (at most limit) of the run of four-pixel groups from x on line y
// where the GLUE does nothing but step and the shifter shows pen 0: the
// display is not enabled and stays so, no blank starts, and the shift
// registers hold nothing. x itself when the group at x is not such a one.
int quiet_groups_end(const atarist_state *state, int x, int y, int limit)
{
	const uint16_t *rr = state->shifter_rr;
	if (state->shifter_de || (rr[0] | rr[1] | rr[2] | rr[3]) != 0 || (x == 0 && y == state->shifter_vbl_line))
		return x;
	int stop = std::min(limit, ATARIST_HTOTAL);
	const int hbl = state->shifter_hbl_pos;
	if ((hbl & 3) == 0 && hbl >= x && hbl < stop)
		stop = hbl;
	if (y >= state->shifter_de_y_begin && y < state->shifter_de_y_end && x < state->shifter_de_x_end)
	{
		const int first = (state->shifter_de_x_begin + 3) & ~3;   // the first group the display is enabled at
		if (x >= first)
			return x;
		if (first < stop)
			stop = first;
	}
	return stop;
}

// The end (at most limit) of the run of four-pixel groups from x on line y
// where the display is enabled, was so before and stays so, with no blank
// starting: the GLUE only fetches. x itself when the group at x is not one.
int active_groups_end(const atarist_state *state, int x, int y, int limit)
{
	if (!state->shifter_de || y < state->shifter_de_y_begin || y >= state->shifter_de_y_end ||
	    x < state->shifter_de_x_begin || x >= state->shifter_de_x_end || (x == 0 && y == state->shifter_vbl_line))
		return x;
	int stop = std::min({ limit, ATARIST_HTOTAL, (state->shifter_de_x_end + 3) & ~3 });
	const int hbl = state->shifter_hbl_pos;
	if ((hbl & 3) == 0 && hbl >= x && hbl < stop)
		stop = hbl;
	return stop;
}

// Brings the pens and their pairs up to the palette.
void update_pens(running_machine *machine, atarist_state *state)
{
	const rgb_t *colours = palette_entry_list_raw(machine->palette);
	uint32_t pens[16];
	for (int i = 0; i < 16; i++)
		pens[i] = 0xff000000u | colours[i];
	if (std::memcmp(pens, state->shifter_pens, sizeof(pens)) == 0)
		return;
	std::memcpy(state->shifter_pens, pens, sizeof(pens));
	for (int k = 0; k < 256; k++)
		state->shifter_pairs[k] = { { pens[k & 15], pens[k >> 4] } };
}

// The eight pixels of one byte of each bit plane, as pairs of pens.
inline void shift_out8(uint32_t *out, const atarist_state::pen_pair *pairs, unsigned b0, unsigned b1, unsigned b2,
                       unsigned b3)
{
	const uint32_t eight = spread8.v[b0] | spread8.v[b1] << 1 | spread8.v[b2] << 2 | spread8.v[b3] << 3;
	std::memcpy(out, &pairs[eight & 0xff], 8);
	std::memcpy(out + 2, &pairs[eight >> 8 & 0xff], 8);
	std::memcpy(out + 4, &pairs[eight >> 16 & 0xff], 8);
	std::memcpy(out + 6, &pairs[eight >> 24], 8);
}

// groups four-pixel groups of low resolution with the display enabled: each
// fetches one word, the fourth of a set loads the shift registers, then four
// pixels shift out. A whole set from its first group on shows what is left
// of the shift registers (their top 12 bits) and the top 4 bits of the set's
// words: sixteen pixels at once, its four words read together where they lie
// in RAM.
void fetch_and_shift(atarist_state *state, uint32_t *out, int groups)
{
	uint16_t r0 = state->shifter_rr[0], r1 = state->shifter_rr[1], r2 = state->shifter_rr[2], r3 = state->shifter_rr[3];
	uint16_t *ir = state->shifter_ir;
	int plane = state->shifter_bitplane;
	uint32_t ofs = state->shifter_ofs;
	address_space *program = state->program;
	const uint32_t *pens = state->shifter_pens;
	const atarist_state::pen_pair *pairs = state->shifter_pairs;
	auto one_group = [&]() {
		ir[plane] = memory_read_word_16be(program, ofs);
		ofs += 2;
		if (++plane == 4)
		{
			plane = 0;
			r0 = ir[0];
			r1 = ir[1];
			r2 = ir[2];
			r3 = ir[3];
		}
		const uint32_t four = spread.v[r0 >> 12] | spread.v[r1 >> 12] << 1 | spread.v[r2 >> 12] << 2 | spread.v[r3 >> 12] << 3;
		r0 = uint16_t(r0 << 4);
		r1 = uint16_t(r1 << 4);
		r2 = uint16_t(r2 << 4);
		r3 = uint16_t(r3 << 4);
		out[0] = pens[four & 0xff];
		out[1] = pens[four >> 8 & 0xff];
		out[2] = pens[four >> 16 & 0xff];
		out[3] = pens[four >> 24];
		out += 4;
	};
	for (; groups > 0 && plane != 0; groups--)
		one_group();
	const uint8_t *ram = state->shifter_ram;
	const uint32_t ram_size = state->shifter_ram_size;
	for (; groups >= 4; groups -= 4, out += 16)
	{
		uint16_t w[4];
		if (ofs < ram_size && ram_size - ofs >= sizeof(w))
			std::memcpy(w, ram + ofs, sizeof(w));
		else
			for (int i = 0; i < 4; i++)
				w[i] = memory_read_word_16be(program, ofs + 2u * unsigned(i));
		ofs += 8;
		std::memcpy(ir, w, sizeof(w));
		const unsigned v0 = (r0 & 0xfff0u) | w[0] >> 12, v1 = (r1 & 0xfff0u) | w[1] >> 12,
		               v2 = (r2 & 0xfff0u) | w[2] >> 12, v3 = (r3 & 0xfff0u) | w[3] >> 12;
		r0 = uint16_t(w[0] << 4);
		r1 = uint16_t(w[1] << 4);
		r2 = uint16_t(w[2] << 4);
		r3 = uint16_t(w[3] << 4);
		shift_out8(out, pairs, v0 >> 8, v1 >> 8, v2 >> 8, v3 >> 8);
		shift_out8(out + 8, pairs, v0 & 0xff, v1 & 0xff, v2 & 0xff, v3 & 0xff);
	}
	for (; groups > 0; groups--)
		one_group();
	state->shifter_rr[0] = r0;
	state->shifter_rr[1] = r1;
	state->shifter_rr[2] = r2;
	state->shifter_rr[3] = r3;
	state->shifter_bitplane = plane;
	state->shifter_ofs = ofs;
}

// Runs the GLUE and the shifter over the beam positions [from, to). In low
// resolution a group of four pixels starting on a GLUE step takes its pens
// from the top nibble of each bit plane at once; everything else steps a
// pixel at a time. Both give the same pens (the GLUE steps before the four
// pixels shift out).
void run_positions(running_machine *machine, atarist_state *state, int from, int to)
{
	bitmap_t *bitmap = machine->generic.tmpbitmap;
	update_pens(machine, state);   // the palette does not change inside a run (its writes catch up first)
	const uint32_t *pens = state->shifter_pens;
	int y = from / ATARIST_HTOTAL, x = from % ATARIST_HTOTAL;
	uint32_t *line = bitmap != nullptr ? bitmap_addr32(bitmap, y, 0) : nullptr;
	const bool low = state->shifter_mode == 0;
	uint16_t *rr = state->shifter_rr;
	static_assert(ATARIST_HTOTAL % 4 == 0, "a group of four never crosses a line");
	for (int p = from; p < to;)
	{
		const int quiet = low && (x & 3) == 0 ? quiet_groups_end(state, x, y, x + ((to - p) & ~3)) : x;
		if (quiet > x)
		{
			if (line != nullptr)
			{
				// whole groups, two pixels a store
				const uint64_t two = uint64_t(pens[0]) << 32 | pens[0];
				for (uint32_t *at = line + x, *end = line + quiet; at < end; at += 4)
				{
					std::memcpy(at, &two, sizeof(two));
					std::memcpy(at + 2, &two, sizeof(two));
				}
			}
			p += quiet - x;
			x = quiet;
		}
		else if (const int active = low && (x & 3) == 0 ? active_groups_end(state, x, y, x + ((to - p) & ~3)) : x;
		         active > x)
		{
			if (line != nullptr)
				fetch_and_shift(state, line + x, (active - x) / 4);
			else
			{
				uint32_t scratch[ATARIST_HTOTAL];
				fetch_and_shift(state, scratch, (active - x) / 4);
			}
			p += active - x;
			x = active;
		}
		else if (low && (x & 3) == 0 && to - p >= 4)
		{
			glue_step(machine, state, x, y);
			const uint32_t four = spread.v[rr[0] >> 12] | spread.v[rr[1] >> 12] << 1 | spread.v[rr[2] >> 12] << 2 |
			                      spread.v[rr[3] >> 12] << 3;
			for (int i = 0; i < 4; i++)
				rr[i] = uint16_t(rr[i] << 4);
			if (line != nullptr)
			{
				line[x] = pens[four & 0xff];
				line[x + 1] = pens[four >> 8 & 0xff];
				line[x + 2] = pens[four >> 16 & 0xff];
				line[x + 3] = pens[four >> 24];
			}
			x += 4;
			p += 4;
		}
		else
		{
			if ((x & 3) == 0)
				glue_step(machine, state, x, y);
			const int pen = shifter_pen(state);
			if (line != nullptr)
				line[x] = pen < 0 ? 0xff000000u : pens[pen];
			x++;
			p++;
		}
		if (x == ATARIST_HTOTAL)
		{
			x = 0;
			y++;
			line = bitmap != nullptr && y < ATARIST_VTOTAL ? bitmap_addr32(bitmap, y, 0) : nullptr;
		}
	}
}

int beam_now(running_machine *machine)
{
	running_device *screen = machine->primary_screen;
	return video_screen_get_vpos(screen) * ATARIST_HTOTAL + video_screen_get_hpos(screen);
}

// Brings the GLUE and the shifter up to the beam position (exclusive).
void catch_up_to(running_machine *machine, atarist_state *state, int target)
{
	// a target just behind the last drawn position is the same moment seen
	// from outside a timeslice; only a target far behind is the next frame
	if (target < state->shifter_done && state->shifter_done - target < FRAME_PIXELS / 2)
		return;
	if (target < state->shifter_done)
	{
		run_positions(machine, state, state->shifter_done, FRAME_PIXELS);
		state->shifter_done = 0;
	}
	run_positions(machine, state, state->shifter_done, target);
	state->shifter_done = target;
}

void catch_up(running_machine *machine)
{
	atarist_state *state = atarist_get_state(machine);
	catch_up_to(machine, state, beam_now(machine));
}

// The most video bytes the GLUE can owe: it stops where the display enable
// of a line starts and ends, so what it owes lies in one line's words from
// the video counter on.
constexpr uint32_t OWED_BYTES = 2 * ((376 - 56) / 4);

// Writes to RAM (the CPU's, the blitter's, the floppy DMA's) come through
// here. One that lands in the words the GLUE owes (the beam has passed them,
// they are not fetched yet) brings the GLUE up to the beam first, so the
// line shows the word as it was when the beam passed it.
void video_ram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	atarist_state *state = atarist_get_state(space->machine);
	const uint32_t address = state->shifter_ram_start + 2 * offset;
	if (address - (state->shifter_ofs & ~1u) < OWED_BYTES)
		catch_up(space->machine);
	uint8_t *word = state->shifter_ram_rw + address;
	if (mem_mask != 0xffff)
	{
		uint16_t old;
		std::memcpy(&old, word, sizeof(old));
		data = uint16_t((old & ~mem_mask) | (data & mem_mask));
	}
	std::memcpy(word, &data, sizeof(data));
}

// Puts the RAM's writes through video_ram_w, once the banks are in place.
void watch_ram_writes(atarist_state *state)
{
	if (state->shifter_ram_watched || state->shifter_ram_rw == nullptr)
		return;
	state->shifter_ram_watched = 1;
	memory_install_handler16(state->program, state->shifter_ram_start, state->shifter_ram_size - 1, 0, 0, nullptr,
	                         nullptr, video_ram_w, "video_ram_w", 0);
}

// The beam positions of a line where the GLUE's outputs can change (the
// line's start, the display enable's edges, the horizontal blank), each at
// the GLUE step it falls in.
struct line_events
{
	int x[4];
};
line_events events_of(const atarist_state *state)
{
	return { { 0, state->shifter_de_x_begin & ~3, state->shifter_de_x_end & ~3, state->shifter_hbl_pos & ~3 } };
}

// The next of those positions after p: where the GLUE would stop at if it
// stopped at every one (the positions a saved state and a frame's picture
// are seen from).
int next_event(const atarist_state *state, int p)
{
	const int y = p / ATARIST_HTOTAL, x = p % ATARIST_HTOTAL;
	int best = -1;
	for (int ex : events_of(state).x)
		if (ex > x && (best < 0 || ex < best))
			best = ex;
	if (best >= 0)
		return y * ATARIST_HTOTAL + best;
	return (y + 1) % ATARIST_VTOTAL * ATARIST_HTOTAL;
}

// The last of those positions at or before p.
int last_event(const atarist_state *state, int p)
{
	const int y = p / ATARIST_HTOTAL, x = p % ATARIST_HTOTAL;
	int best = 0;
	for (int ex : events_of(state).x)
		if (ex <= x && ex > best)
			best = ex;
	return y * ATARIST_HTOTAL + best;
}

// The next position after p where what the GLUE does reaches the CPU or the
// frame: a display-enable edge on a line of the display window (the MFP's
// timer B counts them; the line's video words are fetched by its end), a
// blank whose interrupt is not held already, the horizontal blank of the
// last visible line (the frame is complete by then). The GLUE stops there;
// elsewhere it catches up when seen (a register access, a blank taken, a
// saved state). At most 64 lines on, so that it never falls half a frame
// behind.
int next_seen(const atarist_state *state, int p)
{
	int y = p / ATARIST_HTOTAL, x = p % ATARIST_HTOTAL;
	const line_events e = events_of(state);
	for (int n = 0; n < 64; n++, x = -1, y = (y + 1) % ATARIST_VTOTAL)
	{
		int best = ATARIST_HTOTAL;
		auto consider = [&](int ex) {
			if (ex > x && ex < best)
				best = ex;
		};
		if (y >= state->shifter_de_y_begin && y < state->shifter_de_y_end)
		{
			consider(e.x[1]);
			consider(e.x[2]);
		}
		if (!state->blank_held[0] || y == LAST_VISIBLE_LINE)
			consider(e.x[3]);
		if (y == state->shifter_vbl_line && !state->blank_held[1])
			consider(0);
		if (best < ATARIST_HTOTAL)
			return y * ATARIST_HTOTAL + best;
	}
	return y * ATARIST_HTOTAL;
}

// The time from now until beam position p, which lies less than half a
// frame on (the screen's answer is a frame on for a position within half a
// pixel).
attotime time_until(running_machine *machine, int p)
{
	running_device *screen = machine->primary_screen;
	attotime until = video_screen_get_time_until_pos(screen, p / ATARIST_HTOTAL, p % ATARIST_HTOTAL);
	const attotime frame = video_screen_get_frame_period(screen);
	if (attotime_compare(until, attotime_divide(frame, 2)) > 0)
		until = attotime_subtract(until, frame);
	return until;
}

void glue_event(running_machine *machine, void *, int32_t param)
{
	atarist_state *state = atarist_get_state(machine);
	watch_ram_writes(state);
	catch_up_to(machine, state, param + 1);
	const int next = next_seen(state, param);
	timer_arm_once(state->glue_tick_timer, time_until(machine, next), next);
}

// The GLUE's timer at p instead, where p comes first.
void glue_stop_sooner(running_machine *machine, atarist_state *state, int p)
{
	const attotime until = time_until(machine, p);
	if (attotime_compare(until, timer_remaining(state->glue_tick_timer)) < 0)
		timer_arm_once(state->glue_tick_timer, until, p);
}

// Brings the GLUE up to the last position at or before now where what it
// did is seen (a saved state): its outputs, and its timer armed at that
// position for the next, as stopping at every one would have it.
void glue_presave(running_machine *machine, void *)
{
	atarist_state *state = atarist_get_state(machine);
	const int now = beam_now(machine);
	const int last = last_event(state, now), next = next_event(state, last);
	catch_up_to(machine, state, last + 1);
	// last is at most a line back: the screen's next time for it is a frame on
	running_device *screen = machine->primary_screen;
	const attotime last_again = attotime_add(timer_current_time(machine),
	                                         video_screen_get_time_until_pos(screen, last / ATARIST_HTOTAL,
	                                                                         last % ATARIST_HTOTAL));
	timer_arm_once(state->glue_tick_timer, time_until(machine, next), next);
	state->glue_tick_timer->start = attotime_subtract(last_again, video_screen_get_frame_period(screen));
}

void set_colour(running_machine *machine, int n, uint32_t rgb)
{
	palette_set_entry_color(machine->palette, uint32_t(n), rgb);
}

// The colours of the sixteen palette registers.
void load_colours(running_machine *machine, const atarist_state *state)
{
	for (int n = 0; n < 16; n++)
		set_colour(machine, n,
		           state->ste ? atarist_ste_colour(state->shifter_palette[n]) : atarist_st_colour(state->shifter_palette[n]));
}

} // anonymous namespace

void atarist_glue_blank_taken(running_machine *machine, int blank)
{
	atarist_state *state = atarist_get_state(machine);
	if (state->glue_tick_timer == nullptr)
	{
		state->blank_held[blank] = 0;
		return;
	}
	const int now = beam_now(machine);
	if (state->blank_held[blank])
	{
		// a blank the GLUE has not reached yet found its interrupt held
		int last;
		if (blank == 0)
		{
			const int x = state->shifter_hbl_pos & ~3, y = now / ATARIST_HTOTAL;
			last = (now % ATARIST_HTOTAL >= x ? y : (y + ATARIST_VTOTAL - 1) % ATARIST_VTOTAL) * ATARIST_HTOTAL + x;
		}
		else
			last = state->shifter_vbl_line * ATARIST_HTOTAL;
		auto behind = [now](int p) { return (now - p + FRAME_PIXELS) % FRAME_PIXELS; };
		if (behind(last) < behind(state->shifter_done))
			catch_up_to(machine, state, last + 1);
	}
	state->blank_held[blank] = 0;
	glue_stop_sooner(machine, state, next_seen(state, now));
}

uint32_t atarist_st_colour(uint16_t word)
{
	auto c = [](int v) { return uint32_t((v << 5) | (v << 2) | (v >> 1)) & 0xff; };
	return c((word >> 8) & 7) << 16 | c((word >> 4) & 7) << 8 | c(word & 7);
}

uint32_t atarist_ste_colour(uint16_t word)
{
	auto c = [](int n) {
		const int v = ((n & 7) << 1) | (n >> 3);
		return uint32_t((v << 4) | v);
	};
	return c((word >> 8) & 15) << 16 | c((word >> 4) & 15) << 8 | c(word & 15);
}

/* ----- shifter registers ----- */

uint16_t atarist_shifter_base_r(address_space *space, offs_t offset, uint16_t)
{
	const atarist_state *state = atarist_get_state(space->machine);
	return offset == 0 ? uint16_t((state->shifter_base >> 16) & 0x3f) : uint16_t((state->shifter_base >> 8) & 0xff);
}

void atarist_shifter_base_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	catch_up(space->machine);
	if (offset == 0)
		state->shifter_base = uint32_t(data & 0x3f) << 16 | (state->shifter_base & 0xff00);
	else
		state->shifter_base = uint32_t(data & 0xff) << 8 | (state->shifter_base & 0x3f0000);
	logerror("SHIFTER Video Base Address %06x\n", state->shifter_base);
}

uint16_t atarist_shifter_counter_r(address_space *space, offs_t offset, uint16_t)
{
	catch_up(space->machine);
	const uint32_t ofs = atarist_get_state(space->machine)->shifter_ofs;
	switch (offset)
	{
		case 0: return uint16_t((ofs >> 16) & 0x3f);
		case 1: return uint16_t((ofs >> 8) & 0xff);
		default: return uint16_t(ofs & 0xff);
	}
}

uint16_t atariste_shifter_counter_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	const uint16_t data = atarist_shifter_counter_r(space, offset, mem_mask);
	return offset == 2 ? uint16_t(data & 0xfe) : data;
}

void atariste_shifter_counter_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	catch_up(space->machine);
	uint32_t &ofs = state->shifter_ofs;
	switch (offset)
	{
		case 0: ofs = uint32_t(data & 0x3f) << 16 | (ofs & 0xfffe); break;
		case 1: ofs = uint32_t(data & 0xff) << 8 | (ofs & 0x3f00fe); break;
		default: ofs = (data & 0xfeu) | (ofs & 0x3fff00); break;
	}
	logerror("SHIFTER Video Address Counter %06x\n", ofs);
}

uint8_t atarist_shifter_sync_r(address_space *space, offs_t) { return atarist_get_state(space->machine)->shifter_sync; }

void atarist_shifter_sync_w(address_space *space, offs_t, uint8_t data)
{
	atarist_state *state = atarist_get_state(space->machine);
	catch_up(space->machine);
	// the GLUE stops where it would under the old timing, and where the new
	// one shows first
	const int now = beam_now(space->machine);
	const int pending = next_event(state, now);
	state->shifter_sync = data;
	logerror("SHIFTER Sync %x\n", data);
	load_timing(state);
	glue_stop_sooner(space->machine, state, pending);
	glue_stop_sooner(space->machine, state, next_seen(state, now));
}

uint8_t atarist_shifter_mode_r(address_space *space, offs_t) { return atarist_get_state(space->machine)->shifter_mode; }

void atarist_shifter_mode_w(address_space *space, offs_t, uint8_t data)
{
	atarist_state *state = atarist_get_state(space->machine);
	catch_up(space->machine);
	state->shifter_mode = data;
	logerror("SHIFTER Mode %x\n", data);
}

uint16_t atarist_shifter_palette_r(address_space *space, offs_t offset, uint16_t)
{
	return atarist_get_state(space->machine)->shifter_palette[offset & 15];
}

void atarist_shifter_palette_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	catch_up(space->machine);
	offset &= 15;
	state->shifter_palette[offset] = data;
	logerror("SHIFTER Palette[%x] = %x\n", unsigned(offset), data);
	set_colour(space->machine, int(offset), atarist_st_colour(data));
}

void atariste_shifter_palette_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	catch_up(space->machine);
	offset &= 15;
	state->shifter_palette[offset] = data;
	logerror("SHIFTER palette %x = %x\n", unsigned(offset), data);
	set_colour(space->machine, int(offset), atarist_ste_colour(data));
}

uint16_t atariste_shifter_base_low_r(address_space *space, offs_t, uint16_t)
{
	return uint16_t(atarist_get_state(space->machine)->shifter_base & 0xfe);
}

void atariste_shifter_base_low_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	catch_up(space->machine);
	state->shifter_base = (data & 0xfeu) | (state->shifter_base & 0x3fff00);
	logerror("SHIFTER Video Base Address %06x\n", state->shifter_base);
}

uint16_t atariste_shifter_lineofs_r(address_space *space, offs_t, uint16_t)
{
	return atarist_get_state(space->machine)->shifter_lineofs;
}

void atariste_shifter_lineofs_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	catch_up(space->machine);
	state->shifter_lineofs = uint8_t(data);
	logerror("SHIFTER Line Offset %x\n", data & 0xff);
}

uint16_t atariste_shifter_pixelofs_r(address_space *space, offs_t, uint16_t)
{
	return atarist_get_state(space->machine)->shifter_pixelofs;
}

void atariste_shifter_pixelofs_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	state->shifter_pixelofs = data & 0x0f;
	logerror("SHIFTER Pixel Offset %x\n", data & 0x0f);
}

/* ----- blitter ----- */

namespace {

const uint8_t blitter_delay[16][4] = {
	{ 1, 1, 1, 1 }, { 2, 2, 3, 3 }, { 2, 2, 3, 3 }, { 1, 1, 2, 2 }, { 2, 2, 3, 3 }, { 2, 2, 2, 2 },
	{ 2, 2, 3, 3 }, { 2, 2, 3, 3 }, { 2, 2, 3, 3 }, { 2, 2, 3, 3 }, { 2, 2, 2, 2 }, { 2, 2, 3, 3 },
	{ 1, 1, 2, 2 }, { 2, 2, 3, 3 }, { 2, 2, 3, 3 }, { 1, 1, 1, 1 },
};

void source_read(atarist_state *state)
{
	const uint16_t word = memory_read_word_16be(state->program, state->blitter_src);
	if (state->blitter_src_inc_x < 0)
		state->blitter_source_buffer = uint32_t(word) << 16 | (state->blitter_source_buffer >> 16);
	else
		state->blitter_source_buffer = state->blitter_source_buffer << 16 | word;
}

void word_op(atarist_state *state)
{
	const uint16_t s = uint16_t(state->blitter_source_buffer >> (state->blitter_skew & 0x0f));
	uint16_t h = state->blitter_halftone[state->blitter_ctrl & 0x0f];
	if (state->blitter_ctrl & 0x20)
		h = state->blitter_halftone[s & 0x0f];
	uint16_t operand = 0xffff;
	switch (state->blitter_hop & 3)
	{
		case 0: operand = 0xffff; break;
		case 1: operand = h; break;
		case 2: operand = s; break;
		case 3: operand = uint16_t(s & h); break;
	}
	const uint16_t d = memory_read_word_16be(state->program, state->blitter_dst);
	uint16_t result = 0;
	if (state->blitter_op & 8) result |= uint16_t(~operand & ~d);
	if (state->blitter_op & 4) result |= uint16_t(~operand & d);
	if (state->blitter_op & 2) result |= uint16_t(operand & ~d);
	if (state->blitter_op & 1) result |= uint16_t(operand & d);
	memory_write_word_16be(state->program, state->blitter_dst, result);
}

} // anonymous namespace

namespace {

// Runs words of the blit for at most *units bus cycles (each word takes its
// operation's cycles); true when the last line is done.
bool blitter_step(running_machine *machine, void *, uint32_t *units)
{
	atarist_state *state = atarist_get_state(machine);
	const uint32_t cost = blitter_delay[state->blitter_op & 15][state->blitter_hop & 3];
	const uint32_t words = *units / cost;
	uint32_t left = words;
	bool ended = false;
	for (;;)
	{
		// a line's first word (the count is reloaded at each line's end)
		if (state->blitter_xcount == state->blitter_xcountl)
		{
			if (left == 0)
				break;
			left--;
			if (state->blitter_skew & 0x80)
			{
				source_read(state);
				state->blitter_src += uint32_t(int32_t(state->blitter_src_inc_x));
			}
			source_read(state);
			word_op(state);
			state->blitter_xcount--;
		}
		while (state->blitter_xcount != 0)
		{
			if (left == 0)
				goto out;
			left--;
			state->blitter_src += uint32_t(int32_t(state->blitter_src_inc_x));
			state->blitter_dst += uint32_t(int32_t(state->blitter_dst_inc_x));
			if (state->blitter_xcount != 1 || !(state->blitter_skew & 0x40))
				source_read(state);
			word_op(state);
			state->blitter_xcount--;
		}
		state->blitter_src += uint32_t(int32_t(state->blitter_src_inc_y));
		state->blitter_dst += uint32_t(int32_t(state->blitter_dst_inc_y));
		const int step = state->blitter_dst_inc_y < 0 ? -1 : 1;
		state->blitter_ctrl = uint8_t((state->blitter_ctrl & 0xf0) | ((state->blitter_ctrl + step) & 0x0f));
		state->blitter_xcount = state->blitter_xcountl;
		if (--state->blitter_ycount == 0)
		{
			ended = true;
			break;
		}
	}
out:
	uint32_t done = words - left;
	// the start delay was the first word's time
	if (state->blitter_first && done != 0)
	{
		state->blitter_first = 0;
		done--;
	}
	*units = done * cost;
	return ended;
}

void blitter_done(running_machine *machine, void *)
{
	atarist_get_state(machine)->blitter_ctrl &= 0x7f;
}

} // anonymous namespace

// The start delay has passed: the words follow.
void atarist_blitter_tick(running_machine *machine, void *, int32_t)
{
	atarist_state *state = atarist_get_state(machine);
	state->blitter_first = 1;
	devjob_start(&state->blitter_job);
}

void atarist_blitter_init(running_machine *machine)
{
	atarist_state *state = atarist_get_state(machine);
	state->blitter_timer = timer_alloc(machine, atarist_blitter_tick, nullptr, __FILE__, __LINE__,
	                                   "atarist_blitter_tick");
	// a unit is a bus cycle (4 clocks); a slice is up to 65,536 words (33-98 ms)
	devjob_init(machine, &state->blitter_job, "atarist_blitter", blitter_step, blitter_done, nullptr,
	            attoseconds_t(4 * (ATTOSECONDS_PER_SECOND / 8021247)), 3 * 65536);
	ST_VIDEO_SAVE(blitter_first);
}

uint16_t atarist_blitter_halftone_r(address_space *space, offs_t offset, uint16_t)
{
	return atarist_get_state(space->machine)->blitter_halftone[offset & 15];
}
void atarist_blitter_halftone_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	atarist_get_state(space->machine)->blitter_halftone[offset & 15] = data;
}

#define BLITTER_INC(name, field) \
	uint16_t atarist_blitter_##name##_r(address_space *space, offs_t, uint16_t) \
	{ return uint16_t(atarist_get_state(space->machine)->field); } \
	void atarist_blitter_##name##_w(address_space *space, offs_t, uint16_t data, uint16_t) \
	{ atarist_get_state(space->machine)->field = int16_t(data & 0xfffe); }
BLITTER_INC(src_inc_x, blitter_src_inc_x)
BLITTER_INC(src_inc_y, blitter_src_inc_y)
BLITTER_INC(dst_inc_x, blitter_dst_inc_x)
BLITTER_INC(dst_inc_y, blitter_dst_inc_y)

namespace {

uint16_t address_r(uint32_t a, offs_t offset) { return offset == 0 ? uint16_t((a >> 16) & 0xff) : uint16_t(a & 0xfffe); }
uint32_t address_w(uint32_t a, offs_t offset, uint16_t data)
{
	return offset == 0 ? (uint32_t(data & 0xff) << 16) | (a & 0xffff) : (a & 0xff0000) | (data & 0xfffe);
}

} // anonymous namespace

uint16_t atarist_blitter_src_r(address_space *space, offs_t offset, uint16_t)
{
	return address_r(atarist_get_state(space->machine)->blitter_src, offset);
}
void atarist_blitter_src_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	state->blitter_src = address_w(state->blitter_src, offset, data);
}
uint16_t atarist_blitter_dst_r(address_space *space, offs_t offset, uint16_t)
{
	return address_r(atarist_get_state(space->machine)->blitter_dst, offset);
}
void atarist_blitter_dst_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	state->blitter_dst = address_w(state->blitter_dst, offset, data);
}

uint16_t atarist_blitter_end_mask_r(address_space *space, offs_t offset, uint16_t)
{
	const atarist_state *state = atarist_get_state(space->machine);
	return offset == 0 ? state->blitter_endmask1 : offset == 1 ? state->blitter_endmask2 : state->blitter_endmask3;
}
void atarist_blitter_end_mask_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	(offset == 0 ? state->blitter_endmask1 : offset == 1 ? state->blitter_endmask2 : state->blitter_endmask3) = data;
}

uint16_t atarist_blitter_count_x_r(address_space *space, offs_t, uint16_t)
{
	return atarist_get_state(space->machine)->blitter_xcount;
}
void atarist_blitter_count_x_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	state->blitter_xcount = state->blitter_xcountl = data;
}
uint16_t atarist_blitter_count_y_r(address_space *space, offs_t, uint16_t)
{
	return atarist_get_state(space->machine)->blitter_ycount;
}
void atarist_blitter_count_y_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	atarist_get_state(space->machine)->blitter_ycount = data;
}

// HOP and the control byte answer on the even address (bits 8-15), OP and
// the skew on the odd one (bits 0-7); a word access reaches both.
uint16_t atarist_blitter_op_r(address_space *space, offs_t, uint16_t)
{
	const atarist_state *state = atarist_get_state(space->machine);
	return uint16_t(state->blitter_hop << 8 | state->blitter_op);
}
void atarist_blitter_op_w(address_space *space, offs_t, uint16_t data, uint16_t mem_mask)
{
	atarist_state *state = atarist_get_state(space->machine);
	if (mem_mask & 0xff00)
		state->blitter_hop = (data >> 8) & 3;
	if (mem_mask & 0x00ff)
		state->blitter_op = data & 0x0f;
}

uint16_t atarist_blitter_ctrl_r(address_space *space, offs_t, uint16_t)
{
	const atarist_state *state = atarist_get_state(space->machine);
	return uint16_t(state->blitter_ctrl << 8 | state->blitter_skew);
}
void atarist_blitter_ctrl_w(address_space *space, offs_t, uint16_t data, uint16_t mem_mask)
{
	atarist_state *state = atarist_get_state(space->machine);
	if (mem_mask & 0x00ff)
		state->blitter_skew = data & 0xcf;
	if (!(mem_mask & 0xff00))
		return;
	const uint8_t ctrl = (data >> 8) & 0xef;
	if (!(state->blitter_ctrl & 0x80) && (ctrl & 0x80))
	{
		const int n = blitter_delay[state->blitter_op & 15][state->blitter_hop & 3];
		const double seconds = 4.0 * n / 8021247.0;
		timer_arm_once(state->blitter_timer, attotime_make(0, attoseconds_t(seconds * 1e18)), 0);
	}
	state->blitter_ctrl = ctrl;
}

/* ----- video start ----- */

void atarist_video_start(running_machine *machine)
{
	atarist_state *state = atarist_get_state(machine);
	state->glue_tick_timer = timer_alloc(machine, glue_event, nullptr, __FILE__, __LINE__, "atarist_glue_tick");
	timer_state_require_param(state->glue_tick_timer, 0, FRAME_PIXELS - 1, "the atarist GLUE's position");
	timer_arm_once(state->glue_tick_timer, video_screen_get_time_until_pos(machine->primary_screen, 0, 0), 0);

	ST_VIDEO_SAVE(shifter_base);
	ST_VIDEO_SAVE(shifter_ofs);
	ST_VIDEO_SAVE(shifter_sync);
	ST_VIDEO_SAVE(shifter_mode);
	ST_VIDEO_SAVE_ARRAY(shifter_palette, 16);
	ST_VIDEO_SAVE(shifter_lineofs);
	ST_VIDEO_SAVE(shifter_pixelofs);
	ST_VIDEO_SAVE_ARRAY(shifter_rr, 4);
	ST_VIDEO_SAVE_ARRAY(shifter_ir, 4);
	ST_VIDEO_SAVE(shifter_bitplane);
	// the word of the set the next fetch fills
	state_require_index(machine, state->shifter_bitplane, 4, "the atarist shifter's bitplane");
	ST_VIDEO_SAVE(shifter_shift);
	// the dots shifted out of the words loaded: three words' 48 at most
	state_require_range(machine, state->shifter_shift, 0, 47, "the atarist shifter's shift count");
	ST_VIDEO_SAVE(shifter_h);
	ST_VIDEO_SAVE(shifter_v);
	ST_VIDEO_SAVE(shifter_de);
	ST_VIDEO_SAVE(shifter_done);
	state_require_bool(machine, state->shifter_de, "the atarist shifter's display enable");
	// the positions drawn: the frame's rows of the bitmap
	state_require_range(machine, state->shifter_done, 0, FRAME_PIXELS, "the atarist GLUE's drawn position");
	ST_VIDEO_SAVE_ARRAY(blank_held, 2);
	ST_VIDEO_SAVE_ARRAY(blitter_halftone, 16);
	ST_VIDEO_SAVE(blitter_src_inc_x);
	ST_VIDEO_SAVE(blitter_src_inc_y);
	ST_VIDEO_SAVE(blitter_dst_inc_x);
	ST_VIDEO_SAVE(blitter_dst_inc_y);
	ST_VIDEO_SAVE(blitter_src);
	ST_VIDEO_SAVE(blitter_dst);
	ST_VIDEO_SAVE(blitter_endmask1);
	ST_VIDEO_SAVE(blitter_endmask2);
	ST_VIDEO_SAVE(blitter_endmask3);
	ST_VIDEO_SAVE(blitter_xcount);
	ST_VIDEO_SAVE(blitter_ycount);
	ST_VIDEO_SAVE(blitter_xcountl);
	ST_VIDEO_SAVE(blitter_hop);
	ST_VIDEO_SAVE(blitter_op);
	ST_VIDEO_SAVE(blitter_ctrl);
	ST_VIDEO_SAVE(blitter_skew);

	// the RAM the banks show from 0 (see atarist_setup_ram_banks)
	const uint32_t ram_size = druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG));
	const bool banked = ram_size == 256 * 1024 || ram_size == 512 * 1024 || ram_size == 1024 * 1024 ||
	                    ram_size == 2048 * 1024 || ram_size == 4096 * 1024;
	state->shifter_ram_rw = banked ? memory_region_base(machine, "m68000") : nullptr;
	state->shifter_ram = state->shifter_ram_rw;
	state->shifter_ram_size = banked ? ram_size : 0;
	state->shifter_ram_start = 0x000008;   // below it the ROM's reset vectors
	state->shifter_ram_watched = 0;

	load_timing(state);
	video_start_generic_tmpbitmap(machine);
	// the colours are those of the palette registers from the start, and
	// again after a state is loaded
	load_colours(machine, state);
	state_register_presave_callback(machine, glue_presave, nullptr);
	state_register_postload_callback(machine, [](running_machine *m, void *) {
		atarist_state *s = atarist_get_state(m);
		load_colours(m, s);
		load_timing(s);
	}, nullptr);
}
