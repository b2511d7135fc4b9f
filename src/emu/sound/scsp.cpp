// scsp.cpp - the SCSP.
#include "emu/sound/scsp.h"

#include "emu/cpuexec.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/pending.h"
#include "emu/sound.h"
#include "emu/sound/scspdsp.h"
#include "emu/sound/scspslot.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/timer.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

using namespace scspslot;

namespace {

// Turns register writes into stereo sound, interrupts and DMA transfers. A write is stored raw
// first, and then write_slot or write_common acts on the stored word, while run_slot reads much of
// its setup straight from the slot's words. For an output sample, scsp_update runs the active
// slots in order, lets the effect DSP consume their sends, and adds its outputs to the mix.
// Timers, the MIDI queue and acknowledges meet in check_pending_irq, which picks one level to
// signal. scsp_start must have run before the other entry points, since they use the state it
// builds.
constexpr int SLOTS = 32;
constexpr uint32_t RAM_BYTES = 0x80000;

// The raw register words sit beside the running voice state inherited from slot_voice. The reverse
// flag is the current play direction, which loop_position flips and run_slot obeys.
struct scsp_slot : slot_voice
{
	uint16_t regs[16];
	uint8_t  reverse;
	int32_t  number;
};

struct scsp_state
{
	uint16_t         common[0x18];   // 0x400-0x42F
	scsp_slot        slot[SLOTS];
	// The position moves on once per slot, sounding or not, so 64 entries hold the last two
	// samples of 32 slots. Seen from a slot, offset 63 is the slot before it and offset 32 is its
	// own previous output.
	int16_t          mod_ring[64];
	uint8_t          mod_ring_pos;
	uint8_t *        ram;
	uint32_t         ram_length;
	uint32_t         ram_mask;       // bytes, a power of two less one
	uint8_t          is_master;
	void           (*irq)(running_device *device, int irq);
	sound_stream *   stream;
	int32_t          level_timer_a;
	int32_t          level_timer_bc;
	int32_t          level_midi;
	uint8_t          midi[32];
	// Equal read and write positions mean an empty queue, so at most 31 unread bytes can be told
	// apart from none.
	uint8_t          midi_write_pos;
	uint8_t          midi_read_pos;
	int32_t          left_level_table[65536];
	int32_t          right_level_table[65536];
	int32_t          timer_prescale[3];
	// 0xffff marks a timer that has expired or was never set; the acknowledge at 0x422 looks for
	// this value.
	int32_t          timer_count[3];
	emu_timer *      timer[3];
	uint32_t         dma_mem_addr;
	uint16_t         dma_reg_addr;
	uint16_t         dma_length;
	rate_tables      rates;
	scsp_dsp         dsp;
	running_device * device;
	log_once         said;           // LOG_*
};

// The causes the chip logs once a machine.
enum
{
	LOG_DMA_START,
	LOG_MAIN_CPU_INTERRUPT
};

const int scsp_send_db[7] = { -36, -30, -24, -18, -12, -6, 0 };

scsp_state *get_safe_token(running_device *device)
{
	return static_cast<scsp_state *>(device->token);
}

uint16_t &creg(scsp_state *chip, uint32_t address)
{
	return chip->common[(address - 0x400) >> 1];
}

// The value is a level to raise, the negated level when a source is acknowledged, or 0 when
// something is pending but nothing enabled is.
void signal_irq(scsp_state *chip, int value)
{
	if (chip->irq != nullptr)
		(*chip->irq)(chip->device, value);
}

// Signals a single source per call, in the order timer A, timers B and C, MIDI. With nothing
// pending the handler isn't called at all, whereas pending but masked sources give it a 0.
void check_pending_irq(scsp_state *chip)
{
	uint16_t &pending = creg(chip, 0x420);
	const uint16_t enabled = creg(chip, 0x41e);
	// The MIDI bit is derived again from the queue on each call, so unread bytes keep asking for
	// service even after the bit was cleared.
	if (chip->midi_read_pos != chip->midi_write_pos)
		pending |= 0x08;
	if (pending == 0)
		return;
	if (pending & enabled & 0x40)
		signal_irq(chip, chip->level_timer_a);
	else if (pending & enabled & 0x180)
		signal_irq(chip, chip->level_timer_bc);
	else if (pending & enabled & 0x08)
	{
		signal_irq(chip, chip->level_midi);
		// Dropped as soon as it is signalled; the next call sets it again if the queue still holds
		// bytes.
		pending &= ~0x08;
	}
	else
		signal_irq(chip, 0);
}

void midi_push(scsp_state *chip, uint8_t data)
{
	chip->midi[chip->midi_write_pos] = data;
	chip->midi_write_pos = (chip->midi_write_pos + 1) & 31;
	check_pending_irq(chip);
}

void start_slot(scsp_state *chip, scsp_slot &s)
{
	key_on(s, chip->rates, s.regs[4], s.regs[5], s.regs[8], s.regs[9]);
	// An earlier note may have ended while playing backwards, and the new one has to start
	// forwards.
	s.reverse = 0;
}

void stop_slot(scsp_slot &s)
{
	s.active = 0;
	// KEYONB goes too, otherwise the next KEYONEX from any slot could restart a voice that has
	// ended by itself.
	s.regs[0] &= ~0x0800;
}

// Wraps a position with 12 fraction bits according to LPCTL. It is called for both the position
// and its interpolation partner, which share the reverse flag, so either of them can turn the slot
// round or stop it. The examples below use LSA 100 and LEA 200.
void loop_position(scsp_slot &s, uint32_t &pos)
{
	const uint32_t a = pos >> 12;
	const uint32_t lsa = s.regs[2], lea = s.regs[3];
	switch ((s.regs[0] >> 5) & 3)
	{
		case 0:
			if (a >= lsa && a >= lea)
				stop_slot(s);
			break;
		case 1:
			// The overshoot is kept, so 200.25 becomes 100.25 and the pitch doesn't drift at the
			// seam.
			if (a >= lea)
				pos -= (lea - lsa) << 12;
			break;
		case 2:
			if (!s.reverse && a >= lsa)
			{
				// Reaching LSA jumps to the mirrored place near LEA, 100.25 to 199.75, and play
				// runs backwards from there. After that the loop length is added whenever the
				// position falls below LSA. The sign test covers LSA 0, where stepping below zero
				// wraps to a huge unsigned value.
				pos = ((lsa + lea) << 12) - pos;
				s.reverse = 1;
			}
			else if (s.reverse && (a < lsa || (pos & 0x80000000u)))
				pos += (lea - lsa) << 12;
			break;
		default:
			if (a >= lea)
			{
				// Reflects at the end: 200.25 becomes 199.75 and the direction turns.
				pos = ((2 * lea) << 12) - pos;
				s.reverse = 1;
			}
			else if (s.reverse && (a < lsa || (pos & 0x80000000u)))
			{
				// Reflects at the start in the same way: 99.75 becomes 100.25, and play is
				// forwards again.
				pos = ((2 * lsa) << 12) - pos;
				s.reverse = 0;
			}
			break;
	}
}

inline int16_t ram_word(const scsp_state *chip, uint32_t address)
{
	int16_t w;
	// The mask wraps the address to the RAM and clears bit 0, so the two bytes copied lie inside
	// it even at the last address.
	std::memcpy(&w, chip->ram + (address & chip->ram_mask & ~1u), 2);
	return w;
}

// Produces one sample of one slot: fetch and interpolate, advance the position, apply LFO and
// envelope, then feed the ring, the DSP and the direct mix. A non-zero SSCTL returns before the
// advance, so the slot resumes where it stood.
void run_slot(scsp_state *chip, scsp_slot &s, int p, int32_t &left, int32_t &right)
{
	const uint16_t *r = s.regs;
	if (r[0] & 0x0180)
		return;

	uint32_t step = s.step;
	// An LFO value of 256 leaves the pitch alone, because 256 << 4 is 4096 and the shift by 12
	// divides it out; 264 raises the step by about 3 percent. The product needs 64 bits.
	if (r[9] & 0x00e0)
		step = uint32_t((uint64_t(step) * uint64_t(pitch_lfo_step(s.plfo) << 4)) >> 12);

	const bool pcm8 = (r[0] & 0x10) != 0;
	uint32_t a1, a2;
	if (pcm8)
	{
		a1 = s.position >> 12;
		a2 = s.next_position >> 12;
	}
	else
	{
		// Shifting by 11 instead of 12 doubles the sample index into a byte offset, and the mask
		// drops the leftover fraction bit. Position 0x5800 is sample 5.5 and gives offset 10.
		a1 = (s.position >> 11) & 0x7fffe;
		a2 = (s.next_position >> 11) & 0x7fffe;
	}
	const int mdl = r[7] >> 12, mdxsl = (r[7] >> 6) & 63, mdysl = r[7] & 63;
	if (mdl | mdxsl | mdysl)
	{
		// The mean of two ring entries moves the fetch address, not the stored position. A mean of
		// 8192 with MDL 11 gives 8192 x 1024 >> 15 = 256 samples, doubled to 512 bytes for 16-bit
		// data so that the address stays even. Negative offsets work through unsigned wrap and the
		// RAM mask.
		int m = (chip->mod_ring[(p + mdxsl) & 63] + chip->mod_ring[(p + mdysl) & 63]) / 2;
		m = (m * 1024) >> (26 - mdl);
		if (!pcm8)
			m *= 2;
		a1 += uint32_t(m);
		a2 += uint32_t(m);
	}

	const uint32_t sa = uint32_t(r[0] & 15) << 16 | r[1];
	const int f = int(s.position & 0xfff);
	int x;
	if (pcm8)
	{
		// The RAM is read as host-order 16-bit words, so on a little-endian host the byte at an
		// even address is found at the odd one beside it.
		const int s1 = int8_t(chip->ram[((sa + a1) & chip->ram_mask) ^ 1]);
		const int s2 = int8_t(chip->ram[((sa + a2) & chip->ram_mask) ^ 1]);
		// 8-bit samples are scaled to the 16-bit range while interpolating. With s1 10, s2 20 and
		// f 1024, a quarter of the way, x is 1920 + 1280 = 3200.
		x = (s1 * 256 * (4096 - f) + s2 * 256 * f) >> 12;
	}
	else
	{
		const int s1 = ram_word(chip, sa + a1);
		const int s2 = ram_word(chip, sa + a2);
		x = (s1 * (4096 - f) + s2 * f) >> 12;
	}
	if (r[0] & 0x0200)
		x ^= 0x7fff;
	// The cast extends the flipped sign bit through the whole int: 5 becomes 0x8005 and then
	// -32763.
	if (r[0] & 0x0400)
		x = int16_t(x ^ 0x8000);

	s.position = s.reverse ? s.position - step : s.position + step;
	s.next_position = s.position + 4096;
	const bool lpslnk = (r[5] & 0x4000) != 0;
	// With LPSLNK the attack ends on reaching LSA, whatever the envelope level. This has to be
	// tested before loop_position can move the position away from LSA.
	if (lpslnk && !s.reverse && s.env.state == ATTACK && (s.position >> 12) >= r[2])
		s.env.state = DECAY1;
	loop_position(s, s.position);
	// The partner may cross first: in the alternating loop with LEA 200, position 199.5 stays,
	// while its partner 200.5 reflects to 199.5 and turns the slot round.
	loop_position(s, s.next_position);

	// SDIR bypasses the amplitude LFO and also stops the envelope from advancing, so release can't
	// end such a slot here; reaching the end of an unlooped sample still can.
	const bool sdir = (r[6] & 0x0100) != 0;
	if (!sdir)
	{
		if (r[9] & 7)
			x = (x * (amp_lfo_step(s.alfo) << 4)) >> 12;
		bool released = false;
		x = (x * envelope_step(s.env, r[4] >> 11, lpslnk, false, released)) >> 12;
		if (released)
			stop_slot(s);
	}

	const int tl = r[6] & 0xff;
	// The level tables are indexed by TL in bits 0-7, pan in bits 8-12 and send level in bits
	// 13-15. The ring takes send level 7 with pan 0, and with SDIR it ignores TL as well.
	if (!(r[6] & 0x0200))
		chip->mod_ring[p] = int16_t((x * chip->left_level_table[(sdir ? 0 : tl) | 7 << 13]) >> 13);
	// Shifting by 10 rather than 12 hands the DSP four times the scale of the direct mix.
	dspcore::mix_add(chip->dsp.MIXS[(r[10] >> 3) & 15], (x * chip->left_level_table[tl | (r[10] & 7) << 13]) >> 10);
	// DISDL and DIPAN already lie in index order: DISDL 7, DIPAN 0 and TL 0x10 give 0xE010.
	const int index = tl | ((r[11] >> 8) & 31) << 8 | (r[11] >> 13) << 13;
	left += (x * chip->left_level_table[index]) >> 12;
	right += (x * chip->right_level_table[index]) >> 12;
}

void scsp_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	scsp_state *chip = static_cast<scsp_state *>(param);
	for (int j = 0; j < samples; j++)
	{
		int32_t left = 0, right = 0;
		for (scsp_slot &s : chip->slot)
		{
			const int p = chip->mod_ring_pos;
			if (s.active)
				run_slot(chip, s, p, left, right);
			// Advances for silent slots too; otherwise the modulation offsets would no longer
			// point at fixed slots.
			chip->mod_ring_pos = uint8_t((p + 1) & 63);
		}
		// Must follow the slot loop, because it consumes and clears the sends that the slots have
		// just added.
		scsp_dsp_step(&chip->dsp);
		for (int i = 0; i < 16; i++)
		{
			// Effect output i borrows the low byte of slot i's word 11 for its level and pan,
			// whether or not that slot is sounding.
			const uint16_t w = chip->slot[i].regs[11];
			const int efsdl = (w >> 5) & 7;
			if (efsdl == 0)
				continue;
			const int index = (w & 31) << 8 | efsdl << 13;
			left += (chip->dsp.EFREG[i] * chip->left_level_table[index]) >> 12;
			right += (chip->dsp.EFREG[i] * chip->right_level_table[index]) >> 12;
		}
		outputs[0][j] = std::clamp(left >> 2, -32768, 32767);
		outputs[1][j] = std::clamp(right >> 2, -32768, 32767);
	}
}

// Marks the timer expired, makes its count field read 0xFF with the prescale bits kept, and sets
// the pending bit whatever SCIEB says; check_pending_irq applies the mask.
void timer_fired(scsp_state *chip, int t)
{
	static const uint16_t bits[3] = { 0x40, 0x80, 0x100 };
	chip->timer_count[t] = 0xffff;
	creg(chip, 0x420) |= bits[t];
	uint16_t &reg = creg(chip, 0x418 + 2 * t);
	reg = uint16_t(reg | 0xff);
	check_pending_irq(chip);
}

TIMER_CALLBACK(timerA_cb) { timer_fired(static_cast<scsp_state *>(ptr), 0); }
TIMER_CALLBACK(timerB_cb) { timer_fired(static_cast<scsp_state *>(ptr), 1); }
TIMER_CALLBACK(timerC_cb) { timer_fired(static_cast<scsp_state *>(ptr), 2); }

// Runs the whole transfer inside the write to 0x416, through the first CPU's program space. DDIR 0
// copies memory to registers and DDIR 1 the reverse; DGATE is only logged. DTLG counts bytes, so
// 0x10 moves 8 words, and its even mask lets the loop land exactly on zero.
void run_dma(scsp_state *chip)
{
	const uint16_t ctrl = creg(chip, 0x416);
	const int dgate = (ctrl >> 14) & 1, ddir = (ctrl >> 13) & 1;
	logerror_once(chip->said, LOG_DMA_START,
	              "SCSP: DMA transfer START\nDMEA: %04x DRGA: %04x DTLG: %04x\nDGATE: %d  DDIR: %d\n",
	              chip->dma_mem_addr, chip->dma_reg_addr, chip->dma_length, dgate, ddir);
	running_machine *machine = chip->device->machine;
	// A transfer into the register area can overwrite the DMA registers themselves, so their words
	// are kept and put back afterwards.
	uint16_t saved[3] = { creg(chip, 0x412), creg(chip, 0x414), creg(chip, 0x416) };
	address_space *space = machine->firstcpu != nullptr ? device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM)
	                                                    : nullptr;
	while (chip->dma_length != 0 && space != nullptr)
	{
		const offs_t regs = 0x100000 | chip->dma_reg_addr;
		if (ddir == 0)
			space->accessors.write_word(space, regs, space->accessors.read_word(space, chip->dma_mem_addr));
		else
			space->accessors.write_word(space, chip->dma_mem_addr, space->accessors.read_word(space, regs));
		chip->dma_mem_addr += 2;
		chip->dma_reg_addr = uint16_t(chip->dma_reg_addr + 2);
		chip->dma_length = uint16_t(chip->dma_length - 2);
	}
	chip->dma_length = 0;
	if (ddir == 0)
	{
		creg(chip, 0x412) = saved[0];
		creg(chip, 0x414) = saved[1];
		creg(chip, 0x416) = saved[2];
	}
	// the DMA-end interrupt goes to the third CPU; without one it raises nothing
	if ((creg(chip, 0x41e) & 0x10) && machine->cpu[2] != nullptr)
		cpu_queue_input_line(machine->cpu[2],
		                     irq_level(creg(chip, 0x424), creg(chip, 0x426), creg(chip, 0x428), 4), HOLD_LINE);
	// Comes after the restore, which brings DEXE back, so that software polling the bit sees the
	// transfer finished.
	creg(chip, 0x416) &= ~0x1000;
}

uint16_t read_reg(scsp_state *chip, uint32_t address)
{
	if (address < 0x400)
		return chip->slot[address >> 5].regs[(address >> 1) & 15];
	if (address < 0x430)
	{
		uint16_t &reg = creg(chip, address);
		if (address == 0x404)
		{
			// An empty queue returns the byte at the read position without moving it. The MIDI
			// level is released on every read, even if more bytes wait.
			reg = uint16_t((reg & 0xff00) | chip->midi[chip->midi_read_pos]);
			signal_irq(chip, -chip->level_midi);
			if (chip->midi_read_pos != chip->midi_write_pos)
				chip->midi_read_pos = (chip->midi_read_pos + 1) & 31;
		}
		else if (address == 0x408)
		{
			const int s = reg >> 11;
			const scsp_slot &slot = chip->slot[s];
			// Position bits 24-27 are sample index bits 12-15, so CA counts in blocks of 4096
			// samples.
			const int ca = int((slot.position >> 24) & 15);
			const int sgc = slot.env.state & 3;
			const int eg = 31 - ((slot.env.level >> 21) & 31);
			reg = uint16_t(s << 11 | ca << 7 | sgc << 5 | eg);
		}
		return reg;
	}
	if (address >= 0x600 && address < 0x700)
		return uint16_t(chip->mod_ring[((address - 0x600) >> 1) & 63]);
	return 0;
}

void write_slot(scsp_state *chip, uint32_t address)
{
	scsp_slot &s = chip->slot[address >> 5];
	switch ((address >> 1) & 15)
	{
		case 0:
			// KEYONEX in one slot applies KEYONB across all slots. Those without it go to release,
			// and those with it start only from release, so a held note isn't retriggered.
			if (s.regs[0] & 0x1000)
			{
				for (scsp_slot &k : chip->slot)
				{
					if (!(k.regs[0] & 0x0800))
					{
						k.env.state = RELEASE;
						k.regs[0] &= ~0x0800;
					}
					else if (k.env.state == RELEASE)
						start_slot(chip, k);
				}
				// The strobe is cleared because a later byte write to the other half would merge
				// it back in and execute it again.
				s.regs[0] &= ~0x1000;
			}
			break;
		// Words 5, 8 and 9 have values derived from them that must be rebuilt at once to affect a
		// sounding note.
		case 5:
			set_release(s, chip->rates, s.regs[5]);
			break;
		case 8:
			s.step = pitch_step(s.regs[8] >> 11, s.regs[8]);
			break;
		case 9:
			compute_lfos(s, s.regs[9]);
			break;
	}
}

void write_common(scsp_state *chip, uint32_t address)
{
	const uint16_t value = creg(chip, address);
	switch (address)
	{
		case 0x402:
			chip->dsp.RBP = value & 0x3f;
			// Ring lengths run from 0x2000 to 0x10000 words. They must be powers of two, since
			// step_address uses the length less one as a mask.
			chip->dsp.RBL = 0x2000u << ((value >> 7) & 3);
			break;
		case 0x406:
			if (running_device *first = machine_find_device(chip->device->machine, "scsp"))
				if (sound_get_type(first->baseconfig) == scsp_get_info)
					midi_push(get_safe_token(first), uint8_t(value));
			break;
		case 0x412:
		case 0x414:
			// 0x412 holding 0x1234 and 0x414 holding 0x5100 give memory address 0x51234 and
			// register address 0x100.
			chip->dma_mem_addr = uint32_t((creg(chip, 0x414) >> 12) & 15) << 16 | (creg(chip, 0x412) & 0xfffe);
			if (address == 0x414)
				chip->dma_reg_addr = value & 0x0ffe;
			break;
		case 0x416:
			chip->dma_length = value & 0x0ffe;
			// The transfer starts at once, so 0x412 and 0x414 have to be written beforehand.
			if (value & 0x1000)
				run_dma(chip);
			break;
		case 0x418:
		case 0x41a:
		case 0x41c:
			if (chip->is_master)
			{
				const int t = int((address - 0x418) >> 1);
				timer_write(chip->timer[t], chip->timer_prescale[t], chip->timer_count[t], value);
			}
			break;
		case 0x422:
			if (chip->is_master)
			{
				creg(chip, 0x420) &= ~value;
				for (int b = 0; b < 16; b++)
				{
					if (!(value & (1 << b)))
						continue;
					if (b == 6)
						signal_irq(chip, -chip->level_timer_a);
					else if (b == 7 || b == 8)
						signal_irq(chip, -chip->level_timer_bc);
					else if (b == 3)
						signal_irq(chip, -chip->level_midi);
				}
				check_pending_irq(chip);
				static const uint16_t bits[3] = { 0x40, 0x80, 0x100 };
				// Expired timers get their pending bit back until they are set again. This follows
				// the check, so it signals nothing until check_pending_irq next runs.
				for (int t = 0; t < 3; t++)
					if (chip->timer_count[t] == 0xffff)
						creg(chip, 0x420) |= bits[t];
			}
			break;
		case 0x424:
		case 0x426:
		case 0x428:
			if (chip->is_master)
			{
				// A level is spread over the three words, so it is worked out again after a write
				// to any of them. Timers B and C share the level of bit 7.
				const uint16_t lv0 = creg(chip, 0x424), lv1 = creg(chip, 0x426), lv2 = creg(chip, 0x428);
				chip->level_timer_a = irq_level(lv0, lv1, lv2, 6);
				chip->level_timer_bc = irq_level(lv0, lv1, lv2, 7);
				chip->level_midi = irq_level(lv0, lv1, lv2, 3);
			}
			break;
		case 0x42a:
		{
			running_machine *machine = chip->device->machine;
			// The null test keeps machines that have no such register block from taking this
			// interrupt.
			if (saturn_intc_regs != nullptr && !(saturn_intc_regs[40] & 0x40) && machine->firstcpu != nullptr)
			{
				cpu_queue_input_line_vector(machine->firstcpu, 9, HOLD_LINE, 0x46);
				logerror_once(chip->said, LOG_MAIN_CPU_INTERRUPT, "SCSP: Main CPU interrupt\n");
			}
			break;
		}
	}
}

void write_reg(scsp_state *chip, uint32_t address, uint16_t value)
{
	if (address < 0x400)
	{
		chip->slot[address >> 5].regs[(address >> 1) & 15] = value;
		write_slot(chip, address);
	}
	else if (address < 0x430)
	{
		creg(chip, address) = value;
		write_common(chip, address);
	}
	else if (address >= 0x600 && address < 0x700)
		chip->mod_ring[((address - 0x600) >> 1) & 63] = int16_t(value);
	else if (address >= 0x700 && address < 0x780)
		chip->dsp.COEF[(address - 0x700) >> 1] = int16_t(value);
	else if (address >= 0x780 && address < 0x7c0)
		chip->dsp.MADRS[(address - 0x780) >> 1] = value;
	else if (address >= 0x800 && address < 0xc00)
	{
		chip->dsp.MPRO[(address - 0x800) >> 1] = value;
		// The number of steps to run is taken here, from the program words present at this moment.
		if (address == 0xbf0)
			scsp_dsp_start(&chip->dsp);
	}
}

void register_state(scsp_state *chip, bool own_ram)
{
	running_machine *machine = chip->device->machine;
	const char *name = running_device_name(chip->device);
	const char *tag = dynstr_text(&chip->device->tag);
	auto save = [&](uint32_t index, const char *item, void *field, uint32_t size, uint32_t count) {
		state_register_entry(machine, name, tag, index, item, field, size, count, __FILE__, __LINE__);
	};
	for (uint32_t i = 0; i < SLOTS; i++)
	{
		scsp_slot *s = &chip->slot[i];
		save(i, "chip->slot[i].regs", s->regs, 2, 16);
		save(i, "chip->slot[i].reverse", &s->reverse, 1, 1);
		register_voice(machine, name, tag, i, s);
	}
	save(0, "chip->common", chip->common, 2, 0x18);
	save(0, "chip->mod_ring", chip->mod_ring, 2, 64);
	save(0, "chip->mod_ring_pos", &chip->mod_ring_pos, 1, 1);
	save(0, "chip->level_timer_a", &chip->level_timer_a, 4, 1);
	save(0, "chip->level_timer_bc", &chip->level_timer_bc, 4, 1);
	save(0, "chip->level_midi", &chip->level_midi, 4, 1);
	save(0, "chip->midi", chip->midi, 1, 32);
	save(0, "chip->midi_write_pos", &chip->midi_write_pos, 1, 1);
	save(0, "chip->midi_read_pos", &chip->midi_read_pos, 1, 1);
	save(0, "chip->timer_prescale", chip->timer_prescale, 4, 3);
	save(0, "chip->timer_count", chip->timer_count, 4, 3);
	save(0, "chip->dma_mem_addr", &chip->dma_mem_addr, 4, 1);
	save(0, "chip->dma_reg_addr", &chip->dma_reg_addr, 2, 1);
	save(0, "chip->dma_length", &chip->dma_length, 2, 1);
	// the slots' modulation ring, the MIDI FIFO and the 3-bit interrupt
	// levels given to the sound CPU as its input lines
	state_require_index(machine, chip->mod_ring_pos, std::size(chip->mod_ring), "the scsp's modulation ring position");
	// These positions index their arrays before being masked, so a loaded value of 32 or more
	// would reach outside the queue.
	state_require_index(machine, chip->midi_write_pos, sizeof(chip->midi), "the scsp's MIDI write position");
	state_require_index(machine, chip->midi_read_pos, sizeof(chip->midi), "the scsp's MIDI read position");
	for (int32_t *level : { &chip->level_timer_a, &chip->level_timer_bc, &chip->level_midi })
		state_require_range(machine, *level, 0, 7, "the scsp's interrupt level");
	scsp_dsp *dsp = &chip->dsp;
	dspcore::register_dsp(machine, name, tag, dsp);
	// RAM from a region or from outside isn't registered here.
	if (own_ram)
		save(0, "chip->SCSPRAM", chip->ram, 1, RAM_BYTES);
}

void scsp_start(running_device *device)
{
	scsp_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	const scsp_interface *intf = static_cast<const scsp_interface *>(device->baseconfig->static_config);
	// Clearing comes first because the DSP setup and all later assignments would be lost
	// otherwise.
	std::memset(static_cast<void *>(chip), 0, sizeof(*chip));
	scsp_dsp_init(&chip->dsp);
	chip->device = device;

	const char *tag = dynstr_text(&device->tag);
	// Timers, acknowledges and level writes take effect only on the chip with one of these tags.
	chip->is_master = (std::strcmp(tag, "scsp") == 0 || std::strcmp(tag, "scsp1") == 0) ? 1 : 0;

	// A region too small for the 19-bit sound RAM addresses is used up to
	// its largest power of two; without a region the chip has RAM of its own.
	const uint32_t offset = intf != nullptr ? uint32_t(intf->ram_offset) : 0;
	bool own_ram = true;
	if (device->region != nullptr && device->region->base != nullptr && offset < device->region->length &&
	    device->region->length - offset >= 2)
	{
		chip->ram = device->region->base + offset;
		chip->ram_length = device->region->length - offset;
		chip->dsp.ram = reinterpret_cast<uint16_t *>(device->region->base);
		chip->dsp.ram_length = device->region->length / 2;
		own_ram = false;
		if (chip->ram_length < RAM_BYTES)
			logerror("SCSP:'%s' sound RAM of %X bytes is smaller than 512 KB\n", tag, chip->ram_length);
	}
	else
	{
		chip->ram = resource_pool_alloc_array_clear<uint8_t>(machine, RAM_BYTES, __FILE__, __LINE__);
		chip->ram_length = RAM_BYTES;
		chip->dsp.ram = reinterpret_cast<uint16_t *>(chip->ram);
		chip->dsp.ram_length = RAM_BYTES / 2;
	}
	// A 0x60000-byte region gives mask 0x3FFFF, and anything of 512 KB or more gives 0x7FFFF.
	chip->ram_mask = std::min(pow2_floor(chip->ram_length), RAM_BYTES) - 1;

	chip->timer[0] = timer_alloc(machine, timerA_cb, chip, __FILE__, __LINE__, "timerA_cb");
	chip->timer[1] = timer_alloc(machine, timerB_cb, chip, __FILE__, __LINE__, "timerB_cb");
	chip->timer[2] = timer_alloc(machine, timerC_cb, chip, __FILE__, __LINE__, "timerC_cb");
	build_shared_tables(machine);
	build_rate_tables(chip->rates.attack_steps, chip->rates.decay_steps);
	build_level_tables(chip->left_level_table, chip->right_level_table, scsp_send_db, 8);
	for (int i = 0; i < SLOTS; i++)
	{
		chip->slot[i].number = i;
		chip->slot[i].active = 0;
		// write_slot starts only slots in release, so without this the first key-on might be
		// ignored.
		chip->slot[i].env.state = RELEASE;
	}

	creg(chip, 0x420) = 0;
	for (int32_t &count : chip->timer_count)
		count = 0xffff;
	chip->irq = intf != nullptr ? intf->irq_handler : nullptr;
	chip->stream = stream_create(device, 0, 2, OUTPUT_RATE, chip, scsp_update);
	register_state(chip, own_ram);
}

} // anonymous namespace

uint16_t scsp_r(running_device *device, offs_t offset, uint16_t)
{
	scsp_state *chip = get_safe_token(device);
	// Slots are rendered up to now first, so the monitor and ring words reflect the present
	// moment.
	stream_update(chip->stream);
	return read_reg(chip, (offset * 2) & 0xffff);
}

void scsp_w(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	scsp_state *chip = get_safe_token(device);
	// Samples before this moment must be rendered with the old register values.
	stream_update(chip->stream);
	const uint32_t address = (offset * 2) & 0xffff;
	const uint16_t old = read_reg(chip, address);
	write_reg(chip, address, uint16_t((old & ~mem_mask) | (data & mem_mask)));
}

// A null base changes nothing. The buffer is used in place, so it must be 512 KB, aligned for
// 16-bit words, and outlive its use by the chip.
void scsp_set_ram_base(running_device *device, void *base)
{
	scsp_state *chip = get_safe_token(device);
	if (base == nullptr)
		return;
	chip->ram = static_cast<uint8_t *>(base);
	chip->ram_length = RAM_BYTES;
	chip->ram_mask = RAM_BYTES - 1;
	chip->dsp.ram = static_cast<uint16_t *>(base);
	chip->dsp.ram_length = RAM_BYTES / 2;
}

void scsp_midi_in(running_device *device, offs_t, uint8_t data)
{
	midi_push(get_safe_token(device), data);
}

uint8_t scsp_midi_out_r(running_device *device)
{
	scsp_state *chip = get_safe_token(device);
	const uint8_t value = chip->midi[chip->midi_read_pos];
	chip->midi_read_pos = (chip->midi_read_pos + 1) & 31;
	return value;
}

void scsp_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// get_safe_token casts the device's token to this struct, so the size reported must match
		// it.
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(scsp_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(scsp_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "SCSP"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Sega/Yamaha custom"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "2.1.1"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/scsp.cpp"); break;
	}
}
