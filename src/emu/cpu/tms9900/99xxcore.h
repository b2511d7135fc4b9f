// 99xxcore.h - the 9900 family's interpreting core, written once and
// specialised per chip by a policy (bus, CRU width, interrupt scheme,
// on-chip peripherals, mapper, cycle record). Only tms9900.cpp includes it.
//
// Registers live in memory, so every register access is a bus access
// through the chip's accessors; the accessors charge what the bus costs
// (the 8-bit-bus chips) and the handlers charge the instruction counts.
// Handlers take the opcode as an argument, so that X runs its operand with
// IR unchanged; an X chain is iterated, never recursed.
//
// On the TMS9900 a register access through the memory system's accessor
// (mask, level-1 entry, its shortcut, the load) cost about half of each
// instruction of a CRC loop. So while the 32 bytes of the workspace are
// plain RAM on both sides the core keeps their host address and reads and
// writes the registers there. Anything that may switch a bank (a memory
// access that reaches a handler, a CRU access, a driver callback, a new WP,
// a new timeslice) drops the address and has it looked up again before the
// next instruction.
#pragma once

#include "emu/cpu/cpuchain.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/debug/debugcpu.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tms99xx {

#define TMS99_INLINE DRUX_ALWAYS_INLINE inline

#if defined(__GNUC__) && !defined(__clang__)
#define TMS99_NO_ICF __attribute__((no_icf))
#else
#define TMS99_NO_ICF
#endif

enum chip_kind
{
	TMS9900, TMS9980, TMS9995, TI990_10
};

enum : uint16_t
{
	ST_LGT = 0x8000, ST_AGT = 0x4000, ST_EQ = 0x2000, ST_C = 0x1000, ST_OV = 0x0800, ST_OP = 0x0400,
	ST_X = 0x0200, ST_PR = 0x0100, ST_MF = 0x0080, ST_OVIE = 0x0020, ST_IM = 0x000f
};

// Cycle counts of one chip, by instruction or step.
struct cycle_record
{
	uint8_t am_reg, am_ind, am_sym, am_idx, am_inc_byte, am_inc_word;
	uint8_t szc_s_a_soc, c, mov, byte_op, movb, cb;   // byte_op: SZCB, SB, AB, SOCB
	uint8_t coc_czc, xor_, mpy, div, div_ov, xop;
	uint8_t ldcr_base, ldcr_per;
	uint8_t stcr_byte, stcr_word, stcr_per, stcr_full;   // stcr_full: added for a count of 8 or 16
	uint8_t blwp, b, x, clr, neg, inv, inc, inct, dec, dect, bl, swpb, seto, abs, abs_written;
	uint8_t li, ai, andi, ori, ci, stwp, stst, lwpi, limi, lmf, idle, rset, rtwp, ckon, ckof, lrex;
	uint8_t jump_taken, jump_not, sbo, sbz, tb;
	uint8_t shift, shift_r0, shift_per;
	uint8_t interrupt, reset, idle_loop, illegal;
	uint8_t lst, lwp, divs, divs_ov, mpys;
};

// clang-format off
// The TMS9980A/TMS9981 uses the same counts; its accessors add 2 per transfer.
constexpr cycle_record tms9900_cycles = {
	0, 4, 8, 8, 6, 8,
	14, 14, 14, 14, 14, 14,
	14, 14, 52, 92, 16, 36,
	20, 2,
	42, 58, 0, 2,
	26, 8, 6, 10, 12, 10, 10, 10, 10, 10, 12, 10, 10, 12, 14,
	12, 14, 14, 14, 14, 8, 8, 10, 16, 6, 12, 12, 14, 12, 12, 12,
	10, 8, 12, 12, 12,
	12, 20, 2,
	22, 26, 2, 6,
	6, 6, 6, 6, 6,
};
constexpr cycle_record tms9995_cycles = {
	0, 4, 4, 12, 12, 12,
	16, 16, 12, 16, 12, 16,
	16, 16, 92, 112, 24, 60,
	9, 5,
	19, 27, 4, 0,
	44, 12, 8, 12, 12, 12, 12, 12, 12, 12, 20, 52, 12, 12, 12,
	12, 16, 16, 16, 16, 12, 12, 16, 20, 0, 28, 28, 24, 28, 28, 28,
	12, 12, 32, 32, 32,
	20, 28, 4,
	56, 56, 8, 0,
	0, 0, 132, 40, 100,
};
// Illegal opcodes (and privilege violations) are charged 6, as on the other
// chips: the error line they raise may end the timeslice before the charge,
// and a slice that charged nothing would let memory full of them hold
// emulated time still.
constexpr cycle_record ti990_10_cycles = {
	0, 0, 3, 1, 1, 1,
	2, 5, 1, 3, 3, 5,
	5, 3, 35, 41, 4, 7,
	4, 1,
	18, 24, 1, 0,
	3, 2, 1, 2, 3, 2, 2, 2, 2, 2, 3, 2, 2, 5, 5,
	3, 4, 4, 4, 6, 2, 2, 3, 3, 3, 4, 5, 3, 5, 5, 6,
	3, 2, 4, 4, 5,
	3, 5, 1,
	6, 6, 0, 6,
	0, 0, 0, 0, 0,
};
// clang-format on
static_assert(tms9900_cycles.reset == 26 && tms9900_cycles.stcr_word == 58 && tms9900_cycles.illegal == 6,
              "TMS9900 record in field order");
static_assert(tms9995_cycles.swpb == 52 && tms9995_cycles.mpys == 100 && tms9995_cycles.idle_loop == 8,
              "TMS9995 record in field order");
static_assert(ti990_10_cycles.lrex == 6 && ti990_10_cycles.tb == 5 && ti990_10_cycles.interrupt == 6,
              "TI990/10 record in field order");

struct chip_tms9900
{
	static constexpr chip_kind kind = TMS9900;
	static constexpr const cycle_record &cycles = tms9900_cycles;
	static constexpr uint32_t cru_bits = 0xfff, cru_bytes = 0x1ff;
	static constexpr uint16_t st_mask = 0xfe0f;
};
struct chip_tms9980
{
	static constexpr chip_kind kind = TMS9980;
	static constexpr const cycle_record &cycles = tms9900_cycles;
	static constexpr uint32_t cru_bits = 0x7ff, cru_bytes = 0xff;
	static constexpr uint16_t st_mask = 0xfe0f;
};
struct chip_tms9995
{
	static constexpr chip_kind kind = TMS9995;
	static constexpr const cycle_record &cycles = tms9995_cycles;
	static constexpr uint32_t cru_bits = 0x7fff, cru_bytes = 0xfff;
	static constexpr uint16_t st_mask = 0xffff;
};
struct chip_ti990_10
{
	static constexpr chip_kind kind = TI990_10;
	static constexpr const cycle_record &cycles = ti990_10_cycles;
	static constexpr uint32_t cru_bits = 0x7fff, cru_bytes = 0xfff;
	static constexpr uint16_t st_mask = 0xff8f;
};

using S = tms99xx_state;

inline void tms9995_update_interrupt_level(S *m)
{
	if (m->load_state)
	{
		m->interrupt_pending = 1;
		return;
	}
	uint32_t requests = m->int_state;
	if (m->flag & 1)
		requests &= ~0x10u;
	requests |= m->int_latch;
	m->irq_level = requests != 0 ? uint8_t(__builtin_ctz(requests)) : 16;
	m->interrupt_pending = (m->STATUS & ST_IM) >= m->irq_level;
}

// The TMS9900 re-evaluation (TMS9980A/TMS9981 and TI990/10 too).
inline void tms9900_update_pending(S *m)
{
	m->interrupt_pending = ((m->STATUS & ST_IM) >= m->irq_level) || m->load_state;
}

void tms9995_restart_decrementer(S *m);
uint16_t tms9995_decrementer_value(S *m);
void ti990_10_error_line(S *m, int state);

template<class C>
struct core
{
	static constexpr chip_kind K = C::kind;
	static constexpr const cycle_record &T = C::cycles;

	/* ----- parity and status ----- */

	static void rebuild_op(S *m)
	{
		m->STATUS = uint16_t((m->STATUS & ~ST_OP) | (__builtin_parity(m->lastparity) ? ST_OP : 0));
	}
	static void load_st(S *m, uint16_t value)
	{
		m->STATUS = value;
		m->lastparity = (value & ST_OP) ? 1 : 0;
	}
	// L>, A> and EQ without branches (the results are data, often random):
	// by (v != 0) + sign, 0 for zero, 1 for positive, 2 for negative.
	static constexpr uint16_t lae_table[3] = { ST_EQ, ST_LGT | ST_AGT, ST_LGT };
	TMS99_INLINE static void lae(S *m, uint16_t v)
	{
		m->STATUS = uint16_t((m->STATUS & ~(ST_LGT | ST_AGT | ST_EQ)) | lae_table[(v != 0) + (v >> 15)]);
	}
	// L>, A>, EQ, C and OV of a word result in one update, from one table
	// by the lae_table index + 4 C + 8 OV (two address additions).
	static constexpr std::array<uint16_t, 16> make_lae_c_ov_table()
	{
		std::array<uint16_t, 16> t{};
		for (uint32_t i = 0; i < 16; i++)
			t[i] = uint16_t((i & 3) < 3 ? lae_table[i & 3] | ((i & 4) ? ST_C : 0) | ((i & 8) ? ST_OV : 0) : 0);
		return t;
	}
	static constexpr std::array<uint16_t, 16> lae_c_ov_table = make_lae_c_ov_table();
	TMS99_INLINE static void lae_c_ov(S *m, uint16_t v, bool c, bool ov)
	{
		const uint32_t i = uint32_t(v != 0) + (uint32_t(v) >> 15) + 4 * uint32_t(c) + 8 * uint32_t(ov);
		m->STATUS = uint16_t((m->STATUS & ~(ST_LGT | ST_AGT | ST_EQ | ST_C | ST_OV)) | lae_c_ov_table[i]);
	}
	TMS99_INLINE static void lae_byte(S *m, uint8_t v)
	{
		m->STATUS = uint16_t((m->STATUS & ~(ST_LGT | ST_AGT | ST_EQ)) | lae_table[(v != 0) + (v >> 7)]);
		m->lastparity = v;
	}
	TMS99_INLINE static void set_bit(S *m, uint16_t bit, bool on)
	{
		m->STATUS = uint16_t((m->STATUS & ~uint32_t(bit)) | (uint32_t(bit) & (0u - uint32_t(on))));
	}

	/* ----- TI990/10 mapper ----- */

	static void mapping_error(S *m)
	{
		m->error_interrupt_register |= 0x0800;
		m->write_inhibit = 1;
		ti990_10_error_line(m, 1);
	}

	static uint32_t translate(S *m, uint32_t a, int map)
	{
		if (map == 0 && a >= 0xf800)
			return a + 0x1f0000;
		if (!m->mapping_on)
			return a;
		const ti990_10_map_file &f = m->map_files[map];
		const bool frozen = m->diaglat || (m->error_interrupt_register & 0x0800);
		for (int i = 0; i < 3; i++)
			if (a <= f.limit[i])
			{
				const uint32_t physical = (a + f.bias[i]) & 0x1fffff;
				if (!frozen)
					m->mapper_address_latch = physical;
				if (m->latch_control[i] && !m->reset_maperr)
					m->diaglat = 1;
				return physical;
			}
		if (!frozen)
			m->mapper_address_latch = a;
		if (!m->reset_maperr && !(m->error_interrupt_register & 0x0800))
			mapping_error(m);
		return a;
	}

	/* ----- TMS9995 on-chip memory ----- */

	// 0: external; 1: RAM word index in *w; 2: the decrementer.
	static int onchip(S *m, uint32_t a, uint32_t &w)
	{
		if (m->is_mp9537)
			return 0;
		if (a >= 0xf000 && a <= 0xf0fb)
		{
			w = (a - 0xf000) >> 1;
			return 1;
		}
		if (a >= 0xfffc)
		{
			w = 126 + ((a - 0xfffc) >> 1);
			return 1;
		}
		if (a == 0xfffa || a == 0xfffb)
			return 2;
		return 0;
	}

	/* ----- the TMS9900's workspace shortcut ----- */

	static void set_wp(S *m, uint16_t wp)
	{
		m->WP = wp;
		drop_workspace(m);
	}
	TMS99_INLINE static void drop_workspace(S *m)
	{
		if constexpr (K == TMS9900)
		{
			m->ws_host = nullptr;
			m->ws_dirty = 1;
		}
	}
	// The host address of byte address a of the program space when both
	// sides reach it through one RAM shortcut; else null.
	static uint8_t *ram_host(S *m, uint32_t a)
	{
		address_space *s = m->program;
		const memory_detail::resolved r = memory_detail::resolve(s, s->readlookup, s->read, a);
		const memory_detail::resolved w = memory_detail::resolve(s, s->writelookup, s->write, a);
		if (r.fastbase == 0 || r.fastbase != w.fastbase || r.byteaddress != (a & 0xffff))
			return nullptr;
		return memory_detail::fast_host(r.fastbase, r.byteaddress);
	}
	static void find_workspace(S *m)
	{
		m->ws_dirty = 0;
		m->ws_host = nullptr;
		if (m->WP > 0xffe0)
			return;
		uint8_t *base = ram_host(m, m->WP);
		for (uint32_t n = 1; base != nullptr && n < 16; n++)
			if (ram_host(m, m->WP + 2 * n) != base + 2 * n)
				base = nullptr;
		m->ws_host = base;
	}

	/* ----- memory ----- */

	TMS99_INLINE static uint16_t rword(S *m, uint32_t a, int map = 0)
	{
		a &= 0xfffe;
		if constexpr (K == TMS9900)
		{
			address_space *s = m->program;
			const memory_detail::resolved r = memory_detail::resolve(s, s->readlookup, s->read, a);
			if (__builtin_expect(r.fastbase != 0, 1))
			{
				uint16_t v;
				std::memcpy(&v, memory_detail::fast_host(r.fastbase, r.byteaddress), 2);
				return v;
			}
			drop_workspace(m);
			return memory_read_word_16be(s, a);
		}
		else if constexpr (K == TMS9980)
		{
			const uint32_t hi = memory_read_byte_8be(m->program, a);
			const uint32_t lo = memory_read_byte_8be(m->program, a + 1);
			m->icount -= 2;
			return uint16_t((hi << 8) | lo);
		}
		else if constexpr (K == TMS9995)
		{
			uint32_t w;
			switch (onchip(m, a, w))
			{
				case 1: return m->RAM[w];
				case 2: return tms9995_decrementer_value(m);
				default:
				{
					const uint32_t hi = memory_read_byte_8be(m->program, a);
					const uint32_t lo = memory_read_byte_8be(m->program, a + 1);
					m->icount -= m->memory_wait_states_word;
					return uint16_t((hi << 8) | lo);
				}
			}
		}
		else
			return memory_read_word_16be(m->program, translate(m, a, map));
	}

	TMS99_INLINE static void wword(S *m, uint32_t a, uint16_t v, int map = 0)
	{
		a &= 0xfffe;
		if constexpr (K == TMS9900)
		{
			address_space *s = m->program;
			const memory_detail::resolved r = memory_detail::resolve(s, s->writelookup, s->write, a);
			if (__builtin_expect(r.fastbase != 0, 1))
				std::memcpy(memory_detail::fast_host(r.fastbase, r.byteaddress), &v, 2);
			else
			{
				drop_workspace(m);
				memory_write_word_16be(s, a, v);
			}
		}
		else if constexpr (K == TMS9980)
		{
			memory_write_byte_8be(m->program, a, uint8_t(v >> 8));
			memory_write_byte_8be(m->program, a + 1, uint8_t(v));
			m->icount -= 2;
		}
		else if constexpr (K == TMS9995)
		{
			uint32_t w;
			switch (onchip(m, a, w))
			{
				case 1: m->RAM[w] = v; break;
				case 2:
					m->decrementer_interval = v;
					tms9995_restart_decrementer(m);
					break;
				default:
					memory_write_byte_8be(m->program, a, uint8_t(v >> 8));
					memory_write_byte_8be(m->program, a + 1, uint8_t(v));
					m->icount -= m->memory_wait_states_word;
					break;
			}
		}
		else
		{
			const uint32_t physical = translate(m, a, map);
			if (m->write_inhibit)
				(void)memory_read_word_16be(m->program, physical);
			else
				memory_write_word_16be(m->program, physical, v);
		}
	}

	TMS99_INLINE static uint8_t rbyte(S *m, uint32_t a, int map = 0)
	{
		a &= 0xffff;
		if constexpr (K == TMS9900)
		{
			address_space *s = m->program;
			const memory_detail::resolved r = memory_detail::resolve(s, s->readlookup, s->read, a);
			if (__builtin_expect(r.fastbase != 0, 1))
				return *memory_detail::fast_host(r.fastbase, memory_detail::lane_host_offset<uint16_t, 1, uint8_t>(r.byteaddress));
			drop_workspace(m);
			return memory_read_byte_16be(s, a);
		}
		else if constexpr (K == TMS9980)
		{
			const uint32_t first = memory_read_byte_8be(m->program, a & 0xfffe);
			const uint32_t second = memory_read_byte_8be(m->program, a | 1);
			m->icount -= 2;
			m->extra_byte = (a & 1) ? first : second;
			return uint8_t((a & 1) ? second : first);
		}
		else if constexpr (K == TMS9995)
		{
			uint32_t w;
			switch (onchip(m, a, w))
			{
				case 1: return uint8_t((a & 1) ? m->RAM[w] : m->RAM[w] >> 8);
				case 2:
				{
					const uint16_t v = tms9995_decrementer_value(m);
					return uint8_t((a & 1) ? v : v >> 8);
				}
				default: m->icount -= m->memory_wait_states_byte; return memory_read_byte_8be(m->program, a);
			}
		}
		else
			return memory_read_byte_16be(m->program, translate(m, a, map));
	}

	TMS99_INLINE static void wbyte(S *m, uint32_t a, uint8_t v, int map = 0)
	{
		a &= 0xffff;
		if constexpr (K == TMS9900)
		{
			address_space *s = m->program;
			const memory_detail::resolved r = memory_detail::resolve(s, s->writelookup, s->write, a);
			if (__builtin_expect(r.fastbase != 0, 1))
				*memory_detail::fast_host(r.fastbase, memory_detail::lane_host_offset<uint16_t, 1, uint8_t>(r.byteaddress)) = v;
			else
			{
				drop_workspace(m);
				memory_write_byte_16be(s, a, v);
			}
		}
		else if constexpr (K == TMS9980)
		{
			if (a & 1)
			{
				memory_write_byte_8be(m->program, a - 1, uint8_t(m->extra_byte));
				memory_write_byte_8be(m->program, a, v);
			}
			else
			{
				memory_write_byte_8be(m->program, a, v);
				memory_write_byte_8be(m->program, a + 1, uint8_t(m->extra_byte));
			}
			m->icount -= 2;
		}
		else if constexpr (K == TMS9995)
		{
			uint32_t w;
			switch (onchip(m, a, w))
			{
				case 1: m->RAM[w] = (a & 1) ? uint16_t((m->RAM[w] & 0xff00) | v) : uint16_t((m->RAM[w] & 0xff) | (v << 8)); break;
				case 2:
					m->decrementer_interval = uint16_t(v * 0x101);
					tms9995_restart_decrementer(m);
					break;
				default:
					memory_write_byte_8be(m->program, a, v);
					m->icount -= m->memory_wait_states_byte;
					break;
			}
		}
		else
		{
			const uint32_t physical = translate(m, a, map);
			if (m->write_inhibit)
				(void)memory_read_byte_16be(m->program, physical);
			else
				memory_write_byte_16be(m->program, physical, v);
		}
	}

	TMS99_INLINE static uint16_t fetch(S *m) { return fetch(m, m->program->direct); }
	// d: the program space's direct region (the execute loop holds it)
	TMS99_INLINE static uint16_t fetch(S *m, const direct_access_data &d)
	{
		uint16_t w;
		if constexpr (K == TMS9900)
			w = fetch_at(m, d, m->PC, m->icount);
		else
			w = rword(m, m->PC, m->cur_map);
		m->PC = uint16_t(m->PC + 2);
		return w;
	}
	// TMS9900: the word at pc, with the PC and the budget that m->PC and
	// m->icount need not hold yet
	template<class I>
	TMS99_INLINE static uint16_t fetch_at(S *m, const direct_access_data &d, uint32_t pc, I &icount)
	{
		if (__builtin_expect(memdirect_detail::covers<uint16_t>(d, pc), 1))
			return memdirect_detail::host_value<uint16_t>(d.decrypted, pc, d.bytemask);
		// outside the direct region the fetch may run a handler
		m->PC = uint16_t(pc);
		m->icount = int32_t(icount);
		drop_workspace(m);
		const uint16_t w = direct_read_decrypted_word(m->program, pc);
		icount = m->icount;
		return w;
	}

	TMS99_INLINE static uint32_t reg_address(S *m, uint32_t n) { return (m->WP + 2 * n) & 0xffff; }
	// R: a register-only instruction of the TMS9900 begun with the
	// workspace found; nothing in it can drop the workspace.
	template<bool R = false>
	TMS99_INLINE static uint16_t rreg(S *m, uint32_t n)
	{
		if constexpr (K == TMS9900)
			if (R || __builtin_expect(m->ws_host != nullptr, 1))
			{
				uint16_t v;
				std::memcpy(&v, m->ws_host + 2 * n, 2);
				return v;
			}
		return rword(m, reg_address(m, n), m->cur_map);
	}
	template<bool R = false>
	TMS99_INLINE static void wreg(S *m, uint32_t n, uint16_t v)
	{
		if constexpr (K == TMS9900)
			if (R || __builtin_expect(m->ws_host != nullptr, 1))
			{
				std::memcpy(m->ws_host + 2 * n, &v, 2);
				return;
			}
		wword(m, reg_address(m, n), v, m->cur_map);
	}

	/* ----- operands ----- */

	struct operand
	{
		uint32_t address;
		int      map;
		uint8_t *host;   // TMS9900 register operands: the word in the workspace's host memory, or null
	};

	// The effective address of a 6-bit operand field; dest selects the
	// destination's map file on the TI990/10.
	template<bool Byte, bool R = false>
	TMS99_INLINE static operand address(S *m, uint32_t field, bool dest)
	{
		const uint32_t n = field & 15;
		const int map = dest ? m->cur_dst_map : m->cur_src_map;
		switch ((field >> 4) & 3)
		{
			case 0:
				if constexpr (K == TMS9900)
					if (R || __builtin_expect(m->ws_host != nullptr, 1))
						return { reg_address(m, n), m->cur_map, m->ws_host + 2 * n };
				return { reg_address(m, n), m->cur_map, nullptr };
			case 1:
				m->icount -= T.am_ind;
				return { rreg(m, n), map, nullptr };
			case 2:
			{
				uint32_t a = fetch(m);
				if (n != 0)
				{
					a += rreg(m, n);
					m->icount -= T.am_idx;
				}
				else
					m->icount -= T.am_sym;
				return { a & 0xffff, map, nullptr };
			}
			default:
			{
				const uint16_t r = rreg(m, n);
				wreg(m, n, uint16_t(r + (Byte ? 1 : 2)));
				m->icount -= Byte ? T.am_inc_byte : T.am_inc_word;
				return { r, map, nullptr };
			}
		}
	}

	// A register's high byte in host memory (a bus word is a host word). An
	// access after a handler ran in the same instruction (the workspace
	// dropped) takes the full way.
	static constexpr uint32_t high_byte_lane = memory_detail::host_little_endian ? 1 : 0;

	template<bool R = false>
	TMS99_INLINE static uint16_t rw(S *m, const operand &o)
	{
		if constexpr (K == TMS9900)
			if (R || (o.host != nullptr && m->ws_host != nullptr))
			{
				uint16_t v;
				std::memcpy(&v, o.host, 2);
				return v;
			}
		return rword(m, o.address, o.map);
	}
	template<bool R = false>
	TMS99_INLINE static void ww(S *m, const operand &o, uint16_t v)
	{
		if constexpr (K == TMS9900)
			if (R || (o.host != nullptr && m->ws_host != nullptr))
			{
				std::memcpy(o.host, &v, 2);
				return;
			}
		wword(m, o.address, v, o.map);
	}
	template<bool R = false>
	TMS99_INLINE static uint8_t rb(S *m, const operand &o)
	{
		if constexpr (K == TMS9900)
			if (R || (o.host != nullptr && m->ws_host != nullptr))
				return o.host[high_byte_lane];
		return rbyte(m, o.address, o.map);
	}
	template<bool R = false>
	TMS99_INLINE static void wb(S *m, const operand &o, uint8_t v)
	{
		if constexpr (K == TMS9900)
			if (R || (o.host != nullptr && m->ws_host != nullptr))
			{
				o.host[high_byte_lane] = v;
				return;
			}
		wbyte(m, o.address, v, o.map);
	}

	/* ----- context switches ----- */

	static void switch_through(S *m, uint32_t vector, uint16_t old_st, int map)
	{
		const uint16_t old_wp = m->WP, old_pc = m->PC;
		const uint16_t wp = uint16_t(rword(m, vector, map) & 0xfffe);
		const uint16_t pc = uint16_t(rword(m, vector + 2, map) & 0xfffe);
		set_wp(m, wp);
		m->PC = pc;
		wword(m, reg_address(m, 13), old_wp, map);
		wword(m, reg_address(m, 14), old_pc, map);
		wword(m, reg_address(m, 15), old_st, map);
		m->cur_src_map = m->cur_dst_map = m->cur_map;
	}

	// BLWP (the TI990/10 keeps its mode and map file).
	static void context_switch(S *m, uint32_t vector)
	{
		rebuild_op(m);
		switch_through(m, vector, m->STATUS, m->cur_map);
	}

	// XOP, interrupts, LOAD and reset: the TI990/10 enters supervisor mode
	// and map file 0.
	static void trap_switch(S *m, uint32_t vector)
	{
		rebuild_op(m);
		const uint16_t old_st = m->STATUS;
		if constexpr (K == TI990_10)
		{
			m->STATUS &= 0xfe0f;
			m->cur_map = 0;
		}
		switch_through(m, vector, old_st, m->cur_map);
	}

	/* ----- interrupts ----- */

	static void update_pending(S *m)
	{
		if constexpr (K == TMS9995)
			tms9995_update_interrupt_level(m);
		else
			tms9900_update_pending(m);
	}

	static void leave_idle(S *m)
	{
		if (m->IDLE)
		{
			drop_workspace(m);
			m->IDLE = 0;
			if (m->idle_callback != nullptr)
				m->idle_callback(m->device, 0);
		}
	}

	static void service(S *m)
	{
		if (m->load_state)
		{
			trap_switch(m, 0xfffc);
			m->STATUS &= ~ST_IM;
		}
		else
		{
			const uint32_t level = m->irq_level;
			if ((m->STATUS & ST_IM) < level)
			{
				logerror("tms9900 : the interrupt_pending flag was set incorrectly\n");
				m->interrupt_pending = 0;
				return;
			}
			trap_switch(m, 4 * level);
			if (level > 0)
			{
				m->interrupt_pending = 0;
				m->STATUS = uint16_t((m->STATUS & ~ST_IM) | (level - 1));
			}
			else
				m->STATUS &= ~ST_IM;
			if constexpr (K == TMS9995)
			{
				// IDLE is left before the request's acknowledge
				m->STATUS &= 0xfe00;
				leave_idle(m);
				switch (level)
				{
					case 1:
						m->flag &= ~0x0004;
						m->int_latch &= ~0x02;
						if (m->irq_callback != nullptr)
							m->irq_callback(m->device, 0);
						break;
					case 3:
						m->flag &= ~0x0008;
						m->int_latch &= ~0x08;
						break;
					case 4:
						m->flag &= ~0x0010;
						m->int_latch &= ~0x10;
						if (m->irq_callback != nullptr)
							m->irq_callback(m->device, 1);
						break;
				}
			}
		}
		leave_idle(m);
		m->icount -= T.interrupt;
	}

	/* ----- CRU ----- */

	static bool privilege_violation(S *m)
	{
		if constexpr (K == TI990_10)
			if (m->STATUS & ST_PR)
			{
				m->error_interrupt_register |= 0x4000;
				ti990_10_error_line(m, 1);
				m->icount -= 6;   // as an illegal opcode: the slice still ends
				return true;
			}
		return false;
	}
	static bool cru_privileged(S *m, uint32_t bit)
	{
		if constexpr (K == TI990_10)
			return bit >= 0xe00 && (m->STATUS & ST_PR);
		(void)m;
		(void)bit;
		return false;
	}

	static void cru_write_bit(S *m, uint32_t bit, uint32_t value)
	{
		drop_workspace(m);
		bit &= C::cru_bits;
		memory_write_byte_8be(m->io, bit, uint8_t(value & 1));
		if constexpr (K == TMS9995)
		{
			if (bit == 0xf70 || bit == 0xf71)
			{
				const uint16_t mask = uint16_t(1u << (bit - 0xf70));
				m->flag = (value & 1) ? uint16_t(m->flag | mask) : uint16_t(m->flag & ~mask);
				tms9995_restart_decrementer(m);
			}
			else if (bit >= 0xf75 && bit <= 0xf7f)
			{
				const uint16_t mask = uint16_t(1u << (bit - 0xf70));
				m->flag = (value & 1) ? uint16_t(m->flag | mask) : uint16_t(m->flag & ~mask);
			}
			else if (bit == 0xfed)
				m->MID_flag = uint8_t(value & 1);
		}
	}

	static uint32_t cru_read_byte(S *m, uint32_t byte)
	{
		drop_workspace(m);
		byte &= C::cru_bytes;
		if constexpr (K == TMS9995)
		{
			if (byte == 0x1ee)
				return m->flag & 0xff;
			if (byte == 0x1ef)
				return m->flag >> 8;
			const uint32_t v = memory_read_byte_8be(m->io, byte);
			if (byte == 0x1fd)
				return (v & ~0x20u) | (m->MID_flag ? 0x20u : 0);
			return v;
		}
		return memory_read_byte_8be(m->io, byte);
	}

	// A field of count bits from bit address bit.
	static uint32_t cru_read_field(S *m, uint32_t bit, uint32_t count)
	{
		bit &= C::cru_bits;
		const uint32_t first = bit >> 3, bytes = ((bit & 7) + count + 7) >> 3;
		uint32_t v = 0;
		for (uint32_t i = 0; i < bytes; i++)
			v |= cru_read_byte(m, first + i) << (8 * i);
		return (v >> (bit & 7)) & ((1u << count) - 1);
	}

	/* ----- instruction groups ----- */

	static void illegal(S *m)
	{
		if constexpr (K == TI990_10)
		{
			m->error_interrupt_register |= 0x2000;
			ti990_10_error_line(m, 1);
		}
		m->icount -= T.illegal;
	}

	// Macro-instruction detect (TMS9995), or an illegal opcode.
	static void undefined(S *m)
	{
		if constexpr (K == TMS9995)
		{
			m->MID_flag = 1;
			context_switch(m, 0x0008);
			m->disable_interrupt_recognition = 1;
			m->STATUS = uint16_t((m->STATUS & 0xfe00) | 1);
		}
		else
			illegal(m);
	}

	template<bool R = false>
	TMS99_INLINE static void two_operand(S *m, uint32_t op, uint32_t kind, bool byte, int32_t &cyc)
	{
		if (byte)
		{
			const operand so = address<true, R>(m, op & 0x3f, false);
			const uint8_t s = rb<R>(m, so);
			const operand d = address<true, R>(m, (op >> 6) & 0x3f, true);
			uint8_t dv = 0;
			if (kind != 6 || K == TMS9900 || K == TMS9980 || K == TI990_10)
				dv = rb<R>(m, d);
			uint32_t r;
			switch (kind)
			{
				case 2: r = dv & ~s; lae_byte(m, uint8_t(r)); cyc -= T.byte_op; break;         // SZCB
				case 3:                                                                           // SB
				{
					r = (dv - s) & 0xff;
					m->STATUS &= ~(ST_C | ST_OV | ST_OP);
					set_bit(m, ST_C, dv >= s);
					set_bit(m, ST_OV, ((s ^ dv) & (dv ^ r) & 0x80) != 0);
					lae_byte(m, uint8_t(r));
					cyc -= T.byte_op;
					break;
				}
				case 4:                                                                           // CB
					compare(m, int8_t(s), int8_t(dv), s, dv);
					m->lastparity = s;
					cyc -= T.cb;
					return;
				case 5:                                                                           // AB
				{
					const uint32_t sum = uint32_t(dv) + s;
					r = sum & 0xff;
					m->STATUS &= ~(ST_C | ST_OV | ST_OP);
					set_bit(m, ST_C, sum > 0xff);
					set_bit(m, ST_OV, ((r ^ s) & (r ^ dv) & 0x80) != 0);
					lae_byte(m, uint8_t(r));
					cyc -= T.byte_op;
					break;
				}
				case 6: r = s; lae_byte(m, s); cyc -= T.movb; break;                              // MOVB
				default: r = dv | s; lae_byte(m, uint8_t(r)); cyc -= T.byte_op; break;           // SOCB
			}
			wb<R>(m, d, uint8_t(r));
			return;
		}
		const operand so = address<false, R>(m, op & 0x3f, false);
		const uint16_t s = rw<R>(m, so);
		const operand d = address<false, R>(m, (op >> 6) & 0x3f, true);
		uint16_t dv = 0;
		if (kind != 6 || K == TMS9900 || K == TMS9980)
			dv = rw<R>(m, d);
		uint32_t r;
		switch (kind)
		{
			case 2: r = dv & ~s; lae(m, uint16_t(r)); cyc -= T.szc_s_a_soc; break;         // SZC
			case 3:                                                                         // S
				r = (dv - s) & 0xffff;
				lae_c_ov(m, uint16_t(r), dv >= s, ((s ^ dv) & (dv ^ r) & 0x8000) != 0);
				cyc -= T.szc_s_a_soc;
				break;
			case 4:                                                                         // C
				compare(m, int16_t(s), int16_t(dv), s, dv);
				cyc -= T.c;
				return;
			case 5: r = add(m, dv, s); cyc -= T.szc_s_a_soc; break;                          // A
			case 6: r = s; lae(m, s); cyc -= T.mov; break;                                  // MOV
			default: r = dv | s; lae(m, uint16_t(r)); cyc -= T.szc_s_a_soc; break;        // SOC
		}
		ww<R>(m, d, uint16_t(r));
	}

	TMS99_INLINE static void compare(S *m, int32_t sa, int32_t sb, uint32_t ua, uint32_t ub)
	{
		uint32_t st = m->STATUS & ~(ST_LGT | ST_AGT | ST_EQ);
		if (ua == ub)
			st |= ST_EQ;
		else
		{
			if (sa > sb)
				st |= ST_AGT;
			if (ua > ub)
				st |= ST_LGT;
		}
		m->STATUS = uint16_t(st);
	}

	TMS99_INLINE static uint16_t add(S *m, uint32_t a, uint32_t b)
	{
		const uint32_t sum = a + b, r = sum & 0xffff;
		lae_c_ov(m, uint16_t(r), sum > 0xffff, ((r ^ a) & (r ^ b) & 0x8000) != 0);
		return uint16_t(r);
	}

	template<bool R = false>
	TMS99_INLINE static void single_operand(S *m, uint32_t op, uint32_t sub, int32_t &cyc)
	{
		const operand o = address<false, R>(m, op & 0x3f, false);
		constexpr bool quiet = K == TMS9995 || K == TI990_10;   // B, BL, CLR, SETO read nothing
		switch (sub)
		{
			case 0:   // BLWP
				context_switch(m, o.address);
				m->disable_interrupt_recognition = 1;
				cyc -= T.blwp;
				return;
			case 1:   // B
				if (!quiet)
					(void)rw<R>(m, o);
				m->PC = uint16_t(o.address & 0xfffe);
				cyc -= T.b;
				return;
			case 3:   // CLR
			case 12:  // SETO
				if (!quiet)
					(void)rw<R>(m, o);
				ww<R>(m, o, sub == 3 ? 0 : 0xffff);
				cyc -= sub == 3 ? T.clr : T.seto;
				return;
			case 10:  // BL
				if (!quiet)
					(void)rw<R>(m, o);
				wreg<R>(m, 11, m->PC);
				m->PC = uint16_t(o.address & 0xfffe);
				cyc -= T.bl;
				return;
			case 14:
			case 15:
				if constexpr (K == TI990_10)
				{
					if (privilege_violation(m))
						return;
					load_map_file(m, o.address, 2);
					if (sub == 14)
						m->lds_flag = 1;
					else
						m->ldd_flag = 1;
					m->disable_interrupt_recognition = 1;
				}
				else
				{
					undefined(m);
				}
				return;
			default: break;
		}
		const uint16_t v = rw<R>(m, o);
		uint16_t r;
		switch (sub)
		{
			case 4:   // NEG
				r = uint16_t(0 - v);
				lae_c_ov(m, r, v == 0, v == 0x8000);
				cyc -= T.neg;
				break;
			case 5: r = uint16_t(~v); lae(m, r); cyc -= T.inv; break;
			case 6: r = add(m, v, 1); cyc -= T.inc; break;
			case 7: r = add(m, v, 2); cyc -= T.inct; break;
			case 8:   // DEC
			case 9:   // DECT
			{
				const uint32_t k = sub == 8 ? 1 : 2;
				r = uint16_t(v - k);
				lae_c_ov(m, r, v >= k, k == 1 ? v == 0x8000 : (v == 0x8000 || v == 0x8001));
				cyc -= sub == 8 ? T.dec : T.dect;
				break;
			}
			case 11: r = uint16_t((v << 8) | (v >> 8)); cyc -= T.swpb; break;
			case 13:   // ABS
				m->STATUS &= ~(ST_C | ST_OV);
				set_bit(m, ST_OV, v == 0x8000);
				lae(m, v);
				if (int16_t(v) < 0)
				{
					ww<R>(m, o, uint16_t(0 - v));
					cyc -= T.abs_written;
				}
				else
				{
					if constexpr (K == TMS9995)
						ww<R>(m, o, v);
					cyc -= T.abs;
				}
				return;
			default: return;   // X: x_chain
		}
		ww<R>(m, o, r);
	}

	static void load_map_file(S *m, uint32_t logical, int file)
	{
		uint32_t a = translate(m, logical & 0xffff, m->cur_map);
		ti990_10_map_file &f = m->map_files[file];
		for (int i = 0; i < 3; i++)
		{
			const uint16_t l = memory_read_word_16be(m->program, a & 0x1ffffe);
			a = (a + 2) & 0x1fffff;
			const uint16_t b = memory_read_word_16be(m->program, a & 0x1ffffe);
			a = (a + 2) & 0x1fffff;
			f.L[i] = uint16_t(l & 0xffe0);
			f.limit[i] = ((~l) & 0xffe0) | 0x1f;
			f.B[i] = b;
			f.bias[i] = uint32_t(b) << 5;
		}
		m->mapper_address_latch = a;
	}

	static void external(S *m, uint32_t code)
	{
		drop_workspace(m);
		if constexpr (K == TMS9900)
			memory_write_byte_8be(m->io, code << 12, 0);
		else if constexpr (K == TMS9980)
			memory_write_byte_8be(m->io, (code & 3) << 11, uint8_t(code >> 2));
		else if constexpr (K == TMS9995)
			memory_write_byte_8be(m->io, code << 15, 0);
	}

	static void immediate(S *m, uint32_t op)
	{
		const uint32_t sub = (op >> 5) & 15, n = op & 15;
		if constexpr (K == TMS9995)
		{
			if ((op < 0x02e0 && (op & 0x10)) || (op >= 0x02e0 && (op & 0x1f)))
				return undefined(m);
		}
		if constexpr (K == TI990_10)
		{
			if ((op & 0x10) && sub != 9)
				return illegal(m);
		}
		switch (sub)
		{
			case 0: { const uint16_t v = fetch(m); wreg(m, n, v); lae(m, v); m->icount -= T.li; break; }
			case 1: { const uint16_t v = fetch(m); wreg(m, n, add(m, rreg(m, n), v)); m->icount -= T.ai; break; }
			case 2: { const uint16_t v = fetch(m); const uint16_t r = uint16_t(rreg(m, n) & v); wreg(m, n, r); lae(m, r); m->icount -= T.andi; break; }
			case 3: { const uint16_t v = fetch(m); const uint16_t r = uint16_t(rreg(m, n) | v); wreg(m, n, r); lae(m, r); m->icount -= T.ori; break; }
			case 4:
			{
				const uint16_t v = fetch(m), r = rreg(m, n);
				compare(m, int16_t(r), int16_t(v), r, v);
				m->icount -= T.ci;
				break;
			}
			case 5: wreg(m, n, m->WP); m->icount -= T.stwp; break;
			case 6: rebuild_op(m); wreg(m, n, m->STATUS); m->icount -= T.stst; break;
			case 7: set_wp(m, uint16_t(fetch(m) & 0xfffe)); m->icount -= T.lwpi; break;
			case 8:
			{
				const uint16_t v = fetch(m);
				if (privilege_violation(m))
					return;
				m->STATUS = uint16_t((m->STATUS & ~ST_IM) | (v & ST_IM));
				update_pending(m);
				m->icount -= T.limi;
				break;
			}
			case 9:
				if constexpr (K == TI990_10)
				{
					if (privilege_violation(m))
						return;
					load_map_file(m, rreg(m, n), (op >> 4) & 1);
					m->icount -= T.lmf;
				}
				else
					undefined(m);
				break;
			case 10:   // IDLE
				if (privilege_violation(m))
					return;
				m->IDLE = 1;
				external(m, 2);
				if (m->idle_callback != nullptr)
					m->idle_callback(m->device, 1);
				m->icount -= T.idle;
				break;
			case 11:   // RSET
				if (privilege_violation(m))
					return;
				m->STATUS &= ~ST_IM;
				update_pending(m);
				if constexpr (K == TI990_10)
				{
					m->error_interrupt_register = 0;
					m->mapping_on = 0;
					m->reset_maperr = 0;
					m->mapper_cru_read_register = 0;
					m->latch_control[0] = m->latch_control[1] = m->latch_control[2] = 0;
					m->diaglat = 0;
					if (m->rset_callback != nullptr)
						m->rset_callback(m->device);
				}
				external(m, 3);
				m->icount -= T.rset;
				break;
			case 12: rtwp(m); break;
			default:   // CKON, CKOF, LREX
				if (privilege_violation(m))
					return;
				if constexpr (K == TI990_10)
				{
					if (sub == 15)
					{
						if (m->lrex_callback != nullptr)
							m->lrex_callback(m->device);
					}
					else if (m->ckon_ckof_callback != nullptr)
						m->ckon_ckof_callback(m->device, sub == 13 ? 1 : 0);
				}
				external(m, sub - 8);
				m->icount -= sub == 13 ? T.ckon : sub == 14 ? T.ckof : T.lrex;
				break;
		}
	}

	static void rtwp(S *m)
	{
		const uint16_t r13 = rreg(m, 13), r14 = rreg(m, 14), r15 = rreg(m, 15);
		set_wp(m, uint16_t(r13 & 0xfffe));
		m->PC = uint16_t(r14 & 0xfffe);
		if constexpr (K == TI990_10)
		{
			uint16_t st = (m->STATUS & ST_PR) ? uint16_t((m->STATUS & 0x01df) | (r15 & 0xfe20)) : r15;
			load_st(m, uint16_t(st & 0xff8f));
			m->cur_map = (m->STATUS & ST_MF) ? 1 : 0;
		}
		else
			load_st(m, uint16_t(r15 & C::st_mask));
		update_pending(m);
		m->icount -= T.rtwp;
	}

	// Whether the jump of condition cond (0-12, JMP to JOP) is taken.
	TMS99_INLINE static bool jump_taken(const S *m, uint32_t cond)
	{
		const uint32_t st = m->STATUS;
		switch (cond)
		{
			case 0: return true;
			case 1: return !(st & (ST_AGT | ST_EQ));
			case 2: return !(st & ST_LGT) || (st & ST_EQ);
			case 3: return (st & ST_EQ) != 0;
			case 4: return (st & (ST_LGT | ST_EQ)) != 0;
			case 5: return (st & ST_AGT) != 0;
			case 6: return !(st & ST_EQ);
			case 7: return !(st & ST_C);
			case 8: return (st & ST_C) != 0;
			case 9: return !(st & ST_OV);
			case 10: return !(st & (ST_LGT | ST_EQ));
			case 11: return (st & ST_LGT) && !(st & ST_EQ);
			default: return __builtin_parity(m->lastparity) != 0;
		}
	}
	// A jump from pc (past the opcode): the next PC; its cycles charged to icount.
	template<class I>
	TMS99_INLINE static uint32_t jump(const S *m, uint32_t op, uint32_t pc, uint32_t cond, I &icount)
	{
		if (jump_taken(m, cond))
		{
			icount -= T.jump_taken;
			return uint16_t(pc + 2 * int32_t(int8_t(op & 0xff)));
		}
		icount -= T.jump_not;
		return pc;
	}

	TMS99_INLINE static void jump_or_cru(S *m, uint32_t op, uint32_t cond)
	{
		if (cond <= 12)
		{
			m->PC = uint16_t(jump(m, op, m->PC, cond, m->icount));
			return;
		}
		const uint32_t bit = ((rreg(m, 12) >> 1) + uint32_t(int8_t(op & 0xff))) & C::cru_bits;
		if (cru_privileged(m, bit))
		{
			privilege_violation(m);
			return;
		}
		switch (cond)
		{
			case 13: cru_write_bit(m, bit, 1); m->icount -= T.sbo; break;
			case 14: cru_write_bit(m, bit, 0); m->icount -= T.sbz; break;
			default:
				set_bit(m, ST_EQ, (cru_read_byte(m, bit >> 3) >> (bit & 7)) & 1);
				m->icount -= T.tb;
				break;
		}
	}

	template<bool R = false>
	TMS99_INLINE static void shift(S *m, uint32_t op, uint32_t kind, int32_t &cyc)
	{
		const uint32_t n = op & 15;
		uint32_t count = (op >> 4) & 15;
		if (count == 0)
		{
			count = rreg<R>(m, 0) & 15;
			if (count == 0)
				count = 16;
			cyc -= T.shift_r0 + T.shift_per * count;
		}
		else
			cyc -= T.shift + T.shift_per * count;
		const uint32_t v = rreg<R>(m, n);
		uint32_t r;
		bool carry, overflow = false;
		switch (kind)
		{
			case 0:   // SRA
				r = uint32_t(int32_t(int16_t(v)) >> count) & 0xffff;
				carry = (int32_t(int16_t(v)) >> (count - 1)) & 1;
				break;
			case 1:   // SRL
				r = (v >> count) & 0xffff;
				carry = (v >> (count - 1)) & 1;
				break;
			case 2:   // SLA
			{
				r = (v << count) & 0xffff;
				carry = ((v << count) >> 16) & 1;
				// the bits shifted through the sign not all alike: a change
				// between neighbours among the top count + 1 bits
				overflow = count < 16 && ((v ^ (v << 1)) & (0xffff0000u >> count) & 0xffff) != 0;
				break;
			}
			default:   // SRC
				r = ((v >> count) | (v << (16 - count))) & 0xffff;
				carry = (r >> 15) & 1;
				break;
		}
		lae_c_ov(m, uint16_t(r), carry, overflow);
		wreg<R>(m, n, uint16_t(r));
	}

	template<bool R = false>
	TMS99_INLINE static void format_nine(S *m, uint32_t op, uint32_t sub, int32_t &cyc)
	{
		const uint32_t d = (op >> 6) & 15;
		switch (sub)
		{
			case 0:   // COC
			case 1:   // CZC
			case 2:   // XOR
			{
				const uint16_t s = rw<R>(m, address<false, R>(m, op & 0x3f, false));
				const uint16_t r = rreg<R>(m, d);
				if (sub == 2)
				{
					const uint16_t x = uint16_t(s ^ r);
					lae(m, x);
					wreg<R>(m, d, x);
					cyc -= T.xor_;
				}
				else
				{
					set_bit(m, ST_EQ, sub == 0 ? (s & r) == s : (s & r) == 0);
					cyc -= T.coc_czc;
				}
				return;
			}
			case 3:   // XOP
			{
				const operand o = address<false>(m, op & 0x3f, false);
				if constexpr (K == TMS9900 || K == TMS9980)
					(void)rw(m, o);
				trap_switch(m, 0x40 + 4 * d);
				m->STATUS |= ST_X;
				wreg(m, 11, uint16_t(o.address));
				m->disable_interrupt_recognition = 1;
				cyc -= T.xop;
				return;
			}
			case 4: ldcr(m, op); return;
			case 5: stcr(m, op); return;
			case 6:   // MPY
			{
				const uint16_t s = rw(m, address<false>(m, op & 0x3f, false));
				const uint32_t p = uint32_t(s) * rreg(m, d);
				wreg(m, d, uint16_t(p >> 16));
				wword(m, (m->WP + 2 * d + 2) & 0xffff, uint16_t(p), m->cur_map);
				cyc -= T.mpy;
				return;
			}
			default:   // DIV
			{
				const uint16_t s = rw(m, address<false>(m, op & 0x3f, false));
				const uint16_t hi = rreg(m, d);
				if (hi >= s)
				{
					m->STATUS |= ST_OV;
					cyc -= T.div_ov;
					return;
				}
				const uint32_t lo_address = (m->WP + 2 * d + 2) & 0xffff;
				const uint32_t dividend = (uint32_t(hi) << 16) | rword(m, lo_address, m->cur_map);
				m->STATUS &= ~ST_OV;
				wreg(m, d, uint16_t(dividend / s));
				wword(m, lo_address, uint16_t(dividend % s), m->cur_map);
				cyc -= T.div;
				return;
			}
		}
	}

	static uint32_t cru_count(uint32_t op)
	{
		const uint32_t c = (op >> 6) & 15;
		return c == 0 ? 16 : c;
	}

	static void ldcr(S *m, uint32_t op)
	{
		const uint32_t c = cru_count(op);
		uint32_t value;
		if (c <= 8)
		{
			const operand o = address<true>(m, op & 0x3f, false);
			if constexpr (K == TMS9995)
			{
				const uint16_t w = rw(m, o);
				value = (o.address & 1) ? (w & 0xff) : (w >> 8);
			}
			else
				value = rb(m, o);
			(void)rword(m, reg_address(m, c), m->cur_map);
			lae_byte(m, uint8_t(value));
		}
		else
		{
			value = rw(m, address<false>(m, op & 0x3f, false));
			(void)rword(m, reg_address(m, c), m->cur_map);
			lae(m, uint16_t(value));
		}
		const uint32_t base = rreg(m, 12) >> 1;
		m->icount -= T.ldcr_base + T.ldcr_per * c;
		for (uint32_t i = 0; i < c; i++)
		{
			const uint32_t bit = (base + i) & C::cru_bits;
			if (cru_privileged(m, bit))
			{
				privilege_violation(m);
				return;
			}
			cru_write_bit(m, bit, (value >> i) & 1);
		}
	}

	static void stcr(S *m, uint32_t op)
	{
		const uint32_t c = cru_count(op);
		const bool byte = c <= 8;
		const operand o = byte ? address<true>(m, op & 0x3f, true) : address<false>(m, op & 0x3f, true);
		uint16_t around = 0;
		if (byte)
		{
			if constexpr (K == TMS9995)
				around = rw(m, o);
			else
				(void)rb(m, o);
		}
		else
			(void)rw(m, o);
		(void)rword(m, reg_address(m, c), m->cur_map);
		const uint32_t base = (rreg(m, 12) >> 1) & C::cru_bits;
		if constexpr (K == TI990_10)
			for (uint32_t i = 0; i < c; i++)
				if (cru_privileged(m, (base + i) & C::cru_bits))
				{
					privilege_violation(m);
					return;
				}
		const uint32_t v = cru_read_field(m, base, c);
		if (byte)
		{
			lae_byte(m, uint8_t(v));
			if constexpr (K == TMS9995)
				ww(m, o, (o.address & 1) ? uint16_t((around & 0xff00) | v) : uint16_t((around & 0xff) | (v << 8)));
			else
				wb(m, o, uint8_t(v));
			m->icount -= T.stcr_byte + T.stcr_per * c + (c == 8 ? T.stcr_full : 0);
		}
		else
		{
			lae(m, uint16_t(v));
			ww(m, o, uint16_t(v));
			m->icount -= T.stcr_word + T.stcr_per * c + (c == 16 ? T.stcr_full : 0);
		}
	}

	// TMS9995 LST, LWP, DIVS, MPYS and its undefined low opcodes.
	static void low_opcodes(S *m, uint32_t op)
	{
		if constexpr (K == TMS9995)
		{
			if (op >= 0x0080 && op <= 0x008f)
			{
				load_st(m, rreg(m, op & 15));
				m->icount -= T.lst;
				return;
			}
			if (op >= 0x0090 && op <= 0x009f)
			{
				set_wp(m, uint16_t(rreg(m, op & 15) & 0xfffe));
				m->icount -= T.lwp;
				return;
			}
			if (op >= 0x0180 && op <= 0x01bf)
			{
				const int32_t divisor = int16_t(rw(m, address<false>(m, op & 0x3f, false)));
				const int32_t dividend = int32_t((uint32_t(rreg(m, 0)) << 16) | rreg(m, 1));
				// a zero divisor and 80000000h / -1 do not fit either
				if (divisor == 0 || (dividend == INT32_MIN && divisor == -1) ||
				    dividend / divisor < -32768 || dividend / divisor > 32767)
				{
					m->STATUS |= ST_OV;
					m->icount -= T.divs_ov;
					return;
				}
				const int32_t q = dividend / divisor, r = dividend % divisor;
				m->STATUS &= ~ST_OV;
				lae(m, uint16_t(q));
				wreg(m, 0, uint16_t(q));
				wreg(m, 1, uint16_t(r));
				m->icount -= T.divs;
				return;
			}
			if (op >= 0x01c0 && op <= 0x01ff)
			{
				const int32_t s = int16_t(rw(m, address<false>(m, op & 0x3f, false)));
				const int32_t p = s * int16_t(rreg(m, 0));
				uint32_t st = m->STATUS & ~(ST_LGT | ST_AGT | ST_EQ);
				st |= p == 0 ? ST_EQ : p > 0 ? (ST_LGT | ST_AGT) : ST_LGT;
				m->STATUS = uint16_t(st);
				wreg(m, 0, uint16_t(uint32_t(p) >> 16));
				wreg(m, 1, uint16_t(p));
				m->icount -= T.mpys;
				return;
			}
			undefined(m);
		}
		else
			illegal(m);
	}

	// The handler of the opcodes whose high byte is H: the groups' selecting
	// bits that lie in H are constants, so each handler is its own case.
	// cyc: the count the groups that run register-only charge (m->icount
	// but there)
	template<uint32_t H, bool R = false>
	TMS99_INLINE static void handler(S *m, uint32_t op, int32_t &cyc)
	{
		if constexpr (H < 0x02)
			low_opcodes(m, op);
		else if constexpr (H < 0x04)
			immediate(m, op);
		else if constexpr (H < 0x08)
		{
			constexpr uint32_t base = (H & 3) * 4;
			switch ((op >> 6) & 3)
			{
				case 0: single_operand<R>(m, op, base, cyc); break;
				case 1: single_operand<R>(m, op, base + 1, cyc); break;
				case 2:
					if constexpr (base == 0)
						x_chain(m, op);
					else
						single_operand<R>(m, op, base + 2, cyc);
					break;
				default: single_operand<R>(m, op, base + 3, cyc); break;
			}
		}
		else if constexpr (H < 0x0c)
			shift<R>(m, op, H & 3, cyc);
		else if constexpr (H < 0x10)
			undefined(m);
		else if constexpr (H < 0x20)
			jump_or_cru(m, op, H & 15);
		else if constexpr (H < 0x40)
			format_nine<R>(m, op, (H >> 2) & 7, cyc);
		else
			two_operand<R>(m, op, (H >> 5) & 7, (H & 0x10) != 0, cyc);
	}

	// The high bytes that share a handler: the two-operand forms by their
	// high nibble, the COC-DIV group by its four-byte rows, 0C-0F undefined.
	static constexpr uint32_t shared_handler(uint32_t h)
	{
		return h >= 0x40 ? (h & 0xf0) : h >= 0x20 ? (h & 0xfc) : (h >= 0x0c && h < 0x10) ? 0x0c : h;
	}

	template<uint32_t H>
	static void handler_entry(S *m, uint32_t op)
	{
		handler<H>(m, op, m->icount);
	}
	using handler_fn = void (*)(S *, uint32_t);
	template<size_t... I>
	static constexpr std::array<handler_fn, 256> make_table(std::index_sequence<I...>)
	{
		return { { &handler_entry<shared_handler(uint32_t(I))>... } };
	}
	// Dispatch on IR >> 8: one table lookup per instruction.
	static constexpr std::array<handler_fn, 256> table = make_table(std::make_index_sequence<256>{});

	// TMS9900: a table on IR >> 4 as well, so that each handler also knows its
	// operands' addressing modes. fixed_bits gives the bits of IR >> 4 that
	// select the handler (not the register numbers, CRU counts and
	// displacements; a shift's count does).
	static constexpr uint32_t fixed_bits(uint32_t h12)
	{
		const uint32_t h = h12 >> 4;
		if (h >= 0x20)
			return 0xfc3;   // the opcode, the destination's mode (two-operand forms), the source's mode
		if (h >= 0x0c && h < 0x10)
			return 0;       // undefined
		if (h >= 0x04 && h < 0x08)
			return 0xfff;   // the opcode and the operand's mode
		if (h >= 0x08 && h < 0x0c)
			return 0xfff;   // the shift and its count
		return 0xff0;
	}
	// The instructions whose every access is a register of the workspace,
	// with no fetch and no CRU: register operands of the two-operand forms,
	// COC, CZC and XOR, the single-operand forms but BLWP, B, X, BL and the
	// undefined pair (B and BL take the PC), and the shifts.
	static constexpr bool register_only(uint32_t sel)
	{
		const uint32_t h = sel >> 4, ts = sel & 3;
		if (h >= 0x40)
			return ts == 0 && ((sel >> 6) & 3) == 0;
		if (h >= 0x20)
			return ts == 0 && ((h >> 2) & 7) <= 2;
		if (h >= 0x04 && h < 0x08)
		{
			const uint32_t sub = (h & 3) * 4 + ((sel >> 2) & 3);
			return ts == 0 && sub != 0 && sub != 1 && sub != 2 && sub != 10 && sub < 14;
		}
		return h >= 0x08 && h < 0x0c;
	}
	// TMS9900 handlers take the PC past the opcode and the cycle budget and
	// return the next of each, so that the execute loop keeps both in
	// registers: a jump, or a register-only instruction with the workspace
	// found, leaves m->PC and m->icount alone (the latter charges a local
	// count); everything else takes both there and runs the full way. A
	// step of two words comes back from a function in two registers (a
	// scalar, not a struct: GCC makes no sibling call that returns a struct
	// through an inlined function).
	//
	// Each also runs the next instruction itself (see next()), so that a
	// run of instructions is a chain of sibling calls, one indirect jump
	// each. The full way goes back to the loop instead when the boundary
	// needs a look after it.
	__extension__ typedef unsigned __int128 step;
	TMS99_INLINE static step make_step(uint32_t pc, int64_t icount) { return (step(uint64_t(icount)) << 64) | pc; }
	TMS99_INLINE static uint32_t step_pc(step s) { return uint32_t(s); }
	TMS99_INLINE static int64_t step_icount(step s) { return int64_t(uint64_t(s >> 64)); }
	using mode_fn = step (*)(S *, uint32_t, uint64_t, int64_t, int64_t);
	template<uint32_t Sel>
	__attribute__((noinline)) static step handler_by_mode_full(S *m, uint32_t op, uint32_t pc, int64_t icount, int64_t floor)
	{
		m->PC = uint16_t(pc);
		m->icount = int32_t(icount);
		m->IR = uint16_t(op);
		handler<shared_handler(Sel >> 4)>(m, op, m->icount);
		// whatever reached a handler, a callback or a new WP left the
		// boundary something to look at
		if (__builtin_expect(attention(m) == 0, 1))
			return next(m, op, m->PC, m->icount, floor);
		return make_step(m->PC, m->icount);
	}
	// A chain runs while the budget stays above floor (the loop's choice)
	// and the PC in the direct region, for at most chain_cycles; each
	// handler reaches the next by a sibling call.
	static constexpr int64_t chain_cycles = cpu_chain_cycles;
	// After the instruction op: the next one's handler, or back to the loop
	// with IR set.
	TMS99_INLINE static step next(S *m, uint32_t op, uint64_t pc, int64_t icount, int64_t floor)
	{
		if (__builtin_expect(icount > floor, 1) && __builtin_expect(uint32_t(pc) - m->fetch_low <= m->fetch_span, 1))
		{
			uint16_t word;
			std::memcpy(&word, m->fetch_host + pc, 2);
			const uint32_t next_op = word;
			return mode_table_holder::table[next_op >> 4](m, next_op, (pc + 2) & 0xffff, icount, floor);
		}
		m->IR = uint16_t(op);
		return make_step(pc, icount);
	}
	// The direct region as next() reads it: one range of host memory (a
	// 16-bit space's mask keeps it one), or nothing.
	TMS99_INLINE static void set_fetch_window(S *m, const direct_access_data &d)
	{
		const bool usable = (d.bytemask & 0xffff) == 0xffff && d.bytestart < d.byteend;
		m->fetch_host = d.decrypted;
		m->fetch_low = usable ? d.bytestart : ~0u;
		m->fetch_span = usable ? d.byteend - 1 - d.bytestart : 0;
	}
	// A jump taken (pc past it): the target's handler reached from an
	// indirect jump of its own, so that the predictor sees one target for
	// each way out of a conditional jump however random its condition.
	template<uint32_t Sel>
	TMS99_NO_ICF __attribute__((noinline)) static step jumped(S *m, uint32_t op, uint64_t pc, int64_t icount, int64_t floor)
	{
		const uint32_t disp = selected<Sel>(op);
		return next(m, op, uint16_t(pc + 2 * int32_t(int8_t(disp & 0xff))), icount, floor);
	}
	// op with the bits that select its handler made constants
	template<uint32_t Sel>
	TMS99_INLINE static uint32_t selected(uint32_t op)
	{
		constexpr uint32_t fixed = fixed_bits(Sel) << 4;
		return (op & ~fixed) | ((Sel << 4) & fixed);
	}
	template<uint32_t Sel>
	static step handler_by_mode(S *m, uint32_t op, uint64_t pc, int64_t icount, int64_t floor)
	{
		// the same value, with the selecting bits now constants (ir: as it came)
		const uint32_t ir = op;
		op = selected<Sel>(op);
		constexpr uint32_t h = Sel >> 4;
		if constexpr (h >= 0x10 && h < 0x1d)   // JMP to JOP
		{
			if (jump_taken(m, h & 15))
				return jumped<Sel>(m, ir, pc, icount - T.jump_taken, floor);
			return next(m, ir, pc, icount - T.jump_not, floor);
		}
		else if constexpr (register_only(Sel))
		{
			// the registers' host words without a test or a way out
			if (__builtin_expect(m->ws_host != nullptr, 1))
			{
				int32_t cyc = 0;
				handler<shared_handler(h), true>(m, op, cyc);
				return next(m, ir, pc, icount + cyc, floor);
			}
			return handler_by_mode_full<Sel>(m, op, pc, icount, floor);
		}
		else
			return handler_by_mode_full<Sel>(m, op, pc, icount, floor);
	}
	template<size_t... I>
	static constexpr std::array<mode_fn, 4096> make_mode_table(std::index_sequence<I...>)
	{
		return { { &handler_by_mode<uint32_t(I) & fixed_bits(uint32_t(I))>... } };
	}
	struct mode_table_holder
	{
		static constexpr std::array<mode_fn, 4096> table = make_mode_table(std::make_index_sequence<4096>{});
	};

	static void dispatch(S *m, uint32_t op)
	{
		if constexpr (K == TMS9900)
		{
			// this one instruction only, IR left at the X
			const uint16_t ir = m->IR;
			const step next = mode_table_holder::table[op >> 4](m, op, m->PC, m->icount, INT64_MAX);
			m->PC = uint16_t(step_pc(next));
			m->icount = int32_t(step_icount(next));
			m->IR = ir;
		}
		else
			table[op >> 8](m, op);
	}

	// X: the operand word runs as an instruction; a chain of X is a loop,
	// each X charged once. When the budget runs out inside the chain the X
	// that comes next waits in x_pending and the next slice goes on from it,
	// so that an endless chain still ends its slices and nothing runs twice.
	static void x_chain(S *m, uint32_t op)
	{
		for (;;)
		{
			const operand o = address<false>(m, op & 0x3f, false);
			const uint16_t next = rw(m, o);
			m->icount -= T.x;
			if ((next & 0xffc0) != 0x0480)
				return dispatch(m, next);
			if (m->icount <= 0)
			{
				m->x_pending = uint8_t(1 + (next & 0x3f));
				return;
			}
			op = next;
		}
	}
	// The chain a slice ended in, before anything else: the instruction is
	// not over, so no interrupt or debugger call comes first. True when the
	// budget is left for the loop.
	__attribute__((noinline)) static bool resume_x_chain(S *m)
	{
		const uint32_t op = 0x0480u | uint32_t(m->x_pending - 1);
		m->x_pending = 0;
		x_chain(m, op);
		if (m->x_pending)
			return false;
		after_instruction(m);
		return m->icount > 0;
	}

	static void after_instruction(S *m)
	{
		if constexpr (K == TI990_10)
		{
			if (m->lds_flag)
			{
				m->lds_flag = 0;
				m->cur_src_map = 2;
			}
			else
				m->cur_src_map = m->cur_map;
			if (m->ldd_flag)
			{
				m->ldd_flag = 0;
				m->cur_dst_map = 2;
			}
			else
				m->cur_dst_map = m->cur_map;
			m->write_inhibit = 0;
		}
		if constexpr (K == TMS9995)
			if ((m->STATUS & (ST_OV | ST_OVIE)) == (ST_OV | ST_OVIE) && m->irq_level > 2)
			{
				m->irq_level = 2;
				m->interrupt_pending = (m->STATUS & ST_IM) >= 2;
			}
	}

	// Non-zero when the next instruction boundary needs a look: a request,
	// the workspace to find again, idle, or recognition held off for a step.
	TMS99_INLINE static uint32_t attention(const S *m)
	{
		static_assert(offsetof(S, IDLE) == offsetof(S, interrupt_pending) + 1 &&
		              offsetof(S, ws_dirty) == offsetof(S, interrupt_pending) + 2 &&
		              offsetof(S, disable_interrupt_recognition) == offsetof(S, interrupt_pending) + 3,
		              "the attention bytes are adjacent");
		uint32_t w;
		std::memcpy(&w, reinterpret_cast<const uint8_t *>(m) + offsetof(S, interrupt_pending), 4);
		return w;
	}

	// What an instruction boundary that needs a look does: an interrupt, the
	// debugger, the workspace found again, idle. True when the CPU idles.
	template<bool Hooked>
	static bool boundary(S *m)
	{
		if (m->interrupt_pending && !m->disable_interrupt_recognition)
			service(m);
		if (Hooked)
		{
			debug_cpu_instruction_hook(m->device, m->PC);
			drop_workspace(m);
		}
		if constexpr (K == TMS9900)
			if (m->ws_dirty)
				find_workspace(m);
		if (m->IDLE)
		{
			if constexpr (K == TI990_10)
				m->icount = 0;
			else
			{
				external(m, 2);
				m->icount -= T.idle_loop;
			}
			return true;
		}
		m->disable_interrupt_recognition = 0;
		return false;
	}

	template<bool Hooked>
	static void run(S *m)
	{
		const direct_access_data &direct = m->program->direct;
		if constexpr (K == TMS9900)
		{
			// the PC and the budget in registers; m->PC and m->icount hold
			// them at a boundary's look and at the end
			uint32_t pc = m->PC;
			int64_t icount = m->icount;
			do
			{
				if (Hooked || __builtin_expect(attention(m) != 0, 0))
				{
					m->PC = uint16_t(pc);
					m->icount = int32_t(icount);
					const bool idle = boundary<Hooked>(m);
					pc = m->PC;
					icount = m->icount;
					if (idle)
						continue;
				}
				const uint32_t op = fetch_at(m, direct, pc, icount);
				// one instruction when the next boundary needs a look (the
				// debugger, a request held off, a fetch that ran a handler)
				const int64_t floor = (Hooked || attention(m) != 0) ? INT64_MAX : icount > chain_cycles ? icount - chain_cycles : 0;
				set_fetch_window(m, direct);
				const step s = mode_table_holder::table[op >> 4](m, op, (pc + 2) & 0xffff, icount, floor);
				pc = step_pc(s);
				icount = step_icount(s);
			} while (icount > 0);
			m->PC = uint16_t(pc);
			m->icount = int32_t(icount);
			return;
		}
		do
		{
			if ((Hooked || __builtin_expect(attention(m) != 0, 0)) && boundary<Hooked>(m))
				continue;
			const uint32_t op = fetch(m, direct);
			m->IR = uint16_t(op);
			const int32_t before = m->icount;
			dispatch(m, op);
			// the zero-cost steps (MID, LST, LWP, LDS, LDD) still take a cycle
			if constexpr (K == TMS9995 || K == TI990_10)
				if (m->icount == before)
					m->icount--;
			after_instruction(m);
		} while (m->icount > 0);
	}

	static int32_t execute(running_device *device, int32_t cycles)
	{
		S *m = static_cast<S *>(cpu_get_context(device));
		m->icount = cycles;
		m->lds_flag = m->ldd_flag = 0;
		drop_workspace(m);
		if (__builtin_expect(m->x_pending != 0, 0) && !resume_x_chain(m))
			return cycles - m->icount;
		if (device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK)
			run<true>(m);
		else
			run<false>(m);
		return cycles - m->icount;
	}

	/* ----- reset and input lines ----- */

	static void reset_state(S *m)
	{
		m->x_pending = 0;
		m->STATUS = 0;
		m->lastparity = 0;
		leave_idle(m);
		if constexpr (K == TI990_10)
		{
			m->mapping_on = 0;
			for (ti990_10_map_file &f : m->map_files)
				for (int i = 0; i < 3; i++)
				{
					f.L[i] = f.B[i] = 0;
					f.limit[i] = 0xffff;
					f.bias[i] = 0;
				}
			m->cur_map = m->cur_src_map = m->cur_dst_map = 0;
			m->reset_maperr = 0;
		}
		if constexpr (K == TMS9995)
		{
			m->flag &= ~0x0001;
			m->MID_flag = 0;
			tms9995_restart_decrementer(m);
			m->flag &= ~0x0002;
			tms9995_restart_decrementer(m);
			m->int_latch = 0;
			m->flag &= ~0x001c;
		}
		update_pending(m);
		trap_switch(m, 0x0000);
		m->icount -= T.reset;
	}

	static void set_line(S *m, int line, int state)
	{
		if constexpr (K == TMS9980)
		{
			if (state == CLEAR_LINE)
			{
				m->load_state = m->irq_state = 0;
				m->irq_level = 16;
				m->interrupt_pending = 0;
				return;
			}
			int32_t code = line == TMS9900_LOAD_LINE ? 2 : (m->irq_callback != nullptr ? m->irq_callback(m->device, 0) : 7);
			switch (code)
			{
				case 0:
				case 1:
					m->load_state = m->irq_state = 0;
					m->irq_level = 16;
					reset_state(m);
					m->interrupt_pending = 0;
					break;
				case 2:
					m->load_state = 1;
					m->irq_state = 0;
					m->irq_level = 16;
					m->interrupt_pending = 1;
					break;
				case 7:
					m->load_state = m->irq_state = 0;
					m->irq_level = 16;
					m->interrupt_pending = 0;
					break;
				default:
					m->load_state = 0;
					m->irq_state = 1;
					m->irq_level = uint8_t(code - 2);
					m->interrupt_pending = (m->STATUS & ST_IM) >= m->irq_level;
					break;
			}
		}
		else if constexpr (K == TMS9995)
		{
			if (line == TMS9900_LOAD_LINE)
			{
				m->load_state = state != CLEAR_LINE;
				tms9995_update_interrupt_level(m);
				return;
			}
			if (line < 0 || line > 2)
				return;
			const uint8_t mask = line == 0 ? 0x02 : 0x10;
			const bool on = state != CLEAR_LINE;
			if (((m->int_state & mask) != 0) == on)
				return;
			if (on)
			{
				m->int_state |= mask;
				if (line == 1 && (m->flag & 1))
				{
					if (m->decrementer_enabled)
					{
						m->decrementer_count = uint16_t(m->decrementer_count - 1);
						if (m->decrementer_count == 0)
						{
							m->int_latch |= 0x08;
							m->flag |= 0x0008;
							m->decrementer_count = m->decrementer_interval;
						}
					}
				}
				else
				{
					m->int_latch |= mask;
					m->flag |= line == 0 ? 0x0004 : 0x0010;
				}
			}
			else
				m->int_state &= uint8_t(~mask);
			tms9995_update_interrupt_level(m);
		}
		else
		{
			if (line == TMS9900_LOAD_LINE)
				m->load_state = state != CLEAR_LINE;
			else
			{
				m->irq_state = uint8_t(state);
				if (state != CLEAR_LINE)
					m->irq_level = uint8_t(m->irq_callback != nullptr ? m->irq_callback(m->device, 0) : 0);
				else
					m->irq_level = 16;
			}
			tms9900_update_pending(m);
		}
	}
};

} // namespace tms99xx
