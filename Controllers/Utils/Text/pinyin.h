#pragma once

// The lowercase first letter of the Mandarin reading of a common Chinese character (U+4E00 to
// U+9FA5), from the generated table in the resources; '#' for every other code unit.
char pinyinFirstLetter(char16_t c);
