#include "common/brueche.h"

#include <numeric>

namespace klav {

void AddiereBrueche(long& num, long& den, long numA, long denA, long numB, long denB) {
    // A damaged denominator (0 or below) makes its term take no time, as everywhere.
    if (denA <= 0) numA = 0, denA = 1;
    if (denB <= 0) numB = 0, denB = 1;
    long long d = std::lcm(static_cast<long long>(denA), static_cast<long long>(denB));
    long long n = d / denA * numA + d / denB * numB;
    if (n == 0) {
        num = 0;
        den = 1;
        return;
    }
    while (n % 2 == 0 && d % 2 == 0) {
        n /= 2;
        d /= 2;
    }
    while (n % 3 == 0 && d % 3 == 0) {
        n /= 3;
        d /= 3;
    }
    while (d > 192 || n > 255) {
        if (d == 1) {
            // A whole-number sum above 255 cannot be halved into range without the
            // denominator reaching 0: it is clamped to the largest offset, 255/1.
            n = 255;
            break;
        }
        n /= 2;
        d /= 2;
    }
    num = static_cast<long>(n);
    den = static_cast<long>(d);
}

} // namespace klav
