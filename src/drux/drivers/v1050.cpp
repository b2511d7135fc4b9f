// v1050.cpp - the Visual 1050: a Z80 ("u80") with 128 KB of banked RAM, a
// WD1793, a keyboard and an RS-232 8251, a printer port and an MSM58321
// clock, its interrupts funnelled through an 8214 under a software mask;
// and a 6502 ("u76") that runs the 640 x 400 display from 32 KB of video
// RAM with a 2-bit attribute beside each byte, through an MC6845. The two
// talk through a pair of 8255s wired back to back.
//
// Its files:
//   tests  tests/drux/drivers/test_v1050.cpp
#include "drux/drivers/v1050.h"

#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/flopimg.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/msm58321.h"
#include "drux/machine/msm8251.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8214.h"
#include "emu/machine/i8255a.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

#include <cstring>

namespace {

v1050_state *state_of(running_machine *machine) { return v1050_get_state(machine); }
v1050_state *state_of(running_device *device) { return v1050_get_state(device->machine); }

enum : uint8_t
{
	INT_RS_232 = 0x01,
	INT_KEYBOARD = 0x04,
	INT_FLOPPY = 0x08,
	INT_VSYNC = 0x10,
	INT_DISPLAY = 0x20,
};

/* ----- interrupts ----- */

void v1050_8214_int_w(running_device *device, int state)
{
	if (state)
		cpu_queue_input_line(state_of(device)->maincpu, 0, ASSERT_LINE);
}

int32_t v1050_irq_ack(running_device *device, int32_t)
{
	v1050_state *s = state_of(device);
	cpu_queue_input_line(s->maincpu, 0, CLEAR_LINE);
	return (i8214_a_r(s->i8214) << 1) | 0xf0;
}

void v1050_i8214_w(address_space *space, offs_t, uint8_t data)
{
	i8214_b_w(state_of(space->machine)->i8214, (data >> 1) & 0x0f);
}

uint8_t vint_clr_r(address_space *space, offs_t)
{
	v1050_set_interrupt(space->machine, INT_VSYNC, 0);
	return 0xff;
}

void vint_clr_w(address_space *space, offs_t, uint8_t) { v1050_set_interrupt(space->machine, INT_VSYNC, 0); }

uint8_t dint_clr_r(address_space *space, offs_t)
{
	v1050_set_interrupt(space->machine, INT_DISPLAY, 0);
	return 0xff;
}

void dint_clr_w(address_space *space, offs_t, uint8_t) { v1050_set_interrupt(space->machine, INT_DISPLAY, 0); }

/* ----- banking ----- */

void bank_apply(running_machine *machine)
{
	v1050_state *s = state_of(machine);
	address_space *program = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	const int c = (s->bank >> 1) & 3;
	if (c == 3)
	{
		// only "bank1" has an entry 3: the others keep what they map
		logerror("v1050: bank %02x selects no RAM above 0x2000, those banks unchanged\n", s->bank);
	}
	if (s->bank & 0x01)
	{
		memory_install_bank(program, 0x0000, 0x1fff, 0, 0, "bank1", "bank1");
		memory_set_bank(machine, "bank1", c);
	}
	else
	{
		memory_install_bank(program, 0x0000, 0x1fff, 0, 0, "bank1", nullptr);
		memory_unmap_range(program, 0x0000, 0x1fff, 0, 0, 0, 1, 0);
		memory_set_bank(machine, "bank1", 3);
	}
	if (c == 3)
		return;
	memory_set_bank(machine, "bank2", c);
	if (c == 2)
		memory_unmap_range(program, 0x4000, 0xbfff, 0, 0, 1, 1, 0);
	else
	{
		memory_install_bank(program, 0x4000, 0x7fff, 0, 0, "bank3", "bank3");
		memory_install_bank(program, 0x8000, 0xbfff, 0, 0, "bank4", "bank4");
		memory_set_bank(machine, "bank3", c);
		memory_set_bank(machine, "bank4", c);
	}
	memory_set_bank(machine, "bank5", c);
}

void bank_w(address_space *space, offs_t, uint8_t data)
{
	state_of(space->machine)->bank = data;
	bank_apply(space->machine);
}

/* ----- keyboard ----- */

// Codes by table (0 plain, 1 Lock or Shift, 2 Ctrl, 3 both), row, bit.
const uint8_t kKeyCodes[4][12][8] = {
	{ { 0xc0, 0xd4, 0xd8, 0xdc, 0xe0, 0xe4, 0xe8, 0xec }, { 0xf0, 0xfc, 0x90, 0xf4, 0xf8, 0x94, 0xc4, 0xc8 },
	  { 0xcc, 0xd0, 0x1b, 0x31, 0x32, 0x33, 0x34, 0x35 }, { 0x36, 0x37, 0x38, 0x39, 0x30, 0x2d, 0x3d, 0x60 },
	  { 0x08, 0x88, 0x8c, 0x71, 0x77, 0x65, 0x72, 0x74 }, { 0x79, 0x75, 0x69, 0x6f, 0x70, 0x5b, 0x5d, 0x0d },
	  { 0x7f, 0x00, 0x80, 0x61, 0x73, 0x64, 0x66, 0x67 }, { 0x68, 0x6a, 0x6b, 0x6c, 0x3b, 0x27, 0x5c, 0x84 },
	  { 0x00, 0x7a, 0x78, 0x63, 0x76, 0x62, 0x6e, 0x6d }, { 0x2c, 0x2e, 0x2f, 0x00, 0x0a, 0x20, 0x81, 0x82 },
	  { 0xb7, 0xb8, 0xb9, 0xad, 0xb4, 0xb5, 0xb6, 0xac }, { 0xb1, 0xb2, 0xb3, 0x83, 0xb0, 0xae, 0x00, 0x00 } },
	{ { 0xc1, 0xd5, 0xd9, 0xdd, 0xe1, 0xe5, 0xe9, 0xed }, { 0xf1, 0xfd, 0x91, 0xf5, 0xf9, 0x95, 0xc5, 0xc9 },
	  { 0xcd, 0xd1, 0x1b, 0x21, 0x40, 0x23, 0x24, 0x25 }, { 0x5e, 0x26, 0x2a, 0x28, 0x29, 0x5f, 0x2b, 0x7e },
	  { 0x08, 0x89, 0x8d, 0x51, 0x57, 0x45, 0x52, 0x54 }, { 0x59, 0x55, 0x49, 0x4f, 0x50, 0x7b, 0x7d, 0x0d },
	  { 0x7f, 0x00, 0x80, 0x41, 0x53, 0x44, 0x46, 0x47 }, { 0x48, 0x4a, 0x4b, 0x4c, 0x3a, 0x22, 0x7c, 0x85 },
	  { 0x00, 0x5a, 0x58, 0x43, 0x56, 0x42, 0x4e, 0x4d }, { 0x3c, 0x3e, 0x3f, 0x00, 0x0a, 0x20, 0x81, 0x82 },
	  { 0xb7, 0xb8, 0xb9, 0xad, 0xb4, 0xb5, 0xb6, 0xac }, { 0xb1, 0xb2, 0xb3, 0x83, 0xb0, 0xa0, 0x00, 0x00 } },
	{ { 0xc2, 0xd6, 0xda, 0xde, 0xe2, 0xe6, 0xea, 0xee }, { 0xf2, 0xfe, 0x92, 0xf6, 0xfa, 0x96, 0xc6, 0xca },
	  { 0xce, 0xd2, 0x1b, 0x31, 0x32, 0x33, 0x34, 0x35 }, { 0x36, 0x37, 0x38, 0x39, 0x30, 0x2d, 0x3d, 0x00 },
	  { 0x08, 0x8a, 0x8e, 0x11, 0x17, 0x05, 0x12, 0x14 }, { 0x19, 0x15, 0x09, 0x0f, 0x10, 0x1b, 0x1d, 0x0d },
	  { 0x7f, 0x00, 0x80, 0x01, 0x13, 0x04, 0x06, 0x07 }, { 0x08, 0x0a, 0x0b, 0x0c, 0x3b, 0x27, 0x1c, 0x86 },
	  { 0x00, 0x1a, 0x18, 0x03, 0x16, 0x02, 0x0e, 0x0d }, { 0x2c, 0x2e, 0x2f, 0x00, 0x0a, 0x20, 0x81, 0x82 },
	  { 0xb7, 0xb8, 0xb9, 0xad, 0xb4, 0xb5, 0xb6, 0xac }, { 0xb1, 0xb2, 0xb3, 0x83, 0xb0, 0xae, 0x00, 0x00 } },
	{ { 0xc3, 0xd7, 0xdb, 0xdf, 0xe3, 0xe7, 0xeb, 0xef }, { 0xf3, 0xff, 0x93, 0xf7, 0xfb, 0x97, 0xc7, 0xcb },
	  { 0xcf, 0xd3, 0x1b, 0x21, 0x00, 0x23, 0x24, 0x25 }, { 0x1e, 0x26, 0x2a, 0x28, 0x29, 0x1f, 0x2b, 0x1e },
	  { 0x08, 0x8b, 0x8f, 0x11, 0x17, 0x05, 0x12, 0x14 }, { 0x19, 0x15, 0x09, 0x0f, 0x10, 0x1b, 0x1d, 0x0d },
	  { 0x7f, 0x00, 0x80, 0x01, 0x13, 0x04, 0x06, 0x07 }, { 0x08, 0x0a, 0x0b, 0x0c, 0x3a, 0x22, 0x1c, 0x87 },
	  { 0x00, 0x1a, 0x18, 0x03, 0x16, 0x02, 0x0e, 0x0d }, { 0x3c, 0x3e, 0x3f, 0x00, 0x0a, 0x20, 0x81, 0x82 },
	  { 0xb7, 0xb8, 0xb9, 0xad, 0xb4, 0xb5, 0xb6, 0xac }, { 0xb1, 0xb2, 0xb3, 0x83, 0xb0, 0xae, 0x00, 0x00 } },
};

void v1050_keyboard_tick(running_device *timer, void *, int32_t)
{
	static const char *const rows[] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4",  "ROW5",
	                                    "ROW6", "ROW7", "ROW8", "ROW9", "ROW10", "ROW11" };
	running_machine *machine = timer->machine;
	v1050_state *s = state_of(machine);
	const uint32_t modifiers = input_port_read_by_tag(machine, "ROW12");
	const int table = ((modifiers & 0x07) ? 1 : 0) + ((modifiers & 0x18) ? 2 : 0);
	int last = -1;
	for (int row = 0; row < 12; row++)
	{
		const uint32_t data = input_port_read_by_tag(machine, rows[row]);
		for (int bit = 0; bit < 8; bit++)
		{
			if (data & (1 << bit))
				continue;
			const uint8_t code = kKeyCodes[table][row][bit];
			if (code != s->keydata)
			{
				s->keydata = code;
				s->keyavail = 1;
				v1050_set_interrupt(machine, INT_KEYBOARD, 1);
				return;
			}
			last = code;
		}
	}
	s->keydata = last < 0 ? 0xff : uint8_t(last);
}

uint8_t v1050_get_key(address_space *space, offs_t)
{
	v1050_state *s = state_of(space->machine);
	s->keyavail = 0;
	v1050_set_interrupt(space->machine, INT_KEYBOARD, 0);
	return s->keydata;
}

uint8_t v1050_get_key_status(address_space *space, offs_t)
{
	v1050_state *s = state_of(space->machine);
	return uint8_t(msm8251_status_r(s->uart_kb, 0) | (s->keyavail ? 0x02 : 0x00));
}

void kb_rxrdy_w(running_device *device, int state) { v1050_set_interrupt(device->machine, INT_KEYBOARD, state); }

void sio_update(running_machine *machine)
{
	v1050_state *s = state_of(machine);
	v1050_set_interrupt(machine, INT_RS_232, s->rxrdy || s->txrdy);
}

void sio_rxrdy_w(running_device *device, int state)
{
	state_of(device)->rxrdy = state;
	sio_update(device->machine);
}

void sio_txrdy_w(running_device *device, int state)
{
	state_of(device)->txrdy = state;
	sio_update(device->machine);
}

void v1050_timer_kb_tick(running_device *timer, void *, int32_t)
{
	v1050_state *s = state_of(timer);
	msm8251_transmit_clock(s->uart_kb);
	msm8251_receive_clock(s->uart_kb);
}

void v1050_timer_sio_tick(running_device *timer, void *, int32_t)
{
	v1050_state *s = state_of(timer);
	msm8251_transmit_clock(s->uart_sio);
	msm8251_receive_clock(s->uart_sio);
}

/* ----- floppy, printer, baud rate ("u10") ----- */

void disp_ppi_pa_w(running_device *device, uint32_t, uint8_t data)
{
	v1050_state *s = state_of(device);
	for (int n = 0; n < 4; n++)
		if (!(data & (1 << n)))
			wd17xx_set_drive(s->fdc, uint8_t(n));
	wd17xx_set_side(s->fdc, (data >> 4) & 1);
	const int motor = (data >> 6) & 1;
	for (int n = 0; n < 2; n++)
	{
		running_device *drive = floppy_get_device(device->machine, n);
		floppy_drive_set_motor_line(drive, motor);
		if (!motor)
			floppy_drive_set_ready_state(drive, 1, 0);
	}
	wd17xx_dden_w(s->fdc, (data >> 7) & 1);
}

void disp_ppi_pb_w(running_device *device, uint32_t, uint8_t data)
{
	centronics_data_w(state_of(device)->centronics, 0, uint8_t(~data));
}

const attoseconds_t kSioPeriods[4] = { ATTOSECONDS_PER_SECOND / 1000000 * 52, ATTOSECONDS_PER_SECOND / 1000000 * 26,
	                                   ATTOSECONDS_PER_SECOND / 1000000 * 2, ATTOSECONDS_PER_SECOND / 10000000 * 65 };

void disp_ppi_pc_w(running_device *device, uint32_t, uint8_t data)
{
	v1050_state *s = state_of(device);
	centronics_strobe_w(s->centronics, data & 1);
	s->f_int_enb = (data >> 1) & 1;
	const int baud_sel = (data >> 2) & 3;
	if (baud_sel != s->baud_sel)
	{
		const attotime period = attotime_make(0, kSioPeriods[baud_sel]);
		timer_device_arm(s->timer_sio, period, 0, period);
		s->baud_sel = baud_sel;
	}
}

uint8_t disp_ppi_pc_r(running_device *device, uint32_t)
{
	v1050_state *s = state_of(device);
	return uint8_t((centronics_not_busy_r(s->centronics) << 4) | (centronics_pe_r(s->centronics) << 5));
}

/* ----- clock and interrupt mask ("u36") ----- */

uint8_t rtc_ppi_pa_r(running_device *device, uint32_t) { return msm58321_r(state_of(device)->rtc, 0); }
void rtc_ppi_pa_w(running_device *device, uint32_t, uint8_t data) { msm58321_w(state_of(device)->rtc, 0, data); }
void rtc_ppi_pb_w(running_device *device, uint32_t, uint8_t data) { state_of(device)->int_mask = data; }

void rtc_ppi_pc_w(running_device *device, uint32_t, uint8_t data)
{
	running_device *rtc = state_of(device)->rtc;
	msm58321_address_write_w(rtc, (data >> 4) & 1);
	msm58321_write_w(rtc, (data >> 5) & 1);
	msm58321_read_w(rtc, (data >> 6) & 1);
	msm58321_cs2_w(rtc, (data >> 7) & 1);
}

uint8_t rtc_ppi_pc_r(running_device *device, uint32_t)
{
	return uint8_t(msm58321_busy_r(state_of(device)->rtc) << 3);
}

/* ----- floppy controller lines ----- */

void fdc_intrq_w(running_device *device, int state)
{
	v1050_state *s = state_of(device);
	if (s->f_int_enb)
		v1050_set_interrupt(device->machine, INT_FLOPPY, state);
	v1050_set_interrupt(device->machine, INT_FLOPPY, 0);
	cpu_queue_input_line(s->maincpu, NMI_LINE, CLEAR_LINE);
}

void fdc_drq_w(running_device *device, int state)
{
	v1050_state *s = state_of(device);
	if (s->f_int_enb)
		cpu_queue_input_line(s->maincpu, NMI_LINE, state ? ASSERT_LINE : CLEAR_LINE);
	else
	{
		v1050_set_interrupt(device->machine, INT_FLOPPY, 0);
		cpu_queue_input_line(s->maincpu, NMI_LINE, CLEAR_LINE);
	}
}

/* ----- the display processor ----- */

uint8_t v1050_videoram_r(address_space *space, offs_t offset)
{
	v1050_state *s = state_of(space->machine);
	if (offset > 0x1fff)
		s->attr = uint8_t((s->attr & 0xfc) | (s->attr_ram[offset] & 0x03));
	return s->video_ram[offset];
}

void v1050_videoram_w(address_space *space, offs_t offset, uint8_t data)
{
	v1050_state *s = state_of(space->machine);
	s->video_ram[offset] = data;
	if (offset > 0x1fff && (s->attr & 0x04))
		s->attr_ram[offset] = s->attr & 0x03;
}

uint8_t v1050_attr_r(address_space *space, offs_t) { return state_of(space->machine)->attr; }
void v1050_attr_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->attr = data; }
void dint_w(address_space *space, offs_t, uint8_t) { v1050_set_interrupt(space->machine, INT_DISPLAY, 1); }

void dvint_clr_w(address_space *space, offs_t, uint8_t)
{
	cpu_queue_input_line(state_of(space->machine)->subcpu, M6502_IRQ_LINE, CLEAR_LINE);
}

void crtc_vsync_w(running_device *device, int state)
{
	v1050_state *s = state_of(device);
	cpu_queue_input_line(s->subcpu, M6502_IRQ_LINE, state ? ASSERT_LINE : CLEAR_LINE);
	v1050_set_interrupt(device->machine, INT_VSYNC, state);
}

// The eight pens of a byte, leftmost (bit 7) first, in pen 1 or pen 2.
struct pen_rows
{
	uint16_t pens[3][256][8];
	pen_rows()
	{
		for (int pen = 0; pen < 3; pen++)
			for (int data = 0; data < 256; data++)
				for (int bit = 0; bit < 8; bit++)
					pens[pen][data][bit] = uint16_t(((data >> (7 - bit)) & 1) * pen);
	}
};

const pen_rows kPenRows;

void v1050_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                      uint16_t y, uint8_t x_count, int8_t, void *)
{
	const v1050_state *s = state_of(device);
	if (y >= bitmap->height)
		return;
	uint16_t *dst = bitmap_addr16(bitmap, y, 0);
	const int columns = x_count * 8 <= bitmap->width ? x_count : bitmap->width / 8;
	const uint16_t plane = uint16_t(((ra & 3) + 1) * 0x2000);
	const uint8_t attr = s->attr;
	for (int c = 0; c < columns; c++, dst += 8)
	{
		const uint16_t a = uint16_t(plane | uint16_t((ma & 0x1fff) + c)) & 0x7fff;
		const uint8_t cell = uint8_t((s->attr_ram[a] & 3) | (attr & 0xfc));
		// blank: bit 7 clear with bit 1 set; reverse: bit 4; bright where
		// attr bit 6 equals the cell's bit 0; attr bit 5 blanks everything
		uint8_t data = (!(cell & 0x80) && (cell & 0x02)) ? 0 : s->video_ram[a];
		if (cell & 0x10)
			data = uint8_t(~data);
		const int pen = (attr & 0x20) ? 0 : (((attr >> 6) & 1) == (cell & 1)) ? 2 : 1;
		std::memcpy(dst, kPenRows.pens[pen][data], sizeof(kPenRows.pens[pen][data]));
	}
}

uint32_t v1050_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	mc6845_update(state_of(screen)->crtc, bitmap, cliprect);
	return 0;
}

void v1050_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xff00c000u);
	palette_set_entry_color(machine->palette, 2, 0xff00ff00u);
}

/* ----- the processor link ----- */

uint8_t link_u79_pa_r(running_device *device, uint32_t) { return i8255a_pb_r(state_of(device)->ppi_6502); }
uint8_t link_u101_pa_r(running_device *device, uint32_t) { return i8255a_pb_r(state_of(device)->ppi_disp); }

void link_u79_pc_w(running_device *device, uint32_t, uint8_t data)
{
	running_device *other = state_of(device)->ppi_6502;
	i8255a_pc2_w(other, (data >> 6) & 1);
	i8255a_pc4_w(other, (data >> 7) & 1);
}

void link_u101_pc_w(running_device *device, uint32_t, uint8_t data)
{
	running_device *other = state_of(device)->ppi_disp;
	i8255a_pc2_w(other, (data >> 7) & 1);
	i8255a_pc4_w(other, (data >> 6) & 1);
}

/* ----- start and reset ----- */

void v1050_save(running_machine *machine, const char *name, void *p, uint32_t size, uint32_t count = 1)
{
	state_register_entry(machine, "globals", nullptr, 0, name, p, size, count, __FILE__, __LINE__);
}

#define V1050_SAVE(field) v1050_save(machine, "state->" #field, &s->field, sizeof(s->field))

void v1050_postload(running_machine *machine, void *) { bank_apply(machine); }

void v1050_machine_start(running_machine *machine)
{
	v1050_state *s = state_of(machine);
	s->maincpu = machine_find_device(machine, "u80");
	s->subcpu = machine_find_device(machine, "u76");
	s->i8214 = machine_find_device(machine, "u38");
	s->rtc = machine_find_device(machine, "u26");
	s->ppi_disp = machine_find_device(machine, "u79");
	s->ppi_6502 = machine_find_device(machine, "u101");
	s->uart_kb = machine_find_device(machine, "u85");
	s->uart_sio = machine_find_device(machine, "u8");
	s->fdc = machine_find_device(machine, "u13");
	s->crtc = machine_find_device(machine, "u75");
	s->centronics = machine_find_device(machine, "centronics");
	s->timer_sio = machine_find_device(machine, "timer_sio");
	s->ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));

	i8214_etlg_w(s->i8214, 1);
	i8214_inte_w(s->i8214, 1);
	msm58321_cs1_w(s->rtc, 1);
	cpu_set_irq_ack_callback(s->maincpu, v1050_irq_ack);

	uint8_t *ram = s->ram;
	memory_configure_bank(machine, "bank1", 0, 1, ram + 0x00000, 0);
	memory_configure_bank(machine, "bank1", 1, 1, ram + 0x10000, 0);
	memory_configure_bank(machine, "bank1", 2, 1, ram + 0x1c000, 0);
	memory_configure_bank(machine, "bank1", 3, 1, memory_region_base(machine, "u80"), 0);
	memory_configure_bank(machine, "bank2", 0, 1, ram + 0x02000, 0);
	memory_configure_bank(machine, "bank2", 1, 1, ram + 0x12000, 0);
	memory_configure_bank(machine, "bank2", 2, 1, ram + 0x1e000, 0);
	memory_configure_bank(machine, "bank3", 0, 2, ram + 0x04000, 0x10000);
	memory_configure_bank(machine, "bank4", 0, 2, ram + 0x08000, 0x10000);
	memory_configure_bank(machine, "bank5", 0, 3, ram + 0x0c000, 0);
	bank_apply(machine);

	V1050_SAVE(int_mask);
	V1050_SAVE(int_state);
	V1050_SAVE(f_int_enb);
	V1050_SAVE(keylatch);
	V1050_SAVE(keydata);
	V1050_SAVE(keyavail);
	V1050_SAVE(kb_so);
	V1050_SAVE(rxrdy);
	V1050_SAVE(txrdy);
	V1050_SAVE(baud_sel);
	V1050_SAVE(bank);
	v1050_save(machine, "state->attr_ram", s->attr_ram, 1, sizeof(s->attr_ram));
	V1050_SAVE(attr);
	state_register_postload_callback(machine, v1050_postload, nullptr);
}

void v1050_machine_reset(running_machine *machine)
{
	state_of(machine)->bank = 0;
	bank_apply(machine);
}

/* ----- device configurations ----- */

const i8214_interface v1050_i8214_intf = { DEVCB_LINE(v1050_8214_int_w), DEVCB_NULL };
const msm58321_interface v1050_rtc_intf = { DEVCB_NULL };

const i8255a_interface v1050_u79_intf = { DEVCB_HANDLER(link_u79_pa_r), DEVCB_NULL, DEVCB_NULL,
	                                      DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(link_u79_pc_w) };
const i8255a_interface v1050_u101_intf = { DEVCB_HANDLER(link_u101_pa_r), DEVCB_NULL, DEVCB_NULL,
	                                       DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(link_u101_pc_w) };
const i8255a_interface v1050_u10_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(disp_ppi_pc_r),
	                                      DEVCB_HANDLER(disp_ppi_pa_w), DEVCB_HANDLER(disp_ppi_pb_w),
	                                      DEVCB_HANDLER(disp_ppi_pc_w) };
const i8255a_interface v1050_u36_intf = { DEVCB_HANDLER(rtc_ppi_pa_r), DEVCB_NULL, DEVCB_HANDLER(rtc_ppi_pc_r),
	                                      DEVCB_HANDLER(rtc_ppi_pa_w), DEVCB_HANDLER(rtc_ppi_pb_w),
	                                      DEVCB_HANDLER(rtc_ppi_pc_w) };

const msm8251_interface v1050_u85_intf = { nullptr, nullptr, kb_rxrdy_w };
const msm8251_interface v1050_u8_intf = { sio_txrdy_w, nullptr, sio_rxrdy_w };

const wd17xx_interface v1050_wd1793_intf = { DEVCB_NULL, DEVCB_LINE(fdc_intrq_w), DEVCB_LINE(fdc_drq_w),
	                                         { "floppy0", "floppy1", nullptr, nullptr } };

const mc6845_interface v1050_crtc_intf = { "screen", 8, nullptr, v1050_update_row, nullptr, DEVCB_NULL,
	                                       DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(crtc_vsync_w), nullptr };

FLOPPY_OPTIONS_START(v1050)
	{ "v1050", "dsk", "Visual 1050 disk image", basicdsk_identify_default, basicdsk_construct_default,
	  "H[1]T[80]S[10]L[512]F[1]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

const floppy_config v1050_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                        FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_v1050, 0 };

} // anonymous namespace

void v1050_set_interrupt(running_machine *machine, uint8_t mask, int state)
{
	v1050_state *s = state_of(machine);
	if (state)
		s->int_state |= mask;
	else
		s->int_state &= uint8_t(~mask);
	i8214_r_w(s->i8214, uint8_t(~(s->int_state & s->int_mask)));
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(v1050_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x1fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x2000, 0x3fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x8000, 0xbfff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank5")
ADDRESS_MAP_END

static ADDRESS_MAP_START(v1050_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x84, 0x87) AM_DEVREADWRITE("u79", i8255a_r, i8255a_w)
	AM_RANGE(0x88, 0x88) AM_READ(v1050_get_key) AM_DEVWRITE("u85", msm8251_data_w)
	AM_RANGE(0x89, 0x89) AM_READ(v1050_get_key_status) AM_DEVWRITE("u85", msm8251_control_w)
	AM_RANGE(0x8c, 0x8c) AM_DEVREADWRITE("u8", msm8251_data_r, msm8251_data_w)
	AM_RANGE(0x8d, 0x8d) AM_DEVREADWRITE("u8", msm8251_status_r, msm8251_control_w)
	AM_RANGE(0x90, 0x93) AM_DEVREADWRITE("u10", i8255a_r, i8255a_w)
	AM_RANGE(0x94, 0x97) AM_DEVREADWRITE("u13", wd17xx_r, wd17xx_w)
	AM_RANGE(0x9c, 0x9f) AM_DEVREADWRITE("u36", i8255a_r, i8255a_w)
	AM_RANGE(0xa0, 0xa0) AM_READWRITE(vint_clr_r, vint_clr_w)
	AM_RANGE(0xb0, 0xb0) AM_READWRITE(dint_clr_r, dint_clr_w)
	AM_RANGE(0xc0, 0xc0) AM_WRITE(v1050_i8214_w)
	AM_RANGE(0xd0, 0xd0) AM_WRITE(bank_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(v1050_crt_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_READWRITE(v1050_videoram_r, v1050_videoram_w)
	AM_RANGE(0x8000, 0x8000) AM_DEVWRITE("u75", mc6845_address_w)
	AM_RANGE(0x8001, 0x8001) AM_DEVREADWRITE("u75", mc6845_register_r, mc6845_register_w)
	AM_RANGE(0x9000, 0x9003) AM_DEVREADWRITE("u101", i8255a_r, i8255a_w)
	AM_RANGE(0xa000, 0xa000) AM_READWRITE(v1050_attr_r, v1050_attr_w)
	AM_RANGE(0xb000, 0xb000) AM_WRITE(dint_w)
	AM_RANGE(0xc000, 0xc000) AM_WRITE(dvint_clr_w)
	AM_RANGE(0xe000, 0xffff) AM_ROM AM_REGION("u76", 0xe000)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define VKEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define VMOD(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define VNONE(mask) PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(v1050)
	PORT_START("ROW0")
	VNONE(0x01) VKEY(0x02, "F1", F1) VKEY(0x04, "F2", F2) VKEY(0x08, "F3", F3) VKEY(0x10, "F4", F4)
	VKEY(0x20, "F5", F5) VKEY(0x40, "F6", F6) VKEY(0x80, "F7", F7)
	PORT_START("ROW1")
	VKEY(0x01, "F8", F8) VKEY(0x02, "F9", F9) VKEY(0x04, "F10", F10) VKEY(0x08, "F11", F11)
	VKEY(0x10, "F12", F12) VKEY(0x20, "F13", F13) VKEY(0x40, "F14", F14) VKEY(0x80, "F15", F15)
	PORT_START("ROW2")
	VNONE(0x01) VNONE(0x02) VKEY(0x04, "ESC", ESC) VKEY(0x08, "1", 1) VKEY(0x10, "2", 2)
	VKEY(0x20, "3", 3) VKEY(0x40, "4", 4) VKEY(0x80, "5", 5)
	PORT_START("ROW3")
	VKEY(0x01, "6", 6) VKEY(0x02, "7", 7) VKEY(0x04, "8", 8) VKEY(0x08, "9", 9) VKEY(0x10, "0", 0)
	VKEY(0x20, "-", MINUS) VKEY(0x40, "=", EQUALS) VKEY(0x80, "`", TILDE)
	PORT_START("ROW4")
	VKEY(0x01, "BACKSPACE", BACKSPACE) VKEY(0x02, "BREAK", PAUSE) VKEY(0x04, "TAB", TAB) VKEY(0x08, "Q", Q)
	VKEY(0x10, "W", W) VKEY(0x20, "E", E) VKEY(0x40, "R", R) VKEY(0x80, "T", T)
	PORT_START("ROW5")
	VKEY(0x01, "Y", Y) VKEY(0x02, "U", U) VKEY(0x04, "I", I) VKEY(0x08, "O", O) VKEY(0x10, "P", P)
	VKEY(0x20, "[", OPENBRACE) VKEY(0x40, "]", CLOSEBRACE) VKEY(0x80, "RETURN", ENTER)
	PORT_START("ROW6")
	VKEY(0x01, "DEL", DEL) VNONE(0x02) VNONE(0x04) VKEY(0x08, "A", A) VKEY(0x10, "S", S)
	VKEY(0x20, "D", D) VKEY(0x40, "F", F) VKEY(0x80, "G", G)
	PORT_START("ROW7")
	VKEY(0x01, "H", H) VKEY(0x02, "J", J) VKEY(0x04, "K", K) VKEY(0x08, "L", L) VKEY(0x10, ";", COLON)
	VKEY(0x20, "'", QUOTE) VKEY(0x40, "\\", BACKSLASH) VKEY(0x80, "Scroll Lock", SCRLOCK)
	PORT_START("ROW8")
	VNONE(0x01) VKEY(0x02, "Z", Z) VKEY(0x04, "X", X) VKEY(0x08, "C", C) VKEY(0x10, "V", V)
	VKEY(0x20, "B", B) VKEY(0x40, "N", N) VKEY(0x80, "M", M)
	PORT_START("ROW9")
	VKEY(0x01, ",", COMMA) VKEY(0x02, ".", STOP) VKEY(0x04, "/", SLASH) VNONE(0x08)
	VKEY(0x10, "LINE FEED", ENTER_PAD) VKEY(0x20, "Space", SPACE) VKEY(0x40, "Num Lock", NUMLOCK)
	VKEY(0x80, "Num Lock", NUMLOCK)
	PORT_START("ROW10")
	VKEY(0x01, "Keypad 7", 7_PAD) VKEY(0x02, "Keypad 8", 8_PAD) VKEY(0x04, "Keypad 9", 9_PAD)
	VKEY(0x08, "Keypad -", MINUS_PAD) VKEY(0x10, "Keypad 4", 4_PAD) VKEY(0x20, "Keypad 5", 5_PAD)
	VKEY(0x40, "Keypad 6", 6_PAD) VKEY(0x80, "\xe2\x86\x91", UP)
	PORT_START("ROW11")
	VKEY(0x01, "Keypad 1", 1_PAD) VKEY(0x02, "Keypad 2", 2_PAD) VKEY(0x04, "Keypad 3", 3_PAD)
	VKEY(0x08, "Keypad 0", 0_PAD) VKEY(0x10, "Keypad +", PLUS_PAD) VNONE(0x20) VNONE(0x40) VNONE(0x80)
	PORT_START("ROW12")
	VMOD(0x01, "LOCK", CAPSLOCK) PORT_TOGGLE VMOD(0x02, "LEFT SHIFT", LSHIFT) VMOD(0x04, "RIGHT SHIFT", RSHIFT)
	VMOD(0x08, "LEFT CTRL", LCONTROL) VMOD(0x10, "RIGHT CTRL", RCONTROL)
INPUT_PORTS_END
// clang-format on

#undef VKEY
#undef VMOD
#undef VNONE

/* ----- machine configuration ----- */

MCONFIG_START(v1050_machine_config)
	MCONFIG_DRIVER_DATA(v1050_state::alloc)
	MCONFIG_CPU_ADD("u80", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, v1050_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, v1050_io)
	MCONFIG_QUANTUM_PERFECT_CPU("u80")
	MCONFIG_CPU_ADD("u76", m6502_get_info, 960000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, v1050_crt_mem)
	MCONFIG_QUANTUM_PERFECT_CPU("u76")
	MCONFIG_MACHINE_START(v1050_machine_start)
	MCONFIG_MACHINE_RESET(v1050_machine_reset)

	MCONFIG_TIMER_ADD_PERIODIC("keyboard", v1050_keyboard_tick, 1000000000000000LL / 60)
	MCONFIG_TIMER_ADD_PERIODIC("timer_kb", v1050_timer_kb_tick, 26000000000LL)
	MCONFIG_TIMER_ADD_PERIODIC("timer_sio", v1050_timer_sio_tick, 52000000000LL)

	MCONFIG_DEVICE_ADD("u38", I8214, 4000000)
	MCONFIG_DEVICE_CONFIG(v1050_i8214_intf)
	MCONFIG_DEVICE_ADD("u26", MSM58321, 32768)
	MCONFIG_DEVICE_CONFIG(v1050_rtc_intf)
	MCONFIG_DEVICE_ADD("u79", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(v1050_u79_intf)
	MCONFIG_DEVICE_ADD("u10", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(v1050_u10_intf)
	MCONFIG_DEVICE_ADD("u36", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(v1050_u36_intf)
	MCONFIG_DEVICE_ADD("u101", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(v1050_u101_intf)
	MCONFIG_MSM8251_ADD("u85", v1050_u85_intf)
	MCONFIG_MSM8251_ADD("u8", v1050_u8_intf)
	MCONFIG_WD17XX_ADD("u13", WD1793, v1050_wd1793_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", v1050_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", v1050_floppy_config)
	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)

	MCONFIG_DEVICE_ADD("u75", MC6845, 1920000)
	MCONFIG_DEVICE_CONFIG(v1050_crtc_intf)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 400)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 399)
	MCONFIG_PALETTE_LENGTH(3)
	MCONFIG_PALETTE_INIT(v1050_palette_init)
	MCONFIG_VIDEO_UPDATE(v1050_video_update)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(v1050)
	ROM_REGION(0x10000, "u80", 0)
	ROM_LOAD("e244-032 rev 1.2.u86", 0x0000, 0x2000, "")
	ROM_REGION(0x10000, "u76", 0)
	ROM_LOAD("e244-033 rev 1.1.u77", 0xe000, 0x2000, "")
	ROM_REGION(0x800, "z5", 0)
	ROM_LOAD("20-08049-410.z5", 0x0000, 0x0800, NO_DUMP)
	ROM_LOAD("22-02716-074.z6", 0x0000, 0x0800, NO_DUMP)
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_v1050;
const game_driver driver_v1050 = { "src/drux/drivers/v1050.cpp", "0", "v1050", "Visual 1050", "1983",
	                               "Visual Technology Incorporated", v1050_machine_config, INPUT_PORTS_NAME(v1050),
	                               nullptr, ROM_NAME(v1050), nullptr, GAME_NO_SOUND };
