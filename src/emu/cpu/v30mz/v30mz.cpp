// v30mz.cpp - the V30MZ device: the information answers, init, reset, the
// input lines and the execute routine over the NEC core's handlers.
#include "emu/cpu/v30mz/v30mz.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/nec/necdasm.h"
#include "emu/cpu/nec/necops.h"
#include "emu/cpu/nec/necstate.h"
#include "emu/emucore.h"

#include <cstddef>
#include <cstring>

using namespace necops;

namespace {

using mz_core = core<VMZ, v30mz_state>;

// Holds a null opcode translation, and every device's config points here after init. It is const,
// so one copy can serve them all.
const nec_interface no_config = { nullptr };

// clang-format off
const cpu_state_entry v30mz_state_entries[] = { NEC_STATE_ENTRIES(v30mz_state, "ES", "CS", "SS", "DS") };
// clang-format on

inline v30mz_state *get_safe_token(running_device *device)
{
	// The cast is unchecked, so callers that may run without a device or token test for both
	// first, as the disassembler and v30mz_get_info do.
	return static_cast<v30mz_state *>(cpu_get_context(device));
}

void v30mz_export_state(running_device *device, void *, const cpu_state_entry *entry)
{
	state_export(get_safe_token(device), entry->index);
}

void v30mz_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	state_import(get_safe_token(device), entry->index);
}

void register_save_state(v30mz_state *s, running_device *device)
{
// Adjacent literals join, so "ip" is registered as "cpustate->ip". Size is bytes per element and
// count is elements: regs.w is 2 by 8, 16 bytes in all.
#define MZ_SAVE(name, field, size, count) { "cpustate->" name, offsetof(v30mz_state, field), size, count }
	// clang-format off
	static const cpu_save_row rows[] = {
		MZ_SAVE("regs.w", regs.w, 2, 8),           MZ_SAVE("sregs", sregs, 2, 4),
		MZ_SAVE("ip", ip, 2, 1),                   MZ_SAVE("TF", TF, 1, 1),
		MZ_SAVE("IF", IF, 1, 1),                   MZ_SAVE("DF", DF, 1, 1),
		MZ_SAVE("MF", MF, 1, 1),                   MZ_SAVE("SignVal", SignVal, 4, 1),
		MZ_SAVE("int_vector", int_vector, 4, 1),   MZ_SAVE("pending_irq", pending_irq, 4, 1),
		MZ_SAVE("nmi_state", nmi_state, 4, 1),     MZ_SAVE("irq_state", irq_state, 4, 1),
		MZ_SAVE("AuxVal", AuxVal, 4, 1),           MZ_SAVE("OverVal", OverVal, 4, 1),
		MZ_SAVE("ZeroVal", ZeroVal, 4, 1),         MZ_SAVE("CarryVal", CarryVal, 4, 1),
		MZ_SAVE("ParityVal", ParityVal, 4, 1),
	};
	// clang-format on
#undef MZ_SAVE
	// The rows hold offsets rather than addresses, so one static table fits any device; s supplies
	// the base.
	cpu_core_register_save(device, s, rows);
}

void v30mz_init(running_device *device, cpu_irq_callback irqcallback)
{
	nec_fill_tables<VMZ>();
	v30mz_state *s = get_safe_token(device);
	register_save_state(s, device);
	s->config = &no_config;
	s->irq_ack_callback = irqcallback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
	// Program addresses have 20 bits, so ~0 can't match one. Zero would read as a message already
	// logged for address 0.
	s->chkind_logged = ~0u;
	s->logged_texts = {};
	cpu_core_state_table(s->state_table, s, v30mz_state_entries);
}

// The whole record cleared but the callback, the device's pointers and the
// state table.
void v30mz_reset(running_device *device)
{
	v30mz_state *s = get_safe_token(device);
	// The callback reaches the core only as an argument of init, so it must be carried across the
	// memset; the address spaces can be fetched from the device again.
	const cpu_irq_callback callback = s->irq_ack_callback;
	// This also nulls config, which is not set again below, so the disassembler then gets a null
	// table pointer.
	std::memset(static_cast<void *>(s), 0, sizeof(*s));
	s->irq_ack_callback = callback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
	// The table lives inside the record and was wiped with it, so it has to be bound to the fields
	// again.
	cpu_core_state_table(s->state_table, s, v30mz_state_entries);
	// IP stays 0 from the memset, so the first fetch is at FFFFh * 16 + 0 = FFFF0h.
	s->sregs[PS] = 0xffff;
	// Flags are kept as values to be tested later, not as bits. A nonzero ZeroVal means Z is
	// clear, and a ParityVal of 1 has odd parity, so P is clear too. Left at 0, both flags would
	// read as set. With MF as bit 15, PSW comes out as 8000h.
	s->ParityVal = 1;
	s->ZeroVal = 1;
	s->MF = 1;
	s->chkind_logged = ~0u;
	s->logged_texts = {};
}

void v30mz_exit(running_device *) {}

void v30mz_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	state_set_info(get_safe_token(device), state, uint64_t(info->i));
}

uint32_t v30mz_disassemble(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *,
                           int)
{
	// A caller may disassemble with no device or before its token exists; s is then null and no
	// translation is passed.
	const v30mz_state *s = device != nullptr && device->token != nullptr ? get_safe_token(device) : nullptr;
	const uint8_t *const *table = s != nullptr && s->config != nullptr ? &s->config->opcode_translation : nullptr;
	return necv_disassemble(buffer, pc, oprom, table);
}

// clang-format off
constexpr cpu_core_facts v30mz_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 20, 0 }, {}, { 8, 16, 0 }, {} },
	sizeof(v30mz_state),
	1, 0xff,            // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 6, 1, 80,        // instruction bytes, cycles
	"V30MZ", "NEC V-Series", "1.5", "src/emu/cpu/v30mz/v30mz.cpp",
	"NEC V30MZ core of the drux project, written from NEC's published user's manuals",
};
// clang-format on

} // anonymous namespace

// Queries are answered in three stages: the register state first, then this core's entry points,
// then the constant facts. The record pointer is null while no device is running, so facts can be
// asked for before one exists.
void v30mz_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	v30mz_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	if (state_info(s, state, info))
		return;
	switch (state)
	{
		// Each entry point travels as a generic genf, so the receiver must cast it back to its
		// exact signature before calling it.
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(v30mz_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(v30mz_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(v30mz_reset); break;
		case CPUINFO_FCT_EXIT:        info->f = reinterpret_cast<genf>(v30mz_exit); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(&mz_core::execute); break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(v30mz_disassemble); break;
		case CPUINFO_FCT_IMPORT_STATE: info->f = reinterpret_cast<genf>(v30mz_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE: info->f = reinterpret_cast<genf>(v30mz_export_state); break;
		case CPUINFO_FCT_EXPORT_STRING: info->f = reinterpret_cast<genf>(&state_export_string<v30mz_state>); break;

		default: cpu_core_default_info(v30mz_facts, state, info); break;
	}
}
