// ledlayout.h - the "Simple LCD" artwork of the boards whose only display
// is a row of seven-segment digits: a black background of 600 x 480 and
// red digits of 48 x 80 at y 105, each bezel named by its output.
//
//   static const char layout[] = LED_LAYOUT_HEAD LED_LAYOUT_DIGIT(0, 100, 148) ... LED_LAYOUT_TAIL;
#pragma once

// The opening lines and the red seven-segment element "digit".
#define LED_LAYOUT_OPEN_DIGIT \
	"<?xml version=\"1.0\"?>\n" \
	"<voxalayout version=\"2\">\n" \
	"\t<element name=\"digit\" defstate=\"0\">\n" \
	"\t\t<led7seg><color red=\"0.75\" green=\"0.0\" blue=\"0.0\" /></led7seg>\n" \
	"\t</element>\n"

#define LED_LAYOUT_HEAD \
	LED_LAYOUT_OPEN_DIGIT \
	"\t<element name=\"background\">\n" \
	"\t\t<rect><bounds left=\"0\" top=\"0\" right=\"1\" bottom=\"1\" />" \
	"<color red=\"0.0\" green=\"0.0\" blue=\"0.0\" /></rect>\n" \
	"\t</element>\n" \
	"\t<view name=\"Simple LCD\">\n" \
	"\t\t<bezel element=\"background\"><bounds left=\"1\" top=\"1\" right=\"600\" bottom=\"480\" /></bezel>\n"

#define LED_LAYOUT_DIGIT(n, left, right) \
	"\t\t<bezel name=\"digit" #n "\" element=\"digit\"><bounds left=\"" #left "\" top=\"105\" right=\"" #right \
	"\" bottom=\"185\" /></bezel>\n"

#define LED_LAYOUT_TAIL \
	"\t</view>\n" \
	"</voxalayout>\n"
