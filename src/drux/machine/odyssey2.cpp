// odyssey2.cpp - the Odyssey 2 / Videopac machine: the 8048's ports (the
// keyboard scan, the joysticks on the bus port), the external bus shared by
// the RAM, the video chip and the speech module, and the cartridge pages.
#include "drux/drivers/odyssey2.h"

#include "emu/attotime.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/sound/sp0256.h"
#include "emu/timer.h"
#include "emu/video/i8244.h"

#include <cstring>

// Routes the 8048's port and bus accesses through one shared state. The last value written to port
// 1 selects the cartridge page and decides whether a bus access reaches the RAM or the video chip,
// while port 2's low bits select the key row or joystick that the next read returns. Driver init
// allocates the RAM, and machine start finds the devices, input ports and cartridge that the
// handlers use. Reset sets both ports to 0xff and maps the page that goes with them.
odyssey2_state odyssey2;

namespace {

double now(address_space *space) { return attotime_to_double(timer_current_time(space->machine)); }

// The port lines, logged only when a log is kept: the ports are read and
// written all the time.
#define O2_LOG(...) do { if (logerror_listening()) logerror(__VA_ARGS__); } while (0)

const char *const key_rows[6] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4", "KEY5" };
const input_port_config *key_ports[6], *joy_ports[2];
uint8_t *cartridge;
// -1 matches no page, so the first odyssey2_switch_banks after machine start sets the bank
// pointers instead of returning early.
int page = -1;

} // namespace

uint8_t odyssey2_getp1(address_space *space, offs_t)
{
	O2_LOG("%.9f p1 read %.2x\n", now(space), odyssey2.p1);
	return odyssey2.p1;
}

void odyssey2_putp1(address_space *space, offs_t, uint8_t data)
{
	odyssey2.p1 = data;
	// Takes the page from odyssey2.p1, so the store above has to come first.
	odyssey2_switch_banks(space->machine);
	if (odyssey2.video != nullptr)
		odyssey2_set_lum(odyssey2.video, data >> 7);
	O2_LOG("%.6f p1 written %.2x\n", now(space), data);
}

// With bit 2 of p1 clear, this scans the row in p2's low three bits. A 0 bit is a pressed key and
// the highest one wins; its column goes into bits 5-7 with bit 4 clear, so keys 0xdf give column 2
// and a high nibble of 4. No key, or row 6 or 7, gives 0xf there. The result stays in p2.
uint8_t odyssey2_getp2(address_space *space, offs_t)
{
	if (odyssey2.p1 & 0x04)
		odyssey2.p2 |= 0xf0;
	else
	{
		const int row = odyssey2.p2 & 7;
		const uint8_t keys = row < 6 ? uint8_t(input_port_read_direct(key_ports[row])) : 0xff;
		for (int column = 0; column < 8; column++)
			if (!(keys & (0x80 >> column)))
			{
				odyssey2.p2 = uint8_t((odyssey2.p2 & 0x0f) | column << 5);
				break;
			}
		if (keys == 0xff)
			odyssey2.p2 |= 0xf0;
	}
	O2_LOG("%.6f p2 read %.2x\n", now(space), odyssey2.p2);
	return odyssey2.p2;
}

void odyssey2_putp2(address_space *space, offs_t, uint8_t data)
{
	odyssey2.p2 = data;
	O2_LOG("%.6f p2 written %.2x\n", now(space), data);
}

uint8_t odyssey2_getbus(address_space *space, offs_t)
{
	uint8_t data = 0xff;
	if ((odyssey2.p2 & 7) == 1)
		data = uint8_t(input_port_read_direct(joy_ports[0]));
	else if ((odyssey2.p2 & 7) == 0)
		data = uint8_t(input_port_read_direct(joy_ports[1]));
	O2_LOG("%.6f bus read %.2x\n", now(space), data);
	return data;
}

void odyssey2_putbus(address_space *space, offs_t, uint8_t data)
{
	O2_LOG("%.6f bus written %.2x\n", now(space), data);
}

uint8_t odyssey2_t0_r(address_space *, offs_t) { return (odyssey2.speech != nullptr && odyssey2.lrq == 1) ? 0 : 1; }

uint8_t odyssey2_t1_r(address_space *, offs_t) { return uint8_t(o2_video_t1_r(odyssey2.video)); }

void odyssey2_lrq_w(running_device *, int level) { odyssey2.lrq = level; }

uint8_t odyssey2_bus_r(address_space *, offs_t offset)
{
	// Bit 3 or 6 takes the video chip off the read path; the RAM then answers unless bit 4 is set
	// as well. With p1 at 0xff after reset, reads give 0.
	if (odyssey2.p1 & 0x48)
		return (odyssey2.p1 & 0x10) ? 0 : odyssey2.ram[offset & 0xff];
	return o2_video_r(odyssey2.video, offset);
}

uint8_t g7400_bus_r(address_space *space, offs_t offset) { return odyssey2_bus_r(space, offset); }

namespace {

// The bus write; the speech path only where a speech chip is fitted.
void bus_write(offs_t offset, uint8_t data, running_device *speech)
{
	offset &= 0xff;
	if ((odyssey2.p1 & 0x50) == 0)
	{
		odyssey2.ram[offset] = data;
		// The byte lands in the RAM as well. The speech command is the low seven bits of the
		// address, not the data: offset 0x85 with data 0x20 sends 5.
		if (speech != nullptr && (offset & 0x80) && (data & 0x20))
		{
			logerror("voice write %02X, data = %02X (p1 = %02X)\n", offset, data, odyssey2.p1);
			sp0256_ald_w(speech, 0, uint8_t(offset & 0x7f));
		}
	}
	else if (!(odyssey2.p1 & 0x08))
		o2_video_w(odyssey2.video, offset, data);
}

} // namespace

void odyssey2_bus_w(address_space *, offs_t offset, uint8_t data) { bus_write(offset, data, odyssey2.speech); }

void g7400_bus_w(address_space *, offs_t offset, uint8_t data) { bus_write(offset, data, nullptr); }

void odyssey2_switch_banks(running_machine *machine)
{
	const int now_page = odyssey2.p1 & 3;
	if (now_page == page)
		return;
	page = now_page;
	memory_set_bankptr(machine, "bank1", cartridge + page * 0x800);
	memory_set_bankptr(machine, "bank2", cartridge + page * 0x800);
}

void odyssey2_driver_init(running_machine *machine)
{
	uint8_t *gfx = memory_region_base(machine, "gfx1");
	for (int i = 0; i < 256; i++)
		gfx[i] = uint8_t(i);
	odyssey2.ram = resource_pool_alloc_array_clear<uint8_t>(machine, 256, __FILE__, __LINE__);
}

void odyssey2_machine_start(running_machine *machine)
{
	odyssey2.video = machine_find_device(machine, "custom");
	// without the speech chip's ROM the console runs as without the module
	odyssey2.speech = romload_optional_absent(machine, "sp0256b-019.bin") ? nullptr
	                                                                      : machine_find_device(machine, "sp0256_speech");
	for (int i = 0; i < 6; i++)
		key_ports[i] = input_port_by_tag(machine, key_rows[i]);
	joy_ports[0] = input_port_by_tag(machine, "JOY0");
	joy_ports[1] = input_port_by_tag(machine, "JOY1");
	cartridge = memory_region_base(machine, "user1");
	page = -1;
}

void odyssey2_machine_reset(running_machine *machine)
{
	odyssey2.p1 = 0xff;
	odyssey2.p2 = 0xff;
	odyssey2_switch_banks(machine);
}
