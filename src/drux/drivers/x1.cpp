// x1.cpp - the Sharp X1, X1Ck and X1turbo: a Z80 whose whole peripheral set
// sits in its 64 KB I/O space (the full BC pair on the address bus), with a
// keyboard, clock and tape sub-processor behind one port, a character layer
// with a programmable character generator over three graphic planes, an
// MB8877, an 8255, an AY-3-8910 and a CTC; the turbo adds a second CTC
// address, a Z80 DMA, a Z80 SIO, a YM2151 and the kanji ROM.
//
//   program  0000-7FFF  reads the IPL or the RAM under it ("bank1"),
//                       writes always reach the RAM
//            8000-FFFF  RAM
//   I/O      0E00-0E03  cartridge address and data    0FF8-0FFF  floppy
//            1000-12FF  graphic palette (B, R, G)     1300       priority
//            1400-17FF  PCG and character ROM         1800-1801  CRTC
//            1900       sub-processor                 1A00       8255
//            1B00/1C00  PSG data / address            1D00/1E00  IPL / RAM
//            1FA0-1FAB  CTC                           1FD0       SCRN
//            2000-2FFF  attributes                    3000-3FFF  text
//            4000-FFFF  graphic planes (blue, red, green)
//   turbo    0700-0701  YM2151   0704-0707 CTC   0E80-0E83 kanji ROM
//            1F80-1F8F  DMA      1F90-1F93 SIO   1FB0-1FE0 palette registers
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/formats/x1_tap.h"
#include "drux/image.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/ppi8255.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80dma.h"
#include "emu/machine/z80sio.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/2151intf.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/wave.h"
#include "emu/timer.h"
#include "emu/ui.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"
#include "lib/util/palette.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t X1_CLOCK = 4000000;
constexpr uint32_t GVRAM_PAGE = 0xc000;

struct x1_state
{
	DRIVER_STATE_ALLOC(x1_state)

	running_device *maincpu, *screen, *crtc, *fdc, *ppi, *ctc, *ay, *cass, *dma, *sio, *ym;
	bool turbo;
	uint8_t *ipl, *ram_low;           // "maincpu" + 0 and + 0x10000
	uint8_t *tvram, *avram, *gvram;   // 4 KB, 4 KB, two pages of 0xC000
	uint8_t *pcg, *cgrom, *kanji, *cart;
	uint8_t last_tvram_write;

	uint8_t gfx_simultaneous_write;
	uint8_t pcg_fast_mode, gvram_access_page, gvram_display_page, line_doubling;
	uint8_t priority, palette_b, palette_r, palette_g;
	uint8_t cart_addr[3];   // high, middle, low

	uint8_t ppi_c, ppi_c_bit5, ppi_c_bit6;
	uint8_t vsync_bit, vsync_level;
	uint32_t crtc_reg;
	uint8_t raster_count;
	uint16_t start_address;

	// sub-processor
	uint8_t last_command, key_vector, reply_count, reply_data[3];
	int reply_read_index, reply_key_read_index;
	uint8_t reply_empty;
	uint8_t cmt_state;
	bool cmt_stop_pulse;
	bool irq_pending;
	uint32_t key_snapshot[4];

	// PCG and character ROM access
	uint16_t pcg_write_line[3];
	uint8_t pcg_read_line[3];
	bool pcg_reset_pending;
	uint8_t cgrom_byte_index;
	uint32_t cgrom_base;

	// turbo registers
	uint8_t kanji_low, kanji_high;
	uint16_t kanji_address;
	uint8_t kanji_count;
	uint8_t turbo_pal, text_pal[8], text_display, gfx_pal, black_colour;
};

x1_state *state_of(running_machine *machine) { return static_cast<x1_state *>(machine->driver_data); }

unsigned pc_of(running_machine *machine)
{
	return unsigned(device_get_info_int(machine->firstcpu, CPUINFO_REGISTER + REG_GENPC));
}

uint8_t undecoded_r(running_machine *machine, offs_t port)
{
	logerror("(PC=%06x) Read i/o address %04x\n", pc_of(machine), unsigned(port));
	return 0xff;
}

void undecoded_w(running_machine *machine, offs_t port, uint8_t data)
{
	logerror("(PC=%06x) Write %02x at i/o address %04x\n", pc_of(machine), data, unsigned(port));
}

/* ----- sub-processor: keyboard, clock and tape ----- */

uint8_t bcd(int value) { return uint8_t(((value / 10) % 10) << 4 | (value % 10)); }

uint8_t x1_game_key_read(running_machine *machine, int group)
{
	const uint32_t key1 = input_port_read(machine, "key1"), key2 = input_port_read(machine, "key2");
	const uint32_t key3 = input_port_read(machine, "key3"), tenkey = input_port_read(machine, "tenkey");
	auto bit = [](uint32_t port, int n) { return uint8_t((port >> n) & 1); };
	auto letter = [&](char c) { return bit(key3, c - 'A' + 1); };
	switch (group)
	{
		case 0:
			return uint8_t(letter('Q') << 7 | letter('W') << 6 | letter('E') << 5 | letter('A') << 4 | letter('D') << 3 |
			               letter('Z') << 2 | letter('X') << 1 | letter('C'));
		case 1:
			return uint8_t(bit(tenkey, 7) << 7 | bit(tenkey, 4) << 6 | bit(tenkey, 1) << 5 | bit(tenkey, 8) << 4 |
			               bit(tenkey, 2) << 3 | bit(tenkey, 9) << 2 | bit(tenkey, 6) << 1 | bit(tenkey, 3));
		default:
			return uint8_t(bit(key1, 0x1b) << 7 | bit(key2, 17) << 6 | bit(tenkey, 10) << 5 | bit(tenkey, 11) << 4 |
			               bit(tenkey, 12) << 3 | bit(key1, 0x09) << 2 | bit(key2, 0) << 1 | bit(key1, 0x0d));
	}
}

// The status byte and key code of command 0xE6.
void x1_key_read(running_machine *machine, uint8_t *status, uint8_t *code)
{
	const uint8_t modifiers = uint8_t(input_port_read(machine, "key_modifiers"));
	const char *const ports[3] = { "key1", "key2", "key3" };
	*status = uint8_t(modifiers | 0xe0);
	*code = 0;
	bool found = false;
	for (int p = 0; p < 3 && !found; p++)
	{
		const uint32_t keys = input_port_read(machine, ports[p]);
		for (int b = 0; b < 32; b++)
			if (keys & (1u << b))
			{
				uint8_t c = uint8_t(p * 32 + b);
				if (modifiers & 0x02)
				{
					if (c >= 0x41 && c <= 0x5a)
						c += 0x20;
				}
				else if (c >= 0x31 && c <= 0x39)
					c -= 0x10;
				else if (c == 0x30)
					c = 0x3d;
				found = true;
				*code = c;
				if (c != 0)
					*status &= ~0x40;
				break;
			}
	}
	if (!found)
	{
		const uint32_t tenkey = input_port_read(machine, "tenkey");
		for (int n = 0; n < 10; n++)
			if (tenkey & (1u << n))
			{
				*status &= ~0x40;
				*code = uint8_t(0x30 + n);
				break;
			}
	}
}

void x1_cmt_command(running_machine *machine, uint8_t c)
{
	x1_state *s = state_of(machine);
	running_device *cass = s->cass;
	s->cmt_state = c;
	const char *popup = nullptr;
	switch (c)
	{
		case 0x01:
			cassette_change_state(cass, CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
			cassette_change_state(cass, CASSETTE_STOPPED, CASSETTE_MASK_UISTATE);
			s->cmt_stop_pulse = true;
			popup = "CMT: Stop";
			break;
		case 0x02:
			cassette_change_state(cass, CASSETTE_MOTOR_ENABLED, CASSETTE_MASK_MOTOR);
			cassette_change_state(cass, CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
			popup = "CMT: Play";
			break;
		case 0x03: case 0x04: case 0x05: case 0x06:
		{
			static const char *const names[4] = { "CMT: Fast Forward", "CMT: Rewind", "CMT: APSS Fast Forward",
				                                  "CMT: APSS Rewind" };
			cassette_change_state(cass, CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
			cassette_change_state(cass, CASSETTE_STOPPED, CASSETTE_MASK_UISTATE);
			popup = names[c - 3];
			break;
		}
		case 0x0a:
			cassette_change_state(cass, CASSETTE_MOTOR_ENABLED, CASSETTE_MASK_MOTOR);
			cassette_change_state(cass, CASSETTE_RECORD, CASSETTE_MASK_UISTATE);
			popup = "CMT: Record";
			break;
		default:
			logerror("Unimplemented or invalid CMT command (0x%02x)\n", c);
			break;
	}
	if (popup != nullptr)
		ui_popup_time(3, "%s", popup);
	logerror("CMT: Command 0xe9-0x%02x received.\n", c);
}

void x1_sub_io_w(running_machine *machine, uint8_t data)
{
	x1_state *s = state_of(machine);
	if (s->last_command == 0xe4)
	{
		s->key_vector = data;
		logerror("Key vector set to 0x%02x\n", data);
	}
	if (s->last_command == 0xe9)
		x1_cmt_command(machine, data);

	switch (data)
	{
		case 0xe3:
			s->reply_count = 3;
			for (int g = 0; g < 3; g++)
				s->reply_data[g] = x1_game_key_read(machine, g);
			break;
		case 0xe6:
			s->reply_count = 2;
			x1_key_read(machine, &s->reply_data[0], &s->reply_data[1]);
			break;
		case 0xe8:
			s->reply_count = 1;
			s->reply_data[0] = s->last_command;
			break;
		case 0xea:
			s->reply_count = 1;
			s->reply_data[0] = s->cmt_state;
			logerror("CMT: Command 0xEA received, returning 0x%02x.\n", s->cmt_state);
			break;
		case 0xeb:
			s->reply_data[0] = cassette_get_image(s->cass) != nullptr ? 0x07 : 0x05;
			s->reply_count = 1;
			logerror("CMT: Command 0xEB received, returning 0x%02x.\n", s->reply_data[0]);
			break;
		case 0xed:
		case 0xef:
		{
			system_time now;
			machine_get_base_datetime(machine, &now);
			const system_time_tm &t = now.local_time;
			s->reply_count = 3;
			if (data == 0xed)
			{
				s->reply_data[0] = bcd(t.mday);
				s->reply_data[1] = uint8_t((t.month + 1) << 4 | (t.weekday & 0x0f));
				s->reply_data[2] = bcd(t.year % 100);
			}
			else
			{
				s->reply_data[0] = bcd(t.hour);
				s->reply_data[1] = bcd(t.minute);
				s->reply_data[2] = bcd(t.second);
			}
			break;
		}
		default:
			break;
	}
	s->last_command = data;
	s->reply_empty = s->reply_count == 0 ? 0x20 : 0x00;
	logerror("SUB: Command byte 0x%02x\n", data);
}

uint8_t x1_sub_io_r(running_machine *machine)
{
	x1_state *s = state_of(machine);
	if (s->reply_empty == 0x20)
	{
		const uint8_t data = s->reply_data[s->reply_key_read_index];
		s->reply_key_read_index = (s->reply_key_read_index + 1) & 1;
		return data;
	}
	const uint8_t data = s->reply_data[s->reply_read_index];
	if (--s->reply_count == 0)
	{
		s->reply_empty = 0x20;
		s->reply_read_index = 0;
	}
	else if (s->reply_read_index < 2)
		s->reply_read_index++;
	return data;
}

TIMER_CALLBACK(keyboard_callback)
{
	x1_state *s = state_of(machine);
	const uint32_t keys[4] = { input_port_read(machine, "key1"), input_port_read(machine, "key2"),
		                       input_port_read(machine, "key3"), input_port_read(machine, "tenkey") };
	if (s->key_vector == 0 || std::memcmp(keys, s->key_snapshot, sizeof(keys)) == 0)
		return;
	x1_sub_io_w(machine, 0xe6);
	s->irq_pending = true;
	cpu_queue_input_line(s->maincpu, INPUT_LINE_IRQ0, ASSERT_LINE);
	std::memcpy(s->key_snapshot, keys, sizeof(keys));
}

TIMER_CALLBACK(cmt_wind_timer)
{
	x1_state *s = state_of(machine);
	switch (s->cmt_state)
	{
		case 0x03:
		case 0x05:
			cassette_seek(s->cass, 1.0, SEEK_CUR);
			if (cassette_get_position(s->cass) >= cassette_get_length(s->cass))
				x1_cmt_command(machine, 0x01);
			break;
		case 0x04:
		case 0x06:
			cassette_seek(s->cass, -1.0, SEEK_CUR);
			if (cassette_get_position(s->cass) <= 0)
				x1_cmt_command(machine, 0x01);
			break;
		default:
			break;
	}
}

/* ----- the keyboard's daisy-chain member ----- */

int x1kb_irq_state(running_device *device) { return state_of(device->machine)->irq_pending ? DAISY_PENDING : 0; }

int x1_irq_ack(running_device *device)
{
	x1_state *s = state_of(device->machine);
	s->irq_pending = false;
	cpu_queue_input_line(s->maincpu, INPUT_LINE_IRQ0, CLEAR_LINE);
	return s->key_vector;
}

void x1kb_start(running_device *) {}

void x1kb_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 4; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(x1kb_start); break;
		case DEVICE_INFO_IRQ_STATE:           info->f = reinterpret_cast<genf>(x1kb_irq_state); break;
		case DEVICE_INFO_IRQ_ACK:             info->f = reinterpret_cast<genf>(x1_irq_ack); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "X1 keyboard"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "X1 daisy chain"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/drivers/x1.cpp"); break;
	}
}

/* ----- PCG, character ROM and kanji ROM access ----- */

// The first of four cells whose attribute has bit 5 as wanted; 0x3FF when none.
uint16_t pcg_cell(const x1_state *s, bool pcg_bit)
{
	static const uint16_t cells[4] = { 0x7ff, 0x3ff, 0x5ff, 0x1ff };
	for (uint16_t a : cells)
		if (((s->avram[a] & 0x20) != 0) == pcg_bit)
			return a;
	return 0x3ff;
}

void x1_pcg_w(running_machine *machine, offs_t port, uint8_t data)
{
	x1_state *s = state_of(machine);
	if (s->pcg_reset_pending)
	{
		s->pcg_write_line[0] = s->pcg_write_line[1] = s->pcg_write_line[2] = 0;
		s->pcg_reset_pending = false;
	}
	const int plane = (port >> 8) & 3;
	if (plane == 0)
	{
		logerror("Warning: write to the BIOS PCG area! %04x %02x\n", unsigned(port), data);
		return;
	}
	uint32_t offset;
	if (s->pcg_fast_mode)
	{
		const uint8_t code = s->tvram[pcg_cell(s, true)];
		const uint16_t line = uint16_t((port >> 1) & 7);
		s->pcg_write_line[plane - 1] = line;
		offset = (code * 8 + line) & 0x7ff;
	}
	else
	{
		offset = (s->last_tvram_write * 8 + s->pcg_write_line[plane - 1]) & 0x7ff;
		s->pcg_write_line[plane - 1] = uint16_t((s->pcg_write_line[plane - 1] + 1) & 7);
	}
	s->pcg[(plane - 1) * 0x800 + offset] = data;
	if (machine->gfx[1] != nullptr)
		gfx_element_mark_dirty(machine->gfx[1], offset >> 3);
}

uint8_t x1_pcg_r(running_machine *machine, offs_t port)
{
	x1_state *s = state_of(machine);
	const int plane = (port >> 8) & 3;
	if (plane != 0)
	{
		const uint8_t data = s->pcg[(plane - 1) * 0x800 + s->last_tvram_write * 8 + s->pcg_read_line[plane - 1]];
		s->pcg_read_line[plane - 1] = uint8_t((s->pcg_read_line[plane - 1] + 1) & 7);
		return data;
	}
	if (s->pcg_fast_mode)
	{
		const uint16_t a = pcg_cell(s, false);
		s->cgrom_base = uint32_t(((s->tvram[a + 0x800] << 8) | s->tvram[a]) & 0xfff) * 32;
	}
	else if (s->cgrom_byte_index == 0)
		s->cgrom_base = uint32_t(s->last_tvram_write) * 32;
	const uint8_t data = s->kanji[s->cgrom_base + s->cgrom_byte_index];
	s->cgrom_byte_index = uint8_t((s->cgrom_byte_index + 1) & 31);
	return data;
}

/* ----- floppy, CRTC and palette glue ----- */

uint8_t x1_fdc_r(running_machine *machine, offs_t port)
{
	running_device *fdc = state_of(machine)->fdc;
	switch (port)
	{
		case 0x0ff8: return wd17xx_status_r(fdc, 0);
		case 0x0ff9: return wd17xx_track_r(fdc, 0);
		case 0x0ffa: return wd17xx_sector_r(fdc, 0);
		case 0x0ffb: return wd17xx_data_r(fdc, 0);
		default:
			logerror("FDC: read from %04x\n", unsigned(port));
			return 0xff;
	}
}

void x1_fdc_w(running_machine *machine, offs_t port, uint8_t data)
{
	running_device *fdc = state_of(machine)->fdc;
	switch (port)
	{
		case 0x0ff8: wd17xx_command_w(fdc, 0, data); break;
		case 0x0ff9: wd17xx_track_w(fdc, 0, data); break;
		case 0x0ffa: wd17xx_sector_w(fdc, 0, data); break;
		case 0x0ffb: wd17xx_data_w(fdc, 0, data); break;
		case 0x0ffc:
		{
			wd17xx_set_drive(fdc, data & 3);
			if (running_device *drive = floppy_get_device(machine, data & 3))
			{
				floppy_drive_set_motor_line(drive, (data & 0x80) ? 0 : 1);
				floppy_drive_set_ready_state(drive, (data & 0x80) ? 1 : 0, 0);
			}
			wd17xx_set_side(fdc, (data >> 4) & 1);
			break;
		}
		default:
			logerror("FDC: write to %04x = %02x\n", unsigned(port), data);
			break;
	}
}

void x1_6845_w(running_machine *machine, offs_t offset, uint8_t data)
{
	x1_state *s = state_of(machine);
	if (offset == 0)
	{
		s->crtc_reg = data;
		mc6845_address_w(s->crtc, 0, data);
		return;
	}
	switch (s->crtc_reg)
	{
		case 9: s->raster_count = data; break;
		case 12: s->start_address = uint16_t((s->start_address & 0x00ff) | (data & 0x3f) << 8); break;
		case 13: s->start_address = uint16_t((s->start_address & 0xff00) | data); break;
		default: break;
	}
	mc6845_register_w(s->crtc, 0, data);
}

void x1_palette_update(running_machine *machine)
{
	x1_state *s = state_of(machine);
	for (int i = 0; i < 8; i++)
	{
		const uint32_t r = (s->palette_r >> i) & 1 ? 0xff : 0, g = (s->palette_g >> i) & 1 ? 0xff : 0;
		const uint32_t b = (s->palette_b >> i) & 1 ? 0xff : 0;
		palette_set_entry_color(machine->palette, 256 + i, 0xff000000u | r << 16 | g << 8 | b);
	}
}

void x1_scrn_w(x1_state *s, uint8_t data)
{
	s->pcg_fast_mode = (data >> 5) & 1;
	s->gvram_access_page = (data >> 4) & 1;
	s->gvram_display_page = (data >> 3) & 1;
	s->line_doubling = (data & 3) == 3;
	if (data & 0xc4)
		std::printf("SCRN = %02x\n", data & 0xc4);
}

// The planes a simultaneous write reaches, by the port's top two bits:
// all three, red and green, blue and green, blue and red.
void x1_simultaneous_w(x1_state *s, offs_t port, uint8_t data)
{
	static const uint8_t planes[4] = { 7, 6, 5, 3 };   // bit 0 blue, 1 red, 2 green
	uint8_t *page = s->gvram + s->gvram_access_page * GVRAM_PAGE + (port & 0x3fff);
	const uint8_t which = planes[(port >> 14) & 3];
	for (int p = 0; p < 3; p++)
		if (which & (1 << p))
			page[p * 0x4000] = data;
}

/* ----- the I/O maps ----- */

uint8_t x1_io_common_r(running_machine *machine, offs_t port)
{
	x1_state *s = state_of(machine);
	if (port >= 0x4000)
		return s->gvram[s->gvram_access_page * GVRAM_PAGE + port - 0x4000];
	if (port >= 0x3000)
		return s->tvram[port - 0x3000];
	if (port >= 0x2000)
		return s->avram[port - 0x2000];
	if (port == 0x0e03)
		return s->cart[(uint32_t(s->cart_addr[0]) << 16 | s->cart_addr[1] << 8 | s->cart_addr[2]) & 0xffffff];
	if (port >= 0x0ff8 && port <= 0x0fff)
		return x1_fdc_r(machine, port);
	if (port >= 0x1400 && port <= 0x17ff)
		return x1_pcg_r(machine, port);
	if (port >= 0x1900 && port <= 0x19ff)
		return x1_sub_io_r(machine);
	if (port >= 0x1a00 && port <= 0x1aff)
		return ppi8255_r(s->ppi, port & 3);
	if (port >= 0x1b00 && port <= 0x1bff)
		return ay8910_r(s->ay, 0);
	if ((port >= 0x1fa0 && port <= 0x1fa3) || (port >= 0x1fa8 && port <= 0x1fab))
		return z80ctc_r(s->ctc, port & 3);
	return undecoded_r(machine, port);
}

bool x1_io_common_w(running_machine *machine, offs_t port, uint8_t data)
{
	x1_state *s = state_of(machine);
	if (port >= 0x4000)
		s->gvram[s->gvram_access_page * GVRAM_PAGE + port - 0x4000] = data;
	else if (port >= 0x3000)
	{
		s->tvram[port - 0x3000] = data;
		s->last_tvram_write = data;
	}
	else if (port >= 0x2000)
		s->avram[port - 0x2000] = data;
	else if (port >= 0x0e00 && port <= 0x0e02)
		s->cart_addr[port - 0x0e00] = data;
	else if (port >= 0x0ff8 && port <= 0x0fff)
		x1_fdc_w(machine, port, data);
	else if (port >= 0x1000 && port <= 0x12ff)
	{
		uint8_t *reg[3] = { &s->palette_b, &s->palette_r, &s->palette_g };
		*reg[(port >> 8) & 3] = data;
		x1_palette_update(machine);
	}
	else if (port >= 0x1300 && port <= 0x13ff)
		s->priority = data;
	else if (port >= 0x1400 && port <= 0x17ff)
		x1_pcg_w(machine, port, data);
	else if (port == 0x1800 || port == 0x1801)
		x1_6845_w(machine, port & 1, data);
	else if (port >= 0x1900 && port <= 0x19ff)
		x1_sub_io_w(machine, data);
	else if (port >= 0x1a00 && port <= 0x1aff)
		ppi8255_w(s->ppi, port & 3, data);
	else if (port >= 0x1b00 && port <= 0x1bff)
		ay8910_data_w(s->ay, 0, data);
	else if (port >= 0x1c00 && port <= 0x1cff)
		ay8910_address_w(s->ay, 0, data);
	else if (port >= 0x1d00 && port <= 0x1dff)
		memory_set_bankptr(machine, "bank1", s->ipl);
	else if (port >= 0x1e00 && port <= 0x1eff)
		memory_set_bankptr(machine, "bank1", s->ram_low);
	else if ((port >= 0x1fa0 && port <= 0x1fa3) || (port >= 0x1fa8 && port <= 0x1fab))
		z80ctc_w(s->ctc, port & 3, data);
	else if (port >= 0x1fd0 && port <= 0x1fdf)
		x1_scrn_w(s, data);
	else
		return false;
	return true;
}

uint8_t x1_io_r(address_space *space, offs_t port)
{
	state_of(space->machine)->gfx_simultaneous_write = 0;
	return x1_io_common_r(space->machine, port);
}

void x1_io_w(address_space *space, offs_t port, uint8_t data)
{
	x1_state *s = state_of(space->machine);
	if (s->gfx_simultaneous_write)
		x1_simultaneous_w(s, port, data);
	else if (!x1_io_common_w(space->machine, port, data))
		undecoded_w(space->machine, port, data);
}

uint8_t x1turbo_io_r(address_space *space, offs_t port)
{
	running_machine *machine = space->machine;
	x1_state *s = state_of(machine);
	s->gfx_simultaneous_write = 0;
	if (port == 0x0700)
		return uint8_t((ym2151_r(s->ym, 0) & 0x7f) | (input_port_read(machine, "SOUND_SW") & 0x80));
	if (port == 0x0701)
		return ym2151_r(s->ym, 1);
	if (port >= 0x0704 && port <= 0x0707)
		return z80ctc_r(s->ctc, port - 0x0704);
	if (port >= 0x0e80 && port <= 0x0e83)
	{
		const uint32_t at = uint32_t(s->kanji_address) * 32 + s->kanji_count;
		std::printf("%08x\n", at);
		s->kanji_count = uint8_t((s->kanji_count + 1) & 31);
		return s->kanji[at & 0x1ffff];
	}
	if (port >= 0x1f80 && port <= 0x1f8f)
		return z80dma_r(s->dma, 0);
	if (port == 0x1f90 || port == 0x1f91)
		return z80sio_c_r(s->sio, port & 1);
	if (port == 0x1f92 || port == 0x1f93)
		return z80sio_d_r(s->sio, port & 1);
	if (port == 0x1fb0)
		return s->turbo_pal;
	if (port >= 0x1fb8 && port <= 0x1fbf)
		return s->text_pal[port - 0x1fb8];
	if (port == 0x1fc0)
		return s->text_display;
	if (port == 0x1fc5)
		return s->gfx_pal;
	if (port == 0x1fe0)
		return s->black_colour;
	return x1_io_common_r(machine, port);
}

void x1turbo_io_w(address_space *space, offs_t port, uint8_t data)
{
	running_machine *machine = space->machine;
	x1_state *s = state_of(machine);
	if (s->gfx_simultaneous_write)
	{
		x1_simultaneous_w(s, port, data);
		return;
	}
	if (port == 0x0700 || port == 0x0701)
		ym2151_w(s->ym, port & 1, data);
	else if (port >= 0x0704 && port <= 0x0707)
		z80ctc_w(s->ctc, port - 0x0704, data);
	else if (port >= 0x0e80 && port <= 0x0e83)
	{
		switch (port)
		{
			case 0x0e80: s->kanji_low = data; break;
			case 0x0e81: s->kanji_high = data; s->kanji_count = 0; break;
			case 0x0e82:
				if (data != 0)
					s->kanji_address = uint16_t(s->kanji_high << 8 | s->kanji_low);
				break;
			default: break;
		}
		std::printf("%04x %02x W\n", unsigned(port - 0x0e80), data);
	}
	else if (port >= 0x1f80 && port <= 0x1f8f)
		z80dma_w(s->dma, 0, data);
	else if (port == 0x1f90 || port == 0x1f91)
		z80sio_c_w(s->sio, port & 1, data);
	else if (port == 0x1f92 || port == 0x1f93)
		z80sio_d_w(s->sio, port & 1, data);
	else if (port == 0x1fb0)
	{
		s->turbo_pal = data;
		std::printf("TURBO PAL %02x\n", data);
	}
	else if (port >= 0x1fb8 && port <= 0x1fbf)
	{
		const int i = int(port - 0x1fb8);
		s->text_pal[i] = data;
		std::printf("TURBO TEXT PAL %02x %02x\n", data, i);
		if (s->turbo_pal & 0x80)
		{
			auto widen = [](int v) { return uint32_t(v & 3) * 0x55; };
			palette_set_entry_color(machine->palette, uint32_t(i),
			                        0xff000000u | widen(data >> 2) << 16 | widen(data >> 4) << 8 | widen(data));
		}
	}
	else if (port == 0x1fc0)
	{
		s->text_display = data;
		std::printf("TURBO TEXT DISPLAY %02x\n", data);
	}
	else if (port == 0x1fc5)
	{
		s->gfx_pal = data;
		std::printf("TURBO GFX PAL %02x\n", data);
	}
	else if (port == 0x1fe0)
		s->black_colour = data;
	else if (!x1_io_common_w(machine, port, data))
		undecoded_w(machine, port, data);
}

/* ----- the PPI and the CRTC's VSYNC ----- */

uint8_t x1_ppi_a_r(running_device *, uint32_t)
{
	std::printf("PPI Port A read\n");
	return 0xff;
}

uint8_t x1_ppi_b_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	x1_state *s = state_of(machine);
	uint8_t data = 0;
	if (video_screen_get_vpos(s->screen) < 200)
		data |= 0x80;
	data |= s->reply_empty;
	data |= uint8_t(input_port_read(machine, "SYSTEM") & 0x10);
	data |= s->vsync_bit;
	if (cassette_input(s->cass) > 0.03)
		data |= 0x02;
	if (s->cmt_stop_pulse)
		s->cmt_stop_pulse = false;
	else
		data |= 0x01;
	return data;
}

uint8_t x1_ppi_c_r(running_device *device, uint32_t)
{
	const x1_state *s = state_of(device->machine);
	// NOT of the latched bit 5 sets every other bit: 0xDF or 0xFF
	return uint8_t((s->ppi_c & 0x9f) | uint8_t(~(s->ppi_c_bit5 ? 0x20 : 0)) | (s->ppi_c_bit6 ? 0x40 : 0));
}

void x1_ppi_c_w(running_device *device, uint32_t, uint8_t data)
{
	x1_state *s = state_of(device->machine);
	if (s->ppi_c_bit5 && !(data & 0x20))
		s->gfx_simultaneous_write = 1;
	s->ppi_c_bit6 = (data >> 6) & 1;
	s->ppi_c_bit5 = (data >> 5) & 1;
	s->ppi_c = data;
	cassette_output(s->cass, (data & 1) ? +1.0 : -1.0);
}

void x1_vsync_changed(running_device *device, int state)
{
	x1_state *s = state_of(device->machine);
	if (state && !s->vsync_level)
	{
		s->vsync_bit = 0x04;
		s->pcg_reset_pending = true;
	}
	else if (!state)
		s->vsync_bit = 0;
	s->vsync_level = uint8_t(state ? 1 : 0);
}

/* ----- the screen ----- */

// Eight pixels of three plane bytes: byte k of the result holds the colour
// (green << 2 | red << 1 | blue) of pixel k, bit 7 leftmost.
struct plane_spread
{
	uint64_t bits[256];
	constexpr plane_spread() : bits()
	{
		for (int v = 0; v < 256; v++)
			for (int k = 0; k < 8; k++)
				if (v & (0x80 >> k))
					bits[v] |= uint64_t(1) << (8 * k);
	}
};
constexpr plane_spread spread;
static_assert(spread.bits[0x80] == 1 && spread.bits[0x01] == uint64_t(1) << 56, "bit 7 is the leftmost pixel");

inline uint64_t pixels8(uint8_t blue, uint8_t red, uint8_t green)
{
	return spread.bits[blue] | spread.bits[red] << 1 | spread.bits[green] << 2;
}

struct x1_frame
{
	bitmap_t *bitmap;
	rectangle clip;
	int columns, lines;   // cells across; lines a row
	bool doubled;
};

// A row of eight pens at (x, y), each written where keep says and inside the clip.
template <typename Keep>
inline void put_pixels(const x1_frame &f, int x, int y, const uint16_t *pens, int count, Keep keep)
{
	const int rows = f.doubled ? 2 : 1;
	for (int dy = 0; dy < rows; dy++)
	{
		const int yy = f.doubled ? 2 * y + dy : y;
		if (yy < f.clip.min_y || yy > f.clip.max_y)
			continue;
		uint16_t *line = bitmap_addr16(f.bitmap, yy, 0);
		for (int i = 0; i < count; i++)
		{
			const int xx = x + i;
			if (xx >= f.clip.min_x && xx <= f.clip.max_x && keep(line[xx], pens[i]))
				line[xx] = pens[i];
		}
	}
}

// The graphic layer, every colour: pens 256-263.
void x1_draw_gfx_layer(const x1_state *s, const x1_frame &f)
{
	const uint8_t *page = s->gvram + s->gvram_display_page * GVRAM_PAGE;
	const int S = s->start_address;
	for (int r = 0; r < 50; r++)
		for (int l = 0; l < f.lines; l++)
		{
			const int y = r * f.lines + l;
			if ((f.doubled ? 2 * y : y) > f.clip.max_y)
				return;
			for (int c = 0; c < f.columns; c++)
			{
				const int a = (r * f.columns + c + S + l * 0x800) & 0x3fff;
				uint64_t px = pixels8(page[a], page[0x4000 + a], page[0x8000 + a]);
				uint16_t pens[8];
				for (int k = 0; k < 8; k++, px >>= 8)
					pens[k] = uint16_t(256 + (px & 7));
				put_pixels(f, c * 8, y, pens, 8, [](uint16_t, uint16_t) { return true; });
			}
		}
}

// The character layer over the graphic one: an opaque text pixel covers a
// graphic colour whose priority bit is clear (a pixel already holding a
// text pen came from such a colour).
void x1_draw_text_layer(const x1_state *s, const x1_frame &f)
{
	const int mask = f.columns == 80 ? 0xfff : 0x7ff;
	const bool blink_on = (video_screen_get_frame_number(s->screen) & 0x10) != 0;
	const uint8_t priority = s->priority;
	auto keep = [priority](uint16_t under, uint16_t) { return under < 256 || !((priority >> (under - 256)) & 1); };
	for (int r = 0; r < 50; r++)
	{
		if ((f.doubled ? 2 * r * f.lines : r * f.lines) > f.clip.max_y)
			return;
		for (int c = 0; c < f.columns; c++)
		{
			const int a = (s->start_address + r * f.columns + c) & mask;
			const uint8_t code = s->tvram[a], attr = s->avram[a];
			if (((c & 1) && (attr & 0x80)) || ((r & 1) && (attr & 0x40)))
				continue;
			const uint8_t *glyph = (attr & 0x20) ? s->pcg : s->cgrom;
			const bool wide = (attr & 0x80) != 0, tall = (attr & 0x40) != 0, reverse = (attr & 0x08) != 0;
			const bool blink = (attr & 0x10) && blink_on;
			const bool black = s->turbo && (s->black_colour & 0x08) && (attr & 0x1f) == (s->black_colour & 7);
			const int height = tall ? 2 * f.lines : f.lines;
			for (int yl = 0; yl < height; yl++)
			{
				const int row = tall ? yl / 2 : yl;
				const int g = (code * 8 + row) & 0x7ff;
				uint64_t px = pixels8(glyph[g], glyph[0x800 + g], glyph[0x1000 + g]);
				px &= uint64_t(0x0101010101010101) * (attr & 7);
				if (px == 0 && !reverse && !blink)
					continue;
				uint16_t pens[16];
				bool any = false;
				const int width = wide ? 16 : 8;
				for (int x = 0; x < width; x++)
				{
					const int bit = wide ? x / 2 : x;
					int pen = int((px >> (8 * bit)) & 7);
					if (blink)
						pen ^= 7;
					if (pen == 0 && !reverse)
					{
						pens[x] = 0xffff;
						continue;
					}
					if (reverse)
						pen ^= 7;
					if (black)
						pen = 0;
					pens[x] = uint16_t(pen);
					any = true;
				}
				if (any)
					put_pixels(f, c * 8, r * f.lines + yl, pens, width,
					           [&keep](uint16_t under, uint16_t pen) { return pen != 0xffff && keep(under, pen); });
			}
		}
	}
}

// Whether every cell the screen shows is of single size and every column
// lies inside the clip, so that both layers can be drawn in one pass.
bool x1_single_pass(const x1_state *s, const x1_frame &f)
{
	if (f.clip.min_x != 0 || f.clip.min_y != 0 || f.clip.max_x < f.columns * 8 - 1)
		return false;
	const int mask = f.columns == 80 ? 0xfff : 0x7ff;
	const int row_height = f.doubled ? 2 * f.lines : f.lines;
	for (int r = 0; r < 50 && r * row_height <= f.clip.max_y; r++)
		for (int c = 0; c < f.columns; c++)
			if (s->avram[(s->start_address + r * f.columns + c) & mask] & 0xc0)
				return false;
	return true;
}

// Both layers at once, line by line: each pixel is the text pen where the
// text is opaque and the graphic colour under it has its priority bit
// clear, else the graphic colour. The pen comes from a table indexed by
// graphic colour << 4 | opaque << 3 | text pen.
void x1_draw_single_pass(const x1_state *s, const x1_frame &f)
{
	const int mask = f.columns == 80 ? 0xfff : 0x7ff;
	const bool blink_on = (video_screen_get_frame_number(s->screen) & 0x10) != 0;
	uint16_t select[128];
	for (int g = 0; g < 8; g++)
		for (int t = 0; t < 16; t++)
			select[g << 4 | t] = uint16_t((t & 8) && !((s->priority >> g) & 1) ? (t & 7) : 256 + g);
	constexpr uint64_t ones = 0x0101010101010101ull;
	const uint8_t *page = s->gvram + s->gvram_display_page * GVRAM_PAGE;
	const int S = s->start_address;
	for (int r = 0; r < 50; r++)
		for (int l = 0; l < f.lines; l++)
		{
			const int y = r * f.lines + l;
			const int yy = f.doubled ? 2 * y : y;
			if (yy > f.clip.max_y)
				return;
			uint16_t *line = bitmap_addr16(f.bitmap, yy, 0);
			for (int c = 0; c < f.columns; c++)
			{
				const int a = (r * f.columns + c + S + l * 0x800) & 0x3fff;
				const uint64_t gp = pixels8(page[a], page[0x4000 + a], page[0x8000 + a]);
				const int t = (S + r * f.columns + c) & mask;
				const uint8_t code = s->tvram[t], attr = s->avram[t];
				const uint8_t *glyph = (attr & 0x20) ? s->pcg : s->cgrom;
				const int g = (code * 8 + l) & 0x7ff;
				uint64_t tp = pixels8(glyph[g], glyph[0x800 + g], glyph[0x1000 + g]) & (ones * (attr & 7));
				if ((attr & 0x10) && blink_on)
					tp ^= ones * 7;
				uint64_t opaque;
				if (attr & 0x08)
				{
					tp ^= ones * 7;
					opaque = ones;
				}
				else
					opaque = (tp | tp >> 1 | tp >> 2) & ones;
				if (s->turbo && (s->black_colour & 0x08) && (attr & 0x1f) == (s->black_colour & 7))
					tp = 0;
				const uint64_t index = gp << 4 | opaque << 3 | tp;
				uint16_t *out = line + c * 8;
				for (int k = 0; k < 8; k++)
					out[k] = select[(index >> (8 * k)) & 0x7f];
			}
			if (f.doubled && yy + 1 <= f.clip.max_y)
				std::memcpy(bitmap_addr16(f.bitmap, yy + 1, 0), line, size_t(f.columns) * 8 * sizeof(uint16_t));
		}
}

uint32_t x1_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	const x1_state *s = state_of(machine);
	const x1_frame f = { bitmap, *cliprect, video_screen_get_width(screen) >= 640 ? 80 : 40, s->raster_count + 1,
		                 s->line_doubling != 0 };
	if (x1_single_pass(s, f))
	{
		// pen 0 where the cells do not reach
		rectangle rest = *cliprect;
		rest.min_y = 50 * f.lines * (f.doubled ? 2 : 1);
		if (rest.min_y <= rest.max_y)
			bitmap_fill_rect(bitmap, &rest, 0);
		rest = *cliprect;
		rest.min_x = f.columns * 8;
		if (rest.min_x <= rest.max_x)
			bitmap_fill_rect(bitmap, &rest, 0);
		x1_draw_single_pass(s, f);
	}
	else
	{
		bitmap_fill_rect(bitmap, cliprect, 0);
		x1_draw_gfx_layer(s, f);
		x1_draw_text_layer(s, f);
	}
	return 0;
}

void x1_video_start(running_machine *machine)
{
	x1_state *s = state_of(machine);
	s->tvram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x1000, __FILE__, __LINE__);
	s->avram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x1000, __FILE__, __LINE__);
	s->gvram = resource_pool_alloc_array_clear<uint8_t>(machine, 2 * GVRAM_PAGE, __FILE__, __LINE__);
	machine->generic.videoram = s->tvram;
	machine->generic.videoram_size = 0x1000;
}

void x1_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 768; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u);
	for (uint32_t i = 0x200; i < 0x220; i++)
	{
		if (!(i & 1))
			continue;
		uint32_t r = (i & 8) ? 0xff : 0, g = (i & 4) ? 0xff : 0, b = (i & 2) ? 0xff : 0;
		if (i >= 0x210)
		{
			r ^= 0xff;
			g ^= 0xff;
			b ^= 0xff;
		}
		palette_set_entry_color(machine->palette, i, 0xff000000u | r << 16 | g << 8 | b);
	}
}

/* ----- reset keys, start and reset ----- */

void x1_nmi_reset_changed(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	cpu_queue_input_line(field->port->machine->firstcpu, NMI_LINE, newval == 0 ? ASSERT_LINE : CLEAR_LINE);
}

void x1_ipl_reset_changed(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	running_machine *machine = field->port->machine;
	cpu_queue_input_line(machine->firstcpu, RESET_LINE, newval == 0 ? ASSERT_LINE : CLEAR_LINE);
	memory_set_bankptr(machine, "bank1", state_of(machine)->ipl);
}

void x1_machine_start(running_machine *machine)
{
	x1_state *s = state_of(machine);
	s->maincpu = machine->firstcpu;
	s->screen = machine->primary_screen;
	s->crtc = machine_find_device(machine, "crtc");
	s->fdc = machine_find_device(machine, "fdc");
	s->ppi = machine_find_device(machine, "ppi8255_0");
	s->ctc = machine_find_device(machine, "ctc");
	s->ay = machine_find_device(machine, "ay");
	s->cass = machine_find_device(machine, "cass");
	s->dma = machine_find_device(machine, "dma");
	s->sio = machine_find_device(machine, "sio");
	s->ym = machine_find_device(machine, "ym");
	s->turbo = s->dma != nullptr;
	s->ipl = memory_region_base(machine, "maincpu");
	s->ram_low = s->ipl + 0x10000;
	s->pcg = memory_region_base(machine, "pcg");
	s->cgrom = memory_region_base(machine, "cgrom");
	s->kanji = memory_region_base(machine, "kanji");
	s->cart = memory_region_base(machine, "cart_img");
	s->reply_empty = 0x20;
	memory_set_bankptr(machine, "bank2", s->ram_low);
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 240), nullptr, 0, keyboard_callback, __FILE__,
	                  __LINE__, "keyboard_callback");
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 16), nullptr, 0, cmt_wind_timer, __FILE__,
	                  __LINE__, "cmt_wind_timer");
}

void x1_machine_reset(running_machine *machine)
{
	x1_state *s = state_of(machine);
	memory_set_bankptr(machine, "bank1", s->ipl);
	std::memset(s->gvram, 0, 2 * GVRAM_PAGE);
	std::memset(s->pcg, 0, 0x1800);
	if (machine->gfx[1] != nullptr)
		for (uint32_t c = 0; c < 0x100; c++)
			gfx_element_mark_dirty(machine->gfx[1], c);
	s->black_colour = 0;
	s->gfx_simultaneous_write = 0;
	for (int p = 0; p < 3; p++)
		s->pcg_write_line[p] = s->pcg_read_line[p] = 0;
	s->cmt_state = 0;
	s->cmt_stop_pulse = false;
	s->irq_pending = false;
	cassette_change_state(s->cass, CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
	static const uint32_t digital[8] = { 0x000000, 0x0000ff, 0xff0000, 0xff00ff, 0x00ff00, 0x00ffff, 0xffff00, 0xffffff };
	for (uint32_t i = 0; i < 8; i++)
	{
		palette_set_entry_color(machine->palette, i, 0xff000000u | digital[i]);
		palette_set_entry_color(machine->palette, 256 + i, 0xff000000u | digital[i]);
	}
}

// Kanji glyph cells of 32 bytes: left 16 rows from the first half of each
// 64 KB set, right 16 rows from its second half.
void x1turbo_driver_init(running_machine *machine)
{
	uint8_t *kanji = memory_region_base(machine, "kanji");
	const uint8_t *raw = memory_region_base(machine, "raw_kanji");
	uint32_t src = 0;
	for (uint32_t half : { 0u, 16u })
		for (uint32_t d = half; d < half + 0x10000; d += 32, src += 16)
		{
			std::memcpy(kanji + d, raw + src, 16);
			std::memcpy(kanji + 0x10000 + d, raw + 0x10000 + src, 16);
		}
}

/* ----- devices ----- */

const z80_daisy_config x1_daisy[] = { "x1kb", "ctc", nullptr };
const z80_daisy_config x1turbo_daisy[] = { "x1kb", "ctc", "dma", nullptr };

void x1_ctc_zc0(running_device *device, int state) { z80ctc_trg3_w(device, state); }
void x1_ctc_zc1(running_device *device, int state) { z80ctc_trg1_w(device, state); }
void x1_ctc_zc2(running_device *device, int state) { z80ctc_trg2_w(device, state); }

const z80ctc_interface x1_ctc_intf = { 0, DEVCB_CPU_INPUT_LINE("maincpu", INPUT_LINE_IRQ0), DEVCB_LINE(x1_ctc_zc0),
	                                   DEVCB_LINE(x1_ctc_zc1), DEVCB_LINE(x1_ctc_zc2) };

const ppi8255_interface x1_ppi_intf = { DEVCB_HANDLER(x1_ppi_a_r), DEVCB_HANDLER(x1_ppi_b_r), DEVCB_HANDLER(x1_ppi_c_r),
	                                    DEVCB_NULL,                DEVCB_NULL,                DEVCB_HANDLER(x1_ppi_c_w) };

const mc6845_interface x1_crtc_intf = { "screen", 8, nullptr, nullptr, nullptr, DEVCB_NULL,
	                                    DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(x1_vsync_changed), nullptr };

const wd17xx_interface x1_fdc_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                   { "floppy0", "floppy1", "floppy2", "floppy3" } };

const ay8910_interface x1_ay_intf = { AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_INPUT_PORT("P1"),
	                                  DEVCB_INPUT_PORT("P2"), DEVCB_NULL, DEVCB_NULL };

const cassette_config x1_cassette_config = { x1_cassette_formats, nullptr,
	                                         cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_DISABLED) };

const char x1_cassette_tag[] = "cass";

uint8_t x1_dma_mem_r(const address_space *space, offs_t offset)
{
	return memory_read_byte_8le(const_cast<address_space *>(space), offset);
}

void x1_dma_mem_w(const address_space *space, offs_t offset, uint8_t data)
{
	memory_write_byte_8le(const_cast<address_space *>(space), offset, data);
}

const z80dma_interface x1_dma_intf = {
	DEVCB_CPU_INPUT_LINE("maincpu", HALT_LINE), DEVCB_CPU_INPUT_LINE("maincpu", INPUT_LINE_IRQ0), DEVCB_NULL,
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, x1_dma_mem_r),
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, x1_dma_mem_w),
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_IO, x1_dma_mem_r),
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_IO, x1_dma_mem_w)
};

const z80sio_interface x1_sio_intf = { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };

const gfx_layout x1_chars_8x8 = { 8, 8, GFX_REGION_FRACTION(1, 3), 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                              { 0, 8, 16, 24, 32, 40, 48, 56 }, 64, nullptr, nullptr };
const gfx_layout x1_pcg_8x8 = { 8, 8, GFX_REGION_FRACTION(1, 3), 3,
	                            { GFX_REGION_FRACTION(2, 3), GFX_REGION_FRACTION(1, 3), GFX_REGION_FRACTION(0, 3) },
	                            { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0, 8, 16, 24, 32, 40, 48, 56 }, 64, nullptr, nullptr };
const gfx_layout x1_chars_8x16 = { 8, 16, GFX_REGION_FRACTION(1, 1), 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                               { 0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120 }, 128, nullptr,
	                               nullptr };
const gfx_layout x1_chars_16x16 = { 16, 16, GFX_REGION_FRACTION(1, 1), 1, { 0 },
	                                { 0, 1, 2, 3, 4, 5, 6, 7, 128, 129, 130, 131, 132, 133, 134, 135 },
	                                { 0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120 }, 256, nullptr,
	                                nullptr };

const gfx_decode_entry x1_gfxdecode[] = { { "cgrom", 0, &x1_chars_8x8, 0, 1, 0, 0 },
	                                      { "pcg", 0, &x1_pcg_8x8, 0, 1, 0, 0 },
	                                      { "font", 0, &x1_chars_8x16, 0, 1, 0, 0 },
	                                      { "kanji", 0, &x1_chars_16x16, 0, 1, 0, 0 },
	                                      { nullptr, 0, nullptr, 0, 0, 0, 0 } };

} // namespace

// 2D: two sides of 40 tracks of 16 sectors of 256 bytes; then the common formats.
FLOPPY_OPTIONS_START(x1)
	FLOPPY_OPTION(x1_2d, "2d", "X1 2D disk image", basicdsk_identify_default, basicdsk_construct_default,
	              "H[2]T[40]S[16]L[256]F[1]")
	FLOPPY_OPTIONS_DEFAULT_LIST
};

static const floppy_config x1_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                            FLOPPY_STANDARD_5_25_DSDD40, floppyoptions_x1, 0 };

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(x1_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(x1_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(x1_io_r, x1_io_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(x1turbo_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(x1turbo_io_r, x1turbo_io_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define X1_KEY(port_bit, name, item) PORT_BIT(1u << (port_bit), 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define X1_KEY_NOHOST(port_bit, name) PORT_BIT(1u << (port_bit), 0, KEYBOARD) PORT_NAME(name)

#define X1_JOYSTICK(tag, player) \
	PORT_START(tag) \
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x10, 0x10, UNKNOWN) \
	PORT_BIT(0x20, 0x20, BUTTON1) PORT_PLAYER(player) \
	PORT_BIT(0x40, 0x40, BUTTON2) PORT_PLAYER(player) \
	PORT_BIT(0x80, 0x80, UNKNOWN)

// clang-format off
INPUT_PORTS_START(x1)
	PORT_START("FP_SYS")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("IPL reset") PORT_CODE(KEYCODE(ITEM_ID_F12)) PORT_CHANGED(x1_ipl_reset_changed, nullptr)
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("NMI reset") PORT_CODE(KEYCODE(ITEM_ID_F11)) PORT_CHANGED(x1_nmi_reset_changed, nullptr)

	PORT_START("SOUND_SW")
	PORT_DIPNAME(0x80, 0x80, "OPM Sound Setting?")
	PORT_DIPSETTING(0x80, DEF_STR(Off))
	PORT_DIPSETTING(0x00, DEF_STR(On))

	PORT_START("SYSTEM")
	PORT_DIPNAME(0x10, 0x10, "unk")
	PORT_DIPSETTING(0x10, DEF_STR(Off))
	PORT_DIPSETTING(0x00, DEF_STR(On))

	PORT_START("IOSYS")
	PORT_DIPNAME(0x01, 0x01, "IOSYS") PORT_DIPSETTING(0x01, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x02, 0x02, DEF_STR(Unknown)) PORT_DIPSETTING(0x02, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x04, 0x04, DEF_STR(Unknown)) PORT_DIPSETTING(0x04, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x08, 0x08, DEF_STR(Unknown)) PORT_DIPSETTING(0x08, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x10, 0x10, DEF_STR(Unknown)) PORT_DIPSETTING(0x10, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x20, 0x20, DEF_STR(Unknown)) PORT_DIPSETTING(0x20, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x40, 0x40, DEF_STR(Unknown)) PORT_DIPSETTING(0x40, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x80, 0x80, "Sound Setting?") PORT_DIPSETTING(0x80, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On))

	X1_JOYSTICK("P1", 1)
	X1_JOYSTICK("P2", 2)

	PORT_START("key1")
	X1_KEY(0x08, "Backspace", BACKSPACE)
	X1_KEY(0x09, "Tab", TAB)
	X1_KEY(0x0d, "RETURN", ENTER)
	X1_KEY(0x1b, "ESC", TILDE)

	PORT_START("key2")
	X1_KEY(0, "Space", SPACE)
	X1_KEY(13, "-", MINUS)
	X1_KEY(16, "0", 0) X1_KEY(17, "1", 1) X1_KEY(18, "2", 2) X1_KEY(19, "3", 3) X1_KEY(20, "4", 4)
	X1_KEY(21, "5", 5) X1_KEY(22, "6", 6) X1_KEY(23, "7", 7) X1_KEY(24, "8", 8) X1_KEY(25, "9", 9)
	X1_KEY(26, ":", QUOTE)
	X1_KEY(27, ";", COLON)

	PORT_START("key3")
	X1_KEY(0, "@", OPENBRACE)
	X1_KEY(1, "A", A) X1_KEY(2, "B", B) X1_KEY(3, "C", C) X1_KEY(4, "D", D) X1_KEY(5, "E", E) X1_KEY(6, "F", F)
	X1_KEY(7, "G", G) X1_KEY(8, "H", H) X1_KEY(9, "I", I) X1_KEY(10, "J", J) X1_KEY(11, "K", K) X1_KEY(12, "L", L)
	X1_KEY(13, "M", M) X1_KEY(14, "N", N) X1_KEY(15, "O", O) X1_KEY(16, "P", P) X1_KEY(17, "Q", Q) X1_KEY(18, "R", R)
	X1_KEY(19, "S", S) X1_KEY(20, "T", T) X1_KEY(21, "U", U) X1_KEY(22, "V", V) X1_KEY(23, "W", W) X1_KEY(24, "X", X)
	X1_KEY(25, "Y", Y) X1_KEY(26, "Z", Z)
	X1_KEY(27, "[", CLOSEBRACE)
	X1_KEY(29, "]", BACKSLASH)
	X1_KEY(30, "^", EQUALS)
	X1_KEY_NOHOST(31, "_")

	PORT_START("tenkey")
	X1_KEY(0, "Tenkey 0", 0_PAD) X1_KEY(1, "Tenkey 1", 1_PAD) X1_KEY(2, "Tenkey 2", 2_PAD) X1_KEY(3, "Tenkey 3", 3_PAD)
	X1_KEY(4, "Tenkey 4", 4_PAD) X1_KEY(5, "Tenkey 5", 5_PAD) X1_KEY(6, "Tenkey 6", 6_PAD) X1_KEY(7, "Tenkey 7", 7_PAD)
	X1_KEY(8, "Tenkey 8", 8_PAD) X1_KEY(9, "Tenkey 9", 9_PAD)
	X1_KEY(10, "Tenkey -", MINUS_PAD) X1_KEY(11, "Tenkey +", PLUS_PAD) X1_KEY(12, "Tenkey *", ASTERISK)

	PORT_START("key_modifiers")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("CTRL") PORT_CODE(KEYCODE(ITEM_ID_LCONTROL))
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("SHIFT") PORT_CODE(KEYCODE(ITEM_ID_LSHIFT))
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("KANA") PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
	PORT_BIT(0x08, 0x08, KEYBOARD) PORT_NAME("CAPS") PORT_CODE(KEYCODE(ITEM_ID_CAPSLOCK)) PORT_TOGGLE
	PORT_BIT(0x10, 0x10, KEYBOARD) PORT_NAME("GRPH") PORT_CODE(KEYCODE(ITEM_ID_LALT))
	PORT_BIT(0xe0, 0xe0, UNUSED)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

// clang-format off
MCONFIG_START(x1_machine_config)
	MCONFIG_DRIVER_DATA(x1_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, X1_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, x1_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, x1_io)
	MCONFIG_DEVICE_CONFIG(x1_daisy)
	MCONFIG_MACHINE_START(x1_machine_start)
	MCONFIG_MACHINE_RESET(x1_machine_reset)

	MCONFIG_DEVICE_ADD("ctc", Z80CTC, X1_CLOCK)
	MCONFIG_DEVICE_CONFIG(x1_ctc_intf)
	MCONFIG_DEVICE_ADD("x1kb", x1kb_get_info, 0)
	MCONFIG_DEVICE_ADD("ppi8255_0", PPI8255, 0)
	MCONFIG_DEVICE_CONFIG(x1_ppi_intf)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_DEVICE_ADD("crtc", MC6845, 894885)
	MCONFIG_DEVICE_CONFIG(x1_crtc_intf)
	MCONFIG_PALETTE_LENGTH(768)
	MCONFIG_PALETTE_INIT(x1_palette_init)
	MCONFIG_GFXDECODE(x1_gfxdecode)
	MCONFIG_VIDEO_START(x1_video_start)
	MCONFIG_VIDEO_UPDATE(x1_video_update)

	MCONFIG_WD17XX_ADD("fdc", MB8877, x1_fdc_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", x1_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", x1_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", x1_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", x1_floppy_config)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom")
	MCONFIG_CARTSLOT_NOT_MANDATORY

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("ay", SOUND_AY8910, 2000000)
	MCONFIG_SOUND_CONFIG(x1_ay_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(x1_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.2)
	MCONFIG_CASSETTE_ADD("cass", x1_cassette_config)
MCONFIG_END

MCONFIG_START(x1turbo_machine_config)
	MCONFIG_INCLUDE(x1_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, x1turbo_io)
	MCONFIG_DEVICE_CONFIG(x1turbo_daisy)

	MCONFIG_DEVICE_ADD("sio", Z80SIO, X1_CLOCK)
	MCONFIG_DEVICE_CONFIG(x1_sio_intf)
	MCONFIG_DEVICE_ADD("dma", Z80DMA, X1_CLOCK)
	MCONFIG_DEVICE_CONFIG(x1_dma_intf)

	MCONFIG_SOUND_ADD("ym", SOUND_YM2151, 2000000)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)
MCONFIG_END
// clang-format on

/* ----- ROM sets: no hash of these files is known here ----- */

#define X1_COMMON_ROMS(cgrom_size, cgrom_file) \
	ROM_REGION(0x1000, "mcu", ROMREGION_ERASEFF) \
	ROM_LOAD("80c48", 0x0000, 0x1000, NO_DUMP) \
	ROM_REGION(0x1800, "pcg", ROMREGION_ERASEFF) \
	ROM_REGION(cgrom_size, "cgrom", 0) \
	ROM_LOAD(cgrom_file, 0x0000, 0x0800, "") \
	ROM_RELOAD(0x0800, 0x0800) \
	ROM_RELOAD(0x1000, 0x0800) \
	ROM_REGION(0x20000, "kanji", ROMREGION_ERASEFF) \
	ROM_REGION(0x1000000, "cart_img", ROMREGION_ERASE00) \
	ROM_CART_LOAD("cart", 0x0000, 0xffffff, ROM_NOMIRROR | ROM_OPTIONAL)

#define X1_RAW_KANJI \
	ROM_REGION(0x20000, "raw_kanji", ROMREGION_ERASEFF) \
	ROM_LOAD_OPTIONAL("kanji4.rom", 0x00000, 0x8000, "") \
	ROM_LOAD_OPTIONAL("kanji2.rom", 0x08000, 0x8000, "") \
	ROM_LOAD_OPTIONAL("kanji3.rom", 0x10000, 0x8000, "") \
	ROM_LOAD_OPTIONAL("kanji1.rom", 0x18000, 0x8000, "")

ROM_START(x1)
	ROM_REGION(0x20000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "default", "X1 IPL")
	ROMX_LOAD("ipl.x1", 0x0000, 0x1000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "alt", "X1 IPL (alt)")
	ROMX_LOAD("ipl_alt.x1", 0x0000, 0x1000, "", ROM_BIOS(2))
	ROM_REGION(0x2000, "font", 0)
	ROM_LOAD("ank.fnt", 0x0000, 0x2000, BAD_DUMP)
	X1_COMMON_ROMS(0x4d600, "fnt0808.x1")
ROM_END

#define rom_x1ck rom_x1

#define X1TURBO_ROMS(ipl_file, cgrom_size) \
	ROM_REGION(0x20000, "maincpu", ROMREGION_ERASEFF) \
	ROM_LOAD(ipl_file, 0x0000, 0x8000, "") \
	ROM_REGION(0x2000, "font", 0) \
	ROM_LOAD("ank.fnt", 0x0000, 0x2000, "") \
	X1_COMMON_ROMS(cgrom_size, "fnt0808_turbo.x1") \
	X1_RAW_KANJI

ROM_START(x1turbo)
	X1TURBO_ROMS("ipl.x1t", 0x4d600)
ROM_END

ROM_START(x1turbo40)
	X1TURBO_ROMS("ipl.bin", 0x1800)
ROM_END

/* ----- system records ----- */

#define X1_RECORD(name, parent, description, year, config, init, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/x1.cpp", parent, #name, description, year, "Sharp", \
		                                config##_machine_config, INPUT_PORTS_NAME(x1), init, ROM_NAME(name), \
		                                nullptr, flags };

X1_RECORD(x1, "0", "X1 (CZ-800C)", "1982", x1, nullptr, 0)
X1_RECORD(x1ck, "x1", "X1Ck (CZ-804C)", "1984", x1, nullptr, 0)
X1_RECORD(x1turbo, "x1", "X1 Turbo (CZ-850C)", "1984", x1turbo, x1turbo_driver_init, GAME_NOT_WORKING)
X1_RECORD(x1turbo40, "x1", "X1 Turbo (CZ-862C)", "1985", x1turbo, x1turbo_driver_init, GAME_NOT_WORKING)
