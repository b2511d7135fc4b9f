// vip.cpp - the COSMAC VIP (VP-711, and the VP-111 kit): a CDP1802 with a
// hexadecimal keypad, a CDP1861 picture taken by DMA, 1 to 4 KB of RAM, a
// 512-byte monitor ROM and a tone from a 555 gated by Q. Configuration
// switches add the VP-590 colour board (a CDP1862 fed from a colour RAM),
// a VP-580 expansion keypad and one of the VP-595, VP-550 or VP-551 sound
// boards (src/drux/audio). CHIP-8 and CHIP-8X programs quickload behind
// their interpreter.
//
//   0000-7FFF  bank1: the monitor ROM (every 512 bytes) from reset until an
//              OUT 4, then the RAM (mirrored by its size)
//   8000-FFFF  bank2: the monitor ROM, every 512 bytes
//   8001-8030  VP-550 registers (writes)      C000-DFFF  colour RAM (VP-590)
//   I/O: 1 display on (read) / off (write), 2 keypad latch, 3 VP-595 latch,
//        4 RAM in, 5 colour background step (VP-590)
//
// Its files:
//   tests  tests/drux/drivers/test_vip.cpp, tests/support/cosmacrom.h
#include "drux/audio/vp550.h"
#include "drux/audio/vp595.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/snapquik.h"
#include "drux/image.h"
#include "drux/video/cdp1861.h"
#include "drux/video/cdp1862.h"
#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/discrete.h"
#include "emu/state.h"
#include "emu/video.h"

#include <cstring>

namespace {

// Wires a CDP1802 to its picture chips, sound boards, keypad and tape through callbacks that share
// one vip_state. vip_start fills the RAM, looks up devices and ports and registers the saved
// state; vip_reset then maps the boards the switches select and puts the ROM at 0000, so it needs
// vip_start to have run. While running, the CPU polls its mode and flag callbacks, reports Q and
// its state code, and hands over DMA bytes, which go to one of the two picture chips. The 1861
// drives the interrupt and DMA lines in return.
constexpr uint32_t VIP_CLOCK = 1760640;
// The values of these three enums are compared with the masked switch ports, so they must match
// the PORT_CONFSETTING values of VIDEO, SOUND and KEYBOARD below.
enum { VIDEO_STANDARD = 0, VIDEO_VP590 = 1 };
enum { SOUND_STANDARD = 0, SOUND_VP595, SOUND_VP550, SOUND_VP551 };
enum { KEYBOARD_VP580 = 1 };

// The state has two kinds of fields: the machine's own values, which vip_start registers for save
// states, and pointers to devices and ports, which it looks up once because the callbacks that use
// them run very often.
struct vip_state
{
	DRIVER_STATE_ALLOC(vip_state)

	int32_t  reset;
	// 0x100 entries, each a colour in bits 1-3; written by vip_colorram_w and read on each DMA
	// byte while the VP-590 is selected.
	uint8_t *colorram;
	// The last level of the 1861's EFX line, kept until the CPU next asks for its flags.
	int32_t  cdp1861_efx;
	// The colour RAM entry of the DMA byte in progress, split into single lines by vip_red_r,
	// vip_blue_r and vip_green_r.
	uint8_t  color;
	// Number of the key under test, 0-15. It is used as a shift count on both keypad ports.
	int32_t  keylatch;
	// 1 selects the index mask 0xff, 0 the mask 0xe7. The last colour RAM write sets it, and DMA
	// reads then use the same mask.
	int32_t  colorram_full_address;
	int32_t  bank1_ram;   // 1 once the monitor has switched the RAM in
	int32_t  tape_led;    // the value "led2" was last given, -1 before the first

	running_device *cpu, *cdp1861, *cdp1862, *cassette, *discrete, *vp595, *vp550, *vp551;
	const input_port_config *run_port, *keypad_port, *vp580_port;
	const input_port_config *video_port, *sound_port, *keyboard_port;
	uint8_t *ram;
};

vip_state *state_of(running_machine *machine) { return static_cast<vip_state *>(machine->driver_data); }

// The configuration switches as they stand: a change takes effect at once,
// only the mappings of the boards' registers wait for the next reset.
uint32_t video_switch(const vip_state *s) { return input_port_read_direct(s->video_port) & 1; }
uint32_t sound_switch(const vip_state *s) { return input_port_read_direct(s->sound_port) & 3; }
uint32_t keyboard_switch(const vip_state *s) { return input_port_read_direct(s->keyboard_port) & 7; }

// Declared early because vip_mode_input_r runs it when the switch goes to Reset.
void vip_reset(running_machine *machine);

/* ----- bank1: the monitor ROM, or the RAM ----- */

void decode_rom(running_machine *machine)
{
	// Reads repeat through mirror 0x7e00, so address 0234 gives ROM byte 034. The unmap that
	// follows covers writes only: the ROM must stay readable, while a write must no longer reach a
	// RAM mapping left by decode_ram.
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	memory_install_bank(program, 0x0000, 0x01ff, 0, 0x7e00, "bank1", nullptr);
	memory_unmap_range(program, 0x0000, 0x7fff, 0, 0, 0, 1, 1);
	// Entry 1 is the ROM at region offset 0x8000, entry 0 the RAM at offset 0, as vip_start
	// configures them.
	memory_set_bank(machine, "bank1", 1);
	state_of(machine)->bank1_ram = 0;
}

// Sizes other than 1, 2, 4 and 32 KB leave the decode alone.
void decode_ram(running_machine *machine)
{
	// The mirror bits are those the RAM size does not decode. With 2 KB, mask 0x7800 is ignored,
	// so address 0900 reaches RAM byte 100. The bank is installed for reads and writes, which
	// replaces the ROM's read-only decode.
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	memory_set_bank(machine, "bank1", 0);
	switch (druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG)))
	{
		case 1 * 1024: memory_install_bank(program, 0x0000, 0x03ff, 0, 0x7c00, "bank1", "bank1"); break;
		case 2 * 1024: memory_install_bank(program, 0x0000, 0x07ff, 0, 0x7800, "bank1", "bank1"); break;
		case 4 * 1024: memory_install_bank(program, 0x0000, 0x0fff, 0, 0x7000, "bank1", "bank1"); break;
		case 32 * 1024: memory_install_bank(program, 0x0000, 0x7fff, 0, 0, "bank1", "bank1"); break;
		default: break;
	}
	// Recorded so that vip_postload can choose the same decode again.
	state_of(machine)->bank1_ram = 1;
}

// The installed mappings are not among the items vip_start registers, so after a load they may
// belong to the other decode. They are rebuilt here from the restored bank1_ram.
void vip_postload(running_machine *machine, void *)
{
	if (state_of(machine)->bank1_ram)
		decode_ram(machine);
	else
		decode_rom(machine);
}

/* ----- I/O ----- */

void keylatch_w(address_space *space, offs_t, uint8_t data)
{
	// The mask keeps the latch within 0-15, the range vip_start also requires of a loaded state.
	state_of(space->machine)->keylatch = data & 0x0f;
}

// The byte written does not matter, the access itself switches. No write switches back: the ROM
// returns to 0000 through vip_reset, and a second write only installs the same RAM decode again.
void bankswitch_w(address_space *space, offs_t, uint8_t)
{
	decode_ram(space->machine);
}

uint8_t vip_cdp1861_dispon_r(running_device *device, uint32_t)
{
	// The read is used for its side effect, a pulse on the chip's display-on input; the program
	// gets 0xff whatever the display does.
	cdp1861_pulse_dispon(device);
	return 0xff;
}

void vip_cdp1861_dispoff_w(running_device *device, uint32_t, uint8_t) { cdp1861_pulse_display_off(device); }

void vip_bkg_w(running_device *device, uint32_t, uint8_t)
{
	// The data is ignored: each OUT 5 gives one pulse, so a program reaches a given background by
	// counting its writes.
	cdp1862_bkg_w(device, 1);
}

// The colour RAM takes 8 address bits when A12 is set, else those of 0xE7.
void vip_colorram_w(address_space *space, offs_t offset, uint8_t data)
{
	// A12 tells the two halves apart: C000-CFFF uses mask 0xe7, D000-DFFF mask 0xff. A write to
	// C01B lands in entry 03, one to D01B in entry 1B. Under 0xe7 the offsets 00, 08, 10 and 18
	// share one entry, so a colour covers a coarser block.
	vip_state *s = state_of(space->machine);
	s->colorram_full_address = (offset & 0x1000) ? 1 : 0;
	const offs_t index = offset & (s->colorram_full_address ? 0xff : 0xe7);
	// The shift moves data bits 0-2 to bits 1-3, where the line readers look. Data 5 is stored as
	// 0x0a, which reads back as red 1, blue 0, green 1.
	s->colorram[index] = uint8_t(data << 1);
	cdp1862_con_w(s->cdp1862, 0);
}

/* ----- the CPU's lines ----- */

// The Run/Reset switch at Reset holds the CPU in reset, running the
// machine's reset once each time it is turned there.
int vip_mode_input_r(running_device *device)
{
	// reset remembers that the switch was already at Reset. Starting from 0, polls of the port
	// giving 0, 0, 1, 0 run vip_reset on the first and the fourth. Without it every poll would
	// reset the devices and reinstall the maps.
	vip_state *s = state_of(device->machine);
	if (!(input_port_read_direct(s->run_port) & 1))
	{
		if (!s->reset)
		{
			vip_reset(device->machine);
			s->reset = 1;
		}
		return CDP1802_MODE_RESET;
	}
	s->reset = 0;
	return CDP1802_MODE_RUN;
}

// Only a playing tape has a level: the others skip its update.
double tape_level(const vip_state *s)
{
	// The image test comes first, so an empty drive returns before its state or level is asked
	// for. The 0 returned here counts as neither a low nor a high level in vip_ef_inputs_r.
	if (cassette_get_image(s->cassette) == nullptr ||
	    (cassette_get_state(s->cassette) & (CASSETTE_MASK_UISTATE | CASSETTE_MASK_MOTOR)) !=
	        (CASSETTE_PLAY | CASSETTE_MOTOR_ENABLED))
		return 0;
	return cassette_input(s->cassette);
}

// Builds the four flag inputs in bits 0-3, active low: it starts with all of them high and clears
// one bit for each active source. These are the 1861's EFX line, a negative tape level, the
// latched keypad key and the latched VP-580 key.
int vip_ef_inputs_r(running_device *device)
{
	vip_state *s = state_of(device->machine);
	int flags = 0x0f;
	if (s->cdp1861_efx)
		flags &= ~0x01;
	const double level = tape_level(s);
	// A negative level pulls the flag and a positive one lights the LED. A level of exactly 0 does
	// neither, so a stopped tape leaves the flag high and the LED off.
	if (level < 0)
		flags &= ~0x02;
	// the flags are read at every instruction: the output is told of changes only
	const int32_t led = level > 0 ? 1 : 0;
	// tape_led starts at -1, which equals neither 0 nor 1, so the first poll always sends the LED
	// its value.
	if (led != s->tape_led)
	{
		s->tape_led = led;
		output_store_indexed_value("led", 2, led);
	}
	// The port has one bit per key. With 5 latched and key 5 held, 0x0020 >> 5 gives 1 and bit 2
	// is cleared; other held keys shift out or are masked off.
	if ((input_port_read_direct(s->keypad_port) >> s->keylatch) & 1)
		flags &= ~0x04;
	if (keyboard_switch(s) == KEYBOARD_VP580 && ((input_port_read_direct(s->vp580_port) >> s->keylatch) & 1))
		flags &= ~0x08;
	return flags;
}

// Q has several listeners at once: the sound hardware, LED 1 and the tape, which records it as +1
// or -1 whatever the sound switch says.
void vip_q_output_w(running_device *device, int level)
{
	vip_state *s = state_of(device->machine);
	const uint32_t sound = sound_switch(s);
	// A sound source that is not selected is sent 0 instead of being skipped. If the switch moves
	// away while the tone is on, the next change of Q releases it.
	discrete_sound_w(s->discrete, NODE(1), uint8_t(sound == SOUND_STANDARD ? level : 0));
	vp595_q_w(s->vp595, sound == SOUND_VP595 ? level : 0);
	vp550_q_w(s->vp550, (sound == SOUND_VP550 || sound == SOUND_VP551) ? level : 0);
	output_store_indexed_value("led", 1, level);
	cassette_output(s->cassette, level ? +1.0 : -1.0);
}

// The super sound boards' sync interrupt ends with the next DMA or
// interrupt cycle.
void vip_state_code_w(running_device *device, int, int, int sc1)
{
	// sc1 is the high bit of the CDP1802's state code: 0 for fetch and execute cycles, 1 for DMA
	// and interrupt cycles.
	if (!sc1)
		return;
	// With the other sound settings the interrupt line is left alone here, and vip_int_w alone
	// drives it.
	const uint32_t sound = sound_switch(state_of(device->machine));
	if (sound == SOUND_VP550 || sound == SOUND_VP551)
		cdp1802_set_input_now(device, CDP1802_INPUT_LINE_INT, 0);
}

// Receives each byte the CPU puts out in a DMA cycle. The 1861 requests these cycles in both video
// modes; the switch only decides which chip gets the byte.
void vip_dma_out_w(running_device *device, uint32_t offset, uint8_t data)
{
	vip_state *s = state_of(device->machine);
	if (video_switch(s) == VIDEO_STANDARD)
	{
		cdp1861_dma_w(s->cdp1861, offset, data);
		return;
	}
	// The colour is fetched before the byte is passed on, because the 1862 gets its colour lines
	// from this field. The offset is masked as in the last colour RAM write, so the same address
	// finds the same entry.
	s->color = s->colorram[offset & (s->colorram_full_address ? 0xff : 0xe7)];
	cdp1862_dma_w(s->cdp1862, offset, data);
}

// Only stores the level; the CPU sees it the next time it calls vip_ef_inputs_r.
void vip_efx_line_w(running_device *device, int level) { state_of(device->machine)->cdp1861_efx = level; }

// The device passed in is the picture chip making the call, so the CPU to signal comes from the
// state. vip_dmao_w does the same for DMA requests.
void vip_int_w(running_device *device, int level)
{
	cdp1802_set_input_now(state_of(device->machine)->cpu, CDP1802_INPUT_LINE_INT, level);
}

void vip_dmao_w(running_device *device, int level)
{
	cdp1802_set_input_now(state_of(device->machine)->cpu, CDP1802_INPUT_LINE_DMAOUT, level);
}

// The three readers take bits 1, 2 and 3 in the order red, blue, green, which fits the left shift
// made in vip_colorram_w.
int vip_red_r(running_device *device) { return (state_of(device->machine)->color >> 1) & 1; }
int vip_blue_r(running_device *device) { return (state_of(device->machine)->color >> 2) & 1; }
int vip_green_r(running_device *device) { return (state_of(device->machine)->color >> 3) & 1; }

uint32_t vip_screen_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// Uses the same switch test as vip_dma_out_w, so the chip drawn is the one now receiving the
	// bytes. Just after a change of the switch it may hold only part of a picture.
	vip_state *s = state_of(screen->machine);
	if (video_switch(s) == VIDEO_STANDARD)
		cdp1861_update(s->cdp1861, bitmap, cliprect);
	else
		cdp1862_update(s->cdp1862, bitmap, cliprect);
	return 0;
}

/* ----- quickload: the interpreter, then the program ----- */

int vip_quickload(running_device *image, const char *file_type, int file_size)
{
	running_machine *machine = image->machine;
	// A type without an interpreter, such as bin, leaves the prefix null and the length 0, so its
	// data is loaded from address 0.
	const char *prefix = nullptr;
	if (std::strcmp(file_type, "c8") == 0)
		prefix = "chip8";
	else if (std::strcmp(file_type, "c8x") == 0)
		prefix = "chip8x";
	const uint8_t *interpreter = prefix != nullptr ? memory_region_base(machine, prefix) : nullptr;
	const uint32_t length = interpreter != nullptr ? memory_region_size(machine, prefix) : 0;
	const uint32_t ram_size = druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG));
	// Checked before anything is copied, so a file that is too large leaves the RAM as it was.
	// With 2 KB, a c8 file may have 2048 - 512 = 1536 bytes. The sign test is needed: a size of -1
	// turned into 64 bits and added to 512 would wrap to 511 and pass.
	if (file_size < 0 || uint64_t(length) + uint64_t(file_size) > ram_size)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the program and its interpreter are larger than the RAM");
		return 1;
	}
	// The start of this region is the RAM itself, so the load works whichever decode bank1 has at
	// the moment.
	uint8_t *ram = memory_region_base(machine, "u1");
	if (length != 0)
		std::memcpy(ram, interpreter, length);
	// The interpreter is already in place by now, so a short read reports failure but leaves the
	// RAM changed.
	if (image_file_read(image, ram + length, uint32_t(file_size)) != uint32_t(file_size))
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the file cannot be read");
		return 1;
	}
	return 0;
}

/* ----- start and reset ----- */

void vip_start(running_machine *machine)
{
	vip_state *s = state_of(machine);
	uint8_t *region = memory_region_base(machine, "u1");
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// One region holds both memories: the RAM from offset 0 and the ROM from 0x8000. These two
	// entries must exist before decode_rom or decode_ram selects one.
	memory_configure_bank(machine, "bank1", 0, 1, region, 0);
	memory_configure_bank(machine, "bank1", 1, 1, region + 0x8000, 0);
	memory_install_bank(program, 0x8000, 0x81ff, 0, 0x7e00, "bank2", nullptr);
	memory_unmap_range(program, 0x8000, 0xffff, 0, 0, 0, 1, 1);
	memory_set_bankptr(machine, "bank2", region + 0x8000);
	// The RAM starts with random bytes, as real RAM holds no defined contents at power-on.
	// vip_reset does not repeat this, so programs survive the Run/Reset switch.
	const uint32_t ram_size = druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG));
	for (uint32_t i = 0; i < ram_size; i++)
		region[i] = uint8_t(random_next(machine));
	s->ram = region;
	// The 0x100 entries cover the largest index the 0xff mask can give. The pool belongs to the
	// machine, which frees the array with it.
	s->colorram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x100, __FILE__, __LINE__);
	output_store_indexed_value("led", 0, 1);
	s->cpu = machine->firstcpu;
	s->tape_led = -1;
	// These tags must match the names used in the machine configuration and in the input ports
	// below.
	s->cdp1861 = machine_find_device(machine, "u2");
	s->cdp1862 = machine_find_device(machine, "cdp1862");
	s->cassette = machine_find_device(machine, "cassette");
	s->discrete = machine_find_device(machine, "discrete");
	s->vp595 = machine_find_device(machine, "vp595");
	s->vp550 = machine_find_device(machine, "vp550");
	s->vp551 = machine_find_device(machine, "vp551");
	s->run_port = input_port_by_tag(machine, "RUN");
	s->keypad_port = input_port_by_tag(machine, "KEYPAD");
	s->vp580_port = input_port_by_tag(machine, "VP-580");
	s->video_port = input_port_by_tag(machine, "VIDEO");
	s->sound_port = input_port_by_tag(machine, "SOUND");
	s->keyboard_port = input_port_by_tag(machine, "KEYBOARD");
	// Puts the sound hardware's Q input at 0, since vip_q_output_w speaks only when the CPU
	// reports Q.
	discrete_sound_w(s->discrete, NODE(1), 0);
	vp595_q_w(s->vp595, 0);
	vp550_q_w(s->vp550, 0);
	vp551_q_w(s->vp551, 0);
	// Each item gives the element size in bytes and the count. The RAM item covers only the
	// configured size, so its length differs between a 1 KB and a 4 KB machine. tape_led is left
	// out, as it describes the LED output and not the machine.
	const struct
	{
		const char *name;
		void *      field;
		uint32_t    size, count;
	} items[] = {
		{ "state->reset", &s->reset, 4, 1 },
		{ "state->colorram", s->colorram, 1, 0x100 },
		{ "state->cdp1861_efx", &s->cdp1861_efx, 4, 1 },
		{ "state->color", &s->color, 1, 1 },
		{ "state->keylatch", &s->keylatch, 4, 1 },
		{ "state->colorram_full_address", &s->colorram_full_address, 4, 1 },
		{ "state->bank1_ram", &s->bank1_ram, 4, 1 },
		{ "state->ram", region, 1, ram_size },
	};
	for (const auto &item : items)
		state_register_entry(machine, "globals", nullptr, 0, item.name, item.field, item.size, item.count, __FILE__,
		                     __LINE__);
	// the latch's four bits pick the key line
	state_require_range(machine, s->keylatch, 0, 15, "the vip's key latch");
	state_register_postload_callback(machine, vip_postload, nullptr);
}

// Runs both as the machine's reset and from vip_mode_input_r. It does not touch the reset field,
// which belongs to the switch logic there.
void vip_reset(running_machine *machine)
{
	vip_state *s = state_of(machine);
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	address_space *io = device_get_space(machine->firstcpu, ADDRESS_SPACE_IO);
	for (running_device *device : { s->cdp1861, s->cdp1862, s->vp595, s->vp550, s->vp551 })
		device_call_reset(device);
	// Read once, so that all three board calls below follow the same choice.
	const uint32_t sound = sound_switch(s);
	if (video_switch(s) == VIDEO_VP590)
	{
		// Only write handlers are installed over C000-DFFF, so reads there still come from the ROM
		// in bank2.
		memory_install_device_handler8(io, s->cdp1862, 0x05, 0x05, 0, 0, nullptr, nullptr, vip_bkg_w, "vip_bkg_w", 0);
		memory_install_handler8(program, 0xc000, 0xdfff, 0, 0, nullptr, nullptr, vip_colorram_w, "vip_colorram_w", 0);
	}
	else
	{
		// Takes away what an earlier reset may have installed while the VP-590 was selected;
		// otherwise writes would still reach the colour board. Only writes are unmapped, so bank2
		// stays readable.
		memory_unmap_range(io, 0x05, 0x05, 0, 0, 0, 1, 1);
		memory_unmap_range(program, 0xc000, 0xdfff, 0, 0, 0, 1, 1);
	}
	// Each board is called whether selected or not, with the result of the comparison, so that
	// every reset passes on the current choice.
	vp595_install_write_handlers(s->vp595, io, sound == SOUND_VP595);
	vp550_install_write_handlers(s->vp550, program, sound == SOUND_VP550);
	vp551_install_write_handlers(s->vp551, program, sound == SOUND_VP551);
	// The CDP1802 starts at address 0 after a reset, so the ROM must be back there before it runs,
	// whatever decode the last program left.
	decode_rom(machine);
}

/* ----- the configuration's records ----- */

const cdp1802_config vip_cdp1802_config = { vip_mode_input_r, vip_ef_inputs_r, vip_state_code_w,
	                                        DEVCB_LINE(vip_q_output_w), DEVCB_NULL, DEVCB_HANDLER(vip_dma_out_w) };

// The only source of interrupt, DMA and EFX signals from the picture hardware. The 1862's record
// has just the colour lines, so this chip keeps timing the picture even when the VP-590 draws it.
const cdp1861_interface vip_cdp1861_intf = { "u1", "screen", DEVCB_LINE(vip_int_w), DEVCB_LINE(vip_dmao_w),
	                                         DEVCB_LINE(vip_efx_line_w) };

const cdp1862_interface vip_cdp1862_intf = { "screen", DEVCB_LINE(vip_green_r), DEVCB_LINE(vip_blue_r),
	                                         DEVCB_LINE(vip_red_r), 510, 360, 1000, 1500, 3900, 10000, 2000, 3300 };

// Q gates a 555 whose control voltage it also sets.
const discrete_555_desc vip_555 = { 0, 5, -1, -1 };

// Node 1 holds the Q level written by discrete_sound_w. Node 2 is the 555 oscillator, with 470
// ohm, 1 megohm and 470 pF, and takes node 1 as both its reset and its control voltage, so Q at 0
// stops it. The output row scales the result by 5000, and the NODE_00 row ends the list.
const discrete_block vip_discrete[] = {
	{ NODE(1), DSS_INPUT_LOGIC, 3, { NODE_00, NODE_00, NODE_00 }, { 1, 0, 0 }, nullptr, "Q" },
	{ NODE(2), DSD_555_ASTBL, 5, { NODE(1), NODE_00, NODE_00, NODE_00, NODE(1) },
	  { double(NODE(1)), 470, 1000000, 470e-12, double(NODE(1)) }, &vip_555, "tone" },
	{ NODE_SPECIAL, DSO_OUTPUT, 2, { NODE(2), NODE_00 }, { double(NODE(2)), 5000 }, nullptr, "output" },
	{ NODE_00, DSS_NULL, 0, {}, {}, nullptr, nullptr }
};

// The tape starts stopped, so tape_level gives 0 until it is set to play.
const cassette_config vip_cassette_config = { cassette_default_formats, nullptr,
	                                          cassette_state(CASSETTE_STOPPED | CASSETTE_SPEAKER_MUTED) };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(vip_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_READWRITE_BANK("bank1")
ADDRESS_MAP_END

static ADDRESS_MAP_START(vip_io_map, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x01, 0x01) AM_DEVREADWRITE("u2", vip_cdp1861_dispon_r, vip_cdp1861_dispoff_w)
	AM_RANGE(0x02, 0x02) AM_WRITE(keylatch_w)
	AM_RANGE(0x04, 0x04) AM_WRITE(bankswitch_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys read 1 while held ----- */

#define VKEY(n, item, ch) PORT_BIT(1 << (n), 0, KEYPAD) PORT_CODE(KEYCODE(ITEM_ID_##item)) PORT_CHAR(ch)
#define VKEYN(n, name, item, ch) VKEY(n, item, ch) PORT_NAME(name)
#define VP580(n, name, item) PORT_BIT(1 << (n), 0, KEYPAD) PORT_NAME("VP-580 " name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(vip)
	PORT_START("KEYPAD")
	VKEYN(0x0, "0 MW", 0, '0') VKEYN(0x1, "1", 1, '1') VKEYN(0x2, "2", 2, '2') VKEYN(0x3, "3", 3, '3')
	VKEYN(0x4, "4", 4, '4') VKEYN(0x5, "5", 5, '5') VKEYN(0x6, "6", 6, '6') VKEYN(0x7, "7", 7, '7')
	VKEYN(0x8, "8", 8, '8') VKEYN(0x9, "9", 9, '9') VKEYN(0xa, "A MR", A, 'A') VKEYN(0xb, "B TR", B, 'B')
	VKEYN(0xc, "C", C, 'C') VKEYN(0xd, "D", D, 'D') VKEYN(0xe, "E", E, 'E') VKEYN(0xf, "F TW", F, 'F')

	PORT_START("VP-580")
	VP580(0x0, "0", 0_PAD) VP580(0x1, "1", 1_PAD) VP580(0x2, "2", 2_PAD) VP580(0x3, "3", 3_PAD)
	VP580(0x4, "4", 4_PAD) VP580(0x5, "5", 5_PAD) VP580(0x6, "6", 6_PAD) VP580(0x7, "7", 7_PAD)
	VP580(0x8, "8", 8_PAD) VP580(0x9, "9", 9_PAD) VP580(0xa, "A", G) VP580(0xb, "B", H)
	VP580(0xc, "C", I) VP580(0xd, "D", J) VP580(0xe, "E", K) VP580(0xf, "F", L)

	PORT_START("RUN")
	PORT_BIT(0x01, 0x00, KEYPAD) PORT_NAME("Run/Reset") PORT_CODE(KEYCODE(ITEM_ID_R)) PORT_TOGGLE

	PORT_START("KEYBOARD")
	PORT_CONFNAME(0x07, 0x00, "Keyboard")
	PORT_CONFSETTING(0x00, "Standard")
	PORT_CONFSETTING(0x01, "VP-580 Expansion Keyboard")
	PORT_CONFSETTING(0x02, "2x VP-580 Expansion Keyboard")
	PORT_CONFSETTING(0x03, "VP-601 ASCII Keyboard")
	PORT_CONFSETTING(0x04, "VP-611 ASCII/Numeric Keyboard")

	PORT_START("VIDEO")
	PORT_CONFNAME(0x01, 0x00, "Video")
	PORT_CONFSETTING(0x00, "Standard")
	PORT_CONFSETTING(0x01, "VP-590 Color Board")

	PORT_START("SOUND")
	PORT_CONFNAME(0x03, 0x00, "Sound")
	PORT_CONFSETTING(0x00, "Standard")
	PORT_CONFSETTING(0x01, "VP-595 Simple Sound Board")
	PORT_CONFSETTING(0x02, "VP-550 Super Sound Board")
	PORT_CONFSETTING(0x03, "VP-551 Super Sound Board")
INPUT_PORTS_END
// clang-format on

#undef VKEY
#undef VKEYN
#undef VP580

/* ----- machine configuration ----- */

// clang-format off
MCONFIG_START(vip_common_config)
	MCONFIG_DRIVER_DATA(vip_state::alloc)

	MCONFIG_CPU_ADD("u1", cdp1802_get_info, VIP_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vip_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, vip_io_map)
	MCONFIG_DEVICE_CONFIG(vip_cdp1802_config)
	MCONFIG_MACHINE_START(vip_start)
	MCONFIG_MACHINE_RESET(vip_reset)

	// a line of 112 dots at the CPU clock, 262 lines: 60 Hz
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(1017811704834606LL)   // 16 lines
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(112, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(12, 111, 16, 261)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_VIDEO_UPDATE(vip_screen_update)

	MCONFIG_DEVICE_ADD("u2", CDP1861, 3521280)
	MCONFIG_DEVICE_CONFIG(vip_cdp1861_intf)
	MCONFIG_DEVICE_ADD("cdp1862", CDP1862, 7159090)
	MCONFIG_DEVICE_CONFIG(vip_cdp1862_intf)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("discrete", SOUND_DISCRETE, 0)
	MCONFIG_SOUND_CONFIG(vip_discrete)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.80)
	MCONFIG_DEVICE_ADD("vp595", VP595, 0)
	MCONFIG_DEVICE_ADD("vp550", VP550, VIP_CLOCK)
	MCONFIG_DEVICE_ADD("vp551", VP551, VIP_CLOCK)

	MCONFIG_QUICKLOAD_ADD("quickload", vip_quickload, "bin,c8,c8x", 0)
	MCONFIG_SNAPQUIK_MIN_LENGTHS("c8=2,c8x=2")   // one CHIP-8 instruction
	MCONFIG_CASSETTE_ADD("cassette", vip_cassette_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
MCONFIG_END

MCONFIG_START(vip_machine_config)
	MCONFIG_INCLUDE(vip_common_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("2K")
	MCONFIG_RAM_EXTRA_OPTIONS("4K")
MCONFIG_END

MCONFIG_START(vp111_machine_config)
	MCONFIG_INCLUDE(vip_common_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("1K")
	MCONFIG_RAM_EXTRA_OPTIONS("2K,4K")
MCONFIG_END
// clang-format on

/* ----- ROM sets ----- */

ROM_START(vip)
	ROM_REGION(0x10000, "u1", 0)
	ROM_DEFAULT_BIOS("monitor")
	ROM_SYSTEM_BIOS(0, "monitor", "Monitor")
	ROMX_LOAD("vipmon.bin", 0x8000, 0x0200, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "vp700", "VP-700 Tiny BASIC")
	ROMX_LOAD("vipmon.bin", 0x8000, 0x0200, "", ROM_BIOS(2))
	ROMX_LOAD("vp700.bin", 0x9000, 0x1000, "", ROM_BIOS(2))
	ROM_REGION(0x200, "chip8", 0)
	ROM_LOAD("chip8.bin", 0x0000, 0x0200, "")
	ROM_REGION(0x300, "chip8x", 0)
	ROM_LOAD("chip8x.bin", 0x0000, 0x0300, "")
ROM_END

#define rom_vp111 rom_vip

/* ----- system drivers ----- */

extern const game_driver driver_vip;
// A const object at namespace scope is local to its file in C++. These extern declarations give
// both drivers external linkage, so other files can refer to them.
extern const game_driver driver_vp111;
const game_driver driver_vip = { "src/drux/drivers/vip.cpp", "0", "vip", "Cosmac VIP (VP-711)", "1977", "RCA",
	                             vip_machine_config, INPUT_PORTS_NAME(vip), nullptr, ROM_NAME(vip), nullptr,
	                             GAME_SUPPORTS_SAVE | GAME_IMPERFECT_COLORS };
// A clone of vip, with the same ports and, through the rom_vp111 define, the same ROM set. Only
// the RAM options differ: 1 KB by default here, with 2 KB and 4 KB to choose.
const game_driver driver_vp111 = { "src/drux/drivers/vip.cpp", "vip", "vp111", "Cosmac VIP (VP-111)", "1977", "RCA",
	                               vp111_machine_config, INPUT_PORTS_NAME(vip), nullptr, ROM_NAME(vip), nullptr,
	                               GAME_SUPPORTS_SAVE | GAME_IMPERFECT_COLORS };
