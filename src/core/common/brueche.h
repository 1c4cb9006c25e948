// Sum of two entry offsets as a fraction that fits the offset fields.
#pragma once

namespace klav {

// num/den = numA/denA + numB/denB, reduced by 2 and 3 and bounded to den <= 192
// and num <= 255 (halving, which may round). den is always at least 1; a term with
// a damaged denominator (0 or below) takes no time, as BruchTicks has it.
void AddiereBrueche(long& num, long& den, long numA, long denA, long numB, long denB);

} // namespace klav
