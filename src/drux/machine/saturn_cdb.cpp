// saturn_cdb.cpp - the Saturn CD block.
#include "drux/machine/saturn_cdb.h"

#include "drux/devices/chd_cd.h"
#include "emu/machine.h"
#include "emu/sound/cdda.h"
#include "emu/timer.h"
#include "lib/util/byteord.h"
#include "lib/util/cdrom.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Acts as a command processor behind four 16-bit registers, with a sector buffer fed by a timer.
// The host writes CR1 to CR3 and then CR4, which runs the command; the reply comes back in the
// same registers, with event bits in hirq. Timer ticks read the disc at the current frame address
// and send sectors through the filters into partitions, from which the host fetches them at the
// data port. One static state is shared by both sides. It must be built by saturn_cdb_init before
// cdblock_reset looks up the disc, the audio device and the timer.
saturn_cdb_state cdb;

constexpr uint32_t NO_FILE = 0xFFFFFF;   // the file id naming the root / all files

// The timer fires once per arming, so cdblock_sector_tick has to arm it again or playback stops.
// 150 sectors a second is double speed.
void arm_sector_timer()
{
	if (cdb.sector_timer != nullptr)
		timer_device_arm_once(cdb.sector_timer, attotime_in_hz(150), 0);
}

// CR2-CR4 = 0x4101, 0x0100 | FAD 23-16, FAD 15-0.
void position_reply()
{
	// For frame address 150 this gives CR3 = 0x0100 and CR4 = 0x0096. CR1 is left to the caller.
	cdb.cr2 = 0x4101;
	cdb.cr3 = uint16_t(0x0100 | ((cdb.cd_curfad >> 16) & 0xFF));
	cdb.cr4 = uint16_t(cdb.cd_curfad);
}

// The same without 0x0100 in CR3, for any frame address.
void fad_reply(uint32_t fad)
{
	cdb.cr2 = 0x4101;
	cdb.cr3 = (fad >> 16) & 0xFF;
	cdb.cr4 = uint16_t(fad);
}

// A number from the host outside what it may name.
void refuse()
{
	// Replaces the whole status, flag bits included. Callers return straight after it, so that
	// their normal reply does not overwrite the rejection.
	cdb.cd_stat = CDB_STAT_REJECT;
	cdb.cr1 = CDB_STAT_REJECT;
	cdb.hirq |= 0x0081;
}

// Frame addresses run 150 ahead of the disc image's sector numbers: the two seconds, at 75 frames
// each, before sector 0.
uint32_t leadout_fad()
{
	return cdrom_track_start(cdb.cdrom, CDROM_LEADOUT_TRACK) + 150;
}

void stop_audio()
{
	if (cdb.cdda != nullptr && cdda_audio_active(cdb.cdda))
		cdda_stop_audio(cdb.cdda);
}

// Audio tracks play through the CD audio device as well as through the buffer.
void start_audio()
{
	stop_audio();
	// The lower bound also keeps the unsigned subtraction below from wrapping. The caller must
	// have set cd_curfad and fadstoplay first.
	if (cdb.cdda == nullptr || cdb.fadstoplay == 0 || cdb.cd_curfad < 150 || cdb.cd_curfad >= leadout_fad())
		return;
	const uint32_t lba = cdb.cd_curfad - 150;
	if (cdrom_get_track_type(cdb.cdrom, cdrom_find_track(cdb.cdrom, lba)) == CD_TRACK_AUDIO)
		cdda_start_audio(cdb.cdda, lba, cdb.fadstoplay);
}

// Valid for 0 to 99: 59 becomes 0x59.
inline uint8_t bcd(uint32_t v) { return uint8_t(((v / 10) << 4) | (v % 10)); }

// The raw 2352-byte sector at lba. Tracks kept without sync and header get
// them made up around their data.
void read_raw_sector(uint32_t lba, uint8_t *out)
{
	std::memset(out, 0, 2352);
	const uint32_t type = cdrom_get_track_type(cdb.cdrom, cdrom_find_track(cdb.cdrom, lba));
	uint32_t at = 0, mode = 0;
	// Where the track's stored data belongs in a raw sector: after 12 sync and 4 header bytes
	// (16), or after a further 8 subheader bytes (24). With at = 0 the whole sector is read as it
	// is and nothing is made up.
	switch (type)
	{
		case CD_TRACK_MODE1: at = 16; mode = 1; break;
		case CD_TRACK_MODE2:
		case CD_TRACK_MODE2_FORM_MIX: at = 16; mode = 2; break;
		case CD_TRACK_MODE2_FORM1:
		case CD_TRACK_MODE2_FORM2: at = 24; mode = 2; break;
		default: break;
	}
	// An unreadable sector comes back as zeros. Its mode byte is then 0, so the filters do not
	// take it for mode 2.
	if (!cdrom_read_data(cdb.cdrom, lba, out + at, at ? type : CD_TRACK_RAW_DONTCARE))
	{
		std::memset(out, 0, 2352);
		return;
	}
	if (at == 0)
		return;
	// The sync pattern is 00, ten times FF, 00; the two zeros come from the clearing at the top.
	std::memset(out + 1, 0xFF, 10);
	const uint32_t fad = lba + 150;
	// Minute, second and frame of the frame address, at 60 * 75 = 4500 frames a minute. Sector 0
	// is address 150, so its header reads 00:02:00.
	out[12] = bcd(fad / 4500);
	out[13] = bcd(fad / 75 % 60);
	out[14] = bcd(fad % 75);
	out[15] = uint8_t(mode);
	// The submode byte and its repeat, with the form 2 bit that cdblock_play_sector tests to
	// choose 2324 bytes.
	if (type == CD_TRACK_MODE2_FORM2)
		out[18] = out[22] = 0x20;
}

/* ----- sector buffer ----- */

void clear_buffer()
{
	// A size of -1 marks a free block, and in a partition it means that nothing has been stored
	// there since the clearing. These marks, freeblocks and buffull describe the same thing and
	// have to change together.
	for (cdblock_sector_buffer &b : cdb.blocks)
	{
		std::memset(&b, 0, sizeof(b));
		b.size = -1;
	}
	for (cdblock_partition &p : cdb.partitions)
	{
		p.size = -1;
		std::fill(std::begin(p.blocks), std::end(p.blocks), nullptr);
		std::fill(std::begin(p.bnum), std::end(p.bnum), 0xFF);
		p.numblks = 0;
	}
	cdb.freeblocks = CDB_BLOCKS;
	cdb.buffull = false;
}

// Closes the gaps left by a deletion, keeping the order of what is left;
// the numbers of the empty places (0xFF) go with them to the end.
void compact(cdblock_partition &p)
{
	// Places A, empty, C become A, C, empty. Readers index sectors from 0 to numblks - 1, so a gap
	// would make them miss what lies behind it.
	int to = 0;
	for (int from = 0; from < CDB_BLOCKS; from++)
	{
		if (p.blocks[from] == nullptr)
			continue;
		if (from != to)
		{
			p.blocks[to] = p.blocks[from];
			p.blocks[from] = nullptr;
			std::swap(p.bnum[to], p.bnum[from]);
		}
		to++;
	}
}

// Frees sectors [s, s+n) of a partition. The size drops by the blocks' sizes,
// or by drop when it is not negative (a transfer drops what it moved).
void delete_sectors(cdblock_partition &p, uint32_t s, uint32_t n, int32_t drop)
{
	if (s >= p.numblks)
		return;
	// Cut to what the partition holds; the test above keeps numblks - s from wrapping.
	n = std::min<uint32_t>(n, p.numblks - s);
	for (uint32_t i = s; i < s + n; i++)
	{
		cdblock_sector_buffer *b = p.blocks[i];
		if (b == nullptr)
			continue;
		if (drop < 0)
			p.size -= b->size;
		// This is what gives the block back: store_sector searches for -1. The data itself stays
		// until it is overwritten.
		b->size = -1;
		p.blocks[i] = nullptr;
		p.bnum[i] = 0xFF;
		cdb.freeblocks++;
	}
	if (drop >= 0)
		p.size -= drop;
	// At least one place was asked for within the partition, so room is reported again, and
	// cdblock_play_sector resumes storing once buffull is false.
	cdb.hirq &= ~CDB_HIRQ_BFUL;
	cdb.buffull = false;
	compact(p);
	p.numblks = uint8_t(p.numblks - n);
}

void store_sector(uint8_t part)
{
	int free = 0;
	while (free < CDB_BLOCKS && cdb.blocks[free].size != -1)
		free++;
	// With no free block the sector is lost. The flag is normally set earlier, when the last free
	// block is taken, so that reading stops storing in time.
	if (free == CDB_BLOCKS)
	{
		cdb.buffull = true;
		return;
	}
	if (--cdb.freeblocks == 0)
		cdb.buffull = true;

	cdblock_sector_buffer &b = cdb.blocks[free];
	const cdblock_sector_buffer &w = cdb.curblock;
	b = w;
	const bool mode2 = w.data[15] == 2;
	// The copy above brought over the raw sector; this moves the wanted part to the front. 2048
	// skips the header, and in mode 2 the subheader as well; 2324 skips both, 2336 the header and
	// 2340 the sync. A full 2352 bytes stay as they are.
	switch (w.size)
	{
		case 2048: std::memcpy(b.data, w.data + (mode2 ? 24 : 16), 2048); break;
		case 2324: std::memcpy(b.data, w.data + 24, 2324); break;
		case 2336: std::memcpy(b.data, w.data + 16, 2336); break;
		case 2340: std::memcpy(b.data, w.data + 12, 2340); break;
		default: break;
	}

	cdblock_partition &p = cdb.partitions[part];
	// Counting has to start at 0, or the unused mark of -1 would make the total one byte short.
	if (p.size == -1)
		p.size = 0;
	p.size += b.size;
	p.blocks[p.numblks] = &b;
	p.bnum[p.numblks] = uint8_t(free);
	p.numblks++;
	cdb.lastbuf = part;
}

// The filter chain from the connected filter: true connections store, one
// false connection may hand the sector on, anything else drops it.
void filter_sector(bool audio)
{
	const cdblock_sector_buffer &w = cdb.curblock;
	// In an audio sector byte 15 is part of a sample, not a mode, so audio skips the subheader
	// tests.
	const bool mode2 = !audio && w.data[15] == 2;
	uint8_t f = cdb.curfilter;
	bool pass2 = true;
	bool accept = true;
	for (;;)
	{
		if (f >= CDB_FILTERS)
			return;
		const cdblock_filter &filt = cdb.filters[f];
		bool rejected = false;
		if (mode2)
		{
			if ((filt.mode & 0x01) && w.fnum != filt.fid)
			{
				accept = false;
				logerror("fnum reject\n");
			}
			if (filt.mode & 0x02)
				channel_printf_error("STVCD: unimplemented channel number match\n");
			if (filt.mode & 0x04)
				channel_printf_error("STVCD: unimplemented sub mode match\n");
			if (filt.mode & 0x08)
				channel_printf_error("STVCD: unimplemented coding information match\n");
			// Bit 0x10 inverts the result of the subheader tests above it; the frame address test
			// below is kept apart and is not inverted.
			if (filt.mode & 0x10)
				accept = !accept;
		}
		// Both ends count: fad 150 with range 10 lets 150 to 160 through.
		if ((filt.mode & 0x40) && (w.fad < filt.fad || w.fad > filt.fad + filt.range))
		{
			logerror("curfad reject\n");
			rejected = true;
		}
		if (!rejected && accept)
		{
			// A true connection outside the partitions still ends the search: the sector is
			// accepted and dropped.
			if (filt.condtrue < CDB_PARTITIONS)
				store_sector(filt.condtrue);
			return;
		}
		// A sector follows one false connection at most, so two filters that name each other
		// cannot loop.
		if (!pass2 || filt.condfalse == 0xFF)
			return;
		f = filt.condfalse;
		pass2 = false;
		accept = false;
	}
}

uint32_t read_sector_word()
{
	cdblock_transfer &x = cdb.xfer32;
	if (x.type != 1 && x.type != 2)
		return 0;
	cdblock_partition &p = cdb.partitions[x.partition];
	if (x.position < x.count)
	{
		const uint32_t at = x.sector + x.position;
		// The block pointer is looked up again on every read, since a delete command may have
		// emptied the place after the transfer began.
		const cdblock_sector_buffer *b = at < CDB_BLOCKS ? p.blocks[at] : nullptr;
		if (b == nullptr || b->size <= 0)
		{
			// the sector went away under the transfer
			x.position++;
			x.offset = 0;
			return 0;
		}
		// Sector bytes are sent highest first. The sizes 2048, 2324, 2336, 2340 and 2352 are
		// multiples of 4, so the offset lands exactly on the end of a sector.
		const uint32_t word = get_be32(b->data + x.offset);
		cdb.xfercount += 4;
		x.offset += 4;
		if (x.offset >= uint32_t(b->size))
		{
			x.offset = 0;
			x.position++;
		}
		return word;
	}
	// The first read past the last sector finishes a get-and-delete transfer. Setting type to 0
	// keeps cmd_end_transfer from deleting again, when other sectors may have moved into these
	// places.
	if (x.type == 2)
	{
		delete_sectors(p, x.sector, x.count, int32_t(cdb.xfercount));
		x.type = 0;
	}
	return 0;
}

/* ----- commands ----- */

// Sector range of the buffer commands: CR3 high byte partition, CR2 first
// sector, CR4 count (0xFFFF: to the end). False when the range is not the
// partition's.
bool sector_range(uint32_t *p, uint32_t *s, uint32_t *n)
{
	*p = cdb.cr3 >> 8;
	*s = cdb.cr2;
	*n = cdb.cr4;
	if (*p >= CDB_PARTITIONS)
		return false;
	const uint32_t count = cdb.partitions[*p].numblks;
	// With 5 sectors stored and a first sector of 2, 0xFFFF becomes 3. The min keeps the result at
	// 0 when the first sector is too high.
	if (*s != 0xFFFF && *n == 0xFFFF)
		*n = count - std::min(*s, count);
	// The order matters: *s < count is known before count - *s is formed. An empty partition gives
	// false.
	return count > 0 && *s < count && *n <= count - *s;
}

void cmd_play_disc()
{
	cdb.cd_stat = CDB_STAT_PLAY;
	cdb.cd_curfad = ((uint32_t(cdb.cr1 & 0xFF) << 16) | cdb.cr2) & 0xFFFFFF;
	cdb.fadstoplay = (uint32_t(cdb.cr3 & 0xFF) << 16) | cdb.cr4;
	if (cdb.cr1 & 0x80)
	{
		if (cdb.cd_curfad != 0xFFFFFF)
		{
			// Removes the 0x80 marker that came in with CR1's low byte: CR1 0x1080 and CR2 0x0096
			// give 0x800096, then 0x000096, which is address 150.
			cdb.cd_curfad &= 0xFFFFF;
			cdb.fadstoplay &= 0xFFFFF;
		}
	}
	else
		channel_printf_error("CD: Play Disk track mode, not yet implemented\n");
	position_reply();
	// Marks a plain play, so reaching the end does not raise the end-of-file bit that a file play
	// raises.
	cdb.playtype = 0;
	arm_sector_timer();
	start_audio();
	cdb.hirq |= 0x0003;
}

void cmd_seek()
{
	stop_audio();
	if (cdb.cr1 & 0x80)
	{
		// The mask drops both the command code and the 0x80 marker: 0x11800096 becomes 0x000096.
		cdb.cd_curfad = ((uint32_t(cdb.cr1) << 16) | cdb.cr2) & 0x7FFFFF;
		cdb.cr3 = cdb.cr1 & 0x7F;
	}
	else if ((cdb.cr2 >> 8) == 0)
	{
		cdb.cd_stat = CDB_STAT_STANDBY;
		cdb.cd_curfad = 0xFFFFFFFF;
		cdb.cr3 = 0x00FF;
	}
	else
	{
		cdb.cd_stat = CDB_STAT_PAUSE;
		cdb.cr3 = (cdb.cd_curfad >> 16) & 0xFF;
	}
	// CR1 and CR2 are replaced after the branches, because those still read the host's parameters
	// from them.
	cdb.cr1 = cdb.cd_stat;
	cdb.cr2 = 0x4101;
	cdb.cr4 = uint16_t(cdb.cd_curfad);
	cdb.hirq |= 0x0001;
}

void cmd_end_transfer()
{
	// The host is told 16-bit words, while xfercount counts bytes: one 2048-byte sector reports
	// 1024. 0xFFFF says that nothing was moved.
	cdb.cr2 = cdb.xfercount ? uint16_t(cdb.xfercount / 2) : 0xFFFF;
	cdb.cr3 = cdb.cr4 = 0;
	cdblock_transfer &x = cdb.xfer32;
	if (x.type == 1)
		cdb.hirq |= CDB_HIRQ_EHST;
	else if (x.type == 2 && cdb.partitions[x.partition].size > 0)
	{
		x.type = 0;
		delete_sectors(cdb.partitions[x.partition], x.sector, x.count, int32_t(cdb.xfercount));
		cdb.hirq |= CDB_HIRQ_EHST;
	}
	cdb.cd_stat = (cdb.cd_stat & ~CDB_STAT_TRANSFER) | CDB_STAT_PERIODIC;
	cdb.cr1 = cdb.cd_stat;
	// May read one more sector, and then puts that sector's position in CR3 and CR4 over the zeros
	// set above.
	cdblock_play_sector();
	cdb.hirq |= CDB_HIRQ_CMOK;
	// Cleared last, because the word count and the deletion above both use it.
	cdb.xfercount = 0;
}

// 0x40-0x46 on the filter CR3 names.
void cmd_filter(uint8_t code)
{
	const uint32_t n = cdb.cr3 >> 8;
	if (n >= CDB_FILTERS)
		return refuse();
	cdblock_filter &f = cdb.filters[n];
	switch (code)
	{
		case 0x40:
			// CR1 still has the command code in its high byte; the 24-bit mask removes it.
			f.fad = ((uint32_t(cdb.cr1) << 16) | cdb.cr2) & 0xFFFFFF;
			f.range = (uint32_t(cdb.cr3 & 0xFF) << 16) | cdb.cr4;
			cdb.hirq |= 0x0043;
			break;
		case 0x42:
			f.chan = uint8_t(cdb.cr1);
			f.smmask = uint8_t(cdb.cr2 >> 8);
			f.cimask = uint8_t(cdb.cr2);
			f.fid = uint8_t(cdb.cr3);
			f.smval = uint8_t(cdb.cr4 >> 8);
			f.cival = uint8_t(cdb.cr4);
			cdb.hirq |= 0x0041;
			break;
		case 0x44:
			if (cdb.cr1 & 0x80)
				std::memset(&f, 0, sizeof(f));
			else
				f.mode = uint8_t(cdb.cr1);
			cdb.hirq |= 0x0043;
			break;
		case 0x46:
			// One connection changes per command; with both bits set, the true connection is the
			// one taken.
			if (cdb.cr1 & 1)
			{
				if ((cdb.cr2 >> 8) >= CDB_PARTITIONS)
					return refuse();
				f.condtrue = uint8_t(cdb.cr2 >> 8);
			}
			else if (cdb.cr1 & 2)
			{
				const uint8_t next = uint8_t(cdb.cr2);
				// 0xFF is let through because filter_sector reads it as no false connection.
				if (next >= CDB_FILTERS && next != 0xFF)
					return refuse();
				f.condfalse = next;
			}
			cdb.hirq |= 0x0041;
			break;
	}
	position_reply();
}

// 0x51-0x53 and 0x61-0x63.
void cmd_buffer(uint8_t code)
{
	uint32_t p, s, n;
	switch (code)
	{
		case 0x51:
			p = cdb.cr3 >> 8;
			if (p >= CDB_PARTITIONS)
				return refuse();
			cdb.cr4 = cdb.partitions[p].numblks;
			cdb.cr2 = cdb.cr3 = 0;
			cdb.hirq |= 0x0003;
			break;
		case 0x52:
		{
			p = cdb.cr3 >> 8;
			s = cdb.cr2;
			n = cdb.cr4;
			if (p >= CDB_PARTITIONS)
				return refuse();
			const cdblock_partition &part = cdb.partitions[p];
			// The range is checked before the loop so that it stays inside the filled places.
			// Comparing n with numblks - s avoids adding two host values. A partition with size -1
			// skips the check and yields 0.
			if (part.size != -1 && n != 0 && (s >= part.numblks || n > part.numblks - s))
				return refuse();
			cdb.calcsize = 0;
			if (part.size != -1)
				for (uint32_t i = s; i < s + n; i++)
					if (part.blocks[i] != nullptr)
						cdb.calcsize += part.blocks[i]->size / 2;
			cdb.cr1 = cdb.cd_stat;
			fad_reply(cdb.cd_curfad);
			cdb.hirq |= 0x0041;
			break;
		}
		case 0x53:
			// A 24-bit result over two registers: 200 sectors of 2048 bytes are 0x32000 words,
			// giving 0x03 in CR1's low byte and 0x2000 in CR2.
			cdb.cr1 = uint16_t(cdb.cd_stat | ((cdb.calcsize >> 16) & 0xFF));
			cdb.cr2 = uint16_t(cdb.calcsize);
			cdb.cr3 = cdb.cr4 = 0;
			cdb.hirq |= 0x0041;
			break;
		case 0x61:
		case 0x63:
			if (!sector_range(&p, &s, &n))
				return refuse();
			// Type 1 leaves the sectors in the partition, type 2 deletes them when the transfer
			// ends. Nothing moves yet; the host's 32-bit reads of the data port do that.
			cdb.xfer32 = cdblock_transfer{ code == 0x61 ? 1 : 2, p, s, n, 0, 0 };
			cdb.xfercount = 0;
			if (code == 0x61)
				cdb.cd_stat |= CDB_STAT_TRANSFER;
			else
				cdb.cd_stat &= ~CDB_STAT_TRANSFER;
			cdb.hirq |= 0x0083;
			break;
		case 0x62:
			if (!sector_range(&p, &s, &n))
				return refuse();
			delete_sectors(cdb.partitions[p], s, n, -1);
			cdb.cd_stat &= ~CDB_STAT_TRANSFER;
			cdb.hirq |= 0x0081;
			break;
	}
}

// 0x70-0x74: file id = CR3 low byte and CR4.
void cmd_file(uint8_t code)
{
	const uint32_t id = (uint32_t(cdb.cr3 & 0xFF) << 16) | cdb.cr4;
	// Also false for every id while no directory is loaded, which protects the curdir lookups
	// below.
	const bool valid = id < cdb.numfiles;
	switch (code)
	{
		case 0x70:
			if (!valid && id != NO_FILE)
				return refuse();
			cdblock_enter_directory(id);
			cdb.hirq |= 0x0201;
			break;
		case 0x71:
			if (!valid)
				return refuse();
			fad_reply(cdb.curdir[id].firstfad);
			cdb.hirq |= 0x0003;
			break;
		case 0x72:
			cdb.cr2 = uint16_t(cdb.numfiles);
			cdb.cr3 = 0x0100;
			cdb.cr4 = uint16_t(cdb.firstfile);
			cdb.hirq |= 0x0003;
			break;
		case 0x73:
			if (!valid && id != NO_FILE)
				return refuse();
			cdb.cr1 = (cdb.cd_stat | CDB_STAT_TRANSFER) & 0xFF00;
			cdb.cd_stat = cdb.cr1;
			cdb.cr3 = cdb.cr4 = 0;
			if (id == NO_FILE)
			{
				cdb.cr2 = 0x05F4;
				cdb.xfertype = 3;
			}
			else
			{
				const cdblock_direntry &e = cdb.curdir[id];
				// Twelve bytes, hence the 6 words in CR2: start address, length, two zeros, the
				// id's low byte and the flags. cdblock_read_word hands them out from offset 0.
				put_be32(cdb.finfbuf, e.firstfad);
				put_be32(cdb.finfbuf + 4, e.length);
				cdb.finfbuf[8] = cdb.finfbuf[9] = 0;
				cdb.finfbuf[10] = uint8_t(id);
				cdb.finfbuf[11] = e.flags;
				cdb.cr2 = 6;
				cdb.xfertype = 2;
				cdb.xferoffs = 0;
			}
			cdb.hirq |= 0x0003;
			break;
		case 0x74:
		{
			if (!valid)
				return refuse();
			const cdblock_direntry &e = cdb.curdir[id];
			stop_audio();
			cdb.cd_curfad = e.firstfad;
			// In sectors: a file of 5000 bytes plays 3, one shorter than 2048 bytes plays 1.
			cdb.fadstoplay = e.length < 2048 ? 1 : e.length / 2048 + 1;
			cdb.cd_stat = CDB_STAT_PLAY_FILE;
			cdb.playtype = 1;
			fad_reply(cdb.cd_curfad);
			cdb.hirq |= 0x0003;
			break;
		}
	}
}

void execute_command()
{
	// Without a disc, commands all get this same reply and no bit is raised in hirq.
	if (cdb.cdrom == nullptr)
	{
		cdb.cr1 = 0x06FF;
		cdb.cd_stat = CDB_STAT_NODISC;
		cdb.cr2 = cdb.cr3 = cdb.cr4 = 0xFFFF;
		return;
	}
	const uint8_t code = cdb.cr1 >> 8;
	switch (code)
	{
		case 0x00:
			cdb.cr1 = cdb.cd_stat;
			position_reply();
			cdb.hirq |= 0x0001;
			break;
		case 0x01:
			cdb.cr1 = cdb.cd_stat;
			cdb.cr2 = 0x0201;
			cdb.cr3 = 0;
			cdb.cr4 = 0x0400;
			cdb.hirq |= 0x0001;
			break;
		case 0x02:
			cdblock_build_toc();
			cdb.cd_stat = 0x4100;
			// 0xCC is 204 words, or 408 bytes: the 99 track entries and 3 closing entries of 4
			// bytes that cdblock_build_toc lays out.
			cdb.cr2 = 0x00CC;
			cdb.cr3 = cdb.cr4 = 0;
			cdb.xfercount = 0;
			cdb.hirq |= 0x0003;
			break;
		case 0x03:
		{
			cdblock_build_toc();
			const uint32_t leadout = leadout_fad();
			switch (cdb.cr1 & 0xFF)
			{
				case 0:
					cdb.cr2 = 0;
					cdb.cr3 = uint16_t(0x0100 | ((leadout >> 16) & 0xFF));
					cdb.cr4 = uint16_t(leadout);
					break;
				case 1:
					cdb.cr2 = 0;
					cdb.cr3 = 0x0100;
					cdb.cr4 = 0;
					break;
				default:
					channel_printf_error("CD: Unknown request to Get Session Info %x\n", cdb.cr1 & 0xFF);
					break;
			}
			cdb.cr1 = 0;
			cdb.cd_stat = CDB_STAT_PAUSE;
			cdb.hirq |= 0x0001;
			break;
		}
		case 0x04:
			stop_audio();
			cdb.cd_stat = CDB_STAT_PAUSE;
			cdb.cd_curfad = 150;
			cdb.buffull = false;
			position_reply();
			cdb.hirq |= 0x0043;
			break;
		case 0x06: cmd_end_transfer(); break;
		case 0x10: cmd_play_disc(); break;
		case 0x11: cmd_seek(); break;
		case 0x30:
		{
			const uint8_t n = cdb.cr3 >> 8;
			// 0xFF disconnects the drive from the filters; playing then goes on without storing
			// sectors.
			if (n >= CDB_FILTERS && n != 0xFF)
				return refuse();
			cdb.curfilter = n;
			cdb.hirq |= 0x0041;
			break;
		}
		case 0x40:
		case 0x42:
		case 0x44:
		case 0x46:
			cmd_filter(code);
			break;
		case 0x48:
			position_reply();
			cdb.hirq |= 0x0043;
			break;
		case 0x50:
			cdb.cr1 = cdb.cd_stat;
			cdb.cr2 = uint16_t(std::min(cdb.freeblocks, CDB_BLOCKS));
			cdb.cr3 = 0x1800;
			cdb.cr4 = CDB_BLOCKS;
			cdb.hirq |= 0x0043;
			break;
		case 0x51:
		case 0x52:
		case 0x53:
		case 0x61:
		case 0x62:
		case 0x63:
			cmd_buffer(code);
			break;
		case 0x60:
			switch (cdb.cr1 & 0xFF)
			{
				// Applies to sectors read from now on; those already buffered keep the size they
				// were stored with.
				case 0: cdb.sectlenin = 2048; break;
				case 1: cdb.sectlenin = 2336; break;
				case 2: cdb.sectlenin = 2340; break;
				case 3: cdb.sectlenin = 2352; break;
				default: break;
			}
			cdb.hirq |= 0x0643;
			break;
		case 0x67:
			cdb.hirq |= 0x0643;
			break;
		case 0x70:
		case 0x71:
		case 0x72:
		case 0x73:
		case 0x74:
			cmd_file(code);
			break;
		case 0x75:
			cdb.cd_stat = 0x2100;
			cdb.hirq |= 0x02FF;
			break;
		default:
			// Unknown commands are acknowledged and leave the registers as the host wrote them.
			cdb.hirq |= 0x0001;
			break;
	}
}

} // namespace

saturn_cdb_state *saturn_cdb_get_state() { return &cdb; }

void saturn_cdb_init(running_machine *machine)
{
	// in place: the state is too large for a temporary on the stack
	cdb.~saturn_cdb_state();
	// Builds a fresh state at the same address, so pointers from saturn_cdb_get_state stay good.
	new (&cdb) saturn_cdb_state();
	cdb.machine = machine;
	// Must be 0xFF, because 0 would connect filter 0.
	cdb.curfilter = 0xFF;
	cdb.sectlenin = 2048;
	clear_buffer();
}

void cdblock_reset(running_machine *machine)
{
	cdb.machine = machine;
	cdb.hirqmask = cdb.hirq = 0xFFFF;
	// The signature can be read until a command or the first timer tick replaces it.
	cdb.cr1 = 0x0043;   // "CDBLOCK"
	cdb.cr2 = 0x4442;
	cdb.cr3 = 0x4C4F;
	cdb.cr4 = 0x434B;
	cdb.cd_stat = CDB_STAT_PAUSE;
	cdb.curdir.clear();
	cdb.curdir.shrink_to_fit();
	cdb.numfiles = 0;
	cdb.xfertype = 0;
	cdb.xfer32.type = 0;
	cdb.sectlenin = 2048;
	clear_buffer();

	running_device *image = machine ? machine_find_device(machine, "cdrom") : nullptr;
	cdb.cdrom = image ? cdrom_image_get_cdrom(image) : nullptr;
	cdb.cdda = machine ? machine_find_device(machine, "cdda") : nullptr;
	if (cdb.cdda != nullptr)
	{
		// Stopped before the disc is exchanged, so the audio device is not left playing from the
		// previous one.
		stop_audio();
		cdda_set_cdrom(cdb.cdda, cdb.cdrom);
	}
	// Reading the root directory needs cdb.cdrom, set above. Without a disc the listing stays
	// empty and the status says so.
	if (cdb.cdrom != nullptr)
		cdblock_enter_directory(NO_FILE);
	else
		cdb.cd_stat = CDB_STAT_NODISC;

	cdb.sector_timer = machine ? machine_find_device(machine, "sector_timer") : nullptr;
	arm_sector_timer();
}

// The state is static and outlives the machine, so the device pointers are dropped and the
// directory's memory is released here.
void cdblock_exit(running_machine *)
{
	cdb.curdir.clear();
	cdb.curdir.shrink_to_fit();
	cdb.numfiles = 0;
	cdb.cdrom = nullptr;
	cdb.cdda = nullptr;
	cdb.sector_timer = nullptr;
}

void cdblock_sector_tick(running_device *, void *, int32_t)
{
	if (cdb.fadstoplay > 0)
		cdblock_play_sector();
	else
		cdb.hirq |= CDB_HIRQ_SCDQ;
	// Set after the sector is handled, since reaching the end of play replaces the whole status. A
	// host write to CR1 takes the bit away again, which tells a periodic report from a command's
	// reply.
	cdb.cd_stat |= CDB_STAT_PERIODIC;
	cdb.cr1 = cdb.cd_stat;
	fad_reply(cdb.cd_curfad);
	arm_sector_timer();
}

uint32_t stvcd_r(address_space *, offs_t offset, uint32_t mem_mask)
{
	switch (offset * 4)
	{
		case 0x18000:
		case 0x98000:
			// The access width picks the source: 32-bit reads take buffered sectors, 16-bit reads
			// take the table of contents or file information.
			if (mem_mask == 0xFFFFFFFF)
				return read_sector_word();
			if (mem_mask == 0xFFFF0000)
				return uint32_t(cdblock_read_word()) << 16;
			if (mem_mask == 0x0000FFFF)
				return cdblock_read_word();
			channel_printf_error("CD: Unknown data buffer read @ mask = %08x\n", mem_mask);
			return 0;
		case 0x90008:
			// Reading has an effect: the bits in 0x0028 are dropped, and the buffer-full bit is
			// then set again from buffull, so it follows the buffer's real condition.
			cdb.hirq &= ~0x0028;
			if (cdb.buffull)
				cdb.hirq |= CDB_HIRQ_BFUL;
			cdb.hirq |= CDB_HIRQ_CSCT;
			return uint32_t(cdb.hirq) << 16;
		case 0x9000C: return uint32_t(cdb.hirqmask) << 16;
		case 0x90018: return uint32_t(cdb.cr1) << 16;
		case 0x9001C: return uint32_t(cdb.cr2) << 16;
		case 0x90020: return uint32_t(cdb.cr3) << 16;
		case 0x90024: return uint32_t(cdb.cr4) << 16;
		default: return 0;
	}
}

void stvcd_w(address_space *, offs_t offset, uint32_t data, uint32_t)
{
	const uint16_t value = uint16_t(data >> 16);
	switch (offset * 4)
	{
		// The host acknowledges by writing 0 bits: 0x0041 with 0xFFFE written leaves 0x0040.
		// Writing 1 cannot set a bit.
		case 0x90008: cdb.hirq &= value; break;
		case 0x9000C: cdb.hirqmask = value; break;
		case 0x90018:
			cdb.cr1 = value;
			cdb.cd_stat &= ~CDB_STAT_PERIODIC;
			break;
		case 0x9001C: cdb.cr2 = value; break;
		case 0x90020: cdb.cr3 = value; break;
		case 0x90024:
			// CR4 has to be written last, because this write starts the command with whatever CR1
			// to CR3 hold.
			cdb.cr4 = value;
			execute_command();
			break;
		default: break;
	}
}

void cdblock_build_toc()
{
	uint8_t *toc = cdb.tocbuf;
	// Entries past the last track read FF.
	std::memset(toc, 0xFF, sizeof(cdb.tocbuf));
	const uint32_t ntrks = std::min(cdrom_track_count(cdb.cdrom), CD_MAX_TRACKS);
	for (uint32_t i = 0; i < ntrks; i++)
	{
		put_be32(toc + 4 * i, cdrom_track_start(cdb.cdrom, i) + 150);
		// Written after the address, whose top byte it replaces. A data track with control 4 that
		// starts at sector 0 reads 41 00 00 96.
		toc[4 * i] = uint8_t(cdrom_track_adr_control(cdb.cdrom, i) * 16 + 1);
	}
	const uint8_t first = toc[0];
	const uint8_t last = toc[4 * (ntrks ? ntrks - 1 : 0)];
	const uint8_t tail[12] = { first, 1, 0, 0, last, uint8_t(ntrks), 0, 0, first, 0, 0, 0 };
	std::memcpy(toc + 99 * 4, tail, sizeof(tail));
	// Fills the last entry of the tail just copied; its top byte is then replaced by the first
	// track's control byte, as in the track entries.
	put_be32(toc + 101 * 4, leadout_fad());
	toc[101 * 4] = first;
	cdb.xfertype = 1;
	cdb.xferoffs = 0;
}

uint16_t cdblock_read_word()
{
	const uint8_t *buf;
	uint32_t size;
	if (cdb.xfertype == 1)
	{
		buf = cdb.tocbuf;
		size = sizeof(cdb.tocbuf);
	}
	else if (cdb.xfertype == 2)
	{
		buf = cdb.finfbuf;
		size = sizeof(cdb.finfbuf);
	}
	else
		return 0xFFFF;
	const uint16_t word = uint16_t((buf[cdb.xferoffs] << 8) | buf[cdb.xferoffs + 1]);
	cdb.xferoffs += 2;
	cdb.xfercount += 2;
	// After the last word the transfer switches itself off and further reads give 0xFFFF.
	if (cdb.xferoffs >= size)
		cdb.xfertype = 0;
	return word;
}

void cdblock_play_sector()
{
	// The mask compares the state part of the status, so periodic and transfer flags do not stop
	// playback.
	if ((cdb.cd_stat & 0x0F00) != CDB_STAT_PLAY || cdb.fadstoplay == 0 || cdb.cdrom == nullptr)
		return;
	logerror("STVCD: Reading FAD %d\n", cdb.cd_curfad);

	// With no filter or a full buffer the sector is not read, but the position below still moves
	// on.
	if (cdb.curfilter != 0xFF && !cdb.buffull)
	{
		cdblock_sector_buffer &w = cdb.curblock;
		const uint32_t lba = cdb.cd_curfad - 150;
		read_raw_sector(lba, w.data);
		cdb.cr3 = uint16_t(0x0100 | ((cdb.cd_curfad >> 16) & 0xFF));
		cdb.cr4 = uint16_t(cdb.cd_curfad);
		w.fad = cdb.cd_curfad;
		w.size = int32_t(cdb.sectlenin);
		w.fnum = w.chan = w.subm = w.cinf = 0;
		const bool audio = cdrom_get_track_type(cdb.cdrom, cdrom_find_track(cdb.cdrom, lba)) == CD_TRACK_AUDIO;
		if (!audio && w.data[15] == 2)
		{
			w.fnum = w.data[16];
			w.chan = w.data[17];
			w.subm = w.data[18];
			w.cinf = w.data[19];
			// Form 2 sectors carry 2324 data bytes, whatever length the host chose.
			if (w.subm & 0x20)
				w.size = 2324;
		}
		filter_sector(audio);
	}

	cdb.cd_curfad++;
	cdb.fadstoplay--;
	cdb.hirq |= CDB_HIRQ_CSCT;
	if (cdb.fadstoplay == 0)
	{
		cdb.cd_stat = CDB_STAT_PAUSE;
		cdb.hirq |= CDB_HIRQ_CSCT | CDB_HIRQ_PEND;
		if (cdb.playtype == 1)
			cdb.hirq |= CDB_HIRQ_EFLS;
	}
}

void cdblock_enter_directory(uint32_t fileid)
{
	if (cdb.cdrom == nullptr)
		return;
	if (fileid == NO_FILE)
	{
		uint8_t sect[2048];
		bool found = false;
		// Address 166 is sector 16, where ISO 9660 volume descriptors begin. The search ends at
		// the terminator, type 0xFF, or at address 199.
		for (uint32_t fad = 166; fad < 200; fad++)
		{
			std::memset(sect, 0, sizeof(sect));
			if (!cdrom_read_data(cdb.cdrom, fad - 150, sect, CD_TRACK_MODE1))
				continue;
			if (std::memcmp(sect + 1, "CD001", 5) != 0)
				continue;
			if (sect[0] == 0xFF)
				break;
			if (sect[0] != 1)
				continue;
			const uint8_t *rec = sect + 156;
			cdblock_direntry &root = cdb.curroot;
			// ISO 9660 stores these numbers in both byte orders, little-endian first, and that
			// half is read here. Adding 150 turns the sector into a frame address.
			root.firstfad = get_le32(rec + 2) + 150;
			root.length = get_le32(rec + 10);
			root.flags = rec[25];
			const uint32_t namelen = std::min<uint32_t>(rec[32], 127);
			std::memcpy(root.name, rec + 33, namelen);
			root.name[namelen] = 0;
			if (root.length > CDB_DIR_BUFFER)
				channel_printf_error("ERROR: root directory too big (%d)\n", root.length);
			found = true;
		}
		if (found)
			cdblock_load_directory(cdb.curroot.firstfad, cdb.curroot.length);
		return;
	}
	if (fileid >= cdb.numfiles)
		return;
	// Copied out, because loading the directory replaces curdir.
	const cdblock_direntry entry = cdb.curdir[fileid];
	if (entry.length > CDB_DIR_BUFFER)
		channel_printf_error("ERROR: new directory too big (%d)!\n", entry.length);
	cdblock_load_directory(entry.firstfad, entry.length);
}

void cdblock_load_directory(uint32_t fad, uint32_t length)
{
	std::vector<uint8_t> buf(CDB_DIR_BUFFER, 0);
	// Limits the read to the buffer, so a directory reported as too big is cut short. Whole
	// sectors count: a length of 4096 reads 2.
	const uint32_t sectors = std::min<uint32_t>(length / 2048, CDB_DIR_BUFFER / 2048);
	for (uint32_t i = 0; i < sectors && fad >= 150 && cdb.cdrom != nullptr; i++)
		cdrom_read_data(cdb.cdrom, fad - 150 + i, &buf[i * 2048], CD_TRACK_MODE1);

	// a record counts when it and its name lie inside the buffer
	auto fits = [&](uint32_t off) {
		// The first test makes the reads at off and off + 32 lie inside the buffer. A length of 0
		// ends the walk, which would otherwise stay on the same record.
		return off + 33 <= CDB_DIR_BUFFER && buf[off] != 0 && off + buf[off] <= CDB_DIR_BUFFER
		       && off + 33 + buf[off + 32] <= CDB_DIR_BUFFER;
	};
	std::vector<uint32_t> records;
	for (uint32_t off = 0; fits(off); off += buf[off])
		records.push_back(off);

	cdb.curdir.assign(records.size(), cdblock_direntry{});
	for (size_t i = 0; i < records.size(); i++)
	{
		const uint8_t *rec = &buf[records[i]];
		cdblock_direntry &e = cdb.curdir[i];
		e.flags = rec[25];
		e.length = get_le32(rec + 10);
		e.firstfad = get_le32(rec + 2) + 150;
		const uint32_t namelen = std::min<uint32_t>(rec[32], 127);
		std::memcpy(e.name, rec + 33, namelen);
		e.name[namelen] = 0;
	}
	cdb.numfiles = uint32_t(records.size());
	// Flag 0x02 marks a directory. With two directory entries ahead of the first file, firstfile
	// becomes 2, which command 0x72 reports.
	for (uint32_t i = 0; i < cdb.numfiles; i++)
		if (!(cdb.curdir[i].flags & 0x02))
		{
			cdb.firstfile = i;
			break;
		}
}
