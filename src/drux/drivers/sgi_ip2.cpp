// sgi_ip2.cpp - the IRIS 3130 (IP2 board), modelled far enough to start its
// boot PROMs: a 68020 with 16 MB of RAM, two 68681 DUARTs (the first on the
// generic terminal), an MC146818 clock with its NVRAM, the configuration
// switches, and the mouse, memory-management and Multibus latches.
//
// Its files:
//   chips   src/emu/machine/duart68681.*, src/emu/machine/mc146818.*
//   4D/PI   src/drux/drivers/sgi_ip6.cpp
//   tests   tests/drux/drivers/test_sgi_ip2.cpp
#include "drux/drivers/sgi_ip2.h"

#include "drux/machine/terminal.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/duart68681.h"
#include "emu/machine/mc146818.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"

// Emulates the board as memory-mapped handlers over one sgi_ip2_state, which the machine
// configuration has allocated and get_state recovers for each latch access. CPU accesses pass
// through sgi_ip2_map to a latch function, a DUART or the clock. Console bytes leave through
// duart_tx for the terminal, and typed keys come back through sgi_ip2_kbd_put. init_sgi_ip2 has to
// put the reset vector into RAM before it resets the 68020. Tag strings join the map, ports,
// devices and handlers, so a tag must be changed everywhere at once.
void *sgi_ip2_state::alloc(running_machine *machine)
{
	return driver_state_alloc<sgi_ip2_state>(machine, __FILE__, __LINE__);
}

namespace {

// The cast is unchecked: it holds only for a machine whose MCONFIG_DRIVER_DATA names
// sgi_ip2_state::alloc. The anonymous namespace keeps this function apart from the 4D/PI's own
// get_state when both are linked.
sgi_ip2_state *get_state(address_space *space) { return static_cast<sgi_ip2_state *>(space->machine->driver_data); }

// A 16-bit latch written under the access's mask.
void merge16(uint16_t &latch, uint16_t data, uint16_t mem_mask)
{
	// Bits outside the mask keep their old value, so a byte write changes half the latch. With
	// latch 0x1234, data 0xabcd and mask 0xff00 the result is 0xab00 | 0x0034 = 0xab34.
	latch = uint16_t((data & mem_mask) | (latch & ~mem_mask));
}

} // anonymous namespace

/* ----- latches ----- */

uint8_t sgi_ip2_m_but_r(address_space *space, offs_t) { return uint8_t(get_state(space)->mbut | 0x60); }
// The byte is stored whole, but the read handler ORs in 0x60, so bits 5 and 6 read as set whatever
// was written: after a write of 0x01 the port reads 0x61.
void sgi_ip2_m_but_w(address_space *space, offs_t, uint8_t data) { get_state(space)->mbut = data; }

// The 16-bit latches, written under the access's mask.
#define SGI_IP2_LATCH16(name, field)                                                     \
	uint16_t sgi_ip2_##name##_r(address_space *space, offs_t, uint16_t)                  \
	{                                                                                    \
		return get_state(space)->field;                                                  \
	}                                                                                    \
	void sgi_ip2_##name##_w(address_space *space, offs_t, uint16_t data, uint16_t mem_mask) \
	{                                                                                    \
		merge16(get_state(space)->field, data, mem_mask);                                \
	}

// Each use defines a read and write pair; the first argument forms the function names and the
// second picks the state field. Reads ignore the mask and return all 16 bits.
SGI_IP2_LATCH16(m_quad, mquad)
SGI_IP2_LATCH16(tdbase, tdbase)
SGI_IP2_LATCH16(tdlmt, tdlmt)
SGI_IP2_LATCH16(stkbase, stkbase)
SGI_IP2_LATCH16(stklmt, stklmt)

#undef SGI_IP2_LATCH16

uint16_t sgi_ip2_swtch_r(address_space *space, offs_t, uint16_t)
{
	// The value is built from the DIP settings on each read. With the defaults it is 0x8000 |
	// 0x1800 | 0x0005 = 0x9805: master, 19200 baud, verbose, PROM monitor. The map gives this port
	// no write handler.
	return uint16_t(input_port_read(space->machine, "SWTCH"));
}

// The clock's data port at 0x34000000 and its index port at 0x35000000.
uint8_t sgi_ip2_clock_ctl_r(address_space *space, offs_t) { return mc146818_port_r(space, 1); }
// Despite the name, this is the chip's data side: offset 1 reaches the register last selected
// through offset 0. Software must therefore write the index at 0x35000000 before it uses
// 0x34000000.
void sgi_ip2_clock_ctl_w(address_space *space, offs_t, uint8_t data) { mc146818_port_w(space, 1, data); }
uint8_t sgi_ip2_clock_data_r(address_space *space, offs_t) { return mc146818_port_r(space, 0); }
// Offset 0 takes the register number, not a register's contents. Swapping the offsets of the two
// pairs would make each clock write select a register instead of setting one.
void sgi_ip2_clock_data_w(address_space *space, offs_t, uint8_t data) { mc146818_port_w(space, 0, data); }

// No state stands behind this port: it reads 0 even after a write.
uint8_t sgi_ip2_os_base_r(address_space *, offs_t) { return 0; }
void sgi_ip2_os_base_w(address_space *, offs_t, uint8_t) {}
uint16_t sgi_ip2_status_r(address_space *, offs_t, uint16_t) { return 0; }
// Status writes are dropped as well, so the PROM sees a constant 0 here.
void sgi_ip2_status_w(address_space *, offs_t, uint16_t, uint16_t) {}

uint8_t sgi_ip2_parctl_r(address_space *space, offs_t) { return get_state(space)->parctl; }
// The byte is kept for reading back; no other handler here consults it, so parity behaviour does
// not change with it.
void sgi_ip2_parctl_w(address_space *space, offs_t, uint8_t data) { get_state(space)->parctl = data; }
uint8_t sgi_ip2_mbp_r(address_space *space, offs_t) { return get_state(space)->mbp; }
// Stored and read back only. Multibus accesses are not checked against it.
void sgi_ip2_mbp_w(address_space *space, offs_t, uint8_t data) { get_state(space)->mbp = data; }

uint32_t sgi_ip2_ptmap_r(address_space *space, offs_t offset, uint32_t)
{
	// The mapped range, 0x4000 bytes, is 4096 words, exactly the size of the array, so the modulo
	// changes nothing for mapped accesses. It keeps a direct call with a larger offset inside the
	// array: offset 4097 gives entry 1.
	return get_state(space)->ptmap[offset % SGI_IP2_PTMAP_ENTRIES];
}

void sgi_ip2_ptmap_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	// Taken by reference so that the merge below reads and updates the same entry, with the same
	// wrap as the read handler.
	uint32_t &entry = get_state(space)->ptmap[offset % SGI_IP2_PTMAP_ENTRIES];
	// Lanes outside the mask survive: entry 0x11223344 with data 0x0000aa00 and mask 0x0000ff00
	// becomes 0x1122aa44.
	entry = (data & mem_mask) | (entry & ~mem_mask);
}

/* ----- DUARTs and terminal ----- */

void sgi_ip2_kbd_put(running_device *device, uint32_t, uint8_t data)
{
	// The device passed in is the caller's, so the DUART has to be found by tag through the
	// machine. Channel 1 is the chip's second channel, and the offset is unused.
	duart68681_rx_data(machine_find_device(device->machine, "duart68681a"), 1, data);
}

namespace {

// Both DUARTs: level 6, autovectored, held until acknowledged.
void duart_irq_handler(running_device *device, int state, uint8_t)
{
	// Only assertion is acted on. HOLD_LINE keeps the request up until the CPU acknowledges it, so
	// a call with state 0 needs no work. Both chips share this level, and the handler does not
	// pass on which one raised it.
	if (state)
		cpu_queue_input_line_vector(machine_find_device(device->machine, "maincpu"), 6, HOLD_LINE, -1);
}

void duart_tx(running_device *device, int, uint8_t data)
{
	// The channel argument is ignored, so output from either channel of the first DUART appears on
	// the one terminal, although keys enter by the second channel only.
	terminal_write(machine_find_device(device->machine, TERMINAL_TAG), 0, data);
}

// The chip's input port pins all read as 0.
uint8_t duart_input(running_device *) { return 0; }
// Output port changes have no effect on the machine.
void duart_output(running_device *, uint8_t) {}

// The console chip: the transmit callback here is what connects it to the terminal.
const duart68681_config sgi_ip2_duart68681a_config = { duart_irq_handler, duart_tx, duart_input, duart_output,
	                                                   0, 0, 0, 0 };
// Same interrupt handler, but no transmit callback, so nothing this chip sends reaches the
// terminal.
const duart68681_config sgi_ip2_duart68681b_config = { duart_irq_handler, nullptr, duart_input, duart_output,
	                                                   0, 0, 0, 0 };

// The return path from the terminal: each key is delivered to sgi_ip2_kbd_put.
const terminal_interface sgi_ip2_terminal_intf = { DEVCB_HANDLER(sgi_ip2_kbd_put) };

/* ----- start-up ----- */

void sgi_ip2_vbl(running_device *) {}
void machine_start_sgi_ip2(running_machine *) {}
// Empty, so no latch is cleared here when the machine resets.
void machine_reset_sgi_ip2(running_machine *) {}

// The reset stack pointer and program counter come from the PROM's first
// eight bytes, copied to the start of RAM.
void init_sgi_ip2(running_machine *machine)
{
	running_device *cpu = machine_find_device(machine, "maincpu");
	// The copy goes through the program space, so it uses the same map as the CPU: the source is
	// the PROM region and the target is main RAM.
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (offs_t i = 0; i < 8; i++)
		memory_write_byte_32be(space, i, memory_read_byte_32be(space, 0x30000000 + i));
	// A 68020 loads its stack pointer from address 0 and its program counter from address 4 at
	// reset. The copy must come first, or the CPU would start from whatever RAM held.
	device_call_reset(cpu);
	// The clock's contents are kept between runs by mc146818_nvram_handler, named in the machine
	// configuration.
	mc146818_init(machine, MC146818_IGNORE_CENTURY);
}

/* ----- memory map ----- */

// clang-format off
ADDRESS_MAP_START(sgi_ip2_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x00ffffff) AM_RAM AM_BASE_MEMBER(sgi_ip2_state, mainram)
	AM_RANGE(0x02100000, 0x0210ffff) AM_RAM
	AM_RANGE(0x30000000, 0x30017fff) AM_ROM AM_REGION("user1", 0)
	AM_RANGE(0x30800000, 0x30800003) AM_READWRITE_BITS(sgi_ip2_m_but_r, sgi_ip2_m_but_w, 8, 0x0f)
	AM_RANGE(0x31000000, 0x31000003) AM_READWRITE_BITS(sgi_ip2_m_quad_r, sgi_ip2_m_quad_w, 16, 0x0f)
	AM_RANGE(0x31800000, 0x31800003) AM_READ_BITS(sgi_ip2_swtch_r, 16, 0x0f)
	AM_RANGE(0x32000000, 0x3200000f) AM_DEVREADWRITE_BITS("duart68681a", duart68681_r, duart68681_w, 8, 0x0f)
	AM_RANGE(0x32800000, 0x3280000f) AM_DEVREADWRITE_BITS("duart68681b", duart68681_r, duart68681_w, 8, 0x0f)
	AM_RANGE(0x33000000, 0x330007ff) AM_RAM
	AM_RANGE(0x34000000, 0x34000003) AM_READWRITE_BITS(sgi_ip2_clock_ctl_r, sgi_ip2_clock_ctl_w, 8, 0x0f)
	AM_RANGE(0x35000000, 0x35000003) AM_READWRITE_BITS(sgi_ip2_clock_data_r, sgi_ip2_clock_data_w, 8, 0x0f)
	AM_RANGE(0x36000000, 0x36000003) AM_READWRITE_BITS(sgi_ip2_os_base_r, sgi_ip2_os_base_w, 8, 0x0f)
	AM_RANGE(0x38000000, 0x38000003) AM_READWRITE_BITS(sgi_ip2_status_r, sgi_ip2_status_w, 16, 0x0f)
	AM_RANGE(0x39000000, 0x39000003) AM_READWRITE_BITS(sgi_ip2_parctl_r, sgi_ip2_parctl_w, 8, 0x0f)
	AM_RANGE(0x3a000000, 0x3a000003) AM_READWRITE_BITS(sgi_ip2_mbp_r, sgi_ip2_mbp_w, 8, 0x0f)
	AM_RANGE(0x3b000000, 0x3b003fff) AM_READWRITE(sgi_ip2_ptmap_r, sgi_ip2_ptmap_w)
	AM_RANGE(0x3c000000, 0x3c000003) AM_READWRITE_BITS(sgi_ip2_tdbase_r, sgi_ip2_tdbase_w, 16, 0x0f)
	AM_RANGE(0x3d000000, 0x3d000003) AM_READWRITE_BITS(sgi_ip2_tdlmt_r, sgi_ip2_tdlmt_w, 16, 0x0f)
	AM_RANGE(0x3e000000, 0x3e000003) AM_READWRITE_BITS(sgi_ip2_stkbase_r, sgi_ip2_stkbase_w, 16, 0x0f)
	AM_RANGE(0x3f000000, 0x3f000003) AM_READWRITE_BITS(sgi_ip2_stklmt_r, sgi_ip2_stklmt_w, 16, 0x0f)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(sgi_ip2)
	PORT_START("SWTCH")
	PORT_DIPNAME(0x8000, 0x8000, "Master/Slave")
	PORT_DIPSETTING(0x0000, "Slave")
	PORT_DIPSETTING(0x8000, "Master")
	PORT_BIT(0x6000, 0x0000, UNUSED)
	PORT_DIPNAME(0x1800, 0x1800, "RS232 Console Speed")
	PORT_DIPSETTING(0x0000, "9600 Baud")
	PORT_DIPSETTING(0x0800, "300 Baud")
	PORT_DIPSETTING(0x1000, "1200 Baud")
	PORT_DIPSETTING(0x1800, "19200 Baud")
	PORT_DIPNAME(0x0700, 0x0000, "Display Setting")
	PORT_DIPSETTING(0x0000, "60Hz Non-Interlaced / 60Hz Non-Interlaced")
	PORT_DIPSETTING(0x0100, "60Hz Non-Interlaced / 30Hz Interlaced")
	PORT_DIPSETTING(0x0200, "60Hz Non-Interlaced / NTSC RS 170A")
	PORT_DIPSETTING(0x0300, "60Hz Non-Interlaced / PAL")
	PORT_DIPSETTING(0x0400, "30Hz Interlaced / 60Hz Non-Interlaced")
	PORT_DIPSETTING(0x0500, "30Hz Interlaced / 30Hz Interlaced")
	PORT_DIPSETTING(0x0600, "30Hz Interlaced / NTSC RS 170A")
	PORT_DIPSETTING(0x0700, "30Hz Interlaced / PAL")
	PORT_BIT(0x0080, 0x0000, UNUSED)
	PORT_DIPNAME(0x0040, 0x0000, "Enable Dual-Head Display")
	PORT_DIPSETTING(0x0000, "Use Primary Display")
	PORT_DIPSETTING(0x0040, "Use Secondary Display")
	PORT_DIPNAME(0x0020, 0x0000, "Verbose Boot")
	PORT_DIPSETTING(0x0000, "Be Verbose")
	PORT_DIPSETTING(0x0020, "Be Quiet")
	PORT_DIPNAME(0x0010, 0x0000, "Auto-Boot")
	PORT_DIPSETTING(0x0000, "Enter PROM Monitor")
	PORT_DIPSETTING(0x0010, "Auto-Boot")
	PORT_DIPNAME(0x000f, 0x0005, "Boot Media")
	PORT_DIPSETTING(0x0000, "Hard Disk (IP, SD, MD)")
	PORT_DIPSETTING(0x0001, "Cartridge Tape")
	PORT_DIPSETTING(0x0002, "Floppy Disk (SF, MF)")
	PORT_DIPSETTING(0x0003, "Ethernet using XNS")
	PORT_DIPSETTING(0x0005, "Enter PROM Monitor")
	PORT_DIPSETTING(0x0006, "Boot from PROM Board")
	PORT_DIPSETTING(0x0007, "TCP/UDP Netboot")
	PORT_DIPSETTING(0x0009, "Interphase SMD Disk Boot")
	PORT_DIPSETTING(0x000a, "Storager Tape Boot (1)")
	PORT_DIPSETTING(0x000b, "Storager Tape Boot (2)")
	PORT_DIPSETTING(0x000c, "Stoarger Hard Disk Boot")
	PORT_DIPSETTING(0x000d, "DSD Tape Boot (1)")
	PORT_DIPSETTING(0x000e, "DSD Tape Boot (2)")
	PORT_DIPSETTING(0x000f, "DSD Hard Disk Boot")

	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(sgi_ip2_machine_config)
	MCONFIG_DRIVER_DATA(sgi_ip2_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m68020_get_info, 16000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sgi_ip2_map)
	MCONFIG_CPU_VBLANK_INT(TERMINAL_SCREEN_TAG, sgi_ip2_vbl)

	MCONFIG_MACHINE_START(machine_start_sgi_ip2)
	MCONFIG_MACHINE_RESET(machine_reset_sgi_ip2)

	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, sgi_ip2_terminal_intf)

	MCONFIG_DEVICE_ADD("duart68681a", DUART68681, 3686400)
	MCONFIG_DEVICE_CONFIG(sgi_ip2_duart68681a_config)
	MCONFIG_DEVICE_ADD("duart68681b", DUART68681, 3686400)
	MCONFIG_DEVICE_CONFIG(sgi_ip2_duart68681b_config)

	MCONFIG_NVRAM_HANDLER(mc146818_nvram_handler)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)
MCONFIG_END

/* ----- ROM set ----- */

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(sgi_ip2)
	ROM_REGION32_BE(0x18000, "user1", 0)
	ROM_LOAD("sgi-ip2-u91.nolabel.od", 0x00000, 0x8000, "")
	ROM_LOAD("sgi-ip2-u92.nolabel.od", 0x08000, 0x8000, "")
	ROM_LOAD("sgi-ip2-u93.ip2.2-008.od", 0x10000, 0x8000, "")
ROM_END

} // anonymous namespace

/* ----- system driver ----- */

extern const game_driver driver_sgi_ip2;
// A const object at namespace scope has internal linkage in C++. The extern declaration just above
// gives this record external linkage, so other source files can refer to it.
const game_driver driver_sgi_ip2 = { "src/drux/drivers/sgi_ip2.cpp", "0", "sgi_ip2", "IRIS 3130 (IP2)", "1985",
	                                 "Silicon Graphics, Inc.", sgi_ip2_machine_config, INPUT_PORTS_NAME(sgi_ip2),
	                                 init_sgi_ip2, ROM_NAME(sgi_ip2), nullptr, GAME_NOT_WORKING };
