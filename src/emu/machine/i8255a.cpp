// i8255a.cpp - the Intel 8255A PPI.
#include "i8255a.h"

#include "chipsave.h"

#include <cstring>

namespace {

// Models three byte ports whose direction and handshaking follow the control byte. The CPU side
// goes through read_port, write_port, write_mode and write_bit, the peripheral side through strobe
// and acknowledge. Handshake changes end in send_port_c, which recomputes both interrupt flags,
// rebuilds port C and passes it to the write routine. In the paired arrays index 0 is port A and
// index 1 port B. i8255a_start must resolve the callbacks before i8255a_reset, which already
// writes through them.
enum : uint8_t
{
	PC_INTR_B = 0x01, PC_BF_B = 0x02, PC_INTR_A = 0x08, PC_IBF_A = 0x20, PC_OBF_A = 0x80,
	PC_GROUP_B = 0x07
};

struct i8255a_t
{
	devcb_resolved_read8  in_port[3];
	devcb_resolved_write8 out_port[3];

	uint8_t control;     // the last mode word
	uint8_t output[3];   // output latches
	uint8_t input[2];    // strobed input latches of A and B
	// strobe sets ibf and a CPU read clears it; a CPU write sets obf and acknowledge clears it.
	// obf = 1 means a byte is waiting, though the pin is then low. The two enables are separate
	// because port A in mode 2 uses both.
	uint8_t ibf[2], obf[2], inte_in[2], inte_out[2], intr[2];
	uint8_t stb[2], ack[2];   // last handshake input levels
	uint8_t pc_sent;          // the last byte given to the port C write routine
};

i8255a_t *get_token(running_device *device) { return chip_token<i8255a_t>(device); }

// Bit 6 wins over bit 5: 0xc0 and 0xe0 both give mode 2, while 0xa0 gives mode 1.
int group_a_mode(const i8255a_t *p) { return (p->control & 0x40) ? 2 : (p->control >> 5) & 1; }
int group_b_mode(const i8255a_t *p) { return (p->control >> 2) & 1; }
bool port_a_input(const i8255a_t *p) { return (p->control & 0x10) != 0; }
bool port_b_input(const i8255a_t *p) { return (p->control & 0x02) != 0; }

// The port C bits that are handshake lines, outputs or inputs.
uint8_t handshake_mask(const i8255a_t *p)
{
	// Bits outside the mask stay ordinary port C bits. Control 0xb4 (port A strobed input, group B
	// mode 1) gives 0x38 | 0x07 = 0x3f, leaving PC6 and PC7.
	uint8_t mask = 0;
	if (group_a_mode(p) == 2)
		mask |= 0xf8;
	else if (group_a_mode(p) == 1)
		mask |= port_a_input(p) ? 0x38 : 0xc8;
	if (group_b_mode(p) == 1)
		mask |= PC_GROUP_B;
	return mask;
}

// Port C as the chip drives it: latch bits with the handshake status bits in
// place (input handshake pins show their last level).
uint8_t port_c_output(const i8255a_t *p)
{
	// Latch bits under handshake lines are removed first, so a bit that write_bit stored along
	// with an interrupt enable does not appear on the pin.
	uint8_t data = p->output[2] & ~handshake_mask(p);
	const int ma = group_a_mode(p);
	if (ma != 0)
	{
		// Mode 2 counts as input and output together, so both sets of status bits are placed.
		const bool in = ma == 2 || port_a_input(p);
		const bool out = ma == 2 || !port_a_input(p);
		if (p->intr[0]) data |= PC_INTR_A;
		if (in)
		{
			if (p->ibf[0]) data |= PC_IBF_A;
			if (p->stb[0]) data |= 0x10;
		}
		if (out)
		{
			if (!p->obf[0]) data |= PC_OBF_A;   // OBF is low active
			if (p->ack[0]) data |= 0x40;
		}
	}
	if (group_b_mode(p) == 1)
	{
		if (p->intr[1]) data |= PC_INTR_B;
		// PC1 is high for a full input buffer but low for a full output buffer, hence the
		// inversion on one side.
		if (port_b_input(p) ? p->ibf[1] : !p->obf[1]) data |= PC_BF_B;
		if (port_b_input(p) ? p->stb[1] : p->ack[1]) data |= 0x04;
	}
	return data;
}

void update_intr(i8255a_t *p, int port)
{
	const bool in = port == 0 ? (group_a_mode(p) == 2 || (group_a_mode(p) == 1 && port_a_input(p)))
	                          : (group_b_mode(p) == 1 && port_b_input(p));
	const bool out = port == 0 ? (group_a_mode(p) == 2 || (group_a_mode(p) == 1 && !port_a_input(p)))
	                           : (group_b_mode(p) == 1 && !port_b_input(p));
	// INTR is recomputed as a level. On input it needs a full buffer and STB back high; on output
	// an empty buffer and ACK high. Enabling an output interrupt right after a mode word therefore
	// raises INTR at once.
	p->intr[port] = uint8_t((in && p->inte_in[port] && p->ibf[port] && p->stb[port]) ||
	                        (out && p->inte_out[port] && !p->obf[port] && p->ack[port]));
}

void send_port_c(i8255a_t *p, bool always)
{
	// Both flags must be current before port_c_output, which copies them into PC3 and PC0.
	update_intr(p, 0);
	update_intr(p, 1);
	const uint8_t data = port_c_output(p);
	if (always || data != p->pc_sent)
	{
		// Stored before the call, so a routine that feeds back into a handshake input is compared
		// with the new byte.
		p->pc_sent = data;
		devcb_call_write8(&p->out_port[2], 0, data);
	}
}

void write_mode(i8255a_t *p, uint8_t data)
{
	p->control = data;
	std::memset(p->output, 0, sizeof(p->output));
	for (int i = 0; i < 2; i++)
	{
		p->ibf[i] = p->obf[i] = p->inte_in[i] = p->inte_out[i] = p->intr[i] = 0;
		// The handshake inputs idle high; at 0 they would hold INTR off until the first rising
		// level arrived.
		p->stb[i] = p->ack[i] = 1;
	}
	// The cleared latches go out to ports that are outputs. Port A in mode 2 is bidirectional and
	// gets nothing until the CPU writes.
	if (!port_a_input(p) && group_a_mode(p) != 2)
		devcb_call_write8(&p->out_port[0], 0, 0);
	if (!port_b_input(p))
		devcb_call_write8(&p->out_port[1], 0, 0);
	send_port_c(p, true);
}

// Bit set/reset: a handshake pin's bit sets its interrupt enable instead.
void write_bit(i8255a_t *p, uint8_t data)
{
	// 0x0d selects bit 6 with value 1: it sets PC6, or inte_out[0] when port A is a handshaked
	// output.
	const int bit = (data >> 1) & 7;
	const uint8_t value = data & 1;
	const int ma = group_a_mode(p);
	if (ma != 0 && bit == 4 && (ma == 2 || port_a_input(p)))
		p->inte_in[0] = value;
	else if (ma != 0 && bit == 6 && (ma == 2 || !port_a_input(p)))
		p->inte_out[0] = value;
	else if (group_b_mode(p) == 1 && bit == 2)
		(port_b_input(p) ? p->inte_in[1] : p->inte_out[1]) = value;
	// The latch follows even when the bit was an interrupt enable; handshake_mask hides it there.
	if (value)
		p->output[2] |= uint8_t(1 << bit);
	else
		p->output[2] &= uint8_t(~(1 << bit));
	send_port_c(p, true);
}

uint8_t read_port(i8255a_t *p, int port)
{
	const int mode = port == 0 ? group_a_mode(p) : group_b_mode(p);
	const bool input = port == 0 ? port_a_input(p) : port_b_input(p);
	if (mode == 0)
		return input ? devcb_call_read8(&p->in_port[port], 0) : p->output[port];
	// Port A in mode 2 passes this test whatever its direction bit says and reads the strobed
	// latch.
	if (!input && mode == 1)
		return p->output[port];
	// strobed input: the latch; reading ends the buffer-full state
	const uint8_t data = p->input[port];
	// The byte has been copied by now, because send_port_c may reach a peripheral that strobes the
	// next one into the same latch.
	p->ibf[port] = 0;
	send_port_c(p, false);
	return data;
}

void write_port(i8255a_t *p, int port, uint8_t data)
{
	// The latch takes the byte even on an input port, where i8255a_pb_r can still read it for port
	// B.
	p->output[port] = data;
	const int mode = port == 0 ? group_a_mode(p) : group_b_mode(p);
	const bool input = port == 0 ? port_a_input(p) : port_b_input(p);
	if (mode == 0 && input)
		return;
	if (mode == 1 && input)
		return;
	// The byte goes out before OBF falls, so the peripheral has the data when port C announces it.
	devcb_call_write8(&p->out_port[port], 0, data);
	if (mode != 0)
	{
		p->obf[port] = 1;
		send_port_c(p, false);
	}
}

void strobe(i8255a_t *p, int port, int state)
{
	const bool strobed_in = port == 0 ? (group_a_mode(p) == 2 || (group_a_mode(p) == 1 && port_a_input(p)))
	                                  : (group_b_mode(p) == 1 && port_b_input(p));
	p->stb[port] = uint8_t(state != 0);
	// This acts on the level, not on an edge: two calls in a row with state 0 read the port twice.
	if (strobed_in && state == 0)
	{
		p->input[port] = devcb_call_read8(&p->in_port[port], 0);
		p->ibf[port] = 1;
	}
	// While the strobe is low INTR stays off; the later call with state 1 raises it if enabled.
	send_port_c(p, false);
}

void acknowledge(i8255a_t *p, int port, int state)
{
	const bool strobed_out = port == 0 ? (group_a_mode(p) == 2 || (group_a_mode(p) == 1 && !port_a_input(p)))
	                                   : (group_b_mode(p) == 1 && !port_b_input(p));
	p->ack[port] = uint8_t(state != 0);
	// Clearing obf ends the buffer-full state, but INTR waits until ACK is high again.
	if (strobed_out && state == 0)
		p->obf[port] = 0;
	send_port_c(p, false);
}

void i8255a_start(running_device *device)
{
	i8255a_t *p = get_token(device);
	if (const i8255a_interface *intf = chip_config<i8255a_interface>(device))
	{
		devcb_resolve_read8(&p->in_port[0], &intf->in_pa_func, device);
		devcb_resolve_read8(&p->in_port[1], &intf->in_pb_func, device);
		devcb_resolve_read8(&p->in_port[2], &intf->in_pc_func, device);
		devcb_resolve_write8(&p->out_port[0], &intf->out_pa_func, device);
		devcb_resolve_write8(&p->out_port[1], &intf->out_pb_func, device);
		devcb_resolve_write8(&p->out_port[2], &intf->out_pc_func, device);
	}
	const char *module = "i8255a";
	CHIP_SAVE(device, module, 0, p->control);
	CHIP_SAVE(device, module, 0, p->output);
	CHIP_SAVE(device, module, 0, p->input);
	CHIP_SAVE(device, module, 0, p->ibf);
	CHIP_SAVE(device, module, 0, p->obf);
	CHIP_SAVE(device, module, 0, p->inte_in);
	CHIP_SAVE(device, module, 0, p->inte_out);
	CHIP_SAVE(device, module, 0, p->intr);
	CHIP_SAVE(device, module, 0, p->stb);
	CHIP_SAVE(device, module, 0, p->ack);
	CHIP_SAVE(device, module, 0, p->pc_sent);
}

void i8255a_reset(running_device *device)
{
	// This also calls the port C routine once with 0, since write_mode sends unconditionally.
	write_mode(get_token(device), 0x9b);
}

} // anonymous namespace

uint8_t i8255a_r(running_device *device, uint32_t offset)
{
	i8255a_t *p = get_token(device);
	switch (offset & 3)
	{
		case 0: return read_port(p, 0);
		case 1: return read_port(p, 1);
		case 2:
		{
			// input bits from the pins, output and handshake bits as driven
			const uint8_t hs = handshake_mask(p);
			uint8_t in_mask = 0;
			if (p->control & 0x08) in_mask |= 0xf0;
			if (p->control & 0x01) in_mask |= 0x0f;
			// Handshake lines are not sampled from the pins. With control 0xb8 the upper half is
			// input and hs is 0x38, so 0xf0 shrinks to 0xc0: PC7 and PC6 come from the routine,
			// the rest from port_c_output.
			in_mask &= uint8_t(~hs);
			uint8_t data = port_c_output(p) & uint8_t(~in_mask);
			if (in_mask != 0)
				data |= devcb_call_read8(&p->in_port[2], 0) & in_mask;
			return data;
		}
		default: return p->control;
	}
}

void i8255a_w(running_device *device, uint32_t offset, uint8_t data)
{
	i8255a_t *p = get_token(device);
	switch (offset & 3)
	{
		case 0: write_port(p, 0, data); break;
		case 1: write_port(p, 1, data); break;
		case 2:
			// A whole-byte write leaves the interrupt enables alone; write_bit is the way to set
			// them.
			p->output[2] = data;
			send_port_c(p, true);
			break;
		default:
			if (data & 0x80)
				write_mode(p, data);
			else
				write_bit(p, data);
			break;
	}
}

uint8_t i8255a_pa_out_r(running_device *device)
{
	i8255a_t *p = get_token(device);
	return port_a_input(p) ? 0xff : p->output[0];
}

// Reads the latch in either direction, without calling the input routine or ending a buffer-full
// state.
uint8_t i8255a_pb_r(running_device *device)
{
	return get_token(device)->output[1];
}

void i8255a_stb_a_w(running_device *device, int state) { strobe(get_token(device), 0, state); }
void i8255a_ack_a_w(running_device *device, int state) { acknowledge(get_token(device), 0, state); }
// Shares stb[0] with i8255a_stb_a_w, so the last caller of either sets the level.
void i8255a_pc4_w(running_device *device, int state) { strobe(get_token(device), 0, state); }
void i8255a_pc6_w(running_device *device, int state) { acknowledge(get_token(device), 0, state); }

void i8255a_pc2_w(running_device *device, int state)
{
	i8255a_t *p = get_token(device);
	// In group B mode 0 both paths just record the level and refresh port C.
	if (port_b_input(p))
		strobe(p, 1, state);
	else
		acknowledge(p, 1, state);
}

// States not listed here are ignored and info keeps its contents.
void i8255a_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(i8255a_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(i8255a_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(i8255a_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Intel 8255A"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MCS-85"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/i8255a.cpp"); break;
	}
}
