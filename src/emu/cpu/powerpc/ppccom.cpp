// ppccom.cpp - state and common services of the PowerPC cores.
#include "ppccom.h"

#include "emu/addrmap.h"
#include "emu/cpu/cpucore.h"
#include "emu/cpu/powerpc/ppcdasm.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

// Static answers handed to cpu_core_default_info for the queries that ppccom_get_info does not
// settle itself.
const cpu_core_facts ppc_facts = {
	ENDIANNESS_BIG,
	{ { 64, 32, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } },
	0, 1, 0, 1, 1, 4, 4, 1, 40,
	"PowerPC", "PowerPC", "2.0", __FILE__, "PowerPC common code, the DRUX developers",
};

// Save items in registration order; the 4xx and 603 groups only with those caps.
#define PPC_ROW(name, field, size, count) { "ppc->" name, offsetof(powerpc_state, field), size, count }
// Each row's element size and count must match the field it names: f is 32 doubles, so 8 and 32;
// spr is 1024 words, so 4 and 1024.
const cpu_save_row common_rows[] = {
	PPC_ROW("pc", pc, 4, 1),       PPC_ROW("r", r, 4, 32),         PPC_ROW("f", f, 8, 32),
	PPC_ROW("cr", cr, 4, 8),       PPC_ROW("xerso", xerso, 4, 1),  PPC_ROW("fpscr", fpscr, 4, 1),
	PPC_ROW("msr", msr, 4, 1),     PPC_ROW("sr", sr, 4, 16),       PPC_ROW("spr", spr, 4, 1024),
	PPC_ROW("dcr", dcr, 4, 256),
};
// rxin and rxout index rxbuffer without a bounds test in the serial code, which is why ppccom_init
// also registers a range check of 256 for both.
const cpu_save_row rows_4xx[] = {
	PPC_ROW("spu.regs", spu.regs, 1, 9),           PPC_ROW("spu.txbuf", spu.txbuf, 1, 1),
	PPC_ROW("spu.rxbuf", spu.rxbuf, 1, 1),         PPC_ROW("spu.rxbuffer", spu.rxbuffer, 1, 256),
	PPC_ROW("spu.rxin", spu.rxin, 4, 1),           PPC_ROW("spu.rxout", spu.rxout, 4, 1),
	PPC_ROW("pit_reload", pit_reload, 4, 1),       PPC_ROW("irqstate", irqstate, 4, 1),
};
const cpu_save_row rows_603[] = {
	PPC_ROW("mmu603_cmp", mmu603_cmp, 4, 1), PPC_ROW("mmu603_hash", mmu603_hash, 4, 2),
	PPC_ROW("mmu603_r", mmu603_r, 4, 4),
};
// Registered last for every model, after whichever optional groups its caps bring in.
const cpu_save_row tail_rows[] = {
	PPC_ROW("irq_pending", irq_pending, 4, 1), PPC_ROW("tb_zero_cycles", tb_zero_cycles, 8, 1),
	PPC_ROW("dec_zero_cycles", dec_zero_cycles, 8, 1),
};
#undef PPC_ROW

uint64_t total_cycles(powerpc_state *ppc) { return cpu_cycles_total(ppc->device); }

// The 601 has no time base: its real-time clock counts 128 ns ticks of a
// 7.8125 MHz oscillator whatever the CPU and bus clocks, a divider of 0
// marks it. A second is RTC_HZ ticks exactly, so RTCL (the nanoseconds,
// bits 7-29) steps by 128 and wraps into RTCU (the seconds); the
// decrementer steps down by 128 on the same ticks.
constexpr uint32_t RTC_HZ = 7812500;
// Keeps bits 7-29 of a written RTCL. The low 7 bits are finer than a tick, and bits 30 and 31 are
// dropped.
constexpr uint32_t RTCL_MASK = 0x3fffff80;
// ppccom_init throws when another model's divider rounds to 0, so 0 stands for the 601 alone and
// the divisions by tb_clock_divider never see it.
bool has_rtc(const powerpc_state *ppc) { return ppc->tb_clock_divider == 0; }

// Whole ticks that fit in a span of cycles, rounded down.
uint64_t ticks_in(const powerpc_state *ppc, uint64_t cycles)
{
	if (!has_rtc(ppc))
		return cycles / ppc->tb_clock_divider;
	// At 100 MHz, 128 cycles give 128 * 7812500 / 100000000 = 10 ticks. The product needs 128
	// bits: in 64 it would overflow after some 2.36e12 cycles, about six and a half hours at that
	// clock. ppccom_init refuses a 601 clock of 0, so the divisor is not 0.
	return uint64_t((unsigned __int128)cycles * RTC_HZ / ppc->core_clock);
}

// The fewest cycles that hold the ticks.
uint64_t cycles_for(const powerpc_state *ppc, uint64_t ticks)
{
	if (!has_rtc(ppc))
		return ticks * ppc->tb_clock_divider;
	// Adding RTC_HZ - 1 rounds up. At 100 MHz a tick lasts 12.8 cycles, so 1 tick gives 13 cycles,
	// which ticks_in turns back into 1; 12 cycles would turn back into 0 and a value just written
	// would read one short.
	return uint64_t(((unsigned __int128)ticks * ppc->core_clock + RTC_HZ - 1) / RTC_HZ);
}

// One-shot: each underflow arms the next through decrementer_advance. The count runs from now, not
// from an absolute cycle.
void arm_decrementer(powerpc_state *ppc, uint64_t cycles)
{
	timer_arm_once(ppc->dec_timer, cpu_cycles_to_attotime(ppc->device, cycles), 0);
}

// The next underflow comes 2^32 ticks after this one.
void decrementer_advance(powerpc_state *ppc)
{
	// Bit 0x02 of irq_pending is the decrementer exception; bit 0x01 is the external line set by
	// ppccom_set_info. The two are raised independently.
	ppc->irq_pending |= 0x02;
	// The step is added to the previous zero point and not to the current cycle, so a late timer
	// does not push later underflows back. The 601 counts down 128 per tick, so its 2^32 takes
	// 2^32 / 128 = 2^25 ticks.
	ppc->dec_zero_cycles += cycles_for(ppc, has_rtc(ppc) ? uint64_t(1) << 25 : uint64_t(1) << 32);
	arm_decrementer(ppc, ppc->dec_zero_cycles - total_cycles(ppc));
}

// ptr is the state that ppccom_init gave to timer_alloc.
TIMER_CALLBACK(decrementer_int_callback)
{
	(void)machine;
	(void)param;
	decrementer_advance(static_cast<powerpc_state *>(ptr));
}

// The time base is not stored as a count. It is the distance from tb_zero_cycles to now, so a
// write moves that zero point. A value larger than the elapsed time wraps the zero point below 0,
// and the unsigned subtraction in ppccom_timebase undoes the wrap. Any part of a tick already
// elapsed is lost.
void set_timebase(powerpc_state *ppc, uint64_t value)
{
	ppc->tb_zero_cycles = total_cycles(ppc) - cycles_for(ppc, value);
}

uint32_t rtc_upper(powerpc_state *ppc) { return uint32_t(ppccom_timebase(ppc) / RTC_HZ); }
// The remainder is at most 7812499, so RTCL tops out at 7812499 * 128 = 999999872 ns and its low 7
// bits read as 0.
uint32_t rtc_lower(powerpc_state *ppc) { return uint32_t(ppccom_timebase(ppc) % RTC_HZ) << 7; }

// An RTCL of a second or more carries into RTCU.
void set_rtc(powerpc_state *ppc, uint32_t upper, uint32_t lower)
{
	// A lower word of 0x3fffff80 is 8388607 ticks, 576107 more than a second holds, so it reads
	// back as upper + 1 with RTCL = 576107 << 7.
	set_timebase(ppc, uint64_t(upper) * RTC_HZ + ((lower & RTCL_MASK) >> 7));
}

// Shared by the integer queries and by register_text. Registers that exist as cycle counts (time
// base, decrementer) are computed at the moment of the call; an index with no case gives 0.
uint64_t register_value(powerpc_state *ppc, uint32_t index)
{
	if (index >= PPC_R0 && index < PPC_R0 + 32)
		return ppc->r[index - PPC_R0];
	if (index >= PPC_F0 && index < PPC_F0 + 32)
	{
		// Floating-point registers go out as their raw 64-bit pattern, not as a converted integer,
		// so set_register can put the same bits back.
		uint64_t bits;
		std::memcpy(&bits, &ppc->f[index - PPC_F0], sizeof(bits));
		return bits;
	}
	switch (index)
	{
		case PPC_PC: case REG_GENPC: return ppc->pc;
		case REG_GENSP: return ppc->r[31];
		case PPC_CR:
		{
			uint32_t cr = 0;
			// The eight condition fields are kept one per element, with cr[0] in the top nibble. A
			// cr[0] of 8 with the others 0 gives 0x80000000; cr[7] fills the low 4 bits.
			for (int i = 0; i < 8; i++)
				cr |= (ppc->cr[i] & 0xf) << (28 - 4 * i);
			return cr;
		}
		case PPC_LR:    return ppc->spr[8];
		case PPC_CTR:   return ppc->spr[9];
		// The summary-overflow bit lives apart in xerso as 0 or 1 and is joined to the rest of XER
		// here; the PPC_XER case of set_register splits it again.
		case PPC_XER:   return (ppc->xerso << 31) | ppc->spr[1];
		case PPC_FPSCR: return ppc->fpscr;
		case PPC_MSR:   return ppc->msr;
		case PPC_SRR0:  return ppc->spr[SPROEA_SRR0];
		case PPC_SRR1:  return ppc->spr[SPROEA_SRR1];
		case PPC_SPRG0: case PPC_SPRG0 + 1: case PPC_SPRG0 + 2: case PPC_SPRG0 + 3:
			return ppc->spr[SPRG0 + index - PPC_SPRG0];
		case PPC_SDR1:  return ppc->spr[SPROEA_SDR1];
		case PPC_EXIER: return ppc->dcr[DCR4XX_EXIER];
		case PPC_EXISR: return ppc->dcr[DCR4XX_EXISR];
		case PPC_EVPR:  return ppc->spr[SPR4XX_EVPR];
		case PPC_IOCR:  return ppc->dcr[DCR4XX_IOCR];
		case PPC_TBL:   return has_rtc(ppc) ? rtc_lower(ppc) : uint32_t(ppccom_timebase(ppc));
		case PPC_TBH:   return has_rtc(ppc) ? rtc_upper(ppc) : uint32_t(ppccom_timebase(ppc) >> 32);
		case PPC_DEC:   return ppccom_decrementer(ppc);
	}
	return 0;
}

// Mostly plain stores into the state. The time base, clock and decrementer go through their
// setters instead, since they have no field of their own to store into.
void set_register(powerpc_state *ppc, uint32_t index, uint64_t value)
{
	const uint32_t v = uint32_t(value);
	if (index >= PPC_R0 && index < PPC_R0 + 32)
	{
		ppc->r[index - PPC_R0] = v;
		return;
	}
	if (index >= PPC_F0 && index < PPC_F0 + 32)
	{
		std::memcpy(&ppc->f[index - PPC_F0], &value, sizeof(value));
		return;
	}
	switch (index)
	{
		case PPC_PC: case REG_GENPC: ppc->pc = v; break;
		case REG_GENSP: ppc->r[31] = v; break;
		case PPC_CR:
			for (int i = 0; i < 8; i++)
				ppc->cr[i] = (v >> (28 - 4 * i)) & 0xf;
			break;
		case PPC_LR:    ppc->spr[8] = v; break;
		case PPC_CTR:   ppc->spr[9] = v; break;
		// A value of 0x80000005 leaves 5 in spr[1] and 1 in xerso.
		case PPC_XER:   ppc->spr[1] = v & 0x7fffffff; ppc->xerso = v >> 31; break;
		case PPC_FPSCR: ppc->fpscr = v; break;
		case PPC_MSR:   ppc->msr = v; break;
		case PPC_SRR0:  ppc->spr[SPROEA_SRR0] = v; break;
		case PPC_SRR1:  ppc->spr[SPROEA_SRR1] = v; break;
		case PPC_SPRG0: case PPC_SPRG0 + 1: case PPC_SPRG0 + 2: case PPC_SPRG0 + 3:
			ppc->spr[SPRG0 + index - PPC_SPRG0] = v;
			break;
		case PPC_SDR1:  ppc->spr[SPROEA_SDR1] = v; break;
		case PPC_EXIER: ppc->dcr[DCR4XX_EXIER] = v; break;
		case PPC_EXISR: ppc->dcr[DCR4XX_EXISR] = v; break;
		case PPC_EVPR:  ppc->spr[SPR4XX_EVPR] = v; break;
		case PPC_IOCR:  ppc->dcr[DCR4XX_IOCR] = v; break;
		// Writing one half reads the other half back first, so that half survives the move of the
		// zero point.
		case PPC_TBL:
			if (has_rtc(ppc))
				set_rtc(ppc, rtc_upper(ppc), v);
			else
				set_timebase(ppc, (ppccom_timebase(ppc) & ~uint64_t(0xffffffff)) | v);
			break;
		// On a time base, 24 bits of the upper word are replaced and bits 56-63 of the count keep
		// their value. The 601 takes the whole word as seconds.
		case PPC_TBH:
			if (has_rtc(ppc))
				set_rtc(ppc, v, rtc_lower(ppc));
			else
				set_timebase(ppc, (ppccom_timebase(ppc) & ~(uint64_t(0xffffff) << 32)) | (uint64_t(v & 0xffffff) << 32));
			break;
		case PPC_DEC:
			// The 4xx models have no decrementer to arm.
			if (ppc->dec_timer != nullptr)
				ppccom_set_decrementer(ppc, v);
			break;
	}
}

// s must have room for DEVICE_INFO_STRING_SIZE characters. An index without a case leaves it as it
// was.
void register_text(powerpc_state *ppc, uint32_t index, char *s)
{
	const size_t n = DEVICE_INFO_STRING_SIZE;
	if (index >= PPC_R0 && index < PPC_R0 + 32)
	{
		const unsigned r = index - PPC_R0;
		// A one-digit number gets an extra space, so "R9: " and "R10:" put the value in the same
		// column.
		std::snprintf(s, n, r < 10 ? "R%u: %08X" : "R%u:%08X", r, ppc->r[r]);
		return;
	}
	if (index >= PPC_F0 && index < PPC_F0 + 32)
	{
		const unsigned f = index - PPC_F0;
		// Shown as a decimal value, unlike the raw bits that register_value returns.
		std::snprintf(s, n, f < 10 ? "F%u: %12f" : "F%u:%12f", f, ppc->f[f]);
		return;
	}
	const unsigned v = unsigned(register_value(ppc, index));
	switch (index)
	{
		case PPC_PC:    std::snprintf(s, n, "PC: %08X", v); break;
		case PPC_CR:    std::snprintf(s, n, "CR: %08X", v); break;
		case PPC_LR:    std::snprintf(s, n, "LR: %08X", v); break;
		case PPC_CTR:   std::snprintf(s, n, "CTR:%08X", v); break;
		case PPC_XER:   std::snprintf(s, n, "XER:%08X", v); break;
		case PPC_FPSCR: std::snprintf(s, n, "FPSCR:%08X", v); break;
		case PPC_MSR:   std::snprintf(s, n, "MSR:%08X", v); break;
		case PPC_SRR0:  std::snprintf(s, n, "SRR0: %08X", v); break;
		case PPC_SRR1:  std::snprintf(s, n, "SRR1: %08X", v); break;
		case PPC_SPRG0: case PPC_SPRG0 + 1: case PPC_SPRG0 + 2: case PPC_SPRG0 + 3:
			std::snprintf(s, n, "SPRG%u: %08X", index - PPC_SPRG0, v);
			break;
		case PPC_SDR1:  std::snprintf(s, n, "SDR1: %08X", v); break;
		case PPC_EXIER: std::snprintf(s, n, "EXIER: %08X", v); break;
		case PPC_EXISR: std::snprintf(s, n, "EXISR: %08X", v); break;
		case PPC_EVPR:  std::snprintf(s, n, "EVPR: %08X", v); break;
		case PPC_IOCR:  std::snprintf(s, n, "IOCR: %08X", v); break;
		case PPC_TBL:   std::snprintf(s, n, "TBL: %08X", v); break;
		case PPC_TBH:   std::snprintf(s, n, "TBH: %08X", v); break;
		case PPC_DEC:   std::snprintf(s, n, "DEC: %08X", v); break;
	}
}

// The gate in front of the register functions. An index it turns down goes on to the general
// queries in ppccom_get_info instead of being answered with register_value's fallback of 0.
bool is_register(uint32_t index)
{
	return (index >= PPC_PC && index <= PPC_DEC) || index == REG_GENSP || index == REG_GENPC;
}

/* ----- special-purpose register groups ----- */

enum spr_kind
{
	// What an access must do beyond touching spr[]. SPR_PLAIN needs the array alone, SPR_FLUSH
	// also drops cached translations, and the rest go to the clock or timer code. SPR_UNKNOWN
	// doubles as "not in this group", which makes spr_lookup try the next one.
	SPR_UNKNOWN, SPR_PLAIN, SPR_DEC, SPR_TBL, SPR_TBU24, SPR_TBU32, SPR_FLUSH, SPR_TSR, SPR_TCR, SPR_PIT, SPR_RTCU,
	SPR_RTCL
};

// SDR1 and the block registers read as plain storage, but a write changes how addresses map, so it
// must also flush.
spr_kind oea_kind(uint32_t n, bool write)
{
	switch (n)
	{
		case SPROEA_DSISR: case SPROEA_DAR: case SPROEA_SRR0: case SPROEA_SRR1: case SPROEA_EAR: case SPROEA_DABR:
			return SPR_PLAIN;
		case SPROEA_SDR1: return write ? SPR_FLUSH : SPR_PLAIN;
		case SPROEA_DEC:  return SPR_DEC;
	}
	// The block registers form one run of upper/lower pairs, instruction pairs first;
	// ppccom_translate steps through the same run.
	if (n >= SPROEA_IBAT0U && n <= SPROEA_DBAT3L)
		return write ? SPR_FLUSH : SPR_PLAIN;
	return SPR_UNKNOWN;
}

// The 601's clock: RTCU and RTCL read at 4 and 5 and written at 20 and 21;
// the decrementer also reads at 6.
spr_kind rtc601_kind(uint32_t n, bool write)
{
	switch (n)
	{
		case SPR601_RTCU_R: return write ? SPR_UNKNOWN : SPR_RTCU;
		case SPR601_RTCL_R: return write ? SPR_UNKNOWN : SPR_RTCL;
		case SPR601_DEC_R:  return write ? SPR_UNKNOWN : SPR_DEC;
		case SPR601_RTCU_W: return write ? SPR_RTCU : SPR_UNKNOWN;
		case SPR601_RTCL_W: return write ? SPR_RTCL : SPR_UNKNOWN;
	}
	return SPR_UNKNOWN;
}

// The time base has separate numbers for reading and for writing. Using one in the wrong direction
// gives SPR_UNKNOWN.
spr_kind mmu603_kind(uint32_t n, bool write)
{
	if ((n >= SPR603_DMISS && n <= SPR603_RPA) || (n >= SPR603_HID0 && n <= 1011))
		return SPR_PLAIN;
	if (!write && n == SPR603_TBL_R) return SPR_TBL;
	if (!write && n == SPR603_TBU_R) return SPR_TBU24;
	if (write && n == SPR603_TBL_W)  return SPR_TBL;
	if (write && n == SPR603_TBU_W)  return SPR_TBU32;
	return SPR_UNKNOWN;
}

// TSR, TCR and PIT have side effects when written: clearing status, or re-arming timers. TBLU and
// TBHU are read-only views of the time base that TBLO and TBHI can also write.
spr_kind kind_4xx(uint32_t n, bool write)
{
	switch (n)
	{
		case SPROEA_SRR0: case SPROEA_SRR1: case SPR4XX_ESR: case SPR4XX_EVPR: case SPR4XX_SRR2: case SPR4XX_SRR3:
		case SPR4XX_DCCR: case SPR4XX_ICCR:
			return SPR_PLAIN;
		case SPR4XX_PBL1: case SPR4XX_PBU1: case SPR4XX_PBL2: case SPR4XX_PBU2:
			return write ? SPR_FLUSH : SPR_PLAIN;
		case SPR4XX_TSR: return write ? SPR_TSR : SPR_PLAIN;
		case SPR4XX_TCR: return write ? SPR_TCR : SPR_PLAIN;
		case SPR4XX_PIT: return write ? SPR_PIT : SPR_UNKNOWN;
		case SPR4XX_TBLO: return SPR_TBL;
		case SPR4XX_TBHI: return SPR_TBU24;
		case SPR4XX_TBLU: return write ? SPR_UNKNOWN : SPR_TBL;
		case SPR4XX_TBHU: return write ? SPR_UNKNOWN : SPR_TBU24;
	}
	// Plain for reads alone. A write falls to SPR_UNKNOWN, which still stores the value but also
	// prints a debug line.
	if (!write && n >= SPR4XX_IAC1 && n <= SPR4XX_DAC2)
		return SPR_PLAIN;
	return SPR_UNKNOWN;
}

// Groups are tried in a fixed order and the first that knows the number decides. A write to SDR1
// on a 603, for example, is settled as SPR_FLUSH by oea_kind before mmu603_kind is asked.
spr_kind spr_lookup(const powerpc_state *ppc, uint32_t n, bool write)
{
	spr_kind k = SPR_UNKNOWN;
	if (ppc->caps & PPC_CAP_OEA)
		k = oea_kind(n, write);
	if (k == SPR_UNKNOWN && has_rtc(ppc))
		k = rtc601_kind(n, write);
	if (k == SPR_UNKNOWN && (ppc->caps & PPC_CAP_603_MMU))
		k = mmu603_kind(n, write);
	if (k == SPR_UNKNOWN && (ppc->caps & PPC_CAP_4XX))
		k = kind_4xx(n, write);
	return k;
}

// Instructions are words: a program counter off a word the core never sets.
void ppc_state_check(running_machine *machine, void *param)
{
	if (static_cast<const powerpc_state *>(param)->pc & 3)
		state_refuse(machine, "the ppc's program counter");
}

} // anonymous namespace

/* ----- lifecycle ----- */

namespace {
// Declared ahead because ppccom_init calls it, while the definition sits beside the job callbacks
// it registers.
void ppc4xx_dma_init(powerpc_state *ppc);
}

// Builds the whole state for one device. The caps decide which timers, save groups and translation
// entries exist, so they must be right here: later code tests the same bits before using those
// parts. Throws on a bus clock of 0, on a time-base divider that rounds to 0, and on a 601 without
// a clock. The vtlb made here is released by ppccom_exit.
void ppccom_init(powerpc_state *ppc, uint32_t model, uint8_t caps, int tb_divider, running_device *device,
                 ppc_irq_callback irqcallback)
{
	// Clears everything, so a field set before this call is lost. Pointers that a model does not
	// use stay null, and set_register relies on that when it tests dec_timer.
	std::memset(ppc, 0, sizeof(*ppc));
	ppc->model = model;
	ppc->caps = caps;
	ppc->cache_line_bytes = 32;
	ppc->core_clock = device->clock;
	ppc->device = device;
	ppc->irq_ack_callback = irqcallback;
	ppc->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);

	const ppc_config *config = static_cast<const ppc_config *>(device->baseconfig->static_config);
	// Without a configuration the bus runs at the core's clock.
	ppc->bus_clock = (config != nullptr) ? config->bus_clock : device->clock;
	if (ppc->bus_clock == 0)
		throw emu_fatalerror("PowerPC: bus clock of 0 Hz");

	// Rounded to the nearest whole cycle, an exact half down.
	ppc->tb_clock_divider = (uint32_t(tb_divider) * ppc->core_clock + ppc->bus_clock / 2 - 1) / ppc->bus_clock;
	// With a divider of 4, a 100 MHz core and a 25 MHz bus, a tick lasts 16 cycles. With a divider
	// of 1, a 25 MHz core and a 66 MHz bus, the result rounds to 0, which would divide by zero
	// later and would be taken for the 601's mark.
	if (ppc->tb_clock_divider == 0 && model != PPC_MODEL_601)
		throw emu_fatalerror("PowerPC: time-base divider %d gives 0 cycles per tick", tb_divider);
	if (model == PPC_MODEL_601)
	{
		ppc->tb_clock_divider = 0;   // the real-time clock instead
		if (ppc->core_clock == 0)
			throw emu_fatalerror("PowerPC 601: clock of 0 Hz");
	}

	// The same swap of 32-bit halves that guest_word makes on a 64-bit bus. The 4xx models have a
	// 32-bit bus and keep 0.
	if (!(caps & PPC_CAP_4XX) && device_get_info_int(device, DEVICE_INFO_ENDIANNESS) != 0)
		ppc->fetch_xor = 4;

	// The 603 needs 128 fixed entries, one for each index that ppccom_tlbl can form; the other
	// models have none.
	ppc->vtlb = vtlb_alloc(device, ADDRESS_SPACE_PROGRAM, (caps & PPC_CAP_603_MMU) ? 128 : 0, 128);

	running_machine *machine = device->machine;
	if (caps & PPC_CAP_OEA)
		ppc->dec_timer = timer_alloc(machine, decrementer_int_callback, ppc, __FILE__, __LINE__,
		                             "decrementer_int_callback");
	if (caps & PPC_CAP_4XX)
	{
		ppc->fit_timer = timer_alloc(machine, ppc4xx_fit_callback, ppc, __FILE__, __LINE__, "ppc4xx_fit_callback");
		ppc->pit_timer = timer_alloc(machine, ppc4xx_pit_callback, ppc, __FILE__, __LINE__, "ppc4xx_pit_callback");
		ppc->spu.timer = timer_alloc(machine, ppc4xx_spu_callback, ppc, __FILE__, __LINE__, "ppc4xx_spu_callback");
		ppc4xx_dma_init(ppc);
	}

	cpu_core_register_save(device, ppc, common_rows);
	if (caps & PPC_CAP_4XX)
	{
		cpu_core_register_save(device, ppc, rows_4xx);
		// positions in the 256-byte receive ring
		cpu_core_require_index(device, ppc->spu.rxin, 256, "serial receive position");
		cpu_core_require_index(device, ppc->spu.rxout, 256, "serial read position");
	}
	if (caps & PPC_CAP_603_MMU)
		cpu_core_register_save(device, ppc, rows_603);
	cpu_core_register_save(device, ppc, tail_rows);
	state_register_check_callback(machine, ppc_state_check, ppc);
}

// Starts the clocks again, stops 4xx copies under way and empties the translations. General
// registers are left alone.
void ppccom_reset(powerpc_state *ppc)
{
	if (ppc->caps & PPC_CAP_OEA)
	{
		ppc->pc = 0xfff00100;
		ppc->msr = 0x40;
		// Taking now as the last underflow makes decrementer_advance place the next one 2^32 ticks
		// ahead. That call also raises the decrementer exception, so irq_pending has to be cleared
		// after it, further down.
		ppc->dec_zero_cycles = total_cycles(ppc);
		decrementer_advance(ppc);
	}
	if (ppc->caps & PPC_CAP_4XX)
	{
		// A copy still under way must not go on writing memory after the reset.
		for (ppc4xx_dma_channel &c : ppc->dma)
			devjob_cancel(&c.job);
		// Writes through ppccom_mtspr can set these two bits but not clear them, so reset is where
		// they go back to 0.
		ppc->spr[SPR4XX_TCR] &= ~0x30000000u;
		ppc->pc = 0xfffffffc;
		ppc->msr = 0;
		// The transmitter starts with its buffer empty (0x04) and nothing being sent (0x02).
		ppc->spu.regs[0] = 0x06;
	}
	if (ppc->model == 0x00050200)
		ppc->spr[SPR603_HID0] = 1;
	// The time base restarts from 0 at this cycle.
	ppc->tb_zero_cycles = total_cycles(ppc);
	ppc->irq_pending = 0;

	if (ppc->vtlb != nullptr)
	{
		vtlb_flush_dynamic(ppc->vtlb);
		if (ppc->caps & PPC_CAP_603_MMU)
			// Emptied, each slot covers no page: one covering page 0 would
			// clear page 0's entry when the slot is first loaded.
			for (int i = 0; i < 128; i++)
				vtlb_load_fixed(ppc->vtlb, i, 0, 0, 0);
	}
}

void ppccom_exit(powerpc_state *ppc)
{
	if (ppc->vtlb != nullptr)
		vtlb_free(ppc->vtlb);
	// With the pointer null, a second exit or a later reset skips the table instead of using freed
	// memory.
	ppc->vtlb = nullptr;
}

/* ----- information ----- */

void ppccom_get_info(powerpc_state *ppc, uint32_t state, cpuinfo *info)
{
	// ppc may be null when facts about the CPU type are asked for without a device.
	// State-dependent queries then leave info untouched.
	if (state >= CPUINFO_REGISTER && state <= CPUINFO_REGISTER + REG_GENPCBASE && is_register(state - CPUINFO_REGISTER))
	{
		if (ppc != nullptr)
			info->i = int64_t(register_value(ppc, state - CPUINFO_REGISTER));
		return;
	}
	// This range stops at PPC_DEC, so text queries above it fall through to the switch.
	if (state >= CPUINFO_STR_REGISTER && state <= CPUINFO_STR_REGISTER + PPC_DEC &&
	    is_register(state - CPUINFO_STR_REGISTER))
	{
		if (ppc != nullptr)
			register_text(ppc, state - CPUINFO_STR_REGISTER, info->s);
		return;
	}
	switch (state)
	{
		case CPUINFO_LOGADDR_WIDTH + ADDRESS_SPACE_PROGRAM: info->i = 32; break;
		case CPUINFO_PAGE_SHIFT + ADDRESS_SPACE_PROGRAM:    info->i = 12; break;
		case CPUINFO_INPUT_STATE + 0:
			if (ppc != nullptr)
				info->i = ppc->irq_pending != 0;
			break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER:
			// Hands out the address of the live counter, not a copy, so it is valid only as long
			// as the state is.
			if (ppc != nullptr)
				info->p = &ppc->icount;
			break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(ppc_core_disassemble); break;
		case CPUINFO_STR_FLAGS:       cpu_core_copy_text(info, " "); break;
		case CPUINFO_CONTEXT_SIZE:    break;   // the model's own answer
		default:                      cpu_core_default_info(ppc_facts, state, info); break;
	}
}

void ppccom_set_info(powerpc_state *ppc, uint32_t state, cpuinfo *info)
{
	// The line drives bit 0x01 and leaves a pending decrementer exception (0x02) as it is.
	if (state == CPUINFO_INPUT_STATE + 0)
	{
		if (info->i != 0)
			ppc->irq_pending |= 0x01;
		else
			ppc->irq_pending &= ~0x01u;
		return;
	}
	if (state >= CPUINFO_REGISTER && state <= CPUINFO_REGISTER + REG_GENPCBASE && is_register(state - CPUINFO_REGISTER))
		set_register(ppc, state - CPUINFO_REGISTER, uint64_t(info->i));
}

/* ----- floating point ----- */

void ppccom_fprf_update(powerpc_state *ppc)
{
	// Classifies the result in register param0 into the five FPRF bits, working on the bit pattern
	// because a comparison could not tell -0.0 from +0.0. For example 1.0 has exponent 0x3ff and
	// gives 0x04000, -0.0 gives 0x12000 and plus infinity gives 0x05000.
	uint64_t bits;
	std::memcpy(&bits, &ppc->f[ppc->param0 & 31], sizeof(bits));
	const bool negative = (bits >> 63) != 0;
	const uint32_t exponent = uint32_t(bits >> 52) & 0x7ff;
	const uint64_t fraction = bits & 0x000fffffffffffffull;
	uint32_t fprf;
	if (exponent == 0x7ff && (fraction & 0x0008000000000000ull))
		fprf = 0x11000;
	else if (exponent == 0x7ff && fraction == 0)
		fprf = negative ? 0x09000 : 0x05000;
	else if (exponent >= 1 && exponent <= 0x7fe)
		fprf = negative ? 0x08000 : 0x04000;
	else if (exponent == 0 && fraction != 0)
		fprf = negative ? 0x18000 : 0x14000;
	else
		fprf = negative ? 0x12000 : 0x02000;
	// Replaces those five bits alone; exception and rounding bits of FPSCR stay.
	ppc->fpscr = (ppc->fpscr & ~0x0001f000u) | fprf;
}

/* ----- time base and decrementer ----- */

uint64_t ppccom_timebase(powerpc_state *ppc) { return ticks_in(ppc, total_cycles(ppc) - ppc->tb_zero_cycles); }

// The 601's reads as written (but for the low 7 bits) until a tick has
// passed, then 128 less per tick; the exception comes as it goes negative.
uint32_t ppccom_decrementer(powerpc_state *ppc)
{
	// The count can already be past zero while the timer that moves dec_zero_cycles on has yet to
	// run. The signed view turns that into a negative number and clamps it, where the unsigned
	// difference would read as a huge time left.
	int64_t left = int64_t(ppc->dec_zero_cycles - total_cycles(ppc));
	if (left < 0)
		left = 0;
	const uint64_t ticks = ticks_in(ppc, uint64_t(left));
	// On the 601 a write of 0x1000 sets 32 + 1 ticks, so an immediate read gives (33 - 1) << 7 =
	// 0x1000. With 0 ticks left, the subtraction wraps and gives 0xffffff80, the first value after
	// the underflow.
	return has_rtc(ppc) ? uint32_t((ticks - 1) << 7) : uint32_t(ticks);
}

void ppccom_set_decrementer(powerpc_state *ppc, uint32_t value)
{
	// Must be read before dec_zero_cycles changes, since the old value is derived from it.
	const uint32_t old = ppccom_decrementer(ppc);
	// One tick more than the value, because the exception belongs to the step from 0 to below 0,
	// not to reaching 0.
	const uint64_t cycles = cycles_for(ppc, (has_rtc(ppc) ? uint64_t(value >> 7) : uint64_t(value)) + 1);
	ppc->dec_zero_cycles = total_cycles(ppc) + cycles;
	arm_decrementer(ppc, cycles);
	// Writing a negative value over a non-negative one counts as an underflow and raises the
	// exception at once. The opposite change does not withdraw one already pending.
	if (!(old & 0x80000000) && (value & 0x80000000))
		ppc->irq_pending |= 0x02;
}

void ppccom_mftb(powerpc_state *ppc)
{
	// A number other than these two leaves param1 unchanged.
	if (ppc->param0 == SPR603_TBL_R)
		ppc->param1 = uint32_t(ppccom_timebase(ppc));
	else if (ppc->param0 == SPR603_TBU_R)
		ppc->param1 = uint32_t(ppccom_timebase(ppc) >> 32);
}

/* ----- special-purpose registers ----- */

bool ppccom_spr_is_plain(const powerpc_state *ppc, uint32_t n, bool write)
{
	// True when the access needs nothing but spr[n]. Unknown registers do not count as plain,
	// because the helpers also print a debug line for them. The answer depends on direction: SDR1
	// is plain to read and not to write.
	return spr_lookup(ppc, n & 0x3ff, write) == SPR_PLAIN;
}

// Takes the register number in param0 and leaves the result in param1. The mask keeps the index
// inside the 1024 entries of spr.
void ppccom_mfspr(powerpc_state *ppc)
{
	const uint32_t n = ppc->param0 & 0x3ff;
	switch (spr_lookup(ppc, n, false))
	{
		case SPR_DEC:   ppc->param1 = ppccom_decrementer(ppc); break;
		case SPR_TBL:   ppc->param1 = uint32_t(ppccom_timebase(ppc)); break;
		case SPR_TBU24: ppc->param1 = uint32_t(ppccom_timebase(ppc) >> 32) & 0xffffff; break;
		case SPR_RTCU:  ppc->param1 = rtc_upper(ppc); break;
		case SPR_RTCL:  ppc->param1 = rtc_lower(ppc); break;
		// The array still answers, so an unlisted register reads back what was last written to it.
		case SPR_UNKNOWN:
			channel_printf_debug("SPR %03X read\n", unsigned(n));
			ppc->param1 = ppc->spr[n];
			break;
		default: ppc->param1 = ppc->spr[n]; break;
	}
}

// Number in param0, value in param1. The kind is looked up for writing, so a register that reads
// as plain may take a different path here.
void ppccom_mtspr(powerpc_state *ppc)
{
	const uint32_t n = ppc->param0 & 0x3ff;
	const uint32_t v = ppc->param1;
	switch (spr_lookup(ppc, n, true))
	{
		case SPR_PLAIN: ppc->spr[n] = v; break;
		// Translations cached under the old value would otherwise stay in use.
		case SPR_FLUSH:
			ppc->spr[n] = v;
			if (ppc->vtlb != nullptr)
				vtlb_flush_dynamic(ppc->vtlb);
			break;
		case SPR_DEC: ppccom_set_decrementer(ppc, v); break;
		case SPR_TBL: set_timebase(ppc, (ppccom_timebase(ppc) & ~uint64_t(0xffffffff)) | v); break;
		case SPR_TBU32: set_timebase(ppc, (ppccom_timebase(ppc) & 0xffffffff) | (uint64_t(v) << 32)); break;
		case SPR_TBU24:
			set_timebase(ppc, (ppccom_timebase(ppc) & ~(uint64_t(0xffffff) << 32)) | (uint64_t(v & 0xffffff) << 32));
			break;
		case SPR_RTCU: set_rtc(ppc, v, rtc_lower(ppc)); break;
		case SPR_RTCL: set_rtc(ppc, rtc_upper(ppc), v); break;
		case SPR_TSR:
			// Writing a 1 clears that status bit.
			ppc->spr[n] &= ~v;
			// No bits are named, so no line changes; the call is there to recompute irq_pending
			// from the new TSR.
			ppc4xx_irq_line_set(ppc, 0, false);
			break;
		case SPR_TCR:
		{
			// The two bits 0x30000000 are sticky: once set they survive any later write until
			// ppccom_reset. Writing 0 over 0x30000000 leaves 0x30000000.
			const uint32_t old = ppc->spr[n];
			ppc->spr[n] = (old & 0x30000000) | v;
			// The fixed-interval and PIT enables are compared with their old values, so a write
			// that changes neither does not restart a running timer. A parameter of 0 makes the
			// callbacks arm or disarm without flagging an expiry.
			if ((old ^ ppc->spr[n]) & 0x00800000)
				ppc4xx_fit_callback(ppc->device->machine, ppc, 0);
			if ((old ^ ppc->spr[n]) & 0x04000000)
				ppc4xx_pit_callback(ppc->device->machine, ppc, 0);
			break;
		}
		case SPR_PIT:
			ppc->spr[n] = v;
			// Must be stored before the callback, which takes its period from pit_reload. A value
			// of 0 stops the timer.
			ppc->pit_reload = v;
			ppc4xx_pit_callback(ppc->device->machine, ppc, 0);
			break;
		case SPR_UNKNOWN:
			channel_printf_debug("SPR %03X write = %08X\n", unsigned(n), unsigned(v));
			ppc->spr[n] = v;
			break;
	}
}

/* ----- address translation ----- */

namespace {

// A guest word of the program space in place; on a 64-bit big-endian bus
// the host keeps each 64-bit word whole, so 32-bit halves swap.
uint32_t *guest_word(powerpc_state *ppc, uint32_t address)
{
	// Looks up the aligned 8-byte unit and then picks the half: on a 64-bit bus address 0 is found
	// at offset 4 and address 4 at offset 0. Null means no directly readable memory there, and the
	// caller must test for it.
	uint8_t *base = static_cast<uint8_t *>(memory_get_read_ptr(ppc->program, address & ~7u));
	if (base == nullptr)
		return nullptr;
	const uint32_t xor_ = (ppc->program->dbits == 64) ? 4 : 0;
	return reinterpret_cast<uint32_t *>(base + ((address & 7) ^ xor_));
}

// Returns false for a write that the protection bounds refuse. An accepted address loses its top
// bit, matching the 31 address lines that ppc4xx_get_info reports.
bool translate_4xx(powerpc_state *ppc, int type, int intention, uint32_t *address)
{
	if (ppc->model == 0x00201400 && (ppc->msr & 0x10) && !(intention & PPC_TRANSLATE_DEBUG))
		logerror_once(ppc->logged, PPC_LOGGED_4XX_MMU,
		              "PowerPC 403GCX: data relocation on at %08X; the TLB is not emulated, accesses run untranslated\n",
		              unsigned(ppc->pc));
	if (type == 1 && (ppc->msr & 0x08))
	{
		// Bounds are compared as 4 KB pages, the lower one inclusive and the upper one exclusive:
		// 0x00010000 to 0x00020000 covers pages 0x10 to 0x1f. MSR bit 0x04 inverts the test, so
		// writes are allowed outside the ranges instead of inside.
		const uint32_t page = *address >> 12;
		const bool in1 = (ppc->spr[SPR4XX_PBL1] >> 12) <= page && page < (ppc->spr[SPR4XX_PBU1] >> 12);
		const bool in2 = (ppc->spr[SPR4XX_PBL2] >> 12) <= page && page < (ppc->spr[SPR4XX_PBU2] >> 12);
		const bool allowed = (ppc->msr & 0x04) ? !(in1 || in2) : (in1 || in2);
		if (!allowed)
			return false;
	}
	*address &= 0x7fffffff;
	return true;
}

} // anonymous namespace

// Turns an effective address into a physical one: block registers first, then the 603's loaded
// entries or a walk of the hashed page table. False means no mapping or no permission, and
// *address is then left as it came.
bool ppccom_translate(powerpc_state *ppc, int space, int intention, uint32_t *address)
{
	if (space != ADDRESS_SPACE_PROGRAM)
		return true;
	// The low two bits give the access type: 1 is a write and 2 an instruction fetch, which uses
	// its own enable bit and block registers.
	const int type = intention & 3;
	const bool supervisor = (intention & PPC_TRANSLATE_USER) == 0;
	const uint32_t ea = *address;

	if (ppc->caps & PPC_CAP_4XX)
		return translate_4xx(ppc, type, intention, address);
	if (!(ppc->caps & PPC_CAP_OEA))
		return true;

	// With relocation off for this kind of access, the address is already physical.
	if (!(ppc->msr & (type == 2 ? 0x20 : 0x10)))
		return true;
	// The data pairs follow the four instruction pairs, 8 registers on.
	const uint32_t batbase = (type == 2) ? SPROEA_IBAT0U : SPROEA_IBAT0U + 8;
	for (int i = 0; i < 4; i++)
	{
		const uint32_t upper = ppc->spr[batbase + 2 * i];
		// A pair can be valid for supervisor accesses (0x2), for user accesses (0x1) or for both.
		if (!(upper & (supervisor ? 0x2 : 0x1)))
			continue;
		// The block-length field becomes the mask of address bits to compare. A length of 0 gives
		// 0xfffe0000, a 128 KB block; a field of 7 (upper bits 0x1c) gives 0xfff00000, 1 MB.
		const uint32_t mask = (~upper << 15) & 0xfffe0000;
		if (((upper ^ ea) & mask) != 0)
			continue;
		const uint32_t lower = ppc->spr[batbase + 2 * i + 1];
		const uint32_t pp = lower & 3;
		// A matching block is final: if its protection refuses the access, the page table is not
		// consulted. Writes need pp 2, other accesses any pp but 0.
		if ((type == 1 && pp != 2) || (type != 1 && pp == 0))
			return false;
		*address = (lower & mask) | (ea & ~mask);
		return true;
	}

	const uint32_t segment = ppc->sr[ea >> 28];
	// This segment bit forbids fetching instructions.
	if (type == 2 && (segment & 0x10000000))
		return false;
	// With segment 0x123 and address 0x00005000 the hash is 0x123 ^ 5 = 0x126. If SDR1 is
	// 0x00200000, the first group lies at 0x00204980 and the second, from the inverted hash, at
	// 0x0020b640. The shift by 6 is the 64-byte size of a group.
	const uint32_t hash = (segment & 0x7ffff) ^ ((ea >> 12) & 0xffff);
	const uint32_t origin = ppc->spr[SPROEA_SDR1] & 0xffff0000;
	const uint32_t hashmask = ((ppc->spr[SPROEA_SDR1] & 0x1ff) << 16) | 0xffff;
	const uint32_t groups[2] = { origin | ((hash << 6) & hashmask), origin | ((~hash << 6) & hashmask) };
	// The first word an entry must hold: the valid bit, the segment's identifier and the top 6
	// bits of the page index. In the same example it is 0x80009180.
	const uint32_t compare = 0x80000000 | ((segment & 0xffffff) << 7) | ((ea >> 22) & 0x3f);

	if (ppc->caps & PPC_CAP_603_MMU)
	{
		// The miss words feed the guest's miss handler; a debugger view keeps them.
		if (!(intention & PPC_TRANSLATE_DEBUG))
		{
			ppc->mmu603_cmp = compare;
			ppc->mmu603_hash[0] = groups[0];
			ppc->mmu603_hash[1] = groups[1];
		}
		// No table walk here: the guest's own handler searches memory and loads entries through
		// ppccom_tlbl. Anything but a valid, fixed entry is a miss.
		const vtlb_entry entry = vtlb_table(ppc->vtlb)[ea >> 12];
		if ((entry & (VTLB_FLAG_VALID | VTLB_FLAG_FIXED)) != (VTLB_FLAG_VALID | VTLB_FLAG_FIXED))
			return false;
		*address = (entry & 0xfffff000) | (ea & 0xfff);
		return true;
	}

	for (int g = 0; g < 2; g++)
	{
		// Entries stored in the second group carry the bit 0x40, so the same page is matched
		// differently there.
		const uint32_t want = compare | (g ? 0x40 : 0);
		for (int n = 0; n < 8; n++)
		{
			uint32_t *word0 = guest_word(ppc, groups[g] + 8 * n);
			uint32_t *word1 = guest_word(ppc, groups[g] + 8 * n + 4);
			// Leaves this group only; the other one is still tried.
			if (word0 == nullptr || word1 == nullptr)
				break;
			if (*word0 != want)
				continue;
			uint32_t pte = *word1;
			const uint32_t pp = pte & 3;
			// The segment holds one key bit for supervisor and one for user accesses. With the key
			// clear, just a write to pp 3 is refused. With it set, a write needs pp 2 and a read
			// any pp but 0.
			const bool key = (segment & (supervisor ? 0x40000000 : 0x20000000)) != 0;
			const bool allowed = !key ? !(type == 1 && pp == 3) : (type == 1 ? pp == 2 : pp != 0);
			if (!allowed)
				return false;
			if (!(intention & PPC_TRANSLATE_DEBUG))
			{
				// Marks the page referenced, and changed for a write, in the guest's own table,
				// where its software can read both bits. Debugger accesses must not leave such
				// traces.
				pte |= 0x100 | (type == 1 ? 0x80 : 0);
				*word1 = pte;
			}
			*address = (pte & 0xfffff000) | (ea & 0xfff);
			return true;
		}
	}
	// Neither group holds the page.
	return false;
}

// param0 is the address and param1 the intention of the access that missed.
void ppccom_tlb_fill(powerpc_state *ppc) { vtlb_fill(ppc->vtlb, ppc->param0, int(ppc->param1)); }
void ppccom_tlbie(powerpc_state *ppc) { vtlb_flush_address(ppc->vtlb, ppc->param0); }
void ppccom_tlbia(powerpc_state *ppc) { vtlb_flush_dynamic(ppc->vtlb); }
void ppccom_tlb_flush(powerpc_state *ppc) { vtlb_flush_dynamic(ppc->vtlb); }

void ppccom_tlbl(powerpc_state *ppc)
{
	// Picks one of the two ways at random.
	const uint32_t way = random_next(ppc->device->machine) & 0x20;
	// Five address bits choose the set, 0x20 the way and 0x40 the instruction half. Address
	// 0x00405000 with param1 set goes to entry 0x45 or 0x65. The largest index is 0x7f, which fits
	// the 128 fixed entries.
	const int entry = int(way | ((ppc->param0 >> 12) & 0x1f) | (ppc->param1 ? 0x40 : 0));
	const uint32_t rpa = ppc->spr[SPR603_RPA];
	// 0x80 is the changed bit, the one the table walk sets on a write. A page without it is loaded
	// without flag 0x02.
	const uint32_t flags = (rpa & 0x80) ? 0x0f : 0x0d;
	vtlb_load_fixed(ppc->vtlb, entry, 1, ppc->param0, (rpa & 0xfffff000) | flags);
}

/* ----- 4xx interrupt controller ----- */

namespace {

enum : uint32_t
{
	TCR_PIE = 0x04000000, TCR_FIE = 0x00800000, TCR_ARE = 0x00400000,
	TSR_PIS = 0x08000000, TSR_FIS = 0x04000000,
	SRC_SERIAL_RX = 0x08000000, SRC_SERIAL_TX = 0x04000000,
	DMA_CE = 0x80000000, DMA_CIE = 0x40000000, DMA_DAI = 0x02000000, DMA_SAI = 0x01000000,
	DMA_TCE = 0x00000100, DMA_CH = 0x00000080,
	DMASR_ERROR = 0x00800000,   // channel 0's error status; channel n at >> n
	DCR_DMACR0 = 0xc0, DCR_DMASR = 0xe0
};

// Each channel's registers start 8 above the previous one's: channel 2's DMADA is 0xc0 + 16 + 2 =
// 0xd2. Returns a reference, so callers update the guest-visible register directly.
uint32_t &dma_reg(powerpc_state *ppc, int channel, int reg) { return ppc->dcr[DCR_DMACR0 + 8 * channel + reg]; }
enum { DMACR, DMACT, DMADA, DMASA };

// Recomputes EXISR and irq_pending from the lines, enables and timer status. Code that changes one
// of these inputs calls it afterwards, directly or through ppc4xx_irq_line_set.
void irq_reevaluate(powerpc_state *ppc)
{
	uint32_t level = 0x8ff00000;
	for (int n = 0; n < 5; n++)
		if (!(ppc->dcr[DCR4XX_IOCR] & (0x80000000u >> (2 * n))))
			level |= 0x10u >> n;
	uint32_t &exisr = ppc->dcr[DCR4XX_EXISR];
	// Level sources follow irqstate; edge sources keep their latched bit until the guest clears
	// it.
	exisr = (exisr & ~level) | (ppc->irqstate & level);
	ppc->irq_pending = (exisr & ppc->dcr[DCR4XX_EXIER]) != 0;
	const uint32_t tcr = ppc->spr[SPR4XX_TCR], tsr = ppc->spr[SPR4XX_TSR];
	// The two timers reach the core without passing through EXISR and EXIER: an enable in TCR and
	// a status bit in TSR suffice.
	if (((tcr & TCR_FIE) && (tsr & TSR_FIS)) || ((tcr & TCR_PIE) && (tsr & TSR_PIS)))
		ppc->irq_pending = 1;
}

void dma_irq_update(powerpc_state *ppc)
{
	// Channel n's line is up while its interrupt is enabled and one of its three DMASR bits is
	// set, each being channel 0's bit shifted right by n. It stays up until the guest clears the
	// status or the enable.
	for (int n = 0; n < 4; n++)
		ppc4xx_irq_line_set(ppc, 0x00800000u >> n,
		                    (dma_reg(ppc, n, DMACR) & DMA_CIE) && (ppc->dcr[DCR_DMASR] & (0x88800000u >> n)));
}

// Used for bytes moved by the serial port; dma_step keeps its own count. Returns true on the unit
// that brings the low 16 bits to 0, after flagging terminal count.
bool dma_count_down(powerpc_state *ppc, int n)
{
	uint32_t &count = dma_reg(ppc, n, DMACT);
	count--;
	if (count & 0xffff)
		return false;
	ppc->dcr[DCR_DMASR] |= 0x80000000u >> n;
	dma_irq_update(ppc);
	return true;
}

// The channel the serial port drives in mode m (2 or 3), when it is enabled and counting.
int spu_dma_channel(powerpc_state *ppc, uint8_t command)
{
	// The mode number doubles as the channel number, so modes 0 and 1 mean no DMA.
	const int m = (command >> 5) & 3;
	if (m < 2 || !(dma_reg(ppc, m, DMACR) & DMA_CE) || !(dma_reg(ppc, m, DMACT) & 0xffff))
		return -1;
	return m;
}

// Receive and transmit lines follow the status in r[0]. Mode 1 interrupts on the ready bit, 0x80
// for receive and 0x04 for transmit; bit 0x10 of the command adds the receive errors (0x78) or the
// transmitter running empty (0x02).
void spu_irq_update(powerpc_state *ppc)
{
	const uint8_t *r = ppc->spu.regs;
	const uint8_t sprc = r[7], sptc = r[8];
	ppc4xx_irq_line_set(ppc, SRC_SERIAL_RX,
	                    (((sprc >> 5) & 3) == 1 && (r[0] & 0x80)) || ((sprc & 0x10) && (r[0] & 0x78)));
	ppc4xx_irq_line_set(ppc, SRC_SERIAL_TX,
	                    (((sptc >> 5) & 3) == 1 && (r[0] & 0x04)) || ((sptc & 0x10) && (r[0] & 0x02)));
}

// One periodic timer paces both directions, one byte each per tick, and runs while either is
// enabled. Every call restarts the period, so callers first check that something relevant changed.
void spu_timer_update(powerpc_state *ppc)
{
	const uint8_t *r = ppc->spu.regs;
	if (!((r[7] | r[8]) & 0x80))
	{
		timer_arm(ppc->spu.timer, attotime_never, 0, attotime_never);
		return;
	}
	const attoseconds_t period = (ppc->dcr[DCR4XX_IOCR] & 0x2) ? 271267361111ll : 30000000300ll;
	// The divisor has 12 bits. With r[4] = 0, r[5] = 23, r[6] = 0 and IOCR bit 0x2 set, a tick
	// lasts 16 * 8 * 24 = 3072 clock periods of about 271 ns, or some 833 microseconds.
	const uint32_t divisor = ((uint32_t(r[4]) << 8) + r[5]) & 0xfff;
	const uint32_t bits = 8 + (r[6] & 1) + ((r[6] >> 3) & 1);
	const attotime t = attotime_multiply(attotime_make(0, period), 16 * bits * (divisor + 1));
	timer_arm(ppc->spu.timer, t, 0, t);
}

bool dcr_known(uint32_t n)
{
	if (n == 0x40 || n == 0x42 || (n >= 0x80 && n <= 0x87) || n == 0x91 || n == 0xa0 || n == DCR_DMASR)
		return true;
	// Five registers per channel: 0xc4 is known, 0xc5 is not.
	return n >= 0xc0 && n < 0xe0 && (n & 7) <= 4;
}

} // anonymous namespace

void ppc4xx_irq_line_set(powerpc_state *ppc, uint32_t bits, bool assert_)
{
	const uint32_t old = ppc->irqstate;
	ppc->irqstate = assert_ ? (old | bits) : (old & ~bits);
	// A latch needs a change from low to high, so asserting a line that is already up does not set
	// an edge source again after the guest has cleared it.
	if (assert_ && ppc->irqstate != old)
		ppc->dcr[DCR4XX_EXISR] |= bits;
	irq_reevaluate(ppc);
}

void ppccom_mfdcr(powerpc_state *ppc)
{
	const uint32_t n = ppc->param0;
	if (!dcr_known(n))
		channel_printf_debug("DCR %03X read\n", unsigned(n));
	// dcr has 256 entries; a number beyond them reads as 0, and ppccom_mtdcr drops a write to it.
	ppc->param1 = (n <= 0xff) ? ppc->dcr[n] : 0;
}

void ppccom_mtdcr(powerpc_state *ppc)
{
	const uint32_t n = ppc->param0, v = ppc->param1;
	if (!dcr_known(n))
	{
		channel_printf_debug("DCR %03X write = %08X\n", unsigned(n), unsigned(v));
		if (n <= 0xff)
			ppc->dcr[n] = v;
		return;
	}
	switch (n)
	{
		// Writing a 1 clears the bit, but a level source whose line is still up comes straight
		// back in the re-evaluation.
		case DCR4XX_EXISR: ppc->dcr[n] &= ~v; irq_reevaluate(ppc); break;
		case DCR4XX_EXIER: ppc->dcr[n] = v; irq_reevaluate(ppc); break;
		case DCR4XX_IOCR:
		{
			const uint32_t old = ppc->dcr[n];
			ppc->dcr[n] = v;
			// Bit 0x2 selects the serial clock, so the tick must be recomputed.
			if ((old ^ v) & 0x2)
				spu_timer_update(ppc);
			break;
		}
		case 0xc0: case 0xc8: case 0xd0: case 0xd8:
			// Stored first, because both calls below read the control word back from dcr.
			ppc->dcr[n] = v;
			ppc4xx_dma_exec(ppc, int((n - DCR_DMACR0) / 8));
			// Changing the interrupt enable can raise or drop the line for status bits already
			// set.
			dma_irq_update(ppc);
			break;
		// Writing a 1 clears a status bit inside the mask; bits outside it keep their value.
		case DCR_DMASR: ppc->dcr[n] &= ~(v & 0xfff80070); dma_irq_update(ppc); break;
		default: ppc->dcr[n] = v; break;
	}
}

/* ----- 4xx DMA ----- */

namespace {

// A channel set up for a transfer this core does not make: it moves nothing
// and reports an error (DMASR's error bit and the channel's interrupt).
void dma_refuse(powerpc_state *ppc, int n, unsigned warning, const char *what)
{
	logerror_once(ppc->logged, warning, "PowerPC 4xx: DMA channel %d: %s is not emulated; the channel reports an error\n",
	              n, what);
	ppc->dcr[DCR_DMASR] |= DMASR_ERROR >> n;
	dma_irq_update(ppc);
}

} // anonymous namespace

void ppc4xx_dma_exec(powerpc_state *ppc, int n)
{
	const uint32_t c = dma_reg(ppc, n, DMACR);
	// a transfer under way stops; a new one starts after its time
	devjob_cancel(&ppc->dma[n].job);
	// Clearing the enable is therefore how the guest stops a copy half way, with the counts left
	// where they were.
	if (!(c & DMA_CE))
		return;
	const int mode = (c >> 21) & 3;
	// The refusals come before the serial case, so a buffered channel without terminal count is
	// refused too. What passes all the tests is mode 2, memory to memory started by software.
	if (!(c & DMA_TCE))
		return dma_refuse(ppc, n, PPC_LOGGED_DMA_NO_TCE, "a transfer without terminal count");
	if (c & DMA_CH)
		return dma_refuse(ppc, n, PPC_LOGGED_DMA_CHAINING, "chaining");
	if (mode == 1)
		return dma_refuse(ppc, n, PPC_LOGGED_DMA_FLYBY, "fly-by transfer");
	if (mode == 3)
		return dma_refuse(ppc, n, PPC_LOGGED_DMA_HW_MEM, "hardware-started memory to memory");
	if (mode == 0)
		return;   // buffered: the serial port drives the channel

	devjob_start(&ppc->dma[n].job);
}

namespace {

// A slice of a memory-to-memory transfer: the units its bus cycles allow,
// DMACT, DMASA and DMADA moving with them, until the low 16 bits of DMACT
// reach 0 (a count of 0 moves 65,536 units).
bool dma_step(running_machine *, void *ptr, uint32_t *units)
{
	ppc4xx_dma_channel *channel = static_cast<ppc4xx_dma_channel *>(ptr);
	powerpc_state *ppc = channel->ppc;
	const int n = channel->n;
	const uint32_t c = dma_reg(ppc, n, DMACR);
	static const uint32_t widths[4] = { 1, 2, 4, 16 };
	const uint32_t width = widths[(c >> 26) & 3];
	// A slice of 4096 bus cycles moves 2048 units of 4 bytes or 512 units of 16, 8 KB either way.
	const uint32_t cost = width == 16 ? 8 : 2;
	// Without its increment bit an address stays put, as for a device port.
	const uint32_t sstep = (c & DMA_SAI) ? width : 0, dstep = (c & DMA_DAI) ? width : 0;
	address_space *space = ppc->program;
	// References into dcr, so the next slice resumes where this one stopped and the guest sees the
	// transfer progress.
	uint32_t &count = dma_reg(ppc, n, DMACT), &dest = dma_reg(ppc, n, DMADA), &src = dma_reg(ppc, n, DMASA);
	const uint32_t budget = *units;
	uint32_t used = 0;
	bool ended = false;
	// A unit starts only if its whole cost still fits the budget.
	while (!ended && used + cost <= budget)
	{
		switch (width)
		{
			case 1: memory_write_byte_32be(space, dest, memory_read_byte_32be(space, src)); break;
			case 2: memory_write_word_32be(space, dest, memory_read_word_32be(space, src)); break;
			case 4: memory_write_dword_32be(space, dest, memory_read_dword_32be(space, src)); break;
			default:
				memory_write_qword_32be(space, dest, memory_read_qword_32be(space, src));
				memory_write_qword_32be(space, dest + 8, memory_read_qword_32be(space, src + 8));
				break;
		}
		src += sstep;
		dest += dstep;
		// A count of 0 wraps to 0xffffffff here, so its low half is not 0 until 65,536 units have
		// moved.
		count--;
		used += cost;
		ended = (count & 0xffff) == 0;
	}
	*units = used;
	return ended;
}

// The transfer's time has passed: its terminal count.
void dma_done(running_machine *, void *ptr)
{
	ppc4xx_dma_channel *channel = static_cast<ppc4xx_dma_channel *>(ptr);
	channel->ppc->dcr[DCR_DMASR] |= 0x80000000u >> channel->n;
	dma_irq_update(channel->ppc);
}

// Bus cycles of a slice of a memory-to-memory transfer.
constexpr uint32_t DMA_SLICE_BUS_CYCLES = 4096;

void ppc4xx_dma_init(powerpc_state *ppc)
{
	const attoseconds_t bus_cycle = ATTOSECONDS_PER_SECOND / ppc->bus_clock;
	for (int n = 0; n < 4; n++)
	{
		ppc4xx_dma_channel &c = ppc->dma[n];
		// The job callbacks receive just the channel, so it must carry the way back to the state
		// and its own number.
		c.ppc = ppc;
		c.n = n;
		std::snprintf(c.tag, sizeof c.tag, "%s:dma%d", dynstr_text(&ppc->device->tag), n);
		devjob_init(ppc->device->machine, &c.job, c.tag, dma_step, dma_done, &c, bus_cycle > 0 ? bus_cycle : 1,
		            DMA_SLICE_BUS_CYCLES);
	}
}

} // anonymous namespace

/* ----- 4xx timers ----- */

void ppc4xx_fit_callback(running_machine *, void *ptr, int32_t param)
{
	powerpc_state *ppc = static_cast<powerpc_state *>(ptr);
	// 1 means the interval has expired; 0 comes from a TCR write, which re-arms without setting
	// status.
	if (param != 0)
	{
		ppc->spr[SPR4XX_TSR] |= TSR_FIS;
		irq_reevaluate(ppc);
	}
	const uint32_t tcr = ppc->spr[SPR4XX_TCR];
	if (tcr & TCR_FIE)
	{
		const uint32_t tb = uint32_t(ppccom_timebase(ppc));
		// The two TCR bits select 512, 8192, 131072 or 2097152 ticks.
		const uint32_t interval = 1u << (9 + 4 * ((tcr >> 24) & 3));
		// Expiries fall on multiples of the interval in the time base, not at a distance from the
		// write. At 1000 with an interval of 512 the target is 1024, and the timer is set 25 ticks
		// ahead, one past it.
		const uint32_t target = (tb + interval) & ~(interval - 1);
		// The 32-bit subtraction also holds when the low word wraps: from 0xfffffff0 the target is
		// 0 and the distance 17 ticks.
		const uint64_t cycles = uint64_t(uint32_t(target + 1 - tb)) * ppc->tb_clock_divider;
		timer_arm_once(ppc->fit_timer, cpu_cycles_to_attotime(ppc->device, cycles), 1);
	}
	else
		timer_arm_once(ppc->fit_timer, attotime_never, 0);
}

void ppc4xx_pit_callback(running_machine *, void *ptr, int32_t param)
{
	powerpc_state *ppc = static_cast<powerpc_state *>(ptr);
	if (param != 0)
	{
		ppc->spr[SPR4XX_TSR] |= TSR_PIS;
		irq_reevaluate(ppc);
	}
	const uint32_t tcr = ppc->spr[SPR4XX_TCR];
	// A write to PIT or TCR (param 0) starts a period; after an expiry the next one starts only
	// with auto-reload on. A reload value of 0 keeps the timer off.
	if ((tcr & TCR_PIE) && ppc->pit_reload != 0 && (param == 0 || (tcr & TCR_ARE)))
	{
		const uint64_t cycles = (uint64_t(ppc->pit_reload) + 1) * ppc->tb_clock_divider;
		timer_arm_once(ppc->pit_timer, cpu_cycles_to_attotime(ppc->device, cycles), 1);
	}
	else
		timer_arm_once(ppc->pit_timer, attotime_never, 0);
}

/* ----- 4xx serial port ----- */

uint8_t ppc4xx_spu_read(powerpc_state *ppc, uint32_t offset)
{
	// Reading the data register takes the byte and clears the received flag, which lets the timer
	// callback hand over the next one from the ring. Offsets above 9 read 0xff.
	if (offset == 9)
	{
		ppc->spu.regs[0] &= ~0x80;
		return ppc->spu.rxbuf;
	}
	return offset < 9 ? ppc->spu.regs[offset] : 0xff;
}

void ppc4xx_spu_write(powerpc_state *ppc, uint32_t offset, uint8_t data)
{
	uint8_t *r = ppc->spu.regs;
	switch (offset)
	{
		// Writing 1s clears receive status; the transmit bits 0x04 and 0x02 cannot be cleared this
		// way.
		case 0: r[0] &= ~(data & 0xf8); spu_irq_update(ppc); break;
		case 1: case 2: case 3: r[offset] = data; break;
		case 4: case 5:
			// Rewriting the same divisor must not restart the byte under way.
			if (r[offset] != data)
			{
				r[offset] = data;
				spu_timer_update(ppc);
			}
			break;
		case 6:
		{
			const uint8_t old = r[6];
			r[6] = data;
			// These two bits change the number of bits per byte, and with it the tick.
			if ((old ^ data) & 0x09)
				spu_timer_update(ppc);
			break;
		}
		case 7: case 8:
		{
			// The timer runs for either direction, so what counts is whether the combined enable
			// changed: enabling receive while transmit is running leaves the tick alone.
			const uint8_t old = r[7] | r[8];
			r[offset] = data;
			if ((old ^ (r[7] | r[8])) & 0x80)
				spu_timer_update(ppc);
			spu_irq_update(ppc);
			break;
		}
		// Clearing 0x04 marks a byte as waiting; it goes out on the next tick of the callback.
		case 9: r[0] &= ~0x04; ppc->spu.txbuf = data; break;
	}
}

void ppc4xx_spu_receive(powerpc_state *ppc, uint8_t data)
{
	ppc4xx_spu_state &spu = ppc->spu;
	// Equal positions mean an empty ring, so one slot stays unused and the ring holds at most 255
	// bytes.
	const uint32_t next = (spu.rxin + 1) & 0xff;
	if (next == spu.rxout)
	{
		// a full ring: the byte is lost, with the overrun bit
		logerror_once(ppc->logged, PPC_LOGGED_SPU_RX_OVERRUN, "ppc4xx_spu_rx_data: buffer overrun!\n");
		spu.regs[0] |= 0x20;
		spu_irq_update(ppc);
		return;
	}
	// The byte waits here; the guest sees it when the timer callback moves it to rxbuf at the
	// serial rate.
	spu.rxbuffer[spu.rxin] = data;
	spu.rxin = next;
}

void ppc4xx_spu_set_tx(powerpc_state *ppc, void (*callback)(running_device *device, uint8_t data))
{
	ppc->spu.tx_callback = callback;
}

void ppc4xx_spu_callback(running_machine *, void *ptr, int32_t)
{
	powerpc_state *ppc = static_cast<powerpc_state *>(ptr);
	ppc4xx_spu_state &spu = ppc->spu;
	uint8_t *r = spu.regs;
	if (r[8] & 0x80)
	{
		// A waiting byte is sent and the buffer flagged empty. If no new byte has come by the next
		// tick, 0x02 reports that the transmitter has run dry.
		if (!(r[0] & 0x04))
		{
			if (spu.tx_callback != nullptr)
				spu.tx_callback(ppc->device, spu.txbuf);
			r[0] = uint8_t((r[0] | 0x04) & ~0x02);
		}
		else
			r[0] |= 0x02;
		const int m = spu_dma_channel(ppc, r[8]);
		// Fetched after the send, when txbuf is free. Clearing 0x04 makes the next tick send this
		// byte.
		if (m >= 0)
		{
			uint32_t &address = dma_reg(ppc, m, DMADA);
			spu.txbuf = memory_read_byte_32be(ppc->program, address);
			address++;
			dma_count_down(ppc, m);
			r[0] &= ~0x04;
		}
	}
	if ((r[7] & 0x80) && spu.rxout != spu.rxin)
	{
		const uint8_t data = spu.rxbuffer[spu.rxout];
		spu.rxout = (spu.rxout + 1) & 0xff;
		// The previous byte has not been read: the new one has left the ring and is lost, and 0x20
		// records the overrun.
		if (r[0] & 0x80)
			r[0] |= 0x20;
		else
		{
			r[0] |= 0x80;
			spu.rxbuf = data;
			const int m = spu_dma_channel(ppc, r[7]);
			// The channel stores the byte at once, so the received flag is dropped again and the
			// guest need not read the data register.
			if (m >= 0)
			{
				uint32_t &address = dma_reg(ppc, m, DMADA);
				memory_write_byte_32be(ppc->program, address, spu.rxbuf);
				address++;
				dma_count_down(ppc, m);
				r[0] &= ~0x80;
			}
		}
	}
	// Done once at the end, so the lines reflect the status after both directions have moved.
	spu_irq_update(ppc);
}

uint8_t ppc4xx_spu_r(address_space *space, offs_t offset) { return ppc4xx_spu_read(ppc_get_state(space->device), offset); }

void ppc4xx_spu_w(address_space *space, offs_t offset, uint8_t data)
{
	ppc4xx_spu_write(ppc_get_state(space->device), offset, data);
}

void ppc4xx_spu_rx_data(running_device *device, uint8_t data) { ppc4xx_spu_receive(ppc_get_state(device), data); }

void ppc4xx_spu_set_tx_callback(running_device *device, void (*callback)(running_device *device, uint8_t data))
{
	ppc4xx_spu_set_tx(ppc_get_state(device), callback);
}

namespace {

// The serial port's bytes on the 32-bit bus.
ADDRESS_MAP_START(ppc4xx_internal_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x40000000, 0x4000000f) AM_READWRITE_BITS(ppc4xx_spu_r, ppc4xx_spu_w, 8, 0x0f)
ADDRESS_MAP_END

} // anonymous namespace

void ppc4xx_get_info(powerpc_state *ppc, uint32_t state, cpuinfo *info)
{
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + 5)
	{
		if (ppc != nullptr)
			info->i = (ppc->irqstate >> (4 - (state - CPUINFO_INPUT_STATE))) & 1;
		return;
	}
	switch (state)
	{
		case CPUINFO_INPUT_LINES:         info->i = 5; break;
		case DEVICE_INFO_DATABUS_WIDTH_0: info->i = 32; break;
		case DEVICE_INFO_ADDRBUS_WIDTH_0: info->i = 31; break;
		case DEVICE_INFO_INTERNAL_MAP_0:  info->p = const_cast<addrmap_token *>(ppc4xx_internal_map); break;
		case CPUINFO_FCT_INIT:            break;   // the model's own
		default:                          ppccom_get_info(ppc, state, info); break;
	}
}

void ppc4xx_set_info(powerpc_state *ppc, uint32_t state, cpuinfo *info)
{
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + 5)
		ppc4xx_irq_line_set(ppc, 0x10u >> (state - CPUINFO_INPUT_STATE), info->i != 0);
	else
		ppccom_set_info(ppc, state, info);
}
