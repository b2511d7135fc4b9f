// hostd3d9.h - a Direct3D 9 stand-in on OpenGL 2.1 through SDL2.
//
// Only what the Direct3D renderer uses: one object per process, devices on
// SDL windows made with SDL_WINDOW_OPENGL, textures kept in GL with a CPU
// copy for locks, render-target textures as framebuffer objects, offscreen
// surfaces in memory, one pre-transformed vertex format drawn from client
// memory, blending and the texture stage states mapped onto the fixed
// pipeline. Results and constants carry the values the renderer expects.
// A present lays the window's menu bar (hostmenu.h), if it has one, over
// the back buffer. "Loading the library" means: can a GL context be made on this display.
#pragma once

#include "osd/host/hostcom.h"

#include <cstddef>
#include <cstdint>
#include <vector>

const HRESULT D3D_OK = 0;
const HRESULT D3DERR_DEVICELOST = HRESULT(0x88760868u);
const HRESULT D3DERR_DEVICENOTRESET = HRESULT(0x88760869u);
const HRESULT D3DERR_NOTAVAILABLE = HRESULT(0x8876086Au);
const HRESULT D3DERR_INVALIDCALL = HRESULT(0x8876086Cu);
const HRESULT D3DERR_OUTOFVIDEOMEMORY = HRESULT(0x8876017Cu);

#define D3D_FOURCC(a, b, c, d) (uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) | (uint32_t(uint8_t(d)) << 24))

enum : uint32_t
{
	D3DFMT_UNKNOWN = 0,
	D3DFMT_A8R8G8B8 = 21,
	D3DFMT_X8R8G8B8 = 22,
	D3DFMT_R5G6B5 = 23,
	D3DFMT_X1R5G5B5 = 24,
	D3DFMT_P8 = 41,
	D3DFMT_D16 = 80,
	D3DFMT_YUY2 = D3D_FOURCC('Y', 'U', 'Y', '2'),
	D3DFMT_UYVY = D3D_FOURCC('U', 'Y', 'V', 'Y'),
};

enum : uint32_t
{
	D3DDEVTYPE_HAL = 1,
	D3DCREATE_FPU_PRESERVE = 0x2,
	D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20,
	D3DUSAGE_RENDERTARGET = 0x1,
	D3DUSAGE_WRITEONLY = 0x8,
	D3DUSAGE_SOFTWAREPROCESSING = 0x10,
	D3DUSAGE_DYNAMIC = 0x200,
	D3DPOOL_DEFAULT = 0,
	D3DPOOL_MANAGED = 1,
	D3DPOOL_SYSTEMMEM = 2,
	D3DRTYPE_SURFACE = 1,
	D3DRTYPE_TEXTURE = 3,
	D3DLOCK_DISCARD = 0x2000,
	D3DCLEAR_TARGET = 0x1,
	D3DSWAPEFFECT_DISCARD = 1,
	D3DPRESENT_INTERVAL_DEFAULT = 0,
	D3DPRESENT_INTERVAL_ONE = 0x1,
	D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u,
};

enum : uint32_t
{
	D3DPT_LINELIST = 2,
	D3DPT_TRIANGLELIST = 4,
	D3DPT_TRIANGLESTRIP = 5,
	D3DFVF_XYZRHW = 0x004,
	D3DFVF_DIFFUSE = 0x040,
	D3DFVF_TEX1 = 0x100,
};

// Render states, blend factors and operations.
enum : uint32_t
{
	D3DRS_ZENABLE = 7,
	D3DRS_FILLMODE = 8,
	D3DRS_SHADEMODE = 9,
	D3DRS_ZWRITEENABLE = 14,
	D3DRS_ALPHATESTENABLE = 15,
	D3DRS_LASTPIXEL = 16,
	D3DRS_SRCBLEND = 19,
	D3DRS_DESTBLEND = 20,
	D3DRS_CULLMODE = 22,
	D3DRS_ZFUNC = 23,
	D3DRS_ALPHAREF = 24,
	D3DRS_ALPHAFUNC = 25,
	D3DRS_DITHERENABLE = 26,
	D3DRS_ALPHABLENDENABLE = 27,
	D3DRS_FOGENABLE = 28,
	D3DRS_SPECULARENABLE = 29,
	D3DRS_STENCILENABLE = 52,
	D3DRS_WRAP0 = 128,
	D3DRS_CLIPPING = 136,
	D3DRS_LIGHTING = 137,
	D3DRS_COLORVERTEX = 141,
	D3DRS_BLENDOP = 171,

	D3DBLEND_ZERO = 1,
	D3DBLEND_ONE = 2,
	D3DBLEND_SRCCOLOR = 3,
	D3DBLEND_INVSRCCOLOR = 4,
	D3DBLEND_SRCALPHA = 5,
	D3DBLEND_INVSRCALPHA = 6,
	D3DBLEND_DESTALPHA = 7,
	D3DBLEND_INVDESTALPHA = 8,
	D3DBLEND_DESTCOLOR = 9,
	D3DBLEND_INVDESTCOLOR = 10,
	D3DBLENDOP_ADD = 1,
};

// Texture stage and sampler states.
enum : uint32_t
{
	D3DTSS_COLOROP = 1,
	D3DTSS_COLORARG1 = 2,
	D3DTSS_COLORARG2 = 3,
	D3DTSS_ALPHAOP = 4,
	D3DTSS_ALPHAARG1 = 5,
	D3DTSS_ALPHAARG2 = 6,
	D3DTOP_DISABLE = 1,
	D3DTOP_SELECTARG1 = 2,
	D3DTOP_SELECTARG2 = 3,
	D3DTOP_MODULATE = 4,
	D3DTOP_MODULATE2X = 5,
	D3DTOP_MODULATE4X = 6,

	D3DSAMP_ADDRESSU = 1,
	D3DSAMP_ADDRESSV = 2,
	D3DSAMP_BORDERCOLOR = 4,
	D3DSAMP_MAGFILTER = 5,
	D3DSAMP_MINFILTER = 6,
	D3DSAMP_MIPFILTER = 7,
	D3DSAMP_MIPMAPLODBIAS = 8,
	D3DSAMP_MAXMIPLEVEL = 9,
	D3DSAMP_MAXANISOTROPY = 10,
	D3DTEXF_NONE = 0,
	D3DTEXF_POINT = 1,
	D3DTEXF_LINEAR = 2,
	D3DTADDRESS_WRAP = 1,
	D3DTADDRESS_CLAMP = 3,
};

// Capability bits.
enum : uint32_t
{
	D3DCAPS2_FULLSCREENGAMMA = 0x00020000,
	D3DCAPS2_DYNAMICTEXTURES = 0x20000000,
	D3DDEVCAPS_CANRENDERAFTERFLIP = 0x00000800,
	D3DDEVCAPS_HWRASTERIZATION = 0x00080000,
	D3DPBLENDCAPS_ZERO = 0x001,
	D3DPBLENDCAPS_ONE = 0x002,
	D3DPBLENDCAPS_SRCALPHA = 0x010,
	D3DPBLENDCAPS_INVSRCALPHA = 0x020,
	D3DPBLENDCAPS_DESTCOLOR = 0x100,
	D3DPTEXTURECAPS_POW2 = 0x002,
	D3DPTEXTURECAPS_ALPHA = 0x004,
	D3DPTEXTURECAPS_SQUAREONLY = 0x020,
	D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x100,
	D3DPTFILTERCAPS_MINFPOINT = 0x00000100,
	D3DPTFILTERCAPS_MINFLINEAR = 0x00000200,
	D3DPTFILTERCAPS_MAGFPOINT = 0x01000000,
	D3DPTFILTERCAPS_MAGFLINEAR = 0x02000000,
	D3DPTADDRESSCAPS_WRAP = 0x1,
	D3DPTADDRESSCAPS_CLAMP = 0x4,
	D3DTEXOPCAPS_MODULATE = 0x08,
	D3DTEXOPCAPS_MODULATE2X = 0x10,
	D3DTEXOPCAPS_MODULATE4X = 0x20,
};

struct D3DDISPLAYMODE
{
	uint32_t Width, Height, RefreshRate, Format;
};

struct D3DLOCKED_RECT
{
	int   Pitch;
	void *pBits;
};

struct D3DRASTER_STATUS
{
	int      InVBlank;
	uint32_t ScanLine;
};

struct D3DGAMMARAMP
{
	uint16_t red[256], green[256], blue[256];
};

struct D3DRECT
{
	int32_t x1, y1, x2, y2;
};

struct D3DPRESENT_PARAMETERS
{
	uint32_t BackBufferWidth, BackBufferHeight, BackBufferFormat, BackBufferCount;
	uint32_t MultiSampleType, MultiSampleQuality, SwapEffect;
	void *   hDeviceWindow;
	int      Windowed, EnableAutoDepthStencil;
	uint32_t AutoDepthStencilFormat, Flags, FullScreen_RefreshRateInHz, PresentationInterval;
};

struct D3DADAPTER_IDENTIFIER9
{
	char     Driver[512];
	char     Description[512];
	char     DeviceName[32];
	int64_t  DriverVersion;
	uint32_t VendorId, DeviceId, SubSysId, Revision;
	uint8_t  DeviceIdentifier[16];
	uint32_t WHQLLevel;
};

// The capability words the renderer reads.
struct D3DCAPS9
{
	uint32_t PresentationIntervals, Caps2, DevCaps, SrcBlendCaps, DestBlendCaps, TextureCaps, TextureFilterCaps;
	uint32_t TextureAddressCaps, TextureOpCaps, MaxTextureAspectRatio, MaxTextureWidth, MaxTextureHeight;
	uint32_t StretchRectFilterCaps;
};

class host_d3d9_device;
class host_d3d9_texture;

// A surface: a texture's level, an offscreen plain surface in memory, or the
// device's back buffer.
class host_d3d9_surface
{
public:
	HRESULT  LockRect(D3DLOCKED_RECT *locked, const RECT *rect, uint32_t flags);
	HRESULT  UnlockRect();
	uint32_t Release();

	host_d3d9_device * device = nullptr;
	host_d3d9_texture *texture = nullptr;   // a texture's level
	bool               back_buffer = false;
	uint32_t           width = 0, height = 0, format = 0;
	std::vector<uint8_t> pixels;            // offscreen surfaces
	uint32_t           references = 1;
};

class host_d3d9_texture
{
public:
	HRESULT  GetSurfaceLevel(uint32_t level, host_d3d9_surface **surface);
	HRESULT  LockRect(uint32_t level, D3DLOCKED_RECT *locked, const RECT *rect, uint32_t flags);
	HRESULT  UnlockRect(uint32_t level);
	uint32_t Release();

	host_d3d9_device *   device = nullptr;
	uint32_t             width = 0, height = 0, format = 0, usage = 0, pool = 0;
	uint32_t             gl_texture = 0, gl_framebuffer = 0;
	std::vector<uint8_t> staging;           // what locks see
	bool                 locked = false;
	host_d3d9_surface    level0;            // the level's surface record
	uint32_t             references = 1;
};

class host_d3d9_vertex_buffer
{
public:
	HRESULT  Lock(uint32_t offset, uint32_t size, void **data, uint32_t flags);
	HRESULT  Unlock();
	uint32_t Release();

	std::vector<uint8_t> data;
	uint32_t             fvf = 0;
	uint32_t             references = 1;
};

class host_d3d9_swap_chain;

class host_d3d9_device
{
public:
	HRESULT  BeginScene();
	HRESULT  Clear(uint32_t count, const D3DRECT *rects, uint32_t flags, uint32_t color, float z, uint32_t stencil);
	HRESULT  CreateOffscreenPlainSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
	                                     host_d3d9_surface **surface, void *shared);
	HRESULT  CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
	                       uint32_t pool, host_d3d9_texture **texture, void *shared);
	HRESULT  CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
	                            host_d3d9_vertex_buffer **buffer, void *shared);
	HRESULT  DrawPrimitive(uint32_t type, uint32_t first, uint32_t count);
	HRESULT  EndScene();
	HRESULT  GetRasterStatus(uint32_t swap_chain, D3DRASTER_STATUS *status);
	HRESULT  GetRenderTarget(uint32_t index, host_d3d9_surface **surface);
	HRESULT  GetSwapChain(uint32_t index, host_d3d9_swap_chain **chain);
	HRESULT  Present(const RECT *source, const RECT *dest, void *window, const void *dirty);
	uint32_t Release();
	HRESULT  Reset(D3DPRESENT_PARAMETERS *params);
	void     SetGammaRamp(uint32_t swap_chain, uint32_t flags, const D3DGAMMARAMP *ramp);
	HRESULT  SetRenderState(uint32_t state, uint32_t value);
	HRESULT  SetRenderTarget(uint32_t index, host_d3d9_surface *surface);
	HRESULT  SetStreamSource(uint32_t stream, host_d3d9_vertex_buffer *buffer, uint32_t offset, uint32_t stride);
	HRESULT  SetTexture(uint32_t stage, host_d3d9_texture *texture);
	HRESULT  SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value);
	HRESULT  SetSamplerState(uint32_t stage, uint32_t state, uint32_t value);
	HRESULT  SetFVF(uint32_t fvf);
	HRESULT  StretchRect(host_d3d9_surface *source, const RECT *source_rect, host_d3d9_surface *dest,
	                     const RECT *dest_rect, uint32_t filter);
	HRESULT  TestCooperativeLevel();

	struct state;
	state *  s = nullptr;
	uint32_t references = 1;
};

class host_d3d9_swap_chain
{
public:
	HRESULT  Present(const RECT *source, const RECT *dest, void *window, const void *dirty, uint32_t flags);
	uint32_t Release();

	host_d3d9_device *device = nullptr;
	uint32_t          references = 1;
};

class host_d3d9
{
public:
	HRESULT  CheckDeviceFormat(uint32_t adapter, uint32_t type, uint32_t adapter_format, uint32_t usage,
	                           uint32_t resource, uint32_t format);
	HRESULT  CheckDeviceType(uint32_t adapter, uint32_t type, uint32_t display_format, uint32_t back_format,
	                         int windowed);
	HRESULT  CreateDevice(uint32_t adapter, uint32_t type, void *focus, uint32_t behaviour,
	                      D3DPRESENT_PARAMETERS *params, host_d3d9_device **device);
	HRESULT  EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t index, D3DDISPLAYMODE *mode);
	uint32_t GetAdapterCount();
	HRESULT  GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE *mode);
	HRESULT  GetAdapterIdentifier(uint32_t adapter, uint32_t flags, D3DADAPTER_IDENTIFIER9 *identifier);
	uint32_t GetAdapterModeCount(uint32_t adapter, uint32_t format);
	void *   GetAdapterMonitor(uint32_t adapter);
	HRESULT  GetDeviceCaps(uint32_t adapter, uint32_t type, D3DCAPS9 *caps);
	uint32_t Release();

	uint32_t references = 1;
};

// The library: loading succeeds when an OpenGL context can be made on the
// current SDL video driver. A symbol lookup knows "Direct3DCreate9".
typedef host_d3d9 *(*host_d3d9_create_func)(uint32_t sdk_version);
void *host_d3d9_library_load(const wchar_t *name);
void *host_d3d9_library_symbol(void *library, const char *name);
void  host_d3d9_library_free(void *library);
// Why the last load failed.
const char *host_d3d9_load_error();

// The monitor handle of SDL display index (what GetAdapterMonitor answers).
void *host_d3d9_display_monitor(int display);

// Test controls: whether textures may have sizes other than powers of two
// (default yes), the next count results of TestCooperativeLevel (lost, then
// not reset), a copy of the back buffer taken before the next present
// (ARGB, top row first), the number of texture uploads made so far, and of
// uploads of a window's menu bar picture.
void     host_d3d9_set_nonpow2(bool allowed);
void     host_d3d9_inject_device_lost(int count);
void     host_d3d9_capture_next_present(std::vector<uint32_t> *pixels, uint32_t *width, uint32_t *height);
uint64_t host_d3d9_upload_count();
uint64_t host_d3d9_overlay_upload_count();
