// rvoicepc.cpp - the Adaptive Communication Systems Realvoice PC, begun: an
// HD63701 with RAM, its ROM and a 6551 ACIA; the CPU's internal registers
// are a logging register file with the seven port output latches. The
// generic terminal's screen is shown and its keyboard does nothing.
//
//   0000-0027 internal registers, 0040-013F RAM (0060-007F the ACIA over
//   it), 2000-7FFF RAM, 8000-FFFF ROM
//
// Its files:
//   tests  tests/drux/drivers/test_speech.cpp
#include "drux/machine/6551acia.h"
#include "drux/machine/terminal.h"
#include "emu/cpu/m6800/m6800.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/state.h"

#include <cstring>

namespace {

struct rvoicepc_regs
{
	uint8_t reg[34];       // by internal register number
	uint8_t port_out[7];   // ports 1-7
};

// The register accesses traced, once a register each way: the program polls
// its ports and timers.
struct rvoicepc_said
{
	log_once read, write;
};

rvoicepc_regs rv;
rvoicepc_said said;

// The register of a port's data and of its direction (none for port 7).
struct port_regs
{
	int data, ddr;
};
constexpr port_regs PORTS[7] = { { 0x02, 0x00 }, { 0x03, 0x01 }, { 0x06, 0x04 }, { 0x07, 0x05 },
	                              { 0x15, 0x20 }, { 0x17, 0x16 }, { 0x18, -1 } };

const char *register_name(int r)
{
	switch (r)
	{
		case 0x08: return "Timer Control/Status Register 1";
		case 0x09: return "Free Running Counter (MSB)";
		case 0x0a: return "Free Running Counter (LSB)";
		case 0x0f: return "Timer Control/Status Register 2";
		case 0x13: return "TxD Register";
		case 0x14: return "RAM/Port 5 Control Register";
		case 0x21: return "Port 6 Control/Status Register";
		default:   return nullptr;
	}
}

// The port (0-6) whose data register r is, or -1; likewise for a DDR.
int port_of_data(int r)
{
	for (int p = 0; p < 7; p++)
		if (PORTS[p].data == r)
			return p;
	return -1;
}

int port_of_ddr(int r)
{
	for (int p = 0; p < 7; p++)
		if (PORTS[p].ddr == r)
			return p;
	return -1;
}

offs_t pc_of(address_space *space)
{
	return offs_t(device_get_info_int(space->machine->firstcpu, CPUINFO_REGISTER + REG_GENPC));
}

void main_hd63701_internal_registers_w(address_space *space, offs_t offset, uint8_t data)
{
	const int r = int(offset);
	const offs_t pc = pc_of(space);
	const bool say = log_once_first(said.write, unsigned(r));
	if (const int p = port_of_ddr(r); p >= 0)
	{
		if (say)
			logerror("main hd637B01Y0: %04x: write to 0x%02X: Port %d DDR of %02X\n", pc, r, p + 1, data);
		rv.reg[r] = data;
		rv.port_out[p] = data & rv.reg[PORTS[p].data];
	}
	else if (const int q = port_of_data(r); q >= 0)
	{
		if (say)
			logerror("main hd637B01Y0: %04x: write to 0x%02X: Port %d of %02X\n", pc, r, q + 1, data);
		rv.reg[r] = data;
		rv.port_out[q] = PORTS[q].ddr >= 0 ? uint8_t(data & rv.reg[PORTS[q].ddr]) : data;
	}
	else if (const char *name = register_name(r))
	{
		if (say)
			logerror("main hd637B01Y0: %04x: write to 0x%02X: %s of %02X\n", pc, r, name, data);
		rv.reg[r] = data;
	}
	else if (say)
		logerror("main hd637B01Y0: %04x: write to 0x%02X: with data of %02X\n", pc, r, data);
}

uint8_t main_hd63701_internal_registers_r(address_space *space, offs_t offset)
{
	const int r = int(offset);
	const offs_t pc = pc_of(space);
	const bool say = log_once_first(said.read, unsigned(r));
	uint8_t data = 0;
	switch (r)
	{
		case 0x00: case 0x01: case 0x04: case 0x05: case 0x13: case 0x16: case 0x1c: case 0x20:
			if (say)
				logerror("main hd637B01Y0: %04x: read from 0x%02X: a write only register! returning 0\n", pc, r);
			break;
		default:
			if (const int p = port_of_data(r); p >= 0)
			{
				data = rv.reg[r];
				if (say)
					logerror("main hd637B01Y0: %04x: read from 0x%02X: Port %d\n", pc, r, p + 1);
			}
			else if (const char *name = register_name(r))
			{
				data = rv.reg[r];
				if (say)
					logerror("main hd637B01Y0: %04x: read from 0x%02X: %s\n", pc, r, name);
			}
			else if (say)
				logerror("main hd637B01Y0: %04x: read from 0x%02X: \n", pc, r);
			break;
	}
	if (say)
		logerror("returning %02X\n", data);
	return data;
}

void rvoicepc_machine_start(running_machine *machine)
{
	said = rvoicepc_said{};
	state_register_entry(machine, "globals", nullptr, 0, "rvoicepc.reg", rv.reg, 1, sizeof(rv.reg), __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "rvoicepc.port_out", rv.port_out, 1, sizeof(rv.port_out),
	                     __FILE__, __LINE__);
}

void rvoicepc_machine_reset(running_machine *)
{
	std::memset(rv.reg, 0, sizeof(rv.reg));
	static const uint8_t resets[][2] = { { 0x00, 0xfe }, { 0x04, 0xfe }, { 0x0b, 0xff }, { 0x0c, 0xff },
		                                 { 0x0f, 0x10 }, { 0x10, 0xc0 }, { 0x11, 0x20 }, { 0x14, 0x78 },
		                                 { 0x19, 0xff }, { 0x1a, 0xff }, { 0x1b, 0x20 }, { 0x1c, 0xff },
		                                 { 0x1e, 0x28 } };
	for (const auto &r : resets)
		rv.reg[r[0]] = r[1];
}

const terminal_interface rvoicepc_terminal_intf = { DEVCB_NULL };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(rvoicepc_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0027) AM_READWRITE(main_hd63701_internal_registers_r, main_hd63701_internal_registers_w)
	AM_RANGE(0x0060, 0x007f) AM_DEVREADWRITE("acia65c51", acia_6551_r, acia_6551_w)
	AM_RANGE(0x0040, 0x013f) AM_RAM
	AM_RANGE(0x2000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0xffff) AM_ROM
ADDRESS_MAP_END

INPUT_PORTS_START(rvoicepc)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(rvoicepc_machine_config)
	MCONFIG_CPU_ADD("maincpu", hd63701_get_info, 7372800)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, rvoicepc_mem)
	MCONFIG_QUANTUM_TIME(16666666666666LL)
	MCONFIG_MACHINE_START(rvoicepc_machine_start)
	MCONFIG_MACHINE_RESET(rvoicepc_machine_reset)
	MCONFIG_ACIA6551_ADD("acia65c51")
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, rvoicepc_terminal_intf)
MCONFIG_END

// The file's second half is loaded over its first.
ROM_START(rvoicepc)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("rv_pc.bin", 0x08000, 0x08000, "")
	ROM_CONTINUE(0x08000, 0x08000)
ROM_END

extern const game_driver driver_rvoicepc;
const game_driver driver_rvoicepc = { "src/drux/drivers/rvoicepc.cpp", "0", "rvoicepc", "Realvoice PC", "1988?",
	                                  "Adaptive Communication Systems", rvoicepc_machine_config,
	                                  INPUT_PORTS_NAME(rvoicepc), nullptr, ROM_NAME(rvoicepc), nullptr,
	                                  GAME_NOT_WORKING | GAME_NO_SOUND };
