// geneve.cpp - the Geneve 9640's memory mapper, device ports, mode bits,
// keyboard, mouse and machine start and reset.
#include "geneve.h"

#include "drux/machine/ti99_4x.h"
#include "drux/machine/ti99_dsk.h"
#include "drux/machine/ti99_ide.h"
#include "drux/machine/ti99_peb.h"
#include "drux/machine/ti99_rs232.h"
#include "drux/machine/ti99_usbsm.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound/sn76496.h"
#include "emu/sound/spchrom.h"
#include "emu/sound/tms5220.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "emu/video/v9938.h"

#include <cstring>

namespace {

enum
{
	MODE_KBD_ENABLE = 1 << 3,
	MODE_KBD_ACK = 1 << 4,
	MODE_NATIVE = 1 << 5,
	MODE_BOOT = 1 << 6,
	MODE_CART_RAM = 1 << 7,
	MODE_WE_6000 = 1 << 8,
	MODE_WE_7000 = 1 << 9
};

// keyboard_scan takes a key change only while fewer than 247 bytes wait, so at most 246. The
// longest change is the end of a fake shift (2 bytes) plus the Pause sequence (6), giving 254, so
// a sequence is never cut short by the 256-byte ring.
constexpr int KBD_BUFFER_LIMIT = 247;
// Both are counted in keyboard scans, one a frame. The scan that sees the press already takes one
// off, so the first repeat comes 30 frames later and the next ones 6 frames apart.
constexpr int REPEAT_DELAY = 31, REPEAT_RATE = 6;
constexpr int KEY_PAUSE = 111, KEY_PRTSCR = 110;

// The exit callback set in geneve_machine_start replaces the whole state with a zeroed one, so the
// device pointers become null again and the helpers that test them do nothing.
struct geneve_state
{
	running_machine *machine;
	running_device *cpu, *tms9901, *sound, *speech, *clock;
	uint8_t *rom, *sram, *dram;

	uint8_t page_regs[8];
	uint32_t mode_bits;
	int cart_bank;
	uint16_t grom_addr;
	bool grom_raddr_lsb, grom_waddr_lsb;
	bool speech_on, ide_on, usbsm_on;
	int boot_rom_offset;   // 0 or 0x4000 by "BOOTROM"
	int joy_select;

	uint8_t kbd_buf[256];
	int kbd_read, kbd_count;
	// key_ready means the byte at kbd_read has been announced by interrupt; until then
	// keyboard_byte returns 0. kbd_reset stops both scanning and announcing.
	bool key_ready, kbd_reset;
	uint32_t kbd_prev[4];
	// These are counts, not flags: with both shift keys down shift is 2, and letting go of one
	// still leaves it nonzero.
	int shift, ctrl, alt;
	bool num_lock;
	bool fake_shift_press, fake_shift_release;
	int repeat_key, repeat_count;

	int last_mx, last_my;
	int scanline;
};
geneve_state g;

inline void wait_states(int cycles)
{
	if (g.cpu != nullptr)
		cpu_adjust_remaining_cycles(g.cpu, -cycles);
}

uint8_t unmapped_read(offs_t offset)
{
	logerror("unmapped read offs=%d\n", int(offset));
	return 0;
}

void unmapped_write(offs_t offset, uint8_t data)
{
	logerror("unmapped write offs=%d data=%d\n", int(offset), int(data));
}

/* ----- keyboard ----- */

void keyboard_poll()
{
	// A byte is announced only with the keyboard out of reset, both mode bits set and something in
	// the buffer. Callers may therefore call this after any change to one of those conditions.
	if (g.kbd_reset || (g.mode_bits & (MODE_KBD_ENABLE | MODE_KBD_ACK)) != (MODE_KBD_ENABLE | MODE_KBD_ACK) ||
	    g.kbd_count == 0)
		return;
	if (g.tms9901 != nullptr)
		tms9901_set_int_line(g.tms9901, 8, 1);
	g.key_ready = true;
}

void kbd_put(uint8_t b)
{
	// kbd_count may reach 256, which tells a full ring from an empty one although the indexes wrap
	// at 0xff. A byte that finds the ring full is dropped.
	if (g.kbd_count >= 256)
		return;
	g.kbd_buf[(g.kbd_read + g.kbd_count) & 0xff] = b;
	g.kbd_count++;
}

void kbd_put2(uint8_t a, uint8_t b)
{
	kbd_put(a);
	kbd_put(b);
}

void keyboard_clear(bool keep_pending)
{
	// A byte already announced to the CPU survives the clearing, so the interrupt handler still
	// reads the code it was called for. It has to be fetched before kbd_read and kbd_count are
	// zeroed, and it returns as the first byte of the ring.
	const bool keep = keep_pending && g.key_ready && g.kbd_count > 0;
	const uint8_t pending = keep ? g.kbd_buf[g.kbd_read] : 0;
	// The previous key state and the modifier counts must be cleared together. A key still held
	// then looks newly pressed at the next scan and is counted again, so its later release cannot
	// take a count below zero.
	std::memset(g.kbd_prev, 0, sizeof(g.kbd_prev));
	g.shift = g.ctrl = g.alt = 0;
	g.num_lock = false;
	g.fake_shift_press = g.fake_shift_release = false;
	g.repeat_key = -1;
	g.repeat_count = 0;
	g.kbd_read = 0;
	g.kbd_count = 0;
	if (keep)
		kbd_put(pending);
}

// 0xE0-prefixed codes 96-109
const uint8_t extended_codes[14] = { 0x1c, 0x1d, 0x38, 0x35, 0x47, 0x48, 0x49, 0x4b, 0x4d, 0x4f, 0x50, 0x51, 0x52, 0x53 };

// Queues the press code alone, without modifier bookkeeping or fake shifts, so that auto-repeat
// can use it too. Code 99, for example, takes entry 3 of the table and gives 0xE0 0x35.
void key_make(int code)
{
	if (code >= 96 && code <= 109)
		kbd_put2(0xe0, extended_codes[code - 96]);
	else if (code == KEY_PRTSCR)
	{
		if (g.alt)
			kbd_put(0x54);
		else
			kbd_put2(0xe0, 0x37);
	}
	else
		kbd_put(uint8_t(code));
}

void key_changed(int code, bool pressed)
{
	// A fake shift lasts until the next key change, whichever key that is, and is undone here
	// before the new code is queued. 0xE0 0xAA releases a shift that was pretended; 0xE0 0x2A
	// presses again one that was pretended released.
	if (g.fake_shift_press)
		kbd_put2(0xe0, 0xaa);
	if (g.fake_shift_release)
		kbd_put2(0xe0, 0x2a);
	g.fake_shift_press = g.fake_shift_release = false;

	const int step = pressed ? 1 : -1;
	if (code == 42 || code == 54)
		g.shift += step;
	else if (code == 29 || code == 97)
		g.ctrl += step;
	else if (code == 56 || code == 98)
		g.alt += step;
	if (pressed && code == 69)
		g.num_lock = !g.num_lock;
	if (pressed)
	{
		// The latest key pressed is the one that repeats. Releasing any key stops the repeat, even
		// if the repeating key is still down; Pause never repeats.
		g.repeat_key = code == KEY_PAUSE ? -1 : code;
		g.repeat_count = REPEAT_DELAY;
	}
	else
		g.repeat_key = -1;

	if (code >= 96 && code <= 109)
	{
		if (!pressed)
		{
			// The release code is the press code with bit 7 set, after the same prefix: code 100
			// gives 0xE0 0xC7.
			kbd_put2(0xe0, uint8_t(extended_codes[code - 96] | 0x80));
			return;
		}
		if (code == 99 && g.shift)
		{
			kbd_put2(0xe0, 0xaa);
			g.fake_shift_release = true;
		}
		else if (code >= 100)
		{
			// Codes 100 to 109 are sent so that the shift state seen by the software cancels the
			// effect of Num Lock. With Num Lock on and no shift, code 100 queues E0 2A E0 47, and
			// the next key change starts with E0 AA. With shift held and Num Lock off the shift is
			// lifted instead; when both or neither apply, no extra code is needed.
			if (g.num_lock && !g.shift)
			{
				kbd_put2(0xe0, 0x2a);
				g.fake_shift_press = true;
			}
			else if (g.shift && !g.num_lock)
			{
				kbd_put2(0xe0, 0xaa);
				g.fake_shift_release = true;
			}
		}
		key_make(code);
	}
	else if (code == KEY_PRTSCR)
	{
		if (g.alt)
			kbd_put(pressed ? 0x54 : 0xd4);
		else if (!pressed)
			kbd_put2(0xe0, 0xb7);
		else
		{
			if (!g.shift && !g.ctrl)
			{
				kbd_put2(0xe0, 0x2a);
				g.fake_shift_press = true;
			}
			kbd_put2(0xe0, 0x37);
		}
	}
	else if (code == KEY_PAUSE)
	{
		// Pause has no release event for the software: the press queues the make and break codes
		// together.
		if (!pressed)
			return;
		if (g.ctrl)
		{
			kbd_put2(0xe0, 0x46);
			kbd_put2(0xe0, 0xc6);
		}
		else
		{
			static const uint8_t pause[6] = { 0xe1, 0x1d, 0x45, 0xe1, 0x9d, 0xc5 };
			for (uint8_t b : pause)
				kbd_put(b);
		}
	}
	else
		kbd_put(uint8_t(pressed ? code : code | 0x80));
}

void keyboard_scan(running_machine *machine)
{
	if (g.kbd_reset)
		return;
	static const char *const tags[8] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4", "KEY5", "KEY6", "KEY7" };
	for (int i = 0; i < 4; i++)
	{
		// Two 16-bit ports form one word, so the key code is 32 * i + j. Bit 3 of KEY6 lands in
		// word 3, bit 3, which is code 99.
		const uint32_t now = (input_port_read_by_tag_or_default(machine, tags[2 * i], 0) & 0xffff) |
		                     ((input_port_read_by_tag_or_default(machine, tags[2 * i + 1], 0) & 0xffff) << 16);
		const uint32_t changed = now ^ g.kbd_prev[i];
		for (int j = 0; j < 32 && g.kbd_count < KBD_BUFFER_LIMIT; j++)
		{
			const uint32_t bit = 1u << j;
			if (!(changed & bit))
				continue;
			// The stored state is flipped only for a change that is actually handled. When the
			// buffer limit ends the loop, the remaining changes still differ and are picked up by
			// a later scan.
			g.kbd_prev[i] ^= bit;
			key_changed(32 * i + j, (now & bit) != 0);
			keyboard_poll();
		}
	}
	// The counter is reloaded even if the buffer has no room, so a repeat is skipped rather than
	// retried on each frame.
	if (g.repeat_key >= 0 && --g.repeat_count == 0)
	{
		if (g.kbd_count < KBD_BUFFER_LIMIT)
			key_make(g.repeat_key);
		g.repeat_count = REPEAT_RATE;
		keyboard_poll();
	}
}

void mouse_scan(running_machine *machine)
{
	const int x = int(input_port_read_by_tag_or_default(machine, "MOUSEX", 0));
	const int y = int(input_port_read_by_tag_or_default(machine, "MOUSEY", 0));
	// The difference is taken modulo 256 and read as signed, so a counter that wraps still gives a
	// small step: from 250 to 3 is -247, which becomes +9. Movement beyond 127 units in one frame
	// would change sign.
	const int dx = int(int8_t(uint8_t(x - g.last_mx)));
	const int dy = int(int8_t(uint8_t(y - g.last_my)));
	g.last_mx = x;
	g.last_my = y;
	v9938_update_mouse_state(0, dx, dy, int(input_port_read_by_tag_or_default(machine, "MOUSE0", 0) & 3));
}

/* ----- TMS9901 ----- */

uint8_t joystick_r(running_device *device, offs_t)
{
	// JOY holds two sticks of eight bits; joy_select, written through the TMS9901, picks the low
	// byte for 0 and the high byte for 1.
	return uint8_t(input_port_read_by_tag_or_default(device->machine, "JOY", 0xffff) >> (8 * g.joy_select));
}

uint8_t mouse_button_1_r(running_device *device, offs_t)
{
	// The button reads active low. mouse_button_3_r shows the same button at another bit, and the
	// other two buttons go to the V9938 in mouse_scan.
	return (input_port_read_by_tag_or_default(device->machine, "MOUSE0", 0) & 4) ? 0 : 0x04;
}

uint8_t zero_r(running_device *, offs_t) { return 0; }

uint8_t mouse_button_3_r(running_device *device, offs_t)
{
	return (input_port_read_by_tag_or_default(device->machine, "MOUSE0", 0) & 4) ? 0 : 0x10;
}

void joy_select_w(running_device *, offs_t, uint8_t data) { g.joy_select = data & 1; }

void keyboard_reset_w(running_device *, offs_t, uint8_t data)
{
	// The line is active low: 0 holds the keyboard in reset and empties the buffer, 1 lets
	// scanning resume.
	if (data & 1)
	{
		g.kbd_reset = false;
		return;
	}
	g.kbd_reset = true;
	keyboard_clear(true);
}

void tms9901_int(running_device *, int intreq, int)
{
	if (g.cpu != nullptr)
		cpu_queue_input_line(g.cpu, 0, intreq ? ASSERT_LINE : CLEAR_LINE);
}

void set_9901_line(int n, int state)
{
	if (g.tms9901 != nullptr)
		tms9901_set_int_line(g.tms9901, n, state);
}

void v9938_int(running_machine *, int state) { set_9901_line(2, state); }

// The box keeps these routines until the next machine's reset installs its
// own: a card reset of a later machine must not reach this one's devices.
void peb_inta(running_machine *machine, int state)
{
	if (machine != g.machine)
		return;
	set_9901_line(1, state);
	if (g.cpu != nullptr)
		cpu_queue_input_line(g.cpu, 1, state ? ASSERT_LINE : CLEAR_LINE);
}

void peb_intb(running_machine *machine, int state)
{
	if (machine == g.machine)
		set_9901_line(12, state);
}

/* ----- the device ports ----- */

uint8_t grom_read(offs_t offset)
{
	// The address port returns the high byte first and then the low byte. Each direction has its
	// own flip-flop, and using one direction, or the data port, puts the other back to the high
	// byte.
	if (offset & 2)
	{
		g.grom_waddr_lsb = false;
		const uint8_t v = g.grom_raddr_lsb ? uint8_t(g.grom_addr) : uint8_t(g.grom_addr >> 8);
		g.grom_raddr_lsb = !g.grom_raddr_lsb;
		return v;
	}
	// GROM contents live in dynamic RAM from 0x70000, which is pages 56 to 63, so software can
	// fill them through ordinary page mapping. The 16-bit address wraps from 0xFFFF to 0.
	const uint8_t v = g.dram[0x70000 + g.grom_addr];
	g.grom_addr++;
	g.grom_raddr_lsb = g.grom_waddr_lsb = false;
	return v;
}

void grom_write(offs_t offset, uint8_t data)
{
	if (offset & 2)
	{
		g.grom_raddr_lsb = false;
		if (!g.grom_waddr_lsb)
			g.grom_addr = uint16_t((g.grom_addr & 0x00ff) | (data << 8));
		else
			g.grom_addr = uint16_t(((g.grom_addr & 0xff00) | data) + 1);
		g.grom_waddr_lsb = !g.grom_waddr_lsb;
		return;
	}
	// A data write stores nothing; it moves the address on and resets both flip-flops.
	g.grom_addr++;
	g.grom_raddr_lsb = g.grom_waddr_lsb = false;
}

uint8_t speech_read()
{
	wait_states(8);
	return g.speech != nullptr ? tms5220_status_r(g.speech, 0) : 0;
}

void speech_write(address_space *space, uint8_t data)
{
	wait_states(128);
	if (g.speech == nullptr)
		return;
	// The remaining busy time is charged to the CPU before the byte is handed to the synthesizer.
	wait_states(ti99_speech_busy_cycles(space->machine, g.speech));
	tms5220_data_w(g.speech, 0, data);
}

// Reading does not consume the byte. It stays until geneve_peb_mode_cru_w sees the acknowledge bit
// fall, so repeated reads return the same code.
uint8_t keyboard_byte() { return g.key_ready ? g.kbd_buf[g.kbd_read] : 0; }

void vdp_port_write(address_space *space, int port, uint8_t data)
{
	// Callers pass the address shifted right by one, as the ports sit on even addresses: 0x8C02
	// gives 1, the command port, and 0x8C06 gives 3, the register port.
	switch (port & 3)
	{
		case 0: v9938_0_vram_w(space, 0, data); break;
		case 1: v9938_0_command_w(space, 0, data); break;
		case 2: v9938_0_palette_w(space, 0, data); break;
		default: v9938_0_register_w(space, 0, data); break;
	}
}

// TI mode 0x8000-0x9FFF
uint8_t ti_device_read(address_space *space, offs_t offset)
{
	if (offset < 0x8008)
		return g.page_regs[offset & 7];
	if (offset == 0x8008)
		return keyboard_byte();
	if (offset >= 0x8010 && offset < 0x8020)
		return g.clock != nullptr ? mm58274c_r(g.clock, offset & 0x0f) : 0;
	// The rest of the area is decoded in 1 KB blocks, with reads and writes in different blocks.
	// Odd addresses in the video, speech and GROM blocks read 0 and have no side effect.
	switch (offset & 0xfc00)
	{
		case 0x8800:
			if (offset & 1)
				return 0;
			return (offset & 2) ? v9938_0_status_r(space, 0) : v9938_0_vram_r(space, 0);
		case 0x9000:
			return (!(offset & 1) && g.speech_on) ? speech_read() : 0;
		case 0x9800:
			return (offset & 1) ? 0 : grom_read(offset);
		default:
			return unmapped_read(offset);
	}
}

void ti_device_write(address_space *space, offs_t offset, uint8_t data)
{
	if (offset < 0x8008)
	{
		g.page_regs[offset & 7] = data;
		return;
	}
	if (offset >= 0x8010 && offset < 0x8020)
	{
		if (g.clock != nullptr)
			mm58274c_w(g.clock, offset & 0x0f, data);
		return;
	}
	switch (offset & 0xfc00)
	{
		case 0x8400:
			if (g.sound != nullptr)
				sn76496_w(g.sound, 0, data);
			return;
		case 0x8c00:
			if (!(offset & 1))
				vdp_port_write(space, int(offset >> 1), data);
			return;
		case 0x9400:
			if (!(offset & 1) && g.speech_on)
				speech_write(space, data);
			return;
		case 0x9c00:
			if (!(offset & 1))
				grom_write(offset, data);
			return;
		default:
			unmapped_write(offset, data);
	}
}

// Native mode 0xF100-0xF13F
uint8_t native_device_read(address_space *space, offs_t offset)
{
	// The 64 addresses hold the same devices as TI mode, packed closer. The video ports repeat
	// every 8 bytes, so 0xF10A reaches the same port as 0xF102.
	const offs_t r = offset & 0x3f;
	if (r < 0x10 && (r & 7) == 0)
		return v9938_0_vram_r(space, 0);
	if (r < 0x10 && (r & 7) == 2)
		return v9938_0_status_r(space, 0);
	if (r >= 0x10 && r < 0x18)
		return g.page_regs[r & 7];
	if (r == 0x18)
		return keyboard_byte();
	if (r >= 0x30)
		return g.clock != nullptr ? mm58274c_r(g.clock, r & 0x0f) : 0;
	return unmapped_read(offset);
}

void native_device_write(address_space *space, offs_t offset, uint8_t data)
{
	const offs_t r = offset & 0x3f;
	if (r < 0x10 && !(r & 1))
		vdp_port_write(space, int((r & 7) >> 1), data);
	else if (r >= 0x10 && r < 0x18)
		g.page_regs[r & 7] = data;
	else if (r == 0x20)
	{
		if (g.sound != nullptr)
			sn76496_w(g.sound, 0, data);
	}
	else if (r >= 0x30)
	{
		if (g.clock != nullptr)
			mm58274c_w(g.clock, r & 0x0f, data);
	}
	else
		unmapped_write(offset, data);
}

inline bool is_device_address(offs_t offset)
{
	if (g.mode_bits & MODE_NATIVE)
		return offset >= 0xf100 && offset < 0xf140;
	// 0x8020-0x83FF (the scratch pad's place) goes through the pages
	return (offset >= 0x8000 && offset < 0x8020) || (offset >= 0x8400 && offset < 0xa000);
}

inline int physical_page(offs_t offset)
{
	const int w = int(offset >> 13);
	int p;
	// Boot mode wins over the page registers and the cartridge window. In TI mode the window at
	// 0x6000 ignores its page register and shows page 54, or page 55 when bank 1 is chosen and
	// cartridge RAM is off.
	if (g.mode_bits & MODE_BOOT)
		p = 240 + w;
	else if (w == 3 && !(g.mode_bits & MODE_NATIVE))
		p = ((g.mode_bits & MODE_CART_RAM) || g.cart_bank == 0) ? 54 : 55;
	else
		p = g.page_regs[w];
	// This folds the boot ROM pages onto 0xF0 and 0xF1. In boot mode window 5 gives 245 (0xF5),
	// which becomes 0xF1, so even windows show the first ROM page and odd ones the second.
	return p > 241 ? (p & 0xf1) : p;
}

} // anonymous namespace

uint8_t geneve_r(address_space *space, offs_t offset)
{
	// Devices are tested before pages, in boot mode too, so the page registers can be set up while
	// the ROM is still mapped everywhere else.
	if (is_device_address(offset))
		return (g.mode_bits & MODE_NATIVE) ? native_device_read(space, offset) : ti_device_read(space, offset);
	const int p = physical_page(offset);
	const offs_t o = offset & 0x1fff;
	if (p >= 232)
	{
		if (p < 240)
			return g.sram[(p - 232) * 0x2000 + o];
		return g.rom[g.boot_rom_offset + (p - 240) * 0x2000 + o];
	}
	if (p == 0xba)
		return geneve_peb_r(space, o);
	// With the synthesizer off this page falls through to dynamic RAM.
	if (p == 0xbc && g.speech_on)
		return (o >= 0x1000 && o < 0x1400 && !(o & 1)) ? speech_read() : 0;
	return g.dram[p * 0x2000 + o];
}

void geneve_w(address_space *space, offs_t offset, uint8_t data)
{
	if (is_device_address(offset))
	{
		if (g.mode_bits & MODE_NATIVE)
			native_device_write(space, offset, data);
		else
			ti_device_write(space, offset, data);
		return;
	}
	const offs_t o = offset & 0x1fff;
	// In TI mode a write to 0x6000-0x7FFF is either a bank switch or a guarded RAM write, and it
	// never reaches physical_page.
	if ((offset >> 13) == 3 && !(g.mode_bits & (MODE_NATIVE | MODE_BOOT)))
	{
		if (!(g.mode_bits & MODE_CART_RAM))
		{
			// The address chooses the bank and the data is ignored: a write to 0x6000 selects page
			// 54, one to 0x6002 page 55.
			g.cart_bank = int((offset >> 1) & 1);
			return;
		}
		// Each 4 KB half has its own write-enable bit.
		if (!(g.mode_bits & (o < 0x1000 ? MODE_WE_6000 : MODE_WE_7000)))
		{
			logerror("Ignoring write to a write-protected cartridge\n");
			return;
		}
		g.dram[54 * 0x2000 + o] = data;
		return;
	}
	const int p = physical_page(offset);
	if (p >= 232)
	{
		// Static RAM takes the write; pages from 240 up are ROM and drop it.
		if (p < 240)
			g.sram[(p - 232) * 0x2000 + o] = data;
		return;
	}
	if (p == 0xba)
	{
		geneve_peb_w(space, o, data);
		return;
	}
	if (p == 0xbc && g.speech_on)
	{
		if (o >= 0x1400 && o < 0x1800 && !(o & 1))
			speech_write(space, data);
		return;
	}
	g.dram[p * 0x2000 + o] = data;
}

void geneve_peb_mode_cru_w(address_space *space, offs_t offset, uint8_t data)
{
	if (offset >= 0x775 && offset <= 0x77f)
	{
		// The eleven CRU bits map to mode bits 0 to 10, so the keyboard acknowledge, bit 4, is at
		// 0x779.
		const uint32_t bit = 1u << (offset - 0x775);
		const uint32_t old = g.mode_bits;
		g.mode_bits = (data & 1) ? (old | bit) : (old & ~bit);
		const bool rising = !(old & bit) && (g.mode_bits & bit);
		if (rising && (bit == MODE_KBD_ENABLE || bit == MODE_KBD_ACK))
			keyboard_poll();
		if (bit == MODE_KBD_ACK && (old & bit) && !(g.mode_bits & bit))
		{
			if (g.kbd_count > 0)
			{
				g.kbd_count--;
				g.kbd_read = (g.kbd_read + 1) & 0xff;
			}
			set_9901_line(8, 0);
			g.key_ready = false;
		}
	}
	// Mode bit writes are passed to the box as well.
	geneve_peb_cru_w(space, offset, data);
}

void geneve_hblank_interrupt(running_device *device)
{
	running_machine *machine = device->machine;
	v9938_scanline_interrupt(machine, 0);
	if (++g.scanline < 262)
		return;
	g.scanline = 0;
	keyboard_scan(machine);
	mouse_scan(machine);
}

int geneve_keyboard_pending() { return g.kbd_count; }

const tms9901_interface geneve_tms9901_interface = {
	(1 << 1) | (1 << 2) | (1 << 8) | (1 << 11) | (1 << 12),
	{ joystick_r, mouse_button_1_r, zero_r, mouse_button_3_r },
	{ nullptr, nullptr, joy_select_w, nullptr, nullptr, nullptr, keyboard_reset_w },
	tms9901_int,
	3000000.0,
};

const mm58274c_interface geneve_mm58274c_interface = { 1, 0 };

void geneve_video_start(running_machine *machine)
{
	video_start_generic_tmpbitmap(machine);
	v9938_init(machine, 0, machine->primary_screen, machine->generic.tmpbitmap, MODEL_V9938, 0x30000, v9938_int);
}

void geneve_machine_start(running_machine *machine)
{
	g.machine = machine;
	add_exit_callback(machine, [](running_machine *) { g = geneve_state{}; });
	g.cpu = machine->firstcpu;
	g.tms9901 = machine_find_device(machine, "tms9901");
	g.sound = machine_find_device(machine, "sn76496");
	g.speech = machine_find_device(machine, "tmc0285");
	g.clock = machine_find_device(machine, "mm58274c");
	ti99_peb_init();
	// the box's lines reach this machine from the cards' device resets on
	ti99_peb_reset(0, peb_inta, peb_intb);
	ti99_dsk_start(machine);
	ti99_ide_init(machine);
	usbsm_init(machine);
	uint8_t *base = memory_region_base(machine, "maincpu");
	// The region holds 32 KB of boot ROM, then 64 KB of static RAM, then the dynamic RAM; the
	// offsets must agree with the page arithmetic in geneve_r and geneve_w.
	g.rom = base;
	g.sram = base + 0x8000;
	g.dram = base + 0x18000;
}

void geneve_machine_reset(running_machine *machine)
{

	g.mode_bits = MODE_BOOT;
	std::memset(g.page_regs, 0, sizeof(g.page_regs));
	g.grom_addr = 0;
	g.grom_raddr_lsb = g.grom_waddr_lsb = false;
	g.cart_bank = 0;
	v9938_reset(0);
	g.joy_select = 0;
	g.key_ready = false;
	keyboard_clear(false);
	// The keyboard stays silent after a reset until software writes 1 to the line served by
	// keyboard_reset_w.
	g.kbd_reset = true;
	// Taking the current counters as the starting point keeps the first mouse_scan from reporting
	// a jump.
	g.last_mx = int(input_port_read_by_tag_or_default(machine, "MOUSEX", 0));
	g.last_my = int(input_port_read_by_tag_or_default(machine, "MOUSEY", 0));
	g.scanline = 0;

	g.speech_on = input_port_read_by_tag_or_default(machine, "SPEECH", 0) & 1;
	const uint32_t hd = input_port_read_by_tag_or_default(machine, "HDCTRL", 0);
	g.ide_on = (hd & 3) == 1;
	g.usbsm_on = (hd & 8) != 0;
	// The ROM area holds two 16 KB images of two pages each; bit 0 of the setting picks the one at
	// offset 0.
	g.boot_rom_offset = (input_port_read_by_tag_or_default(machine, "BOOTROM", 0) & 1) ? 0 : 0x4000;
	// This must follow the port read: it keeps page 0xBC as plain memory when no synthesizer was
	// found.
	if (g.speech == nullptr)
		g.speech_on = false;

	ti99_peb_reset(0, peb_inta, peb_intb);
	if (g.speech_on)
	{
		static const speech_rom_config rom = { "tms5220" };
		speech_rom_configure(machine, &rom);
	}
	switch (input_port_read_by_tag_or_default(machine, "DISKCTRL", 0))
	{
		case 1: ti99_fdc_reset(machine); break;
		case 2: ti99_bwg_reset(machine); break;
		case 3: ti99_hfdc_reset(machine); break;
		default: break;
	}
	if (g.ide_on)
		ti99_ide_reset(machine, 1);
	if (g.usbsm_on)
		usbsm_reset(machine, 1);
	if (input_port_read_by_tag_or_default(machine, "SERIAL", 0) & 1)
		ti99_rs232_plug(machine);
	// the CPU fetches its reset vector through the boot-mode map
	if (g.cpu != nullptr)
		device_call_reset(g.cpu);
}
