// xor100.cpp - the XOR S-100-12: a Z80 board with a 2 KB boot EPROM, 64 KB
// to 512 KB of banked RAM, two 8251s clocked by a COM8116 (port B is the
// console, on the generic terminal), an 8255 printer port, a Z80 CTC and a
// WD1795 whose wait port stops the CPU until the controller needs service.
//
// Memory: writes go through "bank1", reads of 0x0000-0xF7FF through "bank2"
// and of 0xF800-0xFFFF through "bank3". Mode 0 reads the EPROM everywhere
// (mirrored every 2 KB), mode 1 only at 0xF800, mode 2 not at all; RAM is
// the 64 KB bank selected, unmapped past the RAM fitted.
//
// Its files:
//   tests  tests/drux/drivers/test_xor100.cpp
//   bench  bench/cpm_xor.h
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/com8116.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/msm8251.h"
#include "drux/machine/terminal.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/ppi8255.h"
#include "emu/machine/z80ctc.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/state.h"

namespace {

// Emulates a Z80 board whose memory map follows two small latches. Port handlers change the mode
// or the RAM bank and then call xor100_bankswitch, which rebuilds the read and write map from
// those latches and the number of banks fitted; reset and state load go through it as well. The
// floppy controller's callbacks store its two request lines, which the wait port reads to decide
// whether to halt the CPU, and a rising line releases it. xor100_machine_start has to run first,
// because it finds the devices and configures the bank entries that the map selects.
struct xor100_state
{
	DRIVER_STATE_ALLOC(xor100_state)

	int mode;       // 0 EPROM everywhere, 1 EPROM at 0xF800, 2 EPROM off
	int bank;       // RAM bank 0-7
	// Last level of the controller's interrupt line, kept here because the wait port reports it
	// and decides by it whether to halt.
	int fdc_irq;
	int fdc_drq;
	// Last density level chosen. It is kept so that a select value of 0 or 3 can send the earlier
	// choice again.
	int fdc_dden;

	// Worked out from the RAM size at start and not registered for saving, unlike the latches
	// above.
	int             banks;   // 64 KB banks of RAM fitted
	running_device *maincpu;
	running_device *uart_a;
	running_device *uart_b;
	running_device *fdc;
	running_device *ctc;
	running_device *brg;
	running_device *centronics;
	running_device *terminal;
};

xor100_state *get_state(running_machine *machine) { return static_cast<xor100_state *>(machine->driver_data); }

/* ----- memory ----- */

void xor100_bankswitch(running_machine *machine)
{
	xor100_state *s = get_state(machine);
	address_space *program = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	// Banks count from 0, so with 128K fitted (banks = 2) banks 0 and 1 are present, and selecting
	// 2 to 7 leaves the RAM side unmapped.
	const bool ram = s->bank < s->banks;
	// Entry 0 of "bank2" and "bank3" is the EPROM, so RAM bank n is entry n + 1. "bank1" is
	// numbered from 1 as well, which lets one value serve all three.
	const int entry = s->bank + 1;
	switch (s->mode)
	{
		case 0:
			// The mirror bits 0xf800 repeat the 2 KB window over the whole 64 KB: a read of 0x1234
			// gives EPROM offset 0x0234. "bank3" is installed afterwards and takes over the top 2
			// KB, where it shows the same EPROM bytes.
			memory_install_bank(program, 0x0000, 0x07ff, 0, 0xf800, "bank2", nullptr);
			memory_install_bank(program, 0xf800, 0xffff, 0, 0, "bank3", nullptr);
			memory_set_bank(machine, "bank2", 0);
			memory_set_bank(machine, "bank3", 0);
			break;
		case 1:
			if (ram)
			{
				// The range is installed again without a mirror, since mode 0 may have left
				// "bank2" repeating every 2 KB. Selecting the entry alone would then show the
				// first 2 KB of RAM over and over.
				memory_install_bank(program, 0x0000, 0xf7ff, 0, 0, "bank2", nullptr);
				memory_set_bank(machine, "bank2", entry);
			}
			else
				memory_unmap_range(program, 0x0000, 0xf7ff, 0, 0, 1, 0, 1);
			memory_install_bank(program, 0xf800, 0xffff, 0, 0, "bank3", nullptr);
			memory_set_bank(machine, "bank3", 0);
			break;
		default:
			// Both windows get the same entry, and the RAM entries of "bank3" start 0xf800 into
			// their bank, so the two together read as one unbroken 64 KB.
			if (ram)
			{
				memory_install_bank(program, 0x0000, 0xf7ff, 0, 0, "bank2", nullptr);
				memory_install_bank(program, 0xf800, 0xffff, 0, 0, "bank3", nullptr);
				memory_set_bank(machine, "bank2", entry);
				memory_set_bank(machine, "bank3", entry);
			}
			else
				memory_unmap_range(program, 0x0000, 0xffff, 0, 0, 1, 0, 1);
			break;
	}
	// Writes do not depend on the mode. In mode 0 a write to 0x0000 lands in the selected RAM bank
	// while a read there still returns EPROM, so a program can fill the RAM underneath before it
	// switches the EPROM away.
	if (ram)
	{
		memory_install_bank(program, 0x0000, 0xffff, 0, 0, nullptr, "bank1");
		memory_set_bank(machine, "bank1", entry);
	}
	else
		memory_unmap_range(program, 0x0000, 0xffff, 0, 0, 0, 1, 1);
}

void xor100_mmu_w(address_space *space, offs_t, uint8_t data)
{
	// The mask keeps the latch within 0 to 7, the same range that is required of a loaded state.
	get_state(space->machine)->bank = data & 0x07;
	xor100_bankswitch(space->machine);
}

void xor100_prom_toggle_w(address_space *space, offs_t, uint8_t)
{
	xor100_state *s = get_state(space->machine);
	// Once mode 0 has been left, each write flips between 1 and 2, whatever the data. In mode 0
	// the write changes nothing; the way out is a read of the disable port.
	if (s->mode != 0)
		s->mode = s->mode == 1 ? 2 : 1;
	xor100_bankswitch(space->machine);
}

uint8_t xor100_prom_disable_r(address_space *space, offs_t)
{
	// The read itself is the trigger and the value returned is a constant. It gives mode 1 from
	// any mode, so addresses below 0xF800 turn to RAM at once, and code that has to go on running
	// from the EPROM must already be at 0xF800 or above.
	get_state(space->machine)->mode = 1;
	xor100_bankswitch(space->machine);
	return 0xff;
}

/* ----- serial ports ----- */

void xor100_i8251_b_data_w(address_space *space, offs_t, uint8_t data)
{
	xor100_state *s = get_state(space->machine);
	// The UART gets the byte so that its own transmit state follows, but its interface has no
	// callbacks wired. The terminal is therefore handed the same byte directly.
	msm8251_data_w(s->uart_b, 0, data);
	terminal_write(s->terminal, 0, data);
}

void xor100_terminal_key(running_device *device, uint32_t, uint8_t data)
{
	(void)device;
	logerror("msm8251 receive char: %02x\n", data);
	// A key arrives as a whole character and is put into the console UART's receiver in one step,
	// with no serial bits in between.
	msm8251_receive_character(get_state(device->machine)->uart_b, data);
}

void xor100_baud_w(address_space *space, offs_t, uint8_t data)
{
	xor100_state *s = get_state(space->machine);
	// One byte sets both rates: 0xe5 passes 5 to the first selector and 14 to the second, which
	// are entries 16896 and 528 of the divisor table.
	com8116_str_w(s->brg, 0, data & 0x0f);
	com8116_stt_w(s->brg, 0, data >> 4);
}

void xor100_fr_w(running_device *device, int) { msm8251_receive_clock(get_state(device->machine)->uart_a); }
void xor100_ft_w(running_device *device, int) { msm8251_transmit_clock(get_state(device->machine)->uart_b); }

/* ----- floppy ----- */

// With neither line active the CPU waits for one. The wait holds the read
// cycle on the board; here the CPU halts after the read, so an IN that
// halts is run again when the CPU resumes and reads the line that woke it.
uint8_t xor100_fdc_wait_r(address_space *space, offs_t)
{
	xor100_state *s = get_state(space->machine);
	if (!s->fdc_irq && !s->fdc_drq)
	{
		cpu_queue_input_line(s->maincpu, HALT_LINE, ASSERT_LINE);
		// Address of the first byte of the instruction doing this read, so that the opcode can be
		// examined and PC can be put back on it.
		const offs_t pc = offs_t(device_get_info_int(s->maincpu, CPUINFO_REGISTER + REG_GENPCBASE));
		const uint8_t op = memory_read_byte_8le(device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM), pc);
		// The mask wraps the second byte to 0x0000 when the instruction starts at 0xffff.
		const uint8_t op2 = memory_read_byte_8le(device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM), (pc + 1) & 0xffff);
		// 0xdb is IN A,(n). After an ED prefix, the mask picks out the IN r,(C) group: 0x78, IN
		// A,(C), gives 0x40. Block inputs do not match (INI is 0xa2, which gives 0x82), so for
		// them PC is left alone.
		if (op == 0xdb || (op == 0xed && (op2 & 0xc7) == 0x40))
			cpu_write_register(s->maincpu, CPUINFO_REGISTER + REG_GENPC, pc);
	}
	// The interrupt line has priority: 0 is returned if it is active, even with a data request
	// pending, and 0x80 otherwise. The value read while halting is 0x80 too, but a rewound IN
	// replaces it when it runs again.
	return s->fdc_irq ? 0 : 0x80;
}

void xor100_fdc_dcont_w(address_space *space, offs_t, uint8_t data)
{
	xor100_state *s = get_state(space->machine);
	// The two bits are tested in turn, so with both set drive 1 is the one left selected. With
	// neither set the earlier selection stays.
	if (data & 0x01)
		wd17xx_set_drive(s->fdc, 0);
	if (data & 0x02)
		wd17xx_set_drive(s->fdc, 1);
	// Motor and ready are set for both drives on any write, even one whose data selects no drive.
	for (int i = 0; i < 2; i++)
	{
		running_device *drive = floppy_get_device(space->machine, i);
		floppy_drive_set_motor_line(drive, CLEAR_LINE);
		floppy_drive_set_ready_state(drive, 1, 0);
	}
}

void xor100_fdc_dsel_w(address_space *space, offs_t, uint8_t data)
{
	xor100_state *s = get_state(space->machine);
	// Only 1 and 2 change the density. For 0 and 3 the switch falls through and the stored level
	// is sent to the controller again.
	switch (data & 0x03)
	{
		case 1: s->fdc_dden = 1; break;
		case 2: s->fdc_dden = 0; break;
	}
	wd17xx_dden_w(s->fdc, s->fdc_dden);
}

void xor100_fdc_intrq_w(running_device *device, int state)
{
	xor100_state *s = get_state(device->machine);
	s->fdc_irq = state;
	// The CTC sees both edges of the line. Its interrupt output is wired to the CPU's IRQ0, so a
	// program can take the end of a disk command as a CTC interrupt instead of polling the wait
	// port.
	z80ctc_trg0_w(s->ctc, state);
	// Only a rising line wakes the CPU. A falling one must not halt it, since halting is left to a
	// read of the wait port.
	if (state)
		cpu_queue_input_line(s->maincpu, HALT_LINE, CLEAR_LINE);
}

void xor100_fdc_drq_w(running_device *device, int state)
{
	xor100_state *s = get_state(device->machine);
	// Stored before the CPU is released, so that the repeated IN finds the line active and returns
	// 0x80.
	s->fdc_drq = state;
	if (state)
		cpu_queue_input_line(s->maincpu, HALT_LINE, CLEAR_LINE);
}

/* ----- printer port ----- */

uint8_t xor100_ppi_pc_r(running_device *device, uint32_t)
{
	xor100_state *s = get_state(device->machine);
	// Bit 4 is fixed at 1 and bit 5 follows the printer's busy line, so a program reads 0x30 while
	// it is busy and 0x10 when it is ready.
	return uint8_t(0x10 | (centronics_busy_r(s->centronics) ? 0x20 : 0));
}

void xor100_ppi_pb_w(running_device *device, uint32_t, uint8_t data)
{
	centronics_strobe_w(get_state(device->machine)->centronics, data & 0x01);
}

/* ----- start and reset ----- */

void xor100_postload(running_machine *machine, void *) { xor100_bankswitch(machine); }

void xor100_machine_start(running_machine *machine)
{
	xor100_state *s = get_state(machine);
	s->maincpu = machine_find_device(machine, "5b");
	s->uart_a = machine_find_device(machine, "12b");
	s->uart_b = machine_find_device(machine, "14b");
	s->fdc = machine_find_device(machine, "wd1795");
	s->ctc = machine_find_device(machine, "11b");
	s->brg = machine_find_device(machine, "15c");
	s->centronics = machine_find_device(machine, "centronics");
	s->terminal = machine_find_device(machine, TERMINAL_TAG);

	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	uint8_t *base = druxram_get_ptr(ram);
	// Whole 64 KB banks: the 64K default gives 1 and the 512K option gives 8, which is as many as
	// the three-bit latch can select.
	s->banks = int(druxram_get_size(ram) / 0x10000);
	uint8_t *rom = memory_region_base(machine, "5b");
	memory_configure_bank(machine, "bank1", 1, s->banks, base, 0x10000);
	// The EPROM is a single entry, so its stride of 0 is not used. The RAM entries follow it from
	// 1.
	memory_configure_bank(machine, "bank2", 0, 1, rom, 0);
	memory_configure_bank(machine, "bank2", 1, s->banks, base, 0x10000);
	memory_configure_bank(machine, "bank3", 0, 1, rom, 0);
	// A bank's base is what its window's first address shows, so the RAM entries are offset by
	// 0xf800: entry 3 is RAM bank 2 and starts at base + 0x2f800. The EPROM entry needs no offset,
	// as its region is only 2 KB long.
	memory_configure_bank(machine, "bank3", 1, s->banks, base + 0xf800, 0x10000);

	// Each field listed must be an int, because the loop registers them all with sizeof(int).
	const struct { const char *name; int *field; } items[] = {
		{ "state->mode", &s->mode },         { "state->bank", &s->bank },         { "state->fdc_irq", &s->fdc_irq },
		{ "state->fdc_drq", &s->fdc_drq },   { "state->fdc_dden", &s->fdc_dden },
	};
	for (const auto &item : items)
		state_register_entry(machine, "globals", nullptr, 0, item.name, item.field, sizeof(int), 1, __FILE__, __LINE__);
	// the bank latch holds three bits
	state_require_range(machine, s->bank, 0, 7, "the xor100's RAM bank");
	// The registered items hold the mode and bank but not the map made from them, so the map has
	// to be rebuilt after a load.
	state_register_postload_callback(machine, xor100_postload, nullptr);
}

void xor100_machine_reset(running_machine *machine)
{
	// Only the mode goes back to its start value. The bank latch is kept, so writes after a reset
	// still go to the bank selected before it.
	get_state(machine)->mode = 0;
	xor100_bankswitch(machine);
}

/* ----- devices ----- */

const uint32_t xor100_divisors[16] = { 101376, 67584, 46080, 37686, 33792, 16896, 8448, 4224,
	                                   2816,   2534,  2112,  1408,  1056,  704,   528,   264 };

const com8116_interface xor100_com8116_intf = { DEVCB_NULL, DEVCB_LINE(xor100_fr_w), DEVCB_LINE(xor100_ft_w),
	                                            xor100_divisors, xor100_divisors };

const msm8251_interface xor100_uart_intf = { nullptr, nullptr, nullptr };

// The order is the inputs of ports A, B and C, then their outputs: C reads the printer's status, A
// carries its data and B its strobe.
const ppi8255_interface xor100_ppi_intf = { DEVCB_NULL,
	                                        DEVCB_NULL,
	                                        DEVCB_HANDLER(xor100_ppi_pc_r),
	                                        DEVCB_DEVICE_HANDLER("centronics", centronics_data_w),
	                                        DEVCB_HANDLER(xor100_ppi_pb_w),
	                                        DEVCB_NULL };

// No printer signal is sent out by callback; busy is polled through port C instead.
const centronics_interface xor100_centronics_intf = { 0, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

const z80ctc_interface xor100_ctc_intf = { 0, DEVCB_CPU_INPUT_LINE("5b", INPUT_LINE_IRQ0), DEVCB_NULL, DEVCB_NULL,
	                                       DEVCB_NULL };

// The CTC is the only device in the interrupt chain, and the null entry ends the list.
const z80_daisy_config xor100_daisy_chain[] = { "11b", nullptr };

// Two of the four drive slots are filled, matching the two drives that xor100_fdc_dcont_w can
// select.
const wd17xx_interface xor100_wd17xx_intf = { DEVCB_NULL, DEVCB_LINE(xor100_fdc_intrq_w), DEVCB_LINE(xor100_fdc_drq_w),
	                                          { "floppy0", "floppy1", nullptr, nullptr } };

const floppy_format xor100_floppy_options[] = { FLOPPY_OPTIONS_DEFAULT_LIST };

const floppy_config xor100_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                         FLOPPY_STANDARD_5_25_DSDD80, xor100_floppy_options, 0 };

const terminal_interface xor100_terminal_intf = { DEVCB_HANDLER(xor100_terminal_key) };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(xor100_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_WRITE_BANK("bank1")
	AM_RANGE(0x0000, 0xf7ff) AM_READ_BANK("bank2")
	AM_RANGE(0xf800, 0xffff) AM_READ_BANK("bank3")
ADDRESS_MAP_END

static ADDRESS_MAP_START(xor100_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x00) AM_DEVREADWRITE("12b", msm8251_data_r, msm8251_data_w)
	AM_RANGE(0x01, 0x01) AM_DEVREADWRITE("12b", msm8251_status_r, msm8251_control_w)
	AM_RANGE(0x02, 0x02) AM_DEVREAD("14b", msm8251_data_r) AM_WRITE(xor100_i8251_b_data_w)
	AM_RANGE(0x03, 0x03) AM_DEVREADWRITE("14b", msm8251_status_r, msm8251_control_w)
	AM_RANGE(0x04, 0x07) AM_DEVREADWRITE("8a", ppi8255_r, ppi8255_w)
	AM_RANGE(0x08, 0x08) AM_WRITE(xor100_mmu_w)
	AM_RANGE(0x09, 0x09) AM_WRITE(xor100_prom_toggle_w)
	AM_RANGE(0x0a, 0x0a) AM_READ(xor100_prom_disable_r)
	AM_RANGE(0x0b, 0x0b) AM_READ_PORT("DSW0") AM_WRITE(xor100_baud_w)
	AM_RANGE(0x0c, 0x0f) AM_DEVREADWRITE("11b", z80ctc_r, z80ctc_w)
	AM_RANGE(0xf8, 0xfb) AM_DEVREADWRITE("wd1795", wd17xx_r, wd17xx_w)
	AM_RANGE(0xfc, 0xfc) AM_READWRITE(xor100_fdc_wait_r, xor100_fdc_dcont_w)
	AM_RANGE(0xfd, 0xfd) AM_WRITE(xor100_fdc_dsel_w)
ADDRESS_MAP_END

// The sixteen rates of a switch bank at the shift's bits.
#define XOR100_BAUD_SETTINGS(shift) \
	PORT_DIPSETTING(0x00 << (shift), "50 baud") PORT_DIPSETTING(0x01 << (shift), "75 baud") PORT_DIPSETTING(0x02 << (shift), "110 baud") \
	PORT_DIPSETTING(0x03 << (shift), "134.5 baud") PORT_DIPSETTING(0x04 << (shift), "150 baud") PORT_DIPSETTING(0x05 << (shift), "300 baud") \
	PORT_DIPSETTING(0x06 << (shift), "600 baud") PORT_DIPSETTING(0x07 << (shift), "1200 baud") PORT_DIPSETTING(0x08 << (shift), "1800 baud") \
	PORT_DIPSETTING(0x09 << (shift), "2000 baud") PORT_DIPSETTING(0x0a << (shift), "2400 baud") PORT_DIPSETTING(0x0b << (shift), "3600 baud") \
	PORT_DIPSETTING(0x0c << (shift), "4800 baud") PORT_DIPSETTING(0x0d << (shift), "7200 baud") PORT_DIPSETTING(0x0e << (shift), "9600 baud") \
	PORT_DIPSETTING(0x0f << (shift), "19200 baud")

INPUT_PORTS_START(xor100)
	PORT_INCLUDE(generic_terminal)

	PORT_START("DSW0")
	PORT_DIPNAME(0x0f, 0x05, "Serial Port A")
	XOR100_BAUD_SETTINGS(0)
	PORT_DIPNAME(0xf0, 0xe0, "Serial Port B")
	XOR100_BAUD_SETTINGS(4)

	PORT_START("J1")
	PORT_CONFNAME(0x01, 0x01, "J1 Wait State")
	PORT_CONFSETTING(0x00, "No Wait States")
	PORT_CONFSETTING(0x01, "1 M1 Wait State")
	PORT_START("J2")
	PORT_CONFNAME(0x01, 0x01, "J2 CPU Speed")
	PORT_CONFSETTING(0x00, "2 MHz")
	PORT_CONFSETTING(0x01, "4 MHz")
	PORT_START("J3")
	PORT_CONFNAME(0x01, 0x00, "J3")
	PORT_CONFSETTING(0x00, "")
	PORT_CONFSETTING(0x01, "")
	PORT_START("J4-J5")
	PORT_CONFNAME(0x01, 0x01, "J4/J5 EPROM Type")
	PORT_CONFSETTING(0x00, "2708")
	PORT_CONFSETTING(0x01, "2716")
	PORT_START("J6")
	PORT_CONFNAME(0x01, 0x01, "J6 EPROM")
	PORT_CONFSETTING(0x00, "Disabled")
	PORT_CONFSETTING(0x01, "Enabled")
	PORT_START("J7")
	PORT_CONFNAME(0x01, 0x00, "J7 I/O Port Addresses")
	PORT_CONFSETTING(0x00, "00-0F")
	PORT_CONFSETTING(0x01, "10-1F")
	PORT_START("J8")
	PORT_CONFNAME(0x01, 0x00, "J8")
	PORT_CONFSETTING(0x00, "")
	PORT_CONFSETTING(0x01, "")
	PORT_START("J9")
	PORT_CONFNAME(0x01, 0x01, "J9 Power On RAM")
	PORT_CONFSETTING(0x00, "Enabled")
	PORT_CONFSETTING(0x01, "Disabled")
INPUT_PORTS_END
// clang-format on

MCONFIG_START(xor100_machine_config)
	MCONFIG_DRIVER_DATA(xor100_state::alloc)
	MCONFIG_CPU_ADD("5b", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, xor100_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, xor100_io)
	MCONFIG_DEVICE_CONFIG(xor100_daisy_chain)
	MCONFIG_MACHINE_START(xor100_machine_start)
	MCONFIG_MACHINE_RESET(xor100_machine_reset)

	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, xor100_terminal_intf)

	MCONFIG_MSM8251_ADD("12b", xor100_uart_intf)
	MCONFIG_MSM8251_ADD("14b", xor100_uart_intf)
	MCONFIG_DEVICE_ADD("8a", PPI8255, 0)
	MCONFIG_DEVICE_CONFIG(xor100_ppi_intf)
	MCONFIG_DEVICE_ADD("11b", Z80CTC, 4000000)
	MCONFIG_DEVICE_CONFIG(xor100_ctc_intf)
	MCONFIG_DEVICE_ADD("15c", COM8116, 5000000)
	MCONFIG_DEVICE_CONFIG(xor100_com8116_intf)
	MCONFIG_WD17XX_ADD("wd1795", WD1795, xor100_wd17xx_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", xor100_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", xor100_floppy_config)
	MCONFIG_CENTRONICS_ADD_CONFIG("centronics", xor100_centronics_intf)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_EXTRA_OPTIONS("128K,192K,256K,320K,384K,448K,512K")
MCONFIG_END

ROM_START(xor100)
	ROM_REGION(0x800, "5b", 0)
	ROM_SYSTEM_BIOS(0, "v185", "v1.85")
	ROMX_LOAD("xp 185.8b", 0x000, 0x800, "", ROM_BIOS(1))
ROM_END

extern const game_driver driver_xor100;
// Save support rests on xor100_machine_start registering every latch that changes while running,
// so a new one needs an entry there.
const game_driver driver_xor100 = { "src/drux/drivers/xor100.cpp", "0", "xor100", "XOR S-100-12", "1980",
	                                "Xor Data Science", xor100_machine_config, INPUT_PORTS_NAME(xor100), nullptr,
	                                ROM_NAME(xor100), nullptr, GAME_NO_SOUND | GAME_SUPPORTS_SAVE };
