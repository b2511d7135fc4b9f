// imddisc.h - the test disc of the Acorn systems' disc tests: 40 tracks of
// ten 256-byte sectors numbered 0-9 in FM, as an ImageDisk image; byte i of
// sector s on track t is t x 7 + s x 13 + i.
#pragma once

#include <cstdint>
#include <string>

inline uint8_t disc_byte(int track, int sector, int i) { return uint8_t(track * 7 + sector * 13 + i); }

inline std::string imd_disc()
{
	std::string image = "IMD 1.18: bbc test disc\r\n\x1a";
	for (int track = 0; track < 40; track++)
	{
		image += char(0);   // mode: 500 kbps FM
		image += char(track);
		image += char(0);
		image += char(10);
		image += char(1);   // 256 bytes
		for (int sector = 0; sector < 10; sector++)
			image += char(sector);
		for (int sector = 0; sector < 10; sector++)
		{
			image += char(1);
			for (int i = 0; i < 256; i++)
				image += char(disc_byte(track, sector, i));
		}
	}
	return image;
}
