// Primitive lists per second: one 352x296 palette screen and a line of user
// interface text built into a target's list and torn down again, against a
// plain memcpy of the screen's pixels in the same run. (That a steady frame
// allocates nothing is a test of the render core.)
#include "benchtime.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/render.h"
#include "emu/rendfont.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

MCONFIG_START(bench_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(352, 296)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 351, 0, 295)
	MCONFIG_SCREEN_REFRESH_RATE(60)
MCONFIG_END

const game_driver bench_driver = { "bench/render", "0", "bench", "Benchmark", "2024", "Bench",
                                   bench_config, nullptr, nullptr, nullptr, nullptr, 0 };

const int SCREEN_WIDTH = 352;
const int SCREEN_HEIGHT = 296;
const char UI_TEXT[] = "Render benchmark: 352x296 palette screen";
} // namespace

int main()
{
	running_machine *machine = resource_pool_alloc<running_machine>(&global_resource_pool, __FILE__, __LINE__, &bench_driver);
	global_machine = machine;
	machine->voxa_data->phase = MACHINE_PHASE_INIT;
	machine->palette = palette_create(256, 1);
	render_init(machine);
	machine->voxa_data->phase = MACHINE_PHASE_RUNNING;

	// the built-in view of one screen, the target its size: no black borders
	render_target *target = render_target_alloc(machine, nullptr, 0);
	render_target_set_bounds(target, SCREEN_WIDTH, SCREEN_HEIGHT, 0.0f);
	render_font *font = render_font_alloc(nullptr);
	bitmap_t *screenbitmap = bitmap_create(SCREEN_WIDTH, SCREEN_HEIGHT, BITMAP_FORMAT_INDEXED16);
	for (int y = 0; y < SCREEN_HEIGHT; y++)
		for (int x = 0; x < SCREEN_WIDTH; x++)
			*bitmap_addr16(screenbitmap, y, x) = uint16_t((x ^ y) & 0xff);
	render_texture *screentex = render_texture_alloc(nullptr, nullptr);
	const rectangle visible = { 0, SCREEN_WIDTH, 0, SCREEN_HEIGHT };
	render_container *screen = render_container_get_screen_config(machine->config->devicelist.head);
	render_container *ui = render_container_get_ui();

	// one frame as the screen update and the user interface make it
	uint32_t sink = 0;
	auto build = [&](int n) {
		palette_set_entry_color(machine->palette, uint32_t(n & 0xff), 0xff000000 | uint32_t(n));
		render_texture_set_bitmap(screentex, screenbitmap, &visible, TEXTURE_PALETTE16, machine->palette);
		render_container_empty(screen);
		render_container_add_quad(screen, 0, 0, 1, 1, 0xffffffff, screentex, PRIM_SCREEN_TEXTURE);
		render_container_empty(ui);
		float x = 0.02f;
		for (const char *ch = UI_TEXT; *ch != 0; ch++)
		{
			render_container_add_char(ui, x, 0.9f, 0.04f, 1.0f, 0xffffffff, font, uint16_t(uint8_t(*ch)));
			x += render_font_get_char_width(font, 0.04f, 1.0f, uint8_t(*ch));
		}
		primitive_list *list = render_target_get_primitives(target);
		sink += list->head->texture.seqid;
		primitive_list_release(list);
	};

	std::vector<uint16_t> copy(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
	auto blit = [&](int n) {
		*bitmap_addr16(screenbitmap, n % SCREEN_HEIGHT, 0) = uint16_t(n);
		for (int y = 0; y < SCREEN_HEIGHT; y++)
			std::memcpy(&copy[size_t(y) * SCREEN_WIDTH], bitmap_addr16(screenbitmap, y, 0), SCREEN_WIDTH * sizeof(uint16_t));
		sink += copy[size_t(n) % copy.size()];
	};

	const int count = 100000;
	for (int i = 0; i < 3; i++)
		build(i);   // one build per list of the target fills the free lists
	const double list_rate = per_second(count, build);
	const double copy_rate = per_second(count, blit);

	std::printf("primitive list (screen + %d characters): %8.1f k lists/s\n", int(sizeof(UI_TEXT) - 1),
	            list_rate / 1e3);
	std::printf("memcpy of the screen (%d KB):            %8.1f k copies/s\n",
	            int(SCREEN_WIDTH * SCREEN_HEIGHT * sizeof(uint16_t) / 1024), copy_rate / 1e3);
	std::printf("one list costs %.2f screen copies\n", copy_rate / list_rate);
	std::printf("(checksum %08x)\n", sink);

	render_container_empty(screen);
	render_container_empty(ui);
	render_texture_free(screentex);
	render_font_free(font);
	bitmap_destroy(screenbitmap);
	render_target_free(target);
	machine->voxa_data->phase = MACHINE_PHASE_EXIT;
	render_exit(machine);
	palette_release(machine->palette);
	global_pool_free_object(machine);
	return 0;
}
