// cosmicos.cpp - the COSMICOS: a CDP1802 trainer with a front panel (data
// switches and LEDs, mode buttons, memory protect and disable), a hex
// keypad, a multiplexed seven-segment display, a CDP1864 colour video and
// tone chip, a cassette on Q and a 1 KB monitor ROM. A boot latch, set by
// reset and cleared when Q first goes high, forces every opcode fetch into
// the monitor (address OR C0C0).
//
//   0000-BFFF RAM by size (none, 4K, 48K)   C000-CFFF ROM   FF00-FFFF RAM
//   I/O 1 video on   2 video off / tone latch   5 keypad   6 digits   7 data
//
// Its files:
//   tests  tests/drux/drivers/test_cosmicos.cpp
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/snapquik.h"
#include "drux/image.h"
#include "drux/video/dm9368.h"
#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/cdp1864.h"
#include "emu/sound/speaker.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

namespace {

// The element names are the link to the code: "digitN" and "ledN" are the outputs set with
// output_store_indexed_value, so a renamed bezel goes dark. Digits 1 and 0 are driven by
// digit_tick, and digits 9 down to 2 by segment_w. Lamps 0-3 show the mode, 4-11 the data latch
// with bit 7 at the left, and 13 the cassette input.
const char cosmicos_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"digit\" defstate=\"0\">\n"
	"\t\t<led7seg><color red=\"0.75\" green=\"0.0\" blue=\"0.0\" /></led7seg>\n"
	"\t</element>\n"
	"\t<element name=\"led\" defstate=\"0\">\n"
	"\t\t<disk state=\"1\"><color red=\"0.75\" green=\"0.0\" blue=\"0.0\" /></disk>\n"
	"\t\t<disk state=\"0\"><color red=\"0.09375\" green=\"0.0\" blue=\"0.0\" /></disk>\n"
	"\t</element>\n"
	"\t<view name=\"Front Panel\">\n"
	"\t\t<bezel name=\"digit1\" element=\"digit\"><bounds x=\"0\" y=\"0\" width=\"18\" height=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit0\" element=\"digit\"><bounds x=\"18\" y=\"0\" width=\"18\" height=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit9\" element=\"digit\"><bounds x=\"0\" y=\"30\" width=\"18\" height=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit8\" element=\"digit\"><bounds x=\"18\" y=\"30\" width=\"18\" height=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit7\" element=\"digit\"><bounds x=\"36\" y=\"30\" width=\"18\" height=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit6\" element=\"digit\"><bounds x=\"54\" y=\"30\" width=\"18\" height=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit5\" element=\"digit\"><bounds x=\"72\" y=\"30\" width=\"18\" height=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit4\" element=\"digit\"><bounds x=\"90\" y=\"30\" width=\"18\" height=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit3\" element=\"digit\"><bounds x=\"108\" y=\"30\" width=\"18\" height=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit2\" element=\"digit\"><bounds x=\"126\" y=\"30\" width=\"18\" height=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"led0\" element=\"led\"><bounds x=\"40\" y=\"2\" width=\"5\" height=\"5\" /></bezel>\n"
	"\t\t<bezel name=\"led1\" element=\"led\"><bounds x=\"50\" y=\"2\" width=\"5\" height=\"5\" /></bezel>\n"
	"\t\t<bezel name=\"led2\" element=\"led\"><bounds x=\"60\" y=\"2\" width=\"5\" height=\"5\" /></bezel>\n"
	"\t\t<bezel name=\"led3\" element=\"led\"><bounds x=\"70\" y=\"2\" width=\"5\" height=\"5\" /></bezel>\n"
	"\t\t<bezel name=\"led4\" element=\"led\"><bounds x=\"40\" y=\"14\" width=\"5\" height=\"5\" /></bezel>\n"
	"\t\t<bezel name=\"led5\" element=\"led\"><bounds x=\"50\" y=\"14\" width=\"5\" height=\"5\" /></bezel>\n"
	"\t\t<bezel name=\"led6\" element=\"led\"><bounds x=\"60\" y=\"14\" width=\"5\" height=\"5\" /></bezel>\n"
	"\t\t<bezel name=\"led7\" element=\"led\"><bounds x=\"70\" y=\"14\" width=\"5\" height=\"5\" /></bezel>\n"
	"\t\t<bezel name=\"led8\" element=\"led\"><bounds x=\"80\" y=\"14\" width=\"5\" height=\"5\" /></bezel>\n"
	"\t\t<bezel name=\"led9\" element=\"led\"><bounds x=\"90\" y=\"14\" width=\"5\" height=\"5\" /></bezel>\n"
	"\t\t<bezel name=\"led10\" element=\"led\"><bounds x=\"100\" y=\"14\" width=\"5\" height=\"5\" /></bezel>\n"
	"\t\t<bezel name=\"led11\" element=\"led\"><bounds x=\"110\" y=\"14\" width=\"5\" height=\"5\" /></bezel>\n"
	"\t\t<bezel name=\"led13\" element=\"led\"><bounds x=\"120\" y=\"2\" width=\"5\" height=\"5\" /></bezel>\n"
	"\t</view>\n"
	"\t<view name=\"CDP1864\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\" /></screen>\n"
	"\t</view>\n"
	"</voxalayout>\n";

// The plain values are registered for save states in cosmicos_machine_start, where the device and
// region pointers are looked up afresh. A new field that affects emulation needs a COSMICOS_SAVE
// line there.
struct cosmicos_state
{
	// Supplies the alloc function that MCONFIG_DRIVER_DATA names in the machine configuration.
	DRIVER_STATE_ALLOC(cosmicos_state)

	int32_t         cdp1802_mode;
	// The level at the previous cosmicos_sc_w call, kept to detect the fall.
	int32_t         sc1;
	// Gathers the bits of the data switches until cleared. Port 7 reads and DMA-in both take their
	// byte from here.
	uint8_t         data;
	// While 1, opcode fetches are redirected into the monitor. Any change must be followed by
	// forget_fetch_range.
	int32_t         boot;
	// Takes effect only through cosmicos_remap, and only while ram_disable is 0.
	int32_t         ram_protect;
	int32_t         ram_disable;
	// One bit for each keypad row, bits 0-3. Several rows may be selected at once.
	uint8_t         keylatch;
	// The last byte written to port 7, waiting for digit_tick to show it.
	uint8_t         segment;
	// Which of digits 0 and 1 was driven last; it flips at each tick.
	int32_t         digit;
	// The position of the next segment_w strobe, 0 to 9.
	int32_t         counter;
	// The CPU's Q level. Port 1 and 2 reads act only while it is low, and port 2 writes only while
	// it is high.
	int32_t         q;
	int32_t         dmaout;
	int32_t         efx;
	int32_t         video_on;
	running_device *dm9368;
	running_device *cdp1864;
	running_device *cassette;
	running_device *speaker;
	running_device *cpu;
	uint8_t *       ram;   // region "ic19"
};

cosmicos_state *state_of(running_machine *machine) { return static_cast<cosmicos_state *>(machine->driver_data); }

// Needs the cpu pointer, so it can be used only after cosmicos_machine_start has found the CPU.
address_space *program_of(running_machine *machine)
{
	return device_get_space(state_of(machine)->cpu, ADDRESS_SPACE_PROGRAM);
}

/* ----- memory ----- */

// FF00-FFFF: unmapped when disabled, read-only when protected.
void cosmicos_remap(running_machine *machine)
{
	const cosmicos_state *s = state_of(machine);
	address_space *program = program_of(machine);
	// Disable is tested first, so with both switches on the window is unmapped rather than
	// readable.
	if (s->ram_disable)
		memory_unmap_range(program, 0xff00, 0xffff, 0, 0, 1, 1, 1);
	else if (s->ram_protect)
	{
		memory_install_bank(program, 0xff00, 0xffff, 0, 0, "bank2", nullptr);
		// The first of the three flags is 0, which leaves the read bank just installed in place.
		// Only writes are unmapped, replacing the write bank that was there before the protect
		// switch went on.
		memory_unmap_range(program, 0xff00, 0xffff, 0, 0, 0, 1, 1);
	}
	else
		memory_install_bank(program, 0xff00, 0xffff, 0, 0, "bank2", "bank2");
}

// The next fetch asks the hook again: the boot latch changed.
void forget_fetch_range(address_space *program)
{
	// A start above the end makes the range empty: no address is both at least 1 and at most 0, so
	// the next fetch cannot be served from the old pointer.
	program->direct.bytestart = 1;
	program->direct.byteend = 0;
	program->direct.generation++;
}

// While the boot latch is set every fetch is served by this hook: a
// one-byte range at the address, reading the byte at address OR C0C0.
offs_t cosmicos_direct_update(address_space *space, offs_t address, direct_access_data *direct)
{
	const cosmicos_state *s = state_of(space->machine);
	// With the latch clear the address goes back unchanged, and the ordinary lookup serves the
	// fetch.
	if (!s->boot)
		return address;
	// The OR forces bits 15, 14, 7 and 6 high. Address 0000 becomes C0C0 and 0001 becomes C0C1,
	// while 0040 becomes C0C0 again.
	const offs_t from = address | 0xc0c0;
	uint8_t *rom = static_cast<uint8_t *>(memory_get_read_ptr(space, from));
	// Not every redirected address has memory behind it: 1000 becomes D0C0, outside the ROM. In
	// that case the redirected address is returned for the ordinary lookup to deal with.
	if (rom == nullptr)
		return from;
	direct->raw = direct->decrypted = rom;
	// The pointer already names the exact byte, so a mask of 0 keeps the index at 0 whatever the
	// address.
	direct->bytemask = 0;
	// The range can be only one byte long because the OR is not a constant offset: 003F leads to
	// C0FF but 0040 to C0C0. The following fetch falls outside it and calls the hook again.
	direct->bytestart = address;
	direct->byteend = address;
	// All ones tells the caller that the direct range has been filled in here and no further
	// lookup is needed.
	return ~offs_t(0);
}

/* ----- the mode and the front panel ----- */

void set_cdp1802_mode(running_machine *machine, int mode)
{
	cosmicos_state *s = state_of(machine);
	// The CPU picks the new mode up through cosmicos_mode_r.
	s->cdp1802_mode = mode;
	// Clearing all four lamps first leaves just the one for the new mode lit.
	for (int i = 0; i < 4; i++)
		output_store_indexed_value("led", i, 0);
	switch (mode)
	{
		case CDP1802_MODE_RUN: output_store_indexed_value("led", 0, 1); break;
		case CDP1802_MODE_LOAD: output_store_indexed_value("led", 1, 1); break;
		case CDP1802_MODE_PAUSE: output_store_indexed_value("led", 2, 1); break;
		// Reset is the mode left over. It drops pending interrupt and DMA-in requests so that none
		// of them survives into the next run.
		default:
			cdp1802_set_input_now(s->cpu, CDP1802_INPUT_LINE_INT, CLEAR_LINE);
			cdp1802_set_input_now(s->cpu, CDP1802_INPUT_LINE_DMAIN, CLEAR_LINE);
			s->boot = 1;
			// Without this the CPU could go on fetching from the range cached before the reset and
			// miss the monitor.
			forget_fetch_range(program_of(machine));
			output_store_indexed_value("led", 3, 1);
			break;
	}
}

// Latch and lamps are cleared together so that the panel keeps showing what the latch holds.
void clear_data(cosmicos_state *s)
{
	s->data = 0;
	for (int i = 4; i <= 11; i++)
		output_store_indexed_value("led", i, 0);
}

// param: the button's bit; newval 0 is pressed (the memory switches are
// active high).
void button_changed(const input_field_config *field, void *param, uint32_t, uint32_t newval)
{
	running_machine *machine = field->port->machine;
	cosmicos_state *s = state_of(machine);
	// The port macros pass the bit number itself, cast to a pointer. It is never dereferenced.
	const int bit = int(reinterpret_cast<uintptr_t>(param));
	const bool pressed = newval == 0;
	switch (bit)
	{
		case 0:
			// In load mode each DMA-in cycle stores one byte, which cosmicos_dma_r takes from the
			// data latch. The request stays asserted until cosmicos_sc_w sees sc1 set. In the
			// other modes Enter reaches the program only through the flag read in cosmicos_ef_r.
			if (pressed && s->cdp1802_mode == CDP1802_MODE_LOAD)
				cdp1802_set_input_now(s->cpu, CDP1802_INPUT_LINE_DMAIN, ASSERT_LINE);
			break;
		case 2: if (pressed) set_cdp1802_mode(machine, CDP1802_MODE_RUN); break;
		case 3: if (pressed) set_cdp1802_mode(machine, CDP1802_MODE_LOAD); break;
		case 4: if (pressed) set_cdp1802_mode(machine, CDP1802_MODE_PAUSE); break;
		case 5: if (pressed) set_cdp1802_mode(machine, CDP1802_MODE_RESET); break;
		case 6: if (pressed) clear_data(s); break;
		case 7:
			// The two switches are toggles that read nonzero when on, so they use newval itself
			// and not the pressed test. Both positions matter, and the window is remapped on each
			// change.
			s->ram_protect = newval ? 1 : 0;
			cosmicos_remap(machine);
			break;
		case 8:
			s->ram_disable = newval ? 1 : 0;
			cosmicos_remap(machine);
			break;
		default: break;
	}
}

// Called when a data key goes down and also when it comes up. The whole port is read again, and a
// bit of 0 means the key is held.
void data_changed(const input_field_config *field, void *, uint32_t, uint32_t)
{
	running_machine *machine = field->port->machine;
	cosmicos_state *s = state_of(machine);
	const uint32_t switches = input_port_read(machine, "DATA");
	for (int n = 0; n < 8; n++)
		if ((switches & (1u << n)) == 0)
		{
			// Bits are only added, so a byte can be keyed one switch at a time: D7 and then D0
			// give 0x80, then 0x81, with lamps 4 and 11 lit. Releasing a key changes nothing;
			// clear_data empties the latch.
			s->data |= uint8_t(1u << n);
			output_store_indexed_value("led", 11 - n, 1);
		}
}

/* ----- I/O ----- */

uint8_t video_on_r(address_space *space, offs_t)
{
	cosmicos_state *s = state_of(space->machine);
	// The read is a strobe, and its value carries no information. It counts only while Q is low;
	// with Q high the video state stays as it was.
	if (!s->q)
	{
		cdp1864_dispon_r(s->cdp1864, 0);
		s->video_on = 1;
	}
	return 0xff;
}

// Shares port 2 with audio_latch_w, but the direction and the level of Q keep them apart: a read
// with Q low turns the video off, a write with Q high loads the tone latch.
uint8_t video_off_r(address_space *space, offs_t)
{
	cosmicos_state *s = state_of(space->machine);
	if (!s->q)
	{
		cdp1864_dispoff_r(s->cdp1864, 0);
		s->video_on = 0;
	}
	return 0xff;
}

void audio_latch_w(address_space *space, offs_t, uint8_t data)
{
	cosmicos_state *s = state_of(space->machine);
	// With Q low the byte is dropped. Q also drives the chip's audio enable in cosmicos_q_w, so
	// the latch can be loaded only while that enable is high.
	if (s->q)
		cdp1864_tone_latch_w(s->cdp1864, 0, data);
}

uint8_t hex_keyboard_r(address_space *space, offs_t)
{
	static const char *const rows[4] = { "ROW1", "ROW2", "ROW3", "ROW4" };
	static const uint8_t values[4] = { 1, 2, 4, 6 };
	const cosmicos_state *s = state_of(space->machine);
	uint8_t data = 0;
	// The rows selected by hex_keylatch_w are merged with OR. With no row selected, or no key down
	// in the selected rows, the result is 0.
	for (int n = 0; n < 4; n++)
		if (s->keylatch & (1u << n))
		{
			const uint32_t row = input_port_read(space->machine, rows[n]);
			for (int b = 0; b < 4; b++)
				if (row & (1u << b))
					data |= values[b];
		}
	return data;
}

// Only four rows exist, so the upper half of the byte is discarded.
void hex_keylatch_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->keylatch = data & 0x0f; }

// The read is used for its effect: the next segment_w strobe starts again at digit 9.
uint8_t reset_counter_r(address_space *space, offs_t)
{
	state_of(space->machine)->counter = 0;
	return 0;
}

void segment_w(address_space *space, offs_t, uint8_t data)
{
	cosmicos_state *s = state_of(space->machine);
	const int c = s->counter;
	// The count moves on at every write, shown or not, and wraps after ten.
	s->counter = c == 9 ? 0 : c + 1;
	// Strobes 0 to 7 go to digits 9 down to 2: the first write after a counter reset lands on
	// digit 9, the eighth on digit 2. Strobes 8 and 9 light nothing, which keeps digits 1 and 0
	// for digit_tick.
	if (c <= 7)
		output_store_indexed_value("digit", 9 - c, data);
}

// Reading does not clear the latch.
uint8_t data_r(address_space *space, offs_t) { return state_of(space->machine)->data; }

// Nothing is displayed yet: the byte appears at the next digit_tick.
void display_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->segment = data; }

/* ----- the timers ----- */

void digit_tick(running_device *timer, void *, int32_t)
{
	cosmicos_state *s = state_of(timer->machine);
	// Each tick drives one of the two digits with whatever segment holds at that moment, so a byte
	// left in place for two ticks shows on both.
	s->digit = !s->digit;
	output_store_indexed_value("digit", s->digit, s->segment);
}

void interrupt_tick(running_device *timer, void *, int32_t)
{
	// The timer only raises the request. It is dropped when cosmicos_sc_w sees sc1 set, on a
	// reset, or when the video chip drives the same line low through cosmicos_int_w.
	cdp1802_set_input_now(state_of(timer->machine)->cpu, CDP1802_INPUT_LINE_INT, ASSERT_LINE);
}

/* ----- the CPU's lines ----- */

int cosmicos_mode_r(running_device *device) { return state_of(device->machine)->cdp1802_mode; }

// The flags are built as pin levels, 1 for high. With Enter up, no special key down and the tape
// not below zero, the result is 0x07 | 0x08 = 0x0f.
int cosmicos_ef_r(running_device *device)
{
	running_machine *machine = device->machine;
	const cosmicos_state *s = state_of(machine);
	int flags = 0x07;
	// The comparison is strict, so a silent tape at exactly 0.0 counts as high. A low input clears
	// bit 1, giving 0x05.
	const bool low = cassette_input(s->cassette) < 0.0;
	if (low)
		flags = 0x05;
	// The lamp follows the tape only when the CPU samples its flags, since no other code updates
	// it.
	output_store_indexed_value("led", 13, low ? 1 : 0);
	if (input_port_read(machine, "BUTTONS") & 0x01)
		flags |= 0x08;   // Enter released
	// These keys read 0 when held, and each pulls its flag low on top of the tape's. The fourth
	// clears bits 1 and 2 together, turning 0x0f into 0x09, just as holding the second and third
	// keys would.
	const uint32_t special = input_port_read(machine, "SPECIAL");
	if (!(special & 0x01)) flags &= ~0x01;
	if (!(special & 0x02)) flags &= ~0x02;
	if (!(special & 0x04)) flags &= ~0x04;
	if (!(special & 0x08)) flags &= ~0x06;
	return flags;
}

// sc1 set (DMA and interrupt cycles) acknowledges the requests; its fall
// after a DMA-in clears the data latch.
void cosmicos_sc_w(running_device *device, int, int, int sc1)
{
	// The latch is cleared on the fall of sc1 and not on its rise, so the byte stays available
	// throughout the DMA cycle in which cosmicos_dma_r hands it over.
	cosmicos_state *s = state_of(device->machine);
	if (sc1)
	{
		cdp1802_set_input_now(s->cpu, CDP1802_INPUT_LINE_INT, CLEAR_LINE);
		cdp1802_set_input_now(s->cpu, CDP1802_INPUT_LINE_DMAIN, CLEAR_LINE);
	}
	else if (s->sc1)
		clear_data(s);
	// Stored last, because the test above needs the previous level.
	s->sc1 = sc1;
}

void cosmicos_q_w(running_device *device, int level)
{
	cosmicos_state *s = state_of(device->machine);
	if (level)
	{
		// The tape output swings between 1.0 and -1.0 with Q, whether or not the program means to
		// record.
		cassette_output(s->cassette, 1.0);
		// Only the first rise after a reset changes the latch. Later ones, which come rapidly
		// while a tape is written, leave the cached fetch range alone.
		if (s->boot)
		{
			s->boot = 0;
			forget_fetch_range(program_of(device->machine));
		}
	}
	else
		cassette_output(s->cassette, -1.0);
	cdp1864_aoe_w(s->cdp1864, level);
	// The port handlers for video and tone test this copy, as they have no access to the pin.
	s->q = level;
}

// The same latch that port 7 reads. It is emptied afterwards by cosmicos_sc_w, not here.
uint8_t cosmicos_dma_r(running_device *device, uint32_t) { return state_of(device->machine)->data; }

void cosmicos_int_w(running_device *device, int level)
{
	// The level is passed straight on, so this line is shared with interrupt_tick and the latest
	// call decides its state.
	cdp1802_set_input_now(state_of(device->machine)->cpu, CDP1802_INPUT_LINE_INT, level);
}

void cosmicos_dmao_w(running_device *device, int level)
{
	cosmicos_state *s = state_of(device->machine);
	s->dmaout = level;
	cdp1802_set_input_now(s->cpu, CDP1802_INPUT_LINE_DMAOUT, level);
}

void cosmicos_efx_w(running_device *device, int level) { state_of(device->machine)->efx = level; }

// Serves as all three colour inputs of the video chip, so the colour does not depend on anything
// in memory.
int colour_one(running_device *) { return 1; }

uint32_t cosmicos_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	cdp1864_update(state_of(screen->machine)->cdp1864, bitmap, cliprect);
	return 0;
}

/* ----- quickload ----- */

// The whole file into the region from 0: refused when empty or longer than
// the 64 KB region.
int cosmicos_quickload(running_device *image, const char *, int file_size)
{
	// A file of exactly 0x10000 bytes passes and fills the region to its last byte. A zero or
	// negative size is refused before the cast to unsigned below.
	if (file_size <= 0 || file_size > 0x10000)
	{
		logerror("cosmicos: quickload of %d bytes refused (1 to 65536 fit)\n", file_size);
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the file must hold 1 to 65536 bytes");
		return 1;
	}
	// File offset and CPU address are the same: byte 0xff00 of the file becomes the first byte of
	// the RAM window. A file that reaches past 0xc000 also replaces the monitor, which is loaded
	// into this region.
	uint8_t *ram = memory_region_base(image->machine, "ic19");
	// A short read is reported as a failure, but the bytes that did arrive stay in memory.
	if (image_file_read(image, ram, uint32_t(file_size)) != uint32_t(file_size))
	{
		logerror("cosmicos: quickload cut short\n");
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the file cannot be read");
		return 1;
	}
	return 0;
}

/* ----- start and reset ----- */

void cosmicos_postload(running_machine *machine, void *) { cosmicos_remap(machine); }

void cosmicos_machine_start(running_machine *machine)
{
	cosmicos_state *s = state_of(machine);
	// Found first, since program_of and cosmicos_remap below work through this pointer.
	s->cpu = machine_find_device(machine, "ic19");
	s->dm9368 = machine_find_device(machine, "ic10");
	s->cdp1864 = machine_find_device(machine, "ic3");
	s->cassette = machine_find_device(machine, "cassette");
	s->speaker = machine_find_device(machine, "speaker");
	s->ram = memory_region_base(machine, "ic19");
	dm9368_set_ripple_blank(s->dm9368, 1);

	// Each bank has a single entry, so the stride of 0 is not used. Bank 2 starts 0xff00 into the
	// region, which makes an address and its region offset equal in both banks.
	memory_configure_bank(machine, "bank1", 0, 1, s->ram, 0);
	memory_configure_bank(machine, "bank2", 0, 1, s->ram + 0xff00, 0);
	// An entry is selected before the banks are installed, so they point at memory from the first
	// access.
	memory_set_bank(machine, "bank1", 0);
	memory_set_bank(machine, "bank2", 0);
	address_space *program = program_of(machine);
	switch (druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG)))
	{
		// The static map gives bank 1 all of 0000-BFFF, so the part above 4 KB has to be unmapped
		// explicitly.
		case 4 * 1024:
			memory_install_bank(program, 0x0000, 0x0fff, 0, 0, "bank1", "bank1");
			memory_unmap_range(program, 0x1000, 0xbfff, 0, 0, 1, 1, 1);
			break;
		// 48 * 1024 is 0xc000, which reaches exactly up to the start of the ROM.
		case 48 * 1024:
			memory_install_bank(program, 0x0000, 0xbfff, 0, 0, "bank1", "bank1");
			break;
		// The default size of 256 lands here: the window at FF00-FFFF is then the only RAM.
		default:
			memory_unmap_range(program, 0x0000, 0xbfff, 0, 0, 1, 1, 1);
			break;
	}
	// Sets up the window from the current switch fields, by the same route that later switch
	// changes take.
	cosmicos_remap(machine);

// The field's name becomes part of the saved item's name, so renaming a field also changes its
// name in the save state.
#define COSMICOS_SAVE(field) \
	state_register_entry(machine, "globals", nullptr, 0, "state->" #field, &s->field, sizeof(s->field), 1, __FILE__, \
	                     __LINE__)
	COSMICOS_SAVE(cdp1802_mode);
	COSMICOS_SAVE(sc1);
	COSMICOS_SAVE(data);
	COSMICOS_SAVE(boot);
	COSMICOS_SAVE(ram_protect);
	COSMICOS_SAVE(ram_disable);
	COSMICOS_SAVE(keylatch);
	COSMICOS_SAVE(segment);
	COSMICOS_SAVE(digit);
	COSMICOS_SAVE(counter);
	COSMICOS_SAVE(q);
	COSMICOS_SAVE(dmaout);
	COSMICOS_SAVE(efx);
	COSMICOS_SAVE(video_on);
#undef COSMICOS_SAVE
	// the banks' RAM is the CPU region's
	state_register_entry(machine, "globals", nullptr, 0, "state->ram", s->ram, 1, memory_region_size(machine, "ic19"),
	                     __FILE__, __LINE__);
	// the segment counter counts the display's ten strobes
	state_require_range(machine, s->counter, 0, 9, "the cosmicos's segment counter");
	// one of the four modes the CPU takes
	state_require_range(machine, s->cdp1802_mode, CDP1802_MODE_LOAD, CDP1802_MODE_RUN, "the cosmicos's CPU mode");
	// Loading a state restores the switch fields but not the memory map built from them, so the
	// window must be installed again afterwards.
	state_register_postload_callback(machine, cosmicos_postload, nullptr);
}

// Goes through set_cdp1802_mode so that the boot latch, the lamps and the request lines are set as
// well. The machine then stays in reset until a mode button is pressed.
void cosmicos_machine_reset(running_machine *machine) { set_cdp1802_mode(machine, CDP1802_MODE_RESET); }

void cosmicos_driver_init(running_machine *machine)
{
	// The CPU is looked up by tag here, so the routine does not depend on the pointer that machine
	// start fills in. The hook stays installed for good and steps aside by itself when the boot
	// latch is clear.
	memory_set_direct_update_handler(device_get_space(machine_find_device(machine, "ic19"), ADDRESS_SPACE_PROGRAM),
	                                 cosmicos_direct_update);
}

// The order of the entries is fixed by the type. DMA-in takes its byte from the data latch, while
// DMA-out bytes go directly to the video chip "ic3" without passing through this driver.
const cdp1802_config cosmicos_cdp1802_config = { cosmicos_mode_r,
	                                             cosmicos_ef_r,
	                                             cosmicos_sc_w,
	                                             DEVCB_LINE(cosmicos_q_w),
	                                             DEVCB_HANDLER(cosmicos_dma_r),
	                                             DEVCB_DEVICE_HANDLER("ic3", cdp1864_dma_byte_w) };

// The two tags name the CPU and the screen and must match the machine configuration. The interrupt
// and DMA-out handlers feed the chip's requests back to the CPU, whose DMA-out cycles in turn
// supply the picture data.
const cdp1864_interface cosmicos_cdp1864_intf = { "ic19",
	                                              "screen",
	                                              1,   // interlaced
	                                              { DEVCB_LINE(colour_one), DEVCB_LINE(colour_one), DEVCB_LINE(colour_one) },
	                                              DEVCB_LINE(cosmicos_int_w),
	                                              DEVCB_LINE(cosmicos_dmao_w),
	                                              DEVCB_LINE(cosmicos_efx_w),
	                                              2000,
	                                              0,
	                                              0,
	                                              0 };

// The motor is enabled from the start and no code in this driver switches it, so the tape moves as
// soon as the user starts it.
const cassette_config cosmicos_cassette_config = { cassette_default_formats, nullptr,
	                                               cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED |
	                                                              CASSETTE_SPEAKER_MUTED) };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(cosmicos_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xbfff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0xc000, 0xcfff) AM_ROM
	AM_RANGE(0xff00, 0xffff) AM_READWRITE_BANK("bank2")
ADDRESS_MAP_END

static ADDRESS_MAP_START(cosmicos_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x01, 0x01) AM_READ(video_on_r)
	AM_RANGE(0x02, 0x02) AM_READWRITE(video_off_r, audio_latch_w)
	AM_RANGE(0x05, 0x05) AM_READWRITE(hex_keyboard_r, hex_keylatch_w)
	AM_RANGE(0x06, 0x06) AM_READWRITE(reset_counter_r, segment_w)
	AM_RANGE(0x07, 0x07) AM_READWRITE(data_r, display_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define CBUTTON(bit, name, key) \
	PORT_BIT(1 << bit, 1 << bit, KEYPAD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##key)) \
		PORT_CHANGED(button_changed, reinterpret_cast<void *>(uintptr_t(bit)))
#define CSWITCH(bit, name, key) \
	PORT_BIT(1 << bit, 0x00, KEYPAD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##key)) PORT_TOGGLE \
		PORT_CHANGED(button_changed, reinterpret_cast<void *>(uintptr_t(bit)))
#define CDATA(bit, key) \
	PORT_BIT(1 << bit, 1 << bit, KEYPAD) PORT_NAME("D" #bit) PORT_CODE(KEYCODE(ITEM_ID_##key)) \
		PORT_CHANGED(data_changed, nullptr)
#define CKEY(bit, name, key) PORT_BIT(1 << bit, 0x00, KEYPAD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##key))

// clang-format off
INPUT_PORTS_START(cosmicos)
	PORT_START("BUTTONS")
	CBUTTON(0, "Enter", ENTER_PAD) CBUTTON(1, "Single Step", SPACE) CBUTTON(2, "Run", G) CBUTTON(3, "Load", L)
	CBUTTON(4, DEF_STR(Pause), S) CBUTTON(5, "Reset", R) CBUTTON(6, "Clear Data", DEL_PAD)
	CSWITCH(7, "Memory Protect", M) CSWITCH(8, "Memory Disable", N)
	PORT_START("DATA")
	CDATA(0, 0_PAD) CDATA(1, 1_PAD) CDATA(2, 2_PAD) CDATA(3, 3_PAD)
	CDATA(4, 4_PAD) CDATA(5, 5_PAD) CDATA(6, 6_PAD) CDATA(7, 7_PAD)
	PORT_START("ROW1")
	CKEY(0, "0", 0) CKEY(1, "1", 1) CKEY(2, "2", 2) CKEY(3, "3", 3)
	PORT_START("ROW2")
	CKEY(0, "4", 4) CKEY(1, "5", 5) CKEY(2, "6", 6) CKEY(3, "7", 7)
	PORT_START("ROW3")
	CKEY(0, "8", 8) CKEY(1, "9", 9) CKEY(2, "A", A) CKEY(3, "B", B)
	PORT_START("ROW4")
	CKEY(0, "C", C) CKEY(1, "D", D) CKEY(2, "E", E) CKEY(3, "F", F)
	PORT_START("SPECIAL")
	PORT_BIT(0x01, 0x01, KEYPAD) PORT_NAME("RET") PORT_CODE(KEYCODE(ITEM_ID_F1))
	PORT_BIT(0x02, 0x02, KEYPAD) PORT_NAME("DEC") PORT_CODE(KEYCODE(ITEM_ID_F2))
	PORT_BIT(0x04, 0x04, KEYPAD) PORT_NAME("REQ") PORT_CODE(KEYCODE(ITEM_ID_F3))
	PORT_BIT(0x08, 0x08, KEYPAD) PORT_NAME("SEQ") PORT_CODE(KEYCODE(ITEM_ID_F4))
INPUT_PORTS_END
// clang-format on

#undef CBUTTON
#undef CSWITCH
#undef CDATA
#undef CKEY

/* ----- machine configuration ----- */

MCONFIG_START(cosmicos_machine_config)
	MCONFIG_DRIVER_DATA(cosmicos_state::alloc)

	MCONFIG_CPU_ADD("ic19", cdp1802_get_info, 1750000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, cosmicos_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, cosmicos_io)
	MCONFIG_DEVICE_CONFIG(cosmicos_cdp1802_config)
	MCONFIG_MACHINE_START(cosmicos_machine_start)
	MCONFIG_MACHINE_RESET(cosmicos_machine_reset)

	MCONFIG_DEFAULT_LAYOUT(cosmicos_layout)
	MCONFIG_DM9368_ADD("ic10", 0, nullptr)
	MCONFIG_TIMER_ADD_PERIODIC("digit", digit_tick, 10000000000000LL)
	MCONFIG_TIMER_ADD_PERIODIC("interrupt", interrupt_tick, 1000000000000LL)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(19967999999980032LL)
	MCONFIG_SCREEN_VBLANK_TIME(1535999999998464LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(112, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(8, 103, 20, 307)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_VIDEO_UPDATE(cosmicos_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("ic3", CDP1864, 1750000)
	MCONFIG_SOUND_CONFIG(cosmicos_cdp1864_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_QUICKLOAD_ADD("quickload", cosmicos_quickload, "bin", 0)
	MCONFIG_CASSETTE_ADD("cassette", cosmicos_cassette_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("256")
	MCONFIG_RAM_EXTRA_OPTIONS("4K,48K")
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(cosmicos)
	ROM_REGION(0x10000, "ic19", 0)
	ROM_SYSTEM_BIOS(0, "hex", "Monitor")
	ROMX_LOAD("hex.ic6", 0xc000, 0x0400, "", ROM_BIOS(1))
	ROMX_LOAD("hex.ic7", 0xc400, 0x0400, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "ascii", "Monitor")
	ROMX_LOAD("ascii.ic6", 0xc000, 0x0400, "", ROM_BIOS(2))
	ROMX_LOAD("ascii.ic7", 0xc400, 0x0400, "", ROM_BIOS(2))
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_cosmicos;
// The extern line ahead gives this const object external linkage. Both monitors load at the same
// addresses, C000-C7FF in two 0x400 halves, so only one can be present; ROM_BIOS counts from 1
// where ROM_SYSTEM_BIOS counts from 0. The save flag relies on the registrations in
// cosmicos_machine_start being kept up to date.
const game_driver driver_cosmicos = { "src/drux/drivers/cosmicos.cpp", "0", "cosmicos", "Cosmicos", "1979",
	                                  "Radio Bulletin", cosmicos_machine_config, INPUT_PORTS_NAME(cosmicos),
	                                  cosmicos_driver_init, ROM_NAME(cosmicos), nullptr,
	                                  GAME_IMPERFECT_GRAPHICS | GAME_SUPPORTS_SAVE };
