// coco_pak.cpp - the plain and the banked Program PAK.
#include "drux/devices/coco_pak.h"

#include "drux/image.h"
#include "drux/machine/coco_cart.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/chipsave.h"

#include <cstdio>
#include <cstring>

namespace {

// Starts a cartridge by driving the slot's CART line at reset and, for the banked board, copies a
// chosen 16 KB bank of the image into the "cart" region. The board keeps its owner as the image
// device, so bank changes read from the mounted file each time. Both boards share start and most
// device information; the banked one replaces reset and adds a write handler.
struct pak_board
{
	running_device *cartslot;
	running_device *image;
};

pak_board *get_token(running_device *pcb) { return chip_token<pak_board>(pcb); }

void pak_start(running_device *pcb)
{
	pak_board *b = get_token(pcb);
	b->image = pcb->owner;
	b->cartslot = coco_cartslot_of_pcb(pcb);
}

void pak_reset(running_device *pcb)
{
	pak_board *b = get_token(pcb);
	// Autostart is on when the machine has no such port. When it is off, the line is actively
	// cleared.
	const uint32_t autostart = input_port_read_by_tag_or_default(pcb->machine, "CARTAUTO", 1);
	cartslot_set_line(b->cartslot, COCOCART_LINE_CART, autostart ? COCOCART_LINE_VALUE_Q : COCOCART_LINE_VALUE_CLEAR);
}

void banked_select(running_device *pcb, uint8_t bank)
{
	pak_board *b = get_token(pcb);
	if (b->image == nullptr || image_core_file(b->image) == nullptr)
		return;
	const uint64_t length = image_file_length(b->image);
	uint8_t *cart = memory_region_base(pcb->machine, "cart");
	const uint32_t cartsize = memory_region_size(pcb->machine, "cart");
	if (length == 0 || cart == nullptr)
		return;
	// Bank numbers wrap at the image length: with 0xC000 bytes, bank 5 is 0x14000 % 0xC000 =
	// 0x8000, the same as bank 2. The length check above also keeps this from dividing by zero.
	const uint64_t position = (uint64_t(bank) * 0x4000) % length;
	// Only whole 16 KB pieces are filled, each with the same bank: a 32 KB region gets two copies,
	// and one under 16 KB gets none.
	for (uint32_t piece = 0; piece + 0x4000 <= cartsize; piece += 0x4000)
	{
		// Each read moves the file position, so every piece needs its own seek.
		image_file_seek(b->image, position, SEEK_SET);
		// a short last bank leaves the rest of the piece as it was
		image_file_read(b->image, cart + piece, 0x4000);
	}
}

// Selecting bank 0 again matters because the region would otherwise still show the bank chosen
// before the reset.
void banked_reset(running_device *pcb)
{
	pak_reset(pcb);
	banked_select(pcb, 0);
}

void banked_w(running_device *pcb, uint32_t offset, uint8_t data)
{
	if (offset == 0)
		banked_select(pcb, data);
}

void pak_common_info(uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(pak_board); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(pak_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(pak_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "CoCo Program PAK"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "CoCo Program PAK"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/coco_pak.cpp"); break;
	}
}

} // anonymous namespace

void coco_pak_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	pak_common_info(state, info);
}

void coco_pak_banked16k_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// Cases here take precedence; what they don't answer, such as the start routine, comes from
	// the shared table.
	switch (state)
	{
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(banked_reset); break;
		case COCOCART_INFO_FCT_WRITE: info->f = reinterpret_cast<genf>(banked_w); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "CoCo Program PAK (Banked)"); break;
		default:                      pak_common_info(state, info); break;
	}
}
