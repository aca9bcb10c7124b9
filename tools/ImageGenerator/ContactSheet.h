#pragma once

#include "Lettering.h"
#include "PictureSet.h"

// One picture that shows all ten at a glance: the panel as the plug-in assembles it, the bare
// background, strip frames over the knob's body, and the small pictures enlarged.
namespace ContactSheet
{
    juce::Image draw (const PictureSet& pictures, const Lettering& lettering);
}
