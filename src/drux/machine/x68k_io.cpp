// x68k_io.cpp - the X68000's keyboard and mouse, floppy drives and DMA glue,
// ADPCM and FM sound glue and joystick ports.
#include "drux/drivers/x68k.h"

#include "drux/devices/flopdrv.h"
#include "drux/image.h"
#include "drux/machine/8530scc.h"
#include "drux/machine/upd765.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine/hd63450.h"
#include "emu/machine/i8255a.h"
#include "emu/output.h"
#include "emu/sound/2151intf.h"
#include "emu/sound/okim6258.h"

#include <cstring>

namespace {

// Asserts an interrupt line on the main CPU with its vector. The vector also stays in
// current_vector, one slot per level, so a later raise on the same level replaces it: the floppy
// controller and disk changes share level 1, the two DMA outcomes level 3.
void raise(x68k_state *state, int level, int vector)
{
	state->current_vector[level] = vector;
	cpu_queue_input_line_vector(state->maincpu, level, ASSERT_LINE, vector);
}

} // anonymous namespace

/* ----- keyboard and mouse ----- */

void x68k_keyboard_push(running_machine *machine, uint8_t data)
{
	x68k_state *state = x68k_get_state(machine);
	// The byte is counted and stored even while the keyboard is disabled; kb_enabled only decides
	// whether the receive-full bit and the interrupt follow.
	state->kb_keynum++;
	if (state->kb_enabled)
	{
		state->mfp_rsr |= 0x80;
		if (input_port_read(machine, "options") & 0x01)
		{
			raise(state, 6, 0x4c);
			logerror("MFP: Receive buffer full IRQ sent\n");
		}
	}
	state->kb_buffer[state->kb_tailpos] = data;
	if (++state->kb_tailpos > 15)
	{
		state->kb_tailpos = 0;
		state->current_vector[6] = 0x4b;
	}
}

// Turns 128 key levels into key codes: the plain number for a press or repeat, the number with bit
// 7 set for a release. keyon remembers what was already reported, so a held key is pushed again
// only by the repeat timing.
void x68k_keyboard_poll(running_machine *machine, void *, int32_t)
{
	x68k_state *state = x68k_get_state(machine);
	static const char *const ports[4] = { "key1", "key2", "key3", "key4" };
	uint32_t keys[4];
	for (int n = 0; n < 4; n++)
		keys[n] = input_port_read(machine, ports[n]);
	auto down = [&keys](int k) { return ((keys[k >> 5] >> (k & 31)) & 1) != 0; };
	for (int k = 0; k < 128; k++)
	{
		// Both reload values are multiples of 5, so the countdown lands exactly on 0, which the
		// repeat test below needs; a step past 0 would end the repeat.
		if (state->keytime[k] > 0)
			state->keytime[k] -= 5;
		if (!down(k) && state->keyon[k])
		{
			x68k_keyboard_push(machine, uint8_t(k | 0x80));
			state->keytime[k] = 0;
			state->keyon[k] = 0;
			// Repeat needs k to equal last_pressed, so after this a different held key with a
			// nonzero number stays quiet until a new press.
			state->last_pressed = 0;
			logerror("KB: Released key 0x%02x\n", k);
		}
		const int last = state->last_pressed;
		if (state->keyon[k] && state->keytime[k] == 0 && k == last && down(last))
		{
			x68k_keyboard_push(machine, uint8_t(last));
			state->keytime[last] = (state->kb_repeat ^ 2) * 5 + 30;
			logerror("KB: Holding key 0x%02x\n", last);
		}
		if (down(k) && !state->keyon[k])
		{
			x68k_keyboard_push(machine, uint8_t(k));
			state->keyon[k] = 1;
			// A delay setting of 3 gives 500, which takes 100 polls to reach 0; the first repeat
			// goes out on that hundredth poll.
			state->keytime[k] = state->kb_delay * 100 + 200;
			state->last_pressed = k;
			logerror("KB: Pushed key 0x%02x\n", k);
		}
	}
}

uint8_t x68k_mfp_usart_r(running_machine *machine, int reg)
{
	x68k_state *state = x68k_get_state(machine);
	switch (reg)
	{
		case 21: return uint8_t(state->mfp_rsr);
		// Bit 7 reads as set whatever mfp_tsr holds, so a program waiting for an empty transmit
		// buffer goes on at once.
		case 22: return uint8_t(state->mfp_tsr | 0x80);
		case 23:
		{
			// An empty queue reads as 0 and leaves the head alone, which keeps the count from
			// falling below zero.
			if (state->kb_keynum == 0)
				return 0;
			state->kb_keynum--;
			const uint8_t data = state->kb_buffer[state->kb_headpos];
			state->kb_headpos = (state->kb_headpos + 1) & 15;
			logerror("MFP: Keyboard buffer pop 0x%02x\n", data);
			return data;
		}
		default: return 0xff;
	}
}

void x68k_mfp_usart_w(running_machine *machine, int reg, uint8_t data)
{
	x68k_state *state = x68k_get_state(machine);
	if (reg == 21)
		state->mfp_rsr_enable = data & 1;
	if (reg == 22)
		state->mfp_tsr_enable = data & 1;
	// Keyboard commands are dropped unless bit 0 of register 22 has enabled the transmitter first.
	if (reg != 23 || !state->mfp_tsr_enable)
		return;
	const int n = data & 0x0f;
	if (data & 0x80)
	{
		static const char *const leds[7] = { "key_led_kana", "key_led_romaji", "key_led_code", "key_led_caps",
			                                 "key_led_insert", "key_led_hiragana", "key_led_fullsize" };
		// A 0 bit stores 1 in its output: 0xfe sets key_led_kana to 1 and the other six to 0.
		for (int bit = 0; bit < 7; bit++)
			output_store_value(leds[bit], (data >> bit) & 1 ? 0 : 1);
		logerror("KB: LED status set to %02x\n", data & 0x7f);
	}
	else if (data == 0x48 || data == 0x49)
	{
		state->kb_enabled = data & 1;
		logerror("KB: Keyboard enable bit = %i\n", state->kb_enabled);
	}
	else if ((data & 0xf0) == 0x60)
	{
		state->kb_delay = n;
		logerror("KB: Keypress delay time is now %ims\n", n * 100 + 200);
	}
	else if ((data & 0xf0) == 0x70)
	{
		state->kb_repeat = n;
		logerror("KB: Keypress repeat rate is now %ims\n", (n ^ 2) * 5 + 30);
	}
}

// Window offsets 0-3 (channel B control, B data, A control, A data) as the
// SCC device numbers its ports.
static const uint32_t scc_port[4] = { 0, 2, 1, 3 };

// Passes the byte to the SCC first, because the write may change bit 1 of channel B's register 5,
// RTS, which is tested next. A rise of RTS asks for a mouse packet and marks its data as present
// for x68k_scc_r and x68k_scc_ack.
void x68k_scc_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	x68k_state *state = x68k_get_state(space->machine);
	scc8530_w(state->scc, scc_port[offset & 3], uint8_t(data));
	const int rts = (scc8530_get_reg_b(state->scc, 5) >> 1) & 1;
	if ((offset & 3) == 0 && rts != state->scc_prev_rts && rts)
	{
		state->mouse_bufferempty = 0;
		scc8530_set_reg_b(state->scc, 0, uint8_t(scc8530_get_reg_b(state->scc, 0) | 0x01));
	}
	state->scc_prev_rts = rts;
}

// Answers channel B data reads from the mouse ports instead of the SCC. mouse_byte steps through a
// packet of three bytes, one a read: the mouse1 value, the change in X and the change in Y.
uint16_t x68k_scc_r(address_space *space, offs_t offset, uint16_t)
{
	running_machine *machine = space->machine;
	x68k_state *state = x68k_get_state(machine);
	if ((offset & 3) != 1)
		return scc8530_r(state->scc, scc_port[offset & 3]);
	if (!(scc8530_get_reg_b(state->scc, 5) & 0x02))
		return 0xff;
	uint8_t value;
	switch (state->mouse_byte)
	{
		case 0:
			value = uint8_t(input_port_read(machine, "mouse1"));
			break;
		case 1:
		{
			const uint8_t x = uint8_t(input_port_read(machine, "mouse2"));
			// The difference is taken modulo 256, so it survives a wrap of the port: from 0xfe to
			// 0x02 gives 4, from 0x10 to 0x0e gives 0xfe, or -2.
			value = uint8_t(x - state->last_mouse_x);
			state->last_mouse_x = x;
			break;
		}
		default:
		{
			const uint8_t y = uint8_t(input_port_read(machine, "mouse3"));
			value = uint8_t(y - state->last_mouse_y);
			state->last_mouse_y = y;
			break;
		}
	}
	if (++state->mouse_byte > 2)
	{
		state->mouse_byte = 0;
		state->mouse_bufferempty = 1;
		scc8530_set_reg_b(state->scc, 0, uint8_t(scc8530_get_reg_b(state->scc, 0) & ~0x01));
		logerror("SCC: mouse buffer empty\n");
	}
	return value;
}

// Raises the mouse interrupt only if a packet is waiting and the SCC allows it: the master enable
// in register 9, a receive interrupt mode in bits 3-4 of channel B's register 1, and RTS on.
void x68k_scc_ack(running_machine *machine, void *, int32_t)
{
	x68k_state *state = x68k_get_state(machine);
	running_device *scc = state->scc;
	if (state->mouse_bufferempty)
		return;
	// The chip has a single register 9 that either channel can write, so both sides are looked at.
	if (!((scc8530_get_reg_a(scc, 9) | scc8530_get_reg_b(scc, 9)) & 0x08))
		return;
	if (!(scc8530_get_reg_b(scc, 1) & 0x18) || !(scc8530_get_reg_b(scc, 5) & 0x02))
		return;
	state->mouse_irqactive = 1;
	raise(state, 5, 0x54);
}

/* ----- floppy drives and DMA glue ----- */

void x68k_fdc_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	x68k_state *state = x68k_get_state(space->machine);
	switch (offset)
	{
		case 0:
		case 1:
			upd765_data_w(state->fdc, 0, uint8_t(data));
			break;
		case 2:
			// control_drives still holds the previous selection here and must be stored after the
			// loop. A drive takes the lamp and eject bits when its own bit goes from 1 to 0: after
			// 0x02, a write of 0x20 ejects drive 1, while 0x22 ejects nothing.
			for (int i = 0; i < 4; i++)
			{
				if (!(state->control_drives & (1 << i)) || (data & (1 << i)))
					continue;   // only drives this write releases
				state->led_ctrl[i] = data & 0x80;
				state->led_eject[i] = data & 0x40;
				output_store_indexed_value("eject_drv", i, (data >> 6) & 1);
				if (data & 0x20)
				{
					image_unload(state->floppy[i]);
					floppy_drive_set_motor_line(state->floppy[i], 1);
				}
			}
			state->control_drives = data & 0x0f;
			logerror("FDC: signal control set to %02x\n", data);
			break;
		case 3:
		{
			const int d = data & 3;
			state->media_density[d] = data & 0x10;
			state->motor[d] = data & 0x80;
			// With bit 7 set only the chosen drive's motor line changes, to 0 for on; with it
			// clear all four go to 1, whichever drive bits 0-1 name. 0x82 starts drive 2 and
			// leaves the other motor lines as they were.
			for (int i = 0; i < 4; i++)
			{
				if (data & 0x80)
				{
					if (i == d)
						floppy_drive_set_motor_line(state->floppy[i], 0);
					output_store_indexed_value("access_drv", i, i == d ? 0 : 1);
				}
				else
				{
					floppy_drive_set_motor_line(state->floppy[i], 1);
					output_store_indexed_value("access_drv", i, 1);
				}
			}
			for (int i = 0; i < 4; i++)
				floppy_drive_set_ready_state(state->floppy[i], 1, 1);
			logerror("FDC: Drive #%i: Drive selection set to %02x\n", d, data);
			break;
		}
		default:
			break;
	}
}

uint16_t x68k_fdc_r(address_space *space, offs_t offset, uint16_t)
{
	x68k_state *state = x68k_get_state(space->machine);
	switch (offset)
	{
		case 0: return upd765_status_r(state->fdc, 0);
		case 1: return upd765_data_r(state->fdc, 0);
		case 2:
		{
			int value = 0;
			// Each selected drive overwrites the value, so the highest number decides: with
			// control_drives at 0x05 the answer is drive 2's. With none selected it is 0.
			for (int i = 0; i < 4; i++)
			{
				if (!(state->control_drives & (1 << i)))
					continue;
				value = state->disk_inserted[i] ? 0x80 : 0x00;
				logerror("FDC: Drive #%i Disk check - returning %02x\n", i, value);
			}
			return uint16_t(value);
		}
		case 3:
			logerror("FDC: IOC selection is write-only\n");
			return 0xff;
		default:
			logerror("FDC: Read from invalid FDC port %04x\n", offset);
			return 0xff;
	}
}

// Bit 2 of irqstatus enables this interrupt and bit 7 records that it came; disk_change uses bits
// 1 and 6 in the same way.
void x68k_fdc_irq(running_device *device, int level)
{
	x68k_state *state = x68k_get_state(device->machine);
	if (level != 1 || !(state->irqstatus & 0x04))
		return;
	state->irqstatus |= 0x80;
	logerror("FDC: IRQ triggered\n");
	raise(state, 1, state->fdcvector);
}

// Only stores the request level, which x68k_fdc_dack_r uses to choose between a controller byte
// and 0xff.
void x68k_fdc_drq(running_device *device, int state, int)
{
	x68k_get_state(device->machine)->drq_state = state;
}

// Drives "floppy1" to "floppy3" are 1 to 3; any other is 0.
static int floppy_number(running_device *image)
{
	const char *tag = dynstr_text(&image->tag);
	const size_t length = std::strlen(tag);
	// Only the last seven characters count, so a prefix before floppy2 still gives 2. The length
	// test must come first, or the pointer would start before the string.
	if (length >= 7 && std::strncmp(tag + length - 7, "floppy", 6) == 0)
	{
		const char digit = tag[length - 1];
		if (digit >= '1' && digit <= '3')
			return digit - '0';
	}
	return 0;
}

static void disk_change(running_device *image, int inserted)
{
	x68k_state *state = x68k_get_state(image->machine);
	if (state->irqstatus & 0x02)
	{
		state->irqstatus |= 0x40;
		raise(state, 1, 0x61);
		if (inserted)
			logerror("IOC: Disk image inserted\n");
	}
	// Recorded even when the interrupt is masked, so polling x68k_fdc_r at offset 2 still shows
	// the change.
	state->disk_inserted[floppy_number(image)] = inserted;
}

void x68k_floppy_load(running_device *image)
{
	disk_change(image, 1);
}

void x68k_floppy_unload(running_device *image)
{
	disk_change(image, 0);
}

uint8_t x68k_fdc_dack_r(running_device *device, uint32_t)
{
	x68k_state *state = x68k_get_state(device->machine);
	return state->drq_state ? upd765_dack_r(state->fdc, 0) : 0xff;
}

void x68k_fdc_dack_w(running_device *device, uint32_t, uint8_t data)
{
	upd765_dack_w(x68k_get_state(device->machine)->fdc, 0, data);
}

void x68k_dma_end(running_device *device, int channel, int state)
{
	if (!state)
		return;
	const int vector = hd63450_get_vector(device, channel);
	logerror("DMA#%i: DMA End (vector 0x%02x)\n", channel, vector);
	raise(x68k_get_state(device->machine), 3, vector);
}

void x68k_dma_error(running_device *device, int channel, int state)
{
	if (state)
		raise(x68k_get_state(device->machine), 3, hd63450_get_error_vector(device, channel));
}

uint16_t x68k_dmac_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	return hd63450_r(x68k_get_state(space->machine)->dmac, offset, mem_mask);
}

void x68k_dmac_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	hd63450_w(x68k_get_state(space->machine)->dmac, offset, data, mem_mask);
}

void x68k_led_callback(running_machine *machine, void *, int32_t)
{
	x68k_state *state = x68k_get_state(machine);
	// The phase flips on each call, so a drive with its led_ctrl flag set alternates between 0 and
	// 1 while the others stay at 1.
	state->led_phase ^= 1;
	for (int n = 0; n < 4; n++)
		output_store_indexed_value("ctrl_drv", n, state->led_phase && state->led_ctrl[n] ? 0 : 1);
}

/* ----- ADPCM and FM sound glue ----- */

// DMA channel 3 paces the ADPCM bytes at the rate of port C bits 2-3 and the
// ADPCM clock.
static void adpcm_pace(x68k_state *state)
{
	static const uint32_t rates[2][3] = { { 3906, 5208, 7812 }, { 1953, 2604, 3906 } };
	// The table has three columns, so index 3 is logged and treated as 2. With the clock flag off,
	// index 1 gives 5208 bytes a second, a period of about 192 microseconds; with it on, 2604.
	int index = state->adpcm_rate >> 2;
	if (index == 3)
	{
		logerror("PPI: Invalid ADPCM sample rate set.\n");
		index = 2;
	}
	const uint32_t rate = rates[state->adpcm_clock ? 1 : 0][index];
	hd63450_set_timer(state->dmac, 3, attotime_make(0, ATTOSECONDS_PER_SECOND / rate));
}

void x68k_fm_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	if (offset <= 1)
		ym2151_w(x68k_get_state(space->machine)->ym2151, offset, uint8_t(data));
}

uint16_t x68k_fm_r(address_space *space, offs_t offset, uint16_t)
{
	if (offset == 1)
		return ym2151_status_port_r(x68k_get_state(space->machine)->ym2151, 1);
	return 0xffff;
}

void x68030_adpcm_w(running_device *device, offs_t offset, uint8_t data)
{
	if (offset == 0)
		okim6258_ctrl_w(device, 0, data);
	else if (offset == 1)
		okim6258_data_w(device, 0, data);
}

void x68k_ct_w(running_device *device, uint32_t, uint8_t data)
{
	x68k_state *state = x68k_get_state(device->machine);
	upd765_ready_w(state->fdc, data & 1);
	// adpcm_pace reads this flag, so it has to be stored before the call. The chip clock follows
	// the same bit, which keeps the DMA pace and the playback speed in step.
	state->adpcm_clock = data & 2;
	adpcm_pace(state);
	okim6258_set_clock(state->okim6258, (data & 2) ? 4000000 : 8000000);
}

/* ----- joystick ports ----- */

uint8_t x68k_ppi_r(running_device *device, uint32_t offset)
{
	return i8255a_r(device, offset & 3);
}

void x68k_ppi_w(running_device *device, uint32_t offset, uint8_t data)
{
	i8255a_w(device, offset & 3, data);
}

uint8_t x68k_ppi_port_c_r(running_device *device, uint32_t)
{
	return x68k_get_state(device->machine)->ppi_port_c;
}

void x68k_ppi_port_c_w(running_device *device, uint32_t, uint8_t data)
{
	x68k_state *state = x68k_get_state(device->machine);
	const uint8_t previous = state->ppi_port_c;
	state->ppi_port_c = data;
	// A write that merely toggles a joystick select bit leaves the DMA timer and the ADPCM divider
	// alone.
	if ((data & 0x0f) != (previous & 0x0f))
	{
		state->adpcm_pan = data & 0x03;
		state->adpcm_rate = data & 0x0c;
		adpcm_pace(state);
		okim6258_set_divider(state->okim6258, (data >> 2) & 3);
	}
	const attotime timeout = cpu_cycles_to_attotime(state->maincpu, 8192);
	state->joy1_disable = state->md_select1 = data & 0x10;
	// Only a rising select bit steps the pad's counter, and it arms a timer of 8192 main CPU
	// cycles. The timeout handlers set the counter back to 0, so a pad's read sequence has to keep
	// its edges closer together than that.
	if ((data & 0x10) && !(previous & 0x10))
	{
		state->md_mux1++;
		timer_arm_once(state->md_6button_port1_timer, timeout, 0);
	}
	state->joy2_disable = state->md_select2 = data & 0x20;
	if ((data & 0x20) && !(previous & 0x20))
	{
		state->md_mux2++;
		timer_arm_once(state->md_6button_port2_timer, timeout, 0);
	}
}

// Builds the pad's answer from the select level and the count of select rises. At count 3, select
// high gives the extra inputs in bits 0-3 and select low gives ones there; at count 2, select low
// gives zeros there. Otherwise it answers as the three-button type does. Bits 4 and 7 always read
// 1.
uint8_t x68k_read_md6_pad(running_machine *machine, int port)
{
	x68k_state *state = x68k_get_state(machine);
	const uint32_t p = input_port_read(machine, "md6b");
	const uint32_t e = input_port_read(machine, "md6b_extra");
	const bool pad1 = port == 1;
	const uint8_t l = uint8_t(pad1 ? p : p >> 16);
	const uint8_t h = uint8_t(pad1 ? p >> 8 : p >> 24);
	const uint8_t x = uint8_t(pad1 ? e & 0x0f : (e >> 4) & 0x0f);
	const bool select = (pad1 ? state->md_select1 : state->md_select2) != 0;
	const int mux = pad1 ? state->md_mux1 : state->md_mux2;
	if (mux == 3)
		return select ? uint8_t((l & 0x60) | x | 0x90) : uint8_t((h & 0x60) | 0x9f);
	if (select)
		return uint8_t(l | 0x90);
	if (mux == 2)
		return uint8_t((h & 0x60) | 0x90);
	return uint8_t((l & 0x03) | (h & 0x60) | 0x90);
}

// One joystick port: type 0-3 by "ctrltype", pad n (0 first, 1 second) of the
// pad ports.
static uint8_t joystick_read(running_machine *machine, int type, int pad)
{
	x68k_state *state = x68k_get_state(machine);
	const bool select = (pad == 0 ? state->md_select1 : state->md_select2) != 0;
	// The second pad's fields sit 16 bits above the first's, so one shift lets both use the same
	// masks.
	const int shift = pad * 16;
	switch (type)
	{
		case 0:
			if (pad == 0 ? state->joy1_disable : state->joy2_disable)
				return 0xff;
			return uint8_t(input_port_read(machine, pad == 0 ? "joy1" : "joy2"));
		case 1:
		{
			const uint32_t q = input_port_read(machine, "md3b") >> shift;
			return select ? uint8_t((q & 0xff) | 0x90) : uint8_t((q & 0x03) | ((q >> 8) & 0x60) | 0x90);
		}
		case 2:
			return x68k_read_md6_pad(machine, pad + 1);
		case 3:
		{
			const uint32_t q = input_port_read(machine, "xpd1lr") >> shift;
			return select ? uint8_t(q) : uint8_t((q & 0x60) | ((q >> 8) & 0xff));
		}
		default:
			return 0xff;
	}
}

uint8_t x68k_ppi_port_a_r(running_device *device, uint32_t)
{
	return joystick_read(device->machine, int(input_port_read(device->machine, "ctrltype") & 0x0f), 0);
}

uint8_t x68k_ppi_port_b_r(running_device *device, uint32_t)
{
	return joystick_read(device->machine, int((input_port_read(device->machine, "ctrltype") >> 4) & 0x0f), 1);
}

void md_6button_port1_timeout(running_machine *machine, void *, int32_t)
{
	x68k_get_state(machine)->md_mux1 = 0;
}

void md_6button_port2_timeout(running_machine *machine, void *, int32_t)
{
	x68k_get_state(machine)->md_mux2 = 0;
}
