// tms9900.cpp - the four 9900-family device types on the shared core:
// information answers, init, reset, input lines, the TMS9995 decrementer
// and the TI990/10's CRU handlers.
#include "emu/cpu/tms9900/tms9900.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/tms9900/99xxcore.h"
#include "emu/machine.h"

#include <cstddef>
#include <cstdio>

using namespace tms99xx;

/* ----- shared helpers of the core ----- */

namespace tms99xx {

// The callback is optional, so a machine that gives none simply has no error line. The state is
// passed on unchanged, and no copy of it is kept here to compare against, so repeated calls with
// the same state repeat the callback.
void ti990_10_error_line(S *m, int state)
{
	if (m->error_interrupt_callback != nullptr)
		m->error_interrupt_callback(m->device, state);
}

void tms9995_restart_decrementer(S *m)
{
	// The timer is stopped before anything else, so an expiry armed for an older interval cannot
	// come in when the new settings leave the decrementer off or do not use the timer.
	if (m->decrementer_timer != nullptr)
		timer_set_enabled(m->decrementer_timer, 0);
	m->decrementer_count = m->decrementer_interval;
	// Bit 1 of flag must be set and the interval must be nonzero, otherwise the decrementer is
	// marked off. With bit 0 also set it counts as enabled but no timer is armed, and
	// decrementer_count alone holds the value.
	if ((m->flag & 0x0002) && m->decrementer_interval != 0)
	{
		m->decrementer_enabled = 1;
		if (!(m->flag & 0x0001) && m->decrementer_timer != nullptr)
		{
			// One count lasts 16 CPU cycles: an interval of 100 expires after 1600 cycles. The
			// period serves both as first delay and as repeat, so the decrementer reloads itself
			// without coming back through this function.
			const attotime period = cpu_cycles_to_attotime(m->device, uint64_t(m->decrementer_interval) * 16);
			timer_arm(m->decrementer_timer, period, 0, period);
		}
	}
	else
		m->decrementer_enabled = 0;
}

uint16_t tms9995_decrementer_value(S *m)
{
	// While the timer runs, decrementer_count still holds the value loaded at the last restart, so
	// it may only be returned when no timer is counting: decrementer off, flag bit 0 set, or timer
	// missing or stopped.
	if (!m->decrementer_enabled || (m->flag & 0x0001) || m->decrementer_timer == nullptr ||
	    !timer_is_enabled(m->decrementer_timer))
		return m->decrementer_count;
	// The count is worked out from the time left, the reverse of the arming step: with an interval
	// of 100 and 800 of the 1600 cycles left, 800 / 16 gives 50.
	return uint16_t(cpu_attotime_to_cycles(m->device, attotime_divide(timer_remaining(m->decrementer_timer), 16)));
}

} // namespace tms99xx

namespace {

inline S *get_safe_token(running_device *device)
{
	return static_cast<S *>(cpu_get_context(device));
}

// Runs at each expiry of the timer allocated in init, whose pointer argument is the CPU state. Bit
// 3 is set in both the interrupt latch and flag before the level is worked out again, so that the
// new request is already in place for that step.
TIMER_CALLBACK(decrementer_callback)
{
	(void)machine;
	(void)param;
	S *m = static_cast<S *>(ptr);
	m->int_latch |= 0x08;
	m->flag |= 0x0008;
	tms9995_update_interrupt_level(m);
}

/* ----- save state ----- */

#define TMS99_SAVE(name, field, size, count) { "cpustate->" name, offsetof(S, field), size, count }

// Used for both the TMS9900 and the TMS9980. The last two values of a row are bytes per element
// and element count; they are written by hand, so a field whose type changes needs its row changed
// too.
const cpu_save_row tms9900_rows[] = {
	TMS99_SAVE("WP", WP, 2, 1), TMS99_SAVE("PC", PC, 2, 1), TMS99_SAVE("STATUS", STATUS, 2, 1),
	// the status's odd-parity bit is read from the last byte result
	TMS99_SAVE("lastparity", lastparity, 1, 1),
	TMS99_SAVE("interrupt_pending", interrupt_pending, 1, 1), TMS99_SAVE("load_state", load_state, 1, 1),
	TMS99_SAVE("irq_level", irq_level, 1, 1), TMS99_SAVE("irq_state", irq_state, 1, 1),
	TMS99_SAVE("IDLE", IDLE, 1, 1),
	TMS99_SAVE("disable_interrupt_recognition", disable_interrupt_recognition, 1, 1),
	// a chain of X that a slice ended in
	TMS99_SAVE("x_pending", x_pending, 1, 1),
};

const cpu_save_row tms9995_rows[] = {
	TMS99_SAVE("WP", WP, 2, 1), TMS99_SAVE("PC", PC, 2, 1), TMS99_SAVE("STATUS", STATUS, 2, 1),
	// the status's odd-parity bit is read from the last byte result
	TMS99_SAVE("lastparity", lastparity, 1, 1),
	TMS99_SAVE("interrupt_pending", interrupt_pending, 1, 1), TMS99_SAVE("load_state", load_state, 1, 1),
	TMS99_SAVE("irq_level", irq_level, 1, 1), TMS99_SAVE("int_state", int_state, 1, 1),
	TMS99_SAVE("int_latch", int_latch, 1, 1), TMS99_SAVE("IDLE", IDLE, 1, 1),
	// the RAM's words are saved as host bytes: the same host reads them back
	TMS99_SAVE("RAM", RAM, 1, 256),
	TMS99_SAVE("decrementer_enabled", decrementer_enabled, 1, 1),
	TMS99_SAVE("decrementer_interval", decrementer_interval, 2, 1),
	TMS99_SAVE("decrementer_count", decrementer_count, 2, 1), TMS99_SAVE("flag", flag, 2, 1),
	TMS99_SAVE("MID_flag", MID_flag, 1, 1),
	TMS99_SAVE("memory_wait_states_byte", memory_wait_states_byte, 1, 1),
	TMS99_SAVE("memory_wait_states_word", memory_wait_states_word, 1, 1),
	TMS99_SAVE("is_mp9537", is_mp9537, 1, 1),
	TMS99_SAVE("disable_interrupt_recognition", disable_interrupt_recognition, 1, 1),
	// a chain of X that a slice ended in
	TMS99_SAVE("x_pending", x_pending, 1, 1),
};

// The file number is pasted into the row names as text, giving names such as "map_files[1].bias",
// so the three files stay distinct in the saved state. Each file has three entries per array,
// hence the count of 3.
#define TMS99_MAP_FILE(n) \
	TMS99_SAVE("map_files[" #n "].L", map_files[n].L, 2, 3), TMS99_SAVE("map_files[" #n "].B", map_files[n].B, 2, 3), \
	TMS99_SAVE("map_files[" #n "].limit", map_files[n].limit, 4, 3), \
	TMS99_SAVE("map_files[" #n "].bias", map_files[n].bias, 4, 3)

const cpu_save_row ti990_10_rows[] = {
	TMS99_SAVE("WP", WP, 2, 1), TMS99_SAVE("PC", PC, 2, 1), TMS99_SAVE("STATUS", STATUS, 2, 1),
	// the status's odd-parity bit is read from the last byte result
	TMS99_SAVE("lastparity", lastparity, 1, 1),
	TMS99_SAVE("interrupt_pending", interrupt_pending, 1, 1), TMS99_SAVE("load_state", load_state, 1, 1),
	TMS99_SAVE("irq_level", irq_level, 1, 1), TMS99_SAVE("irq_state", irq_state, 1, 1),
	TMS99_SAVE("IDLE", IDLE, 1, 1), TMS99_SAVE("mapping_on", mapping_on, 1, 1),
	TMS99_MAP_FILE(0), TMS99_MAP_FILE(1), TMS99_MAP_FILE(2),
	TMS99_SAVE("cur_map", cur_map, 1, 1), TMS99_SAVE("cur_src_map", cur_src_map, 1, 1),
	TMS99_SAVE("cur_dst_map", cur_dst_map, 1, 1), TMS99_SAVE("reset_maperr", reset_maperr, 1, 1),
	TMS99_SAVE("mapper_address_latch", mapper_address_latch, 4, 1),
	TMS99_SAVE("mapper_cru_read_register", mapper_cru_read_register, 2, 1),
	TMS99_SAVE("diaglat", diaglat, 1, 1), TMS99_SAVE("latch_control", latch_control, 1, 3),
	TMS99_SAVE("error_interrupt_register", error_interrupt_register, 2, 1),
	TMS99_SAVE("disable_interrupt_recognition", disable_interrupt_recognition, 1, 1),
	// a chain of X that a slice ended in
	TMS99_SAVE("x_pending", x_pending, 1, 1),
};

#undef TMS99_MAP_FILE
#undef TMS99_SAVE

/* ----- the device types ----- */

template<class C>
struct device
{
	using Core = core<C>;
	// Declared here for every chip but defined separately for each one by TMS99_FACTS below;
	// another chip type needs its own definition there.
	static const cpu_core_facts facts;
	// TI990_10 is the final fallback, not a tested case, so a further kind added without its own
	// branch would silently be given the TI990/10 model.
	static constexpr int model = C::kind == TMS9900   ? TMS99XX_MODEL_TMS9900
	                             : C::kind == TMS9980 ? TMS99XX_MODEL_TMS9980
	                             : C::kind == TMS9995 ? TMS99XX_MODEL_TMS9995
	                                                  : TMS99XX_MODEL_TI990_10;

	static void init(running_device *dev, cpu_irq_callback irqcallback)
	{
		S *m = get_safe_token(dev);
		m->dasm.model = model;
		// The interrupt mask in the status has four bits and so reaches 15 at most; 16 lies beyond
		// any level it can hold and stands for no request.
		m->irq_level = 16;
		m->device = dev;
		m->irq_callback = irqcallback;
		m->program = device_get_space(dev, ADDRESS_SPACE_PROGRAM);
		m->io = device_get_space(dev, ADDRESS_SPACE_IO);
		const void *config = dev->baseconfig->static_config;
		if constexpr (C::kind == TMS9995)
		{
			const auto *c = static_cast<const tms9995_config *>(config);
			// Having no configuration counts as wait states on. A byte access then costs 4 extra
			// cycles and a word 4 + 2 * 4 = 12; with wait states off the figures are 0 and 4.
			const bool waits = c == nullptr || c->wait_states != 0;
			m->memory_wait_states_byte = waits ? 4 : 0;
			m->memory_wait_states_word = waits ? 12 : 4;
			m->idle_callback = c != nullptr ? c->idle_callback : nullptr;
			m->is_mp9537 = c != nullptr ? c->is_mp9537 : 0;
			// The timer is only created here; tms9995_restart_decrementer arms it. The state
			// pointer m is handed over because decrementer_callback casts its ptr argument
			// straight back to S.
			m->decrementer_timer =
				timer_alloc(dev->machine, decrementer_callback, m, __FILE__, __LINE__, "decrementer_callback");
			cpu_core_register_save(dev, m, tms9995_rows);
		}
		else if constexpr (C::kind == TI990_10)
		{
			const auto *c = static_cast<const ti990_10_config *>(config);
			// Without a configuration these callback fields are left as they were when the context
			// was created.
			if (c != nullptr)
			{
				m->idle_callback = c->idle_callback;
				m->rset_callback = c->rset_callback;
				m->lrex_callback = c->lrex_callback;
				m->ckon_ckof_callback = c->ckon_ckof_callback;
				m->error_interrupt_callback = c->error_interrupt_callback;
			}
			cpu_core_register_save(dev, m, ti990_10_rows);
			// The three current-map fields are used as subscripts into map_files, and they come
			// back from saved states, so each is registered with its bound: only 0, 1 and 2 name a
			// file.
			cpu_core_require_index(dev, m->cur_map, 3, "map file");
			cpu_core_require_index(dev, m->cur_src_map, 3, "source map file");
			cpu_core_require_index(dev, m->cur_dst_map, 3, "destination map file");
		}
		else
		{
			const auto *c = static_cast<const tms9900_config *>(config);
			m->idle_callback = c != nullptr ? c->idle_callback : nullptr;
			cpu_core_register_save(dev, m, tms9900_rows);
		}
		// none, or 1 + an operand field
		cpu_core_require_range(dev, m->x_pending, 0, 1 + 0x3f, "pending X");
	}

	// These thin wrappers have the plain function signatures that get_info hands out, and turn the
	// device into the state the core works on.
	static void reset(running_device *dev) { Core::reset_state(get_safe_token(dev)); }
	static int32_t execute(running_device *dev, int32_t cycles) { return Core::execute(dev, cycles); }

	// R0-R15 through the chip's accessors, without charging the cycles.
	static uint16_t read_register(S *m, uint32_t n)
	{
		// A register is a word in memory, so reading it goes through the core's access path, which
		// may charge cycles or touch write_inhibit. Both are put back afterwards, so that looking
		// at a register does not alter the running program's timing.
		const int32_t icount = m->icount;
		const uint32_t inhibit = m->write_inhibit;
		Core::drop_workspace(m);   // banks may have moved since it was found
		const uint16_t v = Core::rreg(m, n);
		m->icount = icount;
		m->write_inhibit = inhibit;
		return v;
	}
	static void write_register(S *m, uint32_t n, uint16_t v)
	{
		const int32_t icount = m->icount;
		const uint32_t inhibit = m->write_inhibit;
		// Cleared so that a write asked for from outside goes through whatever the interrupted
		// instruction had left here; the old value is restored below for that instruction to
		// continue with.
		m->write_inhibit = 0;
		Core::drop_workspace(m);
		Core::wreg(m, n, v);
		m->icount = icount;
		m->write_inhibit = inhibit;
	}

	static void set_info(running_device *dev, uint32_t state, cpuinfo *info)
	{
		S *m = get_safe_token(dev);
		const uint32_t value = uint32_t(info->i);
		switch (state)
		{
			case CPUINFO_INPUT_STATE + 0:
			case CPUINFO_INPUT_STATE + 1:
			case CPUINFO_INPUT_STATE + 2:
			case CPUINFO_INPUT_STATE + TMS9900_LOAD_LINE:
				Core::set_line(m, int(state - CPUINFO_INPUT_STATE), int(value));
				break;
			case CPUINFO_REGISTER + TMS9900_PC:
			// Instructions are words at even addresses, so bit 0 is dropped: 0x1235 becomes
			// 0x1234.
			case CPUINFO_REGISTER + REG_GENPC: m->PC = uint16_t(value & 0xfffe); break;
			case CPUINFO_REGISTER + TMS9900_WP:
			// Goes through set_wp instead of storing WP directly, because the core keeps a located
			// workspace that has to follow the pointer.
			case CPUINFO_REGISTER + REG_GENSP: Core::set_wp(m, uint16_t(value & 0xfffe)); break;
			case CPUINFO_REGISTER + TMS9900_IR: m->IR = uint16_t(value); break;
			case CPUINFO_REGISTER + TMS9900_STATUS:
				// Bits the chip does not implement are masked off first. load_st is used instead
				// of a plain store because part of the status, the odd parity, is held outside
				// STATUS.
				Core::load_st(m, uint16_t(value & C::st_mask));
				// The map selection follows the status: ST_MF set picks file 1, clear picks file
				// 0. Source and destination are set along with the current file, so a separate
				// selection for either one is dropped.
				if constexpr (C::kind == TI990_10)
					m->cur_map = m->cur_src_map = m->cur_dst_map = (m->STATUS & ST_MF) ? 1 : 0;
				break;
			default:
				// Only R0 to R15 are left to handle here; any other state number is ignored. The
				// subtraction relies on the sixteen register numbers being consecutive.
				if (state >= CPUINFO_REGISTER + TMS9900_R0 && state <= CPUINFO_REGISTER + TMS9900_R15)
					write_register(m, state - CPUINFO_REGISTER - TMS9900_R0, uint16_t(value));
				break;
		}
	}

	static void get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
	{
		// Questions about the device type can arrive before a device is running, so m may be null.
		// Every answer that needs live state checks it and otherwise leaves info untouched.
		S *m = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
		switch (state)
		{
			case CPUINFO_INPUT_STATE + 0:
			case CPUINFO_INPUT_STATE + 1:
			case CPUINFO_INPUT_STATE + 2:
				if (m != nullptr)
				{
					if constexpr (C::kind == TMS9995)
						info->i = (m->int_state >> (state == CPUINFO_INPUT_STATE + 0 ? 1 : 4)) & 1;
					else
						info->i = m->irq_state;
				}
				break;
			case CPUINFO_INPUT_STATE + TMS9900_LOAD_LINE:
				if (m != nullptr)
					info->i = m->load_state;
				break;
			// Hands out the address of the live counter, not a copy, so the caller can change the
			// remaining cycles while the CPU executes.
			case CPUINFO_PTR_INSTRUCTION_COUNTER: if (m != nullptr) info->p = &m->icount; break;
			// The cast to genf hides the real signature from the compiler. Changing the parameters
			// of set_info, init, reset or execute will therefore not be reported here, though the
			// caller still uses the old form.
			case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(set_info); break;
			case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(init); break;
			case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(reset); break;
			case CPUINFO_FCT_EXIT:        info->f = nullptr; break;
			case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(execute); break;
			case CPUINFO_FCT_BURN:        info->f = nullptr; break;
			case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(tms9900_core_disassemble); break;
			case CPUINFO_STR_FLAGS:
				if (m != nullptr)
				{
					static const char letters[] = "LAECVPX?????IIII";
					// Writes bit 15 first, so the text reads like the status word from left to
					// right, with a dot for a clear bit: 0xC002 gives "LA............I.". The
					// buffer needs 17 characters with the terminator.
					for (int bit = 15; bit >= 0; bit--)
						info->s[15 - bit] = (m->STATUS & (1u << bit)) ? letters[15 - bit] : '.';
					info->s[16] = 0;
				}
				break;
			default:
				// The range test depends on the numbering, with PC, WP, STATUS and IR lying inside
				// the span that ends at R15. Whatever no branch here claims is answered from the
				// chip's facts.
				if (state >= CPUINFO_REGISTER + TMS9900_PC && state <= CPUINFO_REGISTER + TMS9900_R15)
				{
					if (m != nullptr)
						info->i = register_value(m, state - CPUINFO_REGISTER);
				}
				else if (state == CPUINFO_REGISTER + REG_GENPC || state == CPUINFO_REGISTER + REG_GENPCBASE)
				{
					if (m != nullptr)
						info->i = m->PC;
				}
				else if (state == CPUINFO_REGISTER + REG_GENSP)
				{
					if (m != nullptr)
						info->i = m->WP;
				}
				else if (state >= CPUINFO_STR_REGISTER + TMS9900_PC && state <= CPUINFO_STR_REGISTER + TMS9900_R15)
				{
					if (m != nullptr)
						register_text(m, state - CPUINFO_STR_REGISTER, info->s);
				}
				else
					cpu_core_default_info(facts, state, info);
				break;
		}
	}

	static int64_t register_value(S *m, uint32_t index)
	{
		switch (index)
		{
			case TMS9900_PC: return m->PC;
			case TMS9900_WP: return m->WP;
			// The odd-parity bit is derived from the last byte result, so it is folded into STATUS
			// before the value is returned. This read therefore updates the state.
			case TMS9900_STATUS: Core::rebuild_op(m); return m->STATUS;
			case TMS9900_IR: return m->IR;
			default: return read_register(m, index - TMS9900_R0);
		}
	}

	static void register_text(S *m, uint32_t index, char *s)
	{
		switch (index)
		{
			case TMS9900_PC: std::snprintf(s, DEVICE_INFO_STRING_SIZE, "PC :%04X", m->PC); break;
			case TMS9900_WP: std::snprintf(s, DEVICE_INFO_STRING_SIZE, "WP :%04X", m->WP); break;
			case TMS9900_STATUS: std::snprintf(s, DEVICE_INFO_STRING_SIZE, "ST :%04X", m->STATUS); break;
			case TMS9900_IR: std::snprintf(s, DEVICE_INFO_STRING_SIZE, "IR :%04X", m->IR); break;
			default:
			{
				const uint32_t n = index - TMS9900_R0;
				// Numbers below 10 get a space before the colon, so the columns line up: "R5
				// :12AB" and "R12:12AB".
				std::snprintf(s, DEVICE_INFO_STRING_SIZE, n < 10 ? "R%u :%04X" : "R%u:%04X", unsigned(n),
				              unsigned(read_register(m, n)));
				break;
			}
		}
	}
};

// clang-format off
#define TMS99_FACTS(chip, program, io, name) \
	template<> const cpu_core_facts device<chip>::facts = { \
		ENDIANNESS_BIG, { program, { 0, 0, 0 }, io, {} }, sizeof(S), \
		3, 0, 1, 1, 2, 6, 1, 10, \
		name, "Texas Instruments 9900", "2.0", "src/emu/cpu/tms9900/99xxcore.h", \
		"9900 family core of the drux project, written from the published instruction set" };
// In each space the first number is the data width and the second the address width: the TMS9980
// sees an 8-bit bus with 14 address bits, the TI990/10 a 16-bit one with 21. These specialisations
// must stay above the public functions below, whose calls instantiate get_info and with it the use
// of facts.
TMS99_FACTS(chip_tms9900, (cpu_space_facts{ 16, 16, 0 }), (cpu_space_facts{ 8, 15, 0 }), "TMS9900")
TMS99_FACTS(chip_tms9980, (cpu_space_facts{ 8, 14, 0 }), (cpu_space_facts{ 8, 13, 0 }), "TMS9980A/TMS9981")
TMS99_FACTS(chip_tms9995, (cpu_space_facts{ 8, 16, 0 }), (cpu_space_facts{ 8, 18, 0 }), "TMS9995")
TMS99_FACTS(chip_ti990_10, (cpu_space_facts{ 16, 21, 0 }), (cpu_space_facts{ 8, 15, 0 }), "TI990/10")
#undef TMS99_FACTS
// clang-format on

} // anonymous namespace

// The device template is local to this file; this function and its three siblings are the
// externally visible entry points, one per chip, through which every other handler is obtained.
void tms9900_get_info(const device_config *d, running_device *r, uint32_t state, cpuinfo *info)
{
	device<chip_tms9900>::get_info(d, r, state, info);
}
void tms9980a_get_info(const device_config *d, running_device *r, uint32_t state, cpuinfo *info)
{
	device<chip_tms9980>::get_info(d, r, state, info);
}
void tms9995_get_info(const device_config *d, running_device *r, uint32_t state, cpuinfo *info)
{
	device<chip_tms9995>::get_info(d, r, state, info);
}
void ti990_10_get_info(const device_config *d, running_device *r, uint32_t state, cpuinfo *info)
{
	device<chip_ti990_10>::get_info(d, r, state, info);
}

/* ----- TI990/10 CRU handlers ----- */

uint8_t ti990_10_mapper_cru_r(address_space *space, offs_t offset)
{
	S *m = get_safe_token(space->device);
	const ti990_10_map_file &f = m->map_files[m->cur_map];
	uint32_t reg;
	// The low three bits choose a 16-bit value: 0 to 2 are B[0] to B[2] of the current map file, 3
	// to 5 are L[0] to L[2], and 6 and 7 are the lower and upper parts of the address latch. A
	// selector of 4 thus reads L[1].
	switch (m->mapper_cru_read_register & 7)
	{
		case 0: case 1: case 2: reg = f.B[m->mapper_cru_read_register & 7]; break;
		case 3: case 4: case 5: reg = f.L[(m->mapper_cru_read_register & 7) - 3]; break;
		case 6: reg = m->mapper_address_latch & 0xffff; break;
		default: reg = m->mapper_address_latch >> 16; break;
	}
	// The chosen value is read a byte at a time, low byte at offset 0. With the latch at 0x12345,
	// selector 6 gives 0x45 and then 0x23, and selector 7 gives 0x01 at offset 0.
	return uint8_t(offset == 0 ? reg : reg >> 8);
}

void ti990_10_mapper_cru_w(address_space *space, offs_t offset, uint8_t data)
{
	S *m = get_safe_token(space->device);
	switch (offset)
	{
		// The selector is built one bit per write: 1, 0, 1 written to offsets 0, 1, 2 leaves 5,
		// which makes the read handler return L[2].
		case 0: case 1: case 2:
			if (data)
				m->mapper_cru_read_register |= uint16_t(1u << offset);
			else
				m->mapper_cru_read_register &= uint16_t(~(1u << offset));
			break;
		case 3: m->mapping_on = data; break;
		case 4:
			m->reset_maperr = data;
			if (data)
			{
				// 0x0800 is bit 11, the mapping error; the other error bits are kept. Writing zero
				// only stores reset_maperr and clears nothing.
				m->error_interrupt_register &= ~0x0800;
				m->diaglat = 0;
			}
			break;
		// The order is reversed: offset 5 sets latch_control[2], 6 sets [1] and 7 sets [0].
		case 5: case 6: case 7: m->latch_control[7 - offset] = data; break;
		default: break;
	}
}

// The error bits on the CRU, one layout both ways: read offset 1 bit k and
// write offset k are EIR bit 11 + k (0 mapping error, 2 illegal opcode,
// 3 privilege violation).
constexpr int EIR_CRU_SHIFT = 11;

uint8_t ti990_10_eir_cru_r(address_space *space, offs_t offset)
{
	S *m = get_safe_token(space->device);
	// The shift brings bit 11 down to bit 0, so an illegal opcode, 0x2000 in the register, is read
	// as 0x04. Other offsets read as 0.
	return offset == 1 ? uint8_t(m->error_interrupt_register >> EIR_CRU_SHIFT) : 0;
}

void ti990_10_eir_cru_w(address_space *space, offs_t offset, uint8_t)
{
	S *m = get_safe_token(space->device);
	if (offset > 3)
		return;
	// The written data is ignored: the access itself clears the bit, whether a 0 or a 1 is
	// written. Offset 2 clears 0x2000.
	m->error_interrupt_register &= uint16_t(~(1u << (EIR_CRU_SHIFT + offset)));
	// The line drops only when no error remains. From 0x2800, a write to offset 0 leaves 0x2000
	// and the line stays at 1; a further write to offset 2 empties the register and sets it to 0.
	ti990_10_error_line(m, m->error_interrupt_register != 0);
}
