// pdp1.cpp - the PDP-1's in-out devices and operator console.
//
// The core calls the IOT handlers; each answers through IO and, when the
// operation takes time, a one-shot timer that sets the status bit back and
// pulses I/O complete. Media: the tape reader reads its image a byte at a
// time (its motor runs while a tape is mounted), the punch and the
// typewriter write one byte a character, the drum file holds 22 fields of
// 4096 words, three bytes a word (bits 23-16 first).
#include "drux/drivers/pdp1.h"

#include "drux/image.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdio>
#include <cstring>

namespace {

// Bits of io_status as iot_status hands them to the program. Pen, reader and typewriter input are
// set when something has arrived; typewriter output and punch are set when the device can take the
// next character.
constexpr uint32_t STATUS_PEN = 0x20000, STATUS_READER = 0x10000, STATUS_TYO = 0x08000, STATUS_TYI = 0x04000,
                   STATUS_PUNCH = 0x02000;

// An attosecond is 1e-18 s, hence 1e12 to the microsecond. The seconds part is fixed at 0, so this
// is for delays below one second; the longest used here is the typewriter's 205 ms.
constexpr attotime usec(double us) { return attotime_make(0, attoseconds_t(us * 1e12)); }
constexpr double WORD_TIME = 8.5;                     // drum, microseconds
constexpr double REVOLUTION = 4096 * WORD_TIME;       // 34,816
// Fields are numbered from 1 to 22 in the program's words, and iot_dcc skips the transfer for a
// number outside that range, such as 0.
constexpr int DRUM_FIELDS = 22;

struct tape_reader_t
{
	running_device *image;
	// 1 while there is tape to read. Loading sets it; unloading or reaching the end of the tape
	// clears it.
	int motor;
	uint32_t buffer;
	// clutch is 1 while a request is open. count is the line of the word expected next, 3 being
	// the last and 0 meaning no request. pulse selects how the finished word is handed over.
	int clutch, count, binary, pulse;
	emu_timer *timer;
} tape_reader;

struct tape_puncher_t
{
	running_device *image;
	emu_timer *timer;
} tape_puncher;

// input_buffer keeps the last key's code after it has been read; whether it is new is told by
// STATUS_TYI, not by its value.
struct typewriter_t
{
	running_device *image;
	int input_buffer;
	emu_timer *timer;
} typewriter;

emu_timer *dpy_timer;

// Neither timer does any work when it fires. The drum's position is computed from the time elapsed
// on rotation_timer, and the wait for the start address from the time remaining on il_timer.
struct parallel_drum_t
{
	running_device *image;
	int write_field, read_field;
	uint32_t start_address, word_count, memory_address;
	int brk;
	emu_timer *rotation_timer, *il_timer;
} parallel_drum;

uint32_t io_status;
pdp1_lightpen lightpen;

// Port values from the previous console call. A bit set now and clear here is a fresh press;
// without this a held key would act again at each call.
struct
{
	uint32_t csw, tw, ta, twr[4], pen;
} old;

running_device *maincpu(running_machine *machine) { return machine_find_device(machine, "maincpu"); }

void io_complete(running_machine *machine)
{
	cpu_write_register(maincpu(machine), CPUINFO_REGISTER + PDP1_IO_COMPLETE, 1);
}

inline bool mounted(running_device *image) { return image != nullptr && image_is_mounted(image); }

/* ----- tape reader ----- */

void reader_arm()
{
	// One tape line each 2.5 ms, and only while there is both a tape and a request. Called after
	// anything that changes either, so the else branch is also how the timer stops once a word is
	// complete.
	if (tape_reader.motor && tape_reader.clutch)
		timer_arm_once(tape_reader.timer, usec(2500), 0);
	else
		timer_set_enabled(tape_reader.timer, 0);
}

void reader_start(int binary, int pulse)
{
	// A new request discards a half-assembled word. With no tape mounted the request is still
	// recorded and waits for reader_load to start the timer.
	tape_reader.buffer = 0;
	tape_reader.clutch = 1;
	// A binary word takes three lines, counted 1, 2, 3. An alphanumeric read starts at 3, so its
	// single line is already the last.
	tape_reader.count = binary ? 1 : 3;
	tape_reader.binary = binary;
	tape_reader.pulse = pulse;
	reader_arm();
}

TIMER_CALLBACK(reader_callback)
{
	(void)ptr;
	(void)param;
	if (tape_reader.count != 0)
	{
		uint8_t data = 0;
		if (!mounted(tape_reader.image) || image_file_read(tape_reader.image, &data, 1) != 1)
		{
			// the end of the tape: the request stays pending
			tape_reader.motor = 0;
			// clutch and count are kept, so the word goes on from the same line when another tape
			// is loaded.
			timer_set_enabled(tape_reader.timer, 0);
			return;
		}
		// In binary mode a line without the eighth hole is skipped: it takes its 2.5 ms but does
		// not advance count. Alphanumeric mode takes each line with all eight bits.
		if (!tape_reader.binary || (data & 0x80))
		{
			tape_reader.buffer |= tape_reader.binary ? (data & 077u) : data;
			bool complete = tape_reader.count == 3;
			if (!complete)
			{
				tape_reader.buffer <<= 6;
				tape_reader.count = (tape_reader.count + 1) & 3;
				complete = tape_reader.count == 0;
			}
			if (complete)
			{
				tape_reader.count = 0;
				tape_reader.clutch = 0;
				// With a completion pulse requested the word goes straight to IO. Otherwise only
				// the status bit is raised, and the program fetches the word later through
				// iot_rrb.
				if (tape_reader.pulse)
				{
					// IO is loaded before the pulse, so the word is in place when the program is
					// told that it is complete.
					cpu_write_register(maincpu(machine), CPUINFO_REGISTER + PDP1_IO, tape_reader.buffer);
					io_complete(machine);
				}
				else
					io_status |= STATUS_READER;
			}
		}
	}
	// After the last line the clutch is off, so this stops the timer; otherwise it schedules the
	// next line.
	reader_arm();
}

void iot_rpa(running_device *, int, int completion, uint32_t, uint32_t &, uint32_t) { reader_start(0, completion); }
void iot_rpb(running_device *, int, int completion, uint32_t, uint32_t &, uint32_t) { reader_start(1, completion); }
// The hook for the core's own reads: binary, with the pulse forced on so that the word lands in IO
// with no further instruction.
void read_binary_word(running_device *) { reader_start(1, 1); }

void iot_rrb(running_device *, int, int, uint32_t, uint32_t &io, uint32_t)
{
	// Taking the word lowers the reader's status bit. The buffer itself is kept, so a second read
	// gives the same word until a new request clears it.
	io = tape_reader.buffer & 0777777;
	io_status &= ~STATUS_READER;
}

void iot_status(running_device *, int, int, uint32_t, uint32_t &io, uint32_t) { io = io_status; }

/* ----- tape punch ----- */

TIMER_CALLBACK(puncher_callback)
{
	(void)ptr;
	// param carries the completion flag given to punch(), so the status bit returns in any case
	// but the pulse comes only when asked for.
	io_status |= STATUS_PUNCH;
	if (param != 0)
		io_complete(machine);
}

void punch(uint8_t c, int completion)
{
	// The byte is written at once and only the busy time is simulated. Without a tape mounted the
	// character is dropped, but the timing and status seen by the program stay the same.
	if (mounted(tape_puncher.image))
		image_file_write(tape_puncher.image, &c, 1);
	io_status &= ~STATUS_PUNCH;
	timer_arm_once(tape_puncher.timer, usec(15800), completion);
}

void iot_ppa(running_device *, int, int completion, uint32_t, uint32_t &io, uint32_t) { punch(uint8_t(io), completion); }
void iot_ppb(running_device *, int, int completion, uint32_t, uint32_t &io, uint32_t)
{
	// Punches the top six bits of IO with the eighth hole set, the mark the reader's binary mode
	// looks for. IO 0123456 punches 012 | 0200 = 0212.
	punch(uint8_t((io >> 12) | 0x80), completion);
}

/* ----- typewriter ----- */

TIMER_CALLBACK(tyo_callback)
{
	(void)ptr;
	io_status |= STATUS_TYO;
	if (param != 0)
		io_complete(machine);
}

void iot_tyo(running_device *device, int, int completion, uint32_t, uint32_t &io, uint32_t)
{
	// Only the low six bits of IO name the character; the rest are ignored.
	const int c = int(io & 077);
	pdp1_typewriter_print(device->machine, c);
	if (mounted(typewriter.image))
	{
		const uint8_t byte = uint8_t(c);
		image_file_write(typewriter.image, &byte, 1);
	}
	io_status &= ~STATUS_TYO;
	// Four codes take 175 ms and 077 takes 205 ms, against 105 ms for the others. Output stays
	// busy for that time, until tyo_callback raises the status bit again.
	const int ms = (c == 034 || c == 035 || c == 072 || c == 074) ? 175 : c == 077 ? 205 : 105;
	timer_arm_once(typewriter.timer, usec(ms * 1000.0), completion);
}

void iot_tyi(running_device *, int, int, uint32_t, uint32_t &io, uint32_t)
{
	// Replaces IO with the last key's code. Bit 0100, just above the six-bit code, marks a code
	// already read: after key 012 the first call gives 012 and the next 0112.
	io = uint32_t(typewriter.input_buffer);
	if (io_status & STATUS_TYI)
		io_status &= ~STATUS_TYI;
	else
		io |= 0100;
}

/* ----- display and light pen ----- */

TIMER_CALLBACK(dpy_callback)
{
	(void)ptr;
	(void)param;
	io_complete(machine);
}

void iot_dpy(running_device *device, int, int completion, uint32_t, uint32_t &io, uint32_t ac)
{
	// Coordinates are signed 18-bit numbers with 0 at the centre. Adding 0400000 makes them
	// unsigned, and the shift keeps the top ten bits: 0 becomes 512, 0377777 becomes 1023 and
	// 0400000 becomes 0.
	const int x = int(((ac + 0400000) & 0777777) >> 8), y = int(((io + 0400000) & 0777777) >> 8);
	pdp1_plot(x, y);
	// Cleared for each point, so the bit tells only whether the latest point was under the pen.
	io_status &= ~STATUS_PEN;
	if (lightpen.down)
	{
		const int dx = x - lightpen.x, dy = y - lightpen.y;
		// Compares squares to avoid a root. The test is strict: with radius 10 a point 9 away is
		// seen and one 10 away is not, and radius 0 sees nothing.
		if (dx * dx + dy * dy < lightpen.radius * lightpen.radius)
		{
			io_status |= STATUS_PEN;
			// The hit is also raised as a program flag, so a program can notice it without reading
			// the status word.
			cpu_write_register(device, CPUINFO_REGISTER + PDP1_PF3, 1);
		}
	}
	// The point is already plotted; the 50 microseconds delay only the completion pulse, and no
	// timer runs when none was requested.
	if (completion)
		timer_arm_once(dpy_timer, usec(50), 0);
}

/* ----- Spacewar control boxes ----- */

void iot_spacewar(running_device *device, int, int, uint32_t, uint32_t &io, uint32_t)
{
	const uint32_t v = input_port_read(device->machine, "SPACEWAR");
	// One box uses the low four bits of IO, the other the top four. Keys 0x100 and 0x200 each
	// press two controls at once: 0x0000c is the 0x00008 and 0x00004 of two other keys combined.
	static const struct { uint32_t key, bits; } boxes[] = {
		{ 0x001, 0x00004 }, { 0x002, 0x00008 }, { 0x004, 0x00002 }, { 0x008, 0x00001 }, { 0x100, 0x0000c },
		{ 0x010, 0x10000 }, { 0x020, 0x20000 }, { 0x040, 0x08000 }, { 0x080, 0x04000 }, { 0x200, 0x30000 },
	};
	io = 0;
	for (const auto &b : boxes)
		if (v & b.key)
			io |= b.bits;
}

/* ----- parallel drum ----- */

attotime drum_elapsed() { return timer_elapsed(parallel_drum.rotation_timer); }

void drum_set_start(uint32_t address)
{
	parallel_drum.start_address = address;
	const attotime elapsed = drum_elapsed();
	// The address has been stored by now, so a later transfer still starts at the right word, only
	// without a rotational wait.
	if (attotime_is_never(elapsed))
		return;
	// Time until the address comes round. Address 100 passes 850 microseconds into a turn; at 1000
	// the difference is -150, so it is next reached 34,666 later.
	double phase = WORD_TIME * address - attotime_to_double(elapsed) * 1e6;
	if (phase < 0)
		phase += REVOLUTION;
	// Repeats each revolution, so the remaining time gives the next pass however long the program
	// waits before starting the transfer.
	timer_arm(parallel_drum.il_timer, usec(phase), 0, usec(REVOLUTION));
}

void iot_dia(running_device *, int code, int, uint32_t, uint32_t &io, uint32_t)
{
	// Bits 16-12 of IO are the field, bits 11-0 the address: 030100 selects field 3, address 0100.
	parallel_drum.write_field = int((io >> 12) & 037);
	drum_set_start(io & 07777);
	parallel_drum.brk = code == 062 ? 1 : 0;
}

uint32_t drum_read(int field, uint32_t address)
{
	// Field 2, address 5 is word 4096 + 5, at byte offset 12303.
	uint8_t b[3];
	if (!mounted(parallel_drum.image) ||
	    image_file_seek(parallel_drum.image, int64_t((field - 1) * 4096 + int(address)) * 3, SEEK_SET) != 0 ||
	    image_file_read(parallel_drum.image, b, 3) != 3)
		return 0;   // past the end of a short file: zeros
	// The first byte carries only the top two bits of the 18-bit word; the mask drops whatever
	// else it holds.
	return ((uint32_t(b[0]) << 16) | (uint32_t(b[1]) << 8) | b[2]) & 0777777;
}

void drum_write(int field, uint32_t address, uint32_t word)
{
	if (!mounted(parallel_drum.image))
		return;
	// Must stay in step with the byte order and offset that drum_read uses.
	const uint8_t b[3] = { uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word) };
	if (image_file_seek(parallel_drum.image, int64_t((field - 1) * 4096 + int(address)) * 3, SEEK_SET) == 0)
		image_file_write(parallel_drum.image, b, 3);
}

// Moves the whole block at once, then charges the processor for the time the drum would have
// needed, so no other code sees a transfer half done.
void iot_dcc(running_device *device, int, int, uint32_t, uint32_t &io, uint32_t ac)
{
	address_space *program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	parallel_drum.brk = 0;
	// Stored negated and counted up to zero: 3 words start at 07775. A count of 0 stays 0 and is
	// tested only after the first increment, so it moves a full 4096 words.
	parallel_drum.word_count = (0 - (io & 07777)) & 07777;
	parallel_drum.read_field = int((io >> 12) & 037);
	parallel_drum.memory_address = ac & 0xffff;
	attotime left = timer_remaining(parallel_drum.il_timer);
	// a start address never set: the transfer's own words only
	double delay = attotime_is_never(left) ? 0.0 : attotime_to_double(left) * 1e6;
	uint32_t d = parallel_drum.start_address;
	const bool write = parallel_drum.write_field >= 1 && parallel_drum.write_field <= DRUM_FIELDS;
	const bool read = parallel_drum.read_field >= 1 && parallel_drum.read_field <= DRUM_FIELDS;
	for (;;)
	{
		// The core addresses memory in words, the memory system in bytes, with four bytes to a
		// word.
		const offs_t at = offs_t(parallel_drum.memory_address) << 2;
		// Writing comes before reading so that, with both fields selected, the old memory word
		// reaches the drum before the drum's word replaces it. One pass thus swaps a block.
		if (write)
			drum_write(parallel_drum.write_field, d, memory_read_dword_32be(program, at));
		if (read)
			memory_write_dword_32be(program, at, drum_read(parallel_drum.read_field, d));
		parallel_drum.word_count = (parallel_drum.word_count + 1) & 07777;
		// Memory addresses wrap at 64K words, while the drum address below wraps inside its
		// 4096-word field and does not run on into the next.
		parallel_drum.memory_address = (parallel_drum.memory_address + 1) & 0xffff;
		if (parallel_drum.word_count == 0)
			break;
		// Added only between words: three words cost the rotational wait plus 17 microseconds.
		delay += WORD_TIME;
		d = (d + 1) & 07777;
	}
	cpu_consume_cycles(device, int32_t(delay));   // one cycle a microsecond
	const uint32_t pc = uint32_t(device_get_info_int(device, CPUINFO_REGISTER + PDP1_PC));
	// Steps PC past one word. Only the low 12 bits count, so 0x1fff becomes 0x1000 and the top
	// four bits are kept.
	cpu_write_register(device, CPUINFO_REGISTER + PDP1_PC, (pc & 0xf000) | ((pc + 1) & 0x0fff));
}

void iot_dra(running_device *, int, int, uint32_t, uint32_t &io, uint32_t)
{
	// 117647 is the number of 8.5-microsecond words passing in a second. At 1000 microseconds into
	// the turn the result is 117; the mask keeps it within a field.
	const double words = attotime_to_double(drum_elapsed()) * 117647.0;
	io = uint32_t(uint64_t(words)) & 07777;
}

// Needed only because a timer takes a callback; the drum code reads the timers' clocks instead.
TIMER_CALLBACK(drum_nothing)
{
	(void)machine;
	(void)ptr;
	(void)param;
}

/* ----- start clear ----- */

void io_start_clear(running_device *)
{
	// Drops pending operations together with their completion pulses. With the clutch off,
	// mounting a tape afterwards does not restart the old request.
	tape_reader.count = 0;
	tape_reader.clutch = 0;
	timer_set_enabled(tape_reader.timer, 0);
	timer_set_enabled(tape_puncher.timer, 0);
	timer_set_enabled(typewriter.timer, 0);
	timer_set_enabled(dpy_timer, 0);
	// STATUS_TYO and STATUS_PUNCH: both output devices ready, nothing received. With their timers
	// stopped, no callback would raise these bits again.
	io_status = 0xa000;
}

/* ----- image devices ----- */

int reader_load(running_device *image)
{
	tape_reader.image = image;
	tape_reader.motor = 1;
	// A request made while no tape was mounted starts here. The timer is null before
	// pdp1_machine_start and after forget_devices.
	if (tape_reader.clutch && tape_reader.timer != nullptr)
		reader_arm();
	return 0;
}

// An armed timer is left alone: when it fires, reader_callback finds no tape and stops it, keeping
// the request.
void reader_unload(running_device *) { tape_reader.motor = 0; }

int typewriter_load(running_device *image)
{
	typewriter.image = image;
	// Output becomes ready at once, even if a character was still being typed.
	io_status |= STATUS_TYO;
	return 0;
}

// An empty file is a blank drum, written a word at a time; else it holds at
// least the one word the machine's first write makes.
int drum_load(running_device *image)
{
	if (image_file_length(image) != 0 && image_check_length(image, 3, UINT64_MAX) != 0)
		return 1;
	return 0;
}

int image_nothing_load(running_device *) { return 0; }
void image_nothing(running_device *) {}

// Answers shared by the four media devices. A state not listed leaves info untouched.
void image_common_info(uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 4; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(image_nothing); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(image_nothing); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/pdp1.cpp"); break;
	}
}

/* ----- console ----- */

void read_in(running_device *cpu)
{
	// Used by the console key and by a reset with a tape mounted. PC takes its top four bits from
	// the test address and keeps the low twelve: address 0x3123 and PC 0x0045 give 0x3045. RUN
	// ends at 0 and RIM at 1, so the processor is in read-in mode, not running normally.
	const auto reg = [cpu](int r) { return uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + r)); };
	const auto set = [cpu](int r, uint32_t v) { cpu_write_register(cpu, CPUINFO_REGISTER + r, v); };
	set(PDP1_START_CLEAR, 1);
	set(PDP1_PC, (reg(PDP1_TA) & 0xf000) | (reg(PDP1_PC) & 0x0fff));
	set(PDP1_EXD, reg(PDP1_EXTEND_SW));
	set(PDP1_OV, 0);
	set(PDP1_RUN, 0);
	set(PDP1_RIM, 1);
}

void panel(running_device *cpu, uint32_t csw)
{
	running_machine *machine = cpu->machine;
	const auto reg = [cpu](int r) { return uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + r)); };
	const auto set = [cpu](int r, uint32_t v) { cpu_write_register(cpu, CPUINFO_REGISTER + r, v); };
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	// Keys newly pressed since the last call; each block below acts once per press.
	const uint32_t p = csw & ~old.csw;
	if (p & 0x0002)
		set(PDP1_EXTEND_SW, !reg(PDP1_EXTEND_SW));
	// The two start keys differ only in the value given to SBM.
	for (uint32_t start : { 0x0004u, 0x0008u })
		if (p & start)
		{
			set(PDP1_START_CLEAR, 1);
			set(PDP1_EXD, reg(PDP1_EXTEND_SW));
			set(PDP1_SBM, start == 0x0008);
			set(PDP1_OV, 0);
			set(PDP1_PC, reg(PDP1_TA));
			set(PDP1_RUN, 1);
		}
	// Also leaves read-in mode, so this key ends a tape load as well as a running program.
	if (p & 0x0010)
	{
		set(PDP1_RUN, 0);
		set(PDP1_RIM, 0);
	}
	// Only sets RUN; with no start clear, the program goes on from the present PC with its devices
	// undisturbed.
	if (p & 0x0020)
		set(PDP1_RUN, 1);
	// Shows the word at the test address in MB and AC. Each step reads back the register the step
	// before has set, so the order matters.
	if (p & 0x0040)
	{
		set(PDP1_START_CLEAR, 1);
		set(PDP1_PC, reg(PDP1_TA));
		set(PDP1_MA, reg(PDP1_PC));
		set(PDP1_IR, 010);
		set(PDP1_MB, memory_read_dword_32be(program, offs_t(reg(PDP1_MA)) << 2));
		set(PDP1_AC, reg(PDP1_MB));
	}
	// The reverse of the block above: the test word goes through AC and MB into memory at the test
	// address.
	if (p & 0x0080)
	{
		set(PDP1_START_CLEAR, 1);
		set(PDP1_PC, reg(PDP1_TA));
		set(PDP1_MA, reg(PDP1_PC));
		set(PDP1_AC, reg(PDP1_TW));
		set(PDP1_IR, 012);
		set(PDP1_MB, reg(PDP1_AC));
		memory_write_dword_32be(program, offs_t(reg(PDP1_MA)) << 2, reg(PDP1_MB));
	}
	if (p & 0x0100)
		read_in(cpu);
	if (p & 0x0800)
		set(PDP1_SNGLSTEP, !reg(PDP1_SNGLSTEP));
	if (p & 0x1000)
		set(PDP1_SNGLINST, !reg(PDP1_SNGLINST));
	old.csw = csw;

	// The test word's switches are split over two ports, the high part above bit 15. Each press
	// flips its switch by XOR and a release changes nothing: with 5 set, pressing bit 0 leaves 4.
	// This follows the keys above, so a start in the same call still uses the earlier test
	// address.
	const uint32_t w = (input_port_read(machine, "TWDMSB") << 16) | input_port_read(machine, "TWDLSB");
	set(PDP1_TW, reg(PDP1_TW) ^ (w & ~old.tw));
	old.tw = w;
	const uint32_t ta = input_port_read(machine, "TSTADD");
	set(PDP1_TA, reg(PDP1_TA) ^ (ta & ~old.ta));
	old.ta = ta;
}

void typewriter_keys(running_device *cpu)
{
	running_machine *machine = cpu->machine;
	static const char *const rows[4] = { "TWR0", "TWR1", "TWR2", "TWR3" };
	uint32_t now[4];
	int code = -1;
	for (int r = 0; r < 4; r++)
	{
		now[r] = input_port_read(machine, rows[r]);
		// Only fresh presses count, and the first one found is the only one typed in this call.
		const uint32_t pressed = now[r] & ~old.twr[r];
		// The code is the key's position: bit 3 of TWR2 gives 35, or 043. The test for zero is
		// required, as __builtin_ctz has no defined result for 0.
		if (code < 0 && pressed != 0)
			code = 16 * r + __builtin_ctz(pressed);
	}
	// Done before the early return so that releases are recorded too; otherwise pressing the same
	// key again would not look new.
	std::memcpy(old.twr, now, sizeof(now));
	if (code < 0)
		return;
	// Replaces a code the program has not read yet; there is no queue.
	typewriter.input_buffer = code;
	io_status |= STATUS_TYI;
	// The key is announced twice, by this program flag and by the status bit that iot_tyi clears.
	cpu_write_register(cpu, CPUINFO_REGISTER + PDP1_PF1, 1);
	pdp1_typewriter_print(machine, code);
}

void light_pen(running_machine *machine)
{
	const uint32_t pen = input_port_read(machine, "LIGHTPEN");
	lightpen.active = (input_port_read(machine, "CFG") & 0x20) ? 1 : 0;
	// Counts as down only while the pen is enabled in CFG, so iot_dpy needs to test nothing else.
	lightpen.down = (pen & 1) && lightpen.active ? 1 : 0;
	const uint32_t pressed = pen & ~old.pen;
	// Buttons 2 and 4 shrink and grow the radius by one per press, within 0 to 32.
	if ((pressed & 2) && lightpen.radius > 0)
		lightpen.radius--;
	if ((pressed & 4) && lightpen.radius < 32)
		lightpen.radius++;
	old.pen = pen;
	// The port gives movement as a signed byte: 0xff means -1, 0x7f means +127. The result is held
	// to 0-1023, the same range iot_dpy plots in, so the two can be compared directly.
	const auto move = [](int16_t &v, uint32_t delta) {
		int n = v + (int(delta & 0xff) > 127 ? int(delta & 0xff) - 256 : int(delta & 0xff));
		v = int16_t(n < 0 ? 0 : n > 1023 ? 1023 : n);
	};
	move(lightpen.x, input_port_read(machine, "LIGHTX"));
	move(lightpen.y, input_port_read(machine, "LIGHTY"));
	pdp1_update_lightpen(lightpen);
}

// The records go with the machine: nothing may reach its timers or images after its exit.
void forget_devices(running_machine *)
{
	// Null image pointers make mounted() answer false, and the null reader timer keeps reader_load
	// from arming it.
	tape_reader = tape_reader_t();
	tape_puncher = tape_puncher_t();
	typewriter = typewriter_t();
	parallel_drum = parallel_drum_t();
	dpy_timer = nullptr;
}

} // anonymous namespace

/* ----- the machine's routines ----- */

void pdp1_console(running_device *cpu)
{
	running_machine *machine = cpu->machine;
	cpu_write_register(cpu, CPUINFO_REGISTER + PDP1_SS, input_port_read(machine, "SENSE"));
	const uint32_t csw = input_port_read(machine, "CSW");
	// Bit 0 chooses whether the keys work the panel or the typewriter, so one press is not handled
	// as both.
	if (csw & 0x0001)
		panel(cpu, csw);
	else
	{
		// Forgetting the panel's keys means that one already held when bit 0 goes down counts as a
		// fresh press.
		old.csw = old.tw = old.ta = 0;
		typewriter_keys(cpu);
	}
	light_pen(machine);
}

void pdp1_machine_start(running_machine *machine)
{
	pdp1_font_fill(machine);
	// Clears what an earlier machine left behind, before the devices are looked up again.
	tape_reader = tape_reader_t();
	tape_puncher = tape_puncher_t();
	typewriter = typewriter_t();
	parallel_drum = parallel_drum_t();
	old = {};
	tape_reader.image = machine_find_device(machine, "reader");
	// Taken from the mount state because the clearing above also wipes a motor setting made by an
	// earlier reader_load.
	tape_reader.motor = mounted(tape_reader.image) ? 1 : 0;
	tape_puncher.image = machine_find_device(machine, "punch");
	typewriter.image = machine_find_device(machine, "typewriter");
	parallel_drum.image = machine_find_device(machine, "drum");
	tape_reader.timer = timer_alloc(machine, reader_callback, nullptr, __FILE__, __LINE__, "reader_callback");
	tape_puncher.timer = timer_alloc(machine, puncher_callback, nullptr, __FILE__, __LINE__, "puncher_callback");
	typewriter.timer = timer_alloc(machine, tyo_callback, nullptr, __FILE__, __LINE__, "tyo_callback");
	dpy_timer = timer_alloc(machine, dpy_callback, nullptr, __FILE__, __LINE__, "dpy_callback");
	// Armed from the start and left running through start clear and reset: the drum keeps turning
	// whatever the program does.
	parallel_drum.rotation_timer = timer_alloc_armed(machine, usec(REVOLUTION), nullptr, 0, drum_nothing, __FILE__,
	                                                 __LINE__, "drum_rotation");
	parallel_drum.il_timer = timer_alloc(machine, drum_nothing, nullptr, __FILE__, __LINE__, "drum_start_address");
	add_exit_callback(machine, forget_devices);
}

// The "CFG" options go to the core's record and, at once, to the core.
void pdp1_machine_reset(running_machine *machine)
{
	const uint32_t cfg = input_port_read(machine, "CFG");
	tape_reader.count = 0;
	tape_reader.clutch = 0;
	io_status = 0xa000;
	if (mounted(typewriter.image))
		io_status |= STATUS_TYO;
	lightpen = pdp1_lightpen{ 0, 0, 0, 0, 10 };
	// Bits 0-1, 2 and 4 are processor options; bit 5, the light pen, is read afresh by light_pen
	// at each console call.
	pdp1_cpu_config.extend_support = int(cfg & 3);
	pdp1_cpu_config.hw_mul_div = int((cfg >> 2) & 1);
	pdp1_cpu_config.type_20_sbs = int((cfg >> 4) & 1);
	running_device *cpu = maincpu(machine);
	// Comes before read_in so that the processor already has its options when the tape starts to
	// load.
	pdp1_configure(cpu);
	pdp1_update_lightpen(lightpen);
	// a tape in the reader is read in, as after the console's read-in key
	if (mounted(tape_reader.image))
		read_in(cpu);
}

// The index is the device code in octal. 061 and 062 share a handler, which tells them apart by
// its code argument. A reset changes only the option fields and leaves these handlers in place.
pdp1_config pdp1_cpu_config = [] {
	pdp1_config c = {};
	c.iot[001] = iot_rpa;
	c.iot[002] = iot_rpb;
	c.iot[003] = iot_tyo;
	c.iot[004] = iot_tyi;
	c.iot[005] = iot_ppa;
	c.iot[006] = iot_ppb;
	c.iot[007] = iot_dpy;
	c.iot[011] = iot_spacewar;
	c.iot[030] = iot_rrb;
	c.iot[033] = iot_status;
	c.iot[061] = iot_dia;
	c.iot[062] = iot_dia;
	c.iot[063] = iot_dcc;
	c.iot[064] = iot_dra;
	c.read_binary_word = read_binary_word;
	c.io_start_clear = io_start_clear;
	return c;
}();

/* ----- image devices ----- */

namespace {

struct image_kind
{
	int type, readable, writeable, creatable;
	// Either may be null: image_info then supplies a load routine that accepts anything, but for
	// unload leaves info as it was.
	genf load, unload;
	const char *name, *family, *instance, *brief, *extensions;
};

// Handles what differs between the media devices and passes every other state on to
// image_common_info.
void image_info(const image_kind &kind, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case IMAGE_INFO_TYPE:                info->i = kind.type; break;
		case IMAGE_INFO_READABLE:            info->i = kind.readable; break;
		case IMAGE_INFO_WRITEABLE:           info->i = kind.writeable; break;
		case IMAGE_INFO_CREATABLE:           info->i = kind.creatable; break;
		case DEVICE_INFO_NAME:               std::strcpy(info->s, kind.name); break;
		case DEVICE_INFO_FAMILY:             std::strcpy(info->s, kind.family); break;
		case IMAGE_INFO_INSTANCE_NAME:       std::strcpy(info->s, kind.instance); break;
		case IMAGE_INFO_BRIEF_INSTANCE_NAME: std::strcpy(info->s, kind.brief); break;
		case IMAGE_INFO_FILE_EXTENSIONS:     std::strcpy(info->s, kind.extensions); break;
		case IMAGE_INFO_LOAD:
			info->f = kind.load != nullptr ? kind.load : reinterpret_cast<genf>(image_nothing_load);
			break;
		case IMAGE_INFO_UNLOAD:              if (kind.unload != nullptr) info->f = kind.unload; break;
		default:                             image_common_info(state, info); break;
	}
}

// clang-format off
const image_kind reader_kind = { IO_PUNCHTAPE, 1, 0, 0, reinterpret_cast<genf>(reader_load),
	reinterpret_cast<genf>(reader_unload), "PDP-1 Tape Reader", "Punch tape", "reader", "rdr", "tap,rim" };
// Write-only and creatable, with no load routine: punch() checks the mount itself for each
// character.
const image_kind punch_kind = { IO_PUNCHTAPE, 0, 1, 1, nullptr, nullptr, "PDP-1 Tape Punch", "Punch tape",
	"punch", "ptp", "tap,rim" };
const image_kind typewriter_kind = { IO_PRINTER, 0, 1, 1, reinterpret_cast<genf>(typewriter_load), nullptr,
	"PDP-1 Typewriter", "Typewriter", "typewriter", "typ", "typ" };
// The one kind both read and written, as iot_dcc can move words either way.
const image_kind drum_kind = { IO_CYLINDER, 1, 1, 1, reinterpret_cast<genf>(drum_load), nullptr,
	"PDP-1 Parallel Drum", "Drum", "drum", "drm", "drm" };
// clang-format on

} // anonymous namespace

// Each of these four entry points only binds its record; a change in behaviour belongs in the
// record or in image_info.
void pdp1_reader_get_info(const device_config *, uint32_t state, deviceinfo *info) { image_info(reader_kind, state, info); }
void pdp1_punch_get_info(const device_config *, uint32_t state, deviceinfo *info) { image_info(punch_kind, state, info); }
void pdp1_typewriter_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	image_info(typewriter_kind, state, info);
}
void pdp1_drum_get_info(const device_config *, uint32_t state, deviceinfo *info) { image_info(drum_kind, state, info); }
