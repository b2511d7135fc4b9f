// snes_obc1.cpp - the OBC1 sprite-table chip: the CPU selects an object and
// writes its four attribute bytes and two extra bits through a window at
// 6000-7FFF (low 13 bits used) into an object table in the chip's 8 KB RAM.
//
//   1FF0-1FF3  r/w  attribute byte n of the selected object
//   1FF4       r/w  the byte holding its extra bits (writes change its pair)
//   1FF5       r/w  bit 0: table at 1800 (set) or 1C00 (clear)
//   1FF6       r/w  object number (bits 0-6)
//   other      r/w  the chip RAM byte itself
#include "drux/drivers/snes.h"

#include "emu/state.h"

obc1_state_t obc1_state;

namespace {

inline uint8_t &chip_ram(uint32_t r)
{
	return snes_ram[r & 0x1fff];
}

inline uint32_t object_byte(uint32_t r)
{
	return obc1_state.offset + (obc1_state.address << 2) + (r - 0x1ff0);
}

inline uint32_t extra_byte()
{
	return obc1_state.offset + 0x200 + (obc1_state.address >> 2);
}

inline void set_base(uint8_t data)
{
	obc1_state.offset = (data & 1) ? 0x1800 : 0x1c00;
}

inline void select(uint8_t data)
{
	obc1_state.address = data & 0x7f;
	obc1_state.shift = uint32_t(data & 3) << 1;
}

} // anonymous namespace

uint8_t obc1_port_read(offs_t offset)
{
	const uint32_t r = offset & 0x1fff;
	if (r >= 0x1ff0 && r <= 0x1ff3)
		return chip_ram(object_byte(r));
	if (r == 0x1ff4)
		return chip_ram(extra_byte());
	return chip_ram(r);
}

void obc1_port_write(offs_t offset, uint8_t data)
{
	const uint32_t r = offset & 0x1fff;
	switch (r)
	{
		case 0x1ff0: case 0x1ff1: case 0x1ff2: case 0x1ff3:
			chip_ram(object_byte(r)) = data;
			return;
		case 0x1ff4:
		{
			uint8_t &b = chip_ram(extra_byte());
			b = uint8_t((b & ~(3u << obc1_state.shift)) | ((data & 3u) << obc1_state.shift));
			return;
		}
		case 0x1ff5:
			set_base(data);
			break;
		case 0x1ff6:
			select(data);
			break;
		default:
			break;
	}
	chip_ram(r) = data;
}

// The fields follow the RAM's control bytes; the RAM itself is kept.
void obc1_init(void)
{
	set_base(snes_ram[0x1ff5]);
	select(snes_ram[0x1ff6]);
}

// The chip RAM is saved with the fields: snes_ram's own items cover work
// RAM and the I/O registers only.
void obc1_register_state(running_machine *machine)
{
	state_register_entry(machine, "globals", nullptr, 0, "obc1_state.offset", &obc1_state.offset, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "obc1_state.address", &obc1_state.address, 4, 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "obc1_state.shift", &obc1_state.shift, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "snes_ram.obc1", snes_ram, 1, 0x2000, __FILE__, __LINE__);
	// the object's pair of extra bits in their byte: 0, 2, 4 or 6
	state_require_range(machine, obc1_state.shift, 0, 6, "the OBC1's extra bits shift");
}
