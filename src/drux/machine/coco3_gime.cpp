// coco3_gime.cpp - the CoCo 3 graphics chip's registers, MMU, interrupts
// and timer.
#include "drux/machine/coco3_gime.h"

#include "drux/drivers/coco.h"
#include "drux/machine/coco_cart.h"
#include "drux/machine/sam6883.h"
#include "drux/video/m6847.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuexec.h"
#include "emu/machine.h"
#include "emu/machine/pia6821.h"
#include "emu/state.h"

#include <cstdio>
#include <cstring>

namespace {

// The GIME's outputs in the machine's IRQ and FIRQ line sets, beside the PIAs'.
const uint8_t GIME_LINE = 0x10;

// Indexed by MMU page. Entry 8 is the small FE00-FEFF window, which needs its own bank because it
// can map differently from the rest of page 7.
const char *const BANK_TAGS[9] = { "bank1", "bank2", "bank3", "bank4", "bank5", "bank6", "bank7", "bank8", "bank9" };
// Indexed by bit number of the enable registers. The trailing spaces let log_enables join the
// names without separators.
const char *const SOURCE_NAMES[6] = { "EI0 ", "EI1 ", "EI2 ", "VBORD ", "HBORD ", "TMR " };

// ROM pieces of blocks 0x3C-0x3F by FF90 bits 1-0
const uint8_t ROM_MAP[4][4] = { { 0, 1, 6, 7 }, { 0, 1, 6, 7 }, { 0, 1, 2, 3 }, { 4, 5, 6, 7 } };

address_space *program(running_machine *machine)
{
	return device_get_space(coco_get_state(machine)->maincpu, ADDRESS_SPACE_PROGRAM);
}

// Recomputes only the GIME's bit and keeps the PIAs' bits, so the CPU line stays asserted while
// any source in the set remains. Clearing FF90 bit 5 hides a latched interrupt without discarding
// it.
void update_irq(running_machine *machine)
{
	coco_state *s = coco_get_state(machine);
	const coco3_gime_state *g = s->gime;
	s->irq_lines = uint8_t((s->irq_lines & ~GIME_LINE) | (((g->gime_regs[0] & 0x20) && g->gime_irq) ? GIME_LINE : 0));
	cpu_queue_input_line(s->maincpu, M6809_IRQ_LINE, s->irq_lines ? ASSERT_LINE : CLEAR_LINE);
}

void update_firq(running_machine *machine)
{
	coco_state *s = coco_get_state(machine);
	const coco3_gime_state *g = s->gime;
	s->firq_lines =
		uint8_t((s->firq_lines & ~GIME_LINE) | (((g->gime_regs[0] & 0x10) && g->gime_firq) ? GIME_LINE : 0));
	cpu_queue_input_line(s->maincpu, M6809_FIRQ_LINE, s->firq_lines ? ASSERT_LINE : CLEAR_LINE);
}

// The 12-bit count takes its high four bits from register 4 and its low eight from register 5. For
// example, 01 and 00 give 256, which expires after 258 units.
void restart_timer(running_machine *machine)
{
	coco3_gime_state *g = coco3_gime(machine);
	const uint32_t count = uint32_t((g->gime_regs[4] & 0x0f) << 8) | g->gime_regs[5];
	if (count == 0)
	{
		// A zero count parks the timer, which stops the cycle that timer_proc otherwise keeps
		// going.
		timer_arm_once(g->timer, attotime_never, 0);
		return;
	}
	const attotime unit = (g->gime_regs[1] & 0x20) ? coco3_clock_period(machine) : coco3_line_period(machine);
	timer_arm_once(g->timer, attotime_multiply(unit, count + 2), 0);
}

// The timer is one-shot, so each expiry rearms it from the current registers. This is how a count
// changed in mid-period takes effect.
void timer_proc(running_machine *machine, void *, int32_t)
{
	coco3_gime_state *g = coco3_gime(machine);
	restart_timer(machine);
	if (g->timer_hook != nullptr)
		g->timer_hook(machine);
	coco3_interrupt_pulse(machine, COCO3_INT_TMR);
}

void log_enables(const char *kind, uint8_t data)
{
	const char *n[6];
	// Bit 5 goes first, so data 0x28 prints "TMR VBORD ".
	for (int bit = 5; bit >= 0; bit--)
		n[5 - bit] = (data & (1 << bit)) ? SOURCE_NAMES[bit] : "";
	logerror("CoCo3 %s: Interrupts { %s%s%s%s%s%s} enabled\n", kind, n[0], n[1], n[2], n[3], n[4], n[5]);
}

// FF40-FF5F on the cartridge (FF90 bit 2) or silently unmapped.
void map_cartridge_select(running_machine *machine)
{
	coco_state *s = coco_get_state(machine);
	address_space *space = program(machine);
	if (s->gime->gime_regs[0] & 0x04)
		memory_install_device_handler8(space, s->cartslot, 0xff40, 0xff5f, 0, 0, coco_cartridge_r, "coco_cartridge_r",
		                               coco_cartridge_w, "coco_cartridge_w", 0);
	else
		memory_unmap_range(space, 0xff40, 0xff5f, 0, 0, 1, 1, 1);
}

// Any of the low seven bits reading 0 raises EI1; bit 7 is ignored. The level stays up while that
// lasts, so a further low bit makes no new edge.
uint8_t update_keyboard(running_machine *machine)
{
	const uint8_t value = coco_update_keyboard(machine);
	coco3_interrupt_level(machine, COCO3_INT_EI1, (value & 0x7f) != 0x7f);
	return value;
}

void gime_postload(running_machine *machine, void *)
{
	coco_state *s = coco_get_state(machine);
	// rom_off is not in the saved state, so it is recovered from the SAM. This must precede the
	// rebuild, since coco3_mmu_translate reads it.
	s->gime->rom_off = uint8_t(sam_get_map_type(s->sam));
	coco3_rebuild_banks(machine, 0, 8);
	update_irq(machine);
	update_firq(machine);
}

attoseconds_t video_unit(running_machine *machine)
{
	// a quarter of the video generator's clock
	running_device *vdg = coco_get_state(machine)->mc6847;
	int rate = 60;
	if (vdg != nullptr && (static_cast<const m6847_config *>(vdg->baseconfig->inline_config)->variant & 1))
		rate = 50;
	// At 60 frames this is 1/14,332,500 second. Multiplied by 910 it gives a line rate of 15,750
	// Hz, and by 4 a timer clock of 3,583,125 Hz.
	return ATTOSECONDS_PER_SECOND / (attoseconds_t(525) * 455 * rate);
}

} // anonymous namespace

coco3_gime_state *coco3_gime(running_machine *machine)
{
	return coco_get_state(machine)->gime;
}

attotime coco3_line_period(running_machine *machine)
{
	return attotime_make(0, video_unit(machine) * 910);
}

attotime coco3_clock_period(running_machine *machine)
{
	return attotime_make(0, video_unit(machine) * 4);
}

/* ----- MMU and banks ----- */

uint32_t coco3_mmu_translate(running_machine *machine, int page, uint32_t offset)
{
	// Returns an offset into RAM, or into the combined ROM pieces when COCO3_ROM_FLAG is set.
	// Callers must test and strip the flag before using the result.
	const coco_state *s = coco_get_state(machine);
	const coco3_gime_state *g = s->gime;
	bool fixed_page = false;
	if (page == 8)
	{
		// FF90 bit 3 pins FE00-FEFF near the top of RAM whatever the MMU holds: with 512K it lands
		// at 0x7FE00.
		if (g->gime_regs[0] & 0x08)
			return ((s->ram_size - 0x200) & 0x7ffff) + offset;
		// Otherwise the window follows page 7, as 0xE000 + 0x1E00 is 0xFE00. fixed_page then keeps
		// it in RAM even where page 7 shows ROM.
		page = 7;
		offset += 0x1e00;
		fixed_page = true;
	}
	uint32_t block;
	// With the MMU off, pages 0-7 use blocks 0x38-0x3F. With it on, register 1 bit 0 picks one of
	// two sets of eight, and register 11 bits 5-4 become block bits 9-8.
	if (!(g->gime_regs[0] & 0x40))
		block = uint32_t(page) + 0x38;
	else
		block = g->mmu_regs[page + 8 * (g->gime_regs[1] & 1)] | uint32_t((g->gime_regs[11] & 0x30) << 4);
	// For example, page 6 with the MMU off is block 0x3E; with FF90 bits 1-0 at zero it selects
	// piece 6, giving offset 0xC000 plus the flag.
	if ((block & 0x3f) >= 0x3c && !fixed_page && !g->rom_off)
		return (uint32_t(ROM_MAP[g->gime_regs[0] & 3][(block & 0x3f) - 0x3c]) * 0x2000 + offset) | COCO3_ROM_FLAG;
	// The modulo mirrors blocks beyond the fitted RAM: with 128K, block 0x38 at 0x70000 wraps to
	// 0x10000.
	return (block * 0x2000 + offset) % s->ram_size;
}

void coco3_rebuild_banks(running_machine *machine, int first, int last)
{
	coco_state *s = coco_get_state(machine);
	address_space *space = program(machine);
	for (int page = first; page <= last; page++)
	{
		const offs_t start = page == 8 ? 0xfe00 : offs_t(page) * 0x2000;
		// Page 7 stops at FDFF so that it never overlaps page 8, and FF00-FFFF is left alone for
		// the I/O handlers.
		const offs_t end = page == 8 ? 0xfeff : page == 7 ? 0xfdff : start + 0x1fff;
		const uint32_t where = coco3_mmu_translate(machine, page, 0);
		if (where & COCO3_ROM_FLAG)
		{
			const uint32_t piece = (where & ~COCO3_ROM_FLAG) / 0x2000;
			// Pieces 0-3 lie in the internal ROM and 4-7 in the cartridge, so piece 6 starts at
			// cart + 0x4000.
			uint8_t *base = piece < 4 ? s->rom + piece * 0x2000 : s->cart + (piece - 4) * 0x2000;
			memory_install_bank(space, start, end, 0, 0, BANK_TAGS[page], nullptr);
			memory_unmap_range(space, start, end, 0, 0, 0, 1, 0);
			memory_set_bankptr(machine, BANK_TAGS[page], base);
		}
		else
		{
			memory_install_bank(space, start, end, 0, 0, BANK_TAGS[page], BANK_TAGS[page]);
			memory_set_bankptr(machine, BANK_TAGS[page], s->ram + where);
		}
	}
}

uint8_t coco3_mmu_r(address_space *space, offs_t offset)
{
	return coco3_gime(space->machine)->mmu_regs[offset & 15];
}

void coco3_mmu_w(address_space *space, offs_t offset, uint8_t data)
{
	coco3_gime_state *g = coco3_gime(space->machine);
	offset &= 15;
	g->mmu_regs[offset] = data;
	// A write to the inactive set is only stored; it takes effect when register 1 switches sets
	// and rebuilds everything.
	if (int(offset / 8) == (g->gime_regs[1] & 1))
	{
		const int page = int(offset & 7);
		// Page 8 may be derived from slot 7, so both must be rebuilt together.
		coco3_rebuild_banks(space->machine, page, page == 7 ? 8 : page);
	}
}

/* ----- registers ----- */

uint8_t coco3_gime_r(address_space *space, offs_t offset)
{
	coco3_gime_state *g = coco3_gime(space->machine);
	offset &= 15;
	switch (offset)
	{
		// Reading acknowledges: the latched sources are returned once, then cleared, and the CPU
		// line is re-evaluated. interrupt_line is untouched, so a source still held high does not
		// latch again until it has dropped.
		case 2:
		{
			const uint8_t v = g->gime_irq;
			if (v != 0)
			{
				g->gime_irq = 0;
				update_irq(space->machine);
			}
			return v;
		}
		case 3:
		{
			const uint8_t v = g->gime_firq;
			if (v != 0)
			{
				g->gime_firq = 0;
				update_firq(space->machine);
			}
			return v;
		}
		case 4:
		case 5: return 0x7e;
		default: return g->gime_regs[offset];
	}
}

void coco3_gime_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	coco3_gime_state *g = coco3_gime(machine);
	offset &= 15;
	// Must be sampled before the store below, which may overwrite one of the two bytes.
	const bool timer_was_zero = g->gime_regs[4] == 0 && g->gime_regs[5] == 0;
	g->gime_regs[offset] = data;
	switch (offset)
	{
		// This register holds the MMU enable, ROM layout, cartridge select and both interrupt
		// masks, so everything derived from them is refreshed.
		case 0:
			coco3_rebuild_banks(machine, 0, 8);
			map_cartridge_select(machine);
			update_irq(machine);
			update_firq(machine);
			break;
		// Bit 0 changes the active MMU set and bit 5 the timer's clock.
		case 1:
			coco3_rebuild_banks(machine, 0, 8);
			restart_timer(machine);
			break;
		case 2:
		case 3:
			log_enables(offset == 2 ? "IRQ" : "FIRQ", data);
			if (coco_get_state(machine)->cartslot != nullptr)
				cartslot_restart_q_lines(coco_get_state(machine)->cartslot);
			break;
		case 4: restart_timer(machine); break;
		case 5:
			// A low-byte write starts a stopped timer but does not disturb a running one, which
			// picks up the new value at its next expiry.
			if (timer_was_zero && data != 0)
				restart_timer(machine);
			break;
		default: break;
	}
}

/* ----- interrupts ----- */

void coco3_interrupt_level(running_machine *machine, uint8_t source, int level)
{
	coco3_gime_state *g = coco3_gime(machine);
	if (g == nullptr)
		return;
	if (!level)
	{
		g->interrupt_line &= uint8_t(~source);
		return;
	}
	if (g->interrupt_line & source)
		return;
	g->interrupt_line |= source;
	if ((g->gime_regs[0] & 0x20) && (g->gime_regs[2] & source))
	{
		g->gime_irq |= source;
		update_irq(machine);
	}
	if ((g->gime_regs[0] & 0x10) && (g->gime_regs[3] & source))
	{
		g->gime_firq |= source;
		update_firq(machine);
	}
}

// Ends with the source low so the next pulse is a fresh edge. If the source was already high,
// nothing latches and it is merely lowered.
void coco3_interrupt_pulse(running_machine *machine, uint8_t source)
{
	coco3_interrupt_level(machine, source, 1);
	coco3_interrupt_level(machine, source, 0);
}

// The cartridge line feeds both the GIME and PIA 1, as horizontal sync below feeds the GIME and
// PIA 0.
void coco3_cart_line_w(running_device *slot, int level)
{
	coco3_interrupt_level(slot->machine, COCO3_INT_EI0, level != 0);
	pia6821_cb1_w(coco_get_state(slot->machine)->pia_1, level);
}

void coco3_hs_w(running_device *device, int level)
{
	coco3_interrupt_level(device->machine, COCO3_INT_HBORD, level);
	pia6821_ca1_w(coco_get_state(device->machine)->pia_0, level);
}

/* ----- the SAM ----- */

uint8_t *coco3_sam_video_base(running_device *sam)
{
	const coco_state *s = coco_get_state(sam->machine);
	const uint8_t *r = s->gime->gime_regs;
	// Register 13 bits 7-5 supply address bits 18-16, register 11 bits 1-0 bits 20-19, and
	// register 14 bits 5-0 bits 8-3. Register 13 at 0xE0 alone gives 0x70000, before wrapping to
	// the RAM size.
	const uint32_t address = (uint32_t(r[13] & 0xe0) << 11) | (uint32_t(r[11] & 3) << 19) | (uint32_t(r[14] & 0x3f) << 3);
	return s->ram + address % s->ram_size;
}

void coco3_sam_map_type(running_device *sam, int type)
{
	coco3_gime_state *g = coco3_gime(sam->machine);
	// Tolerates a call made before coco3_gime_start has allocated the state.
	if (g == nullptr)
		return;
	g->rom_off = uint8_t(type != 0);
	coco3_rebuild_banks(sam->machine, 4, 8);
}

/* ----- start and reset ----- */

void coco3_gime_start(running_machine *machine)
{
	coco_state *s = coco_get_state(machine);
	s->gime = resource_pool_alloc_clear<coco3_gime_state>(machine, __FILE__, __LINE__);
	coco3_gime_state *g = s->gime;
	// Replaces the driver's keyboard hook with the wrapper above, which adds EI1 to the ordinary
	// scan.
	s->update_keyboard = update_keyboard;
	const char *file = __FILE__;
	g->timer = timer_alloc(machine, timer_proc, nullptr, file, __LINE__, "coco3_timer_proc");
	state_register_entry(machine, "globals", nullptr, 0, "coco3_gimereg", g->gime_regs, 1, 16, file, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "coco3_mmu", g->mmu_regs, 1, 16, file, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "coco3_interupt_line", &g->interrupt_line, 1, 1, file,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "gime_irq", &g->gime_irq, 1, 1, file, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "gime_firq", &g->gime_firq, 1, 1, file, __LINE__);
	state_register_postload_callback(machine, gime_postload, nullptr);
}

void coco3_machine_reset(running_machine *machine)
{
	coco3_gime_state *g = coco3_gime(machine);
	g->rom_off = 0;
	g->gime_irq = g->gime_firq = 0;
	// Both sets start as blocks 0x38-0x3F, matching the layout used with the MMU off, so switching
	// it on unchanged moves nothing.
	for (int i = 0; i < 16; i++)
		g->mmu_regs[i] = uint8_t(0x38 + (i & 7));
	// Clears registers 0-7 only; 8-15 keep their contents. It has to come before the rebuild and
	// line updates, which read register 0.
	std::memset(g->gime_regs, 0, 8);
	coco3_rebuild_banks(machine, 0, 8);
	update_irq(machine);
	update_firq(machine);
}
