// apple2gs.cpp - the Apple IIgs machine core: the 24-bit memory map on the
// Apple II memory-map engine with the IIgs table and the shadowing of the
// video areas into slow RAM, the I/O page of banks 00, 01, E0 and E1, the
// interrupt sources and timers, the clock and its battery RAM, the sound
// GLU in front of the DOC and the ADB microcontroller.
#include "drux/drivers/apple2gs.h"

#include "drux/devices/druxram.h"
#include "drux/machine/8530scc.h"
#include "emu/cpu/g65816/g65816.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "lib/util/palette.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/respool.h"
#include "emu/sound/es5503.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

// Places CPU accesses in fast RAM, slow RAM, ROM or I/O. Bank 00 and the language-card areas are
// chosen by the gs_ callbacks of the memory table from the soft-switch flags and the shadow
// register; the remaining banks are mapped in apple2gs_machine_start. Writes to display memory
// pass through shadowed, which stores in fast RAM and may copy to slow RAM, where slow_store also
// keeps the palette current. The four I/O windows meet in io_read and io_write, which work on
// registers held in the shared apple2gs_state. Timers and devices raise interrupts through
// apple2gs_add_irq, and I/O writes acknowledge them.
uint8_t apple2gs_docram[0x20000];

namespace {

apple2gs_state *get_state(running_machine *machine) { return apple2gs(machine); }

/* ----- slow RAM and the palette ----- */

void slow_store(apple2gs_state *s, running_machine *machine, uint32_t offset, uint8_t data)
{
	s->slowmem[offset] = data;
	// These 512 bytes hold 256 two-byte colours, so a write here must also refresh the palette
	// entry, or the screen would keep the old colour.
	if (offset >= 0x19e00 && offset < 0x1a000)
	{
		// Either byte of a pair may be written, so the colour is rebuilt from both. A write to
		// 0x19e03 uses the pair at 0x19e02 and sets entry 17.
		const uint32_t pair = offset & ~1u;
		const uint8_t even = s->slowmem[pair], odd = s->slowmem[pair + 1];
		// Multiplying by 0x11 spreads a 4-bit level over 8 bits, 0 to 0x00 and 15 to 0xff. Even
		// byte 0x5a with odd byte 0x0f gives blue 0xaa, green 0x55 and red 0xff.
		const uint32_t b = (even & 0x0f) * 0x11u, g = (even >> 4) * 0x11u, r = (odd & 0x0f) * 0x11u;
		palette_set_entry_color(machine->palette, 16 + (offset - 0x19e00) / 2, 0xff000000u | (r << 16) | (g << 8) | b);
	}
}

// A write past the installed RAM is dropped, since the shadowing handlers can be called for
// addresses that a small RAM does not reach.
void fast_store(apple2gs_state *s, uint32_t offset, uint8_t data)
{
	if (offset < s->ram_size)
		s->ram[offset] = data;
}

void slowmem_w(address_space *space, offs_t offset, uint8_t data)
{
	slow_store(get_state(space->machine), space->machine, offset & 0x1ffff, data);
}
// Handler offsets count from the start of the installed range, so each of these four adds its base
// back: a write to E12005 arrives as offset 5 and becomes slow RAM offset 0x12005.
void e004xx_w(address_space *space, offs_t offset, uint8_t data) { slow_store(get_state(space->machine), space->machine, 0x400 + offset, data); }
void e02xxx_w(address_space *space, offs_t offset, uint8_t data) { slow_store(get_state(space->machine), space->machine, 0x2000 + offset, data); }
void e104xx_w(address_space *space, offs_t offset, uint8_t data) { slow_store(get_state(space->machine), space->machine, 0x10400 + offset, data); }
void e12xxx_w(address_space *space, offs_t offset, uint8_t data) { slow_store(get_state(space->machine), space->machine, 0x12000 + offset, data); }

// The shadowing writes: fast RAM, then slow RAM unless the shadow register
// inhibits the copy.
void shadowed(address_space *space, uint32_t offset, uint8_t data, bool copy)
{
	apple2gs_state *s = get_state(space->machine);
	fast_store(s, offset, data);
	if (copy)
		slow_store(s, space->machine, offset, data);
}

void main0400_w(address_space *space, offs_t offset, uint8_t data)
{
	// A set shadow bit inhibits the copy, so a shadow register of 0 copies the display areas in
	// full.
	shadowed(space, 0x0400 + offset, data, !(get_state(space->machine)->shadow & 0x01));
}

void aux0400_w(address_space *space, offs_t offset, uint8_t data)
{
	shadowed(space, 0x10400 + offset, data, !(get_state(space->machine)->shadow & 0x01));
}

void main2000_w(address_space *space, offs_t offset, uint8_t data)
{
	shadowed(space, 0x2000 + offset, data, !(get_state(space->machine)->shadow & 0x02));
}

void aux2000_w(address_space *space, offs_t offset, uint8_t data)
{
	const uint8_t sh = get_state(space->machine)->shadow;
	// The copy stops when 0x08 is set together with 0x10 or 0x02. Shadow 0x08 or 0x12 still
	// copies, shadow 0x0a does not.
	shadowed(space, 0x12000 + offset, data, !((sh & 0x08) && (sh & 0x12)));
}

void main4000_w(address_space *space, offs_t offset, uint8_t data)
{
	// The handler covers 4000-BFFF, but just 4000-5FFF is display memory with a copy in slow RAM;
	// the rest goes to fast RAM alone.
	shadowed(space, 0x4000 + offset, data, offset <= 0x1fff && !(get_state(space->machine)->shadow & 0x04));
}

void aux4000_w(address_space *space, offs_t offset, uint8_t data)
{
	const uint8_t sh = get_state(space->machine)->shadow;
	bool copy;
	// Offsets count from 0x14000. Below 0x16000 bit 0x08 needs 0x10 or 0x04 beside it to stop the
	// copy, from there to 0x19fff bit 0x08 is enough, and from 0x1a000 up nothing is copied.
	if (offset < 0x2000)
		copy = !((sh & 0x08) && (sh & 0x14));
	else if (offset < 0x6000)
		copy = !(sh & 0x08);
	else
		copy = false;
	shadowed(space, 0x14000 + offset, data, copy);
}

/* ----- interrupts ----- */

void update_irq_line(apple2gs_state *s)
{
	// The sources share one CPU line, so it stays asserted until the last pending bit is gone.
	// Call this after each change of pending_irqs.
	cpu_queue_input_line(s->maincpu, G65816_LINE_IRQ, s->pending_irqs ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- the I/O page ----- */

uint32_t internal_rom_offset(apple2gs_state *s, offs_t a)
{
	// The remainder finds the last 64K of the ROM for both sizes: 0x30000 in a 256K ROM and
	// 0x10000 in a 128K one. Address E0C100 then reads offset 0x3c100 or 0x1c100.
	return (0x30000 % s->rom_size) + (a & 0xffff);
}

// Packs the soft-switch flags into one byte for register 0x68. LC_READ is stored inverted, so bit
// 0x08 set means the language-card area reads ROM. The write of 0x68 in io_write undoes this
// packing and must keep the same bit layout.
uint8_t state_register(apple2gs_state *s)
{
	const uint32_t f = s->flags;
	return uint8_t(((f & VAR_ALTZP) ? 0x80 : 0) | ((f & VAR_PAGE2) ? 0x40 : 0) | ((f & VAR_RAMRD) ? 0x20 : 0) |
	               ((f & VAR_RAMWRT) ? 0x10 : 0) | ((f & LC_READ) ? 0 : 0x08) | ((f & LC_BANK2) ? 0x04 : 0) |
	               ((f & VAR_INTCXROM) ? 0x01 : 0));
}

// Runs one step of the serial clock's protocol. The program puts a byte in clock_data through
// 0x33, then writes here with bit 7 set; the byte is handled at once and any result is left in
// clock_data. The low four bits set the border colour whether or not a step is started.
void clock_control_w(running_machine *machine, apple2gs_state *s, uint8_t data)
{
	// Bit 7 is not stored, so a program polling the register for the end of the transfer sees it
	// finished at its first read.
	s->clock_control = data & 0x7f;
	s->bordercolor = data & 0x0f;
	if (!(data & 0x80))
		return;
	const uint32_t now = uint32_t(timer_current_time(machine).seconds);
	// The clock is advanced lazily, by the emulated seconds since the last step, and this must
	// come before the mode switch so that time registers use the current value. A last step at 100
	// and one now at 107 add 7.
	s->clock_curtime += now - s->clock_curtime_interval;
	s->clock_curtime_interval = now;
	switch (s->clock_mode)
	{
		// Mode 0 takes a command byte: bit 7 is the direction and bits 2-3 a register number. The
		// next mode says how the following byte is understood, and the modes return to 0 when the
		// exchange ends.
		case 0:
			s->clock_read = (s->clock_data >> 7) & 1;
			s->clock_reg1 = (s->clock_data >> 2) & 3;
			if (s->clock_data & 0x40)
				break;
			switch ((s->clock_data >> 4) & 7)
			{
				case 0: s->clock_mode = 1; break;
				case 3:
					if (!(s->clock_data & 0x08))
						s->clock_mode = 2;
					else
					{
						// A battery RAM address is 8 bits split over two bytes. Command 0xba
						// leaves its low three bits, 2, as 0x40 here; a second byte of 0x14 adds 5
						// in mode 4, giving address 0x45 for the data step in mode 3.
						s->clock_reg1 = uint8_t(s->clock_data << 5);
						s->clock_mode = 4;
					}
					break;
				default: break;
			}
			break;
		case 1:
		{
			// The register number picks one byte of the 32-bit seconds count: register 2 gives a
			// shift of 16, which is bits 16-23.
			const int shift = 8 * (s->clock_reg1 & 3);
			if (s->clock_data & 0x40)
				s->clock_data = uint8_t(s->clock_curtime >> shift);
			else
				s->clock_curtime = (s->clock_curtime & ~(0xffu << shift)) | (uint32_t(s->clock_data) << shift);
			s->clock_mode = 0;
			break;
		}
		case 2: s->clock_mode = 0; break;
		case 3:
			if (s->clock_read)
				s->clock_data = s->clock_bram[s->clock_reg1];
			else
				s->clock_bram[s->clock_reg1] = s->clock_data;
			s->clock_mode = 0;
			break;
		case 4:
			// This must be an OR, because the top three address bits were already placed in
			// clock_reg1 by the command byte.
			s->clock_reg1 |= (s->clock_data >> 2) & 0x1f;
			s->clock_mode = 3;
			break;
		default: s->clock_mode = 0; break;
	}
}

// Reads run one behind: the call returns the byte latched by the previous read and then latches
// the one at the current address. After setting address 0x1000, the first read returns the old
// latch and the second returns the byte of 0x1000, so a program has to discard the first.
uint8_t glu_data_r(apple2gs_state *s)
{
	const uint8_t value = uint8_t(s->sndglu_dummy_read);
	const uint16_t addr = uint16_t(s->sndglu_addr);
	// Control bit 0x40 selects sound RAM over the DOC's registers, and bit 0x20 steps the address
	// after the access. The address wraps from 0xffff to 0, so the GLU reaches the first 64K of
	// the array.
	if (s->sndglu_ctrl & 0x40)
		s->sndglu_dummy_read = apple2gs_docram[addr];
	else
		s->sndglu_dummy_read = es5503_r(s->es5503, addr & 0xff);
	if (s->sndglu_ctrl & 0x20)
		s->sndglu_addr = (s->sndglu_addr + 1) & 0xffff;
	return value;
}

// Writes take effect at once and leave the read latch alone, so a read that follows still returns
// the byte latched earlier.
void glu_data_w(apple2gs_state *s, uint8_t data)
{
	const uint16_t addr = uint16_t(s->sndglu_addr);
	if (s->sndglu_ctrl & 0x40)
		apple2gs_docram[addr] = data;
	else
		es5503_w(s->es5503, addr & 0xff, data);
	if (s->sndglu_ctrl & 0x20)
		s->sndglu_addr = (s->sndglu_addr + 1) & 0xffff;
}

// Takes the full 24-bit address, because the bank decides whether shadow bit 0x40 applies. The
// tests run in order: plain RAM, then the ROM pages C1-CF, then the registers of page C0.
uint8_t io_read(address_space *space, offs_t a)
{
	running_machine *machine = space->machine;
	apple2gs_state *s = get_state(machine);
	// With shadow bit 0x40 set, banks 00 and 01 have plain RAM here, while E0 and E1 keep their
	// I/O. That leaves a program a way to reach the shadow register and clear the bit.
	if ((s->shadow & 0x40) && (a >> 16) < 2)
		return a < s->ram_size ? s->ram[a] : 0;
	if (a & 0xf00)
	{
		const int slot = (a >> 8) & 0xf;
		// Pages C1-C7 follow their bit in sltromsel, and C8-CF read the internal ROM regardless.
		// With sltromsel 0x40, C600 reads the floating bus and C500 the ROM.
		if (!(a & 0x800) && (s->sltromsel & (1 << slot)))
			return apple2_floating_bus_value(machine);
		return s->rom[internal_rom_offset(s, a)];
	}
	// Reads below can change state, such as the sound address stepping or the mouse byte being
	// consumed, so a debugger's view gets 0 and must not reach them.
	if (space->debugger_access)
		return 0;
	const uint8_t low = uint8_t(a);
	switch (low)
	{
		case 0x19: return video_screen_get_vpos(s->screen) >= 208 ? 0x80 : 0x00;
		case 0x22: return uint8_t(apple2_get_fgcolor(machine) | (apple2_get_bgcolor(machine) << 4));
		case 0x23: return s->vgcint;
		case 0x24: return apple2gs_adb_mouse_r(machine);
		case 0x25: return ay3600_keymod_r(&s->keyboard);
		case 0x26: return apple2gs_adb_data_r(machine);
		case 0x27: return apple2gs_adb_status_r(machine);
		case 0x29: return s->newvideo;
		case 0x2b: return s->langsel;
		case 0x2d: return s->sltromsel;
		case 0x2e:
		case 0x2f:
		{
			static const uint8_t top[16] = { 0xfa, 0xfa, 0xfa, 0xfa, 0xfb, 0xfb, 0xfb, 0xfb,
			                                 0xfc, 0xfc, 0xfc, 0xfd, 0xfd, 0xfe, 0xfe, 0xff };
			const int v = video_screen_get_vpos(s->screen);
			const uint32_t vert = v < 16 ? top[v] : uint32_t(v + 241);
			if (low == 0x2e)
				return uint8_t(vert >> 1);
			// The horizontal count is 0 at the start of the line and then runs on from 0x41:
			// position 22 divided by 11 is 2, which reads as 0x42.
			const uint32_t h = uint32_t(video_screen_get_hpos(s->screen)) / 11;
			return uint8_t((h != 0 ? h + 0x40 : 0) | ((vert & 1) << 7));
		}
		case 0x31: return apple2_iwm_getdiskreg(machine);
		case 0x33: return s->clock_data;
		case 0x34: return s->clock_control;
		case 0x35: return s->shadow;
		case 0x36: return s->cyareg;
		case 0x38: case 0x39: case 0x3a: case 0x3b:
			return s->scc != nullptr ? scc8530_r(s->scc, low & 3) : 0;
		case 0x3c: return s->sndglu_ctrl;
		case 0x3d: return glu_data_r(s);
		case 0x3e: return uint8_t(s->sndglu_addr);
		case 0x3f: return uint8_t(s->sndglu_addr >> 8);
		case 0x41: return s->inten;
		case 0x46: return s->intflag;
		case 0x68: return state_register(s);
		default:
			if (low >= 0x71 && low <= 0x7f)
				return s->rom[((s->rom_size - 1) & ~0x3fffu) | low];
			return apple2_io_page_r(space, low);
	}
}

// Mirrors io_read: the same RAM test comes first, so under shadow bit 0x40 a write in banks 00 and
// 01 changes memory and no register.
void io_write(address_space *space, offs_t a, uint8_t data)
{
	running_machine *machine = space->machine;
	apple2gs_state *s = get_state(machine);
	if ((s->shadow & 0x40) && (a >> 16) < 2)
	{
		fast_store(s, a, data);
		return;
	}
	// pages C1-CF are the slots' ROM or the internal ROM: no write lands
	if (a & 0xf00)
		return;
	const uint8_t low = uint8_t(a);
	switch (low)
	{
		case 0x22:
			apple2_set_bgcolor(machine, data >> 4);
			apple2_set_fgcolor(machine, data & 0x0f);
			break;
		// The low four bits belong to the program and include the interrupt enables; the high four
		// are status and are kept, so they are cleared through 0x32 instead.
		case 0x23: s->vgcint = uint8_t((s->vgcint & 0xf0) | (data & 0x0f)); break;
		case 0x24: case 0x25: case 0x28: case 0x2c: case 0x2e: case 0x2f: break;
		case 0x26: apple2gs_adb_data_w(machine, data); break;
		case 0x27: apple2gs_adb_status_w(machine, data); break;
		case 0x29: s->newvideo = data; break;
		case 0x2b: s->langsel = data; break;
		case 0x2d:
			s->sltromsel = data;
			apple2_rebuild_memory_map(machine);
			break;
		case 0x31: apple2_iwm_setdiskreg(machine, data); break;
		case 0x32:
			// Writing a 0 in bit 0x40 or 0x20 acknowledges that source. Each branch also clears
			// the summary bit 0x80, which is put back below if the other source is still pending:
			// vgcint 0xe6 with both pending and data 0xbf becomes 0x26, then 0xa6.
			if ((s->vgcint & 0x40) && !(data & 0x40))
			{
				apple2gs_remove_irq(machine, IIGS_IRQ_ONESEC);
				s->vgcint &= ~0xc0;
			}
			if ((s->vgcint & 0x20) && !(data & 0x20))
			{
				apple2gs_remove_irq(machine, IIGS_IRQ_SCAN);
				s->vgcint &= ~0xa0;
			}
			if (s->pending_irqs & (IIGS_IRQ_SCAN | IIGS_IRQ_ONESEC))
				s->vgcint |= 0x80;
			break;
		case 0x33: s->clock_data = data; break;
		case 0x34: clock_control_w(machine, s, data); break;
		case 0x35:
			if (s->shadow != data)
			{
				// The register must be stored before the rebuild, because the language-card
				// callbacks read it to choose their memory. An unchanged value skips the rebuild.
				s->shadow = data;
				apple2_rebuild_memory_map(machine);
			}
			break;
		case 0x36:
			s->cyareg = data & 0xdf;
			// Bit 7 selects the CPU clock in Hz, so the speed change takes effect with the write
			// and not at the next frame.
			cpu_change_clock(s->maincpu, (data & 0x80) ? 2863636 : 1022727);
			break;
		case 0x38: case 0x39: case 0x3a: case 0x3b:
			if (s->scc != nullptr)
				scc8530_w(s->scc, low & 3, data);
			break;
		case 0x3c:
			s->sndglu_ctrl = data & 0x7f;
			// The DOC's registers need eight address bits, so leaving RAM mode clears the high
			// byte: address 0x12e0 becomes 0x00e0.
			if (!(data & 0x40))
				s->sndglu_addr &= 0xff;
			break;
		case 0x3d: glu_data_w(s, data); break;
		case 0x3e: s->sndglu_addr = (s->sndglu_addr & 0xff00) | data; break;
		case 0x3f: s->sndglu_addr = (s->sndglu_addr & 0x00ff) | (data << 8); break;
		case 0x41:
			s->inten = data & 0x1f;
			// Disabling a source withdraws its pending interrupt but leaves its bit in intflag,
			// which is cleared by a write to 0x47. Until then the timer callbacks do not raise
			// that source again.
			if (!(data & 0x10))
				apple2gs_remove_irq(machine, IIGS_IRQ_QTRSEC);
			if (!(s->inten & 0x08))
				apple2gs_remove_irq(machine, IIGS_IRQ_VBL);
			break;
		case 0x47:
			// The value written does not matter: the write clears flags 0x10 and 0x08 and
			// withdraws both interrupts.
			s->intflag &= 0xe7;
			apple2gs_remove_irq(machine, IIGS_IRQ_QTRSEC);
			apple2gs_remove_irq(machine, IIGS_IRQ_VBL);
			break;
		case 0x68:
		{
			const uint32_t value = ((data & 0x20) ? VAR_RAMRD : 0) | ((data & 0x80) ? VAR_ALTZP : 0) |
			                       ((data & 0x40) ? VAR_PAGE2 : 0) | ((data & 0x10) ? VAR_RAMWRT : 0) |
			                       ((data & 0x08) ? 0 : LC_READ) | ((data & 0x04) ? LC_BANK2 : 0) |
			                       ((data & 0x01) ? VAR_INTCXROM : 0);
			// All seven flags change in one call, and the mask leaves others such as LC_WRITE and
			// VAR_80STORE as they were. Data 0x0c clears LC_READ and sets LC_BANK2.
			apple2_set_flags(machine, value,
			                 VAR_RAMRD | VAR_ALTZP | VAR_PAGE2 | VAR_RAMWRT | LC_READ | LC_BANK2 | VAR_INTCXROM);
			break;
		}
		default: apple2_io_page_w(space, low, data); break;
	}
}

// Each window adds its own bank to the offset, since io_read and io_write treat banks 00 and 01
// differently from E0 and E1.
uint8_t io00_r(address_space *space, offs_t offset) { return io_read(space, 0x00c000 + offset); }
void io00_w(address_space *space, offs_t offset, uint8_t data) { io_write(space, 0x00c000 + offset, data); }
uint8_t io01_r(address_space *space, offs_t offset) { return io_read(space, 0x01c000 + offset); }
void io01_w(address_space *space, offs_t offset, uint8_t data) { io_write(space, 0x01c000 + offset, data); }
uint8_t ioe0_r(address_space *space, offs_t offset) { return io_read(space, 0xe0c000 + offset); }
void ioe0_w(address_space *space, offs_t offset, uint8_t data) { io_write(space, 0xe0c000 + offset, data); }
uint8_t ioe1_r(address_space *space, offs_t offset) { return io_read(space, 0xe1c000 + offset); }
void ioe1_w(address_space *space, offs_t offset, uint8_t data) { io_write(space, 0xe1c000 + offset, data); }

/* ----- the IIgs table of the memory-map engine ----- */

uint32_t rom_at(uint32_t offset) { return APPLE2_MEM_ROM | offset; }

// Reads and writes are switched separately. With VAR_RAMRD alone set, a block at 0x2000 reads from
// 0x12000 but still writes to 0x2000, which lets a program copy between the two 64K halves.
void by_ramrd_ramwrt(apple2gs_state *s, offs_t begin, _apple2_meminfo *info)
{
	info->read_mem = ((s->flags & VAR_RAMRD) ? 0x10000 : 0) + begin;
	info->write_mem = ((s->flags & VAR_RAMWRT) ? 0x10000 : 0) + begin;
}

void gs_0000(running_machine *machine, offs_t, offs_t, _apple2_meminfo *info)
{
	info->read_mem = info->write_mem = (get_state(machine)->flags & VAR_ALTZP) ? 0x10000 : 0;
}

void gs_ram(running_machine *machine, offs_t begin, offs_t, _apple2_meminfo *info)
{
	by_ramrd_ramwrt(get_state(machine), begin, info);
}

// 0400-07FF and 2000-3FFF: the Apple II choice of memory, written through
// the shadowing handler of the memory chosen.
void display_page(apple2gs_state *s, offs_t begin, bool store80, _apple2_meminfo *info, space_write8_handler main_w,
                  space_write8_handler aux_w)
{
	// Here VAR_PAGE2 picks the 64K half for both reads and writes and overrides VAR_RAMRD and
	// VAR_RAMWRT.
	if (store80)
		info->read_mem = info->write_mem = ((s->flags & VAR_PAGE2) ? 0x10000 : 0) + begin;
	else
		by_ramrd_ramwrt(s, begin, info);
	// Has to follow the choice of write_mem, whose bit 0x10000 tells the half. The handler, not
	// write_mem, then adds the copy to slow RAM.
	info->write_handler = (info->write_mem & 0x10000) ? aux_w : main_w;
}

void gs_0400(running_machine *machine, offs_t begin, offs_t, _apple2_meminfo *info)
{
	apple2gs_state *s = get_state(machine);
	display_page(s, begin, (s->flags & VAR_80STORE) != 0, info, main0400_w, aux0400_w);
}

void gs_2000(running_machine *machine, offs_t begin, offs_t, _apple2_meminfo *info)
{
	apple2gs_state *s = get_state(machine);
	// Both flags are needed here: with VAR_80STORE alone, 2000-3FFF still follows VAR_RAMRD and
	// VAR_RAMWRT, although 0400-07FF already follows VAR_PAGE2.
	display_page(s, begin, (s->flags & (VAR_80STORE | VAR_HIRES)) == (VAR_80STORE | VAR_HIRES), info, main2000_w,
	             aux2000_w);
}

void gs_4000(running_machine *machine, offs_t begin, offs_t, _apple2_meminfo *info)
{
	apple2gs_state *s = get_state(machine);
	by_ramrd_ramwrt(s, begin, info);
	info->write_handler = (s->flags & VAR_RAMWRT) ? aux4000_w : main4000_w;
}

// Bank 00's language-card areas; with shadow bit 0x40 plain RAM.
void lc_bank00(apple2gs_state *s, offs_t begin, uint32_t lc_ram, uint32_t rom, _apple2_meminfo *info)
{
	if (s->shadow & 0x40)
	{
		by_ramrd_ramwrt(s, begin, info);
		return;
	}
	// Reading and writing are independent, so a program can read ROM while its writes fill the RAM
	// beneath it.
	info->read_mem = (s->flags & LC_READ) ? lc_ram : rom_at(rom);
	info->write_mem = (s->flags & LC_WRITE) ? lc_ram : APPLE2_MEM_FLOATING;
}

void gs_d000(running_machine *machine, offs_t begin, offs_t, _apple2_meminfo *info)
{
	apple2gs_state *s = get_state(machine);
	// The second 4K bank of D000 is kept at C000 in RAM, a place that the I/O page otherwise
	// hides. VAR_ALTZP and LC_BANK2 together give 0x1c000.
	const uint32_t ram = ((s->flags & VAR_ALTZP) ? 0x10000 : 0) + ((s->flags & LC_BANK2) ? 0xc000 : 0xd000);
	lc_bank00(s, begin, ram, 0x3d000, info);
}

void gs_e000(running_machine *machine, offs_t begin, offs_t, _apple2_meminfo *info)
{
	apple2gs_state *s = get_state(machine);
	lc_bank00(s, begin, ((s->flags & VAR_ALTZP) ? 0x10000 : 0) + 0xe000, 0x3e000, info);
}

// The language-card areas of banks 01, E0 and E1: base is the memory of
// D000 (bank 2) or E000, shadow_ram the plain RAM of bank 01 with shadow
// bit 0x40 (none for E0/E1).
void lc_other(apple2gs_state *s, uint32_t ram, uint32_t rom, bool bank01, uint32_t plain, _apple2_meminfo *info)
{
	// Unlike bank 00, the bank number itself fixes the 64K half here, so VAR_ALTZP plays no part.
	if (bank01 && (s->shadow & 0x40))
	{
		info->read_mem = info->write_mem = plain;
		return;
	}
	info->read_mem = (s->flags & LC_READ) ? ram : rom_at(rom);
	info->write_mem = (s->flags & LC_WRITE) ? ram : APPLE2_MEM_FLOATING;
}

void gs_01d000(running_machine *machine, offs_t, offs_t, _apple2_meminfo *info)
{
	apple2gs_state *s = get_state(machine);
	lc_other(s, (s->flags & LC_BANK2) ? 0x1c000 : 0x1d000, 0x3d000, true, 0x1d000, info);
}

void gs_01e000(running_machine *machine, offs_t, offs_t, _apple2_meminfo *info)
{
	lc_other(get_state(machine), 0x1e000, 0x3e000, true, 0x1e000, info);
}

void gs_e0d000(running_machine *machine, offs_t, offs_t, _apple2_meminfo *info)
{
	apple2gs_state *s = get_state(machine);
	// APPLE2_MEM_AUX marks these offsets apart from the bare fast RAM offsets that the callbacks
	// of banks 00 and 01 use.
	lc_other(s, APPLE2_MEM_AUX | ((s->flags & LC_BANK2) ? 0xc000 : 0xd000), 0x3d000, false, 0, info);
}

void gs_e0e000(running_machine *machine, offs_t, offs_t, _apple2_meminfo *info)
{
	lc_other(get_state(machine), APPLE2_MEM_AUX | 0xe000, 0x3e000, false, 0, info);
}

void gs_e1d000(running_machine *machine, offs_t, offs_t, _apple2_meminfo *info)
{
	apple2gs_state *s = get_state(machine);
	lc_other(s, APPLE2_MEM_AUX | ((s->flags & LC_BANK2) ? 0x1c000 : 0x1d000), 0x3d000, false, 0, info);
}

void gs_e1e000(running_machine *machine, offs_t, offs_t, _apple2_meminfo *info)
{
	lc_other(get_state(machine), APPLE2_MEM_AUX | 0x1e000, 0x3e000, false, 0, info);
}

// C000-CFFF is absent in each bank because the I/O handlers own it, and 010000-01BFFF because
// apple2gs_machine_start maps it directly. The entry with the null callback ends the table and
// must stay last.
const apple2_memmap_entry apple2gs_memmap_entries[] =
{
	{ 0x000000, 0x0001ff, gs_0000, 1 },
	{ 0x000200, 0x0003ff, gs_ram, 2 },
	{ 0x000400, 0x0007ff, gs_0400, 2 },
	{ 0x000800, 0x001fff, gs_ram, 2 },
	{ 0x002000, 0x003fff, gs_2000, 2 },
	{ 0x004000, 0x00bfff, gs_4000, 2 },
	{ 0x00d000, 0x00dfff, gs_d000, 2 },
	{ 0x00e000, 0x00ffff, gs_e000, 2 },
	{ 0x01d000, 0x01dfff, gs_01d000, 2 },
	{ 0x01e000, 0x01ffff, gs_01e000, 2 },
	{ 0xe0d000, 0xe0dfff, gs_e0d000, 2 },
	{ 0xe0e000, 0xe0ffff, gs_e0e000, 2 },
	{ 0xe1d000, 0xe1dfff, gs_e1d000, 2 },
	{ 0xe1e000, 0xe1ffff, gs_e1e000, 2 },
	{ 0, 0, nullptr, 0 }
};

/* ----- timers ----- */

TIMER_CALLBACK(clock_tick)
{
	apple2gs_state *s = get_state(machine);
	// Fires when the enable 0x04 is set and the status 0x40 is not yet set: vgcint 0x04 becomes
	// 0xc4, and later ticks do nothing until the program acknowledges through 0x32.
	if ((s->vgcint & 0x44) == 0x04)
	{
		s->vgcint |= 0xc0;
		apple2gs_add_irq(machine, IIGS_IRQ_ONESEC);
	}
}

TIMER_CALLBACK(qsecond_tick)
{
	apple2gs_state *s = get_state(machine);
	// The flag is set just when the source is enabled, and an unacknowledged one blocks further
	// interrupts from this timer.
	if ((s->inten & 0x10) && !(s->intflag & 0x10))
	{
		s->intflag |= 0x10;
		apple2gs_add_irq(machine, IIGS_IRQ_QTRSEC);
	}
}

TIMER_CALLBACK(scanline_tick)
{
	apple2gs_state *s = get_state(machine);
	const int line = param;
	// Draws up to this line before anything below can interrupt the program, so that its changes
	// affect later lines.
	video_screen_update_partial(s->screen, line);
	if ((s->newvideo & 0x80) && line >= 15 && line <= 214 && (s->vgcint & 0x02) &&
	    (s->slowmem[0x19d00 + line - 15] & 0x40))
	{
		s->vgcint |= 0xa0;
		apple2gs_add_irq(machine, IIGS_IRQ_SCAN);
	}
	if (line == 208)
	{
		if ((s->inten & 0x08) && !(s->intflag & 0x08))
		{
			s->intflag |= 0x08;
			apple2gs_add_irq(machine, IIGS_IRQ_VBL);
		}
		apple2gs_adb_poll_mouse(machine);
	}
	else if ((line & 7) == 0)
		apple2gs_adb_poll_mouse(machine);
	// The timer is one-shot and arms itself again with the next line as its parameter; 261 wraps
	// to 0. Leaving early without this step would stop scanline interrupts, blanking and mouse
	// polling.
	const int next = (line + 1) % 262;
	timer_arm_once(s->scanline_timer, video_screen_get_time_until_pos(s->screen, next, 0), next);
}

uint8_t vector_read(address_space *space, offs_t address)
{
	// Vectors are taken from bank FF, so the ROM answers even when the language card has RAM at
	// the top of bank 00: FFFC becomes FFFFFC.
	return memory_read_byte_8le(space, address | 0xff0000);
}

// Opcode and operand fetches in C000-CFFF of any bank (the core's range):
// those of banks 00, 01, E0 and E1 run from RAM under shadow bit 0x40 (00
// and 01), from the slot handlers in the slots' pages and below C071, and
// otherwise from the internal ROM, so code there never touches the soft
// switches its data reads would.
uint8_t fetch_read(address_space *space, offs_t a)
{
	// The mask ignores the lowest bank bit, so one comparison covers banks 00 and 01 and the other
	// E0 and E1: 01C600 masks to 00C000.
	if ((a & 0xfef000) != 0x00c000 && (a & 0xfef000) != 0xe0c000)
		return memory_read_byte_8le(space, a);
	apple2gs_state *s = get_state(space->machine);
	if ((s->shadow & 0x40) && (a >> 16) < 2)
		return a < s->ram_size ? s->ram[a] : 0;
	const uint32_t page = (a >> 8) & 0xf;
	// The page and slot tests must match those of io_read, or code would run from other bytes than
	// a data read shows.
	const bool handlers = page == 0 ? (a & 0xff) < 0x71 : (page < 8 && (s->sltromsel & (1 << page)));
	return handlers ? memory_read_byte_8le(space, a) : s->rom[internal_rom_offset(s, a)];
}

// Size is the width of one element in bytes, so this also registers 32-bit fields, with size 4.
void register_u8(running_machine *machine, const char *module, const char *name, void *p, uint32_t size, uint32_t count = 1)
{
	state_register_entry(machine, module, nullptr, 0, name, p, size, count, __FILE__, __LINE__);
}

} // namespace

/* ----- interrupts ----- */

void apple2gs_add_irq(running_machine *machine, uint8_t irq)
{
	apple2gs_state *s = get_state(machine);
	// Pass one source per call: if any bit of the argument is already pending, the call returns
	// and the other bits are not added.
	if (s->pending_irqs & irq)
		return;
	s->pending_irqs |= irq;
	update_irq_line(s);
}

void apple2gs_remove_irq(running_machine *machine, uint8_t irq)
{
	apple2gs_state *s = get_state(machine);
	if (!(s->pending_irqs & irq))
		return;
	s->pending_irqs &= uint8_t(~irq);
	update_irq_line(s);
}

void apple2gs_doc_irq(running_device *device, int state)
{
	if (state)
		apple2gs_add_irq(device->machine, IIGS_IRQ_DOC);
	else
		apple2gs_remove_irq(device->machine, IIGS_IRQ_DOC);
}

uint8_t apple2gs_adc_read(running_device *, offs_t)
{
	// A constant, the middle of the unsigned 8-bit range, so the input reads as silence.
	return 0x80;
}

void apple2gs_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write)
{
	apple2gs_state *s = get_state(machine);
	if (read_or_write)
	{
		if (file != nullptr)
			voxa_file_write(file, s->clock_bram, sizeof(s->clock_bram));
		return;
	}
	// Clearing first makes a missing file give all zeros and a short one leave zeros after the
	// bytes it holds.
	std::memset(s->clock_bram, 0, sizeof(s->clock_bram));
	if (file == nullptr)
		return;
	const uint32_t got = voxa_file_read(file, s->clock_bram, sizeof(s->clock_bram));
	if (got != sizeof(s->clock_bram))
		logerror("apple2gs: the battery RAM file holds %u bytes, not 256: the rest reads 0\n", unsigned(got));
}

/* ----- machine start ----- */

void apple2gs_machine_start(running_machine *machine)
{
	apple2gs_state *s = get_state(machine);
	apple2_init_common(machine);
	s->es5503 = machine_find_device(machine, "es5503");
	s->scc = machine_find_device(machine, "scc");
	s->screen = machine->primary_screen;
	g65816_set_vector_reader(s->maincpu, vector_read);
	g65816_set_fetch_reader(s->maincpu, fetch_read, 0x00f000, 0x00c000);

	s->newvideo = s->vgcint = s->langsel = s->sltromsel = 0;
	s->cyareg = 0x80;
	s->inten = s->intflag = s->shadow = s->pending_irqs = 0;
	s->mouse_x = s->mouse_y = 0;
	s->mouse_dx = s->mouse_dy = 0;
	apple2gs_adb_reset(s);
	s->clock_data = s->clock_control = s->clock_read = s->clock_reg1 = 0;
	s->clock_mode = s->clock_curtime = s->clock_curtime_interval = 0;
	s->sndglu_ctrl = 0;
	s->sndglu_addr = s->sndglu_dummy_read = 0;
	s->bordercolor = 0;

	// The slow RAM must exist before the bank pointer, the state registration and the memory-map
	// configuration below take its address.
	s->slowmem = resource_pool_alloc_array_clear<uint8_t>(machine, 0x20000, __FILE__, __LINE__);
	register_u8(machine, "APPLE2GS_SLOWMEM", "apple2gs_slowmem", s->slowmem, 1, 0x20000);

	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	// Bank 00 is left to the memory table, so direct mapping starts at 64K and is skipped for a
	// machine with no more than that.
	if (s->ram_size > 0x10000)
	{
		memory_install_bank(space, 0x010000, s->ram_size - 1, 0, 0, "bank1", "bank1");
		memory_set_bankptr(machine, "bank1", s->ram + 0x10000);
	}
	memory_install_bank(space, 0xe00000, 0xe1ffff, 0, 0, "bank2", nullptr);
	memory_set_bankptr(machine, "bank2", s->slowmem);
	// Later installs take over the addresses they share with earlier ones, so the wide range comes
	// first and the narrower display and I/O ranges follow. Reads stay on bank2, but writes need a
	// handler to keep the palette in step.
	memory_install_handler8(space, 0xe00000, 0xe1ffff, 0, 0, nullptr, nullptr, slowmem_w, "apple2gs_slowmem_w", 0);
	memory_install_handler8(space, 0xe00400, 0xe007ff, 0, 0, nullptr, nullptr, e004xx_w, "apple2gs_E004xx_w", 0);
	memory_install_handler8(space, 0xe02000, 0xe03fff, 0, 0, nullptr, nullptr, e02xxx_w, "apple2gs_E02xxx_w", 0);
	memory_install_handler8(space, 0xe10400, 0xe107ff, 0, 0, nullptr, nullptr, e104xx_w, "apple2gs_E104xx_w", 0);
	memory_install_handler8(space, 0xe12000, 0xe13fff, 0, 0, nullptr, nullptr, e12xxx_w, "apple2gs_E12xxx_w", 0);
	// The ROM is aligned to the top of the address space: 256K starts at FC0000 and 128K at
	// FE0000.
	memory_install_bank(space, 0x1000000 - s->rom_size, 0xffffff, 0, 0, "bank3", nullptr);
	memory_set_bankptr(machine, "bank3", s->rom);
	memory_install_handler8(space, 0x00c000, 0x00cfff, 0, 0, io00_r, "apple2gs_00Cxxx_r", io00_w, "apple2gs_00Cxxx_w", 0);
	memory_install_handler8(space, 0x01c000, 0x01cfff, 0, 0, io01_r, "apple2gs_01Cxxx_r", io01_w, "apple2gs_01Cxxx_w", 0);
	memory_install_handler8(space, 0xe0c000, 0xe0cfff, 0, 0, ioe0_r, "apple2gs_E0Cxxx_r", ioe0_w, "apple2gs_E0Cxxx_w", 0);
	memory_install_handler8(space, 0xe1c000, 0xe1cfff, 0, 0, ioe1_r, "apple2gs_E1Cxxx_r", ioe1_w, "apple2gs_E1Cxxx_w", 0);
	// Writes addressed straight to bank 01 need the same shadowing as those the soft switches send
	// there from bank 00.
	memory_install_handler8(space, 0x010400, 0x0107ff, 0, 0, nullptr, nullptr, aux0400_w, "apple2gs_aux0400_w", 0);
	memory_install_handler8(space, 0x012000, 0x013fff, 0, 0, nullptr, nullptr, aux2000_w, "apple2gs_aux2000_w", 0);
	memory_install_handler8(space, 0x014000, 0x019fff, 0, 0, nullptr, nullptr, aux4000_w, "apple2gs_aux4000_w", 0);

	const apple2_memmap_config config = { 4, s->slowmem, 0x20000, apple2gs_memmap_entries };
	apple2_memmap_install(machine, &config);

	if (s->ram != nullptr)
		register_u8(machine, "globals", "druxram_get_ptr((machine)->device(\"druxram\"))", s->ram, 1, s->ram_size);
	// The module and name strings identify the entries in a saved state, so renaming one breaks
	// existing states. Size and count have to match the field behind the pointer.
	const struct { const char *module, *name; void *p; uint32_t size, count; } items[] = {
		{ "NEWVIDEO", "apple2gs_newvideo", &s->newvideo, 1, 1 },
		{ "VGCINT", "apple2gs_vgcint", &s->vgcint, 1, 1 },
		{ "LANGSEL", "apple2gs_langsel", &s->langsel, 1, 1 },
		{ "SLTROMSEL", "apple2gs_sltromsel", &s->sltromsel, 1, 1 },
		{ "CYAREG", "apple2gs_cyareg", &s->cyareg, 1, 1 },
		{ "INTEN", "apple2gs_inten", &s->inten, 1, 1 },
		{ "INTFLAG", "apple2gs_intflag", &s->intflag, 1, 1 },
		{ "SHADOW", "apple2gs_shadow", &s->shadow, 1, 1 },
		{ "PENDIRQ", "apple2gs_pending_irqs", &s->pending_irqs, 1, 1 },
		{ "MX", "apple2gs_mouse_x", &s->mouse_x, 1, 1 },
		{ "MY", "apple2gs_mouse_y", &s->mouse_y, 1, 1 },
		{ "MDX", "apple2gs_mouse_dx", &s->mouse_dx, 1, 1 },
		{ "MDY", "apple2gs_mouse_dy", &s->mouse_dy, 1, 1 },
		{ "CLKDATA", "clock_data", &s->clock_data, 1, 1 },
		{ "CLKCTRL", "clock_control", &s->clock_control, 1, 1 },
		{ "CLKRD", "clock_read", &s->clock_read, 1, 1 },
		{ "CLKREG1", "clock_reg1", &s->clock_reg1, 1, 1 },
		{ "CLKCURTIME", "clock_curtime", &s->clock_curtime, 4, 1 },
		{ "CLKCURTIMEINT", "clock_curtime_interval", &s->clock_curtime_interval, 4, 1 },
		{ "CLKMODE", "clock_mode", &s->clock_mode, 4, 1 },
		{ "globals", "clock_bram", s->clock_bram, 1, 256 },
		{ "globals", "adb_memory", s->adb_memory, 1, 256 },
		{ "globals", "adb_command_bytes", s->adb_command_bytes, 1, 8 },
		{ "globals", "adb_response_bytes", s->adb_response_bytes, 1, 8 },
		{ "ADB", "adb_state", &s->adb_state, 4, 1 },
		{ "ADB", "adb_command", &s->adb_command, 1, 1 },
		{ "ADB", "adb_mode", &s->adb_mode, 1, 1 },
		{ "ADB", "adb_kmstatus", &s->adb_kmstatus, 1, 1 },
		{ "ADB", "adb_latent_result", &s->adb_latent_result, 1, 1 },
		{ "ADB", "adb_command_length", &s->adb_command_length, 4, 1 },
		{ "ADB", "adb_command_pos", &s->adb_command_pos, 4, 1 },
		{ "ADB", "adb_response_length", &s->adb_response_length, 1, 1 },
		{ "ADB", "adb_response_pos", &s->adb_response_pos, 4, 1 },
		{ "ADB", "adb_address_keyboard", &s->adb_address_keyboard, 4, 1 },
		{ "ADB", "adb_address_mouse", &s->adb_address_mouse, 4, 1 },
		{ "SNDGLUCTRL", "sndglu_ctrl", &s->sndglu_ctrl, 1, 1 },
		{ "SNDGLUADDR", "sndglu_addr", &s->sndglu_addr, 4, 1 },
		{ "SNDGLUDUMMYRD", "sndglu_dummy_read", &s->sndglu_dummy_read, 4, 1 },
	};
	for (const auto &item : items)
		register_u8(machine, item.module, item.name, item.p, item.size, item.count);
	// positions in the eight-byte command and response buffers; a 16-bit address
	state_require_range(machine, s->adb_command_pos, 0, int64_t(sizeof(s->adb_command_bytes)),
	                    "the apple2gs ADB's command position");
	state_require_range(machine, s->adb_response_pos, 0, int64_t(sizeof(s->adb_response_bytes)),
	                    "the apple2gs ADB's response position");
	// glu_data_r and glu_data_w rely on a 16-bit address, so a loaded state is held to the same
	// range.
	state_require_range(machine, s->sndglu_addr, 0, 0xffff, "the apple2gs sound GLU's address");

	timer_alloc_armed(machine, attotime_make(1, 0), nullptr, 0, clock_tick, __FILE__, __LINE__, "apple2gs_clock_tick");
	// The period is 2667 ten-thousandths of a second, or 0.2667 s.
	timer_alloc_armed(machine, attotime_make(0, 2667 * (ATTOSECONDS_PER_SECOND / 10000)), nullptr, 0, qsecond_tick, __FILE__, __LINE__,
	                  "apple2gs_qsecond_tick");
	s->scanline_timer = timer_alloc(machine, scanline_tick, nullptr, __FILE__, __LINE__, "apple2gs_scanline_tick");
	timer_state_require_param(s->scanline_timer, 0, 261, "the apple2gs scanline");
	timer_arm_once(s->scanline_timer, video_screen_get_time_until_pos(s->screen, 0, 0), 0);
	apple2_machine_reset(machine);
}

// Does nothing: the registers get their defaults in apple2gs_machine_start.
void apple2gs_machine_reset(running_machine *)
{
}
