#pragma once

#include "filters/clsFilterText.h"

// Looks for its text in the server's description. Tag "2".
class clsFilterDesc final : public clsFilterText {
public:
    clsFilterDesc();
};
