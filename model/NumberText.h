// SPDX-License-Identifier: MIT
#pragma once

// atoi as the C library gives it, without its undefined behaviour on numbers
// that do not fit: the value saturates at the long range, then keeps its low
// bits as an int, which is what glibc's atoi yields.
int ParseInt(const char* text);
