// thomson_mo5.cpp - the MO5 and MO5E machine: the system PIA's wiring
// (keyboard, video plane and border, cassette, buzzer), the gate array, the
// frame interrupt, and the 16K window at B000-EFFF.
//
// RAM (112K): 0000 plane 0, 2000 plane 1 (both at 0000-1FFF, "bank1"),
// 4000 the user RAM at 2000-9FFF ("bank5"), C000 four 16K extension pages.
// "bank2" at B000-EFFF: entries 0-3 the ROM region's cartridge banks (BASIC
// without a cartridge), 4-7 the extension pages.
//
// mo5_reg_cart (A7CB): bit 2 clear shows the cartridge (or BASIC) banks,
// chosen by the low address bits of a write to B000-CFFF or a read of
// BFFC-BFFF; bit 2 set shows bank (bits 0-1) of a 64K cartridge, or else
// extension page (bits 0-1), writable when bit 3 is set.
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
#include "emu/machine/pia6821.h"
#include "emu/sound/dac.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Writes to the extension register, bank-switching accesses in the cartridge area, machine reset
// and state loads all end in one routine, which rebuilds the B000-EFFF window from the register,
// the cartridge bank and the number of banks loaded. Around it, PIA callbacks turn port bits into
// keyboard, video, tape and sound activity, while a frame timer and the light pen pulse the PIA's
// control inputs. Start must run before anything else here, as it finds the devices and ports the
// callbacks use and configures the banks the window switches between.
uint8_t mo5_reg_cart;

namespace {

using thom::program_space;
using thom::save_global;

// Four banks of 0x4000 from here end at 0x20000, where the floppy ROM slots handed to
// to7_floppy_init begin.
constexpr offs_t CART_BASE = 0x10000;
constexpr uint64_t FRAME_US = 19968;

// Filled once by mo5_machine_start. A missing input port stops the start with a fatal error, so
// the callbacks use the ports unchecked; the cassette is tested for null where it is used.
struct mo5_wiring
{
	running_device *pia0, *cassette, *buzzer;
	const input_port_config *keyboard[8], *lightpen_button;
	emu_timer *periodic_timer;
} mo5;

uint8_t *cart_base(running_machine *machine) { return memory_region_base(machine, "maincpu") + CART_BASE; }

// Works from the current state alone, so it can be called again at any time. Reads are first
// pointed at bank2 over the whole window, which also removes the BFFC-BFFF read handler left by an
// earlier call; each branch then decides what writes do and which entry is shown.
void mo5_update_cart_bank(running_machine *machine)
{
	address_space *space = program_space(machine);
	int bank;
	memory_install_bank(space, 0xb000, 0xefff, 0, 0, "bank2", nullptr);
	if (!(mo5_reg_cart & 4))
	{
		memory_install_handler8(space, 0xb000, 0xefff, 0, 0, nullptr, nullptr, mo5_cartridge_w, "mo5_cartridge_w", 0);
		if (thom_cart_nb_banks)
		{
			// The bank number can exceed a small cartridge: with two banks loaded, bank 3 shows
			// bank 1.
			bank = thom_cart_bank % thom_cart_nb_banks;
			// Has to come after the bank2 install, which would otherwise cover these four
			// addresses.
			memory_install_handler8(space, 0xbffc, 0xbfff, 0, 0, mo5_cartridge_r, "mo5_cartridge_r", nullptr, nullptr, 0);
		}
		else
			bank = 0;
	}
	else if (thom_cart_nb_banks == 4)
	{
		// Only the write side is unmapped; reads still go through bank2.
		memory_unmap_range(space, 0xb000, 0xefff, 0, 0, 0, 1, 1);
		bank = mo5_reg_cart & 3;
	}
	else
	{
		// $06 shows entry 6, at RAM offset 0x14000, for reading only; $0E shows the same page
		// writable.
		bank = 4 + (mo5_reg_cart & 3);
		if (mo5_reg_cart & 8)
			memory_install_bank(space, 0xb000, 0xefff, 0, 0, nullptr, "bank2");
		else
			memory_unmap_range(space, 0xb000, 0xefff, 0, 0, 0, 1, 1);
	}
	memory_set_bank(machine, "bank2", bank);
}

// Installed handlers are not part of the saved state, so the window is rebuilt from the restored
// values.
void postload_cart(running_machine *machine, void *) { mo5_update_cart_bank(machine); }

int mo5_get_cassette(running_machine *) { return mo5_cassette_level(mo5.cassette); }

void mo5_periodic_cb(running_machine *, void *, int32_t)
{
	// Up and down in one call gives the PIA both edges, and leaves the line low so that the next
	// frame has a rising edge again.
	pia6821_cb1_w(mo5.pia0, 1);
	pia6821_cb1_w(mo5.pia0, 0);
}

void mo5_lightpen_cb(running_machine *, int step)
{
	// With the pen off there is no pulse, and the last step is kept.
	if (!to7_lightpen)
		return;
	pia6821_ca1_w(mo5.pia0, 1);
	pia6821_ca1_w(mo5.pia0, 0);
	to7_lightpen_step = uint8_t(step);
}

} // anonymous namespace

// No tape reads 0 and a stopped motor reads 1; otherwise the level is the sign of the sample at
// the current position, with zero counting as 1.
int mo5_cassette_level(running_device *cas)
{
	if (cas == nullptr || !image_is_mounted(cas))
		return 0;
	if ((cassette_get_state(cas) & CASSETTE_MASK_MOTOR) == CASSETTE_MOTOR_DISABLED)
		return 1;
	int32_t sample = 0;
	cassette_get_sample(cassette_get_image(cas), 0, cassette_get_position(cas), 0, &sample);
	return sample >= 0;
}

/* ----- system PIA ----- */

uint8_t mo5_sys_porta_in(running_device *, uint32_t)
{
	return uint8_t((mo5_get_cassette(nullptr) << 7) | ((input_port_read_direct(mo5.lightpen_button) & 1) << 5));
}

uint8_t mo5_sys_portb_in(running_device *device, uint32_t)
{
	// The key is chosen by the port's own output latch, so software writes the key number before
	// reading bit 7. Bits 4-6 give the row, counted backwards, and bits 1-3 the column: $2A reads
	// bit 5 of keyboard_5.
	const uint8_t v = pia6821_get_output_b(device);
	const uint32_t row = input_port_read_direct(mo5.keyboard[7 - ((v >> 4) & 7)]);
	return (row >> ((v >> 1) & 7)) & 1 ? 0x80 : 0x00;
}

void mo5_sys_porta_out(running_device *device, uint32_t, uint8_t data)
{
	// $47 sets the plane bit to 1, the border to colour 3 and the tape output to 1.0.
	thom_set_mode_point(device->machine, data & 1);
	thom_set_border_color(device->machine, (data >> 1) & 15);
	if (mo5.cassette != nullptr)
		cassette_output(mo5.cassette, (data & 0x40) ? 1.0 : -1.0);
}

void mo5_sys_portb_out(running_device *, uint32_t, uint8_t data) { dac_data_w(mo5.buzzer, (data & 1) ? 0x80 : 0); }

/* ----- gate array, extension register, cartridge ----- */

uint8_t mo5_gatearray_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	// With the pen on, the registers describe the step stored by mo5_lightpen_cb; otherwise they
	// follow the beam at the time of the read.
	const thom_beam_state b = to7_lightpen ? mo5_lightpen_gatearray(machine, 12, to7_lightpen_step - 1, 0)
	                                       : mo5_gatearray_beam(machine);
	switch (offset)
	{
		case 0: return uint8_t(b.counter >> 8);
		case 1: return uint8_t(b.counter & 0xff);
		case 2: return uint8_t((b.line_active << 6) | (b.clock_phase << 7));
		case 3: return uint8_t(b.frame_active << 7);
	}
	logerror("$%04x mo5_gatearray_r: invalid offset %i\n",
	         unsigned(device_get_info_int(machine->firstcpu, CPUINFO_REGISTER + REG_GENPCBASE)), int(offset));
	return 0;
}

void mo5_gatearray_w(address_space *, offs_t offset, uint8_t data)
{
	if (offset == 0)
		to7_lightpen = data & 1;
}

void mo5_ext_w(address_space *space, offs_t, uint8_t data)
{
	// Stored first, because the update reads it.
	mo5_reg_cart = data;
	mo5_update_cart_bank(space->machine);
}

void mo5_cartridge_w(address_space *space, offs_t offset, uint8_t)
{
	// The write handler spans the whole window, but only B000-CFFF switches banks.
	if (offset >= 0x2000)
		return;
	// The address chooses the bank and the data is ignored: a write to B002 selects bank 2.
	thom_cart_bank = uint8_t(offset & 3);
	mo5_update_cart_bank(space->machine);
}

uint8_t mo5_cartridge_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	const int bank = thom_cart_read_bank();
	// 0x0ffc is the distance from B000 to BFFC. The byte is fetched before the switch, so it comes
	// from the old bank: with bank 1 shown, reading BFFE returns the byte at 0x4ffe of the
	// cartridge area and then selects bank 2.
	const uint8_t data = cart_base(machine)[bank * 0x4000 + 0x0ffc + offset];
	thom_cart_bank = uint8_t(offset & 3);
	mo5_update_cart_bank(machine);
	return data;
}

int mo5_cartridge_load(running_device *image)
{
	const uint64_t size = image_file_length(image);
	int banks = 0;
	// The lower limit also keeps the title's start, size - 32, from going below zero. Sizes
	// between the listed ones, such as 0x6000, are refused.
	if (size >= 0x21 && size <= 0x4000)
		banks = 1;
	else if (size == 0x8000)
		banks = 2;
	else if (size == 0x10000)
		banks = 4;
	if (banks == 0)
	{
		logerror("mo5_cartridge_load: invalid cartridge size %u\n", unsigned(size));
		image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "invalid cartridge size");
		return 1;
	}
	std::vector<uint8_t> data(static_cast<size_t>(size));
	image_file_seek(image, 0, SEEK_SET);
	// The file goes through a temporary buffer, so a short read leaves the cartridge area and bank
	// count untouched.
	if (image_file_read(image, data.data(), uint32_t(size)) != size)
	{
		logerror("mo5_cartridge_load: read error\n");
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "read error");
		return 1;
	}
	// Overwrites what the region held, BASIC included; a file shorter than a bank leaves the bytes
	// after it as they were. The window itself is not rebuilt here.
	std::memcpy(cart_base(image->machine), data.data(), data.size());
	thom_cart_nb_banks = uint8_t(banks);

	// the title: the last 32 bytes, after their leading zeros
	char title[33];
	// At most 32 characters are copied, so the terminator fits in title[33]. If all 32 bytes are
	// zero the title is empty.
	size_t at = data.size() - 32, n = 0;
	while (at < data.size() && data[at] == 0)
		at++;
	for (; at < data.size() && data[at] > 0x1f; at++)
		title[n++] = data[at] <= 0x7e ? char(data[at]) : '?';
	title[n] = 0;
	channel_printf_info("mo5_cartridge_load: cartridge \"%s\" banks=%i, size=%u\n", title, banks, unsigned(size));
	return 0;
}

/* ----- start and reset ----- */

void mo5_machine_start(running_machine *machine)
{
	uint8_t *ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	mo5.pia0 = machine_find_device(machine, "pia_0");
	mo5.cassette = machine_find_device(machine, "cassette");
	mo5.buzzer = machine_find_device(machine, "buzzer");
	for (int i = 0; i < 8; i++)
	{
		char tag[16];
		std::snprintf(tag, sizeof(tag), "keyboard_%d", i);
		mo5.keyboard[i] = input_port_by_tag(machine, tag);
		if (mo5.keyboard[i] == nullptr)
			fatal_error("mo5_machine_start: no input port \"%s\"", tag);
	}
	mo5.lightpen_button = input_port_by_tag(machine, "lightpen_button");
	if (mo5.lightpen_button == nullptr)
		fatal_error("mo5_machine_start: no input port \"lightpen_button\"");

	save_global(machine, "thom_irq", &thom_irq, 1);
	save_global(machine, "thom_firq", &thom_firq, 1);
	to7_game_init(machine);
	to7_floppy_init(machine, memory_region_base(machine, "maincpu") + 0x20000);
	to7_io_init(machine);
	to7_modem_init(machine);
	to7_midi_init(machine);
	mo5.periodic_timer = timer_alloc(machine, mo5_periodic_cb, nullptr, __FILE__, __LINE__, "mo5_periodic_cb");

	thom_cart_bank = 0;
	mo5_reg_cart = 0;
	thom_vram = ram;
	memory_configure_bank(machine, "bank5", 0, 1, ram + 0x4000, 0);
	memory_configure_bank(machine, "bank2", 0, 4, cart_base(machine), 0x4000);
	// Four pages from 0xc000 end at 0x1c000, the full 112K.
	memory_configure_bank(machine, "bank2", 4, 4, ram + 0xc000, 0x4000);
	memory_configure_bank(machine, "bank1", 0, 2, ram, 0x2000);
	memory_set_bank(machine, "bank5", 0);
	memory_set_bank(machine, "bank2", 0);
	memory_set_bank(machine, "bank1", 0);

	thom_save_cartridge(machine);
	save_global(machine, "to7_lightpen", &to7_lightpen, 1);
	save_global(machine, "to7_lightpen_step", &to7_lightpen_step, 1);
	save_global(machine, "mo5_reg_cart", &mo5_reg_cart, 1);
	// The whole 64K cartridge area is saved, so a state brings back the cartridge's contents too.
	save_global(machine, "(mem + 0x10000)", cart_base(machine), 1, 0x10000);
	state_register_postload_callback(machine, postload_cart, nullptr);
}

void mo5_machine_reset(running_machine *machine)
{
	// The interrupt flags and the CPU's input lines are cleared together so that they agree.
	thom_irq = thom_firq = 0;
	cpu_queue_input_line(machine->firstcpu, M6809_IRQ_LINE, CLEAR_LINE);
	cpu_queue_input_line(machine->firstcpu, M6809_FIRQ_LINE, CLEAR_LINE);
	// port A's pins come from mo5_sys_porta_in, so there is no value to push
	to7_game_reset(machine);
	to7_floppy_reset(machine);
	to7_io_reset(machine);
	to7_modem_reset(machine);
	to7_midi_reset(machine);
	// The first pulse is due at once, then one every 19968 microseconds, about 50 a second.
	timer_arm(mo5.periodic_timer, attotime_zero, 0, thom_usec(FRAME_US));
	thom_set_video_mode(machine, 1);
	thom_set_lightpen_callback(machine, 3, mo5_lightpen_cb);
	thom_set_mode_point(machine, 0);
	thom_set_border_color(machine, 0);
	pia6821_ca1_w(mo5.pia0, 0);
	// mo5_reg_cart and thom_cart_bank are not cleared in this function; the window is rebuilt from
	// their present values and the current bank count, which takes in a cartridge loaded since the
	// last update.
	mo5_update_cart_bank(machine);
	to7_lightpen = 0;
}
