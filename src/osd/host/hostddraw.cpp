// hostddraw.cpp - the DirectDraw 7 stand-in.
#include "osd/host/hostddraw.h"

#include "osd/host/hostmenu.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

// Implements DirectDraw objects over plain memory: a surface is a descriptor plus a byte vector,
// and drawing is done by copying bytes. A caller loads the library, looks up create or enumerate
// by symbol name and makes its surfaces from the resulting host_ddraw. Writing through Lock shows
// nothing by itself; a Blt to the primary or a Flip calls present_primary, which needs a clipper
// with a window to know where to draw. Surfaces hold references on their host_ddraw, so it
// outlives them. The desktop format and the two failure counters are shared by the whole process.
int library_marker;

// Bits per pixel and channel masks assumed for the desktop. They apply where no display mode or
// pixel format says otherwise.
struct desktop_format
{
	uint32_t bits, red, green, blue;
};
desktop_format desktop = { 32, 0xff0000, 0x00ff00, 0x0000ff };
// Lock calls still to fail, counted across all surfaces rather than for each one.
int            lost_locks;
int            lost_exclusive;

// The bounds of a display: the SDL display, or 640 x 480 without video or
// for a display without a size (SDL's offscreen driver).
void display_bounds(int display, int &width, int &height, int &refresh)
{
	// Set before the query so that all three outputs hold usable values whichever test fails.
	width = 640;
	height = 480;
	refresh = 60;
	SDL_DisplayMode mode;
	if (host_video_started() && SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.w > 0 && mode.h > 0)
	{
		width = mode.w;
		height = mode.h;
		refresh = mode.refresh_rate;
	}
}

// Takes the desktop's masks when the depth matches, so a desktop with swapped channels is reported
// as such. Another 32-bit format gets red in the high byte; any other depth keeps the zero masks
// from the memset.
void fill_format(DDPIXELFORMAT &format, uint32_t bits)
{
	memset(&format, 0, sizeof(format));
	format.dwSize = 32;
	format.dwFlags = DDPF_RGB;
	format.dwRGBBitCount = bits;
	if (bits == desktop.bits)
	{
		format.dwRBitMask = desktop.red;
		format.dwGBitMask = desktop.green;
		format.dwBBitMask = desktop.blue;
	}
	else if (bits == 32)
	{
		format.dwRBitMask = 0xff0000;
		format.dwGBitMask = 0x00ff00;
		format.dwBBitMask = 0x0000ff;
	}
}

// One pixel of a surface as 0xRRGGBB.
uint32_t to_xrgb(const DDSURFACEDESC2 &desc, const uint8_t *row, int x)
{
	const DDPIXELFORMAT &f = desc.ddpfPixelFormat;
	if (f.dwRGBBitCount == 32)
	{
		uint32_t p;
		// Copied rather than read through a cast pointer, as the byte buffer promises no alignment
		// for wider types.
		memcpy(&p, row + x * 4, 4);
		// Red in the low byte means red and blue must change places: 0x332211 becomes 0x112233.
		if (f.dwRBitMask == 0x0000ff)
			return ((p & 0xff) << 16) | (p & 0xff00) | ((p >> 16) & 0xff);
		return p & 0xffffff;
	}
	uint16_t p;
	memcpy(&p, row + x * 2, 2);
	uint32_t r, g, b;
	// For 5-6-5, the high bits are repeated in the low ones so that full intensity reaches 255:
	// red 31 gives 248 | 7 = 255, green 63 gives 252 | 3 = 255. A shift alone would stop at 248
	// and 252.
	if (f.dwRBitMask == 0xf800)
	{
		r = (p >> 11) & 0x1f;
		g = (p >> 5) & 0x3f;
		b = p & 0x1f;
		return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
	}
	// Every other 16-bit mask is read as 5-5-5, with the top bit ignored.
	r = (p >> 10) & 0x1f;
	g = (p >> 5) & 0x1f;
	b = p & 0x1f;
	return (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
}

uint32_t bytes_per_pixel(const DDSURFACEDESC2 &desc)
{
	return desc.ddpfPixelFormat.dwRGBBitCount / 8;
}

// Sets up a zeroed surface with no padding between rows, so 640 pixels at 16 bits give a pitch of
// 1280. It stores the owner without counting it: the caller must raise the owner's references,
// because the surface's Release gives one back.
void make_surface(host_ddraw_surface *surface, host_ddraw *owner, uint32_t width, uint32_t height, uint32_t bits,
                  uint32_t caps)
{
	surface->owner = owner;
	memset(&surface->desc, 0, sizeof(surface->desc));
	surface->desc.dwSize = 124;
	surface->desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
	surface->desc.dwWidth = width;
	surface->desc.dwHeight = height;
	fill_format(surface->desc.ddpfPixelFormat, bits);
	surface->desc.lPitch = int32_t(width * (bits / 8));
	surface->desc.ddsCaps.dwCaps = caps;
	surface->pixels.assign(size_t(surface->desc.lPitch) * height, 0);
}

// Shows what the primary holds inside the clipper's window.
void present_primary(host_ddraw_surface *primary)
{
	// Without a window there is nowhere to draw; Blt and Flip still report success.
	if (primary->clipper == nullptr || primary->clipper->hwnd == nullptr)
		return;
	host_hwnd *hwnd = primary->clipper->hwnd;
	host_rect window;
	host_get_window_rect(hwnd, &window);
	host_monitor_info monitor;
	// The primary's first pixel is the corner of the window's monitor, while window rectangles are
	// in desktop coordinates. Should the monitor query fail, the origin stays at 0, 0.
	int left = 0, top = 0;
	if (host_monitor_get_info(host_monitor_from_window(hwnd), &monitor))
	{
		left = monitor.monitor.left;
		top = monitor.monitor.top;
	}
	const int width = window.right - window.left, height = window.bottom - window.top;
	if (width <= 0 || height <= 0)
		return;
	// Starts at zero, so parts of the window lying outside the primary come out black.
	std::vector<uint32_t> pixels(size_t(width) * height, 0);
	const DDSURFACEDESC2 &desc = primary->desc;
	for (int y = 0; y < height; y++)
	{
		int sy = window.top - top + y;
		if (sy < 0 || sy >= int(desc.dwHeight))
			continue;
		const uint8_t *row = primary->pixels.data() + size_t(sy) * desc.lPitch;
		for (int x = 0; x < width; x++)
		{
			// With a monitor starting at 1920 and a window at 2000, column 10 of the window reads
			// column 90 of the primary.
			int sx = window.left - left + x;
			if (sx >= 0 && sx < int(desc.dwWidth))
				pixels[size_t(y) * width + x] = to_xrgb(desc, row, sx);
		}
	}
	// Must come after the copy and before the present, so that the bar lies over the picture. It
	// draws into the temporary buffer, leaving the primary's own pixels unchanged.
	host_menu_bar_composite(hwnd, pixels.data(), width, height, width);
	host_window_present_xrgb(hwnd, pixels.data(), width, height, width);
}

// Byte 0 of the GUID is the display index, as enum_monitor writes it; a null GUID selects display
// 0.
HRESULT create(GUID *guid, host_ddraw **ddraw, const void *, void *)
{
	host_ddraw *made = new host_ddraw();
	made->display = guid != nullptr ? guid->bytes[0] : 0;
	*ddraw = made;
	return DD_OK;
}

// Carries the caller's callback and context through the single parameter of host_enum_monitors.
struct enum_state
{
	host_ddraw_enum_callback callback;
	void *                   context;
	bool                     go_on;
};

bool enum_monitor(host_monitor monitor, void *param)
{
	enum_state *state = static_cast<enum_state *>(param);
	GUID guid = {};
	// Turns the monitor number into a display index: monitor 2 stores 1, which create reads back
	// as display 1.
	guid.bytes[0] = uint8_t(monitor - 1);
	guid.bytes[15] = 0xdd;
	char description[64], name[32];
	snprintf(description, sizeof(description), "Display %u", unsigned(monitor));
	snprintf(name, sizeof(name), "\\\\.\\DISPLAY%u", unsigned(monitor));
	// The GUID and both strings live on this stack frame, so the callback must copy what it wants
	// to keep. A zero answer stops the enumeration.
	state->go_on = state->callback(&guid, description, name, state->context, monitor) != 0;
	return state->go_on;
}

// Reports the primary first, with a null GUID and monitor 0, then the individual monitors. A zero
// answer to the first call skips the monitors, and the result is DD_OK either way.
HRESULT enumerate(host_ddraw_enum_callback callback, void *context, uint32_t)
{
	char description[] = "Primary Display Driver", name[] = "display";
	if (callback(nullptr, description, name, context, 0) == 0)
		return DD_OK;
	enum_state state = { callback, context, true };
	host_enum_monitors(enum_monitor, &state);
	return DD_OK;
}

} // anonymous namespace

/* ----- the library and test controls ----- */

void *host_ddraw_library_load(const wchar_t *name)
{
	// The comparison is exact, including case. The handle is just the marker's address, which the
	// symbol lookup checks.
	return name != nullptr && wcscmp(name, L"ddraw.dll") == 0 ? &library_marker : nullptr;
}

void *host_ddraw_library_symbol(void *library, const char *name)
{
	if (library != &library_marker)
		return nullptr;
	// The pointers lose their type here, so the caller must cast them back to the exact signatures
	// of create and enumerate.
	if (strcmp(name, "DirectDrawCreateEx") == 0)
		return reinterpret_cast<void *>(&create);
	if (strcmp(name, "DirectDrawEnumerateExA") == 0)
		return reinterpret_cast<void *>(&enumerate);
	return nullptr;
}

void host_ddraw_library_free(void *) {}

// Affects formats worked out from now on; existing surfaces keep the masks copied into their
// descriptors.
void host_ddraw_set_desktop_format(uint32_t bits, uint32_t red, uint32_t green, uint32_t blue)
{
	desktop = { bits, red, green, blue };
}

void host_ddraw_inject_surface_lost(int count)
{
	lost_locks = count;
}

void host_ddraw_inject_no_exclusive(int count)
{
	lost_exclusive = count;
}

/* ----- the object ----- */

HRESULT host_ddraw::GetCaps(DDCAPS *hal, DDCAPS *hel)
{
	if (hal != nullptr)
	{
		hal->dwCaps = DDCAPS_BLTSTRETCH;
		hal->dwCaps2 = 0;
	}
	if (hel != nullptr)
	{
		hel->dwCaps = DDCAPS_BLTSTRETCH;
		hel->dwCaps2 = 0;
	}
	return DD_OK;
}

HRESULT host_ddraw::SetCooperativeLevel(host_hwnd *, uint32_t flags)
{
	// A call that only names the focus window must not disturb the exclusive state set by another
	// call.
	if ((flags & DDSCL_SETFOCUSWINDOW) == 0)
		exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
	return DD_OK;
}

// Records the mode without switching the display. GetDisplayMode then reports it, and a primary
// created later takes its size and depth; existing surfaces do not change.
HRESULT host_ddraw::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bpp, uint32_t, uint32_t)
{
	if (width == 0 || height == 0 || (bpp != 16 && bpp != 32))
		return DDERR_INVALIDPARAMS;
	mode_width = width;
	mode_height = height;
	mode_bpp = bpp;
	return DD_OK;
}

HRESULT host_ddraw::RestoreDisplayMode()
{
	// Zero means no mode is set, which sends GetDisplayMode back to the desktop's values.
	mode_width = mode_height = mode_bpp = 0;
	return DD_OK;
}

// A mode from SetDisplayMode overrides size and depth, while the refresh rate still comes from the
// display. After setting 800 x 600 at 16 bits, the pitch is 800 * 2 = 1600.
HRESULT host_ddraw::GetDisplayMode(DDSURFACEDESC2 *desc)
{
	int width, height, refresh;
	display_bounds(display, width, height, refresh);
	desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
	desc->dwWidth = mode_width != 0 ? mode_width : uint32_t(width);
	desc->dwHeight = mode_height != 0 ? mode_height : uint32_t(height);
	desc->dwRefreshRate = uint32_t(refresh);
	fill_format(desc->ddpfPixelFormat, mode_bpp != 0 ? mode_bpp : desktop.bits);
	desc->lPitch = int32_t(desc->dwWidth * (desc->ddpfPixelFormat.dwRGBBitCount / 8));
	return DD_OK;
}

// Ignores the caller's filter and reports each usable SDL mode as 32-bit. Without video the
// callback is not called, and the result is still DD_OK.
HRESULT host_ddraw::EnumDisplayModes(uint32_t, DDSURFACEDESC2 *, void *context,
                                     uint32_t (*callback)(DDSURFACEDESC2 *mode, void *context))
{
	int count = host_video_started() ? SDL_GetNumDisplayModes(display) : 0;
	for (int index = 0; index < count; index++)
	{
		SDL_DisplayMode sdl;
		if (SDL_GetDisplayMode(display, index, &sdl) != 0 || sdl.w <= 0 || sdl.h <= 0)
			continue;
		DDSURFACEDESC2 mode;
		memset(&mode, 0, sizeof(mode));
		mode.dwSize = 124;
		mode.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
		mode.dwWidth = uint32_t(sdl.w);
		mode.dwHeight = uint32_t(sdl.h);
		mode.dwRefreshRate = uint32_t(sdl.refresh_rate);
		fill_format(mode.ddpfPixelFormat, 32);
		if (callback(&mode, context) == DDENUMRET_CANCEL)
			break;
	}
	return DD_OK;
}

HRESULT host_ddraw::CreateSurface(DDSURFACEDESC2 *desc, host_ddraw_surface **surface, void *)
{
	*surface = nullptr;
	host_ddraw_surface *made = new host_ddraw_surface();
	if ((desc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) != 0)
	{
		// A primary takes its size and depth from the current mode, not from the caller's
		// descriptor.
		DDSURFACEDESC2 mode;
		GetDisplayMode(&mode);
		make_surface(made, this, mode.dwWidth, mode.dwHeight, mode.ddpfPixelFormat.dwRGBBitCount,
		             desc->ddsCaps.dwCaps);
		made->desc.ddpfPixelFormat = mode.ddpfPixelFormat;
		made->primary = true;
		if ((desc->dwFlags & DDSD_BACKBUFFERCOUNT) != 0 && desc->dwBackBufferCount > 0)
		{
			// One back buffer is made whatever count was asked for. Its first reference belongs to
			// the primary, whose Release drops it.
			made->back = new host_ddraw_surface();
			make_surface(made->back, this, mode.dwWidth, mode.dwHeight, mode.ddpfPixelFormat.dwRGBBitCount,
			             DDSCAPS_BACKBUFFER);
			made->back->desc.ddpfPixelFormat = mode.ddpfPixelFormat;
			// The back buffer releases the owner separately from the primary, so it needs a
			// reference of its own.
			references++;
			made->desc.dwBackBufferCount = desc->dwBackBufferCount;
		}
	}
	else
	{
		// Both size flags must be present: with DDSD_WIDTH alone the masked value differs from the
		// pair and the call is refused.
		if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) || desc->dwWidth == 0 ||
		    desc->dwHeight == 0)
		{
			delete made;
			return DDERR_INVALIDPARAMS;
		}
		uint32_t bits = (desc->dwFlags & DDSD_PIXELFORMAT) ? desc->ddpfPixelFormat.dwRGBBitCount : desktop.bits;
		if (bits != 16 && bits != 32)
		{
			delete made;
			return DDERR_INVALIDPARAMS;
		}
		make_surface(made, this, desc->dwWidth, desc->dwHeight, bits, desc->ddsCaps.dwCaps);
		// The caller's format replaces the masks chosen by fill_format, so Lock and GetSurfaceDesc
		// report what was asked for.
		if ((desc->dwFlags & DDSD_PIXELFORMAT) != 0)
			made->desc.ddpfPixelFormat = desc->ddpfPixelFormat;
	}
	references++;
	*surface = made;
	return DD_OK;
}

HRESULT host_ddraw::CreateClipper(uint32_t, host_ddraw_clipper **clipper, void *)
{
	*clipper = new host_ddraw_clipper();
	return DD_OK;
}

HRESULT host_ddraw::GetDeviceIdentifier(DDDEVICEIDENTIFIER2 *identifier, uint32_t)
{
	memset(identifier, 0, sizeof(*identifier));
	snprintf(identifier->szDriver, sizeof(identifier->szDriver), "display");
	snprintf(identifier->szDescription, sizeof(identifier->szDescription), "Memory surfaces on display %d",
	         display + 1);
	return DD_OK;
}

HRESULT host_ddraw::TestCooperativeLevel()
{
	if (lost_exclusive > 0)
	{
		lost_exclusive--;
		return DDERR_NOEXCLUSIVEMODE;
	}
	return DD_OK;
}

HRESULT host_ddraw::WaitForVerticalBlank(uint32_t, void *)
{
	// Returns at once, so callers cannot pace themselves by it.
	return DD_OK;
}

uint32_t host_ddraw::Release()
{
	uint32_t left = --references;
	if (left == 0)
		delete this;
	return left;
}

/* ----- surfaces, clippers, gamma ----- */

HRESULT host_ddraw_surface::Lock(const RECT *, DDSURFACEDESC2 *desc, uint32_t, void *)
{
	if (lost_locks > 0)
	{
		lost_locks--;
		return DDERR_SURFACELOST;
	}
	*desc = this->desc;
	// Points at the surface's first pixel even if a rectangle was passed, so the caller must add
	// its own offset. Flip exchanges the buffers, so lock again after one.
	desc->lpSurface = pixels.data();
	return DD_OK;
}

HRESULT host_ddraw_surface::Unlock(const RECT *)
{
	// Nothing to copy back, since Lock handed out the storage itself.
	return DD_OK;
}

HRESULT host_ddraw_surface::GetSurfaceDesc(DDSURFACEDESC2 *desc)
{
	*desc = this->desc;
	desc->lpSurface = nullptr;
	return DD_OK;
}

HRESULT host_ddraw_surface::GetAttachedSurface(const DDSCAPS2 *caps, host_ddraw_surface **surface)
{
	// Only a primary created with a back buffer has one to give. The caller receives a reference
	// of its own and must release it.
	if (back == nullptr || (caps->dwCaps & DDSCAPS_BACKBUFFER) == 0)
		return DDERR_NOTFOUND;
	back->references++;
	*surface = back;
	return DD_OK;
}

// The surface keeps a reference on its clipper until another replaces it or the surface goes away;
// null detaches it.
HRESULT host_ddraw_surface::SetClipper(host_ddraw_clipper *clipper)
{
	if (this->clipper != nullptr)
		this->clipper->Release();
	this->clipper = clipper;
	if (clipper != nullptr)
		clipper->references++;
	return DD_OK;
}

HRESULT host_ddraw_surface::QueryGammaControl(host_ddraw_gamma **gamma)
{
	*gamma = new host_ddraw_gamma();
	return DD_OK;
}

// Colour fills and point-sampled stretching copies of the same format;
// rectangles are clipped to both surfaces.
HRESULT host_ddraw_surface::Blt(const RECT *dest, host_ddraw_surface *source, const RECT *source_rect, uint32_t flags,
                                const DDBLTFX *fx)
{
	RECT d = dest != nullptr ? *dest : RECT{ 0, 0, int32_t(desc.dwWidth), int32_t(desc.dwHeight) };
	const uint32_t bpp = bytes_per_pixel(desc);
	if ((flags & DDBLT_COLORFILL) != 0)
	{
		if (fx == nullptr)
			return DDERR_INVALIDPARAMS;
		// Clipping in the loop bounds keeps writes inside the buffer. The fill colour is copied
		// raw, so it must already be in this surface's pixel format.
		for (int y = std::max(d.top, 0); y < std::min(d.bottom, int32_t(desc.dwHeight)); y++)
			for (int x = std::max(d.left, 0); x < std::min(d.right, int32_t(desc.dwWidth)); x++)
				memcpy(pixels.data() + size_t(y) * desc.lPitch + size_t(x) * bpp, &fx->dwFillColor, bpp);
	}
	else
	{
		// Only the pixel sizes are compared; bytes are copied without converting channels.
		if (source == nullptr || bytes_per_pixel(source->desc) != bpp)
			return DDERR_INVALIDPARAMS;
		RECT s = source_rect != nullptr ? *source_rect
		                                : RECT{ 0, 0, int32_t(source->desc.dwWidth), int32_t(source->desc.dwHeight) };
		const int dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
		if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
			return DDERR_INVALIDPARAMS;
		for (int y = 0; y < dh; y++)
		{
			// Scales from the unclipped rectangles, so clipping drops pixels without shifting the
			// picture. Stretching 100 rows to 200, row 51 reads 51 * 100 / 200 = 25. The 64-bit
			// product avoids overflow.
			const int ty = d.top + y, fy = s.top + int(int64_t(y) * sh / dh);
			if (ty < 0 || ty >= int(desc.dwHeight) || fy < 0 || fy >= int(source->desc.dwHeight))
				continue;
			for (int x = 0; x < dw; x++)
			{
				const int tx = d.left + x, fx_ = s.left + int(int64_t(x) * sw / dw);
				if (tx < 0 || tx >= int(desc.dwWidth) || fx_ < 0 || fx_ >= int(source->desc.dwWidth))
					continue;
				memcpy(pixels.data() + size_t(ty) * desc.lPitch + size_t(tx) * bpp,
				       source->pixels.data() + size_t(fy) * source->desc.lPitch + size_t(fx_) * bpp, bpp);
			}
		}
	}
	// Each successful Blt to the primary is shown immediately, so several small ones cause several
	// presents.
	if (primary)
		present_primary(this);
	return DD_OK;
}

HRESULT host_ddraw_surface::Flip(host_ddraw_surface *, uint32_t)
{
	if (back == nullptr)
		return DDERR_INVALIDPARAMS;
	// Exchanges the buffers without copying, which relies on CreateSurface giving both the same
	// size and format. The back buffer then holds the previous front picture.
	pixels.swap(back->pixels);
	present_primary(this);
	return DD_OK;
}

uint32_t host_ddraw_surface::Release()
{
	uint32_t left = --references;
	if (left == 0)
	{
		if (clipper != nullptr)
			clipper->Release();
		// Drops only the primary's reference; a caller holding one from GetAttachedSurface keeps
		// the back buffer alive.
		if (back != nullptr)
			back->Release();
		// May delete the host_ddraw if this was its last reference, so nothing may use the owner
		// afterwards.
		owner->Release();
		delete this;
	}
	return left;
}

HRESULT host_ddraw_clipper::SetHWnd(uint32_t, host_hwnd *hwnd)
{
	// Stores the bare pointer, so the window must stay valid as long as a primary may present
	// through this clipper.
	this->hwnd = hwnd;
	return DD_OK;
}

uint32_t host_ddraw_clipper::Release()
{
	uint32_t left = --references;
	if (left == 0)
		delete this;
	return left;
}

HRESULT host_ddraw_gamma::SetGammaRamp(uint32_t, const DDGAMMARAMP *ramp)
{
	// Keeps a copy of the ramp; present_primary does not apply it to the pixels.
	this->ramp = *ramp;
	return DD_OK;
}

uint32_t host_ddraw_gamma::Release()
{
	uint32_t left = --references;
	if (left == 0)
		delete this;
	return left;
}
