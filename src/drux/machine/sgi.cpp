// sgi.cpp - the IP20/IP22 memory controller.
#include "sgi.h"

#include "emu/cpuintrf.h"
#include "emu/driver.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Models the memory controller as one global set of registers that reads and writes reach by
// offset. A few slots with side effects, mainly those that start DMA, are handled by switches; the
// rest go through a table that names the field, the log levels and the effect of a write. An index
// built at compile time finds the table row. Apart from bus accesses, a periodic timer advances
// the counter register. sgi_mc_init and sgi_mc_timer_init each tie the state to a machine, and for
// the same machine neither undoes what the other needs.
sgi_mc_state sgi_mc;

void sgi_verboselog(running_machine *machine, int level, const char *format, ...)
{
	// Leaves before any formatting, since register accesses are frequent. Messages of level 3 are
	// dropped here, which silences the busiest registers.
	if (level > 2 || !logerror_listening())
		return;
	char buffer[1024];
	va_list args;
	va_start(args, format);
	std::vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	// Prefers the CPU tagged maincpu, then the machine's first one; with neither, the message
	// shows address 0.
	running_device *cpu = machine != nullptr ? machine_find_device(machine, "maincpu") : nullptr;
	if (cpu == nullptr && machine != nullptr)
		cpu = machine->firstcpu;
	const uint32_t pc = cpu != nullptr ? uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC)) : 0;
	logerror("%08x: %s", unsigned(pc), buffer);
}

namespace {

constexpr uint32_t MC_BASE = 0x1fa00000;

// A plain register: its slot, its name in the log, the log level of its
// reads and writes, and what a write does.
enum : uint8_t { W_STORE, W_CLEAR, W_NONE };

// The field is a pointer to member, so two slots can share one register: 0x2000 and 0x2008 both
// reach nDMAMemAddr.
struct mc_reg
{
	uint32_t offset;
	uint32_t sgi_mc_state::*field;
	const char *name;
	uint8_t read_level, write_level, write;
};

// Row numbers are stored as int8_t, so the table can't grow past 128 rows. A new row above the one
// at 0x00c8 shifts it and trips the static_assert below.
constexpr mc_reg regs[] = {
	{ 0x0000, &sgi_mc_state::nCPUControl0, "CPU Control 0", 3, 2, W_STORE },
	{ 0x0008, &sgi_mc_state::nCPUControl1, "CPU Control 1", 2, 2, W_STORE },
	{ 0x0010, &sgi_mc_state::nWatchdog, "Watchdog Timer", 2, 2, W_CLEAR },
	{ 0x0018, &sgi_mc_state::nSysID, "System ID", 2, 0, W_NONE },
	{ 0x0028, &sgi_mc_state::nRPSSDiv, "RPSS Divider", 2, 2, W_STORE },
	{ 0x0040, &sgi_mc_state::nRefCntPreload, "Refresh Count Preload", 2, 2, W_STORE },
	{ 0x0048, &sgi_mc_state::nRefCnt, "Refresh Count", 2, 0, W_NONE },
	{ 0x0080, &sgi_mc_state::nGIO64ArbParam, "GIO64 Arbitration Param", 2, 2, W_STORE },
	{ 0x0088, &sgi_mc_state::nArbCPUTime, "Arbiter CPU Time", 3, 3, W_STORE },
	{ 0x0098, &sgi_mc_state::nArbBurstTime, "Arbiter Long Burst Time", 3, 3, W_STORE },
	{ 0x00c0, &sgi_mc_state::nMemCfg0, "Memory Configuration Register 0", 3, 3, W_STORE },
	{ 0x00c8, &sgi_mc_state::nMemCfg1, "Memory Configuration Register 1", 3, 3, W_STORE },
	{ 0x00d0, &sgi_mc_state::nCPUMemAccCfg, "CPU Memory Access Config Params", 2, 2, W_STORE },
	{ 0x00d8, &sgi_mc_state::nGIOMemAccCfg, "GIO Memory Access Config Params", 2, 2, W_STORE },
	{ 0x00e0, &sgi_mc_state::nCPUErrorAddr, "CPU Error Address", 2, 0, W_NONE },
	{ 0x00e8, &sgi_mc_state::nCPUErrorStatus, "CPU Error Status", 2, 2, W_CLEAR },
	{ 0x00f0, &sgi_mc_state::nGIOErrorAddr, "GIO Error Address", 2, 0, W_NONE },
	{ 0x00f8, &sgi_mc_state::nGIOErrorStatus, "GIO Error Status", 2, 2, W_CLEAR },
	{ 0x0100, &sgi_mc_state::nSysSemaphore, "System Semaphore", 2, 2, W_STORE },
	{ 0x0108, &sgi_mc_state::nGIOLock, "GIO Lock", 2, 2, W_STORE },
	{ 0x0110, &sgi_mc_state::nEISALock, "EISA Lock", 2, 2, W_STORE },
	{ 0x0150, &sgi_mc_state::nGIO64TransMask, "GIO64 Translation Address Mask", 2, 2, W_STORE },
	{ 0x0158, &sgi_mc_state::nGIO64Subst, "GIO64 Translation Address Substitution Bits", 2, 2, W_STORE },
	{ 0x0160, &sgi_mc_state::nDMAIntrCause, "DMA Interrupt Cause", 0, 0, W_STORE },
	{ 0x0168, &sgi_mc_state::nDMAControl, "DMA Control", 0, 0, W_STORE },
	{ 0x0180, &sgi_mc_state::nDMATLBEntry0Hi, "DMA TLB Entry 0 High", 0, 0, W_STORE },
	{ 0x0188, &sgi_mc_state::nDMATLBEntry0Lo, "DMA TLB Entry 0 Low", 0, 0, W_STORE },
	{ 0x0190, &sgi_mc_state::nDMATLBEntry1Hi, "DMA TLB Entry 1 High", 0, 0, W_STORE },
	{ 0x0198, &sgi_mc_state::nDMATLBEntry1Lo, "DMA TLB Entry 1 Low", 0, 0, W_STORE },
	{ 0x01a0, &sgi_mc_state::nDMATLBEntry2Hi, "DMA TLB Entry 2 High", 0, 0, W_STORE },
	{ 0x01a8, &sgi_mc_state::nDMATLBEntry2Lo, "DMA TLB Entry 2 Low", 0, 0, W_STORE },
	{ 0x01b0, &sgi_mc_state::nDMATLBEntry3Hi, "DMA TLB Entry 3 High", 0, 0, W_STORE },
	{ 0x01b8, &sgi_mc_state::nDMATLBEntry3Lo, "DMA TLB Entry 3 Low", 0, 0, W_STORE },
	{ 0x1000, &sgi_mc_state::nRPSSCounter, "RPSS 100ns Counter", 2, 0, W_NONE },
	{ 0x2000, &sgi_mc_state::nDMAMemAddr, "DMA Memory Address", 0, 0, W_STORE },
	{ 0x2008, &sgi_mc_state::nDMAMemAddr, "DMA Memory Address + Default Params", 0, 0, W_STORE },
	{ 0x2010, &sgi_mc_state::nDMALineCntWidth, "DMA Line Count and Width", 0, 0, W_STORE },
	{ 0x2018, &sgi_mc_state::nDMALineZoomStride, "DMA Line Zoom and Stride", 0, 0, W_STORE },
	{ 0x2020, &sgi_mc_state::nDMAGIO64Addr, "DMA GIO64 Address", 0, 0, W_STORE },
	{ 0x2030, &sgi_mc_state::nDMAMode, "DMA Mode", 0, 0, W_STORE },
	{ 0x2038, &sgi_mc_state::nDMAZoomByteCnt, "DMA Zoom Count + Byte Count", 0, 0, W_STORE },
};

// The register of a slot, found by index: the IP22 RAM writes read the
// memory configuration on every store.
constexpr int SLOT_KEYS = 0x200 / 8 + 1 + 0x80 / 8;

// Packs three separate ranges into 81 keys: 0 to 63 for slots below 0x200, 64 for 0x1000, and 65
// to 80 for 0x2000 to 0x207f. Slot 0x2030, for example, gets 65 + 6 = 71. An offset outside them
// gives -1, which in build_index would be an invalid subscript and stop the build.
constexpr int slot_key(uint32_t slot)
{
	if (slot < 0x200)
		return int(slot >> 3);
	if (slot == 0x1000)
		return 0x200 / 8;
	if (slot >= 0x2000 && slot < 0x2080)
		return 0x200 / 8 + 1 + int((slot - 0x2000) >> 3);
	return -1;
}

constexpr std::array<int8_t, SLOT_KEYS> build_index()
{
	// Empty keys must hold -1, because 0 is a valid row.
	std::array<int8_t, SLOT_KEYS> index{};
	for (int8_t &i : index)
		i = -1;
	for (size_t r = 0; r < sizeof(regs) / sizeof(regs[0]); r++)
		index[size_t(slot_key(regs[r].offset))] = int8_t(r);
	return index;
}

constexpr std::array<int8_t, SLOT_KEYS> reg_index = build_index();
static_assert(reg_index[0x00c8 / 8] == 11, "Memory Configuration Register 1 is the twelfth register");

const mc_reg *find_reg(uint32_t slot)
{
	const int key = slot_key(slot);
	// There are two ways to miss: a slot outside the ranges, and a slot inside them that has no
	// register.
	return key >= 0 && reg_index[size_t(key)] >= 0 ? &regs[reg_index[size_t(key)]] : nullptr;
}

running_machine *log_machine(address_space *space)
{
	return space != nullptr ? space->machine : sgi_mc.machine;
}

} // anonymous namespace

uint32_t sgi_mc_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	running_machine *machine = log_machine(space);
	// The offset counts 32-bit words and each register fills a slot of 8 bytes, so both words lead
	// to it: offset 0x33 is byte 0xcc, which rounds down to slot 0xc8.
	const uint32_t slot = (offset * 4) & ~7u;
	switch (slot)
	{
		case 0x0030:
			sgi_verboselog(machine, 2, "R4000 EEPROM Read\n");
			return 0;
		case 0x2028:
			sgi_verboselog(machine, 0, "DMA GIO64 Address Read + Start DMA: %08x (%08x)\n", sgi_mc.nDMAGIO64Addr, mem_mask);
			return sgi_mc.nDMAGIO64Addr;
		case 0x2048:
		{
			sgi_verboselog(machine, 0, "VDMA Running Read: %08x (%08x)\n", sgi_mc.nDMARunning, mem_mask);
			// The flag reads as running once and is cleared by that read. A guest that polls after
			// starting DMA sees 0x40 and then 0, and so finds the transfer finished.
			if (sgi_mc.nDMARunning == 1)
			{
				sgi_mc.nDMARunning = 0;
				return 0x40;
			}
			return 0;
		}
		default:
			break;
	}
	const mc_reg *r = find_reg(slot);
	if (r == nullptr)
	{
		sgi_verboselog(machine, 0, "Unmapped MC read: 0x%08x (%08x)\n", MC_BASE + offset * 4, mem_mask);
		return 0;
	}
	const uint32_t value = sgi_mc.*(r->field);
	sgi_verboselog(machine, r->read_level, "%s Read: %08x (%08x)\n", r->name, value, mem_mask);
	return value;
}

void sgi_mc_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	running_machine *machine = log_machine(space);
	const uint32_t slot = (offset * 4) & ~7u;
	// These slots come before the table because a write also raises the running flag, which the
	// read of slot 0x2048 later takes down.
	switch (slot)
	{
		case 0x0030:
			sgi_verboselog(machine, 2, "R4000 EEPROM Write\n");
			return;
		case 0x2028:
			sgi_verboselog(machine, 0, "DMA GIO64 Address Write + Start DMA: %08x (%08x)\n", data, mem_mask);
			sgi_mc.nDMAGIO64Addr = data;
			sgi_mc.nDMARunning = 1;
			return;
		case 0x2040:
			sgi_verboselog(machine, 0, "DMA Start Write: %08x (%08x)\n", data, mem_mask);
			sgi_mc.nDMARunning = 1;
			return;
		case 0x2070:
			sgi_verboselog(machine, 0, "DMA GIO64 Address Write + Default Params Write + Start DMA: %08x (%08x)\n", data,
			               mem_mask);
			sgi_mc.nDMAGIO64Addr = data;
			sgi_mc.nDMARunning = 1;
			return;
		default:
			break;
	}
	const mc_reg *r = find_reg(slot);
	// Read-only registers end up here together with empty slots: the write is logged and has no
	// effect.
	if (r == nullptr || r->write == W_NONE)
	{
		sgi_verboselog(machine, 0, "Unmapped MC write: 0x%08x: %08x (%08x)\n", MC_BASE + offset * 4, data, mem_mask);
		return;
	}
	// The value written doesn't matter; any write resets the register to 0.
	if (r->write == W_CLEAR)
	{
		sgi_verboselog(machine, r->write_level, "%s Clear\n", r->name);
		sgi_mc.*(r->field) = 0;
		return;
	}
	sgi_verboselog(machine, r->write_level, "%s Write: %08x (%08x)\n", r->name, data, mem_mask);
	sgi_mc.*(r->field) = data;
}

void sgi_mc_init(running_machine *machine, const char *system)
{
	// A repeated init for the same machine clears the registers but keeps the running flag and the
	// timer. Without this, the clearing below would lose the only pointer to a timer set up
	// earlier.
	const uint32_t running = sgi_mc.machine == machine ? sgi_mc.nDMARunning : 0;
	emu_timer *timer = sgi_mc.machine == machine ? sgi_mc.tUpdateTimer : nullptr;
	std::memset(&sgi_mc, 0, sizeof(sgi_mc));
	sgi_mc.machine = machine;
	sgi_mc.nDMARunning = running;
	sgi_mc.tUpdateTimer = timer;
	// Without a name from the caller, the driver's own name decides the system ID, which stays 0
	// for the other systems.
	if (system == nullptr && machine != nullptr && machine->gamedrv != nullptr)
		system = machine->gamedrv->name;
	if (system != nullptr && std::strcmp(system, "ip244415") == 0)
		sgi_mc.nSysID = 0x11;
}

void sgi_mc_update()
{
	// The step belongs to the timer's period: 1000 counts of 100 ns are the 100 us between two
	// calls, so changing one means changing the other. At this rate the 32-bit counter wraps after
	// about 429 seconds.
	sgi_mc.nRPSSCounter += 1000;
}

void mc_update_callback(running_machine *, void *, int32_t)
{
	sgi_mc_update();
}

void sgi_mc_timer_init(running_machine *machine)
{
	// Clears only the state of another machine, so that a system ID set by an earlier sgi_mc_init
	// survives.
	if (sgi_mc.machine != machine)
	{
		std::memset(&sgi_mc, 0, sizeof(sgi_mc));
		sgi_mc.machine = machine;
	}
	sgi_mc.tUpdateTimer = timer_alloc(machine, mc_update_callback, nullptr, __FILE__, __LINE__, "mc_update_callback");
	const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / 10000);   // 100 us
	timer_arm(sgi_mc.tUpdateTimer, period, 0, period);
}
