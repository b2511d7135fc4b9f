// m6502.cpp - the 6502 family core: state, execute loops, interrupt lines
// and sequences, reset, the information answers of the M6502 (which every
// variant falls back on) and the M65C02, M65SC02 and DECO CPU16 device types.
//
// The registers live in the state record; the opcode routines (m6502ops.cpp)
// take it and charge one cycle per bus access, so a memory handler always
// sees and may change the current registers and the cycles so far. The
// opcode fetch is inline in the loop through the direct region; the
// debugger hook and the interrupt checks are one predictable branch each.
//
// Measured with tests/runners/cpu6502run -baseline on the functional test
// (96 million cycles through the memory system's RAM, pinned to one core of
// this shared machine): 300 to 420 emulated MHz, against 260 to 275 million
// dependent byte accesses a second for the plain-array loop of the same run.
// What counted: the pairs (PC, S, ZP, EA) are written whole. Written a byte
// or a word at a time and then read whole (the loop copies PC to the
// previous PC, every push reads S), each read waited for the narrower store
// instead of taking it from the store buffer: 160-190 MHz. The data
// accesses take the accessors' shortcut inline with the way to a handler
// out of line (cpucore.h); the plain accessor was left out of line by the
// compiler in many routines (another 10%).
#include "emu/cpu/m6502/m6502.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/m6502/m6502dasm.h"
#include "emu/cpu/m6502/m6502ops.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <cstddef>
#include <cstdio>

using namespace m6502ops;

m6502_state *m6502_token(running_device *device)
{
	return static_cast<m6502_state *>(cpu_get_context(device));
}

namespace {

uint8_t default_rdmem_id(address_space *space, offs_t address)
{
	return memory_read_byte_8le(space, address);
}

void default_wrmem_id(address_space *space, offs_t address, uint8_t data)
{
	memory_write_byte_8le(space, address, data);
}

/* ----- interrupts ----- */

// Pushes PC and P (B clear), sets I and loads PC from the vector, low byte
// at low; the caller has charged the two cycles without an access.
void interrupt_entry(m6502_state *m, uint32_t vector_low, uint32_t vector_high, bool clear_d)
{
	const uint32_t pc = m->pc.d;
	push(m, uint8_t(pc >> 8));
	push(m, uint8_t(pc));
	push(m, m->p & ~BF);
	m->p = clear_d ? uint8_t((m->p & ~(DF | IF)) | IF) : uint8_t(m->p | IF);
	const uint32_t lo = rd(m, vector_low);
	m->pc.d = lo | (uint32_t(rd(m, vector_high)) << 8);
	m->kil_logged = 0;
}

// The IRQ sequence of every variant; with I set the request is dropped.
__attribute__((noinline)) void take_irq(m6502_state *m)
{
	if (!(m->p & IF))
	{
		m->icount -= 2;
		if (m->subtype == SUBTYPE_DECO16)
		{
			m->ea.d = 0xfff2;
			interrupt_entry(m, 0xfff3, 0xfff2, false);
		}
		else
		{
			m->ea.d = 0xfffe;
			interrupt_entry(m, 0xfffe, 0xffff, m->subtype == SUBTYPE_65C02 || m->subtype == SUBTYPE_65SC02);
		}
		if (m->irq_callback != nullptr)
			(*m->irq_callback)(m->device, 0);
	}
	m->pending_irq = 0;
}

// The NMI runs inside the set-info call. Taken between slices, its cycles
// are carried into the count the next execute call returns.
void take_nmi(m6502_state *m, uint8_t subtype)
{
	const int32_t before = m->icount;
	if (subtype == SUBTYPE_DECO16)
	{
		m->icount -= 7;
		m->ea.d = 0xfff4;
		interrupt_entry(m, 0xfff5, 0xfff4, false);
	}
	else
	{
		m->icount -= 2;
		m->ea.d = 0xfffa;
		interrupt_entry(m, 0xfffa, 0xfffb, subtype == SUBTYPE_65C02 || subtype == SUBTYPE_65SC02);
	}
	if (!m->executing)
		m->carried += before - m->icount;
}

void set_irq_line(m6502_state *m, int line, int value)
{
	if (line == NMI_LINE)
	{
		if (m->nmi_state == uint8_t(value))
			return;
		m->nmi_state = uint8_t(value);
		if (value != CLEAR_LINE)
			take_nmi(m, m->subtype);
	}
	else
		level_lines(m, line == M6502_SET_OVERFLOW, value);
}

/* ----- execute loops ----- */

// An NMI taken since the last slice is paid out of this one.
inline void slice_start(m6502_state *m, int32_t cycles)
{
	m->icount = cycles - m->carried;
	m->carried = 0;
	m->executing = 1;
}

inline int32_t slice_end(m6502_state *m, int32_t cycles)
{
	m->executing = 0;
	return cycles - m->icount;
}

// The M6502, the 6510 family and the N2A03: a pending IRQ is taken before
// the fetch and after the instruction.
int32_t m6502_execute(running_device *device, int32_t cycles)
{
	m6502_state *const m = m6502_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	address_space *const space = m->space;
	const m6502_op_func *const insn = m->insn;
	slice_start(m, cycles);
	do
	{
		m->ppc.d = m->pc.d;
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, m->pc.d);
		if (__builtin_expect(m->pending_irq != 0, 0))
			take_irq(m);

		const uint32_t pc = m->pc.d & 0xffff;
		const uint8_t op = direct_read_decrypted_byte(space, pc);
		m->pc.d = (pc + 1) & 0xffff;
		m->icount--;
		insn[op](m);

		nmos_after_instruction<m6502_state, take_irq>(m);
	} while (m->icount > 0);
	return slice_end(m, cycles);
}

// The M65C02, M65SC02 and DECO CPU16: interrupts are checked only after an
// instruction.
int32_t m65c02_execute(running_device *device, int32_t cycles)
{
	m6502_state *const m = m6502_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	slice_start(m, cycles);
	do
	{
		m->ppc.d = m->pc.d;
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, m->pc.d);
		const uint32_t pc = m->pc.d & 0xffff;
		const uint8_t op = direct_read_decrypted_byte(m->space, pc);
		m->pc.d = (pc + 1) & 0xffff;
		m->icount--;
		m->insn[op](m);
		if (__builtin_expect(m->pending_irq != 0, 0))
			take_irq(m);
		if (__builtin_expect(m->after_cli != 0, 0))
		{
			m->after_cli = 0;
			if (m->irq_state != 0)
				m->pending_irq = 1;
		}
	} while (m->icount > 0);
	return slice_end(m, cycles);
}

/* ----- life cycle ----- */

void m6502_exit(running_device *) {}

void m6502_init(running_device *device, cpu_irq_callback irqcallback)
{
	m6502_common_init(device, irqcallback, SUBTYPE_6502, m6502_insn);
}

void m6502_reset(running_device *device)
{
	m6502_common_reset(m6502_token(device));
}

void m65c02_init(running_device *device, cpu_irq_callback irqcallback)
{
	m6502_common_init(device, irqcallback, SUBTYPE_65C02, m65c02_insn);
}

void m65sc02_init(running_device *device, cpu_irq_callback irqcallback)
{
	m6502_common_init(device, irqcallback, SUBTYPE_65SC02, m65c02_insn);
}

void m65c02_reset(running_device *device)
{
	m6502_state *m = m6502_token(device);
	m6502_common_reset(m);
	m->p = RF | BF | IF | ZF;
}

void deco16_init(running_device *device, cpu_irq_callback irqcallback)
{
	m6502_common_init(device, irqcallback, SUBTYPE_DECO16, deco16_insn);
	m6502_token(device)->io = device_get_space(device, ADDRESS_SPACE_IO);
}

void deco16_reset(running_device *device)
{
	m6502_state *m = m6502_token(device);
	m6502_common_reset(m);
	m->subtype = SUBTYPE_DECO16;
	const uint32_t lo = rd(m, 0xfff1);
	m->pc.d = lo | (uint32_t(rd(m, 0xfff0)) << 8);
	m->sp.d = 0x01ff;
	m->p = uint8_t((m->p & DF) | RF | BF | IF | ZF);
	m->pending_irq = 0;
	m->after_cli = 0;
}

/* ----- register table ----- */

#define M6502_ENTRY(index, symbol, field, mask, size, flags, format) \
	cpu_state_row(index, symbol, offsetof(m6502_state, field), mask, size, flags, format)

// clang-format off
const cpu_state_entry m6502_state_entries[] = {
	M6502_ENTRY(M6502_PC,      "PC",        pc.w.l,  0xffff, 2, CSE_IMPORT,              "%04X"),
	M6502_ENTRY(REG_GENPC,     "GENPC",     pc.w.l,  0xffff, 2, CSE_NOSHOW | CSE_IMPORT, "%04X"),
	// read only: shown through views that a write does not reach past
	M6502_ENTRY(REG_GENPCBASE, "GENPCBASE", ppc_view, 0xffff, 2, CSE_NOSHOW | CSE_EXPORT, "%04X"),
	M6502_FAMILY_STATE_ROWS(m6502_state),
	// three digits at least (m6502_export_string)
	M6502_ENTRY(M6502_ZP,      "ZP",        zp.w.l,  0xffff, 2, 0,                       "%s"),
	M6502_ENTRY(M6502_SUBTYPE, "SUBTYPE",   subtype_view, 0xff, 1, CSE_NOSHOW | CSE_EXPORT, "%02X"),
};
// clang-format on

#undef M6502_ENTRY

// A PC written from outside may log a KIL there again.
void m6502_import_state(running_device *device, void *, const cpu_state_entry *)
{
	m6502_token(device)->kil_logged = 0;
}

void m6502_export_state(running_device *device, void *, const cpu_state_entry *)
{
	m6502_state *m = m6502_token(device);
	m->ppc_view = m->ppc.w.l;
	m->subtype_view = m->subtype;
}

void m6502_export_string(running_device *device, void *, const cpu_state_entry *, char *text)
{
	std::snprintf(text, DEVICE_INFO_STRING_SIZE, "%03X", unsigned(m6502_token(device)->zp.w.l));
}

void m6502_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	m6502_state *m = m6502_token(device);
	const uint32_t value = uint32_t(info->i);
	switch (state)
	{
		case CPUINFO_INPUT_STATE + M6502_IRQ_LINE:      set_irq_line(m, M6502_IRQ_LINE, int(value)); break;
		case CPUINFO_INPUT_STATE + M6502_SET_OVERFLOW:  set_irq_line(m, M6502_SET_OVERFLOW, int(value)); break;
		case CPUINFO_INPUT_STATE + NMI_LINE:      set_irq_line(m, NMI_LINE, int(value)); break;
	}
}

} // anonymous namespace

void m6502_common_init(running_device *device, cpu_irq_callback irqcallback, uint8_t subtype,
                       const m6502_op_func *insn)
{
	m6502_state *m = m6502_token(device);
	const m6502_interface *intf = static_cast<const m6502_interface *>(device->baseconfig->static_config);
	m->irq_callback = irqcallback;
	m->device = device;
	m->subtype = subtype;
	m->space = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	m->insn = insn;
	m->rdmem_id = default_rdmem_id;
	m->wrmem_id = default_wrmem_id;
	m->port_read = nullptr;
	m->port_write = nullptr;
	if (intf != nullptr)
	{
		if (intf->read_indexed_func != nullptr)
			m->rdmem_id = intf->read_indexed_func;
		if (intf->write_indexed_func != nullptr)
			m->wrmem_id = intf->write_indexed_func;
		if (intf->port_read != nullptr)
			m->port_read = intf->port_read;
		if (intf->port_write != nullptr)
			m->port_write = intf->port_write;
	}

#define M6502_SAVE(name, field, size) { "cpustate->" name, offsetof(m6502_state, field), size, 1 }
	// clang-format off
	static const cpu_save_row rows[] = {
		M6502_SAVE("pc.w.l", pc.w.l, 2), M6502_SAVE("sp.w.l", sp.w.l, 2), M6502_SAVE("p", p, 1),
		M6502_SAVE("a", a, 1), M6502_SAVE("x", x, 1), M6502_SAVE("y", y, 1),
		M6502_SAVE("pending_irq", pending_irq, 1), M6502_SAVE("after_cli", after_cli, 1),
		M6502_SAVE("nmi_state", nmi_state, 1), M6502_SAVE("irq_state", irq_state, 1),
		M6502_SAVE("so_state", so_state, 1),
		// the cycles of an NMI taken between slices belong to the next one
		M6502_SAVE("carried", carried, 4),
	};
	static const cpu_save_row port_rows[] = { M6502_SAVE("port", port, 1), M6502_SAVE("ddr", ddr, 1) };
	// clang-format on
#undef M6502_SAVE
	cpu_core_register_save(device, m, rows);
	cpu_core_require_range(device, m->carried, 0, CPU_MAX_CARRIED_CYCLES, "carried cycles");
	if (subtype == SUBTYPE_6510)
		cpu_core_register_save(device, m, port_rows);

	cpu_core_state_table(m->state_table, m, m6502_state_entries);
}

void m6502_common_reset(m6502_state *m)
{
	const uint32_t lo = rd(m, 0xfffc);
	m->pc.d = lo | (uint32_t(rd(m, 0xfffd)) << 8);
	m->sp.d = 0x01ff;
	m->pending_irq = 0;
	m->after_cli = 0;
	m->irq_state = 0;
	m->nmi_state = 0;
	m->p = uint8_t((m->p & DF) | RF | BF | IF | ZF);
	m->kil_logged = 0;
	m->ill_logged = 0;
	m->log_repeats = 0;
	m->carried = 0;
}

/* ----- information ----- */

namespace {

// clang-format off
constexpr cpu_core_facts m6502_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 16, 0 }, {}, {}, {} },
	sizeof(m6502_state),
	2, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 4, 1, 10,        // instruction bytes, cycles
	"M6502", "Mostek 6502", "1.2", "src/emu/cpu/m6502/m6502.cpp",
	"6502 family core of the drux project, written from the published instruction set and bus timing",
};
// clang-format on

} // anonymous namespace

void m6502_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	m6502_state *m = (running != nullptr && running->token != nullptr) ? m6502_token(running) : nullptr;
	if (family_info(m, M6502_SET_OVERFLOW, state, info))
		return;
	switch (state)
	{
		case CPUINFO_PTR_STATE_TABLE:           if (m != nullptr) info->p = &m->state_table; break;
		case CPUINFO_FCT_IMPORT_STATE:          info->f = reinterpret_cast<genf>(m6502_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE:          info->f = reinterpret_cast<genf>(m6502_export_state); break;
		case CPUINFO_FCT_EXPORT_STRING:         info->f = reinterpret_cast<genf>(m6502_export_string); break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(m6502_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(m6502_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(m6502_reset); break;
		case CPUINFO_FCT_EXIT:         info->f = reinterpret_cast<genf>(m6502_exit); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(m6502_execute); break;
		case CPUINFO_FCT_BURN:         info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(m6502_dasm); break;

		default: cpu_core_default_info(m6502_facts, state, info); break;
	}
}

/* ----- the 65C02 family and the DECO CPU16 ----- */

// Their NMI and IRQ sequences differ by subtype; set-info is the M6502's.

void m65c02_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(m65c02_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(m65c02_reset); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(m65c02_execute); break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(m65c02_dasm); break;
		case DEVICE_INFO_NAME:        cpu_core_copy_text(info, "M65C02"); break;
		default: m6502_get_info(device, running, state, info); break;
	}
}

void m65sc02_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(m65sc02_init); break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(m65sc02_dasm); break;
		case DEVICE_INFO_NAME:        cpu_core_copy_text(info, "M65SC02"); break;
		case DEVICE_INFO_FAMILY:      cpu_core_copy_text(info, "Metal Oxid Semiconductor MOS 6502"); break;
		case DEVICE_INFO_VERSION:     cpu_core_copy_text(info, "1.0beta"); break;
		case DEVICE_INFO_CREDITS:     cpu_core_copy_text(info, "65SC02 of the drux 6502 family core"); break;
		default: m65c02_get_info(device, running, state, info); break;
	}
}

void deco16_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_DATABUS_WIDTH_2: info->i = 8; break;
		case DEVICE_INFO_ADDRBUS_WIDTH_2: info->i = 8; break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(deco16_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(deco16_reset); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(m65c02_execute); break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(deco16_dasm); break;
		case DEVICE_INFO_NAME:        cpu_core_copy_text(info, "DECO CPU16"); break;
		case DEVICE_INFO_FAMILY:      cpu_core_copy_text(info, "DECO"); break;
		case DEVICE_INFO_VERSION:     cpu_core_copy_text(info, "0.1"); break;
		case DEVICE_INFO_CREDITS:     cpu_core_copy_text(info, "DECO CPU16 of the drux 6502 family core"); break;
		default: m6502_get_info(device, running, state, info); break;
	}
}
