#pragma once

#include "filters/clsFilterText.h"

// Looks for its text in the server's name. Tag "1".
class clsFilterName final : public clsFilterText {
public:
    clsFilterName();
};
