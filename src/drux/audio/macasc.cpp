// macasc.cpp - the Apple Sound Chip as a register file with one playback
// path: the last byte of the first half of its sample area sends bytes
// 0-511 to the DACs "ascal" and "ascar".
#include "drux/drivers/mac.h"

#include "emu/sound/dmadac.h"

namespace {

constexpr offs_t ASC_PLAY = 0x7ff;
constexpr offs_t ASC_MODE = 0x801;
constexpr double ASC_RATE = 44510.0;

bool find_dacs(running_machine *machine, mac_state *mac)
{
	if (mac->asc_dac[0] == nullptr || mac->asc_dac[1] == nullptr)
	{
		mac->asc_dac[0] = machine_find_device(machine, "ascal");
		mac->asc_dac[1] = machine_find_device(machine, "ascar");
	}
	return mac->asc_dac[0] != nullptr && mac->asc_dac[1] != nullptr;
}

} // anonymous namespace

void mac_asc_start(running_machine *machine)
{
	mac_state *mac = mac_get_state(machine);
	mac->asc_dac[0] = mac->asc_dac[1] = nullptr;
	find_dacs(machine, mac);
}

uint8_t mac_asc_r(address_space *space, offs_t offset)
{
	offset &= 0x1fff;
	return offset == 0 ? 0 : mac_get_state(space->machine)->asc_regs[offset];
}

void mac_asc_w(address_space *space, offs_t offset, uint8_t data)
{
	mac_state *mac = mac_get_state(space->machine);
	offset &= 0x1fff;
	mac->asc_regs[offset] = data;
	if (offset == ASC_PLAY)
	{
		for (int i = 0; i < 512; i++)
			mac->asc_buffer[i] = int16_t(uint16_t(mac->asc_regs[i] << 8));
		if (!find_dacs(space->machine, mac))
			return;
		dmadac_transfer(&mac->asc_dac[0], 1, 0, 1, 512, mac->asc_buffer);
		dmadac_transfer(&mac->asc_dac[1], 1, 0, 1, 512, mac->asc_buffer);
	}
	else if (offset == ASC_MODE && find_dacs(space->machine, mac))
	{
		if (data == 2)
		{
			dmadac_set_frequency(mac->asc_dac, 2, ASC_RATE);
			dmadac_enable(mac->asc_dac, 2, 1);
		}
		else if (data == 0)
			dmadac_enable(mac->asc_dac, 2, 0);
	}
}
