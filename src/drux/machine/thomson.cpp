// thomson.cpp - the TO7 and TO7/70 machine core, and what every Thomson
// machine shares: the interrupt masks, the cassette lines, the cartridge
// banks.
//
// TO7 RAM:    0000 plane 0, 2000 plane 1 (4000-5FFF, "bank1"), 4000 the
//             fixed RAM at 6000 ("bank5"), 6000 the extension at 8000.
// TO7/70 RAM: the planes, 4000 the fixed RAM at 6000-9FFF, 8000 six 16K
//             pages for A000-DFFF ("bank3").
#include "drux/drivers/thomson.h"
#include "drux/machine/thomson_helpers.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/formats/cassimg.h"
#include "drux/image.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/mc6846.h"
#include "emu/machine/pia6821.h"
#include "emu/output.h"
#include "emu/sound/dac.h"
#include "emu/state.h"

#include <cstdio>
#include <cstring>
#include <string>

// Each interrupt source owns one bit. thom_set_irq and thom_set_firq change the bits, and
// reset_common clears both masks together with the CPU lines so that mask and line agree.
uint8_t thom_irq, thom_firq;
// While to7_lightpen is non-zero, the TO7's port A and the TO7/70's gate array give the pen's
// position in place of the keyboard or the beam. The step is the value last latched by
// to7_lightpen_cb.
uint8_t to7_lightpen, to7_lightpen_step;
// thom_cart_bank keeps the number the software asked for, 0 to 3, even if the cartridge has fewer
// banks; it is folded into range when the bank is mapped.
uint8_t thom_cart_nb_banks, thom_cart_bank;

namespace {

// Offset of the cartridge's four 16 KB slots in the "maincpu" region, just above the CPU's 64 KB
// of addresses. The loader, "bank2" and to7_cartridge_r all count from it.
constexpr offs_t CART_BASE = 0x10000;

using thom::cpu_pc;
using thom::device_of;
using thom::program_space;
using thom::save_global;

} // namespace

void thom_save_cartridge(running_machine *machine)
{
	save_global(machine, "thom_cart_nb_banks", &thom_cart_nb_banks, 1);
	save_global(machine, "thom_cart_bank", &thom_cart_bank, 1);
	// a cartridge has one to four banks of 16 KB, none without one
	state_require_range(machine, thom_cart_nb_banks, 0, 4, "the thomson cartridge's bank count");
	// Bank 3 is accepted even beside a count of 1, because to7_update_cart_bank takes the number
	// modulo the count.
	state_require_range(machine, thom_cart_bank, 0, 3, "the thomson cartridge bank");
}

namespace {

// A loaded state brings back the variables, but the mappings are derived from them, so they are
// worked out again: the cartridge from its bank number, the TO7/70 RAM page from the PIA.
void postload_cart(running_machine *machine, void *) { to7_update_cart_bank(machine); }
void postload_ram(running_machine *machine, void *) { to770_update_ram_bank(machine); }

void register_common(running_machine *machine)
{
	thom_save_cartridge(machine);
	save_global(machine, "to7_lightpen", &to7_lightpen, 1);
	save_global(machine, "to7_lightpen_step", &to7_lightpen_step, 1);
	// The cartridge's bytes go into the state as well, so the restored bank count and number
	// describe the contents they were saved with.
	save_global(machine, "(mem + 0x10000)", memory_region_base(machine, "maincpu") + CART_BASE, 1, 0x10000);
}

// Machine start steps 1-7, shared by the TO7 and the TO7/70.
void start_common(running_machine *machine)
{
	save_global(machine, "thom_irq", &thom_irq, 1);
	save_global(machine, "thom_firq", &thom_firq, 1);
	to7_game_init(machine);
	to7_floppy_init(machine, memory_region_base(machine, "maincpu") + 0x20000);
	to7_io_init(machine);
	to7_modem_init(machine);
	to7_midi_init(machine);
	thom_cart_bank = 0;
}

void reset_common(running_machine *machine, bool to770)
{
	// The masks and lines are cleared before the devices are reset, so an interrupt that a device
	// raises during its own reset is not wiped out.
	thom_irq = thom_firq = 0;
	cpu_queue_input_line(machine->firstcpu, M6809_IRQ_LINE, CLEAR_LINE);
	cpu_queue_input_line(machine->firstcpu, M6809_FIRQ_LINE, CLEAR_LINE);
	to7_game_reset(machine);
	to7_floppy_reset(machine);
	to7_io_reset(machine);
	to7_modem_reset(machine);
	to7_midi_reset(machine);
	thom_set_video_mode(machine, 0);
	thom_set_init_callback(machine, to7_set_init);
	thom_set_lightpen_callback(machine, 3, to7_lightpen_cb);
	thom_set_mode_point(machine, 0);
	thom_set_border_color(machine, 0);
	// CB1 starts low so that the first pulse from to7_lightpen_cb is a real low-to-high edge.
	pia6821_cb1_w(device_of(machine, "pia_0"), 0);
	// Reset does not change thom_cart_bank; this maps the current number again.
	to7_update_cart_bank(machine);
	if (to770)
		to770_update_ram_bank(machine);
	to7_lightpen = 0;
}

// The part of the port both machines share: bit 0 picks the half of video memory the mode point
// names and bit 3 drives the LED. The border colour comes from the caller because the TO7/70 has a
// fourth colour bit.
void timer_port_out(running_device *device, uint8_t data, int border)
{
	running_machine *machine = device->machine;
	thom_set_mode_point(machine, data & 1);
	output_store_value("led0", (data >> 3) & 1);
	thom_set_border_color(machine, border);
}

} // namespace

/* ----- interrupts ----- */

namespace {

// One source's bit of a mask; the line is held while the mask is non-zero.
void set_source(running_machine *machine, uint8_t &mask, int line, int bit, int state)
{
	if (state)
		mask |= uint8_t(1 << bit);
	else
		mask &= uint8_t(~(1 << bit));
	// The line follows the whole mask, not the source that just changed. With bits 0 and 1 set
	// (mask 3), clearing bit 0 leaves 2 and the line stays asserted; it drops when bit 1 goes too.
	cpu_queue_input_line(machine->firstcpu, line, mask ? ASSERT_LINE : CLEAR_LINE);
}

} // namespace

void thom_set_irq(running_machine *machine, int bit, int state) { set_source(machine, thom_irq, M6809_IRQ_LINE, bit, state); }
void thom_set_firq(running_machine *machine, int bit, int state) { set_source(machine, thom_firq, M6809_FIRQ_LINE, bit, state); }

// Adapters with the bit already chosen, so a device's interrupt output can be connected straight
// to its place in the mask.
void thom_irq_0(running_device *device, int state) { thom_set_irq(device->machine, 0, state); }
void thom_irq_1(running_device *device, int state) { thom_set_irq(device->machine, 1, state); }
void thom_firq_1(running_device *device, int state) { thom_set_firq(device->machine, 1, state); }

/* ----- cassette ----- */

void to7_set_cassette_motor(running_device *device, uint32_t, uint8_t data)
{
	running_device *cas = device_of(device->machine, "cassette");
	if (cas == nullptr)
		return;
	// Read before the state is changed below, since only a change from stopped to running rewinds
	// the tape. Repeated writes of 0 while it runs leave the position alone.
	const int stopped = (cassette_get_state(cas) & CASSETTE_MASK_MOTOR) == CASSETTE_MOTOR_DISABLED;
	if (stopped && data == 0)
	{
		const double pos = cassette_get_position(cas);
		// A restart steps back 0.3 seconds from the current position. Nearer the beginning than
		// that, the seek is left out, as it would go before the start of the tape.
		if (pos > 0.3)
			cassette_seek(cas, -0.3, 1);
	}
	// The signal is active low: 0 runs the motor and any other value stops it.
	cassette_change_state(cas, data ? CASSETTE_MOTOR_DISABLED : CASSETTE_MOTOR_ENABLED, CASSETTE_MASK_MOTOR);
}

void mo5_set_cassette_motor(running_device *device, uint32_t offset, uint8_t data)
{
	to7_set_cassette_motor(device, offset, data);
}

// Tells a high tone from a low one by counting zero crossings in a window of about 1.19 ms from
// the current position. A 6 kHz tone crosses about 14 times and reads 1; a 4 kHz tone crosses 9 or
// 10 times and reads 0.
int to7_get_cassette(running_machine *machine)
{
	running_device *cas = device_of(machine, "cassette");
	if (cas == nullptr || !image_is_mounted(cas))
		return 0;
	// A mounted tape that is not moving reads 1 without being sampled; no tape at all reads 0.
	if ((cassette_get_state(cas) & CASSETTE_MASK_MOTOR) == CASSETTE_MOTOR_DISABLED)
		return 1;
	int8_t s[40];
	// Samples that the read does not fill stay zero and add no crossings, so the end of a tape
	// counts as silence.
	std::memset(s, 0, sizeof(s));
	cassette_get_samples(cassette_get_image(cas), 0, cassette_get_position(cas), 0.0011935714285714286, 40, 1, s,
	                     CASSETTE_WAVEFORM_8BIT);
	int crossings = 0;
	// Leaving zero counts as a crossing but arriving at it does not, so the samples 5, 0, -5 count
	// once, like 5, -5.
	for (int i = 1; i < 40; i++)
		if ((s[i - 1] > 0 && s[i] < 0) || (s[i - 1] < 0 && s[i] > 0) || (s[i - 1] == 0 && s[i] != 0))
			crossings++;
	return crossings > 12;
}

void to7_set_cassette(running_device *device, uint32_t, uint8_t data)
{
	running_device *cas = device_of(device->machine, "cassette");
	// Output reaches the tape only in the record state; during playback the written level is
	// dropped.
	if (cas != nullptr && (cassette_get_state(cas) & CASSETTE_MASK_UISTATE) == CASSETTE_RECORD)
		cassette_output(cas, data ? 1.0 : -1.0);
}

/* ----- system PIA ----- */

uint8_t to7_sys_porta_in(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	// In pen mode port A carries the high byte of the position, and to7_sys_portb_in gives the low
	// byte of the same value.
	if (to7_lightpen)
		return uint8_t(to7_lightpen_gpl(machine, 17, to7_lightpen_step) >> 8);
	static const char *const rows[8] = { "keyboard_0", "keyboard_1", "keyboard_2", "keyboard_3",
		                                 "keyboard_4", "keyboard_5", "keyboard_6", "keyboard_7" };
	const uint8_t select = pia6821_get_output_b(device);
	// Rows are selected by a 0 bit and several may be selected at once. Their values are ANDed, so
	// a 0 in one selected row shows through; with no row selected the result is 0xff.
	uint8_t v = 0xff;
	for (int i = 0; i < 8; i++)
		if (!(select & (1 << i)))
			v &= uint8_t(input_port_read(machine, rows[i]));
	return v;
}

uint8_t to7_sys_portb_in(running_device *device, uint32_t)
{
	return uint8_t(to7_lightpen_gpl(device->machine, 17, to7_lightpen_step));
}

void to7_sys_portb_out(running_device *, uint32_t, uint8_t) {}

// Inverted: CB2 low turns pen mode on, CB2 high returns port A to the keyboard.
void to7_sys_cb2_out(running_device *, uint32_t, uint8_t data) { to7_lightpen = data ? 0 : 1; }

uint8_t to770_sys_porta_in(running_device *device, uint32_t)
{
	static const char *const rows[8] = { "keyboard_0", "keyboard_1", "keyboard_2", "keyboard_3",
		                                 "keyboard_4", "keyboard_5", "keyboard_6", "keyboard_7" };
	// Here the low three bits of port B are an inverted row number, so exactly one row is read:
	// bits 111 give row 0 and bits 000 give row 7.
	return uint8_t(input_port_read(device->machine, rows[~pia6821_get_output_b(device) & 7]));
}

// The written byte is not used. The page is derived from the PIA's own port B state, which lets
// the load and reset paths share the same routine.
void to770_sys_portb_out(running_device *device, uint32_t, uint8_t) { to770_update_ram_bank(device->machine); }

void to770_sys_cb2_out(running_device *, uint32_t, uint8_t) {}

/* ----- MC6846 ----- */

void to7_timer_port_out(running_device *device, uint32_t, uint8_t data)
{
	timer_port_out(device, data, (data >> 4) & 7);
}

void to770_timer_port_out(running_device *device, uint32_t, uint8_t data)
{
	// Bit 2 is the inverted top bit of the colour: 0x34 gives border 3, while 0x30 gives 3 | 8 =
	// 11.
	timer_port_out(device, data, ((data >> 4) & 7) | ((data & 4) ? 0 : 8));
}

void to7_timer_cp2_out(running_device *device, uint32_t, uint8_t data)
{
	dac_data_w(device_of(device->machine, "buzzer"), data ? 0x80 : 0);
}

uint8_t to7_timer_port_in(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	// Bit 7 is the cassette level and bit 1 the pen's button; the other bits read 0.
	return uint8_t((to7_get_cassette(machine) << 7) | ((input_port_read(machine, "lightpen_button") & 1) << 1));
}

/* ----- light pen and video callbacks ----- */

void to7_lightpen_cb(running_machine *machine, int step)
{
	if (!to7_lightpen)
		return;
	running_device *pia = device_of(machine, "pia_0");
	// A full pulse gives the PIA both edges, so it sees its active transition whichever one the
	// software has programmed.
	pia6821_cb1_w(pia, 1);
	pia6821_cb1_w(pia, 0);
	to7_lightpen_step = uint8_t(step);
}

void to7_set_init(running_machine *machine, int level) { pia6821_ca1_w(device_of(machine, "pia_0"), level); }

/* ----- TO7/70 gate array and RAM pages ----- */

uint8_t to770_gatearray_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	const thom_beam_state beam = mo5_gatearray_beam(machine);
	const thom_beam_state pen = mo5_lightpen_gatearray(machine, 17, to7_lightpen_step - 1, 0);
	// One set of registers serves two uses: the live beam position, or the position at the pen
	// when pen mode is on.
	const thom_beam_state &s = to7_lightpen ? pen : beam;
	switch (offset)
	{
		case 0: return uint8_t(s.counter >> 8);
		case 1: return uint8_t(s.counter);
		case 2: return uint8_t((s.clock_phase << 7) | (s.line_active << 6));
		case 3: return uint8_t(s.frame_active << 7);
		default:
			logerror("$%04x to770_gatearray_r: invalid offset %i\n", cpu_pc(machine), int(offset));
			return 0;
	}
}

void to770_gatearray_w(address_space *, offs_t offset, uint8_t data)
{
	// On the TO7/70 pen mode is switched here, by bit 0 of the first register; its CB2 output does
	// nothing.
	if (offset == 0)
		to7_lightpen = data & 1;
}

void to770_update_ram_bank(running_machine *machine)
{
	// Only the top five pins choose the page; the low three select the keyboard row and must not
	// affect it.
	const uint8_t pins = pia6821_get_port_b_z_mask(device_of(machine, "pia_0")) & 0xf8;
	int page;
	switch (pins)
	{
		case 0xf0: page = 0; break;
		case 0xe8: page = 1; break;
		case 0x18: page = 2; break;
		case 0x98: page = 3; break;
		case 0x58: page = 4; break;
		case 0xd8: page = 5; break;
		// This pattern selects no page, so the previous mapping stays and nothing is logged.
		case 0xf8: return;
		default:
			logerror("to770_update_ram_bank unknown bank $%02X\n", pins);
			return;
	}
	address_space *space = program_space(machine);
	// Pages 0 and 1 are present with any RAM size. Pages 2 to 5 need the full 128 KB, as page 5
	// ends at 0x8000 + 6 * 0x4000 = 0x20000; without it the window is unmapped.
	if (druxram_get_size(device_of(machine, RAM_DEFAULT_TAG)) == 0x20000 || page < 2)
	{
		memory_set_bank(machine, "bank3", page);
		memory_install_bank(space, 0xa000, 0xdfff, 0, 0, nullptr, "bank3");
	}
	else
		memory_unmap_range(space, 0xa000, 0xdfff, 0, 0, 0, 1, 0);
}

/* ----- cartridge ----- */

int to7_cartridge_load(running_device *image)
{
	// up to 16 KB, an empty image too, is one bank
	const uint64_t size = image_file_length(image);
	int banks;
	// Sizes between these are refused before any memory is touched, so a failed load leaves the
	// bank count alone too. The result is 0 for success and 1 for failure.
	if (size <= 0x4000)
		banks = 1;
	else if (size == 0x8000)
		banks = 2;
	else if (size == 0x10000)
		banks = 4;
	else
	{
		logerror("to7_cartridge_load: invalid cartridge size %i\n", int(size));
		image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "invalid cartridge size");
		return 1;
	}
	uint8_t *pos = memory_region_base(image->machine, "maincpu") + CART_BASE;
	// read into a copy first: a short read leaves the banks as they were
	std::string data(size_t(size), '\0');
	image_file_seek(image, 0, SEEK_SET);
	if (size != 0 && image_file_read(image, data.data(), uint32_t(size)) != size)
	{
		logerror("to7_cartridge_load: read error\n");
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "read error");
		return 1;
	}
	std::memcpy(pos, data.data(), data.size());
	thom_cart_nb_banks = uint8_t(banks);

	char name[129] = "";
	// The title for the log is taken from the bytes after the first space, up to a control
	// character or 128 characters. An image without a space gets an empty title.
	const size_t space_at = data.find(' ');
	if (space_at != std::string::npos)
	{
		size_t n = 0;
		for (size_t i = space_at + 1; i < data.size() && n < 128 && uint8_t(data[i]) >= 0x20; i++)
			name[n++] = uint8_t(data[i]) <= 0x7e ? data[i] : '?';
		name[n] = 0;
	}
	channel_printf_info("to7_cartridge_load: cartridge \"%s\" banks=%i, size=%i\n", name, banks, int(size));
	return 0;
}

void to7_update_cart_bank(running_machine *machine)
{
	// With a cartridge, addresses 0 to 3 go through to7_cartridge_r, because reading them switches
	// banks. The modulo also needs a count above zero.
	if (thom_cart_nb_banks)
	{
		memory_install_handler8(program_space(machine), 0x0000, 0x0003, 0, 0, to7_cartridge_r, "to7_cartridge_r",
		                        nullptr, nullptr, 0);
		// Example: asking for bank 3 of a two-bank cartridge maps bank 1.
		memory_set_bank(machine, "bank2", thom_cart_bank % thom_cart_nb_banks);
	}
	else
		memory_set_bank(machine, "bank2", 0);
}

// The address selects the bank and the data is ignored: a write to offset 2 asks for bank 2.
// Offsets from 0x2000 up have no effect.
void to7_cartridge_w(address_space *space, offs_t offset, uint8_t)
{
	if (offset >= 0x2000)
		return;
	thom_cart_bank = offset & 3;
	to7_update_cart_bank(space->machine);
}

uint8_t to7_cartridge_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	const uint8_t *rom = memory_region_base(machine, "maincpu");
	// The byte is fetched before the switch, so the read returns data from the bank that was
	// selected until now; the new bank applies from the next access.
	const uint8_t data = rom[CART_BASE + thom_cart_read_bank() * 0x4000 + offset];
	thom_cart_bank = offset & 3;
	to7_update_cart_bank(machine);
	return data;
}

/* ----- start and reset ----- */

void to7_machine_start(running_machine *machine)
{
	running_device *ramdev = device_of(machine, RAM_DEFAULT_TAG);
	uint8_t *ram = druxram_get_ptr(ramdev);
	const uint32_t size = druxram_get_size(ramdev);
	start_common(machine);
	thom_vram = ram;
	memory_configure_bank(machine, "bank5", 0, 1, ram + 0x4000, 0);
	memory_configure_bank(machine, "bank1", 0, 2, ram, 0x2000);
	memory_configure_bank(machine, "bank2", 0, 4, memory_region_base(machine, "maincpu") + CART_BASE, 0x4000);
	memory_set_bank(machine, "bank5", 0);
	memory_set_bank(machine, "bank1", 0);
	memory_set_bank(machine, "bank2", 0);
	// RAM beyond the first 24 KB appears at 0x8000. With a size of 0xa000 the window is 0x4000
	// bytes long and ends at 0xbfff; with 0x6000 or less nothing is installed.
	if (size > 0x6000)
	{
		memory_install_bank(program_space(machine), 0x8000, 0x8000 + (size - 0x6000) - 1, 0, 0, "bank3", "bank3");
		memory_configure_bank(machine, "bank3", 0, 1, ram + 0x6000, 0);
		memory_set_bank(machine, "bank3", 0);
	}
	std::memset(ram + 0x2000, 0xc0, 0x2000);
	register_common(machine);
	state_register_postload_callback(machine, postload_cart, nullptr);
}

void to7_machine_reset(running_machine *machine) { reset_common(machine, false); }

void to770_machine_start(running_machine *machine)
{
	uint8_t *ram = druxram_get_ptr(device_of(machine, RAM_DEFAULT_TAG));
	start_common(machine);
	thom_vram = ram;
	memory_configure_bank(machine, "bank5", 0, 1, ram + 0x4000, 0);
	// The six pages are only configured here. The window at 0xa000 is installed by
	// to770_update_ram_bank, which the reset calls.
	memory_configure_bank(machine, "bank3", 0, 6, ram + 0x8000, 0x4000);
	memory_configure_bank(machine, "bank1", 0, 2, ram, 0x2000);
	memory_configure_bank(machine, "bank2", 0, 4, memory_region_base(machine, "maincpu") + CART_BASE, 0x4000);
	memory_set_bank(machine, "bank5", 0);
	memory_set_bank(machine, "bank3", 0);
	memory_set_bank(machine, "bank1", 0);
	memory_set_bank(machine, "bank2", 0);
	register_common(machine);
	state_register_postload_callback(machine, postload_ram, nullptr);
	state_register_postload_callback(machine, postload_cart, nullptr);
}

void to770_machine_reset(running_machine *machine) { reset_common(machine, true); }

