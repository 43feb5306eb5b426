#pragma once
#include "game/audio/synth/buffer.h"

/// The sound effects, one recipe each.
namespace recipes {

/// A soft rising bubble pop (the cup is emptied).
synth::Stereo Pop();
/// A plastic lid snapping shut.
synth::Stereo LidClick();
/// Four bell notes climbing a major chord.
synth::Stereo RisingChime();
/// Three soft notes sinking, kind rather than sad.
synth::Stereo FallingTone();
/// A chest lid thump and a shimmer; `step` 0, 1, 2 rises with each chest of a round.
synth::Stereo ChestOpening(int step);
/// A quick glittering run of high bells.
synth::Stereo Sparkle();
/// A breathy swell sweeping across the stereo field.
synth::Stereo Whoosh();
/// A short horn and bell fanfare.
synth::Stereo Fanfare();
/// Even wooden ticks, a seamless loop.
synth::Stereo RollTicks();
/// A bright marimba and bell jingle.
synth::Stereo StarJingle();
/// A soft, short click: any button pressed.
synth::Stereo SoftClick();
/// A quiet running stream with a few bubbles, a seamless loop.
synth::Stereo StreamLoop();

}  // namespace recipes
