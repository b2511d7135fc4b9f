// sord.h - the Sord M5, alone and with the PI5 interface and the FD5 disk
// unit: the driver state, whose fields carry the PI5 link between the M5's
// 8255 and the FD5's handshake ports.
#pragma once

#include "emu/machine.h"

#include <cstdint>

struct sord_state
{
	DRIVER_STATE_ALLOC(sord_state)

	uint8_t link_data;    // the PI5 data bus, written by either side
	int fd5_status_out;   // the FD5's last byte to its port 20
	int pi5_obf;          // M5 PPI port C bit 7: port A output buffer full
	int pi5_ibf;          // bit 5: port A input buffer full
	int pi5_intr;         // bit 3: port A interrupt request
};
