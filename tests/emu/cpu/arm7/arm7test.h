// arm7test.h - the ARM7 family on the CPU fixture: 1 MB of RAM at 0, cases
// at 1000h assembled with binutils (ARM state; ".thumb" switches), and the
// registers of the current mode by name (R0-R15, PC, CPSR, SPSR and the
// CPSR's flags and mode).
#pragma once

#include "cputest.h"

#include "emu/cpu/arm7/arm7.h"

#include <cstdint>

namespace arm7test {

constexpr uint32_t CODE = 0x1000;
constexpr uint32_t SVC = 0xd3, USER = 0x10, THUMB_SVC = 0xf3;

inline arm7_state *state(cpu_test &t) { return t.context<arm7_state>(); }

// The slot register n of the current mode is in (15 the PC and 16 the CPSR in
// every mode, 17 the SPSR).
inline uint32_t &slot(arm7_state *m, int n)
{
	return m->sArmRegister[n >= 15 && n <= 16 ? n : arm7_register_bank_map[m->sArmRegister[16] & 15][n]];
}

template<int N> uint64_t get_reg(cpu_test &t) { return slot(state(t), N); }
template<int N> void set_reg(cpu_test &t, uint64_t v) { slot(state(t), N) = uint32_t(v); }

#define ARM7TEST_REG(name, n) { name, nullptr, 0, 0, get_reg<n>, set_reg<n> }
#define ARM7TEST_FLAG(name, shift, mask) { name, "CPSR", shift, mask, nullptr, nullptr }
// clang-format off
inline const std::vector<cpu_test_register> registers = {
	ARM7TEST_REG("R0", 0), ARM7TEST_REG("R1", 1), ARM7TEST_REG("R2", 2), ARM7TEST_REG("R3", 3),
	ARM7TEST_REG("R4", 4), ARM7TEST_REG("R5", 5), ARM7TEST_REG("R6", 6), ARM7TEST_REG("R7", 7),
	ARM7TEST_REG("R8", 8), ARM7TEST_REG("R9", 9), ARM7TEST_REG("R10", 10), ARM7TEST_REG("R11", 11),
	ARM7TEST_REG("R12", 12), ARM7TEST_REG("SP", 13), ARM7TEST_REG("LR", 14), ARM7TEST_REG("PC", 15),
	ARM7TEST_REG("CPSR", 16), ARM7TEST_REG("SPSR", 17),
	ARM7TEST_FLAG("N", 31, 1), ARM7TEST_FLAG("Z", 30, 1), ARM7TEST_FLAG("C", 29, 1), ARM7TEST_FLAG("V", 28, 1),
	ARM7TEST_FLAG("Q", 27, 1), ARM7TEST_FLAG("T", 5, 1), ARM7TEST_FLAG("MODE", 0, 0x1f),
};
// clang-format on
#undef ARM7TEST_REG
#undef ARM7TEST_FLAG

inline cpu_test_core make_core(cpu_get_info_func get_info)
{
	return { get_info, 16777216, 20, 32, 0, nullptr, CODE, { { "CPSR", SVC }, { "SP", 0x8000 } }, ASM_ARM,
		     nullptr, registers };
}

inline const cpu_test_core arm7_core = make_core(arm7_get_info);
inline const cpu_test_core arm9_core = make_core(arm9_get_info);
inline const cpu_test_core pxa255_core = make_core(pxa255_get_info);
inline const cpu_test_core sa1110_core = make_core(sa1110_get_info);

class arm7_test : public cpu_test
{
public:
	arm7_test() : cpu_test(arm7_core) {}

	uint32_t word(uint32_t address)
	{
		return uint32_t(peek(address)) | uint32_t(peek(address + 1)) << 8 | uint32_t(peek(address + 2)) << 16 |
		       uint32_t(peek(address + 3)) << 24;
	}
	void put_word(uint32_t address, uint32_t value)
	{
		for (int i = 0; i < 4; i++)
			poke(address + uint32_t(i), uint8_t(value >> (8 * i)));
	}
};

// A little-endian word as the bytes of a case's memory.
inline std::vector<uint8_t> le(uint32_t v)
{
	return { uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24) };
}

} // namespace arm7test
