// hec2hrp.cpp - the Hector family's and the Interact's machine: page and
// clock switching, colour latches with the tape output, the SN76477 select
// bits, the tape and joystick read, the keyboard, start and reset.
#include "drux/drivers/hec2hrp.h"

#include "drux/devices/cassette.h"
#include "drux/devices/printer.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound/discrete.h"
#include "emu/sound/sn76477.h"
#include "emu/timer.h"

#include <cstring>

// Writes from the CPU land in small latches held as globals, and later reads and chip updates are
// worked out from them. The sound select bits gather in sn_select and sn_mixer and go to the
// SN76477 as one full set of values, while port_select, written together with the mixer bits,
// decides what hector_cassette_r returns. Reading the last keyboard row also samples the reset
// key, the fire buttons and the pots, so the joystick values change only when that row is polled.
// Start has to run before reset, because it configures the banks that reset selects.
uint8_t hector_flag_hr;
uint8_t hector_flag_80c;
uint8_t hector_flag_slow;
uint8_t hector_color[4];
uint8_t hector_videoram[0x4000];

namespace {

constexpr uint32_t HECTOR_CLOCK = 5000000;
constexpr uint32_t HECTOR_SLOW_CLOCK = 1750000;

uint8_t tape_write;
// Counts toggles of the tape output bit, restarts when bit 6 of colour latch A is written as 0,
// and is held at 6 once recording has begun.
uint32_t tape_pulses;
uint8_t tape_counter;
// tape_bit is the level last heard, tape_last_bit the level at the read before, and tape_toggle is
// 0 or 0x80.
uint8_t tape_bit, tape_last_bit, tape_toggle;
uint8_t color_a_last;
uint8_t port_select;
uint8_t sn_3000_last;
uint32_t sn_mixer;
uint8_t joy_fire;
uint8_t hector_pot[2];

// One select bit per SN76477 input, in the order of the tables below.
enum
{
	SN_AD_CAP, SN_ATTACK_RES, SN_SLF_CAP, SN_SLF_RES, SN_VCO_CAP, SN_VCO_RES, SN_NOISE_CAP, SN_DECAY_RES,
	SN_NOISE_RES, SN_VCO_SELECT, SN_AMP_RES, SN_ONE_SHOT_CAP, SN_ENV1, SN_ENABLE, SN_ENV2, SN_VOLTAGE, SN_BITS
};
uint32_t sn_select[SN_BITS];

// Column 0 is the value for a clear select bit and column 1 for a set one. The rows must stay in
// the enum's order, because sn() indexes by it. SN_ONE_SHOT_CAP runs the other way round from its
// neighbours, 1.0 when clear and 0.0 when set.
const double sn_value[SN_BITS][2] = {
	{ 4.7e-7, 1.47e-6 }, { 32054, 180000 }, { 1e-7, 1.1e-6 }, { 37268, 180000 },  { 4.7e-8, 5.8e-7 },
	{ 203548, 1400000 }, { 3.9e-7, 8.6e-6 }, { 252325, 680000 }, { 1760, 3300 }, { 0, 1 },
	{ 128, 255 },        { 1.0, 0.0 },      { 0, 1 },           { 0, 1 },        { 0, 1 },
	{ 0, 1.41 }
};

running_device *maincpu(running_machine *machine) { return machine->firstcpu; }
running_device *cassette(running_machine *machine) { return machine_find_device(machine, "cassette"); }

double sn(int which) { return sn_value[which][sn_select[which] != 0]; }

void set_clock(running_machine *machine, uint32_t clock) { cpu_change_clock(maincpu(machine), int32_t(clock)); }

void hector_sn_update(running_machine *machine)
{
	running_device *chip = machine_find_device(machine, "sn76477");
	if (chip == nullptr)
		return;
	// The mixer bits are crossed over: bit 2 feeds A, bit 0 feeds B and bit 1 feeds C, so a
	// sn_mixer of 4 sets A alone and 1 sets B alone.
	sn76477_mixer_a_w(chip, (sn_mixer >> 2) & 1);
	sn76477_mixer_b_w(chip, sn_mixer & 1);
	sn76477_mixer_c_w(chip, (sn_mixer >> 1) & 1);
	// The VCO select bit also divides the resistor by 12: 203548 becomes about 16962.
	sn76477_vco_res_w(chip, sn_select[SN_VCO_SELECT] ? sn(SN_VCO_RES) / 12 : sn(SN_VCO_RES));
	sn76477_vco_cap_w(chip, sn(SN_VCO_CAP));
	// One select bit drives both the pitch voltage and the VCO voltage, 0 or 1.41.
	sn76477_pitch_voltage_w(chip, sn(SN_VOLTAGE));
	sn76477_vco_voltage_w(chip, sn(SN_VOLTAGE));
	sn76477_vco_w(chip, uint32_t(sn(SN_VCO_SELECT)));
	sn76477_slf_res_w(chip, sn(SN_SLF_RES));
	sn76477_slf_cap_w(chip, sn(SN_SLF_CAP));
	sn76477_one_shot_res_w(chip, 1000000);
	sn76477_one_shot_cap_w(chip, sn(SN_ONE_SHOT_CAP));
	sn76477_amplitude_res_w(chip, sn(SN_AMP_RES));
	sn76477_attack_res_w(chip, sn(SN_ATTACK_RES));
	sn76477_decay_res_w(chip, sn(SN_DECAY_RES));
	sn76477_attack_decay_cap_w(chip, sn(SN_AD_CAP));
	sn76477_noise_filter_res_w(chip, sn(SN_NOISE_RES));
	sn76477_noise_filter_cap_w(chip, sn(SN_NOISE_CAP));
	sn76477_noise_clock_res_w(chip, 47000);
	sn76477_feedback_res_w(chip, 100000);
	sn76477_envelope_1_w(chip, uint32_t(sn(SN_ENV1)));
	sn76477_envelope_2_w(chip, uint32_t(sn(SN_ENV2)));
	sn76477_enable_w(chip, uint32_t(sn(SN_ENABLE)));
}

// Bit 7 and bit 6 of each of the eight sound registers, in register order.
const int sn_register_bits[8][2] = {
	{ SN_AD_CAP, SN_ATTACK_RES }, { SN_SLF_CAP, SN_SLF_RES },      { SN_VCO_CAP, SN_VCO_RES },
	{ SN_NOISE_CAP, SN_DECAY_RES }, { SN_NOISE_RES, SN_VCO_SELECT }, { SN_AMP_RES, SN_ONE_SHOT_CAP },
	{ SN_ENV1, SN_ENABLE },       { SN_ENV2, SN_VOLTAGE }
};

void sn_register_w(running_machine *machine, int reg, uint8_t data)
{
	// The low six data bits are ignored. Writing 0x80 to register 0 sets SN_AD_CAP and clears
	// SN_ATTACK_RES.
	sn_select[sn_register_bits[reg][0]] = (data >> 7) & 1;
	sn_select[sn_register_bits[reg][1]] = (data >> 6) & 1;
	hector_sn_update(machine);
}

// The tape read uses the low seven bits, so the count it sees comes round after 128 ticks of 64
// microseconds, about 8.2 ms.
void hector_cassette_tick(running_machine *, void *, int32_t) { tape_counter++; }

bool is_hector_with_pages(running_machine *machine)
{
	const char *name = machine->gamedrv->name;
	// The first test takes every name that begins with "hec2", the second only the exact name.
	return std::strncmp(name, "hec2", 4) == 0 || std::strcmp(name, "victor") == 0;
}

void hector_init(running_machine *machine)
{
	emu_timer *tick = timer_alloc(machine, hector_cassette_tick, nullptr, __FILE__, __LINE__, "Callback_CK");
	// The first tick comes after 0.1 s, the rest 64 microseconds apart. The division comes before
	// the multiplication because 64 times the attoseconds in a second does not fit in 64 bits.
	timer_arm(tick, attotime_make(0, ATTOSECONDS_PER_SECOND / 10), 0, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 64));
	// Zeros choose column 0 of sn_value. They reach the chip with the next sound write, since an
	// update sends the whole set.
	std::memset(sn_select, 0, sizeof(sn_select));
	sn_mixer = 0;
	sn_3000_last = 0;
	port_select = 0;
	color_a_last = 0;
	tape_pulses = 0;
	tape_counter = 0;
	tape_bit = tape_last_bit = tape_toggle = 0;
	joy_fire = 3;
	// The middle of the pots' range of 0 to 128.
	hector_pot[0] = hector_pot[1] = 64;
	hector_flag_80c = 0;
}

// The CPU back at full speed with the slow flag cleared: a clock left slow
// under a cleared flag would stay slow, no later write restoring it.
void full_speed(running_machine *machine)
{
	if (hector_flag_slow)
		set_clock(machine, HECTOR_CLOCK);
	hector_flag_slow = 0;
}

void hector_reset(running_machine *machine, int hr)
{
	hector_flag_hr = uint8_t(hr);
	full_speed(machine);
	tape_write = 0;
}

} // namespace

void hector_switch_bank_w(address_space *space, offs_t offset, uint8_t)
{
	running_machine *machine = space->machine;
	switch (offset)
	{
	case 0:
		memory_set_bank(machine, "bank1", 1);
		// The clock is touched only when the flag changes, so repeated writes to the same offset
		// cost nothing.
		if (hector_flag_slow)
		{
			hector_flag_slow = 0;
			set_clock(machine, HECTOR_CLOCK);
		}
		break;
	case 4:
		// This offset alone also drops hector_flag_hr; offsets 0 and 8 leave it as it was.
		hector_flag_hr = 0;
		memory_set_bank(machine, "bank1", 1);
		if (!hector_flag_slow)
		{
			hector_flag_slow = 1;
			set_clock(machine, HECTOR_SLOW_CLOCK);
		}
		break;
	case 8:
		memory_set_bank(machine, "bank1", 0);
		if (hector_flag_slow)
		{
			hector_flag_slow = 0;
			set_clock(machine, HECTOR_CLOCK);
		}
		break;
	default:
		break;
	}
}

void hector_color_a_w(address_space *space, offs_t, uint8_t data)
{
	running_device *tape = cassette(space->machine);
	if (!(data & 0x40))
	{
		cassette_change_state(tape, CASSETTE_STOPPED, CASSETTE_MASK_UISTATE);
		tape_write = 0;
		tape_pulses = 0;
	}
	else if (!tape_write)
		cassette_change_state(tape, CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	// True when bit 7 changed while colour bits 0-2 stayed the same. From 0x40 to 0xc0 counts as a
	// tape pulse; from 0x40 to 0xc1 is a colour change and does not.
	if (((data ^ color_a_last) & 0x87) == 0x80)
	{
		// The sixth pulse turns playing into recording, so a few stray toggles do not start it.
		// Holding the count at 6 keeps it from growing during a long recording.
		if (++tape_pulses > 5)
		{
			tape_pulses = 6;
			if (!tape_write)
			{
				cassette_change_state(tape, CASSETTE_RECORD, CASSETTE_MASK_UISTATE);
				tape_write = 1;
			}
		}
		cassette_output(tape, (data & 0x80) ? -1.0 : 1.0);
	}
	hector_color[0] = data & 7;
	// Bit 3 of this entry belongs to hector_color_b_w, so it is carried over here.
	hector_color[2] = uint8_t(((data >> 3) & 7) | (hector_color[2] & 0x08));
	color_a_last = data;
}

void hector_color_b_w(address_space *space, offs_t, uint8_t data)
{
	hector_color[1] = data & 7;
	hector_color[3] = (data >> 3) & 7;
	// Sets or clears bit 3 and leaves the three colour bits from latch A alone.
	hector_color[2] = uint8_t((data & 0x40) ? hector_color[2] | 0x08 : hector_color[2] & 0x07);
	running_device *sound = machine_find_device(space->machine, "discrete");
	if (sound != nullptr)
		discrete_sound_w(sound, uint32_t(NODE(1)), (data & 0x80) ? 0 : 1);
}

// The two address ranges split the eight registers: 0-3 here, 4-7 at the next handler.
void hector_sn_2000_w(address_space *space, offs_t offset, uint8_t data) { sn_register_w(space->machine, int(offset & 3), data); }
void hector_sn_2800_w(address_space *space, offs_t offset, uint8_t data) { sn_register_w(space->machine, 4 + int(offset & 3), data); }

void hector_sn_3000_w(address_space *space, offs_t, uint8_t data)
{
	port_select = data & 0xf8;
	// The same port also selects the tape and joystick input, so the chip is updated only when the
	// mixer bits differ.
	if ((data & 7) != sn_3000_last)
	{
		sn_3000_last = data & 7;
		sn_mixer = data & 7;
		hector_sn_update(space->machine);
	}
}

uint8_t hector_cassette_r(address_space *space, offs_t)
{
	const uint8_t select = port_select & 0x38;
	// Selecting another input and reading it starts the toggle again from 0 for the next tape
	// read.
	if (select != 0x38)
		tape_toggle = 0;
	switch (select)
	{
	case 0x38:
		// The input is not sampled while recording. Levels between -0.08 and 0.08 keep the
		// previous bit, so noise around zero makes no edges.
		if (!tape_write)
		{
			const double v = cassette_input(cassette(space->machine));
			if (v < -0.08)
				tape_bit = 0;
			else if (v > 0.08)
				tape_bit = 1;
		}
		// Only a rise from 0 to 1 flips bit 7, and it is noticed at the read that first finds it.
		if (tape_bit != tape_last_bit && tape_bit)
			tape_toggle ^= 0x80;
		tape_last_bit = tape_bit;
		// Bit 7 carries the toggle and the rest the time: with tape_toggle 0x80 and tape_counter
		// 0x05 the result is 0x85.
		return uint8_t(tape_toggle + (tape_counter & 0x7f));
	case 0x08: return (joy_fire & 1) ? 0x80 : 0;
	case 0x10: return hector_pot[0];
	case 0x20: return (joy_fire & 2) ? 0x80 : 0;
	case 0x28: return hector_pot[1];
	default: return 0;
	}
}

uint8_t hector_keyboard_r(address_space *space, offs_t offset)
{
	static const char *const rows[] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4", "KEY5", "KEY6" };
	running_machine *machine = space->machine;
	if (offset < 7)
		return uint8_t(input_port_read(machine, rows[offset]));
	const uint32_t key8 = input_port_read(machine, "KEY8");
	if (key8 & 0x01)
	{
		cpu_queue_input_line(maincpu(machine), RESET_LINE, PULSE_LINE);
		// The reset key restores the start-up pages as well as pulsing the CPU's reset line;
		// machines without pages have no banks to select and take hector_flag_hr as 0.
		if (is_hector_with_pages(machine))
		{
			memory_set_bank(machine, "bank1", 0);
			memory_set_bank(machine, "bank2", 0);
			hector_flag_hr = 1;
		}
		else
			hector_flag_hr = 0;
		hector_flag_80c = 0;
		full_speed(machine);
	}
	joy_fire = uint8_t(((key8 & 0x02) ? 1 : 0) | ((key8 & 0x04) ? 2 : 0));
	// A pot moves one step per read while its key is held, so from the middle it takes 64 reads to
	// reach either end.
	auto pot = [](uint8_t &value, bool up, bool down) {
		if (up && value < 128)
			value++;
		if (down && value > 0)
			value--;
	};
	pot(hector_pot[0], key8 & 0x08, key8 & 0x10);
	pot(hector_pot[1], key8 & 0x20, key8 & 0x40);
	return uint8_t(input_port_read(machine, "KEY7"));
}

void hector_keyboard_w(address_space *, offs_t, uint8_t) {}

uint8_t hector_mx_io_port_r(address_space *, offs_t) { return 0; }

namespace {

void mx_port_w(address_space *space, offs_t offset, uint8_t data, bool mx80)
{
	running_machine *machine = space->machine;
	switch (offset & 0xff)
	{
	case 0x40: memory_set_bank(machine, "bank2", 0); break;
	case 0x41:
		memory_set_bank(machine, "bank2", 1);
		hector_flag_80c = 0;
		break;
	case 0x42:
		if (mx80)
			memory_set_bank(machine, "bank2", 2);
		break;
	// Page 2 answers to port 0x42 on one model and 0x44 on the other; the port that is not the
	// model's own does nothing.
	case 0x44:
		if (!mx80)
			memory_set_bank(machine, "bank2", 2);
		break;
	case 0x49: hector_flag_80c = mx80 ? 1 : 0; break;
	case 0xf0: printer_output(machine_find_device(machine, "printer"), data); break;
	default: break;
	}
}

} // namespace

void hector_mx80_io_port_w(address_space *space, offs_t offset, uint8_t data) { mx_port_w(space, offset, data, true); }
void hector_mx40_io_port_w(address_space *space, offs_t offset, uint8_t data) { mx_port_w(space, offset, data, false); }

void machine_start_hec2hrp(running_machine *machine)
{
	uint8_t *rom = memory_region_base(machine, "maincpu");
	// In bank1 entry 0 is ROM and entry 1 the video RAM; in bank2 entry 0 is the base ROM and
	// entries 1 and 2 the extra pages. The switching code relies on these numbers.
	memory_configure_bank(machine, "bank1", 0, 1, rom + 0xc000, 0);
	memory_configure_bank(machine, "bank1", 1, 1, hector_videoram, 0);
	memory_configure_bank(machine, "bank2", 0, 1, rom, 0);
	memory_configure_bank(machine, "bank2", 1, 1, memory_region_base(machine, "page1"), 0);
	memory_configure_bank(machine, "bank2", 2, 1, memory_region_base(machine, "page2"), 0);
	memory_set_bank(machine, "bank1", 0);
	memory_set_bank(machine, "bank2", 0);
	hector_init(machine);
}

void machine_reset_hec2hrp(running_machine *machine)
{
	memory_set_bank(machine, "bank1", 0);
	memory_set_bank(machine, "bank2", 0);
	hector_reset(machine, 1);
}

// No banks are configured on this machine, so its start and reset stay clear of bank selection.
void machine_start_interact(running_machine *machine) { hector_init(machine); }
void machine_reset_interact(running_machine *machine) { hector_reset(machine, 0); }
