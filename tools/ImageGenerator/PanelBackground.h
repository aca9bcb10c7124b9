#pragma once

#include "Lettering.h"

// The panel's 300 by 200 opaque background: the dark ground, the rule with the logo and the
// pulse symbol, the captions beside the controls and the knob's body.
namespace PanelBackground
{
    juce::Image draw (const Lettering& lettering);
}
