// fmt_cd.cpp - the FM Towns CD-ROM interface: commands, status packets, the
// sector buffer pumped into "dma_1" channel 3 and CD audio through "cdda".
#include "drux/drivers/fmtowns.h"

#include "drux/devices/chd_cd.h"
#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/upd71071.h"
#include "emu/sound/cdda.h"
#include "emu/timer.h"
#include "lib/util/cdrom.h"

#include <cstring>

namespace {

// Runs each command as an exchange of four-byte status packets. The program writes parameters,
// then a command byte; command_w acts on it and posts a packet, a timer shows it later, and when
// status_r hands out its fourth byte next_packet posts the one that follows, steered by
// towns_cd_extra_status. For data, read_sector fills the buffer, a transfer write starts the read
// timer, and towns_cdrom_read_byte raises and drops DMA requests while towns_cd_dma_byte_r moves
// towns_cd_buffer_pos. The end of a sector raises the DMA interrupt and loads the next one, if the
// read has more.
constexpr int SECTOR_BYTES = 2048;
constexpr int DMA_CHANNEL = 3;

// master status bits
enum : uint8_t
{
	MS_READY = 0x01, MS_PACKET = 0x02, MS_DMA = 0x10, MS_SOFTWARE = 0x20, MS_DMA_IRQ = 0x40, MS_IRQ = 0x80
};

enum { IRQ_COMMAND = 1, IRQ_DMA = 2 };

// Set by towns_cdrom_init and used unchecked below, so init must come before any port access or
// reset.
fmtowns_state *towns;   // the running machine's

// Half of a byte's time: 2048 bytes take 4096 periods, about 13.7 ms a sector.
const attotime byte_period = attotime_in_hz(300000);

void towns_cd_irq_w(int which, int state);
TIMER_CALLBACK(towns_cdrom_read_byte);

// Parameter n in the order written (P1 first).
uint8_t cd_param(int n) { return towns->towns_cd_params[8 - n]; }

uint32_t bcd_value(uint8_t v) { return uint32_t(v >> 4) * 10 + (v & 0x0f); }
// With 75 frames a second, BCD 01:02:16 is 4500 + 150 + 16 = 4666.
uint32_t msf_to_frame(uint8_t m, uint8_t s, uint8_t f) { return bcd_value(m) * 4500 + bcd_value(s) * 75 + bcd_value(f); }
uint8_t bcd(uint32_t v) { return uint8_t(((v / 10) << 4) | (v % 10)); }

cdrom_file *disc() { return towns->cdrom != nullptr ? cdrom_image_get_cdrom(towns->cdrom) : nullptr; }

TIMER_CALLBACK(towns_cd_status_ready)
{
	(void)ptr;
	(void)param;
	// The packet shows only now, with the index back at its first byte, whatever was left unread
	// of the one before.
	towns->towns_cd_master_status |= MS_READY | MS_PACKET;
	towns->towns_cd_status_index = 0;
	towns_cd_irq_w(IRQ_COMMAND, 1);
	towns->towns_cd_status_due.next(towns->towns_cd_status_timer);
}

// Every packet is ready 1 ms after its post; a post while others are on
// their way queues its own deadline (a full queue merges it with the last).
void towns_cd_post_status(running_machine *machine, uint8_t s0, uint8_t s1, uint8_t s2, uint8_t s3)
{
	// The bytes are replaced at once and only deadlines queue, so with two posts inside 1 ms both
	// firings show the later packet.
	towns->towns_cd_status_bytes[0] = s0;
	towns->towns_cd_status_bytes[1] = s1;
	towns->towns_cd_status_bytes[2] = s2;
	towns->towns_cd_status_bytes[3] = s3;
	(void)machine;
	towns->towns_cd_status_due.push(towns->towns_cd_status_timer, attotime_in_hz(1000));
}

// Sets the packet counter and posts the first packet.
void answer(running_machine *machine, uint8_t counter, uint8_t s0 = 0, uint8_t s1 = 0)
{
	// 0 makes this the last packet; another value lets next_packet go on once the fourth byte is
	// read.
	towns->towns_cd_extra_status = counter;
	towns_cd_post_status(machine, s0, s1, 0, 0);
}

void set_irq_line(int state) { if (towns->pic_slave != nullptr) pic8259_ir1_w(towns->pic_slave, state); }

// The buffer takes the frame's mode-1 user data; false (logged, the buffer
// left alone) for a frame at or past the lead-out or one the image cannot give.
bool read_sector(uint32_t frame)
{
	cdrom_file *cd = disc();
	if (cd == nullptr || frame >= cdrom_track_start(cd, CDROM_LEADOUT_TRACK)
	    || !cdrom_read_data(cd, frame, towns->towns_cd_buffer, CD_TRACK_MODE1))
	{
		logerror("CD: frame %i cannot be read\n", int(frame));
		return false;
	}
	return true;
}

void read_mode1(running_machine *machine)
{
	// command_w calls this only with a disc in, so disc() is not null here.
	towns->towns_cd_lba_current = msf_to_frame(cd_param(1), cd_param(2), cd_param(3));
	towns->towns_cd_lba_last = msf_to_frame(cd_param(4), cd_param(5), cd_param(6));
	const uint32_t track = cdrom_find_track(disc(), towns->towns_cd_lba_current);
	if (track < 2)
	{
		towns->towns_cd_lba_current -= 150;
		towns->towns_cd_lba_last -= 150;
	}
	logerror("CD: Mode 1 read from LBA next:%i last:%i track:%i\n", int(towns->towns_cd_lba_current), int(towns->towns_cd_lba_last),
	         int(track));
	// The first sector is in the buffer before the program hears of success. A refusal sends 0x01
	// with counter 0, leaves MS_DMA as it was and ends the exchange.
	if (towns->towns_cd_lba_current > towns->towns_cd_lba_last || !read_sector(towns->towns_cd_lba_current))
	{
		answer(machine, 0, 0x01);
		return;
	}
	towns->towns_cd_master_status = (towns->towns_cd_master_status | MS_DMA) & ~MS_SOFTWARE;
	answer(machine, 2);
}

void play_cdda(running_machine *machine)
{
	towns->towns_cdda_start = msf_to_frame(cd_param(1), cd_param(2), cd_param(3));
	towns->towns_cdda_length = msf_to_frame(cd_param(4), cd_param(5), cd_param(6)) - towns->towns_cdda_start;
	if (towns->cdda != nullptr)
	{
		cdda_set_cdrom(towns->cdda, disc());
		cdda_start_audio(towns->cdda, towns->towns_cdda_start, towns->towns_cdda_length);
	}
	logerror("CD: CD-DA start from LBA:%i length:%i\n", int(towns->towns_cdda_start), int(towns->towns_cdda_length));
	answer(machine, 1);
}

bool cdda_playing() { return towns->cdda != nullptr && cdda_audio_active(towns->cdda); }
uint32_t cdda_frame() { return towns->cdda != nullptr ? cdda_get_audio_lba(towns->cdda) : 0; }

void stop_cdda() { if (towns->cdda != nullptr) cdda_stop_audio(towns->cdda); }

void command_w(running_machine *machine, uint8_t data)
{
	// Kept beyond this call: next_packet picks its answer by it and towns_cd_irq_w tests bit 6.
	towns->towns_cd_command = data;
	// Bit 5 asks for a status answer and is masked out of the command together with bit 6, so 0xA0
	// runs command 0x80. Some commands answer without it.
	const bool ask = (data & 0x20) != 0;
	if (disc() == nullptr)
	{
		if (ask)
			answer(machine, 0, 0x10);
	}
	else
	{
		// A packet still unread belongs to the last command and must not pass for this one's.
		towns->towns_cd_master_status &= ~MS_PACKET;
		switch (data & 0x9f)
		{
		case 0x00:
			logerror("CD: Command 0x00: SEEK\n");
			if (ask)
				answer(machine, 1);
			break;
		case 0x01:
			logerror("CD: Command 0x01: unknown\n");
			if (ask)
				answer(machine, 0);
			break;
		case 0x02:
			logerror("CD: Command 0x02: READ MODE1\n");
			read_mode1(machine);
			break;
		case 0x04:
			logerror("CD: Command 0x04: PLAY CD-DA\n");
			play_cdda(machine);
			break;
		case 0x05:
			logerror("CD: Command 0x05: READ TOC\n");
			answer(machine, 1);
			break;
		case 0x06:
			logerror("CD: Command 0x06: READ CD-DA STATE\n");
			answer(machine, 1);
			break;
		case 0x80:
			logerror("CD: Command 0x80: set state\n");
			// The second byte is 3 while audio plays and 1 while it does not, or 0 when the first
			// parameter is not zero.
			if (ask)
				answer(machine, 0, 0, cd_param(1) != 0 ? 0 : cdda_playing() ? 3 : 1);
			break;
		case 0x81:
			logerror("CD: Command 0x81: set state (CDDASET)\n");
			if (ask)
				answer(machine, 0);
			break;
		case 0x84:
		case 0x85:
			logerror("CD: Command 0x%02x: STOP CD-DA\n", data & 0x9f);
			if (ask)
			{
				answer(machine, 1);
				stop_cdda();
			}
			break;
		default:
			logerror("CD: Unknown or unimplemented command %02x\n", data);
			answer(machine, 0, 0x10);
			break;
		}
	}
	logerror("CD: command %02x sent\n", data);
	logerror("CD: parameters: %02x %02x %02x %02x %02x %02x %02x %02x\n", cd_param(1), cd_param(2), cd_param(3), cd_param(4),
	         cd_param(5), cd_param(6), cd_param(7), cd_param(8));
}

// The next packet of a READ TOC: n counts the packets, two per entry after
// the first track, the track count and the lead-out.
void toc_packet(running_machine *machine, cdrom_file *cd)
{
	// Packets 1 to 6 describe the whole disc; from 7 on, an odd n gives a track's control byte and
	// the next even n its start. n = 7 and n = 8 both give track index 0.
	const uint32_t n = towns->towns_cd_extra_status;
	const uint32_t count = cdrom_track_count(cd);
	uint32_t msf;
	switch (n)
	{
	case 1: towns_cd_post_status(machine, 0x16, 0, 0, 0); break;
	case 2: towns_cd_post_status(machine, 0x17, 0x01, 0, 0); break;
	case 3: towns_cd_post_status(machine, 0x16, 0, 0, 0); break;
	case 4: towns_cd_post_status(machine, 0x17, bcd(count), 0, 0); break;
	case 5:
		towns_cd_post_status(machine, 0x16, uint8_t(cdrom_track_adr_control(cd, CDROM_LEADOUT_TRACK)), 0xaa, 0);
		break;
	case 6:
		msf = towns_cd_lba_to_msf(cdrom_track_start(cd, CDROM_LEADOUT_TRACK));
		towns_cd_post_status(machine, 0x17, uint8_t(msf >> 16), uint8_t(msf >> 8), uint8_t(msf));
		break;
	default:
		if (n & 1)
		{
			const uint32_t t = n / 2 - 3;
			const uint8_t control = uint8_t(cdrom_track_adr_control(cd, t));
			towns_cd_post_status(machine, 0x16, uint8_t((control << 4) | (control >> 4)), uint8_t(t), 0);
		}
		else
		{
			const uint32_t t = n / 2 - 4;
			msf = towns_cd_lba_to_msf(cdrom_track_start(cd, t));
			towns_cd_post_status(machine, 0x17, uint8_t(msf >> 16), uint8_t(msf >> 8), uint8_t(msf));
			// With 2 tracks n = 10 is the last: 10 / 2 - 2 = 3 is past 2. The return keeps the
			// counter at 0 instead of n + 1, which ends the sequence.
			if (n / 2 - 2 > count)
			{
				towns->towns_cd_extra_status = 0;
				return;
			}
		}
		break;
	}
	towns->towns_cd_extra_status = uint8_t(n + 1);
}

// The next packet of a READ CD-DA STATE.
void cdda_state_packet(running_machine *machine, cdrom_file *cd)
{
	const uint32_t lba = cdda_frame();
	uint32_t msf;
	switch (towns->towns_cd_extra_status)
	{
	case 1:
	{
		const uint32_t count = cdrom_track_count(cd);
		// Counts up while the next track starts at or before lba: starts 0, 5000, 9000 and lba
		// 6000 give 2.
		uint32_t track = 1;
		for (uint32_t i = 1; i < count && track < 99 && cdrom_track_start(cd, i) <= lba; i++)
			track++;
		towns_cd_post_status(machine, 0x18, 0, uint8_t(track), 0);
		towns->towns_cd_extra_status = 2;
		break;
	}
	case 2:
		msf = towns_cd_lba_to_msf(lba - towns->towns_cdda_start);
		towns_cd_post_status(machine, 0x19, uint8_t(msf >> 16), uint8_t(msf >> 8), uint8_t(msf));
		towns->towns_cd_extra_status = 3;
		break;
	case 3:
		// Minutes and seconds go here and the frame in the next packet. lba is read anew for each
		// packet, so the frame can be from a later moment.
		msf = towns_cd_lba_to_msf(lba);
		towns_cd_post_status(machine, 0x19, 0, uint8_t(msf >> 16), uint8_t(msf >> 8));
		towns->towns_cd_extra_status = 4;
		break;
	case 4:
		msf = towns_cd_lba_to_msf(lba);
		towns_cd_post_status(machine, 0x20, uint8_t(msf), 0, 0);
		towns->towns_cd_extra_status = 0;
		break;
	default:
		break;
	}
}

// After the fourth status byte: the packet that follows, by command.
void next_packet(running_machine *machine)
{
	if (towns->towns_cd_extra_status == 0)
		return;
	cdrom_file *cd = disc();
	switch (towns->towns_cd_command & 0x9f)
	{
	case 0x00: answer(machine, 0, 0x04); break;
	case 0x02:
		// read_mode1 sets the counter to 2, so its first packet is followed by one 0x22, the code
		// later sectors send as well.
		if (towns->towns_cd_extra_status == 2)
			towns_cd_post_status(machine, 0x22, 0, 0, 0);
		towns->towns_cd_extra_status = 0;
		break;
	case 0x04: answer(machine, 0, 0x07); break;
	case 0x84: answer(machine, 0, 0x11); break;
	case 0x85: answer(machine, 0, 0x12); break;
	case 0x05:
		if (cd != nullptr)
			toc_packet(machine, cd);
		break;
	case 0x06:
		if (cd != nullptr)
			cdda_state_packet(machine, cd);
		break;
	default:
		break;
	}
}

uint8_t status_r(running_machine *machine)
{
	const uint8_t index = towns->towns_cd_status_index & 3;
	// Taken before next_packet, which may overwrite the four bytes at once.
	const uint8_t value = towns->towns_cd_status_bytes[index];
	if (index == 3)
	{
		towns->towns_cd_master_status &= ~MS_PACKET;
		next_packet(machine);
	}
	logerror("CD: reading command status port (%i), returning %02x\n", index, value);
	towns->towns_cd_status_index = uint8_t((index + 1) & 3);
	return value;
}

void master_control_w(running_machine *machine, uint8_t data)
{
	if (data & 0x80)
		towns_cd_irq_w(IRQ_COMMAND, 0);
	if (data & 0x40)
		towns_cd_irq_w(IRQ_DMA, 0);
	if (data & 0x04)
		logerror("CD: sub MPU reset\n");
	// These only gate the interrupt line; towns_cd_irq_w sets the status bits without looking at
	// them, so a program can poll.
	towns->towns_cd_dma_irq_enable = data & 0x01;
	towns->towns_cd_irq_enable = data & 0x02;
	logerror("CD: status write %02x\n", data);
}

void transfer_control_w(uint8_t data)
{
	if (data & 0x10)
	{
		towns->towns_cd_master_status = (towns->towns_cd_master_status | MS_DMA) & ~MS_SOFTWARE;
		// A position below 0 means no transfer, so a second write during one does not restart the
		// sector.
		if (towns->towns_cd_buffer_pos < 0)
		{
			towns->towns_cd_buffer_pos = 0;
			timer_arm_once(towns->towns_cd_read_timer, byte_period, 1);
		}
	}
	logerror("CD: transfer mode write %02x\n", data);
}

// which 1: the command interrupt, 2: end of DMA; raised only while the last
// command byte asked for interrupts, lowered always.
void towns_cd_irq_w(int which, int state)
{
	const uint8_t bit = which == IRQ_COMMAND ? MS_IRQ : MS_DMA_IRQ;
	const char *what = which == IRQ_COMMAND ? "CD-ROM" : "CD-ROM DMA";
	if (state)
	{
		if (!(towns->towns_cd_command & 0x40))
			return;
		towns->towns_cd_master_status |= bit;
		if (which == IRQ_COMMAND ? towns->towns_cd_irq_enable : towns->towns_cd_dma_irq_enable)
		{
			set_irq_line(1);
			logerror("PIC: IRQ9 (%s) set high\n", what);
		}
	}
	else
	{
		towns->towns_cd_master_status &= ~bit;
		set_irq_line(0);
		logerror("PIC: IRQ9 (%s) set low\n", what);
	}
}

} // anonymous namespace

void towns_cdrom_init(running_machine *machine)
{
	towns = fmtowns_get_state(machine);
	// the rest of the state starts zero with the driver's
	towns->towns_cd_buffer_pos = -1;
	// The timer keeps the dma_1 pointer of this moment, so the device must already be found when
	// init runs.
	towns->towns_cd_read_timer = timer_alloc(machine, towns_cdrom_read_byte, towns->dma_1, __FILE__, __LINE__, "towns_cdrom_read_byte");
	towns->towns_cd_status_timer =
	    timer_alloc(machine, towns_cd_status_ready, machine, __FILE__, __LINE__, "towns_cd_status_ready");
	towns->towns_cd_status_due.start(machine);
}

void towns_cdrom_reset(running_machine *machine)
{
	(void)machine;
	towns->towns_cd_master_status = MS_READY;
	// A read timer still pending sees the -1 and stops without touching the DMA line.
	towns->towns_cd_buffer_pos = -1;
}

uint8_t towns_cdrom_r(address_space *space, offs_t offset)
{
	switch (offset)
	{
	case 0: return towns->towns_cd_master_status;
	case 1: return status_r(space->machine);
	default: return 0;
	}
}

void towns_cdrom_w(address_space *space, offs_t offset, uint8_t data)
{
	switch (offset)
	{
	case 0: master_control_w(space->machine, data); break;
	case 1: command_w(space->machine, data); break;
	case 2:
		// The newest byte is at 0 and older ones move up, the oldest of eight dropping out;
		// cd_param(1) is the first written only after eight writes. The ranges overlap, hence
		// memmove.
		std::memmove(towns->towns_cd_params + 1, towns->towns_cd_params, 7);
		towns->towns_cd_params[0] = data;
		logerror("CD: parameter %02x added\n", data);
		break;
	case 3: transfer_control_w(data); break;
	default: logerror("CD: write %02x to port %02x\n", data, unsigned(offset * 2)); break;
	}
}

uint16_t towns_cd_dma_byte_r(running_machine *machine)
{
	(void)machine;
	// no transfer running reads nothing as well as the end of the buffer
	if (towns->towns_cd_buffer_pos < 0 || towns->towns_cd_buffer_pos >= SECTOR_BYTES)
		return 0;
	// The position moves only when a byte is fetched, so a request the DMA controller ignores is
	// raised again for the same byte.
	return towns->towns_cd_buffer[towns->towns_cd_buffer_pos++];
}

uint32_t towns_cd_lba_to_msf(uint32_t frame)
{
	// Undoes msf_to_frame: 4666 is 1 minute with 166 frames left, so 2 seconds and 16 frames,
	// packed as 0x010216.
	const uint32_t m = (frame / 4500) & 0xff;
	const uint32_t rest = frame - m * 4500;
	const uint32_t s = rest / 75, f = rest % 75;
	return (uint32_t(bcd(m)) << 16) | (uint32_t(bcd(s)) << 8) | bcd(f);
}

namespace {

// One request edge per firing: asserted (param 1), then released a byte
// period later, so a byte moves every two periods.
TIMER_CALLBACK(towns_cdrom_read_byte)
{
	running_device *dma = static_cast<running_device *>(ptr);
	if (towns->towns_cd_buffer_pos < 0)
		return;
	if (dma != nullptr)
		upd71071_dreq_w(dma, param, DMA_CHANNEL);
	if (param == 1)
	{
		// The end of the sector is tested only after the release, so the request line is low when
		// a transfer ends.
		timer_arm_once(towns->towns_cd_read_timer, byte_period, 0);
		return;
	}
	if (towns->towns_cd_buffer_pos < SECTOR_BYTES)
	{
		timer_arm_once(towns->towns_cd_read_timer, byte_period, 1);
		return;
	}
	towns->towns_cd_master_status &= ~(MS_DMA | MS_SOFTWARE);
	logerror("DMA1: end of transfer (LBA=%08x)\n", towns->towns_cd_lba_current);
	towns->towns_cd_extra_status = 0;
	if (towns->towns_cd_lba_current < towns->towns_cd_lba_last)
	{
		// The next sector is loaded now but waits: the position goes to -1, so the program must
		// write the transfer register again. Frames 16 to 18 give 0x22 twice here and then 0x06.
		towns->towns_cd_lba_current++;
		if (read_sector(towns->towns_cd_lba_current))
			towns_cd_post_status(machine, 0x22, 0, 0, 0);
		else
		{
			// the rest of the read is refused as a whole
			towns_cd_post_status(machine, 0x01, 0, 0, 0);
			towns->towns_cd_master_status |= MS_READY;
		}
		towns_cd_irq_w(IRQ_DMA, 1);
		towns->towns_cd_buffer_pos = -1;
		return;
	}
	// The last frame is out: 0x06 closes the read, with the counter already at 0.
	towns_cd_post_status(machine, 0x06, 0, 0, 0);
	towns_cd_irq_w(IRQ_DMA, 1);
	towns->towns_cd_buffer_pos = -1;
	towns->towns_cd_master_status |= MS_READY;
}

} // anonymous namespace
