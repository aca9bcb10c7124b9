#pragma once

#include <string>

/** One entry of the multiplier table: the factor applied to the clock rate and the text shown
    for it. */
struct MultiplierEntry
{
    MultiplierEntry (double factorToUse, std::string textToShow)
        : factor (factorToUse), text (std::move (textToShow))
    {
    }

    double factor;
    std::string text;
};
