// ssem.cpp - the Manchester Small-Scale Experimental Machine.
//
// Store words are read and written a byte at a time and bit-reversed; the
// line number is taken modulo 32 before every fetch, so a program that runs
// off line 31 or jumps past it stays within the store.
#include "emu/cpu/ssem/ssem.h"

#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"

#include <cstddef>
#include <cstdio>

namespace {

inline ssem_state *get_safe_token(running_device *device)
{
	return static_cast<ssem_state *>(cpu_get_context(device));
}

// Reverses all 32 bits by swapping neighbours, pairs, nibbles and finally bytes, so 1 becomes
// 80000000. Applying it twice restores the value, which is why reading and writing share it.
inline uint32_t reverse(uint32_t v)
{
	v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
	v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
	v = ((v >> 4) & 0x0f0f0f0fu) | ((v & 0x0f0f0f0fu) << 4);
	return __builtin_bswap32(v);
}

uint32_t read_line(ssem_state *s, uint32_t line)
{
	const offs_t at = offs_t(line & 0x1f) << 2;
	uint32_t b = 0;
	for (offs_t i = 0; i < 4; i++)
		b = (b << 8) | memory_read_byte_8le(s->program, at + i);
	return reverse(b);
}

// Mirrors read_line step by step; the byte order and the reversal must change in both together.
void write_line(ssem_state *s, uint32_t line, uint32_t value)
{
	const offs_t at = offs_t(line & 0x1f) << 2;
	const uint32_t b = reverse(value);
	for (offs_t i = 0; i < 4; i++)
		memory_write_byte_8le(s->program, at + i, uint8_t(b >> (24 - 8 * i)));
}

// Runs one instruction per cycle until icount is used up and returns the cycles spent. A request
// of zero or less executes nothing.
int32_t ssem_execute(running_device *device, int32_t cycles)
{
	ssem_state *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	s->pc &= 0x1f;
	if (cycles <= 0)
		return 0;
	do
	{
		s->pc &= 0x1f;
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->pc);
		const uint32_t word = read_line(s, s->pc);
		// A halted machine stays on the same line but still pays a cycle per pass, so its time
		// slice runs out normally. Any nonzero value set from outside becomes 1.
		if (s->halt != 0)
			s->halt = 1;
		else
		{
			// Advancing before the decode makes JRP relative to the following line and lets CMP
			// skip with one more increment.
			s->pc++;
			const uint32_t line = word & 0x1f;
			switch ((word >> 13) & 7)
			{
				case 0: s->pc = read_line(s, line) + 1; break;           // JMP
				case 1: s->pc += read_line(s, line); break;              // JRP
				case 2: s->a = 0u - read_line(s, line); break;           // LDN
				case 3: write_line(s, line, s->a); break;                // STO
				case 4:
				case 5: s->a -= read_line(s, line); break;               // SUB
				// Skips the next line when the sign bit of a is set; zero does not skip.
				case 6: if (s->a & 0x80000000u) s->pc++; break;          // CMP
				case 7: s->halt = 1; break;                              // STP
			}
		}
		s->icount--;
	} while (s->icount > 0);
	return cycles - s->icount;
}

void ssem_init(running_device *device, cpu_irq_callback)
{
	ssem_state *s = get_safe_token(device);
	s->pc = 1;
	s->a = 0;
	s->halt = 0;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
// The field name becomes part of the saved item's name, so renaming a field renames its entry.
#define SSEM_SAVE(field) { "cpustate->" #field, offsetof(ssem_state, field), sizeof(s->field), 1 }
	static const cpu_save_row rows[] = { SSEM_SAVE(pc), SSEM_SAVE(a), SSEM_SAVE(halt) };
#undef SSEM_SAVE
	cpu_core_register_save(device, s, rows);
}

void ssem_reset(running_device *device)
{
	ssem_state *s = get_safe_token(device);
	s->pc = 1;
	s->a = 0;
	s->halt = 0;
}

void ssem_exit(running_device *) {}

void ssem_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	ssem_state *s = get_safe_token(device);
	// The pc is stored as given; ssem_execute brings it into 0-31 before use.
	switch (state)
	{
		case CPUINFO_REGISTER + SSEM_PC:
		case CPUINFO_REGISTER + REG_GENPC: s->pc = uint32_t(info->i); break;
		case CPUINFO_REGISTER + SSEM_A:    s->a = uint32_t(info->i); break;
		case CPUINFO_REGISTER + SSEM_HALT: s->halt = uint32_t(info->i); break;
	}
}

// clang-format off
constexpr cpu_core_facts ssem_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 16, 0 }, {}, {}, {} },
	sizeof(ssem_state),
	0, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	4, 4, 1, 1,         // instruction bytes, cycles
	"SSEM", "SSEM", "1.0", "src/emu/cpu/ssem/ssem.cpp",
	"SSEM core of the drux project, written from the machine's published description",
};
// clang-format on

} // anonymous namespace

void ssem_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// Without a device or its state s is null. The register queries then leave info untouched,
	// while the fixed facts can still be answered.
	ssem_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	const auto text = [&](const char *format, unsigned value) {
		std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, format, value);
	};
	switch (state)
	{
		case CPUINFO_REGISTER + SSEM_PC:
		case CPUINFO_REGISTER + REG_GENPC:   if (s != nullptr) info->i = int64_t(s->pc) << 2; break;
		case CPUINFO_REGISTER + SSEM_A:      if (s != nullptr) info->i = s->a; break;
		case CPUINFO_REGISTER + SSEM_HALT:   if (s != nullptr) info->i = s->halt; break;
		// Hands out the address of the live counter that the execute loop tests, so a change made
		// through it alters how long the current run lasts.
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;

		// The casts erase the real signatures, so a caller must convert each pointer back to its
		// exact type before calling it.
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(ssem_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(ssem_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(ssem_reset); break;
		case CPUINFO_FCT_EXIT:        info->f = reinterpret_cast<genf>(ssem_exit); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(ssem_execute); break;
		case CPUINFO_FCT_BURN:        info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(ssem_dasm); break;

		case CPUINFO_STR_FLAGS: cpu_core_copy_text(info, " "); break;
		case CPUINFO_STR_REGISTER + SSEM_PC:   if (s != nullptr) text("PC: %08X", s->pc); break;
		case CPUINFO_STR_REGISTER + SSEM_A:    if (s != nullptr) text("A: %08X", s->a); break;
		case CPUINFO_STR_REGISTER + SSEM_HALT: if (s != nullptr) text("HALT: %d", s->halt); break;

		// Everything not answered above comes from the shared facts table.
		default: cpu_core_default_info(ssem_facts, state, info); break;
	}
}
