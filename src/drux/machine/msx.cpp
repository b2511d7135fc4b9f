// msx.cpp - the MSX machines' glue: driver initialisation, starts and
// resets, the frame and line interrupts, the instruction timing, the 8255
// ports (keyboard, tape, click, caps lamp), the PSG's ports (game ports,
// kana lamp), the printer with the SIMPL DAC, the kanji ROM ports and the
// MSX2 clock with its NVRAM file.
#include "drux/drivers/msx.h"

#include "drux/devices/cassette.h"
#include "drux/machine/ctronics.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/inptport.h"
#include "emu/machine/generic.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/tc8521.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/dac.h"
#include "emu/video/generic.h"
#include "emu/video/tms9928a.h"
#include "emu/video/v9938.h"

#include <cstddef>
#include <cstring>

msx_driver_state msx_state = [] {
	msx_driver_state s{};
	// All ones, so the first port C write acts on the bits it holds low: 0x50 differs in bits 7
	// and 5 among the handled ones, which sets the click and tape levels.
	s.port_c_old = 0xff;
	return s;
}();

namespace {

msx_driver_state &st() { return msx_state; }

running_device *dev(running_machine *machine, const char *tag) { return machine_find_device(machine, tag); }

/* ----- timing ----- */

struct msx_cycles
{
	uint8_t op[256], cb[256], ed[256], xy[256], xycb[256], ex[256];
	const uint8_t *tables[6];
};

const msx_cycles &cycles()
{
	static const msx_cycles c = [] {
		msx_cycles t{};
		const uint8_t *std_tables[6];
		z80_get_standard_cycle_tables(std_tables);
		for (int i = 0; i < 256; i++)
		{
			// The MSX adds one wait state to each opcode fetch: unprefixed instructions have one
			// such fetch and get 1 cycle more (NOP goes from 4 to 5), prefixed ones have two and
			// get 2.
			t.op[i] = uint8_t(std_tables[0][i] + 1);
			t.cb[i] = uint8_t(std_tables[1][i] + 2);
			t.ed[i] = uint8_t(std_tables[2][i] + 2);
			t.xy[i] = (i == 0x26 || i == 0x2e) ? 11 : uint8_t(std_tables[3][i] + 2);
			t.xycb[i] = uint8_t(std_tables[4][i] + 2);
			t.ex[i] = std_tables[5][i];
		}
		// Replaces two of the copied entries, so it has to follow the loop.
		t.ex[0x66] = 1;
		t.ex[0xff] = 3;
		t.tables[0] = t.op;
		t.tables[1] = t.cb;
		t.tables[2] = t.ed;
		t.tables[3] = t.xy;
		t.tables[4] = t.xycb;
		t.tables[5] = t.ex;
		return t;
	}();
	return c;
}

const TMS9928A_interface msx_tms9928a_interface = { 3, 0x4000, 0, 0, msx_vdp_interrupt };

} // namespace

const uint8_t *const *msx_cycle_tables() { return cycles().tables; }

/* ----- start and reset ----- */

void msx_driver_init(running_machine *machine)
{
	msx_driver_state &s = st();
	// msx_cart_load may already have stored the cartridge states, so they are saved across the
	// clearing below, as is the last port C value.
	slot_state *carts[2] = { s.cart_state[0], s.cart_state[1] };
	const uint8_t port_c = s.port_c_old;
	s = msx_driver_state{};
	s.cart_state[0] = carts[0];
	s.cart_state[1] = carts[1];
	s.port_c_old = port_c;
	s.cart[0] = carts[0];
	s.cart[1] = carts[1];

	running_device *cpu = dev(machine, "maincpu");
	cpu_configure_line_vector(cpu, 0, 0xff);
	msx_memory_init(machine);
	const uint8_t *const *t = msx_cycle_tables();
	z80_set_cycle_tables(cpu, t[0], t[1], t[2], t[3], t[4], t[5]);
}

void msx_machine_start(running_machine *)
{
	TMS9928A_configure(&msx_tms9928a_interface);
	st().disk_stat = 0x7f;
}

void msx2_machine_start(running_machine *) { st().disk_stat = 0x7f; }

void msx_machine_reset(running_machine *machine)
{
	TMS9928A_reset();
	msx_slot_reset(machine);
}

void msx2_machine_reset(running_machine *machine)
{
	v9938_reset(0);
	msx_slot_reset(machine);
}

void msx2_video_start(running_machine *machine)
{
	video_start_generic_tmpbitmap(machine);
	v9938_init(machine, 0, dev(machine, "screen"), machine->generic.tmpbitmap, MODEL_V9938, 0x20000,
	           msx_vdp_interrupt);
}

void msx_vdp_interrupt(running_machine *machine, int state)
{
	// HOLD_LINE keeps the request up until the CPU takes the interrupt; state 0 withdraws it.
	cpu_queue_input_line(dev(machine, "maincpu"), 0, state ? HOLD_LINE : CLEAR_LINE);
}

void msx_interrupt(running_device *device)
{
	running_machine *machine = device->machine;
	msx_driver_state &s = st();
	for (int i = 0; i < 2; i++)
	{
		s.mouse[i] = uint16_t(input_port_read(machine, i ? "MOUSE1" : "MOUSE0"));
		// -1 is the start of the count that msx_psg_port_b_w advances, so the sequence restarts at
		// each frame interrupt.
		s.mouse_stat[i] = -1;
	}
	TMS9928A_enable_sprite_limit((input_port_read(machine, "DSW") & 0x20) ? 1 : 0);
	TMS9928A_interrupt(machine);
}

void msx2_interrupt(running_device *device)
{
	running_machine *machine = device->machine;
	const uint32_t dsw = input_port_read(machine, "DSW");
	v9938_set_sprite_limit(0, (dsw & 0x20) ? 1 : 0);
	v9938_set_resolution(0, int(dsw & 3));
	v9938_scanline_interrupt(machine, 0);
}

/* ----- 8255 ----- */

uint8_t msx_ppi_port_b_r(running_device *device, offs_t)
{
	// Port C's low four bits select the row. Two rows share one 16-bit input port, the even one in
	// the low byte: row 7 reads the high byte of KEY3. Rows 11 to 15 read as no key pressed.
	const int row = i8255a_r(device, 2) & 0x0f;
	if (row > 10)
		return 0xff;
	static const char *const tags[6] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4", "KEY5" };
	const uint32_t keys = input_port_read(device->machine, tags[row >> 1]);
	return uint8_t((row & 1) ? keys >> 8 : keys);
}

void msx_ppi_port_a_w(running_device *device, offs_t, uint8_t data)
{
	st().primary_slot = data;
	msx_map_all_pages(device->machine);
}

void msx_ppi_port_c_w(running_device *device, offs_t, uint8_t data)
{
	running_machine *machine = device->machine;
	const uint8_t old = st().port_c_old;
	// Lamp, click, motor and tape are touched just when their bit changes, so a program can
	// rewrite the row number in the low bits without disturbing them.
	const uint8_t changed = uint8_t(old ^ data);
	if (changed & 0x40)
		set_led_status(machine, 1, !(data & 0x40));
	if (changed & 0x80)
		dac_signed_data_w(dev(machine, "dac"), (data & 0x80) ? 0x7f : 0x00);
	if (changed & 0x10)
		cassette_change_state(dev(machine, "cassette"), (data & 0x10) ? CASSETTE_MOTOR_DISABLED : CASSETTE_MOTOR_ENABLED,
		                      CASSETTE_MASK_MOTOR);
	if (changed & 0x20)
		cassette_output(dev(machine, "cassette"), (data & 0x20) ? -1.0 : 1.0);
	st().port_c_old = data;
}

/* ----- PSG ports ----- */

uint8_t msx_psg_port_a_r(const address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	// Bit 6 of the last port B write picks the game port; the same bit of DSW inverts the choice,
	// swapping the two.
	const bool second = ((st().psg_b ^ input_port_read(machine, "DSW")) & 0x40) != 0;
	const uint8_t joy = uint8_t(input_port_read(machine, second ? "JOY1" : "JOY0") & 0x7f);
	return cassette_input(dev(machine, "cassette")) > 0.0038 ? uint8_t(joy | 0x80) : joy;
}

uint8_t msx_psg_port_b_r(const address_space *, offs_t) { return st().psg_b; }

void msx_psg_port_a_w(const address_space *, offs_t, uint8_t) {}

void msx_psg_port_b_w(const address_space *space, offs_t, uint8_t data)
{
	msx_driver_state &s = st();
	const uint8_t changed = uint8_t(s.psg_b ^ data);
	if (changed & 0x80)
		set_led_status(space->machine, 2, !(data & 0x80));
	// Either edge of bit 4 (port 0) or bit 5 (port 1) steps the count through -1, 0, 1, 2, 3 and
	// back to -1.
	for (int i = 0; i < 2; i++)
		if (changed & (0x10 << i))
			if (++s.mouse_stat[i] > 3)
				s.mouse_stat[i] = -1;
	s.psg_b = data;
}

void msx_ay8910_w(address_space *space, offs_t offset, uint8_t data)
{
	running_device *ay = dev(space->machine, "ay8910");
	if (offset & 1)
		ay8910_data_w(ay, offset, data);
	else
		ay8910_address_w(ay, offset, data);
}

/* ----- printer ----- */

namespace {
bool simpl(running_machine *machine) { return (input_port_read(machine, "DSW") & 0x80) != 0; }
} // namespace

uint8_t msx_printer_status_r(address_space *space, offs_t)
{
	if (simpl(space->machine))
		return 0xff;
	return centronics_busy_r(dev(space->machine, "centronics")) ? 0xff : 0xfd;
}

void msx_printer_strobe_w(address_space *space, offs_t, uint8_t data)
{
	centronics_strobe_w(dev(space->machine, "centronics"), (data >> 1) & 1);
}

void msx_printer_data_w(address_space *space, offs_t, uint8_t data)
{
	if (simpl(space->machine))
		dac_signed_data_w(dev(space->machine, "dac"), data);
	else
		centronics_data_w(dev(space->machine, "centronics"), 0, data);
}

/* ----- kanji ----- */

uint8_t msx_kanji_r(address_space *, offs_t offset)
{
	msx_driver_state &s = st();
	if (!(offset & 1) || !s.kanji_mem)
		return 0xff;
	const uint8_t v = s.kanji_mem[s.kanji_latch & 0x1ffff];
	// The low five bits alone count up, so 32 reads run through one block and then wrap: 0x103F is
	// followed by 0x1020.
	s.kanji_latch = (s.kanji_latch & ~0x1fu) | ((s.kanji_latch + 1) & 0x1f);
	return v;
}

void msx_kanji_w(address_space *, offs_t offset, uint8_t data)
{
	msx_driver_state &s = st();
	// An odd offset sets address bits 11-16, an even one bits 5-10, and both clear bits 0-4.
	// Writing 1 to the even and 2 to the odd port gives 0x1020, the start of a 32-byte block.
	if (offset & 1)
		s.kanji_latch = (uint32_t(data & 0x3f) << 11) | (s.kanji_latch & 0x7e0);
	else
		s.kanji_latch = (uint32_t(data & 0x3f) << 5) | (s.kanji_latch & 0x1f800);
}

/* ----- clock ----- */

void msx_rtc_latch_w(address_space *, offs_t, uint8_t data) { st().rtc_latch = data & 0x0f; }

uint8_t msx_rtc_reg_r(address_space *space, offs_t)
{
	return tc8521_r(dev(space->machine, "rtc"), uint32_t(st().rtc_latch));
}

void msx_rtc_reg_w(address_space *space, offs_t, uint8_t data)
{
	tc8521_w(dev(space->machine, "rtc"), uint32_t(st().rtc_latch), data);
}

// Without a file nothing happens on either path. A failed load is logged but not reported to the
// caller.
void msx2_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write)
{
	if (!file)
		return;
	running_device *rtc = dev(machine, "rtc");
	if (read_or_write)
		tc8521_save_to_file(rtc, file);
	else if (!tc8521_load_from_file(rtc, file))
		logerror("msx: clock file of the wrong size, the clock starts afresh\n");
}
