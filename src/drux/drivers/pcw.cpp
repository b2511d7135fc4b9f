// pcw.cpp - the Amstrad PCW 8256 family: the records, maps, keyboard and ROM
// set, the memory banking, the 300 Hz timer, the floppy interrupt routing
// and system control.
#include "drux/drivers/pcw.h"

#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/machine/upd765.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/beep.h"
#include "emu/timer.h"
#include "emu/ui.h"
#include "emu/video.h"

#include <cstdio>
#include <cstring>

// Runs the computer around one shared state structure. Port writes store bank bytes, interrupt
// routing and video registers there, and helper functions turn the stored values into memory
// mappings and CPU interrupt lines. A 300 Hz timer counts ticks and pulses the interrupt line,
// while the floppy controller's callback records its own line for the same helper to route. Driver
// init clears the state, machine start then fills in the RAM pointer and size, and reset maps the
// four windows and puts the boot code in RAM. That order matters, because mapping a window needs
// the RAM pointer and a nonzero size.
#define PCW_BLOCK 0x4000

// One static instance serves the whole program, so values from an earlier session would survive if
// pcw_driver_init did not clear it.
static pcw_state pcw;

// Callers get a pointer to the live state, not a copy: what they read follows the latest port
// writes, and they must not free it.
pcw_state *pcw_get_state()
{
	return &pcw;
}

/* ----- banking ----- */

static const char *const pcw_read_banks[4] = { "bank1", "bank2", "bank3", "bank4" };
// Read and write banks are separate because a window can read one block while it writes another.
static const char *const pcw_write_banks[4] = { "bank5", "bank6", "bank7", "bank8" };
static const uint8_t pcw_force_bits[4] = { 0x80, 0x10, 0x40, 0x20 };

// Reads one of the 16 key rows. It sits over the last 16 bytes of a window that reads block 3, so
// with that block in the top window FFF2 returns LINE2.
static uint8_t pcw_keyboard_r(address_space *space, offs_t offset)
{
	static const char *const lines[16] = { "LINE0", "LINE1", "LINE2",  "LINE3",  "LINE4",  "LINE5",  "LINE6",  "LINE7",
		                                   "LINE8", "LINE9", "LINE10", "LINE11", "LINE12", "LINE13", "LINE14", "LINE15" };
	return uint8_t(input_port_read(space->machine, lines[offset & 15]));
}

// Turns a block number into a RAM pointer, wrapping past the end of the installed RAM. With 256
// KB, block 18 starts at 48000, which wraps to 8000, the same place as block 2; with 512 KB it is
// distinct. The RAM size must be set first, or the remainder would divide by zero.
static uint8_t *pcw_block(uint32_t block)
{
	return pcw.ram + (block * PCW_BLOCK) % pcw.ram_size;
}

// Rebuilds the mapping of window w from its stored bank byte and the force bits. It can be called
// again at any time, since it derives everything from the saved state.
static void pcw_update_block(running_machine *machine, int w)
{
	const uint8_t v = pcw.banks[w];
	uint32_t read, write;
	// With bit 7 set, the low seven bits choose one block for both reading and writing, and the
	// force bits have no effect. So 85 selects block 5 for both.
	if (v & 0x80)
		read = write = v & 0x7f;
	else if (pcw.bank_force & pcw_force_bits[w])
		read = write = v & 7;
	else
	{
		// Here the byte holds two block numbers: 35 reads from block 3 and writes to block 5. If
		// the window's force bit is set, the branch above uses the low number for both instead,
		// giving block 5.
		read = (v >> 4) & 7;
		write = v & 7;
	}
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	const offs_t base = offs_t(w) * PCW_BLOCK;
	const bool keyboard = read == 3;
	// The map is changed only when the keyboard enters or leaves the window, so ordinary bank
	// switches just move pointers. Leaving reinstalls the read bank over the full 16 KB, which
	// removes the key handler from the top 16 bytes.
	if (keyboard && !pcw.keyboard_shown[w])
		memory_install_handler8(space, base + 0x3ff0, base + 0x3fff, 0, 0, pcw_keyboard_r, "pcw_keyboard_r", nullptr,
		                        nullptr, 0);
	else if (!keyboard && pcw.keyboard_shown[w])
		memory_install_bank(space, base, base + 0x3fff, 0, 0, pcw_read_banks[w], nullptr);
	// Must follow the comparisons above, which need the previous value to detect a change. It
	// records what is installed in the map, so reset leaves it alone and lets this function
	// correct it.
	pcw.keyboard_shown[w] = keyboard;
	memory_set_bankptr(machine, pcw_read_banks[w], pcw_block(read));
	memory_set_bankptr(machine, pcw_write_banks[w], pcw_block(write));
}

static void pcw_bank_select_w(address_space *space, offs_t offset, uint8_t data)
{
	pcw.banks[offset & 3] = data;
	pcw_update_block(space->machine, int(offset & 3));
}

// A force bit can alter any window whose bank byte has bit 7 clear, so all four are worked out
// again from their stored bytes.
static void pcw_bank_force_selection_w(address_space *space, offs_t, uint8_t data)
{
	pcw.bank_force = data;
	for (int w = 0; w < 4; w++)
		pcw_update_block(space->machine, w);
}

/* ----- interrupts ----- */

static void pcw_update_interrupts(running_machine *machine)
{
	running_device *cpu = machine->firstcpu;
	cpu_queue_input_line(cpu, NMI_LINE, pcw.nmi_flag ? ASSERT_LINE : CLEAR_LINE);
	// The controller reaches the maskable line only under routing code 1. Code 0 uses nmi_flag
	// instead, and code 2 uses neither.
	const bool fdc_int = pcw.fdc_interrupt_code == 1 && (pcw.system_status & 0x20);
	// The timer and the controller share this line, so it drops only when neither of them wants
	// it.
	cpu_queue_input_line(cpu, 0, fdc_int || pcw.timer_irq_flag ? ASSERT_LINE : CLEAR_LINE);
}

// Ends the pulse begun by pcw_timer_interrupt. The shared line stays asserted if the floppy
// controller still holds it.
static void pcw_timer_pulse(running_machine *machine, void *, int32_t)
{
	pcw.timer_irq_flag = false;
	pcw_update_interrupts(machine);
}

// Runs 300 times a second. It also calls pcw_update_interrupts, so a change that pcw_fdc_interrupt
// has merely recorded reaches the CPU here at the latest.
static void pcw_timer_interrupt(running_machine *machine, void *, int32_t)
{
	// Stopping at 15 keeps the count inside the low four bits of the status byte; 16 would spill
	// into the frame rate bit. The limit is reached after 15 / 300 s, or 50 ms, without a read of
	// port F4.
	if (pcw.interrupt_counter < 15)
		pcw.interrupt_counter++;
	pcw.timer_irq_flag = true;
	pcw_update_interrupts(machine);
	// The request lasts 2 microseconds, about 8 cycles at 4 MHz, whether or not the CPU takes it.
	// A program that had interrupts disabled can still learn of missed ticks from the counter.
	timer_call_once(machine, attotime_make(0, 2 * (ATTOSECONDS_PER_SECOND / 1000000)), nullptr, 0, pcw_timer_pulse,
	                __FILE__, __LINE__, "pcw_timer_pulse");
}

// Records the controller's line in status bit 5 and, under routing code 0, raises nmi_flag.
// Dropping the line clears the status bit but not nmi_flag, which pcw_system_control_w clears when
// the routing moves away from code 0.
static void pcw_fdc_interrupt(running_device *, int state)
{
	if (state)
	{
		pcw.system_status |= 0x20;
		if (pcw.fdc_interrupt_code == 0)
			pcw.nmi_flag = true;
	}
	else
		pcw.system_status &= ~0x20u;
}

/* ----- system ports ----- */

static uint8_t pcw_status(running_machine *machine)
{
	// Merges four sources that occupy separate bits: VBLANK in bit 6, the controller in bit 5, the
	// 50 Hz option in bit 4 and the tick count in bits 3-0. Outside VBLANK, with 50 Hz set, the
	// controller active and 6 ticks counted, the result is 36.
	return uint8_t((input_port_read(machine, "EXTRA") & 0x50) | (pcw.system_status & 0x20) | pcw.interrupt_counter);
}

// Returns the same byte as pcw_system_status_r but also restarts the tick count, so the byte has
// to be built before the counter is cleared. A second read straight afterwards shows a count of 0.
static uint8_t pcw_interrupt_counter_r(address_space *space, offs_t)
{
	const uint8_t data = pcw_status(space->machine);
	pcw.interrupt_counter = 0;
	pcw_update_interrupts(space->machine);
	logerror("SYS: IRQ counter read, returning %02x\n", data);
	return data;
}

static uint8_t pcw_system_status_r(address_space *space, offs_t)
{
	return pcw_status(space->machine);
}

// The data byte is a command number, not a set of bits. Commands 2, 3 and 4 select the
// controller's routing, and numbers without a case are ignored.
static void pcw_system_control_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	logerror("SYSTEM CONTROL: %d\n", data);
	const int previous = pcw.fdc_interrupt_code;
	switch (data)
	{
	// Maps window 0 again from its stored bank byte, which this command does not change.
	case 0:
		pcw_update_block(machine, 0);
		break;
	case 1:
		// Pulses the CPU's reset line alone; RAM contents and bank bytes are not touched here.
		cpu_queue_input_line(machine->firstcpu, RESET_LINE, PULSE_LINE);
		ui_popup_time(2, "SYS: Reboot");
		break;
	case 2:
		pcw.fdc_interrupt_code = 0;
		// Leaving code 1 must release the maskable line if the controller was holding it. The new
		// code is stored first because pcw_update_interrupts reads it.
		if (previous == 1)
			pcw_update_interrupts(machine);
		break;
	case 3:
		pcw.fdc_interrupt_code = 1;
		// A pending NMI belongs to the old routing, so it is dropped before the lines are updated.
		// If status bit 5 is still set, the controller's request moves to the maskable line at
		// once.
		if (previous == 0)
			pcw.nmi_flag = false;
		pcw_update_interrupts(machine);
		break;
	case 4:
		pcw.fdc_interrupt_code = 2;
		if (previous == 0 || previous == 1)
			pcw.nmi_flag = false;
		pcw_update_interrupts(machine);
		break;
	case 5:
	case 6:
		// Command 5 raises the controller's terminal count input and 6 lowers it, so software has
		// to send both to make a pulse.
		upd765_tc_w(machine_find_device(machine, "upd765"), data == 5);
		break;
	case 9:
	case 10:
		// One command drives both units together. The motor line is active low, so command 9
		// writes 0 to start the motors and also marks the drives ready.
		for (int i = 0; i < 2; i++)
		{
			running_device *drive = floppy_get_device(machine, i);
			floppy_drive_set_motor_line(drive, data == 9 ? 0 : 1);
			floppy_drive_set_ready_state(drive, data == 9 ? 1 : 0, 1);
		}
		break;
	case 11:
	case 12:
		beep_set_state(machine_find_device(machine, "beep"), data == 11);
		break;
	default:
		break;
	}
}

// Only the lowest address bit is decoded, so the register pair repeats through ports 00-7F: even
// ports give the status and odd ports the data.
static uint8_t pcw_fdc_r(address_space *space, offs_t offset)
{
	running_device *fdc = machine_find_device(space->machine, "upd765");
	return (offset & 1) ? upd765_data_r(fdc, 0) : upd765_status_r(fdc, 0);
}

// The status register cannot be written, so writes to even ports are dropped.
static void pcw_fdc_w(address_space *space, offs_t offset, uint8_t data)
{
	if (offset & 1)
		upd765_data_w(machine_find_device(space->machine, "upd765"), 0, data);
}

static uint8_t pcw_expansion_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	// Offsets count from the start of the mapped range at 80, so adding 80 restores the port
	// number: offset 1F is port 9F.
	const unsigned port = (offset & 0xff) + 0x80;
	logerror("pcw expansion r: %04x\n", port);
	switch (port)
	{
	case 0x9f: return uint8_t(input_port_read(machine, "KEMPSTON"));
	case 0xe0:
		// With the joystick disabled in the configuration, the port reads FF like an unhandled
		// one.
		return (input_port_read(machine, "EXTRA") & 0x20) ? uint8_t(input_port_read(machine, "SPECTRAVIDEO")) : 0xff;
	case 0xe1:
	case 0xe3: return 0x7f;
	case 0x85: return 0xfe;
	default: return 0xff;
	}
}

static void pcw_expansion_w(address_space *, offs_t offset, uint8_t data)
{
	logerror("pcw expansion w: %04x %02x\n", unsigned((offset & 0xff) + 0x80), data);
}

static uint8_t pcw_printer_r(address_space *, offs_t)
{
	return 0xff;
}

static void pcw_printer_w(address_space *, offs_t, uint8_t)
{
}

static uint8_t pcw9512_parallel_r(address_space *, offs_t offset)
{
	if (offset & 1)
		return 0xdf;
	logerror("pcw9512 parallel r: offs: %04x\n", unsigned(offset));
	return 0x00;
}

static void pcw9512_parallel_w(address_space *, offs_t offset, uint8_t data)
{
	logerror("pcw9512 parallel w: offs: %04x data: %02x\n", unsigned(offset), data);
}

/* ----- video registers ----- */

static void pcw_roller_ram_addr_w(address_space *, offs_t, uint8_t data)
{
	// Bits 7-5 choose a 16 KB block and bits 4-0 a 512-byte step within it. For 5B, block 2 gives
	// 8000 and step 1B gives 3600, so the address is B600.
	pcw.roller_ram_addr = (uint32_t(data & 0x1f) << 9) | (uint32_t(data >> 5) << 14);
	logerror("Roller-RAM: Address set to 0x%05x\n", pcw.roller_ram_addr);
}

static void pcw_pointer_table_top_scan_w(address_space *, offs_t, uint8_t data)
{
	pcw.roller_ram_offset = data;
	logerror("Roller-RAM: offset set to 0x%05x\n", unsigned(pcw.roller_ram_offset));
}

static void pcw_vdu_video_control_register_w(address_space *, offs_t, uint8_t data)
{
	pcw.vdu_video_control_register = data;
	logerror("Roller-RAM: control reg set to 0x%02x\n", data);
}

/* ----- start and reset ----- */

static void pcw_setup_beep_cb(running_machine *machine, void *, int32_t)
{
	running_device *beep = machine_find_device(machine, "beep");
	beep_set_state(beep, 0);
	beep_set_frequency(beep, 3750);
}

// The state is cleared before the timers are created, so their callbacks start from zero. This
// also wipes the RAM pointer and size, which pcw_machine_start must supply before any window is
// mapped.
static void pcw_driver_init(running_machine *machine)
{
	std::memset(&pcw, 0, sizeof(pcw));
	// FF is the opcode of RST 38h, so a Z80 in interrupt mode 0 enters the same address, 0038, as
	// in mode 1.
	cpu_configure_line_vector(machine->firstcpu, 0, 0xff);
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 300), nullptr, 0, pcw_timer_interrupt,
	                  __FILE__, __LINE__, "pcw_timer_interrupt");
	// The zero delay moves the beeper setup out of driver init and into the first timer run.
	timer_call_once(machine, attotime_make(0, 0), nullptr, 0, pcw_setup_beep_cb, __FILE__, __LINE__,
	                "pcw_setup_beep_cb");
}

static void pcw_machine_start(running_machine *machine)
{
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	pcw.ram = druxram_get_ptr(ram);
	pcw.ram_size = druxram_get_size(ram);
	// Code 2 keeps the controller off both interrupt lines until software picks a route. The zero
	// left by driver init would have meant NMI.
	pcw.fdc_interrupt_code = 2;
}

static void pcw_machine_reset(running_machine *machine)
{
	pcw.bank_force = 0;
	for (int w = 0; w < 4; w++)
	{
		// Bit 7 gives each window the block of its own number for reading and writing. Window 3
		// therefore gets block 3, and the keyboard appears at FFF0-FFFF.
		pcw.banks[w] = uint8_t(0x80 + w);
		pcw_update_block(machine, w);
	}
	// The clear must come before the copy, or it would erase the boot code.
	std::memset(pcw.ram, 0, pcw.ram_size);
	// The code lands at 0002-0101 in block 0, which window 0 shows. The two zero bytes before it
	// are NOPs, so a CPU starting at 0000 runs straight into it.
	std::memcpy(pcw.ram + 2, memory_region_base(machine, "bootcode"), 0x100);
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(pcw_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank5")
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank6")
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank7")
	AM_RANGE(0xc000, 0xffff) AM_READ_BANK("bank4") AM_WRITE_BANK("bank8")
ADDRESS_MAP_END

#define PCW_IO_COMMON \
	AM_GLOBALMASK(0xff) \
	AM_RANGE(0x00, 0x7f) AM_READWRITE(pcw_fdc_r, pcw_fdc_w) \
	AM_RANGE(0x80, 0xef) AM_READWRITE(pcw_expansion_r, pcw_expansion_w) \
	AM_RANGE(0xf0, 0xf3) AM_WRITE(pcw_bank_select_w) \
	AM_RANGE(0xf4, 0xf4) AM_READWRITE(pcw_interrupt_counter_r, pcw_bank_force_selection_w) \
	AM_RANGE(0xf5, 0xf5) AM_WRITE(pcw_roller_ram_addr_w) \
	AM_RANGE(0xf6, 0xf6) AM_WRITE(pcw_pointer_table_top_scan_w) \
	AM_RANGE(0xf7, 0xf7) AM_WRITE(pcw_vdu_video_control_register_w) \
	AM_RANGE(0xf8, 0xf8) AM_READWRITE(pcw_system_status_r, pcw_system_control_w)

static ADDRESS_MAP_START(pcw_io, ADDRESS_SPACE_IO, 8)
	PCW_IO_COMMON
	AM_RANGE(0xfc, 0xfc) AM_READWRITE(pcw_printer_r, pcw_printer_w)
	AM_RANGE(0xfd, 0xfd) AM_READWRITE(pcw_printer_r, pcw_printer_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pcw9512_io, ADDRESS_SPACE_IO, 8)
	PCW_IO_COMMON
	AM_RANGE(0xfc, 0xfd) AM_READWRITE(pcw9512_parallel_r, pcw9512_parallel_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define KEY(item)                 PORT_CODE(KEYCODE(ITEM_ID_##item))
#define PCWKEY(mask, item)        PORT_BIT(mask, 0, KEYBOARD) KEY(item)
#define PCWNAMED(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) KEY(item)
#define PCWCHAR(mask, item, lo, hi) PCWKEY(mask, item) PORT_CHAR(lo) PORT_CHAR(hi)
#define PCWLETTER(mask, ch)       PCWKEY(mask, ch) PORT_CHAR(#ch[0] + 0x20) PORT_CHAR(#ch[0])
#define PCWPAD(mask, item)        PCWKEY(mask, item) PORT_CHAR(UCHAR_KEY(item))
#define PCWFREE(mask)             PORT_BIT(mask, 0, UNUSED)

// clang-format off
INPUT_PORTS_START(pcw)
	PORT_START("LINE0")
	PCWNAMED(0x01, "F3  F4", F3) PORT_CHAR(UCHAR_KEY(F3)) PORT_CHAR(UCHAR_KEY(F4))
	PCWPAD(0x02, 0_PAD)
	PCWNAMED(0x04, "F1  F2", F1) PORT_CHAR(UCHAR_KEY(F1)) PORT_CHAR(UCHAR_KEY(F2))
	PCWNAMED(0x08, "Paste", MINUS_PAD) PORT_CHAR(UCHAR_KEY(F9))
	PCWPAD(0x10, 9_PAD) PCWPAD(0x20, 6_PAD)
	PCWKEY(0x40, 3_PAD) PORT_CHAR(UCHAR_KEY(3_PAD)) PORT_CHAR(UCHAR_KEY(RIGHT))
	PCWPAD(0x80, 2_PAD)
	PORT_START("LINE1")
	PCWNAMED(0x01, "Exit", PGDN) PORT_CHAR(UCHAR_KEY(F10))
	PCWNAMED(0x02, "Ptr", END) PORT_CHAR(UCHAR_KEY(PRTSCR))
	PCWNAMED(0x04, "Cut", SLASH_PAD) PORT_CHAR(UCHAR_KEY(F11))
	PCWNAMED(0x08, "Copy", ASTERISK) PORT_CHAR(UCHAR_KEY(F12))
	PCWPAD(0x10, 8_PAD) PCWPAD(0x20, 4_PAD)
	PCWKEY(0x40, 5_PAD) PORT_CHAR(UCHAR_KEY(5_PAD)) PORT_CHAR(UCHAR_KEY(UP))
	PCWKEY(0x80, 1_PAD) PORT_CHAR(UCHAR_KEY(1_PAD)) PORT_CHAR(UCHAR_KEY(LEFT))
	PORT_START("LINE2")
	PCWNAMED(0x01, "DEL>", DEL)
	PCWCHAR(0x02, CLOSEBRACE, ']', '}')
	PCWNAMED(0x04, "Return", ENTER) PORT_CHAR(13)
	PCWCHAR(0x08, TILDE, '#', '>')
	PCWPAD(0x10, 7_PAD)
	PCWKEY(0x20, LSHIFT) KEY(RSHIFT) PORT_CHAR(UCHAR_SHIFT_1)
	PCWFREE(0x40)
	PCWNAMED(0x80, "[+]", F2) PORT_CHAR(UCHAR_KEY(PGUP))
	PORT_START("LINE3")
	PCWCHAR(0x01, EQUALS, '=', '+') PCWCHAR(0x02, MINUS, '-', '_') PCWCHAR(0x04, OPENBRACE, '[', '{')
	PCWLETTER(0x08, P) PCWCHAR(0x10, QUOTE, 0xa7, '<') PCWCHAR(0x20, COLON, ';', ':')
	PCWCHAR(0x40, SLASH, '/', '?') PCWKEY(0x80, STOP) PORT_CHAR('.')
	PORT_START("LINE4")
	PCWCHAR(0x01, 0, '0', ')') PCWCHAR(0x02, 9, '9', '(') PCWLETTER(0x04, O) PCWLETTER(0x08, I)
	PCWLETTER(0x10, L) PCWLETTER(0x20, K) PCWLETTER(0x40, M) PCWKEY(0x80, COMMA) PORT_CHAR(',')
	PORT_START("LINE5")
	PCWCHAR(0x01, 8, '8', '*') PCWCHAR(0x02, 7, '7', '&') PCWLETTER(0x04, U) PCWLETTER(0x08, Y)
	PCWLETTER(0x10, H) PCWLETTER(0x20, J) PCWLETTER(0x40, N) PCWKEY(0x80, SPACE) PORT_CHAR(' ')
	PORT_START("LINE6")
	PCWCHAR(0x01, 6, '6', '\'') PCWCHAR(0x02, 5, '5', '%') PCWLETTER(0x04, R) PCWLETTER(0x08, T)
	PCWLETTER(0x10, G) PCWLETTER(0x20, F) PCWLETTER(0x40, B) PCWLETTER(0x80, V)
	PORT_START("LINE7")
	PCWCHAR(0x01, 4, '4', '$') PCWCHAR(0x02, 3, '3', 0xa3) PCWLETTER(0x04, E) PCWLETTER(0x08, W)
	PCWLETTER(0x10, S) PCWLETTER(0x20, D) PCWLETTER(0x40, C) PCWLETTER(0x80, X)
	PORT_START("LINE8")
	PCWCHAR(0x01, 1, '1', '!') PCWCHAR(0x02, 2, '2', '"') PCWNAMED(0x04, "Stop", ESC) PCWLETTER(0x08, Q)
	PCWKEY(0x10, TAB) PORT_CHAR(9) PCWLETTER(0x20, A) PCWNAMED(0x40, "Shift Lock", CAPSLOCK) PCWLETTER(0x80, Z)
	PORT_START("LINE9")
	PCWFREE(0x7f)
	PCWNAMED(0x80, "DEL<", BACKSPACE) PORT_CHAR(8)
	PORT_START("LINE10")
	PCWNAMED(0x01, "F5  F6", F5) PORT_CHAR(UCHAR_KEY(F5)) PORT_CHAR(UCHAR_KEY(F6))
	PCWNAMED(0x02, "Extra", LCONTROL) PORT_CHAR(UCHAR_KEY(HOME))
	PCWNAMED(0x04, "Can", PGUP) PORT_CHAR(UCHAR_KEY(INSERT))
	PCWNAMED(0x08, "[-]", F4) PORT_CHAR(UCHAR_KEY(PGDN))
	PCWNAMED(0x10, "F7  F8", F7) PORT_CHAR(UCHAR_KEY(F7)) PORT_CHAR(UCHAR_KEY(F8))
	PCWPAD(0x20, ENTER_PAD)
	PCWKEY(0x40, DEL_PAD) PORT_CHAR(UCHAR_KEY(DEL_PAD)) PORT_CHAR(UCHAR_KEY(DOWN))
	PCWNAMED(0x80, "Alt", LALT) KEY(RALT)
	PORT_START("LINE11")
	PCWFREE(0xff)
	PORT_START("LINE12")
	PCWFREE(0xff)
	PORT_START("LINE13")
	PCWFREE(0xbf)
	PORT_BIT(0x40, 0, KEYBOARD) PORT_NAME("SHIFT LOCK")
	PORT_START("LINE14")
	PCWFREE(0xff)
	PORT_START("LINE15")
	PCWFREE(0xff)

	PORT_START("EXTRA")
	PORT_BIT(0x40, 0, VBLANK)
	PORT_CONFNAME(0x10, 0x10, "50/60Hz Frame Rate Option")
	PORT_CONFSETTING(0x00, "60Hz")
	PORT_CONFSETTING(0x10, "50Hz")
	PORT_CONFNAME(0x20, 0x20, "Spectravideo Joystick Enabled")
	PORT_CONFSETTING(0x00, "No")
	PORT_CONFSETTING(0x20, "Yes")

	PORT_START("SPECTRAVIDEO")
	PORT_BIT(0x01, 0, JOYSTICK_DOWN)
	PORT_BIT(0x02, 0, BUTTON1)
	PORT_BIT(0x04, 0, JOYSTICK_LEFT)
	PORT_BIT(0x08, 0, JOYSTICK_UP)
	PORT_BIT(0x10, 0, JOYSTICK_RIGHT)
	PORT_BIT(0x60, 0x60, UNUSED)
	PORT_BIT(0x80, 0, UNUSED)

	PORT_START("KEMPSTON")
	PORT_BIT(0xff, 0, UNUSED)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

static const upd765_interface pcw_upd765_interface =
{
	DEVCB_LINE(pcw_fdc_interrupt), nullptr, nullptr, UPD765_RDY_PIN_CONNECTED, { "floppy0", "floppy1", nullptr, nullptr }
};

static const floppy_config pcw_floppy_config =
{
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD80, floppy_options_uncut, 0
};

// The other configurations build on this one: the 8512 raises RAM from 16 blocks to 32, and the
// 9512 includes the 8512 and swaps the I/O map for its parallel port. A change here therefore
// reaches all five systems.
MCONFIG_START(pcw_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pcw_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pcw_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 50)

	MCONFIG_MACHINE_START(pcw_machine_start)
	MCONFIG_MACHINE_RESET(pcw_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(736, 272)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 735, 0, 271)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(pcw_palette_init)
	MCONFIG_VIDEO_START(pcw_video_start)
	MCONFIG_VIDEO_UPDATE(pcw_video_update)

	MCONFIG_SPEAKER_ADD("mono", 0.0, 0.0, 1.0)
	MCONFIG_SOUND_ADD("beep", SOUND_BEEP, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_UPD765A_ADD("upd765", pcw_upd765_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", pcw_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", pcw_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("256K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(pcw8512_machine_config)
	MCONFIG_INCLUDE(pcw_machine_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("512K")
MCONFIG_END

MCONFIG_START(pcw9512_machine_config)
	MCONFIG_INCLUDE(pcw8512_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pcw9512_io)
MCONFIG_END

/* ----- ROM set ----- */

// clang-format off
ROM_START(pcw)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASE00)
	ROM_REGION(0x100, "bootcode", 0)
	ROM_LOAD("8256boot.bin", 0x0000, 0x0100, BAD_DUMP)
ROM_END
// clang-format on

/* ----- system drivers ----- */

#define PCW_DRIVER(name, parent, description, year, config)                                                      \
	extern const game_driver driver_##name;                                                                      \
	const game_driver driver_##name = { "src/drux/drivers/pcw.cpp", parent, #name, description, year, "Amstrad plc", \
		                                config, INPUT_PORTS_NAME(pcw), pcw_driver_init, ROM_NAME(pcw), nullptr,     \
		                                GAME_NOT_WORKING };

PCW_DRIVER(pcw8256, "0", "PCW8256", "1985", pcw_machine_config)
PCW_DRIVER(pcw8512, "pcw8256", "PCW8512", "1985", pcw8512_machine_config)
PCW_DRIVER(pcw9256, "pcw8256", "PCW9256", "1987", pcw_machine_config)
PCW_DRIVER(pcw9512, "pcw8256", "PCW9512 (+)", "1987", pcw9512_machine_config)
PCW_DRIVER(pcw10, "pcw8256", "PCW10", "1993", pcw9512_machine_config)
