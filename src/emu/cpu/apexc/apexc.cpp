// apexc.cpp - the APEXC drum computer.
//
// Each pass executes the word in CR and fetches the next, moving the drum
// (current_word) with every word time charged.
#include "emu/cpu/apexc/apexc.h"

#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"

#include <cstddef>
#include <cstdio>

namespace {

inline apexc_state *get_safe_token(running_device *device)
{
	return static_cast<apexc_state *>(cpu_get_context(device));
}

/* ----- the drum ----- */

inline uint32_t track(uint32_t v) { return (v >> 5) & 0x1f; }

// Bit 9 of a 10-bit field selects the working store's tracks.
inline uint32_t full_address(const apexc_state *s, uint32_t v)
{
	// With working store 3, field 0x205 becomes 0x605, that is 3 << 9 plus the low nine bits.
	// Fields below 0x200 pass unchanged, whichever store is selected.
	return (v & 0x200) ? ((s->working_store << 9) | (v & 0x1ff)) : v;
}

// Time and drum position move together here, so every charge must go through this function or
// later waits come out wrong.
inline void word_times(apexc_state *s, uint32_t t)
{
	s->icount -= int32_t(t);
	s->current_word = (s->current_word + t) & 31;
}

// Waits for word w to reach the heads, then one word time.
inline void reach(apexc_state *s, uint32_t w)
{
	// Only the low five bits of w count, so a full address may be passed. From word 30 to word 2
	// the wait is 4, plus 1 for the word itself: 5 word times, leaving the drum at word 3.
	word_times(s, ((w - s->current_word) & 31) + 1);
}

inline uint32_t read_word(apexc_state *s, uint32_t full)
{
	// Drum addresses count 32-bit words, while the memory system takes byte offsets, hence the
	// shift by 2.
	return memory_read_dword_32be(s->program, offs_t(full) << 2);
}

inline void write_word(apexc_state *s, uint32_t full, uint32_t v)
{
	memory_write_dword_32be(s->program, offs_t(full) << 2, v);
}

inline uint32_t read_operand(apexc_state *s)
{
	const uint32_t full = full_address(s, s->ml);
	reach(s, full);
	return read_word(s, full);
}

// The word at ML keeps its bits outside the mask.
void store_masked(apexc_state *s, uint32_t source, uint32_t c6)
{
	// Below 32 the mask keeps the low bits: 8 gives 0x00ffffff. From 32 up it keeps the high bits:
	// 40 gives 0xff000000. Both 0 and 32 select the whole word; the "& 31" keeps the shift for 32
	// from being a full 32 places, which is undefined in C++.
	const uint32_t mask = c6 < 32 ? 0xffffffffu >> c6 : 0xffffffffu << ((64 - c6) & 31);
	const uint32_t full = full_address(s, s->ml);
	// Waits without the final word time, so that the read and the write happen while the word is
	// under the heads; the last word time is charged afterwards.
	word_times(s, (full - s->current_word) & 31);
	const uint32_t m = read_word(s, full);
	write_word(s, full, (m & ~mask) | (source & mask));
	word_times(s, 1);
}

inline int32_t sra32(uint32_t v, int n) { return int32_t(v) >> n; }

// Recodes each pair of multiplier bits; the multiplicand is the word of X's
// track under the heads at each step.
void multiply(apexc_state *s, uint32_t x, uint32_t c6)
{
	// Clears the word bits so that the drum position can supply them. A track holding different
	// words therefore feeds a different multiplicand to each step.
	const uint32_t base = full_address(s, x) & ~31u;
	s->a = 0;
	uint32_t p = 0, n = c6;
	for (;;)
	{
		// The current low bit of R is compared with the previous one: 1 after 0 subtracts, 0 after
		// 1 adds, and equal bits leave A alone.
		const uint32_t b = s->r & 1;
		if (b != p)
		{
			const uint32_t m = read_word(s, base | s->current_word);
			s->a = b ? s->a - m : s->a + m;
		}
		word_times(s, 1);
		// The starting count sets the length: 0 gives 33 passes with 32 shifts, 31 gives two
		// passes with one shift, and 32 or more gives a single pass without a shift.
		if (n & 32)
			break;
		n++;
		// Order matters: the old bit of R is saved before R shifts, and A's low bit moves into R's
		// top before A shifts and loses it.
		p = s->r & 1;
		s->r = (s->r >> 1) | (s->a << 31);
		s->a = uint32_t(sra32(s->a, 1));
	}
}

// One memory-operand function at ML.
void memory_function(apexc_state *s, uint32_t function, uint32_t c6)
{
	switch (function)
	{
		case 8:  s->a = read_operand(s); break;                          // +c
		case 9:  s->a = 0u - read_operand(s); break;                     // -c
		case 10: s->a += read_operand(s); break;                         // +
		case 11: s->a -= read_operand(s); break;                         // -
		case 12: s->r = read_operand(s); break;                          // T
		case 13:                                                         // R
			store_masked(s, s->r, c6);
			// After the store, R is filled with its own sign. In a vector operation the remaining
			// words are therefore written from this fill, not from the original R.
			s->r = (s->r & 0x80000000u) ? 0xffffffffu : 0;
			break;
		case 14: store_masked(s, s->a, c6); break;                       // A
	}
}

/* ----- execution ----- */

void execute_one(apexc_state *s)
{
	// CR holds, from the top, X (10 bits), Y (10 bits), the function (4 bits), one bit not read
	// here, C6 (6 bits) and the vector bit.
	const uint32_t x = s->cr >> 22, y = (s->cr >> 12) & 0x3ff, function = (s->cr >> 8) & 15;
	const uint32_t c6 = (s->cr >> 1) & 63, vector = s->cr & 1;
	s->pc = y << 2;
	const bool memory = function >= 8 && function <= 14;
	if (memory)
	{
		// Changing tracks costs six word times, during which the drum keeps turning, so this must
		// come before the wait for the operand.
		if (track(x) != track(s->ml))
			word_times(s, 6);
		s->ml = x;
	}
	uint32_t end_delay = 0;
	uint32_t next = y;
	bool branched = false;
	switch (function)
	{
		// The rest of this pass still runs, so the next word is fetched into CR before the execute
		// loop sees that the machine has stopped.
		case 0: s->running = 0; break;                                                      // Stop
		case 1: s->r |= uint32_t(memory_read_byte_8be(s->io, 0)) << 27; end_delay = 32; break;   // I
		// The low five bits of the input byte are ORed into the top of R. Bits already set there
		// survive, so a program has to clear them first to read a plain value.
		case 2: memory_write_byte_8be(s->io, 0, uint8_t(s->r >> 27)); end_delay = 32; break;    // P
		case 3:                                                                             // B
			if (s->a & 0x80000000u)
			{
				if (track(x) != track(s->ml))
					word_times(s, 6);
				s->ml = x;
				s->pc = x << 2;
				next = x;
				branched = true;
			}
			break;
		case 4:                                                                             // l
			// Rotates A and R as one 64-bit value, with A on top; 32 swaps them. Zero is skipped
			// because the opposite shift would be 64 places, which is undefined.
			if (c6 != 0)
			{
				const uint64_t ar = (uint64_t(s->a) << 32) | s->r;
				const uint64_t rotated = (ar << c6) | (ar >> (64 - c6));
				s->a = uint32_t(rotated >> 32);
				s->r = uint32_t(rotated);
			}
			end_delay = c6 >= 32 ? 1 : 2;
			break;
		case 5:                                                                             // r
			// The shift is 64 - C6 places, so 63 moves the pair right by one and 32 moves A into
			// R, leaving A filled with its sign. Zero is skipped, as a 64-place shift is
			// undefined.
			if (c6 != 0)
			{
				const int64_t ar = int64_t((uint64_t(s->a) << 32) | s->r);
				const uint64_t shifted = uint64_t(ar >> (64 - c6));
				s->a = uint32_t(shifted >> 32);
				s->r = uint32_t(shifted);
			}
			end_delay = c6 >= 32 ? 1 : 2;
			break;
		case 6: break;                                                                      // Illegal
		case 7: multiply(s, x, c6); break;                                                  // X
		case 15:                                                                            // S
			// The store number comes from bits 5 to 8 of X, so X = 0x060 selects store 3. The
			// fetch at the end of this same instruction already uses it.
			s->working_store = (x >> 5) & 0xf;
			word_times(s, 32);
			break;
		default:
			memory_function(s, function, c6);
			if (function >= 13)
				end_delay = 1;
			break;
	}
	if (vector && !branched)
	{
		// The switch above has done the first word, so 31 more complete the 32 words of a track.
		// Functions without a memory operand only advance ML by one.
		const int runs = memory ? 31 : 1;
		for (int i = 0; i < runs; i++)
		{
			// The word number wraps inside the track: 0x05f is followed by 0x040, not 0x060.
			s->ml = (s->ml & 0x3e0) | ((s->ml + 1) & 31);
			if (memory)
				memory_function(s, function, c6);
		}
	}
	if (!branched)
	{
		// The head change and the function's closing delay overlap, so the longer one is charged:
		// 2 against 6 costs 6, and 32 against 6 costs 32. A taken branch paid for its own track
		// change above.
		const uint32_t change = track(s->ml) != track(y) ? 6 : 0;
		s->ml = y;
		word_times(s, end_delay > change ? end_delay : change);
	}
	const uint32_t full = full_address(s, next);
	reach(s, full);
	s->cr = read_word(s, full);
}

// Runs at least one pass, even for a budget of zero, and may overrun because an instruction is
// never split. The overrun is included in the returned count.
int32_t apexc_execute(running_device *device, int32_t cycles)
{
	apexc_state *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	do
	{
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->pc);
		if (s->running == 0)
		{
			// A stopped machine uses up the whole slice, so the caller sees all its cycles as
			// spent.
			s->icount = 0;
			break;
		}
		execute_one(s);
	} while (s->icount > 0);
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void apexc_init(running_device *device, cpu_irq_callback)
{
	apexc_state *s = get_safe_token(device);
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
#define APEXC_SAVE(field) { "cpustate->" #field, offsetof(apexc_state, field), sizeof(s->field), 1 }
	// These fields are the registers and drum position needed to resume. The instruction count is
	// left out because each execute call sets it anew.
	static const cpu_save_row rows[] = {
		APEXC_SAVE(a), APEXC_SAVE(r), APEXC_SAVE(cr), APEXC_SAVE(ml), APEXC_SAVE(working_store),
		APEXC_SAVE(current_word), APEXC_SAVE(running), APEXC_SAVE(pc),
	};
#undef APEXC_SAVE
	cpu_core_register_save(device, s, rows);
}

// A, R, ML and PC keep their values. The zero in CR decodes as Stop with Y = 0, so the first pass
// fetches word 0 and halts; setting APEXC_STATE then starts execution there.
void apexc_reset(running_device *device)
{
	apexc_state *s = get_safe_token(device);
	s->working_store = 1;
	s->current_word = 0;
	s->cr = 0;
	s->running = 1;
}

void apexc_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	apexc_state *s = get_safe_token(device);
	const uint32_t v = uint32_t(info->i);
	switch (state)
	{
		case CPUINFO_REGISTER + APEXC_CR:    s->cr = v; break;
		case CPUINFO_REGISTER + APEXC_A:     s->a = v; break;
		case CPUINFO_REGISTER + APEXC_R:     s->r = v; break;
		case CPUINFO_REGISTER + APEXC_ML:    s->ml = v & 0x3ff; break;
		case CPUINFO_REGISTER + APEXC_WS:    s->working_store = v & 0xf; break;
		case CPUINFO_REGISTER + APEXC_STATE: s->running = info->i != 0 ? 1 : 0; break;
		case CPUINFO_REGISTER + APEXC_PC:    s->pc = v; break;
		case CPUINFO_REGISTER + REG_GENPC:   // a full memory location
			// Reverses full_address: 0x605 becomes ML 0x205 with working store 3. A location below
			// 0x200 leaves the working store as it was.
			s->ml = v & 0x1ff;
			if (v & 0x1e00)
			{
				s->ml |= 0x200;
				s->working_store = (v >> 9) & 0xf;
			}
			break;
	}
}

bool register_value(const apexc_state *s, uint32_t index, int64_t &v)
{
	switch (index)
	{
		case APEXC_CR:      v = s->cr; return true;
		case APEXC_A:       v = s->a; return true;
		case APEXC_R:       v = s->r; return true;
		case APEXC_ML:      v = s->ml; return true;
		case APEXC_WS:      v = s->working_store; return true;
		case APEXC_STATE:   v = s->running; return true;
		case APEXC_ML_FULL: v = full_address(s, s->ml); return true;
		case APEXC_PC:      v = s->pc; return true;
	}
	return false;
}

void register_text(const apexc_state *s, uint32_t index, char *out)
{
	static const char *const formats[] = { nullptr, "CR:%08X", "A :%08X", "R :%08X", "ML:%03X", "WS:%01X",
		                                    "CPU state:%01X", nullptr, "PC:%03X" };
	int64_t v = 0;
	// Entries without a format leave the output untouched, and the bound check keeps larger
	// indexes out of the table.
	if (index < 9 && formats[index] != nullptr && register_value(s, index, v))
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, formats[index], unsigned(v));
}

// clang-format off
constexpr cpu_core_facts apexc_facts = {
	ENDIANNESS_BIG,
	{ { 32, 15, 0 }, {}, { 8, 1, 0 }, {} },
	sizeof(apexc_state),
	0, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	4, 4, 2, 75,        // instruction bytes, cycles
	"APEXC", "APEC", "1.0", "src/emu/cpu/apexc/apexc.cpp",
	"APEXC core of the drux project, written from the machine's published description",
};
// clang-format on

} // anonymous namespace

// Works with or without a running device. Without one, queries that need live state leave info
// unchanged, while function pointers and fixed facts are still answered.
void apexc_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	apexc_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	if (cpu_core_register_info(s != nullptr, state, APEXC_PC, info,
	                           [&](uint32_t i, int64_t &v) { return register_value(s, i, v); },
	                           [&](uint32_t i, char *out) { register_text(s, i, out); }))
		return;
	switch (state)
	{
		case CPUINFO_REGISTER + REG_GENSP:     info->i = 0; break;
		case CPUINFO_REGISTER + REG_GENPC:
		case CPUINFO_REGISTER + REG_GENPCBASE: if (s != nullptr) info->i = s->pc; break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER:  if (s != nullptr) info->p = &s->icount; break;

		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(apexc_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(apexc_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(apexc_reset); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(apexc_execute); break;
		case CPUINFO_FCT_BURN:        info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(apexc_dasm); break;

		case CPUINFO_STR_FLAGS: if (s != nullptr) cpu_core_copy_text(info, s->running ? "R" : "S"); break;

		default: cpu_core_default_info(apexc_facts, state, info); break;
	}
}
