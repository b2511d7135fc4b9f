// The media commands of the front end: listmedia, listsoftware (against a
// golden file, by text and through an XML parser), the software-list side
// of romident, and the help text.
#include "golden.h"
#include "mediatest.h"
#include "outside_tool.h"

#include "drux/clidrux.h"
#include "emu/hash.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Drives the command-line routines in process and compares the text they produce. The listings
// write to stdout and are captured there, while identification and help print through the info
// channel and need a channel capture. The tests that read a software list write the same XML text
// into their own environment's hash folder first. Two tests meet at the golden file: one holds the
// live listing against it, the other parses the stored file with Python, so the second says
// nothing about the current output unless the first passes too.
template<typename Func>
std::string standard_output(Func func)
{
	::testing::internal::CaptureStdout();
	func();
	// Text still in the stdio buffer has to reach the descriptor before the capture is read, or
	// the tail of the output could be lost.
	std::fflush(stdout);
	return ::testing::internal::GetCapturedStdout();
}

// Sizes are decimal but offsets count in hexadecimal: 16384 bytes from 0 end at 4000, where the
// reload entry begins, and the 8-byte entries step from 8000 to 8008 to 8010.
const char list_text[] =
	"<softwarelist name=\"testlist\" description=\"Test Cartridges\">\n"
	" <software name=\"alpha\" supported=\"no\">\n"
	"  <description>Alpha &amp; &lt;Co&gt;</description>\n"
	"  <year>1990</year>\n"
	"  <publisher>Pub</publisher>\n"
	"  <part name=\"cart\" interface=\"test_cart\" feature=\"mapper\">\n"
	"   <dataarea name=\"rom\" size=\"32768\">\n"
	"    <rom name=\"a&amp;b.bin\" size=\"16384\" crc=\"ABCDEF01\" sha1=\"0123456789abcdef0123456789abcdef01234567\" offset=\"0\"/>\n"
	"    <rom size=\"16384\" offset=\"4000\" loadflag=\"reload\"/>\n"
	"    <rom name=\"gone.bin\" size=\"8\" crc=\"00000000\" sha1=\"0000000000000000000000000000000000000000\" offset=\"8000\" status=\"nodump\"/>\n"
	"    <rom name=\"weak.bin\" size=\"8\" crc=\"22222222\" sha1=\"2222222222222222222222222222222222222222\" offset=\"8008\" status=\"baddump\"/>\n"
	"    <rom size=\"8\" offset=\"8010\" loadflag=\"fill\" value=\"1\"/>\n"
	"   </dataarea>\n"
	"  </part>\n"
	" </software>\n"
	" <software name=\"beta\" cloneof=\"alpha\" supported=\"partial\">\n"
	"  <description>Beta</description>\n"
	"  <year>1991</year>\n"
	"  <publisher>Pub</publisher>\n"
	"  <part name=\"cart\" interface=\"test_cart\"/>\n"
	" </software>\n"
	"</softwarelist>\n";

TEST(CliDrux, ListMedia)
{
	media_env env;
	// The return code is checked inside the lambda because the wrapper hands back only the text.
	EXPECT_EQ(standard_output([&] { EXPECT_EQ(clidrux_listmedia(env.options(), "media*"), 0); }),
		" SYSTEM      DEVICE NAME (brief)   IMAGE FILE EXTENSIONS SUPPORTED    \n"
		"----------  --------------------  ------------------------------------\n"
		"mediasys     cartridge1  (cart1)    .bin  .rom  \n"
		"             cartridge2  (cart2)    .bin  \n"
		"             quickload   (quik)     .bin  \n");
	// A system without image devices still gets a row and a return code of 0.
	EXPECT_EQ(standard_output([&] { EXPECT_EQ(clidrux_listmedia(env.options(), "clonea"), 0); }),
		" SYSTEM      DEVICE NAME (brief)   IMAGE FILE EXTENSIONS SUPPORTED    \n"
		"----------  --------------------  ------------------------------------\n"
		"clonea       (none)\n");
}

TEST(CliDrux, ListSoftwareMatchesGoldenFile)
{
	media_env env;
	env.write("hash/testlist.xml", list_text);
	// a list that does not open is left out; each list is written once
	const std::string actual = standard_output([&] { EXPECT_EQ(clidrux_listsoftware(env.options(), "*"), 0); });
	const std::string path = GOLDEN_DIR + "listsoftware.xml";
	EXPECT_EQ(actual, golden_expect(path, actual));

	// nothing matching: the frame of the document only
	const std::string none = standard_output([&] { EXPECT_EQ(clidrux_listsoftware(env.options(), "zz*"), 5); });
	// Comparing from the first "]>", where the internal DTD ends, keeps the DTD out of this check.
	// Without that mark find would give npos and substr would throw.
	EXPECT_EQ(none.substr(none.find("]>")), "]>\n\n<softwarelists>\n</softwarelists>\n");

	// a parse problem after the entries is silent: the same document
	env.write("hash/testlist.xml", std::string(list_text) + "<bogus/>");
	channel_capture warnings(OUTPUT_CHANNEL_WARNING);
	EXPECT_EQ(standard_output([&] { EXPECT_EQ(clidrux_listsoftware(env.options(), "*"), 0); }), actual);
	EXPECT_EQ(warnings.text(), "");
}

TEST(CliDrux, ListSoftwareGoldenFileIsWellFormedXml)
{
	REQUIRE_OUTSIDE_TOOL("python3 -c 'import xml.dom.minidom'", "python3");
	const std::string path = GOLDEN_DIR + "listsoftware.xml";
	// The script stands in shell double quotes, so the Python uses single quotes only; the path
	// arrives as sys.argv[1].
	const std::string command =
		"python3 -c \"import sys, xml.dom.minidom\n"
		"doc = xml.dom.minidom.parse(sys.argv[1])\n"
		"lists = doc.getElementsByTagName('softwarelist')\n"
		"roms = doc.getElementsByTagName('rom')\n"
		"print(doc.doctype.name, len(lists), len(doc.getElementsByTagName('software')))\n"
		"print(doc.getElementsByTagName('description')[0].firstChild.data)\n"
		"print(' '.join(r.getAttribute('name') + ':' + r.getAttribute('size') for r in roms))\n"
		"print(doc.getElementsByTagName('dataarea')[0].getAttribute('size'))\" " + path;
	int status;
	const std::string out = outside_tool_output(command, &status);
	EXPECT_EQ(status, 0);
	// Four of the five rom entries come out: the fill entry is dropped, and the reload entry has
	// no name, which getAttribute gives as an empty string, hence ":16384". The data area's 32768
	// bytes are written in hexadecimal, 8000.
	EXPECT_EQ(out, "softwarelists 1 2\nAlpha & <Co>\na&b.bin:16384 :16384 gone.bin:8 weak.bin:8\n8000\n");
}

TEST(CliDrux, IdentifiesFilesAgainstSoftwareLists)
{
	media_env env;
	env.write("hash/testlist.xml", list_text);
	channel_capture out(OUTPUT_CHANNEL_INFO);
	int found = 0;
	// The letter case of both hashes is the reverse of the list's, so the match must ignore case.
	clidrux_identify_software(env.options(), "c:abcdef01#s:0123456789ABCDEF0123456789ABCDEF01234567#", 16384, &found);
	EXPECT_EQ(found, 1);
	EXPECT_EQ(out.text(), "= a&b.bin               testlist:alpha Alpha & <Co>\n");

	// a second match is indented under the first; a bad dump is marked
	out.clear();
	// A CRC alone is enough, though the list also has a SHA-1 for this entry. The count goes in as
	// 1 and comes out as 2: the routine adds to it and never clears it, so the caller must set it
	// to zero before the first call.
	clidrux_identify_software(env.options(), "c:22222222#", 8, &found);
	EXPECT_EQ(found, 2);
	EXPECT_EQ(out.text(), "                    = (BAD) weak.bin              testlist:alpha Alpha & <Co>\n");
}

TEST(CliDrux, Help)
{
	channel_capture out(OUTPUT_CHANNEL_INFO);
	clidrux_display_help();
	// rfind with position 0 can match only at the very start, which leaves the version after the
	// "v" open.
	EXPECT_EQ(out.text().rfind("DRUX v", 0), 0u);
	EXPECT_NE(out.text().find("\n\nUsage:  DRUX <system> <device> <software> <options>\n\n"
	                          "        DRUX -showusage    for a brief list of options\n"
	                          "        DRUX -showconfig   for a list of configuration options\n"
	                          "        DRUX -listdevices  for a full list of supported devices\n"
	                          "        DRUX -createconfig to create a drux.ini\n\n"
	                          "See README.md for the first steps, the ROM path and the keys.\n"),
	          std::string::npos);
}

} // namespace
