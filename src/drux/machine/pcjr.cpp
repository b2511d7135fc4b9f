// pcjr.cpp - the IBM PCjr's machine glue on the PC core: keyboard link,
// NMI latch, delayed interrupt output, 8255 ports and cartridges.
#include "drux/machine/pcjr.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/drivers/pc.h"
#include "drux/image.h"
#include "drux/machine/pc_fdc.h"
#include "drux/machine/tandy1t.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/state.h"

#include <cstring>
#include <vector>

namespace {

// Ties the PCjr's own hardware to the shared PC core through handlers and interface tables. A scan
// code becomes a train of half-cells that a timer shifts out for the program to read at port C,
// while a latch limits the NMI and frame polling waits for the train to end. The last value
// written to port B steers what port C shows. Cartridge images are checked and copied into the
// CPU's memory region. The keyboard record is file-wide, and pcjr_machine_start must allocate its
// timers before a reset or an interrupt uses them.
constexpr uint32_t kBiosIrqWait = 0xf0454;   // where the 8259's output waits a clock
constexpr int kHalfCells = 42;
constexpr uint32_t kCartRoom = 0x10000;
// The division comes first because 10^18 attoseconds times 220 would overflow 64 bits.
constexpr attotime kHalfCell = attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 220);

pcjr_keyb_state keyb;
// Null when the machine has no such device; the port handlers test for that.
running_device *cassette;

TIMER_CALLBACK(pcjr_keyb_signal_callback)
{
	keyb.raw_signal >>= 1;
	keyb.signal_count -= 1;
	// Clearing transferring at the last half-cell is what lets pcjr_frame_poll fetch the next key.
	if (keyb.signal_count <= 0)
	{
		timer_set_enabled(keyb.signal_timer, 0);
		keyb.transferring = 0;
	}
}

TIMER_CALLBACK(pcjr_delayed_pic8259_irq)
{
	// param is the line state that pcjr_pic_int_w passed when it armed the timer.
	cpu_queue_input_line(machine->firstcpu, 0, param ? ASSERT_LINE : CLEAR_LINE);
}

uint32_t ram_size(running_machine *machine)
{
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	// Without a RAM device the size is 0, which port C reports like a machine of 64 KiB or less.
	return ram != nullptr ? druxram_get_size(ram) : 0;
}

uint32_t image_reader(void *param, void *buffer, uint32_t length)
{
	// Fits the image reader to pcjr_cart_reader, with the image device travelling as param.
	return image_file_read(static_cast<running_device *>(param), buffer, length);
}

const pc_fdc_interface pcjr_fdc_interface = { pc_fdc_irq6_w, nullptr, nullptr, pc_fdc_get_upd765 };

} // anonymous namespace

// The three reads come first, then the three writes, each in the order A, B, C.
const ppi8255_interface pcjr_ppi8255_interface = {
	DEVCB_HANDLER(pc_ppi_ff_r),  DEVCB_HANDLER(pc_ppi_ff_r),      DEVCB_HANDLER(pcjr_ppi_portc_r),
	DEVCB_HANDLER(pc_ppi_nop_w), DEVCB_HANDLER(pcjr_ppi_portb_w), DEVCB_HANDLER(pc_ppi_nop_w),
};

// Counter 0 drives interrupt request 0 and counter 2 the speaker path; counter 1's output goes
// nowhere. Counter 2's gate is set from port B in pcjr_ppi_portb_w rather than wired here.
const pit8253_config pcjr_pit8253_config = { {
	{ 1193181, DEVCB_NULL, DEVCB_DEVICE_LINE("pic8259", pic8259_ir0_w) },
	{ 1193181, DEVCB_NULL, DEVCB_NULL },
	{ 1193181, DEVCB_NULL, DEVCB_LINE(pc_pit_out2_w) },
} };

const pic8259_interface pcjr_pic8259_config = { DEVCB_LINE(pcjr_pic_int_w) };

pcjr_keyb_state *pcjr_keyb_get(void)
{
	return &keyb;
}

/* ----- keyboard link and NMI latch ----- */

void pcjr_keyb_int_w(running_machine *machine, int state)
{
	if (!state)
		return;
	const int d = pc_keyb_data_r();
	// 2-bit cells from bit 0 up: 1 = high then low (a one), 2 = low then high
	uint32_t raw = 1;
	int ones = 0;
	for (int bit = 0; bit < 8; bit++)
	{
		// Cell 0 is the start cell, so data bit n sits at bits 2n+2 and 2n+3. For the code 0x01
		// the low byte of raw is 0xa5: start cell 1, bit 0 as 1, bits 1 and 2 as 2.
		const bool one = (d >> bit) & 1;
		ones += one;
		raw |= uint32_t(one ? 1 : 2) << (2 * (bit + 1));
	}
	// The data cells end at bit 17, so this one takes bits 18 and 19. Everything above is zero,
	// which holds the line low for the last 22 of the 42 half-cells.
	raw |= uint32_t((ones & 1) ? 1 : 2) << 18;
	keyb.raw_signal = raw;
	keyb.signal_count = kHalfCells;
	keyb.transferring = 1;
	timer_arm(keyb.signal_timer, kHalfCell, 0, kHalfCell);
	// A byte that arrives before port 0xA0 has been read restarts the train but raises no second
	// NMI. The latch is set even when the mask blocks the NMI, so a program can still poll it.
	if (keyb.latch == 0)
	{
		keyb.latch = 1;
		if (pc_nmi_mask(machine) & 0x80)
			cpu_queue_input_line(machine->firstcpu, NMI_LINE, PULSE_LINE);
	}
}

uint8_t pcjr_nmi_enable_r(address_space *space, offs_t)
{
	// The read has a side effect: it allows the next byte to raise an NMI again.
	keyb.latch = 0;
	return pc_nmi_mask(space->machine);
}

void pcjr_frame_poll(running_device *)
{
	// A new scan code would overwrite raw_signal in the middle of the byte being sent.
	if (!keyb.transferring)
		pc_keyb_poll();
}

/* ----- interrupt output ----- */

void pcjr_pic_int_w(running_device *device, int state)
{
	running_device *cpu = device->machine->firstcpu;
	// At this one address the change reaches the CPU a cycle later through delay_timer; anywhere
	// else it is queued at once.
	if (uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC)) == kBiosIrqWait)
		timer_arm_once(keyb.delay_timer, cpu_cycles_to_attotime(cpu, 1), state);
	else
		cpu_queue_input_line(cpu, 0, state ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- 8255 ----- */

uint8_t pcjr_ppi_portc_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	pc_state *st = pc_get_state(machine);
	const int t = st->pit8253 != nullptr ? (pit8253_get_output(st->pit8253, 2) ? 1 : 0) : 0;
	// The latch is 0 or 1 and so lands in bit 0 unshifted.
	uint8_t data = uint8_t(keyb.latch | 0x02);
	if (ram_size(machine) <= 64 * 1024)
		data |= 0x08;
	// Bit 4 has three sources. Port B 0x01 shows the cassette, where a level of 0 or more reads as
	// 1 and no cassette reads as 0; 0x09 shows OUT2; 0x08 gives a fixed 1.
	if (!(st->portb_value & 0x08))
	{
		if (cassette != nullptr && cassette_input(cassette) >= 0)
			data |= 0x10;
	}
	else if (st->portb_value & 0x01)
		data |= uint8_t(t << 4);
	else
		data |= 0x10;
	data |= uint8_t(t << 5);
	data |= uint8_t((keyb.raw_signal & 1) << 6);
	return data;
}

void pcjr_ppi_portb_w(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	pc_state *st = pc_get_state(machine);
	st->portb_value = data;
	st->portc_high_nibble = data & 8;
	if (st->pit8253 != nullptr)
		pit8253_gate2_w(st->pit8253, data & 1);
	pc_speaker_set_data(machine, data & 2);
	// The same bit 3 chooses the source of port C's bit 4, so the cassette input shows just when
	// the motor is enabled. The mask limits the change to the motor state.
	if (cassette != nullptr)
		cassette_change_state(cassette, (data & 0x08) ? CASSETTE_MOTOR_DISABLED : CASSETTE_MOTOR_ENABLED,
		                      CASSETTE_MASK_MOTOR);
}

/* ----- cartridges ----- */

const char *pcjr_cart_read(uint64_t length, pcjr_cart_reader read, void *param, uint8_t *dest)
{
	// Each length is the 0x200 header plus the ROM: 0x2200 leaves 0x2000, or 8 KiB. The check also
	// bounds the later copy at 0x10000 bytes, the room dest must have.
	if (length != 0x2200 && length != 0x4200 && length != 0x8200 && length != 0x10200)
		return "Invalid rom file size";
	uint8_t header[0x200];
	// The header's contents are not examined; reading it moves the reader on to the ROM, so the
	// reader must begin at the start of the file.
	if (read(param, header, sizeof(header)) != sizeof(header))
		return "Unable to read header";
	// read whole before the slot changes: a short file leaves it as it was
	const uint32_t size = uint32_t(length) - 0x200;
	std::vector<uint8_t> rom(size);
	if (read(param, rom.data(), size) != size)
		return "Unable to read cartridge contents";
	std::memcpy(dest, rom.data(), size);
	return nullptr;
}

int pcjr_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	// Any tag other than "cart2" gets the upper slot.
	const uint32_t address = std::strcmp(dynstr_text(&image->tag), "cart2") == 0 ? 0xd0000 : 0xe0000;
	uint8_t *region = memory_region_base(machine, "maincpu");
	// The whole 64 KiB slot must lie inside the region, whatever the image's size: "cart1" needs
	// at least 0xf0000 bytes.
	if (region == nullptr || memory_region_size(machine, "maincpu") < address + kCartRoom)
	{
		image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "No room for the cartridge");
		return 1;
	}
	uint8_t *dest = region + address;
	// Software list data has no header to skip and goes in from its first byte.
	if (image_software_entry(image) != nullptr)
	{
		const uint8_t *rom = image_software_region_base(image, "rom");
		const uint32_t length = rom != nullptr ? image_software_region_length(image, "rom") : 0;
		// no more than the slot's 64 KiB
		std::memcpy(dest, rom, length < kCartRoom ? length : kCartRoom);
		return 0;
	}
	image_file_seek(image, 0, SEEK_SET);
	const char *error = pcjr_cart_read(image_file_length(image), image_reader, image, dest);
	if (error != nullptr)
	{
		image_set_error(image, IMAGE_ERROR_UNSUPPORTED, error);
		return 1;
	}
	return 0;
}

/* ----- lifecycle ----- */

void pcjr_driver_init(running_machine *machine)
{
	pc_common_init(machine, 0, pcjr_keyb_int_w, pc_irq_line_w);
	// the latches and EEPROM at 0x378-0x37F start from zeros for each machine
	tandy1000_clear(machine);
}

void pcjr_machine_start(running_machine *machine)
{
	pc_machine_start(machine);
	pc_fdc_init(machine, &pcjr_fdc_interface);
	// Clears values and timer pointers left from an earlier machine, so it must come before the
	// allocations below.
	keyb = pcjr_keyb_state{};
	keyb.signal_timer = timer_alloc(machine, pcjr_keyb_signal_callback, nullptr, __FILE__, __LINE__,
	                                "pcjr_keyb_signal_callback");
	keyb.delay_timer = timer_alloc(machine, pcjr_delayed_pic8259_irq, nullptr, __FILE__, __LINE__,
	                               "pcjr_delayed_pic8259_irq");
	cassette = machine_find_device(machine, "cassette");
	// The PCjr has no DMA controller.
	pc_get_state(machine)->dma8237 = nullptr;
	auto save = [&](const char *name, void *data, uint32_t size) {
		state_register_entry(machine, "globals", nullptr, 0, name, data, size, 1, __FILE__, __LINE__);
	};
	save("pcjr_keyb.transferring", &keyb.transferring, sizeof(keyb.transferring));
	save("pcjr_keyb.latch", &keyb.latch, sizeof(keyb.latch));
	save("pcjr_keyb.raw_signal", &keyb.raw_signal, sizeof(keyb.raw_signal));
	save("pcjr_keyb.signal_count", &keyb.signal_count, sizeof(keyb.signal_count));
	// a transfer's half-cells count down from 42; the latch is port C's bit 0
	state_require_range(machine, keyb.signal_count, 0, kHalfCells, "the pcjr keyboard's signal count");
	// Port C ORs the latch in whole, so a restored value such as 0x10 would set bit 4 instead of
	// bit 0.
	state_require_bool(machine, keyb.latch, "the pcjr keyboard's NMI latch");
}

void pcjr_machine_reset(running_machine *machine)
{
	pc_machine_reset(machine);
	keyb.transferring = 0;
	keyb.latch = 0;
	keyb.raw_signal = 0;
	keyb.signal_count = 0;
	// Stops a byte cut short by the reset. Left running, the timer would take the count to -1,
	// outside the range declared for saved states.
	timer_set_enabled(keyb.signal_timer, 0);
	pc_keyb_set_clock(1);
}
