// ym2151.cpp - the YM2151 (OPM) engine, registers, timers and interrupts.
#include "ym2151.h"

#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace {

// The phase steps of one octave (octave 2 of the key code), 64 per semitone.
constexpr uint16_t opm_note_rom[768] = {
	1299, 1300, 1301, 1302, 1303, 1304, 1305, 1306, 1308, 1309, 1310, 1311, 1313, 1314, 1315, 1316,
	1318, 1319, 1320, 1321, 1322, 1323, 1324, 1325, 1327, 1328, 1329, 1330, 1332, 1333, 1334, 1335,
	1337, 1338, 1339, 1340, 1341, 1342, 1343, 1344, 1346, 1347, 1348, 1349, 1351, 1352, 1353, 1354,
	1356, 1357, 1358, 1359, 1361, 1362, 1363, 1364, 1366, 1367, 1368, 1369, 1371, 1372, 1373, 1374,
	1376, 1377, 1378, 1379, 1381, 1382, 1383, 1384, 1386, 1387, 1388, 1389, 1391, 1392, 1393, 1394,
	1396, 1397, 1398, 1399, 1401, 1402, 1403, 1404, 1406, 1407, 1408, 1409, 1411, 1412, 1413, 1414,
	1416, 1417, 1418, 1419, 1421, 1422, 1423, 1424, 1426, 1427, 1429, 1430, 1431, 1432, 1434, 1435,
	1437, 1438, 1439, 1440, 1442, 1443, 1444, 1445, 1447, 1448, 1449, 1450, 1452, 1453, 1454, 1455,
	1458, 1459, 1460, 1461, 1463, 1464, 1465, 1466, 1468, 1469, 1471, 1472, 1473, 1474, 1476, 1477,
	1479, 1480, 1481, 1482, 1484, 1485, 1486, 1487, 1489, 1490, 1492, 1493, 1494, 1495, 1497, 1498,
	1501, 1502, 1503, 1504, 1506, 1507, 1509, 1510, 1512, 1513, 1514, 1515, 1517, 1518, 1520, 1521,
	1523, 1524, 1525, 1526, 1528, 1529, 1531, 1532, 1534, 1535, 1536, 1537, 1539, 1540, 1542, 1543,
	1545, 1546, 1547, 1548, 1550, 1551, 1553, 1554, 1556, 1557, 1558, 1559, 1561, 1562, 1564, 1565,
	1567, 1568, 1569, 1570, 1572, 1573, 1575, 1576, 1578, 1579, 1580, 1581, 1583, 1584, 1586, 1587,
	1590, 1591, 1592, 1593, 1595, 1596, 1598, 1599, 1601, 1602, 1604, 1605, 1607, 1608, 1609, 1610,
	1613, 1614, 1615, 1616, 1618, 1619, 1621, 1622, 1624, 1625, 1627, 1628, 1630, 1631, 1632, 1633,
	1637, 1638, 1639, 1640, 1642, 1643, 1645, 1646, 1648, 1649, 1651, 1652, 1654, 1655, 1656, 1657,
	1660, 1661, 1663, 1664, 1666, 1667, 1669, 1670, 1672, 1673, 1675, 1676, 1678, 1679, 1681, 1682,
	1685, 1686, 1688, 1689, 1691, 1692, 1694, 1695, 1697, 1698, 1700, 1701, 1703, 1704, 1706, 1707,
	1709, 1710, 1712, 1713, 1715, 1716, 1718, 1719, 1721, 1722, 1724, 1725, 1727, 1728, 1730, 1731,
	1734, 1735, 1737, 1738, 1740, 1741, 1743, 1744, 1746, 1748, 1749, 1751, 1752, 1754, 1755, 1757,
	1759, 1760, 1762, 1763, 1765, 1766, 1768, 1769, 1771, 1773, 1774, 1776, 1777, 1779, 1780, 1782,
	1785, 1786, 1788, 1789, 1791, 1793, 1794, 1796, 1798, 1799, 1801, 1802, 1804, 1806, 1807, 1809,
	1811, 1812, 1814, 1815, 1817, 1819, 1820, 1822, 1824, 1825, 1827, 1828, 1830, 1832, 1833, 1835,
	1837, 1838, 1840, 1841, 1843, 1845, 1846, 1848, 1850, 1851, 1853, 1854, 1856, 1858, 1859, 1861,
	1864, 1865, 1867, 1868, 1870, 1872, 1873, 1875, 1877, 1879, 1880, 1882, 1884, 1885, 1887, 1888,
	1891, 1892, 1894, 1895, 1897, 1899, 1900, 1902, 1904, 1906, 1907, 1909, 1911, 1912, 1914, 1915,
	1918, 1919, 1921, 1923, 1925, 1926, 1928, 1930, 1932, 1933, 1935, 1937, 1939, 1940, 1942, 1944,
	1946, 1947, 1949, 1951, 1953, 1954, 1956, 1958, 1960, 1961, 1963, 1965, 1967, 1968, 1970, 1972,
	1975, 1976, 1978, 1980, 1982, 1983, 1985, 1987, 1989, 1990, 1992, 1994, 1996, 1997, 1999, 2001,
	2003, 2004, 2006, 2008, 2010, 2011, 2013, 2015, 2017, 2019, 2021, 2022, 2024, 2026, 2028, 2029,
	2032, 2033, 2035, 2037, 2039, 2041, 2043, 2044, 2047, 2048, 2050, 2052, 2054, 2056, 2058, 2059,
	2062, 2063, 2065, 2067, 2069, 2071, 2073, 2074, 2077, 2078, 2080, 2082, 2084, 2086, 2088, 2089,
	2092, 2093, 2095, 2097, 2099, 2101, 2103, 2104, 2107, 2108, 2110, 2112, 2114, 2116, 2118, 2119,
	2122, 2123, 2125, 2127, 2129, 2131, 2133, 2134, 2137, 2139, 2141, 2142, 2145, 2146, 2148, 2150,
	2153, 2154, 2156, 2158, 2160, 2162, 2164, 2165, 2168, 2170, 2172, 2173, 2176, 2177, 2179, 2181,
	2185, 2186, 2188, 2190, 2192, 2194, 2196, 2197, 2200, 2202, 2204, 2205, 2208, 2209, 2211, 2213,
	2216, 2218, 2220, 2222, 2223, 2226, 2227, 2230, 2232, 2234, 2236, 2238, 2239, 2242, 2243, 2246,
	2249, 2251, 2253, 2255, 2256, 2259, 2260, 2263, 2265, 2267, 2269, 2271, 2272, 2275, 2276, 2279,
	2281, 2283, 2285, 2287, 2288, 2291, 2292, 2295, 2297, 2299, 2301, 2303, 2304, 2307, 2308, 2311,
	2315, 2317, 2319, 2321, 2322, 2325, 2326, 2329, 2331, 2333, 2335, 2337, 2338, 2341, 2342, 2345,
	2348, 2350, 2352, 2354, 2355, 2358, 2359, 2362, 2364, 2366, 2368, 2370, 2371, 2374, 2375, 2378,
	2382, 2384, 2386, 2388, 2389, 2392, 2393, 2396, 2398, 2400, 2402, 2404, 2407, 2410, 2411, 2414,
	2417, 2419, 2421, 2423, 2424, 2427, 2428, 2431, 2433, 2435, 2437, 2439, 2442, 2445, 2446, 2449,
	2452, 2454, 2456, 2458, 2459, 2462, 2463, 2466, 2468, 2470, 2472, 2474, 2477, 2480, 2481, 2484,
	2488, 2490, 2492, 2494, 2495, 2498, 2499, 2502, 2504, 2506, 2508, 2510, 2513, 2516, 2517, 2520,
	2524, 2526, 2528, 2530, 2531, 2534, 2535, 2538, 2540, 2542, 2544, 2546, 2549, 2552, 2553, 2556,
	2561, 2563, 2565, 2567, 2568, 2571, 2572, 2575, 2577, 2579, 2581, 2583, 2586, 2589, 2590, 2593,
};
// The LFO's noise waveform by LFO phase.
constexpr uint8_t opm_lfo_noise[256] = {
	0xff, 0xee, 0xd3, 0x80, 0x58, 0xda, 0x7f, 0x94, 0x9e, 0xe3, 0xfa, 0x00, 0x4d, 0xfa, 0xff, 0x6a,
	0x7a, 0xde, 0x49, 0xf6, 0x00, 0x33, 0xbb, 0x63, 0x91, 0x60, 0x51, 0xff, 0x00, 0xd8, 0x7f, 0xde,
	0xdc, 0x73, 0x21, 0x85, 0xb2, 0x9c, 0x5d, 0x24, 0xcd, 0x91, 0x9e, 0x76, 0x7f, 0x20, 0xfb, 0xf3,
	0x00, 0xa6, 0x3e, 0x42, 0x27, 0x69, 0xae, 0x33, 0x45, 0x44, 0x11, 0x41, 0x72, 0x73, 0xdf, 0xa2,
	0x32, 0xbd, 0x7e, 0xa8, 0x13, 0xeb, 0xd3, 0x15, 0xdd, 0xfb, 0xc9, 0x9d, 0x61, 0x2f, 0xbe, 0x9d,
	0x23, 0x65, 0x51, 0x6a, 0x84, 0xf9, 0xc9, 0xd7, 0x23, 0xbf, 0x65, 0x19, 0xdc, 0x03, 0xf3, 0x24,
	0x33, 0xb6, 0x1e, 0x57, 0x5c, 0xac, 0x25, 0x89, 0x4d, 0xc5, 0x9c, 0x99, 0x15, 0x07, 0xcf, 0xba,
	0xc5, 0x9b, 0x15, 0x4d, 0x8d, 0x2a, 0x1e, 0x1f, 0xea, 0x2b, 0x2f, 0x64, 0xa9, 0x50, 0x3d, 0xab,
	0x50, 0x77, 0xe9, 0xc0, 0xac, 0x6d, 0x3f, 0xca, 0xcf, 0x71, 0x7d, 0x80, 0xa6, 0xfd, 0xff, 0xb5,
	0xbd, 0x6f, 0x24, 0x7b, 0x00, 0x99, 0x5d, 0xb1, 0x48, 0xb0, 0x28, 0x7f, 0x80, 0xec, 0xbf, 0x6f,
	0x6e, 0x39, 0x90, 0x42, 0xd9, 0x4e, 0x2e, 0x12, 0x66, 0xc8, 0xcf, 0x3b, 0x3f, 0x10, 0x7d, 0x79,
	0x00, 0xd3, 0x1f, 0x21, 0x93, 0x34, 0xd7, 0x19, 0x22, 0xa2, 0x08, 0x20, 0xb9, 0xb9, 0xef, 0x51,
	0x99, 0xde, 0xbf, 0xd4, 0x09, 0x75, 0xe9, 0x8a, 0xee, 0xfd, 0xe4, 0x4e, 0x30, 0x17, 0xdf, 0xce,
	0x11, 0xb2, 0x28, 0x35, 0xc2, 0x7c, 0x64, 0xeb, 0x91, 0x5f, 0x32, 0x0c, 0x6e, 0x00, 0xf9, 0x92,
	0x19, 0xdb, 0x8f, 0xab, 0xae, 0xd6, 0x12, 0xc4, 0x26, 0x62, 0xce, 0xcc, 0x0a, 0x03, 0xe7, 0xdd,
	0xe2, 0x4d, 0x8a, 0xa6, 0x46, 0x95, 0x0f, 0x8f, 0xf5, 0x15, 0x97, 0x32, 0xd4, 0x28, 0x1e, 0x55,
};

// Envelope increments, 19 rows of 8, addressed by row x 8.
constexpr uint8_t opm_eg_increments[19 * 8] = {
	0, 1, 0, 1, 0, 1, 0, 1,   0, 1, 0, 1, 1, 1, 0, 1,   0, 1, 1, 1, 0, 1, 1, 1,   0, 1, 1, 1, 1, 1, 1, 1,
	1, 1, 1, 1, 1, 1, 1, 1,   1, 1, 1, 2, 1, 1, 1, 2,   1, 2, 1, 2, 1, 2, 1, 2,   1, 2, 2, 2, 1, 2, 2, 2,
	2, 2, 2, 2, 2, 2, 2, 2,   2, 2, 2, 4, 2, 2, 2, 4,   2, 4, 2, 4, 2, 4, 2, 4,   2, 4, 4, 4, 2, 4, 4, 4,
	4, 4, 4, 4, 4, 4, 4, 4,   4, 4, 4, 8, 4, 4, 4, 8,   4, 8, 4, 8, 4, 8, 4, 8,   4, 8, 8, 8, 4, 8, 8, 8,
	8, 8, 8, 8, 8, 8, 8, 8,   16, 16, 16, 16, 16, 16, 16, 16,   0, 0, 0, 0, 0, 0, 0, 0,
};

// Both arrays are indexed by an effective rate, the register's rate plus the key scaling. select
// is the offset of a row of eight in opm_eg_increments, and shift says that the envelope moves
// once every 2^shift envelope clocks.
struct eg_rate_tables
{
	uint8_t select[128];
	uint8_t shift[128];
};

// Indices 0-31 belong to a register rate of 0 and pick row 18, all zeros, so the envelope stands
// still whatever the key scaling adds. From 32 to 79 the rows 0-3 repeat while the shift falls by
// one every four indices, from 11 to 0. From 80 to 91 the shift stays 0 and the rows 4-15 grow in
// size, and from 92 on row 16 adds 8 on each clock. The highest index in use is 94 + 31 = 125.
constexpr eg_rate_tables make_eg_rates()
{
	eg_rate_tables t{};
	for (int r = 0; r < 128; r++)
	{
		if (r < 32)
		{
			t.select[r] = 144;
			t.shift[r] = 0;
		}
		else if (r < 80)
		{
			t.select[r] = uint8_t(8 * ((r - 32) % 4));
			t.shift[r] = uint8_t(11 - ((r - 32) >> 2));
		}
		else if (r < 92)
		{
			t.select[r] = uint8_t(8 * (r - 76));
			t.shift[r] = 0;
		}
		else
		{
			t.select[r] = 128;
			t.shift[r] = 0;
		}
	}
	return t;
}
constexpr eg_rate_tables EG_RATES = make_eg_rates();
// Checks the entries at the borders of the ranges, where a slip in the formulas would show first.
static_assert(EG_RATES.select[0] == 144 && EG_RATES.select[33] == 8 && EG_RATES.shift[32] == 11 && EG_RATES.select[80] == 32 &&
              EG_RATES.select[91] == 120 && EG_RATES.select[92] == 128, "envelope rate tables");

// Offsets into freq_tab, at 64 entries per semitone: 384 is six semitones up and 608 nine and a
// half.
constexpr uint32_t opm_dt2_offsets[4] = { 0, 384, 500, 608 };

// One row for each DT1 depth and one column for every four key codes (key code >> 2).
// ym2151_build_chip_tables scales the values to phase steps and adds the negated rows for depths
// 4-7.
constexpr uint8_t opm_dt1_rom[4][32] = {
	{ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
	{ 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 8, 8 },
	{ 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 16, 16, 16 },
	{ 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 22, 22, 22, 22 },
};

// Thirteen blocks of 256 levels, each level as a positive and negative pair. Each block has half
// the amplitude of the one before it, so 512 entries further on is 6 dB quieter.
constexpr int EXP_TABLE_SIZE = 13 * 512;
// op_output multiplies the envelope by 8, and 832 x 8 = 6656 is the end of the exponent table.
// From here on the result would be 0 whatever the phase, so callers skip the lookup.
constexpr int ENV_QUIET = 832;

struct shared_tables
{
	// Even entries are positive and odd ones their negatives, so the lowest bit of an index is the
	// sign of the output.
	int32_t  exp[EXP_TABLE_SIZE];
	// Attenuation of one full sine in exponent table units, with the sign of the sine in the
	// lowest bit. Adding an envelope multiplied by 8 leaves that bit alone.
	uint32_t logsin[1024];
	uint32_t sustain[16];
};

// Built (with the same values) whenever a chip is created.
shared_tables g_tables;

shared_tables &tables()
{
	return g_tables;
}

// Computes one operator sample without a multiplication by adding logarithms. The upper half of
// the phase selects one of 1024 sine positions, after pm has been added in the same 16.16 format.
// The envelope and the sine's attenuation are then summed and looked up in exp. At the sine's peak
// with envelope 0 the index is 0 and the output 8168; half a cycle later the index is 1 and the
// output -8168. Wrapping of the sum does no harm, as only ten bits of the position are kept.
inline int32_t op_output(const YM2151Operator &op, uint32_t env, int32_t pm)
{
	const shared_tables &t = g_tables;
	const uint32_t index = uint32_t(int32_t((op.phase & ~0xffffu) + uint32_t(pm)) >> 16) & 1023;
	const uint32_t p = (env << 3) + t.logsin[index];
	return p >= uint32_t(EXP_TABLE_SIZE) ? 0 : t.exp[p];
}

// The shift is done unsigned because shifting a negative value left is undefined before C++20, and
// modulation is often negative.
int32_t shift_left(int32_t value, uint32_t shift)
{
	return int32_t(uint32_t(value) << shift);
}

// mul holds twice the frequency multiple so that a half can be expressed, and the final shift
// takes the factor out again. The result is cached for phase_step, so it has to be refreshed after
// a change of kc_i, dt1, dt2 or mul. A negative dt1 works through unsigned wraparound.
void recompute_freq(YM2151 *chip, YM2151Operator *op)
{
	op->freq = ((chip->freq_tab[op->kc_i + op->dt2] + uint32_t(op->dt1)) * op->mul) >> 1;
}

void refresh_attack(YM2151Operator *op)
{
	// Key scaling: higher notes run through their envelopes faster. With ks = 5 the key code adds
	// 0-3 to the rate, with ks = 2 it adds 0-31.
	const uint32_t v = op->kc >> op->ks;
	if (op->ar + v >= 94)
	{
		op->eg_sh_ar = 0;
		// Row 17 has increments of 16, with which attack_step computes volume + ~volume = -1 and
		// clamps it to 0, so the attack completes in one step. The highest register rate, 94, gets
		// here without any key scaling.
		op->eg_sel_ar = 17 * 8;
	}
	else
	{
		op->eg_sh_ar = EG_RATES.shift[op->ar + v];
		op->eg_sel_ar = EG_RATES.select[op->ar + v];
	}
}

// Refreshes the decay, sustain and release entries together, since all three share the key
// scaling. The attack is kept apart because of its special top rates. Both must follow a change of
// kc or ks.
void refresh_rates(YM2151Operator *op)
{
	const uint32_t v = op->kc >> op->ks;
	op->eg_sh_d1r = EG_RATES.shift[op->d1r + v];
	op->eg_sel_d1r = EG_RATES.select[op->d1r + v];
	op->eg_sh_d2r = EG_RATES.shift[op->d2r + v];
	op->eg_sel_d2r = EG_RATES.select[op->d2r + v];
	op->eg_sh_rr = EG_RATES.shift[op->rr + v];
	op->eg_sel_rr = EG_RATES.select[op->rr + v];
}

void attack_step(YM2151 *chip, YM2151Operator *op)
{
	const uint8_t inc = opm_eg_increments[op->eg_sel_ar + ((chip->eg_cnt >> op->eg_sh_ar) & 7)];
	// volume is an attenuation, so an attack lowers it, by a share of what is left, which gives a
	// curve that flattens towards full level. From 1023 an increment of 1 gives 1023 - 64 = 959
	// and one of 8 gives 511. ~volume is negative and the shift rounds down, so any increment
	// above 0 makes progress, even close to 0.
	op->volume += (~op->volume * int32_t(inc)) >> 4;
	if (op->volume <= 0)
	{
		op->volume = 0;
		op->state = OPM_EG_DECAY;
	}
}

// Advances all 32 envelopes by one envelope clock; ym2151_generate has already increased eg_cnt.
// In each phase the low bits of the counter must be zero for a step to take place, and the next
// three bits pick the column of the increment row. With a shift of 11 that is a step every 2048
// clocks and a full row every 16384.
void envelope_tick(YM2151 *chip)
{
	for (YM2151Operator &op : chip->oper)
	{
		switch (op.state)
		{
			case OPM_EG_ATTACK:
				if ((chip->eg_cnt & ((1u << op.eg_sh_ar) - 1)) == 0)
					attack_step(chip, &op);
				break;
			case OPM_EG_DECAY:
				if ((chip->eg_cnt & ((1u << op.eg_sh_d1r) - 1)) == 0)
				{
					op.volume += opm_eg_increments[op.eg_sel_d1r + ((chip->eg_cnt >> op.eg_sh_d1r) & 7)];
					// The level may be passed by a few units and is left there. With d1l = 0 the
					// decay ends at its first step.
					if (uint32_t(op.volume) >= op.d1l)
						op.state = OPM_EG_SUSTAIN;
				}
				break;
			case OPM_EG_SUSTAIN:
				if ((chip->eg_cnt & ((1u << op.eg_sh_d2r) - 1)) == 0)
				{
					op.volume += opm_eg_increments[op.eg_sel_d2r + ((chip->eg_cnt >> op.eg_sh_d2r) & 7)];
					// 1023 is the largest attenuation. A silent operator takes no further steps
					// until a key-on restarts it.
					if (op.volume >= 1023)
					{
						op.volume = 1023;
						op.state = OPM_EG_SILENT;
					}
				}
				break;
			case OPM_EG_RELEASE:
				if ((chip->eg_cnt & ((1u << op.eg_sh_rr) - 1)) == 0)
				{
					op.volume += opm_eg_increments[op.eg_sel_rr + ((chip->eg_cnt >> op.eg_sh_rr) & 7)];
					if (op.volume >= 1023)
					{
						op.volume = 1023;
						op.state = OPM_EG_SILENT;
					}
				}
				break;
			default:
				break;
		}
	}
}

// The level, the envelope and the tremolo add up because all are attenuations in the same unit, 64
// to a halving of amplitude. The sum may pass 1023; callers compare it with ENV_QUIET before a
// table lookup. AMmask is all ones or zero, so it switches the tremolo without a branch.
uint32_t operator_env(const YM2151Operator &op, uint32_t am)
{
	return op.tl + uint32_t(op.volume) + (am & op.AMmask);
}

// Computes one sample of a channel in the order M1, M2, C1, C2. The in_ fields are the modulation
// inputs, cleared here and then filled through the target pointers that ym2151_route_channel set.
// An operator that feeds a later one does so within the sample. C1 runs after M2, so a link from
// C1 to M2 goes through in_mem and mem_value and arrives one sample later.
void channel_calc(YM2151 *chip, int ch)
{
	YM2151Operator *m1 = &chip->oper[ch * 4];
	YM2151Operator *m2 = m1 + 1;
	YM2151Operator *c1 = m1 + 2;
	YM2151Operator *c2 = m1 + 3;
	chip->in_m2 = chip->in_c1 = chip->in_c2 = chip->in_mem = 0;
	*m1->mem_target = m1->mem_value;
	// Depth 1 uses the LFO value as it is, 2 doubles it and 3 multiplies it by four.
	const uint32_t am = m1->ams ? (chip->lfa << (m1->ams - 1)) : 0;

	// M1, with feedback; its routed output is the value of one sample before
	uint32_t env = operator_env(*m1, am);
	// The feedback is the sum of M1's last two outputs, taken before the older one is overwritten.
	// With the largest shift, 13, a full sum of 16336 moves the phase by 2042 of 1024 positions,
	// about two cycles.
	const int32_t out = m1->fb_out_prev + m1->fb_out_curr;
	m1->fb_out_prev = m1->fb_out_curr;
	// A null target stands for algorithm 5, where M1 modulates the three other operators: C1 and
	// C2 now, M2 through in_mem at the next sample.
	if (m1->out_target == nullptr)
		chip->in_mem = chip->in_c1 = chip->in_c2 = m1->fb_out_prev;
	else
		*m1->out_target = m1->fb_out_prev;
	// Cleared first, so that a quiet M1 feeds back zeros rather than its last output.
	m1->fb_out_curr = 0;
	if (env < ENV_QUIET)
		m1->fb_out_curr = op_output(*m1, env, m1->fb_shift ? shift_left(out, m1->fb_shift) : 0);

	env = operator_env(*m2, am);
	// A shift by 15 turns an output into phase: the peak 8168 gives 4084 positions, about four
	// cycles. Sums use += because two operators can share a target.
	if (env < ENV_QUIET)
		*m2->out_target += op_output(*m2, env, shift_left(chip->in_m2, 15));
	env = operator_env(*c1, am);
	if (env < ENV_QUIET)
		*c1->out_target += op_output(*c1, env, shift_left(chip->in_c1, 15));
	env = operator_env(*c2, am);
	// With noise enabled, C2 of the last channel yields noise in place of its sine. Its envelope
	// acts linearly here: envelope 0 gives an amplitude of 2046 and 1023 or more gives 0, while
	// the newest bit of the shift register sets the sign.
	if (ch == 7 && (chip->noise & 0x80))
	{
		const int32_t n = env < 1023 ? int32_t((env ^ 1023) * 2) : 0;
		chip->channel_out[7] += (chip->noise_rng & 0x10000) ? n : -n;
	}
	else if (env < ENV_QUIET)
		chip->channel_out[ch] += op_output(*c2, env, shift_left(chip->in_c2, 15));
	// Saved last, after M1 and C1 have added to it, for mem_target at the next sample.
	m1->mem_value = chip->in_mem;
}

// Moves the LFO by one sample and derives the tremolo value lfa and the vibrato value lfp from its
// phase. It has to run before phase_step, which reads lfp; lfa is read by channel_calc at the next
// sample.
void lfo_step(YM2151 *chip)
{
	// While this test bit is set the phase is held at 0, but the waveform is still evaluated.
	if (chip->test & 2)
		chip->lfo_phase = 0;
	else
	{
		chip->lfo_timer += chip->lfo_timer_add;
		if (chip->lfo_timer >= chip->lfo_overflow)
		{
			chip->lfo_timer -= chip->lfo_overflow;
			// The counter is in sixteenths of a phase step. An increment of 24 moves the phase by
			// one and a half: one step, then two, as the remainder stays in the low four bits.
			chip->lfo_counter += chip->lfo_counter_add;
			chip->lfo_phase = (chip->lfo_phase + (chip->lfo_counter >> 4)) & 255;
			chip->lfo_counter &= 15;
		}
	}
	// a runs from 0 to 255 for the tremolo, p from -128 to 128 around zero for the vibrato.
	const int i = int(chip->lfo_phase);
	int a, p;
	switch (chip->lfo_wsel)
	{
		// Sawtooth: a falls from 255 to 0, while p climbs to 127, jumps to -127 and climbs back to
		// 0.
		case 0:
			a = 255 - i;
			p = i <= 127 ? i : i - 255;
			break;
		case 1:
			a = i <= 127 ? 255 : 0;
			p = i <= 127 ? 128 : -128;
			break;
		// Triangle: p rises from 0 to 127, falls through 0 to -127 and returns, so it is a quarter
		// of a cycle apart from a.
		case 2:
			a = i <= 127 ? 255 - 2 * i : 2 * i - 256;
			p = i <= 63 ? 2 * i : i <= 127 ? 255 - 2 * i : i <= 191 ? 256 - 2 * i : 2 * i - 511;
			break;
		default:
			a = opm_lfo_noise[i];
			p = a - 128;
			break;
	}
	// Depths are 0-127, so the results stay below full scale: lfa at most 253 and lfp within 127
	// either way. phase_step relies on that to stay inside the frequency table.
	chip->lfa = uint32_t(a * chip->amd / 128);
	chip->lfp = p * chip->pmd / 128;
}

// noise_p is a 16.16 accumulator whose whole part is the number of register shifts due in this
// sample; the fraction is carried on.
void noise_step(YM2151 *chip)
{
	chip->noise_p += chip->noise_f;
	uint32_t n = chip->noise_p >> 16;
	chip->noise_p &= 0xffff;
	while (n--)
	{
		// The new bit 16 is the inverted exclusive or of bits 0 and 3. Because of the inversion
		// the register also starts from 0, its value after a reset.
		const uint32_t j = ((chip->noise_rng ^ (chip->noise_rng >> 3)) & 1) ^ 1;
		chip->noise_rng = (j << 16) | (chip->noise_rng >> 1);
	}
}

// Advances the phases of all operators for the next sample. Without vibrato the cached freq is
// enough. With it the step is looked up afresh at a shifted index and freq is left alone, so the
// pitch returns by itself when the vibrato ends.
void phase_step(YM2151 *chip)
{
	for (int ch = 0; ch < 8; ch++)
	{
		YM2151Operator *op = &chip->oper[ch * 4];
		int32_t mod = 0;
		// Depths 1-5 shift the LFO value right by 5 down to 1, depths 6 and 7 shift it left by 1
		// and 2. With lfp = 127 depth 1 moves the index by 3, and depth 7 by 508, almost eight
		// semitones. M1 holds the depth for the whole channel.
		if (op->pms != 0)
			mod = op->pms <= 5 ? (chip->lfp >> (6 - op->pms)) : shift_left(chip->lfp, op->pms - 5);
		if (mod == 0)
		{
			for (int k = 0; k < 4; k++)
				op[k].phase += op[k].freq;
			continue;
		}
		const uint32_t kc_i = uint32_t(int32_t(op->kc_i) + mod);
		for (int k = 0; k < 4; k++)
			op[k].phase += ((chip->freq_tab[kc_i + op[k].dt2] + uint32_t(op[k].dt1)) * op[k].mul) >> 1;
	}
}

// Plays the key pulse that timer A asks for: a request of 2 keys all operators on after one
// sample, and the next call keys them off again. It uses its own source bit, 2, so notes held
// through the key register (bit 1) neither restart nor stop.
void csm_step(YM2151 *chip)
{
	if (chip->csm_req == 2)
	{
		for (YM2151Operator &op : chip->oper)
			ym2151_key_on(chip, &op, 2);
		chip->csm_req = 1;
	}
	else if (chip->csm_req == 1)
	{
		for (YM2151Operator &op : chip->oper)
			ym2151_key_off(chip, &op, 2);
		chip->csm_req = 0;
	}
}

} // anonymous namespace

void ym2151_build_shared_tables()
{
	shared_tables &t = tables();
	for (int x = 0; x < 256; x++)
	{
		// x + 1 instead of x keeps the largest value below 65536.
		const double m = std::floor(65536.0 / std::pow(2.0, (x + 1) / 256.0));
		int n = int(m);
		// Rounds to the nearest after dropping five bits. For x = 0, 65358 becomes 2042, and times
		// 4 that is the peak of 8168.
		n = ((n >> 4) & 1) ? (n >> 5) + 1 : (n >> 5);
		n *= 4;
		t.exp[x * 2] = n;
		t.exp[x * 2 + 1] = -n;
		for (int r = 1; r < 13; r++)
		{
			// The positive value is shifted and then negated, which keeps the pairs symmetric;
			// shifting a negative number would round away from zero.
			t.exp[r * 512 + x * 2] = n >> r;
			t.exp[r * 512 + x * 2 + 1] = -(n >> r);
		}
	}
	for (int i = 0; i < 1024; i++)
	{
		// Positions are taken at the middle of each step, so the sine is never 0 and the division
		// below stays finite.
		const double m = std::sin((2 * i + 1) * M_PI / 1024.0);
		const double o = 8.0 * std::log2(1.0 / std::fabs(m)) * 32.0;
		int n = int(2.0 * o);
		n = (n & 1) ? (n >> 1) + 1 : (n >> 1);
		// The doubling makes room for the sign in the lowest bit.
		t.logsin[i] = uint32_t(n * 2 + (m >= 0.0 ? 0 : 1));
	}
	for (int i = 0; i < 16; i++)
		t.sustain[i] = i == 15 ? 992 : uint32_t(32 * i);
}

const int32_t *ym2151_exp_table()
{
	return tables().exp;
}

const uint32_t *ym2151_logsin_table()
{
	return tables().logsin;
}

// Fills the tables that depend on the clock and the output rate, so both fields must be set
// beforehand. The clock must not be 0, as the timer cycle is an integer division by it.
void ym2151_build_chip_tables(YM2151 *chip)
{
	const double clock = chip->clock_hz;
	const double rate = chip->sample_rate;
	// The chip makes one sample per 64 clocks. At 4 MHz and 62500 Hz the scaler is 1; any other
	// output rate stretches the steps to keep the pitch.
	const double scaler = (clock / 64.0) / rate;
	for (int i = 0; i < 768; i++)
	{
		// The table holds eight octaves from entry 768, with 768 entries each, all derived from
		// octave 2. The low six bits are cleared to keep ten bits of fraction. With a scaler of 1
		// the first entry is 1299 x 64 = 83136, and two octaves lower 20784 is cut to 20736.
		const uint32_t base = uint32_t(opm_note_rom[i] * scaler * 64.0) & ~63u;
		chip->freq_tab[2304 + i] = base;
		chip->freq_tab[768 + i] = (base >> 2) & ~63u;
		chip->freq_tab[1536 + i] = (base >> 1) & ~63u;
		for (int o = 3; o <= 7; o++)
			chip->freq_tab[768 * (o + 1) + i] = base << (o - 2);
	}
	// Padding on both sides, filled after the octaves it copies from. Vibrato can lower the index
	// to 768 - 508 = 260, and vibrato with DT2 can raise it to 8091, so neither needs a bounds
	// check.
	for (int i = 0; i < 768; i++)
		chip->freq_tab[i] = chip->freq_tab[768];
	for (int i = 6912; i < 11 * 768; i++)
		chip->freq_tab[i] = chip->freq_tab[6911];
	for (int d = 0; d < 4; d++)
		for (int k = 0; k < 32; k++)
		{
			// Converts a detune in units of clock / 2^26 Hz to a 16.16 phase step. When the output
			// rate is clock / 64, one unit is a step of 64.
			const int32_t step = int32_t(opm_dt1_rom[d][k] * (clock / 64.0) / double(1 << 20) * 1024.0 / rate * 65536.0);
			chip->dt1_step[d * 32 + k] = step;
			chip->dt1_step[(d + 4) * 32 + k] = -step;
		}
	// One clock period. Timer A counts 64 clocks per unit, so index 1023 lasts 64 clocks and index
	// 0 lasts 65536. Timer B counts 1024 per unit, from 1024 up to 262144 clocks.
	const attotime cycle = attotime_make(0, ATTOSECONDS_PER_SECOND / attoseconds_t(chip->clock_hz));
	for (int i = 0; i < 1024; i++)
		chip->timer_A_period[i] = attotime_multiply(cycle, uint32_t(64 * (1024 - i)));
	for (int i = 0; i < 256; i++)
		chip->timer_B_period[i] = attotime_multiply(cycle, uint32_t(1024 * (256 - i)));
	for (int i = 0; i < 32; i++)
	{
		// Setting 31 runs at the same rate as 30. With a scaler of 1 that is 65536, one shift per
		// sample, while setting 0 gives 4096, one shift in sixteen samples.
		const int j = i < 31 ? i : 30;
		const int t = 65536 / ((32 - j) * 32);
		chip->noise_step_tab[i] = uint32_t(t * 64 * scaler);
	}
}

// Turns an algorithm number into the pointers that channel_calc writes through. mem_target says
// where the delayed value goes at the start of the next sample. C2 has no target, since it adds
// straight to the channel's output.
void ym2151_route_channel(YM2151 *chip, int ch, int algorithm)
{
	YM2151Operator *om1 = &chip->oper[ch * 4];
	YM2151Operator *om2 = om1 + 1;
	YM2151Operator *oc1 = om1 + 2;
	int32_t *out = &chip->channel_out[ch];
	switch (algorithm & 7)
	{
		// Algorithm 0 is the full chain M1, C1, M2, C2, with the delay between C1 and M2.
		case 0: om1->out_target = &chip->in_c1;  oc1->out_target = &chip->in_mem; om2->out_target = &chip->in_c2; om1->mem_target = &chip->in_m2;  break;
		case 1: om1->out_target = &chip->in_mem; oc1->out_target = &chip->in_mem; om2->out_target = &chip->in_c2; om1->mem_target = &chip->in_m2;  break;
		case 2: om1->out_target = &chip->in_c2;  oc1->out_target = &chip->in_mem; om2->out_target = &chip->in_c2; om1->mem_target = &chip->in_m2;  break;
		case 3: om1->out_target = &chip->in_c1;  oc1->out_target = &chip->in_mem; om2->out_target = &chip->in_c2; om1->mem_target = &chip->in_c2;  break;
		// No operator reads in_mem as its input, so a mem_target of in_mem, as here and in
		// algorithms 6 and 7, parks the delayed value where it is not heard.
		case 4: om1->out_target = &chip->in_c1;  oc1->out_target = out;           om2->out_target = &chip->in_c2; om1->mem_target = &chip->in_mem; break;
		case 5: om1->out_target = nullptr;       oc1->out_target = out;           om2->out_target = out;          om1->mem_target = &chip->in_m2;  break;
		case 6: om1->out_target = &chip->in_c1;  oc1->out_target = out;           om2->out_target = out;          om1->mem_target = &chip->in_mem; break;
		default: om1->out_target = out;          oc1->out_target = out;           om2->out_target = out;          om1->mem_target = &chip->in_mem; break;
	}
}

// Runs after a saved state is loaded. The saved fields include the algorithm numbers but not the
// pointers, which are worked out again from connect.
void ym2151_rebuild_routing(running_machine *, void *param)
{
	YM2151 *chip = static_cast<YM2151 *>(param);
	for (int ch = 0; ch < 8; ch++)
		ym2151_route_channel(chip, ch, chip->connect[ch]);
}

// key is a set of source bits: 1 for the key register, 2 for timer A's pulse. Only the first
// source restarts the phase and the attack; another one just joins. The first attack step is taken
// at once instead of at the next envelope clock, so at the fastest rates the note starts at full
// level.
void ym2151_key_on(YM2151 *chip, YM2151Operator *op, uint32_t source)
{
	if (op->key == 0)
	{
		op->phase = 0;
		op->state = OPM_EG_ATTACK;
		attack_step(chip, op);
	}
	op->key |= source;
}

void ym2151_key_off(YM2151 *, YM2151Operator *op, uint32_t source)
{
	if (op->key == 0)
		return;
	// The release starts when the last source lets go. The comparison depends on the numeric order
	// of the envelope states: those numbered above release enter it, the others stay as they are.
	op->key &= ~source;
	if (op->key == 0 && op->state > OPM_EG_RELEASE)
		op->state = OPM_EG_RELEASE;
}

// Renders count samples, clamped to 16 bits, into two 32-bit buffers. Each sample is made from the
// current phases, and only then do the LFO, the noise and the phases move on, in that order.
// csm_step comes last, so an operator it keys on starts its next sample at phase 0.
void ym2151_generate(YM2151 *chip, int32_t **buffers, int count)
{
	int32_t *left = buffers[0];
	int32_t *right = buffers[1];
	for (int i = 0; i < count; i++)
	{
		chip->eg_timer += chip->eg_timer_add;
		// At an output rate of clock / 64 the envelope clock ticks every third sample. The loop
		// lets it tick more than once in a sample when the output rate is much lower.
		while (chip->eg_timer >= chip->eg_timer_overflow)
		{
			chip->eg_timer -= chip->eg_timer_overflow;
			chip->eg_cnt++;
			envelope_tick(chip);
		}
		for (int32_t &c : chip->channel_out)
			c = 0;
		for (int ch = 0; ch < 8; ch++)
			channel_calc(chip, ch);
		int32_t l = 0, r = 0;
		for (int ch = 0; ch < 8; ch++)
		{
			// pan holds all ones or zero, so the mask passes the channel whole or drops it.
			l += int32_t(uint32_t(chip->channel_out[ch]) & chip->pan[ch * 2]);
			r += int32_t(uint32_t(chip->channel_out[ch]) & chip->pan[ch * 2 + 1]);
		}
		left[i] = l > 32767 ? 32767 : l < -32768 ? -32768 : l;
		right[i] = r > 32767 ? 32767 : r < -32768 ? -32768 : r;
		lfo_step(chip);
		noise_step(chip);
		phase_step(chip);
		csm_step(chip);
	}
}

/* ----- the front end ----- */

namespace {

// Both timers share one interrupt line, with a bit each in irqlinestate. The callback is told when
// the first bit is set, not when the second joins.
void irq_on(YM2151 *chip, uint32_t bit)
{
	const uint32_t old = chip->irqlinestate;
	chip->irqlinestate |= bit;
	if (old == 0 && chip->irq_callback != nullptr)
		chip->irq_callback(chip->owner_device, 1);
}

void irq_off(YM2151 *chip, uint32_t bit)
{
	const uint32_t old = chip->irqlinestate;
	chip->irqlinestate &= ~bit;
	// The line drops when this bit was the last one set. Clearing a bit that is not set changes
	// nothing and makes no call.
	if (old == bit && chip->irq_callback != nullptr)
		chip->irq_callback(chip->owner_device, 0);
}

void irqAon_callback(running_machine *, void *ptr, int32_t) { irq_on(static_cast<YM2151 *>(ptr), 1); }
void irqBon_callback(running_machine *, void *ptr, int32_t) { irq_on(static_cast<YM2151 *>(ptr), 2); }
void irqAoff_callback(running_machine *, void *ptr, int32_t) { irq_off(static_cast<YM2151 *>(ptr), 1); }
void irqBoff_callback(running_machine *, void *ptr, int32_t) { irq_off(static_cast<YM2151 *>(ptr), 2); }

// Changes the line from a zero-delay timer callback instead of calling out directly. The status
// bits are updated at once by the code that uses the macro, and the callback's name is passed on
// as text.
#define SCHEDULE(chip, callback) \
	timer_call_once((chip)->owner_device->machine, attotime_zero, (chip), 0, callback, __FILE__, __LINE__, #callback)

void timer_callback_a(running_machine *, void *ptr, int32_t)
{
	YM2151 *chip = static_cast<YM2151 *>(ptr);
	// The timer is a one-shot that is armed again here from the current index, so an index written
	// during a period counts from the next one.
	timer_arm_once(chip->timer_A_handle, chip->timer_A_period[chip->timer_A_index], 0);
	chip->timer_A_index_old = chip->timer_A_index;
	// The flag and the interrupt depend on the enable bit, but the key pulse has its own bit,
	// 0x80, and works without the interrupt.
	if (chip->irq_enable & 0x04)
	{
		chip->status |= 1;
		SCHEDULE(chip, irqAon_callback);
	}
	if (chip->irq_enable & 0x80)
		chip->csm_req = 2;
}

void timer_callback_b(running_machine *, void *ptr, int32_t)
{
	YM2151 *chip = static_cast<YM2151 *>(ptr);
	timer_arm_once(chip->timer_B_handle, chip->timer_B_period[chip->timer_B_index], 0);
	chip->timer_B_index_old = chip->timer_B_index;
	if (chip->irq_enable & 0x08)
	{
		chip->status |= 2;
		SCHEDULE(chip, irqBon_callback);
	}
}

// The noise steps by one of its 32 rates (the generator turns once a unit
// of it each sample).
void ym2151_check(running_machine *machine, void *param)
{
	const YM2151 *chip = static_cast<const YM2151 *>(param);
	// An exact match is right, because noise_f is always copied from this table, at reset and by
	// register 0x0f.
	if (std::find(std::begin(chip->noise_step_tab), std::end(chip->noise_step_tab), chip->noise_f) ==
	    std::end(chip->noise_step_tab))
		state_refuse(machine, "the ym2151's noise frequency");
}

// Registers the fields to save and the limits that a loaded value must keep, as the sound code
// indexes and shifts by them without checks. The target pointers are not among them; the callback
// at the end rebuilds those.
void register_state(YM2151 *chip, running_device *device)
{
	running_machine *machine = device->machine;
	const char *module = "YM2151";
	const char *tag = dynstr_text(&device->tag);
	for (int kind = 0; kind < 4; kind++)
		for (int ch = 0; ch < 8; ch++)
		{
			YM2151Operator *op = &chip->oper[ch * 4 + kind];
			// Entries are numbered by operator kind first, while oper is ordered by channel first:
			// C1 of channel 2 is oper[10] but entry 18.
			const uint32_t j = uint32_t(kind * 8 + ch);
			const struct { const char *name; void *field; uint32_t size; } items[] = {
				{ "op->phase", &op->phase, 4 },       { "op->freq", &op->freq, 4 },
				{ "op->dt1", &op->dt1, 4 },           { "op->mul", &op->mul, 4 },
				{ "op->dt1_i", &op->dt1_i, 4 },       { "op->dt2", &op->dt2, 4 },
				{ "op->mem_value", &op->mem_value, 4 }, { "op->fb_shift", &op->fb_shift, 4 },
				{ "op->fb_out_curr", &op->fb_out_curr, 4 }, { "op->fb_out_prev", &op->fb_out_prev, 4 },
				{ "op->kc", &op->kc, 4 },             { "op->kc_i", &op->kc_i, 4 },
				{ "op->pms", &op->pms, 4 },           { "op->ams", &op->ams, 4 },
				{ "op->AMmask", &op->AMmask, 4 },     { "op->state", &op->state, 4 },
				{ "op->eg_sh_ar", &op->eg_sh_ar, 1 }, { "op->eg_sel_ar", &op->eg_sel_ar, 1 },
				{ "op->tl", &op->tl, 4 },             { "op->volume", &op->volume, 4 },
				{ "op->eg_sh_d1r", &op->eg_sh_d1r, 1 }, { "op->eg_sel_d1r", &op->eg_sel_d1r, 1 },
				{ "op->d1l", &op->d1l, 4 },           { "op->eg_sh_d2r", &op->eg_sh_d2r, 1 },
				{ "op->eg_sel_d2r", &op->eg_sel_d2r, 1 }, { "op->eg_sh_rr", &op->eg_sh_rr, 1 },
				{ "op->eg_sel_rr", &op->eg_sel_rr, 1 }, { "op->key", &op->key, 4 },
				{ "op->ks", &op->ks, 4 },             { "op->ar", &op->ar, 4 },
				{ "op->d1r", &op->d1r, 4 },           { "op->d2r", &op->d2r, 4 },
				{ "op->rr", &op->rr, 4 },             { "op->reserved0", &op->reserved0, 4 },
				{ "op->reserved1", &op->reserved1, 4 },
			};
			for (const auto &e : items)
				state_register_entry(machine, module, tag, j, e.name, e.field, e.size, 1, __FILE__, __LINE__);
			// the rates as the registers set them: rate + (kc >> ks) stays inside
			// the rate tables, whose entries select a row of the increments and
			// shift the envelope counter
			state_require_range(machine, op->ar, 0, 94, "the ym2151's attack rate");
			// 94 plus a key scaling of at most 31 gives 125, inside the 128 entries.
			state_require_range(machine, op->d1r, 0, 94, "the ym2151's decay rate");
			state_require_range(machine, op->d2r, 0, 94, "the ym2151's sustain rate");
			state_require_range(machine, op->rr, 0, 94, "the ym2151's release rate");
			state_require_range(machine, op->kc, 0, 127, "the ym2151's key code");
			state_require_range(machine, op->ks, 2, 5, "the ym2151's key scale");
			// The largest offset is 144, the start of the last row, since the counter adds up to
			// 7.
			for (uint8_t *sel : { &op->eg_sel_ar, &op->eg_sel_d1r, &op->eg_sel_d2r, &op->eg_sel_rr })
				state_require_range(machine, *sel, 0, sizeof(opm_eg_increments) - 8, "the ym2151's envelope rate");
			for (uint8_t *sh : { &op->eg_sh_ar, &op->eg_sh_d1r, &op->eg_sh_d2r, &op->eg_sh_rr })
				state_require_range(machine, *sh, 0, 11, "the ym2151's envelope rate shift");
			// the key code's index (from 768) and DT2 offset, moved by at most
			// 508 of vibrato, stay inside the frequency table; DT1 and the key
			// code index the detune steps
			state_require_range(machine, op->kc_i, 768, 768 + 64 * 96 + 63, "the ym2151's frequency index");
			state_require_range(machine, op->dt2, 0, opm_dt2_offsets[3], "the ym2151's detune 2");
			// The depth times 32; adding key code >> 2, at most 31, reaches entry 255, the last of
			// dt1_step.
			state_require_range(machine, op->dt1_i, 0, 7 * 32, "the ym2151's detune 1");
			state_require_range(machine, op->pms, 0, 7, "the ym2151's vibrato depth");
			state_require_range(machine, op->ams, 0, 3, "the ym2151's tremolo depth");
			// The shift is 0 for no feedback and otherwise the register's 1-7 plus 6.
			state_require_range(machine, op->fb_shift, 0, 7 + 6, "the ym2151's feedback shift");
			state_require_range(machine, op->volume, 0, 1023, "the ym2151's envelope volume");
			// operator outputs are 14-bit; the sums of two go on to the next
			for (int32_t *out : { &op->mem_value, &op->fb_out_curr, &op->fb_out_prev })
				state_require_range(machine, *out, -(1 << 16), 1 << 16, "the ym2151's operator output");
		}
	const struct { const char *name; void *field; uint32_t size; uint32_t count; } items[] = {
		{ "chip->pan", chip->pan, 4, 16 },          { "chip->eg_cnt", &chip->eg_cnt, 4, 1 },
		{ "chip->eg_timer", &chip->eg_timer, 4, 1 }, { "chip->eg_timer_add", &chip->eg_timer_add, 4, 1 },
		{ "chip->eg_timer_overflow", &chip->eg_timer_overflow, 4, 1 }, { "chip->lfo_phase", &chip->lfo_phase, 4, 1 },
		{ "chip->lfo_timer", &chip->lfo_timer, 4, 1 }, { "chip->lfo_timer_add", &chip->lfo_timer_add, 4, 1 },
		{ "chip->lfo_overflow", &chip->lfo_overflow, 4, 1 }, { "chip->lfo_counter", &chip->lfo_counter, 4, 1 },
		{ "chip->lfo_counter_add", &chip->lfo_counter_add, 4, 1 }, { "chip->lfo_wsel", &chip->lfo_wsel, 1, 1 },
		{ "chip->amd", &chip->amd, 1, 1 },          { "chip->pmd", &chip->pmd, 1, 1 },
		{ "chip->lfa", &chip->lfa, 4, 1 },          { "chip->lfp", &chip->lfp, 4, 1 },
		{ "chip->test", &chip->test, 1, 1 },        { "chip->ct", &chip->ct, 1, 1 },
		{ "chip->noise", &chip->noise, 4, 1 },      { "chip->noise_rng", &chip->noise_rng, 4, 1 },
		{ "chip->noise_p", &chip->noise_p, 4, 1 },  { "chip->noise_f", &chip->noise_f, 4, 1 },
		{ "chip->csm_req", &chip->csm_req, 4, 1 },  { "chip->irq_enable", &chip->irq_enable, 4, 1 },
		{ "chip->status", &chip->status, 4, 1 },    { "chip->timer_A_index", &chip->timer_A_index, 4, 1 },
		{ "chip->timer_B_index", &chip->timer_B_index, 4, 1 },
		{ "chip->timer_A_index_old", &chip->timer_A_index_old, 4, 1 },
		{ "chip->timer_B_index_old", &chip->timer_B_index_old, 4, 1 },
		{ "chip->irqlinestate", &chip->irqlinestate, 4, 1 }, { "chip->connect", chip->connect, 1, 8 },
	};
	for (const auto &e : items)
		state_register_entry(machine, module, tag, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// the clocks' steps follow from the chip's clock: a step or period of
	// another machine runs the envelope clock for ever each sample
	state_require_match(machine, chip->eg_timer_add, "the ym2151's envelope clock step");
	state_require_match(machine, chip->eg_timer_overflow, "the ym2151's envelope clock period");
	state_require_match(machine, chip->lfo_timer_add, "the ym2151's LFO clock step");
	state_require_range(machine, chip->lfp, -128, 128, "the ym2151's vibrato value");
	// the phase indexes the noise wave's table
	state_require_index(machine, chip->lfo_phase, 256, "the ym2151's LFO phase");
	state_register_check_callback(machine, ym2151_check, chip);
	state_require_index(machine, chip->timer_A_index, std::size(chip->timer_A_period), "the ym2151's timer A period");
	state_require_index(machine, chip->timer_B_index, std::size(chip->timer_B_period), "the ym2151's timer B period");
	state_register_postload_callback(machine, ym2151_rebuild_routing, chip);
}

} // anonymous namespace

// Builds a chip in cleared pool memory. The steps depend on each other: the tables need the clock
// and rate, and the reset needs both the tables and the timers, because its register writes look
// up frequencies and it stops the timers.
YM2151 *ym2151_create(running_device *device, uint32_t clock, uint32_t rate)
{
	YM2151 *chip = resource_pool_alloc_clear<YM2151>(device->machine, __FILE__, __LINE__);
	register_state(chip, device);
	// The initialiser of a local static runs once, so later chips share the tables the first one
	// built.
	static const bool built = (ym2151_build_shared_tables(), true);
	(void)built;
	chip->owner_device = device;
	chip->clock_hz = clock;
	chip->sample_rate = rate != 0 ? rate : 44100;
	ym2151_build_chip_tables(chip);
	// The LFO gains 1024 and the envelope 65536 per 64 clocks, scaled to the output rate, so their
	// speed does not depend on that rate.
	chip->lfo_timer_add = uint32_t((clock / 64.0) * 1024.0 / chip->sample_rate);
	chip->eg_timer_add = uint32_t((clock / 64.0) * 65536.0 / chip->sample_rate);
	chip->eg_timer_overflow = 3 * 65536;
	chip->timer_A_handle = timer_alloc(device->machine, timer_callback_a, chip, __FILE__, __LINE__, "timer_callback_a");
	chip->timer_B_handle = timer_alloc(device->machine, timer_callback_b, chip, __FILE__, __LINE__, "timer_callback_b");
	ym2151_reset(chip);
	return chip;
}

// Clears the state and then lets register writes of 0 derive the rest: routing, rates, frequencies
// and the LFO period. The operators' pointers are cleared here as well and come back with the
// writes to 0x20-0x27, so no sample may be made in between.
void ym2151_reset(YM2151 *chip)
{
	for (YM2151Operator &op : chip->oper)
	{
		std::memset(&op, 0, sizeof(op));
		op.volume = 1023;
		// Has to be set by hand: the later key code write of 0 finds kc already 0 and returns
		// before it would compute the index.
		op.kc_i = 768;
	}
	chip->eg_timer = chip->eg_cnt = 0;
	chip->lfo_timer = chip->lfo_counter = chip->lfo_phase = 0;
	chip->lfo_wsel = 0;
	chip->pmd = 0;
	chip->amd = 0;
	chip->lfa = 0;
	chip->lfp = 0;
	chip->test = 0;
	chip->irq_enable = 0;
	timer_set_enabled(chip->timer_A_handle, 0);
	timer_set_enabled(chip->timer_B_handle, 0);
	chip->timer_A_index = chip->timer_B_index = chip->timer_A_index_old = chip->timer_B_index_old = 0;
	chip->noise = chip->noise_rng = chip->noise_p = 0;
	chip->noise_f = chip->noise_step_tab[0];
	chip->csm_req = 0;
	chip->status = 0;
	// This also reports output 0 to the port callback, if one is set. During ym2151_create there
	// is none yet.
	ym2151_write_register(chip, 0x1b, 0);
	ym2151_write_register(chip, 0x18, 0);
	for (int r = 0x20; r < 0x100; r++)
		ym2151_write_register(chip, r, 0);
}

void ym2151_destroy(YM2151 *chip)
{
	resource_pool_remove(chip->owner_device->machine, chip);
}

// Bit 0 is timer A's flag and bit 1 timer B's. Reading does not clear them; register 0x14 does.
int ym2151_read_status(YM2151 *chip)
{
	return int(chip->status);
}

void ym2151_set_irq_callback(YM2151 *chip, void (*callback)(running_device *device, int state))
{
	chip->irq_callback = callback;
}

void ym2151_set_port_write_callback(YM2151 *chip, void (*callback)(running_device *device, uint32_t offset, uint8_t data))
{
	chip->port_write_callback = callback;
}

// Decodes one register write, using the low eight bits of both arguments. Derived values such as
// freq and the envelope rate entries are refreshed here, so that the sample loop need not
// recompute them.
void ym2151_write_register(YM2151 *chip, int reg, int value)
{
	const uint32_t r = uint32_t(reg) & 0xff;
	const uint32_t v = uint32_t(value) & 0xff;
	const shared_tables &t = tables();
	// For registers from 0x40 on, bits 0-2 are the channel and bits 3-4 the operator in the order
	// M1, M2, C1, C2: 0x5a addresses C2 of channel 2, oper[11]. The groups below that decode the
	// number on their own.
	YM2151Operator *op = &chip->oper[(r & 7) * 4 + ((r >> 3) & 3)];

	switch (r & 0xe0)
	{
		case 0x00:
			switch (r)
			{
				case 0x01:
					chip->test = uint8_t(v);
					if (v & 2)
						chip->lfo_phase = 0;
					break;
				case 0x08:
				{
					// The channel comes from the value, not the register number: 0x7a keys on all
					// four operators of channel 2 and 0x02 keys them off.
					YM2151Operator *m1 = &chip->oper[(v & 7) * 4];
					// the bits name M1, C1, M2, C2; the operators lie M1, M2, C1, C2
					const uint32_t bits[4] = { 0x08, 0x20, 0x10, 0x40 };
					for (int k = 0; k < 4; k++)
					{
						if (v & bits[k])
							ym2151_key_on(chip, &m1[k], 1);
						else
							ym2151_key_off(chip, &m1[k], 1);
					}
					break;
				}
				case 0x0f:
					chip->noise = v;
					chip->noise_f = chip->noise_step_tab[v & 0x1f];
					break;
				case 0x10:
					// The ten-bit index is split over two registers, the upper eight bits here and
					// the lower two in 0x11. Neither write touches a running period.
					chip->timer_A_index = (chip->timer_A_index & 0x003) | (v << 2);
					break;
				case 0x11:
					chip->timer_A_index = (chip->timer_A_index & 0x3fc) | (v & 3);
					break;
				case 0x12:
					chip->timer_B_index = v;
					break;
				case 0x14:
					chip->irq_enable = v;
					// Bits 4 and 5 clear the flags of timers A and B. The status changes at once,
					// the interrupt line through the scheduled callback.
					if (v & 0x10)
					{
						chip->status &= ~1u;
						SCHEDULE(chip, irqAoff_callback);
					}
					if (v & 0x20)
					{
						chip->status &= ~2u;
						SCHEDULE(chip, irqBoff_callback);
					}
					if (v & 0x02)
					{
						// A timer that already runs is left alone, so a write that merely clears a
						// flag does not restart its period.
						if (!timer_is_enabled(chip->timer_B_handle))
						{
							timer_arm_once(chip->timer_B_handle, chip->timer_B_period[chip->timer_B_index], 0);
							chip->timer_B_index_old = chip->timer_B_index;
						}
					}
					else
						timer_set_enabled(chip->timer_B_handle, 0);
					if (v & 0x01)
					{
						if (!timer_is_enabled(chip->timer_A_handle))
						{
							timer_arm_once(chip->timer_A_handle, chip->timer_A_period[chip->timer_A_index], 0);
							chip->timer_A_index_old = chip->timer_A_index;
						}
					}
					else
						timer_set_enabled(chip->timer_A_handle, 0);
					break;
				case 0x18:
					// Each step of the upper four bits halves the time between LFO steps, and the
					// lower four bits fine-tune the step from 16 to 31 sixteenths.
					chip->lfo_overflow = 1024u << (18 - (v >> 4));
					chip->lfo_counter_add = 0x10 + (v & 0x0f);
					break;
				case 0x19:
					// One register serves both depths; bit 7 selects the vibrato, otherwise the
					// value is the tremolo depth.
					if (v & 0x80)
						chip->pmd = int8_t(v & 0x7f);
					else
						chip->amd = uint8_t(v & 0x7f);
					break;
				case 0x1b:
					chip->ct = uint8_t(v >> 6);
					chip->lfo_wsel = uint8_t(v & 3);
					if (chip->port_write_callback != nullptr)
						chip->port_write_callback(chip->owner_device, 0, chip->ct);
					break;
				default:
					logerror("YM2151 Write %02x to undocumented register #%02x\n", v, r);
					break;
			}
			break;

		case 0x20:
		{
			YM2151Operator *m1 = &chip->oper[(r & 7) * 4];
			const int ch = int(r & 7);
			switch (r & 0x18)
			{
				case 0x00:
				{
					const uint32_t fb = (v >> 3) & 7;
					m1->fb_shift = fb ? fb + 6 : 0;
					chip->pan[ch * 2] = (v & 0x40) ? ~0u : 0;
					chip->pan[ch * 2 + 1] = (v & 0x80) ? ~0u : 0;
					chip->connect[ch] = uint8_t(v & 7);
					ym2151_route_channel(chip, ch, int(v & 7));
					break;
				}
				case 0x08:
				{
					const uint32_t k = v & 0x7f;
					if (k == m1->kc)
						break;
					// Key codes use four codes for three semitones, and k - (k >> 2) closes the
					// gaps: 0x4a = 74 becomes semitone 56, index 768 + 3584 = 4352. The product
					// leaves the low six bits clear, so the key fraction can be combined with an
					// or.
					const uint32_t kc_i = (768 + 64 * (k - (k >> 2))) | (m1->kc_i & 63);
					for (int n = 0; n < 4; n++)
					{
						YM2151Operator *o = &m1[n];
						o->kc = k;
						o->kc_i = kc_i;
						// The detune column follows the key code, so it must be looked up before
						// recompute_freq uses it.
						o->dt1 = chip->dt1_step[o->dt1_i + (k >> 2)];
						recompute_freq(chip, o);
						refresh_attack(o);
						refresh_rates(o);
					}
					break;
				}
				case 0x10:
				{
					// The key fraction, in 64ths of a semitone, is the low six bits of the index.
					// It affects neither the detune nor the envelope rates, so the frequency alone
					// is recomputed.
					const uint32_t f = v >> 2;
					if (f == (m1->kc_i & 63))
						break;
					for (int n = 0; n < 4; n++)
					{
						m1[n].kc_i = (m1[n].kc_i & ~63u) | f;
						recompute_freq(chip, &m1[n]);
					}
					break;
				}
				default:
					m1->pms = (v >> 4) & 7;
					m1->ams = v & 3;
					break;
			}
			break;
		}

		case 0x40:
		{
			// The depth in bits 4-6 becomes an offset of 32 entries per depth: 0x30 gives 96, the
			// start of row 3.
			const uint32_t dt1_i = (v & 0x70) << 1;
			// Twice the multiple, with 1 standing for a half: a register value of 0 gives 1, and 3
			// gives 6.
			const uint32_t mul = (v & 0x0f) ? (v & 0x0f) * 2 : 1;
			const bool changed = dt1_i != op->dt1_i || mul != op->mul;
			if (dt1_i != op->dt1_i)
			{
				op->dt1_i = dt1_i;
				op->dt1 = chip->dt1_step[op->dt1_i + (op->kc >> 2)];
			}
			op->mul = mul;
			if (changed)
				recompute_freq(chip, op);
			break;
		}

		case 0x60:
			// Each of the 127 steps is 8 envelope units, so the largest value is 1016, beyond
			// ENV_QUIET on its own.
			op->tl = (v & 0x7f) << 3;
			break;

		case 0x80:
		{
			const uint32_t ks = 5 - (v >> 6);
			// Rates 1-31 become 34-94, but 0 stays 0, so that with up to 31 of key scaling it
			// still lands in the entries that do not move.
			const uint32_t ar = (v & 0x1f) ? 32 + ((v & 0x1f) << 1) : 0;
			const bool ks_changed = ks != op->ks;
			if (ar != op->ar || ks_changed)
			{
				op->ar = ar;
				op->ks = ks;
				refresh_attack(op);
			}
			// The other three rates share the key scaling, so a new attack rate alone does not
			// concern them.
			if (ks_changed)
				refresh_rates(op);
			break;
		}

		case 0xa0:
			op->AMmask = (v & 0x80) ? ~0u : 0;
			op->d1r = (v & 0x1f) ? 32 + ((v & 0x1f) << 1) : 0;
			refresh_rates(op);
			break;

		case 0xc0:
		{
			const uint32_t dt2 = opm_dt2_offsets[v >> 6];
			if (dt2 != op->dt2)
			{
				op->dt2 = dt2;
				recompute_freq(chip, op);
			}
			op->d2r = (v & 0x1f) ? 32 + ((v & 0x1f) << 1) : 0;
			refresh_rates(op);
			break;
		}

		default:   // 0xE0-0xFF
			op->d1l = t.sustain[v >> 4];
			// With four bits the release goes in steps of 4, from 34 to 94. It is never 0, so a
			// released operator goes on towards silence.
			op->rr = 34 + ((v & 0x0f) << 2);
			refresh_rates(op);
			break;
	}
}
