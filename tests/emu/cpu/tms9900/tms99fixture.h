// tms99fixture.h - the 9900-family cores on the CPU fixture: RAM over the
// program space, the recording I/O space as the CRU, the workspace at F000h
// and code at F080h (both in the TMS9995's on-chip RAM, which the fixture
// reaches through the core's state).
#pragma once

#include "cputest.h"

#include "emu/cpu/tms9900/tms9900.h"

#include <vector>

namespace tms99test {

constexpr uint32_t WS = 0xf000, CODE = 0xf080;

// The TMS9995 without wait states on words beyond 4, none on bytes.
inline const tms9995_config tms9995_fast = { 0, nullptr, 0 };

inline const cpu_test_core tms9900_core = { tms9900_get_info, 3000000, 16, 16, 15, nullptr, CODE, {}, ASM_Z80 };
inline const cpu_test_core tms9980_core = { tms9980a_get_info, 3000000, 14, 8, 13, nullptr, CODE, {}, ASM_Z80 };
inline const cpu_test_core tms9995_core = { tms9995_get_info, 12000000, 16, 8, 16, &tms9995_fast, CODE, {}, ASM_Z80 };
inline const cpu_test_core ti990_10_core = { ti990_10_get_info, 4000000, 21, 16, 15, nullptr, CODE, {}, ASM_Z80 };

class fixture : public cpu_test
{
public:
	fixture() : cpu_test(tms9900_core) {}

	tms99xx_state *state() { return context<tms99xx_state>(); }
	bool is_9995() const { return &core() == &tms9995_core; }
	bool onchip(uint32_t a) const { return is_9995() && ((a >= 0xf000 && a <= 0xf0fb) || a >= 0xfffc); }

	static uint32_t ram_index(uint32_t a) { return (a >= 0xfffc ? 126 + ((a - 0xfffc) >> 1) : (a - 0xf000) >> 1) & 127; }
	void poke_word(uint32_t a, uint16_t v)
	{
		if (onchip(a))
			state()->RAM[ram_index(a)] = v;
		else
			load(a, { uint8_t(v >> 8), uint8_t(v) });
	}
	uint16_t peek_word(uint32_t a)
	{
		if (onchip(a))
			return state()->RAM[ram_index(a)];
		return uint16_t((peek(a) << 8) | peek(a + 1));
	}
	void load_words(uint32_t a, const std::vector<uint16_t> &words)
	{
		for (uint16_t w : words)
		{
			poke_word(a, w);
			a += 2;
		}
	}
	uint16_t r(int n) { return uint16_t(reg(TMS9900_R0 + n)); }
	void set_r(int n, uint16_t v) { set_reg(TMS9900_R0 + n, v); }
	uint16_t st() { return uint16_t(reg(TMS9900_STATUS)); }
	uint16_t pc() { return uint16_t(reg(TMS9900_PC)); }

	// Boots the chip, WP at F000h, the words at F080h and PC there.
	void start(const cpu_test_core &c, const std::vector<uint16_t> &words)
	{
		boot(c);
		set_reg(TMS9900_WP, WS);
		load_words(CODE, words);
		set_reg(TMS9900_PC, CODE);
		set_reg(TMS9900_STATUS, 0);
	}
};

} // namespace tms99test
