// Line input through a pipe: whole and split lines, CR LF, a line longer
// than the buffer, the end of the input, and a wait that finds nothing.
#include "osd/host/hostconsole.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

class line_pipe : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(pipe(fds), 0);
		host_line_reader_init(&reader, fds[0]);
	}
	void TearDown() override
	{
		close(fds[0]);
		if (fds[1] >= 0)
			close(fds[1]);
	}
	void put(const std::string &text) { ASSERT_EQ(write(fds[1], text.data(), text.size()), ssize_t(text.size())); }
	void end()
	{
		close(fds[1]);
		fds[1] = -1;
	}
	// The next result, with the line it gave.
	host_console_result next(std::string &line, size_t size = 64)
	{
		std::string buffer(size, '\xee');
		const host_console_result result = host_line_reader_read(&reader, 0, &buffer[0], size);
		line = result == HOST_CONSOLE_LINE ? std::string(buffer.c_str()) : std::string();
		return result;
	}

	int fds[2] = { -1, -1 };
	host_line_reader reader;
};

TEST_F(line_pipe, SplitsLinesAndKeepsWhatHasNotEnded)
{
	std::string line;
	EXPECT_EQ(next(line), HOST_CONSOLE_NONE);   // nothing yet, and no wait
	put("step 3\r\nprint");
	EXPECT_EQ(next(line), HOST_CONSOLE_LINE);
	EXPECT_EQ(line, "step 3");
	EXPECT_EQ(next(line), HOST_CONSOLE_NONE);   // "print" has not ended
	put(" pc\n\n");
	EXPECT_EQ(next(line), HOST_CONSOLE_LINE);
	EXPECT_EQ(line, "print pc");
	EXPECT_EQ(next(line), HOST_CONSOLE_LINE);
	EXPECT_EQ(line, "");
	put("go");
	end();
	EXPECT_EQ(next(line), HOST_CONSOLE_LINE);   // the last line needs no line end
	EXPECT_EQ(line, "go");
	EXPECT_EQ(next(line), HOST_CONSOLE_EOF);
	EXPECT_EQ(next(line), HOST_CONSOLE_EOF);
}

TEST_F(line_pipe, CutsALineToTheBufferAndDropsTheRest)
{
	std::string line;
	put(std::string(3000, 'x') + "\nok\n");
	EXPECT_EQ(next(line, 600), HOST_CONSOLE_LINE);
	EXPECT_EQ(line, std::string(599, 'x'));
	// the rest of the long line never comes as a line of its own
	EXPECT_EQ(next(line), HOST_CONSOLE_LINE);
	EXPECT_EQ(line, "ok");
	put(std::string(1500, 'y') + "\nz");
	end();
	EXPECT_EQ(next(line, 4096), HOST_CONSOLE_LINE);
	EXPECT_EQ(line.size(), sizeof(reader.pending));
	EXPECT_EQ(next(line), HOST_CONSOLE_LINE);
	EXPECT_EQ(line, "z");
	EXPECT_EQ(next(line), HOST_CONSOLE_EOF);
}

TEST(HostConsole, AClosedDescriptorEndsTheInput)
{
	host_line_reader reader;
	host_line_reader_init(&reader, 1000);   // no such descriptor
	char line[16];
	EXPECT_EQ(host_line_reader_read(&reader, 0, line, sizeof(line)), HOST_CONSOLE_EOF);
}

} // namespace
