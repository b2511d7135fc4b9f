// mc6854.cpp - the MC6854 ADLC's registers, frame assembly and receive FIFO.
#include "mc6854.h"

#include "chipsave.h"

#include <cstring>

namespace {

// Gathers written bytes into a transmit frame that goes to the frame callback in one call, and
// queues received frames in a circular FIFO for the program to read byte by byte. SR1 and SR2 are
// not stored: sr2 and sr1_flags derive them from the FIFO, a few latched conditions and the input
// levels. Register accesses and line events therefore finish with update_irq, which recomputes the
// status and drives the interrupt line when its level changes.
enum : uint8_t
{
	CR1_AC = 0x01, CR1_RIE = 0x02, CR1_TIE = 0x04, CR1_RDISC = 0x20, CR1_RXRS = 0x40, CR1_TXRS = 0x80,
	CR2_PSE = 0x01, CR2_FC = 0x08, CR2_TLD = 0x10, CR2_CLRRX = 0x20, CR2_CLRTX = 0x40,
	SR1_RDA = 0x01, SR1_S2RQ = 0x02, SR1_CTS = 0x10, SR1_TU = 0x20, SR1_TDRA = 0x40, SR1_IRQ = 0x80,
	SR2_AP = 0x01, SR2_FV = 0x02, SR2_IDLE = 0x04, SR2_DCD = 0x20, SR2_OVRN = 0x40, SR2_RDA = 0x80,
};

// Receive FIFO entries: the byte, and where it stands in its frame.
enum : uint16_t { RX_FIRST = 0x100, RX_LAST = 0x200 };
// Room for two frames of the greatest length, 4096 entries.
constexpr int RX_SIZE = 2 * MC6854_MAX_FRAME;

struct mc6854_t
{
	mc6854_frame_func         out_frame;
	devcb_resolved_write_line out_irq;
	running_device *          device;

	// saved
	uint8_t  cr1, cr2, cr3, cr4;
	uint8_t  cts, dcd, irq;
	uint8_t  tx_done;       // a frame went out since the last Tx status clear
	uint8_t  fv, ovrn;      // latched until the Rx status clear
	int32_t  tx_length;
	uint8_t  tx[MC6854_MAX_FRAME];
	// rx_head is the oldest entry and rx_count the number queued; the next free slot is derived
	// from both.
	int32_t  rx_head, rx_count;
	uint16_t rx[RX_SIZE];
};

mc6854_t *get_token(running_device *device) { return chip_token<mc6854_t>(device); }

bool tx_reset(const mc6854_t *c) { return (c->cr1 & CR1_TXRS) != 0; }
bool rx_reset(const mc6854_t *c) { return (c->cr1 & CR1_RXRS) != 0; }
uint16_t rx_front(const mc6854_t *c) { return c->rx_count ? c->rx[c->rx_head] : 0; }

uint8_t sr2(const mc6854_t *c)
{
	uint8_t s = 0;
	if (c->rx_count)
	{
		s |= SR2_RDA;
		if (rx_front(c) & RX_FIRST)
			s |= SR2_AP;
	}
	if (c->fv)
		s |= SR2_FV;
	if (c->ovrn)
		s |= SR2_OVRN;
	if (c->dcd)
		s |= SR2_DCD;
	// Idle means nothing queued and no finished frame still waiting for its status to be cleared.
	if (!c->rx_count && !c->fv)
		s |= SR2_IDLE;
	// prioritised: only the first condition shows, RDA last
	if (c->cr2 & CR2_PSE)
		for (int bit = 0x01; bit < 0x80; bit <<= 1)
			if (s & bit)
				return uint8_t(bit);
	return s;
}

uint8_t sr1_flags(const mc6854_t *c)
{
	uint8_t s = 0;
	// Built from the value SR2 would show, so with prioritised status RDA stays out of SR1 while
	// another SR2 condition hides it.
	const uint8_t s2 = sr2(c);
	if (s2 & SR2_RDA)
		s |= SR1_RDA;
	// Idle is left out, so a quiet line does not request service.
	if (s2 & ~SR2_RDA & ~SR2_IDLE)
		s |= SR1_S2RQ;
	if (c->cts)
		s |= SR1_CTS;
	// CR2 bit 3 chooses what SR1 bit 6 means: a frame has gone out, or there is room for another
	// byte. A high CTS input or a transmitter in reset withholds the second.
	if (c->cr2 & CR2_FC)
	{
		if (c->tx_done)
			s |= SR1_TDRA;
	}
	else if (!tx_reset(c) && !c->cts && c->tx_length < MC6854_MAX_FRAME)
		s |= SR1_TDRA;
	return s;
}

void update_irq(mc6854_t *c)
{
	const uint8_t s = sr1_flags(c);
	const int level = ((c->cr1 & CR1_RIE) && (s & (SR1_RDA | SR1_S2RQ))) ||
	                  ((c->cr1 & CR1_TIE) && (s & (SR1_TDRA | SR1_CTS | SR1_TU)));
	if (level != c->irq)
	{
		c->irq = uint8_t(level);
		devcb_call_write_line(&c->out_irq, level);
	}
}

// Sends what has been queued. An empty buffer sends nothing and does not count as a completed
// frame.
void end_frame(mc6854_t *c)
{
	if (c->tx_length == 0)
		return;
	const int length = c->tx_length;
	// The state is settled before the callback, so code it runs finds an empty transmitter with
	// its frame complete. The bytes passed are the chip's own buffer, which later Tx writes
	// overwrite.
	c->tx_length = 0;
	c->tx_done = 1;
	if (c->out_frame != nullptr)
		c->out_frame(c->device, c->tx, length);
}

void tx_byte(mc6854_t *c, uint8_t data, bool last)
{
	if (tx_reset(c))
		return;
	// Bytes beyond 2048 are dropped, but a last byte still ends the frame.
	if (c->tx_length < MC6854_MAX_FRAME)
		c->tx[c->tx_length++] = data;
	if (last)
		end_frame(c);
}

void rx_clear(mc6854_t *c)
{
	c->rx_head = c->rx_count = 0;
	c->fv = c->ovrn = 0;
}

uint8_t rx_read(mc6854_t *c)
{
	if (!c->rx_count)
		return 0;
	const uint16_t e = c->rx[c->rx_head];
	c->rx_head = (c->rx_head + 1) % RX_SIZE;
	c->rx_count--;
	// Frame valid rises when the last byte is taken out, not when the frame arrives, and stays
	// until an Rx status clear or an Rx reset.
	if (e & RX_LAST)
		c->fv = 1;
	// The cast strips the position marks held above bit 7. An empty FIFO reads as 0.
	return uint8_t(e);
}

// Drops the entries up to the end of the frame at the FIFO's head.
void rx_discard_frame(mc6854_t *c)
{
	while (c->rx_count)
	{
		const uint16_t e = c->rx[c->rx_head];
		c->rx_head = (c->rx_head + 1) % RX_SIZE;
		c->rx_count--;
		// Stops after the marked entry, so frames queued behind it stay. Unlike rx_read this does
		// not set frame valid.
		if (e & RX_LAST)
			return;
	}
}

void mc6854_start(running_device *device)
{
	mc6854_t *c = get_token(device);
	c->device = device;
	if (const mc6854_interface *intf = chip_config<mc6854_interface>(device))
	{
		c->out_frame = intf->out_frame;
		devcb_resolve_write_line(&c->out_irq, &intf->out_irq_func, device);
	}
	const char *module = "mc6854";
	CHIP_SAVE(device, module, 0, c->cr1);
	CHIP_SAVE(device, module, 0, c->cr2);
	CHIP_SAVE(device, module, 0, c->cr3);
	CHIP_SAVE(device, module, 0, c->cr4);
	CHIP_SAVE(device, module, 0, c->cts);
	CHIP_SAVE(device, module, 0, c->dcd);
	CHIP_SAVE(device, module, 0, c->irq);
	CHIP_SAVE(device, module, 0, c->tx_done);
	CHIP_SAVE(device, module, 0, c->fv);
	CHIP_SAVE(device, module, 0, c->ovrn);
	CHIP_SAVE(device, module, 0, c->tx_length);
	CHIP_SAVE(device, module, 0, c->tx);
	CHIP_SAVE(device, module, 0, c->rx_head);
	CHIP_SAVE(device, module, 0, c->rx_count);
	CHIP_SAVE(device, module, 0, c->rx);
	// the frame's length and the receive FIFO's head and count index their buffers
	running_machine *machine = device->machine;
	state_require_range(machine, c->tx_length, 0, MC6854_MAX_FRAME, "the mc6854's transmit frame length");
	state_require_index(machine, c->rx_head, RX_SIZE, "the mc6854's receive FIFO head");
	state_require_range(machine, c->rx_count, 0, RX_SIZE, "the mc6854's receive FIFO count");
}

// Leaves both sections in reset, so frames are refused until the program clears those CR1 bits.
// The CTS and DCD levels are kept, as they belong to the outside lines.
void mc6854_reset(running_device *device)
{
	mc6854_t *c = get_token(device);
	c->cr1 = CR1_RXRS | CR1_TXRS;
	c->cr2 = c->cr3 = c->cr4 = 0;
	c->tx_length = 0;
	c->tx_done = 0;
	rx_clear(c);
	update_irq(c);
}

} // namespace

uint8_t mc6854_r(running_device *device, uint32_t offset)
{
	mc6854_t *c = get_token(device);
	uint8_t data;
	switch (offset & 3)
	{
		case 0: data = uint8_t(sr1_flags(c) | (c->irq ? SR1_IRQ : 0)); break;
		case 1: data = sr2(c); break;
		// Offsets 2 and 3 both take a byte from the FIFO. That can change the status, so the
		// interrupt is recomputed after the read.
		default: data = rx_read(c); break;
	}
	update_irq(c);
	return data;
}

void mc6854_w(running_device *device, uint32_t offset, uint8_t data)
{
	mc6854_t *c = get_token(device);
	switch (offset & 3)
	{
		case 0:
			// Discontinue is a one-time command, so it is acted on from data and not stored. An Rx
			// reset in the same write overrides it, having emptied the whole FIFO.
			c->cr1 = uint8_t(data & ~CR1_RDISC);
			if (tx_reset(c))
			{
				c->tx_length = 0;
				c->tx_done = 0;
			}
			if (rx_reset(c))
				rx_clear(c);
			else if (data & CR1_RDISC)
				rx_discard_frame(c);
			break;
		case 1:
			if (c->cr1 & CR1_AC)
			{
				c->cr3 = data;
				break;
			}
			// The three command bits act once and are not kept.
			c->cr2 = uint8_t(data & ~(CR2_TLD | CR2_CLRRX | CR2_CLRTX));
			if (data & CR2_CLRRX)
				c->fv = c->ovrn = 0;
			// Clearing comes before sending: 0x50 drops the old frame-complete state and then
			// sends the queued bytes, whose own completion stays visible.
			if (data & CR2_CLRTX)
				c->tx_done = 0;
			if ((data & CR2_TLD) && !tx_reset(c))
				end_frame(c);
			break;
		case 2: tx_byte(c, data, false); break;
		default:
			// CR1 bit 0 must be clear for a write here to end a frame; otherwise it goes to CR4
			// and the queued bytes wait.
			if (c->cr1 & CR1_AC)
				c->cr4 = data;
			else
				tx_byte(c, data, true);
			break;
	}
	update_irq(c);
}

void mc6854_set_cts(running_device *device, int level)
{
	mc6854_t *c = get_token(device);
	// Followed as a level and not latched: high sets the SR1 bit and withdraws TDRA, and low
	// undoes both.
	c->cts = level ? 1 : 0;
	update_irq(c);
}

void mc6854_set_dcd(running_device *device, int level)
{
	mc6854_t *c = get_token(device);
	// While high this also raises the SR2 request in SR1, and so the interrupt if Rx interrupts
	// are enabled.
	c->dcd = level ? 1 : 0;
	update_irq(c);
}

void mc6854_receive_frame(running_device *device, const uint8_t *data, int length)
{
	mc6854_t *c = get_token(device);
	if (rx_reset(c) || length <= 0)
		return;
	for (int i = 0; i < length; i++)
	{
		if (c->rx_count == RX_SIZE)
		{
			c->ovrn = 1;
			break;
		}
		uint16_t e = data[i];
		// A one-byte frame takes both marks: 0x41 is queued as 0x341.
		if (i == 0)
			e |= RX_FIRST;
		if (i == length - 1)
			e |= RX_LAST;
		// The slot wraps round the end of the buffer: head 4094 with 3 entries queued writes to
		// 4097 % 4096 = 1.
		c->rx[(c->rx_head + c->rx_count) % RX_SIZE] = e;
		c->rx_count++;
	}
	update_irq(c);
}

void mc6854_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(mc6854_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(mc6854_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(mc6854_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Motorola MC6854 ADLC"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MC6854"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/mc6854.cpp"); break;
	}
}
