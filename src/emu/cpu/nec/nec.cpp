// nec.cpp - the V20, V25, V30, V33 and V35 devices: the information answers,
// init, reset, the input lines and the execute routines over the handlers
// of necops.h.
//
// The variants differ in their bus width (the handler instantiation), their
// timing column (timing_shift) and their prefetch queue; the V25 is a V20
// and the V35 a V30 under another name.
#include "emu/cpu/nec/nec.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/nec/necdasm.h"
#include "emu/cpu/nec/necops.h"
#include "emu/cpu/nec/necstate.h"
#include "emu/emucore.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

using namespace necops;

// These two give code outside the necops namespace access to the packed flag word. The state holds
// the flags as separate fields, so a caller must convert rather than read or write a single
// register.
uint16_t nec_pack_flags(const nec_state *s) { return pack_flags(s); }
void nec_unpack_flags(nec_state *s, uint16_t w) { unpack_flags(s, w); }

// text must have room for 17 characters: 16 flags and the terminator.
void nec_flags_text(uint16_t f, char *text)
{
	static const char letters[] = "M???ODITSZ?A?PNC";
	for (int bit = 0; bit < 16; bit++)
		text[bit] = (f & (0x8000 >> bit)) ? letters[bit] : '.';
	text[16] = 0;
}

namespace {

// Stands in for a device without a static configuration, so that s->config is never null after
// nec_init and its translation table is simply null.
const nec_interface no_config = { nullptr };

// Does not check the device or its token. Callers that can run before the state exists,
// nec_disassemble and nec_get_info, test both first.
inline nec_state *get_safe_token(running_device *device) { return static_cast<nec_state *>(cpu_get_context(device)); }

// clang-format off
const cpu_state_entry nec_state_entries[] = { NEC_STATE_ENTRIES(nec_state, "DS1", "PS", "SS", "DS0") };
// clang-format on

void nec_export_state(running_device *device, void *, const cpu_state_entry *entry)
{
	state_export(get_safe_token(device), entry->index);
}

void nec_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	state_import(get_safe_token(device), entry->index);
}

// Saves the architectural state, the input lines and the queue fill. Pointers, bus settings and
// timing parameters are left out, because the init routines set them up again.
void register_save_state(nec_state *s, running_device *device)
{
// Each row holds a byte offset, an element size and an element count. The sizes are typed by hand,
// so changing a field's type means changing its row: regs.w is eight items of 2 bytes.
#define NEC_SAVE(name, field, size, count) { "nec_state->" name, offsetof(nec_state, field), size, count }
	// clang-format off
	static const cpu_save_row rows[] = {
		NEC_SAVE("regs.w", regs.w, 2, 8),           NEC_SAVE("sregs", sregs, 2, 4),
		NEC_SAVE("ip", ip, 2, 1),                   NEC_SAVE("TF", TF, 1, 1),
		NEC_SAVE("IF", IF, 1, 1),                   NEC_SAVE("DF", DF, 1, 1),
		NEC_SAVE("MF", MF, 1, 1),                   NEC_SAVE("SignVal", SignVal, 4, 1),
		NEC_SAVE("int_vector", int_vector, 4, 1),   NEC_SAVE("pending_irq", pending_irq, 4, 1),
		NEC_SAVE("nmi_state", nmi_state, 4, 1),     NEC_SAVE("irq_state", irq_state, 4, 1),
		NEC_SAVE("poll_state", poll_state, 4, 1),   NEC_SAVE("AuxVal", AuxVal, 4, 1),
		NEC_SAVE("OverVal", OverVal, 4, 1),         NEC_SAVE("ZeroVal", ZeroVal, 4, 1),
		NEC_SAVE("CarryVal", CarryVal, 4, 1),       NEC_SAVE("ParityVal", ParityVal, 4, 1),
		// the prefetch queue's fill sets the next instructions' timing
		NEC_SAVE("queue_count", queue_count, 1, 1), NEC_SAVE("queue_flush", queue_flush, 1, 1),
	};
	// clang-format on
#undef NEC_SAVE
	// The flag fields go out in the form the handlers keep them, not as a packed word, so they
	// come back without conversion.
	cpu_core_register_save(device, s, rows);
}

// Reads a word at an odd address of a 16-bit bus as two bytes, low first.
uint16_t nec_read_word_16(address_space *space, offs_t a)
{
	return uint16_t(core<30>::rw_space(space, a));
}
void nec_write_word_16(address_space *space, offs_t a, uint16_t v) { core<30>::ww_space(space, a, v); }
// The plain byte and word accessors that the init routines store in the state. Byte accesses go
// straight to the memory system for the bus width; word accesses go through the core of that
// width.
uint8_t read_byte_8(address_space *space, offs_t a) { return memory_read_byte_8le(space, a); }
uint16_t read_word_8(address_space *space, offs_t a) { return uint16_t(core<20>::rw_space(space, a)); }
void write_byte_8(address_space *space, offs_t a, uint8_t v) { memory_write_byte_8le(space, a, v); }
void write_word_8(address_space *space, offs_t a, uint16_t v) { core<20>::ww_space(space, a, v); }
uint8_t read_byte_16(address_space *space, offs_t a) { return memory_read_byte_16le(space, a); }
void write_byte_16(address_space *space, offs_t a, uint8_t v) { memory_write_byte_16le(space, a, v); }

// The part of the setup shared by all variants. It returns the state because the caller still has
// to fill in the accessors, the timing column, the queue parameters and the bus width.
nec_state *nec_init(running_device *device, cpu_irq_callback irqcallback)
{
	nec_state *s = get_safe_token(device);
	// Both the base configuration and its static part may be null; either case ends at no_config.
	const void *config = device->baseconfig != nullptr ? device->baseconfig->static_config : nullptr;
	s->config = config != nullptr ? static_cast<const nec_interface *>(config) : &no_config;
	s->translation = s->config->opcode_translation;
	register_save_state(s, device);
	s->device = device;
	s->irq_ack_callback = irqcallback;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
	// All ones means that nothing has been logged yet; nec_reset puts it back to this value.
	s->chkind_logged = ~0u;
	s->logged_texts = {};
	s->attention_spare[0] = s->attention_spare[1] = s->attention_spare[2] = 0;
	cpu_core_state_table(s->state_table, s, nec_state_entries);
	return s;
}

// Also serves the V25. The handler tables are filled for the same instantiation, 20, whose execute
// routine byte_bus_info hands out; the two must agree.
void v20_init(running_device *device, cpu_irq_callback irqcallback)
{
	nec_fill_tables<20>();
	nec_state *s = nec_init(device, irqcallback);
	s->read_byte = read_byte_8;
	s->read_word = read_word_8;
	s->write_byte = write_byte_8;
	s->write_word = write_word_8;
	// The shift selects the timing column: 16 for the V20, 8 for the V30 and 0 for the V33.
	s->timing_shift = 16;
	s->queue_size = 4;
	s->queue_fill_cycles = 4;
	// The shift is the base-2 logarithm of the fill cycles (4 cycles, shift 2), so the two fields
	// must be changed together.
	s->queue_fill_shift = 2;
	s->bus_width = 8;
}

// Setup for the 16-bit bus. The caller fills the handler tables beforehand, as those differ
// between V30 and V33, while the accessors here are the same for both.
void v30_common_init(running_device *device, cpu_irq_callback irqcallback, uint32_t shift, uint8_t fill)
{
	nec_state *s = nec_init(device, irqcallback);
	s->read_byte = read_byte_16;
	s->read_word = nec_read_word_16;
	s->write_byte = write_byte_16;
	s->write_word = nec_write_word_16;
	s->timing_shift = shift;
	s->queue_size = 6;
	s->queue_fill_cycles = fill;
	// Correct for the two values passed in, 2 (shift 1) and 1 (shift 0). Another fill time needs
	// its own shift here.
	s->queue_fill_shift = fill == 2 ? 1 : 0;
	s->bus_width = 16;
}

void v30_init(running_device *device, cpu_irq_callback irqcallback)
{
	nec_fill_tables<30>();
	v30_common_init(device, irqcallback, 8, 2);
}
void v33_init(running_device *device, cpu_irq_callback irqcallback)
{
	// The V33 has its own handler tables, so v33_get_info must also name the execute routine of
	// core<33>.
	nec_fill_tables<33>();
	v30_common_init(device, irqcallback, 0, 1);
}

// Clears field by field instead of wiping the whole structure, which also holds the configuration,
// the address spaces, the accessors and the timing set by init.
void nec_reset(running_device *device)
{
	nec_state *s = get_safe_token(device);
	std::memset(&s->regs, 0, sizeof(s->regs));
	std::memset(s->sregs, 0, sizeof(s->sregs));
	s->ip = 0;
	// The code window belongs to the old program address, so it is emptied along with ip.
	s->window = 0;
	s->code.len = 0;
	s->TF = s->IF = s->DF = 0;
	s->SignVal = 0;
	s->int_vector = s->pending_irq = s->nmi_state = s->irq_state = 0;
	s->AuxVal = s->OverVal = s->CarryVal = 0;
	// Must follow the clearing of the segment registers. With ip at 0 the first fetch is at FFFFh
	// * 16 + 0 = FFFF0h.
	s->sregs[PS] = 0xffff;
	s->queue_flush = 1;
	// Parity and zero start at 1, unlike the sign, auxiliary, overflow and carry values above, so
	// they cannot join the lines that clear to 0.
	s->ParityVal = 1;
	s->ZeroVal = 1;
	s->MF = 1;
	// The POLL input reads as 1 until nec_set_info changes it.
	s->poll_state = 1;
	s->trap_depth = s->resume = 0;
	s->chkind_logged = ~0u;
	s->logged_texts = {};
}

void nec_exit(running_device *) {}

void nec_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	nec_state *s = get_safe_token(device);
	// The POLL line is caught here because it is only a stored level; all other settings go on to
	// the shared state_set_info.
	if (state == CPUINFO_INPUT_STATE + NEC_POLL_LINE)
		s->poll_state = uint32_t(info->i);
	else
		state_set_info(s, state, uint64_t(info->i));
}

// Can be used without a device or before init, in which case no translation table is passed.
uint32_t nec_disassemble(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *, int)
{
	const nec_state *s = device != nullptr && device->token != nullptr ? get_safe_token(device) : nullptr;
	// Passes the address of the configuration's table pointer, not the table itself. A null outer
	// pointer means there is no configuration, while the inner one may be null on its own.
	const uint8_t *const *table = s != nullptr && s->config != nullptr ? &s->config->opcode_translation : nullptr;
	return necv_disassemble(buffer, pc, oprom, table);
}

// clang-format off
constexpr cpu_core_facts nec_facts = {
	ENDIANNESS_LITTLE,
	{ { 16, 20, 0 }, {}, { 16, 16, 0 }, {} },
	sizeof(nec_state),
	1, 0xff,            // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 8, 1, 80,        // instruction bytes, cycles
	"NEC", "NEC V-Series", "1.5", "src/emu/cpu/nec/nec.cpp",
	"NEC V-series cores of the drux project, written from NEC's published user's manuals",
};
// clang-format on

void nec_get_info(running_device *running, uint32_t state, cpuinfo *info)
{
	// running may be null when only fixed facts are asked for, so each answer taken from the state
	// has to cope with s being null.
	nec_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	if (state_info(s, state, info))
		return;
	// Answers shared by the variants. The init routine is not among them, so each variant must
	// supply its own before coming here.
	switch (state)
	{
		// Without a state, info is left as the caller passed it.
		case CPUINFO_INPUT_STATE + NEC_POLL_LINE: if (s != nullptr) info->i = s->poll_state; break;

		// Functions travel as the generic type genf; whoever takes one out must cast it back to
		// its true signature before calling it.
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(nec_set_info); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(nec_reset); break;
		case CPUINFO_FCT_EXIT:        info->f = reinterpret_cast<genf>(nec_exit); break;
		// The 16-bit core is the default and is what the V30 and V35 use. The V20, V25 and V33
		// answer this request before it gets here.
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(&core<30>::execute); break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(nec_disassemble); break;
		case CPUINFO_FCT_IMPORT_STATE: info->f = reinterpret_cast<genf>(nec_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE: info->f = reinterpret_cast<genf>(nec_export_state); break;
		case CPUINFO_FCT_EXPORT_STRING: info->f = reinterpret_cast<genf>(&state_export_string<nec_state>); break;

		default: cpu_core_default_info(nec_facts, state, info); break;
	}
}

// The answers of the 8-bit-bus variants.
bool byte_bus_info(uint32_t state, cpuinfo *info)
{
	// True means the request was answered. These cases override the 16-bit widths in nec_facts and
	// the default execute routine, so they must be tried before nec_get_info.
	switch (state)
	{
		case DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_PROGRAM: info->i = 8; return true;
		case DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_IO:      info->i = 8; return true;
		case CPUINFO_FCT_INIT:    info->f = reinterpret_cast<genf>(v20_init); return true;
		case CPUINFO_FCT_EXECUTE: info->f = reinterpret_cast<genf>(&core<20>::execute); return true;
		default: return false;
	}
}

} // anonymous namespace

// Asks from the specific to the general: the name, then the 8-bit-bus answers, then the common
// ones.
void v20_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	if (state == DEVICE_INFO_NAME)
		cpu_core_copy_text(info, "V20");
	else if (!byte_bus_info(state, info))
		nec_get_info(running, state, info);
}

// Differs from the V20 in the name alone.
void v25_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	if (state == DEVICE_INFO_NAME)
		cpu_core_copy_text(info, "V25");
	else if (!byte_bus_info(state, info))
		nec_get_info(running, state, info);
}

void v30_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_NAME: cpu_core_copy_text(info, "V30"); break;
		case CPUINFO_FCT_INIT: info->f = reinterpret_cast<genf>(v30_init); break;
		default: nec_get_info(running, state, info); break;
	}
}

void v33_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_NAME: cpu_core_copy_text(info, "V33"); break;
		case CPUINFO_FCT_INIT: info->f = reinterpret_cast<genf>(v33_init); break;
		// Has to be overridden together with init, otherwise the V30 core would run with only the
		// V33 tables filled.
		case CPUINFO_FCT_EXECUTE: info->f = reinterpret_cast<genf>(&core<33>::execute); break;
		default: nec_get_info(running, state, info); break;
	}
}

void v35_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_NAME: cpu_core_copy_text(info, "V35"); break;
		// Sharing v30_init fits the execute routine, which comes from nec_get_info and is the one
		// for core<30>.
		case CPUINFO_FCT_INIT: info->f = reinterpret_cast<genf>(v30_init); break;
		default: nec_get_info(running, state, info); break;
	}
}
