// cop400.cpp - the National Semiconductor COPS 4-bit microcontrollers.
//
// One execute loop serves the three classes: a 256-way dispatch on the state
// record with the 23h and 33h pages behind it, the skip and LBI-skip rules
// around it, and the peripherals advanced after each step by the device
// clocks it took, in the 16-clock steps the chip's serial clock counts (timer
// T every fourth). Opcodes and table bytes come from the program space's
// direct region; the RAM and the pins through the memory system.
#include "emu/cpu/cop400/cop400.h"

#include "emu/addrmap.h"
#include "emu/cpu/cop400/cop400dasm.h"
#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/driver.h"

#include <cstddef>
#include <cstring>

namespace {

/* ----- the device types ----- */

struct cop400_type
{
	// One record describes one part. The instruction set is named by feature, apart from the
	// memory sizes and pins, so parts with the same feature can differ in RAM, ROM and bonded
	// pins.
	const char *name;
	uint8_t     feature;
	// Address widths in bits, which also pick the internal maps in cop400_get_info: 9, 10 or 11
	// give 512, 1024 or 2048 bytes of ROM, and 5, 6 or 7 give 32, 64 or 128 RAM digits.
	uint8_t     program_bits, data_bits;
	bool        internal_rom;
	// Masks of the pins the part has. G is masked on reads and writes and D on writes, while
	// in_pins is only tested for zero to tell whether the IN port exists.
	uint8_t     g_pins, d_pins, in_pins;
	bool        timer, latches, microbus_allowed;
};

// clang-format off
constexpr cop400_type type_cop401 = { "COP401", COP410_FEATURE,  9, 5, false, 0xf, 0xf, 0x0, false, false, true };
constexpr cop400_type type_cop410 = { "COP410", COP410_FEATURE,  9, 5, true,  0xf, 0xf, 0x0, false, false, true };
// This part lacks G3, D2 and D3, so G reads are masked with 7 and OBD puts out only the low two
// bits of B.
constexpr cop400_type type_cop411 = { "COP411", COP410_FEATURE,  9, 5, true,  0x7, 0x3, 0x0, false, false, true };
constexpr cop400_type type_cop402 = { "COP402", COP420_FEATURE, 10, 6, false, 0xf, 0xf, 0xf, true,  true,  true };
constexpr cop400_type type_cop420 = { "COP420", COP420_FEATURE, 10, 6, true,  0xf, 0xf, 0xf, true,  true,  true };
constexpr cop400_type type_cop421 = { "COP421", COP420_FEATURE, 10, 6, true,  0xf, 0xf, 0x0, true,  false, false };
// The mask 0xe drops bit 0: G0 and D0 are the missing pins here, not the top ones.
constexpr cop400_type type_cop422 = { "COP422", COP420_FEATURE, 10, 6, true,  0xe, 0xe, 0x0, true,  false, false };
constexpr cop400_type type_cop404 = { "COP404", COP444_FEATURE, 11, 7, false, 0xf, 0xf, 0xf, true,  true,  true };
constexpr cop400_type type_cop444 = { "COP444", COP444_FEATURE, 11, 7, true,  0xf, 0xf, 0xf, true,  true,  true };
constexpr cop400_type type_cop445 = { "COP445", COP444_FEATURE, 11, 7, true,  0x7, 0x3, 0x0, true,  false, true };
// The COP444 instruction set with half its memory: 10 program bits and 6 data bits. Code that
// needs the memory size must not derive it from the feature.
constexpr cop400_type type_cop424 = { "COP424", COP444_FEATURE, 10, 6, true,  0xf, 0xf, 0xf, true,  true,  true };
constexpr cop400_type type_cop425 = { "COP425", COP444_FEATURE, 10, 6, true,  0xf, 0xf, 0x0, true,  false, true };
constexpr cop400_type type_cop426 = { "COP426", COP444_FEATURE, 10, 6, true,  0xe, 0xe, 0xf, true,  true,  true };
// clang-format on

ADDRESS_MAP_START(rom_512, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000, 0x1ff) AM_ROM
ADDRESS_MAP_END
ADDRESS_MAP_START(rom_1k, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000, 0x3ff) AM_ROM
ADDRESS_MAP_END
ADDRESS_MAP_START(rom_2k, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000, 0x7ff) AM_ROM
ADDRESS_MAP_END
ADDRESS_MAP_START(ram_32, ADDRESS_SPACE_DATA, 8)
	AM_RANGE(0x00, 0x1f) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(ram_64, ADDRESS_SPACE_DATA, 8)
	AM_RANGE(0x00, 0x3f) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(ram_128, ADDRESS_SPACE_DATA, 8)
	AM_RANGE(0x00, 0x7f) AM_RAM
ADDRESS_MAP_END

/* ----- register table and save state ----- */

#define COP400_ENTRY(index, symbol, field, mask, format, valid, flags) \
	with_valid(cpu_state_row(index, symbol, offsetof(cop400_state, field), mask, sizeof(cop400_state::field), flags, \
	                         format), valid)

constexpr cpu_state_entry with_valid(cpu_state_entry entry, uint32_t valid)
{
	// The entry comes in by value, so the mask is set on a copy and the whole table can still be
	// built from constant expressions.
	entry.validmask = valid;
	return entry;
}

// clang-format off
const cpu_state_entry cop400_state_entries[] = {
	COP400_ENTRY(REG_GENPC,     "GENPC",     pc,     0xfff, "%03X", 0xf, CSE_NOSHOW),
	COP400_ENTRY(REG_GENPCBASE, "GENPCBASE", prevpc, 0xfff, "%03X", 0xf, CSE_NOSHOW),
	COP400_ENTRY(REG_GENSP,     "GENSP",     n,      0x3,   "%01X", 0x8, CSE_NOSHOW),
	COP400_ENTRY(COP400_PC,     "PC",        pc,     0xfff, "%03X", 0xf, 0),
	COP400_ENTRY(COP400_SA,     "SA",        sa,     0xfff, "%03X", 0x7, 0),
	COP400_ENTRY(COP400_SB,     "SB",        sb,     0xfff, "%03X", 0x7, 0),
	COP400_ENTRY(COP400_SC,     "SC",        sc,     0xfff, "%03X", 0x6, 0),
	COP400_ENTRY(COP400_N,      "N",         n,      0x3,   "%01X", 0x8, 0),
	COP400_ENTRY(COP400_A,      "A",         a,      0xf,   "%01X", 0xf, 0),
	COP400_ENTRY(COP400_B,      "B",         b,      0xff,  "%02X", 0xf, 0),
	COP400_ENTRY(COP400_C,      "C",         c,      0x1,   "%1u",  0xf, 0),
	COP400_ENTRY(COP400_EN,     "EN",        en,     0xf,   "%01X", 0xf, 0),
	COP400_ENTRY(COP400_G,      "G",         g,      0xf,   "%01X", 0xf, 0),
	COP400_ENTRY(COP400_H,      "H",         h,      0xf,   "%01X", 0x8, 0),
	COP400_ENTRY(COP400_Q,      "Q",         q,      0xff,  "%02X", 0xf, 0),
	COP400_ENTRY(COP400_R,      "R",         r,      0xff,  "%02X", 0x8, 0),
	COP400_ENTRY(COP400_SIO,    "SIO",       sio,    0xf,   "%01X", 0xf, 0),
	COP400_ENTRY(COP400_SKL,    "SKL",       skl,    0x1,   "%1u",  0xf, 0),
	COP400_ENTRY(COP400_T,      "T",         t,      0xff,  "%02X", 0xe, 0),
};
// clang-format on
static_assert(sizeof(cop400_state_entries) / sizeof(cop400_state_entries[0]) == 19, "19 registers");
#undef COP400_ENTRY

inline cop400_state *get_safe_token(running_device *device)
{
	return static_cast<cop400_state *>(cpu_get_context(device));
}

/* ----- opcode classes ----- */

// The JMP and JSR first bytes of a class.
inline bool is_long_jump(uint32_t feature, uint32_t op)
{
	// The low bits of the first byte are address bits 8 and up, so the number of valid first bytes
	// follows the class's address range: 60-61 for 9 bits, 60-63 for 10, 60-67 for 11. JSR repeats
	// the pattern from 68.
	const uint32_t top = feature == COP410_FEATURE ? 1 : feature == COP420_FEATURE ? 3 : 7;
	return (op >= 0x60 && op <= 0x60 + top) || (op >= 0x68 && op <= 0x68 + top);
}

// Main-page bytes that have no instruction in the class. execute_op asks this first, so its switch
// can decode by opcode alone without testing the class in every case.
inline bool is_illegal(uint32_t feature, uint32_t op)
{
	if (feature == COP410_FEATURE)
		return op == 0x10 || op == 0x12 || op == 0x41 || op == 0x4a || (op >= 0x62 && op <= 0x67) || (op >= 0x6a && op <= 0x6f);
	if (feature == COP420_FEATURE)
		return (op >= 0x64 && op <= 0x67) || (op >= 0x6c && op <= 0x6f);
	// The COP444 class defines every byte of the main page; only its 23h and 33h pages have gaps.
	return false;
}

// Needed for stepping over an instruction that is not run. When one is run, its handler fetches
// and passes the second byte itself.
inline uint32_t instruction_length(uint32_t feature, uint32_t op)
{
	return (op == 0x23 || op == 0x33 || is_long_jump(feature, op)) ? 2 : 1;
}

// What the main map charges; an opcode without an instruction costs one
// cycle, so that a slice over such bytes ends.
inline int32_t opcode_cycles(uint32_t feature, uint32_t op)
{
	return (is_long_jump(feature, op) || op == 0xbf || op == 0xff) ? 2 : 1;
}

// The one-byte LBI forms are 08-0f, 18-1f, 28-2f and 38-3f.
inline bool is_lbi(uint32_t op) { return (op & 0x08) != 0 && op < 0x40; }
inline bool is_lbi_33(uint32_t feature, uint32_t op) { return feature != COP410_FEATURE && op >= 0x80 && op <= 0xbf; }

// JP, JSRP, JMP and JSR: an interrupt waits for the instruction after them.
inline bool is_jump(uint32_t feature, uint32_t op)
{
	// From 80h up the map holds JP and JSRP, except bf (LQID) and ff (JID), which do not hold an
	// interrupt back.
	return (op >= 0x80 && op != 0xbf && op != 0xff) || is_long_jump(feature, op);
}

/* ----- memory, pins and the stack ----- */

inline uint8_t rom(cop400_state *s, uint32_t a) { return direct_read_decrypted_byte(s->program, a); }
inline uint8_t ram_r(cop400_state *s, uint32_t a) { return memory_read_byte_8le(s->data, a); }
inline void ram_w(cop400_state *s, uint32_t a, uint8_t v) { memory_write_byte_8le(s->data, a, v); }
inline uint8_t port_r(cop400_state *s, uint32_t p) { return memory_read_byte_8le(s->io, p); }
inline void port_w(cop400_state *s, uint32_t p, uint8_t v) { memory_write_byte_8le(s->io, p, v); }
// The RAM digit that B points to, with Br in bits 4 to 6 and Bd in bits 0 to 3. B must hold its
// final value before the call, which is why the exchange instructions touch memory before they
// change B.
inline uint8_t m_r(cop400_state *s) { return ram_r(s, s->b); }
inline void m_w(cop400_state *s, uint8_t v) { ram_w(s, s->b, v); }

inline void push(cop400_state *s, uint16_t v)
{
	// The COP410 class has two return levels and the others three. Copying starts at the deepest
	// level so that nothing is overwritten before it has moved; the oldest address is lost without
	// notice.
	if (s->feature != COP410_FEATURE)
		s->sc = s->sb;
	s->sb = s->sa;
	s->sa = v;
}

inline void pop(cop400_state *s)
{
	s->pc = s->sa;
	s->sa = s->sb;
	// The deepest level keeps its value after a pop, so returning more often than calling yields
	// the same address again.
	if (s->feature != COP410_FEATURE)
		s->sb = s->sc;
}

inline void write_g(cop400_state *s, uint8_t v)
{
	// With the MICROBUS on, G0 belongs to the handshake flag and a program's write changes only
	// bits 1 to 3. For example, writing 5 while the flag is 0 stores 4.
	s->g = s->microbus ? uint8_t((v & 0xe) | s->microbus_int) : v;
	port_w(s, COP400_PORT_G, uint8_t(s->g & s->g_pins));
}

inline void write_q(cop400_state *s)
{
	// EN bit 2 enables the L drivers. While it is off Q changes silently, and LEI puts the value
	// out when it turns the bit on.
	if (s->en & 0x04)
		port_w(s, COP400_PORT_L, s->q);
}

/* ----- the peripherals ----- */

void serial_step(cop400_state *s)
{
	// EN bit 0 chooses what SIO is: a down counter of pulses on the serial input when set, a shift
	// register when clear.
	if (s->en & 0x01)
	{
		port_w(s, COP400_PORT_SIO, uint8_t((s->en >> 3) & 1));
		port_w(s, COP400_PORT_SK, uint8_t(s->skl & 1));
		// si holds the last four input samples, newest in bit 0. Two highs followed by two lows
		// read 1100, or 0xc, and count one pulse, so a glitch of a single sample is ignored. The
		// count wraps from 0 to 15.
		s->si = uint8_t(((s->si << 1) & 0xe) | (port_r(s, COP400_PORT_SIO) & 1));
		if ((s->si & 0xf) == 0xc)
			s->sio = uint8_t((s->sio - 1) & 0xf);
	}
	else
	{
		// Bit 3 goes out before the shift drops it, and the incoming bit enters at bit 0. With SIO
		// at 9 and a low input, a 1 is sent and SIO becomes 2. Without EN bit 3 the output stays 0
		// but the shifting goes on.
		port_w(s, COP400_PORT_SIO, (s->en & 0x08) ? uint8_t((s->sio >> 3) & 1) : 0);
		port_w(s, COP400_PORT_SK, s->skl ? 1 : 0);
		s->sio = uint8_t(((s->sio << 1) | (port_r(s, COP400_PORT_SIO) & 1)) & 0xf);
	}
}

void counter_step(cop400_state *s)
{
	s->t = uint8_t(s->t + 1);
	// T is eight bits wide and wraps after 256 counts, which is 1024 peripheral steps. The wrap
	// sets the latch that SKT tests and ends a halt that was entered with idle set.
	if (s->t == 0)
	{
		s->skt_latch = 1;
		if (s->idle)
		{
			s->idle = 0;
			s->halt = 0;
		}
	}
}

void latch_step(cop400_state *s)
{
	const uint8_t value = s->in_pins ? port_r(s, COP400_PORT_IN) : 0;
	for (int n = 0; n < 4; n++)
	{
		// Each IN pin has its own sample history, newest in bit 0. The low three bits read 100
		// when a high is followed by two lows, so a falling edge latches only once the pin has
		// stayed low for two steps; 1, 0, 1 gives 5 and latches nothing.
		s->in[n] = uint8_t((s->in[n] << 1) | ((value >> n) & 1));
		if ((s->in[n] & 7) == 4)
			s->in_latch |= uint8_t(1 << n);
	}
}

void microbus_step(cop400_state *s)
{
	if (s->in_pins != 0)
	{
		const uint8_t in = port_r(s, COP400_PORT_IN);
		// IN2 high means the chip is not selected. When it is low, IN1 low asks for a read, and
		// IN1 high with IN3 low is a write.
		if (in & 0x04)
			return;
		if (in & 0x02)
		{
			if (in & 0x08)
				return;
			// A host write lands in Q and clears the flag that write_g shows on G0; a host read,
			// below, puts Q on L and sets it.
			s->q = port_r(s, COP400_PORT_L);
			s->microbus_int = 0;
			return;
		}
	}
	port_w(s, COP400_PORT_L, s->q);
	s->microbus_int = 1;
}

// One step of 16 device clocks: the serial clock, T on every fourth, the IN
// latches and the MICROBUS, in that order.
void peripheral_step(cop400_state *s)
{
	serial_step(s);
	// The count is tested before it is incremented, so of steps 0 to 7 T counts on 0 and 4.
	if (s->has_timer && (s->steps & 3) == 0)
		counter_step(s);
	if (s->has_latches)
		latch_step(s);
	if (s->microbus)
		microbus_step(s);
	s->steps++;
}

inline void advance(cop400_state *s, int32_t cycles)
{
	// Clocks short of a full step are carried over to the next call. With a divider of 16 each
	// cycle makes one step, with 32 two, and with 4 it takes four cycles to make one.
	s->clocks += uint32_t(cycles) * s->divider;
	while (s->clocks >= 16)
	{
		s->clocks -= 16;
		peripheral_step(s);
	}
}

/* ----- the instructions ----- */

// Said the first time an undefined opcode of its page (0 the main one, 1
// and 2 those after 23h and 33h) runs after a reset: a program that runs
// into a block of them would otherwise log every step.
__attribute__((noinline, cold)) void illegal(cop400_state *s, unsigned page)
{
	// pc has already passed the byte in question, so pc - 1 is the opcode itself on the main page
	// and the second byte after 23h or 33h.
	const uint16_t at = uint16_t(s->pc - 1);
	logerror_once(s->logged, page, "COP400: PC = %04x, Illegal opcode = %02x\n", unsigned(at), unsigned(rom(s, at)));
}

// Replaces Bd and keeps Br. The mask lets callers pass a value one out of range: 15 + 1 becomes 0,
// and 0 - 1 becomes 15.
inline void set_bd(cop400_state *s, uint32_t bd) { s->b = uint8_t((s->b & 0x70) | (bd & 0xf)); }

inline void add_with_carry(cop400_state *s, uint32_t sum)
{
	// A carry out of four bits also skips the next instruction. 9 + 8 gives 17: A is 1, C is set
	// and the skip is taken; 9 + 5 gives A = 14, clears C and does not skip.
	if (sum > 15)
	{
		s->c = 1;
		s->skip = 1;
		s->a = uint8_t(sum & 0xf);
	}
	else
	{
		s->c = 0;
		s->a = uint8_t(sum);
	}
}

inline void jp(cop400_state *s, uint32_t op)
{
	// pc already points past the opcode, and that address decides the page. In 080-0ff all of
	// 80-fe except bf are jumps within those 128 bytes: 9c goes to 09c and c5 to 0c5. Elsewhere c0
	// and up jump within the current 64 bytes, and lower opcodes call into 080-0bf, so 85 calls
	// 085.
	if (s->pc >= 0x080 && s->pc <= 0x0ff)
		s->pc = uint16_t((s->pc & 0x780) | (op & 0x7f));
	else if (op >= 0xc0)
		s->pc = uint16_t((s->pc & 0x7c0) | (op & 0x3f));
	else
	{
		push(s, s->pc);
		s->pc = uint16_t(0x080 | (op & 0x3f));
	}
}

void op_23(cop400_state *s)
{
	const uint32_t op = rom(s, s->pc);
	s->pc++;
	// The highest direct RAM address of the class. LDD uses the byte as the address, and XAD uses
	// the same address with bit 7 set.
	const uint32_t top = s->feature == COP444_FEATURE ? 0x7f : 0x3f;
	if (s->feature != COP410_FEATURE && op <= top)
		s->a = ram_r(s, op & 0x7f);                                       // LDD
	else if ((op >= 0x80 && op <= 0x80 + top) && (s->feature != COP410_FEATURE || op == 0xbf))
	{
		const uint8_t v = ram_r(s, op & 0x7f);                            // XAD
		ram_w(s, op & 0x7f, s->a);
		s->a = v;
	}
	else
		illegal(s, 1);
}

void op_33(cop400_state *s)
{
	const uint32_t op = rom(s, s->pc);
	s->pc++;
	const bool c420 = s->feature != COP410_FEATURE, c444 = s->feature == COP444_FEATURE;
	// A break out of this switch means the opcode is undefined for the class and ends in the
	// illegal report; defined opcodes return.
	switch (op)
	{
		case 0x01: case 0x11: case 0x03: case 0x13:                         // SKGBZ
		{
			// Bits 4 and 1 of the opcode form the pin number: 01, 11, 03 and 13 test G0, G1, G2
			// and G3. A pin the part lacks is masked to 0 and therefore always skips.
			const uint32_t bit = ((op >> 4) & 1) | ((op >> 0) & 2);
			if (((port_r(s, COP400_PORT_G) & s->g_pins) >> bit & 1) == 0)
				s->skip = 1;
			return;
		}
		case 0x21: if ((port_r(s, COP400_PORT_G) & s->g_pins) == 0) s->skip = 1; return;   // SKGZ
		case 0x28: if (!c420) break; s->a = s->in_pins ? port_r(s, COP400_PORT_IN) : 0; return;   // ININ
		case 0x29:                                                          // INIL
			if (!c420)
				break;
			// A receives the latches of IN3 and IN0 in their own positions and the CKO input in
			// bit 2; bit 1 reads 0.
			s->a = uint8_t((s->in_latch & 9) | ((port_r(s, COP400_PORT_CKO) & 1) << 2));
			s->in_latch = 0;
			return;
		case 0x2a: s->a = uint8_t(port_r(s, COP400_PORT_G) & s->g_pins); return;   // ING
		// The halves are placed opposite to CAMQ: the high half of Q goes to RAM and the low half
		// to A. With A = 3 and RAM = 5, CAMQ makes Q 35, and CQMA then leaves 3 in RAM and 5 in A.
		// CTMA and CAMT differ in the same way.
		case 0x2c: if (!c420) break; m_w(s, uint8_t(s->q >> 4)); s->a = uint8_t(s->q & 0xf); return;   // CQMA
		case 0x2e:                                                          // INL
		{
			const uint8_t v = port_r(s, COP400_PORT_L);
			m_w(s, uint8_t(v >> 4));
			s->a = uint8_t(v & 0xf);
			return;
		}
		case 0x2f: if (!c444) break; m_w(s, uint8_t(s->t >> 4)); s->a = uint8_t(s->t & 0xf); return;   // CTMA
		case 0x38:                                                          // HALT
			if (s->feature == COP420_FEATURE)
				break;
			// The halt takes effect on the next pass of the execute loop. In the COP444 class idle
			// is set as well, which lets the next wrap of T wake the core.
			s->halt = 1;
			if (c444)
				s->idle = 1;
			return;
		case 0x3a: write_g(s, m_r(s)); return;                              // OMG
		case 0x3c: s->q = uint8_t((s->a << 4) | m_r(s)); write_q(s); return;   // CAMQ
		case 0x3e: port_w(s, COP400_PORT_D, uint8_t(s->b & s->d_pins & 0xf)); return;   // OBD
		case 0x3f: if (!c444) break; s->t = uint8_t((s->a << 4) | m_r(s)); return;   // CAMT
		default:
			if (op >= 0x50 && op <= 0x5f && c420)                           // OGI
			{
				write_g(s, uint8_t(op & 0xf));
				return;
			}
			if (op >= 0x60 && op <= 0x6f)                                   // LEI
			{
				s->en = uint8_t(op & 0xf);
				// Q may have changed while the drivers were off, so turning them on has to send it
				// now.
				if (op & 0x04)
					port_w(s, COP400_PORT_L, s->q);
				return;
			}
			if ((op >= 0x80 && op <= 0xbf && c420) || (op >= 0xc0 && c444))   // LBI
			{
				s->b = uint8_t(op & 0x3f);
				s->skip_lbi = 1;
				return;
			}
			break;
	}
	illegal(s, 2);
}

void execute_op(cop400_state *s, uint32_t op)
{
	const bool c420 = s->feature != COP410_FEATURE;
	if (is_illegal(s->feature, op))
	{
		illegal(s, 0);
		return;
	}
	switch (op)
	{
		case 0x00: s->a = 0; break;                                          // CLRA
		case 0x01: case 0x11: case 0x03: case 0x13:                          // SKMBZ
		{
			// As in SKGBZ, opcode bits 4 and 1 give the bit number: 01, 11, 03 and 13 test bits 0,
			// 1, 2 and 3.
			const uint32_t bit = ((op >> 4) & 1) | (op & 2);
			if (((m_r(s) >> bit) & 1) == 0)
				s->skip = 1;
			break;
		}
		case 0x02: s->a = uint8_t(s->a ^ m_r(s)); break;                     // XOR
		case 0x04: case 0x14: case 0x24: case 0x34:                          // XIS
		{
			const uint8_t v = m_r(s);
			m_w(s, s->a);
			s->a = v;
			// Bd moves first, then the opcode's bits 4 and 5 flip Br. With B = 1f, opcode 24 gives
			// 10 and then 30; Bd has wrapped to 0, so the next instruction is skipped and a loop
			// over a register ends.
			set_bd(s, (s->b & 0xf) + 1);
			s->b ^= uint8_t(op & 0x30);
			if ((s->b & 0xf) == 0)
				s->skip = 1;
			break;
		}
		case 0x05: case 0x15: case 0x25: case 0x35: s->a = m_r(s); s->b ^= uint8_t(op & 0x30); break;   // LD
		case 0x06: case 0x16: case 0x26: case 0x36:                          // X
		{
			const uint8_t v = m_r(s);
			m_w(s, s->a);
			s->a = v;
			s->b ^= uint8_t(op & 0x30);
			break;
		}
		case 0x07: case 0x17: case 0x27: case 0x37:                          // XDS
		{
			const uint8_t v = m_r(s);
			m_w(s, s->a);
			s->a = v;
			// The downward counterpart of XIS: stepping below digit 0 leaves Bd at 15, and that is
			// the skip condition.
			set_bd(s, (s->b & 0xf) - 1);
			s->b ^= uint8_t(op & 0x30);
			if ((s->b & 0xf) == 0xf)
				s->skip = 1;
			break;
		}
		// Subtracts A from RAM by adding the complement, with C = 1 meaning no borrow. A = 3, RAM
		// = 5 and C = 1 give 12 + 5 + 1 = 18, so A is 2, C stays set and the skip is taken.
		case 0x10: add_with_carry(s, (s->a ^ 0xfu) + m_r(s) + s->c); break;  // CASC
		case 0x12:                                                           // XABR
		{
			const uint8_t old = s->a;
			s->a = uint8_t(s->b >> 4);
			// Br is three bits wide in the COP444 class and two otherwise; the surplus bits of A
			// are dropped. In the COP420 class A = b and B = 25 become A = 2 and B = 35.
			s->b = uint8_t(((old << 4) & (s->feature == COP444_FEATURE ? 0x70 : 0x30)) | (s->b & 0xf));
			break;
		}
		case 0x20: if (s->c) s->skip = 1; break;                             // SKC
		case 0x21: if (s->a == m_r(s)) s->skip = 1; break;                   // SKE
		case 0x22: s->c = 1; break;                                          // SC
		case 0x23: op_23(s); break;
		case 0x30: add_with_carry(s, uint32_t(s->a) + m_r(s) + s->c); break; // ASC
		case 0x31: s->a = uint8_t((s->a + m_r(s)) & 0xf); break;             // ADD
		case 0x32: s->c = 0; break;                                          // RC
		case 0x33: op_33(s); break;
		case 0x40: s->a ^= 0xf; break;                                       // COMP
		// Testing consumes the latch, so each wrap of T is seen by only one SKT.
		case 0x41: if (s->skt_latch) { s->skt_latch = 0; s->skip = 1; } break;   // SKT
		case 0x4d: m_w(s, uint8_t(m_r(s) | 1)); break;                       // SMB 0
		case 0x47: m_w(s, uint8_t(m_r(s) | 2)); break;                       // SMB 1
		case 0x46: m_w(s, uint8_t(m_r(s) | 4)); break;                       // SMB 2
		case 0x4b: m_w(s, uint8_t(m_r(s) | 8)); break;                       // SMB 3
		case 0x4c: m_w(s, uint8_t(m_r(s) & ~1)); break;                      // RMB 0
		case 0x45: m_w(s, uint8_t(m_r(s) & ~2)); break;                      // RMB 1
		case 0x42: m_w(s, uint8_t(m_r(s) & ~4)); break;                      // RMB 2
		case 0x43: m_w(s, uint8_t(m_r(s) & ~8)); break;                      // RMB 3
		case 0x44: break;                                                    // NOP
		// The classes with an interrupt bring back the skip that was put aside when it was taken,
		// so the interrupted program still skips the instruction it was about to skip.
		case 0x48: pop(s); if (c420) s->skip = s->last_skip; break;          // RET
		case 0x49: pop(s); s->skip = 1; break;                               // RETSK
		case 0x4a: s->a = uint8_t((s->a + 10) & 0xf); break;                 // ADT
		case 0x4e: s->a = uint8_t(s->b & 0xf); break;                        // CBA
		case 0x4f:                                                           // XAS
		{
			const uint8_t v = s->sio;
			// SIO and A trade places, and C is copied to SKL, which drives the SK output from the
			// next serial step.
			s->sio = s->a;
			s->a = v;
			s->skl = s->c;
			break;
		}
		case 0x50: s->b = uint8_t((s->b & 0x70) | s->a); break;              // CAB
		case 0xbf:                                                           // LQID
			// The table lookup borrows the stack and returns at once. sa and sb come back as they
			// were in the three-level classes, but the deepest level is lost: sc ends up with the
			// old sb, and in the COP410 class sb with the old sa.
			push(s, s->pc);
			s->pc = uint16_t((s->pc & 0x700) | (s->a << 4) | m_r(s));
			s->q = rom(s, s->pc);
			write_q(s);
			pop(s);
			break;
		case 0xff:                                                           // JID
			// The jump is indirect through a table in the same 256-byte block. With pc at 123, A =
			// 4 and RAM = 2, the byte at 142 is read; if it is 5c, execution goes on at 15c.
			s->pc = uint16_t((s->pc & 0x700) | rom(s, (s->pc & 0x700) | (s->a << 4) | m_r(s)));
			break;
		default:
			if (op >= 0x51 && op <= 0x5f)                                    // AISC
			{
				// Skips on overflow but leaves C alone, unlike ASC. A = 12 plus 5 gives A = 1 and
				// a skip.
				const uint32_t sum = s->a + (op & 0xf);
				s->a = uint8_t(sum & 0xf);
				if (sum > 15)
					s->skip = 1;
			}
			else if (op >= 0x60 && op <= 0x6f)                               // JMP, JSR
			{
				// pc still stands on the second byte here, so a JSR must push pc + 1 to return
				// behind the instruction. The bytes 6a 34 call 234.
				const uint16_t target = uint16_t(((op & 7) << 8) | rom(s, s->pc));
				if (op >= 0x68)
					push(s, uint16_t(s->pc + 1));
				s->pc = target;
			}
			else if (op >= 0x70 && op <= 0x7f)                               // STII
			{
				m_w(s, uint8_t(op & 0xf));
				// Bd advances after the store and wraps from 15 to 0 without a skip, so a row of
				// STII fills consecutive digits.
				set_bd(s, (s->b & 0xf) + 1);
			}
			else if (op >= 0x80)                                             // JP, JSRP
				jp(s, op);
			else                                                             // LBI
			{
				// The low four opcode bits hold Bd minus one, so 08-0f reach digits 9 to 15 and
				// then 0: 1e sets B to 1f, and 1f sets it to 10.
				s->b = uint8_t((op & 0x70) | ((op + 1) & 0xf));
				s->skip_lbi = 1;
			}
			break;
	}
}

/* ----- execution ----- */

int32_t cop400_execute(running_device *device, int32_t cycles)
{
	cop400_state *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	const bool cko_halt = s->interface_record != nullptr && s->interface_record->cko_use == COP400_CKO_HALT_IO_PORT;
	if (!s->started)
	{
		// the peripherals' first step is at time 0
		s->started = 1;
		peripheral_step(s);
	}
	// The last instruction may overrun the slice. icount then goes negative and the return value
	// reports the overrun: asked for 10 with two cycles spent on the last remaining one, it
	// returns 11.
	s->icount = cycles;
	while (s->icount > 0)
	{
		int32_t spent;
		s->prevpc = s->pc;
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->pc);
		// In this configuration the pin sets the halt state afresh on every pass, so its level
		// both stops and restarts the core.
		if (cko_halt)
			s->halt = port_r(s, COP400_PORT_CKO) & 1;
		if (s->halt)
			spent = 1;
		else
		{
			const uint32_t op = rom(s, s->pc);
			// Of several LBI in a row only the first takes effect. The flag stays set while they
			// are stepped over, and the first other instruction clears it, so a program can enter
			// the row at different points to choose B.
			if (s->skip_lbi && (is_lbi(op) || (op == 0x33 && is_lbi_33(s->feature, rom(s, s->pc + 1)))))
			{
				spent = opcode_cycles(s->feature, op);
				s->pc = uint16_t(s->pc + instruction_length(s->feature, op));
			}
			else
			{
				s->skip_lbi = 0;
				s->pc++;
				execute_op(s, op);
				spent = opcode_cycles(s->feature, op);
				// Three things must hold: EN bit 1 enables the interrupt, IN1 has latched a
				// falling edge, and the next instruction is not a jump. It is tested only after an
				// instruction has been executed, not on a halted pass or a passed-over LBI.
				if ((s->en & 0x02) && (s->in_latch & 0x02) && !is_jump(s->feature, rom(s, s->pc)))
				{
					// taken before the next instruction; before a jump it waits
					s->last_skip = s->skip;
					// The pending skip was saved for RET. Left set, it would be applied to the
					// first instruction of the handler below.
					s->skip = 0;
					push(s, s->pc);
					// Further interrupts stay off until the program sets EN bit 1 again with LEI.
					s->en &= uint8_t(~0x02);
					s->pc = 0x0ff;
					s->in_latch &= uint8_t(~0x02);
				}
				if (s->skip)
				{
					// A skipped instruction still costs time and must be passed whole. Over a JMP
					// pc moves two bytes for two cycles; LQID and JID, two cycles when run, cost
					// one when skipped.
					const uint32_t next = rom(s, s->pc);
					spent += (next == 0xbf || next == 0xff) ? 1 : opcode_cycles(s->feature, next);
					s->pc = uint16_t(s->pc + instruction_length(s->feature, next));
					s->skip = 0;
				}
			}
		}
		s->icount -= spent;
		advance(s, spent);
	}
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void common_init(running_device *device, const cop400_type &type)
{
	cop400_state *s = get_safe_token(device);
	s->device = device;
	s->interface_record = static_cast<const cop400_interface *>(device->baseconfig->static_config);
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->data = device_get_space(device, ADDRESS_SPACE_DATA);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
	s->g_pins = type.g_pins;
	s->d_pins = type.d_pins;
	s->in_pins = type.in_pins;
	s->feature = type.feature;
	s->has_timer = type.timer;
	s->has_latches = type.latches;
	// The interface record is optional here: without one the MICROBUS is off and the divider is
	// 16.
	s->microbus = s->interface_record != nullptr && s->interface_record->microbus_enable == COP400_MICROBUS_ENABLED;
	s->divider = s->interface_record != nullptr && s->interface_record->cki_divider > 0
	                 ? uint32_t(s->interface_record->cki_divider) : 16;
	s->state_table.baseptr = s;
	s->state_table.subtypemask = type.feature;
	s->state_table.entrycount = sizeof(cop400_state_entries) / sizeof(cop400_state_entries[0]);
	s->state_table.entrylist = cop400_state_entries;

// The rows hold offsets into the state and no pointers, so one static table serves all devices. A
// new state field that outlives an instruction needs a row of its own.
#define COP400_SAVE(field) { "cpustate->" #field, offsetof(cop400_state, field), sizeof(s->field), 1 }
	// clang-format off
	static const cpu_save_row rows[] = {
		COP400_SAVE(pc), COP400_SAVE(prevpc), COP400_SAVE(n), COP400_SAVE(sa), COP400_SAVE(sb), COP400_SAVE(sc),
		COP400_SAVE(a), COP400_SAVE(b), COP400_SAVE(c), COP400_SAVE(g), COP400_SAVE(h), COP400_SAVE(q),
		COP400_SAVE(r), COP400_SAVE(en), COP400_SAVE(sio), COP400_SAVE(skl), COP400_SAVE(t), COP400_SAVE(skip),
		COP400_SAVE(skip_lbi), COP400_SAVE(skt_latch), COP400_SAVE(si), COP400_SAVE(last_skip),
		{ "cpustate->in", offsetof(cop400_state, in), 1, 4 }, COP400_SAVE(microbus_int), COP400_SAVE(halt),
		COP400_SAVE(idle),
		// where the peripherals stand between their steps
		COP400_SAVE(clocks), COP400_SAVE(steps), COP400_SAVE(started),
	};
	// clang-format on
#undef COP400_SAVE
	cpu_core_register_save(device, s, rows);
	// the clocks left over are always below one step: advance() loops over them
	cpu_core_require_index(device, s->clocks, 16, "peripheral clock count");
}

template<const cop400_type &Type>
void cop400_init(running_device *device, cpu_irq_callback)
{
	// The part is a template argument, so each one gets an init function with the plain signature
	// that cop400_get_info hands out. The callback is ignored, as the interrupt comes from the IN1
	// latch.
	common_init(device, Type);
}

void cop400_reset(running_device *device)
{
	cop400_state *s = get_safe_token(device);
	// Clearing the record lets each opcode page report its first undefined opcode again after the
	// reset.
	s->logged = log_once{};
	s->pc = 0;
	s->a = 0;
	s->b = 0;
	s->c = 0;
	port_w(s, COP400_PORT_D, 0);
	s->en = 0;
	// With the MICROBUS on, G0 keeps showing the handshake flag through a reset instead of
	// dropping to 0.
	s->g = s->microbus ? uint8_t(s->microbus_int) : 0;
	port_w(s, COP400_PORT_G, uint8_t(s->g & s->g_pins));
	s->skl = 1;
	s->t = 0;
	// The latch starts set, so the first SKT after a reset skips even though T has not wrapped
	// yet.
	s->skt_latch = 1;
	s->halt = 0;
	s->idle = 0;
}

void cop400_set_info(running_device *, uint32_t, cpuinfo *) {}

template<const cop400_type &Type>
int cop400_validity_check(const game_driver *driver, const void *config)
{
	const cop400_interface *intf = static_cast<const cop400_interface *>(config);
	// Stricter than common_init: a missing record is an error here, as is a divider of zero or
	// less, or the MICROBUS on a part that does not allow it.
	if (intf == nullptr || intf->cki_divider <= 0 || (!Type.microbus_allowed && intf->microbus_enable == COP400_MICROBUS_ENABLED))
	{
		channel_printf_error("%s: %s has an invalid CPU configuration\n", driver->source_file, driver->name);
		return 1;
	}
	return 0;
}

void cop400_get_info(const cop400_type &type, const device_config *device, running_device *running, uint32_t state,
                     cpuinfo *info, const cpu_core_facts &facts, genf init, genf validity)
{
	// Queries can arrive before the device has its state. Those that need it then leave info
	// untouched, while the rest are answered from the type and the configuration.
	cop400_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case DEVICE_INFO_INTERNAL_MAP_0:
			// Parts without internal ROM report no map, so their program space has to be supplied
			// from outside.
			info->p = !type.internal_rom ? nullptr
			          : const_cast<addrmap_token *>(type.program_bits == 9 ? rom_512 : type.program_bits == 10 ? rom_1k : rom_2k);
			break;
		case DEVICE_INFO_INTERNAL_MAP_1:
			info->p = const_cast<addrmap_token *>(type.data_bits == 5 ? ram_32 : type.data_bits == 6 ? ram_64 : ram_128);
			break;

		case CPUINFO_CLOCK_DIVIDER:
		{
			const cop400_interface *intf =
				device != nullptr ? static_cast<const cop400_interface *>(device->static_config) : nullptr;
			info->i = intf != nullptr ? intf->cki_divider : 16;
			break;
		}

		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_PTR_STATE_TABLE:         if (s != nullptr) info->p = &s->state_table; break;

		case CPUINFO_FCT_SET_INFO:       info->f = reinterpret_cast<genf>(cop400_set_info); break;
		case CPUINFO_FCT_INIT:           info->f = init; break;
		case CPUINFO_FCT_RESET:          info->f = reinterpret_cast<genf>(cop400_reset); break;
		case CPUINFO_FCT_EXECUTE:        info->f = reinterpret_cast<genf>(cop400_execute); break;
		case CPUINFO_FCT_VALIDITY_CHECK: info->f = validity; break;
		case CPUINFO_FCT_DISASSEMBLE:
			info->f = reinterpret_cast<genf>(type.feature == COP410_FEATURE ? cop410_dasm
			                                 : type.feature == COP420_FEATURE ? cop420_dasm : cop444_dasm);
			break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
			{
				char *p = info->s;
				*p++ = s->c ? 'C' : '.';
				*p++ = s->skl ? 'S' : '.';
				// The COP410 class has no SKT, so its string has two characters and the others
				// three, such as "C.T" for C set, SKL clear and the latch set.
				if (type.feature != COP410_FEATURE)
					*p++ = s->skt_latch ? 'T' : '.';
				*p = 0;
			}
			break;

		default: cpu_core_default_info(facts, state, info); break;
	}
}

// The facts that differ between parts are the two address widths and the name; evaluating this at
// compile time lets each entry point keep its own constant copy.
constexpr cpu_core_facts make_facts(const cop400_type &type)
{
	return {
		ENDIANNESS_LITTLE,
		{ { 8, type.program_bits, 0 }, { 8, type.data_bits, 0 }, { 8, 9, 0 }, {} },
		sizeof(cop400_state),
		0, 0,               // input lines, default IRQ vector
		1, 16,              // clock multiplier, divider (answered from the configuration)
		1, 2, 1, 2,         // instruction bytes, cycles
		type.name, "National Semiconductor COPS", "1.0", "src/emu/cpu/cop400/cop400.cpp",
		"COP400 core of the drux project, written from the published instruction set",
	};
}

} // anonymous namespace

// Expands to one public entry point per part. The id is pasted onto type_ to find the record, so a
// part added to COP400_TYPES needs a type_ constant of the same name above.
#define COP400_DEFINE(id) \
	void id##_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info) \
	{ \
		static constexpr cpu_core_facts facts = make_facts(type_##id); \
		cop400_get_info(type_##id, device, running, state, info, facts, \
		                reinterpret_cast<genf>(cop400_init<type_##id>), \
		                reinterpret_cast<genf>(cop400_validity_check<type_##id>)); \
	}
COP400_TYPES(COP400_DEFINE)
#undef COP400_DEFINE
