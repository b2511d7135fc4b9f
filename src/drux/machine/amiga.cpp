// amiga.cpp - the custom-chip core every Amiga model runs on: the register
// file at DFF000, chip-RAM access for the DMA engines, the interrupt levels,
// the serial port, the two CIAs at BFD000/BFE001, the scanline heartbeat and
// the reset sequence. The model's board record (amiga_board_interface)
// supplies everything model-specific.
#include "drux/drivers/amiga.h"

#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine/mos6526.h"
#include "emu/video.h"

/* ----- chip RAM ----- */

static uint16_t chip_ram_read16(amiga_state *state, offs_t byteoffs)
{
	// The mask wraps the address first, and only then is it held against the fitted size: an
	// address within the mask but past the RAM reads as 0xffff.
	byteoffs &= state->intf->chip_ram_mask;
	// Bit 0 drops out of the word index, so an odd address reaches its whole word. With an XOR of
	// 1 the two words of a pair trade places: byte address 0 uses index 1, address 2 uses index 0.
	return byteoffs < state->chip_ram_size ? state->chip_ram[(byteoffs >> 1) ^ state->chip_ram_word_xor] : 0xffff;
}

static void chip_ram_write16(amiga_state *state, offs_t byteoffs, uint16_t data)
{
	byteoffs &= state->intf->chip_ram_mask;
	if (byteoffs < state->chip_ram_size)
		state->chip_ram[(byteoffs >> 1) ^ state->chip_ram_word_xor] = data;
}

uint16_t amiga_chip_ram_read16(running_machine *machine, offs_t byteoffs)
{
	amiga_state *state = amiga_get_state(machine);
	return state->chip_ram_r(state, byteoffs);
}

void amiga_chip_ram_write16(running_machine *machine, offs_t byteoffs, uint16_t data)
{
	amiga_state *state = amiga_get_state(machine);
	state->chip_ram_w(state, byteoffs, data);
}

void amiga_chip_ram_write8(running_machine *machine, offs_t byteoffs, uint8_t data)
{
	amiga_state *state = amiga_get_state(machine);
	uint16_t word = state->chip_ram_r(state, byteoffs);
	// The even address is the high half, as on the 68000. Over a word of 0x1234, data 0xab leaves
	// 0x12ab at an odd address and 0xab34 at an even one.
	word = (byteoffs & 1) ? uint16_t((word & 0xff00) | data) : uint16_t((word & 0x00ff) | (data << 8));
	state->chip_ram_w(state, byteoffs, word);
}

/* ----- interrupts ----- */

void amiga_refresh_irq_lines(running_machine *machine)
{
	amiga_state *state = amiga_get_state(machine);
	// Without the master enable this stays 0, so the comparison below withdraws any level still
	// asserted.
	uint8_t lines = 0;
	if (CUSTOM_REG(REG_INTENA) & INTENA_INTEN)
	{
		// A source counts when it is both enabled and requested. Each mask gathers the sources of
		// one level, and bit n of the result stands for level n: pending bit 5 (0x0020) falls in
		// 0x0070 and gives 0x08, level 3.
		const uint16_t p = CUSTOM_REG(REG_INTENA) & CUSTOM_REG(REG_INTREQ);
		lines |= (p & 0x0007) ? 0x02 : 0;
		lines |= (p & 0x0008) ? 0x04 : 0;
		lines |= (p & 0x0070) ? 0x08 : 0;
		lines |= (p & 0x0780) ? 0x10 : 0;
		lines |= (p & 0x1800) ? 0x20 : 0;
		lines |= (p & 0x2000) ? 0x40 : 0;
	}
	// only changes reach the CPU, so that a burst of writes queues nothing
	const uint8_t changed = lines ^ state->irq_lines;
	state->irq_lines = lines;
	for (int level = 1; level <= 6; level++)
		if (changed & (1 << level))
			cpu_queue_input_line(state->maincpu, level, (lines & (1 << level)) ? ASSERT_LINE : CLEAR_LINE);
}

static TIMER_CALLBACK(amiga_irq_proc)
{
	amiga_refresh_irq_lines(machine);
}

static void arm_irq_timer(amiga_state *state)
{
	// The refresh 24 CPU cycles later works from INTENA and INTREQ as they stand then, not as they
	// were when armed. A clearing write in between refreshes at once and carries newly set bits to
	// the CPU with it.
	timer_arm_once(state->irq_timer, cpu_cycles_to_attotime(state->maincpu, 24), 0);
}

/* ----- serial port ----- */

static TIMER_CALLBACK(finish_serial_write)
{
	amiga_state *state = amiga_get_state(machine);
	// These are the two transmitter-empty bits that the SERDAT write cleared. They go back before
	// the interrupt is requested, so that a handler reading SERDATR finds the transmitter ready.
	CUSTOM_REG(REG_SERDATR) |= 0x3000;
	amiga_custom_write(machine, REG_INTREQ, 0x8000 | INTENA_TBE);
}

// One frame of SERDAT: 10 bits, 11 with SERPER bit 15 (9-bit data).
static attotime serial_frame_time(amiga_state *state)
{
	const uint32_t clock = state->maincpu->clock;
	// The + 1 keeps the divisor from being zero. With a 7159090 Hz CPU and a period of 371 this is
	// 3579545 / 372 = 9622 bits a second, about 1.04 ms for a 10-bit frame. Even the longest
	// period gives 109 bits a second there, so a frame stays well below the zero whole seconds
	// passed to attotime_make.
	const uint32_t rate = (clock / 2) / ((CUSTOM_REG(REG_SERPER) & 0x7fff) + 1u);
	const attoseconds_t bit = ATTOSECONDS_PER_SECOND / attoseconds_t(rate);
	const int bits = (CUSTOM_REG(REG_SERPER) & 0x8000) ? 11 : 10;
	return attotime_make(0, bit * bits);
}

void amiga_serial_receive(running_machine *machine, uint16_t data)
{
	amiga_state *state = amiga_get_state(machine);
	const bool nine = (CUSTOM_REG(REG_SERPER) & 0x8000) != 0;
	uint16_t &serdatr = CUSTOM_REG(REG_SERDATR);
	serdatr &= 0xfc00;
	// The stop bit sits just above the data, and 0x4000 marks the buffer full. A received 0x41
	// becomes 0x4141 with 8 data bits and 0x4241 with 9.
	serdatr |= uint16_t((data & (nine ? 0x1ff : 0xff)) | (nine ? 0x200 : 0x100) | 0x4000);
	// RBF still pending means the previous word was not acknowledged. The test has to come before
	// the write below, which sets that same bit; the new word has already replaced the old one.
	if (CUSTOM_REG(REG_INTREQ) & INTENA_RBF)
	{
		logerror("Serial data overflow\n");
		serdatr |= 0x8000;
	}
	amiga_custom_write(machine, REG_INTREQ, 0x8000 | INTENA_RBF);
}

/* ----- the custom registers ----- */

// Paula's stream up to now before a register it reads changes (the chip
// benches of the tests run without Paula).
static void audio_sync(amiga_state *state)
{
	if (state->paula != nullptr)
		amiga_audio_stream_sync(state->paula);
}

uint16_t amiga_custom_r(address_space *space, offs_t offset, uint16_t)
{
	running_machine *machine = space->machine;
	amiga_state *state = amiga_get_state(machine);
	const amiga_board_interface *intf = state->intf;
	// Offsets and the REG_ constants count words, so the 256 registers repeat beyond this mask.
	offset &= 0xff;
	switch (offset)
	{
		case REG_BLTDDAT:
			return CUSTOM_REG(REG_BLTDDAT);
		case REG_DMACONR:
			return CUSTOM_REG(REG_DMACON);
		case REG_VPOSR:
			// The high byte holds the chip identity set at reset; only the low byte follows the
			// beam. VHPOSR returns the lower 16 bits of the same position.
			return uint16_t((CUSTOM_REG(REG_VPOSR) & 0xff00) | ((amiga_ocs_beam_position(machine) >> 16) & 0xff));
		case REG_VHPOSR:
			return uint16_t(amiga_ocs_beam_position(machine));
		case REG_DSKDATR:
			return 0xffff;
		case REG_JOY0DAT:
			return intf->joy0dat_r != nullptr ? intf->joy0dat_r(machine)
			                                  : uint16_t(input_port_read_by_tag_or_default(machine, "JOY0DAT", 0xffff));
		case REG_JOY1DAT:
			return intf->joy1dat_r != nullptr ? intf->joy1dat_r(machine)
			                                  : uint16_t(input_port_read_by_tag_or_default(machine, "JOY1DAT", 0xffff));
		case REG_CLXDAT:
		{
			// Reading the collision bits clears them, so the value is saved first and a second
			// read shows only what was added since.
			const uint16_t value = CUSTOM_REG(REG_CLXDAT);
			CUSTOM_REG(REG_CLXDAT) = 0;
			return value;
		}
		case REG_ADKCONR:
			return CUSTOM_REG(REG_ADKCON);
		case REG_POT0DAT:
			return uint16_t(input_port_read_by_tag_or_default(machine, "POT0DAT", 0));
		case REG_POT1DAT:
			return uint16_t(input_port_read_by_tag_or_default(machine, "POT1DAT", 0));
		case REG_POTGOR:
			return uint16_t(input_port_read_by_tag_or_default(machine, "POTGO", 0x5500));
		case REG_SERDATR:
			// Bit 14 is taken from INTREQ at each read rather than from the stored word, so
			// acknowledging RBF there is enough to make the buffer read as empty.
			return uint16_t((CUSTOM_REG(REG_SERDATR) & ~0x4000) | ((CUSTOM_REG(REG_INTREQ) & INTENA_RBF) ? 0x4000 : 0));
		case REG_DSKBYTR:
			return intf->dskbytr_r != nullptr ? intf->dskbytr_r(machine) : 0;
		case REG_INTENAR:
			return CUSTOM_REG(REG_INTENA);
		case REG_INTREQR:
			return CUSTOM_REG(REG_INTREQ);
		case REG_DENISEID:
			return CUSTOM_REG(REG_DENISEID);
		case REG_COPJMP1:
			// The jump registers are strobes: the access itself restarts the copper, for a read as
			// for a write, and the value means nothing.
			amiga_copper_jump(machine, amiga_reg_long(state, REG_COP1LCH));
			return 0xffff;
		case REG_COPJMP2:
			amiga_copper_jump(machine, amiga_reg_long(state, REG_COP2LCH));
			return 0xffff;
		default:
			return 0xffff;
	}
}

void amiga_custom_write(running_machine *machine, offs_t reg, uint16_t data)
{
	amiga_state *state = amiga_get_state(machine);
	const amiga_board_interface *intf = state->intf;
	const bool ecs = amiga_is_ecs(state);
	reg &= 0xff;
	// A case that ends in break leaves data, possibly altered, to the store after the switch. One
	// that returns has already stored what it needs or, like DIWHIGH without AGA, discards the
	// write. A new case must choose between the two.
	switch (reg)
	{
		case REG_DSKLEN:
			if (intf->dsklen_w != nullptr)
				intf->dsklen_w(machine, data);
			break;

		case REG_SERDAT:
			if (intf->serdat_w != nullptr)
				intf->serdat_w(machine, data);
			// Both empty bits stay clear until finish_serial_write runs one frame time later,
			// which makes a program polling SERDATR wait as long as the line would.
			CUSTOM_REG(REG_SERDATR) &= ~0x3000;
			timer_arm_once(state->serial_timer, serial_frame_time(state), 0);
			break;

		case REG_POTGO:
			if (intf->potgo_w != nullptr)
				intf->potgo_w(machine, data);
			break;

		case REG_BLTSIZE:
			CUSTOM_REG(REG_BLTSIZE) = data;
			// The height is the upper 10 bits and the width in words the lower 6, with 0 standing
			// for the maximum: 0x4014 is 256 rows of 20 words, 0x0000 is 1024 rows of 64. Both
			// fields must be in BLTSIZV and BLTSIZH before the start, which reads the size from
			// there.
			CUSTOM_REG(REG_BLTSIZV) = (data >> 6) ? (data >> 6) : 1024;
			CUSTOM_REG(REG_BLTSIZH) = (data & 0x3f) ? (data & 0x3f) : 64;
			amiga_blitter_start(device_get_space(state->maincpu, ADDRESS_SPACE_PROGRAM));
			return;

		case REG_BLTCON0L:
			if (!ecs)
				break;
			// Only the minterm byte changes; the channel enables and the A shift in the high byte
			// are kept.
			data = uint16_t((CUSTOM_REG(REG_BLTCON0) & 0xff00) | (data & 0xff));
			CUSTOM_REG(REG_BLTCON0) = data;
			break;

		case REG_BLTSIZV:
			if (ecs)
				data = (data & 0x7fff) ? (data & 0x7fff) : 0x8000;
			break;

		case REG_BLTSIZH:
			if (ecs)
			{
				// Writing the width starts the blit, so a program has to write BLTSIZV first. A
				// width of 0 means 2048 words, as a height of 0 means 32768 rows above.
				CUSTOM_REG(REG_BLTSIZH) = (data & 0x7ff) ? (data & 0x7ff) : 0x800;
				amiga_blitter_start(device_get_space(state->maincpu, ADDRESS_SPACE_PROGRAM));
				return;
			}
			break;

		case REG_COP1LCH: case REG_COP2LCH:
		case REG_BPL1PTH + 0:  case REG_BPL1PTH + 2:  case REG_BPL1PTH + 4:
		case REG_BPL1PTH + 6:  case REG_BPL1PTH + 8:  case REG_BPL1PTH + 10:
		case REG_BPL1PTH + 12: case REG_BPL1PTH + 14:
		case REG_SPR0PTH + 0:  case REG_SPR0PTH + 2:  case REG_SPR0PTH + 4:  case REG_SPR0PTH + 6:
		case REG_SPR0PTH + 8:  case REG_SPR0PTH + 10: case REG_SPR0PTH + 12: case REG_SPR0PTH + 14:
			// Pointer bits beyond the model's chip-RAM range are not kept: with a mask of
			// 0x1fffff, a high word of 0x00ff is stored as 0x001f.
			data &= uint16_t(intf->chip_ram_mask >> 16);
			break;

		case REG_COPJMP1:
			amiga_copper_jump(machine, amiga_reg_long(state, REG_COP1LCH));
			break;

		case REG_COPJMP2:
			amiga_copper_jump(machine, amiga_reg_long(state, REG_COP2LCH));
			break;

		case REG_DIWSTRT: case REG_DIWSTOP:
			if (amiga_is_aga(state))
				amiga_aga_diwhigh_written(machine, false);
			break;

		case REG_DIWHIGH:
			if (!amiga_is_aga(state))
				return;
			amiga_aga_diwhigh_written(machine, true);
			break;

		case REG_DDFSTRT:
			// Fetch limits are made even and then held between 0x18 and 0xd8, the values set at
			// reset. A start of 0x11 becomes 0x10 and then 0x18; a stop of 0xdf becomes 0xde and
			// then 0xd8.
			data &= 0xfe;
			if (data < 0x18)
				data = 0x18;
			break;

		case REG_DDFSTOP:
			data &= 0xfe;
			if (data > 0xd8)
				data = 0xd8;
			break;

		case REG_DMACON:
		{
			audio_sync(state);
			const uint16_t old = CUSTOM_REG(REG_DMACON);
			// Bits 13 and 14, BZERO and BBUSY, are the blitter's status and cannot be written.
			// From here data is the whole new register: with 0x0040 stored, writing 0x8200 gives
			// 0x0240, and writing 0x0040 after that gives 0x0200.
			const uint16_t bits = data & 0x1fff;
			data = (data & DMACON_SETCLR) ? uint16_t(old | bits) : uint16_t(old & ~bits);
			// BLTPRI while a blit runs: the blit takes the bus
			if ((data & DMACON_BLTPRI) && !(old & DMACON_BLTPRI) && (old & DMACON_BBUSY))
				amiga_blitter_take_bus(machine);
			break;
		}

		case REG_INTENA:
			if (data & INTENA_SETCLR)
			{
				// Bit 15 chooses between set and clear and is not itself stored. Enabling takes
				// effect through the delayed timer, while disabling below lowers the CPU lines at
				// once.
				CUSTOM_REG(REG_INTENA) |= data & 0x7fff;
				arm_irq_timer(state);
			}
			else
			{
				CUSTOM_REG(REG_INTENA) &= ~data;
				amiga_refresh_irq_lines(machine);
			}
			return;

		case REG_INTREQ:
		{
			uint16_t &intreq = CUSTOM_REG(REG_INTREQ);
			if (data & INTENA_SETCLR)
				intreq |= data & 0x7fff;
			else
			{
				intreq &= ~data;
				// Acknowledging the receive interrupt also ends the overrun state that
				// amiga_serial_receive flagged in bit 15.
				if (data & INTENA_RBF)
					CUSTOM_REG(REG_SERDATR) &= ~0x8000;
			}
			// the CIAs hold their requests until their ICRs are read
			if (state->cia_0 != nullptr && mos6526_get_irq(state->cia_0))
				intreq |= INTENA_PORTS;
			if (state->cia_1 != nullptr && mos6526_get_irq(state->cia_1))
				intreq |= INTENA_EXTER;
			// An acknowledgement reaches the CPU without the delay; a line left asserted for those
			// cycles could send the CPU back into a handler it has just left.
			if (data & INTENA_SETCLR)
				arm_irq_timer(state);
			else
				amiga_refresh_irq_lines(machine);
			return;
		}

		case REG_ADKCON:
		{
			audio_sync(state);
			const uint16_t bits = data & 0x7fff;
			data = (data & 0x8000) ? uint16_t(CUSTOM_REG(REG_ADKCON) | bits) : uint16_t(CUSTOM_REG(REG_ADKCON) & ~bits);
			break;
		}

		case REG_AUD0LCH + 0x00: case REG_AUD0LCL + 0x00: case REG_AUD0LEN + 0x00: case REG_AUD0PER + 0x00: case REG_AUD0VOL + 0x00:
		case REG_AUD0LCH + 0x08: case REG_AUD0LCL + 0x08: case REG_AUD0LEN + 0x08: case REG_AUD0PER + 0x08: case REG_AUD0VOL + 0x08:
		case REG_AUD0LCH + 0x10: case REG_AUD0LCL + 0x10: case REG_AUD0LEN + 0x10: case REG_AUD0PER + 0x10: case REG_AUD0VOL + 0x10:
		case REG_AUD0LCH + 0x18: case REG_AUD0LCL + 0x18: case REG_AUD0LEN + 0x18: case REG_AUD0PER + 0x18: case REG_AUD0VOL + 0x18:
			audio_sync(state);
			break;

		case REG_AUD0DAT + 0x00: case REG_AUD0DAT + 0x08: case REG_AUD0DAT + 0x10: case REG_AUD0DAT + 0x18:
			// The word is stored before the call because Paula is handed only the channel number.
			// Channels lie 8 words apart, so REG_AUD0DAT + 0x10 is channel 2.
			CUSTOM_REG(reg) = data;
			if (state->paula != nullptr)
				amiga_audio_data_written(state->paula, int(reg - REG_AUD0DAT) / 8);
			return;

		case REG_BPLCON0:
			if ((data & 0x7000) == 0x7000)
			{
				logerror("This game is doing funky planes stuff. (planes > 6)\n");
				// Seven planes become six: the plane count is in bits 12-14, and clearing bit 12
				// turns 7 into 6.
				data &= ~0x1000;
			}
			break;

		case REG_SPR0PTL + 0:  case REG_SPR0PTL + 2:  case REG_SPR0PTL + 4:  case REG_SPR0PTL + 6:
		case REG_SPR0PTL + 8:  case REG_SPR0PTL + 10: case REG_SPR0PTL + 12: case REG_SPR0PTL + 14:
			CUSTOM_REG(reg) = data;
			// A pointer takes two words, so REG_SPR0PTL + 6 is sprite 3. The low word is the one
			// that restarts the sprite's DMA, so the high word should be written before it.
			amiga_sprite_dma_restart(machine, int(reg - REG_SPR0PTL) / 2);
			return;

		case REG_SPR0CTL + 0:  case REG_SPR0CTL + 4:  case REG_SPR0CTL + 8:  case REG_SPR0CTL + 12:
		case REG_SPR0CTL + 16: case REG_SPR0CTL + 20: case REG_SPR0CTL + 24: case REG_SPR0CTL + 28:
			CUSTOM_REG(reg) = data;
			// Sprite register groups are 4 words apart. On the hardware a control write disarms
			// the sprite and a write of its first data word arms it, hence false here and true
			// below.
			amiga_sprite_arm(machine, int(reg - REG_SPR0CTL) / 4, false);
			return;

		case REG_SPR0DATA + 0:  case REG_SPR0DATA + 4:  case REG_SPR0DATA + 8:  case REG_SPR0DATA + 12:
		case REG_SPR0DATA + 16: case REG_SPR0DATA + 20: case REG_SPR0DATA + 24: case REG_SPR0DATA + 28:
			CUSTOM_REG(reg) = data;
			amiga_sprite_arm(machine, int(reg - REG_SPR0DATA) / 4, true);
			return;

		default:
			if (reg >= REG_COLOR00 && reg < REG_COLOR00 + 32 && amiga_is_aga(state))
				amiga_aga_palette_w(machine, int(reg - REG_COLOR00), data);
			else if (reg >= REG_COLOR00 && reg < REG_COLOR00 + 32)
			{
				data &= 0x0fff;
				// Each 4-bit component is halved; the mask removes the bit that the shift pushes
				// into the neighbouring component. 0xf84 shifts to 0x7c2 and is stored as 0x742.
				CUSTOM_REG(reg + 0x20) = (data >> 1) & 0x777;   // the half-bright copy
			}
			break;
	}
	// OCS and ECS keep the half-bright colours in the slots from 0x1C0 on
	if (reg < REG_HTOTAL || amiga_is_aga(state))
		CUSTOM_REG(reg) = data;
}

void amiga_custom_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	offset &= 0xff;
	// a byte write puts the byte in both halves, as the bus does
	if (mem_mask == 0x00ff)
		data = uint16_t((data & 0xff) | (data << 8));
	else if (mem_mask == 0xff00)
		data = uint16_t((data & 0xff00) | (data >> 8));
	amiga_custom_write(space->machine, offset, data);
}

/* ----- the CIAs ----- */

uint16_t amiga_cia_r(address_space *space, offs_t offset, uint16_t)
{
	amiga_state *state = amiga_get_state(space->machine);
	// The register number comes from address lines A8-A11. BFE201 lies 0x1201 bytes past BFD000,
	// word offset 0x900: bit 11 selects cia_0 and the shift gives register 2.
	const int reg = int(offset >> 7) & 0x0f;
	if (offset & 0x0800)
		return mos6526_r(state->cia_0, reg);   // BFE001: odd bytes
	return uint16_t(mos6526_r(state->cia_1, reg) << 8);   // BFD000: even bytes
}

void amiga_cia_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	amiga_state *state = amiga_get_state(space->machine);
	const int reg = int(offset >> 7) & 0x0f;
	if (offset & 0x0800)
	{
		// Each CIA is wired to one half of the data bus, so a byte write to the other half must
		// not reach it.
		if (mem_mask & 0x00ff)
			mos6526_w(state->cia_0, reg, uint8_t(data));
	}
	else if (mem_mask & 0xff00)
		mos6526_w(state->cia_1, reg, uint8_t(data >> 8));
}

void amiga_cia_0_irq(running_device *device, int level)
{
	// Going through the INTREQ write also updates the CPU lines. On a low level the request is
	// cleared, but that path sets it again if the CIA still reports an interrupt.
	amiga_custom_write(device->machine, REG_INTREQ, level ? 0x8000 | INTENA_PORTS : INTENA_PORTS);
}

void amiga_cia_1_irq(running_device *device, int level)
{
	amiga_custom_write(device->machine, REG_INTREQ, level ? 0x8000 | INTENA_EXTER : INTENA_EXTER);
}

/* ----- the scanline heartbeat ----- */

static TIMER_CALLBACK(scanline_callback)
{
	amiga_state *state = amiga_get_state(machine);
	const int scanline = param;
	if (scanline == 0)
	{
		amiga_custom_write(machine, REG_INTREQ, 0x8000 | INTENA_VERTB);
		// The time-of-day counter of cia_0 advances once a frame, that of cia_1 once a line.
		mos6526_tod_w(state->cia_0, 1);
		if (state->intf->scanline0_callback != nullptr)
			state->intf->scanline0_callback(machine);
	}
	mos6526_tod_w(state->cia_1, 1);   // horizontal sync
	// a skipped frame still runs the copper, sprites and registers
	if (!video_screen_update_partial(state->screen, scanline))
	{
		if (amiga_is_aga(state))
			amiga_render_scanline_aga(machine, nullptr, scanline);
		else
			amiga_render_scanline_ocs(machine, nullptr, scanline);
	}
	audio_sync(state);
	const int next = (scanline + 1) % video_screen_get_height(state->screen);
	timer_arm_once(state->scanline_timer, video_screen_get_time_until_pos(state->screen, next, 0), next);
}

/* ----- start and reset ----- */

void amiga_chipset_init(running_machine *machine, const amiga_board_interface *intf)
{
	amiga_state *state = amiga_get_state(machine);
	state->intf = intf;
	// the 68EC020 models hold chip RAM as 32-bit bus words
	state->chip_ram_word_xor = amiga_is_aga(state) && memory_detail::host_little_endian ? 1 : 0;
	// The accessors above and the blitter call chip RAM through these pointers, so they must be
	// set before any DMA or register access.
	state->chip_ram_r = chip_ram_read16;
	state->chip_ram_w = chip_ram_write16;
	state->maincpu = machine_find_device(machine, "maincpu");
	state->cia_0 = machine_find_device(machine, "cia_0");
	state->cia_1 = machine_find_device(machine, "cia_1");
	state->screen = machine_find_device(machine, "screen");
	// Paula may be absent; the users of this pointer in this file test it for null.
	state->paula = machine_find_device(machine, "amiga");
	state->rtc = machine_find_device(machine, "rtc");
	state->irq_timer = timer_alloc(machine, amiga_irq_proc, nullptr, __FILE__, __LINE__, "amiga_irq_proc");
	// The blitter derives its time unit from the CPU clock, so maincpu has to be found first.
	amiga_blitter_init(machine);
	state->serial_timer = timer_alloc(machine, finish_serial_write, nullptr, __FILE__, __LINE__, "finish_serial_write");
	state->scanline_timer = timer_alloc(machine, scanline_callback, nullptr, __FILE__, __LINE__, "scanline_callback");
	timer_state_require_line(state->scanline_timer, machine->primary_screen, "the amiga scanline");
}

// Runs when the CPU executes RESET and, called directly, at a system reset. It restores the chips
// and the boards but does not reset the CPU, which carries on with its program after the
// instruction.
static void amiga_cpu_reset_hook(running_device *device)
{
	running_machine *machine = device->machine;
	amiga_state *state = amiga_get_state(machine);
	logerror("Executed RESET at PC=%06x\n", unsigned(device_get_info_int(device, CPUINFO_REGISTER + REG_GENPC)));
	device_call_reset(state->cia_0);
	device_call_reset(state->cia_1);

	CUSTOM_REG(REG_DDFSTRT) = 0x18;
	CUSTOM_REG(REG_DDFSTOP) = 0xd8;
	// INTREQ keeps its bits; with nothing enabled, the refresh further down still lowers all the
	// CPU lines.
	CUSTOM_REG(REG_INTENA) = 0;
	const uint32_t clock = state->maincpu->clock;
	// These two clocks are the NTSC ones, reported in bit 12 of VPOSR. ECS adds 0x2000 and AGA a
	// further 0x0300, so an NTSC AGA machine identifies itself as 0x3300 and a PAL one as 0x2300.
	CUSTOM_REG(REG_VPOSR) = (clock == 14318180 || clock == 7159090) ? 0x1000 : 0;
	CUSTOM_REG(REG_SERDATR) = 0x3000;
	if (amiga_is_ecs(state))
	{
		CUSTOM_REG(REG_VPOSR) |= 0x2000;
		CUSTOM_REG(REG_DENISEID) = 0xfc;
		if (amiga_is_aga(state))
		{
			CUSTOM_REG(REG_VPOSR) |= 0x0300;
			CUSTOM_REG(REG_DENISEID) = 0xf8;
		}
	}
	else
		CUSTOM_REG(REG_DENISEID) = 0xff;
	amiga_refresh_irq_lines(machine);
	amiga_autoconfig_reset(machine);

	// the boot ROM overlays chip RAM again: the AGA models' latch at BFA001,
	// the others' CIA-A port A
	if (amiga_is_aga(state))
		memory_write_byte_32be(device_get_space(state->maincpu, ADDRESS_SPACE_PROGRAM), 0xbfa001, 1);
	else
		mos6526_w(state->cia_0, 0, 1);
}

void amiga_system_reset(running_machine *machine)
{
	amiga_state *state = amiga_get_state(machine);
	m68k_set_reset_callback(state->maincpu, amiga_cpu_reset_hook);
	// The hook is called by hand because no RESET instruction has run yet. The board's own
	// callback follows it and therefore works on registers already reset.
	amiga_cpu_reset_hook(state->maincpu);
	if (state->intf->reset_callback != nullptr)
		state->intf->reset_callback(machine);
	// the 68000 left its reset before the overlay was on: it takes its
	// vectors from the boot ROM now
	device_call_reset(state->maincpu);
	// This arms the first line only; scanline_callback then arms each following one itself.
	timer_arm_once(state->scanline_timer, video_screen_get_time_until_pos(state->screen, 0, 0), 0);
}
