// md_cart.cpp - Mega Drive cartridges.
#include "drux/machine/md_cart.h"

#include "drux/image.h"
#include "emu/machine.h"

#include <cstring>

namespace {
md_cart_state cart;
}

md_cart_state *md_cart_get_state() { return &cart; }

void md_cart_clear()
{
	delete[] cart.sram;
	cart = md_cart_state();
	cart.rom_length = -1;
}

int megadrive_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	cart.rom = memory_region_base(machine, "maincpu");
	cart.image = image;
	uint64_t length = image_file_length(image);
	if (cart.rom == nullptr || length == 0 || length > MD_CART_MAX_FILE)
		return 1;
	if (image_file_read(image, cart.rom + MD_CART_LOAD_AREA, uint32_t(length)) != length)
		return 1;
	for (uint32_t i = 0; i + 1 < length; i += 2)
	{
		cart.rom[i] = cart.rom[MD_CART_LOAD_AREA + i + 1];
		cart.rom[i + 1] = cart.rom[MD_CART_LOAD_AREA + i];
	}
	cart.rom_length = int32_t(length);
	return 0;
}

void megadrive_cart_unload(running_device *) {}
void megadrive_cart_reset(running_machine *) {}
int megadrive_32x_cart_load(running_device *) { return 1; }

int genesis_cart_load(running_device *image) { return megadrive_cart_load(image); }
void genesis_cart_unload(running_device *image) { megadrive_cart_unload(image); }
void genesis_cart_mapper_reset(running_machine *machine) { megadrive_cart_reset(machine); }
int genesis_32x_cart_load(running_device *image) { return megadrive_32x_cart_load(image); }
