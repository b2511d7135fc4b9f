// Error kinds and path handling of the host file layer.
#include "osd/host/hostfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include <unistd.h>

// Several errno values share one host error, so the mapping cannot be reversed. Each case prints
// its errno, as the codes alone would not tell which row failed.
TEST(HostFile, ErrnoKinds)
{
	// clang-format off
	struct { int err; uint32_t expected; } cases[] = {
		{ 0, HOST_ERROR_SUCCESS },
		{ ENOENT, HOST_ERROR_FILE_NOT_FOUND },
		{ ENOTDIR, HOST_ERROR_PATH_NOT_FOUND },
		{ EACCES, HOST_ERROR_ACCESS_DENIED }, { EPERM, HOST_ERROR_ACCESS_DENIED },
		{ EROFS, HOST_ERROR_ACCESS_DENIED }, { EISDIR, HOST_ERROR_ACCESS_DENIED },
		{ ENOMEM, HOST_ERROR_OUTOFMEMORY },
		{ EBUSY, HOST_ERROR_SHARING_VIOLATION }, { ETXTBSY, HOST_ERROR_SHARING_VIOLATION },
		{ EIO, HOST_ERROR_GEN_FAILURE }, { ENOSPC, HOST_ERROR_GEN_FAILURE },
	};
	// clang-format on
	for (auto &c : cases)
		EXPECT_EQ(c.expected, host_error_from_errno(c.err)) << c.err;
}

// Paths are resolved from their text and need not exist. Going up stops at the root, and a
// trailing slash is kept.
TEST(HostFile, FullPathIsNormalised)
{
	char cwd[4096];
	ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
	// In the root directory the base is empty, since "/" + "/rel/x" would begin with two slashes.
	std::string base = (std::string(cwd) == "/") ? "" : cwd;

	// clang-format off
	struct { const char16_t *in; std::string expected; } cases[] = {
		{ u"/a/b/../c", "/a/c" },
		{ u"\\a\\.\\b", "/a/b" },
		{ u"/a//b/", "/a/b/" },
		{ u"/../..", "/" },
		{ u"/", "/" },
		{ u"rel/x", base + "/rel/x" },
		{ u"missing\\deeper\\file.txt", base + "/missing/deeper/file.txt" },
	};
	// clang-format on
	for (auto &c : cases)
	{
		char16_t buffer[4096];
		// On success the length leaves out the terminator, which stands at buffer[len]; 0 means
		// failure.
		uint32_t len = host_get_full_path(c.in, buffer, 4096);
		ASSERT_NE(0u, len);
		std::string got;
		for (uint32_t i = 0; i < len; i++)
			got += char(buffer[i]);
		EXPECT_EQ(c.expected, got);
		EXPECT_EQ(0, buffer[len]);
	}

	// Too small a buffer: the size needed, terminator included.
	char16_t small[3];
	// Four characters and the terminator make 5, more than the 3 offered.
	EXPECT_EQ(5u, host_get_full_path(u"/abc", small, 3));

	// Either kind of slash in front makes a path absolute; an empty path counts as relative.
	EXPECT_FALSE(host_path_is_relative(u"/x"));
	EXPECT_FALSE(host_path_is_relative(u"\\x"));
	EXPECT_TRUE(host_path_is_relative(u"x/y"));
	EXPECT_TRUE(host_path_is_relative(u""));
}
