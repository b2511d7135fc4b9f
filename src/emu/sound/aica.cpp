// aica.cpp - the AICA.
#include "emu/sound/aica.h"

#include "emu/machine.h"
#include "emu/sound/aicadsp.h"
#include "emu/sound/scspdsp.h"
#include "emu/sound/scspslot.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/timer.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

using namespace scspslot;

namespace {

// Emulates the AICA: 64 sample-playing slots, an effects DSP, three timers and a MIDI byte queue
// behind one 16-bit register space. Register writes are stored first and then acted on, so key-on,
// pitch and envelope changes reach a slot's running state. For each output sample the active slots
// are decoded, shaped and mixed, with a share sent to the DSP, whose outputs are then added to the
// same stereo sum. Timers and MIDI share the interrupt logic. Start must set up RAM, tables and
// timers before registers are used or sound is made.
constexpr int SLOTS = 64;
constexpr uint32_t OWN_RAM_BYTES = 0x200000;
constexpr uint32_t MAX_RAM_BYTES = 0x800000;   // 23-bit sample addresses

// Values of the two mode bits in a slot's first register. Tests of the form mode >= ADPCM rely on
// the two ADPCM modes coming last.
enum { PCM16 = 0, PCM8 = 1, ADPCM = 2, ADPCM_NO_RESTORE = 3 };

struct aica_slot : slot_voice
{
	uint16_t regs[64];         // word index = byte offset / 2
	// Set when the position passes the loop end or the slot stops; cleared by key-on and by
	// reading the slot's status at 0x2810.
	uint8_t  lpend;
	int32_t  number;
	// the ADPCM decoder: the value at sample index nibble (cur) and the one
	// before it (prev)
	int32_t  adpcm_cur;
	int32_t  adpcm_prev;
	int32_t  adpcm_step;
	uint32_t adpcm_nibble;
	uint32_t adpcm_addr;       // byte of the next nibble
	// Decoder value and step as they were on reaching LSA, put back at each loop in mode ADPCM.
	int32_t  adpcm_loop_sample;
	int32_t  adpcm_loop_step;
};

struct aica_state
{
	uint16_t         common[0x80];   // 0x2800-0x28FF
	uint16_t         irql;
	uint16_t         irqr;
	uint16_t         efs[64];        // DSP output levels, 0x2000-0x207F
	aica_slot        slot[SLOTS];
	uint8_t *        ram;
	uint32_t         ram_length;
	uint32_t         ram_mask;       // bytes
	uint32_t         ram_mask16;
	uint8_t          is_master;
	void           (*irq)(running_device *device, int irq);
	sound_stream *   stream;
	int32_t          level_timer_a;
	int32_t          level_timer_bc;
	int32_t          level_midi;
	// A ring of 16 bytes. Equal read and write positions mean it is empty, so it can tell at most
	// 15 unread bytes apart.
	uint8_t          midi[16];
	uint8_t          midi_write_pos;
	uint8_t          midi_read_pos;
	// The index has 17 bits: total level in bits 0-7, pan in bits 8-12 and send level in bits
	// 13-16.
	int32_t          left_level_table[1 << 17];
	int32_t          right_level_table[1 << 17];
	int32_t          timer_prescale[3];
	int32_t          timer_count[3];
	emu_timer *      timer[3];
	rate_tables      rates;
	aica_dsp         dsp;
	running_device * device;
};

const int aica_send_db[15] = { -42, -39, -36, -33, -30, -27, -24, -21, -18, -15, -12, -9, -6, -3, 0 };
// Bit 3 of the nibble is the sign, and the low three bits pick an odd factor, counted in eighths
// of the step.
const int adpcm_multiplier[16] = { 1, 3, 5, 7, 9, 11, 13, 15, -1, -3, -5, -7, -9, -11, -13, -15 };
// Step factors in 1/256: small nibbles shrink the step to about 0.9 of itself, while the largest
// grows it about 2.4 times.
const int adpcm_scale[8] = { 230, 230, 230, 230, 307, 409, 512, 614 };

aica_state *get_safe_token(running_device *device)
{
	return static_cast<aica_state *>(device->token);
}

// Maps a byte address to its word by the low eight bits: 0x28a0 becomes common[0x50]. It returns a
// reference, so callers also write through it.
uint16_t &creg(aica_state *chip, uint32_t address)
{
	return chip->common[(address & 0xff) >> 1];
}

void signal_irq(aica_state *chip, int value)
{
	if (chip->irq != nullptr)
		(*chip->irq)(chip->device, value);
}

// Picks one level by priority: a waiting MIDI byte first, then timer A, then timers B and C. With
// pending 0xc0 and enabled 0x80, timer A is masked out and the level for B and C is used. If
// nothing qualifies, neither the level nor the line changes.
void check_pending_irq(aica_state *chip)
{
	const uint16_t pending = creg(chip, 0x28a0), enabled = creg(chip, 0x289c);
	if (chip->midi_read_pos != chip->midi_write_pos)
		chip->irql = uint16_t(chip->level_midi);
	else if (pending == 0)
		return;
	else if (pending & enabled & 0x40)
		chip->irql = uint16_t(chip->level_timer_a);
	else if (pending & enabled & 0x180)
		chip->irql = uint16_t(chip->level_timer_bc);
	else
		return;
	signal_irq(chip, 1);
}

int pcms(const aica_slot &s)
{
	return (s.regs[0] >> 7) & 3;
}

// Points the decoder at a sample index counted from the slot's start address. Index 5 means byte
// sa + 2, high nibble. The caller must set adpcm_cur first, because the previous value is copied
// from it.
void adpcm_restart(aica_slot &s, uint32_t sa, uint32_t index)
{
	s.adpcm_nibble = index;
	s.adpcm_addr = sa + index / 2;
	s.adpcm_prev = s.adpcm_cur;
}

void start_slot(aica_state *chip, aica_slot &s)
{
	s.lpend = 0;
	if (pcms(s) >= ADPCM)
	{
		s.adpcm_cur = s.adpcm_prev = 0;
		s.adpcm_step = 127;
		// These presets serve a loop that starts at sample 0, for which adpcm_advance takes no
		// snapshot.
		s.adpcm_loop_sample = 0;
		s.adpcm_loop_step = 127;
		// The start address has 23 bits: 0x12 in the first register's low bits and 0x3400 in the
		// third word give 0x123400.
		adpcm_restart(s, uint32_t(s.regs[0] & 0x7f) << 16 | s.regs[2], 0);
		// An end below the loop start is replaced by the highest index, so the loop length in
		// loop_position isn't negative when the slot starts.
		if (s.regs[6] < s.regs[4])
			s.regs[6] = 0xffff;
	}
	key_on(s, chip->rates, s.regs[8], s.regs[10], s.regs[12], s.regs[14]);
}

void stop_slot(aica_slot &s)
{
	s.active = 0;
	// With the key bit cleared, the next key-on command doesn't restart a slot that ran out;
	// software has to set the bit again.
	s.regs[0] &= ~0x4000;
	s.lpend = 1;
}

// Nibbles one output sample decodes at most. A step moves at most 256
// samples (OCT 7, FNS 0x3FF), the pitch LFO a third more. More is asked
// only when the loop registers change under a playing slot (LSA written
// above LEA, or LEA below the position): each sample then restarts the
// decoder at LSA and would decode again up to the position, as far as a
// million nibbles. Beyond the bound the decoder skips ahead, keeping its
// sample and step.
constexpr uint32_t ADPCM_MAX_NIBBLES = 1024;
// Upper limit of the step. The same limit is applied to loaded states in register_state.
constexpr int32_t ADPCM_MAX_STEP = 0x6000;

// Decodes nibbles up to (not including) sample index until.
void adpcm_advance(aica_state *chip, aica_slot &s, uint32_t until)
{
	const uint32_t lsa = s.regs[4];
	// The first test keeps the unsigned subtraction from wrapping when the decoder is already past
	// the target.
	if (until > s.adpcm_nibble && until - s.adpcm_nibble > ADPCM_MAX_NIBBLES)
	{
		// the byte pointer is the start plus nibble index / 2
		const uint32_t to = until - ADPCM_MAX_NIBBLES;
		// Going from nibble 10 to a target of 5000, the decoder jumps to 3976 and the address
		// moves by 1988 - 5 = 1983 bytes. Halving each index separately keeps the address right
		// for odd indices.
		s.adpcm_addr += to / 2 - s.adpcm_nibble / 2;
		s.adpcm_nibble = to;
	}
	while (s.adpcm_nibble < until)
	{
		const uint8_t byte = chip->ram[s.adpcm_addr & chip->ram_mask];
		// The low nibble comes first; the address moves on only after the high one.
		const int n = (s.adpcm_nibble & 1) ? byte >> 4 : byte & 15;
		if (s.adpcm_nibble & 1)
			s.adpcm_addr++;
		s.adpcm_prev = s.adpcm_cur;
		// The sample uses the old step, so it must be computed before the step changes. From value
		// 0 and step 127, nibble 7 adds 15 * 127 / 8 = 238, and the step becomes 614 * 127 >> 8 =
		// 304.
		s.adpcm_cur = std::clamp(s.adpcm_cur + (adpcm_multiplier[n] * s.adpcm_step) / 8, -32768, 32767);
		s.adpcm_step = std::clamp((adpcm_scale[n & 7] * s.adpcm_step) >> 8, 127, ADPCM_MAX_STEP);
		s.adpcm_nibble++;
		// Tested after the increment, so the snapshot holds the state just before nibble LSA is
		// decoded.
		if (s.adpcm_nibble == lsa)
		{
			s.adpcm_loop_sample = s.adpcm_cur;
			s.adpcm_loop_step = s.adpcm_step;
		}
	}
}

// The ADPCM decoder restarts at LSA when the current position loops; the
// next position only wraps (restarting there too would replay the loop
// start while the current position is still before LEA).
void loop_position(aica_slot &s, uint32_t &pos, uint32_t sa, bool current)
{
	// Positions carry 12 fraction bits; the upper bits are the sample index.
	const uint32_t a = pos >> 12;
	const uint32_t lsa = s.regs[4], lea = s.regs[6];
	// With the loop bit clear, the slot stops once the index has reached both LSA and LEA.
	if (s.regs[0] & 0x0200)
	{
		if (a >= lea)
		{
			s.lpend = 1;
			// Subtracting the loop length keeps the fraction and any overshoot: with LSA 100 and
			// LEA 200, position 200.25 becomes 100.25. One call takes off one loop length.
			pos -= (lea - lsa) << 12;
			if (current && pcms(s) >= ADPCM)
			{
				// The other ADPCM mode loops with the value and step it has at that moment.
				if (pcms(s) == ADPCM)
				{
					s.adpcm_cur = s.adpcm_loop_sample;
					s.adpcm_step = s.adpcm_loop_step;
				}
				adpcm_restart(s, sa, lsa);
			}
		}
	}
	else if (a >= lsa && a >= lea)
		stop_slot(s);
}

// The little-endian word at any byte address, odd ones included; the second
// byte of the last one wraps to the start of the RAM.
inline int16_t ram_word(const aica_state *chip, uint32_t address)
{
	const uint32_t a = address & chip->ram_mask;
	return int16_t(chip->ram[a] | chip->ram[(a + 1) & chip->ram_mask] << 8);
}

void run_slot(aica_state *chip, aica_slot &s, int32_t &left, int32_t &right)
{
	const uint16_t *r = s.regs;
	// A slot with this bit set adds nothing, and its position and envelope stand still.
	if (r[0] & 0x0400)
		return;

	uint32_t step = s.step;
	// The LFO factor is a fraction of 4096, so 4096 leaves the step unchanged. The product is
	// taken in 64 bits because it can exceed 32.
	if (r[14] & 0x00e0)
		step = uint32_t((uint64_t(step) * uint64_t(pitch_lfo_step(s.plfo) << 4)) >> 12);

	const uint32_t sa = uint32_t(r[0] & 0x7f) << 16 | r[2];
	const int f = int(s.position & 0xfff);
	const int mode = pcms(s);
	int s1, s2;
	if (mode == PCM16)
	{
		// Shifting by 11 gives twice the index plus half a sample; the mask, whose bit 0 is clear,
		// drops that half. Position 0x3800, sample 3.5, gives 7 and then byte 6.
		s1 = ram_word(chip, sa + ((s.position >> 11) & chip->ram_mask16));
		s2 = ram_word(chip, sa + ((s.next_position >> 11) & chip->ram_mask16));
	}
	else if (mode == PCM8)
	{
		// Scaled to the 16-bit range, so that all modes share the same mixing below.
		s1 = int8_t(chip->ram[(sa + (s.position >> 12)) & chip->ram_mask]) * 256;
		s2 = int8_t(chip->ram[(sa + (s.next_position >> 12)) & chip->ram_mask]) * 256;
	}
	else
	{
		// the values at the current sample index and the one after it
		adpcm_advance(chip, s, (s.position >> 12) + 1);
		s1 = s.adpcm_prev;
		s2 = s.adpcm_cur;
	}
	// Linear interpolation: values 100 and 200 at a quarter of the way give 125.
	int x = (s1 * (4096 - f) + s2 * f) >> 12;

	s.position += step;
	// Taken before either position wraps, so each is checked against the loop end on its own.
	s.next_position = s.position + 4096;
	const bool lpslnk = (r[10] & 0x4000) != 0;
	// With this link bit set, reaching LSA ends the attack, unless the first decay rate is 0.
	if (lpslnk && s.env.state == ATTACK && s.env.d1r != 0 && (s.position >> 12) >= r[4])
		s.env.state = DECAY1;
	loop_position(s, s.position, sa, true);
	// This position is one sample ahead, so a slot that doesn't loop stops early enough not to
	// blend in the sample at LEA: with LEA 200 it ends at index 199.
	loop_position(s, s.next_position, sa, false);

	if (r[14] & 7)
		x = (x * (amp_lfo_step(s.alfo) << 4)) >> 12;
	bool released = false;
	// released is only acted on after x is computed, so the last sample is still mixed below.
	x = (x * envelope_step(s.env, r[8] >> 11, lpslnk, true, released)) >> 12;
	if (released)
		stop_slot(s);

	const int tl = r[20] >> 8;
	// The DSP send uses the left table with pan bits 0. Its shift is 10 rather than 12, which
	// makes it four times as strong as the direct output.
	dspcore::mix_add(chip->dsp.MIXS[r[16] & 15], (x * chip->left_level_table[tl | ((r[16] >> 4) & 15) << 13]) >> 10);
	// Level 0x10, pan 3 and send 15 give 0x1e310. The largest index is 0x1ffff, the last table
	// entry.
	const int index = tl | (r[18] & 31) << 8 | ((r[18] >> 8) & 15) << 13;
	left += (x * chip->left_level_table[index]) >> 12;
	right += (x * chip->right_level_table[index]) >> 12;
}

void aica_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	aica_state *chip = static_cast<aica_state *>(param);
	for (int j = 0; j < samples; j++)
	{
		int32_t left = 0, right = 0;
		for (aica_slot &s : chip->slot)
			if (s.active)
				run_slot(chip, s, left, right);
		// Must follow the slots, which fill the DSP's inputs for this sample, and come before its
		// outputs are read below.
		aica_dsp_step(&chip->dsp);
		for (int i = 0; i < 16; i++)
		{
			// The output registers lie four bytes apart, hence every second word. The send level
			// is in bits 8-11 and the pan in bits 0-4; the total level part of the index stays 0.
			const uint16_t w = chip->efs[2 * i];
			const int efsdl = (w >> 8) & 15;
			if (efsdl == 0)
				continue;
			const int index = (w & 31) << 8 | efsdl << 13;
			left += (chip->dsp.EFREG[i] * chip->left_level_table[index]) >> 12;
			right += (chip->dsp.EFREG[i] * chip->right_level_table[index]) >> 12;
		}
		// The sum is divided by 8 before clamping, which leaves headroom for many slots at once.
		outputs[0][j] = std::clamp(left >> 3, -32768, 32767);
		outputs[1][j] = std::clamp(right >> 3, -32768, 32767);
	}
}

void timer_fired(aica_state *chip, int t)
{
	static const uint16_t bits[3] = { 0x40, 0x80, 0x100 };
	creg(chip, 0x28a0) |= bits[t];
	uint16_t &reg = creg(chip, 0x2890 + 4 * t);
	// Only the counter byte is set to its top value; the upper byte, written by software, is kept.
	reg = uint16_t(reg | 0xff);
	chip->timer_count[t] = 0xffff;
	check_pending_irq(chip);
}

TIMER_CALLBACK(timerA_cb) { timer_fired(static_cast<aica_state *>(ptr), 0); }
TIMER_CALLBACK(timerB_cb) { timer_fired(static_cast<aica_state *>(ptr), 1); }
TIMER_CALLBACK(timerC_cb) { timer_fired(static_cast<aica_state *>(ptr), 2); }

// Some reads change state: 0x2808 takes a byte from the MIDI queue, and 0x2810 clears the slot's
// loop-end flag. Addresses that match no range read as 0.
uint16_t read_reg(aica_state *chip, uint32_t address)
{
	// Each slot takes 0x80 bytes: 0x0094 is word 10 of slot 1.
	if (address < 0x2000)
		return chip->slot[address >> 7].regs[(address & 0x7f) >> 1];
	if (address < 0x2045)
		return chip->efs[(address & 0x7f) >> 1];
	if (address < 0x2800)
		return creg(chip, address);
	if (address < 0x28be)
	{
		uint16_t &reg = creg(chip, address);
		const uint16_t mslc = creg(chip, 0x280c);
		// Bits 8-13 choose the monitored slot. Address 0x2814 reports bits 12-19 of its sample
		// index.
		const aica_slot &slot = chip->slot[(mslc >> 8) & 63];
		if (address == 0x2808)
		{
			reg = uint16_t((reg & 0xff00) | chip->midi[chip->midi_read_pos]);
			signal_irq(chip, 0);
			// An empty queue repeats the byte at the read position without moving it past the
			// write position.
			if (chip->midi_read_pos != chip->midi_write_pos)
				chip->midi_read_pos = (chip->midi_read_pos + 1) & 15;
		}
		else if (address == 0x2810 && !(mslc & 0x4000))
		{
			aica_slot &s = chip->slot[(mslc >> 8) & 63];
			int lp = 0;
			if (s.lpend)
			{
				lp = 0x8000;
				s.lpend = 0;
			}
			int eg;
			if (!s.active)
				eg = 0x1ff8;
			else
			{
				// The level is turned into an attenuation, so louder slots read lower. Negative
				// results become 0, and the low three bits are cleared.
				const int v = 0x1fff - (s.env.level >> 3);
				eg = v >= 0 ? (v & 0x1ff8) : 0;
			}
			reg = uint16_t(lp | (s.env.state & 3) << 13 | eg);
			// The loop-end flag is returned once: the value is copied before bit 15 is removed
			// from the stored register.
			const uint16_t value = reg;
			reg &= 0x7fff;
			return value;
		}
		else if (address == 0x2814)
			reg = uint16_t((slot.position >> 24) & 0xff);
		return reg;
	}
	if (address == 0x2d00)
		return chip->irql;
	if (address == 0x2d04)
		return chip->irqr;
	return 0;
}

// Expects the new value to be in the slot's registers already. Only the registers listed here have
// derived values to refresh; run_slot reads others, such as pan and level, directly.
void write_slot(aica_state *chip, uint32_t address)
{
	aica_slot &s = chip->slot[address >> 7];
	switch (address & 0x7f)
	{
		case 0x00:
			if (s.regs[0] & 0x8000)
			{
				// The execute bit, written to any slot, applies the key bits of all 64, so several
				// voices can start together. A keyed slot starts only from RELEASE, so one still
				// sounding isn't retriggered.
				for (aica_slot &k : chip->slot)
				{
					if (!(k.regs[0] & 0x4000))
					{
						k.env.state = RELEASE;
						k.regs[0] &= ~0x4000;
					}
					else if (k.env.state == RELEASE)
						start_slot(chip, k);
				}
				// The command bit is dropped so that it isn't read back or carried out again
				// later.
				s.regs[0] &= ~0x8000;
			}
			break;
		case 0x14: set_release(s, chip->rates, s.regs[10]); break;
		case 0x18: s.step = pitch_step(s.regs[12] >> 11, s.regs[12]); break;
		case 0x1c: compute_lfos(s, s.regs[14]); break;
	}
}

void write_common(aica_state *chip, uint32_t address)
{
	const uint16_t value = creg(chip, address);
	switch (address)
	{
		case 0x2804:
			chip->dsp.RBP = value & 0xfff;
			// The ring buffer length doubles with each step of the two-bit field: field 2 gives
			// 0x8000.
			chip->dsp.RBL = 0x2000u << ((value >> 13) & 3);
			break;
		case 0x2808:
			chip->midi[chip->midi_write_pos] = uint8_t(value);
			chip->midi_write_pos = (chip->midi_write_pos + 1) & 15;
			break;
		case 0x2890:
		case 0x2894:
		case 0x2898:
			if (chip->is_master)
			{
				// The timer registers are four bytes apart, so 0x2894 gives timer 1.
				const int t = int((address - 0x2890) >> 2);
				timer_write(chip->timer[t], chip->timer_prescale[t], chip->timer_count[t], value);
			}
			break;
		case 0x28a4:
			if (chip->is_master)
			{
				static const uint16_t bits[3] = { 0x40, 0x80, 0x100 };
				creg(chip, 0x28a0) &= ~value;
				// After the written bits are cleared, a timer whose counter stands at 0xff00 or
				// above has its bit set again at once.
				for (int t = 0; t < 3; t++)
					if (chip->timer_count[t] >= 0xff00)
						creg(chip, 0x28a0) |= bits[t];
			}
			break;
		case 0x28a8:
		case 0x28ac:
		case 0x28b0:
			if (chip->is_master)
			{
				// Each level is drawn from one bit position across the three registers, so a write
				// to any of them recomputes all levels.
				const uint16_t lv0 = creg(chip, 0x28a8), lv1 = creg(chip, 0x28ac), lv2 = creg(chip, 0x28b0);
				chip->level_timer_a = irq_level(lv0, lv1, lv2, 6);
				chip->level_timer_bc = irq_level(lv0, lv1, lv2, 7);
				chip->level_midi = irq_level(lv0, lv1, lv2, 3);
			}
			break;
	}
}

void write_reg(aica_state *chip, uint32_t address, uint16_t value)
{
	if (address < 0x2000)
	{
		chip->slot[address >> 7].regs[(address & 0x7f) >> 1] = value;
		write_slot(chip, address);
	}
	else if (address < 0x2045)
		chip->efs[(address & 0x7f) >> 1] = value;
	else if (address >= 0x2800 && address < 0x28be)
	{
		creg(chip, address) = value;
		write_common(chip, address);
	}
	else if (address == 0x2d00)
		chip->irql = value;
	else if (address == 0x2d04)
	{
		chip->irqr = value;
		if (value != 0)
			signal_irq(chip, 0);
	}
	else if (address >= 0x3000 && address < 0x3200)
		chip->dsp.COEF[(address - 0x3000) >> 1] = value;
	else if (address >= 0x3200 && address < 0x3300)
		chip->dsp.MADRS[(address - 0x3200) >> 1] = value;
	else if (address >= 0x3400 && address < 0x3c00)
	{
		chip->dsp.MPRO[(address - 0x3400) >> 1] = value;
		// Writing the last program word starts the DSP, so a program has to be loaded with that
		// word last.
		if (address == 0x3bfe)
			aica_dsp_start(&chip->dsp);
	}
}

// Needs a length of at least 2; both callers check this. The DSP gets its length in 16-bit words.
void set_ram(aica_state *chip, uint8_t *base, uint32_t length)
{
	chip->ram = base;
	chip->ram_length = length;
	// Masking needs a power of two: 0x300000 bytes are rounded down to 0x200000, and the slots see
	// only that part.
	chip->ram_mask = std::min(pow2_floor(length), MAX_RAM_BYTES) - 1;
	chip->ram_mask16 = chip->ram_mask & ~1u;
	chip->dsp.ram = reinterpret_cast<uint16_t *>(base);
	chip->dsp.ram_length = length / 2;
}

void register_state(aica_state *chip, bool own_ram)
{
	running_machine *machine = chip->device->machine;
	const char *name = running_device_name(chip->device);
	const char *tag = dynstr_text(&chip->device->tag);
	auto save = [&](uint32_t index, const char *item, void *field, uint32_t size, uint32_t count) {
		state_register_entry(machine, name, tag, index, item, field, size, count, __FILE__, __LINE__);
	};
	for (uint32_t i = 0; i < SLOTS; i++)
	{
		aica_slot *s = &chip->slot[i];
		save(i, "chip->slot[i].regs", s->regs, 2, 64);
		register_voice(machine, name, tag, i, s);
		save(i, "chip->slot[i].lpend", &s->lpend, 1, 1);
		// Saves seven 32-bit fields as one block starting at adpcm_cur, so their order, size and
		// adjacency in aica_slot must not change.
		save(i, "chip->slot[i].adpcm", &s->adpcm_cur, 4, 7);
		// the decoder's values as it clamps them
		for (int32_t *sample : { &s->adpcm_cur, &s->adpcm_prev, &s->adpcm_loop_sample })
			state_require_range(machine, *sample, -32768, 32767, "the aica's ADPCM sample");
		for (int32_t *step : { &s->adpcm_step, &s->adpcm_loop_step })
			state_require_range(machine, *step, 0, ADPCM_MAX_STEP, "the aica's ADPCM step");
	}
	save(0, "chip->common", chip->common, 2, 0x80);
	save(0, "chip->IRQL", &chip->irql, 2, 1);
	save(0, "chip->IRQR", &chip->irqr, 2, 1);
	save(0, "chip->EFSPAN", chip->efs, 2, 64);
	save(0, "chip->level_timer_a", &chip->level_timer_a, 4, 1);
	save(0, "chip->level_timer_bc", &chip->level_timer_bc, 4, 1);
	save(0, "chip->level_midi", &chip->level_midi, 4, 1);
	save(0, "chip->midi", chip->midi, 1, 16);
	save(0, "chip->midi_write_pos", &chip->midi_write_pos, 1, 1);
	save(0, "chip->midi_read_pos", &chip->midi_read_pos, 1, 1);
	// Both positions index the MIDI array directly, so a loaded state must keep them within it.
	state_require_index(machine, chip->midi_write_pos, sizeof(chip->midi), "the aica's MIDI write position");
	state_require_index(machine, chip->midi_read_pos, sizeof(chip->midi), "the aica's MIDI read position");
	save(0, "chip->timer_prescale", chip->timer_prescale, 4, 3);
	save(0, "chip->timer_count", chip->timer_count, 4, 3);
	aica_dsp *dsp = &chip->dsp;
	dspcore::register_dsp(machine, name, tag, dsp);
	// RAM from a region or a driver isn't saved here.
	if (own_ram)
		save(0, "chip->AICARAM", chip->ram, 1, OWN_RAM_BYTES);
}

void aica_start(running_device *device)
{
	aica_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	const aica_interface *intf = static_cast<const aica_interface *>(device->baseconfig->static_config);
	chip->device = device;
	chip->level_timer_a = chip->level_timer_bc = chip->level_midi = 0;
	chip->midi_read_pos = chip->midi_write_pos = 0;
	chip->is_master = (intf != nullptr && intf->is_master) ? 1 : 0;

	// the region past the offset, or RAM of the chip's own without one
	const uint32_t offset = intf != nullptr ? uint32_t(intf->ram_offset) : 0;
	const region_info *region = device->region;
	bool own_ram = false;
	// The offset is compared first so that the unsigned subtraction can't wrap. At least one
	// 16-bit word must remain.
	if (region != nullptr && region->base != nullptr && offset < region->length && region->length - offset >= 2)
	{
		set_ram(chip, region->base + offset, region->length - offset);
		if (offset & 1)
			chip->dsp.ram = nullptr;   // the DSP addresses whole words
	}
	else
	{
		set_ram(chip, resource_pool_alloc_array_clear<uint8_t>(machine, OWN_RAM_BYTES, __FILE__, __LINE__),
		        OWN_RAM_BYTES);
		own_ram = true;
	}

	chip->timer[0] = timer_alloc(machine, timerA_cb, chip, __FILE__, __LINE__, "timerA_cb");
	chip->timer[1] = timer_alloc(machine, timerB_cb, chip, __FILE__, __LINE__, "timerB_cb");
	chip->timer[2] = timer_alloc(machine, timerC_cb, chip, __FILE__, __LINE__, "timerC_cb");
	build_shared_tables(machine);
	build_rate_tables(chip->rates.attack_steps, chip->rates.decay_steps);
	build_level_tables(chip->left_level_table, chip->right_level_table, aica_send_db, 16);
	for (int i = 0; i < SLOTS; i++)
	{
		chip->slot[i].number = i;
		chip->slot[i].active = 0;
		// write_slot starts only slots in RELEASE, so without this the first key-on could be
		// ignored.
		chip->slot[i].env.state = RELEASE;
		chip->slot[i].lpend = 1;
	}
	creg(chip, 0x28a0) = 0;
	for (int32_t &count : chip->timer_count)
		count = 0xffff;
	chip->irq = intf != nullptr ? intf->irq_handler : nullptr;
	chip->stream = stream_create(device, 0, 2, OUTPUT_RATE, chip, aica_update);
	register_state(chip, own_ram);
}

// Nothing is freed here: the chip's own RAM comes from the machine's resource pool, and other RAM
// belongs to its provider.
void aica_stop(running_device *)
{
}

} // anonymous namespace

uint16_t aica_r(running_device *device, offs_t offset, uint16_t)
{
	// The offset counts 16-bit words, while the register map uses byte addresses within 64 KB.
	return read_reg(get_safe_token(device), (offset * 2) & 0xffff);
}

void aica_w(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	aica_state *chip = get_safe_token(device);
	const uint32_t address = (offset * 2) & 0xffff;
	const uint16_t old = read_reg(chip, address);
	// Only bits set in mem_mask change: old 0x1234, data 0xabcd and mask 0x00ff give 0x12cd.
	write_reg(chip, address, uint16_t((old & ~mem_mask) | (data & mem_mask)));
}

// Keeps the pointer without copying, so the buffer must outlive its use by the chip. A null base
// or a length below 2 leaves the present RAM in place.
void aica_set_ram_base(running_device *device, void *base, int length)
{
	if (base != nullptr && length >= 2)
		set_ram(get_safe_token(device), static_cast<uint8_t *>(base), uint32_t(length));
}

// Only queues the byte; the interrupt is raised when a timer next fires and check_pending_irq
// finds the queue non-empty.
void aica_midi_in(running_device *device, offs_t, uint8_t data)
{
	aica_state *chip = get_safe_token(device);
	chip->midi[chip->midi_write_pos] = data;
	chip->midi_write_pos = (chip->midi_write_pos + 1) & 15;
}

uint8_t aica_midi_out_r(running_device *device)
{
	aica_state *chip = get_safe_token(device);
	const uint8_t value = chip->midi[chip->midi_read_pos];
	chip->midi_read_pos = (chip->midi_read_pos + 1) & 15;
	return value;
}

// A query that isn't listed, reset among them, leaves info untouched.
void aica_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(aica_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(aica_start); break;
		case DEVICE_INFO_STOP:        info->f = reinterpret_cast<genf>(aica_stop); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "AICA"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Sega/Yamaha custom"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0.1"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/aica.cpp"); break;
	}
}
