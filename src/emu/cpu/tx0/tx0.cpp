// tx0.cpp - the MIT TX-0, 64 kWord and 8 kWord machines.
//
// One memory cycle a pass: the fetch cycle (0) decodes and runs the
// instruction's cycle-0 actions, the memory cycle (1, and 2 for the 8 kWord
// sxa and ado) does the rest.
#include "emu/cpu/tx0/tx0.h"

#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"

#include <cstddef>
#include <cstdio>

namespace {

// Words are 18 bits. The mask itself is minus zero in ones' complement, hence the comparisons with
// it.
constexpr uint32_t WORD = 0x3ffff;

inline tx0_state *get_safe_token(running_device *device)
{
	return static_cast<tx0_state *>(cpu_get_context(device));
}

/* ----- memory and the console ----- */

inline bool console_word(const tx0_state *s, uint32_t address)
{
	// A set bit in either selector gives the address to memory: with gbl_cm_sel clear and cm_sel
	// 0x0004, address 2 is memory and address 3 the console. Testing address < 16 first keeps the
	// shift in range.
	return address < 16 && !s->gbl_cm_sel && !((s->cm_sel >> address) & 1);
}

uint32_t tx0_read(tx0_state *s, uint32_t address)
{
	if (console_word(s, address))
		return ((s->lr_sel >> address) & 1) ? s->lr : s->tss[address];
	// A word takes four bytes of the program space, so word 5 is read at byte 0x14.
	return memory_read_dword_32be(s->program, offs_t(address) << 2);
}

void tx0_write(tx0_state *s, uint32_t address, uint32_t value)
{
	if (console_word(s, address))
	{
		// Of the console words only LR can be written; a store to a toggle switch word is dropped,
		// and tss changes through tx0_set_info.
		if ((s->lr_sel >> address) & 1)
			s->lr = value;
		return;
	}
	memory_write_dword_32be(s->program, offs_t(address) << 2, value);
}

// Both the table and its entries are optional. A handler gets only the device and reports
// completion by setting TX0_IO_COMPLETE, which raises ios. Slots 0-7 are the in-out selections (3
// also the reader in read-in mode), 8 belongs to the operate group, 9 to reset.
inline void call_slot(tx0_state *s, int slot)
{
	if (s->config != nullptr && s->config->io_handler[slot] != nullptr)
		(*s->config->io_handler[slot])(s->device);
}

// End-around carry; minus zero becomes zero.
inline uint32_t ones_add(uint32_t a, uint32_t b)
{
	// Both operands must fit 18 bits, so bit 18 of the sum is the carry to bring round: 0x3fffe
	// (-1) + 2 = 0x40000, plus the carry 0x40001, masked 1.
	uint32_t sum = a + b;
	sum = (sum + (sum >> 18)) & WORD;
	return sum == WORD ? 0 : sum;
}

/* ----- read-in mode ----- */

// One step; false while it waits for the reader.
bool read_in_step(tx0_state *s, bool big)
{
	// Steps 0 and 2 ask the reader for a word, 1 waits for a control word and 3 for the data word.
	// Returning false leaves rim_step alone, so the same wait is tried again at the next slice.
	switch (s->rim_step)
	{
		case 0:
		case 2:
			s->ac = 0;
			call_slot(s, 3);
			s->rim_step++;
			return true;
		case 1:
		{
			if (!s->ios)
				return false;
			// The completion is consumed here, otherwise the next request would seem finished at
			// once.
			s->ios = 0;
			s->mbr = s->ac;
			// The control word's type is in its top bits: 0x20040 gives 2 on the 8 kWord machine
			// and 16 on the 64 kWord one, both a start at 0x40.
			const uint32_t type = big ? (s->ac >> 16) & 3 : (s->ac >> 13) & 0x1f;
			s->ir = type;
			const uint32_t start = big ? 2 : 16, stop = big ? 1 : 8, load = big ? 3 : 24;
			if (type == start || type == stop)
			{
				// Start and stop both load PC and leave read-in; they differ only in run, and with
				// run clear tx0_execute idles.
				s->pc = s->ac & s->address_mask;
				s->rim = 0;
				s->run = type == start;
				s->rim_step = 0;
			}
			else if (type == 0 || type == load)
			{
				// Only the address is kept. The word to store there comes from a second reader
				// request, and step 3 then returns to 0 for a new control word.
				s->mar = s->ac & s->address_mask;
				s->rim_step = 2;
			}
			else
			{
				// a word of no known type ends read-in rather than waiting for ever
				if (!s->rim_logged)
					logerror("tx0: read-in word %06o of unknown type %o, read-in left\n", unsigned(s->ac),
					         unsigned(type));
				s->rim_logged = 1;
				s->rim = 0;
				s->rim_step = 0;
			}
			return true;
		}
		default:
			if (!s->ios)
				return false;
			s->ios = 0;
			s->mbr = s->ac;
			tx0_write(s, s->mar, s->mbr);
			s->rim_step = 0;
			return true;
	}
}

/* ----- the 64 kWord machine ----- */

void cycle0_64kw(tx0_state *s)
{
	switch (s->ir)
	{
		case 2:                                                                 // trn
			if (s->ac & 0x20000)
			{
				s->pc = s->mar;
				// one_cycle has already moved cycle to 1; putting it back to 0 drops the memory
				// cycle, so a taken jump costs one cycle and an untaken one two.
				s->cycle = 0;
			}
			break;
		case 3:                                                                 // opr
		{
			// The address bits act as separate micro-operations: bit 15 clears the left nine bits
			// of AC, bit 14 the right nine, both together all of it.
			if (s->mar & 0x8000)
				s->ac &= 0x001ff;
			if (s->mar & 0x4000)
				s->ac &= 0x3fe00;
			if (((s->mar >> 12) & 3) == 1)
				s->ioh = 1;
			const int n = (s->mar >> 9) & 7;
			if (n != 0)
			{
				call_slot(s, n);
				// The hold keeps cycle 1 from running until ios arrives, so the memory cycle works
				// on whatever the device left in AC. A handler that completes at once is released
				// on the next pass.
				s->ioh = 1;
			}
			break;
		}
	}
}

void memory_cycle_64kw(tx0_state *s)
{
	switch (s->ir)
	{
		case 0:                                                                 // sto
			s->mbr = s->ac;
			tx0_write(s, s->mar, s->mbr);
			break;
		case 1:                                                                 // add
			s->mbr = tx0_read(s, s->mar);
			s->ac = ones_add(s->ac, s->mbr);
			break;
		case 3:                                                                 // opr
			if (s->mar & 0x20)
				s->ac ^= WORD;
			if ((s->mar & 3) == 1)
				s->mbr = s->ac;
			else if ((s->mar & 3) == 2)
				s->mbr = s->lr;
			break;
	}
}

/* ----- the 8 kWord machine ----- */

inline void indexed(tx0_state *s)
{
	// XR is a 14-bit ones' complement number. 0x3ffe (-1) + 5 = 0x4003, and the end-around carry
	// makes it 4. A negative sum gets one more to become a 13-bit wrapped address: 0x3ffe + 0
	// gives 0x1fff.
	uint32_t t = s->xr + s->mar;
	t = (t >> 14) + t;
	s->mar = t & 0x3fff;
	if (t & 0x2000)
		s->mar = (s->mar + 1) & 0x1fff;
}

// The sign moves from bit 17 to bit 13 and bits 13-16 are lost: 0x3fffe (-1) becomes 0x3ffe.
inline uint32_t xr_of(uint32_t mbr) { return ((mbr >> 4) & 0x2000) | (mbr & 0x1fff); }

void cycle0_8kw(tx0_state *s)
{
	const uint32_t ir = s->ir;
	if (ir < 16)
		return;
	if (ir < 24)
	{
		bool taken = false;
		switch (ir)
		{
			case 16: taken = (s->ac & 0x20000) != 0; break;                          // trn
			case 17: taken = s->ac == 0 || s->ac == WORD; break;                     // tze
			// PC was advanced by the fetch, so XR receives the address after this instruction, the
			// return address.
			case 18: s->xr = s->pc; taken = true; break;                             // tsx
			case 19:                                                                 // tix
				// Both zeros, 0 and 0x3fff, end the loop. Any other count moves one step towards
				// zero: 0x3ffe goes to 0x3fff and jumps, and the next tix falls through.
				if (s->xr != 0 && s->xr != 0x3fff)
				{
					s->xr = ((s->xr & 0x2000) ? s->xr + 1 : s->xr - 1) & 0x3fff;
					taken = true;
				}
				break;
			case 20: taken = true; break;                                            // tra
			case 21: indexed(s); taken = true; break;                                // trx
		}
		// As in the 64 kWord trn, a taken transfer skips the memory cycle; an untaken one spends
		// it doing nothing.
		if (taken)
		{
			s->pc = s->mar & 0x1fff;
			s->cycle = 0;
		}
		return;
	}
	// operate
	const uint32_t m = (s->mar >> 9) & 0xf;
	// This form is complete in cycle 0: it sets no hold, and operate_8kw returns at once for it.
	if (!(ir & 1) && m == 4)
	{
		if (ir & 4)
			s->ac = 0;
		call_slot(s, 8);
		return;
	}
	if (ir & 1)
	{
		if (m == 9)
			s->ac &= 0x001ff;
		else if (m == 10)
			s->ac &= 0x3fe00;
	}
	// The copy must come before the clear: with both bits set, AC moves to MBR and is left zero.
	if (ir & 2)
		s->mbr = s->ac;
	if (ir & 4)
		s->ac = 0;
	// Bit 12 clear marks an in-out selection, so slot 0 is called too, and the instruction is held
	// before its memory cycle.
	if ((ir & 1) && !(s->mar & 0x1000))
	{
		call_slot(s, int((s->mar >> 9) & 7));
		s->ioh = 1;
	}
}

// The micro-operations run in a fixed order, each on the results of those above it; moving one
// changes what combined operates compute.
void operate_8kw(tx0_state *s)
{
	const uint32_t ir = s->ir, mar = s->mar, m = (mar >> 9) & 0xf;
	const auto bit = [mar](int n) { return (mar >> n) & 1; };
	if (!(ir & 1))
	{
		if (m == 4)
			return;
		if (m == 1)
			s->ac |= s->tac;
		else if (m == 2)
			s->mbr |= s->tbr;
		else if (m == 6)
			s->mbr |= s->pf << 8;
	}
	if (bit(5))
		s->ac ^= WORD;
	// With bit 8 set, bits 6 and 7 choose the shift mode instead, so the transfers test that it is
	// clear. A negative XR is sign-extended: 0x3ffe becomes 0x3fffe.
	if (bit(6) && !bit(8))
		s->mbr = (s->xr & 0x2000) ? (s->xr | 0x3c000) : s->xr;
	// Bit 2 turns bits 0 and 1 into a choice of OR (1) or AND (3) with LR, which is why their own
	// actions below require it clear.
	if (bit(2))
	{
		if ((mar & 3) == 1)
			s->mbr |= s->lr;
		else if ((mar & 3) == 3)
			s->mbr &= s->lr;
	}
	// Both directions requested at once make an exchange; done one after the other, they would
	// lose one of the values.
	if (bit(1) && !bit(2) && bit(7) && !bit(8))
	{
		const uint32_t t = s->mbr;
		s->mbr = s->lr;
		s->lr = t;
	}
	else if (bit(7) && !bit(8))
		s->lr = s->mbr;
	else if (bit(1) && !bit(2))
		s->mbr = s->lr;
	if (bit(4))
		s->ac ^= s->mbr;
	if (bit(8))
	{
		// Mode 0 rotates right, so 1 becomes 0x20000; mode 2 shifts right keeping the sign, so
		// 0x20000 becomes 0x30000. Modes 1 and 3 leave AC alone.
		const uint32_t mode = (mar >> 6) & 3;
		if (mode == 0)
			s->ac = (s->ac >> 1) | ((s->ac & 1) << 17);
		else if (mode == 2)
			s->ac = (s->ac >> 1) | (s->ac & 0x20000);
	}
	if (!(ir & 1) && m == 7)
		s->pf = (s->mbr >> 8) & 0x3f;
	if (bit(3))
	{
		// Finishes the addition begun by bit 4, whose XOR is undone here. AC 3 and MBR 1 give 2
		// above, then (1 ^ 2) + 1 = 4. Without bit 4, AC is taken as a partial sum already.
		const uint32_t t = (s->mbr ^ s->ac) + s->mbr;
		s->ac = (t + (t >> 18)) & WORD;
		if (s->ac == WORD)
			s->ac = 0;
	}
	if (!bit(2) && bit(0))
		s->xr = xr_of(s->mbr);
	// The halt takes effect on the next pass of tx0_execute, after this instruction has finished.
	if ((ir & 1) && m == 8)
		s->run = 0;
}

void memory_cycle_8kw(tx0_state *s)
{
	const uint32_t ir = s->ir;
	if (ir >= 24)
	{
		operate_8kw(s);
		return;
	}
	// The indexed opcodes all finish in one memory cycle, so XR is added to the address just once.
	if (ir == 1 || ir == 5 || ir == 9 || ir == 13 || ir == 15)
		indexed(s);
	switch (ir)
	{
		case 0: case 1:                                                         // sto, stx
			s->mbr = s->ac;
			tx0_write(s, s->mar, s->mbr);
			break;
		case 2:                                                                 // sxa
			// Read in cycle 1, write in cycle 2: only the 13 address bits are replaced, the top
			// five of the stored word survive.
			if (s->cycle == 1)
				s->mbr = (tx0_read(s, s->mar) & 0x3e000) | (s->xr & 0x1fff);
			else
				tx0_write(s, s->mar, s->mbr);
			break;
		case 3:                                                                 // ado
			if (s->cycle == 1)
			{
				const uint32_t v = tx0_read(s, s->mar);
				// Ones' complement increment without a minus zero result: 0x3fffe (-1) gives 0,
				// and 0x3ffff (minus zero) gives 1. AC carries the value to the write in cycle 2.
				s->ac = v + 1 >= WORD ? (v + 2) & WORD : v + 1;
			}
			else
			{
				s->mbr = s->ac;
				tx0_write(s, s->mar, s->mbr);
			}
			break;
		case 4: case 5:                                                         // slr, slx
			s->mbr = s->lr;
			tx0_write(s, s->mar, s->mbr);
			break;
		case 6:                                                                 // stz
			s->mbr = 0;
			tx0_write(s, s->mar, s->mbr);
			break;
		case 8: case 9:                                                         // add, adx
			s->mbr = tx0_read(s, s->mar);
			s->ac = ones_add(s->ac, s->mbr);
			break;
		case 10:                                                                // ldx
			s->mbr = tx0_read(s, s->mar);
			s->xr = xr_of(s->mbr);
			break;
		case 11:                                                                // aux
		{
			s->mbr = tx0_read(s, s->mar);
			const uint32_t t = s->xr + xr_of(s->mbr);
			// The carry goes round at 14 bits. A result of 0x3fff is kept as it is, and tix
			// accepts it as zero.
			s->xr = ((t >> 14) + t) & 0x3fff;
			break;
		}
		case 12: case 13:                                                       // llr, llx
			s->mbr = tx0_read(s, s->mar);
			s->lr = s->mbr;
			break;
		case 14: case 15:                                                       // lda, lax
			s->mbr = tx0_read(s, s->mar);
			s->ac = s->mbr;
			break;
	}
}

/* ----- execution ----- */

template<bool Big>
void one_cycle(tx0_state *s)
{
	if (s->cycle == 0)
	{
		s->mar = s->pc;
		s->mbr = tx0_read(s, s->pc);
		s->pc = (s->pc + 1) & s->address_mask;
		// The opcode is the top two bits on the 64 kWord machine and the top five on the 8 kWord
		// one; the rest is the address.
		s->ir = s->mbr >> (Big ? 16 : 13);
		s->mar = s->mbr & s->address_mask;
	}
	// ioh is raised only by cycle-0 actions that leave cycle at 1, so held passes do not fetch
	// again. They still cost a cycle each in tx0_execute.
	if (s->ioh)
		return;
	// The cycle in progress is still carried out; the machine stops before the following one.
	if ((s->stop_cyc0 && s->cycle == 0) || (s->stop_cyc1 && s->cycle == 1))
		s->run = 0;
	if (s->cycle == 0)
	{
		// Set before the cycle-0 actions, since a taken transfer overrides it.
		s->cycle = 1;
		if (Big)
			cycle0_64kw(s);
		else
			cycle0_8kw(s);
	}
	else if (Big)
	{
		memory_cycle_64kw(s);
		s->cycle = 0;
	}
	else
	{
		memory_cycle_8kw(s);
		// Only sxa and ado need the third cycle, for their write.
		s->cycle = (s->cycle == 1 && (s->ir == 2 || s->ir == 3)) ? 2 : 0;
	}
}

template<bool Big>
int32_t tx0_execute(running_device *device, int32_t cycles)
{
	tx0_state *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	for (;;)
	{
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->pc);
		// Both flags are needed: a completion arriving with no hold stays in ios, where
		// read_in_step looks for it.
		if (s->ioh && s->ios)
			s->ioh = s->ios = 0;
		if (!s->run && !s->rim)
		{
			// A stopped machine uses up its whole slice, as does one waiting for the reader below.
			s->icount = 0;
			return cycles;
		}
		if (s->rim)
		{
			if (!read_in_step(s, Big))
			{
				s->icount = 0;
				return cycles;
			}
		}
		else
		{
			one_cycle<Big>(s);
			s->icount--;
		}
		if (s->icount < 1)
			return cycles - s->icount;
	}
}

/* ----- life cycle ----- */

void register_save(running_device *device, tx0_state *s)
{
// The element size is the field's size divided by the count, so tss is saved as 16 separate words.
#define TX0_SAVE(field, count) { "cpustate->" #field, offsetof(tx0_state, field), sizeof(s->field) / (count), count }
	// clang-format off
	static const cpu_save_row rows[] = {
		TX0_SAVE(mbr, 1), TX0_SAVE(ac, 1), TX0_SAVE(mar, 1), TX0_SAVE(pc, 1), TX0_SAVE(ir, 1), TX0_SAVE(lr, 1),
		TX0_SAVE(xr, 1), TX0_SAVE(pf, 1), TX0_SAVE(tbr, 1), TX0_SAVE(tac, 1), TX0_SAVE(tss, 16),
		TX0_SAVE(cm_sel, 1), TX0_SAVE(lr_sel, 1), TX0_SAVE(gbl_cm_sel, 1), TX0_SAVE(stop_cyc0, 1),
		TX0_SAVE(stop_cyc1, 1), TX0_SAVE(run, 1), TX0_SAVE(rim, 1), TX0_SAVE(cycle, 1), TX0_SAVE(ioh, 1),
		TX0_SAVE(ios, 1), TX0_SAVE(rim_step, 1),
	};
	// clang-format on
#undef TX0_SAVE
	cpu_core_register_save(device, s, rows);
}

void init(running_device *device, uint32_t address_mask, uint32_t ir_mask)
{
	tx0_state *s = get_safe_token(device);
	// The two masks, with the template argument of tx0_execute, tell the machines apart:
	// address_mask wraps PC and operand addresses, ir_mask limits writes to IR from outside.
	s->address_mask = address_mask;
	s->ir_mask = ir_mask;
	s->config = static_cast<const tx0_config *>(device->baseconfig->static_config);
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	register_save(device, s);
}

void tx0_64kw_init(running_device *device, cpu_irq_callback) { init(device, 0xffff, 3); }
void tx0_8kw_init(running_device *device, cpu_irq_callback) { init(device, 0x1fff, 0x1f); }

void pulse_reset(tx0_state *s)
{
	s->run = s->rim = s->ioh = 0;
	s->ios = 0;
	s->pc = 0;
	s->ir = 0;
	s->rim_step = 0;
	// Called last, so that whatever the handler sets, read-in mode for one, is not cleared again.
	// Until run or rim is set the processor stays idle.
	call_slot(s, 9);
}

void tx0_reset(running_device *device)
{
	tx0_state *s = get_safe_token(device);
	pulse_reset(s);
	// Puts addresses 0-15 on memory. The reset through TX0_RESET leaves this switch as it was.
	s->gbl_cm_sel = 1;
}

void tx0_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	tx0_state *s = get_safe_token(device);
	const uint32_t v = uint32_t(info->i);
	const uint8_t flag = info->i != 0 ? 1 : 0;
	if (state >= CPUINFO_REGISTER + TX0_TSS00 && state < CPUINFO_REGISTER + TX0_TSS00 + 16)
	{
		s->tss[state - CPUINFO_REGISTER - TX0_TSS00] = v & WORD;
		return;
	}
	switch (state)
	{
		case CPUINFO_REGISTER + TX0_MBR: s->mbr = v & WORD; break;
		case CPUINFO_REGISTER + TX0_AC:  s->ac = v & WORD; break;
		case CPUINFO_REGISTER + TX0_MAR: s->mar = v & s->address_mask; break;
		case CPUINFO_REGISTER + TX0_PC:
		case CPUINFO_REGISTER + REG_GENPC: s->pc = v & s->address_mask; break;
		case CPUINFO_REGISTER + TX0_IR:  s->ir = v & s->ir_mask; break;
		case CPUINFO_REGISTER + TX0_LR:  s->lr = v & WORD; break;
		case CPUINFO_REGISTER + TX0_XR:  s->xr = v & 0x3fff; break;
		case CPUINFO_REGISTER + TX0_PF:  s->pf = v & 0x3f; break;
		case CPUINFO_REGISTER + TX0_TBR: s->tbr = v & WORD; break;
		case CPUINFO_REGISTER + TX0_TAC: s->tac = v & WORD; break;
		case CPUINFO_REGISTER + TX0_CM_SEL: s->cm_sel = uint16_t(v); break;
		case CPUINFO_REGISTER + TX0_LR_SEL: s->lr_sel = uint16_t(v); break;
		case CPUINFO_REGISTER + TX0_GBL_CM_SEL: s->gbl_cm_sel = flag; break;
		case CPUINFO_REGISTER + TX0_STOP_CYC0:  s->stop_cyc0 = flag; break;
		case CPUINFO_REGISTER + TX0_STOP_CYC1:  s->stop_cyc1 = flag; break;
		case CPUINFO_REGISTER + TX0_RUN:        s->run = flag; break;
		case CPUINFO_REGISTER + TX0_RIM:        s->rim = flag; break;
		// Reset and I/O completion act on the write itself, whatever the value, zero included.
		case CPUINFO_REGISTER + TX0_RESET:      pulse_reset(s); break;
		case CPUINFO_REGISTER + TX0_IO_COMPLETE: s->ios = 1; break;
	}
}

// An unknown index returns false with v untouched; register_text then leaves its buffer alone.
bool register_value(const tx0_state *s, uint32_t index, int64_t &v)
{
	if (index >= TX0_TSS00 && index < TX0_TSS00 + 16)
	{
		v = s->tss[index - TX0_TSS00];
		return true;
	}
	switch (index)
	{
		case TX0_MBR: v = s->mbr; return true;
		case TX0_AC:  v = s->ac; return true;
		case TX0_MAR: v = s->mar; return true;
		case TX0_PC:  v = s->pc; return true;
		case TX0_IR:  v = s->ir; return true;
		case TX0_LR:  v = s->lr; return true;
		case TX0_XR:  v = s->xr; return true;
		case TX0_PF:  v = s->pf; return true;
		case TX0_TBR: v = s->tbr; return true;
		case TX0_TAC: v = s->tac; return true;
		case TX0_CM_SEL: v = s->cm_sel; return true;
		case TX0_LR_SEL: v = s->lr_sel; return true;
		case TX0_GBL_CM_SEL: v = s->gbl_cm_sel; return true;
		case TX0_STOP_CYC0:  v = s->stop_cyc0; return true;
		case TX0_STOP_CYC1:  v = s->stop_cyc1; return true;
		case TX0_RUN:   v = s->run; return true;
		case TX0_RIM:   v = s->rim; return true;
		case TX0_CYCLE: v = s->cycle; return true;
		case TX0_IOH:   v = s->ioh; return true;
		case TX0_IOS:   v = s->ios; return true;
	}
	return false;
}

void register_text(const tx0_state *s, uint32_t index, char *out)
{
	// clang-format off
	static const char *const formats[] = {
		nullptr, "MBR:0%06o", "AC:0%06o", "MAR:0%06o", "PC:0%06o", "IR:0%02o", "LR:0%06o", "XR:0%05o",
		"PF:0%02o", "TBR:0%06o", "TAC:0%06o",
	};
	static const char *const flags[] = {
		"CMSEL:0%06o", "LRSEL:0%06o", "GBLCMSEL:%X", "STOPCYC0:%X", "STOPCYC1:%X", "RUN:%X", "RIM:%X",
		"CYCLE:%X", "IOH:%X", "IOS:%X",
	};
	// clang-format on
	int64_t v = 0;
	if (!register_value(s, index, v))
		return;
	// The tables are indexed by register number, so their entries must keep the order of the TX0_
	// constants: first up to TAC, then the TSS words, then from CM_SEL on.
	if (index <= TX0_TAC)
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, formats[index], unsigned(v));
	else if (index < TX0_CM_SEL)
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "TSS%02o:0%06o", index - TX0_TSS00, unsigned(v));
	else
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, flags[index - TX0_CM_SEL], unsigned(v));
}

// clang-format off
constexpr cpu_core_facts tx0_64kw_facts = {
	ENDIANNESS_BIG,
	{ { 32, 16, -2 }, {}, {}, {} },
	sizeof(tx0_state),
	0, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	4, 4, 1, 3,         // instruction bytes, cycles
	"TX-0", "TX-0", "1.0", "src/emu/cpu/tx0/tx0.cpp",
	"TX-0 core of the drux project, written from the machine's published description",
};
// Differs from the 64 kWord facts only in the 13 address bits.
constexpr cpu_core_facts tx0_8kw_facts = {
	ENDIANNESS_BIG,
	{ { 32, 13, -2 }, {}, {}, {} },
	sizeof(tx0_state),
	0, 0,
	1, 1,
	4, 4, 1, 3,
	"TX-0", "TX-0", "1.0", "src/emu/cpu/tx0/tx0.cpp",
	"TX-0 core of the drux project, written from the machine's published description",
};
// clang-format on

void get_info(const cpu_core_facts &facts, bool big, running_device *running, uint32_t state, cpuinfo *info)
{
	// Queries can come before a device runs, and s is then null; the cases that read the state
	// test for it.
	tx0_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	if (cpu_core_register_info(s != nullptr, state, TX0_IOS, info,
	                           [&](uint32_t i, int64_t &v) { return register_value(s, i, v); },
	                           [&](uint32_t i, char *out) { register_text(s, i, out); }))
		return;
	switch (state)
	{
		case CPUINFO_REGISTER + REG_GENPC:     if (s != nullptr) info->i = s->pc; break;
		case CPUINFO_REGISTER + REG_GENSP:
		case CPUINFO_REGISTER + REG_GENPCBASE: info->i = 0; break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER:  if (s != nullptr) info->p = &s->icount; break;

		case CPUINFO_FCT_SET_INFO: info->f = reinterpret_cast<genf>(tx0_set_info); break;
		case CPUINFO_FCT_INIT:
			info->f = big ? reinterpret_cast<genf>(tx0_64kw_init) : reinterpret_cast<genf>(tx0_8kw_init);
			break;
		case CPUINFO_FCT_RESET: info->f = reinterpret_cast<genf>(tx0_reset); break;
		case CPUINFO_FCT_EXECUTE:
			info->f = big ? reinterpret_cast<genf>(tx0_execute<true>) : reinterpret_cast<genf>(tx0_execute<false>);
			break;
		case CPUINFO_FCT_BURN: info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:
			info->f = big ? reinterpret_cast<genf>(tx0_64kw_dasm) : reinterpret_cast<genf>(tx0_8kw_dasm);
			break;

		case CPUINFO_STR_FLAGS: cpu_core_copy_text(info, ""); break;

		default: cpu_core_default_info(facts, state, info); break;
	}
}

} // anonymous namespace

void tx0_64kw_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	get_info(tx0_64kw_facts, true, running, state, info);
}

void tx0_8kw_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	get_info(tx0_8kw_facts, false, running, state, info);
}
