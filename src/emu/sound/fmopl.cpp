// fmopl.cpp - the OPL FM engine.
#include "emu/sound/fmopl.h"

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/sound/opltables.h"
#include "emu/sound/ymdeltat.h"
#include "emu/state.h"

#include <cmath>
#include <cstring>

namespace {

// Attenuation is held in logarithmic steps and turned into a sample through the power table. One
// envelope unit spans 16 table entries, so an envelope of 384 already starts at entry 6,144, where
// the table is silent; callers skip the lookup from there on.
constexpr int TL_TAB_LEN = 12 * 2 * 256;          // 6,144
constexpr uint32_t ENV_QUIET = TL_TAB_LEN >> 4;   // 384

// Low five bits of a slot register -> 2 x channel + operator, -1 for none.
constexpr int8_t slot_array[32] = {
	0, 2, 4, 1, 3, 5, -1, -1, 6, 8, 10, 7, 9, 11, -1, -1,
	12, 14, 16, 13, 15, 17, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
};

// Sustain level in envelope units. The top setting jumps from the regular 16 x 15 = 240 to 496,
// close to the envelope's floor of 511.
constexpr uint32_t sl_table(int i) { return i == 15 ? 496 : uint32_t(16 * i); }

// Both envelope tables are indexed by rate + key scale. A rate is 0 or 16 + 4n with n up to 15,
// and the key scale is at most 15, so the largest index is 76 + 15 = 91, inside the 96 entries.
struct rate_tables
{
	// The envelope moves on one tick in 2^shift.
	uint8_t shift[96];
	// Offset of an eight-entry row in opl_eg_inc; the tick count picks the column.
	uint8_t select[96];
	// F-number offset of the vibrato: 16 entries for each value of the F-number's top three bits,
	// first the eight steps of the shallow depth, then the eight of the deep one.
	int8_t  lfo_pm[128];
};

constexpr rate_tables make_rate_tables()
{
	rate_tables t{};
	for (int i = 0; i < 96; i++)
	{
		// A rate of 0 is not offset by 16, so with any key scale it stays within these first 16
		// entries, apart from the working rates.
		if (i < 16)
		{
			t.shift[i] = 0;
			t.select[i] = 14 * 8;
			continue;
		}
		// Index 16 + 4r + s. Index 60 gives r = 11, s = 0: shift 1, row 0. From r = 12 the shift
		// stays 0 and speed comes from the row instead: index 68 is r = 13, s = 0, so row 4 at
		// offset 32.
		const int r = (i - 16) >> 2, s = (i - 16) & 3;
		t.shift[i] = uint8_t(r <= 11 ? 12 - r : 0);
		t.select[i] = uint8_t(8 * (i >= 80 ? 12 : r <= 12 ? s : r == 13 ? 4 + s : r == 14 ? 8 + s : 12));
	}
	for (int g = 0; g < 8; g++)
		for (int depth = 0; depth < 2; depth++)
		{
			// The shallow depth halves the peak. For g = 7 the deep steps are 7, 3, 0, -3, -7, -3,
			// 0, 3 and the shallow ones 3, 1, 0, -1, -3, -1, 0, 1.
			const int m = depth ? g : g >> 1;
			const int steps[8] = { m, m >> 1, 0, -(m >> 1), -m, -(m >> 1), 0, m >> 1 };
			for (int s = 0; s < 8; s++)
				t.lfo_pm[16 * g + 8 * depth + s] = int8_t(steps[s]);
		}
	return t;
}
constexpr rate_tables RATES = make_rate_tables();
static_assert(RATES.shift[16] == 12 && RATES.shift[60] == 1 && RATES.shift[64] == 0 && RATES.select[64] == 0 &&
              RATES.select[68] == 32 && RATES.select[76] == 96 && RATES.lfo_pm[16 * 7 + 8 + 4] == -7, "OPL rate tables");

// An audible operator's index stays below ENV_QUIET x 16 + the largest sine
// entry (TL_TAB_LEN + 1); entries from TL_TAB_LEN up are 0, so the lookup
// needs no range test.
constexpr int TL_LOOKUP_LEN = int(ENV_QUIET) * 16 + TL_TAB_LEN + 2;

struct run_tables
{
	int32_t  tl[TL_LOOKUP_LEN];
	uint32_t sin[4 * 1024];
};
// Shared by all chips: filled when the live count goes from 0 to 1, read by each chip after that.
run_tables g_tables;
bool g_tables_built = false;
int g_live_chips = 0;

void build_tables()
{
	opl_build_power_table(g_tables.tl, 12, 1);
	// Wave 0 has to be complete before the loop, which derives the other three waves from it.
	opl_build_logsin_table(g_tables.sin);
	for (int i = 0; i < 1024; i++)
	{
		// Wave 1 silences the second half, wave 2 repeats the first half, and wave 3 plays the
		// first quarter at the start of each half with silence after it. Silence is the entry
		// TL_TAB_LEN, which lands in the zero part of the power table at any envelope.
		g_tables.sin[1024 + i] = (i & 0x200) ? uint32_t(TL_TAB_LEN) : g_tables.sin[i];
		g_tables.sin[2048 + i] = g_tables.sin[i & 0x1ff];
		g_tables.sin[3072 + i] = (i & 0x100) ? uint32_t(TL_TAB_LEN) : g_tables.sin[i & 0xff];
	}
	g_tables_built = true;
}

// env must be below ENV_QUIET.
inline int32_t op_calc(uint32_t phase_index, uint32_t env, uint32_t wavetable)
{
	// Adding the two attenuations in the logarithmic domain stands for multiplying sine by
	// envelope. The mask wraps the phase to one 1,024-step wave, so a negative modulation passed
	// as unsigned still lands on the right step.
	return g_tables.tl[(env << 4) + g_tables.sin[wavetable + (phase_index & 0x3ff)]];
}

// Total attenuation: level with key scaling, envelope, and the tremolo where the slot's mask is
// all ones.
inline uint32_t slot_env(uint32_t am, const opl_slot &s)
{
	return s.TLL + uint32_t(s.volume) + (am & s.AMmask);
}

// Bit 7 is the IRQ flag. It rises, and the handler is called, only on the change from no unmasked
// flag to at least one; a second flag while it is up only joins the status. With bits 0 this just
// tests again against a new mask.
void status_set(opl_chip *chip, int bits)
{
	chip->status |= uint8_t(bits);
	if (!(chip->status & 0x80) && (chip->status & chip->statusmask))
	{
		chip->status |= 0x80;
		if (chip->IRQHandler != nullptr)
			chip->IRQHandler(chip->IRQParam, 1);
	}
}

// The counterpart of status_set: the line drops only when the last unmasked flag is gone, so
// clearing one of two pending causes keeps the IRQ up.
void status_reset(opl_chip *chip, int bits)
{
	chip->status &= uint8_t(~bits);
	if ((chip->status & 0x80) && !(chip->status & chip->statusmask))
	{
		chip->status &= 0x7f;
		if (chip->IRQHandler != nullptr)
			chip->IRQHandler(chip->IRQParam, 0);
	}
}

// Callbacks for the Delta-T unit, whose status_owner is the chip; its flags thus pass the same
// mask and IRQ logic as the timers.
void deltat_status_set(void *owner, int bits) { status_set(static_cast<opl_chip *>(owner), bits); }
void deltat_status_reset(void *owner, int bits) { status_reset(static_cast<opl_chip *>(owner), bits); }

// The key field is a set of sources: 1 for the channel's key bit, 2 for the rhythm register, 4 for
// CSM. Only the first source restarts the phase and attack; the volume is left alone, so the
// attack starts from the current level.
void key_on(opl_slot *s, uint32_t source)
{
	if (!s->key)
	{
		s->Cnt = 0;
		s->state = OPL_EG_ATTACK;
	}
	s->key |= source;
}

void key_off(opl_slot *s, uint32_t source)
{
	if (!s->key)
		return;
	s->key &= ~source;
	// Release starts when the last source lets go. The comparison relies on the order of the state
	// constants: a slot that is off or already releasing stays as it is.
	if (!s->key && s->state > OPL_EG_RELEASE)
		s->state = OPL_EG_RELEASE;
}

void set_attack(opl_slot *s)
{
	// From index 78, that is rate 15 with a key scale of 2 or more, the attack takes row 13 on
	// every tick, a row that the shared rate table never selects.
	if (s->ar + s->ksr < 16 + 62)
	{
		s->eg_sh_ar = RATES.shift[s->ar + s->ksr];
		s->eg_sel_ar = RATES.select[s->ar + s->ksr];
	}
	else
	{
		s->eg_sh_ar = 0;
		s->eg_sel_ar = 13 * 8;
	}
}

void set_decay(opl_slot *s)
{
	s->eg_sh_dr = RATES.shift[s->dr + s->ksr];
	s->eg_sel_dr = RATES.select[s->dr + s->ksr];
}

void set_release(opl_slot *s)
{
	s->eg_sh_rr = RATES.shift[s->rr + s->ksr];
	s->eg_sel_rr = RATES.select[s->rr + s->ksr];
}

// Call after the channel's fc or kcode, or the slot's mul or KSR, has changed. The rates are
// redone only if the scaled key code moved: key code 13 gives 13 with KSR 0 but 3 with KSR 2. A
// new ar, dr or rr therefore needs its own set_ call.
void refresh_slot(opl_channel *ch, opl_slot *s)
{
	s->incr = ch->fc * s->mul;
	const uint8_t ksr = uint8_t(ch->kcode >> s->KSR);
	if (s->ksr != ksr)
	{
		s->ksr = ksr;
		set_attack(s);
		set_decay(s);
		set_release(s);
	}
}

void update_tll(opl_channel *ch, opl_slot *s)
{
	s->TLL = s->TL + (ch->ksl_base >> s->ksl);
}

// Derives the values that follow from block_fnum alone (block in bits 12-10, F-number below).
// fnum_steps holds the steps for block 7, and each lower block halves them. Used on a pitch write
// and after a state load.
void channel_steps(opl_chip *chip, opl_channel *ch)
{
	const uint32_t block = ch->block_fnum >> 10;
	ch->ksl_base = opl_ksl_table[ch->block_fnum >> 6];
	ch->fc = chip->fnum_steps[ch->block_fnum & 0x3ff] >> (7 - block);
}

void frequency_update(opl_chip *chip, opl_channel *ch, uint32_t block_fnum)
{
	if (ch->block_fnum == block_fnum)
		return;
	ch->block_fnum = block_fnum;
	channel_steps(chip, ch);
	// Key code: the block times 2 plus one F-number bit, bit 9 or, with mode bit 6 set, bit 8. For
	// block_fnum 0x1645 (block 5, F-number 0x245) that is 11, or 10 with the mode bit.
	ch->kcode = uint8_t((block_fnum & 0x1c00) >> 9);
	ch->kcode |= (chip->mode & 0x40) ? (block_fnum >> 8) & 1 : (block_fnum >> 9) & 1;
	// The slots come last because they read the ksl_base, fc and kcode set above.
	for (opl_slot &s : ch->SLOT)
	{
		update_tll(ch, &s);
		refresh_slot(ch, &s);
	}
}

void write_reg(opl_chip *chip, int reg, int value);

void reset_chip(opl_chip *chip)
{
	chip->eg_timer = 0;
	chip->eg_cnt = 0;
	chip->noise_rng = 1;
	chip->mode = 0;
	status_reset(chip, 0x7f);
	// Clearing goes through the register writes so that derived values follow, running timers are
	// stopped and all key sources except the momentary CSM one are released.
	write_reg(chip, 0x01, 0);
	write_reg(chip, 0x02, 0);
	write_reg(chip, 0x03, 0);
	write_reg(chip, 0x04, 0);
	for (int r = 0xff; r >= 0x20; r--)
		write_reg(chip, r, 0);
	// The writes above cannot do this part: with wave select just cleared, 0xE0 writes are
	// ignored, and a key-off leaves a sounding slot in release rather than silent.
	for (opl_channel &ch : chip->channels)
		for (opl_slot &s : ch.SLOT)
		{
			s.wavetable = 0;
			s.state = OPL_EG_OFF;
			s.volume = 511;
		}
	if (chip->type & opl_type_adpcm)
	{
		ymdeltat_unit *dt = chip->deltat;
		// output_base ties the unit's output to output_deltat, which opl_chip_update clears before
		// each sample and mixes in afterwards.
		dt->freq_base = chip->freqbase;
		dt->output_base = chip->output_deltat;
		dt->addr_shift = 5;
		dt->output_range = 1 << 23;
		ymdeltat_reset(dt, 0, YM_DELTAT_EMULATION_MODE_NORMAL);
	}
}

// Asks the device for a period of T x 72 clocks, or zero to stop. With 0xF0 in register 2, T is 16
// x 4 = 64, so 4,608 clocks. A new count is only stored by its register and takes effect at the
// next request.
void timer_request(opl_chip *chip, int c, bool run)
{
	if (chip->timer_handler != nullptr)
		chip->timer_handler(chip->TimerParam, c, run ? attotime_multiply(chip->TimerBase, chip->T[c]) : attotime_zero);
}

void write_control(opl_chip *chip, int r, int v)
{
	switch (r)
	{
		case 0x01:
			if (chip->type & opl_type_wavesel)
				chip->wavesel = uint8_t(v & 0x20);
			break;
		case 0x02: chip->T[0] = uint32_t(256 - v) * 4; break;
		case 0x03: chip->T[1] = uint32_t(256 - v) * 16; break;
		case 0x04:
			// With bit 7 set the write only clears flags, leaving bit 3 of the status; the mask
			// and the timer starts in the same byte are ignored.
			if (v & 0x80)
			{
				status_reset(chip, 0x77);
				break;
			}
			status_reset(chip, v & 0x70);
			chip->statusmask = uint8_t(~v & 0x78);
			// The mask has just changed, so the IRQ is tested both ways: a pending flag may now be
			// unmasked, or the one holding the line may now be masked.
			status_set(chip, 0);
			status_reset(chip, 0);
			// Only a change of the start bit reaches the device, so rewriting the same value does
			// not restart a running timer.
			if (chip->st[1] != ((v >> 1) & 1))
			{
				chip->st[1] = uint8_t((v >> 1) & 1);
				timer_request(chip, 1, chip->st[1]);
			}
			if (chip->st[0] != (v & 1))
			{
				chip->st[0] = uint8_t(v & 1);
				timer_request(chip, 0, chip->st[0]);
			}
			break;
		case 0x06:
			if (chip->type & opl_type_keyboard)
			{
				if (chip->keyboardhandler_w != nullptr)
					chip->keyboardhandler_w(chip->keyboard_param, uint8_t(v));
				else
					logerror("Y8950: write unmapped KEYBOARD port\n");
			}
			break;
		case 0x07:
		case 0x09: case 0x0a: case 0x0b: case 0x0c: case 0x0d: case 0x0e: case 0x0f:
		case 0x10: case 0x11: case 0x12:
			if (chip->type & opl_type_adpcm)
				ymdeltat_write(chip->deltat, r - 0x07, v);
			break;
		case 0x08:
			// One register for two uses: the chip keeps the whole byte (bit 7 CSM, bit 6 key code
			// select) while the Delta-T unit gets only the low four bits.
			chip->mode = uint8_t(v);
			if (chip->type & opl_type_adpcm)
				ymdeltat_write(chip->deltat, 1, v & 0x0f);
			break;
		case 0x15: case 0x16: case 0x17:
			logerror("FMOPL.C: DAC data register written, but not implemented reg=%02x val=%02x\n", r, v);
			break;
		case 0x18:
			if (chip->type & opl_type_io)
				chip->portDirection = uint8_t(v & 0x0f);
			break;
		case 0x19:
			if (chip->type & opl_type_io)
			{
				// The full value is latched, but the handler sees only the bits whose direction is
				// output.
				chip->portLatch = uint8_t(v);
				if (chip->porthandler_w != nullptr)
					chip->porthandler_w(chip->port_param, uint8_t(v & chip->portDirection));
			}
			break;
		default:
			logerror("FMOPL.C: write to unknown register: %02x\n", r);
			break;
	}
}

void set_connect(opl_chip *chip, opl_slot *s)
{
	s->connect = s->CON ? &chip->output : &chip->phase_modulation;
}

void write_reg(opl_chip *chip, int reg, int value)
{
	const int r = reg & 0xff;
	const int v = value & 0xff;
	if (r < 0x20)
	{
		write_control(chip, r, v);
		return;
	}
	const int group = r & 0xe0;
	if (group == 0x20 || group == 0x40 || group == 0x60 || group == 0x80 || group == 0xe0)
	{
		// The slot number packs channel and operator: register 0x43 has offset 3, which maps to 1,
		// so channel 0, operator 1. Offsets without a slot are dropped.
		const int slot = slot_array[r & 0x1f];
		if (slot < 0)
			return;
		opl_channel *ch = &chip->channels[slot / 2];
		opl_slot *s = &ch->SLOT[slot & 1];
		switch (group)
		{
			case 0x20:
				s->mul = opl_mul_table[v & 0x0f];
				// The shift for the key code: 0 passes it whole, 2 leaves a quarter of it.
				s->KSR = (v & 0x10) ? 0 : 2;
				s->eg_type = uint8_t(v & 0x20);
				s->vib = uint8_t(v & 0x40);
				s->AMmask = (v & 0x80) ? ~0u : 0;
				refresh_slot(ch, s);
				break;
			case 0x40:
			{
				const int ksl = v >> 6;
				// The two bits map to shifts 31, 2, 1 and 0; the 31 shifts the key scaling away
				// altogether.
				s->ksl = uint8_t(ksl ? 3 - ksl : 31);
				s->TL = uint32_t((v & 0x3f) << 2);
				update_tll(ch, s);
				break;
			}
			case 0x60:
				// A 4-bit rate n becomes 16 + 4n, or 0 for no motion. 0xF3 gives attack 76 and
				// decay 28. The set_ calls are direct because refresh_slot would skip them while
				// the key scale is unchanged.
				s->ar = (v >> 4) ? 16 + ((v >> 4) << 2) : 0;
				set_attack(s);
				s->dr = (v & 0x0f) ? 16 + ((v & 0x0f) << 2) : 0;
				set_decay(s);
				break;
			case 0x80:
				s->sl = sl_table(v >> 4);
				s->rr = (v & 0x0f) ? 16 + ((v & 0x0f) << 2) : 0;
				set_release(s);
				break;
			default:   // 0xE0
				if (chip->wavesel)
					s->wavetable = uint16_t((v & 3) * 1024);
				break;
		}
		return;
	}
	if (r == 0xbd)
	{
		chip->lfo_am_depth = uint8_t(v & 0x80);
		// Added to the vibrato step, 8 selects the deep half of each lfo_pm group.
		chip->lfo_pm_depth_range = (v & 0x40) ? 8 : 0;
		chip->rhythm = uint8_t(v & 0x3f);
		opl_slot *slots[6] = { &chip->channels[6].SLOT[0], &chip->channels[6].SLOT[1], &chip->channels[7].SLOT[0],
		                       &chip->channels[7].SLOT[1], &chip->channels[8].SLOT[0], &chip->channels[8].SLOT[1] };
		// Bits in the order of the slots above; bit 4 keys both slots of channel 6. Source 2 keeps
		// these keys apart from the channels' own key bits, and clearing bit 5 releases all six.
		const int bits[6] = { 0x10, 0x10, 0x01, 0x08, 0x04, 0x02 };
		for (int i = 0; i < 6; i++)
		{
			if ((v & 0x20) && (v & bits[i]))
				key_on(slots[i], 2);
			else
				key_off(slots[i], 2);
		}
		return;
	}
	const int c = r & 0x0f;
	if (c > 8)
		return;
	opl_channel *ch = &chip->channels[c];
	switch (r & 0xf0)
	{
		case 0xa0:
			frequency_update(chip, ch, (ch->block_fnum & 0x1f00) | uint32_t(v));
			break;
		case 0xb0:
			if (v & 0x20)
			{
				key_on(&ch->SLOT[0], 1);
				key_on(&ch->SLOT[1], 1);
			}
			else
			{
				key_off(&ch->SLOT[0], 1);
				key_off(&ch->SLOT[1], 1);
			}
			frequency_update(chip, ch, (uint32_t(v & 0x1f) << 8) | (ch->block_fnum & 0xff));
			break;
		case 0xc0:
			// Feedback setting n becomes a left shift of n + 7, from 8 to 14, with 0 meaning none.
			ch->SLOT[0].FB = uint8_t(((v >> 1) & 7) ? ((v >> 1) & 7) + 7 : 0);
			ch->SLOT[0].CON = uint8_t(v & 1);
			set_connect(chip, &ch->SLOT[0]);
			break;
		default:
			break;
	}
}

// The modulator's output, with feedback; stored one sample late.
inline void modulator(uint32_t am, opl_slot *mod)
{
	const uint32_t env = slot_env(am, *mod);
	// The feedback uses the last two outputs. They are shifted even when the slot is quiet, so the
	// history empties to 0 within two samples.
	const int32_t sum = mod->op1_out[0] + mod->op1_out[1];
	mod->op1_out[0] = mod->op1_out[1];
	mod->op1_out[1] = 0;
	if (env < ENV_QUIET)
	{
		// The sum is scaled into the 16.16 phase: with FB 10, a sum of 1,000 becomes 1,024,000, or
		// 15 whole steps of the wave. Shifting as unsigned keeps a negative sum well defined.
		const int32_t fb = mod->FB ? int32_t(uint32_t(sum) << mod->FB) : 0;
		const uint32_t index = uint32_t(int32_t((mod->Cnt & 0xffff0000u) + uint32_t(fb)) >> 16);
		mod->op1_out[1] = op_calc(index, env, mod->wavetable);
	}
}

// A melodic channel's output. The modulator reaches the carrier (CON 0)
// or the output (CON 1) one sample late.
inline int32_t melody_channel(uint32_t am, opl_channel *ch)
{
	opl_slot *mod = &ch->SLOT[0];
	modulator(am, mod);
	// After the shift in modulator(), op1_out[0] holds the previous sample's output; that is where
	// the one-sample delay comes from.
	const int32_t m = mod->op1_out[0];
	int32_t pm = 0, out = 0;
	if (mod->CON)
		out = m;
	else
		pm = m;
	opl_slot *car = &ch->SLOT[1];
	const uint32_t env = slot_env(am, *car);
	if (env < ENV_QUIET)
		out += op_calc((car->Cnt >> 16) + uint32_t(pm), env, car->wavetable);
	return out;
}

// The five drums, each at double level.
int32_t rhythm_voices(opl_chip *chip)
{
	const uint32_t am = chip->LFO_AM;
	opl_channel *ch6 = &chip->channels[6], *ch7 = &chip->channels[7], *ch8 = &chip->channels[8];
	int32_t out = 0;

	// bass drum: its modulator reaches the carrier only with CON 0
	opl_slot *bd = &ch6->SLOT[0];
	// The modulator runs even with CON 1, where its result is not heard, so its feedback history
	// keeps moving.
	modulator(am, bd);
	const int32_t pm = bd->CON ? 0 : bd->op1_out[0];
	uint32_t env = slot_env(am, ch6->SLOT[1]);
	if (env < ENV_QUIET)
		out += op_calc((ch6->SLOT[1].Cnt >> 16) + uint32_t(pm), env, ch6->SLOT[1].wavetable) * 2;

	auto env_of = [am](const opl_slot &s) { return slot_env(am, s); };
	auto calc = [](uint32_t phase, uint32_t e, const opl_slot &s) { return op_calc(phase, e, s.wavetable); };
	out += opl_four_drums(ch7->SLOT[0], ch7->SLOT[1], ch8->SLOT[0], ch8->SLOT[1], ch7->SLOT[0].Cnt >> 16,
	                      ch8->SLOT[1].Cnt >> 16, ch8->SLOT[0].Cnt >> 16, chip->noise_rng & 1, true, ENV_QUIET, env_of,
	                      calc);
	return out;
}

// The slots of each envelope state that a tick may change (opltables.h);
// left out: off, and a sustained tone in sustain.
using eg_sets = opl_eg_sets<OPL_EG_ATTACK + 1>;

// Bit i stands for slot i, counted as 2 x channel + operator. The sets are rebuilt at the start of
// each update call because register writes between calls change states and keys.
eg_sets moving_slots(const opl_chip *chip)
{
	eg_sets sets{};
	for (int i = 0; i < 18; i++)
	{
		const opl_slot &s = chip->channels[i / 2].SLOT[i & 1];
		if (s.state != OPL_EG_OFF && !(s.state == OPL_EG_SUSTAIN && s.eg_type))
			sets.in[s.state] |= 1u << i;
	}
	return sets;
}

// One envelope step of every moving slot, state by state.
void envelope_tick(opl_chip *chip, eg_sets *sets)
{
	const uint32_t cnt = chip->eg_cnt;
	// A slot of shift n steps on every 2^n-th tick, and the bits above the shift pick the column.
	// With shift 3, ticks 8, 16 and 24 use columns 1, 2 and 3.
	auto due = [cnt](uint8_t shift) { return (cnt & ((1u << shift) - 1)) == 0; };
	auto step = [cnt](uint8_t shift, uint8_t row) { return int32_t(opl_eg_inc[row + ((cnt >> shift) & 7)]); };
	auto slot = [chip](int i) { return &chip->channels[i / 2].SLOT[i & 1]; };
	// The loops walk this copy while changes go to *sets, so a slot that leaves attack now takes
	// its first decay step on a later tick, not on this one.
	const eg_sets now = *sets;
	opl_each_slot(now.in[OPL_EG_ATTACK], [&](int i) {
		opl_slot &s = *slot(i);
		if (due(s.eg_sh_ar))
		{
			// ~volume is -(volume + 1), so the step shrinks as the level nears full. From 511 an
			// increment of 4 gives -512 x 4 / 8 = -256, hence 255. The shift rounds down, so any
			// nonzero increment moves by at least 1 and the attack does reach 0.
			s.volume += (~s.volume * step(s.eg_sh_ar, s.eg_sel_ar)) >> 3;
			if (s.volume <= 0)
			{
				s.volume = 0;
				s.state = OPL_EG_DECAY;
				sets->move(i, OPL_EG_ATTACK, OPL_EG_DECAY);
			}
		}
	});
	opl_each_slot(now.in[OPL_EG_DECAY], [&](int i) {
		opl_slot &s = *slot(i);
		if (due(s.eg_sh_dr))
		{
			s.volume += step(s.eg_sh_dr, s.eg_sel_dr);
			// Tested only after a step, so even a sustain level of 0 takes one due decay step
			// before sustain.
			if (uint32_t(s.volume) >= s.sl)
			{
				s.state = OPL_EG_SUSTAIN;
				// a sustained tone holds its level there
				sets->move(i, OPL_EG_DECAY, s.eg_type ? OPL_EG_OFF : OPL_EG_SUSTAIN);
			}
		}
	});
	opl_each_slot(now.in[OPL_EG_SUSTAIN], [&](int i) {
		opl_slot &s = *slot(i);
		if (due(s.eg_sh_rr))
		{
			// Without a sustained tone the level goes on falling at the release rate while the key
			// is held. The state stays sustain even at 511, so a later key-off still passes
			// through release.
			s.volume += step(s.eg_sh_rr, s.eg_sel_rr);
			if (s.volume >= 511)
				s.volume = 511;
		}
	});
	opl_each_slot(now.in[OPL_EG_RELEASE], [&](int i) {
		opl_slot &s = *slot(i);
		if (due(s.eg_sh_rr))
		{
			s.volume += step(s.eg_sh_rr, s.eg_sel_rr);
			if (s.volume > 510)
			{
				s.volume = 511;
				s.state = OPL_EG_OFF;
				sets->move(i, OPL_EG_RELEASE, OPL_EG_OFF);
			}
		}
	});
	// The OFF set is only a place to move slots that need no more ticks, including held sustained
	// tones, whose own state is still sustain.
	sets->in[OPL_EG_OFF] = 0;
}

// The phase steps of the 18 slots at LFO step chip->LFO_PM, through the
// vibrato where a slot has it.
void refresh_phase_steps(opl_chip *chip)
{
	const int pm = chip->LFO_PM;
	chip->phase_steps_pm = pm;
	for (int c = 0; c < 9; c++)
	{
		const opl_channel &ch = chip->channels[c];
		// the vibrato's step of this channel, when it moves the pitch
		const int o = RATES.lfo_pm[pm + 16 * ((ch.block_fnum & 0x380) >> 7)];
		// The offset applies to block and F-number together, so a carry out of the F-number
		// reaches the block, which is read again below. A borrow cannot occur: the offset is at
		// most 7 in size and is nonzero only for F-numbers from 0x80. F-number 0x380 at deep step
		// 0 becomes 0x387.
		const uint32_t b = ch.block_fnum + uint32_t(o);
		const uint32_t vib_fc = chip->fnum_steps[b & 0x3ff] >> (7 - ((b & 0x1c00) >> 10));
		for (int i = 0; i < 2; i++)
		{
			const opl_slot &s = ch.SLOT[i];
			chip->phase_steps[2 * c + i] = (o != 0 && s.vib) ? vib_fc * s.mul : s.incr;
		}
	}
}

// The steps change only with the LFO step within a call; the call starts
// with phase_steps_pm at -1.
void phase_tick(opl_chip *chip)
{
	// LFO_PM lies between 0 and 15, so the -1 set at the start of a call always forces a refresh
	// and picks up pitch writes made since the last one.
	if (chip->phase_steps_pm != chip->LFO_PM)
		refresh_phase_steps(chip);
	for (int i = 0; i < 18; i++)
		chip->channels[i / 2].SLOT[i & 1].Cnt += chip->phase_steps[i];
}

// Rebuilds what the state does not store: steps, key scaling, rate table entries and levels. It
// sets ksr and the rates directly, since refresh_slot would keep stale rates where the old ksr
// happens to match. kcode is loaded, as it depends on the mode bit at the time of the pitch write.
void post_load(running_machine *, void *param)
{
	opl_chip *chip = static_cast<opl_chip *>(param);
	for (opl_channel &ch : chip->channels)
	{
		channel_steps(chip, &ch);
		for (opl_slot &s : ch.SLOT)
		{
			s.ksr = uint8_t(ch.kcode >> s.KSR);
			set_attack(&s);
			set_decay(&s);
			set_release(&s);
			s.incr = ch.fc * s.mul;
			update_tll(&ch, &s);
		}
		set_connect(chip, &ch.SLOT[0]);
	}
}

void register_state(opl_chip *chip, running_device *device)
{
	running_machine *machine = device->machine;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// Slot fields use index 2 x channel + operator, the same numbering as the envelope sets; chip
	// fields use 0.
	auto reg = [&](uint32_t index, const char *name, void *field, uint32_t size, uint32_t count = 1) {
		state_register_entry(machine, module, tag, index, name, field, size, count, __FILE__, __LINE__);
	};
	for (uint32_t c = 0; c < 9; c++)
	{
		opl_channel *ch = &chip->channels[c];
		reg(c, "CH->block_fnum", &ch->block_fnum, 4);
		reg(c, "CH->kcode", &ch->kcode, 1);
		for (uint32_t k = 0; k < 2; k++)
		{
			opl_slot *s = &ch->SLOT[k];
			const uint32_t i = 2 * c + k;
			reg(i, "SLOT->ar", &s->ar, 4);
			reg(i, "SLOT->dr", &s->dr, 4);
			reg(i, "SLOT->rr", &s->rr, 4);
			reg(i, "SLOT->KSR", &s->KSR, 1);
			reg(i, "SLOT->ksl", &s->ksl, 1);
			reg(i, "SLOT->mul", &s->mul, 1);
			reg(i, "SLOT->Cnt", &s->Cnt, 4);
			reg(i, "SLOT->FB", &s->FB, 1);
			reg(i, "SLOT->op1_out", s->op1_out, 4, 2);
			reg(i, "SLOT->CON", &s->CON, 1);
			reg(i, "SLOT->eg_type", &s->eg_type, 1);
			reg(i, "SLOT->state", &s->state, 1);
			reg(i, "SLOT->TL", &s->TL, 4);
			reg(i, "SLOT->volume", &s->volume, 4);
			reg(i, "SLOT->sl", &s->sl, 4);
			reg(i, "SLOT->key", &s->key, 4);
			reg(i, "SLOT->AMmask", &s->AMmask, 4);
			reg(i, "SLOT->vib", &s->vib, 1);
			reg(i, "SLOT->wavetable", &s->wavetable, 2);

			// what a loaded slot may hold: its rates, shifts and wave
			// within the tables they index
			state_require_range(machine, s->ar, 0, 16 + 60, "the opl's attack rate");
			state_require_range(machine, s->dr, 0, 16 + 60, "the opl's decay rate");
			state_require_range(machine, s->rr, 0, 16 + 60, "the opl's release rate");
			state_require_range(machine, s->KSR, 0, 2, "the opl's key scale rate shift");
			state_require_range(machine, s->ksl, 0, 31, "the opl's key scale level shift");
			state_require_range(machine, s->mul, 0, 30, "the opl's multiple");
			state_require_range(machine, s->FB, 0, 14, "the opl's feedback shift");
			state_require_range(machine, s->op1_out, -(1 << 20), 1 << 20, "the opl's modulator output");
			state_require_bool(machine, s->CON, "the opl's connection");
			state_require_range(machine, s->state, OPL_EG_OFF, OPL_EG_ATTACK, "the opl's slot state");
			state_require_range(machine, s->volume, 0, 511, "the opl's envelope volume");
			state_require_range(machine, s->wavetable, 0, 3 * 1024, "the opl's wave table");
		}
		state_require_range(machine, ch->block_fnum, 0, 0x1fff, "the opl's block and F-number");
		state_require_range(machine, ch->kcode, 0, 15, "the opl's key code");
	}
	reg(0, "OPL->eg_cnt", &chip->eg_cnt, 4);
	reg(0, "OPL->eg_timer", &chip->eg_timer, 4);
	reg(0, "OPL->rhythm", &chip->rhythm, 1);
	reg(0, "OPL->lfo_am_depth", &chip->lfo_am_depth, 1);
	reg(0, "OPL->lfo_pm_depth_range", &chip->lfo_pm_depth_range, 1);
	reg(0, "OPL->lfo_am_cnt", &chip->lfo_am_cnt, 4);
	reg(0, "OPL->lfo_pm_cnt", &chip->lfo_pm_cnt, 4);
	reg(0, "OPL->noise_rng", &chip->noise_rng, 4);
	reg(0, "OPL->noise_p", &chip->noise_p, 4);
	if (chip->type & opl_type_wavesel)
		reg(0, "OPL->wavesel", &chip->wavesel, 1);
	reg(0, "OPL->T", chip->T, 4, 2);
	reg(0, "OPL->st", chip->st, 1, 2);
	if ((chip->type & opl_type_adpcm) && chip->deltat != nullptr)
		ymdeltat_save(device, chip->deltat);
	if (chip->type & opl_type_io)
	{
		reg(0, "OPL->portDirection", &chip->portDirection, 1);
		reg(0, "OPL->portLatch", &chip->portLatch, 1);
	}
	reg(0, "OPL->address", &chip->address, 1);
	reg(0, "OPL->status", &chip->status, 1);
	reg(0, "OPL->statusmask", &chip->statusmask, 1);
	reg(0, "OPL->mode", &chip->mode, 1);
	// The top byte of the count indexes the tremolo table directly, so it has to stay below 210.
	state_require_range(machine, chip->lfo_am_cnt, 0, (int64_t(210) << 24) - 1, "the opl's tremolo count");
	// below one envelope period: each sample's ticks are counted off it
	state_require_range(machine, chip->eg_timer, 0, int64_t(chip->eg_timer_overflow) - 1, "the opl's envelope clock");
	state_require_range(machine, chip->lfo_pm_depth_range, 0, 8, "the opl's vibrato depth");
	state_require_range(machine, chip->T, 0, 256 * 16, "the opl's timer count");
	state_require_bool(machine, chip->st, "the opl's timer start");
	state_register_postload_callback(machine, post_load, chip);
}

// A Y8950 record: the chip, then its Delta-T unit.
struct opl_with_deltat
{
	// Keep this first: opl_chip_shutdown passes the chip's address to the pool, and it has to
	// equal the address of the allocated block.
	opl_chip      chip;
	ymdeltat_unit unit;
};

// The record starts cleared, so the handlers are null until the setters run. That is why their
// calls test for null: the reset at the end already goes through those paths.
opl_chip *opl_create(running_device *device, int clock, int rate, uint8_t type)
{
	if (++g_live_chips == 1 || !g_tables_built)
		build_tables();
	opl_chip *chip;
	if (type & opl_type_adpcm)
	{
		opl_with_deltat *block = resource_pool_alloc_clear<opl_with_deltat>(device->machine, __FILE__, __LINE__);
		chip = &block->chip;
		chip->deltat = &block->unit;
	}
	else
		chip = resource_pool_alloc_clear<opl_chip>(device->machine, __FILE__, __LINE__);
	chip->device = device;
	chip->type = type;
	chip->clock = uint32_t(clock);
	chip->rate = uint32_t(rate);
	// Ratio of the chip's own sample rate, clock / 72, to the stream's. All steps below scale by
	// it; it is 1 when the two match, and 0 for a zero rate instead of dividing by it.
	chip->freqbase = rate != 0 ? (clock / 72.0) / rate : 0.0;
	chip->TimerBase = attotime_multiply(attotime_make(0, ATTOSECONDS_PER_SECOND / clock), 72);
	// Phase steps for block 7 in 16.16 form. At ratio 1, F-number 512 gives 512 x 4,096 = 32 x
	// 65,536, so 32 wave steps per sample before the multiple.
	for (int i = 0; i < 1024; i++)
		chip->fnum_steps[i] = uint32_t(i * 64 * chip->freqbase * 64);
	// Both LFO counts carry 24 fraction bits. At ratio 1 the tremolo moves one table entry every
	// 64 samples and the vibrato one step every 1,024.
	chip->lfo_am_inc = uint32_t((1 << 18) * chip->freqbase);
	chip->lfo_pm_inc = uint32_t((1 << 14) * chip->freqbase);
	chip->noise_f = uint32_t((1 << 16) * chip->freqbase);
	// Against the overflow of 1 << 16 this gives one envelope tick per sample at ratio 1, and at
	// other ratios the right average.
	chip->eg_timer_add = uint32_t((1 << 16) * chip->freqbase);
	chip->eg_timer_overflow = 1 << 16;
	for (opl_channel &ch : chip->channels)
		set_connect(chip, &ch.SLOT[0]);
	if (chip->deltat != nullptr)
	{
		chip->deltat->status_set = deltat_status_set;
		chip->deltat->status_reset = deltat_status_reset;
		chip->deltat->status_owner = chip;
		chip->deltat->eos_bit = 0x10;
		chip->deltat->brdy_bit = 0x08;
	}
	register_state(chip, device);
	reset_chip(chip);
	return chip;
}

} // anonymous namespace

// The table is shared by all chips and holds only zeros until the first chip has been created.
const int32_t *opl_tl_table()
{
	return g_tables.tl;
}

const uint32_t *opl_sin_table()
{
	return g_tables.sin;
}

opl_chip *ym3526_chip_init(running_device *device, int clock, int rate)
{
	return opl_create(device, clock, rate, 0x00);
}

opl_chip *ym3812_chip_init(running_device *device, int clock, int rate)
{
	return opl_create(device, clock, rate, opl_type_wavesel);
}

opl_chip *y8950_chip_init(running_device *device, int clock, int rate)
{
	return opl_create(device, clock, rate, opl_type_adpcm | opl_type_keyboard | opl_type_io);
}

// Once the count is back at 0, the next chip created builds the shared tables again.
void opl_chip_shutdown(opl_chip *chip)
{
	if (g_live_chips > 0)
		g_live_chips--;
	resource_pool_remove(chip->device->machine, chip);
}

void opl_chip_reset(opl_chip *chip)
{
	reset_chip(chip);
}

int opl_chip_write(opl_chip *chip, int a, int v)
{
	if (!(a & 1))
		chip->address = uint8_t(v);
	else
	{
		// The stream is brought up to date first, so samples before this moment are still made
		// with the old registers. Selecting an address changes no sound and skips this.
		if (chip->UpdateHandler != nullptr)
			chip->UpdateHandler(chip->UpdateParam, 0);
		write_reg(chip, chip->address, v);
	}
	return chip->status >> 7;
}

uint8_t opl_chip_read(opl_chip *chip, int a)
{
	if (!(a & 1))
	{
		// Masked flags are hidden from the reader although they stay set in chip->status.
		uint8_t st = uint8_t(chip->status & (chip->statusmask | 0x80));
		if (chip->type & opl_type_adpcm)
			st |= uint8_t(chip->deltat->pcm_busy & 1);
		return st;
	}
	switch (chip->address)
	{
		case 0x05:
			if (!(chip->type & opl_type_keyboard))
				return 0;
			if (chip->keyboardhandler_r != nullptr)
				return chip->keyboardhandler_r(chip->keyboard_param);
			logerror("Y8950: read unmapped KEYBOARD port\n");
			return 0;
		case 0x0f:
			return (chip->type & opl_type_adpcm) ? ymdeltat_read(chip->deltat) : 0;
		case 0x19:
			if (!(chip->type & opl_type_io))
				return 0;
			if (chip->porthandler_r != nullptr)
				return chip->porthandler_r(chip->port_param);
			logerror("Y8950:read unmapped I/O port\n");
			return 0;
		case 0x1a:
			if (!(chip->type & opl_type_adpcm))
				return 0;
			logerror("Y8950 A/D convertion is accessed but not implemented !\n");
			return 0x80;
		default:
			return 0xff;
	}
}

int opl_chip_timer_over(opl_chip *chip, int c)
{
	if (c)
		status_set(chip, 0x20);
	else
	{
		status_set(chip, 0x40);
		if (chip->mode & 0x80)
		{
			if (chip->UpdateHandler != nullptr)
				chip->UpdateHandler(chip->UpdateParam, 0);
			// CSM keys all slots on and off at once. A slot held by another source is untouched;
			// any other restarts its phase and ends in release at its current level, since no
			// envelope tick falls between the two calls.
			for (opl_channel &ch : chip->channels)
			{
				key_on(&ch.SLOT[0], 4);
				key_on(&ch.SLOT[1], 4);
				key_off(&ch.SLOT[0], 4);
				key_off(&ch.SLOT[1], 4);
			}
		}
	}
	// The request covers a single period, so each expiry asks for the next one, with the count as
	// it stands now.
	timer_request(chip, c & 1, true);
	return chip->status >> 7;
}

void opl_chip_update(opl_chip *chip, int32_t *buffer, int count)
{
	// Read once per call; a register write first brings the stream up to date, so the value cannot
	// change inside the loop.
	const bool rhythm_on = (chip->rhythm & 0x20) != 0;
	ymdeltat_unit *dt = chip->deltat;
	eg_sets moving = moving_slots(chip);
	chip->phase_steps_pm = -1;
	for (int i = 0; i < count; i++)
	{
		int32_t out = 0;
		// The unit runs only while portstate bit 7 is set; without the clearing, an idle unit
		// would repeat its last sample.
		chip->output_deltat[0] = 0;
		chip->lfo_am_cnt += chip->lfo_am_inc;
		if (chip->lfo_am_cnt >= (210u << 24))
			chip->lfo_am_cnt -= 210u << 24;
		const uint32_t am = opl_lfo_am_table.v[chip->lfo_am_cnt >> 24];
		const uint32_t am_level = chip->lfo_am_depth ? am : am >> 2;
		chip->LFO_AM = am_level;
		// This count may overflow freely: only three bits above the fraction are used, and 2^32 is
		// a whole number of their cycles.
		chip->lfo_pm_cnt += chip->lfo_pm_inc;
		chip->LFO_PM = int32_t(((chip->lfo_pm_cnt >> 24) & 7) | chip->lfo_pm_depth_range);

		if (dt != nullptr && (dt->portstate & 0x80))
			ymdeltat_calc(dt);
		for (int c = 0; c < 6; c++)
			out += melody_channel(am_level, &chip->channels[c]);
		if (rhythm_on)
			out += rhythm_voices(chip);
		else
			for (int c = 6; c < 9; c++)
				out += melody_channel(am_level, &chip->channels[c]);
		if (dt != nullptr)
			out += chip->output_deltat[0] >> 11;
		buffer[i] = out > 32767 ? 32767 : out < -32768 ? -32768 : out;

		// Envelopes, phases and noise advance after the sample is mixed, so all voices of one
		// sample see the same state. The loop runs no tick, one or several, depending on the ratio
		// of the rates.
		chip->eg_timer += chip->eg_timer_add;
		while (chip->eg_timer >= chip->eg_timer_overflow)
		{
			chip->eg_timer -= chip->eg_timer_overflow;
			chip->eg_cnt++;
			envelope_tick(chip, &moving);
		}
		phase_tick(chip);
		opl_noise_step(&chip->noise_rng, &chip->noise_p, chip->noise_f);
	}
}

void opl_chip_set_timer_handler(opl_chip *chip, OPL_TIMERHANDLER handler, void *param)
{
	chip->timer_handler = handler;
	chip->TimerParam = param;
}

void opl_chip_set_irq_handler(opl_chip *chip, OPL_IRQHANDLER handler, void *param)
{
	chip->IRQHandler = handler;
	chip->IRQParam = param;
}

void opl_chip_set_update_handler(opl_chip *chip, OPL_UPDATEHANDLER handler, void *param)
{
	chip->UpdateHandler = handler;
	chip->UpdateParam = param;
}

// Only for a chip made by y8950_chip_init, since the others have no Delta-T unit. The unit keeps
// the pointer itself, so the memory has to outlive its use by the chip.
void y8950_chip_set_delta_t_memory(opl_chip *chip, uint8_t *memory, uint32_t size)
{
	chip->deltat->sample_memory = memory;
	chip->deltat->sample_memory_size = size;
}

void y8950_chip_set_port_handler(opl_chip *chip, OPL_PORTHANDLER_W write, OPL_PORTHANDLER_R read, void *param)
{
	chip->porthandler_w = write;
	chip->porthandler_r = read;
	chip->port_param = param;
}

void y8950_chip_set_keyboard_handler(opl_chip *chip, OPL_PORTHANDLER_W write, OPL_PORTHANDLER_R read, void *param)
{
	chip->keyboardhandler_w = write;
	chip->keyboardhandler_r = read;
	chip->keyboard_param = param;
}
