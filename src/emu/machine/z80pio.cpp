// z80pio.cpp - the Z80 PIO.
#include "z80pio.h"

#include "chipsave.h"
#include "emu/machine.h"
#include "z80chip.h"

#include <cstring>

namespace {

// Emulates a two-port parallel chip whose control words choose how data accesses, strobe edges and
// pin changes act on a port. The CPU side enters through write_control, read_data and write_data,
// the peripheral side through strobe and the pushed pins. Strobe edges and bit-control matches end
// in request, which marks the port in int_state, and update_int turns the states of both ports
// into one interrupt line. The daisy chain's acknowledge and RETI work on that same int_state.
// pio_start binds the callbacks that the other paths call.
enum { MODE_OUTPUT = 0, MODE_INPUT = 1, MODE_BIDIRECTIONAL = 2, MODE_BIT = 3 };

struct port_t
{
	devcb_resolved_read8      in;
	devcb_resolved_write8     out;
	devcb_resolved_write_line rdy_out;
	// saved
	uint8_t mode, next;        // next: 0 none, 1 I/O direction, 2 mask
	uint8_t vector, icw, mask, ior;
	// pins holds the level last pushed from outside and pins_set tells whether a push has
	// happened; input is the byte latched by the strobe, which is what input mode reads.
	uint8_t output, input, pins, pins_set;
	// stb and rdy hold the last line levels so that edges can be told from repeats; match does the
	// same for the bit-control condition.
	uint8_t int_enable, rdy, stb, match;
};

struct pio_t
{
	devcb_resolved_write_line intr;
	port_t                    port[2];
	uint8_t                   int_state[2];
	// Level last sent to intr, kept so that update_int calls out on a change and not on each
	// recalculation.
	uint8_t                   int_out;
};

pio_t *get_token(running_device *device) { return chip_token<pio_t>(device); }

// Must follow every change to int_state, or the line keeps its old level.
void update_int(pio_t *pio)
{
	const uint8_t level = (z80chip_irq_state(pio->int_state, 2) & DAISY_PENDING) != 0;
	if (level != pio->int_out)
	{
		pio->int_out = level;
		devcb_call_write_line(&pio->intr, level);
	}
}

void request(pio_t *pio, int n)
{
	// An event that comes while the port's interrupts are off is dropped, not held until they are
	// enabled.
	if (!pio->port[n].int_enable)
		return;
	pio->int_state[n] |= DAISY_PENDING;
	update_int(pio);
}

void set_rdy(port_t *p, uint8_t level)
{
	if (level != p->rdy)
	{
		p->rdy = level;
		devcb_call_write_line(&p->rdy_out, level);
	}
}

uint8_t pins_of(port_t *p)
{
	// A bound read routine wins over pushed pins. Without one, the port reads 0 until the first
	// push.
	if (p->in.read != nullptr)
		return devcb_call_read8(&p->in, 0);
	return p->pins_set ? p->pins : 0;
}

// Bit control: an interrupt when the monitored inputs meet the condition,
// on the change that makes them meet it.
void check_match(pio_t *pio, int n)
{
	port_t *p = &pio->port[n];
	if (p->mode != MODE_BIT)
		return;
	// A mask bit of 1 excludes a pin, and so does an output direction (ior bit 0).
	const uint8_t monitored = uint8_t(~p->mask & p->ior);
	uint8_t levels = pins_of(p);
	// For an active-low condition the levels are inverted, so below a 1 means active. Example:
	// mask F0, ior FF, AND, active low, pins 30. monitored is 0F, the inverted pins are CF, masked
	// to 0F, and all monitored bits are active, so it matches.
	if (!(p->icw & 0x20))
		levels = uint8_t(~levels);
	levels &= monitored;
	// With nothing monitored, AND would compare 0 with 0 and match, hence the extra test; OR gives
	// false by itself.
	const bool match = (p->icw & 0x40) ? (monitored != 0 && levels == monitored) : levels != 0;
	if (match && !p->match)
		request(pio, n);
	p->match = match;
}

void write_control(pio_t *pio, int n, uint8_t data)
{
	port_t *p = &pio->port[n];
	// Operands are taken before the byte is decoded, because a direction or mask may have any
	// value: a mask of FE would otherwise be stored as the vector.
	if (p->next == 1)
	{
		p->ior = data;
		p->next = 0;
		// Forgetting the old match lets a condition that already holds under the new direction
		// word interrupt at once.
		p->match = 0;
		check_match(pio, n);
		return;
	}
	if (p->next == 2)
	{
		p->mask = data;
		p->next = 0;
		p->match = 0;
		check_match(pio, n);
		return;
	}
	if (!(data & 0x01))
	{
		p->vector = data;
		return;
	}
	switch (data & 0x0f)
	{
		case 0x0f:
			// Bits 7-6 carry the mode: 4F gives 1 (input), CF gives 3 (bit control).
			p->mode = data >> 6;
			if (n == 1 && p->mode == MODE_BIDIRECTIONAL)
				p->mode = MODE_INPUT;   // port B has no bidirectional mode
			if (p->mode == MODE_BIT)
			{
				// Bit control uses no handshake, so RDY drops, and the next control byte is the
				// direction word.
				p->next = 1;
				set_rdy(p, 0);
			}
			else if (p->mode == MODE_OUTPUT)
				devcb_call_write8(&p->out, 0, p->output);
			else
				set_rdy(p, 1);   // ready to take input
			break;
		case 0x07:
			p->icw = data;
			p->int_enable = (data & 0x80) != 0;
			// With a mask word to follow, an interrupt still pending under the old condition is
			// withdrawn; update_int below then lets the line fall.
			if (data & 0x10)
			{
				p->next = 2;
				pio->int_state[n] &= uint8_t(~DAISY_PENDING);
			}
			update_int(pio);
			break;
		case 0x03:
			p->int_enable = (data & 0x80) != 0;
			// Bit 7 alone is replaced, so the AND/OR and active-level choices survive: icw B7
			// followed by control word 03 becomes 37.
			p->icw = uint8_t((p->icw & 0x7f) | (data & 0x80));
			break;
		default:
			logerror("z80pio: port %c: unknown control word %02x\n", 'A' + n, data);
			break;
	}
}

uint8_t read_data(pio_t *pio, int n)
{
	port_t *p = &pio->port[n];
	switch (p->mode)
	{
		case MODE_OUTPUT: return p->output;
		// Input bits come from the pins and output bits from the latch. With ior F0, pins A5 and
		// output 3C the result is A0 | 0C = AC.
		case MODE_BIT: return uint8_t((pins_of(p) & p->ior) | (p->output & ~p->ior));
		default:
			// input: the latch; the port is ready again
			if (n == 0 && p->mode == MODE_BIDIRECTIONAL)
				set_rdy(&pio->port[1], 1);
			else
				set_rdy(p, 1);
			return p->input;
	}
}

void write_data(pio_t *pio, int n, uint8_t data)
{
	port_t *p = &pio->port[n];
	// Latched in every mode: a byte written while the port is in input mode goes out when a mode
	// word later selects output.
	p->output = data;
	switch (p->mode)
	{
		case MODE_OUTPUT:
		case MODE_BIDIRECTIONAL:
			devcb_call_write8(&p->out, 0, data);
			set_rdy(p, 1);
			break;
		case MODE_BIT:
			devcb_call_write8(&p->out, 0, data);
			break;
		default:
			break;
	}
}

// Handles a strobe edge on line n. The line that moved and the port that owns the data can differ:
// in bidirectional mode BSTB latches port A's input and interrupts as port A, while the RDY that
// falls is port B's.
void strobe(pio_t *pio, int n, int state)
{
	// in bidirectional mode BSTB is port A's input strobe
	const bool bidirectional_input = n == 1 && pio->port[0].mode == MODE_BIDIRECTIONAL;
	port_t *p = bidirectional_input ? &pio->port[0] : &pio->port[n];
	port_t *line = &pio->port[n];
	const uint8_t level = state != 0;
	// A repeated level is no edge; without this test a second high write would request another
	// interrupt.
	if (level == line->stb)
		return;
	line->stb = level;
	const int owner = bidirectional_input ? 0 : n;
	const bool input = bidirectional_input || p->mode == MODE_INPUT;
	const bool output = (!bidirectional_input && p->mode == MODE_BIDIRECTIONAL) || p->mode == MODE_OUTPUT;
	if (level == 0)
	{
		// The falling edge samples the pins, and the rising edge below announces the byte, so the
		// latch is filled before the interrupt.
		if (input)
			p->input = pins_of(p);
		return;
	}
	if (input || output)
	{
		set_rdy(line, 0);
		request(pio, owner);
	}
}

void pio_start(running_device *device)
{
	pio_t *pio = get_token(device);
	if (const z80pio_interface *intf = chip_config<z80pio_interface>(device))
	{
		devcb_resolve_write_line(&pio->intr, &intf->intr, device);
		devcb_resolve_read8(&pio->port[0].in, &intf->in_pa_func, device);
		devcb_resolve_write8(&pio->port[0].out, &intf->out_pa_func, device);
		devcb_resolve_write_line(&pio->port[0].rdy_out, &intf->out_ardy_func, device);
		devcb_resolve_read8(&pio->port[1].in, &intf->in_pb_func, device);
		devcb_resolve_write8(&pio->port[1].out, &intf->out_pb_func, device);
		devcb_resolve_write_line(&pio->port[1].rdy_out, &intf->out_brdy_func, device);
	}
	const char *module = "z80pio";
	for (int n = 0; n < 2; n++)
	{
		port_t *p = &pio->port[n];
		// The port number n keeps the two ports' entries apart; the callbacks are not saved, as
		// they are bound above.
		CHIP_SAVE(device, module, n, p->mode);
		CHIP_SAVE(device, module, n, p->next);
		CHIP_SAVE(device, module, n, p->vector);
		CHIP_SAVE(device, module, n, p->icw);
		CHIP_SAVE(device, module, n, p->mask);
		CHIP_SAVE(device, module, n, p->ior);
		CHIP_SAVE(device, module, n, p->output);
		CHIP_SAVE(device, module, n, p->input);
		CHIP_SAVE(device, module, n, p->pins);
		CHIP_SAVE(device, module, n, p->pins_set);
		CHIP_SAVE(device, module, n, p->int_enable);
		CHIP_SAVE(device, module, n, p->rdy);
		CHIP_SAVE(device, module, n, p->stb);
		CHIP_SAVE(device, module, n, p->match);
	}
	CHIP_SAVE(device, module, 0, pio->int_state);
	CHIP_SAVE(device, module, 0, pio->int_out);
}

void pio_reset(running_device *device)
{
	pio_t *pio = get_token(device);
	for (port_t &p : pio->port)
	{
		p.mode = MODE_INPUT;
		p.next = 0;
		p.icw = 0;
		// All ones means no pin is monitored until a mask word arrives.
		p.mask = 0xff;
		p.ior = 0;
		p.int_enable = 0;
		p.match = 0;
		// The strobe is low active, so 1 is its idle level; the first low after reset counts as an
		// edge.
		p.stb = 1;
		set_rdy(&p, 0);
	}
	std::memset(pio->int_state, 0, sizeof(pio->int_state));
	update_int(pio);
}

int pio_irq_state(running_device *device)
{
	pio_t *pio = get_token(device);
	return z80chip_irq_state(pio->int_state, 2);
}

int pio_irq_ack(running_device *device)
{
	pio_t *pio = get_token(device);
	const int n = z80chip_irq_ack(pio->int_state, 2);
	update_int(pio);
	if (n < 0)
	{
		logerror("z80pio_irq_ack: failed to find an interrupt to ack!\n");
		// With nothing to acknowledge the CPU still needs a vector, and port A's is given.
		return pio->port[0].vector;
	}
	return pio->port[n].vector;
}

void pio_irq_reti(running_device *device)
{
	pio_t *pio = get_token(device);
	z80chip_irq_reti(pio->int_state, 2);
	update_int(pio);
}

} // anonymous namespace

uint8_t z80pio_c_r(running_device *, uint32_t) { return 0; }
void z80pio_c_w(running_device *device, uint32_t port, uint8_t data) { write_control(get_token(device), port & 1, data); }
uint8_t z80pio_d_r(running_device *device, uint32_t port) { return read_data(get_token(device), port & 1); }
void z80pio_d_w(running_device *device, uint32_t port, uint8_t data) { write_data(get_token(device), port & 1, data); }


uint8_t z80pio_ba_cd_r(running_device *device, uint32_t offset) { return z80chip_read<z80pio_c_r, z80pio_d_r>(device, z80chip_ba_cd(offset)); }
void z80pio_ba_cd_w(running_device *device, uint32_t offset, uint8_t data) { z80chip_write<z80pio_c_w, z80pio_d_w>(device, z80chip_ba_cd(offset), data); }
uint8_t z80pio_cd_ba_r(running_device *device, uint32_t offset) { return z80chip_read<z80pio_c_r, z80pio_d_r>(device, z80chip_cd_ba(offset)); }
void z80pio_cd_ba_w(running_device *device, uint32_t offset, uint8_t data) { z80chip_write<z80pio_c_w, z80pio_d_w>(device, z80chip_cd_ba(offset), data); }

void z80pio_astb_w(running_device *device, int state) { strobe(get_token(device), 0, state); }
void z80pio_bstb_w(running_device *device, int state) { strobe(get_token(device), 1, state); }

void z80pio_pa_w(running_device *device, uint8_t data)
{
	pio_t *pio = get_token(device);
	pio->port[0].pins = data;
	pio->port[0].pins_set = 1;
	// Takes effect at once in bit control alone; in the other modes the pins wait for a strobe.
	// With a read routine bound, the push still triggers the check, but the levels come from the
	// routine.
	check_match(pio, 0);
}

void z80pio_pb_w(running_device *device, uint8_t data)
{
	pio_t *pio = get_token(device);
	pio->port[1].pins = data;
	pio->port[1].pins_set = 1;
	check_match(pio, 1);
}

void z80pio_pa_w(running_device *device, uint32_t, uint8_t data) { z80pio_pa_w(device, data); }
void z80pio_pb_w(running_device *device, uint32_t, uint8_t data) { z80pio_pb_w(device, data); }

int z80pio_ardy_r(running_device *device) { return get_token(device)->port[0].rdy; }

void z80pio_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(pio_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(pio_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(pio_reset); break;
		// These three entries give the daisy chain its access to the port interrupt states.
		case DEVICE_INFO_IRQ_STATE:           info->f = reinterpret_cast<genf>(pio_irq_state); break;
		case DEVICE_INFO_IRQ_ACK:             info->f = reinterpret_cast<genf>(pio_irq_ack); break;
		case DEVICE_INFO_IRQ_RETI:            info->f = reinterpret_cast<genf>(pio_irq_reti); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Z8420"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Z80"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/z80pio.cpp"); break;
	}
}
