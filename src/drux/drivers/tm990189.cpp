// tm990189.cpp - the TM 990/189 University Board: a TMS9980A trainer with
// two TMS9901s (interrupts and LEDs; keypad, display multiplexing, speaker
// and cassette), a TMS9902 serial port, a ten-digit seven-segment display
// with seven LEDs; the 990189v adds the Video Board Interface (TMS9928A,
// two analogue joysticks, optional demo ROMs).
//
// CRU: 9901 #0 at bit 000, 9901 #1 at 200, 9902 at 400; the external
// instructions (CKON, CKOF, LREX) write 800-1FFF. The panel of digits and
// LEDs is drawn on a bitmap of its own, or under the VDP picture.
#include "drux/devices/cassette.h"
#include "drux/image.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/tms9901.h"
#include "emu/machine/tms9902.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/tms9928a.h"
#include "lib/util/palette.h"

#include <cstring>

// The driver is a set of callbacks around one tm990189_state, which get_state recovers from the
// running machine. CRU writes reach the two 9901s and the 9902, whose callbacks set the digit
// select, segment latch, LEDs, tape and serial output; CRU reads bring back a key row and the tape
// level. Segments lit during a frame gather in the state, are drawn together with the previous
// frame's, and are cleared at the end of the frame. Interrupt codes pass to the CPU unless LOAD is
// being held. The timers are allocated at start because reset and image loading arm them.
#define TM990189_SOURCE "src/drux/drivers/tm990189.cpp"

namespace {

// The configuration allocates this record through MCONFIG_DRIVER_DATA. The fields work in groups:
// int_level and load_state decide which interrupt code the CPU sees, and digit_select,
// segment_latch and segments describe the multiplexed display.
struct tm990189_state
{
	DRIVER_STATE_ALLOC(tm990189_state)

	uint8_t led_state;      // 0-3 LEDs 0-3, 4 LED 4, 5 cassette motor, 6 IDLE
	// Built one bit at a time, so it can hold 0-15. 0-9 name a digit and 0-8 also a key row; 10-15
	// name nothing, so every use as an index is preceded by a range check.
	int digit_select;
	uint8_t segment_latch;  // active low
	uint8_t segments[10];   // lit this frame
	// The frame before, kept so that a digit skipped by one pass of the multiplexing is still
	// drawn.
	uint8_t old_segments[10];
	// Has no callback: it is armed by the display trigger and asked only for its remaining time.
	emu_timer *display_timer;
	emu_timer *load_timer;   // the end of LOAD
	// The last code 9901 #0 gave, updated even while LOAD is held, so that clear_load can deliver
	// the newest one.
	int int_level;
	// 1 from hold_load until clear_load; while it is set usr9901_interrupt stores codes without
	// passing them on.
	int load_state;
	// Null while no image is loaded; both serial directions test it.
	running_device *rs232_image;
	int rs232_rts;
	// Runs from rs232_load to rs232_unload, one byte for each tick.
	emu_timer *rs232_input_timer;
	// the joystick intervals: when each was started and how long it runs
	attotime joy_start[4];
	// Fixed when the interval starts: moving the stick afterwards changes nothing until the next
	// start.
	attotime joy_length[4];
	// The byte the even half of a VDP word read returned, repeated for the odd half.
	uint8_t vdp_latch_byte;
	int tape_level;   // the cassette output last written: 1, 0, or -1 for none yet
	// The strip below the VDP picture; set and used only by the 990189v.
	rectangle panel;
};

tm990189_state *get_state(running_machine *machine) { return static_cast<tm990189_state *>(machine->driver_data); }

running_device *maincpu(running_machine *machine) { return machine->firstcpu; }

/* ----- LOAD and the interrupt code ----- */

TIMER_CALLBACK(clear_load)
{
	(void)ptr;
	(void)param;
	// The flag must drop, and the stored code go out, together: codes that arrived during LOAD
	// were only recorded, and without this delivery the CPU would keep seeing code 2 until the
	// 9901 next changed its mind.
	tm990189_state *state = get_state(machine);
	state->load_state = 0;
	cpu_queue_input_line_vector(maincpu(machine), 0, ASSERT_LINE, state->int_level);
}

// The LOAD code on the CPU's interrupt inputs for 0.1 s.
void hold_load(running_machine *machine)
{
	// The flag is raised along with code 2, so a 9901 interrupt arriving within the 0.1 s cannot
	// overwrite LOAD. The timer must already exist, which is why machine start allocates it before
	// any reset.
	tm990189_state *state = get_state(machine);
	state->load_state = 1;
	cpu_queue_input_line_vector(maincpu(machine), 0, ASSERT_LINE, 2);
	// LOAD asked for again while it is held ends with the first
	if (!timer_is_enabled(state->load_timer))
		timer_arm_once(state->load_timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 10), 0);
}

void usr9901_interrupt(running_device *device, int, int level)
{
	// The TMS9980A takes its interrupts as a 3-bit code, hence the mask. The input line stays
	// asserted throughout and the vector carries the meaning, so a change of code is sent even
	// when it stands for no request.
	tm990189_state *state = get_state(device->machine);
	state->int_level = level & 7;
	if (!state->load_state)
		cpu_queue_input_line_vector(maincpu(device->machine), 0, ASSERT_LINE, state->int_level);
}

void sys9901_interrupt(running_device *device, int intreq, int)
{
	// Cascades the chips: the second 9901's request becomes input 5 of the first, which lies
	// within its INT1-INT6 mask, and from there reaches the CPU as a code through
	// usr9901_interrupt.
	tms9901_set_int_line(machine_find_device(device->machine, "tms9901_0"), 5, intreq);
}

void idle_callback(running_device *device, int state)
{
	// Mask 0x40 is bit 6 of led_state, drawn as the first LED of the panel's second group.
	tm990189_state *s = get_state(device->machine);
	s->led_state = uint8_t(state ? (s->led_state | 0x40) : (s->led_state & ~0x40));
}

// May give null; its users test for that before touching the tape.
running_device *cassette(running_machine *machine) { return machine_find_device(machine, "cassette"); }

void set_led(tm990189_state *state, int bit, int on)
{
	state->led_state = uint8_t(on ? (state->led_state | (1 << bit)) : (state->led_state & ~(1 << bit)));
}

// External instructions: code 5 CKON, 6 CKOF, 7 LREX (the data bit adds 4).
void ext_instr_decode(address_space *space, offs_t offset, uint8_t data)
{
	// The offset counts from CRU 0800, the start of the mapped range, so adding 1 restores the
	// number of the 2K block. A 1 written at CRU 1000 has offset 0x800: (1 + 1) & 3 = 2, plus 4
	// for the data bit gives 6, CKOF. A 0 written at the same place gives 2 and does nothing.
	running_machine *machine = space->machine;
	tm990189_state *state = get_state(machine);
	const int code = (((offset >> 11) + 1) & 3) + ((data & 1) ? 4 : 0);
	switch (code)
	{
		case 5:
		case 6:
		{
			// The LED follows the instruction even when there is no cassette device to switch.
			set_led(state, 5, code == 5);
			running_device *cass = cassette(machine);
			if (cass != nullptr)
				cassette_change_state(cass, code == 5 ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED,
				                      CASSETTE_MASK_MOTOR);
			break;
		}
		case 7:
			// The same path as a reset: LREX and power-up both enter the program through the LOAD
			// vector.
			hold_load(machine);
			break;
		default:
			break;
	}
}

/* ----- 9901 #0: LEDs 0-3 ----- */

void usr9901_led_w(running_device *device, offs_t offset, uint8_t data)
{
	// The offset is the output's number on the chip, and the four slots using this handler are
	// 0-3, so it serves directly as the LED's bit.
	set_led(get_state(device->machine), int(offset), data & 1);
}

/* ----- 9901 #1: keypad, display, speaker, cassette ----- */

uint8_t sys9901_r(running_device *device, offs_t)
{
	static const char *const lines[9] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4",
		                                  "LINE5", "LINE6", "LINE7", "LINE8" };
	running_machine *machine = device->machine;
	// The selected digit doubles as the selected key row. The five keys of a row sit in bits 0-4
	// of the port and move up one: with digit 1 selected, the "0 ^" key (0x10) is returned as
	// 0x20. Selecting 9 or more returns no keys but still the tape bit.
	tm990189_state *state = get_state(machine);
	uint8_t value = 0;
	if (state->digit_select < 9)
		value = uint8_t(input_port_read_by_tag(machine, lines[state->digit_select]) << 1);
	// The comparison is strict, so a silent tape at exactly 0.0 reads as 0.
	running_device *cass = cassette(machine);
	if (cass != nullptr && cassette_input(cass) > 0.0)
		value |= 0x40;
	return value;
}

void sys9901_digitsel_w(running_device *device, offs_t offset, uint8_t data)
{
	// The program sets the select with separate single-bit writes, so it passes through other
	// digits on the way: going from 7 to 8 in ascending bit order gives 6, 4, 0, 8. That alone
	// lights nothing, because segments are recorded only by a segment write or a trigger.
	tm990189_state *state = get_state(device->machine);
	const int bit = 1 << offset;
	state->digit_select = (data & 1) ? (state->digit_select | bit) : (state->digit_select & ~bit);
}

void sys9901_segment_w(running_device *device, offs_t offset, uint8_t data)
{
	// Outputs 4-11 are segments 0-7, hence the subtraction. Writing 1 turns the segment off in the
	// latch but takes nothing out of segments: what was lit at some moment of the frame stays lit
	// for all of it.
	tm990189_state *state = get_state(device->machine);
	const int bit = 1 << (offset - 4);
	if (data & 1)
	{
		state->segment_latch |= uint8_t(bit);
		return;
	}
	// A 0 lights the segment. Every segment now active in the latch is recorded, not just this
	// one; with the latch at 0xf9, bits 1 and 2 (0x06) are added to the digit.
	state->segment_latch &= uint8_t(~bit);
	// a stopped timer's remaining time is never, which counts as positive
	if (attotime_compare(timer_remaining(state->display_timer), attotime_zero) > 0 && state->digit_select <= 9)
		state->segments[state->digit_select] |= uint8_t(~state->segment_latch);
}

void sys9901_dsplytrgr_w(running_device *device, offs_t, uint8_t data)
{
	// Acts on a written 0, with no check that the output was 1 before, so repeated zeros restart
	// the time. The range check comes first because the select indexes a ten-entry array.
	tm990189_state *state = get_state(device->machine);
	if (data & 1 || state->digit_select > 9)
		return;
	// 4500 us is 4.5 ms. The segments are recorded here too, since the program may set the latch
	// up first and trigger afterwards.
	timer_arm_once(state->display_timer, attotime_make(0, 4500 * (ATTOSECONDS_PER_SECOND / 1000000)), 0);
	state->segments[state->digit_select] |= uint8_t(~state->segment_latch);
}

void sys9901_shiftlight_w(running_device *device, offs_t, uint8_t data)
{
	set_led(get_state(device->machine), 4, data & 1);
}

void sys9901_spkrdrive_w(running_device *device, offs_t, uint8_t data)
{
	speaker_level_w(machine_find_device(device->machine, "speaker"), data & 1);
}

void sys9901_tapewdata_w(running_device *device, offs_t, uint8_t data)
{
	// Nothing goes to the tape unless the user has put it in record; the motor bits are masked
	// out, so a stopped motor does not count against it.
	running_device *cass = cassette(device->machine);
	if (cass == nullptr || (cassette_get_state(cass) & CASSETTE_MASK_UISTATE) != CASSETTE_RECORD)
		return;
	// The output is passed on only when it changes. The starting -1 equals neither 0 nor 1, so the
	// first write while recording always gets through.
	tm990189_state *state = get_state(device->machine);
	const int level = data & 1;
	if (level == state->tape_level)
		return;
	state->tape_level = level;
	cassette_output(cass, level ? +1.0 : -1.0);
}

/* ----- the serial port ----- */

// RTS echoes into CTS: a program that raises RTS sends at once.
void xmit_rts(running_device *device, int state)
{
	get_state(device->machine)->rs232_rts = state;
	tms9902_set_cts(device, state);
}

void xmit_callback(running_device *device, int data)
{
	tm990189_state *state = get_state(device->machine);
	// Without an image the byte is dropped and the program notices nothing.
	if (state->rs232_image == nullptr)
		return;
	const uint8_t byte = uint8_t(data);
	image_file_write(state->rs232_image, &byte, 1);
}

TIMER_CALLBACK(rs232_input_callback)
{
	(void)ptr;
	(void)param;
	// One byte each 10 ms is at most 100 bytes a second. At the end of the file the read no longer
	// returns 1, so nothing is received, though the tick goes on. The byte variable is used only
	// after a successful read.
	tm990189_state *state = get_state(machine);
	uint8_t byte;
	if (state->rs232_image != nullptr && image_file_read(state->rs232_image, &byte, 1) == 1)
		tms9902_receive_byte(machine_find_device(machine, "tms9902"), byte);
}

// The tick is a fixed 10 ms: the data rate the program sets paces nothing.
int rs232_load(running_device *image)
{
	// The image is stored before the timer is armed, so the first tick finds it. DSR goes up for
	// as long as an image is loaded, which lets the program tell that something is attached. This
	// relies on rs232_start having allocated the timer.
	running_machine *machine = image->machine;
	tm990189_state *state = get_state(machine);
	state->rs232_image = image;
	tms9902_set_dsr(machine_find_device(machine, "tms9902"), 1);
	const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / 100);
	timer_arm(state->rs232_input_timer, period, 0, period);
	return 0;
}

void rs232_unload(running_device *image)
{
	// Undoes rs232_load; once the pointer is null, output is dropped and a tick would read
	// nothing.
	running_machine *machine = image->machine;
	tm990189_state *state = get_state(machine);
	state->rs232_image = nullptr;
	tms9902_set_dsr(machine_find_device(machine, "tms9902"), 0);
	timer_set_enabled(state->rs232_input_timer, 0);
}

// Images load before the machine starts: the tick is allocated with the
// device.
void rs232_start(running_device *image)
{
	// Uses the driver's record, which must therefore exist before the devices start.
	get_state(image->machine)->rs232_input_timer =
		timer_alloc(image->machine, rs232_input_callback, nullptr, __FILE__, __LINE__, "rs232_input_callback");
}

// Fills the reset slot: a machine reset leaves the loaded image and its tick alone.
void image_nothing(running_device *) {}

void rs232_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// The state asked for decides which member of info is filled: i for numbers, f for functions,
	// s for text. The functions are cast to genf, so their signatures must match what the image
	// code calls them with; the compiler cannot check it. States not listed leave info as it was.
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 4; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = IO_SERIAL; break;
		case IMAGE_INFO_READABLE:             info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:            info->i = 1; break;
		case IMAGE_INFO_CREATABLE:            info->i = 1; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(rs232_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(image_nothing); break;
		case IMAGE_INFO_LOAD:                 info->f = reinterpret_cast<genf>(rs232_load); break;
		case IMAGE_INFO_UNLOAD:               info->f = reinterpret_cast<genf>(rs232_unload); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "TM990/189 RS232 port"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Serial port"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, TM990189_SOURCE); break;
		case IMAGE_INFO_FILE_EXTENSIONS:      std::strcpy(info->s, ""); break;
	}
}

/* ----- the video board ----- */

void video_vdp_w(address_space *space, offs_t offset, uint8_t data)
{
	// The CPU writes a word as two bytes, even address first. Dropping the even one means each
	// word reaches the VDP once, with its low byte: 2801 goes to the VRAM port and 2803 to the
	// register port.
	if (!(offset & 1))
		return;
	if (offset & 2)
		TMS9928A_register_w(space, 0, data);
	else
		TMS9928A_vram_w(space, 0, data);
}

uint8_t video_vdp_r(address_space *space, offs_t offset)
{
	// The VDP is read before the odd address is told apart, so both halves of a word read reach
	// the chip and have their side effects, such as moving the VRAM address on. Only the even
	// half's byte is seen: the odd half returns the latched copy. Moving the test above the read
	// would change how far the address advances.
	tm990189_state *state = get_state(space->machine);
	const uint8_t value = (offset & 2) ? TMS9928A_register_r(space, 0) : TMS9928A_vram_r(space, 0);
	if (offset & 1)
		return state->vdp_latch_byte;
	state->vdp_latch_byte = value;
	return value;
}

// Each axis starts an interval of (value x 28 + 28) us.
void video_joy_w(address_space *space, offs_t, uint8_t)
{
	// The order must match the bits table in video_joy_r, which uses the same index.
	static const char *const axes[4] = { "JOY1_X", "JOY1_Y", "JOY2_X", "JOY2_Y" };
	running_machine *machine = space->machine;
	tm990189_state *state = get_state(machine);
	// One time is taken for all four axes, so they start together whatever the written data is.
	const attotime now = timer_current_time(machine);
	for (int i = 0; i < 4; i++)
	{
		// The centre value 426 runs 426 x 28 + 28 = 11956 us; the ends 210 and 642 run 5908 and
		// 18004 us. All stay far below a second, so the seconds part can be 0. The widening cast
		// comes before the multiplication by the attoseconds in a microsecond, which would not fit
		// 32 bits.
		const uint32_t value = input_port_read_by_tag(machine, axes[i]);
		state->joy_start[i] = now;
		state->joy_length[i] = attotime_make(0, attoseconds_t(value * 28 + 28) * (ATTOSECONDS_PER_SECOND / 1000000));
	}
}

// Bits 0, 1, 3, 4 (JOY1_X, JOY1_Y, JOY2_X, JOY2_Y) read 1 once the axis's
// interval has run out; bits 2 and 5 are the buttons.
uint8_t video_joy_r(address_space *space, offs_t)
{
	// Bit 2 is skipped between the two sticks because it belongs to a button.
	static const int bits[4] = { 0x01, 0x02, 0x08, 0x10 };
	running_machine *machine = space->machine;
	tm990189_state *state = get_state(machine);
	// The program polls this after a write and times how long each bit stays 0; that time is the
	// stick's position. An interval ending exactly now counts as run out.
	const attotime now = timer_current_time(machine);
	uint8_t value = uint8_t(input_port_read_by_tag(machine, "BUTTONS") & 0x24);
	for (int i = 0; i < 4; i++)
		if (attotime_compare(attotime_subtract(now, state->joy_start[i]), state->joy_length[i]) >= 0)
			value |= uint8_t(bits[i]);
	return value;
}

/* ----- the panel ----- */

void fill(bitmap_t *bitmap, int x0, int y0, int x1, int y1, int pen)
{
	// Both corners are included, so x0 = x1 draws one column. Clipping is against the bitmap, not
	// the caller's clip rectangle; the row is tested before its address is formed.
	for (int y = y0; y <= y1; y++)
	{
		if (y < 0 || y >= bitmap->height)
			continue;
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		for (int x = x0; x <= x1; x++)
			if (x >= 0 && x < bitmap->width)
				row[x] = uint16_t(pen);
	}
}

struct point
{
	// Pixels on the bitmap; the panel's groups are placed by their top left corner.
	int x, y;
};

void tm990189_draw_panel(running_machine *machine, bitmap_t *bitmap, point digits, point a, point b, point c,
                         int lit, int unlit)
{
	// x0, y0, x1, y1 of each segment from the digit's origin
	static const int shape[8][4] = { { 1, 1, 5, 1 },   { 6, 2, 6, 6 },  { 6, 8, 6, 12 }, { 1, 13, 5, 13 },
		                             { 0, 8, 0, 12 },  { 0, 2, 0, 6 },  { 1, 7, 5, 7 },  { 8, 12, 9, 13 } };
	// Drawing has a side effect: it moves this frame's segments into old_segments. It is meant to
	// run once for each frame; a second run before the frame ends would draw the current segments
	// without the previous ones.
	tm990189_state *state = get_state(machine);
	for (int i = 0; i < 10; i++)
	{
		// A segment lit in either of the last two frames is drawn lit, which keeps a multiplexed
		// digit from flickering.
		const int s = state->segments[i] | state->old_segments[i];
		const int x = digits.x + 16 * i;
		for (int bit = 0; bit < 8; bit++)
		{
			// Bits 0-5 go clockwise from the top bar, 6 is the middle bar and 7 the 2 x 2 point.
			// Bit 1 of digit 3 is the column at digits.x + 48 + 6, rows 2 to 6.
			const int *r = shape[bit];
			fill(bitmap, x + r[0], digits.y + r[1], x + r[2], digits.y + r[3], (s >> bit) & 1 ? lit : unlit);
		}
		state->old_segments[i] = state->segments[i];
	}
	// Group a shows LEDs 3, 2, 1, 0 from left to right, b IDLE and the cassette motor, c LED 4.
	// Each is an 8 x 8 square, four pixels in from its group's corner.
	const struct
	{
		point at;
		int dx, bit;
	} leds[7] = { { a, 4, 3 }, { a, 20, 2 }, { a, 36, 1 }, { a, 52, 0 }, { b, 4, 6 }, { b, 20, 5 }, { c, 4, 4 } };
	for (const auto &led : leds)
		fill(bitmap, led.at.x + led.dx, led.at.y + 4, led.at.x + led.dx + 7, led.at.y + 11,
		     (state->led_state >> led.bit) & 1 ? lit : unlit);
}

void tm990189_palette(running_machine *machine, const uint8_t *)
{
	// Pen 1 is the red of a lit segment; pens 0 and 2 are black.
	palette_set_entry_color(machine->palette, 0, 0xff000000);
	palette_set_entry_color(machine->palette, 1, 0xffff0000);
	palette_set_entry_color(machine->palette, 2, 0xff000000);
}

uint32_t tm990189_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The unlit pen equals the background, so segments and LEDs that are off vanish instead of
	// showing as dark shapes.
	bitmap_fill_rect(bitmap, cliprect, 0);
	tm990189_draw_panel(screen->machine, bitmap, { 580, 150 }, { 110, 508 }, { 387, 456 }, { 507, 478 }, 1, 0);
	return 0;
}

void tm990189_video_eof(running_machine *machine)
{
	// Runs after the frame is drawn, when old_segments already holds a copy. Without it segments
	// would only ever gain bits and a changed digit would show its old shape too.
	std::memset(get_state(machine)->segments, 0, sizeof(get_state(machine)->segments));
}

void tm990189v_video_start(running_machine *machine)
{
	TMS9928A_video_start(machine);
	const rectangle &visible = *video_screen_get_visible_area(machine->primary_screen);
	tm990189_state *state = get_state(machine);
	state->panel.min_x = visible.min_x;
	state->panel.max_x = visible.max_x;
	state->panel.min_y = visible.max_y - 31;
	state->panel.max_y = visible.max_y;
}

uint32_t tm990189v_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The VDP picture must come first, for the panel is painted over its last 32 lines. In the
	// VDP's colour numbering pen 1 is black and pen 6 dark red, so unlit parts blend into the
	// strip.
	TMS9928A_update(screen, bitmap, cliprect);
	const rectangle &p = get_state(screen->machine)->panel;
	fill(bitmap, p.min_x, p.min_y, p.max_x, p.max_y, 1);
	const int x = p.min_x, y = p.min_y;
	tm990189_draw_panel(screen->machine, bitmap, { x, y }, { x, y + 16 }, { x + 80, y + 16 }, { x + 128, y + 16 }, 6, 1);
	return 0;
}

/* ----- start and reset ----- */

void tm990189_machine_start(running_machine *machine)
{
	// Reset arms load_timer and the segment handlers ask display_timer, so both must exist before
	// the program runs.
	tm990189_state *state = get_state(machine);
	state->display_timer = timer_alloc(machine, nullptr, nullptr, __FILE__, __LINE__, "display_timer");
	state->load_timer = timer_alloc(machine, clear_load, nullptr, __FILE__, __LINE__, "clear_load");
	state->tape_level = -1;
}

// The video chip's interrupt goes nowhere.
const TMS9928A_interface tm990189v_tms9928a = { 1, 0x4000, 0, 0, nullptr };

void tm990189v_machine_start(running_machine *machine)
{
	// The common start is called here because this function takes its place in the 990189v's
	// configuration instead of running after it.
	tm990189_machine_start(machine);
	TMS9928A_configure(&tm990189v_tms9928a);
}

// On the TMS9980A the reset vector is at address 0, which is RAM here, while the LOAD vector at
// 3FFC lies in the ROM at 3000-3FFF. Holding LOAD from reset is what gets the monitor started.
void tm990189_reset(running_machine *machine) { hold_load(machine); }

void tm990189v_reset(running_machine *machine)
{
	// LOAD as on the plain board; the video chip is reset besides.
	hold_load(machine);
	TMS9928A_reset();
}

/* ----- maps ----- */

// clang-format off
ADDRESS_MAP_START(tm990189_memmap, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_RAM
	AM_RANGE(0x0800, 0x0fff) AM_ROM
	AM_RANGE(0x1000, 0x2fff) AM_NOP
	AM_RANGE(0x3000, 0x3fff) AM_ROM
ADDRESS_MAP_END

ADDRESS_MAP_START(tm990189v_memmap, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_RAM
	AM_RANGE(0x0800, 0x0fff) AM_ROM
	AM_RANGE(0x1000, 0x17ff) AM_ROM AM_WRITENOP
	AM_RANGE(0x1800, 0x1fff) AM_ROM AM_WRITE(video_joy_w)
	AM_RANGE(0x2000, 0x27ff) AM_READ(video_vdp_r) AM_WRITENOP
	AM_RANGE(0x2800, 0x2fff) AM_READWRITE(video_joy_r, video_vdp_w)
	AM_RANGE(0x3000, 0x3fff) AM_ROM
ADDRESS_MAP_END

// Reads by CRU byte, writes by CRU bit.
ADDRESS_MAP_START(tm990189_cru_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0x003f) AM_DEVREAD("tms9901_0", tms9901_cru_r)
	AM_RANGE(0x0040, 0x006f) AM_DEVREAD("tms9901_1", tms9901_cru_r)
	AM_RANGE(0x0080, 0x00cf) AM_DEVREAD("tms9902", tms9902_cru_r)
	AM_RANGE(0x0000, 0x01ff) AM_DEVWRITE("tms9901_0", tms9901_cru_w)
	AM_RANGE(0x0200, 0x03ff) AM_DEVWRITE("tms9901_1", tms9901_cru_w)
	AM_RANGE(0x0400, 0x05ff) AM_DEVWRITE("tms9902", tms9902_cru_w)
	AM_RANGE(0x0800, 0x1fff) AM_WRITE(ext_instr_decode)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define AXIS(tag, type, lo, hi, def, player)                                                                       \
	PORT_START(tag)                                                                                                \
	PORT_BIT(0x3ff, def, type) PORT_MINMAX(lo, hi) PORT_SENSITIVITY(100) PORT_KEYDELTA(10) PORT_PLAYER(player)

// clang-format off
INPUT_PORTS_START(tm990189)
	PORT_START("LINE0")
	KEY(0x01, "Shift", LSHIFT) KEY(0x02, "Sp *", SPACE) KEY(0x04, "Ret '", ENTER) KEY(0x08, "$ =", EQUALS)
	KEY(0x10, ", <", COMMA)
	PORT_START("LINE1")
	KEY(0x01, "+ (", OPENBRACE) KEY(0x02, "- )", MINUS) KEY(0x04, "@ /", SLASH) KEY(0x08, "> %", STOP)
	KEY(0x10, "0 ^", 0)
	PORT_START("LINE2")
	KEY(0x01, "1 .", 1) KEY(0x02, "2 ;", 2) KEY(0x04, "3 :", 3) KEY(0x08, "4 ?", 4) KEY(0x10, "5 !", 5)
	PORT_START("LINE3")
	KEY(0x01, "6 _", 6) KEY(0x02, "7 \"", 7) KEY(0x04, "8 #", 8) KEY(0x08, "9 (ESC)", 9) KEY(0x10, "A (SOH)", A)
	PORT_START("LINE4")
	KEY(0x01, "B (STH)", B) KEY(0x02, "C (ETX)", C) KEY(0x04, "D (EOT)", D) KEY(0x08, "E (ENQ)", E)
	KEY(0x10, "F (ACK)", F)
	PORT_START("LINE5")
	KEY(0x01, "G (BEL)", G) KEY(0x02, "H (BS)", H) KEY(0x04, "I (HT)", I) KEY(0x08, "J (LF)", J)
	KEY(0x10, "K (VT)", K)
	PORT_START("LINE6")
	KEY(0x01, "L (FF)", L) KEY(0x02, "M (CR)", M) KEY(0x04, "N (SO)", N) KEY(0x08, "O (SI)", O)
	KEY(0x10, "P (DLE)", P)
	PORT_START("LINE7")
	KEY(0x01, "Q (DC1)", Q) KEY(0x02, "R (DC2)", R) KEY(0x04, "S (DC3)", S) KEY(0x08, "T (DC4)", T)
	KEY(0x10, "U (NAK)", U)
	PORT_START("LINE8")
	KEY(0x01, "V <-D", V) KEY(0x02, "W (ETB)", W) KEY(0x04, "X (CAN)", X) KEY(0x08, "Y (EM)", Y)
	KEY(0x10, "Z ->D", Z)

	PORT_START("BUTTONS")
	PORT_BIT(0x04, 0x04, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x20, 0x20, BUTTON2) PORT_PLAYER(2)

	AXIS("JOY1_X", AD_STICK_X, 210, 642, 426, 1)
	AXIS("JOY1_Y", AD_STICK_Y, 210, 642, 426, 1) PORT_REVERSE
	AXIS("JOY2_X", AD_STICK_X, 210, 384, 384, 2)
	AXIS("JOY2_Y", AD_STICK_Y, 210, 642, 426, 2) PORT_REVERSE
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef AXIS

/* ----- machine configurations ----- */

const tms9901_interface usr9901_interface = {
	0x7e,   // INT1-INT6
	{ nullptr, nullptr, nullptr, nullptr },
	{ usr9901_led_w, usr9901_led_w, usr9901_led_w, usr9901_led_w },
	usr9901_interrupt,
	2000000.0,
};

// The place in the output list is the offset each handler receives: 0-3 digit select, 4-11
// segments, 12 trigger, 13 LED 4, 14 speaker, 15 tape. Reordering the list breaks the shifts in
// the digit and segment handlers. The interrupt mask is 0, so the keypad is polled and not
// interrupt driven.
const tms9901_interface sys9901_interface = {
	0,
	{ sys9901_r, nullptr, nullptr, nullptr },
	{ sys9901_digitsel_w, sys9901_digitsel_w, sys9901_digitsel_w, sys9901_digitsel_w, sys9901_segment_w,
	  sys9901_segment_w, sys9901_segment_w, sys9901_segment_w, sys9901_segment_w, sys9901_segment_w,
	  sys9901_segment_w, sys9901_segment_w, sys9901_dsplytrgr_w, sys9901_shiftlight_w, sys9901_spkrdrive_w,
	  sys9901_tapewdata_w },
	sys9901_interrupt,
	2000000.0,
};

// The chip calls out through the RTS and transmit handlers; received bytes go the other way,
// pushed in by rs232_input_callback.
const tms9902_interface tms9902_params = { 2000000.0, nullptr, xmit_rts, nullptr, xmit_callback };

// Tells the driver when the CPU enters or leaves IDLE, for the LED.
const tms9900_config tm990189_cpu_config = { idle_callback };

// Configures the wave sound with the tape it listens to, so it must equal the tag the cassette is
// added under.
const char *const cassette_tag = "cassette";

// At 75 frames a second a segment lit once is shown for two frames, about 27 ms. The device tags
// are also looked up by name in the handlers and the CRU map, so renaming one means changing both.
// The video board's configuration includes this one and then replaces the memory map, the start
// and reset functions and the screen, running at 60 frames a second.
MCONFIG_START(tm990189_config)
	MCONFIG_DRIVER_DATA(tm990189_state::alloc)
	MCONFIG_CPU_ADD("maincpu", tms9980a_get_info, 2000000)
	MCONFIG_DEVICE_CONFIG(tm990189_cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tm990189_memmap)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, tm990189_cru_map)

	MCONFIG_MACHINE_START(tm990189_machine_start)
	MCONFIG_MACHINE_RESET(tm990189_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(75)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(750, 532)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 749, 0, 531)
	MCONFIG_PALETTE_LENGTH(3)
	MCONFIG_PALETTE_INIT(tm990189_palette)
	MCONFIG_VIDEO_EOF(tm990189_video_eof)
	MCONFIG_VIDEO_UPDATE(tm990189_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)

	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config)

	MCONFIG_DEVICE_ADD("tms9901_0", TMS9901, 0)
	MCONFIG_DEVICE_CONFIG(usr9901_interface)
	MCONFIG_DEVICE_ADD("tms9901_1", TMS9901, 0)
	MCONFIG_DEVICE_CONFIG(sys9901_interface)
	MCONFIG_DEVICE_ADD("tms9902", TMS9902, 0)
	MCONFIG_DEVICE_CONFIG(tms9902_params)

	MCONFIG_DEVICE_ADD("rs232", rs232_get_info, 0)
MCONFIG_END

MCONFIG_START(tm990189v_config)
	MCONFIG_INCLUDE(tm990189_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tm990189v_memmap)

	MCONFIG_MACHINE_START(tm990189v_machine_start)
	MCONFIG_MACHINE_RESET(tm990189v_reset)

	MCONFIG_DEVICE_REMOVE("screen")
	MCONFIG_INCLUDE(tms9928a_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_SIZE(286, 275)
	MCONFIG_SCREEN_VISIBLE_AREA(3, 282, 18, 259)
	MCONFIG_VIDEO_EOF(tm990189_video_eof)
	MCONFIG_VIDEO_START(tm990189v_video_start)
	MCONFIG_VIDEO_UPDATE(tm990189v_video_update)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here.
ROM_START(990189)
	ROM_REGION(0x4000, "maincpu", 0)
	ROM_LOAD("990-469.u32", 0x0800, 0x0800, "")
	ROM_LOAD("990-469.u33", 0x3000, 0x1000, "")
ROM_END

ROM_START(990189v)
	ROM_REGION(0x4000, "maincpu", 0)
	ROM_LOAD("990-469.u32", 0x0800, 0x0800, "")
	ROM_LOAD("990-469.u33", 0x3000, 0x1000, "")
	ROM_LOAD_OPTIONAL("demo1000.u13", 0x1000, 0x0800, "")
	ROM_LOAD_OPTIONAL("demo1800.u11", 0x1800, 0x0800, "")
ROM_END

} // anonymous namespace

/* ----- system drivers ----- */

extern const game_driver driver_990189;
// Shares its input ports with the 990189v, so the joystick ports exist here too although no
// handler in this memory map reads them.
const game_driver driver_990189 = { TM990189_SOURCE, "0", "990189",
	"TM 990/189 University Board microcomputer with University Basic", "1978", "Texas Instruments",
	tm990189_config, INPUT_PORTS_NAME(tm990189), nullptr, ROM_NAME(990189), nullptr, 0 };

// A const object at namespace scope has internal linkage in C++ unless it was declared extern
// first; this declaration makes the driver visible to other source files.
extern const game_driver driver_990189v;
// Names 990189 as its parent set and loads the same two ROMs, plus the optional demo ROMs at 1000
// and 1800.
const game_driver driver_990189v = { TM990189_SOURCE, "990189", "990189v",
	"TM 990/189 University Board microcomputer with University Basic and Video Board Interface", "1980",
	"Texas Instruments", tm990189v_config, INPUT_PORTS_NAME(tm990189), nullptr, ROM_NAME(990189v), nullptr, 0 };
