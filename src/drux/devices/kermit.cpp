// kermit.cpp - the Kermit serial transfer device.
#include "kermit.h"

#include "drux/image.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstdio>
#include <cstring>

namespace {

// Runs the host's side of a transfer in either direction, driven by bytes coming in, bytes taken
// by the machine and a ten-second timer. kermit_receive_byte gathers a packet in pin, checks it
// and hands it to kermit_packet, which stores file data and replies, or passes Y and N on to
// kermit_acknowledgement, which picks the next packet to send. Outgoing packets are completed in
// pout by kermit_finish_packet, leave byte by byte and stay there for kermit_resend. The state and
// seq fields tie these steps together, and kermit_reset returns everything to idle with the file
// at its start.
enum : uint8_t { SOH = 0x01 };

enum : uint8_t
{
	KERMIT_IDLE      = 0,
	KERMIT_FINISHED  = 1,   // resets once the packet being sent has gone out
	KERMIT_RECEIVING = 2,
	KERMIT_SENDING   = 3,
	KERMIT_EOF_SENT  = 4,
	KERMIT_BREAK_SENT = 5
};

struct kermit_state
{
	uint8_t  pin[1024];    // packet being received
	uint8_t  pout[1024];   // packet being sent, kept for resending
	uint32_t seq;          // used modulo 64
	uint16_t posin;
	uint16_t posout;
	uint16_t nbout;        // 0: nothing to send
	uint8_t  state;
	uint8_t  retries;
	uint8_t  maxl;
	uint8_t  npad;
	uint8_t  padc;
	uint8_t  eol;
	uint8_t  qctl;
	emu_timer *           resend;
	running_device *      image;
	running_machine *     machine;
	const kermit_config * conf;
};

kermit_state *get_token(running_device *device)
{
	return static_cast<kermit_state *>(device->token);
}

// Bit 7 is ignored, so 0x8D counts as a control character just as 0x0D does.
bool is_ctrl(uint8_t c)
{
	return (c & 0x7F) < 0x20 || (c & 0x7F) == 0x7F;
}

// Makes a small number printable: 3 becomes 35, '#'. A value out of range is logged but still
// converted.
uint8_t tochar(int x)
{
	if (x < 0 || x > 94)
		logerror("kermit: tochar: %i not in the range 0-94\n", x);
	return uint8_t(x + 32);
}

uint8_t unchar(uint8_t c)
{
	if (c < 32 || c > 126)
		logerror("kermit: unchar: %i not in the range 32-126\n", c);
	return uint8_t(c - 32);
}

// Its own inverse, used for both quoting and unquoting: 0x0D becomes 0x4D, 'M', and 'M' becomes
// 0x0D again.
uint8_t ctl(uint8_t c)
{
	return c ^ 0x40;
}

// Single-character block check over the n bytes from LEN on.
uint8_t kermit_checksum(const uint8_t *p, int n)
{
	uint8_t s = 0;
	for (int i = 0; i < n; i++)
		s = uint8_t(s + p[i]);
	// Folds the top two bits of the sum into the low six. For a NAK of packet 0 the bytes 35, 32
	// and 78 add up to 145; 145 + 2 = 147, its low six bits are 19, and the check is 51, '3'.
	return tochar((s + (s >> 6)) & 0x3F);
}

void kermit_send(kermit_state *k, uint8_t data)
{
	if (k->conf != nullptr && k->conf->send != nullptr)
		k->conf->send(k->machine, data);
}

void kermit_reset(kermit_state *k)
{
	k->maxl = 80;
	k->npad = 0;
	k->padc = 0;
	k->eol = 15;
	k->qctl = '#';
	k->retries = 5;
	k->posin = 0;
	k->posout = 0;
	k->nbout = 0;
	k->state = KERMIT_IDLE;
	k->seq = 0;
	// A new transfer reads or writes the file from its beginning. The image is null while nothing
	// is mounted.
	if (k->image != nullptr)
		image_file_seek(k->image, 0, SEEK_SET);
	if (k->resend != nullptr)
		timer_set_enabled(k->resend, 0);
}

void kermit_send_packet(kermit_state *k)
{
	// Runs before padding and terminator are added, since those may well be control characters. It
	// only logs.
	for (int i = 1; i < k->nbout; i++)
		if (is_ctrl(k->pout[i]))
			logerror("send: not char %i at pos %i\n", k->pout[i], i);
	if (k->nbout == 0)
		return;
	// The padding goes in front of SOH and becomes part of the stored packet, so a resend repeats
	// it. With npad 2, a 5-byte packet grows to 7 bytes, and to 8 with the terminator.
	if (k->npad > 0)
	{
		std::memmove(k->pout + k->npad, k->pout, k->nbout);
		std::memset(k->pout, k->padc, k->npad);
		k->nbout += k->npad;
	}
	k->pout[k->nbout++] = k->eol;
	// Byte 0 goes out at the end of this method; kermit_byte_transmitted sends the rest starting
	// at posout.
	k->posout = 1;
	k->retries = 5;
	timer_arm(k->resend, attotime_make(10, 0), 0, attotime_make(10, 0));
	kermit_send(k, k->pout[0]);
}

void kermit_resend(kermit_state *k)
{
	if (k->nbout == 0 || k->conf == nullptr || k->conf->send == nullptr)
		return;
	// A packet is repeated at most five times. The next call after that abandons the transfer
	// through kermit_reset; only a new packet refills the count.
	if (k->retries > 0)
	{
		k->posout = 1;
		k->retries--;
		kermit_send(k, k->pout[0]);
	}
	else
		kermit_reset(k);
}

TIMER_CALLBACK(kermit_resend_cb)
{
	kermit_state *k = static_cast<kermit_state *>(ptr);
	// A packet that is still going out is left alone; the timer repeats only one that was sent in
	// full.
	if (k->posout >= k->nbout)
		kermit_resend(k);
}

// Ends a packet whose data (from pout[4]) holds len bytes.
void kermit_finish_packet(kermit_state *k, uint8_t type, int len)
{
	k->pout[0] = SOH;
	// LEN counts everything after itself: sequence, type, data and check. With no data it is 3,
	// sent as '#', and the packet has 5 bytes before padding and terminator.
	k->pout[1] = tochar(len + 3);
	k->pout[2] = tochar(k->seq & 0x3F);
	k->pout[3] = type;
	k->pout[4 + len] = kermit_checksum(k->pout + 1, len + 3);
	k->nbout = uint16_t(len + 5);
	kermit_send_packet(k);
}

void kermit_send_simple_packet(kermit_state *k, uint8_t type)
{
	kermit_finish_packet(k, type, 0);
}

void kermit_send_string_packet(kermit_state *k, uint8_t type, const char *text)
{
	int len = 0;
	if (k->maxl > 5 && text != nullptr)
		for (; *text != 0 && len < k->maxl - 5; text++)
		{
			const uint8_t c = uint8_t(*text);
			// Spaces, underscores and anything outside printable ASCII are dropped, so "NO IMAGE"
			// goes out as "NOIMAGE".
			if (c >= 32 && c <= 126 && c != ' ' && c != '_')
				k->pout[4 + len++] = c;
		}
	kermit_finish_packet(k, type, len);
}

// The same fields serve both directions. As a reply to 'S' this therefore returns the values just
// taken from the machine, apart from the capped maxl.
void kermit_send_parameters(kermit_state *k, uint8_t type)
{
	k->seq = 0;
	uint8_t *p = k->pout + 4;
	p[0] = tochar(k->maxl);
	p[1] = '!';   // time-out 1 s
	p[2] = tochar(k->npad);
	p[3] = ctl(k->padc);
	p[4] = tochar(k->eol);
	p[5] = k->qctl;
	p[6] = 'N';   // no 8-bit quoting
	p[7] = '1';   // check type 1
	p[8] = ' ';   // no repeat prefix
	p[9] = ' ';   // no capabilities
	kermit_finish_packet(k, type, 10);
}

void kermit_get_parameters(kermit_state *k)
{
	// LEN also covers sequence, type and check, so data byte pin[i] exists only when n >= i.
	// Parameters left out keep their present values.
	const int n = unchar(k->pin[1]);
	if (n > 3)
		k->maxl = unchar(k->pin[4]);
	if (n > 5)
		k->npad = unchar(k->pin[6]);
	if (n > 6)
		k->padc = ctl(k->pin[7]);
	if (n > 7)
		k->eol = unchar(k->pin[8]);
	if (n > 8)
		k->qctl = k->pin[9];
}

bool kermit_image_at_end(kermit_state *k)
{
	return image_file_tell(k->image) >= image_file_length(k->image);
}

void kermit_send_data_packet(kermit_state *k)
{
	int len = 0;
	if (k->maxl > 4)
	{
		uint8_t *d = k->pout + 4;
		uint8_t c;
		// A quoted pair may start in the last free position without overrunning the limit. With
		// maxl 80 the last start is at len 75, which ends at 77 and gives a LEN of 80.
		while (len < k->maxl - 4 && image_file_read(k->image, &c, 1) == 1)
		{
			if (is_ctrl(c))
			{
				// 0x0D goes out as "#M" when qctl is '#'. Both bytes are added in one pass, so a
				// pair is never split between packets.
				d[len++] = k->qctl;
				d[len++] = ctl(c);
			}
			else if ((c & 0x7F) == k->qctl)
			{
				d[len++] = k->qctl;
				d[len++] = c;
			}
			else
				d[len++] = c;
		}
	}
	kermit_finish_packet(k, 'D', len);
}

void kermit_write_data(kermit_state *k)
{
	// LEN is also the index of the last data byte; the check follows it.
	const int last = unchar(k->pin[1]);
	for (int j = 4; j <= last; j++)
	{
		uint8_t c = k->pin[j];
		if (c == k->qctl)
		{
			c = k->pin[++j];
			// Only a character that decodes to a control is changed: "#M" gives 0x0D, while "##"
			// stays '#' because 0x63 is no control.
			if (is_ctrl(ctl(c)))
				c = ctl(c);
		}
		image_file_write(k->image, &c, 1);
	}
}

void kermit_acknowledgement(kermit_state *k, uint8_t type, int n)
{
	// A waiting receiver asks for packet 0, and this starts the sending. The state stays idle
	// until the parameters have been acknowledged.
	if (type == 'N' && n == 0 && k->state == KERMIT_IDLE)
	{
		kermit_send_parameters(k, 'S');
		return;
	}
	// A NAK for the following packet means that the current one arrived. With seq 4, both Y 4 and
	// N 5 move on, N 4 repeats the packet, and any other number resets the transfer.
	const bool accepted = (type == 'Y' && n == int(k->seq & 0x3F)) || (type == 'N' && n == int((k->seq + 1) & 0x3F));
	if (!accepted)
	{
		if (type == 'N' && n == int(k->seq & 0x3F))
			kermit_resend(k);
		else
			kermit_reset(k);
		return;
	}
	// Must come before the next packet is built, as kermit_finish_packet stamps it with seq.
	k->seq++;
	switch (k->state)
	{
		case KERMIT_IDLE:
			kermit_get_parameters(k);
			kermit_send_string_packet(k, 'F', image_basename(k->image));
			k->state = KERMIT_SENDING;
			break;
		case KERMIT_SENDING:
			if (kermit_image_at_end(k))
			{
				kermit_send_simple_packet(k, 'Z');
				k->state = KERMIT_EOF_SENT;
			}
			else
				kermit_send_data_packet(k);
			break;
		case KERMIT_EOF_SENT:
			kermit_send_simple_packet(k, 'B');
			k->state = KERMIT_BREAK_SENT;
			break;
		case KERMIT_BREAK_SENT:
			kermit_reset(k);
			// Set after the reset, which would leave the state idle. A further NAK for packet 0
			// then reaches kermit_resend with nothing to send, so the file isn't offered again.
			k->state = KERMIT_FINISHED;
			break;
		default:
			break;
	}
}

void kermit_packet(kermit_state *k)
{
	const int n = unchar(k->pin[2]);
	const uint8_t type = k->pin[3];
	switch (type)
	{
		case 'S':
			kermit_get_parameters(k);
			if (k->maxl > 79)
				k->maxl = 80;
			kermit_send_parameters(k, 'Y');
			k->state = KERMIT_RECEIVING;
			break;
		case 'F':
			k->seq = n;
			kermit_send_simple_packet(k, 'Y');
			break;
		case 'D':
		case 'Z':
			// With seq 5, packet 6 is taken. Packet 5 again means its reply was lost, so it is
			// acknowledged without being written twice. Any other number is answered with a NAK
			// for 6.
			if (n == int((k->seq + 1) & 0x3F))
			{
				if (type == 'D')
					kermit_write_data(k);
				k->seq = n;
				kermit_send_simple_packet(k, 'Y');
			}
			else if (n == int(k->seq & 0x3F))
				kermit_send_simple_packet(k, 'Y');
			else
			{
				const uint32_t seq = k->seq;
				// Raised only to number the NAK; seq goes back to the last packet accepted.
				k->seq = seq + 1;
				kermit_send_simple_packet(k, 'N');
				k->seq = seq;
			}
			break;
		case 'B':
			k->seq = n;
			kermit_send_simple_packet(k, 'Y');
			// The acknowledgement is still going out, so the reset waits for
			// kermit_byte_transmitted to finish it.
			k->state = KERMIT_FINISHED;
			break;
		case 'E':
			k->seq = n;
			kermit_reset(k);
			break;
		case 'N':
		case 'Y':
			kermit_acknowledgement(k, type, n);
			break;
		default:
			break;
	}
}

void kermit_start(running_device *device)
{
	kermit_state *k = get_token(device);
	// The image and the timer are set before kermit_reset, which tests both.
	k->image = nullptr;
	k->conf = static_cast<const kermit_config *>(device->baseconfig->static_config);
	k->machine = device->machine;
	k->resend = timer_alloc(device->machine, kermit_resend_cb, k, __FILE__, __LINE__, "kermit_resend_cb");
	kermit_reset(k);
}

void kermit_device_reset(running_device *device)
{
	kermit_reset(get_token(device));
}

int kermit_load(running_device *device)
{
	kermit_state *k = get_token(device);
	k->image = device;
	kermit_reset(k);
	return 0;
}

int kermit_create(running_device *device, int, option_resolution *)
{
	return kermit_load(device);
}

void kermit_unload(running_device *device)
{
	kermit_state *k = get_token(device);
	// Cleared first so that the reset doesn't seek in an image that is being unmounted.
	k->image = nullptr;
	kermit_reset(k);
}

} // anonymous namespace

void kermit_receive_byte(running_device *device, uint8_t data)
{
	kermit_state *k = get_token(device);
	if (data == SOH && k->posin <= 1)
	{
		k->pin[0] = SOH;
		k->posin = 1;
		return;
	}
	// Bytes between packets, such as terminators and padding, are dropped here.
	if (k->posin == 0)
		return;
	if (k->posin > 1023)
	{
		k->posin = 0;
		kermit_send_simple_packet(k, 'N');
		return;
	}
	if (is_ctrl(data))
		logerror("received: not char %i at pos %i\n", data, k->posin);
	k->pin[k->posin++] = data;
	// Judging starts with the sixth byte, so a packet without data, 5 bytes long, is handled when
	// the byte after it arrives.
	if (k->posin <= 5)
		return;

	const uint8_t lenc = k->pin[1];
	if (lenc < 32 || lenc > 126 || lenc - 32 <= 2 || lenc - 32 > k->maxl)
	{
		kermit_resend(k);
		return;
	}
	const int len = lenc - 32;
	// The whole packet is SOH, LEN and the len bytes that follow, with the check at pin[len + 1].
	if (k->posin < len + 2)
		return;
	// Cleared before the packet is handled, so the next SOH starts a new one whatever the outcome.
	k->posin = 0;
	const uint8_t seqc = k->pin[2];
	if (k->pin[0] != SOH || seqc < 32 || seqc > 126 || k->pin[len + 1] != kermit_checksum(k->pin + 1, len))
	{
		kermit_resend(k);
		return;
	}
	if (k->image == nullptr)
	{
		kermit_send_string_packet(k, 'E', "NO IMAGE");
		return;
	}
	kermit_packet(k);
}

void kermit_byte_transmitted(running_device *device)
{
	kermit_state *k = get_token(device);
	// One byte goes out per call. After the last one nbout stays set, which keeps the packet ready
	// for a resend.
	if (k->posout < k->nbout)
		kermit_send(k, k->pout[k->posout++]);
	else if (k->state == KERMIT_FINISHED && k->nbout > 0)
		kermit_reset(k);
}

void kermit_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(kermit_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = IO_SERIAL; break;
		case IMAGE_INFO_READABLE:             info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:            info->i = 1; break;
		case IMAGE_INFO_CREATABLE:            info->i = 1; break;

		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(kermit_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(kermit_device_reset); break;
		case IMAGE_INFO_LOAD:                 info->f = reinterpret_cast<genf>(kermit_load); break;
		case IMAGE_INFO_CREATE:               info->f = reinterpret_cast<genf>(kermit_create); break;
		case IMAGE_INFO_UNLOAD:               info->f = reinterpret_cast<genf>(kermit_unload); break;

		case DEVICE_INFO_NAME:                std::strcpy(info->s, "kermit"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "serial protocol"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/kermit.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:      std::strcpy(info->s, ""); break;
		case IMAGE_INFO_INSTANCE_NAME:        std::strcpy(info->s, "kermit"); break;
		case IMAGE_INFO_BRIEF_INSTANCE_NAME:  std::strcpy(info->s, "k"); break;
	}
}
