// coco.cpp - the CoCo 1/2 and Dragon machine core: the memory banks that the
// SAM drives, RAM-size sense, the Dragon 64 ROM switch and 64 Plus paging,
// the interrupt wiring, and what the two PIAs connect to: keyboard matrix,
// controller ports and their comparator, the DAC and sound multiplexer, the
// cassette and the printer outputs.
#include "drux/drivers/coco.h"

#include "drux/devices/bitbngr.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/printer.h"
#include "drux/image.h"
#include "drux/machine/os9dasm.h"
#include "drux/machine/sam6883.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/crsshair.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine/pia6821.h"
#include "emu/romload.h"
#include "emu/sound/dac.h"
#include "emu/state.h"
#include "emu/video.h"

#include <cstdio>

namespace {

// One cycle of 894,886 Hz, the hi-res interface ramps' unit.
constexpr attoseconds_t HIRES_CYCLE = 1117460771539LL;

// The 4 KB RAM block (1-based, 0 unmapped) of bank n in each situation.
constexpr uint8_t BANKS_4K[16] = { 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0 };
// With 16 KB the second 16 KB of each half is empty, and the upper half repeats the lower.
constexpr uint8_t BANKS_16K_16[16] = { 1, 2, 3, 4, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0 };
// With 32 KB the lower half is full and the upper half, visible in the all-RAM map, repeats it.
constexpr uint8_t BANKS_16K_32[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8 };
constexpr uint8_t BANKS_OTHER[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };

constexpr const char *BANK_TAGS[16] = { "bank1", "bank2",  "bank3",  "bank4",  "bank5",  "bank6",  "bank7",  "bank8",
	                                    "bank9", "bank10", "bank11", "bank12", "bank13", "bank14", "bank15", "bank16" };

// controller kinds of "ctrl_sel"
enum { CTRL_NONE = 0, CTRL_JOYSTICK, CTRL_MOUSE, CTRL_LIGHTGUN };

// One threshold for each two-bit mouse reading, on the 0-63 scale of the DAC; the comparator is
// high while the DAC is at or below it.
constexpr uint8_t MOUSE_THRESHOLDS[4] = { 15, 24, 42, 33 };
// Indexed by the two low bits of the light gun's data or status, so two bits at a time reach the
// program through the comparator.
constexpr uint8_t LIGHTGUN_THRESHOLDS[4] = { 0, 14, 30, 49 };

address_space *program_space(running_machine *machine)
{
	return device_get_space(coco_get_state(machine)->maincpu, ADDRESS_SPACE_PROGRAM);
}

// A null port reads as 0, which for the controller selection means CTRL_NONE.
uint32_t port_value(const input_port_config *port)
{
	return port != nullptr ? input_port_read_direct(port) : 0;
}

int controller_kind(coco_state *s, bool left)
{
	// The low four bits belong to the right port and the next four to the left: 0x21 is a joystick
	// on the right and a mouse on the left.
	const uint32_t sel = port_value(s->port_ctrl_sel);
	return int(left ? (sel >> 4) & 0x0f : sel & 0x0f);
}

bool lightgun_connected(coco_state *s)
{
	return controller_kind(s, false) == CTRL_LIGHTGUN || controller_kind(s, true) == CTRL_LIGHTGUN;
}

// The hi-res interface setting when it sits on a joystick port: 1/3
// standard, 2/4 CoCoMax 3 style, else 0.
int hires_interface(coco_state *s)
{
	// Settings 1 and 2 place the interface on the right port, 3 and 4 on the left. One whose port
	// has no joystick counts as absent.
	const int h = int(port_value(s->port_hires_intf) & 7);
	if ((h == 1 || h == 2) && controller_kind(s, false) == CTRL_JOYSTICK)
		return h;
	if ((h == 3 || h == 4) && controller_kind(s, true) == CTRL_JOYSTICK)
		return h;
	return 0;
}

// The ramp's length grows with the stick. A standard interface takes 592 cycles at 0 and 592 +
// 4160 = 4752 at 255, about 0.66 ms and 5.3 ms; the other style takes 400 to 2900.
attotime ramp_end(running_machine *machine, uint32_t stick, bool coco_max)
{
	const uint64_t cycles = coco_max ? stick * 2500 / 255 + 400 : stick * 4160 / 255 + 592;
	const attoseconds_t total = attoseconds_t(cycles) * HIRES_CYCLE;
	return attotime_add(timer_current_time(machine),
	                    attotime_make(seconds_t(total / ATTOSECONDS_PER_SECOND), total % ATTOSECONDS_PER_SECOND));
}

// The strobe rule of both hi-res interfaces: 1 -> 0 starts both ramps,
// 0 -> 1 clears them.
void hires_strobe(running_machine *machine, int strobe, bool left, bool coco_max)
{
	// Only a change against hires_strobe_prev acts, so repeated writes of the same level neither
	// restart nor clear a ramp. The keyboard update comes last because it arms its timer from the
	// end times set here.
	coco_state *s = coco_get_state(machine);
	if (!strobe && s->hires_strobe_prev)
	{
		s->hires_x_end = ramp_end(machine, port_value(left ? s->port_joy[2] : s->port_joy[0]), coco_max);
		s->hires_y_end = ramp_end(machine, port_value(left ? s->port_joy[3] : s->port_joy[1]), coco_max);
	}
	else if (strobe && !s->hires_strobe_prev)
		s->hires_x_end = s->hires_y_end = attotime_zero;
	s->hires_strobe_prev = uint8_t(strobe);
	s->update_keyboard(machine);
}

bool in_future(running_machine *machine, attotime t)
{
	// A time of zero marks a ramp that is not running.
	return (t.seconds != 0 || t.attoseconds != 0) && attotime_compare(t, timer_current_time(machine)) > 0;
}

void keyboard_timer_cb(running_machine *machine, void *, int32_t)
{
	coco_get_state(machine)->update_keyboard(machine);
}

// Runs after the delay set in pia0_ca2_w. The select picks both the axis that is compared and the
// sound source, so both are brought up to date.
void sel1_timer_cb(running_machine *machine, void *, int32_t param)
{
	coco_state *s = coco_get_state(machine);
	s->mux_sel1 = uint8_t(param);
	s->update_keyboard(machine);
	coco_mux_status_update(machine);
}

void sel2_timer_cb(running_machine *machine, void *, int32_t param)
{
	coco_state *s = coco_get_state(machine);
	s->mux_sel2 = uint8_t(param);
	s->update_keyboard(machine);
	coco_mux_status_update(machine);
}

void crosshair_cb(running_machine *machine, void *, int32_t)
{
	// the crosshair follows player 1 while a light gun is connected
	coco_state *s = coco_get_state(machine);
	s->crosshair_visible = lightgun_connected(s);
	crosshair_set_screen(machine, 0, s->crosshair_visible ? CROSSHAIR_SCREEN_ALL : nullptr);
}

// Each source owns one bit of irq_lines, and the CPU line stays asserted while any bit is set.
// Releasing one source thus does not hide the other's request.
void update_irq(running_machine *machine)
{
	coco_state *s = coco_get_state(machine);
	cpu_queue_input_line(s->maincpu, M6809_IRQ_LINE, s->irq_lines ? ASSERT_LINE : CLEAR_LINE);
}

void update_firq(running_machine *machine)
{
	coco_state *s = coco_get_state(machine);
	cpu_queue_input_line(s->maincpu, M6809_FIRQ_LINE, s->firq_lines ? ASSERT_LINE : CLEAR_LINE);
}

void set_line_bit(uint8_t &lines, int bit, int state)
{
	lines = uint8_t(state ? (lines | bit) : (lines & ~bit));
}

// rom_window and ram_low are not saved; they are worked out again from the saved chips and
// register by the rules of their handlers.
void coco_postload(running_machine *machine, void *)
{
	coco_state *s = coco_get_state(machine);
	// the ROM switch and the page from the restored PIA and register
	if (s->rom_switch && !(pia6821_get_port_b_z_mask(s->pia_1) & 0x04))
		s->rom_window = (pia6821_get_output_b(s->pia_1) & 0x04) ? s->rom : s->rom + 0x8000;
	if (sam_get_map_type(s->sam))
		s->ram_low = s->ram;
	else
		s->ram_low = (s->ram_size > 0x8000 && sam_get_page_one(s->sam)) ? s->ram + 0x8000 : s->ram;
	// The 64 Plus page comes after the SAM's choice and overrides it when its bits are not zero:
	// 0x02 gives 0x10000, 0x04 gives 0x18000 and 0x06 the start of RAM.
	if (s->dgnplus_reg & 0x06)
		s->ram_low = s->ram + ((s->dgnplus_reg & 0x06) == 0x02 ? 0x10000 : (s->dgnplus_reg & 0x06) == 0x04 ? 0x18000 : 0);
	// The map is built last, since it reads both pointers.
	coco_memory_map_update(machine);
}

} // anonymous namespace

/* ----- memory ----- */

void coco_memory_map_update(running_machine *machine)
{
	coco_state *s = coco_get_state(machine);
	// A callback that comes before the start routine has filled in these pointers leaves the map
	// alone.
	if (s->sam == nullptr || s->ram == nullptr)
		return;
	address_space *space = program_space(machine);
	const int m = sam_get_memory_size(s->sam);
	const int ty = sam_get_map_type(s->sam);
	// The SAM's memory size says how the RAM is addressed and ram_size how much there is; together
	// they choose the table.
	const uint8_t *column = m == 0 ? BANKS_4K
		: m == 1 && s->ram_size <= 0x4000 ? BANKS_16K_16
		: m == 1 && s->ram_size <= 0x8000 ? BANKS_16K_32
		: BANKS_OTHER;
	// In the all-RAM map sixteen blocks are RAM; otherwise the upper eight show ROM and cartridge,
	// installed further down.
	const int ram_banks = ty ? 16 : 8;
	for (int n = 0; n < ram_banks; n++)
	{
		// The last block stops at 0xFEFF, which keeps the page from 0xFF00 out of the banks.
		const offs_t start = offs_t(n) * 0x1000, end = n == 15 ? 0xfeff : start + 0xfff;
		const int b = column[n];
		uint8_t *base = n < 8 ? s->ram_low : s->ram;
		// The offset counts from the start of RAM and includes the page: block 3 with ram_low at
		// 0x8000 gives 0x2000 + 0x8000 = 0xA000. For b of 0 the subtraction wraps, so the next
		// test looks at b first and no pointer is formed.
		const uint32_t offset = uint32_t(b - 1) * 0x1000 + uint32_t(base - s->ram);
		// A block reaching past the installed RAM is unmapped, so a page or SAM setting larger
		// than the RAM cannot expose memory behind it.
		if (b == 0 || offset + 0x1000 > s->ram_size)
		{
			memory_unmap_range(space, start, end, 0, 0, 1, 1, 1);
			continue;
		}
		memory_install_bank(space, start, end, 0, 0, BANK_TAGS[n], BANK_TAGS[n]);
		memory_set_bankptr(machine, BANK_TAGS[n], s->ram + offset);
	}
	if (!ty)
		for (int n = 8; n < 16; n++)
		{
			const offs_t start = offs_t(n) * 0x1000, end = n == 15 ? 0xfeff : start + 0xfff;
			// Blocks 8 to 11 come from the ROM window and 12 to 15 from the cartridge. A small
			// cartridge repeats: with 8 KB, block 14 is at 0x2000 % 0x2000 = 0. The fallback of
			// 0x1000 avoids a division by zero.
			uint8_t *base = n < 12 ? s->rom_window + (n - 8) * 0x1000
				: s->cart + ((n - 12) * 0x1000) % (s->cart_size ? s->cart_size : 0x1000);
			memory_install_bank(space, start, end, 0, 0, BANK_TAGS[n], nullptr);
			// The bank serves reads alone; writes into this half are unmapped, which also takes
			// away the write bank of an earlier all-RAM map.
			memory_unmap_range(space, start, end, 0, 0, 0, 1, 1);
			memory_set_bankptr(machine, BANK_TAGS[n], base);
		}
}

void coco_sam_page_one(running_device *sam, int p1)
{
	coco_state *s = coco_get_state(sam->machine);
	// The page applies to the map with ROM; in the all-RAM map both halves are already visible.
	if (sam_get_map_type(sam))
		return;
	s->ram_low = (s->ram_size > 0x8000 && p1) ? s->ram + 0x8000 : s->ram;
	coco_memory_map_update(sam->machine);
}

void coco_sam_mpu_rate(running_device *sam, int rate)
{
	// The rate changes the CPU's clock scale, doubling it for any nonzero rate, and leaves the
	// memory map alone.
	cpu_change_clock_scale(coco_get_state(sam->machine)->maincpu, rate ? 2.0 : 1.0);
}

// The new size is ignored here because the map update asks the SAM for it again.
void coco_sam_memory_size(running_device *sam, int)
{
	coco_memory_map_update(sam->machine);
}

void coco_sam_map_type(running_device *sam, int type)
{
	coco_state *s = coco_get_state(sam->machine);
	if (type)
		s->ram_low = s->ram;
	coco_memory_map_update(sam->machine);
}

uint8_t dgnplus_reg_r(address_space *, offs_t)
{
	return 0;
}

void dgnplus_reg_w(address_space *space, offs_t, uint8_t data)
{
	coco_state *s = coco_get_state(space->machine);
	s->dgnplus_reg = data;
	// Bits 1 and 2 choose what the lower 32 KB shows. No size check is needed, since the map
	// update unmaps blocks past the installed RAM: with 64 KB, page 1 leaves the lower half empty.
	switch ((data >> 1) & 3)
	{
		case 1: s->ram_low = s->ram + 0x10000; break;
		case 2: s->ram_low = s->ram + 0x18000; break;
		default: s->ram_low = s->ram; break;
	}
	coco_memory_map_update(space->machine);
}

/* ----- interrupts and the cartridge lines ----- */

void coco_pia0_irq_a(running_device *device, int state)
{
	set_line_bit(coco_get_state(device->machine)->irq_lines, 1, state);
	update_irq(device->machine);
}

void coco_pia0_irq_b(running_device *device, int state)
{
	set_line_bit(coco_get_state(device->machine)->irq_lines, 2, state);
	update_irq(device->machine);
}

// PIA 1 and PIA 2 share the fast interrupt through four separate bits, while PIA 0 drives the
// normal one.
void coco_pia1_irq_a(running_device *device, int state)
{
	set_line_bit(coco_get_state(device->machine)->firq_lines, 1, state);
	update_firq(device->machine);
}

void coco_pia1_irq_b(running_device *device, int state)
{
	set_line_bit(coco_get_state(device->machine)->firq_lines, 2, state);
	update_firq(device->machine);
}

void coco_pia2_irq_a(running_device *device, int state)
{
	set_line_bit(coco_get_state(device->machine)->firq_lines, 4, state);
	update_firq(device->machine);
}

void coco_pia2_irq_b(running_device *device, int state)
{
	set_line_bit(coco_get_state(device->machine)->firq_lines, 8, state);
	update_firq(device->machine);
}

// The cartridge reaches the CPU by way of PIA 1: whether this becomes a fast interrupt depends on
// how the program has set up CB1.
void coco_cart_line_w(running_device *slot, int level)
{
	pia6821_cb1_w(coco_get_state(slot->machine)->pia_1, level);
}

void coco_nmi_line_w(running_device *slot, int level)
{
	cpu_queue_input_line(coco_get_state(slot->machine)->maincpu, NMI_LINE, level ? ASSERT_LINE : CLEAR_LINE);
}

void coco_halt_line_w(running_device *slot, int level)
{
	cpu_queue_input_line(coco_get_state(slot->machine)->maincpu, HALT_LINE, level ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- keyboard and controllers ----- */

uint8_t coco_update_keyboard(running_machine *machine)
{
	// Works out PIA 0's port A anew from the keyboard, the comparator and the buttons, and sets a
	// timer for the moment the answer will next change by itself. It has to run after a change to
	// any of these inputs.
	coco_state *s = coco_get_state(machine);
	const uint8_t b = pia6821_get_output_b(s->pia_0);
	const uint8_t z = pia6821_get_port_b_z_mask(s->pia_0);
	// The DAC is the top six bits of PIA 1's port A. It is compared with joysticks on this 0-252
	// scale and divided by 4 for the threshold tables.
	const uint32_t d = pia6821_get_port_a_value(s->pia_1) & 0xfc;
	const bool left = s->mux_sel2 != 0;
	const int kind = controller_kind(s, left);
	const int h = int(port_value(s->port_hires_intf) & 7);

	uint8_t a = 0x7f, az = 0x7f;
	for (int r = 0; r < 7; r++)
	{
		// A pressed key is a 0 in its row and passes on a column that is driven low. With row
		// 0xFE, columns 0xFE clear the row's bit, while 0xFD gives 0xFF and leaves it set. The
		// second test does the same with the mask of undriven columns, so az tells the PIA which
		// rows float.
		const uint32_t row = port_value(s->port_rows[r]);
		if (((row | b) & 0xff) != 0xff)
			a &= uint8_t(~(1 << r));
		if (((row | z) & 0xff) != 0xff)
			az &= uint8_t(~(1 << r));
	}

	attotime wake = attotime_never;
	bool lightgun_wake = false;
	// Bit 7 is the comparator. In the port arrays the left port starts at index 2 and the first
	// select adds 1 for y, so left with the select high is entry 3.
	switch (kind)
	{
		case CTRL_JOYSTICK:
			if ((left && (h == 3 || h == 4)) || (!left && (h == 1 || h == 2)))
			{
				// Here the comparator follows the ramp instead of the DAC: it goes high at the end
				// time, and a program measures the stick by the wait. A cleared ramp, with end
				// time zero, reads high.
				const attotime end = s->mux_sel1 ? s->hires_y_end : s->hires_x_end;
				// the ramp's timer runs this at the end time itself
				if (attotime_compare(timer_current_time(machine), end) >= 0)
					a |= 0x80;
			}
			else if (port_value(s->port_joy[(left ? 2 : 0) + (s->mux_sel1 ? 1 : 0)]) >= d)
				a |= 0x80;
			break;
		case CTRL_MOUSE:
		{
			const uint32_t v = port_value(s->port_mouse[(left ? 2 : 0) + (s->mux_sel1 ? 1 : 0)]) & 3;
			if (d / 4 <= MOUSE_THRESHOLDS[v])
				a |= 0x80;
			break;
		}
		case CTRL_LIGHTGUN:
		{
			running_device *screen = machine->primary_screen;
			// The gun sees the beam on its own line. That sets status bit 1 and fixes the
			// horizontal position, which pia1_pa_w then sends out bit by bit.
			const uint32_t gun_y = port_value(left ? s->port_dclg[3] : s->port_dclg[1]);
			if (screen != nullptr && uint32_t(video_screen_get_vpos(screen)) == gun_y)
			{
				s->lightgun_status |= 2;
				s->lightgun_xpos = 2 * port_value(left ? s->port_dclg[2] : s->port_dclg[0]);
			}
			// The first select chooses between the gun's status and its data.
			const int i = s->mux_sel1 ? s->lightgun_status : s->lightgun_data;
			if (d / 4 <= LIGHTGUN_THRESHOLDS[i & 3])
				a |= 0x80;
			// At count 7 the position is about to be sent, so this must run again when the beam
			// reaches the gun's line. The flag keeps the ramps below from replacing that wake-up.
			if (s->lightgun_count == 7 && screen != nullptr)
			{
				wake = video_screen_get_time_until_pos(screen, int32_t(gun_y), 0);
				lightgun_wake = true;
			}
			break;
		}
		default:
			break;
	}

	// The end times are absolute and the timer takes a delay, hence the subtraction. The nearer of
	// the two ramps wins.
	if (!lightgun_wake)
	{
		const attotime now = timer_current_time(machine);
		if (in_future(machine, s->hires_x_end))
			wake = attotime_min(wake, attotime_subtract(s->hires_x_end, now));
		if (in_future(machine, s->hires_y_end))
			wake = attotime_min(wake, attotime_subtract(s->hires_y_end, now));
	}
	// Arming replaces the earlier wake-up, and attotime_never leaves none pending.
	if (s->keyboard_timer != nullptr)
		timer_arm_once(s->keyboard_timer, wake, 0);

	// Buttons share the row inputs with the keyboard, so a pressed one pulls its row low like a
	// key. It is removed from the mask as well because the row is then driven.
	const uint32_t buttons = kind == CTRL_JOYSTICK ? port_value(s->port_joy_buttons)
		: kind == CTRL_MOUSE                        ? port_value(s->port_mouse_buttons)
		: kind == CTRL_LIGHTGUN                     ? port_value(s->port_dclg_triggers)
		                                            : 0;
	const uint8_t result = uint8_t(a & ~buttons);
	pia6821_set_input_a(s->pia_0, result, uint8_t(az & ~buttons));
	return result;
}

void coco_keyboard_changed(const input_field_config *field, void *, uint32_t, uint32_t)
{
	running_machine *machine = field->port->machine;
	coco_state *s = coco_get_state(machine);
	// An input may change before the machine start has set these pointers; such a change is
	// ignored.
	if (s != nullptr && s->update_keyboard != nullptr && s->pia_0 != nullptr)
		s->update_keyboard(machine);
}

void coco_schedule_crosshair_update(running_machine *machine)
{
	// The zero delay lets the caller finish first; machine start uses this to leave the crosshair
	// to the scheduler.
	timer_call_once(machine, attotime_zero, nullptr, 0, crosshair_cb, __FILE__, __LINE__, "update_lightgun_timer_callback");
}

void coco_ctrl_sel_changed(const input_field_config *field, void *param, uint32_t old, uint32_t now)
{
	coco_keyboard_changed(field, param, old, now);
	crosshair_cb(field->port->machine, nullptr, 0);
}

/* ----- sound ----- */

int coco_mux_status(running_machine *machine)
{
	coco_state *s = coco_get_state(machine);
	// Bit 2 is the sound enable from PIA 1's CB2 and the low bits are the selected source: 4 is
	// the DAC, 5 the cassette and 6 the cartridge. Without the enable none of these match.
	return (pia6821_get_output_cb2(s->pia_1) ? 4 : 0) | (s->mux_sel2 ? 2 : 0) | (s->mux_sel1 ? 1 : 0);
}

void coco_mux_status_update(running_machine *machine)
{
	coco_state *s = coco_get_state(machine);
	const int status = coco_mux_status(machine);
	s->cart_sound = status == 6;
	if (s->cassette != nullptr)
		cassette_change_state(s->cassette, status == 5 ? CASSETTE_SPEAKER_ENABLED : CASSETTE_SPEAKER_MUTED,
		                      CASSETTE_MASK_SPEAKER);
}

void coco_dac_update(running_machine *machine)
{
	coco_state *s = coco_get_state(machine);
	const bool single = (pia6821_get_output_b(s->pia_1) & 0x02) != 0;
	// The single-bit sound adds 0x80 whatever source is selected. The DAC adds at most 0xFC >> 1 =
	// 0x7E, so the sum peaks at 0xFE and cannot overflow.
	uint8_t value = single ? 0x80 : 0;
	if (coco_mux_status(machine) == 4)
		value = uint8_t(value + ((pia6821_get_port_a_value(s->pia_1) & 0xfc) >> 1));
	if (s->dac != nullptr)
		dac_data_w(s->dac, value);
}

/* ----- printers ----- */

void coco_bitbanger_printer_out(running_machine *machine, uint8_t data)
{
	coco_state *s = coco_get_state(machine);
	if (s->bitbanger != nullptr)
		bitbanger_output(s->bitbanger, (data >> 1) & 1);
}

void dragon_printer_out(running_machine *machine, uint8_t data)
{
	coco_state *s = coco_get_state(machine);
	// The printed byte is on PIA 0's port B, the lines that also drive the keyboard columns; bit 1
	// of the data passed in says when to take it.
	if ((data & 0x02) && s->printer != nullptr && image_is_mounted(s->printer))
		printer_output(s->printer, pia6821_get_output_b(s->pia_0));
}

// Pulses alternate low (the first) and high; the high ones set their unit
// positions; bits 1-8 of the map are the byte, least significant first.
int coco_bitbanger_filter(running_device *image, const int *pulses, int total_pulses, int total_duration)
{
	// Ten units or fewer are not decoded and nothing is printed.
	if (total_duration <= 10)
		return 0;
	// Pulses of 1, 1, 7 and 2 units are 11 long: the high ones cover unit 1 and units 9 and 10, so
	// the map is 0x602 and the byte 0x01.
	uint32_t map = 0;
	int position = 0;
	for (int i = 0; i < total_pulses; i++)
	{
		// Positions from 32 on are left out, as a shift that wide is undefined.
		if (i & 1)
			for (int u = 0; u < pulses[i] && position + u < 32; u++)
				map |= 1u << (position + u);
		position += pulses[i];
	}
	printer_output(image, uint8_t((map >> 1) & 0xff));
	return 1;
}

/* ----- PIA wiring ----- */

namespace {

// The CoCoMax style takes its strobe from this port, bit 2 for the right interface and bit 3 for
// the left; the standard one is strobed from PIA 1.
void pia0_pa_w(running_device *device, uint32_t, uint8_t data)
{
	coco_state *s = coco_get_state(device->machine);
	const int h = hires_interface(s);
	if (h == 2)
		hires_strobe(device->machine, (data >> 2) & 1, false, true);
	else if (h == 4)
		hires_strobe(device->machine, (data >> 3) & 1, true, true);
}

void pia0_pb_w(running_device *device, uint32_t, uint8_t)
{
	coco_state *s = coco_get_state(device->machine);
	s->update_keyboard(device->machine);
}

void pia0_ca2_w(running_device *device, int level)
{
	// The select takes effect 8 microseconds after the PIA changes it, and the level travels as
	// the timer's parameter. Another change within that time replaces the first.
	timer_arm_once(coco_get_state(device->machine)->sel1_timer, attotime_make(0, 8000000000000LL),
	               level);
}

void pia0_cb2_w(running_device *device, int level)
{
	timer_arm_once(coco_get_state(device->machine)->sel2_timer, attotime_make(0, 8000000000000LL),
	               level);
}

uint8_t pia1_pa_r(running_device *device, uint32_t)
{
	coco_state *s = coco_get_state(device->machine);
	return (s->cassette != nullptr && cassette_input(s->cassette) >= 0) ? 1 : 0;
}

void pia1_pa_w(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	coco_state *s = coco_get_state(machine);
	coco_dac_update(machine);
	const uint8_t value = pia6821_get_port_a_value(s->pia_1);
	// Light gun and cassette output share this port, so a connected gun keeps the tape quiet. For
	// the tape, 0x80 is silence, 0x00 gives -1 and 0xFC about 0.97.
	if (lightgun_connected(s))
	{
		const int clock = (data >> 1) & 1;
		if (s->lightgun_prev_clock && !clock)
		{
			// Each falling clock edge advances a count of sixteen. Counts 8 to 15 put bits 1 to 8
			// of the position in data bit 0, and count 8 also puts bit 9 in data bit 1. Bit 0 is
			// not sent; it is 0 because the position was doubled.
			s->lightgun_count = (s->lightgun_count + 1) & 15;
			if (s->lightgun_count > 7)
			{
				s->lightgun_data = uint8_t((s->lightgun_data & ~1) | ((s->lightgun_xpos >> (s->lightgun_count - 7)) & 1));
				s->lightgun_data = uint8_t((s->lightgun_data & ~2) |
				                           (s->lightgun_count == 8 ? ((s->lightgun_xpos >> 9) & 1) << 1 : 0));
			}
			// Status bit 0 marks the last count. The other counts clear both bits, and bit 1 comes
			// back when the beam meets the gun's line.
			if (s->lightgun_count == 15)
				s->lightgun_status = uint8_t((s->lightgun_status & ~2) | 1);
			else
				s->lightgun_status &= uint8_t(~3);
		}
		s->lightgun_prev_clock = uint8_t(clock);
	}
	else if (s->cassette != nullptr)
		cassette_output(s->cassette, (double(value & 0xfc) - 0x80) / 128.0);
	// The comparator depends on the DAC value just written, so it is worked out again even when no
	// key has moved.
	s->update_keyboard(machine);
	const int h = hires_interface(s);
	// The standard interface is strobed by the top DAC bit, on the right port for setting 1 and
	// the left for 3.
	if (h == 1)
		hires_strobe(machine, (value >> 7) & 1, false, false);
	else if (h == 3)
		hires_strobe(machine, (value >> 7) & 1, true, false);
	if (s->printer_out != nullptr)
		s->printer_out(machine, data);
}

void pia1_pb_w(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	coco_state *s = coco_get_state(machine);
	coco_dac_update(machine);
	// The switch works once the program has made bit 2 an output; until then the window keeps its
	// place. A set bit shows the first 32 KB of ROM, a clear one the second.
	if (s->rom_switch && !(pia6821_get_port_b_z_mask(s->pia_1) & 0x04))
	{
		s->rom_window = (data & 0x04) ? s->rom : s->rom + 0x8000;
		coco_memory_map_update(machine);
	}
}

void pia1_ca2_w(running_device *device, int level)
{
	coco_state *s = coco_get_state(device->machine);
	if (s->cassette != nullptr)
		cassette_change_state(s->cassette, level ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED,
		                      CASSETTE_MASK_MOTOR);
}

// The level is not used because coco_mux_status reads CB2 from the PIA itself.
void pia1_cb2_w(running_device *device, int)
{
	coco_mux_status_update(device->machine);
}

uint8_t ram_sense(running_machine *machine)
{
	coco_state *s = coco_get_state(machine);
	const uint8_t b0 = pia6821_get_output_b(s->pia_0);
	int bit;
	// The answer appears on bit 2 of PIA 1's port B. On a CoCo 2, 4 KB gives 0, 16 KB gives 1, and
	// larger sizes return PIA 0's port B bit 6, so a program can tell them apart by changing that
	// output.
	switch (s->ram_sense)
	{
		case COCO_SENSE_COCO2:
			bit = s->ram_size <= 0x1000 ? 0 : s->ram_size <= 0x4000 ? 1 : (b0 >> 6) & 1;
			break;
		case COCO_SENSE_DRAGON32:
			bit = s->ram_size <= 0x8000;
			break;
		default:
			// Here 4 KB gives 0, 16 and 32 KB give 1, and more RAM returns bit 7 of PIA 0's port
			// B.
			bit = s->ram_size <= 0x8000 ? s->ram_size >= 0x4000 : (b0 >> 7) & 1;
			break;
	}
	return uint8_t(bit << 2);
}

uint8_t pia1_pb_r(running_device *device, uint32_t)
{
	return ram_sense(device->machine);
}

} // anonymous namespace

// No input has a read handler, since this PIA's inputs are pushed: port A by coco_update_keyboard,
// CA1 and CB1 by the video chip's sync handlers.
const pia6821_interface coco_pia_0_intf = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(pia0_pa_w), DEVCB_HANDLER(pia0_pb_w), DEVCB_LINE(pia0_ca2_w), DEVCB_LINE(pia0_cb2_w),
	DEVCB_LINE(coco_pia0_irq_a), DEVCB_LINE(coco_pia0_irq_b)
};

// Both ports are read through handlers, so the tape level and the RAM sense are sampled at the
// moment of the read.
const pia6821_interface coco_pia_1_intf = {
	DEVCB_HANDLER(pia1_pa_r), DEVCB_HANDLER(pia1_pb_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(pia1_pa_w), DEVCB_HANDLER(pia1_pb_w), DEVCB_LINE(pia1_ca2_w), DEVCB_LINE(pia1_cb2_w),
	DEVCB_LINE(coco_pia1_irq_a), DEVCB_LINE(coco_pia1_irq_b)
};

/* ----- video ----- */

// The line's 32 bytes from the SAM's counter; a counter past the RAM wraps
// within it rather than reading outside.
const uint8_t *coco_video_line(running_machine *machine, int line)
{
	coco_state *s = coco_get_state(machine);
	const uint8_t *p = sam_video_address(s->sam, line);
	const size_t offset = size_t(p - s->ram);
	// A line that fits is read straight from RAM. Otherwise it is copied with wrapping, so with 4
	// KB offset 0x1400 reads from 0x400; that copy lasts until the next wrapped line.
	if (offset + 32 <= s->ram_size)
		return p;
	for (int i = 0; i < 32; i++)
		s->video_wrap[i] = s->ram[(offset + size_t(i)) % s->ram_size];
	return s->video_wrap;
}

// Mode pins (0 GM2, 1 GM1, 2 GM0, 3 INT/EXT, 4 INV, 5 A/S, 6 A/G, 7 CSS)
// from PIA 1 port B and the display byte.
uint8_t coco_video_pins(running_machine *machine, uint8_t data, int column)
{
	coco_state *s = coco_get_state(machine);
	if (column < 0)
	{
		// the line's pins from PIA 1 port B, kept for its bytes
		const uint8_t p = pia6821_get_output_b(s->pia_1);
		// Port B bits 6, 5 and 4 become pins 0, 1 and 2, bit 7 becomes pin 6 and bit 3 pin 7: 0xF8
		// gives 0xC7.
		uint8_t pins = uint8_t(((p >> 6) & 1) | ((p >> 4) & 2) | ((p >> 2) & 4) | ((p >> 1) & 0x40) | ((p & 0x08) << 4));
		// On these machines bit 4 drives INT/EXT as well as GM0.
		if (s->coco2b_intext)
			pins |= uint8_t((p >> 1) & 0x08);
		s->line_pins = pins;
		return pins;
	}
	// Bit 7 of the display byte gives A/S and bit 6 INV, so 0xC0 adds 0x30. This needs the call
	// with a negative column first on each line, which stores line_pins.
	return uint8_t(s->line_pins | ((data >> 2) & 0x20) | ((data >> 2) & 0x10));
}

void coco_vdg_hs_w(running_device *device, int level)
{
	pia6821_ca1_w(coco_get_state(device->machine)->pia_0, level);
}

// The chip model's FS output is low from the field start; the PIA sees the
// pin, high until the fall line.
void coco_vdg_fs_w(running_device *device, int level)
{
	pia6821_cb1_w(coco_get_state(device->machine)->pia_0, !level);
}

/* ----- machine start ----- */

void coco_machine_start_common(running_machine *machine, void (*printer_out)(running_machine *, uint8_t))
{
	coco_state *s = coco_get_state(machine);
	s->cartslot = machine_find_device(machine, "coco_cartslot");
	s->cassette = machine_find_device(machine, "cassette");
	s->bitbanger = machine_find_device(machine, "bitbanger");
	s->printer = machine_find_device(machine, "printer");
	s->dac = machine_find_device(machine, "dac");
	s->sam = machine_find_device(machine, "sam");
	s->pia_0 = machine_find_device(machine, "pia_0");
	s->pia_1 = machine_find_device(machine, "pia_1");
	s->pia_2 = machine_find_device(machine, "pia_2");
	s->maincpu = machine_find_device(machine, "maincpu");
	s->mc6847 = machine_find_device(machine, "mc6847");
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	s->ram = druxram_get_ptr(ram);
	s->ram_size = druxram_get_size(ram);

	s->hires_x_end = s->hires_y_end = attotime_zero;
	// Starting at 1 makes the first low strobe count as a falling edge and start the ramps.
	s->hires_strobe_prev = 1;
	// The keyboard is updated through this pointer, so a machine start with its own routine must
	// set it after this function has run.
	s->update_keyboard = coco_update_keyboard;
	s->printer_out = printer_out;

	static const char *const rows[7] = { "row0", "row1", "row2", "row3", "row4", "row5", "row6" };
	// The ports are looked up once and kept, because coco_update_keyboard reads them on each
	// change of the DAC or the columns.
	for (int r = 0; r < 7; r++)
		s->port_rows[r] = input_port_by_tag(machine, rows[r]);
	static const char *const joy[4] = { "joystick_rx", "joystick_ry", "joystick_lx", "joystick_ly" };
	static const char *const mouse[4] = { "rat_mouse_rx", "rat_mouse_ry", "rat_mouse_lx", "rat_mouse_ly" };
	static const char *const dclg[4] = { "dclg_rx", "dclg_ry", "dclg_lx", "dclg_ly" };
	for (int i = 0; i < 4; i++)
	{
		s->port_joy[i] = input_port_by_tag(machine, joy[i]);
		s->port_mouse[i] = input_port_by_tag(machine, mouse[i]);
		s->port_dclg[i] = input_port_by_tag(machine, dclg[i]);
	}
	s->port_ctrl_sel = input_port_by_tag(machine, "ctrl_sel");
	s->port_hires_intf = input_port_by_tag(machine, "hires_intf");
	s->port_joy_buttons = input_port_by_tag(machine, "joystick_buttons");
	s->port_mouse_buttons = input_port_by_tag(machine, "rat_mouse_buttons");
	s->port_dclg_triggers = input_port_by_tag(machine, "dclg_triggers");

	const char *file = __FILE__;
	s->keyboard_timer = timer_alloc(machine, keyboard_timer_cb, nullptr, file, __LINE__, "coco_update_keyboard_timerproc");
	s->sel1_timer = timer_alloc(machine, sel1_timer_cb, nullptr, file, __LINE__, "coco_update_sel1_timerproc");
	s->sel2_timer = timer_alloc(machine, sel2_timer_cb, nullptr, file, __LINE__, "coco_update_sel2_timerproc");

	s->rom = s->rom_window = memory_region_base(machine, "maincpu");
	s->cart = memory_region_base(machine, "cart");
	s->cart_size = memory_region_size(machine, "cart");
	s->ram_low = s->ram;
	debug_cpu_set_dasm_override(s->maincpu, os9_dasm);

	// These are the values that cannot be worked out from the chips; the window pointers are
	// rebuilt in coco_postload instead of being saved.
	state_register_entry(machine, "globals", nullptr, 0, "mux_sel1", &s->mux_sel1, 1, 1, file, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "mux_sel2", &s->mux_sel2, 1, 1, file, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "dgnplus_reg", &s->dgnplus_reg, 1, 1, file, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "irq_lines", &s->irq_lines, 1, 1, file, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "firq_lines", &s->firq_lines, 1, 1, file, __LINE__);
	state_register_postload_callback(machine, coco_postload, nullptr);

	coco_schedule_crosshair_update(machine);
}

void coco_machine_start(running_machine *machine)
{
	// PIA 1's port A writes reach the printer as a serial bit here, while the Dragon's start
	// routine passes the parallel variant.
	coco_machine_start_common(machine, coco_bitbanger_printer_out);
}

void coco2_machine_start(running_machine *machine)
{
	coco_machine_start_common(machine, coco_bitbanger_printer_out);
}

void dragon_machine_start(running_machine *machine)
{
	coco_machine_start_common(machine, dragon_printer_out);
}
