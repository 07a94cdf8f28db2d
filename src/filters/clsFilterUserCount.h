#pragma once

#include "filters/clsFilterNumber.h"

// Tests the number of users on the server. Tag "5".
class clsFilterUserCount final : public clsFilterNumber {
public:
    clsFilterUserCount();
};
