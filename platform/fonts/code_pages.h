#pragma once
// Which Unicode character a byte of text stands for in a font's character set.

// 256 code points (0 where the code page has no character): Windows-1251
// for 204, Windows-1253 for 161, Windows-1250 for every other set (238 and
// the program's defaults 0, 1 and 255).
const unsigned short* CodePageForCharset(unsigned charset);
