// druxhooks.cpp - the media routines the core calls.
#include "drux/druxhooks.h"

#include "drux/clidrux.h"
#include "drux/devdirs.h"
#include "drux/devices/cassette.h"
#include "drux/druxopts.h"
#include "drux/filemngr.h"
#include "drux/formats/cassimg.h"
#include "drux/image.h"
#include "drux/imgdisp.h"
#include "emu/corehooks.h"
#include "emu/sound/wave.h"

static const wave_tape cassette_tape = { image_is_mounted, cassette_get_state, cassette_get_image,
	                                     cassette_get_position, cassette_get_samples };

void druxhooks_register(core_hooks *hooks)
{
	hooks->image_device_init = image_device_init;
	hooks->image_postdevice_init = image_postdevice_init;
	hooks->image_validity_check = image_validity_check;
	hooks->image_dirs_config_init = image_dirs_config_init;
	hooks->druxopts_add_options = druxopts_add_options;
	hooks->clidrux_display_help = clidrux_display_help;
	hooks->clidrux_listmedia = clidrux_listmedia;
	hooks->clidrux_listsoftware = clidrux_listsoftware;
	hooks->clidrux_identify_software = clidrux_identify_software;
	hooks->xml_print_drux_extras = xml_print_drux_extras;
	hooks->ui_drux_main_menu_populate = ui_drux_main_menu_populate;
	hooks->image_display_status_all = image_display_status_all;
	hooks->image_media_refusal = druxopts_media_refusal;
	hooks->image_reset_refusal = druxopts_reset_refusal;
	hooks->image_forget_media = druxopts_forget_media;
	hooks->image_slot_options = druxopts_slot_options;
	hooks->is_image_device = is_image_device;
	hooks->image_slot_exists = image_slot_exists;
	hooks->image_is_mounted = image_is_mounted;
	hooks->image_crc = image_crc;
	hooks->cassette_tape = &cassette_tape;
}
