// The Direct3D interface layer on the OpenGL stand-in: loading with and
// without a display, capability queries, and frames drawn on a real GL
// context under a private Xvfb, read back before the present.
#include "osd/windows/d3dintf.h"
#include "emu/machine.h"
#include "testmachine.h"
#include "xdisplay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// clang-format off
const option_entry verbose_options[] = {
	{ "verbose", "1", OPTION_BOOLEAN, "" },
	{ nullptr }
};
// clang-format on

struct vertex
{
	// The member order follows D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, which Direct3D reads
	// as position, then colour, then texture coordinates. With rhw the positions are already in
	// screen pixels, so no transform applies.
	float    x, y, z, rhw;
	uint32_t color;
	float    u, v;
};
// 16 bytes of position, 4 of colour and 8 of texture coordinates. The fixture repeats the literal
// 28 in the buffer's size and the stream's stride, so padding or a new member has to stop the
// build here.
static_assert(sizeof(vertex) == 28, "the renderer's vertex is 28 bytes");

TEST(D3dIntf, WithoutADisplayNothingLoads)
{
	// Override priority beats an SDL_VIDEODRIVER set in the environment, so the dummy driver is
	// used wherever the test runs.
	SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
	scoped_options opts(verbose_options);
	channel_capture verbose(OUTPUT_CHANNEL_VERBOSE);
	EXPECT_EQ(d3d9_create_interface(), nullptr);
	EXPECT_EQ(verbose.text(), "Direct3D: Unable to access d3d9.dll\n");
	// The hint belongs to the whole process; left set, it would reach the tests that need a real
	// display.
	SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

// A window, an interface and a device of width x height.
class D3dFrame : public ::testing::Test
{
protected:
	// A failed ASSERT leaves SetUp at that point and the test body is skipped, but TearDown still
	// runs, with the later members still null.
	void SetUp() override
	{
		XDISPLAY_REQUIRE();
		// Held by the fixture rather than as a local, so the options outlive SetUp and are still
		// there while TearDown releases the device.
		opts.reset(new scoped_options(verbose_options));
		{
			// The inner block ends the capture before the window and device are made, so only what
			// loading prints is compared.
			channel_capture verbose(OUTPUT_CHANNEL_VERBOSE);
			d3d = d3d9_create_interface();
			ASSERT_NE(d3d, nullptr) << host_d3d9_load_error() << verbose.text() << SDL_GetError();
			EXPECT_EQ(verbose.text(), "Direct3D: Using Direct3D 9\n");
		}
		window = SDL_CreateWindow("d3d", 0, 0, width, height, SDL_WINDOW_OPENGL);
		ASSERT_NE(window, nullptr) << SDL_GetError();
		d3d_present_parameters params;
		// Fields not assigned below stay zero.
		memset(&params, 0, sizeof(params));
		params.back_buffer_width = width;
		params.back_buffer_height = height;
		params.back_buffer_format = D3DFMT_X8R8G8B8;
		params.back_buffer_count = 1;
		params.swap_effect = D3DSWAPEFFECT_DISCARD;
		params.device_window = window;
		params.windowed = 1;
		params.presentation_interval = D3DPRESENT_INTERVAL_IMMEDIATE;
		ASSERT_EQ(d3d->d3d_ops.create_device(d3d, 0, D3DDEVTYPE_HAL, window,
		                                     D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE, &params,
		                                     &device),
		          D3D_OK);
		// Room for 8192 vertices, though quad() fills only the first four. D3DUSAGE_DYNAMIC is
		// what permits the D3DLOCK_DISCARD lock there.
		ASSERT_EQ(d3d->device_ops.create_vertex_buffer(device, 8192 * 28, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
		                                               D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, D3DPOOL_DEFAULT,
		                                               &vbuf),
		          D3D_OK);
		// Set once for the device's life; quad() relies on it and never sets it again.
		ASSERT_EQ(d3d->device_ops.set_vertex_format(device, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1), D3D_OK);
	}

	// Releases in the reverse order of creation. The operation tables are reached through d3d, so
	// it has to go last.
	void TearDown() override
	{
		if (vbuf != nullptr)
			d3d->vertex_buffer_ops.release(vbuf);
		if (device != nullptr)
			d3d->device_ops.release(device);
		if (window != nullptr)
			SDL_DestroyWindow(window);
		if (d3d != nullptr)
			d3d->d3d_ops.release(d3d);
	}

	// One quad covering pixels [x0, x1) x [y0, y1), the texture's whole area.
	void quad(float x0, float y0, float x1, float y1, uint32_t color)
	{
		void *data;
		// Offset and size 0 lock the whole buffer. Discarding hands out fresh memory, so quads
		// drawn earlier in the same scene keep their vertices although each call writes at the
		// start.
		ASSERT_EQ(d3d->vertex_buffer_ops.lock(vbuf, 0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
		vertex *v = static_cast<vertex *>(data);
		// Direct3D 9 puts pixel centres on whole coordinates, so the half-pixel shift lines edges
		// up with pixel borders: 0 to 4 becomes -0.5 to 3.5 and covers pixels 0 to 3. The corners
		// go in a Z, as the strip needs: triangles 0-1-2 and 1-2-3.
		v[0] = { x0 - 0.5f, y0 - 0.5f, 0, 1, color, 0, 0 };
		v[1] = { x1 - 0.5f, y0 - 0.5f, 0, 1, color, 1, 0 };
		v[2] = { x0 - 0.5f, y1 - 0.5f, 0, 1, color, 0, 1 };
		v[3] = { x1 - 0.5f, y1 - 0.5f, 0, 1, color, 1, 1 };
		ASSERT_EQ(d3d->vertex_buffer_ops.unlock(vbuf), D3D_OK);
		ASSERT_EQ(d3d->device_ops.set_stream_source(device, 0, vbuf, 28), D3D_OK);
		ASSERT_EQ(d3d->device_ops.draw_primitive(device, D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
	}

	// Makes a one-level texture from w * h tightly packed pixels, top row first. The caller
	// releases it. The checks are EXPECTs because an ASSERT can't be used in a function that
	// returns a value.
	d3d_texture *texture(uint32_t w, uint32_t h, const std::vector<uint32_t> &argb)
	{
		d3d_texture *tex = nullptr;
		EXPECT_EQ(d3d->device_ops.create_texture(device, w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
		D3DLOCKED_RECT locked;
		EXPECT_EQ(d3d->texture_ops.lock_rect(tex, 0, &locked, nullptr, 0), D3D_OK);
		// Copied row by row because the locked rows are Pitch bytes apart, which may be more than
		// w * 4.
		for (uint32_t y = 0; y < h; y++)
			memcpy(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch, &argb[y * w], w * 4);
		EXPECT_EQ(d3d->texture_ops.unlock_rect(tex, 0), D3D_OK);
		return tex;
	}

	void filter(uint32_t value)
	{
		EXPECT_EQ(d3d->device_ops.set_texture_stage_state(device, 0, 16, value), D3D_OK);   // magnification
		EXPECT_EQ(d3d->device_ops.set_texture_stage_state(device, 0, 17, value), D3D_OK);   // minification
		// Clamping keeps linear sampling at a quad's border from mixing in texels of the opposite
		// edge.
		EXPECT_EQ(d3d->device_ops.set_texture_stage_state(device, 0, 13, D3DTADDRESS_CLAMP), D3D_OK);
		EXPECT_EQ(d3d->device_ops.set_texture_stage_state(device, 0, 14, D3DTADDRESS_CLAMP), D3D_OK);
	}

	// Works on whichever render target is current, so a test that draws into a texture selects it
	// first. No rectangles means the whole target is cleared.
	void begin(uint32_t clear)
	{
		ASSERT_EQ(d3d->device_ops.begin_scene(device), D3D_OK);
		ASSERT_EQ(d3d->device_ops.clear(device, 0, nullptr, D3DCLEAR_TARGET, clear, 0, 0), D3D_OK);
	}

	// Ends the scene and presents it; the frame as read before the swap.
	std::vector<uint32_t> present()
	{
		std::vector<uint32_t> pixels;
		// Zero sizes make the checks below fail if no capture took place.
		uint32_t w = 0, h = 0;
		EXPECT_EQ(d3d->device_ops.end_scene(device), D3D_OK);
		// Has to be requested before the present call, which fills the vector and the sizes.
		host_d3d9_capture_next_present(&pixels, &w, &h);
		EXPECT_EQ(d3d->device_ops.present(device, nullptr, nullptr, nullptr, nullptr, 0), D3D_OK);
		EXPECT_EQ(w, uint32_t(width));
		EXPECT_EQ(h, uint32_t(height));
		// Drops the unused top byte of the X8 format, so tests compare 0xRRGGBB and a 0xff000000
		// clear reads as 0.
		for (uint32_t &p : pixels)
			p &= 0xffffff;
		return pixels;
	}

	// Rows follow each other without padding: (0, 4) is element 256. Nothing checks the range.
	uint32_t at(const std::vector<uint32_t> &frame, int x, int y) const { return frame[size_t(y) * width + x]; }

	// These have no definition outside the class, so they can't be bound to a reference; that is
	// why present() passes EXPECT_EQ a uint32_t copy.
	static const int width = 64, height = 32;
	std::unique_ptr<scoped_options> opts;
	_d3d *              d3d = nullptr;
	SDL_Window *        window = nullptr;
	d3d_device *        device = nullptr;
	d3d_vertex_buffer * vbuf = nullptr;
};

TEST_F(D3dFrame, CapabilityQueries)
{
	uint32_t word = 0;
	EXPECT_EQ(d3d->d3d_ops.get_caps_dword(d3d, 0, D3DDEVTYPE_HAL, CAPS_STRETCH_RECT_FILTER, &word), D3D_OK);
	EXPECT_NE(word & D3DPTFILTERCAPS_MAGFPOINT, 0u);
	// A marker value: query 13 is expected to succeed yet leave the output word untouched.
	word = 0x1234;
	EXPECT_EQ(d3d->d3d_ops.get_caps_dword(d3d, 0, D3DDEVTYPE_HAL, d3d_caps_query(13), &word), D3D_OK);
	EXPECT_EQ(word, 0x1234u);
	EXPECT_EQ(d3d->d3d_ops.get_caps_dword(d3d, 0, D3DDEVTYPE_HAL, CAPS_TEXTURE_CAPS, &word), D3D_OK);
	EXPECT_NE(word & D3DPTEXTURECAPS_NONPOW2CONDITIONAL, 0u);
	// This switch isn't tied to the device, so it is turned back on below. Only EXPECTs stand in
	// between, as a failed ASSERT would return with it still off.
	host_d3d9_set_nonpow2(false);
	EXPECT_EQ(d3d->d3d_ops.get_caps_dword(d3d, 0, D3DDEVTYPE_HAL, CAPS_TEXTURE_CAPS, &word), D3D_OK);
	EXPECT_EQ(word & D3DPTEXTURECAPS_NONPOW2CONDITIONAL, 0u);
	d3d_texture *tex = nullptr;
	// Neither 258 nor 226 is a power of two, so creation must be refused while the capability is
	// off.
	EXPECT_NE(d3d->device_ops.create_texture(device, 258, 226, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
	host_d3d9_set_nonpow2(true);

	EXPECT_EQ(d3d->d3d_ops.get_adapter_monitor(d3d, 0), host_d3d9_display_monitor(0));
	EXPECT_EQ(d3d->d3d_ops.check_device_format(d3d, 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
	                                           D3DFMT_A8R8G8B8),
	          D3D_OK);
	EXPECT_NE(d3d->d3d_ops.check_device_format(d3d, 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
	                                           D3DFMT_YUY2),
	          D3D_OK);
	d3d_adapter_identifier id;
	EXPECT_EQ(d3d->d3d_ops.get_adapter_identifier(d3d, 0, 0, &id), D3D_OK);
	EXPECT_NE(id.description[0], 0);
}

// Point sampling shows each texel as a 2x2 block; the stage-state numbers
// for filtering reach the sampler (linear mixes neighbours).
TEST_F(D3dFrame, TexturedQuadsFollowTheFilterStates)
{
	d3d_texture *tex = texture(2, 2, { 0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff });
	ASSERT_EQ(d3d->device_ops.set_texture(device, 0, tex), D3D_OK);
	filter(D3DTEXF_POINT);
	begin(0xff000000);
	quad(0, 0, 4, 4, 0xffffffff);
	std::vector<uint32_t> frame = present();
	for (int y = 0; y < 4; y++)
		for (int x = 0; x < 4; x++)
		{
			const uint32_t texels[4] = { 0xff0000, 0x00ff00, 0x0000ff, 0xffffff };
			// Pixel (3, 2) gives (2 / 2) * 2 + 3 / 2 = 3, the white texel.
			EXPECT_EQ(at(frame, x, y), texels[(y / 2) * 2 + x / 2]) << x << "," << y;
		}
	// The first pixels to the right and below keep the clear colour, which shows that the quad's
	// far edges are exclusive.
	EXPECT_EQ(at(frame, 4, 0), 0u);
	EXPECT_EQ(at(frame, 0, 4), 0u);

	filter(D3DTEXF_LINEAR);
	begin(0xff000000);
	quad(0, 0, 4, 4, 0xffffffff);
	frame = present();
	// Pixel 1's centre is at 1.5 / 4 of the width, a quarter of the way from the red texel's
	// centre to the green one's, so some green must appear.
	uint32_t mixed = at(frame, 1, 0);
	EXPECT_NE(mixed, 0xff0000u);
	EXPECT_GT((mixed >> 8) & 0xff, 0u);
	d3d->texture_ops.release(tex);
}

// Alpha blending with source alpha over the target; modulation by the vertex
// colour, and its 2x form.
TEST_F(D3dFrame, BlendingAndModulation)
{
	d3d_texture *tex = texture(1, 1, { 0xffffffff });
	filter(D3DTEXF_POINT);
	EXPECT_EQ(d3d->device_ops.set_render_state(device, D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
	EXPECT_EQ(d3d->device_ops.set_render_state(device, D3DRS_BLENDOP, D3DBLENDOP_ADD), D3D_OK);
	EXPECT_EQ(d3d->device_ops.set_render_state(device, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
	EXPECT_EQ(d3d->device_ops.set_render_state(device, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
	// Without a texture the vertex colour is used alone: white at alpha 0x80 over black gives
	// about 0x80 in each channel.
	ASSERT_EQ(d3d->device_ops.set_texture(device, 0, nullptr), D3D_OK);
	begin(0xff000000);
	quad(0, 0, 8, 8, 0x80ffffff);
	ASSERT_EQ(d3d->device_ops.set_texture(device, 0, tex), D3D_OK);
	EXPECT_EQ(d3d->device_ops.set_render_state(device, D3DRS_ALPHABLENDENABLE, 0), D3D_OK);
	quad(8, 0, 16, 8, 0xff408020);
	// Doubles the product of texel and vertex colour: 0x40 becomes 0x80, 0x80 would be 0x100 and
	// stops at 0xff, and 0x20 becomes 0x40.
	EXPECT_EQ(d3d->device_ops.set_texture_stage_state(device, 0, D3DTSS_COLOROP, D3DTOP_MODULATE2X), D3D_OK);
	quad(16, 0, 24, 8, 0xff408020);
	std::vector<uint32_t> frame = present();
	uint32_t grey = at(frame, 3, 3);
	EXPECT_NEAR(int(grey & 0xff), 0x80, 1);
	// Multiplying by 0x010101 repeats the low byte in all three channels, so this holds only for a
	// pure grey.
	EXPECT_EQ(grey, (grey & 0xff) * 0x010101u);
	EXPECT_EQ(at(frame, 10, 3), 0x408020u);
	EXPECT_NEAR(int(at(frame, 18, 3) >> 16), 0x80, 1);
	EXPECT_EQ(at(frame, 18, 3) & 0xffff, 0xff40u);   // green saturates
	d3d->texture_ops.release(tex);
}

// A render-target texture cleared and drawn into, and an offscreen surface
// stretched into one, then both drawn on the back buffer.
TEST_F(D3dFrame, RenderTargetsAndStretchRect)
{
	filter(D3DTEXF_POINT);
	d3d_texture *target = nullptr;
	ASSERT_EQ(d3d->device_ops.create_texture(device, 4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
	                                         &target),
	          D3D_OK);
	d3d_surface *back = nullptr, *level = nullptr;
	// Kept so that the back buffer can be selected again after drawing into the texture. The
	// surfaces fetched here are released at the end of the test.
	ASSERT_EQ(d3d->device_ops.get_render_target(device, 0, &back), D3D_OK);
	ASSERT_EQ(d3d->texture_ops.get_surface_level(target, 0, &level), D3D_OK);
	ASSERT_EQ(d3d->device_ops.set_render_target(device, 0, level), D3D_OK);
	begin(0xff0000ff);
	ASSERT_EQ(d3d->device_ops.set_texture(device, 0, nullptr), D3D_OK);
	quad(0, 0, 2, 1, 0xffff0000);   // top-left two texels red
	// Ended without present(), since the frame to be read is the one drawn on the back buffer
	// later.
	ASSERT_EQ(d3d->device_ops.end_scene(device), D3D_OK);
	ASSERT_EQ(d3d->device_ops.set_render_target(device, 0, back), D3D_OK);

	d3d_texture *stretched = nullptr;
	d3d_surface *plain = nullptr, *stretched_level = nullptr;
	ASSERT_EQ(d3d->device_ops.create_texture(device, 4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
	                                         &stretched),
	          D3D_OK);
	ASSERT_EQ(d3d->device_ops.create_offscreen_plain_surface(device, 2, 2, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &plain),
	          D3D_OK);
	D3DLOCKED_RECT locked;
	ASSERT_EQ(d3d->surface_ops.lock_rect(plain, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
	// The top byte is zero because the X8 format ignores it. Each row is two texels, 8 bytes, and
	// the second starts at Pitch.
	const uint32_t texels[4] = { 0x00ffff00, 0x0000ffff, 0x00ff00ff, 0x00808080 };
	memcpy(locked.pBits, texels, 8);
	memcpy(static_cast<uint8_t *>(locked.pBits) + locked.Pitch, texels + 2, 8);
	ASSERT_EQ(d3d->surface_ops.unlock_rect(plain), D3D_OK);
	ASSERT_EQ(d3d->texture_ops.get_surface_level(stretched, 0, &stretched_level), D3D_OK);
	RECT from = { 0, 0, 2, 2 }, to = { 0, 0, 4, 4 };
	// Point filtering turns each source texel into a 2 x 2 block.
	ASSERT_EQ(d3d->device_ops.stretch_rect(device, plain, &from, stretched_level, &to, D3DTEXF_POINT), D3D_OK);

	begin(0xff000000);
	ASSERT_EQ(d3d->device_ops.set_texture(device, 0, target), D3D_OK);
	quad(0, 0, 4, 4, 0xffffffff);
	ASSERT_EQ(d3d->device_ops.set_texture(device, 0, stretched), D3D_OK);
	quad(8, 0, 12, 4, 0xffffffff);
	std::vector<uint32_t> frame = present();
	EXPECT_EQ(at(frame, 0, 0), 0xff0000u);
	EXPECT_EQ(at(frame, 1, 0), 0xff0000u);
	EXPECT_EQ(at(frame, 2, 0), 0x0000ffu);
	// Only the top row was drawn red, so blue here shows that the texture is not upside down.
	EXPECT_EQ(at(frame, 0, 1), 0x0000ffu);
	EXPECT_EQ(at(frame, 8, 0), 0xffff00u);
	// The second quad starts at x = 8, so pixel (11, 1) is texel (3, 1), which came from source
	// column 3 / 2 = 1, row 1 / 2 = 0.
	EXPECT_EQ(at(frame, 11, 1), 0x00ffffu);
	EXPECT_EQ(at(frame, 9, 3), 0xff00ffu);
	EXPECT_EQ(at(frame, 10, 2), 0x808080u);

	d3d->surface_ops.release(level);
	d3d->surface_ops.release(back);
	d3d->surface_ops.release(stretched_level);
	d3d->surface_ops.release(plain);
	d3d->texture_ops.release(target);
	d3d->texture_ops.release(stretched);
}

// Injected losses: lost while counting down, then not reset, then fine.
TEST_F(D3dFrame, InjectedDeviceLoss)
{
	// Each call below uses up one of the three, so their number and order matter: two report lost,
	// the third not reset, the fourth success.
	host_d3d9_inject_device_lost(3);
	EXPECT_EQ(d3d->device_ops.test_cooperative_level(device), D3DERR_DEVICELOST);
	EXPECT_EQ(d3d->device_ops.test_cooperative_level(device), D3DERR_DEVICELOST);
	EXPECT_EQ(d3d->device_ops.test_cooperative_level(device), D3DERR_DEVICENOTRESET);
	EXPECT_EQ(d3d->device_ops.test_cooperative_level(device), D3D_OK);
}

} // namespace
