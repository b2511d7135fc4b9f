// tapeload.h - for the tape format tests: a tape image loaded from memory
// through a format list (the result, the samples and what was read past the
// end of the file), and a fixture that collects the error log.
#pragma once

#include "formats/memio.h"
#include "testmachine.h"

#include "drux/formats/cassimg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tapeload {
MCONFIG_START(log_config)
MCONFIG_END
} // namespace tapeload


struct tape_load
{
	mem_file        file;
	cassette_image *cas = nullptr;
	cassette_error  err;

	tape_load(const std::vector<uint8_t> &image, const cassette_format *const *formats, const char *extension)
		: file(image)
	{
		err = cassette_open_formats(nullptr, &file, &mem_file_procs, extension, formats, CASSETTE_FLAG_READONLY, &cas);
	}
	~tape_load()
	{
		if (cas != nullptr)
			cassette_close(cas);
	}
	tape_load(const tape_load &) = delete;
	tape_load &operator=(const tape_load &) = delete;

	std::vector<int16_t> samples()
	{
		std::vector<int16_t> s;
		if (cas == nullptr)
			return s;
		cassette_info info;
		cassette_get_info(cas, &info);
		s.resize(info.sample_count);
		if (!s.empty())
		{
			EXPECT_EQ(cassette_get_samples(cas, 0, 0.0, double(info.sample_count) / info.sample_frequency, s.size(), 2,
			                               s.data(), CASSETTE_WAVEFORM_16BIT),
			          CASSETTE_ERROR_SUCCESS);
		}
		return s;
	}
};

class tape_log_test : public ::testing::Test
{
protected:
	test_machine machine{ tapeload::log_config };
	void SetUp() override { machine.capture_log(); }
	bool logged(const std::string &text) const { return machine.log_text().find(text) != std::string::npos; }
	// The image fails to load, logs the text and reads nothing past its end.
	void expect_refused(const char *what, const std::vector<uint8_t> &image, const cassette_format *const *formats,
	                    const char *extension, const std::string &log)
	{
		machine.clear_log();
		tape_load tape(image, formats, extension);
		EXPECT_EQ(tape.err, CASSETTE_ERROR_INVALIDIMAGE) << what;
		EXPECT_EQ(tape.cas, nullptr) << what;
		EXPECT_EQ(tape.file.read_past_end, 0u) << what;
		EXPECT_TRUE(logged(log)) << what << "\n" << machine.log_text();
	}
};
