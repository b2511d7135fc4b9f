// ti85_ser.cpp - the TI-85/TI-86 link device and its files.
#include "ti85_ser.h"

#include "drux/image.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/machine.h"

#include <cstdio>
#include <cstring>

namespace {

// These eleven bytes open a file of the calculator. ti85_file_to_send_list compares all of them,
// and ti85_file_frame writes SIG85 into the files made here.
const uint8_t SIG85[11] = { '*', '*', 'T', 'I', '8', '5', '*', '*', 0x1a, 0x0c, 0x00 };
const uint8_t SIG86[11] = { '*', '*', 'T', 'I', '8', '6', '*', '*', 0x1a, 0x0a, 0x00 };

// Words are low byte first, both in files and in packets: 0x34 0x12 reads as 0x1234. The caller
// must have checked that both bytes exist.
uint16_t word_at(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }

void put_word(std::vector<uint8_t> *v, uint16_t w)
{
	v->push_back(uint8_t(w));
	v->push_back(uint8_t(w >> 8));
}

// Overwrites two bytes in place, where put_word appends; ti85_file_seal needs this to fill fields
// that already exist.
void set_word(uint8_t *p, uint16_t w)
{
	p[0] = uint8_t(w);
	p[1] = uint8_t(w >> 8);
}

// Acknowledges and other commands without data are four bytes, which is why the step functions
// wait for a reply with a count of 32 bits.
ti85_bits short_packet(uint8_t id, uint8_t command) { return ti85_packet_bits({ id, command, 0, 0 }); }

// Builds id, 0x15, length, data and sum, so a packet is length + 6 bytes. The sum covers the data
// and not the four bytes before it. step_receive counts on the same size when it reads data
// packets.
ti85_bits data_packet(uint8_t id, const uint8_t *data, uint16_t length)
{
	std::vector<uint8_t> p = { id, 0x15 };
	put_word(&p, length);
	p.insert(p.end(), data, data + length);
	put_word(&p, ti85_sum(data, length));
	return ti85_packet_bits(p);
}

// The mode picks the step function, and a state number has meaning only together with it: state 6
// sends an acknowledge before the data when sending, but the closing one after a screen dump.
// State 0 is idle in every mode.
enum { MODE_SEND_VARS = 1, MODE_SEND_BACKUP, MODE_RECV_BACKUP, MODE_RECV_VARS, MODE_SCREEN };

// The device token holds a pointer to this struct. The two sides use opposite polarity: calc_red
// and calc_white are 1 while the calculator pulls a wire, red and white are 0 while the device
// pulls one.
struct link_state
{
	running_device *device;
	bool ti86;
	int state, mode;
	uint8_t calc_red, calc_white;   // 1: the calculator pulls the wire
	uint8_t red, white;             // the device's drives: 1 released
	std::vector<uint8_t> bytes;     // the packet in flight
	uint32_t send_pos, recv_pos;
	ti85_send_list list;
	size_t item;
	uint8_t last_code;
	ti85_bits queued[2];            // packets composed while receiving
	// receive work
	uint16_t var_length, var_data_length;
	uint8_t var_type, name_length, name[256];
	std::vector<uint8_t> image;
	uint16_t parts[3];
	int part;
	int counters[3];                // group, backup and screen files
	bool detached;                  // unloaded while sending: the list goes at the end
	const input_port_config *serial_port, *dump_port;
};

link_state *get_link(running_device *device) { return *static_cast<link_state **>(device->token); }

void release(link_state *s) { s->red = s->white = 1; }

// Returns to idle from any mode. A list that is still mounted is kept, so that a reset can send it
// again; a list whose image was unloaded during the transfer is dropped here, because link_unload
// had to leave it in use.
void end_transfer(link_state *s)
{
	if (s->detached)
	{
		s->list = ti85_send_list();
		s->detached = false;
	}
	s->item = 0;
	s->bytes.clear();
	s->image.clear();
	s->state = 0;
}

// One step of sending the bits; true when they are all through.
bool send_bits(link_state *s, const ti85_bits &bits)
{
	// After the last bit both sides must let go of the wires before the packet counts as sent.
	// send_pos goes back to 0 here, so the next packet starts clean without help from the caller.
	if (s->send_pos >= bits.size())
	{
		release(s);
		if (!s->calc_red && !s->calc_white)
		{
			s->send_pos = 0;
			return true;
		}
		return false;
	}
	// A new bit starts only with all drives released. A 1 pulls white and a 0 pulls red.
	if (s->red && s->white && !s->calc_red && !s->calc_white)
	{
		if (bits[s->send_pos])
		{
			s->white = 0;
			s->red = 1;
		}
		else
		{
			s->red = 0;
			s->white = 1;
		}
	}
	else if (s->calc_red == s->red && s->calc_white == s->white)
	{
		release(s);
		s->send_pos++;
	}
	return false;
}

// One step of receiving count bits into the packet from byte offset on;
// true when they are all in.
bool receive_bits(link_state *s, uint32_t count, uint32_t offset)
{
	// The packet is complete one step after its last bit, once the calculator has released both
	// wires. recv_pos is then cleared for the next call, so a packet can be read in pieces by
	// raising offset.
	if (s->recv_pos >= count)
	{
		if (!s->calc_red && !s->calc_white)
		{
			release(s);
			s->recv_pos = 0;
			return true;
		}
		return false;
	}
	// Exactly one wire pulled is a new bit: white for 1, red for 0. Bits fill each byte from the
	// lowest up: with offset 4 and recv_pos 10 the bit goes to byte 5 under mask 0x04.
	if (s->red && s->white && (s->calc_red ^ s->calc_white))
	{
		const uint32_t at = offset + s->recv_pos / 8;
		if (s->bytes.size() <= at)
			s->bytes.resize(at + 1, 0);
		const uint8_t mask = uint8_t(1 << (s->recv_pos & 7));
		if (s->calc_white)
			s->bytes[at] |= mask;
		else
			s->bytes[at] &= uint8_t(~mask);
		// Copying the values pulls the opposite wire because of the polarities: calc_red = 0,
		// calc_white = 1 gives red = 0, white = 1. The bit is counted only when the calculator has
		// let go again, so repeated steps during one bit do no harm.
		s->red = s->calc_red;
		s->white = s->calc_white;
	}
	else if ((!s->red || !s->white) && !s->calc_red && !s->calc_white)
	{
		release(s);
		s->recv_pos++;
	}
	return false;
}

// The calculator gets the acknowledge (0x56) first and the go-ahead for its data (0x09) second;
// states 14 and 15 of step_receive send them in that order.
void queue_ack_and_cts(link_state *s)
{
	s->queued[0] = short_packet(0x05, 0x56);
	s->queued[1] = short_packet(0x05, 0x09);
}

// Writes a received file under the next name of its kind; a file that
// cannot be created is logged and dropped.
void write_file(link_state *s, int kind, const std::vector<uint8_t> &file)
{
	static const char *const ext[3] = { "85g", "85b", "85i" };
	char name[32];
	// Each kind has its own count, so the first group is 00000000.85g. The count moves on only
	// after a successful commit, and a failed file leaves its number to the next one.
	std::snprintf(name, sizeof(name), "%08d.%s", s->counters[kind], ext[kind]);
	voxa_file *f = nullptr;
	if (voxa_file_open(nullptr, name, FOPEN_READ | FOPEN_WRITE | FOPEN_CREATE | FOPEN_REPLACE, &f) != FILERR_NONE)
	{
		logerror("ti85serial: cannot create %s\n", name);
		return;
	}
	voxa_file_write(f, file.data(), uint32_t(file.size()));
	if (voxa_file_commit(f) != FILERR_NONE)
	{
		logerror("ti85serial: cannot write %s\n", name);
		return;
	}
	s->counters[kind]++;
}

// For each variable: header (1), the calculator's acknowledge (2), its answer (3), our acknowledge
// (6), the data (7) and a last acknowledge (8). After the last item the end packet goes out (9)
// and its reply closes the transfer (10). Each state stays until its packet is through, so one
// call moves at most one wire step.
void step_send_vars(link_state *s)
{
	const size_t count = s->list.items.size();
	switch (s->state)
	{
		case 1:
			if (send_bits(s, s->list.items[s->item].header))
			{
				logerror("Header sent\n");
				s->state = 2;
			}
			break;
		case 2:
			if (receive_bits(s, 32, 0))
			{
				logerror("OK received\n");
				s->state = 3;
			}
			break;
		case 3:
			if (receive_bits(s, 32, 0))
			{
				// 0x09 asks for the data and 0x36 is a refusal whose reason byte follows. With
				// another command the state stays at 3 and the next four bytes are examined.
				if (s->bytes[1] == 0x09)
				{
					logerror("Continue received\n");
					// Clears the mark of an earlier skipped variable; otherwise state 6 would
					// leave out this one's data too.
					s->last_code = 0;
					s->state = 6;
				}
				else if (s->bytes[1] == 0x36)
					s->state = 4;
			}
			break;
		case 4:
			if (receive_bits(s, 8, 4))
			{
				const uint8_t code = s->bytes[4];
				if (code == 1 || code == 2)
					s->state = 5;
				else if (code == 3)
					end_transfer(s);
			}
			break;
		case 5:
			// The bytes from offset 5 on finish the refusal, while bytes[4] still holds the code
			// read in state 4. Code 1 ends the whole transfer and code 2 skips this variable.
			if (receive_bits(s, 16, 5))
			{
				if (s->bytes[4] == 1)
					end_transfer(s);
				else if (s->bytes[4] == 2)
				{
					s->item++;
					s->last_code = 2;
					s->state = 6;
				}
			}
			break;
		case 6:
			// Skipping the last variable has already moved item to count, so item 0 supplies the
			// acknowledge; the packet is the same for each item.
			if (send_bits(s, s->list.items[s->item < count ? s->item : 0].ack))
			{
				if (s->last_code == 2)
					s->state = s->item < count ? 1 : 9;
				else
					s->state = 7;
			}
			break;
		case 7:
			if (send_bits(s, s->list.items[s->item].data))
				s->state = 8;
			break;
		case 8:
			if (receive_bits(s, 32, 0))
			{
				s->item++;
				s->state = s->item < count ? 1 : 9;
			}
			break;
		case 9:
			if (send_bits(s, s->list.end))
			{
				logerror("End sent\n");
				s->item = 0;
				s->state = 10;
			}
			break;
		case 10:
			if (receive_bits(s, 32, 0))
			{
				logerror("OK received\n");
				end_transfer(s);
			}
			break;
	}
}

// A backup has one header but three data parts. After the header exchange the part loop runs
// between states 7 and 8, without a new header or go-ahead for each part, and the transfer ends as
// soon as the end packet is out.
void step_send_backup(link_state *s)
{
	const size_t count = s->list.items.size();
	switch (s->state)
	{
		case 1:
			if (send_bits(s, s->list.items[0].header))
				s->state = 2;
			break;
		case 2:
			if (receive_bits(s, 32, 0))
				s->state = 3;
			break;
		case 3:
			if (receive_bits(s, 32, 0))
			{
				if (s->bytes[1] == 0x09)
					s->state = 6;
				else if (s->bytes[1] == 0x36)
					s->state = 4;
			}
			break;
		// Any refusal ends a backup: its last three bytes are read to clear the wires, and the
		// code in them is not looked at.
		case 4:
			if (receive_bits(s, 24, 4))
				end_transfer(s);
			break;
		case 6:
			if (send_bits(s, s->list.items[s->item].ack))
				s->state = 7;
			break;
		case 7:
			if (send_bits(s, s->list.items[s->item].data))
				s->state = 8;
			break;
		case 8:
			if (receive_bits(s, 32, 0))
			{
				s->item++;
				s->state = s->item < count ? 7 : 9;
			}
			break;
		case 9:
			if (send_bits(s, s->list.end))
				end_transfer(s);
			break;
	}
}

// Three ways lead in from step_idle: state 12 for variables and 13 for a backup, both with the
// first seven header bytes in the packet buffer, and 21 for a screen dump. They share the
// acknowledge and data states 14 to 18 and branch on the mode there.
void step_receive(link_state *s)
{
	switch (s->state)
	{
		// State 19 has already read bytes 0-3 of this header to learn its command, so reading goes
		// on at byte 4.
		case 11:   // bytes 4-6 of the next variable's header
			if (receive_bits(s, 24, 4))
				s->state = 12;
			break;
		case 12:
			s->var_length = word_at(&s->bytes[2]);
			s->var_data_length = word_at(&s->bytes[4]);
			s->var_type = s->bytes[6];
			// The length counts two length bytes, the type, the name length and the name, so 4 is
			// the least. The subtractions in state 13 rely on this.
			if (s->var_length < 4)
			{
				end_transfer(s);
				break;
			}
			s->state = 13;
			break;
		case 13:
			if (s->mode == MODE_RECV_BACKUP)
			{
				if (receive_bits(s, 64, 7))
				{
					// The sizes of the three parts lie on both sides of the type byte at 6, hence
					// offsets 4, 7 and 9.
					s->parts[0] = word_at(&s->bytes[4]);
					s->parts[1] = word_at(&s->bytes[7]);
					s->parts[2] = word_at(&s->bytes[9]);
					s->image = ti85_file_frame();
					// Packet bytes 2-12, the length word and the nine bytes it counts, have the
					// same layout as file bytes 55-65. The parts follow from file byte 66.
					s->image.insert(s->image.begin() + 55, s->bytes.begin() + 2, s->bytes.begin() + 13);
					s->part = 0;
					queue_ack_and_cts(s);
					s->state = 14;
				}
			}
			else if (receive_bits(s, uint32_t(s->var_length - 1) * 8, 7))
			{
				// The name is cut to what the packet's length leaves room for, so a larger name
				// length byte cannot make the copy run past the received bytes.
				s->name_length = uint8_t(s->var_length - 4 < s->bytes[7] ? s->var_length - 4 : s->bytes[7]);
				std::memcpy(s->name, &s->bytes[8], s->name_length);
				queue_ack_and_cts(s);
				s->state = 14;
			}
			break;
		case 14:
			if (send_bits(s, s->queued[0]))
				s->state = 15;
			break;
		case 15:
			if (send_bits(s, s->queued[1]))
				s->state = 16;
			break;
		case 16:
			if (receive_bits(s, 32, 0))
				s->state = 17;
			break;
		case 17:
			if (s->mode == MODE_SCREEN)
			{
				// Four bytes of packet head, 1024 of screen and two of checksum.
				if (receive_bits(s, 1030 * 8, 0))
				{
					write_file(s, 2, ti85_screen_file(&s->bytes[4]));
					s->queued[0] = short_packet(0x05, 0x56);
					s->state = 6;
				}
			}
			else if (s->mode == MODE_RECV_BACKUP)
			{
				if (receive_bits(s, (uint32_t(s->parts[s->part]) + 6) * 8, 0))
				{
					// Copies the length word together with the data, since a part in the file
					// starts with its length. The place is just before the two reserved checksum
					// bytes.
					s->image.insert(s->image.end() - 2, s->bytes.begin() + 2, s->bytes.begin() + 4 + s->parts[s->part]);
					s->queued[0] = short_packet(0x05, 0x56);
					s->state = 18;
				}
			}
			else if (receive_bits(s, (uint32_t(s->var_data_length) + 6) * 8, 0))
			{
				s->queued[0] = short_packet(0x05, 0x56);
				s->state = 18;
			}
			break;
		case 18:
			if (send_bits(s, s->queued[0]))
			{
				if (s->mode == MODE_RECV_BACKUP)
				{
					// The next part comes without another header, so reading resumes at 17. Length
					// and checksum are written once, after the third part.
					if (++s->part == 3)
					{
						ti85_file_seal(&s->image);
						write_file(s, 1, s->image);
						end_transfer(s);
					}
					else
						s->state = 17;
				}
				else
				{
					// keep the data before the next packet overwrites it
					s->image.empty() ? (void)(s->image = ti85_file_frame()) : (void)0;
					ti85_group_append(&s->image, s->var_type, s->name, s->name_length, &s->bytes[4],
					                  s->var_data_length);
					s->state = 19;
				}
			}
			break;
		case 19:
			if (receive_bits(s, 32, 0))
			{
				// Another header (0x06) means a further variable for the same group. Any other
				// command is taken as the end: it is acknowledged and the group written.
				if (s->bytes[1] == 0x06)
					s->state = 11;
				else
				{
					s->queued[0] = short_packet(0x05, 0x56);
					s->state = 20;
				}
			}
			break;
		case 20:
			if (send_bits(s, s->queued[0]))
			{
				write_file(s, 0, s->image);
				end_transfer(s);
			}
			break;
		case 21:
			s->queued[0] = short_packet(0x05, 0x6d);
			s->state = 22;
			break;
		case 22:
			if (send_bits(s, s->queued[0]))
				s->state = 16;
			break;
		case 6:   // the screen's acknowledge
			if (send_bits(s, s->queued[0]))
				end_transfer(s);
			break;
	}
}

// Bit 0 of the SERIAL port turns on listening. While it is off, half-read bytes are dropped and
// bit 0 of DUMP starts a screen request; if it is still set after the dump, another one follows.
void step_idle(link_state *s)
{
	const bool receive = s->serial_port != nullptr && (input_port_read_direct(s->serial_port) & 1);
	if (!receive)
	{
		if (!s->calc_red && !s->calc_white)
		{
			release(s);
			s->recv_pos = 0;
		}
		s->bytes.clear();
		if (s->dump_port != nullptr && (input_port_read_direct(s->dump_port) & 1))
		{
			s->mode = MODE_SCREEN;
			s->state = 21;
		}
		return;
	}
	// Seven bytes reach just past the type byte, enough to tell a backup (0x1d) from a variable. A
	// packet with another beginning is dropped and listening goes on.
	if (!receive_bits(s, 56, 0))
		return;
	if (s->bytes[0] != 0x85 || s->bytes[1] != 0x06)
	{
		s->bytes.clear();
		return;
	}
	s->image.clear();
	if (s->bytes[6] == 0x1d)
	{
		s->mode = MODE_RECV_BACKUP;
		s->state = 13;
	}
	else
	{
		s->mode = MODE_RECV_VARS;
		s->state = 12;
	}
}

void link_start(running_device *device)
{
	link_state *s = new link_state();
	*static_cast<link_state **>(device->token) = s;
	s->device = device;
	// The configured name is the only sign of the model here, so this text must match the one
	// link_get_info gives for DEVICE_INFO_NAME.
	s->ti86 = std::strcmp(device->baseconfig->name(), "TI86 Serial") == 0;
	s->mode = MODE_SEND_VARS;
	s->serial_port = input_port_by_tag(device->machine, "SERIAL");
	s->dump_port = input_port_by_tag(device->machine, "DUMP");
}

void link_reset(running_device *device)
{
	link_state *s = get_link(device);
	s->send_pos = s->recv_pos = 0;
	s->bytes.clear();
	s->image.clear();
	s->red = s->white = 0;
	s->calc_red = s->calc_white = 1;
	s->item = 0;
	s->part = 0;
	// a file mounted before the reset is sent from its start
	s->mode = s->list.backup ? MODE_SEND_BACKUP : MODE_SEND_VARS;
	// State 1 starts sending at the next update. The wires are released first because send_bits
	// begins a bit only when the device pulls neither.
	s->state = s->list.items.empty() ? 0 : 1;
	if (s->state != 0)
		release(s);
}

void link_stop(running_device *device)
{
	delete get_link(device);
	*static_cast<link_state **>(device->token) = nullptr;
}

int link_load(running_device *device)
{
	link_state *s = get_link(device);
	// Replacing the list under a running transfer would leave item and send_pos pointing into
	// another file.
	if (s->state != 0)
	{
		image_set_error(device, IMAGE_ERROR_UNSPECIFIED, "A transfer is running");
		return 1;
	}
	const uint64_t length = image_file_length(device);
	std::string error;
	// A file that is too long gets an empty buffer, so nothing large is allocated before the
	// refusal.
	std::vector<uint8_t> file(length < 0x10000 ? size_t(length) : 0);
	ti85_send_list list;
	if (length >= 0x10000)
		error = "The file is 64 KB or more";
	else if (image_file_read(device, file.data(), uint32_t(length)) != length)
		error = "The file cannot be read";
	else
		ti85_file_to_send_list(file.data(), file.size(), s->ti86 ? 0x06 : 0x05, &list, &error);
	if (!error.empty())
	{
		image_set_error(device, IMAGE_ERROR_INVALIDIMAGE, error.c_str());
		return 1;
	}
	// The file was parsed into a local list, so a refused file does not reach the device state.
	s->list = std::move(list);
	s->mode = s->list.backup ? MODE_SEND_BACKUP : MODE_SEND_VARS;
	s->item = 0;
	s->send_pos = s->recv_pos = 0;
	release(s);
	s->state = 1;
	return 0;
}

void link_unload(running_device *device)
{
	link_state *s = get_link(device);
	if (s->state != 0)
	{
		// the core unloads before every load: a running transfer goes on
		// and the load that follows is refused
		s->detached = true;
		return;
	}
	s->bytes.clear();
	s->list = ti85_send_list();
	s->state = 0;
}

void link_get_info(const device_config *, uint32_t state, deviceinfo *info, bool ti86)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(link_state *); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = IO_SERIAL; break;
		case IMAGE_INFO_READABLE:             info->i = 1; break;
		// Received data goes to new files through write_file and not into the mounted image.
		case IMAGE_INFO_WRITEABLE:            info->i = 0; break;
		case IMAGE_INFO_CREATABLE:            info->i = 0; break;

		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(link_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(link_reset); break;
		case DEVICE_INFO_STOP:                info->f = reinterpret_cast<genf>(link_stop); break;
		case IMAGE_INFO_LOAD:                 info->f = reinterpret_cast<genf>(link_load); break;
		case IMAGE_INFO_UNLOAD:               info->f = reinterpret_cast<genf>(link_unload); break;

		case DEVICE_INFO_NAME:                std::strcpy(info->s, ti86 ? "TI86 Serial" : "TI85 Serial"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "serial protocol"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/formats/ti85_ser.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:
			std::strcpy(info->s, ti86 ? "86p,86s,86i,86n,86c,86l,86k,86m,86v,86d,86e,86r,86g"
			                          : "85p,85s,85i,85n,85c,85l,85k,85m,85v,85d,85e,85r,85g,85b");
			break;
		case IMAGE_INFO_INSTANCE_NAME:        std::strcpy(info->s, "serial"); break;
		case IMAGE_INFO_BRIEF_INSTANCE_NAME:  std::strcpy(info->s, "ser"); break;
	}
}

} // namespace

/* ----- files ----- */

uint16_t ti85_sum(const uint8_t *data, size_t length)
{
	uint16_t sum = 0;
	for (size_t i = 0; i < length; i++)
		sum = uint16_t(sum + data[i]);
	return sum;
}

// Spreads each byte into eight entries from the lowest bit up: 0x06 becomes 0, 1, 1, 0, 0, 0, 0,
// 0.
ti85_bits ti85_packet_bits(const std::vector<uint8_t> &bytes)
{
	ti85_bits bits;
	bits.reserve(bytes.size() * 8);
	for (uint8_t b : bytes)
		for (int i = 0; i < 8; i++)
			bits.push_back((b >> i) & 1);
	return bits;
}

// Each refusal leaves the list empty, also when some items were already built. Entries start at
// byte 55, and end stops before the two checksum bytes.
bool ti85_file_to_send_list(const uint8_t *file, size_t length, uint8_t id, ti85_send_list *list, std::string *error)
{
	*list = ti85_send_list();
	if (length == 0 || length >= 0x10000)
	{
		*error = length == 0 ? "The file is empty" : "The file is 64 KB or more";
		return false;
	}
	if (length < 11 || std::memcmp(file, id == 0x06 ? SIG86 : SIG85, 11) != 0)
	{
		*error = "The file has not the signature of this calculator";
		return false;
	}
	const size_t end = length - 2;
	// Byte 59 is the type of the first entry (55 + 4); 0x1d marks a backup, which has its own
	// layout.
	if (length > 59 && file[59] == 0x1d)
	{
		if (end < 68)
		{
			*error = "The backup ends inside its header";
			return false;
		}
		std::vector<uint8_t> header = { 0x05, 0x06 };
		header.insert(header.end(), file + 55, file + 66);
		put_word(&header, ti85_sum(file + 57, 9));
		size_t at = 66;
		for (int p = 0; p < 3; p++)
		{
			// The length word is tested before it is read, then the part it announces.
			if (at + 2 > end || at + 2 + word_at(file + at) > end)
			{
				*error = "A backup part runs past the end of the file";
				*list = ti85_send_list();
				return false;
			}
			const uint16_t n = word_at(file + at);
			ti85_send_item item;
			// Only the first item has a header, as step_send_backup sends no other.
			if (p == 0)
				item.header = ti85_packet_bits(header);
			item.ack = short_packet(id, 0x56);
			item.data = data_packet(id, file + at + 2, n);
			list->items.push_back(std::move(item));
			at += 2 + n;
		}
		list->backup = true;
		list->end = short_packet(id, 0x92);
		return true;
	}
	if (end <= 55)
	{
		*error = "The file holds no variable";
		return false;
	}
	for (size_t at = 55; at < end;)
	{
		if (at + 8 > end)
		{
			*error = "A variable runs past the end of the file";
			*list = ti85_send_list();
			return false;
		}
		const uint16_t h = word_at(file + at), n = word_at(file + at + 2);
		const uint8_t k = file[at + 5];
		// An entry has two lengths that can disagree: h + 4 leads to the next entry, k + 8 to the
		// data. The larger is checked, so both stay inside the file. For a two-letter name h is 6
		// and both give 10.
		const size_t fixed = size_t(h) + 4 > size_t(k) + 8 ? size_t(h) + 4 : size_t(k) + 8;
		if (at + fixed + n > end)
		{
			*error = "A variable runs past the end of the file";
			*list = ti85_send_list();
			return false;
		}
		std::vector<uint8_t> header = { id, 0x06 };
		put_word(&header, uint16_t(k + 4));
		// The packet carries the data length, type, name length and name, k + 4 bytes in all. The
		// second copy of the data length, after the name in the file, is passed over.
		header.insert(header.end(), file + at + 2, file + at + 6 + k);
		put_word(&header, ti85_sum(file + at + 2, size_t(k) + 4));
		ti85_send_item item;
		item.header = ti85_packet_bits(header);
		item.ack = short_packet(id, 0x56);
		item.data = data_packet(id, file + at + k + 8, n);
		list->items.push_back(std::move(item));
		// The step is at least 4, so the loop ends even with zero lengths.
		at += size_t(h) + n + 4;
	}
	list->end = short_packet(id, 0x92);
	return true;
}

// The frame is signature, comment from byte 11, data length at 53 and checksum at 55. Data is
// inserted before the last two bytes, so they stay the checksum.
std::vector<uint8_t> ti85_file_frame()
{
	static const char comment[] = "File created by DRUX";
	std::vector<uint8_t> file(57, 0);
	std::memcpy(file.data(), SIG85, 11);
	std::memcpy(file.data() + 11, comment, sizeof(comment) - 1);
	return file;
}

void ti85_file_seal(std::vector<uint8_t> *file)
{
	// The frame's 57 bytes are not data: a file of 1,081 bytes has a data length of 1,024. The sum
	// covers exactly those bytes, from 55 on.
	const size_t size = file->size();
	set_word(file->data() + 53, uint16_t(size - 57));
	set_word(file->data() + size - 2, ti85_sum(file->data() + 55, size - 57));
}

void ti85_group_append(std::vector<uint8_t> *file, uint8_t type, const uint8_t *name, uint8_t name_length,
                       const uint8_t *data, uint16_t data_length)
{
	// The data length is stored twice, before the type and after the name. Sealing after each
	// entry keeps the group valid at every stage.
	std::vector<uint8_t> entry;
	put_word(&entry, uint16_t(name_length + 4));
	put_word(&entry, data_length);
	entry.push_back(type);
	entry.push_back(name_length);
	entry.insert(entry.end(), name, name + name_length);
	put_word(&entry, data_length);
	entry.insert(entry.end(), data, data + data_length);
	file->insert(file->end() - 2, entry.begin(), entry.end());
	ti85_file_seal(file);
}

std::vector<uint8_t> ti85_screen_file(const uint8_t *screen)
{
	std::vector<uint8_t> file = ti85_file_frame();
	// The picture starts with its own length, 0x03f0 = 1008, which makes 1010 bytes. The last 16
	// of the 1024 received bytes are left out.
	std::vector<uint8_t> picture = { 0xf0, 0x03 };
	picture.insert(picture.end(), screen, screen + 1008);
	ti85_group_append(&file, 0x11, reinterpret_cast<const uint8_t *>("Screen"), 6, picture.data(), 1010);
	return file;
}

/* ----- the device ----- */

void ti85serial_red_out(running_device *device, uint8_t value) { get_link(device)->calc_red = value; }
// Setting a wire only stores the level; the transfer moves when ti85serial_update is called.
void ti85serial_white_out(running_device *device, uint8_t value) { get_link(device)->calc_white = value; }
uint8_t ti85serial_red_in(running_device *device) { return get_link(device)->red; }
uint8_t ti85serial_white_in(running_device *device) { return get_link(device)->white; }

void ti85serial_update(running_device *device)
{
	link_state *s = get_link(device);
	// State 0 is tested before the mode, because the mode keeps its last value after a transfer.
	if (s->state == 0)
		step_idle(s);
	else if (s->mode == MODE_SEND_VARS)
		step_send_vars(s);
	else if (s->mode == MODE_SEND_BACKUP)
		step_send_backup(s);
	else
		step_receive(s);
}

void ti85serial_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	link_get_info(device, state, info, false);
}

void ti86serial_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	link_get_info(device, state, info, true);
}
