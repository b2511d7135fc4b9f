// mips3com.cpp - MIPS III/IV core: state, reset, COP0, TLB and information.
#include "mips3com.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/mips/mips3dasm.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

// Backs the queries that mips3com_get_info does not answer itself; the byte order given here gives
// way to the state's own setting when there is a state.
const cpu_core_facts mips3_facts = {
	ENDIANNESS_BIG,
	{ { 32, 32, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } },
	0, 6, 0, 1, 1, 4, 4, 1, 40,
	"MIPS III", "MIPS III", "3.0", __FILE__, "MIPS III/IV common code, the DRUX developers",
};

// Element sizes and counts are written by hand, so a field whose type or length changes needs its
// row changed too. The TLB is absent because mips3com_init registers it entry by entry.
#define MIPS_ROW(name, field, size, count) { "mips->" name, offsetof(mips3_state, field), size, count }
const cpu_save_row save_rows[] = {
	MIPS_ROW("pc", pc, 4, 1),
	MIPS_ROW("r", r, 8, 35),
	MIPS_ROW("cpr[0]", cpr, 8, 96),
	MIPS_ROW("ccr[0]", ccr, 8, 96),
	MIPS_ROW("llbit", llbit, 4, 1),
	MIPS_ROW("count_zero_time", count_zero_time, 8, 1),
};
#undef MIPS_ROW

// PRId by flavor; 0 where no model uses the number.
constexpr uint32_t flavor_prid[9] = { 0, 0x0b00, 0x2000, 0x2000, 0x2100, 0, 0x2300, 0x2300, 0x2700 };

uint64_t &cop0(mips3_state *mips, int reg) { return mips->cpr[0][reg]; }

// count_zero_time is the cycle total at which Count stood at zero, so the running Count is derived
// from the clock and not stored.
uint64_t cycles_since_count_zero(mips3_state *mips)
{
	return cpu_cycles_total(mips->device) - mips->count_zero_time;
}

// Config's cache-size code: 4 KB or less is 0, each doubling one more, at most 7.
uint32_t cache_code(uint32_t bytes)
{
	uint32_t code = 0;
	// A 16 KB cache, 0x4000, passes sizes 0x1000 and 0x2000 and gives 2.
	for (uint32_t size = 0x1000; code < 7 && bytes > size; size <<= 1)
		code++;
	return code;
}

// Builds the value reset puts in Config. The VR4300 gets a fixed word, so the cache sizes and the
// system clock count for the other flavors only; byte order applies to both.
uint32_t config_value(const mips3_state *mips)
{
	uint32_t config;
	if (mips->flavor == MIPS3_TYPE_VR4300)
		config = 0x00006460;
	else
	{
		config = 0x00026030 | (cache_code(mips->icache_size) << 9) | (cache_code(mips->dcache_size) << 6);
		// A system clock of zero, as when the device has no static configuration, leaves the ratio
		// field clear and avoids dividing by zero.
		if (mips->system_clock != 0)
		{
			uint32_t ratio = mips->cpu_clock / mips->system_clock;
			// A ratio that is not whole is stored doubled, with bit 31 set: 150 MHz over 100 MHz
			// gives 3, and the field holds 3 - 2 = 1.
			if (mips->cpu_clock % mips->system_clock != 0)
			{
				ratio = uint32_t(mips->cpu_clock * 2) / mips->system_clock;
				config |= 0x80000000;
			}
			// The field is the ratio less 2, capped at 6; a ratio below 2 leaves it zero.
			if (ratio >= 2)
				config |= ((ratio < 8 ? ratio : 8) - 2) << 28;
		}
	}
	if (mips->bigendian)
		config |= 0x8000;
	return config;
}

// Loads a slot with zero pages, so that it maps nothing.
void empty_slot(mips3_state *mips, int slot) { vtlb_load_fixed(mips->vtlb, slot, 0, 0, 0); }

// kseg0 and kseg1, in the two slots after the TLB's.
void map_ksegs(mips3_state *mips)
{
	// Entry i owns slots 2i and 2i + 1, one for each half of its page pair, which makes 2 *
	// tlbentries the first free slot. Each kseg covers 0x20000 pages of 4 KB, 512 MB, and both
	// start at physical address 0.
	const int kseg = 2 * mips->tlbentries;
	const vtlb_entry kernel_rwx = VTLB_READ_ALLOWED | VTLB_WRITE_ALLOWED | VTLB_FETCH_ALLOWED | VTLB_FLAG_VALID;
	vtlb_load_fixed(mips->vtlb, kseg, 0x20000, 0x80000000, kernel_rwx);
	vtlb_load_fixed(mips->vtlb, kseg + 1, 0x20000, 0xa0000000, kernel_rwx);
}

// Both halves must carry the bit; one alone leaves the entry tied to its address space.
bool is_global(const mips3_tlb_entry &entry) { return (entry.entry_lo[0] & entry.entry_lo[1] & TLB_GLOBAL) != 0; }

// Copies the COP0 registers into an entry and refreshes its two slots at once, so the mirror never
// lags behind a write. An index past the last entry is ignored.
void write_tlb_entry(mips3_state *mips, uint32_t index)
{
	if (index >= mips->tlbentries)
		return;
	mips3_tlb_entry &entry = mips->tlb[index];
	const uint64_t mask = cop0(mips, COP0_PageMask);
	entry.page_mask = mask;
	// Clearing the page-number bits under the mask aligns the entry to its page size: a mask of
	// 0x6000 clears bits 13 and 14. mips3_state_check refuses a loaded state that breaks this.
	entry.entry_hi = cop0(mips, COP0_EntryHi) & ~(mask & 0x01ffe000);
	entry.entry_lo[0] = cop0(mips, COP0_EntryLo0);
	entry.entry_lo[1] = cop0(mips, COP0_EntryLo1);
	mips3com_map_tlb_entry(mips, int(index));
}

TIMER_CALLBACK(compare_int_callback)
{
	(void)machine;
	(void)param;
	cpu_queue_input_line(static_cast<running_device *>(ptr), 5, ASSERT_LINE);
}

/* ----- register table ----- */

const char *const gpr_format[32] = {
	"$zero: %08X%08X", "  $at: %08X%08X", "  $v0: %08X%08X", "  $v1: %08X%08X", "  $a0: %08X%08X",
	"  $a1: %08X%08X", "  $a2: %08X%08X", "  $a3: %08X%08X", "  $t0: %08X%08X", "  $t1: %08X%08X",
	"  $t2:%08X%08X",  "  $t3:%08X%08X",  "  $t4:%08X%08X",  "  $t5:%08X%08X",  "  $t6:%08X%08X",
	"  $t7:%08X%08X",  "  $s0:%08X%08X",  "  $s1:%08X%08X",  "  $s2:%08X%08X",  "  $s3:%08X%08X",
	"  $s4:%08X%08X",  "  $s5:%08X%08X",  "  $s6:%08X%08X",  "  $s7:%08X%08X",  "  $t8:%08X%08X",
	"  $t9:%08X%08X",  "  $k0:%08X%08X",  "  $k1:%08X%08X",  "  $gp:%08X%08X",  "  $sp:%08X%08X",
	"  $fp:%08X%08X",  "  $ra:%08X%08X",
};

// The COP0 register behind a register-table index, or -1.
int cop0_of(uint32_t index)
{
	switch (index)
	{
		case MIPS3_SR:       return COP0_Status;
		case MIPS3_EPC:      return COP0_EPC;
		case MIPS3_CAUSE:    return COP0_Cause;
		case MIPS3_COUNT:    return COP0_Count;
		case MIPS3_COMPARE:  return COP0_Compare;
		case MIPS3_INDEX:    return COP0_Index;
		case MIPS3_RANDOM:   return COP0_Random;
		case MIPS3_ENTRYHI:  return COP0_EntryHi;
		case MIPS3_ENTRYLO0: return COP0_EntryLo0;
		case MIPS3_ENTRYLO1: return COP0_EntryLo1;
		case MIPS3_PAGEMASK: return COP0_PageMask;
		case MIPS3_WIRED:    return COP0_Wired;
		case MIPS3_BADVADDR: return COP0_BadVAddr;
	}
	return -1;
}

// The value read through the integer register codes; false where none is answered.
bool register_value(mips3_state *mips, uint32_t index, uint64_t &value)
{
	// MIPS3_COUNT is tested before the general COP0 case because the stored Count is not advanced
	// as cycles pass. On a false return the value is left as it was, so callers need their own
	// default.
	if (index >= MIPS3_R0 && index < MIPS3_R0 + 32)
		value = mips->r[index - MIPS3_R0];
	else if (index == MIPS3_PC || index == REG_GENPC)
		value = mips->pc;
	else if (index == REG_GENSP)
		value = mips->r[29];
	else if (index == MIPS3_HI)
		value = mips->r[MIPS3_HI_INDEX];
	else if (index == MIPS3_LO)
		value = mips->r[MIPS3_LO_INDEX];
	else if (index == MIPS3_COUNT)
		value = mips3com_count(mips);
	else if (cop0_of(index) >= 0)
		value = cop0(mips, cop0_of(index));
	else
		return false;
	return true;
}

// Register 0 is left out by the strict lower bound, so it cannot be changed from here.
// Floating-point codes come three to a register, and just the first of each three, the raw 64-bit
// form, accepts a write.
void set_register(mips3_state *mips, uint32_t index, uint64_t value)
{
	if (index > MIPS3_R0 && index < MIPS3_R0 + 32)
		mips->r[index - MIPS3_R0] = value;
	else if (index >= MIPS3_FPR0 && index < MIPS3_CCR31 && (index - MIPS3_FPR0) % 3 == 0)
		mips->cpr[1][(index - MIPS3_FPR0) / 3] = value;
	else if (index == MIPS3_PC || index == REG_GENPC)
		mips->pc = uint32_t(value);
	else if (index == REG_GENSP)
		mips->r[29] = value;
	else if (index == MIPS3_HI)
		mips->r[MIPS3_HI_INDEX] = value;
	else if (index == MIPS3_LO)
		mips->r[MIPS3_LO_INDEX] = value;
	else if (cop0_of(index) >= 0)
		cop0(mips, cop0_of(index)) = value;
}

void register_text(mips3_state *mips, uint32_t index, char *s)
{
	const size_t n = DEVICE_INFO_STRING_SIZE;
	// The formats print a 64-bit register as two 32-bit halves.
	auto hi = [](uint64_t v) { return unsigned(v >> 32); };
	auto lo = [](uint64_t v) { return unsigned(v); };
	if (index >= MIPS3_R0 && index < MIPS3_R0 + 32)
	{
		const uint64_t v = mips->r[index - MIPS3_R0];
		std::snprintf(s, n, gpr_format[index - MIPS3_R0], hi(v), lo(v));
		return;
	}
	if (index >= MIPS3_FPR0 && index < MIPS3_CCR31)
	{
		// The codes run in threes, raw, single and double: an offset of 7 is register 2 in its
		// single form, labelled FPS2.
		const unsigned f = (index - MIPS3_FPR0) / 3;
		const uint64_t v = mips->cpr[1][f];
		static const char *const labels[3] = { "FPR", "FPS", "FPD" };
		char label[8];
		std::snprintf(label, sizeof(label), "%s%u:", labels[(index - MIPS3_FPR0) % 3], f);
		switch ((index - MIPS3_FPR0) % 3)
		{
			case 0: std::snprintf(s, n, "%-6s%08X%08X", label, hi(v), lo(v)); break;
			case 1:
			{
				// The single form reads the low 32 bits of the register, copied bit for bit, not
				// converted from the double.
				const uint32_t bits = uint32_t(v);
				float single;
				std::memcpy(&single, &bits, sizeof(single));
				std::snprintf(s, n, "%-6s!%16g", label, double(single));
				break;
			}
			default:
			{
				double dbl;
				std::memcpy(&dbl, &v, sizeof(dbl));
				std::snprintf(s, n, "%-6s!%16g", label, dbl);
				break;
			}
		}
		return;
	}
	// Codes that register_value does not answer would print zero.
	uint64_t v = 0;
	if (index == MIPS3_CCR31)
		v = mips->ccr[1][31];
	else
		register_value(mips, index, v);
	switch (index)
	{
		case MIPS3_PC:       std::snprintf(s, n, "PC: %08X", lo(v)); break;
		case MIPS3_HI:       std::snprintf(s, n, "HI: %08X%08X", hi(v), lo(v)); break;
		case MIPS3_LO:       std::snprintf(s, n, "LO: %08X%08X", hi(v), lo(v)); break;
		case MIPS3_CCR31:    std::snprintf(s, n, "CCR31:%08X", lo(v)); break;
		case MIPS3_SR:       std::snprintf(s, n, "SR: %08X", lo(v)); break;
		case MIPS3_EPC:      std::snprintf(s, n, "EPC:%08X", lo(v)); break;
		case MIPS3_CAUSE:    std::snprintf(s, n, "Cause:%08X", lo(v)); break;
		case MIPS3_COUNT:    std::snprintf(s, n, "Count:%08X", lo(v)); break;
		case MIPS3_COMPARE:  std::snprintf(s, n, "Compare:%08X", lo(v)); break;
		case MIPS3_INDEX:    std::snprintf(s, n, "Index:%08X", lo(v)); break;
		case MIPS3_RANDOM:   std::snprintf(s, n, "Random:%08X", lo(v)); break;
		case MIPS3_ENTRYHI:  std::snprintf(s, n, "EntryHi:%08X%08X", hi(v), lo(v)); break;
		case MIPS3_ENTRYLO0: std::snprintf(s, n, "EntryLo0:%08X%08X", hi(v), lo(v)); break;
		case MIPS3_ENTRYLO1: std::snprintf(s, n, "EntryLo1:%08X%08X", hi(v), lo(v)); break;
		case MIPS3_PAGEMASK: std::snprintf(s, n, "PageMask:%08X%08X", hi(v), lo(v)); break;
		case MIPS3_WIRED:    std::snprintf(s, n, "Wired:%08X", lo(v)); break;
		case MIPS3_BADVADDR: std::snprintf(s, n, "BadVAddr:%08X", lo(v)); break;
	}
}

// Instructions are words: a program counter off a word the core never sets
// (one loaded so kept the recompiler fetching the same word, the run still).
void mips3_state_check(running_machine *machine, void *param)
{
	const mips3_state *mips = static_cast<const mips3_state *>(param);
	if (mips->pc & 3)
		return state_refuse(machine, "the mips3's program counter");
	// An entry's page number is a multiple of its page size, as a TLB write
	// leaves it; from one that is not, the mirror would run past its table.
	for (uint32_t i = 0; i < mips->tlbentries; i++)
		if (mips->tlb[i].entry_hi & mips->tlb[i].page_mask & 0x01ffe000)
			return state_refuse(machine, "the mips3's TLB entry");
}

// The virtual TLB mirrors the TLB and the ksegs: a loaded state's is made
// again from its TLB, the mirror saved beside it set aside (one loaded on its
// own left kseg1 unmapped and the exception vector missing for ever).
void mips3_postload(running_machine *, void *param)
{
	mips3_state *mips = static_cast<mips3_state *>(param);
	// The old mirror goes first, then the entries are mapped again under the ASID in the loaded
	// EntryHi.
	vtlb_clear(mips->vtlb);
	for (int i = 0; i < mips->tlbentries; i++)
		mips3com_map_tlb_entry(mips, i);
	map_ksegs(mips);
}

} // anonymous namespace

/* ----- lifecycle ----- */

void mips3com_init(mips3_state *mips, uint32_t flavor, int bigendian, running_device *device,
                   cpu_irq_callback irqcallback)
{
	(void)irqcallback;
	// Clears the whole record, so nothing set in it before this call survives.
	std::memset(mips, 0, sizeof(*mips));
	mips->flavor = flavor;
	mips->bigendian = bigendian ? 1 : 0;
	mips->cpu_clock = device->clock;
	mips->device = device;
	mips->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);

	// The static configuration is optional; without it the cache sizes and the system clock stay
	// zero from the memset.
	const mips3_config *config = static_cast<const mips3_config *>(device->baseconfig->static_config);
	if (config != nullptr)
	{
		mips->icache_size = config->icache;
		mips->dcache_size = config->dcache;
		mips->system_clock = config->system_clock;
	}

	mips->pfnmask = (flavor == MIPS3_TYPE_VR4300) ? 0x000fffff : 0x00ffffff;
	mips->tlbentries = (flavor == MIPS3_TYPE_VR4300) ? 32 : 48;
	if (mips->program != nullptr)
		mips->memory = mips->program->accessors;

	// Two slots for each TLB entry plus two for the ksegs. The allocation has to precede the reset
	// below, which loads these slots.
	mips->vtlb = vtlb_alloc(device, ADDRESS_SPACE_PROGRAM, 2 * mips->tlbentries + 2, 0);
	mips->compare_int_timer = timer_alloc(device->machine, compare_int_callback, device, __FILE__, __LINE__,
	                                      "compare_int_callback");

	// Reset reads the flavor, clocks, cache sizes, device and entry count, so those are filled in
	// above. It throws for an unknown flavor, in which case nothing below has been registered.
	mips3com_reset(mips);

	cpu_core_register_save(device, mips, save_rows);
	running_machine *machine = device->machine;
	state_register_check_callback(machine, mips3_state_check, mips);
	state_register_postload_callback(machine, mips3_postload, mips);
	const char *module = device_get_info_string(device, DEVICE_INFO_NAME);
	const char *tag = dynstr_text(&device->tag);
	for (int i = 0; i < mips->tlbentries; i++)
	{
		// Entries are structures in an array, so each field is registered by itself, with the
		// entry number telling the instances apart.
		mips3_tlb_entry &entry = mips->tlb[i];
		state_register_entry(machine, module, tag, i, "mips->tlb[tlbindex].page_mask", &entry.page_mask, 8, 1,
		                     __FILE__, __LINE__);
		state_register_entry(machine, module, tag, i, "mips->tlb[tlbindex].entry_hi", &entry.entry_hi, 8, 1,
		                     __FILE__, __LINE__);
		state_register_entry(machine, module, tag, i, "mips->tlb[tlbindex].entry_lo", entry.entry_lo, 8, 2,
		                     __FILE__, __LINE__);
	}
}

// Also run by mips3com_init. The program counter starts inside kseg1, which map_ksegs makes
// reachable without any TLB entry.
void mips3com_reset(mips3_state *mips)
{
	mips->pc = 0xbfc00000;
	cop0(mips, COP0_Status) = SR_BEV | SR_ERL;
	cop0(mips, COP0_Wired) = 0;
	cop0(mips, COP0_Compare) = 0xffffffff;
	cop0(mips, COP0_Count) = 0;
	cop0(mips, COP0_Config) = config_value(mips);

	// Flavors outside the table and those with a zero entry are both rejected by the test below.
	const uint32_t prid = (mips->flavor < 9) ? flavor_prid[mips->flavor] : 0;
	if (prid == 0)
		throw emu_fatalerror("Unknown MIPS flavor specified");
	cop0(mips, COP0_PRId) = prid;

	// Goes with the zero written to Count above: the running count starts again from this cycle.
	mips->count_zero_time = cpu_cycles_total(mips->device);

	for (int i = 0; i < mips->tlbentries; i++)
	{
		mips->tlb[i].page_mask = 0;
		mips->tlb[i].entry_hi = 0xffffffff;
		// The low three bits are clear, so each half is neither global, valid nor writable, and
		// mapping it later would still grant no access.
		mips->tlb[i].entry_lo[0] = mips->tlb[i].entry_lo[1] = 0xfffffff8;
		empty_slot(mips, 2 * i);
		empty_slot(mips, 2 * i + 1);
	}
	map_ksegs(mips);
}

void mips3com_exit(mips3_state *mips)
{
	if (mips->vtlb != nullptr)
		vtlb_free(mips->vtlb);
	// With the pointer cleared, a second call frees nothing.
	mips->vtlb = nullptr;
}

/* ----- Count and Compare ----- */

uint64_t mips3com_count(mips3_state *mips) { return cycles_since_count_zero(mips) / 2; }

// Derives the number from elapsed cycles, from Wired up to the last entry: with 48 entries, Wired
// = 8 and 100 cycles, 100 % 40 gives 20 and the result is 28.
uint32_t mips3com_random(mips3_state *mips)
{
	const uint32_t wired = cop0(mips, COP0_Wired) & 0x3f;
	// Without this case the modulus below could be zero or wrap round.
	if (wired >= mips->tlbentries)
		return mips->tlbentries - 1;
	return wired + uint32_t(cycles_since_count_zero(mips) % (mips->tlbentries - wired));
}

// Rearms the one-shot timer from the current Compare, Count and Status, so it has to be called
// again after a change to any of them.
void mips3com_update_compare_timer(mips3_state *mips)
{
	if (mips->compare_armed == 0 || !(cop0(mips, COP0_Status) & SR_IM7))
	{
		timer_arm_once(mips->compare_int_timer, attotime_never, 0);
		return;
	}
	const uint32_t count = uint32_t(mips3com_count(mips));
	// The 32-bit subtraction wraps as Count does: Compare 0x10 with Count 0xFFFFFFF0 is 0x20
	// counts away. Count advances once in two cycles, hence the factor 2 below, making 0x40
	// cycles.
	const uint32_t delta = uint32_t(cop0(mips, COP0_Compare)) - count;
	timer_arm_once(mips->compare_int_timer, cpu_cycles_to_attotime(mips->device, 2 * uint64_t(delta)), 0);
}

/* ----- disassembly ----- */

offs_t mips3com_disassemble(mips3_state *mips, char *buffer, offs_t pc, const uint8_t *oprom)
{
	uint32_t op;
	// Copied bytewise, so oprom needs no alignment; the swap below assumes a little-endian host.
	std::memcpy(&op, oprom, sizeof(op));
	if (mips->bigendian)
		op = __builtin_bswap32(op);
	return mips3_disassemble_word(buffer, pc, op);
}

/* ----- information ----- */

void mips3com_get_info(mips3_state *mips, uint32_t state, cpuinfo *info)
{
	// The register ranges are handled before the switch, and a register without an integer answer
	// leaves info->i untouched. The state pointer may be null, so each answer that needs it tests
	// it first.
	if (state >= CPUINFO_REGISTER && state <= CPUINFO_REGISTER + REG_GENPC)
	{
		uint64_t v;
		if (mips != nullptr && register_value(mips, state - CPUINFO_REGISTER, v))
			info->i = int64_t(v);
		return;
	}
	if (state > CPUINFO_STR_REGISTER && state <= CPUINFO_STR_REGISTER + MIPS3_BADVADDR)
	{
		if (mips != nullptr)
			register_text(mips, state - CPUINFO_STR_REGISTER, info->s);
		return;
	}
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + 6)
	{
		// Input line n is Cause bit 10 + n, the same mapping mips3com_set_info uses.
		if (mips != nullptr)
			info->i = (cop0(mips, COP0_Cause) >> (10 + state - CPUINFO_INPUT_STATE)) & 1;
		return;
	}
	switch (state)
	{
		case DEVICE_INFO_ENDIANNESS:
			if (mips != nullptr)
				info->i = mips->bigendian ? ENDIANNESS_BIG : ENDIANNESS_LITTLE;
			break;
		case CPUINFO_LOGADDR_WIDTH + ADDRESS_SPACE_PROGRAM: info->i = 32; break;
		case CPUINFO_PAGE_SHIFT + ADDRESS_SPACE_PROGRAM:    info->i = 12; break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER:
			if (mips != nullptr)
				info->p = &mips->icount;
			break;
		case CPUINFO_STR_FLAGS:    cpu_core_copy_text(info, " "); break;
		case CPUINFO_CONTEXT_SIZE: break;   // the model's own answer
		default:                   cpu_core_default_info(mips3_facts, state, info); break;
	}
}

// Unlike mips3com_get_info, this needs a state: it is used without a null test. Setting an input
// line edits its Cause bit and does nothing more here.
void mips3com_set_info(mips3_state *mips, uint32_t state, cpuinfo *info)
{
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + 6)
	{
		const uint64_t bit = uint64_t(1) << (10 + state - CPUINFO_INPUT_STATE);
		if (info->i != 0)
			cop0(mips, COP0_Cause) |= bit;
		else
			cop0(mips, COP0_Cause) &= ~bit;
		return;
	}
	if (state >= CPUINFO_REGISTER && state <= CPUINFO_REGISTER + REG_GENPC)
		set_register(mips, state - CPUINFO_REGISTER, uint64_t(info->i));
}

/* ----- TLB ----- */

void mips3com_tlb_read(mips3_state *mips)
{
	// The mask also drops bit 31, so after a failed probe this selects entry 0. An index past the
	// last entry leaves the four registers unchanged.
	const uint32_t index = cop0(mips, COP0_Index) & 0x3f;
	if (index >= mips->tlbentries)
		return;
	const mips3_tlb_entry &entry = mips->tlb[index];
	cop0(mips, COP0_PageMask) = entry.page_mask;
	cop0(mips, COP0_EntryHi) = entry.entry_hi;
	cop0(mips, COP0_EntryLo0) = entry.entry_lo[0];
	cop0(mips, COP0_EntryLo1) = entry.entry_lo[1];
}

void mips3com_tlb_write_indexed(mips3_state *mips) { write_tlb_entry(mips, cop0(mips, COP0_Index) & 0x3f); }

// Entries below Wired are spared as long as Wired is less than the entry count.
void mips3com_tlb_write_random(mips3_state *mips) { write_tlb_entry(mips, mips3com_random(mips)); }

// Finds the first entry that matches EntryHi and puts its number in Index; bit 31 alone set means
// there was none.
void mips3com_tlb_probe(mips3_state *mips)
{
	const uint64_t entry_hi = cop0(mips, COP0_EntryHi);
	for (int i = 0; i < mips->tlbentries; i++)
	{
		const mips3_tlb_entry &entry = mips->tlb[i];
		const uint64_t x = entry_hi ^ entry.entry_hi;
		// The complement is taken before the shift, so bits 0-12 and the bits under the page mask
		// are left out of the comparison: a mask of 0x6000 gives ...FFFF8000. The ASID in the low
		// byte is tested separately and waived for global entries.
		const uint64_t mask = ~((entry.page_mask >> 13) & 0xfff) << 13;
		if ((x & mask) == 0 && ((x & 0xff) == 0 || is_global(entry)))
		{
			cop0(mips, COP0_Index) = uint32_t(i);
			return;
		}
	}
	cop0(mips, COP0_Index) = 0x80000000;
}

// Mirrors one entry into its two slots, as seen under the current ASID. Each path loads both
// slots, so no earlier mapping of the entry remains.
void mips3com_map_tlb_entry(mips3_state *mips, int index)
{
	const mips3_tlb_entry &entry = mips->tlb[index];
	const bool global = is_global(entry);
	// The entry's page number counts pairs, so doubling gives the 4 KB page of the even half.
	// Anything above 0xfffff lies outside the 32-bit address range and is left unmapped.
	const uint32_t vpn = uint32_t((entry.entry_hi >> 13) & 0x07ffffff) * 2;
	if ((!global && ((cop0(mips, COP0_EntryHi) ^ entry.entry_hi) & 0xff) != 0) || vpn > 0xfffff)
	{
		empty_slot(mips, 2 * index);
		empty_slot(mips, 2 * index + 1);
		return;
	}
	// Number of 4 KB pages in one half: a mask of 0 gives 1, and 0x6000 gives 3 + 1 = 4, or 16 KB.
	// The odd half starts that many pages after the even one.
	const uint32_t count = uint32_t((entry.page_mask >> 13) & 0xfff) + 1;
	for (int half = 0; half < 2; half++)
	{
		const uint32_t start = vpn + half * count;
		const uint64_t lo = entry.entry_lo[half];
		vtlb_entry flags = 0;
		// With the valid bit clear the flags stay 0, and mips3com_translate then refuses each
		// intention.
		if (lo & 0x02)
		{
			const bool user = start <= 0x7ffff;
			// Bit 2 marks the page writable: without it 0x02 is missing from the flags, and 0x20
			// as well for pages below 0x80000.
			if (lo & 0x04)
				flags = user ? 0x7f : 0x0f;
			else
				flags = user ? 0x5d : 0x0d;
		}
		// A half that reaches into pages 0x80000-0xbffff is left empty, so it cannot overlay the
		// fixed kseg mappings.
		if (start + count > 0x80000 && start <= 0xbffff)
			empty_slot(mips, 2 * index + half);
		else
			vtlb_load_fixed(mips->vtlb, 2 * index + half, int(count), start << 12,
			                (uint32_t((lo >> 6) & mips->pfnmask) << 12) | flags);
	}
}

// Expects the new ASID in EntryHi already. Global entries do not depend on it and are skipped; the
// others appear or vanish according to whether they match.
void mips3com_asid_changed(mips3_state *mips)
{
	for (int i = 0; i < mips->tlbentries; i++)
		if (!is_global(mips->tlb[i]))
			mips3com_map_tlb_entry(mips, i);
}

// Looks the 4 KB page up in the mirror, not the TLB itself, so the ksegs are covered by the same
// path. The address is replaced only on success: with an entry of 0x0000100F, 0x80001234 becomes
// 0x00001234.
bool mips3com_translate(mips3_state *mips, int space, int intention, offs_t *address)
{
	if (space != ADDRESS_SPACE_PROGRAM)
		return true;
	const vtlb_entry entry = vtlb_table(mips->vtlb)[*address >> 12];
	// The low three bits of the intention choose which permission bit of the entry must be set.
	if (!(entry & (1u << (intention & 7))))
		return false;
	*address = (entry & 0xfffff000) | (*address & 0xfff);
	return true;
}
