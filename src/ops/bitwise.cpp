/*
 * Kernels for & | and ^: each operand is rounded half away from zero to an integer before the bits
 * are combined, so 5.5 & 3 works as 6 & 3, giving 2.
 */
#include "ops/ops.h"

namespace expreval {

namespace {

double And(double a, double b) {
    return RoundHalfAway(a) & RoundHalfAway(b);
}
double Or(double a, double b) {
    return RoundHalfAway(a) | RoundHalfAway(b);
}
double Xor(double a, double b) {
    return RoundHalfAway(a) ^ RoundHalfAway(b);
}

}  // namespace

const NumberKernel kBitwiseAnd{And, And, NumberKernel::Basic::kNone, true};
const NumberKernel kBitwiseOr{Or, Or, NumberKernel::Basic::kNone, true};
const NumberKernel kBitwiseXor{Xor, Xor, NumberKernel::Basic::kNone, true};

}  // namespace expreval
