// tx0.cpp - the TX-0's I/O: the point display, the typewriter printer and
// keyboard, the paper-tape reader and punch, the console keys and toggle
// switches, and the timers that complete each I/O command.
//
// Media: the reader reads one byte a line from its tape; a line with bit
// 0x40 set is a data line, others (leader, blank tape) pass by. The punch
// writes one byte per command, the typewriter log one byte per printed code.
// A tape that ends leaves the read command waiting, as a reader without
// tape does: the CPU stays in I/O halt until the operator resets it.
#include "drux/drivers/tx0.h"

#include "drux/image.h"
#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/video/crt.h"

#include <cstring>

namespace {

// Each I/O routine starts a command and the CPU waits until io_complete sets TX0_IO_COMPLETE.
// Display, printer and punch do their work at once and let a one-shot timer report the end, while
// the reader fetches its tape line by line from its own timer. Data passes through the AC
// register, and typed keys arrive in LR. Once per frame the vertical blank routine polls either
// the console or the typewriter. The timers must exist before a command runs, because a null timer
// is silently ignored and its command would not complete.
constexpr uint32_t WORD = 0x3ffff;

// I/O completion delays
constexpr attotime READER_LINE = attotime_make(0, 2500 * (ATTOSECONDS_PER_SECOND / 1000000));
// The delays are 2.5 ms per tape line, 50 microseconds per point, 100 ms per typed character and
// 15.8 ms per punched line.
constexpr attotime DISPLAY_TIME = attotime_make(0, 50 * (ATTOSECONDS_PER_SECOND / 1000000));
constexpr attotime PRINT_TIME = attotime_make(0, 100 * (ATTOSECONDS_PER_SECOND / 1000));
constexpr attotime PUNCH_TIME = attotime_make(0, 15800 * (ATTOSECONDS_PER_SECOND / 1000000));

uint32_t reg(running_device *cpu, int n) { return uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + n)); }
void set_reg(running_device *cpu, int n, uint32_t v) { cpu_write_register(cpu, CPUINFO_REGISTER + n, v); }
void io_complete(running_device *cpu) { set_reg(cpu, TX0_IO_COMPLETE, 1); }

running_device *maincpu(running_machine *machine) { return machine_find_device(machine, "maincpu"); }

running_device *mounted(running_machine *machine, const char *tag)
{
	running_device *image = machine_find_device(machine, tag);
	return image != nullptr && image_is_mounted(image) ? image : nullptr;
}

void arm(emu_timer *timer, attotime duration)
{
	if (timer != nullptr)
		timer_arm_once(timer, duration, 0);
}

void disable(emu_timer *timer)
{
	if (timer != nullptr)
		timer_set_enabled(timer, 0);
}

// The 6-bit typewriter and punch code in AC bits 15, 12, 9, 6, 3, 0.
int ac_code(running_device *cpu)
{
	const uint32_t ac = reg(cpu, TX0_AC);
	return int(((ac >> 15) & 1) | ((ac >> 11) & 2) | ((ac >> 7) & 4) | ((ac >> 3) & 8) | ((ac << 1) & 16) |
	           ((ac << 5) & 32));
}

/* ----- the paper-tape reader ----- */

void start_read(running_device *cpu, int line_count)
{
	tx0_driver_state *state = tx0_get_state(cpu->machine);
	state->reader_active = 1;
	state->reader_line_count = line_count;
	if (state->reader_motor_on)
		arm(state->reader_timer, READER_LINE);
	else
		disable(state->reader_timer);
}

void reader_callback(running_machine *machine, void *, int32_t)
{
	tx0_driver_state *state = tx0_get_state(machine);
	if (!state->reader_active)
		return;
	running_device *tape = mounted(machine, "reader");
	uint8_t line = 0;
	if (tape == nullptr || image_file_read(tape, &line, 1) != 1)
	{
		// no tape, or its end: the request stays pending
		state->reader_motor_on = 0;
		disable(state->reader_timer);
		return;
	}
	if (line & 0x40)
	{
		running_device *cpu = maincpu(machine);
		const uint32_t ac = reg(cpu, TX0_AC);
		const uint32_t merged = ((ac >> 1) | ((ac & 1) << 17)) | (uint32_t(line & 0x01) << 17) |
		                        (uint32_t(line & 0x02) << 13) | (uint32_t(line & 0x04) << 9) |
		                        (uint32_t(line & 0x08) << 5) | (uint32_t(line & 0x10) << 1) |
		                        (uint32_t(line & 0x20) >> 3);
		set_reg(cpu, TX0_AC, merged & WORD);
		state->reader_line_count = (state->reader_line_count + 1) & 3;
		if (state->reader_line_count == 0)
		{
			state->reader_active = 0;
			io_complete(cpu);
		}
	}
	// Reached for lines without bit 0x40 too, which are passed over without being counted.
	if (state->reader_motor_on && state->reader_active)
		arm(state->reader_timer, READER_LINE);
}

// A new tape starts the motor; a read left waiting goes on with it.
int reader_load(running_device *image)
{
	tx0_driver_state *state = tx0_get_state(image->machine);
	state->reader_motor_on = 1;
	if (state->reader_active)
		arm(state->reader_timer, READER_LINE);
	return 0;
}

/* ----- the I/O routines ----- */

void io_done_callback(running_machine *machine, void *, int32_t) { io_complete(maincpu(machine)); }

// Completes immediately, since a CPU left waiting for a tape unit would stay halted.
void tx0_tape_copy(running_device *cpu)
{
	// no magnetic tape unit is attached
	io_complete(cpu);
}

void tx0_read_one_line(running_device *cpu) { start_read(cpu, 3); }
void tx0_read_three_lines(running_device *cpu) { start_read(cpu, 1); }

// The upper nine AC bits are x and the lower nine y. The scaling stretches 0-511 to 0-512, so that
// 511 lands on the far edge.
void tx0_display_point(running_device *cpu)
{
	const uint32_t ac = reg(cpu, TX0_AC);
	const int x = int(ac >> 9), y = int(ac & 0x1ff);
	crt_plot_point(x * 512 / 511, y * 512 / 511);
	arm(tx0_get_state(cpu->machine)->display_timer, DISPLAY_TIME);
}

// The log receives the raw 6-bit code, not ASCII. Without a mounted log the character is still
// drawn and the command still completes.
void tx0_print_char(running_device *cpu)
{
	running_machine *machine = cpu->machine;
	const int code = ac_code(cpu);
	tx0_typewriter_drawchar(machine, code);
	if (running_device *log = mounted(machine, "typewriter"))
	{
		const uint8_t byte = uint8_t(code);
		image_file_write(log, &byte, 1);
	}
	arm(tx0_get_state(machine)->print_timer, PRINT_TIME);
}

// extra supplies the seventh hole. That hole is the 0x40 which reader_callback requires of a data
// line, so tapes made by tx0_punch_7 can be read back, while lines from tx0_punch_6 pass by as
// blank.
void punch(running_device *cpu, uint8_t extra)
{
	running_machine *machine = cpu->machine;
	const uint8_t byte = uint8_t(ac_code(cpu) | extra);
	if (running_device *tape = mounted(machine, "punch"))
		image_file_write(tape, &byte, 1);
	arm(tx0_get_state(machine)->punch_timer, PUNCH_TIME);
}

void tx0_punch_6(running_device *cpu) { punch(cpu, 0); }
void tx0_punch_7(running_device *cpu) { punch(cpu, 0x40); }

void tx0_tape_select(running_device *cpu)
{
	// no magnetic tape unit is attached
	io_complete(cpu);
}

// Drops the commands in progress. The timers are stopped so that an old one cannot signal
// completion to a command started after the reset. The motor flag is kept, so a loaded tape can go
// on being read.
void tx0_io_reset(running_device *cpu)
{
	tx0_driver_state *state = tx0_get_state(cpu->machine);
	state->reader_active = 0;
	state->reader_line_count = 0;
	disable(state->reader_timer);
	disable(state->punch_timer);
	disable(state->print_timer);
	disable(state->display_timer);
}

// Runs at machine exit. With the pointers null, later calls of arm and disable do nothing.
void tx0_forget_timers(running_machine *machine)
{
	tx0_driver_state *state = tx0_get_state(machine);
	state->reader_timer = state->punch_timer = state->print_timer = state->display_timer = nullptr;
}

/* ----- the console and the keyboard ----- */

void console_keys(running_device *cpu, tx0_driver_state *state, uint32_t keys)
{
	running_machine *machine = cpu->machine;
	// Only keys that went down since the last frame act, so holding a toggle key flips its
	// register once.
	const uint32_t pressed = keys & ~state->old_control_keys;
	if (pressed & 0x0002)
		set_reg(cpu, TX0_STOP_CYC0, !reg(cpu, TX0_STOP_CYC0));
	if (pressed & 0x0004)
		set_reg(cpu, TX0_STOP_CYC1, !reg(cpu, TX0_STOP_CYC1));
	if (pressed & 0x0008)
		set_reg(cpu, TX0_GBL_CM_SEL, !reg(cpu, TX0_GBL_CM_SEL));
	if (pressed & 0x0010)
	{
		set_reg(cpu, TX0_RUN, 0);
		set_reg(cpu, TX0_RIM, 0);
	}
	if (pressed & 0x0020)
	{
		set_reg(cpu, TX0_RUN, 1);
		set_reg(cpu, TX0_RIM, 0);
	}
	if (pressed & 0x0040)
	{
		set_reg(cpu, TX0_RESET, 1);
		set_reg(cpu, TX0_RUN, 0);
		set_reg(cpu, TX0_RIM, 1);
	}
	// The index runs round 0-17: 0 is TBR, 1 is TAC and 2-17 are the registers from TX0_TSS00 on.
	// It is moved before the select keys and switches are handled, so those already use the new
	// position.
	if (pressed & 0x1000)
		state->tsr_index = state->tsr_index == 17 ? 0 : state->tsr_index + 1;
	if (pressed & 0x2000)
		state->tsr_index = state->tsr_index == 0 ? 17 : state->tsr_index - 1;
	if (state->tsr_index >= 2)
	{
		// The two select registers hold one bit per TSS register, hence the offset of 2: index 5
		// flips bit 3. TBR and TAC have no such bit.
		const uint32_t bit = 1u << (state->tsr_index - 2);
		if (pressed & 0x4000)
			set_reg(cpu, TX0_CM_SEL, reg(cpu, TX0_CM_SEL) ^ bit);
		if (pressed & 0x8000)
			set_reg(cpu, TX0_LR_SEL, reg(cpu, TX0_LR_SEL) ^ bit);
	}
	state->old_control_keys = keys;

	const uint32_t switches = (input_port_read(machine, "MSW") << 16) | input_port_read(machine, "LSW");
	const uint32_t flipped = switches & ~state->old_switch_keys;
	if (flipped != 0)
	{
		const int r = state->tsr_index == 0 ? TX0_TBR : state->tsr_index == 1 ? TX0_TAC : TX0_TSS00 + state->tsr_index - 2;
		// A switch going on inverts its bit in the register under the index; switching it off
		// changes nothing.
		set_reg(cpu, r, reg(cpu, r) ^ flipped);
	}
	state->old_switch_keys = switches;
}

// Takes one new key per frame, the lowest bit of the first port that has one; bit 5 of TWR2 is
// code 37. Other keys pressed in the same frame are stored as old below and give no character. The
// zero test must come first, as __builtin_ctz is undefined for 0.
void typewriter_keys(running_device *cpu, tx0_driver_state *state)
{
	static const char *const ports[4] = { "TWR0", "TWR1", "TWR2", "TWR3" };
	uint32_t keys[4];
	for (int n = 0; n < 4; n++)
		keys[n] = input_port_read(cpu->machine, ports[n]);
	for (int n = 0; n < 4; n++)
	{
		const uint32_t pressed = keys[n] & ~state->old_typewriter_keys[n] & 0xffff;
		if (pressed == 0)
			continue;
		const int code = 16 * n + __builtin_ctz(pressed);
		// Bit 17 is set with every code, so even the key with code 0 leaves LR nonzero. The former
		// contents of LR are replaced.
		const uint32_t lr = 0x20000 | ((code & 32) << 10) | ((code & 16) << 8) | ((code & 8) << 6) |
		                    ((code & 4) << 4) | ((code & 2) << 2) | ((code & 1) << 1);
		set_reg(cpu, TX0_LR, lr);
		tx0_typewriter_drawchar(cpu->machine, code);
		break;
	}
	std::memcpy(state->old_typewriter_keys, keys, sizeof(keys));
}

// Answers for the three devices whatever their own functions do not handle. A query unknown here
// too leaves info as it was. The unary plus turns each empty lambda into a function pointer, which
// the cast needs.
void tape_common_info(uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case IMAGE_INFO_TYPE:                 info->i = IO_PUNCHTAPE; break;
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 4; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(+[](running_device *) {}); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(+[](running_device *) {}); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Punched tape"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/tx0.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:      std::strcpy(info->s, "tap"); break;
	}
}

} // anonymous namespace

// The entries are matched by position, so their order must follow the members of tx0_config.
const tx0_config tx0_io_config = { { tx0_tape_copy, tx0_read_one_line, tx0_display_point, tx0_read_three_lines,
	                                 tx0_print_char, nullptr, tx0_punch_6, tx0_punch_7, tx0_tape_select,
	                                 tx0_io_reset } };

void tx0_machine_start(running_machine *machine)
{
	tx0_driver_state *state = tx0_get_state(machine);
	// The reader has a callback of its own because it must fetch data when its time is up; the
	// other three only report completion.
	state->reader_timer = timer_alloc(machine, reader_callback, nullptr, __FILE__, __LINE__, "reader_callback");
	state->punch_timer = timer_alloc(machine, io_done_callback, nullptr, __FILE__, __LINE__, "puncher_callback");
	state->print_timer = timer_alloc(machine, io_done_callback, nullptr, __FILE__, __LINE__, "prt_callback");
	state->display_timer = timer_alloc(machine, io_done_callback, nullptr, __FILE__, __LINE__, "dis_callback");
	add_exit_callback(machine, tx0_forget_timers);
}

void tx0_machine_reset(running_machine *machine)
{
	tx0_driver_state *state = tx0_get_state(machine);
	state->reader_active = 0;
	state->reader_line_count = 0;
	// a tape in the reader is read in, as after the console's read-in key
	if (mounted(machine, "reader") != nullptr)
		set_reg(maincpu(machine), TX0_RIM, 1);
}

void tx0_vblank_interrupt(running_device *cpu)
{
	running_machine *machine = cpu->machine;
	tx0_driver_state *state = tx0_get_state(machine);
	const uint32_t keys = input_port_read(machine, "CSW");
	if (keys & 0x0001)
		console_keys(cpu, state, keys);
	else
	{
		// Forgetting the old keys when the console is left makes keys still held on return count
		// as newly pressed.
		state->old_control_keys = 0;
		state->old_switch_keys = 0;
		typewriter_keys(cpu, state);
	}
}

void tx0_reader_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case IMAGE_INFO_READABLE:  info->i = 1; break;
		case IMAGE_INFO_WRITEABLE: info->i = 0; break;
		case IMAGE_INFO_CREATABLE: info->i = 0; break;
		case IMAGE_INFO_LOAD:      info->f = reinterpret_cast<genf>(reader_load); break;
		case DEVICE_INFO_NAME:     std::strcpy(info->s, "TX-0 Tape Reader"); break;
		default:                   tape_common_info(state, info); break;
	}
}

void tx0_punch_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case IMAGE_INFO_READABLE:  info->i = 0; break;
		case IMAGE_INFO_WRITEABLE: info->i = 1; break;
		case IMAGE_INFO_CREATABLE: info->i = 1; break;
		case DEVICE_INFO_NAME:     std::strcpy(info->s, "TX-0 Tape Puncher"); break;
		default:                   tape_common_info(state, info); break;
	}
}

// Type, family and extension are answered here, before the fallback would describe the device as a
// punched tape.
void tx0_typewriter_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case IMAGE_INFO_TYPE:                 info->i = IO_PRINTER; break;
		case IMAGE_INFO_READABLE:             info->i = 0; break;
		case IMAGE_INFO_WRITEABLE:            info->i = 1; break;
		case IMAGE_INFO_CREATABLE:            info->i = 1; break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "TX-0 Typewriter Output"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Typewriter"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:      std::strcpy(info->s, "typ"); break;
		default:                              tape_common_info(state, info); break;
	}
}
