// coco_232.cpp - the RS-232 PAK.
#include "drux/devices/coco_232.h"

#include "drux/machine/6551acia.h"
#include "drux/machine/coco_cart.h"
#include "emu/machine.h"
#include "emu/machine/chipsave.h"
#include "emu/mconfig.h"

#include <cstring>

namespace {

// Forwards slot reads and writes in a small address window to a 6551 serial chip. The slot obtains
// the two handlers through coco_232_get_info, which also supplies the machine configuration that
// creates the chip. Start looks the chip up by its tag and keeps it in the board state, so it must
// run before either handler.
struct rs232_board
{
	running_device *cartslot;
	running_device *uart;
};

rs232_board *get_token(running_device *pcb) { return chip_token<rs232_board>(pcb); }

void rs232_start(running_device *pcb)
{
	rs232_board *b = get_token(pcb);
	b->cartslot = coco_cartslot_of_pcb(pcb);
	b->uart = device_find_subdevice(pcb, "uart");
}

// Eight offsets for four registers; with the slot's base at 0xFF40, 0x28 is 0xFF68.
bool in_window(uint32_t offset) { return offset >= 0x28 && offset <= 0x2f; }

uint8_t rs232_r(running_device *pcb, uint32_t offset)
{
	// The low two bits choose the register, so 0x29 and 0x2d both reach register 1. Outside the
	// window a read gives 0 and the chip is not touched, so it sees no side effect.
	return in_window(offset) ? acia_6551_r(get_token(pcb)->uart, offset & 3) : 0;
}

void rs232_w(running_device *pcb, uint32_t offset, uint8_t data)
{
	if (in_window(offset))
		acia_6551_w(get_token(pcb)->uart, offset & 3, data);
}

// The tag must match the one rs232_start looks up.
MCONFIG_START(coco_232_tokens)
	MCONFIG_ACIA6551_ADD("uart")
MCONFIG_END

} // anonymous namespace

void coco_232_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(rs232_board); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_MACHINE_CONFIG:      info->p = const_cast<machine_config_token *>(coco_232_tokens); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(rs232_start); break;
		case COCOCART_INFO_FCT_READ:          info->f = reinterpret_cast<genf>(rs232_r); break;
		case COCOCART_INFO_FCT_WRITE:         info->f = reinterpret_cast<genf>(rs232_w); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "CoCo RS-232 PAK"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "CoCo RS-232 PAK"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/coco_232.cpp"); break;
	}
}
