// d3dintf.cpp - the Direct3D interface layer.
#include "osd/windows/d3dintf.h"

#include "emu/machine.h"
#include "emu/respool.h"

#include <cstring>

namespace {

// Loads d3d9.dll at run time, creates its Direct3D 9 object and keeps both in a _d3d record whose
// function tables point at the small wrappers here. d3d9_create_interface is the way in. The
// adapter calls in d3d_ops take the record and work on its object, while the device, surface,
// texture and vertex buffer calls take the Direct3D pointer they act on. Many wrappers just
// forward, some adding a fixed argument; others convert between the layer's records and
// Direct3D's. The release entry of d3d_ops frees the record and lets the library go, so devices
// and resources have to be released before it.
const uint32_t D3D_SDK_VERSION = 32;

// Sets each member that d3d_present_parameters holds. A field added to that record has to be added
// here as well, because create_device and device_reset do not clear the structure they pass in.
void copy_parameters(D3DPRESENT_PARAMETERS &out, const d3d_present_parameters &in)
{
	out.BackBufferWidth = in.back_buffer_width;
	out.BackBufferHeight = in.back_buffer_height;
	out.BackBufferFormat = in.back_buffer_format;
	out.BackBufferCount = in.back_buffer_count;
	out.MultiSampleType = in.multisample_type;
	out.MultiSampleQuality = in.multisample_quality;
	out.SwapEffect = in.swap_effect;
	out.hDeviceWindow = in.device_window;
	out.Windowed = in.windowed;
	out.EnableAutoDepthStencil = in.enable_auto_depth_stencil;
	out.AutoDepthStencilFormat = in.auto_depth_stencil_format;
	out.Flags = in.flags;
	out.FullScreen_RefreshRateInHz = in.full_screen_refresh_rate_hz;
	out.PresentationInterval = in.presentation_interval;
}

/* ----- the object ----- */

HRESULT check_device_format(_d3d *d3d, uint32_t adapter, uint32_t devtype, uint32_t adapter_format, uint32_t usage,
                            uint32_t resource_type, uint32_t format)
{
	return d3d->d3d_object->CheckDeviceFormat(adapter, devtype, adapter_format, usage, resource_type, format);
}

HRESULT check_device_type(_d3d *d3d, uint32_t adapter, uint32_t devtype, uint32_t format, uint32_t back_format,
                          int windowed)
{
	return d3d->d3d_object->CheckDeviceType(adapter, devtype, format, back_format, windowed);
}

// Direct3D gets a local copy of the parameters. Values it writes back, such as the back buffer
// size it picks for a windowed device, stay in that copy, and params keeps what the caller set.
// The new device belongs to the caller, who gives it up through device_ops.release.
HRESULT create_device(_d3d *d3d, uint32_t adapter, uint32_t devtype, void *focus, uint32_t behaviour,
                      d3d_present_parameters *params, d3d_device **device)
{
	D3DPRESENT_PARAMETERS copy;
	copy_parameters(copy, *params);
	return d3d->d3d_object->CreateDevice(adapter, devtype, focus, behaviour, &copy, device);
}

HRESULT enum_adapter_modes(_d3d *d3d, uint32_t adapter, uint32_t format, uint32_t index, D3DDISPLAYMODE *mode)
{
	return d3d->d3d_object->EnumAdapterModes(adapter, format, index, mode);
}

uint32_t get_adapter_count(_d3d *d3d)
{
	return d3d->d3d_object->GetAdapterCount();
}

HRESULT get_adapter_display_mode(_d3d *d3d, uint32_t adapter, D3DDISPLAYMODE *mode)
{
	return d3d->d3d_object->GetAdapterDisplayMode(adapter, mode);
}

HRESULT get_adapter_identifier(_d3d *d3d, uint32_t adapter, uint32_t flags, d3d_adapter_identifier *identifier)
{
	D3DADAPTER_IDENTIFIER9 id;
	HRESULT result = d3d->d3d_object->GetAdapterIdentifier(adapter, flags, &id);
	// The sizes are those of the destination arrays, so driver and description must not grow
	// longer than Direct3D's own strings, or the copy would read past them.
	memcpy(identifier->driver, id.Driver, sizeof(identifier->driver));
	memcpy(identifier->description, id.Description, sizeof(identifier->description));
	identifier->driver_version = id.DriverVersion;
	identifier->vendor_id = id.VendorId;
	identifier->device_id = id.DeviceId;
	identifier->subsys_id = id.SubSysId;
	identifier->revision = id.Revision;
	// The GUID is kept as its raw 16 bytes in memory order, not as text.
	memcpy(identifier->device_identifier, id.DeviceIdentifier, sizeof(identifier->device_identifier));
	identifier->whql_level = id.WHQLLevel;
	return result;
}

uint32_t get_adapter_mode_count(_d3d *d3d, uint32_t adapter, uint32_t format)
{
	return d3d->d3d_object->GetAdapterModeCount(adapter, format);
}

void *get_adapter_monitor(_d3d *d3d, uint32_t adapter)
{
	return d3d->d3d_object->GetAdapterMonitor(adapter);
}

// Fetches the whole capability structure on each call and picks one word from it, so asking for
// three words costs three GetDeviceCaps calls.
HRESULT get_caps_dword(_d3d *d3d, uint32_t adapter, uint32_t devtype, d3d_caps_query query, uint32_t *value)
{
	D3DCAPS9 caps;
	// Cleared first, so that when GetDeviceCaps fails without filling the structure the word asked
	// for comes out as 0, which reads as no capability.
	memset(&caps, 0, sizeof(caps));
	HRESULT result = d3d->d3d_object->GetDeviceCaps(adapter, devtype, &caps);
	switch (query)
	{
		case CAPS_PRESENTATION_INTERVALS: *value = caps.PresentationIntervals; break;
		case CAPS_CAPS2: *value = caps.Caps2; break;
		case CAPS_DEV_CAPS: *value = caps.DevCaps; break;
		case CAPS_SRCBLEND_CAPS: *value = caps.SrcBlendCaps; break;
		case CAPS_DSTBLEND_CAPS: *value = caps.DestBlendCaps; break;
		case CAPS_TEXTURE_CAPS: *value = caps.TextureCaps; break;
		case CAPS_TEXTURE_FILTER_CAPS: *value = caps.TextureFilterCaps; break;
		case CAPS_TEXTURE_ADDRESS_CAPS: *value = caps.TextureAddressCaps; break;
		case CAPS_TEXTURE_OP_CAPS: *value = caps.TextureOpCaps; break;
		case CAPS_MAX_TEXTURE_ASPECT: *value = caps.MaxTextureAspectRatio; break;
		case CAPS_MAX_TEXTURE_WIDTH: *value = caps.MaxTextureWidth; break;
		case CAPS_MAX_TEXTURE_HEIGHT: *value = caps.MaxTextureHeight; break;
		case CAPS_STRETCH_RECT_FILTER: *value = caps.StretchRectFilterCaps; break;
		// An unknown query leaves *value as the caller had it, although the result may still
		// report success.
		default: break;
	}
	return result;
}

uint32_t release(_d3d *d3d)
{
	// The object's code lives in the library, so its Release has to run before the library is let
	// go. The record goes last because both pointers are read from it. It is freed whatever count
	// comes back, so a count above 0 tells of another holder of the object, not of a usable
	// record.
	uint32_t left = d3d->d3d_object->Release();
	host_d3d9_library_free(d3d->library);
	global_pool_free_object(d3d);
	return left;
}

/* ----- devices ----- */

HRESULT device_begin_scene(d3d_device *dev)
{
	return dev->BeginScene();
}

HRESULT device_clear(d3d_device *dev, uint32_t count, const D3DRECT *rects, uint32_t flags, uint32_t color, float z,
                     uint32_t stencil)
{
	return dev->Clear(count, rects, flags, color, z, stencil);
}

HRESULT device_create_offscreen_plain_surface(d3d_device *dev, uint32_t width, uint32_t height, uint32_t format,
                                              uint32_t pool, d3d_surface **surface)
{
	// The last argument is Direct3D's shared handle, which the layer's signatures leave out. The
	// texture and vertex buffer calls pass null in the same way.
	return dev->CreateOffscreenPlainSurface(width, height, format, pool, surface, nullptr);
}

HRESULT device_create_texture(d3d_device *dev, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                              uint32_t format, uint32_t pool, d3d_texture **texture)
{
	return dev->CreateTexture(width, height, levels, usage, format, pool, texture, nullptr);
}

HRESULT device_create_vertex_buffer(d3d_device *dev, uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                    d3d_vertex_buffer **buffer)
{
	return dev->CreateVertexBuffer(length, usage, fvf, pool, buffer, nullptr);
}

HRESULT device_draw_primitive(d3d_device *dev, uint32_t type, uint32_t start, uint32_t count)
{
	return dev->DrawPrimitive(type, start, count);
}

HRESULT device_end_scene(d3d_device *dev)
{
	return dev->EndScene();
}

HRESULT device_get_raster_status(d3d_device *dev, D3DRASTER_STATUS *status)
{
	// The first argument picks swap chain 0, the one that is made together with the device.
	return dev->GetRasterStatus(0, status);
}

// Direct3D adds a reference to the surface it hands out, so the caller has to release it through
// surface_ops.release even though it did not create it.
HRESULT device_get_render_target(d3d_device *dev, uint32_t index, d3d_surface **surface)
{
	return dev->GetRenderTarget(index, surface);
}

// With flags the swap chain presents; without one the device does.
HRESULT device_present(d3d_device *dev, const RECT *source, const RECT *dest, void *override_window,
                       const void *dirty, uint32_t flags)
{
	// The device's own Present takes no flags, so a call with flags has to go through swap chain
	// 0. When that chain cannot be had, control falls through to the device call, and the frame is
	// presented without the flags.
	if (flags != 0)
	{
		host_d3d9_swap_chain *chain;
		if (dev->GetSwapChain(0, &chain) == D3D_OK)
		{
			HRESULT result = chain->Present(source, dest, override_window, dirty, flags);
			// GetSwapChain added a reference. Without this Release, each frame presented with
			// flags would leave one more behind.
			chain->Release();
			return result;
		}
	}
	return dev->Present(source, dest, override_window, dirty);
}

uint32_t device_release(d3d_device *dev)
{
	return dev->Release();
}

// Uses a copy as create_device does, so the same params can be passed again after a reset that
// failed. Direct3D refuses to reset while resources in its default pool are alive; the caller
// releases those first and makes them again afterwards.
HRESULT device_reset(d3d_device *dev, d3d_present_parameters *params)
{
	D3DPRESENT_PARAMETERS copy;
	copy_parameters(copy, *params);
	return dev->Reset(&copy);
}

// Works on swap chain 0 and returns nothing, since Direct3D reports no result for this call.
void device_set_gamma_ramp(d3d_device *dev, uint32_t flags, const D3DGAMMARAMP *ramp)
{
	dev->SetGammaRamp(0, flags, ramp);
}

HRESULT device_set_render_state(d3d_device *dev, uint32_t state, uint32_t value)
{
	return dev->SetRenderState(state, value);
}

HRESULT device_set_render_target(d3d_device *dev, uint32_t index, d3d_surface *surface)
{
	return dev->SetRenderTarget(index, surface);
}

// The buffer is bound from its first byte. To draw from further in, pass a start vertex to
// device_draw_primitive.
HRESULT device_set_stream_source(d3d_device *dev, uint32_t number, d3d_vertex_buffer *vbuf, uint32_t stride)
{
	return dev->SetStreamSource(number, vbuf, 0, stride);
}

HRESULT device_set_texture(d3d_device *dev, uint32_t stage, d3d_texture *texture)
{
	return dev->SetTexture(stage, texture);
}

// Stage states numbered as Direct3D 8 had them: addressing and filtering
// (13 to 21) are sampler states now.
HRESULT device_set_texture_stage_state(d3d_device *dev, uint32_t stage, uint32_t state, uint32_t value)
{
	// Indexed by state - 13, so the entries stand in the order of the old state numbers: 13 gives
	// D3DSAMP_ADDRESSU at index 0, 16 gives D3DSAMP_MAGFILTER at index 3, and 21 gives
	// D3DSAMP_MAXANISOTROPY at index 8.
	static const uint32_t samplers[9] = { D3DSAMP_ADDRESSU,  D3DSAMP_ADDRESSV,      D3DSAMP_BORDERCOLOR,
		                                  D3DSAMP_MAGFILTER, D3DSAMP_MINFILTER,     D3DSAMP_MIPFILTER,
		                                  D3DSAMP_MIPMAPLODBIAS, D3DSAMP_MAXMIPLEVEL, D3DSAMP_MAXANISOTROPY };
	// The stage number is used as the sampler number too. States outside the range, 12 or 22 for
	// instance, go on to SetTextureStageState with their number unchanged.
	if (state >= 13 && state <= 21)
		return dev->SetSamplerState(stage, samplers[state - 13], value);
	return dev->SetTextureStageState(stage, state, value);
}

HRESULT device_set_vertex_format(d3d_device *dev, uint32_t format)
{
	return dev->SetFVF(format);
}

HRESULT device_stretch_rect(d3d_device *dev, d3d_surface *source, const RECT *srcrect, d3d_surface *dest,
                            const RECT *dstrect, uint32_t filter)
{
	return dev->StretchRect(source, srcrect, dest, dstrect, filter);
}

HRESULT device_test_cooperative_level(d3d_device *dev)
{
	return dev->TestCooperativeLevel();
}

// Filled by position, so the order has to be that of the members of d3d_device_ops. Swapping two
// entries with the same signature, such as device_begin_scene and device_end_scene, would still
// compile and then call the wrong function.
const d3d_device_ops device_table =
{
	device_begin_scene, device_clear, device_create_offscreen_plain_surface, device_create_texture,
	device_create_vertex_buffer, device_draw_primitive, device_end_scene, device_get_raster_status,
	device_get_render_target, device_present, device_release, device_reset, device_set_gamma_ramp,
	device_set_render_state, device_set_render_target, device_set_stream_source, device_set_texture,
	device_set_texture_stage_state, device_set_vertex_format, device_stretch_rect, device_test_cooperative_level,
};

/* ----- surfaces, textures, vertex buffers ----- */

HRESULT surface_lock_rect(d3d_surface *surf, D3DLOCKED_RECT *locked, const RECT *rect, uint32_t flags)
{
	return surf->LockRect(locked, rect, flags);
}

uint32_t surface_release(d3d_surface *surf)
{
	return surf->Release();
}

HRESULT surface_unlock_rect(d3d_surface *surf)
{
	return surf->UnlockRect();
}

// The surface comes with a reference of its own, to be dropped through surface_ops.release apart
// from the texture's.
HRESULT texture_get_surface_level(d3d_texture *tex, uint32_t level, d3d_surface **surface)
{
	return tex->GetSurfaceLevel(level, surface);
}

HRESULT texture_lock_rect(d3d_texture *tex, uint32_t level, D3DLOCKED_RECT *locked, const RECT *rect, uint32_t flags)
{
	return tex->LockRect(level, locked, rect, flags);
}

uint32_t texture_release(d3d_texture *tex)
{
	return tex->Release();
}

HRESULT texture_unlock_rect(d3d_texture *tex, uint32_t level)
{
	return tex->UnlockRect(level);
}

HRESULT vertex_buffer_lock(d3d_vertex_buffer *vbuf, uint32_t offset, uint32_t size, void **data, uint32_t flags)
{
	return vbuf->Lock(offset, size, data, flags);
}

uint32_t vertex_buffer_release(d3d_vertex_buffer *vbuf)
{
	return vbuf->Release();
}

HRESULT vertex_buffer_unlock(d3d_vertex_buffer *vbuf)
{
	return vbuf->Unlock();
}

} // anonymous namespace

_d3d *d3d9_create_interface()
{
	// Each later step that fails lets go of the library before it returns null, so a failed
	// attempt leaves nothing loaded on its behalf.
	void *library = host_d3d9_library_load(L"d3d9.dll");
	if (library == nullptr)
	{
		channel_printf_verbose("Direct3D: Unable to access d3d9.dll\n");
		return nullptr;
	}
	// Looking the entry point up by name lets a system without d3d9.dll end in a null result here,
	// where a linked import would keep the program from loading.
	host_d3d9_create_func create = reinterpret_cast<host_d3d9_create_func>(
	    host_d3d9_library_symbol(library, "Direct3DCreate9"));
	if (create == nullptr)
	{
		channel_printf_verbose("Direct3D: Unable to find Direct3DCreate9\n");
		host_d3d9_library_free(library);
		return nullptr;
	}
	host_d3d9 *object = create(D3D_SDK_VERSION);
	if (object == nullptr)
	{
		channel_printf_verbose("Direct3D: Error attempting to initialize Direct3D9\n");
		host_d3d9_library_free(library);
		return nullptr;
	}

	// Taken from the global pool, so release has to hand the record back with
	// global_pool_free_object.
	_d3d *d3d = resource_pool_alloc_clear<_d3d>(&global_resource_pool, __FILE__, __LINE__);
	d3d->version = 9;
	d3d->d3d_object = object;
	d3d->library = library;
	// These tables are filled by position as well and have to follow the member order in the
	// header.
	d3d->d3d_ops = { check_device_format, check_device_type, create_device, enum_adapter_modes, get_adapter_count,
		             get_adapter_display_mode, get_adapter_identifier, get_adapter_mode_count, get_adapter_monitor,
		             get_caps_dword, release };
	d3d->device_ops = device_table;
	d3d->surface_ops = { surface_lock_rect, surface_release, surface_unlock_rect };
	d3d->texture_ops = { texture_get_surface_level, texture_lock_rect, texture_release, texture_unlock_rect };
	d3d->vertex_buffer_ops = { vertex_buffer_lock, vertex_buffer_release, vertex_buffer_unlock };
	channel_printf_verbose("Direct3D: Using Direct3D 9\n");
	return d3d;
}
