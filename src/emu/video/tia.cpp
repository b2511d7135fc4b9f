// tia.cpp - the TIA's display: registers, beam timing, the span renderer,
// motion and copies, palettes.
//
// The renderer composes one 160-pixel line from the registers (background,
// playfield, ball, players, missiles in priority order, and the objects
// present at each pixel) when a render follows a register change, and
// copies spans of that composition into the frame buffer up to the beam.
// Lines in which nothing changes reuse the composition, so a frame costs
// one composition per register write plus a copy per line. Collisions are
// looked up per pixel of each span (a table from the objects present to the
// latch bits), skipped while every pair the line's objects can make is
// already latched. Measured on a cartridge writing ten registers a line:
// composing at every render call, with six 160-byte masks compared per
// pixel for the pairs, ran at 14x real time; this form at about 60x.
#include "emu/video/tia.h"

#include "emu/cpuexec.h"
#include "emu/devintrf.h"
#include "emu/drawgfx.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/sound/tiaintf.h"
#include "emu/state.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <cmath>
#include <cstring>
#include <numeric>

namespace {

// The single copy of the chip's state: the register handlers, the renderer and the save-state code
// all work on it directly, and tia_get_state hands out its address. tia_init clears it as raw
// bytes, so its members must bear being zeroed that way.
tia_video_state tia;

// The CPU whose cycle count times the beam, and the sound device (looked up once).
running_device *tia_cpu;
running_device *tia_sound;
// Kept apart from the pointer so that a failed lookup is remembered too, and a machine with no
// such device isn't searched at each sound write.
bool tia_sound_looked_up;

// The pairs latched so far, in the same bits.
uint16_t latched_pairs;

// Copies table, by NUSIZ AND 7.
struct copies_row { int copies, width, gap; };
// Width is the number of screen pixels per graphics bit. Copy k starts k * (width + gap) * 8
// pixels after the first: entry 4 puts its second copy 64 pixels on, entry 6 has copies at 0, 32
// and 64. The rows wider than 1 have a single copy.
constexpr copies_row copies_table[8] = {
	{ 1, 1, 0 }, { 2, 1, 1 }, { 2, 1, 3 }, { 3, 1, 1 }, { 2, 1, 7 }, { 1, 2, 0 }, { 3, 1, 3 }, { 1, 4, 0 },
};

// Object bits of the pair table.
enum { OBJ_PF = 1, OBJ_P0 = 2, OBJ_P1 = 4, OBJ_M0 = 8, OBJ_M1 = 16, OBJ_BL = 32 };

// Pair bit = 2 * latch register + (1 for bit 7, 0 for bit 6).
struct pair_row { int a, b, reg, bit7; };
// Each register takes two neighbouring bits of a 16-bit word, so M0 with P1 becomes bit 1 and P0
// with PF becomes bit 5. Bit 12 has no row and stays 0.
constexpr pair_row pair_rows[15] = {
	{ OBJ_M0, OBJ_P1, 0, 1 }, { OBJ_M0, OBJ_P0, 0, 0 },   // CXM0P
	{ OBJ_M1, OBJ_P0, 1, 1 }, { OBJ_M1, OBJ_P1, 1, 0 },   // CXM1P
	{ OBJ_P0, OBJ_PF, 2, 1 }, { OBJ_P0, OBJ_BL, 2, 0 },   // CXP0FB
	{ OBJ_P1, OBJ_PF, 3, 1 }, { OBJ_P1, OBJ_BL, 3, 0 },   // CXP1FB
	{ OBJ_M0, OBJ_PF, 4, 1 }, { OBJ_M0, OBJ_BL, 4, 0 },   // CXM0FB
	{ OBJ_M1, OBJ_PF, 5, 1 }, { OBJ_M1, OBJ_BL, 5, 0 },   // CXM1FB
	{ OBJ_BL, OBJ_PF, 6, 1 },                             // CXBLPF
	{ OBJ_P0, OBJ_P1, 7, 1 }, { OBJ_M0, OBJ_M1, 7, 0 },   // CXPPMM
};

struct pair_lookup
{
	// Indexed by the mask of objects on a pixel, so one lookup gives every pair that meets there.
	// P0, PF and BL together (index 35) give bits 5, 4 and 13, or 0x2030; a pixel with a single
	// object gives 0.
	uint16_t words[64];
	constexpr pair_lookup() : words()
	{
		for (int objects = 0; objects < 64; objects++)
		{
			uint16_t w = 0;
			for (const pair_row &p : pair_rows)
				if ((objects & p.a) && (objects & p.b))
					w |= uint16_t(1u << (2 * p.reg + p.bit7));
			words[objects] = w;
		}
	}
};
constexpr pair_lookup pairs_of;
static_assert(pairs_of.words[OBJ_P0 | OBJ_P1] == 1u << 15, "CXPPMM bit 7 is players 0 and 1");
static_assert(pairs_of.words[OBJ_BL | OBJ_PF] == 1u << 13, "CXBLPF bit 7 is ball and playfield");

inline int wrap160(int x)
{
	// A negative x becomes a huge unsigned number and fails this test, so one comparison covers
	// both ends. The remainder of a negative number is negative or 0 in C++, hence the addition
	// below: -5 becomes 155.
	if (unsigned(x) < 160)
		return x;
	x %= 160;
	return x < 0 ? x + 160 : x;
}

// Motion of a motion register value: 8 - m pixels to the right.
inline int motion_of(int v)
{
	// Gives 0 to 15 from the signed high nibble: 0x80 gives 0 (8 pixels right), 0x00 gives 8 (no
	// movement), 0x70 gives 15 (7 pixels left).
	return ((v - 0x80) & 0xFF) >> 4;
}

inline uint64_t cycles_now()
{
	return tia_cpu != nullptr ? cpu_cycles_total(tia_cpu) : 0;
}

inline int cycle_in_line()
{
	// A line is 76 CPU cycles. The difference is unsigned, so the frame's start must not lie after
	// the present cycle; tia_check refuses a state in which it does.
	return int((cycles_now() - tia.frame_start_cycle) % 76);
}

inline int current_x()
{
	// The beam moves three pixels a cycle, and the first 68 are horizontal blank. Cycle 0 gives
	// -68, cycle 23 gives 1 and cycle 75, the last, gives 157, so a register write comes with an x
	// in steps of three.
	return 3 * cycle_in_line() - 68;
}

// Lines a frame runs at most without a VSYNC (some 19 hours): the beam
// stays on the last one, so that a line and the next fit an int.
constexpr uint64_t TIA_MAX_FRAME_LINES = 1 << 30;

inline int line_now()
{
	const uint64_t lines = (cycles_now() - tia.frame_start_cycle) / 76;
	return int(lines < TIA_MAX_FRAME_LINES ? lines : TIA_MAX_FRAME_LINES);
}

inline void take_space(address_space *space)
{
	// Has to run before the clock is read, as the cycle count comes from the CPU set here. A null
	// space leaves no CPU, and the clock then reads 0.
	tia_cpu = space != nullptr ? space->device : nullptr;
}

/* ----- composition ----- */

inline uint8_t reverse_bits(uint8_t b)
{
	// Swaps the nibbles, then the pairs, then the single bits: 0x01 goes to 0x10, 0x40 and 0x80.
	b = uint8_t((b & 0xF0) >> 4 | (b & 0x0F) << 4);
	b = uint8_t((b & 0xCC) >> 2 | (b & 0x33) << 2);
	return uint8_t((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// The 20 playfield bits left to right (PF0 4-7, PF1 7-0, PF2 0-7) and reversed.
inline uint32_t reverse20(uint32_t bits)
{
	uint32_t out = 0;
	for (int k = 0; k < 20; k++)
		out |= ((bits >> k) & 1) << (19 - k);
	return out;
}

// The objects the composition holds somewhere on the line (or may: a bound).
uint8_t objects_present;

inline void paint(int x, uint8_t colour, uint8_t object)
{
	// The colour is replaced but the object is added to the mask. The last object painted
	// therefore wins the pixel, while those beneath it still count for collisions. x must already
	// lie in 0 to 159.
	tia.line_pixels[x] = colour;
	tia.line_objects[x] |= object;
}

void draw_playfield(int first, int colour, uint32_t bits)
{
	// Bit 0 of a colour register is dropped, which leaves a palette index of 0 to 127. blend_frame
	// relies on that range.
	const uint8_t c = uint8_t(colour >> 1);
	if (bits != 0)
		objects_present |= OBJ_PF;
	while (bits != 0)
	{
		// Visits only the bits that are set, lowest first, and clears each in turn. Each bit
		// covers four pixels: with bits 0 and 2 set and first at 80, the blocks start at 80 and
		// 88.
		const int k = __builtin_ctz(bits);
		bits &= bits - 1;
		const int x = first + 4 * k;
		std::memset(tia.line_pixels + x, c, 4);
		for (int i = 0; i < 4; i++)
			tia.line_objects[x + i] |= OBJ_PF;
	}
}

void draw_ball()
{
	// With the vertical delay on, the ball uses the enable value saved at the last write to GRP1,
	// not the current one.
	const uint8_t enable = (tia.VDELBL & 1) ? tia.old_enabl : tia.ENABL;
	if (!(enable & 2))
		return;
	// Bits 4-5 of CTRLPF give a width of 1, 2, 4 or 8 pixels. The start is wrapped first because a
	// reset can store a position below 0.
	const int width = 1 << ((tia.CTRLPF >> 4) & 3);
	const uint8_t c = uint8_t(tia.COLUPF >> 1);
	const int pos = wrap160(tia.pos_bl);
	objects_present |= OBJ_BL;
	for (int i = 0; i < width; i++)
		paint(wrap160(pos + i), c, OBJ_BL);
}

void draw_player(int n)
{
	// The delayed graphics are the ones saved when the other player's graphics register was last
	// written. Reflection is a reversal of the byte, so the loop below runs from bit 7 down in
	// both cases.
	uint8_t g = n == 0 ? ((tia.VDELP0 & 1) ? tia.old_grp0 : tia.GRP0) : ((tia.VDELP1 & 1) ? tia.old_grp1 : tia.GRP1);
	if ((n == 0 ? tia.REFP0 : tia.REFP1) & 8)
		g = reverse_bits(g);
	if (g == 0)
		return;
	const uint8_t c = uint8_t((n == 0 ? tia.COLUP0 : tia.COLUP1) >> 1);
	const uint8_t object = n == 0 ? OBJ_P0 : OBJ_P1;
	const tia_copy_slot *slots = n == 0 ? tia.p0_copies : tia.p1_copies;
	for (int s = 0; s < 4; s++)
	{
		const tia_copy_slot &slot = slots[s];
		// A first_bit of 8 or more marks an idle slot. A value from 1 to 7 is a copy caught part
		// way by a register write: its earlier bits are on the screen already, and start_x belongs
		// to the bit it resumes with.
		if (slot.first_bit >= 8)
			continue;
		objects_present |= object;
		int x = slot.start_x;
		for (int b = slot.first_bit; b < 8; b++)
		{
			if (g & (0x80 >> b))
			{
				// A slot with wrap_clip set loses the pixels past column 159; without it they come
				// in again at the left edge of the same line.
				for (int i = 0; i < slot.pixel_width; i++, x++)
					if (x < 160 || slot.wrap_clip == 0)
						paint(wrap160(x), c, object);
			}
			else
				x += slot.pixel_width;
		}
	}
}

void draw_missile(int position, int delay, int late, int start, uint8_t resmp, uint8_t enam, uint8_t nusiz,
                  uint8_t colup, uint8_t object)
{
	// Bit 1 of the RESMP register hides the missile even when it is enabled, and a hidden missile
	// makes no collisions.
	if (!(enam & 2) || (resmp & 2))
		return;
	const copies_row &row = copies_table[nusiz & 7];
	const int w = 1 << ((nusiz >> 4) & 3);
	const uint8_t c = uint8_t(colup >> 1);
	objects_present |= object;
	// The delay moves only the first copy to the left: it is taken off here and put back before
	// the second copy, so that the later copies stand at their usual places.
	int x = position - delay;
	for (int i = 0; i < row.copies; i++)
	{
		if (i == 1)
			x += delay;
		// With start at 0 the first copy is left out, as on the line of a reset, but x still moves
		// past it so that the later copies keep their distance.
		if (i > 0 || start)
		{
			for (int k = 0; k < w; k++, x++)
			{
				if (x < 0)
					continue;
				if (!late)
					paint(wrap160(x), c, object);
				else
				{
					// While the late motion runs, the missile's shape depends on its position
					// modulo 4. A missile one pixel wide vanishes at x = 4, covers 5 and 6 at x =
					// 5, and covers one pixel at 6 or 7.
					const int phase = x & 3;
					if (phase == 0)
						continue;
					paint(wrap160(x), c, object);
					if (phase == 1 && x <= 155)
						paint(wrap160(x + 1), c, object);
				}
			}
		}
		else
			x += w;
		// x has already moved by w, so this brings it to 8 * (gap + 1) pixels after the copy's
		// start: 32 for a gap of 3.
		x += 8 * (row.gap + 1) - w;
	}
}

void draw_objects()
{
	auto playfield = []() {
		// Bit 0 is the leftmost block. PF0 supplies bits 0-3 from its high nibble, PF1 is reversed
		// into bits 4-11, and PF2 fills bits 12-19 as it stands.
		const uint32_t bits = uint32_t(tia.PF0 >> 4) | uint32_t(reverse_bits(tia.PF1)) << 4 | uint32_t(tia.PF2) << 12;
		if (bits != 0)
		{
			// The two halves take the players' colours only with bit 1 of CTRLPF set and bit 2
			// clear. The ball keeps COLUPF in either case.
			const bool score = (tia.CTRLPF & 6) == 2;
			draw_playfield(0, score ? tia.COLUP0 : tia.COLUPF, bits);
			draw_playfield(80, score ? tia.COLUP1 : tia.COLUPF, tia.reflect_pf ? reverse20(bits) : bits);
		}
		draw_ball();
	};
	auto movers = []() {
		draw_player(1);
		draw_missile(tia.pos_m1, tia.resm_delay_m1, tia.late_hm_m1, tia.start_m1, tia.RESMP1, tia.ENAM1, tia.NUSIZ1,
		             tia.COLUP1, OBJ_M1);
		draw_player(0);
		draw_missile(tia.pos_m0, tia.resm_delay_m0, tia.late_hm_m0, tia.start_m0, tia.RESMP0, tia.ENAM0, tia.NUSIZ0,
		             tia.COLUP0, OBJ_M0);
	};
	// Painting order is priority, the last on top. Bit 2 of CTRLPF puts playfield and ball over
	// the players and missiles. Among the movers, player 0 and missile 0 come last and so cover
	// player 1 and missile 1.
	if (tia.CTRLPF & 4)
	{
		movers();
		playfield();
	}
	else
	{
		playfield();
		movers();
	}
}

// The composition is redone only after something it depends on changed.
bool composition_stale = true;

// The line from the registers; with setup, the copy slots are rebuilt first.
void compose(bool setup)
{
	// Only the start of a line asks for this. A recomposition within a line must keep the slots as
	// reset_player and change_copies left them, or copies already partly drawn would begin again.
	if (setup)
		tia_player_copies_setup();
	composition_stale = false;
	std::memset(tia.line_objects, 0, 160);
	objects_present = 0;
	// Under vertical blank the line is black and the object masks stay empty, so latch_collisions
	// finds nothing there either.
	if (tia.VBLANK & 2)
	{
		std::memset(tia.line_pixels, 0, 160);
		return;
	}
	std::memset(tia.line_pixels, tia.COLUBK >> 1, 160);
	draw_objects();
}

void latch_collisions(int from, int to)
{
	// Nothing to find when every pair the line's objects can make is latched.
	if ((pairs_of.words[objects_present] & ~latched_pairs) == 0)
		return;
	// The pairs of the whole span are gathered first, and the registers are touched only if one of
	// them is new.
	uint16_t seen = 0;
	for (int x = from; x < to; x++)
		seen |= pairs_of.words[tia.line_objects[x]];
	seen &= uint16_t(~latched_pairs);
	if (seen == 0)
		return;
	latched_pairs |= seen;
	// Moves each pair of bits to bits 6-7 of its register: bit 5 of the word becomes 0x80 in
	// collision[2].
	for (int reg = 0; reg < 8; reg++)
		tia.collision[reg] |= uint8_t(((seen >> (2 * reg)) & 3) << 6);
}

// Only rows below the screen's height and the 160 visible columns are ever
// drawn; elsewhere both frames hold 0, and so does the picture.
void blend_frame()
{
	bitmap_t *done = tia.frame_buffers[tia.draw_buffer];
	bitmap_t *other = tia.frame_buffers[tia.draw_buffer ^ 1];
	bitmap_t *shown = tia.frame_buffers[2];
	if (done == nullptr || other == nullptr || shown == nullptr)
		return;
	// The picture is the mean of the frame just finished and the one before it, which is still in
	// the other buffer. The caller must therefore switch draw_buffer after this call, not before.
	const int rows = tia.screen_height < shown->height ? tia.screen_height : shown->height;
	for (int y = 0; y < rows; y++)
	{
		const uint16_t *a = bitmap_addr16(done, y, TIA_LEFT_COLUMN);
		const uint16_t *b = bitmap_addr16(other, y, TIA_LEFT_COLUMN);
		uint16_t *out = bitmap_addr16(shown, y, TIA_LEFT_COLUMN);
		// Where both frames hold the same row, the plain colours are the result and the work per
		// pixel is saved.
		if (std::memcmp(a, b, 160 * sizeof(uint16_t)) == 0)
		{
			std::memcpy(out, a, 160 * sizeof(uint16_t));
			continue;
		}
		for (int x = 0; x < 160; x++)
		{
			// The mask is 0xFFFF where the pixels differ and 0 where they agree. Differing colours
			// 3 and 5 give (3 + 1) * 128 + 5 = 517, the entry tia_palette_blend_extend fills with
			// their mean. The largest index is 128 * 128 + 127 = 16,511, which fits 16 bits.
			const uint16_t differ = uint16_t(-uint16_t(a[x] != b[x]));
			const uint16_t pair = uint16_t(((a[x] + 1) << 7) | b[x]);
			out[x] = uint16_t((a[x] & ~differ) | (pair & differ));
		}
	}
}

inline int subtract_wrapped(int pos, int amount)
{
	// One correction is enough, as the callers subtract at most 17.
	pos -= amount;
	return pos < 0 ? pos + 160 : pos;
}

// The work at the start of a line; true when the line must be recomposed.
bool line_start()
{
	bool rebuild = false;
	// Holds the position of a late HMOVE for exactly one line, the one after it, where
	// after_late_hmove needs it.
	tia.hmove_prev_x = TIA_NO_HMOVE;
	if (tia.hmove_x != TIA_NO_HMOVE)
	{
		// hmove returns before it moves anything when x is in this range, and the motions it
		// stored are applied here. Doing it there would shift the objects on the line still being
		// drawn.
		if (tia.hmove_x >= 97 && tia.hmove_x <= 156)
		{
			tia.pos_bl = subtract_wrapped(tia.pos_bl, tia.motion_bl);
			tia.pos_p0 = subtract_wrapped(tia.pos_p0, tia.motion_p0);
			tia.pos_p1 = subtract_wrapped(tia.pos_p1, tia.motion_p1);
			tia.pos_m0 = subtract_wrapped(tia.pos_m0, tia.motion_m0);
			tia.pos_m1 = subtract_wrapped(tia.pos_m1, tia.motion_m1);
			tia.hmove_prev_x = tia.hmove_x;
		}
		tia.hmove_x = TIA_NO_HMOVE;
		rebuild = true;
	}
	// A CTRLPF write in the right half leaves reflect_pf alone, so the new setting begins with
	// this line.
	if (tia.reflect_pf != (tia.CTRLPF & 1))
	{
		tia.reflect_pf = tia.CTRLPF & 1;
		rebuild = true;
	}
	// A reset clears the start flag to keep the main copy off the line it happens on. From the
	// next line the object is drawn at its new position.
	if (!tia.start_p0 || !tia.start_p1 || !tia.start_m0 || !tia.start_m1)
	{
		tia.start_p0 = tia.start_p1 = tia.start_m0 = tia.start_m1 = 1;
		rebuild = true;
	}
	// reset_player sets 2. The next line start makes it 1, so that line's main copy is clipped at
	// the right edge; the one after makes it 0 and the copy wraps again.
	if (tia.wrap_clip_p0)
	{
		tia.wrap_clip_p0--;
		rebuild = true;
	}
	if (tia.wrap_clip_p1)
	{
		tia.wrap_clip_p1--;
		rebuild = true;
	}
	const struct { uint8_t late; int32_t *pos; } late[5] = {
		{ tia.late_hm_p0, &tia.pos_p0 }, { tia.late_hm_p1, &tia.pos_p1 }, { tia.late_hm_m0, &tia.pos_m0 },
		{ tia.late_hm_m1, &tia.pos_m1 }, { tia.late_hm_bl, &tia.pos_bl },
	};
	// The late flags stay set, so the object moves 17 pixels left at each line until the next
	// HMOVE or a chip reset clears them.
	for (const auto &o : late)
		if (o.late)
		{
			*o.pos = subtract_wrapped(*o.pos, 17);
			rebuild = true;
		}
	if (tia.nusiz_changed)
	{
		tia.nusiz_changed = 0;
		rebuild = true;
	}
	if (tia.resm_delay_m0 || tia.resm_delay_m1)
	{
		tia.resm_delay_m0 = tia.resm_delay_m1 = 0;
		rebuild = true;
	}
	return rebuild;
}

/* ----- motion and copies ----- */

// The correction of a reset that follows a late HMOVE of the previous line.
int after_late_hmove(int p, int x, int m)
{
	// The bracket counts the motion steps that came before the reset; those still to come are
	// taken off. With an HMOVE at 154, motion 15 and a reset at x = -11, the count is 57 / 4 = 14
	// and p drops by 1. At x = -68 the count is 0 and p drops by 15, so the result can be
	// negative.
	if (tia.hmove_prev_x != TIA_NO_HMOVE && x <= tia.hmove_prev_x - 223 + 4 * m)
		p += (((x - tia.hmove_prev_x + 222) / 4) & 0xFF) - m;
	return p;
}

// The correction of a reset during an HMOVE that is still moving the object.
int during_hmove(int p, int x, int motion)
{
	// The x from which a reset no longer meets the motion. Before it, p moves 8 to the right and
	// loses the steps still to come. With HMOVE at -68, a reset at -20 and motion 15, t is 11, so
	// a player's 3 becomes 3 + 8 - 4 = 7; with motion 8 nothing is left to come and it is 11.
	const int l = tia.hmove_x < -63 ? tia.hmove_x + 70 : 7;
	if (x < l)
	{
		p += 8;
		const int t = (x - tia.hmove_x - 4) / 4;
		if (motion > t)
		{
			p += t - motion;
			if (p < 0)
				p += 160;
		}
	}
	return p;
}

// The first idle slot, or none: with four busy a new copy is dropped.
tia_copy_slot *idle_slot(tia_copy_slot *slots)
{
	for (int k = 0; k < 4; k++)
		if (slots[k].first_bit >= 8)
			return &slots[k];
	return nullptr;
}

void reset_player(int n, int x)
{
	const uint8_t nusiz = n == 0 ? tia.NUSIZ0 : tia.NUSIZ1;
	const copies_row &row = copies_table[nusiz & 7];
	int32_t &pos = n == 0 ? tia.pos_p0 : tia.pos_p1;
	const int m = motion_of(n == 0 ? tia.HMP0 : tia.HMP1);
	const int motion = n == 0 ? tia.motion_p0 : tia.motion_p1;
	int p;
	// A player starts five pixels after the strobe, or at 3 when the strobe falls in the blank.
	// The choice of correction depends on whether an HMOVE is active on this line.
	if (tia.hmove_x == TIA_NO_HMOVE)
		p = after_late_hmove(x <= -3 ? 3 : x + 5, x, m);
	else
		p = during_hmove(x <= 6 ? 3 : x + 5, x, motion);
	// A reset to the place the player already has changes nothing, so the main copy isn't dropped
	// from this line and the clip count isn't started.
	if (p == pos)
		return;
	(n == 0 ? tia.start_p0 : tia.start_p1) = 0;
	(n == 0 ? tia.wrap_clip_p0 : tia.wrap_clip_p1) = 2;
	tia_copy_slot *slots = n == 0 ? tia.p0_copies : tia.p1_copies;
	for (int k = 0; k < 4; k++)
	{
		tia_copy_slot &s = slots[k];
		if (s.first_bit >= 8)
			continue;
		// Copies that are finished, or more than five pixels ahead of the beam, are dropped. One
		// being drawn is cut to its remaining bits: start 40, width 1 and x = 43 leave first_bit 3
		// at start 43. One about to begin moves to the new position.
		if (x < (s.start_x - 5) % 160 || x >= (s.start_x + (8 - s.first_bit) * s.pixel_width) % 160)
			s.first_bit = 8;
		else if (s.start_x <= x)
		{
			s.first_bit += (x - s.start_x) / s.pixel_width;
			s.start_x = x;
		}
		else
			s.start_x = p;
	}
	pos = p;
	const int wide = row.width > 1 ? 1 : 0;
	for (int j = 1; j < row.copies; j++)
	{
		// The further copies show on this very line, unlike the main one: a reset at x = 40 with
		// NUSIZ 1 gives p = 45 and a copy at 61. Only copies ahead of the beam are made active;
		// for the others the slot stays idle and the next turn takes it again.
		const int q = (p + wide + j * (row.width + row.gap) * 8) % 160;
		tia_copy_slot *s = idle_slot(slots);
		if (s == nullptr)
			break;
		s->pixel_width = row.width;
		s->start_x = q;
		s->wrap_clip = 0;
		if (x < q)
			s->first_bit = 0;
	}
}

void reset_missile(int n, int x)
{
	int32_t &pos = n == 0 ? tia.pos_m0 : tia.pos_m1;
	int32_t &delay = n == 0 ? tia.resm_delay_m0 : tia.resm_delay_m1;
	int p;
	if (tia.hmove_x == TIA_NO_HMOVE)
	{
		// In the blank a missile lands on 2. If it stood at column 0 its first copy is still drawn
		// on this line, four pixels to the left; line_start then ends the delay.
		if (x < -1)
		{
			p = 2;
			delay = pos % 160 == 0 ? 4 : 0;
		}
		else
		{
			p = (x + 4) % 160;
			delay = 0;
		}
		p = after_late_hmove(p, x, motion_of(n == 0 ? tia.HMM0 : tia.HMM1));
	}
	else
		p = during_hmove(x <= 6 ? 2 : (x + 4) % 160, x, n == 0 ? tia.motion_m0 : tia.motion_m1);
	// Without a delay the first copy is held back until the next line. With one, start stays 1 so
	// that draw_missile can show the displaced copy.
	if (p != pos)
	{
		(n == 0 ? tia.start_m0 : tia.start_m1) = delay != 0 ? 1 : 0;
		pos = p;
	}
}

void reset_ball(int x)
{
	// The ball has no start flag or copy slots, so the next composition shows it at the new
	// position on the same line.
	if (tia.hmove_x == TIA_NO_HMOVE)
		tia.pos_bl = after_late_hmove(x < 0 ? 2 : (x + 4) % 160, x, motion_of(tia.HMBL));
	else
		tia.pos_bl = during_hmove(x <= 6 ? 2 : (x + 4) % 160, x, tia.motion_bl);
}

void missile_to_player(int n, uint8_t data)
{
	uint8_t &resmp = n == 0 ? tia.RESMP0 : tia.RESMP1;
	// The missile takes the player's place when the register is written while bit 1 is still set,
	// which is before the new value is stored. The offsets from the player's position are 4, 5 and
	// 11 pixels for widths 1, 2 and 4.
	if (resmp & 2)
	{
		const int w = copies_table[(n == 0 ? tia.NUSIZ0 : tia.NUSIZ1) & 7].width;
		int32_t &pos = n == 0 ? tia.pos_m0 : tia.pos_m1;
		const int ppos = n == 0 ? tia.pos_p0 : tia.pos_p1;
		pos = w == 1 ? ppos + 4 : ppos - 1 + 3 * w;
		if (tia.hmove_x != TIA_NO_HMOVE)
		{
			pos += (n == 0 ? tia.motion_p0 - tia.motion_m0 : tia.motion_p1 - tia.motion_m1);
			if (pos < 0)
				pos += 160;
		}
		pos %= 160;
	}
	resmp = data;
}

void change_copies(int n, uint8_t data, int x, int y)
{
	const copies_row &row = copies_table[data & 7];
	const int w2 = row.width;
	tia_copy_slot *slots = n == 0 ? tia.p0_copies : tia.p1_copies;
	// Runs before tia_w stores the new NUSIZ: the slots hold the old width, the row holds the new
	// one, and a render made from here still draws the line with the old register.
	for (int k = 0; k < 4; k++)
	{
		tia_copy_slot &s = slots[k];
		if (s.first_bit >= 8)
			continue;
		if (x < (s.start_x - 5) % 160 || x >= ((8 - s.first_bit) * s.pixel_width + s.start_x) % 160)
		{
			s.first_bit = 8;
			continue;
		}
		if (x < s.start_x % 160 && s.first_bit == 0)
		{
			if (s.pixel_width == 1 && w2 > 1)
				s.start_x += (s.start_x - x == 2) ? -1 : 1;
			if (s.pixel_width > 1 && w2 == 1)
				s.start_x -= 1;
		}
		else if (s.pixel_width == 1 && w2 > 1)
		{
			// A copy caught while narrow is drawn narrow up to t, an even number of bits into it,
			// and wide from there. Start 40, first_bit 0 and x = 43 give t = 45: five bits are
			// done and three follow at the new width. The render must come before the slot
			// changes, as it composes from it.
			const int t = x + 1 + ((x + s.first_bit - s.start_x) & 1);
			tia_render_to(t, y);
			s.first_bit += t - s.start_x;
			if (s.first_bit > 8)
				s.first_bit = 8;
			s.start_x = t;
		}
		else if (s.pixel_width > 1 && w2 == 1)
		{
			// r is how far the beam is into the current graphics bit, and e the pixels left of it.
			// The bit is finished at the old width before the slot changes: width 4, start 40 and
			// x = 46 give r = 2, e = 2 and a render up to 48.
			const int r = (s.pixel_width - 1) & (x - s.start_x);
			const int e = r == 0 ? 0 : s.pixel_width - r;
			tia_render_to(x + e, y);
			s.first_bit += (x - s.start_x) / s.pixel_width;
			s.start_x = x + e;
		}
		else
		{
			s.first_bit += (x - s.start_x) / s.pixel_width;
			s.start_x = x;
		}
		s.pixel_width = w2;
	}
	const int wide = w2 > 1 ? 1 : 0;
	const int pos = n == 0 ? tia.pos_p0 : tia.pos_p1;
	// A main copy held back by a reset on this line stays held back, so the loop then begins with
	// copy 1.
	for (int j = (n == 0 ? tia.start_p0 : tia.start_p1) ? 0 : 1; j < row.copies; j++)
	{
		const int q = (wide + pos + j * (row.gap + w2) * 8) % 160;
		tia_copy_slot *s = idle_slot(slots);
		if (s == nullptr)
			break;
		s->pixel_width = w2;
		s->start_x = q;
		s->wrap_clip = 0;
		if (x < q)
			s->first_bit = 0;
	}
	// Makes line_start rebuild the slots from the register and the position, so this line's
	// partial copies don't carry over.
	tia.nusiz_changed = 1;
}

void hmove(int x, int c)
{
	tia.hmove_x = x;
	const struct { uint8_t *late; int32_t *pos; } objects[5] = {
		{ &tia.late_hm_p0, &tia.pos_p0 }, { &tia.late_hm_p1, &tia.pos_p1 }, { &tia.late_hm_m0, &tia.pos_m0 },
		{ &tia.late_hm_m1, &tia.pos_m1 }, { &tia.late_hm_bl, &tia.pos_bl },
	};
	if (x < 0)
	{
		// Corrects objects still in late motion for the 17 pixels line_start has just taken off:
		// only the steps up to this HMOVE should count. At cycle 0, d is 17 - 1 = 16, a net move
		// of one pixel left; at cycle 22 it is -1, a net move of 18.
		const int d = 17 - (3 * c + 7) / 4;
		for (const auto &o : objects)
			if (*o.late)
				*o.pos = wrap160(*o.pos + d);   // never -1: the drawing indexes the line with it
	}
	for (const auto &o : objects)
		*o.late = 0;
	int32_t *motions[5] = { &tia.motion_p0, &tia.motion_p1, &tia.motion_m0, &tia.motion_m1, &tia.motion_bl };
	// In this stretch an HMOVE moves nothing and leaves no mark, apart from having ended any late
	// motion above.
	if (x >= -5 && x <= 96)
	{
		for (int32_t *m : motions)
			*m = 0;
		tia.hmove_x = TIA_NO_HMOVE;
		return;
	}
	tia.motion_p0 = motion_of(tia.HMP0);
	tia.motion_p1 = motion_of(tia.HMP1);
	tia.motion_m0 = motion_of(tia.HMM0);
	tia.motion_m1 = motion_of(tia.HMM1);
	tia.motion_bl = motion_of(tia.HMBL);
	// Near the end of a line the first steps are lost: at x = 97, r is 14, so a motion of 15 keeps
	// 1 and one of 8 keeps none; at x = 150 only one step is lost.
	if (x >= 97 && x <= 150)
	{
		const int r = (154 - x) / 4;
		for (int32_t *m : motions)
			*m = *m > r ? *m - r : 0;
	}
	// An HMOVE begun further into the blank is cut off at its end. At x = -20, l is 22 / 4 = 5, so
	// larger motions stop at 5.
	if (x >= -56 && x <= -6)
	{
		const int l = (2 - x) / 4;
		for (int32_t *m : motions)
			if (*m > l)
				*m = l;
	}
	if (x >= 97 && x <= 156)
		return;
	// Every object moves 8 to the right less its own motion, so a motion of 8 leaves it where it
	// was.
	for (int i = 0; i < 5; i++)
	{
		int p = *objects[i].pos + 8 - *motions[i];
		if (p < 0)
			p += 160;
		*objects[i].pos = p % 160;
	}
	int y = line_now();
	if (x < 157)
		tia_player_copies_setup();
	else
	{
		// At x = 157 the HMOVE belongs to the next line. tia_w has already drawn this one to its
		// end (157 + 3 = 160), so moving the positions first does no harm. The render passes
		// through line_start, which clears hmove_x and rebuilds the slots.
		y++;
		tia_render_to(-8, y);
	}
	// The line after an HMOVE begins with eight black pixels. last_x is then set to 8 so that the
	// renderer doesn't paint over them.
	if (y < tia.screen_height && tia.frame_buffers[tia.draw_buffer] != nullptr)
		std::memset(bitmap_addr16(tia.frame_buffers[tia.draw_buffer], y, TIA_LEFT_COLUMN), 0, 8 * sizeof(uint16_t));
	tia.last_x = 8;
}

void hm_write(int object, uint8_t data, int x)
{
	uint8_t *regs[5] = { &tia.HMP0, &tia.HMP1, &tia.HMM0, &tia.HMM1, &tia.HMBL };
	int32_t *motions[5] = { &tia.motion_p0, &tia.motion_p1, &tia.motion_m0, &tia.motion_m1, &tia.motion_bl };
	int32_t *positions[5] = { &tia.pos_p0, &tia.pos_p1, &tia.pos_m0, &tia.pos_m1, &tia.pos_bl };
	uint8_t *lates[5] = { &tia.late_hm_p0, &tia.late_hm_p1, &tia.late_hm_m0, &tia.late_hm_m1, &tia.late_hm_bl };
	const uint8_t v = data & 0xF0;
	if (v == *regs[object])
		return;
	// With no HMOVE under way the value is merely kept for the next one. The same holds below once
	// the object has made its old number of steps or the beam is past the blank.
	if (tia.hmove_x == TIA_NO_HMOVE)
	{
		*regs[object] = v;
		return;
	}
	const int old = *motions[object];
	const int limit = tia.hmove_x + 6 + 4 * old;
	if (x >= (limit < 7 ? limit : 7))
	{
		*regs[object] = v;
		return;
	}
	const int nm = motion_of(v);
	const int new_limit = tia.hmove_x + 6 + 4 * nm;
	int32_t &pos = *positions[object];
	// The new count can still be met, so the position is corrected by the difference. With HMOVE
	// at -68, old motion 8 and a write at x = -32, a new motion of 10 moves the object two more
	// pixels left. A new motion of 2 was passed at -54: the object then takes all 15 steps and
	// goes on into the late motion.
	if (nm > old || x <= (new_limit < 7 ? new_limit : 7))
	{
		*motions[object] = nm;
		pos += old - nm;
	}
	else
	{
		*motions[object] = 15;
		pos += old - 15;
		if (v != 0x80 && v != 0x70)
			*lates[object] = 1;
	}
	if (pos < 0)
		pos += 160;
	pos %= 160;
	// The players are drawn from their slots, which hold copies of the position. Missiles and ball
	// are drawn from the position itself and need no rebuild.
	if (object < 2)
		tia_player_copies_setup();
	*regs[object] = v;
}

void new_frame(address_space *space)
{
	const int y = line_now();
	// Draws what is left of the frame, down to the line after the last row, so that the final row
	// is completed and blended. A VSYNC within the first six lines doesn't do this.
	if (y > 5 && tia.machine != nullptr && tia.machine->primary_screen != nullptr)
		tia_render_to(video_screen_get_width(tia.machine->primary_screen),
		              video_screen_get_height(tia.machine->primary_screen));
	if (tia.callbacks.vsync_write != nullptr)
		tia.callbacks.vsync_write(space, 0, uint16_t(y), 0xFFFF);
	tia.last_x = tia.last_y = 0;
	// Moves by whole lines only, so the beam's place within the line stays the same across the new
	// frame.
	tia.frame_start_cycle += 76 * uint64_t(y);
}

// Pixels between a write and its effect; tia_w draws that much further with the old value first.
// -1 marks the sound registers, whose writes need no drawing.
int latency_of(offs_t offset)
{
	switch (offset)
	{
		case 0x0B: case 0x0C: return 1;
		case 0x0D: case 0x0E: case 0x0F: return 4;
		case 0x15: case 0x16: case 0x17: case 0x18: case 0x19: case 0x1A: return -1;
		case 0x1B: case 0x1C: case 0x1D: case 0x1E: case 0x1F: return 1;
		case 0x2A: return 3;
		default: return 0;
	}
}

} // namespace

tia_video_state *tia_get_state()
{
	return &tia;
}

/* ----- lifecycle ----- */

void tia_init(running_machine *machine, const tia_callbacks *callbacks)
{
	if (machine_get_phase(machine) != MACHINE_PHASE_INIT)
		fatal_check_failed("Can only call tia_init at init time!", __FILE__, __LINE__);
	// Clears the machine pointer and the callbacks as well, so both are set after it.
	std::memset(static_cast<void *>(&tia), 0, sizeof(tia));
	tia.machine = machine;
	if (callbacks != nullptr)
		tia.callbacks = *callbacks;
	tia_cpu = nullptr;
	tia_sound = nullptr;
	tia_sound_looked_up = false;
	latched_pairs = 0;
	tia_reset_state(machine);
	add_reset_callback(machine, tia_reset_state);
}

// Sets the timing, motion and copy state but leaves colours, graphics, object positions and
// collision latches as they are.
void tia_reset_state(running_machine *)
{
	tia.frame_start_cycle = 0;   // the CPU's count starts again at a reset
	tia.inpt4_latch = tia.inpt5_latch = 0x80;
	tia.HMP0 = tia.HMP1 = tia.HMM0 = tia.HMM1 = tia.HMBL = 0;
	tia.late_hm_p0 = tia.late_hm_p1 = tia.late_hm_m0 = tia.late_hm_m1 = tia.late_hm_bl = 0;
	tia.start_p0 = tia.start_p1 = tia.start_m0 = tia.start_m1 = 1;
	tia.resm_delay_m0 = tia.resm_delay_m1 = 0;
	tia.reflect_pf = 0;
	tia.last_x = tia.last_y = 0;
	tia.hmove_x = TIA_NO_HMOVE;
	tia.motion_p0 = tia.motion_p1 = tia.motion_m0 = tia.motion_m1 = tia.motion_bl = 0;
	// All copies idle. The width must not stay at the 0 left by tia_init, because the copy code
	// divides by it.
	for (int k = 0; k < 4; k++)
	{
		tia.p0_copies[k].first_bit = tia.p1_copies[k].first_bit = 8;
		tia.p0_copies[k].pixel_width = tia.p1_copies[k].pixel_width = 1;
	}
	tia.nusiz_changed = 0;
	composition_stale = true;
}

// The positions the resets store: 2 - 15 for a missile or the ball reset
// after a late HMOVE, x + 5 for a player reset in a line's last cycle
// (x = 3 * 75 - 68). The drawing wraps them into the 160 pixels.
constexpr int32_t TIA_POS_MIN = 2 - 15;
constexpr int32_t TIA_POS_MAX = 3 * 75 - 68 + 5;

// The frame's start against the CPU's cycle count, and the point drawn to.
static void tia_check(running_machine *machine, void *)
{
	// the objects' positions, their motions a nibble, an HMOVE at a beam
	// position of a line or none
	for (int32_t pos : { tia.pos_p0, tia.pos_p1, tia.pos_m0, tia.pos_m1, tia.pos_bl })
		if (pos < TIA_POS_MIN || pos > TIA_POS_MAX)
			return state_refuse(machine, "the tia's object positions");
	for (int32_t motion : { tia.motion_p0, tia.motion_p1, tia.motion_m0, tia.motion_m1, tia.motion_bl })
		if (motion < 0 || motion > 15)
			return state_refuse(machine, "the tia's object motions");
	for (int32_t x : { tia.hmove_x, tia.hmove_prev_x })
		if (x != TIA_NO_HMOVE && (x < -68 || x > 227))
			return state_refuse(machine, "the tia's HMOVE position");
	// a player reset clips two lines, a missile reset delays by at most 4
	for (int32_t clip : { tia.wrap_clip_p0, tia.wrap_clip_p1 })
		if (clip < 0 || clip > 2)
			return state_refuse(machine, "the tia's wrap clips");
	for (int32_t delay : { tia.resm_delay_m0, tia.resm_delay_m1 })
		if (delay < 0 || delay > 4)
			return state_refuse(machine, "the tia's missile delays");
	const uint64_t now = cycles_now();
	if (now < tia.frame_start_cycle)
		return state_refuse(machine, "the tia's frame start");
	// an HMOVE late in a line draws to the start of the next
	if (tia.last_y < 0 || tia.last_y > line_now() + 1)
		return state_refuse(machine, "the tia's last line drawn");
	// a player copy's first bit shifts its graphics, its width divides
	for (const tia_copy_slot *slots : { tia.p0_copies, tia.p1_copies })
		for (int k = 0; k < 4; k++)
		{
			const tia_copy_slot &c = slots[k];
			// A first_bit from 8 up is merely idle, so larger values are accepted.
			if (c.first_bit < 0 || c.first_bit > 255 || (c.pixel_width != 1 && c.pixel_width != 2 && c.pixel_width != 4) ||
			    c.start_x < -160 || c.start_x > 320)
				return state_refuse(machine, "the tia's player copies");
		}
}

// Every value of the record but the routines, the machine and the frame
// buffers' pointers, by runs of one type, and the frame buffers' pixels.
static void tia_register_state(running_machine *machine)
{
	auto save = [machine](const char *name, void *data, size_t size, size_t count) {
		state_register_entry(machine, "tia_video", nullptr, 0, name, data, uint32_t(size), uint32_t(count), __FILE__,
		                     __LINE__);
	};
	// Counts the values between two members, so each saved run depends on its members lying next
	// to each other in the structure and having one size. Moving a member or changing its type
	// alters what is saved.
	auto count = [](const void *first, const void *end, size_t size) {
		return size_t(static_cast<const char *>(end) - static_cast<const char *>(first)) / size;
	};
	save("frame_start_cycle", &tia.frame_start_cycle, 8, 1);
	save("paddle_start_cycle", &tia.paddle_start_cycle, 8, 1);
	save("registers", &tia.VSYNC, 1, count(&tia.VSYNC, &tia.reflect_pf + 1, 1));
	save("positions", &tia.pos_p0, 4, count(&tia.pos_p0, &tia.hmove_prev_x + 1, 4));
	save("late_hm", &tia.late_hm_p0, 1, count(&tia.late_hm_p0, &tia.late_hm_bl + 1, 1));
	save("starts", &tia.start_p0, 1, count(&tia.start_p0, &tia.start_m1 + 1, 1));
	save("clips", &tia.wrap_clip_p0, 4, count(&tia.wrap_clip_p0, &tia.resm_delay_m1 + 1, 4));
	static_assert(sizeof(tia_copy_slot) == 4 * sizeof(int32_t), "a copy slot is four 32-bit values");
	save("copies", &tia.p0_copies[0], 4, count(&tia.p0_copies[0], &tia.p1_copies[4], 4));
	save("nusiz_changed", &tia.nusiz_changed, 1, 1);
	save("last", &tia.last_x, 4, count(&tia.last_x, &tia.last_y + 1, 4));
	save("draw_buffer", &tia.draw_buffer, 4, 1);
	// the frame being drawn is one of the pair (the third is the one shown)
	state_require_range(machine, tia.draw_buffer, 0, 1, "the tia's frame buffer");
	save("line_pixels", tia.line_pixels, 1, sizeof(tia.line_pixels));
	save("line_objects", tia.line_objects, 1, sizeof(tia.line_objects));
	save("latched_pairs", &latched_pairs, 2, 1);
	for (int i = 0; i < 3; i++)
		state_register_bitmap(machine, "tia_video", nullptr, uint32_t(i), "frame_buffer", tia.frame_buffers[i], __FILE__,
		                      __LINE__);
	state_register_check_callback(machine, tia_check, nullptr);
	// The set of objects present isn't saved, and without it latch_collisions could skip real
	// pairs. Composing again restores it.
	state_register_postload_callback(machine, [](running_machine *, void *) { composition_stale = true; }, nullptr);
}

void tia_video_start(running_machine *machine)
{
	running_device *screen = machine->primary_screen;
	const int width = video_screen_get_width(screen);
	// The renderer writes columns TIA_LEFT_COLUMN to TIA_LEFT_COLUMN + 159 with no check of its
	// own, so a narrower bitmap can't be allowed.
	if (width < TIA_LEFT_COLUMN + 160)
		throw_fatalerror("TIA: the screen must be at least %d pixels wide", TIA_LEFT_COLUMN + 160);
	const int height = video_screen_get_height(screen);
	tia.screen_height = uint16_t(height < TIA_FRAME_HEIGHT ? height : TIA_FRAME_HEIGHT);
	for (bitmap_t *&b : tia.frame_buffers)
	{
		b = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, width, int(TIA_FRAME_HEIGHT),
		                                  BITMAP_FORMAT_INDEXED16);
		bitmap_fill_rect(b, nullptr, 0);
	}
	// Must follow the loop above, as the frame buffers are registered by their pointers.
	tia_register_state(machine);
}

uint32_t tia_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	const int height = video_screen_get_height(screen);
	// The height is read afresh at each update, capped at the buffers' height and kept at 1 or
	// more, because the renderer takes rows modulo it.
	tia.screen_height = uint16_t(height < TIA_FRAME_HEIGHT ? (height > 0 ? height : 1) : TIA_FRAME_HEIGHT);
	if (tia.frame_buffers[2] != nullptr)
		bitmap_copy_flip_scroll(bitmap, tia.frame_buffers[2], 0, 0, 0, 0, cliprect);
	return 0;
}

/* ----- beam and inputs ----- */

int tia_current_line(address_space *space)
{
	take_space(space);
	return line_now();
}

uint8_t tia_paddle_r(address_space *space, int port)
{
	if (tia.callbacks.port_read == nullptr)
		return 0x80;
	// The port's value is a charging time in lines: with p = 100 the input reads 0x80 once more
	// than 7,600 cycles have passed since the last VBLANK write with bit 7 set. 0 counts as
	// charged already and 0xFFFF as never charged.
	const uint16_t p = tia.callbacks.port_read(space, offs_t(port), 0xFFFF);
	if (p == 0)
		return 0x80;
	if (p == 0xFFFF)
		return 0;
	take_space(space);
	return cycles_now() - tia.paddle_start_cycle > uint64_t(p) * 76 ? 0x80 : 0;
}

uint8_t tia_r(address_space *space, offs_t offset)
{
	take_space(space);
	uint8_t value = uint8_t(tia.callbacks.bus_read != nullptr ? tia.callbacks.bus_read(space, offset) : offset) & 0x3F;
	// Drawing is lazy and collisions are found while drawing, so the line is brought up to the
	// beam before a latch is read. Reads with bit 3 set don't need it.
	if (!(offset & 8))
		tia_render_to(current_x(), line_now());
	switch (offset & 0x0F)
	{
		case 0x0: case 0x1: case 0x2: case 0x3: case 0x4: case 0x5: case 0x6: case 0x7:
			value |= tia.collision[offset & 7];
			break;
		case 0x8: case 0x9: case 0xA: case 0xB:
			value |= tia_paddle_r(space, int((offset & 0x0F) - 8));
			break;
		case 0xC: case 0xD:
		{
			const int port = int(offset & 0x0F) - 8;
			uint8_t b = 0x80;
			if (tia.callbacks.port_read != nullptr)
				b = uint8_t(tia.callbacks.port_read(space, offs_t(port), 0xFFFF) & 0x80);
			// With bit 6 of VBLANK set, a low input is held: the AND keeps the result 0 after the
			// input goes high again. Without it the latch follows the input.
			uint8_t &latch = port == 4 ? tia.inpt4_latch : tia.inpt5_latch;
			if (tia.VBLANK & 0x40)
				b &= latch;
			latch = b;
			value |= b;
			break;
		}
		default:
			break;
	}
	return value;
}

void tia_w(address_space *space, offs_t offset, uint8_t data)
{
	take_space(space);
	offset &= 0x3F;
	const int c = cycle_in_line();
	const int y = line_now();
	const int x = 3 * c - 68;
	const int latency = latency_of(offset);
	if (latency >= 0)
	{
		// A playfield change takes effect on a block boundary. At cycle 30, x is 22; 23 rounded
		// down to a multiple of 4 is 20, and the latency of 4 makes it 24.
		const int at = (offset >= 0x0D && offset <= 0x0F) ? ((3 * c - 67) & ~3) : x;
		tia_render_to(at + latency, y);
	}
	// Whatever the handler changes is seen by the renders it makes and by the next.
	const bool shapes_line = latency >= 0 && offset != 0x00 && offset != 0x02 && offset != 0x03 && offset < 0x2C;
	// Set both before and after the handler. The first lets a render inside the handler see the
	// change; the second is needed because that render clears the flag and the handler may go on
	// to change more.
	if (shapes_line)
		composition_stale = true;
	switch (offset)
	{
		case 0x00:
			// Only the change of bit 1 from 0 to 1 starts a frame, so repeated writes while it is
			// set do nothing more.
			if ((data & 2) && !(tia.VSYNC & 2))
				new_frame(space);
			tia.VSYNC = data;
			break;
		case 0x01:
			if (data & 0x80)
				tia.paddle_start_cycle = cycles_now();
			// Looks at the old value, before the new one is stored: the write that turns latching
			// on therefore starts with both latches high.
			if (!(tia.VBLANK & 0x40))
				tia.inpt4_latch = tia.inpt5_latch = 0x80;
			tia.VBLANK = data;
			break;
		case 0x02:
		{
			// Uses up the rest of the line: 70 cycles in, the adjustment is -6. At cycle 0 the
			// line has just begun and there is nothing to wait for.
			const int32_t cc = int32_t(uint32_t(cycles_now()) - uint32_t(tia.frame_start_cycle)) % 76;
			if (cc != 0)
				cpu_adjust_remaining_cycles(tia_cpu, cc - 76);
			break;
		}
		case 0x03: break;
		case 0x04:
			// Only the copy bits need the slots reworked. A change of missile width reaches the
			// screen through the recomposition alone.
			if ((data & 7) != (tia.NUSIZ0 & 7))
				change_copies(0, data, x, y);
			tia.NUSIZ0 = data;
			break;
		case 0x05:
			if ((data & 7) != (tia.NUSIZ1 & 7))
				change_copies(1, data, x, y);
			tia.NUSIZ1 = data;
			break;
		case 0x06: tia.COLUP0 = data; break;
		case 0x07: tia.COLUP1 = data; break;
		case 0x08: tia.COLUPF = data; break;
		case 0x09: tia.COLUBK = data; break;
		case 0x0A:
			tia.CTRLPF = data;
			// Before the middle of the screen the right half is still to come and takes the new
			// setting; later it has to wait for line_start.
			if (x < 80)
				tia.reflect_pf = data & 1;
			break;
		case 0x0B: tia.REFP0 = data; break;
		case 0x0C: tia.REFP1 = data; break;
		case 0x0D: tia.PF0 = data; break;
		case 0x0E: tia.PF1 = data; break;
		case 0x0F: tia.PF2 = data; break;
		case 0x10: reset_player(0, x); break;
		case 0x11: reset_player(1, x); break;
		case 0x12: reset_missile(0, x); break;
		case 0x13: reset_missile(1, x); break;
		case 0x14: reset_ball(x); break;
		case 0x15: case 0x16: case 0x17: case 0x18: case 0x19: case 0x1A:
			if (!tia_sound_looked_up && tia.machine != nullptr)
			{
				tia_sound = machine_find_device(tia.machine, "tia");
				tia_sound_looked_up = true;
			}
			if (tia_sound != nullptr)
				tia_sound_w(tia_sound, offset, data);
			break;
		// Each graphics write saves the other player's current byte for the vertical delay, and a
		// GRP1 write saves the ball's enable as well. The old values must be taken before the new
		// byte is stored.
		case 0x1B: tia.old_grp1 = tia.GRP1; tia.GRP0 = data; break;
		case 0x1C: tia.old_grp0 = tia.GRP0; tia.old_enabl = tia.ENABL; tia.GRP1 = data; break;
		case 0x1D: tia.ENAM0 = data; break;
		case 0x1E: tia.ENAM1 = data; break;
		case 0x1F: tia.ENABL = data; break;
		case 0x20: case 0x21: case 0x22: case 0x23: case 0x24:
			hm_write(int(offset - 0x20), data, x);
			break;
		case 0x25: tia.VDELP0 = data; break;
		case 0x26: tia.VDELP1 = data; break;
		case 0x27: tia.VDELBL = data; break;
		case 0x28: missile_to_player(0, data); break;
		case 0x29: missile_to_player(1, data); break;
		case 0x2A: hmove(x, c); break;
		case 0x2B:
			// Clearing goes through hm_write like any other write, so it also alters the motion of
			// an HMOVE still under way.
			for (int o = 0; o < 5; o++)
				hm_write(o, 0, x);
			break;
		case 0x2C:
			std::memset(tia.collision, 0, sizeof(tia.collision));
			// Must be cleared together with the registers, or the pairs seen before would be taken
			// as latched and not reported again.
			latched_pairs = 0;
			break;
		default: break;
	}
	if (shapes_line)
		composition_stale = true;
}

/* ----- renderer ----- */

void tia_player_copies_setup()
{
	for (int n = 0; n < 2; n++)
	{
		const copies_row &row = copies_table[(n == 0 ? tia.NUSIZ0 : tia.NUSIZ1) & 7];
		tia_copy_slot *slots = n == 0 ? tia.p0_copies : tia.p1_copies;
		const int pos = n == 0 ? tia.pos_p0 : tia.pos_p1;
		const int wide = row.width > 1 ? 1 : 0;
		// Slot 0 is the main copy, left idle on the line of a player reset. Copies wider than one
		// pixel per bit start one pixel later.
		if (n == 0 ? tia.start_p0 : tia.start_p1)
		{
			slots[0].pixel_width = row.width;
			slots[0].first_bit = 0;
			slots[0].start_x = pos + wide;
			slots[0].wrap_clip = n == 0 ? tia.wrap_clip_p0 : tia.wrap_clip_p1;
		}
		else
			slots[0].first_bit = 8;
		// The table has at most three copies, so slot 3 ends up idle here. It is the spare for a
		// line on which a partly drawn copy runs beside new ones.
		for (int k = 1; k < 4; k++)
		{
			if (row.copies > k)
			{
				slots[k].pixel_width = row.width;
				slots[k].wrap_clip = 0;
				slots[k].first_bit = 0;
				slots[k].start_x = (pos + wide + k * (row.width + row.gap) * 8) % 160;
			}
			else
				slots[k].first_bit = 8;
		}
	}
}

namespace {

// Nothing but a late HMOVE's motion changes the line from here on.
inline bool line_settled()
{
	// Names each change line_start could still make except the late motion. A new kind of pending
	// change there must be added here, or tia_render_to could skip lines that differ.
	return tia.hmove_x == TIA_NO_HMOVE && tia.start_p0 && tia.start_p1 && tia.start_m0 && tia.start_m1 &&
	       !tia.wrap_clip_p0 && !tia.wrap_clip_p1 && !tia.nusiz_changed && !tia.resm_delay_m0 && !tia.resm_delay_m1 &&
	       tia.reflect_pf == (tia.CTRLPF & 1);
}

} // namespace

// Settled lines repeat every 160 (the late motion, 17 pixels a line, comes
// round) and the rows of both frames every two frames: after three frames
// and 160 lines of them, whole periods of both are passed over, which leave
// the frames, the collisions and the positions as they were. A frame of
// minutes without a register write costs a few frames' work.
void tia_render_to(int tx, int ty)
{
	// Draws only forward: a point already reached on the same line costs nothing.
	if (tia.last_y >= ty && tia.last_x >= tx)
		return;
	if (composition_stale)
		compose(false);
	const int height = tia.screen_height > 0 ? tia.screen_height : 1;
	int settled = 0;
	for (int y = tia.last_y; y <= ty; y++)
	{
		// Picks up where the last call stopped. A negative last_x is a point in the blank, so the
		// line then begins at column 0.
		const int x1 = (y == tia.last_y && tia.last_x >= 0) ? tia.last_x : 0;
		const int x2 = (y == ty && tx <= 160) ? tx : 160;
		if (x1 < x2)
		{
			// After an HMOVE the first eight columns are black, but the objects beneath them still
			// collide, so the search starts at 0.
			const int cx = (x1 == 8 && tia.hmove_x != TIA_NO_HMOVE) ? 0 : x1;
			latch_collisions(cx, x2);
			bitmap_t *buffer = tia.frame_buffers[tia.draw_buffer];
			if (buffer != nullptr)
			{
				// Without a VSYNC the beam runs on past the last row, and the lines wrap round to
				// the top of the buffer.
				uint16_t *row = bitmap_addr16(buffer, y % height, TIA_LEFT_COLUMN);
				for (int x = x1; x < x2; x++)
					row[x] = tia.line_pixels[x];
			}
		}
		// a row already drawn to its end was completed by an earlier call
		if (x1 < x2 && x2 == 160 && y % height == height - 1)
		{
			blend_frame();
			tia.draw_buffer ^= 1;
		}
		// Runs once for each line left behind and not for the line the call ends on, as its
		// changes belong to the line that follows.
		if (y < ty && line_start())
			compose(true);
		settled = (x1 == 0 && x2 == 160 && line_settled()) ? settled + 1 : 0;
		if (settled >= 3 * height + 160)
		{
			// For a height of 262 this is lcm(160, 524) = 20,960 lines, skipped only after 3 * 262
			// + 160 = 946 settled lines in a row. The division keeps y below ty, so the last lines
			// are still drawn in the normal way.
			const int period = std::lcm(160, 2 * height);
			if (ty - 1 - y >= period)
				y += (ty - 1 - y) / period * period;
		}
	}
	tia.last_x = tx;
	tia.last_y = ty;
}

/* ----- palettes ----- */

namespace {

struct colour_pair { double a, b; };

constexpr colour_pair ntsc_iq[16] = {
	{ 0.000, 0.000 }, { 0.144, -0.189 }, { 0.231, -0.081 }, { 0.243, 0.032 },
	{ 0.217, 0.121 }, { 0.117, 0.216 }, { 0.021, 0.233 }, { -0.066, 0.196 },
	{ -0.139, 0.134 }, { -0.182, 0.062 }, { -0.175, -0.022 }, { -0.136, -0.100 },
	{ -0.069, -0.150 }, { 0.005, -0.159 }, { 0.071, -0.125 }, { 0.124, -0.089 },
};

// Hues 0, 1, 14 and 15 have no colour part, so tia_palette_colour gives grey for them.
constexpr colour_pair pal_uv[16] = {
	{ 0.000, 0.000 }, { 0.000, 0.000 }, { -0.222, 0.032 }, { -0.199, -0.027 },
	{ -0.173, 0.117 }, { -0.156, -0.197 }, { -0.094, 0.200 }, { -0.071, -0.229 },
	{ 0.070, 0.222 }, { 0.069, -0.204 }, { 0.177, 0.134 }, { 0.163, -0.130 },
	{ 0.219, 0.053 }, { 0.259, -0.042 }, { 0.000, 0.000 }, { 0.000, 0.000 },
};

uint32_t component(double c, double exponent)
{
	// A negative base with a fractional power is not a number, so this test has to come before
	// pow. Results above 1 are capped at 255, and the rest are rounded to the nearest value.
	if (c < 0)
		return 0;
	const double r = std::pow(c, exponent);
	if (r > 1)
		return 255;
	return uint32_t(255 * r + 0.5);
}

} // namespace

double tia_palette_exponent(bool pal) { return pal ? 1.2 : 0.9; }

uint32_t tia_palette_colour(bool pal, int hue, double y)
{
	double r, g, b;
	if (pal)
	{
		const double u = pal_uv[hue & 15].a, v = pal_uv[hue & 15].b;
		r = y + 1.403 * v, g = y - 0.344 * u - 0.714 * v, b = y + 1.77 * u;
	}
	else
	{
		const double in = ntsc_iq[hue & 15].a, q = ntsc_iq[hue & 15].b;
		r = y + 0.956 * in + 0.621 * q, g = y - 0.272 * in - 0.647 * q, b = y - 1.106 * in + 1.703 * q;
	}
	const double exponent = tia_palette_exponent(pal);
	return component(r, exponent) << 16 | component(g, exponent) << 8 | component(b, exponent);
}

namespace {

void set_base_colours(running_machine *machine, bool pal)
{
	// The index is 8 * hue + luminance, which is a colour register shifted right by one: 0x1E
	// gives 15, hue 1 at full luminance.
	for (int i = 0; i < 16; i++)
		for (int j = 0; j < 8; j++)
			palette_set_entry_color(machine->palette, uint32_t(8 * i + j), 0xFF000000u | tia_palette_colour(pal, i, j / 7.0));
	// The mixtures are computed from the 128 entries just set, so this has to come last.
	tia_palette_blend_extend(machine);
}

} // namespace

void tia_palette_ntsc_init(running_machine *machine, const uint8_t *) { set_base_colours(machine, false); }
void tia_palette_pal_init(running_machine *machine, const uint8_t *) { set_base_colours(machine, true); }

void tia_palette_blend_extend(running_machine *machine)
{
	// Fills entries 128 to 16,511 with the mean of each ordered pair, in the layout blend_frame
	// uses for its indexes. The palette needs room for 16,512 entries. Halves are rounded down:
	// 255 and 0 give 127.
	for (uint32_t i = 0; i < 128; i++)
	{
		const rgb_t a = palette_get_entry_color(machine->palette, i);
		for (uint32_t j = 0; j < 128; j++)
		{
			const rgb_t b = palette_get_entry_color(machine->palette, j);
			const uint32_t r = (((a >> 16) & 0xFF) + ((b >> 16) & 0xFF)) >> 1;
			const uint32_t g = (((a >> 8) & 0xFF) + ((b >> 8) & 0xFF)) >> 1;
			const uint32_t bl = ((a & 0xFF) + (b & 0xFF)) >> 1;
			palette_set_entry_color(machine->palette, (i + 1) * 128 + j, 0xFF000000u | r << 16 | g << 8 | bl);
		}
	}
}
