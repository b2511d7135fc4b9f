// necstate.h - the state table of the NEC cores (the V-series and the
// V30MZ): the same rows over either record, and the routines that keep the
// views (the linear PC and stack pointer, the PSW) in step with the fields.
// Any write drops the fetch window: the step's argument bytes come from the
// new IP.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpu/nec/necops.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace necops {

// The rows of a record type S; es, cs, ss, ds name its segment registers.
#define NEC_STATE_ROW(S, index, symbol, field, mask, size, flags, format) \
	cpu_state_row(index, symbol, offsetof(S, field), mask, size, CSE_IMPORT | (flags), format)
#define NEC_STATE_WORD(S, index, symbol, n) NEC_STATE_ROW(S, index, symbol, regs.w[n], 0xffff, 2, 0, "%04X")
#define NEC_STATE_SEGMENT(S, index, symbol, n) NEC_STATE_ROW(S, index, symbol, sregs[n], 0xffff, 2, 0, "%04X")
// clang-format off
#define NEC_STATE_ENTRIES(S, es, cs, ss, ds) \
	NEC_STATE_ROW(S, NEC_PC, "PC", pc_view, 0xfffff, 4, CSE_EXPORT, "%s"), \
	NEC_STATE_ROW(S, REG_GENPC, "GENPC", pc_view, 0xfffff, 4, CSE_EXPORT | CSE_NOSHOW, "%05X"), \
	NEC_STATE_ROW(S, NEC_IP, "IP", ip, 0xffff, 2, 0, "%04X"), \
	NEC_STATE_WORD(S, NEC_AW, "AW", 0), NEC_STATE_WORD(S, NEC_CW, "CW", 1), NEC_STATE_WORD(S, NEC_DW, "DW", 2), \
	NEC_STATE_WORD(S, NEC_BW, "BW", 3), NEC_STATE_WORD(S, NEC_SP, "SP", 4), NEC_STATE_WORD(S, NEC_BP, "BP", 5), \
	NEC_STATE_WORD(S, NEC_IX, "IX", 6), NEC_STATE_WORD(S, NEC_IY, "IY", 7), \
	NEC_STATE_ROW(S, REG_GENSP, "GENSP", sp_view, 0xfffff, 4, CSE_EXPORT | CSE_NOSHOW, "%05X"), \
	/* the PSW's bits that hold a flag */ \
	NEC_STATE_ROW(S, NEC_FLAGS, "F", flags_view, 0x8fd5, 2, CSE_EXPORT, "%04X"), \
	NEC_STATE_SEGMENT(S, NEC_DS1, es, DS1), NEC_STATE_SEGMENT(S, NEC_PS, cs, PS), \
	NEC_STATE_SEGMENT(S, NEC_SS, ss, SS), NEC_STATE_SEGMENT(S, NEC_DS0, ds, DS0), \
	NEC_STATE_ROW(S, NEC_VECTOR, "V", int_vector, 0xff, 4, 0, "%02X"), \
	/* read only: the requests waiting, bit 0 INT, bit 1 NMI */ \
	NEC_STATE_ROW(S, NEC_PENDING, "PENDING", pending_view, 3, 4, CSE_EXPORT | CSE_NOSHOW, "%1X")
// clang-format on

// A linear address written to a segment:offset pair: the offset alone when
// it reaches, else a new segment.
inline void set_linear(uint16_t &segment, uint16_t &offset, uint64_t v)
{
	const int64_t delta = int64_t(v) - int64_t(uint32_t(segment) << 4);
	if (delta >= 0 && delta <= 0xffff)
		offset = uint16_t(delta);
	else
	{
		segment = uint16_t(v >> 4);
		offset = uint16_t(v & 0xf);
	}
}

template<class S>
void state_export(S *s, uint32_t index)
{
	switch (index)
	{
		case NEC_PC: case REG_GENPC: s->pc_view = pc_of(s) & 0xfffff; break;
		case REG_GENSP: s->sp_view = ((uint32_t(s->sregs[SS]) << 4) + s->regs.w[SP]) & 0xfffff; break;
		case NEC_FLAGS: s->flags_view = pack_flags(s); break;
		case NEC_PENDING: s->pending_view = s->pending_irq; break;
	}
}

// The PC's text: four hex digits at least, five above FFFFh.
template<class S>
void state_export_string(running_device *device, void *, const cpu_state_entry *entry, char *text)
{
	const S *s = static_cast<const S *>(cpu_get_context(device));
	if (entry->index == NEC_PC)
		std::snprintf(text, DEVICE_INFO_STRING_SIZE, "%04X", unsigned(pc_of(s) & 0xfffff));
}

template<class S>
void state_import(S *s, uint32_t index)
{
	s->window = 0;
	switch (index)
	{
		case NEC_PC: case REG_GENPC: set_linear(s->sregs[PS], s->ip, s->pc_view); break;
		case REG_GENSP: set_linear(s->sregs[SS], s->regs.w[SP], s->sp_view); break;
		case NEC_FLAGS: unpack_flags(s, s->flags_view); break;
	}
}

} // namespace necops
