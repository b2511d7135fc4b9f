// samcoupe.cpp - the SAM Coupe's ASIC: paging, I/O ports, interrupts, the
// keyboard matrix and the serial mouse, start and reset.
#include "drux/drivers/samcoupe.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine/msm6242.h"
#include "emu/romload.h"
#include "emu/sound/saa1099.h"
#include "emu/sound/speaker.h"
#include "emu/timer.h"
#include "emu/video.h"

namespace {

// Emulates the logic around the CPU: port writes land in registers in the shared coupe_asic state,
// and samcoupe_update_memory rebuilds the four 16K CPU windows and the screen pointer from them.
// The port dispatchers decode the low address byte but pass on the whole address, since several
// handlers take a sub-address from the high byte. Interrupts are timed pulses whose active-low
// flags sit in status. samcoupe_start must run before samcoupe_reset, because it finds the
// devices, RAM and ROM that paging relies on.
const uint32_t PAGE = 0x4000;

// The index is the high address bit that selects the row when it is 0, and the suffix is that high
// byte: row 3 is 0xf7.
const char *const keyboard_rows[8] = {
	"keyboard_row_fe", "keyboard_row_fd", "keyboard_row_fb", "keyboard_row_f7",
	"keyboard_row_ef", "keyboard_row_df", "keyboard_row_bf", "keyboard_row_7f",
};

// BANK_UNSET is never asked for, so a window holding it differs from any request and gets
// installed afresh.
enum : uint8_t { BANK_UNSET, BANK_RAM, BANK_ROM, BANK_NONE };

uint8_t high_byte(offs_t port)
{
	return uint8_t(port >> 8);
}

/* ----- paging ----- */

void map_bank(running_machine *machine, int n, uint8_t kind, const uint8_t *base)
{
	static const char *const tags[4] = { "bank1", "bank2", "bank3", "bank4" };
	coupe_asic *s = samcoupe_get_state(machine);
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	const offs_t start = offs_t(n) * PAGE, end = start + PAGE - 1;
	// Handlers are installed only when the kind changes. Going from one RAM page to another just
	// moves the bank pointer below, which keeps frequent paging cheap.
	if (s->bank_kind[n] != kind)
	{
		s->bank_kind[n] = kind;
		switch (kind)
		{
			case BANK_RAM:
				memory_install_bank(space, start, end, 0, 0, tags[n], tags[n]);
				break;
			case BANK_ROM:
				memory_install_bank(space, start, end, 0, 0, tags[n], nullptr);
				// Reads stay on the bank just installed; only the write side is unmapped, so the
				// program cannot alter the ROM image.
				memory_unmap_range(space, start, end, 0, 0, 0, 1, 1);
				break;
			default:
				memory_unmap_range(space, start, end, 0, 0, 1, 1, 1);
				break;
		}
	}
	// An unmapped window has no bank behind it, and its base is null, so the pointer is left
	// alone.
	if (kind != BANK_NONE)
		memory_set_bankptr(machine, tags[n], const_cast<uint8_t *>(base));
}

// A page of internal RAM, or nothing past the last page.
void map_ram_page(running_machine *machine, int n, int page)
{
	coupe_asic *s = samcoupe_get_state(machine);
	// The part of the size below 1 MB is internal RAM. 512K plus 1 MB is 0x180000, leaving 0x80000
	// and a last page of 31; with 256K the last page is 15 and page 16 maps nothing.
	const uint32_t internal = s->ram_size & 0xfffff;
	const int last_page = int(internal / PAGE) - 1;
	if (page <= last_page)
		map_bank(machine, n, BANK_RAM, s->ram_base + uint32_t(page) * PAGE);
	else
		map_bank(machine, n, BANK_NONE, nullptr);
}

// A page of external RAM by lext or hext: bits 6-7 the megabyte, bits 0-5
// the page in it.
void map_external_page(running_machine *machine, int n, uint8_t reg)
{
	coupe_asic *s = samcoupe_get_state(machine);
	const uint32_t internal = s->ram_size & 0xfffff;
	const uint32_t megabytes = s->ram_size >> 20;
	// External RAM follows internal RAM in one block. With 512K internal and 2 MB external, reg
	// 0x43 gives 0x80000 + 0x100000 + 3 * 0x4000 = 0x18c000; with 1 MB external the same value
	// maps nothing.
	if (uint32_t(reg >> 6) < megabytes)
		map_bank(machine, n, BANK_RAM, s->ram_base + internal + uint32_t(reg >> 6) * 0x100000 + uint32_t(reg & 0x3f) * PAGE);
	else
		map_bank(machine, n, BANK_NONE, nullptr);
}

/* ----- interrupts ----- */

void irq_off_callback(running_machine *machine, void *, int32_t param)
{
	coupe_asic *s = samcoupe_get_state(machine);
	s->status |= uint8_t(param);
	// The line drops only once all five flags are back at 1, so overlapping interrupts share it.
	// If 0x08 and 0x04 are both pending, status is 0x13; the first timer makes it 0x1b and the
	// line stays up, the second makes it 0x1f and releases it.
	if ((s->status & 0x1f) == 0x1f)
		cpu_queue_input_line(s->maincpu, 0, CLEAR_LINE);
}

/* ----- the mouse ----- */

void samcoupe_mouse_reset(running_machine *machine, void *, int32_t)
{
	// Runs when no mouse read has come for 50 microseconds, so the next read starts the sequence
	// from the beginning.
	samcoupe_get_state(machine)->mouse_index = 0;
}

uint8_t samcoupe_mouse_r(running_machine *machine)
{
	coupe_asic *s = samcoupe_get_state(machine);
	timer_arm_once(s->mouse_reset_timer, attotime_make(0, 50 * (ATTOSECONDS_PER_SECOND / 1000000)), 0);
	// The whole sample is taken when byte 2 is read, so the nibbles that follow belong to one
	// moment even if the mouse moves meanwhile.
	if (s->mouse_index == 2)
	{
		const int32_t x = int32_t(input_port_read(machine, "mouse_x"));
		const int32_t y = int32_t(input_port_read(machine, "mouse_y"));
		// Old minus new, sent as 12 bits in three nibbles, high first. If x goes from 100 to 105,
		// dx is -5, or 0xffb, and bytes 6 to 8 are 0x0f, 0x0f and 0x0b.
		const int32_t dx = s->mouse_last_x - x, dy = s->mouse_last_y - y;
		s->mouse_last_x = x;
		s->mouse_last_y = y;
		s->mouse_data[2] = uint8_t(input_port_read(machine, "mouse_buttons"));
		s->mouse_data[3] = uint8_t((dy >> 8) & 0x0f);
		s->mouse_data[4] = uint8_t((dy & 0xf0) >> 4);
		s->mouse_data[5] = uint8_t(dy & 0x0f);
		s->mouse_data[6] = uint8_t((dx >> 8) & 0x0f);
		s->mouse_data[7] = uint8_t((dx & 0xf0) >> 4);
		s->mouse_data[8] = uint8_t(dx & 0x0f);
	}
	const uint8_t data = s->mouse_data[s->mouse_index++];
	// Wraps to 1, not 0, so back-to-back reading gives one 0xff and then a fresh sample. This also
	// keeps the index within 0 to 8.
	if (s->mouse_index == 9)
		s->mouse_index = 1;
	return data;
}

/* ----- the I/O space by low byte ----- */

uint8_t unmapped_r(address_space *space)
{
	return uint8_t(space->unmap);
}

} // anonymous namespace

// Works everything out from the registers and keeps no paging state of its own except bank_kind,
// so it can be called after any register change and in any order.
void samcoupe_update_memory(running_machine *machine)
{
	coupe_asic *s = samcoupe_get_state(machine);

	if (s->lmpr & 0x20)
		map_ram_page(machine, 0, s->lmpr & 0x1f);
	else
		map_bank(machine, 0, BANK_ROM, s->rom);
	// The second window shows the page after the first, wrapping from 31 to 0. It follows lmpr
	// even while the first window shows ROM.
	map_ram_page(machine, 1, (s->lmpr + 1) & 0x1f);

	// External paging takes both upper windows and wins over the ROM bit of lmpr, which is looked
	// at only in the other branch.
	if (s->hmpr & 0x80)
	{
		map_external_page(machine, 2, s->lext);
		map_external_page(machine, 3, s->hext);
	}
	else
	{
		map_ram_page(machine, 2, s->hmpr & 0x1f);
		if (s->lmpr & 0x40)
			map_bank(machine, 3, BANK_ROM, s->rom + PAGE);
		else
			map_ram_page(machine, 3, (s->hmpr + 1) & 0x1f);
	}

	// modes 3 and 4 show two pages from an even one
	const uint32_t last_page = (s->ram_size & 0xfffff) / PAGE - 1;
	const uint32_t mask = (s->vmpr & 0x40) ? 0x1e : 0x1f;
	// A page past the end wraps here instead of going unmapped as in the CPU windows, so there is
	// always something to display: with 256K, page 17 becomes 17 & 15 = 1. In the two-page modes
	// vmpr 0x43 selects page 2.
	s->screen_base = s->ram_base + (((s->vmpr & mask) & last_page) * PAGE);
	machine->generic.videoram = const_cast<uint8_t *>(s->screen_base);
}

void samcoupe_irq(running_machine *machine, uint8_t bit)
{
	coupe_asic *s = samcoupe_get_state(machine);
	cpu_queue_input_line(s->maincpu, 0, ASSERT_LINE);
	// Status is active low: a frame interrupt turns 0x1f into 0x17. The same bit goes to the timer
	// as its parameter, so irq_off_callback restores just this flag. It has to be one of the low
	// five bits, as only those hold the line.
	s->status &= uint8_t(~bit);
	timer_call_once(machine, attotime_make(0, 20 * (ATTOSECONDS_PER_SECOND / 1000000)), nullptr, bit,
	                irq_off_callback, __FILE__, __LINE__, "irq_off");
}

void samcoupe_frame_interrupt(running_device *device)
{
	samcoupe_irq(device->machine, 0x08);
}

/* ----- handlers (offset: the port address; h its high byte) ----- */

uint8_t samcoupe_disk_r(address_space *space, offs_t offset)
{
	running_device *fdc = samcoupe_get_state(space->machine)->fdc;
	// Drive and side are part of the port address, so both are set before every register access.
	// Port 0xf5 is drive 1, side 1, track register.
	wd17xx_set_drive(fdc, uint8_t((offset >> 4) & 1));
	wd17xx_set_side(fdc, uint8_t((offset >> 2) & 1));
	switch (offset & 3)
	{
		case 0:  return wd17xx_status_r(fdc, 0);
		case 1:  return wd17xx_track_r(fdc, 0);
		case 2:  return wd17xx_sector_r(fdc, 0);
		default: return wd17xx_data_r(fdc, 0);
	}
}

void samcoupe_disk_w(address_space *space, offs_t offset, uint8_t data)
{
	running_device *fdc = samcoupe_get_state(space->machine)->fdc;
	wd17xx_set_drive(fdc, uint8_t((offset >> 4) & 1));
	wd17xx_set_side(fdc, uint8_t((offset >> 2) & 1));
	switch (offset & 3)
	{
		case 0:  wd17xx_command_w(fdc, 0, data); break;
		case 1:  wd17xx_track_w(fdc, 0, data); break;
		case 2:  wd17xx_sector_w(fdc, 0, data); break;
		default: wd17xx_data_w(fdc, 0, data); break;
	}
}

uint8_t samcoupe_pen_r(address_space *space, offs_t offset)
{
	running_device *screen = samcoupe_get_state(space->machine)->screen;
	if (high_byte(offset) & 1)
	{
		const int line = video_screen_get_vpos(screen) - 37;
		return (line >= 0 && line <= 191) ? uint8_t(line) : 192;
	}
	return uint8_t(video_screen_get_hpos(screen) & 0xfc);
}

void samcoupe_clut_w(address_space *space, offs_t offset, uint8_t data)
{
	// The palette entry comes from the high address byte: a write to port 0x05f8 sets entry 5.
	samcoupe_get_state(space->machine)->clut[high_byte(offset) & 0x0f] = data & 0x7f;
}

uint8_t samcoupe_status_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	const uint8_t h = high_byte(offset);
	uint8_t data = 0xe0;
	// Each 0 bit in the high byte selects a row, and several may be selected at once; a 0 from any
	// of them wins. Only the top three bits of the rows survive, as the low five carry the
	// interrupt flags.
	for (int row = 0; row < 8; row++)
		if ((h & (1 << row)) == 0)
			data &= uint8_t(input_port_read(machine, keyboard_rows[row]));
	return uint8_t((data & 0xe0) | (samcoupe_get_state(machine)->status & 0x1f));
}

void samcoupe_line_int_w(address_space *space, offs_t, uint8_t data)
{
	samcoupe_get_state(space->machine)->line_int = data;
}

uint8_t samcoupe_lmpr_r(address_space *space, offs_t) { return samcoupe_get_state(space->machine)->lmpr; }
uint8_t samcoupe_hmpr_r(address_space *space, offs_t) { return samcoupe_get_state(space->machine)->hmpr; }
uint8_t samcoupe_vmpr_r(address_space *space, offs_t) { return samcoupe_get_state(space->machine)->vmpr; }
uint8_t samcoupe_attributes_r(address_space *space, offs_t) { return samcoupe_get_state(space->machine)->attribute; }

void samcoupe_lmpr_w(address_space *space, offs_t, uint8_t data)
{
	samcoupe_get_state(space->machine)->lmpr = data;
	samcoupe_update_memory(space->machine);
}

void samcoupe_hmpr_w(address_space *space, offs_t, uint8_t data)
{
	samcoupe_get_state(space->machine)->hmpr = data;
	samcoupe_update_memory(space->machine);
}

void samcoupe_vmpr_w(address_space *space, offs_t, uint8_t data)
{
	samcoupe_get_state(space->machine)->vmpr = data;
	// vmpr moves no CPU window, but the same call refreshes the screen pointer.
	samcoupe_update_memory(space->machine);
}

uint8_t samcoupe_midi_r(address_space *space, offs_t)
{
	logerror("%s: read from midi port\n", describe_executing_cpu(space->machine));
	return 0xff;
}

void samcoupe_midi_w(address_space *space, offs_t, uint8_t data)
{
	logerror("%s: write to midi port: 0x%02x\n", describe_executing_cpu(space->machine), data);
}

uint8_t samcoupe_keyboard_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	coupe_asic *s = samcoupe_get_state(machine);
	const uint8_t h = high_byte(offset);
	// Row 0 is cut to five bits, or 0x1f stands in for it, so the ANDs below cannot bring in the
	// upper bits of other rows.
	uint8_t data = (h & 1) ? 0x1f : uint8_t(input_port_read(machine, keyboard_rows[0]) & 0x1f);
	for (int row = 1; row < 8; row++)
		if ((h & (1 << row)) == 0)
			data &= uint8_t(input_port_read(machine, keyboard_rows[row]));
	if (h == 0xff)
	{
		data &= uint8_t(input_port_read(machine, "keyboard_row_ff"));
		// The mouse shares this port with the extra row and answers only while no key there is
		// down. A held key therefore also stops the mouse sequence from advancing.
		if ((data & 0x1f) == 0x1f)
			data = samcoupe_mouse_r(machine);
	}
	data |= 0xa0;
	if (cassette_input(s->cassette) > 0)
		data |= 0x40;
	// Bits 5 and 7 are always 1, so the other six identify the value: bit 6 moves down to bit 5,
	// giving an index from 0 to 63.
	logerror_once(s->keyboard_said, (data & 0x1f) | ((data >> 1) & 0x20), "data = %02x\n", data);
	return data;
}

void samcoupe_border_w(address_space *space, offs_t, uint8_t data)
{
	coupe_asic *s = samcoupe_get_state(space->machine);
	s->border = data;
	// The tape level is inverted: bit 3 set gives -1.0. Bit 4 drives the speaker independently.
	cassette_output(s->cassette, (data & 0x08) ? -1.0 : 1.0);
	speaker_level_w(s->speaker, (data >> 4) & 1);
}

void samcoupe_ext_mem_w(address_space *space, offs_t offset, uint8_t data)
{
	coupe_asic *s = samcoupe_get_state(space->machine);
	if (offset & 1)
		s->hext = data;
	else
		s->lext = data;
	// While external paging is off the value is just stored; samcoupe_hmpr_w picks it up when bit
	// 7 is set.
	if (s->hmpr & 0x80)
		samcoupe_update_memory(space->machine);
}

uint8_t samcoupe_lpt1_busy_r(address_space *space, offs_t)
{
	return uint8_t(centronics_busy_r(samcoupe_get_state(space->machine)->lpt1));
}

void samcoupe_lpt1_strobe_w(address_space *space, offs_t, uint8_t data)
{
	centronics_strobe_w(samcoupe_get_state(space->machine)->lpt1, data != 0);
}

uint8_t samcoupe_lpt2_busy_r(address_space *space, offs_t)
{
	return uint8_t(centronics_busy_r(samcoupe_get_state(space->machine)->lpt2));
}

void samcoupe_lpt2_strobe_w(address_space *space, offs_t, uint8_t data)
{
	centronics_strobe_w(samcoupe_get_state(space->machine)->lpt2, data != 0);
}

uint8_t samcoupe_rtc_r(address_space *space, offs_t offset)
{
	// The clock register is the top nibble of the port address, so 0x50ef reads register 5.
	return msm6242_r(samcoupe_get_state(space->machine)->rtc, high_byte(offset) >> 4);
}

void samcoupe_rtc_w(address_space *space, offs_t offset, uint8_t data)
{
	msm6242_w(samcoupe_get_state(space->machine)->rtc, high_byte(offset) >> 4, data);
}

// Every port decodes its low byte and repeats for every high byte.
uint8_t samcoupe_port_r(address_space *space, offs_t offset)
{
	coupe_asic *s = samcoupe_get_state(space->machine);
	const uint8_t low = uint8_t(offset);
	// Bit 4 is left out of the test because it selects the drive, so this catches 0xe0-0xe7 and
	// 0xf0-0xf7.
	if ((low & 0xe8) == 0xe0)
		return samcoupe_disk_r(space, offset);
	switch (low)
	{
		case 0xe9: return samcoupe_lpt1_busy_r(space, offset);
		case 0xeb: return samcoupe_lpt2_busy_r(space, offset);
		case 0xef: return s->rtc_mapped ? samcoupe_rtc_r(space, offset) : unmapped_r(space);
		case 0xf8: return samcoupe_pen_r(space, offset);
		case 0xf9: return samcoupe_status_r(space, offset);
		case 0xfa: return samcoupe_lmpr_r(space, offset);
		case 0xfb: return samcoupe_hmpr_r(space, offset);
		case 0xfc: return samcoupe_vmpr_r(space, offset);
		case 0xfd: return samcoupe_midi_r(space, offset);
		case 0xfe: return samcoupe_keyboard_r(space, offset);
		case 0xff: return samcoupe_attributes_r(space, offset);
		// Ports that are only written, such as 0x80, 0x81, 0xe8 and 0xea, also end up here when
		// read.
		default:   return unmapped_r(space);
	}
}

void samcoupe_port_w(address_space *space, offs_t offset, uint8_t data)
{
	coupe_asic *s = samcoupe_get_state(space->machine);
	const uint8_t low = uint8_t(offset);
	if ((low & 0xe8) == 0xe0)
	{
		samcoupe_disk_w(space, offset, data);
		return;
	}
	switch (low)
	{
		case 0x80:
		case 0x81: samcoupe_ext_mem_w(space, offset, data); break;
		case 0xe8: centronics_data_w(s->lpt1, 0, data); break;
		case 0xe9: samcoupe_lpt1_strobe_w(space, offset, data); break;
		case 0xea: centronics_data_w(s->lpt2, 0, data); break;
		case 0xeb: samcoupe_lpt2_strobe_w(space, offset, data); break;
		case 0xef:
			if (s->rtc_mapped)
				samcoupe_rtc_w(space, offset, data);
			break;
		case 0xf8: samcoupe_clut_w(space, offset, data); break;
		case 0xf9: samcoupe_line_int_w(space, offset, data); break;
		case 0xfa: samcoupe_lmpr_w(space, offset, data); break;
		case 0xfb: samcoupe_hmpr_w(space, offset, data); break;
		case 0xfc: samcoupe_vmpr_w(space, offset, data); break;
		case 0xfd: samcoupe_midi_w(space, offset, data); break;
		case 0xfe: samcoupe_border_w(space, offset, data); break;
		case 0xff:
			// Address bit 8 picks the sound chip's register: 0x01ff is control, 0x00ff is data.
			if (high_byte(offset) & 1)
				saa1099_control_w(s->saa1099, 0, data);
			else
				saa1099_data_w(s->saa1099, 0, data);
			break;
		default: break;
	}
}

/* ----- start and reset ----- */

void samcoupe_start(running_machine *machine)
{
	coupe_asic *s = samcoupe_get_state(machine);
	s->maincpu = machine_find_device(machine, "maincpu");
	s->screen = machine_find_device(machine, "screen");
	s->speaker = machine_find_device(machine, "speaker");
	s->cassette = machine_find_device(machine, "cassette");
	s->fdc = machine_find_device(machine, "wd1772");
	s->saa1099 = machine_find_device(machine, "saa1099");
	s->rtc = machine_find_device(machine, "sambus_clock");
	s->lpt1 = machine_find_device(machine, "lpt1");
	s->lpt2 = machine_find_device(machine, "lpt2");
	s->ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	s->ram_base = druxram_get_ptr(s->ram);
	s->ram_size = druxram_get_size(s->ram);
	s->rom = memory_region_base(machine, "maincpu");

	// Only created here; samcoupe_mouse_r arms it on each read.
	s->mouse_reset_timer = timer_alloc(machine, samcoupe_mouse_reset, nullptr, __FILE__, __LINE__, "samcoupe_mouse_reset");
	s->video_update_timer =
	    timer_alloc(machine, sam_video_update_callback, nullptr, __FILE__, __LINE__, "sam_video_update_callback");
	samcoupe_video_arm(machine);
}

void samcoupe_reset(running_machine *machine)
{
	coupe_asic *s = samcoupe_get_state(machine);
	// These values put ROM in the first window, page 16 in the second and pages 1 and 2 in the
	// upper two, with the screen on page 1. lext and hext can keep old values, since hmpr bit 7 is
	// clear.
	s->lmpr = 0x0f;
	s->hmpr = 0x01;
	s->vmpr = 0x81;
	s->line_int = 0xff;
	s->status = 0x1f;
	s->mouse_index = 0;
	s->mouse_data[0] = s->mouse_data[1] = 0xff;
	// Read only at reset, so a changed setting takes effect at the next one.
	s->rtc_mapped = (input_port_read(machine, "config") & 0x01) != 0;
	// Forgets the cached kinds so that the update below installs all four windows again; it must
	// come before that call.
	for (uint8_t &kind : s->bank_kind)
		kind = BANK_UNSET;
	samcoupe_update_memory(machine);
}
