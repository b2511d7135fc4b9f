// pokemini.cpp - the Pokemon Mini's hardware registers, timers, interrupt
// resolver, picture processor and cartridge loader.
//
// Register groups of the three programmable timers (n = 1, 2, 3):
//
//   scale S        18 1A 1C   bits 2-0 low prescaler, 3 low on, 6-4 high, 7 high on
//   oscillator O   19 1B 1D   bit 0 low half's oscillator, bit 1 high half's
//   control CL     30 38 48   bit 1 reload low, 2 run low, 7 16-bit mode
//   control CH     31 39 49   bit 1 reload high, 2 run high
//   preset         32 3A 4A (low) 33 3B 4B (high); pivot 4C/4D (timer 3)
//   count          36 3E 4E (low) 37 3F 4F (high), read-only
//
// 0x19 bits 4 and 5 switch the two oscillators on for every timer.
#include "drux/drivers/pokemini.h"

#include "drux/image.h"
#include "emu/cpu/minx/minx.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine/i2cmem.h"
#include "emu/romload.h"
#include "emu/sound/speaker.h"
#include "emu/video/generic.h"
#include "lib/util/bitmap.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t CART_START = 0x2100;
constexpr uint32_t CART_END = 0x200000;   // "maincpu"
constexpr int PRC_PERIOD = 856;          // CPU cycles per picture-processor step

// One programmable timer's registers.
struct timer_regs
{
	uint8_t scale, osc, cl, ch, preset_lo, preset_hi, count_lo, count_hi;
	emu_timer *pokemini_state::*lo;
	emu_timer *pokemini_state::*hi;
};

const timer_regs timers[3] = {
	{ 0x18, 0x19, 0x30, 0x31, 0x32, 0x33, 0x36, 0x37, &pokemini_state::timer1, &pokemini_state::timer1_hi },
	{ 0x1a, 0x1b, 0x38, 0x39, 0x3a, 0x3b, 0x3e, 0x3f, &pokemini_state::timer2, &pokemini_state::timer2_hi },
	{ 0x1c, 0x1d, 0x48, 0x49, 0x4a, 0x4b, 0x4e, 0x4f, &pokemini_state::timer3, &pokemini_state::timer3_hi },
};

// Prescaler periods in CPU cycles, by the oscillator select bit.
const uint32_t periods_osc1[8] = { 128, 256, 512, 1024, 2048, 4096, 8192, 16384 };
const uint32_t periods_osc0[8] = { 2, 8, 32, 64, 128, 256, 1024, 4096 };

running_device *maincpu(running_machine *machine) { return machine_find_device(machine, "maincpu"); }

unsigned pc_of(running_machine *machine)
{
	return unsigned(device_get_info_int(maincpu(machine), CPUINFO_REGISTER + REG_GENPC));
}

/* ----- interrupts ----- */

struct irq_group
{
	uint8_t priority_reg, priority_shift, enable_reg, active_reg;
	uint8_t first_bit, last_bit;          // sources, the later wins
	// Must hold last_bit - first_bit + 1 entries, as check_irqs indexes it by bit: in the 2-5
	// group, active bit 4 takes entry 2, vector 12.
	const uint8_t *vectors;               // by bit - first_bit
};

const uint8_t prc_vectors[] = { 4, 3 };
const uint8_t timer2_vectors[] = { 6, 5 };
const uint8_t timer1_vectors[] = { 8, 7 };
const uint8_t timer3_vectors[] = { 10, 9 };
const uint8_t hz256_vectors[] = { 14, 13, 12, 11 };
const uint8_t group22_vectors[] = { 16, 15 };
const uint8_t group21b_vectors[] = { 20, 19 };
const uint8_t keypad_vectors[] = { 28, 27, 26, 25, 24, 23, 22, 21 };
const uint8_t group21a_vectors[] = { 31, 30, 29 };

// Order matters between groups set to the same level: the first one here with a pending source
// gives that level its vector. With timers 1 and 2 both at level 2, timer 2 goes first.
const irq_group irq_groups[] = {
	{ 0x20, 6, 0x23, 0x27, 6, 7, prc_vectors },
	{ 0x20, 4, 0x23, 0x27, 4, 5, timer2_vectors },
	{ 0x20, 2, 0x23, 0x27, 2, 3, timer1_vectors },
	{ 0x20, 0, 0x23, 0x27, 0, 1, timer3_vectors },
	{ 0x21, 6, 0x24, 0x28, 2, 5, hz256_vectors },
	{ 0x22, 0, 0x26, 0x2a, 6, 7, group22_vectors },
	{ 0x21, 4, 0x24, 0x28, 0, 1, group21b_vectors },
	{ 0x21, 2, 0x25, 0x29, 0, 7, keypad_vectors },
	{ 0x21, 0, 0x26, 0x2a, 0, 2, group21a_vectors },
};

// The vector of the highest priority level that has a pending source;
// line 0 follows it.
void check_irqs(running_machine *machine)
{
	pokemini_state &st = pokemini_get_state(machine);
	// -1 is nonzero, so the test below skips level 0 groups as if their slot were taken, and the
	// final search stops at level 1.
	int vector_at[4] = { -1, 0, 0, 0 };   // level 0 never fires
	for (const irq_group &g : irq_groups)
	{
		// Each priority register packs 2-bit levels: 0x90 in 0x20 puts the picture processor at
		// level 2 and timer 2 at level 1.
		const int level = (st.pm_reg[g.priority_reg] >> g.priority_shift) & 3;
		if (vector_at[level] != 0)
			continue;
		const uint8_t pending = uint8_t(st.pm_reg[g.enable_reg] & st.pm_reg[g.active_reg]);
		for (int bit = g.last_bit; bit >= g.first_bit; bit--)
			if (pending & (1 << bit))
			{
				vector_at[level] = g.vectors[bit - g.first_bit];
				break;
			}
	}
	int vector = 0;
	for (int level = 3; level >= 1 && vector == 0; level--)
		vector = vector_at[level];
	const int32_t asserted = vector != 0 ? 1 : 0;
	if (asserted == st.irq_asserted && (!asserted || vector == st.irq_vector))
		return;
	st.irq_asserted = asserted;
	st.irq_vector = vector;
	cpu_queue_input_line_vector(maincpu(machine), 0, asserted ? ASSERT_LINE : CLEAR_LINE, vector);
}

/* ----- timers ----- */

void update_sound(running_machine *machine)
{
	if (running_device *speaker = machine_find_device(machine, "speaker"))
		speaker_level_w(speaker, 0);
}

bool osc_on(const pokemini_state &st, int select)
{
	return select ? (st.pm_reg[0x19] & 0x10) != 0 : (st.pm_reg[0x19] & 0x20) != 0;
}

// The run rule of a half (with the control values given).
bool runs_lo(const pokemini_state &st, const timer_regs &t, uint8_t cl)
{
	return (st.pm_reg[t.scale] & 0x08) && (cl & 0x04) && osc_on(st, st.pm_reg[t.osc] & 1);
}

bool runs_hi(const pokemini_state &st, const timer_regs &t, uint8_t cl, uint8_t ch)
{
	// In 16-bit mode the high half must not run by itself: the low half's callback already borrows
	// from its count.
	return (st.pm_reg[t.scale] & 0x80) && (ch & 0x04) && osc_on(st, (st.pm_reg[t.osc] >> 1) & 1) && !(cl & 0x80);
}

attotime half_period(running_machine *machine, int select, int prescaler)
{
	// Callers pass the scale byte or its upper nibble, and the mask drops the on bit. Scale 0x0B
	// gives index 3 for the low half: 64 cycles with select 0, 1024 with select 1.
	return cpu_cycles_to_attotime(maincpu(machine), (select ? periods_osc1 : periods_osc0)[prescaler & 7]);
}

// A half armed with its period, the first expiry at once.
void arm_lo(running_machine *machine, const timer_regs &t)
{
	pokemini_state &st = pokemini_get_state(machine);
	// Select and prescaler come from pm_reg, so a register write must store its value before
	// calling this. The run bits are not looked at here; the caller sets the enable afterwards.
	timer_arm(st.*t.lo, attotime_zero, 0, half_period(machine, st.pm_reg[t.osc] & 1, st.pm_reg[t.scale]));
}

void arm_hi(running_machine *machine, const timer_regs &t)
{
	pokemini_state &st = pokemini_get_state(machine);
	timer_arm(st.*t.hi, attotime_zero, 0, half_period(machine, (st.pm_reg[t.osc] >> 1) & 1, st.pm_reg[t.scale] >> 4));
}

void run_lo(pokemini_state &st, const timer_regs &t)
{
	timer_set_enabled(st.*t.lo, runs_lo(st, t, st.pm_reg[t.cl]));
}

void run_hi(pokemini_state &st, const timer_regs &t)
{
	timer_set_enabled(st.*t.hi, runs_hi(st, t, st.pm_reg[t.cl], st.pm_reg[t.ch]));
}

// A count steps down; true when it passed from 0 to 0xFF.
bool count_down(uint8_t &count)
{
	// The test sees the value before the step, so a preset of 3 lasts four steps in 8-bit mode: 2,
	// 1, 0, then the wrap, which the caller replaces with the preset.
	return count-- == 0;
}

void set_active(running_machine *machine, int reg, uint8_t bits)
{
	pokemini_state &st = pokemini_get_state(machine);
	st.pm_reg[reg] |= bits;
	check_irqs(machine);
}

// Timers 1 and 2: the low half's step; bits: the 8-bit and 16-bit flags.
void programmable_lo(running_machine *machine, const timer_regs &t, uint8_t flag8, uint8_t flag16)
{
	pokemini_state &st = pokemini_get_state(machine);
	if (!count_down(st.pm_reg[t.count_lo]))
		return;
	// In 16-bit mode a wrapped low byte stays at 0xFF and borrows from the high byte: 0x0100
	// becomes 0x00FF. Only a step from 0x0000 wraps both, raises the flag and reloads the pair.
	if (st.pm_reg[t.cl] & 0x80)
	{
		if (count_down(st.pm_reg[t.count_hi]))
		{
			set_active(machine, 0x27, flag16);
			st.pm_reg[t.count_lo] = st.pm_reg[t.preset_lo];
			st.pm_reg[t.count_hi] = st.pm_reg[t.preset_hi];
		}
	}
	else
	{
		set_active(machine, 0x27, flag8);
		st.pm_reg[t.count_lo] = st.pm_reg[t.preset_lo];
	}
}

void programmable_hi(running_machine *machine, const timer_regs &t, uint8_t flag)
{
	pokemini_state &st = pokemini_get_state(machine);
	if (count_down(st.pm_reg[t.count_hi]))
	{
		set_active(machine, 0x27, flag);
		st.pm_reg[t.count_hi] = st.pm_reg[t.preset_hi];
	}
}

TIMER_CALLBACK(pokemini_timer1_callback) { (void)ptr; (void)param; programmable_lo(machine, timers[0], 0x04, 0x08); }
TIMER_CALLBACK(pokemini_timer1_hi_callback) { (void)ptr; (void)param; programmable_hi(machine, timers[0], 0x08); }
TIMER_CALLBACK(pokemini_timer2_callback) { (void)ptr; (void)param; programmable_lo(machine, timers[1], 0x10, 0x20); }
TIMER_CALLBACK(pokemini_timer2_hi_callback) { (void)ptr; (void)param; programmable_hi(machine, timers[1], 0x20); }

TIMER_CALLBACK(pokemini_timer3_callback)
{
	(void)ptr;
	(void)param;
	pokemini_state &st = pokemini_get_state(machine);
	const timer_regs &t = timers[2];
	if (count_down(st.pm_reg[t.count_lo]))
	{
		if (st.pm_reg[t.cl] & 0x80)
		{
			if (count_down(st.pm_reg[t.count_hi]))
			{
				set_active(machine, 0x27, 0x02);
				st.pm_reg[t.count_lo] = st.pm_reg[t.preset_lo];
				st.pm_reg[t.count_hi] = st.pm_reg[t.preset_hi];
			}
		}
		else
			st.pm_reg[t.count_lo] = st.pm_reg[t.preset_lo];
	}
	// The pivot is compared on each step, after a possible reload, so a preset equal to the pivot
	// matches on the step that reloads it. Both bytes must match here; in 8-bit mode the high
	// half's callback compares its own byte with 0x4d alone.
	if (st.pm_reg[t.cl] & 0x80)
	{
		if (st.pm_reg[t.count_lo] == st.pm_reg[0x4c] && st.pm_reg[t.count_hi] == st.pm_reg[0x4d])
			set_active(machine, 0x27, 0x01);
		update_sound(machine);
	}
}

TIMER_CALLBACK(pokemini_timer3_hi_callback)
{
	(void)ptr;
	(void)param;
	pokemini_state &st = pokemini_get_state(machine);
	const timer_regs &t = timers[2];
	if (count_down(st.pm_reg[t.count_hi]))
	{
		set_active(machine, 0x27, 0x02);
		st.pm_reg[t.count_hi] = st.pm_reg[t.preset_hi];
	}
	if (!(st.pm_reg[t.cl] & 0x80))
	{
		if (st.pm_reg[t.count_hi] == st.pm_reg[0x4d])
			set_active(machine, 0x27, 0x01);
		update_sound(machine);
	}
}

TIMER_CALLBACK(pokemini_seconds_timer_callback)
{
	(void)ptr;
	(void)param;
	pokemini_state &st = pokemini_get_state(machine);
	if (!(st.pm_reg[0x08] & 0x01))
		return;
	// A 24-bit count with its low byte in 0x09. The short circuit carries only when a byte wraps:
	// FF 00 00 becomes 00 01 00.
	if (++st.pm_reg[0x09] == 0 && ++st.pm_reg[0x0a] == 0)
		++st.pm_reg[0x0b];
}

TIMER_CALLBACK(pokemini_256hz_timer_callback)
{
	(void)ptr;
	(void)param;
	pokemini_state &st = pokemini_get_state(machine);
	if (!(st.pm_reg[0x40] & 0x01))
		return;
	const uint8_t v = ++st.pm_reg[0x41];
	uint8_t bits = 0;
	// The flags fall on multiples of 8, 32, 128 and 256 steps, which is 32, 8, 2 and 1 times a
	// second. At v = 0x20 bits 5 and 4 rise together; at the wrap to 0 all four do.
	if ((v & 0x07) == 0)
		bits |= 0x20;
	if ((v & 0x1f) == 0)
		bits |= 0x10;
	if ((v & 0x7f) == 0)
		bits |= 0x08;
	if (v == 0)
		bits |= 0x04;
	if (bits != 0)
		set_active(machine, 0x28, bits);
}

/* ----- the picture processor ----- */

void set_pixel(uint8_t *frame, int x, int y, bool on)
{
	// A byte is a column of eight pixels with bit 0 on top, and 96 bytes make a page: x 10, y 20
	// is byte 202, bit 4.
	uint8_t &b = frame[(y >> 3) * 96 + x];
	const uint8_t bit = uint8_t(1 << (y & 7));
	b = uint8_t(on ? (b | bit) : (b & ~bit));
}

void prc_draw(running_machine *machine, pokemini_state &st)
{
	address_space *space = device_get_space(maincpu(machine), ADDRESS_SPACE_PROGRAM);
	// This RAM holds the frame itself, 768 bytes, then 24 sprite entries of 4 bytes at 0x300 and
	// the tile map at 0x360. Drawing therefore changes bytes in the CPU's own memory region.
	uint8_t *ram = memory_region_base(machine, "maincpu") + 0x1000;

	if (st.prc_map_enabled)
		for (int page = 0; page < 8; page++)
			for (int col = 0; col < 12; col++)
			{
				// Only the top left 12 by 8 tiles of the map are drawn; the map width is just the
				// stride between rows. They cover the whole frame, so sprites must come after.
				const uint8_t tile = ram[0x360 + page * st.prc_map_width + col];
				for (int i = 0; i < 8; i++)
					ram[page * 96 + col * 8 + i] =
					    memory_read_byte_8le(space, (st.prc_map_tiles + tile * 8 + i) & 0xffffff);
			}

	// Goes from entry 23 down to 0, so where sprites overlap the lowest entry ends up on top.
	if (st.prc_sprites_enabled)
		for (int entry = 23; entry >= 0; entry--)
		{
			const uint8_t *spr = ram + 0x300 + entry * 4;
			const uint8_t flags = spr[3];
			if (!(flags & 0x08))
				continue;
			// A stored position of 16 is the screen's left or top edge, and smaller ones begin
			// outside it. The range tests below keep set_pixel inside the 96 by 64 frame.
			const int x0 = (spr[0] & 0x7f) - 16, y0 = (spr[1] & 0x7f) - 16;
			const uint32_t base = st.prc_sprite_tiles + spr[2] * 64;
			uint8_t bytes[64];
			for (int i = 0; i < 64; i++)
				bytes[i] = memory_read_byte_8le(space, (base + uint32_t(i)) & 0xffffff);
			for (int k = 0; k < 16; k++)
			{
				const int x = x0 + k;
				if (x < 0 || x > 95)
					continue;
				const int col = (flags & 0x01) ? 15 - k : k;
				const int q = col & 7, h = col >= 8 ? 32 : 0;
				// Each 32-byte half holds 8 mask bytes for the top, 8 for the bottom, then data in
				// the same order. A set mask bit is transparent, hence the inversion. With
				// horizontal flip, k = 0 uses column 15: mask bytes 39 and 47, data bytes 55 and
				// 63.
				const uint16_t mask = uint16_t(~(bytes[h + 8 + q] << 8 | bytes[h + q]));
				uint16_t data = uint16_t(bytes[h + 24 + q] << 8 | bytes[h + 16 + q]);
				if (flags & 0x04)
					data = uint16_t(~data);
				for (int r = 0; r < 16; r++)
				{
					const int y = y0 + r;
					if (y < 0 || y > 63)
						continue;
					const int bit = (flags & 0x02) ? 15 - r : r;
					if ((mask >> bit) & 1)
						set_pixel(ram, x, y, (data >> bit) & 1);
				}
			}
		}

	set_active(machine, 0x27, 0x40);

	if (st.prc_copy_enabled)
	{
		bitmap_t *bitmap = machine->generic.tmpbitmap;
		for (int y = 0; y < 64; y++)
		{
			uint16_t *row = bitmap_addr16(bitmap, y, 0);
			for (int x = 0; x < 96; x++)
				row[x] = ((ram[(y >> 3) * 96 + x] >> (y & 7)) & 1) ? 3 : 0;
		}
		set_active(machine, 0x27, 0x80);
	}
}

TIMER_CALLBACK(pokemini_prc_counter_callback)
{
	(void)ptr;
	(void)param;
	pokemini_state &st = pokemini_get_state(machine);
	if (++st.prc_counter > 65)
	{
		st.prc_counter = 0;
		st.prc_frame_count++;
		return;
	}
	// Draws at step 24 once enough frames have been counted. With rate 3 the count reaches 3 after
	// three wraps and the draw resets it, so every third frame is drawn.
	if (st.prc_counter == 24 && st.prc_frame_count >= st.prc_frame_rate)
	{
		st.prc_frame_count = 0;
		prc_draw(machine, st);
	}
	// Inputs that read 0 latch their bits in 0x29, where they stay until the program writes 1 to
	// them.
	st.pm_reg[0x29] |= uint8_t(~input_port_read(machine, "INPUTS"));
}

/* ----- register writes ----- */

// 0x19: timer 1's re-armed halves, then every half's enable.
void write_osc_enable(running_machine *machine, uint8_t data)
{
	pokemini_state &st = pokemini_get_state(machine);
	const uint8_t changed = uint8_t(st.pm_reg[0x19] ^ data);
	// Stored before the calls below, because arm_lo, arm_hi and osc_on read 0x19 back from pm_reg.
	st.pm_reg[0x19] = data;
	if (changed & 0x01)
		arm_lo(machine, timers[0]);
	if (changed & 0x02)
		arm_hi(machine, timers[0]);
	for (const timer_regs &t : timers)
	{
		if (data & 0x20)
		{
			timer_set_enabled(st.*t.lo, !(st.pm_reg[t.osc] & 1) && runs_lo(st, t, st.pm_reg[t.cl]));
			timer_set_enabled(st.*t.hi, !(st.pm_reg[t.osc] & 2) && runs_hi(st, t, st.pm_reg[t.cl], st.pm_reg[t.ch]));
		}
		else
		{
			timer_set_enabled(st.*t.lo, 0);
			timer_set_enabled(st.*t.hi, 0);
		}
		if ((data & 0x10) && (st.pm_reg[t.scale] & 0x08) && (st.pm_reg[t.osc] & 1))
			timer_set_enabled(st.*t.lo, 1);
	}
}

// A control write's bit 1: the count from its preset; the value to store.
uint8_t reload(pokemini_state &st, uint8_t data, uint8_t count, uint8_t preset)
{
	if (data & 0x02)
		st.pm_reg[count] = st.pm_reg[preset];
	// Bit 1 acts once and is not stored, so a program that reads the register, changes another bit
	// and writes it back does not reload the count again.
	return uint8_t(data & ~0x02);
}

const timer_regs *timer_of(offs_t offset)
{
	for (const timer_regs &t : timers)
		if (offset == t.scale || offset == t.osc || offset == t.cl || offset == t.ch)
			return &t;
	return nullptr;
}

} // namespace

pokemini_state &pokemini_get_state(running_machine *machine)
{
	return *static_cast<pokemini_state *>(machine->driver_data);
}

uint8_t pokemini_hwreg_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	pokemini_state &st = pokemini_get_state(machine);
	offset &= 0xff;
	switch (offset)
	{
		case 0x52: return uint8_t(input_port_read(machine, "INPUTS"));
		case 0x61:
		{
			// Bits 2 and 3 obey the direction bits in 0x60. As inputs, bit 2 comes from the I2C
			// memory's data line and bit 3 reads 0; as outputs, both return the value last
			// written.
			uint8_t v = st.pm_reg[0x61];
			if (!(st.pm_reg[0x60] & 0x04))
				v = uint8_t((v & ~0x04) | (i2cmem_read(machine, 0, I2CMEM_SDA) ? 0x04 : 0));
			if (!(st.pm_reg[0x60] & 0x08))
				v &= uint8_t(~0x08);
			return v;
		}
		// The upper nibble is the live frame count, cut to 4 bits by the cast: count 2 over a
		// stored 0x05 reads 0x25.
		case 0x81: return uint8_t((st.pm_reg[0x81] & 0x0f) | (st.prc_frame_count << 4));
		case 0x8a: return st.prc_counter;
		default: return st.pm_reg[offset];
	}
}

void pokemini_hwreg_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	pokemini_state &st = pokemini_get_state(machine);
	offset &= 0xff;
	// Cases that break reach the store at the end, with data as they left it; those that return
	// have done their own storing or ignore the write.
	switch (offset)
	{
		case 0x08:
			if (data & 0x02)
			{
				st.pm_reg[0x09] = st.pm_reg[0x0a] = st.pm_reg[0x0b] = 0;
				data &= uint8_t(~0x02);
			}
			break;
		case 0x09: case 0x0a: case 0x0b: case 0x36: case 0x37: case 0x3e: case 0x3f:
		case 0x41: case 0x4e: case 0x4f: case 0x52:
			return;   // read-only

		case 0x18: case 0x1a: case 0x1c:
		{
			const timer_regs &t = *timer_of(offset);
			const uint8_t old = st.pm_reg[offset];
			st.pm_reg[offset] = data;
			// Arming starts the half's period anew, so it is done only when that half's prescaler
			// bits changed, not when just an on bit did.
			if ((old ^ data) & 0x07)
				arm_lo(machine, t);
			if ((old ^ data) & 0x70)
				arm_hi(machine, t);
			run_lo(st, t);
			run_hi(st, t);
			return;
		}
		case 0x19:
			write_osc_enable(machine, data);
			return;
		case 0x1b: case 0x1d:
		{
			const timer_regs &t = *timer_of(offset);
			const uint8_t changed = uint8_t(st.pm_reg[offset] ^ data);
			st.pm_reg[offset] = data;
			if (changed & 0x01)
			{
				arm_lo(machine, t);
				run_lo(st, t);
			}
			if (changed & 0x02)
			{
				arm_hi(machine, t);
				run_hi(st, t);
			}
			return;
		}

		case 0x20: case 0x21: case 0x22: case 0x23: case 0x24: case 0x25: case 0x26:
			st.pm_reg[offset] = data;
			check_irqs(machine);
			return;
		case 0x27: case 0x28: case 0x29: case 0x2a:
			// Writing 1 clears an active bit: 0xC0 written with 0x80 leaves 0x40. Resolving at
			// once drops the line or moves on to the next pending vector.
			st.pm_reg[offset] &= uint8_t(~data);
			check_irqs(machine);
			return;

		case 0x30: case 0x38: case 0x48:
		{
			const timer_regs &t = *timer_of(offset);
			st.pm_reg[offset] = reload(st, data, t.count_lo, t.preset_lo);
			run_lo(st, t);
			// Bit 7 decides who steps the high count, so this write may have to stop or restart
			// the high timer as well as the low one.
			if ((data & 0x80) || !(st.pm_reg[t.ch] & 0x04))
				timer_set_enabled(st.*t.hi, 0);
			else
				run_hi(st, t);
			if (offset == 0x48)
				update_sound(machine);
			return;
		}
		case 0x31: case 0x39: case 0x49:
		{
			const timer_regs &t = *timer_of(offset);
			st.pm_reg[offset] = reload(st, data, t.count_hi, t.preset_hi);
			run_hi(st, t);
			if (offset == 0x49)
				update_sound(machine);
			return;
		}
		case 0x32: case 0x33: case 0x3a: case 0x3b: case 0x60: case 0x8a: case 0xfe: case 0xff:
			break;
		case 0x40:
			if (data & 0x02)
			{
				st.pm_reg[0x41] = 0;
				data &= uint8_t(~0x02);
			}
			break;
		case 0x4a: case 0x4b: case 0x4c: case 0x4d: case 0x70: case 0x71:
			st.pm_reg[offset] = data;
			update_sound(machine);
			return;
		case 0x61:
			// Only lines set as outputs in 0x60 are driven. Data goes out before clock, so a
			// rising clock meets the new data bit.
			if (st.pm_reg[0x60] & 0x04)
				i2cmem_write(machine, 0, I2CMEM_SDA, (data & 0x04) ? 1 : 0);
			if (st.pm_reg[0x60] & 0x08)
				i2cmem_write(machine, 0, I2CMEM_SCL, (data & 0x08) ? 1 : 0);
			break;
		case 0x80:
			st.prc_mode_bit0 = data & 0x01;
			st.prc_map_enabled = (data >> 1) & 1;
			st.prc_sprites_enabled = (data >> 2) & 1;
			st.prc_copy_enabled = (data >> 3) & 1;
			st.prc_map_size = (data >> 4) & 3;
			// The width is the stride prc_draw uses. Writing 0x1E turns map, sprites and copy on
			// with size 1, width 16; sizes 2 and 3 both give 24.
			st.prc_map_width = st.prc_map_size == 0 ? 12 : st.prc_map_size == 1 ? 16 : 24;
			break;
		case 0x81:
		{
			static const uint8_t rates[8] = { 3, 6, 9, 12, 2, 4, 6, 8 };
			// Bits 3-1 choose the frames per draw: 0x0A is index 5, a draw every 4 frames.
			st.prc_frame_rate = rates[(data & 0x0e) >> 1];
			break;
		}
		// Both bases are put together from three writes into 21 bits. The low masks align them to
		// one tile's data: 8 bytes for the map, 64 for sprites.
		case 0x82: st.prc_map_tiles = (st.prc_map_tiles & 0xffff00) | (data & 0xf8); break;
		case 0x83: st.prc_map_tiles = (st.prc_map_tiles & 0xff00ff) | uint32_t(data) << 8; break;
		case 0x84: st.prc_map_tiles = (st.prc_map_tiles & 0x00ffff) | uint32_t(data & 0x1f) << 16; break;
		case 0x87: st.prc_sprite_tiles = (st.prc_sprite_tiles & 0xffff00) | (data & 0xc0); break;
		case 0x88: st.prc_sprite_tiles = (st.prc_sprite_tiles & 0xff00ff) | uint32_t(data) << 8; break;
		case 0x89: st.prc_sprite_tiles = (st.prc_sprite_tiles & 0x00ffff) | uint32_t(data & 0x1f) << 16; break;
		default:
			// said once: a program may write such a register in its every loop
			if (log_once_first(st.unknown_logged[offset >> 6], offset & 63))
				logerror("%0X: Write to unknown hardware address: %02X, %02X\n", pc_of(machine), unsigned(offset),
				         unsigned(data));
			break;
	}
	st.pm_reg[offset] = data;
}

/* ----- start ----- */

void pokemini_machine_start(running_machine *machine)
{
	pokemini_state &st = pokemini_get_state(machine);
	std::memset(st.pm_reg, 0, sizeof(st.pm_reg));
	st.prc_mode_bit0 = st.prc_map_enabled = st.prc_sprites_enabled = st.prc_copy_enabled = 0;
	st.prc_map_size = 0;
	st.prc_map_width = 12;
	st.prc_frame_count = 0;
	st.prc_map_tiles = st.prc_sprite_tiles = 0;
	st.prc_counter = 0;
	st.irq_asserted = st.irq_vector = 0;
	std::memset(st.unknown_logged, 0, sizeof(st.unknown_logged));

#define POKEMINI_TIMER(field, callback) st.field = timer_alloc(machine, callback, nullptr, __FILE__, __LINE__, #callback)
	POKEMINI_TIMER(seconds_timer, pokemini_seconds_timer_callback);
	POKEMINI_TIMER(hz256_timer, pokemini_256hz_timer_callback);
	POKEMINI_TIMER(timer1, pokemini_timer1_callback);
	POKEMINI_TIMER(timer1_hi, pokemini_timer1_hi_callback);
	POKEMINI_TIMER(timer2, pokemini_timer2_callback);
	POKEMINI_TIMER(timer2_hi, pokemini_timer2_hi_callback);
	POKEMINI_TIMER(timer3, pokemini_timer3_callback);
	POKEMINI_TIMER(timer3_hi, pokemini_timer3_hi_callback);
	POKEMINI_TIMER(prc_timer, pokemini_prc_counter_callback);
#undef POKEMINI_TIMER

	// These two run whatever the registers say; their callbacks check the enable bit, so switching
	// a counter on does not restart its period.
	timer_arm(st.seconds_timer, attotime_zero, 0, attotime_in_hz(1));
	timer_arm(st.hz256_timer, attotime_zero, 0, attotime_in_hz(256));
	// In force until 0x81 is first written: a draw step every second frame.
	st.prc_frame_rate = 2;
	timer_arm(st.prc_timer, attotime_zero, 0, cpu_cycles_to_attotime(maincpu(machine), PRC_PERIOD));
}

void pokemini_driver_init(running_machine *machine)
{
	i2cmem_init(machine, 0, 0xa0, 0, 0x2000, nullptr);
}

void pokemini_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff000000u | 0xfffb87u);
	palette_set_entry_color(machine->palette, 1, 0xff000000u | 0xb1ae4eu);
	palette_set_entry_color(machine->palette, 2, 0xff000000u | 0x84804eu);
	palette_set_entry_color(machine->palette, 3, 0xff000000u | 0x4e4e4eu);
}

/* ----- the cartridge ----- */

namespace {

// Returns 1, the loader's failure result, so that a check can record its message and leave in one
// statement.
int refuse(running_device *image, const char *message)
{
	image_set_error(image, IMAGE_ERROR_UNSPECIFIED, message);
	return 1;
}

} // namespace

// The first 0x2100 bytes of an image are never used: they would lie over
// the BIOS, the RAM and the registers.
int pokemini_cart_load(running_device *image)
{
	uint8_t *rom = memory_region_base(image->machine, "maincpu");
	// A software list entry is already in memory and gets copied, while a plain file is read in
	// place. Both keep image offset and region offset equal: byte 0x2100 lands at 0x2100.
	if (image_software_entry(image) != nullptr)
	{
		const uint32_t length = image_software_region_length(image, "rom");
		const uint8_t *data = image_software_region_base(image, "rom");
		if (data == nullptr || length < CART_START)
			return refuse(image, "Invalid ROM image: ROM image is too small");
		if (length > CART_END)
			return refuse(image, "Invalid ROM image: ROM image is too big");
		std::memcpy(rom + CART_START, data + CART_START, length - CART_START);
		return 0;
	}
	const uint64_t length = image_file_length(image);
	if (length < CART_START + 1)
		return refuse(image, "Invalid ROM image: ROM image is too small");
	if (length > CART_END - 1)
		return refuse(image, "Invalid ROM image: ROM image is too big");
	// The checks above keep the cast exact and the difference positive: a file of 0x80000 bytes
	// leaves 0x7DF00 to read.
	const uint32_t size = uint32_t(length) - CART_START;
	image_file_seek(image, CART_START, SEEK_SET);
	if (image_file_read(image, rom + CART_START, size) != size)
		return refuse(image, "Error occured while reading ROM image");
	return 0;
}
