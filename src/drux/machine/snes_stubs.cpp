// snes_stubs.cpp - temporary stand-ins for SNES routines that are not built
// yet, one block per file that will provide them. Each block goes when its
// file lands.
#include "drux/drivers/snes.h"
#include "drux/video/snesppu.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/streams.h"
#include "emu/video.h"
#include "drux/image.h"

#include <cstring>

/* ----- machine: src/drux/machine/snes.cpp ----- */

void snes_machine_start(running_machine *machine)
{
	snes_state *state = snes_get_state(machine);
	state->maincpu = machine_find_device(machine, "maincpu");
	state->soundcpu = machine_find_device(machine, "soundcpu");
	state->spc700 = machine_find_device(machine, "spc700");
	state->superfx = machine_find_device(machine, "superfx");
}

void snes_machine_reset(running_machine *machine)
{
	snes_get_state(machine)->htmult = 1;
}

uint8_t snes_io_read(address_space *, offs_t addr)
{
	return snes_ram[addr];
}

void snes_io_write(address_space *, offs_t addr, uint8_t data)
{
	snes_ram[addr] = data;
}

void snes_superfx_irq(running_device *device, int state)
{
	cpu_queue_input_line(machine_find_device(device->machine, "maincpu"), 1, state ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- cartridge and controllers: snescart.cpp, snesctrl.cpp ----- */

// The PPU state the Super Scope latches, until the PPU's own definition
// (a strong one, which wins) lands.
__attribute__((weak)) snes_ppu_state snes_ppu;

// The Sufami Turbo and BS-X slot loaders are not built yet.
void snescart_init_st_bios(running_machine *machine)
{
	snescart_init_ram(machine);
}

void snescart_st_machine_start(running_machine *machine)
{
	snes_machine_start(machine);
}

int snescart_load_st_slot(running_device *)
{
	return 1;
}

int snescart_load_bsx_base(running_device *)
{
	return 1;
}

int snescart_load_bsx_flash(running_device *)
{
	return 1;
}

/* ----- video: src/drux/video/snes.cpp ----- */

void ppu_video_start(running_machine *) {}

uint32_t ppu_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	bitmap_fill_rect(bitmap, cliprect, 0);
	return 0;
}

/* ----- sound unit: src/drux/audio/snes_snd.*, src/emu/cpu/spc700 ----- */

namespace {

struct spc_stub_state
{
	uint8_t ram[0x10000];
	uint8_t port_in[4], port_out[4];
};

spc_stub_state *spc_token(running_device *device)
{
	return static_cast<spc_stub_state *>(device->token);
}

void spc_stub_update(running_device *, void *, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	std::memset(outputs[0], 0, sizeof(stream_sample_t) * size_t(samples));
	std::memset(outputs[1], 0, sizeof(stream_sample_t) * size_t(samples));
}

void spc_stub_start(running_device *device)
{
	stream_create(device, 0, 2, 32000, nullptr, spc_stub_update);
}

// A sound CPU that only lets its time pass.
struct spc_cpu_stub_state
{
	int32_t icount;
};

int32_t spc_cpu_stub_execute(running_device *, int32_t cycles)
{
	return cycles;
}

void spc_cpu_stub_init(running_device *, cpu_irq_callback) {}
void spc_cpu_stub_reset(running_device *) {}
void spc_cpu_stub_exit(running_device *) {}
void spc_cpu_stub_set_info(running_device *, uint32_t, cpuinfo *) {}

constexpr cpu_core_facts spc_cpu_stub_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 16, 0 }, {}, {}, {} },
	sizeof(spc_cpu_stub_state),
	0, 0,
	1, 1,
	1, 3, 2, 8,
	"SPC700", "Sony SPC700", "0.1", "src/drux/machine/snes_stubs.cpp",
	"stand-in of the drux project",
};

} // anonymous namespace

void spc700_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case CPUINFO_PTR_INSTRUCTION_COUNTER:
			if (running != nullptr && running->token != nullptr)
				info->p = &static_cast<spc_cpu_stub_state *>(cpu_get_context(running))->icount;
			break;
		case CPUINFO_FCT_SET_INFO: info->f = reinterpret_cast<genf>(spc_cpu_stub_set_info); break;
		case CPUINFO_FCT_INIT: info->f = reinterpret_cast<genf>(spc_cpu_stub_init); break;
		case CPUINFO_FCT_RESET: info->f = reinterpret_cast<genf>(spc_cpu_stub_reset); break;
		case CPUINFO_FCT_EXIT: info->f = reinterpret_cast<genf>(spc_cpu_stub_exit); break;
		case CPUINFO_FCT_EXECUTE: info->f = reinterpret_cast<genf>(spc_cpu_stub_execute); break;
		case CPUINFO_FCT_BURN: info->f = nullptr; break;
		case CPUINFO_STR_FLAGS: cpu_core_copy_text(info, " "); break;
		default: cpu_core_default_info(spc_cpu_stub_facts, state, info); break;
	}
}

void spc_unit_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(spc_stub_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(spc_stub_start); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "SNES Sound"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Nintendo custom"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "0.1"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/machine/snes_stubs.cpp"); break;
		case DEVICE_INFO_CREDITS: std::strcpy(info->s, "Copyright the drux developers"); break;
	}
}

uint8_t spc_ram_r(running_device *device, offs_t offset)
{
	return spc_token(device)->ram[offset & 0xffff];
}

void spc_ram_w(running_device *device, offs_t offset, uint8_t data)
{
	spc_token(device)->ram[offset & 0xffff] = data;
}

uint8_t spc_io_r(running_device *device, offs_t offset)
{
	return spc_token(device)->ram[0xf0 + (offset & 0x0f)];
}

void spc_io_w(running_device *device, offs_t offset, uint8_t data)
{
	spc_token(device)->ram[0xf0 + (offset & 0x0f)] = data;
}

uint8_t spc_ipl_r(running_device *device, offs_t offset)
{
	return spc_token(device)->ram[0xffc0 + (offset & 0x3f)];
}

uint8_t spc_cpu_port_read(running_device *device, offs_t offset)
{
	return spc_token(device)->port_out[offset & 3];
}

void spc_cpu_port_write(running_device *device, offs_t offset, uint8_t data)
{
	spc_token(device)->port_in[offset & 3] = data;
}

uint8_t *spc_ram_pointer(running_device *device)
{
	return spc_token(device)->ram;
}

/* ----- coprocessors: the later chip issues ----- */

// Until the chips are built their ports answer as unmapped chip windows.
namespace {

const char *const coproc_names[] = { "DSP-1 data", "DSP-1 status", "DSP-2 data", "DSP-3", "DSP-4 data",
	                                 "OBC1",       "C4 RAM",       "C4 register", "C4",   "ST010 RAM",
	                                 "SPC7110 port", "SPC7110 data ROM", "S-DD1" };

} // anonymous namespace

uint8_t snes_coproc_read(address_space *space, int port, offs_t address)
{
	logerror("(PC=%06x) %s: Unmapped external chip read: %04x\n",
	         unsigned(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC)), coproc_names[port],
	         unsigned(address & 0xffff));
	return snes_open_bus_read(space);
}

void snes_coproc_write(address_space *, int port, offs_t address, uint8_t data)
{
	logerror("%s: Attempt to write to reserved address: %X = %02x\n", coproc_names[port], unsigned(address), data);
}
