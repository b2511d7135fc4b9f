// The Direct3D renderer: texture sizing and conversion, the gamma ramp, the
// device's creation rules, batching and the state cache on a recording
// interface layer; then whole frames on the OpenGL stand-in under a private
// Xvfb, compared with the software rasteriser's picture of the same list.
#include "osd/windows/drawd3d.h"
#include "emu/rendersw.h"
#include "osd/osdsync.h"
#include "pngfile.h"
#include "tempdir.h"
#include "testmachine.h"
#include "videomachine.h"
#include "xdisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace {

/* ----- a recording interface layer ----- */

struct recorder
{
	int                       vertex_unlocks = 0, draws = 0, state_calls = 0, texture_uploads = 0;
	std::vector<uint32_t>     texture_sizes;   // width << 16 | height of each created texture
	std::map<uint32_t, uint32_t> stage_states;
	HRESULT                   create_result = D3D_OK;
	int                       creations = 0;
	std::vector<uint8_t>      vertices = std::vector<uint8_t>(D3D_VERTEX_COUNT * sizeof(d3d_vertex));
	std::vector<std::vector<uint8_t>> pixels;
};
recorder *rec;

HRESULT fake_create_texture(d3d_device *, uint32_t w, uint32_t h, uint32_t, uint32_t, uint32_t, uint32_t,
                            d3d_texture **texture)
{
	rec->texture_sizes.push_back(w << 16 | h);
	rec->pixels.emplace_back(size_t(w) * h * 4);
	*texture = reinterpret_cast<d3d_texture *>(rec->pixels.size());
	return D3D_OK;
}
HRESULT fake_lock_rect(d3d_texture *tex, uint32_t, D3DLOCKED_RECT *locked, const RECT *, uint32_t)
{
	std::vector<uint8_t> &p = rec->pixels[reinterpret_cast<uintptr_t>(tex) - 1];
	locked->pBits = p.data();
	locked->Pitch = int(rec->texture_sizes[reinterpret_cast<uintptr_t>(tex) - 1] >> 16) * 4;
	return D3D_OK;
}
HRESULT fake_unlock_rect(d3d_texture *, uint32_t)
{
	rec->texture_uploads++;
	return D3D_OK;
}
uint32_t fake_release_texture(d3d_texture *)
{
	return 0;
}
HRESULT fake_surface_level(d3d_texture *, uint32_t, d3d_surface **)
{
	return D3DERR_INVALIDCALL;   // the prescale pass is not drawn here
}
HRESULT fake_vb_lock(d3d_vertex_buffer *, uint32_t, uint32_t, void **data, uint32_t)
{
	*data = rec->vertices.data();
	return D3D_OK;
}
HRESULT fake_vb_unlock(d3d_vertex_buffer *)
{
	rec->vertex_unlocks++;
	return D3D_OK;
}
HRESULT fake_draw(d3d_device *, uint32_t, uint32_t, uint32_t)
{
	rec->draws++;
	return D3D_OK;
}
HRESULT fake_stream(d3d_device *, uint32_t, d3d_vertex_buffer *, uint32_t)
{
	return D3D_OK;
}
HRESULT fake_set_texture(d3d_device *, uint32_t, d3d_texture *)
{
	rec->state_calls++;
	return D3D_OK;
}
HRESULT fake_stage_state(d3d_device *, uint32_t, uint32_t state, uint32_t value)
{
	rec->state_calls++;
	rec->stage_states[state] = value;
	return D3D_OK;
}
HRESULT fake_render_state(d3d_device *, uint32_t, uint32_t)
{
	rec->state_calls++;
	return D3D_OK;
}
HRESULT fake_create_device(_d3d *, uint32_t, uint32_t, void *, uint32_t, d3d_present_parameters *, d3d_device **device)
{
	rec->creations++;
	*device = nullptr;
	return rec->create_result;
}
HRESULT fake_caps(_d3d *, uint32_t, uint32_t, d3d_caps_query query, uint32_t *value)
{
	*value = query == CAPS_MAX_TEXTURE_WIDTH || query == CAPS_MAX_TEXTURE_HEIGHT || query == CAPS_MAX_TEXTURE_ASPECT
	             ? 4096
	             : 0xffffffff & ~D3DPTEXTURECAPS_SQUAREONLY & ~D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
	return D3D_OK;
}
HRESULT fake_format(_d3d *, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t format)
{
	return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 ? D3D_OK : D3DERR_NOTAVAILABLE;
}

class fake_layer : public ::testing::Test
{
protected:
	void SetUp() override
	{
		rec = &r;
		memset(&layer, 0, sizeof(layer));
		layer.version = 9;
		layer.d3d_ops.create_device = fake_create_device;
		layer.d3d_ops.get_caps_dword = fake_caps;
		layer.d3d_ops.check_device_format = fake_format;
		layer.device_ops.create_texture = fake_create_texture;
		layer.device_ops.draw_primitive = fake_draw;
		layer.device_ops.set_stream_source = fake_stream;
		layer.device_ops.set_texture = fake_set_texture;
		layer.device_ops.set_texture_stage_state = fake_stage_state;
		layer.device_ops.set_render_state = fake_render_state;
		layer.texture_ops.lock_rect = fake_lock_rect;
		layer.texture_ops.unlock_rect = fake_unlock_rect;
		layer.texture_ops.release = fake_release_texture;
		layer.texture_ops.get_surface_level = fake_surface_level;
		layer.vertex_buffer_ops.lock = fake_vb_lock;
		layer.vertex_buffer_ops.unlock = fake_vb_unlock;
		saved = d3d_interface;
		d3d_interface = &layer;
		info.reset(new d3d_info());
		memset(info.get(), 0, sizeof(d3d_info));
		info->vertex_buffer = reinterpret_cast<d3d_vertex_buffer *>(1);
		info->max_texture_width = info->max_texture_height = info->max_texture_aspect = 4096;
		info->width = 640;
		info->height = 480;
		info->screen_format = D3DFMT_X8R8G8B8;
		info->yuv_format = D3DFMT_A8R8G8B8;
		d3d_reset_state_cache(info.get());
		saved_settings = video_settings;
		video_settings.prescale = 1;
	}
	void TearDown() override
	{
		d3d_interface = saved;
		video_settings = saved_settings;
	}

	render_primitive quad(float x0, float y0, float x1, float y1, prim_color color, uint32_t flags = 0)
	{
		render_primitive prim;
		memset(&prim, 0, sizeof(prim));
		prim.type = PRIM_TYPE_QUAD;
		prim.bounds = { x0, y0, x1, y1 };
		prim.color = color;
		prim.flags = flags;
		prim.texcoords = render_oriented_texcoords[0];
		return prim;
	}

	recorder                  r;
	_d3d                      layer;
	_d3d *                    saved = nullptr;
	std::unique_ptr<d3d_info> info;
	win_video_settings        saved_settings;
};

struct size_case
{
	int      width, height, format;
	uint32_t flags, caps, max_width;
	int      raw_width, raw_height, x_border, y_border;
};

TEST_F(fake_layer, TextureSizes)
{
	const size_case cases[] = {
		// 258 x 226 raised to powers of two
		{ 256, 224, TEXTURE_RGB15, PRIM_SCREEN_TEXTURE, 0, 4096, 512, 256, 1, 1 },
		// YUV keeps two border pixels on each side
		{ 320, 240, TEXTURE_YUV16, 0, D3DPTEXTURECAPS_NONPOW2CONDITIONAL, 4096, 324, 242, 2, 1 },
		{ 100, 50, TEXTURE_ARGB32, PRIM_TEXTURE_WRAP, D3DPTEXTURECAPS_NONPOW2CONDITIONAL, 4096, 100, 50, 0, 0 },
		// the border goes so that 2,048 fits
		{ 2048, 16, TEXTURE_RGB32, 0, D3DPTEXTURECAPS_NONPOW2CONDITIONAL, 2048, 2048, 16, 0, 0 },
		{ 20, 10, TEXTURE_RGB32, 0, D3DPTEXTURECAPS_SQUAREONLY, 4096, 32, 32, 1, 1 },
	};
	for (const size_case &c : cases)
	{
		info->texture_caps = c.caps;
		info->max_texture_width = c.max_width;
		texture_info texture;
		memset(&texture, 0, sizeof(texture));
		texture.flags = c.flags | prim_flag_format(c.format);
		d3d_texture_compute_size(info.get(), c.width, c.height, &texture);
		EXPECT_EQ(texture.raw_width, c.raw_width) << c.width;
		EXPECT_EQ(texture.raw_height, c.raw_height) << c.width;
		EXPECT_EQ(texture.x_border, c.x_border) << c.width;
		EXPECT_EQ(texture.y_border, c.y_border) << c.width;
		EXPECT_FLOAT_EQ(texture.u_start, float(c.x_border) / c.raw_width);
		EXPECT_FLOAT_EQ(texture.u_stop, float(c.width + c.x_border) / c.raw_width);
		EXPECT_FLOAT_EQ(texture.v_stop, float(c.height + c.y_border) / c.raw_height);
	}
}

TEST_F(fake_layer, YuvGammaAndPrescale)
{
	EXPECT_EQ(yuv_to_argb(16, 128, 128), 0xff000000u);
	EXPECT_EQ(yuv_to_argb(235, 128, 128), 0xffffffffu);

	D3DGAMMARAMP ramp;
	d3d_compute_gamma_ramp(1.5f, 1.0f, 1.0f, &ramp);
	EXPECT_EQ(ramp.red[0], 0x7f00);
	for (int i = 128; i < 256; i++)
		EXPECT_EQ(ramp.green[i], 0xff00) << i;
	d3d_compute_gamma_ramp(1.0f, 1.0f, 2.0f, &ramp);
	EXPECT_EQ(ramp.blue[0], 0);
	EXPECT_EQ(ramp.blue[255], 0xff00);

	// prescale 3 on a 640 x 480 back buffer: 512 x 3 is not below 1,280, x 2 is
	video_settings.prescale = 3;
	std::vector<uint16_t> pixels(256 * 224);
	prim_texture_info source = { pixels.data(), 256, 256, 224, nullptr, 1 };
	texture_info *texture =
	    d3d_texture_create(info.get(), &source, PRIM_SCREEN_TEXTURE | prim_flag_format(TEXTURE_RGB15));
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(texture->x_prescale, 2);
	EXPECT_EQ(texture->y_prescale, 3);   // 256 x 3 = 768 is below 1,280
	ASSERT_EQ(r.texture_sizes.size(), 2u);
	EXPECT_EQ(r.texture_sizes[1], uint32_t(1024 << 16 | 768));   // the render target
}

// The texture formats' conversions into ARGB, with the border repeating
// the edge pixels.
TEST_F(fake_layer, TextureConversion)
{
	info->texture_caps = D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
	const uint16_t rgb15[2] = { 0x7c00, 0x03e0 | 0x001f };
	prim_texture_info source = { const_cast<uint16_t *>(rgb15), 2, 2, 1, nullptr, 1 };
	texture_info *texture = d3d_texture_create(info.get(), &source, prim_flag_format(TEXTURE_RGB15));
	ASSERT_NE(texture, nullptr);
	const uint32_t *out = reinterpret_cast<const uint32_t *>(r.pixels[0].data());
	// 4 x 3 with the border: row 0 repeats row 1
	const uint32_t expect[4] = { 0xffff0000, 0xffff0000, 0xff00ffff, 0xff00ffff };
	for (int y = 0; y < 3; y++)
		for (int x = 0; x < 4; x++)
			EXPECT_EQ(out[y * 4 + x], expect[x]) << x << "," << y;

	const uint32_t palette[3] = { 0x123456, 0xabcdef, 0x0 };
	const uint16_t indexed[1] = { 1 };
	prim_texture_info source2 = { const_cast<uint16_t *>(indexed), 1, 1, 1, palette, 1 };
	d3d_texture_create(info.get(), &source2, prim_flag_format(TEXTURE_PALETTE16));
	EXPECT_EQ(reinterpret_cast<const uint32_t *>(r.pixels[1].data())[4], 0xffabcdefu);
	EXPECT_EQ(r.texture_uploads, 2);
}

TEST_F(fake_layer, BatchesFlushBeforeTheBufferFills)
{
	std::vector<render_primitive> quads;
	for (int i = 0; i < 2048; i++)
		quads.push_back(quad(0, 0, 1, 1, { 1, 1, 1, 1 }));
	for (const render_primitive &q : quads)
		d3d_draw_quad(info.get(), &q);
	EXPECT_EQ(r.vertex_unlocks, 1);   // the 2,048th quad flushed the first 2,047
	EXPECT_EQ(r.draws, 2047);
	d3d_flush_pending(info.get());
	EXPECT_EQ(r.vertex_unlocks, 2);
	EXPECT_EQ(r.draws, 2048);
}

// Modulation: colours above 1 use the 2x or 4x forms on a textured quad.
TEST_F(fake_layer, ModulationAndTheStateCache)
{
	info->texture_caps = D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
	std::vector<uint32_t> pixels(16);
	render_primitive textured = quad(0, 0, 4, 4, { 1.0f, 1.5f, 1.0f, 1.0f }, prim_flag_format(TEXTURE_ARGB32));
	textured.texture = { pixels.data(), 4, 4, 4, nullptr, 1 };
	ASSERT_NE(d3d_texture_create(info.get(), &textured.texture, textured.flags), nullptr);

	info->modulate2x_ok = 1;
	d3d_draw_quad(info.get(), &textured);
	EXPECT_EQ(info->polys[0].modmode, uint32_t(D3DTOP_MODULATE2X));
	EXPECT_EQ(info->locked_vertices[0].color, 0xffbf7f7fu);
	info->modulate2x_ok = 0;
	d3d_draw_quad(info.get(), &textured);
	EXPECT_EQ(info->polys[1].modmode, uint32_t(D3DTOP_MODULATE));
	EXPECT_EQ(info->locked_vertices[4].color, 0xffffffffu);
	render_primitive red = quad(0, 0, 1, 1, { 1.0f, 2.0f, 0.0f, 0.0f });
	d3d_draw_quad(info.get(), &red);
	EXPECT_EQ(info->locked_vertices[8].color, 0xffff0000u);
	d3d_flush_pending(info.get());

	// two alike quads: no state calls between their draws
	r.state_calls = 0;
	d3d_draw_quad(info.get(), &red);
	d3d_draw_quad(info.get(), &red);
	d3d_flush_pending(info.get());
	EXPECT_EQ(r.state_calls, 0);
	d3d_draw_quad(info.get(), &textured);
	d3d_flush_pending(info.get());
	EXPECT_GT(r.state_calls, 0);
	EXPECT_EQ(r.stage_states[17], uint32_t(D3DTEXF_POINT));   // not a screen texture: point sampled
}

TEST_F(fake_layer, AntialiasedLinesMakeFourStrips)
{
	render_primitive line;
	memset(&line, 0, sizeof(line));
	line.type = PRIM_TYPE_LINE;
	line.bounds = { 0, 0, 10, 0 };
	line.color = { 1.0f, 1.0f, 1.0f, 1.0f };
	line.width = 0.2f;
	d3d_draw_line(info.get(), &line);
	EXPECT_EQ(info->poly_count, 1);
	EXPECT_FLOAT_EQ(std::fabs(info->locked_vertices[1].y - info->locked_vertices[0].y), 0.5f);   // drawn 0.5 wide
	line.flags = PRIM_ANTIALIAS;
	d3d_draw_line(info.get(), &line);
	EXPECT_EQ(info->poly_count, 5);
	EXPECT_EQ(info->locked_vertices[4].color, 0xff3f3f3fu);   // a quarter of the colour, all the alpha
}

/* ----- full-screen mode choice ----- */

std::vector<D3DDISPLAYMODE> offered_modes;

uint32_t fake_mode_count(_d3d *, uint32_t, uint32_t)
{
	return uint32_t(offered_modes.size());
}
HRESULT fake_enum_mode(_d3d *, uint32_t, uint32_t, uint32_t index, D3DDISPLAYMODE *mode)
{
	*mode = offered_modes[index];
	return D3D_OK;
}

// The pattern system's 160 x 120 screen at 60 Hz is the target.
TEST_F(fake_layer, FullScreenModeScores)
{
	layer.d3d_ops.get_adapter_mode_count = fake_mode_count;
	layer.d3d_ops.enum_adapter_modes = fake_enum_mode;
	videotest::video_machine vm(videotest::option_list{ { "video", "none" } }, { { "seconds_to_run", "1" } });
	win_window_info *window = vm.window();
	ASSERT_NE(window, nullptr);
	void *kept = window->renderer_data.load();
	window->renderer_data = info.get();
	struct pick_case
	{
		std::vector<D3DDISPLAYMODE> modes;
		int                         req_width, req_height, req_refresh;
		uint32_t                    width, refresh;
	};
	// clang-format off
	const pick_case cases[] = {
		// the smallest mode that holds the target, at the closest refresh
		{ { { 640, 480, 60, D3DFMT_X8R8G8B8 }, { 160, 120, 75, D3DFMT_X8R8G8B8 }, { 160, 120, 60, D3DFMT_X8R8G8B8 } }, 0, 0, 0, 160, 60 },
		// other formats are not looked at
		{ { { 640, 480, 60, D3DFMT_X8R8G8B8 }, { 160, 120, 60, D3DFMT_R5G6B5 } }, 0, 0, 0, 640, 60 },
		// a requested size scores 2.0 on size even when too small
		{ { { 160, 120, 60, D3DFMT_X8R8G8B8 }, { 100, 80, 60, D3DFMT_X8R8G8B8 } }, 100, 80, 0, 100, 60 },
		// a requested refresh scores 2.0; equal scores keep the first
		{ { { 160, 120, 60, D3DFMT_X8R8G8B8 }, { 160, 120, 50, D3DFMT_X8R8G8B8 } }, 0, 0, 50, 160, 50 },
		{ { { 320, 240, 60, D3DFMT_X8R8G8B8 }, { 320, 240, 60, D3DFMT_X8R8G8B8 } }, 0, 0, 0, 320, 60 },
	};
	// clang-format on
	for (const pick_case &c : cases)
	{
		offered_modes = c.modes;
		window->req_width = c.req_width;
		window->req_height = c.req_height;
		window->req_refresh = c.req_refresh;
		info->width = info->height = info->refresh_hz = 0;
		d3d_pick_best_mode(window);
		EXPECT_EQ(uint32_t(info->width), c.width);
		EXPECT_EQ(uint32_t(info->refresh_hz), c.refresh);
	}
	window->req_width = window->req_height = window->req_refresh = 0;
	window->renderer_data = kept;
}

/* ----- whole frames on the OpenGL stand-in ----- */

// The rasteriser's picture of the window's last list, in the client size.
std::vector<uint32_t> rasterised(win_window_info *window, int width, int height)
{
	std::vector<uint32_t> pixels(size_t(width) * height, 0);
	osd_lock_enter(window->prim_list->lock);
	soft_raster_draw_list<xrgb8888, SOFT_RASTER_READING>(window->prim_list->head, pixels.data(), width, height, width);
	osd_lock_leave(window->prim_list->lock);
	return pixels;
}

int channel_difference(uint32_t a, uint32_t b)
{
	int worst = 0;
	for (int shift = 0; shift < 24; shift += 8)
		worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
	return worst;
}

class d3d_window : public ::testing::Test
{
protected:
	void SetUp() override
	{
		XDISPLAY_REQUIRE();
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
		video_inited = true;
	}
	void TearDown() override
	{
		if (video_inited)
			SDL_QuitSubSystem(SDL_INIT_VIDEO);
	}
	bool video_inited = false;
};

TEST_F(d3d_window, FrameMatchesTheSoftwareRasteriser)
{
	for (bool nonpow2 : { true, false })
	{
		host_d3d9_set_nonpow2(nonpow2);
		videotest::video_machine vm({ { "video", "d3d" }, { "window", "1" }, { "filter", "0" }, { "keepaspect", "0" } });
		std::vector<uint32_t> frame;
		uint32_t width = 0, height = 0;
		vm.frames(2);
		host_d3d9_capture_next_present(&frame, &width, &height);
		vm.frames(1);
		ASSERT_FALSE(frame.empty()) << "nothing was presented";
		win_window_info *window = vm.window();
		std::vector<uint32_t> expect = rasterised(window, int(width), int(height));
		int worst = 0;
		for (size_t i = 0; i < frame.size(); i++)
			worst = std::max(worst, channel_difference(frame[i], expect[i]));
		EXPECT_LE(worst, 1) << "non-power-of-two textures " << nonpow2;
	}
	host_d3d9_set_nonpow2(true);
}

// The presented frame of the next draw.
std::vector<uint32_t> presented(videotest::video_machine &vm, uint32_t &width, uint32_t &height)
{
	std::vector<uint32_t> frame;
	host_d3d9_capture_next_present(&frame, &width, &height);
	vm.frames(1);
	host_d3d9_capture_next_present(nullptr, nullptr, nullptr);
	return frame;
}

// Pattern pixels (of 160 x 120) whose block of the frame, scale times as
// wide and high, holds any pixel more than one step from the pattern.
int unsharp_pixels(const std::vector<uint32_t> &frame, uint32_t width, int scale)
{
	int wrong = 0;
	for (int y = 0; y < 120; y++)
		for (int x = 0; x < 160; x++)
		{
			int worst = 0;
			for (int dy = 0; dy < scale; dy++)
				for (int dx = 0; dx < scale; dx++)
					worst = std::max(worst, channel_difference(frame[size_t(y * scale + dy) * width + x * scale + dx],
					                                           videotest::pattern(x, y)));
			wrong += worst > 1;
		}
	return wrong;
}

// The screen texture enlarged on the device by "prescale" (as far as twice
// the back buffer allows), by a stretched copy of a surface or by drawing
// the texture into a larger one: filtered to a window twice its size, a
// picture prescaled by 2 or more keeps every emulated pixel sharp, one not
// prescaled blends its neighbours.
TEST_F(d3d_window, PrescaleEnlargesTheScreenTextureOnTheDevice)
{
	struct row
	{
		const char *prescale;
		bool        stretch_rect;   // the device can stretch surfaces
		int         x, y;           // the factors used
		bool        sharp;
	};
	// clang-format off
	const row rows[] = {
		{ "1", true, 1, 1, false },
		{ "2", true, 2, 2, true },
		{ "2", false, 2, 2, true },
		{ "5", true, 3, 5, true },
		{ "5", false, 3, 5, true },
	};
	// clang-format on
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::string("prescale ") + r.prescale + (r.stretch_rect ? " by surface" : " by drawing"));
		videotest::video_machine vm({ { "video", "d3d" }, { "window", "1" }, { "resolution", "320x240" },
		                              { "filter", "1" }, { "prescale", r.prescale } },
		                            { { "verbose", "1" } });
		vm.frames(1);
		d3d_info *info = static_cast<d3d_info *>(vm.window()->renderer_data.load());
		ASSERT_NE(info, nullptr) << vm.m.errors();
		ASSERT_TRUE(info->stretch_rect_ok);
		// the textures made again as on a device without the stretched copy
		info->stretch_rect_ok = r.stretch_rect;
		d3d_device_delete_resources(info);
		ASSERT_EQ(d3d_device_create_resources(info), 0);
		vm.frames(1);
		texture_info *screen = nullptr;
		for (texture_info *t = info->textures; t != nullptr; t = t->next)
			if (t->flags & PRIM_SCREEN_TEXTURE)
				screen = t;
		ASSERT_NE(screen, nullptr);
		EXPECT_EQ(screen->x_prescale, r.x);
		EXPECT_EQ(screen->y_prescale, r.y);
		const bool prescaled = r.x * r.y > 1;
		EXPECT_EQ(screen->kind == 2, prescaled && r.stretch_rect);
		EXPECT_EQ(screen->final_texture != screen->d3d_texture, prescaled);
		EXPECT_EQ(vm.m.verbose().find("Direct3D: adjusting prescale from 5x5 to 3x5\n") != std::string::npos,
		          r.x == 3);

		uint32_t width = 0, height = 0;
		std::vector<uint32_t> frame = presented(vm, width, height);
		ASSERT_EQ(width, 320u);
		ASSERT_EQ(height, 240u);
		const int unsharp = unsharp_pixels(frame, width, 2);
		if (r.sharp)
			EXPECT_EQ(unsharp, 0);
		else
			EXPECT_GT(unsharp, 160 * 120 / 2);
	}
}

// Full screen covers the monitor with a back buffer of its display mode, the
// picture filling it.
TEST_F(d3d_window, FullScreenFillsTheMonitor)
{
	videotest::video_machine vm(videotest::option_list{ { "video", "d3d" }, { "filter", "0" } });
	vm.frames(2);
	win_window_info *window = vm.window();
	d3d_info *info = static_cast<d3d_info *>(window->renderer_data.load());
	ASSERT_NE(info, nullptr) << vm.m.errors();
	host_rect rect;
	host_get_window_rect(window->hwnd, &rect);
	EXPECT_EQ(rect, (host_rect{ 0, 0, 1024, 768 }));
	EXPECT_EQ(info->width, 1024);
	EXPECT_EQ(info->height, 768);
	EXPECT_FALSE(info->present_params.windowed);

	uint32_t width = 0, height = 0;
	std::vector<uint32_t> frame = presented(vm, width, height);
	ASSERT_EQ(width, 1024u);
	ASSERT_EQ(height, 768u);
	int wrong = 0;
	for (int y = 0; y < 120; y++)
		for (int x = 0; x < 160; x++)
			wrong += channel_difference(frame[size_t((2 * y + 1) * 768 / 240) * width + (2 * x + 1) * 1024 / 320],
			                            videotest::pattern(x, y)) > 1;
	EXPECT_EQ(wrong, 0);
}

TEST_F(d3d_window, TexturesUploadOnlyWhenTheirPixelsChange)
{
	videotest::video_machine vm(videotest::option_list{ { "video", "d3d" }, { "window", "1" } });
	vm.frames(2);
	win_window_info *window = vm.window();
	ASSERT_NE(window->prim_list, nullptr);
	// the list drawn again, as a repaint does: its textures are unchanged
	uint64_t before = host_d3d9_upload_count();
	win_window_draw_contents(window, window->hwnd, 1);
	win_window_draw_contents(window, window->hwnd, 1);
	EXPECT_EQ(host_d3d9_upload_count() - before, 0u);
	// the pattern screen is drawn anew every frame: one upload a frame
	before = host_d3d9_upload_count();
	vm.frames(3);
	EXPECT_EQ(host_d3d9_upload_count() - before, 3u);
}

// A start with the default renderer reads its options by their names: the
// error channel stays empty, and "vector.png" of the artwork path becomes
// the vector image, its brightness the alpha of opaque white.
TEST_F(d3d_window, DefaultStartFindsTheVectorImageOnTheArtworkPath)
{
	temp_dir art("drux-art");
	bitmap_t image(3, 1, BITMAP_FORMAT_RGB32);
	*bitmap_addr32(&image, 0, 0) = 0xff000000;
	*bitmap_addr32(&image, 0, 1) = 0xff808080;
	*bitmap_addr32(&image, 0, 2) = 0xffffffff;
	ASSERT_TRUE(png_file_save(art / "vector.png", &image));
	for (bool present : { false, true })
	{
		run_machine::option_list coreopts;
		if (present)
			coreopts.push_back({ "artpath", art.path().c_str() });
		videotest::video_machine vm(videotest::option_list{ { "window", "1" } }, coreopts);
		vm.frames(1);
		EXPECT_EQ(vm.m.errors(), "") << present;
		ASSERT_EQ(video_settings.mode, int(WIN_VIDEO_D3D));
		d3d_info *info = static_cast<d3d_info *>(vm.window()->renderer_data.load());
		ASSERT_NE(info, nullptr);
		if (!present)
		{
			EXPECT_EQ(info->vector_bitmap, nullptr);
			continue;
		}
		ASSERT_NE(info->vector_bitmap, nullptr);
		EXPECT_EQ(*bitmap_addr32(info->vector_bitmap, 0, 0), 0x00ffffffu);
		EXPECT_EQ(*bitmap_addr32(info->vector_bitmap, 0, 1), 0x80ffffffu);
		EXPECT_EQ(*bitmap_addr32(info->vector_bitmap, 0, 2), 0xffffffffu);
	}
}

TEST_F(d3d_window, TenDeviceLossesRecover)
{
	videotest::video_machine vm(videotest::option_list{ { "video", "d3d" }, { "window", "1" } });
	vm.frames(2);
	host_d3d9_inject_device_lost(11);   // ten lost, then one not reset
	std::vector<uint32_t> frame;
	uint32_t width = 0, height = 0;
	vm.frames(10);
	host_d3d9_capture_next_present(&frame, &width, &height);
	vm.frames(3);
	EXPECT_FALSE(frame.empty()) << "the device did not come back";
	host_d3d9_capture_next_present(nullptr, nullptr, nullptr);
}

TEST_F(d3d_window, Direct3DVersion8FallsBackToGdi)
{
	videotest::video_machine vm(videotest::option_list{ { "video", "d3d" }, { "window", "1" }, { "d3dversion", "8" } });
	vm.frames(1);
	EXPECT_NE(vm.m.errors().find("Unable to initialize Direct3D.\n"), std::string::npos) << vm.m.errors();
	EXPECT_EQ(video_settings.mode, int(WIN_VIDEO_GDI));
}

} // namespace
