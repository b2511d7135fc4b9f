// pc8801.cpp - the PC-8801 machine: the I/O ports of the main CPU, the
// interrupt controller and its sources, the floppy sub-system link, the
// main CPU's banked memory with its extension memory, start and reset.
#include "drux/machine/pc8801.h"

#include "drux/devices/flopdrv.h"
#include "drux/drivers/pc8801.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/upd765.h"
#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/upd1990a.h"
#include "emu/sound/beep.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Keeps the machine's port latches in one pc88_state and turns them into what the main CPU sees.
// Ports that affect banking store their bits and then call pc88_remap, which works the map out
// again from the whole state instead of patching it. Interrupt sources pass through
// raise_interrupt, which filters by mask and records a pending level; the acknowledge callback
// later takes the highest one and clears it. Machine start has to run before reset, because it
// looks up the devices and allocates the extension memory that reset divides into banks.
constexpr uint32_t EXT_MEMORY_SIZE = 0x8a0000;
// One bank, as large as the CPU window 0x0000-0x7FFF. The largest layout uses 256 of them,
// 0x800000 bytes, which fits in EXT_MEMORY_SIZE.
constexpr uint32_t EXT_AREA = 0x8000;

pc88_state *state_of(address_space *space) { return pc88_get_state(space->machine); }
pc88_state *state_of(running_device *device) { return pc88_get_state(device->machine); }

/* ----- interrupts ----- */

// Highest pending level among 1-7; -1 with none of them set.
int highest_pending(int pending)
{
	for (int l = 7; l >= 1; l--)
		if (pending & (1 << l))
			return l;
	return -1;
}

// Requests the IRQ when the highest pending level lies below int_level: with level 4 pending,
// int_level must be 5 or more, and int_level 0 blocks every level. It runs after a source is
// recorded and after int_level is written, so a level that was held back gets another chance.
void check_interrupt(pc88_state *s)
{
	int l = highest_pending(s->int_pending);
	if (l < 0)
	{
		// highest_pending gives -1 both for nothing pending and for level 0 alone, so bit 0 is
		// tested here to tell them apart.
		if (!(s->int_pending & 1))
			return;
		l = 0;
	}
	if (s->int_level > l)
		cpu_queue_input_line(s->maincpu, INPUT_LINE_IRQ0, HOLD_LINE);
}

// A source whose mask bit is clear is lost.
void raise_interrupt(pc88_state *s, int level)
{
	if (!(s->int_mask & (1 << level)))
		return;
	// Recorded even when int_level holds it back; a later write of the interrupt level can then
	// still deliver it.
	s->int_pending |= 1 << level;
	check_interrupt(s);
}

// Called when the CPU accepts the IRQ: clears the highest pending level and returns twice its
// number as the vector offset. With pending 0x14 (levels 4 and 2) it returns 8 and leaves 0x04,
// which the next check_interrupt call looks at.
int32_t pc8801_irq_ack(running_device *device, int32_t)
{
	pc88_state *s = state_of(device);
	int l = highest_pending(s->int_pending);
	if (l < 0)
		l = 0;
	s->int_pending &= ~(1 << l);
	return l * 2;
}

void pc8801_timer_interrupt(running_machine *machine, void *, int32_t) { raise_interrupt(pc88_get_state(machine), 2); }

// Second half of the TC pulse: pc8801fd_upd765_tc raises the line and arms the timer that lands
// here to drop it.
void pc8801fd_upd765_tc_to_zero(running_machine *machine, void *, int32_t)
{
	upd765_tc_w(pc88_get_state(machine)->upd765, 0);
}

/* ----- extension memory ----- */

struct extmem_decode_result
{
	// Null means that no extension bank is selected for that direction.
	uint8_t *read = nullptr;
	uint8_t *write = nullptr;
	// What the two ports read back: index 0 for port 0xe2, index 1 for port 0xe3. 0xff stays where
	// nothing answers.
	uint8_t readback[2] = { 0xff, 0xff };
};

// Works out the selected banks and the port readback from the latches without changing the state,
// so pc88_remap and pc88_extmem_r can both call it and agree. pc88_extmem_reset fills either
// ext_table or ext_card, never both, so a given setup uses one of the two halves below.
extmem_decode_result pc88_extmem_decode(const pc88_state *s)
{
	extmem_decode_result r;
	const uint8_t control = s->ext_control;
	const uint8_t bank = s->ext_bank;
	bool set0 = false, set1 = false;

	if (uint8_t *area = s->ext_table[bank])
	{
		if (control & 0x01)
			r.read = area;
		if (control & 0x10)
			r.write = area;
		// The enable bits read back inverted: control 0x01 (read on, write off) returns 0x10.
		r.readback[0] = uint8_t(~control & 0x11);
		// A mirrored bank reports its lowest number. With four 02N areas, bank 0x13 shows the same
		// area as bank 3 and reads back 0x03; a bank that is not a mirror reads back its full
		// number.
		r.readback[1] = (area == s->ext_table[bank & 0x0f]) ? uint8_t(bank & 0x0f) : bank;
		set0 = set1 = true;
	}

	for (int i = 0; i < 4; i++)
	{
		uint8_t *card = s->ext_card[i];
		if (card == nullptr)
			continue;
		// For cards, control bits 0-3 enable reads from cards 0-3 and bits 4-7 enable writes to
		// them. If several are enabled, the lowest card wins and the others are only logged.
		if (control & (1 << i))
		{
			if (r.read != nullptr)
				logerror("read multiple bank of extension memory.\n");
			else
				r.read = card;
			if (set0)
				logerror("conflict input value of port %.2x.\n", 0xe2);
			else
			{
				// Card 2 enabled for reading gives 0xf4.
				r.readback[0] = uint8_t(0xf0 | (1 << i));
				set0 = true;
			}
			if (set1)
				logerror("conflict input value of port %.2x.\n", 0xe3);
		}
		if (control & (0x10 << i))
		{
			if (r.write != nullptr)
				logerror("write multiple bank of extension memory.\n");
			else
				r.write = card;
		}
	}
	return r;
}

// Builds the bank table of "MEM" 4-13: B 02N areas mirrored by the low four
// bank bits, then A PIO areas placed by whether 02N boards are present.
void build_bank_table(pc88_state *s, int a, int b, int c)
{
	// The pointer runs on through both loops, so the PIO areas follow the 02N areas in memory and
	// none overlap.
	uint8_t *area = s->ext_memory.get();
	// With b = 4, area 1 appears at entries 0x01, 0x11 and so on up to 0xf1.
	for (int i = 0; i < b; i++, area += EXT_AREA)
		for (int j = i; j < 256; j += 16)
			s->ext_table[j] = area;
	for (int n = 0; n < a; n++, area += EXT_AREA)
	{
		// With 02N boards present, PIO areas go only to entries whose low digit is 8-F, clear of
		// the 02N mirrors: n = 9 gives 0x19. Without them the bits of n are rearranged, bits 3-4
		// moving to 4-5 and bit 5 to 3, so n = 8 gives 0x10 and n = 0x20 gives 0x08. Both forms
		// give each n its own entry.
		int entry = c ? ((n & 7) | 8 | ((n & 0x78) << 1)) : ((n & 0xc7) | ((n & 0x18) << 1) | ((n & 0x20) >> 2));
		s->ext_table[entry] = area;
	}
}

void pc88_extmem_reset(running_machine *machine)
{
	// Row MEM - 4 holds the number of PIO areas, the number of 02N areas and the number of 02N
	// boards. The last is only tested for being nonzero.
	static const uint16_t layout[10][3] = {
		{ 0, 4, 1 }, { 0, 8, 2 }, { 0, 16, 4 }, { 32, 0, 0 }, { 64, 0, 0 },
		{ 128, 0, 0 }, { 256, 0, 0 }, { 32, 4, 1 }, { 64, 4, 1 }, { 128, 4, 1 },
	};
	pc88_state *s = pc88_get_state(machine);
	const int mem = int(input_port_read(machine, "MEM") & 0x1f);
	// An unchanged setting keeps the contents of the extension memory across a reset. Machine
	// start stores -1, which the masked port value can't equal, so the first reset always builds
	// the tables.
	if (mem == s->mem_in_force)
		return;
	s->mem_in_force = mem;
	std::memset(s->ext_memory.get(), 0, EXT_MEMORY_SIZE);
	std::fill(std::begin(s->ext_card), std::end(s->ext_card), nullptr);
	std::fill(std::begin(s->ext_table), std::end(s->ext_table), nullptr);

	// MEM 0 and illegal values leave cards and table empty, which means no extension memory.
	if (mem > 13)
		logerror("pc8801 : illegal extension memory mode.\n");
	else if (mem >= 1 && mem <= 3)
	{
		// MEM 1, 2 and 3 stand for 1, 2 and 4 cards.
		const int cards = (mem == 3) ? 4 : mem;
		for (int i = 0; i < cards; i++)
			s->ext_card[i] = s->ext_memory.get() + i * EXT_AREA;
	}
	else if (mem >= 4)
	{
		const uint16_t *l = layout[mem - 4];
		build_bank_table(s, l[0], l[1], l[2]);
	}
}

/* ----- memory windows ----- */

void pc8801_writemem1(address_space *space, offs_t offset, uint8_t data) { state_of(space)->ram[offset] = data; }

void pc8801_writemem2(address_space *space, offs_t offset, uint8_t data)
{
	// The offset counts from the start of the window at 0x6000, so the base is added back.
	state_of(space)->ram[0x6000 + offset] = data;
}

uint8_t pc8801_read_textwindow(address_space *space, offs_t offset)
{
	const pc88_state *s = state_of(space);
	// The 1 KB window starts at text_window * 0x100 and wraps at 64 KB: window 0xff with offset
	// 0x3ff reaches RAM 0x02ff.
	return s->ram[((s->text_window << 8) + offset) & 0xffff];
}

void pc8801_write_textwindow(address_space *space, offs_t offset, uint8_t data)
{
	pc88_state *s = state_of(space);
	s->ram[((s->text_window << 8) + offset) & 0xffff] = data;
}

/* ----- reset ----- */

void pc88_decode_cfg(running_machine *machine, pc88_state *s)
{
	// Bits 0-1 choose the BASIC mode and bit 2 the speed; bit 3, the clock, is only reported in
	// the log here.
	const uint32_t cfg = input_port_read(machine, "CFG");
	const int speed = (cfg >> 2) & 1;
	const char *name;
	s->v2_mode = 0;
	switch (cfg & 3)
	{
		case 1:
			s->v2_mode = 1;
			// V2 always runs at high speed, whatever bit 2 says.
			s->high_speed = 1;
			name = "N88-BASIC(V2)";
			break;
		case 3:
			s->high_speed = speed;
			name = speed ? "N88-BASIC(V1-H)" : "N88-BASIC(V1-S)";
			break;
		default:
			s->high_speed = speed;
			name = speed ? "N-BASIC(H)" : "N-BASIC(S)";
			break;
	}
	logerror("%s%s", name, (cfg & 8) ? ", 8MHz\n" : ", 4MHz\n");
}

void pc88_common_reset(running_machine *machine, int sr_mode)
{
	pc88_state *s = pc88_get_state(machine);
	s->beep = machine_find_device(machine, "beep");
	pc88_decode_cfg(machine, s);

	s->ram64 = s->nbasic = 0;
	s->hiram_on = 0;
	s->rom_select = 0;
	s->ext_rom = 0;
	s->port71 = 0xff;
	s->port32 = 0x80;
	s->rom = memory_region_base(machine, "maincpu");
	std::memset(s->ram, 0, sizeof(s->ram));
	std::memset(s->hiram, 0, sizeof(s->hiram));
	std::memset(s->video.gvram, 0, sizeof(s->video.gvram));
	// With control at 0 no extension bank is enabled, so the remap that follows selects the main
	// ROM.
	s->ext_control = s->ext_bank = 0;
	pc88_remap(machine);

	pc8801_video_reset(machine, sr_mode);
	s->sr_mode = sr_mode;

	pc88_extmem_reset(machine);
	// Done again because pc88_extmem_reset may have replaced the bank tables that the map is
	// decoded from.
	pc88_remap(machine);

	s->floppy_enabled = (input_port_read(machine, "DSW2") >> 7) & 1;
	// Both branches use the same suspend reason bit, so a changed switch takes effect at the next
	// reset and other reasons for holding the sub CPU are left alone.
	if (s->floppy_enabled)
		cpu_clear_suspend_reasons(s->subcpu, 0x10);
	else
		cpu_add_suspend_reasons(s->subcpu, 0x10, 1);
	cpu_configure_line_vector(s->subcpu, INPUT_LINE_IRQ0, 0);
	// both motors on (the line is active low) and both drives ready
	for (int i = 0; i < 2; i++)
	{
		running_device *drive = floppy_get_device(machine, i);
		floppy_drive_set_motor_line(drive, 0);
		floppy_drive_set_ready_state(drive, 1, 0);
	}

	// Nothing is delivered until the program writes an interrupt level, and the mask starts with
	// levels 0-2 off, as after a mask write of 0.
	s->int_level = 0;
	s->int_mask = 0xf8;
	s->int_pending = 0;
	cpu_set_irq_ack_callback(s->maincpu, pc8801_irq_ack);

	beep_set_state(s->beep, 0);
	beep_set_frequency(s->beep, 2400);
	s->sound_int_enabled = 0;
	s->sound_int_requested = 0;
}

} // anonymous namespace

/* ----- memory map ----- */

void pc88_remap(running_machine *machine)
{
	pc88_state *s = pc88_get_state(machine);
	address_space *program = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	extmem_decode_result ext = pc88_extmem_decode(s);
	if (ext.write != nullptr && ext.read == nullptr)
	{
		// Reads and writes share the bank pointers, so a write-only selection is made readable
		// too.
		logerror("set write only mode to extension memory (treat as R/W mode).\n");
		ext.read = ext.write;
	}

	// Order of precedence for 0x0000-0x7FFF: extension memory, then 64 KB RAM mode, then ROM. Only
	// the write side is installed here; the read handler is passed as null, and reads are steered
	// by moving the bank pointers.
	if (ext.read != nullptr)
	{
		memory_set_bankptr(machine, "bank1", ext.read);
		memory_set_bankptr(machine, "bank2", ext.read + 0x6000);
		if (ext.write != nullptr)
		{
			memory_install_bank(program, 0x0000, 0x5fff, 0, 0, nullptr, "bank1");
			memory_install_bank(program, 0x6000, 0x7fff, 0, 0, nullptr, "bank2");
			if (ext.write != ext.read)
				logerror("differnt between read and write bank of extension memory.\n");
		}
		else
			memory_unmap_range(program, 0x0000, 0x7fff, 0, 0, 0, 1, 1);
	}
	else if (s->ram64)
	{
		memory_install_bank(program, 0x0000, 0x5fff, 0, 0, nullptr, "bank1");
		memory_install_bank(program, 0x6000, 0x7fff, 0, 0, nullptr, "bank2");
		memory_set_bankptr(machine, "bank1", s->ram);
		memory_set_bankptr(machine, "bank2", s->ram + 0x6000);
	}
	else
	{
		// ROM mode: writes reach the RAM beneath
		memory_install_handler8(program, 0x0000, 0x5fff, 0, 0, nullptr, nullptr, pc8801_writemem1,
		                        "pc8801_writemem1", 0);
		memory_install_handler8(program, 0x6000, 0x7fff, 0, 0, nullptr, nullptr, pc8801_writemem2,
		                        "pc8801_writemem2", 0);
		if (s->nbasic)
		{
			memory_set_bankptr(machine, "bank1", s->rom);
			memory_set_bankptr(machine, "bank2", s->rom + 0x6000);
		}
		else
		{
			memory_set_bankptr(machine, "bank1", s->rom + 0x8000);
			// Only slot 1 pages the extension ROM in, 8 KB at a time: ext_rom 3 starts at 0x16000.
			// Any other slot shows the main ROM at 0xe000.
			memory_set_bankptr(machine, "bank2",
			                   s->rom + (s->rom_select == 1 ? 0x10000 + s->ext_rom * 0x2000 : 0xe000));
		}
	}

	// The text window exists only when both the RAM and the N-BASIC bits are off. This doesn't
	// depend on the extension memory, which ends at 0x7FFF.
	if (s->ram64 || s->nbasic)
	{
		memory_install_bank(program, 0x8000, 0x83ff, 0, 0, "bank3", "bank3");
		memory_set_bankptr(machine, "bank3", s->ram + 0x8000);
	}
	else
		memory_install_handler8(program, 0x8000, 0x83ff, 0, 0, pc8801_read_textwindow, "pc8801_read_textwindow",
		                        pc8801_write_textwindow, "pc8801_write_textwindow", 0);

	memory_set_bankptr(machine, "bank4", s->ram + 0x8400);

	// When graphics RAM takes the top 16 KB there is nothing more to map. Otherwise the RAM banks
	// are installed afresh, since an earlier selection may have put something else there.
	if (pc88_gvram_map(machine))
		return;
	memory_install_bank(program, 0xc000, 0xefff, 0, 0, "bank5", "bank5");
	memory_install_bank(program, 0xf000, 0xffff, 0, 0, "bank6", "bank6");
	memory_set_bankptr(machine, "bank5", s->ram + 0xc000);
	// hiram replaces just the top 4 KB; bank5 stays in main RAM.
	memory_set_bankptr(machine, "bank6", s->hiram_on ? s->hiram : s->ram + 0xf000);
}

uint8_t pc88_extmem_r(address_space *space, offs_t offset)
{
	return pc88_extmem_decode(state_of(space)).readback[offset & 1];
}

void pc88_extmem_w(address_space *space, offs_t offset, uint8_t data)
{
	pc88_state *s = state_of(space);
	if (offset & 1)
		s->ext_bank = data;
	else
		s->ext_control = data;
	// Remapped at once, so that the CPU's next access already sees the new bank.
	pc88_remap(space->machine);
}

/* ----- DMA register set: three channels ----- */

uint8_t pc88_dmac_r(address_space *space, offs_t offset)
{
	// Even offsets are addresses and odd ones counts, with offset >> 1 as the channel. The 16-bit
	// registers pass through in two halves, low byte first, and one flip-flop shared by all
	// channels and by reads and writes tells which half is next. Reading the status leaves it
	// alone.
	pc88_video_state &v = state_of(space)->video;
	if (offset == 8)
		return v.dma_status;
	if (offset > 5) // no fourth channel
		return 0;
	const uint16_t value = (offset & 1) ? v.dma_count[offset >> 1] : v.dma_address[offset >> 1];
	const uint8_t byte = v.dma_flipflop ? uint8_t(value >> 8) : uint8_t(value);
	v.dma_flipflop ^= 1;
	return byte;
}

void pc88_dmac_w(address_space *space, offs_t offset, uint8_t data)
{
	pc88_video_state &v = state_of(space)->video;
	if (offset == 8)
	{
		v.dma_mode = data;
		// Puts the flip-flop back to the low byte, so writing the mode first gives a known start:
		// 0x34 and then 0x12 at offset 2 make dma_address[1] 0x1234.
		v.dma_flipflop = 0;
		return;
	}
	if (offset > 5)
		return;
	uint16_t &value = (offset & 1) ? v.dma_count[offset >> 1] : v.dma_address[offset >> 1];
	value = v.dma_flipflop ? uint16_t((value & 0x00ff) | (data << 8)) : uint16_t((value & 0xff00) | data);
	v.dma_flipflop ^= 1;
}

/* ----- start and reset ----- */

void pc8801_machine_start(running_machine *machine)
{
	pc88_state *s = pc88_get_state(machine);
	s->upd765 = machine_find_device(machine, "upd765");
	s->upd1990a = machine_find_device(machine, "upd1990a");
	s->cassette = machine_find_device(machine, "cassette");
	s->centronics = machine_find_device(machine, "centronics");
	s->maincpu = machine_find_device(machine, "maincpu");
	s->subcpu = machine_find_device(machine, "sub");
	s->ppi_main = machine_find_device(machine, "ppi8255_0");
	s->ppi_sub = machine_find_device(machine, "ppi8255_1");

	upd1990a_cs_w(s->upd1990a, 1);
	upd1990a_oe_w(s->upd1990a, 1);

	// 1666666666666666 attoseconds is 1/600 s, so the timer tries to raise level 2 about 600 times
	// a second; it has no effect while that level is masked.
	const attotime period = attotime_make(0, 1666666666666666LL);
	emu_timer *tick = timer_alloc_armed(machine, period, nullptr, 0, pc8801_timer_interrupt, __FILE__, __LINE__,
	                                    "pc8801_timer_interrupt");
	timer_set_shortest_period(tick, period);
	s->tc_timer = timer_alloc(machine, pc8801fd_upd765_tc_to_zero, nullptr, __FILE__, __LINE__,
	                          "pc8801fd_upd765_tc_to_zero");

	s->ext_memory.reset(new uint8_t[EXT_MEMORY_SIZE]());
	s->mem_in_force = -1;
}

void pc8801sr_machine_start(running_machine *machine) { pc8801_machine_start(machine); }

void pc8801_machine_reset(running_machine *machine) { pc88_common_reset(machine, 0); }

void pc8801sr_machine_reset(running_machine *machine) { pc88_common_reset(machine, 1); }

/* ----- interrupt sources and ports ----- */

void pc8801_vrtc_irq(running_device *device) { raise_interrupt(state_of(device), 1); }

void pc8801_sound_irq(running_device *device, int level)
{
	pc88_state *s = state_of(device);
	// Kept even while the source is disabled, because pc88sr_outport_32 raises level 4 itself if
	// it enables the source with the request still standing. A falling level doesn't withdraw a
	// level 4 that is already pending.
	s->sound_int_requested = level;
	if (level && s->sound_int_enabled)
		raise_interrupt(s, 4);
}

void pc8801_write_interrupt_level(address_space *space, offs_t, uint8_t data)
{
	pc88_state *s = state_of(space);
	// Values of 8 and above let every level through.
	s->int_level = data & 0x0f;
	check_interrupt(s);
}

// Bit 0 enables level 2, bit 1 level 1, bit 2 level 0; 3-7 always on.
void pc8801_write_interrupt_mask(address_space *space, offs_t, uint8_t data)
{
	// Bits 0 and 2 trade places: data 0x01 gives mask 0xfc. Levels already pending are not dropped
	// when their mask bit is cleared.
	state_of(space)->int_mask = 0xf8 | (data & 0x02) | ((data & 0x01) << 2) | ((data & 0x04) >> 2);
}

void pc88_rtc_w(address_space *space, offs_t, uint8_t data)
{
	pc88_state *s = state_of(space);
	// One port serves two devices: the low four bits set up the clock chip's command and data
	// lines, while the printer gets the whole byte. Strobe and clock for the chip, and the
	// printer's strobe, come from pc88sr_outport_40, so this port is written first.
	upd1990a_c0_w(s->upd1990a, data & 1);
	upd1990a_c1_w(s->upd1990a, (data >> 1) & 1);
	upd1990a_c2_w(s->upd1990a, (data >> 2) & 1);
	upd1990a_data_in_w(s->upd1990a, (data >> 3) & 1);
	centronics_data_w(s->centronics, 0, data);
}

void pc88sr_outport_30(address_space *space, offs_t, uint8_t data)
{
	state_of(space)->video.text_width = (data & 1) ? 80 : 40;
}

uint8_t pc88sr_inport_31(address_space *space, offs_t)
{
	const pc88_state *s = state_of(space);
	const uint32_t dsw2 = input_port_read(space->machine, "DSW2");
	// DSW2 bits 0-4 move up to bits 1-5, and bit 7 is set when V2 is not in use. DSW2 0x11 in V2
	// mode at high speed reads 0x62.
	return uint8_t(((dsw2 << 1) & 0x3e) | (s->high_speed << 6) | ((s->v2_mode ^ 1) << 7));
}

void pc88sr_outport_31(address_space *space, offs_t, uint8_t data)
{
	pc88_state *s = state_of(space);
	s->ram64 = (data >> 1) & 1;
	s->nbasic = (data >> 2) & 1;
	pc88_remap(space->machine);
	pc88_set_graphics_mode(space->machine, data);
}

uint8_t pc88sr_inport_32(address_space *space, offs_t) { return state_of(space)->port32; }

void pc88sr_outport_32(address_space *space, offs_t, uint8_t data)
{
	pc88_state *s = state_of(space);
	// Active low: a clear bit 4 switches hiram in, just as a clear bit 7 enables the sound
	// interrupt.
	s->hiram_on = !(data & 0x10);
	s->ext_rom = data & 3;
	s->port32 = data;
	s->sound_int_enabled = !(data & 0x80);
	if (s->sound_int_requested && s->sound_int_enabled)
		raise_interrupt(s, 4);
	pc88_set_access_modes(space->machine, data);
	pc88_remap(space->machine);
}

uint8_t pc88sr_inport_40(address_space *space, offs_t)
{
	const pc88_state *s = state_of(space);
	running_device *screen = machine_find_device(space->machine, "screen");
	// The two bits flipped with ^ 1 read 0 when the feature is there: bit 1 for SR mode and bit 3
	// for the floppy sub-system.
	return uint8_t(centronics_busy_r(s->centronics) | ((s->sr_mode ^ 1) << 1) | ((s->floppy_enabled ^ 1) << 3) |
	               (upd1990a_data_out_r(s->upd1990a) << 4) | (video_screen_get_vblank(screen) ? 0x20 : 0) | 0xc0);
}

void pc88sr_outport_40(address_space *space, offs_t, uint8_t data)
{
	pc88_state *s = state_of(space);
	centronics_strobe_w(s->centronics, data & 1);
	upd1990a_stb_w(s->upd1990a, (data >> 1) & 1);
	upd1990a_clk_w(s->upd1990a, (data >> 2) & 1);

	// Bit 7 counts only with DSW1 bit 6 set; otherwise the default case below can't be reached.
	const uint8_t v = (input_port_read(space->machine, "DSW1") & 0x40) ? data : uint8_t(data & 0x7f);
	switch (v & 0xa0)
	{
		case 0x00:
			beep_set_state(s->beep, 0);
			break;
		case 0x20:
			beep_set_frequency(s->beep, 2400);
			beep_set_state(s->beep, 1);
			break;
		default:
			beep_set_frequency(s->beep, 0);
			beep_set_state(s->beep, 1);
			break;
	}
}

uint8_t pc8801_inport_70(address_space *space, offs_t) { return uint8_t(state_of(space)->text_window); }

void pc8801_outport_70(address_space *space, offs_t, uint8_t data)
{
	state_of(space)->text_window = data;
	pc88_remap(space->machine);
}

void pc8801_outport_78(address_space *space, offs_t, uint8_t)
{
	pc88_state *s = state_of(space);
	// The written value is ignored; each write moves the window on by 256 bytes, and after 0xff it
	// returns to 0.
	s->text_window = (s->text_window + 1) & 0xff;
	pc88_remap(space->machine);
}

uint8_t pc88sr_inport_71(address_space *space, offs_t) { return state_of(space)->port71; }

// 0xFF the main ROM; one clear bit n selects extension slot n + 1.
void pc88sr_outport_71(address_space *space, offs_t, uint8_t data)
{
	pc88_state *s = state_of(space);
	int select = -1;
	// 0xfd selects slot 2. A value with several clear bits, such as 0xfc, matches nothing and
	// falls back to the main ROM.
	if (data == 0xff)
		select = 0;
	else
		for (int n = 0; n < 8; n++)
			if (data == uint8_t(~(1 << n)))
				select = n + 1;
	if (select < 0)
	{
		logerror("pc8801 : write illegal data 0x%.2x to port 0x71, select main rom.\n", data);
		select = 0;
	}
	s->rom_select = select;
	// The byte is kept as written, so an illegal value still reads back unchanged.
	s->port71 = data;
	pc88_remap(space->machine);
}

/* ----- kanji ROMs ----- */

namespace {

uint8_t kanji_byte(running_machine *machine, const char *region, uint16_t address, offs_t offset)
{
	const uint8_t *rom = memory_region_base(machine, region);
	// The address counts 16-bit words, and offset 0 returns the odd byte: address 0x0100 reads ROM
	// byte 0x201 at offset 0 and 0x200 at offset 1.
	const uint32_t at = address * 2u + (offset == 0 ? 1 : 0);
	// A missing region or an address past its end reads as 0xff.
	if (rom == nullptr || at >= memory_region_size(machine, region))
		return 0xff;
	return rom[at];
}

// Offset 0 sets the low byte and offset 1 the high byte, each keeping the other half; other
// offsets are ignored.
void kanji_address_w(uint16_t &address, offs_t offset, uint8_t data)
{
	if (offset == 0)
		address = uint16_t((address & 0xff00) | data);
	else if (offset == 1)
		address = uint16_t((address & 0x00ff) | (data << 8));
}

} // anonymous namespace

uint8_t pc88_kanji_r(address_space *space, offs_t offset)
{
	return kanji_byte(space->machine, "gfx1", state_of(space)->kanji_address, offset);
}

void pc88_kanji_w(address_space *space, offs_t offset, uint8_t data)
{
	kanji_address_w(state_of(space)->kanji_address, offset, data);
}

uint8_t pc88_kanji2_r(address_space *space, offs_t offset)
{
	return kanji_byte(space->machine, "kanji2", state_of(space)->kanji2_address, offset);
}

void pc88_kanji2_w(address_space *space, offs_t offset, uint8_t data)
{
	kanji_address_w(state_of(space)->kanji2_address, offset, data);
}

/* ----- floppy sub-system link ----- */

void pc8801_main_pc_w(running_device *device, offs_t, uint8_t data) { state_of(device)->main_to_sub = data; }

// The two port Cs are crossed over: the upper four bits written on one side arrive as the lower
// four on the other, so 0xa0 from the sub side reads as 0x0a here.
uint8_t pc8801_main_pc_r(running_device *device, offs_t) { return state_of(device)->sub_to_main >> 4; }

void pc8801_sub_pc_w(running_device *device, offs_t, uint8_t data) { state_of(device)->sub_to_main = data; }

uint8_t pc8801_sub_pc_r(running_device *device, offs_t) { return state_of(device)->main_to_sub >> 4; }

uint8_t pc8801_ppi0_pb_r(running_device *device, offs_t) { return i8255a_pb_r(state_of(device)->ppi_main); }

uint8_t pc8801_ppi1_pb_r(running_device *device, offs_t) { return i8255a_pb_r(state_of(device)->ppi_sub); }

uint8_t pc8801_ym_port_r(running_device *, offs_t) { return 0xff; }

// A rising TC ends the running transfer.
uint8_t pc8801fd_upd765_tc(address_space *space, offs_t)
{
	pc88_state *s = state_of(space);
	upd765_tc_w(s->upd765, 1);
	// The line drops in a timer callback with zero delay, not in this handler. The read itself is
	// the trigger, and its value is always 0.
	timer_arm_once(s->tc_timer, attotime_zero, 0);
	return 0;
}
