// sp0256.cpp - the SP0256 speech processor.
#include "emu/sound/sp0256.h"

#include "emu/machine.h"
#include "emu/streams.h"

#include <cstring>

namespace {

constexpr uint32_t ROM_SIZE = 0x10000;
// The ring and FIFO sizes must stay powers of two, because the free-running positions are turned
// into indices by masking with size - 1.
constexpr uint32_t SCRATCH_SIZE = 4096;
constexpr uint32_t FIFO_SIZE = 64;
constexpr uint32_t FIFO_ADDRESS = 0xc000;      // bit address of ROM byte 0x1800
constexpr uint32_t COMMAND_TABLE = 0x8000;     // bit address of ROM byte 0x1000
// Samples that one repeat lasts when the excitation is noise; a pulsed repeat takes its length
// from the period register.
constexpr int NOISE_PERIOD = 64;
// Instructions that speak nothing (jumps, mode changes, zero repeats) are
// free; a program that runs this many in a row speaks one period with the
// parameters in force before it goes on, so that a looping ROM cannot stall
// the stream.
constexpr int MAX_SILENT_INSTRUCTIONS = 1024;

/* ----- instruction data formats ----- */

// A descriptor: bits 0-3 field length, 4-7 shift, 8-11 register, 12 signed
// add, 13 keep the bits below the shift, 14 clear R12-R13, 15 clear all.
constexpr uint16_t F(int reg, int len, int shift = 0) { return uint16_t(len | (shift << 4) | (reg << 8)); }
// With neither ADD nor MERGE a field replaces the whole register and the bits below the shift
// become 0: F(0, 6, 2) with field 0x2b stores 0xac.
constexpr uint16_t ADD = 0x1000;
constexpr uint16_t MERGE = 0x2000;
constexpr uint16_t CLEAR_12_13 = 0x4000;
constexpr uint16_t CLEAR_ALL = 0x8000;

// Fields are read in list order from a continuous bit stream, so order and lengths are part of the
// instruction format: one wrong length shifts everything after it. R0 is the amplitude, R1 the
// period, R2-R13 the coefficient pairs of six filter stages, R14 and R15 the per-period increments
// of R0 and R1.
constexpr uint16_t op2_m0[] = { CLEAR_ALL, F(0, 6, 2), F(1, 8), F(8, 4, 3), F(9, 6, 2), F(10, 7, 1), F(11, 6, 2) };
constexpr uint16_t op2_m4[] = { CLEAR_ALL, F(0, 6, 2), F(1, 8), F(8, 6, 1), F(9, 7, 1), F(10, 8), F(11, 8) };
constexpr uint16_t op3_m0[] = { CLEAR_ALL, F(0, 6, 2), F(1, 8), F(2, 3, 4), F(3, 5, 3), F(4, 3, 4), F(5, 5, 3), F(6, 3, 4),
	                            F(7, 5, 3), F(8, 4, 3), F(9, 6, 2), F(10, 7, 1), F(11, 6, 2) };
constexpr uint16_t op3_m4[] = { CLEAR_ALL, F(0, 6, 2), F(1, 8), F(2, 6, 1), F(3, 6, 2), F(4, 6, 1), F(5, 6, 2), F(6, 6, 1),
	                            F(7, 6, 2), F(8, 6, 1), F(9, 7, 1), F(10, 8), F(11, 8) };
constexpr uint16_t r12_r13[] = { F(12, 8), F(13, 8) };
constexpr uint16_t r14_r15[] = { F(14, 5), F(15, 5) };
constexpr uint16_t add_r12_r13[] = { ADD | F(12, 5), ADD | F(13, 5) };
// Opcode 5 replaces the upper bits of R3, R5 and R7, the f coefficients of the first three stages,
// and leaves the other coefficients as they were, apart from R12-R13 where the list clears them.
constexpr uint16_t op5_m0[] = { CLEAR_12_13, F(0, 6, 2), MERGE | F(3, 5, 3), MERGE | F(5, 5, 3), MERGE | F(7, 5, 3) };
constexpr uint16_t op5_m2[] = { F(0, 6, 2), MERGE | F(3, 5, 3), MERGE | F(5, 5, 3), MERGE | F(7, 5, 3) };
constexpr uint16_t op5_m4[] = { CLEAR_12_13, F(0, 6, 2), MERGE | F(3, 6, 2), MERGE | F(5, 6, 2), MERGE | F(7, 6, 2) };
constexpr uint16_t op5_m6[] = { F(0, 6, 2), MERGE | F(3, 6, 2), MERGE | F(5, 6, 2), MERGE | F(7, 6, 2) };
constexpr uint16_t op6_m0[] = { CLEAR_12_13, F(0, 6, 2), MERGE | F(9, 6, 2), MERGE | F(11, 6, 2) };
constexpr uint16_t op6_m2[] = { F(0, 6, 2), MERGE | F(9, 6, 2), MERGE | F(11, 6, 2), MERGE | F(13, 8) };
constexpr uint16_t op6_m4[] = { CLEAR_12_13, F(0, 6, 2), MERGE | F(9, 7, 1), MERGE | F(11, 8) };
constexpr uint16_t op6_m6[] = { F(0, 6, 2), MERGE | F(9, 7, 1), MERGE | F(11, 8), MERGE | F(13, 8) };
constexpr uint16_t op7[] = { F(0, 6, 2), F(1, 8) };
constexpr uint16_t op8_m0[] = { CLEAR_ALL, F(0, 8), F(1, 8), F(2, 8), F(3, 8), F(4, 8), F(5, 8), F(6, 8), F(7, 8),
	                            F(8, 8), F(9, 8), F(10, 8), F(11, 8), F(12, 8), F(13, 8) };
constexpr uint16_t op8_m2[] = { CLEAR_ALL, F(0, 8), F(1, 8), F(2, 8), F(3, 8), F(4, 8), F(5, 8), F(6, 8), F(7, 8),
	                            F(8, 8), F(9, 8), F(10, 8), F(11, 8), F(12, 8), F(13, 8), F(14, 8), F(15, 8) };
// Opcode 9 sends signed differences, so its result depends on the registers left by the
// instructions before it.
constexpr uint16_t op9_m0[] = { ADD | F(0, 4, 2), ADD | F(1, 5), ADD | F(2, 3, 4), ADD | F(3, 3, 3), ADD | F(4, 3, 4),
	                            ADD | F(5, 3, 3), ADD | F(6, 3, 4), ADD | F(7, 3, 3), ADD | F(8, 3, 3), ADD | F(9, 4, 2),
	                            ADD | F(10, 4, 1), ADD | F(11, 4, 2) };
constexpr uint16_t op9_m4[] = { ADD | F(0, 4, 2), ADD | F(1, 5), ADD | F(2, 4, 1), ADD | F(3, 4, 2), ADD | F(4, 4, 1),
	                            ADD | F(5, 4, 2), ADD | F(6, 4, 1), ADD | F(7, 4, 2), ADD | F(8, 4, 1), ADD | F(9, 5, 1),
	                            ADD | F(10, 5), ADD | F(11, 5) };
constexpr uint16_t op10_m0[] = { CLEAR_12_13, F(0, 6, 2), F(1, 8), MERGE | F(3, 5, 3), MERGE | F(5, 5, 3), MERGE | F(7, 5, 3) };
constexpr uint16_t op10_m2[] = { F(0, 6, 2), F(1, 8), MERGE | F(3, 5, 3), MERGE | F(5, 5, 3), MERGE | F(7, 5, 3) };
constexpr uint16_t op10_m4[] = { CLEAR_12_13, F(0, 6, 2), F(1, 8), MERGE | F(3, 6, 2), MERGE | F(5, 6, 2), MERGE | F(7, 6, 2) };
constexpr uint16_t op10_m6[] = { F(0, 6, 2), F(1, 8), MERGE | F(3, 6, 2), MERGE | F(5, 6, 2), MERGE | F(7, 6, 2) };
constexpr uint16_t op11_m0[] = { ADD | F(0, 4, 2), ADD | F(1, 5), ADD | F(8, 3, 3), ADD | F(9, 4, 2), ADD | F(10, 4, 1),
	                             ADD | F(11, 4, 2) };
constexpr uint16_t op11_m4[] = { ADD | F(0, 4, 2), ADD | F(1, 5), ADD | F(8, 4, 1), ADD | F(9, 5, 1), ADD | F(10, 5),
	                             ADD | F(11, 5) };
// Reads no data. micro sets the period afterwards, which makes the instruction a pause of zero
// amplitude.
constexpr uint16_t op15[] = { CLEAR_ALL };

// A descriptor list in up to three runs ("as opcode 3, then ...").
struct desc_run
{
	const uint16_t *desc;
	int             count;
};

// The column is taken from mode bits 1 and 2. For opcodes 2 to 4 its low bit brings in R12-R13 and
// its high bit selects the wider fields.
struct desc_list
{
	desc_run run[3];
};

template<int N>
constexpr desc_run R(const uint16_t (&d)[N]) { return { d, N }; }
constexpr desc_run NONE = { nullptr, 0 };

// [opcode][mode bits 1-2]; opcodes 0, 1, 13 and 14 have no data fields.
// clang-format off
constexpr desc_list desc_lists[16][4] = {
	/* 0 */ {},
	/* 1 */ {},
	/* 2 */ { { { R(op2_m0), NONE, NONE } }, { { R(op2_m0), R(r12_r13), NONE } },
	          { { R(op2_m4), NONE, NONE } }, { { R(op2_m4), R(r12_r13), NONE } } },
	/* 3 */ { { { R(op3_m0), NONE, NONE } }, { { R(op3_m0), R(r12_r13), NONE } },
	          { { R(op3_m4), NONE, NONE } }, { { R(op3_m4), R(r12_r13), NONE } } },
	/* 4 */ { { { R(op3_m0), R(r14_r15), NONE } }, { { R(op3_m0), R(r12_r13), R(r14_r15) } },
	          { { R(op3_m4), R(r14_r15), NONE } }, { { R(op3_m4), R(r12_r13), R(r14_r15) } } },
	/* 5 */ { { { R(op5_m0), NONE, NONE } }, { { R(op5_m2), NONE, NONE } },
	          { { R(op5_m4), NONE, NONE } }, { { R(op5_m6), NONE, NONE } } },
	/* 6 */ { { { R(op6_m0), NONE, NONE } }, { { R(op6_m2), NONE, NONE } },
	          { { R(op6_m4), NONE, NONE } }, { { R(op6_m6), NONE, NONE } } },
	/* 7 */ { { { R(op7), NONE, NONE } }, { { R(op7), NONE, NONE } },
	          { { R(op7), NONE, NONE } }, { { R(op7), NONE, NONE } } },
	/* 8 */ { { { R(op8_m0), NONE, NONE } }, { { R(op8_m2), NONE, NONE } },
	          { { R(op8_m0), NONE, NONE } }, { { R(op8_m2), NONE, NONE } } },
	/* 9 */ { { { R(op9_m0), NONE, NONE } }, { { R(op9_m0), R(add_r12_r13), NONE } },
	          { { R(op9_m4), NONE, NONE } }, { { R(op9_m4), R(add_r12_r13), NONE } } },
	/* 10 */ { { { R(op10_m0), NONE, NONE } }, { { R(op10_m2), NONE, NONE } },
	           { { R(op10_m4), NONE, NONE } }, { { R(op10_m6), NONE, NONE } } },
	/* 11 */ { { { R(op11_m0), NONE, NONE } }, { { R(op11_m0), R(add_r12_r13), NONE } },
	           { { R(op11_m4), NONE, NONE } }, { { R(op11_m4), R(add_r12_r13), NONE } } },
	/* 12 */ { { { R(op10_m0), R(r14_r15), NONE } }, { { R(op10_m2), R(r14_r15), NONE } },
	           { { R(op10_m4), R(r14_r15), NONE } }, { { R(op10_m6), R(r14_r15), NONE } } },
	/* 13 */ {},
	/* 14 */ {},
	/* 15 */ { { { R(op15), NONE, NONE } }, { { R(op15), NONE, NONE } },
	           { { R(op15), NONE, NONE } }, { { R(op15), NONE, NONE } } },
};
// clang-format on

/* ----- coefficients ----- */

// The magnitude table of the coefficient codes.
struct coef_table
{
	int16_t t[128];
	constexpr coef_table() : t()
	{
		// The step shrinks from 8 to 4, 2 and 1 as the magnitude grows, so resolution is finest
		// near the top. Index 40 gives 297 + 4 * 3 = 309; index 0 stays 0.
		for (int i = 1; i < 128; i++)
			t[i] = int16_t((i <= 37) ? 8 * i + 1 : (i <= 69) ? 297 + 4 * (i - 37) : (i <= 97) ? 425 + 2 * (i - 69) : 481 + (i - 97));
	}
};
constexpr coef_table magnitudes;
static_assert(magnitudes.t[1] == 9 && magnitudes.t[37] == 297 && magnitudes.t[69] == 425 && magnitudes.t[97] == 481 &&
              magnitudes.t[127] == 511, "coefficient magnitudes");

// Codes below 128 are negative, the rest positive with the index counted back from 256: 0x01 is
// -9, 0xff is 9, 0x81 is 511, and both 0x00 and 0x80 are 0.
constexpr int16_t decode_coef(uint8_t code)
{
	return (code < 128) ? int16_t(-magnitudes.t[code]) : magnitudes.t[(256 - code) & 127];
}

constexpr uint8_t bitrev8(uint32_t v)
{
	v = ((v & 0xf0) >> 4) | ((v & 0x0f) << 4);
	v = ((v & 0xcc) >> 2) | ((v & 0x33) << 2);
	v = ((v & 0xaa) >> 1) | ((v & 0x55) << 1);
	return uint8_t(v);
}
// The nibble comes out of the 8-bit reversal in the top half, hence the shift down.
constexpr uint32_t bitrev4(uint32_t v) { return bitrev8(v & 0xf) >> 4; }
static_assert(bitrev8(0x01) == 0x80 && bitrev8(0x3c) == 0x3c && bitrev4(0x1) == 0x8 && bitrev4(0x6) == 0x6, "bit reversal");

/* ----- chip state ----- */

struct sp0256_filter
{
	// Periods left to speak, counting the boundary that ends the last one. At 0 or below, micro
	// has to run before the filter can go on.
	int32_t  repeat_count;
	int32_t  period_counter;
	uint32_t period;            // 0 selects noise
	// Must never be zero: a zero register shifts to zero for ever and the noise would become a
	// constant.
	uint32_t noise_lfsr;
	int32_t  amplitude;
	// f_coef scales a stage's newest output in 256ths, b_coef the older one in 512ths.
	int16_t  f_coef[6];
	int16_t  b_coef[6];
	int16_t  delay[6][2];       // newest, older
	// The raw register bytes. They outlive an instruction because later ones may merge into them
	// or add to them, and because interpolation works on them.
	uint8_t  regs[16];
	int32_t  interp_enabled;
};

struct sp0256_state
{
	running_device *          device;
	sound_stream *            stream;
	devcb_resolved_write_line lrq;
	devcb_resolved_write_line sby;
	// The last level set_standby sent, so that the line is called only on a change.
	int32_t                   sby_level;

	int16_t *                 scratch_buffer;
	uint32_t                  scratch_head;   // free-running; entries at & 4095
	uint32_t                  scratch_tail;

	sp0256_filter             filt;

	int32_t                   load_request;   // 0x8000 while an address is taken
	int32_t                   address_latch;
	int32_t                   pc;             // bit address
	// 0 means that no call is pending. There is room for one address, so a second call before a
	// return overwrites the first.
	int32_t                   return_address;
	int32_t                   fifo_selected;
	int32_t                   halted;
	// Bits 1-2 choose the data format and persist; bits 4-5 extend the repeat count of the next
	// instruction.
	uint32_t                  mode;
	uint32_t                  page;
	uint32_t                  fifo_head;      // free-running; entries at & 63
	uint32_t                  fifo_tail;
	// Bit position within the 10-bit word at the tail, 0 to 9.
	uint32_t                  fifo_bit;
	uint16_t                  fifo[FIFO_SIZE];
	uint8_t *                 rom;
};

sp0256_state *get_safe_token(running_device *device)
{
	return static_cast<sp0256_state *>(device->token);
}

void set_standby(sp0256_state *sp, int level)
{
	if (sp->sby_level != level)
	{
		sp->sby_level = level;
		devcb_call_write_line(&sp->sby, level);
	}
}

/* ----- the microsequencer ----- */

uint32_t fetch(sp0256_state *sp, int bits)
{
	// Takes up to 8 bits, least significant first, from ROM or FIFO. Both paths join two
	// neighbouring units, so a field may cross a boundary.
	const uint32_t mask = (1u << bits) - 1;
	if (!sp->fifo_selected)
	{
		const uint32_t pc = uint32_t(sp->pc);
		// At pc 13 a 6-bit field takes bits 5-7 of byte 1 and bits 0-2 of byte 2. The byte index
		// wraps at 64 KB.
		const uint32_t word = (uint32_t(sp->rom[((pc + 8) >> 3) & 0xffff]) << 8) | sp->rom[(pc >> 3) & 0xffff];
		sp->pc += bits;
		return (word >> (pc & 7)) & mask;
	}
	const uint32_t word = (uint32_t(sp->fifo[(sp->fifo_tail + 1) & (FIFO_SIZE - 1)]) << 10) | sp->fifo[sp->fifo_tail & (FIFO_SIZE - 1)];
	const uint32_t value = (word >> sp->fifo_bit) & mask;
	sp->fifo_bit += uint32_t(bits);
	// A field is shorter than a word, so a single step of the tail is enough: bit 9 plus 8 bits
	// gives 17, which is bit 7 of the next word.
	if (sp->fifo_bit > 9)
	{
		sp->fifo_tail++;
		sp->fifo_bit -= 10;
	}
	return value;
}

void run_descriptors(sp0256_state *sp, const desc_list &list)
{
	uint8_t *regs = sp->filt.regs;
	for (const desc_run &run : list.run)
		for (int d = 0; d < run.count; d++)
		{
			const uint16_t desc = run.desc[d];
			// Clearing comes before the field is stored, and a descriptor of length 0 does nothing
			// else and uses up no bits.
			if (desc & CLEAR_ALL)
				std::memset(regs, 0, sizeof(sp->filt.regs));
			if (desc & CLEAR_12_13)
				regs[12] = regs[13] = 0;
			const int len = desc & 0xf;
			if (len == 0)
				continue;
			// MERGE with F(3, 5, 3) on a register of 0x47 and a field of 0x12 keeps the low three
			// bits: 0x90 | 0x07 = 0x97.
			const int shift = (desc >> 4) & 0xf;
			const int reg = (desc >> 8) & 0xf;
			int value = int(fetch(sp, len));
			if (desc & ADD)
			{
				// Sign extension from the field's top bit: a 4-bit 0xd becomes -3, and shifted by
				// 2 it takes 12 off the register, 0x20 to 0x14. Sums wrap at 8 bits.
				if (value & (1 << (len - 1)))
					value -= 1 << len;
				regs[reg] = uint8_t(regs[reg] + int8_t(value) * (1 << shift));
			}
			else if (desc & MERGE)
				regs[reg] = uint8_t((regs[reg] & ((1 << shift) - 1)) | (value << shift));
			else
				regs[reg] = uint8_t(value << shift);
		}
}

void load_filter(sp0256_filter *filt)
{
	const uint8_t *regs = filt->regs;
	// A counter of 0 makes the first sample of run_filter begin a period at once.
	filt->period_counter = 0;
	// Three bits of exponent over five of mantissa: 0x6c is 12 << 3 = 96, and the largest value is
	// 31 << 7 = 3968.
	filt->amplitude = (regs[0] & 0x1f) << (regs[0] >> 5);
	filt->period = regs[1];
	for (int k = 0; k < 6; k++)
	{
		filt->b_coef[k] = decode_coef(regs[2 + 2 * k]);
		filt->f_coef[k] = decode_coef(regs[3 + 2 * k]);
	}
	filt->interp_enabled = (regs[14] != 0 || regs[15] != 0) ? 1 : 0;
}

// Called after jumps, calls and returns, never after plain fetching. The FIFO is therefore
// selected only by landing exactly on its address, not by running through it, and any other target
// goes back to ROM.
void control_transfer(sp0256_state *sp)
{
	sp->fifo_selected = (sp->pc == int32_t(FIFO_ADDRESS)) ? 1 : 0;
	if (sp->fifo_selected && sp->fifo_bit != 0)
	{
		// the partial word is discarded
		if (sp->fifo_tail < sp->fifo_head)
			sp->fifo_tail++;
		sp->fifo_bit = 0;
	}
}

// Executes instructions until one leaves something to speak. On return repeat_count is above 0,
// which the stream loop relies on to make progress.
void micro(sp0256_state *sp)
{
	for (int executed = 0; sp->filt.repeat_count <= 0; executed++)
	{
		if (executed >= MAX_SILENT_INSTRUCTIONS)
		{
			sp->filt.repeat_count = 1;
			return;
		}
		// Halted with load_request clear means that an address has been written. This test must
		// come before the idle case below, as it clears halted.
		if (sp->halted && !sp->load_request)
		{
			// Address 5 is latched as 0x50, giving bit address 0x8050, ROM byte 0x100a. Entries
			// are two bytes apart, the size of one jump instruction.
			sp->pc = sp->address_latch | int32_t(COMMAND_TABLE);
			sp->fifo_selected = 0;
			sp->halted = 0;
			// Accepts the next address while this one is being spoken; it waits in the latch until
			// the program halts.
			sp->load_request = 0x8000;
			sp->address_latch = 0;
			std::memset(sp->filt.regs, 0, sizeof(sp->filt.regs));
			devcb_call_write_line(&sp->lrq, 1);
		}
		if (sp->halted)
		{
			// Lets one more period run with the loaded filter parameters, after which micro is
			// entered again. This is how a halted chip keeps looking for a new address.
			sp->filt.repeat_count = 1;
			sp->load_request = 0x8000;
			sp->address_latch = 0;
			std::memset(sp->filt.regs, 0, sizeof(sp->filt.regs));
			set_standby(sp, 1);
			return;
		}

		// The operand nibble comes before the opcode nibble in the bit stream.
		const uint32_t immed = fetch(sp, 4);
		const uint32_t opcode = fetch(sp, 4);
		switch (opcode)
		{
			case 0:
				if (immed != 0)
					sp->page = bitrev4(immed) << 15;
				else
				{
					if (sp->return_address == 0)
					{
						sp->halted = 1;
						sp->pc = 0;
					}
					else
						sp->pc = sp->return_address;
					// Clearing this makes a further return with no call in between halt the chip.
					sp->return_address = 0;
					control_transfer(sp);
				}
				break;

			case 1:
				// Operand bit 3 goes to mode bit 1, bit 2 stays in place, and bits 0-1 become
				// repeat bits 4-5.
				sp->mode = ((immed & 8) >> 2) | (immed & 4) | ((immed & 3) << 4);
				break;

			case 13:
			case 14:
			{
				const uint32_t low = fetch(sp, 8);
				// The operand and the low byte form a 12-bit byte address within the 4 KB page,
				// turned into a bit address by the shift of 3.
				const int32_t target = int32_t(sp->page | (bitrev4(immed) << 11) | (uint32_t(bitrev8(low)) << 3));
				// Returns resume at the next whole byte. FIFO fetches do not move pc, so a call
				// made from the FIFO stores FIFO_ADDRESS and its return selects the FIFO again.
				if (opcode == 13)
					sp->return_address = (sp->pc + 7) & ~7;
				sp->pc = target;
				control_transfer(sp);
				break;
			}

			default:
			{
				const uint32_t repeat = immed | (sp->mode & 0x30);
				// With a zero repeat the instruction's data fields are not read either; decoding
				// goes on right behind the opcode.
				if (repeat == 0)
					break;
				// One more than the repeat, because run_filter takes one off on the first sample
				// of the first period and stops when the count reaches 0.
				sp->filt.repeat_count = int32_t(repeat) + 1;
				run_descriptors(sp, desc_lists[opcode][(sp->mode & 6) >> 1]);
				// Has to follow the descriptors, which clear R1, and precede load_filter, which
				// copies it. A period of 0 would select noise.
				if (opcode == 15)
					sp->filt.regs[1] = 0x40;
				load_filter(&sp->filt);
				break;
			}
		}
		// The extra repeat bits serve one instruction, so any opcode but the mode change itself
		// drops them, even one with a zero repeat.
		if (opcode != 1)
			sp->mode &= ~0x30u;
	}
}

/* ----- the filter ----- */

// Up to count samples into out; fewer when the repeat count runs out.
int run_filter(sp0256_filter *f, int16_t *out, int count)
{
	for (int i = 0; i < count; i++)
	{
		bool interpolate = false;
		int32_t excitation;
		if (f->period != 0)
		{
			if (f->period_counter <= 0)
			{
				// The pulse sample is followed by as many samples as the period says: with period
				// 64, pulses are 65 samples apart.
				f->period_counter += int32_t(f->period);
				excitation = f->amplitude;
				f->repeat_count--;
				// The filter starts each period from rest, so nothing rings over from the one
				// before.
				std::memset(f->delay, 0, sizeof(f->delay));
				interpolate = f->interp_enabled != 0;
			}
			else
			{
				f->period_counter--;
				excitation = 0;
			}
		}
		else
		{
			// The counter is reloaded with 64 on a boundary and tested after the decrement, so
			// noise periods are 64 samples long.
			if (--f->period_counter <= 0)
			{
				f->period_counter = NOISE_PERIOD;
				f->repeat_count--;
				std::memset(f->delay, 0, sizeof(f->delay));
				interpolate = f->interp_enabled != 0;
			}
			// The low bit chooses the sign of the excitation, so noise has constant size and
			// random polarity.
			if (f->noise_lfsr & 1)
			{
				excitation = f->amplitude;
				f->noise_lfsr = (f->noise_lfsr >> 1) ^ 0x4001;
			}
			else
			{
				excitation = -f->amplitude;
				f->noise_lfsr >>= 1;
			}
		}

		if (interpolate)
		{
			// Runs after the pulse and its counter have been set, so in pulsed speech the new
			// amplitude and period are heard from the next period on. Sums wrap at 8 bits, and a
			// period reaching 0 switches to noise.
			f->regs[0] = uint8_t(f->regs[0] + f->regs[14]);
			f->regs[1] = uint8_t(f->regs[1] + f->regs[15]);
			f->amplitude = (f->regs[0] & 0x1f) << (f->regs[0] >> 5);
			f->period = f->regs[1];
		}
		// The sample that ends the last period is not written. The caller loads the next
		// instruction and makes that sample with the new parameters, so no gap appears.
		if (f->repeat_count <= 0)
			return i;

		int16_t s = int16_t(excitation);
		// Six second-order stages in a chain, each feeding the next. The older delay must be
		// overwritten before the newer one.
		for (int k = 0; k < 6; k++)
		{
			s = int16_t(s + ((f->delay[k][0] * f->f_coef[k]) >> 8) + ((f->delay[k][1] * f->b_coef[k]) >> 9));
			f->delay[k][1] = f->delay[k][0];
			f->delay[k][0] = s;
		}
		// Limits to 14 bits so that the factor of 4 fills the 16-bit range: 8191 gives 32764 and
		// -8192 gives -32768. The delays keep the value from before the limit.
		if (s > 8191)
			s = 8191;
		else if (s < -8192)
			s = -8192;
		out[i] = int16_t(s * 4);
	}
	return count;
}

void sp0256_stream_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	sp0256_state *sp = static_cast<sp0256_state *>(param);
	stream_sample_t *out = outputs[0];
	int done = 0;
	while (done < samples)
	{
		while (done < samples && sp->scratch_tail != sp->scratch_head)
			out[done++] = sp->scratch_buffer[sp->scratch_tail++ & (SCRATCH_SIZE - 1)];
		if (done == samples)
			break;

		// the ring is empty here: fill as much of it as is still owed
		uint32_t wanted = uint32_t(samples - done);
		// A request larger than the ring is met in rounds: 6000 samples take one of 4096 and one
		// of 1904.
		if (wanted > SCRATCH_SIZE)
			wanted = SCRATCH_SIZE;
		for (uint32_t made = 0; made < wanted; )
		{
			if (sp->filt.repeat_count <= 0)
				micro(sp);
			const uint32_t start = sp->scratch_head & (SCRATCH_SIZE - 1);
			uint32_t count = wanted - made;
			// run_filter writes to consecutive memory, so a batch stops at the ring's end and the
			// next starts at index 0.
			if (count > SCRATCH_SIZE - start)
				count = SCRATCH_SIZE - start;
			// May return fewer samples than asked, even none, when the repeat count runs out; the
			// loop then calls micro and tries again.
			const int produced = run_filter(&sp->filt, sp->scratch_buffer + start, int(count));
			sp->scratch_head += uint32_t(produced);
			made += uint32_t(produced);
		}
	}
}

/* ----- start and reset ----- */

void sp0256_start(running_device *device)
{
	sp0256_state *sp = get_safe_token(device);
	running_machine *machine = device->machine;
	const sp0256_interface *intf = static_cast<const sp0256_interface *>(device->baseconfig->static_config);
	sp->device = device;
	if (intf != nullptr)
	{
		devcb_resolve_write_line(&sp->lrq, &intf->lrq, device);
		devcb_resolve_write_line(&sp->sby, &intf->sby, device);
	}
	devcb_call_write_line(&sp->lrq, 1);
	devcb_call_write_line(&sp->sby, 1);

	// One sample per 16 * 21 clocks, rounded down: 3120000 Hz gives 9285 samples a second.
	sp->stream = stream_create(device, 0, 1, int((device->clock / 16) / 21), sp, sp0256_stream_update);
	sp->filt.noise_lfsr = 1;
	sp->scratch_buffer = resource_pool_alloc_array_clear<int16_t>(machine, SCRATCH_SIZE, __FILE__, __LINE__);
	sp->scratch_head = sp->scratch_tail = 0;
	sp->halted = 1;
	sp->filt.repeat_count = -1;
	sp->load_request = 0x8000;
	sp->page = COMMAND_TABLE;

	// The ROM read least significant bit first: every byte bit-reversed, in
	// place. A shorter region is copied into 64 KB that read 0 beyond it.
	region_info *region = device->region;
	if (region != nullptr && region->length >= ROM_SIZE)
		sp->rom = region->base;
	else
	{
		logerror("SP0256 '%s': the speech ROM region holds %u bytes of 65536\n", dynstr_text(&device->tag),
		         (region != nullptr) ? region->length : 0);
		sp->rom = resource_pool_alloc_array_clear<uint8_t>(machine, ROM_SIZE, __FILE__, __LINE__);
		if (region != nullptr)
			std::memcpy(sp->rom, region->base, region->length);
	}
	// Works on the region's own memory when that is large enough. Running it twice would undo the
	// reversal, so it belongs in start and not in reset.
	for (uint32_t i = 0; i < ROM_SIZE; i++)
		sp->rom[i] = bitrev8(sp->rom[i]);
}

void sp0256_reset(running_device *device)
{
	sp0256_state *sp = get_safe_token(device);
	sp->fifo_head = sp->fifo_tail = sp->fifo_bit = 0;
	// This also zeroes the noise register and the repeat count, so both have to be set again after
	// it.
	std::memset(&sp->filt, 0, sizeof(sp->filt));
	sp->halted = 1;
	sp->filt.repeat_count = -1;
	sp->filt.noise_lfsr = 1;
	sp->load_request = 0x8000;
	sp->address_latch = 0;
	sp->pc = 0;
	sp->return_address = 0;
	sp->fifo_selected = 0;
	sp->mode = 0;
	sp->page = COMMAND_TABLE;
	devcb_call_write_line(&sp->lrq, 1);
	set_standby(sp, 1);
}

} // anonymous namespace

void sp0256_address_w(running_device *device, offs_t, uint8_t data)
{
	sp0256_state *sp = get_safe_token(device);
	// A write while an earlier address still waits is dropped.
	if (!sp->load_request)
		return;
	sp->address_latch = int32_t(data) << 4;
	sp->load_request = 0;
	devcb_call_write_line(&sp->lrq, 0);
	// Standby ends as soon as an address is accepted, before the stream gets to speak it.
	if (sp->sby_level)
		set_standby(sp, 0);
}

void sp0256_buffer_w(running_device *device, offs_t offset, uint16_t data, uint16_t)
{
	sp0256_state *sp = get_safe_token(device);
	if (offset == 0)
		sp0256_address_w(device, 0, uint8_t(data));
	else if (offset == 1)
	{
		// Bit 10 resets the whole chip and the rest of the word is ignored. Otherwise the low 10
		// bits are queued, and a word that finds the FIFO full is dropped.
		if (data & 0x400)
			sp0256_reset(device);
		else if (int32_t(sp->fifo_head - sp->fifo_tail) < int32_t(FIFO_SIZE))   // a tail run past the head counts as room
			sp->fifo[sp->fifo_head++ & (FIFO_SIZE - 1)] = data & 0x3ff;
	}
}

void sp0256_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(sp0256_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(sp0256_start); break;
		// The same function that a FIFO write with bit 10 set calls directly.
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(sp0256_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "SP0256"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "GI"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/sp0256.cpp"); break;
	}
}
