// concept.cpp - the Corvus Concept's machine: the I/O page and its slots,
// the keyboard FIFO, the interrupt levels, the clock access and the
// floppy card; slot 2 holds the Corvus hard-disk controller.
#include "drux/drivers/concept.h"

#include "drux/devices/flopdrv.h"
#include "drux/machine/corvushd.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/mm58274c.h"
#include "emu/machine/via6522.h"

#include <cstring>

// Decodes 16-bit accesses to the machine's I/O page and passes them to the expansion cards, the
// clock, the keyboard FIFO and the VIA, with all state shared through concept_state.
// concept_machine_start must run first, because it empties the slots and installs the card
// handlers that concept_io_r and concept_io_w call. concept_interrupt samples the key ports and
// queues codes on level 6, and reads of the I/O page drain them. The VIA uses level 5, and
// concept_set_interrupt merges both into the one level the CPU sees. The floppy controller's lines
// raise no level and only set bits in a status byte.
concept_globals concept_state;

namespace {

// These index expansion_slots, which counts from 0, while the page decode counts slots from 1. The
// card at index 1 therefore answers register offsets 0x20-0x2f and ROM offsets 0x200-0x2ff.
constexpr int HDC_SLOT = 1, FDC_SLOT = 2;   // slots 2 and 3

running_device *device(running_machine *machine, const char *tag) { return machine_find_device(machine, tag); }

/* ----- slot 2: the Corvus hard-disk controller ----- */

uint8_t concept_hdc_reg_r(address_space *space, int reg)
{
	switch (reg)
	{
		case 0: return corvus_hdc_data_r(space, 0);
		case 1: return corvus_hdc_status_r(space, 0);
		default: return 0;
	}
}

void concept_hdc_reg_w(address_space *space, int reg, uint8_t data)
{
	// Only the data register takes writes; a write to the status register or beyond is dropped.
	if (reg == 0)
		corvus_hdc_data_w(space, 0, data);
}

uint8_t concept_hdc_rom_r(address_space *, int offset)
{
	static const uint8_t rom[8] = { 0xa9, 0x20, 0xa9, 0x00, 0xa9, 0x03, 0xa9, 0x3c };
	// The page decode can ask for offsets up to 0xff, so reads past the table give 0.
	return offset < 8 ? rom[offset] : 0;
}

/* ----- slot 3: the floppy controller ----- */

uint8_t concept_fdc_reg_r(address_space *space, int reg)
{
	running_device *fdc = device(space->machine, "wd179x");
	switch (reg)
	{
		// Register 0 is the card's own status byte, kept by concept_fdc_intrq_w and
		// concept_fdc_drq_w; registers 8 to 11 belong to the controller chip.
		case 0: return concept_state.fdc_local_status;
		case 8: return wd17xx_status_r(fdc, 0);
		case 9: return wd17xx_track_r(fdc, 0);
		case 10: return wd17xx_sector_r(fdc, 0);
		case 11: return wd17xx_data_r(fdc, 0);
		default: return 0;
	}
}

void concept_fdc_reg_w(address_space *space, int reg, uint8_t data)
{
	running_device *fdc = device(space->machine, "wd179x");
	switch (reg)
	{
		case 0:
		{
			concept_state.fdc_local_command = data;
			wd17xx_set_side(fdc, data & 1);
			// The drive number is split over two bits: bit 4 is its high bit and bit 1 its low
			// bit. Writing 0x92 gives (1 << 1) | 1 = drive 3, with side 0 from bit 0 and a 1 on
			// the density line from bit 7.
			const int drive = (((data >> 4) & 1) << 1) | ((data >> 1) & 1);
			wd17xx_set_drive(fdc, uint8_t(drive));
			wd17xx_dden_w(fdc, (data >> 7) & 1);
			running_device *floppy = floppy_get_device(space->machine, drive);
			if (floppy != nullptr)
				floppy_drive_set_ready_state(floppy, 1, 0);
			break;
		}
		case 8: wd17xx_command_w(fdc, 0, data); break;
		case 9: wd17xx_track_w(fdc, 0, data); break;
		case 10: wd17xx_sector_w(fdc, 0, data); break;
		case 11: wd17xx_data_w(fdc, 0, data); break;
		default: break;
	}
}

uint8_t concept_fdc_rom_r(address_space *, int offset)
{
	static const char rom[] = "CORVUS01";
	// The limit of 8 keeps the string's terminator, the ninth byte, out of what the card shows.
	return offset < 8 ? uint8_t(rom[offset]) : 0;
}

/* ----- keyboard ----- */

// The oldest code (0 when none); level 6 goes when the FIFO empties.
uint8_t keyboard_read_and_update(running_machine *machine);

} // anonymous namespace

/* ----- interrupts ----- */

void concept_set_interrupt(running_machine *machine, int level, int state)
{
	concept_globals *s = &concept_state;
	if (state)
		s->pending_interrupts |= uint8_t(1u << level);
	else
		s->pending_interrupts &= uint8_t(~(1u << level));
	// The highest pending level wins, and lower ones stay in the mask until it goes. With 5 and 6
	// pending (0x60) the line is 6; when 6 is cleared the mask is 0x20 and this scan brings level
	// 5 back. Bit 0 is not scanned, so 0 can mean that nothing is pending.
	int line = 0;
	for (int n = 7; n >= 1 && line == 0; n--)
		if (s->pending_interrupts & (1u << n))
			line = n;
	// the 68000 sees one level: the line held before goes when another comes
	running_device *cpu = machine->firstcpu;
	if (s->asserted_line != 0 && s->asserted_line != line)
		cpu_queue_input_line(cpu, s->asserted_line, CLEAR_LINE);
	if (line != 0)
		cpu_queue_input_line_vector(cpu, line, ASSERT_LINE, int32_t(0xffffffff));
	else
		cpu_queue_input_line(cpu, 1, CLEAR_LINE);
	s->asserted_line = line;
}

void concept_interrupt(running_device *device)
{
	static const char *const ports[6] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4", "KEY5" };
	concept_globals *s = &concept_state;
	running_machine *machine = device->machine;
	// Both loops stop once 32 codes are queued, so a new code cannot overwrite an unread one.
	for (int row = 0; row < 3 && s->fifo_count <= 31; row++)
	{
		// Two ports make one 32-bit row, the odd-numbered port in the upper half, so three rows
		// cover the six ports.
		const uint32_t value =
			input_port_read(machine, ports[2 * row]) | (input_port_read(machine, ports[2 * row + 1]) << 16);
		const uint32_t changed = value ^ s->key_state[row];
		for (int b = 0; b < 32 && s->fifo_count <= 31; b++)
		{
			const uint32_t bit = 1u << b;
			if (!(changed & bit))
				continue;
			// The code is the key's number, with bit 7 set for a press and clear for a release.
			// Row 1, bit 5 is key 37: pressing it queues 0xa5 and releasing it queues 0x25.
			uint8_t code = uint8_t(row * 32 + b);
			if (value & bit)
				code |= 0x80;
			// The stored state flips only for a key whose code is queued now. A change that finds
			// the FIFO full still differs at the next call and is queued then.
			s->key_state[row] ^= bit;
			// The tail is worked out from head and count, so there is no third index to keep in
			// step: head 30 with 3 codes queued writes at 33 % 32 = 1.
			s->keyboard_fifo[(s->fifo_head + s->fifo_count) % 32] = code;
			s->fifo_count++;
			concept_set_interrupt(machine, 6, 1);
		}
	}
}

namespace {

uint8_t keyboard_read_and_update(running_machine *machine)
{
	concept_globals *s = &concept_state;
	uint8_t code = 0;
	if (s->fifo_count != 0)
	{
		code = s->keyboard_fifo[s->fifo_head];
		s->fifo_head = (s->fifo_head + 1) % 32;
		s->fifo_count--;
	}
	// While codes remain, level 6 stays pending, so one interrupt can be followed by several
	// reads. Reading an empty FIFO clears the level again, which changes nothing.
	if (s->fifo_count == 0)
		concept_set_interrupt(machine, 6, 0);
	return code;
}

} // anonymous namespace

/* ----- the I/O page ----- */

uint16_t concept_io_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	// The devices sit on the low byte only. The test must come before the decode because a read
	// can have side effects, such as taking a code from the keyboard FIFO.
	if (!(mem_mask & 0x00ff))
		return 0;
	concept_globals *s = &concept_state;
	// The offset counts 16-bit words: bits 8-10 pick the block, bits 4-6 the slot or device, and
	// bits 0-3 the register. Offset 0x735 is block 7, device 3, register 5, a VIA register; the
	// logs print it doubled, as 0xe6a.
	const unsigned k = (offset >> 8) & 7, slot = (offset >> 4) & 7, reg = offset & 0x0f;
	const unsigned address = offset * 2;
	switch (k)
	{
		case 0:
			if (slot >= 1 && slot <= 4)
			{
				// A null handler stands for an empty slot or an unsupported access, and reads as
				// 0.
				const concept_slot &card = s->expansion_slots[slot - 1];
				return card.reg_read != nullptr ? card.reg_read(space, int(reg)) : 0;
			}
			logerror("concept_io_r: Slot I/O memory accessed for unknown purpose at address 0x03%4.4x\n", address);
			return 0;
		case 1: case 2: case 3: case 4:
		{
			logerror("concept_io_r: Slot ROM memory accessed for slot %d at address 0x03%4.4x\n", k - 1, address);
			const concept_slot &card = s->expansion_slots[k - 1];
			return card.rom_read != nullptr ? card.rom_read(space, int(offset & 0xff)) : 0;
		}
		case 5:
			logerror("concept_io_r: Slot status read at address 0x03%4.4x\n", address);
			return 0;
		case 6:
			return s->clock_enable == 0 ? mm58274c_r(device(space->machine, "mm58274c"), s->clock_address) : 0;
		default:
			break;
	}
	// Only block 7 gets here, since k has three bits and the cases for 0 to 6 all return; slot now
	// picks an on-board device.
	switch (slot)
	{
		case 0: return reg == 0 ? keyboard_read_and_update(space->machine) : 0;
		case 1:
		case 2:
			logerror("concept_io_r: Data comm port read at address 0x03%4.4x\n", address);
			return reg == 1 ? 0x10 : 0;
		case 3:
			logerror("concept_io_r: VIA read at address 0x03%4.4x\n", address);
			return via_r(device(space->machine, "via6522_0"), reg);
		case 4:
			logerror("concept_io_r: NCALM clock/calendar read at address 0x03%4.4x\n", address);
			return 0;
		case 5:
			logerror("concept_io_r: NOMNI Omninet Transporter register read at address 0x03%4.4x\n", address);
			return 0;
		case 6:
			logerror("concept_io_r: NOMOFF Omninet interrupt flip-flop read at address 0x03%4.4x\n", address);
			return 0;
		default:
			logerror("concept_io_r: NIOSTRB External I/O ROM strobe read at address 0x03%4.4x\n", address);
			return 0;
	}
}

void concept_io_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	if (!(mem_mask & 0x00ff))
		return;
	concept_globals *s = &concept_state;
	const unsigned k = (offset >> 8) & 7, slot = (offset >> 4) & 7, reg = offset & 0x0f;
	const unsigned address = offset * 2;
	const uint8_t byte = uint8_t(data);
	switch (k)
	{
		case 0:
			if (slot >= 1 && slot <= 4)
			{
				logerror("concept_io_w: Slot I/O register written for slot %d at address 0x03%4.4x, data: 0x%4.4x\n",
				         slot - 1, address, byte);
				const concept_slot &card = s->expansion_slots[slot - 1];
				if (card.reg_write != nullptr)
					card.reg_write(space, int(reg), byte);
			}
			else
				logerror("concept_io_w: Slot I/O memory written for unknown purpose at address 0x03%4.4x, data: "
				         "0x%4.4x\n",
				         address, byte);
			return;
		case 1: case 2: case 3: case 4:
		{
			logerror("concept_io_w: Slot ROM memory written to for slot %d at address 0x03%4.4x, data: 0x%4.4x\n",
			         k - 1, address, byte);
			const concept_slot &card = s->expansion_slots[k - 1];
			// Neither card installed by concept_machine_start has a rom_write handler, so their
			// ROM writes end here.
			if (card.rom_write != nullptr)
				card.rom_write(space, int(offset & 0xff), byte);
			return;
		}
		case 5:
			logerror("concept_io_w: Slot status written at address 0x03%4.4x, data: 0x%4.4x\n", address, byte);
			return;
		case 6:
			logerror("concept_io_w: Calendar written to at address 0x03%4.4x, data: 0x%4.4x\n", address, byte);
			// The clock takes four bits of data, and the register was chosen earlier through
			// device 4 of block 7.
			if (s->clock_enable == 0)
				mm58274c_w(device(space->machine, "mm58274c"), s->clock_address, byte & 0x0f);
			return;
		default:
			break;
	}
	switch (slot)
	{
		case 3:
			via_w(device(space->machine, "via6522_0"), reg, byte);
			break;
		case 4:
		{
			// bit 4 set shuts the calendar off; clear, it opens it on a register
			const uint8_t enable = (byte >> 4) & 1;
			// The register is latched only when bit 4 goes from set to clear. After 0x10, writing
			// 0x05 opens register 5; a following 0x07 leaves it at 5 until bit 4 has been set
			// again.
			if (enable != s->clock_enable)
			{
				s->clock_enable = enable;
				if (enable == 0)
					s->clock_address = byte & 0x0f;
			}
			break;
		}
		case 5:
			logerror("concept_io_w: NOMNI Omninet Transporter register written at address 0x03%4.4x, data: 0x%4.4x\n",
			         address, byte);
			break;
		case 6:
			logerror("concept_io_w: NOMOFF Omninet flip-flop reset at address 0x03%4.4x, data: 0x%4.4x\n", address,
			         byte);
			break;
		case 7:
			logerror("concept_io_w: NIOSTRB External I/O ROM strobe written at address 0x03%4.4x, data: 0x%4.4x\n",
			         address, byte);
			break;
		default:
			break;
	}
}

/* ----- VIA and floppy callbacks ----- */

uint8_t concept_via_in_a(running_device *, uint32_t)
{
	logerror("via_in_a: VIA port A (Omninet and COMM port status) read\n");
	return 1;
}

uint8_t concept_via_in_b(running_device *device, uint32_t)
{
	const uint32_t dsw = input_port_read(device->machine, "DSW0");
	// Switch bits 6 and 7 trade places and the rest read as 0: 0x40 from the port gives 0x80, and
	// 0x80 gives 0x40.
	const uint8_t status = uint8_t(((dsw & 0x40) << 1) | ((dsw & 0x80) >> 1));
	logerror("via_in_b: VIA port B (DIP switches, Video, Comm Rate) - status: 0x%2.2x\n", status);
	return status;
}

void concept_via_out_a(running_device *, uint32_t, uint8_t data)
{
	logerror("via_out_a: VIA port A status written: data=0x%2.2x\n", data);
}

void concept_via_out_b(running_device *, uint32_t, uint8_t) {}

void concept_via_out_cb2(running_device *, int state)
{
	logerror("via_out_cb2: Sound control written: data=0x%2.2x\n", state);
}

void concept_via_irq_w(running_device *device, int state)
{
	concept_set_interrupt(device->machine, 5, state);
}

void concept_fdc_intrq_w(running_device *, int state)
{
	if (state)
		concept_state.fdc_local_status |= 0x02;
	else
		concept_state.fdc_local_status &= uint8_t(~0x02);
}

void concept_fdc_drq_w(running_device *, int state)
{
	if (state)
		concept_state.fdc_local_status |= 0x01;
	else
		concept_state.fdc_local_status &= uint8_t(~0x01);
}

/* ----- start ----- */

void concept_machine_start(running_machine *machine)
{
	concept_globals *s = &concept_state;
	// Clearing the table first leaves every handler null, which the I/O page code relies on to
	// recognise an empty slot.
	std::memset(s->expansion_slots, 0, sizeof(s->expansion_slots));
	s->pending_interrupts = 0;
	s->asserted_line = 0;
	s->clock_enable = 0;
	s->clock_address = 0;
	s->fifo_count = 0;
	s->fifo_head = 0;
	std::memset(s->key_state, 0, sizeof(s->key_state));
	// If the hard disk cannot be set up, its slot stays empty and reads as 0.
	if (corvus_hdc_init(machine))
		s->expansion_slots[HDC_SLOT] = { concept_hdc_reg_r, concept_hdc_reg_w, concept_hdc_rom_r, nullptr };
	s->fdc_local_status = 0;
	s->fdc_local_command = 0;
	s->expansion_slots[FDC_SLOT] = { concept_fdc_reg_r, concept_fdc_reg_w, concept_fdc_rom_r, nullptr };
}
