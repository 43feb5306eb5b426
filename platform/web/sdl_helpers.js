// SDL's audio code calls these JavaScript helpers, which emscripten adds only for its own SDL
// port; naming them as dependencies of one function the game calls pulls them in.
mergeInto(LibraryManager.library, {
  mixcup_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  mixcup_sdl_helpers: function () {},
});
