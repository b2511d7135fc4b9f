// m68ktest.cpp - the machines of m68ktest.h.
#include "m68ktest.h"

#include "emu/addrmap.h"
#include "emu/mconfig.h"
#include "tempdir.h"

#include <cstdio>
#include <cstring>

// Static because the window handlers are plain functions with no pointer to a machine. All
// machines share this log, and constructing one empties it, so a test reads the log of its first
// machine before it builds a second.
std::vector<m68k_access> m68k_machine::s_accesses;
int32_t m68k_machine::s_vector = -1;
int m68k_machine::s_acks = 0;

// GoogleTest prints the entries of a failed comparison through this operator. The longest text, a
// write, has 43 characters, so it fits the buffer with its terminator.
std::ostream &operator<<(std::ostream &out, const m68k_access &a)
{
	char text[64];
	std::snprintf(text, sizeof(text), "%s %08X mask %08X value %08X", a.write ? "write" : "read", a.address, a.mask,
	              a.value);
	return out << text;
}

namespace {

// The pattern is cut to the bus width and then to the selected lanes: a 16-bit read with mask 00FF
// logs and returns 00A5. Lanes outside the mask read as 0.
template<class T>
T record_r(offs_t byteaddress, T mask)
{
	m68k_machine::s_accesses.push_back({ false, byteaddress, uint32_t(mask), uint32_t(T(0xa5a5a5a5u) & mask) });
	return T(T(0xa5a5a5a5u) & mask);
}

// The data is masked before it is logged, so the expected lists hold 0 in lanes that were not
// written. Nothing is stored: a read after a write still gives the A5 pattern.
template<class T>
void record_w(offs_t byteaddress, T data, T mask)
{
	m68k_machine::s_accesses.push_back({ true, byteaddress, uint32_t(mask), uint32_t(data & mask) });
}

// The windows' handlers get the offset in bus words from the window's start.
uint8_t low8_r(address_space *, offs_t o) { return record_r<uint8_t>(0x200000 + o, 0xff); }
void low8_w(address_space *, offs_t o, uint8_t d) { record_w<uint8_t>(0x200000 + o, d, 0xff); }
uint8_t top8_r(address_space *, offs_t o) { return record_r<uint8_t>(0x3fff00 + o, 0xff); }
void top8_w(address_space *, offs_t o, uint8_t d) { record_w<uint8_t>(0x3fff00 + o, d, 0xff); }
// The logged address is that of the bus word, and the byte within it shows in the mask alone: a
// byte read at 200011 comes as o = 8 and is logged as 200010 with mask 00FF.
uint16_t low16_r(address_space *, offs_t o, uint16_t m) { return record_r<uint16_t>(0x200000 + 2 * o, m); }
void low16_w(address_space *, offs_t o, uint16_t d, uint16_t m) { record_w<uint16_t>(0x200000 + 2 * o, d, m); }
uint16_t top16_r(address_space *, offs_t o, uint16_t m) { return record_r<uint16_t>(0xffff00 + 2 * o, m); }
void top16_w(address_space *, offs_t o, uint16_t d, uint16_t m) { record_w<uint16_t>(0xffff00 + 2 * o, d, m); }
uint32_t low32_r(address_space *, offs_t o, uint32_t m) { return record_r<uint32_t>(0x200000 + 4 * o, m); }
void low32_w(address_space *, offs_t o, uint32_t d, uint32_t m) { record_w<uint32_t>(0x200000 + 4 * o, d, m); }
uint32_t top32_r(address_space *, offs_t o, uint32_t m) { return record_r<uint32_t>(0xffff00 + 4 * o, m); }
void top32_w(address_space *, offs_t o, uint32_t d, uint32_t m) { record_w<uint32_t>(0xffff00 + 4 * o, d, m); }

// clang-format off
// the 68008's 22 address bits: 0xFFFF01 is 0x3FFF01 there
ADDRESS_MAP_START(map8, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000000, 0x0fffff) AM_RAM
	AM_RANGE(0x200000, 0x2000ff) AM_READWRITE(low8_r, low8_w)
	AM_RANGE(0x3f8000, 0x3ffeff) AM_RAM
	AM_RANGE(0x3fff00, 0x3fffff) AM_READWRITE(top8_r, top8_w)
ADDRESS_MAP_END
ADDRESS_MAP_START(map16, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x0fffff) AM_RAM
	AM_RANGE(0x200000, 0x2000ff) AM_READWRITE(low16_r, low16_w)
	AM_RANGE(0xff8000, 0xfffeff) AM_RAM
	AM_RANGE(0xffff00, 0xffffff) AM_READWRITE(top16_r, top16_w)
ADDRESS_MAP_END
ADDRESS_MAP_START(map16_wide, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x0fffff) AM_RAM
	AM_RANGE(0x200000, 0x2000ff) AM_READWRITE(low16_r, low16_w)
	AM_RANGE(0xffff00, 0xffffff) AM_READWRITE(top16_r, top16_w)
	AM_RANGE(0xffff8000, 0xffffffff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(map32_24, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x000000, 0x0fffff) AM_RAM
	AM_RANGE(0x200000, 0x2000ff) AM_READWRITE(low32_r, low32_w)
	AM_RANGE(0xff8000, 0xfffeff) AM_RAM
	AM_RANGE(0xffff00, 0xffffff) AM_READWRITE(top32_r, top32_w)
ADDRESS_MAP_END
ADDRESS_MAP_START(map32, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x000000, 0x0fffff) AM_RAM
	AM_RANGE(0x200000, 0x2000ff) AM_READWRITE(low32_r, low32_w)
	AM_RANGE(0xffff00, 0xffffff) AM_READWRITE(top32_r, top32_w)
	AM_RANGE(0xffff8000, 0xffffffff) AM_RAM
ADDRESS_MAP_END

#define M68KTEST_MACHINE(name, get_info, map) \
	MCONFIG_START(name##_config) \
		MCONFIG_CPU_ADD("maincpu", get_info, 8000000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
	MCONFIG_END \
	constexpr game_driver name##_driver = make_test_driver(#name, name##_config);
M68KTEST_MACHINE(t68000, m68000_get_info, map16)
M68KTEST_MACHINE(t68008, m68008_get_info, map8)
M68KTEST_MACHINE(t68010, m68010_get_info, map16)
M68KTEST_MACHINE(t68ec020, m68ec020_get_info, map32_24)
M68KTEST_MACHINE(t68020, m68020_get_info, map32)
M68KTEST_MACHINE(t68020pmmu, m68020pmmu_get_info, map32)
M68KTEST_MACHINE(t68ec030, m68ec030_get_info, map32)
M68KTEST_MACHINE(t68030, m68030_get_info, map32)
M68KTEST_MACHINE(t68ec040, m68ec040_get_info, map32)
M68KTEST_MACHINE(t68lc040, m68lc040_get_info, map32)
M68KTEST_MACHINE(t68040, m68040_get_info, map32)
M68KTEST_MACHINE(tscc68070, scc68070_get_info, map16_wide)
#undef M68KTEST_MACHINE
// clang-format on

int32_t acknowledge(running_device *, int32_t)
{
	// Counted before the answer is known to be usable, so a request whose vector the core then
	// drops is still seen by acks().
	m68k_machine::s_acks++;
	return m68k_machine::s_vector;
}

} // anonymous namespace

const std::vector<m68k_variant_case> &m68k_variants()
{
	// Built on the first call and kept for the whole run, so references handed out by m68k_variant
	// stay valid.
	static const std::vector<m68k_variant_case> variants = {
		{ "68000", &t68000_driver, m68000_get_info, 0 },
		{ "68008", &t68008_driver, m68008_get_info, 0 },
		{ "68010", &t68010_driver, m68010_get_info, 1 },
		{ "68EC020", &t68ec020_driver, m68ec020_get_info, 2 },
		{ "68020", &t68020_driver, m68020_get_info, 2 },
		{ "68020, 68851", &t68020pmmu_driver, m68020pmmu_get_info, 2 },
		{ "68EC030", &t68ec030_driver, m68ec030_get_info, 3 },
		{ "68030", &t68030_driver, m68030_get_info, 3 },
		{ "68EC040", &t68ec040_driver, m68ec040_get_info, 4 },
		{ "68LC040", &t68lc040_driver, m68lc040_get_info, 4 },
		{ "68040", &t68040_driver, m68040_get_info, 4 },
		{ "SCC68070", &tscc68070_driver, scc68070_get_info, 1 },
	};
	return variants;
}

// An unknown name fails the test without ending it. The first entry, the 68000, is returned then
// so that the caller still has a valid reference.
const m68k_variant_case &m68k_variant(const char *name)
{
	for (const m68k_variant_case &v : m68k_variants())
		if (std::string(v.name) == name)
			return v;
	ADD_FAILURE() << "no variant " << name;
	return m68k_variants().front();
}

// The core is started and reset before its state is touched. The interrupt acknowledge is then
// replaced and the pending reset cycles are zeroed; otherwise the first step would spend itself on
// those cycles and run no instruction.
m68k_machine::m68k_machine(const char *variant)
{
	s_accesses.clear();
	s_vector = -1;
	s_acks = 0;
	// The harness owns the machine, so cpu, program and m may be used no longer than this object
	// lives.
	m_harness = std::make_unique<test_machine>(m68k_variant(variant).driver);
	m_harness->capture_log();
	m_harness->start_core().reset();
	cpu = m_harness->device("maincpu");
	program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	m = static_cast<m68k_state *>(cpu_get_context(cpu));
	m->int_ack_callback = acknowledge;
	m->pending_reset_cycles = 0;
	// Cleared a second time to drop whatever start and reset may have logged.
	s_accesses.clear();
}

m68k_machine::~m68k_machine() = default;

// Words go through poke16, which writes the high byte first, so the same list works on 8, 16 and
// 32-bit buses.
void m68k_machine::load(uint32_t address, const std::vector<uint16_t> &words)
{
	for (uint16_t w : words)
	{
		poke16(address, w);
		address += 2;
	}
}

// SR, D0-D7 and A0-A6 keep their values, so they may be set before or after this call. A7 is
// overwritten: a test that needs another stack sets it afterwards. The log is emptied so that it
// holds the accesses of the run alone.
void m68k_machine::code(const std::vector<uint16_t> &words, uint32_t address)
{
	load(address, words);
	m->pc = address;
	m->dar[15] = 0x8000;
	s_accesses.clear();
}

// Starts at 2 because vectors 0 and 1 hold the reset's stack pointer and PC. Vector 3, for
// example, is the long at 0Ch and points at 3030h, which vector_of turns back into 3.
void m68k_machine::vectors()
{
	for (uint32_t n = 2; n < 64; n++)
	{
		poke32(4 * n, 0x3000 + 16 * n);
		poke16(0x3000 + 16 * n, 0x60fe);
	}
}

// Returns the cycles used, which can exceed the request because an instruction is not cut short.
int32_t m68k_machine::execute(int32_t cycles)
{
	return (*cpu_get_class_data(cpu)->execute)(cpu, cycles);
}

// A new machine for each case keeps registers and memory of one case out of the next.
void m68k_run_cases(const char *variant, const std::vector<m68k_run_case> &cases)
{
	for (const m68k_run_case &c : cases)
	{
		m68k_machine t(variant);
		t.vectors();
		t.code(c.code);
		// Supervisor mode, trace off and interrupt mask 7, with X N Z V C from the case.
		t.set_sr(0x2700 | c.ccr);
		t.m->dar[0] = c.d0;
		t.m->dar[1] = c.d1;
		t.step();
		EXPECT_EQ(t.m->dar[0], c.want_d0) << variant << ": " << c.what;
		EXPECT_EQ(t.m->dar[1], c.want_d1) << variant << ": " << c.what;
		EXPECT_EQ(t.sr() & 0x1f, c.want_ccr) << variant << ": " << c.what;
	}
}

struct m68k_state_directory::impl
{
	// Declared before the options, so the directory is created first and removed last.
	temp_dir       dir{ "m68kstate" };
	scoped_options options{ state_options() };

	static const option_entry *state_options()
	{
		// clang-format off
		static const option_entry entries[] = {
			{ "state_directory", "", 0, "" },
			{ nullptr }
		};
		// clang-format on
		return entries;
	}
};

// An x87 long double holds a 64-bit significand and then 16 bits of sign and exponent, both
// little-endian; the host's padding after these ten bytes is ignored. The 68000 family puts sign
// and exponent in the upper half of the first long. 1.0 gives 3FFF0000, 80000000, 00000000.
void m68k_x87_longs(long double v, uint32_t (&l)[3])
{
	unsigned char b[sizeof v] = {};
	std::memcpy(b, &v, sizeof v);
	uint64_t significand;
	uint16_t se;
	std::memcpy(&significand, b, 8);
	std::memcpy(&se, b + 8, 2);
	l[0] = uint32_t(se) << 16;
	l[1] = uint32_t(significand >> 32);
	l[2] = uint32_t(significand);
}

// The option gets its value here because the path is known once the temporary directory exists.
m68k_state_directory::m68k_state_directory() : m_impl(std::make_unique<impl>())
{
	m_impl->options.set("state_directory", m_impl->dir.path());
}

// Defined here, where impl is a complete type, as unique_ptr needs for deleting it.
m68k_state_directory::~m68k_state_directory() = default;

bool m68k_state_directory::ok() const
{
	return m_impl->dir.ok();
}

