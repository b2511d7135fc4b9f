// pdp1.cpp - the DEC PDP-1 processor.
//
// Whole instructions a pass of the execute loop; between them the loop
// takes sequence breaks, ends in-out waits and runs read-in mode.
#include "emu/cpu/pdp1/pdp1.h"

#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"

#include <cstddef>
#include <cstdio>

namespace {

// Words are 18 bits in one's complement, so v ^ WORD negates v and zero has two forms, 0 and
// 0777777. Several results below turn the second form into the first.
constexpr uint32_t WORD = 0777777;
constexpr uint32_t SIGN = 0400000;
// Bit 12 means indirect only in memory references. The skip group reads it as "invert", the shift
// group as "right", law as "complement", iot as "wait", and op 7 uses it to tell jda from cal.
constexpr uint32_t INDIRECT = 010000;
constexpr int32_t CYCLE = 5;   // one memory cycle, in microseconds

inline pdp1_state *get_safe_token(running_device *device)
{
	return static_cast<pdp1_state *>(cpu_get_context(device));
}

/* ----- memory and arithmetic ----- */

inline uint32_t read_word(pdp1_state *s, uint32_t address)
{
	// Each word sits in its own 32-bit slot, hence the shift by 2. The address mask wraps an
	// address beyond the configured memory instead of letting it reach outside.
	return memory_read_dword_32be(s->program, offs_t(address & s->address_mask) << 2) & WORD;
}

inline void write_word(pdp1_state *s, uint32_t address, uint32_t value)
{
	memory_write_dword_32be(s->program, offs_t(address & s->address_mask) << 2, value & WORD);
}

// The word jsp, jda, cal, lap and a break save: overflow, extend mode, PC.
inline uint32_t pc_word(const pdp1_state *s)
{
	return (uint32_t(s->ov) << 17) | (uint32_t(s->exd) << 16) | s->pc;
}

// Only the low 12 bits count, so the PC wraps inside its field: with 15-bit addresses 017777 is
// followed by 010000, not 020000.
inline uint32_t next_pc(const pdp1_state *s, uint32_t pc) { return (pc & s->field_mask) | ((pc + 1) & 07777); }

inline uint32_t end_around(uint32_t a, uint32_t b)
{
	// A carry out of bit 17 comes back in at the bottom: 0777776 (-1) + 2 = 01000000, and adding
	// the carry leaves 1. Minus zero is not corrected here, so callers that must not produce it do
	// so themselves.
	const uint32_t sum = a + b;
	return (sum + (sum >> 18)) & WORD;
}

// One's-complement add: minus zero only from -0 + -0; overflow when both
// signs agree and the sum's differs.
inline uint32_t add(pdp1_state *s, uint32_t a, uint32_t b)
{
	uint32_t sum = end_around(a, b);
	// A number plus its complement gives all ones, as 1 + 0777776 does, and is stored as plain 0.
	if (sum == WORD && !(a == WORD && b == WORD))
		sum = 0;
	// Overflow is only ever set here. It stays up until the skip group tests it, a break's return
	// restores it, start clear drops it or the front end writes it.
	if (~(a ^ b) & (a ^ sum) & SIGN)
		s->ov = 1;
	return sum;
}

// Minus zero has the magnitude 0.
inline uint32_t magnitude(uint32_t v) { return (v & SIGN) ? v ^ WORD : v; }

/* ----- the groups ----- */

void skip_group(pdp1_state *s)
{
	// The selected conditions are ORed, then bit 010000 inverts the result. With no condition
	// selected c stays false, so the inverted form skips unconditionally.
	const uint32_t y = s->ir & 07777;
	bool c = false;
	if (y & 0100)
		c |= s->ac == 0;
	if (y & 0200)
		c |= !(s->ac & SIGN);
	if (y & 0400)
		c |= (s->ac & SIGN) != 0;
	if (y & 01000)
	{
		// Testing overflow also clears it, whether or not the skip is taken.
		c |= !s->ov;
		s->ov = 0;
	}
	if (y & 02000)
		c |= !(s->io & SIGN);
	// Flags and sense switches are numbered from the left: 1 is bit 040 and 6 is bit 01. The
	// number 7 asks that all six be zero, and 0 selects no test.
	const uint32_t flag = y & 7, sense = (y >> 3) & 7;
	if (flag == 7)
		c |= s->pf == 0;
	else if (flag != 0)
		c |= !(s->pf & (1u << (6 - flag)));
	if (sense == 7)
		c |= s->ss == 0;
	else if (sense != 0)
		c |= !(s->ss & (1u << (6 - sense)));
	if (s->ir & INDIRECT)
		c = !c;
	if (c)
		s->pc = next_pc(s, s->pc);
}

// The counts from shift_group run from 0 to 9, so neither shift reaches the word's width. A count
// of 0 gives back v, as v >> 18 is 0.
inline uint32_t rotate_left(uint32_t v, int n) { return ((v << n) | (v >> (18 - n))) & WORD; }
inline uint32_t rotate_right(uint32_t v, int n) { return ((v >> n) | (v << (18 - n))) & WORD; }

// Arithmetic shifts keep the sign and fill with it.
inline uint32_t shift_left(uint32_t v, int n)
{
	// A negative number fills with ones because it is stored complemented: 0777776 (-1) shifted
	// left once gives 0777775 (-2). The bits that pass the sign position are lost without setting
	// overflow.
	const uint32_t sign = v & SIGN;
	return sign | ((v << n) & 0377777) | (sign ? (1u << n) - 1 : 0);
}

inline uint32_t shift_right(uint32_t v, int n)
{
	// 0777775 (-2) moved right once is 0377776, and the fill adds 0400000 to give 0777776 (-1).
	// For n = 0 the fill lies wholly above the word and is masked away.
	return (v >> n) | ((v & SIGN) ? (WORD << (18 - n)) & WORD : 0);
}

void shift_group(pdp1_state *s)
{
	// The count is the number of ones in the low nine bits, not their value: 3 and 0600 both shift
	// by two places, and 0777 by nine.
	const int n = __builtin_popcount(s->ir & 0777);
	const uint32_t kind = (s->ir >> 9) & 017;   // 010 right, 04 shift, 03 AC / IO / both
	const bool right = (kind & 010) != 0, arithmetic = (kind & 4) != 0;
	// The value 0 selects neither register, and the instruction then does nothing.
	switch (kind & 3)
	{
		case 1:
			s->ac = right ? (arithmetic ? shift_right(s->ac, n) : rotate_right(s->ac, n))
			              : (arithmetic ? shift_left(s->ac, n) : rotate_left(s->ac, n));
			break;
		case 2:
			s->io = right ? (arithmetic ? shift_right(s->io, n) : rotate_right(s->io, n))
			              : (arithmetic ? shift_left(s->io, n) : rotate_left(s->io, n));
			break;
		case 3:
		{
			constexpr uint64_t ALL = (uint64_t(1) << 36) - 1, TOP = uint64_t(1) << 35;
			// Both registers form one 36-bit number with AC on top. Its sign is AC's, and IO's top
			// bit is an ordinary digit.
			uint64_t v = (uint64_t(s->ac) << 18) | s->io;
			const uint64_t sign = v & TOP, fill = (uint64_t(1) << n) - 1;
			if (!arithmetic)
				v = right ? ((v >> n) | (v << (36 - n))) & ALL : ((v << n) | (v >> (36 - n))) & ALL;
			else if (right)
				v = (v >> n) | (sign ? (ALL << (36 - n)) & ALL : 0);
			else
				v = sign | ((v << n) & (TOP - 1)) | (sign ? fill : 0);
			s->ac = uint32_t(v >> 18);
			s->io = uint32_t(v) & WORD;
			break;
		}
	}
}

void operate_group(pdp1_state *s)
{
	const uint32_t y = s->ir & 07777;
	// The order of these steps is part of the result, since one instruction may combine them.
	// Clearing comes first, so cla with lat loads the test word instead of ORing into the old AC.
	// The complement comes last, so cla with cma leaves 0777777.
	if (y & 0200)
		s->ac = 0;                                   // cla
	if (y & 04000)
		s->io = 0;                                   // cli
	if (y & 02000)
		s->ac |= s->tw;                              // lat
	if (y & 0100)
		s->ac |= pc_word(s);                         // lap
	if (y & 01000)
		s->ac ^= WORD;                               // cma
	const uint32_t flag = y & 7;
	if (flag != 0)
	{
		// Flag 7 addresses all six flags at once; bit 010 chooses between setting and clearing.
		const uint32_t bits = flag == 7 ? 077 : 1u << (6 - flag);
		s->pf = (y & 010) ? (s->pf | bits) : (s->pf & ~bits);
	}
	// The instruction still completes with the PC already advanced. pdp1_execute sees run at 0 on
	// its next pass.
	if (y & 0400)
		s->run = 0;                                  // hlt
}

/* ----- start clear, breaks and in-out ----- */

void start_clear(pdp1_state *s)
{
	// AC, IO, PC and the line levels in s->lines are left as they are. A line that stays high
	// therefore raises no new request until it drops and rises again.
	s->run = s->ov = s->rim = s->sbm = s->exd = 0;
	s->ioc = 1;
	s->ioh = s->ios = 0;
	s->cyc = s->defer = s->brk_ctr = 0;
	s->requests = s->active = s->enabled = 0;
	s->rim_step = 0;
	if (s->config != nullptr && s->config->io_start_clear != nullptr)
		s->config->io_start_clear(s->device);
}

// The highest channel whose request may break now, or -1.
inline int break_channel(const pdp1_state *s)
{
	// With the type 20 system a channel needs its enable bit; without it only channel 0 can break
	// and there is no enable to check.
	const uint32_t ready = s->type_20_sbs ? uint32_t(s->requests & s->enabled) : uint32_t(s->requests & 1);
	if (ready == 0)
		return -1;
	// The lowest channel number has the highest priority.
	const int channel = __builtin_ctz(ready);
	// a break in progress on this or a higher channel holds it off
	if (s->active & ((2u << channel) - 1))
		return -1;
	return channel;
}

void take_break(pdp1_state *s, int channel)
{
	// Each channel owns four words from 4n: AC, the PC word, IO, and the first instruction of its
	// routine. Channel 2 saves at 010 to 012 and starts at 013.
	const uint32_t base = uint32_t(channel) * 4;
	s->requests &= uint16_t(~(1u << channel));
	s->active |= uint16_t(1u << channel);
	write_word(s, base, s->ac);
	// This must come before exd and pc change below, as the word holds their old values for
	// end_break and the returning jmp.
	write_word(s, base + 1, pc_word(s));
	write_word(s, base + 2, s->io);
	s->exd = 0;
	s->pc = base + 3;
	s->icount -= 3 * CYCLE;
}

// jmp i to 4n+1 of the break in progress ends it.
inline void end_break(pdp1_state *s, uint32_t pointer_address, uint32_t pointer)
{
	if (s->active == 0)
		return;
	// Of nested breaks the lowest active channel is the innermost, because only a higher priority
	// one can interrupt. Only that one can end here.
	const int channel = __builtin_ctz(s->active);
	if (pointer_address != uint32_t(channel) * 4 + 1)
		return;
	s->active &= uint16_t(~(1u << channel));
	// Undoes pc_word: bit 17 is overflow and bit 16 extend mode. The PC itself comes from the jmp,
	// whose target was already worked out under the old extend mode.
	s->ov = (pointer >> 17) & 1;
	if (s->extend_support)
		s->exd = (pointer >> 16) & 1;
}

void iot(pdp1_state *s)
{
	const int code = int(s->ir & 077);
	// A completion pulse is wanted when exactly one of bits 010000 and 04000 is set. With 010000
	// alone the program also waits for it; with 04000 alone it runs on meanwhile.
	const int completion = int(((s->ir >> 12) ^ (s->ir >> 11)) & 1);
	if (code == 074 && s->extend_support)
		s->exd = (s->ir & 04000) ? 1 : 0;
	else if (code >= 050 && code <= 053 && s->type_20_sbs)
	{
		// The channel number is in bits 6 to 9 of the instruction, 0 to 15.
		const uint16_t bit = uint16_t(1u << ((s->ir >> 6) & 017));
		switch (code)
		{
			case 050: s->enabled &= uint16_t(~bit); break;   // dsc
			case 051: s->enabled |= bit; break;              // asc
			case 052: s->requests |= bit; break;             // isb
			case 053: s->enabled = 0; break;                 // cac
		}
	}
	else if (s->config != nullptr && s->config->iot[code] != nullptr)
	{
		// Cleared before the handler runs, so that a device which completes at once can set ios
		// from inside the call and the wait below is not entered.
		if (completion)
			s->ios = 0;
		s->config->iot[code](s->device, code, completion, s->ir, s->io, s->ac);
		s->io &= WORD;
	}
	if ((s->ir & INDIRECT) && !s->ios)
	{
		// Nothing blocks here: the instruction ends, and pdp1_execute refuses to go on until ios
		// is set.
		s->ioh = 1;
		s->ioc = 0;
	}
}

/* ----- multiply and divide ----- */

void multiply(pdp1_state *s)
{
	const bool negative = ((s->ac ^ s->mb) & SIGN) != 0;
	// The factors have at most 17 bits each. Doubling the product places it just below the sign of
	// the 36-bit pair, with IO's last bit a copy of the sign. For 3 * 2 the pair is 12, so AC = 0
	// and IO = 014; for 3 * -2 the complement gives AC = 0777777 and IO = 0777763.
	const uint64_t product = uint64_t(magnitude(s->ac)) * magnitude(s->mb);   // 34 bits
	uint64_t v = product << 1;
	if (negative)
		v ^= (uint64_t(1) << 36) - 1;
	s->ac = uint32_t(v >> 18) & WORD;
	s->io = uint32_t(v) & WORD;
}

// True when it divided (the next instruction is skipped).
bool divide(pdp1_state *s)
{
	const bool negative = (s->ac & SIGN) != 0;
	const uint32_t high = negative ? s->ac ^ WORD : s->ac, low = negative ? s->io ^ WORD : s->io;
	const uint32_t divisor = magnitude(s->mb);
	// This refuses a quotient that would not fit in 17 bits, and also a zero divisor, since any
	// high part is >= 0. AC and IO are then unchanged.
	if (high >= divisor)
		return false;
	// The dividend has the layout multiply leaves, so IO's last bit is dropped. AC = 0 and IO =
	// 016 is 7; divided by 2 it gives AC = 3 and IO = 1.
	const uint64_t dividend = (uint64_t(high) << 17) | (low >> 1);
	uint32_t quotient = uint32_t(dividend / divisor), remainder = uint32_t(dividend % divisor);
	if (negative != ((s->mb & SIGN) != 0))
		quotient ^= WORD;
	// The remainder takes the dividend's sign, whatever the divisor's is.
	if (negative)
		remainder ^= WORD;
	s->ac = quotient;
	s->io = remainder;
	return true;
}

// mus: add when IO bit 17 is set, then AC and IO right one place, AC's sign 0.
void multiply_step(pdp1_state *s)
{
	if (s->io & 1)
		s->ac = end_around(s->ac, s->mb);
	// AC's last bit must pass into IO before AC is shifted, or it would be lost.
	s->io = (s->io >> 1) | ((s->ac & 1) << 17);
	s->ac >>= 1;
}

// dis: AC and IO left one place, IO bit 17 the complement of AC's sign;
// then subtract when that bit is 1, else add.
void divide_step(pdp1_state *s)
{
	// The old sign is taken first, since the shift pushes it out of AC and it decides both IO's
	// new last bit and the operation.
	const uint32_t sign = s->ac >> 17;
	s->ac = ((s->ac << 1) | (s->io >> 17)) & WORD;
	s->io = ((s->io << 1) | (sign ^ 1)) & WORD;
	s->ac = end_around(s->ac, (s->io & 1) ? s->mb ^ WORD : s->mb);
}

/* ----- one instruction ----- */

// Runs the instruction at PC and returns its cycles.
int32_t instruction(pdp1_state *s)
{
	const uint32_t at = s->pc;
	s->ma = at;
	s->ir = s->mb = read_word(s, at);
	s->pc = next_pc(s, at);
	int32_t cycles = CYCLE;
	// Counts indirect links and xct steps together, so a loop made of either or both is caught by
	// the same limit.
	uint32_t levels = 0;
	for (;;)
	{
		const uint32_t op = s->ir >> 13;
		// The field comes from where the instruction was fetched, and it stays the same for an
		// instruction reached through xct.
		const uint32_t field = at & s->field_mask;
		uint32_t ea = field | (s->ir & 07777);
		// Op 7 is left out because its indirect bit selects jda, which takes its address directly.
		const bool memory_reference = op < 26 && op != 7;
		if (memory_reference && (s->ir & INDIRECT))
		{
			// one level in extend mode, a chain otherwise; a chain longer than
			// memory is a loop, which holds the machine on this instruction
			uint32_t pointer = 0, pointer_address = 0;
			do
			{
				cycles += CYCLE;
				if (++levels > s->address_mask + 1)
				{
					// Going back to the same PC makes the next pass run the instruction again,
					// with the time spent so far charged. Other lines and breaks are thus still
					// served between tries.
					s->pc = at;
					return cycles;
				}
				pointer_address = ea;
				pointer = read_word(s, ea);
				ea = s->exd ? pointer & s->address_mask : field | (pointer & 07777);
			} while (!s->exd && (pointer & INDIRECT));
			s->mb = pointer;
			// pointer_address is the last link followed, the word that actually supplied the
			// target. This is what end_break compares with 4n+1.
			if (op == 24)
				end_break(s, pointer_address & s->address_mask, pointer);
		}
		ea &= s->address_mask;
		s->ma = ea;
		switch (op)
		{
			case 1: s->mb = read_word(s, ea); s->ac &= s->mb; return cycles + CYCLE;              // and
			case 2: s->mb = read_word(s, ea); s->ac |= s->mb; return cycles + CYCLE;              // ior
			case 3: s->mb = read_word(s, ea); s->ac ^= s->mb; return cycles + CYCLE;              // xor
			case 4:                                                                               // xct
				// The PC already points past the xct, so a skip in the executed instruction skips
				// the word after the xct, and a jsp saves that address.
				s->ir = s->mb = read_word(s, ea);
				cycles += CYCLE;
				if (++levels > s->address_mask + 1)
				{
					s->pc = at;
					return cycles;
				}
				continue;
			case 7:                                                                               // cal, jda
			{
				// cal always uses location 0100 of the field; jda uses its own address. AC goes to
				// the target, the return word into AC, and execution continues one word further
				// on.
				const uint32_t target = (s->ir & INDIRECT) ? ea : (field | 0100);
				// Taken before AC and the PC are overwritten, so it holds the address after the
				// call.
				const uint32_t ret = pc_word(s);
				write_word(s, target, s->ac);
				s->mb = s->ac;
				s->ac = ret;
				s->pc = next_pc(s, target);
				return cycles + CYCLE;
			}
			case 8:  s->ac = s->mb = read_word(s, ea); return cycles + CYCLE;                      // lac
			case 9:  s->io = s->mb = read_word(s, ea); return cycles + CYCLE;                      // lio
			case 10: s->mb = s->ac; write_word(s, ea, s->mb); return cycles + CYCLE;               // dac
			case 11:                                                                               // dap
				// Only the 12-bit address part of the word changes; dip below replaces the other
				// six bits.
				s->mb = (read_word(s, ea) & 0770000) | (s->ac & 07777);
				write_word(s, ea, s->mb);
				return cycles + CYCLE;
			case 12:                                                                               // dip
				s->mb = (read_word(s, ea) & 07777) | (s->ac & 0770000);
				write_word(s, ea, s->mb);
				return cycles + CYCLE;
			case 13: s->mb = s->io; write_word(s, ea, s->mb); return cycles + CYCLE;               // dio
			case 14: s->mb = 0; write_word(s, ea, 0); return cycles + CYCLE;                       // dzm
			case 16: s->mb = read_word(s, ea); s->ac = add(s, s->ac, s->mb); return cycles + CYCLE; // add
			// Subtraction adds the complement, so the overflow and minus zero rules of add apply
			// unchanged.
			case 17: s->mb = read_word(s, ea); s->ac = add(s, s->ac, s->mb ^ WORD); return cycles + CYCLE; // sub
			case 18:                                                                               // idx
			case 19:                                                                               // isp
			{
				// Counts through end_around and not add, so stepping 0377777 to 0400000 does not
				// set overflow. From -1 the sum 0777777 becomes 0, which isp counts as positive
				// and skips on.
				uint32_t v = end_around(read_word(s, ea), 1);
				if (v == WORD)
					v = 0;
				s->ac = s->mb = v;
				write_word(s, ea, v);
				if (op == 19 && !(v & SIGN))
					s->pc = next_pc(s, s->pc);
				return cycles + CYCLE;
			}
			case 20:                                                                               // sad
			case 21:                                                                               // sas
				s->mb = read_word(s, ea);
				// sad skips when the two differ, sas when they are equal.
				if ((s->ac != s->mb) == (op == 20))
					s->pc = next_pc(s, s->pc);
				return cycles + CYCLE;
			case 22:                                                                               // mus, mul
				s->mb = read_word(s, ea);
				if (!s->hw_mul_div)
				{
					multiply_step(s);
					return cycles + CYCLE;
				}
				multiply(s);
				// The published time is for the whole instruction, so the fetch cycle already in
				// cycles is taken off: 5 + 25 - 5 = 25, and 30 with one indirect level. The two
				// divide times below work the same way.
				return cycles + 25 - CYCLE;
			case 23:                                                                               // dis, div
				s->mb = read_word(s, ea);
				if (!s->hw_mul_div)
				{
					divide_step(s);
					return cycles + CYCLE;
				}
				if (!divide(s))
					return cycles + 12 - CYCLE;
				s->pc = next_pc(s, s->pc);
				return cycles + 30 - CYCLE;
			case 24: s->pc = ea; return cycles;                                                    // jmp
			case 25: s->ac = pc_word(s); s->pc = ea; return cycles;                                // jsp
			case 26: skip_group(s); return cycles;
			case 27: shift_group(s); return cycles;
			// The operand is the instruction's own address part: law 1 loads 1, and law i 1 loads
			// 0777776, or -1.
			case 28: s->ac = (s->ir & INDIRECT) ? (s->ir & 07777) ^ WORD : s->ir & 07777; return cycles; // law
			case 29: iot(s); return cycles;
			case 31: operate_group(s); return cycles;
			default:
				// no instruction: a memory cycle that does nothing
				return cycles;
		}
	}
}

/* ----- read-in mode ----- */

// One step; false while it waits for the reader.
bool read_in_step(pdp1_state *s)
{
	// Steps 0 and 2 ask the reader for a word, 1 takes it as an instruction and 3 stores it as
	// data. A dio goes through all four; a jmp ends the mode at step 1.
	switch (s->rim_step)
	{
		case 0:
		case 2:
			// ios is cleared and the step advanced before the request, so a reader that answers
			// during the call is not missed.
			s->ios = 0;
			s->rim_step++;
			if (s->config != nullptr && s->config->read_binary_word != nullptr)
				s->config->read_binary_word(s->device);
			return true;
		case 1:
		{
			if (!s->ios)
				return false;
			s->ios = 0;
			s->ir = s->mb = s->io;
			// The word's 12-bit address is put in the PC's current field, so the whole tape loads
			// into one field.
			const uint32_t op = s->io >> 13, address = (s->pc & s->field_mask) | (s->io & 07777);
			if (op == 13)                                                       // dio Y
			{
				s->rim_address = address;
				s->rim_step = 2;
			}
			else if (op == 24)                                                  // jmp Y
			{
				s->pc = address;
				s->rim = 0;
				s->run = 1;
				s->rim_step = 0;
			}
			else
			{
				// The message appears once, but read-in ends each time; run is left as it was, so
				// a stopped machine stays stopped.
				if (!s->rim_logged)
					logerror("pdp1: read-in word %06o is neither dio nor jmp, read-in left\n", unsigned(s->io));
				s->rim_logged = 1;
				s->rim = 0;
				s->rim_step = 0;
			}
			s->icount -= CYCLE;
			return true;
		}
		default:
			if (!s->ios)
				return false;
			s->ios = 0;
			s->ma = s->rim_address;
			s->mb = s->io;
			write_word(s, s->rim_address, s->io);
			s->rim_step = 0;
			s->icount -= CYCLE;
			return true;
	}
}

/* ----- execution ----- */

int32_t pdp1_execute(running_device *device, int32_t cycles)
{
	pdp1_state *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	for (;;)
	{
		// The in-out wait is checked ahead of everything else, so no instruction, break or read-in
		// step happens while it lasts.
		if (s->ioh)
		{
			if (!s->ios)
			{
				// A waiting or stopped machine uses up its whole slice, so the caller's time still
				// moves forward.
				s->icount = 0;
				return cycles;
			}
			s->ioh = s->ios = 0;
			s->ioc = 1;
		}
		if (s->rim)
		{
			if (!read_in_step(s))
			{
				s->icount = 0;
				return cycles;
			}
		}
		else if (!s->run)
		{
			s->icount = 0;
			return cycles;
		}
		else
		{
			// A break is taken only between instructions, and its first instruction runs in the
			// same pass. The hook below therefore sees the PC after the break.
			if (s->sbm && s->requests != 0)
			{
				const int channel = break_channel(s);
				if (channel >= 0)
					take_break(s, channel);
			}
			if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
				debug_cpu_instruction_hook(device, s->pc);
			s->icount -= instruction(s);
			// Either switch stops the machine after one instruction, and run must be set again for
			// the next.
			if (s->sngl_inst || s->sngl_step)
				s->run = 0;
		}
		// Instructions are not split, so the last may overrun: with 3 left and a cost of 10,
		// icount ends at -7 and the return value is cycles + 7.
		if (s->icount < 1)
			return cycles - s->icount;
	}
}

/* ----- life cycle ----- */

void configure(pdp1_state *s)
{
	// A missing configuration gives the basic machine: 12-bit addresses, step instructions for
	// multiply and divide, and one break channel.
	const pdp1_config *c = s->config;
	const int extend = c != nullptr ? c->extend_support : 0;
	s->extend_support = uint8_t(extend == 1 || extend == 2 ? extend : 0);
	s->hw_mul_div = c != nullptr && c->hw_mul_div ? 1 : 0;
	s->type_20_sbs = c != nullptr && c->type_20_sbs ? 1 : 0;
	s->address_mask = s->extend_support == 2 ? 0xffff : s->extend_support == 1 ? 0x7fff : 0x0fff;
	// The bits above the 12-bit address: 0x7000 with 15-bit addresses, 0xf000 with 16, and 0 on
	// the basic machine, where field arithmetic drops out.
	s->field_mask = s->address_mask & 0xf000;
	if (!s->extend_support)
		s->exd = 0;
	// Cuts both addresses to the memory now configured, since the size may have shrunk since they
	// were set.
	s->pc &= s->address_mask;
	s->ta &= s->address_mask;
}

void register_save(running_device *device, pdp1_state *s)
{
// The saved name is built from the field's own name, so renaming a field changes the save format.
// The configuration and its masks are not in the list, as pdp1_init derives them again.
#define PDP1_SAVE(field) { "cpustate->" #field, offsetof(pdp1_state, field), sizeof(s->field), 1 }
	// clang-format off
	static const cpu_save_row rows[] = {
		PDP1_SAVE(pc), PDP1_SAVE(ir), PDP1_SAVE(mb), PDP1_SAVE(ma), PDP1_SAVE(ac), PDP1_SAVE(io),
		PDP1_SAVE(pf), PDP1_SAVE(ta), PDP1_SAVE(tw), PDP1_SAVE(ss), PDP1_SAVE(sngl_step), PDP1_SAVE(sngl_inst),
		PDP1_SAVE(exs), PDP1_SAVE(run), PDP1_SAVE(cyc), PDP1_SAVE(defer), PDP1_SAVE(brk_ctr), PDP1_SAVE(ov),
		PDP1_SAVE(rim), PDP1_SAVE(sbm), PDP1_SAVE(exd), PDP1_SAVE(ioc), PDP1_SAVE(ioh), PDP1_SAVE(ios),
		PDP1_SAVE(rim_step), PDP1_SAVE(lines), PDP1_SAVE(requests), PDP1_SAVE(enabled), PDP1_SAVE(active),
		PDP1_SAVE(rim_address),
	};
	// clang-format on
#undef PDP1_SAVE
	cpu_core_register_save(device, s, rows);
}

void pdp1_init(running_device *device, cpu_irq_callback)
{
	pdp1_state *s = get_safe_token(device);
	// This pointer must be set before configure, which reads the options through it.
	s->config = static_cast<const pdp1_config *>(device->baseconfig->static_config);
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->ioc = 1;
	configure(s);
	register_save(device, s);
}

// A device reset changes nothing; the machine is cleared by writing PDP1_START_CLEAR.
void pdp1_reset(running_device *) {}

void set_line(pdp1_state *s, int line, int state)
{
	const uint16_t bit = uint16_t(1u << line);
	// Only a rising edge makes a request, so a line held high asks once. The request stays latched
	// when the line falls, until take_break or a start clear removes it.
	if (state != CLEAR_LINE && !(s->lines & bit))
		s->requests |= bit;
	s->lines = state != CLEAR_LINE ? uint16_t(s->lines | bit) : uint16_t(s->lines & ~bit);
}

void pdp1_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	pdp1_state *s = get_safe_token(device);
	const uint32_t v = uint32_t(info->i);
	const uint8_t flag = info->i != 0 ? 1 : 0;
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + 16)
	{
		set_line(s, int(state - CPUINFO_INPUT_STATE), int(info->i));
		return;
	}
	if (state >= CPUINFO_REGISTER + PDP1_PF1 && state <= CPUINFO_REGISTER + PDP1_PF6)
	{
		// Flag 1 is bit 040 and flag 6 bit 01, the same numbering the skip and operate groups use.
		const uint32_t bit = 040u >> (state - CPUINFO_REGISTER - PDP1_PF1);
		s->pf = flag ? (s->pf | bit) : (s->pf & ~bit);
		return;
	}
	if (state >= CPUINFO_REGISTER + PDP1_SS1 && state <= CPUINFO_REGISTER + PDP1_SS6)
	{
		const uint32_t bit = 040u >> (state - CPUINFO_REGISTER - PDP1_SS1);
		s->ss = flag ? (s->ss | bit) : (s->ss & ~bit);
		return;
	}
	switch (state)
	{
		case CPUINFO_REGISTER + PDP1_PC:
		case CPUINFO_REGISTER + REG_GENPC:        s->pc = v & s->address_mask; break;
		// IR is shown and written as its 5-bit operation code alone, so a write clears the address
		// part and the indirect bit.
		case CPUINFO_REGISTER + PDP1_IR:          s->ir = (v & 037) << 13; break;
		case CPUINFO_REGISTER + PDP1_MB:          s->mb = v & WORD; break;
		case CPUINFO_REGISTER + PDP1_MA:          s->ma = v & s->address_mask; break;
		case CPUINFO_REGISTER + PDP1_AC:          s->ac = v & WORD; break;
		case CPUINFO_REGISTER + PDP1_IO:          s->io = v & WORD; break;
		case CPUINFO_REGISTER + PDP1_PF:          s->pf = v & 077; break;
		case CPUINFO_REGISTER + PDP1_TA:          s->ta = v & s->address_mask; break;
		case CPUINFO_REGISTER + PDP1_TW:          s->tw = v & WORD; break;
		case CPUINFO_REGISTER + PDP1_SS:          s->ss = v & 077; break;
		case CPUINFO_REGISTER + PDP1_SNGLSTEP:    s->sngl_step = flag; break;
		case CPUINFO_REGISTER + PDP1_SNGLINST:    s->sngl_inst = flag; break;
		case CPUINFO_REGISTER + PDP1_EXTEND_SW:   s->exs = flag; break;
		case CPUINFO_REGISTER + PDP1_RUN:         s->run = flag; break;
		case CPUINFO_REGISTER + PDP1_CYC:         s->cyc = flag; break;
		case CPUINFO_REGISTER + PDP1_DEFER:       s->defer = flag; break;
		case CPUINFO_REGISTER + PDP1_BRK_CTR:     s->brk_ctr = uint8_t(v & 3); break;
		case CPUINFO_REGISTER + PDP1_OV:          s->ov = flag; break;
		// Any write restarts the sequence at step 0, dropping a half-read pair of words.
		case CPUINFO_REGISTER + PDP1_RIM:         s->rim = flag; s->rim_step = 0; break;
		case CPUINFO_REGISTER + PDP1_SBM:         s->sbm = flag; break;
		// Ignored on a machine without extended memory, so exd stays 0 there.
		case CPUINFO_REGISTER + PDP1_EXD:         if (s->extend_support) s->exd = flag; break;
		case CPUINFO_REGISTER + PDP1_IOC:         s->ioc = flag; break;
		case CPUINFO_REGISTER + PDP1_IOH:         s->ioh = flag; break;
		case CPUINFO_REGISTER + PDP1_IOS:         s->ios = flag; break;
		// This and the next entry are actions, not registers: they act whatever value is written,
		// even 0. PDP1_IO_COMPLETE is how a device ends the wait that iot began.
		case CPUINFO_REGISTER + PDP1_START_CLEAR: start_clear(s); break;
		case CPUINFO_REGISTER + PDP1_IO_COMPLETE: s->ios = 1; break;
	}
}

bool register_value(const pdp1_state *s, uint32_t index, int64_t &v)
{
	if (index >= PDP1_PF1 && index <= PDP1_PF6)
	{
		v = (s->pf >> (PDP1_PF6 - index)) & 1;
		return true;
	}
	if (index >= PDP1_SS1 && index <= PDP1_SS6)
	{
		v = (s->ss >> (PDP1_SS6 - index)) & 1;
		return true;
	}
	switch (index)
	{
		case PDP1_PC:        v = s->pc; return true;
		case PDP1_IR:        v = s->ir >> 13; return true;
		case PDP1_MB:        v = s->mb; return true;
		case PDP1_MA:        v = s->ma; return true;
		case PDP1_AC:        v = s->ac; return true;
		case PDP1_IO:        v = s->io; return true;
		case PDP1_PF:        v = s->pf; return true;
		case PDP1_TA:        v = s->ta; return true;
		case PDP1_TW:        v = s->tw; return true;
		case PDP1_SS:        v = s->ss; return true;
		case PDP1_SNGLSTEP:  v = s->sngl_step; return true;
		case PDP1_SNGLINST:  v = s->sngl_inst; return true;
		case PDP1_EXTEND_SW: v = s->exs; return true;
		case PDP1_RUN:       v = s->run; return true;
		case PDP1_CYC:       v = s->cyc; return true;
		case PDP1_DEFER:     v = s->defer; return true;
		case PDP1_BRK_CTR:   v = s->brk_ctr; return true;
		case PDP1_OV:        v = s->ov; return true;
		case PDP1_RIM:       v = s->rim; return true;
		case PDP1_SBM:       v = s->sbm; return true;
		case PDP1_EXD:       v = s->exd; return true;
		case PDP1_IOC:       v = s->ioc; return true;
		case PDP1_IOH:       v = s->ioh; return true;
		case PDP1_IOS:       v = s->ios; return true;
	}
	// Write-only entries such as PDP1_START_CLEAR end up here, and register_text then leaves its
	// buffer alone.
	return false;
}

void register_text(const pdp1_state *s, uint32_t index, char *out)
{
	// clang-format off
	static const char *const names[PDP1_IOS + 1] = {
		nullptr, "PC", "IR", "MB", "MA", "AC", "IO", "FLAGS", "FLAG1", "FLAG2", "FLAG3", "FLAG4", "FLAG5", "FLAG6",
		"TA", "TW", "SS", "SENSE1", "SENSE2", "SENSE3", "SENSE4", "SENSE5", "SENSE6", "SNGLSTEP", "SNGLINST",
		"EXS", "RUN", "CYC", "DF", "BRKCTR", "OV", "RIM", "SBM", "EXD", "IOC", "IOH", "IOS",
	};
	// clang-format on
	int64_t v = 0;
	// The bound is checked first because names is indexed directly; its entries must stay in the
	// order of the register numbers.
	if (index > PDP1_IOS || !register_value(s, index, v))
		return;
	// Values print in octal: six digits for words and addresses, two for the operation code and
	// the six-bit groups, one for single flags and the break counter.
	const char *format = "%s:0%06o";
	if (index == PDP1_IR || index == PDP1_PF || index == PDP1_SS)
		format = "%s:0%02o";
	else if ((index >= PDP1_PF1 && index <= PDP1_PF6) || index >= PDP1_SS1)
		format = "%s:%o";
	std::snprintf(out, DEVICE_INFO_STRING_SIZE, format, names[index], unsigned(v));
}

// clang-format off
constexpr cpu_core_facts pdp1_facts = {
	ENDIANNESS_BIG,
	{ { 32, 16, -2 }, {}, {}, {} },
	sizeof(pdp1_state),
	16, 0,              // input lines (break channels), default IRQ vector
	1, 1,               // clock multiplier, divider
	4, 4, 5, 30,        // instruction bytes, cycles
	"PDP-1", "DEC PDP-1", "1.0", "src/emu/cpu/pdp1/pdp1.cpp",
	"PDP-1 core of the drux project, written from the machine's published handbook",
};
// clang-format on

} // anonymous namespace

void pdp1_configure(running_device *device)
{
	// Needed after the options in the configuration change, because the masks and feature flags
	// are copies that instructions use in their place.
	configure(get_safe_token(device));
}

void pdp1_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// Queries may come without a running device; the entries that need live state then leave info
	// untouched.
	pdp1_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	if (cpu_core_register_info(s != nullptr, state, PDP1_IO_COMPLETE, info,
	                           [&](uint32_t i, int64_t &v) { return register_value(s, i, v); },
	                           [&](uint32_t i, char *out) { register_text(s, i, out); }))
		return;
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + 16)
	{
		if (s != nullptr)
			info->i = (s->lines >> (state - CPUINFO_INPUT_STATE)) & 1;
		return;
	}
	switch (state)
	{
		case CPUINFO_REGISTER + REG_GENPC:     if (s != nullptr) info->i = s->pc; break;
		// The machine has no stack pointer, so 0 is reported.
		case CPUINFO_REGISTER + REG_GENSP:
		case CPUINFO_REGISTER + REG_GENPCBASE: info->i = 0; break;
		// Hands out the address of the live counter, so its holder can change the cycles left
		// during pdp1_execute.
		case CPUINFO_PTR_INSTRUCTION_COUNTER:  if (s != nullptr) info->p = &s->icount; break;

		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(pdp1_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(pdp1_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(pdp1_reset); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(pdp1_execute); break;
		case CPUINFO_FCT_BURN:        info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(pdp1_disassemble); break;

		case CPUINFO_STR_FLAGS: cpu_core_copy_text(info, ""); break;

		default: cpu_core_default_info(pdp1_facts, state, info); break;
	}
}
