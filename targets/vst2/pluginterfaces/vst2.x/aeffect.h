// The framework's VST 2 wrapper includes the SDK's headers by this path, inside a namespace of
// its own; the declarations come from Debian's free reimplementation (fst-dev).
//
// fst leaves some constants of the VST 2.4 ABI unknown: it gives them the value 0 or a made-up
// number and marks them deprecated. Those that the wrapper and juce_VSTCommon.h use get their
// ABI values here. fst's own entries are renamed while it is read, so that the names the wrapper
// uses are these declarations and nothing else of fst changes. tests/wrapper checks, by compiling
// the wrapper, that it uses no other unknown constant.
//
// The speaker arrangement and SMPTE frame rate constants that fst leaves unknown stay as they
// are: a plug-in with one stereo output that ignores the host's frame rate never reaches them.
#pragma once

#define audioMasterIOChanged        fstUnknown_audioMasterIOChanged
#define audioMasterVendorSpecific   fstUnknown_audioMasterVendorSpecific
#define audioMasterUpdateDisplay    fstUnknown_audioMasterUpdateDisplay
#define effSetBypass                fstUnknown_effSetBypass
#define effGetTailSize              fstUnknown_effGetTailSize
#define effKeysRequired             fstUnknown_effKeysRequired
#define effGetNumMidiInputChannels  fstUnknown_effGetNumMidiInputChannels
#define effGetNumMidiOutputChannels fstUnknown_effGetNumMidiOutputChannels
#define kVstPinIsActive             fstUnknown_kVstPinIsActive
#define kVstPinIsStereo             fstUnknown_kVstPinIsStereo
#define kVstPinUseSpeaker           fstUnknown_kVstPinUseSpeaker

#include <pluginterfaces/fst/aeffect.h>

#undef audioMasterIOChanged
#undef audioMasterVendorSpecific
#undef audioMasterUpdateDisplay
#undef effSetBypass
#undef effGetTailSize
#undef effKeysRequired
#undef effGetNumMidiInputChannels
#undef effGetNumMidiOutputChannels
#undef kVstPinIsActive
#undef kVstPinIsStereo
#undef kVstPinUseSpeaker

constexpr AudioMasterOpcodesX audioMasterIOChanged      = static_cast<AudioMasterOpcodesX> (13);
constexpr AudioMasterOpcodesX audioMasterVendorSpecific = static_cast<AudioMasterOpcodesX> (35);
constexpr AudioMasterOpcodesX audioMasterUpdateDisplay  = static_cast<AudioMasterOpcodesX> (42);

constexpr t_fstPluginOpcode effSetBypass                = static_cast<t_fstPluginOpcode> (44);
constexpr t_fstPluginOpcode effGetTailSize              = static_cast<t_fstPluginOpcode> (52);
constexpr t_fstPluginOpcode effKeysRequired             = static_cast<t_fstPluginOpcode> (57);
constexpr t_fstPluginOpcode effGetNumMidiInputChannels  = static_cast<t_fstPluginOpcode> (78);
constexpr t_fstPluginOpcode effGetNumMidiOutputChannels = static_cast<t_fstPluginOpcode> (79);

constexpr int kVstPinIsActive   = 1 << 0;
constexpr int kVstPinIsStereo   = 1 << 1;
constexpr int kVstPinUseSpeaker = 1 << 2;
