// px4.cpp - the Epson PX-4 and PX-4+: records, configurations, maps, ROM
// sets, banking and capsules, the RAM disk, the LCD, the keyboard and the
// I/O gate array (interrupts, counter, cassette, slave processor, serial,
// SIO and printer ports, lamps).
#include "drux/drivers/px4.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/image.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/tf20.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "lib/util/dynstr.h"
#include "lib/util/palette.h"

#include <cstring>

// The Z80 runs at this rate, and the counter rate and the baud timers are derived from it.
#define PX4_CLOCK 3686400
// 3686400 / 6 gives 614400 counts a second, so the 16-bit count wraps about every 106.7 ms.
// PX4_FRC_WRAP_FS spells out that wrap as a constant of its own and has to change together with
// this rate.
#define PX4_FRC_RATE (PX4_CLOCK / 6)
// It sizes both capsule regions, limits what px4_capsule_load accepts and equals the largest
// window px4_bankr_w asks for, 0x2000 << 2.
#define PX4_CAPSULE_SIZE 0x8000

static px4_state *get_state(running_machine *machine)
{
	return static_cast<px4_state *>(machine->driver_data);
}

static const char *cpu_name(running_machine *machine)
{
	return describe_executing_cpu(machine);
}

// The banking code adds offsets up to 0xe000 and maps windows up to 0xffff on this pointer, so the
// RAM device has to hold at least 64 KB, which is the configured default.
static uint8_t *px4_ram(px4_state *state)
{
	return druxram_get_ptr(state->ram);
}

/* ----- interrupts ----- */

static void px4_check_interrupts(running_machine *machine)
{
	// Call this after any change to isr or ier: it works out the state of the CPU's interrupt line
	// anew from the two registers, and nothing else in the gate array code drives that line.
	px4_state *state = get_state(machine);
	// A request counts when its flag and its enable bit are both set. The mask limits the sources
	// to bits 0 to 4, so higher bits written to ier cannot raise the line.
	const uint8_t pending = state->isr & state->ier & 0x1f;
	if (pending == 0)
	{
		cpu_queue_input_line(machine->firstcpu, 0, CLEAR_LINE);
		return;
	}
	// The lowest set bit wins, which makes bit 0 the most urgent source. The loop ends because
	// pending is known to be non-zero here.
	int bit = 0;
	while (!(pending & (1 << bit)))
		bit++;
	// The slave's flag has no register that clears it, unlike the overflow flag (px4_cmdr_w) and
	// the capture flag (px4_icrhb_r), so it is dropped at the moment it is raised.
	if (bit == 0)
		state->isr &= uint8_t(~PX4_INT_SLAVE);
	// Vectors are two apart because a Z80 in interrupt mode 2 uses them to index a table of 16-bit
	// addresses. With pending 0x0c the lowest bit is 2 and the vector is 0xf4.
	state->irq_vector = uint8_t(0xf0 + 2 * bit);
	cpu_queue_input_line_vector(machine->firstcpu, 0, ASSERT_LINE, state->irq_vector);
}

// The slave's request is gone once raised: its acknowledge drops the line
// or passes it to the next source pending.
static int32_t px4_irq_ack(running_device *cpu, int32_t)
{
	px4_state *state = get_state(cpu->machine);
	// Copied before the check below, which may store the vector of the next source in irq_vector
	// while the CPU still has to be given the one it is acknowledging.
	const uint8_t vector = state->irq_vector;
	// 0xf0 is bit 0, the slave. For the other sources the line stays asserted after the
	// acknowledge, until the firmware clears the flag through its register.
	if (vector == 0xf0)
		px4_check_interrupts(cpu->machine);
	return vector;
}

/* ----- free-running counter and cassette ----- */

// Counted from the machine's time rather than by a timer at the count rate;
// the "frc" timer fires once a wrap.
uint16_t px4_frc(running_machine *machine)
{
	const attotime now = timer_current_time(machine);
	// Attoseconds are cut to picoseconds first so that the product fits in 64 bits: below 10^12
	// times 614400 is about 6 * 10^17, while the uncut value would overflow. Half a second gives
	// 307200 ticks.
	const uint64_t ticks = uint64_t(now.seconds) * PX4_FRC_RATE +
	                       uint64_t(now.attoseconds / 1000000) * PX4_FRC_RATE / 1000000000000ULL;
	// Cutting to 16 bits is the counter's wrap: 307200 ticks read as 0xb000, four wraps having
	// gone by.
	return uint16_t(ticks);
}

// Sets the overflow flag at the wrap even when ier masks it. The flag then waits in isr, so
// enabling the source later raises the interrupt at once; a write to px4_cmdr_w with bit 2 set
// clears it.
static void px4_frc_tick(running_device *timer, void *, int32_t)
{
	running_machine *machine = timer->machine;
	get_state(machine)->isr |= PX4_INT_OVERFLOW;
	px4_check_interrupts(machine);
}

// Turns the tape signal into one bit: above zero is 1, while zero and below are 0, so silence
// reads as 0. Both the edge capture and px4_str_r use it and therefore agree on the level.
static int px4_cassette_level(px4_state *state)
{
	return cassette_input(state->ext_cas) > 0 ? 1 : 0;
}

// Samples the tape input and, on the edge chosen by CTRL1 bits 1 and 2, stores the time in icrb.
// It runs at 44100 Hz while px4_ctrl2_w has the motor on, so an edge is timed to within about 14
// counts of the 614400 Hz counter.
static void px4_ext_cassette_read(running_machine *machine, void *, int32_t)
{
	px4_state *state = get_state(machine);
	const int level = px4_cassette_level(state);
	bool capture = false;
	switch ((state->ctrl1 >> 1) & 3)
	{
	// Mode 1 captures a falling edge, mode 2 a rising one and mode 3 either. Mode 0 falls to the
	// default and captures nothing.
	case 1: capture = level == 0 && state->ear_last_state == 1; break;
	case 2: capture = level == 1 && state->ear_last_state == 0; break;
	case 3: capture = level != state->ear_last_state; break;
	default: break;
	}
	if (capture)
	{
		// A new edge overwrites the previous time whether or not the firmware has read it.
		state->icrb = px4_frc(machine);
		state->isr |= PX4_INT_CAPTURE;
		px4_check_interrupts(machine);
	}
	// Updated on each sample, also when no edge mode is selected. Otherwise turning a mode on
	// later would compare against an old level and could report an edge that did not just happen.
	state->ear_last_state = level;
}

// The handlers' traces, once each: the firmware polls its registers.
enum
{
	SAID_CTRL1_W,
	SAID_CTRL2_W,
	SAID_ICRLC_R,
	SAID_ICRHC_R,
	SAID_ICRLB_R,
	SAID_ICRHB_R,
	SAID_CMDR_W,
	SAID_ISR_R,
	SAID_IER_W,
	SAID_STR_R,
	SAID_VADR_W,
	SAID_YOFF_W,
	SAID_FR_W,
	SAID_SPUR_W,
	SAID_CTGIF_R,
	SAID_CTGIF_W,
	SAID_SWR_W,
	SAID_SIOR_R,
	SAID_SIOR_W,
	SAID_ARTDIR_R,
	SAID_ARTDOR_W,
	SAID_ARTSR_R,
	SAID_ARTMR_W,
	// Shared by the callers of px4_sio_txd, so the trace shows the first level sent, whichever
	// path sent it.
	SAID_SIO_TXD,
	SAID_ARTCR_W,
	SAID_IOCTLR_W,
	SAID_IOSTR_R,
	SAID_BANKR_W,
	// Belongs to px4_read_status and is kept apart from SAID_SIOR_W, so the first pending
	// interrupt is still traced when earlier commands have used up that one.
	SAID_PENDING
};

// Transmit and receive divisors of the clock, by CTRL1 bits 4-7.
static const uint16_t px4_baud_divisors[13][2] = {
	{ 2112, 2112 }, { 1536, 1536 }, { 768, 768 }, { 384, 384 }, { 192, 192 }, { 96, 96 }, { 48, 48 },
	{ 24, 24 },     { 192, 3072 },  { 3072, 192 }, { 12, 12 },  { 6, 6 },     { 1152, 1152 }
};

// Bits 4 to 7 choose the baud timers' rates and bits 1 and 2 the capture edge, which
// px4_ext_cassette_read takes from the stored value at its next sample.
static void px4_ctrl1_w(address_space *space, offs_t, uint8_t data)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_CTRL1_W);
	px4_state *state = get_state(space->machine);
	if (say)
		logerror("%s: px4_ctrl1_w (0x%02x)\n", cpu_name(space->machine), data);
	const int index = data >> 4;
	// The table has 13 rows. Values 13 to 15 have none and leave both timers at their former rate,
	// though the register still takes the new value.
	if (index <= 12)
	{
		// The divisor is taken as whole seconds and divided by the clock, giving a period of
		// divisor / 3686400 s. Index 8 gives transmit 192, or 19200 ticks a second, and receive
		// 3072, or 1200 a second.
		const attotime tx = attotime_divide(attotime_make(px4_baud_divisors[index][0], 0), PX4_CLOCK);
		const attotime rx = attotime_divide(attotime_make(px4_baud_divisors[index][1], 0), PX4_CLOCK);
		timer_arm(state->transmit_timer, attotime_zero, 0, tx);
		timer_arm(state->receive_timer, attotime_zero, 0, rx);
	}
	state->ctrl1 = data;
}

// Bit 0 drives the tape output and bit 1 the motor. The sampling timer is switched together with
// the motor, so a stopped tape produces no run of captures.
static void px4_ctrl2_w(address_space *space, offs_t, uint8_t data)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_CTRL2_W);
	px4_state *state = get_state(space->machine);
	if (say)
		logerror("%s: px4_ctrl2_w (0x%02x)\n", cpu_name(space->machine), data);
	// The output is inverted: a 1 gives the negative level, a 0 the positive one.
	cassette_output(state->ext_cas, (data & 0x01) ? -1.0 : 1.0);
	if (data & 0x02)
	{
		cassette_change_state(state->ext_cas, CASSETTE_MOTOR_ENABLED, CASSETTE_MASK_MOTOR);
		timer_arm(state->ext_cas_timer, attotime_zero, 0, attotime_in_hz(44100));
	}
	else
	{
		cassette_change_state(state->ext_cas, CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
		// The one-shot replaces the 44100 Hz repetition, so at most one more sample follows after
		// the motor stops.
		timer_arm_once(state->ext_cas_timer, attotime_zero, 0);
	}
}

/* ----- gate array registers ----- */

static uint8_t px4_icrlc_r(address_space *space, offs_t)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_ICRLC_R);
	px4_state *state = get_state(space->machine);
	if (say)
		logerror("%s: px4_icrlc_r\n", cpu_name(space->machine));
	// Reading the low byte freezes the whole count in icrc, and px4_icrhc_r then returns the other
	// half of the same moment. Two live reads could tear: at 0x12ff the low byte gives 0xff, and a
	// count later the high byte gives 0x13.
	state->icrc = px4_frc(space->machine);
	return uint8_t(state->icrc);
}

static uint8_t px4_icrhc_r(address_space *space, offs_t)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_ICRHC_R);
	if (say)
		logerror("%s: px4_icrhc_r\n", cpu_name(space->machine));
	// No new count is taken here. The high byte belongs to the last low-byte read, so the low port
	// has to be read first.
	return uint8_t(get_state(space->machine)->icrc >> 8);
}

static uint8_t px4_icrlb_r(address_space *space, offs_t)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_ICRLB_R);
	if (say)
		logerror("%s: px4_icrlb_r\n", cpu_name(space->machine));
	// Has no side effect, unlike the high byte. Reading low and then high takes both halves before
	// the capture flag goes down.
	return uint8_t(get_state(space->machine)->icrb);
}

static uint8_t px4_icrhb_r(address_space *space, offs_t)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_ICRHB_R);
	px4_state *state = get_state(space->machine);
	if (say)
		logerror("%s: px4_icrhb_r\n", cpu_name(space->machine));
	// Reading the high byte acknowledges the capture. The time itself stays in icrb until the next
	// edge.
	state->isr &= uint8_t(~PX4_INT_CAPTURE);
	// Without this check the line would stay asserted for a flag that is gone. It also moves on to
	// the next source if one is pending.
	px4_check_interrupts(space->machine);
	return uint8_t(state->icrb >> 8);
}

static void px4_cmdr_w(address_space *space, offs_t, uint8_t data)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_CMDR_W);
	if (say)
		logerror("%s: px4_cmdr_w (0x%02x)\n", cpu_name(space->machine), data);
	// Bit 2 acknowledges the counter overflow; the other bits have no effect here.
	if (data & 0x04)
	{
		get_state(space->machine)->isr &= uint8_t(~PX4_INT_OVERFLOW);
		px4_check_interrupts(space->machine);
	}
}

static uint8_t px4_isr_r(address_space *space, offs_t)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_ISR_R);
	if (say)
		logerror("%s: px4_isr_r\n", cpu_name(space->machine));
	// The flags are returned before masking with ier, and reading clears none of them. An enabled
	// slave request normally reads as 0, since px4_check_interrupts removes that flag when it
	// raises the line.
	return get_state(space->machine)->isr;
}

static void px4_ier_w(address_space *space, offs_t, uint8_t data)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_IER_W);
	if (say)
		logerror("%s: px4_ier_w (0x%02x)\n", cpu_name(space->machine), data);
	get_state(space->machine)->ier = data;
	// Flags collect while masked, so enabling a source can raise the line at once, and disabling
	// the one being signalled has to drop it.
	px4_check_interrupts(space->machine);
}

static uint8_t px4_str_r(address_space *space, offs_t)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_STR_R);
	px4_state *state = get_state(space->machine);
	if (say)
		logerror("%s: px4_str_r\n", cpu_name(space->machine));
	// The upper nibble repeats the bank selection, bits 1 to 3 read as 1 and bit 0 is the live
	// tape level. With bank value 0x80 and a high level the result is 0x8f.
	return uint8_t((state->bankr & 0xf0) | 0x0e | px4_cassette_level(state));
}

static void px4_vadr_w(address_space *space, offs_t, uint8_t data)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_VADR_W);
	if (say)
		logerror("%s: px4_vadr_w (0x%02x)\n", cpu_name(space->machine), data);
	// The display uses the top five bits, so the LCD buffer moves in steps of 2 KB;
	// video_update_px4 reads the value at each redraw.
	get_state(space->machine)->vadr = data;
}

static void px4_yoff_w(address_space *space, offs_t, uint8_t data)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_YOFF_W);
	if (say)
		logerror("%s: px4_yoff_w (0x%02x)\n", cpu_name(space->machine), data);
	// Bit 7 switches the display on and the low six bits scroll it vertically; video_update_px4
	// applies both.
	get_state(space->machine)->yoff = data;
}

static void px4_fr_w(address_space *space, offs_t, uint8_t data)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_FR_W);
	if (say)
		logerror("%s: px4_fr_w (0x%02x)\n", cpu_name(space->machine), data);
}

static void px4_spur_w(address_space *space, offs_t, uint8_t data)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_SPUR_W);
	if (say)
		logerror("%s: px4_spur_w (0x%02x)\n", cpu_name(space->machine), data);
}

static uint8_t px4_ctgif_r(address_space *space, offs_t offset)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_CTGIF_R);
	if (say)
		logerror("%s: px4_ctgif_r @ 0x%02x\n", cpu_name(space->machine), offset);
	return 0xff;
}

static void px4_ctgif_w(address_space *space, offs_t offset, uint8_t data)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_CTGIF_W);
	if (say)
		logerror("%s: px4_ctgif_w (0x%02x @ 0x%02x)\n", cpu_name(space->machine), data, offset);
}

static void px4_swr_w(address_space *space, offs_t, uint8_t data)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_SWR_W);
	if (say)
		logerror("%s: px4_swr_w (0x%02x)\n", cpu_name(space->machine), data);
	get_state(space->machine)->swr = data;
}

// Gives the ports that do nothing the same value that AM_UNMAP_HIGH gives to ports without a
// handler.
static uint8_t px4_noop_r(address_space *, offs_t)
{
	return 0xff;
}

static void px4_noop_w(address_space *, offs_t, uint8_t) {}

/* ----- slave processor ----- */

static uint8_t px4_sior_r(address_space *space, offs_t)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_SIOR_R);
	px4_state *state = get_state(space->machine);
	if (say)
		logerror("%s: px4_sior_r\n", cpu_name(space->machine));
	if (say)
		logerror("sior = 0x%02x\n", state->sior);
	// The answer is whatever the last command left in sior, and reading does not use it up: until
	// the next write the same byte comes back.
	return state->sior;
}

// Answers the Read Status command with one event at a time: slave interrupts first, then a key,
// then 0xbf for nothing. An event is forgotten once reported, so the firmware repeats the command
// to collect a key that waited behind an interrupt.
static void px4_read_status(px4_state *state)
{
	if (state->interrupt_status != 0)
	{
		if (log_once_first(state->said, SAID_PENDING))
			logerror("> 7508 has interrupts pending: 0x%02x\n", state->interrupt_status);
		// The tick of px4_one_sec_tick, 0x20, is reported as 0xe1. No key code reaches that value,
		// since the highest that the key ports produce is 0xb7.
		state->sior = uint8_t(state->interrupt_status | 0xc1);
		state->interrupt_status = 0;
	}
	else if (state->key_status != 0xff)
	{
		// 0xff marks the slot as empty. It holds a single key, so a second press before this read
		// replaces the first.
		state->sior = state->key_status;
		state->key_status = 0xff;
	}
	else
		state->sior = 0xbf;
}

// Carries out a command for the 7508 and leaves its answer in sior, where px4_sior_r picks it up.
// The work is done within the write, so the answer is ready for the very next read.
static void px4_sior_w(address_space *space, offs_t, uint8_t data)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_SIOR_W);
	running_machine *machine = space->machine;
	px4_state *state = get_state(machine);
	if (say)
		logerror("%s: px4_sior_w (0x%02x)\n", cpu_name(machine), data);
	// The command byte itself is the default answer. Cases that have a reply overwrite it; after
	// the others, and after a value without a case, the firmware reads back what it wrote.
	state->sior = data;
	// each command is traced once
	const bool say_command = data < 64 && log_once_first(state->command_said, data);
	switch (data)
	{
	case 0x01:
		if (say_command)
			logerror("7508 cmd: Power OFF\n");
		break;
	case 0x02:
		if (say_command)
			logerror("7508 cmd: Read Status\n");
		px4_read_status(state);
		break;
	case 0x03:
		if (say_command)
			logerror("7508 cmd: KB Reset\n");
		break;
	case 0x04:
		if (say_command)
			logerror("7508 cmd: KB Repeat Timer 1 Set\n");
		break;
	case 0x05:
		if (say_command)
			logerror("7508 cmd: KB Repeat OFF\n");
		break;
	case 0x06:
		if (say_command)
			logerror("7508 cmd: KB Interrupt OFF\n");
		// This stops the interrupt but not the key itself: px4_key_callback still fills
		// key_status, and Read Status still reports it.
		state->key_int_enabled = 0;
		break;
	case 0x07:
		if (say_command)
			logerror("7508 cmd: Clock Read\n");
		break;
	case 0x08:
		if (say_command)
			logerror("7508 cmd: Power Switch Read\n");
		state->sior = 1;
		break;
	case 0x09:
		if (say_command)
			logerror("7508 cmd: Alarm Read\n");
		break;
	case 0x0a:
		if (say_command)
			logerror("7508 cmd: DIP Switch Read\n");
		// The DIP bits are passed on unchanged. With the default settings the byte is 0x0f + 0x30
		// + 0x40 = 0x7f.
		state->sior = uint8_t(input_port_read(machine, "dips"));
		break;
	case 0x0b:
		if (say_command)
			logerror("7508 cmd: Stop Key Interrupt disable\n");
		break;
	case 0x0c:
		if (say_command)
			logerror("7508 cmd: 7 chr. Buffer\n");
		break;
	case 0x0d:
		if (say_command)
			logerror("7508 cmd: 1 sec. Interrupt OFF\n");
		// The tick goes on setting its bit in interrupt_status, so a polled Read Status still sees
		// it; just the request to the Z80 stops.
		state->one_sec_int_enabled = 0;
		break;
	case 0x0e:
		if (say_command)
			logerror("7508 cmd: KB Clear\n");
		// The same code that Read Status gives when nothing is waiting.
		state->sior = 0xbf;
		break;
	case 0x0f:
		if (say_command)
			logerror("7508 cmd: System Reset\n");
		break;
	case 0x14:
		if (say_command)
			logerror("7508 cmd: KB Repeat Timer 2 Set\n");
		break;
	case 0x15:
		if (say_command)
			logerror("7508 cmd: KB Repeat ON\n");
		break;
	case 0x16:
		if (say_command)
			logerror("7508 cmd: KB Interrupt ON\n");
		state->key_int_enabled = 1;
		break;
	case 0x17:
		if (say_command)
			logerror("7508 cmd: Clock Write\n");
		break;
	case 0x19:
		if (say_command)
			logerror("7508 cmd: Alarm Set\n");
		break;
	case 0x1b:
		if (say_command)
			logerror("7508 cmd: Stop Key Interrupt enable\n");
		break;
	case 0x1c:
		if (say_command)
			logerror("7508 cmd: 1 chr. Buffer\n");
		break;
	case 0x1d:
		if (say_command)
			logerror("7508 cmd: 1 sec. Interrupt ON\n");
		state->one_sec_int_enabled = 1;
		break;
	case 0x24:
		if (say_command)
			logerror("7508 cmd: KB Repeat Timer 1 Read\n");
		break;
	case 0x29:
		if (say_command)
			logerror("7508 cmd: Alarm OFF\n");
		break;
	case 0x34:
		if (say_command)
			logerror("7508 cmd: KB Repeat Timer 2 Read\n");
		break;
	case 0x39:
		if (say_command)
			logerror("7508 cmd: Alarm ON\n");
		break;
	default: break;
	}
}

static void px4_one_sec_tick(running_device *timer, void *, int32_t)
{
	running_machine *machine = timer->machine;
	px4_state *state = get_state(machine);
	// Recorded even with the interrupt off. Being one bit, it does not count: several seconds
	// without a Read Status are reported as a single tick.
	state->interrupt_status |= 0x20;
	if (state->one_sec_int_enabled)
	{
		state->isr |= PX4_INT_SLAVE;
		px4_check_interrupts(machine);
	}
}

// Turns a key change into the slave's key code and stores it for Read Status. The input ports
// attach it to their keys through PX4_KEY, which passes the port number as param; that number is
// part of the code.
static void px4_key_callback(const input_field_config *field, void *param, uint32_t oldval, uint32_t newval)
{
	running_machine *machine = field->port->machine;
	px4_state *state = get_state(machine);
	const uint32_t port = uint32_t(reinterpret_cast<uintptr_t>(param));
	// Multiplying the field's value by its mask puts the change at the key's own bit of the 32-bit
	// port, whose position is needed for the code.
	const uint32_t before = oldval * field->mask, after = newval * field->mask;
	const uint32_t changed = before ^ after;
	uint8_t key = 0xff;
	if (changed != 0)
	{
		int bit = 0;
		while (!(changed & (1u << bit)))
			bit++;
		const bool pressed = (after >> bit) & 1;
		// Each port takes 32 codes. "A" is port 3, bit 6, hence 3 * 32 + 6 = 0x66; "D" is port 1,
		// bit 16, hence 0x30. Moving a key to another bit or port in the input definitions changes
		// the code the firmware sees.
		key = uint8_t(port * 32 + uint32_t(bit));
		// True for codes from port 5, 0xa0 upwards, which holds Ctrl, the shifts, Caps Lock, Graph
		// and Num.
		const bool modifier = (key & 0xa0) == 0xa0;
		// Bit 4 tells press from release: Left Shift is 0xb3 going down and 0xa3 coming up. The
		// modifiers sit on bits 2 to 7 of their port, so bit 4 of the plain code is free for this.
		if (modifier && pressed)
			key |= 0x10;
		logerror("upd7508: key callback, key=0x%02x\n", key);
		// the modifiers report their release too, the others only a press
		if (!pressed && !modifier)
			return;
	}
	// Stored before the interrupt is raised, so the code is in place when the firmware asks for
	// it.
	state->key_status = key;
	if (state->key_int_enabled)
	{
		logerror("upd7508: key interrupt\n");
		state->isr |= PX4_INT_SLAVE;
		px4_check_interrupts(machine);
	}
}

/* ----- serial port (ART) ----- */

static uint8_t px4_artdir_r(address_space *space, offs_t)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_ARTDIR_R);
	if (say)
		logerror("%s: px4_artdir_r\n", cpu_name(space->machine));
	return get_state(space->machine)->artdir;
}

static void px4_artdor_w(address_space *space, offs_t, uint8_t data)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_ARTDOR_W);
	px4_state *state = get_state(space->machine);
	if (say)
		logerror("%s: px4_artdor_w (0x%02x)\n", cpu_name(space->machine), data);
	state->artsr &= uint8_t(~0x01);
	state->artdor = data;
}

static uint8_t px4_artsr_r(address_space *space, offs_t)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_ARTSR_R);
	if (say)
		logerror("%s: px4_artsr_r\n", cpu_name(space->machine));
	if (say)
		logerror("px4_rs232c_dsr\n");
	// Bit 7 reads as 1 whatever artsr holds. Right after a reset the result is 0x85.
	return uint8_t(get_state(space->machine)->artsr | 0x80);
}

static void px4_artmr_w(address_space *space, offs_t, uint8_t data)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_ARTMR_W);
	if (say)
		logerror("%s: px4_artmr_w (0x%02x)\n", cpu_name(space->machine), data);
	get_state(space->machine)->artmr = data;
}

static void px4_sio_txd(px4_state *state, int level)
{
	const bool say = log_once_first(state->said, SAID_SIO_TXD);
	if (say)
		logerror("px4_sio_txd: %d\n", level);
	// The device is optional: driver_init_px4 looks it up, and a machine without one has a null
	// pointer here.
	if (state->sio_device != nullptr)
		tf20_txs_w(state->sio_device, level);
	if (say)
		logerror("px4_rs232c_txd: %d\n", level);
}

static void px4_artcr_w(address_space *space, offs_t, uint8_t data)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_ARTCR_W);
	px4_state *state = get_state(space->machine);
	if (say)
		logerror("%s: px4_artcr_w (0x%02x)\n", cpu_name(space->machine), data);
	state->artcr = data;
	// With bit 0 clear the line rests at 1. With bit 0 set, bit 3 pulls it to 0, and without bit 3
	// its level is left alone. So 0x08 sends 1, 0x09 sends 0 and 0x01 sends nothing.
	if (!(data & 0x01))
		px4_sio_txd(state, 1);
	else if (data & 0x08)
		px4_sio_txd(state, 0);
	// Bit 4 is a command rather than a setting: each write that has it clears status bits 3 to 5.
	if (data & 0x10)
		state->artsr &= uint8_t(~0x38);
	if (say)
		logerror("px4_rs232c_dtr: %d\n", (data >> 1) & 1);
	if (say)
		logerror("px4_rs232c_rts: %d\n", (data >> 5) & 1);
}

static void px4_serial_tick(running_machine *, void *, int32_t) {}

/* ----- printer, SIO and lamps ----- */

static void px4_centronics_data_w(address_space *space, offs_t, uint8_t data)
{
	// This places the byte on the printer's data lines; the strobe is a separate write, bit 0 of
	// px4_ioctlr_w.
	centronics_data_w(get_state(space->machine)->centronics, 0, data);
}

static void px4_ioctlr_w(address_space *space, offs_t, uint8_t data)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_IOCTLR_W);
	px4_state *state = get_state(space->machine);
	if (say)
		logerror("%s: px4_ioctlr_w (0x%02x)\n", cpu_name(space->machine), data);
	// The strobe line is the inverse of the register bit, so writing 1 pulls it low. The prime
	// line next to it follows its bit directly.
	centronics_strobe_w(state->centronics, !(data & 0x01));
	centronics_prime_w(state->centronics, (data >> 1) & 1);
	const int pout = (data >> 2) & 1;
	if (say)
		logerror("px4_sio_pout: %d\n", pout);
	if (state->sio_device != nullptr)
		tf20_pouts_w(state->sio_device, pout);
	// Bits 4 to 6 light the three lamps: 0x50 turns on led_0 and led_2. The output names have to
	// match the bezel names in px4_layout, or the lamps stay dark on screen.
	output_store_value("led_0", (data >> 4) & 1);
	output_store_value("led_1", (data >> 5) & 1);
	output_store_value("led_2", (data >> 6) & 1);
}

static uint8_t px4_iostr_r(address_space *space, offs_t)
{
	// The answer is kept in a variable because the five traces below share one first-time test.
	const bool say = log_once_first(get_state(space->machine)->said, SAID_IOSTR_R);
	px4_state *state = get_state(space->machine);
	if (say)
		logerror("%s: px4_iostr_r\n", cpu_name(space->machine));
	if (say)
		logerror("px4_sio_pin\n");
	if (say)
		logerror("px4_sio_rxd\n");
	if (say)
		logerror("px4_rs232c_dcd\n");
	if (say)
		logerror("px4_rs232c_cts\n");
	// Bits 4 to 6 read as 1 and bit 7 as 0, whatever is connected.
	uint8_t result = 0x70;
	result |= centronics_busy_r(state->centronics) ? 0x01 : 0;
	// Inverted, unlike busy: an active paper signal clears bit 1.
	result |= centronics_pe_r(state->centronics) ? 0 : 0x02;
	// Without a serial device both input lines read high. An idle printer with its paper signal
	// inactive and no device gives 0x70 + 0x02 + 0x04 + 0x08 = 0x7e.
	result |= (state->sio_device == nullptr || tf20_pins_r(state->sio_device)) ? 0x04 : 0;
	result |= (state->sio_device == nullptr || tf20_rxs_r(state->sio_device)) ? 0x08 : 0;
	return result;
}

/* ----- banking ----- */

static address_space *px4_program(running_machine *machine)
{
	// Banking is triggered by a port write, whose space is the I/O space, so the program space has
	// to be fetched from the CPU.
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

// Read-only ROM through a bank; writes are dropped silently.
static void px4_map_rom(address_space *space, offs_t start, offs_t end, const char *bank, uint8_t *base)
{
	memory_install_bank(space, start, end, 0, 0, bank, nullptr);
	// Removes the write side of the range. A former layout may have mapped RAM here, and writes
	// would otherwise go on changing it behind the ROM.
	memory_unmap_range(space, start, end, 0, 0, 0, 1, 1);
	memory_set_bankptr(space->machine, bank, base);
}

// Reads and writes share one bank, so a single pointer serves both. The base is the memory seen at
// start, not at address 0.
static void px4_map_ram(address_space *space, offs_t start, offs_t end, const char *bank, uint8_t *base)
{
	memory_install_bank(space, start, end, 0, 0, bank, bank);
	memory_set_bankptr(space->machine, bank, base);
}

// Lays a capsule window of 8, 16 or 32 KB so that it ends at 0xdfff, with RAM below it and above
// it. The capsule's last 8 KB appear first in the window and the rest follows.
static void px4_map_capsule(running_machine *machine, offs_t size, const char *region)
{
	address_space *space = px4_program(machine);
	uint8_t *ram = px4_ram(get_state(machine));
	uint8_t *capsule = memory_region_base(machine, region);
	px4_map_ram(space, 0x0000, 0xdfff - size, "bank1", ram);
	// For a 16 KB window, RAM covers 0000-9fff, a000-bfff shows the capsule from offset 0x2000 and
	// c000-dfff shows it from offset 0.
	px4_map_rom(space, 0xe000 - size, 0xffff - size, "bank2", capsule + size - 0x2000);
	// An 8 KB window is complete with the one bank above; its second range would run from 0xe000
	// to 0xdfff and be empty.
	if (size != 0x2000)
		px4_map_rom(space, 0x10000 - size, 0xdfff, "bank3", capsule);
	// The top 8 KB are the same RAM at the same addresses in each layout, so code and stack placed
	// there survive a bank switch.
	px4_map_ram(space, 0xe000, 0xffff, "bank4", ram + 0xe000);
}

// The layout with the OS ROM below 0x8000. Like the other layouts it covers 0000-ffff completely,
// so nothing from the previous one remains, even though the bank names are reused for other
// ranges.
static void px4_map_os(running_machine *machine)
{
	address_space *space = px4_program(machine);
	px4_map_rom(space, 0x0000, 0x7fff, "bank1", memory_region_base(machine, "os"));
	px4_map_ram(space, 0x8000, 0xffff, "bank2", px4_ram(get_state(machine)) + 0x8000);
}

static void px4_bankr_w(address_space *space, offs_t, uint8_t data)
{
	const bool say = log_once_first(get_state(space->machine)->said, SAID_BANKR_W);
	running_machine *machine = space->machine;
	px4_state *state = get_state(machine);
	if (say)
		logerror("%s: px4_bankr_w (0x%02x)\n", cpu_name(machine), data);
	// The value is stored before it is checked, so px4_str_r returns the upper nibble even of a
	// selection that is refused below.
	state->bankr = data;
	const int nibble = data >> 4;
	switch (nibble)
	{
	case 0: px4_map_os(machine); break;
	case 4: px4_map_ram(px4_program(machine), 0x0000, 0xffff, "bank1", px4_ram(state)); break;
	// The two low bits of the nibble give the size: 8 maps 0x2000 bytes, 9 maps 0x4000 and 10 maps
	// 0x8000. Values 12 to 14 do the same for the second socket.
	case 8: case 9: case 10: px4_map_capsule(machine, 0x2000 << (nibble - 8), "capsule1"); break;
	case 12: case 13: case 14: px4_map_capsule(machine, 0x2000 << (nibble - 12), "capsule2"); break;
	// The memory layout in force stays as it was.
	default: logerror("invalid bank switch value: 0x%02x\n", nibble); break;
	}
}

// A capsule longer than its socket's 32 KB is refused.
static int px4_capsule_load(running_device *image)
{
	// The slot's tag doubles as the name of its memory region, so the two have to be spelled the
	// same in the machine configuration and in PX4_COMMON_ROMS.
	const char *tag = dynstr_text(&image->tag);
	uint8_t *region = memory_region_base(image->machine, tag);
	// Clearing comes before the size test, so a refused capsule does not leave the previous one
	// readable, and a short image is followed by zeros.
	std::memset(region, 0, PX4_CAPSULE_SIZE);
	if (image_file_length(image) > PX4_CAPSULE_SIZE)
	{
		logerror("%s: capsule of %llu bytes refused: the socket holds 0x%x\n", tag,
		         static_cast<unsigned long long>(image_file_length(image)), unsigned(PX4_CAPSULE_SIZE));
		image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "Unsupported cartridge size");
		return 1;
	}
	return cartslot_read_image(image, region, PX4_CAPSULE_SIZE, nullptr);
}

// Empties the region instead of changing the layout: the banks may still point into it, and the
// Z80 then reads zeros.
static void px4_capsule_unload(running_device *image)
{
	std::memset(memory_region_base(image->machine, dynstr_text(&image->tag)), 0, PX4_CAPSULE_SIZE);
}

/* ----- RAM disk (PX-4+) ----- */

static void px4_ramdisk_address_w(address_space *space, offs_t offset, uint8_t data)
{
	px4_state *state = get_state(space->machine);
	// Three ports build a 19-bit address from its low, middle and high parts. Writing 0x34, 0x12
	// and 0x01 in that order gives 0x11234; the third port keeps three bits of its data.
	switch (offset)
	{
	case 0: state->ramdisk_address = (state->ramdisk_address & 0xffffff00) | data; break;
	case 1: state->ramdisk_address = (state->ramdisk_address & 0xffff00ff) | uint32_t(data) << 8; break;
	default: state->ramdisk_address = (state->ramdisk_address & 0x0000ffff) | uint32_t(data & 7) << 16; break;
	}
}

// The low byte counts; its carry sets bit 8 and goes no further.
static void px4_ramdisk_advance(px4_state *state)
{
	const uint32_t a = state->ramdisk_address;
	// From 0x12ff the address goes to 0x1300, but from 0x13ff, where bit 8 is already set, it
	// returns to 0x1300. A transfer past such a page needs the address written again.
	state->ramdisk_address = (a & 0xffff00) | ((a & 0xff) + 1);
}

static void px4_ramdisk_data_w(address_space *space, offs_t, uint8_t data)
{
	px4_state *state = get_state(space->machine);
	// The RAM is the lower part of the address range. A write above it is dropped, yet the address
	// still advances, so the firmware's position stays in step.
	if (state->ramdisk_address < PX4_RAMDISK_SIZE)
		state->ramdisk[state->ramdisk_address] = data;
	px4_ramdisk_advance(state);
}

static uint8_t px4_ramdisk_data_r(address_space *space, offs_t)
{
	px4_state *state = get_state(space->machine);
	// Taken before the advance at the end, so the read uses the address as set and the next read
	// gets the following byte.
	const uint32_t a = state->ramdisk_address;
	uint8_t value = 0xff;
	if (a < PX4_RAMDISK_SIZE)
		value = state->ramdisk[a];
	else if (a < 2 * PX4_RAMDISK_SIZE)
		value = memory_region_base(space->machine, "ramdisk")[a - PX4_RAMDISK_SIZE];
	px4_ramdisk_advance(state);
	return value;
}

static uint8_t px4_ramdisk_control_r(address_space *, offs_t)
{
	return 0x7f;
}

// Saves the RAM disk or loads it back. It needs the array that driver_init_px4p allocates, and so
// is attached to the PX-4+ configuration alone.
static void nvram_handler_px4_ramdisk(running_machine *machine, voxa_file *file, int read_or_write)
{
	px4_state *state = get_state(machine);
	// With no file there is nothing to restore, and the disk keeps the zeros it was allocated
	// with.
	if (file == nullptr)
		return;
	if (read_or_write)
	{
		voxa_file_write(file, state->ramdisk, PX4_RAMDISK_SIZE);
		return;
	}
	const uint64_t size = voxa_file_size(file);
	// Tested before reading, so a file of the wrong length leaves the RAM disk untouched.
	if (size != PX4_RAMDISK_SIZE)
	{
		logerror("px4: the RAM-disk NVRAM file holds %llu bytes, not %u: nothing loaded\n",
		         static_cast<unsigned long long>(size), unsigned(PX4_RAMDISK_SIZE));
		return;
	}
	if (voxa_file_read(file, state->ramdisk, PX4_RAMDISK_SIZE) != PX4_RAMDISK_SIZE)
	{
		logerror("px4: the RAM-disk NVRAM file could not be read: cleared\n");
		// A read that stops short may have filled part of the array, so the whole is cleared
		// rather than kept as a mixture.
		std::memset(state->ramdisk, 0, PX4_RAMDISK_SIZE);
	}
}

/* ----- display ----- */

static void palette_init_px4(running_machine *machine, const uint8_t *)
{
	// Entry 0 is the colour of a clear pixel and of the switched-off display, entry 1 that of a
	// set pixel; video_update_px4 writes these indices into the bitmap.
	palette_set_entry_color(machine->palette, 0, 0xff8a9294);
	palette_set_entry_color(machine->palette, 1, 0xff5c5358);
}

// Differs from the PX-4 in the background colour alone.
static void palette_init_px4p(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff959d82);
	palette_set_entry_color(machine->palette, 1, 0xff5c5358);
}

// Draws the 240 by 64 picture straight from RAM, not through the CPU's banks, so it stays the same
// when a ROM is mapped over the buffer's addresses.
static uint32_t video_update_px4(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	const px4_state *state = get_state(screen->machine);
	if (!(state->yoff & 0x80))
	{
		bitmap_fill_rect(bitmap, cliprect, 0);
		return 0;
	}
	// The buffer takes 64 lines of 32 bytes, exactly one 2 KB step. A vadr of 0xe7 selects 0xe000,
	// and the highest start, 0xf800, ends at 0xffff, just inside 64 KB.
	const uint8_t *lcd = druxram_get_ptr(state->ram) + uint32_t(state->vadr & 0xf8) * 256;
	for (int y = 0; y < 64; y++)
	{
		uint16_t *dest = bitmap_addr16(bitmap, (y - state->yoff) & 63, 0);
		const uint8_t *line = lcd + y * 32;
		// Lines are 32 bytes apart, but 30 of those bytes are shown, 240 pixels; the last two are
		// skipped.
		for (int x = 0; x < 30; x++)
		{
			const uint8_t b = line[x];
			// The top bit of a byte is its leftmost pixel.
			for (int bit = 0; bit < 8; bit++)
				*dest++ = uint16_t((b >> (7 - bit)) & 1);
		}
	}
	return 0;
}

// The screen is 60 by 16 units, the same shape as 240 by 64 pixels, which keeps them square. The
// strip to its right holds the lamps driven by px4_ioctlr_w.
static const char px4_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"background\">\n"
	"\t\t<rect><bounds left=\"0\" top=\"0\" right=\"1\" bottom=\"1\" /><color alpha=\"0\" /></rect>\n"
	"\t</element>\n"
	"\t<element name=\"led\" defstate=\"0\">\n"
	"\t\t<rect state=\"0\"><color red=\"0\" green=\"0.2\" blue=\"0\" /></rect>\n"
	"\t\t<rect state=\"1\"><color red=\"0\" green=\"0.8\" blue=\"0\" /></rect>\n"
	"\t</element>\n"
	"\t<view name=\"LCD with square pixels\">\n"
	"\t\t<bezel element=\"background\"><bounds left=\"0\" top=\"0\" right=\"68\" bottom=\"16\" /></bezel>\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"60\" bottom=\"16\" /></screen>\n"
	"\t\t<bezel name=\"led_0\" element=\"led\"><bounds x=\"62\" y=\"1\" width=\"4\" height=\"1\" /></bezel>\n"
	"\t\t<bezel name=\"led_1\" element=\"led\"><bounds x=\"62\" y=\"3\" width=\"4\" height=\"1\" /></bezel>\n"
	"\t\t<bezel name=\"led_2\" element=\"led\"><bounds x=\"62\" y=\"5\" width=\"4\" height=\"1\" /></bezel>\n"
	"\t</view>\n"
	"</voxalayout>\n";

/* ----- start and reset ----- */

void driver_init_px4(running_machine *machine)
{
	// Sets up what both models share. The devices are looked up once here and the handlers use the
	// stored pointers afterwards.
	px4_state *state = get_state(machine);
	// Has to come before the last statement, which takes the RAM's address through this pointer.
	state->ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	state->one_sec_int_enabled = 1;
	state->key_int_enabled = 1;
	// Zero would not do as the empty mark, being the code of F1 (port 0, bit 0), and the first
	// Read Status would report that key.
	state->key_status = 0xff;
	// The timers are allocated but not started; the baud pair waits for px4_ctrl1_w and the tape
	// sampler for px4_ctrl2_w.
	state->receive_timer = timer_alloc(machine, px4_serial_tick, nullptr, __FILE__, __LINE__, "receive_data");
	state->transmit_timer = timer_alloc(machine, px4_serial_tick, nullptr, __FILE__, __LINE__, "transmit_data");
	state->centronics = machine_find_device(machine, "centronics");
	state->ext_cas_timer = timer_alloc(machine, px4_ext_cassette_read, nullptr, __FILE__, __LINE__, "ext_cassette_read");
	state->ext_cas = machine_find_device(machine, "extcas");
	state->ear_last_state = 0;
	state->sio_device = machine_find_device(machine, "floppy");
	cpu_set_irq_ack_callback(machine->firstcpu, px4_irq_ack);
	// The address map names the two banks but gives them no memory. These pointers complete the
	// starting layout, OS ROM below and RAM above, the same one that px4_map_os builds.
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "os"));
	memory_set_bankptr(machine, "bank2", px4_ram(state) + 0x8000);
}

static void driver_init_px4p(running_machine *machine)
{
	driver_init_px4(machine);
	// The array starts as zeros and belongs to the machine's resource pool, so there is no
	// matching free here. The data ports and the NVRAM handler of the PX-4+ depend on it.
	get_state(machine)->ramdisk = resource_pool_alloc_array_clear<uint8_t>(machine, PX4_RAMDISK_SIZE, __FILE__, __LINE__);
}

static void machine_reset_px4(running_machine *machine)
{
	get_state(machine)->artsr = 0x05;
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(px4_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_READ_BANK("bank1")
	AM_RANGE(0x8000, 0xffff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank2")
ADDRESS_MAP_END

static ADDRESS_MAP_START(px4_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x00) AM_READWRITE(px4_icrlc_r, px4_ctrl1_w)
	AM_RANGE(0x01, 0x01) AM_READWRITE(px4_icrhc_r, px4_cmdr_w)
	AM_RANGE(0x02, 0x02) AM_READWRITE(px4_icrlb_r, px4_ctrl2_w)
	AM_RANGE(0x03, 0x03) AM_READ(px4_icrhb_r)
	AM_RANGE(0x04, 0x04) AM_READWRITE(px4_isr_r, px4_ier_w)
	AM_RANGE(0x05, 0x05) AM_READWRITE(px4_str_r, px4_bankr_w)
	AM_RANGE(0x06, 0x06) AM_READWRITE(px4_sior_r, px4_sior_w)
	AM_RANGE(0x07, 0x07) AM_READWRITE(px4_noop_r, px4_noop_w)
	AM_RANGE(0x08, 0x08) AM_WRITE(px4_vadr_w)
	AM_RANGE(0x09, 0x09) AM_WRITE(px4_yoff_w)
	AM_RANGE(0x0a, 0x0a) AM_WRITE(px4_fr_w)
	AM_RANGE(0x0b, 0x0b) AM_WRITE(px4_spur_w)
	AM_RANGE(0x0c, 0x0f) AM_READWRITE(px4_noop_r, px4_noop_w)
	AM_RANGE(0x10, 0x13) AM_READWRITE(px4_ctgif_r, px4_ctgif_w)
	AM_RANGE(0x14, 0x14) AM_READWRITE(px4_artdir_r, px4_artdor_w)
	AM_RANGE(0x15, 0x15) AM_READWRITE(px4_artsr_r, px4_artmr_w)
	AM_RANGE(0x16, 0x16) AM_READWRITE(px4_iostr_r, px4_artcr_w)
	AM_RANGE(0x17, 0x17) AM_WRITE(px4_centronics_data_w)
	AM_RANGE(0x18, 0x18) AM_WRITE(px4_swr_w)
	AM_RANGE(0x19, 0x19) AM_WRITE(px4_ioctlr_w)
	AM_RANGE(0x1a, 0x1f) AM_READWRITE(px4_noop_r, px4_noop_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(px4p_io, ADDRESS_SPACE_IO, 8)
	AM_INCLUDE(px4_io)
	AM_RANGE(0x90, 0x92) AM_WRITE(px4_ramdisk_address_w)
	AM_RANGE(0x93, 0x93) AM_READWRITE(px4_ramdisk_data_r, px4_ramdisk_data_w)
	AM_RANGE(0x94, 0x94) AM_READ(px4_ramdisk_control_r)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define PX4_KEY(mask, name, item, ch) \
	PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) PORT_CHAR(ch) \
	PORT_CHANGED(px4_key_callback, reinterpret_cast<void *>(uintptr_t(PX4_PORT)))
#define PX4_KEY2(mask, name, item, ch, shifted) PX4_KEY(mask, name, item, ch) PORT_CHAR(shifted)
#define PX4_FKEY(mask, name, item) PX4_KEY(mask, name, item, UCHAR_KEY(item))
#define PX4_NONE(mask) PORT_BIT(mask, 0, UNUSED)

// clang-format off
INPUT_PORTS_START(px4)
	PORT_START("dips")
	PORT_DIPNAME(0x0f, 0x0f, "Character set") PORT_DIPLOCATION("DIP:8,7,6,5")
	PORT_DIPSETTING(0x0f, "ASCII")
	PORT_DIPSETTING(0x0e, "France")
	PORT_DIPSETTING(0x0d, "Germany")
	PORT_DIPSETTING(0x0c, "England")
	PORT_DIPSETTING(0x0b, "Denmark")
	PORT_DIPSETTING(0x0a, "Sweden")
	PORT_DIPSETTING(0x09, "Italy")
	PORT_DIPSETTING(0x08, "Spain")
	PORT_DIPSETTING(0x07, DEF_STR(Japan))
	PORT_DIPSETTING(0x06, "Norway")
	PORT_DIPNAME(0x30, 0x30, "LST device") PORT_DIPLOCATION("DIP:4,3")
	PORT_DIPSETTING(0x30, "Centronics printer")
	PORT_DIPSETTING(0x00, "SIO")
	PORT_DIPSETTING(0x10, "Cartridge printer")
	PORT_DIPSETTING(0x20, "RS-232C")
	PORT_DIPNAME(0x40, 0x40, "Not used") PORT_DIPLOCATION("DIP:2")
	PORT_DIPSETTING(0x40, "Enable")
	PORT_DIPSETTING(0x00, "Disable")
	PORT_DIPNAME(0x80, 0x00, "Keyboard type") PORT_DIPLOCATION("DIP:1")
	PORT_DIPSETTING(0x00, "Standard keyboard")
	PORT_DIPSETTING(0x80, "Item keyboard")

#define PX4_PORT 0
	PORT_START("keyboard_0")
	PX4_FKEY(0x00000001, "F1", F1)
	PX4_FKEY(0x00000002, "F2", F2)
	PX4_FKEY(0x00000004, "Help", F3)
	PX4_FKEY(0x00000008, "PF1", F4)
	PX4_FKEY(0x00000010, "PF2", F5)
	PX4_FKEY(0x00000020, "PF3", F6)
	PX4_FKEY(0x00000040, "PF4", F7)
	PX4_FKEY(0x00000080, "PF5", F8)
	PX4_NONE(0x0000ff00)
	PX4_KEY(0x00010000, "Stop", ESC, UCHAR_KEY(ESC))
	PX4_KEY2(0x00020000, "1  !", 1, '1', '!')
	PX4_KEY2(0x00040000, "2  \"", 2, '2', '"')
	PX4_KEY2(0x00080000, "3  #", 3, '3', '#')
	PX4_KEY2(0x00100000, "4  $", 4, '4', '$')
	PX4_KEY2(0x00200000, "5  %", 5, '5', '%')
	PX4_KEY2(0x00400000, "6  &", 6, '6', '&')
	PX4_KEY2(0x00800000, "7  '", 7, '7', '\'')
	PX4_NONE(0xff000000)
#undef PX4_PORT
#define PX4_PORT 1
	PORT_START("keyboard_1")
	PX4_KEY2(0x00000001, "Q", Q, 'q', 'Q')
	PX4_KEY2(0x00000002, "W", W, 'w', 'W')
	PX4_KEY2(0x00000004, "E", E, 'e', 'E')
	PX4_KEY2(0x00000008, "R", R, 'r', 'R')
	PX4_KEY2(0x00000010, "T", T, 't', 'T')
	PX4_KEY2(0x00000020, "Y", Y, 'y', 'Y')
	PX4_KEY2(0x00000040, "U", U, 'u', 'U')
	PX4_KEY2(0x00000080, "I", I, 'i', 'I')
	PX4_NONE(0x0000ff00)
	PX4_KEY2(0x00010000, "D", D, 'd', 'D')
	PX4_KEY2(0x00020000, "F", F, 'f', 'F')
	PX4_KEY2(0x00040000, "G", G, 'g', 'G')
	PX4_KEY2(0x00080000, "H", H, 'h', 'H')
	PX4_KEY2(0x00100000, "J", J, 'j', 'J')
	PX4_KEY2(0x00200000, "K", K, 'k', 'K')
	PX4_KEY2(0x00400000, "L", L, 'l', 'L')
	PX4_KEY2(0x00800000, ";  +", COLON, ';', '+')
	PX4_NONE(0xff000000)
#undef PX4_PORT
#define PX4_PORT 2
	PORT_START("keyboard_2")
	PX4_KEY2(0x00000001, "B", B, 'b', 'B')
	PX4_KEY2(0x00000002, "N", N, 'n', 'N')
	PX4_KEY2(0x00000004, "M", M, 'm', 'M')
	PX4_KEY2(0x00000008, ",  <", COMMA, ',', '<')
	PX4_KEY2(0x00000010, ".  >", STOP, '.', '>')
	PX4_KEY2(0x00000020, "/  ?", SLASH, '/', '?')
	PX4_KEY2(0x00000040, "[  {", F9, '[', '{')
	PX4_KEY2(0x00000080, "]  }", F10, ']', '}')
	PX4_NONE(0x0000ff00)
	PX4_KEY2(0x00010000, "8  (", 8, '8', '(')
	PX4_KEY2(0x00020000, "9  )", 9, '9', ')')
	PX4_KEY2(0x00040000, "0  _", 0, '0', '_')
	PX4_KEY2(0x00080000, "-  =", MINUS, '-', '=')
	PX4_KEY2(0x00100000, "^  ~", EQUALS, '^', '~')
	PX4_FKEY(0x00200000, "Up", UP)
	PX4_KEY(0x00400000, "BS", BACKSPACE, 8)
	PX4_KEY(0x00800000, "Tab", TAB, 9)
	PX4_NONE(0xff000000)
#undef PX4_PORT
#define PX4_PORT 3
	PORT_START("keyboard_3")
	PX4_KEY2(0x00000001, "O", O, 'o', 'O')
	PX4_KEY2(0x00000002, "P", P, 'p', 'P')
	PX4_KEY2(0x00000004, "@  `", OPENBRACE, '@', '`')
	PX4_FKEY(0x00000008, "Left", LEFT)
	PX4_FKEY(0x00000010, "Down", DOWN)
	PX4_FKEY(0x00000020, "Right", RIGHT)
	PX4_KEY2(0x00000040, "A", A, 'a', 'A')
	PX4_KEY2(0x00000080, "S", S, 's', 'S')
	PX4_NONE(0x0000ff00)
	PX4_KEY2(0x00010000, ":  *", QUOTE, ':', '*')
	PX4_KEY(0x00020000, "Return", ENTER, 13)
	PX4_KEY2(0x00040000, "\\  |", BACKSLASH, '\\', '|')
	PX4_KEY(0x00080000, "Space", SPACE, ' ')
	PX4_KEY2(0x00100000, "Z", Z, 'z', 'Z')
	PX4_KEY2(0x00200000, "X", X, 'x', 'X')
	PX4_KEY2(0x00400000, "C", C, 'c', 'C')
	PX4_KEY2(0x00800000, "V", V, 'v', 'V')
	PX4_NONE(0xff000000)
#undef PX4_PORT
#define PX4_PORT 4
	PORT_START("keyboard_4")
	PX4_FKEY(0x00000001, "Insert", INSERT)
	PX4_KEY2(0x00000002, "Delete", DEL, UCHAR_KEY(DEL), 12)
	PX4_NONE(0xfffffffc)
#undef PX4_PORT
#define PX4_PORT 5
	PORT_START("keyboard_5")
	PX4_NONE(0x00000003)
	PX4_KEY(0x00000004, "Ctrl", LCONTROL, UCHAR_SHIFT_2)
	PX4_KEY(0x00000008, "Left Shift", LSHIFT, UCHAR_SHIFT_1)
	PX4_FKEY(0x00000010, "Caps Lock", LALT)
	PX4_FKEY(0x00000020, "Graph", RALT)
	PX4_KEY(0x00000040, "Right Shift", RSHIFT, UCHAR_SHIFT_1)
	PX4_FKEY(0x00000080, "Num", NUMLOCK)
	PX4_NONE(0xffffff00)
#undef PX4_PORT
INPUT_PORTS_END
// clang-format on

#undef PX4_KEY
#undef PX4_KEY2
#undef PX4_FKEY
#undef PX4_NONE

/* ----- machine configurations ----- */

static const cassette_config px4_cassette_config = {
	cassette_default_formats, nullptr, cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_DISABLED)
};

// one wrap of the 16-bit counter
#define PX4_FRC_WRAP_FS (8 * 1000000000000000ULL / 75)   // 65536 / 614400 s

// The counter timer starts after one full wrap, because px4_frc counts from machine time 0 and the
// overflow flag has to fall where the count returns to 0. The PX-4+ includes this configuration,
// so a change here reaches both models.
MCONFIG_START(px4_machine_config)
	MCONFIG_DRIVER_DATA(px4_state::alloc)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, PX4_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, px4_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, px4_io)
	MCONFIG_MACHINE_RESET(machine_reset_px4)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_RATE(72)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(240, 64)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 239, 0, 63)
	MCONFIG_DEFAULT_LAYOUT(px4_layout)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_px4)
	MCONFIG_VIDEO_UPDATE(video_update_px4)

	MCONFIG_TIMER_ADD_PERIODIC("one_sec", px4_one_sec_tick, 1000000000000000ULL)
	MCONFIG_TIMER_START_DELAY(1000000000000000ULL)
	MCONFIG_TIMER_ADD_PERIODIC("frc", px4_frc_tick, PX4_FRC_WRAP_FS)
	MCONFIG_TIMER_START_DELAY(PX4_FRC_WRAP_FS)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64k")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)

	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_CASSETTE_ADD("extcas", px4_cassette_config)

	MCONFIG_CARTSLOT_ADD("capsule1")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(px4_capsule_load)
	MCONFIG_CARTSLOT_UNLOAD(px4_capsule_unload)
	MCONFIG_CARTSLOT_ADD("capsule2")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(px4_capsule_load)
	MCONFIG_CARTSLOT_UNLOAD(px4_capsule_unload)
MCONFIG_END

MCONFIG_START(px4p_machine_config)
	MCONFIG_INCLUDE(px4_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, px4p_io)
	MCONFIG_NVRAM_HANDLER(nvram_handler_px4_ramdisk)
	MCONFIG_PALETTE_INIT(palette_init_px4p)
	MCONFIG_CARTSLOT_ADD("ramdisk")
	MCONFIG_CARTSLOT_NOT_MANDATORY
MCONFIG_END

/* ----- ROM sets ----- */

#define PX4_COMMON_ROMS \
	ROM_REGION(0x1000, "slave", 0) \
	ROM_LOAD("upd7508.bin", 0x0000, 0x1000, NO_DUMP) \
	ROM_REGION(PX4_CAPSULE_SIZE, "capsule1", ROMREGION_ERASE00) \
	ROM_CART_LOAD("capsule1", 0x0000, PX4_CAPSULE_SIZE, ROM_OPTIONAL) \
	ROM_REGION(PX4_CAPSULE_SIZE, "capsule2", ROMREGION_ERASE00) \
	ROM_CART_LOAD("capsule2", 0x0000, PX4_CAPSULE_SIZE, ROM_OPTIONAL)

ROM_START(px4)
	ROM_REGION(0x8000, "os", 0)
	ROM_LOAD("m25122aa_po_px4.10c", 0x0000, 0x8000, CRC(62d60dc6))
	PX4_COMMON_ROMS
ROM_END

ROM_START(px4p)
	ROM_REGION(0x8000, "os", 0)
	ROM_LOAD("b0_pxa.10c", 0x0000, 0x8000, CRC(d74b9ef5))
	PX4_COMMON_ROMS
	ROM_REGION(PX4_RAMDISK_SIZE, "ramdisk", ROMREGION_ERASE00)
	ROM_CART_LOAD("ramdisk", 0x0000, PX4_RAMDISK_SIZE, ROM_MIRROR | ROM_OPTIONAL)
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_px4, driver_px4p;
// A const object is private to its source file in C++ unless declared extern beforehand, which is
// why the declaration precedes these records.
const game_driver driver_px4 = { "src/drux/drivers/px4.cpp", "0", "px4", "PX-4", "1985", "Epson",
	                             px4_machine_config, INPUT_PORTS_NAME(px4), driver_init_px4, ROM_NAME(px4), nullptr,
	                             GAME_NO_SOUND };
// Names px4 as its parent and shares its input ports, but needs its own init function: the extra
// ports of px4p_io use the RAM disk allocated there.
const game_driver driver_px4p = { "src/drux/drivers/px4.cpp", "px4", "px4p", "PX-4+", "1985", "Epson",
	                              px4p_machine_config, INPUT_PORTS_NAME(px4), driver_init_px4p, ROM_NAME(px4p), nullptr,
	                              GAME_NO_SOUND };
