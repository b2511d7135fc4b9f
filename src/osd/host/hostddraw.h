// hostddraw.h - a DirectDraw 7 stand-in: surfaces in memory, blits and
// colour fills between them, and a primary surface whose pixels inside a
// clipper's window reach that window through the host window layer, with
// the window's menu bar (hostmenu.h) laid over them. Only
// what the DirectDraw renderer uses. The desktop's pixel format is the
// host's 32-bit XRGB unless a test chooses another of the four layouts the
// renderer serves.
#pragma once

#include "osd/host/hostcom.h"
#include "osd/host/hostwindow.h"

#include <cstdint>
#include <vector>

const HRESULT DD_OK = 0;
const HRESULT DDERR_NOEXCLUSIVEMODE = HRESULT(0x887600E1u);
const HRESULT DDERR_EXCLUSIVEMODEALREADYSET = HRESULT(0x88760245u);
const HRESULT DDERR_SURFACELOST = HRESULT(0x887601C2u);
const HRESULT DDERR_INVALIDPARAMS = HRESULT(0x80070057u);
const HRESULT DDERR_UNSUPPORTED = HRESULT(0x80004001u);
const HRESULT DDERR_NOTFOUND = HRESULT(0x887600FFu);

enum : uint32_t
{
	DDSD_CAPS = 0x1,
	DDSD_HEIGHT = 0x2,
	DDSD_WIDTH = 0x4,
	DDSD_PITCH = 0x8,
	DDSD_BACKBUFFERCOUNT = 0x20,
	DDSD_PIXELFORMAT = 0x1000,
	DDSCAPS_BACKBUFFER = 0x4,
	DDSCAPS_COMPLEX = 0x8,
	DDSCAPS_FLIP = 0x10,
	DDSCAPS_PRIMARYSURFACE = 0x200,
	DDSCAPS_SYSTEMMEMORY = 0x800,
	DDSCAPS_VIDEOMEMORY = 0x4000,
	DDCAPS_BLTSTRETCH = 0x200,
	DDSCL_FULLSCREEN = 0x1,
	DDSCL_NORMAL = 0x8,
	DDSCL_EXCLUSIVE = 0x10,
	DDSCL_SETFOCUSWINDOW = 0x80,
	DDSCL_SETDEVICEWINDOW = 0x100,
	DDENUM_ATTACHEDSECONDARYDEVICES = 0x1,
	DDEDM_REFRESHRATES = 0x1,
	DDENUMRET_CANCEL = 0,
	DDENUMRET_OK = 1,
	DDLOCK_WAIT = 0x1,
	DDBLT_COLORFILL = 0x400,
	DDBLT_WAIT = 0x01000000,
	DDFLIP_WAIT = 0x1,
	DDWAITVB_BLOCKBEGIN = 0x1,
	DDPF_RGB = 0x40,
};

struct GUID
{
	uint8_t bytes[16];
};

struct DDPIXELFORMAT
{
	uint32_t dwSize, dwFlags, dwFourCC, dwRGBBitCount, dwRBitMask, dwGBitMask, dwBBitMask, dwRGBAlphaBitMask;
};

struct DDSCAPS2
{
	uint32_t dwCaps, dwCaps2, dwCaps3, dwCaps4;
};

struct DDSURFACEDESC2
{
	uint32_t      dwSize, dwFlags, dwHeight, dwWidth;
	int32_t       lPitch;
	uint32_t      dwBackBufferCount, dwRefreshRate;
	void *        lpSurface;
	DDPIXELFORMAT ddpfPixelFormat;
	DDSCAPS2      ddsCaps;
};

struct DDCAPS
{
	uint32_t dwSize, dwCaps, dwCaps2;
};

struct DDBLTFX
{
	uint32_t dwSize, dwFillColor;
};

struct DDGAMMARAMP
{
	uint16_t red[256], green[256], blue[256];
};

struct DDDEVICEIDENTIFIER2
{
	char szDriver[512];
	char szDescription[512];
};

class host_ddraw;
class host_ddraw_clipper
{
public:
	HRESULT  SetHWnd(uint32_t flags, host_hwnd *hwnd);
	uint32_t Release();

	host_hwnd *hwnd = nullptr;
	uint32_t   references = 1;
};

class host_ddraw_gamma
{
public:
	HRESULT  SetGammaRamp(uint32_t flags, const DDGAMMARAMP *ramp);
	uint32_t Release();

	DDGAMMARAMP ramp{};
	uint32_t    references = 1;
};

class host_ddraw_surface
{
public:
	HRESULT  Lock(const RECT *rect, DDSURFACEDESC2 *desc, uint32_t flags, void *event);
	HRESULT  Unlock(const RECT *rect);
	HRESULT  GetSurfaceDesc(DDSURFACEDESC2 *desc);
	HRESULT  GetAttachedSurface(const DDSCAPS2 *caps, host_ddraw_surface **surface);
	HRESULT  SetClipper(host_ddraw_clipper *clipper);
	HRESULT  QueryGammaControl(host_ddraw_gamma **gamma);
	HRESULT  Blt(const RECT *dest, host_ddraw_surface *source, const RECT *source_rect, uint32_t flags,
	             const DDBLTFX *fx);
	HRESULT  Flip(host_ddraw_surface *target, uint32_t flags);
	uint32_t Release();

	host_ddraw *          owner = nullptr;
	DDSURFACEDESC2        desc{};
	std::vector<uint8_t>  pixels;
	bool                  primary = false;
	host_ddraw_surface *  back = nullptr;      // a primary's flip chain
	host_ddraw_clipper *  clipper = nullptr;
	uint32_t              references = 1;
};

class host_ddraw
{
public:
	HRESULT  GetCaps(DDCAPS *hal, DDCAPS *hel);
	HRESULT  SetCooperativeLevel(host_hwnd *hwnd, uint32_t flags);
	HRESULT  SetDisplayMode(uint32_t width, uint32_t height, uint32_t bpp, uint32_t refresh, uint32_t flags);
	HRESULT  RestoreDisplayMode();
	HRESULT  GetDisplayMode(DDSURFACEDESC2 *desc);
	HRESULT  EnumDisplayModes(uint32_t flags, DDSURFACEDESC2 *filter, void *context,
	                          uint32_t (*callback)(DDSURFACEDESC2 *mode, void *context));
	HRESULT  CreateSurface(DDSURFACEDESC2 *desc, host_ddraw_surface **surface, void *outer);
	HRESULT  CreateClipper(uint32_t flags, host_ddraw_clipper **clipper, void *outer);
	HRESULT  GetDeviceIdentifier(DDDEVICEIDENTIFIER2 *identifier, uint32_t flags);
	HRESULT  TestCooperativeLevel();
	HRESULT  WaitForVerticalBlank(uint32_t flags, void *event);
	uint32_t Release();

	int        display = 0;               // the SDL display, or 0 without video
	bool       exclusive = false;
	uint32_t   mode_width = 0, mode_height = 0, mode_bpp = 0;   // a set display mode, 0 for none
	uint32_t   references = 1;
};

// The library: "ddraw.dll" always loads; its two entry points.
typedef HRESULT (*host_ddraw_create_func)(GUID *guid, host_ddraw **ddraw, const void *iid, void *outer);
typedef int (*host_ddraw_enum_callback)(GUID *guid, const char *description, const char *name, void *context,
                                        host_monitor monitor);
typedef HRESULT (*host_ddraw_enumerate_func)(host_ddraw_enum_callback callback, void *context, uint32_t flags);
void *host_ddraw_library_load(const wchar_t *name);
void *host_ddraw_library_symbol(void *library, const char *name);
void  host_ddraw_library_free(void *library);

// Test controls: the desktop's pixel format (bits per pixel and the masks of
// one of the four served layouts), the next count Lock results as a lost
// surface, and the next count TestCooperativeLevel results as a lost
// exclusive mode.
void host_ddraw_set_desktop_format(uint32_t bits, uint32_t red, uint32_t green, uint32_t blue);
void host_ddraw_inject_surface_lost(int count);
void host_ddraw_inject_no_exclusive(int count);
