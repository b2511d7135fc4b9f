// saturn_smpc.cpp - Saturn SMPC: command register, IntBack, ports.
#include "drux/machine/saturn_smpc.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "emu/state.h"
#include "lib/util/dynstr.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Shared by the register handlers and the command code. smpc_ram is the byte-wide register image;
// outside effects go through the hooks, so saturn_smpc_init must have run before any other call
// that uses them.
saturn_smpc_state smpc;

constexpr int SMPC_IRQ_LINE = 8;
constexpr int32_t SMPC_VECTOR_SYSTEM_MANAGER = 0x47;
constexpr int32_t SMPC_VECTOR_PAD = 0x48;
// Bit 8 of the SCU interrupt mask, the position of SCU_IRQ_PAD.
constexpr uint32_t SCU_MASK_PAD = 0x100;

// By saturn_smpc_cpu.
const char *const cpu_tags[] = { "maincpu", "slave", "audiocpu" };

// Direct-mode port 1 data, by bits 5-6 of PDR1.
const uint8_t direct_mode_data[4] = { 0x90, 0x9F, 0x9F, 0x94 };

void smpc_log(const char *format, ...) __attribute__((format(printf, 1, 2)));
void smpc_log(const char *format, ...)
{
	// Leaves before any formatting when nobody listens. An installed log hook takes the text in
	// place of logerror, and text beyond 159 characters is cut.
	if (smpc.hooks.log == nullptr && !logerror_listening())
		return;
	char text[160];
	va_list args;
	va_start(args, format);
	vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	if (smpc.hooks.log != nullptr)
		smpc.hooks.log(smpc.hooks.param, text);
	else
		logerror("%s", text);
}

// Registers lie two bytes apart, so register k is at 2 * k from the first. The reference lets
// callers assign through it; ireg gives a copy.
inline uint8_t &oreg(int k)
{
	return smpc.smpc_ram[SMPC_OREG0 + 2 * k];
}

inline uint8_t ireg(int k)
{
	return smpc.smpc_ram[SMPC_IREG0 + 2 * k];
}

void line(int cpu, int which, int state)
{
	// The -1 means no vector: the core hook queues a plain line change for a negative value.
	smpc.hooks.input_line(smpc.hooks.param, cpu, which, state, -1);
}

void system_manager_irq()
{
	smpc.hooks.input_line(smpc.hooks.param, SMPC_CPU_MASTER, SMPC_IRQ_LINE, SMPC_STATE_HOLD,
	                      SMPC_VECTOR_SYSTEM_MANAGER);
}

// Output registers 1-7 in the IntBack format.
void store_datetime(const system_time &now)
{
	// The month counts from 0 and shares a byte with the weekday: weekday 3 in December (11) gives
	// 0x3C. The year 1998 is split into 0x19 and 0x98.
	const system_time_tm &t = now.local_time;
	oreg(1) = uint8_t(dec_to_bcd(uint32_t(t.year / 100)));
	oreg(2) = uint8_t(dec_to_bcd(uint32_t(t.year % 100)));
	oreg(3) = uint8_t((t.weekday << 4) | ((t.month + 1) & 0x0F));
	oreg(4) = uint8_t(dec_to_bcd(t.mday));
	oreg(5) = uint8_t(dec_to_bcd(t.hour));
	oreg(6) = uint8_t(dec_to_bcd(t.minute));
	oreg(7) = uint8_t(dec_to_bcd(t.second));
}

void intback(const system_time &now)
{
	// The registers, status and stage are all set before the interrupt is raised at the end, so
	// its handler finds a complete answer. Register 9 is not filled because stv_SMPC_r32 answers
	// it from area_code.
	oreg(0) = smpc.NMI_reset ? 0xC0 : 0x80;
	store_datetime(now);
	oreg(8) = 0;
	oreg(10) = 0;
	oreg(11) = 0;
	for (int k = 0; k < 4; k++)
		oreg(12 + k) = smpc.SMEM[k];
	for (int k = 16; k <= 30; k++)
		oreg(k) = 0xFF;
	oreg(31) = 0x10;
	smpc.smpcSR = 0x60;
	smpc.pmode = ireg(0) >> 4;
	// Opens the pad phase: a CONTINUE in write_ireg0 is accepted only while the stage is above 0.
	smpc.intback_stage = 2;
	system_manager_irq();
}

void command(address_space *space, uint8_t code, const system_time &now)
{
	switch (code)
	{
	case 0x00:
		smpc_log("SMPC: Master ON\n");
		oreg(31) = 0x00;
		break;
	case 0x02:
		smpc_log("SMPC: Slave ON\n");
		oreg(31) = 0x02;
		smpc.stv_enable_slave_sh2 = 1;
		line(SMPC_CPU_SLAVE, SMPC_LINE_RESET, SMPC_STATE_CLEAR);
		break;
	case 0x03:
		smpc_log("SMPC: Slave OFF\n");
		oreg(31) = 0x03;
		smpc.stv_enable_slave_sh2 = 0;
		smpc.hooks.signal_trigger(smpc.hooks.param, SMPC_SLAVE_OFF_TRIGGER);
		line(SMPC_CPU_SLAVE, SMPC_LINE_RESET, SMPC_STATE_ASSERT);
		break;
	case 0x06:
		smpc_log("SMPC: Sound ON\n");
		oreg(31) = 0x06;
		line(SMPC_CPU_SOUND, SMPC_LINE_RESET, SMPC_STATE_CLEAR);
		smpc.en_68k = 1;
		break;
	case 0x07:
		smpc_log("SMPC: Sound OFF\n");
		line(SMPC_CPU_SOUND, SMPC_LINE_RESET, SMPC_STATE_ASSERT);
		smpc.en_68k = 0;
		oreg(31) = 0x07;
		break;
	case 0x0D:
		smpc_log("SMPC: System Reset\n");
		oreg(31) = 0x0D;
		line(SMPC_CPU_MASTER, SMPC_LINE_RESET, SMPC_STATE_PULSE);
		smpc.hooks.system_reset_fill(smpc.hooks.param);
		break;
	case 0x0E:
	case 0x0F:
	{
		const bool fast = code == 0x0E;
		smpc_log("SMPC: Change Clock to %d\n", fast ? 352 : 320);
		oreg(31) = code;
		smpc.hooks.change_clocks(smpc.hooks.param, fast ? SMPC_SH2_CLOCK_352 : SMPC_SH2_CLOCK_320,
		                         fast ? SMPC_68K_CLOCK_352 : SMPC_68K_CLOCK_320);
		line(SMPC_CPU_MASTER, SMPC_LINE_NMI, SMPC_STATE_PULSE);
		break;
	}
	case 0x10:
		smpc_log("SMPC: Status Acquire (IntBack)\n");
		intback(now);
		break;
	case 0x16:
		smpc_log("SMPC: RTC write\n");
		for (int k = 7; k >= 1; k--)
			oreg(k) = ireg(k - 1);
		oreg(31) = 0x16;
		break;
	case 0x17:
		smpc_log("SMPC: memory setting\n");
		// IntBack hands these four bytes back in output registers 12-15.
		for (int k = 0; k < 4; k++)
			smpc.SMEM[k] = ireg(k);
		oreg(31) = 0x17;
		break;
	case 0x18:
		smpc_log("SMPC: NMI request\n");
		oreg(31) = 0x18;
		line(SMPC_CPU_MASTER, SMPC_LINE_NMI, SMPC_STATE_PULSE);
		break;
	case 0x19:
	case 0x1A:
		smpc.NMI_reset = code == 0x1A;
		smpc_log("SMPC: NMI %s\n", smpc.NMI_reset ? "Disable" : "Enable");
		oreg(31) = code;
		oreg(0) = smpc.NMI_reset ? 0xC0 : 0x80;
		break;
	default:
	{
		// The defaults stay in the log line when the hook has no CPU to report, as the core hook
		// does for a null space.
		const char *tag = "?";
		uint32_t pc = 0;
		smpc.hooks.cpu_context(smpc.hooks.param, space, &tag, &pc);
		smpc_log("cpu %s (PC=%08X) SMPC: undocumented Command %02x\n", tag, pc, code);
		break;
	}
	}
}

// Input register 0: continue (a change of bit 7) and break (bit 6).
void write_ireg0(uint8_t data)
{
	uint8_t &stored = smpc.smpc_ram[SMPC_IREG0];
	// CONTINUE is a change of bit 7, not its level: with 0x00 stored, writing 0x80 asks once and
	// writing 0x80 again does nothing.
	if (smpc.intback_stage > 0 && ((data ^ stored) & 0x80))
	{
		smpc_log("SMPC: CONTINUE request, stage %d\n", int(smpc.intback_stage));
		int port = 1;
		// The ports alternate: IntBack leaves stage 2, the first CONTINUE reads port 0 and ends at
		// 3, the second reads port 1 and ends at 4, and a third starts over with port 0.
		if (smpc.intback_stage != 3)
		{
			smpc.intback_stage = 2;
			port = 0;
		}
		const uint32_t pad = smpc.hooks.read_pad(smpc.hooks.param, port);
		oreg(0) = 0xF1;
		oreg(1) = 0x02;
		oreg(2) = uint8_t(pad >> 8);
		oreg(3) = uint8_t(pad);
		smpc.smpcSR = smpc.pmode | (port ? 0x80 : 0xE0);
		smpc.intback_stage++;
		system_manager_irq();
	}
	if (data & 0x40)
	{
		smpc_log("SMPC: BREAK request\n");
		smpc.intback_stage = 0;
	}
	// Stored last, since the test for CONTINUE needs the previous value.
	stored = data;
}

}  // namespace

saturn_smpc_state *saturn_smpc_get_state()
{
	return &smpc;
}

saturn_smpc_hooks saturn_smpc_core_hooks(running_machine *machine)
{
	saturn_smpc_hooks h;
	// log, scu_mask and system_reset_fill stay null here. A null log falls back to logerror, but
	// the other two are called without a check, so the caller must set them before
	// saturn_smpc_init copies the record.
	std::memset(&h, 0, sizeof(h));
	h.param = machine;
	h.input_line = [](void *p, int cpu, int which, int state, int32_t vector) {
		running_device *device = machine_find_device(static_cast<running_machine *>(p), cpu_tags[cpu]);
		if (device == nullptr)
			return;
		if (vector < 0)
			cpu_queue_input_line(device, which, state);
		else
			cpu_queue_input_line_vector(device, which, state, vector);
	};
	h.change_clocks = [](void *p, int32_t sh2_clock, int32_t m68k_clock) {
		running_machine *m = static_cast<running_machine *>(p);
		// The first two tags are the SH-2s and the third the 68K, so the order of cpu_tags matters
		// here. A CPU the machine lacks is skipped.
		for (int k = 0; k < 3; k++)
			if (running_device *device = machine_find_device(m, cpu_tags[k]))
				cpu_change_clock(device, k < 2 ? sh2_clock : m68k_clock);
	};
	h.signal_trigger = [](void *p, int32_t trigger) {
		scheduler_signal_trigger(static_cast<running_machine *>(p), trigger);
	};
	h.current_datetime = [](void *p, system_time *now) {
		machine_get_current_datetime(static_cast<running_machine *>(p), now);
	};
	h.read_pad = [](void *p, int port) {
		return input_port_read_by_tag(static_cast<running_machine *>(p), port ? "JOY2" : "JOY1");
	};
	h.cpu_context = [](void *, address_space *space, const char **tag, uint32_t *pc) {
		if (space == nullptr || space->device == nullptr)
			return;
		*tag = dynstr_text(&space->device->tag);
		*pc = uint32_t(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC));
	};
	return h;
}

void saturn_smpc_init(int32_t area_code, const saturn_smpc_hooks &hooks)
{
	// Cleared so that a machine built after another starts from zeros.
	std::memset(&smpc, 0, sizeof(smpc));
	// The hooks go in after the clearing and before the clock is read through them. The argument
	// must not be smpc.hooks itself, which the memset has just wiped.
	smpc.hooks = hooks;
	smpc.area_code = area_code;
	system_time now;
	std::memset(&now, 0, sizeof(now));
	smpc.hooks.current_datetime(smpc.hooks.param, &now);
	store_datetime(now);
	oreg(8) = 0;
	oreg(31) = 0x10;
}

void saturn_smpc_reset()
{
	// The slave and sound CPUs stay in reset until commands 0x02 and 0x06 release them. SMEM, the
	// IntBack stage and the registers other than output register 0 keep their values.
	line(SMPC_CPU_SLAVE, SMPC_LINE_RESET, SMPC_STATE_ASSERT);
	smpc.stv_enable_slave_sh2 = 0;
	line(SMPC_CPU_SOUND, SMPC_LINE_RESET, SMPC_STATE_ASSERT);
	smpc.smpcSR = 0x40;
	smpc.en_68k = 0;
	smpc.NMI_reset = 1;
	oreg(0) = 0xC0;
}

void saturn_smpc_register_state(running_machine *machine)
{
	struct item
	{
		const char *name;
		void *data;
		uint32_t size, count;
	};
	// Sizes are written by hand in bytes per element, so a field whose type changes needs its
	// entry changed too. The hooks and area_code are left out; saturn_smpc_init supplies them.
	const item items[] = {
		{ "smpc_ram", smpc.smpc_ram, 1, 128 },
		{ "stv_enable_slave_sh2", &smpc.stv_enable_slave_sh2, 4, 1 },
		{ "NMI_reset", &smpc.NMI_reset, 1, 1 },
		{ "en_68k", &smpc.en_68k, 1, 1 },
		{ "IOSEL1", &smpc.IOSEL1, 1, 1 },
		{ "IOSEL2", &smpc.IOSEL2, 1, 1 },
		{ "EXLE1", &smpc.EXLE1, 1, 1 },
		{ "EXLE2", &smpc.EXLE2, 1, 1 },
		{ "PDR1", &smpc.PDR1, 1, 1 },
		{ "PDR2", &smpc.PDR2, 1, 1 },
		{ "intback_stage", &smpc.intback_stage, 4, 1 },
		{ "pmode", &smpc.pmode, 4, 1 },
		{ "smpcSR", &smpc.smpcSR, 4, 1 },
		{ "SMEM", smpc.SMEM, 1, 4 },
	};
	for (const item &i : items)
		state_register_entry(machine, "globals", nullptr, 0, i.name, i.data, i.size, i.count, __FILE__, __LINE__);
}

uint32_t stv_SMPC_r32(address_space *space, offs_t offset, uint32_t mem_mask)
{
	uint32_t result = 0;
	for (int lane = 0; lane < 4; lane++)
	{
		// Lane 0 is the top byte: offset 3 with mask 0x00FF0000 selects lane 1, shift 16 and byte
		// address 13. A lane whose mask is only partly set is skipped.
		const int shift = 24 - 8 * lane;
		if (((mem_mask >> shift) & 0xFF) != 0xFF)
			continue;
		const uint32_t a = (4 * offset + lane) & 0x7F;
		uint8_t value;
		if (a == SMPC_SR)
			value = uint8_t(smpc.smpcSR);
		else if (a == SMPC_PDR1 && smpc.IOSEL1)
		{
			// PDR1 was masked with the direction register when written, so only output bits choose
			// the phase: 0x40 gives phase 2.
			const int phase = (smpc.PDR1 >> 5) & 3;
			smpc_log("SMPC: SH-2 direct mode, returning data for phase %d\n", phase);
			value = direct_mode_data[phase];
		}
		else if (a == SMPC_PDR2)
			value = 0xFF;
		else if (a == SMPC_OREG0 + 2 * 9)
			value = uint8_t(smpc.area_code);
		else
			value = smpc.smpc_ram[a];
		// Spares the CPU lookup on each read when nothing would be logged.
		if (smpc.hooks.log != nullptr || logerror_listening())
		{
			const char *tag = "?";
			uint32_t pc = 0;
			smpc.hooks.cpu_context(smpc.hooks.param, space, &tag, &pc);
			smpc_log("cpu %s (PC=%08X) SMPC: Read from Byte Offset %02x (%d) Returns %02x\n", tag, pc,
			         unsigned(a), int(a / 2), value);
		}
		// A read of several lanes keeps only the last one's byte.
		result = uint32_t(value) << shift;
	}
	return result;
}

void stv_SMPC_w32(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	int lane = -1;
	// Only one byte is written: with several full lanes the last one wins, so mask 0xFFFFFFFF
	// stores the low byte at lane 3.
	for (int l = 0; l < 4; l++)
		if (((mem_mask >> (24 - 8 * l)) & 0xFF) == 0xFF)
			lane = l;
	if (lane < 0)
		return;
	const uint8_t byte = uint8_t(data >> (24 - 8 * lane));
	const uint32_t a = (4 * offset + lane) & 0x7F;

	system_time now;
	std::memset(&now, 0, sizeof(now));
	smpc.hooks.current_datetime(smpc.hooks.param, &now);

	smpc_log("8-bit SMPC Write to Offset %02x (reg %d) with Data %02x (prev %02x)\n", unsigned(a), int(a / 2),
	         byte, smpc.smpc_ram[a]);

	// Must come before the store below, because write_ireg0 compares the new byte with the old one
	// and stores it itself.
	if (a == SMPC_IREG0)
	{
		write_ireg0(byte);
		return;
	}
	smpc.smpc_ram[a] = byte;
	switch (a)
	{
	case SMPC_PDR1:
		// The mask is applied at the time of the write; a later change of the direction register
		// does not alter PDR1 until the port is written again.
		smpc.PDR1 = byte & smpc.smpc_ram[SMPC_DDR1];
		break;
	case SMPC_PDR2:
		smpc.PDR2 = byte & smpc.smpc_ram[SMPC_DDR2];
		break;
	case SMPC_IOSEL:
		smpc.IOSEL1 = byte & 1;
		smpc.IOSEL2 = (byte >> 1) & 1;
		break;
	case SMPC_EXLE:
		smpc.EXLE1 = byte & 1;
		smpc.EXLE2 = (byte >> 1) & 1;
		// Setting either enable raises the interrupt at once if the SCU does not mask it, and each
		// further write with a bit set raises it again.
		if ((smpc.EXLE1 || smpc.EXLE2) && !(smpc.hooks.scu_mask(smpc.hooks.param) & SCU_MASK_PAD))
		{
			smpc_log("Interrupt: PAD irq, Vector 0x48 Level 0x08\n");
			smpc.hooks.input_line(smpc.hooks.param, SMPC_CPU_MASTER, SMPC_IRQ_LINE, SMPC_STATE_HOLD,
			                      SMPC_VECTOR_PAD);
		}
		break;
	case SMPC_COMREG:
		command(space, byte, now);
		// The command has finished within this write, so the flag clears only after its output
		// registers and any interrupt are in place.
		smpc.smpc_ram[SMPC_SF] = 0;
		break;
	default:
		break;
	}
}
