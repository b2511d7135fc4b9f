// thomson_modem.cpp - the TO family's E7FE-E7FF port: the MEA 8000 speech
// extension, or the MD 90-120 modem's MC6850 ("mconfig" bit 0, read at
// every access). The modem's lines go nowhere.
#include "drux/drivers/thomson.h"

#include "drux/audio/mea8000.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/acia6850.h"
#include "emu/state.h"

// Shares one port between a speech chip and a serial chip, choosing the target on each access from
// a configuration bit. The two line bytes are saved with the state and cleared by reset; the
// transmit callback stores its level, and the receive callback returns a separate byte, so nothing
// loops back.
uint8_t to7_modem_rx, to7_modem_tx;

namespace {

bool speech(running_machine *machine) { return (input_port_read(machine, "mconfig") & 1) != 0; }

} // namespace

void to7_modem_init(running_machine *machine)
{
	state_register_entry(machine, "globals", nullptr, 0, "to7_modem_rx", &to7_modem_rx, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "to7_modem_tx", &to7_modem_tx, 1, 1, __FILE__, __LINE__);
}

void to7_modem_reset(running_machine *) { to7_modem_rx = to7_modem_tx = 0; }

int to7_modem_rx_r(running_device *) { return to7_modem_rx; }
void to7_modem_tx_w(running_device *, int state) { to7_modem_tx = uint8_t(state); }
void to7_modem_cb(running_device *, int) {}

// The speech chip gets the offset unchanged. For the ACIA, offset 0 is status, 1 is received data,
// and the rest read 0.
uint8_t to7_modem_mea8000_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	if (speech(machine))
		return mea8000_r(machine_find_device(machine, "mea8000"), offset);
	running_device *acia = machine_find_device(machine, "acia6850");
	switch (offset)
	{
		case 0:  return acia6850_stat_r(acia, 0);
		case 1:  return acia6850_data_r(acia, 0);
		default: return 0;
	}
}

// Offset 0 reaches the ACIA's control register here, though it reads as status. Offsets above 1
// are dropped in ACIA mode.
void to7_modem_mea8000_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	if (speech(machine))
	{
		mea8000_w(machine_find_device(machine, "mea8000"), offset, data);
		return;
	}
	running_device *acia = machine_find_device(machine, "acia6850");
	switch (offset)
	{
		case 0: acia6850_ctrl_w(acia, 0, data); break;
		case 1: acia6850_data_w(acia, 0, data); break;
		default: break;
	}
}
