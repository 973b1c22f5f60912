/*
 * Hands out one shared Social, built on the first call.
 */
#include "platform/services/Social.h"

namespace eng {

Social& Social::Default() {
    static Social s;
    return s;
}

}  // namespace eng
