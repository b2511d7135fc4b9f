// shortdisks.h - floppy images whose file ends inside sector 2 of track 0
// (512 bytes, N = 2): sector 1 whole, of '1' bytes, sector 2 cut after 100
// bytes. A D88, an extended CPC DSK and an ImageDisk image.
#pragma once

#include <string>

inline std::string short_disk_sector1() { return std::string(512, '1'); }
inline std::string short_disk_le16(unsigned v) { return std::string{ char(v & 0xff), char(v >> 8) }; }
inline std::string short_disk_le32(unsigned v) { return short_disk_le16(v & 0xffff) + short_disk_le16(v >> 16); }

inline std::string short_d88()
{
	std::string image(0x2b0, '\0');
	image.replace(28, 4, short_disk_le32(0x2b0 + 16 + 512 + 16 + 100));
	image.replace(32, 4, short_disk_le32(0x2b0));
	for (char r : { 1, 2 })
		image += std::string{ 0, 0, r, 2 } + short_disk_le16(2) + std::string(8, '\0') + short_disk_le16(512) +
		         (r == 1 ? short_disk_sector1() : std::string(100, '2'));
	return image;
}

inline std::string short_imd()
{
	return std::string("IMD 1.18: 01/01/2026 00:00:00\r\n\x1a", 32) + std::string{ 5, 0, 0, 2, 2, 1, 2 } + '\1' +
	       short_disk_sector1() + '\1' + std::string(100, '2');
}

inline std::string short_dsk()
{
	std::string image = "EXTENDED CPC DSK File\r\nDisk-Info\r\n";
	image.resize(256, '\0');
	image[48] = 1;
	image[49] = 1;
	image[52] = 5;   // track record: 1,280 bytes
	std::string track = "Track-Info\r\n";
	track.resize(256, '\0');
	track[20] = 2;
	track[21] = 2;
	for (char r : { 1, 2 })
		track.replace(size_t(24 + 8 * (r - 1)), 8, std::string{ 0, 0, r, 2, 0, 0 } + short_disk_le16(512));
	return image + track + short_disk_sector1() + std::string(100, '2');
}
