// amstr_pc.cpp - the Amstrad machines' system ports in place of the 8255,
// the PC1512 mouse counters and the switches behind the parallel ports.
#include "drux/machine/amstr_pc.h"

#include "drux/drivers/pc.h"
#include "drux/machine/pc_lpt.h"
#include "drux/machine/pckeybrd.h"
#include "emu/machine/pit8253.h"
#include "emu/state.h"

namespace {

// Gathers all that the port handlers remember between accesses: latches written through 0x60-0x65,
// the mouse bases, and which switch group the parallel control port shows. The handlers are plain
// functions without a device, so they share the single instance below. amstrad_init clears it,
// finds the two printer ports and registers the other fields for saved states.
struct amstrad_state
{
	uint8_t mouse_x, mouse_y;   // counter bases: the value written plus the axis then
	uint8_t port60;             // 0x64 latch
	uint8_t port61;
	uint8_t port62;
	uint8_t port65;
	int32_t dipstate;           // 0x37A's switch group: 0, 1 after 0x427A, 2 after 0x278/0x27A
	running_device *lpt1, *lpt2;
};

amstrad_state amstrad;

uint8_t dsw0(running_machine *machine)
{
	// Keeps bits 0-7 only; the switch groups at bits 9-11 and 13-15 need dsw0_word. A machine
	// without a DSW0 port reads 0 from both.
	return uint8_t(input_port_read_by_tag_or_default(machine, "DSW0", 0));
}

uint32_t dsw0_word(running_machine *machine)
{
	return input_port_read_by_tag_or_default(machine, "DSW0", 0);
}

uint8_t axis(running_machine *machine, const char *tag)
{
	return uint8_t(input_port_read_by_tag_or_default(machine, tag, 0));
}

uint8_t lpt_read(running_device *lpt, int reg)
{
	// A printer port the machine lacks reads 0xff, so callers can mask the result without a null
	// test of their own.
	return lpt != nullptr ? pc_lpt_r(lpt, uint32_t(reg)) : 0xff;
}

// The 16-bit bus: lane i of word offset n is register 2n + i, the low lane
// first; a lane outside the mask is neither read nor written and reads 0.
template <uint8_t (*Read)(address_space *, int)>
uint16_t lanes_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	// Starting from 0 is what makes an unselected lane read 0. Skipping its Read call matters too,
	// since a read can have side effects in the device behind it.
	uint16_t data = 0;
	if (mem_mask & 0x00ff)
		data |= Read(space, int(offset * 2));
	if (mem_mask & 0xff00)
		data |= uint16_t(Read(space, int(offset * 2 + 1)) << 8);
	return data;
}

template <void (*Write)(address_space *, int, uint8_t)>
void lanes_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	// The low register is written before the high one. The word 0x1234 at offset 2 of the system
	// ports puts 0x34 in register 4 and then 0x12 in register 5.
	if (mem_mask & 0x00ff)
		Write(space, int(offset * 2), uint8_t(data));
	if (mem_mask & 0xff00)
		Write(space, int(offset * 2 + 1), uint8_t(data >> 8));
}

/* ----- system ports 0x60-0x65 ----- */

uint8_t port60_r(address_space *space, int reg)
{
	switch (reg)
	{
	// Bit 7 of port 0x61 chooses the source: set, it shows the latch written through 0x64; clear,
	// it reads the keyboard's data.
	case 0: return (amstrad.port61 & 0x80) ? amstrad.port60 : uint8_t(pc_keyb_data_r());
	case 1: return amstrad.port61;
	case 2:
	{
		running_device *pit = pc_get_state(space->machine)->pit8253;
		const bool out2 = pit != nullptr && pit8253_get_output(pit, 2);
		// port62 holds at most 0x0f, so bit 5 is free for the live output of timer channel 2. It
		// is merged on each read and never stored; without a timer it reads 0.
		return uint8_t(amstrad.port62 | (out2 ? 0x20 : 0));
	}
	default: return 0;
	}
}

void port60_w(address_space *space, int reg, uint8_t data)
{
	running_machine *machine = space->machine;
	switch (reg)
	{
	// With bit 7 set, the XOR clears that bit and flips bits 0, 2 and 3, so the latch ends up
	// below 0x80: 0x80 is stored as 0x0D. Other values are stored as they come.
	case 4: amstrad.port60 = (data & 0x80) ? uint8_t(data ^ 0x8d) : data; break;
	case 5: amstrad.port65 = data; break;
	case 1:
	{
		amstrad.port61 = data;
		// The whole byte is compared, so only 0x30 and 0x34 refresh port62, and other values keep
		// the previous nibble. The data comes from port65, which therefore has to be written
		// first: with 0x1A there, 0x34 gives 0x0A and 0x30 gives 1.
		if (data == 0x30)
			amstrad.port62 = (amstrad.port65 >> 4) & 1;
		else if (data == 0x34)
			amstrad.port62 = amstrad.port65 & 0x0f;
		running_device *pit = pc_get_state(machine)->pit8253;
		// Bit 0 gates timer channel 2. The speaker and the keyboard clock get their masked bit
		// unshifted, as 0 or 2 and 0 or 0x40.
		if (pit != nullptr)
			pit8253_gate2_w(pit, data & 1);
		pc_speaker_set_data(machine, data & 2);
		pc_keyb_set_clock(data & 0x40);
		break;
	}
	default: break;
	}
	logerror("pc1640 write %.2x %.2x\n", unsigned(reg), unsigned(data));
}

/* ----- mouse counters: they read the base minus the axis ----- */

uint8_t mouse_x_r(address_space *space, int)
{
	// Right after a write the axis terms cancel and the counter reads the written value. If 0 is
	// written at axis 10 the base is 10, and at axis 13 it reads 10 - 13 = 0xFD. The casts keep
	// the sum and the difference modulo 256, so an axis that wraps does no harm. The register
	// number is ignored, so both byte lanes show the same counter.
	return uint8_t(amstrad.mouse_x - axis(space->machine, "pc_mouse_x"));
}

void mouse_x_w(address_space *space, int, uint8_t data)
{
	amstrad.mouse_x = uint8_t(data + axis(space->machine, "pc_mouse_x"));
}

uint8_t mouse_y_r(address_space *space, int)
{
	return uint8_t(amstrad.mouse_y - axis(space->machine, "pc_mouse_y"));
}

void mouse_y_w(address_space *space, int, uint8_t data)
{
	amstrad.mouse_y = uint8_t(data + axis(space->machine, "pc_mouse_y"));
}

/* ----- parallel-port status and control with the switches ----- */

uint8_t pc1640_port378_r(address_space *space, int reg)
{
	// Read before the switch for every register, so the printer port sees each access even where
	// switches replace some of its bits.
	const uint8_t v = lpt_read(amstrad.lpt1, reg);
	switch (reg)
	{
	// The language switches take the three low status bits; the port keeps bits 3-7.
	case 1: return uint8_t((dsw0(space->machine) & 0x07) | (v & 0xf8));
	case 2:
	{
		const uint32_t dsw = dsw0_word(space->machine);
		uint32_t group;
		// Each group is three switches moved to bits 5-7: bits 13-15 shift down by 8, so 0xa000
		// shows as 0xa0, and bits 9-11 by 4, so 0x600 shows as 0x60. In state 0, bits 5-7 are
		// already in place. The reads that select a group move between 1 and 2 but never return to
		// 0.
		if (amstrad.dipstate == 1)
			group = (dsw & 0xe000) >> 8;
		else if (amstrad.dipstate == 2)
			group = (dsw & 0x0e00) >> 4;
		else
			group = dsw & 0xe0;
		return uint8_t(group | (v & 0x1f));
	}
	default: return v;
	}
}

// Shared by both PC200 ports, which differ only in the printer device. It does not look at
// dipstate, so earlier reads never change the group shown.
uint8_t pc200_lpt_switches(address_space *space, running_device *lpt, int reg)
{
	const uint8_t v = lpt_read(lpt, reg);
	switch (reg)
	{
	case 1: return uint8_t((dsw0(space->machine) & 0x07) | (v & 0xf8));
	// Two switches fill bits 6 and 7 and the port keeps bits 0-4, so bit 5 always reads 0.
	// Switches at 0x80 with 0xEC from the port give 0x8C.
	case 2: return uint8_t((dsw0(space->machine) & 0xc0) | (v & 0x1f));
	default: return v;
	}
}

uint8_t pc200_port378_r(address_space *space, int reg)
{
	return pc200_lpt_switches(space, amstrad.lpt1, reg);
}

uint8_t pc200_port278_r(address_space *space, int reg)
{
	return pc200_lpt_switches(space, amstrad.lpt2, reg);
}

void save(running_machine *machine, const char *name, void *data, uint32_t size)
{
	state_register_entry(machine, "globals", nullptr, 0, name, data, size, 1, __FILE__, __LINE__);
}

} // namespace

void amstrad_init(running_machine *machine)
{
	// The instance outlives a machine, so values from an earlier run have to be cleared. This must
	// come before the device lookups, whose pointers it would otherwise wipe.
	amstrad = amstrad_state{};
	amstrad.lpt1 = machine_find_device(machine, "lpt_1");
	amstrad.lpt2 = machine_find_device(machine, "lpt_2");
// The field's own name becomes part of the saved entry's name, so renaming a field also renames
// its entry. The device pointers are left out because they mean nothing in another run; the
// lookups above set them again.
#define AMSTRAD_SAVE(field) save(machine, "amstrad." #field, &amstrad.field, sizeof amstrad.field)
	AMSTRAD_SAVE(mouse_x);
	AMSTRAD_SAVE(mouse_y);
	AMSTRAD_SAVE(port60);
	AMSTRAD_SAVE(port61);
	AMSTRAD_SAVE(port62);
	AMSTRAD_SAVE(port65);
	AMSTRAD_SAVE(dipstate);
#undef AMSTRAD_SAVE
}

// Turns a byte handler into a 16-bit bus handler with external linkage, the form a memory map can
// name. The byte handler is a template argument, so it is bound at compile time.
#define AMSTRAD_LANES_R(name, reg) \
	uint16_t name(address_space *space, offs_t offset, uint16_t mem_mask) \
	{ \
		return lanes_r<reg>(space, offset, mem_mask); \
	}
#define AMSTRAD_LANES_W(name, reg) \
	void name(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask) \
	{ \
		lanes_w<reg>(space, offset, data, mem_mask); \
	}

// One base address serves each range: offsets 0, 1 and 2 of the first handler cover registers 0-5,
// that is ports 0x60-0x65.
AMSTRAD_LANES_R(pc1640_16le_port60_r, port60_r)
AMSTRAD_LANES_W(pc1640_16le_port60_w, port60_w)
AMSTRAD_LANES_R(pc1640_16le_mouse_x_r, mouse_x_r)
AMSTRAD_LANES_W(pc1640_16le_mouse_x_w, mouse_x_w)
AMSTRAD_LANES_R(pc1640_16le_mouse_y_r, mouse_y_r)
AMSTRAD_LANES_W(pc1640_16le_mouse_y_w, mouse_y_w)
AMSTRAD_LANES_R(pc1640_16le_port378_r, pc1640_port378_r)
AMSTRAD_LANES_R(pc200_16le_port378_r, pc200_port378_r)
AMSTRAD_LANES_R(pc200_16le_port278_r, pc200_port278_r)

#undef AMSTRAD_LANES_W
#undef AMSTRAD_LANES_R

// Reads 0 and never reach "lpt_2"; the low lane's 0x278 or 0x27A shows
// switch bits 9-11 at 0x37A from then on.
uint16_t pc1640_16le_port278_r(address_space *, offs_t, uint16_t mem_mask)
{
	// An access to the high lane alone, such as 0x279, leaves the chosen group as it was.
	if (mem_mask & 0x00ff)
		amstrad.dipstate = 2;
	return 0;
}

// Reads 0; the low lane's 0x427A shows switch bits 13-15 at 0x37A.
uint16_t pc1640_16le_port4278_r(address_space *, offs_t offset, uint16_t mem_mask)
{
	// Offsets count words, so offset 1 is 0x4278 + 2 = 0x427A. A read of 0x4278 itself does not
	// change the group.
	if (offset == 1 && (mem_mask & 0x00ff))
		amstrad.dipstate = 1;
	return 0;
}

/* ----- input ports ----- */

// clang-format off
#define AMSTRAD_LANGUAGE(with_less_checks) \
	PORT_DIPNAME(0x07, 0x07, "Name/Language") \
	with_less_checks \
	PORT_DIPSETTING(0x01, DEF_STR(Italian)) \
	PORT_DIPSETTING(0x02, "V.g. vänta") \
	PORT_DIPSETTING(0x03, "Vent et cjeblik") \
	PORT_DIPSETTING(0x04, DEF_STR(Spanish)) \
	PORT_DIPSETTING(0x05, DEF_STR(French)) \
	PORT_DIPSETTING(0x06, DEF_STR(German)) \
	PORT_DIPSETTING(0x07, DEF_STR(English))
// Handed to AMSTRAD_LANGUAGE to name the value 0. The PC1640 list passes the empty macro instead
// and so has no entry for 0.
#define AMSTRAD_LESS_CHECKS PORT_DIPSETTING(0x00, "English/less checks")
#define AMSTRAD_NO_SETTING

// PORT_MODIFY edits a DSW0 port that must already be defined by the ports this list is added to.
// Bits 0-2 show up in the parallel status and bits 6-7 in the control register, so the defaults
// 0x07 and 0x80 read there as 7 in the low status bits and 0x80 in the top control bits.
INPUT_PORTS_START(amstrad_pc200_dsw0)
	PORT_MODIFY("DSW0")
	AMSTRAD_LANGUAGE(AMSTRAD_LESS_CHECKS)
	PORT_DIPNAME(0x08, 0x00, "37a 0x40")
	PORT_DIPSETTING(0x00, "0x00")
	PORT_DIPSETTING(0x08, "0x08")
	PORT_DIPNAME(0x30, 0x00, "Integrated Graphics Adapter")
	PORT_DIPSETTING(0x00, "CGA 1")
	PORT_DIPSETTING(0x10, "CGA 2")
	PORT_DIPSETTING(0x20, "external")
	PORT_DIPSETTING(0x30, "MDA")
	PORT_DIPNAME(0xc0, 0x80, "Startup Mode")
	PORT_DIPSETTING(0x00, "external Color 80 Columns")
	PORT_DIPSETTING(0x40, "Color 40 Columns")
	PORT_DIPSETTING(0x80, "Color 80 Columns")
	PORT_DIPSETTING(0xc0, DEF_STR(Mono))
INPUT_PORTS_END

INPUT_PORTS_START(amstrad_pc1512_dsw0)
	PORT_MODIFY("DSW0")
	AMSTRAD_LANGUAGE(AMSTRAD_LESS_CHECKS)
	PORT_BIT(0x20, 0x20, UNUSED)
INPUT_PORTS_END

INPUT_PORTS_START(amstrad_pc1640_dsw0)
	PORT_MODIFY("DSW0")
	AMSTRAD_LANGUAGE(AMSTRAD_NO_SETTING)
	PORT_DIPNAME(0x40, 0x00, "37a 0x40")
	PORT_DIPSETTING(0x00, "0x00")
	PORT_DIPSETTING(0x40, "0x40")
	PORT_DIPNAME(0x80, 0x00, "37a 0x80")
	PORT_DIPSETTING(0x00, "0x00")
	PORT_DIPSETTING(0x80, "0x80")
	PORT_DIPNAME(0xe00, 0x600, "37a after 427a read")
	PORT_DIPSETTING(0x000, "?0standard")
	PORT_DIPSETTING(0x200, "?scandinavian")
	PORT_DIPSETTING(0x600, "?spain")
	PORT_DIPSETTING(0xa00, "?greeck")
	PORT_DIPSETTING(0xe00, "?standard")
	PORT_DIPNAME(0xe000, 0x0000, "37a after 427a read")
	PORT_DIPSETTING(0x0000, "?Integrated Graphic Adapter IGA (EGA)")
	PORT_DIPSETTING(0x2000, "?External EGA/VGA")
	PORT_DIPSETTING(0x6000, "CGA 40 Columns")
	PORT_DIPSETTING(0xa000, "CGA 80 Columns")
	PORT_DIPSETTING(0xe000, "MDA/Hercules/Multiple Graphic Adapters")
INPUT_PORTS_END

INPUT_PORTS_START(amstrad_keyboard)
	PORT_INCLUDE(pc_keyboard)
	PORT_MODIFY("pc_keyboard_7")
	PORT_BIT(0x0080, 0, KEYBOARD) PORT_NAME("Amstrad Joystick Button 2")
	PORT_BIT(0x0100, 0, KEYBOARD) PORT_NAME("Amstrad Joystick Button 1")
	PORT_BIT(0x0200, 0, KEYBOARD) PORT_NAME("Amstrad Joystick Right")
	PORT_BIT(0x0400, 0, KEYBOARD) PORT_NAME("Amstrad Joystick Left")
	PORT_BIT(0x0800, 0, KEYBOARD) PORT_NAME("Amstrad Joystick Down")
	PORT_BIT(0x1000, 0, KEYBOARD) PORT_NAME("Amstrad Joystick Up")
	PORT_BIT(0x2000, 0, KEYBOARD) PORT_NAME("Amstrad Mouse Button right")
	PORT_BIT(0x4000, 0, KEYBOARD) PORT_NAME("Amstrad Mouse Button left")
	PORT_START("pc_mouse_x")
	PORT_BIT(0xff, 0, MOUSE_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(0) PORT_REVERSE
	PORT_START("pc_mouse_y")
	PORT_BIT(0xff, 0, MOUSE_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(0)
INPUT_PORTS_END
// clang-format on

#undef AMSTRAD_NO_SETTING
#undef AMSTRAD_LESS_CHECKS
#undef AMSTRAD_LANGUAGE
