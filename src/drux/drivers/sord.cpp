// sord.cpp - the Sord M5: a Z80 with a Z80 CTC, a TMS9928A, an SN76489A, a
// seven-row keyboard, two joysticks, a printer port, a cassette interface
// and a ROM cartridge. srdm5fd5 adds the FD5 floppy unit, a Z80 of its own
// with a uPD765A and two drives, reached through the PI5: an 8255 on the
// M5's side and three handshake ports on the FD5's.
//
// The VDP's frame interrupt pulses CTC trigger 3; the CTC interrupts the
// M5 through the daisy chain.
#include "drux/drivers/sord.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/flopimg.h"
#include "drux/formats/sord_cas.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/upd765.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine/ppi8255.h"
#include "emu/machine/z80ctc.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sn76496.h"
#include "emu/video.h"
#include "emu/video/tms9928a.h"

// Supplies the I/O handlers, PPI callbacks, maps and configurations for an M5 on its own and for
// one tied to an FD5 running on a second Z80. In the two-CPU machine a byte crosses through
// link_data. The PPI publishes its handshake levels through sord_pi5_port_c_w, and the FD5 polls
// them in fd5_communication_r; status travels back through fd5_status_out. The FD5's data handlers
// complete a transfer by pulsing PPI port C inputs, which reset must first park at 0x50. Handlers
// on both sides of the link give up their CPU's timeslice so that the two processors stay closely
// interleaved.
#define SORD_CLOCK 3579545

// The cast is unchecked, so this works only on machines whose configuration allocates sord_state
// through MCONFIG_DRIVER_DATA. srdm5fd5 gets that by including the sordm5 configuration.
static sord_state *sord_get(running_machine *machine) { return static_cast<sord_state *>(machine->driver_data); }

// Feeds the log lines only, to show which instruction touched the link; the device passed in must
// be a CPU.
static unsigned sord_pc(running_device *cpu)
{
	return unsigned(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC));
}

// The lookup happens on each call and the tag must match one in the machine configuration.
// "ppi8255", "floppy" and "upd765" exist in srdm5fd5 alone, so the handlers that ask for them must
// stay out of the plain M5's maps.
static running_device *sord_device(running_machine *machine, const char *tag)
{
	return machine_find_device(machine, tag);
}

/* ----- interrupts ----- */

static void sord_vblank_irq(running_device *device)
{
	// HOLD_LINE keeps the request up until the CPU acknowledges it, so no matching clear is needed
	// here.
	if (TMS9928A_interrupt(device->machine))
		cpu_queue_input_line(device, INPUT_LINE_IRQ0, HOLD_LINE);
}

// Called by the VDP through sord_tms9928a. The interrupt does not go straight to the CPU: the CTC
// counts the trigger and, depending on how the program set it up, raises IRQ0 through
// sord_ctc_intf.
static void sord_vdp_interrupt(running_machine *machine, int state)
{
	// Only the assertion matters; the release of the VDP line must not add a second trigger.
	if (state)
	{
		running_device *ctc = sord_device(machine, "z80ctc");
		// Raising and then dropping the line gives one complete pulse, and leaves it low so that
		// the next frame produces a fresh edge.
		z80ctc_trg3_w(ctc, 1);
		z80ctc_trg3_w(ctc, 0);
	}
}

/* ----- keyboard, printer and cassette ----- */

static const char *const sord_rows[7] = { "keyboard_row_0", "keyboard_row_1", "keyboard_row_2", "keyboard_row_3",
	                                      "keyboard_row_4", "keyboard_row_5", "keyboard_row_6" };

// The map sends ports 0x30-0x36 here, which keeps offset within the seven names: port 0x34 gives
// offset 4 and reads keyboard_row_4. Port 0x37 is the joypad and bypasses this handler.
static uint8_t sord_keyboard_r(address_space *space, offs_t offset)
{
	return uint8_t(input_port_read(space->machine, sord_rows[offset]));
}

// Packs three unrelated inputs into one byte: tape level in bit 0, printer busy in bit 1 and the
// Reset key in bit 7. With a tape sample of 0.2, a busy printer and Reset held, the result is 0x01
// | 0x02 | 0x80 = 0x83.
static uint8_t sord_sts_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	uint8_t data = 0;
	// The comparison includes zero, so a silent input at exactly 0.0 reads as 1.
	if (cassette_input(sord_device(machine, "cassette")) >= 0.0)
		data |= 0x01;
	data |= uint8_t(centronics_busy_r(sord_device(machine, "centronics")) << 1);
	// The port's other seven bits are declared unused with a default of 0, so OR-ing in the whole
	// byte leaves bits 0 and 1 alone.
	data |= uint8_t(input_port_read(machine, "reset"));
	logerror("sts read: %02x\n", data);
	return data;
}

// Bit 0 is shared by the tape output and the printer strobe, so saving to tape also moves the
// strobe. Bit 1 is the tape motor. Writing 0x03 gives level -1.0, strobe 1 and motor on; 0x02
// gives +1.0, strobe 0 and motor still on.
static void sord_com_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	running_device *cassette = sord_device(machine, "cassette");
	cassette_output(cassette, (data & 1) ? -1.0 : +1.0);
	centronics_strobe_w(sord_device(machine, "centronics"), data & 1);
	// The mask limits the change to the motor bits, so the play or record state chosen by the user
	// survives.
	cassette_change_state(cassette, (data & 2) ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
	logerror("com write: %02x\n", data);
}

/* ----- the PI5, M5 side: the PPI's port callbacks ----- */

static running_device *fd5_cpu(running_machine *machine) { return sord_device(machine, "floppy"); }

// The PPI calls this to sample its port A pins, for instance when fd5_data_w strobes a byte in.
// That is why link_data must already hold the byte by then.
static uint8_t sord_pi5_port_a_r(running_device *device, uint32_t)
{
	cpu_yield_timeslice(device->machine->firstcpu);
	return sord_get(device->machine)->link_data;
}

// Takes the byte the PPI drives on port A and leaves it on the shared bus for fd5_data_r to
// collect.
static void sord_pi5_port_a_w(running_device *device, uint32_t, uint8_t data)
{
	cpu_yield_timeslice(device->machine->firstcpu);
	sord_get(device->machine)->link_data = data;
}

static uint8_t sord_pi5_port_b_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	cpu_yield_timeslice(machine->firstcpu);
	logerror("m5 read from pi5 port b %04x\n", sord_pc(machine->firstcpu));
	// Nothing drives port B towards the M5, so it reads as all ones.
	return 0xff;
}

// 0xF0 restarts the FD5.
static void sord_pi5_port_b_w(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	cpu_yield_timeslice(machine->firstcpu);
	if (data == 0xf0)
	{
		// Both edges are queued in order: the first restarts the FD5's Z80 and the second lets it
		// run. Without the clear it would stay held in reset.
		cpu_queue_input_line(fd5_cpu(machine), RESET_LINE, ASSERT_LINE);
		cpu_queue_input_line(fd5_cpu(machine), RESET_LINE, CLEAR_LINE);
	}
	logerror("m5 write to pi5 port b: %02x %04x\n", data, sord_pc(machine->firstcpu));
}

// The FD5's status bits 1, 2 and 0 on port C bits 0, 1 and 2.
static uint8_t sord_pi5_port_c_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	cpu_yield_timeslice(machine->firstcpu);
	logerror("m5 read from pi5 port c %04x\n", sord_pc(machine->firstcpu));
	const int status = sord_get(machine)->fd5_status_out;
	// The bits are rotated rather than copied. A status of 0x05 has bits 0 and 2 set; bit 2 lands
	// on bit 1 and bit 0 on bit 2, so the M5 reads 0x06.
	return uint8_t(((status >> 1) & 1) | ((status >> 2) & 1) << 1 | (status & 1) << 2);
}

// The PPI reports its port C outputs here, and the handshake levels are stored as they come,
// without inversion. Data 0xa0 sets pi5_obf and pi5_ibf to 1 and pi5_intr to 0.
static void sord_pi5_port_c_w(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	sord_state *state = sord_get(machine);
	cpu_yield_timeslice(machine->firstcpu);
	state->pi5_obf = (data >> 7) & 1;
	state->pi5_ibf = (data >> 5) & 1;
	state->pi5_intr = (data >> 3) & 1;
	logerror("m5 write to pi5 port c: %02x %04x\n", data, sord_pc(machine->firstcpu));
}

/* ----- the PI5, FD5 side ----- */

static uint8_t fd5_data_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	sord_state *state = sord_get(machine);
	running_device *ppi = sord_device(machine, "ppi8255");
	cpu_yield_timeslice(space->device);
	logerror("fd5 0x010 r: %02x %04x\n", state->link_data, sord_pc(space->device));
	// a low pulse on the port A acknowledge
	ppi8255_set_port_c(ppi, 0x50);
	// 0x50 has bits 6 and 4 high. 0x10 drops bit 6, the acknowledge, and keeps bit 4 high so that
	// the strobe is not triggered as well.
	ppi8255_set_port_c(ppi, 0x10);
	ppi8255_set_port_c(ppi, 0x50);
	// Fetched after the pulse, so if the acknowledge makes the PPI call sord_pi5_port_a_w, the new
	// byte is the one returned. The log line above shows the value from before the pulse.
	return state->link_data;
}

static void fd5_data_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	running_device *ppi = sord_device(machine, "ppi8255");
	cpu_yield_timeslice(space->device);
	logerror("fd5 0x010 w: %02x %04x\n", data, sord_pc(space->device));
	// Must come before the strobe, because the PPI obtains its port A input from
	// sord_pi5_port_a_r, which returns this field. With the order swapped it would latch the
	// previous byte.
	sord_get(machine)->link_data = data;
	// a low pulse on the port A strobe latches the byte into the PPI
	ppi8255_set_port_c(ppi, 0x50);
	// The mirror image of the read side: 0x40 drops bit 4, the strobe, while bit 6 stays high.
	ppi8255_set_port_c(ppi, 0x40);
	ppi8255_set_port_c(ppi, 0x50);
	// A second yield, now that the byte has been handed over, gives the M5 an early chance to pick
	// it up.
	cpu_yield_timeslice(space->device);
}

// The FD5 polls this to learn whether the PPI holds or wants a byte. pi5_obf goes to bit 3,
// pi5_ibf to bit 2, and bit 1 is fixed at 1: obf 1 with ibf 0 reads as 0x0a, obf 0 with ibf 1 as
// 0x06.
static uint8_t fd5_communication_r(address_space *space, offs_t)
{
	const sord_state *state = sord_get(space->machine);
	cpu_yield_timeslice(space->device);
	const uint8_t data = uint8_t(state->pi5_obf << 3 | state->pi5_ibf << 2 | 0x02);
	logerror("fd5 0x030: %02x %04x\n", data, sord_pc(space->device));
	return data;
}

// The whole byte is kept, but sord_pi5_port_c_r passes only bits 0 to 2 on to the M5.
static void fd5_communication_w(address_space *space, offs_t, uint8_t data)
{
	cpu_yield_timeslice(space->device);
	sord_get(space->machine)->fd5_status_out = data;
	logerror("fd5 0x020: %02x %04x\n", data, sord_pc(space->device));
}

// Non-zero runs the drives' motors.
static void fd5_drive_control_w(address_space *space, offs_t, uint8_t data)
{
	// Any non-zero byte counts as on, and both drives follow together; the value does not select a
	// drive.
	const int on = data != 0 ? 1 : 0;
	logerror("fd5 drive state w: %02x\n", on);
	for (const char *tag : { "floppy0", "floppy1" })
	{
		running_device *drive = sord_device(space->machine, tag);
		// The motor line is active low, so on becomes 0 and off becomes 1.
		floppy_drive_set_motor_line(drive, on ? 0 : 1);
		floppy_drive_set_ready_state(drive, 1, 1);
	}
}

// The written value is ignored; the access itself pulses the controller's terminal count, which
// ends a running transfer. The line must return to 0, or later transfers would see it still
// raised.
static void fd5_tc_w(address_space *space, offs_t, uint8_t)
{
	running_device *fdc = sord_device(space->machine, "upd765");
	upd765_tc_w(fdc, 1);
	upd765_tc_w(fdc, 0);
}

// Routes the controller's interrupt to the FD5's own Z80, not the M5. The request is held until
// acknowledged, or withdrawn if the controller drops its line first.
static void sord_fd5_fdc_interrupt(running_device *device, int state)
{
	cpu_queue_input_line(fd5_cpu(device->machine), INPUT_LINE_IRQ0, state ? HOLD_LINE : CLEAR_LINE);
}

/* ----- machine ----- */

static const TMS9928A_interface sord_tms9928a = { 4, 0x4000, 0, 0, sord_vdp_interrupt };

// Hands the VDP its interface, including the interrupt callback, before the first machine reset
// calls TMS9928A_reset.
static void sord_machine_start(running_machine *) { TMS9928A_configure(&sord_tms9928a); }

// srdm5fd5 replaces this handler with its own instead of adding to it, so anything reset here has
// to be repeated there.
static void sord_machine_reset(running_machine *) { TMS9928A_reset(); }

// The PPI sees its port A acknowledge and strobe inactive.
static void srdm5fd5_machine_reset(running_machine *machine)
{
	TMS9928A_reset();
	ppi8255_set_port_c(sord_device(machine, "ppi8255"), 0x50);
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(sord_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x6fff) AM_ROM
	AM_RANGE(0x7000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0xffff) AM_RAM
ADDRESS_MAP_END

#define SORD_IO \
	AM_GLOBALMASK(0xff) \
	AM_RANGE(0x00, 0x03) AM_MIRROR(0x0c) AM_DEVREADWRITE("z80ctc", z80ctc_r, z80ctc_w) \
	AM_RANGE(0x10, 0x10) AM_MIRROR(0x0e) AM_READWRITE(TMS9928A_vram_r, TMS9928A_vram_w) \
	AM_RANGE(0x11, 0x11) AM_MIRROR(0x0e) AM_READWRITE(TMS9928A_register_r, TMS9928A_register_w) \
	AM_RANGE(0x20, 0x2f) AM_DEVWRITE("sn76489a", sn76496_w) \
	AM_RANGE(0x30, 0x36) AM_READ(sord_keyboard_r) \
	AM_RANGE(0x37, 0x37) AM_READ_PORT("joypad_direction") \
	AM_RANGE(0x40, 0x4f) AM_DEVWRITE("centronics", centronics_data_w) \
	AM_RANGE(0x50, 0x5f) AM_READWRITE(sord_sts_r, sord_com_w)

static ADDRESS_MAP_START(sord_io, ADDRESS_SPACE_IO, 8)
	SORD_IO
ADDRESS_MAP_END

static ADDRESS_MAP_START(srdm5fd5_io, ADDRESS_SPACE_IO, 8)
	SORD_IO
	AM_RANGE(0x70, 0x73) AM_MIRROR(0x0c) AM_DEVREADWRITE("ppi8255", ppi8255_r, ppi8255_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(sord_fd5_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(sord_fd5_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0x0000) AM_DEVREAD("upd765", upd765_status_r)
	AM_RANGE(0x0001, 0x0001) AM_DEVREADWRITE("upd765", upd765_data_r, upd765_data_w)
	AM_RANGE(0x0010, 0x0010) AM_READWRITE(fd5_data_r, fd5_data_w)
	AM_RANGE(0x0020, 0x0020) AM_WRITE(fd5_communication_w)
	AM_RANGE(0x0030, 0x0030) AM_READ(fd5_communication_r)
	AM_RANGE(0x0040, 0x0040) AM_WRITE(fd5_drive_control_w)
	AM_RANGE(0x0050, 0x0050) AM_WRITE(fd5_tc_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define SKEY(mask, name, item, ...) \
	PORT_BIT(mask, 0x00, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define SCHR(mask, name, item, plain, shifted) SKEY(mask, name, item, PORT_CHAR(plain) PORT_CHAR(shifted))
#define SLET(mask, letter) SCHR(mask, #letter, letter, #letter[0] + 0x20, #letter[0])
#define SDIRS(player, base) \
	PORT_BIT(base << 0, 0x00, JOYSTICK_RIGHT) PORT_PLAYER(player) \
	PORT_BIT(base << 1, 0x00, JOYSTICK_UP) PORT_PLAYER(player) \
	PORT_BIT(base << 2, 0x00, JOYSTICK_LEFT) PORT_PLAYER(player) \
	PORT_BIT(base << 3, 0x00, JOYSTICK_DOWN) PORT_PLAYER(player)

// clang-format off
INPUT_PORTS_START(sord)
	PORT_START("keyboard_row_0")
	SKEY(0x01, "Ctrl", LCONTROL, PORT_CHAR(UCHAR_SHIFT_2)) SKEY(0x02, "Func", TAB)
	SKEY(0x04, "Left Shift", LSHIFT, PORT_CHAR(UCHAR_SHIFT_1)) SKEY(0x08, "Right Shift", RSHIFT, PORT_CHAR(UCHAR_SHIFT_1))
	PORT_BIT(0x30, 0x00, UNUSED)
	SKEY(0x40, "Space", SPACE, PORT_CHAR(' ')) SKEY(0x80, "Enter", ENTER, PORT_CHAR(13))
	PORT_START("keyboard_row_1")
	SCHR(0x01, "1 !", 1, '1', '!') SCHR(0x02, "2 \"", 2, '2', '"') SCHR(0x04, "3 #", 3, '3', '#')
	SCHR(0x08, "4 $", 4, '4', '$') SCHR(0x10, "5 %", 5, '5', '%') SCHR(0x20, "6 &", 6, '6', '&')
	SCHR(0x40, "7 '", 7, '7', '\'') SCHR(0x80, "8 (", 8, '8', '(')
	PORT_START("keyboard_row_2")
	SLET(0x01, Q) SLET(0x02, W) SLET(0x04, E) SLET(0x08, R) SLET(0x10, T) SLET(0x20, Y) SLET(0x40, U) SLET(0x80, I)
	PORT_START("keyboard_row_3")
	SLET(0x01, A) SLET(0x02, S) SLET(0x04, D) SLET(0x08, F) SLET(0x10, G) SLET(0x20, H) SLET(0x40, J) SLET(0x80, K)
	PORT_START("keyboard_row_4")
	SLET(0x01, Z) SLET(0x02, X) SLET(0x04, C) SLET(0x08, V) SLET(0x10, B) SLET(0x20, N) SLET(0x40, M)
	SCHR(0x80, ", <", COMMA, ',', '<')
	PORT_START("keyboard_row_5")
	SCHR(0x01, "9 )", 9, '9', ')') SKEY(0x02, "0", 0, PORT_CHAR('0')) SCHR(0x04, "- =", MINUS, '-', '=')
	SCHR(0x08, "^ ~", EQUALS, '^', '~') SCHR(0x10, ". >", STOP, '.', '>') SCHR(0x20, "/ ?", SLASH, '/', '?')
	SCHR(0x40, "_  Triangle", TILDE, '_', '_') SCHR(0x80, "\\ |", BACKSLASH2, '\\', '|')
	PORT_START("keyboard_row_6")
	SLET(0x01, O) SLET(0x02, P) SCHR(0x04, "@ `", OPENBRACE, '@', '`') SCHR(0x08, "[ {", CLOSEBRACE, '[', '{')
	SLET(0x10, L) SCHR(0x20, "; +", COLON, ';', '+') SCHR(0x40, ": *", QUOTE, ':', '*')
	SCHR(0x80, "] }", BACKSLASH, ']', '}')

	PORT_START("joypad_direction")
	SDIRS(1, 0x01)
	SDIRS(2, 0x10)

	PORT_START("reset")
	PORT_BIT(0x7f, 0x00, UNUSED)
	SKEY(0x80, "Reset", ESC)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

static const z80_daisy_config sord_daisy_chain[] = { "z80ctc", nullptr };

// Only the interrupt output is connected. It pairs with sord_daisy_chain, through which the Z80
// gets the vector from the CTC when it acknowledges.
static const z80ctc_interface sord_ctc_intf = { 0, DEVCB_CPU_INPUT_LINE("maincpu", INPUT_LINE_IRQ0), DEVCB_NULL,
	                                            DEVCB_NULL, DEVCB_NULL };

// The deck starts in play with its motor on; from then on the program controls the motor through
// bit 1 of sord_com_w.
static const cassette_config sord_cassette_config = {
	sordm5_cassette_formats, nullptr,
	cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

// The order is positional: reads of ports A, B and C, then writes of A, B and C. All the handlers
// share compatible shapes within each group, so a swapped pair would still compile.
static const ppi8255_interface sord_ppi_intf = { DEVCB_HANDLER(sord_pi5_port_a_r), DEVCB_HANDLER(sord_pi5_port_b_r),
	                                             DEVCB_HANDLER(sord_pi5_port_c_r), DEVCB_HANDLER(sord_pi5_port_a_w),
	                                             DEVCB_HANDLER(sord_pi5_port_b_w), DEVCB_HANDLER(sord_pi5_port_c_w) };

// Units 0 and 1 are the drives that fd5_drive_control_w switches; units 2 and 3 are left
// unconnected.
static const upd765_interface sord_fd5_upd765_intf = { DEVCB_LINE(sord_fd5_fdc_interrupt), nullptr, nullptr,
	                                                   UPD765_RDY_PIN_CONNECTED, { "floppy0", "floppy1", nullptr, nullptr } };

// The FD5 takes the common disk image formats.
static const floppy_config sord_fd5_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                  FLOPPY_STANDARD_5_25_SSDD40, floppy_options_default, 0 };

// The refresh period is in attoseconds: 20000000000000000 is 20 ms, or 50 frames a second, of
// which 2500 microseconds are vertical blank. The screen is modified after tms9928a_config is
// included, since the include has to create it first. srdm5fd5 builds on this configuration, so
// changes here reach both machines.
MCONFIG_START(sordm5_machine_config)
	MCONFIG_DRIVER_DATA(sord_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, SORD_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sord_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sord_io)
	MCONFIG_CPU_VBLANK_INT("screen", sord_vblank_irq)
	MCONFIG_DEVICE_CONFIG(sord_daisy_chain)

	MCONFIG_MACHINE_START(sord_machine_start)
	MCONFIG_MACHINE_RESET(sord_machine_reset)

	MCONFIG_DEVICE_ADD("z80ctc", Z80CTC, SORD_CLOCK)
	MCONFIG_DEVICE_CONFIG(sord_ctc_intf)

	MCONFIG_INCLUDE(tms9928a_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(20000000000000000LL)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("sn76489a", SOUND_SN76489A, SORD_CLOCK)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)

	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_CASSETTE_ADD("cassette", sord_cassette_config)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom")
	MCONFIG_CARTSLOT_MANDATORY
MCONFIG_END

MCONFIG_START(srdm5fd5_machine_config)
	MCONFIG_INCLUDE(sordm5_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, srdm5fd5_io)
	MCONFIG_MACHINE_RESET(srdm5fd5_machine_reset)
	MCONFIG_QUANTUM_TIME(833333333333LL)

	MCONFIG_DEVICE_ADD("ppi8255", PPI8255, 0)
	MCONFIG_DEVICE_CONFIG(sord_ppi_intf)

	MCONFIG_CPU_ADD("floppy", z80_get_info, SORD_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sord_fd5_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sord_fd5_io)

	MCONFIG_UPD765A_ADD("upd765", sord_fd5_upd765_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", sord_fd5_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", sord_fd5_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", sord_fd5_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", sord_fd5_floppy_config)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(sordm5)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("sordint.rom", 0x0000, 0x2000, CRC(78848d39) SHA1(ac042c4ae8272ad6abe09ae83492ef9a0026d0b2))
	ROM_CART_LOAD("cart", 0x2000, 0x5000, ROM_NOMIRROR)
ROM_END

ROM_START(srdm5fd5)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("sordint.rom", 0x0000, 0x2000, CRC(78848d39) SHA1(ac042c4ae8272ad6abe09ae83492ef9a0026d0b2))
	ROM_CART_LOAD("cart", 0x2000, 0x5000, ROM_NOMIRROR | ROM_OPTIONAL)
	ROM_REGION(0x4000, "floppy", 0)
	ROM_LOAD("sordfd5.rom", 0x0000, 0x4000, NO_DUMP)
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_sordm5;
// The "0" in second place marks a set without a parent.
const game_driver driver_sordm5 = { "src/drux/drivers/sord.cpp", "0", "sordm5", "Sord M5", "1983", "Sord",
	                                sordm5_machine_config, INPUT_PORTS_NAME(sord), nullptr, ROM_NAME(sordm5), nullptr, 0 };
extern const game_driver driver_srdm5fd5;
// Names sordm5 as its parent and reuses its input ports. Unlike the parent, its ROM set makes the
// cartridge optional.
const game_driver driver_srdm5fd5 = { "src/drux/drivers/sord.cpp", "sordm5", "srdm5fd5", "Sord M5 + PI5 + FD5", "1983",
	                                  "Sord", srdm5fd5_machine_config, INPUT_PORTS_NAME(sord), nullptr,
	                                  ROM_NAME(srdm5fd5), nullptr, GAME_NOT_WORKING };
