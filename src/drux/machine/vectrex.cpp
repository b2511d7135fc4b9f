// vectrex.cpp - the Vectrex's machine side: the VIA window with timer 2's
// shadow and the refresh period, the port inputs (AY data, the comparator,
// the Spectrum I+ coin), the VIA's interrupt, the cartridge loader and the
// driver initialisation.
#include "drux/drivers/vectrex.h"

#include "drux/image.h"
#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/via6522.h"
#include "emu/sound/ay8910.h"

#include <cstdio>
#include <cstring>
#include <vector>

vectrex_state vectrex_globals;

const double vectrex_angles_startup[3] = { 0, 0.16666666, 0.33333333 };
const double vectrex_angles_default[3] = { 0, 0.1631, 0.3305 };
const double vectrex_angles_coaster[3] = { 0, 0.1631, 0.3305 };
const double vectrex_angles_minestorm[3] = { 0, 0.1692, 0.2086 };

namespace {

vectrex_state &v = vectrex_globals;

constexpr uint32_t CART_SIZE = 0x8000;

// Timer 2's shadow became the refresh period.
void reprogram_refresh(running_machine *machine)
{
	if (v.refresh_timer == nullptr)
		return;
	const uint32_t clock = v.cpu != nullptr ? v.cpu->clock : 1500000;
	const attotime period = attotime_multiply(attotime_make(0, ATTOSECONDS_PER_SECOND / clock), v.t2_shadow);
	(void)machine;
	if (v.reset_refresh)
		timer_arm(v.refresh_timer, period, 0, period);
	else
		timer_arm(v.refresh_timer, attotime_min(period, timer_remaining(v.refresh_timer)), 0, period);
}

} // namespace

uint8_t vectrex_via_r(address_space *, offs_t offset)
{
	return via_r(v.via, offset & 0x0f);
}

void vectrex_via_w(address_space *space, offs_t offset, uint8_t data)
{
	if (offset == 8)
		v.t2_shadow = uint16_t((v.t2_shadow & 0xff00) | data);
	else if (offset == 9)
	{
		v.t2_shadow = uint16_t((v.t2_shadow & 0x00ff) | (data << 8));
		reprogram_refresh(space->machine);
	}
	via_w(v.via, offset & 0x0f, data);
}

uint8_t vectrex_via_pa_in(running_device *, uint32_t)
{
	if ((v.via_b & 0x18) == 0x08)
		v.via_a = uint8_t(ay8910_r(v.ay, 0) & ~(v.imager_pinlevel & 0x80));
	return v.via_a;
}

uint8_t vectrex_via_pb_in(running_device *device, uint32_t)
{
	static const char *const AXES[4] = { "CONTR1X", "CONTR1Y", "CONTR2X", "CONTR2Y" };
	const int axis = int(input_port_read(device->machine, AXES[(v.via_b >> 1) & 3])) - 128;
	if (axis > int8_t(v.via_a))
		v.via_b |= 0x20;
	else
		v.via_b &= uint8_t(~0x20);
	return v.via_b;
}

uint8_t raaspec_via_pb_in(running_device *device, uint32_t)
{
	return uint8_t((v.via_b & 0xbf) | (input_port_read(device->machine, "COIN") & 0x40));
}

void vectrex_via_irq_out(running_device *device, int level)
{
	cpu_queue_input_line(device->machine->firstcpu, 0, level ? ASSERT_LINE : CLEAR_LINE);
}

void raaspec_led_w(address_space *, offs_t, uint8_t data)
{
	logerror("Spectrum I+ LED: %i%i%i%i%i%i%i%i\n", (data >> 7) & 1, (data >> 6) & 1, (data >> 5) & 1, (data >> 4) & 1,
	         (data >> 3) & 1, (data >> 2) & 1, (data >> 1) & 1, data & 1);
}

int vectrex_cart_load(running_device *image)
{
	uint8_t *rom = memory_region_base(image->machine, "maincpu");
	const uint64_t length = image_file_length(image);
	const uint32_t wanted = length < CART_SIZE ? uint32_t(length) : CART_SIZE;
	image_file_seek(image, 0, SEEK_SET);
	// read aside: a refused image leaves the cartridge area as it was
	std::vector<uint8_t> data(wanted);
	const uint32_t got = image_file_read(image, data.data(), wanted);

	// only bytes of this image count: a short file leaves older ones behind it
	if (got < 5 || std::memcmp(data.data(), "g GCE", 5) != 0)
	{
		logerror("Invalid image!\n");
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Invalid image!");
		return 1;
	}
	std::memcpy(rom, data.data(), got);
	v.reset_refresh = 1;
	v.angles = vectrex_angles_default;
	if (got >= 0x11 + 13)
	{
		if (std::memcmp(rom + 0x11, "CRAZY COASTER", 13) == 0)
			v.angles = vectrex_angles_coaster;
		if (std::memcmp(rom + 0x11, "3D MINE STORM", 13) == 0)
		{
			v.angles = vectrex_angles_minestorm;
			v.reset_refresh = 0;
		}
	}
	return 0;
}

void vectrex_driver_init(running_machine *machine)
{
	// the state a fresh program start has: the same for every machine
	uint8_t *ram = v.ram;
	const uint32_t ram_size = v.ram_size;
	std::memset(&v, 0, sizeof(v));
	v.ram = ram;
	v.ram_size = ram_size;
	v.angles = vectrex_angles_startup;
	v.imager_freq = 1;
	v.beam_colour = 0xffffffff;
	for (uint32_t &c : v.imager_colours)
		c = 0xffffffff;
	if (v.ram != nullptr)
		std::memset(v.ram, 0xff, v.ram_size);
	v.cpu = machine->firstcpu;
	v.via = machine_find_device(machine, "via6522_0");
	v.ay = machine_find_device(machine, "ay8912");
	v.dac = machine_find_device(machine, "dac");
}
