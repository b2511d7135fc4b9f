// Mixing cost: eight DAC streams at 48 kHz into one stereo pair of speaker
// outputs (four on each side) through the sound core, 50 updates per
// emulated second; against a plain loop that adds the same samples into two
// channels, clamps them and interleaves them into 16-bit frames. Prints the
// wall time per emulated second of both and their ratio.
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/timer.h"
#include "testmachine.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int RATE = 48000;
const int STREAMS = 8;
const int SECONDS = 20;
const int UPDATES = 50;

// clang-format off
MCONFIG_START(bench_config)
	MCONFIG_SPEAKER_STANDARD_STEREO("left", "right")
	MCONFIG_SOUND_ADD("dac0", SOUND_DAC, RATE) MCONFIG_SOUND_ROUTE(0, "left", 1.0)
	MCONFIG_SOUND_ADD("dac1", SOUND_DAC, RATE) MCONFIG_SOUND_ROUTE(0, "left", 1.0)
	MCONFIG_SOUND_ADD("dac2", SOUND_DAC, RATE) MCONFIG_SOUND_ROUTE(0, "left", 1.0)
	MCONFIG_SOUND_ADD("dac3", SOUND_DAC, RATE) MCONFIG_SOUND_ROUTE(0, "left", 1.0)
	MCONFIG_SOUND_ADD("dac4", SOUND_DAC, RATE) MCONFIG_SOUND_ROUTE(0, "right", 1.0)
	MCONFIG_SOUND_ADD("dac5", SOUND_DAC, RATE) MCONFIG_SOUND_ROUTE(0, "right", 1.0)
	MCONFIG_SOUND_ADD("dac6", SOUND_DAC, RATE) MCONFIG_SOUND_ROUTE(0, "right", 1.0)
	MCONFIG_SOUND_ADD("dac7", SOUND_DAC, RATE) MCONFIG_SOUND_ROUTE(0, "right", 1.0)
MCONFIG_END
// clang-format on

const game_driver bench_driver = { "bench/sound", "0", "bench", "Benchmark", "2024", "Bench",
                                   bench_config, nullptr, nullptr, nullptr, nullptr, 0 };

// clang-format off
const option_entry bench_options[] = {
	{ "sound", "1", OPTION_BOOLEAN, "" },
	{ "samplerate", "48000", 0, "" },
	{ "volume", "0", 0, "" },
	{ "wavwrite", "", 0, "" },
	{ "speed", "1.0", 0, "" },
	{ nullptr }
};
// clang-format on

double seconds_since(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The sound core: the machine runs the emulated seconds; only the sound
// update timer fires.
double run_core()
{
	test_machine harness(&bench_driver);
	harness.start_with_sound().reset();
	running_machine *machine = harness;
	for (int i = 0; i < STREAMS; i++)
	{
		char tag[8];
		std::snprintf(tag, sizeof(tag), "dac%d", i);
		dac_data_16_w(machine_find_device(machine, tag), uint16_t(0x8000 + 1000 * (i + 1)));
	}
	const auto start = std::chrono::steady_clock::now();
	harness.run_until(attotime_make(SECONDS, 0));
	return seconds_since(start);
}

int16_t clamp16(int32_t v)
{
	return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// The plain loop: the same samples added, clamped and interleaved.
double run_plain(int64_t *checksum)
{
	const int n = RATE / UPDATES;
	std::vector<std::vector<int32_t>> streams(STREAMS, std::vector<int32_t>(size_t(n)));
	for (int i = 0; i < STREAMS; i++)
		for (int s = 0; s < n; s++)
			streams[size_t(i)][size_t(s)] = 1000 * (i + 1) + (s & 1);
	std::vector<int32_t> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
	std::vector<int16_t> final_buffer(size_t(n) * 2);
	int64_t sum = 0;
	const auto start = std::chrono::steady_clock::now();
	for (int update = 0; update < SECONDS * UPDATES; update++)
	{
		for (int s = 0; s < n; s++)
		{
			left[size_t(s)] = streams[0][size_t(s)] + streams[1][size_t(s)] + streams[2][size_t(s)] + streams[3][size_t(s)];
			right[size_t(s)] = streams[4][size_t(s)] + streams[5][size_t(s)] + streams[6][size_t(s)] + streams[7][size_t(s)];
		}
		for (int s = 0; s < n; s++)
		{
			final_buffer[size_t(s) * 2] = clamp16(left[size_t(s)]);
			final_buffer[size_t(s) * 2 + 1] = clamp16(right[size_t(s)]);
		}
		sum += final_buffer[size_t(update % n) * 2];
		streams[size_t(update % STREAMS)][size_t(update % n)] ^= 1;   // keep each round's work live
	}
	*checksum = sum;
	return seconds_since(start);
}

} // namespace

int main()
{
	scoped_options options(bench_options);
	std::printf("%d DAC streams at %d Hz into a stereo pair of speaker outputs, %d emulated s, best of 5 alternating rounds\n",
	            STREAMS, RATE, SECONDS);
	double core = 0, plain = 0;
	int64_t checksum = 0;
	for (int round = 0; round < 5; round++)
	{
		const double c = run_core(), p = run_plain(&checksum);
		if (round == 0 || c < core)
			core = c;
		if (round == 0 || p < plain)
			plain = p;
	}
	std::printf("  sound core: %8.3f ms per emulated second\n", core * 1e3 / SECONDS);
	std::printf("  plain loop: %8.3f ms per emulated second  (checksum %lld)\n", plain * 1e3 / SECONDS,
	            static_cast<long long>(checksum));
	std::printf("  ratio:      %8.2f\n", core / plain);
	return 0;
}
