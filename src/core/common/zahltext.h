// Numbers typed into fields, read and shown the same way in every locale: the C
// library's conversions follow LC_NUMERIC, which the window system sets from the user.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace klav {

// The decimal value of the leading digits (after blanks and one sign); 0 when there
// are none. Bounded to the range of int32_t.
int32_t DezimalWert(std::string_view text);
// The decimal fraction at the start of the text ("1.25", "-.5"); 0.0 when there is none.
double BruchWert(std::string_view text);
// The whole text as a decimal integer (blanks, tabs and line ends around it, one sign);
// false when it is none or beyond the range of int64_t. For numbers in files.
bool GanzeZahl(std::string_view text, int64_t& wert);
// The whole text as a finite decimal number ("3", "-1.5", ".25"); false otherwise.
bool Dezimalzahl(std::string_view text, double& wert);
// The value with one decimal, as "%.1f" in the C locale.
std::string EineStelle(double wert);

} // namespace klav
