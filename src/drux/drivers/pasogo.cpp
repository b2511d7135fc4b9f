// pasogo.cpp - the KOEI PasoGo: an 80188 with a single-chip PC controller
// (registers, a clock, the joypad and an EMS mapper of 26 16 KB windows),
// an 8254 and an 8259, a 640-pixel LCD and a cartridge of up to 1 MB.
//
//   00000-7FFFF  RAM                 B8000-BFFFF  video memory
//   80000-B7FFF  EMS windows 1-14    C0000-EFFFF  EMS windows 15-26
//   F0000-FFFFF  the cartridge's first 64 KB
#include "drux/drivers/pasogo.h"

#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/romload.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstdio>
#include <cstring>

namespace {

// This is both the size of the "user1" region and the limit pasogo_cart_load applies before it
// copies. The two must change together: a higher limit over an unchanged ROM_REGION would let the
// copy run past the region's end.
constexpr uint32_t CART_SIZE = 0x100000;
constexpr uint32_t CART_RESET_END = 0x10000;   // the reset entry ends the first 64 KB

// driver_data is the block that pasogo_state::alloc provides through MCONFIG_DRIVER_DATA. The cast
// is unchecked, so it holds only for machines built from pasogo_machine_config.
pasogo_state *state_of(running_machine *machine) { return static_cast<pasogo_state *>(machine->driver_data); }

unsigned pc_of(address_space *space)
{
	return unsigned(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC));
}

// Each tick adds a second and returns at the first unit that does not overflow, so 23:59:59 falls
// through every test, becomes 00:00:00 and adds a day. The day count is 12 bits wide: 0xfff is
// followed by 0.
void vg230_timer_tick(running_machine *machine, void *, int32_t)
{
	pasogo_state *s = state_of(machine);
	// The test is "below 60", not "equal to 60", because a program can write 60 to 63 through the
	// 6-bit mask in vg230_io_w. A written 62 becomes 63 here, is reset to 0 and carries into the
	// minutes.
	if (++s->seconds < 60)
		return;
	s->seconds = 0;
	if (++s->minutes < 60)
		return;
	s->minutes = 0;
	if (++s->hours <= 23)
		return;
	s->hours = 0;
	s->days = (s->days + 1) & 0xfff;
}

uint8_t vg230_io_r(address_space *space, offs_t offset)
{
	pasogo_state *s = state_of(space->machine);
	// The counter moves with port reads, not with time: reading either port, even just the index,
	// adds 0x100. From the initial 0x7200 the first read makes it 0x7300, and the sum wraps at 16
	// bits. The steps leave the low byte unchanged.
	s->bios_timer = uint16_t(s->bios_timer + 0x100);
	if (!(offset & 1))
		return s->index;
	uint8_t v;
	bool log = true;
	switch (s->index)
	{
		// The joypad reaches the bus only while bit 0 of register 0x09 is set. Its inputs rest at
		// 1, so the 0xff returned otherwise looks like a pad with nothing pressed.
		case 0x0a: v = (s->data[0x09] & 1) ? uint8_t(input_port_read(space->machine, "JOY")) : 0xff; break;
		case 0x30: v = uint8_t(s->bios_timer); break;
		case 0x31: v = uint8_t(s->bios_timer >> 8); log = false; break;
		case 0x70: v = uint8_t(s->seconds); log = false; break;
		case 0x71: v = uint8_t(s->minutes); log = false; break;
		case 0x72: v = uint8_t(s->hours); log = false; break;
		case 0x73: v = uint8_t(s->days); break;
		case 0x74: v = uint8_t(s->days >> 8); break;
		case 0x79: v = s->data[0x79]; log = false; break;
		case 0x7a:
			// Bits 0 and 1 come from the live request flags and the other six from the last byte
			// written, so the stored copy of the two low bits is never seen.
			v = uint8_t((s->data[0x7a] & 0xfc) | (s->alarm_interrupt_request ? 2 : 0) |
			            (s->onehertz_interrupt_request ? 1 : 0));
			break;
		case 0xc1:
			// Bit 0 reads as 1 once after pasogo_init and then as 0, because the read itself
			// clears the flag. The value must be built before the clearing line, or the 1 would
			// never be seen.
			v = uint8_t((s->data[0xc1] & 0xfe) | (s->pmu_flag ? 1 : 0));
			s->pmu_flag = 0;
			log = false;
			break;
		default: v = s->data[s->index]; break;
	}
	if (log)
		logerror("%.5x vg230 %02x read %.2x\n", pc_of(space), unsigned(s->index), unsigned(v));
	return v;
}

void vg230_io_w(address_space *space, offs_t offset, uint8_t data)
{
	pasogo_state *s = state_of(space->machine);
	if (!(offset & 1))
	{
		s->index = data;
		return;
	}
	// The raw byte is stored before it is decoded. Registers without a case of their own read back
	// this copy, while the clock registers 0x70 to 0x74 are answered from the running counters
	// instead.
	s->data[s->index] = data;
	switch (s->index)
	{
		case 0x70: s->seconds = data & 0x3f; break;
		case 0x71: s->minutes = data & 0x3f; break;
		case 0x72: s->hours = data & 0x1f; break;
		// The 12-bit day count is written in two parts, each keeping the other's bits. With days
		// at 0x123, writing 0x56 here gives 0x156, and writing 0x04 to register 0x74 then gives
		// 0x456.
		case 0x73: s->days = (s->days & 0xf00) | data; break;
		case 0x74: s->days = (s->days & 0x0ff) | (data & 0x0f) << 8; break;
		case 0x75: s->alarm_seconds = data & 0x3f; break;
		case 0x76: s->alarm_minutes = data & 0x3f; break;
		case 0x77: s->alarm_hours = data & 0x1f; break;
		case 0x78: s->alarm_days = data & 0x1f; break;
		case 0x79:
			s->onehertz_interrupt_on = data & 1;
			s->alarm_interrupt_on = (data >> 1) & 1;
			return;
		case 0x7a:
			// Writing a 1 to bit 1 acknowledges both requests together; a write with that bit
			// clear leaves them pending.
			if (data & 2)
				s->alarm_interrupt_request = s->onehertz_interrupt_request = 0;
			break;
		default: break;
	}
	logerror("%.5x vg230 %02x write %.2x\n", pc_of(space), unsigned(s->index), unsigned(data));
}

uint8_t ems_r(address_space *space, offs_t offset)
{
	pasogo_state *s = state_of(space->machine);
	switch (offset & 3)
	{
		case 0: return s->ems_data;
		case 2:
		// Offsets 2 and 3 become bytes 0 and 1 of the mapper last selected through offset 0.
		// Offset 1 has no register and reads 0.
		case 3: return s->mapper[s->ems_index].data[offset & 1];
		default: return 0;
	}
}

void ems_w(address_space *space, offs_t offset, uint8_t data)
{
	pasogo_state *s = state_of(space->machine);
	switch (offset & 3)
	{
		case 0:
		{
			s->ems_data = data;
			// The byte is a window's address divided by 0x1000, and dropping two bits rounds it to
			// 16 KB. 0xc4 stands for 0xc4000 and selects 14 + 1 = 15, which is "bank16". Values
			// outside both ranges, such as 0xb8 for the video memory, keep the earlier selection.
			const int page = data & 0xfc;
			if (page >= 0x80 && page <= 0xb4)
				s->ems_index = (page - 0x80) >> 2;
			else if (page >= 0xc0 && page <= 0xec)
				s->ems_index = 14 + ((page - 0xc0) >> 2);
			break;
		}
		case 2:
		case 3:
		{
			pasogo_ems_mapper &m = s->mapper[s->ems_index];
			m.data[offset & 1] = data;
			// The address is rebuilt after either byte, so a two-byte change passes through a mix
			// of old and new. Bytes 0x23 and 0x80 give type 0 and address 0x23 << 14 = 0x8c000.
			m.address = uint32_t(m.data[1] & 0x0f) << 22 | uint32_t(m.data[0]) << 14;
			m.on = m.data[1] & 0x80;
			m.type = (m.data[1] >> 4) & 7;
			logerror("%.5x ems mapper %d(%05x)on:%d type:%d address:%07x\n", pc_of(space), s->ems_index,
			         unsigned(s->ems_data) << 12, m.on, m.type, unsigned(m.address));
			char bank[16];
			std::snprintf(bank, sizeof(bank), "bank%d", s->ems_index + 1);
			// Both target regions are 1 MB, so the mask keeps the pointer inside them. The address
			// is a multiple of 0x4000, so a whole window still fits at the highest value, 0xfc000.
			// Types above 2 leave the bank where it was.
			const uint32_t at = m.address & 0xfffff;
			if (m.type == 0 || m.type == 1)
				memory_set_bankptr(space->machine, bank, memory_region_base(space->machine, "maincpu") + at);
			else if (m.type == 2)
				memory_set_bankptr(space->machine, bank, memory_region_base(space->machine, "user1") + at);
			break;
		}
		default: break;
	}
}

void pasogo_pic_irq(running_device *device, int state)
{
	running_device *cpu = machine_find_device(device->machine, "maincpu");
	cpu_queue_input_line(cpu, 0, state ? HOLD_LINE : CLEAR_LINE);
}

int32_t pasogo_irq_ack(running_device *device, int32_t)
{
	// The CPU calls this when it accepts the interrupt, and the 8259 supplies the vector. It
	// relies on s->pic, which pasogo_machine_reset fills in before it registers this callback.
	return pic8259_acknowledge(state_of(device->machine)->pic);
}

void pasogo_interrupt(running_device *) {}

void pasogo_palette_init(running_machine *machine, const uint8_t *)
{
	static const uint32_t PENS[4] = { 0x000000, 0x2d2d2b, 0x829fa6, 0xffffff };
	for (int i = 0; i < 4; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | PENS[i]);
}

uint32_t pasogo_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// This is the same memory that pasogo_init puts behind "bank28", so whatever the CPU writes at
	// 0xb8000 is drawn without a copy.
	const uint8_t *vram = memory_region_base(screen->machine, "maincpu") + 0xb8000;
	for (int y = cliprect->min_y; y <= cliprect->max_y && y < 240; y++)
	{
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		// Rows are spread over four blocks of 0x2000 bytes by their two low bits, with 80 bytes to
		// a row. Row 5 lies in block 1 as its second row, at 0x2000 + 80 = 0x2050. The 240 rows
		// use 60 per block.
		const uint8_t *line = vram + (y & 3) * 0x2000 + (y >> 2) * 80;
		// The top bit of a byte is its leftmost pixel. A set bit draws pen 0, black, and a clear
		// bit pen 3, white; the two grey pens are not used here.
		for (int x = cliprect->min_x; x <= cliprect->max_x && x < 640; x++)
			row[x] = (line[x >> 3] & (0x80 >> (x & 7))) ? 0 : 3;
	}
	return 0;
}

void pasogo_init(running_machine *machine)
{
	pasogo_state *s = state_of(machine);
	s->index = 0;
	std::memset(s->data, 0, sizeof(s->data));
	s->alarm_seconds = s->alarm_minutes = s->alarm_hours = s->alarm_days = 0;
	s->onehertz_interrupt_on = s->alarm_interrupt_on = 0;
	s->onehertz_interrupt_request = s->alarm_interrupt_request = 0;
	s->pmu_flag = 1;
	timer_alloc_armed(machine, attotime_make(1, 0), nullptr, 0, vg230_timer_tick, __FILE__, __LINE__, "vg230_timer");
	system_time now;
	machine_get_base_datetime(machine, &now);
	s->seconds = now.local_time.second;
	s->minutes = now.local_time.minute;
	s->hours = now.local_time.hour;
	s->days = 0;
	s->bios_timer = 0x7200;
	s->ems_data = 0;
	s->ems_index = 0;
	std::memset(s->mapper, 0, sizeof(s->mapper));
	// The cartridge's first 64 KB stay fixed at 0xf0000, so the reset entry can be fetched before
	// any EMS window is programmed. ems_w only ever moves banks 1 to 26.
	memory_set_bankptr(machine, "bank27", memory_region_base(machine, "user1"));
	memory_set_bankptr(machine, "bank28", memory_region_base(machine, "maincpu") + 0xb8000);
}

void pasogo_machine_reset(running_machine *machine)
{
	pasogo_state *s = state_of(machine);
	s->cpu = machine_find_device(machine, "maincpu");
	s->pic = machine_find_device(machine, "pic8259");
	cpu_set_irq_ack_callback(s->cpu, pasogo_irq_ack);
}

// Returns 0 on success and 1 on failure. Software list entries and plain files take separate
// paths, and both check the size against CART_SIZE before they write into "user1".
int pasogo_cart_load(running_device *image)
{
	uint8_t *user = memory_region_base(image->machine, "user1");
	if (image_software_entry(image) != nullptr)
	{
		const uint8_t *data = image_software_region_base(image, "rom");
		// An entry without a "rom" region counts as size 0. It is accepted, and "user1" keeps the
		// 0xff fill from its ROM_REGION.
		const uint32_t size = data != nullptr ? image_software_region_length(image, "rom") : 0;
		if (size > CART_SIZE)
		{
			image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "Unsupported cartridge size");
			return 1;
		}
		if (size > 0)
			std::memcpy(user, data, size);
		return 0;
	}
	// the CPU starts at FFFF0, the cartridge's byte FFF0: a file must reach
	// to the end of its first 64 KB
	if (image_check_length(image, CART_RESET_END, UINT64_MAX) != 0)
		return 1;
	const uint64_t size = image_file_length(image);
	// "user1" holds 1 MB: a longer file would be read past it
	if (size > CART_SIZE)
	{
		image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "Unsupported cartridge size");
		return 1;
	}
	image_file_seek(image, 0, SEEK_SET);
	// A short read is a failure too, although the bytes that did arrive stay in "user1".
	if (image_file_read(image, user, uint32_t(size)) != size)
	{
		logerror("%s load error\n", image_filename(image));
		return 1;
	}
	return 0;
}

// Only the first counter is wired: its output drives request 0 of the 8259. The other two can be
// programmed and read through the ports, but their outputs go nowhere.
const pit8253_config pasogo_pit8254_config = { { { 1193180, DEVCB_NULL, DEVCB_DEVICE_LINE("pic8259", pic8259_ir0_w) },
	                                             { 1193180, DEVCB_NULL, DEVCB_NULL },
	                                             { 1193180, DEVCB_NULL, DEVCB_NULL } } };
const pic8259_interface pasogo_pic8259_config = { DEVCB_LINE(pasogo_pic_irq) };

} // namespace

/* ----- address maps ----- */

// clang-format off
#define EMS_BANK(n, start) AM_RANGE(start, start + 0x3fff) AM_READWRITE_BANK("bank" #n)

static ADDRESS_MAP_START(pasogo_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_GLOBALMASK(0xfffff)
	AM_RANGE(0x00000, 0x7ffff) AM_RAM
	EMS_BANK(1, 0x80000) EMS_BANK(2, 0x84000) EMS_BANK(3, 0x88000) EMS_BANK(4, 0x8c000)
	EMS_BANK(5, 0x90000) EMS_BANK(6, 0x94000) EMS_BANK(7, 0x98000) EMS_BANK(8, 0x9c000)
	EMS_BANK(9, 0xa0000) EMS_BANK(10, 0xa4000) EMS_BANK(11, 0xa8000) EMS_BANK(12, 0xac000)
	EMS_BANK(13, 0xb0000) EMS_BANK(14, 0xb4000)
	AM_RANGE(0xb8000, 0xbffff) AM_READWRITE_BANK("bank28")
	EMS_BANK(15, 0xc0000) EMS_BANK(16, 0xc4000) EMS_BANK(17, 0xc8000) EMS_BANK(18, 0xcc000)
	EMS_BANK(19, 0xd0000) EMS_BANK(20, 0xd4000) EMS_BANK(21, 0xd8000) EMS_BANK(22, 0xdc000)
	EMS_BANK(23, 0xe0000) EMS_BANK(24, 0xe4000) EMS_BANK(25, 0xe8000) EMS_BANK(26, 0xec000)
	AM_RANGE(0xf0000, 0xfffff) AM_READ_BANK("bank27")
ADDRESS_MAP_END

static ADDRESS_MAP_START(pasogo_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0020, 0x0021) AM_DEVREADWRITE("pic8259", pic8259_r, pic8259_w)
	AM_RANGE(0x0026, 0x0027) AM_READWRITE(vg230_io_r, vg230_io_w)
	AM_RANGE(0x0040, 0x0043) AM_DEVREADWRITE("pit8254", pit8253_r, pit8253_w)
	AM_RANGE(0x006c, 0x006f) AM_READWRITE(ems_r, ems_w)
ADDRESS_MAP_END

INPUT_PORTS_START(pasogo)
	PORT_START("JOY")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_NAME("O")
	PORT_BIT(0x02, 0x02, BUTTON2) PORT_NAME("X")
	PORT_BIT(0x04, 0x04, JOYSTICK_UP)
	PORT_BIT(0x08, 0x08, JOYSTICK_DOWN)
	PORT_BIT(0x10, 0x10, JOYSTICK_RIGHT)
	PORT_BIT(0x20, 0x20, JOYSTICK_LEFT)
	PORT_BIT(0x40, 0x40, BUTTON3) PORT_NAME("a") PORT_CODE(KEYCODE(ITEM_ID_A))
	PORT_BIT(0x80, 0x80, BUTTON4) PORT_NAME("b") PORT_CODE(KEYCODE(ITEM_ID_B))
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(pasogo_machine_config)
	MCONFIG_DRIVER_DATA(pasogo_state::alloc)
	MCONFIG_CPU_ADD("maincpu", i80188_get_info, 10000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pasogo_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pasogo_io)
	MCONFIG_CPU_VBLANK_INT("screen", pasogo_interrupt)
	MCONFIG_MACHINE_RESET(pasogo_machine_reset)

	MCONFIG_DEVICE_ADD("pit8254", PIT8254, 0)
	MCONFIG_DEVICE_CONFIG(pasogo_pit8254_config)
	MCONFIG_DEVICE_ADD("pic8259", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(pasogo_pic8259_config)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 400)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 399)
	MCONFIG_PALETTE_LENGTH(4)
	MCONFIG_PALETTE_INIT(pasogo_palette_init)
	MCONFIG_VIDEO_UPDATE(pasogo_video_update)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("pasogo_cart")
	MCONFIG_CARTSLOT_LOAD(pasogo_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "pasogo")
MCONFIG_END

ROM_START(pasogo)
	ROM_REGION(0x100000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x100000, "user1", ROMREGION_ERASEFF)
ROM_END

extern const game_driver driver_pasogo;
const game_driver driver_pasogo = { "src/drux/drivers/pasogo.cpp", "0", "pasogo", "PasoGo", "1996", "KOEI",
	                                pasogo_machine_config, INPUT_PORTS_NAME(pasogo), pasogo_init, ROM_NAME(pasogo), "0",
	                                GAME_NOT_WORKING | GAME_NO_SOUND };
