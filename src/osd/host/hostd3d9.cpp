// hostd3d9.cpp - the Direct3D 9 stand-in on OpenGL 2.1.
//
// Coordinates: pre-transformed vertices address pixel centres at whole
// numbers, so the projection is shifted by half a pixel; texel centres are
// the same in both. ARGB words are B, G, R, A in memory, which GL reads as
// GL_BGRA with GL_UNSIGNED_INT_8_8_8_8_REV.
#include "osd/host/hostd3d9.h"

#include "osd/host/hostmenu.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <cmath>
#include <cstring>
#include <cwchar>

namespace {

// Translates a small subset of Direct3D 9 calls into OpenGL on an SDL window. The library
// functions hand out create_object, whose object makes the device, and the device makes textures,
// surfaces and vertex buffers. Set calls mostly just record values in the device's state;
// DrawPrimitive, StretchRect and Clear rebind target, program and blending from that record, since
// other calls disturb the GL bindings. Present lays the menu bar over the picture and swaps. The
// function pointers below are filled by load_gl_functions with a context current and are shared by
// every device.
PFNGLGENFRAMEBUFFERSPROC        gen_framebuffers;
PFNGLDELETEFRAMEBUFFERSPROC     delete_framebuffers;
PFNGLBINDFRAMEBUFFERPROC        bind_framebuffer;
PFNGLFRAMEBUFFERTEXTURE2DPROC   framebuffer_texture_2d;
PFNGLCHECKFRAMEBUFFERSTATUSPROC check_framebuffer_status;
PFNGLBLENDEQUATIONPROC          blend_equation;
PFNGLCREATESHADERPROC           create_shader;
PFNGLSHADERSOURCEPROC           shader_source;
PFNGLCOMPILESHADERPROC          compile_shader;
PFNGLCREATEPROGRAMPROC          create_program;
PFNGLATTACHSHADERPROC           attach_shader;
PFNGLLINKPROGRAMPROC            link_program;
PFNGLGETPROGRAMIVPROC           get_programiv;
PFNGLUSEPROGRAMPROC             use_program;
PFNGLGETUNIFORMLOCATIONPROC     get_uniform_location;
PFNGLUNIFORM1FPROC              uniform_1f;
PFNGLUNIFORM1IPROC              uniform_1i;
PFNGLDELETEPROGRAMPROC          delete_program;
PFNGLDELETESHADERPROC           delete_shader;

// The fixed pipeline's texture combiners do not saturate the scaled forms on
// every driver; one small program does the stage-0 colour operation.
const char *const vertex_program =
    "#version 120\n"
    "void main() { gl_Position = ftransform(); gl_FrontColor = gl_Color; gl_TexCoord[0] = gl_MultiTexCoord0; }\n";
// The clamp happens before the fragment reaches blending: a texel of 1.0 with a vertex colour of
// 0.75 at scale 2 gives 1.5 and is cut to 1.0. Alpha is multiplied but never scaled. With textured
// at 0 the vertex colour passes through unchanged.
const char *const fragment_program =
    "#version 120\n"
    "uniform sampler2D tex; uniform float scale; uniform float textured;\n"
    "void main() {\n"
    "  vec4 c = gl_Color;\n"
    "  if (textured > 0.5) {\n"
    "    vec4 t = texture2D(tex, gl_TexCoord[0].st);\n"
    "    c = vec4(clamp(t.rgb * c.rgb * scale, 0.0, 1.0), t.a * c.a);\n"
    "  }\n"
    "  gl_FragColor = c;\n"
    "}\n";

// Read by GetDeviceCaps, which announces the rule, and by CreateTexture, which enforces it, so
// both agree.
bool                  nonpow2_allowed = true;
// How many more TestCooperativeLevel calls report a failure; 0 means the device is present.
std::atomic<int>      lost_results{ 0 };
std::atomic<uint64_t> uploads{ 0 };
std::atomic<uint64_t> overlay_uploads{ 0 };
// Set for one capture: the three pointers belong to the caller and must stay valid until the next
// Present, which fills them. Null pixels mean no capture is waiting.
std::vector<uint32_t> *capture_pixels;
uint32_t *            capture_width;
uint32_t *            capture_height;

// Only the address matters: it is the handle that load returns and that symbol and free compare
// against.
int library_marker;
char load_error[256];

// Adds SDL's own error text, so call it straight after the SDL call that failed, before another
// one replaces that text. Long messages are cut to fit the buffer.
void set_load_error(const char *what)
{
	snprintf(load_error, sizeof(load_error), "%s: %s", what, SDL_GetError());
}

// Returns 0 for a format that cannot be stored, which texture_format uses as its test for support.
// Sizes and pitches are computed from this value, so a format added here needs a matching case in
// gl_format.
uint32_t bytes_per_pixel(uint32_t format)
{
	switch (format)
	{
		case D3DFMT_A8R8G8B8:
		case D3DFMT_X8R8G8B8: return 4;
		case D3DFMT_R5G6B5:
		case D3DFMT_X1R5G5B5: return 2;
		default: return 0;
	}
}

bool texture_format(uint32_t format)
{
	return bytes_per_pixel(format) != 0;
}

// A power of two has a single bit set, so clearing its lowest bit leaves nothing: 64 & 63 is 0,
// while 96 & 95 is 64. Zero would pass the bit test and is ruled out first.
bool power_of_two(uint32_t value)
{
	return value != 0 && (value & (value - 1)) == 0;
}

// GL's internal format, pixel format and type for a texture format.
void gl_format(uint32_t format, GLint &internal, GLenum &layout, GLenum &type)
{
	// Layout and type describe the words in client memory and must match them bit for bit;
	// internal only says what GL keeps.
	switch (format)
	{
		// An internal format without alpha makes the texture sample as alpha 1, so whatever the X
		// byte holds has no effect on blending. The X bit of X1R5G5B5 is dropped the same way.
		case D3DFMT_X8R8G8B8: internal = GL_RGB8; layout = GL_BGRA; type = GL_UNSIGNED_INT_8_8_8_8_REV; break;
		case D3DFMT_R5G6B5: internal = GL_RGB; layout = GL_RGB; type = GL_UNSIGNED_SHORT_5_6_5; break;
		case D3DFMT_X1R5G5B5: internal = GL_RGB5; layout = GL_BGRA; type = GL_UNSIGNED_SHORT_1_5_5_5_REV; break;
		default: internal = GL_RGBA8; layout = GL_BGRA; type = GL_UNSIGNED_INT_8_8_8_8_REV; break;
	}
}

// Factors are translated only when a draw applies them, so SetRenderState accepts any value and an
// unknown one ends up as GL_ONE here.
GLenum gl_blend(uint32_t factor)
{
	switch (factor)
	{
		case D3DBLEND_ZERO: return GL_ZERO;
		case D3DBLEND_ONE: return GL_ONE;
		case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
		case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
		case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
		case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
		case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
		case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
		case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
		case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
		default: return GL_ONE;
	}
}

// Needs a current GL context. It runs once for the probe window and again for each new device, and
// reports success only when every pointer was found, so later code calls them without testing for
// null.
bool load_gl_functions()
{
	gen_framebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(SDL_GL_GetProcAddress("glGenFramebuffers"));
	delete_framebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(SDL_GL_GetProcAddress("glDeleteFramebuffers"));
	bind_framebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
	framebuffer_texture_2d =
	    reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(SDL_GL_GetProcAddress("glFramebufferTexture2D"));
	check_framebuffer_status =
	    reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(SDL_GL_GetProcAddress("glCheckFramebufferStatus"));
	blend_equation = reinterpret_cast<PFNGLBLENDEQUATIONPROC>(SDL_GL_GetProcAddress("glBlendEquation"));
	create_shader = reinterpret_cast<PFNGLCREATESHADERPROC>(SDL_GL_GetProcAddress("glCreateShader"));
	shader_source = reinterpret_cast<PFNGLSHADERSOURCEPROC>(SDL_GL_GetProcAddress("glShaderSource"));
	compile_shader = reinterpret_cast<PFNGLCOMPILESHADERPROC>(SDL_GL_GetProcAddress("glCompileShader"));
	create_program = reinterpret_cast<PFNGLCREATEPROGRAMPROC>(SDL_GL_GetProcAddress("glCreateProgram"));
	attach_shader = reinterpret_cast<PFNGLATTACHSHADERPROC>(SDL_GL_GetProcAddress("glAttachShader"));
	link_program = reinterpret_cast<PFNGLLINKPROGRAMPROC>(SDL_GL_GetProcAddress("glLinkProgram"));
	get_programiv = reinterpret_cast<PFNGLGETPROGRAMIVPROC>(SDL_GL_GetProcAddress("glGetProgramiv"));
	use_program = reinterpret_cast<PFNGLUSEPROGRAMPROC>(SDL_GL_GetProcAddress("glUseProgram"));
	get_uniform_location = reinterpret_cast<PFNGLGETUNIFORMLOCATIONPROC>(SDL_GL_GetProcAddress("glGetUniformLocation"));
	uniform_1f = reinterpret_cast<PFNGLUNIFORM1FPROC>(SDL_GL_GetProcAddress("glUniform1f"));
	uniform_1i = reinterpret_cast<PFNGLUNIFORM1IPROC>(SDL_GL_GetProcAddress("glUniform1i"));
	delete_program = reinterpret_cast<PFNGLDELETEPROGRAMPROC>(SDL_GL_GetProcAddress("glDeleteProgram"));
	delete_shader = reinterpret_cast<PFNGLDELETESHADERPROC>(SDL_GL_GetProcAddress("glDeleteShader"));
	return gen_framebuffers && delete_framebuffers && bind_framebuffer && framebuffer_texture_2d &&
	       check_framebuffer_status && blend_equation && create_shader && shader_source && compile_shader &&
	       create_program && attach_shader && link_program && get_programiv && use_program && get_uniform_location &&
	       uniform_1f && uniform_1i && delete_program && delete_shader;
}

// Whether a GL context can be made: a hidden window on the current driver.
// When it can, the loaded library keeps SDL's video running until it is
// freed.
bool gl_available()
{
	// Cleared first, so after a successful probe the error text is empty and not left from an
	// earlier attempt.
	load_error[0] = 0;
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
	{
		set_load_error("no video");
		return false;
	}
	const char *driver = SDL_GetCurrentVideoDriver();
	bool ok = false;
	// These drivers can start without a screen, so starting video is no proof of a display; they
	// are turned down before a window is tried.
	if (driver == nullptr || strcmp(driver, "dummy") == 0 || strcmp(driver, "offscreen") == 0)
		snprintf(load_error, sizeof(load_error), "no display (video driver %s)", driver != nullptr ? driver : "none");
	else
	{
		// A context can only be made for a window with the OpenGL flag; this one stays hidden and
		// lives just long enough for the probe.
		SDL_Window *probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
		if (probe == nullptr)
			set_load_error("no OpenGL window");
		else
		{
			SDL_GLContext context = SDL_GL_CreateContext(probe);
			if (context == nullptr)
				set_load_error("no OpenGL context");
			else
			{
				ok = load_gl_functions();
				if (!ok)
					snprintf(load_error, sizeof(load_error), "OpenGL 2.1 with framebuffer objects is missing");
				SDL_GL_DeleteContext(context);
			}
			SDL_DestroyWindow(probe);
		}
	}
	// SDL counts subsystem starts. A failed probe gives its start back here, while a successful
	// one keeps it until host_d3d9_library_free.
	if (!ok)
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
	return ok;
}

host_d3d9 *create_object(uint32_t)
{
	return new host_d3d9();
}

} // anonymous namespace

// Everything the device remembers between calls. Target, stream and texture are plain pointers
// that hold no reference, so releasing a texture has to clear them. The context, the program and
// the overlay texture are owned and go away in the device's Release.
struct host_d3d9_device::state
{
	SDL_Window *           window = nullptr;
	SDL_GLContext          context = nullptr;
	D3DPRESENT_PARAMETERS  params{};
	// Part of this struct and not allocated on its own, which is why its Release never deletes it.
	host_d3d9_surface      back_buffer;
	host_d3d9_surface *    target = nullptr;   // current render target
	host_d3d9_vertex_buffer *stream = nullptr;
	uint32_t               stride = 0;
	host_d3d9_texture *    texture = nullptr;
	uint32_t               color_op = D3DTOP_MODULATE;
	uint32_t               mag_filter = D3DTEXF_POINT, min_filter = D3DTEXF_POINT;
	uint32_t               address_u = D3DTADDRESS_WRAP, address_v = D3DTADDRESS_WRAP;
	// With these starting values a draw replaces what is in the target: blending is off, and
	// source times one plus destination times zero would give the same.
	bool                   blend = false;
	uint32_t               src_blend = D3DBLEND_ONE, dest_blend = D3DBLEND_ZERO;
	D3DGAMMARAMP           ramp{};
	uint32_t               program = 0;
	// GL silently ignores a uniform set at location -1, so these are harmless until CreateDevice
	// looks them up.
	int                    scale_at = -1, textured_at = -1;
	// Kept between draws so that their memory is reused. GL reads them during glDrawArrays, so
	// they must not be resized between setting the array pointers and that call.
	std::vector<float>     positions;      // scratch arrays for a draw
	std::vector<uint8_t>   colors;
	std::vector<float>     texcoords;
	// Zero until the first overlay is drawn; then one texture serves for the life of the device.
	uint32_t               overlay_texture = 0;   // the window's menu bar picture
	int                    menu_strip = 0;        // its strip's height at the scene's start
	uint64_t               overlay_serial = 0;

	// Several devices may each have a context, and GL calls go to whichever is current, so each
	// path that touches GL comes through here first. The comparison skips a switch that is not
	// needed.
	void make_current() const
	{
		if (SDL_GL_GetCurrentContext() != context)
			SDL_GL_MakeCurrent(window, context);
	}

	// Binds the current render target and sets a pixel projection for it.
	// The back buffer is the window's drawable below its menu bar's strip
	// (as it was at the scene's start; the whole of it for the bar itself).
	void bind_target(bool whole_window = false)
	{
		make_current();
		uint32_t width = target->width, height = target->height;
		// The window's size is asked for on each bind because it can change at any time; the width
		// and height recorded for the back buffer are not used for drawing.
		if (target->back_buffer)
		{
			bind_framebuffer(GL_FRAMEBUFFER, 0);
			int w = 0, h = 0;
			SDL_GL_GetDrawableSize(window, &w, &h);
			// GL counts viewport rows from the bottom, so a shorter viewport at 0, 0 leaves the
			// strip free at the top. A drawable of 640 by 480 with a strip of 20 gives 640 by 460,
			// and y = 0 is the row just below the bar.
			if (!whole_window)
				h = std::max(0, h - menu_strip);
			width = uint32_t(w);
			height = uint32_t(h);
		}
		else
			bind_framebuffer(GL_FRAMEBUFFER, target->texture->gl_framebuffer);
		glViewport(0, 0, GLsizei(width), GLsizei(height));
		glMatrixMode(GL_PROJECTION);
		glLoadIdentity();
		// Render targets are stored top row first, like the back buffer reads.
		if (target->back_buffer)
			glOrtho(-0.5, width - 0.5, height - 0.5, -0.5, -1.0, 1.0);
		else
			glOrtho(-0.5, width - 0.5, -0.5, height - 0.5, -1.0, 1.0);
		glMatrixMode(GL_MODELVIEW);
		glLoadIdentity();
	}

	// Runs before each DrawPrimitive, because the overlay, StretchRect and uploads change the
	// bound texture or the uniforms.
	void apply_texture_state()
	{
		use_program(program);
		if (texture == nullptr)
		{
			uniform_1f(textured_at, 0.0f);
			return;
		}
		uniform_1f(textured_at, 1.0f);
		// Any operation other than the two scaled ones is drawn as a plain modulate.
		uniform_1f(scale_at, color_op == D3DTOP_MODULATE2X ? 2.0f : color_op == D3DTOP_MODULATE4X ? 4.0f : 1.0f);
		glBindTexture(GL_TEXTURE_2D, texture->gl_texture);
		// GL keeps filters and wrapping in the texture object, while Direct3D keeps them with the
		// stage. They are therefore written after each bind, or a texture would keep the settings
		// of its last use. Any filter but linear becomes nearest, any addressing but wrap becomes
		// clamp.
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag_filter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, address_u == D3DTADDRESS_WRAP ? GL_REPEAT : GL_CLAMP_TO_EDGE);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, address_v == D3DTADDRESS_WRAP ? GL_REPEAT : GL_CLAMP_TO_EDGE);
	}

	void apply_blend()
	{
		if (blend)
			glEnable(GL_BLEND);
		else
			glDisable(GL_BLEND);
		blend_equation(GL_FUNC_ADD);
		glBlendFunc(gl_blend(src_blend), gl_blend(dest_blend));
	}

	// Lays the window's menu bar and its open pop-ups over the back buffer,
	// from a texture sent again only when the bar's picture changes. The
	// draws that follow set every state they use again.
	void draw_menu_overlay()
	{
		host_hwnd *hwnd = host_window_from_sdl(window);
		int width = 0, height = 0;
		SDL_GL_GetDrawableSize(window, &width, &height);
		host_menu_overlay overlay;
		// Nothing has been bound yet at this point, so a window without a bar costs no GL work.
		if (hwnd == nullptr || !host_menu_bar_overlay(hwnd, width, height, &overlay))
			return;
		// bind_target works on the current target, so the back buffer is put in its place for the
		// one call. The pointer is restored at once, but GL stays bound to the window; the next
		// draw binds the real target again.
		host_d3d9_surface *saved = target;
		target = &back_buffer;
		bind_target(true);
		target = saved;
		if (overlay_texture == 0)
			glGenTextures(1, &overlay_texture);
		glBindTexture(GL_TEXTURE_2D, overlay_texture);
		// The serial stands for the picture's contents: an equal one means the texture already
		// holds it and only the quads are drawn.
		if (overlay.serial != overlay_serial)
		{
			// The row length is counted in pixels, and the picture's rows may be longer than its
			// width. It must go back to 0, as the other uploads have tightly packed rows.
			glPixelStorei(GL_UNPACK_ROW_LENGTH, overlay.pitch);
			glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, overlay.width, overlay.height, 0, GL_BGRA,
			             GL_UNSIGNED_INT_8_8_8_8_REV, overlay.pixels);
			glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
			overlay_serial = overlay.serial;
			overlay_uploads++;
		}
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
		use_program(program);
		uniform_1f(textured_at, 1.0f);
		uniform_1f(scale_at, 1.0f);
		// The rectangles replace what is under them, whatever alpha the picture has.
		glDisable(GL_BLEND);
		const float w = float(overlay.width), h = float(overlay.height);
		glBegin(GL_QUADS);
		glColor4ub(255, 255, 255, 255);
		// The picture is addressed in window pixels, so one rectangle gives both the texture and
		// the screen position. Moving the vertices by half a pixel puts the edges on pixel borders
		// under bind_target's projection: left 0 becomes -0.5, the edge of the viewport, and each
		// texel lands on exactly one pixel.
		for (int i = 0; i < overlay.count; i++)
		{
			const host_rect &r = overlay.rects[i];
			const float l = float(r.left), t = float(r.top), rt = float(r.right), b = float(r.bottom);
			glTexCoord2f(l / w, t / h);
			glVertex2f(l - 0.5f, t - 0.5f);
			glTexCoord2f(rt / w, t / h);
			glVertex2f(rt - 0.5f, t - 0.5f);
			glTexCoord2f(rt / w, b / h);
			glVertex2f(rt - 0.5f, b - 0.5f);
			glTexCoord2f(l / w, b / h);
			glVertex2f(l - 0.5f, b - 0.5f);
		}
		glEnd();
	}
};

/* ----- the library ----- */

void *host_d3d9_library_load(const wchar_t *name)
{
	// The name must match exactly, case included. It is tested before the probe, so asking for
	// another library starts no video and leaves the error text alone.
	if (name == nullptr || wcscmp(name, L"d3d9.dll") != 0 || !gl_available())
		return nullptr;
	return &library_marker;
}

void *host_d3d9_library_symbol(void *library, const char *name)
{
	// The caller has to cast the result back to create_object's own type before calling it.
	if (library != &library_marker || strcmp(name, "Direct3DCreate9") != 0)
		return nullptr;
	return reinterpret_cast<void *>(&create_object);
}

// Gives back the video start that one successful load kept, so call it once for each such load.
// Other pointers, null included, are ignored.
void host_d3d9_library_free(void *library)
{
	if (library == &library_marker)
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

const char *host_d3d9_load_error()
{
	return load_error;
}

// Display numbers start at 0, so 1 is added to keep the first display's handle from being null:
// display 0 gives 1. It is a number in a pointer's clothes and must not be dereferenced.
void *host_d3d9_display_monitor(int display)
{
	return reinterpret_cast<void *>(intptr_t(display) + 1);
}

void host_d3d9_set_nonpow2(bool allowed)
{
	nonpow2_allowed = allowed;
}

// With a count of 2, TestCooperativeLevel first reports the device lost, then ready to be reset,
// then fine.
void host_d3d9_inject_device_lost(int count)
{
	lost_results = count;
}

void host_d3d9_capture_next_present(std::vector<uint32_t> *pixels, uint32_t *width, uint32_t *height)
{
	capture_pixels = pixels;
	capture_width = width;
	capture_height = height;
}

uint64_t host_d3d9_upload_count()
{
	return uploads;
}

uint64_t host_d3d9_overlay_upload_count()
{
	return overlay_uploads;
}

/* ----- the object ----- */

HRESULT host_d3d9::CheckDeviceFormat(uint32_t adapter, uint32_t, uint32_t, uint32_t usage, uint32_t resource,
                                     uint32_t format)
{
	// A question that makes no sense is an invalid call; a sensible one about something
	// unsupported answers not available. Depth formats and usages other than dynamic and render
	// target fall under the latter.
	if (adapter >= GetAdapterCount() || (resource != D3DRTYPE_TEXTURE && resource != D3DRTYPE_SURFACE))
		return D3DERR_INVALIDCALL;
	if (!texture_format(format) || (usage & ~(D3DUSAGE_DYNAMIC | D3DUSAGE_RENDERTARGET)) != 0)
		return D3DERR_NOTAVAILABLE;
	return D3D_OK;
}

HRESULT host_d3d9::CheckDeviceType(uint32_t adapter, uint32_t type, uint32_t display_format, uint32_t back_format,
                                   int)
{
	if (adapter >= GetAdapterCount() || type != D3DDEVTYPE_HAL)
		return D3DERR_INVALIDCALL;
	// A display mode has no alpha channel, so A8R8G8B8 is accepted for the back buffer but not for
	// the display.
	if (display_format == D3DFMT_A8R8G8B8 || !texture_format(display_format) || !texture_format(back_format))
		return D3DERR_NOTAVAILABLE;
	return D3D_OK;
}

HRESULT host_d3d9::CreateDevice(uint32_t adapter, uint32_t type, void *focus, uint32_t, D3DPRESENT_PARAMETERS *params,
                                host_d3d9_device **device)
{
	*device = nullptr;
	if (adapter >= GetAdapterCount() || type != D3DDEVTYPE_HAL || params == nullptr)
		return D3DERR_INVALIDCALL;
	// The handles are SDL windows here, the device window taking precedence over the focus window.
	// GL needs the window to have been created with the OpenGL flag; it cannot be added now.
	SDL_Window *window = static_cast<SDL_Window *>(params->hDeviceWindow != nullptr ? params->hDeviceWindow : focus);
	if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0)
		return D3DERR_INVALIDCALL;
	SDL_GLContext context = SDL_GL_CreateContext(window);
	if (context == nullptr)
		return D3DERR_NOTAVAILABLE;
	// The new context is current after its creation, which the lookup relies on.
	if (!load_gl_functions())
	{
		SDL_GL_DeleteContext(context);
		return D3DERR_NOTAVAILABLE;
	}
	host_d3d9_device *made = new host_d3d9_device();
	made->s = new host_d3d9_device::state();
	made->s->window = window;
	made->s->context = context;
	made->s->params = *params;
	// From here made->Release can undo everything, as it needs only the window and context; the
	// program still being 0 tells it there is none to delete.
	made->s->back_buffer.device = made;
	made->s->back_buffer.back_buffer = true;
	made->s->back_buffer.width = params->BackBufferWidth;
	made->s->back_buffer.height = params->BackBufferHeight;
	made->s->back_buffer.format = params->BackBufferFormat;
	made->s->target = &made->s->back_buffer;
	// Any interval other than immediate waits for one vertical retrace. The setting belongs to the
	// current context, so Reset makes the context current before repeating it.
	SDL_GL_SetSwapInterval(params->PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
	glDisable(GL_DEPTH_TEST);
	glDisable(GL_CULL_FACE);
	glDisable(GL_LIGHTING);
	glDisable(GL_DITHER);
	glShadeModel(GL_FLAT);
	// GL expects rows to start at multiples of 4 bytes by default. A 16-bit texture 3 pixels wide
	// has rows of 6 bytes and would be read as 8, slanting the picture.
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	GLuint shaders[2] = { create_shader(GL_VERTEX_SHADER), create_shader(GL_FRAGMENT_SHADER) };
	shader_source(shaders[0], 1, &vertex_program, nullptr);
	shader_source(shaders[1], 1, &fragment_program, nullptr);
	GLuint program = create_program();
	for (GLuint shader : shaders)
	{
		compile_shader(shader);
		attach_shader(program, shader);
	}
	// A shader that failed to compile makes the link fail too, so the link status is the only one
	// looked at.
	link_program(program);
	GLint linked = 0;
	get_programiv(program, GL_LINK_STATUS, &linked);
	// An attached shader is only marked by this and lives on until its program is deleted, so
	// nothing needs to remember the two names.
	for (GLuint shader : shaders)
		delete_shader(shader);
	if (!linked)
	{
		// The program has not been stored in the state yet, so Release would not find it; it is
		// deleted while the context still exists.
		delete_program(program);
		made->Release();
		return D3DERR_NOTAVAILABLE;
	}
	made->s->program = program;
	made->s->scale_at = get_uniform_location(program, "scale");
	made->s->textured_at = get_uniform_location(program, "textured");
	// Uniforms are written to the program in use, so it must be selected before the sampler is
	// pointed at texture unit 0.
	use_program(program);
	uniform_1i(get_uniform_location(program, "tex"), 0);
	*device = made;
	return D3D_OK;
}

HRESULT host_d3d9::EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t index, D3DDISPLAYMODE *mode)
{
	SDL_DisplayMode sdl;
	// A bad adapter is caught as well: its mode count is 0, and no index is below that.
	if (format != D3DFMT_X8R8G8B8 || index >= GetAdapterModeCount(adapter, format) ||
	    SDL_GetDisplayMode(int(adapter), int(index), &sdl) != 0)
		return D3DERR_INVALIDCALL;
	*mode = { uint32_t(sdl.w), uint32_t(sdl.h), uint32_t(sdl.refresh_rate), D3DFMT_X8R8G8B8 };
	return D3D_OK;
}

uint32_t host_d3d9::GetAdapterCount()
{
	int count = SDL_GetNumVideoDisplays();
	return count > 0 ? uint32_t(count) : 0;
}

HRESULT host_d3d9::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE *mode)
{
	SDL_DisplayMode sdl;
	if (adapter >= GetAdapterCount() || SDL_GetDesktopDisplayMode(int(adapter), &sdl) != 0)
		return D3DERR_INVALIDCALL;
	// The default covers 24 and 32 bits alike, as neither display format carries alpha.
	uint32_t format = D3DFMT_X8R8G8B8;
	if (SDL_BITSPERPIXEL(sdl.format) == 16)
		format = D3DFMT_R5G6B5;
	else if (SDL_BITSPERPIXEL(sdl.format) == 15)
		format = D3DFMT_X1R5G5B5;
	else if (SDL_BITSPERPIXEL(sdl.format) == 8)
		format = D3DFMT_P8;
	*mode = { uint32_t(sdl.w), uint32_t(sdl.h), uint32_t(sdl.refresh_rate), format };
	return D3D_OK;
}

HRESULT host_d3d9::GetAdapterIdentifier(uint32_t adapter, uint32_t, D3DADAPTER_IDENTIFIER9 *identifier)
{
	if (adapter >= GetAdapterCount())
		return D3DERR_INVALIDCALL;
	memset(identifier, 0, sizeof(*identifier));
	snprintf(identifier->Driver, sizeof(identifier->Driver), "SDL %s", SDL_GetCurrentVideoDriver());
	const char *name = SDL_GetDisplayName(int(adapter));
	snprintf(identifier->Description, sizeof(identifier->Description), "OpenGL on %s", name != nullptr ? name : "display");
	snprintf(identifier->DeviceName, sizeof(identifier->DeviceName), "display%u", adapter + 1);
	return D3D_OK;
}

// Modes are listed under X8R8G8B8 only, whatever depth SDL gives them; asking for another format
// finds none.
uint32_t host_d3d9::GetAdapterModeCount(uint32_t adapter, uint32_t format)
{
	if (adapter >= GetAdapterCount() || format != D3DFMT_X8R8G8B8)
		return 0;
	int count = SDL_GetNumDisplayModes(int(adapter));
	return count > 0 ? uint32_t(count) : 0;
}

void *host_d3d9::GetAdapterMonitor(uint32_t adapter)
{
	return adapter < GetAdapterCount() ? host_d3d9_display_monitor(int(adapter)) : nullptr;
}

HRESULT host_d3d9::GetDeviceCaps(uint32_t adapter, uint32_t type, D3DCAPS9 *caps)
{
	if (adapter >= GetAdapterCount() || type != D3DDEVTYPE_HAL)
		return D3DERR_INVALIDCALL;
	// The real limit can only be read with a context current. Before a device exists the caller
	// gets this modest figure, while CreateTexture always checks against the driver's.
	GLint max_size = 2048;
	if (SDL_GL_GetCurrentContext() != nullptr)
		glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
	caps->PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
	caps->Caps2 = D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_FULLSCREENGAMMA;
	caps->DevCaps = D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_HWRASTERIZATION;
	caps->SrcBlendCaps = D3DPBLENDCAPS_SRCALPHA | D3DPBLENDCAPS_DESTCOLOR | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_ZERO;
	caps->DestBlendCaps = D3DPBLENDCAPS_ZERO | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_INVSRCALPHA | D3DPBLENDCAPS_SRCALPHA;
	// One flag or the other, matching the size test in CreateTexture.
	caps->TextureCaps = D3DPTEXTURECAPS_ALPHA | (nonpow2_allowed ? D3DPTEXTURECAPS_NONPOW2CONDITIONAL : D3DPTEXTURECAPS_POW2);
	caps->TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
	                          D3DPTFILTERCAPS_MAGFLINEAR;
	caps->TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_CLAMP;
	caps->TextureOpCaps = D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_MODULATE4X;
	caps->MaxTextureAspectRatio = uint32_t(max_size);
	caps->MaxTextureWidth = uint32_t(max_size);
	caps->MaxTextureHeight = uint32_t(max_size);
	caps->StretchRectFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MAGFPOINT;
	return D3D_OK;
}

uint32_t host_d3d9::Release()
{
	// The count is copied to a local because the object may be gone by the time it is returned.
	uint32_t left = --references;
	if (left == 0)
		delete this;
	return left;
}

/* ----- the device ----- */

HRESULT host_d3d9_device::BeginScene()
{
	// The strip's height is read once here and used by each bind until the next scene, so a bar
	// that changes height midway does not shift half of the picture.
	host_hwnd *hwnd = host_window_from_sdl(s->window);
	s->menu_strip = hwnd != nullptr ? host_menu_bar_height(hwnd) : 0;
	s->bind_target();
	return D3D_OK;
}

HRESULT host_d3d9_device::Clear(uint32_t, const D3DRECT *, uint32_t flags, uint32_t color, float, uint32_t)
{
	if ((flags & D3DCLEAR_TARGET) == 0)
		return D3D_OK;
	// glClear fills the whole framebuffer regardless of the viewport, so on the window it covers
	// the menu strip too; Present draws the bar afterwards. The colour is split from ARGB:
	// 0xff336699 gives red 0.2, green 0.4, blue 0.6 and alpha 1.
	s->bind_target();
	glClearColor(((color >> 16) & 0xff) / 255.0f, ((color >> 8) & 0xff) / 255.0f, (color & 0xff) / 255.0f,
	             (color >> 24) / 255.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	return D3D_OK;
}

HRESULT host_d3d9_device::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t,
                                                      host_d3d9_surface **surface, void *)
{
	*surface = nullptr;
	if (width == 0 || height == 0 || !texture_format(format))
		return D3DERR_INVALIDCALL;
	// Lives in ordinary memory with no GL object behind it; StretchRect uploads it each time it is
	// the source. Widening to size_t before multiplying keeps the size from wrapping at 32 bits.
	host_d3d9_surface *made = new host_d3d9_surface();
	made->device = this;
	made->width = width;
	made->height = height;
	made->format = format;
	made->pixels.assign(size_t(width) * height * bytes_per_pixel(format), 0);
	*surface = made;
	return D3D_OK;
}

HRESULT host_d3d9_device::CreateTexture(uint32_t width, uint32_t height, uint32_t, uint32_t usage, uint32_t format,
                                        uint32_t pool, host_d3d9_texture **texture, void *)
{
	*texture = nullptr;
	GLint max_size = 0;
	s->make_current();
	glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
	if (width == 0 || height == 0 || !texture_format(format) || width > uint32_t(max_size) ||
	    height > uint32_t(max_size))
		return D3DERR_INVALIDCALL;
	if (!nonpow2_allowed && (!power_of_two(width) || !power_of_two(height)))
		return D3DERR_INVALIDCALL;
	// A render target lives on the GL side only and has no copy in memory, so it is allowed in the
	// default pool alone.
	if ((usage & D3DUSAGE_RENDERTARGET) != 0 && pool != D3DPOOL_DEFAULT)
		return D3DERR_INVALIDCALL;

	host_d3d9_texture *made = new host_d3d9_texture();
	made->device = this;
	made->width = width;
	made->height = height;
	made->format = format;
	made->usage = usage;
	made->pool = pool;
	// The single level is embedded in the texture and points back to it. That back pointer is what
	// makes the surface's lock, unlock and release calls act on the texture.
	made->level0.device = this;
	made->level0.texture = made;
	made->level0.width = width;
	made->level0.height = height;
	made->level0.format = format;
	GLint internal;
	GLenum layout, type;
	gl_format(format, internal, layout, type);
	glGenTextures(1, &made->gl_texture);
	glBindTexture(GL_TEXTURE_2D, made->gl_texture);
	// Only level 0 will ever exist. Without this limit GL could treat the texture as incomplete
	// for want of smaller levels.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
	glTexImage2D(GL_TEXTURE_2D, 0, internal, GLsizei(width), GLsizei(height), 0, layout, type, nullptr);
	if (glGetError() != GL_NO_ERROR)
	{
		// No framebuffer exists yet, so the name and the object are simply deleted; the later
		// failure has both and goes through Release.
		glDeleteTextures(1, &made->gl_texture);
		delete made;
		return D3DERR_OUTOFVIDEOMEMORY;
	}
	if ((usage & D3DUSAGE_RENDERTARGET) != 0)
	{
		gen_framebuffers(1, &made->gl_framebuffer);
		bind_framebuffer(GL_FRAMEBUFFER, made->gl_framebuffer);
		framebuffer_texture_2d(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made->gl_texture, 0);
		bool complete = check_framebuffer_status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
		// The window's framebuffer is left bound, not the device's target; the next draw or clear
		// binds that again.
		bind_framebuffer(GL_FRAMEBUFFER, 0);
		if (!complete)
		{
			made->Release();
			return D3DERR_NOTAVAILABLE;
		}
	}
	else
		made->staging.assign(size_t(width) * height * bytes_per_pixel(format), 0);
	*texture = made;
	return D3D_OK;
}

HRESULT host_d3d9_device::CreateVertexBuffer(uint32_t length, uint32_t, uint32_t fvf, uint32_t,
                                             host_d3d9_vertex_buffer **buffer, void *)
{
	*buffer = nullptr;
	if (length == 0)
		return D3DERR_INVALIDCALL;
	host_d3d9_vertex_buffer *made = new host_d3d9_vertex_buffer();
	made->data.assign(length, 0);
	made->fvf = fvf;
	*buffer = made;
	return D3D_OK;
}

HRESULT host_d3d9_device::DrawPrimitive(uint32_t type, uint32_t first, uint32_t count)
{
	// One vertex takes 28 bytes: four floats (16), the colour (4) and two texture coordinates (8).
	// A larger stride is fine, as the rest is skipped.
	if (s->stream == nullptr || s->stride < 28)
		return D3DERR_INVALIDCALL;
	// Two triangles take 4 vertices as a strip and 6 as a list; every other type is drawn as
	// separate lines with 2 vertices each.
	uint32_t vertices = type == D3DPT_TRIANGLESTRIP ? count + 2 : type == D3DPT_TRIANGLELIST ? count * 3 : count * 2;
	// The end of the last vertex must lie inside the buffer: starting at 4 with 4 vertices of 28
	// bytes needs 224 bytes.
	if (size_t(first + vertices) * s->stride > s->stream->data.size())
		return D3DERR_INVALIDCALL;
	s->bind_target();
	s->apply_texture_state();
	s->apply_blend();

	// x, y, z, rhw, ARGB colour, u, v: colours become R, G, B, A bytes.
	s->positions.resize(size_t(vertices) * 2);
	s->colors.resize(size_t(vertices) * 4);
	s->texcoords.resize(size_t(vertices) * 2);
	const uint8_t *base = s->stream->data.data() + size_t(first) * s->stride;
	for (uint32_t i = 0; i < vertices; i++)
	{
		const uint8_t *vertex = base + size_t(i) * s->stride;
		float values[4];
		uint32_t color;
		// Copied with memcpy because the stride may leave a vertex unaligned. Depth and rhw are
		// read but not passed on; the positions are already in pixels.
		memcpy(values, vertex, sizeof(values));
		memcpy(&color, vertex + 16, sizeof(color));
		memcpy(&s->texcoords[i * 2], vertex + 20, 2 * sizeof(float));
		s->positions[i * 2] = values[0];
		s->positions[i * 2 + 1] = values[1];
		// Shifting takes the channels out by value, so the byte order in GL's array does not
		// depend on the machine's.
		s->colors[i * 4] = uint8_t(color >> 16);
		s->colors[i * 4 + 1] = uint8_t(color >> 8);
		s->colors[i * 4 + 2] = uint8_t(color);
		s->colors[i * 4 + 3] = uint8_t(color >> 24);
	}
	glEnableClientState(GL_VERTEX_ARRAY);
	glEnableClientState(GL_COLOR_ARRAY);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	glVertexPointer(2, GL_FLOAT, 0, s->positions.data());
	glColorPointer(4, GL_UNSIGNED_BYTE, 0, s->colors.data());
	glTexCoordPointer(2, GL_FLOAT, 0, s->texcoords.data());
	GLenum mode = type == D3DPT_TRIANGLESTRIP ? GL_TRIANGLE_STRIP : type == D3DPT_TRIANGLELIST ? GL_TRIANGLES : GL_LINES;
	glDrawArrays(mode, 0, GLsizei(vertices));
	return D3D_OK;
}

HRESULT host_d3d9_device::EndScene()
{
	s->make_current();
	// Only starts the queued work; the picture is shown by Present.
	glFlush();
	return D3D_OK;
}

HRESULT host_d3d9_device::GetRasterStatus(uint32_t, D3DRASTER_STATUS *status)
{
	*status = { 0, 0 };
	return D3D_OK;
}

HRESULT host_d3d9_device::GetRenderTarget(uint32_t index, host_d3d9_surface **surface)
{
	if (index != 0)
		return D3DERR_INVALIDCALL;
	// A texture's level has no count of its own, so the reference goes to the texture, where the
	// surface's Release will also take it back.
	if (s->target->texture != nullptr)
		s->target->texture->references++;
	else
		s->target->references++;
	*surface = s->target;
	return D3D_OK;
}

HRESULT host_d3d9_device::GetSwapChain(uint32_t index, host_d3d9_swap_chain **chain)
{
	if (index != 0)
		return D3DERR_INVALIDCALL;
	host_d3d9_swap_chain *made = new host_d3d9_swap_chain();
	made->device = this;
	// The chain keeps its device alive and returns this reference when it is released. Each call
	// makes a new chain object.
	references++;
	*chain = made;
	return D3D_OK;
}

HRESULT host_d3d9_device::Present(const RECT *, const RECT *, void *, const void *)
{
	s->make_current();
	// Drawn before the capture and the swap, so the menu bar is in both.
	s->draw_menu_overlay();
	if (capture_pixels != nullptr)
	{
		int w = 0, h = 0;
		SDL_GL_GetDrawableSize(s->window, &w, &h);
		std::vector<uint32_t> rows(size_t(w) * h);
		bind_framebuffer(GL_FRAMEBUFFER, 0);
		glReadBuffer(GL_BACK);
		glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
		capture_pixels->resize(rows.size());
		// GL returns the bottom row first and the caller gets the top row first: with a height of
		// 480, row 0 is taken from row 479.
		for (int y = 0; y < h; y++)
			memcpy(&(*capture_pixels)[size_t(y) * w], &rows[size_t(h - 1 - y) * w], size_t(w) * 4);
		*capture_width = uint32_t(w);
		*capture_height = uint32_t(h);
		// Cleared so that later presents leave the caller's vector alone.
		capture_pixels = nullptr;
	}
	SDL_GL_SwapWindow(s->window);
	return D3D_OK;
}

uint32_t host_d3d9_device::Release()
{
	uint32_t left = --references;
	if (left == 0)
	{
		// GL objects must be deleted with their own context current and before that context goes.
		// Textures hold no reference on the device, yet their Release uses its state, so they have
		// to be released before the last device reference.
		s->make_current();
		if (s->program != 0)
			delete_program(s->program);
		if (s->overlay_texture != 0)
			glDeleteTextures(1, &s->overlay_texture);
		SDL_GL_MakeCurrent(s->window, nullptr);
		SDL_GL_DeleteContext(s->context);
		delete s;
		delete this;
	}
	return left;
}

HRESULT host_d3d9_device::Reset(D3DPRESENT_PARAMETERS *params)
{
	s->params = *params;
	s->back_buffer.width = params->BackBufferWidth;
	s->back_buffer.height = params->BackBufferHeight;
	s->back_buffer.format = params->BackBufferFormat;
	// The bindings return to their defaults, while blending, filter and addressing values stay as
	// set. The context is kept, so existing textures keep their contents.
	s->target = &s->back_buffer;
	s->texture = nullptr;
	s->stream = nullptr;
	s->make_current();
	SDL_GL_SetSwapInterval(params->PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
	return D3D_OK;
}

void host_d3d9_device::SetGammaRamp(uint32_t, uint32_t, const D3DGAMMARAMP *ramp)
{
	s->ramp = *ramp;
	// The ramp changes the whole display, not one window, so it is passed on only in full screen.
	if ((SDL_GetWindowFlags(s->window) & SDL_WINDOW_FULLSCREEN) != 0)
		SDL_SetWindowGammaRamp(s->window, ramp->red, ramp->green, ramp->blue);
}

HRESULT host_d3d9_device::SetRenderState(uint32_t state, uint32_t value)
{
	// Values are only recorded; apply_blend hands them to GL at the next draw. Blend operations
	// other than add are refused, since apply_blend always selects that one.
	switch (state)
	{
		case D3DRS_ALPHABLENDENABLE: s->blend = value != 0; break;
		case D3DRS_SRCBLEND: s->src_blend = value; break;
		case D3DRS_DESTBLEND: s->dest_blend = value; break;
		case D3DRS_BLENDOP:
			if (value != D3DBLENDOP_ADD)
				return D3DERR_INVALIDCALL;
			break;
		default: break;   // fixed states: the pipeline is set up that way already
	}
	return D3D_OK;
}

HRESULT host_d3d9_device::SetRenderTarget(uint32_t index, host_d3d9_surface *surface)
{
	if (index != 0 || surface == nullptr)
		return D3DERR_INVALIDCALL;
	// Only the back buffer or the level of a texture created as a render target can be drawn to;
	// offscreen surfaces and ordinary textures have no framebuffer.
	if (!surface->back_buffer && (surface->texture == nullptr || surface->texture->gl_framebuffer == 0))
		return D3DERR_INVALIDCALL;
	s->target = surface;
	s->bind_target();
	return D3D_OK;
}

HRESULT host_d3d9_device::SetStreamSource(uint32_t stream, host_d3d9_vertex_buffer *buffer, uint32_t offset,
                                          uint32_t stride)
{
	if (stream != 0 || offset != 0)
		return D3DERR_INVALIDCALL;
	// No reference is taken, so the buffer must stay alive while it is set.
	s->stream = buffer;
	s->stride = stride;
	return D3D_OK;
}

HRESULT host_d3d9_device::SetTexture(uint32_t stage, host_d3d9_texture *texture)
{
	if (stage != 0)
		return D3DERR_INVALIDCALL;
	// Null is allowed and makes draws use the vertex colour alone. Releasing the last reference to
	// a texture clears this pointer.
	s->texture = texture;
	return D3D_OK;
}

HRESULT host_d3d9_device::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
	if (stage != 0)
		return D3DERR_INVALIDCALL;
	if (state == D3DTSS_COLOROP)
		s->color_op = value;
	return D3D_OK;
}

HRESULT host_d3d9_device::SetSamplerState(uint32_t stage, uint32_t state, uint32_t value)
{
	if (stage != 0)
		return D3DERR_INVALIDCALL;
	switch (state)
	{
		case D3DSAMP_MAGFILTER: s->mag_filter = value; break;
		case D3DSAMP_MINFILTER: s->min_filter = value; break;
		case D3DSAMP_ADDRESSU: s->address_u = value; break;
		case D3DSAMP_ADDRESSV: s->address_v = value; break;
		default: break;
	}
	return D3D_OK;
}

HRESULT host_d3d9_device::SetFVF(uint32_t fvf)
{
	// This is the one layout DrawPrimitive decodes, so nothing needs to be stored.
	return fvf == (D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1) ? D3D_OK : D3DERR_INVALIDCALL;
}

// A point-sampled stretch into a render target: the source is uploaded into
// a texture of its own (or is one) and drawn as one quad.
HRESULT host_d3d9_device::StretchRect(host_d3d9_surface *source, const RECT *source_rect, host_d3d9_surface *dest,
                                      const RECT *dest_rect, uint32_t)
{
	if (source == nullptr || dest == nullptr || dest->texture == nullptr || dest->texture->gl_framebuffer == 0)
		return D3DERR_INVALIDCALL;
	RECT src = source_rect != nullptr ? *source_rect : RECT{ 0, 0, int32_t(source->width), int32_t(source->height) };
	RECT dst = dest_rect != nullptr ? *dest_rect : RECT{ 0, 0, int32_t(dest->width), int32_t(dest->height) };
	s->make_current();
	GLuint texture = 0;
	bool own = source->texture == nullptr;
	// Offscreen surfaces exist only in memory and get a temporary texture for this call; a
	// texture's level is sampled directly.
	if (own)
	{
		GLint internal;
		GLenum layout, type;
		gl_format(source->format, internal, layout, type);
		glGenTextures(1, &texture);
		glBindTexture(GL_TEXTURE_2D, texture);
		glTexImage2D(GL_TEXTURE_2D, 0, internal, GLsizei(source->width), GLsizei(source->height), 0, layout, type,
		             source->pixels.data());
		uploads++;
	}
	else
		texture = source->texture->gl_texture;

	// The destination takes the target's place so that bind_target sets its framebuffer and
	// projection; both the pointer and the GL binding are put back at the end.
	host_d3d9_surface *kept = s->target;
	s->target = dest;
	s->bind_target();
	glDisable(GL_BLEND);
	use_program(s->program);
	uniform_1f(s->textured_at, 1.0f);
	uniform_1f(s->scale_at, 1.0f);
	glBindTexture(GL_TEXTURE_2D, texture);
	// Also needed for the temporary texture to work at all: GL's default minifying filter expects
	// smaller levels, which it does not have.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	// Texture coordinates are fractions of the source: columns 0 to 320 of 640 run from 0 to 0.5.
	// Destination edges move by half a pixel, so 0 to 320 becomes -0.5 to 319.5 and covers the
	// centres 0 to 319. Both sides store the top row first, so nothing is flipped.
	float u0 = float(src.left) / source->width, u1 = float(src.right) / source->width;
	float v0 = float(src.top) / source->height, v1 = float(src.bottom) / source->height;
	float x0 = dst.left - 0.5f, x1 = dst.right - 0.5f, y0 = dst.top - 0.5f, y1 = dst.bottom - 0.5f;
	// DrawPrimitive leaves the arrays enabled and turns them on again itself, so they can stay off
	// after this.
	glDisableClientState(GL_VERTEX_ARRAY);
	glDisableClientState(GL_COLOR_ARRAY);
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	glColor4f(1, 1, 1, 1);
	glBegin(GL_TRIANGLE_STRIP);
	glTexCoord2f(u0, v0); glVertex2f(x0, y0);
	glTexCoord2f(u1, v0); glVertex2f(x1, y0);
	glTexCoord2f(u0, v1); glVertex2f(x0, y1);
	glTexCoord2f(u1, v1); glVertex2f(x1, y1);
	glEnd();
	if (own)
		glDeleteTextures(1, &texture);
	s->target = kept;
	s->bind_target();
	return D3D_OK;
}

HRESULT host_d3d9_device::TestCooperativeLevel()
{
	int lost = lost_results;
	if (lost > 0)
	{
		lost_results = lost - 1;
		// The last of the injected failures asks for a reset and those before it say lost, the
		// order in which a program expects a device to come back.
		return lost > 1 ? D3DERR_DEVICELOST : D3DERR_DEVICENOTRESET;
	}
	return D3D_OK;
}

HRESULT host_d3d9_swap_chain::Present(const RECT *source, const RECT *dest, void *window, const void *dirty, uint32_t)
{
	return device->Present(source, dest, window, dirty);
}

uint32_t host_d3d9_swap_chain::Release()
{
	uint32_t left = --references;
	if (left == 0)
	{
		device->Release();
		delete this;
	}
	return left;
}

/* ----- surfaces, textures, vertex buffers ----- */

HRESULT host_d3d9_surface::LockRect(D3DLOCKED_RECT *locked, const RECT *, uint32_t flags)
{
	// A texture's level has no pixels of its own; the texture decides whether it can be locked.
	if (texture != nullptr)
		return texture->LockRect(0, locked, nullptr, flags);
	if (back_buffer || pixels.empty())
		return D3DERR_INVALIDCALL;
	// Rows are packed without padding, which the uploads depend on: 100 pixels of R5G6B5 give 200
	// bytes.
	locked->Pitch = int(width * bytes_per_pixel(format));
	locked->pBits = pixels.data();
	return D3D_OK;
}

HRESULT host_d3d9_surface::UnlockRect()
{
	return texture != nullptr ? texture->UnlockRect(0) : D3D_OK;
}

uint32_t host_d3d9_surface::Release()
{
	if (texture != nullptr)
		return texture->Release();
	uint32_t left = --references;
	// The back buffer is a member of the device's state, so its count may reach zero without
	// anything being freed.
	if (left == 0 && !back_buffer)
		delete this;
	return left;
}

HRESULT host_d3d9_texture::GetSurfaceLevel(uint32_t level, host_d3d9_surface **surface)
{
	if (level != 0)
		return D3DERR_INVALIDCALL;
	references++;
	*surface = &level0;
	return D3D_OK;
}

HRESULT host_d3d9_texture::LockRect(uint32_t level, D3DLOCKED_RECT *locked, const RECT *, uint32_t)
{
	// One lock at a time, and none for render targets, whose staging is empty.
	if (level != 0 || staging.empty() || this->locked)
		return D3DERR_INVALIDCALL;
	this->locked = true;
	locked->Pitch = int(width * bytes_per_pixel(format));
	// The memory keeps its contents between locks, so a caller may change a few pixels and leave
	// the rest.
	locked->pBits = staging.data();
	return D3D_OK;
}

HRESULT host_d3d9_texture::UnlockRect(uint32_t level)
{
	if (level != 0 || !locked)
		return D3DERR_INVALIDCALL;
	locked = false;
	device->s->make_current();
	GLint internal;
	GLenum layout, type;
	gl_format(format, internal, layout, type);
	glBindTexture(GL_TEXTURE_2D, gl_texture);
	// The whole texture is sent whatever part was changed, into the storage CreateTexture made
	// with the same format. The bind above replaces the current texture, which the next draw sets
	// again.
	glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(width), GLsizei(height), layout, type, staging.data());
	uploads++;
	return D3D_OK;
}

uint32_t host_d3d9_texture::Release()
{
	uint32_t left = --references;
	if (left == 0)
	{
		device->s->make_current();
		// The device may still point at this texture or its level. Both pointers are cleared
		// before the memory goes, and drawing falls back to the back buffer.
		if (device->s->texture == this)
			device->s->texture = nullptr;
		if (device->s->target == &level0)
			device->s->target = &device->s->back_buffer;
		if (gl_framebuffer != 0)
			delete_framebuffers(1, &gl_framebuffer);
		glDeleteTextures(1, &gl_texture);
		delete this;
	}
	return left;
}

HRESULT host_d3d9_vertex_buffer::Lock(uint32_t offset, uint32_t size, void **out, uint32_t)
{
	// An offset at the very end is refused even with size 0, so the pointer returned always has at
	// least one byte behind it.
	if (offset >= data.size() || (size != 0 && offset + size > data.size()))
		return D3DERR_INVALIDCALL;
	*out = data.data() + offset;
	return D3D_OK;
}

HRESULT host_d3d9_vertex_buffer::Unlock()
{
	// The lock gave out the buffer's own memory, which DrawPrimitive reads directly, so there is
	// nothing to send.
	return D3D_OK;
}

uint32_t host_d3d9_vertex_buffer::Release()
{
	uint32_t left = --references;
	if (left == 0)
		delete this;
	return left;
}
