// pending.cpp - stand-ins for subsystems that are not built yet, grouped by
// the subsystem that replaces them. A subsystem deletes its group here.
#include "emu/pending.h"

#include "emu/machine.h"
#include "emu/memdebug.h"
#include "emu/mconfig.h"
#include "emu/render.h"
#include "emu/runloop.h"
#include "lib/util/palette.h"
#include "osd/osdsync.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>


/* ----- render targets' views and crosshairs ----- */

const char *render_target_get_view_name(render_target *, int)
{
	return nullptr;
}

uint32_t render_target_get_view_screens(render_target *, int)
{
	return 0;
}

void render_target_set_view(render_target *, int) {}

int render_target_get_layer_config(render_target *)
{
	return 0;
}

void render_target_set_layer_config(render_target *, int) {}

float render_get_max_update_rate()
{
	return 0.0f;
}

int render_is_live_screen(running_device *)
{
	return 1;
}

void crosshair_init(running_machine *) {}

// No layout: no artwork item is bound to an input.
int render_target_map_point_input(render_target *, int32_t, int32_t, const char **input_tag, uint32_t *input_mask,
                                  float *input_x, float *input_y)
{
	if (input_tag != nullptr)
		*input_tag = nullptr;
	if (input_mask != nullptr)
		*input_mask = 0;
	if (input_x != nullptr)
		*input_x = -1.0f;
	if (input_y != nullptr)
		*input_y = -1.0f;
	return 0;
}
void crosshair_draw_screen(running_device *) {}

/* ----- snapshots, burn-in and movies ----- */

void video_screen_save_snapshot(running_machine *, running_device *, _voxa_file *) {}

bitmap_t *screen_create_burnin(running_device *)
{
	return nullptr;
}

void screen_update_burnin(running_device *) {}
void screen_save_burnin(running_device *) {}
void video_mng_begin_recording(running_machine *, const char *) {}
void video_mng_end_recording(running_machine *) {}
void video_mng_record_frame(running_machine *) {}
void video_avi_begin_recording(running_machine *, const char *) {}
void video_avi_end_recording(running_machine *) {}
void video_avi_record_frame(running_machine *) {}
void video_avi_add_sound(running_machine *, const int16_t *, int) {}

/* ----- render targets (layouts and views) ----- */

render_target *render_target_alloc(running_machine *machine, const char *, uint32_t flags)
{
	render_target *target = resource_pool_alloc_clear<render_target>(&global_resource_pool, __FILE__, __LINE__);
	target->machine = machine;
	target->flags = flags;
	target->width = 640;
	target->height = 480;
	target->bounds = prim_bounds{ 0.0f, 0.0f, 640.0f, 480.0f };
	target->layerconfig = target->base_layerconfig = 0x17;
	target->maxtexwidth = target->maxtexheight = 65536;
	for (primitive_list &list : target->primlist)
	{
		list.lock = osd_lock_create();
		list.tail = &list.head;
	}
	render_target_link(target);
	return target;
}

void render_target_free(render_target *target)
{
	render_target_unlink(target);
	for (primitive_list &list : target->primlist)
	{
		primitive_list_release(&list);
		osd_lock_destroy(list.lock);
	}
	global_pool_free_object(target);
}

static uint32_t stand_in_texture_size(float size, int32_t limit)
{
	const float pixels = std::floor(size + 0.5f);
	return (pixels <= 0.0f) ? 0 : (pixels >= float(limit)) ? uint32_t(limit) : uint32_t(pixels);
}

static void stand_in_add_container(render_target *target, primitive_list *list, render_container *container)
{
	render_container_update_palette(container);
	const float width = float(target->width), height = float(target->height);
	for (const container_item *item = container->items; item != nullptr; item = item->next)
	{
		render_primitive *prim = primitive_alloc(item->type == ITEM_LINE ? PRIM_TYPE_LINE : PRIM_TYPE_QUAD);
		prim->bounds = prim_bounds{ item->bounds.x0 * width, item->bounds.y0 * height, item->bounds.x1 * width,
			                        item->bounds.y1 * height };
		prim->color = item->color;
		prim->flags = item->flags;
		if (item->type == ITEM_LINE)
			prim->width = item->width * std::fmin(width, height);
		else if (item->texture != nullptr)
		{
			render_texture_get_scaled(item->texture,
			                          stand_in_texture_size(prim->bounds.x1 - prim->bounds.x0, target->maxtexwidth),
			                          stand_in_texture_size(prim->bounds.y1 - prim->bounds.y0, target->maxtexheight),
			                          &prim->texture, list);
			prim->texture.palette = texture_palette_for_container(item->texture, container);
			prim->texcoords = render_oriented_texcoords[prim_get_orientation(item->flags)];
			prim->flags = (item->flags & ~PRIM_TEXTURE_FORMAT_MASK) | prim_flag_format(int(item->texture->format));
		}
		primitive_list_append(list, prim);
	}
}

primitive_list *render_target_get_primitives(render_target *target)
{
	primitive_list *list = &target->primlist[target->listindex];
	target->listindex = (target->listindex + 1) % 3;

	osd_lock_enter(list->lock);
	primitive_list_release(list);
	if (target->machine != nullptr && target->machine->config != nullptr)
		for (const device_config *device = target->machine->config->devicelist.head; device != nullptr;
		     device = device->next)
		{
			render_container *container = render_container_get_screen_config(device);
			if (container != nullptr)
				stand_in_add_container(target, list, container);
		}
	if (render_container_get_ui() != nullptr)
		stand_in_add_container(target, list, render_container_get_ui());
	osd_lock_leave(list->lock);
	return list;
}


/* ----- user interface ----- */

void ui_init(running_machine *) {}
void ui_set_startup_text(running_machine *, const char *, int) {}
void ui_display_startup_screens(running_machine *, int, int) {}
void ui_update_and_render(running_machine *, render_container *) {}

int ui_is_menu_active()
{
	return 0;
}

int ui_get_use_natural_keyboard(running_machine *)
{
	return 0;
}

// There is no menu to show: say so and end the run instead of idling.
void ui_menu_force_game_select(running_machine *machine, render_container *)
{
	channel_printf_error("No system to run: the system-selection menu is not available yet.\n"
	                     "Name a system on the command line (-listfull lists them).\n");
	machine_schedule_exit(machine);
}

static char popup_text[1024];
static int popup_seconds;

void ui_popup_time(int seconds, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	vsnprintf(popup_text, sizeof(popup_text), format, args);
	va_end(args);
	popup_seconds = seconds;
}

const char *ui_popup_text()
{
	return popup_text;
}

int ui_popup_seconds()
{
	return popup_seconds;
}

/* ----- sample player ----- */

void samples_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Samples"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Sample player"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/samples"); break;
	}
}

/* ----- cassette images ----- */

int cassette_get_state(running_device *)
{
	return 0;
}

cassette_image *cassette_get_image(running_device *)
{
	return nullptr;
}

double cassette_get_position(running_device *)
{
	return 0.0;
}

int cassette_get_samples(cassette_image *, int, double, double, size_t, size_t, void *, int)
{
	return 2;
}

/* ----- image devices' working directories ----- */

void image_dirs_config_init(running_machine *) {}


/* ----- debugger ----- */

void debugger_init(running_machine *) {}
void debug_cpu_start_hook(running_device *, attotime) {}
void debug_cpu_stop_hook(running_device *) {}
void debug_cpu_interrupt_hook(running_device *, int) {}
void debug_cpu_instruction_hook(running_device *, uint32_t) {}
void debug_cpu_flush_traces(running_machine *) {}
void debugger_builtin_frame_update(running_machine *) {}
void debug_console_register_command(running_machine *, const char *, uint32_t, int, int, int, debug_command_func) {}
void debug_console_printf(running_machine *, const char *, ...) {}

int debugger_in_instruction_hook(running_machine *)
{
	return 0;
}
void debugger_watchpoint_read_check(address_space *, offs_t, uint64_t) {}
void debugger_watchpoint_write_check(address_space *, offs_t, uint64_t, uint64_t) {}

/* ----- high scores and cheats ----- */

void hiscore_init(running_machine *) {}
void cheat_init(running_machine *) {}
