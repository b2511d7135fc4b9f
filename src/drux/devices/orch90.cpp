// orch90.cpp - the Orchestra-90 cartridge.
#include "drux/devices/orch90.h"

#include "drux/machine/coco_cart.h"
#include "emu/machine.h"
#include "emu/machine/chipsave.h"
#include "emu/sound/dac.h"

#include <cstring>

namespace {

// Routes two write offsets of a cartridge to sound output. At start the board looks up the
// machine's "dac" device once and keeps it in its token, as both left and right, and the write
// handler then picks one of the two pointers by offset. The info function hands the start and
// write handlers to the device system, so start has to run before the first write.
struct orch90_board
{
	running_device *left_dac;
	running_device *right_dac;
};

orch90_board *get_token(running_device *pcb) { return chip_token<orch90_board>(pcb); }

void orch90_start(running_device *pcb)
{
	orch90_board *b = get_token(pcb);
	b->left_dac = machine_find_device(pcb->machine, "dac");
	b->right_dac = b->left_dac;
}

void orch90_w(running_device *pcb, uint32_t offset, uint8_t data)
{
	orch90_board *b = get_token(pcb);
	// Offsets count from 0xFF40, so 0x3a is 0xFF7A and 0x3b is 0xFF7B; a write to another offset
	// leaves the pointer null and is dropped.
	running_device *dac = offset == 0x3a ? b->left_dac : offset == 0x3b ? b->right_dac : nullptr;
	if (dac != nullptr)
		dac_data_w(dac, data);
}

} // anonymous namespace

void orch90_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(orch90_board); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(orch90_start); break;
		case COCOCART_INFO_FCT_WRITE:         info->f = reinterpret_cast<genf>(orch90_w); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Orch-90"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Orch-90"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/orch90.cpp"); break;
	}
}
