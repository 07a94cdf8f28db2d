#pragma once

#include "filters/clsFilterNumber.h"

// Tests the server's port. Tag "3".
class clsFilterPort final : public clsFilterNumber {
public:
    clsFilterPort();
};
